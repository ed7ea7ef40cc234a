// MakeDirectories over engine paths: each directory along the path is made
// when missing, a file in the way fails, and long paths are no problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
