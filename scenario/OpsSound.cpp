// Sound instructions.
//
// Placeholders: each instruction is passed over and each mode hands
// straight back to the script, so stories that use them still run.
#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

uint8_t* CScenario::OpBgmPlay(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpBgmStop(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpBgmFadeOut(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpBgmFadeIn(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpBgmHalfVolume(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpVoice(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSePlay(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSeStop(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSeFadeOut(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSeLoop(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpVoiceLoad(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpVoiceLoadAlways(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSeLoad(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpVoicePlay(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpSePlayLoaded(uint8_t* ins) { return script::Next(ins); }
