// Character motions: five entries, motion m moving, fading, bobbing or
// hopping the body picture of character slot m (without its face) while
// its line is shown.  A motion starts by reducing the scene picture to the
// background, draws the body onto the screen picture each frame, and ends
// by drawing it into the scene picture, where it then stays.
//
// The records live in CScenario (motionPhase .. motionActive); the two
// instructions are in OpsMarks.cpp, the per-frame step CScenario::
// UpdateMotions in CharaMotions.cpp.
#pragma once

#include <cstdint>

namespace motions {

// CScenario.motionPhase.
constexpr uint8_t MOTION_STARTING = 0;
constexpr uint8_t MOTION_RUNNING = 1;
constexpr uint8_t MOTION_FINISHING = 2;
constexpr uint8_t MOTION_LOOPING = 3;  // the bob after a slide, until stopped

// CScenario.motionKind.
constexpr uint8_t MOTION_SLIDE = 0;
constexpr uint8_t MOTION_EASED_SLIDE = 1;
constexpr uint8_t MOTION_BOB_SLIDE = 2;
constexpr uint8_t MOTION_DOUBLE_HOP = 3;
constexpr uint8_t MOTION_HOP = 4;
constexpr uint8_t MOTION_RISE = 5;
constexpr uint8_t MOTION_JUMP = 6;
constexpr int MOTION_KIND_COUNT = 7;

// The six values of a motion, rows of CScenario.motionParams.
constexpr int MOTION_PARAMS = 6;
constexpr int P_START_X = 0;
constexpr int P_START_Y = 1;
constexpr int P_END_X = 2;
constexpr int P_END_Y = 3;
constexpr int P_START_ALPHA = 4;
constexpr int P_END_ALPHA = 5;

}  // namespace motions
