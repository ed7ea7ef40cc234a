// Transitions that move or resample the new picture while it comes in:
// rows thrown sideways by random offsets (jitter), mosaics whose blocks
// grow or shrink, rows shifted along a cosine wave, and zooms that grow the
// new picture from the centre or shrink the old one into it.  Shifted rows
// leave the part of the row they uncover as the destination held it.
#include <algorithm>
#include <cstring>

#include "graphics/Dib.h"
#include "graphics/effects/EffectRandom.h"
#include "graphics/effects/EffectTables.h"
#include "graphics/effects/Effects.h"
#include "graphics/effects/TransitionMath.h"

namespace {

constexpr int MOSAIC_STEPS = 32;          // block sizes 1 to 32 (33 for the shrinking mosaic)
constexpr int WAVE_ROW_WIDTH = 800;       // the cross-fading waves blend whole 800-pixel rows
constexpr int SHORT_WAVE_ANGLE_STEP = 8;  // one period every 64 rows
constexpr int SHORT_WAVE_ROWS = 63;       // row mask of the short wave

// Jitter: each of the h rows of the new picture (read from column 0 and
// row y + i) copied w wide to (x + offset, y + i); `span` is the spread of
// the offsets, which run from -(span / 2) to about +(span / 2).
void DrawJitterRows(CDib* dst, const CDib* newPic, int x, int y, int w, int h, int span)
{
    for (int i = 0; i < h; ++i) {
        int offset = EffectRand() % span - (span >> 1);
        CDib::CopyRect(dst, x + offset, y + i, newPic, 0, y + i, w, 1);
    }
}

// One row of the mosaic: for i in [first, last), outRow[offset + i] takes
// the colour of the block that column i lies in, the source pixel at the
// block's left column.
void FillMosaicRow(uint32_t* outRow, int offset, const uint32_t* source, int first, int last, int n)
{
    int i = first;
    while (i < last) {
        int blockLeft = i - i % n;
        int blockEnd = std::min(blockLeft + n, last);
        std::fill(outRow + (offset + i), outRow + (offset + blockEnd), source[blockLeft]);
        i = blockEnd;
    }
}

const uint32_t* PixelRow(const CDib* pic, int y) { return reinterpret_cast<const uint32_t*>(pic->GetPixelAddress(0, y)); }
uint32_t* PixelRow(CDib* pic, int y) { return reinterpret_cast<uint32_t*>(pic->GetPixelAddress(0, y)); }

// The mosaic with blocks of n x n anchored at the pictures' origin, every
// block the whole pixel of the new picture at its top-left corner.  Rows
// are addressed from column 0 of both pictures; only the very first row
// goes to (x, y) of the destination.  The area is held inside both
// pictures, and the first row inside the destination.
void DrawMosaic(CDib* dst, const CDib* newPic, int x, int y, int w, int h, int n)
{
    n = std::max(n, 1);  // a block is at least one pixel
    w = std::min({w, dst->GetWidth(), newPic->GetWidth()});
    h = std::min({h, dst->GetHeight(), newPic->GetHeight()});
    if (w <= 0 || h <= 0) return;
    if (y >= 0 && y < dst->GetHeight()) {
        int first = std::max(0, -x);
        int last = std::min(w, dst->GetWidth() - x);
        if (first < last) FillMosaicRow(PixelRow(dst, y), x, PixelRow(newPic, 0), first, last, n);
    }
    // After the first row of a block its other rows repeat the one above
    // (from row 2 on: row 0 may lie elsewhere).
    for (int j = 1; j < h; ++j) {
        if (j % n != 0 && j > 1) {
            std::memcpy(PixelRow(dst, j), PixelRow(dst, j - 1), static_cast<size_t>(w) * sizeof(uint32_t));
        } else {
            FillMosaicRow(PixelRow(dst, j), 0, PixelRow(newPic, j - j % n), 0, w, n);
        }
    }
}

// The cosine table's angle index of the short wave on row i.
int ShortWaveAngle(int i) { return SHORT_WAVE_ANGLE_STEP * (i & SHORT_WAVE_ROWS); }

// Rows of the new picture shifted by a cosine wave of 512 rows whose
// amplitude dies down from 510 pixels to 0; `phase` turns the wave over.
void DrawLongWave(CDib* dst, const CDib* newPic, int x, int y, int w, int h, int p, int phase)
{
    for (int i = 0; i < h; ++i) {
        int shift = MulWrap(MulWrap(EffectCos(i + phase), 255 - p), 2) >> 16;
        CDib::CopyRect(dst, x + shift, y + i, newPic, 0, i, w, 1);
    }
}

// The zooms' centred rectangle of sw x sh inside (0, 0, w, h).
int CentredLeft(int w, int sw) { return w / 2 - sw / 2; }

}  // namespace

int DrawJitterIn(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    EnsureEffectTables();
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    DrawJitterRows(dst, newPic, x, y, w, h, EFFECT_PROGRESS_END - progress);
    return 0;
}

int DrawJitterOut(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    DrawJitterRows(dst, newPic, x, y, w, h, progress);
    return 0;
}

int DrawPixelate(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawMosaic(dst, newPic, x, y, w, h, Low16(MulWrap(progress, MOSAIC_STEPS) / 256 + 1));
    return 0;
}

int DrawDepixelate(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int n = Low16(MulWrap(SubWrap(EFFECT_PROGRESS_END, progress), MOSAIC_STEPS) / 256 + 1);
    DrawMosaic(dst, newPic, x, y, w, h, n);
    return 0;
}

int DrawWave(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    EnsureEffectTables();
    if (!g_effectTables || !dst || !newPic) return 0;
    DrawLongWave(dst, newPic, x, y, w, h, progress, 0);
    return 0;
}

int DrawWaveInverted(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    EnsureEffectTables();
    if (!g_effectTables || !dst || !newPic) return 0;
    DrawLongWave(dst, newPic, x, y, w, h, progress, -256);
    return 0;
}

// Each row: the old row with the new row blended over it at the progress,
// shifted by a 64-row wave of amplitude 255 - p that settles.
int DrawWaveCrossFade(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int, int h, int progress,
                      uint8_t)
{
    EnsureEffectTables();
    if (!g_effectTables || !dst || !newPic || !oldPic) return 0;
    for (int i = 0; i < h; ++i) {
        int shift = MulWrap(EffectCos(ShortWaveAngle(i)), 255 - progress) >> 16;
        CDib::BlendRect(dst, x + shift, y + i, newPic, oldPic, 0, i, WAVE_ROW_WIDTH, 1, progress);
    }
    return 0;
}

// Each row: a wave-shaped run of the new picture on the left, then the new
// row with the old one blended over it, fading faster toward the end.
int DrawWaveWipe(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int, int, int w, int h, int progress,
                 uint8_t)
{
    EnsureEffectTables();
    if (!g_effectTables || !dst || !newPic || !oldPic) return 0;
    int opacity = 255 - (MulWrap(progress, progress) >> 8);
    for (int i = 0; i < h; ++i) {
        int run = MulWrap(EffectCos(ShortWaveAngle(i)), progress) >> 16;
        CDib::CopyRect(dst, x, y + i, newPic, x, y + i, run >= 0 ? run : w, 1);
        CDib::BlendRect(dst, x + run, y + i, oldPic, newPic, 0, i, WAVE_ROW_WIDTH, 1, opacity);
    }
    return 0;
}

int DrawZoomIn(CDib* dst, CDib* newPic, CDib*, int, int, int sx, int sy, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int sw = MulWrap(w, progress) >> 8;
    int sh = MulWrap(h, progress) >> 8;
    if (sw <= 0 || sh <= 0) return 0;
    CDib::StretchRect(dst, CentredLeft(w, sw), CentredLeft(h, sh), sw, sh, newPic, sx, sy, w, h);
    return 0;
}

int DrawZoomInFade(CDib* dst, CDib* newPic, CDib*, int, int, int sx, int sy, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int sw = MulWrap(w, progress) >> 8;
    int sh = MulWrap(h, progress) >> 8;
    if (sw <= 0 || sh <= 0) return 0;
    CDib::StretchBlendRect(dst, CentredLeft(w, sw), CentredLeft(h, sh), sw, sh, newPic, nullptr, sx, sy, w, h,
                           progress);
    return 0;
}

// The new picture in place, then the old one shrunk into the centre.
int DrawZoomOut(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w, int h, int progress,
                uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    CDib::CopyRect(dst, x, y, newPic, x, y, w, h);
    int sw = MulWrap(255 - progress, w) >> 8;
    int sh = MulWrap(255 - progress, h) >> 8;
    if (sw <= 0 || sh <= 0) return 0;
    CDib::StretchRect(dst, CentredLeft(w, sw), CentredLeft(h, sh), sw, sh, oldPic, sx, sy, w, h);
    return 0;
}
