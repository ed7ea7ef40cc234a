// Broken texts through every window type: commands without their closing
// '#', rubies without their end, cut marks and characters, numbers out of
// range.  Each text is shown to its end and the script goes on.
#include "tests/scenario/MessageFixture.h"

namespace msgtest {
namespace {

// Plays one script of malformed message texts in window types 0 to 3 and checks that the story
// still reaches its end. BrokenTexts supplies raw bytes, TextOp turns them into text instructions,
// and the test clicks through each kind of wait until the title mode comes back. A text that hangs
// the window runs into the frame limit, and one that derails the script misses the variable set
// after the last text.
std::vector<std::string> BrokenTexts()
{
    // Literals such as "\x81\xE8" "4" are split because a hex escape takes in the hex digits that
    // follow it.
    std::vector<std::string> texts = {
        "#",
        "##",
        "#b(1",
        "#b(1)name",
        "#b(-1)x#",
        "#b(99999999999999999999)x#" + Chars(1),
        "#f(15)[1]#" + Chars(1),
        "#f(3)[999]#",
        "#f(-1)[0]#",
        "#p(1)[2]",
        "#p(20)[0]100#",
        "#p(1)[2]99999999:#",
        "#s0#" + Chars(1),
        "#s99999#" + Chars(1),
        "#v(",
        "#v(1)" + std::string(200, 'a'),
        "<",
        "<" + Chars(2),
        "<" + Chars(2) + "<" + Chars(1),
        "<<>",
        ">" + Chars(1),
        Chars(1) + "\x81\xE8",
        Chars(1) + "\x81\xE8" "4",
        Chars(1) + "\x81\xE8" "x9",
        Chars(1) + "\x81\xE8" "99",
        Chars(2) + "\xB0",
        "\xA3",
        "\xA1\xE7",
        Chars(1) + "\xA1",
        Chars(22) + "\x81",
        Chars(23) + "\xA1\xA3",
        Chars(1) + "\x81\xAB",
        "\x81\xAB\x81\xAB",
        std::string(254, '#'),
        std::string(254, '<'),
        std::string(127, '\xB0') + "\x81",
        Chars(127),
    };
    // Each round adds 6 bytes: a character, the two-byte mark and two digits. 42 rounds give 252
    // bytes, and one more would pass 254.
    std::string gaijis;
    while (gaijis.size() + 6 <= 254) gaijis += Chars(1) + "\x81\xE8" "01";
    texts.push_back(gaijis);
    return texts;
}

class MessageFaultTest : public MessageFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MessageFaultTest, BrokenTextsEndAndTheStoryGoesOn)
{
    const uint8_t type = static_cast<uint8_t>(GetParam());
    std::string source = "set_block 9\n";
    for (const std::string& text : BrokenTexts()) source += TextOp(text.substr(0, 254));
    source += "set_var 1 77\nend\n";
    StartStory(source);
    g_config.textSpeed = 100;
    g_scenario->windowType = type;
    if (type == WINDOW_VERTICAL) {
        g_scenario->textX = 712;
        g_font->CreateFont(22, 1);
    }
    // Without a backup picture the #p texts would open a "Not BackUp" dialog instead of reaching
    // the drawing code.
    cdib[CDIB_BACKUP] = new CDib();
    cdib[CDIB_BACKUP]->Create(nullptr, 800, 600, 32);
    cdib[CDIB_BACKUP]->FillRect(0, 0, 800, 600, 0);
    driver.MoveMouse(400, 200);
    int frames = 0;
    while (driver.Mode() != MODE_TITLE && frames < 20000) {
        if (driver.Mode() == MODE_MESSAGE && g_scenario->phase == 3 && frames % 3 == 0) driver.Click(400, 200);
        if ((driver.Mode() == MODE_PAGE_WAIT || driver.Mode() == MODE_VOICE_WAIT) && frames % 3 == 0) driver.Click(400, 200);
        frames += driver.RunFrames(1);
    }
    EXPECT_EQ(driver.Mode(), MODE_TITLE);
    EXPECT_EQ(g_scenario->vars[1], 77);
    EXPECT_LE(g_app->backlogCount, 250);
}

INSTANTIATE_TEST_SUITE_P(WindowTypes, MessageFaultTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace msgtest
