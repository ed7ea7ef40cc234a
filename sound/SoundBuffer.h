// A streaming sound buffer: a looping device buffer of 16 equal chunks
// (about three seconds) and a refill thread of its own that decodes the
// next chunk each time the device has played one.  The buffer applies the
// decoder's loop count, pads the end with silence and stops itself after
// the last chunk that holds sound (also when the stream ends before its
// stated length).
//
// Threads: the main thread creates, plays, stops, asks and destroys; the
// fade timer sets the volume; the refill thread fills chunks.  All of them
// hold the buffer's lock while they touch the device buffer, the decoder
// or the streaming fields, and never wait for an event while holding it.
#pragma once

#include <memory>
#include <thread>

#include "platform/Audio.h"
#include "platform/Sync.h"
#include "sound/Decoder.h"
#include "sound/SoundBufferBase.h"

class CDSound;

constexpr uint32_t SOUND_BUFFER_CHUNKS = 16;
// The writer stays this many chunks ahead of the play cursor.
constexpr uint32_t SOUND_BUFFER_AHEAD = 15;

class CSoundBuffer : public CSoundBufferBase {
public:
    CSoundBuffer() = default;
    ~CSoundBuffer() override;
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // Builds the device buffer for the decoder's format and starts the
    // refill thread.  The decoder stays the caller's and must outlive the
    // buffer.  On failure nothing is left behind.
    bool Create(CDSound& device, CDecoder* decoder);

    // Starts the sound from its beginning (also when it plays).
    bool Play() override;
    bool Stop() override;
    bool IsPlaying() override;
    bool SetVolume(int32_t hundredthsDb) override;
    bool GetVolume(int32_t* hundredthsDb) override;
    virtual bool IsCreated();

    uint32_t GetChunkBytes() const { return chunkBytes; }
    // The lock under which the decoder may be asked from outside.
    platform::CriticalSection& GetLock() { return lock; }

private:
    bool CreateDeviceBuffer(CDSound& device, const platform::WaveFormat& format);
    void ReleaseAll();
    bool FillChunk();
    bool NextLoopPass();
    bool IsStreamFinished();
    void OnChunkPlayed();
    bool HandleNotifications();
    void RefillLoop();
    static void ThreadEntry(CSoundBuffer* self);

    platform::CriticalSection lock;
    CDecoder* decoder = nullptr;
    std::unique_ptr<platform::AudioBuffer> soundBuffer;
    uint32_t bufferBytes = 0;
    uint32_t chunkBytes = 0;
    std::unique_ptr<platform::Event> notifyEvent;
    std::unique_ptr<platform::Event> quitEvent;
    platform::WaveFormat format{};
    std::thread thread;
    uint32_t writePosition = 0;
    uint32_t streamPosition = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint32_t total = 0;
    int loopsLeft = 0;
    uint32_t chunksQueued = 0;
    // Set when a pass restarted at the loop start and has read nothing yet:
    // a loop that yields no sound ends instead of spinning.
    bool passEmpty = false;
};

// Tests: while set, starting a refill thread fails.
void SetRefillThreadFailure(bool fail);
