// BMP loading: every bit depth and row padding written by the fixture
// writer and read back, files found under the current directory, and a
// table of malformed files that each fail without touching the picture.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "graphics/BmpReader.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "support/DibTestUtil.h"
#include "tools/fixtures/BmpWriter.h"

namespace {

// One row of the round-trip table. The fields go to the fixture writer unchanged; colorsUsed 0
// stands for the full palette of 2^bits entries, and padByte fills the bytes that round a row up
// to four.
struct DepthCase {
    int bits;
    int width;
    int height;
    uint32_t headerSize;
    uint32_t compression;
    uint32_t colorsUsed;
    uint8_t padByte;
};

// GoogleTest needs unique names made of letters, digits and underscores. All seven fields go in,
// so rows that differ in one field stay apart: {8, 9, 3, 40, 0, 16, 0} becomes
// b8_w9_h3_hdr40_c0_u16_p0.
std::string DepthCaseName(const testing::TestParamInfo<DepthCase>& info)
{
    const DepthCase& c = info.param;
    return "b" + std::to_string(c.bits) + "_w" + std::to_string(c.width) + "_h" + std::to_string(c.height) +
           "_hdr" + std::to_string(c.headerSize) + "_c" + std::to_string(c.compression) + "_u" +
           std::to_string(c.colorsUsed) + "_p" + std::to_string(c.padByte);
}

// What the loader makes of a written pixel value.
uint32_t Expected(const DepthCase& c, uint32_t written, const std::vector<uint32_t>& palette)
{
    switch (c.bits) {
    case 32:
        // At 32 bits the top byte survives the trip, unlike at the lower depths, where it comes
        // back as zero.
        return written;
    case 24:
        return written & 0x00FFFFFF;
    case 16:
        // Five bits per channel are stored and come back shifted up with zeros below, so 0xFF
        // reads as 0xF8 and 0x0F as 0x08.
        return written & 0x00F8F8F8;
    default: {
        // An index at or past the stored entry count reads as black. With colorsUsed 16 at 8 bits,
        // index 15 takes its palette colour and index 16 gives 0.
        const uint32_t entries = c.colorsUsed != 0 ? c.colorsUsed : (1u << c.bits);
        return written < entries ? palette[written] & 0x00FFFFFF : 0;
    }
    }
}

class BmpDepthTest : public testing::TestWithParam<DepthCase> {};

// Encodes random pixels, reads the bytes back into a packed block, converts that block through
// both buffer variants and compares with Expected().
TEST_P(BmpDepthTest, ReadsBackWhatWasWritten)
{
    const DepthCase c = GetParam();
    // The seed depends on nothing but the depth and width, so a failing case fails again with the
    // same pixels.
    std::mt19937 rng(c.bits * 1000 + c.width);
    std::vector<uint32_t> palette(256);
    for (auto& p : palette) {
        p = rng() | 0xFF000000;  // the reserved byte must not reach the alpha byte
    }
    // The pixels are held top row first, with the index y * width + x. The reading loop below
    // relies on the same order.
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
    for (auto& p : pixels) {
        // An index must fit its depth: at 4 bits the remainder is 0 to 15. From 16 bits up the
        // whole random word is written, so a top byte that leaks through shows in the comparison.
        p = c.bits <= 8 ? rng() % (1u << c.bits) : static_cast<uint32_t>(rng());
    }
    BmpWriterOptions o;
    o.bitCount = c.bits;
    o.palette = palette;
    o.colorsUsed = c.colorsUsed;
    o.headerSize = c.headerSize;
    o.compression = c.compression;
    o.padByte = c.padByte;
    const std::vector<uint8_t> file = EncodeBmp(c.width, c.height, pixels, o);

    int depth = 0;
    CPackedDib* block = ReadBmpBytes(file.data(), file.size(), &depth);
    // This has to stop the test on failure, because the block is dereferenced from here on.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(depth, c.bits);
    // Rows in the block keep the padded file length. A 1-bit row of 33 pixels takes 8 bytes, not
    // 5.
    EXPECT_EQ(block->RowBytes(), BmpRowBytes(c.width, c.bits));
    for (Variant v : {Variant::Plain, Variant::Vector}) {
        // The picture starts at another size and in a marker colour, so a load that skips the
        // resize or leaves pixels unwritten is noticed.
        auto dib = MakeDib(v, 3, 3, 0xDEADBEEF);
        // LoadDib gets a fresh heap copy, which the test does not delete. The original stays with
        // the test for the second variant and is deleted at the end.
        CPackedDib* copy = new CPackedDib(*block);
        ASSERT_EQ(dib->LoadDib(copy, 0), LOADDIB_OK);
        // The size checks are ASSERTs because the pixel loops below make sense only for a picture
        // of the expected size.
        ASSERT_EQ(dib->GetWidth(), c.width);
        ASSERT_EQ(dib->GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint32_t want = Expected(c, pixels[static_cast<size_t>(y) * c.width + x], palette);
                ASSERT_EQ(Hex(dib->GetPixel(x, y)), Hex(want)) << "x " << x << " y " << y;
            }
        }
    }
    delete block;
}

// Gives 78 cases: six depths with ten widths and two large-header rows each, then six special
// rows.
std::vector<DepthCase> DepthCases()
{
    std::vector<DepthCase> cases;
    // The widths lie on both sides of the four-byte row steps. At 1 bit, 31 and 32 pixels fit in 4
    // bytes and 33 need 8; at 4 bits the step comes between 8 and 9.
    const int widths[] = {1, 2, 3, 5, 7, 8, 9, 31, 32, 33};
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (int w : widths) {
            cases.push_back({bits, w, 3, 40, 0, 0, 0});
        }
        // Longer headers move the palette and the rows, and the non-zero pad bytes would show up
        // as pixels if row lengths were miscounted. A 24-bit row of 13 pixels is 39 bytes and has
        // one such byte.
        cases.push_back({bits, 13, 2, 124, 0, 0, 0xAA});
        cases.push_back({bits, 6, 4, 108, 0, 0, 0x55});
    }
    // Compression 3 with no masks set in the writer's options. Expected() does not look at the
    // compression, so these must read just like compression 0.
    cases.push_back({16, 5, 3, 40, 3, 0, 0});
    cases.push_back({32, 5, 3, 40, 3, 0, 0});
    cases.push_back({16, 3, 2, 108, 3, 0, 0});
    cases.push_back({8, 9, 3, 40, 0, 16, 0});   // short palette: the rest is black
    // Three entries at 4 bits: indexes 3 to 15 come back black.
    cases.push_back({4, 7, 2, 40, 0, 3, 0});
    // One entry at 1 bit, so index 1 is black. The last pixel of the 33 sits alone in the fifth
    // byte, followed by 0xFF padding.
    cases.push_back({1, 33, 1, 40, 0, 1, 0xFF});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepthTest, testing::ValuesIn(DepthCases()), DepthCaseName);

TEST(BmpRead, TwentyFourBitRowsAreBottomUpWithZeroAlpha)
{
    // 3 x 2 pixels, rows of 12 bytes in the file.
    const std::vector<uint32_t> pixels = {0xFF010203, 0xFF040506, 0xFF070809, 0x0A0B0C0D, 0x0E0F1011, 0x12131415};
    // No options are passed, so this also pins the writer's default of 24 bits without a palette.
    const auto file = EncodeBmp(3, 2, pixels);
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header. Three
    // pixels make 9 bytes, padded to 12, and two such rows make 24.
    ASSERT_EQ(file.size(), 54u + 24u);
    // The file's second stored row is the picture's top row.
    EXPECT_EQ(file[54 + 12], 0x03);
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    // Written as 0xFF010203: the top byte is dropped, not carried into the alpha.
    EXPECT_EQ(dib->GetPixel(0, 0), 0x00010203u);
    EXPECT_EQ(dib->GetPixel(2, 1), 0x00131415u);
}

TEST(BmpRead, SixteenBitChannelsKeepTheirTopFiveBits)
{
    // 0x7FFF and 0x001F written as raw 5-5-5 values.
    BmpWriterOptions o;
    o.bitCount = 16;
    // Two 16-bit pixels fill the four-byte row exactly and there is no palette, so the raw values
    // lie at bytes 54 to 57.
    auto file = EncodeBmp(2, 1, {0, 0}, o);
    // The low byte comes first, so FF 7F is 0x7FFF. Writing the bytes by hand keeps the writer's
    // own channel conversion out of this check.
    file[54] = 0xFF;
    file[55] = 0x7F;
    file[56] = 0x1F;
    file[57] = 0x00;
    auto dib = MakeDib(Variant::Plain, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    // Each channel holds 31, and 31 << 3 is 248, or 0xF8. The three low bits stay zero in this
    // layout.
    EXPECT_EQ(dib->GetPixel(0, 0), 0x00F8F8F8u);
    EXPECT_EQ(dib->GetPixel(1, 0), 0x000000F8u);
}

// Raw pixel values of one row of a bit-field file, read back: the masks,
// not the default layout, place the channels.
struct RawMaskCase {
    const char* name;
    int bits;
    uint32_t headerSize;
    // In the order red, green, blue, alpha.
    std::array<uint32_t, 4> masks;
    // One value per pixel of the single row. At 16 bits just the low two bytes are stored.
    std::vector<uint32_t> raw;
    // Runs parallel to raw and needs at least as many entries, because the test indexes it by the
    // same x.
    std::vector<uint32_t> expected;
};

// Channels narrower than eight bits are widened by repeating their bits. In FiveSixFive, 0x0821
// holds 1 in each channel: five bits 00001 become 00001000, or 0x08, and six bits 000001 become
// 00000100, or 0x04. Wider channels keep their top eight: in TenTenTenTwo 0x200 >> 2 is 0x80,
// while the two alpha bits 01 repeat to 0x55.
const RawMaskCase RAW_MASK_CASES[] = {
    {"FiveSixFive", 16, 40, {0xF800, 0x07E0, 0x001F, 0},
     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00080408}},
    {"FiveSixFiveV5", 16, 124, {0xF800, 0x07E0, 0x001F, 0}, {0xF800, 0xFFFF}, {0x00FF0000, 0x00FFFFFF}},
    // At 16 bits an alpha mask gives no alpha.
    {"FourFourFourFour", 16, 108, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0xF12F}, {0x001122FF}},
    {"RedInTheLowByte", 32, 40, {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
     {0x00332211, 0x000000FF}, {0x00112233, 0x00FF0000}},
    {"AlphaInTheLowByte", 32, 108, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
     {0x11223344}, {0x44332211}},
    {"TenTenTenTwo", 32, 124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
     {0xFFFFFFFF, 0x40000000 | (0x3FCu << 20) | (0x200u << 10) | 0x004}, {0xFFFFFFFF, 0x55FF8001}},
    // The colour masks reach the top byte, no alpha mask: no alpha.
    {"RedInTheTopByte", 32, 40, {0xFF000000, 0x00FF0000, 0x0000FF00, 0}, {0x11223344}, {0x00112233}},
};

class BmpRawMaskTest : public testing::TestWithParam<RawMaskCase> {};

// Lets the writer lay out the headers, masks and row, then overwrites the row with raw values, so
// that the reader alone turns masks into channels.
TEST_P(BmpRawMaskTest, ChannelsComeFromTheMasks)
{
    const RawMaskCase& c = GetParam();
    const int w = static_cast<int>(c.raw.size());
    BmpWriterOptions o;
    o.bitCount = c.bits;
    o.compression = 3;
    o.headerSize = c.headerSize;
    o.masks = c.masks;
    // An empty pixel list still gives a row of the full length, which the loop below depends on.
    std::vector<uint8_t> file = EncodeBmp(w, 1, {}, o);
    // The start of the rows is taken from the file header because it moves with the header size
    // and the masks. The low two bytes of the field are enough for these small files.
    const size_t at = file[10] | (file[11] << 8);
    for (int x = 0; x < w; ++x) {
        for (int b = 0; b < c.bits / 8; ++b) {
            // Pixel values are stored low byte first.
            file[at + static_cast<size_t>(x) * (c.bits / 8) + b] = static_cast<uint8_t>(c.raw[x] >> (8 * b));
        }
    }
    for (Variant v : {Variant::Plain, Variant::Vector}) {
        auto dib = MakeDib(v, 1, 1);
        // The bytes are read anew for each variant, so no block is handed to LoadDib twice.
        ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(Hex(dib->GetPixel(x, 0)), Hex(c.expected[x])) << "x " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BitFields, BmpRawMaskTest, testing::ValuesIn(RAW_MASK_CASES),
                         [](const testing::TestParamInfo<RawMaskCase>& info) { return std::string(info.param.name); });

// Whole pictures written through masks by the fixture writer: each channel
// keeps the top bits its mask holds (all eight when it holds more), and
// fewer than eight come back with their bits repeated.
// The default 5-5-5 layout keeps its plain reading: the bits shifted up
// with zeros below.
struct MaskCase {
    // The writer gets whole 32-bit pixels here and does the masking itself, unlike in the raw
    // cases above.
    int bits;
    uint32_t headerSize;
    std::array<uint32_t, 4> masks;
    // Set for the 0x7C00, 0x03E0, 0x001F row, where the low bits come back as zeros instead of
    // repeated bits.
    bool defaultLayout = false;
};

// Predicts one channel after a trip through its mask. value8 is the written byte; the mask matters
// only by how many bits it has, not where they lie. Unless shifted is set, the mask must not be
// zero, since the loop takes a remainder by its width.
uint32_t KeptBits(uint32_t value8, uint32_t mask, bool shifted = false)
{
    int width = 0;
    // Counts the set bits: 0x07E0 gives 6 and 0xC0000000 gives 2.
    for (uint32_t m = mask; m != 0; m >>= 1) {
        width += m & 1;
    }
    if (width >= 8) {
        return value8;
    }
    if (shifted) {
        // With five bits the mask is 0xF8, so 0xB7 becomes 0xB0. The final & 0xFF drops what the
        // shift pushed above the byte.
        return value8 & (0xFF << (8 - width)) & 0xFF;
    }
    // For 0xB7 and five bits, top is 10110, and repeating it gives 10110101, or 0xB5. With two
    // bits top is 10 and the result 0xAA.
    const uint32_t top = value8 >> (8 - width);
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
        // Bit 7 - i of the result is bit width - 1 - (i mod width) of top.
        v |= ((top >> (width - 1 - i % width)) & 1) << (7 - i);
    }
    return v;
}

class BmpMaskTest : public testing::TestWithParam<MaskCase> {};

// Sends random pixels through the writer's masks and the reader, and compares each channel with
// KeptBits(). Raw reading is covered by the cases above, so here writer and reader must agree.
TEST_P(BmpMaskTest, ReadsBackWhatWasWritten)
{
    const MaskCase c = GetParam();
    const int w = 7;
    const int h = 3;
    // A fixed seed taken from the case, so failures repeat.
    std::mt19937 rng(c.masks[0] ^ c.headerSize);
    std::vector<uint32_t> pixels(w * h);
    for (auto& p : pixels) {
        p = static_cast<uint32_t>(rng());
    }
    BmpWriterOptions o;
    o.bitCount = c.bits;
    o.compression = 3;
    o.headerSize = c.headerSize;
    o.masks = c.masks;
    const auto file = EncodeBmp(w, h, pixels, o);
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    // An alpha mask counts only at 32 bits and with a header of at least 56 bytes. Otherwise the
    // expected top byte is 0, even though the written pixels have random ones.
    const uint32_t alphaMask = c.bits == 32 && c.headerSize >= 56 ? c.masks[3] : 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[y * w + x];
            const bool d = c.defaultLayout;
            // Blue is the low byte of a pixel but the third mask, hence masks[2] for bits 0 to 7
            // and masks[0] for bits 16 to 23.
            const uint32_t want = KeptBits(p & 0xFF, c.masks[2], d) | (KeptBits((p >> 8) & 0xFF, c.masks[1], d) << 8) |
                                  (KeptBits((p >> 16) & 0xFF, c.masks[0], d) << 16) |
                                  (alphaMask != 0 ? KeptBits(p >> 24, alphaMask) << 24 : 0);
            ASSERT_EQ(Hex(dib->GetPixel(x, y)), Hex(want)) << "x " << x << " y " << y;
        }
    }
}

// The last row has no alpha mask in a header that has room for one, and so expects a zero top
// byte.
const MaskCase MASK_CASES[] = {
    {16, 40, {0xF800, 0x07E0, 0x001F, 0}},
    {16, 108, {0x001F, 0x07E0, 0xF800, 0}},
    {16, 124, {0x7C00, 0x03E0, 0x001F, 0x8000}, true},  // an alpha mask at 16 bits changes nothing
    {32, 40, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {32, 56, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {32, 108, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}},
    {32, 124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
    {32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
};

INSTANTIATE_TEST_SUITE_P(BitFields, BmpMaskTest, testing::ValuesIn(MASK_CASES),
                         [](const testing::TestParamInfo<MaskCase>& info) {
                             // The index keeps names unique: two rows share 32 bits and a 124-byte
                             // header.
                             return "b" + std::to_string(info.param.bits) + "_hdr" +
                                    std::to_string(info.param.headerSize) + "_" + std::to_string(info.index);
                         });

TEST(BmpRead, BitFieldsWithoutColourMasksReadAsTheDefault)
{
    // Compression 3 with three zero masks: the rows are taken as 5-5-5.
    BmpWriterOptions o;
    o.bitCount = 16;
    o.compression = 3;
    o.masks = std::array<uint32_t, 4>{0, 0, 0, 0};
    auto file = EncodeBmp(1, 1, {}, o);
    // The row starts at 66: 14 and 40 header bytes, then three masks of four bytes. The value
    // 0x001F is full blue in the 5-5-5 layout.
    file[66] = 0x1F;
    auto dib = MakeDib(Variant::Plain, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(0, 0), 0x000000F8u);
}

TEST(BmpRead, OnlyOs2HeadersMakeCompressionThreeHuffman)
{
    // Huffman coding is compression 3 in a 64-byte header below 16 bits;
    // compression 3 elsewhere is read as before.
    const struct {
        uint32_t headerSize;
        int bits;
        uint32_t compression;
        // Whether the reader must give back null.
        bool refused;
    } cases[] = {
        {64, 1, 3, true},   {64, 4, 3, true},   {64, 8, 3, true},  {64, 1, 0, false},
        {64, 16, 3, false}, {64, 24, 0, false}, {40, 1, 3, false}, {40, 8, 3, false},
        {108, 4, 3, false},
    };
    // The rows differ in one thing at a time: with 64 bytes and compression 3, depths 1, 4 and 8
    // are refused but 16 is read, and depth 8 is read again under a 40-byte header.
    for (const auto& c : cases) {
        BmpWriterOptions o;
        o.bitCount = c.bits;
        o.headerSize = c.headerSize;
        o.compression = c.compression;
        const auto file = EncodeBmp(3, 2, {}, o);
        int depth = 0;
        CPackedDib* block = ReadBmpBytes(file.data(), file.size(), &depth);
        EXPECT_EQ(block == nullptr, c.refused) << c.headerSize << " " << c.bits << " " << c.compression;
        // The depth is reported even for a refused file, so a caller can tell what was turned
        // down.
        EXPECT_EQ(depth, c.bits);
        // Deleting a null pointer does nothing, so refused rows need no branch.
        delete block;
    }
}

TEST(BmpRead, OneBitRowLengths)
{
    BmpWriterOptions o;
    o.bitCount = 1;
    // The parts are file header, info header, two palette entries of four bytes, and the row. 33
    // bits need 5 bytes, rounded to 8; 8 bits need 1, rounded to 4.
    EXPECT_EQ(EncodeBmp(33, 1, {}, o).size(), 14u + 40u + 8u + 8u);
    EXPECT_EQ(EncodeBmp(8, 1, {}, o).size(), 14u + 40u + 8u + 4u);
}

TEST(BmpRead, ShortFileReadsMissingRowsAsZero)
{
    auto file = EncodeBmp(4, 4, std::vector<uint32_t>(16, 0x00FFFFFF));
    // Of the 48 pixel bytes 29 go and 19 stay. As the bottom row comes first in the file, row 3 is
    // whole, row 2 is partly there, and rows 1 and 0 are missing.
    file.resize(file.size() - 2 * 12 - 5);  // the top rows are cut off
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(0, 3), 0x00FFFFFFu);
    EXPECT_EQ(dib->GetPixel(0, 0), 0u);
    EXPECT_EQ(dib->GetPixel(3, 1), 0u);
}

TEST(BmpRead, PixelOffsetPastTheEndGivesBlack)
{
    BmpWriterOptions o;
    // The offset is recorded in the header and lies far beyond the data. The load still succeeds,
    // and pixel (1, 1), written as 4, must read as 0.
    o.pixelOffset = 100000;
    const auto file = EncodeBmp(2, 2, {1, 2, 3, 4}, o);
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(1, 1), 0u);
}

TEST(BmpRead, ZeroHeightLeavesNoPixels)
{
    // A picture of 5 by 0 becomes 0 by 0: the width does not survive alone, and the former 4 by 4
    // picture is gone.
    const auto file = EncodeBmp(5, 0, {});
    auto dib = MakeDib(Variant::Plain, 4, 4);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetWidth(), 0);
    EXPECT_EQ(dib->GetHeight(), 0);
}

TEST(BmpRead, SameSizeKeepsTheStorage)
{
    const auto file = EncodeBmp(4, 3, std::vector<uint32_t>(12, 0x123456));
    auto dib = MakeDib(Variant::Vector, 4, 3);
    // The address is taken before the load. A picture of equal size must be refilled in place, so
    // pointers into its pixels stay valid.
    const uint8_t* before = dib->GetBits();
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetBits(), before);
    EXPECT_EQ(dib->GetPixel(3, 2), 0x123456u);
}

TEST(BmpRead, NullBlockGivesOne)
{
    auto dib = MakeDib(Variant::Plain, 1, 1);
    // A null block has a result code of its own, so callers may pass on the reader's result
    // without testing it first.
    EXPECT_EQ(dib->LoadDib(nullptr, 0), LOADDIB_NULL);
}

// Malformed files: each must fail and leave the picture as it was, or (a
// picture of no pixels) load as an empty picture; none may crash.
struct BadCase {
    const char* name;
    // Damages the bytes of a valid 4 by 3 picture at 24 bits. Changing the options has no effect,
    // because the file is already encoded. The lambdas capture nothing, which lets them convert to
    // this plain pointer.
    void (*spoil)(std::vector<uint8_t>& file, BmpWriterOptions& o);
    int expectedDepth;  // the depth recorded from the header; -1 when no header was read
    // The file is read, as a picture without pixels, rather than refused.
    bool loadsEmpty = false;
};

// Overwrites four bytes, low byte first, without growing the vector: at + 3 must lie inside it.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// The offsets are those of the BMP headers: 14 header size, 18 width, 22 height, 28 bit count, 30
// compression. Rows that break the signature, the length or the header size expect -1; later
// faults expect the depth found in the header. HeaderCut leaves 53 bytes, one short of both
// headers.
const BadCase BAD_CASES[] = {
    {"Empty", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f.clear(); }, -1},
    {"HeaderCut", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f.resize(53); }, -1},
    {"NotBM", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f[0] = 'P'; }, -1},
    {"OldHeader12", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 14, 12); }, -1},
    {"Header39", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 14, 39); }, -1},
    {"NegativeWidth", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 18, static_cast<uint32_t>(-4)); }, 24},
    {"NegativeHeight", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 22, static_cast<uint32_t>(-3)); }, 24},
    {"WidthOverLimit", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 18, 32768); }, 24},
    {"HeightOverLimit", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 22, 0x7FFFFFFF); }, 24},
    {"PixelsOverLimit",
     [](std::vector<uint8_t>& f, BmpWriterOptions&) {
         // Neither side reaches the 32768 of WidthOverLimit; it is their product, 900,000,000
         // pixels, that must be refused.
         Put32(f, 18, 30000);
         Put32(f, 22, 30000);
     },
     24},
    {"Rle8", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 30, 1); }, 24},
    {"Rle4", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 30, 2); }, 24},
    {"Jpeg", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 30, 4); }, 24},
    {"Png", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 30, 5); }, 24},
    {"Depth2", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f[28] = 2; }, 2},
    {"Depth0", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f[28] = 0; }, 0},
    {"Depth64", [](std::vector<uint8_t>& f, BmpWriterOptions&) { f[28] = 64; }, 64},
    {"Depth65535",
     [](std::vector<uint8_t>& f, BmpWriterOptions&) {
         // Both bytes of the field are set. The depth must come back as 65535, not as -1, which
         // would mean that no header was read.
         f[28] = 0xFF;
         f[29] = 0xFF;
     },
     65535},
    // An OS/2 2.x header with compression 3 below 16 bits: Huffman-coded rows.
    {"Os2Huffman1",
     [](std::vector<uint8_t>& f, BmpWriterOptions&) {
         // The three changes go together: the same compression and depth under a 40-byte header
         // are accepted.
         Put32(f, 14, 64);
         f[28] = 1;
         Put32(f, 30, 3);
     },
     1},
    // No pixels, but bytes after the header where the rows would be.
    {"ZeroHeightTrailingBytes", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 22, 0); }, 24, true},
    {"ZeroWidth", [](std::vector<uint8_t>& f, BmpWriterOptions&) { Put32(f, 18, 0); }, 24, true},
};

class BmpBadTest : public testing::TestWithParam<BadCase> {};

// Reads the damaged bytes, then takes one of two ways: a picture without pixels must load as
// empty, and the others must be refused. For some of the refused ones the converter is tried as
// well.
TEST_P(BmpBadTest, FailsAndLeavesThePicture)
{
    const BadCase& c = GetParam();
    BmpWriterOptions o;
    std::vector<uint8_t> file = EncodeBmp(4, 3, std::vector<uint32_t>(12, 0x808080), o);
    c.spoil(file, o);
    // Starts at -1, so a row expecting -1 passes when the reader leaves the depth alone.
    int depth = -1;
    CPackedDib* read = ReadBmpBytes(file.data(), file.size(), &depth);
    EXPECT_EQ(depth, c.expectedDepth);
    if (c.loadsEmpty) {
        ASSERT_NE(read, nullptr);
        // The picture has pixels beforehand, so a size of 0 by 0 afterwards shows that the load
        // replaced it.
        auto dib = MakeDib(Variant::Plain, 2, 2, 0x11223344);
        EXPECT_EQ(dib->LoadDib(read, 0), LOADDIB_OK);
        EXPECT_EQ(dib->GetWidth(), 0);
        EXPECT_EQ(dib->GetHeight(), 0);
        return;
    }
    EXPECT_EQ(read, nullptr);
    delete read;

    // A packed picture with the same header fails in the converter too.
    // (Only where the header was read and its depth or size is what is wrong.)
    if (file.size() >= 54 && c.expectedDepth != 24 && c.expectedDepth != -1) {
        for (Variant v : {Variant::Plain, Variant::Vector}) {
            auto dib = MakeDib(v, 2, 2, 0x11223344);
            CPackedDib* block = new CPackedDib();
            // The block is filled by hand from the damaged header, low byte first, since the
            // reader gave none. It has no pixel data, so the converter must give up on the header
            // before reading rows.
            block->info.width = static_cast<int32_t>(file[18] | (file[19] << 8) | (file[20] << 16) | (file[21] << 24));
            block->info.height = static_cast<int32_t>(file[22] | (file[23] << 8) | (file[24] << 16) | (file[25] << 24));
            block->info.bitCount = static_cast<uint16_t>(file[28] | (file[29] << 8));
            block->info.compression = file[30];
            EXPECT_EQ(dib->LoadDib(block, 0), LOADDIB_BAD_DEPTH);
            // A refused block must leave both the size and the pixels as they were.
            EXPECT_EQ(dib->GetWidth(), 2);
            EXPECT_EQ(dib->GetPixel(1, 1), 0x11223344u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, BmpBadTest, testing::ValuesIn(BAD_CASES),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A temporary folder made the current directory for one test.
class BmpFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything changes, because the current directory belongs to the whole
        // process and later tests depend on it.
        previous = std::filesystem::current_path();
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("vn-bmp-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "bmp");
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // The order matters: the process leaves the folder before it is deleted.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path previous;
    std::filesystem::path dir;
};

TEST_F(BmpFolder, LoadFindsNamesUnderTheCurrentDirectory)
{
    // Written through the real path, then loaded below by a relative name with backslashes, so the
    // loader has to translate separators and start from the current directory.
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "mask01.bmp").string(), 2, 2, {0x10, 0x20, 0x30, 0x40}));
    for (Variant v : {Variant::Plain, Variant::Vector}) {
        auto dib = MakeDib(v, 1, 1);
        // The two entry points report success differently: LoadFile gives true and Load gives 0.
        EXPECT_TRUE(dib->LoadFile(nullptr, "bmp\\mask01.bmp"));
        EXPECT_EQ(dib->state, DIB_STATE_LOADED);
        EXPECT_EQ(dib->GetBitDepth(), 24);
        EXPECT_EQ(dib->GetPixel(1, 1), 0x40u);
        // Case differences of names made on Windows do not matter.
        EXPECT_EQ(dib->Load("BMP\\Mask01.BMP", 0), 0);
    }
}

// Covers the ways to fail: an empty name, missing files, a refused depth and a file that is no
// BMP. Load gives 1 and LoadFile false for the same names.
TEST_F(BmpFolder, FailuresLeaveThePictureAndMarkItFailed)
{
    BmpWriterOptions two;
    two.bitCount = 8;
    // The rows are written for 8 bits while the header's bit count says 2, a depth the reader
    // refuses.
    two.bitCountField = 2;
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "two.bmp").string(), 2, 2, {}, two));
    // Four bytes are too few for the headers and do not start with BM either.
    ASSERT_TRUE(WriteBmpBytes((dir / "bmp" / "text.bmp").string(), {'P', 'K', 0, 0}));
    for (const char* name : {"", "x", "bmp\\missing.bmp", "bmp\\two.bmp", "bmp\\text.bmp"}) {
        auto dib = MakeDib(Variant::Vector, 2, 2, 0x55);
        EXPECT_EQ(dib->Load(name, 0), 1) << name;
        EXPECT_EQ(dib->state, DIB_STATE_FAILED);
        // The second attempt starts from a picture already marked as failed; its size and pixels
        // must still be untouched.
        EXPECT_FALSE(dib->LoadFile(nullptr, name));
        EXPECT_EQ(dib->GetWidth(), 2);
        EXPECT_EQ(dib->GetPixel(1, 1), 0x55u);
    }
    auto dib = MakeDib(Variant::Plain, 1, 1);
    // The result is ignored here: the refused depth has to be recorded in the picture even though
    // nothing was loaded.
    dib->Load("bmp\\two.bmp", 0);
    EXPECT_EQ(dib->GetBitDepth(), 2);
}

TEST_F(BmpFolder, DrivePathsAreTakenAsTheyAre)
{
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "abs.bmp").string(), 1, 1, {0xABCDEF}));
    // An absolute name with backslashes. It must not be put under the current directory a second
    // time.
    const std::string path = platform::GetCurrentDir() + "\\bmp\\abs.bmp";
    auto dib = MakeDib(Variant::Plain, 1, 1);
    EXPECT_EQ(dib->Load(path, 0), 0);
    EXPECT_EQ(dib->GetPixel(0, 0), 0xABCDEFu);
}

}  // namespace

namespace {

// The length limit binds the names the game gives, not the folder the game
// is installed in: a game folder over 300 characters deep, whose name ends
// in a byte that would start a two-byte character, loads its pictures, and
// a name that is too long for any folder still fails.
TEST_F(BmpFolder, DeepGameFolderLoadsItsPictures)
{
    std::filesystem::path deep = dir;
    // Four folders of 80 characters pass 300 in total, while each name stays within the usual
    // limit of 255 bytes for one path component.
    for (int i = 0; i < 4; ++i) deep /= std::string(80, static_cast<char>('p' + i));
    deep /= "游戏";
    std::filesystem::create_directories(deep / "bmp");
    std::filesystem::current_path(deep);
    ASSERT_GT(platform::GetCurrentDir().size(), 300u);
    // 3 + 4 + 249 + 4 makes 260, the longest name accepted; the next one is 261.
    const std::string fits = std::string(249, 'n') + ".bmp";  // "C:\" + "bmp\" + it: 260
    const std::string over = std::string(250, 'n') + ".bmp";
    // The overlong file exists too, so its failure below comes from the length of the name and not
    // from a missing file.
    for (const std::string& file : {std::string("x.bmp"), fits, over})
        ASSERT_TRUE(WriteBmpFile((deep / "bmp" / file).string(), 1, 1, {0x123456}));
    // The second name is over 300 characters when written out, yet it loads: the part up to the
    // game folder is not counted.
    for (const std::string& name : {std::string("bmp\\x.bmp"), platform::GetCurrentDir() + "\\bmp\\x.bmp", "bmp\\" + fits}) {
        auto dib = MakeDib(Variant::Plain, 1, 1);
        EXPECT_EQ(dib->Load(name, 0), 0) << name;
        EXPECT_EQ(dib->GetPixel(0, 0), 0x123456u);
    }
    auto dib = MakeDib(Variant::Plain, 1, 1, 0x55);
    EXPECT_EQ(dib->Load("bmp\\" + over, 0), 1);
    // The old pixel is still there, so the overlong name failed before the picture was changed.
    EXPECT_EQ(dib->GetPixel(0, 0), 0x55u);
}

}  // namespace
