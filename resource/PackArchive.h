// PACKDAT archives and the lookup of a resource as a loose file or an
// archive entry.
//
// An archive stands in for a directory: the archive of "X\Y\" is the file
// "X\Y.dat" and its entry names are paths relative to "X\Y\".  Layout
// (little-endian): the 8 bytes "PACKDAT.", a reserved u32, the entry
// count (signed, > 0), then 48-byte entries from offset 16.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/File.h"

constexpr char PACK_MAGIC[] = "PACKDAT.";
constexpr uint32_t PACK_MAGIC_LENGTH = 8;
constexpr uint32_t PACK_HEADER_SIZE = 16;
constexpr uint32_t PACK_ENTRY_SIZE = 48;
constexpr uint32_t PACK_NAME_LENGTH = 32;
constexpr uint32_t PACK_INVALID_SIZE = 0xFFFFFFFFu;

struct PackHeader {
    char magic[PACK_MAGIC_LENGTH];
    uint32_t reserved;
    uint32_t entryCount;
};

// One table entry; also the description OpenResourceFile gives of what it
// found (for a loose file: offset 0, flags 0, size = storedSize = file
// size, empty name).
struct PackEntry {
    char name[PACK_NAME_LENGTH];  // zero-terminated unless all 32 bytes are used
    uint32_t offset;              // absolute position of the stored data
    uint32_t flags;               // unpacking stages (low 24 bits), see PackStages.h
    uint32_t size;                // bytes to reserve in memory; 0xFFFFFFFF invalid
    uint32_t storedSize;          // bytes stored at offset
};

// Decodes one 48-byte table entry.
PackEntry DecodePackEntry(const uint8_t* bytes);
// The entry's name, at most 32 bytes, lower-cased as paths are.
std::string PackEntryName(const PackEntry& entry);

// Looks a resource up: completes the name with MakeAbsolutePath, opens the
// loose file when it exists, and otherwise walks the directories of the
// completed path from the nearest up to the current directory, trying
// each one's archive (a drive root is never tried).  Returns the open
// handle positioned at the data and fills *entry (when given), or null.
//
// Only files inside the current directory (the game folder) are reached:
// "." and ".." components of the completed path are resolved, and a name
// that then lies outside the game folder is not found.  Archives are
// tried up to the game folder's own archive beside it.
std::unique_ptr<platform::CHostFile> OpenResourceFile(std::string_view name, PackEntry* entry);

// Resolves the "." and ".." components of a completed path; true (with
// *resolved set) when the result lies inside the current directory.
bool ResolveInsideGameFolder(const std::string& completedPath, std::string* resolved);
