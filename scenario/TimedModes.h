// Small pieces shared by the engine's timed modes and screen-wide effects
// (shake, flash, colour fade, waits, voice waits, zoom): the mode switch,
// the skip tests, the whole-screen repaint and the picture replacements.
#pragma once

#include <cstdint>

#include "app/App.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace timed {

using ::SCREEN_H;
using ::SCREEN_W;
constexpr platform::RECT WHOLE_SCREEN = {0, 0, SCREEN_W, SCREEN_H};

inline void SetMode(GameMode mode)
{
    if (g_app) g_app->mode = mode;
}

inline void DirtyWholeScreen()
{
    if (g_app) g_app->dirtyRect = WHOLE_SCREEN;
}

inline bool CtrlHeld() { return g_mouse && g_mouse->ctrl; }

// Takes a pending left click; true when there was one.
inline bool TakeLeftClick()
{
    if (!g_mouse || !g_mouse->left) return false;
    g_mouse->left = 0;
    return true;
}

inline void ClearLeftClick()
{
    if (g_mouse) g_mouse->left = 0;
}

// Progress of a timed step from 0 up: elapsed * scale / duration in 64
// bits, so that long durations do not wrap.  A duration of 0 or less has
// already run out and gives `scale`.
inline int64_t Progress(uint32_t start, int64_t duration, int64_t scale)
{
    if (duration <= 0) return scale;
    const uint32_t elapsed = platform::NowMs() - start;
    return static_cast<int64_t>(elapsed) * scale / duration;
}

// Deletes the picture of a slot of the shared table and puts a new
// 800x600 one there, filled with `fill`.
inline CDib* ReplacePicture(int slot, platform::HWND window, uint32_t fill)
{
    delete cdib[slot];
    cdib[slot] = new CDib();
    cdib[slot]->Create(window, SCREEN_W, SCREEN_H, 32);
    cdib[slot]->FillRect(0, 0, SCREEN_W, SCREEN_H, fill);
    return cdib[slot];
}

inline void DeletePicture(int slot)
{
    delete cdib[slot];
    cdib[slot] = nullptr;
}

// An 800x600 opaque copy; nothing when either picture is missing.
inline void CopyScreenArea(CDib* dst, const CDib* src)
{
    if (dst && src) CDib::CopyRect(dst, 0, 0, src, 0, 0, SCREEN_W, SCREEN_H);
}

}  // namespace timed
