// Twists, scatters, the spiral and the ripple.  The expected pictures are
// computed here from the formulas with floating-point cosines and square
// roots (truncated as the lookup block defines them); blocks are placed
// with the blits' clipping in the order the effects draw them, since later
// blocks cover earlier ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionTestSupport.h"
#include "graphics/effects/EffectTables.h"

namespace {

using namespace transition_test;

// 16.16 distance, truncated.
int32_t Dist16(int dx, int dy)
{
    // The casts to double come before the multiplications, so the squares cannot overflow int. The
    // result is cut, not rounded: (20, 15) gives exactly 25 * 65536. Distances have to stay below
    // 32768 pixels to fit the 32-bit result.
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 65536.0);
}

// Channel c counts from the lowest byte, so c = 0 to 2 are the three colour bytes and 3 is the top
// byte.
uint32_t Byte(uint32_t v, int c) { return (v >> (8 * c)) & 0xFF; }

// ---- Twist --------------------------------------------------------------

struct VortexCase {
    // One twist step: flag 0 runs the effect forward, anything else in reverse, and p is the
    // progress, with 256 as the full scale.
    int effect;
    int flag;
    int p;
    int x, y, w, h;
    int pw = 40, ph = 30;  // the pictures' size
};

// (f * v) >> 16 of the 64-bit product, or (wrap) of the 32-bit product.
int ShiftedProduct(int64_t f, int v, bool wrap)
{
    // The product is taken unsigned because signed overflow is undefined, then read as signed
    // before the shift. With f = 65536 and v = -102400 this yields 28672, where the 64-bit path
    // below yields -102400.
    if (wrap) return static_cast<int32_t>(static_cast<uint32_t>(f) * static_cast<uint32_t>(v)) >> 16;
    return static_cast<int>((f * v) >> 16);
}

// Builds the picture by inverse mapping: each target pixel is turned back around the centre to
// find the source pixel it shows. The twisted pass starts at pixel (0, 0); c.x and c.y move only
// the base copy. Callers pass 0 < p < 256, which keeps the zoom's divisor above zero.
Model ExpectVortex(const VortexCase& c, int pw, int ph, bool wrap = false)
{
    Model want(pw, ph, ID_DST);
    const Model newM(pw, ph, ID_NEW), oldM(pw, ph, ID_OLD);
    bool forward = c.flag == 0;
    // The zoom and the cross-fade twist over a base picture, the new one going forward and the old
    // one in reverse. The fade-in has no base and blends straight onto the destination.
    if (c.effect != EFFECT_VORTEX_FADE_IN) ModelCopy(want, c.x, c.y, forward ? newM : oldM, c.x, c.y, c.w, c.h);
    const Model& src = c.effect == EFFECT_VORTEX_FADE_IN ? newM : (forward ? oldM : newM);
    // Twist strength: going forward it grows from 2 to 510, in reverse it shrinks back to 2, and
    // for the fade-in it reaches 0 at p = 255, where the picture lies straight.
    int k = c.effect == EFFECT_VORTEX_FADE_IN ? 2 * (255 - c.p) : (forward ? 2 * c.p : 2 * (256 - c.p));
    int cx = c.w / 2, cy = c.h / 2;
    int32_t d0 = Dist16(cx, cy);
    for (int py = 0; py < std::min(c.h, ph); ++py) {
        for (int px = 0; px < std::min(c.w, pw); ++px) {
            int dx = px - cx, dy = py - cy;
            // The twist is strongest at the centre and 0 at the corner, whose distance is d0. For
            // 40 x 30 and p = 128, k is 256 and the centre gets (25 * 256) >> 7 = 50. No pixel
            // lies farther out than d0, so a is never negative.
            int a = (((d0 - Dist16(dx, dy)) >> 16) * k) >> 7;
            // 512 units make a full turn and the result lies in 1..512; an untwisted pixel gets
            // 512, which is the same as angle 0.
            int angle = 512 - a % 512;
            // A cosine taken a quarter turn (128 units) earlier is the sine, so one function
            // serves both factors.
            int64_t cf = Cos(angle), sf = Cos(angle - 128);
            int zx = dx, zy = dy;
            if (c.effect == EFFECT_VORTEX_ZOOM) {
                // A smaller divisor spreads the sampled offsets, which shrinks the visible
                // picture. Going forward at p = 255 the divisor is 1, so a pixel 2 columns from
                // the centre samples 512 columns away and misses an 800-wide source.
                int div = forward ? 256 - c.p : c.p;
                zx = dx * 256 / div;
                zy = dy * 256 / div;
            }
            // Each of the four products is shifted down on its own before the sum. Adding them
            // first and shifting once could differ by a pixel.
            int sx = cx + ShiftedProduct(cf, zx, wrap) - ShiftedProduct(sf, zy, wrap);
            int sy = cy + ShiftedProduct(cf, zy, wrap) + ShiftedProduct(sf, zx, wrap);
            // Samples that fall outside the source leave whatever the base or the destination
            // already shows.
            if (!src.Inside(sx, sy)) continue;
            uint32_t s = src.At(sx, sy), d = want.At(px, py);
            // Only the colour bytes are mixed; the top byte stays that of the pixel underneath.
            uint32_t out = d & 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                uint32_t sv = Byte(s, ch), dv = Byte(d, ch), v = sv;
                // Going forward the twisted old picture fades out, so p weights the base. In
                // reverse, and for the fade-in, the twisted picture is the new one and p weights
                // it instead. The zoom copies without mixing.
                if (c.effect == EFFECT_VORTEX_CROSSFADE && forward) v = (c.p * dv + (256 - c.p) * sv) >> 8;
                else if (c.effect != EFFECT_VORTEX_ZOOM) v = (c.p * sv + (256 - c.p) * dv) >> 8;
                out |= v << (8 * ch);
            }
            want.At(px, py) = out;
        }
    }
    return want;
}

class VortexTest : public ::testing::TestWithParam<VortexCase> {};

TEST_P(VortexTest, TwistsAroundTheCentre)
{
    const VortexCase c = GetParam();
    const int pw = c.pw, ph = c.ph;
    auto newPic = MakePicture(pw, ph, ID_NEW);
    auto oldPic = MakePicture(pw, ph, ID_OLD);
    auto dst = MakePicture(pw, ph, ID_DST);
    int r = RunEffect(c.effect, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, 0, 0, c.w, c.h, c.p,
                      static_cast<uint8_t>(c.flag));
    // The fade-in is complete one step earlier because its twist strength is 2 * (255 - p).
    int end = c.effect == EFFECT_VORTEX_FADE_IN ? 255 : 256;
    Model want(pw, ph, ID_DST);
    // A finished effect returns 1 and leaves the plain new picture in the rectangle; unfinished
    // steps return 0.
    if (c.p >= end) {
        EXPECT_EQ(r, 1);
        ModelCopy(want, c.x, c.y, Model(pw, ph, ID_NEW), c.x, c.y, c.w, c.h);
    } else {
        EXPECT_EQ(r, 0);
        // At p = 0 the expected picture stays the untouched destination.
        if (c.p > 0) want = ExpectVortex(c, pw, ph);
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, VortexTest, ::testing::ValuesIn([] {
        std::vector<VortexCase> cases;
        for (int e : {EFFECT_VORTEX_ZOOM, EFFECT_VORTEX_CROSSFADE, EFFECT_VORTEX_FADE_IN}) {
            for (int flag : {0, 1}) {
                for (int p : {0, 1, 40, 128, 200, 254, 255, 256}) cases.push_back({e, flag, p, 0, 0, 40, 30});
                // A rectangle away from the origin, with odd sides, tells the base copy's position
                // apart from that of the twisted pass.
                cases.push_back({e, flag, 90, 2, 3, 31, 21});
                // The screen: at 255 (flag 0) or 1 (flag 1) the zoom's offsets
                // reach 400 * 256, whose products with the factors need 64 bits.
                for (int p : {1, 2, 128, 254, 255}) cases.push_back({e, flag, p, 0, 0, 800, 600, 800, 600});
            }
        }
        return cases;
    }()));

TEST(Vortex, LastZoomStepTakesItsProductsIn64Bits)
{
    // At p = 255 with flag 0 the offsets are scaled by 256: 32-bit products
    // of the factors and offsets of 400 * 256 would wrap.
    const VortexCase c{EFFECT_VORTEX_ZOOM, 0, 255, 0, 0, 800, 600, 800, 600};
    const Model wide = ExpectVortex(c, 800, 600);
    const Model wrapped = ExpectVortex(c, 800, 600, true);
    // If both models agreed, this size would not exercise the overflow and the comparison below
    // would prove nothing.
    ASSERT_NE(wide.px, wrapped.px);
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto oldPic = MakePicture(800, 600, ID_OLD);
    auto dst = MakePicture(800, 600, ID_DST);
    DrawVortexZoom(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, 255, 0);
    EXPECT_TRUE(SameAs(*dst, wide));
}

TEST(Vortex, ATwistedPictureWithoutPixelsLeavesTheBase)
{
    auto newPic = MakePicture(40, 30, ID_NEW);
    CDib empty;
    // With flag 0 these two twist the old picture, here the empty one. The fade-in is left out
    // because it twists the new picture.
    for (int e : {EFFECT_VORTEX_ZOOM, EFFECT_VORTEX_CROSSFADE}) {
        auto dst = MakePicture(40, 30, ID_DST);
        RunEffect(e, dst.get(), newPic.get(), &empty, 0, 0, 0, 0, 40, 30, 100, 0);
        EXPECT_TRUE(SameAs(*dst, Model(40, 30, ID_NEW))) << e;
    }
}

TEST(Vortex, CornersOfTheFirstZoomStepShowTheOldPicture)
{
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto oldPic = MakePicture(800, 600, ID_OLD);
    auto dst = MakePicture(800, 600, ID_DST);
    // At p = 1 the strength is 2, so the angle (distance * 2) >> 7 stays 0 for pixels less than 64
    // nearer the centre than the corner.
    DrawVortexZoom(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, 1, 0);
    // (1, 1): angle 0, offsets (-399, -299) * 256 / 255 = (-400, -300): old (0, 0).
    EXPECT_EQ(dst->GetPixel(1, 1), (Code(ID_NEW, 1, 1) & 0xFF000000u) | (Code(ID_OLD, 0, 0) & 0xFFFFFFu));
    // (0, 0) samples column -1: the new picture stays.
    EXPECT_EQ(dst->GetPixel(0, 0), Code(ID_NEW, 0, 0));
}

TEST(Vortex, HalfwayCrossFadeAveragesTheTwoPictures)
{
    auto newPic = MakePicture(40, 30, ID_NEW);
    auto oldPic = MakePicture(40, 30, ID_OLD);
    auto dst = MakePicture(40, 30, ID_DST);
    DrawVortexCrossFade(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 40, 30, 128, 0);
    // At a corner the angle is 0: the old pixel in place, averaged with the new.
    uint32_t got = dst->GetPixel(0, 0);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(Byte(got, ch), (Byte(Code(ID_NEW, 0, 0), ch) + Byte(Code(ID_OLD, 0, 0), ch)) / 2);
}

// ---- Scatter ------------------------------------------------------------

struct ScatterCase {
    // One scatter step; x and y shift the blocks, while w and h are the area that is cut into
    // blocks.
    int effect;
    int p;
    int x, y, w, h;
    int pw, ph;
};

Model ExpectScatter(const ScatterCase& c)
{
    const std::vector<int> random = RandomTable();
    Model want(c.pw, c.ph, ID_DST);
    const Model newM(c.pw, c.ph, ID_NEW), oldM(c.pw, c.ph, ID_OLD);
    bool in = c.effect == EFFECT_SCATTER_IN;
    // The base goes to (0, 0) whatever c.x and c.y are; only the blocks below are shifted by them.
    ModelCopy(want, 0, 0, in ? oldM : newM, 0, 0, c.w, c.h);
    // Reach of the scattering: it shrinks with p when scattering in and grows when scattering out.
    // For 42 x 30 (sum 72) and p = 30 it is 72 - 8 = 64 inwards and 72 - 63 = 9 outwards.
    int m = in ? (c.w + c.h) - (((c.w + c.h) * c.p) >> 8) : (c.w + c.h) - (((256 - c.p) * (c.w + c.h)) >> 8);
    int opacity = in ? c.p : 255 - c.p;
    for (int k = 0; 4 * k < c.h; ++k) {
        for (int i = 0; 4 * i < c.w; ++i) {
            int bx = 4 * i, by = 4 * k;
            // Blocks at the right and bottom edges are cut to the area: at 42 x 30 the last column
            // is 2 wide and the last row 2 high.
            int bw = std::min(4, c.w - bx), bh = std::min(4, c.h - by);
            int dx = bx - c.w / 2, dy = by - c.h / 2;
            int d = Dist(dx, dy);
            // Direction from the centre with 256 as length one: (-400, -300) has d = 500 and gives
            // (-204, -153). A block exactly at the centre has d = 0, must not be divided, and
            // stays in place.
            int ux = d ? dx * 256 / d : dx, uy = d ? dy * 256 / d : dy;
            // The mask wraps the index into 256 entries. The vertical pick repeats every 4 block
            // rows, since 64 * 4 = 256, while the horizontal one repeats only after 32.
            int rx = random[(40 * k + 4 * i) & 255], ry = random[(64 * k + 4 * i) & 255];
            // The shift by 16 removes two scales of 256, that of the direction and that of the
            // random factor. It rounds down, so a slight move to the left or up still counts as
            // one pixel.
            int tx = bx + c.x + ((rx * ux * m) >> 16), ty = by + c.y + ((ry * uy * m) >> 16);
            // Scattering out reaches opacity 0 at p = 255, and then the base alone is expected.
            if (opacity > 0) ModelBlend(want, tx, ty, oldM, bx, by, bw, bh, opacity);
        }
    }
    return want;
}

class ScatterTest : public ::testing::TestWithParam<ScatterCase> {};

TEST_P(ScatterTest, BlocksAlongTheirDirections)
{
    const ScatterCase c = GetParam();
    auto newPic = MakePicture(c.pw, c.ph, ID_NEW);
    auto oldPic = MakePicture(c.pw, c.ph, ID_OLD);
    auto dst = MakePicture(c.pw, c.ph, ID_DST);
    int r = RunEffect(c.effect, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, 0, 0, c.w, c.h, c.p, 0);
    Model want(c.pw, c.ph, ID_DST);
    if (c.p >= 256) {
        EXPECT_EQ(r, 1);
        ModelCopy(want, c.x, c.y, Model(c.pw, c.ph, ID_NEW), c.x, c.y, c.w, c.h);
    } else {
        EXPECT_EQ(r, 0);
        if (c.p > 0) want = ExpectScatter(c);
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, ScatterTest, ::testing::ValuesIn([] {
        std::vector<ScatterCase> cases;
        for (int e : {EFFECT_SCATTER_IN, EFFECT_SCATTER_OUT}) {
            for (int p : {0, 1, 30, 128, 220, 255, 256}) cases.push_back({e, p, 0, 0, 42, 30, 42, 30});
            // 38 x 27 leaves partial blocks on both edges, and the offset (3, -2) pushes blocks
            // over the top.
            cases.push_back({e, 100, 3, -2, 38, 27, 42, 30});
            for (int p : {1, 2, 128, 254, 255}) cases.push_back({e, p, 0, 0, 800, 600, 800, 600});
            cases.push_back({e, 77, 5, -3, 800, 600, 800, 600});
        }
        return cases;
    }()));

// ---- Spiral -------------------------------------------------------------

struct SpiralCase {
    int p;
    int x, y, w, h;
    int pw = 48, ph = 36;  // the pictures' size
};

// The spiral's expected picture; `wrap` takes the products of the factors
// and the offsets in 32 bits instead of 64.
Model ExpectSpiral(const SpiralCase& c, bool wrap = false)
{
    // No base is laid down: wherever no block lands, the destination shows through.
    Model want(c.pw, c.ph, ID_DST);
    const Model newM(c.pw, c.ph, ID_NEW);
    // Length of the swing, shrinking with p: for 48 x 36 it is 84 - 21 = 63 at p = 64 and still 1
    // at p = 255.
    int g = (c.w + c.h) - (((c.w + c.h) * c.p) >> 8);
    int a = 2 * (256 - c.p);
    // The two factors are a quarter turn apart, so the displacement turns while it shrinks. At p =
    // 64, a is 384 and fx is -65536: the top-left block of 48 x 36 (dx = -24, d = 30) gets ux =
    // 204 and moves (63 * 204) >> 8 = 50 columns right.
    int64_t fx = Cos(a - 128), fy = Cos(a);
    for (int by = 0; by < c.h; by += 2) {
        for (int bx = 0; bx < c.w; bx += 4) {
            int dx = bx - c.w / 2, dy = by - c.h / 2;
            int d = Dist(dx, dy);
            int ux = dx, uy = dy;
            if (d) {
                // The shift comes before the division by d; swapping the two would round
                // differently.
                ux = ShiftedProduct(fx, dx * 256, wrap) / d;
                uy = ShiftedProduct(fy, dy * 256, wrap) / d;
            }
            ModelCopy(want, bx + ((g * ux) >> 8) + c.x, by + ((g * uy) >> 8) + c.y, newM, bx, by,
                      std::min(4, c.w - bx), std::min(2, c.h - by));
        }
    }
    return want;
}

class SpiralTest : public ::testing::TestWithParam<SpiralCase> {};

TEST_P(SpiralTest, BlocksSwingIn)
{
    const SpiralCase c = GetParam();
    auto newPic = MakePicture(c.pw, c.ph, ID_NEW);
    auto oldPic = MakePicture(c.pw, c.ph, ID_OLD);
    auto dst = MakePicture(c.pw, c.ph, ID_DST);
    int r = RunEffect(EFFECT_SPIRAL_IN, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, 0, 0, c.w, c.h, c.p, 0);
    Model want(c.pw, c.ph, ID_DST);
    if (c.p >= 256) {
        EXPECT_EQ(r, 1);
        ModelCopy(want, c.x, c.y, Model(c.pw, c.ph, ID_NEW), c.x, c.y, c.w, c.h);
    } else if (c.p > 0) {
        // The return value is checked only from p = 1 on; at p = 0 just the untouched picture is.
        EXPECT_EQ(r, 0);
        want = ExpectSpiral(c);
    }
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(Progress, SpiralTest,
                         ::testing::Values(SpiralCase{0, 0, 0, 48, 36}, SpiralCase{1, 0, 0, 48, 36},
                                           SpiralCase{64, 0, 0, 48, 36}, SpiralCase{128, 0, 0, 48, 36},
                                           SpiralCase{190, 0, 0, 48, 36}, SpiralCase{255, 0, 0, 48, 36},
                                           SpiralCase{256, 0, 0, 48, 36}, SpiralCase{100, 2, 1, 41, 33},
                                           SpiralCase{1, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{2, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{128, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{200, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{254, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{255, 0, 0, 800, 600, 800, 600},
                                           SpiralCase{90, 7, -5, 800, 600, 800, 600}));

TEST(Spiral, ScreenSizedStepsTakeTheirProductsIn64Bits)
{
    // 65536 * (dx * 256) outgrows 32 bits once |dx| >= 128: a 32-bit product
    // would throw most blocks off their swing.
    const SpiralCase c{64, 0, 0, 800, 600, 800, 600};
    const Model wide = ExpectSpiral(c);
    // Makes sure the chosen step really tells the two product widths apart.
    ASSERT_NE(wide.px, ExpectSpiral(c, true).px);
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto dst = MakePicture(800, 600, ID_DST);
    DrawSpiralIn(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 800, 600, 64, 0);
    EXPECT_TRUE(SameAs(*dst, wide));
}

TEST(Spiral, HalfwayMovesBlocksOnlyVertically)
{
    // p = 128: the horizontal factor is -sin(pi) = 0 and the vertical one
    // cos(pi) = -1, so every drawn pixel comes from its own column, and the
    // top-left block (dx = -24, dy = -18, d = 30, g = 42) lands
    // (42 * (18 * 256 / 30)) >> 8 = 25 rows lower.
    auto newPic = MakePicture(48, 36, ID_NEW);
    auto dst = MakePicture(48, 36, ID_DST);
    DrawSpiralIn(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 48, 36, 128, 0);
    int moved = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 48; ++x) {
            uint32_t v = dst->GetPixel(x, y);
            // Pixels still holding their destination code were not drawn on and say nothing about
            // movement.
            if (v == Code(ID_DST, x, y)) continue;
            // The code keeps the column in its low ten bits and the row in the next ten, so a
            // drawn pixel tells where it came from.
            EXPECT_EQ(static_cast<int>(v & 1023), x) << x << "," << y;
            if (static_cast<int>((v >> 10) & 1023) != y) ++moved;
        }
    }
    // Without this the loop could pass on a picture where every block stayed in place or nothing
    // was drawn.
    EXPECT_GT(moved, 0);
    auto single = MakePicture(48, 36, ID_DST);
    DrawSpiralIn(single.get(), newPic.get(), nullptr, 0, 0, 0, 0, 4, 2, 128, 0);
    // One block of 4 x 2: dy = -1, d = trunc(sqrt(5)) = 2, uy = (-1 * -256) / 2 = 128;
    // g = 6 - 3 = 3, so it lands (3 * 128) >> 8 = 1 row lower.
    EXPECT_EQ(single->GetPixel(0, 1), Code(ID_NEW, 0, 0));
    // The block's last pixel (3, 1) also moves down one row.
    EXPECT_EQ(single->GetPixel(3, 2), Code(ID_NEW, 3, 1));
    // The block has left row 0, and no base fills the gap.
    EXPECT_EQ(single->GetPixel(0, 0), Code(ID_DST, 0, 0));
}

// ---- Ripple -------------------------------------------------------------

Model ExpectRipple(int p)
{
    Model want(800, 600, ID_DST);
    const Model newM(800, 600, ID_NEW), oldM(800, 600, ID_OLD);
    for (int j = 0; j < 600; ++j) {
        for (int k = 0; k < 800; ++k) {
            int dx = k - 400, dy = j - 300;
            // The added 1 keeps l at 1 or more, so the divisions by l below cannot fail at the
            // centre.
            int l = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 1);
            // Eight units per pixel make a wave 64 pixels long, and each step of p moves it 8
            // pixels outwards. The shift by 13 turns the cosine's 65536 into a height of -8..8.
            int wv = Cos(8 * (l - 8 * p - 16)) >> 13;
            l = std::min(l, 512);
            // The height falls off linearly with distance. Near the centre it is at most 511 * 8 /
            // 512 = 7, and once l passes 448 the division cuts it to 0.
            int amp = (512 - l) * wv / 512;
            // The height is split along the direction from the centre, so the displacement is
            // purely radial.
            int ddy = dy * amp / l, ddx = dx * amp / l;
            // Samples stop at column 792 and row 592: an undisplaced pixel at column 799 reads
            // column 792.
            int sx = std::clamp(static_cast<int>(static_cast<int16_t>(k + ddx)), 0, 792);
            int sy = std::clamp(static_cast<int>(static_cast<int16_t>(j + ddy)), 0, 592);
            uint32_t n = newM.At(sx, sy), o = oldM.At(k, j);
            uint32_t out = want.At(k, j) & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // The two weighted parts are cut separately, which can give one less than cutting
                // their sum. The vertical displacement adds the shading: ddy = 3 brightens by 6.
                int v = static_cast<int>((Byte(n, c) * p) >> 8) + static_cast<int>((Byte(o, c) * (256 - p)) >> 8) +
                        2 * ddy;
                // Shading can push a channel below 0 or above 255; without the clamp it would
                // spill into the neighbouring bytes.
                out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
            }
            want.At(k, j) = out;
        }
    }
    return want;
}

class RippleTest : public ::testing::TestWithParam<int> {};

TEST_P(RippleTest, DisplacesAndShadesTheNewPicture)
{
    const int p = GetParam();
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto oldPic = MakePicture(800, 600, ID_OLD);
    auto dst = MakePicture(800, 600, ID_DST);
    int r = RunEffect(EFFECT_RIPPLE, dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, p, 0);
    EXPECT_EQ(r, p >= 256 ? 1 : 0);
    // Progress of 0 or less draws nothing, and from 256 on the new picture stands alone.
    Model want = p >= 256 ? Model(800, 600, ID_NEW) : p <= 0 ? Model(800, 600, ID_DST) : ExpectRipple(p);
    EXPECT_TRUE(SameAs(*dst, want));
}

INSTANTIATE_TEST_SUITE_P(Progress, RippleTest, ::testing::Values(-1, 0, 1, 2, 33, 128, 200, 254, 255, 256));

TEST(Ripple, CentreAndFarPixelsOnlyCrossFade)
{
    auto newPic = MakePicture(800, 600, ID_NEW);
    auto oldPic = MakePicture(800, 600, ID_OLD);
    auto dst = MakePicture(800, 600, ID_DST);
    DrawRipple(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, 64, 0);
    // At the centre dx and dy are 0. At the corners l is 501 and 499, where the height is cut to
    // 0, so neither displacement nor shading remains.
    for (auto [k, j] : {std::pair{400, 300}, {0, 0}, {799, 599}}) {
        // The corner (799, 599) still reads the new picture at the sampling limit (792, 592).
        uint32_t n = Code(ID_NEW, std::min(k, 792), std::min(j, 592)), o = Code(ID_OLD, k, j);
        uint32_t got = dst->GetPixel(k, j);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Byte(got, c), ((Byte(n, c) * 64) >> 8) + ((Byte(o, c) * 192) >> 8));
        EXPECT_EQ(got >> 24, Code(ID_DST, k, j) >> 24);
    }
}

}  // namespace
