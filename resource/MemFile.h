// Files held whole in memory: CFileBase and CMemFile, which reads a
// resource as a loose file or an archive entry and undoes its stages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "resource/PackArchive.h"

// Results of CMemFile::Open.
constexpr int MEMFILE_OK = 0;
constexpr int MEMFILE_EMPTY_NAME = -1;
constexpr int MEMFILE_NOT_FOUND = 1;
constexpr int MEMFILE_INVALID_SIZE = 2;  // size 0xFFFFFFFF, over the cap, or a stage length over its bound
constexpr int MEMFILE_NO_MEMORY = 3;
constexpr int MEMFILE_READ_FAILED = 4;  // a short read, or a corrupt stage stream
constexpr int MEMFILE_CLOSE_FAILED = 5;

class CFileBase {
public:
    virtual int Open(std::string_view name) = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetFileName() = 0;
    virtual std::string GetExtension() = 0;
    virtual uint8_t* GetData() = 0;
    virtual uint32_t GetSize() = 0;
    virtual void Close() = 0;
    virtual int Read(void* dst, uint32_t length, uint32_t* count) = 0;
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual ~CFileBase() = default;
};

class CMemFile : public CFileBase {
public:
    CMemFile() = default;
    ~CMemFile() override;
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;

    // Loads the named resource whole; returns MEMFILE_* (0 on success,
    // position 0).  The data always has one zero byte after its last byte.
    int Open(std::string_view name) override;
    std::string GetName() override { return name; }
    std::string GetFileName() override;
    std::string GetExtension() override;
    uint8_t* GetData() override { return data.get(); }
    uint32_t GetSize() override { return size; }
    // Releases the data and clears the name; safe when closed.
    void Close() override;
    // Copies min(length, size - position) bytes; 0 for a null destination.
    int Read(void* dst, uint32_t length, uint32_t* count) override;
    // Origin 0 (from the start), 1 (from the position) or 2 (from the end);
    // the position is kept between 0 and the size.  Returns the new
    // position; another origin leaves it as it is.
    uint32_t Seek(int32_t offset, int origin) override;

private:
    int Load(std::string_view fileName);
    int ReadEntry(platform::CHostFile& file, const PackEntry& entry);

    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    uint32_t position = 0;
    std::string name;
};
