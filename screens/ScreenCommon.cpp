/*
 * Answers from g_config alone, so the unlock follows a cleared route at once.
 */
#include "screens/ScreenCommon.h"

#include "app/ConfigData.h"

uint8_t ExtrasUnlocked()
{
    constexpr int ROUTES_THAT_COUNT = 8;
    for (int route = 0; route < ROUTES_THAT_COUNT; ++route) {
        if (g_config.routeClear[route] != 0) return 1;
    }
    return 0;
}
