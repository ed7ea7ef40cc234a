// Fuzzes the settings file: the input is "sav2\Config.dat" (any length),
// loaded with LoadConfig in a game that runs headless in a private game
// folder.  Every settings byte must come out in its range, the bytes the
// file holds beyond the settings must be taken as they are and the rest
// must keep their defaults; then one of the screens that read the settings
// and the flag space (settings, save, load, CG gallery, scene replay, music
// room, title) runs a few frames.
//
// With VN_FUZZ_WRITE_SEEDS=DIR the target writes its seeds into DIR and
// ends (FuzzFolder.h); tests/fuzz/seeds/fuzz_config holds what it writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/GameMode.h"
#include "tools/harness/GameDriver.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

fuzz::CGameFolder g_folder;
CGameDriver* g_driver = nullptr;  // the game, started once
ConfigData g_defaults;
constexpr int FRAMES_PER_SCREEN = 3;
constexpr GameMode SCREENS[] = {MODE_CONFIG,        MODE_SAVE,        MODE_LOAD, MODE_CG_GALLERY,
                                MODE_SCENE_REPLAY, MODE_MUSIC_ROOM, MODE_TITLE};

void Start()
{
    g_folder.Make("fuzz_config", {"patch1", "patch2", "bmp", "se", "bgm", "sav2"});
    g_driver = &fuzz::StartGame(g_folder);
    SetConfigDefaults();
    g_defaults = g_config;
}

// The settings bytes that hold a percentage or a page, and their largest
// values.  The switch bytes are kept as stored: their readers test them
// as they are.
struct Limit {
    size_t offset;
    uint8_t maximum;
};

std::vector<Limit> Limits()
{
    std::vector<Limit> limits;
    for (size_t at : {offsetof(ConfigData, textSpeed), offsetof(ConfigData, bgmVolume), offsetof(ConfigData, seVolume),
                      offsetof(ConfigData, autoSpeed), offsetof(ConfigData, windowOpacity)}) {
        limits.push_back({at, CONFIG_MAX_PERCENT});
    }
    for (int i = 0; i < CONFIG_VOICE_VOLUMES; ++i) {
        limits.push_back({offsetof(ConfigData, voiceVolume) + static_cast<size_t>(i), CONFIG_MAX_PERCENT});
    }
    limits.push_back({offsetof(ConfigData, savePage), CONFIG_SAVE_PAGES - 1});
    limits.push_back({offsetof(ConfigData, loadPage), CONFIG_SAVE_PAGES - 1});
    limits.push_back({offsetof(ConfigData, cgPage), CONFIG_CG_PAGES - 1});
    return limits;
}

// A percentage or page byte comes out as the file's value clamped to its range; any
// other byte the file holds as it is; bytes past the file's end as the
// defaults have them.
void CheckLoaded(const uint8_t* data, size_t size)
{
    static const std::vector<Limit> limits = Limits();
    std::vector<int> maximum(CONFIG_DATA_SIZE, -1);
    for (const Limit& limit : limits) maximum[limit.offset] = limit.maximum;
    const uint8_t* loaded = g_config.Bytes();
    for (size_t i = 0; i < CONFIG_DATA_SIZE; ++i) {
        int want = i < size ? data[i] : g_defaults.Bytes()[i];
        if (maximum[i] >= 0) want = std::min(want, maximum[i]);
        if (loaded[i] != want) std::abort();
    }
}

// One screen per input, picked by the byte of the block that means
// nothing (offset 3), so that an input always visits the same screen.
void VisitScreen(const uint8_t* data, size_t size)
{
    const size_t pick = size > offsetof(ConfigData, reserved03) ? data[offsetof(ConfigData, reserved03)] : 0;
    g_app->mode = SCREENS[pick % std::size(SCREENS)];
    g_driver->RunFrames(FRAMES_PER_SCREEN);
    if (!g_driver->Running()) std::abort();
    // Nothing runs between inputs.
    g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
    g_driver->RunFrames(1);
}

void PutSeed(const std::string& dir, const char* name, const ConfigData& config, size_t size)
{
    fuzz::WriteFile(dir + "/" + name, config.Bytes(), size);
}

void WriteSeeds(const std::string& dir)
{
    PutSeed(dir, "defaults", g_defaults, CONFIG_DATA_SIZE);
    // The settings bytes alone, one for each screen: the flag space keeps
    // its defaults.
    for (size_t k = 0; k < std::size(SCREENS); ++k) {
        ConfigData settings = g_defaults;
        settings.reserved03 = static_cast<uint8_t>(k);
        PutSeed(dir, ("screen_" + std::to_string(k)).c_str(), settings, offsetof(ConfigData, flag0));
    }
    ConfigData edges = g_defaults;
    std::memset(edges.Bytes(), 0xFF, offsetof(ConfigData, flag0));
    PutSeed(dir, "edges", edges, offsetof(ConfigData, flag0));
    // Everything unlocked that the extras screens and the title show.
    ConfigData unlocked = g_defaults;
    unlocked.fullScreen = 1;
    unlocked.savePage = CONFIG_SAVE_PAGES - 1;
    unlocked.loadPage = 2;
    unlocked.cgPage = CONFIG_CG_PAGES - 1;
    for (int i = 0; i < CONFIG_SCENE_FLAGS; ++i) unlocked.SetSceneUnlock(i, 1);
    for (int i = 0; i < CONFIG_ROUTE_FLAGS; ++i) unlocked.SetRouteClear(i, 1);
    for (int i = 0; i < CONFIG_CG_FLAGS; ++i) unlocked.SetCgUnlock(i, static_cast<uint8_t>(i % 3));
    for (size_t k = 0; k < std::size(SCREENS); ++k) {
        unlocked.reserved03 = static_cast<uint8_t>(k);
        PutSeed(dir, ("unlocked_" + std::to_string(k)).c_str(), unlocked, offsetof(ConfigData, readFlags));
    }
    PutSeed(dir, "empty", g_defaults, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Start();
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > CONFIG_DATA_SIZE + 64) return 0;
    g_folder.Run([&] {
        g_folder.Write("sav2/Config.dat", data, size);
        platform::headless::ClearMessageBoxes();
        LoadConfig();
        CheckLoaded(data, size);
        VisitScreen(data, size);
    });
    return 0;
}
