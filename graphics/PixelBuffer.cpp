// The pixel buffer's storage, pixel access, fill and the blit set-up.
#include "graphics/PixelBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "graphics/Dib.h"

namespace {

// Owns the pixel storage, gives bounds-checked access to it and prepares blits. CreateStorage
// allocates one block and a table of row pointers, and pixel access and Fill go through that
// table. A null bits marks a buffer without pixels, and since bounds is set with its corner at
// 0,0, its right and bottom edges double as width and height. SetupBlt draws nothing itself: it
// leaves rectangles and stretch stepping in the blt fields, which change only when it returns
// BLT_DRAW.
int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Both limits apply: 4096 x 4096 is exactly 2^24 pixels and passes, while 8192 x 4096 fails on the
// count although each side is allowed.
bool SizeAllowed(int w, int h)
{
    return w <= PICTURE_MAX_SIDE && h <= PICTURE_MAX_SIDE && int64_t{w} * h <= PICTURE_MAX_PIXELS;
}

}  // namespace

CPixelBuffer::CPixelBuffer() = default;

CPixelBuffer::~CPixelBuffer() { Release(); }

// The result is 1 whether or not pixels were made, so a caller has to look at bits to learn of a
// refused size or failed allocation.
int CPixelBuffer::Create(int w, int h)
{
    CreateStorage(w, h);
    return 1;
}

int CPixelBuffer::Resize(int w, int h)
{
    if (bits != nullptr && bounds.right == w && bounds.bottom == h) {
        return 0;
    }
    return Create(w, h);
}

// The old storage goes first, so a refused size or a failed allocation leaves an empty buffer, not
// the previous picture.
int CPixelBuffer::CreateStorage(int w, int h)
{
    Release();
    if (w <= 0 || h <= 0 || !SizeAllowed(w, h)) {
        return 1;
    }
    // The screen picture (PB_DIB_SECTION) lives in plain memory as well:
    // the window layer presents it from its pixels, so no device context
    // or bitmap handle is made for it.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 7;
    block = static_cast<uint8_t*>(std::malloc(bytes));
    rows = new (std::nothrow) uint8_t*[static_cast<size_t>(h)];
    // Either allocation may have succeeded alone; Release frees whichever did, as free and
    // delete[] accept null.
    if (block == nullptr || rows == nullptr) {
        Release();
        return 1;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    // Moves up to the next multiple of 8: an address ending in 3 (mod 8) gains 5, an aligned one
    // gains (8 - 0) & 7 = 0. The 7 spare bytes in the size cover the largest move.
    bits = block + ((8 - (start & 7)) & 7);
    bounds = RECT{0, 0, w, h};
    pitch = w * 4;
    for (int y = 0; y < h; ++y) {
        rows[y] = bits + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    }
    return 1;
}

// Can be called repeatedly, since every pointer is reset. bits points into block and is not freed
// itself. Colour key, fill colour and flags survive, so they carry over to the next storage.
void CPixelBuffer::Release()
{
    std::free(block);
    block = nullptr;
    delete[] rows;
    rows = nullptr;
    bits = nullptr;
    memDC = nullptr;
    bitmap = nullptr;
    bounds = RECT{0, 0, 0, 0};
    pitch = 0;
}

void CPixelBuffer::GetSize(int* w, int* h) const
{
    if (w != nullptr) {
        *w = bounds.right;
    }
    if (h != nullptr) {
        *h = bounds.bottom;
    }
}

// A rectangle wholly outside comes back inverted: 120..150 against a width of 100 gives left 120,
// right 100. Callers must test for that before using the size.
void CPixelBuffer::ClipRect(RECT* out, const RECT* rect) const
{
    const RECT r = rect != nullptr ? *rect : bounds;
    out->left = std::max(r.left, bounds.left);
    out->top = std::max(r.top, bounds.top);
    out->right = std::min(r.right, bounds.right);
    out->bottom = std::min(r.bottom, bounds.bottom);
}

int CPixelBuffer::SetColorKeyFromPixel(int x, int y)
{
    const uint8_t* p = GetPixelAddress(x, y);
    if (p == nullptr) {
        return 1;
    }
    colorKey = *reinterpret_cast<const uint32_t*>(p) & 0x00FFFFFF;
    return 0;
}

void CPixelBuffer::SetPixel(int x, int y, uint32_t value)
{
    uint8_t* p = GetPixelAddress(x, y);
    if (p != nullptr) {
        *reinterpret_cast<uint32_t*>(p) = value;
    }
}

// Outside the picture the result is 0, which a stored pixel of value 0 also gives.
uint32_t CPixelBuffer::GetPixel(int x, int y) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    return p != nullptr ? *reinterpret_cast<const uint32_t*>(p) : 0;
}

uint8_t* CPixelBuffer::GetPixelAddress(int x, int y) const
{
    if (bits == nullptr || x < 0 || y < 0 || x >= bounds.right || y >= bounds.bottom) {
        return nullptr;
    }
    return rows[y] + static_cast<size_t>(x) * 4;
}

int CPixelBuffer::Fill(uint32_t color, const RECT* rect)
{
    if (bits == nullptr) {
        return 1;
    }
    // The marker is also the value of opaque white, so that colour can only be filled by setting
    // it as fillColor first.
    const uint32_t value = color == FILL_WITH_FILL_COLOR ? fillColor : color;
    RECT r;
    ClipRect(&r, rect);
    // Must come before the width is converted to size_t, where a negative width would become a
    // huge count.
    if (IsRectEmpty(r)) {
        return 0;
    }
    const size_t n = static_cast<size_t>(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(rows[y]) + r.left;
        std::fill_n(row, n, value);
    }
    return 0;
}

int CPixelBuffer::SetupBlt(const CDib* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip)
{
    if (src == nullptr) {
        return BLT_NOTHING;
    }
    const CPixelBuffer* sb = src->buffer;
    const RECT given = srcRect != nullptr ? *srcRect : sb->bounds;
    // The caller's rectangle is changed even if the result is then BLT_NOTHING.
    if (clip != nullptr) {
        clip->left = std::max(clip->left, bounds.left);
        clip->top = std::max(clip->top, bounds.top);
        clip->right = std::min(clip->right, bounds.right);
        clip->bottom = std::min(clip->bottom, bounds.bottom);
    }
    const RECT c = clip != nullptr ? *clip : bounds;

    // All edges in 64 bits: positions and sizes come from scripts.
    int64_t sl = given.left, st = given.top, sr = given.right, sbm = given.bottom;
    // Sizes are taken before any clipping, so the stretch ratio does not depend on how much of the
    // destination is visible.
    const int64_t sw = sr - sl;
    const int64_t sh = sbm - st;
    int64_t dl = x, dt = y, dr, db;
    const bool plain = dstSize == nullptr || (dstSize->cx == sw && dstSize->cy == sh);
    BltStep stepX{0, 0, 0, 0};
    BltStep stepY{0, 0, 0, 0};

    // Unscaled: each cut of the destination cuts the source equally. With x = -10, a source of
    // 0..50 and a clip from 0, sl becomes 10 and the destination 0..40.
    if (plain) {
        dr = dl + sw;
        db = dt + sh;
        if (dl < c.left) {
            sl += c.left - dl;
            dl = c.left;
        }
        if (dt < c.top) {
            st += c.top - dt;
            dt = c.top;
        }
        if (dr > c.right) {
            sr -= dr - c.right;
            dr = c.right;
        }
        if (db > c.bottom) {
            sbm -= db - c.bottom;
            db = c.bottom;
        }
        // Testing the source alone is enough, because both rectangles keep the same size; an empty
        // source rectangle ends here too.
        if (sl >= sr || st >= sbm) {
            return BLT_NOTHING;
        }
    } else {
        const int64_t dw = dstSize->cx;
        const int64_t dh = dstSize->cy;
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
            return BLT_NOTHING;
        }
        dr = dl + dw;
        db = dt + dh;
        // Columns left of the clip are skipped by advancing the source and
        // the error as the stepping would have.
        auto skip = [](int64_t k, int64_t ssize, int64_t dsize, int64_t& srcStart) {
            // k is the number of columns or rows hidden before the clip; at 0 or less the start
            // stays put. Shrinking 10 to 4 with k = 3 gives e = 30 - 4 = 26, so the source
            // advances 26 / 4 + 1 = 7 and err is 26 - 28 = -2.
            int64_t err = -dsize;
            if (k > 0) {
                const int64_t e = k * ssize - dsize;
                if (e > 0) {
                    const int64_t advance = e / dsize + 1;
                    srcStart += advance;
                    err = e - dsize * advance;
                } else {
                    err = e;
                }
            }
            return err;
        };
        const int64_t errX = skip(int64_t{c.left} - dl, sw, dw, sl);
        const int64_t errY = skip(int64_t{c.top} - dt, sh, dh, st);
        dl = std::max<int64_t>(dl, c.left);
        dt = std::max<int64_t>(dt, c.top);
        // Only the destination is cut at the right and bottom; sr and sbm keep the full source
        // extent, and the loops' extent comes from bltDst.
        dr = std::min<int64_t>(dr, c.right);
        db = std::min<int64_t>(db, c.bottom);
        if (sl >= sr || st >= sbm || dl >= dr || dt >= db) {
            return BLT_NOTHING;
        }
        // Whole step and remainder split the ratio: 10 source columns onto 4 give quotient 2 and
        // remainder 2.
        stepX = BltStep{static_cast<int32_t>(Clamp64(errX - 1, INT32_MIN, INT32_MAX)), static_cast<int32_t>(sw % dw),
                        static_cast<int32_t>(dw), static_cast<int32_t>(sw / dw)};
        stepY = BltStep{static_cast<int32_t>(Clamp64(errY - 1, INT32_MIN, INT32_MAX)), static_cast<int32_t>(sh % dh),
                        static_cast<int32_t>(dh), static_cast<int32_t>(sh / dh)};
    }
    // Checked after clipping, so an unscaled blit may name source pixels outside the picture if
    // the clip cuts them away. A stretch is refused when its right or bottom source edge is
    // outside, even if that part is hidden.
    if (sl < 0 || st < 0 || sr > sb->bounds.right || sbm > sb->bounds.bottom) {
        return BLT_SOURCE_OUTSIDE;
    }
    bltSrc = RECT{static_cast<int32_t>(sl), static_cast<int32_t>(st), static_cast<int32_t>(sr),
                  static_cast<int32_t>(sbm)};
    bltDst = RECT{static_cast<int32_t>(dl), static_cast<int32_t>(dt), static_cast<int32_t>(dr),
                  static_cast<int32_t>(db)};
    bltPlain = plain ? 1 : 0;
    bltStepX = stepX;
    bltStepY = stepY;
    return BLT_DRAW;
}

// Skips SetupBlt, so neither the clip nor the work area changes.
int CPixelBuffer::BltNothing(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
