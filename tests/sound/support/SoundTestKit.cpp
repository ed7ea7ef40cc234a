/*
 * Prepares the surroundings of the sound tests and gives them something to compare with. Tests
 * write Ogg bytes into a temporary game folder, open them by the engine's path, and check the
 * decoded or captured samples against a vorbisfile decode of the same bytes in memory. The folder
 * and the fixture work on state of the whole process: the current directory, the resource paths,
 * the clock, the sound device and the capture. Folders that overlap must therefore be destroyed in
 * reverse order of creation, and captured frames count from the last clearing.
 */
#include "SoundTestKit.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

#include "platform/File.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/Dialogs.h"
#include "resource/Folders.h"
#include "sound/Channels.h"
#include "sound/DSound.h"
#include "sound/SoundBuffer.h"

namespace {

// Together with the process id this keeps apart the folders of one run and those of test processes
// running side by side.
std::atomic<int> g_folderSerial{0};

struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

size_t MemRead(void* dst, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    // `position` never exceeds the size, so the difference cannot wrap; at the end it is 0 and the
    // read returns 0, as fread does.
    const size_t n = std::min(size * count, s->bytes->size() - s->position);
    std::memcpy(dst, s->bytes->data() + s->position, n);
    s->position += n;
    return size ? n / size : 0;
}

// Follows fseek, except that a target past the end is cut to the end, which keeps the rule MemRead
// relies on. In 100 bytes, 80 on from position 40 lands at 100. A target before the start fails
// and leaves the position alone.
int MemSeek(void* source, ogg_int64_t offset, int origin) {
    auto* s = static_cast<MemoryStream*>(source);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<int64_t>(s->position)
                                                                     : static_cast<int64_t>(s->bytes->size());
    const int64_t to = base + offset;
    if (to < 0) return -1;
    s->position = std::min<size_t>(static_cast<size_t>(to), s->bytes->size());
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

}  // namespace

// `previous` is taken before the current directory changes. The new directory has to be current
// before InitPaths(), which computes the resource paths from it.
CSoundFolder::CSoundFolder() : previous(std::filesystem::current_path()) {
    dir = std::filesystem::temp_directory_path() /
          ("vn-sound-" + std::to_string(getpid()) + "-" + std::to_string(g_folderSerial++)) / "Game";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::SetCurrentDir(dir.string());
    CFolders().InitPaths();
    ResetResourceDir();
}

// Leaves the folder before removing it. The whole parent goes, and with it any archive written
// beside Game; the error code keeps a failed removal from throwing out of the destructor.
CSoundFolder::~CSoundFolder() {
    platform::SetCurrentDir(previous.string());
    std::error_code ignored;
    std::filesystem::remove_all(dir.parent_path(), ignored);
    for (std::string& path : g_folderPaths) path.clear();
}

void CSoundFolder::Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path path = dir / std::filesystem::path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds on the current directory, not on `dir`, so it holds only while this folder is the current
// one.
std::string CSoundFolder::EnginePath(std::string_view relative) const {
    std::string name(relative);
    std::replace(name.begin(), name.end(), '/', '\\');
    return platform::GetCurrentDir() + "\\" + name;
}

Pcm DecodeReference(const std::vector<uint8_t>& ogg) {
    Pcm pcm;
    MemoryStream stream{&ogg, 0};
    OggVorbis_File vf;
    // With no close callback, ov_clear leaves the memory stream to this function.
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return pcm;
    vorbis_info* info = ov_info(&vf, -1);
    pcm.channels = info->channels;
    pcm.rate = static_cast<int>(info->rate);
    char chunk[8192];
    int bitstream = 0;
    long n;
    // The arguments ask for little-endian, 16-bit, signed samples. A call may return less than the
    // chunk; 0 is the end and a negative value an error, and both end the loop.
    while ((n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &bitstream)) > 0) {
        const size_t at = pcm.samples.size();
        pcm.samples.resize(at + static_cast<size_t>(n) / 2);
        std::memcpy(pcm.samples.data() + at, chunk, static_cast<size_t>(n));
    }
    ov_clear(&vf);
    return pcm;
}

// The address of a static gives a handle that is not null and is the same on every call.
platform::HWND FakeWindow() {
    static int window;
    return reinterpret_cast<platform::HWND>(&window);
}

// The backend is chosen before the other calls use it, and a device left open is released before
// the new one is opened. The capture is cleared last, so frame 0 is the start of the test.
void SoundTest::SetUp() {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::ResetClock(0);
    platform::headless::SetAudioDeviceAvailable(true);
    platform::headless::ClearMessageBoxes();
    SetRefillThreadFailure(false);
    g_dsound.Release();
    ASSERT_TRUE(InitDirectSound(FakeWindow()));
    platform::headless::ClearCapturedAudio();
}

// The channels go before the device they play on, and both switches return to normal for the next
// test.
void SoundTest::TearDown() {
    DeleteSoundChannels();
    g_dsound.Release();
    SetRefillThreadFailure(false);
    platform::headless::SetAudioDeviceAvailable(true);
}

std::vector<int16_t> Captured(size_t from, size_t frames) {
    const std::vector<int16_t> all = platform::headless::CapturedAudio();
    // Both ends are cut to what was captured: with 1000 frames, asking for 500 from frame 900
    // gives 100, and a start past the end gives none.
    const size_t begin = std::min(all.size(), from * 2);
    const size_t end = std::min(all.size(), (from + frames) * 2);
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                all.begin() + static_cast<std::ptrdiff_t>(end));
}

std::vector<int16_t> AsStereo(const Pcm& pcm) {
    if (pcm.channels == 2) return pcm.samples;
    std::vector<int16_t> stereo;
    for (int16_t s : pcm.samples) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return stereo;
}
