// The process-wide settings shared by all channels of one kind (music,
// sound effects, voices): an enable flag, the volume in percent and, for
// music and sound effects, the target of a fade in.  The fade timers read
// and write them on the timer thread, so every compound use holds the
// kind's lock; the values are atomic so that a plain read or store from
// the game (the scenario sets the fade targets) is safe as well.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Sync.h"

extern std::atomic<int> g_bgmEnabled;
extern std::atomic<int> g_bgmVolume;
extern std::atomic<int> g_bgmFadeTarget;
extern std::atomic<int> g_seEnabled;
extern std::atomic<int> g_seVolume;
extern std::atomic<int> g_seFadeTarget;
extern std::atomic<int> g_voiceEnabled;
extern std::atomic<int> g_voiceVolume;

// Start values: enabled, 50 percent.
constexpr int SOUND_DEFAULT_VOLUME = 50;

struct SoundKind {
    uint32_t folder;  // FolderKind of the kind's files
    platform::CriticalSection* lock;
    std::atomic<int>* enabled;
    std::atomic<int>* volume;
    std::atomic<int>* fadeTarget;  // null for voices

    int Volume() const;      // clamped to 0..100
    int FadeTarget() const;  // clamped to 0..100
};

extern const SoundKind g_bgmKind;
extern const SoundKind g_seKind;
extern const SoundKind g_voiceKind;

// Clamps a percentage to 0..100.
int ClampPercent(int percent);
