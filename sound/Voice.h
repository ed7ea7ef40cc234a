// A voice channel: files of the "voice\" folder, played at g_voiceVolume.
#pragma once

#include <string_view>

#include "sound/SoundChannel.h"

class CVoice : public CSoundChannel {
public:
    CVoice() : CSoundChannel(g_voiceKind) {}

    virtual bool Load(std::string_view name) { return LoadFromFolder(name); }
    void SetVoiceVolume(int percent) { SetKindVolume(percent); }
    static void StoreVoiceVolume(int percent) { StoreKindVolume(g_voiceKind, percent); }
    bool IsStopped() { return IsBufferStopped(); }
};
