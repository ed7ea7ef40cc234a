#include "app/Mouse.h"

#include "app/Display.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// The caption is added only while a display object exists and is windowed.
bool HasCaption() { return g_display != nullptr && g_display->fullScreen == 0; }

}  // namespace

CMouse* g_mouse = nullptr;

CMouse::CMouse() = default;
CMouse::~CMouse() = default;

int CMouse::PollButtons() { return PollButtons(&IsKeyDownNow); }

int CMouse::PollButtons(KeyDownQuery isDown)
{
    middle = isDown(VK_MBUTTON) ? 1 : 0;
    left = isDown(VK_LBUTTON) ? 1 : 0;
    right = isDown(VK_RBUTTON) ? 1 : 0;
    ctrl = isDown(VK_CONTROL) ? 1 : 0;
    return left;
}

void CMouse::SpendCtrl() { SpendCtrl(&IsKeyDownNow); }

void CMouse::SpendCtrl(KeyDownQuery isDown) { ctrl = isDown(VK_CONTROL) ? 1 : 0; }

// The cursor may be captured outside the client area, so both halves are
// signed: a position left of the window gives a negative x.
int CMouse::SetPosition(HWND, LPARAM lParam)
{
    const auto bits = static_cast<uint32_t>(lParam);
    x = static_cast<int16_t>(bits & 0xFFFFu);
    y = static_cast<int16_t>(bits >> 16);
    return 1;
}

// The client area starts below the caption in a window and at the window's
// corner in full screen (the popup has no caption).
int MoveCursorToClient(HWND window, int x, int y)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    int screenY = rect.top + y;
    if (HasCaption()) screenY += GetSystemMetrics(SM_CYCAPTION);
    SetCursorPos(rect.left + x, screenY);
    return 1;
}
