// Emotion marks: up to five small animated symbols that the script pops up
// beside a character while its line is shown.  Each mark is one of the
// seventeen kinds below, drawn from cells of the sheet g_markSheet onto
// the screen picture (never into the scene).  A mark fades in (phase 0),
// then runs its main animation (phase 1) until the script stops it.
//
// The records live in CScenario (markState .. markDuration); the two
// instructions are in OpsMarks.cpp, the per-frame step CScenario::
// UpdateMarks in EmotionMarks.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace marks {

// CScenario.markState.
constexpr uint8_t MARK_FREE = 0;
constexpr uint8_t MARK_RUNNING = 1;
constexpr uint8_t MARK_ENDING = 2;  // freed by the next update

// CScenario.markPhase.
constexpr uint8_t MARK_FADE_IN = 0;
constexpr uint8_t MARK_MAIN = 1;

// Picture slot of the swing's 800 x 600 working picture (kind 30); it
// exists only while a swing needs it.
constexpr int MARK_WORK_SLOT = 60;
constexpr int MARK_WORK_W = 800;
constexpr int MARK_WORK_H = 600;

// The kinds that draw; any other kind number draws nothing.
constexpr int MARK_KIND_COUNT = 17;
constexpr std::array<uint8_t, MARK_KIND_COUNT> MARK_KINDS = {0,  1,  5,  6,  10, 11, 15, 16, 20,
                                                             25, 30, 35, 36, 40, 45, 50, 55};

bool IsMarkKind(int kind);

}  // namespace marks
