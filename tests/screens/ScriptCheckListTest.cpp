// The script check-list: the table of scripts and the grid of entries, the
// build (the message window made ready, the music gone, the list drawn with
// ticked names yellow), the fade-in, the red name under the cursor, ticking
// and clearing an entry through the question box, starting a script in
// replay mode, leaving for the title, the cuts by Ctrl and skip effects,
// and a game without its window pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/MessageBox.h"
#include "platform/headless/Clock.h"
#include "platform/headless/TestGlyphs.h"
#include "scenario/Scenario.h"
#include "screens/ScreenCommon.h"
#include "screens/ScriptCheckList.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

using List = CScriptCheckList;

// Full alpha byte. It is joined to a 24-bit colour when a picture is filled and taken off again by
// Rgb before a comparison.
constexpr uint32_t OPAQUE = 0xFF000000u;
// Neither black nor one of the list's name colours, so a test can tell the frame that stood before
// the list from what the list draws.
constexpr uint32_t OLD_SCREEN = 0x204060;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Entries count from 1 and stand six to a row in cells of 132 by 19 pixels. For n = 51, i is 50,
// so the column is 2 and the row is 8, and the cell runs from (264, 152) to (396, 171).
platform::RECT EntryRect(int n)
{
    const int i = n - 1;
    return {132 * (i % 6), 19 * (i / 6), 132 * (i % 6) + 132, 19 * (i / 6) + 19};
}

class ScriptCheckListTest : public ::testing::Test {
protected:
    // The music file must be there before the game starts, because the build test plays it in
    // order to see it stopped.
    void SetUp() override
    {
        dir = NewGameFolder("vn-checklist", {"patch2", "bgm", "sav2"});
        OggSpec spec;
        spec.frames = 44100;
        WriteOggFile((dir / "bgm" / "bgm04.ogg").string(), spec);
    }
    // The list goes first, while the game it draws into is still up. The folder goes last, once
    // the driver no longer runs a game from it.
    void TearDown() override
    {
        list.reset();
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // The game runs with no screen of its own (a mode without a handler);
    // the test owns the list and calls its Frame as a frame would.
    void StartGame()
    {
        // A failed ASSERT returns only from this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
        driver.RunFrames(2);
        // A known colour over the whole screen lets the build test recognise the picture that the
        // fade starts from.
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, OPAQUE | OLD_SCREEN);
        // The grid ends at y = 171, so this point lies on no entry and the first frames find
        // nothing under the cursor.
        MouseAt(790, 590);
        list = std::make_unique<List>();
    }
    // This calls the list directly and runs no driver frame, so each call is exactly one step of
    // the list's state machine.
    void Frame() { list->Frame(driver.Window()); }
    void Advance(uint32_t ms) { platform::headless::AdvanceClock(ms); }
    // The position is written straight into the mouse object, with no input event, and the list
    // sees it at the next Frame.
    void MouseAt(int x, int y)
    {
        g_mouse->x = x;
        g_mouse->y = y;
    }
    // Tests that must set ticks before the list is drawn can't use this; they call StartGame and
    // BuildAndFadeIn with their settings in between.
    void Open()
    {
        StartGame();
        BuildAndFadeIn();
    }
    // The first frame builds the list and enters the fade-in, the clock then passes one second,
    // and the second frame ends the fade. Input is accepted only after that.
    void BuildAndFadeIn()
    {
        Frame();
        Advance(1001);
        Frame();
        ASSERT_EQ(list->state, List::STATE_INPUT);
    }
    void Hover(int n)
    {
        // The point is 20 right of and 8 below the corner, well inside the 132 by 19 cell. The
        // frame sets hoverItem, so a button set afterwards meets an entry that is already chosen.
        const platform::RECT r = EntryRect(n);
        MouseAt(r.left + 20, r.top + 8);
        Frame();
    }
    // The colour of a pixel inside the first letter's box of entry n, each
    // channel rounded to off or full (the glyph blend stops one short of
    // full).
    static uint32_t NameLook(const CDib* picture, int n)
    {
        const platform::RECT r = EntryRect(n);
        // Names start at the cell's corner + (2, 2) and letters are 9 pixels apart, so this pixel
        // is 3 right and 4 down within the first letter.
        const uint32_t pixel = picture->GetPixel(r.left + 5, r.top + 6);
        uint32_t look = 0;
        // A channel of 0x80 or more counts as full, a lower one as off: 0xFEFE00 reads as
        // 0xFFFF00. The alpha byte is not looked at.
        for (int shift = 0; shift < 24; shift += 8)
            if (((pixel >> shift) & 0xFF) >= 0x80) look |= 0xFFu << shift;
        return look;
    }
    // The screen carries the red of the hovered name, while SLOT_LIST keeps the tick colours only.
    // Tests that need the colour beneath the red read that slot instead.
    uint32_t ScreenName(int n) const { return NameLook(cdib[CDIB_SCREEN], n); }

    // Members are destroyed in reverse order, so the test glyphs are in place before the driver is
    // made and outlive both the driver and the list.
    platform::headless::CTestGlyphsScope glyphs;
    std::filesystem::path dir;
    CGameDriver driver;
    // Null until StartGame makes it, since the constructor needs a running game for its font.
    std::unique_ptr<List> list;
};

// ---- tables ----

TEST(ScriptCheckListTable, FiftyOneDistinctScriptsWithTheSceneReplayOnes)
{
    // A set drops repeated names, so one duplicate among the 51 scripts would bring the size down
    // to 50.
    std::set<std::string> names;
    for (const char* name : g_checkListScripts) {
        ASSERT_NE(name, nullptr);
        // At most 15 characters, so a name and its terminating zero fit into 16 bytes.
        EXPECT_LT(std::strlen(name), 16u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 51u);
    for (const char* replay : {"0100h.s", "a0201h.s", "a0202h.s", "a0310h.s", "a0521h.s", "a0601h.s", "a0602h.s",
                               "c0300h.s", "c0400h.s", "c0500h.s", "d0210h.s", "d0211h.s", "d0300h.s", "d0310h.s",
                               "d0311h.s", "d0510h.s", "0000.s", "a0100.s", "d0600h.s"})
        EXPECT_EQ(names.count(replay), 1u) << replay;
}

TEST_F(ScriptCheckListTest, TheConstructorSetsTheGridAndTheWindowFont)
{
    StartGame();
    EXPECT_EQ(list->state, List::STATE_BUILD);
    EXPECT_EQ(list->hoverItem, 0);
    // The list's own font, 18 high, comes only with the build; the constructor leaves the window
    // font at 24.
    EXPECT_EQ(g_font->GetHeight(), 24);
    // itemRects counts from 0 while entries count from 1, because hoverItem uses 0 for no entry.
    for (int n = 1; n <= 51; ++n) {
        const platform::RECT r = EntryRect(n);
        EXPECT_EQ(list->itemRects[n - 1].left, r.left) << n;
        EXPECT_EQ(list->itemRects[n - 1].top, r.top) << n;
        EXPECT_EQ(list->itemRects[n - 1].right, r.right) << n;
        EXPECT_EQ(list->itemRects[n - 1].bottom, r.bottom) << n;
    }
    // Plain numbers for the last cell check the grid apart from EntryRect: column 2 times 132 is
    // 264, row 8 times 19 is 152.
    EXPECT_EQ(list->itemRects[50].left, 264);
    EXPECT_EQ(list->itemRects[50].top, 152);
}

// ---- build and fade-in ----

TEST_F(ScriptCheckListTest, TheBuildReadiesTheStoryAndDrawsTheList)
{
    StartGame();
    // The check index is the entry number less one. Both ticks are set before the frame that draws
    // the list, so the names come out yellow at once.
    g_config.SetScriptCheck(2, 1);  // entry 3
    g_config.SetScriptCheck(50, 1);  // entry 51
    // Music has to be playing here, or the null channel after the build would prove nothing.
    PlayScreenMusic("bgm04.ogg");
    ASSERT_NE(g_bgm, nullptr);
    std::strcpy(g_app->bgmName, "bgm04.ogg");
    // The story fields get values other than zero, so the zeros found after the frame must come
    // from the build and not from a freshly started game.
    g_scenario->speakerName = CScenario::HeapCopy("abc", 3);
    g_scenario->nameLength = 3;
    g_scenario->textIndex = 7;
    g_scenario->lineCount = 2;
    g_scenario->textX = 40;
    g_scenario->textY = 30;
    g_scenario->markState[2] = 1;
    g_scenario->markKind[4] = 9;
    g_scenario->motionActive[1] = 1;
    g_scenario->motionKind[3] = 2;
    g_scenario->phase = 5;
    // The log must hold only what the build draws, since the end of the loop compares its length
    // with the letters of the table.
    platform::headless::ClearGlyphDrawLog();
    Frame();
    // Each name is drawn letter by letter from its cell + (2, 2) in the list font.
    const auto& log = platform::headless::GlyphDrawLog();
    // The position in the log runs on through all the names and is not set back for each one, so
    // the order of drawing is checked too.
    size_t at = 0;
    for (int n = 1; n <= 51; ++n) {
        const platform::RECT r = EntryRect(n);
        const char* name = g_checkListScripts[n - 1];
        for (size_t k = 0; name[k] != '\0'; ++k, ++at) {
            // Stops the test before it reads past the end of the log when too few letters were
            // drawn.
            ASSERT_LT(at, log.size());
            EXPECT_EQ(log[at].code, static_cast<uint8_t>(name[k])) << name;
            // Letters are 9 pixels apart, half the font height. The third letter of entry 2 stands
            // at 132 + 2 + 18 = 152.
            EXPECT_EQ(log[at].x, r.left + 2 + 9 * static_cast<int>(k)) << name;
            EXPECT_EQ(log[at].y, r.top + 2) << name;
            EXPECT_EQ(log[at].height, 18) << name;
        }
    }
    // Nothing may be left over: a name drawn twice or a stray letter would make the log longer
    // than the table's text.
    EXPECT_EQ(at, log.size());
    EXPECT_EQ(list->state, List::STATE_FADE_IN);
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
    EXPECT_EQ(g_app->bgmName[0], '\0');
    EXPECT_EQ(g_scenario->speakerName, nullptr);
    EXPECT_EQ(g_scenario->nameLength, 0);
    EXPECT_EQ(g_scenario->textIndex, 0);
    EXPECT_EQ(g_scenario->lineCount, 0);
    EXPECT_EQ(g_scenario->textX, 0);
    EXPECT_EQ(g_scenario->textY, 0);
    EXPECT_EQ(g_scenario->markState[2], 0);
    EXPECT_EQ(g_scenario->markKind[4], 0);
    EXPECT_EQ(g_scenario->motionActive[1], 0);
    EXPECT_EQ(g_scenario->motionKind[3], 0);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_font->GetHeight(), 18);
    for (int slot = 0; slot <= 3; ++slot) ASSERT_NE(cdib[slot], nullptr) << "slot " << slot;
    // The fade slot holds a copy of the screen as it was before the list, which is the picture the
    // fade-in starts from.
    EXPECT_EQ(Rgb(cdib[List::SLOT_FADE]->GetPixel(400, 300)), OLD_SCREEN);
    EXPECT_EQ(Rgb(cdib[List::SLOT_BLACK]->GetPixel(400, 300)), 0u);
    // This point lies inside the first letter of entry 1, so black here shows that the clean
    // picture has no names on it.
    EXPECT_EQ(Rgb(cdib[List::SLOT_CLEAN]->GetPixel(5, 6)), 0u);
    const CDib* drawn = cdib[List::SLOT_LIST];
    for (int n = 1; n <= 51; ++n)
        EXPECT_EQ(NameLook(drawn, n), n == 3 || n == 51 ? List::COLOUR_TICKED : List::COLOUR_PLAIN) << "entry " << n;
    // Names stand at their cell + (2, 2): the cell's own corner stays black.
    EXPECT_EQ(Rgb(drawn->GetPixel(132, 19)), 0u);
    EXPECT_EQ(Rgb(drawn->GetPixel(400, 300)), 0u);
    EXPECT_EQ(g_app->dirtyRect.right, 800);

    // Halfway through, the point below the grid must be a mix: no longer the old colour and not
    // yet black.
    Advance(500);
    Frame();
    EXPECT_EQ(list->state, List::STATE_FADE_IN);
    EXPECT_NE(Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 300)), OLD_SCREEN);
    EXPECT_NE(Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 300)), 0u);
    // Together with the 500 before, 1001 milliseconds have passed and the fade is over.
    Advance(501);
    Frame();
    EXPECT_EQ(list->state, List::STATE_INPUT);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 300)), 0u);
    EXPECT_EQ(ScreenName(3), List::COLOUR_TICKED);
    EXPECT_EQ(ScreenName(4), List::COLOUR_PLAIN);
}

TEST_F(ScriptCheckListTest, TheWindowPicturesThatExistAreLoadedAgain)
{
    BmpWriterOptions options;
    options.bitCount = 32;
    // The picture's size and colour are its marks: the text window made from it must come out 64
    // by 32 and 0x112233.
    WriteBmpFile((dir / "patch2" / "window.bmp").string(), 64, 32, std::vector<uint32_t>(64 * 32, OPAQUE | 0x112233),
                 options);
    StartGame();
    ASSERT_NE(g_windowText, nullptr);
    // The text window is painted over first. Finding the picture's colour there afterwards proves
    // that the build made it anew.
    g_windowText->FillRect(0, 0, g_windowText->GetWidth(), g_windowText->GetHeight(), 0x777777);
    // Kept only to know whether there was a frame picture before the build. The old object may be
    // gone afterwards, so the pointer must not be followed.
    CDib* oldFrame = g_windowFrame;
    delete g_windowButtons;
    g_windowButtons = nullptr;  // an absent picture stays absent
    Frame();
    ASSERT_NE(g_windowImage, nullptr);
    EXPECT_EQ(g_windowImage->GetWidth(), 64);
    EXPECT_EQ(g_windowButtons, nullptr);
    ASSERT_NE(g_windowText, nullptr);
    EXPECT_EQ(g_windowText->GetWidth(), 64);
    EXPECT_EQ(g_windowText->GetHeight(), 32);
    EXPECT_EQ(Rgb(g_windowText->GetPixel(3, 3)), 0x112233u);
    // If the game had no frame picture to begin with, nothing is asked of the build here.
    EXPECT_TRUE(oldFrame == nullptr || g_windowFrame != nullptr);
}

// Each case sets one of the two flags and leaves the other off, which shows that either one is
// enough to cut a fade.
struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};

class ScriptCheckListCutTest : public ScriptCheckListTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ScriptCheckListCutTest, BothFadesEndAtOnce)
{
    // The clock is never advanced in this test, so a fade that waited for its time would still be
    // running at the checks.
    StartGame();
    g_mouse->ctrl = GetParam().ctrl ? 1 : 0;
    g_scenario->skipEffects = GetParam().skipEffects ? 1 : 0;
    // One frame for the build and one for the fade-in, which ends in the first frame it gets.
    Frame();
    Frame();
    EXPECT_EQ(list->state, List::STATE_INPUT);
    Hover(10);
    g_mouse->left = 1;
    Frame();
    ASSERT_EQ(list->state, List::STATE_FADE_OUT);
    Frame();
    EXPECT_EQ(list->state, List::STATE_LEAVE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 300)), 0u);
}

// The case name becomes part of the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cuts, ScriptCheckListCutTest,
                         ::testing::Values(CutCase{"ctrl", true, false}, CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- hover ----

TEST_F(ScriptCheckListTest, TheNameUnderTheCursorIsRedAndTheLastOneGetsItsColourBack)
{
    // Entry 8 is ticked between the start and the build, so that its own colour is yellow and
    // differs from that of entry 9.
    StartGame();
    g_config.SetScriptCheck(7, 1);  // entry 8
    BuildAndFadeIn();
    Hover(8);
    EXPECT_EQ(list->hoverItem, 8);
    EXPECT_EQ(ScreenName(8), List::COLOUR_HOVER);
    Hover(9);
    EXPECT_EQ(list->hoverItem, 9);
    EXPECT_EQ(ScreenName(8), List::COLOUR_TICKED);
    EXPECT_EQ(ScreenName(9), List::COLOUR_HOVER);
    // Below the grid, which ends at y = 171: no entry is hovered and the last red name must be
    // plain again.
    MouseAt(400, 400);
    Frame();
    EXPECT_EQ(list->hoverItem, 0);
    EXPECT_EQ(ScreenName(9), List::COLOUR_PLAIN);
    // The right and bottom edges of a cell belong to the next one.
    MouseAt(132, 0);
    Frame();
    EXPECT_EQ(list->hoverItem, 2);
    // The top edge belongs to the cell itself: y = 19 is row 1, so index 6, which is entry 7.
    MouseAt(0, 19);
    Frame();
    EXPECT_EQ(list->hoverItem, 7);
}

// ---- ticks ----

struct TickCase {
    const char* name;
    bool middle;  // middle click clears, right click ticks
    uint8_t before;
    int answer;
    uint8_t after;
    // True only where a tick is cleared with OK. Setting a tick changes the setting in memory and
    // writes no file.
    bool writesFile;
};

class ScriptCheckListTickTest : public ScriptCheckListTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ScriptCheckListTickTest, AClickOnANameAsksAndSetsItsTick)
{
    const TickCase& c = GetParam();
    StartGame();
    // Any file left by the start is taken away, so one found after the click must have been
    // written by the click.
    std::filesystem::remove(dir / "sav2" / "Config.dat");
    g_config.SetScriptCheck(19, c.before);  // entry 20
    BuildAndFadeIn();
    Hover(20);
    // The answer must be queued before the frame, because the box is opened and answered inside
    // that one Frame call.
    driver.AnswerNextMessageBox(c.answer);
    if (c.middle)
        g_mouse->middle = 1;
    else
        g_mouse->right = 1;
    Frame();
    // The click is used up whatever the answer; a flag left at 1 would open the box again at the
    // next frame.
    EXPECT_EQ(g_mouse->middle, 0);
    EXPECT_EQ(g_mouse->right, 0);
    EXPECT_EQ(list->state, List::STATE_INPUT);
    const auto boxes = driver.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "確認！？");
    EXPECT_EQ(boxes.back().text, c.middle ? "チェックをＯＦＦにしますか？" : "チェックをＯＮにしますか？");
    EXPECT_EQ(boxes.back().type, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    EXPECT_EQ(g_config.ScriptCheck(19), c.after);
    EXPECT_EQ(std::filesystem::exists(dir / "sav2" / "Config.dat"), c.writesFile);
    const uint32_t colour = c.after == 1 ? List::COLOUR_TICKED : List::COLOUR_PLAIN;
    // The list picture holds the tick colour without the hover red, so it shows at once whether
    // the tick has changed.
    EXPECT_EQ(NameLook(cdib[List::SLOT_LIST], 20), colour);
    if (c.answer == platform::IDOK) {
        // The list is drawn anew; the name under the cursor turns red again.
        EXPECT_EQ(ScreenName(20), colour);
        Frame();
    }
    EXPECT_EQ(ScreenName(20), List::COLOUR_HOVER);
    // Moving away paints the name from its tick again, which must match the new setting and not
    // the one from before the question.
    MouseAt(400, 400);
    Frame();
    EXPECT_EQ(ScreenName(20), colour);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, ScriptCheckListTickTest,
    ::testing::Values(TickCase{"right_ok_ticks", false, 0, platform::IDOK, 1, false},
                      TickCase{"right_cancel_keeps", false, 0, platform::IDCANCEL, 0, false},
                      TickCase{"middle_ok_clears_and_saves", true, 1, platform::IDOK, 0, true},
                      TickCase{"middle_cancel_keeps", true, 1, platform::IDCANCEL, 1, false}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return info.param.name; });

TEST_F(ScriptCheckListTest, AMiddleClickBesideTheNamesAsksNothing)
{
    // The middle button does nothing without an entry, unlike the right button, which leaves for
    // the title there.
    Open();
    MouseAt(400, 400);
    g_mouse->middle = 1;
    Frame();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(list->state, List::STATE_INPUT);
}

// ---- leaving ----

struct StartCase {
    const char* name;
    int entry;
};

class ScriptCheckListStartTest : public ScriptCheckListTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ScriptCheckListStartTest, ALeftClickStartsTheScriptInReplayMode)
{
    const int n = GetParam().entry;
    Open();
    // Cleared first, so that the 1 found after the click comes from the click.
    g_scenario->replayMode = 0;
    Hover(n);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_mouse->left, 0);
    // Replay mode is on from the click itself, before the fade-out has run and before the script
    // starts.
    EXPECT_EQ(g_scenario->replayMode, 1);
    ASSERT_EQ(list->state, List::STATE_FADE_OUT);
    // The fade-out takes longer than the fade-in: at 750 milliseconds the name is still visible,
    // at 1501 it is black.
    Advance(750);
    Frame();
    EXPECT_EQ(list->state, List::STATE_FADE_OUT);
    EXPECT_NE(Rgb(cdib[CDIB_SCREEN]->GetPixel(EntryRect(n).left + 5, EntryRect(n).top + 6)), 0u);
    Advance(751);
    Frame();
    EXPECT_EQ(list->state, List::STATE_LEAVE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(EntryRect(n).left + 5, EntryRect(n).top + 6)), 0u);
    // Leaving takes a frame of its own after the fade: the mode, the script name, the font and the
    // picture slots change only here.
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_STREQ(g_app->scriptName, g_checkListScripts[n - 1]);
    EXPECT_EQ(g_font->GetHeight(), 24);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
}

// The two ends of the table and one entry in between, which are indexes 0, 25 and 50 of
// g_checkListScripts.
INSTANTIATE_TEST_SUITE_P(Entries, ScriptCheckListStartTest,
                         ::testing::Values(StartCase{"first", 1}, StartCase{"middle", 26}, StartCase{"last", 51}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(ScriptCheckListTest, ARightClickBesideTheNamesGoesToTheTitle)
{
    Open();
    // A marker: leaving for the title must not put a script name from the table here.
    std::strcpy(g_app->scriptName, "before.s");
    MouseAt(700, 500);
    g_mouse->right = 1;
    Frame();
    // hoverItem takes this special value in place of an entry number, and the fade then leads to
    // the title instead of a script.
    EXPECT_EQ(list->hoverItem, List::ITEM_LEAVE);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_EQ(list->state, List::STATE_FADE_OUT);
    Advance(1501);
    // The first frame ends the fade, the second one leaves.
    Frame();
    Frame();
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_STREQ(g_app->scriptName, "before.s");
    EXPECT_EQ(g_font->GetHeight(), 24);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
}

TEST_F(ScriptCheckListTest, ALeftClickBesideTheNamesDoesNothing)
{
    Open();
    // Starting from 0 shows that a click on no entry does not switch replay mode on.
    g_scenario->replayMode = 0;
    MouseAt(700, 500);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(list->state, List::STATE_INPUT);
    EXPECT_EQ(g_scenario->replayMode, 0);
}

TEST_F(ScriptCheckListTest, AGameWithoutWindowPicturesRunsTheListThrough)
{
    StartGame();
    // The pointers are set to null after the delete because the build looks at them, and a freed
    // picture must not be found there.
    delete g_windowImage;
    g_windowImage = nullptr;
    delete g_windowFrame;
    g_windowFrame = nullptr;
    Frame();
    EXPECT_EQ(g_windowImage, nullptr);
    EXPECT_EQ(g_windowFrame, nullptr);
    Advance(1001);
    Frame();
    // The rest of the path from click to script is run as well, so the missing pictures are also
    // tried on the way out.
    Hover(5);
    g_mouse->left = 1;
    Frame();
    Advance(1501);
    Frame();
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

}  // namespace
