/*
 * Draws message characters and gaiji at the pen textX, textY, which holds screen coordinates;
 * subtracting message::WINDOW_Y turns its y into a row of g_windowText.
 */
#include "scenario/BottomLayout.h"

#include "graphics/Dib.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"

using namespace bottom;

int CBottomLayout::LineLimit() const { return LINE_LIMIT; }

// Leaves the pen where it is; only AdvancePen moves it past the character.
int CBottomLayout::DrawGlyph(CScenario& s, const char* ch)
{
    return message::DrawOutlined(g_windowText, s.textX, s.textY - message::WINDOW_Y, ch, s.textColor, OUTLINE, 0,
                                 false);
}

void CBottomLayout::AdvancePen(CScenario& s, int advance) { s.textX = static_cast<int16_t>(s.textX + advance); }

void CBottomLayout::DrawGaiji(CScenario& s, int cell)
{
    // A negative cell, a missing sheet or a cell beyond the sheet's right edge draws nothing, yet
    // the pen still advances, leaving a gap.
    if (cell >= 0 && g_gaijiSheet && (cell + 1) * GAIJI_CELL <= g_gaijiSheet->GetWidth()) {
        CDib::CopyRect(g_windowText, s.textX + 2, s.textY - message::WINDOW_Y, g_gaijiSheet, cell * GAIJI_CELL, 0,
                       GAIJI_CELL, GAIJI_CELL);
    }
    s.textX = static_cast<int16_t>(s.textX + GAIJI_ADVANCE);
}

void CBottomLayout::LineBreak(CScenario& s, const char*, size_t, size_t) { Wrap(s); }

void CBottomLayout::Wrap(CScenario& s)
{
    s.textY = static_cast<int16_t>(s.textY + LINE_HEIGHT);
    s.textX = TEXT_LEFT;
}

void CBottomLayout::RubyStart(CScenario& s)
{
    s.rubyX = s.textX;
    // On the first line this gives 473 - 12 = 461.
    s.rubyY = static_cast<int16_t>(s.textY - RUBY_RISE);
}

void CBottomLayout::RubyEnd(CScenario& s) { s.rubyEndX = s.textX; }
