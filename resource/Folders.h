// The seven resource folders, the process-wide resource directory and the
// file-name helpers.
//
// Paths are Windows-shaped byte text (see platform/File.h for how they map
// onto the host).  Wherever a helper walks a path, a byte in 0x80..0xA0 or
// 0xE0..0xFF starts a two-byte character and the byte after it is skipped;
// separators and letters are recognised in single bytes only.
//
// The game folder itself may sit anywhere on the host under any name, and
// its name is the host's text (UTF-8), not the game's: the part of a path
// that spells the current directory's folders (see HostPrefixEnd) is
// opaque.  Every '\' or '/' in it separates, no byte in it starts a
// two-byte character and none of its letters is lower-cased; the byte
// rules apply to the rest of the path only.
#pragma once

#include <cstddef>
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

// Where the host's own text ends in path: a path on the drive "C:" that
// begins with whole folders of the current directory (ASCII case aside),
// such as "C:\home\p\game\bmp\x.bmp" in "C:\home\p\game", holds the
// host's text from index 2 (after the drive) to the returned index (the
// end of the last such folder).  0 when the path has no such part.
size_t HostPrefixEnd(std::string_view path);

// The index of the separator that closes the game folder (the current
// directory) in path, or npos when path does not lie below it.
size_t GameFolderEnd(std::string_view path);

// The length of path with the host's text (HostPrefixEnd) left out: a path
// below the game folder counts as if the folder were the drive's root.
// Fixed limits on path lengths apply to this length, so that they bind the
// names the game gives and never the place the game is installed.
size_t LengthBelowHost(std::string_view path);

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
// two-byte characters and the host's text alone.
std::string LowerPath(std::string_view path);
