// The movie service on the headless backend: opening (and refusing) files,
// length and position on the virtual clock, the picture of each moment in
// the window at (0, 0), playing from a position, stopping, the sound in the
// mixer, and runs that repeat exactly.
//
// The movie is made by the `ffmpeg` command: 2 s of a test pattern at 25
// pictures a second with a 440 Hz tone, MPEG-1 in a program stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/File.h"
#include "platform/Movie.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/FrameCapture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr int MOVIE_WIDTH = 320;
constexpr int MOVIE_HEIGHT = 240;
constexpr uint32_t MOVIE_MS = 2000;

bool HaveFfmpegCommand() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// Writes the test movie; false when the command failed.
bool MakeMovie(const fs::path& path, const std::string& size = "320x240") {
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" + size +
        ":rate=25:duration=2 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -ac 2 "
        "-c:v mpeg1video -c:a mp2 -f mpeg '" + path.string() + "' </dev/null";
    return std::system(command.c_str()) == 0 && fs::exists(path);
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LRESULT PlainProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// One folder and one window for the whole suite; the movie is made once.
class MovieTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("vn-movie-" + std::to_string(getpid()));
        fs::create_directories(dir);
        made = HaveFfmpegCommand() && MakeMovie(dir / "test.mpg");
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(dir, error);
    }

    void SetUp() override {
        if (!MoviesSupported()) GTEST_SKIP() << "built without a movie decoder";
        if (!made) GTEST_SKIP() << "the ffmpeg command is missing";
        SelectBackend(Backend::Headless);
        headless::SetAudioDeviceAvailable(true);
        headless::ResetClock(0);
        headless::ResetWindowing();
        WNDCLASS wc{};
        wc.proc = PlainProc;
        wc.className = "MovieTestClass";
        ASSERT_TRUE(RegisterClass(wc));
        window = CreateWindow("MovieTestClass", "Movie", WS_CAPTION, 0, 0, 800, 623, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        device = CreateAudioDevice();
        ASSERT_TRUE(device->Initialize());
        headless::ClearCapturedAudio();
    }
    void TearDown() override { headless::ResetWindowing(); }

    std::unique_ptr<CMovie> Open(const char* name = "test.mpg", bool withSound = true) {
        return OpenMovie((dir / name).string(), withSound ? device.get() : nullptr);
    }

    // The top-left corner of the presented picture at the movie's size.
    static std::vector<uint32_t> ShownPicture() {
        const std::vector<uint32_t>& frame = headless::PresentedFrame();
        std::vector<uint32_t> out;
        if (frame.empty()) return out;
        for (int y = 0; y < MOVIE_HEIGHT; ++y) {
            const uint32_t* row = frame.data() + static_cast<size_t>(y) * CLIENT_WIDTH;
            out.insert(out.end(), row, row + MOVIE_WIDTH);
        }
        return out;
    }

    // Plays from `from` and repaints every 40 ms until the end; the
    // pictures shown.
    std::vector<std::vector<uint32_t>> PicturesOfARun(CMovie& movie, uint32_t from) {
        std::vector<std::vector<uint32_t>> pictures;
        movie.Play(from);
        while (!movie.Ended()) {
            EXPECT_TRUE(movie.Repaint(window));
            pictures.push_back(ShownPicture());
            SleepMs(40);
        }
        return pictures;
    }

    static inline fs::path dir;
    static inline bool made = false;
    HWND window = nullptr;
    std::unique_ptr<AudioDevice> device;
};

TEST_F(MovieTest, OpensWithItsLengthAndNaturalSize) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    // The tone runs a few milliseconds past the last picture.
    EXPECT_GE(movie->LengthMs(), MOVIE_MS);
    EXPECT_LE(movie->LengthMs(), MOVIE_MS + 60);
    EXPECT_EQ(movie->Width(), MOVIE_WIDTH);
    EXPECT_EQ(movie->Height(), MOVIE_HEIGHT);
    EXPECT_EQ(movie->PositionMs(), 0u);
    EXPECT_FALSE(movie->Ended());
}

TEST_F(MovieTest, TakesEngineAndHostPaths) {
    const std::string before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.string()));
    EXPECT_NE(OpenMovie("TEST.MPG", nullptr), nullptr);  // the case of the name differs
    EXPECT_NE(OpenMovie(GetCurrentDir() + "\\test.mpg", nullptr), nullptr);
    EXPECT_NE(OpenMovie((dir / "test.mpg").string(), nullptr), nullptr);
    SetCurrentDir(before);
}

struct BadFile {
    const char* name;
    std::vector<char> (*bytes)(const std::vector<char>& good);
};

const BadFile BAD_FILES[] = {
    {"empty", [](const std::vector<char>&) { return std::vector<char>{}; }},
    {"text", [](const std::vector<char>&) {
         const std::string text = "this is not a movie\n";
         return std::vector<char>(text.begin(), text.end());
     }},
    {"noise", [](const std::vector<char>&) {
         std::vector<char> out(64 * 1024);
         uint32_t x = 12345;
         for (char& c : out) {
             x = x * 1103515245u + 12345u;
             c = static_cast<char>(x >> 24);
         }
         return out;
     }},
    {"only the first pack", [](const std::vector<char>& good) {
         return std::vector<char>(good.begin(), good.begin() + 32);
     }},
    {"pictures overwritten", [](const std::vector<char>& good) {
         // Pack and stream headers kept, every payload byte after them
         // zeroed: the streams are there, no picture decodes.
         std::vector<char> out = good;
         for (size_t i = 2048; i < out.size(); ++i) out[i] = 0;
         for (size_t i = 64; i < 2048 && i < out.size(); ++i) out[i] = 0;
         return out;
     }},
};

TEST_F(MovieTest, MissingAndBrokenFilesDoNotOpen) {
    EXPECT_EQ(Open("missing.mpg"), nullptr);
    EXPECT_EQ(OpenMovie("", device.get()), nullptr);
    const std::vector<char> good = ReadBytes(dir / "test.mpg");
    ASSERT_GT(good.size(), 4096u);
    for (const BadFile& bad : BAD_FILES) {
        const std::string name = std::string("bad-") + std::to_string(&bad - BAD_FILES) + ".mpg";
        WriteBytes(dir / name, bad.bytes(good));
        EXPECT_EQ(Open(name.c_str()), nullptr) << bad.name;
    }
    fs::create_directories(dir / "folder.mpg");
    EXPECT_EQ(Open("folder.mpg"), nullptr);
}

// Damage after the first picture: the movie opens and plays to its end.
TEST_F(MovieTest, DamageAfterTheFirstPicturePlaysThrough) {
    const std::vector<char> good = ReadBytes(dir / "test.mpg");
    std::vector<char> noisy = good;
    uint32_t x = 99;
    for (size_t i = good.size() / 3; i < good.size() * 2 / 3; ++i) {
        x = x * 1103515245u + 12345u;
        noisy[i] = static_cast<char>(x >> 24);
    }
    WriteBytes(dir / "noisy.mpg", noisy);
    WriteBytes(dir / "cut.mpg", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    for (const char* name : {"noisy.mpg", "cut.mpg"}) {
        auto movie = Open(name);
        ASSERT_NE(movie, nullptr) << name;
        EXPECT_GT(movie->LengthMs(), 0u) << name;
        const auto pictures = PicturesOfARun(*movie, 0);
        EXPECT_EQ(pictures.size(), (movie->LengthMs() + 39) / 40) << name;
        EXPECT_TRUE(movie->Ended()) << name;
    }
}

TEST_F(MovieTest, PositionFollowsTheVirtualClockAndStopsAtTheLength) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    SleepMs(300);  // nothing moves before Play
    EXPECT_EQ(movie->PositionMs(), 0u);
    ASSERT_TRUE(movie->Play(0));
    EXPECT_EQ(movie->PositionMs(), 0u);
    SleepMs(250);
    EXPECT_EQ(movie->PositionMs(), 250u);
    headless::AdvanceClock(1000);
    EXPECT_EQ(movie->PositionMs(), 1250u);
    EXPECT_FALSE(movie->Ended());
    SleepMs(movie->LengthMs());
    EXPECT_EQ(movie->PositionMs(), movie->LengthMs());
    EXPECT_TRUE(movie->Ended());
}

TEST_F(MovieTest, StopKeepsThePositionAndPlayStartsAgainThere) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    movie->Play(0);
    SleepMs(700);
    movie->Stop();
    SleepMs(500);
    EXPECT_EQ(movie->PositionMs(), 700u);
    movie->Play(movie->PositionMs());
    SleepMs(100);
    EXPECT_EQ(movie->PositionMs(), 800u);
    movie->Play(999999);  // beyond the end: at the end
    EXPECT_TRUE(movie->Ended());
}

TEST_F(MovieTest, RepaintShowsThePictureOfTheMomentAtTheOrigin) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    movie->Play(0);
    ASSERT_TRUE(movie->Repaint(window));
    const uint64_t presents = headless::PresentCount();
    const std::vector<uint32_t> first = ShownPicture();
    // The same moment again changes nothing and presents nothing.
    ASSERT_TRUE(movie->Repaint(window));
    EXPECT_EQ(headless::PresentCount(), presents);
    SleepMs(20);  // still the first picture's time
    movie->Repaint(window);
    EXPECT_TRUE(ShownPicture() == first);
    SleepMs(500);
    movie->Repaint(window);
    EXPECT_TRUE(ShownPicture() != first);
    EXPECT_GT(headless::PresentCount(), presents);
    // Outside the movie's size the window keeps what it had (black).
    const std::vector<uint32_t>& frame = headless::PresentedFrame();
    EXPECT_EQ(frame[static_cast<size_t>(MOVIE_HEIGHT) * CLIENT_WIDTH], 0u);
    EXPECT_EQ(frame[MOVIE_WIDTH], 0u);
    bool drawn = false;
    for (uint32_t pixel : ShownPicture()) drawn = drawn || (pixel & 0xFFFFFFu) != 0;
    EXPECT_TRUE(drawn);
}

TEST_F(MovieTest, RepaintNeedsALiveWindow) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->Repaint(nullptr));
    DestroyWindow(window);
    EXPECT_FALSE(movie->Repaint(window));
}

TEST_F(MovieTest, APictureRepaintedByTheWindowIsShownAgain) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    movie->Play(0);
    movie->Repaint(window);
    const std::vector<uint32_t> shown = ShownPicture();
    // The window's own paint covers the movie (here: black).
    InvalidateRect(window, nullptr, false);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    std::vector<uint32_t> black(static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT, 0);
    HDC source = CreatePixelDC(black.data(), CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH * 4);
    BitBlt(dc, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, source, 0, 0, SRCCOPY);
    DeleteDC(source);
    EndPaint(window, &ps);
    EXPECT_TRUE(ShownPicture() != shown);
    movie->Repaint(window);
    EXPECT_TRUE(ShownPicture() == shown);
}

// Seeking by time in a program stream may land after the key picture a
// position needs; what is shown from a position is still exactly what the
// run from the start shows there.
TEST_F(MovieTest, PlayingFromAPositionShowsWhatTheWholeRunShowsThere) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    const auto whole = PicturesOfARun(*movie, 0);
    ASSERT_EQ(whole.size(), (movie->LengthMs() + 39) / 40);
    for (uint32_t from : {1000u, 1480u, 1840u, 40u}) {
        const auto part = PicturesOfARun(*movie, from);
        const size_t skipped = from / 40;
        ASSERT_EQ(part.size(), whole.size() - skipped) << "from " << from;
        for (size_t i = 0; i < part.size(); ++i) {
            EXPECT_TRUE(part[i] == whole[i + skipped]) << "from " << from << ", picture " << i;
        }
    }
    // And back to the start.
    const auto again = PicturesOfARun(*movie, 0);
    EXPECT_TRUE(again == whole);
}

TEST_F(MovieTest, LargerMoviesAreClippedToTheClient) {
    ASSERT_TRUE(MakeMovie(dir / "large.mpg", "1024x768"));
    auto movie = Open("large.mpg");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Width(), 1024);
    movie->Play(0);
    EXPECT_TRUE(movie->Repaint(window));
    EXPECT_EQ(headless::PresentedFrame().size(), static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT);
}

// The tone through the mixer: silent before Play, 440 Hz while playing,
// silent again after Stop.
TEST_F(MovieTest, SoundGoesThroughTheMixerInStepWithTheClock) {
    auto movie = Open();
    ASSERT_NE(movie, nullptr);
    SleepMs(200);
    movie->Play(0);
    SleepMs(1000);
    movie->Stop();
    SleepMs(200);
    const std::vector<int16_t> pcm = headless::CapturedAudio();
    auto rms = [&pcm](size_t fromMs, size_t toMs) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = fromMs * 441 / 10; i < toMs * 441 / 10 && 2 * i < pcm.size(); ++i, ++n) {
            sum += static_cast<double>(pcm[2 * i]) * pcm[2 * i];
        }
        return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
    };
    EXPECT_EQ(rms(0, 200), 0.0);
    EXPECT_GT(rms(300, 1100), 1000.0);
    EXPECT_EQ(rms(1250, 1400), 0.0);
    // Zero crossings of the left channel over 0.5 s of the tone: 440 Hz.
    int crossings = 0;
    for (size_t i = 400 * 441 / 10; i < 900 * 441 / 10; ++i) {
        if ((pcm[2 * i] < 0) != (pcm[2 * i + 2] < 0)) ++crossings;
    }
    EXPECT_NEAR(crossings, 440, 10);
}

TEST_F(MovieTest, WithoutASoundDeviceTheMoviePlaysSilently) {
    auto movie = Open("test.mpg", false);
    ASSERT_NE(movie, nullptr);
    movie->Play(0);
    SleepMs(500);
    EXPECT_TRUE(movie->Repaint(window));
    for (int16_t s : headless::CapturedAudio()) ASSERT_EQ(s, 0);
}

TEST_F(MovieTest, RunsRepeatExactly) {
    std::vector<std::vector<uint32_t>> pictures[2];
    std::vector<int16_t> sound[2];
    for (int run = 0; run < 2; ++run) {
        headless::ResetClock(0);
        headless::ClearCapturedAudio();
        auto movie = Open();
        ASSERT_NE(movie, nullptr);
        pictures[run] = PicturesOfARun(*movie, 0);
        sound[run] = headless::CapturedAudio();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(sound[0] == sound[1]);
}

}  // namespace

// The SDL backend (dummy video and audio drivers): the same movie on the
// real clock, its decoder and sound threads not waited for.
class MovieSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MoviesSupported()) GTEST_SKIP() << "built without a movie decoder";
        if (!HaveFfmpegCommand()) GTEST_SKIP() << "the ffmpeg command is missing";
        dir = fs::temp_directory_path() / ("vn-movie-sdl-" + std::to_string(getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(MakeMovie(dir / "test.mpg"));
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SelectBackend(Backend::Sdl);
    }
    void TearDown() override {
        SelectBackend(Backend::Headless);
        std::error_code error;
        fs::remove_all(dir, error);
    }
    fs::path dir;
};

TEST_F(MovieSdlTest, PlaysOnTheRealClock) {
    WNDCLASS wc{};
    wc.proc = PlainProc;
    wc.className = "MovieSdlClass";
    ASSERT_TRUE(RegisterClass(wc));
    HWND window = CreateWindow("MovieSdlClass", "Movie", WS_CAPTION, 0, 0, 800, 600, nullptr, nullptr);
    ASSERT_NE(window, nullptr) << "no SDL window on the dummy driver";
    ShowWindow(window, SW_SHOW);
    std::unique_ptr<AudioDevice> device = CreateAudioDevice();
    const bool sound = device->Initialize();
    auto movie = OpenMovie((dir / "test.mpg").string(), sound ? device.get() : nullptr);
    ASSERT_NE(movie, nullptr);
    movie->Play(0);
    for (int i = 0; i < 30; ++i) {
        SleepMs(10);
        EXPECT_TRUE(movie->Repaint(window));
    }
    EXPECT_GE(movie->PositionMs(), 300u);
    EXPECT_LT(movie->PositionMs(), 1500u);
    movie->Play(movie->LengthMs() - 100);
    SleepMs(150);
    EXPECT_TRUE(movie->Repaint(window));
    EXPECT_TRUE(movie->Ended());
    movie.reset();
    device.reset();
    EXPECT_TRUE(DestroyWindow(window));
    UnregisterClass("MovieSdlClass");
}
