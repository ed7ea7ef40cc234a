// Scripted input of the headless backend (tests and tools).
//
// Each event carries the virtual time at which it happens; PeekMessage
// delivers every event whose time has come to the game's top-level window,
// in time order (events of one time in the order they were scheduled), as
// the messages the real window would get.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::headless {

enum class InputKind {
    KeyDown,      // key: virtual key
    KeyUp,
    MouseMove,    // x, y: client point
    ButtonDown,   // button 0 left, 1 right, 2 middle; x, y: client point
    ButtonUp,
    DoubleClick,  // a second button-down in quick succession
    Wheel,        // delta: WHEEL_DELTA per notch, positive away from the user
    HorizontalWheel,
    Close,        // the window's close box
    FocusLost,
    FocusGained,
};

struct InputEvent {
    uint64_t atMs = 0;
    InputKind kind = InputKind::MouseMove;
    int key = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    int delta = 0;
    bool extended = false;  // the right-hand Ctrl, Alt or Shift
};

void ScheduleInput(const InputEvent& event);

// Conveniences over ScheduleInput.
void ScheduleKey(uint64_t atMs, int virtualKey, bool down);
void ScheduleMove(uint64_t atMs, int x, int y);
void ScheduleButton(uint64_t atMs, int button, bool down, int x, int y);
// A move to (x, y), the button down at atMs and up holdMs later.
void ScheduleClick(uint64_t atMs, int button, int x, int y, uint32_t holdMs);
void ScheduleWheel(uint64_t atMs, int delta);
void ScheduleClose(uint64_t atMs);
void ScheduleFocus(uint64_t atMs, bool gained);

size_t PendingInputCount();
void ClearScheduledInput();

}  // namespace platform::headless
