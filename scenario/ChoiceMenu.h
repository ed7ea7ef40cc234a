// The choice menu of MODE_CHOICE: its layout, colours and phases, the
// taken-choice flags of the settings block, and the sparkles that rise
// over the highlighted box.
//
// Up to three boxes, 110 pixels apart, stand over the screen; the message
// window and its buttons stay usable below them.  The player picks a box
// with the mouse or the Up and Down keys; the pick goes into the back-log
// and the settings' flag space, and the script continues at the choice's
// target.
#pragma once

#include <cstdint>

#include "graphics/Geometry.h"

class CDib;

// Boxes: the 541x95 normal cell at (0, 0) of g_choiceBoxes, the highlighted
// cell below it at (0, 95).
constexpr int CHOICE_BOX_X = 135;
constexpr int CHOICE_BOX_W = 541;
constexpr int CHOICE_BOX_H = 95;
constexpr int CHOICE_BOX_STEP = 110;
// First box of the open menu, for an odd and an even number of choices,
// and of the list the settings screen draws behind itself.
constexpr int CHOICE_TOP_ODD = 28;
constexpr int CHOICE_TOP_EVEN = 123;
constexpr int CHOICE_LIST_TOP_ODD = 54;
constexpr int CHOICE_LIST_TOP_EVEN = 136;
// Texts are centred on x 412 (12 pixels a byte) and begin 33 pixels below
// the box top.
constexpr int CHOICE_TEXT_CENTRE_X = 412;
constexpr int CHOICE_TEXT_DY = 33;
constexpr int CHOICE_FONT_HEIGHT = 24;
// Where the Up and Down keys put the cursor inside the selected box.
constexpr int CHOICE_KEY_CURSOR_DX = 450;
constexpr int CHOICE_KEY_CURSOR_DY = 30;

// Text colours 0x00RRGGBB: on a normal box, and on the highlighted one;
// each in a second colour for a choice taken before.
constexpr int CHOICE_COLOUR_NORMAL = 0xD9D0DC;
constexpr int CHOICE_COLOUR_TAKEN = 0x00B0FF;
constexpr int CHOICE_COLOUR_HIGHLIGHT = 0x4C4441;
constexpr int CHOICE_COLOUR_HIGHLIGHT_TAKEN = 0x0044FF;

// Phases of the menu (CScenario.phase).
constexpr uint8_t CHOICE_PHASE_OPEN = 0;
constexpr uint8_t CHOICE_PHASE_MENU = 1;
constexpr uint8_t CHOICE_PHASE_TAKEN = 2;
constexpr uint8_t CHOICE_PHASE_LEAVE = 3;
constexpr uint8_t CHOICE_PHASE_GLIDE = 6;

// The cursor glide onto the first box, and the sparkles' step period.
constexpr uint32_t CHOICE_GLIDE_MS = 150;
constexpr uint32_t CHOICE_SPARKLE_STEP_MS = 28;

// Info line of a save made while the menu is open ("※　选择项　※"), and
// the marks around a taken choice's back-log line ("※　", "　※"), GBK.
constexpr char CHOICE_INFO_LINE[] = "\xA1\xF9\xA1\xA1\xD1\xA1\xD4\xF1\xCF\xEE\xA1\xA1\xA1\xF9";
constexpr char CHOICE_BACKLOG_OPEN[] = "\xA1\xF9\xA1\xA1";
constexpr char CHOICE_BACKLOG_CLOSE[] = "\xA1\xA1\xA1\xF9";

// The interface sound of a pick, from the se folder.
constexpr char CHOICE_PICK_SOUND[] = "sys_a002.ogg";

// ---- taken flags ----
// Choice k (1 to 3) of menu s is element 3 s + k - 1 of
// ConfigData.choiceSeen.  Only menus whose three flags all lie in that
// range (0 to 84) keep flags; larger menu numbers would reach into the
// scene, route and event-picture flags behind it.
constexpr int CHOICE_SET_WITH_FLAGS_MAX = 84;
bool ChoiceSetHasFlags(int set);
bool ChoiceTakenBefore(int set, int choice);
void MarkChoiceTaken(int set, int choice);

// ---- sparkles ----
// Positions relative to the highlighted box.  The sparkle is the 50x72
// cell at (219, 1) of g_choiceSparkleImage, stretched to size x size.
constexpr int CHOICE_SPARKLE_COUNT = 64;
constexpr int CHOICE_SPARKLE_CELL_X = 219;
constexpr int CHOICE_SPARKLE_CELL_Y = 1;
constexpr int CHOICE_SPARKLE_CELL_W = 50;
constexpr int CHOICE_SPARKLE_CELL_H = 72;

struct ChoiceSparkle {
    int32_t angle;  // degrees, 0 to 179
    int32_t speed;  // degrees a step, 1 to 3
    int32_t drift;  // -16 to 15 pixels of sideways swing
    int32_t size;   // 1 to 16 pixels
    int32_t y;      // 0 to 70
    int32_t x;      // 0 to 509
};

struct ChoiceSparkles {
    ChoiceSparkle items[CHOICE_SPARKLE_COUNT];
    uint32_t timer;  // milliseconds of the last step
};

extern ChoiceSparkles g_choiceSparkles;

// A new random value for sparkle number 1 to 64: the effects' pseudo-random
// number times the millisecond clock times the number, in unsigned 32 bits.
uint32_t ChoiceSparkleRandom(int number);
// Seeds all 64 sparkles as the menu opens.
void SeedChoiceSparkles();
// One step: every sparkle turns and rises; those that leave their area
// are reborn at the bottom.
void StepChoiceSparkles();
// Draws every sparkle additively over the box at (left, top).
void DrawChoiceSparkles(CDib* dst, int left, int top);

// ---- drawing ----
// The first box's y for a number of choices in the open menu.
int ChoiceMenuTop(int count);
// The hit rectangle of box i (0-based) under the top.
RECT ChoiceBoxRect(int top, int index);

// ---- report ----
// A menu opened with no choices is reported once and the story goes on with
// the next instruction.  The text of that report and its caption.
constexpr char CHOICE_EMPTY_CAPTION[] = "Error:Choice";
constexpr char CHOICE_EMPTY_TEXT[] = "No choices to show";
