// The AVX-512 twist and ripple kernels: sixteen pixels per register, with
// the processor's gathers and 32-entry table lookups.  Sampling a picture
// at computed places costs a gather per register whatever its width, so
// these kernels, whose other work is all per lane, gain most from the wider
// registers.  Only this file is compiled for AVX-512, and its kernels run
// only on processors (and systems) that report it (TwistKernelsUseAvx512).
#include "graphics/effects/TwistKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "graphics/CpuFeatures.h"
#include "graphics/effects/EffectTables.h"

bool TwistKernelsUseAvx512() { return CpuHasAvx512(); }

VN_BEGIN_AVX512

#include "graphics/effects/TwistKernelsSimd.h"

namespace {

// The register as the kernel templates use it.  Comparisons give lane masks
// in a register, as the narrower ones do; the gathers turn them back into
// mask registers.
struct V512 {
    using Reg = __m512i;
    static constexpr int PIXELS = 16;
    static Reg Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint8_t* p, Reg v) { _mm512_storeu_si512(p, v); }
    static Reg Zero() { return _mm512_setzero_si512(); }
    static Reg Set16(int16_t v) { return _mm512_set1_epi16(v); }
    static Reg Set32(int32_t v) { return _mm512_set1_epi32(v); }
    static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm512_andnot_si512(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm512_or_si512(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm512_xor_si512(a, b); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm512_unpacklo_epi8(a, b); }
    static Reg UnpackLo32(Reg a, Reg b) { return _mm512_unpacklo_epi32(a, b); }
    static Reg UnpackHi32(Reg a, Reg b) { return _mm512_unpackhi_epi32(a, b); }
    static Reg Slli32(Reg a, int n) { return _mm512_slli_epi32(a, n); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm512_unpackhi_epi8(a, b); }
    static Reg Pack16(Reg a, Reg b) { return _mm512_packus_epi16(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm512_add_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm512_mullo_epi16(a, b); }
    static Reg MulHiU16(Reg a, Reg b) { return _mm512_mulhi_epu16(a, b); }
    static Reg Srli16(Reg a, int n) { return _mm512_srli_epi16(a, n); }
    static Reg Add32(Reg a, Reg b) { return _mm512_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm512_sub_epi32(a, b); }
    static Reg Srai32(Reg a, int n) { return _mm512_srai_epi32(a, n); }
    static Reg CmpGt32(Reg a, Reg b) { return _mm512_movm_epi32(_mm512_cmpgt_epi32_mask(a, b)); }
    static Reg Reverse32(Reg a)
    {
        return _mm512_permutexvar_epi32(_mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0), a);
    }
    static Reg Mullo32(Reg a, Reg b) { return _mm512_mullo_epi32(a, b); }
    static Reg Min32(Reg a, Reg b) { return _mm512_min_epi32(a, b); }
    static Reg Max32(Reg a, Reg b) { return _mm512_max_epi32(a, b); }
    // Bits 16 to 47 of the signed 64-bit lane products.
    static Reg MulShift16(Reg a, Reg b)
    {
        const Reg even = _mm512_srli_epi64(_mm512_mul_epi32(a, b), 16);
        const Reg odd = _mm512_slli_epi64(_mm512_mul_epi32(_mm512_srli_epi64(a, 32), _mm512_srli_epi64(b, 32)), 16);
        return _mm512_mask_blend_epi32(0xAAAA, even, odd);
    }
    // table[index] for indices 0 to 31, from two registers.
    static Reg LookupWindow(const int32_t* table, Reg index)
    {
        return _mm512_permutex2var_epi32(_mm512_loadu_si512(table), index, _mm512_loadu_si512(table + 16));
    }
    static Reg Gather32(const int32_t* table, Reg index) { return _mm512_i32gather_epi32(index, table, 4); }
    static Reg GatherNearPixels(const uint8_t* bits, Reg index) { return _mm512_i32gather_epi32(index, bits, 4); }
    // Pixels at the indices where `mask` is set, `fallback` elsewhere; the
    // other lanes read nothing.
    using Float = __m512;
    static Float ToFloat(Reg a) { return _mm512_cvtepi32_ps(a); }
    static Float MulF(Float a, Float b) { return _mm512_mul_ps(a, b); }
    static Float DivF(Float a, Float b) { return _mm512_div_ps(a, b); }
    static Reg Truncate(Float a) { return _mm512_cvttps_epi32(a); }
    static Reg GatherPixels(const uint8_t* bits, Reg index, Reg mask, Reg fallback)
    {
        return _mm512_mask_i32gather_epi32(fallback, _mm512_movepi32_mask(mask), index, bits, 4);
    }
};

}  // namespace

void TwistAreaAvx512(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    twist_simd::Twist<V512>(dst, src, g);
}
void RippleShiftsAvx512(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    twist_simd::RippleShiftsOf<V512>(shifts, maxAx, maxAy, amp);
}
void RippleAreaAvx512(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    twist_simd::Ripple<V512>(dst, oldPic, newPic, g);
}

VN_END_AVX512

#else

bool TwistKernelsUseAvx512() { return false; }

void TwistAreaAvx512(EffectPlane dst, SourcePicture src, const TwistGeometry& g) { TwistAreaAvx2(dst, src, g); }
void RippleShiftsAvx512(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    RippleShiftsAvx2(shifts, maxAx, maxAy, amp);
}
void RippleAreaAvx512(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    RippleAreaAvx2(dst, oldPic, newPic, g);
}

#endif
