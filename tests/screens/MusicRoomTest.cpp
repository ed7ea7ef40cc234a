// The music room: the title music it opens with, every track playing its
// own file looped (no track is locked), choosing the playing track again,
// previous and next around the ends, play/stop, music switched off, the
// hover looks, the tabs, and leaving by a right click, Escape or the back
// tab with the music it leaves playing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Window.h"
#include "scenario/Scenario.h"
#include "screens/MusicRoom.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

using Room = CMusicRoom;

// Boxes adds this to every colour it paints, so painted pixels are opaque and the untouched ones
// stay fully transparent.
constexpr uint32_t OPAQUE = 0xFF000000u;
// As the colours differ from each other, a single pixel read from the screen tells which part of
// which picture was drawn there, or that only the room's background shows.
constexpr uint32_t ROOM_BG = 0x203848;
constexpr uint32_t TAB_LIT = 0xE0E040;
constexpr uint32_t BACK_GLOW = 0x102030;
constexpr uint32_t TAB_MARK = 0x40E0E0;
constexpr uint32_t PREVIOUS_LIT = 0xF08080;
constexpr uint32_t PLAY_LIT = 0x80F080;
constexpr uint32_t NEXT_LIT = 0x8080F0;
// The play/stop button has two looks while the music is stopped: this one under the cursor and the
// next one away from it.
constexpr uint32_t STOPPED_LIT = 0xF0F0F0;
constexpr uint32_t STOPPED_LOOK = 0x606060;
// Track cells: each track's own shade, so the cell drawn tells the track.
constexpr uint32_t TRACK_LIT = 0x40A000;
constexpr uint32_t TRACK_PLAYING = 0xA04000;

// Entry 0 is empty so that the index equals the room's tab number. Right and bottom lie just
// outside: the first tab is 188 - 59 = 129 pixels wide, like its part on the sheet. Entry 3 is the
// music room's own tab and entry 4 the back tab.
constexpr platform::RECT TAB[5] = {{}, {59, 545, 188, 564}, {205, 545, 367, 564}, {391, 545, 549, 564}, {715, 565, 793, 588}};
// Indexed by the room's button numbers: 1 previous, 2 play/stop, 3 next; entry 0 is unused here
// too.
constexpr platform::RECT BUTTON[4] = {{}, {240, 482, 308, 517}, {373, 482, 441, 517}, {506, 482, 574, 517}};

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
// Steps of 0x10 reach at most 0x70 for track 8, so only the lowest byte changes and the lit and
// playing shades can never meet.
uint32_t Shade(uint32_t base, int track) { return base + 0x10 * static_cast<uint32_t>(track - 1); }

// Track n (1 to 8): two columns of four.
platform::RECT TrackRect(int n)
{
    // Track 6, for example, has i = 5, the second row of the second column: x = 386 + 38 = 424 and
    // y = 70 + 148 = 218.
    const int i = n - 1;
    const int x = 386 * (i / 4) + 38;
    const int y = 70 * (i % 4) + 148;
    return {x, y, x + 330, y + 56};
}

// Each music file has its own length, so the channel's length tells which
// file it plays: track n lasts 0.2 + 0.05 n seconds.
uint32_t TrackFrames(int n) { return 8820 + 2205 * static_cast<uint32_t>(n); }
// Track 4 has 8820 + 4 * 2205 = 17640 frames, which is 0.4 seconds.
double TrackSeconds(int n) { return TrackFrames(n) / 44100.0; }

struct Box {
    int x, y, w, h;
    uint32_t colour;
};

// Boxes are painted in the order given, so a later one covers an earlier one. Parts beyond the
// right or bottom edge are cut off; negative positions are not handled.
std::vector<uint32_t> Boxes(int w, int h, const std::vector<Box>& boxes)
{
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    for (const Box& b : boxes)
        for (int y = b.y; y < b.y + b.h && y < h; ++y)
            for (int x = b.x; x < b.x + b.w && x < w; ++x) pixels[size_t(y) * w + x] = OPAQUE | b.colour;
    return pixels;
}

// Stacks the eight cells from top to bottom, 8 * 56 = 448 pixels, each in the shade of its track.
// A cell taken from the wrong row therefore shows as a wrong colour.
std::vector<uint32_t> TrackCells(uint32_t base)
{
    std::vector<Box> boxes;
    for (int n = 1; n <= 8; ++n) boxes.push_back({0, 56 * (n - 1), 330, 56, Shade(base, n)});
    return Boxes(330, 448, boxes);
}

class MusicRoomTest : public ::testing::Test {
protected:
    // Only writes the files and does not start the game, so a test can still change the folder
    // before StartGame or the settings before EnterRoom.
    void SetUp() override
    {
        dir = NewGameFolder("vn-music", {"patch2", "bgm", "se"});
        Picture("music_base.bmp", 800, 600, Boxes(800, 600, {{0, 0, 800, 600, ROOM_BG}}));
        // The size of each box equals the screen rectangle it is drawn into, such as 158 by 19 for
        // the room's own tab and 68 by 35 for the buttons.
        Picture("music_p.bmp", 602, 81,
                Boxes(602, 81,
                      {{0, 0, 129, 19, TAB_LIT},
                       {0, 19, 162, 19, TAB_LIT},
                       {0, 58, 78, 23, TAB_LIT},
                       {78, 58, 78, 23, BACK_GLOW},
                       {158, 38, 158, 19, TAB_MARK},
                       {330, 0, 68, 35, PREVIOUS_LIT},
                       {398, 0, 68, 35, PLAY_LIT},
                       {466, 0, 68, 35, NEXT_LIT},
                       {534, 0, 68, 35, STOPPED_LIT},
                       {534, 35, 68, 35, STOPPED_LOOK}}));
        Picture("music_p2.bmp", 330, 448, TrackCells(TRACK_LIT));
        Picture("music_p3.bmp", 330, 448, TrackCells(TRACK_PLAYING));
        // The names come from the game's own table, which counts from 0, so track n is entry n -
        // 1.
        for (int n = 1; n <= 8; ++n) Sound("bgm/" + std::string(g_musicTracks[n - 1]), TrackFrames(n));
        // 4410 frames last 0.1 seconds and the 8820 of the next file 0.2, so the length of the
        // interface channel tells which of the two sounds was played.
        Sound("se/sys_010.ogg", 4410);
        Sound("se/sys_a002.ogg", 8820);
    }
    void TearDown() override
    {
        // The game ends before its folder is removed, so that no file in it is still in use.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Picture(const char* name, int w, int h, const std::vector<uint32_t>& pixels)
    {
        BmpWriterOptions options;
        options.bitCount = 32;
        WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options);
    }
    void Sound(const std::string& path, uint32_t frames)
    {
        OggSpec spec;
        spec.frames = frames;
        WriteOggFile((dir / path).string(), spec);
    }
    // Parks the cursor at (20, 20), outside all tabs, buttons and tracks, and handles the pending
    // messages, so that nothing is lit when the room opens. The replay flag is set as a value that
    // the tab test expects to find unchanged.
    void StartGame()
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        g_scenario->replayMode = 1;
        driver.MoveMouse(20, 20);
        driver.DrainMessages();
    }
    // Runs frames until the room takes input, at most 200. It can also be called while the room is
    // still fading in; it then only waits for the rest of the fade.
    void EnterRoom()
    {
        g_app->mode = MODE_MUSIC_ROOM;
        for (int i = 0; i < 200 && (g_musicRoom == nullptr || g_musicRoom->state != Room::STATE_INPUT); ++i)
            driver.RunFrames(1);
        ASSERT_NE(g_musicRoom, nullptr);
        ASSERT_EQ(g_musicRoom->state, Room::STATE_INPUT);
    }
    void OpenRoom()
    {
        StartGame();
        EnterRoom();
    }
    // Hovers for two frames before clicking, as the room must know what lies under the cursor. The
    // cursor stays on the rectangle afterwards, so checks that follow see the part in its lit
    // look.
    void Press(const platform::RECT& r)
    {
        driver.MoveMouse(r.left + 4, r.top + 4);
        driver.RunFrames(2);
        driver.Click(r.left + 4, r.top + 4);
        driver.RunFrames(1);
        driver.RunFor(40);  // the button is up again
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    // Reads a pixel 10 in from the cell's corner. ROOM_BG means that no cell is drawn for this
    // track, because the background picture already stands for the normal look.
    uint32_t TrackLook(int n) const
    {
        const platform::RECT r = TrackRect(n);
        return ScreenAt(r.left + 10, r.top + 10);
    }
    // The music channel's file by its length; 0 without a channel.
    static int PlayingTrack()
    {
        if (g_bgm == nullptr) return 0;
        // Neighbouring tracks differ by 0.05 seconds, so the tolerance of 0.0001 cannot mix them
        // up. A length that fits no track gives -1, which keeps an unexpected file apart from
        // silence.
        const double seconds = g_bgm->GetTotalTime();
        for (int n = 1; n <= 8; ++n)
            if (seconds > TrackSeconds(n) - 1e-4 && seconds < TrackSeconds(n) + 1e-4) return n;
        return -1;
    }
    // Replaces a null name by a readable text, since a std::string must not be built from a null
    // pointer.
    static std::string CurrentBgm() { return g_scenario->currentBgm != nullptr ? g_scenario->currentBgm : "(none)"; }
    // Gives -1 without a channel, which matches none of the expected lengths.
    double InterfaceSoundLength() const { return g_se[0] != nullptr ? g_se[0]->GetTotalTime() : -1; }
    // Writes pictures only when the environment variable names a folder. The surface's pitch is in
    // bytes and the writer is given pixels, hence the division by 4.
    void Dump(const char* name) const
    {
        const char* out = std::getenv("VN_TEST_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- opening ----

TEST_F(MusicRoomTest, OpensWithTheTitleMusicMarkedAsPlaying)
{
    // The first frame is checked by itself, because the pictures, the track and the playing flag
    // must be there while the room is still fading in.
    StartGame();
    g_app->mode = MODE_MUSIC_ROOM;
    driver.RunFrames(1);
    ASSERT_NE(g_musicRoom, nullptr);
    EXPECT_EQ(g_musicRoom->state, Room::STATE_FADE_IN);
    // The room counts tracks from 0, so 3 is the fourth track, bgm04.ogg.
    EXPECT_EQ(g_musicRoom->track, 3);
    EXPECT_EQ(g_musicRoom->playing, 1);
    for (int slot = 0; slot <= 5; ++slot) EXPECT_NE(cdib[slot], nullptr) << "slot " << slot;
    EnterRoom();
    EXPECT_EQ(PlayingTrack(), 4);
    EXPECT_EQ(CurrentBgm(), "bgm04.ogg");
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(TrackLook(n), n == 4 ? Shade(TRACK_PLAYING, 4) : ROOM_BG) << "track " << n;
    // The first and the last pixel of the room's own tab, as the rectangle ends just before 549
    // and 564.
    EXPECT_EQ(ScreenAt(391, 545), TAB_MARK);
    EXPECT_EQ(ScreenAt(548, 563), TAB_MARK);
    // While music plays and the cursor is elsewhere, the play/stop button has no part of its own
    // and the background shows.
    EXPECT_EQ(ScreenAt(BUTTON[2].left, BUTTON[2].top), ROOM_BG);
    Dump("music-room.png");
}

struct EntryCase {
    const char* name;
    const char* currentBgm;  // null: none
    uint8_t bgmOff;
    // The channel pointer must be the same before and after entering. With music off both are
    // null, so that case counts as kept as well.
    bool keepsChannel;
    bool hasMusic;
};

class MusicRoomEntryTest : public MusicRoomTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MusicRoomEntryTest, TheTitleMusicGoesOnOrStarts)
{
    StartGame();
    const EntryCase& c = GetParam();
    g_config.bgmOff = c.bgmOff;
    CBgm* before = nullptr;
    if (c.currentBgm != nullptr) {
        g_bgm = new CBgm();
        // The comparison minds upper and lower case, so "BGM04.ogg" takes the second branch and
        // loads the file under its name on disk. The scenario keeps the upper-case name, which the
        // room must still recognise as the title music.
        g_bgm->Load(std::strncmp(c.currentBgm, "bgm07", 5) == 0 ? "bgm07.ogg" : "bgm04.ogg");
        g_bgm->Play(true);
        before = g_bgm;
        g_scenario->currentBgm = CScenario::HeapCopy(c.currentBgm, std::strlen(c.currentBgm));
    }
    EnterRoom();
    // A new channel may be allocated where the deleted one was, so a
    // replaced channel is told apart by what it plays, not by its address.
    if (c.keepsChannel) {
        EXPECT_EQ(g_bgm, before);
    }
    EXPECT_EQ(g_bgm != nullptr, c.hasMusic);
    if (c.hasMusic) {
        EXPECT_EQ(PlayingTrack(), 4);
    }
    // A kept channel may also keep its name in the old spelling, so the name is compared only when
    // the music was started anew.
    if (!c.keepsChannel) {
        EXPECT_EQ(CurrentBgm(), "bgm04.ogg");
    }
    // Holds with music switched off too: the flag is the room's own state and does not prove that
    // a channel exists.
    EXPECT_EQ(g_musicRoom->playing, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Music, MusicRoomEntryTest,
    ::testing::Values(EntryCase{"nothing_playing", nullptr, 0, false, true},
                      EntryCase{"title_music_goes_on", "BGM04.ogg", 0, true, true},
                      EntryCase{"other_music_replaced", "bgm07.ogg", 0, false, true},
                      EntryCase{"music_off", nullptr, 1, true, false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};

class MusicRoomCutTest : public MusicRoomTest, public ::testing::WithParamInterface<CutCase> {};

// Without a cut the room would still be fading in after two frames. Here it must already take
// input, and a right click must reach the title almost at once.
TEST_P(MusicRoomCutTest, CtrlAndSkipEffectsEndTheFadeAndTheWaysOut)
{
    StartGame();
    g_scenario->skipEffects = GetParam().skipEffects;
    if (GetParam().ctrl) driver.HoldCtrl(true);
    // Lets the game see the held key before the room opens.
    driver.DrainMessages();
    g_app->mode = MODE_MUSIC_ROOM;
    driver.RunFrames(2);
    ASSERT_NE(g_musicRoom, nullptr);
    EXPECT_EQ(g_musicRoom->state, Room::STATE_INPUT);
    EXPECT_EQ(ScreenAt(391, 545), TAB_MARK);
    driver.RightClick(400, 100);
    EXPECT_TRUE(driver.RunUntilMode(MODE_TITLE, 3));
}

INSTANTIATE_TEST_SUITE_P(Cut, MusicRoomCutTest,
                         ::testing::Values(CutCase{"ctrl", true, false}, CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- tracks ----

// The check below tells a looped track from one played once: a track
// played once has stopped a second later.
TEST_F(MusicRoomTest, ATrackPlayedOnceHasStoppedASecondLater)
{
    StartGame();
    // The file lasts 0.3 seconds, so one second is well past its end. The channel is a local
    // object and is gone before TearDown shuts the game down.
    CBgm once;
    ASSERT_TRUE(once.Load("bgm02.ogg"));
    once.Play(false);
    driver.RunFor(1000);
    EXPECT_TRUE(once.IsBufferStopped());
}

class MusicRoomTrackTest : public MusicRoomTest, public ::testing::WithParamInterface<int> {};

// Hovers first and clicks afterwards, so that both looks of the track are checked. No unlock flag
// is set anywhere, yet all eight tracks must play.
TEST_P(MusicRoomTrackTest, EveryTrackPlaysItsFileLoopedWithNoUnlockFlag)
{
    OpenRoom();
    const int n = GetParam();
    const platform::RECT r = TrackRect(n);
    driver.MoveMouse(r.left + 5, r.top + 5);
    driver.RunFrames(2);
    EXPECT_EQ(g_musicRoom->hoverTrack, n);
    // Track 4 is already playing when the room opens and shows its playing look instead of the lit
    // one.
    if (n != 4) {
        EXPECT_EQ(TrackLook(n), Shade(TRACK_LIT, n));
    }
    driver.Click(r.left + 5, r.top + 5);
    driver.RunFrames(1);
    EXPECT_EQ(g_musicRoom->track, n - 1);
    EXPECT_EQ(g_musicRoom->playing, 1);
    EXPECT_EQ(PlayingTrack(), n);
    EXPECT_EQ(CurrentBgm(), g_musicTracks[n - 1]);
    EXPECT_EQ(g_se[0], nullptr);  // no click sound
    for (int other = 1; other <= 8; ++other)
        EXPECT_EQ(TrackLook(other), other == n ? Shade(TRACK_PLAYING, n) : ROOM_BG) << "track " << other;
    // Looped: still playing well past its length.
    driver.RunFor(1000);
    // Even the longest file, track 8 with 0.6 seconds, would have ended by now if it were not
    // looped.
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
    if (n == 6) Dump("music-room-track6.png");
}

// The end of the range is not included, so this gives tracks 1 to 8.
INSTANTIATE_TEST_SUITE_P(Tracks, MusicRoomTrackTest, ::testing::Range(1, 9));

TEST_F(MusicRoomTest, ChoosingThePlayingTrackRestartsIt)
{
    OpenRoom();
    driver.RunFor(200);
    CBgm* before = g_bgm;
    ASSERT_NE(before, nullptr);
    const platform::RECT r = TrackRect(4);
    driver.MoveMouse(r.left + 5, r.top + 5);
    driver.RunFrames(2);
    EXPECT_EQ(TrackLook(4), Shade(TRACK_PLAYING, 4));  // the current track keeps its mark under the cursor
    driver.Click(r.left + 5, r.top + 5);
    driver.RunFrames(1);
    // A new channel, from the beginning (it may sit at the old one's address).
    EXPECT_EQ(PlayingTrack(), 4);
    // Only a frame or so has passed since the click, so a restarted file can be no further than
    // this.
    EXPECT_LT(g_bgm->GetTimePosition(), 0.05);
}

// ---- the player buttons ----

struct StepCase {
    const char* name;
    int from;  // track 1 to 8
    // Both the room's button number and the index into BUTTON.
    uint8_t button;
    int to;
};

class MusicRoomStepTest : public MusicRoomTest, public ::testing::WithParamInterface<StepCase> {};

// Chooses the starting track first, which also starts it, and then steps once. The room's own
// index is one lower than the track numbers of the case.
TEST_P(MusicRoomStepTest, PreviousAndNextWrapAndPlayWhilePlaying)
{
    OpenRoom();
    const StepCase& c = GetParam();
    Press(TrackRect(c.from));
    ASSERT_EQ(PlayingTrack(), c.from);
    Press(BUTTON[c.button]);
    EXPECT_EQ(g_musicRoom->track, c.to - 1);
    EXPECT_EQ(g_musicRoom->playing, 1);
    EXPECT_EQ(PlayingTrack(), c.to);
    EXPECT_EQ(CurrentBgm(), g_musicTracks[c.to - 1]);
    EXPECT_EQ(g_se[0], nullptr);  // the music is the answer, no click sound
    EXPECT_EQ(TrackLook(c.to), Shade(TRACK_PLAYING, c.to));
    EXPECT_EQ(TrackLook(c.from), ROOM_BG);
    // The button lights again under the cursor.
    const platform::RECT& b = BUTTON[c.button];
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), c.button == Room::BUTTON_NEXT ? NEXT_LIT : PREVIOUS_LIT);
}

TEST_P(MusicRoomStepTest, PreviousAndNextOnlyMoveTheMarkWhileStopped)
{
    OpenRoom();
    const StepCase& c = GetParam();
    Press(TrackRect(c.from));
    // Stopping comes after choosing the track, because a click on a track starts the music again.
    Press(BUTTON[Room::BUTTON_PLAY_STOP]);
    ASSERT_EQ(g_musicRoom->playing, 0);
    Press(BUTTON[c.button]);
    EXPECT_EQ(g_musicRoom->track, c.to - 1);
    EXPECT_EQ(g_musicRoom->playing, 0);
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(CurrentBgm(), "(none)");
    EXPECT_NEAR(InterfaceSoundLength(), 0.2, 1e-6);  // "se\sys_a002.ogg"
    EXPECT_EQ(TrackLook(c.to), Shade(TRACK_LIT, c.to));
    EXPECT_EQ(TrackLook(c.from), ROOM_BG);
    // The cursor is on the previous or next button here, so play/stop shows its unlit stopped
    // look.
    EXPECT_EQ(ScreenAt(BUTTON[2].left + 1, BUTTON[2].top + 1), STOPPED_LOOK);
}

// The first two cases go around the ends, from index 7 to 0 and from 0 to 7; the other two are
// plain steps, one of them across the two columns.
INSTANTIATE_TEST_SUITE_P(Steps, MusicRoomStepTest,
                         ::testing::Values(StepCase{"next_from_8_to_1", 8, Room::BUTTON_NEXT, 1},
                                           StepCase{"previous_from_1_to_8", 1, Room::BUTTON_PREVIOUS, 8},
                                           StepCase{"next_from_2_to_3", 2, Room::BUTTON_NEXT, 3},
                                           StepCase{"previous_from_5_to_4", 5, Room::BUTTON_PREVIOUS, 4}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Goes through all four looks of the button: lit while playing, lit while stopped, stopped without
// the cursor, and nothing drawn while playing without the cursor. Pressing it again must start
// track 7, the marked one, and not the title music.
TEST_F(MusicRoomTest, PlayStopStopsFreesTheNameAndPlaysAgain)
{
    OpenRoom();
    Press(TrackRect(7));
    const platform::RECT& b = BUTTON[Room::BUTTON_PLAY_STOP];
    driver.MoveMouse(b.left + 4, b.top + 4);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), PLAY_LIT);
    Press(b);
    EXPECT_EQ(g_musicRoom->playing, 0);
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
    EXPECT_NEAR(InterfaceSoundLength(), 0.2, 1e-6);
    EXPECT_EQ(TrackLook(7), Shade(TRACK_LIT, 7));  // marked, not playing
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), STOPPED_LIT);
    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), STOPPED_LOOK);
    Dump("music-room-stopped.png");

    Press(b);
    EXPECT_EQ(g_musicRoom->playing, 1);
    EXPECT_EQ(PlayingTrack(), 7);
    EXPECT_EQ(CurrentBgm(), "bgm07.ogg");
    EXPECT_EQ(TrackLook(7), Shade(TRACK_PLAYING, 7));
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), PLAY_LIT);
    driver.MoveMouse(20, 20);
    driver.RunFrames(2);
    EXPECT_EQ(ScreenAt(b.left + 1, b.top + 1), ROOM_BG);
}

TEST_F(MusicRoomTest, WithMusicOffClicksChangeTheMarksButStartNoMusic)
{
    StartGame();
    // Set between starting the game and entering the room, so that the room opens without music.
    // The marks and the playing flag then change as usual while g_bgm stays null throughout.
    g_config.bgmOff = 1;
    EnterRoom();
    EXPECT_EQ(g_bgm, nullptr);
    Press(TrackRect(2));
    EXPECT_EQ(g_musicRoom->track, 1);
    EXPECT_EQ(g_musicRoom->playing, 1);
    EXPECT_EQ(TrackLook(2), Shade(TRACK_PLAYING, 2));
    Press(BUTTON[Room::BUTTON_NEXT]);
    EXPECT_EQ(g_musicRoom->track, 2);
    Press(BUTTON[Room::BUTTON_PLAY_STOP]);
    EXPECT_EQ(g_musicRoom->playing, 0);
    EXPECT_EQ(TrackLook(3), Shade(TRACK_LIT, 3));
    Press(BUTTON[Room::BUTTON_PLAY_STOP]);
    EXPECT_EQ(g_musicRoom->playing, 1);
    EXPECT_EQ(TrackLook(3), Shade(TRACK_PLAYING, 3));
    EXPECT_EQ(g_bgm, nullptr);
}

// ---- hover ----

TEST_F(MusicRoomTest, TabsAndButtonsLightUnderTheCursor)
{
    OpenRoom();
    struct HoverCase {
        platform::RECT r;
        uint32_t lit;
    };
    const HoverCase cases[] = {{TAB[1], TAB_LIT},
                               {TAB[2], TAB_LIT},
                               {TAB[3], TAB_MARK},  // the room's own tab does not light
                               {TAB[4], TAB_LIT},
                               {BUTTON[1], PREVIOUS_LIT},
                               {BUTTON[2], PLAY_LIT},
                               {BUTTON[3], NEXT_LIT}};
    for (const HoverCase& c : cases) {
        driver.MoveMouse(c.r.left + 2, c.r.top + 2);
        driver.RunFrames(2);
        EXPECT_EQ(ScreenAt(c.r.left + 1, c.r.top + 1), c.lit) << c.r.left << "," << c.r.top;
        driver.MoveMouse(20, 20);
        driver.RunFrames(2);
        // Moving away must bring the background back. The tab at x = 391 is the exception, as the
        // room's own tab keeps its mark.
        EXPECT_EQ(ScreenAt(c.r.left + 1, c.r.top + 1), c.r.left == 391 ? TAB_MARK : ROOM_BG)
            << c.r.left << "," << c.r.top;
    }
    driver.MoveMouse(TAB[3].left + 2, TAB[3].top + 2);
    driver.RunFrames(2);
    // 0 stands for no tab: the room's own tab does not count as hovered.
    EXPECT_EQ(g_musicRoom->hoverTab, 0);
}

// ---- leaving ----

struct TabCase {
    const char* name;
    uint8_t tab;
    GameMode mode;
};

class MusicRoomTabTest : public MusicRoomTest, public ::testing::WithParamInterface<TabCase> {};

// Starts a track other than the title music, so that music carried over into the next screen can
// be told from music started there.
TEST_P(MusicRoomTabTest, TabsOpenTheOtherExtrasWithTheMusicOn)
{
    OpenRoom();
    Press(TrackRect(5));
    driver.MoveMouse(TAB[GetParam().tab].left + 2, TAB[GetParam().tab].top + 2);
    driver.RunFrames(2);
    driver.Click(TAB[GetParam().tab].left + 2, TAB[GetParam().tab].top + 2);
    // The small limit shows that a tab switches at once, without a closing fade.
    ASSERT_TRUE(driver.RunUntilMode(GetParam().mode, 2));
    EXPECT_NEAR(InterfaceSoundLength(), 0.2, 1e-6);
    // The room's track plays on; the next screen decides what to do with it.
    EXPECT_EQ(PlayingTrack(), 5);
    EXPECT_EQ(CurrentBgm(), "bgm05.ogg");
    EXPECT_EQ(g_scenario->replayMode, 1);
}

INSTANTIATE_TEST_SUITE_P(Tabs, MusicRoomTabTest,
                         ::testing::Values(TabCase{"gallery", Room::TAB_GALLERY, MODE_CG_GALLERY},
                                           TabCase{"scene_replay", Room::TAB_SCENE_REPLAY, MODE_SCENE_REPLAY}),
                         [](const ::testing::TestParamInfo<TabCase>& info) { return info.param.name; });

struct LeaveCase {
    const char* name;
    int way;  // 0 right click, 1 Escape, 2 back tab
    // Expected time from the first frame after the click or key to the title.
    uint32_t ms;
};

class MusicRoomLeaveTest : public MusicRoomTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MusicRoomLeaveTest, LeavesToTheTitleWithTheRoomsMusicPlaying)
{
    OpenRoom();
    Press(TrackRect(6));
    const LeaveCase& c = GetParam();
    if (c.way == 0) {
        driver.RightClick(400, 100);
    } else if (c.way == 1) {
        driver.PressKey(platform::VK_ESCAPE);
    } else {
        driver.MoveMouse(TAB[4].left + 2, TAB[4].top + 2);
        driver.RunFrames(2);
        driver.Click(TAB[4].left + 2, TAB[4].top + 2);
    }
    driver.RunFrames(1);
    // The back tab flashes first, while a right click and Escape go straight to the closing fade.
    EXPECT_EQ(g_musicRoom->state, c.way == 2 ? Room::STATE_BACK_FLASH : Room::STATE_LEAVE);
    if (c.way == 2) {
        EXPECT_NEAR(InterfaceSoundLength(), 0.1, 1e-6);  // "se\sys_010.ogg"
    }
    const uint64_t start = driver.Now();
    // A third of the way, 166 or 133 ms, is well inside the effect, so the screen must already
    // differ from the plain background.
    driver.RunFor(c.ms / 3);
    if (c.way == 2) {
        EXPECT_NE(ScreenAt(TAB[4].left + 1, TAB[4].top + 1), ROOM_BG);
        Dump("music-room-back.png");
    } else {
        // y = 210 lies in the gap between track 1, which ends at 204, and track 2, which begins at
        // 218, so no track cell can be the reason for the change.
        EXPECT_NE(ScreenAt(200, 210), ROOM_BG);  // the sheet fading over the room
        Dump("music-room-leave.png");
    }
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 200));
    EXPECT_NEAR(static_cast<double>(driver.Now() - start), c.ms, 30.0);
    EXPECT_EQ(PlayingTrack(), 6);  // left for the title's reset
    // The room must free its pictures and itself on leaving, although its music plays on.
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
    EXPECT_EQ(g_musicRoom, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Leave, MusicRoomLeaveTest,
                         ::testing::Values(LeaveCase{"right_click", 0, 500}, LeaveCase{"escape", 1, 500},
                                           LeaveCase{"back_tab", 2, 400}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// Stopping clears the name as well as the channel, so the gallery opens with a null name; it must
// cope with that and start no music.
TEST_F(MusicRoomTest, AfterStopTheNextExtrasScreenFindsNoMusicName)
{
    OpenRoom();
    Press(BUTTON[Room::BUTTON_PLAY_STOP]);
    ASSERT_EQ(g_scenario->currentBgm, nullptr);
    driver.MoveMouse(TAB[1].left + 2, TAB[1].top + 2);
    driver.RunFrames(2);
    driver.Click(TAB[1].left + 2, TAB[1].top + 2);
    ASSERT_TRUE(driver.RunUntilMode(MODE_CG_GALLERY, 2));
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
    EXPECT_EQ(g_bgm, nullptr);
}

// ---- missing pictures and music ----

TEST_F(MusicRoomTest, WithoutItsPicturesAndMusicTheRoomStillWorks)
{
    // Removed before the game starts, so the room finds neither its pictures nor its music. Clicks
    // must still move the mark and stop the player, and the way out must still lead to the title.
    std::filesystem::remove_all(dir / "patch2");
    std::filesystem::remove_all(dir / "bgm");
    OpenRoom();
    Press(TrackRect(2));
    EXPECT_EQ(g_musicRoom->track, 1);
    Press(BUTTON[Room::BUTTON_NEXT]);
    Press(BUTTON[Room::BUTTON_PLAY_STOP]);
    EXPECT_EQ(g_musicRoom->playing, 0);
    driver.MoveMouse(TAB[4].left + 2, TAB[4].top + 2);
    driver.RunFrames(2);
    driver.RightClick(400, 100);
    EXPECT_TRUE(driver.RunUntilMode(MODE_TITLE, 200));
}

}  // namespace
