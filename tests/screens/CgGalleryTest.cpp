// The CG gallery in the running game: the two pages with their locked and
// unlocked thumbnails, the page remembered in the settings, the hover
// highlights, the viewer stepping through a picture's unlocked variants,
// the large picture that is dragged instead, the music on entry, the fades
// that Ctrl and the skip-effects setting end, and the four ways out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "platform/headless/Clock.h"
#include "platform/headless/Input.h"
#include "scenario/EventCgNames.h"
#include "scenario/Scenario.h"
#include "screens/CgGallery.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

using platform::RECT;

constexpr uint32_t PAGE_BG[2] = {0x203040, 0x304050};
constexpr uint32_t FRAME = 0xE0E000;
constexpr uint32_t PAGE_LIT = 0xE000E0;
constexpr uint32_t TAB_LIT = 0x00E0E0;
constexpr uint32_t MARK = 0xF08000;
constexpr uint32_t GLOW = 0x0000F0;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Thumbnail s of page p in the thumbnail sheets.
uint32_t ThumbColour(int page, int s) { return 0x400000u | (page << 12) | (s << 4); }
// A variant's picture, one colour per table entry.
uint32_t VariantColour(int row, int v) { return 0x800000u | (row << 8) | (v << 4) | 1; }
// The large pictures tell each pixel's place.
uint32_t LargePixel(int x, int y) { return 0x800000u | (x << 10) | y; }

constexpr int LARGE_ROW = 3;  // e004a: 1000 x 700
constexpr int LARGE_W = 1000;
constexpr int LARGE_H = 700;
constexpr int WIDE_ROW = 6;   // e007a: 1200 x 400
constexpr int WIDE_W = 1200;
constexpr int WIDE_H = 400;
constexpr int SMALL_W = 400;
constexpr int SMALL_H = 300;

struct Cell {
    int x, y, w, h;
    uint32_t rgb;
};

class CgGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-gallery", {"patch2", "bmp", "bgm", "se"});
        for (int page = 0; page < 2; ++page) {
            const std::string n = "0" + std::to_string(page + 1);
            Write("patch2", "cg_base" + n + ".bmp", 800, 600, std::vector<uint32_t>(800 * 600, PAGE_BG[page]), 24);
            std::vector<uint32_t> thumbs(640 * 360);
            for (int y = 0; y < 360; ++y)
                for (int x = 0; x < 640; ++x) thumbs[y * 640 + x] = ThumbColour(page, (y / 120) * 4 + x / 160);
            Write("patch2", "sam_cg" + n + ".bmp", 640, 360, thumbs, 24);
        }
        // The sheet: opaque cells on a clear ground.
        const Cell cells[] = {
            {0, 0, 166, 126, FRAME},     {0, 130, 18, 18, PAGE_LIT},  {18, 130, 18, 18, PAGE_LIT},
            {167, 19, 162, 19, TAB_LIT}, {167, 38, 158, 19, TAB_LIT}, {167, 58, 78, 23, TAB_LIT},
            {295, 0, 129, 19, MARK},     {245, 58, 78, 23, GLOW},
        };
        std::vector<uint32_t> sheet(424 * 148, 0);
        for (const Cell& c : cells)
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) sheet[y * 424 + x] = 0xFF000000u | c.rgb;
        Write("patch2", "cg_p.bmp", 424, 148, sheet, 32);
        for (int row = 0; row < EVENT_CG_ROWS; ++row) {
            for (int v = 0; v < EVENT_CG_GALLERY_ENTRIES && g_eventCgNames[row][v] != nullptr; ++v) {
                Write("bmp", g_eventCgNames[row][v], SMALL_W, SMALL_H,
                      std::vector<uint32_t>(SMALL_W * SMALL_H, VariantColour(row, v)), 24);
            }
        }
        WriteLarge(g_eventCgNames[LARGE_ROW][0], LARGE_W, LARGE_H);
        WriteLarge(g_eventCgNames[WIDE_ROW][0], WIDE_W, WIDE_H);
        OggSpec tone;
        tone.frames = 4410;
        for (const char* se : {"sys_a002.ogg", "sys_g004.ogg", "sys_010.ogg"})
            WriteOggFile((dir / "se" / se).string(), tone);
        WriteOggFile((dir / "bgm" / CCgGallery::MUSIC_FILE).string(), tone);
        ASSERT_TRUE(driver.Start(dir.string()));
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Write(const char* folder, const std::string& name, int w, int h, const std::vector<uint32_t>& pixels,
               int bits)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        WriteBmpFile((dir / folder / name).string(), w, h, pixels, options);
    }
    void WriteLarge(const char* name, int w, int h)
    {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = LargePixel(x, y);
        Write("bmp", name, w, h, pixels, 24);
    }
    static void Unlock(int row, int v) { g_config.SetCgUnlock(row * EVENT_CG_ENTRIES + v, 1); }

    // Enters the gallery as the title's Extra item does and runs its fade-in.
    void Enter()
    {
        g_app->mode = MODE_CG_GALLERY;
        ASSERT_TRUE(RunToState(CCgGallery::STATE_MAIN));
    }
    bool RunToState(uint8_t state, int maxFrames = 200)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (g_cgGallery != nullptr && g_cgGallery->state == state) return true;
            driver.RunFrames(1);
        }
        return g_cgGallery != nullptr && g_cgGallery->state == state;
    }
    static int Cx(const RECT& r) { return (r.left + r.right) / 2; }
    static int Cy(const RECT& r) { return (r.top + r.bottom) / 2; }
    RECT Thumb(int s) const { return g_cgGallery->thumbRects[s]; }
    void Hover(int x, int y)
    {
        driver.MoveMouse(x, y);
        driver.RunFrames(1);
    }
    void ClickAt(int x, int y)
    {
        driver.Click(x, y);
        driver.RunFrames(1);
    }
    // Clicks a thumbnail and runs the viewer's fade-in.
    void OpenThumb(int s)
    {
        ClickAt(Cx(Thumb(s)), Cy(Thumb(s)));
        ASSERT_TRUE(RunToState(CCgGallery::STATE_VIEWER));
        driver.RunFrames(3);  // the click's button-up
    }
    // The viewer's next click: a further variant, or the way back.
    void StepViewer()
    {
        ClickAt(400, 300);
        for (int i = 0; i < 200; ++i) {
            const uint8_t state = g_cgGallery->state;
            if (state == CCgGallery::STATE_VIEWER || state == CCgGallery::STATE_MAIN) break;
            driver.RunFrames(1);
        }
        driver.RunFrames(3);
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    void Dump(const char* name) const
    {
        const char* out = std::getenv("VN_SCREEN_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }
    // Which thumbnails of the page shown are drawn (by their colours).
    std::vector<int> ShownThumbs() const
    {
        std::vector<int> shown;
        for (int s = 0; s < CCgGallery::THUMBS_PER_PAGE; ++s) {
            const uint32_t at = ScreenAt(Cx(Thumb(s)), Cy(Thumb(s)));
            if (at == ThumbColour(g_cgGallery->page, s)) {
                shown.push_back(s);
            } else {
                EXPECT_EQ(at, PAGE_BG[g_cgGallery->page]) << "thumbnail " << s;
            }
        }
        return shown;
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- pages and thumbnails ----

struct PageCase {
    const char* name;
    std::vector<std::pair<int, int>> unlocked;  // (row, variant)
    std::vector<int> page0;
    std::vector<int> page1;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }


class CgGalleryPageTest : public CgGalleryTest, public ::testing::WithParamInterface<PageCase> {};

// A thumbnail shows when any of its first eight variants is unlocked; the
// ninth entry's flag, which the story may set, does not count.
TEST_P(CgGalleryPageTest, ShowsTheUnlockedThumbnailsOfEachPage)
{
    const PageCase& c = GetParam();
    for (const auto& [row, v] : c.unlocked) Unlock(row, v);
    Enter();
    EXPECT_EQ(g_cgGallery->page, 0);
    EXPECT_EQ(ShownThumbs(), c.page0);
    EXPECT_EQ(ScreenAt(70, 550), MARK);  // the gallery tab's mark
    if (std::string(c.name) == "mixed") Dump("gallery-page.png");
    // A locked thumbnail does not open.
    for (int s = 0; s < CCgGallery::THUMBS_PER_PAGE; ++s) {
        if (std::find(c.page0.begin(), c.page0.end(), s) != c.page0.end()) continue;
        ClickAt(Cx(Thumb(s)), Cy(Thumb(s)));
        driver.RunFrames(2);
        ASSERT_EQ(g_cgGallery->state, CCgGallery::STATE_MAIN) << "thumbnail " << s;
        break;
    }
    // The second page button turns the page and remembers it.
    ClickAt(Cx(g_cgGallery->pageRects[1]), Cy(g_cgGallery->pageRects[1]));
    EXPECT_EQ(g_cgGallery->page, 1);
    EXPECT_EQ(g_config.cgPage, 1);
    EXPECT_NE(g_se[0], nullptr);  // the page's click sound
    driver.RunFrames(3);
    EXPECT_EQ(ShownThumbs(), c.page1);
    EXPECT_EQ(ScreenAt(70, 550), MARK);
    ClickAt(Cx(g_cgGallery->pageRects[0]), Cy(g_cgGallery->pageRects[0]));
    EXPECT_EQ(g_cgGallery->page, 0);
    EXPECT_EQ(g_config.cgPage, 0);
    driver.RunFrames(3);
    EXPECT_EQ(ShownThumbs(), c.page0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CgGalleryPageTest,
    ::testing::Values(PageCase{"none", {}, {}, {}},
                      PageCase{"first_variant", {{0, 0}}, {0}, {}},
                      PageCase{"eighth_variant_only", {{5, 7}}, {5}, {}},
                      PageCase{"ninth_entry_only", {{11, 8}}, {}, {}},
                      PageCase{"mixed", {{0, 2}, {3, 0}, {11, 1}, {13, 1}, {23, 0}}, {0, 3, 11}, {1, 11}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(CgGalleryTest, ReopensOnTheRememberedPage)
{
    Unlock(12, 0);
    g_config.cgPage = 1;
    Enter();
    EXPECT_EQ(g_cgGallery->page, 1);
    EXPECT_EQ(ScreenAt(400, 560), PAGE_BG[1]);
    EXPECT_EQ(ShownThumbs(), std::vector<int>{0});
}

TEST_F(CgGalleryTest, HoverLightsThumbnailsPageButtonsAndTabs)
{
    Unlock(0, 0);
    Enter();
    const RECT t0 = Thumb(0);
    const RECT t1 = Thumb(1);  // locked
    Hover(Cx(t0), Cy(t0));
    EXPECT_EQ(g_cgGallery->hoverThumb, 1);
    EXPECT_EQ(ScreenAt(t0.left - 2, t0.top - 2), FRAME);
    EXPECT_EQ(ScreenAt(Cx(t0), Cy(t0)), ThumbColour(0, 0));  // the thumbnail over the frame
    Hover(Cx(t1), Cy(t1));
    EXPECT_EQ(g_cgGallery->hoverThumb, 0);
    EXPECT_EQ(ScreenAt(t0.left - 2, t0.top - 2), PAGE_BG[0]);
    EXPECT_EQ(ScreenAt(t1.left - 2, t1.top - 2), PAGE_BG[0]);

    // The current page's button does not light; the other one does.
    const RECT p1 = g_cgGallery->pageRects[0];
    const RECT p2 = g_cgGallery->pageRects[1];
    Hover(Cx(p1), Cy(p1));
    EXPECT_EQ(g_cgGallery->hoverPageButton, 0);
    EXPECT_EQ(ScreenAt(p1.left + 1, p1.top + 1), PAGE_BG[0]);
    Hover(Cx(p2), Cy(p2));
    EXPECT_EQ(g_cgGallery->hoverPageButton, 2);
    EXPECT_EQ(ScreenAt(p2.left + 1, p2.top + 1), PAGE_LIT);

    // The gallery's own tab keeps its mark and does not light.
    const RECT tab1 = g_cgGallery->tabRects[0];
    const RECT tab3 = g_cgGallery->tabRects[2];
    Hover(Cx(tab1), Cy(tab1));
    EXPECT_EQ(g_cgGallery->hoverTab, 0);
    EXPECT_EQ(ScreenAt(p2.left + 1, p2.top + 1), PAGE_BG[0]);
    EXPECT_EQ(ScreenAt(tab1.left + 1, tab1.top + 1), MARK);
    Hover(Cx(tab3), Cy(tab3));
    EXPECT_EQ(g_cgGallery->hoverTab, 3);
    EXPECT_EQ(ScreenAt(tab3.left + 1, tab3.top + 1), TAB_LIT);
    Hover(400, 80);
    EXPECT_EQ(ScreenAt(tab3.left + 1, tab3.top + 1), PAGE_BG[0]);
    EXPECT_EQ(ScreenAt(tab1.left + 1, tab1.top + 1), MARK);
}

// ---- the viewer ----

struct VariantCase {
    const char* name;
    int row;
    std::vector<int> unlocked;
    std::vector<int> shown;  // in order; empty when the viewer does not open
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }


class CgGalleryVariantTest : public CgGalleryTest, public ::testing::WithParamInterface<VariantCase> {};

// Each click shows the next unlocked variant; after the last the viewer
// closes and the gallery comes back as it was.
TEST_P(CgGalleryVariantTest, ShowsTheUnlockedVariantsOneAfterAnother)
{
    const VariantCase& c = GetParam();
    for (int v : c.unlocked) Unlock(c.row, v);
    Enter();
    const int s = c.row % CCgGallery::THUMBS_PER_PAGE;
    ASSERT_EQ(c.row, s);  // all on the first page
    Hover(Cx(Thumb(s)), Cy(Thumb(s)));
    const std::vector<uint32_t> gallery(driver.PresentedFrame());
    if (c.shown.empty()) {
        ClickAt(Cx(Thumb(s)), Cy(Thumb(s)));
        driver.RunFrames(2);
        EXPECT_EQ(g_cgGallery->state, CCgGallery::STATE_MAIN);
        return;
    }
    OpenThumb(s);
    for (size_t i = 0; i < c.shown.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(g_cgGallery->state, CCgGallery::STATE_VIEWER);
        EXPECT_EQ(g_cgGallery->scrollable, 0);
        EXPECT_EQ(g_cgGallery->shownCount, static_cast<int>(i + 1));
        EXPECT_EQ(g_cgGallery->variant, c.shown[i] + 1);
        // A small picture stands centred on black.
        EXPECT_EQ(ScreenAt(400, 300), VariantColour(c.row, c.shown[i]));
        EXPECT_EQ(ScreenAt(200, 150), VariantColour(c.row, c.shown[i]));
        EXPECT_EQ(ScreenAt(599, 449), VariantColour(c.row, c.shown[i]));
        EXPECT_EQ(ScreenAt(199, 300), 0u);
        EXPECT_EQ(ScreenAt(400, 450), 0u);
        if (i == 0 && c.shown.size() > 2) Dump("gallery-viewer.png");
        StepViewer();
    }
    ASSERT_EQ(g_cgGallery->state, CCgGallery::STATE_MAIN);
    EXPECT_EQ(g_cgGallery->shownCount, static_cast<int>(c.shown.size()));
    EXPECT_EQ(driver.PresentedFrame(), gallery);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CgGalleryVariantTest,
    ::testing::Values(VariantCase{"only_the_third", 0, {2}, {2}},
                      VariantCase{"skips_locked", 1, {1, 3, 4}, {1, 3, 4}},
                      VariantCase{"all_six", 0, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
                      // Flags of entries without a name are passed over.
                      VariantCase{"unnamed_passed_over", 2, {0, 3}, {0}},
                      VariantCase{"unnamed_only", 10, {5}, {}}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

// A picture larger than the screen starts at its corner and follows a drag
// of the left button, never past its edges; clicks do not step its
// variants, and a right click closes it.
TEST_F(CgGalleryTest, LargePictureIsDraggedNotStepped)
{
    Unlock(LARGE_ROW, 0);
    Unlock(LARGE_ROW, 1);
    Unlock(0, 0);
    Unlock(0, 1);
    Enter();
    OpenThumb(LARGE_ROW);
    EXPECT_EQ(g_cgGallery->scrollable, 1);
    EXPECT_EQ(ScreenAt(0, 0), LargePixel(0, 0));
    EXPECT_EQ(ScreenAt(799, 599), LargePixel(799, 599));
    using platform::headless::ScheduleButton;
    using platform::headless::ScheduleMove;
    const uint64_t now = platform::headless::VirtualNow();
    ScheduleMove(now, 500, 400);
    ScheduleButton(now, 0, true, 500, 400);
    ScheduleMove(now + 20, 400, 350);
    driver.RunFor(60);
    EXPECT_EQ(g_cgGallery->scrollPos[0], 100);
    EXPECT_EQ(g_cgGallery->scrollPos[1], 50);
    EXPECT_EQ(ScreenAt(0, 0), LargePixel(100, 50));
    ScheduleMove(platform::headless::VirtualNow(), 50, 50);  // far past the corner
    driver.RunFor(30);
    EXPECT_EQ(ScreenAt(0, 0), LargePixel(LARGE_W - 800, LARGE_H - 600));
    ScheduleButton(platform::headless::VirtualNow(), 0, false, 50, 50);
    driver.RunFor(30);
    // With the button up the wanted place is where the picture stands.
    EXPECT_EQ(g_cgGallery->scrollPos[0], LARGE_W - 800);
    EXPECT_EQ(g_cgGallery->scrollPos[1], LARGE_H - 600);
    EXPECT_EQ(g_cgGallery->dragAnchor[0], 0);
    Dump("gallery-large.png");
    // A click is no step to the next variant.
    driver.Click(400, 300);
    driver.RunFor(100);
    EXPECT_EQ(g_cgGallery->state, CCgGallery::STATE_VIEWER);
    EXPECT_EQ(g_cgGallery->shownCount, 1);
    EXPECT_EQ(ScreenAt(0, 0), LargePixel(LARGE_W - 800, LARGE_H - 600));
    driver.RightClick(400, 300);
    driver.RunFrames(1);
    EXPECT_EQ(g_cgGallery->state, CCgGallery::STATE_VIEWER_FADE_OUT);
    ASSERT_TRUE(RunToState(CCgGallery::STATE_MAIN));
    // A small picture opened afterwards steps by clicks again.
    OpenThumb(0);
    EXPECT_EQ(g_cgGallery->scrollable, 0);
    StepViewer();
    EXPECT_EQ(ScreenAt(400, 300), VariantColour(0, 1));
}

// A picture wider than the screen but lower is centred upright and moves
// only sideways.
TEST_F(CgGalleryTest, WidePictureMovesOnlySideways)
{
    Unlock(WIDE_ROW, 0);
    Enter();
    OpenThumb(WIDE_ROW);
    EXPECT_EQ(g_cgGallery->scrollable, 1);
    constexpr int TOP = 300 - WIDE_H / 2;
    EXPECT_EQ(ScreenAt(0, TOP), LargePixel(0, 0));
    EXPECT_EQ(ScreenAt(0, TOP - 1), 0u);
    const uint64_t now = platform::headless::VirtualNow();
    platform::headless::ScheduleMove(now, 500, 300);
    platform::headless::ScheduleButton(now, 0, true, 500, 300);
    platform::headless::ScheduleMove(now + 20, 300, 100);
    driver.RunFor(60);
    EXPECT_EQ(ScreenAt(0, TOP), LargePixel(200, 0));
    EXPECT_EQ(ScreenAt(799, TOP + WIDE_H - 1), LargePixel(999, WIDE_H - 1));
    platform::headless::ScheduleButton(platform::headless::VirtualNow(), 0, false, 300, 100);
    driver.RunFor(30);
    EXPECT_EQ(g_cgGallery->scrollPos[1], 0);
}

// ---- fades ----

struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }


class CgGalleryCutTest : public CgGalleryTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CgGalleryCutTest, FadesTakeHalfASecondUnlessCut)
{
    const CutCase& c = GetParam();
    const bool cut = c.ctrl || c.skipEffects;
    Unlock(0, 0);
    if (c.ctrl) driver.HoldCtrl(true);
    g_scenario->skipEffects = c.skipEffects;
    g_app->mode = MODE_CG_GALLERY;
    driver.RunFrames(1);
    ASSERT_NE(g_cgGallery, nullptr);
    const uint32_t begin = g_cgGallery->startTime;
    ASSERT_TRUE(RunToState(CCgGallery::STATE_MAIN));
    const uint32_t fadeIn = platform::NowMs() - begin;
    if (cut) {
        EXPECT_LT(fadeIn, 20u);
    } else {
        EXPECT_GE(fadeIn, CCgGallery::FADE_MS);
        EXPECT_LT(fadeIn, CCgGallery::FADE_MS + 20);
    }
    ClickAt(Cx(Thumb(0)), Cy(Thumb(0)));
    const uint32_t opened = platform::NowMs();
    ASSERT_TRUE(RunToState(CCgGallery::STATE_VIEWER));
    if (cut)
        EXPECT_LT(platform::NowMs() - opened, 20u);
    else
        EXPECT_GE(platform::NowMs() - opened, CCgGallery::FADE_MS - 10);
    driver.HoldCtrl(false);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CgGalleryCutTest,
                         ::testing::Values(CutCase{"none", false, false}, CutCase{"ctrl", true, false},
                                           CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- music ----

TEST_F(CgGalleryTest, TitleMusicGoesOn)
{
    // The title's music, named as a player's file system may spell it.
    g_scenario->currentBgm = CScenario::HeapCopy("BGM04.OGG", 9);
    Enter();
    EXPECT_STREQ(g_scenario->currentBgm, "BGM04.OGG");  // not started again
    EXPECT_EQ(g_bgm, nullptr);
}

TEST_F(CgGalleryTest, OtherMusicGivesWayToTheExtrasMusic)
{
    g_scenario->currentBgm = CScenario::HeapCopy("bgm02.ogg", 9);
    Enter();
    EXPECT_STREQ(g_scenario->currentBgm, CCgGallery::MUSIC_FILE);
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
}

TEST_F(CgGalleryTest, MusicOffStillNamesTheExtrasMusic)
{
    g_config.bgmOff = 1;
    Enter();
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, CCgGallery::MUSIC_FILE);
}

// ---- leaving ----

struct LeaveCase {
    const char* name;
    int tab;  // 0 for a right click
    GameMode next;
    uint32_t takesMs;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }


class CgGalleryLeaveTest : public CgGalleryTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CgGalleryLeaveTest, LeavesByTabOrRightClick)
{
    const LeaveCase& c = GetParam();
    g_scenario->replayMode = 1;
    Enter();
    ClickAt(Cx(g_cgGallery->pageRects[1]), Cy(g_cgGallery->pageRects[1]));
    ASSERT_EQ(g_cgGallery->page, 1);
    g_config.cgPage = 0;  // left kept by the right click's leaving
    driver.RunFrames(3);
    const uint32_t begin = platform::NowMs();
    if (c.tab == 0) {
        driver.RightClick(400, 80);
    } else {
        const RECT tab = g_cgGallery->tabRects[c.tab - 1];
        driver.Click(Cx(tab), Cy(tab));
    }
    // The back tab leads through its flash (its look: ExtrasCommonTest).
    bool flashed = false;
    for (int i = 0; i < 200 && driver.Mode() == MODE_CG_GALLERY; ++i) {
        flashed = flashed || g_cgGallery->state == CCgGallery::STATE_BACK_FLASH;
        driver.RunFrames(1);
    }
    EXPECT_EQ(flashed, c.tab == CCgGallery::TAB_BACK);
    ASSERT_EQ(driver.Mode(), c.next);
    EXPECT_GE(platform::NowMs() - begin, c.takesMs);
    EXPECT_LT(platform::NowMs() - begin, c.takesMs + 30);
    EXPECT_NE(g_se[0], nullptr);
    EXPECT_EQ(g_scenario->replayMode, 1);
    if (c.next == MODE_TITLE) {
        for (int slot = 1; slot <= 11; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
    }
    EXPECT_EQ(g_config.cgPage, c.tab == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CgGalleryLeaveTest,
    ::testing::Values(LeaveCase{"right_click", 0, MODE_TITLE, CCgGallery::FADE_MS},
                      LeaveCase{"back", CCgGallery::TAB_BACK, MODE_TITLE, CCgGallery::BACK_FLASH_MS},
                      LeaveCase{"scene_replay", CCgGallery::TAB_SCENE_REPLAY, MODE_SCENE_REPLAY, 0},
                      LeaveCase{"music_room", CCgGallery::TAB_MUSIC_ROOM, MODE_MUSIC_ROOM, 0}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

}  // namespace
