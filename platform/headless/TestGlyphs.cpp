/*
 * Serves made-up glyphs through the platform's font interface and records each font request and
 * each drawn character. The fonts, the glyph source and the test-facing functions all work on one
 * shared state, so an override or a missing mark also reaches fonts that already exist. A glyph
 * request looks for a missing mark, then an override, then builds a default glyph, and the result
 * is copied into the font's own buffer. Installing resets the shared state, so overrides and
 * errors must be set after it.
 */
#include "platform/headless/TestGlyphs.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace platform::headless {

namespace {

struct TestGlyphState {
    std::map<uint16_t, TestGlyph> glyphs;
    std::set<uint16_t> missing;
    int error = 0;
    std::vector<GlyphDrawRecord> drawLog;
    std::vector<GlyphFontDesc> fontLog;
};

TestGlyphState& State() {
    static TestGlyphState state;
    return state;
}

// A glyph converted to the request format, kept until the next request.
struct Rendered {
    GlyphMetrics metrics;
    uint32_t pitch = 0;
    std::vector<uint8_t> bits;
};

class CTestFont final : public CPlatformFont {
public:
    explicit CTestFont(const GlyphFontDesc& desc) : desc_(desc) {
        // The requested height may be negative and only its size counts here: -25 gives height 25,
        // ascent 18 and descent 7. Taking the descent by subtraction keeps the two summing to the
        // height despite rounding.
        int h = std::abs(desc.height);
        metrics_.height = h;
        metrics_.ascent = TestFontAscent(h);
        metrics_.descent = h - metrics_.ascent;
    }

    const GlyphFontDesc& GetDesc() const override { return desc_; }
    const FontMetrics& GetMetrics() const override { return metrics_; }

    bool GetGlyph(uint16_t code, GlyphFormat format, GlyphBitmap* out) override {
        TestGlyphState& s = State();
        // A missing code still reports the default cell's advance, so the caller can step past it.
        if (s.missing.count(code)) {
            TestGlyph cell = DefaultTestGlyph(code, metrics_.height, desc_.IsVertical());
            *out = GlyphBitmap{};
            out->metrics.cellIncX = cell.cellIncX;
            out->metrics.cellIncY = cell.cellIncY;
            return false;
        }
        auto it = s.glyphs.find(code);
        Render(it != s.glyphs.end() ? it->second : DefaultTestGlyph(code, metrics_.height, desc_.IsVertical()),
               format);
        out->metrics = last_.metrics;
        out->pitch = last_.pitch;
        out->bits = last_.bits.empty() ? nullptr : last_.bits.data();
        return true;
    }

    void NoteDraw(uint16_t code, int x, int y, GlyphDrawKind kind, uint32_t colour) override {
        State().drawLog.push_back(GlyphDrawRecord{code, x, y, desc_.height, desc_.IsVertical(), kind, colour});
    }

private:
    void Render(const TestGlyph& g, GlyphFormat format) {
        last_.metrics = GlyphMetrics{g.boxX, g.boxY, g.originX, g.originY, g.cellIncX, g.cellIncY};
        last_.pitch = GlyphPitch(g.boxX);
        // Cleared before the size check, or an oversized glyph would hand out the previous glyph's
        // bits.
        last_.bits.clear();
        // Like the real source: a glyph too big for the buffer has no bitmap.
        if (uint64_t(last_.pitch) * g.boxY > GLYPH_BUFFER_SIZE) return;
        last_.bits.assign(size_t(last_.pitch) * g.boxY, 0);
        for (uint32_t r = 0; r < g.boxY; ++r) {
            for (uint32_t c = 0; c < g.boxX; ++c) {
                // Source rows are boxX apart and target rows pitch apart; levels past the end of a
                // short list count as 0.
                size_t i = size_t(r) * g.boxX + c;
                uint8_t v = i < g.levels.size() ? g.levels[i] : 0;
                last_.bits[size_t(r) * last_.pitch + c] =
                    format == GlyphFormat::Gray17 ? static_cast<uint8_t>((v + 2) / 4) : v;
            }
        }
    }

    GlyphFontDesc desc_;
    FontMetrics metrics_;
    Rendered last_;
};

class CTestGlyphSource final : public CGlyphSource {
public:
    std::unique_ptr<CPlatformFont> CreateFont(const GlyphFontDesc& desc, int* error) override {
        TestGlyphState& s = State();
        s.fontLog.push_back(desc);
        *error = s.error;
        if (s.error) return nullptr;
        return std::make_unique<CTestFont>(desc);
    }
};

CTestGlyphSource g_testSource;

}  // namespace

void InstallTestGlyphs() {
    State() = TestGlyphState{};
    SetGlyphSource(&g_testSource);
}

void UninstallTestGlyphs() { SetGlyphSource(nullptr); }

void SetTestGlyph(uint16_t code, const TestGlyph& glyph) {
    // GetGlyph checks the missing marks first, so a leftover one would hide the new glyph.
    State().missing.erase(code);
    State().glyphs[code] = glyph;
}

void SetTestGlyphMissing(uint16_t code) {
    State().glyphs.erase(code);
    State().missing.insert(code);
}

void SetTestFontError(int error) { State().error = error; }

int TestFontAscent(int height) { return height * 3 / 4; }

TestGlyph DefaultTestGlyph(uint16_t code, int height, bool vertical) {
    int cell = code > 0xFF ? height : height / 2;
    TestGlyph g;
    // Clamped while still signed: a single-byte code at height 2 has a cell of 1, and -1 cast to
    // unsigned would make a huge box.
    g.boxX = static_cast<uint32_t>(std::max(0, cell - 2));
    g.boxY = static_cast<uint32_t>(std::max(0, height - 2));
    g.originX = 1;
    g.originY = TestFontAscent(height) - 1;
    if (vertical)
        g.cellIncY = static_cast<int16_t>(cell);
    else
        g.cellIncX = static_cast<int16_t>(cell);
    // The same limit as in Render, widened to 64 bits so that the product can't wrap. Past it the
    // box and advance stay set but levels is empty.
    if (uint64_t(GlyphPitch(g.boxX)) * g.boxY <= GLYPH_BUFFER_SIZE) g.levels.assign(size_t(g.boxX) * g.boxY, 64);
    return g;
}

const std::vector<GlyphDrawRecord>& GlyphDrawLog() { return State().drawLog; }
void ClearGlyphDrawLog() { State().drawLog.clear(); }
const std::vector<GlyphFontDesc>& GlyphFontLog() { return State().fontLog; }

}  // namespace platform::headless
