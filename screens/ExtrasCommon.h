// What the extras screens (the CG gallery, the scene replay, the music
// room) share: the music they play on entry.
#pragma once

// The extras' music goes on: when the music channel already plays it (named
// in any case, as a player's file system may spell it) it plays on;
// otherwise it replaces what played.
void StartExtrasMusic(const char* music);
