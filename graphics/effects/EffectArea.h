// Clipping of the effects that walk pixels themselves.  An effect's area is
// w x h pixels placed at its own position in each picture it reads or
// writes; the part it may touch is the part that lies inside every one of
// those pictures.
#pragma once

#include "graphics/effects/EffectKernels.h"

class CDib;

// Where the area's top-left pixel lies in one picture.
struct EffectView {
    const CDib* pic;
    int x;
    int y;
};

// The area's columns [left, right) and rows [top, bottom), counted from the
// area's top-left pixel, that lie inside every picture.
struct EffectClip {
    int left;
    int top;
    int right;
    int bottom;
    bool Empty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Narrows [*first, *last) to the indices i for which origin + i lies in
// [0, size).
void ClipSpan(int* first, int* last, int origin, int size);

// The part of a w x h area inside all `count` views' pictures (empty when
// any picture is null or has no pixels).
EffectClip ClipEffectArea(int w, int h, const EffectView* views, int count);

// The plane of a picture from its pixel (x, y), which must lie inside it.
EffectPlane PlaneAt(const CDib* pic, int x, int y);
