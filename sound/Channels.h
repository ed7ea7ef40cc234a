// The channel tables: one music channel, ten sound-effect channels (0 for
// the interface sounds, n + 1 for the script's channel n) and twenty voice
// channels (0 for the title call, the opening voice, the settings test and
// the back-log replay).  Entries are null or own their channel; to play
// another sound a caller deletes the entry's channel and puts a new one in.
#pragma once

#include "sound/Bgm.h"
#include "sound/Se.h"
#include "sound/Voice.h"

constexpr int SE_CHANNELS = 10;
constexpr int VOICE_CHANNELS = 20;

extern CBgm* g_bgm;
extern CSe* g_se[SE_CHANNELS];
extern CVoice* g_voice[VOICE_CHANNELS];

// Empties every table entry (window creation).
void ClearSoundChannels();

// Deletes every channel at shutdown: the music (fade stopped first), the
// voices (stopped first), the sound effects (fades stopped first); every
// entry is null afterwards.
void DeleteSoundChannels();
