// Message text: the mark tests, bounded copies and name comparisons, the
// back-log writer, the text instructions and the in-text commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/GlyphFont.h"
#include "platform/headless/Dialogs.h"
#include "platform/headless/TestGlyphs.h"
#include "scenario/BacklogWriter.h"
#include "scenario/MessageText.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

namespace tg = platform::headless;

// The trail byte runs from A1 to FE, then the lead byte steps up: i = 93 gives B0 FE and i = 94
// gives B1 A1. Both bytes stay above 0x7F, so the filler never contains a '<', '>' or '#' that
// would start markup.
std::string Chars(int n, int first = 0)
{
    std::string out;
    for (int i = first; i < first + n; ++i) {
        out += static_cast<char>(0xB0 + i / 94);
        out += static_cast<char>(0xA1 + i % 94);
    }
    return out;
}

// The GBK pairs of the characters that never begin a line; no other pair
// is listed (the Shift-JIS pairs of the same characters name other GBK
// characters or none, and ♪ has no GBK code).
TEST(MessageMarks, LineStartTableHoldsItsGbkPairs)
{
    const std::string characters[] = {
        "\xA5\xA1", "\xA1\xA2", "\xA1\xA3", "\xA5\xA3", "\xA5\xA5",  // ァ 、 。 ィ ゥ
        "\xA5\xA7", "\xA3\xBF", "\xA5\xA9", "\xA3\xA1", "\xA1\xB9",  // ェ ？ ォ ！ 」
        "\xA1\xBB", "\xA5\xE3", "\xA5\xE5", "\xA5\xE7", "\xA1\xEE",  // 』 ャ ュ ョ ☆
        "\xA4\xA1", "\xA4\xA3", "\xA5\xC3", "\xA4\xA5", "\xA4\xA7",  // ぁ ぃ ッ ぅ ぇ
        "\xA4\xA9", "\xA4\xC3", "\xA4\xE3", "\xA4\xE5", "\xA4\xE7",  // ぉ っ ゃ ゅ ょ
        "\xA3\xA9", "\xA3\xAC", "\xA1\xB1", "\xA1\xAD",              // ） ， ” …
    };
    int found = 0;
    // Every lead byte from 0x80 and every trail byte from 0x40 is tried, so an extra pair in the
    // table fails as surely as a missing one. The closing zero in p serves the one-argument form
    // and the string comparison.
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0x40; b < 0x100; ++b) {
            const char p[3] = {static_cast<char>(a), static_cast<char>(b), 0};
            bool listed = false;
            for (const std::string& c : characters) listed = listed || c == p;
            EXPECT_EQ(IsLineStartForbidden(p, 2), listed) << a << " " << b;
            EXPECT_EQ(IsLineStartForbidden(p), listed);
            found += listed;
        }
    }
    // Five rows of five and one of four make 29. A pair listed twice above, or one outside the
    // scanned range, would leave the count short.
    EXPECT_EQ(found, 29);
    // One byte left is never a pair.
    EXPECT_FALSE(IsLineStartForbidden("\xA1\xA3", 1));
    // The form without a length sees the string's closing zero where the trail byte would be, and
    // that must not complete a pair.
    EXPECT_FALSE(IsLineStartForbidden("\xA1"));
}

TEST(MessageMarks, MarksNeedBothBytes)
{
    struct Case {
        const char* bytes;
        size_t left;
        bool lineBreak, downArrow, pageEnd, speaker;
    };
    // The cases with one byte left show that the count decides: for A1 E7 the second byte is in
    // memory, yet with a count of 1 it is no mark.
    const Case cases[] = {
        {"\xA1\xE7", 2, true, false, false, false}, {"\xA1\xE7", 1, false, false, false, false},
        {"\xA1\xFD", 2, false, true, false, false}, {"\x81\xAB", 2, false, false, true, false},
        {"\xA3\xA3", 2, false, false, false, true}, {"\xA3", 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLineBreakMark(c.bytes, c.left), c.lineBreak) << c.bytes;
        EXPECT_EQ(IsDownArrowMark(c.bytes, c.left), c.downArrow);
        EXPECT_EQ(IsPageEndMark(c.bytes, c.left), c.pageEnd);
        EXPECT_EQ(IsSpeakerMark(c.bytes, c.left), c.speaker);
    }
    // 0x80 is the lowest lead byte tested. As a signed char it is negative, so the check has to
    // look at the unsigned value.
    EXPECT_TRUE(IsLeadByte('\x80'));
    EXPECT_FALSE(IsLeadByte('#'));
}

TEST(MessageMarks, GaijiCellsAreCheckedDigits)
{
    // The literals are split because a hex escape takes in every hex digit after it; unsplit, the
    // 0 and 7 would become part of the E8 escape. The cell is two decimal digits after the mark,
    // and anything else gives -1.
    EXPECT_EQ(GaijiCell("\x81\xE8" "07", 4), 7);
    EXPECT_EQ(GaijiCell("\x81\xE8" "42", 4), 42);
    EXPECT_EQ(GaijiCell("\x81\xE8" "4", 3), -1);
    EXPECT_EQ(GaijiCell("\x81\xE8" "4x", 4), -1);
    EXPECT_EQ(GaijiCell("\x81\xE8", 2), -1);
    EXPECT_EQ(GaijiCell("\x81\xE9" "11", 4), -1);
}

TEST(MessageMarks, BoundedCopiesCutOnACharacterBoundary)
{
    char field[256];
    const std::string long300 = Chars(150);
    // A 256-byte field has room for 255 bytes and the zero. 127 pairs fill 254, and half of the
    // next pair must not go into the last place. With the single "a" in front below, 1 + 254 = 255
    // fits exactly.
    EXPECT_EQ(CopyTextBounded(field, sizeof field, long300.c_str(), long300.size()), 254u);
    EXPECT_EQ(std::strlen(field), 254u);
    const std::string odd = "a" + Chars(200);
    EXPECT_EQ(CopyTextBounded(field, sizeof field, odd.c_str(), odd.size()), 255u);
    char small[4];
    // Three bytes are free beside the zero; "ab" takes two and the pair needs two more, so the
    // whole pair is dropped.
    EXPECT_EQ(CopyTextBounded(small, sizeof small, "ab\xB0\xA1", 4), 2u);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(CopyTextBounded(field, sizeof field, "ab\xB0", 3), 2u);  // trailing lead byte
    EXPECT_EQ(CopyTextBounded(field, sizeof field, nullptr, 10), 0u);
    EXPECT_EQ(field[0], 0);
}

TEST(MessageMarks, CaseFoldingLeavesTrailBytesAlone)
{
    EXPECT_TRUE(EqualsIgnoreCase("Name", "nAME"));
    // Folding has to walk by character: 0x41 after a lead byte is half of a character, not a
    // letter. In the next check the x after the pair is a letter again and does fold.
    EXPECT_FALSE(EqualsIgnoreCase("\x81\x41", "\x81\x61"));  // trail bytes 'A' and 'a'
    EXPECT_TRUE(EqualsIgnoreCase("\xB0\x41x", "\xB0\x41X"));
    EXPECT_FALSE(EqualsIgnoreCase("abc", "ab"));
    EXPECT_TRUE(EqualsIgnoreCaseN("HROv001.ogg", "hro", 3));
    EXPECT_FALSE(EqualsIgnoreCaseN("hr", "hro", 3));
}

TEST(MessageMarks, SoundNamesLoseDirectoryAndExtension)
{
    char name[256];
    SoundFileName(name, sizeof name, "se\\door01.wav", 13);
    // The backslash path goes and .wav is replaced, while a name with no extension just gains
    // .ogg.
    EXPECT_STREQ(name, "door01.ogg");
    SoundFileName(name, sizeof name, "plain", 5);
    EXPECT_STREQ(name, "plain.ogg");
}

class MessageTextTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the font is made, and TearDown undoes this in reverse,
        // clearing g_font so that no stale pointer is left.
        ScenarioFixture::SetUp();
        g_font = new CGlyphFont();
        g_font->CreateFont(24, 0);
    }
    void TearDown() override
    {
        delete g_font;
        g_font = nullptr;
        ScenarioFixture::TearDown();
    }
    // Gives the bytes as a hex literal for the assembler with a closing zero: "a" becomes x"61
    // 00".
    static std::string Hex(const std::string& bytes)
    {
        static const char* HEX = "0123456789ABCDEF";
        std::string out = "x\"";
        for (unsigned char c : bytes) {
            out += HEX[c >> 4];
            out += HEX[c & 15];
            out += ' ';
        }
        return out + "00\"";
    }
    int Command(const std::string& text) { return g_scenario->RunTextCommand(text.c_str(), 0, text.size()); }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the test glyphs
    // are installed for the font's whole life.
    tg::CTestGlyphsScope glyphs;
};

TEST_F(MessageTextTest, BacklogScrollsAtTwoHundredFiftyOne)
{
    // Writing fills the entry at backlogCount and only the commit moves the count on, so both
    // calls are needed for each line.
    for (int i = 0; i < 250; ++i) {
        WriteBacklogEntry(*g_app, ("t" + std::to_string(i)).c_str(), "s", "v.ogg");
        CommitBacklogEntry(*g_app);
    }
    EXPECT_EQ(g_app->backlogCount, 250);
    EXPECT_STREQ(g_app->backlogText[0], "t0");
    WriteBacklogEntry(*g_app, "new", nullptr, "");
    // With 250 entries held, the write drops the oldest, moves the rest down one and puts the new
    // text at index 249. The count falls to 249 until the commit, and a further commit does not
    // take it past 250.
    EXPECT_EQ(g_app->backlogCount, 249);
    EXPECT_STREQ(g_app->backlogText[0], "t1");
    EXPECT_STREQ(g_app->backlogText[248], "t249");
    EXPECT_STREQ(g_app->backlogText[249], "new");
    EXPECT_STREQ(g_app->backlogSpeaker[249], "");
    CommitBacklogEntry(*g_app);
    CommitBacklogEntry(*g_app);
    EXPECT_EQ(g_app->backlogCount, 250);
}

TEST_F(MessageTextTest, BacklogFieldsAreBounded)
{
    const std::string name = "x" + Chars(200);
    WriteBacklogEntry(*g_app, name.c_str(), name.c_str(), name.c_str());
    // The name is 401 bytes long; "x" and 127 pairs make the 255 that fit before the zero.
    EXPECT_EQ(std::strlen(g_app->backlogText[0]), 255u);
    EXPECT_EQ(std::strlen(g_app->backlogSpeaker[0]), 255u);
    EXPECT_EQ(g_app->backlogVoice[0][255], 0);
    g_app->backlogCount = 100000;  // a count out of range from elsewhere
    WriteBacklogEntry(*g_app, "a", "", "");
    // A count beyond the end is handled like a full log: the entry goes to the last place, index
    // 249.
    EXPECT_EQ(g_app->backlogCount, 249);
}

TEST_F(MessageTextTest, TextKeepsPlainCopyAndWritesTheBacklog)
{
    // Traced through the plain copy: each ruby keeps its base character and loses its reading,
    // while the single-byte "a" and the #q command vanish. Characters 0, 20 and 40 remain.
    const std::string text = "<" + Chars(1) + "<" + Chars(2, 10) + ">a<" + Chars(1, 20) + "<" + Chars(1, 30) + ">#q#" +
                             Chars(1, 40);
    std::strcpy(g_scenario->currentVoice, "v01.ogg");
    StartSource("text " + Hex(text) + "\nend\n");
    Step();
    EXPECT_EQ(g_app->mode, MODE_MESSAGE);
    EXPECT_STREQ(g_scenario->currentText, text.c_str());
    EXPECT_STREQ(g_scenario->currentTextCopy, text.c_str());
    EXPECT_STREQ(g_scenario->currentTextPlain, (Chars(1) + Chars(1, 20) + Chars(1, 40)).c_str());
    EXPECT_STREQ(g_app->backlogText[0], text.c_str());
    EXPECT_STREQ(g_app->backlogVoice[0], "v01.ogg");
    // The voice name moves into the back-log entry and is cleared, so the next text does not
    // inherit it.
    EXPECT_EQ(g_scenario->currentVoice[0], 0);
    EXPECT_EQ(g_app->backlogCount, 0);  // committed by the window
    EXPECT_EQ(Offset(), g_scenario->resumePoint - g_scenario->scriptBase);
}

TEST_F(MessageTextTest, CinemaTextIsNotLogged)
{
    g_scenario->windowType = WINDOW_CINEMA;
    std::strcpy(g_scenario->currentVoice, "v01.ogg");
    StartSource("text " + Hex(Chars(3)) + "\nend\n");
    Step();
    EXPECT_EQ(g_app->backlogText[0][0], 0);
    EXPECT_STREQ(g_scenario->currentVoice, "v01.ogg");
}

TEST_F(MessageTextTest, SilentTextKeepsTwoByteCharactersAndCommitsNextFrame)
{
    g_scenario->windowType = WINDOW_CINEMA;
    const std::string text = "ab<" + Chars(1) + "<" + Chars(1, 5) + ">c";
    StartSource("silent_text 1 2 " + Hex(text) + "\nend\n");
    Step();
    EXPECT_EQ(g_app->mode, MODE_SILENT_TEXT);
    // Unlike the text instruction, this one keeps the ruby reading too: only single-byte
    // characters are dropped, leaving 0 and 5. The entry is also logged although the window is the
    // cinema one.
    EXPECT_STREQ(g_scenario->currentTextCopy, (Chars(1) + Chars(1, 5)).c_str());
    EXPECT_STREQ(g_scenario->currentTextPlain, (Chars(1) + Chars(1, 5)).c_str());
    EXPECT_STREQ(g_app->backlogText[0], text.c_str());
    g_scenario->FrameSilentText(g_scenario->currentText);
    EXPECT_EQ(g_app->backlogCount, 0);
    g_scenario->FrameSilentText(g_scenario->currentText);
    EXPECT_EQ(g_app->backlogCount, 1);
    g_scenario->FrameSilentText(g_scenario->currentText);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

TEST_F(MessageTextTest, CommandsReturnThePositionAfterThem)
{
    struct Case {
        std::string text;
        int next;
    };
    // A number out of range still consumes the whole command up to its closing '#', without a
    // message box, so its characters never show as text. An unclosed command ends with the text,
    // and #q is two bytes long, leaving a following '#' unread.
    const Case cases[] = {
        {"#q#", 2},       {"#q", 2},          {"#", 1},           {"#b(0)x", 6},
        {"#s16", 4},      {"#s16#ab", 5},     {"#b(9)x#", 7},     {"#b(99999999999999)x#", 20},
        {"#f(15)[0]#", 10}, {"#p(99)[2]300#", 13}, {"#s0#", 4},    {"#v(", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Command(c.text), c.next) << c.text;
    // The second argument is the command's position in the whole text and the third the bytes
    // left, so the result is 40 + 5.
    EXPECT_EQ(g_scenario->RunTextCommand("#s16#", 40, 5), 45);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

TEST_F(MessageTextTest, SoundEffectCommandRecordsTheLoopingName)
{
    // The looping name is recorded even with sound effects off. Only kind 2 records it; kind 1 and
    // the unknown kind 9 leave the name as it was.
    g_config.seOff = 1;
    Command("#b(2)dir\\loop.wav#");
    EXPECT_STREQ(g_app->loopSeName, "loop.ogg");
    std::memset(g_app->loopSeName, 0, sizeof g_app->loopSeName);
    Command("#b(1)other#");
    EXPECT_EQ(g_app->loopSeName[0], 0);
    Command("#b(9)bad#");
    EXPECT_EQ(g_app->loopSeName[0], 0);
}

TEST_F(MessageTextTest, FontSizeCommandMakesTheFont)
{
    Command("#s16#");
    EXPECT_EQ(g_font->GetHeight(), 16);
    Command("#s0#");
    Command("#s999#");
    // Sizes 0 and 999 are ignored, so the font made by #s16 stays.
    EXPECT_EQ(g_font->GetHeight(), 16);
}

TEST_F(MessageTextTest, VoiceCommandQueuesTheVoiceWhenItMayPlay)
{
    g_mouse->left = 1;
    Command("#v(3)voice\\kei001.wav#");
    EXPECT_STREQ(g_scenario->pendingVoice, "kei001.ogg");
    EXPECT_EQ(g_app->mode, MODE_VOICE_WAIT);
    EXPECT_EQ(g_scenario->voiceQueued, 1);
    // Queuing a voice also uses up the mouse press that was pending.
    EXPECT_EQ(g_mouse->left, 0);

    g_app->mode = MODE_MESSAGE;
    g_scenario->voiceQueued = 0;
    g_config.voiceOff = 1;
    Command("#v(3)kei002#");
    // With voices off the name is still stored, but the mode does not change and nothing is
    // queued.
    EXPECT_STREQ(g_scenario->pendingVoice, "kei002.ogg");
    EXPECT_EQ(g_app->mode, MODE_MESSAGE);
    EXPECT_EQ(g_scenario->voiceQueued, 0);
}

TEST_F(MessageTextTest, FaceAndMoveCommandsReportWhatIsMissing)
{
    Command("#f(3)[7]#");
    // The face number is stored even though the picture for it is missing and a box reports that.
    EXPECT_EQ(g_app->charaFace[3], 7);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Not FaceFrame");
    EXPECT_EQ(Boxes()[0].caption, "Error:SetScrCharSet");
    Command("#p(1)[2]300#");
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Not BackUp");
    EXPECT_EQ(Boxes()[1].caption, "error");
    EXPECT_EQ(g_app->charaVisible[1], 0);
}

TEST_F(MessageTextTest, MoveCommandPlacesTheNamedCharacters)
{
    for (int slot : {CDIB_BACKUP, CDIB_SCENE, CDIB_SCREEN}) {
        cdib[slot] = new CDib();
        cdib[slot]->Create(nullptr, 800, 600, 32);
        // The backup gets a colour of its own, so 0x112233 found later in the screen must have
        // been copied from it.
        cdib[slot]->FillRect(0, 0, 800, 600, slot == CDIB_BACKUP ? 0xFF112233 : 0xFF000000);
    }
    g_charaBody[2] = new CDib();
    g_charaBody[2]->Create(nullptr, 100, 200, 32);
    g_charaBody[2]->FillRect(0, 0, 100, 200, 0xFFFF0000);
    g_app->charaY[2] = 90;
    g_app->charaVisible[6] = 1;  // on the stage, left out of the move
    g_app->charaX[6] = 650;
    // The colon after the last group is allowed, and the result counts all 23 bytes with the
    // closing '#'.
    EXPECT_EQ(Command("#p(1)[2]300:(2)[4]500:#"), 23);
    EXPECT_EQ(g_app->charaVisible[6], 0) << "gone from the scene: hidden";
    EXPECT_EQ(g_app->charaX[6], 650) << "its place stays";
    EXPECT_EQ(g_app->charaX[1], 300);
    EXPECT_EQ(g_app->charaY[2], 0) << "drawn at the top edge, and restored there";
    EXPECT_EQ(g_app->charaFace[1], 2);
    EXPECT_EQ(g_app->charaVisible[2], 1);
    EXPECT_EQ(g_app->charaFace[2], 4);
    EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(10, 10) & 0xFFFFFF, 0x112233u);
    // The body is 100 wide and centred on 500, so it starts at 450: x = 460 lies inside it and 449
    // just outside.
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(460, 100) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(cdib[CDIB_SCREEN]->GetPixel(449, 100) & 0xFFFFFF, 0x112233u);
    // A malformed group makes the whole command do nothing.
    Command("#p(1)[2]100:(3)x#");
    // The first group is well formed and would have given 100. That 300 stays shows no group takes
    // effect until all have been read.
    EXPECT_EQ(g_app->charaX[1], 300);
    EXPECT_TRUE(Boxes().empty());
}

// A back-log entry is a 256-byte field that need not hold a zero byte; a
// command near its end stops at the field's end.
TEST_F(MessageTextTest, CommandsStopAtTheGivenLength)
{
    char field[256];
    std::memset(field, 'x', sizeof field);
    field[250] = '#';
    field[251] = 'b';
    // Neither a closing '#' nor a zero follows, so only the length of 6 can stop the scan, at 250
    // + 6 = 256. The ruby below stops the same way at 253 + 3.
    EXPECT_EQ(g_scenario->RunTextCommand(field + 250, 250, 6), 256);
    field[253] = '<';
    g_scenario->rubyX = 0;
    g_scenario->rubyEndX = 100;
    EXPECT_EQ(g_scenario->DrawRuby(field + 253, 253, 3), 256);
}

}  // namespace
