// The SSE2 kernels: four pixels per step in 16-bit lanes, the same bytes as
// the plain kernels.  Products of a byte and a level of up to 256 fit an
// unsigned 16-bit lane, so (i*p) >> 8 is a low multiply and a shift; signed
// products such as (new - old)*w are split into their high and low halves
// and recombined into bits 8 to 23, which is the arithmetic shift by 8.
// The last one to three pixels of a row go through the plain kernel.
#include "graphics/effects/EffectKernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr int STEP_PIXELS = 4;

EffectPlane Offset(EffectPlane plane, int pixels) { return {plane.first + pixels * PIXEL_BYTES, plane.pitch}; }
uint8_t* Row(EffectPlane plane, int j) { return plane.first + plane.pitch * j; }

__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The colour bytes of each pixel (the alpha byte clear).
__m128i ColourMask() { return _mm_set1_epi32(0x00FFFFFF); }

// Colour bytes from `colour`, alpha bytes from `keep`.
__m128i MergeAlpha(__m128i colour, __m128i keep) {
    const __m128i mask = ColourMask();
    return _mm_or_si128(_mm_and_si128(colour, mask), _mm_andnot_si128(mask, keep));
}

// (a*b) >> 8 for signed 16-bit lanes whose exact result fits 16 bits.
__m128i MulShift8(__m128i a, __m128i b) {
    const __m128i lo = _mm_mullo_epi16(a, b);
    const __m128i hi = _mm_mulhi_epi16(a, b);
    return _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8));
}

// Runs `step` over each group of four pixels of every row and the plain
// kernel `tail` over the remaining pixels of the row.
template <typename Step, typename Tail>
void ForEachGroup(int w, int h, Step step, Tail tail) {
    const int whole = w - w % STEP_PIXELS;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < whole; i += STEP_PIXELS) step(j, i * PIXEL_BYTES);
        if (whole < w) tail(j, whole, w - whole);
    }
}

// Blend of two unpacked halves: old + ((new - old)*weight >> 8).
__m128i BlendHalf(__m128i n, __m128i o, __m128i weight) {
    return _mm_add_epi16(o, MulShift8(_mm_sub_epi16(n, o), weight));
}

// Weights held in 32-bit lanes (one per pixel) spread over the four
// 16-bit channel lanes of each pixel: the low and the high two pixels.
void SpreadWeights(__m128i w32, __m128i* low, __m128i* high) {
    const __m128i pairs = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
    *low = _mm_unpacklo_epi32(pairs, pairs);
    *high = _mm_unpackhi_epi32(pairs, pairs);
}

}  // namespace

void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    if (p < 1 || p > 256) {
        CrossFadeOffsetAreaC(dst, newPic, oldPic, w, h, p);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i fn = _mm_set1_epi16(static_cast<int16_t>(p));
    const __m128i fo = _mm_set1_epi16(static_cast<int16_t>(256 - p));
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = Load(Row(newPic, j) + off);
            const __m128i o = Load(Row(oldPic, j) + off);
            const __m128i keep = Load(d);
            auto half = [&](__m128i nh, __m128i oh) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(nh, fn), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(oh, fo), 8));
            };
            const __m128i lo = half(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(o, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(o, zero));
            Store(d, MergeAlpha(_mm_packus_epi16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            CrossFadeOffsetAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i),
                                 Offset({Row(oldPic, j), 0}, i), n, 1, p);
        });
}

void InterlaceFadeAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    if (p < 1 || p > 255) {
        InterlaceFadeAreaC(dst, newPic, w, h, p);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i level = _mm_set1_epi16(static_cast<int16_t>(p));
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = Load(Row(newPic, j) + off);
            const __m128i keep = Load(d);
            auto half = [&](__m128i nh, __m128i dh) {
                const __m128i tn = _mm_srli_epi16(_mm_mullo_epi16(nh, level), 8);
                const __m128i td = _mm_srli_epi16(_mm_mullo_epi16(dh, level), 8);
                return _mm_and_si128(_mm_sub_epi16(_mm_add_epi16(dh, tn), td), lowByte);
            };
            const __m128i lo = half(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(keep, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(keep, zero));
            Store(d, MergeAlpha(_mm_packus_epi16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            InterlaceFadeAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i), n, 1, p);
        });
}

void InterlaceInvertAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    if (p < 1 || p > 255) {
        InterlaceInvertAreaC(dst, newPic, oldPic, w, h, p);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i fn = _mm_set1_epi16(static_cast<int16_t>(p));
    const __m128i fo = _mm_set1_epi16(static_cast<int16_t>(256 - p));
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = _mm_xor_si128(Load(Row(newPic, j) + off), all);  // 255 - new
            const __m128i o = Load(Row(oldPic, j) + off);
            const __m128i keep = Load(d);
            auto half = [&](__m128i nh, __m128i oh) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(nh, fn), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(oh, fo), 8));
            };
            const __m128i lo = half(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(o, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(o, zero));
            Store(d, MergeAlpha(_mm_packus_epi16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            InterlaceInvertAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i),
                                 Offset({Row(oldPic, j), 0}, i), n, 1, p);
        });
}

void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    for (int j = 0; j < h; ++j) {
        const int row = (firstRow + j) & 3;
        // The row's selection of four consecutive pixels, starting at the
        // area's first column.
        int32_t lanes[STEP_PIXELS];
        for (int k = 0; k < STEP_PIXELS; ++k) {
            const int column = (firstColumn + k) & 3;
            lanes[k] = ((pattern >> (4 * (3 - column) + (3 - row))) & 1) ? 0x00FFFFFF : 0;
        }
        const __m128i select = _mm_setr_epi32(lanes[0], lanes[1], lanes[2], lanes[3]);
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const int whole = w - w % STEP_PIXELS;
        for (int i = 0; i < whole; i += STEP_PIXELS) {
            const int off = i * PIXEL_BYTES;
            const __m128i mixed = _mm_or_si128(_mm_and_si128(select, Load(n + off)),
                                               _mm_andnot_si128(select, Load(d + off)));
            Store(d + off, mixed);
        }
        if (whole < w)
            DitherAreaC(Offset({d, 0}, whole), Offset({Row(newPic, j), 0}, whole), w - whole, 1, row,
                        firstColumn + whole, pattern);
    }
}

void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i third = _mm_set1_epi16(static_cast<int16_t>(0xAAAB));  // n/3 = (n*0xAAAB) >> 17
    const __m128i r = _mm_set1_epi16(static_cast<int16_t>((2 * p) & 255));
    const bool towardGrey = p < 128;
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = Load(Row(newPic, j) + off);
            const __m128i o = Load(Row(oldPic, j) + off);
            const __m128i keep = Load(d);
            // Grey of each new pixel, then spread over its three colour bytes.
            const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(n, byteMask),
                                                            _mm_and_si128(_mm_srli_epi32(n, 8), byteMask)),
                                              _mm_and_si128(_mm_srli_epi32(n, 16), byteMask));
            const __m128i sum16 = _mm_packs_epi32(sum, zero);
            const __m128i grey16 = _mm_srli_epi16(_mm_mulhi_epu16(sum16, third), 1);
            const __m128i grey32 = _mm_unpacklo_epi16(grey16, zero);
            const __m128i grey = _mm_or_si128(grey32, _mm_or_si128(_mm_slli_epi32(grey32, 8),
                                                                   _mm_slli_epi32(grey32, 16)));
            __m128i lo;
            __m128i hi;
            if (towardGrey) {
                lo = BlendHalf(_mm_unpacklo_epi8(grey, zero), _mm_unpacklo_epi8(o, zero), r);
                hi = BlendHalf(_mm_unpackhi_epi8(grey, zero), _mm_unpackhi_epi8(o, zero), r);
            } else {
                lo = BlendHalf(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(grey, zero), r);
                hi = BlendHalf(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(grey, zero), r);
            }
            Store(d, MergeAlpha(_mm_packus_epi16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            FadeViaGreyAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i),
                             Offset({Row(oldPic, j), 0}, i), n, 1, p);
        });
}

void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    // The weight 4*(t - 256 + k) clamped to 0..255 is the weight table in
    // closed form; thresholds below -1 or above 400 give the same weights as
    // these two.
    t = std::clamp(t, -1, 400);
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i bias = _mm_set1_epi32(t - 256);
    const __m128i top = _mm_set1_epi32(255);
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = Load(Row(newPic, j) + off);
            const __m128i o = Load(Row(oldPic, j) + off);
            const __m128i k = _mm_and_si128(Load(Row(mask, j) + off), byteMask);
            __m128i weight = _mm_slli_epi32(_mm_add_epi32(k, bias), 2);
            // Clamp in 16-bit lanes: the values fit, and the high halves are 0 or -1.
            weight = _mm_min_epi16(_mm_max_epi16(weight, zero), top);
            weight = _mm_and_si128(weight, byteMask);
            __m128i wLow;
            __m128i wHigh;
            SpreadWeights(weight, &wLow, &wHigh);
            const __m128i lo = BlendHalf(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(o, zero), wLow);
            const __m128i hi = BlendHalf(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(o, zero), wHigh);
            Store(d, MergeAlpha(_mm_packus_epi16(lo, hi), Load(d)));
        },
        [&](int j, int i, int n) {
            MaskWipeAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i),
                          Offset({Row(oldPic, j), 0}, i), Offset({Row(mask, j), 0}, i), n, 1, t);
        });
}

void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    if (p < 1 || p > 256) {
        MaskFadeAreaC(dst, newPic, oldPic, mask, w, h, p);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i level = _mm_set1_epi32(p);
    const __m128i lift = _mm_set1_epi32((std::min(p, 255) * p) >> 8);
    const __m128i full = _mm_set1_epi32(255);
    ForEachGroup(
        w, h,
        [&](int j, int off) {
            uint8_t* d = Row(dst, j) + off;
            const __m128i n = Load(Row(newPic, j) + off);
            const __m128i o = Load(Row(oldPic, j) + off);
            const __m128i keep = Load(d);
            const __m128i k = _mm_and_si128(Load(Row(mask, j) + off), byteMask);
            // k*p fits the low 16 bits of each lane (at most 255*256).
            const __m128i m = _mm_add_epi32(_mm_srli_epi32(_mm_mullo_epi16(k, level), 8), lift);
            const __m128i copy = _mm_cmpgt_epi32(m, full);
            const __m128i leave = _mm_cmpeq_epi32(m, zero);
            __m128i wLow;
            __m128i wHigh;
            SpreadWeights(m, &wLow, &wHigh);
            const __m128i lo = BlendHalf(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(o, zero), wLow);
            const __m128i hi = BlendHalf(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(o, zero), wHigh);
            __m128i out = MergeAlpha(_mm_packus_epi16(lo, hi), keep);
            out = _mm_or_si128(_mm_and_si128(copy, n), _mm_andnot_si128(copy, out));
            out = _mm_or_si128(_mm_and_si128(leave, keep), _mm_andnot_si128(leave, out));
            Store(d, out);
        },
        [&](int j, int i, int n) {
            MaskFadeAreaC(Offset({Row(dst, j), 0}, i), Offset({Row(newPic, j), 0}, i),
                          Offset({Row(oldPic, j), 0}, i), Offset({Row(mask, j), 0}, i), n, 1, p);
        });
}

#else  // no SSE2: the plain kernels stand in

void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    CrossFadeOffsetAreaC(dst, newPic, oldPic, w, h, p);
}
void InterlaceFadeAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    InterlaceFadeAreaC(dst, newPic, w, h, p);
}
void InterlaceInvertAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    InterlaceInvertAreaC(dst, newPic, oldPic, w, h, p);
}
void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern) {
    DitherAreaC(dst, newPic, w, h, firstRow, firstColumn, pattern);
}
void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    FadeViaGreyAreaC(dst, newPic, oldPic, w, h, p);
}
void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t) {
    MaskWipeAreaC(dst, newPic, oldPic, mask, w, h, t);
}
void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p) {
    MaskFadeAreaC(dst, newPic, oldPic, mask, w, h, p);
}

#endif
