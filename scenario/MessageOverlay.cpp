// The overlay that lays the message window over the scene after each frame
// of the message, page-wait, window-fade and in-text voice-wait modes.
#include "scenario/MessageOverlay.h"

#include "app/App.h"
#include "graphics/Dib.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TransitionModeWindow.h"
#include "scenario/WindowButtons.h"

using namespace message;

OverlayDrawHook g_drawCharacterMotions = nullptr;
OverlayDrawHook g_drawEmotionMarks = nullptr;

namespace {

constexpr int CINEMA_ICON_X = 740;
constexpr int CINEMA_ICON_Y = 544;
constexpr int CINEMA_ICON_W = 60;
constexpr int CINEMA_ICON_H = 56;
constexpr int PEN_ICON_DX = 20;
constexpr int PAGE_ICON_DX = -22;
constexpr int ICON_DY = 8;

void DrawMotions(CScenario& s)
{
    if (g_drawCharacterMotions) g_drawCharacterMotions(s);
}

void DrawMarks(CScenario& s)
{
    if (g_drawEmotionMarks) g_drawEmotionMarks(s);
}

bool MotionRunning(const CScenario& s)
{
    for (uint8_t active : s.motionActive) {
        if (active) return true;
    }
    return false;
}

// The lit cell of skip or auto, 24 rows below its highlight cell.
void DrawLitButtons(const CScenario& s) { timed::DrawLitButtons(Screen(), s); }

// Scene, motions (and marks), window text, frame and the button strip.
void ComposeBottom(CScenario& s, bool marks)
{
    CopyWhole(Screen(), Scene());
    DrawMotions(s);
    if (marks) DrawMarks(s);
    bottom::DrawWindow(Screen());
}

// Runs a waiting button press. True means the press changed the mode or hid the window, so the
// caller must not draw any more of the old window in this frame.
bool Performed(CScenario& s, GameMode before)
{
    if (!s.buttonPending) return false;
    s.DoWindowButton();
    return (g_app && g_app->mode != before) || s.windowHidden;
}

void OverlayBottom(CScenario& s)
{
    // Taken before the press is carried out, as Performed finds a change of mode only by comparing
    // with the earlier value.
    const GameMode before = g_app ? g_app->mode : MODE_MESSAGE;
    ComposeBottom(s, true);
    s.DrawButtonHover(s.hoverButton);
    if (Performed(s, before)) return;
    DrawLitButtons(s);
    s.DrawClickWaitIcon(s.textX, s.textY);
}

// The page is written into the scene picture; the screen follows it here
// before the highlight and the icon go on top.
void OverlayVertical(CScenario& s)
{
    if (s.windowHidden) return;
    const GameMode mode = g_app ? g_app->mode : MODE_MESSAGE;
    // The window fade keeps what the screen picture holds; copying the scene would overwrite it.
    if (mode != MODE_WINDOW_FADE) {
        CopyWhole(Screen(), Scene());
        DirtyWholeScreen();
    }
    s.DrawButtonHover(s.hoverButton);
    // VerticalOutput has already moved the pen one column left when the text is complete. From a
    // last column at 712 the pen is at 670, and with the 16 that DrawClickWaitIcon adds the icon
    // lands at 670 + 20 + 16 = 706, back at the column just written.
    if (mode == MODE_MESSAGE) s.DrawClickWaitIcon(s.textX + PEN_ICON_DX, s.textY + ICON_DY);
    if (mode == MODE_PAGE_WAIT) s.DrawClickWaitIcon(s.textX + PAGE_ICON_DX, s.textY + ICON_DY);
    Performed(s, mode);
}

void OverlayCinema(CScenario& s)
{
    // The scene is not copied in this style; only this corner is refilled before the icon's next
    // frame is blended in.
    if (Screen()) Screen()->FillRect(CINEMA_ICON_X, CINEMA_ICON_Y, CINEMA_ICON_W, CINEMA_ICON_H, 0);
    s.DrawClickWaitIcon(s.textX, s.textY);
}

void OverlayWithoutWindow(CScenario& s, GameMode mode)
{
    // Running motions redraw themselves each frame, so the whole picture has to be composed again
    // under them. With no motion running, the screen is left as it is.
    if (mode == MODE_WINDOW_FADE && MotionRunning(s)) {
        ComposeBottom(s, false);
        DrawLitButtons(s);
        DrawMarks(s);
        return;
    }
    if (mode == MODE_MESSAGE && s.windowType != WINDOW_VERTICAL && s.windowType != WINDOW_CINEMA &&
        s.windowHidden) {
        CopyWhole(Screen(), Scene());
        DrawMarks(s);
    }
}

}  // namespace

bool CScenario::DrawMessageOverlay()
{
    // Without an application object the mode counts as script, so nothing is drawn.
    const GameMode mode = g_app ? g_app->mode : MODE_SCRIPT;
    if (mode != MODE_MESSAGE && mode != MODE_PAGE_WAIT && mode != MODE_WINDOW_FADE && mode != MODE_VOICE_WAIT)
        return true;
    if (!windowDrawn) {
        OverlayWithoutWindow(*this, mode);
        return true;
    }
    switch (windowType) {
    case WINDOW_CINEMA: OverlayCinema(*this); break;
    case WINDOW_VERTICAL: OverlayVertical(*this); break;
    default: OverlayBottom(*this); break;
    }
    return true;
}
