/*
 * Answers mode queries from one shared state record; a change of mode updates that record first
 * and then passes on or off to the live top-level windows. The window backend, headless or real,
 * is looked up at each use. An installed mode list replaces the numbered modes but not the answer
 * for the mode in effect.
 */
#include "platform/Display.h"

#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/WindowCore.h"

namespace platform {

namespace {

constexpr uint32_t DESKTOP_DEPTH = 32;
constexpr uint32_t REFRESH_HZ = 60;

struct DisplayState {
    bool fullScreen = false;
    DEVMODE current{};            // the mode set, while full screen
    std::vector<DEVMODE> listed;  // modes given by a test, or none
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

const WindowBackendOps& OpsFor() { return IsHeadless() ? headless::WindowOps() : real::WindowOps(); }

void ApplyToWindows(bool on) {
    for (CWindowImpl* w : AllWindows()) {
        if (!w->alive || w->parent != nullptr) continue;
        w->fullScreen = on;
        OpsFor().setFullScreen(w, on);
    }
}

DEVMODE DesktopMode() {
    return DEVMODE{DESKTOP_DEPTH, static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)),
                   static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)), REFRESH_HZ};
}

// Mode 0 is the picture's own size, mode 1 the desktop's.
bool OwnMode(uint32_t index, DEVMODE* mode) {
    // Index 2 is refused, which ends a caller's enumeration.
    if (index > 1) return false;
    if (index == 1) {
        *mode = DesktopMode();
        return true;
    }
    *mode = DEVMODE{DESKTOP_DEPTH, CLIENT_WIDTH, CLIENT_HEIGHT, REFRESH_HZ};
    return true;
}

}  // namespace

bool EnumDisplaySettings(uint32_t index, DEVMODE* mode) {
    if (mode == nullptr) return false;
    const DisplayState& s = State();
    if (index == ENUM_CURRENT_SETTINGS) {
        *mode = s.fullScreen ? s.current : DesktopMode();
        return true;
    }
    if (s.listed.empty()) return OwnMode(index, mode);
    if (index >= s.listed.size()) return false;
    *mode = s.listed[index];
    return true;
}

int32_t ChangeDisplaySettings(const DEVMODE* mode, uint32_t flags) {
    DisplayState& s = State();
    // A mode given without CDS_FULLSCREEN counts as off, just as null does, and its size is then
    // not checked.
    const bool on = mode != nullptr && (flags & CDS_FULLSCREEN) != 0;
    if (on && (mode->pelsWidth == 0 || mode->pelsHeight == 0)) return DISP_CHANGE_BADMODE;
    // Stored before the early return below: going from one full-screen mode to another, say
    // 800x600 to 1024x768, changes what ENUM_CURRENT_SETTINGS reports, while the windows are not
    // told again.
    if (on) s.current = *mode;
    if (on == s.fullScreen) return DISP_CHANGE_SUCCESSFUL;
    s.fullScreen = on;
    ApplyToWindows(on);
    return DISP_CHANGE_SUCCESSFUL;
}

bool IsDisplayFullScreen() { return State().fullScreen; }

void SetDisplayModeList(const std::vector<DEVMODE>& modes) { State().listed = modes; }

void ResetDisplayMode() { State() = DisplayState{}; }

}  // namespace platform
