// Streaks, soft-edged wipes and band slides on the 800x600 screen.
// Streak lengths are worked out from the generator and the (virtual) clock;
// the soft wipes' opacity per line from the ramp's position; the band
// slides from their budget, with hand-worked pixels for chosen steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "TransitionTestSupport.h"
#include "graphics/effects/EffectRandom.h"
#include "platform/Platform.h"
#include "platform/Time.h"

namespace {

using namespace transition_test;

constexpr int W = 800;
constexpr int H = 600;

using Screens = CodedPictures<W, H>;

// ---- Streaks ------------------------------------------------------------

struct StreakCase {
    int effect;
    std::vector<int> steps;  // progress of the successive steps
};

class StreakTest : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakTest, LinesShowTheLongestLengthSoFar)
{
    const StreakCase c = GetParam();
    // The headless clock moves on SleepMs, so the time read for the model below is the same one
    // that the effect sees.
    platform::SelectBackend(platform::Backend::Headless);
    // Moves the clock on before the first step: at a reading of 0 the product with the random
    // number would be 0 and each speed would be 16.
    platform::SleepMs(7919);
    Screens s;
    bool rows = c.effect == EFFECT_STREAKS_LEFT || c.effect == EFFECT_STREAKS_RIGHT;
    int lines = rows ? H : W;
    std::vector<int> longest(lines, 0);
    const uint32_t seed = 4242;
    EffectSrand(seed);
    Lcg g{seed};
    for (int p : c.steps) {
        uint32_t now = platform::NowMs();
        // The scale grows from 1 at p = 0 to 40 at p = 255. The shift rounds down, so p = -20
        // gives -4 + 1 = -3; the lengths turn negative and no line is drawn.
        int scale = static_cast<int16_t>((p * 40) >> 8) + 1;
        for (int k = 0; k < lines; ++k) {
            // The product is taken in 32 unsigned bits and may wrap. The remainder is therefore 0
            // to 9 and the speed 16 to 25. Numbers are drawn in line order, one per line and step.
            int speed = static_cast<int>((static_cast<uint32_t>(g.Next()) * now) % 10) + 16;
            // A step never takes back pixels drawn earlier, so a line shows its longest length
            // even when a later step draws a shorter one. At p = 100 the scale is 16 and lengths
            // run from 256 to 400.
            longest[k] = std::max(longest[k], speed * scale);
        }
        // The rectangle 1, 2, 3, 4, 5, 6 does not enter the model: the streaks are expected to
        // cover the whole screen regardless of it.
        EXPECT_EQ(RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), 1, 2, 3, 4, 5, 6, p, 0), 0);
        // Advances the clock after the step, so the next step works out its speeds from another
        // time.
        platform::SleepMs(16);
    }
    Model want(W, H, ID_DST);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            bool isNew = false;
            switch (c.effect) {
            case EFFECT_STREAKS_LEFT: isNew = x < longest[y]; break;
            case EFFECT_STREAKS_RIGHT: isNew = x >= W - longest[y]; break;
            case EFFECT_STREAKS_TOP: isNew = y < longest[x]; break;
            default: isNew = y >= H - longest[x]; break;
            }
            if (isNew) want.At(x, y) = Code(ID_NEW, x, y);
        }
    }
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(Steps, StreakTest,
                         ::testing::Values(StreakCase{EFFECT_STREAKS_LEFT, {0}}, StreakCase{EFFECT_STREAKS_LEFT, {0, 7, 8}},
                                           StreakCase{EFFECT_STREAKS_LEFT, {100, 101, 150, 255}},
                                           StreakCase{EFFECT_STREAKS_RIGHT, {3, 60, 61}},
                                           StreakCase{EFFECT_STREAKS_RIGHT, {250, 255}},
                                           StreakCase{EFFECT_STREAKS_TOP, {0, 90}},
                                           StreakCase{EFFECT_STREAKS_TOP, {200, 201}},
                                           StreakCase{EFFECT_STREAKS_BOTTOM, {10, 120}},
                                           StreakCase{EFFECT_STREAKS_BOTTOM, {240, 255}},
                                           StreakCase{EFFECT_STREAKS_LEFT, {-20}}));

TEST(Streak, FirstStepCopiesSixteenToTwentyFivePixelsOfEveryRow)
{
    platform::SleepMs(3);
    Screens s;
    // At p = 0 the scale is 1 and the lengths are the bare speeds, 16 to 25. Column 15 is then new
    // and column 25 untouched in each row, whatever the seed and the clock.
    DrawStreaksLeft(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int y = 0; y < H; ++y) {
        EXPECT_EQ(s.dst->GetPixel(15, y), Code(ID_NEW, 15, y));
        EXPECT_EQ(s.dst->GetPixel(25, y), Code(ID_DST, 25, y));
    }
}

// ---- Soft wipes ---------------------------------------------------------

// The opacity of the ramp line on column (or row) `pos` at progress p, or
// the two opacities for the outward wipes; -1 where no line lies.
std::array<int, 2> RampOpacity(int effect, int p, int pos)
{
    // A line's index in the ramp is also its opacity. Index 0 lies in the ramp but changes
    // nothing, since SoftStep starts at 1.
    auto inRamp = [](int i, int limit) { return i >= 0 && i <= std::min(255, limit) ? i : -1; };
    switch (effect) {
    // The edge travels 1056 = 800 + 256 columns, so the ramp's full width can cross the screen. At
    // p = 2 the edge is at 8 and column 0 has opacity 8. Columns more than 255 behind the edge are
    // not drawn in this step and keep what earlier steps left.
    case EFFECT_SOFT_WIPE_RIGHT: return {inRamp(static_cast<int16_t>((p * 1056) >> 8) - pos, 255), -1};
    // The 512 cancels against the 1312, leaving pos - 800 + edge. At p = 2 column 799 gets 799 -
    // 1312 + 520 = 7.
    case EFFECT_SOFT_WIPE_LEFT: return {inRamp(pos - 1312 + static_cast<int16_t>(((p * 1056) >> 8) + 512), 255), -1};
    case EFFECT_SOFT_WIPE_DOWN: return {inRamp(static_cast<int16_t>((p * 856) >> 8) - pos, 255), -1};
    case EFFECT_SOFT_WIPE_UP: return {inRamp(pos - 1112 + static_cast<int16_t>(((p * 856) >> 8) + 512), 255), -1};
    case EFFECT_SOFT_WIPE_OUT_X: {
        // Two ramps grow from column 400, each half as far as the one-sided edge. While half is at
        // most 255 both end on the centre column. At p = 128 half is 264, so the left ramp covers
        // columns 136 to 391 and the right one 409 to 664, leaving the middle to earlier steps.
        int half = (p * 1056) >> 9;
        return {inRamp(pos - (400 - half), half), inRamp(400 + half - pos, half)};
    }
    default: {
        int half = (p * 856) >> 9;
        return {inRamp(pos - (300 - half), half), inRamp(300 + half - pos, half)};
    }
    }
}

bool ColumnWipe(int effect)
{
    return effect == EFFECT_SOFT_WIPE_RIGHT || effect == EFFECT_SOFT_WIPE_LEFT || effect == EFFECT_SOFT_WIPE_OUT_X;
}

// One running step on the model: every pixel under a ramp line of
// opacity a >= 1 becomes the blend of the new pixel over it.
void SoftStep(Model& m, int effect, int p)
{
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Where both outward ramps meet, the pixel is blended twice, the second time over the
            // first result.
            for (int a : RampOpacity(effect, p, ColumnWipe(effect) ? x : y)) {
                if (a >= 1) m.At(x, y) = BlendPixel(Code(ID_NEW, x, y), m.At(x, y), a);
            }
        }
    }
}

struct SoftCase {
    int effect;
    std::vector<int> steps;
};

class SoftWipeTest : public ::testing::TestWithParam<SoftCase> {};

TEST_P(SoftWipeTest, BlendsTheRampOverTheDestination)
{
    const SoftCase c = GetParam();
    Screens s;
    Model want(W, H, ID_DST);
    for (int p : c.steps) {
        int r = RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, 3, 3, p, 0);
        // From 255 on the step is final: the whole new picture is expected and the return value
        // turns from 0 to 1, whatever earlier steps drew. The steps {120, 400} check this for a p
        // beyond the range.
        if (p >= 255) {
            EXPECT_EQ(r, 1);
            want = Model(W, H, ID_NEW);
        } else {
            EXPECT_EQ(r, 0);
            // Steps run on one model without a reset, so {2, 3} blends the second ramp over the
            // first. At p <= 0 the destination must stay untouched.
            if (p > 0) SoftStep(want, c.effect, p);
        }
    }
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SoftWipeTest, ::testing::ValuesIn([] {
        std::vector<SoftCase> cases;
        // Relies on consecutive values from EFFECT_SOFT_WIPE_RIGHT to EFFECT_SOFT_WIPE_OUT_Y.
        for (int e = EFFECT_SOFT_WIPE_RIGHT; e <= EFFECT_SOFT_WIPE_OUT_Y; ++e) {
            for (std::vector<int> steps : std::vector<std::vector<int>>{{0}, {1}, {2, 3}, {90}, {200, 201}, {254},
                                                                        {255}, {-3}, {120, 400}})
                cases.push_back({e, steps});
        }
        return cases;
    }()));

TEST(SoftWipe, FirstStepBlendsColumnsZeroToFour)
{
    Screens s;
    // At p = 1 the edge is 1056 >> 8 = 4, so column x gets opacity 4 - x and column 4, at opacity
    // 0, keeps its pixel.
    DrawSoftWipeRight(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, 1, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.dst->GetPixel(x, 77), BlendPixel(Code(ID_NEW, x, 77), Code(ID_DST, x, 77), 4 - x));
    EXPECT_EQ(s.dst->GetPixel(4, 77), Code(ID_DST, 4, 77));
}

TEST(SoftWipe, OutwardCentreColumnTakesBothRamps)
{
    Screens s;
    // At p = 1 half is 1056 >> 9 = 2: column 400 takes opacity 2 from each ramp, its neighbours
    // take 1 from one ramp, and columns 398 and 402 sit at opacity 0.
    DrawSoftWipeOutX(s.dst.get(), s.newPic.get(), nullptr, 0, 0, 0, 0, 0, 0, 1, 0);
    uint32_t n = Code(ID_NEW, 400, 9), d = Code(ID_DST, 400, 9);
    EXPECT_EQ(s.dst->GetPixel(400, 9), BlendPixel(n, BlendPixel(n, d, 2), 2));
    EXPECT_EQ(s.dst->GetPixel(399, 9), BlendPixel(Code(ID_NEW, 399, 9), Code(ID_DST, 399, 9), 1));
    EXPECT_EQ(s.dst->GetPixel(401, 9), BlendPixel(Code(ID_NEW, 401, 9), Code(ID_DST, 401, 9), 1));
    EXPECT_EQ(s.dst->GetPixel(398, 9), Code(ID_DST, 398, 9));
    EXPECT_EQ(s.dst->GetPixel(402, 9), Code(ID_DST, 402, 9));
}

// With y = 10 and sy = 0 each ramp column first copies the destination's
// own column from row 0 onto row 10, top to bottom, so the column below
// row 10 repeats its first ten rows, and the new picture's rows from 0 are
// blended over that.
TEST(SoftWipe, ColumnsAtAnotherRowCopyTheDestinationOverItself)
{
    Screens s;
    DrawSoftWipeRight(s.dst.get(), s.newPic.get(), nullptr, 0, 10, 0, 0, 0, 0, 3, 0);  // n = 12
    for (int x : {0, 5, 11}) {
        int a = 12 - x;
        for (int y = 0; y < 10; ++y) EXPECT_EQ(s.dst->GetPixel(x, y), Code(ID_DST, x, y));
        for (int y : {10, 13, 19, 20, 255, 599}) {
            // Row 23, for example, would hold the destination's row 3, and row 599 holds row 9
            // (589 % 10). The new pixel above it comes from row y - 10, as sy is 0.
            uint32_t under = Code(ID_DST, x, (y - 10) % 10);
            EXPECT_EQ(s.dst->GetPixel(x, y), BlendPixel(Code(ID_NEW, x, y - 10), under, a)) << x << "," << y;
        }
    }
    // Column 12 is the ramp's line of opacity 0. Blending nothing is not enough here: the copy of
    // the column over itself must be left out too, or row 50 would show row 0.
    EXPECT_EQ(s.dst->GetPixel(12, 50), Code(ID_DST, 12, 50));
}

// ---- Column effects on pictures of other sizes -------------------------

// The column streaks and soft wipes draw row by row; every column must
// still come out as its own column blit draws it: clipped to the
// destination, and refused where the cut column leaves the new picture.
struct ColumnSizeCase {
    int dstW, dstH, newW, newH;
    int y;  // the y and sy arguments of the column soft wipes
};

// The sizes cover a destination smaller than the screen, a new picture smaller than the lines, and
// both larger. The y values shift the lines down and, with -4, above the top edge.
const ColumnSizeCase COLUMN_SIZES[] = {
    {800, 600, 800, 600, 0}, {800, 600, 800, 600, 9},  {800, 600, 800, 600, -4}, {300, 200, 800, 600, 0},
    {800, 600, 500, 400, 0}, {900, 650, 850, 700, 0},  {900, 650, 850, 700, 30}, {800, 600, 810, 590, 0},
    {1100, 620, 1100, 620, 0},
};

// The column wipes' lines on the model, in the order the lines are drawn.
void ModelColumnWipe(Model& m, const Model& newM, int effect, int p, int y)
{
    if (effect == EFFECT_SOFT_WIPE_RIGHT) {
        int n = static_cast<int16_t>((p * 1056) >> 8);
        // Lines right of column 800 are skipped even if the destination is wider, while column 800
        // itself is still drawn when it exists.
        for (int i = 0; i < 256; ++i)
            if (n - i <= 800) ModelBlendRect(m, n - i, y, newM, nullptr, n - i, y, 1, 600, i);
    } else if (effect == EFFECT_SOFT_WIPE_LEFT) {
        int mm = static_cast<int16_t>(((p * 1056) >> 8) + 512);
        // There is no such limit for this wipe. At p = 1 mm is 516 and the lines cover columns 796
        // to 1051, which a destination 1100 pixels wide shows in full.
        for (int i = 0; i < 256; ++i) ModelBlendRect(m, 1312 - mm + i, y, newM, nullptr, 1312 - mm + i, y, 1, 600, i);
    } else {
        int half = (p * 1056) >> 9;
        // Left and right lines are drawn in turn, and both start at row 0: y does not apply to the
        // outward wipe. Up to half = 255 the last pair falls twice on column 400.
        for (int i = 0; i < 256 && i <= half; ++i) {
            ModelBlendRect(m, 400 - half + i, 0, newM, nullptr, 400 - half + i, 0, 1, 600, i);
            ModelBlendRect(m, 400 + half - i, 0, newM, nullptr, 400 + half - i, 0, 1, 600, i);
        }
    }
}

class ColumnEffectSizeTest : public ::testing::TestWithParam<ColumnSizeCase> {};

TEST_P(ColumnEffectSizeTest, SoftWipesClipLikeTheirColumnBlits)
{
    const ColumnSizeCase c = GetParam();
    const Model newM(c.newW, c.newH, ID_NEW);
    for (int effect : {EFFECT_SOFT_WIPE_RIGHT, EFFECT_SOFT_WIPE_LEFT, EFFECT_SOFT_WIPE_OUT_X}) {
        auto dst = MakePicture(c.dstW, c.dstH, ID_DST);
        auto newPic = MakePicture(newM);
        auto oldPic = MakePicture(c.dstW, c.dstH, ID_OLD);
        Model want(c.dstW, c.dstH, ID_DST);
        // The destination is kept from step to step, so each ramp is blended over the earlier ones
        // and a difference in one step can carry into the final comparison.
        for (int p : {1, 40, 128, 129, 230, 254}) {
            // The same c.y is passed for y and sy, so each line reads the new picture at the row
            // it writes.
            RunEffect(effect, dst.get(), newPic.get(), oldPic.get(), 0, c.y, 0, c.y, 800, 600, p, 0);
            ModelColumnWipe(want, newM, effect, p, c.y);
        }
        EXPECT_TRUE(SameAs(*dst, want)) << "effect " << effect;
    }
}

TEST_P(ColumnEffectSizeTest, StreaksClipLikeTheirColumnBlits)
{
    const ColumnSizeCase c = GetParam();
    platform::SelectBackend(platform::Backend::Headless);
    const Model newM(c.newW, c.newH, ID_NEW);
    for (int effect : {EFFECT_STREAKS_TOP, EFFECT_STREAKS_BOTTOM}) {
        auto dst = MakePicture(c.dstW, c.dstH, ID_DST);
        auto newPic = MakePicture(newM);
        auto oldPic = MakePicture(c.dstW, c.dstH, ID_OLD);
        Model want(c.dstW, c.dstH, ID_DST);
        const uint32_t seed = 77 + static_cast<uint32_t>(effect);
        EffectSrand(seed);
        Lcg g{seed};
        for (int p : {0, 100, 200, 255}) {
            // The clock moves before it is read and then stands until the effect has run, so both
            // sides multiply by the same time.
            platform::SleepMs(13);
            const uint32_t now = platform::NowMs();
            int scale = static_cast<int16_t>((p * 40) >> 8) + 1;
            // The streaks stop at 800 columns, so a wider destination keeps its own pixels to the
            // right.
            for (int k = 0; k < 800; ++k) {
                int length = (static_cast<int>((static_cast<uint32_t>(g.Next()) * now) % 10) + 16) * scale;
                int top = effect == EFFECT_STREAKS_TOP ? 0 : 600 - length;
                // A bottom streak longer than 600 would start above the screen: length 1000 gives
                // top -400, which becomes row 0 with length 600. A top streak keeps its full
                // length and is left to the clipping, so it can reach past row 600 on a taller
                // destination.
                if (top <= 0) {
                    top = 0;
                    length = effect == EFFECT_STREAKS_TOP ? length : 600;
                }
                // Each step's column is copied on its own instead of keeping a maximum: a longer
                // column may be refused after a shorter one was drawn, and then the shorter one
                // must stay.
                ModelCopy(want, k, top, newM, k, top, 1, length);
            }
            RunEffect(effect, dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, p, 0);
        }
        EXPECT_TRUE(SameAs(*dst, want)) << "effect " << effect;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ColumnEffectSizeTest, ::testing::ValuesIn(COLUMN_SIZES));

// ---- Band slides --------------------------------------------------------

constexpr uint32_t FILL = 0x5A6B7C8D;

// The bands' steps restated on the model, bottom band first.
Model ExpectRowBands(int x, int y, int sx, int sy, int w, int h, int p)
{
    Model m(W, H, ID_DST);
    const Model newM(W, H, ID_NEW), oldM(W, H, ID_OLD);
    // The model's pixels are written directly here, so the fill has to cut its rectangle to the
    // screen itself.
    auto fill = [&](int l, int t, int r, int b) {
        for (int yy = std::max(t, 0); yy < std::min(b, H); ++yy)
            for (int xx = std::max(l, 0); xx < std::min(r, W); ++xx) m.At(xx, yy) = FILL;
    };
    // Bands keep their full 64 rows and are not cut to h. For h = 600 there are 10, the last one
    // from row 576 running past the screen; an exact multiple of 64 gets one band more.
    int n = h / 64 + 1;
    // The budget is the progress in pixels, shared out from the bottom band. For the full screen
    // it is 12800 * p / 256, or 50 per unit of p.
    int l = ((n + 3) * w + 4 * h) * p / 256;
    // Each band gets w less than the one below it, so the bands start one after another, and those
    // left without budget stay untouched.
    for (int b = n - 1; b >= 0 && l > 0; --b, l -= w) {
        int top = y + 64 * b;
        // A band has three stages: up to w a two-row line grows to the right, up to 4 * w the
        // finished line waits, and after that the pictures move.
        if (l <= w) fill(x, top, x + l, top + 2);
        else if (l <= 4 * w) fill(x, top, x + w, top + 2);
        else {
            ModelCopy(m, x, top, newM, sx, sy + 64 * b, w, 64);
            // The old band goes over the new one and slides down one row for every four pixels of
            // budget. Since lower bands are drawn first, it also covers them on its way.
            ModelCopy(m, x, top + (l - 4 * w) / 4, oldM, sx, sy + 64 * b, w, 64);
        }
    }
    return m;
}

Model ExpectColumnBands(int x, int y, int sx, int sy, int w, int h, int p)
{
    Model m(W, H, ID_DST);
    const Model newM(W, H, ID_NEW), oldM(W, H, ID_OLD);
    auto fill = [&](int l, int t, int r, int b) {
        for (int yy = std::max(t, 0); yy < std::min(b, H); ++yy)
            for (int xx = std::max(l, 0); xx < std::min(r, W); ++xx) m.At(xx, yy) = FILL;
    };
    int n = w / 64 + 1;
    // For the full screen n is 13 and the budget 20 * 600 * p / 256. Each band to the left gets h
    // less than its right neighbour.
    int l = (n + 7) * h * p / 256;
    for (int b = n - 1; b >= 0 && l > 0; --b, l -= h) {
        int left = x + 64 * b;
        // The line is two columns wide and grows upward from the bottom edge, so its lower end
        // stays fixed.
        if (l <= h) fill(left, y + h - l, left + 2, y + h);
        else if (l <= 4 * h) fill(left, y, left + 2, y + h);
        else {
            // The new picture shows its top q rows while the old one is pushed down below them. q
            // is not held to h: with w = 500, h = 400 and p = 140 the budget is 3281, so the last
            // band asks for 420 rows.
            int q = (l - 4 * h) / 4;
            ModelCopy(m, left, y, newM, sx + 64 * b, sy, 64, q);
            ModelCopy(m, left, y + q, oldM, sx + 64 * b, sy, 64, h);
        }
    }
    return m;
}

struct BandCase {
    int effect;
    int x, y, sx, sy, w, h;
    int p;
};

class BandSlideTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandSlideTest, LinesThenSlides)
{
    const BandCase c = GetParam();
    Screens s;
    // The lines take the destination's fill colour, so it has to be set before the effect runs.
    s.dst->SetFillColor(FILL);
    RunEffect(c.effect, s.dst.get(), s.newPic.get(), s.oldPic.get(), c.x, c.y, c.sx, c.sy, c.w, c.h, c.p, 0);
    Model want = c.effect == EFFECT_ROW_BANDS ? ExpectRowBands(c.x, c.y, c.sx, c.sy, c.w, c.h, c.p)
                                              : ExpectColumnBands(c.x, c.y, c.sx, c.sy, c.w, c.h, c.p);
    EXPECT_TRUE(SameAs(*s.dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, BandSlideTest, ::testing::ValuesIn([] {
        std::vector<BandCase> cases;
        for (int e : {EFFECT_ROW_BANDS, EFFECT_COLUMN_BANDS}) {
            for (int p : {0, 1, 20, 100, 180, 255}) cases.push_back({e, 0, 0, 0, 0, W, H, p});
            // The source position 10, 40 differs from the destination 30, 20, so mixing the two up
            // would show.
            for (int p : {30, 140}) cases.push_back({e, 30, 20, 10, 40, 500, 400, p});
            cases.push_back({e, 700, 500, 0, 0, 300, 300, 200});  // beyond the right and bottom edges
        }
        return cases;
    }()));

TEST(BandSlide, RowBandsAtProgressOneDrawAFiftyPixelLine)
{
    Screens s;
    s.dst->SetFillColor(FILL);
    // At p = 1 the budget is 50, less than one band's 800. Band 9 alone gets a line, columns 0 to
    // 49 of rows 576 and 577, and band 8, at row 512, gets nothing.
    DrawRowBands(s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, 1, 0);
    EXPECT_EQ(s.dst->GetPixel(49, 576), FILL);
    EXPECT_EQ(s.dst->GetPixel(49, 577), FILL);
    EXPECT_EQ(s.dst->GetPixel(50, 576), Code(ID_DST, 50, 576));
    EXPECT_EQ(s.dst->GetPixel(0, 578), Code(ID_DST, 0, 578));
    EXPECT_EQ(s.dst->GetPixel(0, 512), Code(ID_DST, 0, 512));
}

// p = 100, budget 5000: band 9 new (its old band below the screen), band 8
// new, band 7 new with its old band slid 50 rows down over band 8, bands
// 6 to 4 a full line, band 3 a 200-pixel line.
TEST(BandSlide, RowBandsAtProgressHundred)
{
    Screens s;
    s.dst->SetFillColor(FILL);
    DrawRowBands(s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, 100, 0);
    EXPECT_EQ(s.dst->GetPixel(5, 599), Code(ID_NEW, 5, 599));
    // Band 7's old rows land on 448 + 50 = 498 to 561, so row 562 is the first where band 8's new
    // picture shows again.
    EXPECT_EQ(s.dst->GetPixel(5, 562), Code(ID_NEW, 5, 562));
    EXPECT_EQ(s.dst->GetPixel(5, 561), Code(ID_OLD, 5, 511));
    EXPECT_EQ(s.dst->GetPixel(5, 498), Code(ID_OLD, 5, 448));
    EXPECT_EQ(s.dst->GetPixel(5, 497), Code(ID_NEW, 5, 497));
    EXPECT_EQ(s.dst->GetPixel(5, 448), Code(ID_NEW, 5, 448));
    for (int top : {384, 320, 256}) {
        EXPECT_EQ(s.dst->GetPixel(799, top + 1), FILL);
        EXPECT_EQ(s.dst->GetPixel(799, top + 2), Code(ID_DST, 799, top + 2));
    }
    // Band 3 has 5000 - 6 * 800 = 200 left, so its line ends at column 199. Nothing remains for
    // band 2 at row 128.
    EXPECT_EQ(s.dst->GetPixel(199, 192), FILL);
    EXPECT_EQ(s.dst->GetPixel(200, 192), Code(ID_DST, 200, 192));
    EXPECT_EQ(s.dst->GetPixel(0, 128), Code(ID_DST, 0, 128));
}

TEST(BandSlide, ColumnBandsLineGrowsFromTheBottom)
{
    Screens s;
    s.dst->SetFillColor(FILL);
    // Budget 20 * 600 * 5 / 256 = 234: a 234-row line at the left of band 12.
    DrawColumnBands(s.dst.get(), s.newPic.get(), s.oldPic.get(), 0, 0, 0, 0, W, H, 5, 0);
    EXPECT_EQ(s.dst->GetPixel(768, 599), FILL);
    // The line covers columns 768 and 769 from row 600 - 234 = 366 down. With the budget used up,
    // band 11 at column 704 stays as it was.
    EXPECT_EQ(s.dst->GetPixel(769, 366), FILL);
    EXPECT_EQ(s.dst->GetPixel(769, 365), Code(ID_DST, 769, 365));
    EXPECT_EQ(s.dst->GetPixel(770, 599), Code(ID_DST, 770, 599));
    EXPECT_EQ(s.dst->GetPixel(704, 599), Code(ID_DST, 704, 599));
}

}  // namespace
