// The demo game installed in game folders of any name and depth plays
// exactly as it does in a short ASCII folder: vnrun shows the same pictures
// at the same times, mixes the same sound and ends in the same mode.
//
// Every copy keeps the demo's archives inside the folder (bmp.dat,
// patch2.dat, se.dat) and moves its character pictures and music into the
// game folder's own archive beside it, so that the lookup walks every step
// of the way: loose files, the archives in the folder and the one beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "tools/fixtures/PackdatWriter.h"

namespace {

namespace fs = std::filesystem;

const std::string VNDEMO = std::string(VN_BINARY_DIR) + "/bin/vndemo";
const std::string VNRUN = std::string(VN_BINARY_DIR) + "/bin/vnrun";

// The times of the pictures: the title, the story's first lines, the
// character on the stage, the choice and a later scene.
constexpr int SHOT_TIMES[] = {2500, 9000, 12500, 16000, 20700, 26000};
constexpr int RUN_UNTIL_MS = 30000;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }


ByteVector ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What one run of the game gave.
struct GameRun {
    std::string output;
    std::vector<ByteVector> shots;
    ByteVector sound;
};

class InstallFolderTest : public ::testing::TestWithParam<std::pair<const char*, std::string>> {
protected:
    static void SetUpTestSuite()
    {
        base = new fs::path(fs::temp_directory_path() / ("vn-install-" + std::to_string(::getpid())));
        fs::remove_all(*base);
        fs::create_directories(*base);
        ASSERT_TRUE(fs::exists(VNDEMO)) << "build the vndemo target first";
        ASSERT_TRUE(fs::exists(VNRUN)) << "build the vnrun target first";
        int status = 0;
        RunCommand(VNDEMO + " " + Quoted(*base / "made") + " >/dev/null", &status);
        ASSERT_EQ(status, 0);
        std::ofstream input(*base / "input.txt");
        input << "0 ctrl on\n1500 ctrl off\n3000 click 172 423\n";
        for (int t = 8000; t <= RUN_UNTIL_MS; t += 1500) input << t << " click 400 300\n";
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*base);
        delete base;
        runs.clear();
    }

    // Copies the demo into <base>/<name>/<leaf> and moves its chara and bgm folders
    // into the archive beside the game folder.
    static fs::path Install(const std::string& name, const std::string& leaf)
    {
        const fs::path game = *base / name / leaf;
        fs::create_directories(game.parent_path());
        fs::copy(*base / "made", game, fs::copy_options::recursive);
        CPackdatWriter beside;
        for (const char* folder : {"chara", "bgm"}) {
            for (const auto& entry : fs::directory_iterator(game / folder))
                beside.Add(std::string(folder) + "\\" + entry.path().filename().string(), ReadBytes(entry.path()));
            fs::remove_all(game / folder);
        }
        EXPECT_TRUE(beside.WriteTo((game.parent_path() / (game.filename().string() + ".dat")).string()));
        return game;
    }

    // Runs the game installed under name (once) and keeps what it gave.
    static const GameRun& RunIn(const std::string& name, const std::string& leaf)
    {
        auto found = runs.find(name);
        if (found != runs.end()) return found->second;
        const fs::path game = Install(name, leaf);
        const fs::path out = *base / ("out-" + name);
        fs::create_directories(out);
        std::string command = VNRUN + " --dir " + Quoted(game) + " --input " + Quoted(*base / "input.txt") +
                              " --until " + std::to_string(RUN_UNTIL_MS) + " --wav " + Quoted(out / "sound.wav");
        for (int t : SHOT_TIMES) command += " --shot " + std::to_string(t) + ":" + Quoted(out / (std::to_string(t) + ".png"));
        GameRun run;
        int status = 0;
        run.output = RunCommand(command, &status);
        EXPECT_EQ(status, 0) << name;
        for (int t : SHOT_TIMES) run.shots.push_back(ReadBytes(out / (std::to_string(t) + ".png")));
        run.sound = ReadBytes(out / "sound.wav");
        return runs.emplace(name, std::move(run)).first->second;
    }

    static fs::path* base;
    static std::map<std::string, GameRun> runs;
};

fs::path* InstallFolderTest::base = nullptr;
std::map<std::string, GameRun> InstallFolderTest::runs;

TEST_P(InstallFolderTest, PlaysAsInAShortAsciiFolder)
{
    const GameRun& reference = RunIn("ascii", "game");
    // The reference itself reaches the story and shows its pictures: a
    // black 800x600 PNG is a few kilobytes, the demo's pictures are tens.
    ASSERT_NE(reference.output, "mode 0\n");
    ASSERT_NE(reference.output, "mode 1\n");
    ASSERT_EQ(reference.output.rfind("mode ", 0), 0u) << reference.output;
    for (const ByteVector& shot : reference.shots) ASSERT_GT(shot.size(), 20000u);
    ASSERT_GT(reference.sound.size(), 44u);

    const GameRun& run = RunIn(GetParam().first, GetParam().second);
    EXPECT_EQ(run.output, reference.output);
    for (size_t i = 0; i < run.shots.size(); ++i)
        EXPECT_TRUE(run.shots[i] == reference.shots[i]) << "the picture at " << SHOT_TIMES[i] << " ms differs";
    EXPECT_TRUE(run.sound == reference.sound) << "the sound differs";
}

std::string DeepLeaf()
{
    std::string leaf;
    for (char c : {'p', 'q', 'r', 's'}) leaf += std::string(80, c) + "/";
    return leaf + "游戏";
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFolderTest,
                         ::testing::Values(std::pair<const char*, std::string>{"Chinese", "游戏"},
                                           std::pair<const char*, std::string>{"Chinese2", "中文"},
                                           std::pair<const char*, std::string>{"Japanese", "ゲーム"},
                                           std::pair<const char*, std::string>{"Capitals", "My Game"},
                                           std::pair<const char*, std::string>{"Deep", DeepLeaf()}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
