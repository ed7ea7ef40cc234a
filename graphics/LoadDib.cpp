// Conversion of a packed BMP picture into 32-bit pixels.
#include <memory>

#include "graphics/BmpReader.h"
#include "graphics/PixelBuffer.h"

namespace {

uint32_t TableEntry(const uint8_t* table, unsigned index)
{
    const uint8_t* e = table + index * 4;
    return static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) | (static_cast<uint32_t>(e[2]) << 16);
}

void ConvertRow1(uint32_t* dst, const uint8_t* src, int w, const uint8_t* table)
{
    for (int x = 0; x < w; ++x) {
        dst[x] = TableEntry(table, (src[x >> 3] >> (7 - (x & 7))) & 1);
    }
}

void ConvertRow4(uint32_t* dst, const uint8_t* src, int w, const uint8_t* table)
{
    for (int x = 0; x < w; ++x) {
        const uint8_t b = src[x >> 1];
        dst[x] = TableEntry(table, (x & 1) == 0 ? b >> 4 : b & 0x0F);
    }
}

void ConvertRow8(uint32_t* dst, const uint8_t* src, int w, const uint8_t* table)
{
    for (int x = 0; x < w; ++x) {
        dst[x] = TableEntry(table, src[x]);
    }
}

// 5-5-5: each channel's five bits become the top of its byte; bit 15 is
// ignored.
void ConvertRow16(uint32_t* dst, const uint8_t* src, int w, const uint8_t*)
{
    for (int x = 0; x < w; ++x) {
        const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
        const uint32_t b = (v & 0x1F) << 3;
        const uint32_t g = ((v >> 5) & 0x1F) << 3;
        const uint32_t r = ((v >> 10) & 0x1F) << 3;
        dst[x] = b | (g << 8) | (r << 16);
    }
}

void ConvertRow24(uint32_t* dst, const uint8_t* src, int w, const uint8_t*)
{
    for (int x = 0; x < w; ++x) {
        const uint8_t* p = src + 3 * x;
        dst[x] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    }
}

// 8-8-8: the whole value, its fourth byte becoming the alpha byte.
void ConvertRow32(uint32_t* dst, const uint8_t* src, int w, const uint8_t*)
{
    for (int x = 0; x < w; ++x) {
        const uint8_t* p = src + 4 * x;
        dst[x] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}

// One channel of a bit-field pixel: where its bits sit and how many there
// are.  A channel of fewer than eight bits is widened by repeating its bits
// (so that its largest value gives 255, as 5-6-5 white must be white), a
// wider one is cut to its top eight bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;
    uint8_t widened[256] = {};

    explicit Channel(uint32_t m) : mask(m)
    {
        if (m == 0) {
            return;
        }
        while (((m >> shift) & 1) == 0) {
            ++shift;
        }
        for (uint32_t rest = m >> shift; rest != 0; rest >>= 1) {
            ++width;
        }
        if (width > 8) {
            return;
        }
        for (uint32_t c = 0; c < (1u << width); ++c) {
            uint32_t v = 0;
            for (int at = 8 - width; at > -width; at -= width) {
                v |= at >= 0 ? c << at : c >> -at;
            }
            widened[c] = static_cast<uint8_t>(v);
        }
    }

    uint32_t Expand(uint32_t v) const
    {
        const uint32_t c = (v & mask) >> shift;
        return width > 8 ? c >> (width - 8) : widened[c];
    }
};

struct BitFields {
    Channel red, green, blue, alpha;
    explicit BitFields(const BmpMasks& m) : red(m.red), green(m.green), blue(m.blue), alpha(m.alpha) {}

    uint32_t Pixel(uint32_t v) const
    {
        return blue.Expand(v) | (green.Expand(v) << 8) | (red.Expand(v) << 16) | (alpha.Expand(v) << 24);
    }
};

// Rows packed with other masks than the default layout of their depth.
// Alpha comes only from 32-bit pixels (Masks gives none at 16 bits).
void ConvertBitFieldRows(uint8_t* const* rows, const CPackedDib& block)
{
    const bool wide = block.info.bitCount == 32;
    const BitFields fields(block.Masks());
    const int w = block.info.width;
    const int h = block.info.height;
    const size_t rowBytes = block.RowBytes();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = block.pixels.data() + static_cast<size_t>(h - 1 - y) * rowBytes;
        uint32_t* dst = reinterpret_cast<uint32_t*>(rows[y]);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = src + (wide ? 4 * x : 2 * x);
            uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
            if (wide) {
                v |= (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
            }
            dst[x] = fields.Pixel(v);
        }
    }
}

using ConvertRowFn = void (*)(uint32_t*, const uint8_t*, int, const uint8_t*);

ConvertRowFn RowConverter(int bits)
{
    switch (bits) {
    case 1:
        return ConvertRow1;
    case 4:
        return ConvertRow4;
    case 8:
        return ConvertRow8;
    case 16:
        return ConvertRow16;
    case 24:
        return ConvertRow24;
    case 32:
        return ConvertRow32;
    default:
        return nullptr;
    }
}

}  // namespace

int CPixelBuffer::LoadDib(CPackedDib* block, int /*ignored*/)
{
    if (block == nullptr) {
        return LOADDIB_NULL;
    }
    std::unique_ptr<CPackedDib> owned(block);
    // A malformed or unsupported picture fails before this buffer is
    // touched.
    if (!block->IsValid()) {
        return LOADDIB_BAD_DEPTH;
    }
    const int w = block->info.width;
    const int h = block->info.height;
    if (bounds.right != w || bounds.bottom != h || bits == nullptr) {
        CreateStorage(w, h);
    }
    if (w == 0 || h == 0) {
        return LOADDIB_OK;  // a picture without pixels
    }
    if (bits == nullptr) {
        return LOADDIB_BAD_DEPTH;  // no memory for the pixels
    }
    if (!block->HasDefaultLayout()) {
        ConvertBitFieldRows(rows, *block);
        return LOADDIB_OK;
    }
    // The default layouts keep their own row loops.
    const ConvertRowFn convert = RowConverter(block->info.bitCount);
    const size_t rowBytes = block->RowBytes();
    const uint8_t* table = block->table.data();
    // Rows are stored bottom row first: picture row 0 is the last stored.
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = block->pixels.data() + static_cast<size_t>(h - 1 - y) * rowBytes;
        convert(reinterpret_cast<uint32_t*>(rows[y]), src, w, table);
    }
    return LOADDIB_OK;
}
