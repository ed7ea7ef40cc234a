// A picture being painted for the demo game: plain shapes, gradients and
// text drawn with the game's own glyph renderer, saved as a BMP file.
// Pixels are 0xAARRGGBB; the alpha byte is what the game's alpha copies
// read, so sheets of highlights and buttons paint it on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDib;

class CCanvas {
public:
    CCanvas(int w, int h, uint32_t fill = 0);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);  // ignored outside the picture

    void Fill(uint32_t argb);
    void FillRect(int x, int y, int w, int h, uint32_t argb);
    // From `top` at the first row to `bottom` at the last (all four bytes).
    void VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    void HorizontalGradient(int x, int y, int w, int h, uint32_t left, uint32_t right);
    // A border `thickness` pixels wide inside the rectangle.
    void FrameRect(int x, int y, int w, int h, uint32_t argb, int thickness = 1);
    // A filled rectangle with rounded corners and a one-pixel border.
    void Panel(int x, int y, int w, int h, int radius, uint32_t fillArgb, uint32_t borderArgb);
    void FillCircle(int cx, int cy, int r, uint32_t argb);
    // A soft round spot whose alpha falls from `argb`'s alpha at the centre
    // to 0 at radius r.
    void Glow(int cx, int cy, int r, uint32_t argb);
    void Line(int x0, int y0, int x1, int y1, uint32_t argb);

    // Text in UTF-8 drawn as GBK characters with the glyph renderer at the
    // given height, its first cell's top-left at (x, y); with an outline
    // colour the text first gets a one-pixel outline.  Returns the pen's end.
    int Text(int x, int y, const std::string& utf8, int size, uint32_t rgb, int64_t outlineRgb = -1);
    // The width the text would take.
    int TextWidth(const std::string& utf8, int size);
    // Text centred in the rectangle.
    void CentredText(int x, int y, int w, int h, const std::string& utf8, int size, uint32_t rgb,
                     int64_t outlineRgb = -1);

    // Copies a rectangle of another canvas here (all four bytes).
    void Paste(const CCanvas& src, int sx, int sy, int w, int h, int dx, int dy);
    // Lays the whole of another canvas here by its alpha, its top-left at
    // (dx, dy).
    void Lay(const CCanvas& src, int dx, int dy);
    // The whole of another canvas shrunk into the rectangle, each pixel the
    // mean of the source pixels it covers, opaque.
    void Shrink(const CCanvas& src, int dx, int dy, int w, int h);

    std::vector<uint32_t> Pixels() const;
    // The picture as a BMP file: 32 bits keep the alpha, 24 bits drop it.
    std::vector<uint8_t> EncodeBmp(int bitCount = 32) const;

private:
    int width;
    int height;
    std::unique_ptr<CDib> dib;
};
