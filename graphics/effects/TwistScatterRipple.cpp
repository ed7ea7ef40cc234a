// The geometric transitions: a picture twisted around the rectangle's
// centre by an angle that grows toward the centre (with a zoom or a
// cross-fade), 4x4 blocks thrown out from or gathered toward their places,
// 4x2 blocks swinging in along oscillating paths, and a radial ripple
// during a cross-fade.  All of them read the effect lookup block (cosines,
// distances, random bytes) and build it at the start of every running step;
// without it they draw nothing.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/EffectTables.h"
#include "graphics/effects/Effects.h"
#include "graphics/effects/TransitionMath.h"

namespace {

constexpr int SCREEN_W = TRANSITION_SCREEN_WIDTH;
constexpr int SCREEN_H = TRANSITION_SCREEN_HEIGHT;

constexpr int ANGLE_PERIOD = 512;     // angle indices of one full turn
constexpr int QUARTER_TURN = 128;
constexpr int SCATTER_BLOCK = 4;
constexpr int SPIRAL_BLOCK_W = 4;
constexpr int SPIRAL_BLOCK_H = 2;

constexpr int RIPPLE_CX = 400;
constexpr int RIPPLE_CY = 300;
constexpr int RIPPLE_FADE = 512;      // the wave dies out linearly up to this distance
constexpr int RIPPLE_MAX_SX = 792;    // source columns and rows are held inside these
constexpr int RIPPLE_MAX_SY = 592;

// How a twisted source pixel s is mixed into the destination pixel d
// (blue, green and red; the alpha byte is left).
enum class TwistMix {
    Copy,        // d := s
    FadeOut,     // d := (p * d + (256 - p) * s) >> 8
    FadeIn,      // d := (p * s + (256 - p) * d) >> 8
};

struct TwistStep {
    int speed;        // K: the angle grows by K/128 per pixel of distance from the corners
    int zoomDivisor;  // offsets scaled by 256 / divisor; 0 for no zoom
    TwistMix mix;
    int p;
};

template <TwistMix MIX>
void MixPixel(uint8_t* d, const uint8_t* s, int p)
{
    for (int c = 0; c < 3; ++c) {
        if constexpr (MIX == TwistMix::Copy) {
            d[c] = s[c];
        } else if constexpr (MIX == TwistMix::FadeOut) {
            d[c] = static_cast<uint8_t>((p * d[c] + (256 - p) * s[c]) >> 8);
        } else {
            d[c] = static_cast<uint8_t>((p * s[c] + (256 - p) * d[c]) >> 8);
        }
    }
}

// An offset from the centre as the twist uses it: scaled by 256 / divisor
// when it zooms.
int TwistOffset(int d, int zoomDivisor) { return zoomDivisor != 0 ? MulWrap(d, 256) / zoomDivisor : d; }

// Twists `src` into (0, 0, w, h) of dst: every destination pixel samples
// the source at its offset from the centre rotated by an angle that is 0 at
// the corners and grows toward the centre.  A sample outside the source
// leaves the destination pixel; pixels outside the destination are skipped.
// The column terms (distance column, zoomed offset) are worked out once
// per step.
template <TwistMix MIX>
void TwistRows(CDib* dst, const CDib* src, int w, int h, const TwistStep& step)
{
    int cx = w / 2;
    int cy = h / 2;
    int32_t d0 = EffectDistance(cx, cy);
    int width = std::min(w, dst->GetWidth());
    int height = std::min(h, dst->GetHeight());
    if (width <= 0 || height <= 0) return;
    std::vector<int> columnTerms(2 * static_cast<size_t>(width));
    // Raw pointers: the byte stores below could otherwise alias the vector.
    int* const column = columnTerms.data();
    int* const zoomX = column + width;
    for (int px = 0; px < width; ++px) {
        column[px] = std::min(std::abs(px - cx), EFFECT_DISTANCE_COLUMNS - 1);
        zoomX[px] = TwistOffset(px - cx, step.zoomDivisor);
    }
    const int speed = step.speed;
    const int p = step.p;
    const int32_t* cosine = g_effectTables->cosine;
    const uint8_t* srcBits = src->GetBits();
    const ptrdiff_t srcPitch = src->GetPitch();
    const unsigned srcW = static_cast<unsigned>(src->GetWidth());
    const unsigned srcH = static_cast<unsigned>(src->GetHeight());
    for (int py = 0; py < height; ++py) {
        uint8_t* out = dst->GetPixelAddress(0, py);
        int dy = py - cy;
        int zy = TwistOffset(dy, step.zoomDivisor);
        const int32_t* distanceRow = g_effectTables->distance[std::min(std::abs(dy), EFFECT_DISTANCE_ROWS - 1)];
        for (int px = 0; px < width; ++px) {
            int32_t a = MulWrap((d0 - distanceRow[column[px]]) >> 16, speed) >> 7;
            unsigned k = static_cast<unsigned>(ANGLE_PERIOD - a % ANGLE_PERIOD);
            int32_t cf = cosine[k & (ANGLE_PERIOD - 1)];
            int32_t sf = cosine[(k - QUARTER_TURN) & (ANGLE_PERIOD - 1)];
            int zx = zoomX[px];
            int sxp = cx + (MulWrap(cf, zx) >> 16) - (MulWrap(sf, zy) >> 16);
            int syp = cy + (MulWrap(cf, zy) >> 16) + (MulWrap(sf, zx) >> 16);
            if (static_cast<unsigned>(sxp) >= srcW || static_cast<unsigned>(syp) >= srcH) continue;
            MixPixel<MIX>(out + 4 * px, srcBits + syp * srcPitch + static_cast<ptrdiff_t>(sxp) * 4, p);
        }
    }
}

void Twist(CDib* dst, const CDib* src, int w, int h, const TwistStep& step)
{
    switch (step.mix) {
    case TwistMix::Copy: TwistRows<TwistMix::Copy>(dst, src, w, h, step); break;
    case TwistMix::FadeOut: TwistRows<TwistMix::FadeOut>(dst, src, w, h, step); break;
    case TwistMix::FadeIn: TwistRows<TwistMix::FadeIn>(dst, src, w, h, step); break;
    }
}

// Effects 16 and 17: the base picture's rectangle in place, then the other
// picture twisted over it.  Flag 0: the new picture is the base and the
// old one twists; otherwise the roles are swapped and the twist unwinds.
int DrawVortex(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int w, int h, int p, uint8_t flag, bool zoom)
{
    if (!dst || !newPic || !oldPic || p <= 0) return 0;
    if (p >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    bool forward = flag == 0;
    CDib* base = forward ? newPic : oldPic;
    const CDib* twisted = forward ? oldPic : newPic;
    CDib::CopyRect(dst, x, y, base, x, y, w, h);
    TwistStep step;
    step.speed = forward ? 2 * p : 2 * (256 - p);
    step.zoomDivisor = zoom ? (forward ? 256 - p : p) : 0;
    step.mix = zoom ? TwistMix::Copy : (forward ? TwistMix::FadeOut : TwistMix::FadeIn);
    step.p = p;
    Twist(dst, twisted, w, h, step);
    return 0;
}

// Effects 19 and 20: 4x4 blocks of the old picture (0, 0, w, h), each
// displaced along its direction from the centre by a random share of the
// spread and blended at the given opacity.
void Scatter(CDib* dst, const CDib* oldPic, int x, int y, int w, int h, int spread, int opacity)
{
    const uint8_t* random = g_effectTables->random;
    // Blocks that start outside the old picture draw nothing.
    int rowsEnd = std::min(h, oldPic->GetHeight());
    int columnsEnd = std::min(w, oldPic->GetWidth());
    for (int k = 0; SCATTER_BLOCK * k < rowsEnd; ++k) {
        int by = SCATTER_BLOCK * k;
        int bh = std::min(SCATTER_BLOCK, h - by);
        int dy = by - (h >> 1);
        for (int i = 0; SCATTER_BLOCK * i < columnsEnd; ++i) {
            int bx = SCATTER_BLOCK * i;
            int bw = std::min(SCATTER_BLOCK, w - bx);
            int dx = bx - (w >> 1);
            int d = EffectDistance(dx, dy) >> 16;
            int ux = d != 0 ? MulWrap(dx, 256) / d : dx;
            int uy = d != 0 ? MulWrap(dy, 256) / d : dy;
            int rx = random[(40 * k + 4 * i) & 255];
            int ry = random[(64 * k + 4 * i) & 255];
            int tx = bx + x + (MulWrap(MulWrap(rx, ux), spread) >> 16);
            int ty = by + y + (MulWrap(MulWrap(ry, uy), spread) >> 16);
            CDib::StretchBlendRect(dst, tx, ty, bw, bh, oldPic, nullptr, bx, by, bw, bh, opacity);
        }
    }
}

// The ripple's displacement of a pixel at the offset (ax, ay) >= 0 from the
// centre.  The truncating divisions are odd in the offset, so the other
// three quadrants take the same values with their signs.
struct RippleShift {
    int16_t ddx;
    int16_t ddy;
};

RippleShift RippleShiftAt(int ax, int ay, int p)
{
    int l = (EffectDistance(ax, ay) >> 16) + 1;   // trunc(sqrt(ax^2 + ay^2) + 1)
    int wave = EffectCos(8 * (l - 8 * p - 16)) >> 13;
    l = std::min(l, RIPPLE_FADE);
    int amp = (RIPPLE_FADE - l) * wave / RIPPLE_FADE;
    return RippleShift{static_cast<int16_t>(ax * amp / l), static_cast<int16_t>(ay * amp / l)};
}

// The displacements of one step for offsets 0 to 400 and 0 to 300.
std::vector<RippleShift> RippleQuadrant(int p)
{
    std::vector<RippleShift> shifts(static_cast<size_t>(RIPPLE_CX + 1) * (RIPPLE_CY + 1));
    for (int ay = 0; ay <= RIPPLE_CY; ++ay)
        for (int ax = 0; ax <= RIPPLE_CX; ++ax) shifts[ay * (RIPPLE_CX + 1) + ax] = RippleShiftAt(ax, ay, p);
    return shifts;
}

}  // namespace

int DrawVortexZoom(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress,
                   uint8_t flag)
{
    return DrawVortex(dst, newPic, oldPic, x, y, w, h, progress, flag, true);
}

int DrawVortexCrossFade(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress,
                        uint8_t flag)
{
    return DrawVortex(dst, newPic, oldPic, x, y, w, h, progress, flag, false);
}

// The new picture untwisting while it fades into whatever the destination
// holds.
int DrawVortexFadeIn(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    Twist(dst, newPic, w, h, TwistStep{2 * (255 - progress), 0, TwistMix::FadeIn, progress});
    return 0;
}

// The old picture's blocks over the old picture, gathering toward their
// places as their opacity rises.
int DrawScatterIn(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress,
                  uint8_t)
{
    if (!dst || !newPic || !oldPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    CDib::CopyRect(dst, 0, 0, oldPic, 0, 0, w, h);
    int spread = (w + h) - (MulWrap(w + h, progress) >> 8);
    Scatter(dst, oldPic, x, y, w, h, spread, progress);
    return 0;
}

// The old picture's blocks flying apart and fading over the new picture.
int DrawScatterOut(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress,
                   uint8_t)
{
    if (!dst || !newPic || !oldPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    CDib::CopyRect(dst, 0, 0, newPic, 0, 0, w, h);
    int spread = (w + h) - (MulWrap(EFFECT_PROGRESS_END - progress, w + h) >> 8);
    Scatter(dst, oldPic, x, y, w, h, spread, 255 - progress);
    return 0;
}

// 4x2 blocks of the new picture copied to their places displaced by
// g * (-sin(phi) * dx / d, cos(phi) * dy / d), phi = p * pi / 128, while g
// shrinks to 0; earlier steps stay as trails.
int DrawSpiralIn(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    int g = (w + h) - (MulWrap(w + h, progress) >> 8);
    int angle = 2 * (EFFECT_PROGRESS_END - progress);
    int32_t factorX = EffectCos(angle - QUARTER_TURN);
    int32_t factorY = EffectCos(angle);
    // Blocks that start outside the new picture draw nothing.
    int rowsEnd = std::min(h, newPic->GetHeight());
    int columnsEnd = std::min(w, newPic->GetWidth());
    for (int by = 0; by < rowsEnd; by += SPIRAL_BLOCK_H) {
        int bh = std::min(SPIRAL_BLOCK_H, h - by);
        int dy = by - h / 2;
        for (int bx = 0; bx < columnsEnd; bx += SPIRAL_BLOCK_W) {
            int bw = std::min(SPIRAL_BLOCK_W, w - bx);
            int dx = bx - w / 2;
            int d = EffectDistance(dx, dy) >> 16;
            int ux = dx;
            int uy = dy;
            if (d != 0) {
                ux = (MulWrap(factorX, MulWrap(dx, 256)) >> 16) / d;
                uy = (MulWrap(factorY, MulWrap(dy, 256)) >> 16) / d;
            }
            CDib::CopyRect(dst, bx + (MulWrap(g, ux) >> 8) + x, by + (MulWrap(g, uy) >> 8) + y, newPic, bx, by,
                           bw, bh);
        }
    }
    return 0;
}

// Over the 800x600 screen: the new picture displaced radially by a wave
// that travels outward, cross-faded over the undisplaced old picture and
// shaded by twice the vertical displacement.  The area is held inside the
// destination and the old picture; source points are held inside the new
// picture.
int DrawRipple(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    int width = std::min({SCREEN_W, dst->GetWidth(), oldPic->GetWidth()});
    int height = std::min({SCREEN_H, dst->GetHeight(), oldPic->GetHeight()});
    int maxX = std::min(RIPPLE_MAX_SX, newPic->GetWidth() - 1);
    int maxY = std::min(RIPPLE_MAX_SY, newPic->GetHeight() - 1);
    if (maxX < 0 || maxY < 0) return 0;
    uint8_t fadeNew[256];
    uint8_t fadeOld[256];
    for (int i = 0; i < 256; ++i) {
        fadeNew[i] = static_cast<uint8_t>((i * progress) >> 8);
        fadeOld[i] = static_cast<uint8_t>((i * (256 - progress)) >> 8);
    }
    const std::vector<RippleShift> shiftTable = RippleQuadrant(progress);
    // Raw pointers: the byte stores below could otherwise alias them.
    const RippleShift* const shifts = shiftTable.data();
    const uint8_t* const newBits = newPic->GetBits();
    const ptrdiff_t newPitch = newPic->GetPitch();
    for (int j = 0; j < height; ++j) {
        uint8_t* out = dst->GetPixelAddress(0, j);
        const uint8_t* old = oldPic->GetPixelAddress(0, j);
        int dy = j - RIPPLE_CY;
        const RippleShift* row = &shifts[static_cast<size_t>(std::abs(dy)) * (RIPPLE_CX + 1)];
        for (int k = 0; k < width; ++k) {
            int dx = k - RIPPLE_CX;
            RippleShift q = row[std::abs(dx)];
            int ddx = dx < 0 ? -q.ddx : q.ddx;
            int ddy = dy < 0 ? -q.ddy : q.ddy;
            int sx = ClampInt(Low16(k + ddx), 0, maxX);
            int sy = ClampInt(Low16(j + ddy), 0, maxY);
            const uint8_t* src = newBits + sy * newPitch + static_cast<ptrdiff_t>(sx) * 4;
            for (int c = 0; c < 3; ++c) {
                int v = fadeNew[src[c]] + fadeOld[old[4 * k + c]] + 2 * ddy;
                out[4 * k + c] = static_cast<uint8_t>(ClampInt(v, 0, 255));
            }
        }
    }
    return 0;
}
