// The SSE2 integer register of the vector effect kernels (4 pixels of
// 32 bits), as the kernel templates use it: one static function per
// operation.  Each file that includes it gets its own copy, in an unnamed
// namespace, compiled for that file's instruction set.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace effect_vector {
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
}  // namespace effect_vector
