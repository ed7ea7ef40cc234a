// Picture helpers of the stage and of the timed modes that show it: the
// shared slots by number, new pictures with defined contents, and copies
// that never read outside their source.
//
// The blits draw nothing at all when a source rectangle leaves its
// picture, so a copy of "the top-left 800x600" of a smaller picture would
// leave a new picture's memory as it was allocated.  Every picture made
// here is filled first (black unless a colour is given) and copies take
// the overlap of the two pictures.
#pragma once

#include <cstdint>

#include "app/ScreenKit.h"

class CDib;

namespace stage {

using ::SCREEN_H;
using ::SCREEN_W;

// The picture in a shared slot; null for an empty slot or a number outside
// the table.
CDib* Slot(int index);
// Deletes what the slot holds and stores the picture (null empties it).
void SetSlot(int index, CDib* picture);
void DeleteSlot(int index);

// The composite scene; when the script composed none (a transition deleted
// it) a copy of the shown scene is made in its place, so that what is shown
// next starts from the scene on screen rather than from nothing.
CDib* CompositeOrScene();

// A new w x h picture filled with colour (all four bytes).
CDib* NewPlane(int w, int h, uint32_t color);
// A new w x h black picture with the top-left of src copied in (as much of
// it as both hold); src may be null.
CDib* NewCopy(const CDib* src, int w, int h);
// A new copy of src at its own size.
CDib* NewCopy(const CDib* src);
// A new 800x600 copy of src.
CDib* NewScreenCopy(const CDib* src);

// Copies src's top-left onto dst's top-left, as much as both hold.
void CopyOver(CDib* dst, const CDib* src);
// The rectangle (x, y, w, h) of src onto dst at (dx, dy), cut to both
// pictures first.
void CopyClipped(CDib* dst, int dx, int dy, const CDib* src, int x, int y, int w, int h);

// Whether a picture exists and has pixels.
bool HasPixels(const CDib* picture);

// A new picture loaded from a resource folder (kind from resource/Folders.h)
// by a name as written; a file that does not load leaves it without pixels.
CDib* LoadFromFolder(uint32_t folderKind, const char* name);

}  // namespace stage
