// The display-mode switch on the game's main window: what entering and
// leaving full screen keep and restore, the mode it looks for, a display
// without that mode, and the full-screen changes the display records.
#include <gtest/gtest.h>

#include <vector>

#include "app/Display.h"
#include "platform/Display.h"
#include "platform/headless/FrameCapture.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

constexpr int SCREEN_W = headless::HEADLESS_SCREEN_WIDTH;
constexpr int SCREEN_H = headless::HEADLESS_SCREEN_HEIGHT;
constexpr int CAPTION = headless::HEADLESS_CAPTION_HEIGHT;

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

DEVMODE CurrentMode() {
    DEVMODE mode{};
    EnumDisplaySettings(ENUM_CURRENT_SETTINGS, &mode);
    return mode;
}

class DisplayTest : public ShellTest {
protected:
    // A display object of the test's own on the game's window; the game's
    // g_display stays windowed and untouched.
    CDisplay display;
};

TEST_F(DisplayTest, StartsWindowedWithNothingSaved) {
    EXPECT_EQ(display.savedStyle, 0u);
    EXPECT_EQ(display.savedExStyle, 0u);
    EXPECT_EQ(display.desktopBits, 0);
    EXPECT_EQ(display.desktopWidth, 0);
    EXPECT_EQ(display.desktopHeight, 0);
    EXPECT_EQ(display.fullScreen, 0);
}

TEST_F(DisplayTest, EnteringMakesAnOriginPopupAndKeepsTheStylesAndTheDesktop) {
    HWND window = driver.Window();
    SetWindowLong(window, GWL_EXSTYLE, 0x100);  // an extended style to keep
    EXPECT_EQ(display.ToggleFullScreen(window), 1);
    EXPECT_EQ(display.fullScreen, 1);
    EXPECT_EQ(display.savedStyle, MAIN_WINDOW_STYLE);
    EXPECT_EQ(display.savedExStyle, 0x100u);
    EXPECT_EQ(display.desktopBits, 32);
    EXPECT_EQ(display.desktopWidth, SCREEN_W);
    EXPECT_EQ(display.desktopHeight, SCREEN_H);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE)), WS_POPUP);
    // Topmost while it is switched, then placed not topmost.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_EXSTYLE)) & WS_EX_TOPMOST, 0u);
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}));
    EXPECT_TRUE(IsDisplayFullScreen());
    EXPECT_TRUE(headless::IsWindowFullScreen());
    EXPECT_EQ(headless::FullScreenChanges(), std::vector<bool>{true});
    const DEVMODE mode = CurrentMode();
    EXPECT_EQ(mode.pelsWidth, 800u);
    EXPECT_EQ(mode.pelsHeight, 600u);
    EXPECT_EQ(mode.bitsPerPel, 32u);
}

TEST_F(DisplayTest, LeavingRestoresTheStylesAndCentresTheWindow) {
    HWND window = driver.Window();
    SetWindowLong(window, GWL_EXSTYLE, 0x100);
    display.ToggleFullScreen(window);
    EXPECT_EQ(display.ToggleFullScreen(window), 1);
    EXPECT_EQ(display.fullScreen, 0);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE)), MAIN_WINDOW_STYLE);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_EXSTYLE)), 0x100u);
    // The outer size of an 800x600 client with a caption, centred and
    // halved with truncation.
    const int x = (SCREEN_W - CLIENT_WIDTH) / 2;
    const int y = (SCREEN_H - (CLIENT_HEIGHT + CAPTION)) / 2;
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{x, y, x + CLIENT_WIDTH, y + CLIENT_HEIGHT + CAPTION}));
    EXPECT_FALSE(IsDisplayFullScreen());
    EXPECT_EQ(headless::FullScreenChanges(), (std::vector<bool>{true, false}));
    EXPECT_EQ(CurrentMode().pelsWidth, static_cast<uint32_t>(SCREEN_W));
}

TEST_F(DisplayTest, TogglingTwiceReturnsToTheCentredWindowFromAnywhere) {
    HWND window = driver.Window();
    const RECT centred = CentredMainWindowRect();
    SetWindowPos(window, HWND_TOP, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    for (int round = 0; round < 3; ++round) {
        display.ToggleFullScreen(window);
        display.ToggleFullScreen(window);
        EXPECT_TRUE(SameRect(WindowRect(window), centred)) << "round " << round;
        EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE)), MAIN_WINDOW_STYLE);
    }
    EXPECT_EQ(headless::FullScreenChanges(), (std::vector<bool>{true, false, true, false, true, false}));
}

struct ModeListCase {
    const char* name;
    std::vector<DEVMODE> modes;
    bool changes;          // the display goes full screen
    uint32_t frequency;    // of the mode set, when it changes
};

class DisplayModeListTest : public DisplayTest, public ::testing::WithParamInterface<ModeListCase> {};

// The first 800x600 mode at the desktop's depth is taken; without one the
// display stays as it is, and the window still becomes the origin popup.
TEST_P(DisplayModeListTest, LooksForTheFirst800x600ModeAtTheDesktopsDepth) {
    const ModeListCase& c = GetParam();
    SetDisplayModeList(c.modes);
    HWND window = driver.Window();
    display.ToggleFullScreen(window);
    EXPECT_EQ(display.fullScreen, 1);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE)), WS_POPUP);
    EXPECT_TRUE(SameRect(WindowRect(window), RECT{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}));
    EXPECT_EQ(IsDisplayFullScreen(), c.changes);
    EXPECT_EQ(headless::FullScreenChanges(), c.changes ? std::vector<bool>{true} : std::vector<bool>{});
    if (c.changes) {
        EXPECT_EQ(CurrentMode().displayFrequency, c.frequency);
    }
    display.ToggleFullScreen(window);
    EXPECT_EQ(display.fullScreen, 0);
    EXPECT_FALSE(IsDisplayFullScreen());
    EXPECT_TRUE(SameRect(WindowRect(window), CentredMainWindowRect()));
    EXPECT_EQ(headless::FullScreenChanges(), c.changes ? (std::vector<bool>{true, false}) : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayModeListTest,
    ::testing::Values(
        ModeListCase{"first_of_two", {{32, 640, 480, 60}, {32, 800, 600, 75}, {32, 800, 600, 60}}, true, 75},
        ModeListCase{"depth_must_match", {{16, 800, 600, 85}, {24, 800, 600, 70}, {32, 800, 600, 60}}, true, 60},
        ModeListCase{"only_other_depths", {{16, 800, 600, 60}, {8, 800, 600, 60}, {32, 1024, 768, 60}}, false, 0},
        ModeListCase{"only_other_sizes", {{32, 800, 480, 60}, {32, 600, 800, 60}}, false, 0},
        ModeListCase{"no_modes_at_all", {{32, 0, 0, 0}}, false, 0}),
    [](const ::testing::TestParamInfo<ModeListCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TheDisplaysOwnListHasThePicturesSize) {
    DEVMODE mode{};
    bool found = false;
    for (uint32_t i = 0; EnumDisplaySettings(i, &mode); ++i) {
        found = found || (mode.pelsWidth == 800 && mode.pelsHeight == 600 && mode.bitsPerPel == 32);
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(EnumDisplaySettings(0, nullptr));
}

TEST_F(DisplayTest, RestoringAnUnchangedDisplayChangesNothing) {
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(headless::FullScreenChanges().empty());
    const DEVMODE bad{32, 0, 600, 60};
    EXPECT_EQ(ChangeDisplaySettings(&bad, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(IsDisplayFullScreen());
}

// Without the full-screen setting the game's own switch starts windowed.
TEST_F(DisplayTest, TheGamesDisplayObjectStartsWindowed) {
    ASSERT_NE(g_display, nullptr);
    EXPECT_EQ(g_display->fullScreen, 0);
    EXPECT_TRUE(SameRect(WindowRect(driver.Window()), CentredMainWindowRect()));
}

}  // namespace
