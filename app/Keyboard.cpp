#include "app/Keyboard.h"

#include "app/Mouse.h"

#include "platform/Window.h"

using namespace platform;

CKeyboard* g_keyboard = nullptr;

CKeyboard::CKeyboard() = default;
CKeyboard::~CKeyboard() = default;

// A key is down when the high byte of its state word is non-zero.
bool IsKeyDownNow(int virtualKey)
{
    return (static_cast<uint16_t>(GetKeyState(virtualKey)) & 0xFF00u) != 0;
}

int CKeyboard::Poll() { return Poll(&IsKeyDownNow); }

// The walk stops at the first key of the list that is down, so flags later
// in the list keep whatever they held: holding Page Up freezes the arrows.
// The keypad arrows are only sampled here; their own messages start no
// poll.  Enter, Escape and keypad 0 write the mouse's click flags.
int CKeyboard::Poll(KeyDownQuery isDown)
{
    if (!g_mouse) return 1;  // the mouse record comes first and goes last
    if (isDown(VK_PRIOR)) {
        pageUp = 1;
        return 1;
    }
    pageUp = 0;
    if (isDown(VK_NEXT)) {
        pageDown = 1;
        return 1;
    }
    pageDown = 0;
    g_mouse->left = isDown(VK_RETURN) ? 1 : 0;
    if (isDown(VK_LEFT)) {
        left = 1;
        return 1;
    }
    left = isDown(VK_NUMPAD4) ? 1 : 0;
    if (isDown(VK_RIGHT)) {
        right = 1;
        return 1;
    }
    right = isDown(VK_NUMPAD6) ? 1 : 0;
    if (isDown(VK_UP) || isDown(VK_NUMPAD8)) {
        up = 1;
        return 1;
    }
    up = 0;
    if (isDown(VK_DOWN) || isDown(VK_NUMPAD2)) {
        down = 1;
        return 1;
    }
    down = 0;
    if (isDown(VK_ESCAPE) || isDown(VK_NUMPAD0)) {
        g_mouse->right = 1;
        return 1;
    }
    g_mouse->right = 0;
    if (isDown(VK_SPACE)) {
        space = 1;
        return 1;
    }
    space = 0;
    if (isDown(VK_F1)) {
        keyF1 = 1;
        return 1;
    }
    keyF1 = 0;
    keyF2 = isDown(VK_F2) ? 1 : 0;
    return 1;
}
