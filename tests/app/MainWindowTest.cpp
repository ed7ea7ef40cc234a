// The process entry and the main window: what creation makes, what the
// teardown leaves, the close question, keys, Alt+Enter, Alt+F4, the mouse,
// focus loss, the second copy and the "sav2" folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Display.h"
#include "app/Keyboard.h"
#include "app/MainWndProc.h"
#include "app/Mouse.h"
#include "app/WinMain.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/headless/FrameCapture.h"
#include "platform/headless/Input.h"
#include "resource/Folders.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

using MainWindowTest = ShellTest;

// Looks at the state the fixture's start leaves behind, before the test itself runs a frame or
// serves a message.
TEST_F(MainWindowTest, CreationMakesEveryObjectAndStartsInTheOpening) {
    ASSERT_NE(g_app, nullptr);
    EXPECT_EQ(g_app->mode, MODE_OPENING);
    EXPECT_EQ(g_app->hwnd, driver.Window());
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    EXPECT_NE(g_display, nullptr);
    EXPECT_NE(g_folders, nullptr);
    EXPECT_NE(g_mouse, nullptr);
    EXPECT_NE(g_keyboard, nullptr);
    EXPECT_NE(g_font, nullptr);
    EXPECT_NE(g_scenario, nullptr);
    for (int slot : {CDIB_SCREEN, CDIB_SCENE}) {
        ASSERT_NE(cdib[slot], nullptr) << slot;
        EXPECT_EQ(cdib[slot]->GetWidth(), 800);
        EXPECT_EQ(cdib[slot]->GetHeight(), 600);
        // Checks the last pixel, which also proves that the full 800 by 600 area is addressable.
        // The mask drops the top byte, as only the 24 colour bits matter.
        EXPECT_EQ(cdib[slot]->GetPixel(799, 599) & 0xFFFFFFu, 0u);
    }
    // The general slots from 1 upwards start empty, so neither of the two pictures above may lie
    // in this range.
    for (int slot = 1; slot < CDIB_GENERAL_COUNT; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_EQ(FindWindow("Quelmar", "Tovaline"), driver.Window());
}

TEST_F(MainWindowTest, TheFirstPaintShowsTheBlackScreenPicture) {
    const std::vector<uint32_t>& frame = driver.PresentedFrame();
    ASSERT_EQ(frame.size(), 800u * 600u);
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 480,000 failures.
    for (uint32_t p : frame) ASSERT_EQ(p & 0xFFFFFFu, 0u);
}

TEST_F(MainWindowTest, PaintCopiesTheScreenPicture) {
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x123456);
    // Drawing into the picture does not change the window by itself. The invalidation asks for a
    // paint, and draining the messages carries it out.
    InvalidateRect(driver.Window(), nullptr, false);
    driver.DrainMessages();
    // The frame is stored row by row, 800 pixels each, so 300 * 800 + 400 is the pixel at x 400, y
    // 300.
    EXPECT_EQ(driver.PresentedFrame()[300 * 800 + 400] & 0xFFFFFFu, 0x123456u);
}

TEST_F(MainWindowTest, TheWindowIsCentredWithItsCaption) {
    RECT r{};
    ASSERT_TRUE(GetWindowRect(driver.Window(), &r));
    // The caption adds to the height but nothing adds to the width, so the vertical centring uses
    // the outer height while the horizontal one uses plain 800.
    const int outerHeight = 600 + headless::HEADLESS_CAPTION_HEIGHT;
    EXPECT_EQ(r.left, (headless::HEADLESS_SCREEN_WIDTH - 800) / 2);
    EXPECT_EQ(r.top, (headless::HEADLESS_SCREEN_HEIGHT - outerHeight) / 2);
    // Masking lets the window carry further style bits, as long as every bit of MAIN_WINDOW_STYLE
    // is set.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(driver.Window(), GWL_STYLE)) & MAIN_WINDOW_STYLE, MAIN_WINDOW_STYLE);
}

TEST_F(MainWindowTest, CancellingTheCloseQuestionKeepsTheGameRunning) {
    // The answer has to be queued before the close message is served, because the question is
    // asked and answered while the messages drain.
    driver.AnswerNextMessageBox(IDCANCEL);
    driver.Close();
    driver.DrainMessages();  // no frame runs: only the window's messages
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    const auto box = driver.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Tovaline");
    EXPECT_EQ(box.text, "确定要退出游戏吗？");
    EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(driver.Running());
    EXPECT_NE(g_app, nullptr);
}

// No answer is queued here, and the close still goes through. The whole teardown happens while
// messages drain, without a frame.
TEST_F(MainWindowTest, ClosingTearsDownWritesTheSettingsAndQuits) {
    driver.Close();
    driver.DrainMessages();
    EXPECT_TRUE(driver.Ended());
    EXPECT_EQ(driver.ExitCode(), 0);
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(g_scenario, nullptr);
    EXPECT_EQ(g_display, nullptr);
    EXPECT_EQ(g_font, nullptr);
    EXPECT_EQ(g_mouse, nullptr);
    EXPECT_EQ(g_keyboard, nullptr);
    EXPECT_EQ(g_folders, nullptr);
    for (int slot = 0; slot <= CDIB_SCREEN; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_FALSE(IsWindow(driver.Window()));
    // The settings file has a fixed size, the same 60954 bytes that ConfigAtStartTest writes.
    EXPECT_EQ(std::filesystem::file_size(Path("sav2/Config.dat")), 60954u);
    // The guard is free again: another start succeeds.
    EXPECT_TRUE(driver.Start(dir));
}

// Teardown owns whatever the channel globals point to, so the objects made here are not deleted by
// the test. Filling one slot in each array and the music pointer shows that all three kinds are
// released.
TEST_F(MainWindowTest, CreationEmptiesAndTeardownDeletesTheSoundChannels) {
    for (CSe* se : g_se) EXPECT_EQ(se, nullptr);
    for (CVoice* voice : g_voice) EXPECT_EQ(voice, nullptr);
    g_se[3] = new CSe;
    g_voice[19] = new CVoice;
    g_bgm = new CBgm;
    driver.Shutdown();
    EXPECT_EQ(g_se[3], nullptr);
    EXPECT_EQ(g_voice[19], nullptr);
    EXPECT_EQ(g_bgm, nullptr);
}

TEST_F(MainWindowTest, AltF4AsksTheCloseQuestion) {
    driver.AnswerNextMessageBox(IDCANCEL);
    // Alt goes down first, so that F4 arrives as a system key; F4 alone would not ask to close.
    driver.KeyDown(VK_MENU);
    driver.KeyDown(VK_F4);
    driver.DrainMessages();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, CLOSE_QUESTION);
    EXPECT_TRUE(driver.Running());
}

struct AltEnterCase {
    GameMode mode;
    bool toggles;
};

// Takes WithParamInterface rather than TestWithParam, because ShellTest already brings the test
// base class and a second one would clash.
class AltEnterTest : public ShellTest, public ::testing::WithParamInterface<AltEnterCase> {};

TEST_P(AltEnterTest, TogglesFullScreenExceptDuringTheOpeningMovie) {
    const AltEnterCase c = GetParam();
    g_app->mode = c.mode;
    driver.KeyDown(VK_MENU);
    driver.KeyDown(VK_RETURN);
    driver.KeyUp(VK_RETURN);
    driver.KeyUp(VK_MENU);
    driver.DrainMessages();
    EXPECT_EQ(g_config.fullScreen, c.toggles ? 1 : 0);
    EXPECT_EQ(g_display->fullScreen, c.toggles ? 1 : 0);
    // Compares the whole list of display switches, so a switch made and then undone during the
    // opening movie would also fail.
    EXPECT_EQ(headless::FullScreenChanges(), c.toggles ? std::vector<bool>{true} : std::vector<bool>{});
    if (!c.toggles) return;
    RECT r{};
    GetWindowRect(driver.Window(), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
    // Exact equality here: the caption and the other window bits must be gone, leaving only the
    // popup style.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(driver.Window(), GWL_STYLE)), WS_POPUP);
}

INSTANTIATE_TEST_SUITE_P(Modes, AltEnterTest,
                         ::testing::Values(AltEnterCase{MODE_OPENING_MOVIE, false}, AltEnterCase{MODE_STAFF_MOVIE, true},
                                           AltEnterCase{MODE_TITLE, true}, AltEnterCase{MODE_MESSAGE, true}));

// A round trip must restore both position and style. Top and bottom are compared as well, since a
// caption left out of the calculation would shift or shorten the window.
TEST_F(MainWindowTest, TogglingTwiceReturnsToTheCentredWindow) {
    RECT before{};
    GetWindowRect(driver.Window(), &before);
    for (int i = 0; i < 2; ++i) {
        driver.KeyDown(VK_MENU);
        driver.KeyDown(VK_RETURN);
        driver.KeyUp(VK_RETURN);
        driver.KeyUp(VK_MENU);
        driver.DrainMessages();
        driver.RunFrames(1);  // the frame that lets the releases through
        driver.DrainMessages();
    }
    RECT after{};
    GetWindowRect(driver.Window(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(driver.Window(), GWL_STYLE)), MAIN_WINDOW_STYLE);
    EXPECT_EQ(g_config.fullScreen, 0);
    EXPECT_EQ(headless::FullScreenChanges(), (std::vector<bool>{true, false}));
}

// Leaving full screen at exit restores the display but must not change the setting. The list shows
// the switch back, while the first byte of the file stays 1, so the next start opens in full
// screen again.
TEST_F(MainWindowTest, FullScreenAtExitIsUndoneBeforeTheSettingsAreWritten) {
    driver.KeyDown(VK_MENU);
    driver.KeyDown(VK_RETURN);
    driver.DrainMessages();
    driver.Shutdown();
    EXPECT_EQ(headless::FullScreenChanges(), (std::vector<bool>{true, false}));
    std::ifstream in(Path("sav2/Config.dat"), std::ios::binary);
    ASSERT_TRUE(in);
    EXPECT_EQ(in.get(), 1);  // ConfigData.fullScreen
}

TEST_F(MainWindowTest, EnterAndCtrlReachTheMouseRecord) {
    driver.KeyDown(VK_RETURN);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, 1);
    driver.RunFrames(1);  // held for a frame, so the release comes at once
    driver.KeyUp(VK_RETURN);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, 0);
    driver.HoldCtrl(true);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->ctrl, 1);
}

// The test sends no release for Ctrl or the right button, so the zeros can come only from the loss
// of focus. The two ASSERTs make sure both were down before.
TEST_F(MainWindowTest, LosingTheFocusReleasesCtrlAndTheButtons) {
    driver.HoldCtrl(true);
    headless::ScheduleButton(driver.Now(), 1, true, 10, 10);
    driver.DrainMessages();
    ASSERT_EQ(g_mouse->ctrl, 1);
    ASSERT_EQ(g_mouse->right, 1);
    driver.LoseFocus();
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->ctrl, 0);
    EXPECT_EQ(g_mouse->right, 0);
    // The high bit of GetKeyState means the key is down, so the key state itself is released too,
    // not just the mouse record.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(MainWindowTest, KeypadArrowsAreSampledOnlyByListedKeys) {
    driver.KeyDown(VK_NUMPAD8);
    driver.DrainMessages();
    EXPECT_EQ(g_keyboard->up, 0);
    // Escape is a listed key and starts the poll, which then finds keypad 8 still held and sets
    // the up flag.
    driver.KeyDown(VK_ESCAPE);
    driver.DrainMessages();
    EXPECT_EQ(g_keyboard->up, 1);
}

TEST_F(MainWindowTest, MouseMovesAndClicks) {
    // Both values lie outside the 800 by 600 client area and must come through without being
    // clamped.
    driver.MoveMouse(-5, 700);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->x, -5);
    EXPECT_EQ(g_mouse->y, 700);
    driver.Click(100, 120);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, 1);
    EXPECT_EQ(g_mouse->x, 100);
    // The click's release is due after PRESS_HOLD_MS; the extra 10 ms make sure it has been
    // served.
    driver.RunFor(CGameDriver::PRESS_HOLD_MS + 10);
    EXPECT_EQ(g_mouse->left, 0);
}

TEST_F(MainWindowTest, ASecondCopyRaisesTheFirstAndEndsWithZero) {
    // The address of a local serves as an instance handle for the second copy. The exit code
    // starts at -1, so the 0 below must have been written by StartInstance.
    char instance = 0;
    int exitCode = -1;
    EXPECT_EQ(StartInstance(&instance, SW_SHOW, &exitCode), nullptr);
    EXPECT_EQ(exitCode, 0);
    // The second copy only leaves a request. The window is raised when the first copy's own loop
    // takes its next step.
    EXPECT_EQ(headless::RaiseCount(), 0);
    driver.Step();  // the first copy's loop serves the request
    EXPECT_EQ(headless::RaiseCount(), 1);
    EXPECT_EQ(FindWindow("Quelmar", nullptr), driver.Window());
    EXPECT_TRUE(driver.Running());
}

TEST_F(MainWindowTest, TheSaveFolderExistsBeforeTheFirstFrame) {
    EXPECT_EQ(driver.FramesRun(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Path("sav2")));
}

// Puts a plain file where the save folder should go, so that the folder cannot be created at
// start.
class SaveFolderIsAFileTest : public ShellTest {
    void BeforeStart() override { std::ofstream(Path("sav2")) << "x"; }
};

TEST_F(SaveFolderIsAFileTest, TheGameRunsWithoutIt) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("sav2")));
    EXPECT_EQ(driver.RunFrames(5), 5);
    // Confirms the setup: creating the folder really fails here, reported as 0, so the five frames
    // above ran without it.
    EXPECT_EQ(MakeDirectories(GetCurrentDir() + "\\sav2"), 0);
}

// Prepares a settings file before the game starts. The block has the full file size and is zero
// apart from three bytes, so each value checked afterwards comes from a known offset.
class ConfigAtStartTest : public ShellTest {
    void BeforeStart() override {
        std::filesystem::create_directories(Path("sav2"));
        std::vector<char> block(60954, 0);
        block[0x00] = 1;   // fullScreen
        block[0x01] = 50;  // textSpeed
        block[0x1B] = 1;   // skipEffects
        std::ofstream(Path("sav2/Config.dat"), std::ios::binary).write(block.data(), block.size());
    }
};

// The settings are read after the scenario object exists and before the
// full-screen switch.
TEST_F(ConfigAtStartTest, SettingsAreReadIntoTheScenarioAndFullScreenFollows) {
    EXPECT_EQ(g_config.fullScreen, 1);
    EXPECT_EQ(g_scenario->skipEffects, 1);
    EXPECT_EQ(g_display->fullScreen, 1);
    // Exactly one switch: starting in full screen must not toggle back and forth.
    EXPECT_EQ(headless::FullScreenChanges(), (std::vector<bool>{true}));
}

}  // namespace
