/*
 * Stores glyphs in a deque and finds them through pages of slot numbers, where -1 marks a code
 * without a glyph.
 */
#include "platform/freetype/GlyphCache.h"

namespace platform::freetype {

const CachedGlyph& CGlyphCache::Insert(uint16_t code, CachedGlyph glyph) {
    size_t size = sizeof(CachedGlyph) + glyph.gray65.size() + glyph.gray17.size();
    // Has to come before the page lookup, because Clear frees the pages. It also ends references
    // handed out earlier.
    if (bytes_ + size > BYTE_BUDGET) Clear();
    auto& page = pages_[code >> 8];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(-1);
    }
    int32_t& slot = (*page)[code & 0xFF];
    if (slot >= 0) {
        glyphs_[slot] = std::move(glyph);
    } else {
        slot = static_cast<int32_t>(glyphs_.size());
        glyphs_.push_back(std::move(glyph));
    }
    bytes_ += size;
    return glyphs_[slot];
}

void CGlyphCache::Clear() {
    for (auto& page : pages_) page.reset();
    glyphs_.clear();
    bytes_ = 0;
}

}  // namespace platform::freetype
