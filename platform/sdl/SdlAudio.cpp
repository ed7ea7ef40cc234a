#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/AudioMixer.h"

namespace platform::real {

namespace {

// Frames per audio callback: about 23 ms at 44,100 Hz.
constexpr Uint16 CALLBACK_FRAMES = 1024;
// How often the watchdog looks whether the output device is still there.
constexpr auto WATCH_PERIOD = std::chrono::milliseconds(500);

void AudioCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

// The default output device, opened in the mixing format (SDL converts if
// the hardware wants another), with a watchdog thread that reopens the
// default device when the one in use is removed.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() : mixer(AudioMixer::Create()) {}

    ~SdlAudioDevice() override {
        if (!subsystemUp) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        wake.notify_all();
        if (watchdog.joinable()) watchdog.join();
        std::lock_guard<std::mutex> lock(mutex);
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Initialize() override {
        if (subsystemUp) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystemUp = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            device = OpenDefault();
            if (device == 0) return false;
        }
        watchdog = std::thread([this] { Watch(); });
        return true;
    }

    bool SetCooperativeLevel(uint32_t level) override {
        return subsystemUp && (level == DSSCL_NORMAL || level == DSSCL_PRIORITY);
    }

    std::unique_ptr<AudioBuffer> CreateSoundBuffer(const AudioBufferDesc& desc) override {
        if (!subsystemUp) return nullptr;
        return mixer->CreateSoundBuffer(desc);
    }

private:
    SDL_AudioDeviceID OpenDefault() {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(AUDIO_MIX_RATE);
        want.format = AUDIO_S16SYS;
        want.channels = AUDIO_MIX_CHANNELS;
        want.samples = CALLBACK_FRAMES;
        want.callback = AudioCallback;
        want.userdata = mixer.get();
        SDL_AudioSpec got{};
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (id != 0) SDL_PauseAudioDevice(id, 0);
        return id;
    }

    // A removed device reports itself stopped; close it and keep trying
    // the default device until one opens.  The mixer keeps every buffer
    // and its cursor meanwhile, so sound goes on where it was.
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!wake.wait_for(lock, WATCH_PERIOD, [this] { return quit; })) {
            if (device != 0 && SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) continue;
            if (device != 0) SDL_CloseAudioDevice(device);
            device = OpenDefault();
        }
    }

    std::shared_ptr<AudioMixer> mixer;
    std::mutex mutex;
    std::condition_variable wake;
    std::thread watchdog;
    SDL_AudioDeviceID device = 0;
    bool subsystemUp = false;
    bool quit = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace platform::real
