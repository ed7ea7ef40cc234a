// The loop shared by the five blits of both pixel buffers: set-up, then
// rows from top to bottom through one kernel set.
#pragma once

#include "graphics/BlitKernels.h"
#include "graphics/Geometry.h"

class CDib;
class CPixelBuffer;

// Runs the set-up on dst and draws with the set's kernel for op.  Returns
// the set-up's result.
int DrawBlit(CPixelBuffer* dst, const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
             RECT* clip, const BlitKernelSet& kernels, BlitOp op, const BlitParams& params);

// Parameters of the keyed copy (the source's colour key) and of the blends
// (the factors' colour bytes; their top bytes are not used).
BlitParams KeyParams(const CDib* src);
BlitParams FactorParams(uint32_t dstFactor, uint32_t srcFactor);

// The source column of each destination column of a stretched blit, from
// the work area's horizontal stepping; the table lives until the next call.
const int32_t* StretchColumns(const CPixelBuffer* dst);
