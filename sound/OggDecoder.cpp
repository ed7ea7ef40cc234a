/*
 * Turns a named sound into 16-bit PCM frames. Open picks a byte source, runs the header check over
 * the whole of it and only then hands it to vorbisfile, which from there on pulls its bytes
 * through the four callbacks, with the COggSource as their context. Read and Seek share two flags,
 * endReached and lost, from which the streaming buffer learns that no more sound will come until
 * the next successful seek.
 */
#include "sound/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <vector>

#include "resource/MemFile.h"
#include "resource/PackArchive.h"
#include "resource/PackStages.h"
#include "sound/VorbisHeaderCheck.h"

namespace {

// Streams longer than this many samples count as long (nothing asks).
constexpr uint32_t LONG_SOUND_SAMPLES = 44100;

size_t OggReadCallback(void* dst, size_t size, size_t count, void* source) {
    // Also guards the division by size below. The result counts items, not bytes: 10 bytes read
    // with a size of 4 return 2.
    if (size == 0 || count == 0) return 0;
    return static_cast<COggSource*>(source)->Read(dst, size * count) / size;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int origin) {
    int from;
    switch (origin) {
        case SEEK_SET: from = platform::FILE_BEGIN; break;
        case SEEK_CUR: from = platform::FILE_CURRENT; break;
        case SEEK_END: from = platform::FILE_END; break;
        default: return -1;
    }
    return static_cast<COggSource*>(source)->Seek(offset, from);
}

int OggCloseCallback(void* source) { return static_cast<COggSource*>(source)->Close(); }

long OggTellCallback(void* source) { return static_cast<long>(static_cast<COggSource*>(source)->Tell()); }

const ov_callbacks g_oggCallbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};

}  // namespace

// OggVorbis_File is only forward-declared in the header, so the constructor and destructor, which
// need the complete type, are defined here.
COggDecoder::COggDecoder() : vorbis(std::make_unique<OggVorbis_File>()) {}

COggDecoder::~COggDecoder() { Close(); }

bool COggDecoder::OpenSource(std::string_view name) {
    PackEntry entry{};
    std::unique_ptr<platform::CHostFile> file = OpenResourceFile(name, &entry);
    if (!file) return false;
    if ((entry.flags & PACK_STAGE_MASK) == 0) {
        source.SetFile(std::move(file), entry.offset, entry.storedSize);
        return true;
    }
    // A packed entry cannot be streamed in place: undo its stages in
    // memory and decode from there.
    file->Close();
    auto memory = std::make_unique<CMemFile>();
    if (memory->Open(name) != MEMFILE_OK) return false;
    source.SetMemory(std::move(memory));
    return true;
}

// Reads the whole stream and checks its Vorbis headers before vorbisfile
// sees them (sound/VorbisHeaderCheck.h); the source is left at its start.
bool COggDecoder::CheckSource() {
    if (source.Length() <= 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(source.Length()));
    size_t got = 0;
    // One Read may deliver less than asked, so this goes on until the vector is full; a 0 before
    // that leaves got short and the stream is refused.
    while (got < bytes.size()) {
        const size_t n = source.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    return got == bytes.size() && CheckVorbisHeaders(bytes.data(), bytes.size()) &&
           source.Seek(0, platform::FILE_BEGIN) == 0;
}

bool COggDecoder::Open(std::string_view name) {
    if (open) return false;
    if (!OpenSource(name)) return false;
    if (!CheckSource()) {
        source.Close();
        return false;
    }
    std::memset(vorbis.get(), 0, sizeof(OggVorbis_File));
    if (ov_open_callbacks(&source, vorbis.get(), nullptr, 0, g_oggCallbacks) != 0) {
        // When ov_open_callbacks fails it does not call the close callback, so the source is
        // closed here.
        source.Close();
        return false;
    }
    // Set before the format is checked, because Close does nothing while open is false and the
    // refusal below relies on it to run ov_clear.
    open = true;
    vorbis_info* info = ov_seekable(vorbis.get()) ? ov_info(vorbis.get(), -1) : nullptr;
    const ogg_int64_t total = info ? ov_pcm_total(vorbis.get(), -1) : -1;
    // Two bytes per sample and channel. Stereo gives 4, so the 32-bit limit below admits at most
    // 1,073,741,823 samples, about 6.7 hours at 44,100 Hz.
    const uint64_t blockAlign = info ? static_cast<uint64_t>(info->channels) * 2 : 0;
    // Byte positions of the stream are kept in 32 bits by the buffer.
    if (!info || info->channels < 1 || info->rate <= 0 || total < 0 ||
        static_cast<uint64_t>(total) * blockAlign > UINT32_MAX) {
        Close();
        return false;
    }
    format.formatTag = platform::WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(info->channels);
    format.samplesPerSec = static_cast<uint32_t>(info->rate);
    format.blockAlign = static_cast<uint16_t>(blockAlign);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    format.bitsPerSample = 16;
    totalSamples = static_cast<uint32_t>(total);
    endReached = lost = false;
    return true;
}

void COggDecoder::Close() {
    if (!open) return;
    ov_clear(vorbis.get());  // closes the source through the close callback
    open = false;
    source.Close();
}

bool COggDecoder::IsOpen() { return open; }

bool COggDecoder::Read(void* dst, uint32_t bytes, uint32_t* bytesRead) {
    if (!open) return false;
    // Still a success, with 0 bytes: endReached was set together with lost, so the buffer's fill
    // loop stops at its IsEnd test instead of asking again.
    if (lost) {
        if (bytesRead) *bytesRead = 0;
        return true;
    }
    // vorbisfile hands out whole frames only; never ask it for less.
    const uint32_t wanted = format.blockAlign ? bytes - bytes % format.blockAlign : 0;
    uint32_t got = 0;
    while (got < wanted) {
        int bitstream = 0;
        // One call may return far less than asked, hence the loop. The arguments 0, 2, 1 choose
        // little-endian, 16-bit, signed samples.
        const long n = ov_read(vorbis.get(), static_cast<char*>(dst) + got, static_cast<int>(wanted - got), 0, 2, 1,
                               &bitstream);
        if (n <= 0) {
            endReached = true;  // the end, or a hole or bad link, which ends the stream too
            break;
        }
        got += static_cast<uint32_t>(n);
    }
    if (bytesRead) *bytesRead = got;
    return true;
}

bool COggDecoder::Seek(uint32_t sample) {
    if (!open) return false;
    if (ov_pcm_seek(vorbis.get(), sample) != 0) {
        endReached = lost = true;
        return false;
    }
    // A good seek is what takes the stream out of its ended state; the buffer's next loop pass
    // depends on this to read again after the end.
    endReached = lost = false;
    return true;
}

uint32_t COggDecoder::Tell() {
    if (!open) return 0;
    const ogg_int64_t at = ov_pcm_tell(vorbis.get());
    return at < 0 ? 0 : static_cast<uint32_t>(at);
}

// A Read filled exactly by the last samples leaves this false; it takes a further decode call that
// yields nothing, or a failed seek. The buffer therefore also compares its position with the
// total.
bool COggDecoder::IsEnd() { return endReached; }

platform::WaveFormat COggDecoder::GetFormat(platform::WaveFormat* out) {
    if (out) *out = format;
    return format;
}

uint32_t COggDecoder::GetTotalSamples() { return totalSamples; }
// The loop region is the whole stream, so each further pass starts again at sample 0.
uint32_t COggDecoder::GetLoopStart() { return 0; }
uint32_t COggDecoder::GetLoopEnd() { return totalSamples; }
int COggDecoder::GetLoopCount() { return loopCount; }
bool COggDecoder::IsLong() { return totalSamples > LONG_SOUND_SAMPLES; }

// The buffer fetches the count when its Play starts, so a change made during playback counts from
// the next Play.
bool COggDecoder::SetLoopCount(int count) {
    if (count < -1) return false;
    loopCount = count;
    return true;
}

double COggDecoder::GetTotalTime() { return open ? ov_time_total(vorbis.get(), -1) : 0.0; }

double COggDecoder::GetTimePosition() { return open ? ov_time_tell(vorbis.get()) : 0.0; }
