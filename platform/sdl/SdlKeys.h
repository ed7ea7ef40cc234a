// Internal to the SDL backend: SDL keys to virtual keys.
#pragma once

#include <SDL.h>

namespace platform::real {

struct KeyCode {
    int virtualKey;  // 0 when the key has no virtual key
    bool extended;   // right-hand Ctrl, Alt, Shift; the navigation block; keypad Enter
};

// The keypad's digits are the digit keys with Num Lock on and the
// navigation keys with it off, as the window system reports them.
KeyCode MapSdlKey(SDL_Scancode scancode, SDL_Keycode sym, bool numLock);

}  // namespace platform::real
