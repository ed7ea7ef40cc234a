// The glyph renderer over the deterministic test glyph source: the blend
// arithmetic of each drawing operation, placement, advances, the full-width
// space, missing characters, clipping and the font requests.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/headless/Dialogs.h"
#include "platform/headless/TestGlyphs.h"
#include "support/RawPixels.h"

namespace {

using platform::GlyphDrawKind;
using platform::headless::GlyphDrawRecord;
using platform::headless::TestGlyph;

constexpr const char* GUO = "\xB9\xFA";  // 国
// The code packs the first byte of GUO into the high half and the second into the low half, so
// SetTestGlyph(GUO_CODE, ...) replaces exactly the glyph that drawing GUO looks up.
constexpr uint16_t GUO_CODE = 0xB9FA;
constexpr const char* SPACE = "\xA1\xA1";  // full-width space

// Pixels come out row after row, so two pictures of one size compare as plain vectors and pixel
// (x, y) sits at y * width + x.
std::vector<uint32_t> AllPixels(const CDib& dib) {
    std::vector<uint32_t> out;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) out.push_back(PixelAt(dib, x, y));
    return out;
}

// A one-pixel glyph of the given 65-scale level, placed at the cell's
// top-left corner (origin 0, ascent above the baseline).
TestGlyph OnePixel(uint8_t level, int ascent) { return TestGlyph{1, 1, 0, ascent, 24, 0, {level}}; }

// Each test gets a fresh 24-high horizontal font over the test glyph source. A test that needs
// another size or direction calls CreateFont again on the same object.
class GlyphFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::ClearMessageBoxes();
        // This request is also the first entry of the font log, so tests that read the log must
        // count it.
        font.CreateFont(24, 0);
    }
    void TearDown() override { platform::headless::ClearMessageBoxes(); }

    // Lets one loop or parameter table run every drawing operation through the same call and pass
    // on its return value.
    int Draw(GlyphDrawKind kind, CDib* dst, int x, int y, const char* text, int colour) {
        switch (kind) {
            case GlyphDrawKind::Normal: return font.DrawChar(dst, x, y, text, colour);
            case GlyphDrawKind::Bold: return font.DrawCharBold(dst, x, y, text, colour);
            case GlyphDrawKind::NoAlpha: return font.DrawCharNoAlpha(dst, x, y, text, colour);
            case GlyphDrawKind::Alt: return font.DrawCharAlt(dst, x, y, text, colour);
        }
        // Reached only by a value outside the four kinds. No expected advance is negative, so -1
        // would fail a comparison.
        return -1;
    }

    // Declared before font because members are built in order and destroyed in reverse: the test
    // glyph source is in place before the font exists and outlasts it.
    platform::headless::CTestGlyphsScope glyphs;
    CGlyphFont font;
};

constexpr GlyphDrawKind ALL_KINDS[] = {GlyphDrawKind::Normal, GlyphDrawKind::Bold, GlyphDrawKind::NoAlpha,
                                       GlyphDrawKind::Alt};

// The space is answered before any glyph is drawn, so the draw log stays empty. It returns the
// height with a vertical font too (22 here), whereas an ideograph drawn with that same font
// returns 0.
TEST_F(GlyphFontTest, FullWidthSpaceDrawsNothingAndReturnsHeight) {
    auto dib = MakeRawDib(40, 40, 0x11223344);
    for (GlyphDrawKind kind : ALL_KINDS) {
        EXPECT_EQ(Draw(kind, dib.get(), 4, 4, SPACE, 0xFFFFFF), 24) << int(kind);
    }
    font.CreateFont(22, 1);
    EXPECT_EQ(font.DrawChar(dib.get(), 4, 4, SPACE, 0xFFFFFF), 22);
    for (uint32_t p : AllPixels(*dib)) ASSERT_EQ(p, 0x11223344u);
    EXPECT_TRUE(platform::headless::GlyphDrawLog().empty());
}

// Hand-worked values of the blend steps.
struct BlendCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    GlyphDrawKind kind;
    uint8_t level65;  // the 17-level operations see (level + 2) / 4
    uint32_t before;
    int colour;
    uint32_t after;
};

// Deriving from the fixture gives each table row its own SetUp, so a glyph set for one row is set
// afresh for the next.
class GlyphBlendTable : public GlyphFontTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GlyphBlendTable, BlendsOnePixel) {
    const BlendCase& c = GetParam();
    // With the origin's height equal to the ascent, the two cancel out (y + ascent - ascent), so
    // the glyph's only pixel lands exactly on the drawing position.
    platform::headless::SetTestGlyph(GUO_CODE, OnePixel(c.level65, font.GetAscent()));
    auto dib = MakeRawDib(3, 3, c.before);
    Draw(c.kind, dib.get(), 1, 1, GUO, c.colour);
    EXPECT_EQ(PixelAt(*dib, 1, 1), c.after);
    // The neighbours must keep their old value, which catches a blend that lands one pixel off or
    // runs past the box.
    EXPECT_EQ(PixelAt(*dib, 0, 0), c.before);
    EXPECT_EQ(PixelAt(*dib, 2, 1), c.before);
}

// The expected values follow (colour * (255 - keep) + old * keep) / 256, cut to a whole number,
// with keep = 256 - 4 * level on the 65-level scale. In quarter_black_over_white the alpha byte
// starts at 0 and gives 255 * 63 / 256 = 62, or 0x3E, while the colour bytes give 0xBF.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphBlendTable,
    ::testing::Values(
        // Fully covered white over anything: 255 * 255 / 256 = 254 in every byte.
        BlendCase{"full_white_over_black", GlyphDrawKind::Normal, 64, 0x00000000, 0xFFFFFF, 0xFEFEFEFE},
        BlendCase{"full_white_over_colour", GlyphDrawKind::Normal, 64, 0x80123456, 0xFFFFFF, 0xFEFEFEFE},
        BlendCase{"full_alt_over_colour", GlyphDrawKind::Alt, 64, 0x80123456, 0xFFFFFF, 0xFEFEFEFE},
        BlendCase{"full_bold", GlyphDrawKind::Bold, 64, 0x00000000, 0xFFFFFF, 0xFEFEFEFE},
        // Level 32 keeps 128 of the old pixel: 255 * 127 / 256 = 126.
        BlendCase{"half_white_over_black", GlyphDrawKind::Normal, 32, 0x00000000, 0xFFFFFF, 0x7E7E7E7E},
        // Over white: (255 * 127 + 255 * 128) / 256 = 254.
        BlendCase{"half_white_over_white", GlyphDrawKind::Normal, 32, 0xFFFFFFFF, 0xFFFFFF, 0xFEFEFEFE},
        // Colour bytes go B, G, R from the low byte; black over white at
        // level 16 (old weight 192): 255 * 192 / 256 = 191, alpha toward 255.
        BlendCase{"quarter_black_over_white", GlyphDrawKind::Normal, 16, 0x00FFFFFF, 0x000000, 0x3EBFBFBF},
        BlendCase{"channels", GlyphDrawKind::Normal, 64, 0x00000000, 0x00FF8000, 0xFEFE7F00},
        // Level 1 keeps 252: (255 * 3 + 100 * 252) / 256 = 101.
        BlendCase{"faintest", GlyphDrawKind::Normal, 1, 0x64646464, 0xFFFFFF, 0x65656565},
        // Bold, 17 levels: level 8 keeps 128, twice: 126, then
        // (255 * 127 + 126 * 128) / 256 = 189.
        BlendCase{"bold_half_twice", GlyphDrawKind::Bold, 32, 0x00000000, 0xFFFFFF, 0xBDBDBDBD},
        // Level 65-scale 1 is 17-scale 0: nothing drawn.
        BlendCase{"bold_faintest_is_zero", GlyphDrawKind::Bold, 1, 0x12345678, 0xFFFFFF, 0x12345678},
        // Colour only, alpha kept.
        BlendCase{"no_alpha_full", GlyphDrawKind::NoAlpha, 64, 0x37000000, 0xFFFFFF, 0x37FEFEFE},
        BlendCase{"no_alpha_half", GlyphDrawKind::NoAlpha, 32, 0xC8000000, 0xFFFFFF, 0xC87E7E7E},
        BlendCase{"no_alpha_zero_alpha", GlyphDrawKind::NoAlpha, 64, 0x00FFFFFF, 0x102030, 0x000F1F2F},
        // Level 0 draws nothing.
        BlendCase{"level_zero", GlyphDrawKind::Normal, 0, 0x12345678, 0xFFFFFF, 0x12345678}),
    [](const auto& info) { return std::string(info.param.name); });

// Every level of both scales against a plain model of the blend step.
uint8_t ModelStep(uint32_t c, uint32_t p, uint32_t keep) { return uint8_t((c * (255 - keep) + p * keep) / 256); }

// Sweeps every level over several backgrounds. The weights add up to 255 but the division is by
// 256, so no drawn byte exceeds 254: a background of 255 changes even under the faintest drawn
// level.
TEST_F(GlyphFontTest, EveryLevelMatchesTheBlendStep) {
    constexpr uint8_t BACKS[] = {0, 1, 127, 128, 200, 255};
    for (int level = 0; level <= 64; ++level) {
        for (uint8_t back : BACKS) {
            platform::headless::SetTestGlyph(GUO_CODE, OnePixel(uint8_t(level), font.GetAscent()));
            uint32_t before = 0x01010101u * back;
            // The mask wraps 256 to 0, so level 0 and level 64 both yield keep 0. Only the drawn
            // flag below tells "nothing there" from "fully covered". On the 17-level scale level 1
            // becomes (1 + 2) / 4 = 0 and is empty, level 2 becomes 1 with keep 240, and levels 62
            // to 64 become 16 with keep 0.
            uint32_t keep65 = (256 - 4 * level) & 255, keep17 = (256 - 16 * ((level + 2) / 4)) & 255;
            uint8_t lo = 0x40;  // colour 0x00C08040: B = 0x40, G = 0x80, R = 0xC0
            for (GlyphDrawKind kind : ALL_KINDS) {
                auto dib = MakeRawDib(1, 1, before);
                Draw(kind, dib.get(), 0, 0, GUO, 0xC08040);
                uint8_t got[4];
                std::memcpy(got, dib->GetPixelAddress(0, 0), 4);
                // In memory order B, G, R, alpha. The colour argument carries no alpha, so the
                // fourth byte is blended toward 255.
                const uint32_t colour[4] = {lo, 0x80, 0xC0, 255};
                // The two scales disagree about the faintest level: level 1 is drawn by Normal and
                // Alt but rounds to nothing for Bold and NoAlpha.
                bool drawn = kind == GlyphDrawKind::Normal || kind == GlyphDrawKind::Alt ? level > 0
                                                                                         : (level + 2) / 4 > 0;
                for (int k = 0; k < 4; ++k) {
                    uint8_t want = back;
                    // An undrawn pixel keeps all four bytes, and NoAlpha leaves byte 3 alone even
                    // where it draws the colour.
                    if (drawn && !(kind == GlyphDrawKind::NoAlpha && k == 3)) {
                        uint32_t keep = kind == GlyphDrawKind::Normal || kind == GlyphDrawKind::Alt ? keep65 : keep17;
                        want = ModelStep(colour[k], back, keep);
                        // Bold applies the step a second time to the already truncated result.
                        // Blending once with a squared weight could round differently, so the
                        // model repeats the step as well.
                        if (kind == GlyphDrawKind::Bold) want = ModelStep(colour[k], want, keep);
                    }
                    ASSERT_EQ(got[k], want) << "level " << level << " back " << int(back) << " kind " << int(kind)
                                            << " byte " << k;
                }
            }
        }
    }
}

TEST_F(GlyphFontTest, PlacesTheBoxByOriginAndAscent) {
    // Ascent 18 for height 24; a 2 x 3 box with origin (3, 5): top-left at
    // (x + 3, y + 18 - 5).
    ASSERT_EQ(font.GetAscent(), 18);
    platform::headless::SetTestGlyph(GUO_CODE, TestGlyph{2, 3, 3, 5, 24, 0, std::vector<uint8_t>(6, 64)});
    auto dib = MakeRawDib(40, 40, 0);
    font.DrawChar(dib.get(), 10, 7, GUO, 0xFFFFFF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Here x starts at 10 + 3 = 13 and y at 7 + 18 - 5 = 20, so the 2 x 3 box covers
            // columns 13 and 14 and rows 20 to 22. Every other pixel must stay 0.
            bool inside = x >= 13 && x < 15 && y >= 20 && y < 23;
            ASSERT_EQ(PixelAt(*dib, x, y), inside ? 0xFEFEFEFEu : 0u) << x << "," << y;
        }
}

TEST_F(GlyphFontTest, LevelsFollowRowsAndColumns) {
    // Row i of the glyph goes to the box's row + i, column j to column + j.
    platform::headless::SetTestGlyph(GUO_CODE, TestGlyph{3, 2, 0, font.GetAscent(), 24, 0, {64, 32, 0, 0, 16, 64}});
    auto dib = MakeRawDib(3, 2, 0);
    font.DrawChar(dib.get(), 0, 0, GUO, 0xFFFFFF);
    // Levels 64, 32 and 16 give 0xFE, 0x7E and 0x3E in every byte over black. The two rows differ,
    // so swapped rows or mirrored columns would show.
    const uint32_t want[6] = {0xFEFEFEFE, 0x7E7E7E7E, 0, 0, 0x3E3E3E3E, 0xFEFEFEFE};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(*dib, i % 3, i / 3), want[i]) << i;
}

struct AdvanceCase {
    const char* name;
    int height;
    int vertical;
    const char* text;
    // Expected return values. DrawCharAlt has no column of its own because it must return the same
    // as DrawChar.
    int normal, bold, noAlpha;
};

class GlyphAdvanceTable : public GlyphFontTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(GlyphAdvanceTable, Returns) {
    const AdvanceCase& c = GetParam();
    // Replaces the 24-high font from SetUp, since the advance depends on both the height and the
    // direction.
    font.CreateFont(c.height, c.vertical);
    auto dib = MakeRawDib(64, 64, 0);
    EXPECT_EQ(font.DrawChar(dib.get(), 0, 0, c.text, 0xFFFFFF), c.normal);
    EXPECT_EQ(font.DrawCharAlt(dib.get(), 0, 0, c.text, 0xFFFFFF), c.normal);
    EXPECT_EQ(font.DrawCharBold(dib.get(), 0, 0, c.text, 0xFFFFFF), c.bold);
    EXPECT_EQ(font.DrawCharNoAlpha(dib.get(), 0, 0, c.text, 0xFFFFFF), c.noAlpha);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphAdvanceTable,
    ::testing::Values(AdvanceCase{"ideograph", 24, 0, GUO, 24, 24, 24},
                      // Bold returns the height also where the glyph is narrower.
                      AdvanceCase{"latin", 24, 0, "A", 12, 24, 12},
                      AdvanceCase{"ruby", 12, 0, GUO, 12, 12, 12},
                      // A vertical font advances downward: no x increment.
                      AdvanceCase{"vertical", 22, 1, GUO, 0, 22, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A first byte from 0x81 to 0xFE takes the next byte as the low half of the code; 0x80 and 0xFF
// stand alone like ASCII. A lead byte at the end of the text pairs with the terminator, so "\xB9"
// gives 0xB900.
TEST_F(GlyphFontTest, CharacterCodes) {
    auto dib = MakeRawDib(64, 64, 0);
    const std::pair<const char*, uint16_t> cases[] = {
        {"A", 0x41}, {"\x80", 0x80}, {"\xFF", 0xFF}, {"\x81\x40", 0x8140}, {"\xFE\xFE", 0xFEFE},
        {"\xB9\xFA", GUO_CODE}, {"\xB9", 0xB900},  // a lead byte before the terminator
    };
    for (const auto& [text, code] : cases) {
        // Cleared for each character, so the single record checked below belongs to this one.
        platform::headless::ClearGlyphDrawLog();
        font.DrawChar(dib.get(), 0, 0, text, 0);
        ASSERT_EQ(platform::headless::GlyphDrawLog().size(), 1u);
        EXPECT_EQ(platform::headless::GlyphDrawLog()[0].code, code) << code;
    }
}

// The one lead-byte test that the choice menu, the sound names and the
// check list step by is the renderer's own: for every first byte it says
// two bytes exactly where the renderer draws a two-byte code.
TEST_F(GlyphFontTest, LeadByteTestIsTheRenderersOwn) {
    auto dib = MakeRawDib(64, 64, 0);
    // Starts at 1 because byte 0 would be the end of the text, not a character.
    for (int b = 1; b < 256; ++b) {
        // The second byte 0x40 keeps 0xA1 from forming the full-width space 0xA1A1, which leaves
        // no log record and would fail the size check.
        const char text[] = {static_cast<char>(b), '\x40', '\0'};
        platform::headless::ClearGlyphDrawLog();
        font.DrawChar(dib.get(), 0, 0, text, 0);
        ASSERT_EQ(platform::headless::GlyphDrawLog().size(), 1u);
        EXPECT_EQ(IsGbkLeadByte(static_cast<uint8_t>(b)), platform::headless::GlyphDrawLog()[0].code > 0xFF) << b;
    }
    // The loop only proves that the two sides agree. These four checks pin the actual limits, so
    // both cannot shift together unnoticed.
    EXPECT_FALSE(IsGbkLeadByte(0x80));
    EXPECT_TRUE(IsGbkLeadByte(0x81));
    EXPECT_TRUE(IsGbkLeadByte(0xFE));
    EXPECT_FALSE(IsGbkLeadByte(0xFF));
}

// A record holds the arguments as given, before clipping, together with the font's height and
// direction. A character wholly below the picture (y 70 of 64) and one drawn without a picture are
// logged as well.
TEST_F(GlyphFontTest, DrawLogRecordsEachCharacter) {
    auto dib = MakeRawDib(64, 64, 0);
    font.DrawChar(dib.get(), 3, 4, GUO, 0x123456);
    font.DrawCharBold(dib.get(), -2, 70, "a", 0);
    font.CreateFont(22, 1);
    font.DrawCharNoAlpha(nullptr, 5, 6, GUO, 0xFFFFFF);
    const std::vector<GlyphDrawRecord> want = {
        {GUO_CODE, 3, 4, 24, false, GlyphDrawKind::Normal, 0x123456},
        {'a', -2, 70, 24, false, GlyphDrawKind::Bold, 0},
        {GUO_CODE, 5, 6, 22, true, GlyphDrawKind::NoAlpha, 0xFFFFFF},
    };
    EXPECT_EQ(platform::headless::GlyphDrawLog(), want);
}

TEST_F(GlyphFontTest, DrawCharAltDrawsTheSamePixels) {
    auto a = MakeRawDib(30, 30, 0x40506070), b = MakeRawDib(30, 30, 0x40506070);
    // Eight different levels, so a difference in weight or position between the two operations
    // would show. The box lands at (5 + 1, 0 + 18 - 10) = (6, 8).
    platform::headless::SetTestGlyph(GUO_CODE, TestGlyph{4, 2, 1, 10, 24, 0, {1, 20, 40, 64, 63, 33, 2, 0}});
    EXPECT_EQ(font.DrawChar(a.get(), 5, 0, GUO, 0xA0B0C0), font.DrawCharAlt(b.get(), 5, 0, GUO, 0xA0B0C0));
    EXPECT_EQ(AllPixels(*a), AllPixels(*b));
}

TEST_F(GlyphFontTest, MissingCharacterDrawsNothingAndAdvancesByTheCell) {
    constexpr uint16_t LACKING = 0xD7FA;
    platform::headless::SetTestGlyphMissing(LACKING);
    auto dib = MakeRawDib(60, 30, 0);
    font.DrawChar(dib.get(), 0, 0, GUO, 0xFFFFFF);  // a glyph first: nothing of it may be drawn again
    auto before = AllPixels(*dib);
    // With no glyph to measure, the advance comes from the cell: the full height of 24 for a
    // two-byte code and half of it, 12, for the single-byte z below.
    for (GlyphDrawKind kind : ALL_KINDS)
        EXPECT_EQ(Draw(kind, dib.get(), 30, 0, "\xD7\xFA", 0xFFFFFF), 24) << int(kind);
    EXPECT_EQ(AllPixels(*dib), before);
    platform::headless::SetTestGlyphMissing('z');
    EXPECT_EQ(font.DrawChar(dib.get(), 30, 0, "z", 0xFFFFFF), 12);
    EXPECT_EQ(AllPixels(*dib), before);
}

// A missing picture, or one without pixels, still returns the normal advance, so text can be
// measured without drawing. Null text has no character to measure and returns 0.
TEST_F(GlyphFontTest, NoPictureOrTextIsHarmless) {
    EXPECT_EQ(font.DrawChar(nullptr, 0, 0, GUO, 0xFFFFFF), 24);
    EXPECT_EQ(font.DrawCharBold(nullptr, 0, 0, GUO, 0xFFFFFF), 24);
    EXPECT_EQ(font.DrawChar(MakeRawDib(1, 1, 0).get(), 0, 0, nullptr, 0xFFFFFF), 0);
    CDib empty;  // no pixels
    EXPECT_EQ(font.DrawChar(&empty, 0, 0, GUO, 0xFFFFFF), 24);
}

// Clipping: drawing near or past each edge equals drawing into a larger
// picture and cutting the destination's area out of it.
struct ClipCase {
    const char* name;
    // Drawing position in the small picture; it may be negative or at the limits of int.
    int x, y;
};

class GlyphClipTable : public GlyphFontTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(GlyphClipTable, MatchesTheUnclippedDrawing) {
    // The margin exceeds the glyph's reach: the box covers x + 1 to x + 20 and y + 1 to y + 22. A
    // position 30 or more before the picture, or 30 or more past its far edge, therefore cannot
    // touch it.
    constexpr int W = 40, H = 30, MARGIN = 30;
    // A glyph with distinct levels, so misplaced rows or columns show.
    TestGlyph g{20, 22, 1, font.GetAscent() - 1, 24, 0, {}};
    // Levels run from 1 to 64 and repeat every 64 pixels. As 64 is no multiple of the width 20,
    // neighbouring rows never hold the same sequence.
    for (int i = 0; i < 20 * 22; ++i) g.levels.push_back(uint8_t(1 + i % 64));
    platform::headless::SetTestGlyph(GUO_CODE, g);
    const ClipCase& c = GetParam();
    for (GlyphDrawKind kind : ALL_KINDS) {
        auto dib = MakeRawDib(W, H, 0x20304050);
        Draw(kind, dib.get(), c.x, c.y, GUO, 0xFFEEDD);
        // Far positions are not drawn into the large picture at all: the expected result is the
        // untouched background, and adding MARGIN to INT_MAX would overflow.
        bool nearby = c.x > -MARGIN && c.x < W + MARGIN && c.y > -MARGIN && c.y < H + MARGIN;
        auto big = MakeRawDib(W + 2 * MARGIN, H + 2 * MARGIN, 0x20304050);
        if (nearby) Draw(kind, big.get(), c.x + MARGIN, c.y + MARGIN, GUO, 0xFFEEDD);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(PixelAt(*dib, x, y), PixelAt(*big, x + MARGIN, y + MARGIN))
                    << c.name << " kind " << int(kind) << " at " << x << "," << y;
    }
}

// The positions cut the box at each side and at two corners. For example, x 31 covers columns 32
// to 51 and leaves 8 visible, and x -21 covers -20 to -1 and leaves none. The int limits check
// that the clipping arithmetic copes with extreme coordinates.
INSTANTIATE_TEST_SUITE_P(Cases, GlyphClipTable,
                         ::testing::Values(ClipCase{"inside", 8, 4}, ClipCase{"left", -9, 3},
                                           ClipCase{"right", 31, 5}, ClipCase{"top", 7, -12},
                                           ClipCase{"bottom", 9, 20}, ClipCase{"top_left", -15, -15},
                                           ClipCase{"bottom_right", 35, 25}, ClipCase{"just_outside_left", -21, 0},
                                           ClipCase{"just_outside_bottom", 0, 30}, ClipCase{"far_away", 100000, -7},
                                           ClipCase{"int_max", INT_MAX, INT_MAX},
                                           ClipCase{"int_min", INT_MIN, INT_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlyphFontTest, CreateFontAsksForTheFaceAndDirection) {
    font.CreateFont(22, 1);
    font.CreateFont(18, 0);
    const auto& log = platform::headless::GlyphFontLog();
    // Three entries: the 24-high request made by SetUp, then the two above in call order.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].height, 24);
    EXPECT_EQ(log[0].width, 12);
    EXPECT_EQ(log[0].escapement, 0);
    EXPECT_EQ(log[0].faceName, "\xBA\xDA\xCC\xE5");  // 黑体
    EXPECT_EQ(log[1].height, 22);
    // The width asked for is half the height, 22 / 2 = 11. The vertical request differs from the
    // horizontal ones in its escapement and in the @ before the face name.
    EXPECT_EQ(log[1].width, 11);
    EXPECT_EQ(log[1].escapement, 2700);
    EXPECT_EQ(log[1].faceName, "@\xBA\xDA\xCC\xE5");  // @黑体
    EXPECT_TRUE(log[1].IsVertical());
    // These fields must be the same for every size and for both directions.
    for (const auto& desc : log) {
        EXPECT_EQ(desc.orientation, 0);
        EXPECT_EQ(desc.weight, 400);
        EXPECT_EQ(desc.charSet, 134);
    }
    EXPECT_EQ(log[2].height, 18);
    EXPECT_EQ(font.GetHeight(), 18);
    EXPECT_TRUE(platform::headless::MessageBoxLog().empty());
}

TEST_F(GlyphFontTest, FailedCreateFontIsReportedAndDrawsNothing) {
    // Set after SetUp has already made a working font, so the failing request must also drop that
    // one: HasFont turns false instead of the 24-high font staying in use.
    platform::headless::SetTestFontError(5);
    font.CreateFont(22, 0);
    // Held by value, so the requests further down do not change what is checked here.
    auto boxes = platform::headless::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "CreateFont");
    EXPECT_EQ(boxes[0].text, "[5]");
    EXPECT_FALSE(font.HasFont());
    // The requested height is kept although no font exists. Advances are still worked out from it:
    // 22 for a two-byte code, the space and Bold, and 11 for a single byte.
    EXPECT_EQ(font.GetHeight(), 22);
    auto dib = MakeRawDib(30, 30, 0);
    EXPECT_EQ(font.DrawChar(dib.get(), 0, 0, GUO, 0xFFFFFF), 22);
    EXPECT_EQ(font.DrawChar(dib.get(), 0, 0, "A", 0xFFFFFF), 11);
    EXPECT_EQ(font.DrawCharBold(dib.get(), 0, 0, "A", 0xFFFFFF), 22);
    EXPECT_EQ(font.DrawChar(dib.get(), 0, 0, SPACE, 0xFFFFFF), 22);
    for (uint32_t p : AllPixels(*dib)) ASSERT_EQ(p, 0u);
    // Each failing request is reported once; a later success draws again.
    font.CreateFont(22, 0);
    EXPECT_EQ(platform::headless::MessageBoxLog().size(), 2u);
    // Clearing the error alone brings no font back; the next CreateFont does. It must add no box,
    // so the count stays at 2.
    platform::headless::SetTestFontError(0);
    font.CreateFont(24, 0);
    EXPECT_TRUE(font.HasFont());
    EXPECT_EQ(platform::headless::MessageBoxLog().size(), 2u);
    font.DrawChar(dib.get(), 0, 0, GUO, 0xFFFFFF);
    EXPECT_EQ(PixelAt(*dib, 1, 1), 0xFEFEFEFEu);
}

// Uses no fixture, so no CreateFont has run on this object. The tests above draw with a font of
// their own and leave g_font alone, which must still be null here.
TEST(GlyphFontGlobal, StartsEmpty) {
    EXPECT_EQ(g_font, nullptr);
    CGlyphFont font;
    EXPECT_FALSE(font.HasFont());
    EXPECT_EQ(font.GetHeight(), 0);
}

}  // namespace
