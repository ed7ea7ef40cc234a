// The stretched operations of the blend library: nearest-neighbour additive
// stretches and the smooth (bilinear) stretches of the zooms.
//
// The destination is clipped to the 800x600 screen area and to the
// destination picture; a destination starting left of or above 0 skips
// its first positions with the blit set-up's stepping.  Every position is
// worked out once per call for each column and each row, so the pixel
// loops do no stepping and no division: the smooth stretch divides by the
// destination size through an exact reciprocal.
#include <algorithm>
#include <array>
#include <vector>

#include "graphics/Blender.h"
#include "graphics/BlenderKernels.h"
#include "graphics/Dib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

int Coord16(int v) { return static_cast<int16_t>(v); }
uint32_t Level16(int v) { return static_cast<uint32_t>(v) & 0xFFFF; }
uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

// One axis of a stretch: the destination run that is drawn and the source
// position (with interpolation weights) of each of its positions.
struct StretchAxis {
    int first = 0;  // first destination position drawn
    int count = 0;  // positions drawn
    std::vector<int32_t> pos;   // source position, held inside the picture
    std::vector<int32_t> next;  // the position after it, held inside the picture
    std::vector<int32_t> nextWeight;
    std::vector<int32_t> curWeight;
};

// Clips one axis: start d and size ds on the destination (limited by the
// screen and the destination picture), source start s and size ss.  Gives
// the skipped count's error (the set-up's e) and moves s.
struct AxisStart {
    int64_t first;
    int64_t count;
    int64_t srcStart;
    int64_t error;  // initial error E: -ds when nothing is skipped
};

AxisStart StartAxis(int d, int ds, int s, int ss, int limit)
{
    AxisStart a{d, ds, s, -int64_t{ds}};
    if (d < 0) {
        const int64_t k = -int64_t{d};
        const int64_t e = k * ss - ds;
        if (e > 0) {
            const int64_t advance = e / ds + 1;
            a.srcStart += advance;
            a.error = e - int64_t{ds} * advance;
        } else {
            a.error = e;
        }
        a.first = 0;
    }
    a.count = std::min<int64_t>(ds - (a.first - d), limit - a.first);
    return a;
}

// Nearest-neighbour positions: error from E - 1, plus R after each
// position; Q + 1 on a non-negative error (minus ds), else Q.
void NearestPositions(StretchAxis& axis, const AxisStart& a, int ds, int ss)
{
    const int64_t q = ss / ds;
    const int64_t r = ss % ds;
    int64_t err = a.error - 1;
    int64_t p = a.srcStart;
    axis.pos.resize(static_cast<size_t>(axis.count));
    for (int i = 0; i < axis.count; ++i) {
        axis.pos[i] = static_cast<int32_t>(p);
        err += r;
        if (err >= 0) {
            err -= ds;
            p += q + 1;
        } else {
            p += q;
        }
    }
}

// Smooth positions: weights of the next and the current source position
// that sum to ds, stepped ahead of the nearest positions by one remainder.
// Positions past the source picture take its last pixel.
void SmoothPositions(StretchAxis& axis, const AxisStart& a, int ds, int ss, int srcLimit)
{
    const int64_t q = ss / ds;
    const int64_t r = ss % ds;
    int64_t u = ds + a.error - 1;
    int64_t w = 1 - a.error;
    int64_t x = a.error + r - 1;
    int64_t p = a.srcStart;
    const size_t n = static_cast<size_t>(axis.count);
    axis.pos.resize(n);
    axis.next.resize(n);
    axis.nextWeight.resize(n);
    axis.curWeight.resize(n);
    for (size_t i = 0; i < n; ++i) {
        axis.pos[i] = static_cast<int32_t>(std::min<int64_t>(p, srcLimit - 1));
        axis.next[i] = static_cast<int32_t>(std::min<int64_t>(p + 1, srcLimit - 1));
        axis.nextWeight[i] = static_cast<int32_t>(u);
        axis.curWeight[i] = static_cast<int32_t>(w);
        x += r;
        if (x < 0) {
            p += q;
            u += r;
            w -= r;
        } else {
            p += q + 1;
            u += r - ds;
            w += ds - r;
            x -= ds;
        }
    }
}

// The set-up common to all stretched operations.  False when nothing is to
// be drawn.
struct StretchJob {
    StretchAxis cols;
    StretchAxis rows;
};

bool PrepareStretch(const CDib* dst, const CDib* src, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                    int sh, bool smooth, StretchJob* job)
{
    if (dst == nullptr || src == nullptr || dst->GetBits() == nullptr || src->GetBits() == nullptr) {
        return false;
    }
    // The source rectangle must lie inside the source picture.
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > src->GetWidth() || sy + sh > src->GetHeight()) {
        return false;
    }
    const AxisStart ax = StartAxis(dx, dw, sx, sw, std::min(SCREEN_WIDTH, dst->GetWidth()));
    const AxisStart ay = StartAxis(dy, dh, sy, sh, std::min(SCREEN_HEIGHT, dst->GetHeight()));
    if (ax.count <= 0 || ay.count <= 0) {
        return false;
    }
    job->cols.first = static_cast<int>(ax.first);
    job->cols.count = static_cast<int>(ax.count);
    job->rows.first = static_cast<int>(ay.first);
    job->rows.count = static_cast<int>(ay.count);
    if (smooth) {
        SmoothPositions(job->cols, ax, dw, sw, src->GetWidth());
        SmoothPositions(job->rows, ay, dh, sh, src->GetHeight());
    } else {
        NearestPositions(job->cols, ax, dw, sw);
        NearestPositions(job->rows, ay, dh, sh);
    }
    return true;
}

template <class Fn>
void ForEachNearest(CDib* dst, const CDib* src, const StretchJob& job, Fn fn)
{
    for (int j = 0; j < job.rows.count; ++j) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(job.cols.first, job.rows.first + j));
        uint32_t* s = reinterpret_cast<uint32_t*>(src->GetPixelAddress(0, job.rows.pos[j]));
        for (int i = 0; i < job.cols.count; ++i) {
            fn(d[i], s[job.cols.pos[i]]);
        }
    }
}

// The nearest-neighbour rows of a stretch between two pictures through a
// vector row kernel: each destination row's source pixels are gathered
// first.  `after` is called with the source row once the row is drawn.
template <class After>
void GatherRows(CDib* dst, const CDib* src, const StretchJob& job, BlenderRowKernel kernel, uint32_t level,
                After after)
{
    thread_local std::vector<uint32_t> gathered;
    gathered.resize(static_cast<size_t>(job.cols.count));
    for (int j = 0; j < job.rows.count; ++j) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(job.cols.first, job.rows.first + j));
        uint32_t* s = reinterpret_cast<uint32_t*>(src->GetPixelAddress(0, job.rows.pos[j]));
        for (int i = 0; i < job.cols.count; ++i) {
            gathered[i] = s[job.cols.pos[i]];
        }
        kernel(d, gathered.data(), job.cols.count, level);
        after(s);
    }
}

// floor(n / size) for 0 <= n <= 255 * size and size below 2^15, as a
// multiplication: with m = floor(2^40 / size) + 1 the error stays below
// 1 / size.
struct Reciprocal {
    explicit Reciprocal(int size) : m((uint64_t{1} << 40) / static_cast<uint64_t>(size) + 1) {}
    uint32_t Divide(int64_t n) const
    {
        if (n <= 0) {
            return 0;
        }
        return static_cast<uint32_t>((static_cast<uint64_t>(n) * m) >> 40);
    }
    uint64_t m;
};

uint32_t Clamp255(uint32_t v) { return v > 255 ? 255 : v; }

// The interpolation between a current value c and a next value n with
// weights W (current) and U (next), W + U = size, is
// floor((U n + W c) / size) = c + floor(U (n - c) / size).  For each weight
// U the second term is a table over n - c in -255..255, built once per call
// by running sums; the pixel loops then only add and look up.
class CLerpTables {
public:
    static constexpr int SPAN = 255;
    static constexpr size_t MAX_TABLES = 256;

    explicit CLerpTables(int size) : size(size), slot(static_cast<size_t>(size) + 1, -1)
    {
        tables.reserve(std::min<size_t>(MAX_TABLES, static_cast<size_t>(size) + 1));
    }

    // The table of weight u (1 to size), indexed by n - c; null when the
    // weight is out of range or too many weights are in use.
    const int16_t* Get(int64_t u)
    {
        if (u <= 0 || u > size) {
            return nullptr;
        }
        int& index = slot[static_cast<size_t>(u)];
        if (index < 0) {
            if (tables.size() >= MAX_TABLES) {
                return nullptr;
            }
            index = static_cast<int>(tables.size());
            tables.emplace_back();
            Build(tables.back(), u);
        }
        return tables[static_cast<size_t>(index)].data() + SPAN;
    }

private:
    using Table = std::array<int16_t, 2 * SPAN + 1>;

    // t[d] = floor(u d / size): q and r step by u per d; negative d take
    // the floor below the negated quotient.
    void Build(Table& t, int64_t u) const
    {
        int64_t q = 0;
        int64_t r = 0;
        t[SPAN] = 0;
        for (int d = 1; d <= SPAN; ++d) {
            r += u;
            while (r >= size) {
                r -= size;
                ++q;
            }
            t[SPAN + d] = static_cast<int16_t>(q);
            t[SPAN - d] = static_cast<int16_t>(-q - (r != 0 ? 1 : 0));
        }
    }

    int64_t size;
    std::vector<int> slot;
    std::vector<Table> tables;
};

// The table of a weight of 0: the current value unchanged.
const int16_t* ZeroTable()
{
    static const std::array<int16_t, 2 * CLerpTables::SPAN + 1> zeros{};
    return zeros.data() + CLerpTables::SPAN;
}

// The table of a position's weight u (the zero table for u <= 0); null
// when the tables have run out and the position must be divided.
const int16_t* TableFor(CLerpTables& tables, int64_t u) { return u <= 0 ? ZeroTable() : tables.Get(u); }

// c + t[n - c] in each colour channel.  Within a table's range the result
// lies between c and n, so it needs no clamping.
inline uint32_t LerpPixel(uint32_t cur, uint32_t nxt, const int16_t* t)
{
    const int b = static_cast<int>(cur & 0xFF);
    const int g = static_cast<int>((cur >> 8) & 0xFF);
    const int r = static_cast<int>((cur >> 16) & 0xFF);
    const int nb = static_cast<int>(nxt & 0xFF);
    const int ng = static_cast<int>((nxt >> 8) & 0xFF);
    const int nr = static_cast<int>((nxt >> 16) & 0xFF);
    return static_cast<uint32_t>(b + t[nb - b]) | (static_cast<uint32_t>(g + t[ng - g]) << 8) |
           (static_cast<uint32_t>(r + t[nr - r]) << 16);
}

// The same by division, for weights without a table.
uint32_t DividePixel(uint32_t cur, uint32_t nxt, int64_t u, int64_t w, const Reciprocal& div)
{
    if (u <= 0) {
        return cur & 0x00FFFFFF;
    }
    uint32_t v = 0;
    for (int c = 0; c < 3; ++c) {
        v |= Clamp255(div.Divide(u * Channel(nxt, c) + w * Channel(cur, c))) << (8 * c);
    }
    return v;
}

#if defined(__SSE2__)
// Sizes below which DivideLanes needs no correction.
constexpr int FAST_DIVIDE_LIMIT = 16384;

// floor(n / size) in each 32-bit lane, for 0 <= n <= 255 * size.  The float
// quotient of n + 1/2 lies at least 1/(2 size) away from the integers
// around n / size, more than the float error of a quotient below 256 while
// size is below FAST_DIVIDE_LIMIT; above it the quotient, then off by at
// most one, is corrected with the remainder.
inline __m128i DivideLanes(__m128i n, __m128 inverse, __m128i size, __m128i sizeMinusOne)
{
    const __m128 biased = _mm_add_ps(_mm_cvtepi32_ps(n), _mm_set1_ps(0.5f));
    __m128i q = _mm_cvttps_epi32(_mm_mul_ps(biased, inverse));
    if (_mm_cvtsi128_si32(size) < FAST_DIVIDE_LIMIT) {
        return q;
    }
    const __m128i r = _mm_sub_epi32(n, _mm_madd_epi16(q, size));
    q = _mm_add_epi32(q, _mm_srai_epi32(r, 31));
    return _mm_sub_epi32(q, _mm_cmpgt_epi32(r, sizeMinusOne));
}

// floor((o cur + w next) / size) per colour channel of n pixels (the
// vertical step of the smooth stretch; the alpha bytes of both rows are 0).
int LerpRowsVector(const uint32_t* cur, const uint32_t* nxt, int n, int o, int w, int size, uint32_t* out)
{
    const __m128i weights = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(w) << 16) | static_cast<uint32_t>(o)));
    const __m128 inverse = _mm_set1_ps(1.0f / static_cast<float>(size));
    const __m128i sizeLanes = _mm_set1_epi32(size);
    const __m128i sizeMinusOne = _mm_set1_epi32(size - 1);
    const __m128i zero = _mm_setzero_si128();
    int i = LerpRowsAvx2(cur, nxt, n, o, w, size, out);
    for (; i + 4 <= n; i += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nxt + i));
        const __m128i cl = _mm_unpacklo_epi8(c, zero);
        const __m128i ch = _mm_unpackhi_epi8(c, zero);
        const __m128i xl = _mm_unpacklo_epi8(x, zero);
        const __m128i xh = _mm_unpackhi_epi8(x, zero);
        const __m128i q0 = DivideLanes(_mm_madd_epi16(_mm_unpacklo_epi16(cl, xl), weights), inverse, sizeLanes, sizeMinusOne);
        const __m128i q1 = DivideLanes(_mm_madd_epi16(_mm_unpackhi_epi16(cl, xl), weights), inverse, sizeLanes, sizeMinusOne);
        const __m128i q2 = DivideLanes(_mm_madd_epi16(_mm_unpacklo_epi16(ch, xh), weights), inverse, sizeLanes, sizeMinusOne);
        const __m128i q3 = DivideLanes(_mm_madd_epi16(_mm_unpackhi_epi16(ch, xh), weights), inverse, sizeLanes, sizeMinusOne);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
    return i;
}

// The horizontal step of the smooth stretch for n columns: floor((W cur +
// U next) / size) with each column's weights packed as W | U << 16 (a copy
// column as size | 0).
int InterpolateRowVector(const uint32_t* srow, int width, const int32_t* pos, const int32_t* next,
                         const uint32_t* packed, int n, int size, uint32_t* out)
{
    const __m128 inverse = _mm_set1_ps(1.0f / static_cast<float>(size));
    const __m128i sizeLanes = _mm_set1_epi32(size);
    const __m128i sizeMinusOne = _mm_set1_epi32(size - 1);
    const __m128i zero = _mm_setzero_si128();
    int i = InterpolateRowAvx2(srow, width, pos, next, packed, n, size, out);
    for (; i + 4 <= n; i += 4) {
        const __m128i c = _mm_set_epi32(static_cast<int>(srow[pos[i + 3]]), static_cast<int>(srow[pos[i + 2]]),
                                        static_cast<int>(srow[pos[i + 1]]), static_cast<int>(srow[pos[i]]));
        const __m128i x = _mm_set_epi32(static_cast<int>(srow[next[i + 3]]), static_cast<int>(srow[next[i + 2]]),
                                        static_cast<int>(srow[next[i + 1]]), static_cast<int>(srow[next[i]]));
        const __m128i cl = _mm_unpacklo_epi8(c, zero);
        const __m128i ch = _mm_unpackhi_epi8(c, zero);
        const __m128i xl = _mm_unpacklo_epi8(x, zero);
        const __m128i xh = _mm_unpackhi_epi8(x, zero);
        auto weights = [&](int k) { return _mm_set1_epi32(static_cast<int>(packed[i + k])); };
        const __m128i q0 = DivideLanes(_mm_madd_epi16(_mm_unpacklo_epi16(cl, xl), weights(0)), inverse, sizeLanes, sizeMinusOne);
        const __m128i q1 = DivideLanes(_mm_madd_epi16(_mm_unpackhi_epi16(cl, xl), weights(1)), inverse, sizeLanes, sizeMinusOne);
        const __m128i q2 = DivideLanes(_mm_madd_epi16(_mm_unpacklo_epi16(ch, xh), weights(2)), inverse, sizeLanes, sizeMinusOne);
        const __m128i q3 = DivideLanes(_mm_madd_epi16(_mm_unpackhi_epi16(ch, xh), weights(3)), inverse, sizeLanes, sizeMinusOne);
        const __m128i result = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
        // The alpha bytes of the source do not take part.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(result, _mm_set1_epi32(0x00FFFFFF)));
    }
    return i;
}
// D_c := (D_c (255 - level) + level V_c) / 256 with alpha 0, four pixels
// at a time; both products and their sum stay below 2^16.
int MixRowVector(uint32_t* d, const uint32_t* v, int n, uint32_t level)
{
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - level));
    const __m128i take = _mm_set1_epi16(static_cast<short>(level));
    const __m128i zero = _mm_setzero_si128();
    int i = MixRowAvx2(d, v, n, level);
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i vv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), keep),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(vv, zero), take)),
                                          8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), keep),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(vv, zero), take)),
                                          8);
        const __m128i mixed = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), mixed);
    }
    return i;
}
#else
int MixRowVector(uint32_t*, const uint32_t*, int, uint32_t) { return 0; }
int LerpRowsVector(const uint32_t*, const uint32_t*, int, int, int, int, uint32_t*) { return 0; }
int InterpolateRowVector(const uint32_t*, int, const int32_t*, const int32_t*, const uint32_t*, int, int, uint32_t*)
{
    return 0;
}
#endif

// One source row interpolated across: H for each drawn column, as
// 0x00RRGGBB.
void InterpolateRow(const uint32_t* srow, int width, const StretchAxis& cols, const std::vector<const int16_t*>& tables,
                    const std::vector<uint32_t>& packed, bool anyDivided, int size, const Reciprocal& div,
                    uint32_t* out)
{
    // The vector step divides exactly by itself; the plain one takes the
    // tables where it has them.
    const int done =
        InterpolateRowVector(srow, width, cols.pos.data(), cols.next.data(), packed.data(), cols.count, size, out);
    if (!anyDivided) {
        for (int i = done; i < cols.count; ++i) {
            out[i] = LerpPixel(srow[cols.pos[i]], srow[cols.next[i]], tables[i]);
        }
        return;
    }
    for (int i = done; i < cols.count; ++i) {
        const uint32_t cur = srow[cols.pos[i]];
        const uint32_t nxt = srow[cols.next[i]];
        out[i] = tables[i] != nullptr ? LerpPixel(cur, nxt, tables[i])
                                      : DividePixel(cur, nxt, cols.nextWeight[i], cols.curWeight[i], div);
    }
}

// The interpolated rows of the smooth stretch, handed to `put` one
// destination row at a time.  Interpolated source rows are kept while
// consecutive destination rows use them.
template <class Put>
void SmoothStretch(CDib* dst, const CDib* src, const StretchJob& job, int dw, int dh, Put put)
{
    const Reciprocal divX(dw);
    const Reciprocal divY(dh);
    CLerpTables tablesX(dw);
    CLerpTables tablesY(dh);
    const int n = job.cols.count;
    std::vector<const int16_t*> colTables(static_cast<size_t>(n));
    std::vector<uint32_t> packedWeights(static_cast<size_t>(n));
    bool anyDivided = false;
    for (int i = 0; i < n; ++i) {
        const int64_t u = job.cols.nextWeight[i];
        colTables[i] = TableFor(tablesX, u);
        anyDivided = anyDivided || colTables[i] == nullptr;
        // Weights for the vector step: current | next << 16.
        const uint32_t next = u > 0 ? static_cast<uint32_t>(u) : 0;
        const uint32_t current = u > 0 ? static_cast<uint32_t>(dw - u) : static_cast<uint32_t>(dw);
        packedWeights[i] = current | (next << 16);
    }
    // Slot 0 holds the interpolated current source row, slot 1 the next.
    std::vector<uint32_t> cache[2] = {std::vector<uint32_t>(n), std::vector<uint32_t>(n)};
    int cachedRow[2] = {-1, -1};
    auto swapSlots = [&] {
        std::swap(cache[0], cache[1]);
        std::swap(cachedRow[0], cachedRow[1]);
    };
    auto fill = [&](int slot, int sy) {
        InterpolateRow(reinterpret_cast<const uint32_t*>(src->GetPixelAddress(0, sy)), src->GetWidth(), job.cols, colTables,
                       packedWeights, anyDivided, dw, divX, cache[slot].data());
        cachedRow[slot] = sy;
    };
    std::vector<uint32_t> value(n);
    for (int j = 0; j < job.rows.count; ++j) {
        const int row = job.rows.pos[j];
        const int nextRow = job.rows.next[j];
        const int64_t nWeight = job.rows.nextWeight[j];
        if (cachedRow[0] != row) {
            if (cachedRow[1] == row || cachedRow[0] == nextRow) {
                swapSlots();
            }
            if (cachedRow[0] != row) {
                fill(0, row);
            }
        }
        const uint32_t* cur = cache[0].data();
        uint32_t* out = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(job.cols.first, job.rows.first + j));
        if (nWeight <= 0) {
            put(out, cur, n);
            continue;
        }
        if (cachedRow[1] != nextRow) {
            fill(1, nextRow);
        }
        const uint32_t* nxt = cache[1].data();
        const int64_t oWeight = job.rows.curWeight[j];
        const int done = LerpRowsVector(cur, nxt, n, static_cast<int>(oWeight), static_cast<int>(nWeight), dh,
                                        value.data());
        const int16_t* table = done < n ? tablesY.Get(nWeight) : nullptr;
        for (int i = done; i < n; ++i) {
            value[i] = table != nullptr ? LerpPixel(cur[i], nxt[i], table)
                                        : DividePixel(cur[i], nxt[i], nWeight, oWeight, divY);
        }
        put(out, value.data(), n);
    }
}

}  // namespace

bool CBlender::StretchAddRect(CDib* dst, int dx, int dy, int dw, int dh, CDib* src, int sx, int sy, int sw, int sh,
                              int level)
{
    if (Level16(level) == 0 || Coord16(dw) <= 0 || Coord16(dh) <= 0) {
        return false;
    }
    StretchJob job;
    if (!PrepareStretch(dst, src, Coord16(dx), Coord16(dy), Coord16(dw), Coord16(dh), Coord16(sx), Coord16(sy),
                        Coord16(sw), Coord16(sh), false, &job)) {
        return true;
    }
    if (dst != src) {
        // D + S is the additive kernel at level 256; the sampled source
        // pixels lose their alpha afterwards.
        GatherRows(dst, src, job, g_blenderKernels.add, 256, [&job](uint32_t* s) {
            for (int i = 0; i < job.cols.count; ++i) {
                s[job.cols.pos[i]] &= 0x00FFFFFF;
            }
        });
        return true;
    }
    ForEachNearest(dst, src, job, [](uint32_t& d, uint32_t& s) {
        const uint32_t sv = s;
        const uint32_t dv = d;
        s = sv & 0x00FFFFFF;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            out |= Clamp255(Channel(dv, c) + Channel(sv, c)) << (8 * c);
        }
        d = out;
    });
    return true;
}

bool CBlender::StretchAddAlphaRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy,
                                   int sw, int sh, int level)
{
    const uint32_t l = Level16(level);
    if (l == 0 || Coord16(dw) <= 0 || Coord16(dh) <= 0) {
        return false;
    }
    StretchJob job;
    if (!PrepareStretch(dst, src, Coord16(dx), Coord16(dy), Coord16(dw), Coord16(dh), Coord16(sx), Coord16(sy),
                        Coord16(sw), Coord16(sh), false, &job)) {
        return true;
    }
    if (dst != src) {
        GatherRows(dst, src, job, g_blenderKernels.addAlpha, l, [](uint32_t*) {});
        return true;
    }
    ForEachNearest(dst, src, job, [l](uint32_t& d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 0) {
            return;
        }
        const uint32_t dv = d;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t weighted = (Channel(s, c) * a) >> 8;
            out |= Clamp255(Channel(dv, c) + ((l * weighted) >> 8)) << (8 * c);
        }
        d = out;
    });
    return true;
}

bool CBlender::StretchSmoothRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy, int sw,
                                 int sh, int level)
{
    if (Level16(level) == 0 || Coord16(dw) <= 0 || Coord16(dh) <= 0) {
        return false;
    }
    StretchJob job;
    if (!PrepareStretch(dst, src, Coord16(dx), Coord16(dy), Coord16(dw), Coord16(dh), Coord16(sx), Coord16(sy),
                        Coord16(sw), Coord16(sh), true, &job)) {
        return true;
    }
    SmoothStretch(dst, src, job, Coord16(dw), Coord16(dh), [](uint32_t* d, const uint32_t* v, int n) {
        for (int i = KeepAlphaRowAvx2(d, v, n); i < n; ++i) {
            d[i] = (d[i] & 0xFF000000) | v[i];
        }
    });
    return true;
}

bool CBlender::StretchSmoothBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy,
                                      int sw, int sh, int level)
{
    uint32_t l = Level16(level);
    if (l == 0 || Coord16(dw) <= 0 || Coord16(dh) <= 0) {
        return false;
    }
    // Levels above 255 would give the destination a negative weight.
    l = std::min(l, 255u);
    StretchJob job;
    if (!PrepareStretch(dst, src, Coord16(dx), Coord16(dy), Coord16(dw), Coord16(dh), Coord16(sx), Coord16(sy),
                        Coord16(sw), Coord16(sh), true, &job)) {
        return true;
    }
    SmoothStretch(dst, src, job, Coord16(dw), Coord16(dh), [l](uint32_t* d, const uint32_t* v, int n) {
        const int done = MixRowVector(d, v, n, l);
        for (int i = done; i < n; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                out |= ((Channel(d[i], c) * (255 - l) + l * Channel(v[i], c)) >> 8) << (8 * c);
            }
            d[i] = out;
        }
    });
    return true;
}
