// The sheet "patch2\EXIT_P.bmp" (in replay mode "patch2\EXIT_P01.bmp") and
// where its cells go on the screen.  The exit dialog and the system menu's
// end panel both show it: one picture holds one layout, so both screens
// read this table, and the demo's painter lays its labels by it too.
#pragma once

#include "platform/Window.h"

// A cell of the sheet (x, y, w, h) and the screen point it is drawn at.
struct ExitSheetCell {
    int x, y, w, h;
    int dx, dy;
};

enum ExitSheetCellIndex {
    EXIT_CELL_MAIN_PANEL,
    EXIT_CELL_QUESTION_LEAVE,
    EXIT_CELL_QUESTION_QUIT,
    EXIT_CELL_HIGHLIGHT_LEAVE,
    EXIT_CELL_HIGHLIGHT_QUIT,
    EXIT_CELL_HIGHLIGHT_BACK,
    EXIT_CELL_FLASH_LEAVE,
    EXIT_CELL_FLASH_QUIT,
    EXIT_CELL_FLASH_BACK,
    EXIT_CELL_ANSWER_ROW,
    EXIT_CELL_HIGHLIGHT_YES,
    EXIT_CELL_HIGHLIGHT_NO,
    EXIT_CELL_FLASH_YES,
    EXIT_CELL_FLASH_NO,
    EXIT_CELL_COUNT,
};

inline constexpr ExitSheetCell EXIT_SHEET_CELLS[EXIT_CELL_COUNT] = {
    {340, 0, 340, 189, 229, 228},   // main panel
    {0, 0, 340, 189, 229, 228},     // question of item 1
    {0, 189, 340, 189, 229, 228},   // question of item 2
    {340, 189, 232, 28, 303, 277},  // highlight of item 1
    {340, 217, 188, 28, 303, 342},  // highlight of item 2
    {572, 189, 80, 16, 476, 392},   // highlight of item 3
    {340, 245, 206, 28, 303, 277},  // flash of item 1
    {340, 273, 188, 28, 303, 342},  // flash of item 2
    {572, 205, 80, 16, 476, 392},   // flash of item 3
    {68, 105, 225, 38, 297, 333},   // the Yes/No row without highlight
    {340, 301, 116, 36, 297, 333},  // highlight of Yes
    {456, 301, 85, 36, 435, 333},   // highlight of No
    {340, 337, 116, 36, 297, 333},  // flash of Yes
    {456, 337, 85, 36, 435, 333},   // flash of No
};

// Hit rectangles (left, top, right, bottom) of the three items (leave,
// quit, back) and of Yes and No; in replay mode item 1 names the replay
// list and reaches further.
inline constexpr platform::RECT EXIT_SHEET_ITEM_RECTS[3] = {
    {303, 277, 509, 305}, {303, 342, 491, 370}, {476, 392, 556, 408}};
inline constexpr platform::RECT EXIT_SHEET_LEAVE_RECT_REPLAY = {303, 277, 535, 305};
inline constexpr platform::RECT EXIT_SHEET_ANSWER_RECTS[2] = {{297, 333, 413, 369}, {435, 333, 520, 369}};

// The panels' place and the 34 pixels they slide in from above and sink
// when they go.
inline constexpr int EXIT_PANEL_X = 229;
inline constexpr int EXIT_PANEL_Y = 228;
inline constexpr int EXIT_PANEL_W = 340;
inline constexpr int EXIT_PANEL_H = 189;
inline constexpr int EXIT_PANEL_TRAVEL = 34;
