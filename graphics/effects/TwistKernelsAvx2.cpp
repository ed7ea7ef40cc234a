// The AVX2 twist and ripple kernels: eight pixels per register, with the
// processor's gathers and signed 64-bit lane products.  Only this file is
// compiled for AVX2, and its kernels run only on processors that report it
// (EffectKernelsUseAvx2).
#include "graphics/effects/TwistKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "graphics/CpuFeatures.h"
#include "graphics/effects/EffectTables.h"

VN_BEGIN_AVX2

#include "graphics/effects/EffectVector256.h"
#include "graphics/effects/TwistKernelsSimd.h"

namespace {

struct V256 : effect_vector::V256 {
    using Float = __m256;
    static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
    static Reg Srai32(Reg a, int n) { return _mm256_srai_epi32(a, n); }
    static Reg Reverse32(Reg a) { return _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }
    static Reg Mullo32(Reg a, Reg b) { return _mm256_mullo_epi32(a, b); }
    static Reg Min32(Reg a, Reg b) { return _mm256_min_epi32(a, b); }
    static Reg Max32(Reg a, Reg b) { return _mm256_max_epi32(a, b); }
    // Bits 16 to 47 of the signed 64-bit lane products.
    static Reg MulShift16(Reg a, Reg b)
    {
        const Reg even = _mm256_srli_epi64(_mm256_mul_epi32(a, b), 16);
        const Reg odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), 16);
        return _mm256_blend_epi32(even, odd, 0xAA);
    }
    // table[index] for indices 0 to 15, from two registers.
    static Reg LookupWindow(const int32_t* table, Reg index)
    {
        const Reg lo = _mm256_permutevar8x32_epi32(Load(reinterpret_cast<const uint8_t*>(table)), index);
        const Reg hi = _mm256_permutevar8x32_epi32(Load(reinterpret_cast<const uint8_t*>(table + 8)), index);
        return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
    }
    static Reg Gather32(const int32_t* table, Reg index) { return _mm256_i32gather_epi32(table, index, 4); }
    // Pixels at the indices where `mask` is set, `fallback` elsewhere; the
    // other lanes read nothing.
    static Reg GatherPixels(const uint8_t* bits, Reg index, Reg mask, Reg fallback)
    {
        return _mm256_mask_i32gather_epi32(fallback, reinterpret_cast<const int*>(bits), index, mask, 4);
    }
    // Pixels at the indices, which lie close together: lane by lane, which
    // is faster than the processor's gather when the pixels are in the cache.
    static Reg GatherNearPixels(const uint8_t* bits, Reg index)
    {
        alignas(32) int32_t i[PIXELS];
        _mm256_store_si256(reinterpret_cast<__m256i*>(i), index);
        const int32_t* pixels = reinterpret_cast<const int32_t*>(bits);
        return _mm256_setr_epi32(pixels[i[0]], pixels[i[1]], pixels[i[2]], pixels[i[3]], pixels[i[4]], pixels[i[5]],
                                 pixels[i[6]], pixels[i[7]]);
    }
    static Float ToFloat(Reg a) { return _mm256_cvtepi32_ps(a); }
    static Float MulF(Float a, Float b) { return _mm256_mul_ps(a, b); }
    static Float DivF(Float a, Float b) { return _mm256_div_ps(a, b); }
    static Reg Truncate(Float a) { return _mm256_cvttps_epi32(a); }
};

}  // namespace

void TwistAreaAvx2(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    twist_simd::Twist<V256>(dst, src, g);
}
void RippleShiftsAvx2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    twist_simd::RippleShiftsOf<V256>(shifts, maxAx, maxAy, amp);
}
void RippleAreaAvx2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    twist_simd::Ripple<V256>(dst, oldPic, newPic, g);
}

VN_END_AVX2

#else

void TwistAreaAvx2(EffectPlane dst, SourcePicture src, const TwistGeometry& g) { TwistAreaSse2(dst, src, g); }
void RippleShiftsAvx2(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    RippleShiftsSse2(shifts, maxAx, maxAy, amp);
}
void RippleAreaAvx2(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    RippleAreaSse2(dst, oldPic, newPic, g);
}

#endif
