// The plain kernels (the plain pixel buffer) and the one-pixel-at-a-time
// model of the vector kernels.  Both walk each row from left to right and
// read every source pixel just before writing its destination pixel.
#include <cstring>

#include "graphics/BlitKernels.h"

namespace {

using namespace blitpixel;

struct KeyedOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams& p) { return s == p.key ? d : s; }
};
struct CopyOp {
    static uint32_t Apply(uint32_t s, uint32_t, const BlitParams&) { return s; }
};
struct AlphaPlainOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams&) { return AlphaPlain(s, d); }
};
struct AlphaMmxOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams&) { return AlphaMmx(s, d); }
};
struct BlendOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams& p) { return Blend(s, d, p.dstFactor, p.srcFactor); }
};
struct AlphaBlendOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams& p)
    {
        return AlphaBlend(s, d, p.dstFactor, p.srcFactor);
    }
};
// The vector buffer's unstretched alpha blend leaves the destination where
// the source is fully transparent.
struct AlphaBlendSkipOp {
    static uint32_t Apply(uint32_t s, uint32_t d, const BlitParams& p)
    {
        return (s >> 24) == 0 ? d : AlphaBlend(s, d, p.dstFactor, p.srcFactor);
    }
};

template <class Op>
void Row(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        dst[i] = Op::Apply(s, dst[i], p);
    }
}

template <class Op>
void Gather(uint32_t* dst, const uint32_t* srcRow, const int32_t* cols, int n, const BlitParams& p)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = srcRow[cols[i]];
        dst[i] = Op::Apply(s, dst[i], p);
    }
}

}  // namespace

extern const BlitKernelSet g_blitKernelsC = {
    {Row<KeyedOp>, Row<CopyOp>, Row<AlphaPlainOp>, Row<BlendOp>, Row<AlphaBlendOp>},
    {Gather<KeyedOp>, Gather<CopyOp>, Gather<AlphaPlainOp>, Gather<BlendOp>, Gather<AlphaBlendOp>},
    &g_blitKernelsC,
};

extern const BlitKernelSet g_blitKernelsMmxModel = {
    {Row<KeyedOp>, Row<CopyOp>, Row<AlphaMmxOp>, Row<BlendOp>, Row<AlphaBlendSkipOp>},
    {Gather<KeyedOp>, Gather<CopyOp>, Gather<AlphaMmxOp>, Gather<BlendOp>, Gather<AlphaBlendOp>},
    &g_blitKernelsMmxModel,
};
