// Offset maps: per-pixel displacements for CPixelBuffer::BltWarpMap, and
// their lens, twirl and vortex builders.
#include "graphics/WarpMap.h"

#include <algorithm>
#include <cmath>

#include "graphics/Dib.h"

void CWarpMap::Resize(int w, int h)
{
    // Dropping the old cells first means a rejected size cannot leave stale ones behind.
    Clear();
    if (w <= 0 || h <= 0 || w > PICTURE_MAX_SIDE || h > PICTURE_MAX_SIDE || int64_t{w} * h > PICTURE_MAX_PIXELS) {
        return;
    }
    offsets.assign(static_cast<size_t>(w) * static_cast<size_t>(h), POINT{0, 0});
    rows.resize(static_cast<size_t>(h));
    // The row pointers point into the storage of offsets, so they are built only once it has its
    // final size and must be rebuilt whenever it is reallocated.
    for (int y = 0; y < h; ++y) {
        rows[y] = offsets.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    }
    width = w;
    height = h;
}

void CWarpMap::Clear()
{
    offsets.clear();
    offsets.shrink_to_fit();
    rows.clear();
    rows.shrink_to_fit();
    width = 0;
    height = 0;
}

void CWarpMap::GetSize(int* w, int* h) const
{
    if (w != nullptr) {
        *w = width;
    }
    if (h != nullptr) {
        *h = height;
    }
}

namespace {

// Truncates toward zero, so -2.7 becomes -2. NaN and infinities give 0, and the clamp keeps the
// cast inside the int32_t range, outside which it would be undefined.
int32_t ToOffset(double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9));
}

// Visits every cell with its position relative to the map's centre.
template <class Fn>
void ForEachCell(CWarpMap* map, int w, int h, Fn fn)
{
    map->Resize(w, h);
    const int cx = w / 2;
    const int cy = h / 2;
    // The loops use the map's own size, not w and h, so a size that Resize rejected visits no
    // cell.
    for (int y = 0; y < map->GetHeight(); ++y) {
        POINT* row = map->GetRows()[y];
        for (int x = 0; x < map->GetWidth(); ++x) {
            fn(row[x], static_cast<double>(x - cx), static_cast<double>(y - cy));
        }
    }
}

// The offset that moves a point by the rotation of `angle` about the centre.
POINT RotationOffset(double dx, double dy, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The point's own position is subtracted to leave a displacement: a quarter turn takes (10, 0)
    // to (0, 10), giving the offset (-10, 10).
    return POINT{ToOffset(dx * c - dy * s - dx), ToOffset(dx * s + dy * c - dy)};
}

}  // namespace

void BuildLensWarp(CWarpMap* map, int w, int h, double k)
{
    const double limit = static_cast<double>(w) * h / 4.0;
    ForEachCell(map, w, h, [&](POINT& cell, double dx, double dy) {
        // A zero k leaves the zeros from Resize and avoids the division. With k = 2 a cell 20
        // right of the centre gets -10, so it reads 10 from the centre and the picture looks
        // enlarged.
        if (k != 0.0 && dx * dx + dy * dy < limit) {
            cell = POINT{ToOffset(-dx / k), ToOffset(-dy / k)};
        }
    });
}

void BuildTwirlWarp(CWarpMap* map, int w, int h, double k)
{
    // For a 100 x 100 map this is 2500, the square of radius 50.
    const double limit = static_cast<double>(w) * h / 4.0;
    ForEachCell(map, w, h, [&](POINT& cell, double dx, double dy) {
        const double r2 = dx * dx + dy * dy;
        if (k != 0.0 && r2 < limit) {
            cell = RotationOffset(dx, dy, std::sqrt(r2) / k);
        }
    });
}

void BuildVortexWarp(CWarpMap* map, int w, int h, double k)
{
    const double radius = std::max(w, h) / 2.0;
    ForEachCell(map, w, h, [&](POINT& cell, double dx, double dy) {
        const double r = std::sqrt(dx * dx + dy * dy);
        if (radius > 0.0 && r <= radius) {
            // The turn is the full k at the centre and fades to nothing at the rim: with radius
            // 50, a cell at r = 25 turns by k / 2.
            cell = RotationOffset(dx, dy, (radius - r) / radius * k);
        }
    });
}

// SetupBlt leaves the clipped rectangles in bltDst and bltSrc, which drive the loops. The result
// is 0 whether or not anything was drawn.
int CPixelBuffer::BltWarpMap(const CDib* src, const CWarpMap* map, int x, int y, const RECT* srcRect, RECT* clip)
{
    if (src == nullptr || map == nullptr || SetupBlt(src, x, y, srcRect, nullptr, clip) != BLT_DRAW) {
        return 0;
    }
    // Map cells are positions within the source rectangle as given.
    const RECT given = srcRect != nullptr ? *srcRect : src->GetRect();
    const CPixelBuffer* sb = src->buffer;
    const int64_t srcW = sb->GetWidth();
    const int64_t srcH = sb->GetHeight();
    for (int j = 0; j < bltDst.bottom - bltDst.top; ++j) {
        const int64_t sy = int64_t{bltSrc.top} + j;
        // Counting from the unclipped rectangle keeps cells tied to source pixels: if clipping
        // moves the top from 10 to 14, the first row drawn uses map row 4.
        const int64_t cellY = sy - given.top;
        if (cellY < 0 || cellY >= map->GetHeight()) {
            continue;
        }
        const POINT* cells = map->GetRows()[cellY];
        uint32_t* d = reinterpret_cast<uint32_t*>(rows[bltDst.top + j]) + bltDst.left;
        for (int i = 0; i < bltDst.right - bltDst.left; ++i) {
            const int64_t sx = int64_t{bltSrc.left} + i;
            const int64_t cellX = sx - given.left;
            if (cellX < 0 || cellX >= map->GetWidth()) {
                continue;
            }
            // A displaced position outside the source leaves the pixel.
            const int64_t px = sx + cells[cellX].x;
            const int64_t py = sy + cells[cellX].y;
            // The bounds are those of the whole source picture, so an offset may fetch a pixel
            // from outside the source rectangle.
            if (px < 0 || py < 0 || px >= srcW || py >= srcH) {
                continue;
            }
            d[i] = reinterpret_cast<const uint32_t*>(sb->rows[py])[px];
        }
    }
    return 0;
}
