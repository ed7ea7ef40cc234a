// Text encodings of the game: its story text is GBK, a few internal strings
// are Shift-JIS (code page 932).  Message boxes and host file names take
// UTF-8; glyph lookup takes Unicode code points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// GBK bytes to UTF-8.  Decoded as GB18030, which accepts every code of the
// Windows GBK code page that glibc's GBK table rejects; the single byte 0x80
// is the euro sign there.  Undecodable bytes become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// One GBK character (a single byte below 0x80, or lead << 8 | trail) to a
// code point; 0 when it does not decode.
char32_t GbkCharToUnicode(uint16_t code);

// Shift-JIS (CP932) bytes to UTF-8; undecodable bytes become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to GBK bytes (for strings the engine keeps in GBK); characters
// without a GBK code become '?'.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace platform
