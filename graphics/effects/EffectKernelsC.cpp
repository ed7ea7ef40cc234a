// The plain kernels: the effects' arithmetic as they define it, with the
// 256-entry tables built once per step.  They are the reference that the
// SSE2 kernels are held to.
#include <cstring>

#include "graphics/effects/EffectKernels.h"

namespace {

constexpr int CHANNELS = 3;  // blue, green, red; the alpha byte is the fourth
constexpr int PIXEL_BYTES = 4;

// (i*factor) >> 8 for every byte value, as a byte.  The products run in
// wrapping 32-bit arithmetic; bits 8 to 15 of the product do not depend on
// whether the shift is arithmetic, so the unsigned form gives the same bytes.
void ScaleTable(uint8_t table[256], uint32_t factor) {
    // Holds i*factor as a running sum, unsigned so that wrapping is well defined. With factor 64,
    // entry 200 is 12800 >> 8 = 50.
    uint32_t acc = 0;
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(acc >> 8);
        acc += factor;
    }
}

// p and 256 - p as the wrapping factors of the tables.
uint32_t Factor(int p) { return static_cast<uint32_t>(p); }
// Past p = 256 this wraps to a negative factor's bit pattern: p = 257 acts as -1, and entry 1 of
// its table is 255.
uint32_t Complement(int p) { return 256u - static_cast<uint32_t>(p); }

// The pitch is signed, so a negative one walks the rows backwards through memory.
uint8_t* Row(EffectPlane plane, int j) { return plane.first + plane.pitch * j; }

}  // namespace

void CrossFadeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES) {
            for (int c = 0; c < CHANNELS; ++c) {
                // The factors add up to 255, not 256, so the blend darkens slightly: at p = 64,
                // new 200 and old 100 give 50 + 74 = 124, and at p = 128 two 255s give 253.
                const int v = ((n[i + c] * p) >> 8) + ((o[i + c] * (255 - p)) >> 8);
                // For p from 1 to 255 the sum stays below 255. The cap matters for larger p, which
                // the vector versions also pass here: p = 300 with new 255 and old 0 gives 298.
                d[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
            d[i + 3] = 0;
        }
    }
}

void CrossFadeOffsetAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    uint8_t a[256];
    uint8_t b[256];
    ScaleTable(a, Factor(p));
    // These factors add up to 256, so the result can be one higher than in CrossFadeAreaC: at p =
    // 64, new 200 and old 100 give 50 + 75 = 125.
    ScaleTable(b, Complement(p));
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES)
            for (int c = 0; c < CHANNELS; ++c) d[i + c] = static_cast<uint8_t>(a[n[i + c]] + b[o[i + c]]);
    }
}

void RampBlendAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        for (int i = 0; i < w; ++i) {
            const int a = weights[i];
            // The skip is not just a shortcut: at a = 0 the formula would turn a 100 into 99 and
            // clear the alpha byte.
            if (a == 0) continue;
            uint8_t* dp = d + i * PIXEL_BYTES;
            const uint8_t* np = n + i * PIXEL_BYTES;
            for (int c = 0; c < CHANNELS; ++c) {
                // The destination serves as the old picture, so a second pass over the same area
                // blends the already blended pixels again.
                const int v = ((np[c] * a) >> 8) + ((dp[c] * (255 - a)) >> 8);
                dp[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
            dp[3] = 0;
        }
    }
}

void ColumnSpanCopyAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                         const int32_t* bottom) {
    for (int j = 0; j < h; ++j) {
        const int row = firstRow + j;
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        for (int i = 0; i < w; ++i) {
            // With firstRow 10, top 12 and bottom 14, the area's rows 2 and 3 are copied; a column
            // whose top is not below its bottom in value copies nothing.
            if (top[i] <= row && row < bottom[i]) std::memcpy(d + i * PIXEL_BYTES, n + i * PIXEL_BYTES, PIXEL_BYTES);
        }
    }
}

void InterlaceFadeAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    uint8_t t[256];
    ScaleTable(t, Factor(p));
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        // Each byte swaps its own scaled share for the new one: at p = 128, a 100 with new 200
        // becomes 100 + 100 - 50 = 150. The result depends on what the destination already holds.
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES)
            for (int c = 0; c < CHANNELS; ++c) d[i + c] = static_cast<uint8_t>(d[i + c] + t[n[i + c]] - t[d[i + c]]);
    }
}

void InterlaceInvertAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    uint8_t a[256];
    uint8_t b[256];
    ScaleTable(a, Factor(p));
    ScaleTable(b, Complement(p));
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        // At p = 64, new 200 and old 100 give a[55] + b[100] = 13 + 75 = 88.
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES)
            for (int c = 0; c < CHANNELS; ++c) d[i + c] = static_cast<uint8_t>(a[255 - n[i + c]] + b[o[i + c]]);
    }
}

void DitherAreaC(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn,
                 uint16_t pattern) {
    for (int j = 0; j < h; ++j) {
        // Masking with 3 also brings negative numbers into 0 to 3, so -1 counts as row 3.
        int row = (firstRow + j) & 3;
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        for (int i = 0; i < w; ++i) {
            int column = (firstColumn + i) & 3;
            // Column 0, row 0 is bit 15 and column 3, row 3 is bit 0; column 1, row 2 is bit 4*2 +
            // 1 = 9.
            if ((pattern >> (4 * (3 - column) + (3 - row))) & 1)
                std::memcpy(d + i * PIXEL_BYTES, n + i * PIXEL_BYTES, CHANNELS);
        }
    }
}

void FadeViaGreyAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    // r runs from 0 to 254 twice: p = 127 ends the first half almost at grey, and p = 128 restarts
    // at r = 0, which yields exactly grey.
    const int r = static_cast<int>((2u * static_cast<uint32_t>(p)) & 255u);
    const bool towardGrey = p < 128;
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES) {
            const int g = (n[i] + n[i + 1] + n[i + 2]) / 3;
            for (int c = 0; c < CHANNELS; ++c) {
                // The shift rounds down, so falling values move sooner than rising ones: a
                // difference of -1 at r = 2 already gives -1, while +1 gives 0.
                const int value = towardGrey ? o[i + c] + (((g - o[i + c]) * r) >> 8)
                                             : g + (((n[i + c] - g) * r) >> 8);
                d[i + c] = static_cast<uint8_t>(value);
            }
        }
    }
}

void MaskWipeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                   int t) {
    int weight[256];
    // Bright mask values change first. At t = 160, k = 96 still weighs 0, k = 112 weighs 4*16 =
    // 64, and k = 160 reaches 255. Black (k = 0) needs t = 320 to get there.
    for (int k = 0; k < 256; ++k) {
        const int v = 256 - k;
        if (v >= t)
            weight[k] = 0;
        else if (v + 64 <= t)
            weight[k] = 255;
        else
            weight[k] = 4 * (t - v);
    }
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        const uint8_t* m = Row(mask, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES) {
            const int wk = weight[m[i]];
            // Weight 255 is not quite a copy: old 0 and new 255 give 254.
            for (int c = 0; c < CHANNELS; ++c)
                d[i + c] = static_cast<uint8_t>(o[i + c] + (((n[i + c] - o[i + c]) * wk) >> 8));
        }
    }
}

void MaskFadeAreaC(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h,
                   int p) {
    int a[256];
    // Fits an int over the whole range of p, the largest product being 255*65536.
    for (int i = 0; i < 256; ++i) a[i] = (i * p) >> 8;
    // Raises every pixel by the same amount, so that black mask areas, whose own share is 0, fade
    // in too. They are copied outright only from p = 258, where a[255] reaches 256.
    const int lift = a[p < 0 ? 0 : (p > 255 ? 255 : p)];
    for (int j = 0; j < h; ++j) {
        uint8_t* d = Row(dst, j);
        const uint8_t* n = Row(newPic, j);
        const uint8_t* o = Row(oldPic, j);
        const uint8_t* mk = Row(mask, j);
        for (int i = 0; i < w * PIXEL_BYTES; i += PIXEL_BYTES) {
            // At p = 128 a mask value of 200 gives 100 + 64 = 164. At p = -1 no sum is above 0, so
            // nothing is drawn.
            const int m = a[mk[i]] + lift;
            // When m is 0 or less the old picture is not consulted, so the destination must
            // already hold the pixel that should show.
            if (m > 255) {
                std::memcpy(d + i, n + i, PIXEL_BYTES);
            } else if (m > 0) {
                for (int c = 0; c < CHANNELS; ++c)
                    d[i + c] = static_cast<uint8_t>(o[i + c] + (((n[i + c] - o[i + c]) * m) >> 8));
            }
        }
    }
}
