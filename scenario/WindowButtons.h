// The nine buttons of the message window's strip and their rectangle
// tables, button 1 first: the cell of the button strip g_windowButtons
// (x, y, width, height), the screen point where the cell's top-left goes,
// and the hit rectangle (left and top inside, right and bottom outside),
// for the bottom window and for the vertical page.
#pragma once

#include <cstdint>

#include "platform/Window.h"

constexpr uint8_t BUTTON_NONE = 0;
constexpr uint8_t BUTTON_SKIP = 1;
constexpr uint8_t BUTTON_AUTO = 2;
constexpr uint8_t BUTTON_SAVE = 3;
constexpr uint8_t BUTTON_LOAD = 4;
constexpr uint8_t BUTTON_CONFIG = 5;
constexpr uint8_t BUTTON_BACKLOG = 6;
constexpr uint8_t BUTTON_EXIT = 7;
constexpr uint8_t BUTTON_VOICE = 8;
constexpr uint8_t BUTTON_HIDE = 9;
constexpr int WINDOW_BUTTON_COUNT = 9;

struct ButtonCell {
    int16_t x, y, w, h;
};
struct ButtonPos {
    int16_t x, y;
};

constexpr ButtonCell g_buttonCellsBottom[WINDOW_BUTTON_COUNT] = {
    {0, 27, 40, 20},   {42, 27, 47, 20},  {91, 27, 46, 20},  {140, 27, 47, 20}, {189, 27, 60, 20},
    {251, 27, 75, 20}, {328, 27, 40, 20}, {377, 24, 30, 24}, {412, 26, 18, 18},
};
constexpr ButtonPos g_buttonPosBottom[WINDOW_BUTTON_COUNT] = {
    {348, 573}, {390, 573}, {439, 573}, {488, 573}, {537, 573}, {599, 573}, {676, 573}, {725, 570}, {760, 572},
};
constexpr platform::RECT g_buttonHitBottom[WINDOW_BUTTON_COUNT] = {
    {352, 576, 385, 590}, {393, 576, 435, 590}, {443, 576, 482, 590}, {490, 576, 532, 590}, {539, 576, 594, 590},
    {601, 576, 672, 590}, {678, 576, 713, 590}, {727, 572, 752, 588}, {762, 574, 775, 586},
};
constexpr ButtonCell g_buttonCellsVertical[WINDOW_BUTTON_COUNT] = {
    {2, 0, 20, 40},    {2, 41, 20, 46},  {2, 90, 20, 45},  {2, 137, 20, 43}, {2, 184, 20, 56},
    {2, 242, 20, 72},  {2, 316, 20, 34}, {0, 353, 26, 34}, {0, 387, 26, 42},
};
constexpr ButtonPos g_buttonPosVertical[WINDOW_BUTTON_COUNT] = {
    {768, 166}, {768, 207}, {768, 256}, {768, 303}, {768, 350}, {768, 408}, {768, 482}, {766, 519}, {766, 553},
};
constexpr platform::RECT g_buttonHitVertical[WINDOW_BUTTON_COUNT] = {
    {768, 166, 788, 206}, {768, 208, 788, 254}, {768, 257, 788, 302}, {768, 304, 788, 347}, {768, 351, 788, 407},
    {768, 409, 788, 481}, {768, 483, 788, 517}, {766, 519, 792, 553}, {766, 553, 792, 595},
};

// The bottom strip: its first 24 rows are drawn as they stand at (348, 570);
// the lit skip and auto cells lie 24 rows below their highlight cells.
constexpr int STRIP_ROWS = 24;
constexpr int STRIP_X = 348;
constexpr int STRIP_Y = 570;
constexpr int STRIP_LIT_OFFSET = 24;

// The voice replay takes the first character's volume for voices of the
// lead's cast tag (the first three letters of the file name), the volume
// of character 14 for all others.
constexpr const char* VOICE_TAG_LEAD = "hro";
constexpr int VOICE_TAG_LETTERS = 3;
constexpr int VOICE_VOLUME_LEAD = 0;
constexpr int VOICE_VOLUME_OTHERS = 14;

// The interface click of a button press.
constexpr const char* BUTTON_CLICK_SOUND = "sys_a002.ogg";
