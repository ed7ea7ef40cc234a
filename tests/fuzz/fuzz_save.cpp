// Fuzzes the save files: reading a slot's file, its checks, and for a file
// that passes them the whole restore (script, layers, sprites, animation
// slots, sounds, marks, back-log, message window) and a few frames of the
// story in the saved mode.  The game runs headless
// in a private game folder with a story script and a background picture.
//
// Input: a 3-byte little-endian offset, then bytes.  An offset inside the
// save image lays the bytes over a packed image of a story in the middle of
// its script at that offset, and that image is the file; an offset past the
// image makes the bytes themselves the file (mostly of the wrong size).
//
// With VN_FUZZ_WRITE_SEEDS=DIR the target writes its seeds into DIR and
// ends (FuzzFolder.h); tests/fuzz/seeds/fuzz_save holds what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/GameMode.h"
#include "scenario/Scenario.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "sound/Channels.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

fuzz::CGameFolder g_folder;
constexpr int LOOP_SE_CHANNEL = 2;
constexpr int FRAMES_AFTER_LOAD = 4;  // the script's looping sound-effect channel 1
CGameDriver* g_driver = nullptr;  // the game, started once
SaveData g_base;
SaveData g_read;

constexpr const char* STORY =
    "set_var 3 11\n"
    "text \"<风<かぜ>吹过#r红色#街道\"\n"
    "set_var 3 77\n"
    "wait 0 100000\n"
    "end\n";

// A story in the middle of its script with something in every record the
// restore rebuilds: a picture layer and a colour plane, a sprite, an
// animation slot, music, a looping sound, marks, a speaker, a back-log.
void PackStory()
{
    CScenario& s = *g_scenario;
    CApp& app = *g_app;
    s.LoadScript("story.s");
    s.resumePoint = s.ip = s.scriptBase + 8;
    app.returnMode = MODE_MESSAGE;
    std::strcpy(app.layerNames[1], "bmp\\bg01.bmp");
    std::strcpy(app.layerNames[2], "\x01");
    s.fillColor = 0x00204060;
    std::strcpy(app.charaNames[2], "chara\\girl.bmp");
    app.charaVisible[2] = 1;
    app.charaX[2] = 400;
    std::strcpy(app.animImageNames[3], "bmp\\bg01.bmp");
    const int16_t rect[] = {10, 20, 300, 200, 0, 0, 8, 8};
    for (int v = 0; v < 8; ++v) app.animEndRect[v][3] = rect[v];
    app.animEndAlpha[3] = 128;
    std::strcpy(app.bgmName, "bgm03");
    std::strcpy(app.loopSeName, "se\\rain.ogg");
    s.markState[1] = 2;
    s.markKind[1] = 3;
    s.markX[1] = 100;
    s.markW[1] = 32;
    s.markH[1] = 32;
    s.tintColor = static_cast<int32_t>(0x80FF0000);
    s.backupOverlayOn = 1;
    s.colorFilter = 1;
    std::strcpy(s.currentTextCopy, "<风<かぜ>吹过#r红色#街道\xA1\xE7\x81\xE8" "01");
    std::strcpy(s.currentTextPlain, "风吹过红色街道");
    CScenario::FreeCopy(s.speakerName);
    s.speakerName = CScenario::HeapCopy("\xD6\xF7\xC8\xCB\xB9\xAB", 6);
    std::strcpy(app.backlogText[0], "\xC4\xE3\xBA\xC3");
    std::strcpy(app.backlogVoice[0], "v0001");
    app.backlogCount = 1;
    s.textIndex = 20;
    s.lineUnits = 6;
    s.saveTime[SAVE_YEAR] = 2026;
    PackSaveData();
    std::memcpy(g_base.Bytes(), g_saveData.Bytes(), SAVE_DATA_SIZE);
}

void Start()
{
    g_folder.Make("fuzz_save", {"patch1", "patch2", "bmp", "chara", "se", "bgm", "sav2"});
    const std::vector<uint8_t> story = vnasm::AssembleScriptFile(STORY);
    g_folder.Write("patch1/story.s", story.data(), story.size());
    const std::vector<uint8_t> picture = EncodeBmp(16, 12, std::vector<uint32_t>(16 * 12, 0x336699));
    g_folder.Write("bmp/bg01.bmp", picture.data(), picture.size());
    g_driver = &fuzz::StartGame(g_folder);
    g_folder.Run([] {
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);  // no handler: nothing runs behind the restore
        PackStory();
    });
}

// The image's bytes under the input's offset and length, or the bytes of
// the file itself.
std::vector<uint8_t> FileFor(const uint8_t* data, size_t size)
{
    const uint32_t offset = data[0] | (data[1] << 8) | (data[2] << 16);
    data += 3;
    size -= 3;
    if (offset >= SAVE_DATA_SIZE) return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> file(g_base.Bytes(), g_base.Bytes() + SAVE_DATA_SIZE);
    std::memcpy(file.data() + offset, data, std::min<size_t>(size, SAVE_DATA_SIZE - offset));
    return file;
}

void Restore(const std::vector<uint8_t>& file)
{
    g_folder.Write("sav2/savefile00.sav", file.data(), file.size());
    std::memset(g_read.Bytes(), 0xA5, SAVE_DATA_SIZE);
    if (!ReadSaveFile(0, g_read)) {
        // A refused file leaves the image as it was.
        for (size_t i = 0; i < SAVE_DATA_SIZE; ++i) {
            if (g_read.Bytes()[i] != 0xA5) std::abort();
        }
        return;
    }
    if (file.size() != SAVE_DATA_SIZE || std::memcmp(file.data(), g_read.Bytes(), SAVE_DATA_SIZE) != 0) std::abort();
    if (!SaveDataRestorable(g_read)) return;
    // What the load screen does before it restores.
    CScenario::FreeCopy(g_scenario->speakerName);
    if (g_se[LOOP_SE_CHANNEL] != nullptr) {
        g_se[LOOP_SE_CHANNEL]->StopFade();
        delete g_se[LOOP_SE_CHANNEL];
        g_se[LOOP_SE_CHANNEL] = nullptr;
    }
    g_app->loopSeName[0] = 0;
    std::memcpy(g_saveData.Bytes(), g_read.Bytes(), SAVE_DATA_SIZE);
    if (!RestoreSaveData(g_driver->Window())) std::abort();
    if (g_scenario->ip < g_scenario->scriptBase || g_scenario->ip > g_scenario->scriptBase + g_scenario->scriptSize) {
        std::abort();
    }
    // The story goes on in the saved mode, as it does after the load
    // screen's fade, for a few frames.
    g_app->mode = static_cast<GameMode>(g_read.returnMode);
    g_driver->RunFrames(FRAMES_AFTER_LOAD);
    if (!g_driver->Running()) std::abort();
    g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
}

// Restores the base image once before the first input: the font library
// keeps what it sets up on first use, which is no leak of an input.
void WarmUp()
{
    g_folder.Run([] { Restore(std::vector<uint8_t>(g_base.Bytes(), g_base.Bytes() + SAVE_DATA_SIZE)); });
}

void PutSeed(const std::string& dir, const char* name, uint32_t offset, const void* bytes, size_t size)
{
    std::vector<uint8_t> seed = {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
                                 static_cast<uint8_t>(offset >> 16)};
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    seed.insert(seed.end(), p, p + size);
    fuzz::WriteFile(dir + "/" + name, seed.data(), seed.size());
}

// A seed that lays the base image's own bytes of a field: the fuzzer
// starts from a restorable file and mutates that field.
#define SEED_FIELD(dir, name, field) \
    PutSeed(dir, name, offsetof(SaveData, field), &g_base.field, sizeof g_base.field)

void WriteSeeds(const std::string& dir)
{
    SEED_FIELD(dir, "layers", layerNames);
    SEED_FIELD(dir, "anim_names", animImageNames);
    SEED_FIELD(dir, "anim_end", animEnd);
    SEED_FIELD(dir, "text", textCopy);
    SEED_FIELD(dir, "speaker", speakerName);
    SEED_FIELD(dir, "sounds", bgmName);
    SEED_FIELD(dir, "script", scriptOffset);
    PutSeed(dir, "marks", SAVE_MARKS_OFFSET, g_base.Bytes() + SAVE_MARKS_OFFSET, SAVE_MARKS_SIZE);
    // From the fill colour to the end of the marks: colours, texts, variables
    // and the small fields the restore reads.
    const size_t from = offsetof(SaveData, fillColor);
    PutSeed(dir, "fields", from, g_base.Bytes() + from, SAVE_MARKS_OFFSET + SAVE_MARKS_SIZE - from);
    const size_t tail = offsetof(SaveData, particleParams);
    PutSeed(dir, "tail", tail, g_base.Bytes() + tail, SAVE_DATA_SIZE - tail);
    // The page wait restores the text position.
    const uint8_t pageWait = MODE_PAGE_WAIT;
    PutSeed(dir, "page_wait", offsetof(SaveData, returnMode), &pageWait, 1);
    const char shortFile[] = "not a save file";
    PutSeed(dir, "short_file", 0xFFFFFF, shortFile, sizeof shortFile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Start();
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    WarmUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > SAVE_DATA_SIZE + 16) return 0;
    const std::vector<uint8_t> file = FileFor(data, size);
    g_folder.Run([&] {
        platform::headless::ClearMessageBoxes();
        Restore(file);
    });
    return 0;
}
