// The vector pixel buffer: the five blits through the vector kernels.
#include "graphics/BlitDriver.h"
#include "graphics/Dib.h"

// Runs the five row blits through DrawBlit with the vector kernel set. Clipping and stretch set-up
// do not depend on the set passed, so a change to an operation's code or parameters here has to
// match the plain buffer, or pictures would differ by processor.
CPixelBufferMMX::~CPixelBufferMMX() = default;

int CPixelBufferMMX::BltKeyed(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsMmx, BLIT_KEYED, KeyParams(src));
    return 0;
}

int CPixelBufferMMX::Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsMmx, BLIT_COPY, BlitParams{});
    return 0;
}

// Needs no parameters beyond the empty BlitParams, as the weight of each pixel is its own alpha
// byte.
int CPixelBufferMMX::BltAlpha(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsMmx, BLIT_ALPHA, BlitParams{});
    return 0;
}

// The destination factor comes first, here and in FactorParams. Both are uint32_t, so swapped
// arguments would compile without complaint.
int CPixelBufferMMX::BltBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                            const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsMmx, BLIT_BLEND, FactorParams(dstFactor, srcFactor));
    return 0;
}

int CPixelBufferMMX::BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                                 const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsMmx, BLIT_ALPHA_BLEND,
             FactorParams(dstFactor, srcFactor));
    return 0;
}
