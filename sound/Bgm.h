// The music channel: files of the "bgm\" folder, played at g_bgmVolume,
// with fades.
#pragma once

#include <string_view>

#include "sound/FadeSound.h"

class CBgm : public CFadeSound {
public:
    CBgm() : CFadeSound(g_bgmKind) {}

    // Loads the name's file part from the music folder.
    bool Load(std::string_view name) { return LoadFromFolder(name); }
    // Stores the music volume and applies it to this channel.
    void SetBgmVolume(int percent) { SetKindVolume(percent); }
    // Stores the music volume without a channel (the settings loader).
    static void StoreBgmVolume(int percent) { StoreKindVolume(g_bgmKind, percent); }
};
