// The input step of the message handlers, the page wait of the vertical
// page and the animated click-wait icon.
#include <iterator>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"

using namespace message;

namespace {

// The vertical page's icon beside the pen: five frames of 28 x 18, each
// shown for more than 80 ms.
constexpr int PEN_ICON_W = 28;
constexpr int PEN_ICON_H = 18;
constexpr int PEN_ICON_FRAMES = 5;
constexpr int64_t PEN_ICON_MS = 80;
constexpr int PEN_ICON_DX = 16;
constexpr int PEN_ICON_DY = 18;

// The icon of the window's corner: six frames of 46 x 44 at (730, 524).
constexpr int CORNER_ICON_W = 46;
constexpr int CORNER_ICON_H = 44;
constexpr int CORNER_ICON_X = 730;
constexpr int CORNER_ICON_Y = 524;
constexpr int64_t CORNER_ICON_MS[] = {300, 100, 100, 200, 100, 100};
constexpr int CORNER_ICON_FRAMES = static_cast<int>(std::size(CORNER_ICON_MS));

// Where the icon was drawn last, so that the end of the page wait erases
// exactly that.
platform::RECT g_iconDrawn = {0, 0, 0, 0};

void NextFrame(CScenario& s, int frames, int64_t ms)
{
    if (s.clickWaitFrame < 0 || s.clickWaitFrame >= frames) s.clickWaitFrame = 0;
    if (MoreThan(s.clickWaitStart, ms)) {
        s.clickWaitFrame = (s.clickWaitFrame + 1) % frames;
        s.clickWaitStart = Now();
    }
}

void DrawIconFrame(int x, int y, int w, int h, int frame)
{
    if (Screen() == nullptr || g_clickWaitIcon == nullptr) return;
    CDib::AlphaRect(Screen(), x, y, g_clickWaitIcon, w * frame, 0, w, h);
    g_iconDrawn = {x, y, x + w, y + h};
}

}  // namespace

bool CScenario::HandlePageWaitInput()
{
    CancelSkipAuto();
    if (replayMode && RightClick() && !buttonPending && !windowHidden && phase >= 2) {
        ConsumeRight();
        Hide(*this, Scene());
        buttonPending = 0;
        pressedButton = 0;
    }
    return true;
}

bool CScenario::DrawClickWaitIcon(int x, int y)
{
    if (phase != 3 || autoMode || skipMode || CtrlHeld()) return false;
    if (windowType == WINDOW_VERTICAL && g_app && g_app->mode == MODE_MESSAGE) {
        NextFrame(*this, PEN_ICON_FRAMES, PEN_ICON_MS);
        DrawIconFrame(x + PEN_ICON_DX, y + PEN_ICON_DY, PEN_ICON_W, PEN_ICON_H, clickWaitFrame);
        return true;
    }
    if (clickWaitFrame < 0 || clickWaitFrame >= CORNER_ICON_FRAMES) clickWaitFrame = 0;
    NextFrame(*this, CORNER_ICON_FRAMES, CORNER_ICON_MS[clickWaitFrame]);
    DrawIconFrame(CORNER_ICON_X, CORNER_ICON_Y, CORNER_ICON_W, CORNER_ICON_H, clickWaitFrame);
    return true;
}

// A click, Ctrl, skip or auto mode ends the wait and the text goes on
// after the page-end mark; the icon is wiped off the screen where it was
// drawn.
bool CScenario::FramePageWait()
{
    HandlePageWaitInput();
    prevHoverButton = hoverButton;
    hoverButton = static_cast<uint8_t>(HitWindowButton());
    if (phase != 3 || hoverButton != 0) return true;
    if (!LeftClick() && !CtrlHeld() && !skipMode && !autoMode) return true;
    const platform::RECT r = g_iconDrawn;
    if (Screen() && Scene() && r.right > r.left) {
        CDib::CopyRect(Screen(), r.left, r.top, Scene(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    g_iconDrawn = {0, 0, 0, 0};
    ConsumeLeft();
    ConsumeCtrl();
    phase = PHASE_OUTPUT;
    if (g_app) g_app->mode = MODE_MESSAGE;
    delete g_clickWaitIcon;
    g_clickWaitIcon = new CDib();
    g_clickWaitIcon->LoadFile(hwnd, "patch2\\click_wait00.bmp");
    return true;
}
