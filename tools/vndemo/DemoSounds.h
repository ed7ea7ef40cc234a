// The demo game's sounds, synthesized: eight short music loops, the
// interface sounds, two story sound effects and a few voices (formant
// tones that rise and fall like speech).  Every file is Ogg Vorbis.
#pragma once

#include "tools/vndemo/DemoFolder.h"

// Adds every sound to its folder ("bgm", "se", "voice"); false on a
// failure to encode or write.
bool WriteDemoSounds(CDemoFolder& folder);
