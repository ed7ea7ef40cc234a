// The rectangle operations of CDib: thin wrappers over the destination
// buffer's blits (which clip to the destination), and the two direct pixel
// operations, which clip to both pictures.
#include <cstdint>

#include "graphics/Dib.h"
#include "graphics/RectClip.h"

namespace {

// Opacities are taken as unsigned 16-bit values.
int Level16(int a) { return a & 0xFFFF; }

// The same 0-255 weight in the three colour channels.
uint32_t Gray(int a) { return static_cast<uint32_t>(a) * 0x010101u; }

}  // namespace

// The result of Blt is dropped, so true says only that both pictures were given, not that a pixel
// changed.
bool CDib::CopyRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    // Position and size become exclusive edges: (10, 20) with 30 x 40 gives left 10, top 20, right
    // 40, bottom 60.
    const RECT r = RectOfSize(sx, sy, w, h);
    dst->buffer->Blt(src, dx, dy, &r, nullptr, nullptr);
    return true;
}

bool CDib::CopyRectTo(CDib* dst, int dx, int dy, int sx, int sy, int w, int h) const
{
    return CopyRect(dst, dx, dy, this, sx, sy, w, h);
}

bool CDib::StretchRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy, int sw, int sh)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    const RECT r = RectOfSize(sx, sy, sw, sh);
    const SIZE size{dw, dh};
    dst->buffer->Blt(src, dx, dy, &r, &size, nullptr);
    return true;
}

bool CDib::AlphaRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    const RECT r = RectOfSize(sx, sy, w, h);
    dst->buffer->BltAlpha(src, dx, dy, &r, nullptr, nullptr);
    return true;
}

bool CDib::AlphaBlendRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int a)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    // The level is masked before it is compared, so -1 becomes 65535 and draws at full strength,
    // while 65536 becomes 0 and draws nothing.
    a = Level16(a);
    if (a == 0) {
        return true;
    }
    if (a >= 255) {
        return AlphaRect(dst, dx, dy, src, sx, sy, w, h);
    }
    const RECT r = RectOfSize(sx, sy, w, h);
    // The two weights add up to 255 in each channel: a = 64 gives 0xBFBFBF (191) for the
    // destination and 0x404040 for the source. The tests above keep a within 1 to 254, so neither
    // product carries into the next channel.
    dst->buffer->BltAlphaBlend(src, dx, dy, Gray(255 - a), Gray(a), &r, nullptr, nullptr);
    return true;
}

bool CDib::StretchAlphaBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy,
                                 int sw, int sh, int a)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    a = Level16(a);
    if (a == 0) {
        return true;
    }
    const RECT r = RectOfSize(sx, sy, sw, sh);
    const SIZE size{dw, dh};
    // Both branches pass the size, so the picture stays stretched at full level too.
    if (a >= 255) {
        dst->buffer->BltAlpha(src, dx, dy, &r, &size, nullptr);
    } else {
        dst->buffer->BltAlphaBlend(src, dx, dy, Gray(255 - a), Gray(a), &r, &size, nullptr);
    }
    return true;
}

bool CDib::CrossFadeRect(const CDib* base, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int a,
                         int /*ignored*/)
{
    if (src == nullptr) {
        return false;
    }
    a = Level16(a);
    if (a == 0) {
        return true;
    }
    // The limit is 256 here, not 255: level 255 still goes through the blend, with weights 0 and
    // 255. From 256 on, base is not read at all.
    if (a >= 256) {
        return CopyRect(this, dx, dy, src, sx, sy, w, h);
    }
    // Copying a picture's rectangle onto itself in place changes nothing.
    if (base != nullptr && !(base == this && dx == sx && dy == sy)) {
        // This copy has to come before the blend, which mixes src with whatever the destination
        // already holds. Without a base, src fades over the pixels already at (dx, dy).
        CopyRect(this, dx, dy, base, sx, sy, w, h);
    }
    const RECT r = RectOfSize(sx, sy, w, h);
    buffer->BltBlend(src, dx, dy, Gray(255 - a), Gray(a), &r, nullptr, nullptr);
    return true;
}

bool CDib::BlendRect(CDib* dst, int dx, int dy, const CDib* src, const CDib* base, int sx, int sy, int w, int h,
                     int a)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    if (base != nullptr) {
        // This runs before the level is looked at, so base is copied even when a is 0.
        CopyRect(dst, dx, dy, base, sx, sy, w, h);
    }
    // With dst as its own base, the inner copy is skipped when (dx, dy) equals (sx, sy), and src
    // then blends over the base laid down above.
    return dst->CrossFadeRect(dst, dx, dy, src, sx, sy, w, h, a);
}

bool CDib::StretchBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, const CDib* /*ignored*/,
                            int sx, int sy, int sw, int sh, int a)
{
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    a = Level16(a);
    if (a == 0) {
        return true;
    }
    if (a >= 256) {
        return CopyRect(dst, dx, dy, src, sx, sy, sw, sh);
    }
    const RECT r = RectOfSize(sx, sy, sw, sh);
    const SIZE size{dw, dh};
    dst->buffer->BltBlend(src, dx, dy, Gray(255 - a), Gray(a), &r, &size, nullptr);
    return true;
}

bool CDib::InvertRect(CDib* dst, int dx, int dy, CDib* src, int sx, int sy, int w, int h)
{
    ClippedSpan c;
    // An empty overlap counts as success. Otherwise c holds one width and height that fit both
    // pictures, so the loops need no bounds checks.
    if (!ClipToPictures(dst, src, dx, dy, sx, sy, w, h, &c)) {
        return true;
    }
    for (int y = 0; y < c.h; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(c.dx, c.dy + y));
        uint32_t* s = reinterpret_cast<uint32_t*>(src->GetPixelAddress(c.sx, c.sy + y));
        for (int x = 0; x < c.w; ++x) {
            // The pixel is read before either write, because the source changes too: 0xFF102030
            // leaves 0x00102030 in src and puts 0x00EFDFCF in dst.
            const uint32_t v = s[x];
            s[x] = v & 0x00FFFFFF;
            d[x] = ~v & 0x00FFFFFF;
        }
    }
    return true;
}

bool CDib::CopyRectSetAlpha(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int alpha)
{
    ClippedSpan c;
    if (!ClipToPictures(dst, src, dx, dy, sx, sy, w, h, &c)) {
        return true;
    }
    // Only the low byte of alpha counts, so 256 acts as 0.
    const uint32_t a = static_cast<uint32_t>(alpha & 0xFF) << 24;
    for (int y = 0; y < c.h; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst->GetPixelAddress(c.dx, c.dy + y));
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src->GetPixelAddress(c.sx, c.sy + y));
        for (int x = 0; x < c.w; ++x) {
            const uint32_t v = s[x];
            // With alpha 0x80, 0x01123456 becomes 0x80123456, while 0x00123456 stays as it is; the
            // destination's old alpha is lost either way.
            d[x] = (v & 0x00FFFFFF) | ((v >> 24) != 0 ? a : 0);
        }
    }
    return true;
}

// The arguments are never touched, so null pictures are accepted here, unlike in CopyRect.
bool CDib::NullFilterRect(CDib*, int, int, const CDib*, int, int, int, int) { return true; }
