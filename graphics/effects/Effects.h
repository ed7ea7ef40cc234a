// The transition effects: one step of effect N drawn from a new and an old
// picture into a destination picture at a progress of 0 to 255 (256 or more
// means finished).  RunEffect dispatches over g_effectTable; every routine
// takes the same arguments after the effect number.
#pragma once

#include <cstdint>

class CDib;

using EffectRoutine = int (*)(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w,
                              int h, int progress, uint8_t flag);

constexpr int EFFECT_COUNT = 80;
constexpr int EFFECT_PROGRESS_END = 256;

constexpr int EFFECT_CROSSFADE = 0;
constexpr int EFFECT_JITTER_IN = 1;
constexpr int EFFECT_JITTER_OUT = 2;
constexpr int EFFECT_PIXELATE = 3;
constexpr int EFFECT_INTERLACE_FADE = 4;
constexpr int EFFECT_BLINDS_RIGHT = 5;
constexpr int EFFECT_BLINDS_LEFT = 6;
constexpr int EFFECT_BLINDS_DOWN = 7;
constexpr int EFFECT_BLINDS_UP = 8;
constexpr int EFFECT_REVEAL_FROM_CENTRE_X = 9;
constexpr int EFFECT_REVEAL_FROM_SIDES = 10;
constexpr int EFFECT_REVEAL_FROM_CENTRE_Y = 11;
constexpr int EFFECT_REVEAL_FROM_TOP_BOTTOM = 12;
constexpr int EFFECT_REVEAL_FROM_CENTRE = 13;
constexpr int EFFECT_REVEAL_FROM_CORNER = 14;
constexpr int EFFECT_DITHER_DISSOLVE = 15;
constexpr int EFFECT_VORTEX_ZOOM = 16;
constexpr int EFFECT_VORTEX_CROSSFADE = 17;
constexpr int EFFECT_VORTEX_FADE_IN = 18;
constexpr int EFFECT_SCATTER_IN = 19;
constexpr int EFFECT_SCATTER_OUT = 20;
constexpr int EFFECT_SPIRAL_IN = 21;
constexpr int EFFECT_WAVE = 22;
constexpr int EFFECT_WAVE_INVERTED = 23;
constexpr int EFFECT_WAVE_CROSSFADE = 24;
constexpr int EFFECT_WAVE_WIPE = 25;
constexpr int EFFECT_STREAKS_LEFT = 26;
constexpr int EFFECT_STREAKS_TOP = 27;
constexpr int EFFECT_ROLL_DOWN = 28;
constexpr int EFFECT_ROLL_RIGHT = 29;
constexpr int EFFECT_BLINDS_OUTWARD = 30;
constexpr int EFFECT_BLINDS_INWARD = 31;
constexpr int EFFECT_MASK_FADE = 32;
constexpr int EFFECT_ZOOM_IN = 33;
constexpr int EFFECT_ZOOM_IN_FADE = 34;
constexpr int EFFECT_ZOOM_OUT = 35;
constexpr int EFFECT_RIPPLE = 36;
constexpr int EFFECT_INTERLACE_INVERT = 37;
constexpr int EFFECT_DEPIXELATE = 38;
constexpr int EFFECT_IRIS = 39;
constexpr int EFFECT_MASK_WIPE = 40;  // 40 to 59: masks 01 to 20
constexpr int EFFECT_STREAKS_RIGHT = 60;
constexpr int EFFECT_STREAKS_BOTTOM = 61;
constexpr int EFFECT_SOFT_WIPE_RIGHT = 62;
constexpr int EFFECT_SOFT_WIPE_LEFT = 63;
constexpr int EFFECT_SOFT_WIPE_DOWN = 64;
constexpr int EFFECT_SOFT_WIPE_UP = 65;
constexpr int EFFECT_SOFT_WIPE_OUT_X = 66;
constexpr int EFFECT_SOFT_WIPE_OUT_Y = 67;
constexpr int EFFECT_CROSSFADE_OFFSET = 68;
constexpr int EFFECT_MASK_WIPE_30 = 69;
constexpr int EFFECT_MASK_WIPE_31 = 70;
constexpr int EFFECT_WEDGE_DOWN = 71;
constexpr int EFFECT_WEDGE_UP = 72;
constexpr int EFFECT_FADE_VIA_GREY = 73;
constexpr int EFFECT_DIAGONAL_BAND = 74;
constexpr int EFFECT_ANTIDIAGONAL_BAND = 75;
constexpr int EFFECT_CROSS_BANDS = 76;
constexpr int EFFECT_DIAMOND_BANDS = 77;
constexpr int EFFECT_ROW_BANDS = 78;
constexpr int EFFECT_COLUMN_BANDS = 79;

#define VN_EFFECT_ROUTINE(name)                                                                            \
    int name(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w, int h, int progress, \
             uint8_t flag)

// Cross-fades and dissolves.
VN_EFFECT_ROUTINE(DrawCrossFade);
VN_EFFECT_ROUTINE(DrawInterlaceFade);
VN_EFFECT_ROUTINE(DrawDitherDissolve);
VN_EFFECT_ROUTINE(DrawInterlaceInvert);
VN_EFFECT_ROUTINE(DrawCrossFadeOffset);
VN_EFFECT_ROUTINE(DrawFadeViaGrey);
// Mask wipes.
VN_EFFECT_ROUTINE(DrawMaskFade);
VN_EFFECT_ROUTINE(DrawMaskWipe);
// Hard-edged wipes.
VN_EFFECT_ROUTINE(DrawBlindsRight);
VN_EFFECT_ROUTINE(DrawBlindsLeft);
VN_EFFECT_ROUTINE(DrawBlindsDown);
VN_EFFECT_ROUTINE(DrawBlindsUp);
VN_EFFECT_ROUTINE(DrawRevealFromCentreX);
VN_EFFECT_ROUTINE(DrawRevealFromSides);
VN_EFFECT_ROUTINE(DrawRevealFromCentreY);
VN_EFFECT_ROUTINE(DrawRevealFromTopBottom);
VN_EFFECT_ROUTINE(DrawRevealFromCentre);
VN_EFFECT_ROUTINE(DrawRevealFromCorner);
VN_EFFECT_ROUTINE(DrawRollDown);
VN_EFFECT_ROUTINE(DrawRollRight);
VN_EFFECT_ROUTINE(DrawBlindsOutward);
VN_EFFECT_ROUTINE(DrawBlindsInward);
VN_EFFECT_ROUTINE(DrawIris);
VN_EFFECT_ROUTINE(DrawWedgeDown);
VN_EFFECT_ROUTINE(DrawWedgeUp);
VN_EFFECT_ROUTINE(DrawDiagonalBand);
VN_EFFECT_ROUTINE(DrawAntiDiagonalBand);
VN_EFFECT_ROUTINE(DrawCrossBands);
VN_EFFECT_ROUTINE(DrawDiamondBands);
// Streaks, soft edges and bands.
VN_EFFECT_ROUTINE(DrawStreaksLeft);
VN_EFFECT_ROUTINE(DrawStreaksTop);
VN_EFFECT_ROUTINE(DrawStreaksRight);
VN_EFFECT_ROUTINE(DrawStreaksBottom);
VN_EFFECT_ROUTINE(DrawSoftWipeRight);
VN_EFFECT_ROUTINE(DrawSoftWipeLeft);
VN_EFFECT_ROUTINE(DrawSoftWipeDown);
VN_EFFECT_ROUTINE(DrawSoftWipeUp);
VN_EFFECT_ROUTINE(DrawSoftWipeOutX);
VN_EFFECT_ROUTINE(DrawSoftWipeOutY);
VN_EFFECT_ROUTINE(DrawRowBands);
VN_EFFECT_ROUTINE(DrawColumnBands);
// Mosaic, jitter, wave and zoom.
VN_EFFECT_ROUTINE(DrawJitterIn);
VN_EFFECT_ROUTINE(DrawJitterOut);
VN_EFFECT_ROUTINE(DrawPixelate);
VN_EFFECT_ROUTINE(DrawDepixelate);
VN_EFFECT_ROUTINE(DrawWave);
VN_EFFECT_ROUTINE(DrawWaveInverted);
VN_EFFECT_ROUTINE(DrawWaveCrossFade);
VN_EFFECT_ROUTINE(DrawWaveWipe);
VN_EFFECT_ROUTINE(DrawZoomIn);
VN_EFFECT_ROUTINE(DrawZoomInFade);
VN_EFFECT_ROUTINE(DrawZoomOut);
// Twist, scatter, spiral and ripple.
VN_EFFECT_ROUTINE(DrawVortexZoom);
VN_EFFECT_ROUTINE(DrawVortexCrossFade);
VN_EFFECT_ROUTINE(DrawVortexFadeIn);
VN_EFFECT_ROUTINE(DrawScatterIn);
VN_EFFECT_ROUTINE(DrawScatterOut);
VN_EFFECT_ROUTINE(DrawSpiralIn);
VN_EFFECT_ROUTINE(DrawRipple);

// Draws one step of effect number `effect`; numbers outside 0 to 79 draw
// the cross-fade.  A missing (null) destination, new or old picture draws
// nothing and returns 0, except that the offset cross-fade
// (EFFECT_CROSSFADE_OFFSET) without an old picture blends into the
// destination's own content.  Returns the routine's result.  The routines
// themselves never clear the destination: callers put the old picture there
// before the first step and finish with their own copy of the new picture.
int RunEffect(int effect, CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w, int h,
              int progress, uint8_t flag);

struct EffectEntry {
    EffectRoutine routine;
    int number;
};
extern const EffectEntry g_effectTable[EFFECT_COUNT];
