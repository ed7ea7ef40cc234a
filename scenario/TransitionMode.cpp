// The transition mode: the shown scene (slot 0) turns into the composed
// scene (slot 1) one effect step per frame; when it ends the composed
// scene becomes the shown scene and the composite is deleted.
//
// While the window is kept over the scene, the empty message window is
// drawn onto both pictures so that it stays in place through the steps;
// slot 31 keeps the composed scene without it, which is what is shown
// afterwards.
#include "scenario/TransitionMode.h"

#include "app/App.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "scenario/TransitionModeClock.h"
#include "scenario/TransitionModeWindow.h"

using stage::SCREEN_H;
using stage::SCREEN_W;

TransitionEnding TransitionEndingOf(uint8_t kind)
{
    if (kind == TRANSITION_MOSAIC_KEEP) return TransitionEnding::KeepOld;
    if (kind == TRANSITION_LAST_STEP_A || kind == TRANSITION_LAST_STEP_B) return TransitionEnding::LastStep;
    return TransitionEnding::Normal;
}

int TransitionEffectOf(uint8_t kind)
{
    if (kind >= EFFECT_COUNT) return EFFECT_CROSSFADE;
    if (EffectMaskFileName(kind) != nullptr && !stage::HasPixels(g_effectMask)) return EFFECT_CROSSFADE;
    return kind;
}

namespace {

CDib* Scene() { return cdib[CDIB_SCENE]; }
CDib* Composite() { return cdib[CDIB_COMPOSITE]; }

// The kept window is the window of the current type.  The bottom window
// (and the bottom pictures that an unknown type loads) is laid onto both
// pictures here; the vertical page already lies in both, drawn with its lit
// buttons by the page instructions, and the cinema band is the black bars
// laid on the composite below.
bool KeepsBottomWindow(uint8_t windowType) { return windowType != WINDOW_VERTICAL && windowType != WINDOW_CINEMA; }

void KeepWindowOverBoth(CScenario& s)
{
    stage::SetSlot(TRANSITION_WORK_SLOT, stage::NewScreenCopy(Composite()));
    if (!KeepsBottomWindow(s.windowType)) return;
    message::RefreshWindowText();
    for (CDib* picture : {Scene(), Composite()}) {
        timed::DrawEmptyWindow(picture);
        timed::DrawLitButtons(picture, s);
    }
}

void SetUp(CScenario& s, uint8_t kind, int32_t duration)
{
    s.windowDrawn = 0;
    s.modeDuration = duration;
    s.modeKind = kind;
    if (g_app) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    // A script that shows a scene it never composed shows the scene again.
    stage::CompositeOrScene();
    if (s.windowOverScene == 0) {
        stage::CopyOver(Screen(), Scene());
    } else {
        KeepWindowOverBoth(s);
    }
    if (const char* mask = EffectMaskFileName(kind)) ReplaceEffectMask(mask);
    if (s.windowType == WINDOW_CINEMA) {
        Composite()->FillRect(0, 0, SCREEN_W, CINEMA_BAR_HEIGHT, 0);
        Composite()->FillRect(0, CINEMA_LOWER_BAR_Y, SCREEN_W, CINEMA_BAR_HEIGHT, 0);
    }
    s.phaseStart = timed::Now();
    s.phase = TRANSITION_STEP;
}

void Step(CScenario& s)
{
    const int64_t progress = timed::Progress(s.phaseStart, s.modeDuration);
    s.fadeLevel = timed::StoredLevel(progress);
    if (progress >= timed::PROGRESS_DONE || timed::Skipped(s)) {
        s.fadeLevel = 255;
        s.phase = TRANSITION_END;
        return;
    }
    const int level = static_cast<int>(progress);
    if (s.modeKind == TRANSITION_ADDITIVE) {
        stage::CopyOver(Screen(), Scene());
        if (g_blender) g_blender->AddRect(Screen(), 0, 0, Composite(), 0, 0, SCREEN_W, SCREEN_H, level);
        return;
    }
    RunEffect(TransitionEffectOf(s.modeKind), Screen(), Composite(), Scene(), 0, 0, 0, 0, SCREEN_W, SCREEN_H, level,
              0);
}

// The normal ending shows the composed scene: without the window it is the
// composite itself; with the window the screen gets the composite (which
// carries the window) so that a transition cut short by a skip does not
// leave the old picture on the screen.
void End(CScenario& s)
{
    switch (TransitionEndingOf(s.modeKind)) {
    case TransitionEnding::KeepOld: break;
    case TransitionEnding::LastStep: stage::CopyOver(Scene(), Screen()); break;
    case TransitionEnding::Normal:
        DeleteEffectMask();
        if (s.windowOverScene == 0) {
            stage::CopyOver(Scene(), Composite());
        } else {
            stage::CopyOver(Scene(), cdib[TRANSITION_WORK_SLOT]);
        }
        stage::CopyOver(Screen(), Composite());
        break;
    }
    stage::DeleteSlot(CDIB_COMPOSITE);
    stage::DeleteSlot(TRANSITION_WORK_SLOT);
    s.phase = TRANSITION_HAND_BACK;
}

void HandBack(CScenario& s)
{
    if (g_app) g_app->mode = MODE_SCRIPT;
    s.phase = TRANSITION_SET_UP;
}

}  // namespace

bool CScenario::FrameTransition(uint8_t kind, int32_t duration)
{
    switch (phase) {
    case TRANSITION_SET_UP:
        SetUp(*this, kind, duration);
        Step(*this);
        break;
    case TRANSITION_STEP: Step(*this); break;
    case TRANSITION_END: End(*this); break;
    default: HandBack(*this); break;
    }
    return true;
}
