// Character motions: each kind's body position, source rows and opacity at
// chosen times on a coded body picture, the start (scene reduced to the
// background, the save thumbnail) and the finish (drawn into the scene,
// a faded-out character leaving its slot), the stop instruction in each
// phase, durations of 0 and less, numbers and kinds out of range, the modes
// in which the overlay draws motions, and a slide in the running game.
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <type_traits>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/CharaMotions.h"
#include "tests/scenario/MessageFixture.h"
#include "tests/scenario/StageFixture.h"
#include "tools/fixtures/PngWriter.h"

namespace {

using namespace stagetest;
namespace hl = platform::headless;

constexpr uint32_t BLACK = 0;
constexpr uint32_t BACKGROUND = 0x00405060;
constexpr int BODY_W = 100;
constexpr int BODY_H = 200;

// The coded body: opaque, every pixel telling its position apart.
CDib* CodedBody()
{
    CDib* dib = Plane(BODY_W, BODY_H, 0);
    for (int y = 0; y < BODY_H; ++y)
        for (int x = 0; x < BODY_W; ++x) dib->SetPixel(x, y, 0xFF000000u | Code(x, y));
    return dib;
}

// Where the body must be drawn: its left and top edge on the screen, the
// source rows drawn and the opacity.
struct Place {
    int left, top;
    int srcTop = 0;
    int srcHeight = BODY_H;
    int level = 255;
};

// A picture of colour with the body drawn at the place.
CDib* Reference(uint32_t colour, const std::optional<Place>& place, const CDib* body)
{
    CDib* dib = Plane(W, H, colour);
    if (place) {
        CDib::AlphaBlendRect(dib, place->left, place->top, body, 0, place->srcTop, BODY_W, place->srcHeight,
                             place->level);
    }
    return dib;
}

std::string Describe(const std::optional<Place>& p)
{
    if (!p) return "nothing";
    return "at " + std::to_string(p->left) + "," + std::to_string(p->top) + " rows " + std::to_string(p->srcTop) + "+" +
           std::to_string(p->srcHeight) + " level " + std::to_string(p->level);
}

class MotionTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        Put(CDIB_SCREEN, Plane(W, H, BLACK));
        Put(CDIB_BACKUP, Plane(W, H, BACKGROUND));
        for (int m = 0; m < 5; ++m) {
            delete g_charaBody[m];
            g_charaBody[m] = CodedBody();
        }
    }

    // Runs the instructions (one a line, one a frame) at the current time.
    void Run(const std::string& lines)
    {
        StartSource(lines);
        for (char ch : lines)
            if (ch == '\n') Step();
    }
    static std::string StartLine(int m, int kind, const std::vector<int>& p, int64_t d)
    {
        std::string line = "motion_start " + std::to_string(m) + " " + std::to_string(kind);
        for (int v : p) line += " " + std::to_string(v);
        return line + " " + std::to_string(d) + "\n";
    }
    // The clock to ms, a black screen, one update.
    void UpdateAt(uint64_t ms)
    {
        ASSERT_GE(ms, hl::VirtualNow());
        hl::AdvanceClock(static_cast<uint32_t>(ms - hl::VirtualNow()));
        Put(CDIB_SCREEN, Plane(W, H, BLACK));
        EXPECT_TRUE(g_scenario->UpdateMotions());
    }
    void ExpectScreen(const std::optional<Place>& place, const std::string& what)
    {
        CDib* expected = Reference(BLACK, place, g_charaBody[0]);
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCREEN], expected)) << what << ": expected " << Describe(place);
        delete expected;
    }
    void ExpectScene(const std::optional<Place>& place, const std::string& what)
    {
        CDib* expected = Reference(BACKGROUND, place, g_charaBody[0]);
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCENE], expected)) << what << ": scene expected " << Describe(place);
        delete expected;
    }
};

// ---- each kind at chosen times ----

struct MotionMoment {
    uint32_t at;
    std::optional<Place> place;
    uint8_t phaseAfter;
};

struct MotionCase {
    const char* name;
    int kind;
    std::vector<int> params;  // P0 to P5
    std::vector<MotionMoment> moments;
    std::optional<Place> scene;  // the character in the scene when it has finished
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionKindTest : public MotionTest, public ::testing::WithParamInterface<MotionCase> {};

// Every case starts at time 0 over 1000 ms; its first update (at 0) is
// the start, which draws nothing; the last moment finishes it.
TEST_P(MotionKindTest, PositionsAndOpacityAtChosenTimes)
{
    const MotionCase& c = GetParam();
    Run(StartLine(0, c.kind, c.params, 1000));
    UpdateAt(0);
    ExpectScreen(std::nullopt, std::string(c.name) + " start");
    EXPECT_EQ(g_scenario->motionPhase[0], motions::MOTION_RUNNING);
    ExpectScene(std::nullopt, std::string(c.name) + " start");
    for (const MotionMoment& moment : c.moments) {
        UpdateAt(moment.at);
        ExpectScreen(moment.place, std::string(c.name) + " at " + std::to_string(moment.at) + " ms");
        EXPECT_EQ(g_scenario->motionPhase[0], moment.phaseAfter) << c.name << " at " << moment.at << " ms";
    }
    EXPECT_EQ(g_scenario->motionActive[0], 0) << "finished";
    ExpectScene(c.scene, std::string(c.name) + " finished");
    EXPECT_EQ(g_app->charaX[0], c.params[2]);
    EXPECT_EQ(g_app->charaVisible[0], 1);
}

// Body 100 wide: left = x - 50.  Slides from x 100 to 500, opacity 0 to 255.
const std::vector<int> SLIDE{100, 0, 500, 0, 0, 255};
// In place at x 400 (left 350), fully opaque.
const std::vector<int> IN_PLACE{0, 0, 400, 0, 255, 255};

const MotionCase KIND_CASES[] = {
    {"slide", motions::MOTION_SLIDE, SLIDE,
     {{250, Place{150, 0, 0, BODY_H, 63}, 1},
      {500, Place{250, 0, 0, BODY_H, 127}, 1},
      {750, Place{350, 0, 0, BODY_H, 191}, 1},
      {999, Place{449, 0, 0, BODY_H, 254}, 1},
      {1000, Place{450, 0}, 2},
      {1010, Place{450, 0}, 0}},
     Place{450, 0}},
    // x = (P2 - P0) log10(1 + 9 sin(90 e / D)) + P0.
    {"eased slide", motions::MOTION_EASED_SLIDE, SLIDE,
     {{250, Place{306, 0, 0, BODY_H, 63}, 1},
      {500, Place{396, 0, 0, BODY_H, 127}, 1},
      {750, Place{437, 0, 0, BODY_H, 191}, 1},
      {1200, Place{450, 0}, 2},
      {1300, Place{450, 0}, 0}},
     Place{450, 0}},
    // Fades in at 400 and hops twice: v = |16 sin(360 e / D)|.
    {"double hop", motions::MOTION_DOUBLE_HOP, {0, 0, 400, 0, 0, 255},
     {{125, Place{350, 11, 0, BODY_H, 31}, 1},
      {250, Place{350, 16, 0, BODY_H, 63}, 1},
      {500, Place{350, 0, 0, BODY_H, 127}, 1},
      {750, Place{350, 16, 0, BODY_H, 191}, 1},
      {875, Place{350, 11, 0, BODY_H, 223}, 1},
      {1000, Place{350, 0}, 2},
      {1016, Place{350, 0}, 0}},
     Place{350, 0}},
    {"hop", motions::MOTION_HOP, IN_PLACE,
     {{250, Place{350, 11}, 1}, {500, Place{350, 16}, 1}, {750, Place{350, 11}, 1}, {1000, Place{350, 0}, 2},
      {1016, Place{350, 0}, 0}},
     Place{350, 0}},
    // Rises from 100 below into place; the bottom edge stays at row 200.
    {"rise", motions::MOTION_RISE, {0, 100, 400, 0, 255, 255},
     {{250, Place{350, 35, 0, BODY_H - 35}, 1},
      {500, Place{350, 13, 0, BODY_H - 13}, 1},
      {750, Place{350, 3, 0, BODY_H - 3}, 1},
      {1000, std::nullopt, 2},
      {1016, Place{350, 0}, 0}},
     Place{350, 0}},
    // Jumps 40 and back: drawn from source row y = 40 log10(1 + 9 sin(180 e / D)).
    {"jump", motions::MOTION_JUMP, {0, 0, 400, 40, 255, 255},
     {{250, Place{350, 0, 34, BODY_H - 34}, 1},
      {500, Place{350, 0, 40, BODY_H - 40}, 1},
      {750, Place{350, 0, 34, BODY_H - 34}, 1},
      {1000, Place{350, 0}, 2},
      {1016, Place{350, 0}, 0}},
     Place{350, 0}},
    // A jump of negative height sinks: the body's first rows come lower.
    {"sinking jump", motions::MOTION_JUMP, {0, 0, 400, -30, 255, 255},
     {{250, Place{350, 26, 0, BODY_H - 26}, 1}, {500, Place{350, 30, 0, BODY_H - 30}, 1}, {1000, Place{350, 0}, 2},
      {1016, Place{350, 0}, 0}},
     Place{350, 0}},
    // Half opaque to the end: the finish leaves it half opaque in the scene.
    {"half faded", motions::MOTION_SLIDE, {400, 0, 400, 0, 255, 128},
     {{500, Place{350, 0, 0, BODY_H, 192}, 1}, {1000, Place{350, 0, 0, BODY_H, 128}, 2},
      {1001, Place{350, 0, 0, BODY_H, 128}, 0}},
     Place{350, 0, 0, BODY_H, 128}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MotionKindTest, ::testing::ValuesIn(KIND_CASES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

// The slide with a bob: v = 12 sin(180 e / D); at the end it bobs in
// place at full opacity with period D until stopped, and the stop leaves
// the character out of the scene.
TEST_F(MotionTest, BobSlideLoopsUntilStoppedAndStaysOutOfTheScene)
{
    Run(StartLine(0, motions::MOTION_BOB_SLIDE, SLIDE, 1000));
    UpdateAt(0);
    const struct {
        uint32_t at;
        Place place;
        uint8_t phase;
        int32_t angle;
    } steps[] = {
        {250, {150, 8, 0, BODY_H, 63}, 1, 45},
        {500, {250, 12, 0, BODY_H, 127}, 1, 90},
        {1000, {450, 0}, 3, 180},  // the end: bob restarted
        {1250, {450, 8}, 3, 45},
        {1500, {450, 12}, 3, 90},
        {1750, {450, 8}, 3, 135},
        {2000, {450, 0}, 3, 180},
        {2500, {450, 12}, 3, 90},
    };
    for (const auto& step : steps) {
        UpdateAt(step.at);
        ExpectScreen(step.place, "bob at " + std::to_string(step.at));
        EXPECT_EQ(g_scenario->motionPhase[0], step.phase) << step.at;
        EXPECT_EQ(g_scenario->motionAngle[0], step.angle) << step.at;
    }
    EXPECT_EQ(g_scenario->motionStart[0], 2000);
    Run("motion_stop 0\n");
    EXPECT_EQ(g_scenario->motionActive[0], 0);
    EXPECT_EQ(g_scenario->motionPhase[0], motions::MOTION_FINISHING);
    UpdateAt(2600);
    ExpectScreen(std::nullopt, "stopped");
    ExpectScene(std::nullopt, "stopped");
}

TEST_F(MotionTest, StartInstructionFillsTheRecord)
{
    hl::AdvanceClock(777);
    g_scenario->motionElapsed[3] = 99;
    g_scenario->motionPhase[3] = 2;
    Run(StartLine(3, 6, {-1, 2, -32768, 32767, 5, 6}, -40));
    const CScenario& s = *g_scenario;
    EXPECT_EQ(s.motionKind[3], 6);
    const int expected[6] = {-1, 2, -32768, 32767, 5, 6};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(s.motionParams[p][3], expected[p]) << p;
    EXPECT_EQ(s.motionDuration[3], -40);
    EXPECT_EQ(s.motionStart[3], 777);
    EXPECT_EQ(s.motionElapsed[3], 0);
    EXPECT_EQ(s.motionActive[3], 1);
    EXPECT_EQ(s.motionPhase[3], 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Offset(), 20);
}

// The start reduces the scene to the background and makes the thumbnail a
// save would take: the scene with the body at its end place and opacity.
TEST_F(MotionTest, StartLeavesOnlyTheBackgroundAndPreparesTheThumbnail)
{
    g_app->charaX[2] = 77;
    g_app->charaVisible[2] = 0;
    Run(StartLine(2, motions::MOTION_SLIDE, {0, 0, 300, 0, 0, 200}, 500));
    EXPECT_FALSE(AllPixels(cdib[CDIB_SCENE], BACKGROUND));
    UpdateAt(5);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], BACKGROUND));
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], BLACK)) << "the start draws nothing on the screen";
    EXPECT_EQ(g_app->charaX[2], 300);
    EXPECT_EQ(g_app->charaVisible[2], 1);
    EXPECT_EQ(g_scenario->motionStart[2], 5);
    ASSERT_NE(g_thumbnail, nullptr);
    CDib* expected = Reference(BACKGROUND, Place{250, 0, 0, BODY_H, 200}, g_charaBody[2]);
    EXPECT_TRUE(SamePixels(g_thumbnail, expected));
    delete expected;
}

TEST_F(MotionTest, FadeOutEmptiesTheCharacterSlot)
{
    g_app->charaFace[1] = 7;
    Run(StartLine(1, motions::MOTION_SLIDE, {400, 0, 400, 0, 255, 0}, 100));
    UpdateAt(0);
    UpdateAt(50);
    UpdateAt(100);
    EXPECT_EQ(g_app->charaVisible[1], 1);
    UpdateAt(110);
    EXPECT_EQ(g_scenario->motionActive[1], 0);
    EXPECT_EQ(g_app->charaX[1], 0);
    EXPECT_EQ(g_app->charaVisible[1], 0);
    EXPECT_EQ(g_app->charaFace[1], 0);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], BACKGROUND));
}

// ---- the stop instruction ----

TEST_F(MotionTest, StopWhileRunningDrawsTheFinalStateAtTheNextUpdate)
{
    Run(StartLine(0, motions::MOTION_SLIDE, SLIDE, 1000));
    UpdateAt(0);
    UpdateAt(300);
    Run("motion_stop 0\n");
    EXPECT_EQ(g_scenario->motionPhase[0], motions::MOTION_FINISHING);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    UpdateAt(310);
    ExpectScreen(Place{450, 0}, "stopped slide");
    ExpectScene(Place{450, 0}, "stopped slide");
    EXPECT_EQ(g_scenario->motionActive[0], 0);
    // A finished motion's phase is 0 again; the stop marks it finishing,
    // but an inactive motion is never updated.
    Run("motion_stop 0\n");
    EXPECT_EQ(g_scenario->motionActive[0], 0);
    UpdateAt(320);
    ExpectScreen(std::nullopt, "stopped again");
}

// Stopped before its first update, the motion skips its start: it
// finishes at the slot's old place on the unchanged scene.
TEST_F(MotionTest, StopBeforeTheStartFinishesAtTheOldPlace)
{
    g_app->charaX[0] = 200;
    Put(CDIB_SCENE, Plane(W, H, BACKGROUND));
    Run(StartLine(0, motions::MOTION_HOP, IN_PLACE, 1000) + "motion_stop 0\n");
    UpdateAt(10);
    ExpectScreen(Place{150, 0}, "finished at once");
    ExpectScene(Place{150, 0}, "finished at once");
    EXPECT_EQ(g_app->charaX[0], 200);
}

TEST_F(MotionTest, StopOutOfRangeAndStartOutOfRangeDoNothing)
{
    Run(StartLine(4, motions::MOTION_SLIDE, SLIDE, 1000));
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(g_scenario->motionPhase),
                                      reinterpret_cast<const uint8_t*>(&g_scenario->zoom));
    Run("motion_stop 5\nmotion_stop -1\nmotion_stop 127\nmotion_stop -128\n" +
        StartLine(5, 0, SLIDE, 10) + StartLine(-1, 0, SLIDE, 10) + StartLine(-128, 0, SLIDE, 10));
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    const std::vector<uint8_t> after(reinterpret_cast<const uint8_t*>(g_scenario->motionPhase),
                                     reinterpret_cast<const uint8_t*>(&g_scenario->zoom));
    EXPECT_EQ(before, after);
}

// ---- durations, kinds and pictures out of range ----

struct DurationCase {
    int kind;
    int32_t duration;
    uint8_t phaseAfter;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << "kind " << c.kind << " over " << c.duration << " ms"; }

class MotionDurationTest : public MotionTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(MotionDurationTest, EndsAtOnce)
{
    const DurationCase& c = GetParam();
    Run(StartLine(0, c.kind, {100, 50, 400, 0, 0, 255}, c.duration));
    UpdateAt(0);
    UpdateAt(0);
    EXPECT_EQ(g_scenario->motionPhase[0], c.phaseAfter);
    ExpectScreen(c.kind == motions::MOTION_RISE ? std::nullopt : std::optional<Place>(Place{350, 0}), "final");
    UpdateAt(1);
    ExpectScreen(Place{350, 0}, "after the end");
}

INSTANTIATE_TEST_SUITE_P(Durations, MotionDurationTest,
                         ::testing::Values(DurationCase{0, 0, 2}, DurationCase{1, -1, 2}, DurationCase{2, 0, 3},
                                           DurationCase{2, INT32_MIN, 3}, DurationCase{3, 0, 2},
                                           DurationCase{4, -100, 2}, DurationCase{5, 0, 2},
                                           DurationCase{6, INT32_MIN, 2}),
                         [](const auto& info) {
                             const DurationCase& c = info.param;
                             return "kind" + std::to_string(c.kind) + (c.duration == 0 ? "Zero" : "Negative") +
                                    std::to_string(info.index);
                         });

TEST_F(MotionTest, KindsBeyondTheSevenDrawNothingAndNeverEnd)
{
    for (int kind : {7, 200, 255}) {
        Run(StartLine(0, kind, SLIDE, 10));
        UpdateAt(hl::VirtualNow());
        UpdateAt(hl::VirtualNow() + 500);
        ExpectScreen(std::nullopt, "kind " + std::to_string(kind));
        EXPECT_EQ(g_scenario->motionPhase[0], 1);
        EXPECT_EQ(g_scenario->motionActive[0], 1);
    }
}

TEST_F(MotionTest, MissingBodyOrPicturesDrawNothingAndStillFinish)
{
    for (int kind = 0; kind < 7; ++kind) {
        delete g_charaBody[kind % 5];
        g_charaBody[kind % 5] = nullptr;
        Run(StartLine(kind % 5, kind, {-32768, -32768, 32767, 32767, -32768, 0}, 3));
        for (uint32_t dt : {0u, 1u, 2u, 5u, 6u}) UpdateAt(hl::VirtualNow() + dt);
        if (kind != motions::MOTION_BOB_SLIDE) {
            EXPECT_EQ(g_scenario->motionActive[kind % 5], 0) << kind;
        }
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], BLACK));
    }
    Put(CDIB_SCREEN, nullptr);
    Put(CDIB_SCENE, nullptr);
    Put(CDIB_BACKUP, nullptr);
    g_charaBody[0] = CodedBody();
    Run(StartLine(0, motions::MOTION_JUMP, {0, 0, 400, 40, 255, 255}, 10));
    for (int i = 0; i < 4; ++i) {
        hl::AdvanceClock(6);
        EXPECT_TRUE(g_scenario->UpdateMotions());
    }
    EXPECT_EQ(g_scenario->motionActive[0], 0);
}

// Extreme values on a real body: positions far off the screen, jumps and
// rises larger than the body, opacities beyond 255.
TEST_F(MotionTest, ExtremeValuesDrawSafely)
{
    const std::vector<std::vector<int>> params = {
        {-32768, -32768, 32767, 32767, -32768, 32767},
        {32767, 32767, -32768, -32768, 32767, -32768},
        {0, 0, 0, 500, 300, 1000},
        {0, 500, 0, -500, 255, 255},
    };
    for (int kind = 0; kind < 7; ++kind) {
        for (const auto& p : params) {
            Run(StartLine(0, kind, p, 37));
            for (uint32_t dt : {0u, 1u, 9u, 18u, 27u, 36u, 37u, 100u}) UpdateAt(hl::VirtualNow() + dt);
            Run("motion_stop 0\n");
            UpdateAt(hl::VirtualNow() + 1);
        }
    }
    EXPECT_EQ(g_scenario->motionActive[0], 0);
}

// Any values in every field of the records.
TEST_F(MotionTest, ArbitraryRecordsUpdateWithoutAStrayAccess)
{
    std::mt19937 random(1218);
    auto any = [&](auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        field = static_cast<T>(random());
    };
    CScenario& s = *g_scenario;
    for (int round = 0; round < 300; ++round) {
        for (int m = 0; m < 5; ++m) {
            s.motionPhase[m] = static_cast<uint8_t>(random() % 5);
            s.motionKind[m] = static_cast<uint8_t>(random() % 2 ? random() % 8 : random());
            for (int p = 0; p < 6; ++p) any(s.motionParams[p][m]);
            if (random() % 3 == 0) s.motionParams[motions::P_END_X][m] = static_cast<int16_t>(random() % 800);
            any(s.motionDuration[m]);
            any(s.motionAngle[m]);
            any(s.motionStart[m]);
            any(s.motionElapsed[m]);
            s.motionActive[m] = static_cast<uint8_t>(random() % 3);
            any(g_app->charaX[m]);
        }
        for (int frame = 0; frame < 3; ++frame) {
            hl::AdvanceClock(static_cast<uint32_t>(random() % 2000));
            EXPECT_TRUE(s.UpdateMotions());
        }
    }
}

// ---- the modes in which the overlay draws motions ----

struct OverlayCase {
    const char* name;
    GameMode mode;
    uint8_t windowDrawn;
    uint8_t windowType;
    bool advanced;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class MotionOverlayTest : public MotionTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(MotionOverlayTest, AdvancedOnlyWhileTheOverlayComposesTheBottomWindowOrAWindowFade)
{
    const OverlayCase& c = GetParam();
    Run(StartLine(0, motions::MOTION_SLIDE, {400, 0, 400, 0, 255, 255}, 100));
    g_app->mode = c.mode;
    g_scenario->windowDrawn = c.windowDrawn;
    g_scenario->windowType = c.windowType;
    g_scenario->DrawMessageOverlay();  // the start
    hl::AdvanceClock(50);
    Put(CDIB_SCREEN, Plane(W, H, BLACK));
    g_scenario->DrawMessageOverlay();
    if (c.advanced) {
        EXPECT_EQ(g_scenario->motionPhase[0], motions::MOTION_RUNNING);
        // The screen is the scene (the background) with the body over it.
        EXPECT_EQ(Px(CDIB_SCREEN, 350, 0), Code(0, 0));
        EXPECT_EQ(Px(CDIB_SCREEN, 449, 199), Code(99, 199));
        EXPECT_EQ(Px(CDIB_SCREEN, 349, 100), BACKGROUND);
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], BACKGROUND));
    } else {
        EXPECT_EQ(g_scenario->motionPhase[0], motions::MOTION_STARTING) << "not advanced";
        EXPECT_FALSE(AllPixels(cdib[CDIB_SCENE], BACKGROUND)) << "the scene is untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MotionOverlayTest,
                         ::testing::Values(OverlayCase{"message", MODE_MESSAGE, 1, WINDOW_BOTTOM, true},
                                           OverlayCase{"windowFade", MODE_WINDOW_FADE, 0, WINDOW_BOTTOM, true},
                                           OverlayCase{"verticalPage", MODE_MESSAGE, 1, WINDOW_VERTICAL, false},
                                           OverlayCase{"cinema", MODE_MESSAGE, 1, WINDOW_CINEMA, false},
                                           OverlayCase{"script", MODE_SCRIPT, 1, WINDOW_BOTTOM, false},
                                           OverlayCase{"choice", MODE_CHOICE, 1, WINDOW_BOTTOM, false},
                                           OverlayCase{"timedWait", MODE_TIMED_WAIT, 1, WINDOW_BOTTOM, false},
                                           OverlayCase{"zoom", MODE_ZOOM, 0, WINDOW_BOTTOM, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a slide in the running game ----

// A character: a pink body and a round head on a transparent ground.
std::vector<uint32_t> Character(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double hx = (x - w / 2.0) / 50.0, hy = (y - 70.0) / 55.0;
            const double bx = (x - w / 2.0) / (w / 2.0), by = (y - h * 0.65) / (h * 0.36);
            if (hx * hx + hy * hy < 1) px[size_t(y) * w + x] = 0xFFFAD2B4u;
            else if (bx * bx + by * by < 1) px[size_t(y) * w + x] = 0xFFC8285Au;
        }
    return px;
}

class MotionLookTest : public msgtest::MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        std::filesystem::create_directories(dir / "chara");
        std::filesystem::create_directories(dir / "bmp");
        BmpWriterOptions alpha;
        alpha.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "chara" / "girl.bmp").string(), 240, 600, Character(240, 600), alpha));
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "room.bmp").string(), 800, 600,
                                 std::vector<uint32_t>(800 * 600, 0x6090C0)));
    }
    void Shot(const std::string& name)
    {
        const std::filesystem::path out = std::filesystem::path(VN_BINARY_DIR) / "look-motions";
        std::filesystem::create_directories(out);
        const CDib* screen = cdib[CDIB_SCREEN];
        ASSERT_TRUE(WritePng((out / (name + ".png")).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                             800, 600, screen->GetPitch() / 4));
    }
};

// The character slides in from the left edge, fading in, while the line is
// shown, and stays in the scene at x 400 afterwards.
TEST_F(MotionLookTest, SlideInWhileTheLineIsShown)
{
    StartStory("bg 1 \"room.bmp\"\n"
               "chara_load 0 \"girl.bmp\"\n"
               "motion_start 0 1 -120 0 400 0 0 255 800\n"
               "text \"早上好。\"\n"
               "end\n");
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    const uint64_t start = driver.Now();
    driver.RunUntil(start + 300);
    ASSERT_EQ(g_scenario->motionActive[0], 1);
    ASSERT_EQ(g_scenario->motionPhase[0], motions::MOTION_RUNNING);
    Shot("slide-middle");
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(400, 420) & 0xFFFFFF, 0x6090C0u) << "the scene holds the room alone";
    driver.RunUntil(start + 1200);
    Shot("slide-end");
    EXPECT_EQ(g_scenario->motionActive[0], 0);
    EXPECT_EQ(g_app->charaX[0], 400);
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(400, 420) & 0xFFFFFF, 0xC8285Au) << "the character stays in the scene";
    EXPECT_EQ(ScreenPixel(400, 420), 0xC8285Au);
    EXPECT_EQ(ScreenPixel(100, 420), 0x6090C0u);
}

}  // namespace
