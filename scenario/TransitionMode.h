// The transition mode's kinds: the effect numbers of RunEffect (0 to 79),
// the additive blend of this mode, and the kinds that end without the
// usual copies.
#pragma once

#include <cstdint>

constexpr uint8_t TRANSITION_ADDITIVE = 80;
constexpr uint8_t TRANSITION_MOSAIC_KEEP = 3;       // the shown scene stays the old one
constexpr uint8_t TRANSITION_LAST_STEP_A = 2;       // the last step drawn becomes the shown scene
constexpr uint8_t TRANSITION_LAST_STEP_B = 34;
// The working copy of the composed scene without the window.
constexpr int TRANSITION_WORK_SLOT = 31;
// The cinema window's black bars on the composite.
constexpr int CINEMA_BAR_HEIGHT = 110;
constexpr int CINEMA_LOWER_BAR_Y = 490;

enum TransitionPhase : uint8_t {
    TRANSITION_SET_UP = 0,
    TRANSITION_STEP = 1,
    TRANSITION_END = 2,
    TRANSITION_HAND_BACK = 3,
};

enum class TransitionEnding : uint8_t {
    Normal,      // the composed scene becomes the shown scene
    KeepOld,     // kind 3
    LastStep,    // kinds 2 and 34
};

TransitionEnding TransitionEndingOf(uint8_t kind);

// The effect number a step of the kind draws with: kinds above 80 draw the
// cross-fade, and so do the mask kinds while their mask has no pixels.
// Not used for the additive kind.
int TransitionEffectOf(uint8_t kind);
