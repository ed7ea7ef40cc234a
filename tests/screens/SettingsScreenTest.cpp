// The settings screen in the running game: each slider and radio pair
// changes its setting (and the live music, sound-effect and voice volumes),
// the voice test on voice channel 0, Default, OK and Cancel (Cancel puts
// the kept settings back, all but the display mode), the right button,
// leaving to the story or the title, the message window rebuilt at the new
// opacity, a pending choice menu, and the screen's own sound channel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/Window.h"
#include "platform/headless/FrameCapture.h"
#include "platform/headless/Input.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/MessageText.h"
#include "scenario/Scenario.h"
#include "screens/SettingsScreen.h"
#include "sound/Channels.h"
#include "sound/SoundKind.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr GameMode STORY_MODE = 7;  // a mode without a handler stands for the story

// The colours all differ, so reading one pixel tells which piece of the pictures lies on top
// there. HOVER alone serves two pieces of the parts sheet, the small one at 450, 73 and the wide
// one at 210, 115. A new piece needs a colour of its own if a test is to tell it from the others.
constexpr uint32_t FRAME = 0x303030;
constexpr uint32_t BASE = 0x405870;
constexpr uint32_t BAR = 0x80C0F0;
constexpr uint32_t LIT = 0xF0F080;
constexpr uint32_t MARK = 0xF04040;
constexpr uint32_t HOVER = 0x40F040;
constexpr uint32_t BUTTON_LIT = 0xE0E0E0;
constexpr uint32_t GLOW = 0x202020;
constexpr uint32_t STORY = 0x506050;

constexpr int PARTS_W = 493;
constexpr int PARTS_H = 141;

// Drops the top byte, so a drawn pixel compares equal to the plain colours above whatever its
// fourth byte holds.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// The pitch counts pixels, not bytes, and nothing is clipped: the rectangle must lie inside the
// buffer. The parts sheet is filled right to its edges, 466 + 27 = 493 across and 128 + 13 = 141
// down.
void Fill(std::vector<uint32_t>& pixels, int pitch, int x, int y, int w, int h, uint32_t rgb)
{
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) pixels[size_t(row) * pitch + col] = 0xFF000000u | rgb;
}

// Button centres.
constexpr int DEFAULT_X = 163, BUTTONS_Y = 571;
constexpr int OK_X = 590;
constexpr int CANCEL_X = 715;
constexpr int VOICE_TEST_X = 515, VOICE_TEST_Y = 159;

// SetUp only writes the files; the game itself starts in Open. A test therefore calls Open, then
// sets g_config, g_scenario and the sound channels, and then calls RunToInput, whose frames bring
// the screen up with those values. Settings made before Open would come too early, because the
// driver has not started yet.
class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-config", {"patch1", "patch2", "se", "voice", "bgm"});
        BmpWriterOptions options;
        // Painted pixels carry 0xFF in the top byte and untouched ones 0; 32 bits per pixel keep
        // that byte in the file.
        options.bitCount = 32;
        // The base covers the top band only; below it the frame shows.
        std::vector<uint32_t> base(size_t(800) * 600, 0);
        Fill(base, 800, 0, 0, 800, 540, BASE);
        WriteBmpFile((dir / "patch2" / "config_base.bmp").string(), 800, 600, base, options);
        std::vector<uint32_t> parts(size_t(PARTS_W) * PARTS_H, 0);
        Fill(parts, PARTS_W, 0, 0, 400, 26, GLOW);
        Fill(parts, PARTS_W, 0, 73, 412, 26, BUTTON_LIT);
        Fill(parts, PARTS_W, 450, 73, 16, 16, HOVER);
        Fill(parts, PARTS_W, 466, 73, 27, 17, MARK);
        // The full bar is 168 pixels wide, the length at value 100: 8 + 100 / 5 * 8 = 168. The lit
        // bar below it has the same size, so both can be cut to any value.
        Fill(parts, PARTS_W, 0, 115, 168, 13, BAR);
        Fill(parts, PARTS_W, 210, 115, 90, 13, HOVER);
        Fill(parts, PARTS_W, 0, 128, 168, 13, LIT);
        WriteBmpFile((dir / "patch2" / "config_p.bmp").string(), PARTS_W, PARTS_H, parts, options);
        OggSpec tone;
        // The voice test expects its sound to be still playing after the frames a click takes, so
        // the tone must not be made very short.
        tone.frames = 44100;
        for (const char* name : {"sys_a002.ogg", "sys_f003.ogg", "sys_e002.ogg"})
            WriteOggFile((dir / "se" / name).string(), tone);
        WriteOggFile((dir / "voice" / VOICE_SAMPLES[0]).string(), tone);
        WriteOggFile((dir / "bgm" / "bgm01.ogg").string(), tone);
    }
    void TearDown() override
    {
        // The game ends before its folder goes, so nothing is still reading or writing there while
        // it is removed.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // Opens the screen over a dark frame, from the title or from the story.
    void Open(bool fromGame = false, GameMode returnMode = STORY_MODE)
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        // Clears away any settings file present after the start, so that one found later can only
        // have been written since. OkFromTheTitleKeepsTheChangesAndFadesToBlack relies on this.
        std::filesystem::remove(dir / "sav2" / "Config.dat");
        // This colour shows wherever the base picture is empty, from row 540 down.
        cdib[CDIB_SCREEN]->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, FRAME);
        g_scenario->openedFromGame = fromGame ? 1 : 0;
        // Coming from the story, the screen returns to the picture kept in g_screenCopy. A plain
        // STORY colour makes that return visible in one pixel, which CancelTest reads after
        // leaving.
        if (fromGame) {
            delete g_screenCopy;
            g_screenCopy = new CDib();
            g_screenCopy->Create(nullptr, 800, 600, 32);
            g_screenCopy->FillRect(0, 0, 800, 600, STORY);
        }
        // The return mode counts only when the screen was opened from the game. Without that flag
        // the tests end in MODE_TITLE, although STORY_MODE is stored here as well.
        g_app->returnMode = returnMode;
        g_app->mode = MODE_CONFIG;
    }
    void RunToInput()
    {
        // g_configScreen is null until the screen's first frame has run, so the pointer is tested
        // before the state. If the screen already takes input, no frame runs at all. The limit of
        // 400 frames turns a screen that never gets there into a failure below instead of an
        // endless loop.
        for (int i = 0; i < 400 && (g_configScreen == nullptr || g_configScreen->state != CConfigScreen::STATE_INPUT);
             ++i)
            driver.RunFrames(1);
        ASSERT_NE(g_configScreen, nullptr);
        ASSERT_EQ(g_configScreen->state, CConfigScreen::STATE_INPUT);
    }
    void RunUntilLeft()
    {
        // Stops at the first frame in another mode, at the end of the game or after 400 frames,
        // and reports none of these. The caller has to check the mode afterwards.
        for (int i = 0; i < 400 && driver.Running() && driver.Mode() == MODE_CONFIG; ++i) driver.RunFrames(1);
    }
    // A click: the cursor goes there first (the hover test), then the
    // button goes down and up.
    void ClickAt(int x, int y)
    {
        driver.MoveMouse(x, y);
        driver.RunFrames(1);
        driver.Click(x, y);
        // These frames let the click take effect and be redrawn before a test reads the settings
        // or the screen. They must stay few: the Default test expects to find the button's press
        // still running when this returns.
        driver.RunFrames(3);
    }
    // Reads the game's own screen picture, not the frame handed to the window.
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- sliders ----

struct SliderCase {
    const char* name;
    int left, top;  // the slider's corner
    std::function<uint8_t()> field;
};

class SliderTest : public SettingsScreenTest, public ::testing::WithParamInterface<SliderCase> {};

// The left end gives 0, 8 pixels further 5, the right end 100.
TEST_P(SliderTest, ClickSetsTheValueInStepsOfFive)
{
    const SliderCase& c = GetParam();
    Open();
    RunToInput();
    // Every pair fits dx / 8 * 5 in whole numbers: 15 / 8 is 1 and gives 5, 84 / 8 is 10 and gives
    // 50, 167 / 8 is 20 and gives 100. The offset of 6 rows is the middle of the 13-row bar.
    for (const auto& [dx, value] : std::vector<std::pair<int, int>>{{0, 0}, {8, 5}, {15, 5}, {84, 50}, {167, 100}}) {
        ClickAt(c.left + dx, c.top + 6);
        EXPECT_EQ(c.field(), value) << "dx " << dx;
    }
    // The bar follows: 8 + value / 5 * 8 pixels (25: 48), lit while hovered.
    ClickAt(c.left + 40, c.top + 6);
    EXPECT_EQ(c.field(), 25);
    // A bar of 48 pixels covers the offsets 0 to 47, so 47 is its last pixel and 48 already shows
    // the base. The pair pins the length exactly.
    EXPECT_EQ(ScreenAt(c.left + 47, c.top + 6), LIT);
    EXPECT_EQ(ScreenAt(c.left + 48, c.top + 6), BASE);
    // A spot on the bare base with no control under it, so the slider loses its hover and the same
    // bar turns from LIT to BAR.
    driver.MoveMouse(400, 30);
    driver.RunFrames(1);
    EXPECT_EQ(ScreenAt(c.left + 47, c.top + 6), BAR);
    EXPECT_EQ(ScreenAt(c.left + 48, c.top + 6), BASE);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SliderTest,
    ::testing::Values(SliderCase{"bgm", 169, 135, [] { return g_config.bgmVolume; }},
                      SliderCase{"se", 169, 197, [] { return g_config.seVolume; }},
                      SliderCase{"text_speed", 169, 298, [] { return g_config.textSpeed; }},
                      SliderCase{"auto_speed", 169, 359, [] { return g_config.autoSpeed; }},
                      SliderCase{"voice", 490, 176, [] { return g_config.voiceVolume[0]; }},
                      SliderCase{"opacity", 490, 298, [] { return g_config.windowOpacity; }}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return info.param.name; });

// Moving a slider with the button held drags the value.
TEST_F(SettingsScreenTest, DragFollowsTheCursor)
{
    Open();
    RunToInput();
    driver.MoveMouse(169, 140);
    driver.RunFrames(1);
    // Only the press is scheduled, because ClickAt would also let the button go. The release
    // follows further down as an event of its own.
    platform::headless::ScheduleButton(driver.Now(), 0, true, 169, 140);
    driver.RunFrames(1);
    EXPECT_EQ(g_config.bgmVolume, 0);
    driver.MoveMouse(169 + 80, 140);
    driver.RunFrames(1);
    EXPECT_EQ(g_config.bgmVolume, 50);
    driver.MoveMouse(169 + 120, 140);
    driver.RunFrames(1);
    EXPECT_EQ(g_config.bgmVolume, 75);
    platform::headless::ScheduleButton(driver.Now(), 0, false, 169 + 120, 140);
    driver.RunFrames(1);
    // Were the drag still on, 40 pixels would give 40 / 8 * 5 = 25; the value has to stay at 75.
    driver.MoveMouse(169 + 40, 140);
    driver.RunFrames(1);
    EXPECT_EQ(g_config.bgmVolume, 75);  // released: the value stays
}

TEST_F(SettingsScreenTest, SlidersSetTheLiveVolumes)
{
    Open();
    g_bgm = new CBgm();
    g_bgm->Load("bgm01.ogg");
    g_scenario->bgmPlaying = 1;
    g_se[2] = new CSe();
    g_scenario->seLoopActive = 1;
    RunToInput();
    // The expected volumes follow the slider rule: 16 pixels give 10, 24 give 15 and 32 give 20.
    // Each is read from the live volume, not from the setting.
    ClickAt(169 + 16, 140);
    EXPECT_EQ(g_bgmVolume.load(), 10);
    ClickAt(169 + 24, 200);
    EXPECT_EQ(g_seVolume.load(), 15);
    ClickAt(VOICE_TEST_X, VOICE_TEST_Y);  // the voice test plays on channel 0
    ClickAt(490 + 32, 180);
    EXPECT_EQ(g_voiceVolume.load(), 20);
}

TEST_F(SettingsScreenTest, WithoutStoryMusicTheSliderLeavesTheChannel)
{
    Open();
    g_bgm = new CBgm();
    g_scenario->bgmPlaying = 0;
    // A value the click cannot produce: 16 pixels give 10, so a live volume still at 50 proves
    // that only the setting changed. The channel object exists here, which leaves bgmPlaying as
    // the deciding flag.
    CBgm::StoreBgmVolume(50);
    RunToInput();
    ClickAt(169 + 16, 140);
    EXPECT_EQ(g_config.bgmVolume, 10);
    EXPECT_EQ(g_bgmVolume.load(), 50);
}

// ---- radio pairs ----

struct RadioCase {
    const char* name;
    int left0, top0;  // the rectangle of the 0 control
    int left1, top1;  // the rectangle of the 1 control
    // Returns a reference, unlike the slider's getter, because the test also writes the starting
    // value through it.
    std::function<uint8_t&()> field;
};

class RadioTest : public SettingsScreenTest, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(RadioTest, EachControlSetsItsValue)
{
    const RadioCase& c = GetParam();
    Open();
    // Set after the start and before the first frame of the screen, so the 0 control is the marked
    // one when it is first drawn.
    c.field() = 0;
    RunToInput();
    EXPECT_EQ(ScreenAt(c.left0 + 3, c.top0 + 3), MARK);
    ClickAt(c.left1 + 5, c.top1 + 5);
    EXPECT_EQ(c.field(), 1);
    EXPECT_NE(g_se[0], nullptr);  // the radio sound
    // The cursor still rests on this control, so the mark has to show even while it is hovered.
    EXPECT_EQ(ScreenAt(c.left1 + 3, c.top1 + 3), MARK);
    EXPECT_NE(ScreenAt(c.left0 + 3, c.top0 + 3), MARK);
    ClickAt(c.left1 + 5, c.top1 + 5);  // the chosen one again: nothing changes
    EXPECT_EQ(c.field(), 1);
    ClickAt(c.left0 + 5, c.top0 + 5);
    EXPECT_EQ(c.field(), 0);
    EXPECT_EQ(ScreenAt(c.left0 + 3, c.top0 + 3), MARK);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, RadioTest,
    ::testing::Values(RadioCase{"stop_voice", 632, 210, 732, 210, []() -> uint8_t& { return g_config.stopVoiceOnClick; }},
                      RadioCase{"skip_unread", 556, 355, 732, 355, []() -> uint8_t& { return g_config.skipUnread; }},
                      RadioCase{"cursor_glide", 228, 469, 386, 469,
                                []() -> uint8_t& { return g_config.cursorAutoMove; }},
                      RadioCase{"full_screen", 557, 455, 731, 455, []() -> uint8_t& { return g_config.fullScreen; }},
                      RadioCase{"skip_effects", 631, 499, 732, 499,
                                []() -> uint8_t& { return g_config.skipEffects; }}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return info.param.name; });

TEST_F(SettingsScreenTest, FullScreenSwitchesOnlyOnAChange)
{
    Open();
    RunToInput();
    ClickAt(560, 460);  // window, already chosen
    EXPECT_TRUE(platform::headless::FullScreenChanges().empty());
    ClickAt(735, 460);
    // Compares the whole log of switches, so a repeated click that switched again would show up as
    // a second entry.
    EXPECT_EQ(platform::headless::FullScreenChanges(), std::vector<bool>{true});
    ClickAt(735, 460);
    EXPECT_EQ(platform::headless::FullScreenChanges(), std::vector<bool>{true});
    EXPECT_EQ(g_config.fullScreen, 1);
}

TEST_F(SettingsScreenTest, SkipEffectsReachesTheScenario)
{
    Open();
    RunToInput();
    ClickAt(735, 505);
    // The scenario holds its own copy of this setting, and it follows at the click, before OK is
    // pressed.
    EXPECT_EQ(g_scenario->skipEffects, 1);
    ClickAt(635, 505);
    EXPECT_EQ(g_scenario->skipEffects, 0);
}

// ---- voice test and the screen's own channel ----

TEST_F(SettingsScreenTest, VoiceTestPlaysOnVoiceChannelZero)
{
    Open();
    g_config.voiceVolume[0] = 35;
    RunToInput();
    EXPECT_EQ(g_voice[0], nullptr);
    ClickAt(VOICE_TEST_X, VOICE_TEST_Y);
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_FALSE(g_voice[0]->IsStopped());
    EXPECT_EQ(g_voiceVolume.load(), 35);
    EXPECT_EQ(g_configScreen->testVoiceChara, 0);
    // The right button cancels and stops the test voice.
    driver.RightClick(100, 30);
    // One frame is enough: the voice must stop at the right click itself, not when the screen has
    // finished closing. The click lands on the bare base, so the right button needs no control
    // under it.
    driver.RunFrames(1);
    EXPECT_EQ(g_voice[0], nullptr);
    EXPECT_EQ(g_configScreen->pressedButton, CConfigScreen::BUTTON_CANCEL);
}

TEST_F(SettingsScreenTest, OwnSoundChannelWhileOpen)
{
    // Starts the game without Open, since the story's sound must already be playing before the
    // mode changes.
    ASSERT_TRUE(driver.Start(dir.string()));
    // A sound of the story plays on the script's channel 2.
    g_se[3] = new CSe();
    g_se[3]->Load("sys_a002.ogg");
    g_se[3]->Play(true);
    // Makes sure the sound really runs, or the check for a stopped channel further down would pass
    // without the screen having done anything.
    ASSERT_FALSE(g_se[3]->IsStopped());
    g_scenario->openedFromGame = 0;
    g_app->mode = MODE_CONFIG;
    RunToInput();
    ASSERT_NE(g_se[3], nullptr);
    EXPECT_TRUE(g_se[3]->IsStopped());  // replaced by the opened, unplayed sound
    ClickAt(OK_X, BUTTONS_Y);
    RunUntilLeft();
    EXPECT_EQ(g_se[3], nullptr);
}

// ---- Default, OK, Cancel ----

TEST_F(SettingsScreenTest, DefaultPutsTheDefaultsInAndStays)
{
    Open();
    ConfigData& c = g_config;
    // Every field gets a value other than its default, 90 or 7 against 50, 1 against 0 and 0
    // against 1, so a field that Default passed over would show. The display mode and scriptMark
    // are the two that must keep what is set here.
    c.fullScreen = 1;
    c.textSpeed = c.bgmVolume = c.seVolume = c.windowOpacity = c.autoSpeed = 90;
    std::memset(c.voiceVolume, 7, sizeof c.voiceVolume);
    c.skipUnread = c.reserved03 = c.muteVoiceChar1 = c.muteVoiceChar14 = c.cursorAutoMove = 1;
    c.skipEffects = c.reserved1c = c.skipWaits = c.bgmOff = c.seOff = c.voiceOff = 1;
    c.autoAtStart = c.gameByte = c.flag0 = 1;
    c.rightClickHidesWindow = c.stopVoiceOnClick = 0;
    c.scriptMark = 9;
    g_scenario->skipEffects = 0;  // the fades run
    RunToInput();
    ClickAt(DEFAULT_X, BUTTONS_Y);
    // The press can be seen only because the scenario's skipEffects is 0, although the setting of
    // the same name is 1 at this point. Reaching input again afterwards shows that Default leaves
    // the screen open.
    EXPECT_EQ(g_configScreen->state, CConfigScreen::STATE_PRESS);
    RunToInput();
    EXPECT_EQ(driver.Mode(), MODE_CONFIG);
    EXPECT_EQ(c.fullScreen, 1);  // the display mode stays
    for (uint8_t v : {c.textSpeed, c.bgmVolume, c.seVolume, c.windowOpacity, c.autoSpeed}) EXPECT_EQ(v, 50);
    for (uint8_t v : c.voiceVolume) EXPECT_EQ(v, 50);
    for (uint8_t v : {c.skipUnread, c.reserved03, c.muteVoiceChar1, c.muteVoiceChar14, c.cursorAutoMove,
                      c.skipEffects, c.reserved1c, c.skipWaits, c.bgmOff, c.seOff, c.voiceOff, c.autoAtStart,
                      c.gameByte, c.flag0})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(c.rightClickHidesWindow, 1);
    EXPECT_EQ(c.stopVoiceOnClick, 1);
    EXPECT_EQ(c.scriptMark, 9);
    EXPECT_EQ(g_scenario->skipEffects, 0);
    // The controls show the defaults: the bars 88 pixels long.
    EXPECT_EQ(ScreenAt(169 + 87, 140), BAR);
    EXPECT_EQ(ScreenAt(169 + 89, 140), BASE);
}

TEST_F(SettingsScreenTest, OkFromTheTitleKeepsTheChangesAndFadesToBlack)
{
    Open();
    RunToInput();
    // 160 / 8 * 5 = 100, the value checked after leaving.
    ClickAt(169 + 160, 140);
    ClickAt(735, 360);
    ClickAt(OK_X, BUTTONS_Y);
    RunUntilLeft();
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_EQ(g_config.bgmVolume, 100);
    EXPECT_EQ(g_config.skipUnread, 1);
    EXPECT_EQ(ScreenAt(400, 300), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "sav2" / "Config.dat"));  // not written
    // Leaving must free every picture slot from 20 to 47; the slot number is printed for one that
    // is still filled.
    for (int slot = 20; slot <= 47; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
}

struct CancelCase {
    const char* name;
    bool rightClick;
};

class CancelTest : public SettingsScreenTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, PutsBackEverythingButTheDisplayMode)
{
    Open(true);
    ConfigData& c = g_config;
    // These are the values Cancel has to bring back: the screen keeps them when it opens, so they
    // must be in place before RunToInput. None equals its default, so a return to the defaults
    // would not pass for a return to these.
    c.bgmVolume = 30;
    c.voiceVolume[0] = 40;
    c.voiceVolume[17] = 41;
    c.skipEffects = 0;
    c.stopVoiceOnClick = 0;
    c.reserved1c = 3;
    RunToInput();
    ClickAt(169 + 160, 140);
    ClickAt(490 + 8, 180);
    ClickAt(735, 215);
    ClickAt(735, 460);  // full screen
    // Default also overwrites fields that no control touched here, such as voiceVolume[17] and
    // reserved1c. Cancel must therefore restore the kept settings as a whole, not just those that
    // were clicked.
    ClickAt(DEFAULT_X, BUTTONS_Y);
    RunToInput();
    // Has to come after Default, which sets skipEffects back to 0.
    ClickAt(735, 505);  // skip effects on: the closing fade ends at once
    EXPECT_EQ(g_scenario->skipEffects, 1);
    if (GetParam().rightClick) {
        driver.RightClick(400, 30);
        driver.RunFrames(1);
    } else {
        ClickAt(CANCEL_X, BUTTONS_Y);
    }
    RunUntilLeft();
    EXPECT_EQ(driver.Mode(), STORY_MODE);
    EXPECT_EQ(c.bgmVolume, 30);
    EXPECT_EQ(c.voiceVolume[0], 40);
    EXPECT_EQ(c.voiceVolume[17], 41);
    EXPECT_EQ(c.stopVoiceOnClick, 0);
    EXPECT_EQ(c.skipEffects, 0);
    EXPECT_EQ(c.reserved1c, 3);
    EXPECT_EQ(g_scenario->skipEffects, 0);
    EXPECT_EQ(c.fullScreen, 1);  // the display was switched already
    EXPECT_EQ(ScreenAt(400, 300), STORY);  // back to the story's picture
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest, ::testing::Values(CancelCase{"button", false}, CancelCase{"right_click", true}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Cancel after the music slider: the channel gets the old value back when
// the screen closes.
TEST_F(SettingsScreenTest, CancelGivesTheMusicItsOldVolume)
{
    Open();
    g_bgm = new CBgm();
    g_scenario->bgmPlaying = 1;
    g_config.bgmVolume = 30;
    RunToInput();
    ClickAt(169 + 80, 140);
    // The slider reaches the live volume at once, 80 / 8 * 5 = 50, so Cancel has to undo both the
    // setting and the channel.
    EXPECT_EQ(g_bgmVolume.load(), 50);
    ClickAt(CANCEL_X, BUTTONS_Y);
    RunUntilLeft();
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_EQ(g_config.bgmVolume, 30);
    EXPECT_EQ(g_bgmVolume.load(), 30);
}

// ---- back to the story ----

TEST_F(SettingsScreenTest, OkRebuildsTheMessageWindowAtTheNewOpacity)
{
    Open(true);
    delete g_windowImage;
    g_windowImage = new CDib();
    g_windowImage->Create(nullptr, 758, 160, 32);
    // An image of one solid colour, so any pixel away from the text shows what the opacity alone
    // did to the window.
    g_windowImage->FillRect(0, 0, 758, 160, 0xFFC08040);
    g_scenario->windowType = WINDOW_BOTTOM;
    g_scenario->speakerName = CScenario::HeapCopy(SPEAKER_HEROINE, std::strlen(SPEAKER_HEROINE));
    // One back-log entry stands for the text on show. Returning to the story writes it into the
    // window again, which is why the pen ends to the right of 84.
    std::strcpy(g_app->backlogText[0], "abcd");
    g_app->backlogCount = 1;
    g_config.windowOpacity = 50;
    RunToInput();
    ClickAt(490 + 167, 300);  // opacity 100: the window fully dimmed away
    EXPECT_EQ(g_config.windowOpacity, 100);
    ClickAt(OK_X, BUTTONS_Y);
    RunUntilLeft();
    EXPECT_EQ(driver.Mode(), STORY_MODE);
    ASSERT_NE(g_windowText, nullptr);
    EXPECT_EQ(g_windowText->GetWidth(), 758);
    EXPECT_EQ(g_windowText->GetHeight(), 160);
    EXPECT_EQ(g_windowText->GetPixel(700, 150), 0u);  // level 0 dims all four bytes away
    // The screen's object is gone once the story has control again, so g_configScreen must not be
    // used after RunUntilLeft.
    EXPECT_EQ(g_configScreen, nullptr);
    EXPECT_EQ(g_scenario->phase, 3);
    EXPECT_EQ(g_scenario->textY, 473);
    EXPECT_GT(g_scenario->textX, 84);  // the pen after the text
}

// 确定 over an open menu: the kept screen holds the menu already, so it
// comes back as it stood, its boxes and click areas where they were.
TEST_F(SettingsScreenTest, ReturningToAChoiceKeepsTheMenuAsItWasAndResumesIt)
{
    Open(true, MODE_CHOICE);
    g_scenario->windowType = WINDOW_BOTTOM;
    // Builds an open menu with a single choice by hand. Its box comes from ChoiceBoxRect with the
    // same top as choiceTop, so the two agree before the screen opens and can be compared after it
    // closes.
    g_scenario->choiceCount = 1;
    g_scenario->choiceText[0] = CScenario::HeapCopy("yes", 3);
    g_scenario->choiceLength[0] = 3;
    g_scenario->choiceTop = CHOICE_TOP_ODD;
    g_scenario->choiceRects[0] = ChoiceBoxRect(CHOICE_TOP_ODD, 0);
    g_scenario->phase = 0;
    // Both the setting and the scenario's copy are set, so the two agree from the start and no
    // fade holds up the way out.
    g_config.skipEffects = 1;
    g_scenario->skipEffects = 1;
    RunToInput();
    ClickAt(OK_X, BUTTONS_Y);
    // Stops at the first frame outside the settings, before the menu can run on for long and
    // change what is checked below.
    for (int i = 0; i < 100 && driver.Mode() == MODE_CONFIG; ++i) driver.RunFrames(1);
    EXPECT_EQ(g_scenario->choiceTop, CHOICE_TOP_ODD);
    EXPECT_EQ(g_scenario->choiceRects[0].top, CHOICE_TOP_ODD);
    EXPECT_NE(driver.Mode(), MODE_CONFIG);
}

// ---- a look ----

TEST_F(SettingsScreenTest, PictureOfTheScreen)
{
    Open();
    g_config.bgmVolume = 70;
    RunToInput();
    EXPECT_EQ(ScreenAt(400, 30), BASE);
    EXPECT_EQ(ScreenAt(400, 580), FRAME);  // the frame under the base picture
    driver.MoveMouse(OK_X, BUTTONS_Y);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(OK_X, BUTTONS_Y), BUTTON_LIT);
    // The frame handed to the window must be full size before it is written out as a picture. That
    // picture goes to the temporary directory and not to the game folder, so it is still there to
    // look at after TearDown.
    const std::vector<uint32_t>& shown = driver.PresentedFrame();
    ASSERT_EQ(shown.size(), size_t(800) * 600);
    WritePng((std::filesystem::temp_directory_path() / "vn-settings.png").string(), shown.data(), 800, 600, 800);
}

}  // namespace
