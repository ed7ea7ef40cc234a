// Every wipe, streak, mosaic, wave, zoom, twist, scatter, spiral and ripple
// routine under arguments the game never passes: missing pictures,
// pictures without pixels or smaller than the area, rectangles far outside
// the pictures and beyond the lookup tables, and extreme progress values.
// None may touch memory outside a picture (the sanitizer build checks) or
// draw when a picture is missing.  The two pixel-buffer variants must also
// give the same step.
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionTestSupport.h"
#include "graphics/effects/EffectRandom.h"
#include "graphics/effects/EffectTables.h"

namespace {

using namespace transition_test;

struct Routine {
    const char* name;
    EffectRoutine draw;
};

#define ROUTINE(f) Routine{#f, f}
const Routine ROUTINES[] = {
    ROUTINE(DrawBlindsRight),    ROUTINE(DrawBlindsLeft),     ROUTINE(DrawBlindsDown),
    ROUTINE(DrawBlindsUp),       ROUTINE(DrawRevealFromCentreX), ROUTINE(DrawRevealFromSides),
    ROUTINE(DrawRevealFromCentreY), ROUTINE(DrawRevealFromTopBottom), ROUTINE(DrawRevealFromCentre),
    ROUTINE(DrawRevealFromCorner), ROUTINE(DrawRollDown),     ROUTINE(DrawRollRight),
    ROUTINE(DrawBlindsOutward),  ROUTINE(DrawBlindsInward),   ROUTINE(DrawIris),
    ROUTINE(DrawWedgeDown),      ROUTINE(DrawWedgeUp),        ROUTINE(DrawDiagonalBand),
    ROUTINE(DrawAntiDiagonalBand), ROUTINE(DrawCrossBands),   ROUTINE(DrawDiamondBands),
    ROUTINE(DrawStreaksLeft),    ROUTINE(DrawStreaksTop),     ROUTINE(DrawStreaksRight),
    ROUTINE(DrawStreaksBottom),  ROUTINE(DrawSoftWipeRight),  ROUTINE(DrawSoftWipeLeft),
    ROUTINE(DrawSoftWipeDown),   ROUTINE(DrawSoftWipeUp),     ROUTINE(DrawSoftWipeOutX),
    ROUTINE(DrawSoftWipeOutY),   ROUTINE(DrawRowBands),       ROUTINE(DrawColumnBands),
    ROUTINE(DrawJitterIn),       ROUTINE(DrawJitterOut),      ROUTINE(DrawPixelate),
    ROUTINE(DrawDepixelate),     ROUTINE(DrawWave),           ROUTINE(DrawWaveInverted),
    ROUTINE(DrawWaveCrossFade),  ROUTINE(DrawWaveWipe),       ROUTINE(DrawZoomIn),
    ROUTINE(DrawZoomInFade),     ROUTINE(DrawZoomOut),        ROUTINE(DrawVortexZoom),
    ROUTINE(DrawVortexCrossFade), ROUTINE(DrawVortexFadeIn),  ROUTINE(DrawScatterIn),
    ROUTINE(DrawScatterOut),     ROUTINE(DrawSpiralIn),       ROUTINE(DrawRipple),
};
#undef ROUTINE

const int PROGRESS[] = {-100000, -1, 0, 1, 77, 128, 254, 255, 256, 100000};

struct Area {
    int x, y, sx, sy, w, h;
};

const Area AREAS[] = {
    {0, 0, 0, 0, 800, 600},       {-5000, 4000, -300, 9000, 3000, 2500}, {50, -70, 20, 30, 1300, 1000},
    {0, 0, 0, 0, -40, -30},       {799, 599, 799, 599, 64, 64},          {0, 0, 0, 0, 1, 1},
    {-1, -1, -1, -1, 2401, 1801},
};

class GuardTest : public ::testing::TestWithParam<Routine> {};

TEST_P(GuardTest, MissingPicturesDrawNothing)
{
    const Routine r = GetParam();
    auto pic = MakePicture(40, 30, ID_NEW);
    auto dst = MakePicture(40, 30, ID_DST);
    for (int p : {1, 128, 256}) {
        EXPECT_EQ(r.draw(nullptr, pic.get(), pic.get(), 0, 0, 0, 0, 40, 30, p, 0), 0) << r.name;
        EXPECT_EQ(r.draw(dst.get(), nullptr, pic.get(), 0, 0, 0, 0, 40, 30, p, 0), 0) << r.name;
        EXPECT_EQ(r.draw(nullptr, nullptr, nullptr, 0, 0, 0, 0, 40, 30, p, 0), 0) << r.name;
    }
    EXPECT_TRUE(SameAs(*dst, Model(40, 30, ID_DST))) << r.name;
}

TEST_P(GuardTest, OddPicturesAndRectanglesStayInside)
{
    const Routine r = GetParam();
    CDib empty;  // no pixels
    auto tiny = MakePicture(1, 1, ID_NEW);
    auto small = MakePicture(10, 10, ID_OLD);
    auto screen = MakePicture(800, 600, ID_DST);
    auto wide = MakePicture(1300, 20, ID_NEW);
    struct Set {
        CDib* dst;
        CDib* newPic;
        CDib* oldPic;
    };
    const Set sets[] = {{screen.get(), tiny.get(), small.get()}, {tiny.get(), screen.get(), screen.get()},
                        {&empty, screen.get(), screen.get()},    {screen.get(), &empty, &empty},
                        {small.get(), wide.get(), tiny.get()},   {screen.get(), screen.get(), nullptr},
                        {screen.get(), screen.get(), screen.get()}};
    for (const Set& s : sets) {
        for (const Area& a : AREAS) {
            for (int p : PROGRESS) {
                for (uint8_t flag : {0, 1}) {
                    int res = r.draw(s.dst, s.newPic, s.oldPic, a.x, a.y, a.sx, a.sy, a.w, a.h, p, flag);
                    EXPECT_TRUE(res == 0 || res == 1) << r.name;
                }
            }
        }
    }
}

// The step with both pixel-buffer classes gives the same picture.
TEST_P(GuardTest, BothBufferClassesAgree)
{
    const Routine r = GetParam();
    int saved = g_cpuLevel;
    for (int p : {1, 100, 200, 254}) {
        Model result[2];
        for (int v = 0; v < 2; ++v) {
            g_cpuLevel = v == 0 ? CPU_NO_MMX : CPU_MMX_CMOV;
            auto newPic = MakePicture(800, 600, ID_NEW);
            auto oldPic = MakePicture(800, 600, ID_OLD);
            auto dst = MakePicture(800, 600, ID_DST);
            dst->SetFillColor(0x11223344);
            EnsureEffectTables();
            EffectSrand(5);
            r.draw(dst.get(), newPic.get(), oldPic.get(), 3, 5, 7, 2, 790, 590, p, 0);
            result[v] = Snapshot(*dst);
        }
        EXPECT_EQ(result[0].px, result[1].px) << r.name << " at " << p;
    }
    g_cpuLevel = saved;
}

INSTANTIATE_TEST_SUITE_P(Routines, GuardTest, ::testing::ValuesIn(ROUTINES),
                         [](const ::testing::TestParamInfo<Routine>& info) { return std::string(info.param.name); });

// The mosaic's block size never falls below one pixel, however far the
// progress runs below its range.
TEST(GuardMosaic, BlockSizeIsAtLeastOne)
{
    auto newPic = MakePicture(20, 20, ID_NEW);
    auto dst = MakePicture(20, 20, ID_DST);
    for (int p : {-8, -9, -100, -2000}) {
        DrawPixelate(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 20, 20, p, 0);
        EXPECT_TRUE(SameAs(*dst, Model(20, 20, ID_NEW))) << p;
    }
    DrawDepixelate(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 20, 20, 300, 0);
    EXPECT_TRUE(SameAs(*dst, Model(20, 20, ID_NEW)));
    // The size is kept in 16 bits: -1000000 * 32 / 256 + 1 = -124999 becomes
    // 6073, one block over the whole picture.
    DrawPixelate(dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 20, 20, -1000000, 0);
    Model one(20, 20, ID_NEW);
    for (uint32_t& v : one.px) v = Code(ID_NEW, 0, 0);
    EXPECT_TRUE(SameAs(*dst, one));
}

// A first row placed partly outside the destination is cut to it.
TEST(GuardMosaic, FirstRowIsCutToTheDestination)
{
    auto newPic = MakePicture(20, 20, ID_NEW);
    auto dst = MakePicture(20, 20, ID_DST);
    DrawPixelate(dst.get(), newPic.get(), nullptr, 15, 3, 0, 0, 20, 1, 0, 0);
    Model want(20, 20, ID_DST);
    for (int x = 15; x < 20; ++x) want.At(x, 3) = Code(ID_NEW, x - 15, 0);
    EXPECT_TRUE(SameAs(*dst, want));
}

// A twist over a rectangle larger than the distance table reads its last
// row and column instead of running past them.
TEST(GuardTwist, RectangleBeyondTheDistanceTable)
{
    auto newPic = MakePicture(64, 64, ID_NEW);
    auto oldPic = MakePicture(64, 64, ID_OLD);
    auto dst = MakePicture(64, 64, ID_DST);
    for (int effect : {EFFECT_VORTEX_ZOOM, EFFECT_VORTEX_CROSSFADE, EFFECT_VORTEX_FADE_IN, EFFECT_SCATTER_IN,
                       EFFECT_SPIRAL_IN})
        RunEffect(effect, dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 4000, 3000, 100, 0);
    SUCCEED();
}

// The ripple reads the new picture only inside it, even when it is smaller
// than the screen.
TEST(GuardRipple, SmallNewPictureIsClampedInto)
{
    auto newPic = MakePicture(100, 50, ID_NEW);
    auto oldPic = MakePicture(800, 600, ID_OLD);
    auto dst = MakePicture(800, 600, ID_DST);
    DrawRipple(dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 800, 600, 128, 0);
    // (700, 500): l = 361, wave COS[200] >> 13 = -7, amp = 151 * -7 / 512 = -2,
    // displacement (-1, -1); the source (699, 499) is held at (99, 49).
    uint32_t got = dst->GetPixel(700, 500);
    uint32_t n = Code(ID_NEW, 99, 49), o = Code(ID_OLD, 700, 500);
    for (int c = 0; c < 3; ++c) {
        int v = static_cast<int>((((n >> (8 * c)) & 0xFF) * 128 >> 8) + (((o >> (8 * c)) & 0xFF) * 128 >> 8)) - 2;
        EXPECT_EQ(static_cast<int>((got >> (8 * c)) & 0xFF), std::clamp(v, 0, 255)) << c;
    }
    EXPECT_EQ(got >> 24, Code(ID_DST, 700, 500) >> 24);
}

}  // namespace
