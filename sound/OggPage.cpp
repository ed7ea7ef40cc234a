/*
 * Finds page bounds and checksums in raw Ogg bytes. ReadOggPage and MendOggChecksums both take the
 * length from PageLength and must compare it with the bytes they have before PageChecksum walks
 * the page.
 */
#include "sound/OggPage.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeChecksumTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        // Most significant bit first. For i = 1 the bit reaches the top after seven shifts, and
        // the eighth step gives 0x04C11DB7.
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> CHECKSUM_TABLE = MakeChecksumTable();

// The top byte is widened to unsigned first, since 0x80 or more shifted by 24 does not fit an int.
uint32_t ReadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The page's length from its header, or 0 when the header or segment
// table runs past the end.
size_t PageLength(const uint8_t* data, size_t size)
{
    if (size < OGG_PAGE_HEADER_BYTES || std::memcmp(data, "OggS", 4) != 0) return 0;
    const size_t segments = data[26];
    if (size < OGG_PAGE_HEADER_BYTES + segments) return 0;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[OGG_PAGE_HEADER_BYTES + i];
    // At most 27 + 255 + 255 * 255 = 65307. The body may still run past size; only the header and
    // segment table were checked.
    return OGG_PAGE_HEADER_BYTES + segments + body;
}

// The checksum of a page counted with its checksum field as zeros.
uint32_t PageChecksum(const uint8_t* data, size_t length)
{
    static constexpr uint8_t ZEROS[4] = {};
    uint32_t crc = OggChecksum(data, OGG_CHECKSUM_OFFSET);
    // Zero bytes still shift the checksum along, so the field has to be fed as four zeros, not
    // skipped.
    for (uint8_t b : ZEROS) crc = (crc << 8) ^ CHECKSUM_TABLE[((crc >> 24) ^ b) & 0xFF];
    for (size_t i = OGG_CHECKSUM_OFFSET + 4; i < length; ++i)
        crc = (crc << 8) ^ CHECKSUM_TABLE[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

}  // namespace

uint32_t OggChecksum(const uint8_t* data, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ CHECKSUM_TABLE[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

bool ReadOggPage(const uint8_t* data, size_t size, OggPage* page)
{
    const size_t length = PageLength(data, size);
    if (length == 0 || length > size) return false;
    if (PageChecksum(data, length) != ReadLe32(data + OGG_CHECKSUM_OFFSET)) return false;
    page->size = length;
    page->version = data[4];
    page->flags = data[5];
    page->serial = ReadLe32(data + 14);
    page->sequence = ReadLe32(data + 18);
    page->segments = data[26];
    // lacing and body point into the caller's bytes and last only as long as those do.
    page->lacing = data + OGG_PAGE_HEADER_BYTES;
    page->body = page->lacing + page->segments;
    return true;
}

int MendOggChecksums(uint8_t* data, size_t size)
{
    int mended = 0;
    size_t at = 0;
    for (;;) {
        const size_t length = PageLength(data + at, size - at);
        if (length == 0 || length > size - at) return mended;
        const uint32_t crc = PageChecksum(data + at, length);
        // Stored low byte first, the order ReadLe32 expects.
        for (int i = 0; i < 4; ++i) data[at + OGG_CHECKSUM_OFFSET + i] = static_cast<uint8_t>(crc >> (8 * i));
        ++mended;
        at += length;
    }
}
