// The image move: each curve's position at chosen times, the draw modes'
// steps and end copies, Ctrl, and the fault cases (slots outside 1 to 63,
// positions outside the picture, small or missing pictures, durations of
// 0).
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

// Runs move_image through the interpreter and finds the position shown from the screen's pixels.
// The usual picture is coded: a pixel holds its own x above the low 12 bits and its y in them, so
// the top-left pixel of the screen gives the source position directly. Blending would destroy this
// code, so the fade tests use plain planes and compare colours. A move draws over several frames,
// then copies its end state and uses up the picture, and returns to the script one frame later.
constexpr int SLOT = 5;

class MoveImageTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // At 1600 by 1200 the 800 by 600 view can move from 0 to 800 across and from 0 to 600
        // down.
        Put(SLOT, Coded(1600, 1200));
    }
    // The move instruction, run by the interpreter.
    void Move(int slot, int curve, int mode, int fx, int fy, int tx, int ty, int ms)
    {
        StartSource("move_image " + std::to_string(slot) + " " + std::to_string(curve) + " " + std::to_string(mode) +
                    " " + std::to_string(fx) + " " + std::to_string(fy) + " " + std::to_string(tx) + " " +
                    std::to_string(ty) + " " + std::to_string(ms) + "\nend\n");
        Step();
    }
    // The screen's top-left pixel names the position shown.
    static int ShownX() { return static_cast<int>(Px(CDIB_SCREEN, 0, 0) >> 12); }
    // The low 12 bits hold values up to 4095, enough for the picture's 1200 rows.
    static int ShownY() { return static_cast<int>(Px(CDIB_SCREEN, 0, 0) & 0xFFF); }
};

struct CurveCase {
    const char* name;
    int curve;
    int from, to;      // x of the start and end points
    uint32_t at;       // ms
    int expected;      // x shown; -1: nothing drawn
};

class CurveTest : public MoveImageTest, public ::testing::WithParamInterface<CurveCase> {};

// The first frame runs at 0 ms; the clock then moves to the chosen time.
TEST_P(CurveTest, PositionAtTime)
{
    const CurveCase& c = GetParam();
    Move(SLOT, c.curve, 0, c.from, 0, c.to, 0, 1000);
    ASSERT_EQ(g_app->mode, MODE_MOVE_IMAGE);
    // Draws at 0 ms and then moves the clock on, so the chosen time is seen only by the next
    // frame. For a time of 0 this first frame is already the one to check.
    Frame(c.at);
    if (c.at > 0) Frame();
    if (c.expected < 0) {
        // The old colour still being there shows that the curve drew nothing at this time.
        EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    } else {
        EXPECT_EQ(ShownX(), c.expected);
        EXPECT_EQ(ShownY(), 0);
    }
}

// Fractions are cut: 333 * 500 / 1000 gives 166. Curve 1 fits a sine, 800 * sin 45° = 565.7, shown
// as 565. Curve 2 fits a cosine and so begins at the end point: 800 at the start and 800 * cos 81°
// = 125 at 900 ms. The log curves draw nothing at 0 ms, and curve numbers above 4 draw nothing at
// all.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveTest,
    ::testing::Values(CurveCase{"linear_start", 0, 0, 800, 0, 0}, CurveCase{"linear_half", 0, 0, 800, 500, 400},
                      CurveCase{"linear_back", 0, 800, 0, 250, 600}, CurveCase{"linear_odd", 0, 0, 333, 500, 166},
                      CurveCase{"ease_out_half", 1, 0, 800, 500, 565}, CurveCase{"ease_out_start", 1, 0, 800, 0, 0},
                      CurveCase{"ease_back_start", 2, 0, 800, 0, 800}, CurveCase{"ease_back_half", 2, 0, 800, 500, 565},
                      CurveCase{"ease_back_late", 2, 0, 800, 900, 125},
                      CurveCase{"log_start", 3, 0, 800, 0, -1}, CurveCase{"log_half", 3, 0, 800, 500, 693},
                      CurveCase{"log_back_start", 4, 0, 800, 0, -1}, CurveCase{"log_back_half", 4, 0, 800, 500, 693},
                      CurveCase{"curve5", 5, 0, 800, 500, -1}, CurveCase{"curve255", 255, 0, 800, 500, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveImageTest, EndShowsTheEndPointAndConsumesThePicture)
{
    Move(SLOT, 2, 0, 0, 0, 800, 600, 1000);
    Frame(900);
    Frame(200);
    // The level follows the time: 255 * 900 / 1000 = 229.5, cut to 229. Past the duration it stays
    // at 255.
    EXPECT_EQ(g_scenario->fadeLevel, 229);
    Frame();  // 1110 ms
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    // This frame makes the end copy to screen and scene and deletes the picture, but the mode
    // changes only one frame later. Curve 2 heads back towards its start point, yet the copy shows
    // the end point.
    Frame();
    EXPECT_EQ(ShownX(), 800);
    EXPECT_EQ(ShownY(), 600);
    EXPECT_EQ(Px(CDIB_SCENE, 0, 0), Code(800, 600));
    EXPECT_EQ(cdib[SLOT], nullptr);
    EXPECT_EQ(g_app->mode, MODE_MOVE_IMAGE);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
}

TEST_F(MoveImageTest, LogCurveHoldsItsYBetweenTheEnds)
{
    Move(SLOT, 3, 0, 0, 100, 0, 300, 1000);
    Frame(500);
    Frame();
    // Of the 200 rows between the ends 173 are covered, the same share as 693 of 800 across.
    EXPECT_EQ(ShownY(), 100 + 173);
    EXPECT_EQ(ShownX(), 0);
}

TEST_F(MoveImageTest, FadeInBlendsOverTheScene)
{
    // A picture of exactly the screen's size has no room to move, so only the blending can change
    // the pixel.
    Put(SLOT, Plane(800, 600, NEW_COLOUR));
    Move(SLOT, 0, 1, 0, 0, 0, 0, 1000);
    Frame(500);
    Frame();
    const uint32_t mid = Px(CDIB_SCREEN, 400, 300);
    EXPECT_NE(mid, OLD_COLOUR);
    EXPECT_NE(mid, NEW_COLOUR);
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), NEW_COLOUR);
    EXPECT_EQ(Px(CDIB_SCENE, 400, 300), NEW_COLOUR);
}

TEST_F(MoveImageTest, FadeOutEndsOnTheScene)
{
    Put(SLOT, Plane(800, 600, NEW_COLOUR));
    Move(SLOT, 0, 2, 0, 0, 0, 0, 1000);
    Frame(1);
    const uint32_t first = Px(CDIB_SCREEN, 400, 300);
    // The first frame draws the picture at level 255, almost unchanged; the tolerance of 1 allows
    // for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(first >> 16), 0xE0, 1) << "level 255 first";
    EXPECT_NEAR(static_cast<int>(first & 0xFF), 0xA0, 1);
    RunUntilScript();
    // A fade out ends on the scene as it was, not on a copy of the picture, but the slot is
    // emptied all the same.
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR);
    EXPECT_EQ(cdib[SLOT], nullptr);
}

TEST_F(MoveImageTest, FadeOverTheScreenWithCurveOneDrawsNothing)
{
    Put(CDIB_SCREEN, Plane(W, H, 0x445566));
    // Mode 3 draws nothing with curve 1. At the end it copies the screen to the scene, so the
    // scene takes over whatever the screen held.
    Move(SLOT, 1, 3, 0, 0, 800, 0, 300);
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 10, 10), 0x445566u);
    EXPECT_EQ(Px(CDIB_SCENE, 10, 10), 0x445566u) << "the scene is taken from the screen";
}

TEST_F(MoveImageTest, FadeOverTheScreenWithTheLinearCurveBlends)
{
    Put(CDIB_SCREEN, Plane(W, H, 0x445566));
    Put(SLOT, Plane(800, 600, NEW_COLOUR));
    Move(SLOT, 0, 3, 0, 0, 0, 0, 1000);
    Frame(500);
    Frame();
    const uint32_t mid = Px(CDIB_SCREEN, 10, 10);
    EXPECT_NE(mid, 0x445566u);
    RunUntilScript();
    // The exact blend does not matter here: the scene must match the last state of the screen.
    EXPECT_EQ(Px(CDIB_SCENE, 10, 10), Px(CDIB_SCREEN, 10, 10));
}

TEST_F(MoveImageTest, DrawModesAboveThreeDrawNothingButEndAsACopy)
{
    Move(SLOT, 0, 4, 0, 0, 100, 50, 200);
    Frame(100);
    Frame();
    // The unknown mode leaves the screen alone while the move runs, but its end still copies the
    // picture at the end point.
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    RunUntilScript();
    EXPECT_EQ(ShownX(), 100);
    EXPECT_EQ(ShownY(), 50);
}

struct CtrlCase {
    int mode;
    bool showsScene;
};

class MoveCtrlTest : public MoveImageTest, public ::testing::WithParamInterface<CtrlCase> {};

TEST_P(MoveCtrlTest, CtrlShowsTheEndFrameOnTheNextFrame)
{
    Ctrl(true);
    // The duration of 100000 ms is far beyond the frames run here, so only Ctrl can end the move.
    Move(SLOT, 0, GetParam().mode, 0, 0, 300, 200, 100000);
    Frame();
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    Frame();
    // Mode 2 fades the picture out, so its end frame is the old scene; modes 0 and 1 end on the
    // picture at the end point.
    if (GetParam().showsScene) {
        EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    } else {
        EXPECT_EQ(ShownX(), 300);
        EXPECT_EQ(ShownY(), 200);
    }
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

INSTANTIATE_TEST_SUITE_P(Modes, MoveCtrlTest,
                         ::testing::Values(CtrlCase{0, false}, CtrlCase{1, false}, CtrlCase{2, true}));

// Only slots 1 to 63 move: the screen, backup and page scene are never
// taken (nor deleted).
TEST_F(MoveImageTest, SlotsOutsideTheWorkingSlotsDoNothing)
{
    for (int slot : {0, 64, 65, 66, 67, 255}) {
        // The backup slot gets a picture large enough to be moved, so a refusal can only come from
        // the slot number.
        Put(CDIB_BACKUP, Coded(1600, 1200));
        Move(slot, 0, 0, 0, 0, 800, 0, 100);
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << slot;
    }
    ASSERT_NE(cdib[CDIB_SCREEN], nullptr);
    ASSERT_NE(cdib[CDIB_BACKUP], nullptr);
    ASSERT_NE(cdib[CDIB_SCENE], nullptr);
    // 63 is the last slot accepted. The picture leaves exactly 100 pixels of room each way, which
    // the move uses in full.
    Put(63, Coded(900, 700));
    Move(63, 0, 0, 0, 0, 100, 100, 100);
    EXPECT_EQ(g_app->mode, MODE_MOVE_IMAGE);
    RunUntilScript();
    EXPECT_EQ(cdib[63], nullptr);
}

TEST_F(MoveImageTest, PositionsAreHeldInsideThePicture)
{
    // Both ends are clamped to the room the picture leaves: -500 becomes 0, and 5000 becomes 1600
    // - 800 = 800 across and 1200 - 600 = 600 down.
    Move(SLOT, 0, 0, -500, -500, 5000, 5000, 1000);
    Frame(1);
    EXPECT_EQ(ShownX(), 0);
    EXPECT_EQ(ShownY(), 0);
    RunUntilScript();
    EXPECT_EQ(ShownX(), 800);
    EXPECT_EQ(ShownY(), 600);
}

TEST_F(MoveImageTest, SmallOrMissingPicturesDrawNothing)
{
    // Two pictures are one pixel short in one direction, one was never given any pixels and the
    // last is missing.
    for (CDib* picture : {Plane(799, 600, NEW_COLOUR), Plane(800, 599, NEW_COLOUR), new CDib(),
                          static_cast<CDib*>(nullptr)}) {
        Put(SLOT, picture);
        for (int mode : {0, 1, 2, 3}) {
            // A fresh screen for each mode keeps one mode's drawing from being taken for
            // another's.
            Put(CDIB_SCREEN, Plane(W, H, OLD_COLOUR));
            Move(SLOT, 0, mode, 0, 0, 0, 0, 100);
            Frame(50);
            Frame();
            EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR) << mode;
            RunUntilScript();
            EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR) << mode;
            EXPECT_EQ(Px(CDIB_SCENE, 400, 300), OLD_COLOUR) << mode;
            if (cdib[SLOT] == nullptr) Put(SLOT, nullptr);
        }
        EXPECT_EQ(cdib[SLOT], nullptr);
    }
}

TEST_F(MoveImageTest, DurationsOfZeroOrLessEndAtOnce)
{
    for (int ms : {0, -1}) {
        Put(SLOT, Coded(1600, 1200));
        Move(SLOT, 1, 1, 0, 0, 800, 0, ms);
        // A duration of 0 must not be used as a divisor. Both values give the same count of 3 and
        // go straight to the end point, despite the fade and the curve asked for.
        EXPECT_EQ(RunUntilScript(), 3);
        EXPECT_EQ(ShownX(), 800);
    }
}

}  // namespace
