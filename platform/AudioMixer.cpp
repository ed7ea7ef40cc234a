/*
 * Mixes PCM ring buffers of differing rates and sample formats into one 16-bit stereo stream. Each
 * secondary buffer is a Voice shared by the mixer's list and the MixerBuffer the application
 * holds, and the mixer's mutex guards both sides. Mix sums the playing voices into 32-bit
 * accumulators, moves their cursors and fires the notification positions they cross. Handshake
 * consumers answer with TakeNotifications and then NotificationsHandled, which is what
 * WaitForConsumers waits for between mixes. Primary buffers have no voice and only check the
 * format they are given.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr uint64_t ONE_FRAME = uint64_t{1} << 32;  // cursor positions are 32.32 fixed-point frames

bool IsValidFormat(const WaveFormat& f) {
    if (f.formatTag != WAVE_FORMAT_PCM) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return false;
    // ReadFrame steps through the ring by blockAlign but reads by channels and bit depth, so the
    // two must agree. This also keeps blockAlign above zero for the divisions elsewhere.
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

bool IsMixFormat(const WaveFormat& f) {
    return f.formatTag == WAVE_FORMAT_PCM && f.channels == AUDIO_MIX_CHANNELS && f.bitsPerSample == 16 &&
           f.samplesPerSec == AUDIO_MIX_RATE && f.blockAlign == 4;
}

int16_t Saturate(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

// Converts decibels to an amplitude factor, 10 to the power dB/20, in 1/65536 units. For example
// -2000 (-20 dB) gives 0.1 * 65536, rounded to 6554. The bottom of the range is forced to true
// silence rather than the tiny factor the formula would yield.
int32_t VolumeToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= DSBVOLUME_MIN) return 0;
    if (hundredthsDb >= DSBVOLUME_MAX) return 65536;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

// The state of one secondary buffer, guarded by the mixer's lock.
struct AudioMixer::Voice {
    struct Notify {
        uint32_t frame;  // the cursor frame at which the pass happens: 1..frames
        Event* event;
    };

    WaveFormat format{};
    std::vector<uint8_t> ring;
    uint32_t frames = 0;
    uint64_t position = 0;  // fixed-point frame of the play cursor
    // How far the cursor moves for each output frame, in the same 32.32 format as position.
    uint64_t step = ONE_FRAME;
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    int32_t gain = 65536;

    std::vector<Notify> notifies;  // sorted by frame
    bool handshake = false;
    // The three counters keep passes >= taken >= handledPasses; a handshake is settled when the
    // first and last are equal.
    uint64_t passes = 0;  // all passes since the positions were set
    uint64_t taken = 0;
    uint64_t handledPasses = 0;

    bool locked = false;
    uint32_t lockOffset = 0;
    // The application's copy of the locked region, held between Lock and Unlock; its size is the
    // number of bytes locked.
    std::vector<uint8_t> scratch;

    // One frame as 16-bit left and right samples.
    void ReadFrame(uint32_t index, int32_t* left, int32_t* right) const {
        const uint8_t* p = ring.data() + static_cast<size_t>(index) * format.blockAlign;
        if (format.bitsPerSample == 16) {
            int16_t s[2];
            // Copying avoids an unaligned or mistyped read from the byte ring.
            std::memcpy(s, p, format.channels * 2);
            *left = s[0];
            *right = format.channels == 2 ? s[1] : s[0];
        } else {
            *left = (static_cast<int32_t>(p[0]) - 128) << 8;
            *right = format.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) << 8 : *left;
        }
    }

    // Sets the events of the positions passed while the cursor moved from
    // frame `from` to frame `to` (from < to <= frames).
    void FirePasses(uint32_t from, uint32_t to) {
        // Runs under the mixer's lock. Because the destructor takes the same lock to remove the
        // voice, no event is set through it once the buffer is destroyed.
        for (const Notify& n : notifies) {
            if (n.frame > from && n.frame <= to) {
                ++passes;
                n.event->Set();
            }
        }
    }

    // The first frame after `cur` at which something happens: a position
    // is passed or the ring ends.
    uint32_t NextStop(uint32_t cur) const {
        // The first match is the nearest only because the list is sorted. The result is beyond cur
        // whenever cur lies inside the ring, so the mixing loop keeps advancing.
        for (const Notify& n : notifies) {
            if (n.frame > cur) return n.frame;
        }
        return frames;
    }
};

// A buffer object handed to the application: a handle on its voice.
class MixerBuffer : public AudioBuffer {
public:
    MixerBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioMixer::Voice> voice)
        : mixer(std::move(mixer)), voice(std::move(voice)) {}

    ~MixerBuffer() override {
        // Once the voice leaves the list under the lock, Mix can no longer reach it. Waiters are
        // woken because any passes this voice still owed no longer count.
        std::lock_guard<std::mutex> lock(mixer->mutex);
        auto& list = mixer->voices;
        list.erase(std::remove(list.begin(), list.end(), voice), list.end());
        mixer->handled.notify_all();
    }

    bool Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
              uint32_t* secondBytes) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        AudioMixer::Voice& v = *voice;
        const uint32_t size = static_cast<uint32_t>(v.ring.size());
        if (v.locked || offset >= size || bytes == 0 || bytes > size || !first || !firstBytes) return false;
        // The part up to the ring's end; the rest continues from its start. Locking 300 bytes at
        // offset 900 of a 1000-byte ring gives a head of 100 and a tail of 200, laid end to end in
        // scratch.
        const uint32_t head = std::min(bytes, size - offset);
        v.scratch.resize(bytes);
        std::memcpy(v.scratch.data(), v.ring.data() + offset, head);
        std::memcpy(v.scratch.data() + head, v.ring.data(), bytes - head);
        v.locked = true;
        v.lockOffset = offset;
        *first = v.scratch.data();
        *firstBytes = head;
        if (second) *second = bytes > head ? v.scratch.data() + head : nullptr;
        if (secondBytes) *secondBytes = bytes - head;
        return true;
    }

    bool Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        AudioMixer::Voice& v = *voice;
        // A wrong pointer is refused and leaves the region locked, so a later Unlock with the
        // right one can still succeed.
        if (!v.locked || first != v.scratch.data()) return false;
        const uint32_t size = static_cast<uint32_t>(v.ring.size());
        const uint32_t head = std::min<uint32_t>(static_cast<uint32_t>(v.scratch.size()), size - v.lockOffset);
        const uint32_t tail = static_cast<uint32_t>(v.scratch.size()) - head;
        // The head size is worked out again from the lock, so the caller may commit fewer bytes
        // than it locked but never more.
        std::memcpy(v.ring.data() + v.lockOffset, v.scratch.data(), std::min(firstBytes, head));
        if (second == v.scratch.data() + head) std::memcpy(v.ring.data(), second, std::min(secondBytes, tail));
        v.locked = false;
        return true;
    }

    bool Play(uint32_t flags) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        // The cursor is not moved, so playing resumes where Stop left it; on a buffer already
        // playing this only changes the looping mode.
        voice->playing = true;
        voice->looping = (flags & DSBPLAY_LOOPING) != 0;
        return true;
    }

    bool Stop() override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        voice->playing = false;
        return true;
    }

    bool SetCurrentPosition(uint32_t offset) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        if (offset >= voice->ring.size()) return false;
        // Rounds down to a whole frame, so offset 7 with 4-byte frames lands on frame 1. Jumping
        // over notification positions this way fires none of them.
        voice->position = static_cast<uint64_t>(offset / voice->format.blockAlign) << 32;
        return true;
    }

    bool GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        // The fraction of a frame is dropped, and the write cursor is reported equal to the play
        // cursor.
        const uint32_t pos = static_cast<uint32_t>(voice->position >> 32) * voice->format.blockAlign;
        if (play) *play = pos;
        if (write) *write = pos;
        return true;
    }

    bool GetStatus(uint32_t* status) override {
        if (!status) return false;
        std::lock_guard<std::mutex> lock(mixer->mutex);
        *status = 0;
        if (voice->playing) *status = DSBSTATUS_PLAYING | (voice->looping ? DSBSTATUS_LOOPING : 0);
        return true;
    }

    bool SetVolume(int32_t hundredthsDb) override {
        if (hundredthsDb < DSBVOLUME_MIN || hundredthsDb > DSBVOLUME_MAX) return false;
        // The gain is worked out once here, so mixing needs only a multiply and a shift per
        // sample.
        const int32_t gain = VolumeToGain(hundredthsDb);
        std::lock_guard<std::mutex> lock(mixer->mutex);
        voice->volume = hundredthsDb;
        voice->gain = gain;
        return true;
    }

    bool GetVolume(int32_t* hundredthsDb) override {
        if (!hundredthsDb) return false;
        std::lock_guard<std::mutex> lock(mixer->mutex);
        *hundredthsDb = voice->volume;
        return true;
    }

    bool SetNotificationPositions(const std::vector<AudioNotifyPosition>& positions, bool handshake) override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        AudioMixer::Voice& v = *voice;
        if (v.playing) return false;
        std::vector<AudioMixer::Voice::Notify> list;
        for (const AudioNotifyPosition& p : positions) {
            // Positions are gathered in a separate list, so a bad entry fails the call with the
            // previous positions still in force.
            if (!p.event || p.offset >= v.ring.size()) return false;
            // The pass of offset o happens when the cursor frame reaches
            // the first frame boundary at or beyond o; 0 means the wrap.
            uint32_t frame = (p.offset + v.format.blockAlign - 1) / v.format.blockAlign;
            // With 4-byte frames in a 400-byte ring, offset 5 becomes frame 2, while offsets 0 and
            // 399 both become frame 100, the wrap.
            if (frame == 0) frame = v.frames;
            list.push_back({frame, p.event});
        }
        std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        v.notifies = std::move(list);
        v.handshake = handshake;
        // Zeroing all three together drops any passes still owed from the old positions, so a
        // thread in WaitForConsumers is woken to check again.
        v.passes = v.taken = v.handledPasses = 0;
        mixer->handled.notify_all();
        return true;
    }

    uint32_t TakeNotifications() override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        const uint64_t n = voice->passes - voice->taken;
        voice->taken = voice->passes;
        return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX));
    }

    void NotificationsHandled() override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        // Settles only what was taken. A pass that fires after TakeNotifications stays owed, and
        // the consumer must take and handle it in another round.
        voice->handledPasses = voice->taken;
        mixer->handled.notify_all();
    }

    bool SetFormat(const WaveFormat&) override { return false; }

private:
    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixer::Voice> voice;
};

// The primary buffer stands for the device's output, whose format is fixed.
class PrimaryBuffer : public AudioBuffer {
public:
    // The primary buffer has no ring, cursor or volume of its own, so these calls answer with
    // fixed results.
    bool Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*) override { return false; }
    bool Unlock(void*, uint32_t, void*, uint32_t) override { return false; }
    bool Play(uint32_t) override { return true; }
    bool Stop() override { return false; }
    bool SetCurrentPosition(uint32_t) override { return false; }
    bool GetCurrentPosition(uint32_t*, uint32_t*) override { return false; }
    bool GetStatus(uint32_t* status) override {
        if (!status) return false;
        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
        return true;
    }
    bool SetVolume(int32_t) override { return false; }
    bool GetVolume(int32_t*) override { return false; }
    bool SetNotificationPositions(const std::vector<AudioNotifyPosition>&, bool) override { return false; }
    uint32_t TakeNotifications() override { return 0; }
    void NotificationsHandled() override {}
    bool SetFormat(const WaveFormat& format) override { return IsMixFormat(format); }
};

// The constructor is private, which rules out make_shared. The mixer has to be owned by a
// shared_ptr because CreateSoundBuffer calls shared_from_this, and each buffer then keeps it
// alive.
std::shared_ptr<AudioMixer> AudioMixer::Create() { return std::shared_ptr<AudioMixer>(new AudioMixer()); }

std::unique_ptr<AudioBuffer> AudioMixer::CreateSoundBuffer(const AudioBufferDesc& desc) {
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) {
        if (desc.bufferBytes != 0 || desc.format) return nullptr;
        return std::make_unique<PrimaryBuffer>();
    }
    if (!desc.format || !IsValidFormat(*desc.format)) return nullptr;
    const WaveFormat& f = *desc.format;
    // The format was checked first, so blockAlign is not zero in the remainder. Whole frames only,
    // so that no read at the ring's end runs past it.
    if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX || desc.bufferBytes % f.blockAlign != 0) {
        return nullptr;
    }
    auto voice = std::make_shared<Voice>();
    voice->format = f;
    voice->ring.assign(desc.bufferBytes, f.bitsPerSample == 8 ? 0x80 : 0);
    voice->frames = desc.bufferBytes / f.blockAlign;
    // A 22,050 Hz buffer moves half a frame per output frame. At 44,100 Hz the division is exact
    // and gives ONE_FRAME, which selects the plain copy path in MixVoiceLocked.
    voice->step = (static_cast<uint64_t>(f.samplesPerSec) << 32) / AUDIO_MIX_RATE;
    {
        // Until it is in the list the voice is known only here, so filling it in needs no lock.
        std::lock_guard<std::mutex> lock(mutex);
        voices.push_back(voice);
    }
    return std::make_unique<MixerBuffer>(shared_from_this(), std::move(voice));
}

void AudioMixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(mutex);
    accumulator.assign(static_cast<size_t>(frames) * 2, 0);
    for (const auto& voice : voices) {
        if (voice->playing) MixVoiceLocked(*voice, accumulator.data(), frames);
    }
    // Clipping waits until all voices are summed, so a loud voice and one that cancels it still
    // add up correctly.
    for (size_t i = 0; i < accumulator.size(); ++i) out[i] = Saturate(accumulator[i]);
}

// Mixes one playing voice: runs from one stop (a notification position or
// the ring's end) to the next, so the inner loops do nothing but read,
// scale and add.
void AudioMixer::MixVoiceLocked(Voice& v, int32_t* acc, uint32_t frames) {
    uint32_t done = 0;
    while (done < frames && v.playing) {
        const uint32_t cur = static_cast<uint32_t>(v.position >> 32);
        const uint64_t stop = static_cast<uint64_t>(v.NextStop(cur)) << 32;
        // Output frames until the cursor reaches the stop (at least one).
        uint64_t n = (stop - v.position + v.step - 1) / v.step;
        // The division rounds up so that the cursor reaches or passes the stop: at half a frame
        // per step, going from frame 0 to a stop at frame 3 takes 6 output frames. The run is then
        // cut to what is left of this block.
        n = std::min<uint64_t>(n, frames - done);
        int32_t* dst = acc + static_cast<size_t>(done) * 2;
        const int64_t gain = v.gain;
        // At the mixing rate with no fraction in the cursor, each output frame is exactly one ring
        // frame and needs no neighbour.
        if (v.step == ONE_FRAME && (v.position & (ONE_FRAME - 1)) == 0) {
            for (uint32_t i = 0; i < n; ++i) {
                int32_t l, r;
                v.ReadFrame(cur + i, &l, &r);
                // The product needs 64 bits: a sample of -32768 at full gain is already -2^31, and
                // positive steps up to that size lie at the limit of 32 bits.
                dst[2 * i] += static_cast<int32_t>((l * gain) >> 16);
                dst[2 * i + 1] += static_cast<int32_t>((r * gain) >> 16);
            }
            v.position += n << 32;
        } else {
            // Linear interpolation between the frame at the cursor and the
            // next one (the ring's first after its last when looping).
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t a = static_cast<uint32_t>(v.position >> 32);
                uint32_t b = a + 1;
                // A buffer that does not loop blends its last frame with itself, so the start of
                // the ring is not heard at its end.
                if (b >= v.frames) b = v.looping ? 0 : a;
                // The top 16 bits of the fraction. At position 2.25, t is 16384, so samples 1000
                // and 2000 blend to 1250.
                const int64_t t = static_cast<int64_t>((v.position >> 16) & 0xFFFF);
                int32_t la, ra, lb, rb;
                v.ReadFrame(a, &la, &ra);
                v.ReadFrame(b, &lb, &rb);
                const int64_t l = la + (((lb - la) * t) >> 16);
                const int64_t r = ra + (((rb - ra) * t) >> 16);
                dst[2 * i] += static_cast<int32_t>((l * gain) >> 16);
                dst[2 * i + 1] += static_cast<int32_t>((r * gain) >> 16);
                v.position += v.step;
            }
        }
        done += static_cast<uint32_t>(n);
        const uint32_t after = static_cast<uint32_t>(v.position >> 32);
        // Capped at the ring's end, which is the frame wrap positions are stored under; anything
        // beyond it is handled after wrapping.
        v.FirePasses(cur, std::min(after, v.frames));
        if (after >= v.frames) {
            if (!v.looping) {
                v.playing = false;
                // Back to the start, so the next Play begins from the top. The rest of the block
                // gets nothing from this voice.
                v.position = 0;
                break;
            }
            // Subtracting keeps the overshoot and its fraction, so the loop stays in step. In a
            // 100-frame ring, a cursor moving from 99 to 101 fires the wrap above, lands on frame
            // 1 and then fires a position at frame 1 below.
            v.position -= static_cast<uint64_t>(v.frames) << 32;
            const uint32_t wrapped = static_cast<uint32_t>(v.position >> 32);
            if (wrapped > 0) v.FirePasses(0, wrapped);
        }
    }
}

bool AudioMixer::ConsumersDoneLocked() const {
    for (const auto& v : voices) {
        if (v->handshake && v->handledPasses != v->passes) return false;
    }
    return true;
}

void AudioMixer::WaitForConsumers(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    // The wait releases the mutex while it sleeps, which lets consumers get in to take and settle
    // their passes; the condition is checked with the mutex held.
    if (handled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return ConsumersDoneLocked(); })) {
        return;
    }
    for (const auto& v : voices) {
        // Later waits skip this voice, so one silent consumer costs a single timeout. Its
        // notifications still fire, and SetNotificationPositions can turn the handshake on again.
        if (v->handshake && v->handledPasses != v->passes) v->handshake = false;
    }
}

size_t AudioMixer::BufferCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return voices.size();
}

}  // namespace platform
