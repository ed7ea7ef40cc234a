// The per-frame step of the emotion marks: each running mark fades in with
// its kind's growth, then draws its kind's main animation, at its current
// opacity, onto the screen picture.  Every drawing is a stretched alpha
// blend of one sheet cell onto a destination rectangle.
//
// Times are the wrapping millisecond clock; differences are taken modulo
// 2^32 and every product of a time is formed in 64 bits.
#include "scenario/EmotionMarks.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"

namespace marks {

bool IsMarkKind(int kind)
{
    return std::find(MARK_KINDS.begin(), MARK_KINDS.end(), kind) != MARK_KINDS.end();
}

}  // namespace marks

using namespace marks;

namespace {

struct Cell {
    int16_t x, y, w, h;
};

// How a kind fades in (phase 0).
enum Growth : uint8_t {
    GROW_CENTRE,        // the symbol grows out of its centre to the rectangle
    GROW_SLIDE,         // slides 16 pixels down
    GROW_SLIDE_LONG,    // slides down and stays in phase 0 for three durations
    GROW_BOTTOM_LEFT,   // the balloon grows from its bottom-left corner
    GROW_BOTTOM_RIGHT,  // the balloon grows from its bottom-right corner
    GROW_FIRST_FRAME,   // the first frame of the strip, fading in
    GROW_NONE,          // no fade-in: the strip cycles from the start
    GROW_DRIFT,         // drifts 14 pixels down and left
};

// What else happens in the frame in which the fade-in ends.
enum FadeEnd : uint8_t {
    END_QUIET,        // nothing is drawn
    END_DRAW_GROWTH,  // the growth drawn once more, fully opaque
    END_DRAW_MAIN,    // the main drawing, fully opaque
    END_SWING,        // the working picture is made and the swing clock starts
    END_FRAMES,       // the frame clock starts, on frame 1
};

// The main animation (phase 1).
enum Main : uint8_t {
    MAIN_NONE,     // nothing is drawn any more
    MAIN_FULL,     // the symbol at the whole rectangle
    MAIN_PULSE,    // the symbol pulses up to 12 pixels smaller
    MAIN_SLID,     // the symbol at the end of its slide
    MAIN_BALLOON,  // the balloon with its small symbol inside
    MAIN_SWING,    // the balloon with a symbol swinging inside
    MAIN_FRAMES,   // three frames in turn
};

// One kind: its cell (the symbol, the large balloon, or frame 0 of the
// strip), the small symbol of a balloon, and for the strips the step from
// one frame's cell to the next, the frame period, the opacity given up per
// frame and the horizontal offset of the drawing.
struct MarkKindRow {
    uint8_t kind;
    Growth growth;
    FadeEnd end;
    Main main;
    Cell cell;
    Cell small;
    int16_t frameDx, frameDy;
    int16_t periodMs;
    int16_t alphaStep;
    int16_t offsetX;
};

constexpr Cell SYMBOL{0, 0, 58, 58};
constexpr Cell DROP{58, 58, 58, 58};
constexpr Cell BALLOON_LEFT{0, 116, 116, 116};
constexpr Cell BALLOON_RIGHT{116, 116, 116, 116};
constexpr Cell SWING_SYMBOL{232, 116, 116, 116};
constexpr Cell STRIP_WIDE{0, 232, 224, 80};
constexpr Cell STRIP_NARROW{284, 232, 50, 56};
constexpr Cell STRIP_TALL{224, 232, 60, 66};
constexpr Cell STRIP_ROW{0, 472, 60, 50};
constexpr Cell DRIFTER{224, 430, 50, 26};
constexpr Cell NO_CELL{0, 0, 0, 0};

constexpr int16_t FRAME_MS = 200;
constexpr int16_t FRAME_MS_FAST = 150;

constexpr std::array<MarkKindRow, MARK_KIND_COUNT> KIND_ROWS = {{
    {0, GROW_CENTRE, END_QUIET, MAIN_FULL, SYMBOL, NO_CELL, 0, 0, 0, 0, 0},
    {1, GROW_CENTRE, END_QUIET, MAIN_PULSE, SYMBOL, NO_CELL, 0, 0, 0, 0, 0},
    {5, GROW_SLIDE, END_DRAW_GROWTH, MAIN_SLID, DROP, NO_CELL, 0, 0, 0, 0, 0},
    {6, GROW_SLIDE_LONG, END_QUIET, MAIN_NONE, DROP, NO_CELL, 0, 0, 0, 0, 0},
    {10, GROW_BOTTOM_LEFT, END_QUIET, MAIN_BALLOON, BALLOON_LEFT, {116, 0, 58, 58}, 0, 0, 0, 0, 0},
    {11, GROW_BOTTOM_RIGHT, END_QUIET, MAIN_BALLOON, BALLOON_RIGHT, {116, 58, 58, 58}, 0, 0, 0, 0, 0},
    {15, GROW_BOTTOM_LEFT, END_DRAW_MAIN, MAIN_BALLOON, BALLOON_LEFT, {174, 0, 58, 58}, 0, 0, 0, 0, 0},
    {16, GROW_BOTTOM_RIGHT, END_DRAW_MAIN, MAIN_BALLOON, BALLOON_RIGHT, {174, 58, 58, 58}, 0, 0, 0, 0, 0},
    {20, GROW_BOTTOM_LEFT, END_QUIET, MAIN_BALLOON, BALLOON_LEFT, {290, 0, 58, 58}, 0, 0, 0, 0, 0},
    {25, GROW_BOTTOM_LEFT, END_QUIET, MAIN_BALLOON, BALLOON_LEFT, {232, 0, 58, 58}, 0, 0, 0, 0, 0},
    {30, GROW_BOTTOM_LEFT, END_SWING, MAIN_SWING, BALLOON_LEFT, SWING_SYMBOL, 0, 0, 0, 0, 0},
    {35, GROW_FIRST_FRAME, END_FRAMES, MAIN_FRAMES, STRIP_WIDE, NO_CELL, 0, 80, FRAME_MS, 0, 0},
    {36, GROW_NONE, END_QUIET, MAIN_FRAMES, STRIP_WIDE, NO_CELL, 0, 80, FRAME_MS, 0, -400},
    {40, GROW_FIRST_FRAME, END_FRAMES, MAIN_FRAMES, STRIP_NARROW, NO_CELL, 0, 56, FRAME_MS, 0, 0},
    {45, GROW_FIRST_FRAME, END_FRAMES, MAIN_FRAMES, STRIP_TALL, NO_CELL, 0, 66, FRAME_MS, 0, 0},
    {50, GROW_FIRST_FRAME, END_FRAMES, MAIN_FRAMES, STRIP_ROW, NO_CELL, 60, 0, FRAME_MS_FAST, 60, 0},
    {55, GROW_DRIFT, END_QUIET, MAIN_NONE, DRIFTER, NO_CELL, 0, 0, 0, 0, 0},
}};

// Sizes and distances of the growths and the animations.
constexpr int SYMBOL_SIZE = 58;
constexpr int BALLOON_SIZE = 116;
constexpr int SMALL_INSET = 29;
constexpr int SLIDE_DISTANCE = 16;
constexpr int SLIDE_LONG_DURATIONS = 3;
constexpr int DRIFT_DISTANCE = 14;
constexpr int PULSE_DEPTH = 12;
constexpr int FULL_LEVEL = 255;
constexpr int HALF_TURN = 180;
constexpr int FRAME_COUNT = 3;
constexpr int64_t SWING_PERIOD_MS = 1400;
constexpr int SWING_DEGREES = 24;

const MarkKindRow* FindKind(uint8_t kind)
{
    for (const MarkKindRow& row : KIND_ROWS) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// Milliseconds from start to now on the wrapping clock, as a signed value.
int64_t Elapsed(uint32_t now, int32_t start)
{
    return static_cast<int32_t>(now - static_cast<uint32_t>(start));
}

// range x e / d, truncated toward zero; a duration of 0 or less counts as
// already over, so its growth ends at once.
int64_t Scale(int64_t e, int32_t d, int64_t range)
{
    return d <= 0 ? range : range * e / d;
}

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The sine of a whole number of degrees with its sign, from the half-wave
// table: one full wave every 360 degrees.
double SignedSinDeg(int64_t degrees)
{
    const int64_t r = ((degrees % 360) + 360) % 360;
    return r < HALF_TURN ? SinDeg(static_cast<int>(r)) : -SinDeg(static_cast<int>(r - HALF_TURN));
}

// One step of mark m; the helpers share it.
struct MarkStep {
    CScenario& s;
    int m;
    const MarkKindRow& row;
    uint32_t now;

    int X() const { return s.markX[m]; }
    int Y() const { return s.markY[m]; }
    int W() const { return s.markW[m]; }
    int H() const { return s.markH[m]; }
    int32_t D() const { return s.markDuration[m]; }
    int Level() const { return std::clamp<int>(s.markAlpha[m], 0, FULL_LEVEL); }

    void Draw(const Cell& c, int64_t x, int64_t y, int64_t w, int64_t h, int level) const;
    void DrawGrowth(int64_t e) const;
    void EndFadeIn() const;
    void FadeIn() const;
    void SlideLong() const;
    void DrawMain() const;
    void Pulse() const;
    void Swing() const;
    void AdvanceFrames() const;
    void DrawFrame() const;
    void Run() const;
};

void MarkStep::Draw(const Cell& c, int64_t x, int64_t y, int64_t w, int64_t h, int level) const
{
    if (level <= 0) return;
    CDib::StretchAlphaBlendRect(cdib[CDIB_SCREEN], Saturate(x), Saturate(y), Saturate(w), Saturate(h), g_markSheet,
                                c.x, c.y, c.w, c.h, level);
}

// The phase-0 drawing e ms into the fade-in.
void MarkStep::DrawGrowth(int64_t e) const
{
    const Cell& c = row.cell;
    switch (row.growth) {
    case GROW_CENTRE: {
        const int64_t size = Scale(e, D(), SYMBOL_SIZE);
        const int64_t half = size >> 1;
        Draw(c, X() - half + SYMBOL_SIZE / 2, Y() - half + SYMBOL_SIZE / 2, W() + size - SYMBOL_SIZE,
             H() + size - SYMBOL_SIZE, Level());
        break;
    }
    case GROW_SLIDE: Draw(c, X(), Y() + Scale(e, D(), SLIDE_DISTANCE), W(), SYMBOL_SIZE, Level()); break;
    case GROW_BOTTOM_LEFT: {
        const int64_t size = Scale(e, D(), BALLOON_SIZE);
        Draw(c, X(), Y() + BALLOON_SIZE - size, size, size, Level());
        break;
    }
    case GROW_BOTTOM_RIGHT: {
        const int64_t size = Scale(e, D(), BALLOON_SIZE);
        Draw(c, X() + BALLOON_SIZE - size, Y() + BALLOON_SIZE - size, size, size, Level());
        break;
    }
    case GROW_FIRST_FRAME: Draw(c, X(), Y(), c.w, c.h, Level()); break;
    case GROW_DRIFT: {
        const int64_t d = Scale(e, D(), DRIFT_DISTANCE);
        Draw(c, X() - d, Y() + d, c.w, c.h, Level());
        break;
    }
    default: break;
    }
}

void MarkStep::EndFadeIn() const
{
    s.markAlpha[m] = FULL_LEVEL;
    s.markPhase[m] = MARK_MAIN;
    switch (row.end) {
    case END_DRAW_GROWTH: DrawGrowth(s.markElapsed[m]); break;
    case END_DRAW_MAIN: DrawMain(); break;
    case END_SWING: {
        delete cdib[MARK_WORK_SLOT];
        cdib[MARK_WORK_SLOT] = new CDib();
        cdib[MARK_WORK_SLOT]->Create(s.hwnd, MARK_WORK_W, MARK_WORK_H, 32);
        s.markStart[m] = static_cast<int32_t>(now);
        break;
    }
    case END_FRAMES:
        s.markStart[m] = static_cast<int32_t>(now);
        s.markElapsed[m] = 1;
        break;
    default: break;
    }
}

// The fade-in: the opacity rises as 255 e / D; while it is below 255 the
// growth is drawn at it, and when it gets there the main phase begins.
// The level is held to 0-255, so a mark whose fade-in time passed long ago
// (or lies in the future) simply ends its fade-in.
void MarkStep::FadeIn() const
{
    const int64_t e = Elapsed(now, s.markStart[m]);
    s.markElapsed[m] = static_cast<int32_t>(e);
    const int64_t level = Scale(e, D(), FULL_LEVEL);
    if (level < 0 || level >= FULL_LEVEL) {
        EndFadeIn();
        return;
    }
    s.markAlpha[m] = static_cast<int16_t>(level);
    DrawGrowth(e);
}

// Kind 6: fades in and slides as kind 5 but stays in its fade-in for three
// durations, drawn every frame; afterwards nothing is drawn.
void MarkStep::SlideLong() const
{
    const int64_t e = Elapsed(now, s.markStart[m]);
    s.markElapsed[m] = static_cast<int32_t>(e);
    s.markAlpha[m] = static_cast<int16_t>(std::clamp<int64_t>(Scale(e, D(), FULL_LEVEL), 0, FULL_LEVEL));
    const int64_t d = std::min<int64_t>(Scale(e, D(), SLIDE_DISTANCE), SLIDE_DISTANCE);
    Draw(row.cell, X(), Y() + d, W(), SYMBOL_SIZE, Level());
    const int64_t longD = int64_t{D()} * SLIDE_LONG_DURATIONS;
    const int64_t longLevel = longD <= 0 ? FULL_LEVEL : FULL_LEVEL * e / longD;
    if (longLevel >= FULL_LEVEL) s.markPhase[m] = MARK_MAIN;
}

// Kind 1's pulse: a half sine wave of 12 pixels every D ms.
void MarkStep::Pulse() const
{
    const int64_t t = Scale(Elapsed(now, s.markStart[m]), D(), HALF_TURN);
    if (t >= HALF_TURN) s.markStart[m] = static_cast<int32_t>(now);
    const int v = static_cast<int>(PULSE_DEPTH * SinDeg(static_cast<int>(t % HALF_TURN)));
    const int half = v >> 1;
    Draw(row.cell, X() - half + PULSE_DEPTH / 2, Y() - half + PULSE_DEPTH / 2, W() + v - PULSE_DEPTH,
         H() + v - PULSE_DEPTH, Level());
}

// Kind 30's swing: the symbol turns about the balloon's centre, out to
// +24 degrees, back, out to -24 degrees and back every 1400 ms.  It is
// warped into the working picture, which is then blended over the screen.
void MarkStep::Swing() const
{
    const int64_t t = HALF_TURN * Elapsed(now, s.markStart[m]) / SWING_PERIOD_MS;
    if (t >= HALF_TURN) s.markStart[m] = static_cast<int32_t>(now);
    const int theta = static_cast<int>(SWING_DEGREES * SignedSinDeg(2 * t));
    CDib*& work = cdib[MARK_WORK_SLOT];
    if (work == nullptr) {
        // Ending another mark deletes the working picture; this one still
        // needs it.
        work = new CDib();
        work->Create(s.hwnd, MARK_WORK_W, MARK_WORK_H, 32);
    }
    work->Fill(FILL_WITH_FILL_COLOR, nullptr);
    if (g_markSheet == nullptr || cdib[CDIB_SCREEN] == nullptr) return;
    const Cell& c = row.small;
    const int cx = c.x + c.w / 2;
    const int cy = c.y + c.h / 2;
    const double sine = SignedSinDeg(theta);
    const double cosine = SinDeg(theta + 90);
    const POINT src[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x, c.y + c.h}, {c.x + c.w, c.y + c.h}};
    POINT dst[4];
    for (int i = 0; i < 4; ++i) {
        const int rx = src[i].x - cx;
        const int ry = src[i].y - cy;
        dst[i].x = static_cast<int>(rx * cosine - ry * sine) + X() + BALLOON_SIZE / 2;
        dst[i].y = static_cast<int>(rx * sine + ry * cosine) + Y() + BALLOON_SIZE / 2;
    }
    work->Warp(g_markSheet, src, dst, nullptr, 0);
    const int level = Level();
    if (level <= 0) return;
    const uint32_t gray = 0x010101u;
    cdib[CDIB_SCREEN]->BltAlphaBlend(work, 0, 0, gray * static_cast<uint32_t>(256 - level),
                                     gray * static_cast<uint32_t>(level), nullptr, nullptr, nullptr);
}

// The frame clock: after more than the period the next frame is due; the
// frame number runs 0, 1, 2 and wraps, and one outside those becomes 0.
void MarkStep::AdvanceFrames() const
{
    if (now - static_cast<uint32_t>(s.markStart[m]) <= static_cast<uint32_t>(row.periodMs)) return;
    s.markStart[m] = static_cast<int32_t>(now);
    const int32_t frame = s.markElapsed[m];
    s.markElapsed[m] = frame >= 0 && frame < FRAME_COUNT - 1 ? frame + 1 : 0;
}

// The current frame's cell; a frame number outside 0-2 draws nothing.
void MarkStep::DrawFrame() const
{
    const int32_t f = s.markElapsed[m];
    if (f < 0 || f >= FRAME_COUNT) return;
    const Cell c{static_cast<int16_t>(row.cell.x + row.frameDx * f), static_cast<int16_t>(row.cell.y + row.frameDy * f),
                 row.cell.w, row.cell.h};
    Draw(c, X() + row.offsetX, Y(), c.w, c.h, Level() - row.alphaStep * f);
}

void MarkStep::DrawMain() const
{
    switch (row.main) {
    case MAIN_FULL: Draw(row.cell, X(), Y(), W(), H(), Level()); break;
    case MAIN_PULSE: Pulse(); break;
    case MAIN_SLID: Draw(row.cell, X(), Y() + SLIDE_DISTANCE, W(), SYMBOL_SIZE, Level()); break;
    case MAIN_BALLOON:
        Draw(row.cell, X(), Y(), BALLOON_SIZE, BALLOON_SIZE, Level());
        Draw(row.small, X() + SMALL_INSET, Y() + SMALL_INSET, SYMBOL_SIZE, SYMBOL_SIZE, Level());
        break;
    case MAIN_SWING:
        Draw(row.cell, X(), Y(), BALLOON_SIZE, BALLOON_SIZE, Level());
        Swing();
        break;
    case MAIN_FRAMES:
        AdvanceFrames();
        DrawFrame();
        break;
    default: break;
    }
}

void MarkStep::Run() const
{
    switch (row.growth) {
    case GROW_NONE:
        // Kind 36 has no fade-in: its strip cycles in whatever phase the
        // record holds (a restored game sets every mark's phase to 1).
        s.markAlpha[m] = FULL_LEVEL;
        AdvanceFrames();
        DrawFrame();
        return;
    case GROW_SLIDE_LONG:
        if (s.markPhase[m] == MARK_FADE_IN) SlideLong();
        return;
    default:
        if (s.markPhase[m] == MARK_FADE_IN) {
            FadeIn();
        } else {
            DrawMain();
        }
        return;
    }
}

}  // namespace

bool CScenario::UpdateMarks()
{
    const uint32_t now = platform::NowMs();
    for (int m = 0; m < SCN_MARK_COUNT; ++m) {
        if (markState[m] == MARK_RUNNING) {
            const MarkKindRow* row = FindKind(markKind[m]);
            if (row) MarkStep{*this, m, *row, now}.Run();
        }
        if (markState[m] == MARK_ENDING) {
            markState[m] = MARK_FREE;
            delete cdib[MARK_WORK_SLOT];
            cdib[MARK_WORK_SLOT] = nullptr;
        }
    }
    return true;
}
