// The SSE2, AVX2 and AVX-512 twist, ripple and block kernels held to their plain
// models byte for byte: random screen-sized pictures and tables, areas with
// ragged ends, sources smaller than the area, offsets large enough to need
// 64-bit products, and the progress values at the ends of the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "graphics/effects/EffectTables.h"
#include "graphics/effects/TwistKernels.h"

namespace {

// Picks one set of kernels. A test passes it to Runs before KernelsOf, because KernelsOf hands out
// functions without asking whether the processor can execute them.
enum class Variant { Sse2, Avx2, Avx512 };

constexpr Variant VARIANTS[] = {Variant::Sse2, Variant::Avx2, Variant::Avx512};

const char* Name(Variant v) { return v == Variant::Sse2 ? "sse2" : v == Variant::Avx2 ? "avx2" : "avx512"; }

bool Runs(Variant v)
{
    // SSE2 is taken as present; the wider sets ask the kernels' own queries, and a false answer
    // makes the tests skip that variant instead of hitting an illegal instruction.
    return v == Variant::Sse2 || (v == Variant::Avx2 ? EffectKernelsUseAvx2() : TwistKernelsUseAvx512());
}

// The vector kernels of one variant.
struct Kernels {
    void (*twistArea)(EffectPlane, SourcePicture, const TwistGeometry&);
    void (*rippleShifts)(uint32_t*, int, int, const int32_t*);
    void (*rippleArea)(EffectPlane, EffectPlane, SourcePicture, const RippleGeometry&);
};

Kernels KernelsOf(Variant v)
{
    switch (v) {
    case Variant::Sse2: return {TwistAreaSse2, RippleShiftsSse2, RippleAreaSse2};
    case Variant::Avx2: return {TwistAreaAvx2, RippleShiftsAvx2, RippleAreaAvx2};
    // Leaves the switch for the return below it, so every path returns a value without a default
    // label.
    case Variant::Avx512: break;
    }
    return {TwistAreaAvx512, RippleShiftsAvx512, RippleAreaAvx512};
}

// A tightly packed picture of four bytes a pixel, so its stride is w * 4. Plane and Source point
// into bytes and hold only while the Picture lives; copying a Picture copies its bytes.
struct Picture {
    int w, h;
    std::vector<uint8_t> bytes;
    Picture(int width, int height, std::mt19937& rng) : w(width), h(height), bytes(size_t(width) * height * 4)
    {
        for (uint8_t& b : bytes) {
            // One byte in eight is forced to 0 and another to 255, so the ends of the byte range
            // turn up often beside random values.
            const unsigned r = rng() % 8;
            b = r == 0 ? 0 : r == 1 ? 255 : static_cast<uint8_t>(rng());
        }
    }
    EffectPlane Plane() { return {bytes.data(), ptrdiff_t{w} * 4}; }
    SourcePicture Source() const { return {bytes.data(), ptrdiff_t{w} * 4, w, h}; }
};

// The index of the first differing byte as "(x, y) byte c", or "".
std::string FirstDifference(const Picture& a, const Picture& b)
{
    // b must hold at least as many bytes as a. With a width of 37, byte 302 is pixel 75, reported
    // as "(1, 2) byte 2".
    for (size_t i = 0; i < a.bytes.size(); ++i) {
        if (a.bytes[i] == b.bytes[i]) continue;
        const size_t pixel = i / 4;
        return "(" + std::to_string(pixel % a.w) + ", " + std::to_string(pixel / a.w) + ") byte " +
               std::to_string(i % 4);
    }
    return "";
}

class TwistKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RunTwist reads the distance table directly, so the tables must exist first; a failed
        // assertion here keeps the test body from running.
        EnsureEffectTables();
        ASSERT_NE(g_effectTables, nullptr);
    }
};

// ---- Twist --------------------------------------------------------------

struct TwistCase {
    int width, height;     // the area, also the destination's size
    int srcW, srcH;
    int zoomDivisor;       // 0: offsets unscaled
    TwistMix mix;
    int p;
    bool withBase = false;  // the area copied from a base picture in the same pass
};

// Runs the plain model and one vector kernel on identical inputs derived from the seed, then
// compares the whole destination.
void RunTwist(const TwistCase& c, Variant v, std::mt19937::result_type seed)
{
    std::mt19937 rng(seed);
    Picture src(c.srcW, c.srcH, rng);
    Picture want(c.width, c.height, rng);
    // Both destinations start with the same random bytes, so a pixel that only one kernel writes
    // shows up as a difference.
    Picture got = want;
    // Filled even when the case has no base, so the ring factors drawn later depend only on the
    // seed and the picture sizes.
    Picture base(c.width, c.height, rng);
    const int cx = c.width / 2, cy = c.height / 2;
    // The distance from the centre to the corner, with both indices held to the table's last row
    // and column.
    const int32_t d0 = g_effectTables->distance[std::min(cy, EFFECT_DISTANCE_ROWS - 1)]
                                               [std::min(cx, EFFECT_DISTANCE_COLUMNS - 1)];
    std::vector<int32_t> column(c.width), zoomX(c.width), zoomY(c.height);
    for (int px = 0; px < c.width; ++px) {
        column[px] = std::min(std::abs(px - cx), EFFECT_DISTANCE_COLUMNS - 1);
        // The division truncates toward zero: at width 800 and divisor 3 the left edge gives -400
        // * 256 / 3 = -34133. Times a factor of 65536 that is beyond 32 bits, whereas the unscaled
        // -400 stays within them.
        zoomX[px] = c.zoomDivisor ? (px - cx) * 256 / c.zoomDivisor : px - cx;
    }
    for (int py = 0; py < c.height; ++py) zoomY[py] = c.zoomDivisor ? (py - cy) * 256 / c.zoomDivisor : py - cy;
    // Random factors with the extremes +-65536 frequent.
    std::vector<int32_t> ringCos(TwistRingCount(d0)), ringSin(TwistRingCount(d0));
    for (auto* t : {&ringCos, &ringSin})
        for (int32_t& f : *t) f = rng() % 5 == 0 ? (rng() % 2 ? 65536 : -65536) : int32_t(rng() % 131073) - 65536;
    // The geometry only points at the local vectors and the base picture, so they must outlive
    // both kernel calls.
    const TwistGeometry g{c.width,      c.height,      cx,           cy,
                          d0,           column.data(), zoomX.data(), zoomY.data(),
                          ringCos.data(), ringSin.data(), c.mix,     c.p,
                          c.withBase ? base.Plane() : EffectPlane{nullptr, 0}};
    TwistAreaC(want.Plane(), src.Source(), g);
    KernelsOf(v).twistArea(got.Plane(), src.Source(), g);
    EXPECT_EQ(FirstDifference(got, want), "") << Name(v) << " " << c.width << "x" << c.height << " src " << c.srcW
                                              << "x" << c.srcH << " zoom " << c.zoomDivisor << " mix "
                                              << int(c.mix) << " p " << c.p << (c.withBase ? " with base" : "");
}

TEST_F(TwistKernelTest, VectorTwistsMatchTheModel)
{
    std::vector<TwistCase> cases;
    for (TwistMix mix : {TwistMix::Copy, TwistMix::FadeOut, TwistMix::FadeIn}) {
        for (int p : {0, 1, 128, 254, 255, 256}) cases.push_back({800, 600, 800, 600, 0, mix, p});
        for (int zoom : {1, 3, 100}) cases.push_back({800, 600, 800, 600, zoom, mix, 200});
        cases.push_back({800, 600, 531, 377, 7, mix, 77});
        // 37 leaves a remainder when divided by 4, 8 or 16, so no register width covers a row
        // evenly.
        cases.push_back({37, 23, 37, 23, 0, mix, 90});
        // This source is narrower than the area but taller, so the two axes run out differently.
        cases.push_back({61, 41, 20, 50, 2, mix, 3});
        cases.push_back({800, 600, 800, 600, 0, mix, 128, true});
        cases.push_back({61, 41, 20, 50, 2, mix, 250, true});
    }
    // The seed advances only for variants that run: 42 cases give SSE2 seeds 1 to 42, and the next
    // variant that runs starts at 43.
    std::mt19937::result_type seed = 1;
    for (Variant v : VARIANTS) {
        if (!Runs(v)) continue;
        for (const TwistCase& c : cases) RunTwist(c, v, seed++);
    }
}

// ---- Ripple -------------------------------------------------------------

std::vector<int32_t> RandomAmplitudes(std::mt19937& rng)
{
    std::vector<int32_t> amp(513 + RIPPLE_AMP_WINDOW);
    // Whole values from -8 to 8.
    for (int32_t& a : amp) a = int32_t(rng() % 17) - 8;
    return amp;
}

TEST_F(TwistKernelTest, VectorRippleShiftsMatchTheModel)
{
    std::mt19937 rng(7);
    for (Variant v : VARIANTS) {
        if (!Runs(v)) continue;
        // The last pair is the smallest table, a single entry; {13, 5} gives 14 * 6 = 84.
        for (auto [maxAx, maxAy] : {std::pair{400, 300}, {13, 5}, {0, 0}}) {
            const std::vector<int32_t> amp = RandomAmplitudes(rng);
            const size_t n = size_t(maxAx + 1) * (maxAy + 1);
            // The two tables start with different contents, 0 and 0xDEADBEEF, so an entry left
            // unwritten cannot pass as equal by accident.
            std::vector<uint32_t> want(n), got(n, 0xDEADBEEF);
            RippleShiftsC(want.data(), maxAx, maxAy, amp.data());
            KernelsOf(v).rippleShifts(got.data(), maxAx, maxAy, amp.data());
            EXPECT_EQ(got, want) << Name(v) << " " << maxAx << "x" << maxAy;
        }
    }
}

struct RippleCase {
    int width, height, cx, cy;
    int newW, newH;
    int p;
    bool inPlace;  // the old plane is the destination
};

void RunRipple(const RippleCase& c, Variant v, std::mt19937::result_type seed)
{
    std::mt19937 rng(seed);
    Picture newPic(c.newW, c.newH, rng);
    Picture old(c.width, c.height, rng);
    Picture want(c.width, c.height, rng);
    // In place, the destination must begin as the old picture. The copy below gives each kernel
    // its own buffer, since the first run overwrites what it reads.
    if (c.inPlace) want = old;
    Picture got = want;
    // The farthest column and row from the centre on either side. For 45x31 around (19, 15) these
    // are 25 and 15, so the shift table has 26 * 16 entries and a stride of 26.
    const int maxAx = std::max(c.cx, c.width - 1 - c.cx), maxAy = std::max(c.cy, c.height - 1 - c.cy);
    const std::vector<int32_t> amp = RandomAmplitudes(rng);
    std::vector<uint32_t> shifts(size_t(maxAx + 1) * (maxAy + 1));
    // Both area kernels get shifts from the plain model, so a mismatch here comes from the area
    // kernel and not from the shift kernel.
    RippleShiftsC(shifts.data(), maxAx, maxAy, amp.data());
    // The two limits never pass the new picture's last column and row: 300x200 gives 299 and 199,
    // 800x600 gives 792 and 592.
    const RippleGeometry g{c.width, c.height, c.cx, c.cy, std::min(792, c.newW - 1), std::min(592, c.newH - 1),
                           shifts.data(), maxAx + 1, c.p};
    RippleAreaC(want.Plane(), c.inPlace ? want.Plane() : old.Plane(), newPic.Source(), g);
    KernelsOf(v).rippleArea(got.Plane(), c.inPlace ? got.Plane() : old.Plane(), newPic.Source(), g);
    EXPECT_EQ(FirstDifference(got, want), "") << Name(v) << " " << c.width << "x" << c.height << " centre " << c.cx
                                              << "," << c.cy << " p " << c.p << (c.inPlace ? " in place" : "");
}

TEST_F(TwistKernelTest, VectorRipplesMatchTheModel)
{
    std::vector<RippleCase> cases;
    for (int p : {0, 1, 128, 254, 255, 256}) cases.push_back({800, 600, 400, 300, 800, 600, p, false});
    cases.push_back({800, 600, 400, 300, 800, 600, 99, true});
    cases.push_back({800, 600, 400, 300, 300, 200, 160, false});
    cases.push_back({45, 31, 19, 15, 45, 31, 60, false});  // the centre inside a register
    std::mt19937::result_type seed = 100;
    for (Variant v : VARIANTS) {
        if (!Runs(v)) continue;
        for (const RippleCase& c : cases) RunRipple(c, v, seed++);
    }
}

// ---- Blocks -------------------------------------------------------------

TEST_F(TwistKernelTest, VectorBlockBlendMatchesTheModel)
{
    std::mt19937 rng(11);
    for (int a : {1, 2, 127, 128, 200, 254, 255}) {
        for (int w = 1; w <= 4; ++w) {
            for (int h = 1; h <= 4; ++h) {
                Picture src(6, 6, rng);
                Picture want(6, 6, rng);
                Picture got = want;
                // Source pixel (1, 1) of a 6-pixel row, 24 bytes a row; the destination blocks
                // below start at pixel (2, 0). Even a 4x4 block fits in both, and the pixels
                // around it reveal a write outside the block.
                const EffectPlane s{src.bytes.data() + 4 + 24, 24};
                BlendBlockC({want.bytes.data() + 8, 24}, s, w, h, a);
                BlendBlockSse2({got.bytes.data() + 8, 24}, s, w, h, a);
                EXPECT_EQ(FirstDifference(got, want), "") << w << "x" << h << " at " << a;
            }
        }
    }
}

}  // namespace
