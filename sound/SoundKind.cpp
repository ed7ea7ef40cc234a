/*
 * Defines the process-wide settings and bundles the addresses of each kind's set into one
 * SoundKind, so channel code can work on any kind through the same pointers.
 */
#include "sound/SoundKind.h"

#include <algorithm>

#include "resource/Folders.h"

std::atomic<int> g_bgmEnabled{1};
std::atomic<int> g_bgmVolume{SOUND_DEFAULT_VOLUME};
std::atomic<int> g_bgmFadeTarget{SOUND_DEFAULT_VOLUME};
std::atomic<int> g_seEnabled{1};
std::atomic<int> g_seVolume{SOUND_DEFAULT_VOLUME};
std::atomic<int> g_seFadeTarget{SOUND_DEFAULT_VOLUME};
std::atomic<int> g_voiceEnabled{1};
std::atomic<int> g_voiceVolume{SOUND_DEFAULT_VOLUME};

namespace {
platform::CriticalSection g_bgmLock;
platform::CriticalSection g_seLock;
platform::CriticalSection g_voiceLock;
}  // namespace

// The bundle is const but its pointers lead to live atomics, so later stores show through it.
const SoundKind g_bgmKind{FOLDER_BGM, &g_bgmLock, &g_bgmEnabled, &g_bgmVolume, &g_bgmFadeTarget};
const SoundKind g_seKind{FOLDER_SE, &g_seLock, &g_seEnabled, &g_seVolume, &g_seFadeTarget};
const SoundKind g_voiceKind{FOLDER_VOICE, &g_voiceLock, &g_voiceEnabled, &g_voiceVolume, nullptr};

int ClampPercent(int percent) { return std::clamp(percent, 0, 100); }

// Clamps on reading too, since the global can be stored to directly: 130 reads as 100.
int SoundKind::Volume() const { return ClampPercent(volume->load()); }

int SoundKind::FadeTarget() const { return fadeTarget ? ClampPercent(fadeTarget->load()) : 0; }
