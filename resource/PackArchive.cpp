// OpenResourceFile: a loose file first, then the archives of the
// directories on the path, nearest first.
#include "resource/PackArchive.h"

#include <cstring>
#include <vector>

#include "resource/Folders.h"

namespace {

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Entries are read from the table in batches of this many.
constexpr uint32_t ENTRY_BATCH = 256;

std::unique_ptr<platform::CHostFile> OpenRead(const std::string& path) {
    auto file = std::make_unique<platform::CHostFile>();
    if (!file->OpenRead(path)) return nullptr;
    return file;
}

// The loose file's description: offset 0, flags 0, both sizes the file size
// (0xFFFFFFFF when the size cannot be read or does not fit).
PackEntry LooseEntry(const platform::CHostFile& file) {
    PackEntry entry{};
    int64_t size = file.Size();
    entry.size = (size < 0 || size >= static_cast<int64_t>(PACK_INVALID_SIZE)) ? PACK_INVALID_SIZE
                                                                              : static_cast<uint32_t>(size);
    entry.storedSize = entry.size;
    return entry;
}

// Checks the magic (unless a valid archive was already seen during this
// lookup) and reads the entry count.  Returns the count, or 0 to skip.
int32_t ReadArchiveHeader(platform::CHostFile& file, bool* sawArchive) {
    uint8_t header[PACK_HEADER_SIZE];
    if (!file.ReadExact(header, PACK_MAGIC_LENGTH)) return 0;
    // The 8 bytes are compared as a zero-terminated string.
    char magic[PACK_MAGIC_LENGTH + 1] = {};
    std::memcpy(magic, header, PACK_MAGIC_LENGTH);
    if (std::strcmp(magic, PACK_MAGIC) == 0) {
        *sawArchive = true;
    } else if (!*sawArchive) {
        return 0;
    }
    if (!file.ReadExact(header + PACK_MAGIC_LENGTH, 8)) return 0;
    int32_t count = static_cast<int32_t>(ReadLe32(header + 12));
    return count > 0 ? count : 0;
}

// Searches the table for the wanted (lower-cased) name; true with *found
// filled when an entry matches.  The first match wins.
bool FindEntry(platform::CHostFile& file, int32_t count, const std::string& wanted, PackEntry* found) {
    std::vector<uint8_t> batch(static_cast<size_t>(ENTRY_BATCH) * PACK_ENTRY_SIZE);
    uint32_t remaining = static_cast<uint32_t>(count);
    while (remaining > 0) {
        uint32_t n = remaining < ENTRY_BATCH ? remaining : ENTRY_BATCH;
        size_t got = 0;
        if (!file.Read(batch.data(), static_cast<size_t>(n) * PACK_ENTRY_SIZE, &got)) return false;
        uint32_t whole = static_cast<uint32_t>(got / PACK_ENTRY_SIZE);
        for (uint32_t i = 0; i < whole; ++i) {
            PackEntry entry = DecodePackEntry(batch.data() + static_cast<size_t>(i) * PACK_ENTRY_SIZE);
            if (PackEntryName(entry) == wanted) {
                *found = entry;
                return true;
            }
        }
        if (whole < n) return false;  // the table ends early
        remaining -= n;
    }
    return false;
}

// Tries the archive standing in for dir (which ends in a backslash) for
// the entry named by the rest of path after dir.
std::unique_ptr<platform::CHostFile> TryArchive(const std::string& path, const std::string& dir, bool* sawArchive,
                                                PackEntry* entry) {
    std::string archiveName = dir.substr(0, dir.size() - 1) + ".dat";
    auto file = OpenRead(archiveName);
    if (!file) return nullptr;
    int32_t count = ReadArchiveHeader(*file, sawArchive);
    PackEntry found{};
    if (count <= 0 || !FindEntry(*file, count, path.substr(dir.size()), &found)) return nullptr;
    if (!file->Seek(found.offset, platform::FILE_BEGIN)) return nullptr;
    std::memset(found.name, 0, sizeof found.name);
    if (entry) *entry = found;
    return file;
}

// Resolves "." and ".." components lexically, as the system's own path
// handling does before it touches a file.  Only drive paths ("c:\...")
// are resolved; false for other forms and for a ".." above the drive root.
bool CollapseDotComponents(const std::string& path, std::string* out) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const size_t hostEnd = HostPrefixEnd(path);
    std::vector<std::string> parts;
    std::string current;
    auto finish = [&]() {
        if (current == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!current.empty() && current != ".") {
            parts.push_back(current);
        }
        current.clear();
        return true;
    };
    for (size_t i = 3; i < path.size(); ++i) {
        if (i >= hostEnd && IsPathLeadByte(static_cast<uint8_t>(path[i])) && i + 1 < path.size()) {
            current += path[i];
            current += path[++i];
        } else if (path[i] == '\\') {
            if (!finish()) return false;
        } else {
            current += path[i];
        }
    }
    if (!finish()) return false;
    *out = path.substr(0, 3);
    for (size_t i = 0; i < parts.size(); ++i) *out += (i ? "\\" : "") + parts[i];
    return true;
}

}  // namespace

PackEntry DecodePackEntry(const uint8_t* bytes) {
    PackEntry entry{};
    std::memcpy(entry.name, bytes, PACK_NAME_LENGTH);
    entry.offset = ReadLe32(bytes + 32);
    entry.flags = ReadLe32(bytes + 36);
    entry.size = ReadLe32(bytes + 40);
    entry.storedSize = ReadLe32(bytes + 44);
    return entry;
}

std::string PackEntryName(const PackEntry& entry) {
    size_t length = 0;
    while (length < PACK_NAME_LENGTH && entry.name[length] != 0) ++length;
    return LowerPath(std::string_view(entry.name, length));
}

bool ResolveInsideGameFolder(const std::string& completedPath, std::string* resolved) {
    if (!CollapseDotComponents(completedPath, resolved)) return false;
    const size_t folderEnd = GameFolderEnd(*resolved);
    return folderEnd != std::string::npos && resolved->size() > folderEnd + 1;
}

std::unique_ptr<platform::CHostFile> OpenResourceFile(std::string_view name, PackEntry* entry) {
    if (name.empty()) return nullptr;
    std::string path;
    if (!ResolveInsideGameFolder(MakeAbsolutePath(name), &path)) return nullptr;
    if (auto loose = OpenRead(path)) {
        if (entry) *entry = LooseEntry(*loose);
        return loose;
    }
    // The archive of the game folder itself lies beside it, so the walk
    // ends once dir is shorter than the folder's own path.
    const size_t lowest = GameFolderEnd(path) + 1;
    bool sawArchive = false;
    std::string dir = path;
    for (;;) {
        RemoveLastPathComponent(dir);
        std::string parent = dir;
        RemoveLastPathComponent(parent);
        if (parent == dir || dir.size() < lowest) return nullptr;
        if (auto file = TryArchive(path, dir, &sawArchive, entry)) return file;
    }
}
