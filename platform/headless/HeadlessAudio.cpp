#include "platform/headless/HeadlessAudio.h"

#include <atomic>
#include <mutex>

#include "platform/AudioMixer.h"
#include "platform/Time.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"

namespace platform::headless {

namespace {

// How long a slice waits for the refill threads it woke before it gives
// up on them (real time; only a consumer that broke its promise waits).
constexpr uint32_t CONSUMER_TIMEOUT_MS = 5000;

// The one sound card of the headless machine: every device shares its
// mixer, its capture and its timer.
class HeadlessCard {
public:
    static HeadlessCard& Get() {
        static HeadlessCard card;
        return card;
    }

    std::shared_ptr<AudioMixer> Mixer() { return mixer; }

    // Starts the mixer's timer unless it runs; restarts it when the clock
    // was set back or lost its timers since the last slice.
    void EnsureRunning() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            const uint64_t now = VirtualNow();
            const bool lost = now < lastSliceMs || now >= lastSliceMs + 2 * HEADLESS_MIX_PERIOD_MS;
            if (timer != 0 && !lost) return;
        }
        Restart(false);
    }

    void Restart(bool clearCapture) {
        TimerId old;
        {
            std::lock_guard<std::mutex> lock(mutex);
            old = timer;
            timer = 0;
        }
        if (old != 0) KillTimer(old);
        std::lock_guard<std::mutex> lock(mutex);
        if (clearCapture) capture.clear();
        startMs = lastSliceMs = VirtualNow();
        framesMixed = 0;
        timer = SetPeriodicTimer(HEADLESS_MIX_PERIOD_MS, 1, [this](TimerId id) { Slice(id); });
    }

    std::vector<int16_t> Captured() {
        std::lock_guard<std::mutex> lock(mutex);
        return capture;
    }

    size_t CapturedFrames() {
        std::lock_guard<std::mutex> lock(mutex);
        return capture.size() / 2;
    }

    std::atomic<bool> available{true};

private:
    HeadlessCard() : mixer(AudioMixer::Create()) {}

    // One timer tick: mixes the frames from the end of the last slice to
    // the current virtual time, then lets the woken refill threads finish.
    void Slice(TimerId id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (id != timer) return;
            const uint64_t now = VirtualNow();
            if (now < startMs) {
                startMs = now;
                framesMixed = 0;
            }
            lastSliceMs = now;
            const uint64_t target = (now - startMs) * AUDIO_MIX_RATE / 1000;
            if (target <= framesMixed) return;
            const uint32_t frames = static_cast<uint32_t>(target - framesMixed);
            framesMixed = target;
            const size_t at = capture.size();
            capture.resize(at + static_cast<size_t>(frames) * 2);
            mixer->Mix(capture.data() + at, frames);
        }
        mixer->WaitForConsumers(CONSUMER_TIMEOUT_MS);
    }

    std::mutex mutex;
    std::shared_ptr<AudioMixer> mixer;
    std::vector<int16_t> capture;
    TimerId timer = 0;
    uint64_t startMs = 0;
    uint64_t lastSliceMs = 0;
    uint64_t framesMixed = 0;
};

class HeadlessAudioDevice : public AudioDevice {
public:
    bool Initialize() override {
        if (initialized || !HeadlessCard::Get().available.load()) return false;
        HeadlessCard::Get().EnsureRunning();
        initialized = true;
        return true;
    }

    bool SetCooperativeLevel(uint32_t level) override {
        return initialized && (level == DSSCL_NORMAL || level == DSSCL_PRIORITY);
    }

    std::unique_ptr<AudioBuffer> CreateSoundBuffer(const AudioBufferDesc& desc) override {
        if (!initialized) return nullptr;
        HeadlessCard::Get().EnsureRunning();
        return HeadlessCard::Get().Mixer()->CreateSoundBuffer(desc);
    }

private:
    bool initialized = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateAudioDevice() { return std::make_unique<HeadlessAudioDevice>(); }

std::vector<int16_t> CapturedAudio() { return HeadlessCard::Get().Captured(); }

size_t CapturedFrames() { return HeadlessCard::Get().CapturedFrames(); }

void ClearCapturedAudio() { HeadlessCard::Get().Restart(true); }

void SetAudioDeviceAvailable(bool available) { HeadlessCard::Get().available.store(available); }

}  // namespace platform::headless
