// The settings-and-flags block: layout, defaults, the file round trip,
// failed writes, files of the wrong size and out-of-range settings.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/GameMode.h"
#include "app/WinMain.h"
#include "platform/File.h"
#include "platform/Platform.h"
#include "platform/headless/Dialogs.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "tests/app/ShellTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test runs inside its own temporary folder, made the current directory because the settings
// are reached through the relative path sav2/Config.dat. g_config is a global that the fixture
// does not reset, so a test must set the defaults, fill the block or load a file before it relies
// on any field.
class ConfigDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SelectBackend(platform::Backend::Headless);
        // ExpectToldOnce counts the whole log, so a box left by an earlier test would make it
        // fail.
        platform::headless::ClearMessageBoxes();
        previous = fs::current_path();
        // The process id and the test name keep parallel runs apart. A parameterised test's name
        // holds a slash, which makes this a nested path; create_directories below creates the
        // parents too.
        dir = fs::temp_directory_path() /
              ("vn-config-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sav2");
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: otherwise the process would stand in a directory
        // that no longer exists, and the next SetUp could not read its current path.
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    static fs::path FilePath() { return fs::path("sav2") / "Config.dat"; }
    static std::vector<uint8_t> FileBytes()
    {
        // The read's result is dropped, so a caller notices a failed read only through the bytes
        // it compares.
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(FilePath().string(), &bytes);
        return bytes;
    }
    static void WriteFile(const std::vector<uint8_t>& bytes)
    {
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
        // calling test is marked as failed but runs on.
        ASSERT_TRUE(platform::WriteWholeFile(FilePath().string(), bytes));
    }
    // A copy of the live block, so later changes to g_config do not alter a snapshot taken
    // earlier. The two pointers select the vector's range constructor.
    static std::vector<uint8_t> Block() { return {g_config.Bytes(), g_config.Bytes() + sizeof g_config}; }
    // The one box a failed write shows, in the game's language.
    static void ExpectToldOnce()
    {
        const auto boxes = platform::headless::MessageBoxLog();
        // An assertion rather than an expectation, because boxes[0] must exist for the lines after
        // it.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "设置保存失败");
        EXPECT_EQ(boxes[0].caption, "Error");
    }

    fs::path previous;
    fs::path dir;
};

TEST_F(ConfigDataTest, FieldsLieAtTheirFileOffsets)
{
    struct Case {
        uint8_t* field;
        size_t offset;
    };
    ConfigData& c = g_config;
    // First and last elements together pin an array's length as well as its place: voiceVolume
    // runs from 0x08 to 0x19, which is 18 bytes, and readFlags from 0x2A2 to 0xED01, which is
    // 60,000. The last entry, 0xEE19, is byte 60,953, the final one of the 60,954.
    const Case cases[] = {
        {&c.fullScreen, 0x00}, {&c.textSpeed, 0x01}, {&c.skipUnread, 0x02}, {&c.bgmVolume, 0x04},
        {&c.seVolume, 0x05}, {&c.muteVoiceChar14, 0x07}, {&c.voiceVolume[0], 0x08}, {&c.voiceVolume[17], 0x19},
        {&c.scriptMark, 0x1A}, {&c.skipEffects, 0x1B}, {&c.voiceOff, 0x20}, {&c.autoSpeed, 0x22},
        {&c.windowOpacity, 0x26}, {&c.cgPage, 0x29}, {&c.gameByte, 0x2A}, {&c.flag0, 0x2B},
        {&c.choiceSeen[0], 0x2C}, {&c.sceneUnlock[0], 0x158}, {&c.routeClear[9], 0x175},
        {&c.cgUnlock[0], 0x176}, {&c.readFlags[0], 0x2A2}, {&c.readFlags[59999], 0xED01},
        {&c.scriptChecks[0], 0xED02}, {&c.reservedTail[23], 0xEE19},
    };
    for (const Case& k : cases) EXPECT_EQ(static_cast<size_t>(k.field - c.Bytes()), k.offset);
    EXPECT_EQ(sizeof(ConfigData), 60954u);
}

// The numbers used here count bytes from flag0 at offset 0x2B (43). Flag 301 is byte 344 = 0x158,
// the first scene unlock; flag 631 is byte 674 = 0x2A2, the first read mark; flag 60630 is byte
// 60,673 = 0xED01, the last read mark.
TEST_F(ConfigDataTest, FlagNumbersAddressTheFlagSpace)
{
    SetConfigDefaults();
    g_config.SetFlag(0, 7);
    g_config.SetFlag(301, 1);
    g_config.SetFlag(631, 2);
    g_config.SetFlag(60630, 3);
    EXPECT_EQ(g_config.flag0, 7);
    EXPECT_EQ(g_config.sceneUnlock[0], 1);
    EXPECT_EQ(g_config.readFlags[0], 2);
    EXPECT_EQ(g_config.readFlags[59999], 3);
    EXPECT_EQ(g_config.Flag(631), 2);
}

TEST_F(ConfigDataTest, IndexedAccessOutsideItsRangeReadsZeroAndWritesNothing)
{
    SetConfigDefaults();
    const std::vector<uint8_t> before = Block();
    // 60000 is the first index past the read marks; the others are far outside on either side.
    const int bad[] = {-1, -100000, 60000, 1 << 30};
    for (int i : bad) {
        g_config.SetReadFlag(i, 1);
        // Positive indices are shifted by 631, where the read marks start in the flag space: 60000
        // becomes flag 60631, one past the last mark. That byte still lies inside the block, in
        // scriptChecks, yet the write must be refused. Negative indices go in unshifted.
        g_config.SetFlag(i + (i > 0 ? 631 : 0), 1);
        EXPECT_EQ(g_config.ReadFlag(i), 0);
    }
    // Indices just past the accepted range, plus one negative. An unchecked write would land in a
    // neighbouring field, for example voice 18 at 0x1A, which is scriptMark; comparing the whole
    // block afterwards catches that wherever it lands.
    g_config.SetVoiceVolume(18, 99);
    g_config.SetSceneUnlock(20, 1);
    g_config.SetRouteClear(10, 1);
    g_config.SetRouteClear(-1, 1);
    g_config.SetCgUnlock(256, 1);
    g_config.SetChoiceSeen(256, 1);
    g_config.SetScriptCheck(256, 1);
    EXPECT_EQ(Block(), before);
    EXPECT_EQ(g_config.VoiceVolume(18), 0);
    EXPECT_EQ(g_config.VoiceVolume(-1), 0);
    EXPECT_EQ(g_config.SceneUnlocked(20), 0);
    EXPECT_EQ(g_config.RouteCleared(10), 0);
    // The last valid index must still work, so that a bound set one too low is noticed as well.
    EXPECT_EQ(g_config.VoiceVolume(17), 50);
    g_config.SetReadFlag(59999, 1);
    EXPECT_EQ(g_config.ReadFlag(59999), 1);
}

TEST_F(ConfigDataTest, MissingFileGivesTheDefaults)
{
    // 0xAA (170) is none of the values expected below, so a checked field that loading failed to
    // set would show. SetUp leaves sav2 empty, hence no file is found.
    std::memset(g_config.Bytes(), 0xAA, sizeof g_config);
    LoadConfig();
    EXPECT_EQ(g_config.fullScreen, 0);
    EXPECT_EQ(g_config.textSpeed, 50);
    EXPECT_EQ(g_config.bgmVolume, 50);
    EXPECT_EQ(g_config.seVolume, 50);
    for (uint8_t v : g_config.voiceVolume) EXPECT_EQ(v, 50);
    EXPECT_EQ(g_config.autoSpeed, 50);
    EXPECT_EQ(g_config.windowOpacity, 50);
    EXPECT_EQ(g_config.rightClickHidesWindow, 1);
    EXPECT_EQ(g_config.stopVoiceOnClick, 1);
    EXPECT_EQ(g_config.ReadFlag(0), 0);
    EXPECT_EQ(g_config.reservedTail[23], 0);
}

TEST_F(ConfigDataTest, RoundTripWritesExactlyTheBlock)
{
    SetConfigDefaults();
    g_config.fullScreen = 1;
    g_config.textSpeed = 100;
    g_config.SetVoiceVolume(3, 7);
    g_config.scriptMark = 200;
    g_config.SetReadFlag(0, 1);
    g_config.SetCgUnlock(255, 1);
    // The reserved bytes must survive the round trip too, not just the named settings.
    g_config.reservedTail[5] = 0x5A;
    const std::vector<uint8_t> saved = Block();
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(FileBytes(), saved);
    EXPECT_EQ(FileBytes()[0x2A2], 1);  // the read mark of block 0
    // Wipes the changed values, so the match below can only come from the file.
    SetConfigDefaults();
    LoadConfig();
    EXPECT_EQ(Block(), saved);
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator("sav2")) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigDataTest, FailedWriteKeepsTheOldFile)
{
    SetConfigDefaults();
    g_config.textSpeed = 11;
    ASSERT_TRUE(SaveConfig());
    const std::vector<uint8_t> old = FileBytes();

    g_config.textSpeed = 22;
    // Files may not grow past 1000 bytes: the new block cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit is lifted before any expectation
    // runs and can leave the test or write output.
    const bool written = SaveConfig();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileBytes(), old);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator("sav2")) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
    ExpectToldOnce();
}

TEST_F(ConfigDataTest, WriteIntoMissingFolderFailsAndIsTold)
{
    // Saving must not create the folder itself: it reports failure and shows the box.
    fs::remove_all("sav2");
    SetConfigDefaults();
    EXPECT_FALSE(SaveConfig());
    EXPECT_FALSE(fs::exists(FilePath()));
    ExpectToldOnce();
}

TEST_F(ConfigDataTest, ShortFileKeepsTheDefaultsBeyondIt)
{
    // 0x20 bytes: everything up to voiceOff; autoSpeed and the opacity
    // lie beyond and keep their defaults.
    std::vector<uint8_t> bytes(0x20, 0);
    bytes[0] = 1;
    bytes[1] = 70;
    WriteFile(bytes);
    LoadConfig();
    EXPECT_EQ(g_config.fullScreen, 1);
    EXPECT_EQ(g_config.textSpeed, 70);
    // A zero in the file is a stored value and replaces the default of 50; defaults remain only
    // for bytes the file does not reach.
    EXPECT_EQ(g_config.bgmVolume, 0);
    EXPECT_EQ(g_config.autoSpeed, 50);
    EXPECT_EQ(g_config.windowOpacity, 50);
    EXPECT_EQ(g_config.stopVoiceOnClick, 1);
}

TEST_F(ConfigDataTest, EmptyAndLongFiles)
{
    // An empty file covers no field at all, so the result is the same as with a missing one.
    WriteFile({});
    LoadConfig();
    EXPECT_EQ(g_config.textSpeed, 50);

    std::vector<uint8_t> bytes(CONFIG_DATA_SIZE + 500, 0);
    bytes[0x22] = 30;
    bytes[CONFIG_DATA_SIZE - 1] = 9;
    bytes[CONFIG_DATA_SIZE] = 0xEE;  // beyond the block: not read
    WriteFile(bytes);
    LoadConfig();
    EXPECT_EQ(g_config.autoSpeed, 30);
    EXPECT_EQ(g_config.reservedTail[23], 9);
}

TEST_F(ConfigDataTest, OutOfRangeSettingsAreClamped)
{
    // Every byte is 255: percentages must come down to 100 and page numbers to their last page,
    // while the fields without a range keep 0xFF.
    std::vector<uint8_t> bytes(CONFIG_DATA_SIZE, 0xFF);
    WriteFile(bytes);
    LoadConfig();
    EXPECT_EQ(g_config.textSpeed, 100);
    EXPECT_EQ(g_config.bgmVolume, 100);
    EXPECT_EQ(g_config.seVolume, 100);
    for (uint8_t v : g_config.voiceVolume) EXPECT_EQ(v, 100);
    EXPECT_EQ(g_config.autoSpeed, 100);
    EXPECT_EQ(g_config.windowOpacity, 100);
    EXPECT_EQ(g_config.savePage, 4);
    EXPECT_EQ(g_config.loadPage, 4);
    EXPECT_EQ(g_config.cgPage, 1);
    // Switches and bytes without a range stay as they are.
    EXPECT_EQ(g_config.fullScreen, 0xFF);
    EXPECT_EQ(g_config.skipEffects, 0xFF);
    EXPECT_EQ(g_config.scriptMark, 0xFF);
    EXPECT_EQ(g_config.gameByte, 0xFF);
    EXPECT_EQ(g_config.reserved03, 0xFF);
    EXPECT_EQ(g_config.ReadFlag(123), 0xFF);
}

// A file of 8 GB (sparse) is read only as far as the block reaches: the
// process's memory does not grow by the file's size.
long PeakMemoryKb()
{
    // ru_maxrss is in kilobytes on Linux and is a high-water mark that never falls, so the
    // difference of two calls shows how far the peak has risen between them.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(ConfigDataTest, HugeFileIsReadOnlyAsFarAsTheBlock)
{
    std::vector<uint8_t> bytes(CONFIG_DATA_SIZE, 0);
    bytes[0x01] = 77;
    bytes[CONFIG_DATA_SIZE - 1] = 9;
    WriteFile(bytes);
    std::error_code error;
    // Growing the file adds a hole that reads as zeros and leaves the block written above in
    // place.
    fs::resize_file(FilePath(), uint64_t{8} << 30, error);
    if (error) GTEST_SKIP() << "no sparse 8 GB file here: " << error.message();
    const long before = PeakMemoryKb();
    LoadConfig();
    // The bound is 64 MB, far above what the block needs and far below the 8 GB of the file.
    EXPECT_LT(PeakMemoryKb() - before, 64 * 1024);
    EXPECT_EQ(g_config.textSpeed, 77);
    EXPECT_EQ(g_config.reservedTail[23], 9);
    EXPECT_EQ(g_config.bgmVolume, 0);
}

// The "sav2" folder, the settings file and the save files of a game folder
// over 300 characters deep whose name ends in a byte that would start a
// two-byte character.
TEST_F(ConfigDataTest, DeepGameFolderKeepsItsSettingsAndSaves)
{
    fs::path deep = dir;
    // Four names of 80 characters, with separators, give 324 characters, while each name stays
    // below the usual limit of 255 bytes per path component.
    for (char c : {'k', 'l', 'm', 'n'}) deep /= std::string(80, c);
    deep /= "游戏";
    fs::create_directories(deep);
    fs::current_path(deep);
    ASSERT_GT(platform::GetCurrentDir().size(), 300u);
    // SetUp made sav2 only in the outer test folder, so the deep one has to be created here before
    // anything can be saved.
    EXPECT_EQ(MakeDirectories(platform::GetCurrentDir() + "\\sav2"), 1);
    SetConfigDefaults();
    g_config.textSpeed = 33;
    ASSERT_TRUE(SaveConfig());
    EXPECT_TRUE(fs::exists(deep / "sav2" / "Config.dat"));
    SetConfigDefaults();
    LoadConfig();
    EXPECT_EQ(g_config.textSpeed, 33);
    // Static storage keeps the save image off the stack.
    static SaveData image;
    EXPECT_TRUE(WriteSaveFile(7, image));
    EXPECT_TRUE(SaveFileExists(7));
    EXPECT_EQ(fs::file_size(deep / "sav2" / "savefile07.sav"), SAVE_DATA_SIZE);
}

// Every reader of a switch byte, by the test it makes of the byte.  A
// stored value outside 0 and 1 must read through every one of them as it
// would unchanged, and be written back as it was.
enum class Test { NonZero, IsOne, IsZero, NotOne };

// Shows why a stored 2 may not be turned into 1: NonZero and IsZero would answer the same, but
// IsOne would change from false to true and NotOne from true to false.
bool Reads(Test test, uint8_t v)
{
    switch (test) {
    case Test::NonZero: return v != 0;
    case Test::IsOne: return v == 1;
    case Test::IsZero: return v == 0;
    case Test::NotOne: return v != 1;
    }
    return false;
}

struct Reader {
    // Used only in the failure message, to tell which reader would behave differently.
    const char* who;
    Test test;
};

struct SwitchCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    size_t offset;
    std::vector<Reader> readers;
};

class ConfigSwitchTest : public ConfigDataTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ConfigSwitchTest, OutOfRangeValueReadsAsStored)
{
    const SwitchCase& c = GetParam();
    for (int stored : {2, 3, 0x7F, 0x80, 0xFE, 0xFF}) {
        std::vector<uint8_t> bytes(CONFIG_DATA_SIZE, 0);
        bytes[c.offset] = static_cast<uint8_t>(stored);
        WriteFile(bytes);
        LoadConfig();
        // Read by offset rather than by field name, so one test body serves all the switches.
        const uint8_t loaded = g_config.Bytes()[c.offset];
        for (const Reader& r : c.readers)
            EXPECT_EQ(Reads(r.test, loaded), Reads(r.test, static_cast<uint8_t>(stored))) << r.who << ", stored " << stored;
        ASSERT_TRUE(SaveConfig());
        // Catches changes that no reader could notice: a 3 turned into a 2 answers all four tests
        // alike, but is not what the file held.
        EXPECT_EQ(FileBytes()[c.offset], stored);
    }
}

// A switch needs one entry per kind of test made on it. skipUnread has all four: for a stored 2
// its readers must see true, false, true, false and false, in the order listed.
INSTANTIATE_TEST_SUITE_P(
    Switches, ConfigSwitchTest,
    ::testing::Values(
        SwitchCase{"fullScreen", 0x00,
                   {{"start-up switch", Test::NonZero}, {"Alt+Enter flip", Test::IsZero},
                    {"display restore at exit", Test::NonZero}}},
        SwitchCase{"skipUnread", 0x02,
                   {{"skip button", Test::NonZero}, {"Ctrl skipping", Test::IsOne}, {"voice start", Test::NotOne},
                    {"message skip rule", Test::IsOne}, {"message skip at unread", Test::IsZero}}},
        SwitchCase{"muteVoiceChar1", 0x06, {{"voice instruction", Test::IsOne}}},
        SwitchCase{"muteVoiceChar14", 0x07, {{"voice instruction", Test::IsOne}}},
        SwitchCase{"skipEffects", 0x1B,
                   {{"transitions and fades", Test::NonZero}, {"screen effects", Test::NonZero}}},
        SwitchCase{"skipWaits", 0x1D, {{"shake and timed waits", Test::NonZero}}},
        SwitchCase{"bgmOff", 0x1E,
                   {{"montage, staff roll, screens' music", Test::NotOne},
                    {"music instruction, music room, loaded game", Test::IsZero}}},
        SwitchCase{"seOff", 0x1F,
                   {{"choice click, text sounds", Test::NonZero}, {"sound instruction, loaded game", Test::IsZero}}},
        SwitchCase{"voiceOff", 0x20, {{"scenario voice, back-log replay", Test::NonZero}}},
        SwitchCase{"cursorAutoMove", 0x21, {{"cursor glides", Test::NonZero}, {"dialog glides", Test::IsZero}}},
        SwitchCase{"autoAtStart", 0x23,
                   {{"auto mode", Test::NonZero}, {"vertical page's lit button", Test::IsOne}}},
        SwitchCase{"rightClickHidesWindow", 0x24, {{"message windows, choices", Test::NonZero}}},
        SwitchCase{"stopVoiceOnClick", 0x25, {{"message click", Test::NonZero}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The game writes its settings when it goes back to the title and when it
// closes; a write that fails there (the disk full: files may not grow past
// 1000 bytes) is told in a box, and the old file stays whole.
enum class WriteMoment { ReturnToTitle, Close };

struct WriteMomentCase {
    const char* name;
    WriteMoment moment;
};

// Puts a complete settings file in place through BeforeStart and keeps its bytes in old, against
// which the test compares the file after the failed write.
class ConfigWriteFaultTest : public ShellTest, public ::testing::WithParamInterface<WriteMomentCase> {
protected:
    void BeforeStart() override
    {
        fs::create_directories(Path("sav2"));
        old.assign(sizeof(ConfigData), 0);
        // Offset 5 is seVolume; 42 is neither zero nor the default 50, so a file rewritten from
        // defaults would differ.
        old[5] = 42;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the function returns.
        std::ofstream(Path("sav2/Config.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    }
    std::vector<uint8_t> old;
};

}  // namespace

TEST_P(ConfigWriteFaultTest, AFailedWriteIsToldAndTheOldFileStays)
{
    platform::headless::ClearMessageBoxes();
    // The old file holds 0 here, so a write that went through in spite of the limit would show in
    // the final comparison.
    g_config.textSpeed = 77;  // changed in play, not kept
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    if (GetParam().moment == WriteMoment::ReturnToTitle) {
        g_app->mode = MODE_TITLE;
        driver.RunFrames(3);
    } else {
        driver.Close();  // the close question is answered OK
        // At most 100 frames, so that a close which never completes fails the check below instead
        // of hanging the test run.
        for (int i = 0; i < 100 && driver.Running(); ++i) driver.RunFrames(1);
        EXPECT_TRUE(driver.Ended());
    }
    // Lifted before the checks, so that they and later tests are free of the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    const auto boxes = platform::headless::MessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    // Only the last box is compared, so boxes shown earlier on the way do not matter.
    EXPECT_EQ(boxes.back().text, "设置保存失败");
    EXPECT_EQ(boxes.back().caption, "Error");
    std::vector<uint8_t> now;
    ASSERT_TRUE(platform::ReadWholeFile(Path("sav2/Config.dat"), &now));
    EXPECT_EQ(now, old);
}

// The case names become the test name suffixes, so a failure says at which moment the write was
// made.
INSTANTIATE_TEST_SUITE_P(Moments, ConfigWriteFaultTest,
                         ::testing::Values(WriteMomentCase{"return_to_title", WriteMoment::ReturnToTitle},
                                           WriteMomentCase{"close", WriteMoment::Close}),
                         [](const auto& info) { return std::string(info.param.name); });
