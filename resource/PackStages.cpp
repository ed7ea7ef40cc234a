// The chain of unpacking stages in their fixed order.
#include "resource/PackStages.h"

#include <new>

// Allocates zero-filled blocks and undoes an entry's stages as a chain, each decoder's output
// block becoming the next one's input. The order comes from STAGE_ORDER, not from the positions of
// the flag bits.
bool AllocatePackBlock(PackBlock* block, uint32_t length) {
    block->bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1]());
    block->length = block->bytes ? length : 0;
    return block->bytes != nullptr;
}

namespace {

using StageDecoder = StageResult (*)(const uint8_t* in, uint32_t length, PackBlock* out);

struct StageStep {
    uint32_t bit;
    StageDecoder decode;
};

// The order in which stages are undone, after the in-place unscramble.
constexpr StageStep STAGE_ORDER[] = {
    {PACK_RECENCY, UnpackRecency},
    {PACK_RANGE, UnpackRange},
    {PACK_LZSS, UnpackLzss},
    {PACK_BWT, UnpackBwt},
};

}  // namespace

StageResult UnpackStages(uint32_t flags, PackBlock* block) {
    // Runs first because the decoders read this same block; flags 0x10201 unscramble it, then run
    // UnpackRecency and UnpackLzss.
    if (flags & PACK_SCRAMBLED) UnpackScrambled(block->bytes.get(), block->length);
    for (const StageStep& step : STAGE_ORDER) {
        if (!(flags & step.bit)) continue;
        PackBlock out;
        // The input block must stay alive during the call, so out replaces it only after success.
        StageResult result = step.decode(block->bytes.get(), block->length, &out);
        if (result != STAGE_OK) {
            *block = PackBlock();
            return result;
        }
        *block = std::move(out);
    }
    return STAGE_OK;
}
