// The demo game as vndemo writes it into a temporary folder, and a run of
// it through vnrun.  The tour of every screen is DemoTourTest.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/support/DemoGame.h"

namespace {

const std::string VNRUN = std::string(VN_BINARY_DIR) + "/bin/vnrun";

constexpr int NEW_GAME_X = 172;  // the middle of the New game item
constexpr int NEW_GAME_Y = 423;

// Runs a command; its standard output, and the exit status in *status.
std::string RunCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    *status = ::pclose(pipe);
    return out;
}

class DemoRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new std::filesystem::path(WriteDemoGame("vn-demo-run"));
        ASSERT_FALSE(dir->empty()) << "vndemo is not built or failed";
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*dir);
        delete dir;
    }
    static std::filesystem::path* dir;
};

std::filesystem::path* DemoRunTest::dir = nullptr;

TEST_F(DemoRunTest, WritesTheGameFolder)
{
    for (const char* file : {"patch1/start.s", "patch1/0100h.s", "patch1/a0201h.s", "patch1/a0202h.s",
                             "patch1/ending.s", "patch2.dat", "bmp.dat", "se.dat", "chara/ch01.bmp", "bgm/bgm01.ogg",
                             "bgm/bgm04.ogg", "bgm/bgm08.ogg", "voice/sys_title.ogg"})
        EXPECT_TRUE(std::filesystem::exists(*dir / file)) << file;
}

// The demo from the command line with vnrun and a timed input script:
// through the opening and the title into the story, which waits on a text
// when the input stops; no message box comes up.
TEST_F(DemoRunTest, VnrunPlaysIntoTheStory)
{
    if (!std::filesystem::exists(VNRUN)) GTEST_SKIP() << "vnrun is not built";
    const std::filesystem::path input = *dir / "input.txt";
    {
        std::ofstream out(input);
        out << "0 ctrl on\n1500 ctrl off\n3000 click " << NEW_GAME_X << " " << NEW_GAME_Y << "\n";
        for (int t = 8000; t <= 20000; t += 1500) out << t << " click 400 300\n";
    }
    const std::string shot = std::string(VN_BINARY_DIR) + "/demo-run-vnrun.png";
    int status = 0;
    const std::string out = RunCommand(VNRUN + " --dir " + dir->string() + " --input " + input.string() +
                                    " --until 30000 --shot 20700:" + shot,
                                &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "mode 3\n");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
