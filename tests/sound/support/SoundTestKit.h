// Shared pieces of the sound tests: a temporary game folder, a fixture
// that opens the headless sound card on a fresh virtual clock, and a
// reference decoder (vorbisfile over memory) to compare played sound with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Window.h"
#include "tools/fixtures/OggWriter.h"

// The fixture tone of `frames` frames at `rate` Hz over `channels`
// channels, the other settings left at the writer's defaults.
inline OggSpec Tone(uint32_t frames, int rate = 44100, int channels = 2)
{
    OggSpec spec;
    spec.frames = frames;
    spec.rate = rate;
    spec.channels = channels;
    return spec;
}

// A game folder under the temp directory, made the current directory with
// every resource folder path computed from it; removed at the end.
class CSoundFolder {
public:
    CSoundFolder();
    ~CSoundFolder();
    CSoundFolder(const CSoundFolder&) = delete;
    CSoundFolder& operator=(const CSoundFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir; }
    // Writes a file below the folder ('/'-separated relative host path).
    void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const;
    // The engine's absolute name of a file below the folder.
    std::string EnginePath(std::string_view relative) const;

private:
    std::filesystem::path previous;
    std::filesystem::path dir;
};

struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes a whole Ogg Vorbis file from memory (empty Pcm on failure).
Pcm DecodeReference(const std::vector<uint8_t>& ogg);

// A stand-in for the main window that owns the sound system's boxes.
platform::HWND FakeWindow();

// Headless backend, clock at 0, message boxes cleared, the sound device
// open, the capture empty; every channel deleted and the device released
// at the end.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

};

// The captured stereo samples from frame `from` on, at most `frames` long.
std::vector<int16_t> Captured(size_t from, size_t frames);
// Mono reference PCM as the stereo the mixer makes of it.
std::vector<int16_t> AsStereo(const Pcm& pcm);
