// Hard-edged wipes: blinds, reveals, rolls and the iris.  Each case runs
// one step over coded pictures and checks every pixel against a predicate
// worked out from the wipe's formula: a pixel shows the new picture where
// the region covers it and otherwise what the destination held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "TransitionTestSupport.h"

namespace {

using namespace transition_test;

// The area that the blinds, reveals and rolls cover. Several tests hand them a small arbitrary
// rectangle and still expect drawing over all of it.
constexpr int W = 800;
constexpr int H = 600;

using Screens = CodedPictures<W, H>;

// The expected screen: new where `isNew`, else `other` (the old picture
// for the blinds that repaint it, the untouched destination otherwise).
Model Expect(const std::function<bool(int, int)>& isNew, uint32_t other)
{
    Model m(W, H, other);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (isNew(x, y)) m.At(x, y) = Code(ID_NEW, x, y);
    return m;
}

// An opening in pixels, kept between a closed strip and the strip's full 20.
int Clamp20(int v) { return std::clamp(v, 0, 20); }

// ---- Blinds ---------------------------------------------------------------

struct BlindCase {
    int effect;
    int p;
    int skip;  // x argument of the horizontal blinds
};

class BlindsTest : public ::testing::TestWithParam<BlindCase> {};

// Strip number of a pixel, counted in the order the strips open.
int BlindStrip(int effect, int x, int y)
{
    // There are 40 vertical strips and 30 horizontal ones. Left and up only reverse the order of
    // opening; inside a strip the new picture still grows from its left or top edge.
    switch (effect) {
    case EFFECT_BLINDS_RIGHT: return x / 20;
    case EFFECT_BLINDS_LEFT: return 39 - x / 20;
    case EFFECT_BLINDS_DOWN: return y / 20;
    default: return 29 - y / 20;
    }
}

TEST_P(BlindsTest, RepaintsOldAndOpensStrips)
{
    const BlindCase c = GetParam();
    Screens s;
    // The arguments 7, 3, 4, 10, 10 must have no influence: the expected screen below does not use
    // them. Only x matters, as the number of strips to skip in the horizontal blinds.
    int r = RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), c.skip, 7, 3, 4, 10, 10, c.p, 0);
    EXPECT_EQ(r, 0);
    // Each strip starts one step of n after the one before it. At p = 100, n = 23: strips 0 to 3
    // are fully open, strip 5 is 18 wide and strip 23 is still closed. At p = 255, n = 59 and
    // strip 39 just reaches 20. A negative n leaves every strip closed.
    int n = c.p * 60 / 256;
    bool vertical = c.effect == EFFECT_BLINDS_RIGHT || c.effect == EFFECT_BLINDS_LEFT;
    Model want = Expect(
        [&](int x, int y) {
            int k = BlindStrip(c.effect, x, y);
            // Skipped strips are counted in opening order, so for the blinds up a skip of 4 holds
            // back the lowest four, rows 520 to 599. A skip of 30 holds back all of them and a
            // negative one none.
            if (!vertical && k < c.skip) return false;
            int within = vertical ? x % 20 : y % 20;
            return within < Clamp20(n - k);
        },
        ID_OLD);
    EXPECT_TRUE(SameAs(*s.dst, want));
}

// For the 30 horizontal strips 209 is the last step before completion: n = 48 leaves strip 29 at
// 19 pixels, and 210 would fill it.
INSTANTIATE_TEST_SUITE_P(Progress, BlindsTest,
                         ::testing::Values(BlindCase{EFFECT_BLINDS_RIGHT, 0, 0}, BlindCase{EFFECT_BLINDS_RIGHT, 4, 0},
                                           BlindCase{EFFECT_BLINDS_RIGHT, 5, 0},
                                           BlindCase{EFFECT_BLINDS_RIGHT, 100, 0},
                                           BlindCase{EFFECT_BLINDS_RIGHT, 255, 0},
                                           BlindCase{EFFECT_BLINDS_RIGHT, -40, 0},
                                           BlindCase{EFFECT_BLINDS_LEFT, 5, 0}, BlindCase{EFFECT_BLINDS_LEFT, 130, 0},
                                           BlindCase{EFFECT_BLINDS_LEFT, 255, 0},
                                           BlindCase{EFFECT_BLINDS_DOWN, 90, 0},
                                           BlindCase{EFFECT_BLINDS_DOWN, 209, 0},
                                           BlindCase{EFFECT_BLINDS_DOWN, 255, 10},
                                           BlindCase{EFFECT_BLINDS_DOWN, 150, 30},
                                           BlindCase{EFFECT_BLINDS_DOWN, 150, -3},
                                           BlindCase{EFFECT_BLINDS_UP, 90, 0}, BlindCase{EFFECT_BLINDS_UP, 200, 4},
                                           BlindCase{EFFECT_BLINDS_UP, 300, 0}));

TEST(Blinds, FirstStripOpensAtProgressFive)
{
    Screens s;
    DrawBlindsRight(s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, 4, 0);
    EXPECT_EQ(s.dst->GetPixel(0, 0), Code(ID_OLD, 0, 0));
    // 4 * 60 / 256 is 0 but 5 * 60 / 256 is 1. That opens one column of strip 0, while strip 1
    // gets 1 - 1 = 0.
    DrawBlindsRight(s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, 5, 0);
    EXPECT_EQ(s.dst->GetPixel(0, 300), Code(ID_NEW, 0, 300));
    EXPECT_EQ(s.dst->GetPixel(1, 300), Code(ID_OLD, 1, 300));
    EXPECT_EQ(s.dst->GetPixel(20, 300), Code(ID_OLD, 20, 300));
}

TEST(Blinds, SkippedStripsKeepTheOldPicture)
{
    Screens s;
    // Skipping 10 strips of 20 rows keeps rows 0 to 199 old. Strip 10 has n - k = 49, clamped to
    // 20, so it is fully open at row 200.
    DrawBlindsDown(s.dst.get(), s.newPic.get(), s.oldPic.get(), 10, 0, 0, 0, W, H, 255, 0);
    for (int y : {0, 199}) EXPECT_EQ(s.dst->GetPixel(400, y), Code(ID_OLD, 400, y));
    EXPECT_EQ(s.dst->GetPixel(400, 200), Code(ID_NEW, 400, 200));
}

// ---- Outward and inward blinds -----------------------------------------

struct SplitCase {
    int effect;
    int p;
};

class SplitBlindsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBlindsTest, OpensStripsOverTheDestination)
{
    const SplitCase c = GetParam();
    Screens s;
    RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, c.p, 0);
    Model want = Expect(
        [&](int x, int) {
            // The left edge of the pixel's strip, from which both distances below are measured.
            int x0 = x / 20 * 20;
            int open = 0;
            if (c.effect == EFFECT_BLINDS_OUTWARD) {
                int n = c.p * 60 / 256;
                // The distance from the centre is not symmetric: the strip at 400 has k = 0 and
                // the one at 380 has k = 1. The right end stops at k = 19 but the left end reaches
                // 20.
                int k = x0 >= 400 ? (x0 - 400) / 20 : (400 - x0) / 20;
                open = Clamp20(n - k);
            } else {
                int n = c.p * 40 / 256;
                // A strip takes the larger of its openings from the two sides. The strip at 0 has
                // distance 0, the one at 780 has distance 1, so the left side is one step ahead:
                // at p = 7, n = 1 and only the leftmost strip has opened.
                open = std::max(Clamp20(n - x0 / 20), Clamp20(n - (800 - x0) / 20));
            }
            return x - x0 < open;
        },
        ID_DST);
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(Progress, SplitBlindsTest,
                         ::testing::Values(SplitCase{EFFECT_BLINDS_OUTWARD, 0}, SplitCase{EFFECT_BLINDS_OUTWARD, 5},
                                           SplitCase{EFFECT_BLINDS_OUTWARD, 77},
                                           SplitCase{EFFECT_BLINDS_OUTWARD, 170},
                                           SplitCase{EFFECT_BLINDS_OUTWARD, 171},
                                           SplitCase{EFFECT_BLINDS_OUTWARD, 255}, SplitCase{EFFECT_BLINDS_INWARD, 7},
                                           SplitCase{EFFECT_BLINDS_INWARD, 140},
                                           SplitCase{EFFECT_BLINDS_INWARD, 255}));

TEST(SplitBlinds, LeftmostStripIsLastToOpen)
{
    Screens s;
    // 170 * 60 / 256 is 39 and the strip at 0 has k = 20, so its twentieth column is closed until
    // 171 makes n = 40.
    DrawBlindsOutward(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, W, H, 170, 0);
    EXPECT_EQ(s.dst->GetPixel(19, 10), Code(ID_DST, 19, 10));
    DrawBlindsOutward(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, W, H, 171, 0);
    EXPECT_EQ(s.dst->GetPixel(19, 10), Code(ID_NEW, 19, 10));
}

TEST(SplitBlinds, InwardCentreStripIsNineteenOpenAtTheEnd)
{
    Screens s;
    // n = 255 * 40 / 256 = 39. The strip at 400 is 20 strips from either side and opens 39 - 20 =
    // 19; its neighbours at 380 and 420 have a distance of 19 and are full.
    DrawBlindsInward(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, W, H, 255, 0);
    EXPECT_EQ(s.dst->GetPixel(418, 5), Code(ID_NEW, 418, 5));
    EXPECT_EQ(s.dst->GetPixel(419, 5), Code(ID_DST, 419, 5));
}

// ---- Reveals ------------------------------------------------------------

struct RevealCase {
    int effect;
    int p;
};

class RevealTest : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealTest, RevealsTheRegion)
{
    const RevealCase c = GetParam();
    Screens s;
    // The nines are no real rectangle: the reveals must cover their share of the whole screen
    // whatever is passed here.
    EXPECT_EQ(RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), 9, 9, 9, 9, 9, 9, c.p, 0), 0);
    // Half extents a and b for the reveals about the centre or from both sides, full extents cw
    // and ch for the corner. At p = 64 they are 100, 75, 200 and 150. At 300 they exceed the
    // screen, so every region covers it completely; at -5 they are negative and every region is
    // empty.
    int a = FloorDiv(c.p * 400, 256);
    int b = FloorDiv(c.p * 300, 256);
    int cw = FloorDiv(c.p * 800, 256);
    int ch = FloorDiv(c.p * 600, 256);
    // The ranges are half-open, so 2 * a columns show. At p = 255, a = 398 and columns 0, 1, 798
    // and 799 still hold the destination.
    auto inX = [&](int x) { return x >= 400 - a && x < 400 + a; };
    auto inY = [&](int y) { return y >= 300 - b && y < 300 + b; };
    Model want = Expect(
        [&](int x, int y) {
            switch (c.effect) {
            case EFFECT_REVEAL_FROM_CENTRE_X: return inX(x);
            case EFFECT_REVEAL_FROM_SIDES: return a > 0 && (x < a || x >= 800 - a);
            case EFFECT_REVEAL_FROM_CENTRE_Y: return inY(y);
            case EFFECT_REVEAL_FROM_TOP_BOTTOM: return b > 0 && (y < b || y >= 600 - b);
            case EFFECT_REVEAL_FROM_CENTRE: return inX(x) && inY(y);
            default: return x < cw && y < ch;
            }
        },
        ID_DST);
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, RevealTest, ::testing::ValuesIn([] {
        std::vector<RevealCase> cases;
        // This needs the reveal effects to be numbered consecutively. Any other effect numbered
        // between these two would be checked as a corner reveal, the default case above.
        for (int e = EFFECT_REVEAL_FROM_CENTRE_X; e <= EFFECT_REVEAL_FROM_CORNER; ++e)
            for (int p : {-5, 0, 1, 64, 200, 255, 300}) cases.push_back({e, p});
        return cases;
    }()));

// ---- Rolls --------------------------------------------------------------

struct RollCase {
    int effect;
    int p;
};

class RollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollTest, SmearsFromTheMovingLine)
{
    const RollCase c = GetParam();
    Screens s;
    RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), 5, 5, 5, 5, 5, 5, c.p, 0);
    bool down = c.effect == EFFECT_ROLL_DOWN;
    // The moving line n is scaled by the last index, 599 or 799, and not by the size. It is cut to
    // 16 bits, which changes nothing at the progress values used here.
    int n = static_cast<int16_t>(FloorDiv(c.p * (down ? 599 : 799), 256));
    Model want(W, H, ID_DST);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Lines before n repeat line n and the others show themselves. Rolling down at p =
            // 128, n = 299: rows 0 to 299 all show row 299 and the rest of the new picture is in
            // place. With n at 0 or below the whole new picture shows.
            int sx = down ? x : std::max(x, n);
            int sy = down ? std::max(y, n) : y;
            // A line whose source lies beyond the new picture is not drawn.
            if (sx < W && sy < H) want.At(x, y) = Code(ID_NEW, sx, sy);
        }
    }
    EXPECT_TRUE(SameAs(*s.dst, want));
}

// Progress 300 puts the line at row 701, below the new picture, so no row has a source and the
// destination must stay as it was.
INSTANTIATE_TEST_SUITE_P(Progress, RollTest,
                         ::testing::Values(RollCase{EFFECT_ROLL_DOWN, 0}, RollCase{EFFECT_ROLL_DOWN, 1},
                                           RollCase{EFFECT_ROLL_DOWN, 128}, RollCase{EFFECT_ROLL_DOWN, 255},
                                           RollCase{EFFECT_ROLL_DOWN, -50}, RollCase{EFFECT_ROLL_DOWN, 300},
                                           RollCase{EFFECT_ROLL_RIGHT, 0}, RollCase{EFFECT_ROLL_RIGHT, 77},
                                           RollCase{EFFECT_ROLL_RIGHT, 255}));

// The roll right draws row by row; each column must still come out as its
// own column copy draws it, on pictures smaller or larger than the screen.
TEST(RollRight, ClipsLikeItsColumnCopies)
{
    struct Sizes { int dstW, dstH, newW, newH; };
    // Destinations and new pictures on both sides of 800 x 600 try each clipping separately. In
    // the 900 x 650 destination, columns from 800 and rows from 600 must stay untouched.
    for (const Sizes z : {Sizes{300, 200, 800, 600}, Sizes{800, 600, 500, 400}, Sizes{900, 650, 850, 700},
                          Sizes{800, 600, 810, 590}, Sizes{800, 600, 800, 600}}) {
        const Model newM(z.newW, z.newH, ID_NEW);
        auto newPic = MakePicture(newM);
        // For the new picture 500 wide, 160 gives n = 499, its last column: columns 0 to 499
        // repeat it and those from 500 on have no source. 600 gives n = 1872, beyond every new
        // picture.
        for (int p : {-40, 0, 1, 100, 160, 255, 600}) {
            // Each progress needs a fresh destination, or columns that must stay undrawn would
            // show what the previous step left there.
            auto dst = MakePicture(z.dstW, z.dstH, ID_DST);
            Model want(z.dstW, z.dstH, ID_DST);
            const int n = static_cast<int16_t>((p * 799) >> 8);
            for (int i = 0; i < 800; ++i) ModelCopy(want, i, 0, newM, std::max(i, n), 0, 1, 600);
            DrawRollRight(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, p, 0);
            EXPECT_TRUE(SameAs(*dst, want)) << z.dstW << "x" << z.dstH << " from " << z.newW << "x" << z.newH
                                            << " at " << p;
        }
    }
}

// Within one picture the columns left of n take column n before it is
// copied onto itself.
TEST(RollRight, WithinOnePicture)
{
    Model m(800, 600, ID_NEW);
    auto pic = MakePicture(m);
    const int n = (128 * 799) >> 8;
    Model want = m;
    // The model is source and target at once. Columns 0 to 398 read column 399, which is only ever
    // overwritten with itself, so the result is the same as from a separate picture.
    for (int i = 0; i < 800; ++i) ModelCopy(want, i, 0, want, std::max(i, n), 0, 1, 600);
    DrawRollRight(pic.get(), pic.get(), nullptr, 0, 0, 0, 0, 0, 0, 128, 0);
    EXPECT_TRUE(SameAs(*pic, want));
}

TEST(Roll, EndsAtRow596AndColumn795)
{
    Screens s;
    // Even at 255 the line stops short of the edge: 255 * 599 / 256 = 596 and 255 * 799 / 256 =
    // 795. Row 597 lies past the line and already shows itself.
    DrawRollDown(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ(s.dst->GetPixel(3, 0), Code(ID_NEW, 3, 596));
    EXPECT_EQ(s.dst->GetPixel(3, 597), Code(ID_NEW, 3, 597));
    DrawRollRight(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ(s.dst->GetPixel(0, 9), Code(ID_NEW, 795, 9));
}

// ---- Iris ---------------------------------------------------------------

struct IrisCase {
    int pw, ph;       // picture size
    int x, y, w, h;   // rectangle
    int p;
};

class IrisTest : public ::testing::TestWithParam<IrisCase> {};

TEST_P(IrisTest, ChordPerRow)
{
    const IrisCase c = GetParam();
    auto newPic = MakePicture(c.pw, c.ph, ID_NEW);
    auto dst = MakePicture(c.pw, c.ph, ID_DST);
    // The source corner 99, 99 lies outside the small pictures and must not matter: the iris shows
    // the new picture at the destination's own coordinates, as `reveal` expects.
    int r = DrawIris(dst.get(), newPic.get(), nullptr, c.x, c.y, 99, 99, c.w, c.h, c.p, 0);
    Model want(c.pw, c.ph, ID_DST);
    auto reveal = [&](int u, int v) {
        int px = c.x + u, py = c.y + v;
        // The rectangle may stick out of the picture, as in the case at -6, 20, and those pixels
        // are dropped.
        if (want.Inside(px, py)) want.At(px, py) = Code(ID_NEW, px, py);
    };
    // From 256 on the whole rectangle is copied and the result changes to 1; before that it is 0,
    // even when nothing is drawn.
    if (c.p >= 256) {
        EXPECT_EQ(r, 1);
        for (int v = 0; v < c.h; ++v)
            for (int u = 0; u < c.w; ++u) reveal(u, v);
    } else {
        EXPECT_EQ(r, 0);
        if (c.p > 0) {
            // The circle's diameter: for 30 x 20 at p = 128 it is 50 * 128 >> 8 = 25. At p = 1 it
            // is 0 and no row is drawn.
            int d = (c.w + c.h) * c.p >> 8;
            int cx = c.w >> 1, cy = c.h >> 1;
            for (int i = cy - (d >> 1); i < cy + (d >> 1); ++i) {
                int f = i - cy;
                // The chord at distance f from the centre, 2 * sqrt(r * r - f * f) written with
                // the diameter and truncated. Since f stays within d >> 1 of the centre, the root
                // never gets a negative number.
                int g = static_cast<int>(std::sqrt(static_cast<double>(d * d - 4 * f * f)));
                // When the left edge has to be cut at 0, the chord is already wider than the
                // rectangle, so the next line makes the row full.
                int left = std::max(0, cx - (g >> 1));
                if (left + g > c.w) g = c.w - left;
                // Rows above the rectangle fold onto row 0. They cannot widen it, because i = 0 is
                // nearer to the centre and has the longer chord.
                int row = std::max(i, 0);
                if (row + 1 > c.h) continue;
                for (int u = left; u < left + g; ++u) reveal(u, row);
            }
        }
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(Progress, IrisTest,
                         ::testing::Values(IrisCase{40, 30, 3, 2, 30, 20, -1}, IrisCase{40, 30, 3, 2, 30, 20, 0},
                                           IrisCase{40, 30, 3, 2, 30, 20, 1}, IrisCase{40, 30, 3, 2, 30, 20, 30},
                                           IrisCase{40, 30, 3, 2, 30, 20, 128},
                                           IrisCase{40, 30, 3, 2, 30, 20, 220},
                                           IrisCase{40, 30, 3, 2, 30, 20, 255},
                                           IrisCase{40, 30, 3, 2, 30, 20, 256},
                                           IrisCase{40, 30, -6, 20, 30, 20, 200},
                                           IrisCase{W, H, 0, 0, W, H, 183}));

TEST(Iris, FirstStepIsACircleOfDiameterFive)
{
    Screens s;
    // d = 1400 >> 8 = 5, and f runs from -2 to 1 because the row range is half-open, so the circle
    // has one row fewer below its centre. Its chords are the truncated roots of 9, 21, 25 and 21.
    DrawIris(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, W, H, 1, 0);
    // Rows 298 to 301 with chords 3, 4, 5 and 4.
    struct Span {
        int row, left, width;
    };
    for (Span sp : {Span{298, 399, 3}, Span{299, 398, 4}, Span{300, 398, 5}, Span{301, 398, 4}}) {
        EXPECT_EQ(s.dst->GetPixel(sp.left - 1, sp.row), Code(ID_DST, sp.left - 1, sp.row));
        EXPECT_EQ(s.dst->GetPixel(sp.left, sp.row), Code(ID_NEW, sp.left, sp.row));
        int last = sp.left + sp.width - 1;
        EXPECT_EQ(s.dst->GetPixel(last, sp.row), Code(ID_NEW, last, sp.row));
        EXPECT_EQ(s.dst->GetPixel(last + 1, sp.row), Code(ID_DST, last + 1, sp.row));
    }
    EXPECT_EQ(s.dst->GetPixel(400, 297), Code(ID_DST, 400, 297));
    EXPECT_EQ(s.dst->GetPixel(400, 302), Code(ID_DST, 400, 302));
}

TEST(Iris, CoversTheScreenFrom183)
{
    Screens s;
    // 1400 * 183 >> 8 is 1000, exactly the screen's diagonal: row 0 has the chord sqrt(1000000 -
    // 360000) = 800. At 182 the diameter is 995 and the chord only 793, which misses the corners.
    DrawIris(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, W, H, 183, 0);
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}})
        EXPECT_EQ(s.dst->GetPixel(x, y), Code(ID_NEW, x, y));
}

}  // namespace
