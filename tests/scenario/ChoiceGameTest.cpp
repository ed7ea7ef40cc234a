// The choice menu in the running game: a small game folder (a script with
// music and a choice, Ogg files, the box and sparkle pictures) run by the
// headless game driver.  The keys and the cursor glide move the real
// cursor; a click on the second box reaches the second branch, which
// writes its mark into the settings file; the music is in the mixed sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/FrameCapture.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr const char* STORY = R"(
        bgm_play 1 "bgm01"
        choice_clear
        choice_add @sea "去海边看日落"
        choice_add @home "回家"
        choice_add @stay "留在这里"
        choice 3
        end
    sea:  set_system_byte 1
        end
    home: set_system_byte 2
        end
    stay: set_system_byte 3
        end
)";

// A box: a dark frame around a lighter field, fully opaque; the
// highlighted cell is brighter.
std::vector<uint32_t> BoxPixels()
{
    std::vector<uint32_t> pixels(CHOICE_BOX_W * 2 * CHOICE_BOX_H);
    for (int y = 0; y < 2 * CHOICE_BOX_H; ++y) {
        const bool lit = y >= CHOICE_BOX_H;
        const int cy = y % CHOICE_BOX_H;
        for (int x = 0; x < CHOICE_BOX_W; ++x) {
            const bool edge = x < 4 || x >= CHOICE_BOX_W - 4 || cy < 4 || cy >= CHOICE_BOX_H - 4;
            const uint32_t field = lit ? 0xFFE8E0D0 : 0xFF302838 + static_cast<uint32_t>(cy / 4);
            pixels[static_cast<size_t>(y) * CHOICE_BOX_W + x] = edge ? (lit ? 0xFFFFC040 : 0xFF8080A0) : field;
        }
    }
    return pixels;
}

// The sparkle cell at (219, 1): a soft round light whose alpha falls off
// from its centre.
std::vector<uint32_t> SparklePixels()
{
    std::vector<uint32_t> pixels(300 * 80, 0);
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 50; ++x) {
            const double dx = (x - 24.5) / 25.0, dy = (y - 35.5) / 36.0;
            const double d = 1.0 - (dx * dx + dy * dy);
            const uint32_t a = d > 0 ? static_cast<uint32_t>(d * 255) : 0;
            pixels[static_cast<size_t>(y + 1) * 300 + 219 + x] = a << 24 | 0xFFFFC0;
        }
    }
    return pixels;
}

std::vector<uint32_t> Solid(int w, int h, uint32_t colour) { return std::vector<uint32_t>(w * h, colour); }

class ChoiceGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("vn-choicegame-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        for (const char* folder : {"patch1", "patch2", "bgm", "se", "sav2"}) {
            std::filesystem::create_directories(dir / folder);
        }
        const std::vector<uint8_t> script = vnasm::AssembleScriptFile(STORY);
        std::ofstream(dir / "patch1" / "start.s", std::ios::binary)
            .write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
        BmpWriterOptions rgba;
        rgba.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "select_p.bmp").string(), CHOICE_BOX_W, 2 * CHOICE_BOX_H,
                                 BoxPixels(), rgba));
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "c_wait.bmp").string(), 300, 80, SparklePixels(), rgba));
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "window.bmp").string(), 758, 150, Solid(758, 150, 0xA0101830),
                                 rgba));
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / "window_m.bmp").string(), 430, 48,
                                 Solid(430, 48, 0xFF8890A8), rgba));
        OggSpec music;
        music.frames = 44100;
        music.amplitude = 0.4;
        ASSERT_TRUE(WriteOggFile((dir / "bgm" / "bgm01.ogg").string(), music));
        OggSpec click;
        click.frames = 2205;
        ASSERT_TRUE(WriteOggFile((dir / "se" / "sys_a002.ogg").string(), click));
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    // The story from the script's start, over a scene of a dusk gradient.
    void StartStory(bool glide)
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        ASSERT_NE(g_scenario, nullptr);
        g_config.cursorAutoMove = glide ? 1 : 0;
        for (int slot : {CDIB_SCENE, CDIB_SCREEN}) {
            CDib* dib = cdib[slot];
            ASSERT_NE(dib, nullptr);
            for (int y = 0; y < 600; ++y) {
                const uint32_t r = 40 + y / 5, g = 30 + y / 8, b = 90 - y / 10;
                dib->FillRect(0, y, 800, 1, r << 16 | g << 8 | b);
            }
        }
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
        ASSERT_TRUE(driver.RunUntilMode(MODE_CHOICE, 20));
    }

    void RunMenuFrames(int n)
    {
        driver.RunFrames(n);
        ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

TEST_F(ChoiceGameTest, ClickOnTheSecondBoxTakesTheSecondBranchWithMusicPlaying)
{
    StartStory(false);
    driver.MoveMouse(10, 10);
    RunMenuFrames(3);
    ASSERT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    EXPECT_EQ(g_scenario->choiceTop, 28);
    const RECT second = g_scenario->choiceRects[1];
    driver.MoveMouse(second.left + 100, second.top + 40);
    driver.RunFor(300);
    EXPECT_EQ(g_scenario->choiceSel, 2);

    // A look at the menu with the second box lit.
    const std::vector<uint32_t>& frame = driver.PresentedFrame();
    ASSERT_EQ(frame.size(), 800u * 600u);
    const std::string png = std::string(VN_BINARY_DIR) + "/choice-menu.png";
    EXPECT_TRUE(WritePng(png, frame.data(), 800, 600, 800));
    EXPECT_EQ(frame[static_cast<size_t>(second.top + 1) * 800 + second.left + 1] & 0xFFFFFF, 0xFFC040u);
    const RECT first = g_scenario->choiceRects[0];
    EXPECT_EQ(frame[static_cast<size_t>(first.top + 1) * 800 + first.left + 1] & 0xFFFFFF, 0x8080A0u);

    driver.ClickRect(second);
    ASSERT_TRUE(driver.RunUntilMode(MODE_TITLE, 200));
    EXPECT_EQ(g_app->backlogCount, 1);

    std::ifstream in(dir / "sav2" / "Config.dat", std::ios::binary);
    const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(saved.size(), CONFIG_DATA_SIZE);
    EXPECT_EQ(saved[offsetof(ConfigData, scriptMark)], 2);
    EXPECT_EQ(saved[offsetof(ConfigData, choiceSeen) + 3 * 3 + 1], 1);  // choice 2 of menu 3 is taken
    EXPECT_EQ(saved[offsetof(ConfigData, choiceSeen) + 3 * 3], 0);

    const std::vector<int16_t> audio = platform::headless::CapturedAudio();
    ASSERT_GT(audio.size(), 2u * 4410u);  // at least a tenth of a second
    const auto loudest = std::max_element(audio.begin(), audio.end(),
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 2000);
    for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(ChoiceGameTest, KeysMoveTheCursorOntoTheSelectedBox)
{
    StartStory(false);
    driver.MoveMouse(10, 10);
    RunMenuFrames(3);
    const size_t warpsBefore = platform::headless::CursorWarps().size();
    driver.PressKey(platform::VK_DOWN);
    RunMenuFrames(5);
    EXPECT_EQ(g_scenario->choiceSel, 3);  // from none to the last
    const auto warps = platform::headless::CursorWarps();
    ASSERT_EQ(warps.size(), warpsBefore + 1);
    const RECT third = g_scenario->choiceRects[2];
    EXPECT_EQ(warps.back().x, third.left + 450);
    EXPECT_EQ(warps.back().y, third.top + 30);
    driver.PressKey(platform::VK_DOWN);
    RunMenuFrames(5);
    EXPECT_EQ(g_scenario->choiceSel, 1);  // from the last round to the first
    driver.PressKey(platform::VK_UP);
    RunMenuFrames(5);
    EXPECT_EQ(g_scenario->choiceSel, 3);
    driver.PressKey(platform::VK_UP);
    RunMenuFrames(5);
    EXPECT_EQ(g_scenario->choiceSel, 2);
}

TEST_F(ChoiceGameTest, CursorGlidesOntoTheFirstBoxWhenTheSettingsAskForIt)
{
    driver.SetMinimumFrameMs(8);
    StartStory(true);
    driver.MoveMouse(700, 560);
    const size_t warpsBefore = platform::headless::CursorWarps().size();
    driver.RunFor(400);
    ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    const auto warps = platform::headless::CursorWarps();
    ASSERT_GT(warps.size(), warpsBefore + 3);  // several steps along the way
    EXPECT_EQ(warps.back().x, 405);
    EXPECT_EQ(warps.back().y, 28 + 47);
    for (size_t i = warpsBefore; i + 1 < warps.size(); ++i) {
        EXPECT_GE(warps[i].x, 405);  // each step between the start and the target
        EXPECT_LE(warps[i].x, 700);
        EXPECT_LE(warps[i + 1].x, warps[i].x);
    }
    EXPECT_EQ(g_scenario->choiceSel, 1);  // the cursor now stands on the first box
}

// The strip under the menu hides the window and the menu in every window
// type once the menu stands, leaving the scene; the next click brings back
// the screen as it was.
class ChoiceHideTest : public ChoiceGameTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(ChoiceHideTest, TheHideButtonWorksInEveryWindowType)
{
    StartStory(false);
    g_scenario->windowType = GetParam();
    driver.MoveMouse(768, 580);  // the hide button of the bottom strip
    RunMenuFrames(3);
    ASSERT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    EXPECT_EQ(g_scenario->hoverButton, 9);
    driver.MoveMouse(10, 10);
    RunMenuFrames(2);
    const std::vector<uint32_t> menu = driver.PresentedFrame();
    const RECT first = g_scenario->choiceRects[0];
    const size_t inFirstBox = static_cast<size_t>(first.top + 1) * 800 + first.left + 1;
    ASSERT_NE(menu[inFirstBox] & 0xFFFFFF, cdib[CDIB_SCENE]->GetPixel(first.left + 1, first.top + 1) & 0xFFFFFF);
    driver.MoveMouse(768, 580);
    RunMenuFrames(2);
    driver.Click(768, 580);
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    EXPECT_EQ(driver.PresentedFrame()[inFirstBox] & 0xFFFFFF,
              cdib[CDIB_SCENE]->GetPixel(first.left + 1, first.top + 1) & 0xFFFFFF);
    driver.MoveMouse(10, 10);
    driver.Click(10, 10);
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->windowHidden, 0);
    ASSERT_EQ(driver.Mode(), MODE_CHOICE);
    EXPECT_EQ(driver.PresentedFrame()[inFirstBox], menu[inFirstBox]);
}

INSTANTIATE_TEST_SUITE_P(WindowTypes, ChoiceHideTest, ::testing::Values(0, 1, 2));

}  // namespace
