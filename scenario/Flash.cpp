// MODE_FLASH: the screen goes over to a colour and back to the scene, as
// many times as the script asks, each half with the transition effect of
// the last transition or screen effect (CScenario.modeKind).  The colour
// plane lives in the composite picture while the flash runs.
//
// Fields: CScenario.effectKind colour index, CScenario.effectParam the
// halves left to run in pairs, CScenario.overlayStart the half period in
// ms, CScenario.fadeLevel the progress of the current half.
#include <iterator>

#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/MessageBox.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

enum FlashPhase : uint8_t { FLASH_START = 0, FLASH_TO_COLOUR = 1, FLASH_TO_SCENE = 2, FLASH_END = 3 };

constexpr int FULL_LEVEL = 255;

// White, red and blue; any other index leaves the plane black.
uint32_t FlashColour(uint8_t index)
{
    constexpr uint32_t COLOURS[] = {0xFFFFFF, 0xFF0000, 0x0000FF};
    return index < std::size(COLOURS) ? COLOURS[index] : 0;
}

bool HalfCutShort(const CScenario& s) { return timed::CtrlHeld() || s.skipEffects || s.skipMode; }

// One frame of a half: the effect's step at the current level, or, once
// the half period has run out (or the flash is skipped), the switch to the
// next half.  True when the half has ended.
bool StepHalf(CScenario& s, CDib* newPic, CDib* oldPic)
{
    const int64_t level = timed::Progress(s.phaseStart, s.overlayStart, FULL_LEVEL);
    s.fadeLevel = static_cast<int16_t>(level);
    if (level < FULL_LEVEL && !HalfCutShort(s)) {
        RunEffect(s.modeKind, cdib[CDIB_SCREEN], newPic, oldPic, 0, 0, 0, 0, timed::SCREEN_W, timed::SCREEN_H,
                  static_cast<int>(level), 0);
        return false;
    }
    s.fadeLevel = FULL_LEVEL;
    s.phaseStart = platform::NowMs();
    return true;
}

void Start(CScenario& s)
{
    timed::DirtyWholeScreen();
    if (!cdib[CDIB_BACKUP]) platform::ShowMessageBox("バックアップが無い！！", "Error", platform::MB_OK);
    timed::ReplacePicture(CDIB_COMPOSITE, s.hwnd, FlashColour(s.effectKind));
    s.phaseStart = platform::NowMs();
    s.phase = FLASH_TO_COLOUR;
}

void TowardsColour(CScenario& s)
{
    if (StepHalf(s, cdib[CDIB_COMPOSITE], cdib[CDIB_SCENE])) s.phase = FLASH_TO_SCENE;
}

void BackToScene(CScenario& s)
{
    if (!StepHalf(s, cdib[CDIB_SCENE], cdib[CDIB_COMPOSITE])) return;
    // The count may come from another mode's operand when a script enters
    // the mode directly: it only ever counts down to 0.
    if (s.effectParam > 0) --s.effectParam;
    s.phase = s.effectParam > 0 ? FLASH_TO_COLOUR : FLASH_END;
}

void Finish(CScenario& s)
{
    timed::CopyScreenArea(cdib[CDIB_SCREEN], cdib[CDIB_SCENE]);
    timed::DeletePicture(CDIB_COMPOSITE);
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameFlash()
{
    switch (phase) {
    case FLASH_START:
        Start(*this);
        TowardsColour(*this);  // the first step in the same frame
        break;
    case FLASH_TO_COLOUR: TowardsColour(*this); break;
    case FLASH_TO_SCENE: BackToScene(*this); break;
    default: Finish(*this); break;
    }
    return true;
}
