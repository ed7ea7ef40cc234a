// Builds the demo game folder: every interface picture and mask the game
// loads, the backgrounds and the character, the music, interface sounds,
// sound effects and voices, and the story "patch1\start.s" assembled from
// the source text demo/start.vns.  The pictures of "bmp" and the sounds of
// "patch2", "bmp" and "se" go into the archives "patch2.dat", "bmp.dat"
// and "se.dat".
#pragma once

#include <string>

// storySource is the path of the story's source text.  False with a
// message in *error when something cannot be made or written.
bool BuildDemoGame(const std::string& outDir, const std::string& storySource, std::string* error);
