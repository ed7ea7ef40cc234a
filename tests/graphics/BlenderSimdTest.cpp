// The blend library's vector row kernels against their one-pixel model,
// byte for byte, and its operations within one picture.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Blender.h"
#include "graphics/BlenderKernels.h"
#include "graphics/Dib.h"
#include "support/DibTestUtil.h"

namespace {

// One kernel under test, held as a pointer to member so that a single table entry picks the
// matching function out of both g_blenderKernels and g_blenderKernelsModel.
struct KernelCase {
    const char* name;
    BlenderRowKernel BlenderKernelSet::*kernel;
    // The random row test clamps its levels to this, so add and multiply are called with 1 to 255
    // and the other two with anything up to 65535.
    uint32_t maxLevel;
};

const KernelCase KERNELS[] = {
    {"add", &BlenderKernelSet::add, 255},
    {"multiply", &BlenderKernelSet::multiply, 255},
    {"addAlpha", &BlenderKernelSet::addAlpha, 65535},
    {"dim", &BlenderKernelSet::dim, 65535},
};

// Random pixels weighted towards the edge cases: about half get an alpha from the ALPHAS list,
// which plain random bits would rarely hit, and about one in eight has all colour channels at 255
// so that sums saturate. The draws come from the caller's generator, so adding or removing one
// changes every later row of the test.
std::vector<uint32_t> RandomRow(std::mt19937& rng, size_t n)
{
    static constexpr uint32_t ALPHAS[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> v(n);
    for (auto& p : v) {
        p = static_cast<uint32_t>(rng());
        if (rng() % 2 == 0) {
            p = (p & 0x00FFFFFF) | (ALPHAS[rng() % 6] << 24);
        }
        if (rng() % 8 == 0) {
            p |= 0x00FFFFFF;
        }
    }
    return v;
}

TEST(BlenderSimd, RowKernelsMatchTheModel)
{
    std::mt19937 rng(321);
    for (const KernelCase& k : KERNELS) {
        for (int trial = 0; trial < 2000; ++trial) {
            // Lengths cycle through 1 to 17, so rows shorter than a vector, whole vectors and
            // leftover pixels after them all occur.
            const int n = 1 + trial % 17;
            static constexpr uint32_t EDGE_LEVELS[] = {1, 2, 127, 128, 254, 255, 256, 257, 511, 65535};
            uint32_t level = rng() % 2 == 0 ? EDGE_LEVELS[rng() % 10] : 1 + static_cast<uint32_t>(rng() % k.maxLevel);
            // For add and multiply the edge levels above 255 all fold to 255 here.
            level = std::min(level, k.maxLevel);
            // The two spare pixels are guards: the kernels start at element 1 and handle n pixels,
            // and the comparison covers the whole vectors, so a write just before or after the row
            // is seen.
            const std::vector<uint32_t> src0 = RandomRow(rng, n + 2);
            const std::vector<uint32_t> dst0 = RandomRow(rng, n + 2);
            std::vector<uint32_t> srcA = src0, srcB = src0, dstA = dst0, dstB = dst0;
            (g_blenderKernels.*k.kernel)(dstA.data() + 1, srcA.data() + 1, n, level);
            (g_blenderKernelsModel.*k.kernel)(dstB.data() + 1, srcB.data() + 1, n, level);
            ASSERT_EQ(dstA, dstB) << k.name << " n " << n << " level " << level;
            // The source is compared too, because an operation may change it: AddRect, for one,
            // clears the alpha of the source pixels it uses.
            ASSERT_EQ(srcA, srcB) << k.name << " n " << n << " level " << level;
        }
    }
}

// Every level of the 8-bit kernels over every channel value.
TEST(BlenderSimd, EveryLevelAndChannelValue)
{
    std::vector<uint32_t> src(256), dst(256);
    for (uint32_t i = 0; i < 256; ++i) {
        // Each byte of both rows is a one-to-one function of i, so every channel takes all 256
        // values. For i = 0 the source is 0x0000FF3C and the destination 0xFFA500FF.
        src[i] = (i << 24) | (i << 16) | ((255 - i) << 8) | (i ^ 0x3C);
        dst[i] = ((255 - i) << 24) | ((i ^ 0xA5) << 16) | (i << 8) | (255 - i);
    }
    for (const KernelCase& k : KERNELS) {
        for (uint32_t level = 1; level <= 255; ++level) {
            std::vector<uint32_t> srcA = src, srcB = src, dstA = dst, dstB = dst;
            (g_blenderKernels.*k.kernel)(dstA.data(), srcA.data(), 256, level);
            (g_blenderKernelsModel.*k.kernel)(dstB.data(), srcB.data(), 256, level);
            ASSERT_EQ(dstA, dstB) << k.name << " level " << level;
        }
    }
}

// Within one picture, overlapping rectangles give the left-to-right result.
TEST(BlenderSimd, OperationsWithinOnePicture)
{
    std::mt19937 rng(8);
    CBlender blender;
    for (int trial = 0; trial < 400; ++trial) {
        const int w = 4 + static_cast<int>(rng() % 20);
        auto a = MakeDib(Variant::Vector, w, 3);
        FillRandom(*a, rng);
        std::vector<uint32_t> expected = Snapshot(*a);
        const int sx = static_cast<int>(rng() % w);
        // The destination starts at most three pixels from the source, on either side or exactly
        // on it, so the rectangles nearly always overlap.
        const int dx = sx + static_cast<int>(rng() % 7) - 3;
        const int n = 1 + static_cast<int>(rng() % w);
        const int level = 1 + static_cast<int>(rng() % 255);
        const int op = trial % 4;
        // The model over the same clipped rectangle, pixel by pixel.
        {
            auto ref = MakeDib(Variant::Vector, w, 3);
            Restore(*ref, expected);
            const int x0 = std::max({0, dx, dx - sx});
            const int shift = dx - sx;
            // Clips both ends so that x stays in the row and so does the source pixel x - shift.
            // With w 10, sx 2, dx -1 and n 5, shift is -3 and x runs from 0 to 3, reading pixels 3
            // to 6.
            const int first = std::max(x0, shift);
            const int last = std::min({w, dx + n, w + shift});
            uint32_t* row = reinterpret_cast<uint32_t*>(ref->GetPixelAddress(0, 1));
            for (int x = first; x < last; ++x) {
                uint32_t* d = row + x;
                // When shift is positive this reads a pixel that an earlier turn of the loop may
                // already have written, so the one-pixel calls must go left to right.
                uint32_t* s = row + x - shift;
                const BlenderKernelSet& m = g_blenderKernelsModel;
                switch (op) {
                case 0: m.add(d, s, 1, static_cast<uint32_t>(level)); break;
                case 1: m.multiply(d, s, 1, static_cast<uint32_t>(level)); break;
                case 2: m.addAlpha(d, s, 1, static_cast<uint32_t>(level)); break;
                default: m.dim(d, s, 1, static_cast<uint32_t>(level)); break;
                }
            }
            expected = Snapshot(*ref);
        }
        switch (op) {
        case 0: blender.AddRect(a.get(), dx, 1, a.get(), sx, 1, n, 1, level); break;
        case 1: blender.MultiplyRect(a.get(), dx, 1, a.get(), sx, 1, n, 1, level); break;
        case 2: blender.AddAlphaRect(a.get(), dx, 1, a.get(), sx, 1, n, 1, level); break;
        default: blender.DimRect(a.get(), dx, 1, a.get(), sx, 1, n, 1, level); break;
        }
        ASSERT_EQ(Snapshot(*a), expected) << "op " << op << " from " << sx << " to " << dx << " n " << n;
    }
}

}  // namespace
