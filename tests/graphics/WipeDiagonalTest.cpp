// Wedges, diagonal bands and the four-quarter bands over small coded
// pictures: every pixel is checked against the per-row spans of the
// formulas (a squeezed row for the wedges, [left, right) for the bands).
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionTestSupport.h"

namespace {

using namespace transition_test;

constexpr int PW = 48;  // picture size
constexpr int PH = 36;

struct Rect {
    // The destination corner x, y, the source corner sx, sy and the size, in the order in which
    // the Draw functions take them.
    int x, y, sx, sy, w, h;
};

using Pictures = CodedPictures<PW, PH>;

// ---- Wedges -------------------------------------------------------------

struct WedgeCase {
    bool up;
    Rect r;
    int p;
};

class WedgeTest : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(WedgeTest, SqueezesEachRowIntoItsSpan)
{
    const WedgeCase c = GetParam();
    Pictures s;
    const Rect& r = c.r;
    int res = (c.up ? DrawWedgeUp : DrawWedgeDown)(s.dst.get(), s.newPic.get(), nullptr, r.x, r.y, r.sx, r.sy, r.w,
                                                   r.h, c.p, 0);
    EXPECT_EQ(res, 0);
    // The model starts as the untouched destination, so a pixel drawn outside the spans, or
    // outside the rectangle, fails the comparison too.
    Model want(PW, PH, ID_DST);
    // The reach i grows with the progress and k counts rows from the widest one. With w = 40, h =
    // 30 and p = 60, i = 50 * 60 / 256 = 11. At p = 255 it is 49, just enough for the last row, k
    // = 29, to span 2 * 20 = 40 and so fill the rectangle.
    int i = (r.w / 2 + r.h) * c.p / 256;
    for (int k = 0; k < r.h; ++k) {
        int span = std::min(2 * (i - k), r.w);
        if (span <= 0) continue;
        // The wedge up is the same shape with its widest row at the bottom.
        int row = c.up ? r.h - 1 - k : k;
        // A span stays centred until it is as wide as the rectangle, then starts at r.x. With i =
        // 11, row k = 3 spans 16 pixels from r.x + 20 - 8.
        int left = r.x + std::max(r.w / 2 - i + k, 0);
        for (int col = 0; col < span; ++col) {
            int px = left + col, py = r.y + row;
            // The source row runs from sx to w.
            int sw = r.w - r.sx;
            // The span always shows the whole source row of sw pixels, 38 for WEDGE_RECT. A narrow
            // span therefore skips source columns and a span of 40 repeats some.
            if (sw > 0 && want.Inside(px, py))
                want.At(px, py) = Code(ID_NEW, r.sx + StretchSample(col, sw, span), r.sy + row);
        }
    }
    EXPECT_TRUE(SameAs(*s.dst, want));
}

// Source and destination offsets differ on both axes, so a mixed-up coordinate gives a wrong
// source pixel.
constexpr Rect WEDGE_RECT{4, 3, 2, 5, 40, 30};

// Progress -4 and 0 both give a reach of 0, as -200 / 256 truncates to 0, and must draw nothing.
INSTANTIATE_TEST_SUITE_P(Progress, WedgeTest,
                         ::testing::Values(WedgeCase{false, WEDGE_RECT, -4}, WedgeCase{false, WEDGE_RECT, 0},
                                           WedgeCase{false, WEDGE_RECT, 8}, WedgeCase{false, WEDGE_RECT, 60},
                                           WedgeCase{false, WEDGE_RECT, 140}, WedgeCase{false, WEDGE_RECT, 255},
                                           WedgeCase{true, WEDGE_RECT, 8}, WedgeCase{true, WEDGE_RECT, 100},
                                           WedgeCase{true, WEDGE_RECT, 255},
                                           WedgeCase{false, Rect{0, 0, 0, 0, 48, 36}, 200}));

TEST(Wedge, TopRowIsTwiceTheReachAndNarrowsByTwo)
{
    Pictures s;
    // i = (20 + 30) * 64 / 256 = 12: rows 0, 1, 2 span 24, 22, 20 from x = 8, 9, 10.
    DrawWedgeDown(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 40, 30, 64, 0);
    for (int k = 0; k < 3; ++k) {
        int left = 8 + k, span = 24 - 2 * k;
        EXPECT_EQ(s.dst->GetPixel(left - 1, k), Code(ID_DST, left - 1, k));
        // Each span begins with source column 0, however far it is indented, because the row is
        // squeezed and not cut.
        EXPECT_EQ(s.dst->GetPixel(left, k), Code(ID_NEW, 0, k));
        EXPECT_EQ(s.dst->GetPixel(left + span, k), Code(ID_DST, left + span, k));
    }
    EXPECT_EQ(s.dst->GetPixel(20, 12), Code(ID_DST, 20, 12));  // span 0 from row 12 on
}

// ---- Diagonal bands ----------------------------------------------------

// The span [left, right) of row i of a band of w x h at progress p.
std::pair<int, int> BandSpan(bool anti, int w, int h, int p, int i)
{
    // At g of 0 or below both clamps return d and the row is empty. For w = 48 this holds at p =
    // -8 (g = -1) and still at p = 1 (g = 0).
    int g = w * p / 256;
    if (!anti) {
        int d = i * w / h;
        // The span grows out of the diagonal column d: to the right once g passes i, to the left
        // once g passes h - i. For 48 x 36 and g = 24, row 12 has d = 16 and shows [16, 28), while
        // row 24 has d = 32 and shows [20, 32).
        return {std::clamp(d + (h - i) - g, 0, d), std::clamp(d - i + g, d, w)};
    }
    int d = w - i * w / h;
    // The mirrored case starts in the upper right and lower left corners. For 48 x 36 and g = 6,
    // row 0 shows [42, 48) and row 35, where d = 2, shows [2, 7).
    return {std::clamp(d + i - g, 0, d), std::clamp(d + i + g - h, d, w)};
}

// Only the band's pixels are written, so the four quarters can be laid into one model one after
// another.
void ExpectBand(Model& want, bool anti, const Rect& r, int p)
{
    for (int i = 0; i < r.h; ++i) {
        auto [left, right] = BandSpan(anti, r.w, r.h, p, i);
        for (int u = left; u < right; ++u) {
            int px = r.x + u, py = r.y + i;
            if (want.Inside(px, py)) want.At(px, py) = Code(ID_NEW, r.sx + u, r.sy + i);
        }
    }
}

struct BandCase {
    int effect;
    Rect r;
    int p;
};

class BandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTest, RevealsTheSpanOfEveryRow)
{
    const BandCase c = GetParam();
    Pictures s;
    const Rect& r = c.r;
    EXPECT_EQ(RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), r.x, r.y, r.sx, r.sy, r.w, r.h, c.p, 0), 0);
    Model want(PW, PH, ID_DST);
    // Halves round down: 37 x 31 gives quarters of 18 x 15, and column 36 and row 30 belong to
    // none of them.
    int hw = r.w / 2, hh = r.h / 2;
    switch (c.effect) {
    case EFFECT_DIAGONAL_BAND: ExpectBand(want, false, r, c.p); break;
    case EFFECT_ANTIDIAGONAL_BAND: ExpectBand(want, true, r, c.p); break;
    default: {
        bool cross = c.effect == EFFECT_CROSS_BANDS;
        // Opposite quarters lean the same way. Cross bands use the plain diagonal at top left and
        // bottom right, which makes an X; diamond bands swap the directions, which makes a
        // diamond.
        ExpectBand(want, !cross, Rect{r.x, r.y, r.sx, r.sy, hw, hh}, c.p);
        ExpectBand(want, cross, Rect{r.x + hw, r.y, r.sx + hw, r.sy, hw, hh}, c.p);
        ExpectBand(want, cross, Rect{r.x, r.y + hh, r.sx, r.sy + hh, hw, hh}, c.p);
        ExpectBand(want, !cross, Rect{r.x + hw, r.y + hh, r.sx + hw, r.sy + hh, hw, hh}, c.p);
    }
    }
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, BandTest, ::testing::ValuesIn([] {
        std::vector<BandCase> cases;
        for (int e : {EFFECT_DIAGONAL_BAND, EFFECT_ANTIDIAGONAL_BAND, EFFECT_CROSS_BANDS, EFFECT_DIAMOND_BANDS})
            for (int p : {-8, 0, 1, 40, 128, 200, 255})
                for (Rect r : {Rect{0, 0, 0, 0, 48, 36}, Rect{3, 2, 5, 1, 37, 31}}) cases.push_back({e, r, p});
        return cases;
    }()));

TEST(Band, DiagonalStartsAsTwoCornerTriangles)
{
    // 48 x 36, p = 32: g = 6; row 0 shows [0, 6), row 35 shows [41, 46).
    Pictures s;
    DrawDiagonalBand(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 48, 36, 32, 0);
    EXPECT_EQ(s.dst->GetPixel(5, 0), Code(ID_NEW, 5, 0));
    EXPECT_EQ(s.dst->GetPixel(6, 0), Code(ID_DST, 6, 0));
    EXPECT_EQ(s.dst->GetPixel(40, 35), Code(ID_DST, 40, 35));
    EXPECT_EQ(s.dst->GetPixel(41, 35), Code(ID_NEW, 41, 35));
    // The diagonal of row 35 is at 35 * 48 / 36 = 46, and this side moves right only once g passes
    // 35.
    EXPECT_EQ(s.dst->GetPixel(46, 35), Code(ID_DST, 46, 35));
    // In row 18 both sides would need g above 18, so the middle is still closed.
    EXPECT_EQ(s.dst->GetPixel(24, 18), Code(ID_DST, 24, 18));
}

TEST(Band, QuartersOfOddSizeLeaveTheLastColumnAndRow)
{
    Pictures s;
    // 47 x 35 gives quarters of 23 x 17, which together cover columns 0 to 45 and rows 0 to 33.
    DrawCrossBands(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 47, 35, 255, 0);
    for (int y = 0; y < 35; ++y) EXPECT_EQ(s.dst->GetPixel(46, y), Code(ID_DST, 46, y));
    for (int x = 0; x < 47; ++x) EXPECT_EQ(s.dst->GetPixel(x, 34), Code(ID_DST, x, 34));
    // In the top left quarter g = 23 * 255 / 256 = 22 and row 10 has d = 13, so the row is open
    // over its full [0, 23).
    EXPECT_EQ(s.dst->GetPixel(20, 10), Code(ID_NEW, 20, 10));
}

}  // namespace
