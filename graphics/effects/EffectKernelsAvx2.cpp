// The AVX2 kernels: eight pixels per register, the same algorithm as the
// SSE2 kernels (every step stays inside its 128-bit half, so unpacking and
// packing pair up as they do there).  Only this file is compiled for AVX2,
// and its kernels run only on processors that report it.
#include "graphics/effects/EffectKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "graphics/CpuFeatures.h"

bool EffectKernelsUseAvx2() { return CpuHasAvx2(); }

VN_BEGIN_AVX2

#include "graphics/effects/EffectKernelsSimd.h"

namespace {

struct V256 {
    using Reg = __m256i;
    static constexpr int PIXELS = 8;
    static Reg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Reg Zero() { return _mm256_setzero_si256(); }
    static Reg Set16(int16_t v) { return _mm256_set1_epi16(v); }
    static Reg Set32(int32_t v) { return _mm256_set1_epi32(v); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg UnpackLo32(Reg a, Reg b) { return _mm256_unpacklo_epi32(a, b); }
    static Reg UnpackHi32(Reg a, Reg b) { return _mm256_unpackhi_epi32(a, b); }
    static Reg Pack16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg MulHiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    static Reg Min16(Reg a, Reg b) { return _mm256_min_epi16(a, b); }
    static Reg Max16(Reg a, Reg b) { return _mm256_max_epi16(a, b); }
    static Reg Srli16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
    static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    static Reg Srli32(Reg a, int n) { return _mm256_srli_epi32(a, n); }
    static Reg Slli32(Reg a, int n) { return _mm256_slli_epi32(a, n); }
    static Reg CmpGt32(Reg a, Reg b) { return _mm256_cmpgt_epi32(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
};

}  // namespace

void CrossFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::CrossFade<V256>(dst, newPic, oldPic, w, h, p);
}
void CrossFadeOffsetAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::CrossFadeOffset<V256>(dst, newPic, oldPic, w, h, p);
}
void RampBlendAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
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
    effect_simd::InterlaceInvert<V256>(dst, newPic, oldPic, w, h, p);
}
void DitherAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    effect_simd::Dither<V256>(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    effect_simd::FadeViaGrey<V256>(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    effect_simd::MaskWipe<V256>(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    effect_simd::MaskFade<V256>(dst, newPic, oldPic, mask, w, h, p);
}

VN_END_AVX2

#else  // not x86: the SSE2 names carry the plain kernels already

bool EffectKernelsUseAvx2() { return false; }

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
