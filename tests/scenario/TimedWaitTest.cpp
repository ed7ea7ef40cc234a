// MODE_TIMED_WAIT counts from the last slot start (CScenario.waitStart),
// not from OP_WAIT; a click, Ctrl, skip mode or the no-wait setting cut it
// short and put the slots at their end values.  MODE_SLOT_ANIMATION waits
// its duration.
#include <climits>
#include <string>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCENE = 0x00555555;
constexpr uint32_t SCREEN = 0x00AAAAAA;

CDib* NewPicture(int w, int h, uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, w, h, 32);
    dib->FillRect(0, 0, w, h, colour);
    return dib;
}

class TimedWaitTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        cdib[CDIB_SCENE] = NewPicture(800, 600, SCENE);
        cdib[CDIB_SCREEN] = NewPicture(800, 600, SCREEN);
    }
    void TearDown() override
    {
        for (CDib*& dib : g_animImages) {
            delete dib;
            dib = nullptr;
        }
        ScenarioFixture::TearDown();
    }
    void StartWait(int32_t duration)
    {
        StartSource("wait 4 " + std::to_string(duration) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, MODE_TIMED_WAIT);
    }
    // A slot with a picture, its current rectangle and its end values.
    void Slot(int slot, int x, int y, int w, int h, bool open)
    {
        delete g_animImages[slot];
        g_animImages[slot] = NewPicture(8, 8, 0x00FF0000);
        int16_t* c = g_scenario->animCurrent[slot];
        c[0] = static_cast<int16_t>(x);
        c[1] = static_cast<int16_t>(y);
        c[2] = static_cast<int16_t>(w);
        c[3] = static_cast<int16_t>(h);
        c[8] = 77;
        for (int ch = 0; ch < 9; ++ch) g_scenario->animEnd[slot][ch] = static_cast<int16_t>(slot * 100 + ch);
        g_scenario->animGateOpen[slot] = open;
        g_scenario->animMoveDuration[slot] = 500;
    }
    uint32_t ScreenAt(int x, int y) const { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }
    void Frame(uint32_t advance = 10)
    {
        g_scenario->FrameTimedWait();
        hl::AdvanceClock(advance);
    }
};

TEST_F(TimedWaitTest, InstructionSetsOnlyTheDuration)
{
    g_scenario->waitStart = 4321;
    StartWait(2000);
    EXPECT_EQ(g_scenario->waitDuration, 2000);
    EXPECT_EQ(g_scenario->waitStart, 4321u);
    EXPECT_EQ(Offset(), 8);
}

// Given 500 ms after the slot start, a wait of 2000 ms ends 1500 ms later
// and one frame.
TEST_F(TimedWaitTest, CountsFromTheSlotStart)
{
    hl::AdvanceClock(1000);
    g_scenario->waitStart = platform::NowMs();
    hl::AdvanceClock(500);
    StartWait(2000);
    while (platform::NowMs() < 2990) Frame();
    Frame();  // at 2990
    EXPECT_EQ(g_scenario->phase, 0);
    Frame();  // at 3000: over
    EXPECT_EQ(g_scenario->phase, 1);
    EXPECT_EQ(g_app->mode, MODE_TIMED_WAIT);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
}

// The clock wraps at 2^32; the elapsed time is taken unsigned.
TEST_F(TimedWaitTest, ElapsedTimeSurvivesTheClockWrap)
{
    hl::AdvanceClock(0xFFFFFF00u);
    g_scenario->waitStart = platform::NowMs();
    StartWait(500);
    hl::AdvanceClock(0x1F0);
    Frame();
    EXPECT_EQ(g_scenario->phase, 0);
    hl::AdvanceClock(0x10);
    Frame();
    EXPECT_LT(platform::NowMs(), 0x1000u);  // wrapped
    EXPECT_EQ(g_scenario->phase, 1);
}

// The union of the first slot with a picture and of the open slots is
// restored from the scene; every slot with a picture takes its end values.
TEST_F(TimedWaitTest, ClickFinishesTheSlots)
{
    Slot(2, 100, 50, 40, 30, false);  // the first slot with a picture, closed
    Slot(5, 300, 200, 20, 20, true);
    Slot(7, 600, 500, 50, 50, false);  // closed: not in the union
    g_scenario->animCurrent[3][0] = 11;  // no picture: untouched
    g_scenario->animMoveDuration[3] = 99;
    g_scenario->waitStart = platform::NowMs();
    StartWait(100000);
    Frame();
    EXPECT_EQ(g_scenario->phase, 0);
    g_mouse->left = 1;
    g_app->dirtyRect = {0, 0, 0, 0};
    Frame();
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_scenario->phase, 1);
    // Union (100, 50)-(320, 220).
    EXPECT_EQ(ScreenAt(100, 50), SCENE);
    EXPECT_EQ(ScreenAt(319, 219), SCENE);
    EXPECT_EQ(ScreenAt(200, 150), SCENE);
    EXPECT_EQ(ScreenAt(99, 50), SCREEN);
    EXPECT_EQ(ScreenAt(320, 100), SCREEN);
    EXPECT_EQ(ScreenAt(200, 220), SCREEN);
    EXPECT_EQ(ScreenAt(610, 510), SCREEN);
    EXPECT_EQ(g_scenario->particleArea.left, 100);
    EXPECT_EQ(g_scenario->particleArea.top, 50);
    EXPECT_EQ(g_scenario->particleArea.right, 140);
    EXPECT_EQ(g_scenario->particleArea.bottom, 80);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    for (int slot : {2, 5, 7}) {
        for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(g_scenario->animCurrent[slot][ch], slot * 100 + ch);
        EXPECT_EQ(g_scenario->animCurrent[slot][8], 77);  // the alpha row stays
        EXPECT_EQ(g_scenario->animMoveDuration[slot], 0);
    }
    EXPECT_EQ(g_scenario->animCurrent[3][0], 11);
    EXPECT_EQ(g_scenario->animMoveDuration[3], 99);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

// Held Ctrl, the no-wait setting and skip mode end the wait in its first
// frame and finish the slots too.
TEST_F(TimedWaitTest, CtrlNoWaitAndSkipEndAtOnce)
{
    for (int way = 0; way < 3; ++way) {
        g_mouse->ctrl = way == 0;
        g_config.skipWaits = way == 1;
        g_scenario->skipMode = way == 2;
        Slot(0, 10, 10, 10, 10, true);
        g_scenario->waitStart = platform::NowMs();
        StartWait(100000);
        Frame();
        EXPECT_EQ(g_scenario->phase, 1) << way;
        EXPECT_EQ(g_scenario->animCurrent[0][0], 0);
        EXPECT_EQ(g_scenario->animCurrent[0][7], 7);
        Frame();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
        delete g_animImages[0];
        g_animImages[0] = nullptr;
    }
}

// Without slot pictures nothing is restored and the particle area stays.
TEST_F(TimedWaitTest, NoSlotsNothingCopied)
{
    g_scenario->waitStart = platform::NowMs();
    StartWait(100000);
    g_scenario->particleArea = {1, 2, 3, 4};  // after the script load, which resets it
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_scenario->phase, 1);
    EXPECT_EQ(ScreenAt(0, 0), SCREEN);
    EXPECT_EQ(g_scenario->particleArea.right, 3);
}

// Rectangles beyond the screen are clamped; rectangles with negative sizes
// copy nothing; the particle area keeps the first slot's own rectangle.
TEST_F(TimedWaitTest, SlotRectanglesAreClamped)
{
    Slot(0, -200, -100, 300, 200, true);
    Slot(1, 700, 550, 32000, 32000, true);
    g_mouse->left = 1;
    StartWait(100000);
    Frame();
    EXPECT_EQ(ScreenAt(0, 0), SCENE);
    EXPECT_EQ(ScreenAt(799, 599), SCENE);
    EXPECT_EQ(g_scenario->particleArea.left, -200);
    EXPECT_EQ(g_scenario->particleArea.right, 100);

    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCREEN);
    delete g_animImages[1];
    g_animImages[1] = nullptr;
    Slot(0, 500, 400, -300, -300, true);
    g_scenario->phase = 0;
    g_mouse->left = 1;
    StartWait(100000);
    Frame();
    EXPECT_EQ(ScreenAt(300, 200), SCREEN);
    EXPECT_EQ(ScreenAt(499, 399), SCREEN);
}

// Durations of 0 or less are over at once.
TEST_F(TimedWaitTest, EmptyDurationsEndAtOnce)
{
    for (const int32_t duration : {0, -1, INT32_MIN}) {
        hl::AdvanceClock(5);
        g_scenario->waitStart = platform::NowMs() + 1000;  // a start still ahead
        g_scenario->phase = 0;
        StartWait(duration);
        Frame();
        EXPECT_EQ(g_scenario->phase, 1) << duration;
        Frame();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
}

// ---- slot animation ----

class SlotAnimationTest : public TimedWaitTest {
protected:
    void StartSlotAnimation(int32_t duration)
    {
        g_scenario->phase = 0;
        StartSource("slot_animation 2 5 " + std::to_string(duration) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, MODE_SLOT_ANIMATION);
    }
    int Run(uint32_t step)
    {
        int frames = 0;
        while (g_app->mode == MODE_SLOT_ANIMATION && frames < 10000) {
            g_scenario->FrameSlotAnimation();
            hl::AdvanceClock(step);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SlotAnimationTest, WaitsItsDuration)
{
    StartSlotAnimation(300);
    EXPECT_EQ(g_scenario->slotIndex, 2);
    EXPECT_EQ(g_scenario->effectKind, 5);
    EXPECT_EQ(g_scenario->effectParam, 300);
    EXPECT_EQ(Run(10), 31);  // the start frame, then until 300 ms have passed
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

TEST_F(SlotAnimationTest, EndsAtOnceOnSkipAndOnClick)
{
    struct Case {
        bool ctrl, skipEffects, skipMode, click;
        int32_t duration;
    };
    for (const Case c : {Case{true, false, false, false, 100000}, Case{false, true, false, false, 100000},
                         Case{false, false, true, false, 100000}, Case{false, false, false, true, 100000},
                         Case{false, false, false, false, 0}, Case{false, false, false, false, -7}}) {
        g_mouse->ctrl = c.ctrl;
        g_scenario->skipEffects = c.skipEffects;
        g_scenario->skipMode = c.skipMode;
        g_mouse->left = c.click;
        StartSlotAnimation(c.duration);
        EXPECT_EQ(Run(10), 2);
        EXPECT_EQ(g_mouse->left, 0);
    }
}

}  // namespace
