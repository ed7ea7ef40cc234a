#include "platform/freetype/SizedFont.h"

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Text.h"
#include "platform/freetype/FaceLibrary.h"

namespace platform::freetype {

namespace {

// Outlines only (no embedded bitmaps), light hinting: stems snap to rows
// while shapes and advances keep the face's design.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Dense ideographs that reach the top and bottom of the ideographic box.
constexpr char32_t REFERENCE_IDEOGRAPHS[] = {0x56FD, 0x9F98, 0x6C49, 0x9B31, 0x5716, 0x9F49};

// Where a narrow glyph goes in its full-width cell (spare: the cell's width
// beyond the glyph's advance): opening quotes hug the text after them,
// closing quotes the text before, everything else is centred.
int NarrowGlyphShift(char32_t cp, int spare) {
    switch (cp) {
        case 0x2018: case 0x201C: return spare;  // ‘ “
        case 0x2019: case 0x201D: return 0;      // ’ ”
        default: return spare / 2;
    }
}

}  // namespace

std::unique_ptr<CSizedFont> CSizedFont::Create(const SizedFontKey& key, int* error) {
    std::unique_ptr<CSizedFont> font(new CSizedFont(key));
    for (const auto& where : MatchFaceChain(key.family)) font->chain_.push_back(Member{where});
    *error = font->FirstFace();
    if (*error) return nullptr;
    font->metrics_.height = key.height;
    font->metrics_.ascent = font->ComputeAscent(font->chain_.front().face);
    font->metrics_.descent = key.height - font->metrics_.ascent;
    return font;
}

CSizedFont::~CSizedFont() {
    for (auto& m : chain_)
        if (m.size) FT_Done_Size(m.size);
}

// Opens the chain's faces in order until one works at this size; the faces
// before it are dropped, so the first member is the primary face.
int CSizedFont::FirstFace() {
    int error = GLYPH_ERROR_NO_FACE;
    while (!chain_.empty()) {
        error = Open(chain_.front());
        if (!error) return 0;
        chain_.erase(chain_.begin());
    }
    return error;
}

int CSizedFont::Open(Member& member) {
    member.tried = true;
    int error = 0;
    FT_Face face = CFaceLibrary::Get().OpenFace(member.where, &error);
    if (!face) return error ? error : GLYPH_ERROR_NO_FACE;
    FT_Size size = nullptr;
    error = FT_New_Size(face, &size);
    if (error) return error;
    FT_Activate_Size(size);
    // The em square is the cell: sized by its em, not by ascent + descent.
    FT_UInt width = key_.emWidth == key_.height ? 0 : static_cast<FT_UInt>(key_.emWidth);
    error = FT_Set_Pixel_Sizes(face, width, static_cast<FT_UInt>(key_.height));
    if (error) {
        FT_Done_Size(size);
        return error;
    }
    member.face = face;
    member.size = size;
    return 0;
}

// The baseline sits so that the ideographs' box (measured on dense
// ideographs, in font units) is centred in the cell; a face without
// ideographs uses its typographic ascent and descent.
int CSizedFont::ComputeAscent(FT_Face face) const {
    long top = LONG_MIN, bottom = LONG_MAX;
    for (char32_t cp : REFERENCE_IDEOGRAPHS) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE)) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        top = std::max<long>(top, m.horiBearingY);
        bottom = std::min<long>(bottom, m.horiBearingY - m.height);
    }
    double em = face->units_per_EM ? face->units_per_EM : 1000;
    double ascentUnits = 0;
    if (top > bottom) {
        ascentUnits = top + (em - (top - bottom)) / 2.0;
    } else {
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        double asc = os2 ? os2->sTypoAscender : face->ascender;
        double desc = os2 ? -os2->sTypoDescender : -face->descender;
        ascentUnits = asc + desc > 0 ? em * asc / (asc + desc) : em * 0.8;
    }
    long ascent = std::lround(key_.height * ascentUnits / em);
    return static_cast<int>(std::clamp<long>(ascent, 0, key_.height));
}

bool CSizedFont::IsFullWidth(int advance) const { return advance * 4 >= key_.emWidth * 3; }

// A double-byte character fills a full cell, as in the face the engine was
// made with: it takes the first face of the primary face's file that draws
// it full-width, else the first face that has it at all (then centred).
CachedGlyph CSizedFont::Render(uint16_t code) {
    char32_t cp = GbkCharToUnicode(code);
    if (!cp) return Missing(code);
    bool doubleByte = code > 0xFF;
    CellBitmap glyph;
    int advance = 0;
    bool tooBig = false, found = false;
    for (auto& m : chain_) {
        if (found && m.where.file != chain_.front().where.file) break;
        if (!m.tried) Open(m);
        FT_UInt index = m.face ? FT_Get_Char_Index(m.face, cp) : 0;
        CellBitmap g;
        int adv = 0;
        bool big = false;
        if (!index || !RenderCoverage(m, index, &g, &adv, &big)) continue;
        bool fits = !doubleByte || IsFullWidth(adv);
        if (!found || fits) {
            glyph = std::move(g);
            advance = adv;
            tooBig = big;
            found = true;
        }
        if (fits) break;
    }
    if (!found) return Missing(code);
    return Finish(glyph, cp, doubleByte, advance, tooBig);
}

// A character no face has: nothing to draw, the pen moves by the cell.
CachedGlyph CSizedFont::Missing(uint16_t code) const {
    CachedGlyph g;
    bool full = code > 0xFF;
    if (key_.vertical)
        g.metrics.cellIncY = static_cast<int16_t>(full ? key_.height : key_.height / 2);
    else
        g.metrics.cellIncX = static_cast<int16_t>(full ? key_.emWidth : key_.emWidth / 2);
    return g;
}

bool CSizedFont::RenderCoverage(Member& member, FT_UInt index, CellBitmap* glyph, int* advance, bool* tooBig) {
    FT_Face face = member.face;
    FT_Activate_Size(member.size);
    if (FT_Load_Glyph(face, index, LOAD_FLAGS)) return false;
    FT_GlyphSlot slot = face->glyph;
    *advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    uint32_t w = static_cast<uint32_t>((((box.xMax + 63) & -64) - (box.xMin & -64)) >> 6) + 1;
    uint32_t h = static_cast<uint32_t>((((box.yMax + 63) & -64) - (box.yMin & -64)) >> 6) + 1;
    if (uint64_t(GlyphPitch(w)) * h > GLYPH_BUFFER_SIZE || uint64_t(GlyphPitch(h)) * w > GLYPH_BUFFER_SIZE) {
        *tooBig = true;
        glyph->left = static_cast<int>(box.xMin >> 6);
        glyph->top = metrics_.ascent - static_cast<int>((box.yMax + 63) >> 6);
        glyph->width = static_cast<int>(w);
        glyph->rows = static_cast<int>(h);
        return true;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch < 0) return false;
    glyph->width = static_cast<int>(bm.width);
    glyph->rows = static_cast<int>(bm.rows);
    glyph->left = slot->bitmap_left;
    glyph->top = metrics_.ascent - slot->bitmap_top;
    glyph->coverage.resize(size_t(bm.width) * bm.rows);
    for (unsigned r = 0; r < bm.rows; ++r)
        std::copy_n(bm.buffer + size_t(r) * bm.pitch, bm.width, glyph->coverage.begin() + size_t(r) * bm.width);
    return true;
}

// Places the coverage in the font's direction and makes both level scales.
CachedGlyph CSizedFont::Finish(CellBitmap& glyph, char32_t cp, bool doubleByte, int advance, bool tooBig) const {
    CachedGlyph g;
    g.present = true;
    if (doubleByte) {
        if (advance < key_.emWidth) glyph.left += NarrowGlyphShift(cp, key_.emWidth - advance);
        advance = key_.emWidth;
    }
    bool halfWidth = !doubleByte && !IsFullWidth(advance);
    if (key_.vertical) {
        switch (FindVerticalForm(cp, halfWidth)) {
            case VerticalForm::Turn: TurnClockwise(glyph, key_.height); break;
            case VerticalForm::TopRight: MoveToTopRight(glyph, key_.emWidth, key_.height); break;
            case VerticalForm::Upright: break;
        }
        g.metrics.cellIncY = static_cast<int16_t>(halfWidth ? advance : key_.height);
    } else {
        g.metrics.cellIncX = static_cast<int16_t>(std::clamp(advance, -32768, 32767));
    }
    g.metrics.originX = glyph.left;
    g.metrics.originY = metrics_.ascent - glyph.top;
    if (glyph.width <= 0 || glyph.rows <= 0) return g;
    g.metrics.blackBoxX = static_cast<uint32_t>(glyph.width);
    g.metrics.blackBoxY = static_cast<uint32_t>(glyph.rows);
    if (tooBig) return g;
    g.pitch = GlyphPitch(g.metrics.blackBoxX);
    g.gray65.assign(size_t(g.pitch) * glyph.rows, 0);
    g.gray17.assign(size_t(g.pitch) * glyph.rows, 0);
    for (int r = 0; r < glyph.rows; ++r) {
        for (int c = 0; c < glyph.width; ++c) {
            uint8_t v = glyph.coverage[size_t(r) * glyph.width + c];
            g.gray65[size_t(r) * g.pitch + c] = CoverageToGray65(v);
            g.gray17[size_t(r) * g.pitch + c] = CoverageToGray17(v);
        }
    }
    return g;
}

}  // namespace platform::freetype
