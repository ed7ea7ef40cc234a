// CFolders: the seven folder paths below the current directory.
#include "resource/Folders.h"

#include "platform/File.h"

// Maps one-bit folder kinds to table indexes and keeps an absolute path for each folder in
// g_folderPaths. InitPaths fills all seven at once, while GetPath fills a still empty one on
// demand; both go through SetPath, the only writer here. A stored path does not follow later
// changes of the current directory.
std::string g_folderPaths[FOLDER_COUNT + 1];
CFolders* g_folders = nullptr;

namespace {

constexpr std::string_view FOLDER_NAMES[FOLDER_COUNT] = {
    "patch1\\", "bmp\\", "chara\\", "voice\\", "bgm\\", "se\\", "patch2\\",
};

}  // namespace

int FolderIndex(uint32_t kind) {
    for (int i = 0; i < FOLDER_COUNT; ++i) {
        // The whole value must match: 0x04 gives 2, while 0 or the combination 0x03 gives
        // FOLDER_SPARE.
        if (kind == (1u << i)) return i;
    }
    return FOLDER_SPARE;
}

std::string_view FolderName(uint32_t kind) {
    int index = FolderIndex(kind);
    return index == FOLDER_SPARE ? std::string_view() : FOLDER_NAMES[index];
}

void CFolders::InitPaths() {
    std::string current = platform::GetCurrentDir();
    for (int i = 0; i < FOLDER_COUNT; ++i) SetPath(1u << i, current);
}

std::string CFolders::GetPath(uint32_t kind) {
    int index = FolderIndex(kind);
    if (index == FOLDER_SPARE) return g_folderPaths[FOLDER_SPARE];
    if (g_folderPaths[index].empty()) SetPath(kind, platform::GetCurrentDir());
    return g_folderPaths[index];
}

void CFolders::SetPath(uint32_t kind, std::string_view base) {
    int index = FolderIndex(kind);
    if (index == FOLDER_SPARE) return;  // no folder name to append
    if (!base.empty() && base.front() == '"') base.remove_prefix(1);
    std::string path(base);
    bool endsInSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    // For FOLDER_BMP an existing "C:\g" gives "C:\g\bmp\"; a base that is no directory stays a
    // plain prefix, giving "C:\gbmp\".
    if (!endsInSeparator && platform::DirectoryExists(path)) path += '\\';
    path += FOLDER_NAMES[index];
    g_folderPaths[index] = path;
}
