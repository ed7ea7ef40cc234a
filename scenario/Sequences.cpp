// Presentation sequences: day calendar, eye-catches, montage and announcement card.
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

bool CScenario::FrameCalendar() { return BackToScript(*this); }
bool CScenario::FrameEyecatch() { return BackToScript(*this); }
bool CScenario::FrameEyecatch2() { return BackToScript(*this); }
bool CScenario::FrameCgMontage() { return BackToScript(*this); }
bool CScenario::FrameAnnCard() { return BackToScript(*this); }
