// The screen shake: what OP_SHAKE stores and starts, and the offsets that
// GetShakeOffset gives the painting per type, time and row.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/headless/Clock.h"
#include "tests/scenario/support/GameDriverFixture.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/harness/GameDriver.h"

namespace {

namespace hl = platform::headless;

using ShakeTest = ScenarioFixture;

// The record as OP_SHAKE leaves it, started at the current time.
void Arm(uint8_t type, uint8_t loop, int16_t amplitude, uint32_t period, int32_t phase = 0)
{
    CScenario& s = *g_scenario;
    s.shakeType = type;
    s.shakeLoop = loop;
    s.shakeAmplitude = amplitude;
    s.shakePeriod = period;
    s.shakePhase = phase;
    s.shakeStart = static_cast<uint32_t>(hl::VirtualNow());
    s.shakeActive = 1;
}

struct OffsetCase {
    const char* name;
    uint8_t type;
    uint8_t loop;
    int16_t amplitude;
    uint32_t period;
    uint32_t at;  // ms after the start
    int row;
    int expected;
    uint8_t activeAfter;
};

class ShakeOffsetTest : public ScenarioFixture, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ShakeOffsetTest, OffsetAtTime)
{
    const OffsetCase& c = GetParam();
    hl::AdvanceClock(1000);  // a start time that is not 0
    Arm(c.type, c.loop, c.amplitude, c.period);
    hl::AdvanceClock(c.at);
    if (c.row != 0) g_scenario->GetShakeOffset(0);  // a paint starts at row 0
    EXPECT_EQ(g_scenario->GetShakeOffset(c.row), c.expected);
    EXPECT_EQ(g_scenario->shakeActive, c.activeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShakeOffsetTest,
    ::testing::Values(
        // One sine period over the shake period: 0, +a, 0, -a, then the end.
        OffsetCase{"x_start", 0, 0, 10, 200, 0, 0, 0, 1}, OffsetCase{"x_quarter", 0, 0, 10, 200, 50, 0, 10, 1},
        OffsetCase{"x_half", 0, 0, 10, 200, 100, 0, 0, 1}, OffsetCase{"x_three", 0, 0, 10, 200, 150, 0, -10, 1},
        OffsetCase{"x_end", 0, 0, 10, 200, 200, 0, 0, 0}, OffsetCase{"x_eighth", 0, 0, 10, 200, 25, 0, 7, 1},
        OffsetCase{"x_seven_eighths", 0, 0, 10, 200, 175, 0, -7, 1},
        OffsetCase{"y_quarter", 1, 0, 6, 400, 100, 0, 6, 1},
        OffsetCase{"negative_amplitude", 1, 0, -6, 400, 100, 0, -6, 1},
        OffsetCase{"diagonal_quarter", 3, 0, 12, 100, 25, 0, 12, 1},
        OffsetCase{"loop_restarts", 0, 1, 10, 200, 250, 0, 0, 1},
        OffsetCase{"period_zero", 0, 0, 10, 0, 0, 0, 0, 0}, OffsetCase{"period_zero_loop", 0, 1, 10, 0, 5, 0, 0, 1},
        // Row waves: the strength swells over the first period, then holds.
        OffsetCase{"wave_row0", 6, 0, 8, 1000, 500, 0, 0, 1}, OffsetCase{"wave_row86", 6, 0, 8, 1000, 500, 86, 8, 1},
        OffsetCase{"wave_swelling", 6, 0, 8, 1000, 250, 86, 5, 1},
        OffsetCase{"wave_held", 6, 0, 8, 1000, 1500, 86, 8, 1},
        OffsetCase{"wave_trough", 7, 0, 8, 1000, 5000, 266, -8, 1},
        OffsetCase{"wave_period_zero", 7, 0, 8, 0, 0, 86, 8, 1},
        OffsetCase{"turn", 10, 0, 8, 45, 100, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShakeTest, NoOffsetWhileInactive)
{
    Arm(0, 1, 10, 200);
    g_scenario->shakeActive = 0;
    hl::AdvanceClock(50);
    EXPECT_EQ(g_scenario->GetShakeOffset(0), 0);
    EXPECT_EQ(g_scenario->shakeActive, 0);
}

// Each new period swings along the other diagonal: 1 -> 2 -> 1.
TEST_F(ShakeTest, DiagonalPhaseAlternatesEveryPeriod)
{
    Arm(2, 1, 10, 200, 1);
    const int expectedPhase[] = {1, 2, 1, 2};
    for (int period = 0; period < 4; ++period) {
        hl::AdvanceClock(50);
        EXPECT_EQ(g_scenario->GetShakeOffset(0), 10) << period;
        EXPECT_EQ(g_scenario->shakePhase, expectedPhase[period]) << period;
        hl::AdvanceClock(150);
        EXPECT_EQ(g_scenario->GetShakeOffset(0), 0);  // the next period starts here
    }
    EXPECT_EQ(g_scenario->shakePhase, 1);
    EXPECT_EQ(g_scenario->shakeActive, 1);
}

// Only the call for row 0 (the start of a paint) moves the wave.
TEST_F(ShakeTest, RowWavePhaseStepsOncePerPaint)
{
    Arm(6, 0, 8, 1000, 358);
    hl::AdvanceClock(2000);
    EXPECT_EQ(g_scenario->GetShakeOffset(0), 0);  // 358 + 4 wraps to 2: sin 2 degrees
    EXPECT_EQ(g_scenario->shakePhase, 2);
    for (int row = 1; row < 600; ++row) g_scenario->GetShakeOffset(row);
    EXPECT_EQ(g_scenario->shakePhase, 2);
    EXPECT_EQ(g_scenario->GetShakeOffset(88), 8);
    for (int paint = 0; paint < 90; ++paint) g_scenario->GetShakeOffset(0);
    EXPECT_EQ(g_scenario->shakePhase, 2);  // 90 paints of 4 degrees: a full turn
}

struct StartCase {
    uint8_t type;
    int32_t phase;
};

class ShakeStartTest : public ScenarioFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ShakeStartTest, StoresTheRecordAndStarts)
{
    const StartCase c = GetParam();
    hl::AdvanceClock(300);
    g_scenario->shakePhase = 77;
    StartSource("shake " + std::to_string(c.type) + " 1 -9 250\nend\n");
    Step();
    const CScenario& s = *g_scenario;
    EXPECT_EQ(s.shakeType, c.type);
    EXPECT_EQ(s.shakeLoop, 1);
    EXPECT_EQ(s.shakeAmplitude, -9);
    EXPECT_EQ(s.shakePeriod, 250u);
    EXPECT_EQ(s.shakeActive, 1);
    EXPECT_EQ(s.shakeStart, 300u);
    EXPECT_EQ(s.shakePhase, c.phase);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Offset(), 12);
}

INSTANTIATE_TEST_SUITE_P(Types, ShakeStartTest,
                         ::testing::Values(StartCase{0, 0}, StartCase{1, 0}, StartCase{2, 1}, StartCase{3, 2},
                                           StartCase{4, 1}, StartCase{5, 2}, StartCase{6, 0}, StartCase{7, 0},
                                           StartCase{10, 77}, StartCase{200, 0}));

// The turned picture draws into a fresh black composite.
TEST_F(ShakeTest, TurnReplacesTheComposite)
{
    cdib[CDIB_COMPOSITE] = new CDib();
    cdib[CDIB_COMPOSITE]->Create(nullptr, 16, 16, 32);
    StartSource("shake 10 0 0 30\nend\n");
    Step();
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetHeight(), 600);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetPixel(0, 0), 0u);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetPixel(799, 599), 0u);
    EXPECT_EQ(g_scenario->shakeActive, 1);
}

// Held Ctrl and the no-wait setting store the record but start only the
// turned picture.
TEST_F(ShakeTest, CtrlAndNoWaitStartOnlyTheTurn)
{
    for (int way = 0; way < 2; ++way) {
        g_mouse->ctrl = way == 0;
        g_config.skipWaits = way == 1;
        for (const uint8_t type : {0, 2, 6, 10}) {
            g_scenario->shakeActive = 0;
            g_scenario->shakeStart = 5;
            StartSource("shake " + std::to_string(type) + " 0 10 200\nend\n");
            hl::AdvanceClock(10);
            Step();
            EXPECT_EQ(g_scenario->shakeType, type);
            EXPECT_EQ(g_scenario->shakeAmplitude, 10);
            EXPECT_EQ(g_scenario->shakePeriod, 200u);
            EXPECT_EQ(g_scenario->shakeActive, type == 10 ? 1 : 0) << way << " " << int(type);
            EXPECT_EQ(g_scenario->shakeStart, type == 10 ? static_cast<uint32_t>(hl::VirtualNow()) : 5u);
        }
    }
}

TEST_F(ShakeTest, ShakeStopEndsEveryType)
{
    StartSource("shake 6 1 8 1000\nshake_stop\nend\n");
    Step();
    EXPECT_EQ(g_scenario->shakeActive, 1);
    Step();
    EXPECT_EQ(g_scenario->shakeActive, 0);
    EXPECT_EQ(g_scenario->shakeType, 0);
    EXPECT_EQ(g_scenario->GetShakeOffset(86), 0);
}

// A period near the top of the 32-bit range still swings (no wrap of the
// angle arithmetic).
TEST_F(ShakeTest, LongPeriodsDoNotWrap)
{
    Arm(0, 0, 100, 0xF0000000u);
    hl::AdvanceClock(0x3C000000u / 2);
    hl::AdvanceClock(0x3C000000u / 2);  // a quarter period
    EXPECT_EQ(g_scenario->GetShakeOffset(0), 100);
    Arm(6, 0, 100, 0xF0000000u);
    hl::AdvanceClock(0x78000000u);  // half the period: full strength
    g_scenario->GetShakeOffset(0);
    EXPECT_EQ(g_scenario->GetShakeOffset(86), 100);
}

// ---- the painting ----

// The game on the headless driver: the window shows the screen picture
// shifted by the offsets asked at each paint.
class ShakePaintTest : public GameDriverFixture {
protected:
    ShakePaintTest() : GameDriverFixture("vn-shake") {}
    // A story that starts the shake and waits for a click, over a screen
    // black left of column 400 and white from it on (rows: above and below
    // row 300 for the vertical shake).
    void StartStory(const std::string& shake, bool vertical)
    {
        WriteScript("start.s", shake + "\nwait_click\nend\n");
        ASSERT_TRUE(driver.Start(dir.string()));
        for (CDib* dib : {cdib[CDIB_SCENE], cdib[CDIB_SCREEN]}) {
            dib->FillRect(0, 0, 800, 600, 0x000000);
            if (vertical) {
                dib->FillRect(0, 300, 800, 300, 0xFFFFFF);
            } else {
                dib->FillRect(400, 0, 400, 600, 0xFFFFFF);
            }
        }
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
    }
    // Where the white part begins on the middle row (or column) of the
    // presented picture, less its place on the screen picture.
    int Shift(bool vertical) const
    {
        const std::vector<uint32_t>& frame = driver.PresentedFrame();
        for (int i = 200; i < 500; ++i) {
            const uint32_t p = vertical ? frame[size_t(i) * 800 + 100] : frame[size_t(300) * 800 + i];
            if ((p & 0xFFFFFF) == 0xFFFFFF) return i - (vertical ? 300 : 400);
        }
        return 1000;
    }
};

class ShakeSwingTest : public ShakePaintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShakeSwingTest, WholePictureShiftsSwingWithinTheAmplitude)
{
    const bool vertical = GetParam();
    StartStory(vertical ? "shake 1 1 10 200" : "shake 0 1 10 200", vertical);
    driver.RunFrames(3);
    ASSERT_EQ(g_scenario->shakeActive, 1);
    std::set<int> shifts;
    for (int i = 0; i < 100; ++i) {
        driver.RunFrames(1);
        shifts.insert(Shift(vertical));
    }
    EXPECT_GE(*shifts.begin(), -10);
    EXPECT_LE(*shifts.rbegin(), 10);
    EXPECT_LE(*shifts.begin(), -8);
    EXPECT_GE(*shifts.rbegin(), 8);
    EXPECT_GT(shifts.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Directions, ShakeSwingTest, ::testing::Values(false, true));

// Without the loop flag the shake ends after one period and the picture
// comes to rest where it belongs.
TEST_F(ShakePaintTest, OnePeriodThenAtRest)
{
    StartStory("shake 0 0 10 200", false);
    driver.RunFor(400);
    EXPECT_EQ(g_scenario->shakeActive, 0);
    driver.RunFrames(2);
    EXPECT_EQ(Shift(false), 0);
}

// Records of any type, amplitude and period, asked at any time and row:
// the offset never exceeds the amplitude.
TEST_F(ShakeTest, RandomRecordsStayWithinTheAmplitude)
{
    std::srand(1234);
    for (int i = 0; i < 3000; ++i) {
        const uint8_t type = static_cast<uint8_t>(std::rand() % 14);
        const int16_t amplitude = static_cast<int16_t>(std::rand() % 65536 - 32768);
        const uint32_t period = i % 3 == 0 ? static_cast<uint32_t>(std::rand()) * 2654435761u : std::rand() % 2000;
        Arm(type, static_cast<uint8_t>(std::rand() % 2), amplitude, period, std::rand() % 3);
        hl::AdvanceClock(static_cast<uint32_t>(std::rand()) % 5000);
        for (int k = 0; k < 3; ++k) {
            const int d = g_scenario->GetShakeOffset(std::rand() % 600);
            EXPECT_LE(std::abs(d), std::abs(int{amplitude})) << i;
        }
    }
}

}  // namespace
