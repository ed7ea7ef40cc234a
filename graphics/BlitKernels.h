// Row kernels of the five blits, in three sets:
//   g_blitKernelsC         the plain pixel buffer's arithmetic;
//   g_blitKernelsMmxModel  the vector buffer's arithmetic, written plainly,
//                          one pixel after the other (its reference model);
//   g_blitKernelsMmx       the vector buffer's kernels (SSE2 on x86, the
//                          model elsewhere), equal to the model byte for byte.
// The two buffers agree in the keyed copy, the copy and the blend and differ
// on purpose in the alpha copy and the alpha blend.
//
// A row kernel processes n pixels of one destination row against one
// source row; a gather kernel takes the source pixel of each destination
// pixel from cols[i] (columns of a stretched blit).  Kernels go from left to
// right; the vector kernels may read several pixels before writing them, so
// the blit driver hands rows whose destination overlaps the source further
// right, and stretched blits within one picture, to the model instead.
#pragma once

#include <cstdint>

enum BlitOp : int {
    BLIT_KEYED = 0,
    BLIT_COPY = 1,
    BLIT_ALPHA = 2,
    BLIT_BLEND = 3,
    BLIT_ALPHA_BLEND = 4,
    BLIT_OP_COUNT = 5,
};

struct BlitParams {
    uint32_t key = 0;        // colour key of the source (keyed copy)
    uint32_t dstFactor = 0;  // 0x00RRGGBB weights (blends)
    uint32_t srcFactor = 0;
};

using RowKernel = void (*)(uint32_t* dst, const uint32_t* src, int n, const BlitParams& params);
using GatherKernel = void (*)(uint32_t* dst, const uint32_t* srcRow, const int32_t* cols, int n,
                              const BlitParams& params);

struct BlitKernelSet {
    RowKernel row[BLIT_OP_COUNT];
    GatherKernel gather[BLIT_OP_COUNT];
    // The set that processes one pixel at a time with the same results.
    const BlitKernelSet* model;
};

// AVX2 forms of three vector kernels: where the processor reports AVX2
// (CpuHasAvx2) each draws the row's first pixels in whole groups of eight
// and returns how many it drew, elsewhere 0; the vector kernels hand them
// the rows first and draw the rest themselves.
int RowAlphaAvx2(uint32_t* dst, const uint32_t* src, int n);
int RowBlendAvx2(uint32_t* dst, const uint32_t* src, int n, const BlitParams& params);
int RowAlphaBlendAvx2(uint32_t* dst, const uint32_t* src, int n, const BlitParams& params);
// The warps' gather in groups of eight: out[k] = base[(v >> 20) * pitch +
// (u >> 20)] with u, v stepping by du, dv (32-bit, wrapping) after each
// pixel, every index below `end`; returns how many it gathered (0 without
// AVX2).
int GatherWarpAvx2(uint32_t* out, const uint32_t* base, int pitch, int end, uint32_t u, uint32_t v, uint32_t du,
                   uint32_t dv, int n);

extern const BlitKernelSet g_blitKernelsC;
extern const BlitKernelSet g_blitKernelsMmxModel;
extern const BlitKernelSet g_blitKernelsMmx;

// Per-pixel arithmetic shared by the sets.
namespace blitpixel {

inline uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }
inline uint32_t Sat(uint32_t v) { return v > 255 ? 255 : v; }

// D_c := sat(S_c*Fs_c/256 + D_c*Fd_c/256); alpha 0.
inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t fd, uint32_t fs)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t v = ((Channel(s, c) * Channel(fs, c)) >> 8) + ((Channel(d, c) * Channel(fd, c)) >> 8);
        out |= Sat(v) << (8 * c);
    }
    return out;
}

// Alpha blend: A' = A (256 for 255); ws_c = A'*Fs_c/256,
// wd_c = 255 - A'*(255 - Fd_c)/256; D_c := sat(S_c*ws_c/256 + D_c*wd_c/256);
// alpha 0.
inline uint32_t AlphaBlend(uint32_t s, uint32_t d, uint32_t fd, uint32_t fs)
{
    const uint32_t a = s >> 24;
    const uint32_t ap = a == 255 ? 256 : a;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t ws = (ap * Channel(fs, c)) >> 8;
        const uint32_t wd = 255 - ((ap * (255 - Channel(fd, c))) >> 8);
        const uint32_t v = ((Channel(s, c) * ws) >> 8) + ((Channel(d, c) * wd) >> 8);
        out |= Sat(v) << (8 * c);
    }
    return out;
}

// Plain alpha copy: ws = A (256 for 255), wd = 255 - A (256 for 0); alpha 0.
inline uint32_t AlphaPlain(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24;
    const uint32_t ws = a == 255 ? 256 : a;
    const uint32_t wd = a == 0 ? 256 : 255 - a;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        out |= (((Channel(s, c) * ws) >> 8) + ((Channel(d, c) * wd) >> 8)) << (8 * c);
    }
    return out;
}

// Vector alpha copy: A 255 copies S whole, A 0 keeps D, otherwise ws = A,
// wd = 256 - A and alpha 0.
inline uint32_t AlphaMmx(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24;
    if (a == 255) {
        return s;
    }
    if (a == 0) {
        return d;
    }
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        out |= (((Channel(s, c) * a) >> 8) + ((Channel(d, c) * (256 - a)) >> 8)) << (8 * c);
    }
    return out;
}

}  // namespace blitpixel
