#include "graphics/GlyphFont.h"

#include <algorithm>
#include <cstdio>

#include "graphics/Dib.h"
#include "platform/MessageBox.h"

CGlyphFont* g_font = nullptr;

namespace {

using platform::GlyphDrawKind;
using platform::GlyphFormat;

bool IsFullWidthSpace(const char* text) {
    return static_cast<uint8_t>(text[0]) == 0xA1 && static_cast<uint8_t>(text[1]) == 0xA1;
}

// A lead byte and its trail byte as lead * 256 + trail, else the byte alone.
uint16_t CharCode(const char* text) {
    uint8_t first = static_cast<uint8_t>(text[0]);
    if (!IsGbkLeadByte(first)) return first;
    return static_cast<uint16_t>(first << 8 | static_cast<uint8_t>(text[1]));
}

// Weight of the old pixel for a glyph level: 256 - 4v (65 levels) or
// 256 - 16v (17 levels), modulo 256, so a fully covered pixel keeps none.
constexpr uint32_t OldWeight65(uint8_t v) { return (256u - 4u * v) & 0xFFu; }
constexpr uint32_t OldWeight17(uint8_t v) { return (256u - 16u * v) & 0xFFu; }

// p := (C * (255 - l) + p * l) / 256, rounded down.
inline uint8_t Step(uint32_t c, uint32_t p, uint32_t l) { return static_cast<uint8_t>((c * (255 - l) + p * l) >> 8); }

// The part of the glyph box that lies inside the picture, in glyph
// coordinates, and the picture position of the box's top-left pixel.
struct GlyphClip {
    int left, top, right, bottom;  // glyph columns [left, right), rows [top, bottom)
    long long boxX, boxY;          // picture position of glyph pixel (0, 0)
};

bool ClipGlyph(const CDib& dst, long long boxX, long long boxY, uint32_t w, uint32_t h, GlyphClip* clip) {
    long long width = dst.GetWidth(), height = dst.GetHeight();
    long long left = std::max(0LL, -boxX), top = std::max(0LL, -boxY);
    long long right = std::min<long long>(w, width - boxX), bottom = std::min<long long>(h, height - boxY);
    if (left >= right || top >= bottom) return false;
    *clip = GlyphClip{int(left), int(top), int(right), int(bottom), boxX, boxY};
    return true;
}

// Blends the clipped glyph: passes steps per pixel over the first
// channels bytes (B, G, R and, with 4, A) toward the colour.
template <uint32_t (*Weight)(uint8_t), int channels, int passes>
void Blend(CDib& dst, const platform::GlyphBitmap& glyph, const GlyphClip& clip, uint32_t colour) {
    const uint32_t c[4] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255};
    for (int r = clip.top; r < clip.bottom; ++r) {
        const uint8_t* levels = glyph.bits + size_t(r) * glyph.pitch;
        uint8_t* p = dst.GetPixelAddress(int(clip.boxX + clip.left), int(clip.boxY + r));
        for (int col = clip.left; col < clip.right; ++col, p += 4) {
            uint8_t v = levels[col];
            if (!v) continue;
            uint32_t l = Weight(v);
            for (int pass = 0; pass < passes; ++pass)
                for (int k = 0; k < channels; ++k) p[k] = Step(c[k], p[k], l);
        }
    }
}

}  // namespace

CGlyphFont::CGlyphFont(void* window) : window(window) {}

CGlyphFont::~CGlyphFont() = default;

void CGlyphFont::CreateFont(int height, int vertical) {
    font.reset();
    this->height = height;
    platform::GlyphFontDesc desc;
    desc.height = height;
    desc.width = height / 2;
    desc.escapement = vertical == 1 ? platform::GLYPH_ESCAPEMENT_DOWN : 0;
    desc.orientation = 0;
    desc.weight = platform::GLYPH_WEIGHT_NORMAL;
    desc.charSet = platform::GLYPH_CHARSET_GB2312;
    desc.faceName = vertical == 1 ? FACE_NAME_VERTICAL : FACE_NAME;
    int error = 0;
    font = platform::CreateGlyphFont(desc, &error);
    metrics = font ? font->GetMetrics() : platform::FontMetrics{};
    if (!font) {
        char text[32];
        std::snprintf(text, sizeof text, "[%d]", error);
        platform::ShowMessageBox(text, "CreateFont", platform::MB_OK);
    }
}

int CGlyphFont::DrawChar(CDib* dst, int x, int y, const char* text, int colour) {
    return Draw(dst, x, y, text, static_cast<uint32_t>(colour), GlyphDrawKind::Normal);
}

int CGlyphFont::DrawCharBold(CDib* dst, int x, int y, const char* text, int colour) {
    return Draw(dst, x, y, text, static_cast<uint32_t>(colour), GlyphDrawKind::Bold);
}

int CGlyphFont::DrawCharNoAlpha(CDib* dst, int x, int y, const char* text, int colour) {
    return Draw(dst, x, y, text, static_cast<uint32_t>(colour), GlyphDrawKind::NoAlpha);
}

int CGlyphFont::DrawCharAlt(CDib* dst, int x, int y, const char* text, int colour) {
    return Draw(dst, x, y, text, static_cast<uint32_t>(colour), GlyphDrawKind::Alt);
}

// Without a font, or for a character no face has, the glyph is empty and
// the cell is a full or half cell of the font height.
bool CGlyphFont::FetchGlyph(uint16_t code, GlyphFormat format, platform::GlyphBitmap* glyph) {
    *glyph = platform::GlyphBitmap{};
    if (font) return font->GetGlyph(code, format, glyph);
    glyph->metrics.cellIncX = static_cast<int16_t>(code > 0xFF ? height : height / 2);
    return false;
}

int CGlyphFont::Draw(CDib* dst, int x, int y, const char* text, uint32_t colour, GlyphDrawKind kind) {
    if (!text) return 0;
    if (IsFullWidthSpace(text)) return height;
    uint16_t code = CharCode(text);
    bool grey65 = kind == GlyphDrawKind::Normal || kind == GlyphDrawKind::Alt;
    platform::GlyphBitmap glyph;
    bool present = FetchGlyph(code, grey65 ? GlyphFormat::Gray65 : GlyphFormat::Gray17, &glyph);
    if (font) font->NoteDraw(code, x, y, kind, colour);
    int advance = kind == GlyphDrawKind::Bold ? height : glyph.metrics.cellIncX;
    GlyphClip clip;
    if (!present || !glyph.bits || !dst || !dst->GetBits() ||
        !ClipGlyph(*dst, (long long)x + glyph.metrics.originX, (long long)y + metrics.ascent - glyph.metrics.originY,
                   glyph.metrics.blackBoxX, glyph.metrics.blackBoxY, &clip))
        return advance;
    switch (kind) {
        case GlyphDrawKind::Normal:
        case GlyphDrawKind::Alt: Blend<OldWeight65, 4, 1>(*dst, glyph, clip, colour); break;
        case GlyphDrawKind::Bold: Blend<OldWeight17, 4, 2>(*dst, glyph, clip, colour); break;
        case GlyphDrawKind::NoAlpha: Blend<OldWeight17, 3, 1>(*dst, glyph, clip, colour); break;
    }
    return advance;
}
