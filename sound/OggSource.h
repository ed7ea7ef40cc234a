// Where an Ogg stream's bytes come from: a region of an open host file (a
// loose file whole, or one archive entry read in place) or a block in
// memory (an archive entry whose packing stages were undone).  The
// vorbisfile callbacks read, seek and tell through it; positions are
// relative to the stream's first byte and reads stop at its last byte, so
// decoding an archive entry never runs into the entry after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/File.h"

class CMemFile;

class COggSource {
public:
    COggSource();
    ~COggSource();
    COggSource(const COggSource&) = delete;
    COggSource& operator=(const COggSource&) = delete;

    // Streams `length` bytes of the file from `offset`.
    void SetFile(std::unique_ptr<platform::CHostFile> file, int64_t offset, int64_t length);
    // Streams the whole data of a loaded in-memory file.
    void SetMemory(std::unique_ptr<CMemFile> memory);

    bool IsSet() const { return file != nullptr || memory != nullptr; }
    int64_t Length() const { return length; }

    // The vorbisfile callbacks' work: bytes read (0 at the end or on an
    // error); 0 or -1 for seek and close; the position for tell.
    size_t Read(void* dst, size_t bytes);
    int Seek(int64_t offset, int origin);
    int Close();
    int64_t Tell() const;

private:
    std::unique_ptr<platform::CHostFile> file;
    std::unique_ptr<CMemFile> memory;
    int64_t offset = 0;
    int64_t length = 0;
    int64_t memoryPosition = 0;
};
