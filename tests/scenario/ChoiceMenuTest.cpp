// The choice list and the choice menu on the scenario object: the layout
// for one to three boxes, the mouse and key selection, the highlight and
// taken colours, the pick (jump, flag, back-log entry, resume point, click
// sound), hiding the window, the list drawn for the settings screen, the
// sparkles, and bad input (a fourth choice, an empty menu, large menu
// numbers, missing pictures).
#include <cstring>
#include <string>
#include <vector>

#include "app/Keyboard.h"
#include "graphics/GlyphFont.h"
#include "platform/Text.h"
#include "platform/headless/Clock.h"
#include "platform/headless/TestGlyphs.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

using platform::headless::GlyphDrawLog;
using platform::headless::GlyphDrawRecord;

// The screen and the scene have different colours, so a test can tell whether a pixel was restored
// from the saved screen or from the bare scene.
constexpr uint32_t SCREEN_COLOUR = 0x00203040;
constexpr uint32_t SCENE_COLOUR = 0x00102030;
constexpr uint32_t NORMAL_BOX = 0xFF0000A0;
constexpr uint32_t HIGHLIGHT_BOX = 0xFF00A000;
// Each menu number owns three consecutive flags for its choices. Menu 5 uses flags 15, 16 and 17.
constexpr int MENU_SET = 5;

// The texts of the three choices (UTF-8 in the source, GBK in the script).
const char* const TEXTS[3] = {"甲乙", "丙丁戊", "己"};

// Returns a new picture that the caller owns. Most results go into globals, and the local ones are
// deleted by their tests.
CDib* FilledPicture(int w, int h, uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, w, h, 32);
    dib->FillRect(0, 0, w, h, colour);
    return dib;
}

uint16_t GbkCode(const std::string& gbk, size_t at)
{
    // A GBK character is stored lead byte first, so the bytes C4 E3 become 0xC4E3. The casts to
    // uint8_t keep a signed char from spreading its sign over the upper bits. The string must hold
    // a byte at at + 1.
    return static_cast<uint16_t>(static_cast<uint8_t>(gbk[at]) << 8 | static_cast<uint8_t>(gbk[at + 1]));
}

std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

// Sets up every global the menu draws with or reads, so that a test only has to open the menu,
// move the fields of the mouse and keyboard objects and run frames. The clock is moved by hand,
// which makes the time limits exact.
class ChoiceTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        platform::headless::InstallTestGlyphs();
        g_font = new CGlyphFont();
        g_keyboard = new CKeyboard();
        // Without the glide, the first menu frame leads straight to the menu phase. The glide
        // tests switch it on before they open the menu.
        g_config.cursorAutoMove = 0;
        cdib[CDIB_SCREEN] = FilledPicture(800, 600, SCREEN_COLOUR);
        cdib[CDIB_SCENE] = FilledPicture(800, 600, SCENE_COLOUR);
        delete g_choiceBoxes;
        // The sheet holds two boxes, one above the other: the normal one in the upper half and the
        // highlighted one below it. A colour read from the screen therefore tells which half was
        // copied.
        g_choiceBoxes = FilledPicture(CHOICE_BOX_W, 2 * CHOICE_BOX_H, NORMAL_BOX);
        g_choiceBoxes->FillRect(0, CHOICE_BOX_H, CHOICE_BOX_W, CHOICE_BOX_H, HIGHLIGHT_BOX);
        delete g_choiceSparkleImage;
        g_choiceSparkleImage = FilledPicture(300, 80, 0xFF404040);
        // From here on the sound calls are written as text into the member below, so the pick can
        // be checked without real sound.
        sound_slots::SetCallLog(&calls);
    }

    void TearDown() override
    {
        // The log points into this object, so it is detached before the object goes away and
        // before the channels are deleted.
        sound_slots::SetCallLog(nullptr);
        DeleteSoundChannels();
        delete g_font;
        // The pointer is cleared with the delete, so that nothing later can use or free the old
        // font. The keyboard is treated in the same way.
        g_font = nullptr;
        delete g_keyboard;
        g_keyboard = nullptr;
        platform::headless::UninstallTestGlyphs();
        ScenarioFixture::TearDown();
    }

    // A menu of `count` choices; choice i jumps to a label that sets
    // variable 0 to i + 1; without a pick the script sets it to 99.
    static std::string MenuSource(int count, int set = MENU_SET)
    {
        // The script is a clear, the adds and the choice, then the fall-through that sets 99, then
        // the labels. With two choices it has adds for c0 and c1, and a pick of the second leaves
        // 2 in variable 0.
        std::string source = "choice_clear\n";
        for (int i = 0; i < count; ++i) {
            source += "choice_add @c" + std::to_string(i) + " \"" + TEXTS[i] + "\"\n";
        }
        source += "choice " + std::to_string(set) + "\nset_var 0 99\nend\n";
        // All three labels are written whatever the count is. A label without a choice does no
        // harm, since nothing jumps to it.
        for (int i = 0; i < 3; ++i) {
            source += "c" + std::to_string(i) + ": set_var 0 " + std::to_string(i + 1) + "\nend\n";
        }
        return source;
    }

    // Runs the script up to the menu and opens it.
    void OpenMenu(int count, int set = MENU_SET)
    {
        StartSource(MenuSource(count, set));
        // The largest menu needs five instructions, a clear, three adds and the choice, so ten
        // steps are enough for every count.
        RunScript(10);
        ASSERT_EQ(g_app->mode, MODE_CHOICE);
        platform::headless::ClearGlyphDrawLog();
        // The log is emptied just before this frame, so it holds only the glyphs drawn while the
        // menu opens.
        g_scenario->FrameChoice();
    }

    // A frame of the current mode, the clock moved on by ms first.
    void Frame(uint32_t ms = 30)
    {
        // The clock moves before the frame runs, so the frame sees the new time. The default of 30
        // ms is just over the 28 ms that a highlight redraw needs, so one plain Frame shows a
        // changed selection.
        platform::headless::AdvanceClock(ms);
        // A pick ends the menu and returns to the script. Passing on to the script here lets a
        // test run a fixed number of frames across that change.
        if (g_app->mode == MODE_CHOICE) {
            g_scenario->FrameChoice();
        } else {
            g_scenario->FrameScript();
        }
    }

    void PointAt(int x, int y)
    {
        g_mouse->x = x;
        g_mouse->y = y;
    }
    void PointAtBox(int index)
    {
        // The point is taken from the rectangles the menu stored, so the menu must have been
        // opened first. For the first box at (135, 28) it is (145, 30).
        const RECT& r = g_scenario->choiceRects[index];
        PointAt(r.left + 10, r.top + 2);
    }
    // The alpha byte is masked off, because the box colours carry 0xFF there and the screen
    // colours carry 0.
    static uint32_t Rgb(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

    // The glyph records of choice `index`, in its order.
    static std::vector<GlyphDrawRecord> TextRecords(int index, int top)
    {
        std::vector<GlyphDrawRecord> found;
        // The log has no choice number, so a choice is recognised by the height of its text line.
        // Every draw since the last clearing is returned, and a text drawn twice gives twice the
        // records.
        for (const GlyphDrawRecord& r : GlyphDrawLog()) {
            if (r.y == top + CHOICE_BOX_STEP * index + CHOICE_TEXT_DY) found.push_back(r);
        }
        return found;
    }
    static void ExpectText(int index, int top, uint32_t colour)
    {
        // Checks code, place, size and colour of each glyph of one choice. The log must have been
        // cleared before the frame of interest, or the draws of earlier frames make the count
        // wrong.
        const std::string gbk = Gbk(TEXTS[index]);
        const int length = static_cast<int>(gbk.size()) + 1;  // the assembler counts the closing zero
        const std::vector<GlyphDrawRecord> records = TextRecords(index, top);
        ASSERT_EQ(records.size(), gbk.size() / 2) << "choice " << index;
        for (size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k].code, GbkCode(gbk, 2 * k));
            // The text is centred by its byte count at 12 pixels a byte. For the second text the
            // length is 6 + 1 = 7, half of it in whole numbers is 3, and the first glyph starts 36
            // pixels left of the centre. The next ones follow at 24 pixels each.
            EXPECT_EQ(records[k].x, CHOICE_TEXT_CENTRE_X - (length / 2) * 12 + static_cast<int>(24 * k));
            EXPECT_EQ(records[k].height, 24);
            EXPECT_FALSE(records[k].vertical);
            EXPECT_EQ(records[k].colour, colour) << "choice " << index << " character " << k;
        }
    }

    // This has to live as long as the call log is attached, that is from SetUp to TearDown.
    std::vector<std::string> calls;
};

// ---- the list ----

TEST_F(ChoiceTest, ClearAndAddBuildTheList)
{
    StartSource(MenuSource(3));
    // Four steps are the clear and the three adds. The script stops short of the choice
    // instruction, so the list is seen before any menu runs.
    RunScript(4);
    ASSERT_EQ(g_scenario->choiceCount, 3);
    for (int i = 0; i < 3; ++i) {
        const std::string gbk = Gbk(TEXTS[i]);
        // The stored length counts the closing zero, which is why it is one more than the text
        // itself.
        EXPECT_EQ(g_scenario->choiceLength[i], gbk.size() + 1);
        ASSERT_NE(g_scenario->choiceText[i], nullptr);
        EXPECT_EQ(std::string(g_scenario->choiceText[i]), gbk);
        // A target is an offset from the start of the script. It cannot be 0, because the clear
        // stands there and the labels come after it.
        EXPECT_GT(g_scenario->choiceTarget[i], 0);
        EXPECT_LT(g_scenario->choiceTarget[i], g_scenario->scriptSize);
    }
    EXPECT_EQ(g_scenario->resumePoint, g_scenario->scriptBase);  // the clear is the resume point
}

TEST_F(ChoiceTest, FourthAddIsRejectedAndClearEmptiesTheList)
{
    StartSource(R"(
        set_var 1 1
        choice_clear
        choice_add @a "一"
        choice_add @a "二"
        choice_add @a "三"
        choice_add @b "四"
        choice_clear
        end
    a:  end
    b:  end
    )");
    // Six steps run the set_var, the first clear and all four adds.
    RunScript(6);
    ASSERT_EQ(g_scenario->choiceCount, 3);
    EXPECT_EQ(std::string(g_scenario->choiceText[2]), Gbk("三"));
    // The rejected add names another label than the first three. Equal targets show that it did
    // not overwrite one of them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_scenario->choiceTarget[i], g_scenario->choiceTarget[0]);
    Step();  // the second clear
    EXPECT_EQ(g_scenario->choiceCount, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_scenario->choiceText[i], nullptr);
        EXPECT_EQ(g_scenario->choiceTarget[i], 0);
        EXPECT_EQ(g_scenario->choiceLength[i], 0);
    }
    // The script stands just behind the clear, which is 4 bytes long, so the resume point is the
    // start of that instruction. The set_var in front of the first clear keeps the offsets in this
    // script from being 0.
    EXPECT_EQ(g_scenario->resumePoint - g_scenario->scriptBase, Offset() - 4);
}

TEST_F(ChoiceTest, EmptyMenuIsReportedOnceAndTheStoryGoesOn)
{
    StartSource("choice_clear\nchoice 2\nset_var 0 7\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_CHOICE);
    // The loop is bounded, so a menu that does not end makes the test fail instead of running for
    // ever.
    for (int i = 0; i < 3 && g_app->mode == MODE_CHOICE; ++i) Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, CHOICE_EMPTY_CAPTION);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[0], 7);
    // The count is taken again after the story has gone on, so a second report of the same menu
    // would be seen.
    EXPECT_EQ(Boxes().size(), 1u);
}

// ---- layout ----

struct LayoutCase {
    // A number of choices and the top of its first box. One and three choices start at 28 and two
    // start at 123.
    int count;
    int top;
};

class ChoiceLayoutTest : public ChoiceTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChoiceLayoutTest, BoxesRectanglesAndTexts)
{
    const LayoutCase c = GetParam();
    OpenMenu(c.count);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    EXPECT_EQ(g_scenario->choiceTop, c.top);
    // The comparison covers the whole array with its closing zero, so text left over from an
    // earlier line cannot hide behind a matching beginning.
    EXPECT_EQ(std::memcmp(g_scenario->currentTextPlain, CHOICE_INFO_LINE, sizeof CHOICE_INFO_LINE), 0);
    ASSERT_NE(g_sceneSnapshot, nullptr);
    // The snapshot is taken before the boxes are drawn: at a corner where the screen now has a
    // box, it still has the plain screen colour. The menu needs it to take a box away again.
    EXPECT_EQ(g_sceneSnapshot->GetPixel(135, c.top) & 0xFFFFFF, SCREEN_COLOUR);
    for (int i = 0; i < c.count; ++i) {
        // Each box is 95 rows high with a gap of 15, which gives the step of 110. Three boxes
        // start at 28, 138 and 248, and two at 123 and 233.
        const int y = c.top + 110 * i;
        const RECT& r = g_scenario->choiceRects[i];
        EXPECT_EQ(r.left, 135);
        EXPECT_EQ(r.top, y);
        // The right and bottom edges are exclusive. The last pixel of the box is in column 675 and
        // row y + 94, and the checks below look at both sides of each border.
        EXPECT_EQ(r.right, 676);
        EXPECT_EQ(r.bottom, y + 95);
        EXPECT_EQ(Rgb(135, y), NORMAL_BOX & 0xFFFFFF);
        EXPECT_EQ(Rgb(675, y + 94), NORMAL_BOX & 0xFFFFFF);
        EXPECT_EQ(Rgb(134, y), SCREEN_COLOUR);
        EXPECT_EQ(Rgb(676, y), SCREEN_COLOUR);
        EXPECT_EQ(Rgb(300, y + 95), SCREEN_COLOUR);  // the 15-pixel gap under each box
        ExpectText(i, c.top, CHOICE_COLOUR_NORMAL);
    }
    EXPECT_EQ(Rgb(300, c.top - 1), SCREEN_COLOUR);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChoiceLayoutTest,
                         ::testing::Values(LayoutCase{1, 28}, LayoutCase{2, 123}, LayoutCase{3, 28}),
                         [](const auto& info) { return std::to_string(info.param.count) + "Choices"; });

TEST_F(ChoiceTest, ListForTheSettingsScreenSitsLower)
{
    // One pass for each count, with a new script each time. The list is drawn straight after the
    // choice instruction, without a menu frame, so DrawChoiceList has to work out the layout by
    // itself.
    for (int count : {1, 2, 3}) {
        StartSource(MenuSource(count));
        RunScript(5);
        CDib* target = FilledPicture(800, 600, 0);
        // No menu frame has run to set the font up, so the test makes the 24-pixel font that the
        // positions in ExpectText assume.
        g_font->CreateFont(24, 0);  // the settings screen's font
        platform::headless::ClearGlyphDrawLog();
        ASSERT_TRUE(g_scenario->DrawChoiceList(target));
        // Odd counts start at 54 and even ones at 136, both lower than in the menu itself. The
        // step between the boxes is the same 110.
        const int top = count % 2 ? 54 : 136;
        EXPECT_EQ(g_scenario->choiceTop, top);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(g_scenario->choiceRects[i].top, top + 110 * i);
            EXPECT_EQ(target->GetPixel(135, top + 110 * i) & 0xFFFFFF, NORMAL_BOX & 0xFFFFFF);
            ExpectText(i, top, CHOICE_COLOUR_NORMAL);
        }
        EXPECT_EQ(Rgb(135, top), SCREEN_COLOUR);  // the screen itself is left alone
        delete target;
    }
    // Without a picture to draw on, the call reports failure.
    EXPECT_FALSE(g_scenario->DrawChoiceList(nullptr));
}

// ---- selection ----

TEST_F(ChoiceTest, HighlightFollowsTheCursorAndTheOldBoxIsRedrawn)
{
    OpenMenu(3);
    const int top = g_scenario->choiceTop;
    PointAtBox(1);
    // The opening frame has already drawn all the texts. Clearing the log leaves only the redraw
    // caused by the new selection.
    platform::headless::ClearGlyphDrawLog();
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, 2);
    EXPECT_EQ(Rgb(135, top + 110), HIGHLIGHT_BOX & 0xFFFFFF);
    EXPECT_EQ(Rgb(135, top), NORMAL_BOX & 0xFFFFFF);
    ExpectText(1, top, CHOICE_COLOUR_HIGHLIGHT);

    PointAtBox(0);
    platform::headless::ClearGlyphDrawLog();
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, 1);
    // The previous selection is kept so that the frame can put the old box back to normal. Both
    // boxes change in this one frame, and both texts are drawn again.
    EXPECT_EQ(g_scenario->choicePrevSel, 2);
    EXPECT_EQ(Rgb(135, top + 110), NORMAL_BOX & 0xFFFFFF);
    EXPECT_EQ(Rgb(135, top), HIGHLIGHT_BOX & 0xFFFFFF);
    ExpectText(1, top, CHOICE_COLOUR_NORMAL);
    ExpectText(0, top, CHOICE_COLOUR_HIGHLIGHT);

    // Leaving every box sets the selection to 0, and the box that was lit last must still be
    // restored.
    PointAt(10, 10);
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, 0);
    EXPECT_EQ(Rgb(135, top), NORMAL_BOX & 0xFFFFFF);
}

// The highlight is redrawn only when more than 28 ms have passed.
TEST_F(ChoiceTest, HighlightStepsAfterMoreThan28Ms)
{
    OpenMenu(2);
    PointAtBox(0);
    // The selection follows the mouse at once, but at exactly 28 ms the picture is not redrawn
    // yet. One more millisecond makes it 29 and the highlight appears.
    Frame(28);
    EXPECT_EQ(g_scenario->choiceSel, 1);
    EXPECT_EQ(Rgb(135, g_scenario->choiceTop), NORMAL_BOX & 0xFFFFFF);
    Frame(1);
    EXPECT_EQ(Rgb(135, g_scenario->choiceTop), HIGHLIGHT_BOX & 0xFFFFFF);
}

TEST_F(ChoiceTest, TakenChoicesHaveTheirOwnColours)
{
    // The flag number is 3 * 5 + 2 - 1 = 16, since the choices count from 1 and the flags from 0.
    // It is set before the menu opens, because the first drawing already uses the colour.
    g_config.SetChoiceSeen(3 * MENU_SET + 2 - 1, 1);  // choice 2 of this menu
    OpenMenu(3);
    const int top = g_scenario->choiceTop;
    ExpectText(0, top, CHOICE_COLOUR_NORMAL);
    ExpectText(1, top, 0x00B0FF);
    ExpectText(2, top, CHOICE_COLOUR_NORMAL);
    PointAtBox(1);
    platform::headless::ClearGlyphDrawLog();
    Frame();
    // A taken choice has a highlight colour of its own, and it goes back to its own normal colour
    // when the cursor leaves. The choice beside it keeps the ordinary pair.
    ExpectText(1, top, 0x0044FF);
    PointAtBox(0);
    platform::headless::ClearGlyphDrawLog();
    Frame();
    ExpectText(1, top, 0x00B0FF);
    ExpectText(0, top, 0x4C4441);
}

// One key press: the number of choices, the choice under the cursor, the key and the choice that
// must be selected afterwards.
struct KeyCase {
    int count;
    int from;  // choice under the cursor, 0 none
    bool up;
    int to;
};

class ChoiceKeyTest : public ChoiceTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChoiceKeyTest, UpAndDownGoRound)
{
    const KeyCase c = GetParam();
    OpenMenu(c.count);
    // The mouse is placed and the key set before the same frame, so the key has to move on from
    // the box under the cursor, and the mouse must not win over it.
    if (c.from) {
        PointAtBox(c.from - 1);
    } else {
        PointAt(5, 5);
    }
    (c.up ? g_keyboard->up : g_keyboard->down) = 1;
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, c.to);
    // The press is used up by the frame. If it stayed set, the next frame would move the selection
    // again.
    EXPECT_EQ(g_keyboard->up, 0);
    EXPECT_EQ(g_keyboard->down, 0);
}

// With nothing selected, down goes to the last choice and up to the first. From the last, down
// wraps to 1, from the first, up wraps to 3, and a single choice stays on itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceKeyTest,
    ::testing::Values(KeyCase{3, 0, false, 3}, KeyCase{3, 0, true, 1}, KeyCase{3, 1, true, 3},
                      KeyCase{3, 3, false, 1}, KeyCase{3, 2, true, 1}, KeyCase{3, 2, false, 3},
                      KeyCase{2, 0, false, 2}, KeyCase{2, 2, false, 1}, KeyCase{1, 0, true, 1},
                      KeyCase{1, 1, false, 1}, KeyCase{1, 1, true, 1}),
    [](const auto& info) {
        // Gives test names such as 3From0Down, which are unique because each case differs in
        // count, start or key.
        const KeyCase& c = info.param;
        return std::to_string(c.count) + "From" + std::to_string(c.from) + (c.up ? "Up" : "Down");
    });

// ---- the pick ----

TEST_F(ChoiceTest, ClickJumpsSetsTheFlagWritesTheBacklogAndTheResumePoint)
{
    OpenMenu(3);
    PointAtBox(1);
    // The box must be selected before the click counts, so one frame follows the mouse and the
    // next takes the click.
    Frame();
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_TAKEN);
    const std::vector<std::string> click = {"se0 load sys_a002.ogg", "se0 volume 50", "se0 play once"};
    // The sound is loaded, given its volume and then played, in that order and once only.
    EXPECT_EQ(calls, click);
    Frame();
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_LEAVE);
    // The jump is made one frame after the click. The script position becomes the target of the
    // second choice, and the resume point moves there too, so a restored game does not ask again.
    EXPECT_EQ(g_scenario->ip, g_scenario->scriptBase + g_scenario->choiceTarget[1]);
    EXPECT_EQ(g_scenario->resumePoint, g_scenario->ip);
    // Only the flag of the picked choice is set: 3 * 5 + 1 = 16, with 15 and 17 left at 0.
    EXPECT_EQ(g_config.ChoiceSeen(3 * MENU_SET + 1), 1);
    EXPECT_EQ(g_config.ChoiceSeen(3 * MENU_SET), 0);
    EXPECT_EQ(g_config.ChoiceSeen(3 * MENU_SET + 2), 0);
    EXPECT_EQ(g_app->backlogCount, 1);
    EXPECT_EQ(std::string(g_app->backlogText[0]), Gbk("※　丙丁戊　※"));
    // The entry has the chosen text between its marks but no speaker and no voice, so both strings
    // are empty.
    EXPECT_EQ(g_app->backlogSpeaker[0][0], 0);
    EXPECT_EQ(g_app->backlogVoice[0][0], 0);
    // The saved screen is of no use once the menu is gone, so it is released here.
    EXPECT_EQ(g_sceneSnapshot, nullptr);
    EXPECT_EQ(Rgb(135, g_scenario->choiceTop), SCENE_COLOUR);  // the screen shows the scene again
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    // A click during the leaving frame is swallowed. Otherwise it would reach the script and skip
    // the line that follows.
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    RunScript(5);
    // The value comes from the label of the second choice. A 99 would mean that the script had run
    // on behind the choice instruction.
    EXPECT_EQ(g_scenario->vars[0], 2);
}

TEST_F(ChoiceTest, ClickOutsideTheBoxesPicksNothing)
{
    OpenMenu(2);
    PointAt(50, 50);
    g_mouse->left = 1;
    // The second frame would carry out a pick if the first had accepted one, so both are run
    // before the phase is checked.
    Frame();
    Frame();
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    EXPECT_EQ(g_app->mode, MODE_CHOICE);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChoiceTest, PickIsSilentWithSoundEffectsOff)
{
    g_config.seOff = 1;
    OpenMenu(1);
    PointAtBox(0);
    Frame();
    g_mouse->left = 1;
    Frame();
    // With sound effects off the pick itself goes on as usual and only the sound calls are
    // missing.
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_TAKEN);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChoiceTest, FullBacklogDropsItsOldestEntry)
{
    // Every entry gets its own number, so the shift by one place can be read from the texts.
    for (int i = 0; i < APP_BACKLOG_USED; ++i) std::snprintf(g_app->backlogText[i], 256, "e%d", i);
    g_app->backlogCount = APP_BACKLOG_USED;
    OpenMenu(1);
    PointAtBox(0);
    Frame();
    g_mouse->left = 1;
    Frame();
    Frame();
    EXPECT_EQ(g_app->backlogCount, APP_BACKLOG_USED);
    EXPECT_STREQ(g_app->backlogText[0], "e1");
    // The log holds 250 entries. After the pick e0 is gone, e1 to e249 fill places 0 to 248, and
    // the new entry takes place 249.
    EXPECT_STREQ(g_app->backlogText[248], "e249");
    EXPECT_EQ(std::string(g_app->backlogText[249]), Gbk("※　甲乙　※"));
}

// Only menus whose three flags lie inside the choice range keep flags; no
// other flag of the settings block changes.
class ChoiceFlagTest : public ChoiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChoiceFlagTest, FlagsStayInsideTheirRange)
{
    const int set = GetParam();
    // The copy is taken before the menu opens, so a change made by opening, selecting or picking
    // would all be found.
    const std::vector<uint8_t> before(g_config.Bytes(), g_config.Bytes() + sizeof(ConfigData));
    OpenMenu(3, set);
    PointAtBox(2);
    Frame();
    g_mouse->left = 1;
    Frame();
    Frame();
    // The third choice of menu n has flag 3n + 2. For menu 84 that is 254, the last one kept,
    // while menu 85 would need flags 255 to 257.
    const size_t flag = offsetof(ConfigData, choiceSeen) + 3 * static_cast<size_t>(set) + 2;
    for (size_t i = 0; i < sizeof(ConfigData); ++i) {
        // The whole block is compared byte by byte. For menus above 84 nothing may change at all,
        // not even a neighbouring setting.
        const uint8_t expected = (set <= 84 && i == flag) ? 1 : before[i];
        ASSERT_EQ(g_config.Bytes()[i], expected) << "byte " << i << " of the settings block, menu " << set;
    }
    // Reading follows the same limit as writing, so a menu above 84 reports its choice as not
    // taken even right after the pick.
    EXPECT_EQ(ChoiceTakenBefore(set, 3), set <= 84);
}

// The values stand on both sides of the limit between 84 and 85, and at both ends of what a byte
// can hold.
INSTANTIATE_TEST_SUITE_P(Sets, ChoiceFlagTest, ::testing::Values(0, 84, 85, 86, 100, 255));

// ---- the window buttons below the menu ----

// A strip whose normal rows, highlight cells and lit cells differ: rows 0
// to 23 as drawn normally, the highlight cells from row 24, the lit cells
// 24 rows below the highlight cells.
constexpr uint32_t STRIP_NORMAL = 0xFF111111;
// Each kind of row has its own grey, so a pixel on the screen shows which part of the strip it was
// copied from.
constexpr uint32_t STRIP_HIGHLIGHT = 0xFF222222;
constexpr uint32_t STRIP_LIT = 0xFF333333;

class ChoiceButtonTest : public ChoiceTest {
protected:
    void SetUp() override
    {
        ChoiceTest::SetUp();
        delete g_windowButtons;
        // The fills divide the 72 rows into 0 to 23 normal, 24 to 50 highlight and 51 to 71 lit.
        g_windowButtons = FilledPicture(430, 72, STRIP_NORMAL);
        g_windowButtons->FillRect(0, 24, 430, 27, STRIP_HIGHLIGHT);
        g_windowButtons->FillRect(0, 51, 430, 21, STRIP_LIT);
    }
    // The middle of the rectangle is used, so the test does not depend on whether its edges count
    // as inside. For the settings button that is (566, 583).
    void PointAtButton(const RECT& hit) { PointAt((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2); }
};

TEST_F(ChoiceButtonTest, SettingsButtonOpensTheSettingsFromTheMenu)
{
    OpenMenu(2);
    PointAtButton({539, 576, 594, 590});
    Frame();
    EXPECT_EQ(g_scenario->hoverButton, 5);
    EXPECT_EQ(Rgb(537, 573), STRIP_HIGHLIGHT & 0xFFFFFF);  // the hovered button's cell
    // Another place on the strip keeps its normal look, so only the hovered button changes.
    EXPECT_EQ(Rgb(348, 570), STRIP_NORMAL & 0xFFFFFF);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_app->mode, MODE_CONFIG);
    // The settings are told to come back to the choice menu, and the phase is left as it was so
    // that the menu can go on from there.
    EXPECT_EQ(g_app->returnMode, MODE_CHOICE);
    EXPECT_EQ(g_scenario->openedFromGame, 1);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);  // the menu waits for the player's return
}

TEST_F(ChoiceButtonTest, SkipButtonTogglesAndItsLitCellIsDrawn)
{
    g_config.skipUnread = 1;
    OpenMenu(2);
    PointAtButton({352, 576, 385, 590});
    Frame();
    EXPECT_EQ(g_scenario->hoverButton, 1);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_scenario->skipMode, 1);
    EXPECT_EQ(g_app->mode, MODE_CHOICE);
    // The cursor is still on the button, so the lit cell is drawn in place of the highlight cell
    // while skipping is on.
    EXPECT_EQ(Rgb(350, 575), STRIP_LIT & 0xFFFFFF);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_scenario->skipMode, 0);
    EXPECT_EQ(Rgb(350, 575), STRIP_HIGHLIGHT & 0xFFFFFF);  // hovered, no longer lit
}

// The buttons are tested against the selection left by the frame before. Moving from a box to a
// button therefore takes two frames until the button is hovered.
TEST_F(ChoiceButtonTest, NoButtonIsHitWhileAChoiceIsSelected)
{
    OpenMenu(1);
    PointAtBox(0);
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, 1);
    PointAtButton({539, 576, 594, 590});
    Frame();
    EXPECT_EQ(g_scenario->hoverButton, 0);  // the selection of the last frame held it off
    Frame();
    EXPECT_EQ(g_scenario->hoverButton, 5);
}

// ---- cursor glide ----

TEST_F(ChoiceTest, GlideTakes150MsAndEndsWithTheClickCleared)
{
    g_config.cursorAutoMove = 1;
    PointAt(700, 500);
    OpenMenu(3);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_GLIDE);
    // The target is the middle of the first box in whole numbers: 135 + 541 / 2 = 405 and 28 + 95
    // / 2 = 75. The start is where the mouse was when the menu opened.
    EXPECT_EQ(g_scenario->glideTarget[0], 405);
    EXPECT_EQ(g_scenario->glideTarget[1], 28 + 47);
    EXPECT_EQ(g_scenario->glideStart[0], 700);
    EXPECT_EQ(g_scenario->glideStart[1], 500);
    Frame(75);
    EXPECT_EQ(g_scenario->fadeLevel, 45);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_GLIDE);
    // A click made while the cursor is being moved must not count as a pick, since the player did
    // not choose where it stands. The last glide frame clears it.
    g_mouse->left = 1;
    Frame(75);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    EXPECT_EQ(g_mouse->left, 0);
}

TEST_F(ChoiceTest, CtrlEndsTheGlideAtOnce)
{
    g_config.cursorAutoMove = 1;
    OpenMenu(2);
    ASSERT_EQ(g_scenario->phase, CHOICE_PHASE_GLIDE);
    g_mouse->ctrl = 1;
    // One millisecond is far less than the 150 ms of the glide, so only the key can have ended it.
    Frame(1);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
}

// ---- hiding ----

TEST_F(ChoiceTest, SpaceHidesTheMenuAndAnyClickBringsItBack)
{
    OpenMenu(2);
    const int top = g_scenario->choiceTop;
    g_keyboard->space = 1;
    Frame();
    EXPECT_EQ(g_keyboard->space, 0);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(Rgb(135, top), SCENE_COLOUR);
    // The screen with the menu on it is kept as a copy while the window is hidden, and it is what
    // the next click brings back.
    ASSERT_NE(g_screenCopy, nullptr);
    // The mouse is put on a box on purpose: while hidden it selects nothing, and the click that
    // follows would pick this box if the hidden state did not take it first.
    PointAtBox(0);
    Frame();
    EXPECT_EQ(g_scenario->choiceSel, 0);  // nothing else happens while hidden
    EXPECT_EQ(Rgb(135, top), SCENE_COLOUR);
    g_mouse->left = 1;
    Frame();
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_scenario->windowHidden, 0);
    // The copy is released as soon as the screen is restored.
    EXPECT_EQ(g_screenCopy, nullptr);
    EXPECT_EQ(Rgb(135, top), NORMAL_BOX & 0xFFFFFF);
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);  // the click did not pick
}

TEST_F(ChoiceTest, RightClickHidesOnlyWhenTheSettingsSaySo)
{
    OpenMenu(1);
    g_config.rightClickHidesWindow = 0;
    g_mouse->right = 1;
    Frame();
    EXPECT_EQ(g_scenario->windowHidden, 0);
    g_config.rightClickHidesWindow = 1;
    // The button is set again, so the test does not depend on what the refused click left behind.
    g_mouse->right = 1;
    Frame();
    EXPECT_EQ(g_scenario->windowHidden, 1);
    EXPECT_EQ(g_mouse->right, 0);
    // Any button ends the hiding, so the right one works as well as the left.
    g_mouse->right = 1;
    Frame();
    EXPECT_EQ(g_scenario->windowHidden, 0);
}

// ---- sparkles ----

void ExpectSparklesInRange(bool seeded)
{
    // The limits hold for each sparkle. They are narrower right after seeding than after stepping,
    // because a sparkle starts again at row 70 and its angle runs on to 179.
    for (const ChoiceSparkle& s : g_choiceSparkles.items) {
        EXPECT_GE(s.size, 1);
        EXPECT_LE(s.size, 16);
        EXPECT_GE(s.drift, -16);
        EXPECT_LE(s.drift, 15);
        EXPECT_GE(s.speed, 1);
        EXPECT_LE(s.speed, 3);
        EXPECT_GE(s.angle, 0);
        EXPECT_LE(s.angle, seeded ? 89 : 179);
        EXPECT_GE(s.y, seeded ? 0 : 6);
        EXPECT_LE(s.y, seeded ? 69 : 70);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, seeded ? 489 : 509);
    }
}

// The random value is a product of the random number, the clock and the
// sparkle's number: near the end of the 32-bit clock it wraps.
TEST_F(ChoiceTest, SparkleArithmeticWrapsInUnsigned32Bits)
{
    // The clock values are the start, one tick, the largest signed value and 16 ticks before the
    // 32-bit wrap. A signed product or a negative remainder would push a value out of its range.
    for (uint64_t clock : {uint64_t{0}, uint64_t{1}, uint64_t{0x7FFFFFFF}, uint64_t{0xFFFFFFF0}}) {
        platform::headless::ResetClock(clock);
        SeedChoiceSparkles();
        ExpectSparklesInRange(true);
        // A sparkle climbs one row a step through fewer than 70 rows, so 200 steps take each one
        // through at least one rebirth.
        for (int step = 0; step < 200; ++step) StepChoiceSparkles();
        ExpectSparklesInRange(false);
    }
}

TEST_F(ChoiceTest, SparkleLeavingItsAreaIsRebornAtTheBottom)
{
    SeedChoiceSparkles();
    ChoiceSparkle& s = g_choiceSparkles.items[7];
    // The fields are angle, speed, drift, size, y and x. At row 6 one step up leaves the area, so
    // this one must start again at row 70 with angle 0.
    s = ChoiceSparkle{170, 3, 0, 4, 6, 100};
    ChoiceSparkle& t = g_choiceSparkles.items[8];
    t = ChoiceSparkle{10, 2, 3, 4, 40, 200};
    StepChoiceSparkles();
    EXPECT_EQ(s.y, 70);
    EXPECT_EQ(s.angle, 0);
    EXPECT_GE(s.x, 20);
    EXPECT_LE(s.x, 499);
    EXPECT_EQ(t.y, 39);
    // The angle grows by the speed, 10 + 2 = 12, while the row goes up by one whatever the speed
    // is.
    EXPECT_EQ(t.angle, 12);
    EXPECT_EQ(t.x, 200);
    // The next step would give 178 + 2 = 180, which is one past the end.
    t.angle = 178;
    StepChoiceSparkles();
    EXPECT_EQ(t.angle, 0);  // past 179 it starts again at 0
}

TEST_F(ChoiceTest, SparklesLightTheHighlightedBox)
{
    SeedChoiceSparkles();
    // All sparkles are the same, with no drift, size 8, row 30 and column 200. Together they light
    // one square, columns 200 to 207 and rows 30 to 37 from the corner of the box.
    for (ChoiceSparkle& s : g_choiceSparkles.items) s = ChoiceSparkle{90, 1, 0, 8, 30, 200};
    CDib* dst = FilledPicture(800, 600, 0);
    DrawChoiceSparkles(dst, 135, 100);
    EXPECT_NE(dst->GetPixel(135 + 200, 130) & 0xFFFFFF, 0u);
    EXPECT_NE(dst->GetPixel(135 + 207, 137) & 0xFFFFFF, 0u);
    // The columns on either side of the square stay black, which fixes both its place and its
    // width.
    EXPECT_EQ(dst->GetPixel(135 + 208, 130) & 0xFFFFFF, 0u);
    EXPECT_EQ(dst->GetPixel(135 + 199, 130) & 0xFFFFFF, 0u);
    delete dst;
}

// ---- bad input ----

TEST_F(ChoiceTest, MissingPicturesDrawNothingAndTheMenuStillWorks)
{
    delete g_choiceBoxes;
    // An object without a picture is a different case from a null pointer, so the boxes test the
    // one and the sparkles the other.
    g_choiceBoxes = new CDib();
    delete g_choiceSparkleImage;
    g_choiceSparkleImage = nullptr;
    delete cdib[CDIB_SCENE];
    cdib[CDIB_SCENE] = nullptr;
    OpenMenu(3);
    PointAtBox(2);
    Frame();
    // Space hides the menu and the second space brings it back, here with no scene to show in
    // between.
    g_keyboard->space = 1;
    Frame();
    g_keyboard->space = 1;
    Frame();
    g_mouse->left = 1;
    // The three frames take the click, make the jump and leave the menu.
    Frame();
    Frame();
    Frame();
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[0], 3);
}

TEST_F(ChoiceTest, MenuWithoutAScreenPictureStillPicks)
{
    // With neither a screen nor a font nothing can be drawn, but the rectangles are still worked
    // out, and the selection needs only those.
    delete cdib[CDIB_SCREEN];
    cdib[CDIB_SCREEN] = nullptr;
    delete g_font;
    g_font = nullptr;
    OpenMenu(2);
    PointAtBox(0);
    Frame();
    g_mouse->left = 1;
    for (int i = 0; i < 3; ++i) Frame();
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[0], 1);
}

TEST_F(ChoiceTest, TakenPhaseWithoutASelectionGoesBackToTheMenu)
{
    OpenMenu(2);
    // The state is forced, since a click outside the boxes does not lead here. With selection 0
    // there is no target to jump to, so the menu goes back to waiting.
    g_scenario->phase = CHOICE_PHASE_TAKEN;
    g_scenario->choiceSel = 0;
    Frame();
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
    g_scenario->phase = 9;  // a phase the menu does not have starts it again
    Frame();
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_OPEN);
}

// Single bytes take 12 pixels, two-byte characters 24; a lead byte that
// lost its trail byte at the end is not drawn.
TEST_F(ChoiceTest, MixedTextKeepsTwelvePixelsAByte)
{
    // The text is given as bytes: a single one, a two-byte character, a single one, and a lead
    // byte with nothing behind it.
    StartSource("choice_clear\nchoice_add @a x\"41 c4 e3 42 c4\"\nchoice 1\nend\na: end\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_CHOICE);
    platform::headless::ClearGlyphDrawLog();
    g_scenario->FrameChoice();
    const std::vector<GlyphDrawRecord> records = TextRecords(0, 28);
    // Three glyphs come from five bytes. They start at 388, 388 + 12 = 400 and 400 + 24 = 424.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].code, 0x41);
    EXPECT_EQ(records[0].x, 388);
    EXPECT_EQ(records[1].code, 0xC4E3);
    EXPECT_EQ(records[1].x, 400);
    EXPECT_EQ(records[2].code, 0x42);
    EXPECT_EQ(records[2].x, 424);
}

TEST_F(ChoiceTest, LongTextsAreClippedToTheScreen)
{
    // With its closing zero the length is 255, so the text starts 127 * 12 = 1524 pixels left of
    // the centre. Both ends lie far outside the 800-pixel screen, and the menu must still open.
    std::string text(254, 'A');
    StartSource("choice_clear\nchoice_add @a \"" + text + "\"\nchoice 1\nend\na: set_var 0 1\nend\n");
    RunScript(5);
    ASSERT_EQ(g_app->mode, MODE_CHOICE);
    EXPECT_EQ(g_scenario->choiceLength[0], 255);
    g_scenario->FrameChoice();
    EXPECT_EQ(g_scenario->phase, CHOICE_PHASE_MENU);
}

}  // namespace
