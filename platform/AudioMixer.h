// The software mixer that both audio backends run.  It keeps every
// secondary buffer of a device (its PCM ring, play cursor, volume and
// notification positions) and mixes the playing ones into 44,100 Hz 16-bit
// stereo: the SDL backend from its audio callback, the headless backend
// from a timer of the virtual clock.
//
// One lock guards all buffer state; the application's Lock hands out a
// private copy of the locked region which Unlock writes back under it, so
// a mixing thread never reads bytes an application thread is writing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    struct Voice;

    static std::shared_ptr<AudioMixer> Create();

    // The primary buffer (takes only the mixing format) or a secondary
    // buffer registered with this mixer; null for a description that
    // cannot be honoured.
    std::unique_ptr<AudioBuffer> CreateSoundBuffer(const AudioBufferDesc& desc);

    // Overwrites out with `frames` interleaved stereo frames mixed from
    // every playing buffer, moving their cursors and setting the events of
    // the notification positions passed.
    void Mix(int16_t* out, uint32_t frames);

    // Waits until the consumer of every handshake buffer has handled the
    // passes it was woken for, at most timeoutMs real milliseconds; a
    // buffer whose consumer does not answer in time loses its handshake.
    void WaitForConsumers(uint32_t timeoutMs);

    // Buffers that exist now (tests).
    size_t BufferCount();

private:
    friend class MixerBuffer;

    AudioMixer() = default;
    void MixVoiceLocked(Voice& voice, int32_t* acc, uint32_t frames);
    bool ConsumersDoneLocked() const;

    std::mutex mutex;
    std::condition_variable handled;
    std::vector<std::shared_ptr<Voice>> voices;
    std::vector<int32_t> accumulator;
};

// Amplitude factor of a volume in hundredths of a decibel, in 1/65536
// units: 65536 at 0, 0 at DSBVOLUME_MIN.
int32_t VolumeToGain(int32_t hundredthsDb);

}  // namespace platform
