// One page of an Ogg stream as libogg finds it: the capture pattern
// "OggS", a 27-byte header, the segment table and the body, with the
// page's checksum right.  Used by the decoder's check of a stream before
// vorbisfile sees it, and by the tools that make damaged streams.
#pragma once

#include <cstddef>
#include <cstdint>

struct OggPage {
    size_t size = 0;  // header, segment table and body
    uint8_t version = 0;
    uint8_t flags = 0;  // OGG_PAGE_CONTINUED, OGG_PAGE_BOS, OGG_PAGE_EOS
    uint32_t serial = 0;
    uint32_t sequence = 0;
    int segments = 0;
    const uint8_t* lacing = nullptr;  // `segments` lacing values
    const uint8_t* body = nullptr;
};

constexpr uint8_t OGG_PAGE_CONTINUED = 0x01;
constexpr uint8_t OGG_PAGE_BOS = 0x02;
constexpr uint8_t OGG_PAGE_EOS = 0x04;
constexpr size_t OGG_PAGE_HEADER_BYTES = 27;
constexpr size_t OGG_CHECKSUM_OFFSET = 22;

// The Ogg checksum (CRC-32, polynomial 0x04C11DB7, not reflected, starting
// at 0) of the bytes.
uint32_t OggChecksum(const uint8_t* data, size_t size);

// True when a whole page with the right checksum begins at data (within
// size bytes); the page is then described in *page.
bool ReadOggPage(const uint8_t* data, size_t size, OggPage* page);

// Sets the checksum field of every page that lies back to back from the
// start of the bytes (after a change to a page's contents).  Returns the
// number of pages mended; it stops at the first place that holds no page
// header.
int MendOggChecksums(uint8_t* data, size_t size);
