// One step of each cross-fade, dissolve and mask effect over the 800x600
// screen, as the transition mode draws it every frame.  Each benchmark
// reports `vs_memcpy`: its time per step divided by the time of a memcpy of
// one 800x600 picture measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/BenchUtil.h"
#include "bench/support/NoisyScreen.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"

namespace {

using bench::NoisyScreen;
using bench::SCREEN_BYTES;
using bench::SCREEN_H;
using bench::SCREEN_W;

// A mask that runs from black at the left to white at the right with some
// rows of noise, like the game's rule pictures.
CDib* MaskPicture() {
    auto* pic = new CDib;
    pic->Create(nullptr, SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            const uint32_t k = static_cast<uint32_t>((x * 255 / (SCREEN_W - 1) + (y * 7 % 13)) & 255);
            pic->SetPixel(x, y, k * 0x010101u);
        }
    return pic;
}

struct Scene {
    CDib* dst = NoisyScreen(1);
    CDib* newPic = NoisyScreen(2);
    CDib* oldPic = NoisyScreen(3);
    Scene() {
        std::memcpy(dst->GetBits(), oldPic->GetBits(), SCREEN_BYTES);
        if (!g_effectMask) g_effectMask = MaskPicture();
    }
    ~Scene() {
        delete dst;
        delete newPic;
        delete oldPic;
    }
};

// Runs one effect step per iteration and reports it against memcpy.
void EffectStep(benchmark::State& state, int effect, int progress, bool withOld) {
    Scene scene;
    bench::MeasureVsMemcpy(state, [&] {
        benchmark::DoNotOptimize(RunEffect(effect, scene.dst, scene.newPic, withOld ? scene.oldPic : nullptr, 0, 0,
                                           0, 0, SCREEN_W, SCREEN_H, progress, 0));
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SCREEN_BYTES));
}

void BM_EffectMemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> from(SCREEN_BYTES, 0x5A), to(SCREEN_BYTES, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), SCREEN_BYTES);
        benchmark::ClobberMemory();
    }
    state.counters["vs_memcpy"] = 1.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SCREEN_BYTES));
}
BENCHMARK(BM_EffectMemcpyScreen);

void BM_EffectCrossFade(benchmark::State& s) { EffectStep(s, EFFECT_CROSSFADE, 128, true); }
void BM_EffectCrossFadeOffset(benchmark::State& s) { EffectStep(s, EFFECT_CROSSFADE_OFFSET, 128, true); }
void BM_EffectCrossFadeOffsetNoOld(benchmark::State& s) { EffectStep(s, EFFECT_CROSSFADE_OFFSET, 128, false); }
void BM_EffectInterlaceFade(benchmark::State& s) { EffectStep(s, EFFECT_INTERLACE_FADE, 128, true); }
void BM_EffectInterlaceInvert(benchmark::State& s) { EffectStep(s, EFFECT_INTERLACE_INVERT, 128, true); }
void BM_EffectDitherDissolve(benchmark::State& s) { EffectStep(s, EFFECT_DITHER_DISSOLVE, 128, true); }
void BM_EffectFadeViaGreyFirstHalf(benchmark::State& s) { EffectStep(s, EFFECT_FADE_VIA_GREY, 100, true); }
void BM_EffectFadeViaGreySecondHalf(benchmark::State& s) { EffectStep(s, EFFECT_FADE_VIA_GREY, 200, true); }
void BM_EffectMaskWipe(benchmark::State& s) { EffectStep(s, EFFECT_MASK_WIPE, 128, true); }
void BM_EffectMaskFade(benchmark::State& s) { EffectStep(s, EFFECT_MASK_FADE, 128, true); }

BENCHMARK(BM_EffectCrossFade);
BENCHMARK(BM_EffectCrossFadeOffset);
BENCHMARK(BM_EffectCrossFadeOffsetNoOld);
BENCHMARK(BM_EffectInterlaceFade);
BENCHMARK(BM_EffectInterlaceInvert);
BENCHMARK(BM_EffectDitherDissolve);
BENCHMARK(BM_EffectFadeViaGreyFirstHalf);
BENCHMARK(BM_EffectFadeViaGreySecondHalf);
BENCHMARK(BM_EffectMaskWipe);
BENCHMARK(BM_EffectMaskFade);

}  // namespace
