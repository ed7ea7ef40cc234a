// The screen-effect mode: for its duration the shown scene or the message
// window is animated on the screen picture, then the screen is restored
// and the composite is deleted.  The two kept filters instead turn the
// composite into a filtered copy (slot 31) that the next transition shows,
// and end in their third frame.
#include "scenario/ScreenEffectMode.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "scenario/TransitionModeClock.h"

using stage::SCREEN_H;
using stage::SCREEN_W;

namespace {

// Turns degrees into radians for std::sin; the wave steps and rows are counted in whole degrees.
constexpr double DEGREE = 3.141592653589793 * (1.0 / 180.0);
constexpr int WAVE_AMPLITUDE_X = 32;
constexpr int WAVE_AMPLITUDE_Y = 24;
constexpr int WAVE_RISE_PARTS = 5;  // the amplitudes rise over the first fifth
// Keeps the second wave's angle positive: at step 0 the bottom row, 599, gives 0 - 599 + 600 = 1.
constexpr int WAVE_SIN_OFFSET_Y = 600;

CDib* Scene() { return cdib[CDIB_SCENE]; }
CDib* Composite() { return cdib[CDIB_COMPOSITE]; }
CDib* FilterPicture() { return cdib[SCREEN_EFFECT_FILTER_SLOT]; }

void SetDirty(int top)
{
    if (g_app) g_app->dirtyRect = {0, top, SCREEN_W, SCREEN_H};
}

// The filters: the colour negative, and the no-change filter, which gives
// an unchanged copy.
void Negative(CDib* dst, CDib* src) { CDib::InvertRect(dst, 0, 0, src, 0, 0, SCREEN_W, SCREEN_H); }
void Unchanged(CDib* dst, const CDib* src) { stage::CopyOver(dst, src); }

int WindowWidth() { return g_windowImage ? g_windowImage->GetWidth() : 0; }
int WindowHeight() { return g_windowImage ? g_windowImage->GetHeight() : 0; }

// The filter is worked out once, here, into its own picture. The composite is its source and is
// overwritten only in a later frame, so the filter never runs on its own result.
void SetUpKeptFilter(CScenario& s, uint8_t kind)
{
    // A scene the script has already composed is the one to filter; the shown scene stands in only
    // when there is none.
    if (Composite() == nullptr) stage::SetSlot(CDIB_COMPOSITE, stage::NewScreenCopy(Scene()));
    CDib* filtered = stage::NewPlane(SCREEN_W, SCREEN_H, 0);
    if (kind == SCREEN_EFFECT_NEGATIVE) {
        Negative(filtered, Composite());
        s.colorFilter = 1;
    } else {
        Unchanged(filtered, Composite());
        s.colorFilter = 2;
    }
    // The slot now owns the picture. The mode does not delete it at the end, so it stays until the
    // slot is set or deleted again.
    stage::SetSlot(SCREEN_EFFECT_FILTER_SLOT, filtered);
}

// Every other kind starts from a new composite.
void SetUpFresh(uint8_t kind)
{
    const ScreenEffectRow& row = ScreenEffectRowOf(kind);
    CDib* fresh = stage::NewPlane(SCREEN_W, SCREEN_H, 0);
    // Storing the new plane deletes the composite that was there, so a scene composed earlier does
    // not survive these kinds.
    stage::SetSlot(CDIB_COMPOSITE, fresh);
    switch (row.family) {
    case EffectFamily::Shake: stage::CopyOver(fresh, Scene()); break;
    case EffectFamily::Flash:
        // The colour plane is made once in the composite, so each flash step is a plain copy.
        fresh->FillRect(0, 0, SCREEN_W, SCREEN_H, row.color);
        stage::CopyOver(Screen(), cdib[CDIB_BACKUP]);
        break;
    case EffectFamily::WindowShake:
        SetDirty(row.stripTop);
        if (g_windowImage && g_windowText) g_windowImage->CopyRectTo(g_windowText, 0, 0, 0, 0, WindowWidth(), WindowHeight());
        break;
    // The waves leave out some rows and margins, and those keep what the screen held; starting
    // from the scene keeps foreign pixels out of them.
    case EffectFamily::Wave: stage::CopyOver(Screen(), Scene()); break;
    case EffectFamily::Blink:
        if (kind == SCREEN_EFFECT_NEGATIVE_BLINK) {
            Negative(fresh, Scene());
        } else {
            Unchanged(fresh, Scene());
        }
        break;
    default: break;
    }
}

// Runs in the first frame only. Kind and duration are stored because the later phases read
// modeKind and modeDuration, not the arguments.
void SetUp(CScenario& s, uint8_t kind, int32_t duration)
{
    SetDirty(0);
    s.modeKind = kind;
    s.modeDuration = duration;
    if (ScreenEffectRowOf(kind).family == EffectFamily::KeptFilter) {
        SetUpKeptFilter(s, kind);
    } else {
        SetUpFresh(kind);
    }
    const uint32_t now = timed::Now();
    s.phaseStart = now;
    // Two clocks start together: phaseStart times the whole effect, effectParam2 the last step of
    // the cycle. effectParam counts cycle steps, or degrees for the waves.
    s.effectParam2 = static_cast<int32_t>(now);
    s.effectParam = 0;
    s.phase = SCREEN_EFFECT_RUN;
    s.windowDrawn = 0;
}

// The cycle moves on when more than its period has passed since its last
// step, counted from the frame that noticed it.
int CyclePosition(CScenario& s, const ScreenEffectRow& row)
{
    const uint32_t now = timed::Now();
    // With a period of 96 and frames at 40, 80 and 120 ms, the step comes at 120 and the next is
    // counted from there. A call moves one step at most, so slow frames stretch the cycle instead
    // of skipping places. The unsigned difference stays right when the clock wraps.
    if (now - static_cast<uint32_t>(s.effectParam2) > row.period) {
        ++s.effectParam;
        s.effectParam2 = static_cast<int32_t>(now);
    }
    // The row must have at least one position; the wave, kept-filter and wait rows hold 0 and must
    // not come here.
    return static_cast<int>(static_cast<uint32_t>(s.effectParam) % row.positions);
}

// The scene shifted by (dx, dy); the margin it uncovers keeps what the
// screen held.
void DrawShifted(const EffectPoint& shift)
{
    const int dx = shift.x, dy = shift.y;
    // For a shift of (16, -16) the source starts at (0, 16), the target at (16, 0), and 784 x 584
    // pixels are copied.
    stage::CopyClipped(Screen(), std::max(dx, 0), std::max(dy, 0), Scene(), std::max(-dx, 0), std::max(-dy, 0),
                       SCREEN_W - std::abs(dx), SCREEN_H - std::abs(dy));
}

// The window is blended onto the screen, so the scene has to be put back first or the window's
// earlier places would show through. Each kind restores an area suited to its direction of
// movement.
void RestoreWindowArea(uint8_t kind)
{
    switch (kind) {
    case SCREEN_EFFECT_WINDOW_SHAKE_Y:
        stage::CopyClipped(Screen(), message::WINDOW_X, WINDOW_BAND_TOP, Scene(), message::WINDOW_X, WINDOW_BAND_TOP,
                           WindowWidth(), WINDOW_BAND_ROWS);
        break;
    case SCREEN_EFFECT_WINDOW_SHAKE_X:
        stage::CopyClipped(Screen(), 0, message::WINDOW_Y, Scene(), 0, message::WINDOW_Y, SCREEN_W, WindowHeight());
        break;
    default:
        stage::CopyClipped(Screen(), 0, WINDOW_BAND_TOP, Scene(), 0, WINDOW_BAND_TOP, SCREEN_W, WindowHeight() + 8);
        break;
    }
}

void DrawWindowAt(int x, int y)
{
    if (g_windowImage) CDib::AlphaRect(Screen(), x, y, g_windowImage, 0, 0, WindowWidth(), WindowHeight());
}

// One row of the scene shifted a pixels to the right (left for a < 0).
void CopyRowShifted(int dstRow, int srcRow, int a)
{
    // The width is left at the full row because CopyClipped cuts it to both pictures. A shift of 0
    // takes the other branch and copies the whole row.
    if (a > 0) {
        stage::CopyClipped(Screen(), a, dstRow, Scene(), 0, srcRow, SCREEN_W, 1);
    } else {
        stage::CopyClipped(Screen(), 0, dstRow, Scene(), -a, srcRow, SCREEN_W, 1);
    }
}

int WaveOffset(int degrees, int amplitude)
{
    return static_cast<int>(std::sin(degrees * DEGREE) * amplitude);
}

// Grows linearly from 0 to cap. For a duration of 1000 and a cap of 32, d is 201: after 100 ms the
// result is 3200 / 201 = 15, and from 201 ms on it is 32. The added 1 avoids a division by zero
// for durations under 5, and the 64-bit product cannot overflow.
int RisingAmplitude(uint32_t elapsed, int32_t duration, int cap)
{
    const int64_t d = duration / WAVE_RISE_PARTS + 1;
    const int64_t a = static_cast<int64_t>(elapsed) * cap / (d > 0 ? d : 1);
    return static_cast<int>(std::min<int64_t>(a, cap));
}

void DrawWaves(CScenario& s, uint8_t kind)
{
    const uint32_t elapsed = timed::Elapsed(s.phaseStart);
    const int ax = RisingAmplitude(elapsed, s.modeDuration, WAVE_AMPLITUDE_X);
    s.waveAmplitude = static_cast<uint16_t>(ax);
    int ay = 0;
    if (kind == SCREEN_EFFECT_WAVE_XY) {
        ay = RisingAmplitude(elapsed, s.modeDuration, WAVE_AMPLITUDE_Y);
        s.waveAmplitudeY = static_cast<uint16_t>(ay);
    }
    // Read once before the loop, so all rows of a frame belong to the same moment of the wave.
    const int step = s.effectParam;
    for (int y = 0; y < SCREEN_H; ++y) {
        switch (kind) {
        case SCREEN_EFFECT_WAVE_X: CopyRowShifted(y, y, WaveOffset(step + y, ax)); break;
        case SCREEN_EFFECT_WAVE_Y: {
            // The vertical wave picks another source row for each screen row, and uses the larger
            // amplitude, 32, as its cap.
            const int r = y + WaveOffset(step + y, ax);
            if (r > 0 && r < SCREEN_H) stage::CopyClipped(Screen(), 0, y, Scene(), 0, r, SCREEN_W, 1);
            break;
        }
        default: {
            // Here y is subtracted, so the vertical wave travels down the rows while the sideways
            // one, with y added, travels up.
            const int r = y + WaveOffset(step - y + WAVE_SIN_OFFSET_Y, ay);
            if (r > 0 && r < SCREEN_H) CopyRowShifted(y, r, WaveOffset(step + y, ax));
            break;
        }
        }
    }
    // Degrees are added per drawn frame, not per millisecond, so the wave's speed follows the
    // frame rate.
    s.effectParam += kind == SCREEN_EFFECT_WAVE_Y ? 3 : 2;
}

void DrawStep(CScenario& s, uint8_t kind)
{
    const ScreenEffectRow& row = ScreenEffectRowOf(kind);
    switch (row.family) {
    case EffectFamily::Shake: {
        const int position = CyclePosition(s, row);
        DrawShifted(row.place[position]);
        break;
    }
    case EffectFamily::Flash:
    case EffectFamily::Blink:
        // Position 0 is the composite, so a flash begins with its colour and a blink with the
        // filtered picture.
        stage::CopyOver(Screen(), CyclePosition(s, row) == 0 ? Composite() : Scene());
        break;
    case EffectFamily::WindowShake: {
        const int position = CyclePosition(s, row);
        RestoreWindowArea(kind);
        DrawWindowAt(row.place[position].x, row.place[position].y);
        break;
    }
    case EffectFamily::KeptFilter:
        stage::CopyOver(Composite(), FilterPicture());
        // One copy is all there is to do, so the mode does not wait for its duration.
        s.phase = SCREEN_EFFECT_END;
        break;
    case EffectFamily::Wave: DrawWaves(s, kind); break;
    case EffectFamily::Wait: break;
    }
}

void Run(CScenario& s)
{
    // Any of the three ends the effect before anything is drawn in this frame; End still leaves
    // the screen or the composite in its final state.
    const bool skip = timed::CtrlHeld() || g_config.skipEffects != 0 || s.skipMode != 0;
    // A duration of 0 or less has passed at once.
    if (skip || s.modeDuration <= 0 || timed::Elapsed(s.phaseStart) > static_cast<uint32_t>(s.modeDuration)) {
        s.phase = SCREEN_EFFECT_END;
        return;
    }
    DrawStep(s, s.modeKind);
}

void RestoreScreen(uint8_t kind)
{
    switch (ScreenEffectRowOf(kind).family) {
    case EffectFamily::Shake:
        // The composite holds the copy of the scene taken at set-up.
        stage::CopyOver(Screen(), Composite());
        SetDirty(0);
        break;
    case EffectFamily::Flash:
    case EffectFamily::Wave:
    case EffectFamily::Blink: stage::CopyOver(Screen(), Scene()); break;
    case EffectFamily::WindowShake:
        // The band runs from row 429 to the bottom, 429 + 171 = 600, and clears the last shifted
        // window before it is drawn at its resting place.
        stage::CopyClipped(Screen(), 0, WINDOW_BAND_TOP, Scene(), 0, WINDOW_BAND_TOP, SCREEN_W, WINDOW_BAND_ROWS);
        DrawWindowAt(message::WINDOW_X, message::WINDOW_Y);
        break;
    default: break;
    }
}

void End(CScenario& s)
{
    if (ScreenEffectRowOf(s.modeKind).family == EffectFamily::KeptFilter) {
        // Repeats the copy of the run frame, because a skip or a duration of 0 gets here without
        // that frame having made it.
        stage::CopyOver(Composite(), FilterPicture());
    } else {
        RestoreScreen(s.modeKind);
        // Only after the restore, since the shakes read the composite there.
        stage::DeleteSlot(CDIB_COMPOSITE);
    }
    // The phase must be back at set-up, or the next effect would start in its end phase.
    s.phase = SCREEN_EFFECT_SET_UP;
    if (g_app) g_app->mode = MODE_SCRIPT;
}

}  // namespace

// Called once per frame, one phase each time; a phase change takes effect on the next call.
bool CScenario::FrameScreenEffect(uint8_t kind, int32_t duration)
{
    switch (phase) {
    case SCREEN_EFFECT_SET_UP: SetUp(*this, kind, duration); break;
    case SCREEN_EFFECT_RUN: Run(*this); break;
    default: End(*this); break;
    }
    return true;
}
