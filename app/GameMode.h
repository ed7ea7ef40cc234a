// The game modes.  Every screen and every state of the scenario engine is a
// game mode: a byte held in CApp.mode, with the mode to go back to in
// CApp.returnMode.  Handlers switch screens only by storing a new mode.
//
// A mode is added with its constant here and one row of the mode registry
// (app/AppModes.cpp), which ModeHasHandler reads.  The values without a
// constant have no handler: a frame in such a mode only pauses and repaints,
// and so does a frame in any value above MODE_LAST.
#pragma once

#include <cstdint>

using GameMode = uint8_t;

constexpr GameMode MODE_OPENING = 0;
constexpr GameMode MODE_TITLE = 1;
constexpr GameMode MODE_SCRIPT = 2;
constexpr GameMode MODE_MESSAGE = 3;
constexpr GameMode MODE_TRANSITION = 4;
constexpr GameMode MODE_SCREEN_EFFECT = 5;
constexpr GameMode MODE_BACKLOG = 6;
constexpr GameMode MODE_EXIT_DIALOG = 8;
constexpr GameMode MODE_CONFIG = 9;
constexpr GameMode MODE_SAVE = 10;
constexpr GameMode MODE_LOAD = 11;
constexpr GameMode MODE_SCENE_REPLAY = 14;
constexpr GameMode MODE_CG_GALLERY = 15;
constexpr GameMode MODE_MUSIC_ROOM = 16;
constexpr GameMode MODE_CHOICE = 17;
constexpr GameMode MODE_WINDOW_FADE = 18;
constexpr GameMode MODE_EYECATCH = 19;
constexpr GameMode MODE_VOICE_WAIT = 23;
constexpr GameMode MODE_OPENING_MOVIE = 24;
constexpr GameMode MODE_MOVE_IMAGE = 25;
constexpr GameMode MODE_CG_MONTAGE = 26;
constexpr GameMode MODE_STAFF_ROLL = 27;
constexpr GameMode MODE_COLOR_FADE = 35;
constexpr GameMode MODE_SILENT_TEXT = 36;
constexpr GameMode MODE_WINDOW_SHOW = 37;
constexpr GameMode MODE_TIMED_WAIT = 38;
constexpr GameMode MODE_FACE_CROSSFADE = 39;
constexpr GameMode MODE_SLOT_ANIMATION = 40;
constexpr GameMode MODE_PAGE_FADE = 41;
constexpr GameMode MODE_CALENDAR = 42;
constexpr GameMode MODE_EYECATCH2 = 44;
constexpr GameMode MODE_ANN_CARD = 46;
constexpr GameMode MODE_STAFF_MOVIE = 50;
constexpr GameMode MODE_WAIT_CLICK = 51;
constexpr GameMode MODE_WAIT_VOICE = 52;
constexpr GameMode MODE_STOP_VOICE = 53;
constexpr GameMode MODE_SYSTEM_MENU = 54;
constexpr GameMode MODE_PAGE_WAIT = 55;
constexpr GameMode MODE_ZOOM = 56;
constexpr GameMode MODE_FLASH = 58;
constexpr GameMode MODE_WAIT_SE = 59;

// The highest value that has a handler (checked against the registry).
constexpr GameMode MODE_LAST = 59;
constexpr int MODE_COUNT = 60;
