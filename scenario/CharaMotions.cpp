// The per-frame step of the character motions.  Each active motion runs a
// small state machine: it starts (the scene is reduced to the background
// and the save thumbnail prepared), runs for its duration drawing the body
// onto the screen picture, and finishes by drawing the body into the scene
// picture as well; the bob after a slide loops until the script stops it.
//
// x values are the body's horizontal centre; a body of width w drawn at
// centre x has its left edge at x - w/2.  Times are the wrapping
// millisecond clock, differences taken modulo 2^32, products in 64 bits.
#include "scenario/CharaMotions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/App.h"
#include "app/ScreenKit.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"

using namespace motions;

namespace {

constexpr int FULL_LEVEL = 255;
constexpr int HALF_TURN = 180;
constexpr int FULL_TURN = 360;
constexpr int QUARTER_TURN = 90;
constexpr int BOB_DEPTH = 12;
constexpr int HOP_HEIGHT = 16;

// The phase each kind goes to when its run ends: the bob after a slide
// loops, every other kind finishes.
constexpr uint8_t NEXT_PHASE[MOTION_KIND_COUNT] = {
    MOTION_FINISHING, MOTION_FINISHING, MOTION_LOOPING, MOTION_FINISHING,
    MOTION_FINISHING, MOTION_FINISHING, MOTION_FINISHING,
};

int64_t Elapsed(uint32_t now, int32_t start) { return static_cast<int32_t>(now - static_cast<uint32_t>(start)); }

// range x e / d, truncated toward zero; a duration of 0 or less counts as
// already over, so the motion ends at once.
int64_t Scale(int64_t e, int32_t d, int64_t range) { return d <= 0 ? range : range * e / d; }

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The easing of the eased slide, the rise and the jump: log10(1 + 9 sin),
// 0 at 0 degrees and 1 at 90.
double Ease(int64_t degrees) { return std::log10(1.0 + 9.0 * SinDeg(static_cast<int>(degrees % FULL_TURN))); }

// One step of motion m; the helpers share it.
struct MotionStep {
    CScenario& s;
    int m;
    uint32_t now;
    CDib* body;

    int16_t P(int i) const { return s.motionParams[i][m]; }
    // The difference of two values, taken as a 16-bit value.
    int64_t Diff(int a, int b) const { return static_cast<int16_t>(P(a) - P(b)); }
    int32_t D() const { return s.motionDuration[m]; }
    int W() const { return body ? body->GetWidth() : 0; }
    int H() const { return body ? body->GetHeight() : 0; }
    int64_t Left(int64_t centre) const { return centre - W() / 2; }
    int64_t CharaX() const { return g_app ? g_app->charaX[m] : 0; }

    void Draw(CDib* dst, int64_t left, int64_t top, int64_t srcTop, int64_t srcHeight, int64_t level) const;
    void DrawFromRow(int64_t left, int64_t row, int64_t level) const;
    int64_t Bob(int64_t e) const;
    int64_t Hop(int64_t e, int turn) const;
    void DrawRunning(int64_t e) const;
    void DrawFinal(int64_t e) const;
    void Start() const;
    void Run() const;
    void Loop() const;
    void Finish() const;
};

void MotionStep::Draw(CDib* dst, int64_t left, int64_t top, int64_t srcTop, int64_t srcHeight, int64_t level) const
{
    if (body == nullptr) return;
    CDib::AlphaBlendRect(dst, Saturate(left), Saturate(top), body, 0, Saturate(srcTop), W(), Saturate(srcHeight),
                         Saturate(level));
}

// The body drawn from its source row `row` at the top of the screen: it
// shows raised by row pixels (lowered for a negative row).  Only the rows
// the body has are drawn: a source rectangle reaching past the body would
// make the blit draw nothing at all.
void MotionStep::DrawFromRow(int64_t left, int64_t row, int64_t level) const
{
    const int64_t first = std::max<int64_t>(row, 0);
    const int64_t last = std::min<int64_t>(row + H(), H());
    if (first >= last) return;
    Draw(cdib[CDIB_SCREEN], left, first - row, first, last - first, level);
}

// The bob: a half sine wave of 12 pixels down every D ms, its angle kept
// in motionAngle; the cycle restarts after half a turn.
int64_t MotionStep::Bob(int64_t e) const
{
    const int64_t t = Scale(e, D(), HALF_TURN);
    s.motionAngle[m] = Saturate(t);
    if (t >= HALF_TURN) s.motionStart[m] = static_cast<int32_t>(now);
    return static_cast<int64_t>(BOB_DEPTH * SinDeg(static_cast<int>(t % HALF_TURN)));
}

// A hop in place: the angle runs up to `turn` degrees over D, and the body
// dips by the size of 16 sin t (two dips for a full turn, one for half).
int64_t MotionStep::Hop(int64_t e, int turn) const
{
    const int64_t t = std::min<int64_t>(Scale(e, D(), turn), turn);
    s.motionAngle[m] = Saturate(t);
    // The half-wave table gives |sin t| over the whole turn.
    return std::abs(static_cast<int64_t>(HOP_HEIGHT * SinDeg(static_cast<int>(t % FULL_TURN))));
}

void MotionStep::DrawRunning(int64_t e) const
{
    const int64_t a = P(P_START_ALPHA) + Diff(P_END_ALPHA, P_START_ALPHA) * e / D();
    const int64_t slideX = P(P_START_X) + Diff(P_END_X, P_START_X) * e / D();
    CDib* screen = cdib[CDIB_SCREEN];
    switch (s.motionKind[m]) {
    case MOTION_SLIDE: Draw(screen, Left(slideX), 0, 0, H(), a); break;
    case MOTION_EASED_SLIDE: {
        const double x = Diff(P_END_X, P_START_X) * Ease(QUARTER_TURN * e / D()) + P(P_START_X);
        Draw(screen, Left(static_cast<int64_t>(x)), 0, 0, H(), a);
        break;
    }
    case MOTION_BOB_SLIDE: Draw(screen, Left(slideX), Bob(e), 0, H(), a); break;
    case MOTION_DOUBLE_HOP: Draw(screen, Left(CharaX()), Hop(e, FULL_TURN), 0, H(), a); break;
    case MOTION_HOP: Draw(screen, Left(CharaX()), Hop(e, HALF_TURN), 0, H(), a); break;
    case MOTION_RISE: {
        // The body's top at y, its bottom edge where it was.
        const double y = Diff(P_END_Y, P_START_Y) * Ease(QUARTER_TURN * e / D()) + P(P_START_Y);
        const int64_t top = static_cast<int64_t>(y);
        Draw(screen, Left(P(P_END_X)), top, 0, H() - top, a);
        break;
    }
    case MOTION_JUMP: {
        const double y = Diff(P_END_Y, P_START_Y) * Ease(HALF_TURN * e / D()) + P(P_START_Y);
        DrawFromRow(Left(P(P_END_X)), static_cast<int64_t>(y), a);
        break;
    }
    default: break;
    }
}

void MotionStep::DrawFinal(int64_t e) const
{
    const int64_t a = P(P_END_ALPHA);
    CDib* screen = cdib[CDIB_SCREEN];
    switch (s.motionKind[m]) {
    case MOTION_BOB_SLIDE: Draw(screen, Left(CharaX()), Bob(e), 0, H(), a); break;
    case MOTION_DOUBLE_HOP: Draw(screen, Left(CharaX()), Hop(e, FULL_TURN), 0, H(), a); break;
    case MOTION_HOP: Draw(screen, Left(CharaX()), Hop(e, HALF_TURN), 0, H(), a); break;
    case MOTION_RISE: break;  // the finishing phase draws it in place
    default: Draw(screen, Left(CharaX()), 0, 0, H(), a); break;
    }
}

// The scene becomes the background alone; only the moving character is
// drawn back, when the motion finishes.  A save made meanwhile shows the
// character in its final place.
void MotionStep::Start() const
{
    if (g_app) {
        g_app->charaX[m] = P(P_END_X);
        g_app->charaVisible[m] = 1;
    }
    s.motionPhase[m] = MOTION_RUNNING;
    const CDib* backup = cdib[CDIB_BACKUP];
    if (backup) CDib::CopyRect(cdib[CDIB_SCENE], 0, 0, backup, 0, 0, backup->GetWidth(), backup->GetHeight());
    delete g_thumbnail;
    g_thumbnail = new CDib();
    g_thumbnail->Create(s.hwnd, SCREEN_W, SCREEN_H, 32);
    if (cdib[CDIB_SCENE]) CDib::CopyRect(g_thumbnail, 0, 0, cdib[CDIB_SCENE], 0, 0, SCREEN_W, SCREEN_H);
    Draw(g_thumbnail, Left(P(P_END_X)), 0, 0, H(), P(P_END_ALPHA));
    s.motionStart[m] = static_cast<int32_t>(now);
}

// The run: the end test is 255 e / D >= 255; in that frame the kind's
// final drawing replaces the running one.  Kinds outside the seven draw
// nothing and never end by themselves.
void MotionStep::Run() const
{
    const int64_t e = Elapsed(now, s.motionStart[m]);
    s.motionElapsed[m] = static_cast<int32_t>(e);
    const uint8_t kind = s.motionKind[m];
    if (kind >= MOTION_KIND_COUNT) return;
    if (Scale(e, D(), FULL_LEVEL) < FULL_LEVEL) {
        DrawRunning(e);
        return;
    }
    DrawFinal(e);
    s.motionPhase[m] = NEXT_PHASE[kind];
}

void MotionStep::Loop() const
{
    const int64_t e = Elapsed(now, s.motionStart[m]);
    s.motionElapsed[m] = static_cast<int32_t>(e);
    Draw(cdib[CDIB_SCREEN], Left(CharaX()), Bob(e), 0, H(), FULL_LEVEL);
}

void MotionStep::Finish() const
{
    const int16_t alpha = P(P_END_ALPHA);
    Draw(cdib[CDIB_SCREEN], Left(CharaX()), 0, 0, H(), alpha);
    Draw(cdib[CDIB_SCENE], Left(CharaX()), 0, 0, H(), alpha);
    if (alpha == 0 && g_app) {
        // Faded out: the character leaves its slot.
        g_app->charaX[m] = 0;
        g_app->charaVisible[m] = 0;
        g_app->charaFace[m] = 0;
    }
    s.motionActive[m] = 0;
    s.motionPhase[m] = MOTION_STARTING;
}

}  // namespace

bool CScenario::UpdateMotions()
{
    const uint32_t now = platform::NowMs();
    for (int m = 0; m < SCN_MOTION_COUNT; ++m) {
        if (motionActive[m] != 1) continue;
        const MotionStep step{*this, m, now, g_charaBody[m]};
        switch (motionPhase[m]) {
        case MOTION_STARTING: step.Start(); break;
        case MOTION_RUNNING: step.Run(); break;
        case MOTION_FINISHING: step.Finish(); break;
        case MOTION_LOOPING: step.Loop(); break;
        default: break;
        }
    }
    return true;
}
