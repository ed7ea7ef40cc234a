// A grid of per-pixel offsets for CPixelBuffer::BltWarpMap, and the lens,
// twirl and vortex builders.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Geometry.h"

class CWarpMap {
public:
    CWarpMap() = default;
    ~CWarpMap() = default;

    // w x h offsets, all (0, 0); sizes of 0 or less (or over the picture
    // limits) leave an empty map.
    void Resize(int w, int h);
    void Clear();
    POINT* GetOffsets() { return offsets.data(); }
    const POINT* GetOffsets() const { return offsets.data(); }
    POINT* const* GetRows() const { return rows.data(); }
    void GetSize(int* w, int* h) const;
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    std::vector<POINT> offsets;
    std::vector<POINT*> rows;
    int width = 0;
    int height = 0;
};

// Inside the centred circle with r^2 < w*h/4, the offset (-dx/k, -dy/k)
// from the centre; outside (0, 0).
void BuildLensWarp(CWarpMap* map, int w, int h, double k);
// Each point inside that circle rotated about the centre by r/k radians.
void BuildTwirlWarp(CWarpMap* map, int w, int h, double k);
// Each point within R = max(w, h)/2 rotated by (R - r)/R * k radians.
void BuildVortexWarp(CWarpMap* map, int w, int h, double k);
