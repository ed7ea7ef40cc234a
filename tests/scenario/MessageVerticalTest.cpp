// The vertical page and the cinema window in the running game.
#include "tests/scenario/MessageFixture.h"

#include "sound/Channels.h"
#include "tools/fixtures/OggWriter.h"

namespace msgtest {
namespace {

// Plays short scripts in the vertical and cinema windows and reads from the glyph log where the
// characters were drawn. StartPage and StartCinema must start the story before they set the window
// type and font, because the game objects they change come from that start. A vertical column
// holds 23 characters, 22 pixels apart from y 12, and the next column lies 42 pixels to the left.
// Cinema lines are centred on x 400 and leave no back-log entry.
constexpr int V_GLYPH = 22;

class MessageVerticalTest : public MessageFixture {
protected:
    // The page as the window-type instruction leaves it: the vertical font,
    // the pen at the first column, the scene without the page in slot 66.
    void StartPage(const std::vector<std::string>& texts, uint8_t speed = 100)
    {
        std::string source = "set_block 3\n";
        for (const std::string& t : texts) source += TextOp(t);
        source += "end\n";
        StartStory(source);
        g_config.textSpeed = speed;
        g_scenario->windowType = WINDOW_VERTICAL;
        g_scenario->textX = 712;
        g_scenario->lineCount = 0;
        g_font->CreateFont(22, 1);
        cdib[CDIB_PAGE_SCENE] = new CDib();
        cdib[CDIB_PAGE_SCENE]->Create(nullptr, 800, 600, 32);
        // The colour differs from SCENE_COLOUR, so a test can tell which of the two pictures is on
        // the screen.
        cdib[CDIB_PAGE_SCENE]->FillRect(0, 0, 800, 600, 0xFF102030);
    }
};

TEST_F(MessageVerticalTest, ColumnsRunDownAndLeftward)
{
    StartPage({Chars(24), Chars(2, 40)});
    ASSERT_TRUE(RunUntilWaiting());
    auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 24u);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(white[i].x, 712);
        EXPECT_EQ(white[i].y, 12 + V_GLYPH * i);
        EXPECT_TRUE(white[i].vertical);
    }
    // The 24th character no longer fits below y 496 and opens the second column at 712 - 42.
    EXPECT_EQ(white[23].x, 670);
    EXPECT_EQ(white[23].y, 12);
    // Outline copies one pixel around in 0x1F1F1F.
    EXPECT_EQ(DrawsIn(0x1F1F1F).size(), 24u * 8);
    // The end of the text moves the pen on by one more column: 712 - 2 * 42 = 628.
    EXPECT_EQ(g_scenario->textX, 628);
    EXPECT_EQ(g_app->backlogCount, 1);
    EXPECT_EQ(g_scenario->lineCount, 1);
    Shot("vertical");

    // The next text begins in the next column.
    tg::ClearGlyphDrawLog();
    ClickScene();
    // The first message still stands in phase 3 after the click, so RunUntilWaiting alone could
    // return at once for the old text.
    ASSERT_TRUE(RunUntilMode(MODE_SCRIPT));
    ASSERT_TRUE(RunUntilWaiting());
    white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[0].x, 628);
    EXPECT_EQ(white[0].y, 12);
}

TEST_F(MessageVerticalTest, FullColumnAtTheTextsEndStartsNoColumn)
{
    StartPage({Chars(23)});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(DrawsIn(0xFFFFFF).size(), 23u);
    // The full column and the end of the text together move the pen only once, to 712 - 42. Two
    // moves would leave an empty column before the next text.
    EXPECT_EQ(g_scenario->textX, 670);
}

TEST_F(MessageVerticalTest, LineBreakStartsANewColumnAndEndsTheFrame)
{
    StartPage({Chars(2) + "\xA1\xE7" + Chars(2, 10)}, 100);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(3);
    // At this speed all four characters could come quickly, but the break stops drawing for the
    // frame. After three frames only the first two are there and phase 2 is still running.
    EXPECT_EQ(DrawsIn(0xFFFFFF).size(), 2u);
    EXPECT_EQ(g_scenario->phase, 2);
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 4u);
    EXPECT_EQ(white[2].x, 670);
    EXPECT_EQ(white[2].y, 12);
}

TEST_F(MessageVerticalTest, PageEndWaitsForAClick)
{
    StartPage({Chars(2) + "\x81\xAB" + Chars(2, 10)}, 100);
    driver.MoveMouse(300, 300);
    ASSERT_TRUE(RunUntilMode(MODE_PAGE_WAIT));
    EXPECT_EQ(DrawsIn(0xFFFFFF).size(), 2u);
    driver.RunFrames(5);
    EXPECT_EQ(driver.Mode(), MODE_PAGE_WAIT);
    // The icon shows in the corner while the page waits.
    EXPECT_EQ(ScreenPixel(740, 530), ICON_COLOUR & 0xFFFFFF);
    Shot("vertical-page-wait");
    ClickAt(300, 300);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE, 10));
    // Erased where it was drawn.
    EXPECT_EQ(ScreenPixel(740, 530), SCENE_COLOUR & 0xFFFFFF);
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 4u);
    EXPECT_EQ(white[2].x, 712);
    // Unlike a line break, the page end keeps the column: the third character follows the first
    // two at y 12 + 44 = 56.
    EXPECT_EQ(white[2].y, 12 + 2 * V_GLYPH);
}

TEST_F(MessageVerticalTest, HideAndRestoreThePage)
{
    StartPage({Chars(3)});
    driver.MoveMouse(300, 300);
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(1);
    // A pixel inside the first character's cell, taken before hiding, serves as the reference for
    // the restored page.
    const uint32_t text = cdib[CDIB_SCENE]->GetPixel(712 + 5, 12 + 5);
    driver.PressKey(platform::VK_SPACE);
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    // With the page hidden the screen shows the picture from CDIB_PAGE_SCENE.
    EXPECT_EQ(ScreenPixel(400, 300), 0x102030u);
    driver.RunFor(60);
    driver.PressKey(platform::VK_SPACE);
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->windowHidden, 0);
    // Both the scene and the screen must get the text back, since later frames draw on from the
    // scene.
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(712 + 5, 12 + 5), text);
    EXPECT_EQ(ScreenPixel(712 + 5, 12 + 5), text & 0xFFFFFF);
}

class MessageCinemaTest : public MessageFixture {
protected:
    void StartCinema(const std::vector<std::string>& texts)
    {
        std::string source = "set_block 4\n";
        for (const std::string& t : texts) source += TextOp(t);
        source += "end\n";
        StartStory(source);
        g_config.textSpeed = 0;
        g_scenario->windowType = WINDOW_CINEMA;
        g_font->CreateFont(22, 0);
    }
};

TEST_F(MessageCinemaTest, ShortTextIsOneCentredLine)
{
    StartCinema({Chars(35)});
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 35u);
    // 35 characters of 22 pixels are 770 wide, so the line starts half of that left of the centre,
    // at x 15.
    EXPECT_EQ(white[0].x, 400 - 35 * 11);
    EXPECT_EQ(white[0].y, 530);
    EXPECT_EQ(white[34].y, 530);
    EXPECT_EQ(DrawsIn(0).size(), 0u);  // no outline
    EXPECT_EQ(g_app->backlogCount, 0);
    EXPECT_EQ(g_app->backlogText[0][0], 0);
    EXPECT_EQ(ScreenPixel(5, 495), 0u);  // the black band
    driver.RunFrames(1);
    Shot("cinema");
}

TEST_F(MessageCinemaTest, LongTextIsTwoLinesFromTheBreak)
{
    // 18 characters, the break, 17 characters: 72 bytes.
    StartCinema({Chars(18) + "\xA1\xE7" + Chars(17, 20)});
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 35u);
    EXPECT_EQ(white[0].y, 518);
    EXPECT_EQ(white[0].x, 400 - 18 * 11);
    EXPECT_EQ(white[18].y, 518 + 24);
    // The second line's width comes from the byte counts: 72 - 37 = 35, halved to 17 characters,
    // which puts its start at 400 - 187 = 213.
    EXPECT_EQ(white[18].x, 400 - (72 - 37) / 2 * 11);
}

TEST_F(MessageCinemaTest, SpeakerMarkIsDrawnAsText)
{
    StartCinema({"\xA3\xA3" + Chars(2)});
    ASSERT_TRUE(RunUntilWaiting());
    // The mark counts as an ordinary character here, so it is drawn along with the two others and
    // no speaker is set.
    EXPECT_EQ(DrawsIn(0xFFFFFF).size(), 3u);
    EXPECT_EQ(g_scenario->speakerName, nullptr);
}

TEST_F(MessageCinemaTest, AdvanceAlwaysStopsTheVoice)
{
    std::filesystem::create_directories(dir / "voice");
    OggSpec spec;
    ASSERT_TRUE(WriteOggFile((dir / "voice" / "v1.ogg").string(), spec));
    StartCinema({Chars(3), Chars(1)});
    // This setting would let a voice play on after a click, but the cinema window stops it all the
    // same.
    g_config.stopVoiceOnClick = 0;
    ASSERT_TRUE(RunUntilWaiting());
    // The voice is put in place only once the text is waiting, so that the click is what ends it.
    g_voice[0] = new CVoice();
    g_voice[0]->Load("v1.ogg");
    g_voice[0]->Play(false);
    ClickScene();
    driver.RunFrames(2);
    EXPECT_EQ(g_voice[0], nullptr);
    // The number matches the set_block 4 at the start of the script.
    EXPECT_EQ(g_config.ReadFlag(4), 1);
}

}  // namespace
}  // namespace msgtest
