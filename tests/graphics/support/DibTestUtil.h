// Helpers of the picture tests: pictures of either pixel-buffer variant,
// random contents and whole-picture snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "HexText.h"

enum class Variant { Plain, Vector };

inline const char* VariantName(Variant v) { return v == Variant::Plain ? "Plain" : "Vector"; }

// A picture of the given variant (the buffer class follows the processor
// level at construction), w x h, filled with `fill`.
inline std::unique_ptr<CDib> MakeDib(Variant v, int w, int h, uint32_t fill = 0)
{
    const int saved = g_cpuLevel;
    g_cpuLevel = v == Variant::Plain ? CPU_NO_MMX : CPU_MMX_CMOV;
    auto dib = std::make_unique<CDib>();
    g_cpuLevel = saved;
    dib->Create(nullptr, w, h, 32);
    // 0xFFFFFFFF as a colour means the fill colour, so go through it.
    const uint32_t savedFill = dib->GetFillColor();
    dib->SetFillColor(fill);
    dib->Fill(FILL_WITH_FILL_COLOR, nullptr);
    dib->SetFillColor(savedFill);
    return dib;
}

inline std::vector<uint32_t> Snapshot(const CDib& dib)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            out.push_back(dib.GetPixel(x, y));
        }
    }
    return out;
}

inline void Restore(CDib& dib, const std::vector<uint32_t>& pixels)
{
    size_t i = 0;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            dib.SetPixel(x, y, pixels[i++]);
        }
    }
}

// Random pixels; alphas drawn mostly from the interesting values 0, 1, 128,
// 254, 255 and otherwise at random.
inline void FillRandom(CDib& dib, std::mt19937& rng)
{
    static constexpr uint32_t EDGE_ALPHAS[] = {0, 1, 127, 128, 254, 255};
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFFFF);
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            uint32_t v = any(rng);
            const uint32_t pick = v % 3;
            if (pick == 0) {
                v = (v & 0x00FFFFFF) | (EDGE_ALPHAS[(v >> 8) % 6] << 24);
            }
            dib.SetPixel(x, y, v);
        }
    }
}

// Pixels 0xAARRGGBB with channels c0 (B), c1 (G), c2 (R), a.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
