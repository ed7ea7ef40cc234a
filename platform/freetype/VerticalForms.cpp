#include "platform/freetype/VerticalForms.h"

#include <algorithm>
#include <iterator>

namespace platform::freetype {

namespace {

// Full-width marks that lie across the line of text and are turned in a
// column, sorted by code point.
constexpr char32_t TURNED_MARKS[] = {
    0x2014, 0x2015, 0x2016,  // — ― ‖
    0x2018, 0x2019, 0x201C, 0x201D,  // ‘ ’ “ ”
    0x2025, 0x2026,  // ‥ …
    0x2500,          // ─
    0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F,  // 〈〉《》「」『』
    0x3010, 0x3011, 0x3014, 0x3015, 0x3016, 0x3017,  // 【】〔〕〖〗
    0x301C,          // 〜
    0xFF08, 0xFF09,  // （ ）
    0xFF0D,          // －
    0xFF1C, 0xFF1D, 0xFF1E,  // ＜ ＝ ＞
    0xFF3B, 0xFF3D, 0xFF3F,  // ［ ］ ＿
    0xFF5B, 0xFF5C, 0xFF5D, 0xFF5E,  // ｛ ｜ ｝ ～
    0xFFE3,          // ￣
};

// Marks that sit at the bottom-left of a horizontal cell and at the
// top-right of a vertical one.
constexpr char32_t TOP_RIGHT_MARKS[] = {
    0x3001, 0x3002,  // 、 。
    0xFF0C, 0xFF0E,  // ， ．
};

static_assert(std::is_sorted(std::begin(TURNED_MARKS), std::end(TURNED_MARKS)));
static_assert(std::is_sorted(std::begin(TOP_RIGHT_MARKS), std::end(TOP_RIGHT_MARKS)));

bool Contains(const char32_t* begin, const char32_t* end, char32_t cp) { return std::binary_search(begin, end, cp); }

}  // namespace

VerticalForm FindVerticalForm(char32_t cp, bool halfWidth) {
    if (Contains(std::begin(TOP_RIGHT_MARKS), std::end(TOP_RIGHT_MARKS), cp)) return VerticalForm::TopRight;
    if (halfWidth || Contains(std::begin(TURNED_MARKS), std::end(TURNED_MARKS), cp)) return VerticalForm::Turn;
    return VerticalForm::Upright;
}

void TurnClockwise(CellBitmap& glyph, int cellHeight) {
    // Pixel (column c, row r) of the cell goes to (cellHeight - 1 - r, c).
    CellBitmap turned;
    turned.width = glyph.rows;
    turned.rows = glyph.width;
    turned.left = cellHeight - (glyph.top + glyph.rows);
    turned.top = glyph.left;
    // A glyph too big to draw comes without coverage; only its box turns.
    if (glyph.coverage.size() == size_t(glyph.width) * glyph.rows) turned.coverage.resize(glyph.coverage.size());
    for (int r = 0; !turned.coverage.empty() && r < turned.rows; ++r)
        for (int c = 0; c < turned.width; ++c)
            turned.coverage[r * turned.width + c] = glyph.coverage[(glyph.rows - 1 - c) * glyph.width + r];
    glyph = std::move(turned);
}

void MoveToTopRight(CellBitmap& glyph, int cellWidth, int cellHeight) {
    int bottomGap = cellHeight - (glyph.top + glyph.rows);
    glyph.left = cellWidth - glyph.width - glyph.left;
    glyph.top = bottomGap;
}

}  // namespace platform::freetype
