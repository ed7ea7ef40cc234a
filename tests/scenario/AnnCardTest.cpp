// MODE_ANN_CARD: the announcement card's seven timed steps on the virtual
// clock with small fixture pictures, its slots, Ctrl and the skip-effects
// setting, the script's mark, missing pictures, and the road from the
// script and back.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "tests/scenario/support/PixelCompare.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/BmpWriter.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCREEN = 0x00204060;
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr uint32_t BASE = 0x00C03010;
constexpr uint32_t BASE2 = 0x00108030;
constexpr uint32_t BASE3 = 0x003010C0;
constexpr uint32_t MOJI = 0x00402000;

class AnnCardTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        std::filesystem::create_directories(dir / "patch2");
        NewScreen(SCREEN);
        g_app->mode = MODE_ANN_CARD;
        g_config.scriptMark = 0;
    }
    void WritePicture(const std::string& name, int w, int h, uint32_t rgb)
    {
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / name).string(), w, h,
                                 std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb)));
    }
    void WritePictures()
    {
        WritePicture("ann_base.bmp", 800, 600, BASE);
        WritePicture("ann_base02.bmp", 800, 600, BASE2);
        WritePicture("ann_base03.bmp", 800, 600, BASE3);
        WritePicture("ann_moji.bmp", 510, 484, MOJI);
    }
    // Frames every 10 ms from the current time up to and including t.
    void RunUntil(uint32_t t)
    {
        while (g_app->mode == MODE_ANN_CARD && platform::NowMs() <= t) {
            g_scenario->FrameAnnCard();
            if (platform::NowMs() == t) return;
            hl::AdvanceClock(10);
        }
    }
    static uint32_t Screen(int x, int y) { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
};

// The card from white to white: 4500 ms in, 4500 out, 4500 to the second
// card, 2000 of its overlay, 3000 to white under the text, 4500 of the
// text, 4500 to white.
TEST_F(AnnCardTest, StepsOnTheClock)
{
    WritePictures();
    RunUntil(0);
    EXPECT_EQ(g_scenario->phase, 1);
    for (int slot = 0; slot <= 4; ++slot) ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(5, 5)), WHITE);
    EXPECT_EQ(cdib[4]->GetWidth(), 510);

    const uint32_t card = Mix(BASE2, BASE3, 254);
    const uint32_t halfWhite = Mix(card, WHITE, 128);
    struct Sample {
        uint32_t at;
        int phase;
        int x, y;
        uint32_t expected;
        bool exact;
    };
    const Sample samples[] = {
        {2250, 1, 400, 300, Mix(WHITE, BASE, 127), false},
        {4500, 2, 400, 300, BASE, true},
        {6750, 2, 400, 300, Mix(BASE, WHITE, 127), false},
        {9000, 3, 400, 300, WHITE, true},
        {11250, 3, 400, 300, Mix(WHITE, BASE2, 127), false},
        {13500, 4, 400, 300, BASE2, true},
        // A second into the overlay: 1000 x 254 / 2000 = 127.
        {14500, 4, 400, 300, Mix(BASE2, BASE3, 127), false},
        {15500, 5, 400, 300, card, false},
        // 750 ms into the text: the card at 128 toward white, the text at
        // 2 x 31.
        {16250, 5, 50, 50, halfWhite, false},
        {16250, 5, 400, 300, Mix(halfWhite, MOJI, 62), false},
        // From 1500 ms on the card is white; the text at 2 x 63.
        {17000, 5, 50, 50, WHITE, true},
        {17000, 5, 400, 300, Mix(WHITE, MOJI, 126), false},
        {18500, 6, 400, 300, Mix(WHITE, MOJI, 254), false},
        {18500, 6, 140, 56, Mix(WHITE, MOJI, 254), false},
        {18500, 6, 649, 539, Mix(WHITE, MOJI, 254), false},
        {18500, 6, 139, 300, WHITE, true},
        {18500, 6, 650, 539, WHITE, true},
        {18500, 6, 400, 540, WHITE, true},
        {22990, 6, 400, 300, Mix(WHITE, MOJI, 254), false},
        {25250, 7, 400, 300, Mix(Mix(WHITE, MOJI, 254), WHITE, 127), false},
        {27500, 8, 400, 300, WHITE, true},
    };
    for (const Sample& s : samples) {
        RunUntil(s.at);
        EXPECT_EQ(g_scenario->phase, s.phase) << s.at;
        const uint32_t got = Screen(s.x, s.y);
        if (s.exact) {
            EXPECT_EQ(got, s.expected) << s.at << " at " << s.x << "," << s.y << ": " << std::hex << got;
        } else {
            EXPECT_TRUE(Near(got, s.expected)) << s.at << " at " << s.x << "," << s.y << ": " << std::hex << got
                                               << " vs " << s.expected;
        }
        if (s.at == 15500) {
            EXPECT_TRUE(Near(Rgb(cdib[2]->GetPixel(7, 7)), card)) << "the overlay stays in ann_base02";
        }
        if (s.at == 22990) {
            EXPECT_EQ(g_config.scriptMark, 0);
        }
    }
    EXPECT_TRUE(Near(Rgb(cdib[1]->GetPixel(400, 300)), Mix(WHITE, MOJI, 254))) << "the screen kept for the last fade";
    RunUntil(27510);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_config.scriptMark, 2);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    ASSERT_NE(cdib[0], nullptr);
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 300)), WHITE);
    EXPECT_EQ(Screen(400, 300), WHITE);
    EXPECT_TRUE(Boxes().empty());
}

// Ctrl held or the skip-effects setting: each step shows its end in its
// first frame, nine frames on a clock that stands still, and the card
// still sets the script's mark.
TEST_F(AnnCardTest, CtrlAndSkipEffectsEndEachStepAtOnce)
{
    WritePictures();
    for (const bool ctrl : {true, false}) {
        g_config.scriptMark = 0;
        g_scenario->phase = 0;
        g_app->mode = MODE_ANN_CARD;
        g_mouse->ctrl = ctrl;
        g_scenario->skipEffects = !ctrl;
        std::vector<uint32_t> centre;
        while (g_app->mode == MODE_ANN_CARD && centre.size() < 20) {
            g_scenario->FrameAnnCard();
            centre.push_back(Screen(400, 300));
        }
        ASSERT_EQ(centre.size(), 9u) << ctrl;
        EXPECT_EQ(centre[1], BASE);
        EXPECT_EQ(centre[2], WHITE);
        EXPECT_EQ(centre[3], BASE2);
        EXPECT_TRUE(Near(centre[4], Mix(BASE2, BASE3, 254)));
        EXPECT_TRUE(Near(centre[5], Mix(WHITE, MOJI, 254)));
        EXPECT_TRUE(Near(centre[6], Mix(WHITE, MOJI, 254)));
        EXPECT_EQ(centre[7], WHITE);
        EXPECT_EQ(g_config.scriptMark, 2) << ctrl;
        EXPECT_EQ(platform::NowMs(), 0u);
    }
    // A left click or skip mode does not cut the card short.
    g_mouse->ctrl = 0;
    g_scenario->skipEffects = 0;
    g_scenario->phase = 0;
    g_app->mode = MODE_ANN_CARD;
    g_scenario->skipMode = 1;
    g_scenario->FrameAnnCard();
    g_mouse->left = 1;
    g_scenario->FrameAnnCard();
    EXPECT_EQ(g_scenario->phase, 1);
}

// Without its pictures the card runs its time through and ends white.
TEST_F(AnnCardTest, MissingPictures)
{
    int frames = 0;
    while (g_app->mode == MODE_ANN_CARD && frames < 1000) {
        g_scenario->FrameAnnCard();
        hl::AdvanceClock(100);
        ++frames;
    }
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_GT(frames, 27500 / 100);
    EXPECT_EQ(Screen(400, 300), WHITE);
    EXPECT_EQ(g_config.scriptMark, 2);
    EXPECT_TRUE(Boxes().empty());
}

// The script's set-mode instruction starts the card; the script goes on.
TEST_F(AnnCardTest, FromTheScriptAndBack)
{
    WritePictures();
    StartSource("set_mode 46\nset_var 6 3\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_ANN_CARD);
    g_mouse->ctrl = 1;
    for (int frame = 0; frame < 20 && g_app->mode == MODE_ANN_CARD; ++frame) g_scenario->FrameAnnCard();
    g_mouse->ctrl = 0;
    ASSERT_EQ(g_app->mode, MODE_SCRIPT);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[6], 3);
}

}  // namespace
