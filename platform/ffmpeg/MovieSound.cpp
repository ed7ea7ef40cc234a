/*
 * Keeps a looping ring buffer filled with the decoder's sound, one chunk at a time. Create makes
 * the ring and its events, Start launches the refill thread, and Play fills the whole ring before
 * the cursor moves. From then on each chunk end the cursor passes wakes the thread, which writes
 * the next stretch of the timeline there. The ring and the write position are shared under the
 * lock.
 */
#include "platform/ffmpeg/MovieSound.h"

#if VN_HAVE_FFMPEG

#include <vector>

#include "platform/ffmpeg/MovieDecoder.h"

namespace platform::ffmpeg {

namespace {

constexpr uint32_t FRAME_BYTES = MOVIE_SOUND_CHANNELS * sizeof(int16_t);
constexpr uint32_t CHUNK_FRAMES = 2048;
constexpr uint32_t CHUNK_BYTES = CHUNK_FRAMES * FRAME_BYTES;
constexpr uint32_t RING_CHUNKS = 8;
// 2048 frames of 4 bytes make a chunk of 8192 bytes; eight make 65,536 bytes, about 372 ms of
// sound.
constexpr uint32_t RING_BYTES = CHUNK_BYTES * RING_CHUNKS;

constexpr WaveFormat RING_FORMAT{WAVE_FORMAT_PCM,          MOVIE_SOUND_CHANNELS, MOVIE_SOUND_RATE,
                                 MOVIE_SOUND_RATE * FRAME_BYTES, FRAME_BYTES,   16};

}  // namespace

CMovieSound::~CMovieSound() { Close(); }

bool CMovieSound::Create(AudioDevice* device) {
    if (device == nullptr || ring) return false;
    AudioBufferDesc desc;
    desc.flags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
    desc.bufferBytes = RING_BYTES;
    desc.format = &RING_FORMAT;
    ring = device->CreateSoundBuffer(desc);
    if (!ring) return false;
    // Counting: two chunk ends passed before the thread wakes are two
    // refills, never one.
    notifyEvent = std::make_unique<Event>(Event::Kind::Counting);
    quitEvent = std::make_unique<Event>(Event::Kind::ManualReset);
    std::vector<AudioNotifyPosition> positions;
    for (uint32_t i = 1; i < RING_CHUNKS; ++i) positions.push_back({CHUNK_BYTES * i, notifyEvent.get()});
    // The other ends sit at 8192, 16,384 and so on up to 57,344. The last would be 65,536, which
    // is outside the buffer, so its final byte stands in.
    positions.push_back({RING_BYTES - 1, notifyEvent.get()});
    if (!ring->SetNotificationPositions(positions, true)) {
        ring.reset();
        return false;
    }
    return true;
}

bool CMovieSound::Start(CMovieDecoder* source, bool waitForDecoder) {
    // Assigning over a joinable std::thread would terminate the process, so a second Start is
    // refused.
    if (!ring || source == nullptr || thread.joinable()) return false;
    decoder = source;
    wait = waitForDecoder;
    thread = std::thread([this] { RefillLoop(); });
    return true;
}

void CMovieSound::Play(uint64_t firstFrame) {
    std::lock_guard<std::mutex> hold(lock);
    if (!ring || decoder == nullptr) return;
    ring->Stop();
    ring->SetCurrentPosition(0);
    // Chunk ends passed before this start belong to the old run.
    notifyEvent->Reset();
    ring->TakeNotifications();
    ring->NotificationsHandled();
    writeOffset = 0;
    writeFrame = firstFrame;
    // Eight chunks bring writeOffset round to 0 again, so the first refill lands in chunk 0, the
    // first one the cursor leaves.
    for (uint32_t i = 0; i < RING_CHUNKS; ++i) FillChunk();
    ring->Play(DSBPLAY_LOOPING);
}

void CMovieSound::Stop() {
    std::lock_guard<std::mutex> hold(lock);
    if (ring) ring->Stop();
}

void CMovieSound::Close() {
    Stop();
    if (quitEvent) quitEvent->Set();
    // Joined without the lock, because the thread may need it to finish HandleNotifications. A
    // refill that waits for the decoder holds the lock until ReadSound returns.
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> hold(lock);
    // The ring goes before its events, so nothing sets an event that is gone.
    ring.reset();
    notifyEvent.reset();
    quitEvent.reset();
    decoder = nullptr;
}

// The chunk at the write position gets the timeline's next chunk.
void CMovieSound::FillChunk() {
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    if (!ring->Lock(writeOffset, CHUNK_BYTES, &first, &firstBytes, &second, &secondBytes)) return;
    // Offsets are multiples of a chunk and the ring is a whole number of chunks, so the locked
    // span does not wrap and the first part holds it all.
    decoder->ReadSound(static_cast<int16_t*>(first), firstBytes / FRAME_BYTES, writeFrame, wait);
    ring->Unlock(first, firstBytes, second, secondBytes);
    writeOffset = (writeOffset + CHUNK_BYTES) % RING_BYTES;
    writeFrame += CHUNK_FRAMES;
}

void CMovieSound::HandleNotifications() {
    std::lock_guard<std::mutex> hold(lock);
    if (!ring) return;
    const uint32_t passes = ring->TakeNotifications();
    for (uint32_t i = 0; i < passes; ++i) FillChunk();
    ring->NotificationsHandled();
}

void CMovieSound::RefillLoop() {
    for (;;) {
        if (WaitForEither(*quitEvent, *notifyEvent) != 1) return;  // quit, or a failed wait
        HandleNotifications();
    }
}

}  // namespace platform::ffmpeg

#endif  // VN_HAVE_FFMPEG
