// The sound channels: loading from their folders, the device's start-up,
// the volume scale, playing once and looped, and the fades of music and
// sound effects measured on the captured output.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/Dialogs.h"
#include "sound/Channels.h"
#include "sound/DSound.h"
#include "sound/SoundBuffer.h"
#include "support/SoundTestKit.h"
#include "tools/fixtures/PackdatWriter.h"

namespace {

// At 44,100 frames a second, 441 frames last 10 ms. The capture is interleaved stereo, so one
// slice is 882 samples.
constexpr uint32_t SLICE_FRAMES = 441;  // one 10 ms slice of the headless mixer

struct VolumeCase {
    int percent;
    int32_t volume;
};

class PercentToVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(PercentToVolumeTest, MapsPercentToHundredthsOfADecibel) {
    EXPECT_EQ(PercentToVolume(GetParam().percent), GetParam().volume);
}

// The expected value is 2000 * log10(percent / 100), cut toward zero: 50 gives -602.06 and so
// -602, and 99 gives -8.7 and so -8, where rounding would give -9. Zero has no logarithm and maps
// to the floor of -10000. Inputs outside 0 to 100 act like the nearer end.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentToVolumeTest,
    ::testing::Values(VolumeCase{0, -10000}, VolumeCase{1, -4000}, VolumeCase{10, -2000},
                      VolumeCase{25, static_cast<int32_t>(2000 * std::log10(0.25))},
                      VolumeCase{50, static_cast<int32_t>(2000 * std::log10(0.5))}, VolumeCase{50, -602},
                      VolumeCase{99, -8}, VolumeCase{100, 0}, VolumeCase{-5, -10000}, VolumeCase{150, 0}));

// Channels over a game folder holding bgm\, se\ and voice\ files.
class ChannelTest : public SoundTest {
protected:
    // The volumes, fade targets and enable flags are globals that outlive a test, so each test
    // starts by putting them back. Otherwise a fade target set by one test would steer the fades
    // of the next.
    void SetUp() override {
        SoundTest::SetUp();
        for (auto* v : {&g_bgmVolume, &g_bgmFadeTarget, &g_seVolume, &g_seFadeTarget, &g_voiceVolume}) {
            *v = SOUND_DEFAULT_VOLUME;
        }
        g_bgmEnabled = g_seEnabled = g_voiceEnabled = 1;
        tone = WriteOggToMemory(Tone(132300));  // 3 s
        folder.Write("bgm/tone.ogg", tone);
        folder.Write("se/tone.ogg", tone);
        folder.Write("voice/tone.ogg", tone);
        // The short sound exists in the sound-effect folder alone, so a load through another kind
        // shows whether that kind keeps to its own folder. Its 2,000 frames last about 45 ms.
        folder.Write("se/blip.ogg", WriteOggToMemory(Tone(2000)));
        // The reference is decoded from the same Ogg data the channels play, not taken from the
        // raw tone. Vorbis is lossy, so the raw samples would differ from the output even at full
        // volume.
        reference = DecodeReference(tone).samples;
    }

    // A test may leave a kind switched off, and the flags would carry over into tests of other
    // suites in the same process.
    void TearDown() override {
        g_bgmEnabled = g_seEnabled = g_voiceEnabled = 1;
        SoundTest::TearDown();
    }

    // The gain of each 10 ms slice of the capture, against the tone started
    // at frame 0, in percent.
    std::vector<double> SlicePercents(size_t slices) {
        // The result holds only if the sound was started before the clock moved, since slice k of
        // the capture is set against slice k of the reference. The reference lasts 3 s, so at most
        // 300 slices can be asked for.
        std::vector<double> out;
        const auto captured = Captured(0, slices * SLICE_FRAMES);
        for (size_t k = 0; k < slices; ++k) {
            // Summing magnitudes over a whole slice evens out the rounding of single samples. A
            // tone played at a quarter of its amplitude gives a ratio near 25.
            double got = 0, want = 0;
            // The factor 2 turns frames into interleaved samples: slice 3 covers samples 2646 to
            // 3527.
            for (size_t i = k * SLICE_FRAMES * 2; i < (k + 1) * SLICE_FRAMES * 2; ++i) {
                got += std::abs(captured[i]);
                want += std::abs(reference[i]);
            }
            out.push_back(100.0 * got / want);
        }
        return out;
    }

    CSoundFolder folder;
    std::vector<uint8_t> tone;
    std::vector<int16_t> reference;
};

// Directories in the name are dropped at either kind of slash. The folder "elsewhere" is never
// written, so that load can succeed only from bgm.
TEST_F(ChannelTest, EachKindLoadsTheFilePartOfANameFromItsFolder) {
    CBgm bgm;
    EXPECT_TRUE(bgm.Load("elsewhere\\deeper/tone.ogg"));
    EXPECT_TRUE(bgm.AfterOpen());
    CSe se;
    EXPECT_TRUE(se.Load("blip.ogg"));
    CVoice voice;
    EXPECT_TRUE(voice.Load("voice\\tone.ogg"));
    CBgm notMusic;
    EXPECT_FALSE(notMusic.Load("blip.ogg")) << "the sound-effect file is not in the music folder";
    // A channel whose load failed has nothing to play and says so by returning false.
    EXPECT_FALSE(notMusic.Play(true));
    EXPECT_TRUE(platform::headless::MessageBoxLog().empty()) << "a missing file fails silently";
}

// The name packed.ogg is written into bgm.dat and not into the bgm folder, so a successful load
// proves that the archive was searched.
TEST_F(ChannelTest, ASoundInTheFoldersArchivePlaysLikeTheLooseFile) {
    CPackdatWriter writer;
    writer.Add("packed.ogg", tone);
    folder.Write("bgm.dat", writer.Build());
    CBgm bgm;
    ASSERT_TRUE(bgm.Load("packed.ogg"));
    // Full volume is an attenuation of 0, which is what allows the exact comparison below in place
    // of a tolerance.
    bgm.SetBgmVolume(100);
    ASSERT_TRUE(bgm.Play(false));
    platform::headless::AdvanceClock(1000);
    // One second is 44,100 frames, hence 88,200 stereo samples.
    EXPECT_EQ(Captured(0, 44100), std::vector<int16_t>(reference.begin(), reference.begin() + 88200));
}

TEST_F(ChannelTest, PlayingOnceEndsAndLoopingGoesOn) {
    CSe once;
    ASSERT_TRUE(once.Load("blip.ogg"));
    CBgm looped;
    ASSERT_TRUE(looped.Load("tone.ogg"));
    CVoice voice;
    ASSERT_TRUE(voice.Load("blip.ogg") == false);  // voices come from the voice folder only
    ASSERT_TRUE(voice.Load("tone.ogg"));
    EXPECT_TRUE(once.IsStopped()) << "loaded, not yet played";
    ASSERT_TRUE(once.Play(false));
    ASSERT_TRUE(looped.Play(true));
    ASSERT_TRUE(voice.Play(false));
    EXPECT_FALSE(once.IsStopped());
    // The effect lasts about 45 ms, so 300 ms is well past its end but still inside the 3 s voice.
    platform::headless::AdvanceClock(300);
    EXPECT_TRUE(once.IsStopped()) << "shortly after its end";
    EXPECT_FALSE(voice.IsStopped());
    platform::headless::AdvanceClock(10000);
    EXPECT_TRUE(voice.IsStopped());
    EXPECT_TRUE(looped.Stop());
    EXPECT_TRUE(looped.Stop()) << "stopping a stopped sound is fine";
    // A channel that never loaded anything counts as stopped and can be stopped, but playing it
    // fails.
    CSe empty;
    EXPECT_TRUE(empty.IsStopped());
    EXPECT_TRUE(empty.Stop());
    EXPECT_FALSE(empty.Play(false));
    EXPECT_EQ(empty.Unsupported(), 0);
}

TEST_F(ChannelTest, PlayUsesTheKindsVolume) {
    // The volume is stored through the class before a channel exists, and the channel must pick it
    // up when played. 25 percent becomes -1204 hundredths of a decibel, which is a gain of about
    // 0.25.
    CSe::StoreSeVolume(25);
    CSe se;
    ASSERT_TRUE(se.Load("tone.ogg"));
    ASSERT_TRUE(se.Play(false));
    platform::headless::AdvanceClock(200);
    for (double p : SlicePercents(15)) EXPECT_NEAR(p, 25.0, 0.3);
    // Times are in seconds: 132,300 frames at 44,100 a second make 3.0.
    EXPECT_NEAR(se.GetTotalTime(), 3.0, 1e-9);
    EXPECT_GT(se.GetTimePosition(), 0.0);
}

TEST_F(ChannelTest, VolumeSettersClampAndStore) {
    CBgm bgm;
    // Nothing is loaded here, yet the setting is still stored, clamped to 0 to 100, because it
    // belongs to the kind and not to the one channel.
    bgm.SetBgmVolume(120);
    EXPECT_EQ(g_bgmVolume.load(), 100);
    CSe::StoreSeVolume(-3);
    EXPECT_EQ(g_seVolume.load(), 0);
    CVoice::StoreVoiceVolume(70);
    EXPECT_EQ(g_voiceVolume.load(), 70);
    CBgm::StoreBgmVolume(40);
    EXPECT_EQ(g_bgmVolume.load(), 40);
    EXPECT_TRUE(bgm.SetVolume(30)) << "always true, also without a buffer";
}

// Being disabled is not an error for Play, which returns true without sounding. The fades do tell
// the caller, with -1 where a started fade gives 0.
TEST_F(ChannelTest, ADisabledKindPlaysNothingAndDoesNotFade) {
    g_bgmEnabled = 0;
    CBgm bgm;
    ASSERT_TRUE(bgm.Load("tone.ogg"));
    EXPECT_TRUE(bgm.Play(true));
    EXPECT_EQ(bgm.FadeIn(100), -1);
    EXPECT_EQ(bgm.FadeOut(100), -1);
    platform::headless::AdvanceClock(100);
    for (double p : SlicePercents(10)) EXPECT_EQ(p, 0.0);
}

// Two causes lead to the same message: a file with three channels, and a refill thread that cannot
// start. Each failed load adds one box.
TEST_F(ChannelTest, ABufferThatCannotBeMadeIsReportedOnce) {
    folder.Write("se/three.ogg", WriteOggToMemory(Tone(5000, 44100, 3)));
    CSe se;
    EXPECT_FALSE(se.Load("three.ogg"));
    SetRefillThreadFailure(true);
    CSe other;
    EXPECT_FALSE(other.Load("blip.ogg"));
    // The failure is switched off before the ASSERT below, which leaves the test body when it
    // fails and would skip a later reset.
    SetRefillThreadFailure(false);
    const auto boxes = platform::headless::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Error:OggOpen");
    EXPECT_EQ(boxes[0].text, "\"" + folder.EnginePath("se\\") + "three.ogg\"のSoundBufferを作れなかった");
    EXPECT_EQ(boxes[1].text, "\"" + folder.EnginePath("se\\") + "blip.ogg\"のSoundBufferを作れなかった");
    EXPECT_FALSE(se.Play(false));
}

// The entries are left in different states on purpose: playing and fading, created but never
// loaded, fading without having been played, and looping. Deletion has to cope with each.
TEST_F(ChannelTest, ChannelTablesAreClearedAndDeleted) {
    ClearSoundChannels();
    g_bgm = new CBgm;
    g_bgm->Load("tone.ogg");
    g_bgm->Play(true);
    g_bgm->FadeOut(5000);
    g_se[0] = new CSe;
    g_se[9] = new CSe;
    g_se[9]->Load("tone.ogg");
    g_se[9]->FadeIn(5000);
    g_voice[19] = new CVoice;
    g_voice[19]->Load("tone.ogg");
    g_voice[19]->Play(true);
    platform::headless::AdvanceClock(100);
    DeleteSoundChannels();
    EXPECT_EQ(g_bgm, nullptr);
    for (CSe* se : g_se) EXPECT_EQ(se, nullptr);
    for (CVoice* voice : g_voice) EXPECT_EQ(voice, nullptr);
    platform::headless::AdvanceClock(100);  // no tick of a deleted channel runs
}

// The one delete of an entry, which every screen and the engine use: a
// fading, playing channel is silenced and its entry emptied, the entries
// beside it are kept, and an empty entry or a slot outside the table is
// left alone.
TEST_F(ChannelTest, DeletingOneEntryEmptiesItAndKeepsTheOthers) {
    ClearSoundChannels();
    g_bgm = new CBgm;
    ASSERT_TRUE(g_bgm->Load("tone.ogg"));
    g_bgm->Play(true);
    g_bgm->FadeOut(5000);
    // Two effects in the same state are needed, so that one can be deleted while its neighbour
    // keeps playing and fading.
    for (int slot : {2, 3}) {
        g_se[slot] = new CSe;
        ASSERT_TRUE(g_se[slot]->Load("tone.ogg"));
        g_se[slot]->Play(true);
        g_se[slot]->FadeIn(5000);
    }
    g_voice[0] = new CVoice;
    ASSERT_TRUE(g_voice[0]->Load("tone.ogg"));
    g_voice[0]->Play(true);
    platform::headless::AdvanceClock(100);

    DeleteSeChannel(2);
    EXPECT_EQ(g_se[2], nullptr);
    EXPECT_NE(g_se[3], nullptr);
    // SE_CHANNELS is the first index past the table. Slot 2 was emptied just above, so it tests a
    // repeated delete.
    for (int slot : {-1, SE_CHANNELS, 2}) DeleteSeChannel(slot);  // outside the table, or already empty
    for (int slot : {-1, VOICE_CHANNELS, 1}) DeleteVoiceChannel(slot);
    EXPECT_NE(g_voice[0], nullptr);
    DeleteVoiceChannel(0);
    EXPECT_EQ(g_voice[0], nullptr);
    DeleteBgmChannel();
    EXPECT_EQ(g_bgm, nullptr);
    DeleteBgmChannel();
    platform::headless::AdvanceClock(100);  // no fade tick of a deleted channel runs
    EXPECT_NE(g_se[3], nullptr);
    // The test made the remaining channel with new, and the table entry is its owner, so it is
    // deleted here before the test ends.
    DeleteSoundChannels();
}

// This test does not use the sound fixture, as it needs to control the device's start itself. It
// therefore selects the backend, empties the message log and releases any device first.
TEST(SoundDeviceTest, AMissingDeviceIsReportedOnceAndTheGameGoesOnSilently) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::ClearMessageBoxes();
    g_dsound.Release();
    // A start without a window fails before any box is shown, unlike the missing device below.
    EXPECT_FALSE(InitDirectSound(nullptr));
    EXPECT_TRUE(platform::headless::MessageBoxLog().empty());
    platform::headless::SetAudioDeviceAvailable(false);
    EXPECT_FALSE(InitDirectSound(FakeWindow()));
    // The window is remembered even though the start failed.
    EXPECT_EQ(g_soundWindow, FakeWindow());
    const auto boxes = platform::headless::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "DirectSound初期化失敗");
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(boxes[0].type, platform::MB_OK);
    {
        // The inner scope destroys the channel while there is still no device, before the device
        // is made available again.
        CSoundFolder folder;
        folder.Write("bgm/a.ogg", WriteOggToMemory(Tone(2000)));
        CBgm bgm;
        EXPECT_FALSE(bgm.Load("a.ogg"));
        EXPECT_FALSE(bgm.Play(true));
        EXPECT_EQ(bgm.FadeIn(100), 0) << "a fade runs on a silent channel";
        bgm.StopFade();
    }
    EXPECT_EQ(platform::headless::MessageBoxLog().size(), 1u) << "no later box";
    platform::headless::SetAudioDeviceAvailable(true);
    // Only the address matters: it gives a window handle that differs from FakeWindow().
    static int otherWindow;
    const auto other = reinterpret_cast<platform::HWND>(&otherWindow);
    EXPECT_TRUE(InitDirectSound(FakeWindow()));
    EXPECT_TRUE(InitDirectSound(other)) << "a second start only changes the window";
    EXPECT_EQ(g_soundWindow, other);
    EXPECT_NE(g_dsound.GetDevice(), nullptr);
    EXPECT_EQ(platform::headless::MessageBoxLog().size(), 1u);
    g_dsound.Release();
}

struct CurveCase {
    const char* name;
    bool music;
    bool in;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class FadeCurveTest : public ChannelTest, public ::testing::WithParamInterface<CurveCase> {};

// A fade of 1,000 ms ticks every 10 ms; slice k of the capture plays at
// the level the tick at 10k ms set (the mixer's timer runs first at equal
// times).  Fading in follows the scenario's order: volume 0, fade, play.
TEST_P(FadeCurveTest, TheLevelChangesLinearlyOverTheDuration) {
    const CurveCase c = GetParam();
    // The kinds differ in their volume globals, which are set through the concrete types. The fade
    // itself is then driven through the shared base.
    std::unique_ptr<CFadeSound> channel;
    if (c.music) {
        auto bgm = std::make_unique<CBgm>();
        ASSERT_TRUE(bgm->Load("tone.ogg"));
        CBgm::StoreBgmVolume(60);
        // The target of 80 differs from the stored 60, so the final check can tell whether the
        // fade wrote the volume.
        g_bgmFadeTarget = 80;
        channel = std::move(bgm);
    } else {
        auto se = std::make_unique<CSe>();
        ASSERT_TRUE(se->Load("tone.ogg"));
        CSe::StoreSeVolume(60);
        g_seFadeTarget = 80;
        channel = std::move(se);
    }
    if (c.in) {
        // This silences the channel without changing the kind's stored volume. Play, coming after
        // FadeIn, must not bring the stored 60 back, or slice 0 would be heard.
        channel->SetVolume(0);
        EXPECT_EQ(channel->FadeIn(1000), 0);
        ASSERT_TRUE(channel->Play(true));
    } else {
        ASSERT_TRUE(channel->Play(true));
        EXPECT_EQ(channel->FadeOut(1000), 0);
    }
    platform::headless::AdvanceClock(1500);
    const auto percents = SlicePercents(140);
    for (size_t k = 0; k < percents.size(); ++k) {
        // The change since the start is cut to a whole percent. For k = 37 a fade in has reached
        // 29.6, so 29; a fade out has lost 22.2, so 22, and stands at 38.
        const double level = c.in ? std::floor(10.0 * k * 80 / 1000) : std::floor(10.0 * k * 60 / 1000);
        const double want = c.in ? (k <= 100 ? level : 80.0) : (k <= 100 ? 60.0 - level : 0.0);
        EXPECT_NEAR(percents[k], want, 0.6) << "slice " << k;
    }
    const int volume = (c.music ? g_bgmVolume : g_seVolume).load();
    if (c.in) {
        EXPECT_EQ(percents[0], 0.0) << "the fade starts from silence, without a blip";
        EXPECT_EQ(volume, 80) << "the target becomes the kind's volume";
    } else {
        EXPECT_EQ(volume, 60) << "a fade out leaves the volume setting alone";
        EXPECT_FALSE(channel->IsBufferStopped()) << "silent at the end, still playing";
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FadeCurveTest,
                         ::testing::Values(CurveCase{"music_in", true, true}, CurveCase{"music_out", true, false},
                                           CurveCase{"effect_in", false, true},
                                           CurveCase{"effect_out", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, AFadeOutStartedLaterTicksAtItsOwnPeriod) {
    CSe se;
    ASSERT_TRUE(se.Load("tone.ogg"));
    se.SetSeVolume(60);
    ASSERT_TRUE(se.Play(true));
    platform::headless::AdvanceClock(200);
    EXPECT_EQ(se.FadeOut(500), 0);
    platform::headless::AdvanceClock(800);
    const auto percents = SlicePercents(100);
    for (size_t k = 0; k < percents.size(); ++k) {
        // The fade ticks every 5 ms; slice k hears the tick at 10k + 5 ms.
        double want = 60.0;
        // The fade starts at 200 ms, which is slice 20. For k = 30 the elapsed time is 105 ms, the
        // loss is 12.6 cut to 12, and the expected level is 48. At k = 70 it is 505 ms, past the
        // end.
        const double elapsed = 10.0 * k + 5 - 200;
        if (k >= 20) want = elapsed > 500 ? 0.0 : 60.0 - std::floor(elapsed * 60 / 500);
        EXPECT_NEAR(percents[k], want, 0.6) << "slice " << k;
    }
    EXPECT_FALSE(se.IsStopped()) << "silent, still playing";
}

// With a duration of 0 the target is stored inside the FadeIn call itself, before the clock moves
// at all.
TEST_F(ChannelTest, AFadeOfNoDurationEndsAtOnce) {
    g_bgmFadeTarget = 70;
    CBgm bgm;
    ASSERT_TRUE(bgm.Load("tone.ogg"));
    EXPECT_EQ(bgm.FadeIn(0), 0);
    EXPECT_EQ(g_bgmVolume.load(), 70);
    ASSERT_TRUE(bgm.Play(true));
    platform::headless::AdvanceClock(100);
    bgm.SetBgmVolume(30);  // no tick of the ended fade overrides it
    platform::headless::AdvanceClock(200);
    const auto percents = SlicePercents(30);
    // The volume changes at 100 ms, right where slice 10 begins, so both loops leave that slice
    // out.
    for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(percents[k], 70.0, 0.6) << k;
    for (size_t k = 11; k < 30; ++k) EXPECT_NEAR(percents[k], 30.0, 0.6) << k;
}

struct EndCase {
    const char* name;
    bool fadeIn;
    uint32_t ms;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class FadeEndTest : public ChannelTest, public ::testing::WithParamInterface<EndCase> {};

// Toward a target of 0, from a volume of 0, and shorter than 100 ms: each
// fade ends after its duration and leaves the channel to later settings.
TEST_P(FadeEndTest, TheFadeEndsAfterItsDuration) {
    const EndCase c = GetParam();
    g_bgmFadeTarget = 0;
    CBgm bgm;
    ASSERT_TRUE(bgm.Load("tone.ogg"));
    // The fade in starts from 50 and sinks to its target of 0, while the fade out starts at 0 and
    // has nowhere to go. A fade that judged its end by the level alone could stop too early or not
    // at all.
    bgm.SetBgmVolume(c.fadeIn ? 50 : 0);
    ASSERT_TRUE(bgm.Play(true));
    EXPECT_EQ(c.fadeIn ? bgm.FadeIn(c.ms) : bgm.FadeOut(c.ms), 0);
    platform::headless::AdvanceClock(c.ms + 30);
    // The value is 0 for two reasons: a finished fade in stores its target, and a fade out keeps
    // the 0 set above.
    EXPECT_EQ(g_bgmVolume.load(), 0);
    // A tick still running after the end would pull the level away from 50 again.
    bgm.SetBgmVolume(50);
    platform::headless::AdvanceClock(200);
    const auto percents = SlicePercents((c.ms + 230) / 10);
    // For 300 ms the setting changes at 330 ms, in slice 33, so the check runs from slice 34 to
    // 52.
    for (size_t k = (c.ms + 40) / 10; k < percents.size(); ++k) EXPECT_NEAR(percents[k], 50.0, 0.6) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeEndTest,
                         ::testing::Values(EndCase{"in_to_zero", true, 300}, EndCase{"out_from_zero", false, 300},
                                           EndCase{"in_short", true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// The longer fades tick at a hundredth of their duration. For 50 ms that would be half a
// millisecond, so the period is held at 1 ms.
TEST_F(ChannelTest, AShortFadeTicksEveryMillisecondAndReachesItsTarget) {
    g_seFadeTarget = 40;
    CSe se;
    ASSERT_TRUE(se.Load("tone.ogg"));
    se.SetVolume(0);
    ASSERT_EQ(se.FadeIn(50), 0);
    ASSERT_TRUE(se.Play(false));
    platform::headless::AdvanceClock(300);
    const auto percents = SlicePercents(30);
    // The mixer's slice at 10k ms hears the tick at that millisecond, which
    // ran before it: level 10k * 40 / 50 (the mixer's timer came first).
    for (size_t k = 6; k < 30; ++k) EXPECT_NEAR(percents[k], 40.0, 0.6) << k;
    EXPECT_EQ(g_seVolume.load(), 40);
}

TEST_F(ChannelTest, StopFadeHoldsTheLevelReached) {
    g_bgmFadeTarget = 100;
    CBgm bgm;
    ASSERT_TRUE(bgm.Load("tone.ogg"));
    bgm.SetVolume(0);
    bgm.FadeIn(1000);
    bgm.Play(true);
    platform::headless::AdvanceClock(500);
    // Halfway through a 1,000 ms fade toward 100 the level is 50. The later 500 ms would carry it
    // on to 100 if a tick still ran.
    bgm.StopFade();
    platform::headless::AdvanceClock(500);
    const auto percents = SlicePercents(100);
    for (size_t k = 51; k < 100; ++k) EXPECT_NEAR(percents[k], 50.0, 0.6) << k;
    EXPECT_EQ(g_bgmVolume.load(), SOUND_DEFAULT_VOLUME) << "an unfinished fade sets no volume";
}

// Channels deleted while their refill threads fill and their fade ticks
// run on another thread, which moves the clock.
TEST_F(ChannelTest, DeletingChannelsWhileTheyStreamAndFadeIsClean) {
    std::atomic<bool> quit{false};
    std::thread clock([&] {
        while (!quit.load()) platform::headless::AdvanceClock(1);
    });
    // The rounds vary the timing: fades in last 0 to 203 ms, the effect alternates between looped
    // and once, up to four yields shift the moment of deletion, and every third round stops the
    // music's fade first.
    for (int round = 0; round < 30; ++round) {
        auto* bgm = new CBgm;
        ASSERT_TRUE(bgm->Load("tone.ogg"));
        bgm->SetVolume(0);
        bgm->FadeIn(static_cast<uint32_t>(round * 7));
        bgm->Play(true);
        auto* se = new CSe;
        ASSERT_TRUE(se->Load("blip.ogg"));
        se->Play(round % 2 == 0);
        se->FadeOut(40);
        for (int spin = 0; spin < round % 5; ++spin) std::this_thread::yield();
        bgm->SetBgmVolume(round);
        if (round % 3 == 0) bgm->StopFade();
        delete bgm;
        delete se;
    }
    // The flag must be set before the join, since the clock thread loops until it sees it.
    quit = true;
    clock.join();
}

}  // namespace
