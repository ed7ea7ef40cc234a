// The dispatcher: every effect number reaches its routine, numbers outside
// the table draw the cross-fade, and missing pictures draw nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"

namespace {

// The routine of every effect number.
const EffectRoutine EXPECTED_ROUTINES[EFFECT_COUNT] = {
    DrawCrossFade,        DrawJitterIn,          DrawJitterOut,         DrawPixelate,
    DrawInterlaceFade,    DrawBlindsRight,       DrawBlindsLeft,        DrawBlindsDown,
    DrawBlindsUp,         DrawRevealFromCentreX, DrawRevealFromSides,   DrawRevealFromCentreY,
    DrawRevealFromTopBottom, DrawRevealFromCentre, DrawRevealFromCorner, DrawDitherDissolve,
    DrawVortexZoom,       DrawVortexCrossFade,   DrawVortexFadeIn,      DrawScatterIn,
    DrawScatterOut,       DrawSpiralIn,          DrawWave,              DrawWaveInverted,
    DrawWaveCrossFade,    DrawWaveWipe,          DrawStreaksLeft,       DrawStreaksTop,
    DrawRollDown,         DrawRollRight,         DrawBlindsOutward,     DrawBlindsInward,
    DrawMaskFade,         DrawZoomIn,            DrawZoomInFade,        DrawZoomOut,
    DrawRipple,           DrawInterlaceInvert,   DrawDepixelate,        DrawIris,
    DrawMaskWipe,         DrawMaskWipe,          DrawMaskWipe,          DrawMaskWipe,
    DrawMaskWipe,         DrawMaskWipe,          DrawMaskWipe,          DrawMaskWipe,
    DrawMaskWipe,         DrawMaskWipe,          DrawMaskWipe,          DrawMaskWipe,
    DrawMaskWipe,         DrawMaskWipe,          DrawMaskWipe,          DrawMaskWipe,
    DrawMaskWipe,         DrawMaskWipe,          DrawMaskWipe,          DrawMaskWipe,
    DrawStreaksRight,     DrawStreaksBottom,     DrawSoftWipeRight,     DrawSoftWipeLeft,
    DrawSoftWipeDown,     DrawSoftWipeUp,        DrawSoftWipeOutX,      DrawSoftWipeOutY,
    DrawCrossFadeOffset,  DrawMaskWipe,          DrawMaskWipe,          DrawWedgeDown,
    DrawWedgeUp,          DrawFadeViaGrey,       DrawDiagonalBand,      DrawAntiDiagonalBand,
    DrawCrossBands,       DrawDiamondBands,      DrawRowBands,          DrawColumnBands,
};

// Entry n has to carry number n, so a number can serve as the index. The 22 mask wipe entries
// share one routine, so among those the routine check cannot tell a misplaced entry; the number
// check does.
TEST(EffectDispatch, TableHoldsEveryNumberWithItsRoutine) {
    for (int n = 0; n < EFFECT_COUNT; ++n) {
        EXPECT_EQ(g_effectTable[n].number, n);
        EXPECT_EQ(g_effectTable[n].routine, EXPECTED_ROUTINES[n]) << "effect " << n;
    }
    // The mask wipes lie in two runs, 40 to 59 and 69 to 70, with other effects between them, so a
    // number in the second run is not 40 plus the wipe's position.
    EXPECT_EQ(EFFECT_MASK_WIPE, 40);
    EXPECT_EQ(EFFECT_MASK_WIPE_30, 69);
    EXPECT_EQ(EFFECT_MASK_WIPE_31, 70);
    EXPECT_EQ(EFFECT_COLUMN_BANDS, EFFECT_COUNT - 1);
}

// A repeatable colour from position and seed. The first byte goes into both the lowest and the
// highest byte, the other two into the middle, and since they never overlap the xor simply joins
// them. For x 1, y 2, seed 1 the bytes are 298 & 255 = 0x2A, 0x1C and 0x05, giving 0x2A051C2A.
uint32_t Coded(int x, int y, int seed) {
    return static_cast<uint32_t>((x * 37 + y * 101 + seed * 59) & 255) * 0x01000001u ^
           static_cast<uint32_t>((x * 13 + y * 7 + seed) & 255) << 8 ^
           static_cast<uint32_t>((x * y + seed * 3) & 255) << 16;
}

// Equal seeds and sizes give equal pictures, which lets a test build two matching sets and compare
// what two calls make of them. The caller owns the result.
std::unique_ptr<CDib> Picture(int seed, int w = 16, int h = 12) {
    auto pic = std::make_unique<CDib>();
    pic->Create(nullptr, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic->SetPixel(x, y, Coded(x, y, seed));
    return pic;
}

// Copies the pixels row by row, so pixel 3,2 of a picture 16 wide is element 35. Being a copy, it
// keeps the old state when the picture is drawn on later.
std::vector<uint32_t> Pixels(const CDib& pic) {
    std::vector<uint32_t> px;
    for (int y = 0; y < pic.GetHeight(); ++y)
        for (int x = 0; x < pic.GetWidth(); ++x) px.push_back(pic.GetPixel(x, y));
    return px;
}

// The routines of the cross-fade, dissolve and mask families draw the same
// through RunEffect as when called directly, with every argument in place.
TEST(EffectDispatch, RunEffectPassesTheArgumentsOn) {
    // The global takes ownership, so a test that sets it must end with DeleteEffectMask or the
    // next assignment leaks the picture. The EXPECT checks let the test run on to that call after
    // a mismatch.
    g_effectMask = Picture(9).release();
    for (int n = 0; n < EFFECT_COUNT; ++n) {
        const EffectRoutine r = g_effectTable[n].routine;
        // The choice goes by routine and not by number, so all 22 mask wipe numbers are run.
        if (r != DrawCrossFade && r != DrawCrossFadeOffset && r != DrawInterlaceFade && r != DrawInterlaceInvert &&
            r != DrawDitherDissolve && r != DrawFadeViaGrey && r != DrawMaskWipe && r != DrawMaskFade)
            continue;
        for (int progress : {-1, 0, 1, 128, 254, 255, 256}) {
            // Two equal sets, because the second call would otherwise start from what the first
            // one drew.
            auto d1 = Picture(1), n1 = Picture(2), o1 = Picture(3);
            auto d2 = Picture(1), n2 = Picture(2), o2 = Picture(3);
            // The 9 by 7 area fits inside the 16 by 12 pictures at both 1,2 and 3,1. Swapping x
            // with y or width with height would therefore move or reshape the drawn area and show
            // in the pixels.
            const int viaTable = RunEffect(n, d1.get(), n1.get(), o1.get(), 1, 2, 3, 1, 9, 7, progress, 0);
            const int direct = r(d2.get(), n2.get(), o2.get(), 1, 2, 3, 1, 9, 7, progress, 0);
            EXPECT_EQ(viaTable, direct) << "effect " << n << " progress " << progress;
            EXPECT_EQ(Pixels(*d1), Pixels(*d2)) << "effect " << n << " progress " << progress;
            // This state of the new picture is not among its pixels, so it needs its own
            // comparison.
            EXPECT_EQ(n1->rowParity, n2->rowParity);
        }
    }
    DeleteEffectMask();
}

// A number from a script byte outside 0 to 79 draws the cross-fade.
TEST(EffectDispatch, NumbersOutsideTheTableDrawTheCrossFade) {
    // -1 and EFFECT_COUNT lie directly beside the table's ends; the int limits catch arithmetic on
    // the number before its range is checked.
    for (int n : {-1, EFFECT_COUNT, EFFECT_COUNT + 1, 128, 255, 1000, INT_MIN, INT_MAX}) {
        for (int progress : {-1, 0, 1, 128, 255, 256}) {
            auto d1 = Picture(1), n1 = Picture(2), o1 = Picture(3);
            auto d2 = Picture(1), n2 = Picture(2), o2 = Picture(3);
            const int result = RunEffect(n, d1.get(), n1.get(), o1.get(), 2, 1, 1, 3, 8, 6, progress, 0);
            // The expected picture comes from the routine itself, so a change to the cross-fade's
            // formula does not upset this test.
            const int expected = DrawCrossFade(d2.get(), n2.get(), o2.get(), 2, 1, 1, 3, 8, 6, progress, 0);
            EXPECT_EQ(result, expected) << "effect " << n << " progress " << progress;
            EXPECT_EQ(Pixels(*d1), Pixels(*d2)) << "effect " << n << " progress " << progress;
        }
    }
}

// A missing picture draws nothing, for every number; only the offset
// cross-fade runs without an old picture (it blends into the destination).
TEST(EffectDispatch, MissingPicturesDrawNothing) {
    // Runs one past each end, so numbers that fall back to the cross-fade are held to the same
    // rule.
    for (int n = -1; n <= EFFECT_COUNT; ++n) {
        for (int missing = 0; missing < 3; ++missing) {
            // Only this combination is left out; the effect is still tried without a destination
            // and without a new picture.
            if (missing == 2 && n == EFFECT_CROSSFADE_OFFSET) continue;
            auto dst = Picture(1), newPic = Picture(2), oldPic = Picture(3);
            const std::vector<uint32_t> before[] = {Pixels(*dst), Pixels(*newPic), Pixels(*oldPic)};
            // The picture left out still exists and is merely not passed, so all three can be
            // compared afterwards.
            const int result = RunEffect(n, missing == 0 ? nullptr : dst.get(), missing == 1 ? nullptr : newPic.get(),
                                         missing == 2 ? nullptr : oldPic.get(), 0, 0, 0, 0, 16, 12, 128, 0);
            EXPECT_EQ(result, 0) << "effect " << n << " missing " << missing;
            EXPECT_EQ(Pixels(*dst), before[0]) << "effect " << n << " missing " << missing;
            EXPECT_EQ(Pixels(*newPic), before[1]);
            EXPECT_EQ(Pixels(*oldPic), before[2]);
        }
    }
}

// The routines of these families check their own pictures too.
TEST(EffectDispatch, RoutinesCalledDirectlyWithoutPicturesDrawNothing) {
    // Calling these directly leaves out whatever RunEffect checks first.
    const EffectRoutine routines[] = {DrawCrossFade,      DrawCrossFadeOffset, DrawInterlaceFade, DrawInterlaceInvert,
                                      DrawDitherDissolve, DrawFadeViaGrey,     DrawMaskWipe,      DrawMaskFade};
    auto pic = Picture(4);
    for (EffectRoutine r : routines)
        for (int progress : {-1, 0, 128, 256}) {
            // A missing old picture is not tried here, since the offset cross-fade accepts one.
            EXPECT_EQ(r(nullptr, pic.get(), pic.get(), 0, 0, 0, 0, 16, 12, progress, 0), 0);
            EXPECT_EQ(r(pic.get(), nullptr, pic.get(), 0, 0, 0, 0, 16, 12, progress, 0), 0);
        }
    // Pictures without pixels have nothing to draw into or read from.
    CDib empty;
    // The baseline for the calls with empty pictures, in which this picture is first the source
    // and then the destination.
    auto before = Pixels(*pic);
    for (EffectRoutine r : routines) {
        r(&empty, pic.get(), pic.get(), 0, 0, 0, 0, 16, 12, 128, 0);
        r(pic.get(), &empty, &empty, 0, 0, 0, 0, 16, 12, 128, 0);
    }
    EXPECT_EQ(Pixels(*pic), before);
}

TEST(EffectDispatch, OffsetCrossFadeWithoutOldBlendsIntoTheDestination) {
    auto d1 = Picture(1), n1 = Picture(2);
    auto d2 = Picture(1), n2 = Picture(2);
    RunEffect(EFFECT_CROSSFADE_OFFSET, d1.get(), n1.get(), nullptr, 1, 1, 2, 0, 10, 10, 100, 0);
    // The destination is also passed as the old picture, so the routine reads and writes the same
    // pixels and must still match the call without an old one.
    RunEffect(EFFECT_CROSSFADE_OFFSET, d2.get(), n2.get(), d2.get(), 1, 1, 2, 0, 10, 10, 100, 0);
    EXPECT_EQ(Pixels(*d1), Pixels(*d2));
}

}  // namespace

namespace {

// Progress values far outside 0 to 256 and rectangles far outside the
// pictures: the pixel-walking effects clip, and their arithmetic does not
// overflow (the sanitizer build checks both).
TEST(EffectDispatch, ExtremeProgressAndRectanglesAreSafe) {
    g_effectMask = Picture(9).release();
    const int effects[] = {EFFECT_CROSSFADE,        EFFECT_CROSSFADE_OFFSET, EFFECT_INTERLACE_FADE,
                           EFFECT_INTERLACE_INVERT, EFFECT_DITHER_DISSOLVE,  EFFECT_FADE_VIA_GREY,
                           EFFECT_MASK_WIPE,        EFFECT_MASK_FADE};
    for (int n : effects) {
        // INT_MIN has no positive counterpart in an int, and doubling 1 << 30 already passes
        // INT_MAX. Nothing is compared in this loop; a failure shows as a crash or a sanitizer
        // report.
        for (int progress : {INT_MIN, INT_MIN + 1, -65537, 65537, 1 << 30, INT_MAX}) {
            auto dst = Picture(1), newPic = Picture(2), oldPic = Picture(3);
            RunEffect(n, dst.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 16, 12, progress, 0);
            RunEffect(n, dst.get(), newPic.get(), nullptr, 0, 0, 0, 0, 16, 12, progress, 0);
        }
        if (n == EFFECT_CROSSFADE) continue;  // its rectangles are the rectangle operations' to clip
        struct Rect { int x, y, sx, sy, w, h; };
        // In turn: an area ending at -1, just before the picture; one whose right edge, INT_MAX +
        // INT_MAX, does not fit an int; a left clip of 5 that would push the source past INT_MAX;
        // a source start that cannot be negated; negative sizes; and the last pixel alone, which
        // is valid.
        const Rect rects[] = {{INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
                              {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                              {-5, -5, INT_MAX, INT_MAX, 20, 20},
                              {0, 0, INT_MIN, INT_MIN, 16, 12},
                              {3, 3, 0, 0, -7, -9},
                              {15, 11, 15, 11, 1, 1}};
        for (const Rect& r : rects) {
            auto dst = Picture(1), newPic = Picture(2), oldPic = Picture(3);
            RunEffect(n, dst.get(), newPic.get(), oldPic.get(), r.x, r.y, r.sx, r.sy, r.w, r.h, 128, 0);
        }
    }
    // The mask effects draw beyond the clamped progress range as at its ends.
    for (int n : {EFFECT_MASK_WIPE, EFFECT_MASK_FADE}) {
        // Both values of a pair must draw alike: INT_MAX as 65536 and INT_MIN as -1.
        for (auto [far, near] : {std::pair{INT_MAX, 65536}, std::pair{INT_MIN, -1}}) {
            // Only the destination is doubled; the comparison relies on the mask effects leaving
            // the new and old pictures unchanged.
            auto d1 = Picture(1), d2 = Picture(1), newPic = Picture(2), oldPic = Picture(3);
            RunEffect(n, d1.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 16, 12, far, 0);
            RunEffect(n, d2.get(), newPic.get(), oldPic.get(), 0, 0, 0, 0, 16, 12, near, 0);
            EXPECT_EQ(Pixels(*d1), Pixels(*d2)) << "effect " << n << " progress " << far;
        }
    }
    // Has to come after the loop above, which still draws with the mask.
    DeleteEffectMask();
}

}  // namespace
