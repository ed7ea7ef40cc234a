// The vector kernels, written once over a vector type V that wraps one
// instruction set's integer operations (V::PIXELS pixels per register).
// Included only by the files that instantiate them (SSE2, AVX2), each with
// its own V in an unnamed namespace, so the instantiations never mix.
//
// The arithmetic stays exact in unsigned 16-bit lanes:
//   (i*f) >> 8 for a byte i and f <= 256 is the high half of (i << 8)*f;
//   a + ((b - a)*w >> 8) with an arithmetic shift and 0 <= w <= 256 equals
//   (a*(256 - w) + b*w) >> 8, whose sum never exceeds 255*256.
// Every kernel hands the last pixels of each row (fewer than V::PIXELS) to
// the plain model.  Nothing here calls into the standard library, whose
// functions must not be compiled for a wider instruction set than the rest
// of the program.
#pragma once

#include <cstdint>

#include "graphics/effects/EffectKernels.h"

namespace effect_simd {
// Internal to each including file: its instantiations are compiled for its
// own instruction set and must not be merged with another file's.
namespace {

constexpr int PIXEL_BYTES = 4;

inline uint8_t* RowOf(EffectPlane plane, int j) { return plane.first + plane.pitch * j; }
inline EffectPlane PixelOf(EffectPlane plane, int j, int i) { return {RowOf(plane, j) + i * PIXEL_BYTES, 0}; }

template <class V>
struct Ops {
    using R = typename V::Reg;
    // Colour bytes of `colour`, the alpha byte of `keep`.
    static R MergeAlpha(R colour, R keep) {
        const R mask = V::Set32(0x00FFFFFF);
        return V::Or(V::And(colour, mask), V::AndNot(mask, keep));
    }
    // (x*f) >> 8 for the low or high half of the bytes of x, f <= 256.
    static R ScaleLo(R x, R f) { return V::MulHiU16(V::UnpackLo8(V::Zero(), x), f); }
    static R ScaleHi(R x, R f) { return V::MulHiU16(V::UnpackHi8(V::Zero(), x), f); }
    // (a*(256 - w) + b*w) >> 8 on 16-bit lanes, given inv = 256 - w.
    static R Blend16(R a, R b, R w, R inv) { return V::Srli16(V::Add16(V::Mullo16(a, inv), V::Mullo16(b, w)), 8); }
    static R Lo(R x) { return V::UnpackLo8(x, V::Zero()); }
    static R Hi(R x) { return V::UnpackHi8(x, V::Zero()); }
    // Blend of all bytes of a and b by per-pixel weights held in 32-bit lanes.
    static R BlendPixels(R a, R b, R w32) {
        const R pairs = V::Or(w32, V::Slli32(w32, 16));
        const R wLo = V::UnpackLo32(pairs, pairs);
        const R wHi = V::UnpackHi32(pairs, pairs);
        const R full = V::Set16(256);
        return V::Pack16(Blend16(Lo(a), Lo(b), wLo, V::Sub16(full, wLo)),
                         Blend16(Hi(a), Hi(b), wHi, V::Sub16(full, wHi)));
    }
};

// Calls step(j, byteOffset) for every whole group of a row and tail(j, i, n)
// for the rest.
template <class V, typename Step, typename Tail>
void ForEachGroup(int w, int h, Step step, Tail tail) {
    const int whole = w - w % V::PIXELS;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < whole; i += V::PIXELS) step(j, i * PIXEL_BYTES);
        if (whole < w) tail(j, whole, w - whole);
    }
}

template <class V>
void CrossFade(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    using O = Ops<V>;
    if (p < 1 || p > 255) {
        CrossFadeAreaC(dst, newPic, oldPic, w, h, p);
        return;
    }
    const auto fn = V::Set16(static_cast<int16_t>(p));
    const auto fo = V::Set16(static_cast<int16_t>(255 - p));
    const auto colour = V::Set32(0x00FFFFFF);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto o = V::Load(RowOf(oldPic, j) + off);
            // The sum stays below 255, and the saturating pack caps it anyway.
            const auto lo = V::Add16(O::ScaleLo(n, fn), O::ScaleLo(o, fo));
            const auto hi = V::Add16(O::ScaleHi(n, fn), O::ScaleHi(o, fo));
            V::Store(RowOf(dst, j) + off, V::And(V::Pack16(lo, hi), colour));
        },
        [&](int j, int i, int n) {
            CrossFadeAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), n, 1, p);
        });
}

template <class V>
void CrossFadeOffset(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    using O = Ops<V>;
    if (p < 1 || p > 256) {
        CrossFadeOffsetAreaC(dst, newPic, oldPic, w, h, p);
        return;
    }
    const auto fn = V::Set16(static_cast<int16_t>(p));
    const auto fo = V::Set16(static_cast<int16_t>(256 - p));
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto o = V::Load(RowOf(oldPic, j) + off);
            const auto keep = V::Load(d);
            const auto lo = V::Add16(O::ScaleLo(n, fn), O::ScaleLo(o, fo));
            const auto hi = V::Add16(O::ScaleHi(n, fn), O::ScaleHi(o, fo));
            V::Store(d, O::MergeAlpha(V::Pack16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            CrossFadeOffsetAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), n, 1, p);
        });
}

template <class V>
void RampBlend(EffectPlane dst, EffectPlane newPic, int w, int h, const int32_t* weights) {
    using O = Ops<V>;
    const auto full = V::Set16(255);
    const auto colour = V::Set32(0x00FFFFFF);
    const uint8_t* weightBytes = reinterpret_cast<const uint8_t*>(weights);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            // One 32-bit weight per pixel, widened to the pixel's four 16-bit lanes.
            const auto a32 = V::Load(weightBytes + off);
            const auto pairs = V::Or(a32, V::Slli32(a32, 16));
            const auto wLo = V::UnpackLo32(pairs, pairs);
            const auto wHi = V::UnpackHi32(pairs, pairs);
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto keep = V::Load(d);
            const auto lo = V::Add16(O::ScaleLo(n, wLo), O::ScaleLo(keep, V::Sub16(full, wLo)));
            const auto hi = V::Add16(O::ScaleHi(n, wHi), O::ScaleHi(keep, V::Sub16(full, wHi)));
            const auto leave = V::CmpEq32(a32, V::Zero());
            V::Store(d, V::Or(V::And(leave, keep), V::AndNot(leave, V::And(V::Pack16(lo, hi), colour))));
        },
        [&](int j, int i, int n) { RampBlendAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), n, 1, weights + i); });
}

template <class V>
void ColumnSpanCopy(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, const int32_t* top,
                    const int32_t* bottom) {
    const uint8_t* topBytes = reinterpret_cast<const uint8_t*>(top);
    const uint8_t* bottomBytes = reinterpret_cast<const uint8_t*>(bottom);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto row = V::Set32(firstRow + j);
            // top <= row < bottom
            const auto take = V::AndNot(V::CmpGt32(V::Load(topBytes + off), row), V::CmpGt32(V::Load(bottomBytes + off), row));
            V::Store(d, V::Or(V::And(take, V::Load(RowOf(newPic, j) + off)), V::AndNot(take, V::Load(d))));
        },
        [&](int j, int i, int n) {
            ColumnSpanCopyAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), n, 1, firstRow + j, top + i, bottom + i);
        });
}

template <class V>
void InterlaceFade(EffectPlane dst, EffectPlane newPic, int w, int h, int p) {
    using O = Ops<V>;
    if (p < 1 || p > 255) {
        InterlaceFadeAreaC(dst, newPic, w, h, p);
        return;
    }
    const auto level = V::Set16(static_cast<int16_t>(p));
    const auto lowByte = V::Set16(0x00FF);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto keep = V::Load(d);
            // d + T[n] - T[d], wrapping in 8 bits.
            const auto lo = V::And(V::Sub16(V::Add16(O::Lo(keep), O::ScaleLo(n, level)), O::ScaleLo(keep, level)),
                                   lowByte);
            const auto hi = V::And(V::Sub16(V::Add16(O::Hi(keep), O::ScaleHi(n, level)), O::ScaleHi(keep, level)),
                                   lowByte);
            V::Store(d, O::MergeAlpha(V::Pack16(lo, hi), keep));
        },
        [&](int j, int i, int n) { InterlaceFadeAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), n, 1, p); });
}

template <class V>
void InterlaceInvert(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    using O = Ops<V>;
    if (p < 1 || p > 255) {
        InterlaceInvertAreaC(dst, newPic, oldPic, w, h, p);
        return;
    }
    const auto fn = V::Set16(static_cast<int16_t>(p));
    const auto fo = V::Set16(static_cast<int16_t>(256 - p));
    const auto all = V::Set32(-1);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Xor(V::Load(RowOf(newPic, j) + off), all);  // 255 - new
            const auto o = V::Load(RowOf(oldPic, j) + off);
            const auto keep = V::Load(d);
            const auto lo = V::Add16(O::ScaleLo(n, fn), O::ScaleLo(o, fo));
            const auto hi = V::Add16(O::ScaleHi(n, fn), O::ScaleHi(o, fo));
            V::Store(d, O::MergeAlpha(V::Pack16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            InterlaceInvertAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), n, 1, p);
        });
}

template <class V>
void Dither(EffectPlane dst, EffectPlane newPic, int w, int h, int firstRow, int firstColumn, uint16_t pattern) {
    for (int j = 0; j < h; ++j) {
        const int row = (firstRow + j) & 3;
        // The row's selection of V::PIXELS consecutive pixels from the area's
        // first column; it repeats every four pixels.
        int32_t lanes[V::PIXELS];
        for (int k = 0; k < V::PIXELS; ++k) {
            const int column = (firstColumn + k) & 3;
            lanes[k] = ((pattern >> (4 * (3 - column) + (3 - row))) & 1) ? 0x00FFFFFF : 0;
        }
        const auto select = V::Load(reinterpret_cast<const uint8_t*>(lanes));
        uint8_t* d = RowOf(dst, j);
        const uint8_t* n = RowOf(newPic, j);
        const int whole = w - w % V::PIXELS;
        for (int i = 0; i < whole; i += V::PIXELS) {
            const int off = i * PIXEL_BYTES;
            V::Store(d + off, V::Or(V::And(select, V::Load(n + off)), V::AndNot(select, V::Load(d + off))));
        }
        if (whole < w)
            DitherAreaC(PixelOf(dst, j, whole), PixelOf(newPic, j, whole), w - whole, 1, row, firstColumn + whole,
                        pattern);
    }
}

template <class V>
void FadeViaGrey(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, int w, int h, int p) {
    using O = Ops<V>;
    const int r = static_cast<int>((2u * static_cast<uint32_t>(p)) & 255u);
    const bool towardGrey = p < 128;
    const auto byteMask = V::Set32(0xFF);
    const auto third = V::Set32(0xAAAB);  // s/3 = (s*0xAAAB) >> 17 for s < 65536
    const auto rw = V::Set16(static_cast<int16_t>(r));
    const auto inv = V::Set16(static_cast<int16_t>(256 - r));
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto o = V::Load(RowOf(oldPic, j) + off);
            const auto keep = V::Load(d);
            const auto sum = V::Add32(V::Add32(V::And(n, byteMask), V::And(V::Srli32(n, 8), byteMask)),
                                      V::And(V::Srli32(n, 16), byteMask));
            const auto grey = V::Srli32(V::MulHiU16(sum, third), 1);
            const auto greys = V::Or(grey, V::Or(V::Slli32(grey, 8), V::Slli32(grey, 16)));
            // Toward grey: (old*(256 - r) + grey*r) >> 8; from grey: (grey*(256 - r) + new*r) >> 8.
            const auto a = towardGrey ? o : greys;
            const auto b = towardGrey ? greys : n;
            const auto lo = O::Blend16(O::Lo(a), O::Lo(b), rw, inv);
            const auto hi = O::Blend16(O::Hi(a), O::Hi(b), rw, inv);
            V::Store(d, O::MergeAlpha(V::Pack16(lo, hi), keep));
        },
        [&](int j, int i, int n) {
            FadeViaGreyAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), n, 1, p);
        });
}

template <class V>
void MaskWipe(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h, int t) {
    using O = Ops<V>;
    // The weight 4*(t - 256 + k) clamped to 0..255 is the weight table in
    // closed form; thresholds below -1 or above 400 weigh as these two do.
    t = t < -1 ? -1 : (t > 400 ? 400 : t);
    const auto byteMask = V::Set32(0xFF);
    const auto bias = V::Set32(t - 256);
    const auto top = V::Set32(255);
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto o = V::Load(RowOf(oldPic, j) + off);
            const auto k = V::And(V::Load(RowOf(mask, j) + off), byteMask);
            // Clamped in 16-bit lanes: the values fit, the high halves are 0 or -1 and become 0.
            const auto weight = V::Min16(V::Max16(V::Slli32(V::Add32(k, bias), 2), V::Zero()), top);
            V::Store(d, O::MergeAlpha(O::BlendPixels(o, n, weight), V::Load(d)));
        },
        [&](int j, int i, int n) {
            MaskWipeAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), PixelOf(mask, j, i), n,
                          1, t);
        });
}

template <class V>
void MaskFade(EffectPlane dst, EffectPlane newPic, EffectPlane oldPic, EffectPlane mask, int w, int h, int p) {
    using O = Ops<V>;
    if (p < 1 || p > 256) {
        MaskFadeAreaC(dst, newPic, oldPic, mask, w, h, p);
        return;
    }
    const auto byteMask = V::Set32(0xFF);
    const auto level = V::Set32(p);
    const auto lift = V::Set32(((p > 255 ? 255 : p) * p) >> 8);
    const auto full = V::Set32(255);
    const auto whole = V::Set32(256);
    const auto alphaByte = V::Set32(static_cast<int32_t>(0xFF000000u));
    ForEachGroup<V>(
        w, h,
        [&](int j, int off) {
            uint8_t* d = RowOf(dst, j) + off;
            const auto n = V::Load(RowOf(newPic, j) + off);
            const auto o = V::Load(RowOf(oldPic, j) + off);
            const auto keep = V::Load(d);
            const auto k = V::And(V::Load(RowOf(mask, j) + off), byteMask);
            // k*p fits the low half of each lane (at most 255*256).
            const auto m = V::Add32(V::Srli32(V::Mullo16(k, level), 8), lift);
            // One blend of all four bytes covers the three cases: m > 255
            // weighs the new pixel by 256 (a copy, alpha included); m = 0
            // blends from the destination's own pixel with weight 0 (left
            // as it is); otherwise the old pixel's colours move by m, and
            // the alpha byte is taken back from the destination.
            const auto copy = V::CmpGt32(m, full);
            const auto leave = V::CmpEq32(m, V::Zero());
            const auto from = V::Or(V::And(leave, keep), V::AndNot(leave, o));
            const auto blended = O::BlendPixels(from, n, V::Min16(m, whole));
            const auto alpha = V::AndNot(copy, alphaByte);
            const auto out = V::Or(V::AndNot(alpha, blended), V::And(alpha, keep));
            V::Store(d, out);
        },
        [&](int j, int i, int n) {
            MaskFadeAreaC(PixelOf(dst, j, i), PixelOf(newPic, j, i), PixelOf(oldPic, j, i), PixelOf(mask, j, i), n, 1,
                          p);
        });
}

}  // namespace
}  // namespace effect_simd
