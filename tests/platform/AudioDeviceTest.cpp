// The audio devices of both backends: the headless sound card on the
// virtual clock (its capture, its slices, its wait for the consumers of
// notifications, a missing device) and the SDL device on the dummy driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"

namespace {

using platform::WaveFormat;

// 16-bit stereo at 44100 Hz: a frame is 4 bytes, hence 176400 bytes a second. The sizes below
// multiply frames by 4 for bytes and by 2 for samples.
constexpr WaveFormat STEREO{platform::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16};

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::SetAudioDeviceAvailable(true);
        // The clock is reset before the device exists, because a reset drops the timer that drives
        // a mixer. Clearing the capture comes last, so that each test counts from zero.
        platform::headless::ResetClock(0);
        device = platform::CreateAudioDevice();
        ASSERT_TRUE(device->Initialize());
        ASSERT_TRUE(device->SetCooperativeLevel(platform::DSSCL_PRIORITY));
        platform::headless::ClearCapturedAudio();
    }

    // Makes a buffer of `frames` stereo frames that all hold `value`. It uses EXPECT checks, since
    // the ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<platform::AudioBuffer> Buffer(uint32_t frames, int16_t value) {
        platform::AudioBufferDesc desc;
        desc.flags = platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_CTRLPOSITIONNOTIFY;
        desc.bufferBytes = frames * 4;
        desc.format = &STEREO;
        auto buffer = device->CreateSoundBuffer(desc);
        EXPECT_NE(buffer, nullptr);
        void* a = nullptr;
        void* b = nullptr;
        uint32_t na = 0, nb = 0;
        // The lock starts at 0 and spans the whole buffer, so it does not wrap and the first
        // region takes all the samples.
        EXPECT_TRUE(buffer->Lock(0, frames * 4, &a, &na, &b, &nb));
        std::vector<int16_t> pcm(frames * 2, value);
        std::memcpy(a, pcm.data(), na);
        buffer->Unlock(a, na, b, nb);
        return buffer;
    }

    std::unique_ptr<platform::AudioDevice> device;
};

TEST_F(HeadlessAudioTest, CapturesExactlyTheFramesOfTheVirtualTime) {
    EXPECT_EQ(platform::headless::CapturedFrames(), 0u);
    platform::headless::AdvanceClock(1000);
    EXPECT_EQ(platform::headless::CapturedFrames(), 44100u);
    // 15 ms hold only one whole slice, so 441 frames are added and the last 5 ms are not mixed
    // yet.
    platform::headless::AdvanceClock(15);
    EXPECT_EQ(platform::headless::CapturedFrames(), 44100u + 441u) << "mixed in slices of 10 ms";
    platform::headless::ClearCapturedAudio();
    EXPECT_EQ(platform::headless::CapturedFrames(), 0u);
    // 20 ms hold two slices of 441 frames wherever the slices begin.
    platform::headless::AdvanceClock(20);
    EXPECT_EQ(platform::headless::CapturedFrames(), 882u);
}

TEST_F(HeadlessAudioTest, APlayingBufferLandsInTheCaptureAtTheNextSlice) {
    // Three slices long, so that its start and its end both fall on slice borders.
    auto buffer = Buffer(441 * 3, 1234);
    platform::headless::AdvanceClock(20);
    buffer->Play(0);
    platform::headless::AdvanceClock(60);
    const auto captured = platform::headless::CapturedAudio();
    // 20 + 60 ms are 8 slices of 441 frames with two samples each.
    ASSERT_EQ(captured.size(), 441u * 8 * 2);
    for (size_t i = 0; i < captured.size(); ++i) {
        // The buffer was started after two slices and lasts three, so slices 2 to 4 carry its
        // value, unscaled, and the others are silent.
        const bool inside = i >= 441 * 2 * 2 && i < 441 * 5 * 2;
        ASSERT_EQ(captured[i], inside ? 1234 : 0) << i;
    }
}

TEST_F(HeadlessAudioTest, TheClockWaitsForTheConsumerOfNotifications) {
    auto buffer = Buffer(4410, 100);  // 100 ms
    platform::Event event(platform::Event::Kind::Counting);
    // Byte offsets: 4410 * 2 is half of the 17640 bytes, passed at 50 ms, and the last byte is
    // passed as the loop ends at 100 ms. Together they give one notification every 50 ms.
    std::vector<platform::AudioNotifyPosition> positions{{4410 * 2, &event}, {4410 * 4 - 1, &event}};
    ASSERT_TRUE(buffer->SetNotificationPositions(positions, true));
    std::atomic<int> handled{0};
    std::atomic<bool> quit{false};
    std::thread consumer([&] {
        while (event.Wait() && !quit.load()) {
            const uint32_t n = buffer->TakeNotifications();
            // Slow on purpose: the clock must not move on meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The count is raised before the notifications are reported as handled. The other way
            // round, the clock could move on and the test read the old number.
            handled += static_cast<int>(n);
            buffer->NotificationsHandled();
        }
    });
    buffer->Play(platform::DSBPLAY_LOOPING);
    for (int step = 1; step <= 40; ++step) {
        // One slice per step: step 4 expects 40 / 50 = 0, step 5 expects 1 and step 40 expects 8.
        // A clock that did not wait would run ahead of the 5 ms sleep.
        platform::headless::AdvanceClock(10);
        // Passes at 50 ms, 100 ms, 150 ms, ...: all handled by now.
        EXPECT_EQ(handled.load(), step * 10 / 50) << step;
    }
    // The flag must be set before the event. Otherwise the consumer could use up this wake-up
    // while `quit` is still false and then wait forever, and the join would hang.
    quit = true;
    event.Set();
    consumer.join();
}

TEST_F(HeadlessAudioTest, ClearingRestartsTheMixerAfterAClockReset) {
    platform::headless::AdvanceClock(100);
    platform::headless::ResetClock(0);
    // The reset dropped the mixer's timer, so clearing has to start it again. Without that the
    // next 100 ms would capture nothing instead of 10 slices.
    platform::headless::ClearCapturedAudio();
    platform::headless::AdvanceClock(100);
    EXPECT_EQ(platform::headless::CapturedFrames(), 4410u);
}

TEST_F(HeadlessAudioTest, ANewBufferRestartsAMixerTheClockLost) {
    platform::headless::AdvanceClock(100);
    platform::headless::ResetClock(0);  // drops the mixer's timer
    auto buffer = Buffer(441, 7);
    buffer->Play(0);
    // The capture is not cleared in this test, so it still counts what was mixed before the reset,
    // and only the growth is checked.
    const size_t before = platform::headless::CapturedFrames();
    platform::headless::AdvanceClock(100);
    EXPECT_EQ(platform::headless::CapturedFrames(), before + 4410u);
}

TEST_F(HeadlessAudioTest, AMissingDeviceFailsToInitialise) {
    platform::headless::SetAudioDeviceAvailable(false);
    auto missing = platform::CreateAudioDevice();
    EXPECT_FALSE(missing->Initialize());
    platform::AudioBufferDesc desc;
    desc.bufferBytes = 16;
    desc.format = &STEREO;
    EXPECT_EQ(missing->CreateSoundBuffer(desc), nullptr);
    // The card is made available again before the second Initialize, so its refusal can only come
    // from the device having been initialised already. This also restores the setting for later
    // tests.
    platform::headless::SetAudioDeviceAvailable(true);
    EXPECT_FALSE(device->Initialize()) << "initialised once";
}

TEST(SdlAudioTest, TheDummyDriverPlaysBuffers) {
    // SDL reads the driver name when its audio is initialised, so it must be set before
    // Initialize.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SelectBackend(platform::Backend::Sdl);
    auto device = platform::CreateAudioDevice();
    const bool opened = device->Initialize();
    // The headless backend is selected again before the result is checked; a failing ASSERT would
    // otherwise leave the following tests on SDL.
    platform::SelectBackend(platform::Backend::Headless);
    ASSERT_TRUE(opened);
    platform::AudioBufferDesc desc;
    desc.flags = platform::DSBCAPS_PRIMARYBUFFER;
    auto primary = device->CreateSoundBuffer(desc);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->SetFormat(STEREO));
    desc.flags = platform::DSBCAPS_CTRLVOLUME;
    // One second of sound, looped, so it cannot run out while the cursor is polled below.
    desc.bufferBytes = 44100 * 4;
    desc.format = &STEREO;
    auto buffer = device->CreateSoundBuffer(desc);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->Play(platform::DSBPLAY_LOOPING));
    // The audio callback moves the cursor on its own thread.
    uint32_t play = 0;
    // This runs in real time: it ends as soon as the cursor has moved and gives up after about 5
    // seconds.
    for (int i = 0; i < 500 && play == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetCurrentPosition(&play, nullptr);
    }
    EXPECT_GT(play, 0u);
    buffer->Stop();
    buffer.reset();
    device.reset();
}

}  // namespace

namespace {

// The disk driver writes what the audio callback mixes, as fast as it can:
// the SDL path must deliver the mixer's output unchanged.
TEST(SdlAudioTest, TheDiskDriverReceivesTheMixedSamples) {
    const std::string file = ::testing::TempDir() + "vn-disk-audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    platform::SelectBackend(platform::Backend::Sdl);
    auto device = platform::CreateAudioDevice();
    const bool opened = device->Initialize();
    platform::SelectBackend(platform::Backend::Headless);
    // Later tests in the process must not open the disk driver, so the variable is changed back
    // once Initialize has read it, and before the ASSERT can leave the test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(opened);
    std::vector<int16_t> pcm;
    // The left channel rises from 1 to 4000 and the right one falls from -1 to -4000. No sample
    // value occurs twice, so a lost, repeated or swapped sample breaks the comparison.
    for (int i = 0; i < 4000; ++i) pcm.insert(pcm.end(), {static_cast<int16_t>(i + 1), static_cast<int16_t>(-i - 1)});
    platform::AudioBufferDesc desc;
    desc.bufferBytes = static_cast<uint32_t>(pcm.size() * 2);
    desc.format = &STEREO;
    auto buffer = device->CreateSoundBuffer(desc);
    ASSERT_NE(buffer, nullptr);
    void* a = nullptr;
    void* b = nullptr;
    uint32_t na = 0, nb = 0;
    ASSERT_TRUE(buffer->Lock(0, desc.bufferBytes, &a, &na, &b, &nb));
    std::memcpy(a, pcm.data(), na);
    buffer->Unlock(a, na, b, nb);
    ASSERT_TRUE(buffer->Play(0));
    uint32_t status = platform::DSBSTATUS_PLAYING;
    // The buffer plays once, and its status falls to 0 when it has ended. The loop allows about 2
    // seconds for that.
    for (int i = 0; i < 1000 && status != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        buffer->GetStatus(&status);
    }
    EXPECT_EQ(status, 0u);
    buffer.reset();
    // The device is released before the file is read, so that the driver has finished writing and
    // closed it.
    device.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> written(raw.size() / 2);
    std::memcpy(written.data(), raw.data(), written.size() * 2);
    // The file may begin with silence mixed before Play. The value 1 occurs only as the very first
    // left sample, so it marks where the buffer starts.
    auto start = std::find(written.begin(), written.end(), int16_t{1});
    ASSERT_NE(start, written.end());
    // std::equal takes only a start for the written samples, so enough of them must remain or it
    // would read past the end.
    ASSERT_GE(written.end() - start, static_cast<std::ptrdiff_t>(pcm.size()));
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), start));
    std::remove(file.c_str());
}

}  // namespace
