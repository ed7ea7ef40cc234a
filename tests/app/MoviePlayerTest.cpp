// The movie player in the running game on the virtual clock: the opening
// and staff movies open from the current directory, play while the game
// leaves the window to them, end at their length or on a skip with a black
// screen and no click pending, and go back to the script; a missing or
// broken movie shows "MOVIE" / "Error" once and the script goes on; Alt+Enter
// is refused during the opening movie only.
//
// The movie is made by the `ffmpeg` command: 2 s of a test pattern with a
// 440 Hz tone, MPEG-1 in a program stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Display.h"
#include "app/ModeTable.h"
#include "app/Mouse.h"
#include "app/MoviePlayer.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Movie.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/FrameCapture.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr int MOVIE_WIDTH = 320;
constexpr int MOVIE_HEIGHT = 240;
constexpr uint32_t START_PAUSE_MS = 100;  // after Play
constexpr uint32_t CLOSE_PAUSES_MS = 200;  // around closing
constexpr uint32_t RED = 0x00FF0000;

// The movie, made once for the whole program and removed at its end.
struct MadeFile {
    fs::path path;
    ~MadeFile() {
        std::error_code error;
        if (!path.empty()) fs::remove(path, error);
    }
};

const fs::path& MadeMovie() {
    static const MadeFile made{[] {
        const fs::path file = fs::temp_directory_path() / ("vn-movieplayer-" + std::to_string(getpid()) + ".mpg");
        const std::string command =
            "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi "
            "-i sine=frequency=440:sample_rate=44100:duration=2 -ac 2 -c:v mpeg1video -c:a mp2 -f mpeg '" +
            file.string() + "' </dev/null >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !fs::exists(file)) return fs::path();
        return file;
    }()};
    return made.path;
}

// How the game folder holds the movie.
enum class Layout { Movie, None, Broken, InResourceFolder };

// The script handler is left out: the movie tests stop where the script
// would take over.
void QuietScript(HWND) {}

class MoviePlayerTest : public ShellTest {
protected:
    void BeforeStart() override {
        OverrideModeHandler(MODE_SCRIPT, QuietScript);
        switch (layout) {
        case Layout::Movie:
            fs::copy_file(MadeMovie(), Path(file));
            break;
        case Layout::None:
            break;
        case Layout::Broken: {
            std::ofstream out(Path(file), std::ios::binary);
            for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) >> 3));
            break;
        }
        case Layout::InResourceFolder:
            fs::create_directories(Path("bmp"));
            fs::copy_file(MadeMovie(), Path("bmp/" + file));
            break;
        }
    }
    void SetUp() override {
        if (!MoviesSupported()) GTEST_SKIP() << "built without a movie decoder";
        if (MadeMovie().empty()) GTEST_SKIP() << "the ffmpeg command is missing";
        ShellTest::SetUp();
        driver.SetMinimumFrameMs(1);
    }
    void TearDown() override {
        ShellTest::TearDown();
        OverrideModeHandler(MODE_SCRIPT, nullptr);
    }

    CMoviePlayer* Player() const { return mode == MODE_OPENING_MOVIE ? g_openingMovie : g_staffMovie; }

    // Enters the movie mode and runs its first frame.
    void StartMovie() {
        g_app->mode = mode;
        ASSERT_EQ(driver.RunFrames(1), 1);
    }

    void AltEnter() {
        driver.KeyDown(VK_MENU);
        driver.KeyDown(VK_RETURN);
        driver.KeyUp(VK_RETURN);
        driver.KeyUp(VK_MENU);
        driver.DrainMessages();
    }

    static bool IsBlack(const std::vector<uint32_t>& frame) {
        if (frame.size() != static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT) return false;
        for (uint32_t pixel : frame) {
            if ((pixel & 0xFFFFFFu) != 0) return false;
        }
        return true;
    }

    // True when the presented picture shows something inside the movie's
    // rectangle and nothing outside it.
    static bool ShowsMovieAtOrigin(const std::vector<uint32_t>& frame, uint32_t outside) {
        if (frame.size() != static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT) return false;
        bool drawn = false;
        for (int y = 0; y < CLIENT_HEIGHT; ++y) {
            for (int x = 0; x < CLIENT_WIDTH; ++x) {
                const uint32_t pixel = frame[static_cast<size_t>(y) * CLIENT_WIDTH + x] & 0xFFFFFFu;
                if (x < MOVIE_WIDTH && y < MOVIE_HEIGHT) {
                    drawn = drawn || pixel != 0;
                } else if (pixel != outside) {
                    return false;
                }
            }
        }
        return drawn;
    }

    void ExpectLeftForTheScript() {
        EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
        EXPECT_EQ(g_openingMovie, nullptr);
        EXPECT_EQ(g_staffMovie, nullptr);
        EXPECT_EQ(g_mouse->left, 0);
        EXPECT_EQ(g_mouse->right, 0);
        EXPECT_EQ(g_mouse->ctrl, 0);
        EXPECT_EQ(g_app->dirtyRect.right, CLIENT_WIDTH);
        EXPECT_EQ(g_app->dirtyRect.bottom, CLIENT_HEIGHT);
        driver.DrainMessages();  // the repaint
        EXPECT_TRUE(IsBlack(driver.PresentedFrame()));
    }

    Layout layout = Layout::Movie;
    GameMode mode = MODE_OPENING_MOVIE;
    std::string file = "pp_op.mpg";
};

TEST_F(MoviePlayerTest, TheOpeningMovieOpensAndPlaysWhileTheGameLeavesTheWindowAlone) {
    StartMovie();
    CMoviePlayer* player = g_openingMovie;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->state, CMoviePlayer::STATE_PLAYING);
    ASSERT_NE(player->movie, nullptr);
    EXPECT_GE(player->length, 2000);
    EXPECT_LE(player->length, 2060);
    EXPECT_EQ(player->startPosition, 0);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(player->movie->PositionMs(), START_PAUSE_MS + PAUSE_MOVIE_MS);
    const RECT& dirty = g_app->dirtyRect;
    EXPECT_TRUE(dirty.left == 0 && dirty.top == 0 && dirty.right == 0 && dirty.bottom == 0);

    // What the game draws now does not reach the window.
    cdib[CDIB_SCREEN]->Fill(RED, nullptr);
    driver.RunFor(500);
    EXPECT_EQ(driver.Mode(), MODE_OPENING_MOVIE);
    EXPECT_TRUE(ShowsMovieAtOrigin(driver.PresentedFrame(), 0));
    const std::vector<uint32_t> earlier = driver.PresentedFrame();
    driver.RunFor(400);
    EXPECT_TRUE(ShowsMovieAtOrigin(driver.PresentedFrame(), 0));
    EXPECT_TRUE(driver.PresentedFrame() != earlier);
}

TEST_F(MoviePlayerTest, TheMovieEndsAtItsLengthAndGoesBackToTheScript) {
    StartMovie();
    ASSERT_NE(g_openingMovie, nullptr);
    const int32_t length = g_openingMovie->length;
    const uint64_t playing = driver.Now() - START_PAUSE_MS - PAUSE_MOVIE_MS;
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 10000));
    // Ends in the first frame at length - 16 or later, then the two pauses
    // of closing; the script's mode does not pause.
    const uint64_t ended = driver.Now() - CLOSE_PAUSES_MS;
    EXPECT_GE(ended, playing + length - 16);
    EXPECT_LE(ended, playing + length - 16 + 3);
    ExpectLeftForTheScript();
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(MoviePlayerTest, TheMoviesSoundReachesTheMixer) {
    headless::ClearCapturedAudio();
    StartMovie();
    driver.RunFor(1000);
    const std::vector<int16_t> pcm = headless::CapturedAudio();
    ASSERT_GT(pcm.size(), 44100u);
    int loud = 0;
    for (size_t i = 22050; i < 88200 && i < pcm.size(); ++i) loud += pcm[i] > 1000 || pcm[i] < -1000;
    EXPECT_GT(loud, 10000);
}

struct SkipCase {
    const char* name;
    void (*press)(CGameDriver& driver);
};

const SkipCase SKIPS[] = {
    {"right click", [](CGameDriver& d) { d.RightClick(400, 300); }},
    {"Escape", [](CGameDriver& d) { d.PressKey(VK_ESCAPE); }},
    {"keypad 0", [](CGameDriver& d) { d.PressKey(VK_NUMPAD0); }},
    {"Ctrl", [](CGameDriver& d) { d.HoldCtrl(true); }},
};

class MovieSkipTest : public MoviePlayerTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(MovieSkipTest, EndsTheMovieAtOnceWithABlackScreenAndNoClickPending) {
    StartMovie();
    driver.RunFor(300);
    ASSERT_EQ(driver.Mode(), MODE_OPENING_MOVIE);
    driver.Click(100, 100);  // a left click pending as well
    GetParam().press(driver);
    driver.DrainMessages();
    ASSERT_EQ(driver.RunFrames(1), 1);
    ExpectLeftForTheScript();
    driver.HoldCtrl(false);
    driver.RunFor(100);
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_mouse->right, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MovieSkipTest, ::testing::ValuesIn(SKIPS),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

struct FailureCase {
    const char* name;
    Layout layout;
};

class MovieFailureTest : public MoviePlayerTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void BeforeStart() override {
        layout = GetParam().layout;
        MoviePlayerTest::BeforeStart();
    }
};

// The box is shown once; position and length read 0, so the same frame
// takes the movie as ended.
TEST_P(MovieFailureTest, ShowsTheErrorOnceAndTheScriptGoesOn) {
    StartMovie();
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "MOVIE");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, MB_OK);
    ExpectLeftForTheScript();
    driver.RunFrames(5);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, MovieFailureTest,
                         ::testing::Values(FailureCase{"missing", Layout::None}, FailureCase{"broken", Layout::Broken},
                                           FailureCase{"only in a resource folder", Layout::InResourceFolder}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

class StaffMovieTest : public MoviePlayerTest {
protected:
    void BeforeStart() override {
        mode = MODE_STAFF_MOVIE;
        file = "staffroll.mpg";
        MoviePlayerTest::BeforeStart();
    }
};

TEST_F(StaffMovieTest, TheStaffMoviePlaysItsOwnFile) {
    StartMovie();
    ASSERT_NE(g_staffMovie, nullptr);
    EXPECT_EQ(g_openingMovie, nullptr);
    EXPECT_NE(g_staffMovie->movie, nullptr);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 10000));
    ExpectLeftForTheScript();
}

// A game folder over 300 characters deep, its name ending in a byte that
// would start a two-byte character: the movie still opens.
class DeepFolderMovieTest : public MoviePlayerTest {
protected:
    void BeforeStart() override {
        top = dir;
        for (int i = 0; i < 4; ++i) dir += "/" + std::string(80, static_cast<char>('m' + i));
        dir += "/游戏";
        fs::create_directories(dir);
        MoviePlayerTest::BeforeStart();
    }
    void TearDown() override {
        MoviePlayerTest::TearDown();
        std::error_code error;
        fs::remove_all(top, error);
    }
    std::string top;
};

TEST_F(DeepFolderMovieTest, TheMovieOpensFromADeepFolder) {
    ASSERT_GT(GetCurrentDir().size(), 300u);
    StartMovie();
    ASSERT_NE(g_openingMovie, nullptr);
    EXPECT_EQ(std::string(g_openingMovie->path), GetCurrentDir() + "\\pp_op.mpg");
    EXPECT_NE(g_openingMovie->movie, nullptr);
    EXPECT_GE(g_openingMovie->length, 2000);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(MoviePlayerTest, AltEnterIsIgnoredWhileTheOpeningMoviePlays) {
    StartMovie();
    driver.RunFor(200);
    AltEnter();
    EXPECT_EQ(g_display->fullScreen, 0);
    EXPECT_EQ(g_config.fullScreen, 0);
    EXPECT_TRUE(headless::FullScreenChanges().empty());
    driver.RunFor(200);
    EXPECT_EQ(driver.Mode(), MODE_OPENING_MOVIE);
    EXPECT_TRUE(ShowsMovieAtOrigin(driver.PresentedFrame(), 0));
}

TEST_F(StaffMovieTest, AltEnterTogglesWhileTheStaffMoviePlaysAndTheMovieShowsAgain) {
    StartMovie();
    driver.RunFor(200);
    AltEnter();
    EXPECT_EQ(g_display->fullScreen, 1);
    EXPECT_EQ(g_config.fullScreen, 1);
    EXPECT_EQ(headless::FullScreenChanges(), std::vector<bool>{true});
    // The switch repaints the window with the game's picture; the next
    // frames put the movie back.
    driver.RunFor(100);
    EXPECT_EQ(driver.Mode(), MODE_STAFF_MOVIE);
    EXPECT_TRUE(ShowsMovieAtOrigin(driver.PresentedFrame(), 0));
}

TEST_F(MoviePlayerTest, LeavingTheModeMidwayStopsTheMovieAndItsSound) {
    StartMovie();
    driver.RunFor(500);
    g_app->mode = MODE_TITLE;
    OverrideModeHandler(MODE_TITLE, QuietScript);
    driver.RunFrames(1);
    OverrideModeHandler(MODE_TITLE, nullptr);
    EXPECT_EQ(g_openingMovie, nullptr);
    headless::ClearCapturedAudio();
    driver.RunFor(300);
    for (int16_t s : headless::CapturedAudio()) ASSERT_EQ(s, 0);
}

TEST(MoviePlayerPathTest, IsTheCurrentDirectoryAndTheFileName) {
    const std::string dir = GetCurrentDir();
    CMoviePlayer player(nullptr, nullptr, "pp_op.mpg", 0);
    ASSERT_NE(player.path, nullptr);
    EXPECT_EQ(std::string(player.path), dir + "\\pp_op.mpg");
    EXPECT_EQ(player.state, CMoviePlayer::STATE_OPEN);
    EXPECT_EQ(player.movie, nullptr);
    // A name that does not fit the path buffer leaves it empty; the buffer
    // counts the game folder as the drive's root ("C:\\" and the name).
    const std::string longName(MOVIE_PATH_SIZE, 'a');
    CMoviePlayer tooLong(nullptr, nullptr, longName.c_str(), 0);
    ASSERT_NE(tooLong.path, nullptr);
    EXPECT_STREQ(tooLong.path, "");
    const std::string fits(MOVIE_PATH_SIZE - 4, 'a');
    CMoviePlayer longest(nullptr, nullptr, fits.c_str(), 0);
    EXPECT_EQ(std::string(longest.path), dir + "\\" + fits);
    CMoviePlayer over(nullptr, nullptr, (fits + "a").c_str(), 0);
    EXPECT_STREQ(over.path, "");
}

}  // namespace
