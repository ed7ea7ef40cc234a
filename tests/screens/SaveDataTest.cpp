// The save image and the save files: every field at its file offset, the
// packer's bytes (inverted back-log, cut speaker name, thumbnail sources),
// a round trip through a file that resumes the script at the saved
// instruction with the same variables, names, back-log and stage records,
// corrupt files that fail with nothing changed, and a failed write that
// keeps the old save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "platform/headless/TestGlyphs.h"
#include "scenario/BottomWindow.h"
#include "scenario/Scenario.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr uint32_t BG_COLOUR = 0x00336699;
constexpr int RESUME_OFFSET = 16;  // the third set_var of STORY

// set_var is 8 bytes long: the third instruction starts at byte 16.
constexpr const char* STORY =
    "set_var 3 11\n"
    "set_var 4 22\n"
    "set_var 3 77\n"
    "wait 0 100000\n"
    "end\n";

// A path that can't be opened gives an empty vector rather than an error, so callers that depend
// on the content check its size or compare it with bytes they already hold.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation matters when a save is written back shorter than it was: without it the tail of the
// old file would stay. The stream closes on return, so the game can open the file straight after
// the call.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets a game of its own in a fresh folder. The tests work on the engine's globals
// (g_scenario, g_app, g_saveData, cdib), so what they assert depends on SetUp having started the
// game.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-savedata", {"patch1", "patch2", "bmp", "chara", "se", "bgm"});
        // The background has one colour throughout, so any pixel of a restored scene shows whether
        // the picture was drawn and what was laid over it.
        WriteBmpFile((dir / "bmp" / "bg01.bmp").string(), 800, 600, std::vector<uint32_t>(800 * 600, BG_COLOUR));
        const std::vector<uint8_t> script = vnasm::AssembleScriptFile(STORY);
        WriteBytes(dir / "patch1" / "story.s", script);
        WriteBytes(dir / "patch1" / "other.s", vnasm::AssembleScriptFile("wait 0 100000\nend\n"));
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);  // no handler: nothing runs behind the test
    }
    void TearDown() override
    {
        // The game is shut down before its folder goes, so nothing of it still works on the files
        // being deleted.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    // A story in the middle of its script, with something in every record.
    void MakeStory()
    {
        CScenario& s = *g_scenario;
        CApp& app = *g_app;
        s.LoadScript("story.s");
        // The resume point is a pointer into the loaded script, so the script has to be loaded
        // first. The save holds it as an offset from scriptBase, here 16.
        s.resumePoint = s.scriptBase + RESUME_OFFSET;
        s.ip = s.resumePoint;
        app.returnMode = MODE_SCRIPT;
        // Each variable gets a number of its own, from -5 at index 0 to 126995 at index 127, so a
        // shifted or swapped entry shows, as does a lost sign.
        for (int i = 0; i < SCRIPT_VAR_COUNT; ++i) s.vars[i] = i * 1000 - 5;
        // This name carries a directory on purpose: the round trip expects it back as plain
        // bg01.bmp, while the character name below keeps its directory.
        std::strcpy(app.layerNames[1], "bmp\\bg01.bmp");
        std::strcpy(app.charaNames[2], "chara\\girl.bmp");
        app.charaFace[2] = 4;
        app.charaX[2] = 400;
        app.charaY[2] = -12;
        app.charaVisible[2] = 1;
        std::strcpy(app.bgmName, "bgm03");
        // The first and last of the eight values for slot 5 are set, so a copy that stops early or
        // mixes up rows and slots is noticed.
        app.animEndRect[0][5] = 11;
        app.animEndRect[7][5] = 88;
        app.animEndAlpha[5] = 200;
        app.animSaved[1][9] = 123456;
        s.markState[1] = 2;
        s.markKind[1] = 3;
        s.markX[1] = -40;
        s.markStart[1] = 99999;
        // A 7 is not what comes back: the packer stores 1 for this running mark, and the round
        // trip expects 1 after the restore.
        s.markPhase[1] = 7;
        s.markDuration[4] = 321;
        s.day = 3;
        s.particleLevel = 2;
        s.particlesOn = 1;
        s.particleArea = {10, 20, 300, 400};
        s.saveByte = 9;
        s.eventCgShown = 1;
        s.textX = 150;
        s.textY = 505;
        s.lineCount = 2;
        // The packer stores this as 38, two less. Only a resume in MODE_PAGE_WAIT turns it back
        // into 40.
        s.textIndex = 40;
        s.lineUnits = 12;
        s.saveTime[SAVE_YEAR] = 2026;
        s.saveTime[SAVE_MONTH] = 12;
        s.saveTime[SAVE_DAY] = 18;
        s.saveTime[SAVE_HOUR] = 20;
        s.saveTime[SAVE_MINUTE] = 5;
        std::strcpy(s.currentTextPlain, "\xC4\xE3\xBA\xC3");
        std::strcpy(s.currentTextCopy, "\xC4\xE3\xBA\xC3");
        // Three entries count, and each fills a different one of the three back-log arrays, so a
        // mix-up between arrays or between rows is visible.
        app.backlogCount = 3;
        std::strcpy(app.backlogText[0], "first");
        std::strcpy(app.backlogSpeaker[1], "speaker");
        std::strcpy(app.backlogVoice[2], "v001");
        // These two live in the settings, not in the scenario, yet travel with the save.
        g_config.gameByte = 5;
        g_config.flag0 = 6;
    }

    // The path is built here instead of through SaveFileName, so the tests find the file on their
    // own terms. The number is padded to two digits: 8 gives savefile08.sav.
    std::filesystem::path SavePath(int number) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "savefile%02d.sav", number);
        return dir / "sav2" / name;
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- layout ----

struct FieldCase {
    // The name also becomes the name of the generated test, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    size_t offset;
    size_t expected;
};

// One test per field, so a layout change names the fields that moved. The first name in the list
// to fail is nearest the cause, as a wrong size shifts everything behind it.
class SaveLayoutTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SaveLayoutTest, FieldLiesAtItsFileOffset) { EXPECT_EQ(GetParam().offset, GetParam().expected); }

// The macro takes both the test's name and the compiler's offset from one field name, so the two
// can't drift apart.
#define FIELD(f, at) FieldCase{#f, offsetof(SaveData, f), at}
// These offsets are the file format: changing one makes existing saves unreadable. The struct must
// have no padding, since layerNames starts at 30005, right behind the single byte returnMode at
// 30004. The first case checks the total size, which also catches a change behind the last field.
INSTANTIATE_TEST_SUITE_P(
    Fields, SaveLayoutTest,
    ::testing::Values(FieldCase{"size", sizeof(SaveData), 233220}, FIELD(thumbnail, 0), FIELD(scriptOffset, 30000),
                      FIELD(returnMode, 30004), FIELD(layerNames, 30005), FIELD(charaNames, 31285),
                      FIELD(animImageNames, 33205), FIELD(animEnd, 34486), FIELD(animSaved, 34668),
                      FIELD(bgmName, 34788), FIELD(scriptName, 34916), FIELD(loopSeName, 35044),
                      FIELD(charaFace, 35172), FIELD(charaX, 35188), FIELD(charaY, 35218),
                      FIELD(charaVisible, 35248), FIELD(fillColor, 35264), FIELD(tintColor, 35268),
                      FIELD(backupOverlayOn, 35272), FIELD(textPlain, 35276), FIELD(textCopy, 35532),
                      FIELD(speakerName, 35788), FIELD(vars, 35916), FIELD(sceneByte, 36429),
                      FIELD(particleLevel, 36430), FIELD(day, 36431), FIELD(colorFilter, 36432),
                      FIELD(backlogCount, 36436), FIELD(textIndex, 36440), FIELD(lineUnits, 36444),
                      FIELD(eventCgShown, 36445), FIELD(saveByte, 36446), FIELD(configGameByte, 36447),
                      FIELD(configFlag0, 36448), FIELD(particlesOn, 36449), FIELD(windowType, 36450),
                      FIELD(textX, 36452), FIELD(textY, 36454), FIELD(lineCount, 36456),
                      FIELD(markState, 36457), FIELD(markKind, 36462), FIELD(markX, 36468),
                      FIELD(markStart, 36508), FIELD(markElapsed, 36528), FIELD(markPhase, 36548),
                      FIELD(markAlpha, 36554), FIELD(markDuration, 36564), FIELD(backlogText, 36584),
                      FIELD(backlogSpeaker, 102120), FIELD(backlogVoice, 167656),
                      FIELD(particleParams, 233192), FIELD(saveTime, 233208)),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });
#undef FIELD

// Numbers run as first argument times 24 plus second: (1, 5) gives 24 + 5 = 29 and (4, 23) gives
// 96 + 23 = 119, the last of 120 files.
TEST(SaveFileNames, NumbersAndNames)
{
    EXPECT_EQ(SaveFileNumber(0, 0), 0);
    EXPECT_EQ(SaveFileNumber(1, 5), 29);
    EXPECT_EQ(SaveFileNumber(4, 23), 119);
    EXPECT_EQ(SaveFileNumber(5, 0), -1);
    // The second argument must be refused at 24 instead of running over into 24, which is the
    // number of (1, 0).
    EXPECT_EQ(SaveFileNumber(0, 24), -1);
    EXPECT_EQ(SaveFileNumber(-1, 0), -1);
    EXPECT_EQ(SaveFileName(7), "sav2\\savefile07.sav");
    EXPECT_EQ(SaveFileName(119), "sav2\\savefile119.sav");
    EXPECT_EQ(SaveFileName(120), "");
    // The failure value of SaveFileNumber leads to an empty name, so a bad position never yields
    // the name of a real file.
    EXPECT_EQ(SaveFileName(-1), "");
}

// ---- packing ----

TEST_F(SaveDataTest, PackedFileHoldsTheFieldsAtTheirOffsets)
{
    MakeStory();
    // The mode from MakeStory is replaced before packing, so the byte checked at 30004 is that of
    // a message.
    g_app->returnMode = MODE_MESSAGE;
    PackSaveData();
    ASSERT_TRUE(WriteSaveFile(8, g_saveData));
    const std::vector<uint8_t> file = FileBytes(SavePath(8));
    ASSERT_EQ(file.size(), SAVE_DATA_SIZE);
    // Numbers are put together from single bytes, lowest first, so the test fixes the byte order
    // in the file and does not lean on the SaveData struct it is checking.
    auto i32 = [&file](size_t at) {
        return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    auto u16 = [&file](size_t at) { return file[at] | file[at + 1] << 8; };
    EXPECT_EQ(i32(30000), RESUME_OFFSET);
    EXPECT_EQ(file[30004], MODE_MESSAGE);
    // Names take 128 bytes each, so 30005 + 128 is entry 1, the one MakeStory filled.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[30005 + 128])), "bmp\\bg01.bmp");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[34916])), "story.s");
    EXPECT_EQ(i32(35916 + 4 * 127), 127 * 1000 - 5);
    EXPECT_EQ(i32(36440), 40 - 2);
    EXPECT_EQ(file[36447], 5);
    EXPECT_EQ(file[36448], 6);
    // Marks: the stored phase is 1 for a mark that runs, the start time as it was.
    EXPECT_EQ(file[36457 + 1], 2);
    // The mark fields start at 36457. The phases lie 91 bytes on, at 36548, and the next byte
    // belongs to mark 1. Start times begin 51 bytes on and durations 107 bytes on, four bytes a
    // mark, so + 4 is mark 1 and + 16 is mark 4.
    EXPECT_EQ(file[36457 + 91 + 1], 1);
    EXPECT_EQ(i32(36457 + 51 + 4), 99999);
    EXPECT_EQ(i32(36457 + 107 + 16), 321);
    // The back-log inverted: a filled entry byte by byte, an empty one as 0xFF.
    EXPECT_EQ(file[36584], static_cast<uint8_t>(~'f'));
    // The word "first" has five letters, so byte 5 is its terminator: zero in memory, 0xFF once
    // inverted.
    EXPECT_EQ(file[36584 + 5], 0xFF);
    EXPECT_EQ(file[102120 + 256], static_cast<uint8_t>(~'s'));
    // Entries are 256 bytes long, so 512 is entry 2, and byte 1 of "v001" is a '0'.
    EXPECT_EQ(file[167656 + 512 + 1], static_cast<uint8_t>(~'0'));
    // Entry 255 is the last one and lies far beyond the three in use: the whole array is inverted,
    // not just the part that backlogCount covers.
    EXPECT_EQ(file[36584 + 255 * 256 + 17], 0xFF);
    EXPECT_EQ(i32(233192), 10);
    EXPECT_EQ(i32(233192 + 12), 400);
    // The time is a row of 16-bit values starting with the year. The minute is the fifth, hence +
    // 8. The byte at 233218 begins the sixth, which MakeStory does not set.
    EXPECT_EQ(u16(233208), 2026);
    EXPECT_EQ(u16(233208 + 8), 5);
    EXPECT_EQ(file[233218], 0);
    EXPECT_EQ(file[34748], 0);
}

TEST_F(SaveDataTest, SpeakerNameIsCutTo127Bytes)
{
    MakeStory();
    PackSaveData();
    // The whole array is checked, not just its first byte, so leftovers behind a terminator would
    // be caught too.
    for (char c : g_saveData.speakerName) EXPECT_EQ(c, 0);  // no speaker: all zero
    const std::string longName(200, 'n');
    // The name of the line on the window, as the bottom window keeps it.
    bottom::KeepPlateName(*g_scenario, longName.c_str());
    // Packing again has to replace the empty name from the first call. Of the 200 bytes, 127 fit
    // in front of the terminator.
    PackSaveData();
    // The bounded length is used because a name that was not cut would fill the array and leave no
    // terminator to stop at.
    EXPECT_EQ(strnlen(g_saveData.speakerName, sizeof g_saveData.speakerName), 127u);
    EXPECT_EQ(g_saveData.speakerName[127], 0);
}

struct ThumbCase {
    const char* name;
    uint8_t windowType;
    bool motion;
    int expectedSlot;  // the picture whose pixels the thumbnail holds; -1 none
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class SaveThumbnailTest : public SaveDataTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(SaveThumbnailTest, ThumbnailComesFromTheRightPicture)
{
    MakeStory();
    // Each pixel tells which picture it is from and where it lay: the tag in the top byte, then x
    // / 8, then y / 8. Every 8 by 8 block has one value, matching the reduction from 800x600 to
    // 100x75. In the scene picture, pixel (400, 296) is 0x11000000 | 50 << 8 | 37 = 0x11003225.
    auto coded = [](uint32_t tag) {
        CDib* dib = new CDib();
        dib->Create(nullptr, 800, 600, 32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) dib->SetPixel(x, y, tag | static_cast<uint32_t>(x / 8) << 8 | (y / 8));
        return dib;
    };
    // The slots own their pictures, so the old one is deleted before a new one takes its place.
    // All three possible sources are filled with different tags, so a wrong choice shows as a
    // wrong top byte.
    delete cdib[CDIB_SCENE];
    cdib[CDIB_SCENE] = coded(0x11000000);
    delete cdib[CDIB_PAGE_SCENE];
    cdib[CDIB_PAGE_SCENE] = coded(0x22000000);
    delete g_thumbnail;
    g_thumbnail = coded(0x33000000);
    g_scenario->windowType = GetParam().windowType;
    // A single active motion is enough to switch the source; the other motion entries are left as
    // they are.
    g_scenario->motionActive[3] = GetParam().motion ? 1 : 0;
    PackSaveData();
    // The -1 of the motion case matches neither slot and falls through to the tag of g_thumbnail.
    const uint32_t tag = GetParam().expectedSlot == CDIB_SCENE        ? 0x11000000
                         : GetParam().expectedSlot == CDIB_PAGE_SCENE ? 0x22000000
                                                                      : 0x33000000;
    // The samples include the corners and the middle. The last one, row 74 and column 99, starts
    // at byte (7400 + 99) * 4 = 29996 and so covers the end of the 30000 bytes.
    for (int ty : {0, 37, 74}) {
        for (int tx : {0, 50, 99}) {
            uint32_t pixel;
            // The thumbnail is an array of bytes, so the pixel is copied out instead of being read
            // through a cast pointer.
            std::memcpy(&pixel, &g_saveData.thumbnail[(ty * 100 + tx) * 4], 4);
            EXPECT_EQ(pixel, tag | static_cast<uint32_t>(tx) << 8 | ty) << tx << "," << ty;
        }
    }
}

// The vertical page has a motion running as well, so this case also fixes the precedence: the page
// scene wins over the motion copy.
INSTANTIATE_TEST_SUITE_P(Sources, SaveThumbnailTest,
                         ::testing::Values(ThumbCase{"scene", WINDOW_BOTTOM, false, CDIB_SCENE},
                                           ThumbCase{"vertical_page", WINDOW_VERTICAL, true, CDIB_PAGE_SCENE},
                                           ThumbCase{"motion_copy", WINDOW_BOTTOM, true, -1}),
                         [](const ::testing::TestParamInfo<ThumbCase>& info) { return info.param.name; });

TEST_F(SaveDataTest, MissingThumbnailSourceLeavesZeros)
{
    MakeStory();
    delete cdib[CDIB_SCENE];
    // The slot is set to null after the delete, so the packer can tell that the picture is gone
    // and no later delete meets the old pointer.
    cdib[CDIB_SCENE] = nullptr;
    PackSaveData();
    for (uint8_t b : g_saveData.thumbnail) ASSERT_EQ(b, 0);
}

// ---- round trip ----

TEST_F(SaveDataTest, RoundTripResumesAtTheSavedInstruction)
{
    MakeStory();
    // The test writes no such sound file. What it expects later is the name and a channel object,
    // not audible sound.
    std::strcpy(g_app->loopSeName, "se\\rain.ogg");
    PackSaveData();
    ASSERT_TRUE(WriteSaveFile(5, g_saveData));

    // Another story runs meanwhile.
    CScenario& s = *g_scenario;
    // From here on everything checked later is overwritten or cleared, so a right value after the
    // load can only have come from the file.
    s.LoadScript("other.s");
    std::memset(s.vars, 0, sizeof s.vars);
    std::memset(g_app->layerNames, 0, sizeof g_app->layerNames);
    std::memset(g_app->charaNames, 0, sizeof g_app->charaNames);
    std::memset(g_app->backlogText, 0, sizeof g_app->backlogText);
    g_app->backlogCount = 0;
    g_app->charaX[2] = 0;
    g_app->animEndRect[7][5] = 0;
    s.day = 0;
    // The image in memory is wiped as well; otherwise the restore could succeed on what
    // PackSaveData left there, without the file being read.
    std::memset(g_saveData.Bytes(), 0, SAVE_DATA_SIZE);

    ASSERT_TRUE(ReadSaveFile(5, g_saveData));
    g_app->loopSeName[0] = 0;
    ASSERT_TRUE(RestoreSaveData(driver.Window()));

    EXPECT_STREQ(g_app->scriptName, "story.s");
    // The restore loads the script again, so positions are compared as offsets from the current
    // scriptBase and not as pointers.
    EXPECT_EQ(s.ip - s.scriptBase, RESUME_OFFSET);
    EXPECT_EQ(s.resumePoint - s.scriptBase, RESUME_OFFSET);
    for (int i = 0; i < SCRIPT_VAR_COUNT; ++i) ASSERT_EQ(s.vars[i], i * 1000 - 5) << i;
    EXPECT_STREQ(g_app->layerNames[1], "bg01.bmp");  // the directory goes
    EXPECT_STREQ(g_app->charaNames[2], "chara\\girl.bmp");
    EXPECT_EQ(g_app->charaFace[2], 4);
    EXPECT_EQ(g_app->charaX[2], 400);
    EXPECT_EQ(g_app->charaY[2], -12);
    EXPECT_EQ(g_app->charaVisible[2], 1);
    EXPECT_EQ(g_app->animEndRect[0][5], 11);
    EXPECT_EQ(g_app->animEndRect[7][5], 88);
    EXPECT_EQ(g_app->animEndAlpha[5], 200);
    EXPECT_EQ(g_app->animSaved[1][9], 123456);
    EXPECT_STREQ(g_app->bgmName, "bgm03");
    EXPECT_STREQ(g_app->loopSeName, "se\\rain.ogg");
    EXPECT_NE(g_se[2], nullptr);  // the loop runs again on the script's channel 1
    EXPECT_EQ(g_app->backlogCount, 3);
    EXPECT_STREQ(g_app->backlogText[0], "first");
    EXPECT_STREQ(g_app->backlogSpeaker[1], "speaker");
    EXPECT_STREQ(g_app->backlogVoice[2], "v001");
    EXPECT_STREQ(g_app->backlogText[200], "");  // never filled: 0xFF on disk, zero again
    EXPECT_EQ(s.markState[1], 2);
    EXPECT_EQ(s.markPhase[1], 1);
    EXPECT_EQ(s.markStart[1], 99999);
    EXPECT_EQ(s.markDuration[4], 321);
    EXPECT_EQ(s.day, 3);
    EXPECT_EQ(s.particleLevel, 2);
    EXPECT_EQ(s.particlesOn, 1);
    EXPECT_EQ(s.particleArea.left, 10);
    EXPECT_EQ(s.particleArea.bottom, 400);
    EXPECT_EQ(s.textX, 150);
    EXPECT_EQ(s.textY, 505);
    EXPECT_EQ(s.lineCount, 2);
    EXPECT_STREQ(s.currentTextPlain, "\xC4\xE3\xBA\xC3");
    // The story was saved in MODE_SCRIPT, which resumes with phase 0. The modes that resume inside
    // a message are covered by ResumeModesSetTheMessagePhase.
    EXPECT_EQ(s.phase, 0);
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    ASSERT_NE(cdib[CDIB_SCENE], nullptr);
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(10, 10) & 0xFFFFFF, BG_COLOUR);
    ASSERT_NE(cdib[CDIB_BACKUP], nullptr);
    EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(700, 100) & 0xFFFFFF, BG_COLOUR);

    // The script goes on from the third instruction: the first two never run.
    g_app->mode = MODE_SCRIPT;
    driver.RunFrames(3);
    // Variable 3 was restored as 2995 and becomes 77 through the third instruction. Variable 4
    // still holds its saved 3995; a start from the top would have made it 22.
    EXPECT_EQ(s.vars[3], 77);
    EXPECT_EQ(s.vars[4], 4 * 1000 - 5);
}

// Every field the save puts back comes back as it was: a story with
// something in every number is packed, restored into a game started anew
// (no settings file either) and packed again, and the two images agree
// byte for byte outside what the restore leaves alone.
TEST_F(SaveDataTest, PackRestorePackGivesTheSameImage)
{
    struct Range {
        const char* name;
        size_t offset, size;
    };
// Name, offset and size all come from the one field name, so a range follows its field when the
// struct changes.
#define ONE_WAY(f) Range{#f, offsetof(SaveData, f), sizeof(SaveData::f)}
    // Only packed: the restore draws the scene with them, reads them to
    // resume or shows them.
    const Range oneWay[] = {ONE_WAY(thumbnail), ONE_WAY(returnMode), ONE_WAY(fillColor),  ONE_WAY(tintColor),
                            ONE_WAY(backupOverlayOn), ONE_WAY(speakerName), ONE_WAY(sceneByte),
                            ONE_WAY(colorFilter), ONE_WAY(saveTime)};
#undef ONE_WAY
    MakeStory();
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(2026);
    // The lowest bit is set in every byte, so no byte is zero. A field that the restore forgets
    // and that is zero in a new game therefore can't match by chance.
    auto fill = [&random](auto& field) {
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&field);
        for (size_t i = 0; i < sizeof field; ++i) bytes[i] = static_cast<uint8_t>(random() | 1);
    };
    // Something in every number of the story; names, texts and modes as a
    // story holds them.
    CApp& app = *g_app;
    CScenario& s = *g_scenario;
    fill(app.animEndRect);
    fill(app.animEndAlpha);
    fill(app.animSaved);
    fill(app.charaFace);
    fill(app.charaX);
    fill(app.charaY);
    fill(app.charaVisible);
    fill(s.vars);
    fill(s.particleLevel);
    fill(s.day);
    fill(s.lineUnits);
    fill(s.eventCgShown);
    fill(s.saveByte);
    fill(g_config.gameByte);
    fill(g_config.flag0);
    fill(s.particlesOn);
    fill(s.textX);
    fill(s.textY);
    fill(s.lineCount);
    fill(s.markState);
    fill(s.markKind);
    fill(s.markX);
    fill(s.markY);
    fill(s.markW);
    fill(s.markH);
    fill(s.markStart);
    fill(s.markElapsed);
    fill(s.markPhase);
    fill(s.markAlpha);
    fill(s.markDuration);
    fill(s.particleArea);
    s.windowType = WINDOW_CINEMA;
    app.returnMode = MODE_PAGE_WAIT;  // the text index and its units come back too
    // This is stored as 17 and comes back as 19, because the resume mode is MODE_PAGE_WAIT. In
    // another mode the index would not be restored and the images would differ.
    s.textIndex = 19;
    // Names as the restore keeps them: it drops a picture's directory.
    std::memset(app.layerNames[1], 0, sizeof app.layerNames[1]);
    std::strcpy(app.layerNames[1], "bg01.bmp");
    std::strcpy(app.animImageNames[3], "anim.bmp");
    std::strcpy(app.loopSeName, "rain.ogg");
    // This text now differs from currentTextPlain, so restoring both from the same field would
    // show.
    std::strcpy(s.currentTextCopy, "\xC4\xE3\xBA\xC3\xA3\xAC");
    PackSaveData();
    // Random numbers must still make an acceptable image, or the restore below would fail for a
    // reason this test is not about.
    ASSERT_TRUE(CheckSaveImage(g_saveData));
    // A copy by value is needed: the global image is overwritten by the second packing, while this
    // one has to outlive the restart.
    const SaveData first = g_saveData;

    driver.Shutdown();
    // Without this the two settings bytes could come back from the settings file, and the test
    // would pass even if the restore skipped them.
    std::filesystem::remove(dir / "sav2" / "Config.dat");
    ASSERT_TRUE(driver.Start(dir.string()));
    // The new game sets its own mode at the start, so it has to be parked again. The references
    // app and s belong to the game that was shut down, so the globals are used from here on.
    g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
    g_saveData = first;
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    PackSaveData();
    const SaveData& second = g_saveData;

    std::vector<bool> excluded(SAVE_DATA_SIZE, false);
    // The mask is kept per byte, so the walk below compares all bytes outside the listed ranges,
    // including any that belong to no field in the fill list.
    for (const Range& r : oneWay) std::fill(excluded.begin() + r.offset, excluded.begin() + r.offset + r.size, true);
    int differing = 0;
    for (size_t at = 0; at < SAVE_DATA_SIZE; ++at) {
        if (excluded[at] || first.Bytes()[at] == second.Bytes()[at]) continue;
        // Only the first ten differences are printed, but all are counted, so one shifted array
        // does not bury the report.
        if (++differing <= 10) ADD_FAILURE() << "byte " << at << " was " << int(first.Bytes()[at]) << ", is "
                                             << int(second.Bytes()[at]);
    }
    EXPECT_EQ(differing, 0);
    // The walk does reach the restored engine: a field outside the
    // excluded ranges really holds the stored number.
    EXPECT_EQ(std::memcmp(g_scenario->markDuration, first.markDuration, sizeof first.markDuration), 0);
    EXPECT_EQ(g_config.gameByte, first.configGameByte);
}

TEST_F(SaveDataTest, ResumeModesSetTheMessagePhase)
{
    struct Case {
        GameMode mode;
        uint8_t phase;
        uint8_t textIndex;
    };
    // The saved index is 40 and the running one is 7. Only the page wait takes the saved one; the
    // other two modes leave 7 in place. The choice comes last, after two cases that end with phase
    // 3, so its 0 is not just a leftover.
    for (const Case& c : {Case{MODE_MESSAGE, 3, 7}, Case{MODE_PAGE_WAIT, 3, 40}, Case{MODE_CHOICE, 0, 7}}) {
        MakeStory();
        g_app->returnMode = c.mode;
        PackSaveData();
        // These are changed after packing, so a value that was restored and one that was left
        // alone can be told apart: 40 against 7, and 12 units against 1.
        g_scenario->textIndex = 7;
        g_scenario->lineUnits = 1;
        g_scenario->windowDrawn = 0;
        ASSERT_TRUE(RestoreSaveData(driver.Window()));
        EXPECT_EQ(g_scenario->phase, c.phase) << int(c.mode);
        EXPECT_EQ(g_scenario->textIndex, c.textIndex) << int(c.mode);
        EXPECT_EQ(g_scenario->lineUnits, c.mode == MODE_PAGE_WAIT ? 12 : 1) << int(c.mode);
        EXPECT_EQ(g_scenario->windowDrawn, c.mode == MODE_MESSAGE ? 1 : 0) << int(c.mode);
        ASSERT_NE(g_scenario->currentText, nullptr);
        EXPECT_STREQ(g_scenario->currentText, "\xC4\xE3\xBA\xC3");
    }
}

// The restored window lays its text out by the line-start rule of the
// message window: after 23 characters a full stop ends the full line.
TEST_F(SaveDataTest, RestoredTextKeepsTheLineStartRule)
{
    // The scope object has to live to the end of the test, as the draw log it is used with is read
    // after the restore.
    platform::headless::CTestGlyphsScope glyphs;
    MakeStory();
    std::string text;
    for (int i = 0; i < 24; ++i) text += {static_cast<char>(0xB0), static_cast<char>(0xA1 + i)};
    // Each character is two bytes, so byte 46 is where the 24th begins, the first one behind a
    // full line of 23.
    text.replace(46, 2, "\xA1\xA3");  // 。
    std::strcpy(g_scenario->currentTextCopy, text.c_str());
    g_app->returnMode = MODE_MESSAGE;
    PackSaveData();
    // The log is cleared just before the restore, so it holds that call's drawing and nothing from
    // the setup.
    platform::headless::ClearGlyphDrawLog();
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    std::vector<platform::headless::GlyphDrawRecord> white;
    for (const auto& r : platform::headless::GlyphDrawLog())
        if ((r.colour & 0xFFFFFF) == 0xFFFFFF) white.push_back(r);
    // Only white draws were kept, so a character also drawn in another colour counts once. The
    // exact count guards the indexes 22 and 23 below.
    ASSERT_EQ(white.size(), 24u);
    EXPECT_EQ(white[23].code, 0xA1A3);
    EXPECT_EQ(white[23].y, white[0].y) << "the full stop stays on the first line";
    EXPECT_GT(white[23].x, white[22].x);
}

TEST_F(SaveDataTest, ColourPlaneLayerComesBackAsThePlane)
{
    MakeStory();
    // A name whose first byte is 0x01 stands for a plane in fillColor instead of a picture file.
    // The marker itself must survive the restore, or the next save would lose the plane.
    g_app->layerNames[1][0] = 0x01;
    g_app->layerNames[1][1] = 0;
    g_scenario->fillColor = 0x00A0B0C0;
    PackSaveData();
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(400, 100) & 0xFFFFFF, 0xA0B0C0u);
    EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(400, 100) & 0xFFFFFF, 0xA0B0C0u);
    EXPECT_EQ(g_app->layerNames[1][0], 0x01);
}

TEST_F(SaveDataTest, SceneMarksAreLaidAgain)
{
    MakeStory();
    g_scenario->colorFilter = 1;
    PackSaveData();
    // The field is cleared after packing, so the 0 at the end shows that the restore left it
    // alone, while the inverted pixel, 0xCC9966 from 0x336699, shows that the stored value was
    // used for drawing.
    g_scenario->colorFilter = 0;
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(10, 10) & 0xFFFFFF, ~BG_COLOUR & 0xFFFFFF);
    EXPECT_EQ(g_scenario->colorFilter, 0);  // only the picture carries it: the field is not restored
}

struct SceneCase {
    const char* name;
    // The cases are registered before any game exists, so the change is kept as a function and
    // touches g_scenario or g_app only when the test calls it.
    std::function<void()> mark;  // on the story before it is saved
    int x, y;
    uint32_t expected;
};

class SaveSceneTest : public SaveDataTest, public ::testing::WithParamInterface<SceneCase> {};

// Each colour channel is scaled by keep / 255 and rounded down. For 0x336699 and 127 the channels
// 51, 102 and 153 become 25, 50 and 76, which is 0x19324C.
uint32_t Scaled(uint32_t colour, int keep)
{
    auto c = [&](int shift) { return ((colour >> shift & 0xFF) * keep / 255) << shift; };
    return c(16) | c(8) | c(0);
}

TEST_P(SaveSceneTest, MarksOfTheSceneAreLaidAgain)
{
    WriteBmpFile((dir / "bmp" / "red.bmp").string(), 10, 10, std::vector<uint32_t>(100, 0xFF0000));
    MakeStory();
    GetParam().mark();
    PackSaveData();
    // Tint and overlay are cleared after packing, so the picture has to get them from the image,
    // and the zeros checked at the end show that the fields were not written.
    g_scenario->tintColor = 0;
    g_scenario->backupOverlayOn = 0;
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    const uint32_t got = cdib[CDIB_SCENE]->GetPixel(GetParam().x, GetParam().y) & 0xFFFFFF;
    for (int shift : {0, 8, 16}) {
        // Channels are compared one by one with a tolerance of 2, which leaves room for blending
        // that rounds differently from Scaled.
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(GetParam().expected >> shift & 0xFF), 2)
            << std::hex << got << " " << GetParam().expected;
    }
    EXPECT_EQ(g_scenario->tintColor, 0);  // the fields themselves are not restored
    EXPECT_EQ(g_scenario->backupOverlayOn, 0);
}

// The tint's top byte 0x80 weighs it with 128 and leaves 127 for the scene, so red is 25 + 128 =
// 153. The overlay darkens by one step every two rows: row 0 keeps 255, row 256 keeps 255 - 128 =
// 127 and row 511 keeps 0. Row 530 lies below the ramp and is untouched.
INSTANTIATE_TEST_SUITE_P(
    Marks, SaveSceneTest,
    ::testing::Values(
        SceneCase{"nothing", [] {}, 10, 10, BG_COLOUR},
        SceneCase{"tint", [] { g_scenario->tintColor = static_cast<int32_t>(0x80FF0000u); }, 10, 10,
                  Scaled(BG_COLOUR, 127) + Scaled(0xFF0000u, 128)},
        SceneCase{"overlay_top_row", [] { g_scenario->backupOverlayOn = 1; }, 10, 0, BG_COLOUR},
        SceneCase{"overlay_mid_ramp", [] { g_scenario->backupOverlayOn = 1; }, 10, 256, Scaled(BG_COLOUR, 127)},
        SceneCase{"overlay_bottom_of_ramp", [] { g_scenario->backupOverlayOn = 1; }, 10, 511, Scaled(BG_COLOUR, 0)},
        SceneCase{"overlay_below_ramp", [] { g_scenario->backupOverlayOn = 1; }, 10, 530, BG_COLOUR},
        SceneCase{"anim_slot_darkens",
                  [] {
                      std::strcpy(g_app->animImageNames[0], "bmp\\red.bmp");
                      // Rows 2, 3, 6 and 7 hold the 10 by 10 size of the picture, and rows 0 and 1
                      // place it at (100, 100). Pixel (10, 10) is therefore outside it and shows
                      // only the darkening: 51, 102 and 153 at 35 / 255 become 7, 14 and 21.
                      for (int v : {2, 3, 6, 7}) g_app->animEndRect[v][0] = 10;
                      g_app->animEndRect[0][0] = 100;
                      g_app->animEndRect[1][0] = 100;
                      g_app->animEndAlpha[0] = 256;
                  },
                  10, 10, Scaled(BG_COLOUR, 35)},
        SceneCase{"anim_slot_drawn",
                  [] {
                      // The same slot as in the case before, now sampled at (105, 105), inside the
                      // picture: it is drawn over the darkened scene in full red, not blended with
                      // it.
                      std::strcpy(g_app->animImageNames[0], "bmp\\red.bmp");
                      for (int v : {2, 3, 6, 7}) g_app->animEndRect[v][0] = 10;
                      g_app->animEndRect[0][0] = 100;
                      g_app->animEndRect[1][0] = 100;
                      g_app->animEndAlpha[0] = 256;
                  },
                  105, 105, 0xFF0000u}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST_F(SaveDataTest, NoLoopDeletesTheScriptsFirstChannel)
{
    MakeStory();
    PackSaveData();
    // The channel is filled after packing, so it stands for a sound of the running game. The
    // restore takes over the object and deletes it, so the test must not.
    g_se[1] = new CSe();
    ASSERT_TRUE(RestoreSaveData(driver.Window()));
    EXPECT_EQ(g_se[1], nullptr);
    EXPECT_EQ(g_se[2], nullptr);
}

// ---- corrupt files ----

struct CorruptCase {
    const char* name;
    // The bytes are passed by reference as a vector, so a case can change the length of the file
    // as well as its content.
    std::function<void(std::vector<uint8_t>&)> spoil;
};

class CorruptSaveTest : public SaveDataTest, public ::testing::WithParamInterface<CorruptCase> {};

// Callers name T explicitly, because it decides how many bytes are overwritten: a plain byte field
// must not be written with a four-byte value.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

TEST_P(CorruptSaveTest, FailsWithNothingChanged)
{
    MakeStory();
    PackSaveData();
    ASSERT_TRUE(WriteSaveFile(3, g_saveData));
    // Every case starts from a file that was just written whole, so the one spoiled part is the
    // only reason for the load to fail.
    std::vector<uint8_t> bytes = FileBytes(SavePath(3));
    GetParam().spoil(bytes);
    WriteBytes(SavePath(3), bytes);

    // What the running game holds before the load.
    CScenario& s = *g_scenario;
    s.LoadScript("other.s");
    s.vars[9] = 4242;
    std::strcpy(g_app->layerNames[1], "before.bmp");
    g_app->backlogCount = 1;
    // The image gets a pattern that no save would leave, so even a partial read into it is
    // detected.
    std::memset(g_saveData.Bytes(), 0x5A, SAVE_DATA_SIZE);
    const std::vector<uint8_t> imageBefore(g_saveData.Bytes(), g_saveData.Bytes() + SAVE_DATA_SIZE);
    const uint8_t* const scriptBefore = s.scriptBuffer;

    bool restored = false;
    // A bad file may be stopped at either of two points. If the read refuses it, the image must be
    // unchanged. If the read accepts it, the check must say no, and the restore must fail before
    // it touches the game.
    if (ReadSaveFile(3, g_saveData)) {
        EXPECT_FALSE(SaveDataRestorable(g_saveData));
        restored = RestoreSaveData(driver.Window());
    } else {
        EXPECT_EQ(std::memcmp(g_saveData.Bytes(), imageBefore.data(), SAVE_DATA_SIZE), 0);
    }
    EXPECT_FALSE(restored);
    // The same buffer address means that the running script was not even reloaded, which matters
    // because the script pointers of the scenario point into it.
    EXPECT_EQ(s.scriptBuffer, scriptBefore);
    EXPECT_STREQ(g_app->scriptName, "other.s");
    EXPECT_EQ(s.vars[9], 4242);
    EXPECT_STREQ(g_app->layerNames[1], "before.bmp");
    EXPECT_EQ(g_app->backlogCount, 1);
    // The saved area has a right edge of 300, so that number here would mean the restore had begun
    // to write.
    EXPECT_EQ(s.particleArea.right, 800);
}

// The back-log is stored inverted, so its terminator is 0xFF on disk: filling an entry with 0x20
// or 0 leaves it without one, while the plain names need nonzero letters for that. Limits are
// probed just outside: a count of 251 is refused although the arrays have 256 entries, and an
// index of 254 because adding the two back gives 256. The character name spoiled is the last of
// the 15, so a check that stops early is caught.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptSaveTest,
    ::testing::Values(
        CorruptCase{"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        CorruptCase{"short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        CorruptCase{"long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        CorruptCase{"resume_past_end", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 30000, 40); }},
        CorruptCase{"resume_negative", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 30000, -8); }},
        CorruptCase{"resume_huge", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 30000, 0x7FFFFFFF); }},
        CorruptCase{"missing_script", [](std::vector<uint8_t>& b) { std::memcpy(&b[34916], "gone.s", 7); }},
        CorruptCase{"unterminated_script_name", [](std::vector<uint8_t>& b) { std::memset(&b[34916], 'a', 128); }},
        CorruptCase{"unterminated_layer_name", [](std::vector<uint8_t>& b) { std::memset(&b[30005 + 128], 'a', 128); }},
        CorruptCase{"unterminated_chara_name", [](std::vector<uint8_t>& b) { std::memset(&b[31285 + 14 * 128], 'c', 128); }},
        CorruptCase{"unterminated_anim_name", [](std::vector<uint8_t>& b) { std::memset(&b[33205], 'c', 128); }},
        CorruptCase{"unterminated_bgm_name", [](std::vector<uint8_t>& b) { std::memset(&b[34788], 'b', 128); }},
        CorruptCase{"unterminated_loop_name", [](std::vector<uint8_t>& b) { std::memset(&b[35044], 'l', 128); }},
        CorruptCase{"unterminated_text", [](std::vector<uint8_t>& b) { std::memset(&b[35276], 0xB0, 256); }},
        CorruptCase{"unterminated_text_copy", [](std::vector<uint8_t>& b) { std::memset(&b[35532], 'x', 256); }},
        CorruptCase{"unterminated_speaker", [](std::vector<uint8_t>& b) { std::memset(&b[35788], 's', 128); }},
        CorruptCase{"unterminated_backlog_text", [](std::vector<uint8_t>& b) { std::memset(&b[36584 + 9 * 256], 0x20, 256); }},
        CorruptCase{"unterminated_backlog_voice", [](std::vector<uint8_t>& b) { std::memset(&b[167656 + 255 * 256], 0, 256); }},
        CorruptCase{"mode_out_of_range", [](std::vector<uint8_t>& b) { b[30004] = 60; }},
        CorruptCase{"mode_byte_max", [](std::vector<uint8_t>& b) { b[30004] = 255; }},
        CorruptCase{"window_type_out_of_range", [](std::vector<uint8_t>& b) { b[36450] = 3; }},
        CorruptCase{"backlog_count_over", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 36436, 251); }},
        CorruptCase{"backlog_count_negative", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 36436, -1); }},
        CorruptCase{"text_index_out_of_range", [](std::vector<uint8_t>& b) { Put<int32_t>(b, 36440, 254); }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// Numbers a file may hold anything in (rectangles, positions, colours,
// marks, times): a restore draws with them and never reads or writes
// outside a picture (the sanitizer build checks every access).
TEST_F(SaveDataTest, ArbitraryNumbersRestoreSafely)
{
    WriteBmpFile((dir / "bmp" / "red.bmp").string(), 10, 10, std::vector<uint32_t>(100, 0xFF0000));
    std::filesystem::create_directories(dir / "chara");
    WriteBmpFile((dir / "chara" / "girl.bmp").string(), 30, 60, std::vector<uint32_t>(1800, 0x00FF00));
    MakeStory();
    // Slots 0 and 9 are the first and last animation slots. They name pictures that exist, so the
    // random rectangles are really used for drawing and not skipped for want of a file.
    std::strcpy(g_app->animImageNames[0], "red.bmp");
    std::strcpy(g_app->animImageNames[9], "red.bmp");
    std::strcpy(g_app->charaNames[2], "girl.bmp");
    std::strcpy(g_app->layerNames[4], "bg01.bmp");
    // The literal is split before 99 because a hex escape takes in every hex digit that follows;
    // joined, the digits would become part of the escape.
    std::strcpy(g_scenario->currentTextCopy, "#s300#\xC4\xE3<\xBA\xC3<x>#b(9)zz#\x81\xE8" "99\xA1\xE7\xA1\xA3");
    PackSaveData();
    const SaveData valid = g_saveData;
    std::mt19937 random(12345);
    // Unlike the fill of the pack-and-restore test, this one lets zero bytes through, as any value
    // at all has to be drawable here.
    auto fill = [&random](auto& field) {
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&field);
        for (size_t i = 0; i < sizeof field; ++i) bytes[i] = static_cast<uint8_t>(random());
    };
    for (int round = 0; round < 24; ++round) {
        // Each round starts again from the valid image, so names, script, resume point, window
        // type and back-log stay acceptable and a failure depends on that round's numbers alone.
        g_saveData = valid;
        SaveData& d = g_saveData;
        fill(d.animEnd);
        fill(d.animSaved);
        fill(d.charaFace);
        fill(d.charaX);
        fill(d.charaY);
        fill(d.charaVisible);
        fill(d.fillColor);
        fill(d.tintColor);
        fill(d.backupOverlayOn);
        fill(d.colorFilter);
        fill(d.particleParams);
        fill(d.markState);
        fill(d.markKind);
        fill(d.markX);
        fill(d.markY);
        fill(d.markW);
        fill(d.markH);
        fill(d.markAlpha);
        fill(d.textX);
        fill(d.textY);
        fill(d.lineCount);
        fill(d.lineUnits);
        fill(d.particleLevel);
        fill(d.day);
        fill(d.saveTime);
        fill(d.thumbnail);
        // Mode and text index are the two filled fields with a checked range, so they stay inside
        // it. The index runs from -2 to 253, which is 0 to 255 once the two are added back.
        d.returnMode = static_cast<uint8_t>(random() % (MODE_LAST + 1));
        d.textIndex = static_cast<int32_t>(random() % 256) - 2;
        // An image that was refused here would never reach the drawing code, and the round would
        // prove nothing.
        ASSERT_TRUE(CheckSaveImage(d)) << round;
        EXPECT_TRUE(RestoreSaveData(driver.Window())) << round;
    }
}

TEST_F(SaveDataTest, MissingFileDoesNotRead)
{
    std::memset(g_saveData.Bytes(), 0x33, SAVE_DATA_SIZE);
    EXPECT_FALSE(ReadSaveFile(44, g_saveData));
    EXPECT_EQ(g_saveData.Bytes()[1000], 0x33);
    // 120 is one past the last file and has no name at all, a different way to fail than a valid
    // number without a file.
    EXPECT_FALSE(ReadSaveFile(120, g_saveData));
}

// ---- failed write ----

TEST_F(SaveDataTest, FailedWriteKeepsTheOldSave)
{
    MakeStory();
    PackSaveData();
    ASSERT_TRUE(WriteSaveFile(12, g_saveData));
    const std::vector<uint8_t> old = FileBytes(SavePath(12));

    // The second image has to differ from the first, or an overwritten file could not be told from
    // a kept one.
    g_scenario->vars[0] = -777;
    PackSaveData();
    // A file-size limit below the image makes the write fail part-way (as a
    // full disk would), whoever runs the test.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards without special rights.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that WriteSaveFile can report.
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: the limit holds for every file the process writes, so
    // it is lifted before any expectation can report or leave the test.
    const bool written = WriteSaveFile(12, g_saveData);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileBytes(SavePath(12)), old);
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "sav2")) {
        // The settings file shares the folder with the saves, so it is allowed; any other name
        // would be a remnant of the failed write.
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "savefile12.sav" || name == "Config.dat") << name;
    }
}

}  // namespace
