// The inverse Burrows-Wheeler transform: the last column of the sorted
// rotations, then the big-endian row of the block itself.  T, the stable
// sorting permutation of the column, is followed from T[primary].  The link table
// (8,388,608 entries) is allocated once for the life of the process and
// shared under a lock, so only one block is inverted at a time.
#include <mutex>
#include <new>

#include "resource/StageCommon.h"

namespace {

static_assert(PACK_BWT_MAX <= (1u << 24), "links keep their byte in the low 8 bits");

std::mutex g_bwtLock;
uint32_t* g_bwtLinks = nullptr;

// The process-wide link table; null when it cannot be allocated.
uint32_t* BwtLinks() {
    if (!g_bwtLinks) g_bwtLinks = new (std::nothrow) uint32_t[PACK_BWT_MAX];
    return g_bwtLinks;
}

}  // namespace

StageResult UnpackBwt(const uint8_t* in, uint32_t length, PackBlock* out) {
    if (length < 4) return STAGE_CORRUPT;
    uint32_t n = length - 4;
    if (n > PACK_BWT_MAX) return STAGE_TOO_LARGE;
    uint32_t primary = ReadBe32(in + n);
    if (n > 0 && primary >= n) return STAGE_CORRUPT;
    StageResult alloc = AllocateStageOutput(n, n, out);
    if (alloc != STAGE_OK || n == 0) return alloc;
    std::lock_guard<std::mutex> lock(g_bwtLock);
    uint32_t* links = BwtLinks();
    if (!links) {
        *out = PackBlock();
        return STAGE_NO_MEMORY;
    }
    uint32_t counts[256] = {};
    for (uint32_t j = 0; j < n; ++j) ++counts[in[j]];
    uint32_t cumulative[256];
    uint32_t sum = 0;
    for (uint32_t c = 0; c < 256; ++c) cumulative[c] = (sum += counts[c]);
    // Each link carries the byte it leads to in its low 8 bits (n < 2^24),
    // so the walk makes one random access per output byte.
    for (uint32_t j = n; j-- > 0;) links[--cumulative[in[j]]] = j << 8 | in[j];
    uint32_t link = links[primary];
    for (uint32_t i = 0; i < n; ++i) {
        out->bytes[i] = static_cast<uint8_t>(link);
        link = links[link >> 8];
    }
    return STAGE_OK;
}
