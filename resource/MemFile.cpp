// CMemFile: a resource read whole into memory, its stages undone.
#include "resource/MemFile.h"

#include <algorithm>
#include <cstring>

#include "resource/Folders.h"
#include "resource/PackStages.h"

namespace {

// Loads a resource whole into memory and then serves it as a seekable byte stream. Open goes to
// Load, which drops the old contents, finds the resource through OpenResourceFile and lets
// ReadEntry fill data and size. Read and Seek then touch only that memory, sharing a position that
// stays between 0 and size.
int StageToResult(StageResult result) {
    switch (result) {
    case STAGE_OK: return MEMFILE_OK;
    case STAGE_TOO_LARGE: return MEMFILE_INVALID_SIZE;
    case STAGE_NO_MEMORY: return MEMFILE_NO_MEMORY;
    case STAGE_CORRUPT: break;
    }
    return MEMFILE_READ_FAILED;
}

}  // namespace

CMemFile::~CMemFile() { Close(); }

int CMemFile::Open(std::string_view fileName) { return Load(fileName); }

std::string CMemFile::GetFileName() { return StripDirectory(name); }

std::string CMemFile::GetExtension() { return FindExtension(name); }

void CMemFile::Close() {
    data.reset();
    size = 0;
    position = 0;
    name.clear();
}

int CMemFile::Read(void* dst, uint32_t length, uint32_t* count) {
    if (!dst) return 0;
    // The subtraction cannot wrap because position never exceeds size. With size 10 and position
    // 8, a request for 5 copies 2 bytes; at the end it copies none and still returns 1.
    uint32_t n = std::min(length, size - position);
    if (n > 0) std::memcpy(dst, data.get() + position, n);
    position += n;
    if (count) *count = n;
    return 1;
}

uint32_t CMemFile::Seek(int32_t offset, int origin) {
    // Signed 64-bit arithmetic lets the target leave the valid range before the clamp: position 4
    // with offset -10 from origin 1 gives -6, which becomes 0.
    int64_t target = position;
    if (origin == 0) {
        target = offset;
    } else if (origin == 1) {
        target = static_cast<int64_t>(position) + offset;
    } else if (origin == 2) {
        target = static_cast<int64_t>(size) + offset;
    }
    position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, size));
    return position;
}

int CMemFile::Load(std::string_view fileName) {
    if (fileName.empty()) return MEMFILE_EMPTY_NAME;
    Close();
    name.assign(fileName);
    PackEntry entry{};
    std::unique_ptr<platform::CHostFile> file = OpenResourceFile(fileName, &entry);
    if (!file) return MEMFILE_NOT_FOUND;
    int result = ReadEntry(*file, entry);
    if (result != MEMFILE_OK) {
        data.reset();
        size = 0;
        // After a size or memory failure the name stays, so GetName still tells which resource was
        // asked for.
        if (result == MEMFILE_READ_FAILED) name.clear();
        file->Close();
        return result;
    }
    if (!file->Close()) {
        Close();
        return MEMFILE_CLOSE_FAILED;
    }
    position = 0;
    return MEMFILE_OK;
}

// Reads the entry's stored data from the open handle (positioned at it)
// into a block that holds both the reserved and the stored size, then
// undoes its stages.
int CMemFile::ReadEntry(platform::CHostFile& file, const PackEntry& entry) {
    if (entry.size == PACK_INVALID_SIZE) return MEMFILE_INVALID_SIZE;
    if (entry.size > PACK_MAX_SIZE || entry.storedSize > PACK_MAX_SIZE) return MEMFILE_INVALID_SIZE;
    int64_t fileSize = file.Size();
    // The sum is taken in 64 bits, so an offset near 0xFFFFFFFF cannot wrap to a small value and
    // pass.
    if (fileSize < 0 || static_cast<int64_t>(entry.offset) + entry.storedSize > fileSize) return MEMFILE_READ_FAILED;
    PackBlock block;
    // ReadExact writes storedSize bytes, but unstaged data reports entry.size, so the block must
    // hold the larger. With size 100 and storedSize 60, the last 40 bytes stay zero.
    if (!AllocatePackBlock(&block, std::max(entry.size, entry.storedSize))) return MEMFILE_NO_MEMORY;
    if (!file.ReadExact(block.bytes.get(), entry.storedSize)) return MEMFILE_READ_FAILED;
    if (entry.flags & PACK_STAGE_MASK) {
        // The decoders must see just the bytes read from the file, not the larger reserved length.
        block.length = entry.storedSize;
        StageResult result = UnpackStages(entry.flags, &block);
        if (result != STAGE_OK) return StageToResult(result);
    } else {
        block.length = entry.size;
        // When storedSize exceeds size, stored data lies here, so the closing zero has to be
        // written again.
        block.bytes[entry.size] = 0;
    }
    data = std::move(block.bytes);
    size = block.length;
    return MEMFILE_OK;
}
