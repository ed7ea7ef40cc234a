// One frame of the message mode in the running game with the real glyph
// face: the handler, the window buttons and the overlay that lays the
// window over the scene (CApp::RunFrame, whose pause is virtual on the
// headless clock).  Three frames: a whole text of 60 characters written
// at once, one character of a text at speed 50, and a complete text
// waiting for its click with a button under the cursor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

std::string HanziSource(int count)
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out = "text x\"";
    for (int i = 0; i < count; ++i) {
        const int row = 16 + i / 94, col = 1 + i % 94;
        for (int b : {0xA0 + row, 0xA0 + col}) {
            out += HEX[b >> 4];
            out += HEX[b & 15];
            out += ' ';
        }
    }
    return out + "00\"\n";
}

class CMessageGame {
public:
    CMessageGame()
    {
        dir = std::filesystem::temp_directory_path() / ("vn-msgbench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
        std::filesystem::create_directories(dir / "patch2");
        BmpWriterOptions options;
        options.bitCount = 32;
        auto bmp = [&](const char* name, int w, int h, uint32_t colour) {
            WriteBmpFile((dir / "patch2" / name).string(), w, h, std::vector<uint32_t>(size_t(w) * h, colour), options);
        };
        bmp("window.bmp", 758, 163, 0xFF203858);
        bmp("window_w.bmp", 758, 163, 0x40C0C0C0);
        bmp("window_m.bmp", 440, 72, 0xFF404040);
        bmp("click_wait.bmp", 276, 44, 0xFFFF2020);
        const std::vector<uint8_t> script = vnasm::AssembleScriptFile(HanziSource(60) + "end\n");
        std::ofstream(dir / "patch1" / "start.s", std::ios::binary)
            .write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
        driver.Start(dir.string());
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, 0xFF305020);
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
        g_config.textSpeed = 100;
        driver.RunUntilMode(MODE_MESSAGE, 10);
        for (int i = 0; i < 10 && g_scenario->phase != 3; ++i) driver.RunFrames(1);
    }
    ~CMessageGame()
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // The text back at its start, in the output phase.
    void Rewind()
    {
        g_app->mode = MODE_MESSAGE;
        g_scenario->phase = 2;
        g_scenario->textIndex = 0;
        g_scenario->lineUnits = 0;
        g_scenario->textX = 84;
        g_scenario->textY = 473;
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

void BM_MessageFrameWholeText(benchmark::State& state)
{
    CMessageGame game;
    g_config.textSpeed = 100;
    for (auto _ : state) {
        game.Rewind();
        g_app->RunFrame();
    }
    state.counters["chars"] = 60;
}
BENCHMARK(BM_MessageFrameWholeText)->Unit(benchmark::kMicrosecond);

void BM_MessageFrameOneCharacter(benchmark::State& state)
{
    CMessageGame game;
    g_config.textSpeed = 50;
    for (auto _ : state) {
        game.Rewind();
        g_app->RunFrame();
    }
}
BENCHMARK(BM_MessageFrameOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_MessageFrameWaiting(benchmark::State& state)
{
    CMessageGame game;
    g_mouse->x = 560;
    g_mouse->y = 580;
    for (auto _ : state) {
        g_app->mode = MODE_MESSAGE;
        g_scenario->phase = 3;
        g_app->RunFrame();
    }
}
BENCHMARK(BM_MessageFrameWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
