// The two pixel buffers: the five blits through the plain kernels
// (CPixelBufferC) or through the vector kernels (CPixelBufferMMX).
#include "graphics/BlitDriver.h"
#include "graphics/Dib.h"

// Implements the five row blits once, as templates over a kernel set, and instantiates them for
// the plain and the vector set. Each method passes its arguments to DrawBlit with KERNELS, an
// operation code and the parameters that operation needs. KERNELS is a reference parameter, so the
// set is fixed at compile time for each class.
template <const BlitKernelSet& KERNELS>
int CPixelBufferWithKernels<KERNELS>::BltKeyed(const CDib* src, int x, int y, const RECT* srcRect,
                                               const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, KERNELS, BLIT_KEYED, KeyParams(src));
    return 0;
}

template <const BlitKernelSet& KERNELS>
int CPixelBufferWithKernels<KERNELS>::Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                                          RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, KERNELS, BLIT_COPY, BlitParams{});
    return 0;
}

template <const BlitKernelSet& KERNELS>
int CPixelBufferWithKernels<KERNELS>::BltAlpha(const CDib* src, int x, int y, const RECT* srcRect,
                                               const SIZE* dstSize, RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, KERNELS, BLIT_ALPHA, BlitParams{});
    return 0;
}

template <const BlitKernelSet& KERNELS>
int CPixelBufferWithKernels<KERNELS>::BltBlend(const CDib* src, int x, int y, uint32_t dstFactor,
                                               uint32_t srcFactor, const RECT* srcRect, const SIZE* dstSize,
                                               RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, KERNELS, BLIT_BLEND, FactorParams(dstFactor, srcFactor));
    return 0;
}

// Differs from BltBlend in the operation code alone; the factors are packed the same way.
template <const BlitKernelSet& KERNELS>
int CPixelBufferWithKernels<KERNELS>::BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor,
                                                    uint32_t srcFactor, const RECT* srcRect, const SIZE* dstSize,
                                                    RECT* clip)
{
    DrawBlit(this, src, x, y, srcRect, dstSize, clip, KERNELS, BLIT_ALPHA_BLEND, FactorParams(dstFactor, srcFactor));
    return 0;
}

// The method bodies are visible only here, and the header declares both instantiations extern.
// Another kernel set needs a line in both places, or its blits would be undefined at link time.
template class CPixelBufferWithKernels<g_blitKernelsC>;
template class CPixelBufferWithKernels<g_blitKernelsMmx>;

// Defined out of line, which under the Itanium C++ ABI also places each class's virtual table
// here.
CPixelBufferC::~CPixelBufferC() = default;
CPixelBufferMMX::~CPixelBufferMMX() = default;
