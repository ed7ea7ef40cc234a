// Internal: one face chain at one size and direction, with its glyph cache.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "platform/Glyph.h"
#include "platform/freetype/FontMatch.h"
#include "platform/freetype/GlyphCache.h"
#include "platform/freetype/VerticalForms.h"

namespace platform::freetype {

struct SizedFontKey {
    std::string family;  // UTF-8, without the vertical '@'
    int emWidth = 0;     // pixels across the em square
    int height = 0;      // pixels down the em square: the cell
    bool vertical = false;

    bool operator==(const SizedFontKey&) const = default;
};

class CSizedFont {
public:
    // Null with *error set when no face of the chain opens at this size.
    static std::unique_ptr<CSizedFont> Create(const SizedFontKey& key, int* error);
    ~CSizedFont();
    CSizedFont(const CSizedFont&) = delete;
    CSizedFont& operator=(const CSizedFont&) = delete;

    const SizedFontKey& GetKey() const { return key_; }
    const FontMetrics& GetMetrics() const { return metrics_; }

    // The glyph of a GBK code, rendered on first use.
    const CachedGlyph& Glyph(uint16_t code) {
        const CachedGlyph* g = cache_.Find(code);
        return g ? *g : cache_.Insert(code, Render(code));
    }

    void FlushCache() { cache_.Clear(); }

private:
    struct Member {
        FaceLocation where;
        FT_Face face = nullptr;
        FT_Size size = nullptr;
        bool tried = false;
    };

    explicit CSizedFont(const SizedFontKey& key) : key_(key) {}
    int Open(Member& member);
    int FirstFace();
    bool IsFullWidth(int advance) const;
    int ComputeAscent(FT_Face face) const;

    CachedGlyph Render(uint16_t code);
    CachedGlyph Missing(uint16_t code) const;
    bool RenderCoverage(Member& member, FT_UInt index, CellBitmap* glyph, int* advance, bool* tooBig);
    CachedGlyph Finish(CellBitmap& glyph, char32_t cp, bool doubleByte, int advance, bool tooBig) const;

    SizedFontKey key_;
    FontMetrics metrics_;
    std::vector<Member> chain_;
    CGlyphCache cache_;
};

}  // namespace platform::freetype
