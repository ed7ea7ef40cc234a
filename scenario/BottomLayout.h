// The bottom window's page: text from (84, 473) of the screen, lines 32
// apart, each character drawn with a 2-pixel outline into the window's
// working picture g_windowText; the name plate's cells at y 445.  The
// story's bottom window and the settings screen's sample page share it.
#pragma once

#include "scenario/TextWalker.h"

namespace bottom {

constexpr int TEXT_LEFT = 84;
constexpr int TEXT_TOP = 473;
constexpr int LINE_HEIGHT = 32;
constexpr int LINE_LIMIT = 45;
constexpr int OUTLINE = 2;
constexpr int PLATE_Y = 445;
constexpr int PLATE_CELL = 12;
constexpr int GAIJI_ADVANCE = 26;
constexpr int RUBY_RISE = 12;

}  // namespace bottom

class CBottomLayout : public CTextLayout {
public:
    int LineLimit() const override;
    int DrawGlyph(CScenario& s, const char* ch) override;
    void AdvancePen(CScenario& s, int advance) override;
    void DrawGaiji(CScenario& s, int cell) override;
    void LineBreak(CScenario& s, const char* text, size_t length, size_t after) override;
    void Wrap(CScenario& s) override;
    void RubyStart(CScenario& s) override;
    void RubyEnd(CScenario& s) override;
};
