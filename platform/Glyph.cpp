/*
 * Routes font creation and cache flushing to the current source, which is held by plain pointer
 * and not owned, so an installed source must outlive its use.
 */
#include "platform/Glyph.h"

namespace platform {

namespace {
CGlyphSource* g_glyphSource = nullptr;  // null: FreeType
}

std::unique_ptr<CPlatformFont> CreateGlyphFont(const GlyphFontDesc& desc, int* error) {
    int ignored = 0;
    return GetGlyphSource().CreateFont(desc, error ? error : &ignored);
}

void SetGlyphSource(CGlyphSource* source) { g_glyphSource = source; }

CGlyphSource& GetGlyphSource() { return g_glyphSource ? *g_glyphSource : GetFreeTypeGlyphSource(); }

void FlushGlyphCaches() { GetGlyphSource().FlushCaches(); }

}  // namespace platform
