// The geometric transitions: a picture twisted around the rectangle's
// centre by an angle that grows toward the centre (with a zoom or a
// cross-fade), 4x4 blocks thrown out from or gathered toward their places,
// 4x2 blocks swinging in along oscillating paths, and a radial ripple
// during a cross-fade.  All of them read the effect lookup block (cosines,
// distances, random bytes) and build it at the start of every running step;
// without it they draw nothing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/EffectArea.h"
#include "graphics/effects/EffectTables.h"
#include "graphics/effects/Effects.h"
#include "graphics/effects/TransitionMath.h"
#include "graphics/effects/TwistKernels.h"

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

struct TwistStep {
    int speed;        // K: the angle grows by K/128 per pixel of distance from the corners
    int zoomDivisor;  // offsets scaled by 256 / divisor; 0 for no zoom
    TwistMix mix;
    int p;
};

// An offset from the centre as the twist uses it: scaled by 256 / divisor
// when it zooms.
int TwistOffset(int d, int zoomDivisor) { return zoomDivisor != 0 ? MulWrap(d, 256) / zoomDivisor : d; }

// The tables of one twist step: the distance column and zoomed offset of
// every column, the zoomed offset of every row, and the cosine and sine
// factors of every ring (the whole distance from the corner, in pixels).
struct TwistTables {
    std::vector<int32_t> column, zoomX, zoomY, ringCos, ringSin;

    TwistTables(int width, int height, int cx, int cy, int32_t d0, const TwistStep& step)
        : column(width), zoomX(width), zoomY(height), ringCos(TwistRingCount(d0)), ringSin(TwistRingCount(d0))
    {
        for (int px = 0; px < width; ++px) {
            column[px] = std::min(std::abs(px - cx), EFFECT_DISTANCE_COLUMNS - 1);
            zoomX[px] = TwistOffset(px - cx, step.zoomDivisor);
        }
        for (int py = 0; py < height; ++py) zoomY[py] = TwistOffset(py - cy, step.zoomDivisor);
        for (size_t ring = 0; ring < ringCos.size(); ++ring) {
            int32_t a = MulWrap(static_cast<int32_t>(ring), step.speed) >> 7;
            int k = ANGLE_PERIOD - a % ANGLE_PERIOD;
            ringCos[ring] = EffectCos(k);
            ringSin[ring] = EffectCos(k - QUARTER_TURN);
        }
    }
};

// Twists `src` into (0, 0, w, h) of dst: every destination pixel samples
// the source at its offset from the centre rotated by an angle that is 0 at
// the corners and grows toward the centre.  A sample outside the source
// leaves the destination pixel; pixels outside the destination are skipped.
// Every pixel lies no farther from the centre than the corners (the
// distance table only grows along its rows and columns), so its ring is
// one of the tables'.  A source that is the destination itself is read in
// pixel order, by the plain model.  A base picture (may be null) is copied
// into the area in the same pass.
void Twist(CDib* dst, const CDib* src, const CDib* base, int w, int h, const TwistStep& step)
{
    const int cx = w / 2;
    const int cy = h / 2;
    const int32_t d0 = EffectDistance(cx, cy);
    const int width = std::min(w, dst->GetWidth());
    const int height = std::min(h, dst->GetHeight());
    if (width <= 0 || height <= 0 || !src->GetBits()) return;
    const TwistTables t(width, height, cx, cy, d0, step);
    const EffectPlane under = base ? EffectPlane{base->GetBits(), base->GetPitch()} : EffectPlane{nullptr, 0};
    const TwistGeometry g{width,           height,           cx,         cy,       d0,     t.column.data(),
                          t.zoomX.data(),  t.zoomY.data(),   t.ringCos.data(), t.ringSin.data(), step.mix, step.p,
                          under};
    const EffectPlane out{dst->GetBits(), dst->GetPitch()};
    const SourcePicture in{src->GetBits(), src->GetPitch(), src->GetWidth(), src->GetHeight()};
    if (src == dst) {
        TwistAreaC(out, in, g);
    } else {
        TwistArea(out, in, g);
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
    // The base copy joins the twist's pass when both cover the same pixels:
    // the rectangle at (0, 0) inside the base picture, and a twisted picture
    // with pixels that is not the destination (whose base must be complete
    // before it is read).
    const bool joined = x == 0 && y == 0 && base != dst && twisted != dst && base->GetBits() && twisted->GetBits() &&
                        base->GetWidth() >= std::min(w, dst->GetWidth()) &&
                        base->GetHeight() >= std::min(h, dst->GetHeight());
    if (!joined) CDib::CopyRect(dst, x, y, base, x, y, w, h);
    TwistStep step;
    step.speed = forward ? 2 * p : 2 * (256 - p);
    step.zoomDivisor = zoom ? (forward ? 256 - p : p) : 0;
    step.mix = zoom ? TwistMix::Copy : (forward ? TwistMix::FadeOut : TwistMix::FadeIn);
    step.p = p;
    Twist(dst, twisted, joined ? base : nullptr, w, h, step);
    return 0;
}

// Truncating division by a whole distance from the table (1 to 748) as a
// product with its reciprocal, raised by 2^-40 so that exact quotients do
// not fall below their integer: for any 32-bit dividend the product then
// lies above the true quotient by less than the quotient's distance to
// the next integer (at least 1/748), so truncating it gives n / d.
class DistanceDivider {
public:
    DistanceDivider()
    {
        constexpr int MAX = 748;  // sqrt(449^2 + 599^2), truncated
        reciprocal_.resize(MAX + 1, 0.0);
        for (int d = 1; d <= MAX; ++d) reciprocal_[d] = (1.0 / d) * (1.0 + 0x1p-40);
    }
    int Divide(int32_t n, int d) const
    {
        if (d < 1 || d >= static_cast<int>(reciprocal_.size())) return n / d;
        return static_cast<int>(static_cast<double>(n) * reciprocal_[d]);
    }

private:
    std::vector<double> reciprocal_;
};

const DistanceDivider& Divider()
{
    static const DistanceDivider divider;
    return divider;
}

// A block blit: destination and source corners and the size.
struct BlockBlit {
    int dx, dy, sx, sy, w, h;
};

// The blocks of the scatter and the spiral drawn straight into the pixels
// when their source block lies inside the source picture, cut as the blits
// cut them: the destination rectangle to the destination picture and the
// source by the same amounts.  Other blocks, and all when the destination
// is the source, are left to the blits themselves.
class BlockPainter {
public:
    BlockPainter(CDib* dst, const CDib* src)
        : dstBits_(dst->GetBits()), dstPitch_(dst->GetPitch()), dstW_(dst->GetWidth()), dstH_(dst->GetHeight()),
          srcBits_(src->GetBits()), srcPitch_(src->GetPitch()), srcW_(src->GetWidth()), srcH_(src->GetHeight()),
          direct_(dst != src && dstBits_ && srcBits_)
    {
    }

    // True when the block is for this painter; then `b` is cut and
    // `drawn` says whether anything is left of it.
    bool Take(BlockBlit& b, bool& drawn) const
    {
        if (!direct_ || b.sx < 0 || b.sy < 0 || b.sx > srcW_ - b.w || b.sy > srcH_ - b.h) return false;
        if (b.dx < 0) {
            b.sx -= b.dx;
            b.w += b.dx;
            b.dx = 0;
        }
        if (b.dy < 0) {
            b.sy -= b.dy;
            b.h += b.dy;
            b.dy = 0;
        }
        b.w = std::min(b.w, dstW_ - b.dx);
        b.h = std::min(b.h, dstH_ - b.dy);
        drawn = b.w > 0 && b.h > 0;
        return true;
    }
    EffectPlane To(const BlockBlit& b) const { return {dstBits_ + b.dy * dstPitch_ + ptrdiff_t{b.dx} * 4, dstPitch_}; }
    EffectPlane From(const BlockBlit& b) const
    {
        return {const_cast<uint8_t*>(srcBits_) + b.sy * srcPitch_ + ptrdiff_t{b.sx} * 4, srcPitch_};
    }

private:
    uint8_t* dstBits_;
    ptrdiff_t dstPitch_;
    int dstW_, dstH_;
    const uint8_t* srcBits_;
    ptrdiff_t srcPitch_;
    int srcW_, srcH_;
    bool direct_;
};

// Effects 19 and 20: 4x4 blocks of the old picture (0, 0, w, h), each
// displaced along its direction from the centre by a random share of the
// spread and blended at the given opacity.  A block whose source lies
// inside the old picture is cut and blended directly, as the blend blit
// would; the others (and every block when the destination is the old
// picture) go through the blit itself.
void Scatter(CDib* dst, const CDib* oldPic, int x, int y, int w, int h, int spread, int opacity)
{
    if ((opacity & 0xFFFF) == 0) return;  // the blend draws nothing at level 0
    const uint8_t* random = g_effectTables->random;
    const DistanceDivider& divider = Divider();
    const BlockPainter painter(dst, oldPic);
    const bool direct = opacity >= 1 && opacity <= 255;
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
            int ux = d != 0 ? divider.Divide(MulWrap(dx, 256), d) : dx;
            int uy = d != 0 ? divider.Divide(MulWrap(dy, 256), d) : dy;
            int rx = random[(40 * k + 4 * i) & 255];
            int ry = random[(64 * k + 4 * i) & 255];
            int tx = bx + x + (MulWrap(MulWrap(rx, ux), spread) >> 16);
            int ty = by + y + (MulWrap(MulWrap(ry, uy), spread) >> 16);
            BlockBlit b{tx, ty, bx, by, bw, bh};
            bool drawn = false;
            if (direct && painter.Take(b, drawn)) {
                if (drawn) BlendBlock(painter.To(b), painter.From(b), b.w, b.h, opacity);
            } else {
                CDib::StretchBlendRect(dst, tx, ty, bw, bh, oldPic, nullptr, bx, by, bw, bh, opacity);
            }
        }
    }
}

// The ripple's wave amplitude at every whole distance l = 1 .. RIPPLE_FADE
// (a cosine over the distance with a 64-pixel wavelength that travels
// outward by 8 pixels per progress unit, fading out linearly up to
// RIPPLE_FADE), and zeros past it for the kernels' lookups.
std::vector<int32_t> RippleAmplitudes(int p)
{
    std::vector<int32_t> amp(RIPPLE_FADE + 1 + RIPPLE_AMP_WINDOW, 0);
    for (int l = 1; l <= RIPPLE_FADE; ++l) {
        int wave = EffectCos(8 * (l - 8 * p - 16)) >> 13;
        amp[l] = (RIPPLE_FADE - l) * wave / RIPPLE_FADE;
    }
    return amp;
}

// One step of the spiral: the swing's two factors and the distance g.
struct SpiralStep {
    int w, h, x, y, g;
    int64_t factorX, factorY;
};

// Where the spiral puts the block at (bx, by): its blit, not yet cut.
BlockBlit SpiralBlock(const SpiralStep& s, int bx, int by)
{
    const int dx = bx - s.w / 2;
    const int dy = by - s.h / 2;
    const int d = EffectDistance(dx, dy) >> 16;
    int ux = dx;
    int uy = dy;
    if (d != 0) {
        const DistanceDivider& divider = Divider();
        ux = divider.Divide(static_cast<int32_t>((s.factorX * MulWrap(dx, 256)) >> 16), d);
        uy = divider.Divide(static_cast<int32_t>((s.factorY * MulWrap(dy, 256)) >> 16), d);
    }
    return BlockBlit{bx + (MulWrap(s.g, ux) >> 8) + s.x, by + (MulWrap(s.g, uy) >> 8) + s.y, bx, by,
                     std::min(SPIRAL_BLOCK_W, s.w - bx), std::min(SPIRAL_BLOCK_H, s.h - by)};
}

// One row of spiral blocks in their order.
void SpiralRow(CDib* dst, const CDib* newPic, const BlockPainter& painter, const SpiralStep& s, int by,
               int columnsEnd)
{
    for (int bx = 0; bx < columnsEnd; bx += SPIRAL_BLOCK_W) {
        BlockBlit b = SpiralBlock(s, bx, by);
        bool drawn = false;
        if (!painter.Take(b, drawn)) {
            CDib::CopyRect(dst, b.dx, b.dy, newPic, b.sx, b.sy, b.w, b.h);
            continue;
        }
        if (!drawn) continue;
        const EffectPlane to = painter.To(b);
        const EffectPlane from = painter.From(b);
        for (int row = 0; row < b.h; ++row) {
            if (b.w == SPIRAL_BLOCK_W) {
                std::memcpy(to.first + row * to.pitch, from.first + row * from.pitch, SPIRAL_BLOCK_W * 4);
            } else {
                std::memcpy(to.first + row * to.pitch, from.first + row * from.pitch, static_cast<size_t>(b.w) * 4);
            }
        }
    }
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
    Twist(dst, newPic, nullptr, w, h, TwistStep{2 * (255 - progress), 0, TwistMix::FadeIn, progress});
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
// shrinks to 0; earlier steps stay as trails.  The products of the factors
// and the offsets are taken in 64 bits: at screen size they outgrow 32.
int DrawSpiralIn(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    EnsureEffectTables();
    if (!g_effectTables) return 0;
    const int angle = 2 * (EFFECT_PROGRESS_END - progress);
    const SpiralStep step{w, h, x, y, (w + h) - (MulWrap(w + h, progress) >> 8), EffectCos(angle - QUARTER_TURN),
                          EffectCos(angle)};
    // Blocks that start outside the new picture draw nothing.
    const int rowsEnd = std::min(h, newPic->GetHeight());
    const int columnsEnd = std::min(w, newPic->GetWidth());
    const BlockPainter painter(dst, newPic);
    for (int by = 0; by < rowsEnd; by += SPIRAL_BLOCK_H) SpiralRow(dst, newPic, painter, step, by, columnsEnd);
    return 0;
}

// Over the 800x600 screen: the new picture displaced radially by a wave
// that travels outward, cross-faded over the undisplaced old picture and
// shaded by twice the vertical displacement.  The area is held inside the
// destination and the old picture; source points are held inside the new
// picture.  The displacements depend only on the offset from the centre,
// and the truncating divisions are odd in it, so one quadrant of them is
// worked out per step and the other three take them with their signs.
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
    if (maxX < 0 || maxY < 0 || width <= 0 || height <= 0) return 0;
    const std::vector<int32_t> amp = RippleAmplitudes(progress);
    constexpr int PITCH = RIPPLE_CX + 1;
    // Every entry is written before it is read: left uninitialised.
    const std::unique_ptr<uint32_t[]> shifts(new uint32_t[static_cast<size_t>(PITCH) * (RIPPLE_CY + 1)]);
    RippleShifts(shifts.get(), RIPPLE_CX, RIPPLE_CY, amp.data());
    const RippleGeometry g{width, height, RIPPLE_CX, RIPPLE_CY, maxX, maxY, shifts.get(), PITCH, progress};
    const EffectPlane out{dst->GetBits(), dst->GetPitch()};
    const EffectPlane old{oldPic->GetBits(), oldPic->GetPitch()};
    const SourcePicture in{newPic->GetBits(), newPic->GetPitch(), newPic->GetWidth(), newPic->GetHeight()};
    // A new picture that is the destination is read in pixel order.
    if (newPic == dst) {
        RippleAreaC(out, old, in, g);
    } else {
        RippleArea(out, old, in, g);
    }
    return 0;
}
