// Audio output, shaped like the sound device and buffers the engine was
// written against.
//
// A device has a primary format of 44,100 Hz, 16-bit stereo.  Sound goes
// out through secondary buffers: rings of PCM (8 or 16 bits, mono or
// stereo, any rate) that the application writes between Lock and Unlock.
// A playing buffer's play cursor moves through the ring at the buffer's
// rate; a looping buffer wraps at its end, any other stops there.  Every
// playing buffer is mixed into the device: resampled to 44,100 Hz, a mono
// buffer on both sides, scaled by its volume (hundredths of a decibel,
// -10,000 = silence to 0 = unchanged), summed with saturation.
//
// Position notifications set an event each time the play cursor passes an
// offset: offset o is passed when the cursor moves from before o to o or
// beyond (an offset of 0 or of the ring's last byte is passed when the
// cursor wraps).  Each pass is also counted by the buffer; a consumer that
// must not lose or merge passes takes the count with TakeNotifications.
//
// Backends: the SDL backend mixes in the audio callback of the default
// output device and reopens the default device when the one in use goes
// away.  The headless backend mixes on the virtual clock into a capture
// buffer (platform/headless/AudioCapture.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Sync.h"

namespace platform {

// Wave format tag of plain PCM.
constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

// The device's mixing format.
constexpr uint32_t AUDIO_MIX_RATE = 44100;
constexpr uint16_t AUDIO_MIX_CHANNELS = 2;

// Buffer capabilities, with the values of the system they stand for.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;

// Play flags and status bits.
constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;
constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;

// Volume range in hundredths of a decibel.
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;

// Limits of a secondary buffer's size in bytes.
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct AudioBufferDesc {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;       // 0 for the primary buffer
    const WaveFormat* format = nullptr;  // null for the primary buffer
};

struct AudioNotifyPosition {
    uint32_t offset;
    Event* event;
};

// A sound buffer.  The primary buffer only takes SetFormat (and reports its
// status); every other operation is for secondary buffers.  Destroying the
// object releases the buffer; its events are no longer set afterwards.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    // Gives the application up to two pointers to write `bytes` bytes from
    // `offset` (the second one when the region wraps; null and 0 otherwise).
    // One region is locked at a time; the written bytes take effect at
    // Unlock, which must be given the pointers Lock returned.
    virtual bool Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                      uint32_t* secondBytes) = 0;
    virtual bool Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) = 0;

    // Starts playing from the play cursor; DSBPLAY_LOOPING makes it wrap.
    virtual bool Play(uint32_t flags) = 0;
    // Stops; the play cursor stays where it is.
    virtual bool Stop() = 0;
    virtual bool SetCurrentPosition(uint32_t offset) = 0;
    virtual bool GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual bool GetStatus(uint32_t* status) = 0;
    // Refuses values outside DSBVOLUME_MIN..DSBVOLUME_MAX.
    virtual bool SetVolume(int32_t hundredthsDb) = 0;
    virtual bool GetVolume(int32_t* hundredthsDb) = 0;
    // Replaces the notification positions (each below the buffer size); only
    // while the buffer is stopped.  With handshake set, the consumer of the
    // notifications promises to call TakeNotifications and then
    // NotificationsHandled for every pass it is woken for; the headless
    // mixer waits for that before the virtual clock moves on, so that the
    // consumer's reaction lands at the same point of every run.
    virtual bool SetNotificationPositions(const std::vector<AudioNotifyPosition>& positions,
                                          bool handshake) = 0;
    // The number of notification passes since the previous call (or since
    // the positions were set), and resets it.
    virtual uint32_t TakeNotifications() = 0;
    // The consumer has acted on every pass it took.
    virtual void NotificationsHandled() = 0;

    // Primary buffer: sets the output format; only 44,100 Hz 16-bit stereo
    // PCM is taken.
    virtual bool SetFormat(const WaveFormat& format) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the default output device; false when there is none or it
    // cannot be opened.  Called once.
    virtual bool Initialize() = 0;
    virtual bool SetCooperativeLevel(uint32_t level) = 0;
    // Creates the primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no
    // format) or a secondary buffer (a PCM format of 8 or 16 bits, 1 or 2
    // channels, 100 to 200,000 Hz; a size in DSBSIZE_MIN..DSBSIZE_MAX that
    // is a multiple of the block alignment).  Null on failure.  A secondary
    // buffer starts silent (zero bytes, or 0x80 for 8 bits), stopped, at
    // position 0 and volume 0.
    virtual std::unique_ptr<AudioBuffer> CreateSoundBuffer(const AudioBufferDesc& desc) = 0;
};

// A device object of the selected backend, not yet initialised.
std::unique_ptr<AudioDevice> CreateAudioDevice();

}  // namespace platform
