// Transition and screen-effect modes, image moves, window fade and the sound-effect wait.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

namespace {

bool BackToScript(CScenario& scenario)
{
    scenario.phase = 0;
    if (g_app) g_app->mode = MODE_SCRIPT;
    return true;
}

}  // namespace

bool CScenario::FrameTransition(uint8_t, int32_t) { return BackToScript(*this); }
bool CScenario::FrameScreenEffect(uint8_t, int32_t) { return BackToScript(*this); }
bool CScenario::FrameMoveImage() { return BackToScript(*this); }
bool CScenario::FrameWindowFade() { return BackToScript(*this); }
bool CScenario::FrameWaitSe() { return BackToScript(*this); }
