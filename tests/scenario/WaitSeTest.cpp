// The sound-effect wait in the running game: it ends with the awaited
// sound, a click ends it early (and is consumed) while the sound plays on,
// the empty window goes back on the screen, and channels above 8 wait on
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

// Runs whole games in a temporary directory and watches the sound-effect wait from outside. The
// set-up writes the sound and the window pictures, StartStory assembles a short script and starts
// the game on it, and each test then steps the driver and reads the game's globals. A set_var
// placed after a wait marks that the script got past it.
class WaitSeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests running side by side out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("vn-waitse-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
        std::filesystem::create_directories(dir / "se");
        std::filesystem::create_directories(dir / "patch2");
        OggSpec spec;
        spec.frames = 22050;  // half a second
        ASSERT_TRUE(WriteOggFile((dir / "se" / "blip.ogg").string(), spec));
        BmpWriterOptions opaque;
        opaque.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "window.bmp").string(), 758, 163,
                                 std::vector<uint32_t>(758 * 163, 0xFF2040A0), opaque));
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "window_w.bmp").string(), 758, 163,
                                 std::vector<uint32_t>(758 * 163, 0x00000000), opaque));
    }
    void TearDown() override
    {
        // The game goes down before its directory is deleted, so nothing is still running on those
        // files.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void StartStory(const std::string& source)
    {
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        std::ofstream out(dir / "patch1" / "s.s", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed here because the script is loaded further down in the same scope; without it the
        // last bytes could still sit in the stream's buffer.
        out.close();
        ASSERT_TRUE(driver.Start(dir.string()));
        g_scenario->LoadScript("s.s");
        g_app->mode = MODE_SCRIPT;
    }
    std::filesystem::path dir;
    CGameDriver driver;
};

TEST_F(WaitSeTest, EndsWithTheSound)
{
    StartStory("se_play 2 0 \"blip\"\nwait_se 2\nset_var 0 1\nwait_click\nend\n");
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_SE, 10));
    const uint64_t start = driver.Now();
    // Script channel n lies in entry n + 1, so channel 2 is entry 3.
    ASSERT_NE(g_se[3], nullptr);
    // 300 ms falls short of the 500 ms sound, so the wait must still hold.
    driver.RunUntil(start + 300);
    EXPECT_EQ(driver.Mode(), MODE_WAIT_SE);
    EXPECT_NE(g_se[3], nullptr);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 5000));
    // The sound began before start was read, so slightly less than 500 ms may remain; the upper
    // bound leaves room for the frames that notice the end.
    EXPECT_GE(driver.Now(), start + 450);
    EXPECT_LT(driver.Now(), start + 800);
    EXPECT_EQ(g_se[3], nullptr) << "the finished channel is destroyed";
    // The mode changes back before set_var has run, so the script needs further frames.
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->vars[0], 1);
}

TEST_F(WaitSeTest, ClickEndsTheWaitAndIsConsumed)
{
    StartStory("se_play 0 0 \"blip\"\nwait_se 0\nset_var 0 1\nwait_click\nset_var 1 1\nend\n");
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_SE, 10));
    driver.RunFrames(1);
    // The empty window is back on the screen, dimmed to the window opacity.
    const uint32_t window = cdib[CDIB_SCREEN]->GetPixel(400, 500);
    // The window picture has 0xA0 in its low byte and the scene is black, so a value above 0x10
    // can only come from the window, even dimmed.
    EXPECT_GT(window & 0xFF, 0x10u) << std::hex << window;
    EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(400, 400) & 0xFFFFFF, 0u) << "above the window the scene stays";
    driver.RunFor(50);
    driver.Click(400, 300);
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_CLICK, 50));
    EXPECT_EQ(g_scenario->vars[0], 1);
    EXPECT_NE(g_se[1], nullptr) << "the awaited sound plays on";
    EXPECT_FALSE(g_se[1]->IsStopped());
    driver.RunFor(100);
    // A click left pending would satisfy wait_click at once and set variable 1.
    EXPECT_EQ(g_scenario->vars[1], 0) << "the click that ended the wait is gone";
    EXPECT_EQ(driver.Mode(), MODE_WAIT_CLICK);
}

TEST_F(WaitSeTest, CtrlEndsTheWait)
{
    StartStory("se_play 4 0 \"blip\"\nwait_se 4\nset_var 0 1\nend\n");
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_SE, 10));
    driver.HoldCtrl(true);
    EXPECT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 10));
    driver.HoldCtrl(false);
}

// Channels 9 and up (the table has ten entries, the interface sound in
// entry 0) wait on nothing, and so does a channel without a sound.
TEST_F(WaitSeTest, ChannelsAboveEightAndEmptyChannelsWaitOnNothing)
{
    // Channel 8 is the last with an entry (9); channel 9 would need entry 10, past the table,
    // while channel 7 has entry 8, which is empty.
    StartStory("se_play 0 0 \"blip\"\nwait_se 9\nwait_se 255\nwait_se 7\nset_var 0 1\nwait_click\nend\n");
    driver.RunFrames(20);
    EXPECT_EQ(g_scenario->vars[0], 1);
    // The sound on channel 0 outlives the waits on other channels.
    EXPECT_NE(g_se[1], nullptr);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

}  // namespace
