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
