// What the extras screens (the CG gallery, the scene replay, the music
// room) share: the music they play on entry, their row of tabs, the flash
// of the back tab and the way back to the title.  Each screen keeps its own
// sheet and the cells of its tabs in it.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ScreenCommon.h"

class CDib;

// The tabs along the foot of every extras screen, numbered alike.
constexpr uint8_t EXTRAS_TAB_GALLERY = 1;
constexpr uint8_t EXTRAS_TAB_SCENE_REPLAY = 2;
constexpr uint8_t EXTRAS_TAB_MUSIC_ROOM = 3;
constexpr uint8_t EXTRAS_TAB_BACK = 4;
constexpr int EXTRAS_TAB_COUNT = 4;

// Where the tabs lie on every extras screen, tab n in entry n - 1.
inline constexpr platform::RECT EXTRAS_TAB_RECTS[EXTRAS_TAB_COUNT] = {
    {59, 545, 188, 564}, {205, 545, 367, 564}, {391, 545, 549, 564}, {715, 565, 793, 588}};

// How long the back tab flashes before the title comes.
constexpr uint32_t EXTRAS_BACK_FLASH_MS = 400;

// A chosen tab.  The tab of another extras screen plays the click and
// switches to that screen: true.  Back plays the back sound and leaves the
// rest (its flash, then the title) to the screen: false.
bool ChooseExtrasTab(uint8_t tab);

// One frame of the back tab's flash that began at startTime: half a sine
// wave over EXTRAS_BACK_FLASH_MS.  The tab's area is restored from the clean
// background; while the wave rises the tab is lit (its cell `lit` of the
// sheet) and the `glow` cell added over it, while it falls the glow alone is
// blended over the plain tab.  A missing sheet draws no highlight, and a
// cell reaching out of a short sheet is cut to it (as every blit cuts its
// rectangle to both pictures).  Draws nothing and returns true once the
// flash has run its time.
bool RunExtrasBackFlash(uint32_t& startTime, uint32_t& elapsed, uint16_t& progress, const CDib* clean,
                        const CDib* sheet, const platform::RECT& back, const SheetCell& lit, const SheetCell& glow);

// Back to the title: the screen's picture slots first to last are freed and
// the game goes to the title.
void LeaveExtrasToTitle(int firstSlot, int lastSlot);

// The extras' music goes on: when the music channel already plays it (named
// in any case, as a player's file system may spell it) it plays on;
// otherwise it replaces what played.
void StartExtrasMusic(const char* music);
