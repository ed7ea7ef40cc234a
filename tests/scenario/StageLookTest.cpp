// A look at the stage in the running game: two backgrounds with a
// cross-fade and a mask wipe, a character drawn on the second, a screen
// shake and a fade to black.  The presented frames at the start, middle
// and end of each transition are written as PNGs under the build folder
// (look-stage/) for the developer's eye, and checked against the pictures
// they must show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;

uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// A room: warm gradient walls, a darker floor, a window frame.
std::vector<uint32_t> Room()
{
    std::vector<uint32_t> px(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t c = y < 420 ? Rgb(200 - y / 4, 150 - y / 5, 90) : Rgb(90, 60, 40 + (x / 20) % 2 * 10);
            if (x > 480 && x < 700 && y > 80 && y < 300) c = (x % 110 < 6 || y % 110 < 6) ? Rgb(240, 240, 230) : Rgb(140, 190, 240);
            px[size_t(y) * W + x] = c;
        }
    return px;
}

// A street: a blue sky, a green ground and checker houses.
std::vector<uint32_t> Street()
{
    std::vector<uint32_t> px(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t c = y < 300 ? Rgb(60, 110 + y / 4, 220) : Rgb(60, 150 - (y - 300) / 6, 70);
            if (y > 160 && y < 340 && (x / 160) % 2 == 0) c = ((x / 20 + y / 20) % 2) ? Rgb(180, 80, 60) : Rgb(150, 60, 50);
            px[size_t(y) * W + x] = c;
        }
    return px;
}

// A character: an opaque ellipse of a body and a round head on a
// transparent ground (32 bits, alpha 255 inside).
std::vector<uint32_t> Character(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double hx = (x - w / 2.0) / 50.0, hy = (y - 70.0) / 55.0;
            const double bx = (x - w / 2.0) / (w / 2.0), by = (y - h * 0.65) / (h * 0.36);
            if (hx * hx + hy * hy < 1) px[size_t(y) * w + x] = 0xFF000000u | Rgb(250, 210, 180);
            else if (bx * bx + by * by < 1) px[size_t(y) * w + x] = 0xFF000000u | Rgb(200, 40, 90);
        }
    return px;
}

// The wipe's rule picture: bright at the left, dark at the right.
std::vector<uint32_t> Mask()
{
    std::vector<uint32_t> px(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) px[size_t(y) * W + x] = (255 - x * 255 / (W - 1)) * 0x010101u;
    return px;
}

class StageLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("vn-stagelook-" + std::to_string(::getpid()));
        out = std::filesystem::path(VN_BINARY_DIR) / "look-stage";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
        std::filesystem::create_directories(dir / "bmp");
        std::filesystem::create_directories(dir / "chara");
        std::filesystem::create_directories(out);
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "room.bmp").string(), W, H, Room()));
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "street.bmp").string(), W, H, Street()));
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "mask01.bmp").string(), W, H, Mask()));
        BmpWriterOptions alpha;
        alpha.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "chara" / "girl.bmp").string(), 240, 420, Character(240, 420), alpha));
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Dump(const std::string& name)
    {
        const auto& frame = driver.PresentedFrame();
        ASSERT_EQ(frame.size(), size_t(W) * H);
        ASSERT_TRUE(WritePng((out / (name + ".png")).string(), frame.data(), W, H, W));
    }
    uint32_t Shown(int x, int y) { return driver.PresentedFrame()[size_t(y) * W + x] & 0xFFFFFF; }

    // The frames of one transition: its first step, the one nearest half
    // way, and the frame after it hands back.
    void FollowTransition(const std::string& name)
    {
        ASSERT_TRUE(driver.RunUntilMode(MODE_TRANSITION, 50));
        driver.RunFrames(1);
        Dump(name + "-start");
        while (driver.Mode() == MODE_TRANSITION && g_scenario->fadeLevel < 127) driver.RunFrames(1);
        Dump(name + "-middle");
        ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 500));
        driver.RunFrames(1);
        Dump(name + "-end");
    }

    std::filesystem::path dir, out;
    CGameDriver driver;
};

TEST_F(StageLookTest, TwoBackgroundsACharacterAndAFade)
{
    const std::vector<uint8_t> script = vnasm::AssembleScriptFile(R"(
        bg 1 "room.bmp"
        transition 0 400
        chara_load 0 "girl.bmp"
        bg 1 "street.bmp"
        chara_set 0 0 400 180
        transition 40 600
        screen_effect 0 200
        fill_layer 1 0
        transition 0 400
        wait_click
        end
    )");
    std::ofstream file(dir / "patch1" / "look.s", std::ios::binary);
    file.write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
    file.close();
    ASSERT_TRUE(driver.Start(dir.string()));
    driver.SetMinimumFrameMs(10);
    g_scenario->LoadScript("look.s");
    g_app->mode = MODE_SCRIPT;
    const std::vector<uint32_t> room = Room(), street = Street();

    FollowTransition("1-crossfade");
    EXPECT_EQ(Shown(10, 10), room[10 * W + 10]);
    EXPECT_EQ(Shown(600, 200), room[200 * W + 600]);

    FollowTransition("2-maskwipe");
    EXPECT_EQ(Shown(10, 10), street[10 * W + 10]);
    EXPECT_EQ(Shown(400, 450), Rgb(200, 40, 90)) << "the character stands on the street";
    EXPECT_EQ(Shown(400, 250), Rgb(250, 210, 180));

    ASSERT_TRUE(driver.RunUntilMode(MODE_SCREEN_EFFECT, 50));
    driver.RunFrames(3);
    Dump("3-shake");
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 500));

    FollowTransition("4-fade");
    EXPECT_EQ(Shown(10, 10), 0u);
    EXPECT_EQ(Shown(400, 300), 0u);
}

}  // namespace
