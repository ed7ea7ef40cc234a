// The FreeType glyph source with the installed CJK face: metrics of the
// em-sized cell, advances, GB2312 coverage, the vertical forms, missing
// characters, the bitmap format and the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Glyph.h"
#include "platform/freetype/FontMatch.h"

namespace {

using platform::GlyphBitmap;
using platform::GlyphFontDesc;
using platform::GlyphFormat;

constexpr const char* HEITI = "\xBA\xDA\xCC\xE5";        // 黑体
constexpr const char* HEITI_V = "@\xBA\xDA\xCC\xE5";     // @黑体

GlyphFontDesc Desc(int height, bool vertical) {
    GlyphFontDesc d;
    d.height = height;
    d.width = height / 2;
    d.escapement = vertical ? platform::GLYPH_ESCAPEMENT_DOWN : 0;
    d.faceName = vertical ? HEITI_V : HEITI;
    return d;
}

// A glyph copied out of the source (its bits live only until the next request).
struct Glyph {
    bool present = false;
    platform::GlyphMetrics m;
    uint32_t pitch = 0;
    std::vector<uint8_t> bits;

    uint8_t At(uint32_t col, uint32_t row) const { return bits[size_t(row) * pitch + col]; }
};

Glyph Get(platform::CPlatformFont& font, uint16_t code, GlyphFormat format = GlyphFormat::Gray65) {
    GlyphBitmap b;
    Glyph g;
    g.present = font.GetGlyph(code, format, &b);
    g.m = b.metrics;
    g.pitch = b.pitch;
    if (b.bits) g.bits.assign(b.bits, b.bits + size_t(b.pitch) * b.metrics.blackBoxY);
    return g;
}

class GlyphFreeTypeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int error = 0;
        horizontal = platform::CreateGlyphFont(Desc(24, false), &error).release();
        vertical = platform::CreateGlyphFont(Desc(24, true), &error).release();
    }
    static void TearDownTestSuite() {
        delete horizontal;
        delete vertical;
    }
    void SetUp() override {
        ASSERT_NE(horizontal, nullptr) << "no CJK face: run scripts/setup (fonts-wqy-zenhei)";
        ASSERT_NE(vertical, nullptr);
    }

    static platform::CPlatformFont* horizontal;
    static platform::CPlatformFont* vertical;
};

platform::CPlatformFont* GlyphFreeTypeTest::horizontal = nullptr;
platform::CPlatformFont* GlyphFreeTypeTest::vertical = nullptr;

TEST_F(GlyphFreeTypeTest, CellIsTheEmSquare) {
    const auto& m = horizontal->GetMetrics();
    EXPECT_EQ(m.height, 24);
    EXPECT_GT(m.ascent, 16);
    EXPECT_LT(m.ascent, 24);
    EXPECT_EQ(m.ascent + m.descent, 24);
    EXPECT_EQ(horizontal->GetDesc().faceName, HEITI);
}

struct AdvanceCase {
    const char* name;
    uint16_t code;
    int advance;
};

class GlyphAdvanceTable : public GlyphFreeTypeTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(GlyphAdvanceTable, AtHeight24) {
    Glyph g = Get(*horizontal, GetParam().code);
    EXPECT_TRUE(g.present);
    EXPECT_EQ(g.m.cellIncX, GetParam().advance);
    EXPECT_EQ(g.m.cellIncY, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlyphAdvanceTable,
                         ::testing::Values(AdvanceCase{"guo", 0xB9FA, 24}, AdvanceCase{"yi", 0xD2BB, 24},
                                           AdvanceCase{"hao", 0xBAC3, 24}, AdvanceCase{"full_stop", 0xA1A3, 24},
                                           AdvanceCase{"full_comma", 0xA3AC, 24}, AdvanceCase{"A", 'A', 12},
                                           AdvanceCase{"g", 'g', 12}, AdvanceCase{"W", 'W', 12},
                                           AdvanceCase{"digit", '7', 12}, AdvanceCase{"space", ' ', 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlyphFreeTypeTest, EveryLatinLetterIsHalfWidth) {
    for (uint16_t c = 0x21; c < 0x7F; ++c) {
        Glyph g = Get(*horizontal, c);
        ASSERT_TRUE(g.present) << c;
        ASSERT_EQ(g.m.cellIncX, 12) << c;
    }
}

// Every GB2312 character of rows 16 to 87 (the two levels of hanzi) has a
// glyph and a full-width cell, and the baseline keeps its strokes in the
// cell: the em-high ideographs only spill their anti-aliased fringe (less
// than three quarters covered) up to two pixels past the cell's edges.
TEST_F(GlyphFreeTypeTest, EveryGb2312HanziHasAGlyphInsideTheCell) {
    const int ascent = horizontal->GetMetrics().ascent;
    for (int row = 16; row <= 87; ++row) {
        for (int col = 1; col <= 94; ++col) {
            if (row == 55 && col > 89) continue;  // the unassigned end of row 55
            uint16_t code = uint16_t((0xA0 + row) << 8 | (0xA0 + col));
            Glyph g = Get(*horizontal, code);
            ASSERT_TRUE(g.present) << std::hex << code;
            ASSERT_GT(g.m.blackBoxX, 0u) << std::hex << code;
            ASSERT_FALSE(g.bits.empty()) << std::hex << code;
            ASSERT_EQ(g.m.cellIncX, 24) << std::hex << code;
            int top = ascent - g.m.originY, left = g.m.originX;
            ASSERT_GE(top, -2) << std::hex << code;
            ASSERT_GE(left, -2) << std::hex << code;
            ASSERT_LE(top + int(g.m.blackBoxY), 26) << std::hex << code;
            ASSERT_LE(left + int(g.m.blackBoxX), 26) << std::hex << code;
            for (uint32_t r = 0; r < g.m.blackBoxY; ++r) {
                for (uint32_t c = 0; c < g.m.blackBoxX; ++c) {
                    int y = top + int(r), x = left + int(c);
                    if (y < 0 || y >= 24 || x < 0 || x >= 24) {
                        ASSERT_LT(g.At(c, r), 48) << std::hex << code;
                    }
                }
            }
        }
    }
}

TEST_F(GlyphFreeTypeTest, BitmapFormat) {
    for (uint16_t code : {uint16_t(0xB9FA), uint16_t('g'), uint16_t(0xA1A3)}) {
        for (GlyphFormat format : {GlyphFormat::Gray65, GlyphFormat::Gray17}) {
            Glyph g = Get(*horizontal, code, format);
            uint8_t top = format == GlyphFormat::Gray65 ? 64 : 16;
            ASSERT_EQ(g.pitch % 4, 0u);
            ASSERT_GE(g.pitch, g.m.blackBoxX);
            uint8_t seen = 0;
            for (uint32_t r = 0; r < g.m.blackBoxY; ++r) {
                for (uint32_t c = 0; c < g.pitch; ++c) {
                    uint8_t v = g.At(c, r);
                    if (c >= g.m.blackBoxX) {
                        ASSERT_EQ(v, 0) << "padding";
                    }
                    ASSERT_LE(v, top);
                    seen = std::max(seen, v);
                }
            }
            EXPECT_EQ(seen, top) << "solid strokes reach the top level";
        }
    }
}

// The cached glyph is handed out again, not rendered anew.
TEST_F(GlyphFreeTypeTest, GlyphsAreCached) {
    GlyphBitmap a, b;
    horizontal->GetGlyph(0xB9FA, GlyphFormat::Gray65, &a);
    horizontal->GetGlyph(0xB9FA, GlyphFormat::Gray65, &b);
    EXPECT_EQ(a.bits, b.bits);
    // A second font of the same size shares the cache.
    auto again = platform::CreateGlyphFont(Desc(24, false));
    ASSERT_NE(again, nullptr);
    again->GetGlyph(0xB9FA, GlyphFormat::Gray65, &b);
    EXPECT_EQ(a.bits, b.bits);
}

TEST_F(GlyphFreeTypeTest, MissingCharactersAdvanceByTheCell) {
    // AAA1 decodes to a private-use code point, 8120 not at all.
    for (uint16_t code : {uint16_t(0xAAA1), uint16_t(0x8120), uint16_t(0xB900)}) {
        Glyph g = Get(*horizontal, code);
        EXPECT_FALSE(g.present) << std::hex << code;
        EXPECT_EQ(g.m.blackBoxX, 0u);
        EXPECT_TRUE(g.bits.empty());
        EXPECT_EQ(g.m.cellIncX, 24);
        Glyph v = Get(*vertical, code);
        EXPECT_FALSE(v.present);
        EXPECT_EQ(v.m.cellIncX, 0);
        EXPECT_EQ(v.m.cellIncY, 24);
    }
}

// Vertical fonts: ideographs upright, as drawn horizontally.
TEST_F(GlyphFreeTypeTest, VerticalIdeographsStayUpright) {
    for (uint16_t code : {uint16_t(0xB9FA), uint16_t(0xD2BB), uint16_t(0xA3A1)}) {  // 国 一 ！
        Glyph h = Get(*horizontal, code), v = Get(*vertical, code);
        EXPECT_EQ(v.m.blackBoxX, h.m.blackBoxX);
        EXPECT_EQ(v.m.blackBoxY, h.m.blackBoxY);
        EXPECT_EQ(v.m.originX, h.m.originX);
        EXPECT_EQ(v.m.originY, h.m.originY);
        EXPECT_EQ(v.bits, h.bits);
        EXPECT_EQ(v.m.cellIncX, 0);
        EXPECT_EQ(v.m.cellIncY, 24);
    }
}

// Latin letters, brackets and dashes turn a quarter clockwise: column c of
// the vertical glyph's row r is column r of the horizontal glyph's row
// (rows - 1 - c).
struct TurnCase {
    const char* name;
    uint16_t code;
    int cellDown;
};

class GlyphTurnTable : public GlyphFreeTypeTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(GlyphTurnTable, TurnsClockwise) {
    const int height = 24, ascent = horizontal->GetMetrics().ascent;
    Glyph h = Get(*horizontal, GetParam().code), v = Get(*vertical, GetParam().code);
    ASSERT_TRUE(v.present);
    ASSERT_EQ(v.m.blackBoxX, h.m.blackBoxY);
    ASSERT_EQ(v.m.blackBoxY, h.m.blackBoxX);
    for (uint32_t r = 0; r < v.m.blackBoxY; ++r)
        for (uint32_t c = 0; c < v.m.blackBoxX; ++c) ASSERT_EQ(v.At(c, r), h.At(r, h.m.blackBoxY - 1 - c));
    // The box turns with its cell: the horizontal left edge becomes the top.
    int hTop = ascent - h.m.originY, vTop = ascent - v.m.originY;
    EXPECT_EQ(vTop, h.m.originX);
    EXPECT_EQ(v.m.originX, height - (hTop + int(h.m.blackBoxY)));
    EXPECT_EQ(v.m.cellIncX, 0);
    EXPECT_EQ(v.m.cellIncY, GetParam().cellDown);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlyphTurnTable,
                         ::testing::Values(TurnCase{"A", 'A', 12}, TurnCase{"g", 'g', 12},
                                           TurnCase{"open_paren", 0xA3A8, 24}, TurnCase{"book_title", 0xA1B6, 24},
                                           TurnCase{"dash", 0xA1AA, 24}, TurnCase{"ellipsis", 0xA1AD, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// The full stop and comma move from the bottom-left to the top-right.
TEST_F(GlyphFreeTypeTest, VerticalStopsMoveToTheTopRight) {
    const int ascent = horizontal->GetMetrics().ascent;
    for (uint16_t code : {uint16_t(0xA1A3), uint16_t(0xA3AC), uint16_t(0xA1A2)}) {  // 。 ， 、
        Glyph h = Get(*horizontal, code), v = Get(*vertical, code);
        EXPECT_EQ(v.bits, h.bits) << std::hex << code;
        EXPECT_LT(h.m.originX, 12) << "left half horizontally";
        EXPECT_GE(ascent - h.m.originY, 12) << "bottom half horizontally";
        EXPECT_GE(v.m.originX, 12) << "right half vertically";
        EXPECT_LE(ascent - v.m.originY + int(v.m.blackBoxY), 12) << "top half vertically";
    }
}

TEST_F(GlyphFreeTypeTest, SizesFollowTheRequest) {
    for (int height : {12, 18, 22, 24}) {
        auto font = platform::CreateGlyphFont(Desc(height, false));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(Get(*font, 0xB9FA).m.cellIncX, height);
        EXPECT_EQ(Get(*font, 'A').m.cellIncX, height / 2);
    }
    // A negative height is the em height too.
    GlyphFontDesc d = Desc(24, false);
    d.height = -24;
    auto font = platform::CreateGlyphFont(d);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetMetrics().height, 24);
}

TEST_F(GlyphFreeTypeTest, BadSizesFail) {
    for (int height : {0, 100000}) {
        int error = 0;
        GlyphFontDesc d = Desc(height, false);
        EXPECT_EQ(platform::CreateGlyphFont(d, &error), nullptr);
        EXPECT_EQ(error, platform::GLYPH_ERROR_BAD_SIZE);
    }
}

// A glyph bigger than the glyph buffer comes without a bitmap.
TEST_F(GlyphFreeTypeTest, HugeGlyphsHaveNoBitmap) {
    auto font = platform::CreateGlyphFont(Desc(400, false));
    ASSERT_NE(font, nullptr);
    Glyph g = Get(*font, 0xB9FA);
    EXPECT_TRUE(g.present);
    EXPECT_TRUE(g.bits.empty());
    EXPECT_EQ(g.m.cellIncX, 400);
    Glyph small = Get(*font, '.');
    EXPECT_FALSE(small.bits.empty());
}

// Any face name gives a CJK face: fontconfig is asked with the Chinese language.
TEST_F(GlyphFreeTypeTest, UnknownFaceFallsBackToACjkFace) {
    GlyphFontDesc d = Desc(24, false);
    d.faceName = "NoSuchFace";
    auto font = platform::CreateGlyphFont(d);
    ASSERT_NE(font, nullptr);
    Glyph g = Get(*font, 0xB9FA);
    EXPECT_TRUE(g.present);
    EXPECT_FALSE(g.bits.empty());
}

// "黑体" is matched with the Chinese language; WenQuanYi Zen Hei's file
// holds a Mono face, which comes first, the matched face next.
TEST(GlyphFaceChain, PrefersTheMonoSibling) {
    const auto& chain = platform::freetype::MatchFaceChain("\xE9\xBB\x91\xE4\xBD\x93");  // UTF-8
    ASSERT_GE(chain.size(), 2u);
    if (chain[0].file.find("wqy-zenhei") == std::string::npos) GTEST_SKIP() << "not WenQuanYi Zen Hei: " << chain[0].file;
    EXPECT_EQ(chain[0].index, 1);
    EXPECT_EQ(chain[1].file, chain[0].file);
    EXPECT_EQ(chain[1].index, 0);
    for (size_t i = 0; i < chain.size(); ++i)
        for (size_t j = i + 1; j < chain.size(); ++j) EXPECT_FALSE(chain[i] == chain[j]) << "duplicate face";
}

}  // namespace
