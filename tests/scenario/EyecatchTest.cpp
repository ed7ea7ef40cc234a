// MODE_EYECATCH and MODE_EYECATCH2: the eye-catch's white page, card slide,
// hold and fade; the numbered eye-catch's lines, panels, caption, strip and
// white-out, each on the virtual clock with small fixture pictures; the
// slots they make and empty; Ctrl, the skip settings and the left click;
// missing pictures; and the road from the script and back.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "tests/scenario/support/PixelCompare.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/PngWriter.h"

namespace {

namespace hl = platform::headless;

constexpr uint32_t SCREEN = 0x00304050;
constexpr uint32_t WHITE = 0x00FFFFFF;

class EyecatchFixture : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        std::filesystem::create_directories(dir / "patch2");
        std::filesystem::create_directories(dir / "bmp");
        NewScreen(SCREEN);
    }
    void WritePicture(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels, int bits = 32)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        ASSERT_TRUE(WriteBmpFile((dir / path).string(), w, h, pixels, options));
    }
    // Frames every 10 ms from the current time up to and including t.
    void RunUntil(uint32_t t, GameMode mode)
    {
        while (g_app->mode == mode && platform::NowMs() <= t) {
            Frame(mode);
            if (platform::NowMs() == t) return;
            hl::AdvanceClock(10);
        }
    }
    static void Frame(GameMode mode)
    {
        if (mode == MODE_EYECATCH)
            g_scenario->FrameEyecatch();
        else
            g_scenario->FrameEyecatch2();
    }
    static uint32_t Screen(int x, int y) { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    static uint32_t At(int slot, int x, int y) { return Rgb(cdib[slot]->GetPixel(x, y)); }
};

// ======================= the eye-catch =======================

constexpr uint32_t PAGE = 0x00C08040;
constexpr uint32_t CARD = 0xFF2040E0;
constexpr uint32_t CARD_MARK = 0xFFE02020;  // column 100 of the card
constexpr int MARK_COLUMN = 100;

class EyecatchTest : public EyecatchFixture {
protected:
    void SetUp() override
    {
        EyecatchFixture::SetUp();
        g_app->mode = MODE_EYECATCH;
        g_scenario->effectKind = 0;
    }
    void WritePictures()
    {
        WritePicture("patch2/eye_base.bmp", 800, 600, std::vector<uint32_t>(800 * 600, PAGE), 24);
        std::vector<uint32_t> card(370 * 216, CARD);
        for (int y = 0; y < 216; ++y) card[static_cast<size_t>(y) * 370 + MARK_COLUMN] = CARD_MARK;
        WritePicture("patch2/eye_p.bmp", 370, 216, card);
    }
};

// White in 500 ms, the page in 500, the card slides in over 500 from x -44
// to 20, stays a second, and the page fades to white in 500.
TEST_F(EyecatchTest, StepsOnTheClock)
{
    WritePictures();
    g_app->dirtyRect = {0, 0, 0, 0};
    RunUntil(0, MODE_EYECATCH);
    EXPECT_EQ(g_scenario->phase, 1);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    for (int slot = 0; slot <= 3; ++slot) ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_EQ(At(0, 10, 10), SCREEN);
    EXPECT_EQ(At(1, 10, 10), WHITE);

    struct Sample {
        uint32_t at;
        int phase;
        int x, y;
        uint32_t expected;
        bool exact;
    };
    const Sample samples[] = {
        {250, 1, 400, 300, Mix(SCREEN, WHITE, 127), false},
        {500, 2, 400, 300, WHITE, true},
        {750, 2, 400, 300, Mix(WHITE, PAGE, 127), false},
        {1000, 3, 400, 300, PAGE, true},
        // 240 ms into the slide: x 32, the card at -12, level 122.
        {1240, 3, MARK_COLUMN - 12, 400, Mix(PAGE, Rgb(CARD_MARK), 122), false},
        {1240, 3, MARK_COLUMN - 13, 400, Mix(PAGE, Rgb(CARD), 122), false},
        {1240, 3, 0, 400, Mix(PAGE, Rgb(CARD), 122), false},
        {1240, 3, 0, 371, PAGE, true},
        {1240, 3, 400, 400, PAGE, true},
        {1500, 4, MARK_COLUMN + 20, 400, Rgb(CARD_MARK), true},
        {1500, 4, 19, 400, PAGE, true},
        {1500, 4, 20, 372, Rgb(CARD), true},
        {1500, 4, 389, 587, Rgb(CARD), true},
        {1500, 4, 390, 587, PAGE, true},
        {2490, 4, MARK_COLUMN + 20, 400, Rgb(CARD_MARK), true},
        {2750, 5, 400, 300, Mix(PAGE, WHITE, 127), false},
        {2750, 5, MARK_COLUMN + 20, 400, Mix(Rgb(CARD_MARK), WHITE, 127), false},
        {3000, 6, 400, 300, WHITE, true},
    };
    for (const Sample& s : samples) {
        RunUntil(s.at, MODE_EYECATCH);
        EXPECT_EQ(g_scenario->phase, s.phase) << s.at;
        const uint32_t got = Screen(s.x, s.y);
        if (s.exact) {
            EXPECT_EQ(got, s.expected) << s.at << " at " << s.x << "," << s.y;
        } else {
            EXPECT_TRUE(Near(got, s.expected)) << s.at << " at " << s.x << "," << s.y << ": " << std::hex << got
                                               << " vs " << s.expected;
        }
        if (s.at == 1240) {
            EXPECT_EQ(g_scenario->fadeLevel, 122);
        }
        if (s.at == 1500) {
            EXPECT_EQ(At(0, MARK_COLUMN + 20, 400), Rgb(CARD_MARK)) << "the card is kept in slot 0";
        }
    }
    RunUntil(3010, MODE_EYECATCH);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    ASSERT_NE(cdib[0], nullptr);
    EXPECT_EQ(At(0, 400, 300), WHITE) << "slot 0 is the screen it ends on";
    EXPECT_TRUE(Boxes().empty());
}

// Ctrl, a left click, the skip-effects setting and skip mode end steps 1
// to 4 in their first frames.  The click and Ctrl are spent at the end of
// the hold, so the fade-out then takes its time; the two settings end it
// at once too.
TEST_F(EyecatchTest, SkipInputsEndTheSteps)
{
    WritePictures();
    enum Input { CTRL, CLICK, SKIP_EFFECTS, SKIP_MODE };
    for (const Input input : {CTRL, CLICK, SKIP_EFFECTS, SKIP_MODE}) {
        g_scenario->phase = 0;
        g_app->mode = MODE_EYECATCH;
        g_scenario->FrameEyecatch();
        ASSERT_EQ(g_scenario->phase, 1);
        g_mouse->ctrl = input == CTRL;
        g_mouse->left = input == CLICK;
        g_scenario->skipEffects = input == SKIP_EFFECTS;
        g_scenario->skipMode = input == SKIP_MODE;
        for (int frame = 0; frame < 3; ++frame) {
            g_scenario->FrameEyecatch();
            if (input == CLICK) {
                EXPECT_EQ(g_mouse->left, 1) << "the click is kept until the hold ends";
            }
        }
        EXPECT_EQ(Screen(MARK_COLUMN + 20, 400), Rgb(CARD_MARK)) << input;
        g_scenario->FrameEyecatch();
        EXPECT_EQ(g_scenario->phase, 5) << input;
        EXPECT_EQ(g_mouse->left, 0) << input;
        EXPECT_EQ(g_mouse->ctrl, 0) << input;
        g_scenario->FrameEyecatch();
        const bool settings = input == SKIP_EFFECTS || input == SKIP_MODE;
        EXPECT_EQ(g_scenario->phase, settings ? 6 : 5) << input;
        if (!settings) {
            hl::AdvanceClock(500);
            g_scenario->FrameEyecatch();
        }
        EXPECT_EQ(Screen(400, 300), WHITE) << input;
        g_scenario->FrameEyecatch();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << input;
        g_scenario->skipEffects = 0;
        g_scenario->skipMode = 0;
    }
}

// Only kind 0 has a card: any other kind is an empty sequence that hands
// back to the script in its first frame, with nothing drawn or loaded.
class EyecatchKindTest : public EyecatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(EyecatchKindTest, OtherKindsHandBackAtOnce)
{
    WritePictures();
    StartSource("eyecatch " + std::to_string(GetParam()) + "\nset_var 4 9\nend\n");
    RunScript(1);
    ASSERT_EQ(g_app->mode, MODE_EYECATCH);
    EXPECT_EQ(g_scenario->effectKind, GetParam());
    g_scenario->FrameEyecatch();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    RunScript(1);
    EXPECT_EQ(g_scenario->vars[4], 9);
    for (int slot = 0; slot <= 3; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_EQ(Screen(400, 300), SCREEN);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EyecatchKindTest, ::testing::Values(1, 2, 255));

// From the script's instruction through the card and back to the script;
// without its pictures the card runs all the same and ends white.
TEST_F(EyecatchTest, FromTheScriptAndBackWithoutPictures)
{
    StartSource("eyecatch 0\nset_var 4 9\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_EYECATCH);
    int frames = 0;
    while (g_app->mode == MODE_EYECATCH && frames < 500) {
        g_scenario->FrameEyecatch();
        hl::AdvanceClock(20);
        ++frames;
    }
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_GT(frames, 3000 / 20);
    EXPECT_EQ(Screen(400, 300), WHITE);
    EXPECT_TRUE(Boxes().empty());
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[4], 9);
}

// ======================= the numbered eye-catch =======================

// The sheet's parts, each filled with its own opaque colour; the rest of
// the sheet is transparent.  The two vertical lines are two-toned so that
// the rows drawn tell which end of the part they come from.
constexpr uint32_t LINE_TOP_LEFT = 0xFF000080;     // rows 0-1, all columns
constexpr uint32_t LINE_TOP_RIGHT = 0xFF008000;    // rows 2-3, columns 0-561
constexpr uint32_t LINE_UP_HIGH = 0xFF800000;      // columns 0-5, rows 4-160
constexpr uint32_t LINE_UP_LOW = 0xFF804000;       // columns 0-5, rows 161-318
constexpr uint32_t LINE_DOWN_HIGH = 0xFF408000;    // columns 6-11, rows 4-150
constexpr uint32_t LINE_DOWN_LOW = 0xFF004080;     // columns 6-11, rows 151-293
constexpr uint32_t BORDER = 0xFF202020;            // columns 12-16, rows 4-539
constexpr uint32_t PANEL = 0xFF60A0E0;             // (17, 4, 232, 230)
constexpr uint32_t TITLE_BAR = 0xFFE0A060;         // (249, 4, 420, 32)
constexpr uint32_t SUB_BAR = 0xFFA060E0;           // (249, 36, 260, 30)
constexpr uint32_t CAPTION = 0xFF406080;           // (249, 66, 222, 172)

std::vector<uint32_t> Sheet()
{
    std::vector<uint32_t> px(800 * 600, 0);
    auto fill = [&](int x, int y, int w, int h, uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) px[static_cast<size_t>(j) * 800 + i] = c;
    };
    fill(0, 0, 800, 2, LINE_TOP_LEFT);
    fill(0, 2, 562, 2, LINE_TOP_RIGHT);
    fill(0, 4, 6, 157, LINE_UP_HIGH);
    fill(0, 161, 6, 158, LINE_UP_LOW);
    fill(6, 4, 6, 147, LINE_DOWN_HIGH);
    fill(6, 151, 6, 143, LINE_DOWN_LOW);
    fill(12, 4, 5, 536, BORDER);
    fill(17, 4, 232, 230, PANEL);
    fill(249, 4, 420, 32, TITLE_BAR);
    fill(249, 36, 260, 30, SUB_BAR);
    fill(249, 66, 222, 172, CAPTION);
    return px;
}

// A background whose pixel tells its place: red the column, green the row.
uint32_t StripCode(int x, int y) { return static_cast<uint32_t>((x & 255) << 16 | (y & 255) << 8 | 0x80); }

class Eyecatch2Test : public EyecatchFixture {
protected:
    void SetUp() override
    {
        EyecatchFixture::SetUp();
        g_app->mode = MODE_EYECATCH2;
        g_scenario->eyeCatchNumber = 3;
    }
    void WritePictures()
    {
        WritePicture("patch2/EYE_P03.bmp", 800, 600, Sheet());
        std::vector<uint32_t> strip(800 * 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) strip[static_cast<size_t>(y) * 800 + x] = StripCode(x, y);
        WritePicture("bmp/bg12b.bmp", 800, 600, strip, 24);
    }
};

// The card at chosen times; a step ends in the first frame past its
// duration (the white-out: reaching it), so with frames 10 ms apart the
// steps begin at 0, 510, 1020, 1130, 1640, 1650, 2860 and 5870.
TEST_F(Eyecatch2Test, StepsOnTheClock)
{
    WritePictures();
    RunUntil(0, MODE_EYECATCH2);
    EXPECT_EQ(g_scenario->phase, 1);
    for (int slot = 1; slot <= 4; ++slot) ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_EQ(cdib[2]->GetWidth(), 800) << "patch2\\EYE_P03.bmp";
    EXPECT_EQ(At(3, 7, 9), StripCode(7, 9)) << "bmp\\bg12b.bmp";
    EXPECT_EQ(Screen(400, 300), WHITE);

    struct Sample {
        uint32_t at;
        int phase;
        int x, y;
        uint32_t expected;
        bool exact;
    };
    // At 250 ms of the lines: 157 rows of the upward line (its lowest ones)
    // end at y 315, 145 rows of the downward one start at y 310; level 127.
    const Sample samples[] = {
        {250, 1, 48, 158, Mix(WHITE, Rgb(LINE_UP_LOW), 127), false},
        {250, 1, 48, 314, Mix(WHITE, Rgb(LINE_UP_LOW), 127), false},
        {250, 1, 48, 157, WHITE, true},
        {250, 1, 778, 310, Mix(WHITE, Rgb(LINE_DOWN_HIGH), 127), false},
        {250, 1, 778, 454, Mix(WHITE, Rgb(LINE_DOWN_HIGH), 127), false},
        {250, 1, 778, 455, WHITE, true},
        {500, 1, 48, 1, Mix(WHITE, Rgb(LINE_UP_HIGH), 255), false},
        {510, 2, 48, 0, Rgb(LINE_UP_HIGH), true},
        {510, 2, 48, 314, Rgb(LINE_UP_LOW), true},
        {510, 2, 778, 599, Rgb(LINE_DOWN_LOW), true},
        // 250 ms into the horizontal lines (from 510): 281 columns from the left at
        // y 265, 400 columns ending at x 800 at y 550.
        {760, 2, 280, 265, Mix(WHITE, Rgb(LINE_TOP_RIGHT), 127), false},
        {760, 2, 281, 265, WHITE, true},
        {760, 2, 400, 550, Mix(WHITE, Rgb(LINE_TOP_LEFT), 127), false},
        {760, 2, 399, 550, WHITE, true},
        {1020, 3, 0, 265, Rgb(LINE_TOP_RIGHT), true},
        {1020, 3, 561, 266, Rgb(LINE_TOP_RIGHT), true},
        {1020, 3, 562, 266, WHITE, true},
        {1020, 3, 0, 550, Rgb(LINE_TOP_LEFT), true},
        // 250 ms into the panels: the panel 5 pixels on at (67, 25) at
        // level 213, the bars 6 pixels on at the square of 8.
        {1380, 4, 67, 25, Mix(WHITE, Rgb(PANEL), 213), false},
        {1380, 4, 66, 100, WHITE, true},
        {1380, 4, 100, 24, WHITE, true},
        {1380, 4, 52, 272, Mix(WHITE, Rgb(TITLE_BAR), 64), false},
        {1380, 4, 52, 271, WHITE, true},
        {1380, 4, 400, 237, Mix(WHITE, Rgb(SUB_BAR), 64), false},
        {1380, 4, 400, 236, WHITE, true},
        {1640, 5, 68, 24, Rgb(PANEL), true},
        {1640, 5, 299, 253, Rgb(PANEL), true},
        {1640, 5, 52, 278, Rgb(TITLE_BAR), true},
        {1640, 5, 304, 231, Rgb(SUB_BAR), true},
        {1640, 5, 304, 230, WHITE, true},
        // The caption fades in over a second.
        {3360, 7, 100, 400, Mix(WHITE, Rgb(CAPTION), 127), false},
        {4130, 7, 100, 400, Rgb(CAPTION), true},
        // 3000 ms into the strip: its window at x 80, fully blended; the
        // border at x 742.
        {4130, 7, 586, 100, StripCode(80, 100), false},
        {4130, 7, 585, 100, WHITE, true},
        {4130, 7, 742, 5, Rgb(BORDER), true},
        {4130, 7, 746, 535, Rgb(BORDER), true},
        {4130, 7, 747, 5, StripCode(80 + 161, 5), false},
        {5870, 8, 100, 400, Rgb(CAPTION), true},
        // A second into the white-out: white added at level 127.
        {6870, 8, 100, 400, 0x00BEDEFE, false},
        {7870, 9, 100, 400, WHITE, true},
    };
    for (const Sample& s : samples) {
        RunUntil(s.at, MODE_EYECATCH2);
        EXPECT_EQ(g_scenario->phase, s.phase) << s.at;
        const uint32_t got = Screen(s.x, s.y);
        if (s.exact) {
            EXPECT_EQ(got, s.expected) << s.at << " at " << s.x << "," << s.y << ": " << std::hex << got;
        } else {
            EXPECT_TRUE(Near(got, s.expected)) << s.at << " at " << s.x << "," << s.y << ": " << std::hex << got
                                               << " vs " << s.expected;
        }
    }
    RunUntil(7880, MODE_EYECATCH2);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_EQ(Screen(0, 0), WHITE);
    EXPECT_EQ(Screen(799, 599), WHITE);
    EXPECT_TRUE(Boxes().empty());
}

// From the first timed step on, Ctrl or a left click is spent and ends the
// card on white in the next frame.  A click pending while the card loads
// ends it one frame later.
TEST_F(Eyecatch2Test, CtrlAndClickEndTheCard)
{
    WritePictures();
    for (const bool ctrl : {true, false}) {
        g_scenario->phase = 0;
        g_app->mode = MODE_EYECATCH2;
        g_mouse->ctrl = ctrl;
        g_mouse->left = !ctrl;
        g_scenario->FrameEyecatch2();
        EXPECT_EQ(g_scenario->phase, 1);
        g_scenario->FrameEyecatch2();
        EXPECT_EQ(g_scenario->phase, 9);
        EXPECT_EQ(g_mouse->ctrl, 0);
        EXPECT_EQ(g_mouse->left, 0);
        g_scenario->FrameEyecatch2();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << ctrl;
        EXPECT_EQ(g_scenario->phase, 0);
        EXPECT_EQ(Screen(400, 300), WHITE);
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    }
    // Half-way through: the click ends it there.
    g_scenario->phase = 0;
    g_app->mode = MODE_EYECATCH2;
    RunUntil(platform::NowMs() + 2000, MODE_EYECATCH2);
    EXPECT_EQ(g_scenario->phase, 6);
    g_mouse->left = 1;
    g_scenario->FrameEyecatch2();
    EXPECT_EQ(g_scenario->phase, 9);
    g_scenario->FrameEyecatch2();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Screen(100, 300), WHITE);
}

// The skip-effects setting ends every timed step in its first frame: the
// card builds in full on a clock that stands still.
TEST_F(Eyecatch2Test, SkipEffectsEndsEachStepAtOnce)
{
    WritePictures();
    g_scenario->skipEffects = 1;
    int frames = 0;
    while (g_scenario->phase != 9 && frames < 20) {
        g_scenario->FrameEyecatch2();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(At(1, 68, 24), Rgb(PANEL));
    EXPECT_EQ(At(1, 68, 362), Rgb(CAPTION));
    EXPECT_EQ(At(1, 48, 0), Rgb(LINE_UP_HIGH));
    EXPECT_EQ(At(1, 799, 551), Rgb(LINE_TOP_LEFT));
    g_scenario->FrameEyecatch2();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Screen(400, 300), WHITE);
    EXPECT_EQ(platform::NowMs(), 0u);
}

// The background by number: 14 is the same as 0; 25 is the last; past the
// table the strip is an empty picture and the card runs all the same.
TEST_F(Eyecatch2Test, BackgroundByNumber)
{
    struct Case {
        int number;
        const char* file;
        int width;  // 0: no background
    };
    const Case cases[] = {{0, "bg07a", 30}, {14, "bg07a", 30}, {25, "bg27a", 40}, {4, "bg13c", 50}, {30, nullptr, 0}};
    WritePicture("bmp/bg07a.bmp", 30, 600, std::vector<uint32_t>(30 * 600, 0x00102030), 24);
    WritePicture("bmp/bg27a.bmp", 40, 600, std::vector<uint32_t>(40 * 600, 0x00102030), 24);
    WritePicture("bmp/bg13c.bmp", 50, 600, std::vector<uint32_t>(50 * 600, 0x00102030), 24);
    for (const Case& c : cases) {
        g_scenario->phase = 0;
        g_app->mode = MODE_EYECATCH2;
        g_scenario->eyeCatchNumber = static_cast<uint8_t>(c.number);
        g_scenario->FrameEyecatch2();
        ASSERT_NE(cdib[3], nullptr) << c.number;
        EXPECT_EQ(cdib[3]->GetWidth(), c.width) << c.number;
        // Into the strip's steps and out, without the sheet.
        RunUntil(platform::NowMs() + 8000, MODE_EYECATCH2);
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << c.number;
        EXPECT_EQ(Screen(600, 100), WHITE) << c.number;
    }
    EXPECT_TRUE(Boxes().empty());
}

// The script's instruction stores the number and starts the card; the
// script goes on after it.
TEST_F(Eyecatch2Test, FromTheScriptAndBack)
{
    StartSource("eyecatch2 7\nset_var 5 2\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_EYECATCH2);
    EXPECT_EQ(g_scenario->eyeCatchNumber, 7);
    g_scenario->skipEffects = 1;
    for (int frame = 0; frame < 20 && g_app->mode == MODE_EYECATCH2; ++frame) g_scenario->FrameEyecatch2();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[5], 2);
}

// Looks at both cards (VN_Z_SHOTS names a folder).
TEST_F(EyecatchTest, ShotOfTheCard)
{
    const char* folder = std::getenv("VN_Z_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    WritePictures();
    RunUntil(1300, MODE_EYECATCH);
    const CDib* screen = cdib[CDIB_SCREEN];
    WritePng(std::string(folder) + "/eyecatch.png", reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600,
             screen->GetPitch() / 4);
}

TEST_F(Eyecatch2Test, ShotOfTheCard)
{
    const char* folder = std::getenv("VN_Z_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    WritePictures();
    RunUntil(4500, MODE_EYECATCH2);
    const CDib* screen = cdib[CDIB_SCREEN];
    WritePng(std::string(folder) + "/eyecatch2.png", reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600,
             screen->GetPitch() / 4);
}

}  // namespace
