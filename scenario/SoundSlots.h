// The channel operations of the scenario engine's sound instructions and of
// its interface sounds, one call per operation on the channel tables of the
// sound subsystem (g_bgm, g_se, g_voice).
//
// Replacing a channel: the channel in the slot has its fade stopped (music
// and sound effects), is stopped and deleted; a new object of its class
// goes into the slot and loads the file from its folder.  A channel plays
// one sound for its whole life, so every new sound takes a new object.
//
// Every operation can also be written, as one line of text, into a call
// log: the story's sound can then be checked without listening to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_slots {

// Lines such as "bgm load bgm01.ogg", "se2 play loop", "voice0 volume 50"
// go to the log while one is set; null ends the logging.
void SetCallLog(std::vector<std::string>* log);

// ---- music (g_bgm) ----
bool BgmExists();
// Stops the fade, stops and deletes the channel; nothing without one.
void DeleteBgm();
// Replaces the channel and loads the file; true when it loaded.
bool ReplaceBgm(const char* file);
void SetBgmVolume(int percent);
void PlayBgm(bool loop);
void FadeInBgm(uint32_t ms);
void FadeOutBgm(uint32_t ms);

// ---- sound effects (g_se slot 0 to 9) ----
// Slot 0 plays the interface sounds; a script's sound-effect channel n,
// from an instruction or an in-text command, plays in slot
// FIRST_SCRIPT_SE_SLOT + n.
constexpr int FIRST_SCRIPT_SE_SLOT = 1;
constexpr int ScriptSeSlot(int channel) { return FIRST_SCRIPT_SE_SLOT + channel; }
bool SeExists(int slot);
void DeleteSe(int slot);
bool ReplaceSe(int slot, const char* file);
void AfterOpenSe(int slot);
void SetSeVolume(int slot, int percent);
void PlaySe(int slot, bool loop);
void FadeInSe(int slot, uint32_t ms);
void FadeOutSe(int slot, uint32_t ms);

// ---- voices (g_voice slot 0 to 19) ----
bool VoiceExists(int slot);
void DeleteVoice(int slot);
bool ReplaceVoice(int slot, const char* file);
void SetVoiceVolume(int slot, int percent);
void PlayVoice(int slot, bool loop);

// The interface sound: sound-effect slot 0 replaced by the file from the
// se folder, played once at the settings' sound-effect volume.
void PlayInterfaceSound(const char* file);

}  // namespace sound_slots
