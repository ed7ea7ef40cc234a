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
// Header sizes: the info header that is followed by its masks, the first
// that holds an alpha mask (V3 and later: V4 108, V5 124), and the OS/2
// 2.x header, whose compression 3 below 16 bits is Huffman coding.
constexpr uint32_t BMP_ALPHA_MASK_HEADER_SIZE = 56;
constexpr uint32_t BMP_OS2_HEADER_SIZE = 64;

// Channel masks of a 16- or 32-bit picture.  Alpha 0 means "no alpha
// mask".
struct BmpMasks {
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

// The layouts every plain file has: 5-5-5 at 16 bits, 8-8-8 with the
// fourth byte as alpha at 32 bits.
constexpr BmpMasks BMP_DEFAULT_MASKS_16 = {0x7C00, 0x03E0, 0x001F, 0};
constexpr BmpMasks BMP_DEFAULT_MASKS_32 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

class CPackedDib {
public:
    CPackedDib() = default;

    BmpInfo info{};
    // Colour table area: 2^bits x 4 bytes below 16 bits, 12 for bit-field
    // files of 16 bits and more, else empty.
    std::vector<uint8_t> table;
    // Rows as stored: RowBytes() x height bytes, bottom row first.
    std::vector<uint8_t> pixels;
    // The alpha mask of a bit-field file whose header holds one (56 bytes
    // and longer); 0 otherwise.
    uint32_t alphaMask = 0;

    // Bytes of one stored row: ((bits x width + 31) / 32) x 4.
    size_t RowBytes() const;
    // True when the header describes a picture that the converter reads:
    // depth 1, 4, 8, 16, 24 or 32, uncompressed or bit fields, a width and
    // height from 0 to the limits, and tables and rows of their sizes.
    bool IsValid() const;
    // The channel masks the rows are packed with, at 16 and 32 bits: the
    // file's bit fields, or the default layout for plain files and for
    // bit-field files whose colour masks are all zero.  At 32 bits without
    // an alpha mask the top byte is alpha when no colour mask reaches it.
    BmpMasks Masks() const;
    // True when the rows use the default layout of their depth (every
    // depth other than 16 and 32 counts as default).
    bool HasDefaultLayout() const;
};

// True for the bit depths the converter knows.
bool IsSupportedBmpDepth(int bits);

// Reads a BMP file held in memory.  Null for anything that is not a
// readable BMP (no "BM", a header shorter than 40 bytes, negative sizes,
// sizes over the picture limits, compression other than none and bit
// fields, an OS/2 Huffman-coded picture, an unsupported depth).
// *bitDepth (when given) receives the header's bit count as soon as the
// header was read, also on failure.  Rows missing at the end of the file
// read as 0; a picture without pixels copies nothing.
CPackedDib* ReadBmpBytes(const uint8_t* data, size_t size, int* bitDepth);
