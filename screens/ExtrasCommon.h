// What the extras screens (the CG gallery, the scene replay, the music
// room) share: the music they play on entry and their row of tabs.
#pragma once

#include <cstdint>

// The tabs along the foot of every extras screen, numbered alike.
constexpr uint8_t EXTRAS_TAB_GALLERY = 1;
constexpr uint8_t EXTRAS_TAB_SCENE_REPLAY = 2;
constexpr uint8_t EXTRAS_TAB_MUSIC_ROOM = 3;
constexpr uint8_t EXTRAS_TAB_BACK = 4;

// A chosen tab.  The tab of another extras screen plays the click and
// switches to that screen: true.  Back plays the back sound and leaves the
// rest (its flash, then the title) to the screen: false.
bool ChooseExtrasTab(uint8_t tab);

// The extras' music goes on: when the music channel already plays it (named
// in any case, as a player's file system may spell it) it plays on;
// otherwise it replaces what played.
void StartExtrasMusic(const char* music);
