// A tour of the demo game as a new player takes it, headless on the
// virtual clock: the opening (skipped with Ctrl), the title, the whole
// story with its choice, a save from the window and the load of it, the
// settings, the back-log, the presentation sequences, the staff roll and
// the system menu at the end; then the title's Extra item, now open, with
// the gallery showing a picture, a replayed scene and a track of the music
// room.  No message box may come up on the way.  A picture of every
// screen is written to the build folder (demo-tour-*.png) for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/App.h"
#include "app/ConfigData.h"
#include "platform/Text.h"
#include "scenario/BacklogScreen.h"
#include "scenario/Scenario.h"
#include "screens/CgGallery.h"
#include "screens/LoadScreen.h"
#include "screens/MusicRoom.h"
#include "screens/SaveScreen.h"
#include "screens/SceneReplay.h"
#include "screens/SettingsScreen.h"
#include "screens/StaffRoll.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"
#include "sound/Channels.h"
#include "sound/OggSound.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

struct Point {
    int x, y;
};
// Where the tour clicks: the middle of each item.
constexpr Point NEW_GAME = {172, 423};
constexpr Point EXTRA = {271, 534};
constexpr Point READ_ON = {400, 300};
constexpr Point FIRST_CHOICE = {400, 170};  // two choices: the first box from y 123
constexpr Point SAVE_BUTTON = {462, 583};
constexpr Point LOAD_BUTTON = {511, 583};
constexpr Point SETTINGS_BUTTON = {566, 583};
constexpr Point FIRST_SLOT = {157, 139};
constexpr Point SLOT_YES = {547, 523};
constexpr Point SETTINGS_OK = {590, 571};
constexpr Point MENU_SETTINGS = {729, 330};
constexpr Point MENU_END = {769, 366};
constexpr Point END_TO_TITLE = {406, 291};
constexpr Point ANSWER_YES = {355, 351};
constexpr Point FIRST_PICTURE = {163, 188};
constexpr Point SCENE_TAB = {286, 554};
constexpr Point MUSIC_TAB = {470, 554};
constexpr Point FIRST_SCENE = {141, 131};
constexpr Point SECOND_TRACK = {203, 246};
constexpr Point BACK_TAB = {754, 576};

constexpr uint8_t PHASE_COMPLETE = 3;  // a text shown whole, waiting
constexpr uint8_t PHASE_MENU = 1;      // the choice menu taking input

int Mode() { return g_app != nullptr ? g_app->mode : -1; }

bool TextWaiting()
{
    const int mode = Mode();
    return (mode == MODE_MESSAGE || mode == MODE_PAGE_WAIT) && g_scenario->phase == PHASE_COMPLETE;
}

bool TextWaiting(int block) { return TextWaiting() && g_scenario->blockId == block; }

class DemoTourTest : public DemoGameTest {
protected:

    void TearDown() override
    {
        for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
        driver.Shutdown();
    }

    // A picture of the screen, a few frames on so that the last drawing
    // has been painted.
    void Shot(const std::string& name)
    {
        driver.RunFor(100);
        WritePng(std::string(VN_BINARY_DIR) + "/demo-tour-" + name + ".png", driver.PresentedFrame().data(), 800, 600,
                 800);
    }

    void Click(Point p) { driver.Click(p.x, p.y); }

    // Frames until the condition holds, at most maxMs of game time.
    bool Until(const std::function<bool()>& done, uint64_t maxMs = 20000)
    {
        const uint64_t end = driver.Now() + maxMs;
        while (!done()) {
            if (!driver.Running() || driver.Now() > end) return false;
            driver.RunFrames(1);
            modes.insert(Mode());
        }
        return true;
    }

    // Reads on as a player does (a click on each complete text, the first
    // choice of a menu) until the condition holds.
    bool ReadUntil(const std::function<bool()>& done, uint64_t maxMs = 60000)
    {
        return Until([&] {
            if (done()) return true;
            if (TextWaiting()) {
                Click(READ_ON);
            } else if (Mode() == MODE_CHOICE && g_scenario->phase == PHASE_MENU) {
                Click(FIRST_CHOICE);
            }
            return false;
        }, maxMs);
    }

    // The story's own pages: the cinema line, the first event picture, a
    // speaker, the choice.
    void TheStoryBegins();
    void SaveSettingsAndBacklog();
    void LoadTheSave();
    void TheEnd();
    void Extras();
    CGameDriver driver;
    std::set<int> modes;
};

void DemoTourTest::TheStoryBegins()
{
    ASSERT_TRUE(ReadUntil([] { return TextWaiting(1); }));
    EXPECT_EQ(g_scenario->windowType, WINDOW_CINEMA);
    Shot("cinema");
    ASSERT_TRUE(ReadUntil([] { return TextWaiting(10); }));
    EXPECT_EQ(g_scenario->windowType, WINDOW_BOTTOM);
    Shot("message");
    ASSERT_TRUE(ReadUntil([] { return TextWaiting(11); }));
    EXPECT_NE(g_scenario->speakerName, nullptr);
    Shot("speaker");
}

void DemoTourTest::SaveSettingsAndBacklog()
{
    Click(SAVE_BUTTON);
    ASSERT_TRUE(Until([] { return g_saveScreen && g_saveScreen->slots.state == CSaveSlots::STATE_INPUT; }));
    driver.MoveMouse(FIRST_SLOT.x, FIRST_SLOT.y);
    driver.RunFor(200);
    Shot("save");
    Click(FIRST_SLOT);
    driver.RunFor(300);
    Shot("save-confirm");
    Click(SLOT_YES);
    driver.RunFor(300);
    EXPECT_TRUE(std::filesystem::exists(Dir() / "sav2" / "savefile00.sav"));
    Shot("save-written");
    driver.RightClick(400, 300);
    ASSERT_TRUE(Until([] { return Mode() == MODE_MESSAGE; }));

    Click(SETTINGS_BUTTON);
    ASSERT_TRUE(Until([] { return g_configScreen && g_configScreen->state == CConfigScreen::STATE_INPUT; }));
    Shot("settings");
    Click(SETTINGS_OK);
    ASSERT_TRUE(Until([] { return Mode() == MODE_MESSAGE; }));

    driver.Wheel(1);
    ASSERT_TRUE(Until([] { return g_backlogScreen && g_backlogScreen->state == CBacklog::STATE_INTERACT; }));
    Shot("backlog");
    driver.RightClick(400, 300);
    ASSERT_TRUE(Until([] { return Mode() == MODE_MESSAGE; }));

    ASSERT_TRUE(ReadUntil([] { return Mode() == MODE_CHOICE && g_scenario->phase == PHASE_MENU; }));
    driver.MoveMouse(FIRST_CHOICE.x, FIRST_CHOICE.y);
    driver.RunFor(300);
    Shot("choice");
}

void DemoTourTest::LoadTheSave()
{
    ASSERT_TRUE(ReadUntil([] { return TextWaiting(22); }));
    Shot("observatory");
    Click(LOAD_BUTTON);
    ASSERT_TRUE(Until([] { return g_loadScreen && g_loadScreen->slots.state == CSaveSlots::STATE_INPUT; }));
    Click(FIRST_SLOT);
    driver.RunFor(300);
    Shot("load-confirm");
    Click(SLOT_YES);
    ASSERT_TRUE(Until([] { return Mode() == MODE_MESSAGE; }));
    // Back on the hilltop, at the text where the game was saved.
    ASSERT_NE(g_scenario->currentText, nullptr);
    EXPECT_EQ(std::string(g_scenario->currentText), platform::Utf8ToGbk("你也来看星星吗？听说今晚会有流星雨。"));
    driver.RunFor(200);
    Shot("loaded");
}

void DemoTourTest::TheEnd()
{
    ASSERT_TRUE(ReadUntil([] { return TextWaiting(43); }));
    EXPECT_EQ(g_scenario->windowType, WINDOW_VERTICAL);
    Shot("vertical");
    ASSERT_TRUE(ReadUntil([] { return Mode() == MODE_STAFF_ROLL; }));
    EXPECT_NE(g_config.routeClear[0], 0);
    driver.RunFor(8000);  // the hold, the fade-in and the first lines of the credits
    Shot("staff-roll");
    Click(READ_ON);       // the route is cleared: a click ends the roll
    ASSERT_TRUE(Until([] { return Mode() != MODE_STAFF_ROLL; }));

    ASSERT_TRUE(ReadUntil([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT; }));
    Shot("system-menu");
    driver.MoveMouse(MENU_SETTINGS.x, MENU_SETTINGS.y);
    driver.RunFor(300);
    Shot("system-menu-hover");
    Click(MENU_END);
    ASSERT_TRUE(Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; }));
    Shot("system-menu-end");
    Click(END_TO_TITLE);
    ASSERT_TRUE(Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_ANSWER_INPUT; }));
    Click(ANSWER_YES);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
    for (int mode : {MODE_TRANSITION, MODE_CHOICE, MODE_FLASH, MODE_EYECATCH, MODE_WINDOW_SHOW,
                     MODE_PAGE_FADE, MODE_STAFF_ROLL, MODE_SYSTEM_MENU})
        EXPECT_TRUE(modes.count(mode)) << "mode " << mode << " never came";
}

void DemoTourTest::Extras()
{
    ASSERT_TRUE(Until([] { return g_titleMenu && g_titleMenu->state == CTitleMenu::STATE_INPUT; }));
    Shot("title-extra");
    Click(EXTRA);
    ASSERT_TRUE(Until([] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_MAIN; }));
    Shot("gallery");
    Click(FIRST_PICTURE);
    ASSERT_TRUE(Until([] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_VIEWER; }));
    Shot("gallery-picture");
    EXPECT_NE(driver.PresentedFrame()[300 * 800 + 400] & 0xFFFFFF, 0u) << "the viewer shows no picture";
    Click(READ_ON);  // the second look of the same picture
    ASSERT_TRUE(Until([] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_VIEWER_FADE_IN; }));
    ASSERT_TRUE(Until([] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_VIEWER; }));
    Shot("gallery-variant");
    Click(READ_ON);
    ASSERT_TRUE(Until([] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_MAIN; }));

    Click(SCENE_TAB);
    ASSERT_TRUE(Until([] { return g_sceneReplay && g_sceneReplay->state == CSceneReplay::STATE_INPUT; }));
    Shot("scene-replay");
    Click(FIRST_SCENE);
    ASSERT_TRUE(Until([] { return TextWaiting(); }));
    EXPECT_NE(g_scenario->replayMode, 0);
    Shot("scene-replay-playing");
    ASSERT_TRUE(ReadUntil([] { return g_sceneReplay && g_sceneReplay->state == CSceneReplay::STATE_INPUT; }));

    Click(MUSIC_TAB);
    ASSERT_TRUE(Until([] { return g_musicRoom && g_musicRoom->state == CMusicRoom::STATE_INPUT; }));
    Click(SECOND_TRACK);
    driver.RunFor(500);
    Shot("music-room");
    ASSERT_NE(g_scenario->currentBgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm02.ogg");
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
    Click(BACK_TAB);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
}

TEST_F(DemoTourTest, WalksEveryScreenOfTheDemo)
{
    ASSERT_TRUE(driver.Start(Dir().string()));
    driver.HoldCtrl(true);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
    driver.HoldCtrl(false);
    ASSERT_TRUE(Until([] { return g_titleMenu && g_titleMenu->state == CTitleMenu::STATE_INPUT; }));
    Shot("title");
    Click(NEW_GAME);

    TheStoryBegins();
    if (HasFatalFailure()) return;
    SaveSettingsAndBacklog();
    if (HasFatalFailure()) return;
    LoadTheSave();
    if (HasFatalFailure()) return;
    TheEnd();
    if (HasFatalFailure()) return;
    Extras();
}

// The system menu that the story opens at its end, closed with a right
// click, hands back to the story, which opens it again: the scene keeps
// its menu until the player leaves by End.
TEST_F(DemoTourTest, SystemMenuClosedByARightClickComesBackUntilThePlayerLeaves)
{
    ASSERT_TRUE(driver.Start(Dir().string()));
    driver.HoldCtrl(true);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
    driver.HoldCtrl(false);
    g_scenario->LoadScript("ending.s");
    g_app->mode = MODE_SCRIPT;
    ASSERT_TRUE(ReadUntil([] { return Mode() == MODE_STAFF_ROLL; }));
    driver.RunFor(3000);
    Click(READ_ON);
    ASSERT_TRUE(ReadUntil([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT; }));
    modes.clear();
    driver.RightClick(READ_ON.x, READ_ON.y);
    ASSERT_TRUE(Until([] { return Mode() == MODE_SCRIPT; }));
    ASSERT_TRUE(Until([] {
        return Mode() == MODE_TITLE || (g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT);
    }));
    EXPECT_EQ(Mode(), MODE_SYSTEM_MENU) << "the story did not open its menu again";
    // The settings opened from the menu and closed lead back to it too.
    Click(MENU_SETTINGS);
    ASSERT_TRUE(Until([] { return g_configScreen && g_configScreen->state == CConfigScreen::STATE_INPUT; }));
    driver.RightClick(READ_ON.x, READ_ON.y);
    ASSERT_TRUE(Until([] {
        return Mode() == MODE_TITLE || (g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT);
    }));
    EXPECT_EQ(Mode(), MODE_SYSTEM_MENU) << "the settings did not lead back to the menu";
    // End, leave to the title, Yes.
    Click(MENU_END);
    ASSERT_TRUE(Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; }));
    Click(END_TO_TITLE);
    ASSERT_TRUE(Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_ANSWER_INPUT; }));
    Click(ANSWER_YES);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
}

}  // namespace
