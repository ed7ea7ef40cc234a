// The mouse wheel by game mode: a click during text, the back-log opened
// from the story, scrolling inside the back-log, and the messages that are
// not wheel turns.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/MainWndProc.h"
#include "app/Mouse.h"
#include "scenario/BacklogScreen.h"
#include "graphics/Dib.h"
#include "platform/headless/Input.h"
#include "scenario/Scenario.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

// One row sets the game state, turns the wheel by `notches` (positive is up, negative is down) and
// says whether the left button then counts as pressed and which mode the game is in. `name` serves
// only to label a failure.
struct WheelCase {
    const char* name;
    GameMode mode;
    uint8_t phase;
    uint8_t hoverButton;
    uint8_t windowHidden;
    int32_t backlogCount;
    int notches;
    uint8_t expectLeft;
    GameMode expectMode;
};

// Neighbouring rows mostly differ in one condition, so a failure points at it: with the same turn
// up in phase 2, two entries open the back-log and one entry does not.
constexpr WheelCase CASES[] = {
    {"message down clicks", MODE_MESSAGE, 2, 0, 0, 0, -1, 1, MODE_MESSAGE},
    {"message down in phase 3 clicks", MODE_MESSAGE, 3, 0, 0, 0, -1, 1, MODE_MESSAGE},
    {"message down over a button", MODE_MESSAGE, 2, 4, 0, 0, -1, 0, MODE_MESSAGE},
    {"message down before the text", MODE_MESSAGE, 1, 0, 0, 0, -1, 0, MODE_MESSAGE},
    {"message up opens the back-log", MODE_MESSAGE, 2, 0, 0, 2, 1, 0, MODE_BACKLOG},
    {"message up with one entry", MODE_MESSAGE, 2, 0, 0, 1, 1, 0, MODE_MESSAGE},
    {"message up while hidden", MODE_MESSAGE, 2, 0, 1, 5, 1, 0, MODE_MESSAGE},
    {"message up before the text", MODE_MESSAGE, 1, 0, 0, 5, 1, 0, MODE_MESSAGE},
    {"page wait down clicks", MODE_PAGE_WAIT, 0, 0, 0, 5, -1, 1, MODE_PAGE_WAIT},
    {"page wait up does nothing", MODE_PAGE_WAIT, 0, 0, 0, 5, 1, 0, MODE_PAGE_WAIT},
    {"title ignores it", MODE_TITLE, 2, 0, 0, 5, -1, 0, MODE_TITLE},
    {"script ignores it", MODE_SCRIPT, 2, 0, 0, 5, 1, 0, MODE_SCRIPT},
};

// GetParam is valid only in the TEST_P; the TEST_F tests that share this fixture through the alias
// must not call it.
class WheelTest : public ShellTest, public ::testing::WithParamInterface<WheelCase> {
protected:
    // These globals outlive a test. A message number left registered would make the first send of
    // a later test count as a turn. The screen may be null here, which delete accepts.
    void TearDown() override {
        delete g_backlogScreen;
        g_backlogScreen = nullptr;
        g_wheelMessage = 0;
        ShellTest::TearDown();
    }
};

TEST_P(WheelTest, ActsByMode) {
    const WheelCase& c = GetParam();
    // A known colour over the whole screen, so that the copy checked below can be recognised.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x445566);
    g_app->mode = c.mode;
    // No row starts or ends in this mode, so it shows whether the turn wrote `returnMode`.
    g_app->returnMode = MODE_OPENING;
    g_app->backlogCount = c.backlogCount;
    g_scenario->phase = c.phase;
    g_scenario->hoverButton = c.hoverButton;
    g_scenario->windowHidden = c.windowHidden;
    driver.Wheel(c.notches);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, c.expectLeft) << c.name;
    EXPECT_EQ(g_app->mode, c.expectMode) << c.name;
    if (c.expectMode == MODE_BACKLOG) {
        EXPECT_EQ(g_app->returnMode, c.mode);
        ASSERT_NE(g_screenCopy, nullptr);
        // The far corner shows that the copy reaches the full 800 by 600; the mask leaves out the
        // top byte.
        EXPECT_EQ(g_screenCopy->GetPixel(799, 599) & 0xFFFFFFu, 0x445566u);
        EXPECT_EQ(g_scenario->openedFromGame, 0);
    } else {
        EXPECT_EQ(g_app->returnMode, MODE_OPENING) << c.name;
    }
}

// Instantiated names hold slashes, as in Modes/WheelTest and ActsByMode/0; FreshGameDir turns them
// into underscores, giving each row one flat folder.
INSTANTIATE_TEST_SUITE_P(Modes, WheelTest, ::testing::ValuesIn(CASES));

using WheelMessageTest = WheelTest;

// By the table, this state reacts to a vertical turn either way: up opens the back-log and down
// clicks.
TEST_F(WheelMessageTest, ASidewaysScrollIsNoTurn) {
    g_app->mode = MODE_MESSAGE;
    g_app->backlogCount = 5;
    g_scenario->phase = 2;
    headless::InputEvent e;
    e.atMs = driver.Now();
    e.kind = headless::InputKind::HorizontalWheel;
    e.delta = WHEEL_DELTA;
    headless::ScheduleInput(e);
    driver.DrainMessages();
    SendMessage(driver.Window(), WM_MOUSEWHEEL, MakeWParam(0, 0), 0);  // no vertical delta
    EXPECT_EQ(g_app->mode, MODE_MESSAGE);
    EXPECT_EQ(g_mouse->left, 0);
}

TEST_F(WheelMessageTest, TheRegisteredWheelMessageCountsOnlyWhenRegistered) {
    g_app->mode = MODE_PAGE_WAIT;
    const uint32_t legacy = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    SendMessage(driver.Window(), legacy, MakeWParam(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(g_mouse->left, 0);
    // Only this assignment differs between the two sends.
    g_wheelMessage = legacy;
    SendMessage(driver.Window(), legacy, MakeWParam(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(g_mouse->left, 1);
}

TEST(RegisterWheelMessageTest, OnlyTheOldSystemsNeedIt) {
    struct Case {
        uint32_t version;
        bool registers;
    };
    // The low byte is the major version, the next the minor, and the top bit marks the consumer
    // line: 0x80000A04 gives 4 and 0x0A, so 4.10.
    const Case cases[] = {
        {0x80000004u, true},   // consumer line 4.0
        {0x00000003u, true},   // NT 3.0
        {0x80000A04u, false},  // consumer line 4.10
        {0x00000004u, false},  // NT 4.0
        {0x80000003u, false},
        {0x00000206u, false},
        {GetVersion(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterWheelMessage(c.version) != 0, c.registers) << std::hex << c.version;
    }
}

// The wheel scrolls the back-log screen's entries in its interactive state.
TEST_F(WheelMessageTest, ScrollsTheBacklogInItsInteractiveState) {
    // The global owns the screen, and TearDown deletes it.
    g_backlogScreen = new CBacklog();
    CBacklog& backlog = *g_backlogScreen;
    backlog.state = 2;
    backlog.lastEntryWheel = 7;
    backlog.maxTop = 2;
    backlog.topEntry = 1;
    backlog.hoverItem = 9;
    backlog.lastHover = 9;
    g_app->mode = MODE_BACKLOG;
    // From entry 1, up goes to 0 and stays there; down goes to 1, then 2, and stops at `maxTop`.
    const int notches[] = {1, 1, 1, -1, -1, -1, -1};
    const int tops[] = {0, 0, 0, 1, 2, 2, 2};
    for (size_t i = 0; i < std::size(notches); ++i) {
        driver.Wheel(notches[i]);
        driver.DrainMessages();
        EXPECT_EQ(backlog.topEntry, tops[i]) << i;
    }
    // Both started at 9, so these values show that scrolling rewrote the hover state.
    EXPECT_EQ(backlog.hoverItem, 1);
    EXPECT_EQ(backlog.lastHover, 0);
    // Each condition is broken alone: first the state, then `lastEntryWheel` with the state back
    // at 2. A turn up that counted would move the top to 1.
    backlog.state = 1;
    driver.Wheel(1);
    driver.DrainMessages();
    EXPECT_EQ(backlog.topEntry, 2);
    backlog.state = 2;
    backlog.lastEntryWheel = 4;
    driver.Wheel(1);
    driver.DrainMessages();
    EXPECT_EQ(backlog.topEntry, 2);
}

}  // namespace
