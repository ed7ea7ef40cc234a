// The plain models of the twist, ripple and block kernels.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/effects/EffectTables.h"
#include "graphics/effects/TransitionMath.h"
#include "graphics/effects/TwistKernels.h"

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr int CHANNELS = 3;

uint8_t* RowOf(EffectPlane plane, int j) { return plane.first + plane.pitch * j; }

// (a * b) >> 16 of the 64-bit product; the twist's terms fit 32 bits.
int32_t MulShift16(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} * b) >> 16); }

// With p from 0 to 256 the weights sum to 256, so no clamp is needed: FadeOut with p = 64, d = 200
// and s = 100 gives (12800 + 19200) >> 8 = 125.
void MixTwisted(uint8_t* d, const uint8_t* s, TwistMix mix, int p)
{
    for (int c = 0; c < CHANNELS; ++c) {
        switch (mix) {
        case TwistMix::Copy: d[c] = s[c]; break;
        case TwistMix::FadeOut: d[c] = static_cast<uint8_t>((p * d[c] + (256 - p) * s[c]) >> 8); break;
        case TwistMix::FadeIn: d[c] = static_cast<uint8_t>((p * s[c] + (256 - p) * d[c]) >> 8); break;
        }
    }
}

}  // namespace

void TwistSpanC(EffectPlane dst, SourcePicture src, const TwistGeometry& g, int py, int first, int last)
{
    // The row is held inside the table here; the columns arrive already limited in g.column.
    const int32_t* distanceRow = g_effectTables->distance[std::min(std::abs(py - g.cy), EFFECT_DISTANCE_ROWS - 1)];
    uint8_t* out = RowOf(dst, py);
    const int32_t zy = g.zoomY[py];
    // The copy must precede the loop: the fades read d, and pixels whose source point falls
    // outside keep what it left.
    if (g.base.first) std::memcpy(out + PIXEL_BYTES * first, RowOf(g.base, py) + PIXEL_BYTES * first,
                                  static_cast<size_t>(last - first) * PIXEL_BYTES);
    for (int px = first; px < last; ++px) {
        // The distance must not exceed d0, or the index turns negative. With d0 = 0xA0000 and
        // distance 0x38000 the ring is 0x68000 >> 16 = 6.
        const int ring = (g.d0 - distanceRow[g.column[px]]) >> 16;
        const int32_t cf = g.ringCos[ring];
        const int32_t sf = g.ringSin[ring];
        const int32_t zx = g.zoomX[px];
        // Each product is shifted, rounding down, before the sum; one shift of the combined sum
        // could land a pixel away and differ from the vector versions.
        const int sx = g.cx + MulShift16(cf, zx) - MulShift16(sf, zy);
        const int sy = g.cy + MulShift16(cf, zy) + MulShift16(sf, zx);
        if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
        MixTwisted(out + PIXEL_BYTES * px, src.bits + sy * src.pitch + ptrdiff_t{sx} * PIXEL_BYTES, g.mix, g.p);
    }
}

void TwistAreaC(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    for (int py = 0; py < g.height; ++py) TwistSpanC(dst, src, g, py, 0, g.width);
}

void RippleShiftRowC(uint32_t* row, int ay, int first, int last, const int32_t* amp)
{
    const int32_t* distanceRow = g_effectTables->distance[ay];
    for (int ax = first; ax < last; ++ax) {
        const int l = (distanceRow[ax] >> 16) + 1;
        // Multiplying first keeps the fraction: ax = 3, amp[l] = 7 and l = 5 give 21 / 5 = 4,
        // where 3 * (7 / 5) would give 3.
        const int ddx = ax * amp[l] / l;
        const int ddy = ay * amp[l] / l;
        // The mask stops the sign bits of a negative ddx from spilling into ddy: -2 and 3 pack as
        // 0x0003FFFE.
        row[ax] = (static_cast<uint32_t>(ddx) & 0xFFFF) | (static_cast<uint32_t>(ddy) << 16);
    }
}

void RippleShiftsC(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    // Both bounds are inclusive and rows are packed without gaps, so a reader's shiftsPitch must
    // be maxAx + 1.
    for (int ay = 0; ay <= maxAy; ++ay)
        RippleShiftRowC(shifts + static_cast<ptrdiff_t>(ay) * (maxAx + 1), ay, 0, maxAx + 1, amp);
}

void RippleSpanC(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g, int j,
                 int first, int last)
{
    const int dy = j - g.cy;
    const uint32_t* row = g.shifts + static_cast<ptrdiff_t>(std::abs(dy)) * g.shiftsPitch;
    uint8_t* out = RowOf(dst, j);
    const uint8_t* old = RowOf(oldPic, j);
    const int p = g.p;
    for (int k = first; k < last; ++k) {
        const int dx = k - g.cx;
        const uint32_t q = row[std::abs(dx)];
        // The table covers one quadrant, so the sign is restored from 16 bits and then mirrored: a
        // low half of 0xFFFE is -2, and becomes 2 left of the centre.
        const int ddx = dx < 0 ? -static_cast<int16_t>(q) : static_cast<int16_t>(q);
        const int ddy = dy < 0 ? -static_cast<int16_t>(q >> 16) : static_cast<int16_t>(q >> 16);
        // Wrapping comes before clamping, so a sum of 32770 becomes -32766 and samples column 0,
        // not maxX.
        const int sx = ClampInt(Low16(k + ddx), 0, g.maxX);
        const int sy = ClampInt(Low16(j + ddy), 0, g.maxY);
        const uint8_t* s = newPic.bits + sy * newPic.pitch + ptrdiff_t{sx} * PIXEL_BYTES;
        for (int c = 0; c < CHANNELS; ++c) {
            // The old byte is read before the same byte is written, which lets oldPic be dst. The
            // mirrored ddy also shifts brightness: s = old = 255, p = 128 and ddy = -5 give 127 +
            // 127 - 10 = 244.
            const int v = ((s[c] * p) >> 8) + ((old[PIXEL_BYTES * k + c] * (256 - p)) >> 8) + 2 * ddy;
            out[PIXEL_BYTES * k + c] = static_cast<uint8_t>(ClampInt(v, 0, 255));
        }
    }
}

void RippleAreaC(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    for (int j = 0; j < g.height; ++j) RippleSpanC(dst, oldPic, newPic, g, j, 0, g.width);
}

// The weights sum to 255 but the shift divides by 256, so s = d = 255 at a = 128 gives 127 + 126 =
// 253.
void BlendBlockC(EffectPlane dst, EffectPlane src, int w, int h, int a)
{
    for (int j = 0; j < h; ++j) {
        uint8_t* d = RowOf(dst, j);
        const uint8_t* s = RowOf(src, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES) {
            for (int c = 0; c < CHANNELS; ++c)
                d[i + c] = static_cast<uint8_t>(std::min(255, ((s[i + c] * a) >> 8) + ((d[i + c] * (255 - a)) >> 8)));
            d[i + CHANNELS] = 0;
        }
    }
}
