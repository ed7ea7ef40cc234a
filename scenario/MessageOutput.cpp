/*
 * Decides each frame how far the text walker goes and turns its result into the next phase.
 * OutputFrame lets the walk run to its next stop when the text is skipped, clicked or set to speed
 * 100; otherwise OneStep walks one character and enters the pause, from which PauseFrame leads
 * back to output.
 */
#include "scenario/MessageOutput.h"

#include "app/ConfigData.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"

using namespace message;

bool ClickForText(const CScenario& s) { return LeftClick() && s.buttonPending == 0 && s.hoverButton == 0; }

namespace {

// The end of a walk to the text's end.  The click is consumed unless it
// fell on a window button, which then takes it.
WalkResult Finish(CScenario& s, WalkResult result, bool consumeClick)
{
    if (result == WalkResult::VoiceQueued) {
        s.voiceQueued = 0;
    } else if (result == WalkResult::Complete) {
        if (consumeClick) ConsumeLeft();
        MarkComplete(s);
    }
    return result;
}

WalkResult OneStep(CScenario& s, const char* text, size_t length, CTextLayout& layout)
{
    WalkResult result = WalkCharacter(s, text, length, layout);
    if (result == WalkResult::VoiceQueued) {
        s.voiceQueued = 0;
        return result;
    }
    // Returned before the length test, so a page-end mark that is the text's last character still
    // reaches the caller instead of completing the text.
    if (result == WalkResult::PageEnd) return result;
    // Reaching the length completes the text in this same frame, without a pause after the last
    // character.
    if (result == WalkResult::Complete || s.textIndex >= length) {
        MarkComplete(s);
        return WalkResult::Complete;
    }
    if (g_config.textSpeed < TEXT_SPEED_AT_ONCE) {
        s.lastCharTime = Now();
        s.phase = PHASE_PAUSE;
    }
    return result;
}

}  // namespace

WalkResult OutputFrame(CScenario& s, const char* text, size_t length, CTextLayout& layout)
{
    if (SkipAdvance(s)) return Finish(s, WalkToStop(s, text, length, layout), true);
    const bool click = ClickForText(s);
    if (!click && g_config.textSpeed != TEXT_SPEED_AT_ONCE) return OneStep(s, text, length, layout);
    return Finish(s, WalkToStop(s, text, length, layout), click);
}

void PauseFrame(CScenario& s)
{
    // At speed 70 a step is 100 - 70 = 30 ms.
    const int64_t step = TEXT_SPEED_SLOWEST_STEP_MS - static_cast<int64_t>(g_config.textSpeed);
    if (MoreThan(s.lastCharTime, step) || ClickForText(s) || CtrlHeld()) s.phase = PHASE_OUTPUT;
}
