// The bottom message window in the running game: text speed, clicks,
// auto and skip modes, Ctrl, wrapping, ruby, speaker lines, hiding.
#include "tests/scenario/MessageFixture.h"

#include "sound/Channels.h"
#include "tools/fixtures/OggWriter.h"

namespace msgtest {
namespace {

constexpr int PEN_X = 84;
constexpr int PEN_Y = 473 - 437;  // in the window picture
constexpr int GLYPH = 24;

class MessageBottomTest : public MessageFixture {
protected:
    // A story of the given texts, block 7, then the end.
    void StartTexts(const std::vector<std::string>& texts, uint8_t speed)
    {
        std::string source = "set_block 7\n";
        for (const std::string& t : texts) source += TextOp(t);
        source += "end\n";
        StartStory(source);
        g_config.textSpeed = speed;
    }
    // Frames until a character of the text colour has been drawn, at most
    // maxFrames; the count of such draws.
    size_t WhiteDraws() const { return DrawsIn(0xFFFFFF).size(); }
};

TEST_F(MessageBottomTest, SpeedHundredShowsTheTextAtOnce)
{
    StartTexts({Chars(10)}, 100);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(3);  // start, plate, output
    EXPECT_EQ(g_scenario->phase, 3);
    ASSERT_EQ(WhiteDraws(), 10u);
    const auto draws = DrawsIn(0xFFFFFF);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(draws[i].code, CodeOf(i));
        EXPECT_EQ(draws[i].x, PEN_X + GLYPH * i);
        EXPECT_EQ(draws[i].y, PEN_Y);
    }
    // Eight black outline copies two pixels around every character.
    EXPECT_EQ(DrawsIn(0).size(), 80u);
    EXPECT_EQ(g_app->backlogCount, 1);
    Shot("bottom");
}

TEST_F(MessageBottomTest, SpeedZeroStepsStrictlyAfterTheInterval)
{
    StartTexts({Chars(6)}, 0);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    std::vector<uint64_t> times;
    for (int frame = 0; frame < 400 && g_scenario->phase != 3; ++frame) {
        driver.RunFrames(1);
        while (times.size() < WhiteDraws()) times.push_back(driver.Now());
    }
    ASSERT_EQ(times.size(), 6u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 100u) << i;
}

TEST_F(MessageBottomTest, ClickCompletesThenAdvances)
{
    StartTexts({Chars(20), Chars(3, 40)}, 0);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(4);
    ASSERT_LT(WhiteDraws(), 20u);
    ClickScene();
    driver.RunFrames(3);
    EXPECT_EQ(WhiteDraws(), 20u);
    EXPECT_EQ(g_scenario->phase, 3);
    EXPECT_EQ(g_config.ReadFlag(7), 0);
    driver.RunFor(100);
    ClickScene();
    driver.RunFrames(2);
    EXPECT_EQ(g_config.ReadFlag(7), 1);
    EXPECT_TRUE(RunUntilWaiting());
    EXPECT_EQ(g_app->backlogCount, 2);
}

TEST_F(MessageBottomTest, AutoModeWaitsItsDelay)
{
    StartTexts({Chars(2), Chars(2, 10)}, 100);
    g_config.autoSpeed = 50;  // 1500 ms
    ASSERT_TRUE(RunUntilWaiting());
    g_scenario->autoMode = 1;
    const uint32_t complete = g_scenario->pageEndTime;
    while (driver.Mode() == MODE_MESSAGE && driver.Now() < complete + 5000) driver.RunFrames(1);
    EXPECT_GT(driver.Now() - complete, 1500u);
    EXPECT_LT(driver.Now() - complete, 1500u + 40u);
}

TEST_F(MessageBottomTest, AutoSpeedHundredAdvancesInTheNextFrame)
{
    StartTexts({Chars(2), Chars(2, 10)}, 100);
    g_config.autoSpeed = 100;
    g_scenario->autoMode = 1;
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(1);
    EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
    EXPECT_EQ(g_config.ReadFlag(7), 1);
}

TEST_F(MessageBottomTest, ReplayRightClickHidesTheWindow)
{
    StartTexts({Chars(30)}, 0);
    g_scenario->replayMode = 1;
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(4);
    ASSERT_GE(g_scenario->phase, 2);
    driver.MoveMouse(400, 200);
    driver.RightClick(400, 200);
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    EXPECT_EQ(ScreenPixel(400, 500), SCENE_COLOUR & 0xFFFFFF);
}

TEST_F(MessageBottomTest, AutoModeWaitsForTheVoice)
{
    std::filesystem::create_directories(dir / "voice");
    OggSpec spec;
    spec.frames = 44100 * 4;  // four seconds
    ASSERT_TRUE(WriteOggFile((dir / "voice" / "v1.ogg").string(), spec));
    StartTexts({Chars(2), Chars(2, 10)}, 100);
    g_config.autoSpeed = 100;  // no delay without a voice
    ASSERT_TRUE(RunUntilWaiting());
    g_voice[0] = new CVoice();
    ASSERT_TRUE(g_voice[0]->Load("v1.ogg"));
    g_voice[0]->Play(false);
    g_scenario->autoMode = 1;
    const uint64_t start = driver.Now();
    while (driver.Mode() == MODE_MESSAGE && driver.Now() < start + 10000) driver.RunFrames(1);
    EXPECT_GE(driver.Now() - start, 3900u);
    EXPECT_LT(driver.Now() - start, 5000u);
    EXPECT_EQ(g_voice[0], nullptr);
}

TEST_F(MessageBottomTest, SkipStopsAtUnreadBlocks)
{
    StartTexts({Chars(8)}, 0);
    g_scenario->skipMode = 1;
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->skipMode, 0);
    EXPECT_LT(WhiteDraws(), 8u);
}

TEST_F(MessageBottomTest, SkipPassesReadBlocksAndUnreadWhenAllowed)
{
    struct Case {
        bool read;
        uint8_t skipUnread;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        StartTexts({Chars(8), Chars(8, 20)}, 0);
        g_config.SetReadFlag(7, c.read ? 1 : 0);
        g_config.skipUnread = c.skipUnread;
        g_scenario->skipMode = 1;
        int frames = 0;
        while (driver.Mode() != MODE_TITLE && frames < 40) frames += driver.RunFrames(1);
        EXPECT_EQ(driver.Mode(), MODE_TITLE) << c.read;
        EXPECT_EQ(WhiteDraws(), 16u);
        EXPECT_EQ(g_scenario->skipMode, 1);
        driver.Shutdown();
        g_config.SetReadFlag(7, 0);
        g_config.skipUnread = 0;
    }
}

TEST_F(MessageBottomTest, CtrlSkipsReadTextOnly)
{
    for (const bool read : {true, false}) {
        StartTexts({Chars(8)}, 0);
        g_config.SetReadFlag(7, read ? 1 : 0);
        ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
        driver.HoldCtrl(true);
        driver.RunFrames(4);
        EXPECT_EQ(WhiteDraws() == 8u, read);
        if (read) {
            driver.RunFrames(2);
            EXPECT_EQ(driver.Mode(), MODE_TITLE);
        }
        driver.HoldCtrl(false);
        driver.Shutdown();
        g_config.SetReadFlag(7, 0);
    }
}

// 23 two-byte characters fill a line (46 units > 45); the 24th begins the
// next line, unless it may not begin a line: then it is drawn at the end
// of the full line without advancing.
TEST_F(MessageBottomTest, WrapsAtTheLineWidthWithTheLineStartRule)
{
    const std::string comma = "\xA3\xAC";  // ，
    StartTexts({Chars(23) + Chars(2, 30), Chars(23) + comma + Chars(1, 30)}, 100);
    ASSERT_TRUE(RunUntilWaiting());
    auto draws = DrawsIn(0xFFFFFF);
    ASSERT_EQ(draws.size(), 25u);
    EXPECT_EQ(draws[22].x, PEN_X + 22 * GLYPH);
    EXPECT_EQ(draws[23].x, PEN_X);
    EXPECT_EQ(draws[23].y, PEN_Y + 32);
    EXPECT_EQ(draws[24].x, PEN_X + GLYPH);

    tg::ClearGlyphDrawLog();
    ClickScene();
    ASSERT_TRUE(RunUntilMode(MODE_SCRIPT));
    ASSERT_TRUE(RunUntilWaiting());
    draws = DrawsIn(0xFFFFFF);
    ASSERT_EQ(draws.size(), 25u);
    EXPECT_EQ(draws[23].code, 0xA3AC);
    EXPECT_EQ(draws[23].x, PEN_X + 23 * GLYPH);
    EXPECT_EQ(draws[23].y, PEN_Y);
    EXPECT_EQ(draws[24].x, PEN_X);
    EXPECT_EQ(draws[24].y, PEN_Y + 32);
}

// A gaiji adds four units and 26 pixels: 21 characters (42 units), one
// more and a gaiji make 48 and end the line.
TEST_F(MessageBottomTest, GaijiCountsFourUnits)
{
    StartTexts({Chars(22) + "\x81\xE8" "03" + Chars(1, 40)}, 100);
    ASSERT_TRUE(RunUntilWaiting());
    const auto draws = DrawsIn(0xFFFFFF);
    ASSERT_EQ(draws.size(), 23u);
    EXPECT_EQ(draws[22].x, PEN_X);
    EXPECT_EQ(draws[22].y, PEN_Y + 32);
    // The cell was copied to (x + 2, y) after the 22nd character.
    const int gx = 21 + PEN_X + 22 * GLYPH + 2;
    EXPECT_EQ(g_windowText->GetPixel(PEN_X + 22 * GLYPH + 2 + 5, PEN_Y + 5) & 0xFFFFFF, GAIJI_COLOUR & 0xFFFFFF);
    driver.RunFrames(1);
    EXPECT_EQ(ScreenPixel(gx + 5, 473 + 5), GAIJI_COLOUR & 0xFFFFFF);
}

TEST_F(MessageBottomTest, RubyReadingIsCentredAboveItsBase)
{
    // <AB<cd>E : base of two characters, reading of two.
    StartTexts({"<" + Chars(2) + "<" + Chars(2, 50) + ">" + Chars(1, 60)}, 100);
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 5u);
    // Base characters and the character after the group sit on the line.
    EXPECT_EQ(white[0].x, PEN_X);
    EXPECT_EQ(white[1].x, PEN_X + GLYPH);
    // The reading: 12-pixel glyphs from rubyX + (rubyEndX - rubyX) / 2 -
    // (4 / 2) * 6 = 84 + 24 - 12, twelve pixels above the line.
    EXPECT_EQ(white[2].code, CodeOf(50));
    EXPECT_EQ(white[2].height, 12);
    EXPECT_EQ(white[2].x, PEN_X + 12);
    EXPECT_EQ(white[2].y, PEN_Y - 12);
    EXPECT_EQ(white[3].x, PEN_X + 24);
    EXPECT_EQ(white[4].code, CodeOf(60));
    EXPECT_EQ(white[4].x, PEN_X + 2 * GLYPH);
    EXPECT_EQ(white[4].height, 24);
    // The outline of the reading: four copies in 0x1F1F1F.
    EXPECT_EQ(DrawsIn(0x1F1F1F).size(), 8u);
    EXPECT_STREQ(g_scenario->currentTextPlain, (Chars(2) + Chars(1, 60)).c_str());
}

TEST_F(MessageBottomTest, SpeakerLineSetsTheNameAndIsNotLogged)
{
    const std::string speaker = "\xA3\xA3" + Chars(2, 70);
    StartTexts({speaker, Chars(3)}, 100);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(1);
    EXPECT_EQ(driver.Mode(), MODE_SCRIPT);
    ASSERT_NE(g_scenario->speakerName, nullptr);
    EXPECT_EQ(std::string(g_scenario->speakerName), Chars(2, 70));
    EXPECT_EQ(g_app->backlogCount, 0);
    EXPECT_EQ(std::string(g_app->backlogText[0]), speaker);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(g_app->backlogCount, 1);
    EXPECT_EQ(std::string(g_app->backlogText[0]), Chars(3));
    EXPECT_EQ(std::string(g_app->backlogSpeaker[0]), Chars(2, 70));
    // The plate: x = (5 - (4 - 2) / 2) x 12 = 48, y 445 - 437.
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 5u);
    EXPECT_EQ(white[0].x, 48);
    EXPECT_EQ(white[0].y, 8);
    EXPECT_EQ(white[1].x, 48 + GLYPH);
}

TEST_F(MessageBottomTest, HeroSpeakerHasNoPlateAndItsOwnColour)
{
    StartTexts({"\xA3\xA3\xD6\xF7\xC8\xCB\xB9\xAB", Chars(3), Chars(1)}, 100);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(DrawsIn(0xA8BFF2).size(), 3u);
    EXPECT_EQ(DrawsIn(0xFFFFFF).size(), 0u);
    driver.RunFrames(1);
    EXPECT_EQ(g_scenario->textColor, 0xFFFFFF);
}

TEST_F(MessageBottomTest, HideAndRestoreGiveBackTheSameFrame)
{
    StartTexts({Chars(5)}, 100);
    driver.MoveMouse(400, 200);
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(2);
    const std::vector<uint32_t> shown = driver.PresentedFrame();
    driver.PressKey(platform::VK_SPACE);
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    EXPECT_EQ(ScreenPixel(400, 500), SCENE_COLOUR & 0xFFFFFF);
    driver.RunFor(60);
    driver.PressKey(platform::VK_SPACE);
    driver.RunFrames(3);
    EXPECT_EQ(g_scenario->windowHidden, 0);
    driver.RunFor(40);
    g_scenario->clickWaitFrame = 0;
    driver.RunFrames(1);
    // The icon's frame is the only thing that moves; put it where it was.
    EXPECT_EQ(driver.PresentedFrame().size(), shown.size());
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int x = static_cast<int>(i % 800), y = static_cast<int>(i / 800);
        const bool icon = x >= 730 && x < 776 && y >= 524 && y < 568;
        if (!icon && shown[i] != driver.PresentedFrame()[i]) ++differ;
    }
    EXPECT_EQ(differ, 0u);
}

// The voice command stops the output until the voice starts: with no
// voice playing it starts at once at the default settings, and the text
// goes on after the command without a click.
TEST_F(MessageBottomTest, VoiceCommandStartsTheVoiceThenTheTextGoesOn)
{
    std::filesystem::create_directories(dir / "voice");
    OggSpec spec;
    ASSERT_TRUE(WriteOggFile((dir / "voice" / "v2.ogg").string(), spec));
    StartTexts({Chars(2) + "#v(0)voice\\v2.wav#" + Chars(2, 10)}, 0);
    ASSERT_TRUE(RunUntilMode(MODE_VOICE_WAIT));
    EXPECT_EQ(WhiteDraws(), 2u);
    EXPECT_STREQ(g_scenario->pendingVoice, "v2.ogg");
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE, 5));
    ASSERT_NE(g_voice[0], nullptr);
    EXPECT_FALSE(g_voice[0]->IsStopped());
    ASSERT_TRUE(RunUntilWaiting());
    const auto white = DrawsIn(0xFFFFFF);
    ASSERT_EQ(white.size(), 4u);
    EXPECT_EQ(white[2].x, PEN_X + 2 * GLYPH);
}

// While the pending voice waits for the one still playing, the window
// shows the text written before the command, also when it was all written
// in the frame that reached the command.
TEST_F(MessageBottomTest, TheTextBeforeTheVoiceCommandStaysShownDuringTheWait)
{
    std::filesystem::create_directories(dir / "voice");
    OggSpec spec;
    ASSERT_TRUE(WriteOggFile((dir / "voice" / "v2.ogg").string(), spec));
    spec.frames = 44100 * 2;
    ASSERT_TRUE(WriteOggFile((dir / "voice" / "long.ogg").string(), spec));
    StartTexts({Chars(2) + "#v(0)v2#" + Chars(2, 10)}, 100);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    g_voice[0] = new CVoice();
    ASSERT_TRUE(g_voice[0]->Load("long.ogg"));
    g_voice[0]->Play(false);
    ASSERT_TRUE(RunUntilMode(MODE_VOICE_WAIT));
    ASSERT_EQ(WhiteDraws(), 2u);
    driver.RunFor(500);
    ASSERT_EQ(driver.Mode(), MODE_VOICE_WAIT);
    // The characters' cells differ from the empty window beside them.
    const auto& shown = driver.PresentedFrame();
    const auto at = [&shown](int x, int y) { return shown[size_t(y) * 800 + x] & 0xFFFFFF; };
    const uint32_t empty = at(PEN_X + 5 * GLYPH + GLYPH / 2, 473 + GLYPH / 2);
    for (int c = 0; c < 2; ++c) {
        int differ = 0;
        for (int y = 473; y < 473 + GLYPH; ++y)
            for (int x = PEN_X + c * GLYPH; x < PEN_X + (c + 1) * GLYPH; ++x) differ += at(x, y) != empty;
        EXPECT_GT(differ, 20) << "character " << c;
    }
    Shot("voice-wait");
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE, 400));
    EXPECT_GE(driver.Now(), 1900u);
}

TEST_F(MessageBottomTest, AdvanceStopsTheScriptSoundEffect)
{
    std::filesystem::create_directories(dir / "se");
    OggSpec spec;
    ASSERT_TRUE(WriteOggFile((dir / "se" / "s1.ogg").string(), spec));
    StartTexts({"#b(0)s1#" + Chars(2), Chars(1)}, 100);
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_NE(g_se[1], nullptr);
    ClickScene();
    driver.RunFrames(2);
    EXPECT_EQ(g_se[1], nullptr);
}

}  // namespace
}  // namespace msgtest
