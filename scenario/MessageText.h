// The format of message texts: GBK byte strings in which a byte with its
// high bit set begins a two-byte character, byte-pair marks for speaker
// lines, line breaks, extra glyphs and vertical page ends, '<' ruby groups
// and '#' in-text commands.  Every test here looks at the bytes it is given
// and no further: callers pass how many bytes remain, so a text that stops
// in the middle of a mark or a character never reads past its end.
#pragma once

#include <cstddef>
#include <cstdint>

// Byte pairs of the marks.
constexpr uint8_t MARK_SPEAKER[2] = {0xA3, 0xA3};     // a speaker-name line
constexpr uint8_t MARK_LINE_BREAK[2] = {0xA1, 0xE7};  // next line (next column)
constexpr uint8_t MARK_GAIJI[2] = {0x81, 0xE8};       // extra glyph, two digits follow
constexpr uint8_t MARK_PAGE_END[2] = {0x81, 0xAB};    // end of a vertical page
constexpr uint8_t MARK_DOWN_ARROW[2] = {0xA1, 0xFD};  // skipped by the back-log and save slots

constexpr char TEXT_COMMAND = '#';
constexpr char TEXT_RUBY = '<';
constexpr char TEXT_RUBY_END = '>';

// Text colours of the two speakers the engine knows, and the default.
constexpr int32_t TEXT_WHITE = 0xFFFFFF;
constexpr int32_t TEXT_COLOR_HERO = 0xA8BFF2;
constexpr int32_t TEXT_COLOR_HEROINE = 0xFAD7DC;
// "主人公" and the heroine's name, GBK.
constexpr const char* SPEAKER_HERO = "\xD6\xF7\xC8\xCB\xB9\xAB";
constexpr const char* SPEAKER_HEROINE = "\xD0\xA1\xD1\xA9";

// Extra-glyph sheet cells.
constexpr int GAIJI_CELL = 24;
constexpr int GAIJI_MARK_BYTES = 4;  // the mark and its two digits

bool IsLeadByte(char c);
// The two-byte tests need both bytes; with fewer than two left they are
// false.
bool IsLineBreakMark(const char* p, size_t left);
bool IsDownArrowMark(const char* p, size_t left);
bool IsPageEndMark(const char* p, size_t left);
bool IsSpeakerMark(const char* p, size_t left);
bool IsGaijiMark(const char* p, size_t left);
// True when the pair at p is one of the 29 characters that never begin a
// line (small kana, closing brackets and quotes, punctuation), compared as
// raw GBK byte pairs.
bool IsLineStartForbidden(const char* p, size_t left);

// The forms of the tests on zero-terminated text: the scan stops at the
// terminator.
bool IsLineBreakMark(const char* p);
bool IsDownArrowMark(const char* p);
bool IsLineStartForbidden(const char* p);

// The cell number of the extra glyph whose mark is at p (10 x first digit +
// second digit), or -1 when the mark is cut off or its digits are not
// digits.
int GaijiCell(const char* p, size_t left);

// Bytes of the character at p: 2 for a lead byte with its trail byte, 1
// for a single byte, 0 when a lead byte has no trail byte left.
int CharBytes(const char* p, size_t left);

// Copies at most n bytes of src (stopping at a zero byte) into dst of size
// bytes, cut back to a character boundary so that no lead byte is left
// without its trail byte; dst is cleared first and always terminated.
// Returns the bytes copied.
size_t CopyTextBounded(char* dst, size_t size, const char* src, size_t n);

// Whether two zero-terminated names are equal with A-Z and a-z taken as the
// same; bytes of two-byte characters compare exactly.
bool EqualsIgnoreCase(const char* a, const char* b);
// The same for the first n bytes of both (shorter names must match to
// their end).
bool EqualsIgnoreCaseN(const char* a, const char* b, size_t n);

// The file name of a sound named in a text or instruction: the name's file
// part without its extension, plus ".ogg", cut to fit size bytes.
void SoundFileName(char* dst, size_t size, const char* name, size_t n);
