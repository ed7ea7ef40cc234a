// The title menu in the running game: the background the route flags
// choose, what entering the title resets, the keys (wrap-around and the
// locked Extra item), each item's fade, music and next mode, Exit ending
// the program, and New game without its first script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/headless/Input.h"
#include "scenario/Scenario.h"
#include "screens/TitleMenu.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

// Three colours with no value in common, so one pixel read from the screen tells the plain
// background, the unlocked background and a lit menu cell apart.
constexpr uint32_t TITLE_BG = 0x203040;
constexpr uint32_t TITLE_BG01 = 0x405060;
constexpr uint32_t LIT = 0xF0E0D0;

// Drops the top byte, so a pixel carrying alpha compares equal to the constants above: 0xFFF0E0D0
// becomes 0xF0E0D0.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Items count from 1 and the array from 0, so item 4 reads itemRects[3]. Item 0, the hover value
// for no choice, must not be passed, and the menu object must exist.
platform::RECT ItemRect(int item) { return g_titleMenu->itemRects[item - 1]; }

// SetUp only builds a temporary game folder. Each test starts the driver itself, which leaves room
// to delete or rewrite files before the start, and to change the globals between the start and the
// first frame.
class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-title", {"patch1", "patch2", "voice", "bgm", "se"});
        Picture("title_bg.bmp", 800, 600, TITLE_BG, 24);
        Picture("title_bg01.bmp", 800, 600, TITLE_BG01, 24);
        // One opaque colour over the whole picture: whichever cell the menu draws from it, the
        // screen shows LIT.
        Picture("title_p.bmp", 127, 153, 0xFF000000u | LIT, 32);
        OggSpec tone;
        tone.frames = 44100;
        WriteOggFile((dir / "bgm" / CTitleMenu::MUSIC_FILE).string(), tone);
        WriteOggFile((dir / "voice" / CTitleMenu::TITLE_CALL_FILE).string(), tone);
        WriteOggFile((dir / "se" / "sys_t001.ogg").string(), tone);
        // The long wait keeps the story from reaching its end, which would lead back to the title
        // while a test still expects MODE_SCRIPT.
        WriteScript("start.s", "wait 0 100000\nend\n");
    }
    void TearDown() override
    {
        // The game is shut down before its folder is deleted. A test may already have called
        // Shutdown itself, so a second call has to be harmless.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Picture(const char* name, int w, int h, uint32_t pixel, int bits)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        // The width is widened to size_t before the multiplication, so the pixel count is not
        // computed in int.
        WriteBmpFile((dir / "patch2" / name).string(), w, h, std::vector<uint32_t>(size_t(w) * h, pixel), options);
    }
    void WriteScript(const char* name, const char* source)
    {
        // Assembles the source text and writes the bytes in binary mode, so none are translated. A
        // file of the same name is overwritten, which lets a test replace the start.s made by
        // SetUp.
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        std::ofstream out(dir / "patch1" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Starts the game straight in the title (the opening is left out).
    void StartInTitle()
    {
        // A failed ASSERT leaves only this helper, not the calling test. No frame has run when it
        // returns, so settings changed right after it are in place for the title's first frame.
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = MODE_TITLE;
    }
    // Runs the reset and the fade-in; the menu then takes input.
    void RunToMenu()
    {
        // The menu object does not exist until the title has run a frame, hence the null check.
        // The cap of 200 frames turns a menu that never gets ready into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 200 && (g_titleMenu == nullptr || g_titleMenu->state != CTitleMenu::STATE_INPUT); ++i)
            driver.RunFrames(1);
        ASSERT_NE(g_titleMenu, nullptr);
        ASSERT_EQ(g_titleMenu->state, CTitleMenu::STATE_INPUT);
    }
    // Returns with hoverItem settled. A key that puts the cursor on the locked Extra ends as 0
    // here, because the hit test of the second frame refuses the item.
    void Key(int virtualKey)
    {
        driver.PressKey(virtualKey);
        driver.RunFrames(1);  // the key moves the choice and the cursor
        driver.RunFrames(1);  // the cursor's new place is hit-tested
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- background by route flags ----

struct RouteCase {
    const char* name;
    // Pairs of an index into routeClear and the value stored there; indices not listed keep what
    // the start gave them.
    std::vector<std::pair<int, uint8_t>> flags;
    // Also decides the expected lock: TITLE_BG01 goes with extrasUnlocked 1, TITLE_BG with 0.
    uint32_t background;
};

class TitleBackgroundTest : public TitleMenuTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TitleBackgroundTest, RouteFlagsChooseTheBackground)
{
    StartInTitle();
    // Written before the first frame, because the title picks its background while it is being
    // entered.
    for (const auto& [index, value] : GetParam().flags) g_config.routeClear[index] = value;
    RunToMenu();
    EXPECT_EQ(ScreenAt(400, 100), GetParam().background);
    EXPECT_EQ(g_titleMenu->extrasUnlocked, GetParam().background == TITLE_BG01 ? 1 : 0);
}

// The cases for indices 7 and 8 mark the border: the first eight flags unlock the extras, the
// ninth and tenth do not on their own. In the last case 128 + 128 = 256, which is 0 in a byte, so
// the flags cannot simply be added up in one.
INSTANTIATE_TEST_SUITE_P(
    Flags, TitleBackgroundTest,
    ::testing::Values(RouteCase{"none", {}, TITLE_BG}, RouteCase{"first", {{0, 1}}, TITLE_BG01},
                      RouteCase{"eighth", {{7, 1}}, TITLE_BG01}, RouteCase{"ninth_only", {{8, 1}}, TITLE_BG},
                      RouteCase{"tenth_only", {{9, 1}}, TITLE_BG},
                      // Two flags whose byte sum wraps to 0 still count.
                      RouteCase{"sum_wraps", {{2, 128}, {5, 128}}, TITLE_BG01}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// ---- the reset ----

TEST_F(TitleMenuTest, EnteringResetsTheGame)
{
    // StartInTitle is not used, since the state is to look like a story in progress. No frame runs
    // until the mode is switched to the title, so nothing but the title's first frame can clear
    // the values set below.
    ASSERT_TRUE(driver.Start(dir.string()));
    g_app->mode = MODE_SCRIPT;
    for (CSe*& channel : g_se) channel = new CSe();  // loops left on every channel
    std::strcpy(g_app->loopSeName, "rain.ogg");
    // The 9 counts the characters of the name without its terminating zero.
    g_scenario->currentBgm = CScenario::HeapCopy("bgm07.ogg", 9);
    g_scenario->vars[0] = 5;
    // Elements far from the start are filled here and in the arrays below, so a reset that clears
    // just the first entries is caught.
    g_scenario->vars[127] = -1;
    g_app->backlogCount = 12;
    std::strcpy(g_app->backlogText[3], "text");
    std::strcpy(g_app->backlogSpeaker[255], "speaker");
    std::strcpy(g_app->backlogVoice[0], "voice");
    g_app->animEndRect[7][9] = 3;
    g_app->animEndAlpha[2] = 4;
    g_app->animSaved[1][9] = 5;
    g_app->animEndAlphaValue[0] = 6;
    std::strcpy(g_app->animImageNames[9], "anim.bmp");
    g_scenario->windowOverScene = 1;
    g_scenario->markState[4] = 1;
    g_scenario->motionActive[0] = 1;
    g_scenario->motionElapsed[4] = 77;
    g_scenario->zoom.phase = 3;
    g_scenario->zoom.duration = 900;
    g_scenario->phase = 2;
    g_scenario->day = 4;
    g_scenario->hoverButton = 3;
    g_scenario->prevHoverButton = 3;
    // Set to 0 because the reset is expected to raise this one to 1, unlike its neighbours.
    g_scenario->bgmPlaying = 0;
    g_scenario->replayMode = 1;
    g_scenario->overlayKind = 2;
    g_scenario->windowType = WINDOW_CINEMA;
    g_scenario->autoMode = 1;
    g_scenario->textAtOnce = 1;
    g_scenario->skipMode = 1;
    g_scenario->buttonPressState = 1;
    g_scenario->buttonPending = 1;
    g_scenario->pressedButton = 6;
    g_scenario->particlesOn = 1;
    // With the file gone, finding it again after the frame proves that entering the title saves
    // the settings. Removing a file that does not exist is no error here.
    std::filesystem::remove(dir / "sav2" / "Config.dat");

    g_app->mode = MODE_TITLE;
    // One frame has to do the whole reset and also leave the menu in its fade-in.
    driver.RunFrames(1);
    ASSERT_NE(g_titleMenu, nullptr);
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_FADE_IN);
    for (int i = 0; i < SE_CHANNELS; ++i) EXPECT_EQ(g_se[i], nullptr) << "channel " << i;
    EXPECT_STREQ(g_app->loopSeName, "");
    ASSERT_NE(g_scenario->currentBgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm04.ogg");
    EXPECT_NE(g_bgm, nullptr);
    // file_size throws if the file was not written, which fails the test as well.
    EXPECT_EQ(std::filesystem::file_size(dir / "sav2" / "Config.dat"), CONFIG_DATA_SIZE);
    EXPECT_EQ(g_scenario->vars[0], 0);
    EXPECT_EQ(g_scenario->vars[127], 0);
    EXPECT_EQ(g_app->backlogCount, 0);
    EXPECT_STREQ(g_app->backlogText[3], "");
    EXPECT_STREQ(g_app->backlogSpeaker[255], "");
    EXPECT_STREQ(g_app->backlogVoice[0], "");
    EXPECT_EQ(g_app->animEndRect[7][9], 0);
    EXPECT_EQ(g_app->animEndAlpha[2], 0);
    EXPECT_EQ(g_app->animSaved[1][9], 0);
    EXPECT_EQ(g_app->animEndAlphaValue[0], 0);
    EXPECT_STREQ(g_app->animImageNames[9], "");
    EXPECT_EQ(g_scenario->windowOverScene, 0);
    EXPECT_EQ(g_scenario->markState[4], 0);
    EXPECT_EQ(g_scenario->motionActive[0], 0);
    EXPECT_EQ(g_scenario->motionElapsed[4], 0);
    EXPECT_EQ(g_scenario->zoom.phase, 3);  // the zoom's phase is kept
    // The duration goes to 0 while the phase beside it stays 3, so the zoom must not be cleared as
    // a whole block.
    EXPECT_EQ(g_scenario->zoom.duration, 0);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_scenario->day, 0);
    EXPECT_EQ(g_scenario->hoverButton, 0);
    EXPECT_EQ(g_scenario->prevHoverButton, 0);
    EXPECT_EQ(g_scenario->bgmPlaying, 1);
    EXPECT_EQ(g_scenario->replayMode, 0);
    EXPECT_EQ(g_scenario->overlayKind, 0);
    EXPECT_EQ(g_scenario->windowType, WINDOW_BOTTOM);
    EXPECT_EQ(g_scenario->autoMode, 0);
    EXPECT_EQ(g_scenario->textAtOnce, 0);
    EXPECT_EQ(g_scenario->skipMode, 0);
    EXPECT_EQ(g_scenario->buttonPressState, 0);
    EXPECT_EQ(g_scenario->buttonPending, 0);
    EXPECT_EQ(g_scenario->pressedButton, 0);
    EXPECT_EQ(g_scenario->particlesOn, 1);  // left for New game and Load
}

TEST_F(TitleMenuTest, MusicOffStillRecordsTheTitleMusic)
{
    StartInTitle();
    // Comes after the start but before the first frame, in which the title would otherwise start
    // its music. The name is recorded even though no music object is made.
    g_config.bgmOff = 1;
    driver.RunFrames(1);
    EXPECT_EQ(g_bgm, nullptr);
    ASSERT_NE(g_scenario->currentBgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm04.ogg");
}

// ---- fades ----

TEST_F(TitleMenuTest, FadeInTakesHalfASecondThenTheTitleCall)
{
    StartInTitle();
    driver.RunFrames(1);
    const uint32_t begin = g_titleMenu->startTime;
    // No voice may exist in any frame of the fade; the title call appears with the change of
    // state. The elapsed time may overshoot by less than 20 ms, because the end of the fade is
    // noticed only when a frame runs.
    while (g_titleMenu->state == CTitleMenu::STATE_FADE_IN) {
        EXPECT_EQ(g_voice[0], nullptr);
        driver.RunFrames(1);
    }
    EXPECT_GE(platform::NowMs() - begin, CTitleMenu::FADE_IN_MS);
    EXPECT_LT(platform::NowMs() - begin, CTitleMenu::FADE_IN_MS + 20);
    EXPECT_NE(g_voice[0], nullptr);
}

// Each case below sets one of the three flags, so each way of cutting a fade is tested by itself.
struct CutCase {
    const char* name;
    bool ctrl, skipEffects, click;
};

class TitleFadeCutTest : public TitleMenuTest, public ::testing::WithParamInterface<CutCase> {};

// Ctrl, the skip-effects setting or a click end the fade-in and the
// fade-out in the frame in which they begin.
TEST_P(TitleFadeCutTest, EndsBothFadesAtOnce)
{
    StartInTitle();
    const CutCase& c = GetParam();
    if (c.ctrl) driver.HoldCtrl(true);
    g_scenario->skipEffects = c.skipEffects;
    // This frame resets the game and begins the fade-in. The cut is due in the next one, so a
    // click is sent between the two.
    driver.RunFrames(1);
    if (c.click) driver.Click(10, 10);
    driver.RunFrames(1);
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_INPUT);
    driver.MoveMouse(400, 570);  // over no item: clicks go unanswered
    driver.RunFrames(1);
    driver.ClickRect(ItemRect(CTitleMenu::ITEM_SETTINGS));
    driver.RunFrames(1);
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_FADE_OUT);
    // A click counts once and has to be repeated for the second fade, while Ctrl and the setting
    // are still in force from the start of the test.
    if (c.click) driver.Click(10, 10);
    driver.RunFrames(1);
    // The end of the fade and the item's action are separate frames: STATE_ACT can be seen before
    // the mode changes.
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_ACT);
    driver.HoldCtrl(false);
}

INSTANTIATE_TEST_SUITE_P(Cuts, TitleFadeCutTest,
                         ::testing::Values(CutCase{"ctrl", true, false, false},
                                           CutCase{"skip_effects", false, true, false},
                                           CutCase{"click", false, false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- keys ----

struct KeyStep {
    // The key to press and the hoverItem expected once Key has returned, with 0 for no item.
    int key;
    uint8_t hover;
};

TEST_F(TitleMenuTest, KeysWrapAndSkipTheLockedExtra)
{
    StartInTitle();
    RunToMenu();
    // A spot over no item, so the first key starts from no choice.
    driver.MoveMouse(400, 300);
    driver.RunFrames(1);
    // With nothing chosen, Up goes to item 1 and Down to item 5. Otherwise the keys step by one
    // and wrap: Up from 1 gives 5, Down from 5 gives 1. Down from 3 lands on Extra and reads 0, so
    // the next Down counts as a start from nothing and gives 5.
    const KeyStep steps[] = {
        {platform::VK_UP, 1},   {platform::VK_UP, 5},   {platform::VK_DOWN, 1}, {platform::VK_DOWN, 2},
        {platform::VK_DOWN, 3}, {platform::VK_DOWN, 0},  // onto the locked Extra: nothing chosen
        {platform::VK_DOWN, 5}, {platform::VK_UP, 0},    // from Exit up onto Extra again
        {platform::VK_UP, 1},   // from none again, though the cursor rests on Extra
        {platform::VK_DOWN, 2}, {platform::VK_DOWN, 3}, {platform::VK_DOWN, 0}, {platform::VK_DOWN, 5},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        Key(steps[i].key);
        EXPECT_EQ(g_titleMenu->hoverItem, steps[i].hover) << "step " << i;
    }
}

// The same move, Up from Exit, that gives 0 while Extra is locked must give 4 once a route flag is
// set.
TEST_F(TitleMenuTest, KeysReachTheUnlockedExtra)
{
    StartInTitle();
    g_config.routeClear[0] = 1;
    RunToMenu();
    driver.MoveMouse(400, 300);
    driver.RunFrames(1);
    Key(platform::VK_DOWN);
    EXPECT_EQ(g_titleMenu->hoverItem, 5);
    Key(platform::VK_UP);
    EXPECT_EQ(g_titleMenu->hoverItem, 4);
    // The lit cell is drawn at the item's corner.
    const platform::RECT r = ItemRect(4);
    EXPECT_EQ(ScreenAt(r.left + 2, r.top + 2), LIT);
}

TEST_F(TitleMenuTest, HoverLightsAndRestoresItems)
{
    StartInTitle();
    RunToMenu();
    const platform::RECT load = ItemRect(CTitleMenu::ITEM_LOAD);
    driver.MoveMouse(load.left + 5, load.top + 5);
    // Two frames let the hit test and the redraw both take place before the pixel is read.
    driver.RunFrames(2);
    EXPECT_EQ(g_titleMenu->hoverItem, CTitleMenu::ITEM_LOAD);
    EXPECT_EQ(ScreenAt(load.left + 1, load.top + 1), LIT);
    driver.MoveMouse(400, 300);
    driver.RunFrames(2);
    EXPECT_EQ(g_titleMenu->hoverItem, 0);
    // The pixel that was LIT must show the background again, so leaving an item has to restore
    // what lay under its cell.
    EXPECT_EQ(ScreenAt(load.left + 1, load.top + 1), TITLE_BG);
    // The locked Extra never lights under the mouse either.
    const platform::RECT extra = ItemRect(CTitleMenu::ITEM_EXTRA);
    driver.MoveMouse(extra.left + 5, extra.top + 5);
    driver.RunFrames(2);
    EXPECT_EQ(g_titleMenu->hoverItem, 0);
    // A click on the locked item must not start a fade-out; the menu stays in its input state.
    driver.Click(extra.left + 5, extra.top + 5);
    driver.RunFrames(2);
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_INPUT);
}

// ---- items ----

struct ItemCase {
    // One row per menu item: the mode it leads to, the length of its fade-out, and whether the
    // music fades along with it.
    const char* name;
    uint8_t item;
    GameMode next;
    uint32_t fadeMs;
    bool musicFades;
};

class TitleItemTest : public TitleMenuTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(TitleItemTest, ClickFadesAndActs)
{
    const ItemCase& c = GetParam();
    StartInTitle();
    // Unlocks Extra, without which the click on item 4 would go unanswered.
    g_config.routeClear[3] = 1;
    RunToMenu();
    // Set once the menu is up, so the checks at the end show what the chosen item does to them and
    // not what the reset does.
    g_scenario->openedFromGame = 1;
    g_scenario->particlesOn = 1;
    driver.ClickRect(ItemRect(c.item));
    while (g_titleMenu->state == CTitleMenu::STATE_INPUT) driver.RunFrames(1);
    ASSERT_EQ(g_titleMenu->state, CTitleMenu::STATE_FADE_OUT);
    // bgmPlaying drops as soon as the fade-out begins, not when it ends.
    EXPECT_EQ(g_scenario->bgmPlaying, c.musicFades ? 0 : 1);
    EXPECT_NE(g_se[0], nullptr);  // the click sound
    // startTime is set anew when the fade-out begins, so it now marks the click and no longer the
    // entry into the title.
    const uint32_t clicked = g_titleMenu->startTime;
    while (g_titleMenu->state == CTitleMenu::STATE_FADE_OUT) driver.RunFrames(1);
    EXPECT_GE(platform::NowMs() - clicked, c.fadeMs);
    EXPECT_LT(platform::NowMs() - clicked, c.fadeMs + 20);
    EXPECT_EQ(ScreenAt(400, 100), 0u);  // faded to black

    // The fade has ended but the item has not acted yet; this frame carries it out.
    driver.RunFrames(1);
    // Exit destroys the window and changes no mode, so its test ends here and the next mode in its
    // row is never compared.
    if (c.item == CTitleMenu::ITEM_EXIT) {
        EXPECT_FALSE(platform::IsWindow(driver.Window()));
        driver.RunFrames(5);  // the quit message ends the loop
        EXPECT_TRUE(driver.Ended());
        return;
    }
    EXPECT_EQ(driver.Mode(), c.next);
    EXPECT_EQ(g_titleMenu, nullptr);
    EXPECT_EQ(g_se[0], nullptr);
    EXPECT_EQ(g_voice[0], nullptr);
    // The title must give back the images in slots 2 to 10 before the next mode runs.
    for (int slot = 2; slot <= 10; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
    EXPECT_EQ(g_scenario->openedFromGame, 0);
    // New game stops the title music; the other items let it play on.
    EXPECT_EQ(g_bgm == nullptr, c.item == CTitleMenu::ITEM_NEW_GAME);
    EXPECT_EQ(g_scenario->replayMode, c.item == CTitleMenu::ITEM_EXTRA ? 1 : 0);
    const bool clearsParticles = c.item == CTitleMenu::ITEM_NEW_GAME || c.item == CTitleMenu::ITEM_LOAD;
    // New game and Load clear the particles; Settings and Extra leave the 1 set above.
    EXPECT_EQ(g_scenario->particlesOn, clearsParticles ? 0 : 1);
    if (c.item == CTitleMenu::ITEM_NEW_GAME) {
        EXPECT_STREQ(g_app->scriptName, "start.s");
        EXPECT_EQ(g_scenario->currentBgm, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, TitleItemTest,
                         ::testing::Values(ItemCase{"new_game", 1, MODE_SCRIPT, 3000, true},
                                           ItemCase{"load", 2, MODE_LOAD, 1000, false},
                                           ItemCase{"settings", 3, MODE_CONFIG, 1000, false},
                                           ItemCase{"extra", 4, MODE_CG_GALLERY, 1000, false},
                                           ItemCase{"exit", 5, MODE_TITLE, 3000, true}),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; });

// A click or an Enter tap whose press and release both arrive between two
// frames (an instant click, a touchpad tap) still starts the story.
TEST_F(TitleMenuTest, ATapBetweenTwoFramesStartsTheStory)
{
    struct Case {
        const char* name;
        bool key;
    };
    // Both passes share one game folder, so each starts the game afresh and shuts it down before
    // the next.
    for (const Case c : {Case{"click", false}, Case{"enter", true}}) {
        SCOPED_TRACE(c.name);
        StartInTitle();
        g_scenario->skipEffects = 1;
        RunToMenu();
        const platform::RECT item = ItemRect(CTitleMenu::ITEM_NEW_GAME);
        const int x = (item.left + item.right) / 2;
        const int y = (item.top + item.bottom) / 2;
        driver.MoveMouse(x, y);
        driver.RunFrames(2);  // the cursor over New game is hit-tested
        if (c.key) {
            // No frame runs between press and release, so a menu that looks only at whether the
            // key is down at frame time would miss the tap.
            driver.KeyDown(platform::VK_RETURN);
            driver.KeyUp(platform::VK_RETURN);
        } else {
            platform::headless::ScheduleClick(driver.Now(), 0, x, y, 0);
        }
        EXPECT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 1000));
        driver.Shutdown();
    }
}

// Without its first script New game reports it and the menu comes back.
TEST_F(TitleMenuTest, NewGameWithoutTheFirstScriptReturnsToTheMenu)
{
    // SetUp has already written the script, so it is removed here, before the game starts.
    std::filesystem::remove(dir / "patch1" / "start.s");
    StartInTitle();
    g_scenario->skipEffects = 1;
    RunToMenu();
    driver.ClickRect(ItemRect(CTitleMenu::ITEM_NEW_GAME));
    // With the effects skipped, ten frames are enough for the fade-out, the failed start, and a
    // new title that has reached its input state.
    for (int i = 0; i < 10; ++i) driver.RunFrames(1);
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    ASSERT_NE(g_titleMenu, nullptr);
    EXPECT_EQ(g_titleMenu->state, CTitleMenu::STATE_INPUT);
    EXPECT_NE(g_bgm, nullptr);  // the title music again
}

// A story that ends comes back to a fresh title.
TEST_F(TitleMenuTest, StoryEndReturnsToTheTitle)
{
    // Replaces the waiting script with one that ends at once, after leaving a 9 in variable 3 for
    // the title to clear.
    WriteScript("start.s", "set_var 3 9\nend\n");
    StartInTitle();
    g_scenario->skipEffects = 1;
    RunToMenu();
    driver.ClickRect(ItemRect(CTitleMenu::ITEM_NEW_GAME));
    // The mode is still MODE_TITLE when the item is clicked, so the test first waits for the
    // story; otherwise the old title could pass for the return.
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 20));
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 20));
    // The mode changes before the title has run, and its reset happens in this extra frame.
    driver.RunFrames(1);
    EXPECT_EQ(g_scenario->vars[3], 0);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm04.ogg");
}

}  // namespace
