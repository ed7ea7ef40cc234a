/*
 * Lays the message window onto a picture the caller picks, skipping each layer whose source
 * picture is null; callers draw the empty window first and the lit buttons after it, so the lit
 * cells land on top of the strip.
 */
#include "scenario/TransitionModeWindow.h"

#include "graphics/Dib.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/WindowButtons.h"

namespace timed {

namespace {

void DrawWhole(CDib* dst, const CDib* picture, int x, int y)
{
    if (picture == nullptr) return;
    CDib::AlphaRect(dst, x, y, picture, 0, 0, picture->GetWidth(), picture->GetHeight());
}

// The lit cell lies STRIP_LIT_OFFSET rows below the button's normal cell.
void DrawLit(CDib* dst, uint8_t button)
{
    if (g_windowButtons == nullptr) return;
    // Button numbers start at 1 and both tables at 0, so button 1 reads entry 0; passing 0 would
    // read before the table.
    const ButtonCell& cell = g_buttonCellsBottom[button - 1];
    const ButtonPos& pos = g_buttonPosBottom[button - 1];
    CDib::AlphaRect(dst, pos.x, pos.y, g_windowButtons, cell.x, cell.y + STRIP_LIT_OFFSET, cell.w, cell.h);
}

}  // namespace

void DrawEmptyWindow(CDib* dst)
{
    if (dst == nullptr) return;
    DrawWhole(dst, g_windowText, message::WINDOW_X, message::WINDOW_Y);
    // Drawn after the text picture at the same corner, so the frame lies over it.
    DrawWhole(dst, g_windowFrame, message::WINDOW_X, message::WINDOW_Y);
    if (g_windowButtons != nullptr) {
        CDib::AlphaRect(dst, STRIP_X, STRIP_Y, g_windowButtons, 0, 0, g_windowButtons->GetWidth(), STRIP_ROWS);
    }
}

void DrawLitButtons(CDib* dst, const CScenario& s)
{
    if (dst == nullptr) return;
    if (s.skipMode) DrawLit(dst, BUTTON_SKIP);
    if (s.autoMode) DrawLit(dst, BUTTON_AUTO);
}

}  // namespace timed
