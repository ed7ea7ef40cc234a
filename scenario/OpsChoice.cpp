// Choices: the choice list and the choice menu.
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

uint8_t* CScenario::OpChoiceClear(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpChoiceAdd(uint8_t* ins) { return script::Next(ins); }

bool CScenario::FrameChoice() { return BackToScript(*this); }
