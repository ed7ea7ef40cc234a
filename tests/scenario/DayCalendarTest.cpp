// MODE_CALENDAR: the day card's ten phases on the virtual clock, the
// placement of its pictures, the slots it fills and empties, Ctrl and the
// skip-effects setting, missing pictures, and the road from the script's
// set-mode instruction back to the script.
#include <cstdlib>
#include <cstring>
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

constexpr uint32_t SCREEN = 0x00404040;
constexpr uint32_t FIRST_PAGE = 0x00800000;
constexpr uint32_t PAGE = 0x00E0E0C0;
// The small pictures are opaque 32-bit pictures: their alpha is 255.
constexpr uint32_t NUMBER = 0xFF0000FF;
constexpr uint32_t NUMBER_LOOK = 0xFF00FF00;
constexpr uint32_t DATE = 0xFFFF0000;
constexpr uint32_t DATE_LOOK = 0xFFFFFF00;
constexpr uint32_t LOGO = 0xFF00FFFF;
constexpr uint32_t LOGO_LOOK = 0xFFFF00FF;

struct Sizes {
    int numberW, numberH, dateW, dateH, logoW, logoH;
};
constexpr Sizes EVEN_SIZES = {120, 80, 300, 40, 200, 60};

class DayCalendarTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        std::filesystem::create_directories(dir / "patch2");
        NewScreen(SCREEN);
        g_app->mode = MODE_CALENDAR;
    }

    void WritePicture(const std::string& name, int w, int h, uint32_t argb)
    {
        BmpWriterOptions options;
        options.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / name).string(), w, h,
                                 std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), options));
    }
    void WriteCard(const std::string& dd, const Sizes& z = EVEN_SIZES)
    {
        WritePicture("day_base_b.bmp", 800, 600, FIRST_PAGE);
        WritePicture("day_base.bmp", 800, 600, PAGE);
        WritePicture("02" + dd + ".bmp", z.numberW, z.numberH, NUMBER);
        WritePicture("02" + dd + "b.bmp", z.numberW, z.numberH, NUMBER_LOOK);
        WritePicture("february" + dd + ".bmp", z.dateW, z.dateH, DATE);
        WritePicture("february" + dd + "b.bmp", z.dateW, z.dateH, DATE_LOOK);
        WritePicture("day_logo.bmp", z.logoW, z.logoH, LOGO);
        WritePicture("day_logo_b.bmp", z.logoW, z.logoH, LOGO_LOOK);
    }

    // Frames every 10 ms from the current time up to and including t.
    void RunUntil(uint32_t t)
    {
        while (g_app->mode == MODE_CALENDAR && platform::NowMs() <= t) {
            g_scenario->FrameCalendar();
            if (platform::NowMs() == t) return;
            hl::AdvanceClock(10);
        }
    }
    // Frames without moving the clock until the mode is left; the frames run.
    int RunToEnd(int maxFrames = 100)
    {
        int frames = 0;
        while (g_app->mode == MODE_CALENDAR && frames < maxFrames) {
            g_scenario->FrameCalendar();
            ++frames;
        }
        return frames;
    }
    static uint32_t Screen(int x, int y) { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    static uint32_t Page(int x, int y) { return Rgb(cdib[2]->GetPixel(x, y)); }
};

// The phases at chosen times: 500 ms to the first page, 500 to the
// calendar page, the number's first look and the number, the date and logo
// in the same two steps, a second's pause and a second's fade to black.
TEST_F(DayCalendarTest, PhasesOnTheClock)
{
    WriteCard("06");
    g_app->dirtyRect = {0, 0, 0, 0};
    g_scenario->windowDrawn = 1;
    RunUntil(0);
    EXPECT_EQ(g_scenario->phase, 1);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    for (int slot = 0; slot <= 8; ++slot) ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 300)), SCREEN);

    struct Sample {
        uint32_t at;
        int phase;
        int x, y;
        uint32_t expected;
        bool exact;
    };
    const Sample samples[] = {
        {250, 1, 400, 300, Mix(SCREEN, FIRST_PAGE, 127), false},
        {500, 2, 400, 300, FIRST_PAGE, true},
        {750, 2, 400, 300, Mix(FIRST_PAGE, PAGE, 127), false},
        {1000, 3, 400, 300, PAGE, true},
        {1250, 3, 400, 240, Mix(PAGE, Rgb(NUMBER_LOOK), 127), false},
        {1250, 3, 339, 240, PAGE, true},
        {1500, 4, 400, 240, Rgb(NUMBER_LOOK), true},
        // Level 127: the first look at 128, the number at 254, not yet whole.
        {2000, 4, 400, 240, Rgb(NUMBER), false},
        // Level 130: 2 x 130 is past 255, the number is drawn by its alpha.
        {2010, 4, 400, 240, Rgb(NUMBER), true},
        {2500, 5, 400, 240, Rgb(NUMBER), true},
        {2750, 5, 400, 282, Mix(PAGE, Rgb(DATE_LOOK), 127), false},
        {2750, 5, 400, 320, Mix(PAGE, Rgb(LOGO_LOOK), 127), false},
        {2750, 5, 400, 240, Rgb(NUMBER), true},
        {3000, 6, 400, 282, Rgb(DATE_LOOK), true},
        {3000, 6, 400, 320, Rgb(LOGO_LOOK), true},
        {4000, 7, 400, 282, Rgb(DATE), true},
        {4000, 7, 400, 320, Rgb(LOGO), true},
        {4990, 7, 400, 320, Rgb(LOGO), true},
        {5500, 8, 400, 282, Mix(Rgb(DATE), 0, 127), false},
        {5500, 8, 100, 100, Mix(PAGE, 0, 127), false},
        {6000, 9, 400, 240, 0, true},
    };
    for (const Sample& s : samples) {
        RunUntil(s.at);
        EXPECT_EQ(g_scenario->phase, s.phase) << s.at;
        const uint32_t got = Screen(s.x, s.y);
        if (s.exact) {
            EXPECT_EQ(got, s.expected) << s.at << " at " << s.x << "," << s.y;
        } else {
            EXPECT_TRUE(Near(got, s.expected)) << s.at << ": " << std::hex << got << " vs " << s.expected;
            if (s.at == 2000) {
                EXPECT_NE(got, Rgb(s.expected)) << "the number at 254 is not yet whole";
            }
        }
        if (s.at == 2000) {
            EXPECT_EQ(g_scenario->fadeLevel, 127);
        }
        if (s.at == 2500) {
            EXPECT_EQ(Page(400, 240), Rgb(NUMBER)) << "the number settles into the page";
        }
        if (s.at == 4000) {
            EXPECT_EQ(Page(400, 282), PAGE) << "the date is not in the page before the pause ends";
        }
    }
    RunUntil(6010);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    ASSERT_NE(cdib[0], nullptr);
    EXPECT_EQ(Rgb(cdib[0]->GetPixel(400, 300)), SCREEN) << "slot 0 keeps the screen from before the card";
    EXPECT_EQ(Screen(400, 300), 0u);
    EXPECT_EQ(Screen(0, 0), 0u);
    EXPECT_TRUE(Boxes().empty());
}

// Every small picture is centred on x 400 and on its line, halves rounded
// toward zero; at the end of the pause all three are in the page.
TEST_F(DayCalendarTest, PlacementOfNumberDateAndLogo)
{
    struct Case {
        Sizes sizes;
        int numberX, numberY, dateX, dateY, logoX, logoY;
    };
    const Case cases[] = {
        {EVEN_SIZES, 340, 200, 250, 262, 300, 290},
        {{121, 81, 301, 41, 199, 61}, 340, 200, 250, 262, 301, 290},
    };
    for (const Case& c : cases) {
        WriteCard("06", c.sizes);
        g_scenario->phase = 0;
        g_app->mode = MODE_CALENDAR;
        g_mouse->ctrl = 1;
        while (g_scenario->phase != 9) g_scenario->FrameCalendar();
        struct Box {
            int x, y, w, h;
            uint32_t colour;
        };
        const Box boxes[] = {
            {c.numberX, c.numberY, c.sizes.numberW, c.sizes.numberH, Rgb(NUMBER)},
            {c.dateX, c.dateY, c.sizes.dateW, c.sizes.dateH, Rgb(DATE)},
            {c.logoX, c.logoY, c.sizes.logoW, c.sizes.logoH, Rgb(LOGO)},
        };
        for (const Box& b : boxes) {
            // Each picture lies over the one before it, so the top row and
            // the middle of either side are its own.
            const int middle = b.y + b.h / 2;
            EXPECT_EQ(Page(b.x, middle), b.colour) << b.x << "," << b.y;
            EXPECT_EQ(Page(b.x + b.w - 1, middle), b.colour) << b.x << "," << b.y;
            EXPECT_EQ(Page(b.x + b.w / 2, b.y), b.colour) << b.x << "," << b.y;
            EXPECT_EQ(Page(b.x - 1, middle), PAGE) << b.x << "," << b.y;
            EXPECT_EQ(Page(b.x + b.w, middle), PAGE) << b.x << "," << b.y;
        }
        EXPECT_EQ(Page(c.numberX + 5, c.numberY - 1), PAGE);
        EXPECT_EQ(Page(c.logoX + 5, c.logoY + c.sizes.logoH), PAGE);
        RunToEnd();
        g_mouse->ctrl = 0;
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
}

// Ctrl held or the skip-effects setting: each phase draws its end step in
// its first frame, so the card takes ten frames on a clock that stands
// still and ends on black.
TEST_F(DayCalendarTest, CtrlAndSkipEffectsShowEachEndStepForOneFrame)
{
    WriteCard("06");
    for (const bool ctrl : {true, false}) {
        g_mouse->ctrl = ctrl ? 1 : 0;
        g_scenario->skipEffects = ctrl ? 0 : 1;
        g_scenario->phase = 0;
        g_app->mode = MODE_CALENDAR;
        std::vector<uint32_t> centre;
        std::vector<uint32_t> date;
        while (g_app->mode == MODE_CALENDAR && centre.size() < 20) {
            g_scenario->FrameCalendar();
            centre.push_back(Screen(400, 240));
            date.push_back(Screen(400, 282));
        }
        ASSERT_EQ(centre.size(), 10u) << ctrl;
        EXPECT_EQ(centre[1], FIRST_PAGE);
        EXPECT_EQ(centre[2], PAGE);
        EXPECT_EQ(centre[3], Rgb(NUMBER_LOOK));
        EXPECT_EQ(centre[4], Rgb(NUMBER));
        EXPECT_EQ(date[5], Rgb(DATE_LOOK));
        EXPECT_EQ(date[6], Rgb(DATE));
        EXPECT_EQ(date[7], Rgb(DATE));
        EXPECT_EQ(centre[8], 0u);
        EXPECT_EQ(centre[9], 0u);
        EXPECT_EQ(Screen(799, 599), 0u);
        EXPECT_EQ(g_scenario->phase, 0);
        EXPECT_EQ(platform::NowMs(), 0u);
    }
}

// Missing pictures leave their slots without pixels: the card runs its
// phases, draws nothing of them, reports nothing and still ends on black.
TEST_F(DayCalendarTest, MissingPicturesDoNotStopTheCard)
{
    WritePicture("day_base.bmp", 800, 600, PAGE);  // only the page
    int frames = 0;
    while (g_app->mode == MODE_CALENDAR && frames < 200) {
        g_scenario->FrameCalendar();
        if (g_scenario->phase == 5) {
            EXPECT_EQ(Screen(400, 240), PAGE);
        }
        hl::AdvanceClock(50);
        ++frames;
    }
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_GT(frames, 100);
    EXPECT_EQ(Screen(400, 300), 0u);
    EXPECT_TRUE(Boxes().empty());

    // Nothing at all: not even the page.
    std::filesystem::remove_all(dir / "patch2");
    g_app->mode = MODE_CALENDAR;
    g_mouse->ctrl = 1;
    EXPECT_EQ(RunToEnd(), 10);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Screen(400, 300), 0u);
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_TRUE(Boxes().empty());
}

// The script sets the day and enters the card; the card's pictures are
// the day's; the story's layer pictures in slots 1 to 8 are gone after it
// while their names stay; the script then goes on.
TEST_F(DayCalendarTest, FromTheScriptAndBack)
{
    WriteCard("12", {50, 30, 300, 40, 200, 60});
    WritePicture("0206.bmp", 120, 80, NUMBER);
    for (int slot = 1; slot <= 9; ++slot) {
        cdib[slot] = new CDib();
        cdib[slot]->Create(nullptr, 800, 600, 32);
    }
    std::strcpy(g_app->layerNames[1], "bg01.bmp");
    StartSource("set_day 12\nset_mode 42\nset_var 3 1\nend\n");
    EXPECT_EQ(g_scenario->day, 6);
    RunScript(10);
    ASSERT_EQ(g_app->mode, MODE_CALENDAR);
    EXPECT_EQ(g_scenario->day, 12);
    g_mouse->ctrl = 1;
    while (g_scenario->phase != 9) g_scenario->FrameCalendar();
    EXPECT_EQ(cdib[3]->GetWidth(), 50) << "patch2\\0212.bmp";
    EXPECT_EQ(cdib[4]->GetHeight(), 30) << "patch2\\0212b.bmp";
    g_scenario->FrameCalendar();
    ASSERT_EQ(g_app->mode, MODE_SCRIPT);
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_NE(cdib[9], nullptr) << "slot 9 is not the card's";
    EXPECT_STREQ(g_app->layerNames[1], "bg01.bmp");
    g_mouse->ctrl = 0;
    RunScript(10);
    EXPECT_EQ(g_scenario->vars[3], 1);
}

// A look at the card with its number, date and logo (VN_Z_SHOTS names a
// folder).
TEST_F(DayCalendarTest, ShotOfTheCard)
{
    const char* folder = std::getenv("VN_Z_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    WriteCard("06");
    // A ruled page makes the restored middle area visible.
    std::vector<uint32_t> ruled(800 * 600, PAGE);
    for (int y = 0; y < 600; y += 30)
        for (int x = 0; x < 800; ++x) ruled[static_cast<size_t>(y) * 800 + x] = 0x00A0A0A0;
    WriteBmpFile((dir / "patch2" / "day_base.bmp").string(), 800, 600, ruled);
    RunUntil(3500);
    const CDib* screen = cdib[CDIB_SCREEN];
    WritePng(std::string(folder) + "/calendar.png", reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600,
             screen->GetPitch() / 4);
}

}  // namespace
