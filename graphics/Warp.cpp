// Quad mappings and rotations, shared by both pixel buffers.
//
// A destination quad is scanned from its topmost corner down, in up to
// three sections bounded by the heights of its corners, between one left
// and one right edge.  Edge positions and source coordinates are fixed
// point with 20 fraction bits, held in 64 bits so that no edge length or
// coordinate can overflow them.  Destination row y uses the edge values of
// row y + 1 (the edges advance before each row is drawn).
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/Dib.h"

namespace {

constexpr int FRAC_BITS = 20;
constexpr int64_t ONE = int64_t{1} << FRAC_BITS;

enum WarpMode { WARP_COPY, WARP_KEYED, WARP_BLEND, WARP_BLEND_KEYED };

// The corner that shares no edge with a corner.
constexpr int OPPOSITE[4] = {3, 2, 1, 0};

int64_t Floor(int64_t v) { return v >> FRAC_BITS; }

int64_t Saturate(__int128 v)
{
    constexpr int64_t LIMIT = int64_t{1} << 62;
    return v > LIMIT ? LIMIT : (v < -LIMIT ? -LIMIT : static_cast<int64_t>(v));
}

// One edge of the destination quad, running down from corner `from` to
// corner `to`: its x and source (u, v) now, and their steps per row.
struct Edge {
    int to = 0;
    bool flat = false;  // the edge has no height
    int64_t x = 0, u = 0, v = 0;
    int64_t dx = 0, du = 0, dv = 0;

    void Advance(int64_t rows)
    {
        x += dx * rows;
        u += du * rows;
        v += dv * rows;
    }
};

struct Quads {
    const POINT* src;
    const POINT* dst;
};

// Starts the edge from corner a to corner b.  A restarted edge (keepX)
// carries on from the x that the edge it replaces stepped to; after a flat
// edge, which never stepped, it starts at its corner.
void StartEdge(Edge& e, const Quads& q, int a, int b, bool keepX)
{
    const POINT& da = q.dst[a];
    const POINT& db = q.dst[b];
    const int64_t h = int64_t{db.y} - da.y;
    const bool replacedFlat = e.flat;
    e.to = b;
    e.flat = h <= 0;
    if (!keepX || replacedFlat) {
        e.x = int64_t{da.x} * ONE;
    }
    e.u = int64_t{q.src[a].x} * ONE;
    e.v = int64_t{q.src[a].y} * ONE;
    if (h > 0) {
        e.dx = ((int64_t{db.x} - da.x) * ONE) / h;
        e.du = ((int64_t{q.src[b].x} - q.src[a].x) * ONE) / h;
        e.dv = ((int64_t{q.src[b].y} - q.src[a].y) * ONE) / h;
    } else {
        e.dx = e.du = e.dv = 0;
    }
}

struct SpanContext {
    CPixelBuffer* dst;
    const CPixelBuffer* src;
    RECT clip;
    int dstIsRect;
    WarpMode mode;
    uint32_t key;
    uint32_t dstFactor;
    uint32_t srcFactor;
};

template <WarpMode MODE>
inline void PutPixel(const SpanContext& c, uint32_t* d, uint32_t s)
{
    switch (MODE) {
    case WARP_COPY:
        *d = s;
        break;
    case WARP_KEYED:
        if (s != c.key) {
            *d = s;
        }
        break;
    case WARP_BLEND:
        *d = blitpixel::Blend(s, *d, c.dstFactor, c.srcFactor);
        break;
    case WARP_BLEND_KEYED:
        if (s != c.key) {
            *d = blitpixel::Blend(s, *d, c.dstFactor, c.srcFactor);
        }
        break;
    }
}

// floor(a / b) and ceil(a / b) for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
__int128 CeilDiv(__int128 a, __int128 b) { return -FloorDiv(-a, b); }

// Narrows the steps [*first, *last] to those k at which f0 + k * d lies in
// [lo, hi): the values run linearly, so they form one interval.
void KeepInside(int64_t f0, int64_t d, int64_t lo, int64_t hi, int64_t* first, int64_t* last)
{
    __int128 from = *first, to = *last;
    if (d == 0) {
        if (f0 < lo || f0 >= hi) to = from - 1;
    } else if (d > 0) {
        from = std::max(from, CeilDiv(static_cast<__int128>(lo) - f0, d));
        to = std::min(to, FloorDiv(static_cast<__int128>(hi) - 1 - f0, d));
    } else {
        from = std::max(from, CeilDiv(static_cast<__int128>(f0) - (hi - 1), -static_cast<__int128>(d)));
        to = std::min(to, FloorDiv(static_cast<__int128>(f0) - lo, -static_cast<__int128>(d)));
    }
    *first = static_cast<int64_t>(std::max<__int128>(from, *first));
    *last = static_cast<int64_t>(std::min<__int128>(std::max(to, from - 1), *last));
}

// The source pixels of n span pixels whose coordinates all lie inside the
// source (below 2^31 in 12.20), from (u, v) in steps of (du, dv).  The
// 32-bit coordinates wrap on the way exactly as the 64-bit ones would not.
void GatherSpan(uint32_t* out, const CPixelBuffer* src, int64_t u, int64_t v, int64_t du, int64_t dv, int n)
{
    const auto* base = reinterpret_cast<const uint32_t*>(src->rows[0]);
    const int pitch = src->pitch / 4;
    auto cu = static_cast<uint32_t>(u), cv = static_cast<uint32_t>(v);
    const auto su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv);
    const int done = GatherWarpAvx2(out, base, pitch, src->GetHeight() * pitch, cu, cv, su, sv, n);
    cu += su * static_cast<uint32_t>(done);
    cv += sv * static_cast<uint32_t>(done);
    for (int k = done; k < n; ++k, cu += su, cv += sv) {
        out[k] = base[static_cast<size_t>(cv >> FRAC_BITS) * pitch + (cu >> FRAC_BITS)];
    }
}

template <WarpMode MODE>
void DrawSpan(const SpanContext& c, int64_t y, const Edge& left, const Edge& right)
{
    const int64_t x0 = Floor(left.x);
    const int64_t n = Floor(right.x) - x0;
    if (n <= 0) {
        return;
    }
    int64_t du = 0;
    int64_t dv = 0;
    if (n > 1) {
        const int64_t w = right.x - left.x - (c.dstIsRect == 0 ? ONE : 0);
        if (w > 0) {
            du = Saturate((static_cast<__int128>(right.u - left.u) << FRAC_BITS) / w);
            dv = Saturate((static_cast<__int128>(right.v - left.v) << FRAC_BITS) / w);
        }
    }
    // Pixels left of the clip are stepped over, those at or right of its
    // right edge cut.
    const int64_t first = std::max<int64_t>(x0, c.clip.left);
    const int64_t last = std::min<int64_t>(x0 + n, c.clip.right);
    if (first >= last) {
        return;
    }
    int64_t u = Saturate(static_cast<__int128>(left.u) + static_cast<__int128>(du) * (first - x0));
    int64_t v = Saturate(static_cast<__int128>(left.v) + static_cast<__int128>(dv) * (first - x0));
    const int64_t srcW = c.src->GetWidth();
    const int64_t srcH = c.src->GetHeight();
    uint32_t* row = reinterpret_cast<uint32_t*>(c.dst->rows[y]);
    // Copies and blends between two pictures whose sizes keep the 12.20
    // coordinates and row offsets inside 31 bits: the pixels that find
    // their source form one run, gathered, then copied or blended.
    const bool gatherable = srcW <= 2048 && srcH <= 2048 && srcH * (c.src->pitch / 4) <= INT32_MAX;
    if ((MODE == WARP_BLEND || MODE == WARP_COPY) && c.src != c.dst && gatherable) {
        int64_t a = 0, b = last - first - 1;
        KeepInside(u, du, 0, srcW << FRAC_BITS, &a, &b);
        KeepInside(v, dv, 0, srcH << FRAC_BITS, &a, &b);
        if (a > b) return;
        const int n = static_cast<int>(b - a + 1);
        uint32_t* d = row + first + a;
        if (MODE == WARP_COPY) {
            GatherSpan(d, c.src, u + a * du, v + a * dv, du, dv, n);
            return;
        }
        thread_local std::vector<uint32_t> run;
        if (run.size() < static_cast<size_t>(n)) run.resize(static_cast<size_t>(n));
        GatherSpan(run.data(), c.src, u + a * du, v + a * dv, du, dv, n);
        BlitParams params;
        params.dstFactor = c.dstFactor;
        params.srcFactor = c.srcFactor;
        g_blitKernelsMmx.row[BLIT_BLEND](d, run.data(), n, params);
        return;
    }
    if (MODE == WARP_BLEND && c.src != c.dst) {
        // Runs of pixels that find their source are gathered and blended
        // by the vector row kernel (whose blend both buffers share).
        thread_local std::vector<uint32_t> run;
        run.clear();
        int64_t runStart = first;
        BlitParams params;
        params.dstFactor = c.dstFactor;
        params.srcFactor = c.srcFactor;
        auto flush = [&](int64_t end) {
            if (!run.empty()) {
                g_blitKernelsMmx.row[BLIT_BLEND](row + runStart, run.data(), static_cast<int>(run.size()), params);
                run.clear();
            }
            runStart = end + 1;
        };
        for (int64_t x = first; x < last; ++x, u += du, v += dv) {
            const int64_t su = Floor(u);
            const int64_t sv = Floor(v);
            if (su < 0 || sv < 0 || su >= srcW || sv >= srcH) {
                flush(x);
                continue;
            }
            run.push_back(reinterpret_cast<const uint32_t*>(c.src->rows[sv])[su]);
        }
        flush(last);
        return;
    }
    for (int64_t x = first; x < last; ++x, u += du, v += dv) {
        const int64_t su = Floor(u);
        const int64_t sv = Floor(v);
        if (su < 0 || sv < 0 || su >= srcW || sv >= srcH) {
            continue;
        }
        const uint32_t s = reinterpret_cast<const uint32_t*>(c.src->rows[sv])[su];
        PutPixel<MODE>(c, row + x, s);
    }
}

// Destination rows top to bottom - 1 of one section, inside the clip.
template <WarpMode MODE>
void DrawSection(const SpanContext& c, int64_t top, int64_t bottom, Edge& left, Edge& right)
{
    // Rows above the clip only move the edges.
    const int64_t skip = std::clamp<int64_t>(c.clip.top - top, 0, bottom - top);
    left.Advance(skip);
    right.Advance(skip);
    for (int64_t y = top + skip; y < bottom; ++y) {
        left.Advance(1);
        right.Advance(1);
        if (y >= c.clip.bottom) {
            // Below the clip nothing more is drawn; the edges still end
            // where the section ends.
            left.Advance(bottom - 1 - y);
            right.Advance(bottom - 1 - y);
            return;
        }
        DrawSpan<MODE>(c, y, left, right);
    }
}

// DrawSection for the context's pixel rule.
void DrawSectionOf(const SpanContext& c, int64_t top, int64_t bottom, Edge& left, Edge& right)
{
    switch (c.mode) {
    case WARP_COPY:
        DrawSection<WARP_COPY>(c, top, bottom, left, right);
        break;
    case WARP_KEYED:
        DrawSection<WARP_KEYED>(c, top, bottom, left, right);
        break;
    case WARP_BLEND:
        DrawSection<WARP_BLEND>(c, top, bottom, left, right);
        break;
    case WARP_BLEND_KEYED:
        DrawSection<WARP_BLEND_KEYED>(c, top, bottom, left, right);
        break;
    }
}

// The corner after `at` going down the quad's outline away from T: a
// neighbour of T continues to the corner opposite T, that corner to the
// neighbour the other edge is still running to.
int NextCorner(int t, int at, const Edge& other)
{
    return at == OPPOSITE[t] ? other.to : OPPOSITE[t];
}

}  // namespace

int CPixelBuffer::WarpQuad(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip,
                           int dstIsRect, int mode, uint32_t dstFactor, uint32_t srcFactor)
{
    if (src == nullptr || srcQuad == nullptr || dstQuad == nullptr) {
        return 1;
    }
    std::array<int, 4> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [dstQuad](int a, int b) {
        return dstQuad[a].y != dstQuad[b].y ? dstQuad[a].y < dstQuad[b].y : dstQuad[a].x < dstQuad[b].x;
    });
    const int t = order[0];
    if (order[1] == OPPOSITE[t]) {
        return 1;  // folded or crossed: not convex
    }
    SpanContext c{};
    c.dst = this;
    c.src = src->buffer;
    ClipRect(&c.clip, clip);
    c.dstIsRect = dstIsRect;
    c.mode = static_cast<WarpMode>(mode);
    c.key = src->GetColorKey();
    c.dstFactor = dstFactor & 0x00FFFFFF;
    c.srcFactor = srcFactor & 0x00FFFFFF;
    if (bits == nullptr || IsRectEmpty(c.clip)) {
        return 0;
    }

    // The two edges leaving T; the cross product of their vectors tells
    // which one is on the left.
    const int a = t == 0 || t == 3 ? 1 : 0;
    const int b = t == 0 || t == 3 ? 2 : 3;
    const Quads q{srcQuad, dstQuad};
    const int64_t ax = int64_t{dstQuad[a].x} - dstQuad[t].x, ay = int64_t{dstQuad[a].y} - dstQuad[t].y;
    const int64_t bx = int64_t{dstQuad[b].x} - dstQuad[t].x, by = int64_t{dstQuad[b].y} - dstQuad[t].y;
    const bool aIsRight = static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx > 0;
    Edge left, right;
    StartEdge(left, q, t, aIsRight ? b : a, false);
    StartEdge(right, q, t, aIsRight ? a : b, false);

    for (int s = 0; s < 3; ++s) {
        const int64_t top = dstQuad[order[s]].y;
        const int64_t bottom = dstQuad[order[s + 1]].y;
        if (bottom > top) {
            DrawSectionOf(c, top, bottom, left, right);
        }
        if (s == 2) {
            break;
        }
        // The edge that reached the corner ending this section turns.
        const int corner = order[s + 1];
        if (left.to == corner) {
            StartEdge(left, q, corner, NextCorner(t, corner, right), true);
        } else if (right.to == corner) {
            StartEdge(right, q, corner, NextCorner(t, corner, left), true);
        }
    }
    return 0;
}

int CPixelBuffer::WarpKeyed(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip,
                            int dstIsRect)
{
    return WarpQuad(src, srcQuad, dstQuad, clip, dstIsRect, WARP_KEYED, 0, 0);
}

int CPixelBuffer::Warp(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip, int dstIsRect)
{
    return WarpQuad(src, srcQuad, dstQuad, clip, dstIsRect, WARP_COPY, 0, 0);
}

int CPixelBuffer::WarpBlendKeyed(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, uint32_t dstFactor,
                                 uint32_t srcFactor, const RECT* clip, int dstIsRect)
{
    return WarpQuad(src, srcQuad, dstQuad, clip, dstIsRect, WARP_BLEND_KEYED, dstFactor, srcFactor);
}

int CPixelBuffer::WarpBlend(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, uint32_t dstFactor,
                            uint32_t srcFactor, const RECT* clip, int dstIsRect)
{
    return WarpQuad(src, srcQuad, dstQuad, clip, dstIsRect, WARP_BLEND, dstFactor, srcFactor);
}

namespace {

// A rectangle as the quad of its corner pixels.
std::array<POINT, 4> RectQuad(const RECT& r)
{
    return {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
            POINT{r.right - 1, r.bottom - 1}};
}

RECT SourceRect(const CDib* src, const RECT* srcRect)
{
    return srcRect != nullptr ? *srcRect : (src != nullptr ? src->GetRect() : RECT{0, 0, 0, 0});
}

}  // namespace

int CPixelBuffer::WarpRectToQuadKeyed(const CDib* src, const RECT* srcRect, const POINT* dstQuad, const RECT* clip)
{
    const auto quad = RectQuad(SourceRect(src, srcRect));
    return WarpQuad(src, quad.data(), dstQuad, clip, 0, WARP_KEYED, 0, 0);
}

int CPixelBuffer::WarpQuadToRectKeyed(const CDib* src, const POINT* srcQuad, const RECT* dstRect, const RECT* clip)
{
    const auto quad = RectQuad(dstRect != nullptr ? *dstRect : bounds);
    return WarpQuad(src, srcQuad, quad.data(), clip, 1, WARP_KEYED, 0, 0);
}

int CPixelBuffer::WarpRectToQuad(const CDib* src, const RECT* srcRect, const POINT* dstQuad, const RECT* clip)
{
    const auto quad = RectQuad(SourceRect(src, srcRect));
    return WarpQuad(src, quad.data(), dstQuad, clip, 0, WARP_COPY, 0, 0);
}

int CPixelBuffer::WarpQuadToRect(const CDib* src, const POINT* srcQuad, const RECT* dstRect, const RECT* clip)
{
    const auto quad = RectQuad(dstRect != nullptr ? *dstRect : bounds);
    return WarpQuad(src, srcQuad, quad.data(), clip, 1, WARP_COPY, 0, 0);
}

int CPixelBuffer::WarpRectToQuadBlendKeyed(const CDib* src, const RECT* srcRect, const POINT* dstQuad,
                                           uint32_t dstFactor, uint32_t srcFactor, const RECT* clip)
{
    const auto quad = RectQuad(SourceRect(src, srcRect));
    return WarpQuad(src, quad.data(), dstQuad, clip, 0, WARP_BLEND_KEYED, dstFactor, srcFactor);
}

int CPixelBuffer::WarpQuadToRectBlendKeyed(const CDib* src, const POINT* srcQuad, const RECT* dstRect,
                                           uint32_t dstFactor, uint32_t srcFactor, const RECT* clip)
{
    const auto quad = RectQuad(dstRect != nullptr ? *dstRect : bounds);
    return WarpQuad(src, srcQuad, quad.data(), clip, 1, WARP_BLEND_KEYED, dstFactor, srcFactor);
}

int CPixelBuffer::WarpRectToQuadBlend(const CDib* src, const RECT* srcRect, const POINT* dstQuad, uint32_t dstFactor,
                                      uint32_t srcFactor, const RECT* clip)
{
    const auto quad = RectQuad(SourceRect(src, srcRect));
    return WarpQuad(src, quad.data(), dstQuad, clip, 0, WARP_BLEND, dstFactor, srcFactor);
}

int CPixelBuffer::WarpQuadToRectBlend(const CDib* src, const POINT* srcQuad, const RECT* dstRect, uint32_t dstFactor,
                                      uint32_t srcFactor, const RECT* clip)
{
    const auto quad = RectQuad(dstRect != nullptr ? *dstRect : bounds);
    return WarpQuad(src, srcQuad, quad.data(), clip, 1, WARP_BLEND, dstFactor, srcFactor);
}

namespace {

// a * b / c rounded to the nearest, halves away from zero.
int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    const int64_t p = a * b;
    const int64_t half = c / 2;
    return p >= 0 ? (p + half) / c : (p - half) / c;
}

int32_t ToPixel(long double v)
{
    if (!(v > -2147483648.0L && v < 2147483648.0L)) {
        return v > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

int CalcRotatedQuad(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                    POINT quad[4])
{
    if (src == nullptr) {
        return -1;
    }
    const RECT r = SourceRect(src, srcRect);
    const int64_t w = int64_t{r.right} - r.left;
    const int64_t h = int64_t{r.bottom} - r.top;
    if (scale == 0 || w <= 0 || h <= 0) {
        return 1;
    }
    const int64_t ws = MulDiv(w, scale, ROTATE_SCALE_ONE);
    const int64_t hs = MulDiv(h, scale, ROTATE_SCALE_ONE);
    if (ws == 0 || hs == 0) {
        return 1;
    }
    const int64_t corners[4][2] = {{x, y}, {x + ws, y}, {x, y + hs}, {x + ws, y + hs}};
    int64_t px = 0;
    int64_t py = 0;
    switch (pivot) {
    case PIVOT_TOP_LEFT:
    case PIVOT_TOP_RIGHT:
    case PIVOT_BOTTOM_LEFT:
    case PIVOT_BOTTOM_RIGHT:
        px = corners[pivot][0];
        py = corners[pivot][1];
        break;
    default:
        px = x + (ws >> 1);
        py = y + (hs >> 1);
        break;
    }
    const long double theta = -static_cast<long double>(angle) * 3.14159265358979323846264338327950288L / 180.0L;
    const long double cs = std::cos(theta);
    const long double sn = std::sin(theta);
    for (int i = 0; i < 4; ++i) {
        const long double dx = static_cast<long double>(corners[i][0] - px);
        const long double dy = static_cast<long double>(corners[i][1] - py);
        quad[i].x = ToPixel(static_cast<long double>(px) + cs * dx - sn * dy);
        quad[i].y = ToPixel(static_cast<long double>(py) + cs * dy + sn * dx);
    }
    return 0;
}

int CPixelBuffer::RotateKeyed(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                              const RECT* clip)
{
    POINT quad[4];
    if (CalcRotatedQuad(src, srcRect, x, y, angle, scale, pivot, quad) == 0) {
        WarpRectToQuadKeyed(src, srcRect, quad, clip);
    }
    return 0;
}

int CPixelBuffer::Rotate(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                         const RECT* clip)
{
    POINT quad[4];
    if (CalcRotatedQuad(src, srcRect, x, y, angle, scale, pivot, quad) == 0) {
        WarpRectToQuad(src, srcRect, quad, clip);
    }
    return 0;
}

int CPixelBuffer::RotateBlendKeyed(const CDib* src, const RECT* srcRect, int x, int y, int angle, uint32_t dstFactor,
                                   uint32_t srcFactor, int scale, int pivot, const RECT* clip)
{
    POINT quad[4];
    if (CalcRotatedQuad(src, srcRect, x, y, angle, scale, pivot, quad) == 0) {
        WarpRectToQuadBlendKeyed(src, srcRect, quad, dstFactor, srcFactor, clip);
    }
    return 0;
}

int CPixelBuffer::RotateBlend(const CDib* src, const RECT* srcRect, int x, int y, int angle, uint32_t dstFactor,
                              uint32_t srcFactor, int scale, int pivot, const RECT* clip)
{
    POINT quad[4];
    if (CalcRotatedQuad(src, srcRect, x, y, angle, scale, pivot, quad) == 0) {
        WarpRectToQuadBlend(src, srcRect, quad, dstFactor, srcFactor, clip);
    }
    return 0;
}
