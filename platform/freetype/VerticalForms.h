// Internal: how a character is set in vertical text, and the two moves that
// make its vertical form from its horizontal glyph.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::freetype {

enum class VerticalForm : uint8_t {
    Upright,   // ideographs and most full-width marks: as drawn horizontally
    Turn,      // half-width characters, brackets, dashes, ellipsis: a quarter turn clockwise
    TopRight,  // comma, enumeration comma, full stops: moved to the top-right of the cell
};

VerticalForm FindVerticalForm(char32_t cp, bool halfWidth);

// A glyph's coverage (0 to 255, rows unpadded) with the box's place in its
// cell: column of its left edge, row of its top edge from the cell's top.
struct CellBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

// Turns the box a quarter clockwise together with its cell, which is
// cellHeight rows tall: the cell's left edge becomes its top, its baseline
// a column near the left.
void TurnClockwise(CellBitmap& glyph, int cellHeight);

// Moves the box, unturned, from its place to the opposite corner region:
// its distance from the left becomes its distance from the right, its
// distance from the bottom its distance from the top.
void MoveToTopRight(CellBitmap& glyph, int cellWidth, int cellHeight);

}  // namespace platform::freetype
