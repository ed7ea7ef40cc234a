// Row kernels of the blend library's unstretched operations, in two sets:
// g_blenderKernelsModel, one pixel after the other, and g_blenderKernels,
// the SSE2 kernels (the model elsewhere), equal to the model byte for byte.
// The blend library hands rows of one picture that overlap to the model.
#pragma once

#include <cstdint>

// Levels: AddRow and MultiplyRow take 1 to 255, AddAlphaRow and DimRow 0 to
// 65535.
using BlenderRowKernel = void (*)(uint32_t* dst, uint32_t* src, int n, uint32_t level);

struct BlenderKernelSet {
    // D_c := min(255, D_c + level*S_c/256); the alpha bytes of D and S := 0.
    BlenderRowKernel add;
    // D_c := level*(S_c*D_c/256)/256 + (255 - level)*D_c/256; alpha kept.
    BlenderRowKernel multiply;
    // Where A_S is not 0: D_c := min(255, D_c + level*(S_c*A_S/256)/256),
    // alpha of D := 0.
    BlenderRowKernel addAlpha;
    // All four bytes: D := (level*S/256) & 0xFF.
    BlenderRowKernel dim;
};

extern const BlenderKernelSet g_blenderKernelsModel;
extern const BlenderKernelSet g_blenderKernels;

// AVX2 forms of the smooth stretch's vector steps, for processors that
// report AVX2 (CpuHasAvx2): each does the first pixels of a row
// in whole groups of eight and returns how many it did (0 without AVX2).
//   InterpolateRowAvx2: out = floor((W*srow[pos] + U*srow[next]) / size)
//     per colour byte, weights packed as W | U << 16, alpha 0, from a
//     source row of `width` pixels;
//   LerpRowsAvx2: out = floor((o*cur + w*nxt) / size) per byte (alpha
//     bytes of both rows 0);
//   MixRowAvx2: D_c := (D_c*(255 - level) + level*V_c) >> 8, alpha 0;
//   KeepAlphaRowAvx2: D := the alpha byte of D with the colour bytes of V.
int InterpolateRowAvx2(const uint32_t* srow, int width, const int32_t* pos, const int32_t* next,
                       const uint32_t* packed, int n, int size, uint32_t* out);
int LerpRowsAvx2(const uint32_t* cur, const uint32_t* nxt, int n, int o, int w, int size, uint32_t* out);
int MixRowAvx2(uint32_t* dst, const uint32_t* v, int n, uint32_t level);
int KeepAlphaRowAvx2(uint32_t* dst, const uint32_t* v, int n);
