// The pixel buffer: one block of 32-bit pixels (0xAARRGGBB, stored as the
// bytes B, G, R, A, rows top-down, pitch = width x 4) with every blit.
//
// CPixelBuffer is abstract.  Two classes derive from it and differ only in
// the kernels of the five row blits (keyed copy, copy, alpha copy, blend,
// alpha blend): CPixelBufferC, plain code for any processor, and
// CPixelBufferMMX, the vector kernels chosen on x86.  The warps, rotations and the offset map
// are shared.  A picture picks its class once, from GetCpuLevel.
//
// Every blit runs rows from top to bottom and pixels from left to right,
// each pixel read just before it is written; copies within one picture
// whose rectangles overlap give the result of that order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/BlitKernels.h"
#include "graphics/Geometry.h"

class CDib;
class CPackedDib;
class CWarpMap;

// Colour key after construction: pure green.
constexpr uint32_t COLOR_KEY_DEFAULT = 0x00FF00;
// Flag: the next Create makes the screen's presentable storage.
constexpr uint32_t PB_DIB_SECTION = 0x80000000u;
// Fill with this colour to use the buffer's fill colour.
constexpr uint32_t FILL_WITH_FILL_COLOR = 0xFFFFFFFFu;

// Largest side and largest pixel count of a picture; bigger sizes make a
// picture without pixels.
constexpr int PICTURE_MAX_SIDE = 32767;
constexpr int64_t PICTURE_MAX_PIXELS = int64_t{1} << 24;

// Results of CPixelBuffer::SetupBlt.
constexpr int BLT_DRAW = 0;
constexpr int BLT_NOTHING = 1;
constexpr int BLT_SOURCE_OUTSIDE = 2;

// Results of CPixelBuffer::LoadDib.
constexpr int LOADDIB_OK = 0;
constexpr int LOADDIB_NULL = 1;
constexpr int LOADDIB_BAD_DEPTH = 2;

// Rotation pivots.
constexpr int PIVOT_TOP_LEFT = 0;
constexpr int PIVOT_TOP_RIGHT = 1;
constexpr int PIVOT_BOTTOM_LEFT = 2;
constexpr int PIVOT_BOTTOM_RIGHT = 3;
constexpr int PIVOT_CENTRE = 4;

// Scale 1.0 of the rotations (16.16 fixed point).
constexpr int ROTATE_SCALE_ONE = 65536;

// Stepping of one axis of a stretched blit: start error, remainder step,
// destination size and whole step (source size / destination size).
struct BltStep {
    int32_t error;
    int32_t remainder;
    int32_t size;
    int32_t quotient;
};

class CPixelBuffer {
public:
    CPixelBuffer();
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    // Slot 0: releases the storage.
    virtual ~CPixelBuffer();

    // Slot 1: converts a packed picture into this buffer's pixels and frees
    // it.  LOADDIB_OK, LOADDIB_NULL (null block) or LOADDIB_BAD_DEPTH (an
    // unsupported or malformed picture; the buffer is left as it was).
    virtual int LoadDib(CPackedDib* block, int ignored);

    // Slots 2-6: the blits.  Each runs SetupBlt first and draws nothing
    // unless it returns BLT_DRAW; a size that differs from the source
    // rectangle makes a nearest-neighbour stretch.  They return 0.
    // Keyed copy: skips source pixels whose 32-bit value equals the
    // source's colour key.
    virtual int BltKeyed(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         RECT* clip) = 0;
    // Opaque copy of all four bytes.
    virtual int Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip) = 0;
    // Each source pixel weighted by its own alpha byte.
    virtual int BltAlpha(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         RECT* clip) = 0;
    // D_c := min(255, S_c*Fs_c/256 + D_c*Fd_c/256), alpha 0; the factors are
    // 0x00RRGGBB weights per channel.
    virtual int BltBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                         const RECT* srcRect, const SIZE* dstSize, RECT* clip) = 0;
    // The blend with both factors scaled by each source pixel's alpha.
    virtual int BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor,
                              const RECT* srcRect, const SIZE* dstSize, RECT* clip) = 0;

    // Slots 7-18: quad mappings.  Quads are four corners in the order
    // top-left, top-right, bottom-left, bottom-right.  They return 1 for a
    // rejected (folded) destination quad, else 0.  A clip must lie inside
    // this buffer; null means the whole buffer.
    virtual int WarpKeyed(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip,
                          int dstIsRect);
    virtual int WarpRectToQuadKeyed(const CDib* src, const RECT* srcRect, const POINT* dstQuad,
                                    const RECT* clip);
    virtual int WarpQuadToRectKeyed(const CDib* src, const POINT* srcQuad, const RECT* dstRect,
                                    const RECT* clip);
    virtual int Warp(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip,
                     int dstIsRect);
    virtual int WarpRectToQuad(const CDib* src, const RECT* srcRect, const POINT* dstQuad, const RECT* clip);
    virtual int WarpQuadToRect(const CDib* src, const POINT* srcQuad, const RECT* dstRect, const RECT* clip);
    virtual int WarpBlendKeyed(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, uint32_t dstFactor,
                               uint32_t srcFactor, const RECT* clip, int dstIsRect);
    virtual int WarpRectToQuadBlendKeyed(const CDib* src, const RECT* srcRect, const POINT* dstQuad,
                                         uint32_t dstFactor, uint32_t srcFactor, const RECT* clip);
    virtual int WarpQuadToRectBlendKeyed(const CDib* src, const POINT* srcQuad, const RECT* dstRect,
                                         uint32_t dstFactor, uint32_t srcFactor, const RECT* clip);
    virtual int WarpBlend(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, uint32_t dstFactor,
                          uint32_t srcFactor, const RECT* clip, int dstIsRect);
    virtual int WarpRectToQuadBlend(const CDib* src, const RECT* srcRect, const POINT* dstQuad,
                                    uint32_t dstFactor, uint32_t srcFactor, const RECT* clip);
    virtual int WarpQuadToRectBlend(const CDib* src, const POINT* srcQuad, const RECT* dstRect,
                                    uint32_t dstFactor, uint32_t srcFactor, const RECT* clip);

    // Slots 19-22: a rectangle (null: the whole source) rotated by angle
    // degrees and scaled (16.16) about a pivot at (x, y).  They return 0.
    virtual int RotateKeyed(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                            const RECT* clip);
    virtual int Rotate(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                       const RECT* clip);
    virtual int RotateBlendKeyed(const CDib* src, const RECT* srcRect, int x, int y, int angle,
                                 uint32_t dstFactor, uint32_t srcFactor, int scale, int pivot, const RECT* clip);
    virtual int RotateBlend(const CDib* src, const RECT* srcRect, int x, int y, int angle, uint32_t dstFactor,
                            uint32_t srcFactor, int scale, int pivot, const RECT* clip);

    // Slot 23: an empty blit.
    virtual int BltNothing(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip);
    // Slot 24: each pixel taken from its position displaced by the map.
    virtual int BltWarpMap(const CDib* src, const CWarpMap* map, int x, int y, const RECT* srcRect, RECT* clip);

    // Storage.  Create and CreateStorage make w x h pixels (contents not
    // set); sizes of 0 or less, or over the limits, leave no pixels.
    int Create(int w, int h);
    // 0 when the size is already w x h (storage and pixels kept); else as
    // Create.
    int Resize(int w, int h);
    int CreateStorage(int w, int h);
    void Release();

    void GetSize(int* w, int* h) const;
    int GetWidth() const { return bounds.right; }
    int GetHeight() const { return bounds.bottom; }
    int GetPitch() const { return pitch; }
    uint8_t* GetBits() const { return bits; }
    RECT GetRect() const { return bounds; }
    // The rectangle (or the bounds when null) intersected with the bounds.
    void ClipRect(RECT* out, const RECT* rect) const;
    // Row y's first pixel; y must be inside the picture.
    uint8_t* GetRow(int y) const { return rows[y]; }

    void SetFlags(uint32_t bitsToSet) { flags |= bitsToSet; }
    void ClearFlags(uint32_t bitsToClear) { flags &= ~bitsToClear; }
    uint32_t GetFlags() const { return flags; }
    bool TestFlags(uint32_t bitsToTest) const { return (flags & bitsToTest) != 0; }

    // Device-context and bitmap handles: always null here, the screen
    // picture is presented from its pixels by the window layer.
    platform::HDC GetDC() const { return memDC; }
    platform::HBITMAP GetBitmap() const { return bitmap; }

    void SetColorKey(uint32_t rgb) { colorKey = rgb & 0x00FFFFFF; }
    void SetColorKeyRGB(int r, int g, int b)
    {
        colorKey = (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                   static_cast<uint32_t>(b & 0xFF);
    }
    // Key := the pixel at (x, y) without its alpha byte; returns 1 and
    // keeps the key when (x, y) is outside the picture, else 0.
    int SetColorKeyFromPixel(int x, int y);
    uint32_t GetColorKey() const { return colorKey; }

    void SetPixel(int x, int y, uint32_t value);
    uint32_t GetPixel(int x, int y) const;
    uint8_t* GetPixelAddress(int x, int y) const;

    // 1 when there are no pixels, else 0.  FILL_WITH_FILL_COLOR (-1) means
    // the fill colour; the rectangle (null: everything) is clipped to the
    // picture.
    int Fill(uint32_t color, const RECT* rect);
    void SetFillColor(uint32_t value) { fillColor = value; }
    uint32_t GetFillColor() const { return fillColor; }

    // Blit set-up: clips, cuts the source with the destination and prepares
    // the stretch stepping in the work area.  BLT_DRAW, BLT_NOTHING or
    // BLT_SOURCE_OUTSIDE.  A given clip is first clamped in place to the
    // bounds.
    int SetupBlt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip);

    // Fields.
    uint8_t* block = nullptr;  // heap block as allocated
    uint8_t* bits = nullptr;   // top-left pixel, 8-byte aligned inside the block
    RECT bounds{0, 0, 0, 0};
    int32_t pitch = 0;
    uint8_t** rows = nullptr;
    uint32_t colorKey = COLOR_KEY_DEFAULT;
    uint32_t fillColor = 0;
    uint32_t flags = 0;
    platform::HDC memDC = nullptr;
    platform::HBITMAP bitmap = nullptr;

    // Blit work area, written by SetupBlt and read by the blit loops.
    RECT bltSrc{0, 0, 0, 0};
    RECT bltDst{0, 0, 0, 0};
    int32_t bltPlain = 1;
    BltStep bltStepX{0, 0, 0, 0};
    BltStep bltStepY{0, 0, 0, 0};

protected:
    // Shared driver of the quad mappings.
    int WarpQuad(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip, int dstIsRect,
                 int mode, uint32_t dstFactor, uint32_t srcFactor);
};

// A pixel buffer whose five row blits run through one kernel set; the two
// variants below differ in nothing else.
template <const BlitKernelSet& KERNELS>
class CPixelBufferWithKernels : public CPixelBuffer {
public:
    int BltKeyed(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
    int Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
    int BltAlpha(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
    int BltBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor, const RECT* srcRect,
                 const SIZE* dstSize, RECT* clip) override;
    int BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor, const RECT* srcRect,
                      const SIZE* dstSize, RECT* clip) override;
};

extern template class CPixelBufferWithKernels<g_blitKernelsC>;
extern template class CPixelBufferWithKernels<g_blitKernelsMmx>;

// The plain pixel buffer.
class CPixelBufferC : public CPixelBufferWithKernels<g_blitKernelsC> {
public:
    CPixelBufferC() = default;
    ~CPixelBufferC() override;
};

// The vector pixel buffer (SSE2 kernels on x86, their scalar model
// elsewhere).
class CPixelBufferMMX : public CPixelBufferWithKernels<g_blitKernelsMmx> {
public:
    CPixelBufferMMX() = default;
    ~CPixelBufferMMX() override;
};

// The destination quad of a rotation: -1 without a source, 1 when nothing
// is to be drawn (scale 0, an empty rectangle, a scaled size of 0), else 0.
int CalcRotatedQuad(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
                    POINT quad[4]);
