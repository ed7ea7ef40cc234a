// The effect test scenes, run in the headless game on the virtual clock
// over a folder of small fixture pictures and sounds.  Each scene is called
// by hand between clock steps, the way a mode's handler would be called, and
// the screen picture is checked against what the scene must show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Keyboard.h"
#include "app/ModeTable.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectRandom.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/TestGlyphs.h"
#include "sound/Channels.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

using namespace platform;
using platform::headless::AdvanceClock;
using platform::headless::VirtualNow;

namespace {

constexpr int W = CLIENT_WIDTH;
constexpr int H = CLIENT_HEIGHT;
constexpr GameMode IDLE_MODE = 7;  // no handler of its own: the game only paces and repaints

using Scene = void (*)(HWND);

// ---- the fixture pictures ----

// "bmp\bg13a.bmp": grey bands 8 rows high, a little lighter to the right
// in each 8-column group.
uint32_t Bg13a(int x, int y)
{
    const uint32_t v = ((y / 8) % 2 != 0 ? 0x60u : 0x20u) + static_cast<uint32_t>(x % 8);
    return v * 0x010101u;
}

// "bmp\bg01a.bmp": red across, blue down.
uint32_t Bg01a(int x, int y)
{
    return (static_cast<uint32_t>(x * 255 / (W - 1)) << 16) | 0x4000u | static_cast<uint32_t>(y * 255 / (H - 1));
}

// "bmp\e027.bmp": every pixel names its own position.
constexpr int PAN_W = 1600;
constexpr int PAN_H = 1200;
uint32_t PanPixel(int x, int y) { return (static_cast<uint32_t>(x) << 12) | static_cast<uint32_t>(y); }

uint32_t E035(int x, int) { return 0xC00000u | static_cast<uint32_t>(x % 256); }
uint32_t E037(int, int y) { return 0x0000C0u | (static_cast<uint32_t>(y % 256) << 8); }

uint32_t TestPicture(int i, int x, int y)
{
    const uint32_t r = static_cast<uint32_t>(i * 37 + x / 4) & 0xFF;
    const uint32_t g = static_cast<uint32_t>(i * 91 + y / 3) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(i * 53) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

// The characters: an opaque teal body with a margin of key green whose
// alpha is 0.
constexpr int CHARA_W = 160;
constexpr int CHARA_H = 360;
constexpr uint32_t CHARA_BODY = 0xFF2080A0u;
constexpr uint32_t KEY_GREEN = 0x0000FF00u;
constexpr uint32_t SPLASH_MAGENTA = 0xFFFF00FFu;

template <class Fn>
std::vector<uint32_t> Pixels(int w, int h, Fn fn)
{
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = fn(x, y);
    return p;
}

BmpWriterOptions Depth(int bits)
{
    BmpWriterOptions o;
    o.bitCount = bits;
    return o;
}

BmpWriterOptions GreyPalette()
{
    BmpWriterOptions o;
    o.bitCount = 8;
    for (uint32_t i = 0; i < 256; ++i) o.palette.push_back(i * 0x010101u);
    return o;
}

template <class Fn>
void WritePicture(const std::string& path, int w, int h, Fn fn, const BmpWriterOptions& options = Depth(24))
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteBmpFile(path, w, h, Pixels(w, h, fn), options)) << path;
}

void WriteFixtureFolder(const std::string& dir)
{
    WritePicture(dir + "/bmp/bg13a.bmp", W, H, Bg13a);
    WritePicture(dir + "/bmp/bg01a.bmp", W, H, Bg01a);
    WritePicture(dir + "/bmp/e035.bmp", W, H, E035);
    WritePicture(dir + "/bmp/e037.bmp", W, H, E037);
    WritePicture(dir + "/bmp/e027.bmp", PAN_W, PAN_H, PanPixel);
    WritePicture(dir + "/bmp/test.bmp", 128, 64, [](int, int) { return 0x306000u; });
    // A streak fading in from its top, and three splash cells.
    const auto streak = [](int, int y) { return (static_cast<uint32_t>(y * 255 / 39) << 24) | 0xFFFFFFu; };
    WritePicture(dir + "/bmp/rain.bmp", 3, 40, streak, Depth(32));
    WritePicture(
        dir + "/bmp/rain-drop01.bmp", 60, 16,
        [](int x, int y) { return x % 20 >= 4 && x % 20 < 16 && y >= 4 ? SPLASH_MAGENTA : 0u; }, Depth(32));
    const auto chara = [](int x, int y) { return x >= 20 && x < CHARA_W - 20 && y >= 20 ? CHARA_BODY : KEY_GREEN; };
    for (const char* name : {"sakura01", "kaede01", "mio01"})
        WritePicture(dir + "/chara/" + name + ".bmp", CHARA_W, CHARA_H, chara, Depth(32));
    for (const char* name : {"sakura01_f02", "kaede01_f03"})
        WritePicture(dir + "/chara/" + name + ".bmp", 60, 60, [](int, int) { return 0xFFF0C0A0u; }, Depth(32));
    WritePicture(dir + "/patch2/window.bmp", 760, 150, [](int, int) { return 0xA0102040u; }, Depth(32));
    for (int i = 1; i <= 8; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/bmp/test%03d.bmp", i);
        WritePicture(dir + name, W, H, [i](int x, int y) { return TestPicture(i, x, y); });
    }
    WritePicture(dir + "/bmp/sample003.bmp", W, H, [](int x, int y) { return TestPicture(9, x, y); });
    const auto mask = [](int x, int y) { return static_cast<uint32_t>((x + y) * 255 / (W + H - 2)); };
    for (int m : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                  18, 19, 20, 30, 31, 32, 33, 34, 35}) {
        char name[64];
        std::snprintf(name, sizeof name, "/bmp/mask%02d.bmp", m);
        WritePicture(dir + name, W, H, mask, GreyPalette());
    }
    WritePicture(dir + "/bmp/Mask36.bmp", W, H, mask, GreyPalette());
    std::filesystem::create_directories(dir + "/se");
    OggSpec tone;
    tone.frames = 11025;
    for (const char* name : {"se056", "se057", "se058", "se005"})
        ASSERT_TRUE(WriteOggFile(dir + "/se/" + name + ".ogg", tone)) << name;
}

std::string TempFolder(const std::string& tag)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("vn-testscenes-" + std::to_string(getpid()) + "-" + tag);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    return dir.string();
}

// ---- the game around the scenes ----

class EffectTestScenesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixtureDir = new std::string(TempFolder("data"));
        WriteFixtureFolder(*fixtureDir);
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        std::filesystem::remove_all(*fixtureDir, error);
        delete fixtureDir;
        fixtureDir = nullptr;
    }

    void SetUp() override { StartIn(*fixtureDir); }

    void StartIn(const std::string& dir)
    {
        ASSERT_TRUE(driver.Start(dir));
        ASSERT_NE(g_app, nullptr);
        ASSERT_NE(g_mouse, nullptr);
        ASSERT_NE(cdib[CDIB_SCREEN], nullptr);
        g_app->mode = IDLE_MODE;
        driver.DrainMessages();
        EffectSrand(1);  // the rain's sequence, whatever ran before
    }

    void TearDown() override
    {
        ResetEffectTestScenes();
        OverrideModeHandler(IDLE_MODE, nullptr);
        driver.Shutdown();
    }

    // One call of the scene after the clock moved on by ms.
    void Call(Scene scene, uint32_t ms = 0)
    {
        if (ms != 0) AdvanceClock(ms);
        scene(driver.Window());
    }
    void CallFor(Scene scene, uint32_t totalMs, uint32_t stepMs)
    {
        for (uint32_t t = 0; t < totalMs; t += stepMs) Call(scene, stepMs);
    }

    static uint32_t Screen(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y); }
    static uint32_t ScreenRgb(int x, int y) { return Screen(x, y) & 0xFFFFFFu; }

    static void DumpScreen(const char* name)
    {
        const char* dir = std::getenv("VN_DUMP_DIR");
        if (dir == nullptr) return;
        CDib* screen = cdib[CDIB_SCREEN];
        EXPECT_TRUE(WritePng(std::string(dir) + "/" + name, reinterpret_cast<const uint32_t*>(screen->GetBits()),
                             screen->GetWidth(), screen->GetHeight(), screen->GetWidth()));
    }

    static std::string* fixtureDir;
    headless::CTestGlyphsScope glyphs;  // installed before the game makes its font
    CGameDriver driver;
};

std::string* EffectTestScenesTest::fixtureDir = nullptr;

// ---- the sine pan ----

// Where the pan's screen rectangle starts in the picture, elapsed ms in.
POINT PanOrigin(uint32_t elapsed)
{
    const int d = static_cast<int>(std::min<uint64_t>(uint64_t{elapsed} * 360 / 2500, 360));
    const auto sinDeg = [](double deg) { return std::sin(deg * std::numbers::pi / 180.0); };
    const int g = static_cast<int>(std::trunc(std::trunc(300.0 - 300.0 * sinDeg(d / 4.0)) * sinDeg(d)));
    return POINT{400 + g, 400 - g};
}

POINT ShownOrigin()
{
    const uint32_t v = cdib[CDIB_SCREEN]->GetPixel(0, 0) & 0xFFFFFFu;
    return POINT{static_cast<int32_t>(v >> 12), static_cast<int32_t>(v & 0xFFF)};
}

TEST_F(EffectTestScenesTest, SinePanShowsTheRectangleOfTheFormula)
{
    Call(RunSineWipeTest);
    EXPECT_EQ(ShownOrigin().x, 400);
    EXPECT_EQ(ShownOrigin().y, 400);
    uint32_t elapsed = 0;
    for (uint32_t at : {7u, 100u, 347u, 500u, 625u, 1000u, 1250u, 1600u, 1875u, 2222u, 2499u}) {
        Call(RunSineWipeTest, at - elapsed);
        elapsed = at;
        const POINT want = PanOrigin(at);
        const POINT shown = ShownOrigin();
        EXPECT_EQ(shown.x, want.x) << "at " << at << " ms";
        EXPECT_EQ(shown.y, want.y) << "at " << at << " ms";
        // The whole screen is that one rectangle.
        EXPECT_EQ(ScreenRgb(W - 1, H - 1), PanPixel(want.x + W - 1, want.y + H - 1)) << "at " << at << " ms";
    }
    EXPECT_NE(PanOrigin(625).x, 400) << "the chosen times must show a swing";
    Call(RunSineWipeTest, 2600 - elapsed);
    EXPECT_EQ(ShownOrigin().x, 400);
    EXPECT_EQ(ShownOrigin().y, 400);
    // Stopped: later frames leave the screen alone.
    cdib[CDIB_SCREEN]->SetPixel(0, 0, 0);
    Call(RunSineWipeTest, 500);
    EXPECT_EQ(ScreenRgb(0, 0), 0u);
    // A click starts the pan again from (400, 400).
    g_mouse->left = 1;
    Call(RunSineWipeTest, 10);
    EXPECT_EQ(g_mouse->left, 0) << "the click is consumed";
    EXPECT_EQ(ShownOrigin().x, 400);
    Call(RunSineWipeTest, 625);
    EXPECT_EQ(ShownOrigin().x, PanOrigin(625).x);
    EXPECT_EQ(ShownOrigin().y, PanOrigin(625).y);
}

// ---- the effect viewer ----

// Starts the next run (the click or the first call already chose it) and
// ends it at once with Ctrl; returns the caption shown during the run.
std::string RunWithCtrl(Scene scene, HWND window)
{
    scene(window);  // starts the run
    const std::string during = TestSceneCaption();
    g_mouse->ctrl = 1;
    scene(window);  // ends it
    g_mouse->ctrl = 0;
    return during;
}

TEST_F(EffectTestScenesTest, EffectViewerCaptionsCountFramesAndShowTheNewPicture)
{
    Call(RunEffectViewer);  // keeps the current screen as the scene
    Call(RunEffectViewer);  // starts effect 0
    EXPECT_STREQ(TestSceneCaption(), "0");
    EXPECT_EQ(ScreenRgb(5, 5), 0u) << "the run starts from the old (black) scene";
    int calls = 0;
    while (std::string(TestSceneCaption()).find(':') == std::string::npos && calls < 200) {
        Call(RunEffectViewer, 16);
        ++calls;
        if (calls == 31) DumpScreen("effect-viewer-crossfade.png");
    }
    // Steps at 16, 32, ... 992 ms draw; the call at 1008 ms ends the run.
    EXPECT_STREQ(TestSceneCaption(), "0:62");
    EXPECT_EQ(calls, 63);
    EXPECT_EQ(ScreenRgb(100, 7), E035(100, 7));
    EXPECT_EQ(ScreenRgb(799, 599), E035(799, 599));

    // The right button: the next number, with the other new picture.
    g_mouse->right = 1;
    Call(RunEffectViewer);
    EXPECT_EQ(g_mouse->right, 0);
    EXPECT_EQ(RunWithCtrl(RunEffectViewer, driver.Window()), "1");
    EXPECT_STREQ(TestSceneCaption(), "1:0");
    EXPECT_EQ(ScreenRgb(3, 300), E037(3, 300));

    // A left click replays the same number with the first picture again.
    g_mouse->left = 1;
    Call(RunEffectViewer);
    EXPECT_EQ(RunWithCtrl(RunEffectViewer, driver.Window()), "1");
    EXPECT_EQ(ScreenRgb(3, 300), E035(3, 300));
}

TEST_F(EffectTestScenesTest, EffectViewerStepsOverTheSkippedNumbers)
{
    Call(RunEffectViewer);
    EXPECT_EQ(RunWithCtrl(RunEffectViewer, driver.Window()), "0");
    std::vector<int> forward;
    for (int i = 0; i < 80; ++i) {
        g_mouse->right = 1;
        Call(RunEffectViewer);
        forward.push_back(std::stoi(RunWithCtrl(RunEffectViewer, driver.Window())));
    }
    std::vector<int> expected;
    for (int n = 1; n < 80; ++n)
        if (n != 32 && n != 36 && n != 37 && n != 68) expected.push_back(n);
    expected.push_back(0);  // wraps around
    for (int n = 1; static_cast<int>(expected.size()) < 80; ++n)
        if (n != 32 && n != 36 && n != 37 && n != 68) expected.push_back(n);
    EXPECT_EQ(forward, expected);

    // Back down with the middle button from where the walk ended (4).
    ASSERT_EQ(forward.back(), 4);
    std::vector<int> backward;
    for (int i = 0; i < 12; ++i) {
        g_mouse->middle = 1;
        Call(RunEffectViewer);
        backward.push_back(std::stoi(RunWithCtrl(RunEffectViewer, driver.Window())));
    }
    const std::vector<int> down = {3, 2, 1, 0, 79, 78, 77, 76, 75, 74, 73, 72};
    EXPECT_EQ(backward, down);
    for (int i = 0; i < 4; ++i) {  // 72 down to 67: 68 is skipped
        g_mouse->middle = 1;
        Call(RunEffectViewer);
        backward.push_back(std::stoi(RunWithCtrl(RunEffectViewer, driver.Window())));
    }
    EXPECT_EQ(backward.back(), 67);
    EXPECT_EQ(backward[backward.size() - 2], 69);
}

TEST_F(EffectTestScenesTest, EffectViewerRunsEveryEffectToTheNewPicture)
{
    Call(RunEffectViewer);
    std::set<int> seen;
    for (int run = 0; run < 76; ++run) {
        Call(RunEffectViewer);  // starts the run
        const int effect = std::stoi(TestSceneCaption());
        seen.insert(effect);
        const bool maskWipe = effect >= 40 && effect <= 59;
        const int steps = maskWipe ? 6 : 3;  // at 300 ms apart over 2000 or 1000 ms
        for (int i = 0; i <= steps; ++i) {
            Call(RunEffectViewer, 300);
            if (effect == 45 && i == 3) DumpScreen("effect-viewer-mask-wipe.png");
        }
        char want[32];
        std::snprintf(want, sizeof want, "%d:%d", effect, steps);
        EXPECT_STREQ(TestSceneCaption(), want);
        const bool first = run % 2 == 0;
        EXPECT_EQ(ScreenRgb(400, 300), first ? E035(400, 300) : E037(400, 300)) << "effect " << effect;
        g_mouse->right = 1;
        Call(RunEffectViewer);
    }
    EXPECT_EQ(seen.size(), 76u);
    EXPECT_EQ(seen.count(32) + seen.count(36) + seen.count(37) + seen.count(68), 0u);
}

// ---- the rain ----

// The left and right characters cover x 80-219 and 600-739 from row 260;
// the test picture covers 656-783 x 16-79.
bool OnBackgroundOnly(int x, int y) { return y < 240 && !(x >= 640 && y < 96); }

TEST_F(EffectTestScenesTest, RainFallsAndSplashes)
{
    Call(RunRainTest);
    int streakPixels = 0;
    int splashPixels = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Call(RunRainTest, 16);
        if (frame == 90) DumpScreen("rain.png");
        if (frame % 5 != 0) continue;
        for (int y = 0; y < H; y += 2) {
            for (int x = 0; x < W; ++x) {
                const uint32_t p = ScreenRgb(x, y);
                const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (OnBackgroundOnly(x, y) && p != Bg13a(x, y)) {
                    ++streakPixels;
                    EXPECT_TRUE(r == g && g == b) << "a white streak over grey stays grey at " << x << "," << y;
                }
                if (y >= 300 && y < 450 && r > g + 40 && b > g + 40) ++splashPixels;
            }
        }
    }
    EXPECT_GT(streakPixels, 1000);
    EXPECT_GT(splashPixels, 100);

    // The test picture added as light at level 160, and the text window
    // over the left character's body; rain may cross a few of the pixels.
    int lit = 0;
    for (int y = 20; y < 76; ++y) {
        for (int x = 660; x < 780; ++x) {
            const uint32_t grey = Bg13a(x, y) & 0xFF;
            lit += ScreenRgb(x, y) == (((grey + 0x30 * 160 / 256) << 16) | ((grey + 0x60 * 160 / 256) << 8) | grey);
        }
    }
    EXPECT_GT(lit, 56 * 120 / 2);
    const uint32_t keep = GetCpuLevel() >= CPU_MMX ? 256 - 0xA0 : 255 - 0xA0;
    const uint32_t windowOverBody = ((0x10u * 0xA0 / 256 + 0x20u * keep / 256) << 16) |
                                    ((0x20u * 0xA0 / 256 + 0x80u * keep / 256) << 8) |
                                    (0x40u * 0xA0 / 256 + 0xA0u * keep / 256);
    int covered = 0;
    for (int y = 500; y < 600; ++y)
        for (int x = 90; x < 190; ++x) covered += ScreenRgb(x, y) == windowOverBody;
    EXPECT_GT(covered, 100 * 100 / 2);
}

TEST_F(EffectTestScenesTest, RainTextTypesTheSampleLineGlyphByGlyph)
{
    headless::ClearGlyphDrawLog();
    Call(RunRainTextTest);
    Call(RunRainTextTest, 79);
    EXPECT_TRUE(headless::GlyphDrawLog().empty());
    Call(RunRainTextTest, 1);
    ASSERT_EQ(headless::GlyphDrawLog().size(), 1u);
    Call(RunRainTextTest, 160);
    EXPECT_EQ(headless::GlyphDrawLog().size(), 3u);
    CallFor(RunRainTextTest, 2000, 20);
    const std::vector<uint16_t> codes = {0xD3EA, 0xA4AC, 0xBDB5, 0xA4C3, 0xA4C6, 0xA4A4, 0xA4EB, 0xA1A3, 0xBDF1,
                                         0xC8D5, 0xA4CF, 0xBCD2, 0xA4CB, 0xA4A4, 0xA4E8, 0xA4A6, 0xA1A3};
    const auto& log = headless::GlyphDrawLog();
    ASSERT_EQ(log.size(), codes.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].code, codes[i]) << i;
        EXPECT_EQ(log[i].kind, GlyphDrawKind::Normal);
        EXPECT_EQ(log[i].x, 40 + 24 * static_cast<int>(i)) << "pen in the window picture";
        EXPECT_EQ(log[i].y, 36);
    }
    // The face overlay over the left character (rain may cross a few of
    // its pixels), and the window with the glyphs typed into it in white.
    DumpScreen("rain-text.png");
    int face = 0;
    for (int y = 280; y < 340; ++y)
        for (int x = 110; x < 170; ++x) face += ScreenRgb(x, y) == 0xF0C0A0u;
    EXPECT_GT(face, 60 * 60 / 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE((Screen(20 + 40 + 5, 450 + 36 + 5) >> (8 * c)) & 0xFF, 252u) << "a glyph pixel of the first glyph";
}

// ---- the blur ----

uint32_t BlurModel(int x, int y)
{
    const int first = std::max(y - 14, 0);
    const int last = std::min(y + 14, H);
    uint32_t sum = 0;
    for (int r = first; r < last; ++r) sum += Bg13a(x, r) & 0xFF;
    return sum / static_cast<uint32_t>(last - first) * 0x010101u;
}

TEST_F(EffectTestScenesTest, BlurDrawsTheBackgroundThroughTheVerticalBoxBlurOnce)
{
    Call(RunBlurTest);
    EXPECT_EQ(ScreenRgb(10, 10), 0u) << "the first call only loads";
    Call(RunBlurTest, 16);
    int changed = 0;
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 7) changed += ScreenRgb(x, y) != Bg13a(x, y);
    EXPECT_GT(changed, 10000);
    for (auto [x, y] : {std::pair{0, 0}, {3, 5}, {7, 13}, {100, 14}, {401, 300}, {799, 585}, {250, 599}}) {
        EXPECT_EQ(Screen(x, y), BlurModel(x, y)) << x << "," << y << " (alpha 0)";
    }
    DumpScreen("blur.png");
    // Drawn once: later calls leave the screen alone.
    cdib[CDIB_SCREEN]->SetPixel(5, 5, 0x123456);
    Call(RunBlurTest, 16);
    EXPECT_EQ(Screen(5, 5), 0x123456u);
}

// ---- the blit scene ----

TEST_F(EffectTestScenesTest, BlitButtonsChooseTheBlitAndTheSceneHasItsOwnFont)
{
    Call(RunBlitTest);
    headless::ClearGlyphDrawLog();
    Call(RunBlitTest, 16);
    // Keyed: the body copied whole, the green margin skipped.
    EXPECT_EQ(Screen(120 + 80, 400), CHARA_BODY);
    EXPECT_EQ(ScreenRgb(120 + 5, 400), Bg01a(125, 400));
    // The glyphs: the scene's font, the other drawing form.
    const auto& log = headless::GlyphDrawLog();
    ASSERT_EQ(log.size(), 13u);
    EXPECT_EQ(log[0].code, 'A');
    EXPECT_EQ(log[0].x, 60);
    EXPECT_EQ(log[0].y, 486);
    EXPECT_EQ(log[0].kind, GlyphDrawKind::Alt);
    EXPECT_EQ(log[0].height, 24);
    EXPECT_EQ(log[8].code, 0xD7D6);
    EXPECT_EQ(log[8].x, 60 + 8 * 12);
    EXPECT_EQ(log[12].code, 0xA1A3);
    // The third button: the half blend.
    g_mouse->x = 4 + 12;
    g_mouse->y = 40 + 2 * 32 + 12;
    g_mouse->left = 1;
    Call(RunBlitTest, 16);
    EXPECT_EQ(g_mouse->left, 0);
    const uint32_t bg = Bg01a(200, 400);
    uint32_t want = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t s = (CHARA_BODY >> (8 * c)) & 0xFF;
        const uint32_t d = (bg >> (8 * c)) & 0xFF;
        want |= std::min(255u, s * 128 / 256 + d * 128 / 256) << (8 * c);
    }
    EXPECT_EQ(Screen(200, 400), want);
    DumpScreen("blit.png");
    EXPECT_EQ(ScreenRgb(4 + 3, 40 + 2 * 32 + 3), 0xFFFFFFu) << "the chosen button is lit";
    EXPECT_EQ(ScreenRgb(4 + 3, 40 + 3), 0x606060u);
    // A click away from the buttons changes nothing.
    g_mouse->x = 300;
    g_mouse->left = 1;
    Call(RunBlitTest, 16);
    EXPECT_EQ(Screen(200, 400), want);
}

// ---- the star field ----

TEST_F(EffectTestScenesTest, StarfieldTurnsTheCameraAndShowsItInTheCaption)
{
    Call(RunStarfieldTest);
    Call(RunStarfieldTest, 100);
    int yaw = -1;
    float tilt = 0;
    int sx = 0;
    int sy = 0;
    float depth = 0;
    ASSERT_EQ(std::sscanf(TestSceneCaption(), "<%d> [%f] point[%d:%d][%f]", &yaw, &tilt, &sx, &sy, &depth), 5)
        << TestSceneCaption();
    EXPECT_EQ(yaw, 5) << "20 ms a degree";
    EXPECT_FLOAT_EQ(tilt, 0.30f);
    EXPECT_GT(depth, 0.5f);
    EXPECT_LT(depth, 1.5f);
    char again[128];
    std::snprintf(again, sizeof again, "<%d> [%.2f] point[%4d:%4d][%.2f]", yaw, tilt, sx, sy, depth);
    EXPECT_STREQ(TestSceneCaption(), again);
    int stars = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) stars += ScreenRgb(x, y) != Bg01a(x, y);
    EXPECT_GT(stars, 198 * 20);
    DumpScreen("starfield.png");
    // A click stops the turn; Up tilts the camera.
    g_mouse->left = 1;
    Call(RunStarfieldTest, 100);
    const std::string stopped = TestSceneCaption();
    EXPECT_EQ(stopped.substr(0, 4), "<5> ") << "stopped before it turned further";
    Call(RunStarfieldTest, 400);
    EXPECT_EQ(std::string(TestSceneCaption()), stopped);
    g_keyboard->up = 1;
    Call(RunStarfieldTest, 16);
    g_keyboard->up = 0;
    EXPECT_EQ(std::string(TestSceneCaption()).substr(0, 10), "<5> [0.31]");
}

// ---- the rotation scene ----

TEST_F(EffectTestScenesTest, RotateSceneDrawsTheCharacterEachWay)
{
    Call(RunRotateTest);
    Call(RunRotateTest, 1);  // t = 1 ms: angle 0, blend level 0, scale 0.75
    EXPECT_EQ(Screen(400, 300), CHARA_BODY) << "rotated about the screen's centre";
    EXPECT_EQ(ScreenRgb(10, 10), Bg13a(10, 10));
    g_mouse->left = 1;
    Call(RunRotateTest, 1);
    const uint32_t blended = Screen(400, 300);
    EXPECT_NE(blended & 0xFFFFFF, CHARA_BODY & 0xFFFFFF);
    EXPECT_EQ(blended >> 24, 0u) << "the blend writes alpha 0";
    g_mouse->left = 1;
    Call(RunRotateTest, 1);  // warped: standing on the bottom edge
    EXPECT_EQ(Screen(400, 590), CHARA_BODY);
    g_mouse->left = 1;
    Call(RunRotateTest, 1);
    EXPECT_EQ(Screen(400, 590) >> 24, 0u);
    CallFor(RunRotateTest, 3000, 50);
    DumpScreen("rotate-warp-blend.png");
    g_mouse->left = 1;
    CallFor(RunRotateTest, 3000, 50);
    DumpScreen("rotate.png");
}

// ---- the sequence ----

TEST_F(EffectTestScenesTest, SequenceRunsItsFortyFourStepsWithItsOwnChannels)
{
    headless::ClearCapturedAudio();
    std::vector<int> steps;
    bool bgShown = false;
    bool heard = false;
    for (int call = 0; call < 2000 && !(steps.size() > 1 && steps.back() == 43); ++call) {
        Call(RunSequenceTest, call == 0 ? 0 : 40);
        if (steps.empty() || steps.back() != SequenceTestStep()) steps.push_back(SequenceTestStep());
        for (CSe* se : g_se) EXPECT_EQ(se, nullptr) << "the sequence keeps its sounds on channels of its own";
        // After the first cross-fade ends and during the wait after it.
        if (SequenceTestStep() == 21 && call % 4 == 0) DumpScreen("sequence-stretch-add.png");
        if (SequenceTestStep() == 7) bgShown = bgShown || ScreenRgb(123, 456) == Bg01a(123, 456);
    }
    ASSERT_EQ(steps.back(), 43);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], static_cast<int>(i + 1)) << "one step at a time";
    EXPECT_TRUE(bgShown);
    for (int16_t s : headless::CapturedAudio()) heard = heard || s > 1000 || s < -1000;
    EXPECT_TRUE(heard) << "the sound effects were played";
    // The last picture: the fade to the eighth test picture.
    EXPECT_EQ(ScreenRgb(321, 123), TestPicture(8, 321, 123));
    // It waits for a click, then starts again.
    Call(RunSequenceTest, 500);
    EXPECT_EQ(SequenceTestStep(), 43);
    g_mouse->left = 1;
    Call(RunSequenceTest, 16);
    EXPECT_EQ(SequenceTestStep(), 0);
    // With Ctrl held every timed step ends at once: one step per call.
    g_mouse->ctrl = 1;
    for (int i = 0; i < 43; ++i) Call(RunSequenceTest, 1);
    EXPECT_EQ(SequenceTestStep(), 43);
    g_mouse->ctrl = 0;
}

TEST_F(EffectTestScenesTest, SequenceBlendsFollowTheBlendLibrary)
{
    g_mouse->ctrl = 1;
    while (SequenceTestStep() != 11) Call(RunSequenceTest, 1);
    // The screen holds bg01a; the additive step lays test001 at 255.
    Call(RunSequenceTest, 1);
    for (auto [x, y] : {std::pair{5, 5}, {400, 300}, {799, 1}}) {
        const uint32_t d = Bg01a(x, y);
        const uint32_t s = TestPicture(1, x, y);
        uint32_t want = 0;
        for (int c = 0; c < 3; ++c)
            want |= std::min(255u, ((d >> (8 * c)) & 0xFF) + ((255 * ((s >> (8 * c)) & 0xFF)) >> 8)) << (8 * c);
        EXPECT_EQ(ScreenRgb(x, y), want) << x << "," << y;
    }
    g_mouse->ctrl = 0;
}

// ---- repainting and missing files ----

TEST_F(EffectTestScenesTest, ScenesRepaintTheWindowWhenRunAsAModeHandler)
{
    OverrideModeHandler(IDLE_MODE, RunBlurTest);
    driver.RunFrames(3);
    const auto& frame = driver.PresentedFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(W) * H);
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_EQ(frame[static_cast<size_t>(y) * W + x] & 0xFFFFFF, BlurModel(x, y)) << x << "," << y;
}

class EffectTestScenesWithoutFilesTest : public EffectTestScenesTest {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    void SetUp() override
    {
        emptyDir = TempFolder("empty");
        StartIn(emptyDir);
    }
    void TearDown() override
    {
        EffectTestScenesTest::TearDown();
        std::error_code error;
        std::filesystem::remove_all(emptyDir, error);
    }
    std::string emptyDir;
};

TEST_F(EffectTestScenesWithoutFilesTest, EverySceneRunsWithoutItsPicturesAndSounds)
{
    const Scene scenes[] = {RunRainTest,     RunEffectViewer,  RunStarfieldTest, RunRotateTest,  RunBlitTest,
                            RunRainTextTest, RunBlurTest,      RunSineWipeTest,  RunSequenceTest};
    for (Scene scene : scenes) {
        for (int i = 0; i < 40; ++i) {
            if (i % 7 == 3) g_mouse->left = 1;
            if (i % 11 == 5) g_mouse->right = 1;
            if (i % 13 == 6) g_mouse->middle = 1;
            g_mouse->ctrl = i >= 20 ? 1 : 0;
            Call(scene, 150);
        }
        g_mouse->ctrl = 0;
    }
    // The sequence went on past its pictures and sounds.
    EXPECT_GT(SequenceTestStep(), 20);
}

}  // namespace
