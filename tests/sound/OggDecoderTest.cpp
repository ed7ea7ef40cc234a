// The Ogg Vorbis decoder over loose files and archive entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "resource/PackStages.h"
#include "sound/OggDecoder.h"
#include "sound/OggPage.h"
#include "support/SoundTestKit.h"
#include "tools/fixtures/PackdatWriter.h"

namespace {

// Decodes everything the decoder gives, in reads of `step` bytes.
std::vector<int16_t> DecodeAll(COggDecoder& decoder, uint32_t step = 33076) {
    // The samples are collected as 16-bit values, so `step` should be a whole number of frames.
    // The decoder rounds a request down to whole frames, and an odd step would make the first read
    // look like the last one.
    std::vector<int16_t> out;
    std::vector<uint8_t> chunk(step);
    for (;;) {
        // Reset on each pass, so a failed read that leaves the count alone also ends the loop.
        uint32_t got = 0;
        EXPECT_TRUE(decoder.Read(chunk.data(), step, &got));
        const size_t at = out.size();
        out.resize(at + got / 2);
        std::memcpy(out.data() + at, chunk.data(), got);
        // A short read marks the end. When the sound's length is an exact multiple of `step`, the
        // last full read is followed by one that gives 0 bytes.
        if (got < step) break;
    }
    return out;
}

// One row of the format table. `blockAlign` is channels times 2 bytes and `bytesPerSecond` is rate
// times `blockAlign`: 11025 Hz in stereo gives 11025 * 4 = 44100.
struct FormatCase {
    int rate;
    int channels;
    uint32_t frames;
    uint16_t blockAlign;
    uint32_t bytesPerSecond;
    bool isLong;
};

class OggFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OggFormatTest, ReportsTheStreamAndDecodesItWhole) {
    const FormatCase& c = GetParam();
    CSoundFolder folder;
    const auto ogg = WriteOggToMemory(Tone(c.frames, c.rate, c.channels));
    folder.Write("se/tone.ogg", ogg);
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("se/tone.ogg")));
    EXPECT_TRUE(decoder.IsOpen());
    platform::WaveFormat format{};
    decoder.GetFormat(&format);
    EXPECT_EQ(format.formatTag, platform::WAVE_FORMAT_PCM);
    EXPECT_EQ(format.channels, c.channels);
    EXPECT_EQ(format.samplesPerSec, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, c.blockAlign);
    EXPECT_EQ(format.avgBytesPerSec, c.bytesPerSecond);
    EXPECT_EQ(decoder.GetTotalSamples(), c.frames) << "the stream's length is exact";
    // With no loop points set, the loop region spans the whole stream, and its end is one past the
    // last sample.
    EXPECT_EQ(decoder.GetLoopStart(), 0u);
    EXPECT_EQ(decoder.GetLoopEnd(), c.frames);
    EXPECT_EQ(decoder.IsLong(), c.isLong);
    EXPECT_NEAR(decoder.GetTotalTime(), static_cast<double>(c.frames) / c.rate, 1e-9);
    EXPECT_FALSE(decoder.IsEnd());
    // The format checks above read nothing, so decoding starts at sample 0 here and must match the
    // reference sample for sample.
    EXPECT_EQ(DecodeAll(decoder), DecodeReference(ogg).samples);
    EXPECT_TRUE(decoder.IsEnd());
    EXPECT_EQ(decoder.Tell(), c.frames);
}

// The first two rows differ by one frame and pin the limit: 44100 frames are not long, 44101 are.
// The flag does not follow the duration, since 30000 frames at 11025 Hz last about 2.7 s and are
// still not long.
INSTANTIATE_TEST_SUITE_P(Table, OggFormatTest,
                         ::testing::Values(FormatCase{44100, 2, 44100, 4, 176400, false},
                                           FormatCase{44100, 2, 44101, 4, 176400, true},
                                           FormatCase{22050, 1, 11025, 2, 44100, false},
                                           FormatCase{44100, 1, 2000, 2, 88200, false},
                                           FormatCase{11025, 2, 30000, 4, 44100, false},
                                           FormatCase{48000, 2, 50000, 4, 192000, true}));

TEST(OggDecoderTest, SeekAndTellCountSamples) {
    CSoundFolder folder;
    const auto ogg = WriteOggToMemory(Tone(20000, 44100, 2));
    folder.Write("a.ogg", ogg);
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("a.ogg")));
    const auto whole = DecodeReference(ogg).samples;
    // Positions count sample frames, not bytes or single channel values, so the target is the same
    // number for mono and stereo.
    ASSERT_TRUE(decoder.Seek(12345));
    EXPECT_EQ(decoder.Tell(), 12345u);
    const auto rest = DecodeAll(decoder);
    // 20000 - 12345 leaves 7655 frames, which are 15310 values in stereo. Only the count is
    // compared after this seek; the exact samples are compared after the seek to 0.
    ASSERT_EQ(rest.size(), whole.size() - 12345 * 2);
    // Past the seek point vorbisfile decodes the same samples (to within the
    // overlap rounding of its restart, which is exact for this stream).
    EXPECT_TRUE(decoder.IsEnd());
    ASSERT_TRUE(decoder.Seek(0));
    EXPECT_FALSE(decoder.IsEnd()) << "a seek clears the end flag";
    EXPECT_EQ(DecodeAll(decoder), whole);
    // The stream's length itself is a valid target, one past the last frame. The next read then
    // succeeds with 0 bytes, and that read raises the end flag.
    ASSERT_TRUE(decoder.Seek(20000));
    uint8_t byte4[4];
    // Starts at a value no read of 4 bytes can give, so the 0 below shows that the decoder wrote
    // the count.
    uint32_t got = 99;
    EXPECT_TRUE(decoder.Read(byte4, 4, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(decoder.IsEnd());
}

TEST(OggDecoderTest, ReadsOnlyWholeFrames) {
    CSoundFolder folder;
    folder.Write("a.ogg", WriteOggToMemory(Tone(1000, 44100, 2)));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("a.ogg")));
    uint8_t buffer[16];
    uint32_t got = 99;
    // A stereo frame takes 4 bytes. A request of 3 is rounded down to 0 and one of 7 to 4, so a
    // caller never gets half a frame.
    EXPECT_TRUE(decoder.Read(buffer, 3, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(decoder.IsEnd()) << "asking for less than a frame is not the end";
    EXPECT_TRUE(decoder.Read(buffer, 7, &got));
    EXPECT_EQ(got, 4u);
}

TEST(OggDecoderTest, ASecondOpenFailsAndKeepsTheFirstStream) {
    CSoundFolder folder;
    const auto first = WriteOggToMemory(Tone(3000, 44100, 2));
    folder.Write("a.ogg", first);
    // The second file differs in length, rate and channel count, so any trace of it in the open
    // decoder would show in the checks below.
    folder.Write("b.ogg", WriteOggToMemory(Tone(5000, 22050, 1)));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("a.ogg")));
    EXPECT_FALSE(decoder.Open(folder.EnginePath("b.ogg")));
    EXPECT_EQ(decoder.GetTotalSamples(), 3000u);
    EXPECT_EQ(DecodeAll(decoder), DecodeReference(first).samples);
    decoder.Close();
    EXPECT_FALSE(decoder.IsOpen());
    // On a closed decoder the read is refused before the null pointers matter. This differs from a
    // read at the end of an open stream, which succeeds with 0 bytes.
    EXPECT_FALSE(decoder.Read(nullptr, 0, nullptr));
    // Both times are 0 without a stream, so callers can ask for them at any moment.
    EXPECT_EQ(decoder.GetTotalTime(), 0.0);
    EXPECT_EQ(decoder.GetTimePosition(), 0.0);
}

// The loop count belongs to the decoder and not to a stream, so it can be set before anything is
// open. -1 stands for an endless loop, and a refused value leaves the last accepted one in place.
TEST(OggDecoderTest, LoopCountBelowMinusOneIsRefused) {
    COggDecoder decoder;
    EXPECT_EQ(decoder.GetLoopCount(), 0);
    EXPECT_TRUE(decoder.SetLoopCount(3));
    EXPECT_FALSE(decoder.SetLoopCount(-2));
    EXPECT_EQ(decoder.GetLoopCount(), 3);
    EXPECT_TRUE(decoder.SetLoopCount(-1));
    EXPECT_EQ(decoder.GetLoopCount(), -1);
}

TEST(OggDecoderTest, WhatIsNoOggVorbisStreamDoesNotOpen) {
    CSoundFolder folder;
    const auto ogg = WriteOggToMemory(Tone(3000, 44100, 2));
    folder.Write("empty.ogg", {});
    folder.Write("text.ogg", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    // Sixty bytes take in the first page, which carries the identification header, but not the
    // comment and setup headers that decoding needs.
    folder.Write("head.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60));
    // "missing.ogg" is never written, so the list also covers a file that does not exist.
    for (const char* name : {"missing.ogg", "empty.ogg", "text.ogg", "head.ogg"}) {
        // A fresh decoder for each name, because an open one refuses a second file and would hide
        // which name was at fault.
        COggDecoder decoder;
        EXPECT_FALSE(decoder.Open(folder.EnginePath(name))) << name;
        EXPECT_FALSE(decoder.IsOpen()) << name;
    }
    COggDecoder decoder;
    EXPECT_FALSE(decoder.Open(""));
}

TEST(OggDecoderTest, ADamagedStreamEndsAtTheDamage) {
    CSoundFolder folder;
    auto ogg = WriteOggToMemory(Tone(441000, 44100, 2));
    // Break the pages in the middle of the file; the last page (and with it
    // the stated length) stays intact.
    for (size_t i = ogg.size() / 3; i < ogg.size() / 2; ++i) ogg[i] ^= 0x5A;
    folder.Write("broken.ogg", ogg);
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("broken.ogg")));
    // The length comes from the position stated in the last page, so damage further forward does
    // not change it.
    EXPECT_EQ(decoder.GetTotalSamples(), 441000u);
    const auto got = DecodeAll(decoder);
    // The end flag follows what could be decoded and not the stated length. Code that waits for
    // the position to reach GetTotalSamples would wait forever on such a stream.
    EXPECT_TRUE(decoder.IsEnd());
    EXPECT_LT(got.size(), 441000u * 2) << "decoding stops where the stream is broken";
    EXPECT_GT(got.size(), 0u);
}

TEST(OggDecoderTest, ATruncatedFileDecodesWhatIsThere) {
    CSoundFolder folder;
    auto ogg = WriteOggToMemory(Tone(441000, 44100, 2));
    // Here the last page is lost as well, so the length is taken from the last page still present
    // and comes out shorter, unlike in the damaged stream above.
    ogg.resize(ogg.size() * 2 / 3);
    folder.Write("cut.ogg", ogg);
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("cut.ogg")));
    EXPECT_LT(decoder.GetTotalSamples(), 441000u);
    EXPECT_GT(decoder.GetTotalSamples(), 100000u);
    const auto got = DecodeAll(decoder);
    EXPECT_TRUE(decoder.IsEnd());
    // The total is widened before the doubling, and the factor 2 turns stereo frames into single
    // values.
    EXPECT_LE(got.size(), size_t{decoder.GetTotalSamples()} * 2);
}

// The same stream loose and as an archive entry: between two other Ogg
// entries, reserving more than it stores, and packed with stages.
class OggArchiveTest : public ::testing::Test {
protected:
    // The order matters: DecodeLoose writes `ogg` to a file, so the stream must be made first. The
    // tests then compare each archive entry with `loose`.
    void SetUp() override {
        ogg = WriteOggToMemory(Tone(30000, 44100, 2));
        other = WriteOggToMemory(Tone(7000, 22050, 1));
        loose = DecodeLoose();
    }

    std::vector<int16_t> DecodeLoose() {
        CSoundFolder folder;
        folder.Write("se/x.ogg", ogg);
        COggDecoder decoder;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(decoder.Open(folder.EnginePath("se/x.ogg")));
        // Kept as a side result, so that the duration of an entry can be compared with that of the
        // loose file.
        looseSeconds = decoder.GetTotalTime();
        return DecodeAll(decoder);
    }

    std::vector<uint8_t> ogg;
    std::vector<uint8_t> other;
    std::vector<int16_t> loose;
    double looseSeconds = 0;
};

TEST_F(OggArchiveTest, AnEntryDecodesLikeTheLooseFile) {
    CSoundFolder folder;
    CPackdatWriter writer;
    // The name of the archive stands for the folder: "se/x.ogg" is found as entry "x.ogg" of
    // se.dat.
    writer.Add("before.ogg", other);
    writer.Add("x.ogg", ogg).size = static_cast<uint32_t>(ogg.size() + 4096);  // reserves more than it stores
    writer.Add("after.ogg", other);
    folder.Write("se.dat", writer.Build());
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("se/x.ogg")));
    // The next entry is a complete Ogg stream too. If reading ran on into it, it would count as a
    // chained link and the total would be 30000 + 7000 = 37000.
    EXPECT_EQ(decoder.GetTotalSamples(), 30000u) << "the entry after it is not a further link";
    EXPECT_DOUBLE_EQ(decoder.GetTotalTime(), looseSeconds);
    EXPECT_EQ(DecodeAll(decoder), loose);
    // Seeking to the end lands at the entry's end, not the archive's.
    ASSERT_TRUE(decoder.Seek(30000));
    uint8_t frame[4];
    uint32_t got = 9;
    EXPECT_TRUE(decoder.Read(frame, 4, &got));
    EXPECT_EQ(got, 0u);
    ASSERT_TRUE(decoder.Seek(29000));
    // 30000 - 29000 leaves 1000 stereo frames. More would mean that decoding ran past the entry.
    EXPECT_EQ(DecodeAll(decoder).size(), 1000u * 2);
}

TEST_F(OggArchiveTest, AnEntryInTheGameFoldersArchiveDecodesToo) {
    CSoundFolder folder;
    CPackdatWriter writer;
    // In Game.dat the entry name carries the folder, with a backslash, while the path that is
    // opened uses a forward slash.
    writer.Add("se\\x.ogg", ogg);
    writer.Add("se\\y.ogg", other);
    const auto archive = writer.Build();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the decoder looks for it.
    std::ofstream(folder.Dir().parent_path() / "Game.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("se/x.ogg")));
    EXPECT_EQ(DecodeAll(decoder), loose);
}

TEST_F(OggArchiveTest, APackedEntryIsUnpackedAndDecoded) {
    // Single stages and one combination of two. The flags are bits, so a combination is formed
    // with `|`, and the result must equal the loose file whichever way the entry was packed.
    for (uint32_t flags : {PACK_LZSS, PACK_SCRAMBLED | PACK_LZSS, PACK_BWT, PACK_RANGE}) {
        CSoundFolder folder;
        CPackdatWriter writer;
        writer.Add("x.ogg", ogg, flags);
        // An entry stored without stages follows in the same archive.
        writer.Add("y.ogg", other);
        folder.Write("se.dat", writer.Build());
        COggDecoder decoder;
        ASSERT_TRUE(decoder.Open(folder.EnginePath("se/x.ogg"))) << flags;
        EXPECT_EQ(decoder.GetTotalSamples(), 30000u) << flags;
        EXPECT_EQ(DecodeAll(decoder), loose) << flags;
    }
}

TEST(OggEntryTest, AnEntryStoredShorterThanItsBytesEndsAtItsStoredSize) {
    const auto ogg = WriteOggToMemory(Tone(441000, 44100, 2));
    const auto whole = DecodeReference(ogg).samples;
    CSoundFolder folder;
    CPackdatWriter writer;
    // Only half of the bytes are declared as stored, though the entry was added with all of them.
    // The decoder must take the declared size as the end of its data.
    writer.Add("x.ogg", ogg).storedSize = static_cast<uint32_t>(ogg.size() / 2);
    writer.Add("y.ogg", WriteOggToMemory(Tone(7000, 22050, 1)));
    folder.Write("se.dat", writer.Build());
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("se/x.ogg")));
    // Half of the bytes hold less than half of the sound, since the headers take up room at the
    // front and a page cut in two does not count.
    EXPECT_LT(decoder.GetTotalSamples(), 441000u / 2);
    const auto got = DecodeAll(decoder);
    EXPECT_LE(got.size(), size_t{decoder.GetTotalSamples()} * 2);
    EXPECT_GT(got.size(), 0u);
    // What was decoded must be the beginning of the whole sound, so the cut changes where it ends
    // and not how it sounds.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));
}

}  // namespace

namespace {

// Where the setup header's first codebook begins in a stream: after the
// packet type, "vorbis" and the book count comes the book's sync pattern
// "BCV", then its 16-bit dimension and 24-bit entry count.
size_t FirstCodebook(const std::vector<uint8_t>& ogg) {
    static const uint8_t TAG[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto at = std::search(ogg.begin(), ogg.end(), std::begin(TAG), std::end(TAG));
    EXPECT_NE(at, ogg.end());
    // Seven tag bytes and one byte for the book count. From here the sync pattern is at +0, the
    // dimension at +3, the entry count at +5 and the codeword lengths at +8.
    const size_t book = static_cast<size_t>(at - ogg.begin()) + 8;
    // The cases below patch bytes at fixed offsets from this place, so a wrong place must fail
    // here and not look like a refused header.
    EXPECT_EQ(std::memcmp(ogg.data() + book, "BCV", 3), 0);
    return book;
}

// The stream with bytes changed and every page's checksum made right again.
std::vector<uint8_t> Changed(std::vector<uint8_t> ogg, size_t at, std::vector<uint8_t> bytes) {
    // The stream was taken by value, so the caller's copy stays as it was.
    std::copy(bytes.begin(), bytes.end(), ogg.begin() + static_cast<std::ptrdiff_t>(at));
    // libogg drops a page whose checksum does not match. Without mending, the open would fail for
    // that reason and the changed header would never be parsed.
    EXPECT_GT(MendOggChecksums(ogg.data(), ogg.size()), 2);
    return ogg;
}

// The lambdas in the table capture nothing, so they convert to the plain function pointer `make`.
struct HeaderCase {
    const char* name;
    // Makes the file from a good stream and a second, different one.
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second);
    bool opens;
};

// Two Ogg streams written one after the other form a chained stream, whose links may differ in
// rate and channel count, as they do here.
std::vector<uint8_t> Chain(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> both = a;
    both.insert(both.end(), b.begin(), b.end());
    return both;
}

std::vector<uint8_t> DimensionZero(const std::vector<uint8_t>& ogg) {
    return Changed(ogg, FirstCodebook(ogg) + 3, {0, 0});
}

const HeaderCase HEADER_CASES[] = {
    {"as_written", [](const auto& a, const auto&) { return a; }, true},
    {"chained", [](const auto& a, const auto& b) { return Chain(a, b); }, true},
    // A book of dimension 0: the residue decoders divide by it.
    {"book_of_dimension_0", [](const auto& a, const auto&) { return DimensionZero(a); }, false},
    {"second_link_book_of_dimension_0", [](const auto& a, const auto& b) { return Chain(a, DimensionZero(b)); },
     false},
    // The first entry's codeword one bit shorter or longer: the lengths no
    // longer make a whole Huffman tree, and libvorbis, failing to build
    // the book, decodes with empty books of dimension 0.  (The writer's
    // first book is neither ordered nor sparse: its lengths begin at bit 2
    // after the entry count.)
    {"book_tree_not_whole",
     [](const auto& a, const auto&) {
         // 3 sync bytes, 2 for the dimension and 3 for the entry count. The low two bits of the
         // next byte are the ordered and sparse flags, which the check below requires to be 0.
         const size_t lengths = FirstCodebook(a) + 8;
         EXPECT_EQ(a[lengths] & 3, 0);
         // Flipping bit 2 changes the lowest bit of the first length, which is stored as length
         // minus one: a stored 3 (length 4) becomes 2 (length 3).
         return Changed(a, lengths, {static_cast<uint8_t>(a[lengths] ^ 4)});
     },
     false},
    {"book_without_entries", [](const auto& a, const auto&) { return Changed(a, FirstCodebook(a) + 5, {0, 0, 0}); },
     false},
    {"book_sync_broken", [](const auto& a, const auto&) { return Changed(a, FirstCodebook(a), {'B', 'C', 'W'}); },
     false},
    // Garbage before the stream is passed over, as libogg does.
    {"garbage_before",
     [](const auto& a, const auto&) {
         // The filler is the first letter of the page mark "OggS", so the search for a page meets
         // a possible start at each of these bytes.
         std::vector<uint8_t> g(100, 'O');
         g.insert(g.end(), a.begin(), a.end());
         return g;
     },
     true},
    // A page whose body holds a whole other page: a seek that bisects the
    // file could land on the inner one.
    {"page_inside_a_page",
     [](const auto& a, const auto& b) {
         std::vector<uint8_t> ogg = a;
         OggPage first;
         EXPECT_TRUE(ReadOggPage(b.data(), b.size(), &first));
         const size_t into = ogg.size() / 2;  // inside an audio page
         // The inner page overwrites audio data and does not push it apart, so the file size and
         // the outer page boundaries stay the same.
         std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(first.size),
                   ogg.begin() + static_cast<std::ptrdiff_t>(into));
         // The outer pages' checksums are made right around it.
         MendOggChecksums(ogg.data(), ogg.size());
         // Confirms the setup: mending must leave the inner page readable as a page of its own, or
         // the case would prove nothing.
         OggPage inner;
         EXPECT_TRUE(ReadOggPage(ogg.data() + into, ogg.size() - into, &inner));
         return ogg;
     },
     false},
};

class OggHeaderCheckTest : public ::testing::TestWithParam<HeaderCase> {};

}  // namespace

// A refused stream must also leave the decoder closed, so Open and IsOpen are checked against the
// same expectation.
TEST_P(OggHeaderCheckTest, OpensOnlyStreamsWhoseHeadersAreSafe) {
    CSoundFolder folder;
    const auto first = WriteOggToMemory(Tone(30000, 44100, 2));
    const auto second = WriteOggToMemory(Tone(20000, 22050, 1));
    folder.Write("x.ogg", GetParam().make(first, second));
    COggDecoder decoder;
    EXPECT_EQ(decoder.Open(folder.EnginePath("x.ogg")), GetParam().opens);
    EXPECT_EQ(decoder.IsOpen(), GetParam().opens);
}

// The row's name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, OggHeaderCheckTest, ::testing::ValuesIn(HEADER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OggDecoderTest, AFailedSeekEndsTheStreamUntilASeekSucceeds) {
    CSoundFolder folder;
    folder.Write("x.ogg", WriteOggToMemory(Tone(30000, 44100, 2)));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("x.ogg")));
    ASSERT_FALSE(decoder.Seek(40000)) << "past the end";
    EXPECT_TRUE(decoder.IsEnd());
    std::vector<uint8_t> chunk(4096);
    uint32_t got = 1;
    // The read itself succeeds and gives 0 bytes, the same answer as at a normal end, so a caller
    // needs no separate path for a failed seek.
    EXPECT_TRUE(decoder.Read(chunk.data(), 4096, &got));
    EXPECT_EQ(got, 0u) << "nothing is decoded from an unknown place";
    ASSERT_TRUE(decoder.Seek(0));
    EXPECT_FALSE(decoder.IsEnd());
    EXPECT_TRUE(decoder.Read(chunk.data(), 4096, &got));
    // 4096 bytes are 1024 stereo frames, well inside the stream, so the request is filled
    // completely.
    EXPECT_EQ(got, 4096u);
}
