/*
 * Passes each sound operation on to the channel object in its slot and, while a log is set, first
 * writes a line about it. An operation on an empty slot or a slot number out of range does nothing
 * and logs nothing. Volume and play calls act on the object now in the slot, so a new sound is
 * loaded first, then given its volume, then played.
 */
#include "scenario/SoundSlots.h"

#include "app/ConfigData.h"
#include "sound/Channels.h"

namespace sound_slots {

namespace {

// Borrowed, not owned: the list must outlive its use here, or be taken out with a null first.
std::vector<std::string>* g_callLog = nullptr;

void Log(const std::string& channel, const std::string& what)
{
    if (g_callLog) g_callLog->push_back(channel + " " + what);
}

std::string SeName(int slot) { return "se" + std::to_string(slot); }
std::string VoiceName(int slot) { return "voice" + std::to_string(slot); }
const char* LoopWord(bool loop) { return loop ? "play loop" : "play once"; }

// The range is tested before the table is indexed; SeExists relies on this order.
bool IsSeSlot(int slot) { return slot >= 0 && slot < SE_CHANNELS; }
bool IsVoiceSlot(int slot) { return slot >= 0 && slot < VOICE_CHANNELS; }

}  // namespace

void SetCallLog(std::vector<std::string>* log) { g_callLog = log; }

// ---- music ----

bool BgmExists() { return g_bgm != nullptr; }

// The three lines stand for the steps of one call, DeleteBgmChannel, and are written before it
// runs.
void DeleteBgm()
{
    if (!g_bgm) return;
    Log("bgm", "stop-fade");
    Log("bgm", "stop");
    Log("bgm", "delete");
    DeleteBgmChannel();
}

bool ReplaceBgm(const char* file)
{
    // The old channel has to go first, or its pointer would be overwritten and the object lost.
    DeleteBgm();
    g_bgm = new CBgm();
    Log("bgm", std::string("load ") + file);
    // When the load fails the new object stays in the slot, so BgmExists is true and later calls
    // still reach it.
    return g_bgm->Load(file);
}

void SetBgmVolume(int percent)
{
    if (!g_bgm) return;
    Log("bgm", "volume " + std::to_string(percent));
    g_bgm->SetBgmVolume(percent);
}

void PlayBgm(bool loop)
{
    if (!g_bgm) return;
    Log("bgm", LoopWord(loop));
    g_bgm->Play(loop);
}

void FadeInBgm(uint32_t ms)
{
    if (!g_bgm) return;
    Log("bgm", "fade-in " + std::to_string(ms));
    g_bgm->FadeIn(ms);
}

void FadeOutBgm(uint32_t ms)
{
    if (!g_bgm) return;
    Log("bgm", "fade-out " + std::to_string(ms));
    g_bgm->FadeOut(ms);
}

// ---- sound effects ----

bool SeExists(int slot) { return IsSeSlot(slot) && g_se[slot] != nullptr; }

void DeleteSe(int slot)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), "stop-fade");
    Log(SeName(slot), "stop");
    Log(SeName(slot), "delete");
    DeleteSeChannel(slot);
}

bool ReplaceSe(int slot, const char* file)
{
    // A bad slot number returns false before anything is deleted or created.
    if (!IsSeSlot(slot)) return false;
    DeleteSe(slot);
    g_se[slot] = new CSe();
    Log(SeName(slot), std::string("load ") + file);
    return g_se[slot]->Load(file);
}

void AfterOpenSe(int slot)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), "after-open");
    g_se[slot]->AfterOpen();
}

void SetSeVolume(int slot, int percent)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), "volume " + std::to_string(percent));
    g_se[slot]->SetSeVolume(percent);
}

void PlaySe(int slot, bool loop)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), LoopWord(loop));
    g_se[slot]->Play(loop);
}

void FadeInSe(int slot, uint32_t ms)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), "fade-in " + std::to_string(ms));
    g_se[slot]->FadeIn(ms);
}

void FadeOutSe(int slot, uint32_t ms)
{
    if (!SeExists(slot)) return;
    Log(SeName(slot), "fade-out " + std::to_string(ms));
    g_se[slot]->FadeOut(ms);
}

// ---- voices ----

bool VoiceExists(int slot) { return IsVoiceSlot(slot) && g_voice[slot] != nullptr; }

// Voices log no stop-fade line, unlike music and sound effects.
void DeleteVoice(int slot)
{
    if (!VoiceExists(slot)) return;
    Log(VoiceName(slot), "stop");
    Log(VoiceName(slot), "delete");
    DeleteVoiceChannel(slot);
}

bool ReplaceVoice(int slot, const char* file)
{
    if (!IsVoiceSlot(slot)) return false;
    DeleteVoice(slot);
    g_voice[slot] = new CVoice();
    Log(VoiceName(slot), std::string("load ") + file);
    // False means a bad slot number or a failed load; only after a failed load is there a new
    // object in the slot.
    return g_voice[slot]->Load(file);
}

void SetVoiceVolume(int slot, int percent)
{
    if (!VoiceExists(slot)) return;
    Log(VoiceName(slot), "volume " + std::to_string(percent));
    g_voice[slot]->SetVoiceVolume(percent);
}

void PlayVoice(int slot, bool loop)
{
    if (!VoiceExists(slot)) return;
    Log(VoiceName(slot), LoopWord(loop));
    g_voice[slot]->Play(loop);
}

// Cuts off an interface sound still playing, since all share slot 0. With an earlier sound there
// and a volume of 50, the log gets stop-fade, stop, delete, load, "se0 volume 50" and "se0 play
// once".
void PlayInterfaceSound(const char* file)
{
    ReplaceSe(0, file);
    // Set after the replacement, which brings a new object, and before playing, so the sound
    // starts at this volume.
    SetSeVolume(0, g_config.seVolume);
    PlaySe(0, false);
}

}  // namespace sound_slots
