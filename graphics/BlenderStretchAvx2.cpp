// AVX2 forms of the smooth stretch's vector steps: eight pixels per step,
// with the arithmetic of the SSE2 steps (every step stays inside its
// 128-bit half, except the spreading of each pixel's weights).  Only this
// file is compiled for AVX2, and its steps run only on processors that
// report it.
#include "graphics/BlenderKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "graphics/CpuFeatures.h"

VN_BEGIN_AVX2

namespace {

using Reg = __m256i;

inline Reg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
inline void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }

// The divisor of one call: 1/size for the float quotient, and the size for
// the remainder's correction above FAST_DIVIDE_LIMIT.
struct Divisor {
    __m256 inverse;
    Reg size;
    Reg sizeMinusOne;
    bool exact;  // the float quotient needs no correction
};

constexpr int FAST_DIVIDE_LIMIT = 16384;

inline Divisor MakeDivisor(int size)
{
    return {_mm256_set1_ps(1.0f / static_cast<float>(size)), _mm256_set1_epi32(size), _mm256_set1_epi32(size - 1),
            size < FAST_DIVIDE_LIMIT};
}

// floor(n / size) in each 32-bit lane for 0 <= n <= 255 * size, as the SSE2
// step computes it: the float quotient of n + 1/2, corrected by the
// remainder for large sizes.
inline Reg Divide(Reg n, const Divisor& d)
{
    const __m256 biased = _mm256_add_ps(_mm256_cvtepi32_ps(n), _mm256_set1_ps(0.5f));
    Reg q = _mm256_cvttps_epi32(_mm256_mul_ps(biased, d.inverse));
    if (d.exact) {
        return q;
    }
    const Reg r = _mm256_sub_epi32(n, _mm256_madd_epi16(q, d.size));
    q = _mm256_add_epi32(q, _mm256_srai_epi32(r, 31));
    return _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, d.sizeMinusOne));
}

// The four pixels' quotients of (cur, next) pairs weighted per 32-bit lane,
// packed back into eight pixels.  cl/ch and xl/xh hold the bytes of the
// current and next pixels widened to 16 bits; w0 to w3 the weight pairs of
// pixels (0, 4), (1, 5), (2, 6) and (3, 7).
inline Reg Quotients(Reg c, Reg x, Reg w0, Reg w1, Reg w2, Reg w3, const Divisor& d)
{
    const Reg zero = _mm256_setzero_si256();
    const Reg cl = _mm256_unpacklo_epi8(c, zero);
    const Reg ch = _mm256_unpackhi_epi8(c, zero);
    const Reg xl = _mm256_unpacklo_epi8(x, zero);
    const Reg xh = _mm256_unpackhi_epi8(x, zero);
    const Reg q0 = Divide(_mm256_madd_epi16(_mm256_unpacklo_epi16(cl, xl), w0), d);
    const Reg q1 = Divide(_mm256_madd_epi16(_mm256_unpackhi_epi16(cl, xl), w1), d);
    const Reg q2 = Divide(_mm256_madd_epi16(_mm256_unpacklo_epi16(ch, xh), w2), d);
    const Reg q3 = Divide(_mm256_madd_epi16(_mm256_unpackhi_epi16(ch, xh), w3), d);
    return _mm256_packus_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
}

}  // namespace

int InterpolateRowAvx2(const uint32_t* srow, int width, const int32_t* pos, const int32_t* next,
                       const uint32_t* packed, int n, int size, uint32_t* out)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Divisor d = MakeDivisor(size);
    const int* row = reinterpret_cast<const int*>(srow);
    // Each pixel's weight pair spread to the lanes of its four channels.
    const Reg spread0 = _mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4);
    const Reg spread1 = _mm256_setr_epi32(1, 1, 1, 1, 5, 5, 5, 5);
    const Reg spread2 = _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6);
    const Reg spread3 = _mm256_setr_epi32(3, 3, 3, 3, 7, 7, 7, 7);
    const Reg eight = _mm256_set1_epi32(8);
    const Reg one = _mm256_set1_epi32(1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Reg p = _mm256_loadu_si256(reinterpret_cast<const Reg*>(pos + i));
        const Reg q = _mm256_loadu_si256(reinterpret_cast<const Reg*>(next + i));
        // Enlargements take eight pixels from within nine source pixels:
        // one load and a permutation each for the current and the next
        // pixels, where the nine lie inside the row.
        const int first = pos[i];
        const Reg rel = _mm256_sub_epi32(p, _mm256_set1_epi32(first));
        const int near = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(eight, rel)));
        const int following = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, _mm256_add_epi32(p, one))));
        Reg c, x;
        if (near == 0xFF && following == 0xFF && first + 9 <= width) {
            c = _mm256_permutevar8x32_epi32(Load(srow + first), rel);
            x = _mm256_permutevar8x32_epi32(Load(srow + first + 1), rel);
        } else {
            c = _mm256_i32gather_epi32(row, p, 4);
            x = _mm256_i32gather_epi32(row, q, 4);
        }
        const Reg w = Load(packed + i);
        const Reg h = Quotients(c, x, _mm256_permutevar8x32_epi32(w, spread0), _mm256_permutevar8x32_epi32(w, spread1),
                                _mm256_permutevar8x32_epi32(w, spread2), _mm256_permutevar8x32_epi32(w, spread3), d);
        // The alpha bytes of the source do not take part.
        Store(out + i, _mm256_and_si256(h, _mm256_set1_epi32(0x00FFFFFF)));
    }
    return i;
}

int LerpRowsAvx2(const uint32_t* cur, const uint32_t* nxt, int n, int o, int w, int size, uint32_t* out)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Divisor d = MakeDivisor(size);
    const Reg weights = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(w) << 16) | static_cast<uint32_t>(o)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Store(out + i, Quotients(Load(cur + i), Load(nxt + i), weights, weights, weights, weights, d));
    }
    return i;
}

int MixRowAvx2(uint32_t* dst, const uint32_t* v, int n, uint32_t level)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Reg keep = _mm256_set1_epi16(static_cast<short>(255 - level));
    const Reg take = _mm256_set1_epi16(static_cast<short>(level));
    const Reg zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Reg dv = Load(dst + i);
        const Reg vv = Load(v + i);
        const Reg lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), keep),
                                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(vv, zero), take)),
                                         8);
        const Reg hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), keep),
                                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(vv, zero), take)),
                                         8);
        Store(dst + i, _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF)));
    }
    return i;
}

int KeepAlphaRowAvx2(uint32_t* dst, const uint32_t* v, int n)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Reg alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Store(dst + i, _mm256_or_si256(_mm256_and_si256(Load(dst + i), alpha), Load(v + i)));
    }
    return i;
}

VN_END_AVX2

#else  // not x86: no AVX2 forms

int InterpolateRowAvx2(const uint32_t*, int, const int32_t*, const int32_t*, const uint32_t*, int, int, uint32_t*)
{
    return 0;
}
int LerpRowsAvx2(const uint32_t*, const uint32_t*, int, int, int, int, uint32_t*) { return 0; }
int MixRowAvx2(uint32_t*, const uint32_t*, int, uint32_t) { return 0; }
int KeepAlphaRowAvx2(uint32_t*, const uint32_t*, int) { return 0; }

#endif
