// Sound instructions: the script's music, sound effects and voices.
//
// A script names a sound by an inline name; the file played is the name's
// file part without directory and extension, with ".ogg" appended, from
// the channel's folder.  The script's sound-effect channel n is slot
// FIRST_SCRIPT_SE_SLOT + n of g_se (slot 0 belongs to the interface
// sounds); a voice instruction's
// channel is its g_voice slot.  A channel number or character number
// outside the tables makes the instruction do nothing.
//
// Two rules leave sounds out while the text is being skipped: hold-to-skip
// (Ctrl held over read text, or over any text when unread text may be
// skipped) and the voice start rule (no voice under hold-to-skip, with
// voices switched off, or while skip mode passes text it skips).
#include <cstring>
#include <string>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/GlyphFont.h"
#include "resource/Folders.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"
#include "sound/SoundKind.h"

using namespace script;
using namespace sound_slots;

namespace {

constexpr int SCRIPT_SE_CHANNELS = 9;  // script channels 0 to 8: slots 1 to 9
constexpr int VOICE_CHARACTERS = CONFIG_VOICE_VOLUMES;
constexpr char SOUND_EXTENSION[] = ".ogg";
constexpr size_t SOUND_EXTENSION_LENGTH = sizeof SOUND_EXTENSION - 1;

bool IsScriptSeChannel(int n) { return n >= 0 && n < SCRIPT_SE_CHANNELS; }
bool IsVoiceChannel(int v) { return v >= 0 && v < VOICE_CHANNELS; }
bool IsVoiceCharacter(int k) { return k >= 0 && k < VOICE_CHARACTERS; }

// Hold-to-skip and the voice start rule are the message window's own.
using message::VoiceMayStart;
bool SkippingWithCtrl(const CScenario& s) { return message::CtrlSkipping(s); }

bool VoiceCharacterMuted(int k)
{
    if (k == 1) return g_config.muteVoiceChar1 == 1;
    if (k == 14 || k == 0) return g_config.muteVoiceChar14 == 1;
    return false;
}

// Length of the longest prefix of text of at most limit bytes that ends on
// a character boundary (a GBK lead byte takes its trail byte with it).
size_t CutOnCharacter(const std::string& text, size_t limit)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = IsGbkLeadByte(static_cast<uint8_t>(text[at])) ? 2 : 1;
        if (at + step > limit) break;
        at += step;
    }
    return at < text.size() ? at : text.size();
}

// The sound file of the instruction's inline name, written into a field of
// size bytes: file part, no extension, ".ogg"; the stem is shortened on a
// character boundary so that the extension and the terminator always fit.
void SoundFileName(const uint8_t* ins, char* field, size_t size)
{
    char name[SCN_TEXT_BUFFER];
    CopyString(ins, name, sizeof name);
    std::string stem = StripDirectoryAndExtension(name);
    stem.resize(CutOnCharacter(stem, size - 1 - SOUND_EXTENSION_LENGTH));
    std::memset(field, 0, size);
    std::memcpy(field, stem.data(), stem.size());
    std::memcpy(field + stem.size(), SOUND_EXTENSION, SOUND_EXTENSION_LENGTH);
}

char* BgmNameField() { return g_app ? g_app->bgmName : nullptr; }

void RecordBgmName(const char* file)
{
    if (char* field = BgmNameField()) std::memcpy(field, file, APP_NAME_SIZE);
}

void ClearBgmName()
{
    if (char* field = BgmNameField()) std::memset(field, 0, APP_NAME_SIZE);
}

void RecordLoopSeName(const char* file)
{
    if (g_app) std::memcpy(g_app->loopSeName, file, APP_NAME_SIZE);
}

void ClearLoopSeName()
{
    if (g_app) std::memset(g_app->loopSeName, 0, APP_NAME_SIZE);
}

// ASCII letters compared without case; other bytes as they are.
bool SameSoundName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned ca = static_cast<uint8_t>(*a), cb = static_cast<uint8_t>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

}  // namespace

// ---- music ----

uint8_t* CScenario::OpBgmPlay(uint8_t* ins)
{
    char file[APP_NAME_SIZE];
    SoundFileName(ins, file, sizeof file);
    RecordBgmName(file);
    if (currentBgm && SameSoundName(currentBgm, file)) return Next(ins);
    FreeCopy(currentBgm);
    currentBgm = HeapCopy(file, std::strlen(file));
    ReplaceBgm(file);
    SetBgmVolume(g_config.bgmVolume);
    PlayBgm(U8(ins, 3) == 1);
    bgmPlaying = 1;
    return Next(ins);
}

uint8_t* CScenario::OpBgmFadeIn(uint8_t* ins)
{
    char file[APP_NAME_SIZE];
    SoundFileName(ins, file, sizeof file);
    RecordBgmName(file);
    if (currentBgm && SameSoundName(currentBgm, file)) return Next(ins);
    FreeCopy(currentBgm);
    currentBgm = HeapCopy(file, std::strlen(file));
    bgmPlaying = 1;
    ReplaceBgm(file);
    if (SkippingWithCtrl(*this) || g_config.bgmVolume == 0) {
        SetBgmVolume(g_config.bgmVolume);
        PlayBgm(true);
        return Next(ins);
    }
    g_bgmFadeTarget = g_config.bgmVolume;
    SetBgmVolume(0);
    FadeInBgm(U32(ins, 4));
    PlayBgm(U8(ins, 2) == 1);
    return Next(ins);
}

// The fade leaves the channel playing at volume 0; the next music replaces
// it.
uint8_t* CScenario::OpBgmFadeOut(uint8_t* ins)
{
    if (BgmExists() && (g_config.bgmVolume != 0 || g_config.bgmOff == 0)) {
        FadeOutBgm(U32(ins, 4));
        bgmPlaying = 0;
        FreeCopy(currentBgm);
    }
    ClearBgmName();
    return Next(ins);
}

uint8_t* CScenario::OpBgmStop(uint8_t* ins)
{
    if (BgmExists()) {
        DeleteBgm();
        bgmPlaying = 0;
    }
    FreeCopy(currentBgm);
    ClearBgmName();
    return Next(ins);
}

uint8_t* CScenario::OpBgmHalfVolume(uint8_t* ins)
{
    if (BgmExists()) SetBgmVolume(g_config.bgmVolume / 2);
    return Next(ins);
}

// ---- sound effects ----

// A looping sound on channel 1 is never lost to skipping: it is the
// ambience that the save file restarts.
uint8_t* CScenario::OpSePlay(uint8_t* ins)
{
    const int n = U8(ins, 2);
    const bool loop = U8(ins, 3) == 1;
    if (!IsScriptSeChannel(n)) return Next(ins);
    char file[APP_NAME_SIZE];
    SoundFileName(ins, file, sizeof file);
    if (loop) RecordLoopSeName(file);
    if (n == 1) seLoopActive = 1;
    if (SkippingWithCtrl(*this) && !(loop && n == 1)) return Next(ins);
    if (ReplaceSe(ScriptSeSlot(n), file)) {
        SetSeVolume(ScriptSeSlot(n), g_config.seVolume);
        PlaySe(ScriptSeSlot(n), loop);
    }
    return Next(ins);
}

uint8_t* CScenario::OpSeLoop(uint8_t* ins)
{
    const int n = U8(ins, 2);
    if (U8(ins, 3) != 1 || !IsScriptSeChannel(n)) return Next(ins);
    char file[APP_NAME_SIZE];
    SoundFileName(ins, file, sizeof file);
    RecordLoopSeName(file);
    seLoopActive = 1;
    ReplaceSe(ScriptSeSlot(n), file);
    AfterOpenSe(ScriptSeSlot(n));
    if (SkippingWithCtrl(*this) || g_config.seVolume == 0) {
        SetSeVolume(ScriptSeSlot(n), g_config.seVolume);
    } else {
        g_seFadeTarget = g_config.seVolume;
        SetSeVolume(ScriptSeSlot(n), 0);
        FadeInSe(ScriptSeSlot(n), U32(ins, 4));
    }
    PlaySe(ScriptSeSlot(n), true);
    return Next(ins);
}

uint8_t* CScenario::OpSeStop(uint8_t* ins)
{
    const int n = U8(ins, 2);
    if (!IsScriptSeChannel(n)) return Next(ins);
    DeleteSe(ScriptSeSlot(n));
    if (n == 1) ClearLoopSeName();
    seLoopActive = 0;
    return Next(ins);
}

uint8_t* CScenario::OpSeFadeOut(uint8_t* ins)
{
    const int n = U8(ins, 2);
    if (!IsScriptSeChannel(n)) return Next(ins);
    ClearLoopSeName();
    if (SeExists(ScriptSeSlot(n)) && (g_config.seVolume != 0 || g_config.seOff == 0)) {
        FadeOutSe(ScriptSeSlot(n), U32(ins, 4));
    }
    seLoopActive = 0;
    return Next(ins);
}

uint8_t* CScenario::OpSeLoad(uint8_t* ins)
{
    const int n = U8(ins, 2);
    if (!IsScriptSeChannel(n)) return Next(ins);
    char file[APP_NAME_SIZE];
    SoundFileName(ins, file, sizeof file);
    if (!ReplaceSe(ScriptSeSlot(n), file)) DeleteSe(ScriptSeSlot(n));
    return Next(ins);
}

uint8_t* CScenario::OpSePlayLoaded(uint8_t* ins)
{
    const int n = U8(ins, 2);
    if (!IsScriptSeChannel(n) || !SeExists(ScriptSeSlot(n))) return Next(ins);
    SetSeVolume(ScriptSeSlot(n), g_config.seVolume);
    PlaySe(ScriptSeSlot(n), U8(ins, 3) == 1);
    return Next(ins);
}

// ---- voices ----

// The name is kept for the back-log entry of the coming text even when the
// voice stays silent; cinema texts have no entry.
uint8_t* CScenario::OpVoice(uint8_t* ins)
{
    SoundFileName(ins, currentVoice, sizeof currentVoice);
    if (VoiceMayStart(*this) && ReplaceVoice(0, currentVoice)) {
        SetVoiceVolume(0, g_config.VoiceVolume(0));
        PlayVoice(0, U8(ins, 3) == 1);
    }
    if (windowType == WINDOW_CINEMA) std::memset(currentVoice, 0, sizeof currentVoice);
    return Next(ins);
}

uint8_t* CScenario::OpVoiceLoad(uint8_t* ins)
{
    const int v = U8(ins, 2);
    if (!IsVoiceChannel(v)) return Next(ins);
    char file[SCN_TEXT_BUFFER];
    SoundFileName(ins, file, sizeof file);
    if (g_app && g_app->backlogCount != 0) std::memcpy(currentVoice, file, sizeof currentVoice);
    if (VoiceMayStart(*this) && !ReplaceVoice(v, file)) DeleteVoice(v);
    return Next(ins);
}

uint8_t* CScenario::OpVoiceLoadAlways(uint8_t* ins)
{
    const int v = U8(ins, 2);
    if (!IsVoiceChannel(v)) return Next(ins);
    char file[SCN_TEXT_BUFFER];
    SoundFileName(ins, file, sizeof file);
    if (!ReplaceVoice(v, file)) DeleteVoice(v);
    return Next(ins);
}

uint8_t* CScenario::OpVoicePlay(uint8_t* ins)
{
    const int v = U8(ins, 2);
    const int k = U8(ins, 3);
    if (!IsVoiceChannel(v) || !IsVoiceCharacter(k)) return Next(ins);
    if (!VoiceMayStart(*this) || VoiceCharacterMuted(k) || !VoiceExists(v)) return Next(ins);
    SetVoiceVolume(v, g_config.VoiceVolume(k));
    PlayVoice(v, false);
    return Next(ins);
}
