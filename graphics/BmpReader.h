// BMP files into packed pictures.  A packed picture holds what the file
// holds: the 40-byte info header, the colour table area (2^bits entries
// of B, G, R, reserved for 1, 4 and 8 bits; three masks for bit-field
// files) and the rows as stored, bottom row first, padded to 4 bytes.
//
// A BMP file is outside input: every size is checked before anything is
// allocated, and anything this loader cannot read fails cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Info header fields (the 40-byte BITMAPINFOHEADER layout).
struct BmpInfo {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};

constexpr size_t BMP_FILE_HEADER_SIZE = 14;
constexpr size_t BMP_INFO_HEADER_SIZE = 40;
constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3;

class CPackedDib {
public:
    CPackedDib() = default;

    BmpInfo info{};
    // Colour table area: 2^bits x 4 bytes below 16 bits, 12 for bit-field
    // files of 16 bits and more, else empty.
    std::vector<uint8_t> table;
    // Rows as stored: RowBytes() x height bytes, bottom row first.
    std::vector<uint8_t> pixels;

    // Bytes of one stored row: ((bits x width + 31) / 32) x 4.
    size_t RowBytes() const;
    // True when the header describes a picture that the converter reads:
    // depth 1, 4, 8, 16, 24 or 32, uncompressed or bit fields, a width and
    // height from 0 to the limits, and tables and rows of their sizes.
    bool IsValid() const;
};

// True for the bit depths the converter knows.
bool IsSupportedBmpDepth(int bits);

// Reads a BMP file held in memory.  Null for anything that is not a
// readable BMP (no "BM", a header shorter than 40 bytes, negative sizes,
// sizes over the picture limits, compression other than none and bit
// fields, an unsupported depth).  *bitDepth (when given) receives the
// header's bit count as soon as the header was read, also on failure.
// Rows missing at the end of the file read as 0.
CPackedDib* ReadBmpBytes(const uint8_t* data, size_t size, int* bitDepth);
