// MakeDirectories over engine paths: each directory along the path is made
// when missing, a file in the way fails, and long paths are no problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/WinMain.h"
#include "platform/File.h"
#include "platform/Platform.h"
#include "tests/app/ShellTestSupport.h"

namespace {

class MakeDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        host = FreshGameDir("mkdirs");
        previous = platform::GetCurrentDir();
        platform::SetCurrentDir(host);
        base = platform::GetCurrentDir();
        std::ofstream(host + "/plain") << "x";
    }
    void TearDown() override {
        platform::SetCurrentDir(previous);
        std::error_code error;
        std::filesystem::remove_all(host, error);
    }
    std::string host;
    std::string base;  // the same folder as an engine path
    std::string previous;
};

TEST_F(MakeDirectoriesTest, ResultsByPath) {
    struct Case {
        const char* name;
        std::string path;
        int result;
        const char* made;  // host path that must then be a directory, or null
    };
    const std::string longName(60, 'd');
    const std::string longPath = base + "\\" + longName + "\\" + longName + "\\" + longName + "\\" + longName + "\\sav2";
    const Case cases[] = {
        {"empty", "", 1, nullptr},
        {"existing", base, 1, nullptr},
        {"one level", base + "\\sav2", 1, "sav2"},
        {"nested", base + "\\a\\b\\c", 1, "a/b/c"},
        {"file in the way", base + "\\plain", 0, nullptr},
        {"below a file", base + "\\plain\\x", 0, nullptr},
        {"leading backslash", "\\" + base.substr(3), 0, nullptr},
        {"beyond 260 characters", longPath, 1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeDirectories(c.path), c.result) << c.name;
        if (c.made != nullptr) {
            EXPECT_TRUE(std::filesystem::is_directory(host + "/" + c.made)) << c.name;
        }
    }
    ASSERT_GT(longPath.size(), 260u);
    EXPECT_TRUE(std::filesystem::is_directory(host + "/" + longName + "/" + longName + "/" + longName + "/" + longName +
                                              "/sav2"));
}

// A game started in a folder deeper than the old 260-byte buffer still
// gets its save folder.
TEST_F(MakeDirectoriesTest, TheGameMakesSav2UnderALongCurrentDirectory) {
    const std::string deep = host + "/" + std::string(100, 'x') + "/" + std::string(100, 'y') + "/" + std::string(80, 'z');
    std::filesystem::create_directories(deep);
    CGameDriver driver;
    ASSERT_TRUE(driver.Start(deep));
    EXPECT_GT(platform::GetCurrentDir().size(), 261u);
    EXPECT_TRUE(std::filesystem::is_directory(deep + "/sav2"));
    driver.Shutdown();
    EXPECT_EQ(std::filesystem::file_size(deep + "/sav2/Config.dat"), 60954u);
}

}  // namespace

namespace {

// The temporary files of writes that an earlier run did not finish (the
// process was killed in the middle) are removed from sav2 at start-up;
// other files stay, and so do the temporary files of a process that runs.
class StaleTempFileTest : public ShellTest {
protected:
    void BeforeStart() override {
        std::filesystem::create_directories(Path("sav2"));
        for (const std::string& name : Names()) std::ofstream(Path("sav2/" + name)) << "x";
    }
    // Names, the first two stale.
    std::vector<std::string> Names() const {
        const std::string self = std::to_string(getpid());
        return {"savefile01.sav.tmp999999999_1",  // no such process
                "Config.dat.tmp" + self + "_3",   // this process, before it wrote anything
                "savefile01.sav",
                "savefile02.sav.tmp1_1",  // process 1 runs
                "notes.tmp",
                "savefile03.sav.tmp_1",
                "savefile04.sav.tmp12x_1",
                "savefile05.sav.tmp12_"};
    }
};

}  // namespace

TEST_F(StaleTempFileTest, WritesCutShortAreRemovedAtStartUp) {
    const std::vector<std::string> names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(Path("sav2/" + names[i])), i >= 2) << names[i];
}
