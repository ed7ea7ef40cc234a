// The mode registry's questions: whether a mode has a handler, and what
// CApp::FinishFrame does after it (the after-frame work on the scenario
// object and the pause).
#pragma once

#include <cstdint>

#include "app/GameMode.h"
#include "platform/Window.h"

// After-frame work, in the order it runs.
constexpr uint8_t AFTER_NONE = 0;
constexpr uint8_t AFTER_WINDOW_BUTTONS = 1;  // CScenario::PressWindowButton
constexpr uint8_t AFTER_OVERLAY = 2;         // CScenario::DrawMessageOverlay
constexpr uint8_t AFTER_SLOT_REDRAW = 4;     // CScenario::RedrawAnimSlots

enum class PauseKind : uint8_t {
    Frame,  // 8 ms
    None,   // the mode runs as fast as it can
    Movie,  // 1 ms
    Text,   // 8 ms unless Ctrl, text at once, or skip over read text
};

constexpr uint32_t PAUSE_FRAME_MS = 8;
constexpr uint32_t PAUSE_MOVIE_MS = 1;

struct ModeInfo {
    uint8_t afterWork;
    PauseKind pause;
};

// Whether the mode has a per-frame handler (a row of the mode registry in
// AppModes.cpp).  Any other value only pauses and repaints, so a script
// that stores one would leave the story standing.
bool ModeHasHandler(unsigned mode);

// Any value, handled or not; values above MODE_LAST pause a frame.
ModeInfo ModeInfoOf(GameMode mode);

// Tests: runs this function as the handler of a mode (0 to MODE_LAST)
// instead of the mode's own; null restores the mode's own handler.
using ModeHandlerOverride = void (*)(platform::HWND window);
void OverrideModeHandler(GameMode mode, ModeHandlerOverride handler);
