// What the game screens share beyond the screen kit (app/ScreenKit.h, which
// the scenario engine's sequences use too): the extras' unlock.
#pragma once

#include <cstdint>

#include "app/ScreenKit.h"

// 1 when any of the first eight route-clear flags is set, else 0 (each
// flag is tested on its own; a sum of bytes could wrap to 0).
uint8_t ExtrasUnlocked();
