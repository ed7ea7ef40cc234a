// Emotion marks and character motions.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

uint8_t* CScenario::OpMarkStart(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpMarkStop(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpMotionStart(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpMotionStop(uint8_t* ins) { return script::Next(ins); }
