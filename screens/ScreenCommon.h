// What the game screens share beyond the screen kit (app/ScreenKit.h, which
// the scenario engine's sequences use too): the interface sound of the
// engine's sound slots and the extras' unlock.
#pragma once

#include <cstdint>

#include "app/ScreenKit.h"
#include "scenario/SoundSlots.h"

// Plays an interface sound once on sound-effect channel 0 at the settings'
// sound-effect volume, replacing what the channel held.  The name may carry
// its folder ("se\sys_t001.ogg") or not ("sys_a002.ogg").
using sound_slots::PlayInterfaceSound;

// 1 when any of the first eight route-clear flags is set, else 0 (each
// flag is tested on its own; a sum of bytes could wrap to 0).
uint8_t ExtrasUnlocked();
