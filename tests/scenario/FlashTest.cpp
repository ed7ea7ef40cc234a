// MODE_FLASH: the screen goes to a colour and back to the scene as often
// as the script asks, each half over the half period; Ctrl or skip end each
// half in its first frame; a missing scene backup is reported and the
// flash goes on.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/Clock.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/PngWriter.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCENE = 0x00102030;

CDib* NewPicture(uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, 800, 600, 32);
    dib->FillRect(0, 0, 800, 600, colour);
    return dib;
}

int Brightness(uint32_t pixel)
{
    return static_cast<int>(((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255));
}

class FlashTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        cdib[CDIB_SCENE] = NewPicture(SCENE);
        cdib[CDIB_SCREEN] = NewPicture(SCENE);
        cdib[CDIB_BACKUP] = NewPicture(SCENE);
        g_scenario->modeKind = 0;  // the cross-fade
    }
    void StartFlash(int colour, int count, int halfPeriod)
    {
        StartSource("flash " + std::to_string(colour) + " " + std::to_string(count) + " " +
                    std::to_string(halfPeriod) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, MODE_FLASH);
    }
    // Frames every `step` ms until the script mode is back; the frames run.
    int RunFlash(uint32_t step, int maxFrames = 1000)
    {
        int frames = 0;
        while (g_app->mode == MODE_FLASH && frames < maxFrames) {
            g_scenario->FrameFlash();
            ++frames;
            hl::AdvanceClock(step);
        }
        return frames;
    }
    uint32_t Centre() const { return cdib[CDIB_SCREEN]->GetPixel(400, 300); }
};

TEST_F(FlashTest, InstructionStoresColourCountAndHalfPeriod)
{
    StartFlash(1, 3, 250);
    EXPECT_EQ(g_scenario->effectKind, 1);
    EXPECT_EQ(g_scenario->effectParam, 3);
    EXPECT_EQ(g_scenario->overlayStart, 250);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(Offset(), 8);
}

// Count 2: colour, scene, colour, scene, and the flash ends on the scene.
TEST_F(FlashTest, CountTwoShowsColourSceneColourScene)
{
    StartFlash(0, 2, 100);
    g_app->dirtyRect = {0, 0, 0, 0};
    struct Sample {
        uint32_t at;
        bool bright;
    };
    const Sample samples[] = {{90, true}, {190, false}, {290, true}, {390, false}};
    std::vector<int> seen;
    uint32_t now = 0;
    for (const Sample& s : samples) {
        while (now <= s.at) {
            g_scenario->FrameFlash();
            if (now == 0) {
                EXPECT_EQ(g_app->dirtyRect.right, 800);
                EXPECT_EQ(g_app->dirtyRect.bottom, 600);
            }
            if (now == 50) {
                EXPECT_EQ(g_scenario->fadeLevel, 127);
            }
            hl::AdvanceClock(10);
            now += 10;
        }
        const int b = Brightness(Centre());
        if (s.bright) {
            EXPECT_GT(b, 3 * 220) << s.at;
        } else {
            EXPECT_LT(b, Brightness(SCENE) + 3 * 30) << s.at;
        }
        EXPECT_EQ(g_app->mode, MODE_FLASH);
    }
    EXPECT_LE(RunFlash(10), 3);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(Centre() & 0xFFFFFF, SCENE);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(g_scenario->effectParam, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FlashTest, ColourPlanePerIndex)
{
    struct Case {
        int index;
        uint32_t colour;
    };
    for (const Case c : {Case{0, 0xFFFFFF}, Case{1, 0xFF0000}, Case{2, 0x0000FF}, Case{3, 0x000000},
                         Case{255, 0x000000}}) {
        g_scenario->phase = 0;
        StartFlash(c.index, 1, 100);
        g_scenario->FrameFlash();
        ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
        EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
        EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetPixel(0, 0) & 0xFFFFFF, c.colour) << c.index;
        EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetPixel(799, 599) & 0xFFFFFF, c.colour) << c.index;
        RunFlash(50);
    }
}

TEST_F(FlashTest, MissingBackUpIsReportedAndTheFlashGoesOn)
{
    delete cdib[CDIB_BACKUP];
    cdib[CDIB_BACKUP] = nullptr;
    StartFlash(0, 1, 40);
    RunFlash(10);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "バックアップが無い！！");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Centre() & 0xFFFFFF, SCENE);
}

// Ctrl, skip effects and skip mode end every half in its first frame:
// with count 2, four halves and the closing frame.
TEST_F(FlashTest, CtrlAndSkipEndEachHalfAtOnce)
{
    for (int way = 0; way < 3; ++way) {
        g_mouse->ctrl = way == 0;
        g_scenario->skipEffects = way == 1;
        g_scenario->skipMode = way == 2;
        g_scenario->phase = 0;
        StartFlash(2, 2, 100000);
        EXPECT_EQ(RunFlash(0), 5) << way;
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
        EXPECT_EQ(Centre() & 0xFFFFFF, SCENE);
    }
}

// Half periods of 0 or less are over at once; count 0 still flashes once;
// effect numbers beyond the table are drawn as the cross-fade.
TEST_F(FlashTest, DegenerateOperandsEndSafely)
{
    struct Case {
        int count;
        int halfPeriod;
        uint8_t effect;
        int frames;
    };
    for (const Case c : {Case{1, 0, 0, 3}, Case{1, -500, 0, 3}, Case{0, 0, 0, 3}, Case{3, 0, 0, 7},
                         Case{1, 100, 200, 0}, Case{1, 100, 79, 0}}) {
        g_scenario->modeKind = c.effect;
        g_scenario->phase = 0;
        StartFlash(0, c.count, c.halfPeriod);
        const int frames = RunFlash(10);
        if (c.frames) {
            EXPECT_EQ(frames, c.frames) << c.count << " " << c.halfPeriod;
        }
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
        EXPECT_EQ(Centre() & 0xFFFFFF, SCENE);
    }
}

// A look at a red flash half-way (VN_X_SHOTS names a folder).
TEST_F(FlashTest, ShotHalfWay)
{
    const char* folder = std::getenv("VN_X_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    for (int y = 0; y < 600; y += 40) cdib[CDIB_SCENE]->FillRect(0, y, 800, 20, 0x00E0E0E0);
    StartFlash(1, 1, 100);
    for (int i = 0; i <= 5; ++i) {
        g_scenario->FrameFlash();
        hl::AdvanceClock(10);
    }
    const CDib* screen = cdib[CDIB_SCREEN];
    WritePng(std::string(folder) + "/flash.png", reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600,
             screen->GetPitch() / 4);
}

// Every effect number the last transition may have left, and numbers
// beyond the table: each flash runs its halves and ends on the scene.
TEST_F(FlashTest, EveryEffectNumber)
{
    for (int effect = 0; effect < 256; effect += (effect < 80 ? 1 : 17)) {
        g_scenario->modeKind = static_cast<uint8_t>(effect);
        g_scenario->phase = 0;
        StartFlash(effect % 4, 1, 30);
        RunFlash(7);
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << effect;
        EXPECT_EQ(Centre() & 0xFFFFFF, SCENE) << effect;
    }
}

// Entered straight from a script with another mode's operand as the
// count: the flash runs one pair of halves and ends.
TEST_F(FlashTest, ForeignCountEndsAfterOnePair)
{
    for (const int32_t count : {INT32_MIN, -1}) {
        g_scenario->effectParam = count;
        g_scenario->overlayStart = 0;
        g_scenario->phase = 0;
        g_app->mode = MODE_FLASH;
        EXPECT_EQ(RunFlash(10), 3);
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
}

}  // namespace
