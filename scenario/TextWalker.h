// The walk through a message text, the same in every window type: '#'
// runs an in-text command, '<' opens and closes a ruby group, every other
// character is drawn at the pen, and after it come the extra glyph, the
// line break and the wrap at the line's width with the line-start rule.
// Each window type says through its layout where and how it draws and how
// its pen moves.
//
// The walk keeps its place in CScenario.textIndex and the line's width in
// CScenario.lineUnits; it never reads past the text's length.
#pragma once

#include <cstddef>

class CScenario;

class CTextLayout {
public:
    virtual ~CTextLayout() = default;

    // Half-width units a line holds; one more unit wraps.
    virtual int LineLimit() const = 0;
    // Draws the character at ch at the pen; returns its advance and leaves
    // the pen where it is.
    virtual int DrawGlyph(CScenario& s, const char* ch) = 0;
    virtual void AdvancePen(CScenario& s, int advance) = 0;
    // Draws the extra glyph (-1: a mark without a valid cell, nothing is
    // drawn) and moves the pen past it.
    virtual void DrawGaiji(CScenario& s, int cell) = 0;
    // A line-break mark; `after` is the position just after it.
    virtual void LineBreak(CScenario& s, const char* text, size_t length, size_t after) = 0;
    // A line that is full.
    virtual void Wrap(CScenario& s) = 0;
    // The ruby fields at the first and the second '<' of a group.
    virtual void RubyStart(CScenario& s) = 0;
    virtual void RubyEnd(CScenario& s) = 0;

    // The vertical page: a page-end mark stops the output, a line break
    // ends the frame's output, and a full column at the very end of the
    // text starts no new column.
    virtual bool StopsAtPageEnd() const { return false; }
    virtual bool BreakEndsOutput() const { return false; }
    virtual bool KeepsFullLineAtEnd() const { return false; }
};

enum class WalkResult {
    Drawn,        // one character drawn, text remains
    Complete,     // the text's end reached
    VoiceQueued,  // an in-text voice command stopped the output
    PageEnd,      // a page-end mark (vertical page)
    ColumnBreak,  // a line break that ends the frame's output
};

// Walks until one character has been drawn or the walk stops.
WalkResult WalkCharacter(CScenario& s, const char* text, size_t length, CTextLayout& layout);
// Walks until the walk stops for any reason other than a drawn character.
WalkResult WalkToStop(CScenario& s, const char* text, size_t length, CTextLayout& layout);
// The length of a message text held by the engine (0 for none), at most
// the 255 bytes an instruction can carry and a zero byte.
size_t MessageLength(const char* text);
