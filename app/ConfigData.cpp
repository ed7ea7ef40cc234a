#include "app/ConfigData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/MessageBox.h"

#include "scenario/Scenario.h"
#include "sound/Bgm.h"
#include "sound/Se.h"
#include "sound/Voice.h"

ConfigData g_config;

namespace {

template <size_t N>
uint8_t GetChecked(const uint8_t (&array)[N], int index)
{
    if (index < 0 || static_cast<size_t>(index) >= N) return 0;
    return array[index];
}

template <size_t N>
void SetChecked(uint8_t (&array)[N], int index, uint8_t value)
{
    if (index < 0 || static_cast<size_t>(index) >= N) return;
    array[index] = value;
}

void ClampTo(uint8_t& value, uint8_t maximum) { value = std::min(value, maximum); }

// "sav2\Config.dat" under the current directory.
std::string ConfigPath() { return platform::GetCurrentDir() + "\\" + CONFIG_FILE_NAME; }

}  // namespace

uint8_t ConfigData::Flag(int index) const
{
    if (index < 0 || index >= CONFIG_FLAG_COUNT) return 0;
    return Bytes()[offsetof(ConfigData, flag0) + static_cast<size_t>(index)];
}

void ConfigData::SetFlag(int index, uint8_t value)
{
    if (index < 0 || index >= CONFIG_FLAG_COUNT) return;
    Bytes()[offsetof(ConfigData, flag0) + static_cast<size_t>(index)] = value;
}

uint8_t ConfigData::ReadFlag(int blockId) const { return GetChecked(readFlags, blockId); }
void ConfigData::SetReadFlag(int blockId, uint8_t value) { SetChecked(readFlags, blockId, value); }
uint8_t ConfigData::VoiceVolume(int chara) const { return GetChecked(voiceVolume, chara); }
void ConfigData::SetVoiceVolume(int chara, uint8_t value) { SetChecked(voiceVolume, chara, value); }
uint8_t ConfigData::SceneUnlocked(int scene) const { return GetChecked(sceneUnlock, scene); }
void ConfigData::SetSceneUnlock(int scene, uint8_t value) { SetChecked(sceneUnlock, scene, value); }
uint8_t ConfigData::RouteCleared(int route) const { return GetChecked(routeClear, route); }
void ConfigData::SetRouteClear(int route, uint8_t value) { SetChecked(routeClear, route, value); }
uint8_t ConfigData::CgUnlocked(int index) const { return GetChecked(cgUnlock, index); }
void ConfigData::SetCgUnlock(int index, uint8_t value) { SetChecked(cgUnlock, index, value); }
uint8_t ConfigData::ChoiceSeen(int index) const { return GetChecked(choiceSeen, index); }
void ConfigData::SetChoiceSeen(int index, uint8_t value) { SetChecked(choiceSeen, index, value); }
uint8_t ConfigData::ScriptCheck(int index) const { return GetChecked(scriptChecks, index); }
void ConfigData::SetScriptCheck(int index, uint8_t value) { SetChecked(scriptChecks, index, value); }

void SetConfigDefaults()
{
    std::memset(&g_config, 0, sizeof g_config);
    g_config.textSpeed = CONFIG_DEFAULT_TEXT_SPEED;
    g_config.bgmVolume = CONFIG_DEFAULT_VOLUME;
    g_config.seVolume = CONFIG_DEFAULT_VOLUME;
    std::fill(std::begin(g_config.voiceVolume), std::end(g_config.voiceVolume), CONFIG_DEFAULT_VOLUME);
    g_config.autoSpeed = CONFIG_DEFAULT_AUTO_SPEED;
    g_config.rightClickHidesWindow = 1;
    g_config.stopVoiceOnClick = 1;
    g_config.windowOpacity = CONFIG_DEFAULT_WINDOW_OPACITY;
    CBgm::StoreBgmVolume(CONFIG_DEFAULT_VOLUME);
    CSe::StoreSeVolume(CONFIG_DEFAULT_VOLUME);
    CVoice::StoreVoiceVolume(CONFIG_DEFAULT_VOLUME);
}

// The percentages and pages index tables and scale volumes, where a stray
// byte would do harm, so they are clamped to their ranges.  The switches
// stay as stored: their readers test them in different ways (== 1, != 0,
// == 0, != 1), so any other value would change what some reader does, and
// a clamped byte would be written back into the file.
void ClampConfigSettings(ConfigData& config)
{
    uint8_t* percents[] = {
        &config.textSpeed, &config.bgmVolume, &config.seVolume, &config.autoSpeed, &config.windowOpacity,
    };
    for (uint8_t* value : percents) ClampTo(*value, CONFIG_MAX_PERCENT);
    for (uint8_t& volume : config.voiceVolume) ClampTo(volume, CONFIG_MAX_PERCENT);
    ClampTo(config.savePage, CONFIG_SAVE_PAGES - 1);
    ClampTo(config.loadPage, CONFIG_SAVE_PAGES - 1);
    ClampTo(config.cgPage, CONFIG_CG_PAGES - 1);
}

// Reads the file's first bytes into the block, at most the block's size
// whatever the file's size; a short file fills only the bytes it holds.
// False (block untouched) when the file cannot be opened or read.
bool ReadConfigFile(ConfigData& config)
{
    platform::CHostFile file;
    if (!file.OpenRead(ConfigPath())) return false;
    std::vector<uint8_t> bytes(sizeof config);
    size_t got = 0;
    if (!file.Read(bytes.data(), bytes.size(), &got)) return false;
    std::copy_n(bytes.begin(), got, config.Bytes());
    return true;
}

void LoadConfig()
{
    SetConfigDefaults();
    if (!ReadConfigFile(g_config)) return;
    ClampConfigSettings(g_config);
    CBgm::StoreBgmVolume(g_config.bgmVolume);
    if (g_scenario) {
        g_scenario->skipEffects = g_config.skipEffects;
        g_scenario->autoMode = g_config.autoAtStart;
    }
}

bool SaveConfig()
{
    // The file is replaced as a whole: a failed write keeps the old file.
    // The player is told, since the read marks and unlocks of this play
    // are not kept.
    if (platform::WriteWholeFile(ConfigPath(), g_config.Bytes(), sizeof g_config)) return true;
    platform::ShowMessageBox(CONFIG_SAVE_FAILED_TEXT, CONFIG_SAVE_FAILED_CAPTION,
                             platform::MB_OK | platform::MB_ICONERROR);
    return false;
}
