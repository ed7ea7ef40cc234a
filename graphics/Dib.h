// The picture object CDib, the shared picture table `cdib`, the processor
// level that picks the pixel-buffer class, and the rectangle operations
// through which the whole program draws.
//
// Argument order of the rectangle operations: destination picture,
// destination position (and size for stretched forms), source picture,
// source rectangle as position and size, then the level.  Levels and
// opacities are taken as unsigned 16-bit values; 0 draws nothing.  The
// operations that wrap a blit clip to the destination; the direct pixel
// operations (invert, set-alpha copy) clip to both pictures.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Geometry.h"
#include "graphics/PixelBuffer.h"

class CPackedDib;

// Processor levels.
constexpr int CPU_NO_CPUID = 1;
constexpr int CPU_NO_MMX = 2;
constexpr int CPU_MMX = 3;
constexpr int CPU_MMX_CMOV = 4;

// The cached processor level, 0 until first computed.  Setting it before a
// picture is constructed picks that picture's buffer class (tests use this).
extern int g_cpuLevel;
// CPU_NO_CPUID .. CPU_MMX_CMOV; levels 1 and 2 give the plain buffer,
// 3 and 4 the vector buffer.
int GetCpuLevel();

// Picture states.
constexpr int DIB_STATE_NEW = 1;
constexpr int DIB_STATE_LOADED = 3;
constexpr int DIB_STATE_FAILED = 4;

class CDib {
public:
    CDib();
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Loading.  Load reads the BMP file (a name under the current
    // directory, or a path with a drive) and converts it: 0 and
    // DIB_STATE_LOADED on success, 1 and DIB_STATE_FAILED otherwise.
    virtual int Load(const std::string& name, int ignored = 0);
    // The packed picture of a BMP file, or null.  Sets bitDepth whenever the
    // header was read.
    virtual CPackedDib* ReadBmpFile(const std::string& name);
    // Converts and frees a packed picture: CPixelBuffer::LoadDib.
    virtual int LoadDib(CPackedDib* block, int ignored = 0);
    // Load; true when it returned 0.
    bool LoadFile(void* window, const char* name);

    // Makes w x h pixels (each taken as unsigned 16 bits; contents not set)
    // and resets the colour key; true always.
    bool Create(void* window, int w, int h, int bitsPerPixel = 32);

    int GetWidth() const { return buffer->GetWidth(); }
    int GetHeight() const { return buffer->GetHeight(); }
    int GetPitch() const { return buffer->GetPitch(); }
    int GetBitDepth() const { return bitDepth; }
    uint8_t* GetBits() const { return buffer->GetBits(); }
    RECT GetRect() const { return buffer->GetRect(); }
    uint8_t* GetPixelAddress(int x, int y) const { return buffer->GetPixelAddress(x, y); }
    uint32_t GetPixel(int x, int y) const { return buffer->GetPixel(x, y); }
    void SetPixel(int x, int y, uint32_t value) { buffer->SetPixel(x, y, value); }
    CPixelBuffer* GetBuffer() const { return buffer; }

    // CPixelBuffer::Fill: 1 without pixels, else 0.
    int Fill(uint32_t color, const RECT* rect) { return buffer->Fill(color, rect); }
    // Fill of (x, y, x + w, y + h); true when the picture has pixels.
    bool FillRect(int x, int y, int w, int h, uint32_t color);
    void SetFillColor(uint32_t value) { buffer->SetFillColor(value); }
    uint32_t GetFillColor() const { return buffer->GetFillColor(); }

    void SetFlags(uint32_t bitsToSet) { buffer->SetFlags(bitsToSet); }
    void ClearFlags(uint32_t bitsToClear) { buffer->ClearFlags(bitsToClear); }
    uint32_t GetFlags() const { return buffer->GetFlags(); }
    platform::HDC GetDC() const { return buffer->GetDC(); }
    platform::HBITMAP GetBitmap() const { return buffer->GetBitmap(); }

    void SetColorKey(uint32_t rgb) { buffer->SetColorKey(rgb); }
    void SetColorKeyRGB(int r, int g, int b) { buffer->SetColorKeyRGB(r, g, b); }
    int SetColorKeyFromPixel(int x, int y) { return buffer->SetColorKeyFromPixel(x, y); }
    uint32_t GetColorKey() const { return buffer->GetColorKey(); }

    // Forwarders to the buffer's blits (same arguments and result).
    int BltKeyed(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
    {
        return buffer->BltKeyed(src, x, y, srcRect, dstSize, clip);
    }
    int Blt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
    {
        return buffer->Blt(src, x, y, srcRect, dstSize, clip);
    }
    int BltAlpha(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
    {
        return buffer->BltAlpha(src, x, y, srcRect, dstSize, clip);
    }
    int BltBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor, const RECT* srcRect,
                 const SIZE* dstSize, RECT* clip)
    {
        return buffer->BltBlend(src, x, y, dstFactor, srcFactor, srcRect, dstSize, clip);
    }
    int BltAlphaBlend(const CDib* src, int x, int y, uint32_t dstFactor, uint32_t srcFactor, const RECT* srcRect,
                      const SIZE* dstSize, RECT* clip)
    {
        return buffer->BltAlphaBlend(src, x, y, dstFactor, srcFactor, srcRect, dstSize, clip);
    }
    int WarpKeyed(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip, int dstIsRect)
    {
        return buffer->WarpKeyed(src, srcQuad, dstQuad, clip, dstIsRect);
    }
    int Warp(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, const RECT* clip, int dstIsRect)
    {
        return buffer->Warp(src, srcQuad, dstQuad, clip, dstIsRect);
    }
    int WarpRectToQuad(const CDib* src, const RECT* srcRect, const POINT* dstQuad, const RECT* clip)
    {
        return buffer->WarpRectToQuad(src, srcRect, dstQuad, clip);
    }
    int WarpQuadToRect(const CDib* src, const POINT* srcQuad, const RECT* dstRect, const RECT* clip)
    {
        return buffer->WarpQuadToRect(src, srcQuad, dstRect, clip);
    }
    int WarpBlend(const CDib* src, const POINT* srcQuad, const POINT* dstQuad, uint32_t dstFactor,
                  uint32_t srcFactor, const RECT* clip, int dstIsRect)
    {
        return buffer->WarpBlend(src, srcQuad, dstQuad, dstFactor, srcFactor, clip, dstIsRect);
    }
    int Rotate(const CDib* src, const RECT* srcRect, int x, int y, int angle, int scale, int pivot,
               const RECT* clip)
    {
        return buffer->Rotate(src, srcRect, x, y, angle, scale, pivot, clip);
    }
    int RotateBlend(const CDib* src, const RECT* srcRect, int x, int y, int angle, uint32_t dstFactor,
                    uint32_t srcFactor, int scale, int pivot, const RECT* clip)
    {
        return buffer->RotateBlend(src, srcRect, x, y, angle, dstFactor, srcFactor, scale, pivot, clip);
    }
    int BltWarpMap(const CDib* src, const CWarpMap* map, int x, int y, const RECT* srcRect, RECT* clip)
    {
        return buffer->BltWarpMap(src, map, x, y, srcRect, clip);
    }

    // Rectangle operations (return true; those that wrap a blit clip to the
    // destination).
    // Opaque copy of all four bytes.
    static bool CopyRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h);
    // The same copy from this picture into dst.
    bool CopyRectTo(CDib* dst, int dx, int dy, int sx, int sy, int w, int h) const;
    // Opaque nearest-neighbour stretch of sw x sh onto dw x dh.
    static bool StretchRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy, int sw,
                            int sh);
    // Each source pixel weighted by its own alpha byte.
    static bool AlphaRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h);
    // a 0: nothing; 1-254: alpha blend with factors 255 - a and a; 255 and
    // more: AlphaRect.
    static bool AlphaBlendRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int a);
    static bool StretchAlphaBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy,
                                      int sw, int sh, int a);
    // On the destination: a 0: nothing; 1-255: base's rectangle copied to
    // (dx, dy), then src's blended over it with 255 - a and a; 256 and
    // more: src's rectangle copied.
    bool CrossFadeRect(const CDib* base, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int a,
                       int ignored = 0);
    // Base (when given) copied to (dx, dy) of dst, then dst's own rectangle
    // (sx, sy) cross-faded with src there.
    static bool BlendRect(CDib* dst, int dx, int dy, const CDib* src, const CDib* base, int sx, int sy, int w,
                          int h, int a);
    // a 0: nothing; 1-255: stretched blend; 256 and more: an unstretched
    // opaque copy of the source rectangle.
    static bool StretchBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, const CDib* ignored,
                                 int sx, int sy, int sw, int sh, int a);
    // dst B, G, R := NOT src's; the alpha bytes of both set to 0.
    static bool InvertRect(CDib* dst, int dx, int dy, CDib* src, int sx, int sy, int w, int h);
    // B, G, R copied; dst alpha := alpha where the source alpha is not 0.
    static bool CopyRectSetAlpha(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h,
                                 int alpha);
    // Changes nothing.
    static bool NullFilterRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h);

    // Fields.
    int32_t rowParity = 0;  // flipped by the interlaced transitions
    int32_t bitDepth = 0;   // bits per pixel of the last BMP header read
    CPixelBuffer* buffer = nullptr;
    int32_t state = DIB_STATE_NEW;
};

// The shared picture slots.
constexpr int CDIB_SCENE = 0;
constexpr int CDIB_COMPOSITE = 1;
constexpr int CDIB_GENERAL_COUNT = 64;
constexpr int CDIB_SCREEN = 64;
constexpr int CDIB_BACKUP = 65;
constexpr int CDIB_PAGE_SCENE = 66;
constexpr int CDIB_COUNT = 67;

extern CDib* cdib[CDIB_COUNT];
