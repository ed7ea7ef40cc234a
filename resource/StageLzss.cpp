// LZSS over a 4,096-byte ring: a flag byte (least significant bit first)
// announces eight items, each a literal byte (1) or a two-byte reference
// (0) of 3 to 18 ring bytes.  The whole ring starts zeroed for every
// entry, so a reference to a byte not yet written reads 0, never a byte
// left over from an earlier entry.
#include <cstring>

#include "resource/StageCommon.h"

namespace {

constexpr uint32_t RING_SIZE = 4096;
constexpr uint32_t RING_MASK = RING_SIZE - 1;
constexpr uint32_t RING_START = 4078;

// The most output that bytes of items can give: a group of a flag byte
// and eight references (17 bytes) gives 144 bytes; in a partial group of
// k bytes after its flag byte, k / 2 references and a literal.
uint64_t LzssBound(uint64_t bytes) {
    uint64_t groups = bytes / 17;
    uint64_t rest = bytes % 17;
    uint64_t tail = rest > 0 ? (rest - 1) / 2 * 18 + (rest - 1) % 2 : 0;
    return groups * 144 + tail;
}

}  // namespace

StageResult UnpackLzss(const uint8_t* in, uint32_t length, PackBlock* out) {
    if (length < 4) return STAGE_CORRUPT;
    StageResult alloc = AllocateStageOutput(ReadBe32(in), LzssBound(length - 4), out);
    if (alloc != STAGE_OK) return alloc;
    uint8_t ring[RING_SIZE];
    std::memset(ring, 0, sizeof ring);
    uint32_t write = RING_START;
    uint32_t produced = 0;
    uint32_t pos = 4;
    uint8_t* dst = out->bytes.get();
    while (pos < length) {
        uint32_t flags = in[pos++];
        for (uint32_t bit = 0; bit < 8; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (pos >= length) break;
                if (produced == out->length) return STAGE_CORRUPT;
                uint8_t c = in[pos++];
                dst[produced++] = c;
                ring[write] = c;
                write = (write + 1) & RING_MASK;
                continue;
            }
            if (pos + 2 > length) {
                pos = length;
                break;
            }
            uint32_t p = in[pos] | ((in[pos + 1] & 0xF0u) << 4);
            uint32_t n = (in[pos + 1] & 0x0Fu) + 3;
            pos += 2;
            if (n > out->length - produced) return STAGE_CORRUPT;
            for (uint32_t k = 0; k < n; ++k) {
                uint8_t c = ring[(p + k) & RING_MASK];
                dst[produced++] = c;
                ring[write] = c;
                write = (write + 1) & RING_MASK;
            }
        }
    }
    return produced == out->length ? STAGE_OK : STAGE_CORRUPT;
}
