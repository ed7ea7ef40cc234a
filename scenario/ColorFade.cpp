// MODE_COLOR_FADE: the scene takes on a colour and keeps it.  The target is
// the scene with a plane of CScenario.fadeColor blended over it at the
// colour's own alpha byte; the screen cross-fades to it over
// CScenario.effectParam ms, and the coloured scene then becomes the scene
// and the scene backup.
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

enum ColorFadePhase : uint8_t { FADE_START = 0, FADE_RUN = 1, FADE_KEEP = 2, FADE_END = 3 };

constexpr int FULL_LEVEL = 255;

// The composite: a copy of the scene with the colour laid over it.
void Start(CScenario& s)
{
    s.windowDrawn = 0;
    timed::DirtyWholeScreen();
    CDib* composite = timed::ReplacePicture(CDIB_COMPOSITE, s.hwnd, 0);
    timed::CopyScreenArea(composite, cdib[CDIB_SCENE]);
    const uint32_t argb = static_cast<uint32_t>(s.fadeColor);
    CDib plane;
    plane.Create(s.hwnd, timed::SCREEN_W, timed::SCREEN_H, 32);
    plane.FillRect(0, 0, timed::SCREEN_W, timed::SCREEN_H, argb);
    CDib::StretchBlendRect(composite, 0, 0, timed::SCREEN_W, timed::SCREEN_H, &plane, nullptr, 0, 0, timed::SCREEN_W,
                           timed::SCREEN_H, static_cast<int>(argb >> 24));
    s.fadeLevel = 0;
    s.phaseStart = platform::NowMs();
    s.phase = FADE_RUN;
}

void Run(CScenario& s)
{
    const int64_t level = timed::Progress(s.phaseStart, s.effectParam, FULL_LEVEL);
    s.fadeLevel = static_cast<int16_t>(level);
    if (level < FULL_LEVEL && !timed::CtrlHeld() && !s.skipEffects) {
        RunEffect(EFFECT_CROSSFADE, cdib[CDIB_SCREEN], cdib[CDIB_COMPOSITE], cdib[CDIB_SCENE], 0, 0, 0, 0,
                  timed::SCREEN_W, timed::SCREEN_H, static_cast<int>(level), 0);
        return;
    }
    timed::CopyScreenArea(cdib[CDIB_SCREEN], cdib[CDIB_COMPOSITE]);
    s.phase = FADE_KEEP;
}

// The coloured scene is kept as the scene and, when there is one, in the
// scene backup, which later effects draw from.
void Keep(CScenario& s)
{
    timed::CopyScreenArea(cdib[CDIB_SCENE], cdib[CDIB_COMPOSITE]);
    timed::CopyScreenArea(cdib[CDIB_BACKUP], cdib[CDIB_COMPOSITE]);
    timed::DeletePicture(CDIB_COMPOSITE);
    s.phase = FADE_END;
}

void Finish(CScenario& s)
{
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameColorFade()
{
    switch (phase) {
    case FADE_START: Start(*this); break;
    case FADE_RUN: Run(*this); break;
    case FADE_KEEP: Keep(*this); break;
    default: Finish(*this); break;
    }
    return true;
}
