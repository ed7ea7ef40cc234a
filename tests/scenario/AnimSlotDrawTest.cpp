// Drawing the animation slots and the redraw of the timed wait, on small
// coded pictures: each blend of the drawing table, the rotation, the mask
// wipe, the turning shake, what the redraw restores, that only the timed
// wait redraws, and that the wait counts from the slot start.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/AnimSlots.h"
#include "tests/scenario/StageFixture.h"
#include "tools/fixtures/PngWriter.h"

namespace {

using namespace stagetest;
namespace hl = platform::headless;

constexpr uint32_t SCENE = 0x203040;
constexpr uint32_t SCREEN = 0x405060;

struct Geometry {
    int dx, dy, dw, dh, sx, sy, sw, sh;
};

// A 32-bit picture of coded colours with an alpha byte per pixel.
CDib* Coded32(int w, int h, uint32_t (*alphaOf)(int x, int y))
{
    CDib* dib = Coded(w, h);
    dib->bitDepth = 32;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib->SetPixel(x, y, alphaOf(x, y) << 24 | Code(x, y));
    return dib;
}
uint32_t LeftHalfOpaque(int x, int) { return x < 2 ? 0xFF : 0x00; }
uint32_t Opaque(int, int) { return 0xFF; }

CDib* Solid(int w, int h, uint32_t colour, int bits = 24)
{
    CDib* dib = Plane(w, h, colour);
    dib->bitDepth = bits;
    return dib;
}

uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }
uint32_t PerChannel(uint32_t a, uint32_t b, uint32_t (*f)(uint32_t, uint32_t))
{
    return f(Channel(a, 0), Channel(b, 0)) | f(Channel(a, 1), Channel(b, 1)) << 8 | f(Channel(a, 2), Channel(b, 2)) << 16;
}

class AnimSlotDrawTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        Put(CDIB_SCENE, Plane(W, H, SCENE));
        Put(CDIB_SCREEN, Plane(W, H, SCREEN));
        g_app->mode = MODE_TIMED_WAIT;
        hl::AdvanceClock(1000);
    }
    void TearDown() override
    {
        DeleteEffectMask();
        StageFixture::TearDown();
    }
    // An open slot standing still at the geometry and alpha.
    void PutSlot(int slot, CDib* picture, const Geometry& g, int alpha)
    {
        delete g_animImages[slot];
        g_animImages[slot] = picture;
        CScenario& s = *g_scenario;
        const int16_t values[9] = {static_cast<int16_t>(g.dx), static_cast<int16_t>(g.dy),
                                   static_cast<int16_t>(g.dw), static_cast<int16_t>(g.dh),
                                   static_cast<int16_t>(g.sx), static_cast<int16_t>(g.sy),
                                   static_cast<int16_t>(g.sw), static_cast<int16_t>(g.sh),
                                   static_cast<int16_t>(alpha)};
        std::memcpy(s.animStart[slot], values, sizeof values);
        std::memcpy(s.animCurrent[slot], values, sizeof values);
        std::memcpy(s.animEnd[slot], values, sizeof values);
        s.animGateOpen[slot] = 1;
    }
    void Redraw() { g_scenario->RedrawAnimSlots(); }
    static uint32_t ScreenAt(int x, int y) { return Px(CDIB_SCREEN, x, y); }
};

// ---- the drawing table ----

TEST_F(AnimSlotDrawTest, OpaquePictureAtFullAlphaIsCopiedUnstretched)
{
    PutSlot(2, Coded(8, 8), {10, 20, 8, 8, 2, 1, 4, 4}, 256);
    Redraw();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ScreenAt(10 + i, 20 + j), Code(2 + i, 1 + j)) << i << "," << j;
    EXPECT_EQ(ScreenAt(14, 20), SCENE);  // inside the restored union, outside the copy
    EXPECT_EQ(ScreenAt(5, 5), SCENE);
    EXPECT_EQ(ScreenAt(18, 28), SCREEN);  // outside the union
}

TEST_F(AnimSlotDrawTest, OpaquePictureBlendsStretchedAtItsAlpha)
{
    PutSlot(0, Solid(2, 2, 0xC8C8C8), {10, 10, 6, 6, 0, 0, 2, 2}, 128);
    Redraw();
    // ⌊S·128/256⌋ + ⌊D·127/256⌋ per channel.
    const uint32_t expected = PerChannel(0xC8C8C8, SCENE, [](uint32_t s, uint32_t d) { return s * 128 / 256 + d * 127 / 256; });
    EXPECT_EQ(ScreenAt(10, 10), expected);
    EXPECT_EQ(ScreenAt(15, 15), expected);
    EXPECT_EQ(ScreenAt(16, 15), SCREEN);
}

TEST_F(AnimSlotDrawTest, AlphaPictureShowsItsOwnAlphaAt256AndNothingAt1)
{
    PutSlot(0, Coded32(4, 4, LeftHalfOpaque), {10, 10, 4, 4, 0, 0, 4, 4}, 256);
    Redraw();
    EXPECT_EQ(ScreenAt(10, 10), Code(0, 0));
    EXPECT_EQ(ScreenAt(11, 13), Code(1, 3));
    EXPECT_EQ(ScreenAt(12, 10), SCENE);
    EXPECT_EQ(ScreenAt(13, 13), SCENE);
    for (int alpha : {1, 0, -5}) {
        Put(CDIB_SCREEN, Plane(W, H, SCREEN));
        g_scenario->animCurrent[0][8] = static_cast<int16_t>(alpha);
        Redraw();
        EXPECT_EQ(ScreenAt(10, 10), SCENE) << alpha;  // restored, not drawn
    }
}

// Two columns stretched over four sample columns 0, 0, 0, 1.
TEST_F(AnimSlotDrawTest, AlphaPictureStretchesNearest)
{
    PutSlot(0, Coded32(2, 1, Opaque), {0, 0, 4, 1, 0, 0, 2, 1}, 256);
    Redraw();
    EXPECT_EQ(ScreenAt(0, 0), Code(0, 0));
    EXPECT_EQ(ScreenAt(2, 0), Code(0, 0));
    EXPECT_EQ(ScreenAt(3, 0), Code(1, 0));
}

TEST_F(AnimSlotDrawTest, ClosedOrInvisibleSlotsAreNotDrawnNorRestored)
{
    PutSlot(3, Solid(4, 4, 0xFFFFFF), {100, 100, 4, 4, 0, 0, 4, 4}, 256);
    g_scenario->animGateOpen[3] = 0;
    g_scenario->animGateTime[3] = 1'000'000;
    PutSlot(4, Solid(4, 4, 0xFFFFFF), {200, 200, 4, 4, 0, 0, 4, 4}, 0);
    Redraw();
    EXPECT_EQ(ScreenAt(101, 101), SCREEN);
    EXPECT_EQ(ScreenAt(201, 201), SCREEN);
    EXPECT_EQ(ScreenAt(0, 0), SCREEN);  // slot 0's empty rectangle restores nothing
}

TEST_F(AnimSlotDrawTest, AddModeAddsBothDepths)
{
    Put(CDIB_SCENE, Plane(W, H, 0x102030));
    PutSlot(0, Solid(2, 2, 0x050505), {0, 0, 4, 4, 0, 0, 2, 2}, 200);
    g_scenario->animMode[0] = ANIM_MODE_ADD;
    PutSlot(1, Solid(2, 2, 0xFF404040, 32), {10, 0, 4, 4, 0, 0, 2, 2}, 128);
    g_scenario->animMode[1] = ANIM_MODE_ADD;
    Redraw();
    EXPECT_EQ(ScreenAt(3, 3), 0x152535u);
    // D + level·(S·A/256)/256 with A = 255: 0x40 gives 63, at level 128 31.
    EXPECT_EQ(ScreenAt(13, 3), 0x2F3F4Fu);
}

// Multiplication draws the source rectangle at its own size; a 32-bit
// picture blends by its alpha as in every other mode.
TEST_F(AnimSlotDrawTest, MultiplyModeIsUnstretched)
{
    PutSlot(0, Coded(4, 4), {10, 10, 20, 20, 0, 0, 4, 4}, 256);
    g_scenario->animMode[0] = ANIM_MODE_MULTIPLY;
    PutSlot(1, Coded32(2, 1, Opaque), {100, 0, 4, 1, 0, 0, 2, 1}, 256);
    g_scenario->animMode[1] = ANIM_MODE_MULTIPLY;
    Redraw();
    EXPECT_EQ(ScreenAt(13, 13), Code(3, 3));
    EXPECT_EQ(ScreenAt(14, 10), SCENE);
    EXPECT_EQ(ScreenAt(102, 0), Code(0, 0));
    EXPECT_EQ(ScreenAt(103, 0), Code(1, 0));
}

// Turned by 90 degrees clockwise about the destination position: a 20x10
// picture becomes 10 wide and 20 high around (400, 300).
TEST_F(AnimSlotDrawTest, RotatedSlotsTurnAboutTheDestination)
{
    for (int bits : {32, 24}) {
        Put(CDIB_SCREEN, Plane(W, H, SCREEN));
        PutSlot(0, Solid(20, 10, 0xFFFF0000, bits), {400, 300, 20, 10, 0, 0, 20, 10}, 256);
        g_scenario->animStartAngle[0] = 90;
        g_scenario->animCurrentAngle[0] = 90;
        Redraw();
        const uint32_t red = 0xFE0000;  // ⌊255·255/256⌋
        EXPECT_EQ(ScreenAt(400, 300), red) << bits;
        EXPECT_EQ(ScreenAt(400, 308), red) << bits;
        EXPECT_EQ(ScreenAt(400, 292), red) << bits;
        EXPECT_NE(ScreenAt(407, 301), red) << bits;
        EXPECT_NE(ScreenAt(392, 301), red) << bits;
        // A slot that turns restores the whole screen.
        EXPECT_EQ(Channel(ScreenAt(700, 500), 1), Channel(SCENE, 1) - (bits == 32 && g_cpuLevel < CPU_MMX ? 1 : 0))
            << bits;
    }
}

TEST_F(AnimSlotDrawTest, RotatedSlotWithoutSourceSizeDrawsNothing)
{
    PutSlot(0, Solid(20, 10, 0xFFFF0000, 32), {400, 300, 20, 10, 0, 0, 0, 10}, 256);
    g_scenario->animStartAngle[0] = 30;
    Redraw();
    EXPECT_EQ(ScreenAt(400, 300), SCENE);
}

// ---- the mask ----

class AnimSlotMaskTest : public AnimSlotDrawTest {
protected:
    void SetUp() override
    {
        AnimSlotDrawTest::SetUp();
        g_scenario->maskId = 1;
        Put(CDIB_COMPOSITE, Plane(W, H, 0));
        // A mask brighter to the right: the wipe runs from the right.
        DeleteEffectMask();
        g_effectMask = Plane(W, H, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) g_effectMask->SetPixel(x, y, (x * 255 / (W - 1)) * 0x010101u);
    }
};

// The slots collect on the canvas, which is never cleared; the screen is
// the mask wipe from the scene to the canvas at slot 0's alpha.
TEST_F(AnimSlotMaskTest, SlotsReachTheScreenOnlyThroughTheWipe)
{
    PutSlot(0, Solid(4, 4, 0x000000), {0, 0, 4, 4, 0, 0, 4, 4}, 128);
    PutSlot(1, Solid(10, 10, 0xF0F0F0), {100, 100, 10, 10, 0, 0, 10, 10}, 256);
    Redraw();
    g_scenario->animCurrent[1][0] = 700;  // moved for the next frame
    Redraw();
    CDib* canvas = cdib[CDIB_COMPOSITE];
    EXPECT_EQ(Px(canvas, 105, 105), 0xF0F0F0u);  // the earlier frame stays
    EXPECT_EQ(Px(canvas, 705, 105), 0xF0F0F0u);
    CDib* expected = Plane(W, H, SCREEN);
    CDib::CopyRect(expected, 0, 0, cdib[CDIB_SCREEN], 0, 0, W, H);
    RunEffect(EFFECT_MASK_WIPE, expected, canvas, cdib[CDIB_SCENE], 0, 0, 0, 0, W, H, 128, 0);
    EXPECT_TRUE(SamePixels(expected, cdib[CDIB_SCREEN]));
    delete expected;
    EXPECT_GE(Channel(ScreenAt(705, 105), 0), 0xEEu);  // the bright side has turned (soft edge)
    EXPECT_EQ(ScreenAt(105, 105), SCENE);      // the dark side not yet
}

TEST_F(AnimSlotMaskTest, FullAlphaShowsTheCanvasAndNoneTheScene)
{
    PutSlot(0, Solid(4, 4, 0x0A0B0C), {0, 0, 4, 4, 0, 0, 4, 4}, 256);
    Redraw();
    EXPECT_EQ(ScreenAt(1, 1), 0x0A0B0Cu);
    EXPECT_EQ(ScreenAt(400, 400), 0u);
    g_scenario->animCurrent[0][8] = 0;
    Redraw();
    EXPECT_EQ(ScreenAt(1, 1), SCENE);
    EXPECT_EQ(ScreenAt(799, 400), SCENE);
}

// ---- the shakes ----

// The turning shake: the slots go to the canvas, which is turned (here by
// 0 degrees) and enlarged by 6/5 about (350, 350) onto the screen and then
// cleared.
TEST_F(AnimSlotDrawTest, TurningShakeDrawsTheCanvasEnlarged)
{
    Put(CDIB_COMPOSITE, Plane(W, H, 0));
    g_scenario->shakeType = animslot::SHAKE_TURN;
    g_scenario->shakeActive = 1;
    g_scenario->shakePeriod = 0;
    PutSlot(1, Solid(20, 20, 0xC8C8C8), {390, 290, 20, 20, 0, 0, 20, 20}, 256);
    Redraw();
    EXPECT_EQ(ScreenAt(350, 350), 0xC7C7C7u);      // canvas (400, 300), ⌊200·255/256⌋
    EXPECT_EQ(ScreenAt(350 + 15, 350), 0u);        // canvas (412, 300): black
    EXPECT_TRUE(AllPixels(cdib[CDIB_COMPOSITE], 0));
    // Not running: the slots stay on the canvas and the screen is untouched.
    g_scenario->shakeActive = 0;
    Put(CDIB_SCREEN, Plane(W, H, SCREEN));
    Redraw();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], SCREEN));
    EXPECT_EQ(Px(CDIB_COMPOSITE, 400, 300), 0xC8C8C8u);
}

TEST_F(AnimSlotDrawTest, AdditiveShakesSendAlphaPicturesToTheirPicture)
{
    Put(CDIB_COMPOSITE, Plane(W, H, 0));
    PutSlot(0, Solid(2, 2, 0xFF404040, 32), {0, 0, 2, 2, 0, 0, 2, 2}, 256);
    g_scenario->shakeType = animslot::SHAKE_ADD_COMPOSITE;
    Redraw();
    EXPECT_EQ(Px(CDIB_COMPOSITE, 0, 0), 0x3F3F3Fu);  // 0x40·255/256 added to black
    EXPECT_EQ(ScreenAt(0, 0), SCENE);
    g_scenario->shakeType = animslot::SHAKE_ADD_SCREEN;
    Redraw();
    EXPECT_EQ(ScreenAt(0, 0), 0x5F6F7Fu);
}

// ---- what the redraw restores ----

TEST_F(AnimSlotDrawTest, RestoresTheUnionFromSlotZerosCorner)
{
    PutSlot(3, Solid(4, 4, 0xFFFFFF), {100, 50, 4, 4, 0, 0, 4, 4}, 256);
    g_scenario->animCurrent[0][0] = 10;  // slot 0 has no picture, but its rectangle counts
    g_scenario->animCurrent[0][1] = 20;
    g_scenario->animCurrent[0][2] = 5;
    g_scenario->animCurrent[0][3] = 5;
    g_app->dirtyRect = {0, 0, 1, 1};
    Redraw();
    EXPECT_EQ(ScreenAt(10, 20), SCENE);
    EXPECT_EQ(ScreenAt(99, 53), SCENE);
    EXPECT_EQ(ScreenAt(9, 20), SCREEN);
    EXPECT_EQ(ScreenAt(50, 19), SCREEN);
    EXPECT_EQ(ScreenAt(104, 50), SCREEN);
    EXPECT_EQ(g_scenario->particleArea.left, 10);
    EXPECT_EQ(g_scenario->particleArea.top, 20);
    EXPECT_EQ(g_scenario->particleArea.right, 15);
    EXPECT_EQ(g_scenario->particleArea.bottom, 25);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
}

TEST_F(AnimSlotDrawTest, RestoreIsHeldToTheScreen)
{
    const int16_t rect[4] = {-50, -50, 900, 700};
    std::memcpy(g_scenario->animCurrent[0], rect, sizeof rect);
    Redraw();
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], SCENE));
    EXPECT_EQ(g_scenario->particleArea.left, -50);
    EXPECT_EQ(g_scenario->particleArea.right, 850);
}

TEST_F(AnimSlotDrawTest, OtherModesRestoreTheWholeScreen)
{
    g_app->mode = MODE_SAVE;
    PutSlot(2, Solid(4, 4, 0xFFFFFF), {100, 100, 4, 4, 0, 0, 4, 4}, 256);
    Redraw();
    EXPECT_EQ(ScreenAt(700, 500), SCENE);
    EXPECT_EQ(ScreenAt(101, 101), 0xFFFFFFu);
    // The vertical page restores only the page's area.
    g_app->mode = MODE_MESSAGE;
    g_scenario->windowType = WINDOW_VERTICAL;
    delete g_windowText;
    g_windowText = Plane(30, 20, 0);
    Put(CDIB_SCREEN, Plane(W, H, SCREEN));
    Redraw();
    EXPECT_EQ(ScreenAt(29, 19), SCENE);
    EXPECT_EQ(ScreenAt(30, 19), SCREEN);
    EXPECT_EQ(ScreenAt(101, 101), 0xFFFFFFu);
}

// ---- through the frame loop ----

class AnimSlotLoopTest : public AnimSlotDrawTest {
protected:
    void SetUp() override
    {
        AnimSlotDrawTest::SetUp();
        g_app->mode = MODE_SCRIPT;
        WriteBmpPixels("bmp/coded.bmp", 16, 16, CodedPixels(16, 16));
    }
    static std::vector<uint32_t> CodedPixels(int w, int h)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(Code(x, y));
        return pixels;
    }
    void Frame(uint32_t ms = 10)
    {
        g_app->RunFrame();
        hl::AdvanceClock(ms);
    }
};

// The slots move only in the timed wait, which ends its duration after
// the slot start, not after the wait instruction.
TEST_F(AnimSlotLoopTest, OnlyTheTimedWaitRedrawsAndItCountsFromTheStart)
{
    StartSource("anim_image 0 \"coded.bmp\"\n"
                "anim_set 0 0 0 0 16 16 0 0 16 16 0 0 0\n"
                "anim_move 0 0 200 100 16 16 0 0 16 16 0 0 999\n"
                "anim_params 0 0 0\n"
                "anim_alpha 0 90 256 0\n"
                "anim_start 0\n"
                "wait 0 1000\n"
                "end\n");
    for (int i = 0; i < 5; ++i) Frame(0);
    const uint32_t started = platform::NowMs();
    Frame(0);  // anim_start
    EXPECT_EQ(g_scenario->waitStart, started);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], SCREEN));  // the script mode draws no slots
    hl::AdvanceClock(500);
    Frame(0);  // wait: the first redraw in the same frame opens the slot
    ASSERT_EQ(g_app->mode, MODE_TIMED_WAIT);
    EXPECT_EQ(g_scenario->animGateOpen[0], 1);
    EXPECT_EQ(g_scenario->animMoveStart[0], started + 500);  // the move starts at the opening
    EXPECT_EQ(ScreenAt(0, 0), SCENE);                        // restored, not yet drawn
    hl::AdvanceClock(10);
    Frame(0);
    // 10 ms into the move of 1000: (2, 1).
    EXPECT_EQ(g_scenario->animCurrent[0][0], 2);
    EXPECT_EQ(g_scenario->animCurrent[0][1], 1);
    EXPECT_EQ(ScreenAt(2, 1), Code(0, 0));
    EXPECT_EQ(ScreenAt(17, 16), Code(15, 15));
    EXPECT_EQ(ScreenAt(1, 1), SCENE);
    while (platform::NowMs() - started < 990) Frame(10);
    Frame(10);  // at 990: still waiting
    EXPECT_EQ(g_app->mode, MODE_TIMED_WAIT);
    EXPECT_EQ(g_scenario->phase, 0);
    Frame(10);  // at 1000 the wait is over
    EXPECT_EQ(g_scenario->phase, 1);
    Frame(10);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->animCurrent[0][0], 100);  // 500 ms into the move when the wait ended
    // Back in the script mode nothing is redrawn.
    Put(CDIB_SCREEN, Plane(W, H, SCREEN));
    Frame(10);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], SCREEN));
}

// A wait whose time has already passed since the slot start is over in
// its first frame.
TEST_F(AnimSlotLoopTest, WaitLongAfterTheStartEndsAtOnce)
{
    StartSource("anim_start 0\nwait 0 1000\nend\n");
    Frame(0);
    hl::AdvanceClock(2000);
    Frame(0);
    ASSERT_EQ(g_app->mode, MODE_TIMED_WAIT);
    Frame(0);
    EXPECT_EQ(g_scenario->phase, 1);
    Frame(0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

// A gate delay opens the slot later; the move starts at the opening.  The
// frames are written as pictures when VN_DUMP_DIR names a folder.
TEST_F(AnimSlotLoopTest, GatedTurningFadingSlots)
{
    WriteBmpPixels("bmp/ring.bmp", 64, 64, CodedPixels(64, 64));
    StartSource("anim_image 0 \"coded.bmp\"\n"
                "anim_set 0 0 0 0 64 64 0 0 16 16 0 0 0\n"
                "anim_move 0 1 600 400 160 160 0 0 16 16 90 0 999\n"
                "anim_params 0 0 0\n"
                "anim_alpha 0 90 255 999\n"
                "anim_image 1 \"ring.bmp\"\n"
                "anim_set 1 0 400 300 128 64 0 0 64 64 0 1 300\n"
                "anim_move 1 0 400 300 256 128 0 0 64 64 0 360 1000\n"
                "anim_params 1 0 0\n"
                "anim_alpha 1 90 200 0\n"
                "anim_start 0\n"
                "anim_start 1\n"
                "wait 0 1500\n"
                "end\n");
    int frames = 0;
    while (g_app->mode == MODE_SCRIPT && frames < 20) {
        Frame(0);
        ++frames;
    }
    ASSERT_EQ(g_app->mode, MODE_TIMED_WAIT);
    const uint32_t started = g_scenario->waitStart;
    const char* dump = std::getenv("VN_DUMP_DIR");
    for (uint32_t at : {100u, 299u, 300u, 600u, 900u}) {
        while (platform::NowMs() - started < at) Frame(1);
        Frame(0);
        EXPECT_EQ(g_scenario->animGateOpen[1], at >= 300 ? 1 : 0) << at;
        // Slot 1 is first drawn in the frame after its opening: until then
        // the centre of the screen shows the scene.
        EXPECT_EQ(ScreenAt(400, 300) == SCENE, at <= 300) << at;
        if (dump) {
            const CDib* screen = cdib[CDIB_SCREEN];
            WritePng(std::string(dump) + "/anim-slots-" + std::to_string(at) + ".png",
                     reinterpret_cast<const uint32_t*>(screen->GetBits()), W, H, screen->GetPitch() / 4);
        }
    }
    // Slot 1 opened at 300: its angle runs from there, from 1 to 360 a second.
    EXPECT_EQ(g_scenario->animMoveStart[1], started + 300);
    EXPECT_EQ(g_scenario->animCurrentAngle[1], 1 + 359 * 600 / 1000);  // at 900
}

}  // namespace
