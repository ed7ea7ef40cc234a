#include "graphics/BlitDriver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Dib.h"

namespace {

// One step of the stretch stepping: the position advances by the whole step,
// and by one more whenever the error reaches 0.
inline int32_t Step(const BltStep& s, int32_t& error)
{
    error += s.remainder;
    if (error >= 0) {
        error -= s.size;
        return s.quotient + 1;
    }
    return s.quotient;
}

// A copy whose destination starts `period` pixels inside its own source,
// as left to right gives it: the first `period` pixels repeat along the
// row.  Copied in growing chunks, each from the part already written.
void CopyRepeating(uint32_t* d, const uint32_t* s, int n, int period)
{
    int done = std::min(period, n);
    std::memcpy(d, s, static_cast<size_t>(done) * 4);
    while (done < n) {
        const int chunk = std::min(done - done % period, n - done);
        std::memcpy(d + done, d, static_cast<size_t>(chunk) * 4);
        done += chunk;
    }
}

void DrawPlain(CPixelBuffer* dst, const CPixelBuffer* src, const BlitKernelSet& kernels, BlitOp op,
               const BlitParams& params)
{
    const int n = dst->bltDst.right - dst->bltDst.left;
    const int h = dst->bltDst.bottom - dst->bltDst.top;
    const bool samePicture = dst == src;
    for (int i = 0; i < h; ++i) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->rows[dst->bltDst.top + i]) + dst->bltDst.left;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src->rows[dst->bltSrc.top + i]) + dst->bltSrc.left;
        // A destination that starts inside its own source further right
        // must see the pixels written earlier in the row.
        const bool overlapsAhead = samePicture && d > s && d < s + n;
        if (overlapsAhead && op == BLIT_COPY) {
            CopyRepeating(d, s, n, static_cast<int>(d - s));
            continue;
        }
        const BlitKernelSet& set = overlapsAhead ? *kernels.model : kernels;
        set.row[op](d, s, n, params);
    }
}

void DrawStretched(CPixelBuffer* dst, const CPixelBuffer* src, const BlitKernelSet& kernels, BlitOp op,
                   const BlitParams& params)
{
    const int32_t* cols = StretchColumns(dst);
    const int n = dst->bltDst.right - dst->bltDst.left;
    const BlitKernelSet& set = dst == src ? *kernels.model : kernels;
    int32_t srcY = dst->bltSrc.top;
    int32_t error = dst->bltStepY.error;
    for (int y = dst->bltDst.top; y < dst->bltDst.bottom; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->rows[y]) + dst->bltDst.left;
        set.gather[op](d, reinterpret_cast<const uint32_t*>(src->rows[srcY]), cols, n, params);
        srcY += Step(dst->bltStepY, error);
    }
}

}  // namespace

BlitParams KeyParams(const CDib* src)
{
    BlitParams p;
    p.key = src != nullptr ? src->GetColorKey() : 0;
    return p;
}

BlitParams FactorParams(uint32_t dstFactor, uint32_t srcFactor)
{
    BlitParams p;
    p.dstFactor = dstFactor & 0x00FFFFFF;
    p.srcFactor = srcFactor & 0x00FFFFFF;
    return p;
}

const int32_t* StretchColumns(const CPixelBuffer* dst)
{
    thread_local std::vector<int32_t> cols;
    const int n = dst->bltDst.right - dst->bltDst.left;
    cols.resize(static_cast<size_t>(n));
    int32_t x = dst->bltSrc.left;
    int32_t error = dst->bltStepX.error;
    for (int i = 0; i < n; ++i) {
        cols[i] = x;
        x += Step(dst->bltStepX, error);
    }
    return cols.data();
}

int DrawBlit(CPixelBuffer* dst, const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
             RECT* clip, const BlitKernelSet& kernels, BlitOp op, const BlitParams& params)
{
    const int result = dst->SetupBlt(src, x, y, srcRect, dstSize, clip);
    if (result != BLT_DRAW) {
        return result;
    }
    if (dst->bltPlain != 0) {
        DrawPlain(dst, src->buffer, kernels, op, params);
    } else {
        DrawStretched(dst, src->buffer, kernels, op, params);
    }
    return result;
}
