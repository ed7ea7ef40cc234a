/*
 * Gives a test its own folder tree and makes it the current directory, so relative paths resolve
 * inside it. Construction and destruction both clear the global folder strings, so no path set for
 * one folder carries over to the next. The write methods share one helper that creates parent
 * folders and throws on a failed write.
 */
#include "GameFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "resource/Folders.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const char* data, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

CGameFolder::CGameFolder(std::string_view leaf) : previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "vnres-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    dir = root / std::string(leaf);
    fs::create_directories(dir);
    fs::current_path(dir);
    g_resourceDir.clear();
    for (std::string& p : g_folderPaths) p.clear();
}

CGameFolder::~CGameFolder() {
    // The error_code overloads report failures without throwing, which a destructor must not do.
    std::error_code ec;
    // Leaves the tree before deleting it.
    fs::current_path(previous, ec);
    fs::remove_all(root, ec);
    g_resourceDir.clear();
    for (std::string& p : g_folderPaths) p.clear();
}

void CGameFolder::WriteFile(std::string_view relative, std::string_view content) const {
    WriteBytes(dir / std::string(relative), content.data(), content.size());
}

void CGameFolder::WriteFile(std::string_view relative, const std::vector<unsigned char>& content) const {
    WriteBytes(dir / std::string(relative), reinterpret_cast<const char*>(content.data()), content.size());
}

void CGameFolder::WriteBeside(std::string_view name, const std::vector<unsigned char>& content) const {
    WriteBytes(root / std::string(name), reinterpret_cast<const char*>(content.data()), content.size());
}
