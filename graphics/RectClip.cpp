/*
 * Clips one rectangle against two pictures by cutting x and y separately with the same helper, in
 * 64 bits, and narrows to int only after both axes have passed and the picture sizes bound the
 * values.
 */
#include "graphics/RectClip.h"

#include <algorithm>

#include "graphics/Dib.h"

namespace {

// One axis: moves both starts right past 0 and shortens the run to fit.
bool ClipAxis(int64_t& d, int64_t& s, int64_t& n, int64_t dLimit, int64_t sLimit)
{
    // With d = -3, s = 1, n = 10 this gives d = 0, s = 4, n = 7.
    if (d < 0) {
        s -= d;
        n += d;
        d = 0;
    }
    if (s < 0) {
        d -= s;
        n += s;
        s = 0;
    }
    // A start at or past its limit makes n zero or negative here.
    n = std::min({n, dLimit - d, sLimit - s});
    return n > 0;
}

}  // namespace

bool ClipToPictures(const CDib* dst, const CDib* src, int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w,
                    int64_t h, ClippedSpan* out)
{
    if (dst == nullptr || src == nullptr || dst->GetBits() == nullptr || src->GetBits() == nullptr) {
        return false;
    }
    if (!ClipAxis(dx, sx, w, dst->GetWidth(), src->GetWidth()) ||
        !ClipAxis(dy, sy, h, dst->GetHeight(), src->GetHeight())) {
        return false;
    }
    *out = ClippedSpan{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx), static_cast<int>(sy),
                       static_cast<int>(w), static_cast<int>(h)};
    return true;
}
