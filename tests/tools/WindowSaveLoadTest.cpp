// A game saved in each window type (bottom, vertical page, cinema band),
// at a text, at a choice and before a sound-effect wait, the program quit
// and started again and the game loaded: the loaded frame is the frame at
// save time, and after one click the frame is the frame of the same click
// in play without the load, outside the animated click-wait icon.  Beside
// the table, the window faults that only show in play: the vertical page
// under a sound wait, the speaker's name through a second save, cinema
// lines too long for the band, and the settings' 确定 over a choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/Scenario.h"
#include "scenario/WindowButtons.h"
#include "screens/LoadScreen.h"
#include "screens/SaveData.h"
#include "screens/SaveScreen.h"
#include "screens/SaveSlots.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;
// The system menu's save item, and the settings' OK button.
constexpr int MENU_SAVE_X = 763;
constexpr int MENU_SAVE_Y = 214;
constexpr int SETTINGS_OK_X = 590;
constexpr int SETTINGS_OK_Y = 571;

using Frame = std::vector<uint32_t>;

struct Area {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The click-wait icon as the window type draws it: the bottom window's and
// the band's in the corner, the page's beside its pen.
Area IconArea()
{
    if (g_scenario != nullptr && g_scenario->windowType == WINDOW_VERTICAL) {
        const int x = g_scenario->textX;
        const int y = g_scenario->textY;
        return Area{x - 30, y, x + 70, y + 60};
    }
    return Area{730, 524, W, H};
}

struct Shot {
    Frame frame;
    Area icon;
};

Shot Take(CGameDriver& driver) { return Shot{driver.PresentedFrame(), IconArea()}; }

int Differing(const Shot& a, const Shot& b)
{
    if (a.frame.size() != size_t(W) * H || b.frame.size() != size_t(W) * H) return W * H;
    int differ = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (a.icon.Holds(x, y) || b.icon.Holds(x, y)) continue;
            if (a.frame[y * W + x] != b.frame[y * W + x]) ++differ;
        }
    }
    return differ;
}

void WritePicture(const std::string& name, const Shot& shot)
{
    if (shot.frame.size() != size_t(W) * H) return;
    WritePng(std::string(VN_BINARY_DIR) + "/window-" + name + ".png", shot.frame.data(), W, H, W);
}

enum class Place { Text, Choice, SoundWait };

struct WindowCase {
    const char* name;
    int windowType;
    Place place;
};

// The cinema band has no buttons: its story opens the system menu itself
// after the first line, where the game is saved.
std::string Script(const WindowCase& c)
{
    const bool cinema = c.windowType == WINDOW_CINEMA;
    std::string s = "    bg 1 \"bg01.bmp\"\n    transition 0 0\n    window_type " + std::to_string(c.windowType) +
                    "\n    set_block 1\n    text \"＃林晓\"\n";
    switch (c.place) {
    case Place::Text:
        s += "    text \"第一句，在这里存档。\"\n";
        if (cinema) s += "    set_mode 54\n";
        s += "    set_block 2\n    text \"第二句。\"\n    set_block 3\n    text \"第三句。\"\n    end\n";
        break;
    case Place::Choice:
        s += "    text \"我们去哪里看比较好呢？\"\n    choice_clear\n    choice_add @a \"去山顶\"\n"
             "    choice_add @b \"去河边\"\n    choice 1\na:\n    set_block 2\n    text \"山顶的风很大。\"\n    end\n"
             "b:\n    set_block 3\n    text \"河边很安静。\"\n    end\n";
        break;
    case Place::SoundWait:
        s += "    text \"钟声之前的一句。\"\n";
        if (cinema) s += "    set_mode 54\n";
        s += "    se_play 0 0 \"se_bell.ogg\"\n    wait_se 0\n    set_block 2\n    text \"钟声之后的一句。\"\n    end\n";
        break;
    }
    return s;
}

class WindowSaveLoadTest : public DemoGameTest {
protected:
    void SetUp() override { std::filesystem::remove_all(Dir() / "sav2"); }
    void TearDown() override { driver.Shutdown(); }

    // The story script starts at once, as vnrun's --script starts it.
    void StartScript(const std::string& name) { StartStoryScript(driver, name); }

    void ClickAt(int x, int y) { driver.PointAndClick(x, y); }
    void ClickRect(const platform::RECT& r) { driver.PointAndClickRect(r); }

    // Runs the story to the first complete line, or clicks on through its
    // lines until a menu stands: the open choice menu, or the system menu
    // the cinema story opens.
    enum class Stop { FirstLine, Menu };
    static Stop StopOf(const WindowCase& c)
    {
        return c.place == Place::Choice || c.windowType == WINDOW_CINEMA ? Stop::Menu : Stop::FirstLine;
    }
    void RunToThePlace(Stop stop)
    {
        for (int frame = 0; frame < 100000 && driver.Running(); ++frame) {
            const int mode = driver.Mode();
            if (mode == MODE_SYSTEM_MENU) break;
            if (mode == MODE_CHOICE && g_scenario->phase == CHOICE_PHASE_MENU) break;
            if (mode == MODE_MESSAGE && g_scenario->phase == 3) {
                if (stop == Stop::FirstLine) break;
                driver.Click(400, 300);
                driver.RunFor(100);
                continue;
            }
            driver.RunFrames(1);
        }
        Settle();
    }
    // The cursor off every button and box, and the frame left to stand.
    void Settle()
    {
        driver.MoveMouse(5, 5);
        driver.RunFor(600);
    }


    // Saves into the first slot through the window's own save button (the
    // page's column in the vertical type) or the open system menu, and
    // goes back to the story.
    void SaveHere()
    {
        if (driver.Mode() == MODE_SYSTEM_MENU) {
            for (int i = 0; i < 400 && (g_systemMenu == nullptr || g_systemMenu->state != CSystemMenu::STATE_INPUT);
                 ++i)
                driver.RunFrames(1);
            ClickAt(MENU_SAVE_X, MENU_SAVE_Y);
        } else {
            const bool page = g_scenario->windowType == WINDOW_VERTICAL;
            ClickRect((page ? g_buttonHitVertical : g_buttonHitBottom)[BUTTON_SAVE - 1]);
        }
        ASSERT_TRUE(driver.RunUntilMode(MODE_SAVE, 20));
        ASSERT_NO_FATAL_FAILURE(RunToSlotsInput(driver, &SaveScreenSlots));
        ClickRect(SaveScreenSlots()->slotRects[0]);
        ASSERT_EQ(SaveScreenSlots()->confirmOpen, 1);
        ClickRect(SaveScreenSlots()->buttonRects[0]);
        driver.RunFor(500);
        ASSERT_TRUE(std::filesystem::exists(Dir() / "sav2" / "savefile00.sav"));
        ClickRect(SaveScreenSlots()->backRect);
        for (int i = 0; i < 2000 && (driver.Mode() == MODE_SAVE || driver.Mode() == MODE_SYSTEM_MENU); ++i) {
            if (driver.Mode() == MODE_SYSTEM_MENU) {
                driver.RunFor(300);
                driver.RightClick(400, 300);
            }
            driver.RunFrames(1);
        }
        Settle();
    }

    // A new run of the program loads the first slot from the title.
    void LoadFromTheTitle()
    {
        ASSERT_NO_FATAL_FAILURE(StartToTheTitleMenu(driver));
        ClickRect(g_titleMenu->itemRects[CTitleMenu::ITEM_LOAD - 1]);
        ASSERT_TRUE(driver.RunUntilMode(MODE_LOAD, 400));
        ASSERT_NO_FATAL_FAILURE(RunToSlotsInput(driver, &LoadScreenSlots));
        ClickRect(LoadScreenSlots()->slotRects[0]);
        ASSERT_EQ(LoadScreenSlots()->confirmOpen, 1);
        ClickRect(LoadScreenSlots()->buttonRects[0]);
        for (int i = 0; i < 2000 && driver.Mode() == MODE_LOAD; ++i) driver.RunFrames(1);
        Settle();
    }

    // The one click: on the first box of an open menu, else on the scene.
    Shot OneClick()
    {
        if (driver.Mode() == MODE_CHOICE) {
            ClickRect(g_scenario->choiceRects[0]);
        } else {
            ClickAt(400, 300);
        }
        driver.MoveMouse(5, 5);
        driver.RunFor(300);
        return Take(driver);
    }
    CGameDriver driver;
};

class WindowTypeSaveLoadTest : public WindowSaveLoadTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTypeSaveLoadTest, ALoadedGameGoesOnAsThePlayedOne)
{
    const WindowCase& c = GetParam();
    const std::string script = std::string(c.name) + ".s";
    WriteStory(script, Script(c));
    ASSERT_NO_FATAL_FAILURE(StartScript(script));
    ASSERT_NO_FATAL_FAILURE(RunToThePlace(StopOf(c)));
    if (c.place == Place::Choice) {
        ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    }
    ASSERT_NO_FATAL_FAILURE(SaveHere());
    const int playedMode = driver.Mode();
    const Shot played = Take(driver);
    const Shot playedNext = OneClick();
    const std::string playedName = g_scenario->plateName;
    driver.Shutdown();
    // The pick of the one click is forgotten, so that both menus show it
    // untaken: the settings file goes, and the flags in memory.
    std::filesystem::remove(Dir() / "sav2" / "Config.dat");
    for (int choice = 1; choice <= 2; ++choice) g_config.SetChoiceSeen(3 * 1 + choice - 1, 0);

    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle());
    EXPECT_EQ(g_scenario->windowType, c.windowType);
    EXPECT_EQ(driver.Mode(), playedMode);
    const Shot loaded = Take(driver);
    const Shot loadedNext = OneClick();
    WritePicture(std::string(c.name) + "-played", played);
    WritePicture(std::string(c.name) + "-loaded", loaded);
    WritePicture(std::string(c.name) + "-played-next", playedNext);
    WritePicture(std::string(c.name) + "-loaded-next", loadedNext);
    EXPECT_EQ(Differing(played, loaded), 0) << "the loaded frame";
    EXPECT_EQ(Differing(playedNext, loadedNext), 0) << "the frame after one click";
    EXPECT_EQ(g_scenario->plateName, playedName);
    for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

INSTANTIATE_TEST_SUITE_P(Places, WindowTypeSaveLoadTest,
                         ::testing::Values(WindowCase{"bottom_text", WINDOW_BOTTOM, Place::Text},
                                           WindowCase{"bottom_choice", WINDOW_BOTTOM, Place::Choice},
                                           WindowCase{"bottom_wait", WINDOW_BOTTOM, Place::SoundWait},
                                           WindowCase{"vertical_text", WINDOW_VERTICAL, Place::Text},
                                           WindowCase{"vertical_choice", WINDOW_VERTICAL, Place::Choice},
                                           WindowCase{"vertical_wait", WINDOW_VERTICAL, Place::SoundWait},
                                           WindowCase{"cinema_text", WINDOW_CINEMA, Place::Text},
                                           WindowCase{"cinema_choice", WINDOW_CINEMA, Place::Choice},
                                           WindowCase{"cinema_wait", WINDOW_CINEMA, Place::SoundWait}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- faults of play ----

// The white of the text on the band, to within its smoothing.
bool Lit(uint32_t pixel) { return (pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) > 0xC0; }

// The vertical page under a sound-effect wait stays as it stands: no
// bottom panel, frame line or strip cells over it.
TEST_F(WindowSaveLoadTest, TheVerticalPageStaysAsItIsInASoundWait)
{
    WriteStory("vwait.s", Script(WindowCase{"vwait", WINDOW_VERTICAL, Place::SoundWait}));
    ASSERT_NO_FATAL_FAILURE(StartScript("vwait.s"));
    ASSERT_NO_FATAL_FAILURE(RunToThePlace(Stop::FirstLine));
    const Shot before = Take(driver);
    driver.Click(400, 300);
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_SE, 50));
    driver.RunFor(200);
    ASSERT_EQ(driver.Mode(), MODE_WAIT_SE);
    const Shot waiting = Take(driver);
    WritePicture("vertical-in-wait", waiting);
    EXPECT_EQ(Differing(before, waiting), 0);
}

// The speaker's name stays with its line: through a second save made
// after a load, and under the choice that follows the line.
TEST_F(WindowSaveLoadTest, TheSpeakersNameComesBackThroughEverySave)
{
    WriteStory("name.s", Script(WindowCase{"name", WINDOW_BOTTOM, Place::Choice}));
    ASSERT_NO_FATAL_FAILURE(StartScript("name.s"));
    ASSERT_NO_FATAL_FAILURE(RunToThePlace(Stop::Menu));
    ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    const std::string name = g_scenario->plateName;
    ASSERT_FALSE(name.empty()) << "the line under the menu has its speaker";
    ASSERT_NO_FATAL_FAILURE(SaveHere());
    driver.Shutdown();
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle());
        EXPECT_EQ(g_scenario->plateName, name) << "load " << round;
        std::memset(&g_saveData, 0xA5, sizeof g_saveData.speakerName);
        PackSaveData();
        EXPECT_EQ(std::string(g_saveData.speakerName), name) << "save " << round;
        ASSERT_EQ(driver.Mode(), MODE_CHOICE);
        ASSERT_NO_FATAL_FAILURE(SaveHere());
        driver.Shutdown();
    }
}

// The leftmost lit pixel of the band's rows top to bottom, or -1.
int LeftmostLit(const Shot& shot, int top, int bottom)
{
    int left = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!Lit(shot.frame[y * W + x])) continue;
            if (left < 0 || x < left) left = x;
            break;
        }
    }
    return left;
}

// A cinema line without a break, too long for one line, is centred line by
// line: the first, 36 characters wide, begins on the screen near its left
// edge, and the 5 characters wrapped after it are centred on their own.
TEST_F(WindowSaveLoadTest, ALongCinemaLineIsCentredLineByLine)
{
    WriteStory("long.s", "    bg 1 \"bg01.bmp\"\n    transition 0 0\n    window_type 2\n    set_block 1\n"
                          "    text \"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五。后面的字。\"\n"
                          "    end\n");
    ASSERT_NO_FATAL_FAILURE(StartScript("long.s"));
    ASSERT_NO_FATAL_FAILURE(RunToThePlace(Stop::FirstLine));
    const Shot band = Take(driver);
    WritePicture("cinema-long-line", band);
    ASSERT_EQ(band.frame.size(), size_t(W) * H);
    const int first = LeftmostLit(band, 514, 546);
    EXPECT_GT(first, 0) << "the first characters are cut";
    EXPECT_LT(first, 24);
    const int second = LeftmostLit(band, 548, 578);
    const int centred = 400 - 5 * 11;
    EXPECT_NEAR(second, centred, 8);
}

// 设置 and 确定 over an open choice menu bring the menu back as it stood:
// one copy of the boxes, with their click areas where they are drawn.
TEST_F(WindowSaveLoadTest, SettingsClosedWithOkBringTheMenuBackAsItStood)
{
    WriteStory("menu.s", Script(WindowCase{"menu", WINDOW_BOTTOM, Place::Choice}));
    ASSERT_NO_FATAL_FAILURE(StartScript("menu.s"));
    ASSERT_NO_FATAL_FAILURE(RunToThePlace(Stop::Menu));
    const Shot before = Take(driver);
    const RECT first = g_scenario->choiceRects[0];
    ClickRect(g_buttonHitBottom[BUTTON_CONFIG - 1]);
    ASSERT_TRUE(driver.RunUntilMode(MODE_CONFIG, 20));
    driver.RunFor(1500);
    ClickAt(SETTINGS_OK_X, SETTINGS_OK_Y);
    for (int i = 0; i < 2000 && driver.Mode() == MODE_CONFIG; ++i) driver.RunFrames(1);
    ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    Settle();
    const Shot after = Take(driver);
    WritePicture("choice-after-settings", after);
    EXPECT_EQ(Differing(before, after), 0);
    EXPECT_EQ(g_scenario->choiceRects[0].top, first.top);
}

}  // namespace
