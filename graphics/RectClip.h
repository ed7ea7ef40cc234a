// Clipping of the direct pixel operations: one rectangle of the same size
// in two pictures, cut once per call so that it lies inside both.
#pragma once

#include <cstdint>

class CDib;

struct ClippedSpan {
    int dx;
    int dy;
    int sx;
    int sy;
    int w;
    int h;
};

// Cuts the destination rectangle (dx, dy, w, h) and the source rectangle
// (sx, sy, w, h) by the same amounts until both lie inside their pictures.
// False when nothing remains (or a picture is missing or has no pixels).
bool ClipToPictures(const CDib* dst, const CDib* src, int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w,
                    int64_t h, ClippedSpan* out);
