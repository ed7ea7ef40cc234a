// Integer helpers of the geometric transitions (wipes, streaks, mosaics,
// waves, zooms, twists, scatters and the ripple).
//
// The transitions compute in 32-bit signed arithmetic: products wrap, shifts
// of negative values are arithmetic and divisions truncate.  MulWrap gives
// the wrapping product without relying on signed overflow; Low16 keeps the
// low 16 bits of a value as a signed number, as the routines do where they
// store a step in a 16-bit variable.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "graphics/effects/EffectTables.h"

class CDib;

// The fixed screen area of the transitions that ignore their rectangle.
constexpr int TRANSITION_SCREEN_WIDTH = 800;
constexpr int TRANSITION_SCREEN_HEIGHT = 600;

inline int32_t MulWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t SubWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t Low16(int32_t value) { return static_cast<int16_t>(value); }

// v limited to [lo, hi]; lo wins when the range is empty.
inline int ClampInt(int v, int lo, int hi)
{
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// The distance element for the offset (dx, dy): row |dy|, column |dx|, each
// index held inside the table so that any rectangle reads a valid element.
// The block must exist.
inline int32_t EffectDistance(int dx, int dy)
{
    int64_t ax = std::llabs(static_cast<long long>(dx));
    int64_t ay = std::llabs(static_cast<long long>(dy));
    if (ax > EFFECT_DISTANCE_COLUMNS - 1) ax = EFFECT_DISTANCE_COLUMNS - 1;
    if (ay > EFFECT_DISTANCE_ROWS - 1) ay = EFFECT_DISTANCE_ROWS - 1;
    return g_effectTables->distance[ay][ax];
}

// The finishing step shared by most transitions: the new picture's
// rectangle (x, y, w, h) copied in place; its truth value (1).
int FinishTransition(CDib* dst, const CDib* newPic, int x, int y, int w, int h);
