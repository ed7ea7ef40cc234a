// The fuzz targets' private game folder: made under /tmp when a target
// starts, removed when it ends.  A target runs the game's file work inside
// it and changes back afterwards, since the fuzzer's own corpus paths are
// relative to the directory it was started in.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace fuzz {

// Writes the bytes as a host file; a file that cannot be written ends the
// run, since every input after it would test nothing.
inline void WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// With VN_FUZZ_WRITE_SEEDS=DIR in the environment a target writes its
// seeds into DIR and ends (tests/fuzz/seeds/<target> holds what each
// writes); otherwise nothing happens.
inline void WriteSeedsWhenAsked(void (*write)(const std::string& dir))
{
    if (const char* dir = std::getenv("VN_FUZZ_WRITE_SEEDS")) {
        write(dir);
        std::exit(0);
    }
}

class CGameFolder {
public:
    // Makes /tmp/PREFIX-XXXXXX and the sub-folders in it.
    void Make(const char* prefix, std::initializer_list<const char*> subs)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        for (const char* sub : subs) {
            if (!std::filesystem::create_directories(root + "/" + sub)) std::abort();
        }
    }

    // The folder, or a path inside it ("se/x.ogg").
    std::string Path(const std::string& name = std::string()) const { return name.empty() ? root : root + "/" + name; }

    void Write(const std::string& name, const void* data, size_t size) const { WriteFile(Path(name), data, size); }

    // Runs f with the folder as the current directory.
    template <typename F>
    void Run(F&& f) const
    {
        const int saved = open(".", O_RDONLY | O_DIRECTORY);
        if (saved < 0 || chdir(root.c_str()) != 0) std::abort();
        f();
        if (fchdir(saved) != 0) std::abort();
        close(saved);
    }

    void Remove()
    {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
        root.clear();
    }

private:
    std::string root;
};

}  // namespace fuzz
