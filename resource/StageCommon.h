// Helpers shared by the stage decoders.
#pragma once

#include <cstdint>

#include "resource/PackStages.h"

inline uint32_t ReadBe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// The range coder's frequency model: counts symbol, halving every
// frequency as (f | 2) >> 1 once the total reaches 65,536.
void RangeModelUpdate(uint32_t* freq, uint32_t* total, uint32_t symbol);

// Checks a declared output length against the cap and the stage's bound
// from its input, then allocates the output.
inline StageResult AllocateStageOutput(uint64_t declared, uint64_t bound, PackBlock* out) {
    if (declared > PACK_MAX_SIZE || declared > bound) return STAGE_TOO_LARGE;
    return AllocatePackBlock(out, static_cast<uint32_t>(declared)) ? STAGE_OK : STAGE_NO_MEMORY;
}
