// The helpers every screen shares: the progress of a timed step (64-bit,
// clamped), the step itself with its cuts, the hover test, the unlocked
// test, the interface sound and the cursor glide.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/headless/FrameCapture.h"
#include "scenario/Scenario.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"
#include "sound/SoundKind.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/harness/GameDriver.h"

namespace {

// ---- progress ----

struct ProgressCase {
    uint32_t elapsed;
    uint32_t duration;
    uint16_t progress;
};

class StepProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(StepProgressTest, IsElapsedTimes255OverDurationClamped)
{
    EXPECT_EQ(StepProgress(GetParam().elapsed, GetParam().duration), GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepProgressTest,
    ::testing::Values(ProgressCase{0, 500, 0}, ProgressCase{1, 500, 0}, ProgressCase{250, 500, 127},
                      ProgressCase{499, 500, 254}, ProgressCase{500, 500, 255}, ProgressCase{501, 500, 255},
                      ProgressCase{3000, 3000, 255}, ProgressCase{0, 0, 255}, ProgressCase{7, 0, 255},
                      // 32-bit arithmetic would wrap these to small or negative values.
                      ProgressCase{8'500'000, 3000, 255}, ProgressCase{0x7FFFFFFFu, 500, 255},
                      ProgressCase{0xFFFFFFFFu, 2000, 255}, ProgressCase{0xFFFFFFFFu, 0xFFFFFFFFu, 255}));

// ---- hit test ----

struct HitCase {
    int x, y;
    int hit;
};

constexpr platform::RECT RECTS[] = {{10, 10, 20, 20}, {15, 15, 30, 30}, {40, 0, 41, 1}};

class HitTestRectsTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestRectsTest, FirstRectangleHoldingThePointWins)
{
    EXPECT_EQ(HitTestRects(RECTS, 3, GetParam().x, GetParam().y), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Table, HitTestRectsTest,
                         ::testing::Values(HitCase{10, 10, 1}, HitCase{19, 19, 1}, HitCase{20, 20, 2},
                                           HitCase{20, 10, 0}, HitCase{10, 20, 0}, HitCase{29, 29, 2},
                                           HitCase{30, 29, 0}, HitCase{40, 0, 3}, HitCase{41, 0, 0},
                                           HitCase{40, 1, 0}, HitCase{9, 15, 0}, HitCase{-5, -5, 0}));

// ---- the ease of a dialog panel ----

// The exit dialog and the system menu's end panel move by these: the slide
// in over its progress, the sink and the flash over the milliseconds.
TEST(PanelEaseTest, SlideSinkAndFlash)
{
    InitDegreeTables();
    EXPECT_EQ(PanelSlideOffset(0, 34), 0);
    EXPECT_EQ(PanelSlideOffset(128, 34), 17);
    EXPECT_EQ(PanelSlideOffset(255, 34), 33);
    EXPECT_EQ(PanelSlideOpacity(0), 0);
    EXPECT_EQ(PanelSlideOpacity(128), 64);
    EXPECT_EQ(PanelSlideOpacity(255), 254);
    EXPECT_EQ(PanelSinkOffset(0, 34), 0);
    EXPECT_EQ(PanelSinkOffset(300, 34), static_cast<int>(34 * SinDeg(45)));
    EXPECT_EQ(PanelSinkOffset(600, 34), 34);
    EXPECT_EQ(PanelFlashGlow(0), 0);
    EXPECT_EQ(PanelFlashGlow(75), 255);
    EXPECT_EQ(PanelFlashGlow(150), 0);
    EXPECT_EQ(PanelFlashGlow(499), 0) << "the light stays out after its 150 ms";
}

// ---- in the running game ----

class ScreenCommonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-screen-common", {});
        ASSERT_TRUE(driver.Start(dir.string()));
        // A mode without a handler: the helpers run on their own.
        g_app->mode = MODE_MUSIC_ROOM + 100;
        for (uint8_t& flag : g_config.routeClear) flag = 0;
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    CGameDriver driver;
};

TEST_F(ScreenCommonTest, UnlockedWhenAnyOfTheFirstEightRoutesIsSet)
{
    EXPECT_EQ(ExtrasUnlocked(), 0);
    g_config.routeClear[8] = 1;
    g_config.routeClear[9] = 1;
    EXPECT_EQ(ExtrasUnlocked(), 0);
    // 0x80 + 0x80 sums to 0 in a byte; each flag counts on its own.
    g_config.routeClear[1] = 0x80;
    g_config.routeClear[6] = 0x80;
    EXPECT_EQ(ExtrasUnlocked(), 1);
    for (int route = 0; route < 8; ++route) {
        for (uint8_t& flag : g_config.routeClear) flag = 0;
        g_config.routeClear[route] = 1;
        EXPECT_EQ(ExtrasUnlocked(), 1) << "route " << route;
    }
}

// A step whose start lies far back (a stall, a suspended machine) finishes
// at once instead of drawing a fade from its beginning again.
TEST_F(ScreenCommonTest, LongStallFinishesAStep)
{
    CDib* from = FillSlotPicture(20, 0x000000);
    CDib* to = FillSlotPicture(21, 0xFFFFFF);
    const uint32_t now = platform::NowMs();
    for (uint32_t stall : {3000u, 9'000'000u, 0x90000000u}) {
        ShowWhole(from);
        uint32_t start = now - stall, elapsed = 0;
        uint16_t progress = 0;
        EXPECT_TRUE(RunTimedStep(start, elapsed, progress, 3000, to, from)) << stall;
        EXPECT_EQ(elapsed, stall);
        EXPECT_EQ(progress, 255);
        EXPECT_EQ(start, now);
        EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(400, 300) & 0xFFFFFF, 0xFFFFFFu);
    }
    DeleteSlotPictures(20, 21);
}

TEST_F(ScreenCommonTest, StepDrawsTheCrossFadeUntilDone)
{
    CDib* from = FillSlotPicture(20, 0x000000);
    CDib* to = FillSlotPicture(21, 0xC8C8C8);
    ShowWhole(from);
    uint32_t start = platform::NowMs() - 500, elapsed = 0;
    uint16_t progress = 0;
    EXPECT_FALSE(RunTimedStep(start, elapsed, progress, 1000, to, from));
    EXPECT_EQ(progress, 127);
    const uint32_t mid = cdib[CDIB_SCREEN]->GetPixel(10, 10) & 0xFF;
    EXPECT_GT(mid, 80u);
    EXPECT_LT(mid, 120u);
    // A hold draws nothing while it runs.
    ShowWhole(from);
    EXPECT_FALSE(RunTimedStep(start, elapsed, progress, 1000, to, nullptr));
    EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(10, 10) & 0xFFFFFF, 0u);
    DeleteSlotPictures(20, 21);
}

struct CutCase {
    const char* name;
    bool ctrl, skipEffects, click;
    uint8_t flags;
    bool ends;
};

class StepCutTest : public ScreenCommonTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StepCutTest, CutsEndAStep)
{
    const CutCase& c = GetParam();
    g_mouse->ctrl = c.ctrl;
    g_scenario->skipEffects = c.skipEffects;
    g_mouse->left = c.click;
    uint32_t start = platform::NowMs(), elapsed = 0;
    uint16_t progress = 0;
    EXPECT_EQ(RunTimedStep(start, elapsed, progress, 1000, nullptr, nullptr, c.flags), c.ends);
    // A click that may end the step is consumed when it does.
    EXPECT_EQ(g_mouse->left, c.click && !(c.ends && (c.flags & STEP_CLICK_ENDS)) ? 1 : 0);
    g_mouse->ctrl = 0;
    g_scenario->skipEffects = 0;
    g_mouse->left = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepCutTest,
    ::testing::Values(CutCase{"nothing", false, false, false, 0, false}, CutCase{"ctrl", true, false, false, 0, true},
                      CutCase{"skip_effects", false, true, false, 0, true},
                      CutCase{"click_ignored", false, false, true, 0, false},
                      CutCase{"click_ends", false, false, true, STEP_CLICK_ENDS, true},
                      CutCase{"ctrl_with_click", true, false, true, 0, true}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST_F(ScreenCommonTest, InterfaceSoundReplacesChannelZeroAtTheEffectVolume)
{
    g_config.seVolume = 42;
    PlayInterfaceSound("se\\sys_a002.ogg");
    CSe* first = g_se[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_seVolume.load(), 42);
    PlayInterfaceSound("sys_f003.ogg");
    EXPECT_NE(g_se[0], nullptr);
    DeleteInterfaceSound();
    EXPECT_EQ(g_se[0], nullptr);
    for (CSe*& channel : g_se) channel = new CSe();
    DeleteAllSeChannels();
    for (CSe* channel : g_se) EXPECT_EQ(channel, nullptr);
}

// The screens' interface sound is the one the story's choice menu plays:
// the same replace of channel 0, written into the same call log.
TEST_F(ScreenCommonTest, InterfaceSoundIsTheSoundSlotsOne)
{
    g_config.seVolume = 50;
    std::vector<std::string> calls;
    sound_slots::SetCallLog(&calls);
    PlayInterfaceSound("sys_a002.ogg");
    PlayInterfaceSound("sys_a002.ogg");
    sound_slots::SetCallLog(nullptr);
    const std::vector<std::string> once = {"se0 load sys_a002.ogg", "se0 volume 50", "se0 play once"};
    const std::vector<std::string> replaced = {"se0 stop-fade", "se0 stop", "se0 delete"};
    std::vector<std::string> want = once;
    want.insert(want.end(), replaced.begin(), replaced.end());
    want.insert(want.end(), once.begin(), once.end());
    EXPECT_EQ(calls, want);
    DeleteInterfaceSound();
}

TEST_F(ScreenCommonTest, ScreenMusicIsRecordedEvenWhenOff)
{
    g_config.bgmOff = 0;
    PlayScreenMusic("bgm04.ogg");
    EXPECT_NE(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm04.ogg");
    g_config.bgmOff = 1;
    PlayScreenMusic("bgm08.ogg");
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, "bgm08.ogg");
}

// The glide runs along a quarter cosine from the start to the target over
// its duration; Ctrl puts the cursor on the target at once and the pending
// click goes.
TEST_F(ScreenCommonTest, CursorGlide)
{
    const int16_t target[2] = {400, 300};
    const int16_t start[2] = {100, 100};
    uint32_t began = platform::NowMs();
    size_t warps = platform::headless::CursorWarps().size();
    EXPECT_FALSE(GlideCursor(driver.Window(), began, 150, target, start));
    platform::SleepMs(75);
    EXPECT_FALSE(GlideCursor(driver.Window(), began, 150, target, start));
    platform::SleepMs(75);
    g_mouse->left = 1;
    EXPECT_TRUE(GlideCursor(driver.Window(), began, 150, target, start));
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(began, platform::NowMs());
    const auto path = platform::headless::CursorWarps();
    ASSERT_EQ(path.size(), warps + 3);
    EXPECT_EQ(path[warps].x, 100);
    EXPECT_EQ(path[warps].y, 100);
    // Half way in time is sin(135 degrees) of the way back from the target.
    EXPECT_EQ(path[warps + 1].x, 400 + static_cast<int>(0.70710678 * -300));
    EXPECT_EQ(path[warps + 2].x, 400);
    EXPECT_EQ(path[warps + 2].y, 300);

    g_mouse->ctrl = 1;
    g_mouse->left = 1;
    began = platform::NowMs();
    EXPECT_TRUE(GlideCursor(driver.Window(), began, 150, target, start));
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(platform::headless::CursorWarps().back().x, 400);
    g_mouse->ctrl = 0;
}

}  // namespace
