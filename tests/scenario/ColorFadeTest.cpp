// MODE_COLOR_FADE: the scene takes on a colour at the colour's own alpha,
// the screen cross-fades to it over the duration, and the coloured scene
// then replaces the scene and the scene backup.
#include <string>

#include "platform/headless/Clock.h"
#include "tests/scenario/support/GameDriverFixture.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/harness/GameDriver.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCENE = 0x00C08040;
constexpr uint32_t OLD_BACKUP = 0x00010203;

CDib* NewPicture(uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, 800, 600, 32);
    dib->FillRect(0, 0, 800, 600, colour);
    return dib;
}

uint32_t Rgb(const CDib* dib, int x = 400, int y = 300) { return dib->GetPixel(x, y) & 0xFFFFFF; }

class ColorFadeTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        cdib[CDIB_SCENE] = NewPicture(SCENE);
        cdib[CDIB_SCREEN] = NewPicture(SCENE);
        cdib[CDIB_BACKUP] = NewPicture(OLD_BACKUP);
    }
    void StartFade(uint32_t argb, int32_t duration)
    {
        StartSource("color_fade 3 " + std::to_string(duration) + " " + std::to_string(argb >> 24) + " " +
                    std::to_string((argb >> 16) & 255) + " " + std::to_string((argb >> 8) & 255) + " " +
                    std::to_string(argb & 255) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, MODE_COLOR_FADE);
    }
    int RunFade(uint32_t step, int maxFrames = 10000)
    {
        int frames = 0;
        while (g_app->mode == MODE_COLOR_FADE && frames < maxFrames) {
            g_scenario->FrameColorFade();
            ++frames;
            hl::AdvanceClock(step);
        }
        return frames;
    }
};

TEST_F(ColorFadeTest, InstructionStoresSlotDurationAndColour)
{
    StartFade(0x80112233, 1500);
    EXPECT_EQ(g_scenario->slotIndex, 3);
    EXPECT_EQ(g_scenario->effectParam, 1500);
    EXPECT_EQ(static_cast<uint32_t>(g_scenario->fadeColor), 0x80112233u);
    EXPECT_EQ(Offset(), 12);
}

// Black at alpha 0x80 halves every channel: D * 127 / 256.
TEST_F(ColorFadeTest, HalfBlackDarkensToHalfBrightness)
{
    StartFade(0x80000000, 1000);
    g_scenario->windowDrawn = 1;
    g_app->dirtyRect = {0, 0, 0, 0};
    g_scenario->FrameColorFade();
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    constexpr uint32_t HALF = (0xC0 * 127 / 256) << 16 | (0x80 * 127 / 256) << 8 | (0x40 * 127 / 256);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE], 0, 0), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE], 799, 599), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]), SCENE);

    hl::AdvanceClock(500);
    g_scenario->FrameColorFade();
    EXPECT_EQ(g_scenario->fadeLevel, 127);
    const uint32_t mid = Rgb(cdib[CDIB_SCREEN]);
    EXPECT_LT(mid >> 16, 0xC0u);
    EXPECT_GT(mid >> 16, HALF >> 16);
    EXPECT_EQ(g_scenario->phase, 1);

    hl::AdvanceClock(500);
    g_scenario->FrameColorFade();  // level 255: the screen is the coloured scene
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]), HALF);
    EXPECT_EQ(g_scenario->phase, 2);
    EXPECT_EQ(Rgb(cdib[CDIB_BACKUP]), OLD_BACKUP);

    g_scenario->FrameColorFade();  // kept as the scene and the backup
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_BACKUP]), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_BACKUP], 799, 599), HALF);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(g_app->mode, MODE_COLOR_FADE);

    g_scenario->FrameColorFade();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
}

// The level over time: elapsed * 255 / duration, even for durations whose
// product would not fit in 32 bits.
TEST_F(ColorFadeTest, LevelFollowsTheClock)
{
    struct Case {
        int32_t duration;
        uint32_t elapsed;
        int level;
    };
    for (const Case c : {Case{1000, 250, 63}, Case{1000, 999, 254}, Case{3, 1, 85}, Case{0x7FFFFFFF, 1000000000, 118},
                         Case{40000000, 20000000, 127}}) {
        g_scenario->phase = 0;
        StartFade(0x40FFFFFF, c.duration);
        g_scenario->FrameColorFade();
        hl::AdvanceClock(c.elapsed);
        g_scenario->FrameColorFade();
        EXPECT_EQ(g_scenario->fadeLevel, c.level) << c.duration;
        EXPECT_EQ(g_scenario->phase, 1);
    }
}

// Alpha 0 leaves the scene as it is; the backup still receives it.
TEST_F(ColorFadeTest, ClearColourChangesNothing)
{
    StartFade(0x00FF0000, 100);
    RunFade(20);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]), SCENE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]), SCENE);
    EXPECT_EQ(Rgb(cdib[CDIB_BACKUP]), SCENE);
}

TEST_F(ColorFadeTest, OpaqueColourCoversTheScene)
{
    StartFade(0xFF0000FF, 100);
    RunFade(20);
    const uint32_t p = Rgb(cdib[CDIB_SCENE]);
    EXPECT_LE(p >> 8, 1u);  // no red or green left
    EXPECT_GE(p & 255, 0xFEu);
}

// Ctrl, the skip-effects setting and durations of 0 or less end the fade
// in its first running frame: start, finish, keep, back to the script.
TEST_F(ColorFadeTest, CtrlSkipAndEmptyDurationsEndAtOnce)
{
    struct Case {
        bool ctrl;
        bool skip;
        int32_t duration;
    };
    for (const Case c : {Case{true, false, 100000}, Case{false, true, 100000}, Case{false, false, 0},
                         Case{false, false, -1}, Case{false, false, INT32_MIN}}) {
        g_mouse->ctrl = c.ctrl;
        g_scenario->skipEffects = c.skip;
        g_scenario->phase = 0;
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, SCENE);
        StartFade(0x80000000, c.duration);
        EXPECT_EQ(RunFade(0), 4) << c.duration;
        EXPECT_EQ(Rgb(cdib[CDIB_SCENE]), Rgb(cdib[CDIB_SCREEN]));
        EXPECT_NE(Rgb(cdib[CDIB_SCENE]), SCENE);
    }
}

// Without a backup there is none afterwards either; without a scene the
// fade runs on a black one.
TEST_F(ColorFadeTest, MissingPicturesAreSafe)
{
    delete cdib[CDIB_BACKUP];
    cdib[CDIB_BACKUP] = nullptr;
    StartFade(0x80FFFFFF, 50);
    RunFade(10);
    EXPECT_EQ(cdib[CDIB_BACKUP], nullptr);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);

    delete cdib[CDIB_SCENE];
    cdib[CDIB_SCENE] = nullptr;
    StartFade(0x80FFFFFF, 50);
    RunFade(10);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(cdib[CDIB_SCENE], nullptr);
    EXPECT_TRUE(Boxes().empty());
}

// ---- through the game's frame loop ----

// The game on the headless driver, with a story script and the scene,
// screen and backup pictures filled in by the test.
class ColorFadeGameTest : public GameDriverFixture {
protected:
    ColorFadeGameTest() : GameDriverFixture("vn-fade") {}
    void StartStory(const std::string& source)
    {
        WriteScript("start.s", source);
        ASSERT_TRUE(driver.Start(dir.string()));
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
    }
    uint32_t Presented(int x, int y) const { return driver.PresentedFrame()[size_t(y) * 800 + x] & 0xFFFFFF; }
};

// The fade runs as a mode of the frame loop and the window shows the
// darkened scene when the script goes on.
TEST_F(ColorFadeGameTest, WindowShowsTheFadedScene)
{
    StartStory("color_fade 0 200 128 0 0 0\nwait_click\nend\n");
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, SCENE);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCENE);
    ASSERT_TRUE(driver.RunUntilMode(MODE_COLOR_FADE, 10));
    const uint64_t start = driver.Now();
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_CLICK, 1000));
    EXPECT_GE(driver.Now() - start, 200u);
    EXPECT_LT(driver.Now() - start, 260u);
    driver.RunFrames(2);
    constexpr uint32_t HALF = (0xC0 * 127 / 256) << 16 | (0x80 * 127 / 256) << 8 | (0x40 * 127 / 256);
    EXPECT_EQ(Presented(400, 300), HALF);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]), HALF);
}

}  // namespace
