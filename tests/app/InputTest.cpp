// Keyboard and mouse records: the fixed walk of the keyboard poll, the
// keypad arrows, the buttons poll and the signed cursor position.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/Display.h"
#include "platform/Window.h"
#include "tools/harness/GameDriver.h"

#include <filesystem>

using namespace platform;

namespace {

std::set<int> g_down;  // the keys a case holds down
bool IsDown(int key) { return g_down.count(key) != 0; }

// The nine keyboard flags and the two mouse flags the poll writes.
struct Flags {
    uint8_t up, down, left, right, pageUp, pageDown, space, keyF1, keyF2, mouseLeft, mouseRight;
    bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* os)
{
    *os << "up" << +f.up << " down" << +f.down << " left" << +f.left << " right" << +f.right << " pgup"
        << +f.pageUp << " pgdn" << +f.pageDown << " space" << +f.space << " f1" << +f.keyF1 << " f2" << +f.keyF2
        << " mleft" << +f.mouseLeft << " mright" << +f.mouseRight;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_mouse = new CMouse();
        g_keyboard = new CKeyboard();
    }
    void TearDown() override
    {
        delete g_keyboard;
        delete g_mouse;
        g_keyboard = nullptr;
        g_mouse = nullptr;
        g_down.clear();
    }
    static void SetAll(uint8_t v)
    {
        CKeyboard& k = *g_keyboard;
        k.up = k.down = k.left = k.right = k.pageUp = k.pageDown = k.space = k.keyF1 = k.keyF2 = v;
        g_mouse->left = g_mouse->right = v;
    }
    static Flags Read()
    {
        const CKeyboard& k = *g_keyboard;
        return {k.up, k.down, k.left, k.right, k.pageUp, k.pageDown, k.space, k.keyF1, k.keyF2, g_mouse->left,
                g_mouse->right};
    }
    static Flags Poll(std::initializer_list<int> keys, uint8_t before)
    {
        SetAll(before);
        g_down = keys;
        EXPECT_EQ(g_keyboard->Poll(&IsDown), 1);
        return Read();
    }
};

TEST_F(InputTest, RecordsStartCleared)
{
    EXPECT_EQ(Read(), (Flags{}));
    EXPECT_EQ(g_mouse->middle, 0);
    EXPECT_EQ(g_mouse->ctrl, 0);
    EXPECT_EQ(g_mouse->x, 0);
    EXPECT_EQ(g_mouse->y, 0);
}

// Each case: the keys held and the flags before (all 0 or all 1); the
// walk stops at the first key of its list that is down, so flags later in
// the list keep their earlier value.
TEST_F(InputTest, PollWalksTheKeyListAndStopsAtTheFirstKeyDown)
{
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        uint8_t before;
        Flags after;
    };
    const Case cases[] = {
        {"nothing down clears all", {}, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"page up stops at once", {VK_PRIOR, VK_DOWN}, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"page up keeps the rest", {VK_PRIOR}, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"page down", {VK_NEXT}, 1, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"enter sets the left click and goes on", {VK_RETURN}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"enter with left", {VK_RETURN, VK_LEFT}, 1, {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
        {"left stops before up", {VK_LEFT, VK_UP}, 0, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"right", {VK_RIGHT}, 1, {1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1}},
        {"up", {VK_UP}, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"down", {VK_DOWN}, 1, {0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1}},
        {"escape is the right click", {VK_ESCAPE}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"keypad 0 is the right click", {VK_NUMPAD0}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"space", {VK_SPACE}, 1, {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {"f1", {VK_F1}, 1, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {"f2", {VK_F2}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"f1 and f2: f2 is not reached", {VK_F1, VK_F2}, 0, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Poll(c.keys, c.before), c.after);
    }
}

// The keypad's 8, 2, 4 and 6 count as the arrows when a listed key's
// message makes the poll run (their own messages start none).
TEST_F(InputTest, KeypadArrowsCountWhileAPollRuns)
{
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        Flags after;
    };
    const Case cases[] = {
        {"keypad 8 is up and stops", {VK_NUMPAD8, VK_ESCAPE}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"keypad 2 is down and stops", {VK_NUMPAD2, VK_SPACE}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Keypad 4 and 6 set their flags without stopping the walk.
        {"keypad 4 goes on", {VK_NUMPAD4, VK_DOWN}, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"keypad 6 goes on", {VK_NUMPAD6, VK_SPACE}, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Poll(c.keys, 0), c.after);
    }
}

TEST_F(InputTest, PageUpHeldLeavesDownUnchanged)
{
    g_keyboard->down = 0;
    g_down = {VK_PRIOR, VK_DOWN};
    g_keyboard->Poll(&IsDown);
    EXPECT_EQ(g_keyboard->down, 0);
    EXPECT_EQ(g_keyboard->pageUp, 1);
}

TEST_F(InputTest, ButtonsPollOverwritesAllFour)
{
    struct Case {
        std::initializer_list<int> keys;
        uint8_t left, right, middle, ctrl;
    };
    const Case cases[] = {
        {{VK_LBUTTON}, 1, 0, 0, 0},
        {{VK_RBUTTON, VK_CONTROL}, 0, 1, 0, 1},
        {{VK_MBUTTON}, 0, 0, 1, 0},
        {{}, 0, 0, 0, 0},  // releasing the button clears an unseen click
    };
    for (const Case& c : cases) {
        g_mouse->left = g_mouse->right = g_mouse->middle = g_mouse->ctrl = 1;
        g_down = c.keys;
        EXPECT_EQ(g_mouse->PollButtons(&IsDown), c.left);
        EXPECT_EQ(g_mouse->left, c.left);
        EXPECT_EQ(g_mouse->right, c.right);
        EXPECT_EQ(g_mouse->middle, c.middle);
        EXPECT_EQ(g_mouse->ctrl, c.ctrl);
    }
}

TEST_F(InputTest, PositionHalvesAreSigned)
{
    EXPECT_EQ(g_mouse->SetPosition(nullptr, MakeLParam(120, 340)), 1);
    EXPECT_EQ(g_mouse->x, 120);
    EXPECT_EQ(g_mouse->y, 340);
    g_mouse->SetPosition(nullptr, MakeLParam(-5, -32768));
    EXPECT_EQ(g_mouse->x, -5);
    EXPECT_EQ(g_mouse->y, -32768);
    g_mouse->SetPosition(nullptr, MakeLParam(32767, -1));
    EXPECT_EQ(g_mouse->x, 32767);
    EXPECT_EQ(g_mouse->y, -1);
}

// The cursor glide's placement in the running game's window: below the
// caption in a window, exactly at the point in full screen.
TEST(CursorTest, MoveCursorToClientAddsTheCaptionOnlyInAWindow)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vn-cursor-" + std::to_string(::getpid()));
    CGameDriver driver;
    ASSERT_TRUE(driver.Start(dir.string()));
    ASSERT_NE(g_display, nullptr);
    HWND window = driver.Window();
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT at{};
    EXPECT_EQ(MoveCursorToClient(window, 10, 20), 1);
    GetCursorPos(&at);
    EXPECT_EQ(at.x, rect.left + 10);
    EXPECT_EQ(at.y, rect.top + GetSystemMetrics(SM_CYCAPTION) + 20);

    g_display->ToggleFullScreen(window);
    MoveCursorToClient(window, 30, 40);
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 40);
    g_display->ToggleFullScreen(window);
    driver.Shutdown();
    std::filesystem::remove_all(dir);
}

// In the running game: the keypad's own messages start no poll; an arrow
// message with keypad 8 held runs one, which stops at keypad 8.
TEST(CursorTest, KeypadArrowCountsOnlyWhenAListedKeyPolls)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vn-keypad-" + std::to_string(::getpid()));
    CGameDriver driver;
    ASSERT_TRUE(driver.Start(dir.string()));
    driver.KeyDown(VK_NUMPAD8);
    driver.DrainMessages();
    EXPECT_EQ(g_keyboard->up, 0);
    driver.KeyDown(VK_DOWN);
    driver.DrainMessages();
    EXPECT_EQ(g_keyboard->up, 1);
    EXPECT_EQ(g_keyboard->down, 0);  // the walk stopped before Down
    driver.RunFrames(1);  // held for a frame: the releases are not held back
    driver.KeyUp(VK_NUMPAD8);
    driver.KeyUp(VK_DOWN);
    driver.DrainMessages();
    EXPECT_EQ(g_keyboard->up, 0);
    EXPECT_EQ(g_keyboard->down, 0);
    driver.KeyDown(VK_RETURN);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, 1);  // Enter is the left click
    driver.RunFrames(1);
    driver.KeyUp(VK_RETURN);
    driver.DrainMessages();
    EXPECT_EQ(g_mouse->left, 0);
    driver.Shutdown();
    std::filesystem::remove_all(dir);
}

}  // namespace
