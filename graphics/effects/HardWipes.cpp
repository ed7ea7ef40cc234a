// Hard-edged wipes: the new picture shown through a region that grows with
// the progress (blinds, bands and rectangles, a circle, wedges, diagonal
// bands) and two rolls that smear the new picture from one moving row or
// column.  Every pixel is copied opaquely through the clipping rectangle
// operations; nothing is blended.
//
// Apart from the blinds of effects 5 to 8, which repaint the old picture on
// every step, the routines draw only the current region over what the
// destination holds.  Regions never shrink as the progress grows, so that
// is enough.  Only the iris checks the progress; the others evaluate their
// formula for any progress and return 0.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "graphics/effects/TransitionMath.h"

namespace {

constexpr int SCREEN_W = TRANSITION_SCREEN_WIDTH;
constexpr int SCREEN_H = TRANSITION_SCREEN_HEIGHT;

constexpr int BLIND_SIZE = 20;                         // pixels per strip
constexpr int BLIND_COLUMNS = SCREEN_W / BLIND_SIZE;   // 40 vertical strips
constexpr int BLIND_ROWS = SCREEN_H / BLIND_SIZE;      // 30 horizontal strips
constexpr int BLIND_UNITS = 60;                        // strip units over a whole progress
constexpr int INWARD_BLIND_UNITS = 40;

// Copies the new picture's w x h at (x, y) to the same place; an empty
// region draws nothing.
void Reveal(CDib* dst, const CDib* newPic, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0) return;
    CDib::CopyRect(dst, x, y, newPic, x, y, w, h);
}

// n := p * units / 256: how far the strips have opened.
int BlindUnits(int p, int units) { return MulWrap(p, units) / 256; }

// Strip k starts to open when n passes k and is open 20 units later.
int BlindOpening(int n, int k) { return ClampInt(n - k, 0, BLIND_SIZE); }

// Effects 5 and 6: the old picture, then 40 vertical strips opening
// rightward from their left edges; `fromRight` orders them from the right.
void DrawColumnBlinds(CDib* dst, const CDib* newPic, const CDib* oldPic, int p, bool fromRight)
{
    CDib::CopyRect(dst, 0, 0, oldPic, 0, 0, SCREEN_W, SCREEN_H);
    int n = BlindUnits(p, BLIND_UNITS);
    for (int k = 0; k < BLIND_COLUMNS; ++k) {
        int left = fromRight ? SCREEN_W - BLIND_SIZE - BLIND_SIZE * k : BLIND_SIZE * k;
        Reveal(dst, newPic, left, 0, BlindOpening(n, k), SCREEN_H);
    }
}

// Effects 7 and 8: the old picture, then 30 horizontal strips opening
// downward from their top edges, the first `skip` strips left out.
void DrawRowBlinds(CDib* dst, const CDib* newPic, const CDib* oldPic, int skip, int p, bool fromBottom)
{
    CDib::CopyRect(dst, 0, 0, oldPic, 0, 0, SCREEN_W, SCREEN_H);
    int n = BlindUnits(p, BLIND_UNITS);
    for (int k = std::max(skip, 0); k < BLIND_ROWS; ++k) {
        int top = fromBottom ? SCREEN_H - BLIND_SIZE - BLIND_SIZE * k : BLIND_SIZE * k;
        Reveal(dst, newPic, 0, top, SCREEN_W, BlindOpening(n, k));
    }
}

// One row of the iris: the chord of the circle of diameter d on row i of a
// w x h rectangle centred at (cx, cy).
void DrawIrisRow(CDib* dst, const CDib* newPic, int x, int y, int w, int h, int d, int cx, int cy, int i)
{
    double f = i - cy;
    int g = static_cast<int>(std::sqrt(static_cast<double>(d) * d - 4.0 * f * f));
    int left = std::max(0, cx - (g >> 1));
    if (left + g > w) g = w - left;
    int row = std::max(i, 0);
    if (row + 1 > h) return;
    Reveal(dst, newPic, x + left, y + row, g, 1);
}

// Effects 71 and 72: each row of the new picture squeezed into a centred
// span that is 2 pixels narrower on every row away from the wide end.  The
// source row runs from column sx to column w (not sx + w), so a non-zero sx
// narrows the source rather than moving it.
void DrawWedge(CDib* dst, const CDib* newPic, int x, int y, int sx, int sy, int w, int h, int p, bool fromBottom)
{
    int reach = MulWrap(w / 2 + h, p) / 256;
    for (int k = 0; k < h; ++k) {
        int span = 2 * (reach - k);
        if (span <= 0) break;  // the spans only narrow from here on
        span = std::min(span, w);
        int row = fromBottom ? h - 1 - k : k;
        RECT source = MakeRect(sx, sy + row, w, sy + row + 1);
        SIZE size{span, 1};
        dst->Blt(newPic, x + std::max(w / 2 - reach + k, 0), y + row, &source, &size, nullptr);
    }
}

// Effects 74 and 75: per row, the span between the two triangles that grow
// from opposite corners toward the diagonal (top-left to bottom-right, or
// top-right to bottom-left when `anti`).
void DrawBand(CDib* dst, const CDib* newPic, int x, int y, int sx, int sy, int w, int h, int p, bool anti)
{
    int grow = MulWrap(w, p) / 256;
    for (int i = 0; i < h; ++i) {
        int step = static_cast<int>(static_cast<int64_t>(i) * w / h);
        int left;
        int right;
        if (!anti) {
            int d = step;
            left = ClampInt(d + (h - i) - grow, 0, d);
            right = ClampInt(d - i + grow, d, w);
        } else {
            int d = w - step;
            left = ClampInt(d + i - grow, 0, d);
            right = ClampInt(d + i + grow - h, d, w);
        }
        if (right <= left) continue;
        CDib::CopyRect(dst, x + left, y + i, newPic, sx + left, sy + i, right - left, 1);
    }
}

// Effects 76 and 77: the rectangle's four quarters, each drawn by a band.
// `antiTopLeft` picks the band of the top-left and bottom-right quarters;
// the other two quarters take the other band.
void DrawQuarters(CDib* dst, const CDib* newPic, int x, int y, int sx, int sy, int w, int h, int p,
                  bool antiTopLeft)
{
    int hw = w / 2;
    int hh = h / 2;
    DrawBand(dst, newPic, x, y, sx, sy, hw, hh, p, antiTopLeft);
    DrawBand(dst, newPic, x + hw, y, sx + hw, sy, hw, hh, p, !antiTopLeft);
    DrawBand(dst, newPic, x, y + hh, sx, sy + hh, hw, hh, p, !antiTopLeft);
    DrawBand(dst, newPic, x + hw, y + hh, sx + hw, sy + hh, hw, hh, p, antiTopLeft);
}

// Horizontal and vertical reach of the reveals: p * 400 >> 8 and p * 300 >> 8.
int RevealHalfWidth(int p) { return MulWrap(p, SCREEN_W / 2) >> 8; }
int RevealHalfHeight(int p) { return MulWrap(p, SCREEN_H / 2) >> 8; }

}  // namespace

int DrawBlindsRight(CDib* dst, CDib* newPic, CDib* oldPic, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    DrawColumnBlinds(dst, newPic, oldPic, progress, false);
    return 0;
}

int DrawBlindsLeft(CDib* dst, CDib* newPic, CDib* oldPic, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    DrawColumnBlinds(dst, newPic, oldPic, progress, true);
    return 0;
}

int DrawBlindsDown(CDib* dst, CDib* newPic, CDib* oldPic, int x, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    DrawRowBlinds(dst, newPic, oldPic, x, progress, false);
    return 0;
}

int DrawBlindsUp(CDib* dst, CDib* newPic, CDib* oldPic, int x, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    DrawRowBlinds(dst, newPic, oldPic, x, progress, true);
    return 0;
}

int DrawRevealFromCentreX(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int a = RevealHalfWidth(progress);
    Reveal(dst, newPic, SCREEN_W / 2 - a, 0, 2 * a, SCREEN_H);
    return 0;
}

int DrawRevealFromSides(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int a = RevealHalfWidth(progress);
    Reveal(dst, newPic, 0, 0, a, SCREEN_H);
    Reveal(dst, newPic, SCREEN_W - a, 0, a, SCREEN_H);
    return 0;
}

int DrawRevealFromCentreY(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int b = RevealHalfHeight(progress);
    Reveal(dst, newPic, 0, SCREEN_H / 2 - b, SCREEN_W, 2 * b);
    return 0;
}

int DrawRevealFromTopBottom(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int b = RevealHalfHeight(progress);
    Reveal(dst, newPic, 0, 0, SCREEN_W, b);
    Reveal(dst, newPic, 0, SCREEN_H - b, SCREEN_W, b);
    return 0;
}

int DrawRevealFromCentre(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int a = RevealHalfWidth(progress);
    int b = RevealHalfHeight(progress);
    Reveal(dst, newPic, SCREEN_W / 2 - a, SCREEN_H / 2 - b, 2 * a, 2 * b);
    return 0;
}

int DrawRevealFromCorner(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    Reveal(dst, newPic, 0, 0, MulWrap(progress, SCREEN_W) >> 8, MulWrap(progress, SCREEN_H) >> 8);
    return 0;
}

// Row i of the destination becomes the new picture's row max(i, n): above
// the moving row everything is a smear of it.
int DrawRollDown(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int n = Low16(MulWrap(progress, SCREEN_H - 1) >> 8);
    for (int i = 0; i < SCREEN_H; ++i) {
        CDib::CopyRect(dst, 0, i, newPic, 0, std::max(i, n), SCREEN_W, 1);
    }
    return 0;
}

int DrawRollRight(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int n = Low16(MulWrap(progress, SCREEN_W - 1) >> 8);
    // Column i takes the new picture's column max(i, n), as a column copy
    // clips it: columns inside the destination whose source column lies in
    // the new picture, rows of the destination, and nothing at all when the
    // new picture has fewer rows.  Drawn row by row: a run of the pixel at
    // column n, then the new row itself from column n on.  Within one
    // picture, columns left of n take column n before it is drawn over
    // itself, as the columns' order has it.
    if (!dst->GetBits() || !newPic->GetBits()) return 0;
    const int columns = std::min(SCREEN_W, dst->GetWidth());
    const int rows = std::min(SCREEN_H, dst->GetHeight());
    if (rows > newPic->GetHeight()) return 0;
    const int smeared = n < newPic->GetWidth() ? std::clamp(n, 0, columns) : 0;
    const int copiedFrom = std::max(n, 0);
    const int copiedTo = std::min(columns, newPic->GetWidth());
    for (int y = 0; y < rows; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(0, y));
        const auto* s = reinterpret_cast<const uint32_t*>(newPic->GetPixelAddress(0, y));
        if (smeared > 0) std::fill(d, d + smeared, s[n]);
        if (copiedFrom < copiedTo && d != s) std::copy(s + copiedFrom, s + copiedTo, d + copiedFrom);
    }
    return 0;
}

// Strips of 20 pixels on both sides of x = 400, opening one after another
// from the centre outward; each opens rightward from its left edge.
int DrawBlindsOutward(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int n = BlindUnits(progress, BLIND_UNITS);
    for (int k = 0; k < BLIND_COLUMNS; ++k) {
        int open = BlindOpening(n, k);
        Reveal(dst, newPic, SCREEN_W / 2 + BLIND_SIZE * k, 0, open, SCREEN_H);
        Reveal(dst, newPic, SCREEN_W / 2 - BLIND_SIZE * k, 0, open, SCREEN_H);
    }
    return 0;
}

// Strips opening from both edges toward the centre.
int DrawBlindsInward(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    int n = BlindUnits(progress, INWARD_BLIND_UNITS);
    for (int k = 0; k < BLIND_COLUMNS; ++k) {
        int open = BlindOpening(n, k);
        Reveal(dst, newPic, BLIND_SIZE * k, 0, open, SCREEN_H);
        Reveal(dst, newPic, SCREEN_W - BLIND_SIZE * k, 0, open, SCREEN_H);
    }
    return 0;
}

// The new picture inside a circle of diameter (w + h) * p / 256 centred on
// the rectangle, drawn as one chord per row.
int DrawIris(CDib* dst, CDib* newPic, CDib*, int x, int y, int, int, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= EFFECT_PROGRESS_END) return FinishTransition(dst, newPic, x, y, w, h);
    int d = MulWrap(w + h, progress) >> 8;
    int cx = w >> 1;
    int cy = h >> 1;
    // Rows above the rectangle all land on its first row, where the chord
    // nearest the centre covers the others; rows below it draw nothing.
    int first = std::max(cy - (d >> 1), -1);
    int last = std::min(cy + (d >> 1), h);
    for (int i = first; i < last; ++i) {
        DrawIrisRow(dst, newPic, x, y, w, h, d, cx, cy, i);
    }
    return 0;
}

int DrawWedgeDown(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawWedge(dst, newPic, x, y, sx, sy, w, h, progress, false);
    return 0;
}

int DrawWedgeUp(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawWedge(dst, newPic, x, y, sx, sy, w, h, progress, true);
    return 0;
}

int DrawDiagonalBand(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h, int progress,
                     uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawBand(dst, newPic, x, y, sx, sy, w, h, progress, false);
    return 0;
}

int DrawAntiDiagonalBand(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h,
                         int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawBand(dst, newPic, x, y, sx, sy, w, h, progress, true);
    return 0;
}

// An X through the centre: the diagonal band in the top-left and
// bottom-right quarters, the anti-diagonal band in the other two.
int DrawCrossBands(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h, int progress,
                   uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawQuarters(dst, newPic, x, y, sx, sy, w, h, progress, false);
    return 0;
}

// A diamond: the anti-diagonal band in the top-left and bottom-right
// quarters, the diagonal band in the other two.
int DrawDiamondBands(CDib* dst, CDib* newPic, CDib*, int x, int y, int sx, int sy, int w, int h, int progress,
                     uint8_t)
{
    if (!dst || !newPic) return 0;
    DrawQuarters(dst, newPic, x, y, sx, sy, w, h, progress, true);
    return 0;
}
