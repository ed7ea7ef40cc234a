// The seven resource folders, the process-wide resource directory and the
// file-name helpers.
//
// Paths are Windows-shaped byte text (see platform/File.h for how they map
// onto the host).  Wherever a helper walks a path, a byte in 0x80..0xA0 or
// 0xE0..0xFF starts a two-byte character and the byte after it is skipped;
// separators and letters are recognised in single bytes only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One bit per folder; 1 << index into the folder-name table.
enum FolderKind : uint32_t {
    FOLDER_PATCH1 = 0x01,  // "patch1\" scenario scripts
    FOLDER_BMP = 0x02,     // "bmp\" backgrounds, event pictures, masks
    FOLDER_CHARA = 0x04,   // "chara\" character sprites
    FOLDER_VOICE = 0x08,   // "voice\" voices
    FOLDER_BGM = 0x10,     // "bgm\" music
    FOLDER_SE = 0x20,      // "se\" sound effects
    FOLDER_PATCH2 = 0x40,  // "patch2\" interface pictures
};

constexpr int FOLDER_COUNT = 7;
constexpr int FOLDER_SPARE = 7;  // the entry that unknown kinds map to

// Absolute folder paths by index (kind 1 << i), each ending in a backslash;
// entry 7 is the spare.  Empty until computed.
extern std::string g_folderPaths[FOLDER_COUNT + 1];

// The directory against which relative resource names are completed;
// ends in a separator once set, empty at start.
extern std::string g_resourceDir;

// The folder manager.  It has no data of its own: it works on
// g_folderPaths.
class CFolders {
public:
    CFolders() = default;
    ~CFolders() = default;

    // Computes every folder's path from the current directory.
    void InitPaths();
    // A copy of the kind's path, computed from the current directory when
    // still empty; empty for a value that is not one of the seven kinds.
    std::string GetPath(uint32_t kind);
    // Stores base + (backslash when base is a directory not ending in a
    // separator) + the folder name; a leading double quote is dropped.
    void SetPath(uint32_t kind, std::string_view base);
};

// Created and deleted by the window procedure.
extern CFolders* g_folders;

// The folder-name table index of a kind: the position of its single bit
// among bits 0 to 6, or FOLDER_SPARE.
int FolderIndex(uint32_t kind);
// "patch1\" ... "patch2\" by kind; empty for an unknown kind.
std::string_view FolderName(uint32_t kind);

// True for a byte that starts a two-byte character in paths.
inline bool IsPathLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0xA0) || b >= 0xE0; }

// Sets g_resourceDir to path plus a backslash unless it ends in one (or in
// '/').  An empty path means the current directory.
void SetResourceDir(std::string_view path);
// A copy of g_resourceDir; set from the current directory when empty.
std::string GetResourceDir();
// Sets the resource directory to the current directory.
void ResetResourceDir();

// Cuts the last component of path in place: "C:\g\bmp\x.bmp" becomes
// "C:\g\bmp\", "C:\g\bmp\" becomes "C:\g\".  Returns 1 when nothing was
// removed (empty path, a drive root, a server name), 0 when it changed.
// A path without any separator gets a backslash appended.
int RemoveLastPathComponent(std::string& path);

// Completes a resource name: a name beginning with two backslashes or
// holding a colon is kept; any other is joined to GetResourceDir() after
// its leading "..\" (cutting a component of the directory each), ".\" and
// separators are dropped.  Then '/' becomes '\' and A-Z become a-z
// (bytes of two-byte characters stay as they are).
std::string MakeAbsolutePath(std::string_view name);

// The text after the last separator ('\' or '/'); the whole path without one.
std::string StripDirectory(std::string_view path);
// StripDirectory without everything from its last '.' on.
std::string StripDirectoryAndExtension(std::string_view path);
// The text after the last '.' of StripDirectory; empty without a '.'.
std::string FindExtension(std::string_view path);

// Plain ASCII lower-casing of a path (A-Z only), leaving both bytes of
// two-byte characters alone.
std::string LowerPath(std::string_view path);
