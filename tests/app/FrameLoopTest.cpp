// The frame loop of the application object on the virtual clock: the pause
// of every mode, the text modes' pause rules, the repaint request, frames
// in modes without a handler, and a handler that closes the game.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/ModeTable.h"
#include "app/Mouse.h"
#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "scenario/Scenario.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

// One expectation: the virtual milliseconds FinishFrame should take in a mode. The mode is a plain
// int so that numbers such as 7, 57 and 255 can stand beside the named ones.
struct PauseCase {
    int mode;
    uint32_t pauseMs;
};

// The 8 ms of MODE_MESSAGE and MODE_PAGE_WAIT holds only while nothing skips text; the next test
// covers the other cases.
constexpr PauseCase PAUSES[] = {
    {MODE_OPENING, 8},        {MODE_TITLE, 8},          {MODE_SCRIPT, 0},        {MODE_MESSAGE, 8},
    {MODE_TRANSITION, 0},     {MODE_SCREEN_EFFECT, 8},  {MODE_BACKLOG, 8},       {7, 8},
    {MODE_EXIT_DIALOG, 8},    {MODE_CHOICE, 8},         {MODE_WINDOW_FADE, 0},   {MODE_EYECATCH, 8},
    {MODE_VOICE_WAIT, 8},     {MODE_OPENING_MOVIE, 1},  {MODE_MOVE_IMAGE, 0},    {MODE_COLOR_FADE, 8},
    {MODE_SILENT_TEXT, 0},    {MODE_WINDOW_SHOW, 8},    {MODE_TIMED_WAIT, 0},    {MODE_FACE_CROSSFADE, 0},
    {MODE_SLOT_ANIMATION, 0}, {MODE_PAGE_FADE, 8},      {MODE_STAFF_MOVIE, 1},   {MODE_PAGE_WAIT, 8},
    {MODE_ZOOM, 0},           {57, 8},                  {MODE_FLASH, 8},         {MODE_WAIT_SE, 0},
    {60, 8},                  {255, 8},
};

class FrameLoopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The tests compare clock differences exactly, down to 0 and 1 ms, so no minimum frame
        // time may be added on top.
        driver.SetMinimumFrameMs(0);
    }
    void TearDown() override {
        // Passing null for every mode takes back whatever a test installed, so a test can leave
        // its handler in place and still not affect the next one.
        for (int m = 0; m <= MODE_LAST; ++m) OverrideModeHandler(static_cast<GameMode>(m), nullptr);
        ShellTest::TearDown();
    }

    // Calls FinishFrame directly, so no mode handler runs and the difference is the pause alone.
    // The mode stays set afterwards.
    uint32_t TimeOfFinish(int mode) {
        g_app->mode = static_cast<GameMode>(mode);
        const uint32_t before = NowMs();
        g_app->FinishFrame();
        return NowMs() - before;
    }
};

TEST_F(FrameLoopTest, EachModePausesAsItsTableSays) {
    for (const PauseCase& c : PAUSES) EXPECT_EQ(TimeOfFinish(c.mode), c.pauseMs) << "mode " << c.mode;
}

TEST_F(FrameLoopTest, TextModesRunWithoutPauseWhenSkipping) {
    struct Case {
        const char* name;
        uint8_t ctrl, textAtOnce, skipMode, read;
        uint32_t pauseMs;
    };
    // Read state counts only together with skip mode: skipMode 1 with read 1 gives 0 ms, while
    // either one alone keeps the 8 ms.
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, 8},         {"ctrl held", 1, 0, 0, 0, 0}, {"text at once", 0, 1, 0, 0, 0},
        {"skip over read", 0, 0, 1, 1, 0}, {"skip over unread", 0, 0, 1, 0, 8}, {"read without skip", 0, 0, 0, 1, 8},
    };
    for (GameMode mode : {MODE_MESSAGE, MODE_PAGE_WAIT}) {
        for (const Case& c : cases) {
            g_mouse->ctrl = c.ctrl;
            g_scenario->textAtOnce = c.textAtOnce;
            g_scenario->skipMode = c.skipMode;
            // The scenario's block and the read flag must use the same id, or the flag set below
            // would belong to another block. Each round writes every input, so nothing carries
            // over from the case before.
            g_scenario->blockId = 1234;
            g_config.SetReadFlag(1234, c.read);
            EXPECT_EQ(TimeOfFinish(mode), c.pauseMs) << c.name << " in mode " << int{mode};
        }
    }
}

TEST_F(FrameLoopTest, TheFrameEndsByInvalidatingTheDirtyRectangle) {
    // Clears the update region first, so that what GetUpdateRect finds later can only come from
    // this FinishFrame.
    ValidateRect(driver.Window(), nullptr);
    g_app->dirtyRect = RECT{10, 20, 30, 40};
    g_app->FinishFrame();
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(driver.Window(), &update, false));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 40);
    ValidateRect(driver.Window(), nullptr);
    // An empty rectangle must request no paint at all, rather than fall back to the whole window.
    g_app->dirtyRect = RECT{0, 0, 0, 0};  // as while a movie plays
    g_app->FinishFrame();
    EXPECT_FALSE(GetUpdateRect(driver.Window(), &update, false));
}

TEST_F(FrameLoopTest, AModeWithoutAHandlerOnlyPausesAndRepaints) {
    g_app->mode = 7;
    ValidateRect(driver.Window(), nullptr);
    const uint32_t before = NowMs();
    g_app->RunFrame();
    EXPECT_EQ(NowMs() - before, 8u);
    EXPECT_EQ(g_app->mode, 7);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(driver.Window(), &update, false));
}

// Each frame invalidates the window, and the paint this causes is taken as a message before the
// next frame, so six steps make three pairs.
TEST_F(FrameLoopTest, TheLoopAlternatesFramesAndPaints) {
    g_app->mode = 7;
    std::vector<LoopStep> steps;
    for (int i = 0; i < 6; ++i) steps.push_back(driver.Step());
    EXPECT_EQ(steps, (std::vector<LoopStep>{LoopStep::Frame, LoopStep::Message, LoopStep::Frame, LoopStep::Message,
                                            LoopStep::Frame, LoopStep::Message}));
}

// A mode handler is a plain function without a context argument, so it reports through this
// global.
bool g_appAfterDestroy = false;

void DestroyingHandler(HWND window) {
    DestroyWindow(window);
    // The frame's objects are still there until this handler returns.
    g_appAfterDestroy = g_app != nullptr && g_scenario != nullptr;
    // Writes to the object after the window is gone: teardown has to wait until the handler has
    // returned.
    if (g_app != nullptr) g_app->mode = MODE_TITLE;
}

// RunFrame has to notice that the game ended inside the handler, and then skip FinishFrame, which
// would use the deleted application object.
TEST_F(FrameLoopTest, AHandlerThatDestroysTheWindowEndsTheFrameAfterItReturns) {
    g_appAfterDestroy = false;
    OverrideModeHandler(7, DestroyingHandler);
    g_app->mode = 7;
    const uint32_t before = NowMs();
    g_app->RunFrame();
    EXPECT_TRUE(g_appAfterDestroy);
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(g_scenario, nullptr);
    EXPECT_EQ(NowMs(), before);  // no pause: FinishFrame did not run
    EXPECT_EQ(driver.Step(), LoopStep::Quit);
    EXPECT_EQ(driver.ExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("sav2/Config.dat")));
}

// Runs without the fixture, so no game is started and the null window handle is kept. The high
// indexes probe the far ends of the arrays, which a partial clear would miss.
TEST(AppObjectTest, StartsClearedWithTheWholeWindowDirty) {
    ASSERT_EQ(g_scenario, nullptr);
    auto app = std::make_unique<CApp>(nullptr, nullptr);
    EXPECT_EQ(app->dirtyRect.left, 0);
    EXPECT_EQ(app->dirtyRect.right, 800);
    EXPECT_EQ(app->dirtyRect.bottom, 600);
    EXPECT_EQ(app->backlogCount, 0);
    EXPECT_EQ(app->backlogText[255][255], 0);
    EXPECT_EQ(app->layerNames[9][0], 0);
    EXPECT_EQ(app->animEndRect[7][9], 0);
    EXPECT_EQ(app->hwnd, nullptr);
}

}  // namespace
