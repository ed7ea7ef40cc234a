// The demo game as vndemo writes it into a temporary folder: a save and a
// load at a character's line, and a run of it through vnrun.  The tour of
// every screen is DemoTourTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "scenario/WindowButtons.h"
#include "screens/LoadScreen.h"
#include "screens/SaveScreen.h"
#include "screens/SaveSlots.h"
#include "screens/TitleMenu.h"
#include "sound/Channels.h"
#include "support/RunCommand.h"
#include "tests/tools/support/DemoGame.h"
#include "platform/headless/FrameCapture.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

const std::string VNRUN = std::string(VN_BINARY_DIR) + "/bin/vnrun";

constexpr int NEW_GAME_X = 172;  // the middle of the New game item
constexpr int NEW_GAME_Y = 423;

using DemoRunTest = DemoGameTest;

TEST_F(DemoRunTest, WritesTheGameFolder)
{
    for (const char* file : {"patch1/start.s", "patch1/0100h.s", "patch1/a0201h.s", "patch1/a0202h.s",
                             "patch1/ending.s", "patch2.dat", "bmp.dat", "se.dat", "chara/ch01.bmp", "bgm/bgm01.ogg",
                             "bgm/bgm04.ogg", "bgm/bgm08.ogg", "voice/sys_title.ogg"})
        EXPECT_TRUE(std::filesystem::exists(Dir() / file)) << file;
}

// A game saved at a character's line, the program quit and started again
// and the game loaded: the frame is the frame at save time, but for the
// animated click-wait icon.
// Where the game is saved: after the given number of committed lines, the
// choice menu answered at a height.
struct SavePoint {
    const char* name;
    int32_t lines;
    int choiceY;
    const char* bgm;
    bool loopingSe;
};

class DemoSaveLoadTest : public DemoRunTest, public ::testing::WithParamInterface<SavePoint> {
protected:
    static constexpr int WAIT_ICON_X = 730;
    static constexpr int WAIT_ICON_Y = 524;
    static constexpr int WAIT_ICON_W = 46;
    static constexpr int WAIT_ICON_H = 44;

    // The pixels outside the click-wait icon that differ.
    static int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int differ = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool icon = x >= WAIT_ICON_X && x < WAIT_ICON_X + WAIT_ICON_W && y >= WAIT_ICON_Y &&
                                  y < WAIT_ICON_Y + WAIT_ICON_H;
                if (!icon && a[y * 800 + x] != b[y * 800 + x]) ++differ;
            }
        }
        return differ;
    }
    // A click on the text and the frame of the next line once it is shown.
    static std::vector<uint32_t> NextLine(CGameDriver& driver)
    {
        const int32_t count = g_app->backlogCount;
        driver.Click(400, 300);
        for (int i = 0; i < 20000 && !(driver.Mode() == MODE_MESSAGE && g_app->backlogCount > count &&
                                       g_scenario->phase == 3);
             ++i)
            driver.RunFrames(1);
        driver.MoveMouse(10, 10);
        driver.RunFor(500);
        return driver.PresentedFrame();
    }
    static void Shot(const SavePoint& point, const char* what, const std::vector<uint32_t>& frame)
    {
        WritePng(std::string(VN_BINARY_DIR) + "/demo-save-" + point.name + "-" + what + ".png", frame.data(), 800,
                 600, 800);
    }
};

TEST_P(DemoSaveLoadTest, ALoadedGameShowsTheFrameItWasSavedAt)
{
    const SavePoint& point = GetParam();
    std::filesystem::remove_all(Dir() / "sav2");
    std::vector<uint32_t> saved, next;
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(DemoRunTest::StartToTheTitleMenu(driver));
        driver.Click(NEW_GAME_X, NEW_GAME_Y);
        ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 2000));
        // Clicks through the story to a line of the heroine.
        for (int frame = 0; frame < 200000 && driver.Running(); ++frame) {
            if (driver.Mode() == MODE_MESSAGE && g_scenario->phase == 3) {
                if (g_app->backlogCount >= point.lines) break;
                driver.Click(400, 300);
                driver.RunFor(100);
                continue;
            }
            if (driver.Mode() == MODE_CHOICE) {
                driver.RunFor(1500);
                driver.Click(400, point.choiceY);
                driver.RunFor(100);
                continue;
            }
            driver.RunFrames(1);
        }
        ASSERT_EQ(driver.Mode(), MODE_MESSAGE);
        ASSERT_NE(g_app->charaY[0], 0);
        driver.MoveMouse(10, 10);
        driver.RunFor(500);
        saved = driver.PresentedFrame();
        Shot(point, "at", saved);

        driver.PointAndClickRect(g_buttonHitBottom[BUTTON_SAVE - 1]);
        ASSERT_TRUE(driver.RunUntilMode(MODE_SAVE, 10));
        RunToSlotsInput(driver, &SaveScreenSlots);
        driver.PointAndClickRect(SaveScreenSlots()->slotRects[0]);
        ASSERT_EQ(SaveScreenSlots()->confirmOpen, 1);
        driver.PointAndClickRect(SaveScreenSlots()->buttonRects[0]);
        driver.RunFor(500);
        ASSERT_TRUE(std::filesystem::exists(Dir() / "sav2" / "savefile00.sav"));
        driver.PointAndClickRect(SaveScreenSlots()->backRect);
        ASSERT_TRUE(driver.RunUntilMode(MODE_MESSAGE, 400));
        next = NextLine(driver);
        Shot(point, "next", next);
        driver.Shutdown();
    }
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(DemoRunTest::StartToTheTitleMenu(driver));
    driver.PointAndClickRect(g_titleMenu->itemRects[CTitleMenu::ITEM_LOAD - 1]);
    ASSERT_TRUE(driver.RunUntilMode(MODE_LOAD, 400));
    RunToSlotsInput(driver, &LoadScreenSlots);
    driver.PointAndClickRect(LoadScreenSlots()->slotRects[0]);
    ASSERT_EQ(LoadScreenSlots()->confirmOpen, 1);
    driver.PointAndClickRect(LoadScreenSlots()->buttonRects[0]);
    ASSERT_TRUE(driver.RunUntilMode(MODE_MESSAGE, 2000));
    driver.MoveMouse(10, 10);
    driver.RunFor(500);
    const std::vector<uint32_t>& loaded = driver.PresentedFrame();
    Shot(point, "loaded", loaded);
    EXPECT_EQ(DifferingPixels(saved, loaded), 0);
    EXPECT_STREQ(g_app->bgmName, point.bgm);
    EXPECT_EQ(g_se[2] != nullptr, point.loopingSe) << "the looping sound effect";
    // The story goes on as it would have gone on.
    const std::vector<uint32_t> loadedNext = NextLine(driver);
    Shot(point, "loaded-next", loadedNext);
    EXPECT_EQ(DifferingPixels(next, loadedNext), 0);
    for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    driver.Shutdown();
}

// The heroine's first line (placed 90 pixels down), and her line on the
// bridge, where the wind loops.
INSTANTIATE_TEST_SUITE_P(Points, DemoSaveLoadTest,
                         ::testing::Values(SavePoint{"first_line", 6, 170, "bgm02.ogg", false},
                                           SavePoint{"bridge", 9, 280, "bgm02.ogg", true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    ASSERT_NO_FATAL_FAILURE(DemoRunTest::StartToTheTitleMenu(driver));
    driver.MoveMouse(NEW_GAME_X, NEW_GAME_Y);
    driver.RunFor(1000);
    const Pace title = PaceOverOneSecond(driver);
    EXPECT_EQ(title.frames, 125);
    EXPECT_EQ(title.presents, 0u);
    driver.Click(NEW_GAME_X, NEW_GAME_Y);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 2000));
    // On to the first line of the bottom window, past the opening's line of
    // the cinema window.
    for (int i = 0; i < 100000 && !(driver.Mode() == MODE_MESSAGE && g_scenario->windowType == WINDOW_BOTTOM); ++i) {
        if (driver.Mode() == MODE_MESSAGE) {
            driver.RunFor(1500);
            driver.Click(400, 300);
        }
        driver.RunFrames(1);
    }
    ASSERT_EQ(driver.Mode(), MODE_MESSAGE);
    driver.RunFor(3000);  // the line is written out
    const Pace text = PaceOverOneSecond(driver);
    EXPECT_EQ(text.frames, 125);
    // Only the click-wait icon moves, a few times a second.
    EXPECT_GT(text.presents, 0u);
    EXPECT_LE(text.presents, 12u);
    driver.Shutdown();
}

// The demo from the command line with vnrun and a timed input script:
// through the opening and the title into the story, which waits on a text
// when the input stops; no message box comes up.
TEST_F(DemoRunTest, VnrunPlaysIntoTheStory)
{
    if (!std::filesystem::exists(VNRUN)) GTEST_SKIP() << "vnrun is not built";
    const std::filesystem::path input = Dir() / "input.txt";
    {
        std::ofstream out(input);
        out << "0 ctrl on\n1500 ctrl off\n3000 click " << NEW_GAME_X << " " << NEW_GAME_Y << "\n";
        for (int t = 8000; t <= 20000; t += 1500) out << t << " click 400 300\n";
    }
    const std::string shot = std::string(VN_BINARY_DIR) + "/demo-run-vnrun.png";
    int status = 0;
    const std::string out = RunCommand(VNRUN + " --dir " + Dir().string() + " --input " + input.string() +
                                    " --until 30000 --shot 20700:" + shot,
                                &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "mode 3\n");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
