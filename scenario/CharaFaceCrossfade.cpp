// The face cross-fade: the screen fades from the shown scene to the
// composite with the new face drawn on it.  The message window leaves the
// screen on the first frame and stays away until text is shown again.
#include "app/App.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "scenario/TransitionModeClock.h"

namespace {

enum FacePhase : uint8_t {
    FACE_START = 0,
    FACE_FADE = 1,
    FACE_FINISH = 2,
    FACE_HAND_BACK = 3,
};

// The snapshot of the composite (of the scene when none was composed), and
// the window's area of the screen taken from it so that the window goes at
// once.
void StartFace(CScenario& s)
{
    s.windowDrawn = 0;
    if (g_app) g_app->dirtyRect = {0, 0, stage::SCREEN_W, stage::SCREEN_H};
    delete g_sceneSnapshot;
    g_sceneSnapshot = stage::NewScreenCopy(stage::CompositeOrScene());
    if (g_windowImage != nullptr) {
        stage::CopyClipped(cdib[CDIB_SCREEN], message::WINDOW_X, message::WINDOW_Y, g_sceneSnapshot,
                           message::WINDOW_X, message::WINDOW_Y, g_windowImage->GetWidth(),
                           g_windowImage->GetHeight());
    }
    s.phaseStart = timed::Now();
    s.phase = FACE_FADE;
}

void FadeFace(CScenario& s)
{
    const bool skip = timed::CtrlHeld() || s.skipEffects != 0;
    const int64_t level = skip ? timed::PROGRESS_DONE : timed::Progress(s.phaseStart, s.effectParam);
    s.fadeLevel = timed::StoredLevel(level);
    if (level >= timed::PROGRESS_DONE) {
        s.fadeLevel = 255;
        s.phase = FACE_FINISH;
        return;
    }
    RunEffect(EFFECT_CROSSFADE, cdib[CDIB_SCREEN], g_sceneSnapshot, cdib[CDIB_SCENE], 0, 0, 0, 0, stage::SCREEN_W,
              stage::SCREEN_H, static_cast<int>(level), 0);
}

void FinishFace(CScenario& s)
{
    stage::CopyOver(cdib[CDIB_SCENE], cdib[CDIB_COMPOSITE]);
    stage::CopyOver(cdib[CDIB_SCREEN], g_sceneSnapshot);
    s.phase = FACE_HAND_BACK;
}

void HandBack(CScenario& s)
{
    if (g_app) g_app->mode = MODE_SCRIPT;
    s.phase = FACE_START;
}

}  // namespace

bool CScenario::FrameFaceCrossfade()
{
    switch (phase) {
    case FACE_START:
        StartFace(*this);
        FadeFace(*this);
        break;
    case FACE_FADE: FadeFace(*this); break;
    case FACE_FINISH: FinishFace(*this); break;
    default: HandBack(*this); break;
    }
    return true;
}
