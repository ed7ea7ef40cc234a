// Animation slots: records, instructions and the redraw of the timed wait.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

uint8_t* CScenario::OpNewPicture(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimImage(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimImageChara(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimMove(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimSet(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimAlpha(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimReset(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimStart(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimWave(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimParams(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpAnimClear(uint8_t* ins) { return script::Next(ins); }

bool CScenario::RedrawAnimSlots() { return true; }
