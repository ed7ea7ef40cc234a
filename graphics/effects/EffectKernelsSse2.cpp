// The SSE2 kernels: four pixels per register.
#include "graphics/effects/EffectKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "graphics/effects/EffectKernelsSimd.h"
#include "graphics/effects/EffectVector128.h"

using effect_vector::V128;

// Each function in this branch instantiates a shared kernel template with V128. V128 lives in an
// unnamed namespace, so every instantiation is private to this file and the linker cannot merge it
// with one built for another instruction set. The width goes through unrounded: with w = 10, two
// registers cover 8 pixels and the 2 left over are for the template to handle.
void CrossFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // V128 loads and stores with the unaligned intrinsics, so plane rows need no 16-byte
    // alignment.
    effect_simd::CrossFade<V128>(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::CrossFadeOffset<V128>(dst, newPic, oldPic, w, h, p);
}
// There is no old plane here, so any old pixels the blend needs must already be in dst. The
// weights arrive as a bare pointer without a length; the caller must supply as many as the
// template reads.
void RampBlendAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    effect_simd::RampBlend<V128>(dst, newPic, w, h, weights);
}
void ColumnSpanCopyAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom) {
    effect_simd::ColumnSpanCopy<V128>(dst, newPic, w, h, firstRow, top, bottom);
}
void InterlaceFadeAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    effect_simd::InterlaceFade<V128>(dst, newPic, w, h, p);
}
void InterlaceInvertAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::InterlaceInvert<V128>(dst, newPic, oldPic, w, h, p);
}
// The four int arguments share one type, so swapping a size with a first row or column would still
// compile.
void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    effect_simd::Dither<V128>(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::FadeViaGrey<V128>(dst, newPic, oldPic, w, h, p);
}
// All four planes have the same type too; only their order tells the mask from the pictures.
void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    effect_simd::MaskWipe<V128>(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    effect_simd::MaskFade<V128>(dst, newPic, oldPic, mask, w, h, p);
}

#else  // no SSE2: the plain kernels stand in

// This branch repeats the same names and signatures over the plain kernels, so callers link
// whether or not __SSE2__ is defined. The choice is made at compile time, and a changed signature
// has to be changed in both branches.
void CrossFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    CrossFadeAreaC(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    CrossFadeOffsetAreaC(dst, newPic, oldPic, w, h, p);
}
void RampBlendAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    RampBlendAreaC(dst, newPic, w, h, weights);
}
void ColumnSpanCopyAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom) {
    ColumnSpanCopyAreaC(dst, newPic, w, h, firstRow, top, bottom);
}
void InterlaceFadeAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    InterlaceFadeAreaC(dst, newPic, w, h, p);
}
void InterlaceInvertAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    InterlaceInvertAreaC(dst, newPic, oldPic, w, h, p);
}
void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    DitherAreaC(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    FadeViaGreyAreaC(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    MaskWipeAreaC(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    MaskFadeAreaC(dst, newPic, oldPic, mask, w, h, p);
}

#endif
