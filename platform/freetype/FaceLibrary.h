// Internal: the FreeType library and the face files it has open.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

#include "platform/freetype/FontMatch.h"

namespace platform::freetype {

// One FreeType library for the process; each face file and index is
// opened once and stays open (sized fonts hold FT_Size objects of it).
class CFaceLibrary {
public:
    static CFaceLibrary& Get();

    // The face, or null when it cannot be opened (remembered: no retries).
    FT_Face OpenFace(const FaceLocation& where, int* error);

private:
    CFaceLibrary();
    FT_Library library_ = nullptr;
    int initError_ = 0;
    std::map<std::pair<std::string, int>, std::pair<FT_Face, int>> faces_;
};

}  // namespace platform::freetype
