// The window fade: a timed pause after the message window has been
// emptied.  The handler leaves the screen alone; the after-frame work of
// the mode (window buttons and overlay) runs as in the other engine modes.
#include "app/App.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TransitionModeClock.h"

namespace {

enum WindowFadePhase : uint8_t {
    WINDOW_FADE_START = 0,
    WINDOW_FADE_WAIT = 1,
    WINDOW_FADE_END = 2,
};

void Start(CScenario& s)
{
    s.phase = WINDOW_FADE_WAIT;
    s.phaseStart = timed::Now();
    s.modeDuration = s.effectParam;
    s.windowDrawn = 0;
    message::RefreshWindowText();
}

void Wait(CScenario& s)
{
    if (timed::Progress(s.phaseStart, s.modeDuration) >= timed::PROGRESS_DONE || timed::Skipped(s)) {
        s.phase = WINDOW_FADE_END;
    }
}

void End(CScenario& s)
{
    if (g_app) g_app->mode = MODE_SCRIPT;
    s.phase = WINDOW_FADE_START;
}

}  // namespace

bool CScenario::FrameWindowFade()
{
    switch (phase) {
    case WINDOW_FADE_START: Start(*this); break;
    case WINDOW_FADE_WAIT: Wait(*this); break;
    default: End(*this); break;
    }
    return true;
}
