// The character select screen: the build and the fade-in, the hover looks
// of the two portraits and the back button, the arrow keys with their
// wrap-around, a portrait's blink and the route script it starts, the back
// button's way to the title, the cuts by Ctrl and skip effects, and a
// screen without its pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/headless/Clock.h"
#include "scenario/CharaSelect.h"
#include "scenario/Scenario.h"
#include "app/ScreenKit.h"
#include "sound/Channels.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

using Sel = CCharaSelect;

// Boxes sets this alpha on each pixel it paints, while pixels outside its boxes stay 0. Rgb strips
// the top byte again, so comparisons below depend on colour alone.
constexpr uint32_t OPAQUE = 0xFF000000u;
// Each picture part has a flat colour of its own, so one sampled pixel tells which picture or
// sheet cell is showing. Two parts sharing a colour would make the look checks meaningless.
constexpr uint32_t BASE = 0x304050;
constexpr uint32_t LIT_1 = 0xA01010;
constexpr uint32_t LIT_2 = 0x10A010;
constexpr uint32_t CHOSEN_1 = 0xF0C000;
constexpr uint32_t CHOSEN_2 = 0x00C0F0;
constexpr uint32_t LIT_BACK = 0xE0E0E0;
constexpr uint32_t OLD_SCREEN = 0x0000FF;

// Entry 0 is a blank so that items 1 to 3 index the table directly, with 0 meaning no item; the
// game's choiceRects starts at 0 instead. Right and bottom are exclusive: item 1 is 390 - 20 = 370
// wide and 552 - 68 = 484 high, exactly one portrait cell of the sheet, and item 3 is 60 by 31.
constexpr platform::RECT RECTS[4] = {{}, {20, 68, 390, 552}, {410, 68, 780, 552}, {718, 562, 778, 593}};

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

struct Box {
    int x, y, w, h;
    uint32_t colour;
};

// Later boxes paint over earlier ones. The loops clip at the right and bottom edges only, so a box
// needs x and y of at least 0.
std::vector<uint32_t> Boxes(int w, int h, const std::vector<Box>& boxes)
{
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    for (const Box& b : boxes)
        for (int y = b.y; y < b.y + b.h && y < h; ++y)
            for (int x = b.x; x < b.x + b.w && x < w; ++x) pixels[size_t(y) * w + x] = OPAQUE | b.colour;
    return pixels;
}

// Gives each test its own data directory and game. Time passes for the screen when a test calls
// Advance, so a test is a chain of Advance and Frame calls with exact milliseconds.
class CharaSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test runs in parallel apart. A parameterised
        // test's name contains a slash, which makes a nested path; create_directories below makes
        // the parents too.
        dir = std::filesystem::temp_directory_path() /
              ("vn-charsel-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        for (const char* sub : {"patch2", "bgm", "se", "voice"}) std::filesystem::create_directories(dir / sub);
        Picture("charsel_base.bmp", 800, 600, Boxes(800, 600, {{0, 0, 800, 600, BASE}}));
        // Sheet layout: the highlighted portraits side by side in the top row, the chosen looks
        // one cell lower at y 484, and the back button at y 968 (2 * 484). The size follows from
        // the cells: 2 * 370 = 740 wide, 968 + 31 = 999 high.
        Picture("charsel_p.bmp", 740, 999,
                Boxes(740, 999,
                      {{0, 0, 370, 484, LIT_1},
                       {370, 0, 370, 484, LIT_2},
                       {0, 484, 370, 484, CHOSEN_1},
                       {370, 484, 370, 484, CHOSEN_2},
                       {0, 968, 60, 31, LIT_BACK}}));
        // The lengths differ on purpose: tests recognise a loaded sound by its total time. At
        // 44100 frames a second, 4410 frames last 0.1 s, 6615 last 0.15 s, 8820 last 0.2 s and
        // 11025 last 0.25 s.
        Sound("bgm/bgm04.ogg", 44100 * 4);
        Sound("se/sys_a002.ogg", 4410);
        Sound("se/sys_001.ogg", 6615);
        Sound("voice/charsel_a.ogg", 8820);
        Sound("voice/charsel_b.ogg", 11025);
    }
    void TearDown() override
    {
        // The game was started on this directory, so it is shut down before its files are deleted.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Picture(const char* name, int w, int h, const std::vector<uint32_t>& pixels)
    {
        BmpWriterOptions options;
        options.bitCount = 32;
        WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options);
    }
    void Sound(const std::string& path, uint32_t frames)
    {
        OggSpec spec;
        spec.frames = frames;
        WriteOggFile((dir / path).string(), spec);
    }
    // The game runs with no screen of its own (a mode without a handler);
    // the test calls the select screen's handler as a frame would.
    void StartGame()
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
        driver.RunFrames(2);
        // A known colour stands in for the previous screen, so the build test can see what the
        // fade starts from.
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, OPAQUE | OLD_SCREEN);
        PlayScreenMusic("bgm04.ogg");
        // This point lies outside the three item rectangles, so nothing is highlighted until a
        // test moves the cursor.
        MouseAt(5, 5);
        g_scenario->phase = Sel::STATE_BUILD;
    }
    void Frame() { g_scenario->FrameCharaSelect(); }
    void Advance(uint32_t ms) { platform::headless::AdvanceClock(ms); }
    void MouseAt(int x, int y)
    {
        g_mouse->x = x;
        g_mouse->y = y;
    }
    // Leaves the screen waiting for input. The first frame builds and starts the 1000 ms fade, and
    // the second, 1001 ms later, ends it.
    void Open()
    {
        StartGame();
        Frame();
        Advance(1001);
        Frame();
        ASSERT_EQ(g_scenario->phase, Sel::STATE_INPUT);
    }
    void ClickItem(int item)
    {
        // Two frames are run: the first lets the hover select the item, the second sees the button
        // pressed on it. The point is the one ItemLook samples.
        MouseAt(RECTS[item].left + 5, RECTS[item].top + 5);
        Frame();
        g_mouse->left = 1;
        Frame();
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    // One pixel, 5 in from the item's corner, is enough because each sheet cell has a single
    // colour.
    uint32_t ItemLook(int item) const { return ScreenAt(RECTS[item].left + 5, RECTS[item].top + 5); }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- build and fade-in ----

TEST_F(CharaSelectTest, TheBuildLoadsThePicturesAndFadesInFromTheOldScreen)
{
    StartGame();
    // Values other than 0 are planted so that the zeros expected after the frame prove that the
    // build resets both fields.
    g_scenario->choiceSel = 2;
    g_scenario->choicePrevSel = 3;
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_IN);
    EXPECT_EQ(g_scenario->choiceSel, 0);
    EXPECT_EQ(g_scenario->choicePrevSel, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_scenario->choiceRects[i].left, RECTS[i + 1].left) << "rect " << i;
        EXPECT_EQ(g_scenario->choiceRects[i].top, RECTS[i + 1].top) << "rect " << i;
        EXPECT_EQ(g_scenario->choiceRects[i].right, RECTS[i + 1].right) << "rect " << i;
        EXPECT_EQ(g_scenario->choiceRects[i].bottom, RECTS[i + 1].bottom) << "rect " << i;
    }
    ASSERT_NE(cdib[CDIB_SCENE], nullptr);
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    ASSERT_NE(cdib[Sel::SLOT_SHEET], nullptr);
    // The fade-in blends from CDIB_SCENE, a copy of the old screen, to CDIB_COMPOSITE, the
    // finished new one.
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(400, 300)), OLD_SCREEN);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(400, 300)), BASE);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);

    Advance(500);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_IN);
    // Integer division: 500 * 255 / 1000 = 127. The blended pixel is only required to differ from
    // both ends, so the check does not depend on how the blend rounds.
    EXPECT_EQ(g_scenario->fadeLevel, 500 * 255 / 1000);
    const uint32_t mid = ScreenAt(400, 300);
    EXPECT_NE(mid, OLD_SCREEN);
    EXPECT_NE(mid, BASE);
    Advance(501);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_INPUT);
    EXPECT_EQ(ScreenAt(400, 300), BASE);
}

struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};

// Runs the same path once with Ctrl alone and once with skipEffects alone, since either must be
// enough to cut the effects.
class CharaSelectCutTest : public CharaSelectTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CharaSelectCutTest, TheFadeInAndTheBlinkEndAtOnce)
{
    StartGame();
    g_mouse->ctrl = GetParam().ctrl ? 1 : 0;
    g_scenario->skipEffects = GetParam().skipEffects ? 1 : 0;
    // The clock is not advanced anywhere in this test, so each effect has to end with no time
    // elapsed. One frame builds and the next already finishes the fade-in; later the blink, the
    // fade-out and the route start take one frame each.
    Frame();
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_INPUT);
    EXPECT_EQ(ScreenAt(400, 300), BASE);
    ClickItem(2);
    ASSERT_EQ(g_scenario->phase, Sel::STATE_BLINK);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_OUT);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_START_ROUTE);
    EXPECT_EQ(ScreenAt(400, 300), 0u);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_STREQ(g_app->scriptName, "b01_00.s");
}

INSTANTIATE_TEST_SUITE_P(Cuts, CharaSelectCutTest,
                         ::testing::Values(CutCase{"ctrl", true, false}, CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- hover ----

TEST_F(CharaSelectTest, TheItemUnderTheCursorIsHighlightedAndTheLastOneRestored)
{
    Open();
    struct Step {
        int x, y;
        uint8_t selection;
        uint32_t looks[4];  // items 1 to 3
    };
    // The steps run in order on one screen, so each also checks that the item lit before went back
    // to the base picture. (389, 551) is the last pixel inside item 1, whose exclusive edges are
    // 390 and 552.
    const Step steps[] = {
        {100, 100, 1, {0, LIT_1, BASE, BASE}},
        {500, 300, 2, {0, BASE, LIT_2, BASE}},
        {720, 570, 3, {0, BASE, BASE, LIT_BACK}},
        {400, 20, 0, {0, BASE, BASE, BASE}},
        {389, 551, 1, {0, LIT_1, BASE, BASE}},
        {390, 300, 0, {0, BASE, BASE, BASE}},  // right edges lie outside
    };
    for (const Step& step : steps) {
        MouseAt(step.x, step.y);
        Frame();
        EXPECT_EQ(g_scenario->choiceSel, step.selection) << step.x << "," << step.y;
        for (int item = 1; item <= 3; ++item)
            EXPECT_EQ(ItemLook(item), step.looks[item]) << "item " << item << " at " << step.x << "," << step.y;
    }
    // The back button's highlight covers only its own cell.
    MouseAt(720, 570);
    Frame();
    // These are the pixels just left of, right of and above the 60 by 31 cell at (718, 562); the
    // last check takes its bottom right pixel, (777, 592).
    EXPECT_EQ(ScreenAt(717, 570), BASE);
    EXPECT_EQ(ScreenAt(778, 570), BASE);
    EXPECT_EQ(ScreenAt(720, 561), BASE);
    EXPECT_EQ(ScreenAt(718 + 59, 562 + 30), LIT_BACK);
}

TEST_F(CharaSelectTest, AClickBesideTheItemsDoesNothing)
{
    Open();
    MouseAt(400, 20);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_INPUT);
    // With no item selected the press must not start a click sound either.
    EXPECT_EQ(g_se[0], nullptr);
}

// ---- keys ----

struct KeyCase {
    const char* name;
    uint8_t from;  // the item under the cursor before the key (0 none)
    bool left;
    uint8_t to;
};

class CharaSelectKeyTest : public CharaSelectTest, public ::testing::WithParamInterface<KeyCase> {};

// One frame handles both the hover and the key, and the hover must count first: Left with the
// cursor on the back button gives 2, whereas Left from no item gives 1.
TEST_P(CharaSelectKeyTest, AnArrowStepsWithWrapAroundAndMovesTheCursor)
{
    const KeyCase& c = GetParam();
    Open();
    if (c.from != 0)
        MouseAt(RECTS[c.from].left + 5, RECTS[c.from].top + 5);
    else
        MouseAt(400, 20);
    if (c.left)
        g_keyboard->left = 1;
    else
        g_keyboard->right = 1;
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, c.to);
    // The handler clears the key flags, so one press moves one step and the frame run at the end
    // does not step again.
    EXPECT_EQ(g_keyboard->left, 0);
    EXPECT_EQ(g_keyboard->right, 0);
    for (int item = 1; item <= 3; ++item) {
        const uint32_t lit = item == 1 ? LIT_1 : item == 2 ? LIT_2 : LIT_BACK;
        EXPECT_EQ(ItemLook(item), item == c.to ? lit : BASE) << "item " << item;
    }
    // The new cursor position is read from g_mouse only after the pending messages are processed.
    // It is the item's centre in integer division: for item 3, (718 + 778) / 2 = 748 and (562 +
    // 593) / 2 = 577.
    driver.DrainMessages();
    const platform::RECT& r = RECTS[c.to];
    EXPECT_EQ(g_mouse->x, (r.left + r.right) / 2);
    EXPECT_EQ(g_mouse->y, (r.top + r.bottom) / 2);
    // The next frame's hit test keeps the item the key chose.
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CharaSelectKeyTest,
    ::testing::Values(KeyCase{"left_from_none", 0, true, 1}, KeyCase{"left_from_1_wraps", 1, true, 3},
                      KeyCase{"left_from_2", 2, true, 1}, KeyCase{"left_from_back", 3, true, 2},
                      KeyCase{"right_from_none", 0, false, 3}, KeyCase{"right_from_1", 1, false, 2},
                      KeyCase{"right_from_2", 2, false, 3}, KeyCase{"right_from_back_wraps", 3, false, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// ---- choosing a portrait ----

struct RouteCase {
    const char* name;
    int item;
    uint32_t lit;
    uint32_t chosen;
    const char* script;
    double voiceSeconds;
};

// Both portraits follow the same course and differ in sheet cells, voice and script; the voice is
// recognised by its length.
class CharaSelectRouteTest : public CharaSelectTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CharaSelectRouteTest, APortraitBlinksSpeaksAndStartsItsRoute)
{
    const RouteCase& c = GetParam();
    Open();
    ClickItem(c.item);
    ASSERT_EQ(g_scenario->phase, Sel::STATE_BLINK);
    EXPECT_EQ(g_mouse->left, 0);
    ASSERT_NE(g_se[0], nullptr);
    EXPECT_NEAR(g_se[0]->GetTotalTime(), 6615 / 44100.0, 1e-4);
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_NEAR(g_voice[0]->GetTotalTime(), c.voiceSeconds, 1e-4);
    // During the blink, choicePrevSel serves as the step counter and must start at 0.
    EXPECT_EQ(g_scenario->choicePrevSel, 0);

    // 200 ms is not yet a step; the counter rises only after more.
    Advance(200);
    Frame();
    EXPECT_EQ(g_scenario->choicePrevSel, 0);
    EXPECT_EQ(ItemLook(c.item), c.lit);
    // A frame adds at most one step: the first pass comes 401 ms after the click, yet the count is
    // 1. Odd counts show the highlighted cell and even counts the chosen one. Count 6 still
    // belongs to the blink; the following step ends it.
    for (int count = 1; count <= 6; ++count) {
        Advance(201);
        Frame();
        EXPECT_EQ(g_scenario->choicePrevSel, count);
        EXPECT_EQ(ItemLook(c.item), count % 2 == 0 ? c.chosen : c.lit) << "count " << count;
        EXPECT_EQ(g_scenario->phase, Sel::STATE_BLINK);
    }
    CBgm* music = g_bgm;
    Advance(201);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_OUT);
    // The roles are reversed from the fade-in: CDIB_COMPOSITE now holds the picture to fade from,
    // with the portrait in its chosen look, and CDIB_SCENE the black to fade to.
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(RECTS[c.item].left + 5, RECTS[c.item].top + 5)), c.chosen);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(400, 300)), 0u);
    EXPECT_EQ(g_bgm, music);  // fading, not yet stopped

    Advance(500);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_OUT);
    EXPECT_NE(ScreenAt(400, 300), 0u);
    Advance(501);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_START_ROUTE);
    EXPECT_EQ(ScreenAt(400, 300), 0u);

    // Reaching black and leaving are separate frames. This one starts the script, frees the
    // pictures, ends voice and music, and puts the phase back to STATE_BUILD so that another visit
    // builds the screen afresh.
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_STREQ(g_app->scriptName, c.script);
    EXPECT_EQ(g_scenario->phase, Sel::STATE_BUILD);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[Sel::SLOT_SHEET], nullptr);
    EXPECT_EQ(g_voice[0], nullptr);
    EXPECT_EQ(g_bgm, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Routes, CharaSelectRouteTest,
                         ::testing::Values(RouteCase{"first", 1, LIT_1, CHOSEN_1, "a01_00.s", 8820 / 44100.0},
                                           RouteCase{"second", 2, LIT_2, CHOSEN_2, "b01_00.s", 11025 / 44100.0}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// ---- back to the title ----

TEST_F(CharaSelectTest, TheBackButtonFadesToBlackAndGoesToTheTitle)
{
    Open();
    ClickItem(3);
    ASSERT_EQ(g_scenario->phase, Sel::STATE_BACK_FADE);
    ASSERT_NE(g_se[0], nullptr);
    // 0.1 s identifies sys_a002.ogg, not the 0.15 s sound of a portrait click; no voice belongs to
    // this button.
    EXPECT_NEAR(g_se[0]->GetTotalTime(), 4410 / 44100.0, 1e-4);
    EXPECT_EQ(g_voice[0], nullptr);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(400, 300)), 0u);
    EXPECT_NE(g_bgm, nullptr);

    // This fade lasts 750 ms, not 1000: half way the level is 375 * 255 / 750 = 127, and 375 + 376
    // = 751 ms is just past the end.
    Advance(375);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_BACK_FADE);
    EXPECT_EQ(g_scenario->fadeLevel, 375 * 255 / 750);
    Advance(376);
    Frame();
    EXPECT_EQ(g_scenario->phase, Sel::STATE_TO_TITLE);
    EXPECT_EQ(ScreenAt(400, 300), 0u);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_EQ(g_scenario->phase, Sel::STATE_BUILD);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[Sel::SLOT_SHEET], nullptr);
    EXPECT_EQ(g_bgm, nullptr);
}

// ---- missing pictures ----

struct MissingCase {
    const char* name;
    bool base;
    bool sheet;
    bool shortSheet;  // a sheet too small for its cells
};

class CharaSelectMissingTest : public CharaSelectTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CharaSelectMissingTest, TheScreenWorksWithoutItsPictures)
{
    const MissingCase& c = GetParam();
    // The files are changed after SetUp wrote them and before Open, because the build is what
    // loads them.
    if (!c.base) std::filesystem::remove(dir / "patch2" / "charsel_base.bmp");
    if (!c.sheet) std::filesystem::remove(dir / "patch2" / "charsel_p.bmp");
    if (c.shortSheet) Picture("charsel_p.bmp", 100, 50, Boxes(100, 50, {{0, 0, 100, 50, LIT_1}}));
    Open();
    // Even with no base picture the build must supply an 800 by 600 composite, which is then
    // black.
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetHeight(), 600);
    const uint32_t background = c.base ? BASE : 0u;
    EXPECT_EQ(ScreenAt(400, 300), background);
    const uint32_t lit[4] = {0, LIT_1, LIT_2, LIT_BACK};
    // A cell has to fit the sheet completely to be drawn. In the 100 by 50 sheet the first cell
    // starts inside the picture but does not fit, so its item keeps the background. Selection
    // works regardless.
    const bool sheetDrawn = c.sheet && !c.shortSheet;
    for (int item = 1; item <= 3; ++item) {
        MouseAt(RECTS[item].left + 5, RECTS[item].top + 5);
        Frame();
        EXPECT_EQ(g_scenario->choiceSel, item);
        EXPECT_EQ(ItemLook(item), sheetDrawn ? lit[item] : background) << "item " << item;
    }
    ClickItem(1);
    // Six steps count, the seventh ends the blink and the eighth is 201 ms into the 1000 ms
    // fade-out, so the phase is still STATE_FADE_OUT. After 1001 ms more, one frame ends the fade
    // and the next starts the script.
    for (int i = 0; i < 8; ++i) {
        Advance(201);
        Frame();
    }
    EXPECT_EQ(g_scenario->phase, Sel::STATE_FADE_OUT);
    Advance(1001);
    Frame();
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_STREQ(g_app->scriptName, "a01_00.s");
}

INSTANTIATE_TEST_SUITE_P(Pictures, CharaSelectMissingTest,
                         ::testing::Values(MissingCase{"no_base", false, true, false},
                                           MissingCase{"no_sheet", true, false, false},
                                           MissingCase{"neither", false, false, false},
                                           MissingCase{"short_sheet", true, true, true}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
