/*
 * Applies a kind's shared settings to one sound: the folder at load, the enable flag and volume at
 * play.
 */
#include "sound/SoundChannel.h"

#include "resource/Folders.h"

bool CSoundChannel::Play(bool loop) {
    {
        // The kind's lock is taken before the buffer's, which SetVolume acquires inside; the
        // opposite order elsewhere could deadlock.
        platform::CriticalSectionLock hold(*kind.lock);
        if (kind.enabled->load() == 0) return true;
        ApplyPlayVolume();
    }
    return COggSound::Play(loop ? -1 : 0);
}

void CSoundChannel::ApplyPlayVolume() { SetVolume(kind.Volume()); }

bool CSoundChannel::LoadFromFolder(std::string_view name) {
    CFolders folders;  // no data of its own: it reads the shared folder paths
    return OggOpen((g_folders ? g_folders : &folders)->GetPath(kind.folder) + StripDirectory(name));
}

void CSoundChannel::SetKindVolume(int percent) {
    platform::CriticalSectionLock hold(*kind.lock);
    kind.volume->store(ClampPercent(percent));
    SetVolume(kind.Volume());
}

void CSoundChannel::StoreKindVolume(const SoundKind& kind, int percent) {
    platform::CriticalSectionLock hold(*kind.lock);
    // Only the stored value changes here; no buffer is touched.
    kind.volume->store(ClampPercent(percent));
}
