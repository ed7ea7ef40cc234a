// The vector twist and ripple kernels, written once over a vector type V
// (V::PIXELS 32-bit lanes per register) that the SSE2 and AVX2 files each
// define in an unnamed namespace of their own, as the other effect kernels
// do.  Beyond the byte and 16-bit operations of those kernels V offers
// 32-bit lane arithmetic, table and pixel gathers, the high word of a
// 64-bit product and a few float operations.
//
// Exactness:
//   - (a * b) >> 16 of the 64-bit product keeps bits 16 to 47, which are the
//     whole result whenever it fits 32 bits, as the twist's terms do;
//   - n / l truncated, for |n| < 2^24 exact in floats and l <= 512, is the
//     float quotient truncated: a correctly rounded quotient never crosses
//     an integer that lies at least 1/l away;
//   - the colour arithmetic is that of the other kernels in 16-bit lanes,
//     with sums of at most 255 * 256 and a signed pack that clamps to
//     0 .. 255.
// Each row's pixels that do not fill a register go to the plain model.
#pragma once

#include <cstdint>

#include "graphics/effects/EffectTables.h"
#include "graphics/effects/TwistKernels.h"

namespace twist_simd {
namespace {

constexpr int PIXEL_BYTES = 4;
// The farthest column from the centre the vector twist takes (a multiple of
// every register's pixels); wider areas go to the plain model.
constexpr int TWIST_MAX_REACH = 2048;
// Coordinates of the ripple stay within 16 bits (the model's Low16 changes
// nothing) when the area is below this size.
constexpr int RIPPLE_MAX_SIDE = 32000;

inline uint8_t* RowOf(EffectPlane plane, int j) { return plane.first + plane.pitch * j; }

// The distance table's row for a vertical offset, held inside the table.
inline int DistanceRow(int dy)
{
    const int a = dy < 0 ? -dy : dy;
    return a < EFFECT_DISTANCE_ROWS ? a : EFFECT_DISTANCE_ROWS - 1;
}

template <class V>
struct Ops {
    using R = typename V::Reg;
    static R MergeAlpha(R colour, R keep)
    {
        const R mask = V::Set32(0x00FFFFFF);
        return V::Or(V::And(colour, mask), V::AndNot(mask, keep));
    }
    static R Neg32(R a) { return V::Sub32(V::Zero(), a); }
    // 0, 1, 2, ... in the lanes.
    static R Iota()
    {
        alignas(32) int32_t lanes[V::PIXELS];
        for (int i = 0; i < V::PIXELS; ++i) lanes[i] = i;
        return V::Load(reinterpret_cast<const uint8_t*>(lanes));
    }
    // 16-bit lanes of colour weight for the blue, green and red bytes of a
    // pixel and alpha weight for its alpha byte.
    static R ColourWeights(int colour, int alpha)
    {
        alignas(32) int16_t lanes[V::PIXELS * 2];
        for (int i = 0; i < V::PIXELS * 2; ++i) lanes[i] = static_cast<int16_t>(i % 4 == 3 ? alpha : colour);
        return V::Load(reinterpret_cast<const uint8_t*>(lanes));
    }
    static R Lo(R x) { return V::UnpackLo8(x, V::Zero()); }
    static R Hi(R x) { return V::UnpackHi8(x, V::Zero()); }
    // (x * f) >> 8 for the low or high half of the bytes of x, f <= 256.
    static R ScaleLo(R x, R f) { return V::MulHiU16(V::UnpackLo8(V::Zero(), x), f); }
    static R ScaleHi(R x, R f) { return V::MulHiU16(V::UnpackHi8(V::Zero(), x), f); }
    // (a * wa + b * wb) >> 8 on 16-bit lanes, wa + wb = 256.
    static R Blend16(R a, R b, R wa, R wb) { return V::Srli16(V::Add16(V::Mullo16(a, wa), V::Mullo16(b, wb)), 8); }
    static R Blend(R a, R b, R wa, R wb)
    {
        return V::Pack16(Blend16(Lo(a), Lo(b), wa, wb), Blend16(Hi(a), Hi(b), wa, wb));
    }
};

// ---- Twist --------------------------------------------------------------

// Where a register of a row lies: wholly left of the centre column, across
// it, or right of it (the centre included).
enum class TwistSide { Left, Centre, Right };

template <class V>
struct TwistSampler {
    using R = typename V::Reg;
    const SourcePicture& src;
    const TwistGeometry& g;
    R d0, cx, cy, minusOne, lastX, lastY, stride;

    TwistSampler(const SourcePicture& source, const TwistGeometry& geometry)
        : src(source), g(geometry), d0(V::Set32(g.d0)), cx(V::Set32(g.cx)), cy(V::Set32(g.cy)),
          minusOne(V::Set32(-1)), lastX(V::Set32(src.width - 1)), lastY(V::Set32(src.height - 1)),
          stride(V::Set32(static_cast<int32_t>(src.pitch / PIXEL_BYTES)))
    {
    }

    // The cosine and sine factors of the pixels ax .. ax + PIXELS - 1
    // columns from the centre at one distance from the centre row, stored at
    // cf and sf; lanes past the column `last` repeat its factors.  The
    // lowest ring of the register is that of its pixel farthest from the
    // centre, and the others lie within TWIST_RING_WINDOW of it: the ring
    // grows by at most 2 per pixel.
    void Factors(const int32_t* distanceRow, int ax, int last, int32_t* cf, int32_t* sf) const
    {
        const int limit = last < EFFECT_DISTANCE_COLUMNS - 1 ? last : EFFECT_DISTANCE_COLUMNS - 1;
        const int far = ax + V::PIXELS - 1 < limit ? ax + V::PIXELS - 1 : limit;
        R distances;
        if (far == ax + V::PIXELS - 1) {
            distances = V::Load(reinterpret_cast<const uint8_t*>(distanceRow + ax));
        } else {
            const R columns = V::Add32(V::Set32(ax), Ops<V>::Iota());
            distances = V::Gather32(distanceRow, V::Min32(columns, V::Set32(limit)));
        }
        const R ring = V::Srai32(V::Sub32(d0, distances), 16);
        const int base = (g.d0 - distanceRow[far]) >> 16;
        const R window = V::Sub32(ring, V::Set32(base));
        V::Store(reinterpret_cast<uint8_t*>(cf), V::LookupWindow(g.ringCos + base, window));
        V::Store(reinterpret_cast<uint8_t*>(sf), V::LookupWindow(g.ringSin + base, window));
    }

    // Source indices of pixels with the factors cf and sf and the offsets zx
    // and zy, and in `inside` the lanes whose source point lies inside the
    // source (the others' indices mean nothing).  WIDE takes the products in
    // 64 bits; otherwise the offsets are below 2^15 and every product fits
    // 32.
    template <bool WIDE>
    __attribute__((always_inline)) R Sample(R cf, R sf, R zx, R zy, R& inside) const
    {
        R sx, sy;
        if constexpr (WIDE) {
            sx = V::Sub32(V::Add32(cx, V::MulShift16(cf, zx)), V::MulShift16(sf, zy));
            sy = V::Add32(V::Add32(cy, V::MulShift16(cf, zy)), V::MulShift16(sf, zx));
        } else {
            sx = V::Sub32(V::Add32(cx, V::Srai32(V::Mullo32(cf, zx), 16)), V::Srai32(V::Mullo32(sf, zy), 16));
            sy = V::Add32(V::Add32(cy, V::Srai32(V::Mullo32(cf, zy), 16)), V::Srai32(V::Mullo32(sf, zx), 16));
        }
        // A point is inside when sx, sy, lastX - sx and lastY - sy are all
        // at least 0: when their OR has no sign bit.  (lastX - sx wraps only
        // for a negative sx, whose own sign bit already counts.)
        const R signs = V::Or(V::Or(sx, sy), V::Or(V::Sub32(lastX, sx), V::Sub32(lastY, sy)));
        inside = V::CmpGt32(signs, minusOne);
        return V::Add32(V::Mullo32(sy, stride), sx);
    }
};

// The factors of one distance from the centre row, by distance from the
// centre column: the rows at that distance share them, and so do the two
// halves of each row.
struct RowFactors {
    alignas(32) int32_t cf[TWIST_MAX_REACH];
    alignas(32) int32_t sf[TWIST_MAX_REACH];
};

// The farthest column of the area from the centre, and the columns from
// the centre the factors cover: up to it, rounded up to whole registers.
inline int FarthestColumn(const TwistGeometry& g) { return g.cx > g.width - 1 - g.cx ? g.cx : g.width - 1 - g.cx; }
template <class V>
int FactorReach(const TwistGeometry& g)
{
    return (FarthestColumn(g) + V::PIXELS) / V::PIXELS * V::PIXELS;
}

// The colour weights of a mix: those of the new and the old pixel for the
// blue, green and red bytes; the alpha byte weighs the old pixel alone, by
// 256, which keeps it.
template <class V, TwistMix MIX>
struct TwistWeights {
    using R = typename V::Reg;
    R wNew, wOld;
    explicit TwistWeights(int p)
    {
        const int newWeight = MIX == TwistMix::FadeOut ? 256 - p : p;
        wNew = Ops<V>::ColourWeights(newWeight, 0);
        wOld = Ops<V>::ColourWeights(256 - newWeight, 256);
    }
};

// The factors of the pixels px .. px + PIXELS - 1 of a row from those by
// distance from the centre column: read forwards right of the centre and
// backwards left of it, and gathered by the distance columns for the
// register that holds the centre.
template <class V, TwistSide SIDE>
__attribute__((always_inline)) inline typename V::Reg FactorsAt(const int32_t* byDistance, const int32_t* column,
                                                                int px, int cx)
{
    if constexpr (SIDE == TwistSide::Right) {
        return V::Load(reinterpret_cast<const uint8_t*>(byDistance + (px - cx)));
    } else if constexpr (SIDE == TwistSide::Left) {
        return V::Reverse32(V::Load(reinterpret_cast<const uint8_t*>(byDistance + (cx - px - V::PIXELS + 1))));
    } else {
        return V::Gather32(byDistance, V::Load(reinterpret_cast<const uint8_t*>(column + px)));
    }
}

// The registers of row py from px = first to last on one side of the centre
// column.
template <class V, TwistMix MIX, bool WIDE, TwistSide SIDE>
__attribute__((always_inline)) inline void TwistSpan(uint8_t* out, const uint8_t* under, SourcePicture src,
                                                     const TwistGeometry& g, const TwistSampler<V>& sampler,
                                                     const RowFactors& f, const TwistWeights<V, MIX>& w,
                                                     typename V::Reg zy, int first, int last)
{
    using O = Ops<V>;
    using R = typename V::Reg;
    const int cx = g.cx;
    const int32_t* zoomX = g.zoomX;
    const int32_t* column = g.column;
    for (int px = first; px < last; px += V::PIXELS) {
        const R cf = FactorsAt<V, SIDE>(f.cf, column, px, cx);
        const R sf = FactorsAt<V, SIDE>(f.sf, column, px, cx);
        const R zx = V::Load(reinterpret_cast<const uint8_t*>(zoomX + px));
        R inside;
        const R index = sampler.template Sample<WIDE>(cf, sf, zx, zy, inside);
        const R d = V::Load(under + px * PIXEL_BYTES);
        // Lanes outside the source take the destination pixel, which
        // every mix leaves as it is.
        const R s = V::GatherPixels(src.bits, index, inside, d);
        uint8_t* at = out + px * PIXEL_BYTES;
        if constexpr (MIX == TwistMix::Copy) {
            V::Store(at, O::MergeAlpha(s, d));
        } else {
            V::Store(at, O::Blend(s, d, w.wNew, w.wOld));
        }
    }
}

// One row's whole registers, with the factors of its distance from the
// centre row.
template <class V, TwistMix MIX, bool WIDE>
void TwistRow(EffectPlane dst, SourcePicture src, const TwistGeometry& g, const TwistSampler<V>& sampler,
              const RowFactors& f, const TwistWeights<V, MIX>& w, int py, int whole)
{
    using R = typename V::Reg;
    const R zy = V::Set32(g.zoomY[py]);
    uint8_t* out = RowOf(dst, py);
    const uint8_t* under = g.base.first ? RowOf(g.base, py) : out;
    const int left = g.cx / V::PIXELS * V::PIXELS;
    const int right = (g.cx + V::PIXELS - 1) / V::PIXELS * V::PIXELS;
    const int leftEnd = left < whole ? left : whole;
    const int rightStart = right < whole ? right : whole;
    TwistSpan<V, MIX, WIDE, TwistSide::Left>(out, under, src, g, sampler, f, w, zy, 0, leftEnd);
    TwistSpan<V, MIX, WIDE, TwistSide::Centre>(out, under, src, g, sampler, f, w, zy, leftEnd, rightStart);
    TwistSpan<V, MIX, WIDE, TwistSide::Right>(out, under, src, g, sampler, f, w, zy, rightStart, whole);
}

// The rows are walked from the centre row outward, the two rows at one
// distance from it together: they share their rings, and so the factors,
// which are looked up once for both.  The pixels that do not fill a
// register go to the plain model.
template <class V, TwistMix MIX, bool WIDE>
void TwistRows(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    const TwistSampler<V> sampler(src, g);
    const TwistWeights<V, MIX> w(g.p);
    RowFactors f;
    const int reach = FactorReach<V>(g);
    const int farthestColumn = FarthestColumn(g);
    const int whole = g.width - g.width % V::PIXELS;
    const int farthest = g.cy > g.height - 1 - g.cy ? g.cy : g.height - 1 - g.cy;
    for (int k = 0; k <= farthest; ++k) {
        const int below = g.cy + k;
        const int above = g.cy - k;
        const bool hasBelow = below < g.height;
        const bool hasAbove = k > 0 && above >= 0 && above < g.height;
        if (!hasBelow && !hasAbove) continue;
        const int32_t* distanceRow = g_effectTables->distance[DistanceRow(k)];
        for (int ax = 0; ax < reach; ax += V::PIXELS)
            sampler.Factors(distanceRow, ax, farthestColumn, f.cf + ax, f.sf + ax);
        if (hasBelow) TwistRow<V, MIX, WIDE>(dst, src, g, sampler, f, w, below, whole);
        if (hasAbove) TwistRow<V, MIX, WIDE>(dst, src, g, sampler, f, w, above, whole);
    }
    if (whole < g.width)
        for (int py = 0; py < g.height; ++py) TwistSpanC(dst, src, g, py, whole, g.width);
}

// True when an offset reaches 2^15, so that its products with the factors
// (up to 2^16) may need more than 32 bits.
inline bool WideOffsets(const TwistGeometry& g)
{
    constexpr int32_t LIMIT = 32767;
    for (int px = 0; px < g.width; ++px)
        if (g.zoomX[px] > LIMIT || g.zoomX[px] < -LIMIT) return true;
    for (int py = 0; py < g.height; ++py)
        if (g.zoomY[py] > LIMIT || g.zoomY[py] < -LIMIT) return true;
    return false;
}

template <class V, bool WIDE>
void TwistMixed(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    switch (g.mix) {
    case TwistMix::Copy: TwistRows<V, TwistMix::Copy, WIDE>(dst, src, g); break;
    case TwistMix::FadeOut: TwistRows<V, TwistMix::FadeOut, WIDE>(dst, src, g); break;
    case TwistMix::FadeIn: TwistRows<V, TwistMix::FadeIn, WIDE>(dst, src, g); break;
    }
}

template <class V>
void Twist(EffectPlane dst, SourcePicture src, const TwistGeometry& g)
{
    // Pixel indices must fit 32 bits and the mix weights 16.
    if (static_cast<int64_t>(src.pitch / PIXEL_BYTES) * src.height > INT32_MAX || g.p < 1 || g.p > 255 ||
        src.pitch % PIXEL_BYTES != 0 || FactorReach<V>(g) > TWIST_MAX_REACH) {
        TwistAreaC(dst, src, g);
        return;
    }
    if (WideOffsets(g)) {
        TwistMixed<V, true>(dst, src, g);
    } else {
        TwistMixed<V, false>(dst, src, g);
    }
}

// ---- Ripple -------------------------------------------------------------

template <class V>
void RippleShiftsOf(uint32_t* shifts, int maxAx, int maxAy, const int32_t* amp)
{
    using O = Ops<V>;
    using R = typename V::Reg;
    const int count = maxAx + 1;
    const int whole = count - count % V::PIXELS;
    const R iota = O::Iota();
    const R one = V::Set32(1);
    const R low = V::Set32(0xFFFF);
    for (int ay = 0; ay <= maxAy; ++ay) {
        const int32_t* distanceRow = g_effectTables->distance[ay];
        uint32_t* row = shifts + static_cast<ptrdiff_t>(ay) * count;
        const auto fy = V::ToFloat(V::Set32(ay));
        for (int ax = 0; ax < whole; ax += V::PIXELS) {
            const R l = V::Add32(V::Srai32(V::Load(reinterpret_cast<const uint8_t*>(distanceRow + ax)), 16), one);
            // The distance grows by at most 1 per column, so the lanes' l lie
            // within a register's width of the first lane's.
            const int first = (distanceRow[ax] >> 16) + 1;
            const auto a = V::ToFloat(V::LookupWindow(amp + first, V::Sub32(l, V::Set32(first))));
            const auto fl = V::ToFloat(l);
            const auto fx = V::ToFloat(V::Add32(V::Set32(ax), iota));
            const R ddx = V::Truncate(V::DivF(V::MulF(fx, a), fl));
            const R ddy = V::Truncate(V::DivF(V::MulF(fy, a), fl));
            V::Store(reinterpret_cast<uint8_t*>(row + ax), V::Or(V::And(ddx, low), V::Slli32(ddy, 16)));
        }
        if (whole < count) RippleShiftRowC(row, ay, whole, count, amp);
    }
}

template <class V>
void RippleRow(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g, int j)
{
    using O = Ops<V>;
    using R = typename V::Reg;
    const int dy = j - g.cy;
    const uint32_t* row = g.shifts + static_cast<ptrdiff_t>(dy < 0 ? -dy : dy) * g.shiftsPitch;
    uint8_t* out = RowOf(dst, j);
    const uint8_t* old = RowOf(oldPic, j);
    const R iota = O::Iota();
    const R zero = V::Zero();
    const R maxX = V::Set32(g.maxX);
    const R maxY = V::Set32(g.maxY);
    const R jv = V::Set32(j);
    const R stride = V::Set32(static_cast<int32_t>(newPic.pitch / PIXEL_BYTES));
    const R low = V::Set32(0xFFFF);
    const R fNew = V::Set16(static_cast<int16_t>(g.p));
    const R fOld = V::Set16(static_cast<int16_t>(256 - g.p));
    const int whole = g.width - g.width % V::PIXELS;
    for (int k = 0; k < whole; k += V::PIXELS) {
        const int dx = k - g.cx;
        R q;
        if (dx >= 0) {
            q = V::Load(reinterpret_cast<const uint8_t*>(row + dx));
        } else if (dx + V::PIXELS <= 0) {
            // Offsets -dx down to -dx - PIXELS + 1: the table read backwards.
            q = V::Reverse32(V::Load(reinterpret_cast<const uint8_t*>(row - (dx + V::PIXELS - 1))));
        } else {
            RippleSpanC(dst, oldPic, newPic, g, j, k, k + V::PIXELS);
            continue;
        }
        R ddx = V::Srai32(V::Slli32(q, 16), 16);
        R ddy = V::Srai32(q, 16);
        if (dx < 0) ddx = O::Neg32(ddx);
        if (dy < 0) ddy = O::Neg32(ddy);
        const R sx = V::Max32(V::Min32(V::Add32(V::Add32(V::Set32(k), iota), ddx), maxX), zero);
        const R sy = V::Max32(V::Min32(V::Add32(jv, ddy), maxY), zero);
        const R n = V::GatherNearPixels(newPic.bits, V::Add32(V::Mullo32(sy, stride), sx));
        const R o = V::Load(old + k * PIXEL_BYTES);
        const R d = V::Load(out + k * PIXEL_BYTES);
        const R twice = V::Add32(ddy, ddy);
        const R pairs = V::Or(V::And(twice, low), V::Slli32(twice, 16));
        const R shadeLo = V::UnpackLo32(pairs, pairs);
        const R shadeHi = V::UnpackHi32(pairs, pairs);
        const R lo = V::Add16(V::Add16(O::ScaleLo(n, fNew), O::ScaleLo(o, fOld)), shadeLo);
        const R hi = V::Add16(V::Add16(O::ScaleHi(n, fNew), O::ScaleHi(o, fOld)), shadeHi);
        V::Store(out + k * PIXEL_BYTES, O::MergeAlpha(V::Pack16(lo, hi), d));
    }
    if (whole < g.width) RippleSpanC(dst, oldPic, newPic, g, j, whole, g.width);
}

template <class V>
void Ripple(EffectPlane dst, EffectPlane oldPic, SourcePicture newPic, const RippleGeometry& g)
{
    if (g.width > RIPPLE_MAX_SIDE || g.height > RIPPLE_MAX_SIDE || g.p < 1 || g.p > 255 ||
        newPic.pitch % PIXEL_BYTES != 0 || static_cast<int64_t>(newPic.pitch / PIXEL_BYTES) * newPic.height > INT32_MAX) {
        RippleAreaC(dst, oldPic, newPic, g);
        return;
    }
    for (int j = 0; j < g.height; ++j) RippleRow<V>(dst, oldPic, newPic, g, j);
}

}  // namespace
}  // namespace twist_simd
