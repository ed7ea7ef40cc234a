// The blend library's row kernels: the one-pixel model and the SSE2 form.
// As in the blits, floor(v * w / 256) of a channel v is the high half of
// (v << 8) * w; levels above 255 are split into their two bytes.
#include "graphics/BlenderKernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

void AddModel(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    // Pixels go strictly left to right, each reading memory the previous ones may have written.
    // ForEachRow relies on this for overlapping rows of one picture.
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t d = dst[i];
        // The source is stored before the destination, so when both are the same pixel the sum is
        // what remains.
        src[i] = s & 0x00FFFFFF;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            // Level 128, S 200 and D 180 give 180 + 100 = 280, held to 255.
            out |= std::min(255u, Channel(d, c) + ((level * Channel(s, c)) >> 8)) << (8 * c);
        }
        dst[i] = out;
    }
}

void MultiplyModel(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t d = dst[i];
        uint32_t out = d & 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            const uint32_t dc = Channel(d, c);
            // The two shares together stay below 256, so no clamp is needed and no carry reaches
            // the next channel. Level 128, S 200, D 100: 200*100/256 = 78, then 39 + 49 = 88.
            out |= (((level * ((Channel(s, c) * dc) >> 8)) >> 8) + (((255 - level) * dc) >> 8)) << (8 * c);
        }
        dst[i] = out;
    }
}

void AddAlphaModel(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 0) {
            // A skipped pixel keeps its own alpha byte too, while a drawn one ends with alpha 0.
            continue;
        }
        const uint32_t d = dst[i];
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t weighted = (Channel(s, c) * a) >> 8;
            out |= std::min(255u, Channel(d, c) + ((level * weighted) >> 8)) << (8 * c);
        }
        dst[i] = out;
    }
}

void DimModel(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // The mask wraps instead of saturating: level 384 with S 200 gives 300, stored as 44.
            out |= (((level * Channel(s, c)) >> 8) & 0xFF) << (8 * c);
        }
        dst[i] = out;
    }
}

}  // namespace

// All four members have the same function type, so an order differing from the struct's fields
// would still compile.
extern const BlenderKernelSet g_blenderKernelsModel = {AddModel, MultiplyModel, AddAlphaModel, DimModel};

#if defined(__SSE2__)

namespace {

// Unaligned access is needed because a clipped row can start at any pixel.
inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Widens eight bytes to 16-bit lanes holding v << 8; `hi` picks pixels 2 and 3 instead of 0 and 1.
// An unsigned high multiply by w then yields v*w/256 directly.
inline __m128i High(__m128i v, bool hi)
{
    return hi ? _mm_unpackhi_epi8(_mm_setzero_si128(), v) : _mm_unpacklo_epi8(_mm_setzero_si128(), v);
}
inline __m128i Low(__m128i v, bool hi)
{
    return hi ? _mm_unpackhi_epi8(v, _mm_setzero_si128()) : _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
inline __m128i ColourMask() { return _mm_set1_epi32(0x00FFFFFF); }

// floor(level * v / 256) per 16-bit lane of values v (below 256) for a
// level of up to 65535: level_hi * v + floor(level_lo * v / 256).
inline __m128i ScaleWide(__m128i v, __m128i levelHi, __m128i levelLoHigh)
{
    // The sum fits a lane even at the extremes: v 255 with level 65535 gives 65025 + 254 = 65279.
    return _mm_add_epi16(_mm_mullo_epi16(v, levelHi), _mm_mulhi_epu16(v, levelLoHigh));
}

// Each group of four is loaded before anything is stored, so rows of one picture shifted by a few
// pixels would read stale values here; identical rows work.
void AddVector(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    // StretchAddRect passes 256, which also works: (v << 8) * 256 >> 16 is v again.
    const __m128i l = _mm_set1_epi16(static_cast<short>(level));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i d = Load(dst + i);
        const __m128i t = _mm_packus_epi16(_mm_mulhi_epu16(High(s, false), l), _mm_mulhi_epu16(High(s, true), l));
        Store(src + i, _mm_and_si128(s, ColourMask()));
        Store(dst + i, _mm_and_si128(_mm_adds_epu8(d, t), ColourMask()));
    }
    // The model finishes the zero to three pixels left over.
    AddModel(dst + i, src + i, n - i, level);
}

void MultiplyVector(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    const __m128i l = _mm_set1_epi16(static_cast<short>(level));
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - level));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i d = Load(dst + i);
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i product = _mm_mulhi_epu16(High(s, h != 0), Low(d, h != 0));
            // The product, at most 254, is shifted up again so that the second high multiply also
            // divides by 256.
            half[h] = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(product, 8), l),
                                    _mm_mulhi_epu16(High(d, h != 0), inv));
        }
        const __m128i mixed = _mm_packus_epi16(half[0], half[1]);
        // The alpha lanes were computed along with the colours, so the destination's own alpha is
        // put back here.
        Store(dst + i, _mm_or_si128(_mm_and_si128(mixed, ColourMask()), _mm_andnot_si128(ColourMask(), d)));
    }
    MultiplyModel(dst + i, src + i, n - i, level);
}

void AddAlphaVector(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    // The level is split because a byte times a level above 255 can exceed 16 bits before the
    // division.
    const __m128i levelHi = _mm_set1_epi16(static_cast<short>(level >> 8));
    const __m128i levelLoHigh = _mm_set1_epi16(static_cast<short>((level & 0xFF) << 8));
    const __m128i k255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i a32 = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a32, _mm_setzero_si128());
        if (_mm_movemask_ps(_mm_castsi128_ps(clear)) == 0xF) {
            // With four transparent source pixels the destination is neither read nor written.
            continue;
        }
        const __m128i d = Load(dst + i);
        const __m128i spread = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        // Each pixel's alpha is copied into all four of its 16-bit lanes, pixels 0 and 1 in the
        // first vector, 2 and 3 in the second.
        const __m128i alpha[2] = {_mm_unpacklo_epi32(spread, spread), _mm_unpackhi_epi32(spread, spread)};
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i weighted = _mm_mulhi_epu16(High(s, h != 0), alpha[h]);
            __m128i t = ScaleWide(weighted, levelHi, levelLoHigh);
            // The cap must come before the pack, which reads lanes as signed and would turn 32768
            // and more into 0.
            t = _mm_sub_epi16(t, _mm_subs_epu16(t, k255));  // min(t, 255)
            half[h] = _mm_add_epi16(Low(d, h != 0), t);
        }
        const __m128i mixed = _mm_and_si128(_mm_packus_epi16(half[0], half[1]), ColourMask());
        // Groups can mix both kinds, so pixels with source alpha 0 take back their old destination
        // value, alpha included.
        Store(dst + i, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed)));
    }
    AddAlphaModel(dst + i, src + i, n - i, level);
}

void DimVector(uint32_t* dst, uint32_t* src, int n, uint32_t level)
{
    const __m128i levelHi = _mm_set1_epi16(static_cast<short>(level >> 8));
    const __m128i levelLoHigh = _mm_set1_epi16(static_cast<short>((level & 0xFF) << 8));
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        // Masking to the low byte first keeps the model's wrap-around; the pack alone would
        // saturate 300 to 255 instead of giving 44.
        const __m128i lo = _mm_and_si128(ScaleWide(Low(s, false), levelHi, levelLoHigh), lowByte);
        const __m128i hi = _mm_and_si128(ScaleWide(Low(s, true), levelHi, levelLoHigh), lowByte);
        Store(dst + i, _mm_packus_epi16(lo, hi));
    }
    DimModel(dst + i, src + i, n - i, level);
}

}  // namespace

// GatherRows uses this set directly, since its gathered source row is a separate buffer and cannot
// overlap the destination.
extern const BlenderKernelSet g_blenderKernels = {AddVector, MultiplyVector, AddAlphaVector, DimVector};

#else

// Without SSE2 both sets hold the same functions, so the overlap choice in ForEachRow makes no
// difference.
extern const BlenderKernelSet g_blenderKernels = {AddModel, MultiplyModel, AddAlphaModel, DimModel};

#endif
