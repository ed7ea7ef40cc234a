// Window buttons of the message window.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

bool CScenario::PressWindowButton(uint8_t) { return true; }

void CScenario::InitWindowButtonRects() {}
