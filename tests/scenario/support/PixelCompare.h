// Colour arithmetic for comparing screen pixels: the colour without its
// alpha byte, the blend of two colours at a level, and a match to within
// the blends' rounding.
#pragma once

#include <cstdint>
#include <cstdlib>

inline uint32_t Rgb(uint32_t c) { return c & 0xFFFFFF; }

// The cross-fade's and the blend's result, to within their rounding.
inline uint32_t Mix(uint32_t from, uint32_t to, int level)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 255);
        const int b = static_cast<int>((to >> shift) & 255);
        out |= static_cast<uint32_t>((a * (255 - level) + b * level) / 255) << shift;
    }
    return out;
}

// Whether every channel of a and b lies within tolerance of the other.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > tolerance)
            return false;
    }
    return true;
}
