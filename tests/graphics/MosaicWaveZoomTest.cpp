// Jitter, mosaics, waves and zooms.  Row shifts come from the generator or
// the cosine of the row; expected rows are placed with the blits' clipping
// and pixel order (so the cross-fading waves, which copy the destination
// over itself, are checked against that order), mosaics and zooms from
// their block and sampling formulas.
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionTestSupport.h"
#include "graphics/effects/EffectRandom.h"
#include "graphics/effects/EffectTables.h"

namespace {

using namespace transition_test;

// ---- Jitter -------------------------------------------------------------

struct JitterCase {
    int effect;
    int p;
};

class JitterTest : public ::testing::TestWithParam<JitterCase> {};

TEST_P(JitterTest, RowsAtRandomOffsets)
{
    const JitterCase c = GetParam();
    const int x = 4, y = 2, w = 40, h = 10;
    auto newPic = MakePicture(64, 16, ID_NEW);
    auto oldPic = MakePicture(64, 16, ID_OLD);
    auto dst = MakePicture(64, 16, ID_DST);
    EnsureEffectTables();
    const uint32_t seed = 99;
    // The effect's generator and the model's start from one seed. The model takes one number per
    // row from the top down, so nothing else may draw a number from the effect's generator before
    // the effect runs.
    EffectSrand(seed);
    Lcg g{seed};
    // The source position 7, 7 appears nowhere in the model: running steps read from column 0 of
    // the row they write, the finished step from the destination's own coordinates.
    int r = RunEffect(c.effect, dst.get(), newPic.get(), oldPic.get(), x, y, 7, 7, w, h, c.p, 0);
    Model want(64, 16, ID_DST);
    const Model newM(64, 16, ID_NEW);
    if (c.p >= 256) {
        EXPECT_EQ(r, 1);
        ModelCopy(want, x, y, newM, x, y, w, h);
    } else {
        EXPECT_EQ(r, 0);
        // At p <= 0 no row is drawn. The check also keeps EFFECT_JITTER_OUT from taking a
        // remainder by a span of zero.
        for (int i = 0; c.p > 0 && i < h; ++i) {
            int span = c.effect == EFFECT_JITTER_IN ? 256 - c.p : c.p;
            // The offset is centred on zero. EFFECT_JITTER_IN at p = 240 has a span of 16, so a
            // remainder of 5 gives 5 - 8 = -3. The span shrinks as p grows for this effect and
            // widens for EFFECT_JITTER_OUT.
            int offset = g.Next() % span - span / 2;
            ModelCopy(want, x + offset, y + i, newM, 0, y + i, w, 1);
        }
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(Progress, JitterTest,
                         ::testing::Values(JitterCase{EFFECT_JITTER_IN, 0}, JitterCase{EFFECT_JITTER_IN, 1},
                                           JitterCase{EFFECT_JITTER_IN, 200}, JitterCase{EFFECT_JITTER_IN, 240},
                                           JitterCase{EFFECT_JITTER_IN, 255}, JitterCase{EFFECT_JITTER_IN, 256},
                                           JitterCase{EFFECT_JITTER_OUT, -2}, JitterCase{EFFECT_JITTER_OUT, 1},
                                           JitterCase{EFFECT_JITTER_OUT, 9}, JitterCase{EFFECT_JITTER_OUT, 30},
                                           JitterCase{EFFECT_JITTER_OUT, 255}, JitterCase{EFFECT_JITTER_OUT, 300}));

TEST(Jitter, LastStepShiftsNoRow)
{
    auto newPic = MakePicture(64, 16, ID_NEW);
    auto dst = MakePicture(64, 16, ID_DST);
    // At p = 255 the span is 1, and a remainder by 1 is 0, so the result does not depend on the
    // generator and no seed is set.
    DrawJitterIn(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 64, 16, 255, 0);
    EXPECT_TRUE(SameAs(*dst, Model(64, 16, ID_NEW)));
}

// ---- Mosaic -------------------------------------------------------------

struct MosaicCase {
    int effect;
    int p;
    int x, y, w, h;
};

class MosaicTest : public ::testing::TestWithParam<MosaicCase> {};

TEST_P(MosaicTest, BlocksTakeTheirTopLeftPixel)
{
    const MosaicCase c = GetParam();
    const int pw = 50, ph = 40;
    auto newPic = MakePicture(pw, ph, ID_NEW);
    auto dst = MakePicture(pw, ph, ID_DST);
    EXPECT_EQ(RunEffect(c.effect, dst.get(), newPic.get(), newPic.get(), c.x, c.y, 0, 0, c.w, c.h, c.p, 0), 0);
    // Block side in whole pixels. At p = 100 EFFECT_PIXELATE gives 3200 / 256 + 1 = 13 and
    // EFFECT_DEPIXELATE 4992 / 256 + 1 = 20.
    int n = c.effect == EFFECT_PIXELATE ? c.p * 32 / 256 + 1 : (256 - c.p) * 32 / 256 + 1;
    // EFFECT_PIXELATE at p = -8 works out to 0, which could not serve as a divisor below, and p =
    // -100 to -11. Both become one-pixel blocks, a plain copy.
    n = std::max(n, 1);
    Model want(pw, ph, ID_DST);
    // The rectangle may be larger than the picture, as in the 80 by 90 case, and is cut to 50 by
    // 40 first.
    int w = std::min(c.w, pw), h = std::min(c.h, ph);
    // Row 0 goes to (x, y); the other rows to their own place from column 0.
    for (int i = 0; i < w; ++i)
        if (want.Inside(c.x + i, c.y)) want.At(c.x + i, c.y) = Code(ID_NEW, i - i % n, 0);
    // These rows come after row 0 and may overwrite it. With (x, y) = (3, 2), row 0 first fills
    // columns 3 to 49 of row 2; then j = 2 rewrites columns 0 to 46, and just columns 47 to 49
    // keep the colours of row 0.
    for (int j = 1; j < h; ++j)
        for (int i = 0; i < w; ++i) want.At(i, j) = Code(ID_NEW, i - i % n, j - j % n);
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, MosaicTest, ::testing::ValuesIn([] {
        std::vector<MosaicCase> cases;
        // The values sit at steps of the block size: for EFFECT_PIXELATE, 7 and 8 give sides 1 and
        // 2, and 247 and 248 give 31 and 32. At 255 EFFECT_DEPIXELATE is down to single pixels.
        for (int p : {0, 7, 8, 40, 100, 247, 248, 255, -8, -100})
            for (int e : {EFFECT_PIXELATE, EFFECT_DEPIXELATE}) cases.push_back({e, p, 0, 0, 47, 37});
        cases.push_back({EFFECT_PIXELATE, 60, 3, 2, 47, 37});
        // Row 0 starts at column 10 and would run to column 59, past the 50-pixel picture, so the
        // bounds check in the model is needed here.
        cases.push_back({EFFECT_PIXELATE, 60, 10, 5, 50, 40});
        cases.push_back({EFFECT_DEPIXELATE, 200, 0, 0, 80, 90});
        return cases;
    }()));

TEST(Mosaic, ScreenWithThirtyTwoPixelBlocks)
{
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto dst = MakePicture(800, 600, ID_DST);
    // At p = 250 the side is 8000 / 256 + 1 = 32. Column 799 falls in the block starting at 768,
    // and 600 rows leave a last block row of 24.
    DrawPixelate(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 800, 600, 250, 0);
    EXPECT_EQ(dst->GetPixel(799, 31), Code(ID_NEW, 768, 0));
    EXPECT_EQ(dst->GetPixel(31, 32), Code(ID_NEW, 0, 32));
    // The last block row (rows 576 to 599) takes the colours of row 576.
    EXPECT_EQ(dst->GetPixel(100, 599), Code(ID_NEW, 96, 576));
    EXPECT_EQ(dst->GetPixel(100, 575), Code(ID_NEW, 96, 544));
    // At p = 0 the side is 33, one more than the largest in the step above, so column 65 still
    // belongs to the second block and 66 starts the third.
    DrawDepixelate(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 800, 600, 0, 0);
    EXPECT_EQ(dst->GetPixel(65, 65), Code(ID_NEW, 33, 33));
    EXPECT_EQ(dst->GetPixel(66, 66), Code(ID_NEW, 66, 66));
}

// ---- Waves --------------------------------------------------------------

constexpr int WW = 800;  // the cross-fading waves work on 800-pixel rows
// More than 64 rows, so that a case of height 70 also covers rows where the short wave starts
// over.
constexpr int WH = 70;

struct WaveCase {
    int effect;
    int p;
    int x, y, h;
};

class WaveTest : public ::testing::TestWithParam<WaveCase> {};

// The expected step restated on the model: one row operation per row.
Model ExpectWave(const WaveCase& c, int w)
{
    // The model starts from the destination's own pixels because the cross-fading waves read them
    // back while they draw.
    Model want(WW, WH, ID_DST);
    const Model newM(WW, WH, ID_NEW), oldM(WW, WH, ID_OLD);
    for (int i = 0; i < c.h; ++i) {
        // The cosine table has 512 steps to a turn, so this wave repeats every 64 rows: row 0 is
        // at the positive peak, row 32 (step 256) at the negative one.
        int shortCos = Cos(8 * (i & 63));
        switch (c.effect) {
        case EFFECT_WAVE:
        case EFFECT_WAVE_INVERTED: {
            // Starting 256 steps earlier is half a turn, which reverses the sign of each shift.
            int64_t cosine = c.effect == EFFECT_WAVE ? Cos(i) : Cos(i - 256);
            // The cosine carries 16 fraction bits. The right shift rounds down, so a small
            // negative product gives -1 where a division would give 0. At p = 60 row 0 moves by
            // 195 * 2 = 390 pixels.
            int shift = static_cast<int>((cosine * (255 - c.p) * 2) >> 16);
            ModelCopy(want, c.x + shift, c.y + i, newM, 0, i, w, 1);
            break;
        }
        case EFFECT_WAVE_CROSSFADE: {
            int shift = static_cast<int>((static_cast<int64_t>(shortCos) * (255 - c.p)) >> 16);
            // The blend covers 800 pixels whatever width the caller passes; w plays no part in
            // this effect.
            ModelBlendRect(want, c.x + shift, c.y + i, newM, &oldM, 0, i, 800, 1, c.p);
            break;
        }
        default: {
            int run = static_cast<int>((static_cast<int64_t>(shortCos) * c.p) >> 16);
            // A positive run copies just that many new pixels. A negative one cannot be a length,
            // so the new row is copied over the full w instead. Source and destination use the
            // same coordinates here, unlike the blend below, which reads from column 0 of row i.
            ModelCopy(want, c.x, c.y + i, newM, c.x, c.y + i, run >= 0 ? run : w, 1);
            // The old picture's opacity falls with the square of p: 255 at p = 0, 216 at p = 100
            // and 1 at p = 255. The blend must follow the copy, since it reads back the row that
            // the copy has just written.
            ModelBlendRect(want, c.x + run, c.y + i, oldM, &newM, 0, i, 800, 1, 255 - ((c.p * c.p) >> 8));
        }
        }
    }
    return want;
}

TEST_P(WaveTest, RowsFollowTheWave)
{
    const WaveCase c = GetParam();
    const int w = 700;
    auto newPic = MakePicture(WW, WH, ID_NEW);
    auto oldPic = MakePicture(WW, WH, ID_OLD);
    auto dst = MakePicture(WW, WH, ID_DST);
    // The source position 9, 9 is absent from the model, which reads from column 0. The expected
    // result is 0 even at p = 255, unlike the finished jitter step.
    EXPECT_EQ(RunEffect(c.effect, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, 9, 9, w, c.h, c.p, 0), 0);
    EXPECT_TRUE(SameAs(*dst, ExpectWave(c, w)));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, WaveTest, ::testing::ValuesIn([] {
        std::vector<WaveCase> cases;
        // The loop needs the wave effects to have consecutive values from EFFECT_WAVE to
        // EFFECT_WAVE_WIPE; the default branch of the model would treat any other value as the
        // wipe.
        for (int e = EFFECT_WAVE; e <= EFFECT_WAVE_WIPE; ++e) {
            for (int p : {0, 1, 60, 128, 200, 254, 255}) cases.push_back({e, p, 0, 0, 64});
            cases.push_back({e, 90, 5, 3, 64});
            // The negative x makes even unshifted rows start left of the picture, so their
            // clipping is checked as well.
            cases.push_back({e, 90, -20, 0, 70});
        }
        return cases;
    }()));

TEST(Wave, LastStepCopiesUnshifted)
{
    auto newPic = MakePicture(WW, WH, ID_NEW);
    auto dst = MakePicture(WW, WH, ID_DST);
    // The factor 255 - p is 0, so each row's shift is 0 whatever its cosine.
    DrawWave(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, WW, WH, 255, 0);
    EXPECT_TRUE(SameAs(*dst, Model(WW, WH, ID_NEW)));
}

// p = 100: row 0 is shifted by +155 and row 32 by -155.  The blend's copy
// of the destination over itself repeats the first 155 pixels of row 0
// along the row, and reads row 32 155 pixels ahead, twice.
TEST(Wave, CrossFadeCopiesTheRowOverItselfInPixelOrder)
{
    auto newPic = MakePicture(WW, WH, ID_NEW);
    auto oldPic = MakePicture(WW, WH, ID_OLD);
    auto dst = MakePicture(WW, WH, ID_DST);
    // The width passed is 0, yet whole 800-pixel rows are expected.
    DrawWaveCrossFade(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 0, 64, 100, 0);
    EXPECT_EQ(dst->GetPixel(154, 0), Code(ID_DST, 154, 0));
    for (int j : {155, 300, 310, 799})
        EXPECT_EQ(dst->GetPixel(j, 0), BlendPixel(Code(ID_NEW, j - 155, 0), Code(ID_DST, j % 155, 0), 100)) << j;
    EXPECT_EQ(dst->GetPixel(0, 32), BlendPixel(Code(ID_NEW, 155, 32), Code(ID_OLD, 310, 32), 100));
    EXPECT_EQ(dst->GetPixel(489, 32), BlendPixel(Code(ID_NEW, 644, 32), Code(ID_OLD, 799, 32), 100));
    // The old row, moved 155 to the left, ends at column 644. Column 500 reads 155 ahead at 655,
    // beyond that end, and so finds the destination's original pixel.
    EXPECT_EQ(dst->GetPixel(500, 32), BlendPixel(Code(ID_NEW, 655, 32), Code(ID_DST, 655, 32), 100));
    // The shifted rows end at column 644, so the destination is left as it was from there on.
    EXPECT_EQ(dst->GetPixel(700, 32), Code(ID_DST, 700, 32));
}

// p = 100, opacity 255 - 39 = 216.  Row 0: a run of 100 new pixels, then
// the new row copied to column 100 and the row copied over itself from
// column 0, which repeats the first 100 pixels, with the old row blended
// over.  Row 32 (run -100): the whole new row, then the row read 100
// pixels ahead, twice where the first copy had already written.
TEST(Wave, WipeCopiesTheRowOverItselfInPixelOrder)
{
    auto newPic = MakePicture(WW, WH, ID_NEW);
    auto oldPic = MakePicture(WW, WH, ID_OLD);
    auto dst = MakePicture(WW, WH, ID_DST);
    DrawWaveWipe(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, WW, 64, 100, 0);
    EXPECT_EQ(dst->GetPixel(99, 0), Code(ID_NEW, 99, 0));
    for (int j : {100, 250, 799})
        EXPECT_EQ(dst->GetPixel(j, 0), BlendPixel(Code(ID_OLD, j - 100, 0), Code(ID_NEW, j % 100, 0), 216)) << j;
    EXPECT_EQ(dst->GetPixel(0, 32), BlendPixel(Code(ID_OLD, 100, 32), Code(ID_NEW, 200, 32), 216));
    // The first copy, moved 100 to the left, wrote columns 0 to 699. Column 650 reads column 750,
    // which it did not reach, so the new pixel is shifted once here and not twice as at column 0.
    EXPECT_EQ(dst->GetPixel(650, 32), BlendPixel(Code(ID_OLD, 750, 32), Code(ID_NEW, 750, 32), 216));
    EXPECT_EQ(dst->GetPixel(750, 32), Code(ID_NEW, 750, 32));
}

// ---- Zooms --------------------------------------------------------------

struct ZoomCase {
    int effect;
    int p;
    int x, y, sx, sy, w, h;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTest, StretchesIntoTheCentredRectangle)
{
    const ZoomCase c = GetParam();
    const int pw = 64, ph = 48;
    auto newPic = MakePicture(pw, ph, ID_NEW);
    auto oldPic = MakePicture(pw, ph, ID_OLD);
    auto dst = MakePicture(pw, ph, ID_DST);
    EXPECT_EQ(RunEffect(c.effect, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, c.sx, c.sy, c.w, c.h, c.p, 0), 0);
    Model want(pw, ph, ID_DST);
    bool out = c.effect == EFFECT_ZOOM_OUT;
    // Zooming out lays the whole new rectangle first; the old picture then shrinks on top of it.
    if (out) ModelCopy(want, c.x, c.y, Model(pw, ph, ID_NEW), c.x, c.y, c.w, c.h);
    // At p = 77 a 64 by 48 rectangle gives 4928 >> 8 = 19 by 3696 >> 8 = 14. Zooming out uses 255
    // - p, so nothing of the old picture is left at 255.
    int sw = ((out ? 255 - c.p : c.p) * c.w) >> 8;
    int sh = ((out ? 255 - c.p : c.p) * c.h) >> 8;
    uint32_t id = out ? ID_OLD : ID_NEW;
    for (int j = 0; sw > 0 && j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            // The rectangle is centred on half the width and height alone; x and y do not move it.
            // For 19 by 14 in 64 by 48 it starts at (32 - 9, 24 - 7) = (23, 17).
            int px = c.w / 2 - sw / 2 + i, py = c.h / 2 - sh / 2 + j;
            uint32_t s = Code(id, c.sx + StretchSample(i, c.w, sw), c.sy + StretchSample(j, c.h, sh));
            // The fade blends with p itself as the opacity, over what the destination already
            // holds; the other two zooms replace the pixel.
            want.At(px, py) = c.effect == EFFECT_ZOOM_IN_FADE ? BlendPixel(s, want.At(px, py), c.p) : s;
        }
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, ZoomTest, ::testing::ValuesIn([] {
        std::vector<ZoomCase> cases;
        for (int e : {EFFECT_ZOOM_IN, EFFECT_ZOOM_IN_FADE, EFFECT_ZOOM_OUT}) {
            // At 64 by 48, p = 5 gives a size of 1 by 0 and draws nothing when zooming in, while p
            // = 6 gives the first single pixel.
            for (int p : {0, 1, 5, 6, 77, 128, 200, 255}) cases.push_back({e, p, 0, 0, 0, 0, 64, 48});
            cases.push_back({e, 150, 3, 2, 5, 4, 40, 30});
        }
        return cases;
    }()));

TEST(Zoom, FirstStepIsThreeByTwoAtTheCentre)
{
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto dst = MakePicture(800, 600, ID_DST);
    // At p = 1 the size is 800 >> 8 = 3 by 600 >> 8 = 2, starting at (400 - 1, 300 - 1). The three
    // columns sample 0, 266 and 533, the two rows 0 and 300.
    DrawZoomIn(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 800, 600, 1, 0);
    EXPECT_EQ(dst->GetPixel(399, 299), Code(ID_NEW, 0, 0));
    EXPECT_EQ(dst->GetPixel(400, 299), Code(ID_NEW, 266, 0));
    EXPECT_EQ(dst->GetPixel(401, 300), Code(ID_NEW, 533, 300));
    EXPECT_EQ(dst->GetPixel(398, 299), Code(ID_DST, 398, 299));
    EXPECT_EQ(dst->GetPixel(402, 299), Code(ID_DST, 402, 299));
    EXPECT_EQ(dst->GetPixel(400, 301), Code(ID_DST, 400, 301));
}

}  // namespace
