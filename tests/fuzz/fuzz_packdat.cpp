// Fuzzes the resource lookup over arbitrary archive bytes and every stage
// decoder over arbitrary streams.  The first input byte picks the target:
//   0..4  one stage decoder (scramble, recency, range, LZSS, BWT) on the rest
//   5     the stage chain with flags from the next 3 bytes
//   6     the rest as bmp.dat, looked up and loaded under several names
//   7     the rest as one stored entry (flags from the next 3 bytes) of a
//         well-formed archive, loaded through CMemFile
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resource/MemFile.h"
#include "resource/PackArchive.h"
#include "resource/PackStages.h"
#include "tools/fixtures/PackdatWriter.h"

namespace {

void WriteRaw(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void CheckLoaded(CMemFile& file, int result) {
    if (result != MEMFILE_OK) {
        if (file.GetData() != nullptr) std::abort();
        return;
    }
    if (file.GetData() == nullptr || file.GetData()[file.GetSize()] != 0) std::abort();
    uint8_t buffer[64];
    uint32_t count = 0;
    file.Seek(static_cast<int32_t>(file.GetSize() / 2), 0);
    while (file.Read(buffer, sizeof buffer, &count) == 1 && count > 0) {
    }
}

uint32_t Flags(const uint8_t*& data, size_t& size) {
    uint32_t flags = 0;
    for (int i = 0; i < 3 && size > 0; ++i, ++data, --size) flags |= static_cast<uint32_t>(*data) << (8 * i);
    return flags;
}

void RunStage(int stage, const uint8_t* data, size_t size) {
    using Decoder = StageResult (*)(const uint8_t*, uint32_t, PackBlock*);
    constexpr Decoder decoders[] = {UnpackRecency, UnpackRange, UnpackLzss, UnpackBwt};
    std::vector<uint8_t> copy(data, data + size);
    if (stage == 0) {
        UnpackScrambled(copy.data(), static_cast<uint32_t>(copy.size()));
        return;
    }
    PackBlock out;
    if (decoders[stage - 1](copy.data(), static_cast<uint32_t>(copy.size()), &out) == STAGE_OK && out.length > 0 &&
        out.bytes[out.length] != 0) {
        std::abort();
    }
}

void RunChain(const uint8_t* data, size_t size) {
    uint32_t flags = Flags(data, size);
    PackBlock block;
    if (!AllocatePackBlock(&block, static_cast<uint32_t>(size))) return;
    std::copy(data, data + size, block.bytes.get());
    if (UnpackStages(flags, &block) == STAGE_OK && block.bytes[block.length] != 0) std::abort();
}

void RunLookup(const uint8_t* data, size_t size) {
    WriteRaw("bmp.dat", data, size);
    std::vector<std::string> names = {"bmp\\x.bmp", "bmp\\A.BMP"};
    if (size >= PACK_HEADER_SIZE + PACK_ENTRY_SIZE) {
        names.push_back("bmp\\" + PackEntryName(DecodePackEntry(data + PACK_HEADER_SIZE)));
    }
    for (const std::string& name : names) {
        CMemFile file;
        CheckLoaded(file, file.Open(name));
    }
}

void RunEntry(const uint8_t* data, size_t size) {
    uint32_t flags = Flags(data, size);
    CPackdatWriter writer;
    writer.AddStored("x.bmp", ByteVector(data, data + size), flags).size = static_cast<uint32_t>(size);
    ByteVector archive = writer.Build();
    WriteRaw("bmp.dat", archive.data(), archive.size());
    CMemFile file;
    CheckLoaded(file, file.Open("bmp\\x.bmp"));
}

}  // namespace

namespace {

char g_folder[] = "/tmp/fuzz_packdat-XXXXXX";

void RemoveFolder() {
    std::remove((std::string(g_folder) + "/bmp.dat").c_str());
    rmdir(g_folder);
}

}  // namespace

// The lookups run in a private game folder, removed at exit.  The fuzzer
// itself keeps its own current directory (corpus paths are relative).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(g_folder)) std::abort();
    std::atexit(RemoveFolder);
    return 0;
}

namespace {

template <typename F>
void InGameFolder(F&& run) {
    int saved = open(".", O_RDONLY | O_DIRECTORY);
    if (saved < 0 || chdir(g_folder) != 0) std::abort();
    run();
    if (fchdir(saved) != 0) std::abort();
    close(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    uint8_t mode = data[0] % 8;
    ++data;
    --size;
    if (mode <= 4) {
        RunStage(mode, data, size);
    } else if (mode == 5) {
        RunChain(data, size);
    } else if (mode == 6) {
        InGameFolder([&] { RunLookup(data, size); });
    } else {
        InGameFolder([&] { RunEntry(data, size); });
    }
    return 0;
}
