// The plain pixel buffer: the five blits through the plain kernels.
#include "graphics/BlitDriver.h"
#include "graphics/Dib.h"

// Sends the five row blits to DrawBlit with the plain kernel set, an operation code and that
// operation's parameters. This buffer is the destination, and the return value is 0 however the
// blit went.
CPixelBufferC::~CPixelBufferC() = default;

// KeyParams(src) is evaluated before DrawBlit is entered, so it sees src ahead of any check made
// there. The key comes from the source, not from this buffer.
int CPixelBufferC::BltKeyed(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsC, BLIT_KEYED, KeyParams(src));
    return 0;
}

int CPixelBufferC::Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsC, BLIT_COPY, BlitParams{});
    return 0;
}

int CPixelBufferC::BltAlpha(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsC, BLIT_ALPHA, BlitParams{});
    return 0;
}

int CPixelBufferC::BltBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                            const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsC, BLIT_BLEND, FactorParams(dstFactor, srcFactor));
    return 0;
}

// Takes the same factors as BltBlend; only the operation code makes the kernels weigh in the
// source alpha.
int CPixelBufferC::BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                                 const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, g_blitKernelsC, BLIT_ALPHA_BLEND,
             FactorParams(dstFactor, srcFactor));
    return 0;
}
