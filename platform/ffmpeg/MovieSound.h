// The sound half of a movie: a looping ring buffer on the audio device and
// the thread that refills it from the decoder.
//
// The ring holds a few chunks of 44,100 Hz 16-bit stereo.  Playing starts
// with the whole ring filled from a point of the movie's timeline; each
// time the play cursor leaves a chunk behind, the thread writes the chunk
// that comes next on the timeline into it, so the sound stays on the
// timeline the pictures keep.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Audio.h"
#include "platform/Sync.h"

namespace platform::ffmpeg {

class CMovieDecoder;

class CMovieSound {
public:
    CMovieSound() = default;
    ~CMovieSound();
    CMovieSound(const CMovieSound&) = delete;
    CMovieSound& operator=(const CMovieSound&) = delete;

    // Makes the ring on the device; false when the device cannot give one
    // (the movie is then silent).
    bool Create(AudioDevice* device);
    // Starts the refill thread over the decoder.  waitForDecoder: the
    // thread waits until the decoder has the sound it needs (the headless
    // backend), instead of taking silence for sound that is late.
    bool Start(CMovieDecoder* source, bool waitForDecoder);

    // Fills the ring from a sample frame of the timeline on and plays it.
    void Play(uint64_t firstFrame);
    void Stop();
    // Stops, ends the thread and releases the ring.
    void Close();

private:
    void RefillLoop();
    void HandleNotifications();
    void FillChunk();

    std::mutex lock;  // the ring and the write position
    std::unique_ptr<AudioBuffer> ring;
    std::unique_ptr<Event> notifyEvent;
    std::unique_ptr<Event> quitEvent;
    std::thread thread;
    CMovieDecoder* decoder = nullptr;
    bool wait = false;
    uint32_t writeOffset = 0;
    uint64_t writeFrame = 0;
};

}  // namespace platform::ffmpeg
