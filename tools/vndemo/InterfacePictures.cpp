// The interface pictures of "patch2": the opening pages, the title and its
// lit items, the message window and its buttons, icons, choice boxes, and
// the bases and part sheets of the game screens.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenario/EventCgNames.h"
#include "screens/ExitSheet.h"
#include "screens/SaveSlots.h"
#include "tools/vndemo/Canvas.h"
#include "tools/vndemo/DemoPictures.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;

// The demo's colours: a night blue, gold accents, pale text.
constexpr uint32_t NIGHT_TOP = 0xFF0A1030u;
constexpr uint32_t NIGHT_BOTTOM = 0xFF30407Au;
constexpr uint32_t GOLD = 0xFFE8C870u;
constexpr uint32_t PALE = 0xF0F0FFu;
constexpr uint32_t DIM = 0x8890B0u;
constexpr uint32_t INK = 0x30344Au;
constexpr uint32_t DARK_OUTLINE = 0x101428u;
constexpr uint32_t PANEL_FILL = 0xD0182244u;
constexpr uint32_t PANEL_BORDER = 0xFFB8A060u;

uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 2654435761u ^ (y + 0x9E3779B9u) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// Stars above `bottom`; faint ones (for the screens' bases, whose labels
// must stand out as the brightest things there) from 80 to 139 and without
// glows, else from 170 to 254.
void StarField(CCanvas& c, int count, int bottom, uint32_t seed, bool faint = false)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(i), seed);
        const int x = static_cast<int>(h % c.Width()), y = static_cast<int>((h >> 11) % bottom);
        const uint32_t level = faint ? 80 + (h >> 24) % 60 : 170 + (h >> 24) % 85;
        c.SetPixel(x, y, 0xFF000000u | level * 0x010101u);
        if (!faint && (h & 31) == 0) c.Glow(x, y, 5, 0xA0FFFFFFu);
    }
}

bool Put(CDemoFolder& folder, const char* name, const CCanvas& canvas, int bits = 32)
{
    return folder.Put("patch2", name, canvas.EncodeBmp(bits));
}

// ---- opening ----

void PaintLogo(CCanvas& c)
{
    c.Fill(0xFFFFFFFFu);
    c.Glow(400, 240, 120, 0x60F0D890u);
    c.FillCircle(400, 240, 70, 0xFF203060u);
    c.FillCircle(400, 240, 62, 0xFFFFFFFFu);
    // A four-pointed star in the ring.
    for (int r = 0; r < 54; ++r) {
        const int half = (54 - r) / 6;
        c.FillRect(400 - half, 240 - r, 2 * half + 1, 1, 0xFFD8A840u);
        c.FillRect(400 - half, 240 + r, 2 * half + 1, 1, 0xFFD8A840u);
        c.FillRect(400 - r, 240 - half, 1, 2 * half + 1, 0xFFD8A840u);
        c.FillRect(400 + r, 240 - half, 1, 2 * half + 1, 0xFFD8A840u);
    }
    c.CentredText(0, 340, W, 48, "星灯工作室", 40, 0x203060);
    c.CentredText(0, 396, W, 24, "STARLAMP  WORKS", 20, 0x8090A8);
}

void PaintWarning(CCanvas& c)
{
    c.Fill(0xFFFFFFFFu);
    c.Panel(130, 150, 540, 300, 16, 0xFFF4F6FAu, 0xFF9098B0u);
    c.CentredText(130, 180, 540, 32, "注 意", 28, 0x203060);
    const char* lines[] = {
        "本游戏是项目自己制作的演示作品。",
        "故事中的人物、团体和地名均为虚构。",
        "请在明亮的房间里游玩，",
        "并适当休息眼睛。",
    };
    for (int i = 0; i < 4; ++i) c.CentredText(130, 250 + i * 40, 540, 24, lines[i], 22, INK);
}

// ---- title ----

struct TitleItem {
    int left, top, w, h;  // hit rectangle corner and highlight cell size
    int cellY;
    const char* label;
};
constexpr TitleItem TITLE_ITEMS[5] = {
    {123, 407, 102, 32, 0, "开始游戏"},
    {147, 447, 112, 28, 32, "读取进度"},
    {181, 484, 116, 31, 60, "环境设置"},
    {208, 520, 127, 29, 91, "特别收录"},
    {674, 551, 78, 33, 120, "退出"},
};
constexpr int TITLE_LABEL_SIZE = 22;

constexpr int TITLE_LABEL_X = 6;  // from the rectangle's left
int LabelY(const TitleItem& item) { return (item.h - TITLE_LABEL_SIZE) / 2; }

void PaintTitle(CCanvas& c, bool extras)
{
    c.VerticalGradient(0, 0, W, H, extras ? 0xFF1A1040u : NIGHT_TOP, extras ? 0xFF8A5A7Au : NIGHT_BOTTOM);
    StarField(c, 420, 420, extras ? 11 : 10);
    c.Glow(600, 150, 140, 0x50B0C8FFu);
    c.FillCircle(600, 150, 46, 0xFFF4F2E4u);
    for (int x = 0; x < W; ++x) {
        const int top = 470 + static_cast<int>(28 * std::sin(x / 110.0 + 1.0));
        c.VerticalGradient(x, top, 1, H - top, 0xFF101830u, 0xFF05080Fu);
    }
    c.Text(90, 120, "星夜回廊", 72, 0xF8F4E0, DARK_OUTLINE);
    c.Text(120, 210, "—— 流星之夜 ——", 24, 0xD8C890, DARK_OUTLINE);
    c.Text(600, 580, "DEMO  VERSION", 14, DIM);
    for (int i = 0; i < 5; ++i) {
        const TitleItem& item = TITLE_ITEMS[i];
        const bool locked = i == 3 && !extras;
        c.Text(item.left + TITLE_LABEL_X, item.top + LabelY(item), item.label, TITLE_LABEL_SIZE,
               locked ? 0x404860 : 0xC8D0E8, DARK_OUTLINE);
    }
}

void PaintTitleSheet(CCanvas& c)
{
    for (const TitleItem& item : TITLE_ITEMS) {
        c.HorizontalGradient(0, item.cellY + 2, item.w, item.h - 4, 0xB0E8C870u, 0x00E8C870u);
        c.FillRect(0, item.cellY + item.h - 3, item.w, 1, 0xFFF8E0A0u);
        c.Text(TITLE_LABEL_X, item.cellY + LabelY(item), item.label, TITLE_LABEL_SIZE, 0xFFFFFF, 0x604010);
    }
}

// ---- message window ----

constexpr int WINDOW_W = 758;
constexpr int WINDOW_H = 163;
// The window picture lies at (21, 437) of the screen.  Its text lines run
// from (84, 36) of the picture, 32 pixels apart, three of them (outlines
// from y 34 to 126); the speaker's name is drawn at y 8 about x 72 (from
// x 36 for three characters); the button strip covers y 133 to 157 from
// x 327; the click-wait star lies at (709, 87).
constexpr int WINDOW_BODY_TOP = 24;  // the panel, with 10 pixels above the first line's outline
constexpr int STRIP_RULE_Y = 129;

void PaintWindow(CCanvas& c)
{
    // No plate is painted: the window draws a speaker's name, outlined,
    // above the panel's top edge, and narration shows none.
    c.Panel(0, WINDOW_BODY_TOP, WINDOW_W, WINDOW_H - WINDOW_BODY_TOP, 14, 0xE0141C3Cu, 0xFF8090C0u);
    c.FillRect(24, STRIP_RULE_Y, WINDOW_W - 48, 1, 0x80A0B0D8u);  // above the button strip
}

// The frame is drawn over the text: only the panel's edge and corners.
void PaintWindowFrame(CCanvas& c)
{
    const int top = WINDOW_BODY_TOP + 4;
    c.FrameRect(4, top, WINDOW_W - 8, WINDOW_H - top - 4, 0xA0D8C080u);
    const int corners[4][2] = {{4, top}, {WINDOW_W - 12, top}, {4, WINDOW_H - 12}, {WINDOW_W - 12, WINDOW_H - 12}};
    for (const auto& p : corners) c.FillRect(p[0], p[1], 8, 8, 0xFFE8C870u);
}

// Buttons of the strip: cell x, width, label; the first seven are words,
// the voice and hide buttons small icons.
struct StripButton {
    int x, y, w, h;
    const char* label;
};
constexpr StripButton STRIP[9] = {
    {0, 3, 40, 20, "跳过"},  {42, 3, 47, 20, "自动"},  {91, 3, 46, 20, "存档"},
    {140, 3, 47, 20, "读档"}, {189, 3, 60, 20, "设置"}, {251, 3, 75, 20, "回想"},
    {328, 3, 40, 20, "退出"}, {377, 0, 30, 24, ""},    {412, 2, 18, 18, ""},
};

// Row 0 the strip as drawn, row 1 (24 lower) the highlighted buttons, row
// 2 (48 lower) the lit skip and auto buttons.
void PaintButtonStrip(CCanvas& c)
{
    const uint32_t looks[3][2] = {{0xA8C0C8E0u, 0x00000000u}, {0xFFFFFFFFu, 0x90E8C870u}, {0xFFFFE8A0u, 0xB0C89040u}};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 9; ++i) {
            const StripButton& b = STRIP[i];
            const int y = b.y + row * 24;
            if (looks[row][1] >> 24) c.Panel(b.x, y, b.w, b.h, 6, looks[row][1], 0xC0F0D890u);
            const uint32_t ink = looks[row][0] & 0xFFFFFF;
            if (i == 7) {  // voice: a small speaker
                c.FillRect(b.x + 7, y + 9, 5, 7, 0xFF000000u | ink);
                for (int k = 0; k < 6; ++k) c.FillRect(b.x + 12 + k, y + 9 - k, 1, 7 + 2 * k, 0xFF000000u | ink);
            } else if (i == 8) {  // hide: a small cross
                c.Line(b.x + 4, y + 4, b.x + 13, y + 13, 0xFF000000u | ink);
                c.Line(b.x + 13, y + 4, b.x + 4, y + 13, 0xFF000000u | ink);
            } else {
                c.CentredText(b.x, y, b.w, b.h, b.label, 14, ink, DARK_OUTLINE);
            }
        }
    }
}

// The vertical window's buttons, one column down the right edge: each
// button's cell in the strip (x, y, w, h) and the screen place of its
// top-left corner.  The page picture carries their normal looks at those
// places; the strip holds the highlighted looks in its first 26 columns
// and, 25 wide from x 26, the lit skip and auto buttons.
struct VerticalButton {
    int cellX, cellY, w, h;
    int x, y;
    const char* label;
};
constexpr VerticalButton VERTICAL_BUTTONS[9] = {
    {2, 0, 20, 40, 768, 166, "跳过"},   {2, 41, 20, 46, 768, 207, "自动"},  {2, 90, 20, 45, 768, 256, "存档"},
    {2, 137, 20, 43, 768, 303, "读档"}, {2, 184, 20, 56, 768, 350, "设置"}, {2, 242, 20, 72, 768, 408, "回想"},
    {2, 316, 20, 34, 768, 482, "退出"}, {0, 353, 26, 34, 766, 519, "音"},   {0, 387, 26, 42, 766, 553, "隐"},
};
constexpr int VERTICAL_LABEL_SIZE = 14;

// A button's label, one character under the other, centred in the box.
void VerticalLabel(CCanvas& c, int x, int y, int w, int h, const char* label, uint32_t ink)
{
    const std::string text = label;
    const int count = static_cast<int>(text.size() / 3);  // UTF-8: three bytes a character
    int top = y + (h - count * (VERTICAL_LABEL_SIZE + 1)) / 2;
    for (int k = 0; k < count; ++k, top += VERTICAL_LABEL_SIZE + 1)
        c.Text(x + (w - VERTICAL_LABEL_SIZE) / 2, top, text.substr(3 * k, 3), VERTICAL_LABEL_SIZE, ink, DARK_OUTLINE);
}

void PaintVerticalStrip(CCanvas& c)
{
    for (const VerticalButton& b : VERTICAL_BUTTONS) {
        c.Panel(b.cellX, b.cellY, b.w, b.h - 1, 6, 0xB0E8C870u, 0xF0FFF0C0u);
        VerticalLabel(c, b.cellX, b.cellY, b.w, b.h - 1, b.label, 0xFFFFFF);
        c.Panel(26, b.cellY, 25, b.h - 1, 6, 0xE0C89040u, 0xF0FFF0C0u);
        VerticalLabel(c, 26, b.cellY, 25, b.h - 1, b.label, 0xFFE8A0);
    }
}

// The vertical page: a veil over the whole scene (its level is the
// window's opacity) and the button column at the right edge.
void PaintVerticalPage(CCanvas& c)
{
    c.Fill(0xA0101830u);
    c.FillRect(762, 160, 34, 440, 0xE0101830u);
    for (const VerticalButton& b : VERTICAL_BUTTONS) {
        c.Panel(b.x, b.y, b.w, b.h - 1, 6, 0xF0182244u, 0xF0B8A060u);
        VerticalLabel(c, b.x, b.y, b.w, b.h - 1, b.label, 0xC8D0E8);
    }
}

// Six 46x44 frames of a star that swells and shrinks.
void PaintClickWait(CCanvas& c)
{
    const int radii[6] = {6, 8, 10, 12, 10, 8};
    for (int f = 0; f < 6; ++f) {
        const int cx = 46 * f + 23, cy = 22;
        c.Glow(cx, cy, radii[f] + 8, 0xA0FFE8A0u);
        for (int r = 0; r < radii[f]; ++r) {
            c.FillRect(cx - (radii[f] - r) / 4, cy - r, (radii[f] - r) / 2 + 1, 1, 0xFFFFF0C0u);
            c.FillRect(cx - (radii[f] - r) / 4, cy + r, (radii[f] - r) / 2 + 1, 1, 0xFFFFF0C0u);
            c.FillRect(cx - r, cy - (radii[f] - r) / 4, 1, (radii[f] - r) / 2 + 1, 0xFFFFF0C0u);
            c.FillRect(cx + r, cy - (radii[f] - r) / 4, 1, (radii[f] - r) / 2 + 1, 0xFFFFF0C0u);
        }
    }
}

// Five 28x18 frames of a small arrow that bobs downward.
void PaintPageWait(CCanvas& c)
{
    const int drops[5] = {0, 1, 3, 1, 0};
    for (int f = 0; f < 5; ++f) {
        for (int r = 0; r < 8; ++r) c.FillRect(28 * f + 6 + r, 4 + drops[f] + r, 16 - 2 * r, 1, 0xFFF0E0A0u);
    }
}

// The normal box is dark under the light text colours (0xD9D0DC, and
// 0x00B0FF for a choice taken before); the highlighted box is pale under
// the dark ones (0x4C4441, and 0x0044FF).  The text row is y 33 to 57.
void PaintChoiceBoxes(CCanvas& c)
{
    c.Panel(4, 8, 533, 80, 20, 0xD0141C3Cu, 0xFF8090C0u);
    c.Panel(4, 103, 533, 80, 20, 0xF4F4EEDCu, 0xFFE8C870u);
    c.Panel(8, 107, 525, 72, 16, 0xF4F8F4E8u, 0xFFF0DCA0u);
}

// The choice menu's sparkle: its cell is (219, 1, 50, 72).
void PaintSparkle(CCanvas& c)
{
    c.Glow(244, 37, 24, 0xC0FFF4D0u);
    for (int r = 0; r < 34; ++r) {
        c.FillRect(244, 37 - r, 1, 1, 0xFFFFFFFFu);
        c.FillRect(244, 37 + r, 1, 1, 0xFFFFFFFFu);
    }
    for (int r = 0; r < 22; ++r) {
        c.FillRect(244 - r, 37, 1, 1, 0xFFFFFFFFu);
        c.FillRect(244 + r, 37, 1, 1, 0xFFFFFFFFu);
    }
}

// ---- emotion marks and extra glyphs ----

void Symbol(CCanvas& c, int x, int y, int w, int h, const char* text, uint32_t colour)
{
    c.CentredText(x, y, w, h, text, std::min(w, h) * 2 / 3, colour, DARK_OUTLINE);
}

void Balloon(CCanvas& c, int x, int y, int size, const char* text)
{
    c.Panel(x + 6, y + 6, size - 12, size - 30, 24, 0xF0FFFFFFu, 0xFF303448u);
    for (int k = 0; k < 16; ++k) c.FillRect(x + size / 2 - 16 + k, y + size - 25 + k, 16 - k, 1, 0xF0FFFFFFu);
    c.CentredText(x + 6, y + 6, size - 12, size - 30, text, 44, 0xD04050);
}

void PaintMarkSheet(CCanvas& c)
{
    Symbol(c, 0, 0, 58, 58, "汗", 0x60A0F0);
    Symbol(c, 58, 58, 58, 58, "♥", 0xF05070);
    const int small[6][2] = {{116, 0}, {116, 58}, {174, 0}, {174, 58}, {232, 0}, {290, 0}};
    const char* smallText[6] = {"！", "？", "♪", "…", "★", "怒"};
    for (int i = 0; i < 6; ++i) Symbol(c, small[i][0], small[i][1], 58, 58, smallText[i], 0xF0D060);
    Balloon(c, 0, 116, 116, "！");
    Balloon(c, 116, 116, 116, "？");
    Symbol(c, 232, 116, 116, 116, "♪", 0xF0A040);
    for (int f = 0; f < 3; ++f) {
        c.CentredText(0, 232 + 80 * f, 224, 80, f == 0 ? "Ｚ" : (f == 1 ? "Ｚ Ｚ" : "Ｚ Ｚ Ｚ"), 40, 0xA0C0F0, DARK_OUTLINE);
        c.Glow(309, 260 + 56 * f, 10 + 4 * f, 0xE060A0F0u);
        c.Glow(254, 265 + 66 * f, 14 + 4 * f, 0xE0F08040u);
        c.Glow(30 + 60 * f, 497, 14 + 3 * f, 0xC0E0E0E0u);
    }
    c.FillRect(228, 440, 42, 3, 0xFFF0F0F0u);
    c.FillRect(228, 448, 36, 3, 0xFFF0F0F0u);
}

void PaintGaiji(CCanvas& c)
{
    const char* glyphs[20] = {"♥", "♪", "★", "☆", "○", "●", "◎", "◇", "◆", "□",
                              "■", "△", "▲", "▽", "▼", "※", "→", "←", "↑", "↓"};
    for (int i = 0; i < 20; ++i) c.CentredText(24 * i, 0, 24, 24, glyphs[i], 20, 0xF06080);
}

// ---- the game screens: exit dialog and system menu ----

// The sheet's panels are read with the exit dialog's cells; each label is
// laid centred in its button's hit rectangle, taken back from the screen
// into the panel's cell, so art and screen keep to one table.
void ExitPanel(CCanvas& c, int x, int y, const char* title)
{
    // Opaque inside, so that the Yes/No row the question lays again over
    // itself after a hover leaves no lighter box.
    c.Panel(x + 4, y + 4, 332, 181, 14, 0xFF141C3Cu, PANEL_BORDER);
    if (title) c.CentredText(x, y + 14, 340, 26, title, 22, 0xF0E0B0);
}

// A label centred in the hit rectangle r, on the sheet cell `cell` (which
// the screen draws at its own point).
void LabelInRect(CCanvas& c, const ExitSheetCell& cell, const platform::RECT& r, const char* label, int size)
{
    c.CentredText(cell.x + r.left - cell.dx, cell.y + r.top - cell.dy, r.right - r.left, r.bottom - r.top, label, size,
                  PALE, DARK_OUTLINE);
}

// A lit Yes or No cell: the panel's fill, a glow and the label, placed as
// the label of the unlit row.
void YesNoCell(CCanvas& c, int index, const platform::RECT& r, const char* label, uint32_t glow)
{
    const ExitSheetCell& cell = EXIT_SHEET_CELLS[index];
    c.FillRect(cell.x, cell.y, cell.w, cell.h, 0xFF141C3Cu);
    c.HorizontalGradient(cell.x, cell.y + 4, cell.w, cell.h - 8, glow, glow & 0x00FFFFFFu);
    LabelInRect(c, cell, r, label, 22);
}

// A highlight or flash bar: bright at the left, fading to the right.  A
// highlight is laid over the panel, so it carries its label again on top;
// a flash is added as light and needs none.
void ItemBar(CCanvas& c, int index, uint32_t from, uint32_t to, const platform::RECT* r = nullptr,
             const char* label = nullptr, int size = 22)
{
    const ExitSheetCell& cell = EXIT_SHEET_CELLS[index];
    c.HorizontalGradient(cell.x, cell.y, cell.w, cell.h, from, to);
    if (label != nullptr) LabelInRect(c, cell, *r, label, size);
}

void PaintExitSheet(CCanvas& c, bool replay)
{
    const ExitSheetCell& main = EXIT_SHEET_CELLS[EXIT_CELL_MAIN_PANEL];
    ExitPanel(c, main.x, main.y, nullptr);
    LabelInRect(c, main, replay ? EXIT_SHEET_LEAVE_RECT_REPLAY : EXIT_SHEET_ITEM_RECTS[0],
                replay ? "返回场景回想" : "返回标题画面", 22);
    LabelInRect(c, main, EXIT_SHEET_ITEM_RECTS[1], "结束游戏", 22);
    LabelInRect(c, main, EXIT_SHEET_ITEM_RECTS[2], "返回", 14);
    const ExitSheetCell& leave = EXIT_SHEET_CELLS[EXIT_CELL_QUESTION_LEAVE];
    const ExitSheetCell& quit = EXIT_SHEET_CELLS[EXIT_CELL_QUESTION_QUIT];
    ExitPanel(c, leave.x, leave.y, replay ? "要返回场景回想吗？" : "要返回标题画面吗？");
    ExitPanel(c, quit.x, quit.y, "要结束游戏吗？");
    for (const ExitSheetCell* q : {&leave, &quit}) {
        LabelInRect(c, *q, EXIT_SHEET_ANSWER_RECTS[0], "是", 22);
        LabelInRect(c, *q, EXIT_SHEET_ANSWER_RECTS[1], "否", 22);
    }
    YesNoCell(c, EXIT_CELL_HIGHLIGHT_YES, EXIT_SHEET_ANSWER_RECTS[0], "是", 0xB0E8C870u);
    YesNoCell(c, EXIT_CELL_HIGHLIGHT_NO, EXIT_SHEET_ANSWER_RECTS[1], "否", 0xB0E8C870u);
    YesNoCell(c, EXIT_CELL_FLASH_YES, EXIT_SHEET_ANSWER_RECTS[0], "是", 0xF0FFFFFFu);
    YesNoCell(c, EXIT_CELL_FLASH_NO, EXIT_SHEET_ANSWER_RECTS[1], "否", 0xF0FFFFFFu);
    const platform::RECT& leaveRect = replay ? EXIT_SHEET_LEAVE_RECT_REPLAY : EXIT_SHEET_ITEM_RECTS[0];
    ItemBar(c, EXIT_CELL_HIGHLIGHT_LEAVE, 0xB0E8C870u, 0x00E8C870u, &leaveRect, replay ? "返回场景回想" : "返回标题画面");
    ItemBar(c, EXIT_CELL_HIGHLIGHT_QUIT, 0xB0E8C870u, 0x00E8C870u, &EXIT_SHEET_ITEM_RECTS[1], "结束游戏");
    ItemBar(c, EXIT_CELL_HIGHLIGHT_BACK, 0xB0E8C870u, 0x40E8C870u, &EXIT_SHEET_ITEM_RECTS[2], "返回", 14);
    ItemBar(c, EXIT_CELL_FLASH_LEAVE, 0xF0FFFFFFu, 0x00FFFFFFu);
    ItemBar(c, EXIT_CELL_FLASH_QUIT, 0xF0FFFFFFu, 0x00FFFFFFu);
    ItemBar(c, EXIT_CELL_FLASH_BACK, 0xF0FFFFFFu, 0x60FFFFFFu);
}

// The menu's column: rows at y 195, 233, 271, 309 and 347 on the right
// edge.  The base darkens the right of the screen so the labels read over
// any scene.
void PaintSystemMenuBase(CCanvas& c)
{
    c.Fill(0);
    c.HorizontalGradient(400, 0, 400, H, 0x00080C18u, 0xC0080C18u);
}

void PaintSystemMenuStrip(CCanvas& c)
{
    c.HorizontalGradient(0, 0, 140, 600, 0xE0182244u, 0x40182244u);
    for (int y = 40; y < 600; y += 80) c.Glow(60, y, 16, 0x90E8C870u);
    c.Text(50, 200, "系", 40, 0xF0E0B0, DARK_OUTLINE);
    c.Text(50, 260, "统", 40, 0xF0E0B0, DARK_OUTLINE);
}

// The panel laid at (524, 330) reaches over the last two rows and the
// message window: it is clear there and shows only its caption, in the
// band between the last row (down to 380 on the screen) and the window's
// top (437).
constexpr int SYSTEM_MENU_CAPTION_Y = 60;  // 390 on the screen

void PaintSystemMenuPanel(CCanvas& c)
{
    c.Fill(0);
    c.HorizontalGradient(40, SYSTEM_MENU_CAPTION_Y - 4, 236, 40, 0x00101830u, 0xC0101830u);
    c.Text(100, SYSTEM_MENU_CAPTION_Y, "SYSTEM  MENU", 18, 0xB8A060);
    c.HorizontalGradient(60, SYSTEM_MENU_CAPTION_Y + 24, 206, 1, 0x00B8A060u, 0xC0B8A060u);
    c.Text(196, SYSTEM_MENU_CAPTION_Y + 28, "星夜回廊", 12, DIM);
}

// The label cell of each row is drawn at x 630; each label sits inside its
// item's hit rectangle (lefts 738, 738, 708, 670, 750; right 788; rows from
// 5 to 33 below the row's top), so the labels end at the same right edge.
struct SystemMenuLabel {
    int hitLeft;
    const char* text;
};
constexpr SystemMenuLabel SYSTEM_MENU_LABELS[5] = {
    {738, "存档"}, {738, "读档"}, {708, "回想录"}, {670, "环境设置"}, {750, "结束"},
};
constexpr int SYSTEM_MENU_LABEL_AT = 630;
constexpr int SYSTEM_MENU_HIT_RIGHT = 788;
constexpr int SYSTEM_MENU_LABEL_SIZE = 18;

void PaintSystemMenuItems(CCanvas& c)
{
    for (int i = 0; i < 5; ++i) {
        const int y = 38 * i;
        const SystemMenuLabel& label = SYSTEM_MENU_LABELS[i];
        const int right = SYSTEM_MENU_HIT_RIGHT - SYSTEM_MENU_LABEL_AT;
        const int width = c.TextWidth(label.text, SYSTEM_MENU_LABEL_SIZE);
        // The highlight bar (drawn at x 440, ending where the labels begin).
        c.HorizontalGradient(0, y + 6, 190, 26, 0x00E8C870u, 0xB0E8C870u);
        // The label, right-aligned in its rectangle.
        c.Text(190 + right - width - 2, y + 10, label.text, SYSTEM_MENU_LABEL_SIZE, PALE, DARK_OUTLINE);
        // The glow, added over the label's cell: it carries the bar on to
        // the label at the bar's own height and about its brightness, with
        // no step between them.
        c.FillRect(350, y + 6, 159, 26, 0xE6B89040u);
    }
    // The separator line: drawn from x 440, 200 pixels long once it has
    // slid in; it fades out before the labels, which begin at x 670.
    c.HorizontalGradient(150, 225, 180, 1, 0x40E8C870u, 0xE0E8C870u);
    c.HorizontalGradient(330, 225, 100, 1, 0xE0E8C870u, 0x00E8C870u);
    c.HorizontalGradient(150, 226, 200, 1, 0x20604820u, 0x80604820u);
}

// ---- save and load screens ----

// The slot information area (90, 430, 662, 113): the screen prints a
// slot's time at y 445 from x 240 and its text line at y 477 from x 226;
// the confirmation panel lies on the same area with its buttons at y 510.
constexpr int INFO_X = 90;
constexpr int INFO_Y = 430;
constexpr int INFO_W = 662;
constexpr int INFO_H = 113;

// The base laid over the frame by its alpha: a veil dark enough that the
// story's window does not read through, the 24 slot frames, the page tabs,
// the back button and the information area, opaque.
void PaintSaveBase(CCanvas& c, const char* caption)
{
    c.Fill(0xEC101830u);
    c.FillRect(0, 52, W, 2, GOLD);
    c.Text(28, 14, caption, 28, 0xF8F0D0, DARK_OUTLINE);
    for (int k = 0; k < 24; ++k) {
        const int x = 107 + (k % 6) * 106, y = 102 + (k / 6) * 80;
        c.FillRect(x, y, 100, 74, 0xF0202848u);
        c.FrameRect(x, y, 100, 74, 0xFF6070A0u);
    }
    for (int p = 0; p < 5; ++p) {
        const int y = p < 4 ? 114 + 33 * p : 245;
        c.Panel(55, y, 20, 19, 4, 0xE0182244u, PANEL_BORDER);
        c.CentredText(55, y, 20, 19, std::string(1, static_cast<char>('1' + p)), 16, PALE);
    }
    c.Panel(714, 564, 79, 25, 8, 0xE0182244u, PANEL_BORDER);
    c.CentredText(714, 564, 79, 25, "返回", 18, PALE);
    c.Panel(INFO_X, INFO_Y, INFO_W, INFO_H, 12, 0xFF141C34u, 0xFF6070A0u);
    c.Text(INFO_X + 40, 446, "时间", 16, DIM);
    c.Text(INFO_X + 40, 478, "内容", 16, DIM);
}

// The confirmation panel: the question on the buttons' row, left of them,
// where neither the time nor the text line is printed.
void PaintSaveParts(CCanvas& c, const char* question)
{
    c.Panel(0, 0, INFO_W, INFO_H, 14, 0xFF141C3Cu, PANEL_BORDER);
    c.Text(40, 16, "时间", 16, DIM);
    c.Text(40, 48, "内容", 16, DIM);
    c.FillRect(24, 73, INFO_W - 48, 1, 0x806070A0u);
    c.Text(40, 82, question, 20, 0xF8F0D0, DARK_OUTLINE);
    c.Panel(416, 80, 82, 26, 8, 0xE0283868u, PANEL_BORDER);
    c.CentredText(416, 80, 82, 26, "是", 18, PALE);
    c.Panel(532, 80, 118, 26, 8, 0xE0283868u, PANEL_BORDER);
    c.CentredText(532, 80, 118, 26, "否", 18, PALE);
    // The lit looks.
    c.Panel(0, 113, 82, 26, 8, 0xF0E8C870u, 0xFFFFF0C0u);
    c.CentredText(0, 113, 82, 26, "是", 18, 0x302010);
    c.Panel(82, 113, 118, 26, 8, 0xF0E8C870u, 0xFFFFF0C0u);
    c.CentredText(82, 113, 118, 26, "否", 18, 0x302010);
    c.FrameRect(556, 113, 106, 80, 0xFFF0D890u, 3);                 // slot highlight frame
    c.Panel(200, 113, 79, 25, 8, 0xF0E8C870u, 0xFFFFF0C0u);       // back button, lit
    c.CentredText(200, 113, 79, 25, "返回", 18, 0x302010);
    c.Glow(239, 151, 40, 0xC0FFF0C0u);                             // back button glow
    for (int t = 0; t < 5; ++t) {
        c.Panel(t * 20, 165, 20, 19, 4, 0xF0E8C870u, 0xFFFFF0C0u);
        c.CentredText(t * 20, 165, 20, 19, std::string(1, static_cast<char>('1' + t)), 16, 0x302010);
        // The page marker, drawn 5 left of and 7 above its tab: a ring
        // about the tab that leaves the tab's digit clear, in a deeper gold
        // than the labels' pale ink.
        c.FrameRect(100 + 32 * t + 2, 165 + 4, 26, 25, 0xFFA07830u, 2);
    }
}

// ---- settings screen ----

struct ConfigSlider {
    int x, y;
    const char* label;
};
constexpr ConfigSlider CONFIG_SLIDERS[] = {
    {169, 135, "音乐音量"}, {169, 197, "音效音量"}, {169, 298, "文字速度"},
    {169, 359, "自动速度"}, {490, 176, "语音音量"}, {490, 298, "窗口透明度"},
};
struct ConfigRadio {
    int leftX, rightX, y;  // the two radios' rectangles' left and top
    const char* label;
    const char* off;
    const char* on;
};
constexpr ConfigRadio CONFIG_RADIOS[] = {
    {632, 732, 210, "点击停止语音", "否", "是"}, {556, 732, 355, "跳过未读", "否", "是"},
    {228, 386, 469, "光标自动移动", "否", "是"},  {557, 731, 455, "显示模式", "窗口", "全屏"},
    {631, 732, 499, "跳过效果", "否", "是"},
};

void PaintConfigBase(CCanvas& c)
{
    c.Fill(0xFF101830u);  // opaque: the story's text must not show through
    c.FillRect(0, 52, W, 2, GOLD);
    c.Text(28, 14, "环境设置", 28, 0xF8F0D0, DARK_OUTLINE);
    for (const ConfigSlider& s : CONFIG_SLIDERS) {
        c.Text(s.x - (s.x < 400 ? 120 : 100), s.y - 3, s.label, 18, PALE, DARK_OUTLINE);
        c.FillRect(s.x, s.y, 168, 13, 0xE0303858u);
        c.FrameRect(s.x, s.y, 168, 13, 0xFF6070A0u);
    }
    c.Panel(470, 153, 90, 13, 4, 0xE0283868u, 0xFF6070A0u);
    c.CentredText(470, 151, 90, 16, "试听", 12, PALE);
    for (const ConfigRadio& r : CONFIG_RADIOS) {
        // A label on the right half ends just left of its radios, so it
        // keeps clear of the left half's last radio on a near row.
        const int labelX = r.leftX < 400 ? r.leftX - 160 : r.leftX - 12 - c.TextWidth(r.label, 18);
        c.Text(labelX, r.y - 4, r.label, 18, PALE, DARK_OUTLINE);
        for (int side = 0; side < 2; ++side) {
            const int x = side ? r.rightX : r.leftX;
            c.FillCircle(x + 6, r.y + 6, 6, 0xFF6070A0u);
            c.FillCircle(x + 6, r.y + 6, 4, 0xFF182244u);
            c.Text(x + 18, r.y - 3, side ? r.on : r.off, 16, PALE);
        }
    }
    const int buttons[3][4] = {{58, 559, 210, 26}, {564, 559, 52, 25}, {646, 559, 138, 25}};
    const char* labels[3] = {"恢复默认", "确定", "取消"};
    for (int i = 0; i < 3; ++i) {
        c.Panel(buttons[i][0], buttons[i][1], buttons[i][2], buttons[i][3], 8, 0xE0182244u, PANEL_BORDER);
        c.CentredText(buttons[i][0], buttons[i][1], buttons[i][2], buttons[i][3], labels[i], 18, PALE);
    }
}

void PaintConfigParts(CCanvas& c)
{
    const int glows[3][4] = {{0, 0, 210, 26}, {210, 0, 52, 25}, {262, 0, 138, 25}};
    const int lit[3][4] = {{0, 73, 210, 26}, {210, 73, 52, 25}, {274, 73, 138, 25}};
    const char* labels[3] = {"恢复默认", "确定", "取消"};
    for (int i = 0; i < 3; ++i) {
        c.Glow(glows[i][0] + glows[i][2] / 2, glows[i][1] + 13, glows[i][2] / 2, 0xA0FFF0C0u);
        c.Panel(lit[i][0], lit[i][1], lit[i][2], lit[i][3], 8, 0xF0E8C870u, 0xFFFFF0C0u);
        c.CentredText(lit[i][0], lit[i][1], lit[i][2], lit[i][3], labels[i], 18, 0x302010);
    }
    c.Glow(458, 81, 8, 0xE0FFF0C0u);                                // radio hover mark
    c.FillCircle(474, 81, 5, 0xFFE8C870u);                          // chosen radio mark
    c.HorizontalGradient(0, 115, 168, 13, 0xFF6878B0u, 0xFFA8B8E8u);  // slider bar
    c.HorizontalGradient(0, 128, 168, 13, 0xFFC8A040u, 0xFFF8E0A0u);  // highlighted slider bar
    c.Panel(210, 115, 90, 13, 4, 0xF0E8C870u, 0xFFFFF0C0u);         // voice test, hovered
    c.CentredText(210, 113, 90, 16, "试听", 12, 0x302010);
}

// ---- extras: gallery, scene replay, music room; the back-log ----

void PaintScreenBase(CCanvas& c, const char* caption, uint32_t top, uint32_t bottom);

// The three extras share a row of tabs and the back button.
struct ExtrasTab {
    int x, y, w, h;
    const char* label;
};
constexpr ExtrasTab EXTRAS_TABS[4] = {
    {59, 545, 129, 19, "画廊"}, {205, 545, 162, 19, "场景回想"}, {391, 545, 158, 19, "音乐鉴赏"}, {715, 565, 78, 23, "返回"},
};

void LitTab(CCanvas& c, int x, int y, int w, int h, const char* label)
{
    c.Panel(x, y, w, h, 6, 0xF0E8C870u, 0xFFFFF0C0u);
    c.CentredText(x, y, w, h, label, 16, 0x302010);
}

void PaintExtrasBase(CCanvas& c, const char* caption)
{
    PaintScreenBase(c, caption, 0xFF101830u, 0xFF303858u);
    for (const ExtrasTab& tab : EXTRAS_TABS) {
        c.Panel(tab.x, tab.y, tab.w, tab.h, 6, 0xE0182244u, PANEL_BORDER);
        c.CentredText(tab.x, tab.y, tab.w, tab.h, tab.label, 16, PALE);
    }
}

void PaintGalleryBase(CCanvas& c, int page)
{
    PaintExtrasBase(c, page == 1 ? "画廊  1" : "画廊  2");
    for (int n = 0; n < 2; ++n) {
        const int x = n ? 727 : 694;
        c.Panel(x, 95, 18, 18, 4, 0xE0182244u, PANEL_BORDER);
        c.CentredText(x, 95, 18, 18, std::string(1, static_cast<char>('1' + n)), 14, PALE);
    }
    for (int t = 0; t < 12; ++t) {
        const int x = 171 * (t % 4) + 83, y = 130 * (t / 4) + 128;
        c.FillRect(x, y, 160, 120, 0xFF182038u);
        c.FrameRect(x, y, 160, 120, 0xFF404870u);
        c.CentredText(x, y, 160, 120, "？", 40, 0x404870);
    }
}

void PaintGallerySheet(CCanvas& c)
{
    c.FrameRect(0, 0, 166, 126, 0xFFF0D890u, 3);
    for (int n = 0; n < 2; ++n) LitTab(c, n * 18, 130, 18, 18, n ? "2" : "1");
    LitTab(c, 167, 19, 162, 19, "场景回想");
    LitTab(c, 167, 38, 158, 19, "音乐鉴赏");
    LitTab(c, 167, 58, 78, 23, "返回");
    LitTab(c, 295, 0, 129, 19, "画廊");
    c.Glow(284, 69, 36, 0xC0FFF0C0u);
}

// The music room's tracks: two columns of four 330 x 56 rectangles from
// (38, 148) and (424, 148), 70 pixels apart; the player's buttons, 68 x 35,
// at x 240 (previous), 373 (play and stop) and 506 (next), y 482.
constexpr const char* TRACK_TITLES[8] = {"黄昏的石阶", "约好的日子", "天文台", "星夜回廊",
                                          "河边的风",   "小钟楼",     "流星雨",   "星之彼方"};
constexpr int TRACK_LABEL_SIZE = 20;

int TrackX(int i) { return 386 * (i / 4) + 38; }
int TrackY(int i) { return 70 * (i % 4) + 148; }

// One track's cell: its number and title on a band of the given look.
void TrackCell(CCanvas& c, int x, int y, int i, uint32_t band, uint32_t ink)
{
    if (band >> 24) c.HorizontalGradient(x, y + 4, 330, 48, band, band & 0x00FFFFFFu);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", i + 1);
    c.Text(x + 18, y + 18, number, TRACK_LABEL_SIZE, ink, DARK_OUTLINE);
    c.Text(x + 64, y + 18, TRACK_TITLES[i], TRACK_LABEL_SIZE, ink, DARK_OUTLINE);
}

struct PlayerButton {
    int x;
    const char* label;
};
constexpr PlayerButton PLAYER_BUTTONS[3] = {{240, "上一首"}, {373, "停止"}, {506, "下一首"}};

void PaintMusicBase(CCanvas& c)
{
    PaintExtrasBase(c, "音乐鉴赏");
    c.Panel(24, 134, 752, 300, 14, 0xC0141C3Cu, 0x806070A0u);
    for (int i = 0; i < 8; ++i) {
        c.FillRect(TrackX(i), TrackY(i) + 55, 330, 1, 0x806070A0u);
        TrackCell(c, TrackX(i), TrackY(i), i, 0, 0xA0A8C8);
    }
    for (const PlayerButton& b : PLAYER_BUTTONS) {
        c.Panel(b.x, 482, 68, 35, 8, 0xE0182244u, PANEL_BORDER);
        c.CentredText(b.x, 482, 68, 35, b.label, 16, PALE);
    }
}

void PaintMusicSheet(CCanvas& c)
{
    LitTab(c, 0, 0, 129, 19, "画廊");
    LitTab(c, 0, 19, 162, 19, "场景回想");
    LitTab(c, 0, 58, 78, 23, "返回");
    c.Glow(117, 69, 36, 0xC0FFF0C0u);
    LitTab(c, 158, 38, 158, 19, "音乐鉴赏");
    const struct {
        int x, y;
        const char* label;
    } buttons[] = {{330, 0, "上一首"}, {398, 0, "停止"}, {466, 0, "下一首"}, {534, 0, "播放"}, {534, 35, "播放"}};
    for (const auto& b : buttons) {
        const bool plain = b.y == 35;
        c.Panel(b.x, b.y, 68, 35, 8, plain ? 0xE0182244u : 0xF0E8C870u, plain ? PANEL_BORDER : 0xFFFFF0C0u);
        c.CentredText(b.x, b.y, 68, 35, b.label, 16, plain ? PALE : 0x302010);
    }
}

void PaintSceneBase(CCanvas& c)
{
    PaintExtrasBase(c, "场景回想");
    for (int i = 0; i < 16; ++i) {
        const int x = 173 * (i % 4) + 69, y = 117 * (i / 4) + 76;
        c.FillRect(x, y, 145, 110, 0xFF182038u);
        c.FrameRect(x, y, 145, 110, 0xFF404870u);
        c.CentredText(x, y, 145, 110, "？", 36, 0x404870);
    }
}

void PaintSceneSheet(CCanvas& c)
{
    c.FrameRect(330, 0, 151, 116, 0xFFF0D890u, 3);
    LitTab(c, 0, 0, 129, 19, "画廊");
    LitTab(c, 0, 38, 158, 19, "音乐鉴赏");
    LitTab(c, 0, 58, 78, 23, "返回");
    c.Glow(117, 69, 36, 0xC0FFF0C0u);
    LitTab(c, 162, 19, 162, 19, "场景回想");
}

// The back-log's scroll arrows, up or down, single or doubled, in a cell
// 19 pixels wide; and its close cross in a 14 x 14 cell.
void BacklogArrow(CCanvas& c, int x, int y, int h, bool up, bool doubled, uint32_t argb)
{
    for (int r = 0; r < 7; ++r) {
        const int row = up ? y + 4 + r : y + h - 5 - r;
        c.FillRect(x + 9 - r, row, 2 * r + 1, 1, argb);
        if (doubled) c.FillRect(x + 9 - r, up ? row + 12 : row - 12, 2 * r + 1, 1, argb);
    }
}

void BacklogClose(CCanvas& c, int x, int y, uint32_t argb)
{
    c.Line(x + 2, y + 2, x + 12, y + 12, argb);
    c.Line(x + 12, y + 2, x + 2, y + 12, argb);
    c.Line(x + 3, y + 2, x + 12, y + 11, argb);
    c.Line(x + 11, y + 2, x + 2, y + 11, argb);
}

// The base carries the normal looks of the arrows (four up at y 399, one
// up at 455, one down at 490, four down at 524, x 770) and of the close
// button (773, 583); the parts sheet holds their lit looks.
void PaintBacklogBase(CCanvas& c)
{
    c.Fill(0xC0080C18u);
    // The control column, its rounded foot above the screen's bottom edge.
    c.Panel(762, 386, 36, 212, 8, 0xE8182244u, 0xFF6070A0u);
    for (int k = 0; k < 4; ++k) c.FillRect(40, 150 * k + 146, 700, 1, 0x806070A0u);
    constexpr uint32_t NORMAL = 0xFF8090B8u;
    BacklogArrow(c, 770, 399, 37, true, true, NORMAL);
    BacklogArrow(c, 770, 455, 20, true, false, NORMAL);
    BacklogArrow(c, 770, 490, 20, false, false, NORMAL);
    BacklogArrow(c, 770, 524, 37, false, true, NORMAL);
    BacklogClose(c, 773, 583, NORMAL);
}

void PaintBacklogParts(CCanvas& c)
{
    BacklogArrow(c, 0, 0, 37, true, true, 0xFFFFE8A0u);
    BacklogArrow(c, 0, 37, 20, true, false, 0xFFFFE8A0u);
    BacklogArrow(c, 0, 57, 20, false, false, 0xFFFFE8A0u);
    BacklogArrow(c, 0, 77, 37, false, true, 0xFFFFE8A0u);
    BacklogClose(c, 19, 0, 0xFFFFFFFFu);
    for (int look = 0; look < 2; ++look) {  // the voice icon, plain and lit
        const int y = look ? 38 : 14;
        const uint32_t ink = look ? 0xFFFFE8A0u : 0xFFA0B0D0u;
        c.FillRect(24, y + 8, 6, 8, ink);
        for (int k = 0; k < 8; ++k) c.FillRect(30 + k, y + 8 - k, 1, 8 + 2 * k, ink);
    }
}

// ---- numbered eye-catch and character select ----

// The parts of a numbered eye-catch: growing lines, a border strip and
// three panels around a scrolling strip of a background.
void PaintEyecatchSheet(CCanvas& c, int number)
{
    c.FillRect(0, 0, 800, 2, 0xFFFFFFFFu);
    c.FillRect(0, 2, 562, 2, 0xFFE8C870u);
    c.FillRect(0, 4, 6, 315, 0xFFE8C870u);
    c.FillRect(6, 4, 6, 290, 0xFF8090C0u);
    c.VerticalGradient(12, 4, 5, 536, 0xFFE8C870u, 0xFF8090C0u);
    c.Panel(17, 4, 232, 230, 16, 0xF0182244u, PANEL_BORDER);
    char text[32];
    std::snprintf(text, sizeof text, "第 %d 夜", number);
    c.CentredText(17, 60, 232, 60, text, 40, 0xF8F0D0, DARK_OUTLINE);
    c.HorizontalGradient(249, 4, 420, 32, 0xF0E8C870u, 0x40E8C870u);
    c.Text(260, 8, "星夜回廊", 24, 0x302010);
    c.HorizontalGradient(249, 36, 260, 30, 0xE0283868u, 0x20283868u);
    c.Text(260, 41, "流星之夜", 20, PALE);
    c.Panel(249, 66, 222, 172, 14, 0xE0141C3Cu, PANEL_BORDER);
    c.CentredText(249, 66, 222, 172, "待续", 36, PALE, DARK_OUTLINE);
}

// The eye-catch's card: the 370 x 216 cell at the sheet's top-left slides
// in along the bottom of the page.
void PaintEyecatchCard(CCanvas& c)
{
    c.Panel(0, 0, 370, 216, 20, PANEL_FILL, PANEL_BORDER);
    c.CentredText(0, 0, 370, 216, "星夜回廊", 40, PALE);
}

void PaintCharacterSelectSheet(CCanvas& c)
{
    for (int i = 0; i < 2; ++i) {
        for (int look = 0; look < 2; ++look) {
            const int x = i * 370, y = look * 484;
            c.Panel(x + 4, y + 4, 362, 476, 20, look ? 0xC0E8C870u : 0x80E8C870u, 0xFFFFF0C0u);
            c.CentredText(x, y + 400, 370, 60, i ? "角色 二" : "角色 一", 32, 0xFFFFFF, DARK_OUTLINE);
        }
    }
    c.Panel(0, 968, 60, 31, 8, 0xF0E8C870u, 0xFFFFF0C0u);
    c.CentredText(0, 968, 60, 31, "返回", 18, 0x302010);
}

// ---- screen bases, digits, thumbnails, tracks, credits, cards ----

void PaintScreenBase(CCanvas& c, const char* caption, uint32_t top, uint32_t bottom)
{
    c.VerticalGradient(0, 0, W, H, top, bottom);
    // Faint stars, so that nothing as bright as a label stands beside one.
    StarField(c, 160, 600, static_cast<uint32_t>(caption[0]) * 31 + static_cast<uint32_t>(caption[1]), true);
    c.FillRect(0, 52, W, 2, GOLD);
    c.Text(28, 14, caption, 28, 0xF8F0D0, DARK_OUTLINE);
    c.FrameRect(10, 62, W - 20, H - 72, 0x80B8A060u);
}

void PaintDigits(CCanvas& c, uint32_t colour)
{
    for (int d = 0; d < 10; ++d) c.CentredText(18 * d, 0, 18, 18, std::string(1, static_cast<char>('0' + d)), 18, colour, DARK_OUTLINE);
    c.CentredText(180, 0, 16, 18, "/", 18, colour, DARK_OUTLINE);
    c.CentredText(196, 0, 16, 18, ":", 18, colour, DARK_OUTLINE);
}

// Thumbnails: cells of cw x ch in rows of `perRow`; cell i shows the event
// picture pictureOf(i) shrunk when the demo paints it, else a small sky
// with its number.
void PaintThumbnails(CCanvas& c, int cw, int ch, int perRow, int count, std::string (*pictureOf)(int))
{
    CCanvas picture(W, H, 0xFF000000u);
    for (int i = 0; i < count; ++i) {
        const int x = (i % perRow) * cw, y = (i / perRow) * ch;
        if (pictureOf && PaintEventPicture(pictureOf(i), picture)) {
            c.Shrink(picture, x, y, cw, ch);
            continue;
        }
        const uint32_t h = Hash(static_cast<uint32_t>(i), 77);
        c.VerticalGradient(x, y, cw, ch, 0xFF101840u | (h & 0x1F1F00u), 0xFF506090u | (h & 0x3F0000u));
        c.FrameRect(x, y, cw, ch, 0xFFB8A060u);
        char label[16];
        std::snprintf(label, sizeof label, "%02d", i + 1);
        c.CentredText(x, y, cw, ch, label, ch / 3, PALE, DARK_OUTLINE);
    }
}

// The save slots' thumbnails follow the save screens' table of names; the
// gallery's pages show the first variant of each of their twelve rows; the
// scene replay's cells show the event picture of each replayed scene.
std::string SaveThumbName(int i) { return g_thumbCgNames[i]; }
std::string GalleryPage1Name(int i) { return g_eventCgNames[i][0]; }
std::string GalleryPage2Name(int i) { return g_eventCgNames[12 + i][0]; }
constexpr const char* SCENE_PICTURES[3] = {"e001a.bmp", "e002a.bmp", "e003a.bmp"};
std::string SceneName(int i) { return i < 3 ? SCENE_PICTURES[i] : ""; }

// The music room's track cells, 330 x 56 one under the other: the
// hovered look and the playing look.
void PaintTracks(CCanvas& c, bool playing)
{
    for (int i = 0; i < 8; ++i)
        TrackCell(c, 0, 56 * i, i, playing ? 0xE0F0A050u : 0xB0E8C870u, playing ? 0xFFF8E0 : 0xFFFFFF);
}

// The credits rise from the bottom edge as soon as the roll scrolls, so
// the first line stands at the picture's top; the lines spread over the
// picture's 3500 rows, which the roll takes 158.5 seconds to pass.
void PaintCredits(CCanvas& c)
{
    c.Fill(0);
    const char* lines[] = {"星夜回廊", "演示版", "", "剧本", "项目组", "", "画面", "项目组的程序",
                           "", "音乐", "合成的音符", "", "音效与语音", "合成的声音", "", "引擎", "项目组",
                           "", "感谢游玩"};
    constexpr int FIRST_Y = 20;
    constexpr int STEP = 180;
    int y = FIRST_Y;
    for (const char* line : lines) {
        if (*line) c.CentredText(0, y, 600, 48, line, line == lines[0] ? 40 : 26, 0xF0F0FF, DARK_OUTLINE);
        y += STEP;
    }
}

void PaintAnnouncement(CCanvas& c, const char* text, uint32_t top, uint32_t bottom)
{
    c.VerticalGradient(0, 0, W, H, top, bottom);
    c.CentredText(0, 260, W, 60, text, 40, 0xF8F0E0, DARK_OUTLINE);
}

// ---- the table ----

struct Picture {
    const char* name;
    int w, h;
    int bits;
    void (*paint)(CCanvas&);
};

const Picture PICTURES[] = {
    {"logo_01.bmp", W, H, 24, PaintLogo},
    {"warning.bmp", W, H, 24, PaintWarning},
    {"title_bg.bmp", W, H, 24, [](CCanvas& c) { PaintTitle(c, false); }},
    {"title_bg01.bmp", W, H, 24, [](CCanvas& c) { PaintTitle(c, true); }},
    {"title_p.bmp", 127, 153, 32, PaintTitleSheet},
    {"window.bmp", WINDOW_W, WINDOW_H, 32, PaintWindow},
    {"window_w.bmp", WINDOW_W, WINDOW_H, 32, PaintWindowFrame},
    {"window_m.bmp", 440, 72, 32, PaintButtonStrip},
    {"window_p.bmp", 440, 72, 32, PaintButtonStrip},
    {"window_p3.bmp", 51, 430, 32, PaintVerticalStrip},
    {"window3.bmp", W, H, 32, PaintVerticalPage},
    {"window3_w.bmp", W, H, 32, [](CCanvas& c) { c.FrameRect(8, 8, W - 16, H - 16, 0xC0D8C080u, 2); }},
    {"click_wait.bmp", 276, 44, 32, PaintClickWait},
    {"click_wait01.bmp", 276, 44, 32, PaintClickWait},
    {"click_wait00.bmp", 140, 18, 32, PaintPageWait},
    {"click_wait02.bmp", 140, 18, 32, PaintPageWait},
    {"click_wait03.bmp", 140, 18, 32, PaintPageWait},
    {"c_wait.bmp", 270, 74, 32, PaintSparkle},
    {"select_p.bmp", 541, 190, 32, PaintChoiceBoxes},
    {"T_ICON.bmp", 348, 522, 32, PaintMarkSheet},
    {"gaiji.bmp", 480, 24, 32, PaintGaiji},
    {"EXIT_P.bmp", 680, 378, 32, [](CCanvas& c) { PaintExitSheet(c, false); }},
    {"EXIT_P01.bmp", 680, 378, 32, [](CCanvas& c) { PaintExitSheet(c, true); }},
    {"sys_m_base.bmp", W, H, 32, PaintSystemMenuBase},
    {"sys_m_moji.bmp", 140, 600, 32, PaintSystemMenuStrip},
    {"sys_m_p01.bmp", 276, 270, 32, PaintSystemMenuPanel},
    {"sys_m_p02.bmp", 510, 228, 32, PaintSystemMenuItems},
    {"save_base.bmp", W, H, 32, [](CCanvas& c) { PaintSaveBase(c, "存档"); }},
    {"save_parts.bmp", 662, 198, 32, [](CCanvas& c) { PaintSaveParts(c, "要存在这个位置吗？"); }},
    {"load_base.bmp", W, H, 32, [](CCanvas& c) { PaintSaveBase(c, "读档"); }},
    {"load_parts.bmp", 662, 198, 32, [](CCanvas& c) { PaintSaveParts(c, "要读取这个进度吗？"); }},
    {"number.bmp", 212, 18, 32, [](CCanvas& c) { PaintDigits(c, 0xF0F0FF); }},
    {"number01.bmp", 212, 18, 32, [](CCanvas& c) { PaintDigits(c, 0xF8D880); }},
    {"s_sam.bmp", 500, 1500, 32, [](CCanvas& c) { PaintThumbnails(c, 100, 75, 5, THUMB_CG_COUNT, SaveThumbName); }},
    {"config_base.bmp", W, H, 32, PaintConfigBase},
    {"config_p.bmp", 493, 141, 32, PaintConfigParts},
    {"backlog_base.bmp", W, H, 32, PaintBacklogBase},
    {"backlog_p.bmp", 51, 114, 32, PaintBacklogParts},
    {"cg_base01.bmp", W, H, 32, [](CCanvas& c) { PaintGalleryBase(c, 1); }},
    {"cg_base02.bmp", W, H, 32, [](CCanvas& c) { PaintGalleryBase(c, 2); }},
    {"cg_p.bmp", 424, 148, 32, PaintGallerySheet},
    {"sam_cg01.bmp", 640, 360, 32, [](CCanvas& c) { PaintThumbnails(c, 160, 120, 4, 12, GalleryPage1Name); }},
    {"sam_cg02.bmp", 640, 360, 32, [](CCanvas& c) { PaintThumbnails(c, 160, 120, 4, 12, GalleryPage2Name); }},
    {"music_base.bmp", W, H, 32, PaintMusicBase},
    {"music_p.bmp", 602, 81, 32, PaintMusicSheet},
    {"music_p2.bmp", 330, 448, 32, [](CCanvas& c) { PaintTracks(c, false); }},
    {"music_p3.bmp", 330, 448, 32, [](CCanvas& c) { PaintTracks(c, true); }},
    {"scene_base.bmp", W, H, 32, PaintSceneBase},
    {"scene_p.bmp", 481, 116, 32, PaintSceneSheet},
    {"sam_scene01.bmp", 580, 440, 32, [](CCanvas& c) { PaintThumbnails(c, 145, 110, 4, 16, SceneName); }},
    {"s_r_base.bmp", W, H, 24, [](CCanvas& c) { c.VerticalGradient(0, 0, W, H, NIGHT_TOP, NIGHT_BOTTOM); StarField(c, 300, 600, 21); }},
    {"s_r_base01.bmp", W, 300, 32, [](CCanvas& c) { c.VerticalGradient(0, 0, W, 300, 0xFF0A1030u, 0x000A1030u); }},
    {"s_r_base02.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "感谢游玩", NIGHT_TOP, NIGHT_BOTTOM); }},
    {"s_r_font01.bmp", 600, 3500, 32, PaintCredits},
    {"charsel_base.bmp", W, H, 24, [](CCanvas& c) { PaintScreenBase(c, "选择人物", 0xFF101828u, 0xFF283848u); }},
    {"charsel_p.bmp", 740, 999, 32, PaintCharacterSelectSheet},
    {"eye_base.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "", 0xFFFFFFFFu, 0xFFE0E8F8u); }},
    {"eye_p.bmp", 400, 220, 32, PaintEyecatchCard},
    {"EYE_P01.bmp", 800, 540, 32, [](CCanvas& c) { PaintEyecatchSheet(c, 1); }},
    {"EYE_P02.bmp", 800, 540, 32, [](CCanvas& c) { PaintEyecatchSheet(c, 2); }},
    {"EYE_P03.bmp", 800, 540, 32, [](CCanvas& c) { PaintEyecatchSheet(c, 3); }},
    {"ann_base.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "星 夜 回 廊", NIGHT_TOP, NIGHT_BOTTOM); }},
    {"ann_base02.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "", 0xFF202848u, 0xFF605888u); }},
    {"ann_base03.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "", 0xFF403868u, 0xFFA080A8u); }},
    {"ann_moji.bmp", 510, 484, 32, [](CCanvas& c) { c.CentredText(0, 0, 510, 484, "未完待续", 56, 0xFFFFFF, DARK_OUTLINE); }},
    {"day_base.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "", 0xFFF4F0E8u, 0xFFD8D0C0u); }},
    {"day_base_b.bmp", W, H, 24, [](CCanvas& c) { c.Fill(0xFFFFFFFFu); }},
    {"day_logo.bmp", 300, 80, 32, [](CCanvas& c) { c.CentredText(0, 0, 300, 80, "星夜回廊", 40, 0x303860); }},
    {"day_logo_b.bmp", 300, 80, 32, [](CCanvas& c) { c.CentredText(0, 0, 300, 80, "星夜回廊", 40, 0xA0A8C0); }},
    {"g_o_base.bmp", W, H, 24, [](CCanvas& c) { PaintAnnouncement(c, "", 0xFF200808u, 0xFF000000u); }},
    {"g_o_font.bmp", 72, 26, 32, [](CCanvas& c) { c.CentredText(0, 0, 72, 26, "END", 20, 0xF0F0F0); }},
};

// The calendar's day numbers and date lines, one pair of looks per day.
bool WriteCalendar(CDemoFolder& folder)
{
    for (int day = 1; day <= 7; ++day) {
        char name[40], text[16];
        for (int look = 0; look < 2; ++look) {
            CCanvas number(200, 120, 0);
            std::snprintf(text, sizeof text, "%d", day);
            number.CentredText(0, 0, 200, 120, text, 96, look ? 0xC0C0D0 : 0x303860);
            std::snprintf(name, sizeof name, look ? "02%02db.bmp" : "02%02d.bmp", day);
            if (!Put(folder, name, number)) return false;
            CCanvas date(400, 50, 0);
            std::snprintf(text, sizeof text, "二月 %d 日", day);
            date.CentredText(0, 0, 400, 50, text, 32, look ? 0xC0C0D0 : 0x303860);
            std::snprintf(name, sizeof name, look ? "february%02db.bmp" : "february%02d.bmp", day);
            if (!Put(folder, name, date)) return false;
        }
    }
    return true;
}

}  // namespace

bool WriteInterfacePictures(CDemoFolder& folder)
{
    for (const Picture& picture : PICTURES) {
        CCanvas canvas(picture.w, picture.h, picture.bits == 24 ? 0xFF000000u : 0u);
        picture.paint(canvas);
        if (!Put(folder, picture.name, canvas, picture.bits)) return false;
    }
    return WriteCalendar(folder);
}
