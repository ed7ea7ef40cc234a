// The staff roll in the running game on the virtual clock: its timeline
// (the hold, the fade-in, the credits' place at chosen moments of the
// scroll, the end picture, the final wait and the fade to white), its music
// played once, the skip that only a cleared route among the first three
// opens, the fades that nothing shortens, and the story going on after it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "scenario/Scenario.h"
#include "screens/StaffRoll.h"
#include "sound/Channels.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr uint32_t STORY = 0x302010;  // the story's picture before the roll
constexpr uint32_t BASE = 0x102040;
constexpr uint32_t BAND = 0x00C000;   // the opaque top rows of the overlay
constexpr uint32_t END_PICTURE = 0x806040;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr int BAND_ROWS = 20;
constexpr int CLEAR_COLUMNS = 10;     // the credits' left columns are transparent
constexpr int SCREEN_H = 600;
constexpr uint32_t MUSIC_FRAMES = 11025;  // a quarter of a second

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Each credits row has its own colour, so that a screen row tells which
// credits row it shows.
uint32_t CreditsRow(int y) { return 0x800000u | (static_cast<uint32_t>(y >> 8) << 16) | ((y & 0xFF) << 8) | 0x55; }

std::filesystem::path g_dir;

class StaffRollTest : public ::testing::Test {
protected:
    // The pictures are the same for every test; the tall credits picture is
    // written once.
    static void SetUpTestSuite()
    {
        g_dir = std::filesystem::temp_directory_path() / ("vn-staffroll-" + std::to_string(::getpid()));
        std::filesystem::remove_all(g_dir);
        for (const char* sub : {"patch1", "patch2", "bgm", "se"}) std::filesystem::create_directories(g_dir / sub);
        Picture("s_r_base.bmp", 800, 600, std::vector<uint32_t>(800 * 600, BASE), 24);
        Picture("s_r_base02.bmp", 800, 600, std::vector<uint32_t>(800 * 600, END_PICTURE), 24);
        std::vector<uint32_t> overlay(800 * 300, 0);
        for (int i = 0; i < 800 * BAND_ROWS; ++i) overlay[i] = 0xFF000000u | BAND;
        Picture("s_r_base01.bmp", 800, 300, overlay, 32);
        const int w = CStaffRoll::CREDITS_WIDTH, h = CStaffRoll::CREDITS_HEIGHT;
        std::vector<uint32_t> credits(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) credits[size_t(y) * w + x] = x < CLEAR_COLUMNS ? 0 : 0xFF000000u | CreditsRow(y);
        Picture("s_r_font01.bmp", w, h, credits, 32);
        OggSpec tone;
        tone.frames = MUSIC_FRAMES;
        WriteOggFile((g_dir / "bgm" / CStaffRoll::MUSIC_FILE).string(), tone);
        WriteOggFile((g_dir / "bgm" / "bgm03.ogg").string(), tone);
        // The story shows its picture, rolls the credits, then goes on.
        const std::vector<uint8_t> script = vnasm::AssembleScriptFile("set_mode 27\nset_var 3 9\nwait 0 100000\nend\n");
        std::ofstream(g_dir / "patch1" / "roll.s", std::ios::binary)
            .write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(g_dir); }
    static void Picture(const char* name, int w, int h, const std::vector<uint32_t>& pixels, int bits)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        WriteBmpFile((g_dir / "patch2" / name).string(), w, h, pixels, options);
    }

    void SetUp() override
    {
        std::filesystem::remove_all(g_dir / "sav2");
        ASSERT_TRUE(driver.Start(g_dir.string()));
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, STORY);
    }
    void TearDown() override { driver.Shutdown(); }

    // The story's script enters the roll with its set-mode instruction.
    void StartRoll()
    {
        g_scenario->bgmPlaying = 1;  // as the title leaves it
        g_scenario->LoadScript("roll.s");
        g_app->mode = MODE_SCRIPT;
        ASSERT_TRUE(driver.RunUntilMode(MODE_STAFF_ROLL, 5));
        driver.RunFrames(1);
        ASSERT_NE(g_staffRoll, nullptr);
    }
    // Turns frames until the roll is in the state; false after maxFrames.
    bool RunToState(uint8_t state, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (g_staffRoll != nullptr && g_staffRoll->state == state) return true;
            driver.RunFrames(1);
        }
        return g_staffRoll != nullptr && g_staffRoll->state == state;
    }
    // Moves the clock to the moment `ms` after the current state's start
    // and runs one frame there.
    void FrameAt(uint32_t ms)
    {
        const uint32_t target = g_staffRoll->startTime + ms;
        const uint32_t now = platform::NowMs();
        if (target > now) platform::headless::AdvanceClock(target - now);
        driver.RunFrames(1);
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    void Dump(const char* name) const
    {
        const char* out = std::getenv("VN_SCREEN_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }

    CGameDriver driver;
};

// ---- the timeline ----

TEST_F(StaffRollTest, HoldsThenFadesInOverTwoSeconds)
{
    StartRoll();
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_HOLD);
    FrameAt(CStaffRoll::HOLD_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_HOLD);
    EXPECT_EQ(ScreenAt(400, 300), STORY);  // the screen unchanged
    FrameAt(CStaffRoll::HOLD_MS);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_FADE_IN);
    FrameAt(CStaffRoll::FADE_IN_MS / 2);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_FADE_IN);
    const uint32_t half = ScreenAt(400, 300);
    EXPECT_NE(half, STORY);
    EXPECT_NE(half, BASE);
    FrameAt(CStaffRoll::FADE_IN_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_FADE_IN);
    FrameAt(CStaffRoll::FADE_IN_MS);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_SCROLL);
    // The fade ends on the background with the overlay and no credits.
    EXPECT_EQ(ScreenAt(400, 300), BASE);
    EXPECT_EQ(ScreenAt(400, 5), BAND);
}

struct ScrollCase {
    uint32_t elapsedMs;
    uint32_t position;
};

// The credits enter at the bottom, fill the screen and leave at the top,
// 3890 rows over 158.5 seconds; screen row y shows credits row
// y + position - 600 wherever that row exists.  (Frames are at least the
// screens' pause of 8 ms apart.)
TEST_F(StaffRollTest, CreditsStandWhereTheClockPutsThem)
{
    const ScrollCase cases[] = {
        {8, 0}, {41, 1}, {10000, 245}, {24447, 599}, {24460, 600}, {100000, 2454},
        {142675, 3501}, {158499, 3889},
    };
    StartRoll();
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_SCROLL));
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        FrameAt(c.elapsedMs);
        ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_SCROLL);
        EXPECT_EQ(g_staffRoll->elapsed, c.elapsedMs);
        EXPECT_EQ(CStaffRoll::ScrollPosition(c.elapsedMs), c.position);
        const int p = static_cast<int>(c.position);
        for (int y = 0; y < SCREEN_H; y += 7) {
            const int row = y + p - SCREEN_H;
            uint32_t want = row >= 0 && row < CStaffRoll::CREDITS_HEIGHT ? CreditsRow(row) : BASE;
            if (y < BAND_ROWS) want = BAND;  // the overlay lies over everything
            ASSERT_EQ(ScreenAt(400, y), want) << "row " << y;
            // Outside the credits' 600 columns, and in their clear ones,
            // the background shows.
            ASSERT_EQ(ScreenAt(50, y), y < BAND_ROWS ? BAND : BASE) << "row " << y;
            ASSERT_EQ(ScreenAt(CStaffRoll::CREDITS_X + 2, y), y < BAND_ROWS ? BAND : BASE) << "row " << y;
        }
        if (c.elapsedMs == 100000) Dump("staffroll-scroll.png");
    }
    FrameAt(CStaffRoll::SCROLL_MS);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_FADE);
}

TEST_F(StaffRollTest, ScrollPositionNeverWrapsBack)
{
    EXPECT_EQ(CStaffRoll::ScrollPosition(CStaffRoll::SCROLL_MS), CStaffRoll::SCROLL_END);
    // 32-bit products would wrap past about 1.1 million ms.
    EXPECT_EQ(CStaffRoll::ScrollPosition(1'200'000), CStaffRoll::SCROLL_END);
    EXPECT_EQ(CStaffRoll::ScrollPosition(UINT32_MAX), CStaffRoll::SCROLL_END);
}

// After the scroll: the end picture fades in, the music fades out, the
// picture stands 3.5 seconds, then white fades in and the story goes on
// from a white scene.
TEST_F(StaffRollTest, EndsOnTheEndPictureThenWhiteThenTheStory)
{
    StartRoll();
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_SCROLL));
    FrameAt(CStaffRoll::SCROLL_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_FADE);
    FrameAt(CStaffRoll::END_FADE_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_FADE);
    EXPECT_EQ(g_scenario->bgmPlaying, 1);
    FrameAt(CStaffRoll::END_FADE_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    EXPECT_EQ(ScreenAt(400, 300), END_PICTURE);
    EXPECT_EQ(g_scenario->bgmPlaying, 0);  // the music fades out
    Dump("staffroll-end.png");
    FrameAt(CStaffRoll::END_WAIT_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    EXPECT_NE(g_bgm, nullptr);
    FrameAt(CStaffRoll::END_WAIT_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_WHITE_FADE);
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
    FrameAt(CStaffRoll::WHITE_FADE_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_WHITE_FADE);
    FrameAt(CStaffRoll::WHITE_FADE_MS);
    EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
    EXPECT_EQ(g_staffRoll, nullptr);
    EXPECT_EQ(ScreenAt(400, 300), WHITE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(400, 300)), WHITE);
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->vars[3], 9);  // the script's next instruction ran
}

TEST_F(StaffRollTest, AClickEndsTheFinalWait)
{
    StartRoll();
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_SCROLL));
    FrameAt(CStaffRoll::SCROLL_MS);
    FrameAt(CStaffRoll::END_FADE_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    FrameAt(1000);
    driver.HoldCtrl(true);  // Ctrl does not end the wait
    driver.RunFrames(3);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    driver.HoldCtrl(false);
    driver.Click(400, 300);
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_WHITE_FADE, 3));
    EXPECT_LT(g_staffRoll->elapsed, CStaffRoll::END_WAIT_MS);
    EXPECT_EQ(g_bgm, nullptr);
}

// ---- music ----

TEST_F(StaffRollTest, MusicPlaysOnceFromItsStart)
{
    // The story's music loops on until the roll replaces it.
    g_bgm = new CBgm();
    ASSERT_TRUE(g_bgm->Load("bgm03.ogg"));
    g_bgm->Play(true);
    g_scenario->currentBgm = CScenario::HeapCopy("bgm03.ogg", 9);
    StartRoll();
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, CStaffRoll::MUSIC_FILE);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
    // Well past the music's end it has stopped: it does not loop.
    driver.RunFor(MUSIC_FRAMES * 1000 / 44100 + 500);
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_TRUE(g_bgm->IsBufferStopped());
}

TEST_F(StaffRollTest, MusicOffRunsSilentButNamesTheMusic)
{
    g_config.bgmOff = 1;
    StartRoll();
    EXPECT_EQ(g_bgm, nullptr);
    ASSERT_NE(g_scenario->currentBgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, CStaffRoll::MUSIC_FILE);
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_SCROLL));
    FrameAt(CStaffRoll::SCROLL_MS);
    FrameAt(CStaffRoll::END_FADE_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    EXPECT_STREQ(g_scenario->currentBgm, CStaffRoll::MUSIC_FILE);
    FrameAt(CStaffRoll::END_WAIT_MS);
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
}

// ---- skipping ----

enum class Input { Left, Right, Ctrl };

void Give(CGameDriver& driver, Input input)
{
    switch (input) {
    case Input::Left: driver.Click(400, 300); break;
    case Input::Right: driver.RightClick(400, 300); break;
    case Input::Ctrl: driver.HoldCtrl(true); break;
    }
}

struct SkipCase {
    const char* name;
    int route;  // the route-clear flag set; -1 none
    Input input;
    uint8_t atState;
    bool skips;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }


class StaffRollSkipTest : public StaffRollTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(StaffRollSkipTest, OnlyTheFirstThreeRoutesOpenTheSkip)
{
    const SkipCase& c = GetParam();
    if (c.route >= 0) g_config.routeClear[c.route] = 1;
    StartRoll();
    ASSERT_TRUE(RunToState(c.atState));
    if (c.atState == CStaffRoll::STATE_SCROLL) FrameAt(30000);
    Give(driver, c.input);
    driver.RunFrames(2);
    if (c.skips) {
        EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
        EXPECT_EQ(g_staffRoll, nullptr);
        EXPECT_EQ(ScreenAt(400, 300), WHITE);
        EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(400, 300)), WHITE);
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
        // The roll's music plays on into the story.
        EXPECT_NE(g_bgm, nullptr);
        EXPECT_STREQ(g_scenario->currentBgm, CStaffRoll::MUSIC_FILE);
    } else {
        EXPECT_EQ(driver.Mode(), MODE_STAFF_ROLL);
        ASSERT_NE(g_staffRoll, nullptr);
        EXPECT_EQ(g_staffRoll->state, c.atState);
    }
    driver.HoldCtrl(false);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StaffRollSkipTest,
    ::testing::Values(SkipCase{"none_left_hold", -1, Input::Left, CStaffRoll::STATE_HOLD, false},
                      SkipCase{"none_ctrl_fade", -1, Input::Ctrl, CStaffRoll::STATE_FADE_IN, false},
                      SkipCase{"none_right_scroll", -1, Input::Right, CStaffRoll::STATE_SCROLL, false},
                      SkipCase{"none_left_scroll", -1, Input::Left, CStaffRoll::STATE_SCROLL, false},
                      SkipCase{"fourth_route_left", 3, Input::Left, CStaffRoll::STATE_SCROLL, false},
                      SkipCase{"first_left_hold", 0, Input::Left, CStaffRoll::STATE_HOLD, true},
                      SkipCase{"second_right_fade", 1, Input::Right, CStaffRoll::STATE_FADE_IN, true},
                      SkipCase{"third_ctrl_scroll", 2, Input::Ctrl, CStaffRoll::STATE_SCROLL, true},
                      SkipCase{"first_left_scroll", 0, Input::Left, CStaffRoll::STATE_SCROLL, true}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

// Neither Ctrl nor the skip-effects setting shortens the fade-in, the
// scroll, the end picture's fade or the final wait; both shorten the last
// fade to white.
class StaffRollCutTest : public StaffRollTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StaffRollCutTest, OnlyTheLastFadeIsShortened)
{
    const bool ctrl = GetParam();
    // Ctrl is held again at each step: the roll clears the flag at the end
    // of its fades.
    auto hold = [&] {
        if (!ctrl) return;
        driver.HoldCtrl(false);
        driver.RunFrames(1);
        driver.HoldCtrl(true);
        driver.RunFrames(1);
    };
    StartRoll();
    if (!ctrl) g_scenario->skipEffects = 1;
    ASSERT_TRUE(RunToState(CStaffRoll::STATE_FADE_IN));
    hold();
    FrameAt(CStaffRoll::FADE_IN_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_FADE_IN);
    FrameAt(CStaffRoll::FADE_IN_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_SCROLL);
    hold();
    FrameAt(CStaffRoll::SCROLL_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_SCROLL);
    FrameAt(CStaffRoll::SCROLL_MS);
    hold();
    FrameAt(CStaffRoll::END_FADE_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_FADE);
    FrameAt(CStaffRoll::END_FADE_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    hold();
    FrameAt(CStaffRoll::END_WAIT_MS - 1);
    EXPECT_EQ(g_staffRoll->state, CStaffRoll::STATE_END_WAIT);
    FrameAt(CStaffRoll::END_WAIT_MS);
    ASSERT_EQ(g_staffRoll->state, CStaffRoll::STATE_WHITE_FADE);
    driver.RunFrames(1);  // the fade to white ends in its first frame
    EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
    EXPECT_EQ(ScreenAt(400, 300), WHITE);
    driver.HoldCtrl(false);
}

INSTANTIATE_TEST_SUITE_P(Cuts, StaffRollCutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ctrl" : "skip_effects");
                         });

}  // namespace
