// The glyph renderer: one font at a time (a Chinese face, horizontal or
// vertical) and GBK characters drawn one by one from its grey-level glyphs
// into pictures, blended in a given colour.  It knows nothing of lines,
// wrapping or text marks: callers place each character by its cell's
// top-left corner and advance their pen by the returned width.
//
// The alpha byte of every drawn pixel moves toward 255, so text drawn into
// a transparent picture (alpha 0) becomes an alpha mask for
// CDib::AlphaRect.  Each glyph is clipped to the destination picture.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Glyph.h"

class CDib;

// Whether b leads a two-byte character of the GBK code page (0x81 to
// 0xFE); the byte after it is its trail byte.  0x80 and 0xFF stand alone.
constexpr bool IsGbkLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

class CGlyphFont {
public:
    // The face of every font the renderer makes ("黑体", GBK), and its
    // vertical form ("@黑体").
    static constexpr const char* FACE_NAME = "\xBA\xDA\xCC\xE5";
    static constexpr const char* FACE_NAME_VERTICAL = "@\xBA\xDA\xCC\xE5";

    explicit CGlyphFont(void* window = nullptr);
    ~CGlyphFont();
    CGlyphFont(const CGlyphFont&) = delete;
    CGlyphFont& operator=(const CGlyphFont&) = delete;

    // Replaces the font: height pixels, vertical when vertical is 1.  A font
    // that cannot be made is reported by a message box, and drawing then
    // draws nothing and advances by the cell.
    void CreateFont(int height, int vertical);

    // Each draws the character at text (one GBK character: a lead byte
    // 0x81-0xFE and its trail byte, or a single byte) with its cell's
    // top-left at (x, y) of dst in colour 0x00RRGGBB.  The full-width space
    // (A1 A1) is never drawn: all four return the font height for it.
    //
    // 65 levels; returns the cell increment across (0 in a vertical font,
    // whose text advances downward by DrawCharBold's font height).
    int DrawChar(CDib* dst, int x, int y, const char* text, int colour);
    // 17 levels, each pixel blended twice: a heavier glyph.  Returns the
    // font height.
    int DrawCharBold(CDib* dst, int x, int y, const char* text, int colour);
    // 17 levels, colour bytes only: alpha bytes are kept.  Returns the cell
    // increment.
    int DrawCharNoAlpha(CDib* dst, int x, int y, const char* text, int colour);
    // The same pixels and result as DrawChar.
    int DrawCharAlt(CDib* dst, int x, int y, const char* text, int colour);

    int GetHeight() const { return height; }
    int GetAscent() const { return metrics.ascent; }
    bool HasFont() const { return font != nullptr; }

private:
    int Draw(CDib* dst, int x, int y, const char* text, uint32_t colour, platform::GlyphDrawKind kind);
    bool FetchGlyph(uint16_t code, platform::GlyphFormat format, platform::GlyphBitmap* glyph);

    std::unique_ptr<platform::CPlatformFont> font;  // null before the first CreateFont and after a failed one
    int32_t height = 0;                              // as given to CreateFont
    platform::FontMetrics metrics;                   // of the current font (its ascent places glyphs)
    [[maybe_unused]] void* window = nullptr;  // the window the font was made for
};

// The renderer of the game, made and deleted by the window procedure.
extern CGlyphFont* g_font;
