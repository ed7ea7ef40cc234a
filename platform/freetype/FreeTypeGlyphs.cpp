// The glyph source of the real game: FreeType outlines of the faces
// fontconfig matches, rendered once per character and cached.
#include <algorithm>
#include <list>

#include "platform/Glyph.h"
#include "platform/Text.h"
#include "platform/freetype/SizedFont.h"

namespace platform {

namespace {

using freetype::CSizedFont;
using freetype::SizedFontKey;

constexpr int MAX_HEIGHT = 2048;

class CFreeTypeFont final : public CPlatformFont {
public:
    CFreeTypeFont(const GlyphFontDesc& desc, std::shared_ptr<CSizedFont> sized)
        : desc_(desc), sized_(std::move(sized)) {}

    const GlyphFontDesc& GetDesc() const override { return desc_; }
    const FontMetrics& GetMetrics() const override { return sized_->GetMetrics(); }

    bool GetGlyph(uint16_t code, GlyphFormat format, GlyphBitmap* out) override {
        const freetype::CachedGlyph& g = sized_->Glyph(code);
        const auto& bits = format == GlyphFormat::Gray17 ? g.gray17 : g.gray65;
        out->metrics = g.metrics;
        out->pitch = g.pitch;
        out->bits = bits.empty() ? nullptr : bits.data();
        return g.present;
    }

private:
    GlyphFontDesc desc_;
    std::shared_ptr<CSizedFont> sized_;
};

class CFreeTypeGlyphSource final : public CGlyphSource {
public:
    std::unique_ptr<CPlatformFont> CreateFont(const GlyphFontDesc& desc, int* error) override {
        SizedFontKey key;
        if (!MakeKey(desc, &key)) {
            *error = GLYPH_ERROR_BAD_SIZE;
            return nullptr;
        }
        std::shared_ptr<CSizedFont> sized = Find(key, error);
        if (!sized) return nullptr;
        *error = 0;
        return std::make_unique<CFreeTypeFont>(desc, std::move(sized));
    }

    void FlushCaches() override {
        for (auto& f : recent_) f->FlushCache();
    }

private:
    // Fonts recently asked for stay alive, so switching between the text
    // and ruby sizes keeps both caches.
    static constexpr size_t KEPT_FONTS = 8;

    static bool MakeKey(const GlyphFontDesc& desc, SizedFontKey* key) {
        // A negative height asks for the em height, as a positive one does here.
        int height = desc.height < 0 ? -desc.height : desc.height;
        int width = desc.width < 0 ? -desc.width : desc.width;
        if (height < 1 || height > MAX_HEIGHT || width > MAX_HEIGHT) return false;
        key->height = height;
        // The width is the half-width character's; the em is twice as wide.
        key->emWidth = width == 0 ? height : std::max(1, 2 * width);
        key->vertical = desc.IsVertical();
        key->family = GbkToUtf8(key->vertical ? desc.faceName.substr(1) : desc.faceName);
        return true;
    }

    std::shared_ptr<CSizedFont> Find(const SizedFontKey& key, int* error) {
        auto it = std::find_if(recent_.begin(), recent_.end(), [&](const auto& f) { return f->GetKey() == key; });
        std::shared_ptr<CSizedFont> font;
        if (it != recent_.end()) {
            font = *it;
            recent_.erase(it);
        } else {
            font = CSizedFont::Create(key, error);
            if (!font) return nullptr;
        }
        recent_.push_front(font);
        if (recent_.size() > KEPT_FONTS) recent_.pop_back();
        return font;
    }

    std::list<std::shared_ptr<CSizedFont>> recent_;
};

}  // namespace

CGlyphSource& GetFreeTypeGlyphSource() {
    static CFreeTypeGlyphSource* source = new CFreeTypeGlyphSource;
    return *source;
}

}  // namespace platform
