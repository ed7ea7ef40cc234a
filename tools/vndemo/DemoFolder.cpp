/*
 * Writes loose files at once but holds the files of packed folders in memory until Finish builds
 * each archive. A folder must be declared with PackFolder before the first Put into it, since Put
 * picks the route by looking the folder up in packedFlags. Without Finish, nothing packed reaches
 * the disk.
 */
#include "tools/vndemo/DemoFolder.h"

#include <filesystem>
#include <fstream>

CDemoFolder::CDemoFolder(std::string root) : root(std::move(root)) {}

CDemoFolder::~CDemoFolder() {}

void CDemoFolder::PackFolder(const std::string& folder, uint32_t flags)
{
    packedFlags[folder] = flags;
    archives[folder] = std::make_unique<CPackdatWriter>();
}

bool CDemoFolder::Put(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    ++files;
    const auto packed = packedFlags.find(folder);
    if (packed != packedFlags.end()) {
        archives[folder]->Add(name, bytes, packed->second);
        return true;
    }
    const std::filesystem::path dir = std::filesystem::path(root) / folder;
    std::error_code error;
    // An existing folder is no error, and a real failure shows up below as a stream that cannot
    // open.
    std::filesystem::create_directories(dir, error);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool CDemoFolder::Finish()
{
    bool ok = true;
    for (const auto& [folder, writer] : archives) {
        // A loose folder of the same name would be preferred to the archive.
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(root) / folder, error);
        const std::string path = (std::filesystem::path(root) / (folder + ".dat")).string();
        const ByteVector bytes = writer->Build();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed archive is remembered but does not stop the rest.
        ok = ok && static_cast<bool>(out);
    }
    return ok;
}
