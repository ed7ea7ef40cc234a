// The display-mode switch: windowed <-> full screen.  Entering full screen
// turns the window into an 800x600 popup at the screen's origin and puts
// the display into its 800x600 mode at the desktop's depth (when it has
// one); leaving restores the display, the window styles and the centred
// windowed position.  The callers keep ConfigData.fullScreen in step.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CDisplay {
public:
    CDisplay() = default;  // windowed
    ~CDisplay() = default; // the display is restored by WM_DESTROY, not here
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // Flips between windowed and full screen.  Returns 1.
    int ToggleFullScreen(platform::HWND window);

    uint32_t savedStyle = 0;
    uint32_t savedExStyle = 0;
    int32_t desktopBits = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    uint8_t fullScreen = 0;

private:
    void Enter(platform::HWND window);
    void Leave(platform::HWND window);
};

extern CDisplay* g_display;

// The styles of the main window: caption, system menu, minimise box.
constexpr uint32_t MAIN_WINDOW_STYLE = platform::WS_CAPTION | platform::WS_SYSMENU | platform::WS_MINIMIZEBOX;

// The outer rectangle of an 800x600 client of the main window's styles,
// centred on the screen.
platform::RECT CentredMainWindowRect();
