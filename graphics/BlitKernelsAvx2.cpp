// AVX2 forms of the vector pixel buffer's alpha copy, blend and alpha
// blend: eight pixels per step, with the arithmetic of the SSE2 kernels
// (every step stays inside its 128-bit half).  Only this file is compiled
// for AVX2, and its kernels run only on processors that report it; each
// draws the whole groups of eight at the start of a row and leaves the
// rest to the caller.
#include "graphics/BlitKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "graphics/CpuFeatures.h"

VN_BEGIN_AVX2

namespace {

using Reg = __m256i;

inline Reg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
inline void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
inline Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }

// The even bytes (B, R) and the odd bytes (G, A) of each pixel as (v << 8)
// in 16-bit lanes; results come back from the same lanes.
inline Reg EvenHigh(Reg v) { return _mm256_slli_epi16(v, 8); }
inline Reg OddHigh(Reg v) { return _mm256_and_si256(v, _mm256_set1_epi16(static_cast<short>(0xFF00))); }
inline Reg Join(Reg even, Reg odd) { return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)); }
inline Reg Min255(Reg v) { return _mm256_min_epi16(v, _mm256_set1_epi16(255)); }
inline Reg ColourOnly(Reg v) { return _mm256_and_si256(v, _mm256_set1_epi32(0x00FFFFFF)); }
inline Reg Spread(Reg a32) { return _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16)); }

// floor(S * ws / 256) + floor(D * wd / 256) in the even and odd lanes.
inline Reg MixEven(Reg s, Reg d, Reg ws, Reg wd)
{
    return _mm256_add_epi16(_mm256_mulhi_epu16(EvenHigh(s), ws), _mm256_mulhi_epu16(EvenHigh(d), wd));
}
inline Reg MixOdd(Reg s, Reg d, Reg ws, Reg wd)
{
    return _mm256_add_epi16(_mm256_mulhi_epu16(OddHigh(s), ws), _mm256_mulhi_epu16(OddHigh(d), wd));
}

struct AlphaClass {
    Reg a32;
    Reg opaque;
    Reg clear;
    int opaqueBits;
    int clearBits;
};

constexpr int ALL = 0xFF;

inline AlphaClass Classify(Reg s)
{
    AlphaClass c;
    c.a32 = _mm256_srli_epi32(s, 24);
    c.opaque = _mm256_cmpeq_epi32(c.a32, _mm256_set1_epi32(255));
    c.clear = _mm256_cmpeq_epi32(c.a32, _mm256_setzero_si256());
    c.opaqueBits = _mm256_movemask_ps(_mm256_castsi256_ps(c.opaque));
    c.clearBits = _mm256_movemask_ps(_mm256_castsi256_ps(c.clear));
    return c;
}

struct Factors {
    Reg fdEven, fdOdd;
    Reg fsEven, fsOdd;
    Reg fsEvenHigh, fsOddHigh;        // fs << 8
    Reg fdInvEvenHigh, fdInvOddHigh;  // (255 - fd) << 8
};

// A factor's B and R weights in the even lanes, its G weight in the odd ones.
inline Reg EvenFactor(uint32_t f) { return _mm256_set1_epi32(static_cast<int>((f & 0xFF) | (((f >> 16) & 0xFF) << 16))); }
inline Reg OddFactor(uint32_t f) { return _mm256_set1_epi32(static_cast<int>((f >> 8) & 0xFF)); }

inline Factors MakeFactors(const BlitParams& p)
{
    const uint32_t fdInv = ~p.dstFactor & 0x00FFFFFF;
    Factors f;
    f.fdEven = EvenFactor(p.dstFactor);
    f.fdOdd = OddFactor(p.dstFactor);
    f.fsEven = EvenFactor(p.srcFactor);
    f.fsOdd = OddFactor(p.srcFactor);
    f.fsEvenHigh = _mm256_slli_epi16(f.fsEven, 8);
    f.fsOddHigh = _mm256_slli_epi16(f.fsOdd, 8);
    f.fdInvEvenHigh = _mm256_slli_epi16(EvenFactor(fdInv), 8);
    f.fdInvOddHigh = _mm256_slli_epi16(OddFactor(fdInv), 8);
    return f;
}

inline Reg Blend8(Reg s, Reg d, const Factors& f)
{
    return Join(Min255(MixEven(s, d, f.fsEven, f.fdEven)), Min255(MixOdd(s, d, f.fsOdd, f.fdOdd)));
}

// A' = A, 256 for 255: ws = A'*Fs/256 and wd = 255 - A'*(255 - Fd)/256.
inline Reg AlphaBlend8(Reg s, Reg d, const Factors& f, const AlphaClass& c)
{
    const Reg ap = Spread(_mm256_sub_epi32(c.a32, c.opaque));
    const Reg k255 = _mm256_set1_epi16(255);
    const Reg wsEven = _mm256_mulhi_epu16(ap, f.fsEvenHigh);
    const Reg wsOdd = _mm256_mulhi_epu16(ap, f.fsOddHigh);
    const Reg wdEven = _mm256_sub_epi16(k255, _mm256_mulhi_epu16(ap, f.fdInvEvenHigh));
    const Reg wdOdd = _mm256_sub_epi16(k255, _mm256_mulhi_epu16(ap, f.fdInvOddHigh));
    return ColourOnly(Join(Min255(MixEven(s, d, wsEven, wdEven)), Min255(MixOdd(s, d, wsOdd, wdOdd))));
}

}  // namespace

int RowAlphaAvx2(uint32_t* dst, const uint32_t* src, int n)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Reg s = Load(src + i);
        const AlphaClass c = Classify(s);
        if (c.clearBits == ALL) {
            continue;  // fully transparent pixels leave the destination
        }
        if (c.opaqueBits == ALL) {
            Store(dst + i, s);
            continue;
        }
        const Reg d = Load(dst + i);
        const Reg ws = Spread(c.a32);
        const Reg wd = _mm256_sub_epi16(_mm256_set1_epi16(256), ws);
        const Reg mixed = ColourOnly(Join(MixEven(s, d, ws, wd), MixOdd(s, d, ws, wd)));
        Store(dst + i, Select(c.opaque, s, Select(c.clear, d, mixed)));
    }
    return i;
}

int RowBlendAvx2(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Factors f = MakeFactors(p);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Store(dst + i, Blend8(Load(src + i), Load(dst + i), f));
    }
    return i;
}

int RowAlphaBlendAvx2(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Factors f = MakeFactors(p);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Reg s = Load(src + i);
        const AlphaClass c = Classify(s);
        if (c.clearBits == ALL) {
            continue;
        }
        const Reg d = Load(dst + i);
        const Reg mixed = c.opaqueBits == ALL ? Blend8(s, d, f) : AlphaBlend8(s, d, f, c);
        Store(dst + i, Select(c.clear, d, mixed));
    }
    return i;
}

// Where eight pixels take their sources from one row within sixteen
// columns of the first (a zoom, a shear or a mild turn), two loads and
// permutations replace the gather; `end` is the number of pixels readable
// from base.
constexpr int PREFETCH_ROWS = 8;

int GatherWarpAvx2(uint32_t* out, const uint32_t* base, int pitch, int end, uint32_t u, uint32_t v, uint32_t du,
                   uint32_t dv, int n)
{
    if (!CpuHasAvx2()) {
        return 0;
    }
    const Reg steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    Reg us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(du))));
    Reg vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(dv))));
    const Reg du8 = _mm256_set1_epi32(static_cast<int>(du * 8u));
    const Reg dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8u));
    const Reg pitches = _mm256_set1_epi32(pitch);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Reg rows = _mm256_srli_epi32(vs, 20);
        const Reg cols = _mm256_srli_epi32(us, 20);
        const int row0 = _mm256_cvtsi256_si32(rows);
        const int col0 = _mm256_cvtsi256_si32(cols);
        const Reg rel = _mm256_sub_epi32(cols, _mm256_set1_epi32(col0));
        const int oneRow = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(rows, _mm256_set1_epi32(row0))));
        const int near = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(16), rel)));
        const int ahead = _mm256_movemask_ps(_mm256_castsi256_ps(rel));  // sign bits: columns left of the first
        const int first = row0 * pitch + col0;
        // Warps read the source along slanted lines that the next rows of
        // the destination read again a few rows further down: fetching
        // those early hides the memory latency.
        _mm_prefetch(reinterpret_cast<const char*>(base + first + PREFETCH_ROWS * pitch), _MM_HINT_T0);
        if (oneRow == ALL && near == ALL && ahead == 0 && first <= end - 16) {
            // Columns 0 to 7 from the first eight pixels, 8 to 15 from the next eight.
            const Reg low = _mm256_permutevar8x32_epi32(Load(base + first), rel);
            const Reg high = _mm256_permutevar8x32_epi32(Load(base + first + 8), rel);
            Store(out + i, Select(_mm256_cmpgt_epi32(rel, _mm256_set1_epi32(7)), high, low));
        } else {
            const Reg index = _mm256_add_epi32(_mm256_mullo_epi32(rows, pitches), cols);
            Store(out + i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4));
        }
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
    }
    return i;
}

VN_END_AVX2

#else  // not x86: no AVX2 forms

int RowAlphaAvx2(uint32_t*, const uint32_t*, int) { return 0; }
int RowBlendAvx2(uint32_t*, const uint32_t*, int, const BlitParams&) { return 0; }
int RowAlphaBlendAvx2(uint32_t*, const uint32_t*, int, const BlitParams&) { return 0; }
int GatherWarpAvx2(uint32_t*, const uint32_t*, int, int, uint32_t, uint32_t, uint32_t, uint32_t, int) { return 0; }

#endif
