// The SSE2 twist, ripple and block kernels: four pixels per register.
// SSE2 has no gathers, no 32-bit lane product and no signed 64-bit product:
// the gathers load lane by lane, and the products are built from unsigned
// 32 x 32 -> 64-bit ones.
#include "graphics/effects/TwistKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "graphics/effects/EffectVector128.h"
#include "graphics/effects/TwistKernelsSimd.h"

namespace {

struct V128 : effect_vector::V128 {
    using Float = __m128;
    static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
    static Reg Srai32(Reg a, int n) { return _mm_srai_epi32(a, n); }
    static Reg Reverse32(Reg a) { return _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 1, 2, 3)); }
    // Signed 32-bit minimum and maximum, which SSE2 lacks, by comparison.
    static Reg Min32(Reg a, Reg b)
    {
        const Reg greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
    }
    static Reg Max32(Reg a, Reg b)
    {
        const Reg greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
    }
    // The low 32 bits of each lane product (the operands are non-negative
    // and small where it is used, but the low half is the same for any).
    static Reg Mullo32(Reg a, Reg b)
    {
        const Reg even = _mm_mul_epu32(a, b);
        const Reg odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                  _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    }
    // Bits 16 to 47 of the signed 64-bit lane products: those of the
    // unsigned products, less 2^32 * (b where a < 0, a where b < 0).
    static Reg MulShift16(Reg a, Reg b)
    {
        const Reg mask = _mm_set_epi32(0, -1, 0, -1);
        const Reg even = _mm_srli_epi64(_mm_mul_epu32(a, b), 16);
        const Reg odd = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32)), 16);
        const Reg unsignedPart = _mm_or_si128(_mm_and_si128(even, mask), _mm_andnot_si128(mask, odd));
        const Reg fix = _mm_add_epi32(_mm_and_si128(_mm_srai_epi32(a, 31), b), _mm_and_si128(_mm_srai_epi32(b, 31), a));
        return _mm_sub_epi32(unsignedPart, _mm_slli_epi32(fix, 16));
    }
    static Reg Gather32(const int32_t* table, Reg index)
    {
        alignas(16) int32_t i[PIXELS];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
        return _mm_set_epi32(table[i[3]], table[i[2]], table[i[1]], table[i[0]]);
    }
    static Reg LookupWindow(const int32_t* table, Reg index) { return Gather32(table, index); }
    // Pixels at the indices where `mask` is set, `fallback` elsewhere.
    static Reg GatherPixels(const uint8_t* bits, Reg index, Reg mask, Reg fallback)
    {
        alignas(16) int32_t i[PIXELS];
        alignas(16) int32_t m[PIXELS];
        alignas(16) uint32_t v[PIXELS];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
        _mm_store_si128(reinterpret_cast<__m128i*>(m), mask);
        _mm_store_si128(reinterpret_cast<__m128i*>(v), fallback);
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(bits);
        for (int k = 0; k < PIXELS; ++k)
            if (m[k] != 0) v[k] = pixels[i[k]];
        return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
    }
    static Reg GatherNearPixels(const uint8_t* bits, Reg index)
    {
        alignas(16) int32_t i[PIXELS];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
        const int32_t* pixels = reinterpret_cast<const int32_t*>(bits);
        return _mm_setr_epi32(pixels[i[0]], pixels[i[1]], pixels[i[2]], pixels[i[3]]);
    }
    static Float ToFloat(Reg a) { return _mm_cvtepi32_ps(a); }
    static Float MulF(Float a, Float b) { return _mm_mul_ps(a, b); }
    static Float DivF(Float a, Float b) { return _mm_div_ps(a, b); }
    static Reg Truncate(Float a) { return _mm_cvttps_epi32(a); }
};

}  // namespace

void TwistAreaSse2(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    twist_simd::Twist<V128>(dst, src, g);
}
void RippleShiftsSse2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    twist_simd::RippleShiftsOf<V128>(shifts, maxAx, maxAy, amp);
}
void RippleAreaSse2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    twist_simd::Ripple<V128>(dst, oldPic, newPic, g);
}

// One row of four pixels per register: (s * a) >> 8 and (d * (255 - a)) >> 8
// as high halves of 16-bit products, the sum packed with saturation.
void BlendBlockSse2(EffectPlane dst, EffectPlane src, int w, int h, int a)
{
    if (w != 4 || a < 1 || a > 255) {
        BlendBlockC(dst, src, w, h, a);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i fs = _mm_set1_epi16(static_cast<int16_t>(a));
    const __m128i fd = _mm_set1_epi16(static_cast<int16_t>(255 - a));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (int j = 0; j < h; ++j) {
        uint8_t* d = dst.first + dst.pitch * j;
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.first + src.pitch * j));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), fs),
                                         _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, o), fd));
        const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), fs),
                                         _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, o), fd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
    }
}

#else

void TwistAreaSse2(EffectPlane dst, SourcePicture src, const TwistGeometry& g) { TwistAreaC(dst, src, g); }
void RippleShiftsSse2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    RippleShiftsC(shifts, maxAx, maxAy, amp);
}
void RippleAreaSse2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    RippleAreaC(dst, oldPic, newPic, g);
}
void BlendBlockSse2(EffectPlane dst, EffectPlane src, int w, int h, int a) { BlendBlockC(dst, src, w, h, a); }

#endif
