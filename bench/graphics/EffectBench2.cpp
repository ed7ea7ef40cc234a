// One step of each wipe, streak, soft-edge, band, mosaic, jitter, wave,
// zoom, twist, scatter, spiral and ripple transition over the 800x600
// screen, at the middle of the transition.  Each benchmark reports
// `vs_memcpy`: its time per step divided by the time of a memcpy of one
// 800x600 picture measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/support/BenchUtil.h"
#include "bench/support/NoisyScreen.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectTables.h"
#include "graphics/effects/Effects.h"

namespace {

using bench::NoisyScreen;
using bench::SCREEN_BYTES;
using bench::SCREEN_H;
using bench::SCREEN_W;

// Owns its three pictures through raw pointers, so use one scene in place as TransitionStep does:
// a copy would hold the same pointers and delete them twice.
struct TransitionScene {
    // The three seeds differ so that the pictures differ, and a step works on unlike old and new
    // pixels.
    CDib* dst = NoisyScreen(11);
    CDib* newPic = NoisyScreen(12);
    CDib* oldPic = NoisyScreen(13);
    TransitionScene()
    {
        // Replaces the noise in dst with the old picture, so the first step starts from a screen
        // that still shows it. Nothing restores dst later; each further iteration draws over the
        // result of the one before.
        std::memcpy(dst->GetBits(), oldPic->GetBits(), SCREEN_BYTES);
        // Done here, ahead of the timed loop, so that its cost is not charged to the step.
        EnsureEffectTables();
    }
    ~TransitionScene()
    {
        delete dst;
        delete newPic;
        delete oldPic;
    }
};

// Repeats one step at a fixed progress, so every iteration asks for the same stage of the
// transition. The scene is built before MeasureVsMemcpy starts its clock, and it outlives the
// lambda that refers to it.
void TransitionStep(benchmark::State& state, int effect, int progress)
{
    TransitionScene scene;
    bench::MeasureVsMemcpy(state, [&] {
        benchmark::DoNotOptimize(RunEffect(effect, scene.dst, scene.newPic, scene.oldPic, 0, 0, 0, 0, SCREEN_W,
                                           SCREEN_H, progress, 0));
    });
}

struct TransitionBench {
    // Appended to BM_Transition to form the name shown in the results.
    const char* name;
    int effect;
};

// A new row here is enough to add a benchmark, since the registration below walks the whole table.
constexpr TransitionBench TRANSITION_BENCHES[] = {
    {"BlindsRight", EFFECT_BLINDS_RIGHT},
    {"BlindsLeft", EFFECT_BLINDS_LEFT},
    {"BlindsDown", EFFECT_BLINDS_DOWN},
    {"BlindsUp", EFFECT_BLINDS_UP},
    {"RevealFromCentreX", EFFECT_REVEAL_FROM_CENTRE_X},
    {"RevealFromSides", EFFECT_REVEAL_FROM_SIDES},
    {"RevealFromCentreY", EFFECT_REVEAL_FROM_CENTRE_Y},
    {"RevealFromTopBottom", EFFECT_REVEAL_FROM_TOP_BOTTOM},
    {"RevealFromCentre", EFFECT_REVEAL_FROM_CENTRE},
    {"RevealFromCorner", EFFECT_REVEAL_FROM_CORNER},
    {"RollDown", EFFECT_ROLL_DOWN},
    {"RollRight", EFFECT_ROLL_RIGHT},
    {"BlindsOutward", EFFECT_BLINDS_OUTWARD},
    {"BlindsInward", EFFECT_BLINDS_INWARD},
    {"Iris", EFFECT_IRIS},
    {"WedgeDown", EFFECT_WEDGE_DOWN},
    {"WedgeUp", EFFECT_WEDGE_UP},
    {"DiagonalBand", EFFECT_DIAGONAL_BAND},
    {"AntiDiagonalBand", EFFECT_ANTIDIAGONAL_BAND},
    {"CrossBands", EFFECT_CROSS_BANDS},
    {"DiamondBands", EFFECT_DIAMOND_BANDS},
    {"StreaksLeft", EFFECT_STREAKS_LEFT},
    {"StreaksTop", EFFECT_STREAKS_TOP},
    {"StreaksRight", EFFECT_STREAKS_RIGHT},
    {"StreaksBottom", EFFECT_STREAKS_BOTTOM},
    {"SoftWipeRight", EFFECT_SOFT_WIPE_RIGHT},
    {"SoftWipeLeft", EFFECT_SOFT_WIPE_LEFT},
    {"SoftWipeDown", EFFECT_SOFT_WIPE_DOWN},
    {"SoftWipeUp", EFFECT_SOFT_WIPE_UP},
    {"SoftWipeOutX", EFFECT_SOFT_WIPE_OUT_X},
    {"SoftWipeOutY", EFFECT_SOFT_WIPE_OUT_Y},
    {"RowBands", EFFECT_ROW_BANDS},
    {"ColumnBands", EFFECT_COLUMN_BANDS},
    {"JitterIn", EFFECT_JITTER_IN},
    {"JitterOut", EFFECT_JITTER_OUT},
    {"Pixelate", EFFECT_PIXELATE},
    {"Depixelate", EFFECT_DEPIXELATE},
    {"Wave", EFFECT_WAVE},
    {"WaveInverted", EFFECT_WAVE_INVERTED},
    {"WaveCrossFade", EFFECT_WAVE_CROSSFADE},
    {"WaveWipe", EFFECT_WAVE_WIPE},
    {"ZoomIn", EFFECT_ZOOM_IN},
    {"ZoomInFade", EFFECT_ZOOM_IN_FADE},
    {"ZoomOut", EFFECT_ZOOM_OUT},
    {"VortexZoom", EFFECT_VORTEX_ZOOM},
    {"VortexCrossFade", EFFECT_VORTEX_CROSSFADE},
    {"VortexFadeIn", EFFECT_VORTEX_FADE_IN},
    {"ScatterIn", EFFECT_SCATTER_IN},
    {"ScatterOut", EFFECT_SCATTER_OUT},
    {"SpiralIn", EFFECT_SPIRAL_IN},
    {"Ripple", EFFECT_RIPPLE},
};

// Registers every step at progress 128 under BM_Transition<Name>.
const bool g_transitionBenchesRegistered = [] {
    for (const TransitionBench& b : TRANSITION_BENCHES) {
        // Captured by value, because the lambda runs long after this loop has ended.
        const int effect = b.effect;
        // The row BlindsRight, for example, becomes BM_TransitionBlindsRight.
        benchmark::RegisterBenchmark((std::string("BM_Transition") + b.name).c_str(),
                                     [effect](benchmark::State& s) { TransitionStep(s, effect, 128); });
    }
    // The value only gives the constant an initializer, whose side effect is the registration.
    return true;
}();

}  // namespace
