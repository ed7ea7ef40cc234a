/*
 * Blurs columns with a sliding window, so the work per row does not grow with the level. The
 * clipped source rows are copied first, and running sums of three channels per column are kept
 * over the copy. For each output row the averages are written, then the row leaving the window is
 * subtracted and the one entering is added. Rows outside the rectangle are never summed, and the
 * divisor shrinks to match.
 */
#include "tools/testscenes/BoxBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/RectClip.h"

namespace {

// Channel 0 is the lowest byte: for 0x00112233 it is 0x33, and channel 2 is 0x11.
uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

// Running per-column channel sums of the rows in the window.
class CColumnSums {
public:
    explicit CColumnSums(int w) : sums(static_cast<size_t>(w) * 3, 0) {}

    // A sign of 1 brings a row into the window and -1 takes it out; a row may be taken out only
    // after it was added.
    void Add(const uint32_t* row, int sign)
    {
        for (size_t i = 0; i < sums.size() / 3; ++i) {
            for (int c = 0; c < 3; ++c) sums[i * 3 + c] += sign * static_cast<int64_t>(Channel(row[i], c));
        }
    }

    // The count must be the number of rows now in the sums, at least 1; the division drops the
    // fraction.
    void Write(uint32_t* out, int count) const
    {
        for (size_t i = 0; i < sums.size() / 3; ++i) {
            uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) pixel |= static_cast<uint32_t>(sums[i * 3 + c] / count) << (8 * c);
            out[i] = pixel;
        }
    }

private:
    std::vector<int64_t> sums;
};

// The source rectangle's rows, copied so that the destination may overlap
// the source.
std::vector<uint32_t> CopyRows(const CDib* src, const ClippedSpan& span)
{
    std::vector<uint32_t> rows(static_cast<size_t>(span.w) * span.h);
    for (int y = 0; y < span.h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src->GetPixelAddress(span.sx, span.sy + y));
        std::copy(from, from + span.w, rows.begin() + static_cast<ptrdiff_t>(y) * span.w);
    }
    return rows;
}

}  // namespace

bool BlurVerticalRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level)
{
    if (level <= 0) return false;
    ClippedSpan span;
    // Nothing is left to draw after clipping, which still counts as success because the level was
    // valid.
    if (!ClipToPictures(dst, src, dx, dy, sx, sy, w, h, &span)) return true;
    const std::vector<uint32_t> rows = CopyRows(src, span);
    auto rowAt = [&](int y) { return rows.data() + static_cast<ptrdiff_t>(y) * span.w; };

    // The window of output row y is [y - level / 2, y - level / 2 + level),
    // cut to the rectangle's rows.
    CColumnSums sums(span.w);
    const int half = level / 2;
    // Fills the window of row 0. With level 5, half is 2 and the window is [-2, 3), so rows 0 to 2
    // are added.
    for (int y = 0; y < std::min(level - half, span.h); ++y) sums.Add(rowAt(y), 1);
    for (int y = 0; y < span.h; ++y) {
        const int first = y - half;
        const int last = first + level;  // one past the window
        // With level 5 and 10 rows, row 0 has 3 rows in its window, row 1 has 4 and row 2 the full
        // 5. The window always holds row y itself, so this is never 0.
        const int count = std::min(last, span.h) - std::max(first, 0);
        sums.Write(reinterpret_cast<uint32_t*>(dst->GetPixelAddress(span.dx, span.dy + y)), count);
        if (first >= 0) sums.Add(rowAt(first), -1);
        if (last < span.h) sums.Add(rowAt(last), 1);
    }
    return true;
}
