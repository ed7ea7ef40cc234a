// The in-text commands of message texts ('#' letter arguments '#'):
//   #b(n)name#   sound effect on the script's channel n (0 to 8)
//   #f(s)[f]#    face frame f of character slot s (0 to 14)
//   #p(s)[f]x:(s)[f]x:...#   characters s placed at x centres with faces
//   #sN#         font height N
//   #v(n)name#   the voice of the text from here on
// A command whose closing '#' is missing runs to the text's end and does
// nothing; a number out of its range makes the command do nothing.
#pragma once

#include <cstdint>

// One face cell of a character slot: its offset from the body's top-left
// corner and its size.
struct FaceCellRect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
};

// Where the face command finds the face cell of a slot.  The character
// sprites keep the face table; until they hand theirs in here every slot's
// cell is empty.
using FaceCellSource = FaceCellRect (*)(int slot);
extern FaceCellSource g_faceCellSource;

// Highest values the commands accept.
constexpr int TEXT_SE_CHANNEL_MAX = 8;  // script channel n plays on slot n + 1
constexpr int TEXT_FONT_MIN = 1;
constexpr int TEXT_FONT_MAX = 200;
