// Host file access for the whole engine.
//
// The engine names files with Windows-shaped paths: backslash separators,
// absolute paths on the drive "C:".  This layer maps them onto the host:
//
//   - The engine's current directory is the process's working directory,
//     seen as the virtual drive "C:" followed by the host path with '\'
//     separators: the host directory /home/p/game is "C:\home\p\game" and
//     the host root is "C:\".  GetCurrentDir returns that form (without a
//     closing backslash, except for the root).
//   - "C:\a\b" (any case of the drive letter) and "\a\b" map to the host
//     path /a/b.  A name without a drive and without a leading separator is
//     relative to the current directory.  Other drives and "\\server\share"
//     names map to nothing: such files are never found.
//   - Both '\' and '/' separate components; empty components are dropped;
//     "." and ".." components are passed to the host unchanged.
//   - Each component is first looked up by its exact name; when that name
//     does not exist, the directory is searched for a name that differs
//     only in the case of ASCII letters (game data made on Windows does not
//     keep case).  Among several such names the smallest in byte order wins.
//     Names are passed byte for byte (no code-page conversion).  An
//     absolute name below the current directory (in any case) keeps the
//     current directory's own spelling for that part.
//
// Host paths are what ToHostPath returns; every function here also accepts
// them in place of engine paths, since a host absolute path "/a/b" reads as
// the engine path "\a\b".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Seek origins, with the values of the system they stand for.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// The current directory in engine form, for example "C:\home\p\game".
std::string GetCurrentDir();

// Changes the process's working directory (tests and tools pick their game
// folder with it).  Takes an engine path or a host path.
bool SetCurrentDir(std::string_view path);

// The host path of an engine path, each component resolved as described
// above; components that do not exist are kept as given.  Empty for a
// name that maps to nothing (another drive, a server name, an empty name).
std::string ToHostPath(std::string_view path);

// True when the path names an existing regular file / directory.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// Creates one directory; true when it was created or already exists.
bool MakeDirectory(std::string_view path);

// Deletes a regular file; true when it is gone afterwards.
bool RemoveFile(std::string_view path);

// Reads a whole regular file.  False (and *out empty) when it cannot be
// opened or read completely.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out);

// Replaces a file atomically: writes a temporary file in the same folder,
// flushes and fsyncs it and renames it over the old one (then fsyncs the
// folder).  On any failure the temporary file is removed, the old file
// stays as it was and the result is false.
bool WriteWholeFile(std::string_view path, const void* data, size_t size);
inline bool WriteWholeFile(std::string_view path, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

// Removes the temporary files that WriteWholeFile left in a folder when a
// process ended in the middle of a write (their names are the file's name,
// ".tmp", the writer's process id, "_" and a count); those of a process
// that still runs, other than this one, are left alone.  Returns how many
// were removed.
int RemoveStaleTempFiles(std::string_view folder);

// An open host file for reading: read, seek, tell and size.  One handle is
// used by one thread at a time; two handles on one file are independent.
class CHostFile {
public:
    CHostFile() = default;
    ~CHostFile();
    CHostFile(const CHostFile&) = delete;
    CHostFile& operator=(const CHostFile&) = delete;

    // Opens an existing regular file for reading (directories and other
    // non-regular files do not open).  Closes a file already open first.
    bool OpenRead(std::string_view path);
    // Closes the file; false when the host reports a failure.  True when
    // nothing was open.
    bool Close();
    bool IsOpen() const { return fd >= 0; }

    // Reads up to length bytes at the position, stores the count read in
    // *got (when given) and advances by it.  A count below length means the
    // end of the file was reached.  False on a host error or when closed.
    bool Read(void* dst, size_t length, size_t* got = nullptr);
    // Reads exactly length bytes; false when fewer were there.
    bool ReadExact(void* dst, size_t length);

    // Moves the position (FILE_BEGIN, FILE_CURRENT, FILE_END); a position
    // below 0 is refused.  Positions beyond the end are allowed; reads
    // there return 0 bytes.
    bool Seek(int64_t offset, int origin);
    // The position, or -1 when closed.
    int64_t Tell() const;
    // The file's size in bytes, or -1 when it cannot be read.
    int64_t Size() const;

    // The host path the file was opened with (to open it a second time).
    const std::string& GetHostPath() const { return hostPath; }

private:
    int fd = -1;
    int64_t position = 0;
    std::string hostPath;
};

}  // namespace platform
