// Pictures written and read as the raw 32-bit words they store, for the
// tests that must not go through the colour rules of Fill (0xFFFFFFFF as
// the fill colour) or of the pixel accessors.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/Dib.h"

// The stored word of pixel (x, y).
inline uint32_t PixelAt(const CDib& dib, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, dib.GetPixelAddress(x, y), 4);
    return v;
}

// A w x h picture of the default variant with every word set to `fill`.
inline std::unique_ptr<CDib> MakeRawDib(int w, int h, uint32_t fill)
{
    auto dib = std::make_unique<CDib>();
    dib->Create(nullptr, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(dib->GetPixelAddress(x, y), &fill, 4);
    return dib;
}
