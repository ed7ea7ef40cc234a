// The streaming buffer on the headless sound card: what it plays, sample
// for sample, once, looped and for n further passes; restarts and stops;
// streams that end early; creation failures; destruction under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/AudioMixer.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "sound/DSound.h"
#include "sound/OggDecoder.h"
#include "sound/SoundBuffer.h"
#include "support/SoundTestKit.h"

namespace {

// 3/16 of the 176400 bytes in a second are 33075 bytes, rounded up to the next whole 4-byte frame:
// 33076 bytes or 8269 frames.
constexpr uint32_t CHUNK_FRAMES = 8269;  // 3/16 s of 44,100 Hz in whole frames
// Ten milliseconds at 44100 Hz, the step in which the tests count the virtual clock.
constexpr uint32_t SLICE_FRAMES = 441;

// A decoder and its buffer over one file of a temporary folder; the buffer
// goes first.
struct Stream {
    // Members are destroyed from last to first, so the buffer and its refill thread are gone
    // before the decoder that the thread reads from.
    CSoundFolder folder;
    COggDecoder decoder;
    CSoundBuffer buffer;
    std::vector<int16_t> reference;  // the decoded sound as the mixer plays it

    explicit Stream(const std::vector<uint8_t>& ogg, int loops = 0) {
        folder.Write("se/s.ogg", ogg);
        EXPECT_TRUE(decoder.Open(folder.EnginePath("se/s.ogg")));
        EXPECT_TRUE(decoder.SetLoopCount(loops));
        EXPECT_TRUE(buffer.Create(g_dsound, &decoder));
        // Held as stereo even for a mono file, because the capture always has two values per frame
        // and ExpectPasses counts on that.
        reference = AsStereo(DecodeReference(ogg));
    }
};

// The slice (in ms of virtual time) after which a sound of `frames`
// frames, started at time 0, has stopped: the refill thread stops it at the
// first chunk boundary after its last sound.
uint32_t StopTimeMs(uint32_t frames) {
    // Rounds up to whole chunks, then to whole slices. 1000 frames end in the first chunk, at
    // 8269, which lies in the 19th slice, so the result is 190 ms. 176400 frames need 22 chunks,
    // or 181918 frames, and give 4130 ms.
    const uint32_t boundary = (frames + CHUNK_FRAMES - 1) / CHUNK_FRAMES * CHUNK_FRAMES;
    return (boundary + SLICE_FRAMES - 1) / SLICE_FRAMES * 10;
}

void ExpectSilent(const std::vector<int16_t>& samples, const char* what) {
    // Counted first and checked once, so a loud stretch gives one failure and not one for each
    // sample.
    size_t loud = 0;
    for (int16_t s : samples) loud += s != 0;
    EXPECT_EQ(loud, 0u) << what;
}

// The capture from `from` holds the reference `passes` times in a row.
void ExpectPasses(const std::vector<int16_t>& reference, size_t from, int passes) {
    const size_t frames = reference.size() / 2;
    for (int pass = 0; pass < passes; ++pass) {
        // Captured takes its start and length in frames, while the vectors hold two values per
        // frame. Pass n begins exactly n * frames after the first, so a gap or an overlap of a
        // single frame shows as a difference.
        const auto got = Captured(from + pass * frames, frames);
        // The sizes must agree before the loop below, which checks its index against `got` only.
        ASSERT_EQ(got.size(), reference.size()) << "pass " << pass;
        size_t firstDiff = 0;
        while (firstDiff < got.size() && got[firstDiff] == reference[firstDiff]) ++firstDiff;
        EXPECT_EQ(firstDiff, got.size()) << "pass " << pass << " differs at sample " << firstDiff;
    }
}

class SoundBufferTest : public SoundTest {};

struct OnceCase {
    uint32_t frames;
    const char* name;
};

// SoundTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second fixture base.
class SoundBufferOnceTest : public SoundTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(SoundBufferOnceTest, PlaysOnceAndStopsAtTheNextChunkBoundary) {
    const uint32_t frames = GetParam().frames;
    Stream s(WriteOggToMemory(Tone(frames)));
    EXPECT_EQ(s.buffer.GetChunkBytes(), CHUNK_FRAMES * 4);
    ASSERT_TRUE(s.buffer.Play());
    const uint32_t stopMs = StopTimeMs(frames);
    // Stops one slice short of the expected end, so this check and the next one fix the stop to a
    // single 10 ms slice. For 1000 frames the buffer still plays at 180 ms, though its sound ended
    // at about 23 ms.
    platform::headless::AdvanceClock(stopMs - 10);
    EXPECT_TRUE(s.buffer.IsPlaying());
    platform::headless::AdvanceClock(10);
    EXPECT_FALSE(s.buffer.IsPlaying());
    // Runs on after the stop, so that old data replayed from the buffer would be captured.
    platform::headless::AdvanceClock(500);
    ExpectPasses(s.reference, 0, 1);
    ExpectSilent(Captured(frames, 100000), "after the sound");
}

// The lengths sit around chunk edges: inside the first chunk, exactly on its end, and 15 * 8269 +
// 7 = 124042 frames, where 7 frames open a sixteenth chunk and the stop waits for its end at
// 132304.
INSTANTIATE_TEST_SUITE_P(Lengths, SoundBufferOnceTest,
                         ::testing::Values(OnceCase{1000, "short"}, OnceCase{CHUNK_FRAMES, "one_chunk"},
                                           OnceCase{CHUNK_FRAMES * 15 + 7, "fifteen_chunks"},
                                           OnceCase{176400, "longer_than_the_buffer"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
    uint32_t frames;
    int loops;  // further passes
};

class SoundBufferLoopTest : public SoundTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SoundBufferLoopTest, EachFurtherPassFollowsWithoutAGap) {
    const LoopCase c = GetParam();
    Stream s(WriteOggToMemory(Tone(c.frames)), c.loops);
    ASSERT_TRUE(s.buffer.Play());
    // Only the total is rounded up to a chunk, not each pass. 3000 frames with 2 further passes
    // make 9000, which end in the second chunk and stop at 380 ms.
    const uint32_t all = c.frames * (c.loops + 1);
    platform::headless::AdvanceClock(StopTimeMs(all) - 10);
    EXPECT_TRUE(s.buffer.IsPlaying());
    platform::headless::AdvanceClock(10);
    EXPECT_FALSE(s.buffer.IsPlaying());
    platform::headless::AdvanceClock(300);
    ExpectPasses(s.reference, 0, c.loops + 1);
    ExpectSilent(Captured(all, 100000), "after the last pass");
}

// 3000 frames put the turn from one pass to the next inside a chunk, 8269 put it exactly on a
// chunk edge, and the longer sounds spread each pass over several chunks.
INSTANTIATE_TEST_SUITE_P(Table, SoundBufferLoopTest,
                         ::testing::Values(LoopCase{3000, 1}, LoopCase{3000, 2}, LoopCase{CHUNK_FRAMES, 2},
                                           LoopCase{20000, 5}, LoopCase{176400, 2}));

TEST_F(SoundBufferTest, AnEndlessLoopNeverStopsByItself) {
    for (uint32_t frames : {5000u, 150000u}) {
        // The second round checks from frame 0 again, so the first round's sound must be gone.
        platform::headless::ClearCapturedAudio();
        Stream s(WriteOggToMemory(Tone(frames)), -1);
        ASSERT_TRUE(s.buffer.Play());
        // Enough passes for more than 600000 frames: 121 of the short sound, 5 of the long one.
        const int passes = static_cast<int>(600000 / frames) + 1;
        // Dividing by 44 and not 44.1 frames per millisecond overstates the time a little, so the
        // last pass is complete. 121 * 5000 / 44 + 500 gives 14250 ms.
        platform::headless::AdvanceClock(passes * frames / 44 + 500);
        EXPECT_TRUE(s.buffer.IsPlaying()) << frames;
        ExpectPasses(s.reference, 0, passes);
        s.buffer.Stop();
    }
}

TEST_F(SoundBufferTest, PlayRestartsAPlayingSoundFromItsBeginning) {
    Stream s(WriteOggToMemory(Tone(100000)));
    ASSERT_TRUE(s.buffer.Play());
    // 500 ms are 22050 frames, the place where the first play is cut off and the second begins.
    platform::headless::AdvanceClock(500);
    ASSERT_TRUE(s.buffer.Play());
    platform::headless::AdvanceClock(3000);
    ExpectPasses(std::vector<int16_t>(s.reference.begin(), s.reference.begin() + 22050 * 2), 0, 1);
    // The restarted sound begins at its first sample directly after the cut, with nothing left
    // over from the first play and no silence between.
    ExpectPasses(s.reference, 22050, 1);
    EXPECT_FALSE(s.buffer.IsPlaying());
}

TEST_F(SoundBufferTest, StopSilencesAndPlayStartsOver) {
    Stream s(WriteOggToMemory(Tone(50000)), -1);
    ASSERT_TRUE(s.buffer.Play());
    platform::headless::AdvanceClock(300);
    ASSERT_TRUE(s.buffer.Stop());
    EXPECT_FALSE(s.buffer.IsPlaying());
    platform::headless::AdvanceClock(200);
    // 300 ms of sound end at frame 13230, and the 200 ms of silence after them are 8820 frames.
    // Play therefore begins again at 22050, from the start of the stream.
    ExpectSilent(Captured(13230, 8820), "while stopped");
    ASSERT_TRUE(s.buffer.Play());
    platform::headless::AdvanceClock(2000);
    ExpectPasses(s.reference, 22050, 1);
}

TEST_F(SoundBufferTest, TheVolumeScalesWhatIsPlayed) {
    Stream s(WriteOggToMemory(Tone(20000)));
    // In hundredths of a decibel, so -602 is about half the amplitude.
    ASSERT_TRUE(s.buffer.SetVolume(-602));
    int32_t volume = 0;
    ASSERT_TRUE(s.buffer.GetVolume(&volume));
    EXPECT_EQ(volume, -602);
    // Values above 0 would amplify and are refused. The samples compared below show that -602
    // still applies afterwards.
    EXPECT_FALSE(s.buffer.SetVolume(100));
    ASSERT_TRUE(s.buffer.Play());
    platform::headless::AdvanceClock(1000);
    const int64_t gain = platform::VolumeToGain(-602);
    std::vector<int16_t> scaled;
    // The gain is fixed-point with 65536 as full volume. The shift rounds down and not toward
    // zero, so at about half volume a sample of -1 stays -1 while 1 becomes 0.
    for (int16_t v : s.reference) scaled.push_back(static_cast<int16_t>((v * gain) >> 16));
    ExpectPasses(scaled, 0, 1);
}

TEST_F(SoundBufferTest, AMonoStreamAtHalfRatePlaysForItsDuration) {
    Stream s(WriteOggToMemory(Tone(22050, 22050, 1)));
    ASSERT_TRUE(s.buffer.Play());
    platform::headless::AdvanceClock(1500);
    EXPECT_FALSE(s.buffer.IsPlaying());
    const auto all = platform::headless::CapturedAudio();
    // The last frame with any sound. The capture interleaves left and right, so value i belongs to
    // frame i / 2.
    size_t last = 0;
    for (size_t i = 0; i < all.size(); i += 2) {
        EXPECT_EQ(all[i], all[i + 1]) << "mono on both sides";
        if (all[i] != 0) last = i / 2;
    }
    // 22050 frames at 22050 Hz last one second, which is 44100 frames of output. The margin allows
    // for quiet samples at the end of the tone.
    EXPECT_NEAR(static_cast<double>(last), 44100.0, 100.0);
}

TEST_F(SoundBufferTest, AStreamThatEndsEarlyStops) {
    auto ogg = WriteOggToMemory(Tone(441000));
    for (size_t i = ogg.size() / 3; i < ogg.size() / 2; ++i) ogg[i] ^= 0x5A;
    for (int loops : {0, 2}) {
        platform::headless::ClearCapturedAudio();
        Stream s(ogg, loops);
        // The decoder still states the full length, which is what makes a stop that relies on it
        // wrong for this stream.
        ASSERT_EQ(s.decoder.GetTotalSamples(), 441000u);
        ASSERT_TRUE(s.buffer.Play());
        // A buffer that waited for the stated 441000 frames would stop at 10130 ms at the
        // earliest, so it would still be playing now.
        platform::headless::AdvanceClock(10000);
        EXPECT_FALSE(s.buffer.IsPlaying()) << "a wait for this sound must end; loops " << loops;
    }
}

// A decoder that states a length but gives only `yield` frames of a
// constant sample, and can be told to refuse seeks.
class CShortDecoder : public CDecoder {
public:
    CShortDecoder(uint32_t yield, bool seekFails) : yield(yield), seekFails(seekFails) {}
    void Close() override {}
    bool IsOpen() override { return true; }
    bool Read(void* dst, uint32_t bytes, uint32_t* bytesRead) override {
        // `position` never exceeds `yield`, because reads stop there and Seek clamps to it, so the
        // unsigned subtraction cannot wrap.
        const uint32_t frames = std::min(bytes / 4, yield - position);
        int16_t* out = static_cast<int16_t*>(dst);
        std::fill(out, out + frames * 2, int16_t{1000});
        position += frames;
        // Only a short read raises the flag. A read that takes exactly the last frames leaves it
        // clear, and the next one, giving 0 bytes, sets it.
        if (frames * 4 < bytes) end = true;
        if (bytesRead) *bytesRead = frames * 4;
        return true;
    }
    bool Seek(uint32_t sample) override {
        // Even when seeks are refused, one to the current position succeeds. The first Play can
        // therefore go to sample 0, while the return from the end fails.
        if (seekFails && sample != position) return false;
        position = std::min(sample, yield);
        end = false;
        return true;
    }
    uint32_t Tell() override { return position; }
    bool IsEnd() override { return end; }
    platform::WaveFormat GetFormat(platform::WaveFormat* f) override {
        const platform::WaveFormat format{platform::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16};
        if (f) *f = format;
        return format;
    }
    // Stated without regard to `yield`, so a buffer that trusts the length and one that watches
    // the reads behave differently.
    uint32_t GetTotalSamples() override { return 100000; }
    uint32_t GetLoopStart() override { return 0; }
    uint32_t GetLoopEnd() override { return 100000; }
    int GetLoopCount() override { return -1; }
    bool IsLong() override { return true; }

private:
    uint32_t yield;
    bool seekFails;
    uint32_t position = 0;
    bool end = false;
};

// A decoder that cannot seek at all, not even to its start, and counts
// what is asked of it.
class CUnseekableDecoder : public CShortDecoder {
public:
    CUnseekableDecoder() : CShortDecoder(3000, true) {}
    bool Read(void* dst, uint32_t bytes, uint32_t* bytesRead) override {
        ++reads;
        return CShortDecoder::Read(dst, bytes, bytesRead);
    }
    // Refuses the seek to the current position too, which the base class would allow.
    bool Seek(uint32_t) override { return false; }
    int reads = 0;
};

TEST_F(SoundBufferTest, APlayWhoseSeekToTheStartFailsDecodesNothingAndStops) {
    CUnseekableDecoder decoder;
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(g_dsound, &decoder));
    buffer.Play();
    // StopTimeMs(1) is 190 ms, the end of the first chunk, the earliest stop that the refill
    // thread makes.
    platform::headless::AdvanceClock(StopTimeMs(1));
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(decoder.reads, 0) << "a stream that cannot go to its start has ended";
    ExpectSilent(Captured(0, 100000), "nothing to play");
}

TEST_F(SoundBufferTest, AnEndlessLoopOverAStreamThatGivesNothingStops) {
    // Every seek succeeds and every read gives 0 bytes, so an endless loop would go round without
    // filling anything. A pass that yields nothing has to end it.
    CShortDecoder decoder(0, false);
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(g_dsound, &decoder));
    ASSERT_TRUE(buffer.Play());
    platform::headless::AdvanceClock(StopTimeMs(1));
    EXPECT_FALSE(buffer.IsPlaying());
    ExpectSilent(Captured(0, 100000), "nothing to play");
}

TEST_F(SoundBufferTest, AnEndlessLoopThatCannotSeekBackPlaysOnceAndStops) {
    CShortDecoder decoder(3000, true);
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(g_dsound, &decoder));
    ASSERT_TRUE(buffer.Play());
    platform::headless::AdvanceClock(StopTimeMs(3000));
    EXPECT_FALSE(buffer.IsPlaying());
    // The decoder gives the constant 1000 on both channels, so the expected pass can be written
    // out without a reference.
    ExpectPasses(std::vector<int16_t>(3000 * 2, 1000), 0, 1);
    ExpectSilent(Captured(3000, 100000), "after the only pass");
}

TEST_F(SoundBufferTest, AnEndlessLoopOverAShortStreamRepeatsWhatItGives) {
    CShortDecoder decoder(3000, false);
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(g_dsound, &decoder));
    ASSERT_TRUE(buffer.Play());
    platform::headless::AdvanceClock(2000);
    EXPECT_TRUE(buffer.IsPlaying());
    // The passes follow each other every 3000 frames, as given, and not every 100000, as stated.
    // 20 passes are 60000 of the 88200 frames played in 2000 ms.
    ExpectPasses(std::vector<int16_t>(3000 * 2, 1000), 0, 20);
}

TEST_F(SoundBufferTest, ARefillThreadThatCannotStartLeavesNoBuffer) {
    CSoundFolder folder;
    folder.Write("a.ogg", WriteOggToMemory(Tone(5000)));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("a.ogg")));
    CSoundBuffer buffer;
    SetRefillThreadFailure(true);
    EXPECT_FALSE(buffer.Create(g_dsound, &decoder));
    // The switch lies outside the buffer, so it is turned off before the later Create, which must
    // succeed.
    SetRefillThreadFailure(false);
    EXPECT_FALSE(buffer.IsCreated());
    // Without a buffer the calls report failure and do nothing, so a caller may use them after a
    // failed Create.
    EXPECT_FALSE(buffer.Play());
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_FALSE(buffer.SetVolume(0));
    ASSERT_TRUE(buffer.Create(g_dsound, &decoder)) << "nothing half-made stands in the way";
    EXPECT_TRUE(buffer.Play());
    EXPECT_FALSE(buffer.Create(g_dsound, &decoder)) << "a buffer plays one decoder";
}

TEST_F(SoundBufferTest, CreationNeedsADevice) {
    CSoundFolder folder;
    folder.Write("a.ogg", WriteOggToMemory(Tone(5000)));
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder.EnginePath("a.ogg")));
    CDSound none;
    CSoundBuffer buffer;
    // A CDSound that was never set up has no device. Each refusal leaves the buffer uncreated.
    EXPECT_FALSE(buffer.Create(none, &decoder));
    EXPECT_FALSE(buffer.Create(g_dsound, nullptr));
    EXPECT_FALSE(buffer.IsCreated());
}

TEST_F(SoundBufferTest, DestroyingWhileTheRefillThreadWorksWaitsForIt) {
    CSoundFolder folder;
    folder.Write("a.ogg", WriteOggToMemory(Tone(200000)));
    // Shared between the two threads, hence atomic: the clock thread looks at it before each 10 ms
    // step.
    std::atomic<bool> quit{false};
    // Another thread moves the clock, so refills run while buffers go.
    std::thread clock([&] {
        while (!quit.load()) platform::headless::AdvanceClock(10);
    });
    for (int round = 0; round < 40; ++round) {
        auto decoder = std::make_unique<COggDecoder>();
        ASSERT_TRUE(decoder->Open(folder.EnginePath("a.ogg")));
        // Looping endlessly keeps the refill thread supplied with work for as long as the buffer
        // lives.
        decoder->SetLoopCount(-1);
        auto buffer = std::make_unique<CSoundBuffer>();
        ASSERT_TRUE(buffer->Create(g_dsound, decoder.get()));
        ASSERT_TRUE(buffer->Play());
        // Gives up the processor 0 to 6 times, so the destruction meets the refill thread at
        // different points of its work.
        for (int spin = 0; spin < round % 7; ++spin) std::this_thread::yield();
        // The buffer has to go first. Its destructor waits for the refill thread, which may be
        // reading from the decoder that is freed next.
        buffer.reset();
        decoder.reset();
    }
    quit = true;
    // Joined only after `quit` is set, or the wait would not end. A std::thread destroyed without
    // a join terminates the program.
    clock.join();
}

}  // namespace
