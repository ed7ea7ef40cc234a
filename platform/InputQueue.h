// Internal to the platform layer: how a backend hands input to the message
// queue.  Each call turns one piece of raw input into the message the
// window system would send (key messages become WM_SYSKEY* while Alt is
// down, buttons carry the MK_* flags, a wheel turn its signed delta) and
// queues it with the key-state change it carries; the change is applied
// when the message is taken from the queue, so GetKeyState answers as of
// the message being handled.
#pragma once

#include "platform/Window.h"

namespace platform::input {

enum class Button { Left, Right, Middle };

void Key(HWND hwnd, int virtualKey, bool down, uint32_t scanCode, bool extended);
void MouseMove(HWND hwnd, int clientX, int clientY);
void MouseButton(HWND hwnd, Button button, bool down, int clientX, int clientY, bool doubleClick);
// delta in wheel units (WHEEL_DELTA per notch), positive away from the user
// (vertical) or to the right (horizontal).
void Wheel(HWND hwnd, int delta, bool horizontal);
// The window's close box.
void Close(HWND hwnd);
// Focus changes.  Losing the focus releases every key and button.
void Focus(HWND hwnd, bool gained);
// Toggles a lock key's state bit (Num Lock and Caps Lock as the backend
// reports them).
void SetToggled(int virtualKey, bool on);

// The last client position of the cursor in the window that has it.
POINT LastCursor();

}  // namespace platform::input
