// The software mixer: buffer formats, volume, saturation, cursors, locks
// and position notifications, mixed straight into memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

using platform::AudioBuffer;
using platform::AudioMixer;
using platform::WaveFormat;

// Mixes sound into memory with no audio device, so each expected sample can be compared exactly or
// within a small tolerance. A test creates a mixer, makes a buffer from a PCM description, fills
// it through a lock and starts it. Each call to Mix then yields stereo frames at 44,100 Hz and
// moves the play cursors on by that amount, so time passes only as frames are requested. Cursors,
// locks and notification positions count in bytes, while mixing counts in frames, four bytes each
// for 16-bit stereo.
WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits = 16) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return WaveFormat{platform::WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits};
}

// Returns null when the mixer refuses the description, which the creation test relies on. The
// description only points at the format, so the format has to live until CreateSoundBuffer
// returns; a temporary in the caller's argument list does.
std::unique_ptr<AudioBuffer> MakeBuffer(AudioMixer& mixer, const WaveFormat& format, uint32_t bytes) {
    platform::AudioBufferDesc desc;
    desc.flags = platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.bufferBytes = bytes;
    desc.format = &format;
    return mixer.CreateSoundBuffer(desc);
}

// Copies through a lock, which may hand out two pieces: the first runs up to the buffer's end, the
// second continues from its start. A failed ASSERT here leaves only this helper, so the calling
// test records the failure but carries on.
void Write(AudioBuffer& buffer, uint32_t offset, const void* data, uint32_t bytes) {
    void* a = nullptr;
    void* b = nullptr;
    uint32_t na = 0, nb = 0;
    ASSERT_TRUE(buffer.Lock(offset, bytes, &a, &na, &b, &nb));
    std::memcpy(a, data, na);
    if (b) std::memcpy(b, static_cast<const uint8_t*>(data) + na, nb);
    ASSERT_TRUE(buffer.Unlock(a, na, b, nb));
}

// The output is interleaved left and right, hence two samples per frame. Calling this just to move
// the cursors on is fine; several tests drop the result.
std::vector<int16_t> Mix(AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// A stereo 16-bit buffer holding frames (i, -i) for i = 1..frames.
std::unique_ptr<AudioBuffer> RampBuffer(AudioMixer& mixer, uint32_t frames) {
    auto buffer = MakeBuffer(mixer, Format(2, 44100), frames * 4);
    std::vector<int16_t> pcm;
    for (uint32_t i = 1; i <= frames; ++i) {
        pcm.push_back(static_cast<int16_t>(i));
        pcm.push_back(static_cast<int16_t>(-static_cast<int>(i)));
    }
    Write(*buffer, 0, pcm.data(), frames * 4);
    return buffer;
}

TEST(AudioMixerTest, PlaysStereoSamplesUnchangedAtFullVolume) {
    auto mixer = AudioMixer::Create();
    auto buffer = RampBuffer(*mixer, 8);
    ASSERT_TRUE(buffer->Play(0));
    // Two frames more than the buffer holds, so the tail shows that silence follows the end.
    const auto out = Mix(*mixer, 10);
    const std::vector<int16_t> want{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8, 0, 0, 0, 0};
    EXPECT_EQ(out, want);
    // Starts at a value other than the expected one, so a GetStatus that wrote nothing would fail
    // the test.
    uint32_t status = 1;
    ASSERT_TRUE(buffer->GetStatus(&status));
    EXPECT_EQ(status, 0u) << "a buffer that does not loop stops at its end";
}

TEST(AudioMixerTest, LoopingWrapsAndStopKeepsTheCursor) {
    auto mixer = AudioMixer::Create();
    auto buffer = RampBuffer(*mixer, 4);
    ASSERT_TRUE(buffer->Play(platform::DSBPLAY_LOOPING));
    // Six frames from a four-frame loop: the fifth frame is the first one again, without a gap
    // inside the mix.
    EXPECT_EQ(Mix(*mixer, 6), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 4, -4, 1, -1, 2, -2}));
    uint32_t status = 0;
    ASSERT_TRUE(buffer->GetStatus(&status));
    EXPECT_EQ(status, platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING);
    ASSERT_TRUE(buffer->Stop());
    EXPECT_EQ(Mix(*mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    uint32_t play = 99;
    ASSERT_TRUE(buffer->GetCurrentPosition(&play, nullptr));
    // Six frames are 24 bytes, which in a 16-byte loop leaves the cursor at byte 8. The two silent
    // frames mixed after Stop must not move it, so playing again resumes with the third frame.
    EXPECT_EQ(play, 8u);
    ASSERT_TRUE(buffer->Play(platform::DSBPLAY_LOOPING));
    EXPECT_EQ(Mix(*mixer, 1), (std::vector<int16_t>{3, -3}));
    // Byte 4 is the second frame. The move is made while the buffer plays and takes effect with
    // the next mix.
    ASSERT_TRUE(buffer->SetCurrentPosition(4));
    EXPECT_EQ(Mix(*mixer, 1), (std::vector<int16_t>{2, -2}));
}

TEST(AudioMixerTest, MonoGoesToBothSidesAndEightBitIsWidened) {
    auto mixer = AudioMixer::Create();
    auto mono = MakeBuffer(*mixer, Format(1, 44100), 4);
    const int16_t samples[2] = {1000, -2000};
    Write(*mono, 0, samples, 4);
    auto bytes = MakeBuffer(*mixer, Format(1, 44100, 8), 4);
    ASSERT_NE(bytes, nullptr);
    // Eight-bit samples are unsigned with silence at 0x80. 0x81 is one step above and becomes 256
    // after widening, 0x7F is one step below and becomes -256.
    const uint8_t eight[4] = {0x81, 0x7F, 0x80, 0x80};
    Write(*bytes, 0, eight, 4);
    mono->Play(0);
    bytes->Play(0);
    EXPECT_EQ(Mix(*mixer, 2), (std::vector<int16_t>{1000 + 256, 1000 + 256, -2000 - 256, -2000 - 256}));
}

TEST(AudioMixerTest, SumsSaturate) {
    auto mixer = AudioMixer::Create();
    // Both frames overflow when doubled: 30000 + 30000 is 60000, which would wrap to -5536 in 16
    // bits if it were not held at 32767.
    const int16_t loud[4] = {30000, -30000, 20000, -20000};
    auto a = MakeBuffer(*mixer, Format(2, 44100), 8);
    auto b = MakeBuffer(*mixer, Format(2, 44100), 8);
    Write(*a, 0, loud, 8);
    Write(*b, 0, loud, 8);
    a->Play(0);
    b->Play(0);
    EXPECT_EQ(Mix(*mixer, 2), (std::vector<int16_t>{32767, -32768, 32767, -32768}));
}

// The volume is in hundredths of a decibel, so the factor is 10 to the power volume / 2000: -2000
// gives 0.1. The lowest setting, -10000, counts as silence.
struct VolumeCase {
    int32_t volume;
    double factor;
};

class AudioVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(AudioVolumeTest, ScalesByTheDecibels) {
    auto mixer = AudioMixer::Create();
    const int16_t sample[2] = {20000, -20000};
    auto buffer = MakeBuffer(*mixer, Format(2, 44100), 4);
    Write(*buffer, 0, sample, 4);
    ASSERT_TRUE(buffer->SetVolume(GetParam().volume));
    int32_t got = 1;
    ASSERT_TRUE(buffer->GetVolume(&got));
    EXPECT_EQ(got, GetParam().volume);
    buffer->Play(0);
    const auto out = Mix(*mixer, 1);
    // The tolerance of one step covers rounding and the rounded table: -602 is really a factor of
    // about 0.50003, giving roughly 10000.7 rather than 10000.
    EXPECT_NEAR(out[0], 20000 * GetParam().factor, 1.0);
    EXPECT_NEAR(out[1], -20000 * GetParam().factor, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioVolumeTest,
                         ::testing::Values(VolumeCase{0, 1.0}, VolumeCase{-602, 0.5}, VolumeCase{-2000, 0.1},
                                           VolumeCase{-4000, 0.01}, VolumeCase{-10000, 0.0}));

TEST(AudioMixerTest, VolumeOutsideTheRangeIsRefused) {
    auto mixer = AudioMixer::Create();
    auto buffer = MakeBuffer(*mixer, Format(2, 44100), 4);
    // The accepted range is -10000 to 0 with both ends included, so these two values lie just
    // outside. A buffer can be made quieter but not amplified.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    // Gains are fixed-point numbers with 65536 as unity. The bottom of the range has to be exactly
    // zero, where the decibel formula alone would leave a small remainder.
    EXPECT_EQ(platform::VolumeToGain(0), 65536);
    EXPECT_EQ(platform::VolumeToGain(-10000), 0);
}

TEST(AudioMixerTest, OtherRatesAreResampledLinearly) {
    auto mixer = AudioMixer::Create();
    // 22,050 Hz: every input frame lasts two output frames, the second one
    // halfway to the next input frame.
    auto half = MakeBuffer(*mixer, Format(1, 22050), 8);
    // Four samples at half the output rate fill eight output frames. The last sample has no
    // successor to blend with, so 3000 is held for its second frame, and the ninth frame is
    // silent.
    const int16_t ramp[4] = {0, 1000, 2000, 3000};
    Write(*half, 0, ramp, 8);
    half->Play(0);
    const auto out = Mix(*mixer, 9);
    const std::vector<int16_t> want{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500,
                                    3000, 3000, 3000, 3000, 0, 0};
    EXPECT_EQ(out, want);
}

// Checks that stepping through the input does not drift over a second of sound. The buffer's
// contents do not matter, only how many output frames pass before it stops.
TEST(AudioMixerTest, ALongSoundKeepsItsRate) {
    auto mixer = AudioMixer::Create();
    for (uint32_t rate : {11025u, 22050u, 32000u, 48000u}) {
        auto buffer = MakeBuffer(*mixer, Format(2, rate), rate * 4);  // one second
        buffer->Play(0);
        uint32_t frames = 0;
        uint32_t status = platform::DSBSTATUS_PLAYING;
        // The frame cap ends the loop for a buffer that does not stop, so the test fails instead
        // of hanging.
        while (status != 0 && frames < 100000) {
            Mix(*mixer, 441);
            frames += 441;
            buffer->GetStatus(&status);
        }
        // The status is looked at once per block of 441 frames, so the end can be seen up to a
        // block late. That is the tolerance.
        EXPECT_NEAR(frames, 44100, 441) << rate;
    }
}

TEST(AudioMixerTest, LockHandsOutTwoPiecesAcrossTheEnd) {
    auto mixer = AudioMixer::Create();
    auto buffer = MakeBuffer(*mixer, Format(2, 44100), 16);
    void* a = nullptr;
    void* b = nullptr;
    uint32_t na = 0, nb = 0;
    // Twelve bytes from offset 8 of a 16-byte buffer: eight reach the end and the other four come
    // from the start.
    ASSERT_TRUE(buffer->Lock(8, 12, &a, &na, &b, &nb));
    EXPECT_EQ(na, 8u);
    EXPECT_EQ(nb, 4u);
    ASSERT_NE(b, nullptr);
    // The refused call must leave its output arguments alone, because the copies and the Unlock
    // below still use the pieces of the first lock.
    EXPECT_FALSE(buffer->Lock(0, 4, &a, &na, &b, &nb)) << "one region at a time";
    const int16_t tail[4] = {3, -3, 4, -4};
    const int16_t head[2] = {1, -1};
    std::memcpy(a, tail, 8);
    std::memcpy(b, head, 4);
    ASSERT_TRUE(buffer->Unlock(a, na, b, nb));
    // The region is released by now, so these two are refused for their ranges: offset 16 is
    // already past the last byte, and 20 bytes exceed the whole buffer.
    EXPECT_FALSE(buffer->Lock(16, 4, &a, &na, &b, &nb));
    EXPECT_FALSE(buffer->Lock(0, 20, &a, &na, &b, &nb));
    buffer->Play(0);
    // The second frame lay outside the locked region and plays as silence, so a new buffer is
    // expected to start out zeroed.
    EXPECT_EQ(Mix(*mixer, 4), (std::vector<int16_t>{1, -1, 0, 0, 3, -3, 4, -4}));
}

TEST(AudioMixerTest, CreationChecksTheDescription) {
    auto mixer = AudioMixer::Create();
    const WaveFormat good = Format(2, 44100);
    // Each refused case breaks one rule and keeps the others. Six bytes are one and a half frames,
    // while the later sizes are whole frames for their own format, so the channel count, the
    // sample width or the rate must be what fails.
    EXPECT_EQ(MakeBuffer(*mixer, good, 6), nullptr) << "not whole frames";
    EXPECT_EQ(MakeBuffer(*mixer, good, 0), nullptr);
    EXPECT_EQ(MakeBuffer(*mixer, Format(3, 44100), 12), nullptr);
    EXPECT_EQ(MakeBuffer(*mixer, Format(2, 44100, 24), 12), nullptr);
    EXPECT_EQ(MakeBuffer(*mixer, Format(2, 50), 8), nullptr);
    EXPECT_EQ(mixer->BufferCount(), 0u);
    {
        auto buffer = MakeBuffer(*mixer, good, 8);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(mixer->BufferCount(), 1u);
    }
    EXPECT_EQ(mixer->BufferCount(), 0u) << "destroying the object releases the buffer";
}

// The primary buffer is created without a size or a format of its own. SetFormat then accepts
// 44,100 Hz stereo, and asking for a size is an error.
TEST(AudioMixerTest, PrimaryBufferTakesOnlyTheMixingFormat) {
    auto mixer = AudioMixer::Create();
    platform::AudioBufferDesc desc;
    desc.flags = platform::DSBCAPS_PRIMARYBUFFER;
    auto primary = mixer->CreateSoundBuffer(desc);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->SetFormat(Format(2, 44100)));
    EXPECT_FALSE(primary->SetFormat(Format(1, 44100)));
    EXPECT_FALSE(primary->SetFormat(Format(2, 22050)));
    desc.bufferBytes = 16;
    EXPECT_EQ(mixer->CreateSoundBuffer(desc), nullptr);
}

// Notification positions of a 16-frame stereo buffer at frames 4 and 8
// and at its last byte.
struct NotifyFixture {
    // The mixer has to be declared before the buffer, since members are initialised in this order
    // and the buffer is created from it.
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create();
    std::unique_ptr<AudioBuffer> buffer = RampBuffer(*mixer, 16);
    // Counting events keep one signal per pass, so several passes within one mix can be told apart
    // later.
    platform::Event quarter{platform::Event::Kind::Counting};
    platform::Event half{platform::Event::Kind::Counting};
    platform::Event end{platform::Event::Kind::Counting};

    NotifyFixture() {
        std::vector<platform::AudioNotifyPosition> positions{{16, &quarter}, {32, &half}, {63, &end}};
        // EXPECT is used because ASSERT returns a value-less return, which a constructor does not
        // allow. The false argument asks for notifications without a handshake.
        EXPECT_TRUE(buffer->SetNotificationPositions(positions, false));
    }
};

// Polls without blocking. A successful wait uses up one signal of a counting event, so repeated
// calls count the passes.
bool Signalled(platform::Event& e) { return e.Wait(0); }

TEST(AudioNotifyTest, EachPositionIsPassedWhenTheCursorReachesIt) {
    NotifyFixture f;
    f.buffer->Play(platform::DSBPLAY_LOOPING);
    Mix(*f.mixer, 3);
    EXPECT_FALSE(f.quarter.IsSet());
    Mix(*f.mixer, 1);
    EXPECT_TRUE(Signalled(f.quarter)) << "frame 4 is reached after four frames";
    EXPECT_FALSE(f.half.IsSet());
    // Fifteen frames in total put the cursor at byte 60, short of position 63. The sixteenth frame
    // takes it over the end.
    Mix(*f.mixer, 11);
    EXPECT_TRUE(Signalled(f.half));
    EXPECT_FALSE(f.end.IsSet()) << "the last byte is passed at the wrap";
    Mix(*f.mixer, 1);
    EXPECT_TRUE(Signalled(f.end));
    // Taking returns the number of passes so far and resets it, so the second call gives zero.
    EXPECT_EQ(f.buffer->TakeNotifications(), 3u);
    EXPECT_EQ(f.buffer->TakeNotifications(), 0u);
}

TEST(AudioNotifyTest, PassesInOneMixAreCountedNotMerged) {
    NotifyFixture f;
    f.buffer->Play(platform::DSBPLAY_LOOPING);
    Mix(*f.mixer, 40);  // two and a half laps
    // Forty frames are 160 bytes in a 64-byte loop. Two full laps pass all three positions, making
    // six, and the remaining 32 bytes pass the first two again, making eight; the quarter mark is
    // thus passed three times.
    EXPECT_EQ(f.buffer->TakeNotifications(), 8u);
    int quarters = 0;
    while (Signalled(f.quarter)) ++quarters;
    EXPECT_EQ(quarters, 3);
}

TEST(AudioNotifyTest, PositionsAreSetOnlyWhileStopped) {
    NotifyFixture f;
    f.buffer->Play(0);
    std::vector<platform::AudioNotifyPosition> none;
    EXPECT_FALSE(f.buffer->SetNotificationPositions(none, false));
    f.buffer->Stop();
    EXPECT_TRUE(f.buffer->SetNotificationPositions(none, false));
    // Position 64 equals the buffer size, one past the last valid byte. The buffer is stopped
    // here, so the range is the reason for the refusal.
    std::vector<platform::AudioNotifyPosition> beyond{{64, &f.end}};
    EXPECT_FALSE(f.buffer->SetNotificationPositions(beyond, false));
}

TEST(AudioNotifyTest, ConsumersAreWaitedForOnlyWithAHandshake) {
    NotifyFixture f;
    std::vector<platform::AudioNotifyPosition> positions{{16, &f.quarter}};
    ASSERT_TRUE(f.buffer->SetNotificationPositions(positions, true));
    f.buffer->Play(platform::DSBPLAY_LOOPING);
    Mix(*f.mixer, 8);
    // The consumer takes its notifications before it reports them handled. In the opposite order
    // the main thread could wake early and take the pass itself, and its check for zero would
    // fail.
    std::thread consumer([&] {
        ASSERT_TRUE(f.quarter.Wait());
        EXPECT_EQ(f.buffer->TakeNotifications(), 1u);
        f.buffer->NotificationsHandled();
    });
    f.mixer->WaitForConsumers(10000);
    EXPECT_EQ(f.buffer->TakeNotifications(), 0u);
    consumer.join();
    // A consumer that never answers loses its handshake after the time-out.
    Mix(*f.mixer, 16);
    f.mixer->WaitForConsumers(1);
    f.mixer->WaitForConsumers(10000);  // returns at once now
}

}  // namespace
