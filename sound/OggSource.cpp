/*
 * Presents a region of a host file or a block of memory as one stream counted from zero. SetFile
 * or SetMemory chooses the source, and Read, Seek and Tell pick the branch by testing memory
 * first. A host file keeps its own position, which is shifted by offset, while memory uses
 * memoryPosition.
 */
#include "sound/OggSource.h"

#include <algorithm>
#include <cstring>

#include "resource/MemFile.h"

COggSource::COggSource() = default;
COggSource::~COggSource() = default;

void COggSource::SetFile(std::unique_ptr<platform::CHostFile> host, int64_t start, int64_t bytes) {
    // Close zeroes the offsets, so it has to run before the new ones are stored. The host is not
    // moved here: Tell starts from wherever it stands.
    Close();
    file = std::move(host);
    offset = start;
    length = std::max<int64_t>(bytes, 0);
}

void COggSource::SetMemory(std::unique_ptr<CMemFile> loaded) {
    Close();
    memory = std::move(loaded);
    offset = 0;
    length = memory->GetSize();
    memoryPosition = 0;
}

size_t COggSource::Read(void* dst, size_t bytes) {
    const int64_t at = Tell();
    if (at < 0 || at >= length) return 0;
    // With length 1000 and position 990, a request for 64 bytes becomes 10.
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(bytes), length - at));
    if (memory) {
        std::memcpy(dst, memory->GetData() + at, wanted);
        memoryPosition += static_cast<int64_t>(wanted);
        return wanted;
    }
    size_t got = 0;
    if (!file || !file->Read(dst, wanted, &got)) return 0;
    return got;
}

int COggSource::Seek(int64_t to, int origin) {
    if (!IsSet()) return -1;
    int64_t target;
    switch (origin) {
        case platform::FILE_BEGIN: target = to; break;
        case platform::FILE_CURRENT: target = Tell() + to; break;
        case platform::FILE_END: target = length + to; break;
        default: return -1;
    }
    // The stream begins at its first byte: nothing before it is reachable.
    if (target < 0) return -1;
    // A target past the end is accepted; the next Read then returns 0.
    if (memory) {
        memoryPosition = target;
        return 0;
    }
    return file->Seek(offset + target, platform::FILE_BEGIN) ? 0 : -1;
}

int COggSource::Close() {
    bool ok = true;
    if (file) ok = file->Close();
    file.reset();
    memory.reset();
    offset = length = memoryPosition = 0;
    return ok ? 0 : -1;
}

int64_t COggSource::Tell() const {
    if (memory) return memoryPosition;
    if (!file) return -1;
    const int64_t at = file->Tell();
    return at < 0 ? -1 : at - offset;
}
