// Blits, stretches, rotations and blend-library operations over 800x600
// pictures.  Every benchmark reports `vs_memcpy`: its time per operation
// divided by the time of one memcpy of an 800x600 picture, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/BenchUtil.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;

using bench::MeasureVsMemcpy;

enum class Kind { Plain, Vector };

// Builds a 32-bit picture of repeatable noise: the same seed and size give the same pixels, so the
// plain and vector runs of a benchmark work on equal data. The caller owns the result.
std::unique_ptr<CDib> MakePicture(Kind kind, int w, int h, uint32_t seed)
{
    const int saved = g_cpuLevel;
    // The level is switched only around the constructor and put back before Create, so the kind of
    // a picture rests on what its constructor takes from the global. Moving the construction
    // outside this pair would make both kinds alike.
    g_cpuLevel = kind == Kind::Plain ? CPU_NO_MMX : CPU_MMX_CMOV;
    auto dib = std::make_unique<CDib>();
    g_cpuLevel = saved;
    dib->Create(nullptr, w, h, 32);
    // Sprite-like contents: a third transparent, a third opaque, a third
    // partly transparent.
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t v = static_cast<uint32_t>(rng());
            // Blocks of 16x16 pixels form diagonal bands: x = 0 on the top row gives 0
            // (transparent), x = 16 gives 1 (opaque), x = 32 gives 2 (random alpha), and x = 48
            // starts again at 0.
            const uint32_t kind3 = (static_cast<uint32_t>(x / 16 + y / 16)) % 3;
            const uint32_t a = kind3 == 0 ? 0 : (kind3 == 1 ? 255 : (v >> 24));
            dib->SetPixel(x, y, (v & 0x00FFFFFF) | (a << 24));
        }
    }
    return dib;
}

// Reads the benchmark's first argument, so it may be used only in benchmarks registered with one,
// as Variants does.
Kind KindOf(const benchmark::State& state) { return state.range(0) == 0 ? Kind::Plain : Kind::Vector; }

// A character sprite: transparent around an opaque ellipse whose edge is
// two pixels of partial alpha.
std::unique_ptr<CDib> MakeSprite(Kind kind, int w, int h)
{
    // The noise supplies the colours; the loop below replaces just the alpha byte.
    auto dib = MakePicture(kind, w, h, 4);
    const double cx = w / 2.0, cy = h / 2.0, rx = w * 0.35, ry = h * 0.45;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            // The distance is 1 on the ellipse, so this is positive inside and negative outside.
            // At 800x600 the radii are 280 and 270 and the factor is 135: one pixel inside the top
            // edge gives 1/270 * 135 = 0.5, hence alpha 127, and two pixels inside gives 1, hence
            // 255.
            const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry) / 2.0;
            const double a = std::clamp(edge, 0.0, 1.0) * 255.0;
            dib->SetPixel(x, y, (dib->GetPixel(x, y) & 0x00FFFFFF) | (static_cast<uint32_t>(a) << 24));
        }
    }
    return dib;
}

// Makes the same call as BM_AlphaCopy, but on long runs of equal alpha instead of bands that
// change every 16 pixels. The ellipse covers about half the picture, so the two results show how
// much the cost depends on the alpha layout.
void BM_AlphaCopySprite(benchmark::State& state)
{
    auto sprite = MakeSprite(KindOf(state), W, H);
    auto dst = MakePicture(KindOf(state), W, H, 2);
    // The destination is not restored between calls, so each call draws over the result of the one
    // before.
    MeasureVsMemcpy(state, [&] { CDib::AlphaRect(dst.get(), 0, 0, sprite.get(), 0, 0, W, H); });
}

void BM_AlphaBlendSprite(benchmark::State& state)
{
    auto sprite = MakeSprite(KindOf(state), W, H);
    auto dst = MakePicture(KindOf(state), W, H, 2);
    MeasureVsMemcpy(state, [&] { CDib::AlphaBlendRect(dst.get(), 0, 0, sprite.get(), 0, 0, W, H, 100); });
}

// Owns the pictures of one benchmark; they are built before the measurement and freed when the
// benchmark function returns.
struct Pictures {
    std::unique_ptr<CDib> src;
    std::unique_ptr<CDib> dst;
    std::unique_ptr<CDib> half;  // 400x300, for the stretches
};

Pictures Make(Kind kind)
{
    Pictures p;
    // Different seeds keep source and destination from holding the same pixels.
    p.src = MakePicture(kind, W, H, 1);
    p.dst = MakePicture(kind, W, H, 2);
    p.half = MakePicture(kind, W / 2, H / 2, 3);
    return p;
}

void BM_Memcpy(benchmark::State& state)
{
    // Widening before the multiplication makes the whole product size_t: 800 * 600 * 4 = 1,920,000
    // bytes. Filling both buffers also writes their memory once before anything is timed.
    std::vector<uint8_t> a(static_cast<size_t>(W) * H * 4, 1);
    std::vector<uint8_t> b(a.size(), 2);
    MeasureVsMemcpy(state, [&] { std::memcpy(b.data(), a.data(), a.size()); });
}

void BM_Copy(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state, [&] { CDib::CopyRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H); });
}

void BM_KeyedCopy(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    // The key is taken from the picture itself, with the alpha masked off, so at least one pixel
    // has that colour. Among 480,000 random 24-bit colours a second match is unlikely, which makes
    // this the case where nearly nothing matches the key.
    p.src->SetColorKey(p.src->GetPixel(0, 0) & 0x00FFFFFF);
    MeasureVsMemcpy(state, [&] { p.dst->BltKeyed(p.src.get(), 0, 0, nullptr, nullptr, nullptr); });
}

void BM_AlphaCopy(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state, [&] { CDib::AlphaRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H); });
}

void BM_Blend(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state, [&] { CDib::BlendRect(p.dst.get(), 0, 0, p.src.get(), nullptr, 0, 0, W, H, 100); });
}

void BM_AlphaBlend(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state, [&] { CDib::AlphaBlendRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H, 100); });
}

void BM_Stretch(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    // The source is doubled in both directions, 400x300 to 800x600. The reference stays a memcpy
    // of the full-size picture, so the ratio relates to pixels written, not pixels read.
    MeasureVsMemcpy(state, [&] { CDib::StretchRect(p.dst.get(), 0, 0, W, H, p.half.get(), 0, 0, W / 2, H / 2); });
}

void BM_StretchBlend(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state,
            [&] { CDib::StretchBlendRect(p.dst.get(), 0, 0, W, H, p.half.get(), nullptr, 0, 0, W / 2, H / 2, 100); });
}

void BM_Rotate(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    MeasureVsMemcpy(state,
            [&] { p.dst->Rotate(p.src.get(), nullptr, W / 2, H / 2, 30, ROTATE_SCALE_ONE, PIVOT_CENTRE, nullptr); });
}

void BM_Warp(benchmark::State& state)
{
    Pictures p = Make(KindOf(state));
    // Corners run top left, top right, bottom left, bottom right, not around the edge, and both
    // quads must keep the same order. The source corners are the last valid pixels, hence W - 1
    // and H - 1.
    const POINT squad[4] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}};
    // The target lies wholly inside the screen and has no parallel opposite sides, so the mapping
    // is not a mere shift, scale or shear.
    const POINT dquad[4] = {{40, 10}, {760, 30}, {10, 590}, {790, 570}};
    // The two colour values add up to full white in each channel: 64 + 191 = 255.
    MeasureVsMemcpy(state, [&] { p.dst->WarpBlend(p.src.get(), squad, dquad, 0x404040, 0xBFBFBF, nullptr, 0); });
}

// Shared by the blender benchmarks and constructed before they run, so its setup is in none of
// their times.
CBlender g_benchBlender;

void BM_BlenderAdd(benchmark::State& state)
{
    // The blender benchmarks fix the vector kind and are registered without an argument, so KindOf
    // must not be called in them.
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] { g_benchBlender.AddRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H, 100); });
}

void BM_BlenderMultiply(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] { g_benchBlender.MultiplyRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H, 200); });
}

void BM_BlenderAddAlpha(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] { g_benchBlender.AddAlphaRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H, 100); });
}

void BM_BlenderDim(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] { g_benchBlender.DimRect(p.dst.get(), 0, 0, p.src.get(), 0, 0, W, H, 128); });
}

void BM_BlenderStretchAdd(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state,
            [&] { g_benchBlender.StretchAddRect(p.dst.get(), 0, 0, W, H, p.half.get(), 0, 0, W / 2, H / 2, 1); });
}

void BM_BlenderStretchAddAlpha(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] {
        g_benchBlender.StretchAddAlphaRect(p.dst.get(), 0, 0, W, H, p.half.get(), 0, 0, W / 2, H / 2, 100);
    });
}

void BM_BlenderSmoothStretch(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state,
            [&] { g_benchBlender.StretchSmoothRect(p.dst.get(), 0, 0, W, H, p.half.get(), 0, 0, W / 2, H / 2, 1); });
}

void BM_BlenderSmoothStretchZoom(benchmark::State& state)
{
    // A zoom of a little over 1: the whole screen from a slightly smaller
    // part of itself.
    Pictures p = Make(Kind::Vector);
    // The source part is 760x570, centred with margins of 20 and 15 pixels. 800 / 760 and 600 /
    // 570 are both about 1.053, so the proportions are kept.
    MeasureVsMemcpy(state,
            [&] { g_benchBlender.StretchSmoothRect(p.dst.get(), 0, 0, W, H, p.src.get(), 20, 15, W - 40, H - 30, 1); });
}

void BM_BlenderSmoothStretchBlend(benchmark::State& state)
{
    Pictures p = Make(Kind::Vector);
    MeasureVsMemcpy(state, [&] {
        g_benchBlender.StretchSmoothBlendRect(p.dst.get(), 0, 0, W, H, p.half.get(), 0, 0, W / 2, H / 2, 128);
    });
}

void Variants(benchmark::internal::Benchmark* b)
{
    // Runs a benchmark twice, with 0 for plain and 1 for vector pictures, matching the test in
    // KindOf. The name labels the argument in the results.
    b->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

}  // namespace

// Needs no variants because no picture object is involved. It times a memcpy against the memcpy
// reference, so its ratio should be close to 1; a clear departure points to noise in the
// measurement.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Copy)->Apply(Variants);
BENCHMARK(BM_KeyedCopy)->Apply(Variants);
BENCHMARK(BM_AlphaCopy)->Apply(Variants);
BENCHMARK(BM_Blend)->Apply(Variants);
BENCHMARK(BM_AlphaBlend)->Apply(Variants);
BENCHMARK(BM_AlphaCopySprite)->Apply(Variants);
BENCHMARK(BM_AlphaBlendSprite)->Apply(Variants);
BENCHMARK(BM_Stretch)->Apply(Variants);
BENCHMARK(BM_StretchBlend)->Apply(Variants);
BENCHMARK(BM_Rotate)->Apply(Variants);
BENCHMARK(BM_Warp)->Apply(Variants);
BENCHMARK(BM_BlenderAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderMultiply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderAddAlpha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderDim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderStretchAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderStretchAddAlpha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderSmoothStretch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderSmoothStretchZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlenderSmoothStretchBlend)->Unit(benchmark::kMicrosecond);
