// A deterministic glyph source for tests: fixed boxes and levels instead of
// a real face, and a log of every character drawn, where and with which
// font, so that tests can check blend arithmetic, placement and text layout
// exactly.
//
// Default glyphs, for a font of height h:
//   ascent  = h * 3 / 4, descent = h - ascent;
//   a double-byte code has a cell h wide, a single byte one h / 2 wide;
//   the box fills the cell but for a 1-pixel margin on every side: it is
//   (cell - 2) x (h - 2) with its top-left pixel at (x + 1, y + 1) of the
//   cell's top-left (x, y), every level full (64, or 16 for 17 levels);
//   horizontal fonts advance by the cell in x, vertical ones ("@" faces)
//   by the cell in y (cellIncX 0).
// Tests can give a code a glyph of their own or make it missing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Glyph.h"

namespace platform::headless {

struct TestGlyph {
    uint32_t boxX = 0;
    uint32_t boxY = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int16_t cellIncX = 0;
    int16_t cellIncY = 0;
    // boxX * boxY levels of 0 to 64, row by row without padding; the
    // 17-level bitmap holds (level + 2) / 4.
    std::vector<uint8_t> levels;
};

struct GlyphDrawRecord {
    uint16_t code = 0;
    int x = 0;  // the cell's top-left corner in the destination picture
    int y = 0;
    int height = 0;  // the font's height as requested
    bool vertical = false;
    GlyphDrawKind kind = GlyphDrawKind::Normal;
    uint32_t colour = 0;

    bool operator==(const GlyphDrawRecord&) const = default;
};

// Installs the test source as the glyph source (fresh: default glyphs, no
// error, empty logs); uninstalling puts FreeType back.  Fonts made by the
// test source keep working after it is uninstalled.
void InstallTestGlyphs();
void UninstallTestGlyphs();

// Installs for the life of the object.
class CTestGlyphsScope {
public:
    CTestGlyphsScope() { InstallTestGlyphs(); }
    ~CTestGlyphsScope() { UninstallTestGlyphs(); }
    CTestGlyphsScope(const CTestGlyphsScope&) = delete;
    CTestGlyphsScope& operator=(const CTestGlyphsScope&) = delete;
};

// Every font of the test source gives this glyph for the code.
void SetTestGlyph(uint16_t code, const TestGlyph& glyph);
// No font of the test source has the code.
void SetTestGlyphMissing(uint16_t code);
// Font requests fail with this error number from now on (0: they succeed).
void SetTestFontError(int error);

int TestFontAscent(int height);
// The default glyph of a code for a font of the given height and direction.
TestGlyph DefaultTestGlyph(uint16_t code, int height, bool vertical);

// Every character drawn since the last clear, in order.
const std::vector<GlyphDrawRecord>& GlyphDrawLog();
void ClearGlyphDrawLog();

// Every font requested since the install (failed requests too), in order.
const std::vector<GlyphFontDesc>& GlyphFontLog();

}  // namespace platform::headless
