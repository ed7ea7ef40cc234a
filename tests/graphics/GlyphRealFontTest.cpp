// The glyph renderer with the real CJK face: advances, turned glyphs of the
// vertical font, and a sample picture of horizontal and vertical text
// written to the build folder (glyph-sample.png) for a look.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Text.h"
#include "platform/headless/Dialogs.h"
#include "tools/fixtures/PngWriter.h"
#include "support/RawPixels.h"

namespace {

// A pixel still holding this value counts as undrawn, so text in these tests must use other
// colours.
constexpr uint32_t BACKGROUND = 0xFF283848;

class GlyphRealFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two tests end by expecting an empty message box log, so boxes left by an earlier test
        // must go before the font is created.
        platform::headless::ClearMessageBoxes();
        font.CreateFont(24, 0);
        ASSERT_TRUE(font.HasFont()) << "no CJK face: run scripts/setup (fonts-wqy-zenhei)";
    }

    // Draws a UTF-8 line as GBK characters from (x, y), the pen moving by
    // each returned advance; returns the pen's end.
    int DrawLine(CDib* dst, int x, int y, const std::string& utf8, int colour, bool outline) {
        std::string gbk = platform::Utf8ToGbk(utf8);
        for (size_t i = 0; i < gbk.size();) {
            const char* ch = gbk.c_str() + i;
            // The outline is eight copies of the character in colour 0, each two pixels off. They
            // go down before the character so that it stays on top, and their returned advances
            // are dropped so that the pen moves once per character.
            if (outline)
                for (int dy = -2; dy <= 2; dy += 2)
                    for (int dx = -2; dx <= 2; dx += 2)
                        if (dx || dy) font.DrawChar(dst, x + dx, y + dy, ch, 0);
            x += font.DrawChar(dst, x, y, ch, colour);
            // A GBK lead byte of 0x81 or more starts a two-byte character. Without the cast a
            // signed char would compare as negative, and the loop would step into the middle of
            // the character.
            i += static_cast<uint8_t>(*ch) >= 0x81 ? 2 : 1;
        }
        return x;
    }

    // Vertical page text: columns from right to left, characters downward.
    void DrawColumns(CDib* dst, int right, int top, int pitch, const std::string& utf8, int perColumn) {
        // The returned advance is added to y, so this needs the vertical font to be current.
        std::string gbk = platform::Utf8ToGbk(utf8);
        int x = right, y = top, units = 0;
        for (size_t i = 0; i < gbk.size();) {
            const char* ch = gbk.c_str() + i;
            int n = static_cast<uint8_t>(*ch) >= 0x81 ? 2 : 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) font.DrawCharBold(dst, x + dx, y + dy, ch, 0x1F1F1F);
            y += font.DrawCharBold(dst, x, y, ch, 0xFFFFFF);
            i += n;
            units += n;
            // The limit counts bytes, not characters: 22 units hold 11 ideographs or 22 Latin
            // letters. A two-byte character begun at 21 units still goes into the same column and
            // ends it at 23.
            if (units >= perColumn) {
                x -= pitch;
                y = top;
                units = 0;
            }
        }
    }

    CGlyphFont font;
};

TEST_F(GlyphRealFontTest, IdeographsAdvanceTheHeightAndLatinHalf) {
    auto dib = MakeRawDib(200, 40, BACKGROUND);
    // Full-width punctuation takes a whole cell like an ideograph, so the three signs here count
    // the same as the characters.
    EXPECT_EQ(DrawLine(dib.get(), 0, 0, "国汉字。，", 0xFFFFFF, false), 5 * 24);
    EXPECT_EQ(DrawLine(dib.get(), 0, 0, "Tovaline", 0xFFFFFF, false), 8 * 12);
    EXPECT_EQ(DrawLine(dib.get(), 0, 0, "“引号”——", 0xFFFFFF, false), 6 * 24);
    // Creating a font again on the same object replaces the current one; the second argument 1
    // selects the vertical font.
    font.CreateFont(22, 1);
    std::string guo = platform::Utf8ToGbk("国");
    EXPECT_EQ(font.DrawCharBold(dib.get(), 0, 0, guo.c_str(), 0xFFFFFF), 22);
    EXPECT_EQ(font.DrawChar(dib.get(), 0, 0, guo.c_str(), 0xFFFFFF), 0);  // no x increment downward
    EXPECT_TRUE(platform::headless::MessageBoxLog().empty());
}

// The vertical font draws a Latin letter turned a quarter clockwise: cell
// pixel (c, r) of the horizontal drawing is pixel (23 - r, c) of the
// vertical one.
TEST_F(GlyphRealFontTest, VerticalFontDrawsTurnedGlyphs) {
    // The margin of 10 around the 24-pixel cell lets stray pixels outside the cell show up in the
    // count of the turned picture.
    constexpr int AT = 10, SIZE = 48;
    for (const char* letter : {"A", "g", "R"}) {
        auto across = MakeRawDib(SIZE, SIZE, BACKGROUND), down = MakeRawDib(SIZE, SIZE, BACKGROUND);
        font.CreateFont(24, 0);
        font.DrawChar(across.get(), AT, AT, letter, 0xFFFFFF);
        font.CreateFont(24, 1);
        font.DrawChar(down.get(), AT, AT, letter, 0xFFFFFF);
        int drawnAcross = 0, drawnDown = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Counted before the continue, over the whole picture, so that turned pixels
                // without a horizontal partner are counted too.
                drawnDown += PixelAt(*down, x, y) != BACKGROUND;
                if (PixelAt(*across, x, y) == BACKGROUND) continue;
                ++drawnAcross;
                int c = x - AT, r = y - AT;
                // With AT = 10, the drawn pixel (12, 15) is cell pixel (2, 5) and must reappear at
                // (10 + 18, 10 + 2) = (28, 12).
                ASSERT_EQ(PixelAt(*down, AT + 23 - r, AT + c), PixelAt(*across, x, y)) << letter << " " << x << "," << y;
            }
        }
        // An empty glyph would pass the loop without a single comparison; this floor rules that
        // out. The equal counts below then show that the turned picture has no extra pixels.
        EXPECT_GT(drawnAcross, 20) << letter;
        EXPECT_EQ(drawnDown, drawnAcross) << letter;
    }
}

TEST_F(GlyphRealFontTest, SamplePicture) {
    constexpr int W = 800, H = 420;
    auto dib = MakeRawDib(W, H, BACKGROUND);
    DrawLine(dib.get(), 20, 16, "“你好，世界！”这是一段测试文字——用于检查字形。", 0xFFFFFF, true);
    DrawLine(dib.get(), 20, 52, "Tovaline 2.0：ABCxyz 0123（括号）《书名》……", 0xFFE080, true);
    DrawLine(dib.get(), 20, 88, "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。", 0xA0D0FF, false);
    font.CreateFont(12, 0);
    DrawLine(dib.get(), 20, 120, "注音用的小字：ふりがな不在此列，只有汉字与ABC。", 0xFFFFFF, false);
    font.CreateFont(22, 1);
    // Columns start at x = 760 and step 42 to the left. The text is 103 GBK bytes, so at 22 units
    // each it fills four columns and part of a fifth; 11 ideographs of 22 pixels end at row 382,
    // inside the 420.
    DrawColumns(dib.get(), W - 40, 140, 42,
                "床前明月光，疑是地上霜。举头望明月，低头思故乡。“引号”（括号）《书名》——破折号……省略号。"
                "Latin 123",
                22);
    auto* pixels = reinterpret_cast<const uint32_t*>(dib->GetBits());
    std::string path = std::string(VN_BINARY_DIR) + "/glyph-sample.png";
    // The pitch is in bytes while the pixels are passed as 32-bit values, hence the division by 4.
    ASSERT_TRUE(WritePng(path, pixels, W, H, dib->GetPitch() / 4)) << path;
    int drawn = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) drawn += PixelAt(*dib, x, y) != BACKGROUND;
    EXPECT_GT(drawn, 10000);
    EXPECT_TRUE(platform::headless::MessageBoxLog().empty());
}

TEST(PngWriter, RejectsEmptyPicturesAndBadPaths) {
    uint32_t pixel = 0xFF102030;
    EXPECT_FALSE(WritePng(std::string(VN_BINARY_DIR) + "/empty.png", &pixel, 0, 1, 1));
    EXPECT_FALSE(WritePng(std::string(VN_BINARY_DIR) + "/empty.png", nullptr, 1, 1, 1));
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", &pixel, 1, 1, 1));
    // The same pixel and size succeed here, so each refusal above comes from its one bad argument.
    EXPECT_TRUE(WritePng(std::string(VN_BINARY_DIR) + "/one-pixel.png", &pixel, 1, 1, 1));
}

}  // namespace
