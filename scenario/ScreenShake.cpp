// The screen shake: OP_SHAKE fills the shake record, and the painting of
// the main window asks GetShakeOffset how far to shift the screen picture
// (as a whole, or row by row for the row waves).  The shake never touches
// the screen picture itself.  SHAKE_TURN is the turned and enlarged
// picture, which the redraw of the animation slots draws; its offset is
// always 0.
#include "app/ConfigData.h"
#include "graphics/DegreeTables.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/ShakeTypes.h"
#include "scenario/TimedModes.h"

using namespace script;

namespace {

constexpr int64_t FULL_TURN = 360;
constexpr int64_t HALF_TURN = 180;
constexpr int ROW_WAVE_STEP = 4;  // degrees the row wave moves on each paint

// The sine of whole degrees over the full circle, from the half-wave
// table: the second half is the first one negated.
double SinFull(int64_t degrees)
{
    int64_t d = degrees % FULL_TURN;
    if (d < 0) d += FULL_TURN;
    return d < HALF_TURN ? SinDeg(static_cast<int>(d)) : -SinDeg(static_cast<int>(d - HALF_TURN));
}

// amplitude * sin(degrees), truncated toward zero.
int Swing(int amplitude, int64_t degrees) { return static_cast<int>(amplitude * SinFull(degrees)); }

// The composite picture becomes the black canvas of the turned picture.
void StartTurnCanvas(CScenario& s) { timed::ReplacePicture(CDIB_COMPOSITE, s.hwnd, 0); }

// Row waves: the strength swells from 0 to the amplitude and back over the
// first period and stays at the full amplitude afterwards; each paint (the
// call for row 0) moves the wave on by four degrees.
int RowWaveOffset(CScenario& s, int row, uint32_t elapsed)
{
    int strength = s.shakeAmplitude;
    if (elapsed < s.shakePeriod) {
        strength = Swing(s.shakeAmplitude, static_cast<int64_t>(elapsed) * HALF_TURN / s.shakePeriod);
    }
    if (row == 0) s.shakePhase = static_cast<int32_t>((static_cast<int64_t>(s.shakePhase) + ROW_WAVE_STEP) % FULL_TURN);
    return Swing(strength, static_cast<int64_t>(row) + s.shakePhase);
}

// Whole-picture types: one sine period per shake period; at its end the
// shake stops, or with the loop flag starts the next period (the diagonal
// types then swing along the other diagonal).  A period of 0 is over at
// once.
int PeriodOffset(CScenario& s, uint32_t elapsed)
{
    int64_t angle = s.shakePeriod ? static_cast<int64_t>(elapsed) * FULL_TURN / s.shakePeriod : FULL_TURN;
    if (angle >= FULL_TURN) {
        if (!s.shakeLoop) {
            s.shakeActive = 0;
            return 0;
        }
        s.shakeStart = platform::NowMs();
        angle = 0;
        if (IsDiagonalShake(s.shakeType)) s.shakePhase = s.shakePhase == 1 ? 2 : 1;
    }
    return Swing(s.shakeAmplitude, angle);
}

}  // namespace

uint8_t* CScenario::OpShake(uint8_t* ins)
{
    shakeType = U8(ins, 2);
    shakeLoop = U8(ins, 3);
    shakeAmplitude = S16(ins, 4);
    shakePeriod = U32(ins, 8);
    // Held Ctrl and the no-wait setting skip every shake but the turned
    // picture, which changes what the slots draw into.
    if (timed::CtrlHeld() || g_config.skipWaits) {
        if (shakeType == SHAKE_TURN) {
            shakeStart = platform::NowMs();
            shakeActive = 1;
            StartTurnCanvas(*this);
        }
        return Next(ins);
    }
    shakeStart = platform::NowMs();
    shakeActive = 1;
    switch (shakeType) {
    case SHAKE_DIAGONAL_RIGHT_FIRST_PHASE1:
    case SHAKE_DIAGONAL_LEFT_FIRST_PHASE1: shakePhase = 1; break;
    case SHAKE_DIAGONAL_RIGHT_FIRST_PHASE2:
    case SHAKE_DIAGONAL_LEFT_FIRST_PHASE2: shakePhase = 2; break;
    case SHAKE_TURN: StartTurnCanvas(*this); break;
    default: shakePhase = 0; break;
    }
    return Next(ins);
}

int16_t CScenario::GetShakeOffset(int row)
{
    if (!shakeActive || shakeType == SHAKE_TURN) return 0;
    const uint32_t elapsed = platform::NowMs() - shakeStart;
    if (shakeType == SHAKE_ROW_WAVE_X || shakeType == SHAKE_ROW_WAVE_Y) {
        return static_cast<int16_t>(RowWaveOffset(*this, row, elapsed));
    }
    return static_cast<int16_t>(PeriodOffset(*this, elapsed));
}
