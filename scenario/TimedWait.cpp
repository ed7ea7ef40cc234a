// MODE_TIMED_WAIT and MODE_SLOT_ANIMATION.
//
// The timed wait counts from CScenario.waitStart, the time at which the
// last OP_ANIM_START started the animation slots, for
// CScenario.waitDuration ms; OP_WAIT sets only the duration.  The slots go
// on moving meanwhile: the after-frame work of the mode redraws them
// (RedrawAnimSlots).  A click, held Ctrl, skip mode or the no-wait setting
// cuts the wait short and puts every slot at its end position.
//
// The slot-animation mode waits CScenario.effectParam ms with the message
// window over the screen and then goes back to the script; the slot and
// kind it was given are kept for the slot engine.
#include <algorithm>

#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

enum WaitPhase : uint8_t { WAIT_RUN = 0, WAIT_END = 1 };

// Channels 0 to 7 of a slot's geometry: destination x, y, w, h and source
// x, y, w, h (channel 8, the alpha, is not a position).
constexpr int GEOMETRY_CHANNELS = 8;

bool HasPicture(int slot) { return g_animImages[slot] != nullptr; }

platform::RECT CurrentRect(const CScenario& s, int slot)
{
    const int16_t* c = s.animCurrent[slot];
    return {c[0], c[1], c[0] + c[2], c[1] + c[3]};
}

platform::RECT Union(const platform::RECT& a, const platform::RECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

platform::RECT ClampToScreen(const platform::RECT& r)
{
    return {std::clamp<int32_t>(r.left, 0, timed::SCREEN_W), std::clamp<int32_t>(r.top, 0, timed::SCREEN_H),
            std::clamp<int32_t>(r.right, 0, timed::SCREEN_W), std::clamp<int32_t>(r.bottom, 0, timed::SCREEN_H)};
}

// The area of the first slot that has a picture and of every open slot is
// restored from the scene, and every slot jumps to its end values.
void FinishSlots(CScenario& s)
{
    int first = 0;
    while (first < SCN_ANIM_SLOTS && !HasPicture(first)) ++first;
    if (first == SCN_ANIM_SLOTS) return;
    platform::RECT area = CurrentRect(s, first);
    for (int slot = 0; slot < SCN_ANIM_SLOTS; ++slot) {
        if (HasPicture(slot) && s.animGateOpen[slot]) area = Union(area, CurrentRect(s, slot));
    }
    area = ClampToScreen(area);
    if (g_app) g_app->dirtyRect = area;
    s.particleArea = CurrentRect(s, first);
    if (cdib[CDIB_SCREEN] && cdib[CDIB_SCENE] && area.right > area.left && area.bottom > area.top) {
        CDib::CopyRect(cdib[CDIB_SCREEN], area.left, area.top, cdib[CDIB_SCENE], area.left, area.top,
                       area.right - area.left, area.bottom - area.top);
    }
    for (int slot = 0; slot < SCN_ANIM_SLOTS; ++slot) {
        if (!HasPicture(slot)) continue;
        std::copy_n(s.animEnd[slot], GEOMETRY_CHANNELS, s.animCurrent[slot]);
        s.animMoveDuration[slot] = 0;
    }
    timed::DirtyWholeScreen();
}

bool WaitsSkipped(const CScenario& s) { return timed::CtrlHeld() || g_config.skipWaits || s.skipMode; }

// A duration of 0 or less is over at once.
bool WaitOver(const CScenario& s)
{
    return s.waitDuration <= 0 || platform::NowMs() - s.waitStart >= static_cast<uint32_t>(s.waitDuration);
}

void RunWait(CScenario& s)
{
    if (WaitOver(s)) s.phase = WAIT_END;
    if (WaitsSkipped(s)) {
        FinishSlots(s);
        s.phase = WAIT_END;
    }
    if (timed::TakeLeftClick()) {
        FinishSlots(s);
        s.phase = WAIT_END;
    }
}

void BackToScript(CScenario& s)
{
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

enum SlotAnimationPhase : uint8_t { SLOT_START = 0, SLOT_RUN = 1 };

}  // namespace

bool CScenario::FrameTimedWait()
{
    switch (phase) {
    case WAIT_RUN: RunWait(*this); break;
    default: BackToScript(*this); break;
    }
    return true;
}

// Ends when its time has passed, at once when Ctrl is held, skip mode or
// the skip-effects setting is on, and on a click.
bool CScenario::FrameSlotAnimation()
{
    switch (phase) {
    case SLOT_START:
        phaseStart = platform::NowMs();
        phase = SLOT_RUN;
        break;
    default: {
        const bool over = timed::Progress(phaseStart, effectParam, 1) >= 1;
        const bool clicked = timed::TakeLeftClick();
        if (over || clicked || timed::CtrlHeld() || skipEffects || skipMode) BackToScript(*this);
        break;
    }
    }
    return true;
}
