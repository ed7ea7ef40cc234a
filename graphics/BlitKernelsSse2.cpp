// The vector pixel buffer's kernels in SSE2: four pixels per step, each
// channel widened to 16 bits.  A product floor(v * w / 256) of a channel v
// and a weight w (0 to 256) is taken as the high half of (v << 8) * w,
// which is exact, so these kernels give the model's results byte for byte.
// Tails of fewer than four pixels go through the model.
#include <cstring>

#include "graphics/BlitKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

namespace {

const BlitKernelSet& Model() { return g_blitKernelsMmxModel; }

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i GatherPixels(const uint32_t* row, const int32_t* cols)
{
    return _mm_set_epi32(static_cast<int>(row[cols[3]]), static_cast<int>(row[cols[2]]),
                         static_cast<int>(row[cols[1]]), static_cast<int>(row[cols[0]]));
}

// floor(v * w / 256) per 16-bit lane for the channel bytes of two pixels
// (v8 holds each byte in the high half of its lane).
inline __m128i MulWeight(__m128i v8, __m128i w) { return _mm_mulhi_epu16(v8, w); }

// Selects a where mask is set, else b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Masks of the pixels whose alpha is 255 and 0, and as bit sets.
struct AlphaClass {
    __m128i a32;  // each pixel's alpha in its 32-bit lane
    __m128i opaque;
    __m128i clear;
    int opaqueBits;
    int clearBits;
};

inline AlphaClass Classify(__m128i s)
{
    AlphaClass c;
    c.a32 = _mm_srli_epi32(s, 24);
    c.opaque = _mm_cmpeq_epi32(c.a32, _mm_set1_epi32(255));
    c.clear = _mm_cmpeq_epi32(c.a32, _mm_setzero_si128());
    c.opaqueBits = _mm_movemask_ps(_mm_castsi128_ps(c.opaque));
    c.clearBits = _mm_movemask_ps(_mm_castsi128_ps(c.clear));
    return c;
}

// Channel values as (v << 8) in 16-bit lanes, without shuffles: the even
// bytes (B, R) and the odd bytes (G, A) of each pixel.  Weights go into the
// same lanes: the even lanes of a pixel hold its B and R weights, the odd
// lanes its G and A weights.
inline __m128i EvenHigh(__m128i v) { return _mm_slli_epi16(v, 8); }
inline __m128i OddHigh(__m128i v) { return _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF00))); }
// Even and odd results (each at most 255 in its lane) back into pixels.
inline __m128i Join(__m128i even, __m128i odd) { return _mm_or_si128(even, _mm_slli_epi16(odd, 8)); }
inline __m128i Min255(__m128i v) { return _mm_min_epi16(v, _mm_set1_epi16(255)); }
inline __m128i ColourOnly(__m128i v) { return _mm_and_si128(v, _mm_set1_epi32(0x00FFFFFF)); }

// A value below 2^16 in each pixel's 32-bit lane, copied into both halves.
inline __m128i Spread(__m128i a32) { return _mm_or_si128(a32, _mm_slli_epi32(a32, 16)); }

// floor(S * ws / 256) + floor(D * wd / 256) in the even and odd lanes.
inline __m128i MixEven(__m128i s, __m128i d, __m128i ws, __m128i wd)
{
    return _mm_add_epi16(MulWeight(EvenHigh(s), ws), MulWeight(EvenHigh(d), wd));
}
inline __m128i MixOdd(__m128i s, __m128i d, __m128i ws, __m128i wd)
{
    return _mm_add_epi16(MulWeight(OddHigh(s), ws), MulWeight(OddHigh(d), wd));
}

// Alpha copy of four pixels whose alphas are mixed: ws = A, wd = 256 - A
// (the alpha lanes are computed too and cleared at the end).
inline __m128i AlphaMix4(__m128i s, __m128i d, const AlphaClass& c)
{
    const __m128i ws = Spread(c.a32);
    const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(256), ws);
    const __m128i mixed = ColourOnly(Join(MixEven(s, d, ws, wd), MixOdd(s, d, ws, wd)));
    return Select(c.opaque, s, Select(c.clear, d, mixed));
}

// Alpha copy of four pixels: opaque ones copied whole, clear ones kept.
inline __m128i Alpha4(__m128i s, __m128i d)
{
    const AlphaClass c = Classify(s);
    if (c.opaqueBits == 0xF) {
        return s;
    }
    if (c.clearBits == 0xF) {
        return d;
    }
    return AlphaMix4(s, d, c);
}

// Factor weights in the even and odd lanes; the alpha weights are 0.
struct Factors {
    __m128i fdEven, fdOdd;
    __m128i fsEven, fsOdd;
    __m128i fsEvenHigh, fsOddHigh;        // fs << 8
    __m128i fdInvEvenHigh, fdInvOddHigh;  // (255 - fd) << 8
};

inline Factors MakeFactors(const BlitParams& p)
{
    auto even = [](uint32_t f) { return _mm_set1_epi32(static_cast<int>((f & 0xFF) | (((f >> 16) & 0xFF) << 16))); };
    auto odd = [](uint32_t f) { return _mm_set1_epi32(static_cast<int>((f >> 8) & 0xFF)); };
    const uint32_t fdInv = ~p.dstFactor & 0x00FFFFFF;
    Factors f;
    f.fdEven = even(p.dstFactor);
    f.fdOdd = odd(p.dstFactor);
    f.fsEven = even(p.srcFactor);
    f.fsOdd = odd(p.srcFactor);
    f.fsEvenHigh = _mm_slli_epi16(f.fsEven, 8);
    f.fsOddHigh = _mm_slli_epi16(f.fsOdd, 8);
    f.fdInvEvenHigh = _mm_slli_epi16(even(fdInv), 8);
    f.fdInvOddHigh = _mm_slli_epi16(odd(fdInv), 8);
    return f;
}

// Blend of four pixels; sums saturate at 255, alpha becomes 0.
inline __m128i Blend4(__m128i s, __m128i d, const Factors& f)
{
    return Join(Min255(MixEven(s, d, f.fsEven, f.fdEven)), Min255(MixOdd(s, d, f.fsOdd, f.fdOdd)));
}

// Alpha blend of four pixels with A' = A, 256 for 255: ws = A'*Fs/256 and
// wd = 255 - A'*(255 - Fd)/256 as high products of A' and the shifted
// factors.
inline __m128i AlphaBlend4(__m128i s, __m128i d, const Factors& f, const AlphaClass& c)
{
    const __m128i ap = Spread(_mm_sub_epi32(c.a32, c.opaque));
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i wsEven = _mm_mulhi_epu16(ap, f.fsEvenHigh);
    const __m128i wsOdd = _mm_mulhi_epu16(ap, f.fsOddHigh);
    const __m128i wdEven = _mm_sub_epi16(k255, _mm_mulhi_epu16(ap, f.fdInvEvenHigh));
    const __m128i wdOdd = _mm_sub_epi16(k255, _mm_mulhi_epu16(ap, f.fdInvOddHigh));
    return ColourOnly(
        Join(Min255(MixEven(s, d, wsEven, wdEven)), Min255(MixOdd(s, d, wsOdd, wdOdd))));
}

void RowKeyed(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    const __m128i key = _mm_set1_epi32(static_cast<int>(p.key));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i skip = _mm_cmpeq_epi32(s, key);
        Store(dst + i, Select(skip, Load(dst + i), s));
    }
    Model().row[BLIT_KEYED](dst + i, src + i, n - i, p);
}

void RowCopy(uint32_t* dst, const uint32_t* src, int n, const BlitParams&)
{
    // The driver sends no row here whose destination starts inside its
    // source further right, so a move gives the left-to-right result.
    std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

void RowAlpha(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    int i = RowAlphaAvx2(dst, src, n);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const AlphaClass c = Classify(s);
        if (c.clearBits == 0xF) {
            continue;  // fully transparent pixels leave the destination
        }
        Store(dst + i, c.opaqueBits == 0xF ? s : AlphaMix4(s, Load(dst + i), c));
    }
    Model().row[BLIT_ALPHA](dst + i, src + i, n - i, p);
}

void RowBlend(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    const Factors f = MakeFactors(p);
    int i = RowBlendAvx2(dst, src, n, p);
    // Two groups per step: both are loaded before either is stored.
    for (; i + 8 <= n; i += 8) {
        const __m128i s0 = Load(src + i);
        const __m128i s1 = Load(src + i + 4);
        const __m128i d0 = Load(dst + i);
        const __m128i d1 = Load(dst + i + 4);
        Store(dst + i, Blend4(s0, d0, f));
        Store(dst + i + 4, Blend4(s1, d1, f));
    }
    for (; i + 4 <= n; i += 4) {
        Store(dst + i, Blend4(Load(src + i), Load(dst + i), f));
    }
    Model().row[BLIT_BLEND](dst + i, src + i, n - i, p);
}

void RowAlphaBlend(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    const Factors f = MakeFactors(p);
    int i = RowAlphaBlendAvx2(dst, src, n, p);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const AlphaClass c = Classify(s);
        if (c.clearBits == 0xF) {
            continue;  // fully transparent pixels leave the destination
        }
        const __m128i d = Load(dst + i);
        // With alpha 255 the weights are the factors themselves.
        const __m128i mixed =
            c.opaqueBits == 0xF ? Blend4(s, d, f) : AlphaBlend4(s, d, f, c);
        Store(dst + i, Select(c.clear, d, mixed));
    }
    Model().row[BLIT_ALPHA_BLEND](dst + i, src + i, n - i, p);
}

void GatherAlpha(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Store(dst + i, Alpha4(GatherPixels(row, cols + i), Load(dst + i)));
    }
    Model().gather[BLIT_ALPHA](dst + i, row, cols + i, n - i, p);
}

void GatherBlend(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    const Factors f = MakeFactors(p);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Store(dst + i, Blend4(GatherPixels(row, cols + i), Load(dst + i), f));
    }
    Model().gather[BLIT_BLEND](dst + i, row, cols + i, n - i, p);
}

// Stretched alpha blends treat every pixel, fully transparent ones too.
void GatherAlphaBlend(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    const Factors f = MakeFactors(p);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = GatherPixels(row, cols + i);
        const __m128i d = Load(dst + i);
        const AlphaClass c = Classify(s);
        Store(dst + i, c.opaqueBits == 0xF ? Blend4(s, d, f) : AlphaBlend4(s, d, f, c));
    }
    Model().gather[BLIT_ALPHA_BLEND](dst + i, row, cols + i, n - i, p);
}

void GatherKeyed(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    Model().gather[BLIT_KEYED](dst, row, cols, n, p);
}

void GatherCopy(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    Model().gather[BLIT_COPY](dst, row, cols, n, p);
}

}  // namespace

extern const BlitKernelSet g_blitKernelsMmx = {
    {RowKeyed, RowCopy, RowAlpha, RowBlend, RowAlphaBlend},
    {GatherKeyed, GatherCopy, GatherAlpha, GatherBlend, GatherAlphaBlend},
    &g_blitKernelsMmxModel,
};

#else  // no SSE2: the model itself

namespace {

template <int OP>
void ModelRow(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    g_blitKernelsMmxModel.row[OP](dst, src, n, p);
}

template <int OP>
void ModelGather(uint32_t* dst, const uint32_t* row, const int32_t* cols, int n, const BlitParams& p)
{
    g_blitKernelsMmxModel.gather[OP](dst, row, cols, n, p);
}

}  // namespace

extern const BlitKernelSet g_blitKernelsMmx = {
    {ModelRow<0>, ModelRow<1>, ModelRow<2>, ModelRow<3>, ModelRow<4>},
    {ModelGather<0>, ModelGather<1>, ModelGather<2>, ModelGather<3>, ModelGather<4>},
    &g_blitKernelsMmxModel,
};

#endif
