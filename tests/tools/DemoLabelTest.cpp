// Every button of the demo's screens takes the click where its label is
// drawn: on each screen, with the cursor away from every button, the
// label's ink (the bright pixels about the button's hit rectangle, which
// the screen object itself holds) lies inside that rectangle, the screen
// takes the middle of the ink as that button, and where a click can be
// undone (the exit dialog, the system menu, its end panel and questions,
// the save and load pages) a click there does what the button does.  The
// rectangles come from the live screens, so the demo's pictures cannot
// drift away from the engine's tables unseen.  A picture of each screen is
// written to the build folder (demo-label-*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "scenario/BacklogScreen.h"
#include "screens/CgGallery.h"
#include "screens/LoadScreen.h"
#include "screens/MusicRoom.h"
#include "screens/SaveScreen.h"
#include "screens/SceneReplay.h"
#include "screens/SettingsScreen.h"
#include "scenario/Scenario.h"
#include "screens/ExitDialog.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr int INK_LEVEL = 170;    // the labels' pale ink against dark panels
constexpr int INK_MARGIN = 8;     // how far about the rectangle ink is looked for
constexpr int AWAY_X = 20;        // a point no button covers
constexpr int AWAY_Y = 20;
constexpr uint8_t PHASE_COMPLETE = 3;
constexpr uint8_t PHASE_MENU = 1;  // the choice menu taking input
constexpr int BLOCK_FIRST_BOTTOM = 2;  // the first text of the bottom window

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

bool Inside(int x, int y, const platform::RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int Level(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// The bright pixels about rects[index] that lie in no other button's
// rectangle.
Ink InkAbout(const std::vector<uint32_t>& frame, const std::vector<platform::RECT>& rects, size_t index, int level,
             int margin)
{
    Ink ink;
    const platform::RECT& r = rects[index];
    for (int y = std::max(0, int(r.top) - margin); y < std::min(600, int(r.bottom) + margin); ++y)
        for (int x = std::max(0, int(r.left) - margin); x < std::min(800, int(r.right) + margin); ++x) {
            bool other = false;
            for (size_t j = 0; j < rects.size(); ++j) other = other || (j != index && Inside(x, y, rects[j]));
            if (other || Level(frame[size_t(y) * 800 + x]) < level) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

int Mode() { return g_app != nullptr ? g_app->mode : -1; }

// A screen's buttons as the screen holds them, how to bring the screen to
// its input from where the test stands ("home"), how the screen shows it
// takes the label's middle as button i (hovered), what a click there must
// have done, and the way home again.
struct Screen {
    std::string name;
    std::function<void()> open;
    std::function<bool()> ready;  // taking input
    std::function<std::vector<platform::RECT>()> rects;
    std::function<bool(size_t)> hovered;
    std::function<bool(size_t)> did;        // frames after the click on button i; none: not clicked
    std::function<void()> close;            // home from wherever the click led
    std::function<bool()> home;
    int inkLevel = INK_LEVEL;
    int inkMargin = INK_MARGIN;
};

class DemoLabelTest : public DemoGameTest {
protected:
    void TearDown() override
    {
        for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
        driver.Shutdown();
    }

    bool Until(const std::function<bool()>& done, uint64_t maxMs = 20000)
    {
        const uint64_t end = driver.Now() + maxMs;
        while (!done()) {
            if (!driver.Running() || driver.Now() > end) return false;
            driver.RunFrames(1);
        }
        return true;
    }

public:
    static bool TextWaiting(int block)
    {
        return (Mode() == MODE_MESSAGE || Mode() == MODE_PAGE_WAIT) && g_scenario->phase == PHASE_COMPLETE &&
               g_scenario->blockId == block;
    }

protected:
    // The title, then the story up to its first bottom-window text.
    void StartStory()
    {
        ASSERT_TRUE(driver.Start(Dir().string()));
        driver.HoldCtrl(true);
        ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
        driver.HoldCtrl(false);
        ASSERT_TRUE(Until([] { return g_titleMenu && g_titleMenu->state == CTitleMenu::STATE_INPUT; }));
        driver.ClickRect(g_titleMenu->itemRects[0]);
        ASSERT_TRUE(Until([&] {
            if (TextWaiting(BLOCK_FIRST_BOTTOM)) return true;
            if ((Mode() == MODE_MESSAGE || Mode() == MODE_PAGE_WAIT) && g_scenario->phase == PHASE_COMPLETE)
                driver.Click(400, 300);
            return false;
        }));
        driver.RunFor(200);
    }

    // Each button of the screen: its label inside its rectangle, the
    // label's middle taken as that button, and the click there doing the
    // button's work.
    void CheckScreen(const Screen& screen)
    {
        SCOPED_TRACE(screen.name);
        const size_t count = Opened(screen).size();
        if (HasFatalFailure() || count == 0) return;
        WritePng(std::string(VN_BINARY_DIR) + "/demo-label-" + screen.name + ".png", driver.PresentedFrame().data(),
                 800, 600, 800);
        bool left = false;  // the last button's click left the screen
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE("button " + std::to_string(i + 1));
            if (left) {
                ASSERT_TRUE(Until(screen.home)) << "not back home";
                driver.RunFor(200);
                if (Opened(screen).empty()) return;
            } else {
                driver.MoveMouse(AWAY_X, AWAY_Y);
                driver.RunFor(300);
            }
            const std::vector<platform::RECT> rects = screen.rects();
            const platform::RECT& r = rects[i];
            const Ink ink = InkAbout(driver.PresentedFrame(), rects, i, screen.inkLevel, screen.inkMargin);
            ASSERT_GT(ink.count, 0) << "no label about " << r.left << "," << r.top << "-" << r.right << ","
                                    << r.bottom;
            EXPECT_TRUE(Inside(ink.left, ink.top, r) && Inside(ink.right, ink.bottom, r))
                << "label ink " << ink.left << "," << ink.top << "-" << ink.right << "," << ink.bottom
                << " outside the hit rectangle " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
            driver.MoveMouse(ink.CentreX(), ink.CentreY());
            driver.RunFrames(3);
            EXPECT_TRUE(screen.hovered(i)) << "the label's middle is not taken as the button";
            left = false;
            if (!screen.did) continue;
            driver.Click(ink.CentreX(), ink.CentreY());
            EXPECT_TRUE(Until([&] { return screen.did(i); }, 3000)) << "the click on the label did nothing";
            screen.close();
            left = true;
        }
        driver.MoveMouse(AWAY_X, AWAY_Y);
        if (!left) screen.close();
        ASSERT_TRUE(Until(screen.home)) << "not back home";
        driver.RunFor(200);
    }

    // Opens the screen and waits for its input with the cursor away; the
    // screen's rectangles, or none when it did not open.
    std::vector<platform::RECT> Opened(const Screen& screen)
    {
        driver.MoveMouse(AWAY_X, AWAY_Y);
        screen.open();
        EXPECT_TRUE(Until(screen.ready)) << "the screen did not open";
        if (!screen.ready()) return {};
        driver.RunFor(300);
        return screen.rects();
    }
    CGameDriver driver;
};

bool StoryMode()
{
    const int m = Mode();
    return m == MODE_MESSAGE || m == MODE_SCRIPT || m == MODE_PAGE_WAIT || m == MODE_TRANSITION;
}

// Home from wherever a click left the screen: right clicks until the
// story's text waits again (or, for the title's screens, the title).
std::function<void()> RightClicksBack(CGameDriver& driver, int homeMode)
{
    return [&driver, homeMode] {
        for (int i = 0; i < 20 && Mode() != homeMode; ++i) {
            if (homeMode == MODE_TITLE && StoryMode()) {
                g_app->mode = MODE_TITLE;  // a new game was started: straight back
            } else {
                driver.RightClick(AWAY_X, AWAY_Y);
            }
            driver.RunFor(700);
        }
    };
}

void OpenAsFromTheStory(GameMode mode)
{
    g_app->returnMode = static_cast<GameMode>(g_app->mode);
    if (g_scenario != nullptr) g_scenario->openedFromGame = 1;
    g_app->mode = mode;
}

std::vector<platform::RECT> Rects(const platform::RECT* rects, int count) { return {rects, rects + count}; }

bool StoryHome() { return DemoLabelTest::TextWaiting(BLOCK_FIRST_BOTTOM); }
bool TitleHome() { return Mode() == MODE_TITLE && g_titleMenu && g_titleMenu->state == CTitleMenu::STATE_INPUT; }

TEST_F(DemoLabelTest, ExitDialogAndItsQuestions)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto back = RightClicksBack(driver, MODE_MESSAGE);
    auto mainReady = [] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_MAIN_INPUT; };
    CheckScreen({"exit-dialog", [] { OpenAsFromTheStory(MODE_EXIT_DIALOG); }, mainReady,
                 [] { return Rects(g_exitDialog->itemRects, CExitDialog::ITEM_COUNT); },
                 [](size_t i) { return g_exitDialog->item == i + 1; },
                 [](size_t i) {
                     return g_exitDialog && g_exitDialog->item == i + 1 &&
                            g_exitDialog->state == CExitDialog::STATE_FLASH_ITEM;
                 },
                 back, StoryHome});
    for (uint8_t item : {CExitDialog::ITEM_LEAVE, CExitDialog::ITEM_QUIT}) {
        auto open = [this, item, mainReady] {
            OpenAsFromTheStory(MODE_EXIT_DIALOG);
            Until(mainReady);
            driver.ClickRect(g_exitDialog->itemRects[item - 1]);
            driver.RunFrames(1);
            driver.MoveMouse(AWAY_X, AWAY_Y);
        };
        CheckScreen({item == 1 ? "exit-question-leave" : "exit-question-quit", open,
                     [] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_QUESTION_INPUT; },
                     [] { return Rects(g_exitDialog->answerRects, CExitDialog::ANSWER_COUNT); },
                     [](size_t i) { return g_exitDialog->answer == i + 1; },
                     [](size_t i) {
                         return g_exitDialog && g_exitDialog->answer == i + 1 &&
                                g_exitDialog->state == CExitDialog::STATE_FLASH_ANSWER;
                     },
                     [back] {
                         // Yes was taken: its flash is turned into No's, so
                         // the story stays.
                         g_exitDialog->answer = CExitDialog::ANSWER_NO;
                         back();
                     },
                     StoryHome});
    }
}

// In a replayed scene the dialog shows its replay sheet, whose first item
// names the replay list and reaches further.
TEST_F(DemoLabelTest, ExitDialogInAReplayedScene)
{
    StartStory();
    if (HasFatalFailure()) return;
    g_scenario->replayMode = 1;
    CheckScreen({"exit-dialog-replay", [] { OpenAsFromTheStory(MODE_EXIT_DIALOG); },
                 [] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_MAIN_INPUT; },
                 [] { return Rects(g_exitDialog->itemRects, CExitDialog::ITEM_COUNT); },
                 [](size_t i) { return g_exitDialog->item == i + 1; }, nullptr, RightClicksBack(driver, MODE_MESSAGE),
                 StoryHome});
    g_scenario->replayMode = 0;
}

TEST_F(DemoLabelTest, SystemMenuItsEndPanelAndQuestions)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto back = RightClicksBack(driver, MODE_MESSAGE);
    auto menuReady = [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT; };
    CheckScreen({"system-menu", [] { OpenAsFromTheStory(MODE_SYSTEM_MENU); }, menuReady,
                 [] { return Rects(g_systemMenu->itemRects, CSystemMenu::ITEM_COUNT); },
                 [](size_t i) { return g_systemMenu->hoverItem == i + 1; },
                 [](size_t i) {
                     constexpr int OPENS[4] = {MODE_SAVE, MODE_LOAD, MODE_BACKLOG, MODE_CONFIG};
                     return i < 4 ? Mode() == OPENS[i]
                                  : g_systemMenu && g_systemMenu->state >= CSystemMenu::STATE_END_BUILD;
                 },
                 back, StoryHome});
    auto openEnd = [this, menuReady] {
        OpenAsFromTheStory(MODE_SYSTEM_MENU);
        Until(menuReady);
        driver.ClickRect(g_systemMenu->itemRects[CSystemMenu::ITEM_END - 1]);
        driver.RunFrames(1);
        driver.MoveMouse(AWAY_X, AWAY_Y);
    };
    CheckScreen({"system-menu-end", openEnd,
                 [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; },
                 [] { return Rects(g_systemMenu->endItemRects, CSystemMenu::END_ITEM_COUNT); },
                 [](size_t i) { return g_systemMenu->endItem == i + 1; },
                 [](size_t i) {
                     return g_systemMenu && g_systemMenu->endItem == i + 1 &&
                            g_systemMenu->state == CSystemMenu::STATE_END_FLASH;
                 },
                 back, StoryHome});
    for (uint8_t item : {CSystemMenu::END_ITEM_TITLE, CSystemMenu::END_ITEM_QUIT}) {
        auto open = [this, openEnd, item] {
            openEnd();
            Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; });
            driver.ClickRect(g_systemMenu->endItemRects[item - 1]);
            driver.RunFrames(1);
            driver.MoveMouse(AWAY_X, AWAY_Y);
        };
        CheckScreen({item == 1 ? "system-menu-question-leave" : "system-menu-question-quit", open,
                     [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_ANSWER_INPUT; },
                     [] { return Rects(g_systemMenu->answerRects, CSystemMenu::ANSWER_COUNT); },
                     [](size_t i) { return g_systemMenu->answer == i + 1; },
                     [](size_t i) {
                         return g_systemMenu && g_systemMenu->answer == i + 1 &&
                                g_systemMenu->state == CSystemMenu::STATE_ANSWER_FLASH;
                     },
                     [back] {
                         g_systemMenu->answer = CSystemMenu::ANSWER_NO;
                         back();
                     },
                     StoryHome});
    }
}

// The save and load screens from the story: the page tabs and the back
// button, then the question on a slot.
TEST_F(DemoLabelTest, SaveAndLoadScreens)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto back = RightClicksBack(driver, MODE_MESSAGE);
    for (GameMode mode : {MODE_SAVE, MODE_LOAD}) {
        const bool save = mode == MODE_SAVE;
        auto slots = [save]() -> CSaveSlots* {
            if (save) return g_saveScreen ? &g_saveScreen->slots : nullptr;
            return g_loadScreen ? &g_loadScreen->slots : nullptr;
        };
        auto ready = [slots] { return slots() && slots()->state == CSaveSlots::STATE_INPUT; };
        CheckScreen({save ? "save" : "load", [mode] { OpenAsFromTheStory(mode); }, ready,
                     [slots] {
                         std::vector<platform::RECT> rects = Rects(slots()->tabRects, CSaveSlots::TAB_COUNT);
                         rects.push_back(slots()->backRect);
                         return rects;
                     },
                     // The shown page's tab takes no hover: it is the page.
                     [slots](size_t i) { return slots()->hoveredTab == i + 1 || slots()->page == int(i); },
                     [slots](size_t i) {
                         if (i < CSaveSlots::TAB_COUNT) return slots() && slots()->page == int(i);
                         return !slots() || slots()->state != CSaveSlots::STATE_INPUT;
                     },
                     back, StoryHome});
        if (!save) break;  // the demo's load screen has no save to ask about yet
        auto question = [this, mode, ready, slots] {
            OpenAsFromTheStory(mode);
            Until(ready);
            driver.ClickRect(slots()->slotRects[0]);
            driver.RunFor(300);
            driver.MoveMouse(AWAY_X, AWAY_Y);
        };
        CheckScreen({"save-question", question,
                     [slots] { return slots() && slots()->state == CSaveSlots::STATE_INPUT && slots()->confirmOpen != 0; },
                     [slots] { return Rects(slots()->buttonRects, 2); },
                     [slots](size_t i) { return slots()->hoveredButton == i + 1; }, nullptr,
                     back, StoryHome});
    }
}

// The settings screen's three buttons and its voice test, from the story.
// (A radio's word stands beside its mark, which is the button.)
TEST_F(DemoLabelTest, SettingsScreen)
{
    StartStory();
    if (HasFatalFailure()) return;
    constexpr int VOICE_TEST = 19;  // the control of the voice test button
    CheckScreen({"settings", [] { OpenAsFromTheStory(MODE_CONFIG); },
                 [] { return g_configScreen && g_configScreen->state == CConfigScreen::STATE_INPUT; },
                 [] {
                     std::vector<platform::RECT> rects = Rects(g_configScreen->buttonRects, CConfigScreen::BUTTON_COUNT);
                     rects.push_back(g_configScreen->controlRects[VOICE_TEST]);
                     return rects;
                 },
                 [](size_t i) {
                     if (i < CConfigScreen::BUTTON_COUNT) return g_configScreen->hoverButton == i + 1;
                     return g_configScreen->hoverControl == VOICE_TEST + 1;
                 },
                 nullptr, RightClicksBack(driver, MODE_MESSAGE), StoryHome});
}

// The choice menu's boxes, each taken by the middle of its words.
TEST_F(DemoLabelTest, ChoiceMenu)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto ready = [] { return Mode() == MODE_CHOICE && g_scenario->phase == PHASE_MENU; };
    Screen choice{"choice",
                 [this, ready] {
                     Until([&] {
                         if (ready()) return true;
                         if ((Mode() == MODE_MESSAGE || Mode() == MODE_PAGE_WAIT) &&
                             g_scenario->phase == PHASE_COMPLETE)
                             driver.Click(400, 300);
                         return false;
                     }, 60000);
                 },
                 ready, [] { return Rects(g_scenario->choiceRects, g_scenario->choiceCount); },
                 [](size_t i) { return g_scenario->choiceSel == i + 1; }, nullptr, [] {}, ready};
    // The engine sizes each box's rectangle from the box picture and lays
    // the words in it; the box's own bright rim stands about the
    // rectangle, so the words are looked for inside it.
    choice.inkMargin = 0;
    CheckScreen(choice);
}

// The back-log's arrows and close button (drawn marks, dimmer than
// words).
TEST_F(DemoLabelTest, Backlog)
{
    StartStory();
    if (HasFatalFailure()) return;
    constexpr size_t FIRST_CONTROL = 4;  // items 5 to 9
    Screen backlog{"backlog", [] { OpenAsFromTheStory(MODE_BACKLOG); },
                   [] { return g_backlogScreen && g_backlogScreen->state == CBacklog::STATE_INTERACT; },
                   [] { return Rects(g_backlogScreen->hitRects + FIRST_CONTROL, CBacklog::ITEM_COUNT - FIRST_CONTROL); },
                   [](size_t i) { return g_backlogScreen->hoverItem == i + FIRST_CONTROL + 1; }, nullptr,
                   RightClicksBack(driver, MODE_MESSAGE), StoryHome};
    backlog.inkLevel = 135;
    CheckScreen(backlog);
}

// The title (with the extras open) and the three extras' tabs, back
// buttons and the music room's buttons.
TEST_F(DemoLabelTest, TitleAndExtras)
{
    ASSERT_TRUE(driver.Start(Dir().string()));
    g_config.routeClear[0] = 1;
    driver.HoldCtrl(true);
    ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
    driver.HoldCtrl(false);
    ASSERT_TRUE(Until(TitleHome));
    auto back = RightClicksBack(driver, MODE_TITLE);
    CheckScreen({"title", [] {}, TitleHome, [] { return Rects(g_titleMenu->itemRects, CTitleMenu::ITEM_COUNT); },
                 [](size_t i) { return g_titleMenu->hoverItem == i + 1; }, nullptr, [] {}, TitleHome});
    auto openExtras = [this](GameMode mode, const std::function<bool()>& ready) {
        return [this, mode, ready] {
            g_app->mode = mode;
            Until(ready);
        };
    };
    auto galleryReady = [] { return g_cgGallery && g_cgGallery->state == CCgGallery::STATE_MAIN; };
    CheckScreen({"gallery", openExtras(MODE_CG_GALLERY, galleryReady), galleryReady,
                 [] {
                     std::vector<platform::RECT> rects = Rects(g_cgGallery->tabRects, CCgGallery::TAB_COUNT);
                     rects.insert(rects.end(), g_cgGallery->pageRects, g_cgGallery->pageRects + CCgGallery::PAGE_BUTTONS);
                     return rects;
                 },
                 [](size_t i) {
                     if (i == 0) return true;  // the gallery's own tab
                     if (i < CCgGallery::TAB_COUNT) return g_cgGallery->hoverTab == i + 1;
                     return g_cgGallery->hoverPageButton == i - CCgGallery::TAB_COUNT + 1 ||
                            g_cgGallery->hoverPageButton == 0;  // the page shown has no button to take
                 },
                 nullptr, back, TitleHome});
    auto replayReady = [] { return g_sceneReplay && g_sceneReplay->state == CSceneReplay::STATE_INPUT; };
    CheckScreen({"scene-replay", openExtras(MODE_SCENE_REPLAY, replayReady), replayReady,
                 [] { return Rects(g_sceneReplay->tabRects, CSceneReplay::TAB_COUNT); },
                 [](size_t i) { return i == 1 || g_sceneReplay->hoverTab == i + 1; }, nullptr, back, TitleHome});
    auto musicReady = [] { return g_musicRoom && g_musicRoom->state == CMusicRoom::STATE_INPUT; };
    CheckScreen({"music-room", openExtras(MODE_MUSIC_ROOM, musicReady), musicReady,
                 [] {
                     std::vector<platform::RECT> rects = Rects(g_musicRoom->tabRects, CMusicRoom::TAB_COUNT);
                     rects.insert(rects.end(), g_musicRoom->buttonRects, g_musicRoom->buttonRects + CMusicRoom::BUTTON_COUNT);
                     return rects;
                 },
                 [](size_t i) {
                     if (i == 2) return true;  // the room's own tab
                     if (i < CMusicRoom::TAB_COUNT) return g_musicRoom->hoverTab == i + 1;
                     return g_musicRoom->hoverButton == i - CMusicRoom::TAB_COUNT + 1;
                 },
                 nullptr, back, TitleHome});
}

}  // namespace
