// The save files: "sav2\savefile%02d.sav", one per slot, numbers 0 to 119
// (slot + page x 24), each the raw save image of exactly 233,220 bytes with
// no header, version or checksum.
//
// A save file comes from outside the game (another run, another program,
// a disk that failed), so a file is taken only when it has exactly the
// image's size and every field that later code uses as a length, an index
// or a mode is in range.  A file that fails counts as one that does not
// open: the image it was read for is left as it was.
#pragma once

#include <string>

#include "screens/SaveData.h"

constexpr int SAVE_SLOTS_PER_PAGE = 24;
constexpr int SAVE_PAGES = 5;
constexpr int SAVE_FILE_COUNT = SAVE_SLOTS_PER_PAGE * SAVE_PAGES;

// slot + page x 24 for slot 0..23 and page 0..4; -1 outside.
int SaveFileNumber(int page, int slot);
// "sav2\savefile07.sav", "sav2\savefile119.sav"; empty for a number
// outside 0..119.
std::string SaveFileName(int fileNumber);

// Whether the file of the number exists.
bool SaveFileExists(int fileNumber);

// Reads the file into image.  False, and image untouched, when it does not
// open, is shorter or longer than the image, or fails CheckSaveImage.
bool ReadSaveFile(int fileNumber, SaveData& image);

// Writes the image as the file.  The bytes go to a temporary file that then
// replaces the old one, so a failed write keeps the previous save whole.
bool WriteSaveFile(int fileNumber, const SaveData& image);

// Whether every name and text of the image ends within its field (the
// back-log entries once inverted back), the return mode is a game mode, the
// window type is one of the three, the back-log count lies within the
// store and the text index within a text.
bool CheckSaveImage(const SaveData& image);
