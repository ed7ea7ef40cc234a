// The cost of the game's sound: 31 playing streams (1 music, 10 sound
// effects, 20 voices), reported as a share of real time (vs_realtime:
// seconds of work per second of sound; 0.05 is 5 % of one core).
//
//   Mix31     the mixer alone, in the audio callback's 1,024-frame blocks:
//             music and effects at 44,100 Hz stereo, voices at 22,050 Hz
//             mono (resampled).
//   Stream31  the whole chain on the headless card: the same streams as
//             looping Ogg Vorbis files, decoded by their refill threads,
//             10 ms slices of the virtual clock (wall time, since the slice
//             waits for the refills it wakes).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/File.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "resource/Folders.h"
#include "sound/DSound.h"
#include "sound/OggDecoder.h"
#include "sound/SoundBuffer.h"
#include "tools/fixtures/OggWriter.h"

namespace {

constexpr uint32_t CALLBACK_FRAMES = 1024;
constexpr int EFFECTS = 10;
constexpr int VOICES = 20;

struct StreamKind {
    uint16_t channels;
    uint32_t rate;
    int count;
};

constexpr StreamKind STREAMS[] = {{2, 44100, 1}, {2, 44100, EFFECTS}, {1, 22050, VOICES}};

std::unique_ptr<platform::AudioBuffer> NoiseBuffer(platform::AudioMixer& mixer, const StreamKind& kind,
                                                   std::mt19937& random) {
    const uint16_t align = static_cast<uint16_t>(kind.channels * 2);
    const platform::WaveFormat format{platform::WAVE_FORMAT_PCM, kind.channels, kind.rate, kind.rate * align,
                                      align, 16};
    const uint32_t bytes = (align * kind.rate * 3 / 16 + align - 1) / align * align * 16;
    platform::AudioBufferDesc desc;
    desc.flags = platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.bufferBytes = bytes;
    desc.format = &format;
    auto buffer = mixer.CreateSoundBuffer(desc);
    void* a = nullptr;
    void* b = nullptr;
    uint32_t na = 0, nb = 0;
    buffer->Lock(0, bytes, &a, &na, &b, &nb);
    auto* samples = static_cast<int16_t*>(a);
    std::uniform_int_distribution<int> noise(-8000, 8000);
    for (uint32_t i = 0; i < na / 2; ++i) samples[i] = static_cast<int16_t>(noise(random));
    buffer->Unlock(a, na, b, nb);
    buffer->SetVolume(-602);
    buffer->Play(platform::DSBPLAY_LOOPING);
    return buffer;
}

void Mix31(benchmark::State& state) {
    auto mixer = platform::AudioMixer::Create();
    std::mt19937 random(7);
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    for (const StreamKind& kind : STREAMS) {
        for (int i = 0; i < kind.count; ++i) buffers.push_back(NoiseBuffer(*mixer, kind, random));
    }
    std::vector<int16_t> out(CALLBACK_FRAMES * 2);
    for (auto _ : state) {
        mixer->Mix(out.data(), CALLBACK_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    const double soundSeconds = static_cast<double>(state.iterations()) * CALLBACK_FRAMES / 44100.0;
    state.counters["vs_realtime"] =
        benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Mix31);

// Looping Ogg files in a temporary folder, each with its decoder and
// streaming buffer on the headless card.
class CStreamSet {
public:
    CStreamSet() {
        dir = std::filesystem::temp_directory_path() / ("vn-mixbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        previous = std::filesystem::current_path();
        platform::SetCurrentDir(dir.string());
        ResetResourceDir();
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::ResetClock(0);
        InitDirectSound(reinterpret_cast<platform::HWND>(this));
        platform::headless::ClearCapturedAudio();
        int n = 0;
        for (const StreamKind& kind : STREAMS) {
            OggSpec spec;
            spec.channels = kind.channels;
            spec.rate = static_cast<int>(kind.rate);
            spec.frames = kind.rate * 4;
            const std::string name = "s" + std::to_string(n++) + ".ogg";
            WriteOggFile((dir / name).string(), spec);
            for (int i = 0; i < kind.count; ++i) Add(name);
        }
    }

    ~CStreamSet() {
        buffers.clear();
        decoders.clear();
        platform::SetCurrentDir(previous.string());
        std::filesystem::remove_all(dir);
    }

private:
    void Add(const std::string& name) {
        auto decoder = std::make_unique<COggDecoder>();
        if (!decoder->Open(name)) std::abort();
        decoder->SetLoopCount(-1);
        auto buffer = std::make_unique<CSoundBuffer>();
        if (!buffer->Create(g_dsound, decoder.get())) std::abort();
        buffer->SetVolume(-602);
        buffer->Play();
        decoders.push_back(std::move(decoder));
        buffers.push_back(std::move(buffer));
    }

    std::filesystem::path dir;
    std::filesystem::path previous;
    std::vector<std::unique_ptr<COggDecoder>> decoders;
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
};

void Stream31(benchmark::State& state) {
    CStreamSet streams;
    int slices = 0;
    for (auto _ : state) {
        platform::headless::AdvanceClock(10);
        if (++slices % 1000 == 0) {
            state.PauseTiming();
            platform::headless::ClearCapturedAudio();
            state.ResumeTiming();
        }
    }
    const double soundSeconds = static_cast<double>(state.iterations()) * 0.010;
    state.counters["vs_realtime"] =
        benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Stream31)->UseRealTime()->MinTime(2.0);

}  // namespace
