// The per-frame update of an animation slot at chosen times: the gate
// delay, the alpha sine while it runs and settled, the rotation angle, and
// the geometry of every easing mode.
#include <cstdint>
#include <string>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "scenario/AnimSlots.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

namespace hl = platform::headless;

// A base time far from 0, so that clocks of 0 in a record are not "now".
constexpr uint32_t BASE = 100000;

class AnimSlotUpdateTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        hl::AdvanceClock(BASE);
        // Slot 0 open since BASE, all clocks at BASE.
        CScenario& s = *g_scenario;
        s.animGateOpen[0] = 1;
        s.animGateStart[0] = s.animMoveStart[0] = s.animAlphaStart[0] = BASE;
    }
    // The update at BASE + t.
    void UpdateAt(uint32_t t)
    {
        hl::ResetClock(BASE + t);
        g_scenario->UpdateAnimSlot(0);
    }
    int16_t Current(int channel) const { return g_scenario->animCurrent[0][channel]; }
};

// ---- gate ----

TEST_F(AnimSlotUpdateTest, GateOpensAfterItsDelayAndRestartsTheClocks)
{
    CScenario& s = *g_scenario;
    s.animGateOpen[0] = 0;
    s.animGateTime[0] = 300;
    s.animAlphaActive[0] = 1;
    s.animEnd[0][8] = 200;  // settled alpha after the period: sin(0) * 200 = 0 ...
    s.animPhaseTo[0] = 90;  // ... sin(90) * 200 = 200
    UpdateAt(299);
    EXPECT_EQ(s.animGateOpen[0], 0);
    EXPECT_EQ(Current(8), 200);  // computed on the old clock, not seen
    s.animCurrent[0][8] = 7;
    UpdateAt(300);
    EXPECT_EQ(s.animGateOpen[0], 1);
    EXPECT_EQ(s.animMoveStart[0], BASE + 300);
    EXPECT_EQ(s.animAlphaStart[0], BASE + 300);
    EXPECT_EQ(Current(8), 7);  // the opening call computes nothing else
    // Once open, a later start of the gate clock does not reopen it.
    s.animGateStart[0] = BASE + 1000;
    UpdateAt(1001);
    EXPECT_EQ(s.animMoveStart[0], BASE + 300);
}

// ---- alpha ----

struct AlphaCase {
    const char* name;
    int from, to, start, end, period;
    uint32_t t;
    int expected;
};

const AlphaCase ALPHA_CASES[] = {
    // Quarter sine from start to end: v = 90 t / (P + 1).
    {"quarter_at_0", 0, 90, 0, 200, 999, 0, 0},
    {"quarter_at_half", 0, 90, 0, 200, 999, 500, 141},  // sin 45 * 200
    {"quarter_at_end", 0, 90, 0, 200, 999, 999, 199},   // v = 89
    {"quarter_settled", 0, 90, 0, 200, 999, 1000, 200},
    {"arch_top", 0, 180, 20, 220, 999, 500, 220},
    {"arch_back_at_start", 0, 180, 20, 220, 999, 999, 23},  // sin 179 * 200 = 3.49
    {"arch_settled", 0, 180, 20, 220, 999, 1000, 0},        // sin 180 * 220
    {"falling_quarter_starts_at_end", 90, 180, 0, 200, 999, 0, 200},
    {"falling_quarter_near_start", 90, 180, 0, 200, 999, 999, 3},  // sin 179
    {"falling_quarter_settled", 90, 180, 0, 200, 999, 1000, -200},
    {"end_below_start_rises", 0, 90, 100, 0, 999, 500, 170},
    {"period_0_at_0", 0, 90, 10, 110, 0, 0, 10},
    {"period_0_after_1ms", 0, 90, 10, 110, 0, 1, 110},
    {"negative_period_settled_at_once", 0, 90, 0, 200, -1, 0, 200},
};

class AnimAlphaTest : public AnimSlotUpdateTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AnimAlphaTest, FollowsTheSine)
{
    const AlphaCase& c = GetParam();
    CScenario& s = *g_scenario;
    s.animAlphaActive[0] = 1;
    s.animPhaseFrom[0] = c.from;
    s.animPhaseTo[0] = c.to;
    s.animStart[0][8] = static_cast<int16_t>(c.start);
    s.animEnd[0][8] = static_cast<int16_t>(c.end);
    s.animAlphaPeriod[0] = c.period;
    UpdateAt(c.t);
    EXPECT_EQ(Current(8), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimAlphaTest, ::testing::ValuesIn(ALPHA_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimSlotUpdateTest, AlphaStaysWithoutTheAlphaInstruction)
{
    g_scenario->animEnd[0][8] = 200;
    g_scenario->animPhaseTo[0] = 90;
    UpdateAt(500);
    EXPECT_EQ(Current(8), 0);
}

// ---- angle ----

struct AngleCase {
    const char* name;
    int fixed, start, end, duration;
    uint32_t t;  // on the alpha clock
    int expected;
};

const AngleCase ANGLE_CASES[] = {
    {"half_turn", 0, 0, 360, 1000, 500, 180},
    {"keeps_turning", 0, 0, 360, 1000, 2000, 720},
    {"from_a_start", 0, 30, 90, 600, 300, 60},
    {"backwards", 0, 0, -360, 1000, 250, -90},
    {"fixed_holds", 33, 0, 360, 1000, 500, 33},
    {"no_move_keeps_it", 0, 0, 360, 0, 500, 11},
    {"negative_duration_at_end", 0, 0, 270, -5, 1, 270},
};

class AnimAngleTest : public AnimSlotUpdateTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AnimAngleTest, RunsOnTheAlphaClock)
{
    const AngleCase& c = GetParam();
    CScenario& s = *g_scenario;
    s.animFixedAngle[0] = c.fixed;
    s.animStartAngle[0] = c.start;
    s.animEndAngle[0] = c.end;
    s.animMoveDuration[0] = c.duration;
    s.animCurrentAngle[0] = 11;
    s.animMoveStart[0] = BASE + 100000;  // the move clock plays no part
    UpdateAt(c.t);
    EXPECT_EQ(s.animCurrentAngle[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimAngleTest, ::testing::ValuesIn(ANGLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- geometry ----

// Values are truncated toward zero and held at the end value, so a falling
// channel shows 100 - f * 100 cut down (29 for f = 0.7071).
// Each channel runs from 0 to 100 (destination x, y, w, h) or from 100 to
// 0 (the source channels), so both directions are seen in every mode.
struct MoveCase {
    const char* name;
    int mode, range, duration;
    uint32_t t;
    int rising;   // the destination channels' value
    int falling;  // the source channels' value
};

const MoveCase MOVE_CASES[] = {
    {"linear_quarter", ANIM_MODE_LINEAR, 90, 999, 250, 25, 75},
    {"linear_end", ANIM_MODE_LINEAR, 0, 999, 1000, 100, 0},
    {"linear_held_at_end", ANIM_MODE_LINEAR, 0, 999, 5000, 100, 0},
    {"other_modes_are_linear", 7, 0, 999, 500, 50, 50},
    {"add_is_linear", ANIM_MODE_ADD, 0, 999, 500, 50, 50},
    {"sine_half", ANIM_MODE_SINE, 90, 999, 500, 70, 29},
    {"sine_just_before_end", ANIM_MODE_SINE, 90, 999, 999, 99, 0},
    {"sine_exactly_at_end", ANIM_MODE_SINE, 90, 999, 1000, 100, 0},
    {"sine_180_top", ANIM_MODE_SINE, 180, 999, 500, 100, 0},
    {"sine_180_way_back", ANIM_MODE_SINE, 180, 999, 750, 70, 29},
    {"sine_180_back_at_start", ANIM_MODE_SINE, 180, 999, 1000, 0, 100},
    {"cosine_first_degree", ANIM_MODE_COSINE, 90, 999, 12, 99, 0},
    {"cosine_back_at_start", ANIM_MODE_COSINE, 90, 999, 1000, 0, 100},
    {"log_half", ANIM_MODE_LOG, 90, 999, 500, 86, 13},
    {"log_cosine_half", ANIM_MODE_LOG_COSINE, 90, 999, 500, 13, 86},
    {"log_cosine_end", ANIM_MODE_LOG_COSINE, 90, 999, 1000, 100, 0},
    // b = 11, a = 45: SinDeg(101) * sin(90) = 0.9816.
    {"swing_decay_first", ANIM_MODE_SWING_DECAY, 360, 999, 125, 98, 1},
    // b = 33, a = 135: SinDeg(123) * sin(270) = -0.8387: away on the side of s.
    {"swing_decay_other_side", ANIM_MODE_SWING_DECAY, 360, 999, 375, -83, 183},
    {"swing_decay_ends_at_start", ANIM_MODE_SWING_DECAY, 360, 999, 1000, 0, 100},
    // SinDeg(11) * sin(90) = 0.1908.
    {"swing_grow_first", ANIM_MODE_SWING_GROW, 360, 999, 125, 19, 80},
};

class AnimMoveTest : public AnimSlotUpdateTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    void Arrange(int mode, int range, int duration)
    {
        CScenario& s = *g_scenario;
        for (int ch = 0; ch < 4; ++ch) {
            s.animStart[0][ch] = 0;
            s.animEnd[0][ch] = 100;
            s.animStart[0][ch + 4] = 100;
            s.animEnd[0][ch + 4] = 0;
        }
        for (int ch = 0; ch < 8; ++ch) s.animCurrent[0][ch] = s.animStart[0][ch];
        s.animMode[0] = static_cast<uint8_t>(mode);
        s.animRange[0] = range;
        s.animMoveDuration[0] = duration;
    }
};

TEST_P(AnimMoveTest, EasesEveryChannel)
{
    const MoveCase& c = GetParam();
    Arrange(c.mode, c.range, c.duration);
    UpdateAt(c.t);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(Current(ch), c.rising) << "channel " << ch;
    for (int ch = 4; ch < 8; ++ch) EXPECT_EQ(Current(ch), c.falling) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Table, AnimMoveTest, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The horizontal sine eases destination x and width with a = R t / D, the
// vertical one destination y and height with a = R t / (D + 1); the other
// channels move linearly.
TEST_F(AnimMoveTest, OneAxisSines)
{
    Arrange(ANIM_MODE_SINE_HORIZONTAL, 90, 1000);
    UpdateAt(500);  // a = 45 for the sine, the linear ones 100 * 500 / 1001
    EXPECT_EQ(Current(0), 70);
    EXPECT_EQ(Current(2), 70);
    EXPECT_EQ(Current(1), 49);
    EXPECT_EQ(Current(3), 49);
    EXPECT_EQ(Current(4), 51);

    Arrange(ANIM_MODE_SINE_VERTICAL, 90, 999);
    UpdateAt(250);  // a = 22: SinDeg(22) = 0.3746
    EXPECT_EQ(Current(1), 37);
    EXPECT_EQ(Current(3), 37);
    EXPECT_EQ(Current(0), 25);
    EXPECT_EQ(Current(2), 25);
    EXPECT_EQ(Current(7), 75);
}

// The eased modes stand still until R t reaches D + 1: with R = 0 for
// ever; the linear mode takes no notice of R.
TEST_F(AnimMoveTest, ZeroRangeStandsStill)
{
    for (int mode : {1, 2, 3, 4, 10, 11}) {
        Arrange(mode, 0, 999);
        g_scenario->animCurrent[0][0] = 42;
        UpdateAt(700);
        EXPECT_EQ(Current(0), 42) << "mode " << mode;
    }
    Arrange(ANIM_MODE_SINE, 90, 999);
    g_scenario->animCurrent[0][0] = 42;
    UpdateAt(11);  // 90 * 11 < 1000
    EXPECT_EQ(Current(0), 42);
    UpdateAt(12);
    EXPECT_EQ(Current(0), 1);  // SinDeg(1) * 100
    Arrange(ANIM_MODE_LINEAR, 0, 999);
    UpdateAt(700);
    EXPECT_EQ(Current(0), 70);
}

TEST_F(AnimMoveTest, ChannelsThatDoNotMoveAreLeftAlone)
{
    Arrange(ANIM_MODE_LINEAR, 0, 999);
    g_scenario->animStart[0][2] = g_scenario->animEnd[0][2] = 55;
    g_scenario->animCurrent[0][2] = 9;
    UpdateAt(500);
    EXPECT_EQ(Current(2), 9);
    EXPECT_EQ(Current(0), 50);
}

// No move: the geometry is not touched; the alpha still runs.
TEST_F(AnimMoveTest, ZeroDurationKeepsTheGeometry)
{
    Arrange(ANIM_MODE_LINEAR, 0, 0);
    g_scenario->animCurrent[0][0] = 42;
    UpdateAt(500);
    EXPECT_EQ(Current(0), 42);
}

// A move of negative length has run out at once.
TEST_F(AnimMoveTest, NegativeDurationStandsAtTheEnd)
{
    for (int duration : {-1, -1000}) {
        Arrange(ANIM_MODE_SINE, 90, duration);
        UpdateAt(0);
        EXPECT_EQ(Current(0), 100);
        EXPECT_EQ(Current(4), 0);
    }
}

// Elapsed times are taken across the wrap of the clock, and the products
// do not wrap after a long wait.
TEST_F(AnimMoveTest, LongAndWrappedClocks)
{
    Arrange(ANIM_MODE_LINEAR, 0, 999);
    g_scenario->animEnd[0][0] = 800;
    hl::ResetClock(0x100);
    g_scenario->animMoveStart[0] = 0xFFFFFF00u;  // 512 ms before
    g_scenario->UpdateAnimSlot(0);
    EXPECT_EQ(Current(0), 409);  // 800 * 512 / 1000
    g_scenario->animMoveStart[0] = 0;
    hl::ResetClock(6'000'000);  // 800 * 6e6 passes 2^32
    g_scenario->UpdateAnimSlot(0);
    EXPECT_EQ(Current(0), 800);

    Arrange(ANIM_MODE_SINE, 90, 999);
    g_scenario->animMoveStart[0] = 0;
    hl::ResetClock(50'000'000);  // 90 * 5e7 passes 2^32
    g_scenario->UpdateAnimSlot(0);
    EXPECT_EQ(Current(0), 100);
}

}  // namespace
