#include "platform/Display.h"

#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/WindowCore.h"

namespace platform {

namespace {

constexpr uint32_t DESKTOP_DEPTH = 32;
constexpr uint32_t REFRESH_HZ = 60;
bool g_fullScreen = false;

const WindowBackendOps& OpsFor() { return IsHeadless() ? headless::WindowOps() : real::WindowOps(); }

void ApplyToWindows(bool on) {
    for (CWindowImpl* w : AllWindows()) {
        if (!w->alive || w->parent != nullptr) continue;
        w->fullScreen = on;
        OpsFor().setFullScreen(w, on);
    }
}

}  // namespace

// Mode 0 is the picture's own size, mode 1 the desktop's.
bool EnumDisplaySettings(uint32_t index, DEVMODE* mode) {
    if (mode == nullptr || index > 1) return false;
    mode->bitsPerPel = DESKTOP_DEPTH;
    mode->displayFrequency = REFRESH_HZ;
    if (index == 0) {
        mode->pelsWidth = CLIENT_WIDTH;
        mode->pelsHeight = CLIENT_HEIGHT;
        return true;
    }
    mode->pelsWidth = static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    mode->pelsHeight = static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    return true;
}

int32_t ChangeDisplaySettings(const DEVMODE* mode, uint32_t flags) {
    const bool on = mode != nullptr && (flags & CDS_FULLSCREEN) != 0;
    if (on && (mode->pelsWidth == 0 || mode->pelsHeight == 0)) return DISP_CHANGE_BADMODE;
    g_fullScreen = on;
    ApplyToWindows(on);
    return DISP_CHANGE_SUCCESSFUL;
}

bool IsDisplayFullScreen() { return g_fullScreen; }

void ResetDisplayMode() { g_fullScreen = false; }

}  // namespace platform
