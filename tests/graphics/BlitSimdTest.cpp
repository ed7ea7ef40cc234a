// The vector kernels against their one-pixel-at-a-time model, byte for
// byte: every alpha, widths 1 to 17, odd offsets, clipping, stretching and
// copies within one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "graphics/BlitDriver.h"
#include "graphics/BlitKernels.h"
#include "graphics/Dib.h"
#include "support/DibTestUtil.h"

namespace {

// Indexed by the op number in the loops below, so the order here must follow the values of BlitOp,
// or a failure message would name the wrong operation.
const char* OP_NAMES[BLIT_OP_COUNT] = {"keyed", "copy", "alpha", "blend", "alphaBlend"};

// Draws a random factor pair and key from the test's generator. Half of the factors carry one edge
// level in all three channels, the rest are random per channel, so equal and unequal channel
// weights both turn up. The top byte of each value stays zero.
BlitParams RandomParams(std::mt19937& rng)
{
    static constexpr uint32_t LEVELS[] = {0, 1, 127, 128, 254, 255};
    BlitParams p;
    auto factor = [&] {
        if (rng() % 2 == 0) {
            // Multiplying by 0x010101 puts the same level in each channel: 128 becomes 0x808080.
            return LEVELS[rng() % 6] * 0x010101u;
        }
        return static_cast<uint32_t>(rng()) & 0x00FFFFFF;
    };
    p.dstFactor = factor();
    p.srcFactor = factor();
    p.key = static_cast<uint32_t>(rng()) & 0x00FFFFFF;
    return p;
}

// Makes n pixels of which about a quarter equal the key, a quarter have an edge alpha with a
// random colour, and half are random in all 32 bits. Without the deliberate share of key pixels,
// random data would almost never match the key and the skipping path of the keyed operation would
// go untested.
std::vector<uint32_t> RandomPixels(std::mt19937& rng, size_t n, uint32_t key)
{
    static constexpr uint32_t ALPHAS[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> v(n);
    for (auto& p : v) {
        switch (rng() % 4) {
        case 0:
            p = key;  // keyed pixels
            break;
        case 1:
            p = (static_cast<uint32_t>(rng()) & 0x00FFFFFF) | (ALPHAS[rng() % 6] << 24);
            break;
        default:
            p = static_cast<uint32_t>(rng());
            break;
        }
    }
    return v;
}

TEST(BlitSimd, RowKernelsMatchTheModel)
{
    std::mt19937 rng(1234);
    for (int op = 0; op < BLIT_OP_COUNT; ++op) {
        for (int trial = 0; trial < 400; ++trial) {
            // 400 trials step through the widths 1 to 17 in turn, so each width comes up at least
            // 23 times per operation.
            const int n = 1 + trial % 17;
            const int srcOffset = static_cast<int>(rng() % 5);
            const int dstOffset = static_cast<int>(rng() % 5);
            const BlitParams p = RandomParams(rng);
            // Offsets reach 4, so the eight spare pixels leave at least four behind the row. The
            // whole vectors are compared, so a kernel that writes past its n pixels fails as well
            // as one that computes a wrong colour.
            const std::vector<uint32_t> src = RandomPixels(rng, n + 8, p.key);
            std::vector<uint32_t> dstA = RandomPixels(rng, n + 8, p.key);
            // Both kernels must start from the same destination, because the mixing operations
            // read it.
            std::vector<uint32_t> dstB = dstA;
            g_blitKernelsMmx.row[op](dstA.data() + dstOffset, src.data() + srcOffset, n, p);
            g_blitKernelsMmxModel.row[op](dstB.data() + dstOffset, src.data() + srcOffset, n, p);
            ASSERT_EQ(dstA, dstB) << OP_NAMES[op] << " n " << n << " fd " << Hex(p.dstFactor) << " fs "
                                  << Hex(p.srcFactor);
        }
    }
}

// Whole 800x600 pictures whose alphas come in runs (fully transparent,
// opaque and partly transparent stretches of 1 to 40 pixels, as sprites
// have them), so that the wide kernels meet groups of one kind and mixed
// groups alike, at every alignment of a row.
TEST(BlitSimd, FullScreenRowsMatchTheModel)
{
    constexpr int W = 800;
    constexpr int H = 600;
    std::mt19937 rng(4321);
    auto picture = [&](uint32_t key) {
        std::vector<uint32_t> px(size_t{W} * H);
        size_t i = 0;
        while (i < px.size()) {
            // The run is cut to what is left of the picture, so the inner loop, which advances i
            // as well, cannot step past the end.
            const size_t run = std::min<size_t>(px.size() - i, 1 + rng() % 40);
            const unsigned kind = rng() % 4;
            for (size_t k = 0; k < run; ++k, ++i) {
                const uint32_t colour = static_cast<uint32_t>(rng()) & 0x00FFFFFF;
                // The kind is fixed for a run, but the alpha of a partly transparent run is drawn
                // anew for each pixel. Kind 3 ignores this value and stores the key whole.
                const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? static_cast<uint32_t>(rng() >> 24) : 0;
                px[i] = kind == 3 ? key : colour | (a << 24);
            }
        }
        return px;
    };
    for (int op = 0; op < BLIT_OP_COUNT; ++op) {
        for (int trial = 0; trial < 3; ++trial) {
            const BlitParams p = RandomParams(rng);
            const std::vector<uint32_t> src = picture(p.key);
            std::vector<uint32_t> dstA = picture(p.key);
            std::vector<uint32_t> dstB = dstA;
            // The destination starts 0, 1 or 2 pixels into the row while the source stays at its
            // start, so the two are shifted against each other. The width shrinks by the same
            // amount, which keeps the last write inside the row: 2 + 798 = 800.
            const int offset = trial;  // rows starting off the vector alignment
            for (int y = 0; y < H; ++y) {
                const size_t row = size_t{W} * y;
                g_blitKernelsMmx.row[op](dstA.data() + row + offset, src.data() + row, W - offset, p);
                g_blitKernelsMmxModel.row[op](dstB.data() + row + offset, src.data() + row, W - offset, p);
            }
            ASSERT_EQ(dstA, dstB) << OP_NAMES[op] << " trial " << trial << " fd " << Hex(p.dstFactor) << " fs "
                                  << Hex(p.srcFactor);
        }
    }
}

// The gather kernels take a source column for each destination pixel in place of consecutive
// pixels. The columns here are random, so they jump backwards and repeat, and a kernel may not
// count on them rising.
TEST(BlitSimd, GatherKernelsMatchTheModel)
{
    std::mt19937 rng(99);
    for (int op = 0; op < BLIT_OP_COUNT; ++op) {
        for (int trial = 0; trial < 400; ++trial) {
            const int n = 1 + trial % 17;
            const BlitParams p = RandomParams(rng);
            const std::vector<uint32_t> src = RandomPixels(rng, 40, p.key);
            std::vector<int32_t> cols(n);
            for (auto& c : cols) {
                // Columns must stay below 40, the length of src, since they are used as indices
                // into it.
                c = static_cast<int32_t>(rng() % 40);
            }
            // With the row starting at index 1, one pixel before it and two behind it show up
            // stray writes.
            std::vector<uint32_t> dstA = RandomPixels(rng, n + 3, p.key);
            std::vector<uint32_t> dstB = dstA;
            g_blitKernelsMmx.gather[op](dstA.data() + 1, src.data(), cols.data(), n, p);
            g_blitKernelsMmxModel.gather[op](dstB.data() + 1, src.data(), cols.data(), n, p);
            ASSERT_EQ(dstA, dstB) << OP_NAMES[op] << " n " << n;
        }
    }
}

// Every source alpha against every destination channel value, with several
// factor pairs.
TEST(BlitSimd, EveryAlphaAndChannelValue)
{
    std::vector<uint32_t> src(256 * 16);
    std::vector<uint32_t> dst(256 * 16);
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t i = 0; i < 16; ++i) {
            // The sixteen steps of 17 run from 0 to 255 exactly, so both ends of the channel range
            // are met with each alpha.
            const uint32_t c = i * 17;
            src[a * 16 + i] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
            // Each colour channel is the complement of the source's: 0xA5 is 0x5A with its bits
            // flipped, so blue fits the pattern too. The destination alpha a ^ 0x33 always differs
            // from the source alpha, so a result that takes its top byte from the wrong side is
            // noticed.
            dst[a * 16 + i] = ((a ^ 0x33) << 24) | ((255 - c) << 16) | (c << 8) | (c ^ 0xA5);
        }
    }
    // Each pair is the destination factor, then the source factor. In the first four the two add
    // up to 255 in each channel, as 0x01 + 0xFE does; in the last both are full.
    const uint32_t factors[][2] = {{0, 0xFFFFFF}, {0xFFFFFF, 0}, {0x808080, 0x7F7F7F}, {0x010203, 0xFEFDFC},
                                   {0xFFFFFF, 0xFFFFFF}};
    for (int op : {BLIT_ALPHA, BLIT_BLEND, BLIT_ALPHA_BLEND}) {
        for (const auto& f : factors) {
            BlitParams p;
            p.dstFactor = f[0];
            p.srcFactor = f[1];
            std::vector<uint32_t> a = dst;
            std::vector<uint32_t> b = dst;
            g_blitKernelsMmx.row[op](a.data(), src.data(), static_cast<int>(src.size()), p);
            g_blitKernelsMmxModel.row[op](b.data(), src.data(), static_cast<int>(src.size()), p);
            ASSERT_EQ(a, b) << OP_NAMES[op] << " " << Hex(f[0]) << " " << Hex(f[1]);
        }
    }
}

// Whole blits through the set-up: random positions, sizes, clips and
// stretches, the vector buffer against the driver run with the model.
struct Scene {
    std::unique_ptr<CDib> src;
    std::unique_ptr<CDib> dst;
};

// Runs one blit either through the public CDib methods or, with model set, through DrawBlit with
// the model kernels, so that both sides get the same geometry. A null size means no stretching and
// a null clip no extra clipping. The clip can be changed by the call, so two runs must not share
// one RECT.
void RunBlit(CDib* dst, const CDib* src, int op, int x, int y, const RECT* r, const SIZE* size, RECT* clip,
             const BlitParams& p, bool model)
{
    if (model) {
        // BltKeyed has no parameter for a key, so the model run has to derive its parameters from
        // the source picture too; p is ignored for this operation on both sides.
        BlitParams q = op == BLIT_KEYED ? KeyParams(src) : p;
        DrawBlit(dst->GetBuffer(), src, x, y, r, size, clip, g_blitKernelsMmxModel, static_cast<BlitOp>(op), q);
        return;
    }
    switch (op) {
    case BLIT_KEYED:
        dst->BltKeyed(src, x, y, r, size, clip);
        break;
    case BLIT_COPY:
        dst->Blt(src, x, y, r, size, clip);
        break;
    case BLIT_ALPHA:
        dst->BltAlpha(src, x, y, r, size, clip);
        break;
    case BLIT_BLEND:
        dst->BltBlend(src, x, y, p.dstFactor, p.srcFactor, r, size, clip);
        break;
    default:
        dst->BltAlphaBlend(src, x, y, p.dstFactor, p.srcFactor, r, size, clip);
        break;
    }
}

TEST(BlitSimd, RandomBlitsMatchTheModel)
{
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const int op = trial % BLIT_OP_COUNT;
        const int sw = 1 + static_cast<int>(rng() % 23);
        const int sh = 1 + static_cast<int>(rng() % 9);
        auto src = MakeDib(Variant::Vector, sw, sh);
        auto dstA = MakeDib(Variant::Vector, 1 + static_cast<int>(rng() % 21), 1 + static_cast<int>(rng() % 9));
        FillRandom(*src, rng);
        FillRandom(*dstA, rng);
        // Taking the key from a pixel of the picture gives the keyed blit something to match in
        // otherwise random data.
        src->SetColorKey(src->GetPixel(0, 0));
        auto dstB = MakeDib(Variant::Vector, dstA->GetWidth(), dstA->GetHeight());
        Restore(*dstB, Snapshot(*dstA));

        const int rx = static_cast<int>(rng() % sw) - 1;
        const int ry = static_cast<int>(rng() % sh);
        // The left edge can be -1 and the right and bottom edges can pass the picture's size, so
        // source rectangles that stick out are part of the mix.
        RECT r{rx, ry, rx + 1 + static_cast<int>(rng() % 17), ry + 1 + static_cast<int>(rng() % 6)};
        // Positions from -8 to 21 across and -4 to 7 down put blits partly or wholly outside a
        // destination of at most 21 by 9.
        const int x = static_cast<int>(rng() % 30) - 8;
        const int y = static_cast<int>(rng() % 12) - 4;
        SIZE size{1 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 12)};
        const bool stretch = rng() % 2 == 0;
        // The clip may begin left of the picture, end beyond it, or be empty, as when left and
        // right are both 3.
        RECT clipA{static_cast<int>(rng() % 5) - 1, static_cast<int>(rng() % 3), 3 + static_cast<int>(rng() % 20),
                   2 + static_cast<int>(rng() % 8)};
        // Setting up a blit clamps the given clip in place, so each run needs its own copy.
        RECT clipB = clipA;
        const bool useClip = rng() % 3 == 0;
        const BlitParams p = RandomParams(rng);
        RunBlit(dstA.get(), src.get(), op, x, y, &r, stretch ? &size : nullptr, useClip ? &clipA : nullptr, p, false);
        RunBlit(dstB.get(), src.get(), op, x, y, &r, stretch ? &size : nullptr, useClip ? &clipB : nullptr, p, true);
        ASSERT_EQ(Snapshot(*dstA), Snapshot(*dstB))
            << OP_NAMES[op] << " trial " << trial << " src " << sw << "x" << sh << " at " << x << "," << y
            << (stretch ? " stretched" : "");
    }
}

// Source and destination are one picture here, so a pixel written early may be read again later. A
// vector kernel that loads a group before storing the previous pixels would differ from the model,
// which goes one pixel at a time.
TEST(BlitSimd, CopiesWithinOnePictureMatchTheModel)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 3000; ++trial) {
        const int op = trial % BLIT_OP_COUNT;
        const int w = 1 + static_cast<int>(rng() % 24);
        const int h = 1 + static_cast<int>(rng() % 6);
        auto a = MakeDib(Variant::Vector, w, h);
        FillRandom(*a, rng);
        a->SetColorKey(a->GetPixel(0, 0));
        auto b = MakeDib(Variant::Vector, w, h);
        Restore(*b, Snapshot(*a));
        // The keyed blit reads the key from its source, which is b itself in the model run, so b
        // needs the same key as a.
        b->SetColorKey(a->GetColorKey());
        const int sx = static_cast<int>(rng() % w);
        const int sy = static_cast<int>(rng() % h);
        RECT r{sx, sy, sx + 1 + static_cast<int>(rng() % 17), sy + 1 + static_cast<int>(rng() % 3)};
        // Destinations a few pixels either side of the source, on its row
        // and around it.
        const int x = sx + static_cast<int>(rng() % 11) - 5;
        // One row up, the same row or one row down, so that rows overlap rows as well as pixels
        // overlapping pixels.
        const int y = sy + static_cast<int>(rng() % 3) - 1;
        SIZE size{1 + static_cast<int>(rng() % 20), 1 + static_cast<int>(rng() % 5)};
        const bool stretch = rng() % 3 == 0;
        const BlitParams p = RandomParams(rng);
        RunBlit(a.get(), a.get(), op, x, y, &r, stretch ? &size : nullptr, nullptr, p, false);
        RunBlit(b.get(), b.get(), op, x, y, &r, stretch ? &size : nullptr, nullptr, p, true);
        ASSERT_EQ(Snapshot(*a), Snapshot(*b)) << OP_NAMES[op] << " trial " << trial << " w " << w << " from " << sx
                                              << " to " << x;
    }
}

// The model itself follows the pixel order: a copy one pixel to the right
// within a row repeats the first pixel, for every width the vector code
// splits differently.
TEST(BlitSimd, ForwardOverlapRepeatsTheFirstPixel)
{
    // Wide enough for the farthest case: 799 + 800 = 1599.
    constexpr int WIDTH = 1600;
    std::vector<std::pair<int, int>> cases;  // (n, shift)
    for (int n = 1; n <= 17; ++n) {
        for (int shift = 1; shift <= 5; ++shift) {
            cases.push_back({n, shift});
        }
    }
    for (int shift : {1, 3, 7, 155, 400, 799}) {
        cases.push_back({800, shift});  // whole screen rows, as the waves copy them
    }
    for (const auto& [n, shift] : cases) {
        {
            auto pic = MakeDib(Variant::Vector, WIDTH, 1);
            for (int x = 0; x < WIDTH; ++x) {
                // Values start at 1 so that a copied first pixel can be told from a zero pixel.
                pic->SetPixel(x, 0, static_cast<uint32_t>(x + 1));
            }
            CDib::CopyRect(pic.get(), shift, 0, pic.get(), 0, 0, n, 1);
            for (int x = 0; x < n; ++x) {
                // Past the first shift pixels the copy reads what it has just written, so the
                // pattern repeats with period shift: n 5 and shift 2 give 1 2 1 2 1. Where shift
                // is at least n nothing overlaps and the formula is a plain copy.
                ASSERT_EQ(pic->GetPixel(shift + x, 0), static_cast<uint32_t>(x % shift + 1))
                    << "n " << n << " shift " << shift;
            }
        }
    }
}

}  // namespace
