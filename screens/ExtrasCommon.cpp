#include "screens/ExtrasCommon.h"

#include <strings.h>

#include "scenario/Scenario.h"
#include "screens/ScreenCommon.h"

void StartExtrasMusic(const char* music)
{
    const char* current = g_scenario != nullptr ? g_scenario->currentBgm : nullptr;
    if (current != nullptr && ::strcasecmp(current, music) == 0) return;
    PlayScreenMusic(music);
}
