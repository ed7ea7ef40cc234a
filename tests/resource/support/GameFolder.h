// A temporary game folder for one test: created under the system's temp
// directory, made the current directory, and removed (with the previous
// current directory restored) at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CGameFolder {
public:
    // Makes <temp>/<unique>/<leaf> and enters it; the parent stands for the
    // folder that holds the game folder's own archive.
    explicit CGameFolder(std::string_view leaf = "Game");
    ~CGameFolder();
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }
    const std::filesystem::path& Dir() const { return dir; }

    // Writes a file below the game folder (relative host path, '/' separated).
    void WriteFile(std::string_view relative, std::string_view content) const;
    void WriteFile(std::string_view relative, const std::vector<unsigned char>& content) const;
    // Writes a file beside the game folder, in its parent.
    void WriteBeside(std::string_view name, const std::vector<unsigned char>& content) const;

private:
    std::filesystem::path previous;
    std::filesystem::path root;
    std::filesystem::path dir;
};
