// The per-frame update of one animation slot: the gate delay, the alpha
// sine, the rotation angle and the eased move from the start to the end
// geometry.  It draws nothing; the drawing of the slot calls it once per
// frame of the timed wait.
//
// Clocks are the unsigned millisecond clock; elapsed times are taken
// modulo 2^32 so that they survive the clock's wrap.  The products of a
// range by an elapsed time are formed in 64 bits, so long waits neither
// wrap nor jump, and a falling range runs backwards instead of jumping.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "graphics/DegreeTables.h"
#include "platform/Time.h"
#include "scenario/AnimSlots.h"
#include "scenario/Scenario.h"

using namespace animslot;

namespace {

constexpr int64_t QUARTER_TURN = 90;
constexpr int64_t HALF_TURN = 180;
constexpr double LOG_SPREAD = 9.0;  // log10(1 + 9 f) runs from 0 to 1 as f does

// The order in which the channels are eased: each destination channel
// followed by its source channel.
constexpr int CHANNEL_ORDER[GEOMETRY_CHANNELS] = {CH_DST_X, CH_SRC_X, CH_DST_Y, CH_SRC_Y,
                                                  CH_DST_W, CH_SRC_W, CH_DST_H, CH_SRC_H};

// factor * elapsed / divisor, rounded toward zero; divisor > 0.
int64_t Quotient(int64_t factor, uint32_t elapsed, int64_t divisor)
{
    return factor * static_cast<int64_t>(elapsed) / divisor;
}

int64_t CapAt(int64_t value, int64_t cap) { return value >= cap ? cap : value; }

// Sine of whole degrees from the half-wave table: never negative, period
// 180 degrees.
double HalfWave(int64_t degrees) { return SinDeg(static_cast<int>(degrees % HALF_TURN)); }

// The true sine of an angle in degrees.
double Sine(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

int64_t Trunc(double value) { return static_cast<int64_t>(value); }

// The gate opens once its delay has passed since the slot was started;
// the opening restarts the move and alpha clocks.  True when it opened
// in this call.
bool OpenGate(CScenario& s, int slot, uint32_t now)
{
    if (s.animGateOpen[slot]) return false;
    if (now - s.animGateStart[slot] < static_cast<uint32_t>(s.animGateTime[slot])) return false;
    s.animGateOpen[slot] = 1;
    s.animMoveStart[slot] = now;
    s.animAlphaStart[slot] = now;
    return true;
}

// While the alpha period runs, the angle sweeps from `from` toward `to`
// and the alpha is start + |sin(angle) * (end - start)|; afterwards it is
// the settled value sin(to + from) * end.  A negative period has run out
// at once.
void UpdateAlpha(CScenario& s, int slot, uint32_t now)
{
    if (s.animAlphaActive[slot] != 1) return;
    const uint32_t elapsed = now - s.animAlphaStart[slot];
    const int64_t period = s.animAlphaPeriod[slot];
    const int64_t from = s.animPhaseFrom[slot];
    const int64_t to = s.animPhaseTo[slot];
    const int64_t start = s.animStart[slot][CH_ALPHA];
    const int64_t end = s.animEnd[slot][CH_ALPHA];
    int64_t alpha;
    if (period >= 0 && elapsed <= period) {
        const int64_t angle = from + CapAt(Quotient(to - from, elapsed, period + 1), to);
        alpha = start + std::llabs(Trunc(Sine(static_cast<double>(angle)) * static_cast<double>(end - start)));
    } else {
        alpha = Trunc(Sine(static_cast<double>(to + from)) * static_cast<double>(end));
    }
    s.animCurrent[slot][CH_ALPHA] = static_cast<int16_t>(alpha);
}

// The angle turns on the alpha clock at (end - start) degrees per move
// duration and is not capped; a fixed angle holds it.  A negative
// duration has run out at once: the slot stands at its end angle.
void UpdateAngle(CScenario& s, int slot, uint32_t now)
{
    const int64_t duration = s.animMoveDuration[slot];
    if (duration == 0) return;
    int64_t angle;
    if (s.animFixedAngle[slot] != 0) {
        angle = s.animFixedAngle[slot];
    } else if (duration < 0) {
        angle = s.animEndAngle[slot];
    } else {
        const int64_t start = s.animStartAngle[slot];
        angle = start + Quotient(int64_t{s.animEndAngle[slot]} - start, now - s.animAlphaStart[slot], duration);
    }
    s.animCurrentAngle[slot] = static_cast<int32_t>(angle);
}

// Everything one move step needs.
struct MoveStep {
    uint8_t mode;
    uint32_t elapsed;  // on the move clock
    int64_t duration;  // > 0
    int64_t range;
    int64_t angle;     // easing angle: range * elapsed / (duration + 1), capped at range
    int64_t swing;     // envelope angle of the swings: 90 * elapsed / (duration + 1), capped at 90
};

int64_t Linear(const MoveStep& m, int64_t from, int64_t to)
{
    const int64_t q = Quotient(std::llabs(to - from), m.elapsed, m.duration + 1);
    return from > to ? from - q : from + q;
}

// s + (e - s) * f, computed from the side of s as the engine always has.
int64_t Eased(int64_t from, int64_t to, double f)
{
    const double s = static_cast<double>(from);
    const double e = static_cast<double>(to);
    return from > to ? Trunc(s - f * (s - e)) : Trunc(f * (e - s) + s);
}

// e + (s - e) * f, computed from the side of e.
int64_t EasedFromEnd(int64_t from, int64_t to, double f)
{
    const double s = static_cast<double>(from);
    const double e = static_cast<double>(to);
    return from > to ? Trunc(f * (s - e) + e) : Trunc(e - f * (e - s));
}

bool IsHorizontal(int channel) { return channel == CH_DST_X || channel == CH_DST_W; }
bool IsVertical(int channel) { return channel == CH_DST_Y || channel == CH_DST_H; }

int64_t ChannelValue(const MoveStep& m, int channel, int64_t from, int64_t to)
{
    switch (m.mode) {
    case ANIM_MODE_SINE: return Eased(from, to, HalfWave(m.angle));
    case ANIM_MODE_COSINE: return Eased(from, to, HalfWave(m.angle + QUARTER_TURN));
    case ANIM_MODE_LOG: return Eased(from, to, std::log10(1.0 + LOG_SPREAD * HalfWave(m.angle)));
    case ANIM_MODE_LOG_COSINE:
        return EasedFromEnd(from, to, std::log10(1.0 + LOG_SPREAD * HalfWave(m.angle + QUARTER_TURN)));
    case ANIM_MODE_SWING_DECAY:
        return Eased(from, to, HalfWave(m.swing + QUARTER_TURN) * Sine(2.0 * static_cast<double>(m.angle)));
    case ANIM_MODE_SWING_GROW:
        return Eased(from, to, HalfWave(m.swing) * Sine(2.0 * static_cast<double>(m.angle)));
    case ANIM_MODE_SINE_HORIZONTAL:
        if (!IsHorizontal(channel)) return Linear(m, from, to);
        return Eased(from, to, HalfWave(CapAt(Quotient(m.range, m.elapsed, m.duration), m.range)));
    case ANIM_MODE_SINE_VERTICAL:
        if (!IsVertical(channel)) return Linear(m, from, to);
        return Eased(from, to, HalfWave(m.angle));
    default: return Linear(m, from, to);
    }
}

// The eased modes stand still until their angle has left 0; the swings
// until their envelope has.
bool StandsStill(const MoveStep& m)
{
    switch (m.mode) {
    case ANIM_MODE_SINE:
    case ANIM_MODE_COSINE:
    case ANIM_MODE_LOG:
    case ANIM_MODE_LOG_COSINE:
    case ANIM_MODE_SINE_HORIZONTAL:
    case ANIM_MODE_SINE_VERTICAL: return m.angle == 0;
    case ANIM_MODE_SWING_DECAY:
    case ANIM_MODE_SWING_GROW: return m.swing == 0;
    default: return false;
    }
}

// A value is kept from passing the end value; it may move away from it on
// the side of the start value.
int64_t StopAtEnd(int64_t value, int64_t from, int64_t to)
{
    if (from > to && value <= to) return to;
    if (from < to && value >= to) return to;
    return value;
}

void UpdateGeometry(CScenario& s, int slot, uint32_t now)
{
    const int64_t duration = s.animMoveDuration[slot];
    const int16_t* start = s.animStart[slot];
    const int16_t* end = s.animEnd[slot];
    int16_t* current = s.animCurrent[slot];
    if (duration < 0) {
        for (int ch : CHANNEL_ORDER) {
            if (start[ch] != end[ch]) current[ch] = end[ch];
        }
        return;
    }
    MoveStep m{};
    m.mode = s.animMode[slot];
    m.elapsed = now - s.animMoveStart[slot];
    m.duration = duration;
    m.range = s.animRange[slot];
    m.angle = CapAt(Quotient(m.range, m.elapsed, duration + 1), m.range);
    m.swing = CapAt(Quotient(QUARTER_TURN, m.elapsed, duration + 1), QUARTER_TURN);
    if (StandsStill(m)) return;
    for (int ch : CHANNEL_ORDER) {
        if (start[ch] == end[ch]) continue;
        const int64_t value = ChannelValue(m, ch, start[ch], end[ch]);
        current[ch] = static_cast<int16_t>(StopAtEnd(value, start[ch], end[ch]));
    }
}

}  // namespace

bool CScenario::UpdateAnimSlot(int slot)
{
    if (!IsSlot(slot)) return true;
    const uint32_t now = platform::NowMs();
    if (OpenGate(*this, slot, now)) return true;
    UpdateAlpha(*this, slot, now);
    UpdateAngle(*this, slot, now);
    if (animMoveDuration[slot] == 0) return true;
    UpdateGeometry(*this, slot, now);
    return true;
}
