// Screen shake, overlays, particles and flash.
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

uint8_t* CScenario::OpShake(uint8_t* ins) { return script::Next(ins); }
uint8_t* CScenario::OpOverlay(uint8_t* ins) { return script::Next(ins); }

bool CScenario::FrameFlash() { return BackToScript(*this); }

// No offset while no shake runs.
int16_t CScenario::GetShakeOffset(int) { return 0; }

void CScenario::SeedParticles() {}
