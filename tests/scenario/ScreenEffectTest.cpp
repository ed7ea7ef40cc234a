// The screen-effect mode, kind by kind: the shakes' shifts and uncovered
// margins, the flashes and blinks by turns, the window shakes, the raster
// waves at chosen times, the two kept filters, the waiting kinds, and the
// skips and durations that end it at once.
#include <cmath>

#include "scenario/ScreenEffectMode.h"
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

constexpr uint32_t WHITE = 0xFFFFFF;
// The top byte makes the window opaque; the checks mask it off because they compare colours alone.
constexpr uint32_t WINDOW = 0xFF405060;

// Every picture starts with its own content: a scene whose pixels encode their position, a white
// screen, and a composite and a window of one colour each. A pixel read from the screen therefore
// tells which picture it came from and, for the scene, from which place.
class ScreenEffectTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        Put(CDIB_SCENE, Coded(W, H));
        Put(CDIB_SCREEN, Plane(W, H, WHITE));
        Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
        delete g_windowImage;
        // At its resting place (21, 437) a window of this size ends at row 437 + 163 = 600, the
        // bottom of the screen.
        g_windowImage = Plane(758, 163, WINDOW);
        delete g_windowText;
        g_windowText = Plane(758, 163, 0);
    }
    void Start(int kind, int32_t ms) { Enter(MODE_SCREEN_EFFECT, static_cast<uint8_t>(kind), ms); }
};

struct ShakeCase {
    int kind;
    int dx0, dy0;  // shift of position 0
    int dx1, dy1;  // shift of position 1
};

class ShakeTest : public ScreenEffectTest, public ::testing::WithParamInterface<ShakeCase> {};

// Position 0 on the first frame after the set-up, position 1 once more
// than 96 ms have passed; the margin a shift uncovers keeps what the
// screen held.
TEST_P(ShakeTest, ShiftsTheSceneByItsCycle)
{
    const ShakeCase& c = GetParam();
    Start(c.kind, 1000);
    // A frame runs the mode first and then moves the clock on, by 10 ms unless told otherwise. The
    // set-up thus runs at 0 ms, the next frame at 10 ms and the one after Frame(100) at 110 ms.
    Frame();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], WHITE)) << "the set-up draws nothing";
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 5, 7), Code(5, 7)) << "the composite is a copy of the scene";
    Frame(100);
    // True when the scene's pixel (x, y) has moved by (dx, dy): with -16, -16 the pixel (400, 300)
    // is looked for at (384, 284).
    auto shown = [](int x, int y, int dx, int dy) { return Px(CDIB_SCREEN, x + dx, y + dy) == Code(x, y); };
    EXPECT_TRUE(shown(400, 300, c.dx0, c.dy0));
    EXPECT_TRUE(shown(100, 100, c.dx0, c.dy0));
    // A shift to the left uncovers the rightmost 16 columns, 784 to 799, which still hold the
    // white from before. Shifts up do the same to the bottom rows.
    if (c.dx0 < 0) {
        EXPECT_EQ(Px(CDIB_SCREEN, 799, 300), WHITE);
    }
    if (c.dy0 < 0) {
        EXPECT_EQ(Px(CDIB_SCREEN, 400, 599), WHITE);
    }
    Frame();  // 110 ms since the last step
    EXPECT_EQ(g_scenario->effectParam, 1);
    EXPECT_TRUE(shown(400, 300, c.dx1, c.dy1));
    // The clock stands at 120 ms. Steps of 20 ms give 45 frames from 120 to 1000, one at 1020 that
    // finds the time exceeded, and one that hands back: 47. Reaching the duration exactly does not
    // end the effect.
    EXPECT_EQ(RunUntilScript(200, 20), 47);  // steps up to 1000 ms, the frame past it, the end
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), Code(0, 0));
    EXPECT_EQ(Px(CDIB_SCREEN, 799, 599), Code(799, 599));
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShakeTest,
                         ::testing::Values(ShakeCase{0, -16, -16, 16, 16}, ShakeCase{1, -16, 0, 0, 0},
                                           ShakeCase{2, 0, -16, 0, 0}));

// The picture is checked at a single pixel because some kinds have no fixed colour: kind 10 shows
// the scene inverted, so its value depends on the place.
struct TurnCase {
    int kind;
    uint32_t first;   // position 0 at (3, 4)
    uint32_t period;
};

class TurnTest : public ScreenEffectTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, ShowsItsPictureAndTheSceneByTurns)
{
    const TurnCase& c = GetParam();
    Put(CDIB_BACKUP, Plane(W, H, 0x333333));
    Start(c.kind, 1000);
    // The extra millisecond matters: after Frame(period) the clock is at period + 1, just beyond
    // the period counted from the set-up, so the turn changes.
    Frame(1);
    const bool flash = c.kind >= 3 && c.kind <= 5;
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), flash ? 0x333333u : WHITE) << "a flash shows the backup first";
    Frame(c.period);
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), c.first);
    Frame();
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), Code(3, 4));
    // For a period of 200 this frame runs at 211 ms, 10 ms after the change at 201, and must still
    // show the scene. The next runs at 411 ms, 210 ms after that change, and turns back.
    Frame(c.period);
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), Code(3, 4)) << "no step before more than the period has passed";
    Frame();
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), c.first);
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 3, 4), Code(3, 4));
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurnTest,
                         ::testing::Values(TurnCase{3, 0xFFFFFF, 200}, TurnCase{4, 0xAE0000, 200},
                                           TurnCase{5, 0x00C0FF, 200}, TurnCase{10, ~Code(3, 4) & 0xFFFFFF, 120},
                                           TurnCase{12, Code(3, 4), 120}));

TEST_F(ScreenEffectTest, FlashWithoutBackupSkipsItsCopy)
{
    // No backup picture is put in place, so the set-up has nothing to copy and the white screen
    // must survive it. The effect still has to run out in the normal way.
    Start(3, 100);
    Frame(1);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], WHITE));
    EXPECT_LE(RunUntilScript(), 20);
}

struct WindowCase {
    int kind;
    int dirtyTop;
    int x0, y0;  // the window's corner at position 0
    int x1, y1;  // and at position 1
};

class WindowShakeTest : public ScreenEffectTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowShakeTest, DrawsTheWindowAtItsPlaces)
{
    const WindowCase& c = GetParam();
    Start(c.kind, 500);
    Frame();
    // The changed area is fixed during set-up and must cover every place the window takes, so its
    // top is the highest of them: 429 for kind 15, which moves between rows 429 and 445.
    EXPECT_EQ(g_app->dirtyRect.top, c.dirtyTop);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    EXPECT_EQ(Px(g_windowText, 0, 0), WINDOW & 0xFFFFFF) << "the text picture is the plain window";
    Frame(100);
    EXPECT_EQ(Px(CDIB_SCREEN, c.x0, c.y0), WINDOW & 0xFFFFFF);
    if (c.x0 > 0) {
        // Beside the window, kind 6 leaves the screen as it was, while the other two kinds have
        // already drawn the scene there.
        EXPECT_EQ(Px(CDIB_SCREEN, c.x0 - 1, c.y0 + 10), c.kind == 6 ? WHITE : Code(c.x0 - 1, c.y0 + 10));
    }
    Frame();
    EXPECT_EQ(Px(CDIB_SCREEN, c.x1, c.y1), WINDOW & 0xFFFFFF);
    // Once the window has moved right, its old left column must show the scene again, or a trail
    // would remain. The next check does the same for a move down.
    if (c.x1 > c.x0) {
        EXPECT_EQ(Px(CDIB_SCREEN, c.x0, c.y0 + 10), Code(c.x0, c.y0 + 10));
    }
    if (c.y1 > c.y0) {
        EXPECT_EQ(Px(CDIB_SCREEN, c.x0 + 10, c.y0), Code(c.x0 + 10, c.y0));
    }
    RunUntilScript();
    // Whatever the last position was, the window ends at its resting corner, with the scene
    // directly to the left of it and above it.
    EXPECT_EQ(Px(CDIB_SCREEN, 21, 437), WINDOW & 0xFFFFFF);
    EXPECT_EQ(Px(CDIB_SCREEN, 20, 437), Code(20, 437));
    EXPECT_EQ(Px(CDIB_SCREEN, 21, 436), Code(21, 436));
    EXPECT_EQ(Px(CDIB_SCREEN, 10, 10), WHITE) << "only the band is restored";
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowShakeTest,
                         ::testing::Values(WindowCase{6, 429, 21, 429, 21, 437}, WindowCase{14, 437, 13, 437, 21, 437},
                                           WindowCase{15, 429, 13, 429, 29, 445}));

// Duration 1000: D = 201; at 100 ms the amplitudes are 15 and 11.
class WaveTest : public ScreenEffectTest {
protected:
    // The set-up frame runs at 0 ms and leaves the clock at 100; the second frame then draws the
    // first wave at exactly that time.
    void RunTo100ms(int kind)
    {
        Start(kind, 1000);
        Frame(100);
        EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), Code(0, 0)) << "the set-up shows the scene";
        Frame();
    }
};

TEST_F(WaveTest, HorizontalWave)
{
    RunTo100ms(7);
    EXPECT_EQ(g_scenario->waveAmplitude, 15);
    // The sine of the row, in degrees, times the amplitude gives the shift: row 90 moves right by
    // 15, row 270 left by 15, and row 0 stays.
    EXPECT_EQ(Px(CDIB_SCREEN, 15, 90), Code(0, 90));  // sin 90 = 1
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 270), Code(15, 270));  // sin 270 = -1
    EXPECT_EQ(Px(CDIB_SCREEN, 5, 0), Code(5, 0));  // sin 0 = 0
    // The counter grows by 2 with each drawn frame and is added to the row as a phase. Two frames
    // later the wave is drawn with 4, so its crest has moved from row 90 to row 86.
    EXPECT_EQ(g_scenario->effectParam, 2);
    Frame(400);
    Frame();  // 510 ms: capped at 32; the step counter is 4
    EXPECT_EQ(g_scenario->waveAmplitude, 32);
    EXPECT_EQ(Px(CDIB_SCREEN, 32, 86), Code(0, 86));  // sin(4 + 86) = 1
}

TEST_F(WaveTest, VerticalWave)
{
    RunTo100ms(8);
    // Here the sine picks the row to read from: row 90 shows row 90 + 15 and row 270 shows row 270
    // - 15. The counter grows by 3 a frame.
    EXPECT_EQ(Px(CDIB_SCREEN, 5, 90), Code(5, 105));
    EXPECT_EQ(Px(CDIB_SCREEN, 5, 270), Code(5, 255));
    EXPECT_EQ(g_scenario->effectParam, 3);
}

TEST_F(WaveTest, BothWaves)
{
    RunTo100ms(9);
    // The rows have their own, smaller amplitude. 510 degrees is 150 past a full turn, with sine
    // 0.5, and 0.5 x 11 = 5.5 is cut to 5.
    EXPECT_EQ(g_scenario->waveAmplitudeY, 11);
    // Row 90: r = 90 + trunc(sin(510) x 11) = 95, shifted by 15.
    EXPECT_EQ(Px(CDIB_SCREEN, 15, 90), Code(0, 95));
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 15, 90), Code(15, 90));
}

struct FilterCase {
    int kind;
    int colorFilter;
    bool negative;
};

class KeptFilterTest : public ScreenEffectTest, public ::testing::WithParamInterface<FilterCase> {};

// The screen is never touched; the composite becomes the filtered copy and
// stays for the next transition; the third frame hands back.
TEST_P(KeptFilterTest, ChangesOnlyTheComposite)
{
    const FilterCase& c = GetParam();
    // Replaces the plain composite with a coded one, so the result can be traced to a pixel of the
    // composite.
    Put(CDIB_COMPOSITE, Coded(W, H));
    // The long duration has no effect on these kinds: they are done in three frames, not after 100
    // seconds.
    Start(c.kind, 100000);
    EXPECT_EQ(RunUntilScript(), 3);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], WHITE));
    EXPECT_EQ(g_scenario->colorFilter, c.colorFilter);
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    ASSERT_NE(cdib[SCREEN_EFFECT_FILTER_SLOT], nullptr);
    const uint32_t expected = c.negative ? ~Code(7, 9) & 0xFFFFFF : Code(7, 9);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 7, 9), expected);
    EXPECT_EQ(Px(SCREEN_EFFECT_FILTER_SLOT, 7, 9), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeptFilterTest,
                         ::testing::Values(FilterCase{11, 1, true}, FilterCase{13, 2, false}));

TEST_F(ScreenEffectTest, KeptFilterWithoutCompositeFiltersTheScene)
{
    // With the composite slot empty, the filter has to take the scene as its source and create the
    // composite itself.
    Put(CDIB_COMPOSITE, nullptr);
    Start(13, 10);
    RunUntilScript();
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 1, 2), Code(1, 2));
}

class WaitKindTest : public ScreenEffectTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaitKindTest, WaitsItsTimeAndDrawsNothing)
{
    // The kind is passed on as one byte, so 255 is the highest possible; numbers without a picture
    // of their own still wait and then drop the composite.
    Start(GetParam(), 100);
    EXPECT_EQ(RunUntilScript(), 13);  // set-up, 10 ms steps up to 110 ms, the end
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], WHITE));
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitKindTest, ::testing::Values(16, 17, 100, 255));

struct SkipCase {
    const char* name;
    bool ctrl, skipEffects, skipMode;
    int32_t duration;
};

class ScreenEffectSkipTest : public ScreenEffectTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ScreenEffectSkipTest, EndsAfterTheSetUp)
{
    const SkipCase& c = GetParam();
    Ctrl(c.ctrl);
    g_config.skipEffects = c.skipEffects;
    g_scenario->skipMode = c.skipMode;
    // One kind from each group that normally runs for its duration. The kept filters are left out
    // because they take three frames anyway and keep their composite.
    for (int kind : {0, 3, 6, 7, 10, 16}) {
        // The kinds before this one may have drawn on the screen, so each starts from white again.
        Put(CDIB_SCREEN, Plane(W, H, WHITE));
        Start(kind, c.duration);
        // Set-up, the frame that finds the effect over, and the hand-back. At 10 ms a frame, 5000
        // ms would otherwise take about 500 frames; a duration of zero or less has already passed
        // by the second frame.
        EXPECT_EQ(RunUntilScript(), 3) << kind;
        EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Skips, ScreenEffectSkipTest,
                         ::testing::Values(SkipCase{"ctrl", true, false, false, 5000},
                                           SkipCase{"skipEffects", false, true, false, 5000},
                                           SkipCase{"skipMode", false, false, true, 5000},
                                           SkipCase{"zero", false, false, false, 0},
                                           SkipCase{"negative", false, false, false, -100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
