// Pictures of the three message windows with the real glyph face, for the
// developer's eye: written only when VN_MESSAGE_SHOTS names a folder.
#include "tests/scenario/MessageFixture.h"

#include "platform/headless/TestGlyphs.h"

namespace msgtest {
namespace {

class MessageLookTest : public MessageFixture {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("VN_MESSAGE_SHOTS");
        if (folder == nullptr || *folder == 0) GTEST_SKIP() << "VN_MESSAGE_SHOTS not set";
        tg::UninstallTestGlyphs();  // the real face
        MessageFixture::SetUp();
    }
    static std::string Gbk(const char* hex) { return hex; }
};

// "小雪" speaks a line with a ruby over two characters and an extra glyph.
const std::string SPEAKER = "\xA3\xA3\xD0\xA1\xD1\xA9";
const std::string LINE = "\xBD\xF1\xCC\xEC\xB5\xC4<\xCC\xEC\xBF\xD5<\xA4\xC6\xA4\xE9>\xD5\xE6\xC0\xB6\xA1\xA3"
                         "\x81\xE8" "01\xA1\xE7\xCE\xD2\xC3\xC7\xD7\xDF\xB0\xC9\xA3\xA1";

TEST_F(MessageLookTest, BottomWindow)
{
    StartStory(TextOp(SPEAKER) + TextOp(LINE) + "end\n");
    g_config.textSpeed = 100;
    driver.MoveMouse(560, 580);
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(2);
    Shot("look-bottom");
}

TEST_F(MessageLookTest, VerticalPage)
{
    StartStory(TextOp(LINE) + TextOp(LINE) + "end\n");
    g_config.textSpeed = 100;
    g_scenario->windowType = WINDOW_VERTICAL;
    g_scenario->textX = 712;
    g_font->CreateFont(22, 1);
    ASSERT_TRUE(RunUntilWaiting());
    ClickScene();
    ASSERT_TRUE(RunUntilMode(MODE_SCRIPT));
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(2);
    Shot("look-vertical");
}

TEST_F(MessageLookTest, CinemaWindow)
{
    StartStory(TextOp(LINE) + "end\n");
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, SCENE_COLOUR);
    g_config.textSpeed = 100;
    g_scenario->windowType = WINDOW_CINEMA;
    g_font->CreateFont(22, 0);
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFrames(2);
    Shot("look-cinema");
}

}  // namespace
}  // namespace msgtest
