// The AVX2 kernels: eight pixels per register, the same algorithm as the
// SSE2 kernels (every step stays inside its 128-bit half, so unpacking and
// packing pair up as they do there).  Only this file is compiled for AVX2,
// and its kernels run only on processors that report it.
#include "graphics/effects/EffectKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "graphics/CpuFeatures.h"

// Stands ahead of VN_BEGIN_AVX2 because every unsuffixed wrapper calls it first, also on
// processors without AVX2.
bool EffectKernelsUseAvx2() { return CpuHasAvx2(); }

VN_BEGIN_AVX2

#include "graphics/effects/EffectKernelsSimd.h"
#include "graphics/effects/EffectVector256.h"

using effect_vector::V256;

void CrossFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // For w = 19 each row takes two registers and leaves 3 pixels to CrossFadeAreaC; p outside 1
    // to 255 sends the whole area there.
    effect_simd::CrossFade<V256>(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // Vectorised up to p = 256, where the old picture's factor is 0 and the new colours come
    // through unchanged.
    effect_simd::CrossFadeOffset<V256>(dst, newPic, oldPic, w, h, p);
}
void RampBlendAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    // Weights are not range-checked here, so the caller must keep them in 0 to 255. A weight is as
    // wide as a pixel, so one byte offset serves both.
    effect_simd::RampBlend<V256>(dst, newPic, w, h, weights);
}
void ColumnSpanCopyAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom) {
    effect_simd::ColumnSpanCopy<V256>(dst, newPic, w, h, firstRow, top, bottom);
}
void InterlaceFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    effect_simd::InterlaceFade<V256>(dst, newPic, w, h, p);
}
void InterlaceInvertAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // Inverting flips the alpha byte too, but the merge puts the destination's alpha back.
    effect_simd::InterlaceInvert<V256>(dst, newPic, oldPic, w, h, p);
}
void DitherAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    // Builds one selection register per row and reuses it along the row, which works because eight
    // pixels are two full periods of the pattern.
    effect_simd::Dither<V256>(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // Needs no range check on p, since r is masked to a byte.
    effect_simd::FadeViaGrey<V256>(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    // Computes each weight directly instead of looking it up, after clamping t to -1 to 400 so
    // that the products fit 16-bit lanes.
    effect_simd::MaskWipe<V256>(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    // Only p from 1 to 256 runs in vectors; the rest of the permitted range goes to MaskFadeAreaC
    // for the whole area.
    effect_simd::MaskFade<V256>(dst, newPic, oldPic, mask, w, h, p);
}

VN_END_AVX2

#else  // not x86: the SSE2 names carry the plain kernels already

bool EffectKernelsUseAvx2() { return false; }

// Never chosen by the wrappers here, but they name both versions in one expression, so these
// forwarders must exist for the program to link.
void CrossFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    CrossFadeAreaSse2(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    CrossFadeOffsetAreaSse2(dst, newPic, oldPic, w, h, p);
}
void RampBlendAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    RampBlendAreaSse2(dst, newPic, w, h, weights);
}
void ColumnSpanCopyAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom) {
    ColumnSpanCopyAreaSse2(dst, newPic, w, h, firstRow, top, bottom);
}
void InterlaceFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    InterlaceFadeAreaSse2(dst, newPic, w, h, p);
}
void InterlaceInvertAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    InterlaceInvertAreaSse2(dst, newPic, oldPic, w, h, p);
}
void DitherAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    DitherAreaSse2(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    FadeViaGreyAreaSse2(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    MaskWipeAreaSse2(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    MaskFadeAreaSse2(dst, newPic, oldPic, mask, w, h, p);
}

#endif
