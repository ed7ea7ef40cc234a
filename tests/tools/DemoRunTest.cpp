// The demo game from start to end: vndemo writes it into a temporary
// folder, then the game runs it headless with Ctrl held through the
// opening, a click on New game and clicks through the story, and comes
// back to the title.  Pictures of the way are written to the build folder
// (demo-run-*.png) for a look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "screens/TitleMenu.h"
#include "tools/fixtures/PngWriter.h"
#include "platform/headless/FrameCapture.h"
#include "tools/harness/GameDriver.h"

namespace {

const std::string VNDEMO = std::string(VN_BINARY_DIR) + "/bin/vndemo";
const std::string VNRUN = std::string(VN_BINARY_DIR) + "/bin/vnrun";
const std::string STORY = std::string(VN_SOURCE_DIR) + "/demo/start.vns";

constexpr int NEW_GAME_X = 172;  // the middle of the New game item
constexpr int NEW_GAME_Y = 423;

// Runs a command; its standard output, and the exit status in *status.
std::string RunCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    *status = ::pclose(pipe);
    return out;
}

class DemoRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("vn-demo-run-" + std::to_string(::getpid())));
        std::filesystem::remove_all(*dir);
        ASSERT_TRUE(std::filesystem::exists(VNDEMO)) << "build the vndemo target first";
        int status = 0;
        RunCommand(VNDEMO + " " + dir->string() + " " + STORY, &status);
        ASSERT_EQ(status, 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*dir);
        delete dir;
    }
    static std::filesystem::path* dir;

public:
    static const std::filesystem::path& Dir() { return *dir; }
};

std::filesystem::path* DemoRunTest::dir = nullptr;

// Starts the demo, runs the opening with Ctrl held and waits until the
// title menu takes input.
void StartToTheTitleMenu(CGameDriver& driver)
{
    ASSERT_TRUE(driver.Start(DemoRunTest::Dir().string()));
    driver.HoldCtrl(true);
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 100));
    driver.HoldCtrl(false);
    for (int i = 0; i < 400 && (g_titleMenu == nullptr || g_titleMenu->state != CTitleMenu::STATE_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_titleMenu, nullptr);
}

TEST_F(DemoRunTest, WritesTheGameFolder)
{
    for (const char* file : {"patch1/start.s", "patch2.dat", "bmp.dat", "se.dat", "chara/ch01.bmp", "bgm/bgm01.ogg",
                             "bgm/bgm04.ogg", "bgm/bgm08.ogg", "voice/sys_title.ogg"})
        EXPECT_TRUE(std::filesystem::exists(*dir / file)) << file;
}

// The story runs to its end through the game's own loop; it shows its
// texts with a speaker, a choice, and ends back on the title.
TEST_F(DemoRunTest, PlaysTheStoryToItsEndAndBackToTheTitle)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(StartToTheTitleMenu(driver));
    WritePng(std::string(VN_BINARY_DIR) + "/demo-run-title.png", driver.PresentedFrame().data(), 800, 600, 800);

    driver.Click(NEW_GAME_X, NEW_GAME_Y);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 2000));
    std::set<int> modes;
    int texts = 0, shots = 0;
    bool spoke = false;
    for (int frame = 0; frame < 200000 && driver.Mode() != MODE_TITLE && driver.Running(); ++frame) {
        const int mode = driver.Mode();
        modes.insert(mode);
        if (mode == MODE_MESSAGE || mode == MODE_CHOICE) {
            // Let the text or the menu settle, keep a picture, then click.
            driver.RunFor(1500);
            if (driver.Mode() != mode) continue;
            if (mode == MODE_MESSAGE) ++texts;
            if (g_scenario->speakerName != nullptr) spoke = true;
            if (shots < 12)
                WritePng(std::string(VN_BINARY_DIR) + "/demo-run-" + std::to_string(shots++) + ".png",
                         driver.PresentedFrame().data(), 800, 600, 800);
            driver.Click(400, mode == MODE_CHOICE ? 170 : 300);  // the first choice
            driver.RunFor(100);
            continue;
        }
        driver.RunFrames(1);
    }
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_TRUE(modes.count(MODE_TRANSITION));
    EXPECT_TRUE(modes.count(MODE_CHOICE));
    EXPECT_GE(texts, 7);
    EXPECT_TRUE(spoke);
    for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    driver.Shutdown();
}

// Frames and presents over one virtual second.
struct Pace {
    int frames;
    uint64_t presents;
};

Pace PaceOverOneSecond(CGameDriver& driver)
{
    const int frames = driver.FramesRun();
    const uint64_t presents = platform::headless::PresentCount();
    driver.RunFor(1000);
    return Pace{driver.FramesRun() - frames, platform::headless::PresentCount() - presents};
}

// Idling at the title and over a fully written text, the loop keeps its
// plain 8 ms pause after each frame, and only a picture that changed is
// presented.
TEST_F(DemoRunTest, IdleFramesKeepTheirPaceAndPresentOnlyChanges)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(StartToTheTitleMenu(driver));
    driver.MoveMouse(NEW_GAME_X, NEW_GAME_Y);
    driver.RunFor(1000);
    const Pace title = PaceOverOneSecond(driver);
    EXPECT_EQ(title.frames, 125);
    EXPECT_EQ(title.presents, 0u);
    driver.Click(NEW_GAME_X, NEW_GAME_Y);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 2000));
    for (int i = 0; i < 100000 && driver.Mode() != MODE_MESSAGE; ++i) driver.RunFrames(1);
    ASSERT_EQ(driver.Mode(), MODE_MESSAGE);
    driver.RunFor(3000);  // the line is written out
    const Pace text = PaceOverOneSecond(driver);
    EXPECT_EQ(text.frames, 125);
    // Only the click-wait icon moves, a few times a second.
    EXPECT_GT(text.presents, 0u);
    EXPECT_LE(text.presents, 12u);
    driver.Shutdown();
}

// The same run from the command line with vnrun and a timed input script.
TEST_F(DemoRunTest, VnrunReachesTheTitleAgain)
{
    if (!std::filesystem::exists(VNRUN)) GTEST_SKIP() << "vnrun is not built";
    const std::filesystem::path input = *dir / "input.txt";
    {
        std::ofstream out(input);
        out << "0 ctrl on\n1500 ctrl off\n3000 click " << NEW_GAME_X << " " << NEW_GAME_Y << "\n";
        for (int t = 8000; t <= 60000; t += 1500) out << t << " click 400 300\n";
    }
    const std::string shot = std::string(VN_BINARY_DIR) + "/demo-run-vnrun.png";
    int status = 0;
    const std::string out = RunCommand(VNRUN + " --dir " + dir->string() + " --input " + input.string() +
                                    " --until 70000 --shot 20700:" + shot,
                                &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "mode 1\n");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
