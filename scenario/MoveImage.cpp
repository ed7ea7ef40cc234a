// The image move: an 800x600 window pans across a larger picture of the
// shared slots along one of five curves, copied plainly or faded in or out
// over the shown scene.  The picture is consumed: its slot is empty
// afterwards.
//
// Only the working slots 1 to 63 can be moved (never the screen, the
// backup or the page scene), and every position is held inside the
// picture; a picture smaller than the window draws nothing.
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "scenario/TransitionModeClock.h"

using stage::SCREEN_H;
using stage::SCREEN_W;

namespace {

constexpr int FIRST_MOVE_SLOT = 1;
constexpr int LAST_MOVE_SLOT = 63;

// The move stays in MOVE_STEP until time runs out or it is skipped; MOVE_END and MOVE_HAND_BACK
// then take one frame each.
enum MovePhase : uint8_t {
    MOVE_START = 0,
    MOVE_STEP = 1,
    MOVE_END = 2,
    MOVE_HAND_BACK = 3,
};

// Stored in effectKind. The ease-out curves run their factor from 0 to 1, the ease-back curves
// from 1 to 0.
enum MoveCurve : uint8_t {
    CURVE_LINEAR = 0,
    CURVE_EASE_OUT = 1,
    CURVE_EASE_BACK = 2,
    CURVE_LOG_EASE_OUT = 3,
    CURVE_LOG_EASE_BACK = 4,
};

enum MoveDrawMode : uint8_t {
    DRAW_COPY = 0,
    DRAW_FADE_IN = 1,
    DRAW_FADE_OUT = 2,
    DRAW_FADE_OVER_SCREEN = 3,
};

CDib* Picture(const CScenario& s)
{
    // The range test comes before the array access, and its null result also keeps End from
    // deleting a slot outside the range.
    return s.slotIndex >= FIRST_MOVE_SLOT && s.slotIndex <= LAST_MOVE_SLOT ? cdib[s.slotIndex] : nullptr;
}

// Clamped relies on this test: std::clamp needs an upper bound not below the lower one, so the
// picture must be at least 800x600.
bool Fits(const CDib* picture)
{
    return stage::HasPixels(picture) && picture->GetWidth() >= SCREEN_W && picture->GetHeight() >= SCREEN_H;
}

struct Point {
    int x, y;
};

// A position held so that the window lies inside the picture.
Point Clamped(const CDib* picture, int x, int y)
{
    // A picture 1000 pixels wide allows x from 0 to 200, so 250 becomes 200.
    return {std::clamp(x, 0, picture->GetWidth() - SCREEN_W), std::clamp(y, 0, picture->GetHeight() - SCREEN_H)};
}

// The position factor of the easing curves at `deg` whole degrees.
double CurveFactor(uint8_t curve, int deg)
{
    // The log curves map a sine of 0 to log10(1) = 0 and of 1 to log10(10) = 1, but rise faster
    // early on: at 30 degrees the sine is 0.5 and the log factor about 0.74.
    switch (curve) {
    case CURVE_EASE_OUT: return SinDeg(deg);
    case CURVE_EASE_BACK: return SinDeg(deg + 90);
    case CURVE_LOG_EASE_OUT: return std::log10(9 * SinDeg(deg) + 1);
    default: return std::log10(9 * SinDeg(deg + 90) + 1);
    }
}

// Needs a nonzero duration for the linear curve. From 100 to 300, 250 of 1000 ms gives 100 + 200 *
// 250 / 1000 = 150. The product is formed in 64 bits so that long times do not overflow it.
int AxisPosition(uint8_t curve, int a, int b, int64_t elapsed, int32_t duration, int deg)
{
    if (a == b) return b;
    if (curve == CURVE_LINEAR) {
        return a < b ? a + static_cast<int>((int64_t{b} - a) * elapsed / duration)
                     : a - static_cast<int>((int64_t{a} - b) * elapsed / duration);
    }
    // Truncation is toward zero: from 0 to 201 at factor 0.5 gives 100.
    return static_cast<int>(std::trunc(a + CurveFactor(curve, deg) * (b - a)));
}

void DrawAt(const CScenario& s, CDib* picture, Point at, int level)
{
    switch (s.moveDrawMode) {
    case DRAW_COPY: CDib::CopyRect(cdib[CDIB_SCREEN], 0, 0, picture, at.x, at.y, SCREEN_W, SCREEN_H); break;
    case DRAW_FADE_IN:
    case DRAW_FADE_OUT: {
        // The fade-out mirrors the level: 64 is passed on as 191.
        const int l = s.moveDrawMode == DRAW_FADE_IN ? level : 255 - level;
        RunEffect(EFFECT_CROSSFADE_OFFSET, cdib[CDIB_SCREEN], picture, cdib[CDIB_SCENE], 0, 0, at.x, at.y, SCREEN_W,
                  SCREEN_H, l, 0);
        break;
    }
    case DRAW_FADE_OVER_SCREEN:
        // With these two curves this mode leaves the screen untouched during the move.
        if (s.effectKind == CURVE_EASE_OUT || s.effectKind == CURVE_EASE_BACK) break;
        RunEffect(EFFECT_CROSSFADE_OFFSET, cdib[CDIB_SCREEN], picture, nullptr, 0, 0, at.x, at.y, SCREEN_W, SCREEN_H,
                  255 - level, 0);
        break;
    default: break;
    }
}

void Start(CScenario& s)
{
    s.windowDrawn = 0;
    if (g_app) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    // All later positions and levels are measured from this time, so it must be set before the
    // first Step.
    s.phaseStart = timed::Now();
    s.phase = MOVE_STEP;
}

void Step(CScenario& s)
{
    const int32_t duration = s.effectParam2;
    const int64_t elapsed = timed::Elapsed(s.phaseStart);
    const int64_t level = timed::Progress(s.phaseStart, duration);
    s.fadeLevel = timed::StoredLevel(level);
    // This frame draws no position; End settles the final pictures in the next one, so a skipped
    // move and a finished one take the same path.
    if (level >= timed::PROGRESS_DONE || timed::Skipped(s)) {
        s.fadeLevel = 255;
        s.phase = MOVE_END;
        return;
    }
    const uint8_t curve = s.effectKind;
    // Time is mapped to a quarter turn in whole degrees: 250 of 1000 ms gives 22, and late frames
    // stop at 90.
    const int deg = static_cast<int>(std::min<int64_t>(elapsed * 90 / duration, 90));
    CDib* picture = Picture(s);
    if (curve > CURVE_LOG_EASE_BACK || !Fits(picture)) return;
    // The log curves draw nothing until the first whole degree is reached.
    if ((curve == CURVE_LOG_EASE_OUT || curve == CURVE_LOG_EASE_BACK) && deg == 0) return;
    const int x = AxisPosition(curve, s.moveFromX, s.moveToX, elapsed, duration, deg);
    int y = AxisPosition(curve, s.moveFromY, s.moveToY, elapsed, duration, deg);
    // Only y of this curve is held between its two end values; min and max make that work in both
    // directions.
    if (curve == CURVE_LOG_EASE_OUT) y = std::clamp<int>(y, std::min(s.moveFromY, s.moveToY), std::max(s.moveFromY, s.moveToY));
    DrawAt(s, picture, Clamped(picture, x, y), static_cast<int>(level));
}

void ShowEndPoint(const CScenario& s, const CDib* picture)
{
    if (!Fits(picture)) return;
    const Point at = Clamped(picture, s.moveToX, s.moveToY);
    CDib::CopyRect(cdib[CDIB_SCREEN], 0, 0, picture, at.x, at.y, SCREEN_W, SCREEN_H);
    // The scene receives the same end view as the screen, so the two agree once the picture is
    // gone.
    CDib::CopyRect(cdib[CDIB_SCENE], 0, 0, picture, at.x, at.y, SCREEN_W, SCREEN_H);
}

void End(CScenario& s)
{
    CDib* picture = Picture(s);
    switch (s.moveDrawMode) {
    case DRAW_FADE_OUT: stage::CopyOver(cdib[CDIB_SCREEN], cdib[CDIB_SCENE]); break;
    case DRAW_FADE_OVER_SCREEN: stage::CopyOver(cdib[CDIB_SCENE], cdib[CDIB_SCREEN]); break;
    default: ShowEndPoint(s, picture); break;
    }
    // The slot is released last because ShowEndPoint still reads the picture.
    if (picture != nullptr) stage::DeleteSlot(s.slotIndex);
    s.phase = MOVE_HAND_BACK;
}

void HandBack(CScenario& s)
{
    if (g_app) g_app->mode = MODE_SCRIPT;
    // The phase returns to its first value so that the next mode does not begin in the middle of
    // its sequence.
    s.phase = MOVE_START;
}

}  // namespace

bool CScenario::FrameMoveImage()
{
    switch (phase) {
    case MOVE_START:
        // The first step runs in the starting frame, so the move does not lose a frame.
        Start(*this);
        Step(*this);
        break;
    case MOVE_STEP: Step(*this); break;
    case MOVE_END: End(*this); break;
    default: HandBack(*this); break;
    }
    return true;
}
