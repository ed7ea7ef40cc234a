// The ten animation slots: free pictures that a script places, moves,
// scales, crops, turns and fades while a timed wait runs.  Their records
// are the anim* fields of CScenario (one entry per slot); the pictures are
// g_animImages.  The instructions only fill records (OpsAnim.cpp); the
// per-frame update (AnimSlotsUpdate.cpp) and the drawing with the redraw of
// the timed wait (AnimSlotsDraw.cpp) run only in MODE_TIMED_WAIT.
#pragma once

#include <cstdint>
#include <string>

#include "app/ScreenKit.h"
#include "scenario/Scenario.h"
#include "scenario/ShakeTypes.h"

// Easing mode of a slot's move, and blend mode of its drawing
// (CScenario.animMode).  Every value not named here moves linearly.
enum AnimMode : uint8_t {
    ANIM_MODE_LINEAR = 0,
    ANIM_MODE_SINE = 1,
    ANIM_MODE_COSINE = 2,
    ANIM_MODE_LOG = 3,
    ANIM_MODE_LOG_COSINE = 4,
    ANIM_MODE_SWING_DECAY = 5,
    ANIM_MODE_SWING_GROW = 6,
    ANIM_MODE_SINE_HORIZONTAL = 10,
    ANIM_MODE_SINE_VERTICAL = 11,
    ANIM_MODE_ADD = 20,
    ANIM_MODE_MULTIPLY = 21,
};

namespace animslot {

// Channels of the start, current and end rows.
constexpr int CH_DST_X = 0;
constexpr int CH_DST_Y = 1;
constexpr int CH_DST_W = 2;
constexpr int CH_DST_H = 3;
constexpr int CH_SRC_X = 4;
constexpr int CH_SRC_Y = 5;
constexpr int CH_SRC_W = 6;
constexpr int CH_SRC_H = 7;
constexpr int CH_ALPHA = 8;
constexpr int GEOMETRY_CHANNELS = 8;

using ::SCREEN_H;
using ::SCREEN_W;

// The shake types that change how the slots are drawn.
using ::SHAKE_ADD_COMPOSITE;
using ::SHAKE_ADD_SCREEN;
using ::SHAKE_TURN;

inline bool IsSlot(int slot) { return slot >= 0 && slot < SCN_ANIM_SLOTS; }
inline bool HasPicture(int slot) { return IsSlot(slot) && g_animImages[slot] != nullptr; }

// The mask file of a slot mask id: ids 1 to 20 are "bmp\mask01.bmp" to
// "bmp\mask20.bmp", 21 is "bmp\mask30.bmp", 22 to 28 are "bmp\mask31.bmp"
// to "bmp\mask37.bmp"; every other id has none (empty text).
std::string MaskFileName(int maskId);

// Sets every field of one slot's record to 0 (the picture is left alone).
void ClearRecord(CScenario& s, int slot);
// Deletes one slot's picture.
void DeletePicture(int slot);

// The slot's current destination rectangle (x, y, x + w, y + h).
platform::RECT CurrentRect(const CScenario& s, int slot);

}  // namespace animslot
