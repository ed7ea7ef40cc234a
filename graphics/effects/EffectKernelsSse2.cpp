// The SSE2 kernels: four pixels per register.
#include "graphics/effects/EffectKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "graphics/effects/EffectKernelsSimd.h"

namespace {

struct V128 {
    using Reg = __m128i;
    static constexpr int PIXELS = 4;
    static Reg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Reg Zero() { return _mm_setzero_si128(); }
    static Reg Set16(int16_t v) { return _mm_set1_epi16(v); }
    static Reg Set32(int32_t v) { return _mm_set1_epi32(v); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg UnpackLo32(Reg a, Reg b) { return _mm_unpacklo_epi32(a, b); }
    static Reg UnpackHi32(Reg a, Reg b) { return _mm_unpackhi_epi32(a, b); }
    static Reg Pack16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg MulHiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    static Reg Min16(Reg a, Reg b) { return _mm_min_epi16(a, b); }
    static Reg Max16(Reg a, Reg b) { return _mm_max_epi16(a, b); }
    static Reg Srli16(Reg a, int n) { return _mm_srli_epi16(a, n); }
    static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg Srli32(Reg a, int n) { return _mm_srli_epi32(a, n); }
    static Reg Slli32(Reg a, int n) { return _mm_slli_epi32(a, n); }
    static Reg CmpGt32(Reg a, Reg b) { return _mm_cmpgt_epi32(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
};

}  // namespace

void CrossFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::CrossFade<V128>(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::CrossFadeOffset<V128>(dst, newPic, oldPic, w, h, p);
}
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
void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    effect_simd::Dither<V128>(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::FadeViaGrey<V128>(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    effect_simd::MaskWipe<V128>(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    effect_simd::MaskFade<V128>(dst, newPic, oldPic, mask, w, h, p);
}

#else  // no SSE2: the plain kernels stand in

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
