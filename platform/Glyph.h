// Glyph outlines: fonts by height, direction and face name, and per
// character the grey-level bitmap and metrics the glyph renderer blends
// into pictures.
//
// A font is asked for like the system font call the engine was written
// against (height, width, escapement, weight, character set, face name in
// GBK bytes).  A face name that begins with '@' is the vertical form of the
// face: ideographs stay upright, half-width characters and a few marks
// (brackets, dashes, the ellipsis) are turned a quarter clockwise, and the
// comma and full stop move to the top-right of their cell.
//
// Per GBK character the font gives the black box (the bitmap's size), the
// box's origin relative to the pen point on the baseline, the cell
// increment and one byte per pixel of grey level, 0 to 64 or 0 to 16, with
// rows padded to a multiple of 4 bytes.
//
// The real source is FreeType over fontconfig's match for the face (with a
// fallback chain of faces for characters the first one lacks) and keeps
// every rendered glyph in a cache.  Tests install a deterministic source
// instead (platform/headless/TestGlyphs.h).  Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Font request values, with the numbers of the system they stand for.
constexpr int GLYPH_WEIGHT_NORMAL = 400;
constexpr int GLYPH_CHARSET_GB2312 = 134;
constexpr int GLYPH_ESCAPEMENT_DOWN = 2700;  // tenths of a degree: text runs downward

// The largest bitmap a glyph request hands out, in bytes (rows padded).
// A bigger glyph is reported without a bitmap.
constexpr uint32_t GLYPH_BUFFER_SIZE = 65536;

// Error numbers of a failed font request, beside FreeType's own (positive).
constexpr int GLYPH_ERROR_NO_FACE = 2;        // no face matches, no face file opens
constexpr int GLYPH_ERROR_BAD_SIZE = 87;      // height or width out of range

struct GlyphFontDesc {
    int height = 0;      // pixels; the face's em square is the cell
    int width = 0;       // average (half-width) character width; 0: height / 2
    int escapement = 0;  // tenths of a degree
    int orientation = 0;
    int weight = GLYPH_WEIGHT_NORMAL;
    int charSet = GLYPH_CHARSET_GB2312;
    std::string faceName;  // GBK bytes, "@" first for the vertical form

    bool IsVertical() const { return !faceName.empty() && faceName[0] == '@'; }
};

// The font as a whole.
struct FontMetrics {
    int height = 0;   // the cell height: the requested height
    int ascent = 0;   // rows from the cell's top to the baseline
    int descent = 0;  // height - ascent
};

// Grey-level formats of a glyph request.
enum class GlyphFormat : uint8_t {
    Gray17 = 5,  // levels 0 to 16
    Gray65 = 6,  // levels 0 to 64
};

struct GlyphMetrics {
    uint32_t blackBoxX = 0;  // bitmap width in pixels; 0 when there is nothing to draw
    uint32_t blackBoxY = 0;  // bitmap height in rows
    int32_t originX = 0;     // box left, right of the pen point
    int32_t originY = 0;     // box top, above the baseline (so its row is ascent - originY)
    int16_t cellIncX = 0;    // pen advance to the right (0 in a vertical font)
    int16_t cellIncY = 0;    // pen advance downward (0 in a horizontal font)
};

struct GlyphBitmap {
    GlyphMetrics metrics;
    uint32_t pitch = 0;            // bytes per row, a multiple of 4
    const uint8_t* bits = nullptr; // blackBoxY rows of pitch bytes; null when the box is empty
};

// How the glyph renderer drew a character; test sources log it.
enum class GlyphDrawKind : uint8_t { Normal, Bold, NoAlpha, Alt };

class CPlatformFont {
public:
    virtual ~CPlatformFont() = default;

    virtual const GlyphFontDesc& GetDesc() const = 0;
    virtual const FontMetrics& GetMetrics() const = 0;

    // Fills *out with the glyph of a GBK character (a byte below 0x80, or
    // lead << 8 | trail).  Returns false when no face of the font has the
    // character: then the box is empty and the cell increment is the cell
    // (full width for a double-byte code, half width for a single byte), so
    // the caller draws nothing and moves on.  A glyph too big for
    // GLYPH_BUFFER_SIZE is returned with its metrics and no bitmap.  The
    // bits stay valid until the next request to any font.
    virtual bool GetGlyph(uint16_t code, GlyphFormat format, GlyphBitmap* out) = 0;

    // Told of each character drawn with this font, with the cell's top-left
    // corner in the destination picture.  The real source ignores it; the
    // test source keeps a log for layout tests.
    virtual void NoteDraw(uint16_t code, int x, int y, GlyphDrawKind kind, uint32_t colour) {
        (void)code, (void)x, (void)y, (void)kind, (void)colour;
    }
};

class CGlyphSource {
public:
    virtual ~CGlyphSource() = default;
    // Null with *error set when the font cannot be made.
    virtual std::unique_ptr<CPlatformFont> CreateFont(const GlyphFontDesc& desc, int* error) = 0;
    // Drops every cached glyph (memory; benchmarks of the uncached path).
    virtual void FlushCaches() {}
};

// Creates a font from the current glyph source.  On failure returns null
// and stores an error number in *error (when error is not null).
std::unique_ptr<CPlatformFont> CreateGlyphFont(const GlyphFontDesc& desc, int* error = nullptr);

// The current source: FreeType unless another is installed.  Installing
// null puts FreeType back.  Fonts made by a source stay usable after it is
// replaced.
void SetGlyphSource(CGlyphSource* source);
CGlyphSource& GetGlyphSource();
CGlyphSource& GetFreeTypeGlyphSource();

void FlushGlyphCaches();

// FreeType coverage (0 to 255) to the two level scales, rounded.
constexpr uint8_t CoverageToGray65(uint8_t v) { return static_cast<uint8_t>((v * 64 + 127) / 255); }
constexpr uint8_t CoverageToGray17(uint8_t v) { return static_cast<uint8_t>((v * 16 + 127) / 255); }

// Rows padded to 4 bytes.
constexpr uint32_t GlyphPitch(uint32_t width) { return (width + 3) & ~3u; }

}  // namespace platform
