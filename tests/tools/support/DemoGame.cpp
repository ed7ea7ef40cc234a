/*
 * Runs the demo writer as a child process and lends its output folder to a test suite through one
 * file-level path. The path is set before the suite's first test and cleared after its last, so
 * the helpers that read it work only in between. The two start helpers bring the caller's driver
 * either to the title menu or into a named story script. The waiting loops are bounded in frames,
 * and the assertions after them tell a timeout from success.
 */
#include "tests/tools/support/DemoGame.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "screens/LoadScreen.h"
#include "screens/SaveScreen.h"
#include "screens/TitleMenu.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

std::filesystem::path WriteDemoGame(const std::string& name)
{
    const std::string vndemo = std::string(VN_BINARY_DIR) + "/bin/vndemo";
    const std::string story = std::string(VN_SOURCE_DIR) + "/demo/start.vns";
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::error_code error;
    // An earlier process with the same id may have left a folder here, so it goes before vndemo
    // writes.
    std::filesystem::remove_all(dir, error);
    if (!std::filesystem::exists(vndemo, error)) return {};
    const std::string command = vndemo + " " + dir.string() + " " + story + " > /dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return dir;
}

namespace {

std::filesystem::path g_demoDir;

}  // namespace

void DemoGameTest::SetUpTestSuite()
{
    g_demoDir = WriteDemoGame("vn-demo-game");
    ASSERT_FALSE(g_demoDir.empty()) << "vndemo is not built or failed";
}

void DemoGameTest::TearDownTestSuite()
{
    std::error_code error;
    if (!g_demoDir.empty()) std::filesystem::remove_all(g_demoDir, error);
    g_demoDir.clear();
}

const std::filesystem::path& DemoGameTest::Dir() { return g_demoDir; }

void DemoGameTest::WriteStory(const std::string& name, const std::string& source)
{
    const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
    // The folder is shared by the whole suite, so a script that replaces one of the same name
    // stays replaced for the later tests.
    std::ofstream out(g_demoDir / "patch1" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DemoGameTest::StartToTheTitleMenu(CGameDriver& driver)
{
    ASSERT_TRUE(driver.Start(g_demoDir.string()));
    driver.HoldCtrl(true);
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 100));
    driver.HoldCtrl(false);
    for (int i = 0; i < 400 && (g_titleMenu == nullptr || g_titleMenu->state != CTitleMenu::STATE_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_titleMenu, nullptr);
    ASSERT_EQ(g_titleMenu->state, CTitleMenu::STATE_INPUT);
}

void DemoGameTest::StartStoryScript(CGameDriver& driver, const std::string& name)
{
    ASSERT_TRUE(driver.Start(g_demoDir.string()));
    g_scenario->replayMode = 0;
    g_scenario->openedFromGame = 0;
    // No frame runs in this helper, so the first frame the test turns finds both the script and
    // the mode in place.
    g_scenario->LoadScript(name.c_str());
    g_app->mode = MODE_SCRIPT;
}

// Takes a function rather than a pointer because the screen may not exist yet; it is asked again
// before each frame.
void DemoGameTest::RunToSlotsInput(CGameDriver& driver, CSaveSlots* (*slots)())
{
    for (int i = 0; i < 400 && (slots() == nullptr || slots()->state != CSaveSlots::STATE_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(slots(), nullptr);
    ASSERT_EQ(slots()->state, CSaveSlots::STATE_INPUT);
}

CSaveSlots* DemoGameTest::SaveScreenSlots() { return g_saveScreen ? &g_saveScreen->slots : nullptr; }

CSaveSlots* DemoGameTest::LoadScreenSlots() { return g_loadScreen ? &g_loadScreen->slots : nullptr; }
