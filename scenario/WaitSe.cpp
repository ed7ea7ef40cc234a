// The sound-effect wait: the empty bottom window goes back on the screen,
// then the story waits until the awaited channel has finished.  A skip or
// a click ends the wait early (the click is consumed, so the next text does
// not take it); the awaited sound then plays on.
#include "app/App.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "scenario/TransitionModeClock.h"
#include "scenario/TransitionModeWindow.h"
#include "sound/Channels.h"

namespace {

// The script's channels 0 to 8 wait on table entries 1 to 9; any other
// value waits on nothing.
constexpr int FIRST_WAIT_ENTRY = 1;
constexpr int LAST_WAIT_ENTRY = SE_CHANNELS - 1;
constexpr int INTERFACE_SE_ENTRY = 0;

enum WaitSePhase : uint8_t {
    WAIT_SE_START = 0,
    WAIT_SE_WAIT = 1,
    WAIT_SE_END = 2,
};

// Only the bottom window is laid again: the vertical page and the cinema
// band stay on the screen as they stand.
void RedrawEmptyWindow(CScenario& s)
{
    if (s.windowType != WINDOW_BOTTOM) {
        if (s.buttonPending) s.DoWindowButton();
        return;
    }
    CDib* screen = cdib[CDIB_SCREEN];
    if (g_windowFrame != nullptr) {
        stage::CopyClipped(screen, message::WINDOW_X, message::WINDOW_Y, cdib[CDIB_SCENE], message::WINDOW_X,
                           message::WINDOW_Y, g_windowFrame->GetWidth(), g_windowFrame->GetHeight());
    }
    message::RefreshWindowText();
    timed::DrawEmptyWindow(screen);
    s.DrawButtonHover(s.hoverButton);
    if (s.buttonPending) s.DoWindowButton();
    timed::DrawLitButtons(screen, s);
}

void Start(CScenario& s)
{
    s.phase = WAIT_SE_WAIT;
    s.windowDrawn = 0;
    RedrawEmptyWindow(s);
}

void Wait(CScenario& s)
{
    const int entry = s.waitSeChannel;
    CSe* channel = entry >= FIRST_WAIT_ENTRY && entry <= LAST_WAIT_ENTRY ? g_se[entry] : nullptr;
    if (channel != nullptr && channel->IsStopped()) {
        DeleteSeChannel(entry);
        s.phase = WAIT_SE_END;
        return;
    }
    const bool click = g_mouse != nullptr && g_mouse->left != 0;
    if (timed::Skipped(s) || click) {
        DeleteSeChannel(INTERFACE_SE_ENTRY);
        if (g_mouse) g_mouse->left = 0;
        s.phase = WAIT_SE_END;
        return;
    }
    if (channel == nullptr) s.phase = WAIT_SE_END;
}

void End(CScenario& s)
{
    if (g_app) g_app->mode = MODE_SCRIPT;
    s.phase = WAIT_SE_START;
}

}  // namespace

bool CScenario::FrameWaitSe()
{
    switch (phase) {
    case WAIT_SE_START: Start(*this); break;
    case WAIT_SE_WAIT: Wait(*this); break;
    default: End(*this); break;
    }
    return true;
}
