/*
 * Defines the channel tables and two ways to empty them. ClearSoundChannels only overwrites the
 * pointers, so it must run while no entry owns a channel; the delete functions stop and free what
 * an entry holds.
 */
#include "sound/Channels.h"

CBgm* g_bgm = nullptr;
CSe* g_se[SE_CHANNELS] = {};
CVoice* g_voice[VOICE_CHANNELS] = {};

void ClearSoundChannels() {
    g_bgm = nullptr;
    for (CSe*& se : g_se) se = nullptr;
    for (CVoice*& voice : g_voice) voice = nullptr;
}

void DeleteBgmChannel() {
    if (!g_bgm) return;
    // Once this returns, no timer tick touches the channel's volume any more.
    g_bgm->StopFade();
    g_bgm->Stop();
    delete g_bgm;
    g_bgm = nullptr;
}

void DeleteSeChannel(int slot) {
    if (slot < 0 || slot >= SE_CHANNELS || !g_se[slot]) return;
    g_se[slot]->StopFade();
    g_se[slot]->Stop();
    delete g_se[slot];
    g_se[slot] = nullptr;
}

void DeleteVoiceChannel(int slot) {
    if (slot < 0 || slot >= VOICE_CHANNELS || !g_voice[slot]) return;
    g_voice[slot]->Stop();
    delete g_voice[slot];
    g_voice[slot] = nullptr;
}

void DeleteSoundChannels() {
    DeleteBgmChannel();
    for (int slot = 0; slot < VOICE_CHANNELS; ++slot) DeleteVoiceChannel(slot);
    for (int slot = 0; slot < SE_CHANNELS; ++slot) DeleteSeChannel(slot);
}
