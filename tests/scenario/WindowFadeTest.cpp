// The window fade: the dimmed empty window picture, the timed pause with
// the screen left alone, and the skips and durations that end it at once.
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

// Runs the window fade frame by frame and checks how long it keeps the script waiting. SetUp swaps
// in plain pictures of known colour, so the dimmed result can be worked out by hand. One test
// starts from a script and feeds exact frame times; the parameterised one enters the mode directly
// and counts the frames until the script goes on.
class WindowFadeTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        delete g_windowImage;
        g_windowImage = Plane(758, 163, 0xFF808080);
        delete g_windowText;
        g_windowText = Plane(758, 163, 0xFFFFFFFF);
        g_config.windowOpacity = 50;
    }
};

// Opacity 50: level 255 - 50 x 255 / 100 = 128; each byte x 128 / 256.
TEST_F(WindowFadeTest, PausesWithTheEmptyWindowAndLeavesTheScreen)
{
    StartSource("window_fade 200\nset_var 0 1\nend\n");
    Step();
    ASSERT_EQ(g_app->mode, MODE_WINDOW_FADE);
    g_scenario->windowDrawn = 1;
    // The argument is the time that passes after the frame: this one runs at 0 ms, the next at 100
    // ms.
    Frame(100);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(g_scenario->modeDuration, 200);
    // Alpha 0xFF x 128 / 256 = 0x7F, colour 0x80 x 128 / 256 = 0x40.
    EXPECT_EQ(g_windowText->GetPixel(10, 10), 0x7F404040u);
    Frame(99);  // 100 ms
    EXPECT_EQ(g_app->mode, MODE_WINDOW_FADE);
    Frame(1);  // 199 ms
    EXPECT_EQ(g_app->mode, MODE_WINDOW_FADE);
    Frame();  // 200 ms: done
    EXPECT_EQ(g_app->mode, MODE_WINDOW_FADE);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], OLD_COLOUR));
    Step();
    EXPECT_EQ(g_scenario->vars[0], 1);
}

struct SkipCase {
    const char* name;
    bool ctrl, skipEffects, skipMode;
    int32_t duration;
};

class WindowFadeSkipTest : public WindowFadeTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(WindowFadeSkipTest, EndsOnTheSecondFrame)
{
    const SkipCase& c = GetParam();
    Ctrl(c.ctrl);
    g_scenario->skipEffects = c.skipEffects;
    g_scenario->skipMode = c.skipMode;
    Enter(MODE_WINDOW_FADE, 0, c.duration);
    // One frame sets up, the second finds the pause over, the third returns to the script.
    EXPECT_EQ(RunUntilScript(), 3);
}

// 100000 ms cannot run out in three frames, so the flag must end the pause.
INSTANTIATE_TEST_SUITE_P(Skips, WindowFadeSkipTest,
                         ::testing::Values(SkipCase{"ctrl", true, false, false, 100000},
                                           SkipCase{"skipEffects", false, true, false, 100000},
                                           SkipCase{"skipMode", false, false, true, 100000},
                                           SkipCase{"zero", false, false, false, 0},
                                           SkipCase{"negative", false, false, false, INT32_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
