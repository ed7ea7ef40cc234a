// The exit dialog in the running game: where each item and answer leads
// (back to the story, the question and back, the title, the scene replay
// list in replay mode, the end of the program), the right button and
// Escape, the sheet and item rectangle of replay mode, leaving the story's
// looping sound behind, the dimmed story and the panels on screen, and the
// cursor glide onto the default buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/headless/FrameCapture.h"
#include "scenario/Scenario.h"
#include "screens/ExitDialog.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

// A mode without a handler stands for the story the dialog opened over.
constexpr GameMode STORY_MODE = 7;

// Each panel has a colour of its own, so one pixel read back tells which panel is showing. STORY
// halves exactly to 0x404040 when dimmed. FLASH has that same value, so the tests check the flash
// by the dialog's state and not by colour.
constexpr uint32_t STORY = 0x808080;
constexpr uint32_t MAIN_PANEL = 0x2050A0;
constexpr uint32_t MAIN_PANEL_REPLAY = 0x20A050;
constexpr uint32_t QUESTION_LEAVE = 0x703020;
constexpr uint32_t QUESTION_QUIT = 0x602070;
constexpr uint32_t HIGHLIGHT = 0xE0E040;
constexpr uint32_t FLASH = 0x404040;

// Two cells across and two down for panels of 340 by 189: 2 * 340 = 680 and 2 * 189 = 378.
// FillCell also uses SHEET_W as the row stride.
constexpr int SHEET_W = 680;
constexpr int SHEET_H = 378;

// Centres of the items and answers.
constexpr int LEAVE_X = 406, LEAVE_Y = 291;
constexpr int QUIT_X = 397, QUIT_Y = 356;
constexpr int BACK_X = 516, BACK_Y = 400;
constexpr int YES_X = 355, YES_Y = 351;
constexpr int NO_X = 477, NO_Y = 351;

// Drops the top byte, so a screen pixel compares equal to the constants above whatever its alpha
// is.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Compares red, green and blue separately, so one channel that is far off cannot hide behind two
// that match. With the default tolerance, 0x42 passes against 0x40 and 0x43 fails. The top byte is
// ignored.
bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        // Both bytes become int before the subtraction, because an unsigned difference such as
        // 0x3F - 0x40 would wrap to a huge value.
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Writes an opaque rectangle into the row-major sheet. Nothing is clipped, so the cell must lie
// wholly inside SHEET_W by SHEET_H.
void FillCell(std::vector<uint32_t>& pixels, int x, int y, int w, int h, uint32_t rgb)
{
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) pixels[size_t(row) * SHEET_W + col] = 0xFF000000u | rgb;
}

// A sheet whose cells each carry one colour.
std::vector<uint32_t> Sheet(uint32_t mainPanel)
{
    // Pixels that no cell covers stay 0, alpha included, while FillCell sets alpha to 0xFF.
    std::vector<uint32_t> pixels(size_t(SHEET_W) * SHEET_H, 0);
    // The main panel takes the top right quarter and the two questions the left half. The bottom
    // right quarter holds the highlights and flashes in bands starting at y 189, 245, 301 and 337,
    // which must not overlap.
    FillCell(pixels, 340, 0, 340, 189, mainPanel);
    FillCell(pixels, 0, 0, 340, 189, QUESTION_LEAVE);
    FillCell(pixels, 0, 189, 340, 189, QUESTION_QUIT);
    FillCell(pixels, 340, 189, 232, 56, HIGHLIGHT);  // item 1 and 2 highlights
    FillCell(pixels, 572, 189, 80, 16, HIGHLIGHT);
    FillCell(pixels, 340, 245, 206, 56, FLASH);      // item 1 and 2 flashes
    FillCell(pixels, 572, 205, 80, 16, FLASH);
    FillCell(pixels, 340, 301, 201, 36, HIGHLIGHT);  // Yes, No
    FillCell(pixels, 340, 337, 201, 36, FLASH);
    return pixels;
}

class ExitDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-exit", {"patch1", "patch2", "se"});
        BmpWriterOptions options;
        options.bitCount = 32;
        // The two sheets share one layout and differ only in the main panel's colour, which is how
        // a test sees the sheet that was loaded.
        WriteBmpFile((dir / "patch2" / "EXIT_P.bmp").string(), SHEET_W, SHEET_H, Sheet(MAIN_PANEL), options);
        WriteBmpFile((dir / "patch2" / "EXIT_P01.bmp").string(), SHEET_W, SHEET_H, Sheet(MAIN_PANEL_REPLAY),
                     options);
        OggSpec tone;
        tone.frames = 4410;
        WriteOggFile((dir / "se" / "sys_a002.ogg").string(), tone);
    }
    void TearDown() override
    {
        // The game is shut down before its folder is deleted. gtest runs TearDown after a failed
        // ASSERT too, so the folder goes away in that case as well.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // The game opens the dialog over a grey story.
    void Open(bool replay = false, bool glide = false)
    {
        // ASSERT macros return from the enclosing function, which must therefore be void. A
        // failure here leaves Open only, not the test that called it.
        ASSERT_TRUE(driver.Start(dir.string()));
        // The settings, the grey screen and the return mode are all in place before the mode is
        // switched, and no frame runs in between, so the dialog's first frame already finds them.
        g_config.cursorAutoMove = glide ? 1 : 0;
        g_scenario->replayMode = replay ? 1 : 0;
        cdib[CDIB_SCREEN]->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, STORY);
        // The routes that go back expect to end in exactly this mode.
        g_app->returnMode = STORY_MODE;
        g_app->mode = MODE_EXIT_DIALOG;
    }
    // Looks at the state between frames, before running the next one, so a state already reached
    // costs no frame. A state that starts and ends within a single frame would not be seen.
    bool RunUntilState(uint8_t state, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (g_exitDialog != nullptr && g_exitDialog->state == state) return true;
            // Gives up early once the game has ended or the dialog was left, since the state can
            // no longer come.
            if (!driver.Running() || driver.Mode() != MODE_EXIT_DIALOG) return false;
            driver.RunFrames(1);
        }
        // The loop checks before each frame, so the result of the last frame still has to be
        // looked at here.
        return g_exitDialog != nullptr && g_exitDialog->state == state;
    }
    // Runs until the mode leaves the dialog (or the game ends).
    void RunUntilLeft(int maxFrames = 400)
    {
        // Reaching the frame limit is not reported, so callers check the mode or the end of the
        // program themselves.
        for (int i = 0; i < maxFrames && driver.Running() && driver.Mode() == MODE_EXIT_DIALOG; ++i)
            driver.RunFrames(1);
    }
    void ClickAt(int x, int y)
    {
        driver.Click(x, y);
        // The frame lets the dialog handle the click, so its new state can be read as soon as this
        // returns.
        driver.RunFrames(1);
    }
    // Reads the game's own screen picture, not the frame handed to the window;
    // DimmedStoryAndPanels fetches that one from the driver.
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- where the items lead ----

enum class Press { Left, Right, Escape };

// One path through the dialog. Rows with asked false end after the item, and their answer fields
// are only fillers.
struct RouteCase {
    const char* name;
    bool replay;
    Press itemPress;
    int itemX, itemY;
    Press answerPress;  // unused when the item asks nothing
    int answerX, answerY;
    int mode;           // the mode after the dialog; -1: the program ended
    bool asked;         // the question panel came
};

class ExitDialogRouteTest : public ExitDialogTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    // Escape has no position, so x and y count only for the two mouse buttons.
    void Do(Press press, int x, int y)
    {
        switch (press) {
        case Press::Left: driver.Click(x, y); break;
        case Press::Right: driver.RightClick(x, y); break;
        case Press::Escape: driver.PressKey(platform::VK_ESCAPE); break;
        }
        driver.RunFrames(1);
    }
};

TEST_P(ExitDialogRouteTest, ItemsAndAnswersLeadOn)
{
    const RouteCase& c = GetParam();
    Open(c.replay);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    // The pointer rests on the spot for one frame before the press, so hovering and pressing are
    // handled in separate frames.
    driver.MoveMouse(c.itemX, c.itemY);
    driver.RunFrames(1);
    Do(c.itemPress, c.itemX, c.itemY);
    EXPECT_EQ(g_exitDialog->state, CExitDialog::STATE_FLASH_ITEM);
    EXPECT_NE(g_se[0], nullptr);  // the click sound
    bool asked = false;
    if (c.asked) {
        // The question is waited for only in rows that expect one. In the others a question panel
        // would hold the mode in the dialog, and the mode check below would fail.
        asked = RunUntilState(CExitDialog::STATE_QUESTION_INPUT);
        ASSERT_TRUE(asked);
        driver.MoveMouse(c.answerX, c.answerY);
        driver.RunFrames(1);
        Do(c.answerPress, c.answerX, c.answerY);
        EXPECT_EQ(g_exitDialog->state, CExitDialog::STATE_FLASH_ANSWER);
    }
    RunUntilLeft();
    if (c.mode < 0) {
        driver.RunFrames(5);  // the quit message ends the loop
        EXPECT_TRUE(driver.Ended());
        return;
    }
    // The game must still be running before its mode and pictures are looked at.
    ASSERT_TRUE(driver.Running());
    EXPECT_EQ(g_app->mode, c.mode);
    if (c.mode == STORY_MODE) {
        // Back in the story with the undimmed screen and the pictures gone.
        EXPECT_EQ(ScreenAt(10, 10), STORY);
        for (int slot = 30; slot <= 34; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    }
}

// The right click at (100, 100) is off the panel, and Escape is pressed with the pointer on item
// 1, yet both must lead back to the story. The row names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, ExitDialogRouteTest,
    ::testing::Values(
        RouteCase{"back", false, Press::Left, BACK_X, BACK_Y, Press::Left, 0, 0, STORY_MODE, false},
        RouteCase{"right_click_is_back", false, Press::Right, 100, 100, Press::Left, 0, 0, STORY_MODE, false},
        RouteCase{"escape_is_back", false, Press::Escape, LEAVE_X, LEAVE_Y, Press::Left, 0, 0, STORY_MODE, false},
        RouteCase{"leave_yes", false, Press::Left, LEAVE_X, LEAVE_Y, Press::Left, YES_X, YES_Y, MODE_TITLE, true},
        RouteCase{"leave_yes_replay", true, Press::Left, LEAVE_X, LEAVE_Y, Press::Left, YES_X, YES_Y,
                  MODE_SCENE_REPLAY, true},
        // The replay sheet's item 1 reaches x 535.
        RouteCase{"leave_far_right_replay", true, Press::Left, 530, LEAVE_Y, Press::Left, YES_X, YES_Y,
                  MODE_SCENE_REPLAY, true},
        RouteCase{"quit_yes", false, Press::Left, QUIT_X, QUIT_Y, Press::Left, YES_X, YES_Y, -1, true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// Counterpart of the leave_far_right_replay row: x 530 lies between the right edges 509 and 535,
// so the same click hits in replay mode and misses here.
TEST_F(ExitDialogTest, OutsideReplayItemOneEndsAtX509)
{
    Open();
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    EXPECT_EQ(g_exitDialog->itemRects[0].right, 509);
    ClickAt(530, LEAVE_Y);
    EXPECT_EQ(g_exitDialog->state, CExitDialog::STATE_MAIN_INPUT);  // nothing chosen
    // The slot for the click sound is still empty, so the miss made no sound either.
    EXPECT_EQ(g_se[0], nullptr);
}

// No (by click or by the right button) brings the main panel back, and it
// works again from there.
TEST_F(ExitDialogTest, NoBringsTheMainPanelBack)
{
    Open();
    // All three rounds run in one game without a restart, so each also shows that the panel
    // brought back by the round before still takes input.
    for (const Press press : {Press::Left, Press::Right, Press::Escape}) {
        ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
        ClickAt(QUIT_X, QUIT_Y);
        ASSERT_TRUE(RunUntilState(CExitDialog::STATE_QUESTION_INPUT));
        EXPECT_EQ(g_exitDialog->item, CExitDialog::ITEM_QUIT);
        if (press == Press::Left) {
            ClickAt(NO_X, NO_Y);
        } else if (press == Press::Right) {
            driver.RightClick(YES_X, YES_Y);  // anywhere, even on Yes
            driver.RunFrames(1);
        } else {
            driver.PressKey(platform::VK_ESCAPE);
            driver.RunFrames(1);
        }
        EXPECT_EQ(g_exitDialog->answer, CExitDialog::ANSWER_NO);
        // The way back goes through the slide again, not straight to input; the next round then
        // waits for the slide to finish.
        ASSERT_TRUE(RunUntilState(CExitDialog::STATE_SLIDE_MAIN));
    }
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    EXPECT_TRUE(driver.Running());
    EXPECT_EQ(g_app->mode, MODE_EXIT_DIALOG);
    // The main panel again, with item 1 lit under the cursor.
    driver.MoveMouse(LEAVE_X, LEAVE_Y);
    driver.RunFrames(1);
    EXPECT_TRUE(Near(ScreenAt(LEAVE_X, LEAVE_Y), HIGHLIGHT));
    // The point (235, 235) is on the panel but outside the items, so it shows the panel's own
    // colour. A question left standing would give QUESTION_QUIT here.
    EXPECT_TRUE(Near(ScreenAt(235, 235), MAIN_PANEL));
}

TEST_F(ExitDialogTest, LeavingStopsTheStorysLoopingSound)
{
    Open();
    // The slot takes over the raw pointer; the test never deletes it and expects the slot to be
    // empty once the story is left.
    g_se[1] = new CSe();
    std::strcpy(g_app->loopSeName, "rain.ogg");
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    ClickAt(LEAVE_X, LEAVE_Y);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_QUESTION_INPUT));
    ClickAt(YES_X, YES_Y);
    RunUntilLeft();
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_EQ(g_se[1], nullptr);
    // The name has to be cleared along with the slot, so nothing still names the loop after the
    // story is gone.
    EXPECT_STREQ(g_app->loopSeName, "");
}

// ---- what is on screen ----

TEST_F(ExitDialogTest, DimmedStoryAndPanels)
{
    Open();
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    // Dimming halves each channel: 0x80 becomes 0x40, and Near accepts 0x3E to 0x42.
    EXPECT_TRUE(Near(ScreenAt(10, 10), 0x404040)) << std::hex << ScreenAt(10, 10);
    EXPECT_TRUE(Near(ScreenAt(235, 235), MAIN_PANEL));
    // One row above the panel's top edge still shows the dimmed story, which pins the slide's end
    // position to the pixel.
    EXPECT_TRUE(Near(ScreenAt(235, 227), 0x404040));  // the panel's final top is 228
    driver.MoveMouse(LEAVE_X, LEAVE_Y);
    driver.RunFrames(1);
    EXPECT_TRUE(Near(ScreenAt(LEAVE_X, LEAVE_Y), HIGHLIGHT));
    driver.RunFrames(1);  // the lit item is painted
    const std::vector<uint32_t>& shown = driver.PresentedFrame();
    // WritePng reads a full client area from the raw pointer, so the size is checked first. The
    // picture is for viewing; no check depends on it.
    ASSERT_EQ(shown.size(), size_t(platform::CLIENT_WIDTH) * platform::CLIENT_HEIGHT);
    WritePng((std::filesystem::temp_directory_path() / "vn-exit-dialog.png").string(), shown.data(),
             platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, platform::CLIENT_WIDTH);
    // Leaving the item restores the plain panel.
    driver.MoveMouse(100, 100);
    driver.RunFrames(1);
    EXPECT_TRUE(Near(ScreenAt(LEAVE_X, LEAVE_Y), MAIN_PANEL));

    ClickAt(LEAVE_X, LEAVE_Y);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_QUESTION_INPUT));
    // The point that showed MAIN_PANEL before now shows the question belonging to the item
    // clicked.
    EXPECT_TRUE(Near(ScreenAt(235, 235), QUESTION_LEAVE));
    driver.MoveMouse(NO_X, NO_Y);
    driver.RunFrames(1);
    EXPECT_TRUE(Near(ScreenAt(NO_X, NO_Y), HIGHLIGHT));
    driver.MoveMouse(100, 100);
    driver.RunFrames(1);
    EXPECT_TRUE(Near(ScreenAt(NO_X, NO_Y), QUESTION_LEAVE));  // the row restored
}

TEST_F(ExitDialogTest, ReplayModeUsesItsOwnSheet)
{
    Open(true);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    EXPECT_TRUE(Near(ScreenAt(235, 235), MAIN_PANEL_REPLAY));
    // Item 1 is 26 pixels wider here than outside replay mode, where it ends at 509.
    EXPECT_EQ(g_exitDialog->itemRects[0].right, 535);
}

// The panel slides 34 pixels down while it fades in over 300 ms; Ctrl
// ends the fade and the slide at once.
TEST_F(ExitDialogTest, SlideInTakesItsTimeAndCtrlEndsIt)
{
    Open();
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_SLIDE_MAIN));
    const uint64_t begin = driver.Now();
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    // The time runs from the first look that finds the slide under way. It must not be shorter
    // than SLIDE_MS, and the extra 30 ms leave room for the steps between frames.
    EXPECT_GE(driver.Now() - begin, CExitDialog::SLIDE_MS);
    EXPECT_LT(driver.Now() - begin, CExitDialog::SLIDE_MS + 30);

    // Starts over in the same folder, which stays in place until TearDown.
    driver.Shutdown();
    Open();
    // Ctrl is already down before the dialog's first frame, so the fade is cut short as well as
    // the slide.
    driver.HoldCtrl(true);
    driver.RunFrames(1);
    const uint64_t start = driver.Now();
    // At most six frames are allowed, and under 50 ms in all, against 300 ms for the slide alone.
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT, 6));
    EXPECT_LT(driver.Now() - start, 50u);
    driver.HoldCtrl(false);
}

// ---- cursor glide ----

struct GlideCase {
    const char* name;
    bool replay;
    int item;  // 0: glide onto item 1; else the item whose question opens
    int16_t x, y;
};

class ExitDialogGlideTest : public ExitDialogTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ExitDialogGlideTest, GlidesOntoTheDefaultButtonIn150Ms)
{
    const GlideCase& c = GetParam();
    Open(c.replay, true);
    // Starts the pointer far from every target, so the glide has a real distance to cover.
    driver.MoveMouse(100, 500);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_GLIDE));
    uint8_t after = CExitDialog::STATE_MAIN_INPUT;
    // For the question rows the first glide, onto item 1, runs to its end. Then the item is
    // clicked, and the glide onto Yes is the one measured below.
    if (c.item != 0) {
        ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
        driver.MoveMouse(c.item == 1 ? LEAVE_X : QUIT_X, c.item == 1 ? LEAVE_Y : QUIT_Y);
        driver.RunFrames(1);
        ClickAt(c.item == 1 ? LEAVE_X : QUIT_X, c.item == 1 ? LEAVE_Y : QUIT_Y);
        ASSERT_TRUE(RunUntilState(CExitDialog::STATE_GLIDE));
        after = CExitDialog::STATE_QUESTION_INPUT;
    }
    EXPECT_EQ(g_exitDialog->glideTarget[0], c.x);
    EXPECT_EQ(g_exitDialog->glideTarget[1], c.y);
    // The glide state serves both panels; nextState says which input state follows it.
    EXPECT_EQ(g_exitDialog->nextState, after);
    const uint64_t begin = driver.Now();
    // The list of warps keeps growing through the test, so only entries beyond this count belong
    // to the measured glide.
    const size_t warpsBefore = platform::headless::CursorWarps().size();
    ASSERT_TRUE(RunUntilState(after));
    EXPECT_GE(driver.Now() - begin, CExitDialog::GLIDE_MS);
    EXPECT_LT(driver.Now() - begin, CExitDialog::GLIDE_MS + 30);
    const std::vector<platform::POINT> warps = platform::headless::CursorWarps();
    // At least three new warps are required; a single jump to the button would add only one.
    ASSERT_GT(warps.size(), warpsBefore + 2);  // a glide, not a jump
    EXPECT_EQ(warps.back().x, c.x);
    EXPECT_EQ(warps.back().y, c.y);
}

// Moving item 1's right edge from 509 to 535 shifts its centre by half of 26, from 406 to 419. Yes
// sits at the same place in both questions.
INSTANTIATE_TEST_SUITE_P(Targets, ExitDialogGlideTest,
                         ::testing::Values(GlideCase{"item_one", false, 0, 406, 291},
                                           GlideCase{"item_one_replay", true, 0, 419, 291},
                                           GlideCase{"yes_of_leave", false, 1, 355, 351},
                                           GlideCase{"yes_of_quit", false, 2, 355, 351}),
                         [](const ::testing::TestParamInfo<GlideCase>& info) { return info.param.name; });

TEST_F(ExitDialogTest, WithoutTheSettingNoGlide)
{
    Open(false, false);
    driver.MoveMouse(100, 500);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_SLIDE_MAIN));
    // Counted once the slide has begun, after the test's own mouse move, so any later warp would
    // come from the dialog.
    const size_t warpsBefore = platform::headless::CursorWarps().size();
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_MAIN_INPUT));
    EXPECT_EQ(platform::headless::CursorWarps().size(), warpsBefore);
}

TEST_F(ExitDialogTest, CtrlEndsTheGlideAtTheTarget)
{
    Open(false, true);
    driver.MoveMouse(100, 500);
    ASSERT_TRUE(RunUntilState(CExitDialog::STATE_GLIDE));
    // Pressed only after the glide has begun, so the slide before it ran its full time and the
    // glide alone is cut short.
    driver.HoldCtrl(true);
    driver.RunFrames(2);
    EXPECT_EQ(g_exitDialog->state, CExitDialog::STATE_MAIN_INPUT);
    const std::vector<platform::POINT> warps = platform::headless::CursorWarps();
    ASSERT_FALSE(warps.empty());
    // The cursor must land on item 1's centre, not stay wherever the glide was when Ctrl went
    // down.
    EXPECT_EQ(warps.back().x, LEAVE_X);
    EXPECT_EQ(warps.back().y, LEAVE_Y);
    driver.HoldCtrl(false);
}

}  // namespace
