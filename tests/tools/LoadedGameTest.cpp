// A loaded game goes on as the saved one would have: short stories played
// in the demo game's folder, saved through the window's save button and
// loaded again (in the same run or after a new start from the title), then
// auto mode, the read marks, the characters on the stage and a held Ctrl
// are looked at after the load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "scenario/Scenario.h"
#include "scenario/WindowButtons.h"
#include "screens/LoadScreen.h"
#include "screens/SaveScreen.h"
#include "screens/SaveSlots.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

class LoadedGameTest : public DemoGameTest {
protected:
    void SetUp() override { std::filesystem::remove_all(Dir() / "sav2"); }
    void TearDown() override
    {
        for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
        driver.Shutdown();
    }

    // The game started straight into a story script, past the opening.
    void StartStory(const std::string& name) { StartStoryScript(driver, name); }
    // A new start of the game up to the title's input, past the opening.
    void StartAtTheTitle() { StartToTheTitleMenu(driver); }

    void ClickAt(int x, int y) { driver.PointAndClick(x, y); }
    void ClickRect(const platform::RECT& r) { driver.PointAndClickRect(r); }
    static bool LineShown(int32_t lines)
    {
        return g_app->mode == MODE_MESSAGE && g_scenario->phase == 3 && g_app->backlogCount >= lines;
    }
    // Clicks through the story until its lines-th line is written whole.
    void PlayToLine(int32_t lines)
    {
        for (int i = 0; i < 100000 && driver.Running() && !LineShown(lines); ++i) {
            if (g_app->mode == MODE_MESSAGE && g_scenario->phase == 3) {
                driver.Click(400, 300);
                driver.RunFor(100);
            } else {
                driver.RunFrames(1);
            }
        }
        ASSERT_TRUE(LineShown(lines)) << "mode " << driver.Mode();
        driver.MoveMouse(10, 10);
        driver.RunFor(200);
    }

    // The window's save button, the first slot, yes, back to the story.
    void SaveHere()
    {
        const GameMode story = g_app->mode;
        ClickRect(g_buttonHitBottom[BUTTON_SAVE - 1]);
        ASSERT_TRUE(driver.RunUntilMode(MODE_SAVE, 10));
        ASSERT_NO_FATAL_FAILURE(RunToSlotsInput(driver, &SaveScreenSlots));
        ClickRect(SaveScreenSlots()->slotRects[0]);
        ASSERT_EQ(SaveScreenSlots()->confirmOpen, 1);
        ClickRect(SaveScreenSlots()->buttonRects[0]);
        driver.RunFor(500);
        ASSERT_TRUE(std::filesystem::exists(Dir() / "sav2" / "savefile00.sav"));
        ClickRect(SaveScreenSlots()->backRect);
        ASSERT_TRUE(driver.RunUntilMode(story, 400));
    }
    // On an open load screen: the first slot, yes, until the story goes on.
    void LoadFirstSlot()
    {
        ASSERT_TRUE(driver.RunUntilMode(MODE_LOAD, 400));
        ASSERT_NO_FATAL_FAILURE(RunToSlotsInput(driver, &LoadScreenSlots));
        ClickRect(LoadScreenSlots()->slotRects[0]);
        ASSERT_EQ(LoadScreenSlots()->confirmOpen, 1);
        ClickRect(LoadScreenSlots()->buttonRects[0]);
        ASSERT_TRUE(driver.RunUntilMode(MODE_MESSAGE, 2000));
    }
    CGameDriver driver;
};

// Auto mode on when a game is loaded: the restored line stays for auto's
// whole delay, counted from the load, before the story goes on.
TEST_F(LoadedGameTest, AutoWaitsItsDelayOnTheRestoredLine)
{
    WriteStory("autoload.s",
               "bg 1 \"bg01.bmp\"\ntransition 0 0\n"
               "text \"第一句。\"\n"
               "text \"第二句。\"\n"
               "set_mode 54\n"
               "text \"第三句。\"\n"
               "end\n");
    ASSERT_NO_FATAL_FAILURE(StartStory("autoload.s"));
    ASSERT_NO_FATAL_FAILURE(PlayToLine(1));
    ASSERT_NO_FATAL_FAILURE(SaveHere());
    ASSERT_NO_FATAL_FAILURE(PlayToLine(2));
    // Auto on: it passes the second line and the script opens the system menu.
    ClickRect(g_buttonHitBottom[BUTTON_AUTO - 1]);
    ASSERT_EQ(g_scenario->autoMode, 1);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SYSTEM_MENU, 2000));
    for (int i = 0; i < 400 && (g_systemMenu == nullptr || g_systemMenu->state != CSystemMenu::STATE_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_systemMenu, nullptr);
    ClickRect(g_systemMenu->itemRects[CSystemMenu::ITEM_LOAD - 1]);
    ASSERT_NO_FATAL_FAILURE(LoadFirstSlot());
    ASSERT_EQ(g_scenario->autoMode, 1) << "the load keeps auto mode";
    const int32_t lines = g_app->backlogCount;
    const uint64_t loaded = driver.Now();

    const int64_t delay = 3000 - 30 * static_cast<int64_t>(g_config.autoSpeed);
    driver.MoveMouse(10, 10);
    driver.RunUntil(loaded + static_cast<uint64_t>(delay) - 100);
    EXPECT_EQ(driver.Mode(), MODE_MESSAGE);
    EXPECT_EQ(g_app->backlogCount, lines) << "the restored line is still shown";
    EXPECT_STREQ(g_scenario->currentTextPlain, "\xB5\xDA\xD2\xBB\xBE\xE4\xA1\xA3");
    driver.RunUntil(loaded + static_cast<uint64_t>(delay) + 500);
    EXPECT_STREQ(g_scenario->currentTextPlain, "\xB5\xDA\xB6\xFE\xBE\xE4\xA1\xA3") << "auto goes on after its delay";
}

// A character the move command leaves out is gone from the stage, and a
// save taken after it does not bring it back.
TEST_F(LoadedGameTest, MoveLeavesTheUnnamedCharactersHidden)
{
    WriteStory("move.s",
               "bg 1 \"bg01.bmp\"\n"
               "chara_load 0 \"ch01.bmp\"\nchara_set 0 0 200 90\n"
               "chara_load 1 \"ch01.bmp\"\nchara_set 1 0 600 90\n"
               "transition 0 0\n"
               "text \"移动#p(0)[0]400#之后。\"\n"
               "text \"下一句。\"\n"
               "end\n");
    ASSERT_NO_FATAL_FAILURE(StartStory("move.s"));
    ASSERT_NO_FATAL_FAILURE(PlayToLine(1));
    ASSERT_EQ(g_app->charaVisible[0], 1);
    EXPECT_EQ(g_app->charaVisible[1], 0) << "left out of the move";
    EXPECT_EQ(g_app->charaX[1], 600) << "its record stays";
    ASSERT_NO_FATAL_FAILURE(PlayToLine(2));
    const std::vector<uint32_t> saved = driver.PresentedFrame();
    ASSERT_NO_FATAL_FAILURE(SaveHere());
    driver.Shutdown();

    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    ClickRect(g_titleMenu->itemRects[CTitleMenu::ITEM_LOAD - 1]);
    ASSERT_NO_FATAL_FAILURE(LoadFirstSlot());
    driver.MoveMouse(10, 10);
    driver.RunFor(500);
    EXPECT_EQ(g_app->charaVisible[1], 0);
    // Where the removed character stood (x 600) the loaded frame shows what
    // the saved frame showed.
    const std::vector<uint32_t>& loaded = driver.PresentedFrame();
    int differ = 0;
    for (int y = 0; y < 430; ++y)
        for (int x = 450; x < 750; ++x) differ += loaded[y * 800 + x] != saved[y * 800 + x];
    EXPECT_EQ(differ, 0);
}

// After a load from the title the read marks go to the restored line's own
// block: the line on screen at the save counts as read, so Ctrl passes it,
// and no block the story never showed is marked.
TEST_F(LoadedGameTest, ReadMarksAfterALoadBelongToTheRestoredBlock)
{
    WriteStory("blocks.s",
               "bg 1 \"bg01.bmp\"\ntransition 0 0\n"
               "set_block 31\ntext \"第一句。\"\n"
               "set_block 32\ntext \"第二句。\"\n"
               "set_block 33\ntext \"第三句。\"\n"
               "set_block 34\ntext \"第四句。\"\n"
               "end\n");
    ASSERT_NO_FATAL_FAILURE(StartStory("blocks.s"));
    ASSERT_NO_FATAL_FAILURE(PlayToLine(2));
    ASSERT_NO_FATAL_FAILURE(SaveHere());
    driver.Shutdown();

    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    ASSERT_EQ(g_config.ReadFlag(31), 1);
    ASSERT_EQ(g_config.ReadFlag(32), 0) << "shown but not yet passed when saved";
    const uint8_t block0 = g_config.ReadFlag(0);
    ClickRect(g_titleMenu->itemRects[CTitleMenu::ITEM_LOAD - 1]);
    ASSERT_NO_FATAL_FAILURE(LoadFirstSlot());
    EXPECT_EQ(g_scenario->blockId, 32);
    EXPECT_EQ(g_config.ReadFlag(32), 1) << "the restored line was read before the save";

    // Ctrl passes the restored line and stops at the third, never read.
    driver.HoldCtrl(true);
    driver.RunFor(1500);
    EXPECT_STREQ(g_scenario->currentTextPlain, "\xB5\xDA\xC8\xFD\xBE\xE4\xA1\xA3");
    EXPECT_EQ(g_scenario->blockId, 33);
    driver.HoldCtrl(false);
    driver.RunFor(100);
    ASSERT_NO_FATAL_FAILURE(PlayToLine(g_app->backlogCount + 1));
    EXPECT_EQ(g_config.ReadFlag(33), 1);
    EXPECT_EQ(g_config.ReadFlag(0), block0) << "a block the story never showed";
}

// A Ctrl held through an eye-catch card goes on skipping the read text
// after it, though no new key-down comes.
TEST_F(LoadedGameTest, HeldCtrlSkipsOnAfterAnEyecatch)
{
    WriteStory("eyecatch.s",
               "bg 1 \"bg01.bmp\"\ntransition 0 0\n"
               "set_block 41\ntext \"第一句。\"\n"
               "eyecatch 0\n"
               "bg 1 \"bg01.bmp\"\ntransition 0 0\n"
               "set_block 42\ntext \"第二句。\"\n"
               "set_block 43\ntext \"第三句。\"\n"
               "wait_click\n"
               "end\n");
    ASSERT_NO_FATAL_FAILURE(StartStory("eyecatch.s"));
    for (int block : {41, 42, 43}) g_config.SetReadFlag(block, 1);
    driver.RunFrames(2);
    driver.HoldCtrl(true);
    for (int i = 0; i < 2000 && driver.Mode() != MODE_WAIT_CLICK; ++i) driver.RunFor(10);
    EXPECT_EQ(driver.Mode(), MODE_WAIT_CLICK) << "the read lines after the card are skipped";
    EXPECT_STREQ(g_scenario->currentTextPlain, "\xB5\xDA\xC8\xFD\xBE\xE4\xA1\xA3");
    driver.HoldCtrl(false);
}

}  // namespace
