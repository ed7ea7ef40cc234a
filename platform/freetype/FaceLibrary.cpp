/*
 * Opens font faces on demand through one FreeType library and remembers each outcome, face or
 * error, by file and index.
 */
#include "platform/freetype/FaceLibrary.h"

namespace platform::freetype {

CFaceLibrary& CFaceLibrary::Get() {
    // Never destroyed: fonts may still be deleted during static destruction.
    static CFaceLibrary* library = new CFaceLibrary;
    return *library;
}

// A failed start is kept, not raised: OpenFace then reports it for each face asked for.
CFaceLibrary::CFaceLibrary() { initError_ = FT_Init_FreeType(&library_); }

FT_Face CFaceLibrary::OpenFace(const FaceLocation& where, int* error) {
    auto key = std::make_pair(where.file, where.index);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        FT_Face face = nullptr;
        int err = initError_;
        if (!err) err = FT_New_Face(library_, where.file.c_str(), where.index, &face);
        if (!err && !FT_IS_SCALABLE(face)) {
            // Bitmap-only faces are closed here, since the map keeps just a null for them.
            FT_Done_Face(face);
            err = FT_Err_Invalid_File_Format;
        }
        if (err) face = nullptr;
        it = faces_.emplace(key, std::make_pair(face, err)).first;
    }
    *error = it->second.second;
    return it->second.first;
}

}  // namespace platform::freetype
