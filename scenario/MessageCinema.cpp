// The cinema window: a black band at the bottom of the screen with one or
// two centred white lines, drawn whole in one frame straight onto the
// screen picture.  It has no window buttons and its texts have no
// back-log entries.
#include <algorithm>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageOutput.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TextWalker.h"

using namespace message;

namespace {

constexpr int BAND_TOP = 490;
constexpr int BAND_HEIGHT = 110;
// At 22 pixels for two bytes, 70 bytes take 770 of the 800 pixels across.
constexpr size_t ONE_LINE_MAX = 70;  // bytes of a text shown as one line
constexpr int ONE_LINE_Y = 530;
constexpr int TWO_LINES_Y = 518;
constexpr int CENTRE_X = 400;
constexpr int HALF_CELL = 11;  // per two bytes of text
constexpr int LINE_LIMIT = 69;
constexpr int BREAK_HEIGHT = 24;
constexpr int WRAP_HEIGHT = 32;
constexpr int WRAP_LEFT = 72;
constexpr int GAIJI_ADVANCE = 26;
constexpr int RUBY_RISE = 10;

// For 40 bytes this gives 400 - 20 * 11 = 180. An odd last byte is dropped by the division.
int CentredX(size_t bytes) { return CENTRE_X - static_cast<int>(bytes / 2) * HALF_CELL; }

// The bytes of the line that begins at `from`: up to a line break, or up
// to where the walk wraps a full line (a character that may not begin a
// line stays on it), or to the end.
size_t LineBytes(const char* text, size_t length, size_t from)
{
    size_t p = from;
    int units = 0;
    while (p < length && !IsLineBreakMark(text + p, length - p)) {
        const int bytes = CharBytes(text + p, length - p);
        if (bytes == 0) break;
        p += static_cast<size_t>(bytes);
        units += bytes;
        if (IsGaijiMark(text + p, length - p)) {
            p = std::min(p + GAIJI_MARK_BYTES, length);
            units += GAIJI_MARK_BYTES;
        }
        if (units > LINE_LIMIT) {
            if (IsLineStartForbidden(text + p, length - p)) p += 2;
            break;
        }
    }
    return std::min(p, length) - from;
}

class CCinemaLayout : public CTextLayout {
public:
    // The picture the band is drawn on: the screen, or the restored scene.
    CDib* target = nullptr;
    CDib* Target() const { return target != nullptr ? target : Screen(); }
    // The text being walked, and the position after what was drawn last,
    // where a wrapped line begins.
    const char* text = nullptr;
    size_t length = 0;
    size_t drawnTo = 0;

    void Begin(const char* walked, size_t bytes)
    {
        text = walked;
        length = bytes;
    }

    int LineLimit() const override { return LINE_LIMIT; }
    int DrawGlyph(CScenario& s, const char* ch) override
    {
        if (text != nullptr && ch >= text && ch < text + length) {
            const size_t at = static_cast<size_t>(ch - text);
            drawnTo = at + static_cast<size_t>(CharBytes(ch, length - at));
        }
        return g_font ? g_font->DrawChar(Target(), s.textX, s.textY, ch, TEXT_WHITE) : 0;
    }
    void AdvancePen(CScenario& s, int advance) override { s.textX = static_cast<int16_t>(s.textX + advance); }
    void DrawGaiji(CScenario& s, int cell) override
    {
        if (cell >= 0 && g_gaijiSheet && (cell + 1) * GAIJI_CELL <= g_gaijiSheet->GetWidth()) {
            CDib::CopyRect(Target(), s.textX + 2, s.textY, g_gaijiSheet, cell * GAIJI_CELL, 0, GAIJI_CELL, GAIJI_CELL);
        }
        s.textX = static_cast<int16_t>(s.textX + GAIJI_ADVANCE);
        drawnTo = std::min(drawnTo + GAIJI_MARK_BYTES, length);
    }
    // The line after the mark is centred on what remains, or on its own
    // width when more lines follow it.
    void LineBreak(CScenario& s, const char* walked, size_t bytes, size_t after) override
    {
        s.textY = static_cast<int16_t>(s.textY + BREAK_HEIGHT);
        const size_t line = LineBytes(walked, bytes, after);
        s.textX = static_cast<int16_t>(after + line >= bytes ? CentredX(bytes - (after - 1)) : CentredX(line));
    }
    // A full line goes on in the next, centred on its own width.
    void Wrap(CScenario& s) override
    {
        s.textY = static_cast<int16_t>(s.textY + WRAP_HEIGHT);
        s.textX = text != nullptr ? static_cast<int16_t>(CentredX(LineBytes(text, length, drawnTo))) : WRAP_LEFT;
    }
    void RubyStart(CScenario& s) override
    {
        s.rubyX = s.textX;
        s.rubyY = static_cast<int16_t>(s.textY - RUBY_RISE);
    }
    void RubyEnd(CScenario& s) override { s.rubyEndX = s.textX; }
};

CCinemaLayout g_cinemaLayout;

// The position of the first line break, stepping two bytes at a time.
size_t FirstBreak(const char* text, size_t length)
{
    // Stepping by two keeps the second byte of a character from being taken for a mark, provided
    // that only two-byte characters come before it. Without a mark the whole length counts as the
    // first line.
    for (size_t i = 0; i + 1 < length; i += 2) {
        if (IsLineBreakMark(text + i, length - i)) return i;
    }
    return length;
}

void CinemaStart(CScenario& s)
{
    CScenario::FreeCopy(s.speakerName);
    bottom::KeepPlateName(s, nullptr);
    s.hoverButton = 0;
    s.prevHoverButton = 0;
    s.windowDrawn = 1;
    s.phase = PHASE_PLATE;
}

void CinemaLayOut(CScenario& s, const char* text, size_t length)
{
    if (CDib* band = g_cinemaLayout.Target()) band->FillRect(0, BAND_TOP, SCREEN_W, BAND_HEIGHT, 0);
    g_cinemaLayout.Begin(text, length);
    if (length <= ONE_LINE_MAX) {
        s.textY = ONE_LINE_Y;
        s.textX = static_cast<int16_t>(CentredX(length));
    } else {
        // Each line is centred on its own width: the first ends at the
        // first break or where the walk wraps it.
        s.textY = TWO_LINES_Y;
        s.textX = static_cast<int16_t>(CentredX(std::min(FirstBreak(text, length), LineBytes(text, length, 0))));
    }
    s.textIndex = 0;
    s.lineUnits = 0;
    s.lineCount = 0;
    s.inRuby = 0;
    s.phase = PHASE_OUTPUT;
}

void CinemaOutput(CScenario& s, const char* text, size_t length)
{
    g_cinemaLayout.Begin(text, length);
    if (WalkToStop(s, text, length, g_cinemaLayout) == WalkResult::VoiceQueued) {
        s.voiceQueued = 0;
        return;
    }
    ConsumeLeft();
    MarkComplete(s);
}

void CinemaComplete(CScenario& s)
{
    if (s.windowHidden) {
        if (TakeRestoreInput()) Restore(s);
        return;
    }
    // Only the space key hides this window; the right button is not looked at.
    if (SpaceKey()) {
        ConsumeSpace();
        Hide(s, Scene());
    } else if (ClickForText(s)) {
        Advance(s, AdvanceKind::Click, true);
    } else if (SkipAdvance(s)) {
        Advance(s, AdvanceKind::Skip, true);
    } else if (s.autoMode) {
        AutoAdvance(s, true);
    }
}

}  // namespace

void message::DrawCinemaText(CScenario& s, CDib* dst, const char* text)
{
    if (dst == nullptr) return;
    const size_t length = MessageLength(text);
    g_cinemaLayout.target = dst;
    CinemaLayOut(s, text, length);
    // An in-text voice command stops a walk; the band goes on past it.
    for (size_t walks = 0; walks <= length; ++walks) {
        const WalkResult result = WalkToStop(s, text, length, g_cinemaLayout);
        s.voiceQueued = 0;
        if (result != WalkResult::VoiceQueued) break;
    }
    g_cinemaLayout.target = nullptr;
}

bool CScenario::FrameMessageCinema(const char* text)
{
    const size_t length = MessageLength(text);
    switch (phase) {
    case PHASE_START: CinemaStart(*this); break;
    case PHASE_PLATE: CinemaLayOut(*this, text, length); break;
    case PHASE_OUTPUT: CinemaOutput(*this, text, length); break;
    case PHASE_COMPLETE: CinemaComplete(*this); break;
    default: phase = PHASE_START; break;
    }
    return true;
}
