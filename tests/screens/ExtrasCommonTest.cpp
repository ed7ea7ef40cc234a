// What the three extras screens share, over each of them: the row of tabs
// in the same place, and the back tab's flash (lit with the glow added
// while it rises, the glow alone over the plain tab while it falls, the
// title after its time) with a whole sheet, a sheet too short for the back
// tab's cells, and no sheet at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/CgGallery.h"
#include "screens/ExtrasCommon.h"
#include "screens/MusicRoom.h"
#include "screens/SceneReplay.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

using platform::RECT;

constexpr uint32_t OPAQUE = 0xFF000000u;
constexpr uint32_t BACKGROUND = 0x406080;
constexpr uint32_t TAB_LIT = 0x00E000;  // green alone
constexpr uint32_t GLOW = 0x0000C0;     // blue alone

// The sheet's rows: a whole sheet holds the back tab's cells (rows 58 to
// 80); a short one ends at row 70, inside them.
constexpr int SHEET_W = 602;
constexpr int WHOLE_SHEET_H = 148;
constexpr int SHORT_SHEET_H = 70;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
uint32_t Green(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
uint32_t Blue(uint32_t rgb) { return rgb & 0xFF; }

// One extras screen as the tests see it: its pictures, where its sheet
// holds the back tab's lit and glow cells, and its state.
struct ExtrasScreen {
    const char* name;
    GameMode mode;
    const char* background;  // in patch2
    const char* sheet;       // in patch2
    SheetCell lit;
    SheetCell glow;
    bool (*taking)();         // the screen takes input
    bool (*flashing)();       // the back tab flashes
    uint32_t (*elapsed)();    // into the flash
    const RECT* (*tabs)();    // the screen's tab rectangles
};
void PrintTo(const ExtrasScreen& s, std::ostream* os) { *os << s.name; }

const ExtrasScreen SCREENS[] = {
    {"gallery", MODE_CG_GALLERY, "cg_base01.bmp", "cg_p.bmp", {167, 58, 78, 23}, {245, 58, 78, 23},
     [] { return g_cgGallery != nullptr && g_cgGallery->state == CCgGallery::STATE_MAIN; },
     [] { return g_cgGallery != nullptr && g_cgGallery->state == CCgGallery::STATE_BACK_FLASH; },
     [] { return g_cgGallery->elapsed; }, [] { return static_cast<const RECT*>(g_cgGallery->tabRects); }},
    {"scene_replay", MODE_SCENE_REPLAY, "scene_base.bmp", "scene_p.bmp", {0, 58, 78, 23}, {78, 58, 78, 23},
     [] { return g_sceneReplay != nullptr && g_sceneReplay->state == CSceneReplay::STATE_INPUT; },
     [] { return g_sceneReplay != nullptr && g_sceneReplay->state == CSceneReplay::STATE_BACK_FLASH; },
     [] { return g_sceneReplay->elapsed; }, [] { return static_cast<const RECT*>(g_sceneReplay->tabRects); }},
    {"music_room", MODE_MUSIC_ROOM, "music_base.bmp", "music_p.bmp", {0, 58, 78, 23}, {78, 58, 78, 23},
     [] { return g_musicRoom != nullptr && g_musicRoom->state == CMusicRoom::STATE_INPUT; },
     [] { return g_musicRoom != nullptr && g_musicRoom->state == CMusicRoom::STATE_BACK_FLASH; },
     [] { return g_musicRoom->elapsed; }, [] { return static_cast<const RECT*>(g_musicRoom->tabRects); }},
};

enum class Sheet { WHOLE, SHORT, NONE };

class ExtrasCommonTest : public ::testing::TestWithParam<ExtrasScreen> {
protected:
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    void Open(Sheet sheet)
    {
        const ExtrasScreen& s = GetParam();
        dir = NewGameFolder("vn-extras", {"patch2", "bgm", "se"});
        Picture(s.background, 800, 600, {{0, 0, 800, 600}}, BACKGROUND);
        if (sheet != Sheet::NONE) {
            const int h = sheet == Sheet::WHOLE ? WHOLE_SHEET_H : SHORT_SHEET_H;
            std::vector<uint32_t> pixels(size_t(SHEET_W) * h, 0);
            Paint(pixels, h, s.lit, TAB_LIT);
            Paint(pixels, h, s.glow, GLOW);
            BmpWriterOptions options;
            options.bitCount = 32;
            WriteBmpFile((dir / "patch2" / s.sheet).string(), SHEET_W, h, pixels, options);
        }
        OggSpec tone;
        tone.frames = 4410;
        for (const char* se : {"sys_a002.ogg", "sys_010.ogg"}) WriteOggFile((dir / "se" / se).string(), tone);
        WriteOggFile((dir / "bgm" / "bgm04.ogg").string(), tone);
        ASSERT_TRUE(driver.Start(dir.string()));
        driver.MoveMouse(20, 20);
        g_app->mode = s.mode;
        for (int i = 0; i < 200 && !s.taking(); ++i) driver.RunFrames(1);
        ASSERT_TRUE(s.taking());
    }
    void Picture(const char* name, int w, int h, const std::vector<SheetCell>& cells, uint32_t rgb)
    {
        std::vector<uint32_t> pixels(size_t(w) * h, 0);
        for (const SheetCell& c : cells) Paint(pixels, h, c, rgb, w);
        BmpWriterOptions options;
        options.bitCount = 24;
        WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options);
    }
    static void Paint(std::vector<uint32_t>& pixels, int h, const SheetCell& c, uint32_t rgb, int w = SHEET_W)
    {
        for (int y = c.y; y < c.y + c.h && y < h; ++y)
            for (int x = c.x; x < c.x + c.w && x < w; ++x) pixels[size_t(y) * w + x] = OPAQUE | rgb;
    }
    static uint32_t ScreenAt(int x, int y) { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    void Dump(const std::string& name) const
    {
        const char* out = std::getenv("VN_SCREEN_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }

    // What one frame of the flash shows at two points of the back tab: one
    // pixel in from its corner, and `footRow` rows down from it.
    struct Look {
        uint32_t elapsed;
        bool rising;
        uint32_t at;
        uint32_t foot;
    };
    // Clicks the back tab and runs to the title, the tab's look on each
    // frame of the flash.
    std::vector<Look> FlashToTitle(int footRow = 1)
    {
        const ExtrasScreen& s = GetParam();
        const RECT back = EXTRAS_TAB_RECTS[EXTRAS_TAB_BACK - 1];
        const uint32_t begin = platform::NowMs();
        driver.Click((back.left + back.right) / 2, (back.top + back.bottom) / 2);
        std::vector<Look> looks;
        for (int i = 0; i < 200 && driver.Mode() == s.mode; ++i) {
            const bool was = s.flashing();
            driver.RunFrames(1);
            if (!was || !s.flashing()) continue;
            const uint32_t elapsed = s.elapsed();
            looks.push_back({elapsed, elapsed * 180 / EXTRAS_BACK_FLASH_MS <= 89, ScreenAt(back.left + 1, back.top + 1),
                             ScreenAt(back.left + 1, back.top + footRow)});
            if (elapsed >= 100 && elapsed < 110) Dump(std::string(s.name) + "-back.png");
        }
        EXPECT_EQ(driver.Mode(), MODE_TITLE);
        EXPECT_GE(platform::NowMs() - begin, EXTRAS_BACK_FLASH_MS);
        EXPECT_LT(platform::NowMs() - begin, EXTRAS_BACK_FLASH_MS + 30);
        return looks;
    }
    static void ExpectRoseAndFell(const std::vector<Look>& looks)
    {
        bool rose = false, fell = false;
        for (const Look& l : looks) (l.rising ? rose : fell) = true;
        EXPECT_TRUE(rose);
        EXPECT_TRUE(fell);
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

TEST_P(ExtrasCommonTest, TabsLieWhereEveryExtrasScreenHasThem)
{
    ASSERT_NO_FATAL_FAILURE(Open(Sheet::WHOLE));
    const RECT* tabs = GetParam().tabs();
    for (int t = 0; t < EXTRAS_TAB_COUNT; ++t) {
        EXPECT_EQ(tabs[t].left, EXTRAS_TAB_RECTS[t].left) << "tab " << t + 1;
        EXPECT_EQ(tabs[t].top, EXTRAS_TAB_RECTS[t].top) << "tab " << t + 1;
        EXPECT_EQ(tabs[t].right, EXTRAS_TAB_RECTS[t].right) << "tab " << t + 1;
        EXPECT_EQ(tabs[t].bottom, EXTRAS_TAB_RECTS[t].bottom) << "tab " << t + 1;
    }
}

// The tab lights with the glow added while the flash rises; while it falls
// the glow alone is blended over the plain tab.
TEST_P(ExtrasCommonTest, BackTabFlashesThenTheTitleComes)
{
    ASSERT_NO_FATAL_FAILURE(Open(Sheet::WHOLE));
    const std::vector<Look> looks = FlashToTitle();
    ExpectRoseAndFell(looks);
    for (const Look& l : looks) {
        if (l.rising) {
            EXPECT_EQ(Green(l.at), Green(TAB_LIT)) << l.elapsed;
            EXPECT_GT(Blue(l.at), Blue(TAB_LIT)) << l.elapsed;
        } else {
            EXPECT_LE(Green(l.at), Green(BACKGROUND)) << l.elapsed;
            EXPECT_GT(Blue(l.at), Blue(BACKGROUND)) << l.elapsed;
        }
    }
}

// A sheet that ends inside the back tab's cells: the flash runs its time,
// reads nothing beyond the sheet and leaves the tab's foot, below the
// sheet's last row, plain.
TEST_P(ExtrasCommonTest, AShortSheetFlashesNoRowItLacks)
{
    ASSERT_NO_FATAL_FAILURE(Open(Sheet::SHORT));
    const int rowsInSheet = SHORT_SHEET_H - GetParam().lit.y;
    const std::vector<Look> looks = FlashToTitle(rowsInSheet + 2);
    ExpectRoseAndFell(looks);
    for (const Look& l : looks) EXPECT_EQ(l.foot, BACKGROUND) << l.elapsed;
}

// Without its sheet the screen shows the plain tab for the flash's time.
TEST_P(ExtrasCommonTest, WithoutASheetThePlainTabStandsItsTime)
{
    ASSERT_NO_FATAL_FAILURE(Open(Sheet::NONE));
    const std::vector<Look> looks = FlashToTitle();
    ExpectRoseAndFell(looks);
    for (const Look& l : looks) EXPECT_EQ(l.at, BACKGROUND) << l.elapsed;
}

INSTANTIATE_TEST_SUITE_P(Screens, ExtrasCommonTest, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<ExtrasScreen>& info) { return info.param.name; });

}  // namespace
