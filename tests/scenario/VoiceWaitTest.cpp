// The voice waits on the headless sound card: the in-text voice wait
// (MODE_VOICE_WAIT) starts the pending voice after the one still playing,
// after a click, or at once when none plays; MODE_WAIT_VOICE waits for a
// channel to finish and stops every voice; MODE_STOP_VOICE stops one.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"
#include "sound/DSound.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/OggWriter.h"

namespace {

namespace hl = platform::headless;

// A stand-in for the main window, which the sound device only keeps.
platform::HWND SoundWindow()
{
    static int window;
    return reinterpret_cast<platform::HWND>(&window);
}

class VoiceWaitTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        hl::SetAudioDeviceAvailable(true);
        g_dsound.Release();
        ASSERT_TRUE(InitDirectSound(SoundWindow()));
        hl::ClearCapturedAudio();
        std::filesystem::create_directories(dir / "voice");
        WriteVoice("short.ogg", 44100 * 3 / 10);  // 300 ms
        WriteVoice("long.ogg", 44100 * 5);
    }
    void TearDown() override
    {
        DeleteSoundChannels();
        g_dsound.Release();
        ScenarioFixture::TearDown();
    }
    void WriteVoice(const char* name, uint32_t frames)
    {
        OggSpec spec;
        spec.frames = frames;
        ASSERT_TRUE(WriteOggFile((dir / "voice" / name).string(), spec));
    }
    void Play(int channel, const char* name)
    {
        ASSERT_TRUE(sound_slots::ReplaceVoice(channel, name));
        sound_slots::PlayVoice(channel, false);
    }
    // The in-text wait entered from the message window.
    void EnterVoiceWait(const char* pending)
    {
        std::snprintf(g_scenario->pendingVoice, sizeof g_scenario->pendingVoice, "%s", pending);
        g_scenario->pageEndTime = platform::NowMs();
        g_scenario->phase = 0;
        g_app->mode = MODE_VOICE_WAIT;
    }
    // Frames of the in-text wait every 10 ms while it stays in phase 0.
    int WaitFrames(int maxFrames)
    {
        int frames = 0;
        while (g_scenario->phase == 0 && frames < maxFrames) {
            g_scenario->FrameVoiceWait();
            hl::AdvanceClock(10);
            ++frames;
        }
        return frames;
    }
};

// The pending voice waits for the end of the one on channel 0, then plays
// on a new channel object, and the page goes on at its phase 2.
TEST_F(VoiceWaitTest, PendingVoiceFollowsThePlayingOne)
{
    Play(0, "short.ogg");
    EnterVoiceWait("long.ogg");
    const uint32_t start = platform::NowMs();
    WaitFrames(1000);
    const uint32_t waited = platform::NowMs() - start;
    EXPECT_GE(waited, 290u);
    EXPECT_LT(waited, 600u);
    EXPECT_EQ(g_scenario->phase, 1);
    EXPECT_EQ(g_voice[0], nullptr);
    g_scenario->FrameVoiceWait();
    ASSERT_NE(g_voice[0], nullptr);  // a new channel: the old one was deleted above
    EXPECT_FALSE(g_voice[0]->IsStopped());
    EXPECT_EQ(g_scenario->phase, 2);
    g_mouse->left = 1;
    g_scenario->FrameVoiceWait();
    EXPECT_EQ(g_app->mode, MODE_MESSAGE);
    EXPECT_EQ(g_scenario->phase, 2);
    EXPECT_EQ(g_mouse->left, 0);
}

// A click cuts the playing voice off at once.
TEST_F(VoiceWaitTest, ClickStopsTheVoiceAndGoesOn)
{
    Play(0, "long.ogg");
    EnterVoiceWait("short.ogg");
    EXPECT_EQ(WaitFrames(20), 20);
    EXPECT_NE(g_voice[0], nullptr);
    g_mouse->left = 1;
    g_scenario->FrameVoiceWait();
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_voice[0], nullptr);
    EXPECT_EQ(g_scenario->phase, 1);
}

// With channel 0 silent (no channel, or its voice over) the pending voice
// starts at once, whatever the auto speed, and the text goes on.
TEST_F(VoiceWaitTest, ASilentChannelStartsThePendingVoiceAtOnce)
{
    for (const bool stoppedChannel : {false, true}) {
        for (const uint8_t autoSpeed : {0, 2, 3, 50, 100, 255}) {
            g_config.autoSpeed = autoSpeed;
            DeleteSoundChannels();
            if (stoppedChannel) {
                Play(0, "short.ogg");
                hl::AdvanceClock(400);
                ASSERT_TRUE(g_voice[0]->IsStopped());
            }
            EnterVoiceWait("long.ogg");
            EXPECT_EQ(WaitFrames(10), 1) << int(autoSpeed) << " " << stoppedChannel;
            EXPECT_EQ(g_scenario->phase, 1);
            g_scenario->FrameVoiceWait();
            ASSERT_NE(g_voice[0], nullptr);
            EXPECT_FALSE(g_voice[0]->IsStopped());
            g_scenario->FrameVoiceWait();
            EXPECT_EQ(g_app->mode, MODE_MESSAGE);
        }
    }
}

// A pending voice that does not load is not played; the text goes on.
TEST_F(VoiceWaitTest, MissingPendingVoiceIsSkipped)
{
    for (const char* name : {"absent.ogg", ""}) {
        g_config.autoSpeed = 2;
        EnterVoiceWait(name);
        g_mouse->left = 1;
        g_scenario->FrameVoiceWait();
        g_scenario->FrameVoiceWait();
        EXPECT_EQ(g_scenario->phase, 2);
        if (g_voice[0]) {
            EXPECT_TRUE(g_voice[0]->IsStopped());
        }
        g_scenario->FrameVoiceWait();
        EXPECT_EQ(g_app->mode, MODE_MESSAGE);
    }
}

// ---- MODE_WAIT_VOICE and MODE_STOP_VOICE ----

class VoiceModeTest : public VoiceWaitTest {
protected:
    void StartOp(const char* op, int channel, GameMode mode)
    {
        g_scenario->phase = 0;
        StartSource(std::string(op) + " " + std::to_string(channel) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, mode);
        EXPECT_EQ(g_scenario->voiceChannel, channel);
    }
    int RunMode(GameMode mode, bool (CScenario::*frame)(), int maxFrames = 2000)
    {
        int frames = 0;
        while (g_app->mode == mode && frames < maxFrames) {
            (g_scenario->*frame)();
            hl::AdvanceClock(10);
            ++frames;
        }
        return frames;
    }
    bool AnyVoice() const
    {
        for (CVoice* v : g_voice) {
            if (v) return true;
        }
        return false;
    }
};

// A channel without a voice ends the wait on the third frame, and every
// voice channel is stopped and deleted all the same.
TEST_F(VoiceModeTest, WaitOnAnEmptyChannelEndsAfterTwoFrames)
{
    for (const int channel : {3, 19, 20, 255}) {
        Play(5, "long.ogg");
        Play(0, "long.ogg");
        StartOp("wait_voice", channel, MODE_WAIT_VOICE);
        EXPECT_EQ(RunMode(MODE_WAIT_VOICE, &CScenario::FrameWaitVoice), 3) << channel;
        EXPECT_FALSE(AnyVoice());
        EXPECT_EQ(g_scenario->voiceChannel, 0);
        EXPECT_EQ(g_scenario->phase, 0);
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
}

TEST_F(VoiceModeTest, WaitEndsWithTheVoice)
{
    Play(4, "short.ogg");
    Play(7, "long.ogg");
    StartOp("wait_voice", 4, MODE_WAIT_VOICE);
    const uint32_t start = platform::NowMs();
    RunMode(MODE_WAIT_VOICE, &CScenario::FrameWaitVoice);
    EXPECT_GE(platform::NowMs() - start, 290u);
    EXPECT_LT(platform::NowMs() - start, 600u);
    EXPECT_FALSE(AnyVoice());
}

TEST_F(VoiceModeTest, CtrlAndSkipEndTheWait)
{
    for (int way = 0; way < 3; ++way) {
        g_mouse->ctrl = way == 0;
        g_scenario->skipMode = way == 1;
        g_scenario->skipEffects = way == 2;
        Play(2, "long.ogg");
        StartOp("wait_voice", 2, MODE_WAIT_VOICE);
        EXPECT_EQ(RunMode(MODE_WAIT_VOICE, &CScenario::FrameWaitVoice), 3) << way;
        EXPECT_FALSE(AnyVoice());
    }
}

// Stops the one channel after one frame and leaves the others playing.
TEST_F(VoiceModeTest, StopVoiceStopsOneChannel)
{
    Play(4, "long.ogg");
    Play(6, "long.ogg");
    StartOp("stop_voice", 4, MODE_STOP_VOICE);
    EXPECT_EQ(RunMode(MODE_STOP_VOICE, &CScenario::FrameStopVoice), 2);
    EXPECT_EQ(g_voice[4], nullptr);
    ASSERT_NE(g_voice[6], nullptr);
    EXPECT_FALSE(g_voice[6]->IsStopped());
    EXPECT_EQ(g_scenario->voiceChannel, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);

    StartOp("stop_voice", 200, MODE_STOP_VOICE);
    EXPECT_EQ(RunMode(MODE_STOP_VOICE, &CScenario::FrameStopVoice), 2);
    EXPECT_NE(g_voice[6], nullptr);
}

}  // namespace
