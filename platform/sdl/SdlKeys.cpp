/*
 * Turns an SDL key's scancode, symbol and Num Lock state into a virtual key with its extended
 * flag. The lookup runs through the fixed table, the keypad table, the function-key range and
 * finally the letters and digits, and the first match wins. The first three go by the key's
 * physical position, while letters and digits go by the symbol and so follow the keyboard layout.
 */
#include "platform/sdl/SdlKeys.h"

#include "platform/Window.h"

namespace platform::real {

namespace {

constexpr int VK_CLEAR = 0x0C;  // keypad 5 without Num Lock

struct ScancodeKey {
    SDL_Scancode scancode;
    int virtualKey;
    bool extended;
};

// Keys that share a virtual key differ by the extended flag: both Enter keys give VK_RETURN, but
// just the keypad's is extended. Num Lock has no effect on these rows.
constexpr ScancodeKey FIXED_KEYS[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},      {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},      {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},     {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},        {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},           {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},       {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},           {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_UP, VK_UP, true},               {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},      {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},       {SDL_SCANCODE_RSHIFT, VK_SHIFT, true},
    {SDL_SCANCODE_LALT, VK_MENU, false},          {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, false},        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
};

// Keypad 1 to 9, then 0 and the decimal point: with Num Lock, without.
struct KeypadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
};

constexpr KeypadKey KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},   {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},  {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR}, {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},  {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR}, {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

KeyCode MapSdlKey(SDL_Scancode scancode, SDL_Keycode sym, bool numLock) {
    for (const ScancodeKey& k : FIXED_KEYS) {
        if (k.scancode == scancode) return KeyCode{k.virtualKey, k.extended};
    }
    for (const KeypadKey& k : KEYPAD_KEYS) {
        // Not extended in either state, which tells keypad 7 without Num Lock (VK_HOME, false)
        // from the Home key (VK_HOME, true).
        if (k.scancode == scancode) return KeyCode{numLock ? k.withNumLock : k.withoutNumLock, false};
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        // Both ranges run in sequence, so F5 gives VK_F1 + 4.
        return KeyCode{VK_F1 + (scancode - SDL_SCANCODE_F1), false};
    }
    // SDL's letter symbols are lower case and the virtual keys upper case: SDLK_c gives 'A' + 2,
    // which is 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) return KeyCode{'A' + static_cast<int>(sym - SDLK_a), false};
    if (sym >= SDLK_0 && sym <= SDLK_9) return KeyCode{'0' + static_cast<int>(sym - SDLK_0), false};
    return KeyCode{0, false};
}

}  // namespace platform::real
