// Keyboard state of the game.  Input is not queued: the window procedure
// runs Poll on the key messages of Enter, Escape, Space, Page Up, Page Down,
// the arrows and keypad 0, and Poll samples the key state of that moment
// into nine flags.  Screens and the scenario engine read the flags once per
// frame.
#pragma once

#include <cstdint>

// Answers whether a virtual key is down at the time of the message being
// handled.  The game uses the window layer's key state; tests give their own.
using KeyDownQuery = bool (*)(int virtualKey);

class CKeyboard {
public:
    CKeyboard();   // all flags 0
    ~CKeyboard();  // nothing to release

    // Walks the key list (see Keyboard.cpp) and stops at the first key that
    // is down; writes CMouse.left and CMouse.right for Enter, Escape and
    // keypad 0 through g_mouse.  Returns 1.
    int Poll();
    int Poll(KeyDownQuery isDown);

    uint8_t up = 0;
    uint8_t down = 0;
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t pageUp = 0;
    uint8_t pageDown = 0;
    uint8_t space = 0;
    uint8_t keyF1 = 0;
    uint8_t keyF2 = 0;
};

extern CKeyboard* g_keyboard;

// Whether a key is down now, from the window layer's key state (the high
// bit of its state word).
bool IsKeyDownNow(int virtualKey);
