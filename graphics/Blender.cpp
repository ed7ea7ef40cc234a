// The unstretched operations of the blend library: additive, additive
// weighted by the source alpha, multiply and dim.  Each clips its rectangle
// once to both pictures and then walks the rows directly.
#include "graphics/Blender.h"

#include <algorithm>

#include "graphics/Dib.h"
#include "graphics/RectClip.h"

CBlender* g_blender = nullptr;

namespace {

// Coordinates and sizes are signed 16-bit values, levels unsigned 16-bit.
int Coord16(int v) { return static_cast<int16_t>(v); }
uint32_t Level16(int v) { return static_cast<uint32_t>(v) & 0xFFFF; }

uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

// Visits the clipped rectangle's pixel pairs, rows top to bottom and each
// row left to right.
template <class Fn>
void ForEachPair(CDib* dst, const CDib* src, const ClippedSpan& c, Fn fn)
{
    for (int y = 0; y < c.h; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(c.dx, c.dy + y));
        uint32_t* s = reinterpret_cast<uint32_t*>(src->GetPixelAddress(c.sx, c.sy + y));
        for (int x = 0; x < c.w; ++x) {
            fn(d[x], s[x]);
        }
    }
}

bool Clip(const CDib* dst, const CDib* src, int dx, int dy, int sx, int sy, int w, int h, ClippedSpan* out)
{
    return ClipToPictures(dst, src, Coord16(dx), Coord16(dy), Coord16(sx), Coord16(sy), Coord16(w), Coord16(h), out);
}

}  // namespace

bool CBlender::AddRect(CDib* dst, int dx, int dy, CDib* src, int sx, int sy, int w, int h, int level)
{
    const uint32_t l = Level16(level);
    if (l == 0) {
        return false;
    }
    if (l >= 256) {
        CDib::CopyRect(dst, Coord16(dx), Coord16(dy), src, Coord16(sx), Coord16(sy), Coord16(w), Coord16(h));
        return true;
    }
    ClippedSpan c;
    if (!Clip(dst, src, dx, dy, sx, sy, w, h, &c)) {
        return true;
    }
    ForEachPair(dst, src, c, [l](uint32_t& d, uint32_t& s) {
        const uint32_t sv = s;
        const uint32_t dv = d;
        s = sv & 0x00FFFFFF;
        uint32_t out = 0;
        for (int ch = 0; ch < 3; ++ch) {
            out |= std::min(255u, Channel(dv, ch) + ((l * Channel(sv, ch)) >> 8)) << (8 * ch);
        }
        d = out;
    });
    return true;
}

bool CBlender::MultiplyRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    const uint32_t l = Level16(level);
    if (l == 0) {
        return false;
    }
    if (l >= 256) {
        CDib::CopyRect(dst, Coord16(dx), Coord16(dy), src, Coord16(sx), Coord16(sy), Coord16(w), Coord16(h));
        return true;
    }
    ClippedSpan c;
    if (!Clip(dst, src, dx, dy, sx, sy, w, h, &c)) {
        return true;
    }
    ForEachPair(dst, src, c, [l](uint32_t& d, uint32_t s) {
        const uint32_t sv = s;
        const uint32_t dv = d;
        uint32_t out = dv & 0xFF000000;
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t dc = Channel(dv, ch);
            const uint32_t product = (Channel(sv, ch) * dc) >> 8;
            out |= (((l * product) >> 8) + (((255 - l) * dc) >> 8)) << (8 * ch);
        }
        d = out;
    });
    return true;
}

bool CBlender::AddAlphaRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    const uint32_t l = Level16(level);
    if (l == 0) {
        return false;
    }
    ClippedSpan c;
    if (!Clip(dst, src, dx, dy, sx, sy, w, h, &c)) {
        return true;
    }
    ForEachPair(dst, src, c, [l](uint32_t& d, uint32_t s) {
        const uint32_t sv = s;
        const uint32_t a = sv >> 24;
        if (a == 0) {
            return;
        }
        const uint32_t dv = d;
        uint32_t out = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t weighted = (Channel(sv, ch) * a) >> 8;
            out |= std::min(255u, Channel(dv, ch) + ((l * weighted) >> 8)) << (8 * ch);
        }
        d = out;
    });
    return true;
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
    if (!ClipToPictures(dst, src, x, Coord16(dy), srcX, Coord16(sy), cols, Coord16(h), &c)) {
        return true;
    }
    ForEachPair(dst, src, c, [l](uint32_t& d, uint32_t s) {
        const uint32_t sv = s;
        uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            out |= (((l * Channel(sv, ch)) >> 8) & 0xFF) << (8 * ch);
        }
        d = out;
    });
    return true;
}
