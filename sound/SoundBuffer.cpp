#include "sound/SoundBuffer.h"

#include <atomic>
#include <cstring>
#include <system_error>
#include <vector>

#include "sound/DSound.h"

namespace {

std::atomic<bool> g_failRefillThread{false};

constexpr uint32_t BUFFER_CAPS = platform::DSBCAPS_GLOBALFOCUS | platform::DSBCAPS_CTRLPOSITIONNOTIFY |
                                 platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_LOCSOFTWARE;

// 3/16 of a second of the format, in whole frames.
uint32_t ChunkBytesOf(const platform::WaveFormat& f) {
    uint32_t bytes = (static_cast<uint32_t>(f.blockAlign) * f.samplesPerSec * 3) / SOUND_BUFFER_CHUNKS;
    const uint32_t rest = bytes % f.blockAlign;
    if (rest != 0) bytes += f.blockAlign - rest;
    return bytes;
}

}  // namespace

void SetRefillThreadFailure(bool fail) { g_failRefillThread.store(fail); }

CSoundBuffer::~CSoundBuffer() {
    {
        platform::CriticalSectionLock hold(lock);
        if (soundBuffer) soundBuffer->Stop();
    }
    // The quit event is manual-reset: it stays set until the thread saw it.
    if (quitEvent) quitEvent->Set();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    ReleaseAll();
}

// The device buffer goes before the events, so nothing can set an event
// that is gone.
void CSoundBuffer::ReleaseAll() {
    platform::CriticalSectionLock hold(lock);
    soundBuffer.reset();
    notifyEvent.reset();
    quitEvent.reset();
    decoder = nullptr;
    bufferBytes = chunkBytes = 0;
}

bool CSoundBuffer::CreateDeviceBuffer(CDSound& device, const platform::WaveFormat& f) {
    chunkBytes = ChunkBytesOf(f);
    bufferBytes = SOUND_BUFFER_CHUNKS * chunkBytes;
    platform::AudioBufferDesc desc;
    desc.flags = BUFFER_CAPS;
    desc.bufferBytes = bufferBytes;
    desc.format = &f;
    soundBuffer = device.GetDevice()->CreateSoundBuffer(desc);
    if (!soundBuffer) return false;
    // Counting: two chunk boundaries passed before the thread wakes are
    // two wake-ups, never one.
    notifyEvent = std::make_unique<platform::Event>(platform::Event::Kind::Counting);
    quitEvent = std::make_unique<platform::Event>(platform::Event::Kind::ManualReset);
    std::vector<platform::AudioNotifyPosition> positions;
    for (uint32_t i = 1; i < SOUND_BUFFER_CHUNKS; ++i) positions.push_back({chunkBytes * i, notifyEvent.get()});
    positions.push_back({bufferBytes - 1, notifyEvent.get()});
    return soundBuffer->SetNotificationPositions(positions, true);
}

bool CSoundBuffer::Create(CDSound& device, CDecoder* source) {
    if (!device.GetDevice() || !source || soundBuffer) return false;
    const platform::WaveFormat f = source->GetFormat(nullptr);
    if (f.blockAlign == 0 || f.samplesPerSec == 0) return false;
    if (!CreateDeviceBuffer(device, f)) {
        ReleaseAll();
        return false;
    }
    {
        platform::CriticalSectionLock hold(lock);
        decoder = source;
        format = f;
    }
    try {
        if (g_failRefillThread.load()) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        thread = std::thread(ThreadEntry, this);
    } catch (const std::system_error&) {
        ReleaseAll();
        return false;
    }
    return true;
}

bool CSoundBuffer::Play() {
    platform::CriticalSectionLock hold(lock);
    if (!soundBuffer) return false;
    soundBuffer->Stop();
    soundBuffer->SetCurrentPosition(0);
    // A stream that cannot go to its start has ended: the buffer plays
    // silence for a chunk and stops, and nothing is decoded.
    const bool atStart = decoder->Seek(0);
    // Chunk boundaries passed before this restart belong to the old run.
    notifyEvent->Reset();
    soundBuffer->TakeNotifications();
    soundBuffer->NotificationsHandled();
    const uint32_t blockAlign = format.blockAlign;
    writePosition = 0;
    streamPosition = 0;
    loopStart = decoder->GetLoopStart() * blockAlign;
    loopEnd = decoder->GetLoopEnd() * blockAlign;
    total = atStart ? decoder->GetTotalSamples() * blockAlign : 0;
    loopsLeft = atStart ? decoder->GetLoopCount() : 0;
    chunksQueued = 0;
    passEmpty = false;
    for (uint32_t i = 0; i < SOUND_BUFFER_AHEAD; ++i) FillChunk();
    return soundBuffer->Play(platform::DSBPLAY_LOOPING);
}

bool CSoundBuffer::Stop() {
    platform::CriticalSectionLock hold(lock);
    return soundBuffer && soundBuffer->Stop();
}

bool CSoundBuffer::IsPlaying() {
    platform::CriticalSectionLock hold(lock);
    uint32_t status = 0;
    if (!soundBuffer || !soundBuffer->GetStatus(&status)) return false;
    return (status & platform::DSBSTATUS_PLAYING) != 0;
}

bool CSoundBuffer::SetVolume(int32_t hundredthsDb) {
    platform::CriticalSectionLock hold(lock);
    return soundBuffer && soundBuffer->SetVolume(hundredthsDb);
}

bool CSoundBuffer::GetVolume(int32_t* hundredthsDb) {
    platform::CriticalSectionLock hold(lock);
    return soundBuffer && soundBuffer->GetVolume(hundredthsDb);
}

bool CSoundBuffer::IsCreated() {
    platform::CriticalSectionLock hold(lock);
    return soundBuffer != nullptr;
}

// Starts the next pass of a loop at the loop start.  False when filling
// must stop here.
bool CSoundBuffer::NextLoopPass() {
    if (loopStart >= loopEnd) {
        if (loopsLeft == -1) return false;
        loopsLeft = 0;
    } else if (passEmpty) {
        // The last pass gave no sound at all (a stream that decodes to
        // nothing): looping it again would never fill the chunk.
        loopsLeft = 0;
        return false;
    }
    if (!decoder->Seek(loopStart / format.blockAlign)) {
        loopsLeft = 0;  // a stream that cannot go back ends here
        return false;
    }
    streamPosition = loopStart;
    if (loopsLeft > 0) --loopsLeft;
    passEmpty = true;
    return true;
}

bool CSoundBuffer::FillChunk() {
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (!soundBuffer->Lock(writePosition, chunkBytes, &first, &firstBytes, &second, &secondBytes)) return false;
    uint8_t* chunk = static_cast<uint8_t*>(first);
    uint32_t filled = 0;
    while (filled < firstBytes) {
        if (loopsLeft != 0 && (streamPosition >= loopEnd || decoder->IsEnd())) {
            if (!NextLoopPass()) break;
        }
        const uint32_t end = loopsLeft != 0 ? loopEnd : total;
        const uint32_t wanted = std::min(end > streamPosition ? end - streamPosition : 0, firstBytes - filled);
        if (wanted == 0) break;
        if (loopsLeft == 0 && decoder->IsEnd()) break;
        uint32_t got = 0;
        if (!decoder->Read(chunk + filled, wanted, &got)) break;
        streamPosition += got;
        filled += got;
        if (got > 0) passEmpty = false;
    }
    if (filled > 0) ++chunksQueued;
    std::memset(chunk + filled, format.bitsPerSample == 8 ? 0x80 : 0, firstBytes - filled);
    writePosition = (writePosition + chunkBytes) % bufferBytes;
    soundBuffer->Unlock(first, firstBytes, second, secondBytes);
    return true;
}

// No loop pass left and no more sound to come: the stream reached its
// length, or its decoding ended early (a truncated or damaged file).
bool CSoundBuffer::IsStreamFinished() {
    return loopsLeft == 0 && (streamPosition >= total || decoder->IsEnd());
}

void CSoundBuffer::OnChunkPlayed() {
    if (chunksQueued > 0) --chunksQueued;
    if (chunksQueued == 0 && IsStreamFinished()) soundBuffer->Stop();
    if (chunksQueued < SOUND_BUFFER_AHEAD) FillChunk();
}

bool CSoundBuffer::HandleNotifications() {
    platform::CriticalSectionLock hold(lock);
    if (!soundBuffer) return false;
    // The device counts every chunk boundary passed; a wake-up for a
    // boundary that a restart already discarded finds nothing to do.
    const uint32_t passes = soundBuffer->TakeNotifications();
    for (uint32_t i = 0; i < passes; ++i) OnChunkPlayed();
    soundBuffer->NotificationsHandled();
    return true;
}

void CSoundBuffer::RefillLoop() {
    for (;;) {
        const int woken = platform::WaitForEither(*quitEvent, *notifyEvent);
        if (woken != 1) return;  // quit, or a failed wait
        if (!HandleNotifications()) return;
    }
}

void CSoundBuffer::ThreadEntry(CSoundBuffer* self) { self->RefillLoop(); }
