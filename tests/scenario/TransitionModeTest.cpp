// The transition mode: for every kind the first and the last frames on
// small coded pictures, the endings of kinds 2, 3 and 34, Ctrl and the
// skips ending at once, the window kept over the scene, the cinema bars,
// the additive kind, and the fault cases (kinds above 80, missing masks,
// a missing or odd composite, durations of 0).
#include <cstdlib>

#include "graphics/effects/EffectMask.h"
#include "scenario/TransitionMode.h"
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

class TransitionModeTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
    }
    void TearDown() override
    {
        DeleteEffectMask();
        StageFixture::TearDown();
    }
    void Start(int kind, int32_t ms) { Enter(MODE_TRANSITION, static_cast<uint8_t>(kind), ms); }
    // A grey ramp mask from dark at the left to bright at the right.
    void WriteMask(const char* name)
    {
        std::vector<uint32_t> pixels(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) pixels[size_t(y) * W + x] = (x * 255 / (W - 1)) * 0x010101u;
        WriteBmpPixels(std::string("bmp/") + name, W, H, pixels);
    }
};

// Effects whose step at progress 0 already shows something of the new
// picture (mosaics, dissolves, waves, streaks, rolls, zooms).
bool FirstStepMoves(int kind)
{
    constexpr int MOVING[] = {3, 15, 22, 23, 25, 26, 27, 28, 29, 35, 38, 60, 61};
    for (int k : MOVING) {
        if (k == kind) return true;
    }
    return false;
}

class EveryKindTest : public TransitionModeTest, public ::testing::WithParamInterface<int> {};

// Set-up and the first step at progress 0, steps, then the end copies and
// the hand-back; the composite and slot 31 are gone afterwards.
TEST_P(EveryKindTest, StartAndEndFrames)
{
    const int kind = GetParam();
    if (kind == 40) WriteMask("mask01.bmp");
    Start(kind, 1000);
    Frame(500);
    EXPECT_EQ(g_scenario->phase, TRANSITION_STEP);
    EXPECT_EQ(g_scenario->modeKind, kind);
    EXPECT_EQ(g_scenario->modeDuration, 1000);
    EXPECT_EQ(g_scenario->fadeLevel, 0);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    if (!FirstStepMoves(kind)) {
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], OLD_COLOUR)) << "the first step shows the old scene";
    }
    if (EffectMaskFileName(kind) != nullptr) {
        EXPECT_NE(g_effectMask, nullptr) << "the mask is loaded at the set-up";
    }
    Frame(600);  // 500 ms
    EXPECT_EQ(g_scenario->fadeLevel, 127);
    EXPECT_EQ(g_scenario->phase, TRANSITION_STEP);
    Frame();  // 1100 ms: finished, nothing drawn
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    EXPECT_EQ(g_scenario->phase, TRANSITION_END);
    CDib screenBefore;
    screenBefore.Create(nullptr, W, H);
    CDib::CopyRect(&screenBefore, 0, 0, cdib[CDIB_SCREEN], 0, 0, W, H);
    Frame();
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[TRANSITION_WORK_SLOT], nullptr);
    switch (TransitionEndingOf(static_cast<uint8_t>(kind))) {
    case TransitionEnding::Normal:
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], NEW_COLOUR));
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], NEW_COLOUR));
        EXPECT_EQ(g_effectMask, nullptr);
        break;
    case TransitionEnding::KeepOld:
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], OLD_COLOUR));
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCREEN], &screenBefore));
        break;
    case TransitionEnding::LastStep:
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCENE], &screenBefore));
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCREEN], &screenBefore));
        break;
    }
    EXPECT_EQ(g_app->mode, MODE_TRANSITION);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindTest, ::testing::Range(0, 256));

TEST_F(TransitionModeTest, EndingsOfTheSpecialKinds)
{
    EXPECT_EQ(TransitionEndingOf(2), TransitionEnding::LastStep);
    EXPECT_EQ(TransitionEndingOf(34), TransitionEnding::LastStep);
    EXPECT_EQ(TransitionEndingOf(3), TransitionEnding::KeepOld);
    for (int kind : {0, 1, 4, 33, 35, 40, 79, 80, 81, 255}) {
        EXPECT_EQ(TransitionEndingOf(static_cast<uint8_t>(kind)), TransitionEnding::Normal) << kind;
    }
}

// The old scene on the screen at the set-up, then the composite, then the
// script: no step is drawn.
struct SkipCase {
    const char* name;
    bool ctrl, skipEffects, skipMode;
};

class TransitionSkipTest : public TransitionModeTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TransitionSkipTest, EndsAtOnce)
{
    const SkipCase& c = GetParam();
    Ctrl(c.ctrl);
    g_scenario->skipEffects = c.skipEffects;
    g_scenario->skipMode = c.skipMode;
    Put(CDIB_SCREEN, Plane(W, H, 0xFFFFFF));
    Start(0, 5000);
    Frame();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], OLD_COLOUR));
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    Frame();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], NEW_COLOUR));
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], NEW_COLOUR));
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

INSTANTIATE_TEST_SUITE_P(Skips, TransitionSkipTest,
                         ::testing::Values(SkipCase{"ctrl", true, false, false},
                                           SkipCase{"skipEffects", false, true, false},
                                           SkipCase{"skipMode", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransitionModeTest, DurationsOfZeroOrLessEndAtOnce)
{
    for (int32_t ms : {0, -1, INT32_MIN}) {
        Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
        Start(0, ms);
        EXPECT_EQ(RunUntilScript(), 3) << ms;
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], NEW_COLOUR));
    }
}

TEST_F(TransitionModeTest, LongDurationsDoNotOverflow)
{
    Start(0, INT32_MAX);
    Frame(0);
    platform::headless::AdvanceClock(1'000'000'000u);  // 118 / 255 of the way
    Frame();
    EXPECT_EQ(g_scenario->phase, TRANSITION_STEP);
    EXPECT_GE(g_scenario->fadeLevel, 0);
    EXPECT_LT(g_scenario->fadeLevel, 255);
}

// Additive: the composite added onto the old scene at the progress level.
TEST_F(TransitionModeTest, AdditiveKind)
{
    Start(TRANSITION_ADDITIVE, 1000);
    Frame(500);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], OLD_COLOUR));
    Frame();  // 500 ms, level 127
    const uint32_t r = std::min(255u, 0x10u + 127u * 0xE0u / 256u);
    const uint32_t g = std::min(255u, 0x20u + 127u * 0xC0u / 256u);
    const uint32_t b = std::min(255u, 0x30u + 127u * 0xA0u / 256u);
    EXPECT_EQ(Px(CDIB_SCREEN, 123, 456), r << 16 | g << 8 | b);
}

// Kinds above 80 and mask kinds without their mask draw the cross-fade.
TEST_F(TransitionModeTest, UnknownKindsAndMissingMasksDrawTheCrossFade)
{
    auto midPixel = [this](int kind) {
        Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
        Put(CDIB_SCENE, Plane(W, H, OLD_COLOUR));
        Put(CDIB_SCREEN, Plane(W, H, OLD_COLOUR));
        Start(kind, 1000);
        Frame(500);
        Frame();
        const uint32_t v = Px(CDIB_SCREEN, 400, 300);
        EXPECT_EQ(g_scenario->fadeLevel, 127) << kind;
        RunUntilScript();
        return v;
    };
    const uint32_t crossFade = midPixel(0);
    EXPECT_NE(crossFade, OLD_COLOUR);
    EXPECT_NE(crossFade, NEW_COLOUR);
    for (int kind : {81, 100, 200, 255, 45, 59, 69, 70}) EXPECT_EQ(midPixel(kind), crossFade) << kind;
    WriteBmp("bmp/mask05.bmp", 4, 4, 0);  // a mask that loads is used
    WriteBmpPixels("bmp/mask31.bmp", 2, 2, {0, 0, 0, 0}, 13);  // one that does not is not
    EXPECT_EQ(midPixel(70), crossFade);
}

TEST_F(TransitionModeTest, MaskWipeFollowsItsMask)
{
    WriteMask("mask30.bmp");
    Start(69, 1000);
    Frame(500);
    Frame();
    EXPECT_TRUE(Near(Px(CDIB_SCREEN, 799, 300), NEW_COLOUR)) << "bright mask pixels change first";
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 300), OLD_COLOUR);
    RunUntilScript();
    EXPECT_EQ(g_effectMask, nullptr);
}

TEST_F(TransitionModeTest, MissingCompositeShowsTheSceneAgain)
{
    Put(CDIB_COMPOSITE, nullptr);
    Put(CDIB_SCREEN, Plane(W, H, 0xFFFFFF));
    Start(5, 100);
    EXPECT_LE(RunUntilScript(), 20);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], OLD_COLOUR));
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], OLD_COLOUR));
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

// Every kind over a composite smaller than the screen, one without pixels
// and a scene larger than the screen: nothing reads outside a picture (the
// sanitizer build checks) and every transition hands back.
TEST_F(TransitionModeTest, OddPicturesInEveryKind)
{
    WriteMask("mask02.bmp");
    for (int variant = 0; variant < 3; ++variant) {
        for (int kind = 0; kind <= 81; ++kind) {
            Put(CDIB_COMPOSITE, variant == 0 ? Plane(640, 480, NEW_COLOUR) : variant == 1 ? new CDib() : Plane(W, H, 1));
            if (variant == 2) Put(CDIB_SCENE, Plane(1000, 700, OLD_COLOUR));
            Start(kind, 40);
            EXPECT_LE(RunUntilScript(20, 10), 10) << kind;
        }
    }
}

class TransitionWindowTest : public TransitionModeTest {
protected:
    static constexpr uint32_t WINDOW = 0xFF405060;
    static constexpr uint32_t FRAME = 0xFF808080;
    static constexpr uint32_t STRIP = 0xFF202020;
    static constexpr uint32_t LIT = 0xFFFF8000;
    void SetUp() override
    {
        TransitionModeTest::SetUp();
        Replace(g_windowImage, Plane(758, 163, WINDOW));
        Replace(g_windowText, Plane(758, 163, 0));
        CDib* frame = Plane(758, 163, 0);
        frame->FillRect(0, 0, 758, 4, FRAME);
        Replace(g_windowFrame, frame);
        // Rows 0 to 23 are drawn as the strip; the lit cells lie 24 rows
        // below the highlight cells (which start at row 27).
        CDib* strip = Plane(440, 80, STRIP);
        strip->FillRect(0, 48, 440, 32, LIT);
        Replace(g_windowButtons, strip);
        g_config.windowOpacity = 0;
        g_scenario->windowOverScene = 1;
    }
    static void Replace(CDib*& global, CDib* dib)
    {
        delete global;
        global = dib;
    }
    // The window colour as drawn: dimmed at level 255, then laid by alpha.
    static uint32_t DrawnWindow(uint32_t under)
    {
        CDib* d = Plane(1, 1, under);
        CDib* s = Plane(1, 1, 0);
        CDib::CopyRect(s, 0, 0, g_windowText, 100, 100, 1, 1);
        CDib::AlphaRect(d, 0, 0, s, 0, 0, 1, 1);
        const uint32_t v = Px(d, 0, 0);
        delete d;
        delete s;
        return v;
    }
};

TEST_F(TransitionWindowTest, WindowStaysInPlaceThroughTheSteps)
{
    g_scenario->autoMode = 1;
    Start(0, 1000);
    Frame(500);
    Frame();  // half way
    const uint32_t onOld = DrawnWindow(OLD_COLOUR);
    EXPECT_TRUE(Near(Px(CDIB_SCREEN, 121, 537), onOld)) << std::hex << Px(CDIB_SCREEN, 121, 537) << " " << onOld;
    EXPECT_TRUE(Near(Px(CDIB_SCREEN, 100, 438), Px(CDIB_SCENE, 100, 438)));
    EXPECT_EQ(Px(CDIB_SCENE, 100, 438), 0x808080u) << "the frame";
    EXPECT_EQ(Px(CDIB_SCENE, 360, 580), 0x202020u) << "the strip's top rows";
    // The lit auto cell: the cell of button 2 at its place (390, 573).
    EXPECT_EQ(Px(CDIB_SCENE, 400, 580), 0xFF8000u);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 400, 580), 0xFF8000u);
    EXPECT_EQ(Px(CDIB_SCREEN, 100, 100) == OLD_COLOUR, false) << "the scene itself fades";
    ASSERT_NE(cdib[TRANSITION_WORK_SLOT], nullptr);
    EXPECT_TRUE(AllPixels(cdib[TRANSITION_WORK_SLOT], NEW_COLOUR));
    RunUntilScript();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], NEW_COLOUR)) << "the shown scene is the one without the window";
    EXPECT_EQ(Px(CDIB_SCREEN, 100, 438), 0x808080u) << "the screen keeps the window";
    EXPECT_EQ(cdib[TRANSITION_WORK_SLOT], nullptr);
}

TEST_F(TransitionWindowTest, SkippedTransitionShowsTheNewSceneWithItsWindow)
{
    g_scenario->skipMode = 1;
    Start(10, 1000);
    EXPECT_EQ(RunUntilScript(), 3);
    EXPECT_EQ(Px(CDIB_SCREEN, 100, 100), NEW_COLOUR);
    EXPECT_TRUE(Near(Px(CDIB_SCREEN, 121, 537), DrawnWindow(NEW_COLOUR)));
    EXPECT_EQ(Px(CDIB_SCREEN, 360, 580), 0xFF8000u) << "the lit skip cell";
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], NEW_COLOUR));
}

// The kept window is the window of the current type: the vertical page
// lies in both pictures already and the cinema window is its band, so the
// bottom window's panel, frame and strip are drawn in neither.
class TransitionKeptWindowTypeTest : public TransitionWindowTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(TransitionKeptWindowTypeTest, NoBottomWindowIsLaidOverThePictures)
{
    g_scenario->windowType = GetParam();
    g_scenario->skipMode = 1;
    g_scenario->autoMode = 1;
    g_windowText->FillRect(0, 0, 758, 163, 0x00123456);
    Start(0, 1000);
    Frame();
    for (CDib* picture : {cdib[CDIB_SCENE], cdib[CDIB_COMPOSITE]}) {
        EXPECT_NE(Px(picture, 100, 438), 0x808080u) << "the frame";
        EXPECT_NE(Px(picture, 370, 575), 0x202020u) << "the strip";
        EXPECT_NE(Px(picture, 360, 580), 0xFF8000u) << "the lit skip cell";
        EXPECT_NE(Px(picture, 400, 580), 0xFF8000u) << "the lit auto cell";
    }
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], OLD_COLOUR));
    EXPECT_EQ(Px(cdib[CDIB_COMPOSITE], 121, 470), NEW_COLOUR) << "no panel";
    EXPECT_EQ(Px(g_windowText, 100, 100), 0x123456u) << "the page's own window picture is kept";
    ASSERT_NE(cdib[TRANSITION_WORK_SLOT], nullptr);
    RunUntilScript();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], NEW_COLOUR));
}

INSTANTIATE_TEST_SUITE_P(Types, TransitionKeptWindowTypeTest, ::testing::Values(WINDOW_VERTICAL, WINDOW_CINEMA),
                         [](const auto& info) { return info.param == WINDOW_VERTICAL ? "vertical" : "cinema"; });

TEST_F(TransitionModeTest, CinemaBarsOnTheComposite)
{
    g_scenario->windowType = WINDOW_CINEMA;
    Start(0, 100);
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 0), 0u);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 109), 0u);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 110), NEW_COLOUR);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 489), NEW_COLOUR);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 490), 0u);
    EXPECT_EQ(Px(CDIB_SCREEN, 799, 599), 0u);
}

}  // namespace
