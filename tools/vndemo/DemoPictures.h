// The demo game's pictures, all painted by code: the interface pictures
// of "patch2" (opening pages, title, message window, choice boxes, icons
// and the sheets of the game screens), the transition masks, the story's
// backgrounds, its event pictures and its character.
#pragma once

#include <string>

#include "tools/vndemo/DemoFolder.h"

class CCanvas;

// The interface pictures of "patch2".
bool WriteInterfacePictures(CDemoFolder& folder);
// The masks "mask01.bmp" to "mask20.bmp" and "mask30.bmp" to "mask37.bmp",
// the backgrounds and the event pictures of "bmp".
bool WriteStagePictures(CDemoFolder& folder);
// The character of "chara".
bool WriteCharacterPictures(CDemoFolder& folder);
// Paints the event picture of "bmp" with this name ("e001a.bmp") on an
// 800x600 canvas; false for a name the demo has no picture for.
bool PaintEventPicture(const std::string& name, CCanvas& canvas);
