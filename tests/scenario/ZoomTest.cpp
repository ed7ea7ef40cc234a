// OP_ZOOM and MODE_ZOOM: the shown rectangle of the scene backup eases from
// the start to the target along a quarter sine and is stretched over the
// screen; rectangles outside the backup are cut to it; at the end the
// composed scene becomes the backup and the scene.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "tests/scenario/support/GameDriverFixture.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

namespace hl = platform::headless;

// The backup's four quadrants.
constexpr uint32_t TOP_LEFT = 0x00C02020;
constexpr uint32_t TOP_RIGHT = 0x0020C020;
constexpr uint32_t BOTTOM_LEFT = 0x002020C0;
constexpr uint32_t BOTTOM_RIGHT = 0x00C0C020;
constexpr uint32_t SCREEN = 0x00000000;
constexpr uint32_t COMPOSED = 0x00404040;

CDib* NewPicture(int w, int h, uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, w, h, 32);
    dib->FillRect(0, 0, w, h, colour);
    return dib;
}

struct Rect4 {
    int x, y, w, h;
    bool operator==(const Rect4&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect4& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

class ZoomTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        CDib* backup = NewPicture(800, 600, TOP_LEFT);
        backup->FillRect(400, 0, 400, 300, TOP_RIGHT);
        backup->FillRect(0, 300, 400, 300, BOTTOM_LEFT);
        backup->FillRect(400, 300, 400, 300, BOTTOM_RIGHT);
        cdib[CDIB_BACKUP] = backup;
        cdib[CDIB_SCREEN] = NewPicture(800, 600, SCREEN);
        cdib[CDIB_SCENE] = NewPicture(800, 600, 0x00111111);
        cdib[CDIB_COMPOSITE] = NewPicture(800, 600, COMPOSED);
    }
    void StartZoom(Rect4 from, Rect4 to, int32_t duration, int hold = 0)
    {
        const auto n = [](int v) { return std::to_string(v) + " "; };
        StartSource("zoom " + n(hold) + n(from.x) + n(from.y) + n(from.w) + n(from.h) + n(to.x) + n(to.y) + n(to.w) +
                    n(to.h) + std::to_string(duration) + "\nend\n");
        Step();
        ASSERT_EQ(g_app->mode, MODE_ZOOM);
    }
    Rect4 Current() const
    {
        const ZoomRecord& z = g_scenario->zoom;
        return {z.currentX, z.currentY, z.currentW, z.currentH};
    }
    uint32_t ScreenAt(int x, int y) const { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }
    int RunZoom(uint32_t step, int maxFrames = 5000)
    {
        int frames = 0;
        while (g_app->mode == MODE_ZOOM && frames < maxFrames) {
            g_scenario->FrameZoom();
            hl::AdvanceClock(step);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ZoomTest, InstructionFillsTheRecord)
{
    g_scenario->zoom.startTime = 5;
    g_scenario->zoom.elapsed = 6;
    StartZoom({10, 0, 800, 600}, {10, 150, 400, 600}, 1000, 1);
    const ZoomRecord& z = g_scenario->zoom;
    EXPECT_EQ(z.phase, 0);
    EXPECT_EQ(z.hold, 1);
    EXPECT_EQ((Rect4{z.startX, z.startY, z.startW, z.startH}), (Rect4{10, 0, 800, 600}));
    EXPECT_EQ((Rect4{z.targetX, z.targetY, z.targetW, z.targetH}), (Rect4{10, 150, 400, 600}));
    EXPECT_EQ(z.duration, 1000);
    // Values that start and target share are current from the start.
    EXPECT_EQ(Current(), (Rect4{10, 0, 0, 600}));
    EXPECT_EQ(z.startTime, 0u);
    EXPECT_EQ(z.elapsed, 0u);
    EXPECT_EQ(Offset(), 24);
}

struct TimeCase {
    uint32_t at;
    Rect4 rect;
};

// (0, 0, 800, 600) to (200, 150, 400, 300) over 1000 ms; each value is
// start + (target - start) * sin(t), t = elapsed * 90 / duration degrees.
TEST_F(ZoomTest, RectanglesAtChosenTimes)
{
    StartZoom({0, 0, 800, 600}, {200, 150, 400, 300}, 1000);
    g_scenario->FrameZoom();  // the start frame
    const uint32_t start = platform::NowMs();
    const TimeCase cases[] = {{0, {0, 0, 800, 600}},      {250, {74, 56, 650, 487}}, {500, {141, 106, 517, 387}},
                              {750, {184, 138, 431, 323}}, {999, {199, 149, 400, 300}}};
    for (const TimeCase& c : cases) {
        hl::AdvanceClock(start + c.at - platform::NowMs());
        g_scenario->FrameZoom();
        EXPECT_EQ(Current(), c.rect) << c.at;
        EXPECT_EQ(g_scenario->zoom.elapsed, c.at);
        EXPECT_EQ(g_scenario->zoom.phase, 1);
    }
    // t reaches 90: no drawing, the end.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCREEN);
    hl::AdvanceClock(1);
    g_scenario->FrameZoom();
    EXPECT_EQ(g_scenario->zoom.phase, 2);
    EXPECT_EQ(ScreenAt(400, 300), SCREEN);
    EXPECT_EQ(Current(), (Rect4{199, 149, 400, 300}));
    g_scenario->FrameZoom();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->zoom.phase, 0);
    EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(10, 10) & 0xFFFFFF, COMPOSED);
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(799, 599) & 0xFFFFFF, COMPOSED);
}

// A value shared by start and target stays put; the others move.
TEST_F(ZoomTest, SharedValuesStayPut)
{
    StartZoom({100, 0, 400, 300}, {100, 300, 400, 300}, 1000);
    g_scenario->FrameZoom();
    for (uint32_t at = 0; at < 1000; at += 100) {
        g_scenario->FrameZoom();
        EXPECT_EQ(Current().x, 100);
        EXPECT_EQ(Current().w, 400);
        EXPECT_EQ(Current().h, 300);
        hl::AdvanceClock(100);
    }
    EXPECT_EQ(Current().y, 296);  // 300 * sin 81 at 900 ms
}

// The top-left quadrant held over the whole screen.
TEST_F(ZoomTest, DrawsTheRectangleOverTheScreen)
{
    StartZoom({0, 0, 400, 300}, {0, 0, 400, 300}, 1000);
    RunZoom(100, 3);
    EXPECT_EQ(ScreenAt(0, 0), TOP_LEFT);
    EXPECT_EQ(ScreenAt(400, 300), TOP_LEFT);
    EXPECT_EQ(ScreenAt(790, 590), TOP_LEFT);
}

struct ClampCase {
    const char* name;
    Rect4 rect;
    uint32_t centre;  // the screen's centre afterwards
};

class ZoomClampTest : public ZoomTest, public ::testing::WithParamInterface<ClampCase> {};

// Rectangles reaching beyond the backup are cut to it; those wholly
// outside it or without size draw nothing.
TEST_P(ZoomClampTest, RectangleIsCutToTheBackup)
{
    const ClampCase& c = GetParam();
    StartZoom(c.rect, c.rect, 1000);
    RunZoom(100, 3);
    EXPECT_EQ(ScreenAt(400, 300), c.centre);
    EXPECT_EQ(Current(), c.rect);  // the record keeps what the script gave
}

INSTANTIATE_TEST_SUITE_P(
    Rects, ZoomClampTest,
    ::testing::Values(ClampCase{"above_left", {-300, -200, 600, 400}, TOP_LEFT},
                      ClampCase{"below_right", {500, 400, 900, 900}, BOTTOM_RIGHT},
                      ClampCase{"wider", {-30000, 0, 30400, 300}, TOP_LEFT},
                      ClampCase{"outside", {900, 700, 100, 100}, SCREEN},
                      ClampCase{"negative_size", {400, 300, -100, -100}, SCREEN},
                      ClampCase{"empty", {100, 100, 0, 0}, SCREEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, MissingBackUpIsReported)
{
    delete cdib[CDIB_BACKUP];
    cdib[CDIB_BACKUP] = nullptr;
    StartZoom({0, 0, 800, 600}, {200, 150, 400, 300}, 1000);
    EXPECT_FALSE(g_scenario->FrameZoom());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "フレームがありません！！");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->zoom.phase, 0);
    EXPECT_EQ(cdib[CDIB_BACKUP], nullptr);
}

// Ctrl, skip effects, skip mode and durations of 0 or less end the pan in
// its first running frame, before anything is drawn.
TEST_F(ZoomTest, CtrlSkipAndEmptyDurationsEndAtOnce)
{
    struct Case {
        bool ctrl, skipEffects, skipMode;
        int32_t duration;
    };
    for (const Case c : {Case{true, false, false, 1000}, Case{false, true, false, 1000},
                         Case{false, false, true, 1000}, Case{false, false, false, 0}, Case{false, false, false, -5},
                         Case{false, false, false, INT32_MIN}}) {
        g_mouse->ctrl = c.ctrl;
        g_scenario->skipEffects = c.skipEffects;
        g_scenario->skipMode = c.skipMode;
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCREEN);
        StartZoom({0, 0, 400, 300}, {0, 0, 400, 300}, c.duration);
        EXPECT_EQ(RunZoom(10), 3) << c.duration;
        EXPECT_EQ(ScreenAt(400, 300), SCREEN);
        EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(0, 0) & 0xFFFFFF, COMPOSED);
        cdib[CDIB_BACKUP]->FillRect(0, 0, 400, 300, TOP_LEFT);
    }
}

// Long durations do not wrap the progress.
TEST_F(ZoomTest, LongDurationsDoNotWrap)
{
    StartZoom({0, 0, 800, 600}, {200, 150, 400, 300}, 2000000000);
    g_scenario->FrameZoom();
    hl::AdvanceClock(1000000000);
    g_scenario->FrameZoom();
    EXPECT_EQ(g_scenario->zoom.phase, 1);
    EXPECT_EQ(Current(), (Rect4{141, 106, 517, 387}));
}

// With the hold flag the rectangle is drawn every frame until a click,
// Ctrl or skip; then the script goes on with the zoomed picture as the
// scene, and the click is taken.
TEST_F(ZoomTest, HoldStandsUntilTheStoryGoesOn)
{
    struct Case {
        const char* name;
        bool click, ctrl, skipEffects, skipMode;
    };
    for (const Case c : {Case{"click", true, false, false, false}, Case{"ctrl", false, true, false, false},
                         Case{"skip_effects", false, false, true, false}, Case{"skip_mode", false, false, false, true}}) {
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, 0x00111111);
        StartZoom({400, 300, 400, 300}, {400, 300, 400, 300}, 100, 1);
        EXPECT_EQ(RunZoom(50, 200), 200) << c.name;
        EXPECT_EQ(g_app->mode, MODE_ZOOM) << c.name;
        EXPECT_EQ(ScreenAt(10, 10), BOTTOM_RIGHT) << c.name;
        EXPECT_EQ(g_scenario->zoom.elapsed, 199u * 50u) << c.name;
        g_mouse->left = c.click;
        g_mouse->ctrl = c.ctrl;
        g_scenario->skipEffects = c.skipEffects;
        g_scenario->skipMode = c.skipMode;
        EXPECT_EQ(RunZoom(10), 2) << c.name;
        EXPECT_EQ(g_app->mode, MODE_SCRIPT) << c.name;
        EXPECT_EQ(g_scenario->zoom.phase, 0) << c.name;
        EXPECT_EQ(g_mouse->left, 0) << c.name;
        EXPECT_EQ(ScreenAt(10, 10), BOTTOM_RIGHT) << c.name;
        EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(10, 10) & 0xFFFFFF, BOTTOM_RIGHT) << c.name;
        EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(600, 450) & 0xFFFFFF, COMPOSED) << c.name;
        g_mouse->ctrl = 0;
        g_scenario->skipEffects = 0;
        g_scenario->skipMode = 0;
        cdib[CDIB_BACKUP]->FillRect(400, 300, 400, 300, BOTTOM_RIGHT);
    }
}

// The window text picture is renewed from the window at the window
// opacity as the zoom starts.
TEST_F(ZoomTest, WindowTextRenewedAtTheOpacity)
{
    delete g_windowImage;
    delete g_windowText;
    g_windowImage = NewPicture(8, 4, 0x00C86420);
    g_windowText = NewPicture(8, 4, 0x00FFFFFF);
    g_config.windowOpacity = 50;  // level 255 - 127 = 128
    StartZoom({0, 0, 800, 600}, {0, 0, 800, 600}, 100);
    g_scenario->FrameZoom();
    EXPECT_EQ(g_windowText->GetPixel(3, 2) & 0xFFFFFF, 0x00643210u);
}

// A look at the pan half-way (VN_X_SHOTS names a folder).
TEST_F(ZoomTest, ShotHalfWay)
{
    const char* folder = std::getenv("VN_X_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    for (int x = 0; x < 800; x += 50) cdib[CDIB_BACKUP]->FillRect(x, 0, 2, 600, 0x00FFFFFF);
    for (int y = 0; y < 600; y += 50) cdib[CDIB_BACKUP]->FillRect(0, y, 800, 2, 0x00FFFFFF);
    StartZoom({0, 0, 800, 600}, {200, 150, 400, 300}, 1000);
    g_scenario->FrameZoom();
    hl::AdvanceClock(500);
    g_scenario->FrameZoom();
    const CDib* screen = cdib[CDIB_SCREEN];
    WritePng(std::string(folder) + "/zoom.png", reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600,
             screen->GetPitch() / 4);
}

// Any rectangles and durations over backups of odd sizes: no fault, and a
// pan without the hold flag ends once its time has passed.
TEST_F(ZoomTest, RandomOperandsOverOddBackups)
{
    std::srand(99);
    const int sizes[][2] = {{800, 600}, {1, 1}, {0, 0}, {1000, 20}, {3, 900}};
    for (int i = 0; i < 150; ++i) {
        const auto* size = sizes[i % 5];
        delete cdib[CDIB_BACKUP];
        cdib[CDIB_BACKUP] = NewPicture(size[0], size[1], TOP_LEFT);
        const auto r = [] { return std::rand() % 65536 - 32768; };
        const auto small = [] { return std::rand() % 1700 - 450; };
        const Rect4 from = i % 2 ? Rect4{r(), r(), r(), r()} : Rect4{small(), small(), small(), small()};
        const Rect4 to = i % 3 ? Rect4{r(), r(), r(), r()} : Rect4{small(), small(), small(), small()};
        const int32_t duration = std::rand() % 400 - 100;
        StartZoom(from, to, duration);
        const int frames = RunZoom(13, 200);
        EXPECT_LE(frames, 2 + std::max(duration, 0) / 13 + 2) << i;
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
}

// ---- through the game's frame loop ----

// The game on the headless driver, with a story script and the scene,
// screen and backup pictures filled in by the test.
class ZoomGameTest : public GameDriverFixture {
protected:
    ZoomGameTest() : GameDriverFixture("vn-zoom") {}
    void StartStory(const std::string& source)
    {
        WriteScript("start.s", source);
        ASSERT_TRUE(driver.Start(dir.string()));
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
    }
    // The story started on a zoom over a backup whose top-left quarter
    // differs, up to the zoom's first frame.
    void StartPan(const std::string& source)
    {
        StartStory(source);
        cdib[CDIB_BACKUP] = NewPicture(800, 600, TOP_RIGHT);
        cdib[CDIB_BACKUP]->FillRect(0, 0, 400, 300, TOP_LEFT);
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCREEN);
        ASSERT_TRUE(driver.RunUntilMode(MODE_ZOOM, 10));
    }
    uint32_t Presented(int x, int y) const { return driver.PresentedFrame()[size_t(y) * 800 + x] & 0xFFFFFF; }
};

// The pan runs as a mode of the frame loop over the backup; the window
// shows the zoomed picture, and the script goes on once t reaches 90.
TEST_F(ZoomGameTest, WindowShowsThePan)
{
    StartPan("zoom 0 0 0 400 300 0 0 400 300 300\nwait_click\nend\n");
    driver.RunFrames(5);
    EXPECT_EQ(Presented(700, 500), TOP_LEFT);
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_CLICK, 2000));
    EXPECT_GE(driver.Now(), 300u);
    EXPECT_EQ(Presented(700, 500), TOP_LEFT);  // the last zoomed frame stays
}

// A held zoom in the story stands until a click; then the script goes on
// with the zoomed picture kept as the scene.
TEST_F(ZoomGameTest, AHeldZoomStandsUntilAClickAndStays)
{
    StartPan("zoom 1 0 0 400 300 0 0 400 300 300\nset_var 3 8\nwait_click\nend\n");
    driver.RunFor(5000);
    ASSERT_EQ(driver.Mode(), MODE_ZOOM);
    EXPECT_EQ(Presented(700, 500), TOP_LEFT);
    driver.Click(400, 300);
    ASSERT_TRUE(driver.RunUntilMode(MODE_WAIT_CLICK, 20));
    EXPECT_EQ(g_scenario->vars[3], 8);
    EXPECT_EQ(Presented(700, 500), TOP_LEFT);
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(700, 500) & 0xFFFFFF, TOP_LEFT);
    driver.RunFor(500);
    EXPECT_EQ(driver.Mode(), MODE_WAIT_CLICK);  // the click went to the zoom
}

}  // namespace
