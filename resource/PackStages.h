// The unpacking stages of archive entries.  An entry's flags name the
// stages that were applied; they are undone in one fixed order, each stage
// taking the previous stage's output as its input:
//   PACK_SCRAMBLED, PACK_RECENCY, PACK_RANGE, PACK_LZSS, PACK_BWT.
// Bits of the low 24 that name no stage are ignored, bits 24..31 always.
//
// Every decoder is bounded by its input and by the output length its
// header declares; a stream that breaks those bounds, or does not produce
// exactly the declared length, is corrupt.
#pragma once

#include <cstdint>
#include <memory>

constexpr uint32_t PACK_RECENCY = 0x1;
constexpr uint32_t PACK_RANGE = 0x2;
constexpr uint32_t PACK_BWT = 0x100;
constexpr uint32_t PACK_LZSS = 0x200;
constexpr uint32_t PACK_SCRAMBLED = 0x10000;
constexpr uint32_t PACK_STAGE_MASK = 0x00FFFFFF;

// The largest block any stage (or a whole entry) may produce.
constexpr uint32_t PACK_MAX_SIZE = 64u << 20;
// The largest block of the BWT stage.
constexpr uint32_t PACK_BWT_MAX = 8388608;

enum StageResult {
    STAGE_OK = 0,
    STAGE_TOO_LARGE,  // a declared length beyond the caps or the stage's bound
    STAGE_NO_MEMORY,  // an output block could not be allocated
    STAGE_CORRUPT,    // the stream breaks its own bounds
};

// A byte block of the chain: owned bytes, their length, and always one
// zero byte after them (allocations are length + 1).
struct PackBlock {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 0;
};

// Allocates a zero-filled block of length bytes (+1); false when out of memory.
bool AllocatePackBlock(PackBlock* block, uint32_t length);

// Undoes every stage named in flags, in order, replacing *block with the
// last stage's output.  On failure *block is released.
StageResult UnpackStages(uint32_t flags, PackBlock* block);

// The single stages.  UnpackScrambled works in place; the others read
// (in, length) and make a new block in *out.
void UnpackScrambled(uint8_t* bytes, uint32_t length);
StageResult UnpackRecency(const uint8_t* in, uint32_t length, PackBlock* out);
StageResult UnpackRange(const uint8_t* in, uint32_t length, PackBlock* out);
StageResult UnpackLzss(const uint8_t* in, uint32_t length, PackBlock* out);
StageResult UnpackBwt(const uint8_t* in, uint32_t length, PackBlock* out);

// The scramble's key rule, shared with the writer: the start key from the
// word count, and the rotation after each unscrambled word.
uint32_t ScrambleStartKey(uint32_t wordCount);
uint32_t ScrambleRotation(uint32_t plainWord);
