// Pixel kernels of the twist and the ripple, which sample a source picture
// at a computed place for every destination pixel, and the block kernels of
// the scatter and the spiral.
//
// Like the other effect kernels each exists as a plain model (suffix C),
// which spells out the arithmetic, and as vector versions that give the
// same bytes four (Sse2) or eight (Avx2) pixels at a time, the twist and
// the ripple also sixteen (Avx512); the unsuffixed name picks the widest
// version the processor runs.  Everything a kernel
// can work out once per step (the angle of every ring of the twist, the
// zoomed column offsets, the ripple's displacements) is handed in as a
// table.  No kernel may be given a destination that is also its source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/effects/EffectKernels.h"

// How a twisted source pixel s is mixed into the destination pixel d
// (blue, green and red; the alpha byte is left).
enum class TwistMix {
    Copy,     // d := s
    FadeOut,  // d := (p * d + (256 - p) * s) >> 8
    FadeIn,   // d := (p * s + (256 - p) * d) >> 8
};

// A picture the kernels sample: its pixels and size.
struct SourcePicture {
    const uint8_t* bits;
    ptrdiff_t pitch;
    int width;
    int height;
};

// One step of the twist over the area (0, 0, width, height) of the
// destination plane.  The destination pixel (px, py) lies at the offset
// (px - cx, py - cy) from the centre and at the ring
// r = (d0 - distance[row(py)][column[px]]) >> 16, whose angle gives the
// cosine and sine factors ringCos[r] and ringSin[r].  Its offsets as the
// twist uses them are zoomX[px] and zoomY[py]; the source point is
//   (cx + (cf * zx >> 16) - (sf * zy >> 16), cy + (cf * zy >> 16) + (sf * zx >> 16))
// with every product taken in 64 bits.  A source point outside the source
// leaves the destination pixel.  With a base plane every destination pixel
// of the area is first copied from it (whole, alpha included), in the same
// pass.
struct TwistGeometry {
    int width;
    int height;
    int cx;
    int cy;
    int32_t d0;
    const int32_t* column;   // per destination column: the distance column, held inside the table
    const int32_t* zoomX;    // per destination column
    const int32_t* zoomY;    // per destination row
    const int32_t* ringCos;  // per ring 0 .. d0 >> 16 (see TwistRingCount)
    const int32_t* ringSin;
    TwistMix mix;
    int p;                   // the progress the mix weighs by
    EffectPlane base;        // first null: none
};

// The vector twist reads the ring tables TWIST_RING_WINDOW entries at a time
// from the lowest ring of a register on: they hold TwistRingCount(d0)
// entries, those past d0 >> 16 unused.
constexpr int TWIST_RING_WINDOW = 32;
inline int TwistRingCount(int32_t d0) { return (d0 >> 16) + 1 + TWIST_RING_WINDOW; }

void TwistAreaC(EffectPlane dst, SourcePicture src, const TwistGeometry& g);
void TwistAreaSse2(EffectPlane dst, SourcePicture src, const TwistGeometry& g);
void TwistAreaAvx2(EffectPlane dst, SourcePicture src, const TwistGeometry& g);
void TwistAreaAvx512(EffectPlane dst, SourcePicture src, const TwistGeometry& g);
// The model for the columns [first, last) of row py only (the vector
// versions hand it the ends of their rows).
void TwistSpanC(EffectPlane dst, SourcePicture src, const TwistGeometry& g, int py, int first, int last);

// The ripple's displacement of the pixel at the offset (ax, ay) >= 0 from
// its centre, packed as ddx in the low and ddy in the high 16 bits: with
// l = (distance[ay][ax] >> 16) + 1, ddx = ax * amp[l] / l and
// ddy = ay * amp[l] / l, truncated.  `shifts` receives rows 0 .. maxAy of
// maxAx + 1 entries each.  amp holds an entry for every l the rows reach
// and RIPPLE_AMP_WINDOW more past the largest, which the vector versions
// read (and do not use) as they look up a register's entries at once.
constexpr int RIPPLE_AMP_WINDOW = TWIST_RING_WINDOW;  // the same table lookup
void RippleShiftsC(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp);
void RippleShiftsSse2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp);
void RippleShiftsAvx2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp);
void RippleShiftsAvx512(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp);
// The model for the entries [first, last) of row ay only.
void RippleShiftRowC(uint32_t* row, int ay, int first, int last, const int32_t* amp);

// One step of the ripple over (0, 0, width, height) around (cx, cy): the
// pixel (k, j) displaced by the shift of (|k - cx|, |j - cy|) with the signs
// of k - cx and j - cy samples the new picture at
// (clamp(Low16(k + ddx), 0, maxX), clamp(Low16(j + ddy), 0, maxY)), and
// per colour byte dst = clamp((new * p >> 8) + (old * (256 - p) >> 8) + 2 * ddy, 0, 255).
// The old plane may be the destination.
struct RippleGeometry {
    int width;
    int height;
    int cx;
    int cy;
    int maxX;
    int maxY;
    const uint32_t* shifts;  // rows of shiftsPitch entries, as RippleShifts makes them
    int shiftsPitch;
    int p;                   // 1 to 255
};

void RippleAreaC(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g);
void RippleAreaSse2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g);
void RippleAreaAvx2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g);
void RippleAreaAvx512(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g);
void RippleSpanC(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g, int j,
                 int first, int last);

// A block of w x h pixels (w at most 4) of the source blended over the
// destination at opacity a (1 to 255) as the blend blit does it: per colour
// byte min(255, (s * a >> 8) + (d * (255 - a) >> 8)), alpha byte 0.
void BlendBlockC(EffectPlane dst, EffectPlane src, int w, int h, int a);
void BlendBlockSse2(EffectPlane dst, EffectPlane src, int w, int h, int a);

// True when the AVX-512 kernels may run.
bool TwistKernelsUseAvx512();

// The widest of a kernel's versions the processor runs.
#define VN_TWIST_KERNEL(name, ...)                                    \
    (TwistKernelsUseAvx512() ? name##Avx512(__VA_ARGS__)              \
     : EffectKernelsUseAvx2() ? name##Avx2(__VA_ARGS__) : name##Sse2(__VA_ARGS__))

inline void TwistArea(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    VN_TWIST_KERNEL(TwistArea, dst, src, g);
}
inline void RippleShifts(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    VN_TWIST_KERNEL(RippleShifts, shifts, maxAx, maxAy, amp);
}
inline void RippleArea(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    VN_TWIST_KERNEL(RippleArea, dst, oldPic, newPic, g);
}
#undef VN_TWIST_KERNEL
inline void BlendBlock(EffectPlane dst, EffectPlane src, int w, int h, int a) { BlendBlockSse2(dst, src, w, h, a); }
