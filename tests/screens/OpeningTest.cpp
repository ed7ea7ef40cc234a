// The opening in the running game on the virtual clock: its timeline of
// fades and holds, the opening voice from the end of the logo's fade-in to
// the end of its hold, clicks that change nothing, Ctrl that ends every
// phase at once, and the title background it ends on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/Opening.h"
#include "sound/Channels.h"
#include "sound/SoundKind.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr uint32_t LOGO = 0x102030;
constexpr uint32_t WARNING = 0x405060;
constexpr uint32_t TITLE_BG = 0x708090;
constexpr uint32_t TITLE_BG01 = 0xA0B0C0;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

class OpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-opening", {"patch2", "voice", "bgm", "se"});
        Page("logo_01.bmp", LOGO);
        Page("warning.bmp", WARNING);
        Page("title_bg.bmp", TITLE_BG);
        Page("title_bg01.bmp", TITLE_BG01);
        OggSpec tone;
        tone.frames = 4410;
        WriteOggFile((dir / "voice" / COpening::VOICE_FILE).string(), tone);
        ASSERT_TRUE(driver.Start(dir.string()));
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Page(const char* name, uint32_t rgb)
    {
        WriteBmpFile((dir / "patch2" / name).string(), 800, 600, std::vector<uint32_t>(800 * 600, rgb));
    }
    // Frames until the opening has left, at most `limit`; false if it did not.
    bool RunToTitle(int limit) { return driver.RunUntilMode(MODE_TITLE, limit); }
    uint32_t ScreenPixel() const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 300)); }

    std::filesystem::path dir;
    CGameDriver driver;
};

// Each phase ends on the first frame at least its duration after the phase
// began; the voice plays from the end of the logo's fade-in to the end of
// its hold.
TEST_F(OpeningTest, TimelineOnTheVirtualClock)
{
    driver.RunFrames(1);
    ASSERT_NE(g_opening, nullptr);
    ASSERT_EQ(g_opening->state, COpening::STATE_LOGO);
    const uint32_t begin = g_opening->startTime;

    struct Event {
        uint8_t state, phase;
    };
    const Event order[] = {
        {COpening::STATE_LOGO, COpening::PHASE_HOLD},      {COpening::STATE_LOGO, COpening::PHASE_FADE_OUT},
        {COpening::STATE_WARNING, COpening::PHASE_FADE_IN}, {COpening::STATE_WARNING, COpening::PHASE_HOLD},
        {COpening::STATE_WARNING, COpening::PHASE_FADE_OUT}, {COpening::STATE_TITLE_FADE, COpening::PHASE_FADE_IN},
        {COpening::STATE_SETTLE, COpening::PHASE_FADE_IN},
    };
    uint32_t voiceOn = 0, voiceOff = 0;
    size_t next = 0;
    std::vector<uint32_t> reached;
    for (int frame = 0; frame < 5000 && driver.Mode() == MODE_OPENING && g_opening != nullptr; ++frame) {
        const bool hadVoice = g_voice[0] != nullptr;
        driver.RunFrames(1);
        if (g_opening == nullptr) break;
        if (!hadVoice && g_voice[0] != nullptr) voiceOn = g_opening->startTime;
        if (hadVoice && g_voice[0] == nullptr) voiceOff = g_opening->startTime;
        if (next < std::size(order) && g_opening->state == order[next].state && g_opening->phase == order[next].phase) {
            reached.push_back(g_opening->startTime - begin);
            ++next;
        }
    }
    ASSERT_EQ(reached.size(), std::size(order));
    const uint32_t due[] = {2000, 4000, 6000, 8000, 10000, 12000, 13500};
    for (size_t i = 0; i < std::size(due); ++i) {
        // Each phase starts when the last one ended, so each adds at most a
        // frame's lateness.
        EXPECT_GE(reached[i], due[i]) << "event " << i;
        EXPECT_LT(reached[i], due[i] + 20 * (i + 1)) << "event " << i;
    }
    EXPECT_EQ(voiceOn - begin, reached[0]);
    EXPECT_EQ(voiceOff - begin, reached[1]);
    EXPECT_TRUE(RunToTitle(10));
    EXPECT_EQ(ScreenPixel(), TITLE_BG);
}

TEST_F(OpeningTest, VoicePlaysAtTheSoundEffectVolume)
{
    g_config.seVolume = 37;
    g_config.voiceVolume[0] = 90;
    while (g_voice[0] == nullptr && driver.Mode() == MODE_OPENING) driver.RunFrames(1);
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_EQ(g_voiceVolume.load(), 37);
}

// Clicks, left and right, neither end a phase nor change the state.
TEST_F(OpeningTest, ClicksChangeNothing)
{
    driver.RunFrames(1);
    const uint32_t begin = g_opening->startTime;
    for (int i = 0; i < 8; ++i) {
        if (i % 2) driver.RightClick(400, 300); else driver.Click(400, 300);
        driver.RunFor(200);
        ASSERT_NE(g_opening, nullptr);
        EXPECT_EQ(g_opening->state, COpening::STATE_LOGO);
        EXPECT_EQ(g_opening->phase, COpening::PHASE_FADE_IN);
        EXPECT_EQ(g_opening->startTime, begin);
    }
}

// With Ctrl held each phase ends in the frame in which it begins: the voice
// lives for exactly one frame, and the title is reached in about ten frames.
TEST_F(OpeningTest, CtrlEndsEveryPhaseAtOnce)
{
    driver.HoldCtrl(true);
    driver.DrainMessages();
    int voiceFrames = 0;
    int frames = 0;
    while (driver.Mode() == MODE_OPENING && frames < 50) {
        driver.RunFrames(1);
        ++frames;
        if (g_voice[0] != nullptr) ++voiceFrames;
    }
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(voiceFrames, 1);
    driver.HoldCtrl(false);
}

TEST_F(OpeningTest, SkipEffectsSettingEndsEveryPhaseAtOnce)
{
    g_scenario->skipEffects = 1;
    EXPECT_TRUE(RunToTitle(12));
}

// Route-clear entries 0 to 7 choose the second title background; the
// pictures of the opening's own slots are gone once it ends.
TEST_F(OpeningTest, EndsOnTheTitleBackgroundOfTheRouteFlags)
{
    g_config.routeClear[7] = 1;
    g_scenario->skipEffects = 1;
    ASSERT_TRUE(RunToTitle(12));
    EXPECT_EQ(g_opening, nullptr);
    // The title's own reset has made its slots by now; the screen still
    // shows the background the opening ended on.
    EXPECT_EQ(ScreenPixel(), TITLE_BG01);
}

}  // namespace
