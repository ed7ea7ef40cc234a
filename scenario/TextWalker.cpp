/*
 * Steps through a message text from CScenario.textIndex, running control characters until a
 * character is drawn or a stop is reached. WalkCharacter stores the new position before it
 * returns, so a later call resumes there, and WalkToStop repeats it within one call. RunControl
 * handles commands and ruby marks, and WrapFullLine ends a line once lineUnits exceeds the
 * layout's limit.
 */
#include "scenario/TextWalker.h"

#include <algorithm>
#include <cstring>

#include "scenario/MessageText.h"
#include "scenario/Scenario.h"

namespace {

// Where a control character left the walk: never behind where it began,
// never past the end.
void MoveTo(CScenario& s, size_t at, size_t from, size_t length)
{
    // Going at least one byte past the control character keeps the loop in WalkCharacter from
    // running the same one forever. The index is a single byte, so length may not exceed 255.
    s.textIndex = static_cast<uint8_t>(std::min(std::max(at, from + 1), length));
}

// '#' or '<' at p; true when it was one of them.
bool RunControl(CScenario& s, const char* text, size_t p, size_t length, CTextLayout& layout)
{
    const char c = text[p];
    if (c == TEXT_COMMAND) {
        const int next = s.RunTextCommand(text + p, static_cast<int>(p), length - p);
        MoveTo(s, static_cast<size_t>(std::max(next, 0)), p, length);
        return true;
    }
    if (c != TEXT_RUBY) return false;
    if (s.inRuby == 0) {
        layout.RubyStart(s);
        s.inRuby = 1;
        MoveTo(s, p + 1, p, length);
        return true;
    }
    layout.RubyEnd(s);
    // DrawRuby runs while inRuby is still 1; the flag is cleared only afterwards, so the next ruby
    // mark opens a new group.
    const int next = s.DrawRuby(text + p, static_cast<int>(p), length - p);
    s.inRuby = 0;
    MoveTo(s, static_cast<size_t>(std::max(next, 0)), p, length);
    return true;
}

// The wrap of a full line; a character that may not begin a line is drawn
// at the end of this one first.
void WrapFullLine(CScenario& s, const char* text, size_t& p, size_t length, CTextLayout& layout)
{
    int advance = 0;
    const bool forbidden = IsLineStartForbidden(text + p, length - p);
    if (forbidden) {
        // The pen is not advanced yet, because a wrap follows in the usual case. Only when the
        // full line is kept at the text's end is the advance applied below.
        advance = layout.DrawGlyph(s, text + p);
        p += 2;
    }
    if (layout.KeepsFullLineAtEnd() && p >= length) {
        if (forbidden) layout.AdvancePen(s, advance);
        return;
    }
    layout.Wrap(s);
    s.lineUnits = 0;
}

}  // namespace

// The cap of 255 is also the largest position textIndex can hold.
size_t MessageLength(const char* text) { return text != nullptr ? strnlen(text, 255) : 0; }

// Drawing the last character still returns Drawn, or ColumnBreak after a break; Complete comes
// from the next call, which finds the index at the end.
WalkResult WalkCharacter(CScenario& s, const char* text, size_t length, CTextLayout& layout)
{
    for (;;) {
        size_t p = s.textIndex;
        if (text == nullptr || p >= length) return WalkResult::Complete;
        if (RunControl(s, text, p, length, layout)) {
            // The index is already past the command, so the next call goes on with the text behind
            // it.
            if (s.voiceQueued != 0) return WalkResult::VoiceQueued;
            continue;
        }
        const int bytes = CharBytes(text + p, length - p);
        if (bytes == 0) {
            // A lead byte without its trail byte ends the text.
            s.textIndex = static_cast<uint8_t>(length);
            return WalkResult::Complete;
        }
        if (bytes == 2 && layout.StopsAtPageEnd() && IsPageEndMark(text + p, length - p)) {
            // The mark is stepped over before stopping, so the next call starts with the following
            // page.
            s.textIndex = static_cast<uint8_t>(p + 2);
            return WalkResult::PageEnd;
        }
        layout.AdvancePen(s, layout.DrawGlyph(s, text + p));
        p += static_cast<size_t>(bytes);
        s.lineUnits = static_cast<uint8_t>(s.lineUnits + bytes);

        WalkResult result = WalkResult::Drawn;
        if (IsGaijiMark(text + p, length - p)) {
            layout.DrawGaiji(s, GaijiCell(text + p, length - p));
            p = std::min(p + GAIJI_MARK_BYTES, length);
            s.lineUnits = static_cast<uint8_t>(s.lineUnits + GAIJI_MARK_BYTES);
        }
        if (IsLineBreakMark(text + p, length - p)) {
            p += 2;
            layout.LineBreak(s, text, length, p);
            // Zeroing the count keeps the test below from wrapping a second time after an explicit
            // break.
            s.lineUnits = 0;
            if (layout.BreakEndsOutput()) result = WalkResult::ColumnBreak;
        }
        // With a limit of 40, twenty two-byte characters fill the line without a wrap; the next
        // one brings the count to 42 and wraps.
        if (s.lineUnits > layout.LineLimit()) WrapFullLine(s, text, p, length, layout);
        s.textIndex = static_cast<uint8_t>(std::min(p, length));
        return result;
    }
}

WalkResult WalkToStop(CScenario& s, const char* text, size_t length, CTextLayout& layout)
{
    for (;;) {
        const WalkResult result = WalkCharacter(s, text, length, layout);
        // Each Drawn result has moved the index forward, so the loop ends at the latest with
        // Complete.
        if (result != WalkResult::Drawn) return result;
    }
}
