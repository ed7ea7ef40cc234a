// The AVX2 integer register of the vector effect kernels (8 pixels of
// 32 bits), as the kernel templates use it: one static function per
// operation.  Each file that includes it gets its own copy, in an unnamed
// namespace, compiled for that file's instruction set.  Include it only
// where AVX2 code is being compiled (after the file's target switch).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace effect_vector {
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
}  // namespace effect_vector
