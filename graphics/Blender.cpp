// The unstretched operations of the blend library: additive, additive
// weighted by the source alpha, multiply and dim.  Each clips its rectangle
// once to both pictures and then runs a row kernel over it.
#include "graphics/Blender.h"

#include <algorithm>

#include "graphics/BlenderKernels.h"
#include "graphics/Dib.h"
#include "graphics/RectClip.h"

CBlender* g_blender = nullptr;

namespace {

// Coordinates and sizes are signed 16-bit values, levels unsigned 16-bit.
int Coord16(int v) { return static_cast<int16_t>(v); }
uint32_t Level16(int v) { return static_cast<uint32_t>(v) & 0xFFFF; }

using KernelSlot = BlenderRowKernel BlenderKernelSet::*;

// Runs a row kernel over the clipped rectangle, rows top to bottom.  Rows
// of one picture that overlap go through the one-pixel model, which keeps
// the left-to-right order.
void ForEachRow(CDib* dst, const CDib* src, const ClippedSpan& c, KernelSlot kernel, uint32_t level)
{
    for (int y = 0; y < c.h; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(c.dx, c.dy + y));
        uint32_t* s = reinterpret_cast<uint32_t*>(src->GetPixelAddress(c.sx, c.sy + y));
        const bool overlap = d != s && d < s + c.w && s < d + c.w;
        const BlenderKernelSet& set = overlap ? g_blenderKernelsModel : g_blenderKernels;
        (set.*kernel)(d, s, c.w, level);
    }
}

bool Clip(const CDib* dst, const CDib* src, int dx, int dy, int sx, int sy, int w, int h, ClippedSpan* out)
{
    return ClipToPictures(dst, src, Coord16(dx), Coord16(dy), Coord16(sx), Coord16(sy), Coord16(w), Coord16(h), out);
}

// The shared frame of the three levelled operations: level 0 draws nothing
// (false), a level of 256 or more copies when `copyAbove` is set.
bool RunLevelled(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level, bool copyAbove,
                 KernelSlot kernel)
{
    const uint32_t l = Level16(level);
    if (l == 0) {
        return false;
    }
    if (copyAbove && l >= 256) {
        CDib::CopyRect(dst, Coord16(dx), Coord16(dy), src, Coord16(sx), Coord16(sy), Coord16(w), Coord16(h));
        return true;
    }
    ClippedSpan c;
    if (Clip(dst, src, dx, dy, sx, sy, w, h, &c)) {
        ForEachRow(dst, src, c, kernel, l);
    }
    return true;
}

}  // namespace

bool CBlender::AddRect(CDib* dst, int dx, int dy, CDib* src, int sx, int sy, int w, int h, int level)
{
    return RunLevelled(dst, dx, dy, src, sx, sy, w, h, level, true, &BlenderKernelSet::add);
}

bool CBlender::MultiplyRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    return RunLevelled(dst, dx, dy, src, sx, sy, w, h, level, true, &BlenderKernelSet::multiply);
}

bool CBlender::AddAlphaRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    return RunLevelled(dst, dx, dy, src, sx, sy, w, h, level, false, &BlenderKernelSet::addAlpha);
}

bool CBlender::DimRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    const uint32_t l = Level16(level);
    // Columns are held to the 800-pixel screen width; the rectangle is then
    // cut to both pictures.
    int x = Coord16(dx);
    int srcX = Coord16(sx);
    int cols = Coord16(w);
    if (x < 0) {
        srcX -= x;
        cols += x;
        x = 0;
    }
    cols = std::min(cols, 800 - x);
    ClippedSpan c;
    if (ClipToPictures(dst, src, x, Coord16(dy), srcX, Coord16(sy), cols, Coord16(h), &c)) {
        ForEachRow(dst, src, c, &BlenderKernelSet::dim, l);
    }
    return true;
}
