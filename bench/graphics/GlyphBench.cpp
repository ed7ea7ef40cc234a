// Glyphs drawn per second with the real CJK face at height 24: from the
// glyph cache (the message window's steady state) and rendered anew each
// time (the first page of a text, a new font size).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Glyph.h"

namespace {

// The first hanzi of GB2312 row 16 onwards, as GBK character strings.
std::vector<std::string> Hanzi(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        int row = 16 + i / 94, col = 1 + i % 94;
        out.push_back(std::string{char(0xA0 + row), char(0xA0 + col)});
    }
    return out;
}

struct GlyphScene {
    CDib dib;
    CGlyphFont font;
    std::vector<std::string> text = Hanzi(470);

    GlyphScene() {
        dib.Create(nullptr, 800, 600);
        std::memset(dib.GetBits(), 0, size_t(dib.GetPitch()) * 600);
        font.CreateFont(24, 0);
    }

    // One glyph of the text at a pen that walks the picture in cells.
    void Draw(size_t i) {
        int x = int(i % 32) * 24, y = int(i / 32 % 24) * 24;
        benchmark::DoNotOptimize(font.DrawChar(&dib, x, y, text[i % text.size()].c_str(), 0xFFFFFF));
    }
};

void BM_GlyphCached(benchmark::State& state) {
    GlyphScene scene;
    for (size_t i = 0; i < scene.text.size(); ++i) scene.Draw(i);  // warm the cache
    size_t i = 0;
    for (auto _ : state) scene.Draw(i++);
    state.counters["glyphs_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphCached);

void BM_GlyphUncached(benchmark::State& state) {
    GlyphScene scene;
    size_t i = 0;
    for (auto _ : state) {
        platform::FlushGlyphCaches();
        scene.Draw(i++);
    }
    state.counters["glyphs_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphUncached);

// The bottom window draws each character nine times (an outline of eight
// black copies, then the colour).
void BM_GlyphOutlinedCached(benchmark::State& state) {
    GlyphScene scene;
    for (size_t i = 0; i < scene.text.size(); ++i) scene.Draw(i);
    size_t i = 0;
    for (auto _ : state) {
        const char* ch = scene.text[i % scene.text.size()].c_str();
        int x = int(i % 32) * 24 + 2, y = int(i / 32 % 24) * 24 + 2;
        for (int dy = -2; dy <= 2; dy += 2)
            for (int dx = -2; dx <= 2; dx += 2)
                if (dx || dy) scene.font.DrawChar(&scene.dib, x + dx, y + dy, ch, 0);
        benchmark::DoNotOptimize(scene.font.DrawChar(&scene.dib, x, y, ch, 0xFFFFFF));
        ++i;
    }
    state.counters["glyphs_per_s"] = benchmark::Counter(9.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphOutlinedCached);

}  // namespace
