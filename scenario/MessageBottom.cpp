// The bottom message window: a window picture at (21, 437) with the
// speaker's name plate, text lines from (84, 473) 32 pixels apart, and the
// button strip.  Text is drawn into the window's working picture
// g_windowText, which the overlay lays over the scene each frame.
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "scenario/BacklogWriter.h"
#include "scenario/BottomLayout.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageOutput.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TextWalker.h"

using namespace bottom;
using namespace message;

namespace {

// A speaker mark goes to TakeSpeaker and ends the frame here, so the window picture is refreshed
// only for text that will be shown.
void BottomStart(CScenario& s, const char* text, size_t length)
{
    StopSkipAtUnread(s);
    if (IsSpeakerMark(text, length)) {
        TakeSpeaker(s, text, length, true);
        return;
    }
    RefreshWindowText();
    s.windowDrawn = 1;
    s.phase = PHASE_PLATE;
}

void BottomPlate(CScenario& s)
{
    if (s.speakerName != nullptr && bottom::PlateShown(s.textColor))
        s.nameLength = bottom::DrawNamePlate(s.speakerName, s.textColor);
    bottom::KeepPlateName(s, s.speakerName);
    // DrawTextGlyph adds textIndex to the start of the message, so a value left from the previous
    // message would begin this one partway through.
    s.textIndex = 0;
    s.lineUnits = 0;
    s.lineCount = 0;
    s.inRuby = 0;
    s.textX = TEXT_LEFT;
    s.textY = TEXT_TOP;
    s.phase = PHASE_OUTPUT;
    // This phase lasts one frame, so the entry is committed once per message; the output phase can
    // run for many.
    if (g_app) CommitBacklogEntry(*g_app);
}

// Phase 3: hide, restore, advance.
void BottomComplete(CScenario& s)
{
    // While the window is hidden only the restore input counts, so the story cannot advance
    // unseen.
    if (s.windowHidden) {
        if (TakeRestoreInput()) Restore(s);
        return;
    }
    s.textColor = TEXT_WHITE;
    // Space hides regardless of the setting, a right click only when it is enabled. Hiding wins
    // over a click, a click over skip, and skip over auto mode.
    if (SpaceKey() || (RightClick() && g_config.rightClickHidesWindow != 0)) {
        ConsumeSpace();
        ConsumeRight();
        Hide(s, Scene());
    } else if (ClickForText(s)) {
        Advance(s, AdvanceKind::Click, false);
    } else if (SkipAdvance(s)) {
        Advance(s, AdvanceKind::Skip, false);
    } else if (s.autoMode) {
        AutoAdvance(s, false);
    }
}

CBottomLayout g_bottomLayout;

}  // namespace

int CScenario::DrawTextGlyph(const char* text)
{
    if (text == nullptr) return 0;
    return g_bottomLayout.DrawGlyph(*this, text + textIndex);
}

bool CScenario::FrameMessageBottom(const char* text)
{
    const size_t length = MessageLength(text);
    HandlePageWaitInput();
    // Saved before the new hit test overwrites it, so the two values differ when the pointer
    // changes buttons.
    prevHoverButton = hoverButton;
    hoverButton = static_cast<uint8_t>(HitWindowButton());
    // One phase per frame: ordinary text starts in frame 1, gets its plate in frame 2 and reaches
    // output in frame 3.
    switch (phase) {
    case PHASE_START: BottomStart(*this, text, length); break;
    case PHASE_PLATE: BottomPlate(*this); break;
    case PHASE_OUTPUT: OutputFrame(*this, text, length, g_bottomLayout); break;
    case PHASE_PAUSE: PauseFrame(*this); break;
    case PHASE_COMPLETE: BottomComplete(*this); break;
    default: phase = PHASE_START; break;
    }
    return true;
}
