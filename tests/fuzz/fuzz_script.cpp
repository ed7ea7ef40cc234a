// Fuzzes the script loader and the interpreter: the input is a script file
// (inverted bytes, as on disk), run for a bounded number of frames in a
// private game folder.  The first byte also picks replay mode and a
// starting variable pattern so both branches of the flow instructions run.
// Nothing may crash, read outside the script or write outside the record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/Platform.h"
#include "platform/headless/Dialogs.h"
#include "resource/Folders.h"
#include "scenario/Scenario.h"

namespace {

char g_folder[] = "/tmp/fuzz_script-XXXXXX";
constexpr int FRAMES = 300;

void WriteScript(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((std::string(g_folder) + "/patch1/fuzz.s").c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void RemoveFolder()
{
    std::remove((std::string(g_folder) + "/patch1/fuzz.s").c_str());
    rmdir((std::string(g_folder) + "/patch1").c_str());
    rmdir(g_folder);
}

// Small pictures in a few shared slots, so that the picture copy has
// something to copy between.
void MakePictures()
{
    const int sizes[][2] = {{800, 600}, {64, 32}, {1, 1}, {300, 700}};
    for (int i = 0; i < 4; ++i) {
        if (!cdib[i]) cdib[i] = new CDib();
        if (cdib[i]->GetWidth() != sizes[i][0]) cdib[i]->Create(nullptr, sizes[i][0], sizes[i][1], 32);
    }
}

// The modes the script starts hand straight back, except the click wait,
// which gets its click.
void RunFrames()
{
    for (int frame = 0; frame < FRAMES; ++frame) {
        const GameMode mode = g_app->mode;
        if (mode == MODE_TITLE || mode == MODE_SCENE_REPLAY) return;
        if (mode == MODE_SCRIPT) {
            g_scenario->FrameScript();
        } else if (mode == MODE_WAIT_CLICK) {
            g_mouse->left = 1;
            g_scenario->FrameWaitClick();
        } else {
            g_scenario->phase = 0;
            g_app->mode = MODE_SCRIPT;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!mkdtemp(g_folder)) std::abort();
    if (mkdir((std::string(g_folder) + "/patch1").c_str(), 0700) != 0) std::abort();
    std::atexit(RemoveFolder);
    platform::SelectBackend(platform::Backend::Headless);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int saved = open(".", O_RDONLY | O_DIRECTORY);
    if (saved < 0 || chdir(g_folder) != 0) std::abort();
    if (!g_app) {
        // Without a "sav2" folder the settings file cannot be written, so
        // the settings instruction leaves nothing behind.
        CFolders().InitPaths();
        g_mouse = new CMouse();
        g_app = new CApp(nullptr, nullptr);
        g_scenario = new CScenario(nullptr);
    }
    platform::headless::ClearMessageBoxes();
    SetConfigDefaults();
    MakePictures();
    WriteScript(data, size);
    const uint8_t pick = size > 0 ? static_cast<uint8_t>(~data[0]) : 0;
    g_scenario->replayMode = pick & 1;
    for (int i = 0; i < SCRIPT_VAR_COUNT; ++i) g_scenario->vars[i] = (pick & 2) ? -i : i;
    g_scenario->LoadScript("fuzz.s");
    g_app->mode = MODE_SCRIPT;
    RunFrames();
    // A structural fault is reported at most once per script.  Other boxes
    // (a missing picture, an empty choice menu) belong to the instruction
    // that met the problem and may each show once.
    int faultBoxes = 0;
    for (const auto& box : platform::headless::MessageBoxLog()) faultBoxes += box.caption == "Erorr";
    if (faultBoxes > 1) std::abort();
    if (fchdir(saved) != 0) std::abort();
    close(saved);
    return 0;
}
