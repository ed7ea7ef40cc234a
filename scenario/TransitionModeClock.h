// Time and skips of the engine's timed modes (transitions, screen effects,
// image moves, window fades, face cross-fades).
//
// Progress is elapsed x 255 / duration, worked in 64 bits so that long
// durations and late frames cannot overflow; a duration of 0 or less is
// finished at once.
#pragma once

#include <cstdint>

#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"

namespace timed {

constexpr int64_t PROGRESS_DONE = 255;

inline uint32_t Now() { return platform::NowMs(); }

// Milliseconds since start on the wrapping millisecond clock.
inline uint32_t Elapsed(uint32_t start) { return Now() - start; }

// elapsed x 255 / duration; PROGRESS_DONE for a duration of 0 or less.
inline int64_t Progress(uint32_t start, int32_t duration)
{
    if (duration <= 0) return PROGRESS_DONE;
    return static_cast<int64_t>(Elapsed(start)) * 255 / duration;
}

// The progress as stored in CScenario.fadeLevel.
inline int16_t StoredLevel(int64_t progress) { return static_cast<int16_t>(progress > 255 ? 255 : progress); }

inline bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

// Ctrl, the skip-effects setting (as the scenario object holds it) and
// skip mode end the timed modes at once.
inline bool Skipped(const CScenario& s) { return CtrlHeld() || s.skipEffects != 0 || s.skipMode != 0; }

}  // namespace timed
