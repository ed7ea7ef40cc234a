// Window type and the vertical text page.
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

uint8_t* CScenario::OpWindowType(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpPageRedraw(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpPageClear(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpWindowHide(uint8_t* ins) { return script::Next(ins); }

bool CScenario::FrameWindowShow() { return BackToScript(*this); }
bool CScenario::FramePageFade() { return BackToScript(*this); }
