// A sound-effect channel: files of the "se\" folder, played at g_seVolume,
// with fades.
#pragma once

#include <string_view>

#include "sound/FadeSound.h"

class CSe : public CFadeSound {
public:
    CSe() : CFadeSound(g_seKind) {}

    bool Load(std::string_view name) { return LoadFromFolder(name); }
    void SetSeVolume(int percent) { SetKindVolume(percent); }
    static void StoreSeVolume(int percent) { StoreKindVolume(g_seKind, percent); }
    // True when nothing was loaded or the sound has ended or was stopped.
    bool IsStopped() { return IsBufferStopped(); }
};
