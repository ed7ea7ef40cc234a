// One frame of the transition mode over the full 800x600 screen against
// the effect step it draws, for a cross-fade, a mask wipe, a twist and the
// mode's own additive kind.  Each frame benchmark reports `vs_step`: its
// time per frame divided by the time of the bare step measured in the same
// run (the frame should cost at most twice the step).  The whole game
// frame (CApp::RunFrame: the handler and the after-frame work) of the
// heaviest step, the twisting cross-fade, also reports `vs_memcpy`
// against one memcpy of a screen picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/App.h"
#include "bench/support/BenchUtil.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "platform/Platform.h"
#include "platform/headless/Clock.h"
#include "scenario/Scenario.h"
#include "scenario/TransitionMode.h"

namespace {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int32_t DURATION = 1000;

CDib* Noise(uint32_t seed)
{
    auto* pic = new CDib;
    pic->Create(nullptr, SCREEN_W, SCREEN_H);
    auto* px = reinterpret_cast<uint32_t*>(pic->GetBits());
    uint32_t v = seed;
    for (size_t i = 0; i < size_t{SCREEN_W} * SCREEN_H; ++i) {
        v = v * 1664525u + 1013904223u;
        px[i] = v >> 8;
    }
    return pic;
}

CDib* Ramp()
{
    auto* pic = new CDib;
    pic->Create(nullptr, SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) pic->SetPixel(x, y, (x * 255 / (SCREEN_W - 1)) * 0x010101u);
    return pic;
}

// The game's objects as the window procedure makes them, on the headless
// clock; the scene, composite and screen full of noise.
struct Stage {
    Stage()
    {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::ResetClock(0);
        g_app = new CApp(nullptr, nullptr);
        g_scenario = new CScenario(nullptr);
        Reset(cdib[CDIB_SCENE], Noise(1));
        Reset(cdib[CDIB_SCREEN], Noise(2));
        mask = Ramp();
    }
    ~Stage()
    {
        delete g_app;  // and the scenario object
        g_app = nullptr;
        for (int slot : {CDIB_SCENE, CDIB_COMPOSITE, CDIB_SCREEN, TRANSITION_WORK_SLOT}) Reset(cdib[slot], nullptr);
        g_effectMask = nullptr;
        delete mask;
    }
    static void Reset(CDib*& slot, CDib* dib)
    {
        delete slot;
        slot = dib;
    }
    // The mode half way through a transition of the kind.
    void Prepare(int kind)
    {
        if (cdib[CDIB_COMPOSITE] == nullptr) cdib[CDIB_COMPOSITE] = Noise(3);
        g_effectMask = mask;
        CScenario& s = *g_scenario;
        s.phase = TRANSITION_STEP;
        s.modeKind = static_cast<uint8_t>(kind);
        s.modeDuration = DURATION;
        s.phaseStart = static_cast<uint32_t>(0u - DURATION / 2);
        s.windowOverScene = 0;
        g_app->mode = MODE_TRANSITION;
    }
    CDib* mask = nullptr;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

constexpr int PROGRESS = DURATION / 2 * 255 / DURATION;

// The step alone: what the mode draws each frame.
void DrawStep(int kind)
{
    if (kind == TRANSITION_ADDITIVE) {
        g_blender->AddRect(cdib[CDIB_SCREEN], 0, 0, cdib[CDIB_COMPOSITE], 0, 0, SCREEN_W, SCREEN_H, PROGRESS);
        return;
    }
    RunEffect(kind, cdib[CDIB_SCREEN], cdib[CDIB_COMPOSITE], cdib[CDIB_SCENE], 0, 0, 0, 0, SCREEN_W, SCREEN_H,
              PROGRESS, 0);
}

double StepNanos(int kind)
{
    TheStage().Prepare(kind);
    using Clock = std::chrono::steady_clock;
    double best = 1e18;
    for (int batch = 0; batch < 5; ++batch) {
        constexpr int STEPS = 10;
        const auto start = Clock::now();
        for (int i = 0; i < STEPS; ++i) {
            DrawStep(kind);
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / STEPS);
    }
    return best;
}

void BM_TransitionEffectStep(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    TheStage().Prepare(kind);
    for (auto _ : state) {
        DrawStep(kind);
        benchmark::ClobberMemory();
    }
}

void BM_TransitionModeFrame(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const double step = StepNanos(kind);
    TheStage().Prepare(kind);
    CScenario& s = *g_scenario;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.FrameTransition(s.effectKind, s.effectParam);
        benchmark::ClobberMemory();
    }
    const double frame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (s.phase != TRANSITION_STEP) state.SkipWithError("the transition left its step phase");
    state.counters["vs_step"] = frame / step;
}

void BM_TransitionGameFrame(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const double step = StepNanos(kind);
    TheStage().Prepare(kind);
    const auto start = std::chrono::steady_clock::now();
    bench::MeasureVsMemcpy(state, [] {
        g_app->mode = MODE_TRANSITION;
        g_app->RunFrame();
    });
    const double frame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (g_scenario->phase != TRANSITION_STEP) state.SkipWithError("the transition left its step phase");
    state.counters["vs_step"] = frame / step;
}

BENCHMARK(BM_TransitionEffectStep)->Arg(EFFECT_CROSSFADE)->Arg(EFFECT_MASK_WIPE)->Arg(EFFECT_VORTEX_CROSSFADE)
    ->Arg(TRANSITION_ADDITIVE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionModeFrame)->Arg(EFFECT_CROSSFADE)->Arg(EFFECT_MASK_WIPE)->Arg(EFFECT_VORTEX_CROSSFADE)
    ->Arg(TRANSITION_ADDITIVE)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TransitionGameFrame)->Arg(EFFECT_VORTEX_CROSSFADE)->Unit(benchmark::kMicrosecond);

}  // namespace
