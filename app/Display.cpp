/*
 * Switches the main window between a centred framed window and a borderless one at client size,
 * changing the display mode to match where possible. Enter stores the window styles that Leave
 * puts back, so the two must alternate, which ToggleFullScreen ensures through fullScreen.
 */
#include "app/Display.h"

#include "platform/Display.h"

using namespace platform;

CDisplay* g_display = nullptr;

// AdjustWindowRect moves left and top below zero, so the size is taken as a difference. An outer
// width of 806 on a 1920-pixel screen gives x = 557.
RECT CentredMainWindowRect() {
    RECT r{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRect(&r, MAIN_WINDOW_STYLE, false);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Halved with truncation toward zero, also when the screen is smaller.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{x, y, x + width, y + height};
}

int CDisplay::ToggleFullScreen(HWND window) {
    if (fullScreen == 0) {
        Enter(window);
    } else {
        Leave(window);
    }
    return 1;
}

void CDisplay::Enter(HWND window) {
    // SetWindowLong returns the previous value, which is how the old styles are saved.
    savedStyle = static_cast<uint32_t>(SetWindowLong(window, GWL_STYLE, 0));
    savedExStyle = static_cast<uint32_t>(SetWindowLong(window, GWL_EXSTYLE, WS_EX_TOPMOST));
    SetWindowLong(window, GWL_STYLE, static_cast<intptr_t>(WS_POPUP));

    HDC dc = GetDC(window);
    desktopBits = GetDeviceCaps(dc, BITSPIXEL);
    desktopWidth = GetDeviceCaps(dc, HORZRES);
    desktopHeight = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);

    DEVMODE mode{};
    // Takes the first mode with the client's size and the desktop's colour depth; if none matches,
    // the display mode stays and the window still becomes a popup.
    for (uint32_t i = 0; EnumDisplaySettings(i, &mode); ++i) {
        if (mode.pelsWidth == CLIENT_WIDTH && mode.pelsHeight == CLIENT_HEIGHT &&
            static_cast<int32_t>(mode.bitsPerPel) == desktopBits) {
            ChangeDisplaySettings(&mode, CDS_FULLSCREEN);
            break;
        }
    }
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, SWP_SHOWWINDOW);
    fullScreen = 1;
}

void CDisplay::Leave(HWND window) {
    // The desktop mode must return first, because the centring below measures the current screen.
    ChangeDisplaySettings(nullptr, 0);
    SetWindowLong(window, GWL_STYLE, static_cast<intptr_t>(savedStyle));
    SetWindowLong(window, GWL_EXSTYLE, static_cast<intptr_t>(savedExStyle));
    const RECT r = CentredMainWindowRect();
    SetWindowPos(window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    fullScreen = 0;
}
