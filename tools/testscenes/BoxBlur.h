// The vertical box blur of the blur scene.
#pragma once

class CDib;

// Each destination pixel (dx + i, dy + j) becomes the average, per colour
// channel and rounded down, of the source pixels of column sx + i whose
// rows lie in the window of `level` rows from sy + j - level / 2 that are
// inside the source rectangle (fewer rows near its top and bottom); the
// alpha byte becomes 0.  The rectangle is cut to fit both pictures; source
// and destination may be the same picture.  Level 0 draws nothing and
// returns false; otherwise true.
bool BlurVerticalRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level);
