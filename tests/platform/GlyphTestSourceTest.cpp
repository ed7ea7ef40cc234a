// The deterministic test glyph source that other rooms' tests install:
// its default glyphs, custom and missing glyphs, the level scales, failing
// font requests, the logs, and going back to FreeType.
#include <gtest/gtest.h>

#include "platform/Glyph.h"
#include "platform/headless/TestGlyphs.h"

namespace {

using platform::GlyphBitmap;
using platform::GlyphFormat;
namespace tg = platform::headless;

// Width is half the height by integer division, so a height of 24 gives a cell of 12, which is the
// advance expected for 'A'; the two-byte code 0xB9FA advances by the full 24.
platform::GlyphFontDesc Desc(int height, const char* face) {
    platform::GlyphFontDesc d;
    d.height = height;
    d.width = height / 2;
    d.faceName = face;
    return d;
}

TEST(GlyphTestSource, DefaultGlyphsFillTheCellInsideAMargin) {
    tg::CTestGlyphsScope scope;
    auto font = platform::CreateGlyphFont(Desc(24, "x"));
    ASSERT_NE(font, nullptr);
    // Ascent and descent add up to the height: 18 + 6 = 24.
    EXPECT_EQ(font->GetMetrics().ascent, 18);
    EXPECT_EQ(font->GetMetrics().descent, 6);
    struct Case {
        uint16_t code;
        uint32_t boxX;
        int16_t advance;
    };
    // The margin is one pixel on each side, so the box is two less than the advance: 24 - 2 = 22
    // and 12 - 2 = 10.
    for (Case c : {Case{0xB9FA, 22, 24}, Case{'A', 10, 12}}) {
        for (GlyphFormat format : {GlyphFormat::Gray65, GlyphFormat::Gray17}) {
            GlyphBitmap b;
            ASSERT_TRUE(font->GetGlyph(c.code, format, &b));
            EXPECT_EQ(b.metrics.blackBoxX, c.boxX);
            EXPECT_EQ(b.metrics.blackBoxY, 22u);
            EXPECT_EQ(b.metrics.originX, 1);
            EXPECT_EQ(b.metrics.originY, 17);  // top row = ascent - 17 = 1
            EXPECT_EQ(b.metrics.cellIncX, c.advance);
            EXPECT_EQ(b.metrics.cellIncY, 0);
            EXPECT_EQ(b.pitch, platform::GlyphPitch(c.boxX));
            // Full coverage is the top level of the format: Gray65 runs from 0 to 64, Gray17 from
            // 0 to 16.
            uint8_t full = format == GlyphFormat::Gray65 ? 64 : 16;
            // Columns run to the pitch, not to the box width, so the padding at the end of a row
            // is checked to be zero too.
            for (uint32_t r = 0; r < 22; ++r)
                for (uint32_t col = 0; col < b.pitch; ++col)
                    ASSERT_EQ(b.bits[r * b.pitch + col], col < c.boxX ? full : 0);
        }
    }
}

TEST(GlyphTestSource, VerticalFontsAdvanceDownward) {
    tg::CTestGlyphsScope scope;
    // The leading "@" in the face name makes the font vertical: the advance moves from X to Y and
    // equals the height.
    auto font = platform::CreateGlyphFont(Desc(22, "@x"));
    GlyphBitmap b;
    ASSERT_TRUE(font->GetGlyph(0xB9FA, GlyphFormat::Gray17, &b));
    EXPECT_EQ(b.metrics.cellIncX, 0);
    EXPECT_EQ(b.metrics.cellIncY, 22);
}

TEST(GlyphTestSource, CustomAndMissingGlyphs) {
    tg::CTestGlyphsScope scope;
    // A box 3 wide and 1 high, origin (2, 9), advance (7, 0), then its levels on the Gray65 scale.
    tg::SetTestGlyph(0x41, tg::TestGlyph{3, 1, 2, 9, 7, 0, {64, 33, 1}});
    tg::SetTestGlyphMissing(0xB0A1);
    auto font = platform::CreateGlyphFont(Desc(24, "x"));
    GlyphBitmap b;
    ASSERT_TRUE(font->GetGlyph(0x41, GlyphFormat::Gray65, &b));
    EXPECT_EQ(b.metrics.originX, 2);
    EXPECT_EQ(b.metrics.originY, 9);
    EXPECT_EQ(b.metrics.cellIncX, 7);
    EXPECT_EQ(b.pitch, 4u);
    EXPECT_EQ(std::vector<uint8_t>(b.bits, b.bits + 4), (std::vector<uint8_t>{64, 33, 1, 0}));
    ASSERT_TRUE(font->GetGlyph(0x41, GlyphFormat::Gray17, &b));
    // The same levels scaled by 16/64: 64 gives 16, 33 gives 8.25 and is stored as 8, 1 gives 0.25
    // and is stored as 0.
    EXPECT_EQ(std::vector<uint8_t>(b.bits, b.bits + 4), (std::vector<uint8_t>{16, 8, 0, 0}));
    // A missing glyph returns false but still writes the result: bits from the call before become
    // null, and the advance is a full cell.
    EXPECT_FALSE(font->GetGlyph(0xB0A1, GlyphFormat::Gray65, &b));
    EXPECT_EQ(b.bits, nullptr);
    EXPECT_EQ(b.metrics.cellIncX, 24);
    // A new install starts from the defaults again.
    tg::InstallTestGlyphs();
    // The font was created before the reinstall, so glyphs are looked up at each call and not
    // fixed at creation.
    EXPECT_TRUE(font->GetGlyph(0xB0A1, GlyphFormat::Gray65, &b));
}

TEST(GlyphTestSource, FailingRequestsAndLogs) {
    tg::CTestGlyphsScope scope;
    tg::SetTestFontError(42);
    int error = 0;
    EXPECT_EQ(platform::CreateGlyphFont(Desc(24, "x"), &error), nullptr);
    EXPECT_EQ(error, 42);
    tg::SetTestFontError(0);
    auto font = platform::CreateGlyphFont(Desc(12, "@x"), &error);
    ASSERT_NE(font, nullptr);
    // Success overwrites the 42 left by the failed request.
    EXPECT_EQ(error, 0);
    // The failed request is logged as well, so the second one is at index 1.
    ASSERT_EQ(tg::GlyphFontLog().size(), 2u);
    EXPECT_EQ(tg::GlyphFontLog()[1].faceName, "@x");
    font->NoteDraw(0xB9FA, 5, -3, platform::GlyphDrawKind::Bold, 0x1F1F1F);
    ASSERT_EQ(tg::GlyphDrawLog().size(), 1u);
    // The height 12 and the vertical flag come from the font itself; NoteDraw is not given them.
    EXPECT_EQ(tg::GlyphDrawLog()[0],
              (tg::GlyphDrawRecord{0xB9FA, 5, -3, 12, true, platform::GlyphDrawKind::Bold, 0x1F1F1F}));
    tg::ClearGlyphDrawLog();
    EXPECT_TRUE(tg::GlyphDrawLog().empty());
}

TEST(GlyphTestSource, UninstallPutsFreeTypeBack) {
    // Declared outside the block so that the font outlives the scope that installed its source.
    std::unique_ptr<platform::CPlatformFont> testFont;
    {
        tg::CTestGlyphsScope scope;
        EXPECT_NE(&platform::GetGlyphSource(), &platform::GetFreeTypeGlyphSource());
        testFont = platform::CreateGlyphFont(Desc(24, "x"));
    }
    EXPECT_EQ(&platform::GetGlyphSource(), &platform::GetFreeTypeGlyphSource());
    GlyphBitmap b;
    EXPECT_TRUE(testFont->GetGlyph(0xB9FA, GlyphFormat::Gray65, &b));  // still usable
    // A box of 22 is the test glyph's size, so the font keeps its own source after the switch.
    EXPECT_EQ(b.metrics.blackBoxX, 22u);
}

TEST(GlyphTestSource, HugeFontsHaveNoBitmaps) {
    tg::CTestGlyphsScope scope;
    auto font = platform::CreateGlyphFont(Desc(2000, "x"));
    GlyphBitmap b;
    // True does not promise a bitmap: here the metrics are valid while bits is null, so callers
    // have to check both.
    EXPECT_TRUE(font->GetGlyph(0xB9FA, GlyphFormat::Gray65, &b));
    EXPECT_EQ(b.bits, nullptr);
    EXPECT_EQ(b.metrics.cellIncX, 2000);
}

}  // namespace
