/*
 * Paints into a 32-bit CDib that each canvas owns. Shapes reach it through SetPixel or FillRect,
 * which clip, so callers may pass coordinates partly or wholly outside. Those writes replace all
 * four bytes; only Glow and Lay blend, by way of Over. Text instead draws straight into the dib
 * with glyph renderers that all canvases share by size.
 */
#include "tools/vndemo/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Text.h"
#include "tools/fixtures/BmpWriter.h"

namespace {

// One renderer per text size, made on first use.
CGlyphFont& FontOfSize(int size)
{
    static std::map<int, std::unique_ptr<CGlyphFont>> fonts;
    // Indexing inserts an empty pointer for a new size, which the next test detects. Entries are
    // never erased, so returned references stay valid.
    std::unique_ptr<CGlyphFont>& font = fonts[size];
    if (!font) {
        font = std::make_unique<CGlyphFont>();
        font->CreateFont(size, 0);
    }
    return *font;
}

// Moves each byte num/den of the way from a to b, alpha included. The signed casts let a byte
// fall: 200 towards 100 at 1/3 gives 200 - 33 = 167. num must stay within 0 to den, or a byte
// could spill into its neighbours.
uint32_t Mix(uint32_t a, uint32_t b, int num, int den)
{
    if (den <= 0) return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * num / den) << shift;
    }
    return out;
}

// Lays src over dst by src's alpha; the result's alpha is the larger one.
uint32_t Over(uint32_t dst, uint32_t src)
{
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    uint32_t out = std::max(dst >> 24, a) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t cd = (dst >> shift) & 0xFF;
        const uint32_t cs = (src >> shift) & 0xFF;
        // Only src's alpha weighs the colours: 200 over 100 at alpha 128 gives (25600 + 12700) /
        // 255 = 150.
        out |= ((cs * a + cd * (255 - a)) / 255) << shift;
    }
    return out;
}

// A lead byte that ends the string counts as one byte, so stepping by this length never passes the
// end.
size_t CharBytes(const std::string& gbk, size_t i)
{
    return IsGbkLeadByte(static_cast<uint8_t>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
}

}  // namespace

CCanvas::CCanvas(int w, int h, uint32_t fill) : width(w), height(h), dib(std::make_unique<CDib>())
{
    dib->Create(nullptr, w, h, 32);
    Fill(fill);
}

// Defined here, where CDib is complete, because the unique_ptr member has to delete it.
CCanvas::~CCanvas() {}

uint32_t CCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return dib->GetPixel(x, y);
}

void CCanvas::SetPixel(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    dib->SetPixel(x, y, argb);
}

void CCanvas::Fill(uint32_t argb) { FillRect(0, 0, width, height, argb); }

void CCanvas::FillRect(int x, int y, int w, int h, uint32_t argb)
{
    // The bounds are clipped before the loops, so the dib is written directly; a zero or negative
    // size paints nothing.
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) dib->SetPixel(xx, yy, argb);
}

void CCanvas::VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    // Dividing by h - 1 makes the last row exactly `bottom`; the max keeps a one-row gradient from
    // dividing by zero and gives it `top`.
    for (int row = 0; row < h; ++row) FillRect(x, y + row, w, 1, Mix(top, bottom, row, std::max(h - 1, 1)));
}

void CCanvas::HorizontalGradient(int x, int y, int w, int h, uint32_t left, uint32_t right)
{
    for (int col = 0; col < w; ++col) FillRect(x + col, y, 1, h, Mix(left, right, col, std::max(w - 1, 1)));
}

void CCanvas::FrameRect(int x, int y, int w, int h, uint32_t argb, int thickness)
{
    FillRect(x, y, w, thickness, argb);
    FillRect(x, y + h - thickness, w, thickness, argb);
    FillRect(x, y, thickness, h, argb);
    FillRect(x + w - thickness, y, thickness, h, argb);
}

void CCanvas::Panel(int x, int y, int w, int h, int radius, uint32_t fillArgb, uint32_t borderArgb)
{
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            // Distance outside the rounded corner, if in a corner square.
            const int cx = xx < radius ? radius - xx : (xx >= w - radius ? xx - (w - radius - 1) : 0);
            const int cy = yy < radius ? radius - yy : (yy >= h - radius ? yy - (h - radius - 1) : 0);
            const double d = std::sqrt(static_cast<double>(cx * cx + cy * cy));
            // With radius 10, corner pixel (2, 2) has cx = cy = 8 and d = 11.3, so it is skipped
            // and keeps what was there. Pixel (3, 3) has d = 9.9, inside the arc but beyond 8.8,
            // so it takes the border colour.
            if (cx > 0 && cy > 0 && d > radius) continue;
            const bool edge = xx == 0 || yy == 0 || xx == w - 1 || yy == h - 1 ||
                              (cx > 0 && cy > 0 && d > radius - 1.2);
            SetPixel(x + xx, y + yy, edge ? borderArgb : fillArgb);
        }
    }
}

void CCanvas::FillCircle(int cx, int cy, int r, uint32_t argb)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) SetPixel(cx + x, cy + y, argb);
}

void CCanvas::Glow(int cx, int cy, int r, uint32_t argb)
{
    if (r <= 0) return;
    const uint32_t alpha = argb >> 24;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            const double d = std::sqrt(static_cast<double>(x * x + y * y)) / r;
            if (d >= 1.0) continue;
            // The falloff is squared: an alpha of 160 is 40 halfway to the radius.
            const uint32_t a = static_cast<uint32_t>(alpha * (1.0 - d) * (1.0 - d));
            SetPixel(cx + x, cy + y, Over(Pixel(cx + x, cy + y), (a << 24) | (argb & 0xFFFFFF)));
        }
    }
}

void CCanvas::Line(int x0, int y0, int x1, int y1, uint32_t argb)
{
    // Stepping along the longer axis leaves no gaps, and both ends are painted. Equal ends give
    // zero steps and a single pixel, hence the guards against dividing by zero below.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        SetPixel(x, y, argb);
    }
}

int CCanvas::Text(int x, int y, const std::string& utf8, int size, uint32_t rgb, int64_t outlineRgb)
{
    CGlyphFont& font = FontOfSize(size);
    const std::string gbk = platform::Utf8ToGbk(utf8);
    for (size_t i = 0; i < gbk.size(); i += CharBytes(gbk, i)) {
        const char* ch = gbk.c_str() + i;
        // The outline is the glyph drawn at the eight neighbouring offsets, before the fill so
        // that the fill stays on top. The 64-bit parameter leaves negative values free to mean no
        // outline.
        if (outlineRgb >= 0) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) font.DrawChar(dib.get(), x + dx, y + dy, ch, static_cast<int>(outlineRgb));
        }
        x += font.DrawChar(dib.get(), x, y, ch, static_cast<int>(rgb & 0xFFFFFF));
    }
    return x;
}

int CCanvas::TextWidth(const std::string& utf8, int size)
{
    // Full-width characters are a cell wide, the others half a cell.
    const std::string gbk = platform::Utf8ToGbk(utf8);
    // At size 20, one full-width character and one letter take 20 + 10 = 30. This is computed
    // without the renderer, while Text advances by what DrawChar returns.
    int w = 0;
    for (size_t i = 0; i < gbk.size(); i += CharBytes(gbk, i)) w += CharBytes(gbk, i) == 2 ? size : size / 2;
    return w;
}

void CCanvas::CentredText(int x, int y, int w, int h, const std::string& utf8, int size, uint32_t rgb,
                          int64_t outlineRgb)
{
    // Text wider or taller than the rectangle gets a negative offset and overhangs both sides;
    // nothing clips it to the rectangle.
    Text(x + (w - TextWidth(utf8, size)) / 2, y + (h - size) / 2, utf8, size, rgb, outlineRgb);
}

void CCanvas::Paste(const CCanvas& src, int sx, int sy, int w, int h, int dx, int dy)
{
    // Positions outside src read as 0, so they overwrite the target with 0 instead of leaving it
    // alone.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dx + x, dy + y, src.Pixel(sx + x, sy + y));
}

void CCanvas::Lay(const CCanvas& src, int dx, int dy)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) SetPixel(dx + x, dy + y, Over(Pixel(dx + x, dy + y), src.Pixel(x, y)));
}

void CCanvas::Shrink(const CCanvas& src, int dx, int dy, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        // Shrinking 600 rows to 75 makes each target row cover 8 source rows. The max guarantees
        // at least one, so n below is never zero even when the target is larger than the source.
        const int y0 = y * src.height / h, y1 = std::max((y + 1) * src.height / h, y0 + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * src.width / w, x1 = std::max((x + 1) * src.width / w, x0 + 1);
            uint32_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int k = 0; k < 3; ++k) sum[k] += (src.Pixel(sx, sy) >> (8 * k)) & 0xFF;
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            SetPixel(dx + x, dy + y, 0xFF000000u | (sum[2] / n) << 16 | (sum[1] / n) << 8 | sum[0] / n);
        }
    }
}

std::vector<uint32_t> CCanvas::Pixels() const
{
    // Row by row from y = 0, with pixel (x, y) at index y * width + x.
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = dib->GetPixel(x, y);
    return out;
}

std::vector<uint8_t> CCanvas::EncodeBmp(int bitCount) const
{
    BmpWriterOptions options;
    options.bitCount = bitCount;
    // The leading :: is needed because the member of the same name hides the free function.
    return ::EncodeBmp(width, height, Pixels(), options);
}
