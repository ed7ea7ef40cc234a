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

// Empties one entry: the channel's fade stopped (music and sound effects),
// the channel stopped and deleted, the entry null.  Nothing for an empty
// entry or a slot outside its table.
void DeleteBgmChannel();
void DeleteSeChannel(int slot);
void DeleteVoiceChannel(int slot);

// Empties every table entry (window creation).
void ClearSoundChannels();

// Deletes every channel at shutdown, each as its entry's delete above: the
// music, the voices, the sound effects; every entry is null afterwards.
void DeleteSoundChannels();
