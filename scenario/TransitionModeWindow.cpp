#include "scenario/TransitionModeWindow.h"

#include "scenario/BottomWindow.h"
#include "scenario/Scenario.h"
#include "scenario/WindowButtons.h"

namespace timed {

void DrawEmptyWindow(CDib* dst) { bottom::DrawWindow(dst); }

// The lit cell lies STRIP_LIT_OFFSET rows below the button's normal cell.
void DrawLitButtons(CDib* dst, const CScenario& s)
{
    if (s.skipMode) bottom::DrawStripCell(dst, BUTTON_SKIP, STRIP_LIT_OFFSET);
    if (s.autoMode) bottom::DrawStripCell(dst, BUTTON_AUTO, STRIP_LIT_OFFSET);
}

}  // namespace timed
