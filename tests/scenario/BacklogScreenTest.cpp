// The back-log screen in the running game: which entries it opens on, the
// scroll buttons, the keys and the wheel, the layout of speakers and texts
// in the glyph log (centring mark, down arrow, line breaks, wraps, extra
// glyphs, ruby, commands), the voice replay on voice channel 0, the way
// back to the return mode, and fields that fill their 256 bytes.
#include "tests/scenario/MessageFixture.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <map>

#include "platform/headless/AudioCapture.h"
#include "scenario/BacklogScreen.h"
#include "scenario/MessageText.h"
#include "app/ScreenKit.h"
#include "sound/Channels.h"
#include "sound/SoundKind.h"
#include "tools/fixtures/OggWriter.h"

namespace msgtest {
namespace {

// Colours of the fixture pictures (0x00RRGGBB).
constexpr uint32_t SCENE = 0x305020;
constexpr uint32_t SCREEN_COPY = 0x102040;
constexpr uint32_t BASE = 0x404060;
constexpr uint32_t ICON = 0xE0E000;
constexpr uint32_t ICON_LIT = 0x00E0E0;
constexpr uint32_t LINE_UP = 0xE00001;
constexpr uint32_t LINE_DOWN = 0xE00002;
constexpr uint32_t PAGE_UP = 0xE00003;
constexpr uint32_t PAGE_DOWN = 0xE00004;
constexpr uint32_t CLOSE = 0xE00005;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;

// A game mode without a handler: the screen goes back to it and nothing runs.
constexpr GameMode IDLE_MODE = 7;

constexpr int ITEM_LINE_UP = CBacklog::ITEM_LINE_UP;
constexpr int ITEM_LINE_DOWN = CBacklog::ITEM_LINE_DOWN;
constexpr int ITEM_PAGE_UP = CBacklog::ITEM_PAGE_UP;
constexpr int ITEM_PAGE_DOWN = CBacklog::ITEM_PAGE_DOWN;
constexpr int ITEM_CLOSE = CBacklog::ITEM_CLOSE;

// The index into Chars() of a two-byte code.
int CharIndex(uint16_t code) { return ((code >> 8) - 0xB0) * 94 + ((code & 0xFF) - 0xA1); }

// Entry i's text: two characters of its own.
std::string EntryText(int i) { return Chars(2, 2 * i); }

class BacklogScreenTest : public MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        for (const char* sub : {"se", "voice"}) std::filesystem::create_directories(dir / sub);
        WriteBacklogPictures();
        OggSpec tone;
        tone.frames = 44100 / 2;
        for (const char* name : {"sys_a002.ogg", "sys_010.ogg"}) WriteOggFile((dir / "se" / name).string(), tone);
        tone.frames = 44100 * 3;
        for (const char* name : {"hro0001.ogg", "mob0002.ogg"}) WriteOggFile((dir / "voice" / name).string(), tone);
    }

    // The base picture covers the entries' region opaquely and leaves the
    // button column and the bottom rows to the scene; the parts sheet
    // holds every cell in a colour of its own.
    void WriteBacklogPictures()
    {
        std::vector<uint32_t> base(800 * 600, 0);
        for (int y = 0; y < 580; ++y)
            for (int x = 0; x < 750; ++x) base[size_t(y) * 800 + x] = 0xFF000000u | BASE;
        WriteBmp32("backlog_base.bmp", 800, 600, base);
        constexpr int W = 51, H = 114;
        std::vector<uint32_t> parts(size_t(W) * H, 0);
        auto cell = [&](int x0, int y0, int w, int h, uint32_t colour) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) parts[size_t(y) * W + x] = 0xFF000000u | colour;
        };
        cell(0, 0, 19, 37, PAGE_UP);
        cell(0, 37, 19, 20, LINE_UP);
        cell(0, 57, 19, 20, LINE_DOWN);
        cell(0, 77, 19, 37, PAGE_DOWN);
        cell(19, 0, 14, 14, CLOSE);
        cell(19, 14, 32, 24, ICON);
        cell(19, 38, 32, 24, ICON_LIT);
        WriteBmp32("backlog_p.bmp", W, H, parts);
    }

    // The game in a mode of its own with a store of `count` entries; the
    // frame on screen kept as the opener keeps it.
    void StartGame(int count)
    {
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = IDLE_MODE;
        driver.RunFrames(1);
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, SCENE);
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCREEN_COPY);
        for (int i = 0; i < count && i < APP_BACKLOG_ENTRIES; ++i) SetEntry(i, EntryText(i));
        g_app->backlogCount = count;
        driver.MoveMouse(400, 590);  // on no item
    }
    void SetEntry(int i, const std::string& text, const std::string& speaker = "", const std::string& voice = "")
    {
        std::memset(g_app->backlogText[i], 0, APP_BACKLOG_ENTRY_SIZE);
        std::memset(g_app->backlogSpeaker[i], 0, APP_BACKLOG_ENTRY_SIZE);
        std::memset(g_app->backlogVoice[i], 0, APP_BACKLOG_ENTRY_SIZE);
        std::memcpy(g_app->backlogText[i], text.data(), std::min<size_t>(text.size(), APP_BACKLOG_ENTRY_SIZE));
        std::memcpy(g_app->backlogSpeaker[i], speaker.data(), std::min<size_t>(speaker.size(), APP_BACKLOG_ENTRY_SIZE));
        std::memcpy(g_app->backlogVoice[i], voice.data(), std::min<size_t>(voice.size(), APP_BACKLOG_ENTRY_SIZE));
    }
    // Opens the screen as the window buttons do and runs its fade-in.
    void Open()
    {
        delete g_screenCopy;
        g_screenCopy = new CDib();
        g_screenCopy->Create(nullptr, 800, 600, 32);
        g_screenCopy->FillRect(0, 0, 800, 600, SCREEN_COPY);
        g_app->returnMode = IDLE_MODE;
        g_app->mode = MODE_BACKLOG;
        tg::ClearGlyphDrawLog();
        ASSERT_TRUE(driver.RunFrames(1) == 1);
        ASSERT_NE(g_backlogScreen, nullptr);
        for (int i = 0; i < 400 && Screen().state != CBacklog::STATE_INTERACT; ++i) driver.RunFrames(1);
        ASSERT_EQ(Screen().state, CBacklog::STATE_INTERACT);
    }
    static CBacklog& Screen() { return *g_backlogScreen; }

    platform::RECT Rect(int item) const { return g_backlogScreen->hitRects[item - 1]; }
    void Hover(int item)
    {
        const platform::RECT r = Rect(item);
        driver.MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        driver.RunFrames(2);
    }
    void HoverNothing()
    {
        driver.MoveMouse(400, 590);
        driver.RunFrames(2);
    }
    // Hovers the item, then clicks it; the interface sound channel is
    // emptied first, so that it tells whether the click played a sound.
    void ClickItem(int item)
    {
        Hover(item);
        DeleteInterfaceSound();
        tg::ClearGlyphDrawLog();
        const platform::RECT r = Rect(item);
        driver.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        driver.RunFrames(1);
    }

    // Which entry each of the four rows shows, from the white characters
    // drawn since the log was cleared (-1 for a row without text).
    static std::vector<int> ShownRows()
    {
        std::vector<int> rows(4, -1);
        for (const auto& r : DrawsIn(WHITE)) {
            const int row = (r.y - 42) / 150;
            if (row >= 0 && row < 4 && rows[row] < 0) rows[row] = CharIndex(r.code) / 2;
        }
        return rows;
    }
    // Frames until the screen has closed (false after maxFrames).
    bool RunUntilClosed(int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (driver.Mode() == IDLE_MODE) return true;
            driver.RunFrames(1);
        }
        return false;
    }
    void Shot(const std::string& name) const
    {
        const char* folder = std::getenv("VN_BACKLOG_SHOTS");
        if (folder == nullptr || *folder == 0) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng(std::string(folder) + "/" + name + ".png", reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }
};

// ---- opening ----

struct OpenCase {
    const char* name;
    int count;
    int32_t top;
    int32_t maxTop;
    std::vector<int> rows;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class BacklogOpenTest : public BacklogScreenTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BacklogOpenTest, OpensOnTheNewestEntriesButTheLineOnScreen)
{
    const OpenCase& c = GetParam();
    StartGame(c.count);
    Open();
    EXPECT_EQ(Screen().topEntry, c.top);
    EXPECT_EQ(Screen().maxTop, c.maxTop);
    EXPECT_EQ(Screen().lastEntry, c.count - 1);
    EXPECT_EQ(Screen().lastEntryWheel, c.count - 1);
    EXPECT_EQ(ShownRows(), c.rows);
    // The fade ends on the composed picture: base, text, no icons.
    EXPECT_EQ(ScreenPixel(40, 140), BASE);
    EXPECT_EQ(ScreenPixel(780, 300), SCENE);
    EXPECT_EQ(ScreenPixel(780, 590), SCENE);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BacklogOpenTest,
    ::testing::Values(OpenCase{"ten", 10, 5, 5, {5, 6, 7, 8}}, OpenCase{"five", 5, 0, 0, {0, 1, 2, 3}},
                      OpenCase{"four", 4, 0, -1, {0, 1, 2, 3}}, OpenCase{"three", 3, 0, -2, {0, 1, 2, -1}},
                      OpenCase{"one", 1, 0, -4, {0, -1, -1, -1}}, OpenCase{"none", 0, 0, -5, {-1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(BacklogScreenTest, CtrlSkipsTheFadeIn)
{
    StartGame(6);
    g_app->returnMode = IDLE_MODE;
    g_app->mode = MODE_BACKLOG;
    driver.RunFrames(1);
    driver.HoldCtrl(true);
    driver.RunFrames(1);
    EXPECT_EQ(Screen().state, CBacklog::STATE_INTERACT);
    EXPECT_EQ(g_mouse->ctrl, 0);
    EXPECT_EQ(ScreenPixel(40, 140), BASE);
    driver.HoldCtrl(false);
}

TEST_F(BacklogScreenTest, TheFadeInRunsFromTheKeptFrame)
{
    StartGame(6);
    delete g_screenCopy;
    g_screenCopy = new CDib();
    g_screenCopy->Create(nullptr, 800, 600, 32);
    g_screenCopy->FillRect(0, 0, 800, 600, SCREEN_COPY);
    g_app->returnMode = IDLE_MODE;
    g_app->mode = MODE_BACKLOG;
    driver.RunFrames(3);
    ASSERT_EQ(Screen().state, CBacklog::STATE_FADE_IN);
    const uint32_t mid = ScreenPixel(40, 141);
    EXPECT_NE(mid, BASE);
    EXPECT_NE(mid, SCREEN_COPY);
}

// ---- scrolling ----

TEST_F(BacklogScreenTest, ButtonsScrollWithinTheStore)
{
    StartGame(10);
    Open();
    struct Step {
        int item;
        int32_t top;
        bool sound;
    };
    const Step steps[] = {
        {ITEM_PAGE_DOWN, 5, false},  // already at the newest
        {ITEM_LINE_DOWN, 5, false},
        {ITEM_PAGE_UP, 1, true},
        {ITEM_PAGE_UP, 0, true},
        {ITEM_PAGE_UP, 0, false},
        {ITEM_LINE_UP, 0, false},
        {ITEM_LINE_DOWN, 1, true},
        {ITEM_PAGE_DOWN, 5, true},
        {ITEM_LINE_UP, 4, true},
    };
    for (const Step& s : steps) {
        ClickItem(s.item);
        EXPECT_EQ(Screen().topEntry, s.top) << s.item;
        EXPECT_EQ(g_se[0] != nullptr, s.sound) << s.item;
        // The page is drawn again at the new place whether it moved or not.
        EXPECT_EQ(ShownRows(), (std::vector<int>{s.top, s.top + 1, s.top + 2, s.top + 3})) << s.item;
        EXPECT_EQ(Screen().hoverItem, 0);
    }
}

TEST_F(BacklogScreenTest, FewEntriesDoNotScroll)
{
    for (int count : {3, 4}) {
        StartGame(count);
        Open();
        for (int item : {ITEM_LINE_UP, ITEM_LINE_DOWN, ITEM_PAGE_UP, ITEM_PAGE_DOWN}) {
            Hover(item);
            EXPECT_EQ(ScreenPixel(Rect(item).left + 5, Rect(item).top + 5), SCENE);  // no highlight
            ClickItem(item);
            EXPECT_EQ(Screen().topEntry, 0);
            EXPECT_EQ(g_se[0], nullptr);
            EXPECT_TRUE(tg::GlyphDrawLog().empty());
        }
        driver.Wheel(-1);
        driver.RunFrames(1);
        EXPECT_EQ(Screen().topEntry, 0);
        driver.Shutdown();
    }
}

TEST_F(BacklogScreenTest, FiveEntriesShowTheButtonsButStayPut)
{
    StartGame(5);
    Open();
    ClickItem(ITEM_LINE_DOWN);
    EXPECT_EQ(Screen().topEntry, 0);
    EXPECT_EQ(g_se[0], nullptr);
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3}));
    // With count - 1 = 4 the wheel does not scroll.
    driver.Wheel(1);
    driver.Wheel(-1);
    driver.RunFrames(1);
    EXPECT_EQ(Screen().topEntry, 0);
}

TEST_F(BacklogScreenTest, EnterActsOnTheItemUnderTheCursor)
{
    StartGame(10);
    Open();
    Hover(ITEM_LINE_UP);
    DeleteInterfaceSound();
    driver.PressKey(platform::VK_RETURN);
    driver.RunFrames(1);
    EXPECT_EQ(Screen().topEntry, 4);
    EXPECT_NE(g_se[0], nullptr);
    // Enter over no item does nothing.
    HoverNothing();
    driver.RunFor(40);
    driver.PressKey(platform::VK_RETURN);
    driver.RunFrames(1);
    EXPECT_EQ(Screen().topEntry, 4);
    EXPECT_EQ(Screen().state, CBacklog::STATE_INTERACT);
}

TEST_F(BacklogScreenTest, TheWheelScrollsOneEntryAndRedrawsAtOnce)
{
    StartGame(12);
    Open();
    struct Turn {
        int notches;
        int32_t top;
    };
    const Turn turns[] = {{1, 6}, {1, 5}, {-1, 6}, {-1, 7}, {-1, 7}, {1, 6}};
    for (const Turn& t : turns) {
        tg::ClearGlyphDrawLog();
        driver.Wheel(t.notches);
        driver.DrainMessages();
        EXPECT_EQ(Screen().topEntry, t.top) << t.notches;
        EXPECT_EQ(ShownRows(), (std::vector<int>{t.top, t.top + 1, t.top + 2, t.top + 3}));
        EXPECT_EQ(Screen().hoverItem, 1);
        EXPECT_EQ(Screen().lastHover, 0);
        driver.RunFrames(1);  // the page with its icons again
    }
    // Not during the fades.
    Screen().state = CBacklog::STATE_FADE_IN;
    driver.Wheel(1);
    driver.DrainMessages();
    EXPECT_EQ(Screen().topEntry, 6);
}

TEST_F(BacklogScreenTest, ButtonsLightUnderTheCursor)
{
    StartGame(10);
    Open();
    const std::pair<int, uint32_t> lit[] = {
        {ITEM_LINE_UP, LINE_UP}, {ITEM_LINE_DOWN, LINE_DOWN}, {ITEM_PAGE_UP, PAGE_UP},
        {ITEM_PAGE_DOWN, PAGE_DOWN}, {ITEM_CLOSE, CLOSE},
    };
    for (const auto& [item, colour] : lit) {
        Hover(item);
        EXPECT_EQ(ScreenPixel(Rect(item).left + 5, Rect(item).top + 5), colour) << item;
        HoverNothing();
        EXPECT_EQ(ScreenPixel(Rect(item).left + 5, Rect(item).top + 5), SCENE) << item;
    }
    // Straight from one button to another: the old one goes dark, the new
    // one stays lit.
    Hover(ITEM_LINE_UP);
    Hover(ITEM_LINE_DOWN);
    EXPECT_EQ(ScreenPixel(Rect(ITEM_LINE_UP).left + 5, Rect(ITEM_LINE_UP).top + 5), SCENE);
    EXPECT_EQ(ScreenPixel(Rect(ITEM_LINE_DOWN).left + 5, Rect(ITEM_LINE_DOWN).top + 5), LINE_DOWN);
    Shot("backlog-hover");
}

// ---- layout ----

class BacklogLayoutTest : public BacklogScreenTest {
protected:
    // Opens with one entry at row 0 (the store holds it and one more).
    void OpenWith(const std::string& text, const std::string& speaker = "")
    {
        StartGame(2);
        SetEntry(0, text, speaker);
        SetEntry(1, "");
        Open();
    }
};

TEST_F(BacklogLayoutTest, SpeakerNameIsCentredOnTheLeft)
{
    OpenWith(Chars(2), Chars(3, 50));
    // Three characters, six bytes: 68 - 2 x 12.
    std::vector<tg::GlyphDrawRecord> name;
    for (const auto& r : tg::GlyphDrawLog())
        if (CharIndex(r.code) >= 50) name.push_back(r);
    ASSERT_EQ(name.size(), 15u);
    const int xs[] = {44, 68, 92};
    for (int c = 0; c < 3; ++c) {
        const int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(name[c * 5 + k].x, xs[c] + corners[k][0]);
            EXPECT_EQ(name[c * 5 + k].y, 10 + corners[k][1]);
            EXPECT_EQ(name[c * 5 + k].colour, BLACK);
        }
        EXPECT_EQ(name[c * 5 + 4].x, xs[c]);
        EXPECT_EQ(name[c * 5 + 4].y, 10);
        EXPECT_EQ(name[c * 5 + 4].colour, WHITE);
    }
    const auto text = DrawsIn(WHITE);
    ASSERT_EQ(text.size(), 5u);  // three of the name, two of the text
    EXPECT_EQ(text[3].x, 84);
    EXPECT_EQ(text[3].y, 42);
    EXPECT_EQ(text[4].x, 108);
}

struct SpeakerCase {
    const char* name;
    const char* speaker;
    uint32_t colour;
    size_t nameDraws;
};
void PrintTo(const SpeakerCase& c, std::ostream* os) { *os << c.name; }

class BacklogSpeakerTest : public BacklogLayoutTest, public ::testing::WithParamInterface<SpeakerCase> {};

TEST_P(BacklogSpeakerTest, TheSpeakerColoursTheText)
{
    const SpeakerCase& c = GetParam();
    OpenWith(Chars(2), c.speaker);
    const auto coloured = DrawsIn(c.colour);
    ASSERT_EQ(coloured.size(), c.nameDraws + 2);
    EXPECT_EQ(coloured[c.nameDraws].x, 84);
    EXPECT_EQ(coloured[c.nameDraws].y, 42);
    // Each text character has its four black copies.
    size_t black = 0;
    for (const auto& r : tg::GlyphDrawLog()) black += r.colour == BLACK;
    EXPECT_EQ(black, 4 * (c.nameDraws + 2));
    // The next entry is white again.
    EXPECT_EQ(Screen().textColor, WHITE);
}

INSTANTIATE_TEST_SUITE_P(
    Speakers, BacklogSpeakerTest,
    ::testing::Values(SpeakerCase{"lead_has_no_name", SPEAKER_HERO, TEXT_COLOR_HERO, 0},
                      SpeakerCase{"heroine", SPEAKER_HEROINE, TEXT_COLOR_HEROINE, 2},
                      SpeakerCase{"other", "\xB0\xA1", WHITE, 1}),
    [](const ::testing::TestParamInfo<SpeakerCase>& info) { return info.param.name; });

TEST_F(BacklogLayoutTest, TheCentringMarkCentresTheLineInItsOwnColour)
{
    // Ten bytes: 378 - 4 x 13 = 326, each character 8 pixels left of the pen.
    OpenWith(std::string("\x81\xA6") + Chars(4));
    const auto draws = tg::GlyphDrawLog();
    ASSERT_EQ(draws.size(), 5u);  // no outline copies
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].colour, 0xF000FFu);
        EXPECT_EQ(draws[i].x, 318 + 24 * static_cast<int>(i));
        EXPECT_EQ(draws[i].y, 66);
    }
    EXPECT_EQ(draws[0].code, 0x81A6);
}

struct WrapCase {
    const char* name;
    std::string text;
    // (x, y) of every white character, in order.
    std::vector<std::pair<int, int>> at;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::pair<int, int>> Line(int n, int y, int x0 = 84)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.push_back({x0 + 24 * i, y});
    return out;
}
std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BacklogWrapTest : public BacklogLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(BacklogWrapTest, TextIsLaidOutInLinesOf46Units)
{
    const WrapCase& c = GetParam();
    OpenWith(c.text);
    const auto white = DrawsIn(WHITE);
    ASSERT_EQ(white.size(), c.at.size());
    for (size_t i = 0; i < white.size(); ++i) {
        EXPECT_EQ(white[i].x, c.at[i].first) << i;
        EXPECT_EQ(white[i].y, c.at[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BacklogWrapTest,
    ::testing::Values(
        WrapCase{"twenty_three_fill_a_line", Chars(23), Line(23, 42)},
        WrapCase{"the_24th_starts_the_next", Chars(24), Join(Line(23, 42), Line(1, 70))},
        // 45 units leave room for one more character, which makes 47.
        WrapCase{"odd_units", "a" + Chars(24),
                 Join(Join({{84, 42}}, Line(23, 42, 96)), Line(1, 70))},
        // A full stop may not begin a line: it ends the first one.
        WrapCase{"line_start_rule", Chars(23) + "\xA1\xA3" + Chars(1, 30),
                 Join(Line(24, 42), Line(1, 70))},
        WrapCase{"line_break", Chars(2) + "\xA1\xE7" + Chars(2, 10), Join(Line(2, 42), Line(2, 70))},
        WrapCase{"down_arrow_is_not_drawn", Chars(1) + "\xA1\xFD" + Chars(1, 10), Line(2, 42)},
        // Single bytes count one unit and advance half a cell.
        WrapCase{"single_bytes", "ab" + Chars(1), {{84, 42}, {96, 42}, {108, 42}}},
        WrapCase{"commands_take_no_room", "#b(1)x#" + Chars(1) + "#f(0)[1]#" + "#qz" + Chars(1, 5),
                 {{84, 42}, {108, 42}, {120, 42}}},
        // An extra glyph advances 26 more and counts 6 units with its
        // character: 7 of them fill 42 units, the 8th character wraps.
        WrapCase{"extra_glyphs", [] {
                     std::string t;
                     for (int i = 0; i < 7; ++i) t += Chars(1, i) + "\x81\xE8" "03";
                     return t + Chars(3, 20);
                 }(),
                 [] {
                     std::vector<std::pair<int, int>> at;
                     for (int i = 0; i < 7; ++i) at.push_back({84 + 50 * i, 42});
                     at.push_back({84 + 350, 42});
                     at.push_back({84 + 374, 42});
                     at.push_back({84, 70});
                     return at;
                 }()}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST_F(BacklogLayoutTest, ExtraGlyphIsDrawnBesideItsCharacter)
{
    OpenWith(Chars(1) + "\x81\xE8" "03" + Chars(1, 1));
    // The cell's 24 columns from six pixels left of the pen, over the
    // character's box.
    EXPECT_NE(ScreenPixel(101, 50), GAIJI_COLOUR & 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(102, 50), GAIJI_COLOUR & 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(125, 42), GAIJI_COLOUR & 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(126, 50), BASE);
    EXPECT_EQ(ScreenPixel(110, 66), BASE);
    const auto white = DrawsIn(WHITE);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[1].x, 84 + 24 + 26);
}

TEST_F(BacklogLayoutTest, RubyReadingGoesSmallOverItsBase)
{
    OpenWith("<" + Chars(2) + "<" + Chars(2, 10) + ">" + Chars(1, 20));
    const auto& log = tg::GlyphDrawLog();
    std::vector<tg::GlyphDrawRecord> reading;
    for (const auto& r : log)
        if (r.height == 12) reading.push_back(r);
    // Base from 84 to 132; four reading bytes: 84 + 24 - 12 - 6.
    ASSERT_EQ(reading.size(), 4u);
    const int xs[] = {90, 90, 102, 102};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reading[i].x, xs[i]);
        EXPECT_EQ(reading[i].y, 42 - 12 + 2);
        EXPECT_EQ(reading[i].colour, BLACK);
        EXPECT_EQ(CharIndex(reading[i].code), 10 + i / 2);
    }
    const auto white = DrawsIn(WHITE);
    ASSERT_EQ(white.size(), 3u);
    EXPECT_EQ(white[2].x, 132);
    EXPECT_EQ(white[2].height, 24);
}

TEST_F(BacklogLayoutTest, ASizeCommandHoldsForTheRestOfTheDrawing)
{
    StartGame(3);
    SetEntry(0, "#s18#" + Chars(2));
    SetEntry(1, Chars(1, 10));
    SetEntry(2, "");
    Open();
    const auto white = DrawsIn(WHITE);
    ASSERT_EQ(white.size(), 3u);
    EXPECT_EQ(white[0].height, 18);
    EXPECT_EQ(white[1].x, 84 + 18);
    EXPECT_EQ(white[2].height, 18);  // the next entry too
    EXPECT_EQ(white[2].y, 192);
    // Out-of-range sizes change nothing.
    StartGame(2);
    SetEntry(0, "#s0#" + Chars(1) + "#s999#" + Chars(1, 1) + "#s1x#" + Chars(1, 2));
    Open();
    for (const auto& r : DrawsIn(WHITE)) EXPECT_EQ(r.height, 24);
}

TEST_F(BacklogLayoutTest, VoiceIconsOnlyForEntriesWithAVoice)
{
    StartGame(4);
    SetEntry(0, Chars(1), "", "hro0001.ogg");
    SetEntry(2, Chars(1), "", "mob0002.ogg");
    Open();
    EXPECT_EQ(ScreenPixel(144, 20), ICON);
    EXPECT_EQ(ScreenPixel(144, 170), BASE);
    EXPECT_EQ(ScreenPixel(144, 320), ICON);
    EXPECT_EQ(ScreenPixel(144, 470), BASE);
}

// A page of every kind of line, for a look (VN_BACKLOG_SHOTS).
TEST_F(BacklogLayoutTest, APageOfEveryKindOfLine)
{
    StartGame(5);
    SetEntry(0, Chars(30), Chars(2, 60), "mob0002.ogg");
    SetEntry(1, Chars(5, 70), SPEAKER_HERO, "hro0001.ogg");
    SetEntry(2, std::string("\x81\xA6") + Chars(6, 80));
    SetEntry(3, "<" + Chars(2, 90) + "<" + Chars(2, 92) + ">" + Chars(3, 94) + "\x81\xE8" "01" + Chars(2, 97),
             SPEAKER_HEROINE);
    Open();
    EXPECT_EQ(DrawsIn(TEXT_COLOR_HERO).size(), 5u);
    EXPECT_EQ(DrawsIn(0xF000FF).size(), 7u);
    Hover(2);
    EXPECT_EQ(ScreenPixel(144, 170), ICON_LIT);
    Shot("backlog");
}

// ---- voice replay ----

class BacklogVoiceTest : public BacklogScreenTest {
protected:
    void OpenWithVoices()
    {
        StartGame(4);
        SetEntry(0, "#s18#" + Chars(1), "", "hro0001.ogg");
        SetEntry(1, Chars(1, 5), "", "mob0002.ogg");
        SetEntry(2, Chars(1, 6));
        g_config.voiceVolume[0] = 70;
        g_config.voiceVolume[14] = 30;
        Open();
        EXPECT_EQ(tg::GlyphFontLog().back().height, 18);
    }
    // Hovers an icon (which draws the page again), puts the font back to
    // 24 and clicks: a size of 18 afterwards comes from the replay's walk.
    void ClickIcon(int item)
    {
        Hover(item);
        g_font->CreateFont(24, 0);
        const platform::RECT r = Rect(item);
        driver.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        driver.RunFrames(1);
    }
};

TEST_F(BacklogVoiceTest, AnIconLightsUnderTheCursorWhenItsEntryHasAVoice)
{
    OpenWithVoices();
    Hover(1);
    EXPECT_EQ(ScreenPixel(144, 20), ICON_LIT);
    Hover(2);
    EXPECT_EQ(ScreenPixel(144, 20), ICON);
    EXPECT_EQ(ScreenPixel(144, 170), ICON_LIT);
    Hover(3);  // no voice: nothing lit
    EXPECT_EQ(ScreenPixel(144, 170), ICON);
    EXPECT_EQ(ScreenPixel(144, 320), BASE);
}

TEST_F(BacklogVoiceTest, ClickingAnIconReplaysTheVoiceOnChannelZero)
{
    OpenWithVoices();
    platform::headless::ClearCapturedAudio();
    ClickIcon(1);
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_FALSE(g_voice[0]->IsStopped());
    EXPECT_EQ(g_voiceVolume.load(), 70);  // the lead's cast tag
    // The text was walked for its commands: the size is 18 again.
    EXPECT_EQ(tg::GlyphFontLog().back().height, 18);
    driver.RunFor(300);
    const auto samples = platform::headless::CapturedAudio();
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 1000);

    ClickIcon(2);
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_FALSE(g_voice[0]->IsStopped());
    EXPECT_EQ(g_voiceVolume.load(), 30);  // every other tag

    // An entry without a voice leaves the channel alone.
    const CVoice* second = g_voice[0];
    ClickIcon(3);
    EXPECT_EQ(g_voice[0], second);
}

TEST_F(BacklogVoiceTest, NoReplayWhileVoicesAreOff)
{
    OpenWithVoices();
    g_config.voiceOff = 1;
    ClickIcon(1);
    EXPECT_EQ(g_voice[0], nullptr);
    EXPECT_EQ(tg::GlyphFontLog().back().height, 24);
}

TEST_F(BacklogVoiceTest, TheCloseButtonLetsTheVoicePlayOnTheRightClickStopsIt)
{
    OpenWithVoices();
    ClickItem(1);
    ClickItem(ITEM_CLOSE);
    ASSERT_TRUE(RunUntilClosed());
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_FALSE(g_voice[0]->IsStopped());

    g_app->backlogCount = 4;
    Open();
    ClickItem(1);
    ASSERT_NE(g_voice[0], nullptr);
    driver.RightClick(400, 590);
    driver.RunFrames(1);
    EXPECT_EQ(g_voice[0], nullptr);
}

// ---- leaving ----

struct CloseCase {
    const char* name;
    uint8_t windowType;
    int height;
    bool vertical;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class BacklogCloseTest : public BacklogScreenTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BacklogCloseTest, ClosingGoesBackToTheReturnModeWithTheWindowsFont)
{
    const CloseCase& c = GetParam();
    StartGame(6);
    g_scenario->windowType = c.windowType;
    for (int slot : {14, 47, 48}) {
        delete cdib[slot];
        cdib[slot] = new CDib();
    }
    Open();
    ClickItem(ITEM_CLOSE);
    EXPECT_EQ(Screen().state, CBacklog::STATE_FADE_OUT);
    EXPECT_NE(g_se[0], nullptr);
    // The fade starts from the picture as composed at opening, without the
    // lit close button.
    EXPECT_EQ(cdib[CBacklog::SLOT_COMPOSED]->GetPixel(780, 590) & 0xFFFFFF, SCENE);
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(g_backlogScreen, nullptr);
    EXPECT_EQ(ScreenPixel(400, 300), SCREEN_COPY);
    for (int slot = 10; slot <= 47; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
    EXPECT_NE(cdib[48], nullptr);
    const auto& font = tg::GlyphFontLog().back();
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(font.IsVertical(), c.vertical);
}

INSTANTIATE_TEST_SUITE_P(WindowTypes, BacklogCloseTest,
                         ::testing::Values(CloseCase{"bottom", WINDOW_BOTTOM, 24, false},
                                           CloseCase{"vertical", WINDOW_VERTICAL, 22, true},
                                           CloseCase{"cinema", WINDOW_CINEMA, 22, false},
                                           CloseCase{"unknown", 7, 24, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(BacklogScreenTest, RightClickAndEscapeFadeOutFromThePictureOnScreen)
{
    for (bool escape : {false, true}) {
        StartGame(6);
        Open();
        Hover(ITEM_CLOSE);  // lit on screen
        DeleteInterfaceSound();
        if (escape) {
            driver.PressKey(platform::VK_ESCAPE);
        } else {
            driver.RightClick(780, 590);
        }
        driver.RunFrames(1);
        EXPECT_EQ(Screen().state, CBacklog::STATE_FADE_OUT);
        EXPECT_NE(g_se[0], nullptr);
        EXPECT_EQ(g_mouse->right, 0);
        EXPECT_EQ(cdib[CBacklog::SLOT_COMPOSED]->GetPixel(780, 590) & 0xFFFFFF, CLOSE);
        ASSERT_TRUE(RunUntilClosed());
        driver.Shutdown();
    }
}

TEST_F(BacklogScreenTest, ClosesIntoTheStoryItCameFrom)
{
    StartStory(TextOp(Chars(2)) + TextOp(Chars(2, 10)) + TextOp(Chars(2, 20)) + "end\n");
    g_config.textSpeed = 100;
    driver.MoveMouse(400, 200);
    for (int t = 0; t < 2; ++t) {
        ASSERT_TRUE(RunUntilWaiting());
        ClickScene();
        ASSERT_TRUE(RunUntilMode(MODE_SCRIPT));
    }
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_EQ(g_app->backlogCount, 3);
    // The wheel turned up during text opens it over the frame on screen.
    driver.Wheel(1);
    ASSERT_TRUE(RunUntilMode(MODE_BACKLOG));
    EXPECT_EQ(g_app->returnMode, MODE_MESSAGE);
    for (int i = 0; i < 400 && g_backlogScreen->state != CBacklog::STATE_INTERACT; ++i) driver.RunFrames(1);
    EXPECT_EQ(g_backlogScreen->topEntry, 0);
    driver.PressKey(platform::VK_ESCAPE);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE, 400));
    EXPECT_EQ(g_backlogScreen, nullptr);
    ClickScene();
    ASSERT_TRUE(RunUntilMode(MODE_SCRIPT));
}

// ---- fields from save files ----

TEST_F(BacklogScreenTest, FieldsWithoutTerminatingZerosAreReadWithinTheirBytes)
{
    StartGame(10);
    // Entry 5 fills every byte of its three fields; entry 6 follows it in
    // memory.
    std::memcpy(g_app->backlogText[5], Chars(128, 100).data(), 256);
    std::memset(g_app->backlogSpeaker[5], 'a', 256);
    std::memset(g_app->backlogVoice[5], 'b', 256);
    SetEntry(6, Chars(1, 300), "", "");
    Open();
    std::map<int, int> drawn;
    for (const auto& r : DrawsIn(WHITE)) ++drawn[CharIndex(r.code) >= 300 ? 300 : CharIndex(r.code) >= 100 ? 100 : 0];
    EXPECT_EQ(drawn[100], 128);
    EXPECT_EQ(drawn[300], 1);
    EXPECT_EQ(ScreenPixel(144, 20), ICON);
    ClickItem(1);  // no such voice file: nothing plays, nothing breaks
    EXPECT_EQ(Screen().state, CBacklog::STATE_INTERACT);
}

TEST_F(BacklogScreenTest, ACountOutsideTheStoreShowsOnlyTheStore)
{
    struct Case {
        int32_t count;
        int32_t top;
    };
    for (const Case& c : {Case{1000, 251}, Case{-7, 0}, Case{INT32_MIN, 0}, Case{INT32_MAX, 251}}) {
        StartGame(0);
        SetEntry(254, Chars(1));
        g_app->backlogCount = c.count;
        Open();
        EXPECT_EQ(Screen().topEntry, c.top) << c.count;
        for (int item : {ITEM_PAGE_DOWN, ITEM_LINE_DOWN, ITEM_PAGE_UP}) ClickItem(item);
        driver.Wheel(-1);
        driver.RunFrames(1);
        EXPECT_GE(Screen().topEntry, 0);
        EXPECT_LE(Screen().topEntry + 3, APP_BACKLOG_ENTRIES - 1);
        driver.Shutdown();
    }
}

}  // namespace
}  // namespace msgtest
