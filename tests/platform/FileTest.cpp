// Host file access: the path mapping, whole-file reads and the atomic
// write, and the read handle.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh temporary folder as its current directory, so relative names stay inside
// it. Tests lay out files with the standard library and then use the platform functions on them,
// or the other way round, so that neither side is checked only against itself. The current
// directory belongs to the whole process, which is why it is saved first and restored afterwards.
// Names differing only in case must be able to exist side by side, so the host file system has to
// be case-sensitive.
class FileTest : public testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vnfile-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the
        // finished name is read from that same string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::current_path(root);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so the process is not left in a directory that no
        // longer exists.
        fs::current_path(previous);
        fs::remove_all(root);
    }

    static void Put(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before the test goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names in the folder other than the given ones (left-over temporaries).
    size_t CountEntries(const fs::path& dir) const {
        // Counts each entry, hidden names and folders included. A result of 1 after a save
        // therefore means that no temporary file remains next to it.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path previous;
    fs::path root;
};

// Expects an absolute host path: /tmp/x becomes C:\tmp\x. A relative one would end up directly
// behind the colon.
std::string EnginePath(const fs::path& host) {
    std::string out = "C:";
    for (char c : host.string()) out += c == '/' ? '\\' : c;
    return out;
}

TEST_F(FileTest, CurrentDirectoryIsTheHostDirectoryOnDriveC) {
    EXPECT_EQ(platform::GetCurrentDir(), EnginePath(root));
    fs::create_directory(root / "Sub");
    ASSERT_TRUE(platform::SetCurrentDir("sub"));
    // The folder was entered as "sub" but is reported in its spelling on disk.
    EXPECT_EQ(platform::GetCurrentDir(), EnginePath(root / "Sub"));
    ASSERT_TRUE(platform::SetCurrentDir("C:\\"));
    EXPECT_EQ(platform::GetCurrentDir(), "C:\\");
    ASSERT_TRUE(platform::SetCurrentDir(root.string()));  // host paths work too
    EXPECT_EQ(fs::current_path(), root);
}

// An empty host string means that the path cannot be mapped, as for other drives and network
// shares.
struct MapCase {
    const char* path;
    const char* host;
};

class PathMapTest : public testing::TestWithParam<MapCase> {};

TEST_P(PathMapTest, MapsEnginePathsOntoTheHost) {
    EXPECT_EQ(platform::ToHostPath(GetParam().path), GetParam().host) << GetParam().path;
}

// The made-up folder names match nothing on disk, so their spelling passes through unchanged and
// only the separators and the drive are tested. The last case keeps its ".." instead of folding
// the path to /b.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathMapTest,
    testing::Values(MapCase{"C:\\no_such_dir_vn\\b", "/no_such_dir_vn/b"},
                    MapCase{"c:/no_such_dir_vn/b", "/no_such_dir_vn/b"},
                    MapCase{"\\no_such_dir_vn\\b", "/no_such_dir_vn/b"}, MapCase{"C:\\", "/"},
                    MapCase{"C:", "/"}, MapCase{"rel_vn\\x.dat", "rel_vn/x.dat"},
                    MapCase{"rel_vn\\\\x/", "rel_vn/x"}, MapCase{"D:\\x", ""}, MapCase{"\\\\server\\x", ""},
                    MapCase{"", ""}, MapCase{"C:\\no_such_dir_vn\\..\\b", "/no_such_dir_vn/../b"}));

TEST_F(FileTest, ComponentsMatchWhateverTheirCase) {
    Put(root / "Game" / "Sav2" / "Config.DAT", "cfg");
    std::string name = EnginePath(root) + "\\game\\SAV2\\config.dat";
    // An absolute name maps to an absolute path, whereas the relative name at the end of this test
    // stays relative.
    EXPECT_EQ(platform::ToHostPath(name), (root / "Game" / "Sav2" / "Config.DAT").string());
    EXPECT_TRUE(platform::FileExists(name));
    EXPECT_TRUE(platform::FileExists("GAME/sav2/CONFIG.dat"));
    EXPECT_TRUE(platform::DirectoryExists("game\\sav2"));
    EXPECT_FALSE(platform::FileExists("game\\sav2"));
    EXPECT_FALSE(platform::DirectoryExists(name));
    // A missing last component keeps its own spelling below the matched folder.
    EXPECT_EQ(platform::ToHostPath("game\\SAV2\\New.sav"), "Game/Sav2/New.sav");
}

TEST_F(FileTest, LowerCasedNamesFindTheCurrentDirectory) {
    Put(root / "Mixed" / "Case" / "BMP" / "Bg01.BMP", "x");
    fs::current_path(root / "Mixed" / "Case");
    // This lowers the whole path, including the parents of the test folder and its random suffix,
    // so matching has to work from the root down and not just in the last components.
    std::string lowered;
    for (char c : platform::GetCurrentDir()) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(platform::ToHostPath(lowered + "\\bmp\\bg01.bmp"), (root / "Mixed" / "Case" / "BMP" / "Bg01.BMP").string());
    EXPECT_TRUE(platform::FileExists(lowered + "\\bmp\\bg01.bmp"));
}

TEST_F(FileTest, ExactNameWinsThenTheSmallest) {
    Put(root / "a.txt", "lower");
    Put(root / "A.TXT", "upper");
    Put(root / "b.TXT", "mixed");
    Put(root / "B.txt", "other");
    EXPECT_EQ(platform::ToHostPath("a.txt"), "a.txt");
    EXPECT_EQ(platform::ToHostPath("A.TXT"), "A.TXT");
    EXPECT_EQ(platform::ToHostPath("a.Txt"), "A.TXT");  // "A.TXT" < "a.txt" in byte order
    // Neither file has exactly this name. "B.txt" wins because an upper-case B sorts before a
    // lower-case b.
    EXPECT_EQ(platform::ToHostPath("b.txt"), "B.txt");
}

TEST_F(FileTest, DirectoriesAndRemoval) {
    EXPECT_TRUE(platform::MakeDirectory("Sav2"));
    EXPECT_TRUE(platform::MakeDirectory("sav2"));  // already there (any case)
    EXPECT_TRUE(fs::is_directory(root / "Sav2"));
    Put(root / "file", "x");
    // Success means that a directory is there afterwards. A file of that name or a missing parent
    // makes the call fail.
    EXPECT_FALSE(platform::MakeDirectory("file"));
    EXPECT_FALSE(platform::MakeDirectory("missing\\child"));
    EXPECT_TRUE(platform::RemoveFile("FILE"));
    EXPECT_FALSE(fs::exists(root / "file"));
    EXPECT_TRUE(platform::RemoveFile("file"));  // gone already
}

TEST_F(FileTest, WholeFilesRoundTrip) {
    std::vector<uint8_t> bytes = {0, 1, 2, 255, 'x'};
    ASSERT_TRUE(platform::MakeDirectory("sav2"));
    ASSERT_TRUE(platform::WriteWholeFile("sav2\\Config.dat", bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(platform::ReadWholeFile("SAV2\\config.DAT", &back));
    EXPECT_EQ(back, bytes);
    ASSERT_TRUE(platform::WriteWholeFile("sav2\\config.dat", std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(Get(root / "sav2" / "Config.dat"), "new");  // replaced under its existing name
    EXPECT_EQ(CountEntries(root / "sav2"), 1u);
    ASSERT_TRUE(platform::WriteWholeFile("sav2\\empty.dat", nullptr, 0));
    // The vector still holds the five bytes read earlier, so an empty file has to clear it.
    ASSERT_TRUE(platform::ReadWholeFile("sav2\\empty.dat", &back));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(platform::ReadWholeFile("sav2\\missing.dat", &back));
    EXPECT_FALSE(platform::ReadWholeFile("sav2", &back));
}

TEST_F(FileTest, FailedWriteKeepsTheOldFile) {
    Put(root / "sav2" / "savefile01.sav", "old save");
    // The disk "fills up": writes beyond 16 bytes fail.
    std::vector<uint8_t> big(4096, 'n');
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = platform::WriteWholeFile("sav2\\savefile01.sav", big);
    // The limit applies to the whole process, so it is lifted before the checks, when other output
    // may be written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Get(root / "sav2" / "savefile01.sav"), "old save");
    EXPECT_EQ(CountEntries(root / "sav2"), 1u) << "temporary file left behind";
}

TEST_F(FileTest, FailedRenameKeepsWhatWasThere) {
    // A file cannot be renamed over a directory, so the write fails at its last step, with the
    // temporary file already made. The count below shows that it was removed.
    fs::create_directories(root / "sav2" / "Config.dat");  // a folder stands in the way
    EXPECT_FALSE(platform::WriteWholeFile("sav2\\Config.dat", std::vector<uint8_t>{'x'}));
    EXPECT_TRUE(fs::is_directory(root / "sav2" / "Config.dat"));
    EXPECT_EQ(CountEntries(root / "sav2"), 1u);
    EXPECT_FALSE(platform::WriteWholeFile("nofolder\\Config.dat", std::vector<uint8_t>{'x'}));
    EXPECT_FALSE(platform::WriteWholeFile("D:\\Config.dat", std::vector<uint8_t>{'x'}));
}

TEST_F(FileTest, HandleReadsSeeksAndTells) {
    Put(root / "Data.bin", "0123456789");
    platform::CHostFile file;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_FALSE(file.OpenRead("."));  // a directory does not open
    ASSERT_TRUE(file.OpenRead("data.BIN"));
    EXPECT_EQ(file.GetHostPath(), "Data.bin");
    EXPECT_EQ(file.Size(), 10);
    char buffer[16] = {};
    size_t got = 0;
    ASSERT_TRUE(file.Read(buffer, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Tell(), 4);
    ASSERT_TRUE(file.Seek(-2, platform::FILE_END));
    // Reading starts at byte 8 of 10, so only two of the sixteen bytes arrive. Read still succeeds
    // and reports the count, while ReadExact fails when it cannot get everything.
    ASSERT_TRUE(file.Read(buffer, 16, &got));  // a short read at the end
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_FALSE(file.ReadExact(buffer, 1));
    EXPECT_FALSE(file.Seek(-1, platform::FILE_BEGIN));
    // The refused seek leaves the position where the last read ended.
    EXPECT_EQ(file.Tell(), 10);
    ASSERT_TRUE(file.Seek(3, platform::FILE_BEGIN));
    // Relative to the current position: 3 + 2 = 5, so the next two bytes are "56".
    ASSERT_TRUE(file.Seek(2, platform::FILE_CURRENT));
    ASSERT_TRUE(file.ReadExact(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "56");
    ASSERT_TRUE(file.Seek(100, platform::FILE_BEGIN));  // beyond the end: reads give nothing
    ASSERT_TRUE(file.Read(buffer, 4, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(file.Close());
    // Closing a closed handle succeeds, but reading from it fails.
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Read(buffer, 1, &got));
}

}  // namespace
