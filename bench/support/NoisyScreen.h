// A screen picture of pseudo-random pixels for the effect benchmarks: the
// same seed always gives the same picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/support/BenchUtil.h"
#include "graphics/Dib.h"

namespace bench {

// A new 800x600 picture (the caller deletes it) filled from a linear
// congruential sequence started at `seed`.
inline CDib* NoisyScreen(uint32_t seed)
{
    auto* pic = new CDib;
    pic->Create(nullptr, SCREEN_W, SCREEN_H);
    auto* px = reinterpret_cast<uint32_t*>(pic->GetBits());
    uint32_t v = seed;
    for (size_t i = 0; i < size_t{SCREEN_W} * SCREEN_H; ++i) {
        v = v * 1664525u + 1013904223u;
        px[i] = v >> 8;
    }
    return pic;
}

}  // namespace bench
