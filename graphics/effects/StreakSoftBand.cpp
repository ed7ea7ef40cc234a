// Streaks, soft-edged wipes and band slides.  None of them repaints a base
// picture: each step draws over what the destination holds, which is the
// old picture at the first step and the previous step's result afterwards.
//
// Streaks: every line of the new picture shoots in from one edge at a
// speed drawn afresh on each step, so a line shows the longest length it
// has had so far and its end jitters.
// Soft wipes: a ramp of 256 one-pixel lines, line i blended over the
// destination at opacity i, moves across the screen; every pixel passes
// under the ramp once and ends close to the new picture.
// Band slides: in each 64-pixel band a 2-pixel line grows, then the old
// band slides away from the new one; the bands start one after another.
#include <algorithm>
#include <array>
#include <climits>

#include "graphics/Dib.h"
#include "graphics/effects/EffectArea.h"
#include "graphics/effects/EffectKernels.h"
#include "graphics/effects/EffectRandom.h"
#include "graphics/effects/Effects.h"
#include "graphics/effects/TransitionMath.h"
#include "platform/Time.h"

namespace {

constexpr int SCREEN_W = TRANSITION_SCREEN_WIDTH;
constexpr int SCREEN_H = TRANSITION_SCREEN_HEIGHT;

constexpr int STREAK_SPEED_KINDS = 10;  // speeds 16 to 25
constexpr int STREAK_SPEED_MIN = 16;

constexpr int RAMP_LINES = 256;         // opacities 0 to 255
constexpr int SOFT_COLUMN_TRAVEL = 1056;
constexpr int SOFT_ROW_TRAVEL = 856;
constexpr int SOFT_BACKWARD_OFFSET = 512;

constexpr int BAND_SIZE = 64;
constexpr int BAND_LINE = 2;           // thickness of the growing line
constexpr int BAND_LINE_UNITS = 4;     // the line phase lasts 4 band lengths

// A fresh speed of 16 to 25: the generator's next value times the clock,
// as an unsigned 32-bit product, modulo 10.
int StreakSpeed()
{
    uint32_t product = static_cast<uint32_t>(EffectRand()) * platform::NowMs();
    return static_cast<int>(product % STREAK_SPEED_KINDS) + STREAK_SPEED_MIN;
}

// The lengths of all lines for progress p: a fresh speed per line times
// ((p * 40) >> 8) + 1, the speeds drawn first.
template <size_t N>
void StreakLengths(std::array<int, N>& lengths, int p)
{
    for (int& length : lengths) length = StreakSpeed();
    int scale = Low16(MulWrap(p, 40) >> 8) + 1;
    for (int& length : lengths) length = MulWrap(length, scale);
}

// The finishing step of the soft wipes: the whole screen of the new picture.
int FinishScreen(CDib* dst, const CDib* newPic) { return FinishTransition(dst, newPic, 0, 0, SCREEN_W, SCREEN_H); }

// Column line of the ramp at x with opacity a: the destination column at
// row y, the new picture's column at row sy.
void BlendColumn(CDib* dst, const CDib* newPic, int x, int y, int sy, int a)
{
    CDib::BlendRect(dst, x, y, newPic, nullptr, x, sy, 1, SCREEN_H, a);
}

// Opacities of the ramp's lines in column order: rising 0 to 255, falling
// 255 to 0.
constexpr std::array<int32_t, RAMP_LINES> RampTable(bool rising)
{
    std::array<int32_t, RAMP_LINES> t{};
    for (int k = 0; k < RAMP_LINES; ++k) t[k] = rising ? k : RAMP_LINES - 1 - k;
    return t;
}
constexpr std::array<int32_t, RAMP_LINES> RISING = RampTable(true);
constexpr std::array<int32_t, RAMP_LINES> FALLING = RampTable(false);

// `count` ramp columns from column `left`, column left + k at opacity
// opacity[k], each as BlendColumn with the destination's and the new
// picture's rows both at y would draw it, but row by row across all
// columns at once.  A column blend is clipped to the destination and
// refused when its source column reaches below the new picture; its
// pixels do not depend on one another, so the order does not matter.
void BlendRampColumns(CDib* dst, const CDib* newPic, int y, int left, int count, const int32_t* opacity)
{
    if (!dst->GetBits() || !newPic->GetBits()) return;
    int first = 0, last = count;
    ClipSpan(&first, &last, left, std::min(dst->GetWidth(), newPic->GetWidth()));
    int top = 0, bottom = SCREEN_H;
    ClipSpan(&top, &bottom, y, dst->GetHeight());
    if (first >= last || top >= bottom || int64_t{y} + bottom > newPic->GetHeight()) return;
    RampBlendArea(PlaneAt(dst, left + first, y + top), PlaneAt(newPic, left + first, y + top), last - first,
                  bottom - top, opacity + first);
}

// The streaks' column copies (k, top[k], 1, length[k]) of the new picture
// in place, for k = 0 to 799, as CopyRect clips them (to the destination,
// and not at all when the cut column reaches outside the new picture),
// drawn row by row.
void CopyColumnStreaks(CDib* dst, const CDib* newPic, const std::array<int, SCREEN_W>& top,
                       const std::array<int, SCREEN_W>& length)
{
    if (!dst->GetBits() || !newPic->GetBits()) return;
    const int columns = std::min({SCREEN_W, dst->GetWidth(), newPic->GetWidth()});
    std::array<int32_t, SCREEN_W> from{}, to{};
    int lowest = INT_MAX, highest = 0;
    for (int k = 0; k < columns; ++k) {
        int first = 0, last = length[k];
        ClipSpan(&first, &last, top[k], dst->GetHeight());
        const int64_t end = int64_t{top[k]} + last;
        if (first >= last || end > newPic->GetHeight()) continue;
        from[k] = top[k] + first;
        to[k] = static_cast<int32_t>(end);
        lowest = std::min(lowest, from[k]);
        highest = std::max(highest, to[k]);
    }
    if (lowest >= highest) return;
    ColumnSpanCopyArea(PlaneAt(dst, 0, lowest), PlaneAt(newPic, 0, lowest), columns, highest - lowest, lowest,
                       from.data(), to.data());
}

void BlendRow(CDib* dst, const CDib* newPic, int y, int a)
{
    CDib::BlendRect(dst, 0, y, newPic, nullptr, 0, y, SCREEN_W, 1, a);
}

// The destination's fill colour over (left, top) to (right, bottom).
void FillLine(CDib* dst, int left, int top, int right, int bottom)
{
    RECT line = MakeRect(left, top, right, bottom);
    dst->Fill(FILL_WITH_FILL_COLOR, &line);
}

}  // namespace

int DrawStreaksLeft(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    std::array<int, SCREEN_H> lengths;
    StreakLengths(lengths, progress);
    for (int k = 0; k < SCREEN_H; ++k) {
        CDib::CopyRect(dst, 0, k, newPic, 0, k, lengths[k], 1);
    }
    return 0;
}

int DrawStreaksRight(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    std::array<int, SCREEN_H> lengths;
    StreakLengths(lengths, progress);
    for (int k = 0; k < SCREEN_H; ++k) {
        int left = SCREEN_W - lengths[k];
        CDib::CopyRect(dst, left, k, newPic, left, k, lengths[k], 1);
    }
    return 0;
}

int DrawStreaksTop(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    std::array<int, SCREEN_W> lengths;
    StreakLengths(lengths, progress);
    std::array<int, SCREEN_W> tops{};
    CopyColumnStreaks(dst, newPic, tops, lengths);
    return 0;
}

// A column that would start above the top is copied whole instead.
int DrawStreaksBottom(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic) return 0;
    std::array<int, SCREEN_W> lengths;
    StreakLengths(lengths, progress);
    std::array<int, SCREEN_W> tops;
    for (int k = 0; k < SCREEN_W; ++k) {
        tops[k] = SCREEN_H - lengths[k];
        if (tops[k] <= 0) {
            tops[k] = 0;
            lengths[k] = SCREEN_H;
        }
    }
    CopyColumnStreaks(dst, newPic, tops, lengths);
    return 0;
}

// The ramp's leading edge (opacity 0) at column n, the opaque end behind
// it on the left.
int DrawSoftWipeRight(CDib* dst, CDib* newPic, CDib*, int, int y, int, int sy, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int n = Low16(MulWrap(progress, SOFT_COLUMN_TRAVEL) >> 8);
    if (y == sy) {
        // Columns n - 255 (opacity 255) to n, none right of 800.
        const int left = n - (RAMP_LINES - 1);
        BlendRampColumns(dst, newPic, y, left, std::min(n, SCREEN_W) - left + 1, FALLING.data());
        return 0;
    }
    for (int i = 0; i < RAMP_LINES; ++i) {
        int x = n - i;
        if (x <= SCREEN_W) BlendColumn(dst, newPic, x, y, sy, i);
    }
    return 0;
}

int DrawSoftWipeLeft(CDib* dst, CDib* newPic, CDib*, int, int y, int, int sy, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int m = Low16((MulWrap(progress, SOFT_COLUMN_TRAVEL) >> 8) + SOFT_BACKWARD_OFFSET);
    // The ramp runs from 1312 - m (leading edge) rightward.
    if (y == sy) {
        BlendRampColumns(dst, newPic, y, SOFT_COLUMN_TRAVEL + RAMP_LINES - m, RAMP_LINES, RISING.data());
        return 0;
    }
    for (int i = 0; i < RAMP_LINES; ++i) {
        BlendColumn(dst, newPic, SOFT_COLUMN_TRAVEL + RAMP_LINES - m + i, y, sy, i);
    }
    return 0;
}

int DrawSoftWipeDown(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int n = Low16(MulWrap(progress, SOFT_ROW_TRAVEL) >> 8);
    for (int i = 0; i < RAMP_LINES; ++i) {
        int row = n - i;
        if (row <= SCREEN_H) BlendRow(dst, newPic, row, i);
    }
    return 0;
}

int DrawSoftWipeUp(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int m = Low16((MulWrap(progress, SOFT_ROW_TRAVEL) >> 8) + SOFT_BACKWARD_OFFSET);
    // The ramp runs from 1112 - m (leading edge) downward.
    for (int i = 0; i < RAMP_LINES; ++i) {
        BlendRow(dst, newPic, SOFT_ROW_TRAVEL + RAMP_LINES - m + i, i);
    }
    return 0;
}

// Two ramps moving apart from x = 400, each stopping at the centre line,
// whose column receives the opaque end of both.
int DrawSoftWipeOutX(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int half = Low16(MulWrap(progress, SOFT_COLUMN_TRAVEL) >> 9);
    if (half < 0) return 0;
    // Lines 0 to `last` of each ramp: rising from 400 - half, falling to
    // 400 + half.  While half is below 256 both end on column 400, which
    // is blended twice.
    const int last = std::min(half, RAMP_LINES - 1);
    BlendRampColumns(dst, newPic, 0, SCREEN_W / 2 - half, last + 1, RISING.data());
    BlendRampColumns(dst, newPic, 0, SCREEN_W / 2 + half - last, last + 1, FALLING.data() + (RAMP_LINES - 1 - last));
    return 0;
}

int DrawSoftWipeOutY(CDib* dst, CDib* newPic, CDib*, int, int, int, int, int, int, int progress, uint8_t)
{
    if (!dst || !newPic || progress <= 0) return 0;
    if (progress >= 255) return FinishScreen(dst, newPic);
    int half = Low16(MulWrap(progress, SOFT_ROW_TRAVEL) >> 9);
    for (int i = 0; i < RAMP_LINES && i <= half; ++i) {
        BlendRow(dst, newPic, SCREEN_H / 2 - half + i, i);
        BlendRow(dst, newPic, SCREEN_H / 2 + half - i, i);
    }
    return 0;
}

// Bands of 64 rows handled from the bottom one upward, each starting one
// band width of budget later than the one below it: a line grows across
// its top, then the old band slides down over the bands below, uncovering
// the new band.
int DrawRowBands(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w, int h, int progress,
                 uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    int count = h / BAND_SIZE + 1;
    int budget = MulWrap(MulWrap(count + 3, w) + MulWrap(BAND_LINE_UNITS, h), progress) / 256;
    for (int b = count - 1; b >= 0 && budget > 0; --b, budget = SubWrap(budget, w)) {
        int top = y + BAND_SIZE * b;
        if (budget <= w) {
            FillLine(dst, x, top, x + budget, top + BAND_LINE);
        } else if (budget <= MulWrap(BAND_LINE_UNITS, w)) {
            FillLine(dst, x, top, x + w, top + BAND_LINE);
        } else {
            int slide = (budget - BAND_LINE_UNITS * w) / 4;
            CDib::CopyRect(dst, x, top, newPic, sx, sy + BAND_SIZE * b, w, BAND_SIZE);
            CDib::CopyRect(dst, x, top + slide, oldPic, sx, sy + BAND_SIZE * b, w, BAND_SIZE);
        }
    }
    return 0;
}

// Bands of 64 columns handled from the rightmost leftward: a line grows up
// the band's left edge from the bottom, then the new band pushes the old
// one down.
int DrawColumnBands(CDib* dst, CDib* newPic, CDib* oldPic, int x, int y, int sx, int sy, int w, int h,
                    int progress, uint8_t)
{
    if (!dst || !newPic || !oldPic) return 0;
    int count = w / BAND_SIZE + 1;
    int budget = MulWrap(MulWrap(count + 7, h), progress) / 256;
    for (int b = count - 1; b >= 0 && budget > 0; --b, budget = SubWrap(budget, h)) {
        int left = x + BAND_SIZE * b;
        if (budget <= h) {
            FillLine(dst, left, y + h - budget, left + BAND_LINE, y + h);
        } else if (budget <= MulWrap(BAND_LINE_UNITS, h)) {
            FillLine(dst, left, y, left + BAND_LINE, y + h);
        } else {
            int push = (budget - BAND_LINE_UNITS * h) / 4;
            CDib::CopyRect(dst, left, y, newPic, sx + BAND_SIZE * b, sy, BAND_SIZE, push);
            CDib::CopyRect(dst, left, y + push, oldPic, sx + BAND_SIZE * b, sy, BAND_SIZE, h);
        }
    }
    return 0;
}
