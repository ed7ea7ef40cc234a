/*
 * Cuts an effect's area down to what every picture it touches can hold, then supplies the pixel
 * addresses its kernel starts from.
 */
#include "graphics/effects/EffectArea.h"

#include <algorithm>
#include <cstdint>

#include "graphics/Dib.h"

void ClipSpan(int* first, int* last, int origin, int size) {
    // In 64 bits, so that far-off origins cannot wrap around.
    const int64_t lo = std::max<int64_t>(*first, -int64_t{origin});
    // May fall below lo when the spans do not meet; *last is then set to lo, leaving an empty
    // span, not a reversed one.
    const int64_t hi = std::min<int64_t>(*last, int64_t{size} - origin);
    *first = static_cast<int>(std::clamp<int64_t>(lo, INT32_MIN, INT32_MAX));
    *last = static_cast<int>(std::clamp<int64_t>(std::max(hi, lo), INT32_MIN, INT32_MAX));
}

EffectClip ClipEffectArea(int w, int h, const EffectView* views, int count) {
    EffectClip clip{0, 0, std::max(w, 0), std::max(h, 0)};
    for (int k = 0; k < count; ++k) {
        const CDib* pic = views[k].pic;
        if (!pic || !pic->GetBits()) return EffectClip{0, 0, 0, 0};
        // With w = 10, x = -3 and a picture 8 wide, columns [0, 10) become [3, 10).
        ClipSpan(&clip.left, &clip.right, views[k].x, pic->GetWidth());
        ClipSpan(&clip.top, &clip.bottom, views[k].y, pic->GetHeight());
    }
    return clip;
}

EffectPlane PlaneAt(const CDib* pic, int x, int y) { return {pic->GetPixelAddress(x, y), pic->GetPitch()}; }
