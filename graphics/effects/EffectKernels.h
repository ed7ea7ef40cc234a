// Pixel kernels of the effects that compute pixels themselves.  Each kernel
// walks an area of w x h pixels given by the address of its first pixel and
// the picture's pitch in every plane, and writes the blue, green and red
// bytes of the destination (the alpha byte only where a kernel says so).
//
// Every kernel exists three times: a plain model (suffix C) that spells out
// the arithmetic with the 256-entry tables the effects are defined by, and
// vector versions that compute the same bytes four pixels at a time (suffix
// Sse2, the x86-64 baseline) and eight at a time (suffix Avx2, used only
// where the processor reports AVX2).  The unsuffixed name is the one the
// effects call; it picks the widest version the processor runs.  The old plane may be the
// destination itself: every pixel is read before it is written.
#pragma once

#include <cstddef>
#include <cstdint>

struct EffectPlane {
    uint8_t* first;    // the area's top-left pixel (bytes B, G, R, A)
    ptrdiff_t pitch;   // bytes from one row of the area to the next
};

// The cross-fade blend in one pass: dst = min(255, (new*p) >> 8 +
// (old*(255 - p)) >> 8) per colour byte and an alpha byte of 0; p is 1 to 255.
void CrossFadeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void CrossFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void CrossFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);

// dst = A[new] + B[old] per colour byte, A[i] = (i*p) >> 8,
// B[i] = (i*(256 - p)) >> 8 in 32-bit arithmetic, the sum taken as a byte.
void CrossFadeOffsetAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void CrossFadeOffsetAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void CrossFadeOffsetAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);

// A ramp of column weights over the destination: column i blends the new
// pixel in at a = weights[i] (0 to 255), dst = min(255, (new*a) >> 8 +
// (dst*(255 - a)) >> 8) per colour byte with an alpha byte of 0; a = 0
// leaves the pixel as it is.  Every row takes the same weights.
void RampBlendAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights);
void RampBlendAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights);
void RampBlendAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights);

// Copies the whole new pixel of column i on the rows r with top[i] <= r <
// bottom[i], where the area's row j is row firstRow + j.
void ColumnSpanCopyAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                         const int32_t* bottom);
void ColumnSpanCopyAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom);
void ColumnSpanCopyAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                            const int32_t* bottom);

// dst := dst + T[new] - T[dst] per colour byte in wrapping 8-bit arithmetic,
// T[i] = (i*p) >> 8; p is 1 to 255.
void InterlaceFadeAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int p);
void InterlaceFadeAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int p);
void InterlaceFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int p);

// dst = ((255 - new)*p) >> 8 + (old*(256 - p)) >> 8 per colour byte; p is 1 to 255.
void InterlaceInvertAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void InterlaceInvertAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void InterlaceInvertAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);

// Copies the colour bytes of the new picture where the 4x4 dither pattern
// has a bit: bit 4*(3 - column) + (3 - row) of `pattern`, where the area's
// first row is row number `firstRow` and its first column column number
// `firstColumn` (both taken modulo 4).
void DitherAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                 uint16_t pattern);
void DitherAreaSse2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern);
void DitherAreaAvx2(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                    uint16_t pattern);

// Fade through the grey of the new picture: g = (B + G + R of new) / 3,
// r = (2p) & 255; p < 128: dst = old + ((g - old)*r >> 8), otherwise
// dst = g + ((new - g)*r >> 8), the shifts arithmetic.
void FadeViaGreyAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void FadeViaGreyAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);
void FadeViaGreyAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p);

// Mask wipe at threshold t = p*320/256: the weight of mask value k is
// W[k] = 0 when 256 - k >= t, 255 when 256 - k + 64 <= t, else 4*(t - 256 + k);
// dst = old + ((new - old)*W[mask blue] >> 8).  `t` is any threshold.
void MaskWipeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                   int t);
void MaskWipeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t);
void MaskWipeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int t);

// Mask fade: A[i] = (i*p) >> 8, m = A[mask blue] + A[min(max(p, 0), 255)];
// m > 255 copies the whole new pixel (alpha included), 0 < m <= 255 gives
// dst = old + ((new - old)*m >> 8), m <= 0 leaves the destination pixel.
// `p` is -1 to 65536; the effect clamps its progress to that range, beyond
// which nothing would draw differently.
void MaskFadeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                   int p);
void MaskFadeAreaSse2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p);
void MaskFadeAreaAvx2(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                      int p);

// True when the processor runs the AVX2 kernels (decided once).
bool EffectKernelsUseAvx2();

#define VN_EFFECT_KERNEL(name, ...) \
    (EffectKernelsUseAvx2() ? name##Avx2(__VA_ARGS__) : name##Sse2(__VA_ARGS__))

inline void CrossFadeArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    VN_EFFECT_KERNEL(CrossFadeArea, dst, newPic, oldPic, w, h, p);
}
inline void CrossFadeOffsetArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    VN_EFFECT_KERNEL(CrossFadeOffsetArea, dst, newPic, oldPic, w, h, p);
}
inline void RampBlendArea(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    VN_EFFECT_KERNEL(RampBlendArea, dst, newPic, w, h, weights);
}
inline void ColumnSpanCopyArea(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                               const int32_t* bottom) {
    VN_EFFECT_KERNEL(ColumnSpanCopyArea, dst, newPic, w, h, firstRow, top, bottom);
}
inline void InterlaceFadeArea(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    VN_EFFECT_KERNEL(InterlaceFadeArea, dst, newPic, w, h, p);
}
inline void InterlaceInvertArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    VN_EFFECT_KERNEL(InterlaceInvertArea, dst, newPic, oldPic, w, h, p);
}
inline void DitherArea(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                       uint16_t pattern) {
    VN_EFFECT_KERNEL(DitherArea, dst, newPic, w, h, firstRow, firstColumn, pattern);
}
inline void FadeViaGreyArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    VN_EFFECT_KERNEL(FadeViaGreyArea, dst, newPic, oldPic, w, h, p);
}
inline void MaskWipeArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                         int t) {
    VN_EFFECT_KERNEL(MaskWipeArea, dst, newPic, oldPic, mask, w, h, t);
}
inline void MaskFadeArea(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                         int p) {
    VN_EFFECT_KERNEL(MaskFadeArea, dst, newPic, oldPic, mask, w, h, p);
}

#undef VN_EFFECT_KERNEL
