// The system menu over a running story: entered by the script's set-mode
// instruction, which keeps the script to come back to and the story
// picture, its opening (iris, strip and panel, labels and lines) that
// takes no input, each item's mode and fields, the right click and Escape
// back to the return mode, every way back to the story, the keys, the row
// highlight, the cursor glide, and the end panel with back, No, leaving to
// the title and quitting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Window.h"
#include "platform/headless/FrameCapture.h"
#include "scenario/Scenario.h"
#include "screens/SystemMenu.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

using Menu = CSystemMenu;

// A mode without a handler: the story waits in it and leaves the screen alone.
constexpr GameMode MODE_STORY = 7;

// The colours below carry no alpha, so they compare directly with what Rgb leaves of a pixel.
// Boxes adds this full alpha byte when it paints them.
constexpr uint32_t OPAQUE = 0xFF000000u;
constexpr uint32_t STORY = 0x102030;
constexpr uint32_t STORY_KEPT = 0x304010;  // the picture kept for the system screens
constexpr uint32_t BASE = 0x4060A0;        // laid over the story at half alpha
constexpr uint32_t STRIP = 0x806020;
constexpr uint32_t PANEL = 0x2080C0;
constexpr uint32_t LABEL = 0xE0D0C0;
constexpr uint32_t BAR = 0xC04040;
// Blue only, so that adding it over a label may change just the low byte, which the highlight test
// checks. At full strength 0xC0 + 0x60 passes 0xFF, and a carry into green would fail that test.
constexpr uint32_t GLOW = 0x000060;
constexpr uint32_t LINE = 0xF0F000;
constexpr uint32_t END_PANEL = 0x603060;
constexpr uint32_t QUESTION_1 = 0x306030;
constexpr uint32_t QUESTION_2 = 0x303070;
constexpr uint32_t LIT = 0xF0F080;
constexpr uint32_t FLASH = 0x404040;
constexpr uint32_t ANSWER_LIT = 0x80F0F0;

// Menu items' hit rectangles and the end panel's and question's.
constexpr platform::RECT ITEM[6] = {
    {}, {738, 200, 788, 228}, {738, 238, 788, 266}, {708, 276, 788, 304}, {670, 316, 788, 344}, {750, 352, 788, 380}};
// The end panel shows the exit dialog's sheet with the exit dialog's own
// cells and rectangles.
constexpr platform::RECT END_ITEM[4] = {{}, {303, 277, 509, 305}, {303, 342, 491, 370}, {476, 392, 556, 408}};
constexpr platform::RECT YES = {297, 333, 413, 369};
constexpr platform::RECT NO = {435, 333, 520, 369};

// Drops the alpha byte, so that a pixel compares equal to a plain colour constant whatever alpha
// the picture holds.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// The colour is given without alpha. x and y must not be negative, since Boxes clips only at the
// right and bottom edges.
struct Box {
    int x, y, w, h;
    uint32_t colour;
};

// A 32-bit picture of transparent black with opaque boxes painted in order.
std::vector<uint32_t> Boxes(int w, int h, const std::vector<Box>& boxes, uint32_t fill = 0)
{
    // The fill is stored as given, alpha included, unlike the box colours. That is how SetUp makes
    // the half-transparent base: no boxes and a fill of 0x80000000 | BASE.
    std::vector<uint32_t> pixels(size_t(w) * h, fill);
    for (const Box& b : boxes)
        for (int y = b.y; y < b.y + b.h && y < h; ++y)
            for (int x = b.x; x < b.x + b.w && x < w; ++x) pixels[size_t(y) * w + x] = OPAQUE | b.colour;
    return pixels;
}

class SystemMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-sysmenu", {"patch1", "patch2", "se", "bgm"});
        Picture("sys_m_base.bmp", 800, 600, Boxes(800, 600, {}, 0x80000000u | BASE));
        Picture("sys_m_moji.bmp", 140, 600, Boxes(140, 600, {{0, 0, 140, 600, STRIP}}));
        Picture("sys_m_p01.bmp", 276, 270, Boxes(276, 270, {{0, 0, 276, 270, PANEL}}));
        // Labels 160 wide at x 190, bars 190 wide at x 0, glows at x 350 and
        // the line at (150, 224); each label has a dark notch so rows differ.
        std::vector<Box> cells = {{190, 0, 160, 190, LABEL}, {0, 0, 190, 190, BAR}, {350, 0, 159, 190, GLOW},
                                  {150, 224, 360, 4, LINE}};
        for (int i = 0; i < 5; ++i) cells.push_back({200 + 20 * i, 38 * i + 10, 16, 18, 0x202020});
        Picture("sys_m_p02.bmp", 510, 228, Boxes(510, 228, cells));
        Picture("EXIT_P.bmp", 680, 378,
                Boxes(680, 378,
                      {{340, 0, 340, 189, END_PANEL},
                       {0, 0, 340, 189, QUESTION_1},
                       {0, 189, 340, 189, QUESTION_2},
                       {340, 189, 232, 28, LIT},
                       {340, 217, 188, 28, LIT},
                       {572, 189, 80, 16, LIT},
                       {340, 245, 206, 28, FLASH},
                       {340, 273, 188, 28, FLASH},
                       {572, 205, 80, 16, FLASH},
                       {340, 301, 201, 36, ANSWER_LIT},
                       {340, 337, 201, 36, FLASH}}));
        // The two click sounds differ in length, so the channel tells which
        // one plays.
        Sound("se/sys_010.ogg", 4410);
        Sound("se/sys_a002.ogg", 8820);
        Sound("se/rain.ogg", 44100);
        WriteScript("start.s", "set_mode 54\nwait 0 100000\nend\n");
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Picture(const char* name, int w, int h, const std::vector<uint32_t>& pixels)
    {
        BmpWriterOptions options;
        options.bitCount = 32;
        WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options);
    }
    void Sound(const char* path, uint32_t frames)
    {
        OggSpec spec;
        spec.frames = frames;
        WriteOggFile((dir / path).string(), spec);
    }
    void WriteScript(const char* name, const char* source)
    {
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        std::ofstream out(dir / "patch1" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The game started with a story picture on screen and another kept for
    // the system screens, the cursor away from every item.
    void StartStory(GameMode returnMode = MODE_STORY)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The same goes for
        // the other void helpers below, so the first failure reported is the one to look at.
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = MODE_STORY;
        g_app->returnMode = returnMode;
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, STORY);
        // The pointer owns its picture, so the old one is freed before it is replaced; deleting
        // null does nothing. The fixture never frees the new picture, it leaves it to the game.
        // Its colour differs from the screen's, so a test can tell which of the two comes back.
        delete g_screenCopy;
        g_screenCopy = new CDib();
        g_screenCopy->Create(nullptr, 800, 600, 32);
        g_screenCopy->FillRect(0, 0, 800, 600, STORY_KEPT);
        driver.MoveMouse(20, 20);
        // The move is handled now, so the first menu frame already finds the cursor at (20, 20),
        // which lies in no item.
        driver.DrainMessages();
    }
    // Sets the mode directly and so passes by the script instruction; the return mode and the kept
    // picture are those of StartStory. No frame runs here, so g_systemMenu may still be null when
    // this returns.
    void OpenMenu(GameMode returnMode = MODE_STORY)
    {
        StartStory(returnMode);
        g_app->mode = MODE_SYSTEM_MENU;
    }
    // Runs frames until the menu is in the state (false after maxFrames).
    bool RunToState(uint8_t state, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            // The state is looked at before a frame is turned, so a state already reached costs no
            // frame. It is seen only between frames: one that begins and ends within a single
            // frame is missed.
            if (g_systemMenu != nullptr && g_systemMenu->state == state) return true;
            // Any result but 1 means the frame did not run as asked, and the wait ends at once
            // instead of using up its tries.
            if (driver.RunFrames(1) != 1) return false;
        }
        // Looks once more, because the last turn of the loop ran a frame after its check.
        return g_systemMenu != nullptr && g_systemMenu->state == state;
    }
    void RunToMenuInput()
    {
        ASSERT_TRUE(RunToState(Menu::STATE_INPUT));
    }
    // The cursor rests on the centre for two frames first, so the item is lit before the click, as
    // with a real mouse. The one frame after the click takes it up, and callers can check the
    // state that follows directly, such as STATE_ACT or STATE_END_FLASH.
    void ClickAndRun(const platform::RECT& r)
    {
        driver.MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        driver.RunFrames(2);
        driver.ClickRect(r);
        driver.RunFrames(1);
    }
    // Starts the game itself through OpenMenu, so a test calls this or OpenQuestion once, and not
    // after StartStory.
    void OpenEndPanel()
    {
        OpenMenu();
        RunToMenuInput();
        ClickAndRun(ITEM[Menu::ITEM_END]);
        ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    }
    // The item has to be one that asks a question, leaving to the title or quitting. Back would
    // lead to the menu's input and the last wait here would fail.
    void OpenQuestion(uint8_t item)
    {
        OpenEndPanel();
        ClickAndRun(END_ITEM[item]);
        ASSERT_TRUE(RunToState(Menu::STATE_ANSWER_INPUT));
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    // The slot must hold a picture, as the pointer is not checked. The menu's slots are empty
    // again once it has closed.
    static uint32_t SlotAt(int slot, int x, int y) { return Rgb(cdib[slot]->GetPixel(x, y)); }
    std::vector<uint32_t> ScreenPixels() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) pixels.push_back(ScreenAt(x, y));
        return pixels;
    }
    // With VN_TEST_PNG_DIR set, the screen picture is kept there as a PNG
    // for a look by eye.
    void Dump(const char* name) const
    {
        const char* out = std::getenv("VN_TEST_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        // The pitch is in bytes and a screen pixel takes 4, so the division gives the row step in
        // pixels.
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }
    // Channel 0 carries the menu's click sounds. With the channel empty the result is -1, which is
    // near no real length, so a missing sound fails the check instead of reading through null.
    double InterfaceSoundLength() const { return g_se[0] != nullptr ? g_se[0]->GetTotalTime() : -1; }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- entry ----

// The script's set-mode instruction keeps what the menu goes back to: the
// script after the instruction, and the screen as the system screens keep
// it (the message window's area taken from the scene).
TEST_F(SystemMenuTest, TheSetModeInstructionKeepsTheStoryToComeBackTo)
{
    // The return mode starts as MODE_MESSAGE, so finding MODE_SCRIPT later proves that the
    // instruction wrote it.
    StartStory(MODE_MESSAGE);
    constexpr uint32_t SCENE = 0x205020;
    // A third colour, unlike STORY and STORY_KEPT, so that each pixel of the copy tells which
    // picture it was taken from.
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, SCENE);
    delete g_windowImage;  // the window's picture gives the size of its area
    g_windowImage = new CDib();
    g_windowImage->Create(nullptr, 758, 155, 32);
    g_scenario->LoadScript("start.s");
    g_app->mode = MODE_SCRIPT;
    ASSERT_TRUE(driver.RunUntilMode(MODE_SYSTEM_MENU, 20));
    EXPECT_EQ(g_app->returnMode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->resumePoint, g_scenario->ip);  // a save goes on after the instruction
    ASSERT_NE(g_screenCopy, nullptr);
    EXPECT_EQ(Rgb(g_screenCopy->GetPixel(400, 300)), STORY);
    EXPECT_EQ(Rgb(g_screenCopy->GetPixel(21 + 10, 437 + 10)), SCENE);
    // The 758 x 155 area starts at (21, 437), so this is its last pixel, (778, 591). The check
    // after it, at x 20, is one column outside and has to show the screen's colour.
    EXPECT_EQ(Rgb(g_screenCopy->GetPixel(21 + 757, 437 + 154)), SCENE);
    EXPECT_EQ(Rgb(g_screenCopy->GetPixel(20, 437 + 10)), STORY);
    driver.RunFrames(1);
    ASSERT_NE(g_systemMenu, nullptr);
    EXPECT_EQ(g_systemMenu->state, Menu::STATE_IRIS_IN);
}

TEST_F(SystemMenuTest, ReplayModeIgnoresTheInstruction)
{
    StartStory();
    g_scenario->LoadScript("start.s");
    g_scenario->replayMode = 1;
    g_app->mode = MODE_SCRIPT;
    driver.RunFrames(5);
    // The mode alone would not tell whether a menu had been built and left again, so the pointer
    // is checked too.
    EXPECT_NE(g_app->mode, MODE_SYSTEM_MENU);
    EXPECT_EQ(g_systemMenu, nullptr);
}

// ---- the opening ----

TEST_F(SystemMenuTest, OpeningIrisesSlidesAndDrawsTheFinishedMenu)
{
    OpenMenu();
    driver.RunFrames(1);
    ASSERT_NE(g_systemMenu, nullptr);
    ASSERT_EQ(g_systemMenu->state, Menu::STATE_IRIS_IN);
    for (int slot : {20, 21, 22, 23, 24, 25}) EXPECT_NE(cdib[slot], nullptr) << "slot " << slot;
    // Slot 23 keeps the story with nothing laid over it, though (5, 5) lies under the strip of the
    // finished menu. Slot 20 is the menu picture that the iris uncovers.
    EXPECT_EQ(SlotAt(23, 5, 5), STORY);
    // This point is right of the strip and left of the panel, so it shows only the base mixed with
    // the story. Reading it from the slot keeps the exact mixing sum out of the test.
    const uint32_t menuAt = SlotAt(20, 400, 300);
    EXPECT_NE(menuAt, STORY);  // the base lies over the story

    // Half-way through the iris the centre shows the menu, a corner the story.
    driver.RunFor(150);
    ASSERT_EQ(g_systemMenu->state, Menu::STATE_IRIS_IN);
    EXPECT_EQ(ScreenAt(400, 300), menuAt);
    EXPECT_EQ(ScreenAt(2, 2), STORY);
    Dump("sysmenu-iris.png");

    ASSERT_TRUE(RunToState(Menu::STATE_STRIP_AND_PANEL));
    driver.RunFor(100);
    Dump("sysmenu-strip.png");
    ASSERT_TRUE(RunToState(Menu::STATE_LABELS_AND_LINES));
    // When this state is first seen the first line is already running, while the fourth still
    // waits for those before it.
    EXPECT_EQ(g_systemMenu->lineStarted[0], 1);
    EXPECT_EQ(g_systemMenu->lineStarted[3], 0);
    driver.RunFor(150);
    Dump("sysmenu-lines.png");
    // The lines follow one another: each starts when the one before is 128
    // long, and none is longer than the one before it.
    EXPECT_GE(g_systemMenu->lineLength[0], 128);
    for (int i = 1; i < Menu::LINE_COUNT; ++i) EXPECT_LE(g_systemMenu->lineLength[i], g_systemMenu->lineLength[i - 1]);

    RunToMenuInput();
    for (int i = 0; i < Menu::LINE_COUNT; ++i) EXPECT_EQ(g_systemMenu->lineLength[i], 200);
    EXPECT_EQ(ScreenAt(60, 300), STRIP);
    EXPECT_EQ(ScreenAt(139, 599), STRIP);
    // The 276 x 270 panel fills the lower right corner: its first pixel is (800 - 276, 600 - 270)
    // = (524, 330).
    EXPECT_EQ(ScreenAt(524, 330), PANEL);
    EXPECT_EQ(ScreenAt(799, 599), PANEL);
    // Rows follow every 38 pixels. A label starts at x 630 and is 160 wide, so (630, row) and
    // (789, row + 37) are its first and last pixels.
    for (int row : {195, 233, 271, 309, 347}) {
        EXPECT_EQ(ScreenAt(630, row), LABEL) << "row " << row;
        EXPECT_EQ(ScreenAt(789, row + 37), LABEL) << "row " << row;
        EXPECT_NE(ScreenAt(629, row + 1), LABEL) << "row " << row;
    }
    // Each line is 4 rows high and is probed on its first and last row. The right probe stops at
    // 629 because the labels start at 630 and cover what lies there.
    for (int y : {230, 269, 308, 347}) {
        EXPECT_EQ(ScreenAt(440, y), LINE) << "line " << y;
        EXPECT_EQ(ScreenAt(629, y + 3), LINE) << "line " << y;
        EXPECT_NE(ScreenAt(439, y), LINE) << "line " << y;
    }
    // What shows is the finished menu picture.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(ScreenAt(x, y), SlotAt(20, x, y)) << x << "," << y;
    Dump("sysmenu-menu.png");
}

TEST_F(SystemMenuTest, ClicksDuringTheOpeningDoNothing)
{
    OpenMenu();
    driver.RunFrames(1);
    // Left and right clicks on every item while the iris and the slides run,
    // right clicks while the labels come in.
    for (int i = 0; i < 400 && g_systemMenu->state != Menu::STATE_INPUT; ++i) {
        if (g_systemMenu->state < Menu::STATE_LABELS_AND_LINES) {
            // 1 + i % 5 goes round items 1 to 5 and passes over the empty entry 0.
            driver.ClickRect(ITEM[1 + i % 5]);
            driver.RunFrames(1);
        }
        driver.RightClick(ITEM[1 + i % 5].left + 2, ITEM[1 + i % 5].top + 2);
        driver.RunFrames(1);
        // Stops at the first click that gets through. The menu object goes when the menu is left,
        // and the loop's condition reads it on the next turn.
        ASSERT_EQ(g_app->mode, MODE_SYSTEM_MENU);
    }
    RunToMenuInput();
    // Gives a click that was only put off, not dropped, the time to act before the checks.
    driver.RunFor(100);
    EXPECT_EQ(g_app->mode, MODE_SYSTEM_MENU);
    EXPECT_EQ(g_systemMenu->state, Menu::STATE_INPUT);
    // An empty channel 0 shows that no click sound was started either.
    EXPECT_EQ(g_se[0], nullptr);
}

struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};

class SystemMenuCutTest : public SystemMenuTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SystemMenuCutTest, CtrlAndSkipEffectsEndEveryStepAtOnce)
{
    OpenMenu();
    g_scenario->skipEffects = GetParam().skipEffects;
    if (GetParam().ctrl) driver.HoldCtrl(true);
    // The key press is handled before the first menu frame, so the cut already holds for the iris.
    driver.DrainMessages();
    const uint64_t start = driver.Now();
    ASSERT_TRUE(RunToState(Menu::STATE_INPUT, 8));
    // Uncut, the iris alone is still running after 150 ms, as the opening test shows. Less than
    // 100 ms for the whole opening therefore means that the steps were really cut.
    EXPECT_LT(driver.Now() - start, 100u);
    driver.RightClick(20, 20);
    // Six frames are too few for an uncut closing iris, which is still running after 250 ms, so
    // the way out has to be cut as well.
    ASSERT_TRUE(driver.RunUntilMode(MODE_STORY, 6));
    EXPECT_EQ(ScreenAt(400, 300), STORY_KEPT);
}

INSTANTIATE_TEST_SUITE_P(Cut, SystemMenuCutTest,
                         ::testing::Values(CutCase{"ctrl", true, false}, CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- items ----

struct ItemCase {
    const char* name;
    uint8_t item;
    GameMode mode;
};

class SystemMenuItemTest : public SystemMenuTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(SystemMenuItemTest, ItemOpensItsScreenAsFromTheStory)
{
    OpenMenu(MODE_MESSAGE);
    // Cleared first, so that the 1 found later can only come from choosing the item.
    g_scenario->openedFromGame = 0;
    RunToMenuInput();
    ClickAndRun(ITEM[GetParam().item]);
    EXPECT_EQ(g_systemMenu->state, Menu::STATE_ACT);
    EXPECT_NEAR(InterfaceSoundLength(), 0.1, 1e-6);  // "se\sys_010.ogg"
    // STATE_ACT takes a frame of its own: the click enters it with the menu still there, and the
    // new mode follows within the next frames.
    ASSERT_TRUE(driver.RunUntilMode(GetParam().mode, 3));
    EXPECT_EQ(g_scenario->openedFromGame, 1);
    EXPECT_EQ(g_app->returnMode, MODE_MESSAGE);  // left for the screen to go back to
    for (int slot = 20; slot <= 24; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
    // The menu goes at the end of its last frame.
    EXPECT_EQ(g_systemMenu, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Items, SystemMenuItemTest,
                         ::testing::Values(ItemCase{"save", Menu::ITEM_SAVE, MODE_SAVE},
                                           ItemCase{"load", Menu::ITEM_LOAD, MODE_LOAD},
                                           ItemCase{"backlog", Menu::ITEM_BACKLOG, MODE_BACKLOG},
                                           ItemCase{"settings", Menu::ITEM_SETTINGS, MODE_CONFIG}),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; });

TEST_F(SystemMenuTest, ALeftClickOffTheItemsDoesNothing)
{
    OpenMenu();
    RunToMenuInput();
    // In turn: left of item 1; on its bottom edge, 228, which no longer belongs to it; on the
    // right edge of item 5, 788, likewise outside; and the middle of the screen.
    for (const platform::RECT& r : {platform::RECT{700, 200, 700, 200}, platform::RECT{738, 228, 738, 228},
                                    platform::RECT{788, 352, 788, 352}, platform::RECT{400, 300, 400, 300}}) {
        driver.Click(r.left, r.top);
        driver.RunFrames(3);
        EXPECT_EQ(g_systemMenu->state, Menu::STATE_INPUT) << r.left << "," << r.top;
        EXPECT_EQ(g_systemMenu->hoverItem, 0) << r.left << "," << r.top;
    }
}

struct CloseCase {
    const char* name;
    bool escape;
    bool keptPicture;
};

class SystemMenuCloseTest : public SystemMenuTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SystemMenuCloseTest, RightClickOrEscapeIrisesBackToTheReturnMode)
{
    OpenMenu(MODE_TIMED_WAIT);
    g_scenario->openedFromGame = 0;
    // Done before the menu's first frame, so the menu never sees a kept picture. It then has to go
    // back to the story as it stood on the screen when the menu opened, hence STORY as the
    // expected colour below.
    if (!GetParam().keptPicture) {
        delete g_screenCopy;
        g_screenCopy = nullptr;
    }
    RunToMenuInput();
    driver.MoveMouse(ITEM[2].left + 5, ITEM[2].top + 5);  // a lit item is dropped too
    driver.RunFrames(3);
    if (GetParam().escape)
        driver.PressKey(platform::VK_ESCAPE);
    else
        driver.RightClick(ITEM[2].left + 5, ITEM[2].top + 5);
    driver.RunFrames(1);
    ASSERT_EQ(g_systemMenu->state, Menu::STATE_IRIS_OUT);
    EXPECT_EQ(g_systemMenu->hoverItem, 0);
    const uint32_t back = GetParam().keptPicture ? STORY_KEPT : STORY;
    driver.RunFor(250);
    ASSERT_EQ(g_systemMenu->state, Menu::STATE_IRIS_OUT);
    EXPECT_EQ(ScreenAt(400, 300), back);      // the iris has opened in the middle
    EXPECT_NE(ScreenAt(2, 2), back);          // not yet at the corners
    Dump("sysmenu-iris-out.png");
    ASSERT_TRUE(driver.RunUntilMode(MODE_TIMED_WAIT, 80));
    EXPECT_EQ(ScreenAt(2, 2), back);
    EXPECT_EQ(ScreenAt(799, 599), back);
    // Still 0: closing the menu is not opening a screen from the game, so only the items set this.
    EXPECT_EQ(g_scenario->openedFromGame, 0);
    EXPECT_EQ(g_se[0], nullptr);  // no click sound
    for (int slot = 20; slot <= 24; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(Close, SystemMenuCloseTest,
                         ::testing::Values(CloseCase{"right_click", false, true}, CloseCase{"escape", true, true},
                                           CloseCase{"no_kept_picture", false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// ---- keys, highlight, glide ----

TEST_F(SystemMenuTest, UpAndDownStepAndWrapAndMoveTheCursor)
{
    OpenMenu();
    RunToMenuInput();
    struct Step {
        int key;
        uint8_t item;
    };
    // The first Up has no item to start from and gives item 1. The second steps before it and
    // wraps to 5, and the second Down wraps from 5 to 1.
    constexpr Step STEPS[] = {{platform::VK_UP, 1},   {platform::VK_UP, 5},   {platform::VK_UP, 4},
                              {platform::VK_DOWN, 5}, {platform::VK_DOWN, 1}, {platform::VK_DOWN, 2}};
    for (const Step& step : STEPS) {
        driver.PressKey(step.key);
        driver.RunFrames(1);
        driver.RunFrames(1);
        const platform::RECT& r = ITEM[step.item];
        EXPECT_EQ(g_systemMenu->hoverItem, step.item);
        // The keys put the cursor 20 left of the item's right edge and 11 below its top, for item
        // 1 at (768, 211). This differs from the glide, which aims at the centre, (763, 214).
        const platform::POINT warp = platform::headless::CursorWarps().back();
        EXPECT_EQ(warp.x, r.right - 20);
        EXPECT_EQ(warp.y, r.top + 11);
        driver.RunFor(40);
    }
    // From no item Down gives the last.
    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    ASSERT_EQ(g_systemMenu->hoverItem, 0);
    driver.PressKey(platform::VK_DOWN);
    driver.RunFrames(2);
    EXPECT_EQ(g_systemMenu->hoverItem, 5);
}

TEST_F(SystemMenuTest, TheHighlightSlidesInThenStands)
{
    OpenMenu();
    RunToMenuInput();
    const int row = 233;  // item 2
    // The menu's colour with no bar on it, taken from the finished picture. No strip, panel, line
    // or label lies at this height between x 440 and 629, so a different colour at x 600 means the
    // bar is there.
    const uint32_t column = SlotAt(20, 445, row + 10);
    driver.MoveMouse(ITEM[2].left + 10, ITEM[2].top + 10);
    driver.RunFrames(1);
    ASSERT_EQ(g_systemMenu->hoverItem, 2);
    EXPECT_EQ(g_systemMenu->highlightPhase, Menu::HIGHLIGHT_SLIDING);
    driver.RunFor(60);
    // Sliding: the bar stands right of its place, the column's left edge is bare.
    EXPECT_EQ(g_systemMenu->highlightPhase, Menu::HIGHLIGHT_SLIDING);
    EXPECT_EQ(ScreenAt(441, row + 10), column);
    EXPECT_NE(ScreenAt(600, row + 10), column);
    driver.RunFor(120);
    EXPECT_EQ(g_systemMenu->highlightPhase, Menu::HIGHLIGHT_STEADY);
    // The bar is 190 wide and 38 high, so its corners are (440, 233) and (629, 270). Row 233 is
    // also the last row of the line at y 230: the standing bar covers it.
    EXPECT_EQ(ScreenAt(440, row), BAR);
    EXPECT_EQ(ScreenAt(629, row + 37), BAR);
    // The glow is added over the label: bluer than the label alone.
    const uint32_t lit = ScreenAt(700, row + 2);
    EXPECT_EQ(lit >> 8, LABEL >> 8);
    EXPECT_GT(lit & 0xFF, LABEL & 0xFF);
    // The other rows are untouched.
    EXPECT_EQ(ScreenAt(500, 195 + 5), SlotAt(20, 500, 195 + 5));
    EXPECT_EQ(ScreenAt(500, 271 + 5), SlotAt(20, 500, 271 + 5));
    Dump("sysmenu-highlight.png");

    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    EXPECT_EQ(g_systemMenu->highlightPhase, Menu::HIGHLIGHT_NONE);
    // Compares the whole item column, not just row 2, so a leftover of the bar or the glow
    // anywhere in it is found.
    for (int y = 195; y < 385; y += 3)
        for (int x = 440; x < 800; x += 3) ASSERT_EQ(ScreenAt(x, y), SlotAt(20, x, y)) << x << "," << y;
}

TEST_F(SystemMenuTest, TheCursorGlidesOntoTheFirstItemWithTheSetting)
{
    OpenMenu();
    g_config.cursorAutoMove = 1;
    driver.MoveMouse(100, 500);
    ASSERT_TRUE(RunToState(Menu::STATE_GLIDE));
    EXPECT_EQ(g_systemMenu->nextState, Menu::STATE_INPUT);
    // The target is the centre of item 1: (738 + 788) / 2 = 763 and (200 + 228) / 2 = 214.
    EXPECT_EQ(g_systemMenu->glideTarget[0], 763);
    EXPECT_EQ(g_systemMenu->glideTarget[1], 214);
    EXPECT_EQ(g_systemMenu->glideStart[0], 100);
    EXPECT_EQ(g_systemMenu->glideStart[1], 500);
    const uint64_t start = driver.Now();
    driver.RunFor(75);
    const platform::POINT half = platform::headless::CursorWarps().back();
    EXPECT_GT(half.x, 100);
    EXPECT_LT(half.x, 763);
    ASSERT_TRUE(RunToState(Menu::STATE_INPUT, 40));
    // The glide takes 150 ms, so the 75 ms above are about half-way. The margin of 20 allows for
    // time passing in whole frames.
    EXPECT_NEAR(static_cast<double>(driver.Now() - start), 150.0, 20.0);
    const platform::POINT end = platform::headless::CursorWarps().back();
    EXPECT_EQ(end.x, 763);
    EXPECT_EQ(end.y, 214);
    driver.RunFrames(2);
    EXPECT_EQ(g_systemMenu->hoverItem, 1);
}

TEST_F(SystemMenuTest, WithoutTheSettingThereIsNoGlide)
{
    OpenMenu();
    g_config.cursorAutoMove = 0;
    // OpenMenu turns no frame, so the menu object has to appear before the next loop may read its
    // state.
    for (int i = 0; i < 200 && g_systemMenu == nullptr; ++i) driver.RunFrames(1);
    for (int i = 0; i < 200 && g_systemMenu->state != Menu::STATE_INPUT; ++i) {
        ASSERT_NE(g_systemMenu->state, Menu::STATE_GLIDE);
        driver.RunFrames(1);
    }
    EXPECT_TRUE(platform::headless::CursorWarps().empty());
}

TEST_F(SystemMenuTest, CtrlEndsTheGlideAtOnce)
{
    OpenMenu();
    g_config.cursorAutoMove = 1;
    ASSERT_TRUE(RunToState(Menu::STATE_GLIDE));
    driver.HoldCtrl(true);
    driver.DrainMessages();
    driver.RunFrames(1);
    EXPECT_EQ(g_systemMenu->state, Menu::STATE_INPUT);
    // Cutting the glide short still puts the cursor on its target; it does not stay where it was
    // on the way.
    EXPECT_EQ(platform::headless::CursorWarps().back().x, 763);
    EXPECT_EQ(platform::headless::CursorWarps().back().y, 214);
}

// ---- the roads back to the story ----

// The menu as the script opens it, on a game just started (no window
// button has set a mode to return to): closing it, or any screen it
// opens, goes on with the script after the instruction over the story.
enum class Road { RightClick, Save, Load, Backlog, Settings, EndPanelBack };

struct RoadCase {
    const char* name;
    Road road;
};

class SystemMenuRoadTest : public SystemMenuTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(SystemMenuRoadTest, EveryWayOutGoesOnWithTheStory)
{
    // The variable shows that the script went on behind the instruction, and wait_click gives it a
    // mode of its own to stop in, which the test can wait for.
    WriteScript("road.s", "set_mode 54\nset_var 0 7\nwait_click\nend\n");
    // StartStory is left out on purpose: it would set a return mode and a kept picture, which here
    // have to come from the instruction itself.
    ASSERT_TRUE(driver.Start(dir.string()));
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, STORY);
    driver.MoveMouse(20, 20);
    g_scenario->LoadScript("road.s");
    g_app->mode = MODE_SCRIPT;
    RunToMenuInput();
    struct ItemRoad {
        Road road;
        uint8_t item;
        GameMode mode;
    };
    constexpr ItemRoad ITEM_ROADS[] = {{Road::Save, Menu::ITEM_SAVE, MODE_SAVE},
                                       {Road::Load, Menu::ITEM_LOAD, MODE_LOAD},
                                       {Road::Backlog, Menu::ITEM_BACKLOG, MODE_BACKLOG},
                                       {Road::Settings, Menu::ITEM_SETTINGS, MODE_CONFIG}};
    for (const ItemRoad& r : ITEM_ROADS) {
        // At most one row matches. For the right click and the end panel's way none does, and the
        // menu stays open.
        if (r.road != GetParam().road) continue;
        ClickAndRun(ITEM[r.item]);
        ASSERT_TRUE(driver.RunUntilMode(r.mode, 5));
        driver.RunFor(1000);  // the screen has faded in
    }
    if (GetParam().road == Road::EndPanelBack) {
        ClickAndRun(ITEM[Menu::ITEM_END]);
        ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
        ClickAndRun(END_ITEM[Menu::END_ITEM_BACK]);
        ASSERT_TRUE(RunToState(Menu::STATE_INPUT));
    }
    // Closes whatever is open now: the screen that an item opened, or the menu itself for the two
    // other roads. Either way this single click has to lead on to the story.
    driver.RightClick(20, 20);
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_CLICK, 400)) << "mode " << driver.Mode();
    EXPECT_EQ(g_scenario->vars[0], 7);
    EXPECT_EQ(ScreenAt(400, 300), STORY);
    EXPECT_EQ(ScreenAt(2, 2), STORY);
}

INSTANTIATE_TEST_SUITE_P(Roads, SystemMenuRoadTest,
                         ::testing::Values(RoadCase{"right_click", Road::RightClick}, RoadCase{"save", Road::Save},
                                           RoadCase{"load", Road::Load}, RoadCase{"backlog", Road::Backlog},
                                           RoadCase{"settings", Road::Settings},
                                           RoadCase{"end_panel_back", Road::EndPanelBack}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

// ---- the end panel ----

TEST_F(SystemMenuTest, EndOpensTheEndPanelOverTheDimmedMenu)
{
    OpenMenu();
    RunToMenuInput();
    ClickAndRun(ITEM[Menu::ITEM_END]);
    EXPECT_NEAR(InterfaceSoundLength(), 0.1, 1e-6);
    ASSERT_TRUE(RunToState(Menu::STATE_END_IRIS, 3));
    for (int slot : {30, 31, 32}) EXPECT_NE(cdib[slot], nullptr) << "slot " << slot;
    // The dimmed copy is the menu at about half brightness.
    const uint32_t menu = SlotAt(30, 60, 300);
    const uint32_t dimmed = SlotAt(32, 60, 300);
    EXPECT_NEAR(double(dimmed >> 16), double(menu >> 16) / 2, 2.0);
    ASSERT_TRUE(RunToState(Menu::STATE_END_SLIDE));
    driver.RunFor(150);
    Dump("sysmenu-end-slide.png");
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    EXPECT_EQ(g_app->mode, MODE_SYSTEM_MENU);
    EXPECT_EQ(ScreenAt(229, 228), END_PANEL);
    EXPECT_EQ(ScreenAt(568, 416), END_PANEL);
    EXPECT_EQ(ScreenAt(228, 300), SlotAt(32, 228, 300));
    EXPECT_EQ(ScreenAt(400, 417), SlotAt(32, 400, 417));

    // Each item lights its own cell and puts the panel back when left.
    for (uint8_t item = 1; item <= 3; ++item) {
        const platform::RECT& r = END_ITEM[item];
        driver.MoveMouse(r.left + 2, r.top + 2);
        driver.RunFrames(2);
        EXPECT_EQ(g_systemMenu->endItem, item);
        EXPECT_EQ(ScreenAt(r.left, r.top), LIT) << "item " << int(item);
        if (item == 1) Dump("sysmenu-end-panel.png");
    }
    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(END_ITEM[3].left, END_ITEM[3].top), END_PANEL);
}

TEST_F(SystemMenuTest, BackOnTheEndPanelReturnsToTheMenuInput)
{
    OpenMenu();
    RunToMenuInput();
    driver.MoveMouse(ITEM[5].left + 5, ITEM[5].top + 5);
    // Long enough for the highlight to stop sliding, so the snapshot is of the menu with End lit,
    // and that has to come back too.
    driver.RunFor(200);
    const std::vector<uint32_t> menu = ScreenPixels();
    driver.ClickRect(ITEM[5]);
    driver.RunFrames(1);
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    // Back by its item, then by a right click.
    for (int way = 0; way < 2; ++way) {
        if (way == 0) {
            ClickAndRun(END_ITEM[Menu::END_ITEM_BACK]);
        } else {
            driver.RightClick(20, 20);
            driver.RunFrames(1);
        }
        EXPECT_EQ(g_systemMenu->state, Menu::STATE_END_FLASH);
        // A right click counts as choosing Back, so both ways leave the same item, state and
        // sound.
        EXPECT_EQ(g_systemMenu->endItem, Menu::END_ITEM_BACK);
        EXPECT_NEAR(InterfaceSoundLength(), 0.2, 1e-6);  // "sys_a002.ogg"
        driver.RunFor(100);
        Dump("sysmenu-end-flash.png");
        ASSERT_TRUE(RunToState(Menu::STATE_INPUT));
        EXPECT_EQ(g_app->mode, MODE_SYSTEM_MENU);
        for (int slot = 30; slot <= 34; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
        // Compared inside EXPECT_TRUE so that a mismatch does not print 480,000 pixels. RunToState
        // returns at the first sight of STATE_INPUT, before another frame could unlight End, which
        // the cursor has already left.
        EXPECT_TRUE(ScreenPixels() == menu) << "the menu as it was";
        if (way == 0) {
            // The menu still answers: End again.
            driver.ClickRect(ITEM[5]);
            driver.RunFrames(1);
            ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
        }
    }
    // And closes.
    driver.RightClick(20, 20);
    EXPECT_TRUE(driver.RunUntilMode(MODE_STORY, 100));
}

struct QuestionCase {
    const char* name;
    uint8_t item;
    uint32_t panel;
};

class SystemMenuQuestionTest : public SystemMenuTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SystemMenuQuestionTest, NoBringsTheEndPanelBack)
{
    OpenQuestion(GetParam().item);
    EXPECT_EQ(ScreenAt(229, 228), GetParam().panel);
    EXPECT_EQ(ScreenAt(568, 416), GetParam().panel);
    for (uint8_t answer = 1; answer <= 2; ++answer) {
        const platform::RECT& r = answer == 1 ? YES : NO;
        driver.MoveMouse(r.left + 3, r.top + 3);
        driver.RunFrames(2);
        EXPECT_EQ(g_systemMenu->answer, answer);
        EXPECT_EQ(ScreenAt(r.left + 3, r.top + 3), ANSWER_LIT);
        if (answer == 1 && GetParam().item == 1) Dump("sysmenu-question.png");
    }
    // Leaving an answer puts the row back.
    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(NO.left + 3, NO.top + 3), QUESTION_1);  // the row cell lies in the first question panel

    // No by its button, then by a right click: the end panel slides in again.
    for (int way = 0; way < 2; ++way) {
        if (way == 0) {
            ClickAndRun(NO);
        } else {
            driver.RightClick(20, 20);
            driver.RunFrames(1);
        }
        EXPECT_EQ(g_systemMenu->state, Menu::STATE_ANSWER_FLASH);
        EXPECT_EQ(g_systemMenu->answer, Menu::ANSWER_NO);
        ASSERT_TRUE(RunToState(Menu::STATE_END_SLIDE));
        ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
        EXPECT_EQ(ScreenAt(229, 228), END_PANEL);
        EXPECT_EQ(g_app->mode, MODE_SYSTEM_MENU);
        ClickAndRun(END_ITEM[GetParam().item]);
        ASSERT_TRUE(RunToState(Menu::STATE_ANSWER_INPUT));
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, SystemMenuQuestionTest,
                         ::testing::Values(QuestionCase{"leave", Menu::END_ITEM_TITLE, QUESTION_1},
                                           QuestionCase{"quit", Menu::END_ITEM_QUIT, QUESTION_2}),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// Where item 2 and No overlap, the cursor can stay on both through No and
// the question again: each panel that comes back lights what lies under
// the cursor, though it is the choice made the last time.
TEST_F(SystemMenuTest, PanelsThatComeBackLightWhatIsUnderTheCursor)
{
    OpenQuestion(Menu::END_ITEM_QUIT);
    const int x = 450;
    const int y = 345;
    driver.MoveMouse(x, y);
    driver.RunFrames(2);
    ASSERT_EQ(g_systemMenu->answer, Menu::ANSWER_NO);
    driver.RightClick(x, y);
    driver.RunFrames(1);
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    driver.RunFrames(1);
    EXPECT_EQ(g_systemMenu->endItem, Menu::END_ITEM_QUIT);
    EXPECT_EQ(ScreenAt(x, y), LIT);
    driver.Click(x, y);
    driver.RunFrames(1);
    ASSERT_EQ(g_systemMenu->state, Menu::STATE_END_FLASH);
    ASSERT_TRUE(RunToState(Menu::STATE_ANSWER_INPUT));
    driver.RunFrames(1);
    EXPECT_EQ(g_systemMenu->answer, Menu::ANSWER_NO);
    EXPECT_EQ(ScreenAt(x, y), ANSWER_LIT);
}

TEST_F(SystemMenuTest, YesOnLeaveGoesToTheTitleAndEndsTheLoopingSound)
{
    OpenQuestion(Menu::END_ITEM_TITLE);
    g_se[1] = new CSe();
    g_se[1]->Load("rain.ogg");
    g_se[1]->Play(true);
    std::strcpy(g_app->loopSeName, "rain.ogg");
    // Puts an empty picture in each of these slots, so that the check at the end shows leaving for
    // the title clears the range up to 46, not only the slots the menu uses.
    for (int slot = 33; slot <= 46; ++slot) {
        delete cdib[slot];
        cdib[slot] = new CDib();
    }
    ClickAndRun(YES);
    EXPECT_EQ(g_systemMenu->state, Menu::STATE_ANSWER_FLASH);
    EXPECT_EQ(g_systemMenu->answer, Menu::ANSWER_YES);
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 100));
    EXPECT_EQ(g_se[1], nullptr);
    EXPECT_STREQ(g_app->loopSeName, "");
    for (int slot = 30; slot <= 46; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
}

TEST_F(SystemMenuTest, YesOnQuitEndsTheProgram)
{
    OpenQuestion(Menu::END_ITEM_QUIT);
    ClickAndRun(YES);
    // The limit of 200 frames makes a program that does not end fail the test instead of hanging
    // it.
    for (int i = 0; i < 200 && !driver.Ended(); ++i) driver.RunFrames(1);
    EXPECT_TRUE(driver.Ended());
}

TEST_F(SystemMenuTest, TheCursorGlidesOntoTheEndPanelAndYes)
{
    OpenMenu();
    g_config.cursorAutoMove = 1;
    ASSERT_TRUE(RunToState(Menu::STATE_INPUT));
    ClickAndRun(ITEM[Menu::ITEM_END]);
    ASSERT_TRUE(RunToState(Menu::STATE_GLIDE));
    EXPECT_EQ(g_systemMenu->nextState, Menu::STATE_END_INPUT);
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT, 40));
    EXPECT_EQ(platform::headless::CursorWarps().back().x, 406);
    EXPECT_EQ(platform::headless::CursorWarps().back().y, 291);
    driver.RunFrames(2);
    EXPECT_EQ(g_systemMenu->endItem, Menu::END_ITEM_TITLE);
    driver.ClickRect(END_ITEM[1]);
    driver.RunFrames(1);
    ASSERT_TRUE(RunToState(Menu::STATE_GLIDE));
    EXPECT_EQ(g_systemMenu->nextState, Menu::STATE_ANSWER_INPUT);
    ASSERT_TRUE(RunToState(Menu::STATE_ANSWER_INPUT, 40));
    EXPECT_EQ(platform::headless::CursorWarps().back().x, 355);
    EXPECT_EQ(platform::headless::CursorWarps().back().y, 351);
    driver.RunFrames(2);
    EXPECT_EQ(g_systemMenu->answer, Menu::ANSWER_YES);
}

// ---- missing pictures ----

TEST_F(SystemMenuTest, WithoutItsPicturesTheMenuStillOpensAnswersAndCloses)
{
    // Done before OpenMenu starts the game, so none of the menu's pictures can have been loaded.
    std::filesystem::remove_all(dir / "patch2");
    OpenMenu();
    RunToMenuInput();
    EXPECT_EQ(ScreenAt(400, 300), STORY);  // nothing laid over the story
    driver.MoveMouse(ITEM[1].left + 5, ITEM[1].top + 5);
    driver.RunFor(200);
    EXPECT_EQ(g_systemMenu->highlightPhase, Menu::HIGHLIGHT_STEADY);
    ClickAndRun(ITEM[Menu::ITEM_END]);
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    ClickAndRun(END_ITEM[Menu::END_ITEM_TITLE]);
    ASSERT_TRUE(RunToState(Menu::STATE_ANSWER_INPUT));
    // Each right click goes back one level: from the question to the end panel, from there to the
    // menu, and from the menu to the story.
    driver.RightClick(20, 20);
    ASSERT_TRUE(RunToState(Menu::STATE_END_INPUT));
    driver.RightClick(20, 20);
    ASSERT_TRUE(RunToState(Menu::STATE_INPUT));
    driver.RightClick(20, 20);
    EXPECT_TRUE(driver.RunUntilMode(MODE_STORY, 100));
    // The kept picture was filled in memory by StartStory and needs no file, so it still comes
    // back here.
    EXPECT_EQ(ScreenAt(400, 300), STORY_KEPT);
}

}  // namespace
