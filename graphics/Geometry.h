// Rectangles, points and sizes of the picture code.  RECT and POINT are the
// window layer's own; SIZE is the extent a stretched blit draws onto.
#pragma once

#include <cstdint>

#include "platform/Window.h"

using platform::POINT;
using platform::RECT;

struct SIZE {
    int32_t cx;
    int32_t cy;
};

// The rectangle (left, top, right, bottom) with right and bottom exclusive.
inline RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return RECT{left, top, right, bottom};
}

// The rectangle at (x, y) of size w x h; sides beyond the 32-bit range are
// held at its ends.
inline RECT RectOfSize(int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
    };
    return RECT{x, y, clamp(int64_t{x} + w), clamp(int64_t{y} + h)};
}

inline bool IsRectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
