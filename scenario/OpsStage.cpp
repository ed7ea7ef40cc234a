// Stage layers and the scene backup.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

uint8_t* CScenario::OpBg(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpCg(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpRestoreScene(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpFillLayer(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpTint(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpBackupLayer(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpZoomStill(uint8_t* ins) { return script::Next(ins); }
