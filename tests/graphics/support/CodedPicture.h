// Helpers of the effect tests that draw small coded pictures: pixels packed
// from their channels, the new and old pictures' coded pixels, pictures
// filled from a pixel function or with one colour, and a plain copy of a
// picture's pixels to work the expected values on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Dib.h"

namespace coded_picture {

// A pixel 0xAARRGGBB from its channels; each is cut to its low byte.
inline uint32_t Pack(int b, int g, int r, int a)
{
    return static_cast<uint32_t>(b & 255) | static_cast<uint32_t>(g & 255) << 8 |
           static_cast<uint32_t>(r & 255) << 16 | static_cast<uint32_t>(a & 255) << 24;
}

// Channel c of a pixel: 0 blue, 1 green, 2 red, 3 alpha.
inline int Channel(uint32_t px, int c) { return static_cast<int>((px >> (8 * c)) & 255); }

// Channel values with both extremes and the middle.
constexpr int VALUES[] = {0, 1, 2, 37, 127, 128, 200, 254, 255};
constexpr int VALUE_COUNT = 9;

// The new and the old picture's pixel (x, y): channels drawn from VALUES
// in different orders, and an alpha byte that tells the pictures apart.
inline uint32_t NewPixel(int x, int y)
{
    return Pack(VALUES[(x + 2 * y) % VALUE_COUNT], VALUES[(x + 2 * y + 3) % VALUE_COUNT],
                VALUES[(2 * x + y + 5) % VALUE_COUNT], 0x10 + x + 16 * y);
}
inline uint32_t OldPixel(int x, int y)
{
    return Pack(VALUES[(4 * x + y + 1) % VALUE_COUNT], VALUES[(x + 5 * y + 7) % VALUE_COUNT],
                VALUES[(3 * x + 2 * y + 2) % VALUE_COUNT], 0xC0 + x + y);
}

// The colour bytes of `colour` with the alpha byte of `keep`.
inline uint32_t WithAlpha(uint32_t colour, uint32_t keep) { return (colour & 0x00FFFFFF) | (keep & 0xFF000000); }

// A plain copy of a picture's pixels, for the expected values.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> px;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// A w x h picture whose pixel (x, y) is pixel(x, y).
inline std::unique_ptr<CDib> MakePicture(int w, int h, uint32_t (*pixel)(int, int))
{
    auto pic = std::make_unique<CDib>();
    pic->Create(nullptr, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic->SetPixel(x, y, pixel(x, y));
    return pic;
}

// A w x h picture filled with one colour.
inline std::unique_ptr<CDib> Solid(int w, int h, uint32_t colour)
{
    auto pic = std::make_unique<CDib>();
    pic->Create(nullptr, w, h);
    pic->Fill(colour, nullptr);
    return pic;
}

inline Image Capture(const CDib& pic)
{
    Image img{pic.GetWidth(), pic.GetHeight(), {}};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.px.push_back(pic.GetPixel(x, y));
    return img;
}

}  // namespace coded_picture
