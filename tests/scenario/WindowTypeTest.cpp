// The window-type instruction and the vertical page in the running game:
// the pictures and font of each layout, the window level in the page's
// alpha, the fade that shows the empty page, a new page, the page drawn
// again from the back-log (columns, marks, commands, ruby, fields that
// fill their bytes), the page's fade-out and the bottom window's removal.
#include "tests/scenario/MessageFixture.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "scenario/MessageWindow.h"
#include "tools/fixtures/ScriptAssembler.h"

namespace msgtest {
namespace {

// Colours of the fixture pictures and scenes (0x00RRGGBB).
constexpr uint32_t PAGE = 0x203040;
constexpr uint32_t PAGE_NORMAL = 0x404040;
constexpr uint32_t PAGE_LIT = 0xFF8000;
constexpr uint32_t UNDER = 0x607080;     // the screen under the page
constexpr uint32_t RESTORED = 0x506010;  // a restored scene in the composite picture
constexpr uint32_t OTHER = 0x112233;
constexpr uint32_t WHITE = 0xFFFFFF;
// The outline colour: eight draws in it go with each white character.
constexpr uint32_t DARK = 0x1F1F1F;

// Sizes that tell the pictures apart.
constexpr int PAGE_W = 800, PAGE_H = 600;
constexpr int PAGE_FRAME_W = 10;
constexpr int STRIP_W = 441;
constexpr int PAGE_STRIP_W = 52, PAGE_STRIP_H = 430;
constexpr int PAGE_ICON_W = 30;
constexpr int CINEMA_ICON_W = 60;

// Drops the alpha byte, for checks that concern the colour alone.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
// Glyph pixels blend to within a step of white.
bool NearWhite(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) >= 0xF0 && ((pixel >> 8) & 0xFF) >= 0xF0 && (pixel & 0xFF) >= 0xF0;
}
// The index into Chars() of a two-byte code.
int CharIndex(uint16_t code) { return ((code >> 8) - 0xB0) * 94 + ((code & 0xFF) - 0xA1); }

// Common ground for the tests below. A test either lets the story's own window_type run through
// StartWith or StartPage, or calls a single handler through Exec and then runs frames of the mode
// it set. Pictures are checked at a few points whose alpha in the page picture is known: (10, 10)
// opaque, (10, 400) faint, (780, 10) clear.
class WindowTypeTest : public MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        WritePagePictures();
    }

    // The page picture is opaque in its upper half, faint (alpha 0x40) in
    // its lower half and clear right of x 760; the page strip has its
    // normal cells left of x 26 and its lit cells from there.
    void WritePagePictures()
    {
        std::vector<uint32_t> page(size_t(PAGE_W) * PAGE_H);
        for (int y = 0; y < PAGE_H; ++y) {
            for (int x = 0; x < PAGE_W; ++x) {
                // The test for x comes first, so the right margin is clear in both halves. The
                // colour stays PAGE even there, and drawing that ignored the alpha would show at x
                // 780.
                const uint32_t alpha = x >= 760 ? 0 : y < 300 ? 0xFF : 0x40;
                page[size_t(y) * PAGE_W + x] = (alpha << 24) | PAGE;
            }
        }
        WriteBmp32("window3.bmp", PAGE_W, PAGE_H, page);
        WriteBmp32("window3_w.bmp", PAGE_FRAME_W, 10, Solid(PAGE_FRAME_W, 10, 0xFFFFFFFF));
        std::vector<uint32_t> strip(size_t(PAGE_STRIP_W) * PAGE_STRIP_H);
        for (int y = 0; y < PAGE_STRIP_H; ++y)
            for (int x = 0; x < PAGE_STRIP_W; ++x)
                strip[size_t(y) * PAGE_STRIP_W + x] = 0xFF000000u | (x < 26 ? PAGE_NORMAL : PAGE_LIT);
        WriteBmp32("window_p3.bmp", PAGE_STRIP_W, PAGE_STRIP_H, strip);
        WriteBmp32("window_p.bmp", STRIP_W, 72, Solid(STRIP_W, 72, STRIP_COLOUR));
        WriteBmp32("click_wait03.bmp", PAGE_ICON_W, 30, Solid(PAGE_ICON_W, 30, ICON_COLOUR));
        WriteBmp32("click_wait01.bmp", CINEMA_ICON_W, 56, Solid(CINEMA_ICON_W, 56, ICON_COLOUR));
    }

    // A story that parks in the click wait after each instruction given,
    // with the window opacity setting given (the game has read its
    // settings by then).
    void StartWith(const std::string& source, uint8_t opacity = 0)
    {
        std::string parked;
        for (int i = 0; i < 8; ++i) parked += "wait_click\n";
        StartStory(source + parked);
        g_config.windowOpacity = opacity;
        // The window_type instruction has not run yet, so this colour is what it keeps as the
        // page's scene and what the page fades in over.
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, UNDER);
    }
    // The page as the window-type instruction and its fade leave it.
    void StartPage(uint8_t opacity = 0)
    {
        StartWith("window_type 1\n", opacity);
        // The click wait follows the window_type instruction, so reaching it means the fade has
        // finished as well.
        ASSERT_TRUE(RunUntilMode(MODE_WAIT_CLICK));
        ASSERT_EQ(g_scenario->windowDrawn, 1);
        // Later counts of drawn glyphs then start from zero.
        tg::ClearGlyphDrawLog();
    }
    // Runs one instruction's handler as the interpreter would.
    template <class Handler>
    void Exec(const std::string& source, Handler handler)
    {
        const vnasm::AssembleResult r = vnasm::Assemble(source);
        ASSERT_TRUE(r.ok) << r.error;
        instruction = r.bytes;
        // Eight zero bytes follow the instruction, so a handler that reads a little past its end
        // stays inside the buffer. The expected return address below is counted without them.
        instruction.resize(instruction.size() + 8, 0);
        // Starting from the script mode lets the caller see whether the handler changed it.
        g_app->mode = MODE_SCRIPT;
        uint8_t* next = (g_scenario->*handler)(instruction.data());
        // The handler has to return the address just past its own instruction, which is where the
        // script goes on.
        EXPECT_EQ(next, instruction.data() + r.bytes.size());
    }
    // The caller owns the picture until it is stored in one of the game's slots. Tests delete the
    // slot's old picture before they store the new one.
    static CDib* NewPicture(uint32_t colour)
    {
        CDib* picture = new CDib();
        picture->Create(nullptr, 800, 600, 32);
        picture->FillRect(0, 0, 800, 600, colour);
        return picture;
    }
    static void SetEntry(int i, const std::string& text)
    {
        // Clearing the whole entry first ends a shorter text with zeros. A text that fills the
        // entry gets no ending zero, and a longer one is cut at the entry size.
        std::memset(g_app->backlogText[i], 0, APP_BACKLOG_ENTRY_SIZE);
        std::memcpy(g_app->backlogText[i], text.data(), std::min<size_t>(text.size(), APP_BACKLOG_ENTRY_SIZE));
    }
    // Frames of the current mode until it hands back to the script; the
    // virtual time it took.
    uint64_t RunOut(GameMode mode, int maxFrames = 1000)
    {
        const uint64_t start = driver.Now();
        // The frame limit turns a mode that does not end into a failed check instead of an endless
        // loop.
        for (int i = 0; i < maxFrames && driver.Mode() == mode; ++i) driver.RunFrames(1);
        EXPECT_NE(driver.Mode(), mode);
        return driver.Now() - start;
    }

    // Kept as a member so that the bytes stay valid while the caller runs further frames after
    // Exec.
    std::vector<uint8_t> instruction;
};

// ---- the window type ----

struct TypeCase {
    const char* name;
    uint8_t type;
    // Expected widths, from which the loaded file can be told. 0 means that the picture object
    // exists but has no width: the checks call GetWidth on it, so a null pointer would not do.
    int imageW, frameW, buttonsW, iconW, textW;
    int fontHeight;
    bool vertical;
    // The mode after the single frame that runs the instruction; the vertical page is the one
    // layout that goes into a fade.
    GameMode mode;
};
// GoogleTest finds this by argument type and prints the case by name in its messages, not as raw
// bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class WindowTypeSwitchTest : public WindowTypeTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(WindowTypeSwitchTest, EachLayoutLoadsItsPicturesAndFont)
{
    const TypeCase& c = GetParam();
    StartWith("window_type " + std::to_string(c.type) + "\n");
    // Values that no layout would set by itself: the vertical page has to replace both, the others
    // have to leave them alone.
    g_scenario->textX = 100;
    g_scenario->lineCount = 5;
    driver.RunFrames(1);
    EXPECT_EQ(g_scenario->windowType, c.type);
    EXPECT_EQ(driver.Mode(), c.mode);
    EXPECT_EQ(g_windowImage->GetWidth(), c.imageW);
    EXPECT_EQ(g_windowFrame->GetWidth(), c.frameW);
    EXPECT_EQ(g_windowButtons->GetWidth(), c.buttonsW);
    EXPECT_EQ(g_clickWaitIcon->GetWidth(), c.iconW);
    ASSERT_NE(g_windowText, nullptr);
    EXPECT_EQ(g_windowText->GetWidth(), c.textW);
    // The newest entry of the font log is the font this instruction made.
    const auto& font = tg::GlyphFontLog().back();
    EXPECT_EQ(font.height, c.fontHeight);
    EXPECT_EQ(font.IsVertical(), c.vertical);
    if (c.type == WINDOW_BOTTOM) {
        // A plain copy of the window, alpha and all.
        for (auto [x, y] : {std::pair{0, 0}, {400, 100}, {757, 162}})
            EXPECT_EQ(g_windowText->GetPixel(x, y), g_windowImage->GetPixel(x, y));
    }
    if (c.type == WINDOW_VERTICAL) {
        // x of the page's first column. Columns run from right to left, 42 apart: 712, 670, 628.
        EXPECT_EQ(g_scenario->textX, 712);
        EXPECT_EQ(g_scenario->lineCount, 0);
        ASSERT_NE(cdib[CDIB_PAGE_SCENE], nullptr);
        EXPECT_EQ(Rgb(cdib[CDIB_PAGE_SCENE]->GetPixel(400, 300)), UNDER);
    } else {
        EXPECT_EQ(g_scenario->textX, 100);
        EXPECT_EQ(g_scenario->lineCount, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowTypeSwitchTest,
    ::testing::Values(
        TypeCase{"bottom", WINDOW_BOTTOM, WINDOW_W, WINDOW_W, STRIP_W, 276, WINDOW_W, 24, false, MODE_SCRIPT},
        TypeCase{"vertical", WINDOW_VERTICAL, PAGE_W, PAGE_FRAME_W, PAGE_STRIP_W, PAGE_ICON_W, PAGE_W, 22, true,
                 MODE_WINDOW_SHOW},
        TypeCase{"cinema", WINDOW_CINEMA, WINDOW_W, 0, STRIP_W, CINEMA_ICON_W, 0, 22, false, MODE_SCRIPT},
        // Any other value loads the bottom window's pictures but makes no
        // window text.
        TypeCase{"three", 3, WINDOW_W, WINDOW_W, STRIP_W, 276, 0, 24, false, MODE_SCRIPT}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// The setting works as a transparency: the higher the opacity value, the lower the level, and at
// 100 the window is invisible.
struct LevelCase {
    uint8_t opacity;
    uint32_t level;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "opacity " << int(c.opacity); }

class WindowLevelTest : public WindowTypeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WindowLevelTest, ThePageTextCarriesTheWindowLevelWhereThePictureIsNotClear)
{
    StartWith("window_type 1\n", GetParam().opacity);
    driver.RunFrames(1);
    EXPECT_EQ(message::WindowLevel(), static_cast<int>(GetParam().level));
    EXPECT_EQ(g_windowText->GetPixel(10, 10) >> 24, GetParam().level);
    // The level replaces the picture's alpha and is not multiplied with it. At level 128 a product
    // would give 0x40 x 128 / 256 = 32 here.
    EXPECT_EQ(g_windowText->GetPixel(10, 400) >> 24, GetParam().level);  // faint, not clear
    EXPECT_EQ(g_windowText->GetPixel(780, 10) >> 24, 0u);
    // The level goes into the alpha alone; the colour is left undimmed.
    EXPECT_EQ(Rgb(g_windowText->GetPixel(10, 10)), PAGE);
}

// The level is 255 - opacity x 255 / 100 in whole numbers: 50 gives 255 - 127 = 128, and 20 gives
// 255 - 51 = 204.
INSTANTIATE_TEST_SUITE_P(Opacities, WindowLevelTest,
                         ::testing::Values(LevelCase{50, 128}, LevelCase{100, 0}, LevelCase{0, 255},
                                           LevelCase{20, 204}));

// ---- the page window fades in ----

TEST_F(WindowTypeTest, ThePageWindowFadesInOverTheScreen)
{
    StartWith("window_type 1\n", 50);
    driver.RunFrames(1);
    ASSERT_EQ(driver.Mode(), MODE_WINDOW_SHOW);
    // Set between the instruction and the fade's first frame, so that the clearing checked below
    // must come from that frame.
    g_scenario->particlesOn = 1;
    driver.RunFrames(1);  // phase 0
    ASSERT_NE(g_sceneSnapshot, nullptr);
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(g_scenario->particlesOn, 0);
    EXPECT_EQ(Rgb(g_sceneSnapshot->GetPixel(400, 100)), UNDER);
    // The expected end: the screen under the page with the page's text
    // picture laid over it by its alpha.
    CDib* expected = NewPicture(UNDER);
    CDib::AlphaRect(expected, 0, 0, g_windowText, 0, 0, 800, 600);
    const uint32_t windowed = Rgb(expected->GetPixel(10, 10));
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(10, 10)), windowed);

    // Half way the screen is between the two.
    driver.RunFor(200);
    EXPECT_EQ(g_scenario->phase, 1);
    // The whole fade takes about 400 ms, so 200 ms should give a level near 255 x 200 / 400 = 127.
    // The margins allow for whole frames.
    EXPECT_GT(g_scenario->fadeLevel, 100);
    EXPECT_LT(g_scenario->fadeLevel, 155);
    const uint32_t mid = Rgb(cdib[CDIB_SCREEN]->GetPixel(10, 10));
    EXPECT_NE(mid, UNDER);
    EXPECT_NE(mid, windowed);

    const uint64_t rest = RunOut(MODE_WINDOW_SHOW);
    // Together with the 200 ms already run this makes the full fade of about 400 ms, plus a few
    // frames.
    EXPECT_GE(rest, 190u);
    EXPECT_LE(rest, 230u);
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    EXPECT_EQ(g_scenario->windowDrawn, 1);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    // One point in the opaque half, two in the faint half, the second on the bottom row, and one
    // in the clear margin.
    for (auto [x, y] : {std::pair{10, 10}, {10, 400}, {780, 10}, {400, 599}}) {
        EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(x, y), expected->GetPixel(x, y));
        EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)), Rgb(expected->GetPixel(x, y)));
    }
    // The snapshot stays free of the window, because a new page and the page's fade-out are both
    // built from it.
    EXPECT_EQ(Rgb(g_sceneSnapshot->GetPixel(10, 10)), UNDER);
    // No slot of the game holds this picture, so the test frees it.
    delete expected;
    Shot("page-window");
}

TEST_F(WindowTypeTest, CtrlAndSkipEffectsShowThePageWindowAtOnce)
{
    // Round 0 holds Ctrl from before the instruction; round 1 sets skipEffects after it, when the
    // fade is about to begin.
    for (int way = 0; way < 2; ++way) {
        StartWith("window_type 1\n");
        if (way == 0) driver.HoldCtrl(true);
        driver.RunFrames(1);
        if (way == 1) g_scenario->skipEffects = 1;
        // A normal fade needs about 400 ms; here five frames and 40 ms must do.
        EXPECT_LE(RunOut(MODE_WINDOW_SHOW, 5), 40u);
        EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(10, 10)), PAGE);
        EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(10, 10)), PAGE);
        EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(780, 10)), UNDER);
        driver.HoldCtrl(false);
        // The next round starts a new story, so this one is closed first.
        driver.Shutdown();
    }
}

// ---- a new page ----

struct ClearCase {
    const char* name;
    uint8_t opacity;
    // Bytes and not bools, so that a case can pass 2.
    uint8_t skip, autoMode;
    uint32_t atWindow;  // the page's upper half
    // Expected colours in the skip and auto cells. Both lie in the clear margin, where the scene
    // shows unless a button is lit.
    uint32_t atSkip, atAuto;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class PageClearTest : public WindowTypeTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(PageClearTest, ANewPageIsTheSceneWithTheEmptyWindow)
{
    const ClearCase& c = GetParam();
    StartPage(c.opacity);
    delete g_sceneSnapshot;
    // The snapshot and the old page get different colours. OTHER in the result shows that the new
    // page was built from the snapshot; WHITE would mean that the old page's text had been kept.
    g_sceneSnapshot = NewPicture(OTHER);
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, WHITE);  // the old page
    g_scenario->textX = 500;
    g_scenario->lineCount = 7;
    g_scenario->skipMode = c.skip;
    g_scenario->autoMode = c.autoMode;
    // Emptied, so that the full-screen area found below must come from the handler.
    g_app->dirtyRect = {0, 0, 0, 0};
    Exec("page_clear", &CScenario::OpPageClear);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->textX, 712);
    EXPECT_EQ(g_scenario->lineCount, 0);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(10, 10)), c.atWindow);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(780, 10)), OTHER);
    // Skip (cell of button 1) and auto (button 2), 2 left of and 1 above
    // their places in the strip.
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(766, 165)), c.atSkip);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(790, 204)), c.atSkip);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(766, 206)), c.atAuto);
    // One pixel left of the lit cell, where the highlight must have ended.
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(765, 206)), OTHER);
    for (auto [x, y] : {std::pair{10, 10}, {766, 165}, {766, 206}})
        EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(x, y), cdib[CDIB_SCENE]->GetPixel(x, y));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageClearTest,
    ::testing::Values(ClearCase{"opaque", 0, 0, 0, PAGE, OTHER, OTHER},
                      ClearCase{"invisible", 100, 0, 0, OTHER, OTHER, OTHER},
                      ClearCase{"skip", 0, 1, 0, PAGE, PAGE_LIT, OTHER},
                      ClearCase{"auto", 0, 0, 1, PAGE, OTHER, PAGE_LIT},
                      ClearCase{"both", 0, 1, 1, PAGE, PAGE_LIT, PAGE_LIT},
                      // Only the value 1 lights a button.
                      ClearCase{"skip_two", 0, 2, 2, PAGE, OTHER, OTHER}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

// ---- the page drawn again ----

struct Column {
    int x, y;
};

struct RedrawCase {
    const char* name;
    std::vector<std::string> entries;  // the newest entries, oldest first
    std::vector<Column> at;            // each white character of the page
    // Where the next character would go once the page is written.
    int16_t textX, textY;
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

// The places of n characters in one column, 22 apart: Down(2, 712) gives (712, 12) and (712, 34).
std::vector<Column> Down(int n, int x, int y0 = 12)
{
    std::vector<Column> out;
    for (int i = 0; i < n; ++i) out.push_back({x, y0 + 22 * i});
    return out;
}
// Takes the first list by value, so the second is added to a copy.
std::vector<Column> Then(std::vector<Column> a, const std::vector<Column>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PageRedrawTest : public WindowTypeTest, public ::testing::WithParamInterface<RedrawCase> {
protected:
    // The page after a restored scene: the composite holds the scene, the
    // store the page's lines after an older one.
    void Redraw(const std::vector<std::string>& entries)
    {
        StartPage(0);
        delete cdib[CDIB_COMPOSITE];
        cdib[CDIB_COMPOSITE] = NewPicture(RESTORED);
        // An older entry that does not belong to the page. With two page entries the count is 3
        // and lineCount 2, so the page begins at entry 3 - 2 = 1 and this text must not be drawn.
        SetEntry(0, Chars(3, 200));
        for (size_t i = 0; i < entries.size(); ++i) SetEntry(static_cast<int>(i) + 1, entries[i]);
        g_app->backlogCount = static_cast<int32_t>(entries.size()) + 1;
        g_scenario->lineCount = static_cast<uint8_t>(entries.size());
        // A position away from the page's start. With no lines to write, textX still returns to
        // 712 while textY keeps this 300.
        g_scenario->textX = 300;
        g_scenario->textY = 300;
        tg::ClearGlyphDrawLog();
        Exec("page_redraw", &CScenario::OpPageRedraw);
    }
};

TEST_P(PageRedrawTest, ThePageIsWrittenAgainFromTheBacklog)
{
    const RedrawCase& c = GetParam();
    Redraw(c.entries);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    const auto white = DrawsIn(WHITE);
    // Stops the test on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(white.size(), c.at.size());
    for (size_t i = 0; i < white.size(); ++i) {
        EXPECT_EQ(white[i].x, c.at[i].x) << i;
        EXPECT_EQ(white[i].y, c.at[i].y) << i;
        EXPECT_EQ(white[i].kind, platform::GlyphDrawKind::Bold);
        EXPECT_TRUE(white[i].vertical);
    }
    // Eight dark copies around each character.
    EXPECT_EQ(DrawsIn(DARK).size(), 8 * c.at.size());
    EXPECT_EQ(g_scenario->textX, c.textX);
    EXPECT_EQ(g_scenario->textY, c.textY);
}

// After an entry textX moves one column left and textY stays below the last character: three
// characters in the column at 670 end at x 628, y 12 + 3 x 22 = 78. In the full column case the
// 23rd character already moves on to 670 and the entry's end to 628, so 670 stays empty. The
// page-end mark draws nothing and takes no room. The extra glyph moves the text down by 24: 12 +
// 22 + 24 = 58.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRedrawTest,
    ::testing::Values(
        RedrawCase{"no_lines", {}, {}, 712, 300},
        RedrawCase{"two_entries", {Chars(2), Chars(3, 10)}, Then(Down(2, 712), Down(3, 670)), 628, 78},
        // 30 characters: a column of 23 and 7 in the next.
        RedrawCase{"thirty", {Chars(30)}, Then(Down(23, 712), Down(7, 670)), 628, 166},
        // A full column leaves the entry in a fresh one, which the next
        // entry passes by.
        RedrawCase{"full_column", {Chars(23), Chars(1, 40)}, Then(Down(23, 712), Down(1, 628)), 586, 34},
        RedrawCase{"page_end_mark", {Chars(2) + "\x81\xAB" + Chars(1, 10)}, Down(3, 712), 670, 78},
        RedrawCase{"line_break", {Chars(1) + "\xA1\xE7" + Chars(1, 10)}, Then(Down(1, 712), Down(1, 670)), 628,
                   34},
        RedrawCase{"single_byte", {"a" + Chars(1)}, Down(2, 712), 670, 56},
        RedrawCase{"extra_glyph", {Chars(1) + "\x81\xE8" "02" + Chars(1, 10)}, {{712, 12}, {712, 58}}, 670, 80}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

TEST_F(PageRedrawTest, TheRestoredSceneIsKeptAndTheWindowLaidOverIt)
{
    Redraw({Chars(1)});
    ASSERT_NE(cdib[CDIB_PAGE_SCENE], nullptr);
    EXPECT_EQ(Rgb(cdib[CDIB_PAGE_SCENE]->GetPixel(10, 10)), RESTORED);
    EXPECT_EQ(Rgb(g_sceneSnapshot->GetPixel(10, 10)), RESTORED);
    // Two separate pictures with the same content, so replacing one leaves the other valid.
    EXPECT_NE(cdib[CDIB_PAGE_SCENE], g_sceneSnapshot);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(10, 10)), PAGE);
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(780, 10)), RESTORED);
    // The middle of the first character's 22-pixel cell, where the glyph has to cover the page's
    // colour.
    EXPECT_TRUE(NearWhite(cdib[CDIB_COMPOSITE]->GetPixel(712 + 11, 12 + 11)));
}

TEST_F(PageRedrawTest, SkipAndAutoAreLitOnTheCompositeAndTheScene)
{
    StartPage(0);
    delete cdib[CDIB_COMPOSITE];
    cdib[CDIB_COMPOSITE] = NewPicture(RESTORED);
    // A colour of its own for the scene: the handler lights the two cells on it but must not lay
    // the page over it, as the check at (10, 10) confirms.
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, OTHER);
    // No lines, so the buttons are drawn without any text and the glyph log stays empty.
    g_scenario->lineCount = 0;
    g_scenario->skipMode = 1;
    g_scenario->autoMode = 1;
    Exec("page_redraw", &CScenario::OpPageRedraw);
    for (CDib* picture : {cdib[CDIB_COMPOSITE], cdib[CDIB_SCENE]}) {
        EXPECT_EQ(Rgb(picture->GetPixel(770, 170)), PAGE_LIT);
        EXPECT_EQ(Rgb(picture->GetPixel(770, 220)), PAGE_LIT);
    }
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(10, 10)), OTHER);
    EXPECT_TRUE(tg::GlyphDrawLog().empty());
}

TEST_F(PageRedrawTest, TheExtraGlyphGoesBelowItsCharacter)
{
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // 0 and 2 would become part of \xE8.
    Redraw({Chars(1) + "\x81\xE8" "02"});
    // At (x - 2, y + 22) after the character: (710, 56).
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(710, 56)), GAIJI_COLOUR & 0xFFFFFF);
    // The far corner of a 24 x 24 picture: 710 + 23 and 56 + 23. The next two points lie just
    // outside it.
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(733, 79)), GAIJI_COLOUR & 0xFFFFFF);
    EXPECT_NE(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(709, 56)), GAIJI_COLOUR & 0xFFFFFF);
    EXPECT_NE(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(710, 80)), GAIJI_COLOUR & 0xFFFFFF);
}

TEST_F(PageRedrawTest, CommandsRunAgainAndAVoiceHoldsNothingUp)
{
    // Even with this set, the loop sound's name has to be recorded.
    g_config.seOff = 1;
    Redraw({"#b(2)rain#" + Chars(1) + "#v(0)hro0001#" + Chars(1, 5)});
    EXPECT_STREQ(g_app->loopSeName, "rain.ogg");
    EXPECT_STREQ(g_scenario->pendingVoice, "hro0001.ogg");
    // The voice's name is stored but nothing is queued, so the redraw finishes in one call with
    // both characters written.
    EXPECT_EQ(g_scenario->voiceQueued, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(DrawsIn(WHITE).size(), 2u);
}

TEST_F(PageRedrawTest, TheRubyReadingGoesBesideTheColumn)
{
    Redraw({"<" + Chars(2) + "<" + Chars(2, 10) + ">" + Chars(1, 20)});
    std::vector<tg::GlyphDrawRecord> reading;
    for (const auto& r : DrawsIn(WHITE))
        if (r.height == 12) reading.push_back(r);
    // Column x + 43; from y 14 to 56, four bytes: 14 + 21 - 12.
    ASSERT_EQ(reading.size(), 2u);
    EXPECT_EQ(reading[0].x, 755);
    EXPECT_EQ(reading[0].y, 23);
    EXPECT_EQ(reading[1].x, 755);
    // The second character of the reading follows 12 below the first: 23 + 12 = 35.
    EXPECT_EQ(reading[1].y, 35);
    // Index 10 is the first character of the reading's text, so the reading was drawn here and not
    // the base text, which starts at index 0.
    EXPECT_EQ(CharIndex(reading[0].code), 10);
}

TEST_F(PageRedrawTest, LinesBeyondTheStoreAndFullFieldsAreReadWithinBounds)
{
    StartPage(0);
    delete cdib[CDIB_COMPOSITE];
    cdib[CDIB_COMPOSITE] = NewPicture(RESTORED);
    // Entry 0 fills all 256 bytes; entry 1 follows it in memory.
    std::memcpy(g_app->backlogText[0], Chars(128, 0).data(), 256);
    // A walk that ran on past entry 0 would draw this character, whose index is above the 127 that
    // entry 0 ends with.
    SetEntry(1, Chars(1, 300));
    g_app->backlogCount = 1;
    // The page would begin at entry 1 - 3 = -2, so the handler has to pass over the indexes below
    // 0.
    g_scenario->lineCount = 3;  // two lines before the store's start
    tg::ClearGlyphDrawLog();
    Exec("page_redraw", &CScenario::OpPageRedraw);
    const auto white = DrawsIn(WHITE);
    EXPECT_EQ(white.size(), 127u);  // the walk reads 255 bytes: the last lead byte has no trail
    for (const auto& r : white) EXPECT_LT(CharIndex(r.code), 128);
    // The lines passed over use up no column; the text still begins in the first.
    EXPECT_EQ(white.front().x, 712);
}

// ---- the page fades out ----

TEST_F(WindowTypeTest, ThePageFadesOffTheScene)
{
    StartPage(0);
    delete g_sceneSnapshot;
    g_sceneSnapshot = NewPicture(OTHER);
    // The fade has to start from the page in the composite picture and not from what the screen
    // holds, so the screen gets a colour that belongs to neither end.
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, WHITE);
    g_scenario->textX = 100;
    Exec("page_fade 300", &CScenario::OpPageFade);
    EXPECT_EQ(g_app->mode, MODE_PAGE_FADE);
    // The handler itself resets the column, before a frame of the fade has run.
    EXPECT_EQ(g_scenario->textX, 712);
    driver.RunFrames(1);  // phase 0
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(Rgb(cdib[CDIB_SCENE]->GetPixel(10, 10)), OTHER);
    // The first frame prepares both ends: the bare scene as the goal and the scene with the empty
    // page as the start.
    EXPECT_EQ(Rgb(cdib[CDIB_COMPOSITE]->GetPixel(10, 10)), PAGE);
    driver.RunFor(150);
    const uint32_t mid = Rgb(cdib[CDIB_SCREEN]->GetPixel(10, 10));
    EXPECT_NE(mid, OTHER);
    EXPECT_NE(mid, PAGE);
    const uint64_t rest = RunOut(MODE_PAGE_FADE);
    // 150 ms have passed, so the rest brings the fade to its 300 ms plus a few frames.
    EXPECT_GE(rest, 140u);
    EXPECT_LE(rest, 180u);
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(10, 10)), OTHER);
}

struct QuickFadeCase {
    const char* name;
    int32_t duration;
    uint8_t skipMode;
    bool ctrl;
};
void PrintTo(const QuickFadeCase& c, std::ostream* os) { *os << c.name; }

class PageFadeAtOnceTest : public WindowTypeTest, public ::testing::WithParamInterface<QuickFadeCase> {};

TEST_P(PageFadeAtOnceTest, ShowsTheBareSceneAtOnce)
{
    const QuickFadeCase& c = GetParam();
    StartPage(0);
    delete g_sceneSnapshot;
    g_sceneSnapshot = NewPicture(OTHER);
    g_scenario->skipMode = c.skipMode;
    if (c.ctrl) driver.HoldCtrl(true);
    Exec("page_fade " + std::to_string(c.duration), &CScenario::OpPageFade);
    driver.RunFrames(2);  // phase 0, phase 1
    // The second frame has already ended the fade, whatever the duration; the third one leaves the
    // mode.
    EXPECT_EQ(g_scenario->phase, 2);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(10, 10)), OTHER);
    driver.RunFrames(1);
    EXPECT_NE(driver.Mode(), MODE_PAGE_FADE);
    driver.HoldCtrl(false);
}

// The first two cases ask for 1000 ms, more than the frames run here, so the skip must end the
// fade. The last two have no skip and rest on the duration alone.
INSTANTIATE_TEST_SUITE_P(Cases, PageFadeAtOnceTest,
                         ::testing::Values(QuickFadeCase{"skip_mode", 1000, 1, false},
                                           QuickFadeCase{"ctrl", 1000, 0, true},
                                           QuickFadeCase{"zero", 0, 0, false},
                                           QuickFadeCase{"negative", -5, 0, false}),
                         [](const ::testing::TestParamInfo<QuickFadeCase>& info) { return info.param.name; });

// ---- the bottom window comes off ----

TEST_F(WindowTypeTest, HidingTheWindowRestoresItsAreaFromTheScene)
{
    // No window_type instruction, so the window is the bottom one the story starts with.
    StartWith("");
    driver.RunFrames(1);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, WHITE);
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, OTHER);
    g_scenario->windowDrawn = 1;
    Exec("window_hide", &CScenario::OpWindowHide);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    // The window is 758 x 163, so the area ends at x 21 + 758 = 779 and y 437 + 163 = 600. Both
    // are exclusive: (778, 599) is restored and x 779 is not.
    const platform::RECT area = {21, 437, 21 + WINDOW_W, 437 + WINDOW_H};
    EXPECT_EQ(g_app->dirtyRect.left, area.left);
    EXPECT_EQ(g_app->dirtyRect.top, area.top);
    EXPECT_EQ(g_app->dirtyRect.right, area.right);
    EXPECT_EQ(g_app->dirtyRect.bottom, area.bottom);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(21, 437)), OTHER);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(778, 599)), OTHER);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(20, 437)), WHITE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(21, 436)), WHITE);
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(779, 500)), WHITE);
}

TEST_F(WindowTypeTest, HidingWithoutAWindowTextCopiesNothing)
{
    // Type 2 leaves the window text without a size, and the area to restore takes its size from
    // there.
    StartWith("window_type 2\n");
    ASSERT_TRUE(RunUntilMode(MODE_WAIT_CLICK));
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, WHITE);
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, OTHER);
    Exec("window_hide", &CScenario::OpWindowHide);
    // A point that the bottom window would cover, so a copy of the usual area would show here.
    EXPECT_EQ(Rgb(cdib[CDIB_SCREEN]->GetPixel(400, 500)), WHITE);
    EXPECT_EQ(g_app->dirtyRect.right - g_app->dirtyRect.left, 0);
}

}  // namespace
}  // namespace msgtest
