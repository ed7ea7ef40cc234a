// Tests of the message-text format, bounded copies and name helpers.
#include "scenario/MessageText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "resource/Folders.h"

namespace {

// The characters that never begin a line, as GBK byte pairs: small kana,
// closing brackets and quotes, punctuation and the star.
constexpr uint8_t LINE_START_FORBIDDEN[][2] = {
    {0xA5, 0xA1}, {0xA1, 0xA2}, {0xA1, 0xA3}, {0xA5, 0xA3}, {0xA5, 0xA5},  // ァ 、 。 ィ ゥ
    {0xA5, 0xA7}, {0xA3, 0xBF}, {0xA5, 0xA9}, {0xA3, 0xA1}, {0xA1, 0xB9},  // ェ ？ ォ ！ 」
    {0xA1, 0xBB}, {0xA5, 0xE3}, {0xA5, 0xE5}, {0xA5, 0xE7}, {0xA1, 0xEE},  // 』 ャ ュ ョ ☆
    {0xA4, 0xA1}, {0xA4, 0xA3}, {0xA5, 0xC3}, {0xA4, 0xA5}, {0xA4, 0xA7},  // ぁ ぃ ッ ぅ ぇ
    {0xA4, 0xA9}, {0xA4, 0xC3}, {0xA4, 0xE3}, {0xA4, 0xE5}, {0xA4, 0xE7},  // ぉ っ ゃ ゅ ょ
    {0xA3, 0xA9}, {0xA3, 0xAC}, {0xA1, 0xB1}, {0xA1, 0xAD},                // ） ， ” …
};
static_assert(std::size(LINE_START_FORBIDDEN) == 29);

// The count is tested before the bytes, so with one byte left p[1] is not read.
bool IsPair(const char* p, size_t left, const uint8_t (&pair)[2])
{
    return p != nullptr && left >= 2 && static_cast<uint8_t>(p[0]) == pair[0] &&
           static_cast<uint8_t>(p[1]) == pair[1];
}

// Bytes left before the terminator, looking at no more than two.
size_t PairLeft(const char* p)
{
    // The second byte is read only once the first is known not to be the terminator. A text of one
    // byte gives 1, which fails every pair test.
    if (p == nullptr || p[0] == 0) return 0;
    return p[1] == 0 ? 1 : 2;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsLeadByte(char c) { return (static_cast<uint8_t>(c) & 0x80) != 0; }

bool IsLineBreakMark(const char* p, size_t left) { return IsPair(p, left, MARK_LINE_BREAK); }
bool IsDownArrowMark(const char* p, size_t left) { return IsPair(p, left, MARK_DOWN_ARROW); }
bool IsPageEndMark(const char* p, size_t left) { return IsPair(p, left, MARK_PAGE_END); }
bool IsSpeakerMark(const char* p, size_t left) { return IsPair(p, left, MARK_SPEAKER); }
bool IsGaijiMark(const char* p, size_t left) { return IsPair(p, left, MARK_GAIJI); }

bool IsLineStartForbidden(const char* p, size_t left)
{
    for (const auto& pair : LINE_START_FORBIDDEN) {
        if (IsPair(p, left, pair)) return true;
    }
    return false;
}

bool IsLineBreakMark(const char* p) { return IsLineBreakMark(p, PairLeft(p)); }
bool IsDownArrowMark(const char* p) { return IsDownArrowMark(p, PairLeft(p)); }
bool IsLineStartForbidden(const char* p) { return IsLineStartForbidden(p, PairLeft(p)); }

int GaijiCell(const char* p, size_t left)
{
    // The mark test alone needs two bytes; the digits need all four. Digits '0' and '7' give cell
    // 7, so the result lies between 0 and 99.
    if (!IsGaijiMark(p, left) || left < GAIJI_MARK_BYTES) return -1;
    if (!IsDigit(p[2]) || !IsDigit(p[3])) return -1;
    return (p[2] - '0') * 10 + (p[3] - '0');
}

int CharBytes(const char* p, size_t left)
{
    if (left == 0) return 0;
    if (!IsLeadByte(p[0])) return 1;
    return left >= 2 ? 2 : 0;
}

size_t CopyTextBounded(char* dst, size_t size, const char* src, size_t n)
{
    if (dst == nullptr || size == 0) return 0;
    std::memset(dst, 0, size);
    if (src == nullptr) return 0;
    // One byte is kept back for the terminator, which the clearing above has already written.
    const size_t limit = std::min(n, size - 1);
    size_t at = 0;
    while (at < limit && src[at] != 0) {
        const int bytes = IsLeadByte(src[at]) ? 2 : 1;
        // With size 6 and three two-byte characters the limit is 5: two characters bring at to 4,
        // the third would end at 6, so 4 bytes are copied.
        if (at + static_cast<size_t>(bytes) > limit) break;
        // A lead byte directly before the terminator is dropped, as it has no trail byte.
        if (bytes == 2 && src[at + 1] == 0) break;
        at += static_cast<size_t>(bytes);
    }
    std::memcpy(dst, src, at);
    return at;
}

bool EqualsIgnoreCaseN(const char* a, const char* b, size_t n)
{
    // Two null names are equal; a null and a real name are not.
    if (a == nullptr || b == nullptr) return a == b;
    size_t i = 0;
    while (i < n) {
        // Names are equal here only if both end at the same byte, so a name does not match a
        // longer one that begins with it.
        if (a[i] == 0 || b[i] == 0) return a[i] == b[i];
        // A GBK trail byte can have the value of an ASCII letter. Folding it would make different
        // characters equal, such as 0x81 0x41 and 0x81 0x61, so the pair is stepped over as a
        // whole.
        if (IsLeadByte(a[i])) {
            // Both bytes of a two-byte character compare as they stand.
            if (a[i] != b[i]) return false;
            ++i;
            // The limit may fall between the two bytes of a character; the lead bytes then decide.
            if (i >= n) return true;
            if (a[i] != b[i]) return false;
            // Both names end after a lead byte; going on would read past their terminators.
            if (a[i] == 0) return true;
            ++i;
            continue;
        }
        const char ca = IsAsciiLetter(a[i]) ? FoldAscii(a[i]) : a[i];
        const char cb = IsAsciiLetter(b[i]) ? FoldAscii(b[i]) : b[i];
        if (ca != cb) return false;
        ++i;
    }
    return true;
}

// The count is out of reach, so the terminators end the comparison.
bool EqualsIgnoreCase(const char* a, const char* b) { return EqualsIgnoreCaseN(a, b, SIZE_MAX); }

void SoundFileName(char* dst, size_t size, const char* name, size_t n)
{
    // The name may be a piece of a longer text, so the search for its end stops after n bytes. A
    // null name is taken as empty.
    const size_t length = name != nullptr ? strnlen(name, n) : 0;
    // The extension is replaced whatever it was: "door.wav" becomes "door.ogg".
    const std::string file = StripDirectoryAndExtension(std::string_view(name ? name : "", length)) + ".ogg";
    CopyTextBounded(dst, size, file.c_str(), file.size());
}
