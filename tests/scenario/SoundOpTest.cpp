// The sound instructions, checked through the log of the channel calls
// they make (scenario/SoundSlots.h) and the names they record: the file
// naming rule, the same-music rule, the fades, the loop channel record,
// the Ctrl and skip rules, the voice start rule, the mutes and the
// per-character volumes, and the channel and character numbers outside
// the tables.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/ConfigData.h"
#include "platform/File.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"
#include "sound/DSound.h"
#include "sound/SoundKind.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/OggWriter.h"

namespace {

using Calls = std::vector<std::string>;

platform::HWND SoundWindow()
{
    static int window;
    return reinterpret_cast<platform::HWND>(&window);
}

// Fixture that runs short script sources against real channel objects and compares the logged
// calls as strings. SetUp prepares the sound device, small Ogg files and recognisable volumes; Run
// plays one source and returns only its calls. Channels, recorded names and settings carry over
// from one Run to the next within a test, and many tests depend on that to check replacing,
// stopping and skipping.
class SoundOpTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        // Drops a device left from earlier, so that each test initialises its own.
        g_dsound.Release();
        ASSERT_TRUE(InitDirectSound(SoundWindow()));
        platform::headless::ClearCapturedAudio();
        OggSpec spec;
        spec.frames = 4410;
        for (const char* file : {"bgm/theme.ogg", "bgm/other.ogg", "se/hit.ogg", "se/rain.ogg",
                                 "voice/hro_001.ogg", "voice/sub_002.ogg"}) {
            std::filesystem::create_directories((dir / file).parent_path());
            ASSERT_TRUE(WriteOggFile((dir / file).string(), spec));
        }
        // Music and effects get different volumes, so a logged 70 or 60 shows which setting was
        // read.
        g_config.bgmVolume = 70;
        g_config.seVolume = 60;
        // Each character's volume gives away its index: character 0 logs 10, character 14 logs 24
        // and character 17 logs 27.
        for (int k = 0; k < CONFIG_VOICE_VOLUMES; ++k) g_config.voiceVolume[k] = static_cast<uint8_t>(10 + k);
        // Attached last, so nothing done during the setup reaches the log.
        sound_slots::SetCallLog(&calls);
    }

    void TearDown() override
    {
        // Detached first: the log points at a member of this fixture, and the deletions below
        // should not be written to it. The channels go before the device they were created on.
        sound_slots::SetCallLog(nullptr);
        DeleteSoundChannels();
        g_dsound.Release();
        ScenarioFixture::TearDown();
    }

    // Runs the source to its end; the calls of this run only.
    Calls Run(const std::string& source)
    {
        // Clearing here also discards calls made between runs, such as those of a direct
        // DeleteSoundChannels().
        calls.clear();
        StartSource(source + "\nend\n");
        RunScript(100);
        return calls;
    }

    // Ctrl held over text that is skipped.
    void HoldCtrlOverReadText()
    {
        // Ctrl alone is not enough: skipping also needs the current block marked as read, unless
        // skipUnread is set. The state lasts for later runs until a test resets it.
        g_mouse->ctrl = 1;
        g_scenario->blockId = 12;
        g_config.SetReadFlag(12, 1);
    }

    static std::string BgmName() { return g_app->bgmName; }
    static std::string LoopSeName() { return g_app->loopSeName; }
    static std::string CurrentVoice() { return g_scenario->currentVoice; }
    // currentBgm is a pointer that is null when no music is current; "(none)" keeps that apart
    // from an empty name.
    static std::string CurrentBgm() { return g_scenario->currentBgm ? g_scenario->currentBgm : "(none)"; }

    // Filled through the pointer given to SetCallLog, so Run hands out a copy that later runs
    // cannot change.
    Calls calls;
};

// The calls that drop an existing music channel. They come before the load when other music takes
// over, and they are all that bgm_stop logs.
const Calls REPLACE_BGM = {"bgm stop-fade", "bgm stop", "bgm delete"};

Calls Join(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- music ----

TEST_F(SoundOpTest, MusicPlaysByItsFilePartWithTheOggExtension)
{
    // After C++ and script unescaping the name is music\Theme.wav. The folder is dropped, .wav
    // becomes .ogg and the capital T stays, yet the file written as theme.ogg is found.
    EXPECT_EQ(Run("bgm_play 1 \"music\\\\Theme.wav\""),
              (Calls{"bgm load Theme.ogg", "bgm volume 70", "bgm play loop"}));
    EXPECT_EQ(BgmName(), "Theme.ogg");
    EXPECT_EQ(CurrentBgm(), "Theme.ogg");
    EXPECT_EQ(g_scenario->bgmPlaying, 1);
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_EQ(g_bgmVolume.load(), 70);
}

TEST_F(SoundOpTest, SameMusicInAnotherCaseGoesOn)
{
    Run("bgm_play 1 \"theme\"");
    // Kept to show that the channel object itself survives, not just one with the same name.
    const CBgm* playing = g_bgm;
    g_config.bgmVolume = 20;
    // Names are compared after the extension rule and without regard to case, so both instructions
    // match theme.ogg and are ignored, including their loop flag and fade. Only the recorded name
    // follows, ending as "Theme.ogg".
    EXPECT_EQ(Run("bgm_play 0 \"THEME.OGG\"\nbgm_fade_in 1 500 \"Theme\""), Calls{});
    EXPECT_EQ(g_bgm, playing);
    EXPECT_EQ(g_bgmVolume.load(), 70);  // not even the volume changes
    EXPECT_EQ(BgmName(), "Theme.ogg");  // the save keeps the name as written last
    // Different music picks up the volume changed above: 20, not 70.
    EXPECT_EQ(Run("bgm_play 0 \"other\""),
              Join(REPLACE_BGM, {"bgm load other.ogg", "bgm volume 20", "bgm play once"}));
    EXPECT_NE(g_bgm, nullptr);
}

TEST_F(SoundOpTest, FadeInStartsAtVolumeZeroAndReachesTheSetting)
{
    EXPECT_EQ(Run("bgm_fade_in 0 1000 \"theme\""),
              (Calls{"bgm load theme.ogg", "bgm volume 0", "bgm fade-in 1000", "bgm play once"}));
    // The target holds the setting while the current volume starts at 0 and climbs as the clock
    // advances.
    EXPECT_EQ(g_bgmFadeTarget.load(), 70);
    EXPECT_EQ(g_bgmVolume.load(), 0);
    EXPECT_EQ(g_scenario->bgmPlaying, 1);
    EXPECT_EQ(BgmName(), "theme.ogg");
    // 100 ms more than the fade lasts, so it has surely finished.
    platform::headless::AdvanceClock(1100);
    EXPECT_EQ(g_bgmVolume.load(), 70);
}

TEST_F(SoundOpTest, FadeInPlaysAtOnceWhenSkippedOrSilent)
{
    HoldCtrlOverReadText();
    // Without a fade the music starts at its full setting, and it loops even though the script
    // passes 0 as the loop flag.
    EXPECT_EQ(Run("bgm_fade_in 0 1000 \"theme\""), (Calls{"bgm load theme.ogg", "bgm volume 70", "bgm play loop"}));
    // Ctrl is released so that only the zero volume can cause the immediate start below. The
    // existing channel is replaced first.
    g_mouse->ctrl = 0;
    g_config.bgmVolume = 0;
    EXPECT_EQ(Run("bgm_fade_in 0 1000 \"other\""),
              Join(REPLACE_BGM, {"bgm load other.ogg", "bgm volume 0", "bgm play loop"}));
}

TEST_F(SoundOpTest, FadeOutKeepsTheChannelAndForgetsTheMusic)
{
    Run("bgm_play 1 \"theme\"");
    // The channel must live on to play the fade, while the record of current music is cleared at
    // once. That is why the same name no longer counts as already playing, and the next bgm_play
    // replaces the channel.
    EXPECT_EQ(Run("bgm_fade_out 500"), Calls{"bgm fade-out 500"});
    EXPECT_NE(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->bgmPlaying, 0);
    EXPECT_EQ(CurrentBgm(), "(none)");
    EXPECT_EQ(BgmName(), "");
    // The same music afterwards starts again.
    EXPECT_EQ(Run("bgm_play 1 \"theme\""), Join(REPLACE_BGM, {"bgm load theme.ogg", "bgm volume 70", "bgm play loop"}));
}

TEST_F(SoundOpTest, FadeOutOfSwitchedOffSilentMusicDoesNothingButTheName)
{
    Run("bgm_play 1 \"theme\"");
    g_config.bgmVolume = 0;
    // With the music both off and at volume 0 there is nothing to fade: bgmPlaying and currentBgm
    // stay as they were, and only the saved name is emptied.
    g_config.bgmOff = 1;
    EXPECT_EQ(Run("bgm_fade_out 500"), Calls{});
    EXPECT_EQ(g_scenario->bgmPlaying, 1);
    EXPECT_EQ(CurrentBgm(), "theme.ogg");
    EXPECT_EQ(BgmName(), "");
    g_config.bgmOff = 0;
    DeleteSoundChannels();
    // Set by hand to show that the name is emptied even when there is no channel.
    std::strcpy(g_app->bgmName, "x.ogg");
    EXPECT_EQ(Run("bgm_fade_out 500"), Calls{});  // no channel
    EXPECT_EQ(BgmName(), "");
}

TEST_F(SoundOpTest, StopDeletesTheChannel)
{
    Run("bgm_play 1 \"theme\"");
    EXPECT_EQ(Run("bgm_stop"), REPLACE_BGM);
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->bgmPlaying, 0);
    EXPECT_EQ(CurrentBgm(), "(none)");
    EXPECT_EQ(BgmName(), "");
    // With the channel gone, a second stop logs nothing.
    EXPECT_EQ(Run("bgm_stop"), Calls{});
}

TEST_F(SoundOpTest, HalfVolume)
{
    EXPECT_EQ(Run("bgm_half_volume"), Calls{});
    // An odd volume shows the rounding: 51 / 2 is 25 in integer division.
    g_config.bgmVolume = 51;
    Run("bgm_play 1 \"theme\"");
    EXPECT_EQ(Run("bgm_half_volume"), Calls{"bgm volume 25"});
}

// ---- sound effects ----

struct SePlayCase {
    const char* name;
    int channel;
    int loop;
    // Hold Ctrl over read text before running the instruction.
    bool ctrlSkip;
    Calls calls;
    // Expected loopSeName; empty when nothing was recorded.
    const char* loopName;
    int loopActive;
};

class SePlayTest : public SoundOpTest, public ::testing::WithParamInterface<SePlayCase> {};

TEST_P(SePlayTest, RecordsAndPlays)
{
    const SePlayCase& c = GetParam();
    if (c.ctrlSkip) HoldCtrlOverReadText();
    // Channel 0 plays hit.ogg and the other channels rain.ogg, matching the names in the table.
    const std::string file = c.channel == 0 ? "hit" : "rain";
    EXPECT_EQ(Run("se_play " + std::to_string(c.channel) + " " + std::to_string(c.loop) + " \"" + file + "\""),
              c.calls);
    EXPECT_EQ(LoopSeName(), c.loopName);
    EXPECT_EQ(g_scenario->seLoopActive, c.loopActive);
}

// The log counts effect channels from one, so channel 0 is se1 and channel 8 is se9. A looped
// effect records its name on whichever channel it plays, but seLoopActive is set by channel 1
// alone, even for a single play. Skipping silences everything except a loop on channel 1; the
// records are still written, as the loop on channel 2 shows with no calls but "rain.ogg" stored.
INSTANTIATE_TEST_SUITE_P(
    Table, SePlayTest,
    ::testing::Values(
        SePlayCase{"OneShot", 0, 0, false, {"se1 load hit.ogg", "se1 volume 60", "se1 play once"}, "", 0},
        SePlayCase{"LoopOnChannel1", 1, 1, false, {"se2 load rain.ogg", "se2 volume 60", "se2 play loop"},
                   "rain.ogg", 1},
        SePlayCase{"OnceOnChannel1", 1, 0, false, {"se2 load rain.ogg", "se2 volume 60", "se2 play once"}, "", 1},
        SePlayCase{"LoopOnChannel8", 8, 1, false, {"se9 load rain.ogg", "se9 volume 60", "se9 play loop"},
                   "rain.ogg", 0},
        SePlayCase{"SkippedOneShot", 0, 0, true, {}, "", 0},
        SePlayCase{"SkippedLoopOnChannel1", 1, 1, true, {"se2 load rain.ogg", "se2 volume 60", "se2 play loop"},
                   "rain.ogg", 1},
        SePlayCase{"SkippedLoopOnChannel2", 2, 1, true, {}, "rain.ogg", 0},
        SePlayCase{"SkippedOnceOnChannel1", 1, 0, true, {}, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl skips unread text too when unread text may be skipped; without that
// setting only read text is skipped.
TEST_F(SoundOpTest, CtrlSkipsUnreadTextOnlyWhenTheSettingsAllowIt)
{
    g_mouse->ctrl = 1;
    g_scenario->blockId = 40;
    // Three calls mean it played: load, volume, play. Block 40 is still unread here.
    EXPECT_EQ(Run("se_play 0 0 \"hit\"").size(), 3u);
    g_config.skipUnread = 1;
    EXPECT_EQ(Run("se_play 0 0 \"hit\""), Calls{});
    g_config.skipUnread = 0;
    g_config.SetReadFlag(40, 1);
    EXPECT_EQ(Run("se_play 0 0 \"hit\""), Calls{});
    g_mouse->ctrl = 0;
    // Three calls to remove the old channel and three to start the new one. The skipped runs
    // between left the old channel alone.
    EXPECT_EQ(Run("se_play 0 0 \"hit\"").size(), 6u);  // replaces the channel of the first run
}

TEST_F(SoundOpTest, MissingSoundEffectIsNotPlayed)
{
    // The failed load ends the instruction before any volume or play call.
    EXPECT_EQ(Run("se_play 0 0 \"none\""), Calls{"se1 load none.ogg"});
}

TEST_F(SoundOpTest, LoopingEffectFadesIn)
{
    // With 0 as the second number the instruction does nothing and does not record the name
    // either.
    EXPECT_EQ(Run("se_loop 1 0 800 \"rain\""), Calls{});
    EXPECT_EQ(LoopSeName(), "");
    EXPECT_EQ(Run("se_loop 1 1 800 \"rain\""),
              (Calls{"se2 load rain.ogg", "se2 after-open", "se2 volume 0", "se2 fade-in 800", "se2 play loop"}));
    EXPECT_EQ(LoopSeName(), "rain.ogg");
    EXPECT_EQ(g_scenario->seLoopActive, 1);
    // The effect starts at volume 0 and climbs to the seVolume setting.
    EXPECT_EQ(g_seFadeTarget.load(), 60);
    HoldCtrlOverReadText();
    // Skipping drops only the fade: the loop still starts, directly at volume 60. This differs
    // from se_play, where skipped loops on channels other than 1 stay silent.
    EXPECT_EQ(Run("se_loop 3 1 800 \"hit\""),
              (Calls{"se4 load hit.ogg", "se4 after-open", "se4 volume 60", "se4 play loop"}));
}

TEST_F(SoundOpTest, StopAndFadeOutOfEffects)
{
    // Channel 0 runs second, so its hit.ogg overwrites the rain.ogg recorded by channel 1.
    Run("se_play 1 1 \"rain\"\nse_play 0 1 \"hit\"");
    EXPECT_EQ(LoopSeName(), "hit.ogg");
    EXPECT_EQ(Run("se_stop 0"), (Calls{"se1 stop-fade", "se1 stop", "se1 delete"}));
    EXPECT_EQ(LoopSeName(), "hit.ogg");  // only channel 1 holds the loop record
    EXPECT_EQ(g_scenario->seLoopActive, 0);
    // Fading out channel 1 empties the loop name although channel 0 wrote it last.
    EXPECT_EQ(Run("se_fade_out 1 300"), Calls{"se2 fade-out 300"});
    EXPECT_EQ(LoopSeName(), "");
    // g_se is indexed like the log names: script channel 1 is g_se[2]. The channel outlives the
    // start of its fade and goes only with se_stop.
    EXPECT_NE(g_se[2], nullptr);
    EXPECT_EQ(Run("se_stop 1"), (Calls{"se2 stop-fade", "se2 stop", "se2 delete"}));
    EXPECT_EQ(g_se[2], nullptr);
    EXPECT_EQ(Run("se_stop 1\nse_fade_out 1 300"), Calls{});
    Run("se_play 1 1 \"rain\"");
    g_config.seVolume = 0;
    g_config.seOff = 1;
    // No fade is started for effects that are off and at volume 0, but the loop record is cleared
    // all the same, unlike bgmPlaying in the music case.
    EXPECT_EQ(Run("se_fade_out 1 300"), Calls{});
    EXPECT_EQ(LoopSeName(), "");
    EXPECT_EQ(g_scenario->seLoopActive, 0);
}

TEST_F(SoundOpTest, LoadedEffectPlaysLater)
{
    HoldCtrlOverReadText();  // no skip rule for these two
    EXPECT_EQ(Run("se_load 3 \"hit\""), Calls{"se4 load hit.ogg"});
    // The file is already open, so only the volume and the play call follow.
    EXPECT_EQ(Run("se_play_loaded 3 1"), (Calls{"se4 volume 60", "se4 play loop"}));
    // The old channel is removed before the new file is tried, and the failed one is removed after
    // it. A bad name therefore leaves the slot empty, and se_play_loaded then does nothing.
    EXPECT_EQ(Run("se_load 3 \"none\""),
              (Calls{"se4 stop-fade", "se4 stop", "se4 delete", "se4 load none.ogg", "se4 stop-fade", "se4 stop",
                     "se4 delete"}));
    EXPECT_EQ(g_se[4], nullptr);
    EXPECT_EQ(Run("se_play_loaded 3 0"), Calls{});
}

// ---- voices ----

TEST_F(SoundOpTest, VoicePlaysAtTheFirstCharactersVolume)
{
    // The instruction names no character, so it uses voiceVolume[0], which is 10.
    EXPECT_EQ(Run("voice 0 \"voice\\\\hro_001.wav\""),
              (Calls{"voice0 load hro_001.ogg", "voice0 volume 10", "voice0 play once"}));
    EXPECT_EQ(CurrentVoice(), "hro_001.ogg");
    // Voices are replaced without the stop-fade call that music and effects make, and 1 as the
    // first number loops.
    EXPECT_EQ(Run("voice 1 \"sub_002\""),
              (Calls{"voice0 stop", "voice0 delete", "voice0 load sub_002.ogg", "voice0 volume 10",
                     "voice0 play loop"}));
}

// One combination of the inputs that decide whether a voice starts. It stays silent when voices
// are off, or when Ctrl or the skip mode is active and the text is read or skipUnread is set. Ctrl
// over unread text with skipUnread at 0 therefore still plays.
struct VoiceRuleCase {
    const char* name;
    bool ctrl;
    uint8_t skipMode;
    bool read;
    uint8_t skipUnread;
    uint8_t voiceOff;
    bool starts;
};

class VoiceRuleTest : public SoundOpTest, public ::testing::WithParamInterface<VoiceRuleCase> {};

// The name is recorded for the back-log whether or not the voice starts.
TEST_P(VoiceRuleTest, VoiceStartRule)
{
    const VoiceRuleCase& c = GetParam();
    g_mouse->ctrl = c.ctrl;
    g_scenario->skipMode = c.skipMode;
    g_scenario->blockId = 77;
    g_config.SetReadFlag(77, c.read);
    g_config.skipUnread = c.skipUnread;
    g_config.voiceOff = c.voiceOff;
    const Calls played = {"voice0 load hro_001.ogg", "voice0 volume 10", "voice0 play once"};
    EXPECT_EQ(Run("voice 0 \"hro_001\""), c.starts ? played : Calls{});
    EXPECT_EQ(CurrentVoice(), "hro_001.ogg");
}

INSTANTIATE_TEST_SUITE_P(
    Table, VoiceRuleTest,
    ::testing::Values(VoiceRuleCase{"Plain", false, 0, false, 0, 0, true},
                      VoiceRuleCase{"PlainRead", false, 0, true, 0, 0, true},
                      VoiceRuleCase{"VoicesOff", false, 0, false, 0, 1, false},
                      VoiceRuleCase{"CtrlOverRead", true, 0, true, 0, 0, false},
                      VoiceRuleCase{"CtrlOverUnread", true, 0, false, 0, 0, true},
                      VoiceRuleCase{"CtrlUnreadSkipped", true, 0, false, 1, 0, false},
                      VoiceRuleCase{"SkipModeOverRead", false, 1, true, 0, 0, false},
                      VoiceRuleCase{"SkipModeAtUnread", false, 1, false, 0, 0, true},
                      VoiceRuleCase{"SkipModeUnreadSkipped", false, 1, false, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundOpTest, CinemaTextsKeepNoVoiceName)
{
    g_scenario->windowType = WINDOW_CINEMA;
    // The voice itself plays as usual with its three calls.
    EXPECT_EQ(Run("voice 0 \"hro_001\"").size(), 3u);
    EXPECT_EQ(CurrentVoice(), "");
}

TEST_F(SoundOpTest, VoiceLoadRecordsTheNameOnlyAfterTheFirstBacklogEntry)
{
    // A marker that shows whether the next load writes the field.
    std::strcpy(g_scenario->currentVoice, "old.ogg");
    EXPECT_EQ(Run("voice_load 3 \"hro_001\""), Calls{"voice3 load hro_001.ogg"});
    EXPECT_EQ(CurrentVoice(), "old.ogg");
    // One back-log entry is enough for voice_load to start recording names.
    g_app->backlogCount = 1;
    EXPECT_EQ(Run("voice_load 4 \"sub_002\""), Calls{"voice4 load sub_002.ogg"});
    EXPECT_EQ(CurrentVoice(), "sub_002.ogg");
    EXPECT_EQ(Run("voice_load 4 \"none\""),
              (Calls{"voice4 stop", "voice4 delete", "voice4 load none.ogg", "voice4 stop", "voice4 delete"}));
    EXPECT_EQ(g_voice[4], nullptr);
    HoldCtrlOverReadText();
    // A skipped load leaves channel 5 empty but still records the name; voice_load_always below
    // does the reverse.
    EXPECT_EQ(Run("voice_load 5 \"hro_001\""), Calls{});
    EXPECT_EQ(CurrentVoice(), "hro_001.ogg");
    EXPECT_EQ(Run("voice_load_always 5 \"sub_002\""), Calls{"voice5 load sub_002.ogg"});
    EXPECT_EQ(CurrentVoice(), "hro_001.ogg");  // the unconditional load records nothing
    EXPECT_NE(g_voice[5], nullptr);
}

// One character number with both mute settings, and whether voice_play should be heard.
struct VoicePlayCase {
    int character;
    uint8_t mute1;
    uint8_t mute14;
    bool plays;
};

class VoicePlayTest : public SoundOpTest, public ::testing::WithParamInterface<VoicePlayCase> {};

TEST_P(VoicePlayTest, MutesAndPerCharacterVolumes)
{
    const VoicePlayCase& c = GetParam();
    g_config.muteVoiceChar1 = c.mute1;
    g_config.muteVoiceChar14 = c.mute14;
    // Loads whatever the skip state, so the only things left to stop the voice are the mutes.
    Run("voice_load_always 2 \"hro_001\"");
    const Calls played = {"voice2 volume " + std::to_string(10 + c.character), "voice2 play once"};
    EXPECT_EQ(Run("voice_play 2 " + std::to_string(c.character)), c.plays ? played : Calls{});
}

// muteVoiceChar1 silences character 1, and muteVoiceChar14 silences both 14 and 0. Characters 2
// and 17 play with both mutes set; 17 logs volume 27.
INSTANTIATE_TEST_SUITE_P(Table, VoicePlayTest,
                         ::testing::Values(VoicePlayCase{0, 0, 0, true}, VoicePlayCase{0, 0, 1, false},
                                           VoicePlayCase{1, 1, 0, false}, VoicePlayCase{1, 0, 1, true},
                                           VoicePlayCase{14, 0, 1, false}, VoicePlayCase{14, 1, 0, true},
                                           VoicePlayCase{2, 1, 1, true}, VoicePlayCase{17, 1, 1, true}),
                         [](const auto& info) {
                             const VoicePlayCase& c = info.param;
                             return "Character" + std::to_string(c.character) + "Mute" + std::to_string(c.mute1) +
                                    std::to_string(c.mute14);
                         });

// The mutes mean 1 only: a settings file that holds 2 in them plays the
// voices of characters 1, 14 and 0 as a file holding 0 does.
TEST_F(SoundOpTest, MutesReadFromTheSettingsFileKeepTheirMeaning)
{
    // LoadConfig below reads the settings from this file, so the volumes are written here again
    // rather than set in g_config. Bytes left at 0 keep the skip and voice-off settings out of the
    // way.
    std::vector<uint8_t> bytes(CONFIG_DATA_SIZE, 0);
    bytes[offsetof(ConfigData, muteVoiceChar1)] = 2;
    bytes[offsetof(ConfigData, muteVoiceChar14)] = 2;
    for (int k = 0; k < CONFIG_VOICE_VOLUMES; ++k) bytes[offsetof(ConfigData, voiceVolume) + k] = static_cast<uint8_t>(10 + k);
    std::filesystem::create_directories(dir / "sav2");
    ASSERT_TRUE(platform::WriteWholeFile("sav2\\Config.dat", bytes));
    LoadConfig();
    // Character 0 is included because it shares the mute of character 14.
    for (int character : {1, 14, 0}) {
        // Replaces the channel on each pass; its calls are dropped when the next Run clears the
        // log.
        Run("voice_load_always 2 \"hro_001\"");
        const Calls played = {"voice2 volume " + std::to_string(10 + character), "voice2 play once"};
        EXPECT_EQ(Run("voice_play 2 " + std::to_string(character)), played) << character;
    }
}

TEST_F(SoundOpTest, VoicePlayFollowsTheStartRuleAndNeedsALoadedChannel)
{
    // Nothing has been loaded on voice channel 6 yet.
    EXPECT_EQ(Run("voice_play 6 3"), Calls{});
    Run("voice_load_always 6 \"hro_001\"");
    // Now the channel is loaded, so only the skip mode over read text can keep it silent.
    g_scenario->skipMode = 1;
    g_scenario->blockId = 3;
    g_config.SetReadFlag(3, 1);
    EXPECT_EQ(Run("voice_play 6 3"), Calls{});
}

// ---- numbers outside the tables and long names ----

class OutOfRangeTest : public SoundOpTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutOfRangeTest, InstructionDoesNothing)
{
    // Channel 19 is valid and loaded, so "voice_play 19 18" can be refused only for its character
    // number.
    Run("voice_load_always 19 \"hro_001\"");
    // Markers in each record the instructions could write. The back-log count is above 0 because
    // voice_load would otherwise leave the name alone anyway.
    std::strcpy(g_app->loopSeName, "kept.ogg");
    g_scenario->seLoopActive = 1;
    std::strcpy(g_scenario->currentVoice, "kept.ogg");
    g_app->backlogCount = 3;
    EXPECT_EQ(Run(GetParam()), Calls{});
    EXPECT_EQ(LoopSeName(), "kept.ogg");
    EXPECT_EQ(g_scenario->seLoopActive, 1);
    EXPECT_EQ(CurrentVoice(), "kept.ogg");
    // A number outside the tables is ignored and the script goes on; it is not a script fault.
    EXPECT_TRUE(Boxes().empty());
}

// Includes the first refused numbers, 9 for effect channels, 20 for voice channels and 18 for
// characters, along with far larger ones up to 255.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeTest,
                         ::testing::Values("se_play 9 1 \"rain\"", "se_play 255 0 \"hit\"", "se_stop 9",
                                           "se_stop 200", "se_fade_out 9 100", "se_loop 9 1 100 \"rain\"",
                                           "se_load 10 \"hit\"", "se_play_loaded 9 1", "voice_load 20 \"hro_001\"",
                                           "voice_load_always 255 \"hro_001\"", "voice_play 20 0",
                                           "voice_play 19 18", "voice_play 19 255", "voice_play 255 255"));

TEST_F(SoundOpTest, LongNamesKeepTheirExtensionInsideTheFields)
{
    const std::string stem(250, 'a');
    // No such files exist; the names are recorded even so.
    Run("bgm_play 1 \"" + stem + ".wav\"\nse_play 1 1 \"" + stem + "\"\nvoice 0 \"" + stem + "\"");
    // 123 characters and ".ogg" make 127, or 128 bytes with the terminator. The stem is shortened,
    // never the extension.
    EXPECT_EQ(BgmName(), std::string(123, 'a') + ".ogg");
    EXPECT_EQ(CurrentBgm(), std::string(123, 'a') + ".ogg");
    EXPECT_EQ(LoopSeName(), std::string(123, 'a') + ".ogg");
    EXPECT_EQ(CurrentVoice(), stem + ".ogg");  // the voice field takes up to 251 bytes of name
    // 254 characters are cut to 251, which with ".ogg" gives 255 and the terminator.
    Run("voice 0 \"" + std::string(254, 'c') + "\"");
    EXPECT_EQ(CurrentVoice(), std::string(251, 'c') + ".ogg");
    // A two-byte character is never cut in half.
    std::string gbkStem(122, 'b');
    // 122 bytes and a two-byte character make 124, one more than fits, so the whole character is
    // dropped.
    Run("bgm_play 1 \"" + gbkStem + "你\"");
    EXPECT_EQ(BgmName(), gbkStem + ".ogg");
    // Bytes of two-byte characters are not taken for separators or dots.
    Run("bgm_stop\nbgm_play 1 x\"5c 61 81 5c 62 00\"");
    // The first 5c is a real separator and is removed with what precedes it; the second is the
    // trail byte of 81 5c and stays. The literal is split because "\x5cb" would read the b as
    // another hex digit.
    EXPECT_EQ(BgmName(), "a\x81\x5c" "b.ogg");
}

}  // namespace
