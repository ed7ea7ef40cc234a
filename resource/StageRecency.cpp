// The move-to-front bit coder: each byte is either a 1 bit and the
// Elias-gamma rank of a recently seen byte (a list of at most 15), or a
// 0 bit and the byte's 8 bits.  Bits are read most significant first.
#include <cstring>

#include "resource/StageCommon.h"

namespace {

constexpr uint32_t LIST_LIMIT = 15;

class CBitReader {
public:
    CBitReader(const uint8_t* bytes, uint32_t length)
        : bytes(bytes), length(length), bitCount(static_cast<uint64_t>(length) * 8) {}

    // Reads n (0..8) bits, which span at most two bytes; false past the end.
    bool Read(uint32_t n, uint32_t* value) {
        if (bitPos + n > bitCount) return false;
        if (n == 0) {
            // A zero-length read (the gamma rest of rank 1) touches no byte:
            // at the very end of the input there is none to touch.
            *value = 0;
            return true;
        }
        uint64_t index = bitPos >> 3;
        uint32_t offset = static_cast<uint32_t>(bitPos & 7);
        uint32_t pair = static_cast<uint32_t>(bytes[index]) << 8 | (index + 1 < length ? bytes[index + 1] : 0u);
        *value = (pair >> (16 - offset - n)) & ((1u << n) - 1);
        bitPos += n;
        return true;
    }

    // An Elias-gamma number of up to maxZeros leading zeros.
    bool ReadGamma(uint32_t maxZeros, uint32_t* value) {
        uint32_t zeros = 0;
        uint32_t bit = 0;
        for (;;) {
            if (!Read(1, &bit)) return false;
            if (bit) break;
            if (++zeros > maxZeros) return false;
        }
        uint32_t rest = 0;
        if (!Read(zeros, &rest)) return false;
        *value = (1u << zeros) | rest;
        return true;
    }

private:
    const uint8_t* bytes;
    uint32_t length;
    uint64_t bitCount;
    uint64_t bitPos = 0;
};

// Moves list[index] to the front, the bytes before it back one rank.
// index == count inserts value as a new byte; a 16th byte is dropped.
void MoveToFront(uint8_t* list, uint32_t* count, uint32_t index, uint8_t value) {
    std::memmove(list + 1, list, index);
    list[0] = value;
    if (index == *count && *count < LIST_LIMIT) ++*count;
}

}  // namespace

StageResult UnpackRecency(const uint8_t* in, uint32_t length, PackBlock* out) {
    if (length < 4) return STAGE_CORRUPT;
    // Every byte costs at least two bits (a 1 bit and the one-bit rank 1).
    StageResult alloc = AllocateStageOutput(ReadBe32(in), (static_cast<uint64_t>(length) - 4) * 4, out);
    if (alloc != STAGE_OK) return alloc;
    CBitReader reader(in + 4, length - 4);
    uint8_t list[LIST_LIMIT + 1] = {};
    uint32_t count = 0;
    for (uint32_t i = 0; i < out->length; ++i) {
        uint32_t flag = 0;
        uint32_t value = 0;
        if (!reader.Read(1, &flag)) return STAGE_CORRUPT;
        uint32_t index = 0;
        if (flag) {
            // Ranks run from 1 to 15, so at most three leading zeros.
            if (!reader.ReadGamma(3, &value) || value > count) return STAGE_CORRUPT;
            index = value - 1;
            value = list[index];
        } else {
            if (!reader.Read(8, &value)) return STAGE_CORRUPT;
            index = 0;
            while (index < count && list[index] != value) ++index;
        }
        out->bytes[i] = static_cast<uint8_t>(value);
        MoveToFront(list, &count, index, static_cast<uint8_t>(value));
    }
    return STAGE_OK;
}
