/*
 * Defines the channel pointers and two ways to empty them: one only forgets the pointers, the
 * other first silences and deletes what they own.
 */
#include "sound/Channels.h"

CBgm* g_bgm = nullptr;
CSe* g_se[SE_CHANNELS] = {};
CVoice* g_voice[VOICE_CHANNELS] = {};

// Deletes nothing, so a channel still held by an entry would leak.
void ClearSoundChannels() {
    g_bgm = nullptr;
    for (CSe*& se : g_se) se = nullptr;
    for (CVoice*& voice : g_voice) voice = nullptr;
}

void DeleteSoundChannels() {
    if (g_bgm) {
        g_bgm->StopFade();
        delete g_bgm;
        g_bgm = nullptr;
    }
    for (CVoice*& voice : g_voice) {
        if (!voice) continue;
        voice->Stop();
        delete voice;
        voice = nullptr;
    }
    for (CSe*& se : g_se) {
        if (!se) continue;
        se->StopFade();
        delete se;
        se = nullptr;
    }
}
