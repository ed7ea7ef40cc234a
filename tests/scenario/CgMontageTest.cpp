// MODE_CG_MONTAGE: the montage's start (slots emptied, its music), the
// intro on the virtual clock, a panel segment's pan, line and captions
// with small fixture pictures, the whole run and its end (flags, slots,
// the music name left behind), Ctrl and the right click at any time, the
// skip-effects setting, missing pictures, and the road back to the script.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"
#include "tests/scenario/support/PixelCompare.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/BmpWriter.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCREEN = 0x00506070;
constexpr uint32_t BLACK = 0;
constexpr uint32_t INTRO = 0x00C08040;  // e001a
constexpr uint32_t FRAME = 0xFFF0F0F0;  // the panel frame's 2-pixel border
constexpr uint32_t LINE = 0x0080C0E0;
constexpr uint32_t ABOVE_TOP = 0x00E02020;
constexpr uint32_t ABOVE_BOTTOM = 0x0020E020;
constexpr uint32_t BELOW_TOP = 0x002020E0;
constexpr uint32_t BELOW_BOTTOM = 0x00E0E020;

// Timeline positions of the first panel segment (f002a).
constexpr int PHASE_PAUSE = 1;
constexpr int PHASE_INTRO_FROM_BLACK = 4;
constexpr int PHASE_INTRO_HOLD = 5;
constexpr int PHASE_INTRO_TO_BLACK = 6;
constexpr int PHASE_PAN = 12;
constexpr int PHASE_LINE = 13;
constexpr int PHASE_CAPTIONS = 14;
constexpr int PHASE_HOLD = 15;
constexpr int PHASE_TO_BLACK = 16;

constexpr uint32_t TOTAL_MS = 144000;  // the sum of the timeline's steps

// The wide picture's pixel tells its place.
uint32_t Code(int x, int y)
{
    return static_cast<uint32_t>((x & 255) << 16 | (y & 255) << 8 | (x >> 8) << 4 | (y >> 8));
}

class CgMontageTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        std::filesystem::create_directories(dir / "bmp");
        NewScreen(SCREEN);
        g_app->mode = MODE_CG_MONTAGE;
        sound_slots::SetCallLog(&calls);
    }
    void TearDown() override
    {
        sound_slots::SetCallLog(nullptr);
        ScenarioFixture::TearDown();
    }
    void WritePicture(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels, int bits = 24)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / name).string(), w, h, pixels, options));
    }
    void WriteSolid(const std::string& name, int w, int h, uint32_t rgb)
    {
        WritePicture(name, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb));
    }
    // Two colours, the top rows and the rest.
    void WriteTwoTone(const std::string& name, int w, int h, uint32_t top, uint32_t bottom)
    {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::fill_n(px.begin() + static_cast<ptrdiff_t>(y) * w, w, y < h / 2 ? top : bottom);
        WritePicture(name, w, h, px);
    }
    void WritePictures()
    {
        WriteSolid("e001a.bmp", 800, 600, INTRO);
        std::vector<uint32_t> wide(1100 * 900);
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 1100; ++x) wide[static_cast<size_t>(y) * 1100 + x] = Code(x, y);
        WritePicture("f002a.bmp", 1100, 900, wide);
        std::vector<uint32_t> frame(720 * 250, 0);
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 720; ++x)
                if (x < 2 || y < 2 || x >= 718 || y >= 248) frame[static_cast<size_t>(y) * 720 + x] = FRAME;
        WritePicture("f002a_1.bmp", 720, 250, frame, 32);
        WriteSolid("f002a_2.bmp", 520, 6, LINE);
        WriteTwoTone("f002a_3.bmp", 128, 44, ABOVE_TOP, ABOVE_BOTTOM);
        WriteTwoTone("f002a_4.bmp", 128, 44, BELOW_TOP, BELOW_BOTTOM);
    }

    // Frames `step` ms apart until the timeline reaches the phase.
    void RunToPhase(int phase, uint32_t step = 10)
    {
        while (g_app->mode == MODE_CG_MONTAGE && g_scenario->phase != phase) {
            g_scenario->FrameCgMontage();
            if (g_scenario->phase == phase) return;
            hl::AdvanceClock(step);
        }
    }
    // Frames 10 ms apart up to e ms after the running step's start.
    void RunInStep(uint32_t e)
    {
        const uint32_t target = static_cast<uint32_t>(g_scenario->effectParam2) + e;
        while (platform::NowMs() < target) {
            hl::AdvanceClock(std::min<uint32_t>(10, target - platform::NowMs()));
            g_scenario->FrameCgMontage();
        }
    }
    // Frames until the montage hands back; the frames run.
    int RunToEnd(uint32_t step, int maxFrames = 5000)
    {
        int frames = 0;
        while (g_app->mode == MODE_CG_MONTAGE && frames < maxFrames) {
            g_scenario->FrameCgMontage();
            hl::AdvanceClock(step);
            ++frames;
        }
        return frames;
    }
    bool Called(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }

    // The end step's marks, whichever way the montage ended.
    void ExpectEndState() const
    {
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
        EXPECT_EQ(g_scenario->phase, 0);
        for (int slot = 1; slot < 64; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
        ASSERT_NE(cdib[0], nullptr);
        EXPECT_EQ(cdib[0]->GetWidth(), 800);
        EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 300)), BLACK);
        EXPECT_EQ(g_config.CgUnlocked(0), 1);
        for (int block = 870; block <= 940; block += 10) EXPECT_EQ(g_config.ReadFlag(block), 1) << block;
        EXPECT_EQ(g_config.ReadFlag(875), 0);
        EXPECT_EQ(g_bgm, nullptr);
        ASSERT_NE(g_scenario->currentBgm, nullptr);
        EXPECT_STREQ(g_scenario->currentBgm, "bgm046.ogg");
    }
    static uint32_t Screen(int x, int y) { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }

    std::vector<std::string> calls;
};

// The first frame empties every slot below 64, replaces the music with
// "bgm046b.ogg" played once, and records its name; the current screen
// stays 2000 ms and then turns black, and the first picture comes in from
// black.
TEST_F(CgMontageTest, StartAndIntro)
{
    WritePictures();
    for (int slot : {0, 1, 9, 40, 63}) {
        cdib[slot] = new CDib();
        cdib[slot]->Create(nullptr, 8, 8, 32);
    }
    g_config.bgmVolume = 70;
    g_app->dirtyRect = {0, 0, 0, 0};
    g_scenario->FrameCgMontage();
    for (int slot = 0; slot < 64; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_TRUE(Called("bgm load bgm046b.ogg"));
    EXPECT_TRUE(Called("bgm volume 70"));
    EXPECT_TRUE(Called("bgm play once"));
    EXPECT_STREQ(g_scenario->currentBgm, "bgm046b.ogg");
    EXPECT_EQ(g_scenario->phase, PHASE_PAUSE);

    RunInStep(1990);
    EXPECT_EQ(Screen(400, 300), SCREEN);
    EXPECT_EQ(g_config.CgUnlocked(0), 0);
    RunToPhase(PHASE_INTRO_FROM_BLACK);
    EXPECT_EQ(platform::NowMs(), 2010u);
    EXPECT_EQ(Screen(400, 300), BLACK);
    EXPECT_EQ(g_config.CgUnlocked(0), 1);
    RunInStep(500);
    EXPECT_TRUE(Near(Screen(400, 300), Mix(BLACK, INTRO, 127)));
    RunToPhase(PHASE_INTRO_HOLD);
    EXPECT_EQ(Screen(400, 300), INTRO);
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 300)), INTRO);
    RunInStep(4190);
    EXPECT_EQ(g_scenario->phase, PHASE_INTRO_HOLD);
    RunToPhase(PHASE_INTRO_TO_BLACK);
    EXPECT_EQ(Rgb(cdib[1]->GetPixel(0, 0)), BLACK) << "a black slot 1 for the fade";
    RunInStep(500);
    EXPECT_TRUE(Near(Screen(400, 300), Mix(INTRO, BLACK, 127)));
    RunToPhase(PHASE_INTRO_TO_BLACK + 1);
    EXPECT_EQ(Screen(400, 300), BLACK);
}

// With music switched off nothing plays, yet the name is recorded.
TEST_F(CgMontageTest, MusicOff)
{
    g_config.bgmOff = 1;
    g_scenario->FrameCgMontage();
    EXPECT_FALSE(Called("bgm load bgm046b.ogg"));
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm046b.ogg");
}

// The first panel: the wide picture's window pans from (0, 615) to
// (348, 50) over 6000 ms inside its frame, fading in over 2000; the line
// is drawn from its left end over 300 ms; the captions grow out of it over
// 550 ms; the panel holds 4500 ms and fades to black.
TEST_F(CgMontageTest, PanelSegment)
{
    WritePictures();
    RunToPhase(PHASE_PAN, 100);
    EXPECT_EQ(cdib[1]->GetWidth(), 1100) << "bmp\\f002a.bmp";
    EXPECT_EQ(cdib[2]->GetWidth(), 720) << "bmp\\f002a_1.bmp";
    EXPECT_EQ(cdib[3]->GetWidth(), 520) << "bmp\\f002a_2.bmp";
    EXPECT_EQ(Screen(400, 300), BLACK);

    // 1000 ms: level 127, the window at (58, 615 - 94).
    RunInStep(1000);
    EXPECT_TRUE(Near(Screen(50, 60), Mix(BLACK, Code(58 + 10, 521 + 10), 127)))
        << std::hex << Screen(50, 60) << " vs " << Mix(BLACK, Code(68, 531), 127);
    EXPECT_EQ(Screen(40, 50), Rgb(FRAME));
    EXPECT_EQ(Screen(759, 299), Rgb(FRAME));
    EXPECT_EQ(Screen(39, 60), BLACK);
    EXPECT_EQ(Screen(50, 300), BLACK);
    // 3000 ms: fully in, the window at (174, 615 - 282).
    RunInStep(3000);
    EXPECT_TRUE(Near(Screen(50, 60), Code(184, 343)));
    EXPECT_TRUE(Near(Screen(700, 250), Code(174 + 660, 333 + 200)));
    RunToPhase(PHASE_LINE);
    EXPECT_EQ(Screen(50, 60), Code(358, 60)) << "the window at its last place";
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(50, 60)), Code(358, 60));
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(42, 52)), Code(350, 52));
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(41, 51)), Rgb(FRAME));

    // The line: 100 ms, 173 columns at level 170; 150 ms, 260 at 255.
    RunInStep(100);
    EXPECT_TRUE(Near(Screen(140 + 172, 432), Mix(BLACK, LINE, 170)));
    EXPECT_EQ(Screen(140 + 173, 432), BLACK);
    RunInStep(150);
    EXPECT_TRUE(Near(Screen(140 + 259, 435), LINE));
    EXPECT_EQ(Screen(140 + 260, 435), BLACK);
    EXPECT_EQ(Screen(140, 429), BLACK);
    RunToPhase(PHASE_CAPTIONS);
    EXPECT_EQ(Screen(659, 430), LINE);
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(659, 435)), LINE);

    // The captions at 275 ms: 22 rows each at level 233, the top rows of
    // the first above the line, the bottom rows of the second below it.
    RunInStep(275);
    EXPECT_TRUE(Near(Screen(400, 408), Mix(BLACK, ABOVE_TOP, 233)));
    EXPECT_TRUE(Near(Screen(400, 429), Mix(BLACK, ABOVE_TOP, 233)));
    EXPECT_EQ(Screen(400, 407), BLACK);
    EXPECT_TRUE(Near(Screen(400, 436), Mix(BLACK, BELOW_BOTTOM, 233)));
    EXPECT_TRUE(Near(Screen(400, 457), Mix(BLACK, BELOW_BOTTOM, 233)));
    EXPECT_EQ(Screen(400, 458), BLACK);
    EXPECT_EQ(Screen(335, 420), BLACK);
    RunToPhase(PHASE_HOLD);
    EXPECT_EQ(Screen(400, 386), ABOVE_TOP);
    EXPECT_EQ(Screen(400, 429), ABOVE_BOTTOM);
    EXPECT_EQ(Screen(400, 436), BELOW_TOP);
    EXPECT_EQ(Screen(463, 479), BELOW_BOTTOM);
    EXPECT_EQ(Screen(464, 479), BLACK);
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 479)), BELOW_BOTTOM);

    RunInStep(4490);
    EXPECT_EQ(g_scenario->phase, PHASE_HOLD);
    RunToPhase(PHASE_TO_BLACK);
    RunInStep(500);
    EXPECT_TRUE(Near(Screen(400, 386), Mix(ABOVE_TOP, BLACK, 127)));
    RunToPhase(PHASE_TO_BLACK + 1);
    EXPECT_EQ(Screen(50, 60), BLACK);
    EXPECT_EQ(Screen(400, 386), BLACK);
}

// The whole montage on a clock in 100 ms frames takes its 144 seconds (and
// at most a frame more per step); the last hold fades the music out over
// 3000 ms; at the end the flags are set, the slots are empty, no music
// plays, and a script that then asks for "bgm046" starts nothing.
TEST_F(CgMontageTest, WholeRunAndEnd)
{
    WritePictures();
    const int frames = RunToEnd(100, 3000);
    EXPECT_GE(platform::NowMs(), TOTAL_MS);
    EXPECT_LE(platform::NowMs(), TOTAL_MS + 80 * 100);
    EXPECT_GT(frames, 1440);
    ExpectEndState();
    EXPECT_TRUE(Called("bgm fade-out 3000"));
    EXPECT_EQ(Screen(400, 300), BLACK);
    EXPECT_EQ(Screen(0, 0), BLACK);
    EXPECT_TRUE(Boxes().empty());

    calls.clear();
    StartSource("bgm_play 1 \"bgm046\"\nset_var 7 1\nend\n");
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[7], 1);
    EXPECT_FALSE(Called("bgm load bgm046.ogg"));
    EXPECT_EQ(g_bgm, nullptr);
}

// Ctrl or a right click at any frame is spent and ends the montage at
// once with the end step's marks; the screen keeps its last picture.
TEST_F(CgMontageTest, CtrlOrRightClickEndsAtOnce)
{
    WritePictures();
    struct Case {
        bool ctrl;
        uint32_t at;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1000}, Case{true, 20000}, Case{false, 23000}}) {
        g_config.SetCgUnlock(0, 0);
        for (int block = 870; block <= 940; block += 10) g_config.SetReadFlag(block, 0);
        g_scenario->phase = 0;
        g_app->mode = MODE_CG_MONTAGE;
        const uint32_t start = platform::NowMs();
        while (platform::NowMs() < start + c.at) {
            g_scenario->FrameCgMontage();
            hl::AdvanceClock(50);
        }
        const uint32_t before = Screen(50, 60);
        (c.ctrl ? g_mouse->ctrl : g_mouse->right) = 1;
        g_scenario->FrameCgMontage();
        EXPECT_EQ(g_mouse->ctrl, 0) << c.at;
        EXPECT_EQ(g_mouse->right, 0) << c.at;
        ExpectEndState();
        EXPECT_EQ(Screen(50, 60), before) << c.at;
    }
}

// The skip-effects setting ends every timed step in its first frame: the
// montage runs through on a clock that stands still and ends on black.
TEST_F(CgMontageTest, SkipEffectsEndsEveryStepAtOnce)
{
    WritePictures();
    g_scenario->skipEffects = 1;
    int frames = 0;
    while (g_app->mode == MODE_CG_MONTAGE && frames < 500) {
        g_scenario->FrameCgMontage();
        ++frames;
    }
    EXPECT_LT(frames, 76);
    EXPECT_GT(frames, 40);
    EXPECT_EQ(platform::NowMs(), 0u);
    ExpectEndState();
    EXPECT_EQ(Screen(400, 300), BLACK);
}

// Without any of its pictures or its music the montage runs its time
// through and reports nothing.
TEST_F(CgMontageTest, MissingPicturesAndMusic)
{
    const int frames = RunToEnd(250, 2000);
    EXPECT_GT(frames, static_cast<int>(TOTAL_MS / 250));
    ExpectEndState();
    EXPECT_TRUE(Boxes().empty());
}

// The script's set-mode instruction starts the montage; the script goes on
// after it.
TEST_F(CgMontageTest, FromTheScriptAndBack)
{
    StartSource("set_mode 26\nset_var 8 5\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_CG_MONTAGE);
    g_scenario->FrameCgMontage();
    g_mouse->right = 1;
    g_scenario->FrameCgMontage();
    ASSERT_EQ(g_app->mode, MODE_SCRIPT);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[8], 5);
}

}  // namespace
