// The output phase of the bottom window and the vertical page: the text
// appears all at once when it is skipped, one character per step at the
// text speed otherwise, and the rest at once on a click or at speed 100.
#pragma once

#include <cstddef>

#include "scenario/TextWalker.h"

class CScenario;

constexpr int TEXT_SPEED_AT_ONCE = 100;
constexpr int TEXT_SPEED_SLOWEST_STEP_MS = 100;  // a step waits 100 - speed ms

// One frame of output.  A complete text has been marked complete (phase 3)
// when this returns Complete; a queued voice has its flag cleared; a page
// end and a column break are left to the caller.
WalkResult OutputFrame(CScenario& s, const char* text, size_t length, CTextLayout& layout);
// The pause between two characters (phase 4): back to output once the
// step's time has passed, on a click or while Ctrl is held.
void PauseFrame(CScenario& s);
// A left click meant for the text: no button press waits and the cursor is
// on no window button.
bool ClickForText(const CScenario& s);
