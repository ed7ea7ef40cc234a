// The demo game's folder being written: each resource goes either loose
// into its folder or into the PACKDAT archive that stands in for that
// folder ("bmp.dat" beside the game's "bmp" folder holds bare names).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/fixtures/PackdatWriter.h"

class CDemoFolder {
public:
    explicit CDemoFolder(std::string root);
    ~CDemoFolder();
    CDemoFolder(const CDemoFolder&) = delete;
    CDemoFolder& operator=(const CDemoFolder&) = delete;

    // Files of this folder ("bmp", "se" ...) go into its archive, each
    // entry stored through the unpacking stages of `flags` (sounds are
    // streamed in place and must be stored plain: flags 0).
    void PackFolder(const std::string& folder, uint32_t flags);

    // Adds a file; false when a loose file cannot be written.
    bool Put(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);
    // Writes the archives; false when one cannot be written.
    bool Finish();

    const std::string& Root() const { return root; }
    int FileCount() const { return files; }

private:
    std::string root;
    std::map<std::string, uint32_t> packedFlags;
    std::map<std::string, std::unique_ptr<CPackdatWriter>> archives;
    int files = 0;
};
