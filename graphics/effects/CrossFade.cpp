// Cross-fades and dissolves: effects that change every pixel in place
// without moving anything.  The plain cross-fade goes through the picture's
// rectangle operations; the others compute their pixels with the kernels
// and clip to every picture they read or write.
#include <algorithm>
#include <cstdint>

#include "graphics/Dib.h"
#include "graphics/effects/EffectArea.h"
#include "graphics/effects/Effects.h"

namespace {

// The dissolve's fixed screen area.
constexpr int DITHER_WIDTH = 800;
constexpr int DITHER_HEIGHT = 600;
constexpr int DITHER_LEVEL_STEP = 32;

// 4x4 cells with 2, 4, ... 16 pixels set, each level holding the previous
// one; bit 4*(3 - column) + (3 - row) stands for the pixel (column, row).
constexpr uint16_t DITHER_PATTERNS[] = {0x2080, 0xA0A0, 0xA1A4, 0xA5A5, 0xADA7, 0xAFAF, 0xEFBF, 0xFFFF};
constexpr int DITHER_LEVEL_COUNT = sizeof(DITHER_PATTERNS) / sizeof(DITHER_PATTERNS[0]);

int FinishingCopy(CDib* dst, int x, int y, const CDib* newPic, int sx, int sy, int w, int h) {
    return CDib::CopyRect(dst, x, y, newPic, sx, sy, w, h) ? 1 : 0;
}

// The blend of the cross-fade in one pass, when the destination rectangle
// cut to the destination picture (the source cut by the same amounts, as
// the blits cut it) reads inside both the old and the new picture and no
// picture is the destination itself.  False when it drew nothing.
bool CrossFadeInOnePass(CDib* dst, const CDib* newPic, const CDib* oldPic, int x, int y, int sx, int sy, int w, int h,
                        int progress) {
    if (dst == newPic || dst == oldPic || w <= 0 || h <= 0) return false;
    const EffectView destination[] = {{dst, x, y}};
    const EffectClip c = ClipEffectArea(w, h, destination, 1);
    if (c.Empty()) return false;
    // The cut source rectangle, in 64 bits since sx and sy are arbitrary.
    const int64_t left = int64_t{sx} + c.left;
    const int64_t top = int64_t{sy} + c.top;
    for (const CDib* src : {newPic, oldPic}) {
        if (!src->GetBits() || left < 0 || top < 0 || left + c.Width() > src->GetWidth() ||
            top + c.Height() > src->GetHeight())
            return false;
    }
    const int srcX = static_cast<int>(left);
    const int srcY = static_cast<int>(top);
    CrossFadeArea(PlaneAt(dst, x + c.left, y + c.top), PlaneAt(newPic, srcX, srcY), PlaneAt(oldPic, srcX, srcY),
                  c.Width(), c.Height(), progress);
    return true;
}

// The interlaced effects move every second row of the rectangle, starting
// at row 0 or 1 of the pictures (the new picture's row parity) whatever y
// says; each call flips the parity so the next step moves the other rows.
int InterlaceStart(CDib* newPic) { return newPic->rowParity != 0 ? 1 : 0; }
void FlipParity(CDib* newPic) { newPic->rowParity = newPic->rowParity == 0 ? 1 : 0; }

// The interlaced rows k = 0 .. (h + 1)/2 - 1 lie at parity + 2k in every
// picture; this is the number of them that lies inside all pictures.
int InterlaceRows(int h, int parity, const EffectView* views, int count) {
    int rows = h / 2 + h % 2;
    for (int v = 0; v < count; ++v) {
        const int height = views[v].pic->GetHeight();
        rows = std::min(rows, height > parity ? (height - parity + 1) / 2 : 0);
    }
    return rows;
}

EffectPlane EveryOtherRow(EffectPlane plane) { return {plane.first, plane.pitch * 2}; }

}  // namespace

// Effect 0: the old picture with the new one blended over it, as the
// destination's CrossFadeRect draws it: the old rectangle copied, then the
// new one blended over it.  Where both copies would draw the whole cut
// rectangle (always so in the game's full-screen fades) the two passes are
// done as one, with the same bytes; every other case goes through the
// rectangle operation itself.
VN_EFFECT_ROUTINE(DrawCrossFade) {
    (void)flag;
    if (!dst || !newPic || !oldPic) return 0;
    if (progress < 0) return 1;
    if (progress >= EFFECT_PROGRESS_END) return FinishingCopy(dst, x, y, newPic, sx, sy, w, h);
    if (progress == 0) return 0;
    if (!CrossFadeInOnePass(dst, newPic, oldPic, x, y, sx, sy, w, h, progress))
        dst->CrossFadeRect(oldPic, x, y, newPic, sx, sy, w, h, progress);
    return 0;
}

// Effect 68: the new picture read from (sx, sy) faded over the old one (or,
// without an old picture, over the destination's own content, so that
// repeated steps accumulate).  No upper check: the formula runs for any
// progress from 1 on.
VN_EFFECT_ROUTINE(DrawCrossFadeOffset) {
    (void)flag;
    if (!dst || !newPic || progress <= 0) return 0;
    const CDib* old = oldPic ? oldPic : dst;
    const EffectView views[] = {{dst, x, y}, {newPic, sx, sy}, {old, x, y}};
    const EffectClip c = ClipEffectArea(w, h, views, 3);
    if (c.Empty()) return 0;
    CrossFadeOffsetArea(PlaneAt(dst, x + c.left, y + c.top), PlaneAt(newPic, sx + c.left, sy + c.top),
                        PlaneAt(old, x + c.left, y + c.top), c.Width(), c.Height(), progress);
    return 0;
}

// Effect 4: every second row moves by progress/256 toward the new picture.
VN_EFFECT_ROUTINE(DrawInterlaceFade) {
    (void)sy; (void)oldPic; (void)flag;
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishingCopy(dst, x, y, newPic, x, y, w, h);
    const int parity = InterlaceStart(newPic);
    const EffectView views[] = {{dst, x, parity}, {newPic, sx, parity}};
    EffectClip c = ClipEffectArea(w, 1, views, 2);
    const int rows = InterlaceRows(h, parity, views, 2);
    if (!c.Empty() && rows > 0)
        InterlaceFadeArea(EveryOtherRow(PlaneAt(dst, x + c.left, parity)),
                          EveryOtherRow(PlaneAt(newPic, sx + c.left, parity)), c.Width(), rows, progress);
    FlipParity(newPic);
    return 0;
}

// Effect 37: every second row fades from the old picture toward the colour
// negative of the new one.
VN_EFFECT_ROUTINE(DrawInterlaceInvert) {
    (void)sy; (void)flag;
    if (!dst || !newPic || !oldPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishingCopy(dst, x, y, newPic, x, y, w, h);
    const int parity = InterlaceStart(newPic);
    const EffectView views[] = {{dst, x, parity}, {newPic, sx, parity}, {oldPic, x, parity}};
    EffectClip c = ClipEffectArea(w, 1, views, 3);
    const int rows = InterlaceRows(h, parity, views, 3);
    if (!c.Empty() && rows > 0)
        InterlaceInvertArea(EveryOtherRow(PlaneAt(dst, x + c.left, parity)),
                            EveryOtherRow(PlaneAt(newPic, sx + c.left, parity)),
                            EveryOtherRow(PlaneAt(oldPic, x + c.left, parity)), c.Width(), rows, progress);
    FlipParity(newPic);
    return 0;
}

// Effect 15: a 4x4 ordered dither in eight levels over the fixed 800x600
// screen area.  Row 0 starts at column x, every later row at column 0; the
// pattern's columns count from each row's start.
VN_EFFECT_ROUTINE(DrawDitherDissolve) {
    (void)oldPic; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)flag;
    if (!dst || !newPic) return 0;
    const int level = std::clamp<int>(static_cast<int16_t>(progress / DITHER_LEVEL_STEP), 0, DITHER_LEVEL_COUNT - 1);
    const uint16_t pattern = DITHER_PATTERNS[level];

    const EffectView firstRow[] = {{dst, x, 0}, {newPic, x, 0}};
    const EffectClip c0 = ClipEffectArea(DITHER_WIDTH, 1, firstRow, 2);
    if (!c0.Empty())
        DitherArea(PlaneAt(dst, x + c0.left, 0), PlaneAt(newPic, x + c0.left, 0), c0.Width(), 1, 0, c0.left,
                   pattern);

    const EffectView laterRows[] = {{dst, 0, 1}, {newPic, 0, 1}};
    const EffectClip c = ClipEffectArea(DITHER_WIDTH, DITHER_HEIGHT - 1, laterRows, 2);
    if (!c.Empty())
        DitherArea(PlaneAt(dst, 0, 1), PlaneAt(newPic, 0, 1), c.Width(), c.Height(), 1, 0, pattern);
    return 0;
}

// Effect 73: the old picture turns into the grey of the new one during the
// first half, the grey into the new colours during the second.
VN_EFFECT_ROUTINE(DrawFadeViaGrey) {
    (void)sx; (void)sy; (void)flag;
    if (!dst || !newPic || !oldPic) return 0;
    const EffectView views[] = {{dst, x, y}, {newPic, x, y}, {oldPic, x, y}};
    const EffectClip c = ClipEffectArea(w, h, views, 3);
    if (c.Empty()) return 0;
    FadeViaGreyArea(PlaneAt(dst, x + c.left, y + c.top), PlaneAt(newPic, x + c.left, y + c.top),
                    PlaneAt(oldPic, x + c.left, y + c.top), c.Width(), c.Height(), progress);
    return 0;
}
