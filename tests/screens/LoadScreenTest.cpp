// The load screen in the running game: only used slots open the panel,
// confirming restores the save and fades to the restored scene (at once
// with Ctrl), the story resumes in the mode it was saved in at the saved
// instruction, corrupt files load nothing, the page setting of its own,
// and leaving to the title without a fade when opened from the title.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "screens/LoadScreen.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "screens/SaveSlots.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

using platform::RECT;

// The colours differ from one another, so that one pixel read back tells which layer is on top
// there. They carry no alpha: pictures that need it add it when they are written, and Rgb masks it
// off before a comparison.
constexpr uint32_t FRAME = 0x202020;
constexpr uint32_t BASE = 0x302838;
constexpr uint32_t PANEL = 0x805060;
constexpr uint32_t BG = 0x4080B0;
constexpr uint32_t WINDOW = 0x101840;
// Distance from scriptBase to the third instruction of STORY, past the first two set_var lines. It
// has to follow any change to those two lines.
constexpr int RESUME_OFFSET = 16;

// Tells a resumed story from a restarted one. The save holds 10 in variable 3 and 13 in variable
// 4; resuming at the third instruction gives 77 and 13, while a run from the top would leave 22 in
// variable 4. The long wait keeps the script from reaching its end while a test looks.
constexpr const char* STORY =
    "set_var 3 11\n"
    "set_var 4 22\n"
    "set_var 3 77\n"
    "wait 0 100000\n"
    "end\n";

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// The pitch counts pixels, not bytes, and nothing is clipped, so the rectangle has to lie within
// the buffer. The value is stored as given, alpha included, which lets a fill with 0 cut a hole.
void Fill(std::vector<uint32_t>& px, int pitch, int x, int y, int w, int h, uint32_t argb)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) px[size_t(j) * pitch + i] = argb;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class LoadScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is filled before the driver starts the game in it.
        dir = NewGameFolder("vn-loadscreen", {"patch1", "patch2", "bmp", "se", "bgm"});
        WritePictures();
        OggSpec tone;
        tone.frames = 2000;
        WriteOggFile((dir / "se" / "sys_a002.ogg").string(), tone);
        WriteOggFile((dir / "se" / "sys_f003.ogg").string(), tone);
        WriteBytes(dir / "patch1" / "story.s", vnasm::AssembleScriptFile(STORY));
        WriteBytes(dir / "patch1" / "other.s", vnasm::AssembleScriptFile("wait 0 100000\nend\n"));
        ASSERT_TRUE(driver.Start(dir.string()));
        // One past the last mode: the game runs in none of the listed modes, so a test can set up
        // its state before it chooses a screen.
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
        driver.RunFrames(1);
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    // ASSERT_TRUE leaves a function with a bare return, so helpers that use it have to return
    // void. It ends the helper alone; the failure is still recorded for the test.
    void Bmp(const std::string& name, int w, int h, const std::vector<uint32_t>& px, int bits = 32)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        ASSERT_TRUE(WriteBmpFile((dir / name).string(), w, h, px, options));
    }
    void WritePictures()
    {
        Bmp("patch2/load_base.bmp", 800, 600, std::vector<uint32_t>(800 * 600, 0xFF000000u | BASE));
        std::vector<uint32_t> parts(662 * 198, 0);
        Fill(parts, 662, 0, 0, 662, 113, 0xFF000000u | PANEL);
        Fill(parts, 662, 0, 113, 200, 26, 0xFFE0E040u);
        Fill(parts, 662, 200, 113, 79, 52, 0xFFE04040u);
        // A frame: the inner fill starts 3 pixels in and is 6 smaller each way (106 by 80 against
        // 100 by 74), which leaves a transparent middle inside a border 3 pixels wide.
        Fill(parts, 662, 556, 113, 106, 80, 0xFFFFC000u);
        Fill(parts, 662, 559, 116, 100, 74, 0);
        Fill(parts, 662, 0, 165, 260, 33, 0xFF40FF40u);
        Bmp("patch2/load_parts.bmp", 662, 198, parts);
        std::vector<uint32_t> digits(212 * 18, 0);
        // Twelve cells, 18 pixels apart. The last mark starts at 18 * 11 + 5 = 203 and ends before
        // 211, just inside the width of 212.
        for (int d = 0; d < 12; ++d) Fill(digits, 212, 18 * d + 5, 2, 8, 14, 0xFFFFFFFFu);
        Bmp("patch2/number.bmp", 212, 18, digits);
        Bmp("patch2/number01.bmp", 212, 18, digits);
        Bmp("patch2/s_sam.bmp", 500, 1500, std::vector<uint32_t>(500 * 1500, 0x808080), 24);
        // The same colour as the scene that SaveStory paints, so both a slot's picture and the
        // restored scene can be checked against BG.
        Bmp("bmp/bg01.bmp", 800, 600, std::vector<uint32_t>(800 * 600, BG), 24);
        Bmp("patch2/window.bmp", 758, 150, std::vector<uint32_t>(758 * 150, 0xC0000000u | WINDOW));
        std::vector<uint32_t> frame(758 * 150, 0);
        Fill(frame, 758, 0, 0, 758, 3, 0xFFC0C0FFu);
        Fill(frame, 758, 0, 147, 758, 3, 0xFFC0C0FFu);
        Bmp("patch2/window_w.bmp", 758, 150, frame);
        Bmp("patch2/window_m.bmp", 400, 48, std::vector<uint32_t>(400 * 48, 0xFF6080C0u));
        Bmp("patch2/click_wait.bmp", 276, 44, std::vector<uint32_t>(276 * 44, 0xFFFFFFFFu));
    }

    // A story at its third instruction, saved into a file; then another
    // story runs, so that a load has everything to bring back.
    void SaveStory(int number, GameMode storyMode)
    {
        CScenario& s = *g_scenario;
        delete cdib[CDIB_SCENE];
        cdib[CDIB_SCENE] = new CDib();
        cdib[CDIB_SCENE]->Create(nullptr, 800, 600, 32);
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, BG);
        s.LoadScript("story.s");
        // Set after LoadScript, because both point into the script that is loaded.
        s.ip = s.resumePoint = s.scriptBase + RESUME_OFFSET;
        // The mode to be saved goes in as the return mode; the game's current mode is left alone.
        g_app->returnMode = storyMode;
        // A different value for each variable, so one that is restored to the wrong place shows.
        // Variable 100 gets 301, variable 10 gets 31 and variable 4 gets 13.
        for (int i = 0; i < SCRIPT_VAR_COUNT; ++i) s.vars[i] = 3 * i + 1;
        std::strcpy(g_app->layerNames[1], "bmp\\bg01.bmp");
        std::strcpy(s.currentTextPlain, "\xC4\xE3\xBA\xC3");
        std::strcpy(s.currentTextCopy, "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7\xA1\xA3");
        s.speakerName = CScenario::HeapCopy("\xC1\xD6", 2);
        s.textIndex = 30;
        g_app->backlogCount = 1;
        std::strcpy(g_app->backlogText[0], "line");
        s.saveTime[SAVE_YEAR] = 2026;
        s.saveTime[SAVE_MONTH] = 1;
        s.saveTime[SAVE_DAY] = 2;
        s.saveTime[SAVE_HOUR] = 3;
        s.saveTime[SAVE_MINUTE] = 4;
        // Packing gathers the state set above into g_saveData, so it has to come after the last of
        // those assignments and before the write.
        PackSaveData();
        ASSERT_TRUE(WriteSaveFile(number, g_saveData));

        CScenario::FreeCopy(s.speakerName);
        s.LoadScript("other.s");
        std::memset(s.vars, 0, sizeof s.vars);
        std::memset(g_app->layerNames, 0, sizeof g_app->layerNames);
        std::memset(g_app->backlogText, 0, sizeof g_app->backlogText);
        g_app->backlogCount = 0;
        // The packed buffer is cleared too, so a load that failed to read the file could not
        // succeed on what was left in memory.
        std::memset(g_saveData.Bytes(), 0, SAVE_DATA_SIZE);
    }
    void OpenFromTitle(int page = 0)
    {
        g_config.loadPage = static_cast<uint8_t>(page);
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, FRAME);
        // This flag is what makes it an opening from the title; LoadLeaveTest changes it
        // afterwards for its story cases.
        g_scenario->openedFromGame = 0;
        g_app->mode = MODE_LOAD;
        // Clicks count once the slots take input, which needs some frames after the mode changes.
        // The null test comes first because the screen object may not exist yet, and the limit
        // turns a screen that never gets ready into a failed assertion, not an endless loop.
        for (int i = 0; i < 400 && (g_loadScreen == nullptr || g_loadScreen->slots.state != CSaveSlots::STATE_INPUT);
             ++i)
            driver.RunFrames(1);
        ASSERT_NE(g_loadScreen, nullptr);
        ASSERT_EQ(g_loadScreen->slots.state, CSaveSlots::STATE_INPUT);
    }
    CSaveSlots& Slots() { return g_loadScreen->slots; }
    void ClickAt(int x, int y)
    {
        // The pointer rests on the spot for a frame before the click, and two more frames let the
        // screen act on it. These frames count in any time measured around a click.
        driver.MoveMouse(x, y);
        driver.RunFrames(1);
        driver.Click(x, y);
        driver.RunFrames(2);
    }
    void ClickRect(const RECT& r) { ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Slots are counted from 1 here and from 0 in slotRects and SaveFileNumber: ClickSlot(5) on
    // page 1 meets the file SaveFileNumber(1, 4).
    void ClickSlot(int slot) { ClickRect(Slots().slotRects[slot - 1]); }
    uint32_t Screen(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    // Cuts the first five characters of the name, as many as "sav2" and a separator take, and
    // joins the folder again as a path part.
    std::filesystem::path SavePath(int number) const { return dir / "sav2" / SaveFileName(number).substr(5); }
    // Writes the frame for a person to look at; no test reads it back.
    void Dump(const char* name)
    {
        const std::vector<uint32_t>& frame = driver.PresentedFrame();
        if (!frame.empty()) WritePng(std::string(VN_BINARY_DIR) + "/" + name, frame.data(), 800, 600, 800);
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- the load road ----

struct ResumeCase {
    const char* name;
    GameMode saved;
    // Differs from the saved mode for a choice alone, which comes back as MODE_SCRIPT.
    GameMode resumed;
};

// Adds the parameter to the plain fixture, so that the TEST_F and TEST_P tests share one set of
// helpers.
class LoadResumeTest : public LoadScreenTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(LoadResumeTest, ResumesInTheSavedModeAtTheSavedInstruction)
{
    SaveStory(SaveFileNumber(1, 4), GetParam().saved);
    OpenFromTitle(1);
    ClickSlot(5);
    ASSERT_EQ(Slots().confirmOpen, 1);
    EXPECT_EQ(Screen(100, 440), PANEL);
    Dump("load-screen-panel.png");
    // Taken before the click, so the click's own frames are part of the measured time; the bound
    // below leaves 10 ms of slack under the fade.
    const uint64_t start = driver.Now();
    ClickRect(Slots().buttonRects[0]);
    ASSERT_TRUE(driver.RunUntilMode(GetParam().resumed, 400));
    EXPECT_GE(driver.Now() - start, 790u);  // the 800 ms fade to the restored scene
    CScenario& s = *g_scenario;
    // Compared as an offset, because the script is loaded anew and its address may differ.
    EXPECT_EQ(s.resumePoint - s.scriptBase, RESUME_OFFSET);
    EXPECT_STREQ(g_app->scriptName, "story.s");
    EXPECT_EQ(s.vars[100], 301);
    EXPECT_STREQ(g_app->backlogText[0], "line");
    // The story was saved with a speaker's name set, yet the pointer is expected to be null after
    // the load.
    EXPECT_EQ(s.speakerName, nullptr);
    EXPECT_EQ(Screen(10, 10), BG);
    EXPECT_NE(Screen(30, 450), BG);  // the message window over the scene
    if (GetParam().resumed == MODE_MESSAGE) {
        EXPECT_EQ(s.phase, 3);
        EXPECT_EQ(s.windowDrawn, 1);
        Dump("load-screen-resumed.png");
    }
    if (GetParam().resumed == MODE_PAGE_WAIT) {
        EXPECT_EQ(s.textIndex, 30);
    }
    if (GetParam().resumed == MODE_SCRIPT) {
        // A few frames for the script to run its third instruction and reach the wait.
        driver.RunFrames(3);
        EXPECT_EQ(s.vars[3], 77);
        EXPECT_EQ(s.vars[4], 13);  // the instruction before the resume point never ran
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LoadResumeTest,
                         ::testing::Values(ResumeCase{"message", MODE_MESSAGE, MODE_MESSAGE},
                                           ResumeCase{"page_wait", MODE_PAGE_WAIT, MODE_PAGE_WAIT},
                                           ResumeCase{"choice", MODE_CHOICE, MODE_SCRIPT},
                                           ResumeCase{"script", MODE_SCRIPT, MODE_SCRIPT}),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

TEST_F(LoadScreenTest, CtrlShowsTheRestoredSceneAtOnce)
{
    SaveStory(0, MODE_SCRIPT);
    OpenFromTitle();
    ClickSlot(1);
    ASSERT_EQ(Slots().confirmOpen, 1);
    const uint64_t start = driver.Now();
    // Held before the confirming click, so that the key is already down when the load begins.
    driver.HoldCtrl(true);
    ClickRect(Slots().buttonRects[0]);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 20));
    EXPECT_LE(driver.Now() - start, 100u);
    driver.HoldCtrl(false);
    // Shows that the save was really restored, and not just the fade left out: 3 * 10 + 1.
    EXPECT_EQ(g_scenario->vars[10], 31);
}

TEST_F(LoadScreenTest, LoadingStopsTheOldLoop)
{
    SaveStory(0, MODE_SCRIPT);
    // Put in after the save was packed, so this loop belongs to the running game and not to the
    // file.
    g_se[2] = new CSe();
    std::strcpy(g_app->loopSeName, "old.ogg");
    OpenFromTitle();
    ClickSlot(1);
    ClickRect(Slots().buttonRects[0]);
    ASSERT_TRUE(driver.RunUntilMode(MODE_SCRIPT, 400));
    EXPECT_EQ(g_se[2], nullptr);
    EXPECT_STREQ(g_app->loopSeName, "");
}

// ---- slots without a good file ----

TEST_F(LoadScreenTest, EmptySlotDoesNothing)
{
    OpenFromTitle();
    // Empties the channel of sounds from the opening, so that one found there later must come from
    // what follows.
    DeleteInterfaceSound();
    ClickSlot(2);
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(g_se[0], nullptr);  // not even a sound
    EXPECT_EQ(g_app->mode, MODE_LOAD);
}

struct BadFileCase {
    const char* name;
    // Runs on a whole save file, in one test before the screen opens and in the other while the
    // panel is open.
    std::function<void(const std::filesystem::path&)> spoil;
    bool damaged;  // there, but not a save that can be read
};

class LoadBadFileTest : public LoadScreenTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(LoadBadFileTest, ABadFileLoadsNothing)
{
    SaveStory(3, MODE_SCRIPT);
    GetParam().spoil(SavePath(3));
    // A mark that a load would overwrite: the save holds 3 * 7 + 1 = 22 for this variable.
    g_scenario->vars[7] = 999;
    // False both for a missing file and for a folder, and then no size is asked for, since
    // file_size would throw.
    const bool there = std::filesystem::is_regular_file(SavePath(3));
    const auto size = there ? std::filesystem::file_size(SavePath(3)) : 0;
    OpenFromTitle();
    // A damaged file shows as such, and a click on it says so.
    const RECT r = Slots().slotRects[3];
    // Compares two truths, so the damaged colour must show on a damaged file and must be absent
    // from the other cases.
    EXPECT_EQ(Screen(r.left + 2, r.top + 2) == DAMAGED_FIELD_COLOUR, GetParam().damaged);
    ClickSlot(4);
    const auto boxes = driver.MessageBoxes();
    if (GetParam().damaged) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "存档已损坏");
        EXPECT_EQ(boxes[0].caption, "Error");
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(std::filesystem::is_regular_file(SavePath(3)), there);
    if (there) {
        EXPECT_EQ(std::filesystem::file_size(SavePath(3)), size) << "the file stays as it was";
    }
    // A file whose fields are whole but whose resume point has left its
    // script shows; confirming it loads nothing.
    if (Slots().confirmOpen != 0) {
        // Reached by the case with the resume point outside its script; the other cases never open
        // the panel.
        ClickRect(Slots().buttonRects[0]);
        driver.RunFrames(3);
    }
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_INPUT);
    EXPECT_EQ(g_app->mode, MODE_LOAD);
    EXPECT_EQ(g_scenario->vars[7], 999);
    EXPECT_STREQ(g_app->scriptName, "other.s");
}

TEST_P(LoadBadFileTest, AFileSpoiledWhileThePanelIsOpenLoadsNothing)
{
    SaveStory(3, MODE_SCRIPT);
    g_scenario->vars[7] = 999;
    OpenFromTitle();
    ClickSlot(4);
    ASSERT_EQ(Slots().confirmOpen, 1);
    // The file was whole when the panel opened, so the confirming click has to judge it afresh and
    // not rely on what the slot showed.
    GetParam().spoil(SavePath(3));
    ClickRect(Slots().buttonRects[0]);
    driver.RunFrames(3);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_INPUT);
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(g_app->mode, MODE_LOAD);
    EXPECT_EQ(g_scenario->vars[7], 999);
    EXPECT_STREQ(g_app->scriptName, "other.s");
}

void Rewrite(const std::filesystem::path& path, size_t at, const std::vector<uint8_t>& bytes)
{
    // Opening for both input and output keeps the existing content, so only the given bytes change
    // and the size stays right. Output alone would empty the file.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(at));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The short and long cases miss the exact size by 1 and 4 bytes. The Rewrite cases keep the size
// and spoil one field each, at fixed offsets that have to move with the save's layout; the run of
// 128 letters holds no zero byte to end the name.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadBadFileTest,
    ::testing::Values(
        BadFileCase{"gone", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
        BadFileCase{"short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, SAVE_DATA_SIZE - 1); },
                    true},
        BadFileCase{"long", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, SAVE_DATA_SIZE + 4); },
                    true},
        BadFileCase{"resume_outside_script",
                    [](const std::filesystem::path& p) { Rewrite(p, 30000, {0x00, 0x10, 0x00, 0x00}); }, false},
        BadFileCase{"mode_out_of_range", [](const std::filesystem::path& p) { Rewrite(p, 30004, {0xC8}); }, true},
        BadFileCase{"unterminated_name",
                    [](const std::filesystem::path& p) { Rewrite(p, 34916, std::vector<uint8_t>(128, 'z')); }, true},
        // A slot's name held by something that is no file is no save.
        BadFileCase{"folder",
                    [](const std::filesystem::path& p) {
                        // The file has to go first, as a folder cannot be made under a name that a
                        // file holds.
                        std::filesystem::remove(p);
                        std::filesystem::create_directory(p);
                    },
                    false}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// ---- pages and leaving ----

TEST_F(LoadScreenTest, PagesAreTheLoadScreensOwn)
{
    // Set unlike any page used below, so that a load screen which read or wrote the save screen's
    // setting would be caught.
    g_config.savePage = 3;
    SaveStory(SaveFileNumber(2, 0), MODE_SCRIPT);
    OpenFromTitle(2);
    EXPECT_EQ(Slots().page, 2);
    const RECT slot = Slots().slotRects[0];
    EXPECT_EQ(Screen(slot.left + 10, slot.top + 10), BG);
    const RECT tab = Slots().tabRects[4];
    ClickAt(tab.left + 5, tab.top + 5);
    EXPECT_EQ(Slots().page, 4);
    EXPECT_EQ(g_config.loadPage, 4);
    EXPECT_EQ(g_config.savePage, 3);
    // The same spot showed the saved scene on page 2; page 4 has no save, so the base picture is
    // seen.
    EXPECT_EQ(Screen(slot.left + 10, slot.top + 10), BASE);
}

struct LeaveCase {
    const char* name;
    bool fromGame;
    bool backButton;
    // The bounds allow 10 ms under and 100 ms over the expected time. The back button's glow and
    // the closing fade take about 500 ms each, so back_story, which has both, gets 990 to 1100; a
    // right click to the title has neither and gets only a few frames.
    int minMs;
    int maxMs;
};

class LoadLeaveTest : public LoadScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LoadLeaveTest, LeavesToTheReturnModeOrTheTitle)
{
    OpenFromTitle();
    // Set after the opening, because OpenFromTitle clears it.
    g_scenario->openedFromGame = GetParam().fromGame ? 1 : 0;
    g_app->returnMode = MODE_MESSAGE;
    // The screen was opened as from the title, so the test puts in a picture of the story's screen
    // by hand. The global owns it from here on.
    delete g_screenCopy;
    g_screenCopy = new CDib();
    g_screenCopy->Create(nullptr, 800, 600, 32);
    g_screenCopy->FillRect(0, 0, 800, 600, FRAME);
    const GameMode expected = GetParam().fromGame ? MODE_MESSAGE : MODE_TITLE;
    const uint64_t start = driver.Now();
    if (GetParam().backButton)
        ClickRect(Slots().backRect);
    else
        driver.RightClick(400, 300);
    ASSERT_TRUE(driver.RunUntilMode(expected, 400));
    EXPECT_GE(driver.Now() - start, static_cast<uint64_t>(GetParam().minMs));
    EXPECT_LE(driver.Now() - start, static_cast<uint64_t>(GetParam().maxMs));
}

// From the title there is no closing fade: the back button's glow only.
INSTANTIATE_TEST_SUITE_P(Ways, LoadLeaveTest,
                         ::testing::Values(LeaveCase{"right_click_title", false, false, 0, 60},
                                           LeaveCase{"back_title", false, true, 490, 600},
                                           LeaveCase{"right_click_story", true, false, 490, 600},
                                           LeaveCase{"back_story", true, true, 990, 1100}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

}  // namespace
