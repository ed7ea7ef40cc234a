// Message text: the text instructions and the message-window modes.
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

uint8_t* CScenario::OpText(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSilentText(uint8_t* ins) { return script::Next(ins); }

bool CScenario::FrameMessageBottom(const char*) { return BackToScript(*this); }
bool CScenario::FrameMessageVertical(const char*) { return BackToScript(*this); }
bool CScenario::FrameMessageCinema(const char*) { return BackToScript(*this); }
bool CScenario::FramePageWait() { return BackToScript(*this); }
bool CScenario::FrameSilentText(const char*) { return BackToScript(*this); }
bool CScenario::FrameVoiceWait() { return BackToScript(*this); }

bool CScenario::DrawMessageOverlay() { return true; }
