// BMP loading: every bit depth and row padding written by the fixture
// writer and read back, files found under the current directory, and a
// table of malformed files that each fail without touching the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <unistd.h>

#include "graphics/BmpReader.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "support/DibTestUtil.h"
#include "tools/fixtures/BmpWriter.h"

namespace {

struct DepthCase {
    int bits;
    int width;
    int height;
    uint32_t headerSize;
    uint32_t compression;
    uint32_t colorsUsed;
    uint8_t padByte;
};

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
        return written;
    case 24:
        return written & 0x00FFFFFF;
    case 16:
        return written & 0x00F8F8F8;
    default: {
        const uint32_t entries = c.colorsUsed != 0 ? c.colorsUsed : (1u << c.bits);
        return written < entries ? palette[written] & 0x00FFFFFF : 0;
    }
    }
}

class BmpDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(BmpDepthTest, ReadsBackWhatWasWritten)
{
    const DepthCase c = GetParam();
    std::mt19937 rng(c.bits * 1000 + c.width);
    std::vector<uint32_t> palette(256);
    for (auto& p : palette) {
        p = rng() | 0xFF000000;  // the reserved byte must not reach the alpha byte
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
    for (auto& p : pixels) {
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
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(depth, c.bits);
    EXPECT_EQ(block->RowBytes(), BmpRowBytes(c.width, c.bits));
    for (Variant v : {Variant::Plain, Variant::Vector}) {
        auto dib = MakeDib(v, 3, 3, 0xDEADBEEF);
        CPackedDib* copy = new CPackedDib(*block);
        ASSERT_EQ(dib->LoadDib(copy, 0), LOADDIB_OK);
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

std::vector<DepthCase> DepthCases()
{
    std::vector<DepthCase> cases;
    const int widths[] = {1, 2, 3, 5, 7, 8, 9, 31, 32, 33};
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (int w : widths) {
            cases.push_back({bits, w, 3, 40, 0, 0, 0});
        }
        cases.push_back({bits, 13, 2, 124, 0, 0, 0xAA});
        cases.push_back({bits, 6, 4, 108, 0, 0, 0x55});
    }
    cases.push_back({16, 5, 3, 40, 3, 0, 0});
    cases.push_back({32, 5, 3, 40, 3, 0, 0});
    cases.push_back({16, 3, 2, 108, 3, 0, 0});
    cases.push_back({8, 9, 3, 40, 0, 16, 0});   // short palette: the rest is black
    cases.push_back({4, 7, 2, 40, 0, 3, 0});
    cases.push_back({1, 33, 1, 40, 0, 1, 0xFF});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepthTest, testing::ValuesIn(DepthCases()), DepthCaseName);

TEST(BmpRead, TwentyFourBitRowsAreBottomUpWithZeroAlpha)
{
    // 3 x 2 pixels, rows of 12 bytes in the file.
    const std::vector<uint32_t> pixels = {0xFF010203, 0xFF040506, 0xFF070809, 0x0A0B0C0D, 0x0E0F1011, 0x12131415};
    const auto file = EncodeBmp(3, 2, pixels);
    ASSERT_EQ(file.size(), 54u + 24u);
    // The file's second stored row is the picture's top row.
    EXPECT_EQ(file[54 + 12], 0x03);
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(0, 0), 0x00010203u);
    EXPECT_EQ(dib->GetPixel(2, 1), 0x00131415u);
}

TEST(BmpRead, SixteenBitChannelsKeepTheirTopFiveBits)
{
    // 0x7FFF and 0x001F written as raw 5-5-5 values.
    BmpWriterOptions o;
    o.bitCount = 16;
    auto file = EncodeBmp(2, 1, {0, 0}, o);
    file[54] = 0xFF;
    file[55] = 0x7F;
    file[56] = 0x1F;
    file[57] = 0x00;
    auto dib = MakeDib(Variant::Plain, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(0, 0), 0x00F8F8F8u);
    EXPECT_EQ(dib->GetPixel(1, 0), 0x000000F8u);
}

TEST(BmpRead, OneBitRowLengths)
{
    BmpWriterOptions o;
    o.bitCount = 1;
    EXPECT_EQ(EncodeBmp(33, 1, {}, o).size(), 14u + 40u + 8u + 8u);
    EXPECT_EQ(EncodeBmp(8, 1, {}, o).size(), 14u + 40u + 8u + 4u);
}

TEST(BmpRead, ShortFileReadsMissingRowsAsZero)
{
    auto file = EncodeBmp(4, 4, std::vector<uint32_t>(16, 0x00FFFFFF));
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
    o.pixelOffset = 100000;
    const auto file = EncodeBmp(2, 2, {1, 2, 3, 4}, o);
    auto dib = MakeDib(Variant::Vector, 1, 1);
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetPixel(1, 1), 0u);
}

TEST(BmpRead, ZeroHeightLeavesNoPixels)
{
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
    const uint8_t* before = dib->GetBits();
    ASSERT_EQ(dib->LoadDib(ReadBmpBytes(file.data(), file.size(), nullptr)), LOADDIB_OK);
    EXPECT_EQ(dib->GetBits(), before);
    EXPECT_EQ(dib->GetPixel(3, 2), 0x123456u);
}

TEST(BmpRead, NullBlockGivesOne)
{
    auto dib = MakeDib(Variant::Plain, 1, 1);
    EXPECT_EQ(dib->LoadDib(nullptr, 0), LOADDIB_NULL);
}

// Malformed files: each must fail, leave the picture as it was and not
// crash.
struct BadCase {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& file, BmpWriterOptions& o);
    int expectedDepth;  // the depth recorded from the header; -1 when no header was read
};

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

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
         f[28] = 0xFF;
         f[29] = 0xFF;
     },
     65535},
};

class BmpBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(BmpBadTest, FailsAndLeavesThePicture)
{
    const BadCase& c = GetParam();
    BmpWriterOptions o;
    std::vector<uint8_t> file = EncodeBmp(4, 3, std::vector<uint32_t>(12, 0x808080), o);
    c.spoil(file, o);
    int depth = -1;
    EXPECT_EQ(ReadBmpBytes(file.data(), file.size(), &depth), nullptr);
    EXPECT_EQ(depth, c.expectedDepth);

    // A packed picture with the same header fails in the converter too.
    // (Only where the header was read and its depth or size is what is wrong.)
    if (file.size() >= 54 && c.expectedDepth != 24 && c.expectedDepth != -1) {
        for (Variant v : {Variant::Plain, Variant::Vector}) {
            auto dib = MakeDib(v, 2, 2, 0x11223344);
            CPackedDib* block = new CPackedDib();
            block->info.width = static_cast<int32_t>(file[18] | (file[19] << 8) | (file[20] << 16) | (file[21] << 24));
            block->info.height = static_cast<int32_t>(file[22] | (file[23] << 8) | (file[24] << 16) | (file[25] << 24));
            block->info.bitCount = static_cast<uint16_t>(file[28] | (file[29] << 8));
            block->info.compression = file[30];
            EXPECT_EQ(dib->LoadDib(block, 0), LOADDIB_BAD_DEPTH);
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
        previous = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("vn-bmp-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "bmp");
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path previous;
    std::filesystem::path dir;
};

TEST_F(BmpFolder, LoadFindsNamesUnderTheCurrentDirectory)
{
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "mask01.bmp").string(), 2, 2, {0x10, 0x20, 0x30, 0x40}));
    for (Variant v : {Variant::Plain, Variant::Vector}) {
        auto dib = MakeDib(v, 1, 1);
        EXPECT_TRUE(dib->LoadFile(nullptr, "bmp\\mask01.bmp"));
        EXPECT_EQ(dib->state, DIB_STATE_LOADED);
        EXPECT_EQ(dib->GetBitDepth(), 24);
        EXPECT_EQ(dib->GetPixel(1, 1), 0x40u);
        // Case differences of names made on Windows do not matter.
        EXPECT_EQ(dib->Load("BMP\\Mask01.BMP", 0), 0);
    }
}

TEST_F(BmpFolder, FailuresLeaveThePictureAndMarkItFailed)
{
    BmpWriterOptions two;
    two.bitCount = 8;
    two.bitCountField = 2;
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "two.bmp").string(), 2, 2, {}, two));
    ASSERT_TRUE(WriteBmpBytes((dir / "bmp" / "text.bmp").string(), {'P', 'K', 0, 0}));
    for (const char* name : {"", "x", "bmp\\missing.bmp", "bmp\\two.bmp", "bmp\\text.bmp"}) {
        auto dib = MakeDib(Variant::Vector, 2, 2, 0x55);
        EXPECT_EQ(dib->Load(name, 0), 1) << name;
        EXPECT_EQ(dib->state, DIB_STATE_FAILED);
        EXPECT_FALSE(dib->LoadFile(nullptr, name));
        EXPECT_EQ(dib->GetWidth(), 2);
        EXPECT_EQ(dib->GetPixel(1, 1), 0x55u);
    }
    auto dib = MakeDib(Variant::Plain, 1, 1);
    dib->Load("bmp\\two.bmp", 0);
    EXPECT_EQ(dib->GetBitDepth(), 2);
}

TEST_F(BmpFolder, DrivePathsAreTakenAsTheyAre)
{
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "abs.bmp").string(), 1, 1, {0xABCDEF}));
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
    for (int i = 0; i < 4; ++i) deep /= std::string(80, static_cast<char>('p' + i));
    deep /= "游戏";
    std::filesystem::create_directories(deep / "bmp");
    std::filesystem::current_path(deep);
    ASSERT_GT(platform::GetCurrentDir().size(), 300u);
    const std::string fits = std::string(249, 'n') + ".bmp";  // "C:\" + "bmp\" + it: 260
    const std::string over = std::string(250, 'n') + ".bmp";
    for (const std::string& file : {std::string("x.bmp"), fits, over})
        ASSERT_TRUE(WriteBmpFile((deep / "bmp" / file).string(), 1, 1, {0x123456}));
    for (const std::string& name : {std::string("bmp\\x.bmp"), platform::GetCurrentDir() + "\\bmp\\x.bmp", "bmp\\" + fits}) {
        auto dib = MakeDib(Variant::Plain, 1, 1);
        EXPECT_EQ(dib->Load(name, 0), 0) << name;
        EXPECT_EQ(dib->GetPixel(0, 0), 0x123456u);
    }
    auto dib = MakeDib(Variant::Plain, 1, 1, 0x55);
    EXPECT_EQ(dib->Load("bmp\\" + over, 0), 1);
    EXPECT_EQ(dib->GetPixel(0, 0), 0x55u);
}

}  // namespace
