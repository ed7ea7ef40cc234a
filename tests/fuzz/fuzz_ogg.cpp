// Fuzzes the Ogg Vorbis decoder over a resource file: open, reads, seeks
// and tells on arbitrary bytes, in a private game folder, opened by the
// name the engine gives ("se\x.ogg" against the game folder) and played
// the way the streaming buffer plays it (a seek to the start, then reads).
// The mutator makes every page's checksum right again after each change,
// so that the changes reach the Vorbis decoder instead of stopping at
// libogg.  Every seed must open.  The first input byte picks where the
// stream lies:
//   0  a loose file se\x.ogg
//   1  a stored entry of se.dat, between two other entries
//   2  an entry of se.dat stored through the scramble stage (decoded from
//      memory)
// and its next bytes steer the reads and seeks; the rest is the stream.
// Nothing may crash or hang, a read may not give more than was asked or a
// part of a frame, and the position reported must stay within the stream.
//
// With VN_FUZZ_WRITE_SEEDS=DIR the target writes its seeds into DIR and
// ends (FuzzFolder.h); tests/fuzz/seeds/fuzz_ogg holds what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/File.h"
#include "resource/Folders.h"
#include "resource/PackStages.h"
#include "sound/OggDecoder.h"
#include "sound/OggPage.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PackdatWriter.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

fuzz::CGameFolder g_folder;
constexpr size_t CONTROL_BYTES = 4;
constexpr int READS = 6;

void Stop() { g_folder.Remove(); }

// Lays the stream where the first byte says.
void Place(uint8_t where, const ByteVector& stream)
{
    std::remove(g_folder.Path("se/x.ogg").c_str());
    std::remove(g_folder.Path("se.dat").c_str());
    if (where == 0) {
        g_folder.Write("se/x.ogg", stream.data(), stream.size());
        return;
    }
    CPackdatWriter writer;
    // Bytes before and after the entry that a read past its ends would meet.
    writer.AddStored("a.ogg", ByteVector(300, 'O'), 0);
    if (where == 1) {
        writer.AddStored("x.ogg", stream, 0);
    } else {
        writer.Add("x.ogg", stream, PACK_SCRAMBLED);
    }
    writer.AddStored("z.ogg", ByteVector(300, 'g'), 0);
    if (!writer.WriteTo(g_folder.Path("se.dat"))) std::abort();
}

// Runs in the game folder; true when the stream opened.
bool Decode(const uint8_t* control, size_t streamSize)
{
    ResetResourceDir();
    COggDecoder decoder;
    if (!decoder.Open("se\\x.ogg")) {
        if (decoder.IsOpen()) std::abort();
        return false;
    }
    if (decoder.Open("se\\x.ogg")) std::abort();  // a second open fails
    platform::WaveFormat format{};
    decoder.GetFormat(&format);
    if (format.blockAlign == 0 || format.blockAlign != format.channels * 2) std::abort();
    const uint32_t total = decoder.GetTotalSamples();
    static std::vector<uint8_t> buffer(1 << 16);
    // A seek that fails ends the stream: nothing is read until the next
    // seek succeeds.
    const auto seek = [&](uint32_t to) {
        if (decoder.Seek(to)) return true;
        uint32_t got = 1;
        if (!decoder.IsEnd() || !decoder.Read(buffer.data(), 4096, &got) || got != 0) std::abort();
        return false;
    };
    // Played as the streaming buffer plays a sound: from the start, then
    // reads and seeks, then from the start again (a sound played twice).
    for (int pass = 0; pass < 2; ++pass) {
        if (!seek(0)) continue;
        for (int i = 0; i < READS; ++i) {
            const uint8_t c = control[i % CONTROL_BYTES];
            // Seeks anywhere around the stream, past its end included.
            if ((c & 0x80) && !seek(static_cast<uint32_t>((uint64_t{total} * (c & 0x3F)) / 32))) continue;
            const uint32_t want = 1 + (static_cast<uint32_t>(c) * 509 + streamSize) % buffer.size();
            uint32_t got = 0;
            if (!decoder.Read(buffer.data(), want, &got)) std::abort();
            if (got > want || got % format.blockAlign != 0) std::abort();
            if (decoder.Tell() > total) std::abort();
        }
    }
    decoder.GetTimePosition();
    decoder.GetTotalTime();
    decoder.Close();
    if (decoder.IsOpen()) std::abort();
    return true;
}

// Lays an input's stream and decodes it in the game folder.
bool Run(const uint8_t* data, size_t size)
{
    const uint8_t where = data[0] % 3;
    const uint8_t* control = data + 1;
    const ByteVector stream(data + 1 + CONTROL_BYTES, data + size);
    Place(where, stream);
    bool opened = false;
    g_folder.Run([&] { opened = Decode(control, stream.size()); });
    return opened;
}

// The seeds: a control prefix and a stream written by the fixture writer.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeSeeds()
{
    struct Seed {
        const char* name;
        uint8_t where;
        OggSpec spec;
    };
    OggSpec mono;
    mono.rate = 22050;
    mono.channels = 1;
    mono.frames = 600;
    OggSpec stereo;
    stereo.frames = 1500;
    stereo.quality = -0.1f;
    OggSpec silent;
    silent.rate = 8000;
    silent.channels = 1;
    silent.frames = 100;
    silent.frequency = 0;
    const Seed seeds[] = {{"loose_mono", 0, mono}, {"entry_stereo", 1, stereo}, {"scrambled_silent", 2, silent}};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> made;
    for (const Seed& s : seeds) {
        std::vector<uint8_t> seed = {s.where, 0x10, 0x85, 0x3F, 0xC1};
        const std::vector<uint8_t> ogg = WriteOggToMemory(s.spec);
        if (ogg.empty()) std::abort();
        seed.insert(seed.end(), ogg.begin(), ogg.end());
        made.emplace_back(s.name, seed);
    }
    return made;
}

void WriteSeeds(const std::string& dir)
{
    for (const auto& [name, seed] : MakeSeeds()) fuzz::WriteFile(dir + "/" + name, seed.data(), seed.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    g_folder.Make("fuzz_ogg", {"se"});
    std::atexit(Stop);
    // A target whose own seeds do not open decodes nothing.
    for (const auto& [name, seed] : MakeSeeds()) {
        if (!Run(seed.data(), seed.size())) {
            std::fprintf(stderr, "fuzz_ogg: the seed %s does not open\n", name.c_str());
            std::abort();
        }
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// libFuzzer's own changes, then the checksum of every page made right.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size > 1 + CONTROL_BYTES) MendOggChecksums(data + 1 + CONTROL_BYTES, size - 1 - CONTROL_BYTES);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + CONTROL_BYTES || size > (1u << 20)) return 0;
    Run(data, size);
    return 0;
}
