#include "graphics/BmpReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/PixelBuffer.h"

namespace {

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

BmpInfo ParseInfo(const uint8_t* p)
{
    BmpInfo info{};
    info.size = Read32(p);
    info.width = static_cast<int32_t>(Read32(p + 4));
    info.height = static_cast<int32_t>(Read32(p + 8));
    info.planes = Read16(p + 12);
    info.bitCount = Read16(p + 14);
    info.compression = Read32(p + 16);
    info.sizeImage = Read32(p + 20);
    info.xPelsPerMeter = static_cast<int32_t>(Read32(p + 24));
    info.yPelsPerMeter = static_cast<int32_t>(Read32(p + 28));
    info.clrUsed = Read32(p + 32);
    info.clrImportant = Read32(p + 36);
    return info;
}

// Size of the colour table area: 2^bits entries below 16 bits, the three
// masks of a bit-field file, else nothing.
size_t TableBytes(const BmpInfo& info)
{
    if (info.bitCount < 16) {
        return (size_t{1} << info.bitCount) * 4;
    }
    return info.compression == BMP_BITFIELDS ? 12 : 0;
}

bool SizeInLimits(const BmpInfo& info)
{
    return info.width >= 0 && info.height >= 0 && info.width <= PICTURE_MAX_SIDE &&
           info.height <= PICTURE_MAX_SIDE && int64_t{info.width} * info.height <= PICTURE_MAX_PIXELS;
}

// Copies up to `length` bytes from file offset `offset` (as far as the
// file reaches) into dst.
void CopyFromFile(const uint8_t* data, size_t size, uint64_t offset, size_t length, uint8_t* dst)
{
    // A picture without pixels has no row block to copy into, whatever
    // bytes the file holds after its header.
    if (length == 0 || offset >= size) {
        return;
    }
    const size_t n = std::min<uint64_t>(length, size - offset);
    std::memcpy(dst, data + offset, n);
}

// OS/2 2.x pictures use compression 3 below 16 bits for Huffman-coded
// rows, which would be misread as raw ones.
bool IsOs2Huffman(const BmpInfo& info)
{
    return info.size == BMP_OS2_HEADER_SIZE && info.compression == BMP_BITFIELDS && info.bitCount < 16;
}

uint32_t TableWord(const std::vector<uint8_t>& table, size_t index)
{
    return table.size() >= (index + 1) * 4 ? Read32(table.data() + index * 4) : 0;
}

}  // namespace

bool IsSupportedBmpDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

size_t CPackedDib::RowBytes() const
{
    return static_cast<size_t>((uint64_t{info.bitCount} * static_cast<uint32_t>(info.width) + 31) / 32 * 4);
}

bool CPackedDib::IsValid() const
{
    if (!IsSupportedBmpDepth(info.bitCount) || !SizeInLimits(info)) {
        return false;
    }
    if (info.compression != BMP_RGB && info.compression != BMP_BITFIELDS) {
        return false;
    }
    return table.size() == TableBytes(info) &&
           pixels.size() >= RowBytes() * static_cast<size_t>(info.height);
}

BmpMasks CPackedDib::Masks() const
{
    const bool wide = info.bitCount == 32;
    const BmpMasks defaults = wide ? BMP_DEFAULT_MASKS_32 : BMP_DEFAULT_MASKS_16;
    if (info.compression != BMP_BITFIELDS || (info.bitCount != 16 && !wide)) {
        return defaults;
    }
    // Only the bits of a pixel count: a 16-bit value has no upper half.
    const uint32_t used = wide ? 0xFFFFFFFF : 0xFFFF;
    BmpMasks masks = {TableWord(table, 0) & used, TableWord(table, 1) & used, TableWord(table, 2) & used, 0};
    if ((masks.red | masks.green | masks.blue) == 0) {
        return defaults;
    }
    if (wide) {
        const uint32_t colour = masks.red | masks.green | masks.blue;
        masks.alpha = alphaMask != 0 ? alphaMask : ((colour & 0xFF000000) == 0 ? 0xFF000000 : 0);
    }
    return masks;
}

bool CPackedDib::HasDefaultLayout() const
{
    if (info.bitCount != 16 && info.bitCount != 32) {
        return true;
    }
    const BmpMasks m = Masks();
    const BmpMasks d = info.bitCount == 32 ? BMP_DEFAULT_MASKS_32 : BMP_DEFAULT_MASKS_16;
    return m.red == d.red && m.green == d.green && m.blue == d.blue && m.alpha == d.alpha;
}

CPackedDib* ReadBmpBytes(const uint8_t* data, size_t size, int* bitDepth)
{
    if (data == nullptr || size < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE) {
        return nullptr;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        return nullptr;
    }
    const BmpInfo info = ParseInfo(data + BMP_FILE_HEADER_SIZE);
    // Old 12-byte headers (and anything shorter) lay their fields out
    // differently; they are not read as if they were 40 bytes long.
    if (info.size < BMP_INFO_HEADER_SIZE) {
        return nullptr;
    }
    if (bitDepth != nullptr) {
        *bitDepth = info.bitCount;
    }
    if (!SizeInLimits(info) || !IsSupportedBmpDepth(info.bitCount)) {
        return nullptr;
    }
    // Run-length, JPEG, PNG and Huffman data would be misread as raw rows.
    if ((info.compression != BMP_RGB && info.compression != BMP_BITFIELDS) || IsOs2Huffman(info)) {
        return nullptr;
    }

    CPackedDib* dib = new (std::nothrow) CPackedDib();
    if (dib == nullptr) {
        return nullptr;
    }
    dib->info = info;
    dib->info.size = BMP_INFO_HEADER_SIZE;
    dib->info.clrUsed = 0;
    dib->info.clrImportant = 0;
    const size_t tableBytes = TableBytes(info);
    const size_t imageBytes = dib->RowBytes() * static_cast<size_t>(info.height);
    try {
        dib->table.assign(tableBytes, 0);
        dib->pixels.assign(imageBytes, 0);
    } catch (const std::bad_alloc&) {
        delete dib;
        return nullptr;
    }

    if (info.bitCount < 16) {
        // The palette follows the header, whatever its length; a file with
        // fewer entries leaves the rest of the table black.
        uint64_t want = info.clrUsed != 0 ? uint64_t{info.clrUsed} * 4 : tableBytes;
        if (info.compression == BMP_BITFIELDS) {
            want += 12;
        }
        want = std::min<uint64_t>(want, tableBytes);
        CopyFromFile(data, size, BMP_FILE_HEADER_SIZE + uint64_t{info.size}, static_cast<size_t>(want),
                     dib->table.data());
    } else if (tableBytes != 0) {
        // The three masks sit right after the 40 header bytes in every
        // header layout; the longer headers hold the alpha mask after them.
        CopyFromFile(data, size, BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE, tableBytes, dib->table.data());
        const size_t alphaAt = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE + 12;
        if (info.size >= BMP_ALPHA_MASK_HEADER_SIZE && size >= alphaAt + 4) {
            dib->alphaMask = Read32(data + alphaAt);
        }
    }
    CopyFromFile(data, size, Read32(data + 10), imageBytes, dib->pixels.data());
    return dib;
}
