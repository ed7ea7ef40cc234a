// Mouse state of the game: three buttons, Ctrl and the cursor position in
// client coordinates.  Enter and Escape (and keypad 0) also act as the left
// and right buttons through the same flags (CKeyboard::Poll writes them).
// Consumers reset left and right when they act on a click.
#pragma once

#include <cstdint>

#include "app/Keyboard.h"
#include "platform/Window.h"

class CMouse {
public:
    CMouse();   // all fields 0
    ~CMouse();  // nothing to release

    // Samples middle, left, right and Ctrl, in that order, overwriting all
    // four.  Run on button messages and on Ctrl's key messages.  Returns
    // the new left flag.
    int PollButtons();
    int PollButtons(KeyDownQuery isDown);

    // Lets go of a Ctrl that has done its work (cut a card short, passed a
    // page): the flag then reads as the key is now, so a Ctrl still held
    // goes on skipping.  Only a key-down message sets the flag again, and a
    // held Ctrl repeats on some systems but not on others (X11 sends no
    // repeats for it).
    void SpendCtrl();
    void SpendCtrl(KeyDownQuery isDown);

    // Stores the position of a mouse-move message: x from the low and y
    // from the high 16 bits of lParam, each a signed 16-bit value.
    // Returns 1.
    int SetPosition(platform::HWND window, platform::LPARAM lParam);
    int SetPosition(platform::LPARAM lParam) { return SetPosition(nullptr, lParam); }

    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t middle = 0;
    uint8_t ctrl = 0;
    int32_t x = 0;
    int32_t y = 0;
};

extern CMouse* g_mouse;

// Moves the system cursor onto the client point (x, y) of the window: the
// window rectangle's corner plus the point, plus the caption height while
// the window is not full screen.  Window borders are not added.  Returns 1.
int MoveCursorToClient(platform::HWND window, int x, int y);
