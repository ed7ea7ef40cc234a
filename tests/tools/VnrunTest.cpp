// vnrun as a program: the final line, the shots, message boxes, the input
// script and bad arguments.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fixtures/ScriptAssembler.h"

namespace {

// VN_BINARY_DIR comes from the build, so the tests run the vnrun of their own build tree and not
// one found on the search path.
const std::string VNRUN = std::string(VN_BINARY_DIR) + "/bin/vnrun";

// exitCode stays -1 when the shell could not be started or did not exit normally, so it can't be
// mistaken for a real exit code, which is 0 to 255.
struct Result {
    int exitCode = -1;
    std::string out;
};

Result RunVnrun(const std::string& arguments) {
    Result r;
    // Standard error is thrown away, so out holds standard output alone and the tests can compare
    // it exactly.
    const std::string command = VNRUN + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[512];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code. WEXITSTATUS has a meaning only after
    // WIFEXITED, so a death by signal is reported as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: the sizes are unsigned, and a tail longer than s would make
    // the difference wrap to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Count(const std::string& s, const std::string& part) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

// The text vnrun prints for the question asked on closing. The line break is part of it, so a
// longer message with the same beginning does not count.
constexpr const char* CLOSE_BOX_LINE = "msgbox Tovaline: 确定要退出游戏吗？\n";

struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Reads through libpng's simplified interface. The format must be set between the two calls:
// PNG_IMAGE_SIZE depends on it, and it makes libpng convert any file to four bytes a pixel. An 800
// x 600 picture gives 1,920,000 bytes. The row stride of 0 means rows packed without gaps.
bool ReadPng(const std::string& path, Png* png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    png->width = static_cast<int>(image.width);
    png->height = static_cast<int>(image.height);
    png->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, png->rgba.data(), 0, nullptr) != 0;
}

class VnrunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = (std::filesystem::temp_directory_path() / ("vn-vnrun-" + std::to_string(getpid()) + "-" + info->name()))
                  .string();
        // Process ids are used again, so a folder left by an aborted run could have this name; its
        // files must not reach the new test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/game");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Script(const std::string& text) {
        const std::string path = dir + "/input.txt";
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the path is handed to vnrun.
        std::ofstream(path) << text;
        return path;
    }
    std::string Game() const { return dir + "/game"; }

    std::string dir;
};

TEST_F(VnrunTest, AnEmptyGameStaysInTheOpeningAndShowsBlack) {
    const std::string shot = dir + "/a.png";
    const Result r = RunVnrun("--dir " + Game() + " --until 1000 --shot 500:" + shot);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "mode 0\n");
    Png png;
    ASSERT_TRUE(ReadPng(shot, &png));
    EXPECT_EQ(png.width, 800);
    EXPECT_EQ(png.height, 600);
    // Four bytes make a pixel. The OR is 0 only when red, green and blue all are; alpha is not
    // checked. A failure prints the pixel number, i / 4.
    for (size_t i = 0; i < png.rgba.size(); i += 4) {
        ASSERT_EQ(png.rgba[i] | png.rgba[i + 1] | png.rgba[i + 2], 0) << i / 4;
    }
}

TEST_F(VnrunTest, RelativeOutputPathsAreThoseOfTheCaller) {
    // The shell changes to the scratch folder, the parent of the game folder. An output name
    // resolved against the game folder would then land in a different place, which the last check
    // looks for.
    const std::string command = "cd " + dir + " && " + VNRUN + " --dir game --until 100 --shot 50:rel.png --wav rel.wav > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/rel.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/rel.wav"));
    EXPECT_FALSE(std::filesystem::exists(Game() + "/rel.png"));
}

TEST_F(VnrunTest, CloseAsksTheQuestionAndOkEndsTheGame) {
    const Result r = RunVnrun("--dir " + Game() + " --until 1000 --input " + Script("# close the window\n100 close\n"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Count(r.out, CLOSE_BOX_LINE), 1) << r.out;
    // A run that reaches its time limit ends with a mode line instead, so this shows that the game
    // ended by itself.
    EXPECT_TRUE(EndsWith(r.out, "quit\n")) << r.out;
    EXPECT_EQ(std::filesystem::file_size(Game() + "/sav2/Config.dat"), 60954u);
}

TEST_F(VnrunTest, CancelKeepsTheGameRunning) {
    // The answer at 50 is queued before the box opens at 100. The second --until is the one
    // expected to hold: at 300 ms the close at 400 is not reached, so only one box is counted. The
    // script also has a blank line and a comment after a command, which must both be accepted.
    const Result r = RunVnrun("--dir " + Game() + " --until 1000 --input " +
                         Script("50 answer cancel\n100 close\n\n300 answer ok  # for the second one\n400 close\n") +
                         " --until 300");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Count(r.out, CLOSE_BOX_LINE), 1) << r.out;
    EXPECT_TRUE(EndsWith(r.out, "mode 0\n")) << r.out;
}

TEST_F(VnrunTest, EveryInputCommandIsAccepted) {
    const Result r = RunVnrun("--dir " + Game() + " --until 400 --input " +
                         Script("10 click 100 200\n20 rclick 5 5\n30 key enter\n40 keyup enter\n50 wheel up\n"
                                "60 wheel down\n70 ctrl on\n80 ctrl off\n90 key kp8\n95 keyup f2\n"));
    EXPECT_EQ(r.exitCode, 0);
    // rfind from position 0 tests for a prefix. The mode line may come first or after other
    // output, because the clicks and keys may cause more lines.
    EXPECT_TRUE(r.out.rfind("mode ", 0) == 0 || r.out.find("\nmode ") != std::string::npos) << r.out;
}

TEST_F(VnrunTest, WritesTheMixedSound) {
    const std::string wav = dir + "/out.wav";
    const Result r = RunVnrun("--dir " + Game() + " --until 500 --wav " + wav);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(wav));
    std::ifstream in(wav, std::ios::binary);
    char riff[4] = {};
    in.read(riff, 4);
    // The array has no terminating zero, so the length is given.
    EXPECT_EQ(std::string(riff, 4), "RIFF");
}

TEST_F(VnrunTest, ScriptOptionStartsTheStoryAtOnce) {
    // The script goes straight to the title; run from the opening, the game
    // would still be in mode 0 at 500 ms.
    std::filesystem::create_directories(Game() + "/patch1");
    const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile("set_mode 1\n");
    ASSERT_FALSE(bytes.empty());
    // The temporary stream is closed at the end of this statement, so vnrun finds the whole
    // script.
    std::ofstream(Game() + "/patch1/look.s", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Result r = RunVnrun("--dir " + Game() + " --script look.s --until 500");
    EXPECT_EQ(r.exitCode, 0);
    // The exact match also shows that no message box was reported.
    EXPECT_EQ(r.out, "mode 1\n");
    // A missing script is the engine's own fault report, and the title.
    r = RunVnrun("--dir " + Game() + " --script nothere.s --until 500");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Count(r.out, "msgbox Erorr: "), 1) << r.out;
    EXPECT_TRUE(EndsWith(r.out, "mode 1\n")) << r.out;
}

TEST_F(VnrunTest, BadArgumentsGiveTheUsageAndCodeTwo) {
    const std::string bad[] = {
        "",
        "--dir",
        "--dir " + Game() + " --until soon",
        "--dir " + Game() + " --shot 500",
        "--dir " + Game() + " --shot x:a.png",
        "--dir " + Game() + " --frobnicate 1",
        "--dir " + Game() + " --script",
        "--dir " + dir + "/missing",
        "--dir " + Game() + " --input " + dir + "/missing.txt",
        "--dir " + Game() + " --input " + Script("100 jump\n"),
        "--dir " + Game() + " --input " + Script("100 click 5\n"),
        "--dir " + Game() + " --input " + Script("-5 close\n"),
        "--dir " + Game() + " --input " + Script("100 key nosuchkey\n"),
        "--dir " + Game() + " --input " + Script("100 wheel left\n"),
        "--dir " + Game() + " --input " + Script("100 close now\n"),
    };
    for (const std::string& arguments : bad) {
        const Result r = RunVnrun(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        // The usage text must not go to standard output. RunVnrun drops standard error, so only
        // the exit code and the empty output are checked.
        EXPECT_EQ(r.out, "") << arguments;
    }
}

}  // namespace
