// The unpacking stages: round trips through the writer's encoders, the
// stages' own edge cases on hand-made streams, and corrupt streams.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "resource/PackStages.h"
#include "resource/StageCommon.h"
#include "tools/fixtures/StageEncoders.h"

namespace {

ByteVector Bytes(std::string_view s) { return ByteVector(s.begin(), s.end()); }

// Draws words with a fixed seed. The standard fixes the sequence of mt19937, so the same n gives
// the same text on every run and platform.
ByteVector Text(size_t n) {
    static const char* words[] = {"the ", "quiet ", "river ", "runs ", "under ", "a ", "pale ", "moon. ", "\n"};
    std::mt19937 rng(7);
    ByteVector out;
    while (out.size() < n) {
        const char* w = words[rng() % 9];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    // The last word can overshoot n, so the text is cut back to exactly n bytes, possibly in the
    // middle of a word.
    out.resize(n);
    return out;
}

// The seed alone decides the content, and the cast keeps the low eight bits of each 32-bit draw.
ByteVector Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    ByteVector out(n);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

ByteVector RunOf(size_t n, uint8_t value) { return ByteVector(n, value); }

// Bytes from a small alphabet with one dominant value (drives the range
// coder's model into halving many times).
ByteVector Skewed(size_t n) {
    std::mt19937 rng(11);
    ByteVector out(n);
    // About one byte in sixteen is redrawn from 0 to 39; the others are 'e'.
    for (uint8_t& b : out) b = (rng() % 16 == 0) ? static_cast<uint8_t>(rng() % 40) : 'e';
    return out;
}

struct Sample {
    const char* label;
    ByteVector data;
};

// The short samples sit on both sides of a four-byte word, where the scramble starts to act. The
// last sample runs from a to q, 17 distinct letters, and then repeats 'a', which by then has
// dropped off the recency coder's list of fifteen and cannot be named by a rank.
std::vector<Sample> Samples() {
    ByteVector all;
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 256; ++v) all.push_back(static_cast<uint8_t>(v));
    return {
        {"empty", {}},
        {"one byte", Bytes("x")},
        {"three bytes", Bytes("abc")},
        {"four bytes", Bytes("abcd")},
        {"seven bytes", Bytes("abcdefg")},
        {"banana", Bytes("banana")},
        {"random 1000", Random(1000, 1)},
        {"run 5000", RunOf(5000, 0x41)},
        {"zeros 5000", RunOf(5000, 0)},
        {"all values", all},
        {"text 20000", Text(20000)},
        {"skewed 150000", Skewed(150000)},
        {"seventeen distinct", Bytes("abcdefghijklmnopqa")},
    };
}

// Runs the stages on a private copy of the stored bytes. The output is assigned only on STAGE_OK,
// so after a failure it still holds whatever the caller had in it.
StageResult Unpack(uint32_t flags, const ByteVector& stored, ByteVector* out) {
    PackBlock block;
    if (!AllocatePackBlock(&block, static_cast<uint32_t>(stored.size()))) return STAGE_NO_MEMORY;
    std::copy(stored.begin(), stored.end(), block.bytes.get());
    StageResult result = UnpackStages(flags, &block);
    if (result == STAGE_OK) {
        // Reads one byte past the data, so the block must own at least length + 1 bytes whichever
        // stage ran last. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        EXPECT_EQ(block.bytes[block.length], 0) << "no zero byte after the data";
        out->assign(block.bytes.get(), block.bytes.get() + block.length);
    }
    return result;
}

// ---- every combination of stages round-trips -------------------------

class StageCombinationTest : public testing::TestWithParam<int> {};

// Bit i of the combination selects entry i of the table: 18 is binary 10010, which gives
// PACK_RECENCY and PACK_BWT.
uint32_t FlagsOf(int combination) {
    constexpr uint32_t bits[] = {PACK_SCRAMBLED, PACK_RECENCY, PACK_RANGE, PACK_LZSS, PACK_BWT};
    uint32_t flags = 0;
    for (int i = 0; i < 5; ++i)
        if (combination & (1 << i)) flags |= bits[i];
    return flags;
}

TEST_P(StageCombinationTest, RoundTripsEverySample) {
    uint32_t flags = FlagsOf(GetParam());
    for (const Sample& s : Samples()) {
        ByteVector stored = EncodeStages(flags, s.data);
        ByteVector out;
        // A failed unpack leaves nothing to compare, so the assertion ends this combination at its
        // first failing sample.
        ASSERT_EQ(Unpack(flags, stored, &out), STAGE_OK) << s.label << " flags " << std::hex << flags;
        EXPECT_EQ(out, s.data) << s.label << " flags " << std::hex << flags;
    }
}

// The end of the range is excluded, so this runs 0 to 31, each subset of the five stages once.
// Combination 0 names no stage and must hand the bytes back unchanged.
INSTANTIATE_TEST_SUITE_P(AllStages, StageCombinationTest, testing::Range(0, 32));

TEST(StageOrderTest, StagesAreUndoneInTheirFixedOrder) {
    ByteVector data = Text(3000);
    // Scramble, LZSS, BWT decode in that order: encoded BWT first.
    ByteVector rightOrder = EncodeBwt(data);
    // Encoding runs in the reverse of the decoding order, so the transform applied last here is
    // the first one undone.
    rightOrder = EncodeLzss(rightOrder);
    EncodeScrambled(rightOrder);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_SCRAMBLED | PACK_LZSS | PACK_BWT, rightOrder, &out), STAGE_OK);
    EXPECT_EQ(out, data);
    // Recency then range: the range coder's stream is encoded first.
    ByteVector stream = EncodeRecency(EncodeRange(data));
    ASSERT_EQ(Unpack(PACK_RECENCY | PACK_RANGE, stream, &out), STAGE_OK);
    EXPECT_EQ(out, data);
    // The other way round the chain does not reproduce the data.
    ByteVector wrong = EncodeRange(EncodeRecency(data));
    // Either outcome counts: the stages may reject the stream or decode it to other bytes. On a
    // failure the output still equals the data from the check above, so the result has to be
    // tested first.
    EXPECT_TRUE(Unpack(PACK_RECENCY | PACK_RANGE, wrong, &out) != STAGE_OK || out != data);
}

TEST(StageOrderTest, BitsThatNameNoStageAreIgnored) {
    ByteVector data = Text(500);
    ByteVector stored = EncodeLzss(data);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_LZSS | 0x4 | 0x80 | 0x800000 | 0xFF000000u, stored, &out), STAGE_OK);
    EXPECT_EQ(out, data);
    // With only unknown bits set no stage runs, so the LZSS stream comes back as stored, length
    // header included.
    ASSERT_EQ(Unpack(0xFF000000u, stored, &out), STAGE_OK);
    EXPECT_EQ(out, stored);
}

// ---- the scramble -------------------------------------------------------

TEST(ScrambleTest, ScramblesWholeWordsAndKeepsTheTail) {
    for (size_t n : {0, 1, 3, 4, 5, 7, 8, 64, 1001}) {
        ByteVector data = Random(n, 3);
        ByteVector coded = data;
        EncodeScrambled(coded);
        // Rounds down to whole four-byte words: 7 gives 4 and leaves a tail of 3, while 3 gives 0
        // and is all tail.
        size_t words = n / 4 * 4;
        EXPECT_TRUE(std::equal(coded.begin() + words, coded.end(), data.begin() + words)) << n;
        // Below four bytes there is no word to scramble and the data stays equal, so the
        // inequality holds only from one word upwards.
        if (words > 0) {
            EXPECT_NE(coded, data) << n;
        }
        UnpackScrambled(coded.data(), static_cast<uint32_t>(coded.size()));
        EXPECT_EQ(coded, data) << n;
    }
}

TEST(ScrambleTest, KeyDependsOnTheWordCountAndThePlainWords) {
    EXPECT_NE(ScrambleStartKey(1), ScrambleStartKey(2));
    // A rotation has to stay below 32, since shifting a 32-bit value by its full width is
    // undefined.
    for (uint32_t w : {0u, 1u, 0xFFFFFFFFu, 0x12345678u}) EXPECT_LT(ScrambleRotation(w), 32u);
    // Unscrambling data that was never scrambled changes it.
    ByteVector data = Bytes("plain text words");
    ByteVector copy = data;
    UnpackScrambled(copy.data(), static_cast<uint32_t>(copy.size()));
    EXPECT_NE(copy, data);
}

// ---- the recency coder --------------------------------------------------

// Packs a string of '0'/'1' into bytes, most significant bit first.
ByteVector BitStream(uint32_t n, std::string_view bits) {
    ByteVector out;
    // The header is the declared output length in bytes, big-endian, and is independent of how
    // many bits follow. The last byte is filled up with zero bits, so "11" is stored as 0xC0.
    AppendBe32(out, n);
    for (size_t i = 0; i < bits.size(); ++i) {
        if (i % 8 == 0) out.push_back(0);
        if (bits[i] == '1') out.back() |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    return out;
}

TEST(RecencyTest, RepeatedByteCostsTwoBits) {
    // 'x' as a literal, then four times rank 1 (a 1 bit and the gamma code "1").
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_RECENCY, BitStream(5, "0" "01111000" "11" "11" "11" "11"), &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("xxxxx"));
    ByteVector coded = EncodeRecency(RunOf(1000, 'x'));
    // The first byte costs 9 bits, a 0 flag and eight data bits, and each of the 999 repeats costs
    // 2. That is 2007 bits, rounded up to 251 bytes, plus the four of the header.
    EXPECT_EQ(coded.size(), 4u + (9 + 999 * 2 + 7) / 8);
}

TEST(RecencyTest, RankOneInTheLastBitReadsNothingPastTheInput) {
    // 24 bits exactly: the closing rank 1 ends on the input's last bit, so
    // its empty gamma rest must not touch the byte after it.
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_RECENCY, BitStream(5, "001111000" "001111001" "11" "11" "11"), &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("xyyyy"));
}

TEST(RecencyTest, GammaRanksCountFromTheFront) {
    // a b c d as literals; the list is d c b a; rank 4 (00100) is a, then
    // rank 2 (010) is d, rank 3 (011) is c.
    std::string bits = "001100001" "001100010" "001100011" "001100100" "100100" "1010" "1011";
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_RECENCY, BitStream(7, bits), &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("abcdadc"));
}

TEST(RecencyTest, ListHoldsFifteenBytes) {
    ByteVector data = Bytes("abcdefghijklmnop");  // 16 distinct: 'a' falls off
    ByteVector stream = EncodeRecency(data);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_RECENCY, stream, &out), STAGE_OK);
    // Rank 15 after the sixteen literals is 'b'; rank 16 does not exist.
    std::string bits;
    for (uint8_t c : data) {
        bits += '0';
        for (int i = 7; i >= 0; --i) bits += ((c >> i) & 1) ? '1' : '0';
    }
    // The list now runs from p at rank 1 down to b at rank 15. The gamma code has one leading zero
    // for each bit after the top one, so 15 is 0001111.
    ASSERT_EQ(Unpack(PACK_RECENCY, BitStream(17, bits + "1" "0001111"), &out), STAGE_OK);
    EXPECT_EQ(out.back(), 'b');
    // Rank 16, coded 000010000, would be 'a' if the list held sixteen entries.
    EXPECT_EQ(Unpack(PACK_RECENCY, BitStream(17, bits + "1" "000010000"), &out), STAGE_CORRUPT);
}

// ---- the range coder ----------------------------------------------------

TEST(RangeModelTest, HalvesExactlyWhenTheTotalReaches65536) {
    // One entry more than there are byte values, each starting at 1, so the total starts at 257.
    uint32_t freq[257];
    for (uint32_t& f : freq) f = 1;
    uint32_t total = 257;
    // Each update adds one, so 65278 of them take the total from 257 to 65535, the last value
    // before a halving.
    for (int i = 0; i < 65278; ++i) RangeModelUpdate(freq, &total, 0);
    EXPECT_EQ(total, 65535u);
    EXPECT_EQ(freq[0], 65279u);
    RangeModelUpdate(freq, &total, 0);
    // The update first raises the entry to 65280; halving with bit 1 set then gives 65282 / 2 =
    // 32641. The same step turns 1 into 3 / 2 = 1, so no entry can fall to zero.
    EXPECT_EQ(freq[0], (65280u | 2) >> 1);
    EXPECT_EQ(freq[1], 1u);  // a frequency of 1 stays 1
    EXPECT_EQ(freq[256], 1u);
    EXPECT_EQ(total, 32641u + 256);
}

TEST(RangeTest, LongRunsStayWithinTheBound) {
    ByteVector data = RunOf(1 << 20, 'z');
    ByteVector coded = EncodeRange(data);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_RANGE, coded, &out), STAGE_OK);
    EXPECT_EQ(out, data);
    // The four header bytes do not count. Each remaining byte may stand for at most 8 * 178 = 1424
    // output bytes, so this run of 1048576 needs at least 737 of them.
    EXPECT_LE(data.size(), (coded.size() - 4) * 8 * 178);
}

// ---- LZSS ---------------------------------------------------------------

TEST(LzssTest, FirstReferenceReadsTheZeroedRing) {
    ByteVector stream;
    AppendBe32(stream, 18);
    // A zero flag bit marks a two-byte reference. The low four bits of its second byte hold the
    // length less 3, so 0x0F means 18, the longest possible.
    stream.insert(stream.end(), {0x00, 0x00, 0x0F});  // ring 0..17, length 18
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_LZSS, stream, &out), STAGE_OK);
    EXPECT_EQ(out, ByteVector(18, 0));
}

TEST(LzssTest, RingBytesNotYetWrittenAreZeroEveryTime) {
    // Fill the ring with 'Z' in one entry ...
    ByteVector fill = EncodeLzss(RunOf(5000, 'Z'), false);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_LZSS, fill, &out), STAGE_OK);
    // ... then read ring 4080..4082 before writing them in the next.
    ByteVector stream;
    AppendBe32(stream, 3);
    // The position is 0xFF0, its low byte first and its high four bits on top of the second byte.
    // Writing starts at 4078, so all three bytes are read before the output reaches them, and a
    // leftover 'Z' would show.
    stream.insert(stream.end(), {0x00, 0xF0, 0xF0});
    ASSERT_EQ(Unpack(PACK_LZSS, stream, &out), STAGE_OK);
    EXPECT_EQ(out, ByteVector(3, 0));
}

TEST(LzssTest, FlagBitsAreReadLeastSignificantFirst) {
    // literal 'a', reference to the 'a' just written (ring 4078, length 3), literal 'b'.
    ByteVector stream;
    AppendBe32(stream, 5);
    // Flag byte 0x05 is binary 101, read from the right as literal, reference, literal. The
    // reference overlaps its own output: it must copy byte by byte, so that the second and third
    // 'a' come from bytes it has just written.
    stream.insert(stream.end(), {0x05, 'a', 0xEE, 0xF0, 'b'});
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_LZSS, stream, &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("aaaab"));
}

TEST(LzssTest, StopsWhereTheInputEnds) {
    // A flag byte announcing eight items with only two present.
    ByteVector stream;
    AppendBe32(stream, 2);
    // The unused flag bits are no error, because the output already has its declared length when
    // the input runs out.
    stream.insert(stream.end(), {0xFF, 'h', 'i'});
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_LZSS, stream, &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("hi"));
}

// ---- BWT ----------------------------------------------------------------

TEST(BwtTest, SingleByteDecodesToItself) {
    ByteVector out;
    // The stored form is the transformed block followed by a four-byte big-endian row index, here
    // 0 for the only row.
    ASSERT_EQ(Unpack(PACK_BWT, ByteVector{'x', 0, 0, 0, 0}, &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("x"));
}

TEST(BwtTest, KnownTransform) {
    ByteVector coded = EncodeBwt(Bytes("banana"));
    // The sorted rotations are abanan, anaban, ananab, banana, nabana and nanaba. Their last
    // letters spell nnbaaa, and the text itself is row 3, counted from 0.
    ByteVector expected = Bytes("nnbaaa");
    AppendBe32(expected, 3);
    EXPECT_EQ(coded, expected);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_BWT, expected, &out), STAGE_OK);
    EXPECT_EQ(out, Bytes("banana"));
}

TEST(BwtTest, PeriodicBlocksRoundTrip) {
    // These texts have identical rotations, which sorting cannot tell apart: abab sorts to abab,
    // abab, baba, baba, and the text is both row 0 and row 1.
    for (const char* s : {"abab", "aaaa", "abcabcabc"}) {
        ByteVector out;
        ASSERT_EQ(Unpack(PACK_BWT, EncodeBwt(Bytes(s)), &out), STAGE_OK) << s;
        EXPECT_EQ(out, Bytes(s));
    }
}

// ---- corrupt streams ------------------------------------------------------

struct CorruptStream {
    const char* label;
    uint32_t flags;
    // A function rather than a finished stream, so the large inputs are built only while their own
    // case runs. The lambdas below must capture nothing to convert to this pointer.
    ByteVector (*make)();
    StageResult result;
};

// Overwrites the big-endian length header of a copy and leaves the payload alone; 299 becomes 00
// 00 01 2B. The stream must have at least four bytes.
ByteVector WithLength(ByteVector stream, uint32_t n) {
    for (int i = 0; i < 4; ++i) stream[i] = static_cast<uint8_t>(n >> (24 - 8 * i));
    return stream;
}

// The drop must not exceed the size, or the unsigned subtraction wraps to a huge length.
ByteVector Cut(ByteVector stream, size_t drop) {
    stream.resize(stream.size() - drop);
    return stream;
}

class CorruptStreamTest : public testing::TestWithParam<CorruptStream> {};

TEST_P(CorruptStreamTest, FailsCleanly) {
    const CorruptStream& c = GetParam();
    ByteVector out;
    EXPECT_EQ(Unpack(c.flags, c.make(), &out), c.result) << c.label;
}

// The length bounds are missed by one. Two recency payload bytes hold eight two-bit codes, so 9 is
// too large; 17 LZSS bytes hold a flag byte and eight references of 18, so 144 fits and 145 does
// not. A two-byte BWT block has rows 0 and 1, so index 2 is corrupt.
INSTANTIATE_TEST_SUITE_P(
    Streams, CorruptStreamTest,
    testing::Values(
        CorruptStream{"recency without header", PACK_RECENCY, [] { return Bytes("ab"); }, STAGE_CORRUPT},
        CorruptStream{"recency cut short", PACK_RECENCY, [] { return Cut(EncodeRecency(Text(400)), 5); },
                      STAGE_CORRUPT},
        CorruptStream{"recency rank of an empty list", PACK_RECENCY, [] { return BitStream(1, "11"); },
                      STAGE_CORRUPT},
        CorruptStream{"recency length over its bound", PACK_RECENCY, [] { return BitStream(9, "0000000011"); },
                      STAGE_TOO_LARGE},
        CorruptStream{"recency length over the cap", PACK_RECENCY,
                      [] { return WithLength(ByteVector(40 << 20, 0), 0xFFFFFFFFu); }, STAGE_TOO_LARGE},
        CorruptStream{"range without header", PACK_RANGE, [] { return Bytes("abcdefg"); }, STAGE_CORRUPT},
        CorruptStream{"range cut short", PACK_RANGE, [] { return Cut(EncodeRange(Text(4000)), 100); },
                      STAGE_CORRUPT},
        CorruptStream{"range code beyond the total", PACK_RANGE,
                      [] { return ByteVector{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}; }, STAGE_CORRUPT},
        CorruptStream{"range longer than declared", PACK_RANGE,
                      [] { return WithLength(EncodeRange(Text(300)), 299); }, STAGE_CORRUPT},
        CorruptStream{"range ends before its length", PACK_RANGE,
                      [] { return WithLength(EncodeRange(Text(300)), 301); }, STAGE_CORRUPT},
        CorruptStream{"range garbage", PACK_RANGE, [] { return WithLength(Random(64, 5), 1000); }, STAGE_CORRUPT},
        CorruptStream{"lzss without header", PACK_LZSS, [] { return Bytes("abc"); }, STAGE_CORRUPT},
        CorruptStream{"lzss longer than declared", PACK_LZSS, [] { return WithLength(EncodeLzss(Text(3000)), 2990); },
                      STAGE_CORRUPT},
        CorruptStream{"lzss shorter than declared", PACK_LZSS,
                      [] { return WithLength(EncodeLzss(Text(3000)), 3001); }, STAGE_CORRUPT},
        CorruptStream{"lzss length over its bound", PACK_LZSS, [] { return WithLength(ByteVector(21, 0), 145); },
                      STAGE_TOO_LARGE},
        CorruptStream{"bwt without index", PACK_BWT, [] { return Bytes("abc"); }, STAGE_CORRUPT},
        CorruptStream{"bwt index past the block", PACK_BWT, [] { return ByteVector{'a', 'b', 0, 0, 0, 2}; },
                      STAGE_CORRUPT},
        CorruptStream{"bwt block over 8 MB", PACK_BWT, [] { return ByteVector(PACK_BWT_MAX + 5, 0); },
                      STAGE_TOO_LARGE},
        CorruptStream{"second stage fails", PACK_LZSS | PACK_BWT,
                      [] { return EncodeLzss(ByteVector{'a', 'b', 0, 0, 0, 9}); }, STAGE_CORRUPT}));

TEST(BwtTest, LargestBlockIsAccepted) {
    // The limit applies to the block without its index, so PACK_BWT_MAX + 4 stored bytes pass,
    // while the corrupt case above has one more. The index is the last valid row.
    ByteVector in(PACK_BWT_MAX, 'q');
    AppendBe32(in, PACK_BWT_MAX - 1);
    ByteVector out;
    ASSERT_EQ(Unpack(PACK_BWT, in, &out), STAGE_OK);
    EXPECT_EQ(out.size(), PACK_BWT_MAX);
    EXPECT_EQ(out.front(), 'q');
}

}  // namespace
