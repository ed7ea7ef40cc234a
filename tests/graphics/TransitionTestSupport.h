// Helpers of the transition tests: pictures whose every pixel names its
// picture and position, a plain model picture for expected results, the
// rectangle operations' rules on that model (clipping, pixel order, blend
// rounding), and the fixed-point tables and generator the effects use,
// computed here from their definitions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "support/HexText.h"

namespace transition_test {

constexpr uint32_t ID_NEW = 1;
constexpr uint32_t ID_OLD = 2;
constexpr uint32_t ID_DST = 3;

// x in bits 0-9, y in bits 10-19, the picture in bits 20-23 and an alpha
// byte of 0x80 + picture, so that a copy shows where a pixel came from and
// whether its alpha byte travelled with it.
inline uint32_t Code(uint32_t id, int x, int y)
{
    return ((0x80u + id) << 24) | (id << 20) | (static_cast<uint32_t>(y & 1023) << 10) |
           static_cast<uint32_t>(x & 1023);
}

// A plain picture: the expected result of a step.
struct Model {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> px;

    Model() = default;
    Model(int width, int height, uint32_t id) : w(width), h(height), px(static_cast<size_t>(width) * height)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = Code(id, x, y);
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline std::unique_ptr<CDib> MakePicture(const Model& m)
{
    auto pic = std::make_unique<CDib>();
    pic->Create(nullptr, m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) pic->SetPixel(x, y, m.At(x, y));
    return pic;
}

inline std::unique_ptr<CDib> MakePicture(int w, int h, uint32_t id) { return MakePicture(Model(w, h, id)); }

// The three coded pictures of one step, each W x H.
template <int W, int H>
struct CodedPictures {
    std::unique_ptr<CDib> newPic = MakePicture(W, H, ID_NEW);
    std::unique_ptr<CDib> oldPic = MakePicture(W, H, ID_OLD);
    std::unique_ptr<CDib> dst = MakePicture(W, H, ID_DST);
};

inline Model Snapshot(const CDib& pic)
{
    Model m;
    m.w = pic.GetWidth();
    m.h = pic.GetHeight();
    m.px.resize(static_cast<size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.At(x, y) = pic.GetPixel(x, y);
    return m;
}

// Every pixel of the picture against the model; names the first few that
// differ.
inline ::testing::AssertionResult SameAs(const CDib& pic, const Model& expected)
{
    if (pic.GetWidth() != expected.w || pic.GetHeight() != expected.h) {
        return ::testing::AssertionFailure() << "size differs";
    }
    int bad = 0;
    std::string where;
    for (int y = 0; y < expected.h; ++y) {
        for (int x = 0; x < expected.w; ++x) {
            uint32_t got = pic.GetPixel(x, y);
            if (got == expected.At(x, y)) continue;
            if (++bad <= 5) {
                where += " (" + std::to_string(x) + "," + std::to_string(y) + ") got " + Hex(got) + " want " +
                         Hex(expected.At(x, y));
            }
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ:" << where;
}

// One colour byte of the blend with factors (255 - a, a): each product
// rounded down on its own, the sum capped at 255.
inline uint32_t BlendByte(uint32_t s, uint32_t d, int a)
{
    uint32_t v = s * static_cast<uint32_t>(a) / 256 + d * static_cast<uint32_t>(255 - a) / 256;
    return v > 255 ? 255 : v;
}

// The blended pixel; its alpha byte becomes 0.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, int a)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= BlendByte((s >> (8 * c)) & 0xFF, (d >> (8 * c)) & 0xFF, a) << (8 * c);
    return out;
}

// An unstretched blit's clipping: the destination rectangle is cut to the
// destination and the source by the same amounts; nothing is drawn when
// the cut source leaves the source picture.  `op(dx, dy, sx, sy)` is called
// for every pixel in row order, top to bottom and left to right.
template <typename Op>
void ForClipped(const Model& dst, int dx, int dy, const Model& src, int sx, int sy, int w, int h, Op op)
{
    int l = dx, t = dy, r = dx + w, b = dy + h;
    int sl = sx, st = sy;
    if (l < 0) { sl -= l; l = 0; }
    if (t < 0) { st -= t; t = 0; }
    if (r > dst.w) r = dst.w;
    if (b > dst.h) b = dst.h;
    if (l >= r || t >= b) return;
    int sr = sl + (r - l), sb = st + (b - t);
    if (sl < 0 || st < 0 || sr > src.w || sb > src.h) return;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) op(x, y, sl + (x - l), st + (y - t));
}

// Opaque copy; a copy within one model reads each pixel just before
// writing it.
inline void ModelCopy(Model& dst, int dx, int dy, const Model& src, int sx, int sy, int w, int h)
{
    ForClipped(dst, dx, dy, src, sx, sy, w, h, [&](int x, int y, int u, int v) { dst.At(x, y) = src.At(u, v); });
}

inline void ModelBlend(Model& dst, int dx, int dy, const Model& src, int sx, int sy, int w, int h, int a)
{
    ForClipped(dst, dx, dy, src, sx, sy, w, h,
               [&](int x, int y, int u, int v) { dst.At(x, y) = BlendPixel(src.At(u, v), dst.At(x, y), a); });
}

// The cross-fade on the destination: opacity as unsigned 16 bits; 0
// nothing, 1-255 base copied then src blended, 256 and more src copied.
inline void ModelCrossFadeRect(Model& dst, const Model& base, int dx, int dy, const Model& src, int sx, int sy,
                               int w, int h, int a)
{
    a &= 0xFFFF;
    if (a == 0) return;
    if (a >= 256) {
        ModelCopy(dst, dx, dy, src, sx, sy, w, h);
        return;
    }
    ModelCopy(dst, dx, dy, base, sx, sy, w, h);
    ModelBlend(dst, dx, dy, src, sx, sy, w, h, a);
}

// Base (when given) copied, then the destination cross-faded with itself
// as base: its own rectangle (sx, sy) is first copied onto (dx, dy).
inline void ModelBlendRect(Model& dst, int dx, int dy, const Model& src, const Model* base, int sx, int sy, int w,
                           int h, int a)
{
    if (base) ModelCopy(dst, dx, dy, *base, sx, sy, w, h);
    ModelCrossFadeRect(dst, dst, dx, dy, src, sx, sy, w, h, a);
}

// Destination column i of an unclipped stretch of s source columns onto d
// samples source column i*Q + max(0, ceil(i*R/d) - 1).
inline int StretchSample(int i, int s, int d)
{
    int q = s / d, r = s % d;
    int c = (i * r + d - 1) / d - 1;
    return i * q + (c > 0 ? c : 0);
}

// cos(a*pi/256) * 65536 truncated, for any angle index.
inline int32_t Cos(int a)
{
    return static_cast<int32_t>(std::cos((a & 511) * std::numbers::pi / 256.0) * 65536.0);
}

// sqrt(dx^2 + dy^2) * 65536 truncated, >> 16: the whole distance.
inline int Dist(int dx, int dy)
{
    double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 65536.0;
    return static_cast<int32_t>(d) >> 16;
}

// The C library's generator, seeded like the effects' one.
struct Lcg {
    uint32_t state;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// Low bytes of the first 256 values after seeding with 0.
inline std::vector<int> RandomTable()
{
    Lcg g{0};
    std::vector<int> t(256);
    for (int& v : t) v = g.Next() & 0xFF;
    return t;
}

inline int FloorDiv(int a, int b) { return static_cast<int>(std::floor(static_cast<double>(a) / b)); }

}  // namespace transition_test
