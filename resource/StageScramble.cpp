// The word scramble: each little-endian 32-bit word is XORed with a
// running key.  The key starts from the word count; after each word it is
// rotated left by an amount taken from the unscrambled word, so a wrong
// word garbles everything after it.  A tail of 1 to 3 bytes stays as it is.
#include "resource/PackStages.h"

namespace {

uint32_t RotateLeft(uint32_t v, uint32_t n) {
    n &= 31;
    return n == 0 ? v : (v << n) | (v >> (32 - n));
}

uint32_t LoadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

// Start key: the word count spread by the golden-ratio constant, so that
// blocks of different lengths start from unrelated keys.
uint32_t ScrambleStartKey(uint32_t wordCount) { return wordCount * 0x9E3779B1u ^ 0x5A17C3E5u; }

// Rotation: five bits folded from the whole plain word.
uint32_t ScrambleRotation(uint32_t plainWord) { return (plainWord ^ (plainWord >> 11) ^ (plainWord >> 23)) & 31; }

void UnpackScrambled(uint8_t* bytes, uint32_t length) {
    uint32_t words = length / 4;
    uint32_t key = ScrambleStartKey(words);
    for (uint32_t i = 0; i < words; ++i) {
        uint32_t plain = LoadLe32(bytes + 4 * static_cast<size_t>(i)) ^ key;
        StoreLe32(bytes + 4 * static_cast<size_t>(i), plain);
        key = RotateLeft(key, ScrambleRotation(plain));
    }
}
