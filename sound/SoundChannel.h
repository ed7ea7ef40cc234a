// What the three channel kinds share: a sound loaded from the kind's
// folder, played at the kind's process-wide volume.
#pragma once

#include <string>
#include <string_view>

#include "sound/OggSound.h"
#include "sound/SoundKind.h"

class CSoundChannel : public COggSound {
public:
    using COggSound::Play;
    // Plays looping without end or once.  With the kind disabled it does
    // nothing and returns true.
    bool Play(bool loop);

protected:
    explicit CSoundChannel(const SoundKind& kind) : kind(kind) {}

    // The kind folder's path followed by the name's file part.
    bool LoadFromFolder(std::string_view name);
    // Stores the percentage as the kind's volume and applies it here.
    void SetKindVolume(int percent);
    static void StoreKindVolume(const SoundKind& kind, int percent);
    // The volume Play starts with (the kind's lock is held).
    virtual void ApplyPlayVolume();

    const SoundKind& kind;
};
