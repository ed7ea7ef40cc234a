// The WAVE writer the headless runner dumps its captured sound with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fixtures/WavWriter.h"

namespace {

// Writes short sounds to the temporary folder with WriteWav, reads them back whole and checks the
// bytes. The 44-byte header is decoded field by field at fixed offsets, with the samples following
// from byte 44. Another test checks which arguments are refused. Files that were written are
// deleted at the end of the test.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // WAVE fields are little-endian. The top byte is made unsigned before its shift, because a
    // byte of 0x80 or more would otherwise be shifted into the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(WavWriterTest, WritesAPcmWaveFile) {
    const std::string path = ::testing::TempDir() + "vn-wav-test.wav";
    // Three stereo frames, 12 bytes, including both extremes of the 16-bit range.
    const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    ASSERT_TRUE(WriteWav(path, samples, 44100, 2));
    const auto b = ReadAll(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own eight-byte head: 56 - 8 = 48.
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), 44100u);
    // Bytes per second: 44100 frames of four bytes.
    EXPECT_EQ(U32(b, 28), 176400u);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), samples[i]);
    std::remove(path.c_str());
}

TEST(WavWriterTest, RefusesWhatMakesNoWaveFile) {
    const std::string path = ::testing::TempDir() + "vn-wav-bad.wav";
    EXPECT_FALSE(WriteWav(path, {1, 2, 3}, 44100, 2)) << "half a frame";
    EXPECT_FALSE(WriteWav(path, {}, 0, 2));
    EXPECT_FALSE(WriteWav(path, {}, 44100, 0));
    EXPECT_FALSE(WriteWav(::testing::TempDir() + "no/such/dir/x.wav", {1, 2}, 44100, 2));
    EXPECT_TRUE(WriteWav(path, {}, 22050, 1)) << "an empty sound is a valid file";
    EXPECT_EQ(ReadAll(path).size(), 44u);
    std::remove(path.c_str());
}

}  // namespace
