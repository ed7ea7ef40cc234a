// Internal: the rendered glyphs of one sized font, by GBK code.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/Glyph.h"

namespace platform::freetype {

struct CachedGlyph {
    bool present = false;  // some face has the character
    GlyphMetrics metrics;
    uint32_t pitch = 0;
    std::vector<uint8_t> gray65;  // empty when the box is empty or too big
    std::vector<uint8_t> gray17;
};

// Two-level table over the 16-bit code: a lookup is two loads.  The cache
// empties itself when it grows past its byte budget, so a long run over
// many sizes stays bounded.
class CGlyphCache {
public:
    static constexpr size_t BYTE_BUDGET = 16u << 20;

    const CachedGlyph* Find(uint16_t code) const {
        const auto& page = pages_[code >> 8];
        if (!page) return nullptr;
        int32_t slot = (*page)[code & 0xFF];
        return slot < 0 ? nullptr : &glyphs_[slot];
    }

    const CachedGlyph& Insert(uint16_t code, CachedGlyph glyph);
    void Clear();

private:
    using Page = std::array<int32_t, 256>;
    std::array<std::unique_ptr<Page>, 256> pages_;
    std::deque<CachedGlyph> glyphs_;
    size_t bytes_ = 0;
};

}  // namespace platform::freetype
