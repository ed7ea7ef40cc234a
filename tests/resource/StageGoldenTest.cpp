// The stage decoders against streams worked out by hand from the stream
// formats, bit by bit, with no encoder involved: a misreading that an
// encoder and its decoder shared would still round-trip, but not decode
// these.
#include <gtest/gtest.h>

#include <string>

#include "resource/PackStages.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Golden {
    const char* name;
    uint32_t flags;
    Bytes stream;
    Bytes decoded;
};

// Recency coder: a b c d as literals (a 0 bit, then the byte's 8 bits),
// then a 1 bit and the gamma code 011 of rank 3.  After the literals the
// list is d c b a, so rank 3 is b.  36 + 4 = 40 bits: the last gamma bit
// is the last bit of the input.
//   0 01100001  0 01100010  0 01100011  0 01100100  1 011
//   00110000 10011000 10001100 01100110 01001011
Golden RecencyGammaInTheLastBit()
{
    return {"RecencyGammaInTheLastBit", PACK_RECENCY, {0, 0, 0, 5, 0x30, 0x98, 0x8C, 0x66, 0x4B}, Text("abcdb")};
}

// Range coder: 65,279 bytes 0, then 'A' and 'B', then the end symbol.
// While only symbol 0 is coded, low stays 0 and every byte shifted out is
// 0.  The 65,279th update brings the total from 65,535 to 65,536, so the
// model is halved once right there: frequency(0) = (65,280 | 2) >> 1 =
// 32,641, every other symbol (1 | 2) >> 1 = 1, total 32,897; 'A' and 'B'
// and the end symbol are coded against the halved model.  The bytes after
// the run follow from the coder's steps on those three symbols.
Golden RangeHalvesOnce()
{
    const uint32_t n = 65279 + 2;
    Bytes decoded(65279, 0);
    decoded.push_back('A');
    decoded.push_back('B');
    return {"RangeHalvesOnce", PACK_RANGE,
            Concat({{0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)},
                    Bytes(303, 0),
                    {0x2E, 0x7E, 0xEF, 0x0B, 0xFF, 0xC6, 0x62}}),
            decoded};
}

// LZSS: 18 literals A..R fill ring positions 4078..4095, so the write
// position wraps to 0.  Then a reference to ring position 4094 (0xFFE) of
// length 4: b0 = 0xFE, b1 = 0xF0 | (4 - 3).  It reads 4094 (Q), 4095 (R),
// then wraps to 0 and 1, which it has just written itself (Q, R).
// Flags: 0xFF, 0xFF for sixteen literals, then 0x03: two literals and a
// reference (least significant bit first).
Golden LzssReferenceWrapsTheRing()
{
    return {"LzssReferenceWrapsTheRing", PACK_LZSS,
            Concat({{0, 0, 0, 22, 0xFF}, Text("ABCDEFGH"), {0xFF}, Text("IJKLMNOP"), {0x03}, Text("QR"), {0xFE, 0xF1}}),
            Text("ABCDEFGHIJKLMNOPQRQRQR")};
}

// BWT of "abcab".  Rotations: 0 abcab, 1 bcaba, 2 cabab, 3 ababc, 4 babca;
// sorted: ababc, abcab, babca, bcaba, cabab.  Last column "cbaab"; the
// block itself is sorted row 1, stored as a big-endian word.
Golden BwtWithItsPrimaryIndex()
{
    return {"BwtWithItsPrimaryIndex", PACK_BWT, Concat({Text("cbaab"), {0, 0, 0, 1}}), Text("abcab")};
}

// The same BWT block behind the recency coder, which is undone first: the
// five last-column bytes, then the primary index's four bytes 0 0 0 1.
//   c: 0 01100011  b: 0 01100010  a: 0 01100001  a: 1 1 (rank 1)
//   b: 1 010 (rank 2: the list is a b c)  0: 0 00000000  0: 1 1  0: 1 1
//   1: 0 00000001
// 55 bits, padded with one 0 bit:
//   00110001 10011000 10001100 00111101 00000000 00111100 00000010
Golden RecencyThenBwt()
{
    return {"RecencyThenBwt", PACK_RECENCY | PACK_BWT, {0, 0, 0, 9, 0x31, 0x98, 0x8C, 0x3D, 0x00, 0x3C, 0x02},
            Text("abcab")};
}

class StageGoldenTest : public testing::TestWithParam<Golden> {};

TEST_P(StageGoldenTest, DecodesToTheWorkedOutBytes)
{
    const Golden& g = GetParam();
    PackBlock block;
    ASSERT_TRUE(AllocatePackBlock(&block, static_cast<uint32_t>(g.stream.size())));
    std::copy(g.stream.begin(), g.stream.end(), block.bytes.get());
    ASSERT_EQ(UnpackStages(g.flags, &block), STAGE_OK);
    const Bytes out(block.bytes.get(), block.bytes.get() + block.length);
    ASSERT_EQ(out.size(), g.decoded.size());
    EXPECT_EQ(out, g.decoded);
}

INSTANTIATE_TEST_SUITE_P(Streams, StageGoldenTest,
                         testing::Values(RecencyGammaInTheLastBit(), RangeHalvesOnce(), LzssReferenceWrapsTheRing(),
                                         BwtWithItsPrimaryIndex(), RecencyThenBwt()),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

}  // namespace
