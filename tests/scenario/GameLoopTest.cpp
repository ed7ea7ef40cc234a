// The interpreter inside the running game: the headless game driver turns
// the real message loop and the frame loop's mode table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "tests/scenario/support/EveryOpcode.h"
#include "tests/scenario/support/GameDriverFixture.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

class GameLoopTest : public GameDriverFixture {
protected:
    GameLoopTest() : GameDriverFixture("vn-gameloop") {}
    // Starts the game and puts the story at the script's start, as the
    // title menu does.
    void StartStory(const char* name)
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        ASSERT_NE(g_scenario, nullptr);
        g_scenario->LoadScript(name);
        g_app->mode = MODE_SCRIPT;
    }
};

TEST_F(GameLoopTest, OneInstructionPerFrame)
{
    WriteScript("start.s", "set_var 0 1\nset_var 1 1\nset_var 2 1\nend\n");
    StartStory("start.s");
    driver.RunFrames(1);
    EXPECT_EQ(g_scenario->vars[0], 1);
    EXPECT_EQ(g_scenario->vars[1], 0);
    driver.RunFrames(1);
    EXPECT_EQ(g_scenario->vars[1], 1);
    EXPECT_EQ(g_scenario->vars[2], 0);
    driver.RunFrames(2);
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
}

// Every instruction (the ones that change the course left out) runs in the
// frame loop and the story reaches its end: the presentations it starts
// are clicked and skipped through with Ctrl held.  No instruction is taken
// for a script fault.
TEST_F(GameLoopTest, EveryInstructionRunsThrough)
{
    WriteScript("all.s", EveryOpcodeSource(true) + "    next_script \"last.s\"\n");
    WriteScript("last.s", "set_var 9 99\nend\n");
    StartStory("all.s");
    driver.HoldCtrl(true);
    for (int frame = 0; frame < 20000 && driver.Mode() != MODE_TITLE; ++frame) {
        if (driver.Mode() != MODE_SCRIPT && frame % 4 == 0) driver.Click(400, 300);
        driver.RunFrames(1);
    }
    driver.HoldCtrl(false);
    ASSERT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_EQ(g_scenario->vars[9], 99);
    for (const auto& box : driver.MessageBoxes()) EXPECT_NE(box.caption, "Erorr") << box.text;
}

TEST_F(GameLoopTest, BrokenScriptIsReportedOnce)
{
    WriteScript("start.s", "set_var 0 1\njump 5000\n");
    StartStory("start.s");
    driver.RunFrames(30);
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Erorr");
    EXPECT_EQ(boxes[0].text, "Not Found ScrNo\n[      13][0x000008]");
    EXPECT_NE(driver.Mode(), MODE_SCRIPT);
}

}  // namespace
