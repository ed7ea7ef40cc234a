// Timed modes: colour fade, waits, voice waits, zoom and slot animation.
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

uint8_t* CScenario::OpZoom(uint8_t* ins) { return script::Next(ins); }

bool CScenario::FrameColorFade() { return BackToScript(*this); }
bool CScenario::FrameTimedWait() { return BackToScript(*this); }
bool CScenario::FrameWaitVoice() { return BackToScript(*this); }
bool CScenario::FrameStopVoice() { return BackToScript(*this); }
bool CScenario::FrameZoom() { return BackToScript(*this); }
bool CScenario::FrameSlotAnimation() { return BackToScript(*this); }
