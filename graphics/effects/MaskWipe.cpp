// Mask wipes: the old picture turns into the new one in the order a grey
// rule picture (g_effectMask) prescribes, bright mask pixels first.  The
// mask wipe thresholds the mask with a soft edge; the mask fade weights a
// cross-fade by it.  All pictures, the mask included, are read at the
// destination's coordinates (x, y); sx and sy are not used.
//
// Without a usable mask (none loaded, or one without pixels) both draw the
// plain cross-fade of the same area at the same progress.  Where a mask is
// smaller than the area, the pixels beyond it take the mask's edge value.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/EffectArea.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"

namespace {

constexpr int PIXEL_BYTES = 4;
// Progress values beyond these draw exactly as these do; clamping them keeps
// the threshold and table arithmetic inside 32 bits.
constexpr int PROGRESS_LOW = -1;
constexpr int PROGRESS_HIGH = 65536;

bool MaskUsable(const CDib* mask) { return mask && mask->GetBits() && mask->GetWidth() > 0 && mask->GetHeight() > 0; }

// Calls `kernel` over the clipped area with the mask's plane; where the
// mask does not cover the area, row by row over a copy of the mask row
// clamped to the mask's edge.
template <typename Kernel>
void WithMask(const CDib* mask, int x, int y, const EffectClip& c, Kernel kernel) {
    const int maskW = mask->GetWidth();
    const int maskH = mask->GetHeight();
    const int left = x + c.left;
    const int top = y + c.top;
    if (left + c.Width() <= maskW && top + c.Height() <= maskH) {
        kernel(PlaneAt(mask, left, top), 0, c.Height());
        return;
    }
    std::vector<uint8_t> row(static_cast<size_t>(c.Width()) * PIXEL_BYTES);
    for (int j = 0; j < c.Height(); ++j) {
        const int my = std::clamp(top + j, 0, maskH - 1);
        for (int i = 0; i < c.Width(); ++i) {
            const int mx = std::clamp(left + i, 0, maskW - 1);
            row[static_cast<size_t>(i) * PIXEL_BYTES] = mask->GetPixelAddress(mx, my)[0];
        }
        kernel(EffectPlane{row.data(), 0}, j, 1);
    }
}

using MaskArea = void (*)(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w,
                          int h, int level);

// The body both mask effects share: without a usable mask the cross-fade
// of the same area; otherwise `area` at `level` over the area clipped to
// every picture, band by band of the mask.
template <MaskArea AREA>
int DrawThroughMask(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int w, int h, int progress, uint8_t flag,
                    int level) {
    if (!dst || !newPic || !oldPic) return 0;
    const CDib* mask = g_effectMask;
    if (!MaskUsable(mask)) return DrawCrossFade(dst, newPic, oldPic, x, y, x, y, w, h, progress, flag);
    const EffectView views[] = {{dst, x, y}, {newPic, x, y}, {oldPic, x, y}};
    const EffectClip c = ClipEffectArea(w, h, views, 3);
    if (c.Empty()) return 0;
    WithMask(mask, x, y, c, [&](EffectPlane maskPlane, int row, int rows) {
        const int left = x + c.left;
        const int top = y + c.top + row;
        AREA(PlaneAt(dst, left, top), PlaneAt(newPic, left, top), PlaneAt(oldPic, left, top), maskPlane, c.Width(),
             rows, level);
    });
    return 0;
}

}  // namespace

// Effects 40 to 59, 69 and 70.
VN_EFFECT_ROUTINE(DrawMaskWipe) {
    (void)sx; (void)sy;
    // The soft edge is 64 threshold units wide: a pixel of mask value k
    // starts when the threshold passes 256 - k and is done at 320 - k.
    const int threshold = std::clamp(progress, PROGRESS_LOW, PROGRESS_HIGH) * 320 / 256;
    return DrawThroughMask<MaskWipeArea>(dst, newPic, oldPic, x, y, w, h, progress, flag, threshold);
}

// Effect 32.
VN_EFFECT_ROUTINE(DrawMaskFade) {
    (void)sx; (void)sy;
    const int level = std::clamp(progress, PROGRESS_LOW, PROGRESS_HIGH);
    return DrawThroughMask<MaskFadeArea>(dst, newPic, oldPic, x, y, w, h, progress, flag, level);
}
