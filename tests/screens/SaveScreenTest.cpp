// The save screen in the running game: its build over the frame it opened
// on, the fade, page tabs (the current page's tab never lit), slot hover
// with the slot's time and text, the confirmation panel and the file it
// writes, prepared event-picture thumbnails, the cursor glide, and leaving
// to the story or the title by the opened-from-game flag.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/headless/FrameCapture.h"
#include "scenario/Scenario.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "screens/SaveScreen.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

using platform::RECT;

// The fixture colours all differ, so one pixel read tells which picture part is on top at that
// point.
constexpr uint32_t FRAME = 0x305070;   // the story's frame under the screen
constexpr uint32_t BASE = 0x282830;    // the base picture where it is opaque
constexpr uint32_t PANEL = 0x6060A0;
constexpr uint32_t YES_LIT = 0xE0E040;
constexpr uint32_t NO_LIT = 0x40E0E0;
constexpr uint32_t BACK_LIT = 0xE04040;
constexpr uint32_t GLOW = 0x402000;
constexpr uint32_t SLOT_FRAME = 0xFFC000;
constexpr uint32_t TAB_LIT = 0x40FF40;
constexpr uint32_t MARKER = 0xFF40FF;
constexpr uint32_t BG = 0x3366AA;

// Drops the top byte, so a pixel compares equal to the colour constants whatever its alpha is.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
// Cell 0 is 0x101080 and cell 7 is 0x171780. Up to cell 99 (0x737380) no byte carries into the
// next, so each of the 100 cells has a colour of its own.
uint32_t CellColour(int cell) { return 0x101080u + static_cast<uint32_t>(cell) * 0x010100u; }

// Sets whole ARGB values without blending or clipping: the rectangle must lie inside the buffer,
// and pitch counts pixels, not bytes.
void Fill(std::vector<uint32_t>& px, int pitch, int x, int y, int w, int h, uint32_t argb)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) px[size_t(j) * pitch + i] = argb;
}

class SaveScreenTest : public ::testing::Test {
protected:
    // Everything the game may load is written before driver.Start. The mode is then set one past
    // MODE_LAST, which takes the game out of its start-up mode until a test opens the save screen.
    void SetUp() override
    {
        dir = NewGameFolder("vn-savescreen", {"patch1", "patch2", "bmp", "se", "bgm"});
        WritePictures();
        OggSpec tone;
        tone.frames = 2000;
        WriteOggFile((dir / "se" / "sys_a002.ogg").string(), tone);
        WriteOggFile((dir / "se" / "sys_f003.ogg").string(), tone);
        const std::vector<uint8_t> script = vnasm::AssembleScriptFile("set_var 1 5\nwait 0 100000\nend\n");
        std::ofstream(dir / "patch1" / "story.s", std::ios::binary)
            .write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
        ASSERT_TRUE(driver.Start(dir.string()));
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
        driver.RunFrames(1);
    }
    // The game is shut down first, so it no longer runs in the folder when the folder is deleted.
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    // A 32-bit file keeps the alpha that the see-through parts depend on; the opaque pictures are
    // written with 24 bits. The ASSERT macros return from the function they stand in, so helpers
    // that use them must return void.
    void Bmp(const std::string& name, int w, int h, const std::vector<uint32_t>& px, int bits = 32)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        ASSERT_TRUE(WriteBmpFile((dir / name).string(), w, h, px, options));
    }
    void WritePictures()
    {
        // Base: opaque except a see-through band at the top.
        std::vector<uint32_t> base(800 * 600, 0xFF000000u | BASE);
        // Alpha 0 in rows 0 to 39 lets the story's frame through, which is why the tests read y 10
        // for FRAME and y 300 for BASE.
        Fill(base, 800, 0, 0, 800, 40, 0);
        Bmp("patch2/save_base.bmp", 800, 600, base);
        // The parts sheet has the panel in rows 0 to 112 and the small parts below it, none
        // overlapping. A part that is moved here no longer matches the place the screen cuts it
        // from.
        std::vector<uint32_t> parts(662 * 198, 0);
        Fill(parts, 662, 0, 0, 662, 113, 0xFF000000u | PANEL);
        Fill(parts, 662, 0, 113, 82, 26, 0xFF000000u | YES_LIT);
        Fill(parts, 662, 82, 113, 118, 26, 0xFF000000u | NO_LIT);
        Fill(parts, 662, 200, 113, 79, 25, 0xFF000000u | BACK_LIT);
        Fill(parts, 662, 200, 139, 79, 25, 0xFF000000u | GLOW);
        // The slot frame: a border 3 pixels wide around a clear middle.
        Fill(parts, 662, 556, 113, 106, 80, 0xFF000000u | SLOT_FRAME);
        // Has to follow the solid fill above: it clears 100 x 74 pixels out of 106 x 80, so the
        // thumbnail under the frame stays visible.
        Fill(parts, 662, 559, 116, 100, 74, 0);
        Fill(parts, 662, 0, 165, 100, 19, 0xFF000000u | TAB_LIT);
        Fill(parts, 662, 100, 165, 160, 33, 0xFF000000u | MARKER);
        Bmp("patch2/save_parts.bmp", 662, 198, parts);
        // Digits: digit d lights the rows below 18 - 1.5 d of its cell.
        for (const char* name : {"patch2/number.bmp", "patch2/number01.bmp"}) {
            std::vector<uint32_t> digits(212 * 18, 0);
            // Integer division sets the height: digit 0 lights row 17 only, digit 1 rows 16 and
            // 17, digit 4 rows 11 to 17. The tests can therefore tell digits apart by reading a
            // single row in columns 4 to 13 of a cell.
            for (int d = 0; d < 10; ++d) Fill(digits, 212, 18 * d + 4, 17 - d * 3 / 2, 10, 1 + d * 3 / 2, 0xFFFFFFFFu);
            // After the ten digits of 18 pixels come two cells of 16 pixels, at x 180 and 196,
            // which fill the sheet to its width of 212.
            Fill(digits, 212, 180 + 7, 8, 4, 2, 0xFFFFFFFFu);
            Fill(digits, 212, 196 + 6, 4, 4, 10, 0xFFFFFFFFu);
            Bmp(name, 212, 18, digits);
        }
        std::vector<uint32_t> cells(500 * 1500, 0);
        // Five cells to a row: cell 7 starts at (200, 75), and cell 99 ends at the lower right
        // corner of the sheet.
        for (int i = 0; i < 100; ++i) Fill(cells, 500, 100 * (i % 5), 75 * (i / 5), 100, 75, CellColour(i));
        Bmp("patch2/s_sam.bmp", 500, 1500, cells, 24);
        Bmp("bmp/bg01.bmp", 800, 600, std::vector<uint32_t>(800 * 600, BG), 24);
    }

    // The story as the save button leaves it: a frame on screen and its
    // copy, the return mode, the opened-from-game flag.
    void OpenFromGame(GameMode storyMode = MODE_MESSAGE)
    {
        // The confirmation test finds this script name again in the file it reads back.
        g_scenario->LoadScript("story.s");
        std::strcpy(g_app->layerNames[1], "bg01.bmp");
        // Written as byte escapes, so the encoding of this source file cannot change the stored
        // text.
        std::strcpy(g_scenario->currentTextPlain, "\xC4\xE3\xBA\xC3\xA1\xFD\xCA\xC0\xBD\xE7");
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, FRAME);
        // The surfaces are held by raw pointers, so the old one is deleted before the new one
        // takes its place. Deleting a null pointer does nothing.
        delete cdib[CDIB_SCENE];
        cdib[CDIB_SCENE] = new CDib();
        cdib[CDIB_SCENE]->Create(nullptr, 800, 600, 32);
        // The scene gets another colour than the screen and its copy. A thumbnail that reads BG
        // was therefore taken from the scene, not from what was on screen.
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, BG);
        delete g_screenCopy;
        g_screenCopy = new CDib();
        g_screenCopy->Create(nullptr, 800, 600, 32);
        g_screenCopy->FillRect(0, 0, 800, 600, FRAME);
        g_app->returnMode = storyMode;
        g_scenario->openedFromGame = 1;
        // Nothing is built yet: the screen appears with the next frame that runs. Tests use this
        // gap to write save files or change flags that the build has to see.
        g_app->mode = MODE_SAVE;
    }
    void RunToInput()
    {
        // The screen does not exist before its first frame, hence the null test. The limit of 400
        // frames turns a screen that never reaches input into a failure instead of an endless
        // loop.
        for (int i = 0; i < 400 && (g_saveScreen == nullptr || g_saveScreen->slots.state != CSaveSlots::STATE_INPUT);
             ++i)
            driver.RunFrames(1);
        ASSERT_NE(g_saveScreen, nullptr);
        ASSERT_EQ(g_saveScreen->slots.state, CSaveSlots::STATE_INPUT);
    }
    // Valid only while the save screen exists, so a frame must have run after OpenFromGame.
    CSaveSlots& Slots() { return g_saveScreen->slots; }
    // Slots count from 1 and rectangles from 0. On page 0 the file number is also the slot less
    // one, so slot 5 belongs to file 4.
    RECT SlotRect(int slot) { return Slots().slotRects[slot - 1]; }
    void Hover(int x, int y)
    {
        driver.MoveMouse(x, y);
        driver.RunFrames(2);
    }
    void HoverSlot(int slot)
    {
        const RECT r = SlotRect(slot);
        Hover((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The pointer arrives one frame before the click, so the game has already seen it over the
    // target when the button goes down.
    void ClickAt(int x, int y)
    {
        driver.MoveMouse(x, y);
        driver.RunFrames(1);
        driver.Click(x, y);
        driver.RunFrames(2);
    }
    void ClickRect(const RECT& r) { ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void ClickSlot(int slot) { ClickRect(SlotRect(slot)); }
    // Screen reads what is shown, fade included; Work reads the picture the save screen composes,
    // which is complete while the fade still runs.
    uint32_t Screen(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    uint32_t Work(int x, int y) const { return Rgb(cdib[CSaveSlots::PIC_WORK]->GetPixel(x, y)); }
    std::filesystem::path SavePath(int number) const
    {
        // Cuts the five characters of the folder part, "sav2" and its separator, and joins the
        // bare file name to the test's own folder.
        return dir / "sav2" / SaveFileName(number).substr(5);
    }
    // A save file of the current story state with a given background.
    void WriteSave(int number, const char* background, const char* animImage = "")
    {
        // Changes the live story state as well as the file: the background name stays set
        // afterwards, so a test that saves later may have to put its own back. The animation name
        // is cleared again at the end.
        std::strcpy(g_app->layerNames[1], background);
        std::strcpy(g_app->animImageNames[0], animImage);
        g_scenario->saveTime[SAVE_YEAR] = 2026;
        g_scenario->saveTime[SAVE_MONTH] = 12;
        g_scenario->saveTime[SAVE_DAY] = 18;
        g_scenario->saveTime[SAVE_HOUR] = 9;
        // A fixed minute of 41 gives the hover test known digits to look for.
        g_scenario->saveTime[SAVE_MINUTE] = 41;
        PackSaveData();
        ASSERT_TRUE(WriteSaveFile(number, g_saveData));
        g_app->animImageNames[0][0] = 0;
    }
    // Writes a picture for people to look at; no check depends on it, and without a presented
    // frame it does nothing.
    void Dump(const char* name)
    {
        const std::vector<uint32_t>& frame = driver.PresentedFrame();
        if (frame.empty()) return;
        WritePng(std::string(VN_BINARY_DIR) + "/" + name, frame.data(), 800, 600, 800);
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- build and fade ----

TEST_F(SaveScreenTest, BuildsOverTheFrameAndFadesIn)
{
    // Set before the screen opens, because the build takes its first page from here.
    g_config.savePage = 2;
    OpenFromGame();
    driver.RunFrames(1);
    ASSERT_NE(g_saveScreen, nullptr);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_FADE_IN);
    EXPECT_EQ(Slots().page, 2);
    EXPECT_EQ(Work(400, 10), FRAME);     // the see-through band of the base
    EXPECT_EQ(Work(400, 300), BASE);
    // Markers are 33 pixels high and one height apart: page 2 covers y 173 to 205 and page 3
    // starts at 206. Counting back, page 0 starts at 107, so y 120 below would show its marker if
    // it were drawn.
    EXPECT_EQ(Work(60, 180), MARKER);    // page 2's marker at (50, 173)
    EXPECT_EQ(Work(60, 120), BASE);
    RunToInput();
    EXPECT_EQ(Screen(400, 300), BASE);
    EXPECT_EQ(Screen(400, 10), FRAME);
}

TEST_F(SaveScreenTest, FadeTakesHalfASecondUnlessSkipped)
{
    struct Case {
        bool skipEffects;
        bool ctrl;
        int maxMs;
    };
    // The upper bounds leave room for whole frames around the nominal time. Only the plain case
    // has a lower bound, since the other two should pass almost at once.
    for (const Case& c : {Case{false, false, 600}, Case{true, false, 40}, Case{false, true, 40}}) {
        OpenFromGame();
        g_scenario->skipEffects = c.skipEffects ? 1 : 0;
        driver.HoldCtrl(c.ctrl);
        driver.RunFrames(1);
        // Taken after the frame that builds the screen, so only the fade is timed.
        const uint64_t start = driver.Now();
        RunToInput();
        const uint64_t took = driver.Now() - start;
        EXPECT_LE(took, static_cast<uint64_t>(c.maxMs)) << c.skipEffects << c.ctrl;
        if (!c.skipEffects && !c.ctrl) {
            EXPECT_GE(took, 490u);
        }
        driver.HoldCtrl(false);
        g_scenario->skipEffects = 0;
        // Leaving the save mode for two frames lets the old screen go, so the next case builds a
        // new one and fades from the start.
        g_app->mode = static_cast<GameMode>(MODE_LAST + 1);
        driver.RunFrames(2);
    }
}

// ---- page tabs ----

TEST_F(SaveScreenTest, PageTabsChangeThePageAndTheCurrentTabIsNeverLit)
{
    g_config.savePage = 0;
    OpenFromGame();
    RunToInput();
    const RECT tab1 = Slots().tabRects[0];
    Hover(tab1.left + 5, tab1.top + 5);
    // hoveredTab counts from 1 and 0 means none, so the tab of the current page reads as not
    // hovered at all. The tab at index 3 reads as 4.
    EXPECT_EQ(Slots().hoveredTab, 0);
    EXPECT_NE(Screen(tab1.left + 5, tab1.top + 5), TAB_LIT);
    const RECT tab4 = Slots().tabRects[3];
    Hover(tab4.left + 5, tab4.top + 5);
    EXPECT_EQ(Slots().hoveredTab, 4);
    EXPECT_EQ(Screen(tab4.left + 5, tab4.top + 5), TAB_LIT);

    // Index 7 on page 3 is slot 8. The file is written while page 0 is showing, so its thumbnail
    // can only appear if changing the page looks at the files again.
    WriteSave(SaveFileNumber(3, 7), "bg01.bmp");
    ClickAt(tab4.left + 5, tab4.top + 5);
    EXPECT_EQ(Slots().page, 3);
    EXPECT_EQ(g_config.savePage, 3);
    // The pointer has not moved, but the tab under it now belongs to the current page and so no
    // longer counts as hovered.
    EXPECT_EQ(Slots().hoveredTab, 0);
    EXPECT_EQ(Screen(60, 215), MARKER);   // page 3's marker at (50, 206)
    EXPECT_EQ(Screen(60, 110), BASE);     // page 0's is gone
    const RECT slot8 = SlotRect(8);
    EXPECT_EQ(Screen(slot8.left + 10, slot8.top + 10), BG);  // the slot's own thumbnail
    const RECT slot9 = SlotRect(9);
    EXPECT_EQ(Screen(slot9.left + 10, slot9.top + 10), BASE);

    // Back on page 0 that slot is empty.
    const RECT tab0 = Slots().tabRects[0];
    ClickAt(tab0.left + 5, tab0.top + 5);
    EXPECT_EQ(Slots().page, 0);
    EXPECT_EQ(Screen(slot8.left + 10, slot8.top + 10), BASE);
}

// ---- slots ----

TEST_F(SaveScreenTest, HoverShowsTheFrameAndTheSlotsTimeAndText)
{
    OpenFromGame();
    // File 4 is slot 5 on page 0. It is written before the first frame, so the build finds it.
    WriteSave(4, "bg01.bmp");
    RunToInput();
    HoverSlot(5);
    EXPECT_EQ(Slots().hoveredSlot, 5);
    const RECT r = SlotRect(5);
    // Two pixels outside the slot is still within the 3-pixel border of the frame, while the next
    // read goes through its clear middle.
    EXPECT_EQ(Screen(r.left - 2, r.top - 2), SLOT_FRAME);
    EXPECT_EQ(Screen(r.left + 10, r.top + 10), BG);
    // The minute's units digit 1 lights the bottom row of its cell at x 510.
    EXPECT_EQ(Screen(510 + 6, 445 + 17), 0xFFFFFFu);
    EXPECT_EQ(Screen(510 + 6, 445 + 10), BASE);
    // Its tens digit 4 lights six rows.
    EXPECT_EQ(Screen(492 + 6, 445 + 12), 0xFFFFFFu);
    // The text line from x 226: something is drawn there.
    int lit = 0;
    // Counts pixels that differ from the base instead of comparing shapes, so the check does not
    // depend on how the font draws.
    for (int y = 477; y < 477 + 18; ++y)
        for (int x = 226; x < 330; ++x) lit += Screen(x, y) != BASE;
    EXPECT_GT(lit, 20);
    Dump("save-screen-hover.png");

    // An empty slot: frame only, the information cleared.
    HoverSlot(6);
    EXPECT_EQ(Slots().hoveredSlot, 6);
    EXPECT_EQ(Screen(r.left - 2, r.top - 2), BASE);
    EXPECT_EQ(Screen(510 + 6, 445 + 17), BASE);
}

TEST_F(SaveScreenTest, ConfirmingAnEmptySlotWritesItsFileAndThumbnail)
{
    // Without this the click on a slot could start the cursor glide, which moves the pointer by
    // itself and delays input.
    g_config.cursorAutoMove = 0;
    // A return mode other than the helper's default shows that the file stores the mode the story
    // was really in.
    OpenFromGame(MODE_PAGE_WAIT);
    RunToInput();
    ClickSlot(3);
    EXPECT_EQ(Slots().confirmOpen, 1);
    EXPECT_EQ(Slots().chosenSlot, 3);
    EXPECT_EQ(Screen(100, 440), PANEL);
    Hover(540, 520);
    EXPECT_EQ(Slots().hoveredButton, CSaveSlots::BUTTON_YES);
    EXPECT_EQ(Screen(510, 512), YES_LIT);
    Dump("save-screen-panel.png");
    // buttonRects holds yes at index 0 and no at index 1.
    ClickRect(Slots().buttonRects[0]);
    EXPECT_EQ(Slots().confirmOpen, 0);
    ASSERT_TRUE(std::filesystem::exists(SavePath(2)));
    EXPECT_EQ(std::filesystem::file_size(SavePath(2)), SAVE_DATA_SIZE);
    SaveData read{};
    ASSERT_TRUE(ReadSaveFile(2, read));
    EXPECT_STREQ(read.scriptName, "story.s");
    EXPECT_EQ(read.returnMode, MODE_PAGE_WAIT);
    // The time comes from the clock when the slot is saved, so only its range can be checked.
    EXPECT_GE(read.saveTime[SAVE_YEAR], 2020);
    EXPECT_GE(read.saveTime[SAVE_MONTH], 1);
    EXPECT_LE(read.saveTime[SAVE_MONTH], 12);
    const RECT r = SlotRect(3);
    EXPECT_EQ(Work(r.left + 10, r.top + 10), BG);  // the thumbnail of the scene, drawn at once
    EXPECT_EQ(Screen(r.left + 10, r.top + 10), BG);
}

TEST_F(SaveScreenTest, DecliningWritesNothing)
{
    OpenFromGame();
    RunToInput();
    ClickSlot(10);
    ASSERT_EQ(Slots().confirmOpen, 1);
    ClickRect(Slots().buttonRects[1]);
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath(9)));
    ClickSlot(10);
    ASSERT_EQ(Slots().confirmOpen, 1);
    // The second way to decline: a right click while the panel is open closes the panel and must
    // not leave the screen as well.
    driver.RightClick(300, 300);
    driver.RunFrames(2);
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(g_app->mode, MODE_SAVE);  // the right click only closed the panel
    EXPECT_FALSE(std::filesystem::exists(SavePath(9)));
}

// A slot whose file cannot be written says so in a box; the slot keeps
// its old file, picture and information, and the screen goes on.
enum class WriteFault { SaveFolderIsAFile, FileSizeLimit };

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct WriteFaultCase {
    const char* name;
    WriteFault fault;
};

class SaveWriteFaultTest : public SaveScreenTest, public ::testing::WithParamInterface<WriteFaultCase> {
protected:
    // Writes beyond a few bytes fail, for root too.  The signal such a
    // write raises would end the process; the game's start-up ignores it.
    void LimitFileSize(bool on)
    {
        // Static, so the call that lifts the limit finds the values kept by the call that set it;
        // the calls must come in that order. Only the soft limit is lowered, because a process may
        // raise that again up to the hard one.
        static rlimit previous{};
        if (on) {
            getrlimit(RLIMIT_FSIZE, &previous);
            rlimit small = previous;
            // Smaller than a whole save, so the write starts and then fails partway, unlike the
            // other fault, where no file can be opened at all.
            small.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &small);
        } else {
            setrlimit(RLIMIT_FSIZE, &previous);
        }
    }
};

TEST_P(SaveWriteFaultTest, AFailedWriteIsToldAndTheOldSlotStays)
{
    g_config.cursorAutoMove = 0;
    OpenFromGame();
    const bool folderIsAFile = GetParam().fault == WriteFault::SaveFolderIsAFile;
    if (folderIsAFile) {
        // With a plain file in the place of the folder, no path below it can be created, whatever
        // rights the process has.
        std::filesystem::remove_all(dir / "sav2");
        std::ofstream(dir / "sav2") << "not a folder";
    } else {
        WriteSave(2, "e001a.bmp");  // slot 3 shows event picture cell 0
    }
    // WriteSave left the event picture as the background. With another name set, the save under
    // test differs from the old file, and the read at the end shows which of the two is on disk.
    std::strcpy(g_app->layerNames[1], "bg01.bmp");
    RunToInput();
    const RECT r = SlotRect(3);
    const uint32_t before = Screen(r.left + 10, r.top + 10);
    EXPECT_EQ(before, folderIsAFile ? BASE : CellColour(0));
    ClickSlot(3);
    ASSERT_EQ(Slots().confirmOpen, 1);
    // The limit holds for the whole process, so it is on only for the click that saves.
    if (!folderIsAFile) LimitFileSize(true);
    ClickRect(Slots().buttonRects[0]);
    if (!folderIsAFile) LimitFileSize(false);

    const auto boxes = driver.MessageBoxes();
    // Fatal on a mismatch, because the next lines read the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "存档失败");
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(g_app->mode, MODE_SAVE);
    EXPECT_EQ(Screen(r.left + 10, r.top + 10), before);
    EXPECT_EQ(Work(r.left + 10, r.top + 10), before);
    if (!folderIsAFile) {
        SaveData read{};
        ASSERT_TRUE(ReadSaveFile(2, read));
        EXPECT_STREQ(read.layerNames[1], "e001a.bmp");
        EXPECT_EQ(std::filesystem::file_size(SavePath(2)), SAVE_DATA_SIZE);
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "sav2")) ++files;
        EXPECT_EQ(files, 1u);  // no half-written file left beside it
    }
    // The screen still answers: another slot, then back to the story.
    HoverSlot(4);
    EXPECT_EQ(Slots().hoveredSlot, 4);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveWriteFaultTest,
                         ::testing::Values(WriteFaultCase{"save_folder_is_a_file", WriteFault::SaveFolderIsAFile},
                                           WriteFaultCase{"file_size_limit", WriteFault::FileSizeLimit}),
                         [](const ::testing::TestParamInfo<WriteFaultCase>& info) { return info.param.name; });

TEST_F(SaveScreenTest, LastSlotOfTheLastPageIsFile119)
{
    // Pages hold 24 slots, so the last slot of page 4 is 4 x 24 + 23 = 119.
    g_config.savePage = 4;
    OpenFromGame();
    RunToInput();
    ClickSlot(24);
    ClickRect(Slots().buttonRects[0]);
    EXPECT_TRUE(std::filesystem::exists(dir / "sav2" / "savefile119.sav"));
}

struct ThumbCase {
    const char* name;
    const char* background;
    const char* animImage;
    int cell;  // -1: the slot's own thumbnail
};

class SaveThumbTest : public SaveScreenTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(SaveThumbTest, EventPicturesShowThePreparedThumbnail)
{
    OpenFromGame();
    // File 0 is slot 1. WriteSave also packs the scene, so a slot showing its own thumbnail reads
    // BG and one showing a prepared picture reads its cell's colour.
    WriteSave(0, GetParam().background, GetParam().animImage);
    RunToInput();
    const RECT r = SlotRect(1);
    const uint32_t expected = GetParam().cell >= 0 ? CellColour(GetParam().cell) : BG;
    EXPECT_EQ(Screen(r.left + 50, r.top + 40), expected);
}

// The name lookup ignores case, and the first and last cells test the ends of the table. In the
// last case an animation image is set over an event picture, and the slot falls back to its own
// thumbnail.
INSTANTIATE_TEST_SUITE_P(Backgrounds, SaveThumbTest,
                         ::testing::Values(ThumbCase{"plain", "bg01.bmp", "", -1},
                                           ThumbCase{"first_cg", "e001a.bmp", "", 0},
                                           ThumbCase{"case_ignored", "E002B.BMP", "", 7},
                                           ThumbCase{"last_cg", "e003ak1.bmp", "", THUMB_CG_COUNT - 1},
                                           ThumbCase{"cg_under_anim", "e001a.bmp", "a.bmp", -1}),
                         [](const ::testing::TestParamInfo<ThumbCase>& info) { return info.param.name; });

// A file that is there but is no save (cut short here) shows as damaged,
// on the slot and when hovered; the slot can be saved over after the
// usual question, and until then the file stays as it was.
TEST_F(SaveScreenTest, ADamagedFileShowsAsDamagedAndCanBeSavedOver)
{
    g_config.cursorAutoMove = 0;
    OpenFromGame();
    WriteSave(1, "bg01.bmp");
    // Cutting the file keeps it present but shorter than SAVE_DATA_SIZE, so it is neither an empty
    // slot nor a readable save.
    std::filesystem::resize_file(SavePath(1), 1000);
    std::strcpy(g_app->layerNames[1], "bg01.bmp");
    RunToInput();
    const RECT r = SlotRect(2);
    EXPECT_EQ(Screen(r.left + 2, r.top + 2), DAMAGED_FIELD_COLOUR);
    EXPECT_TRUE(Slots().IsDamaged(2));
    HoverSlot(2);
    bool lineDrawn = false;  // the damage told on the information line
    // The reference pixel lies 20 pixels left of where the text starts. One differing pixel is
    // enough, and the search stops there.
    for (int x = 226; x < 226 + 90 && !lineDrawn; ++x)
        for (int y = 477; y < 477 + 18 && !lineDrawn; ++y) lineDrawn = Screen(x, y) != Screen(226 - 20, 477);
    EXPECT_TRUE(lineDrawn);
    ClickSlot(2);
    ASSERT_EQ(Slots().confirmOpen, 1);
    ClickRect(Slots().buttonRects[1]);  // no
    EXPECT_EQ(Slots().confirmOpen, 0);
    EXPECT_EQ(std::filesystem::file_size(SavePath(1)), 1000u) << "untouched until saved over";
    ClickSlot(2);
    ASSERT_EQ(Slots().confirmOpen, 1);
    ClickRect(Slots().buttonRects[0]);  // yes
    EXPECT_EQ(std::filesystem::file_size(SavePath(1)), SAVE_DATA_SIZE);
    EXPECT_FALSE(Slots().IsDamaged(2));
    EXPECT_NE(Screen(r.left + 2, r.top + 2), DAMAGED_FIELD_COLOUR);
    // Covers the whole test: neither showing the damage nor saving over it opens an error box.
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// Without its pictures the screen still works: empty pictures, nothing
// drawn from them, the slot still written.
TEST_F(SaveScreenTest, MissingPicturesLeaveTheScreenWorking)
{
    // Removed after start-up but before the screen opens, so the screen itself has to cope with
    // the missing files.
    std::filesystem::remove_all(dir / "patch2");
    OpenFromGame();
    RunToInput();
    HoverSlot(4);
    ClickSlot(4);
    ASSERT_EQ(Slots().confirmOpen, 1);
    ClickRect(Slots().buttonRects[0]);
    EXPECT_TRUE(std::filesystem::exists(SavePath(3)));
    HoverSlot(4);
    ClickRect(Slots().backRect);
    ASSERT_TRUE(driver.RunUntilMode(MODE_MESSAGE, 400));
}

// ---- cursor glide ----

TEST_F(SaveScreenTest, CursorGlidesToYesAlongASineIn200ms)
{
    g_config.cursorAutoMove = 1;
    OpenFromGame();
    RunToInput();
    const RECT r = SlotRect(1);
    const int sx = (r.left + r.right) / 2, sy = (r.top + r.bottom) / 2;
    driver.MoveMouse(sx, sy);
    driver.RunFrames(1);
    // The warp list keeps growing, so this count marks where the glide's own entries begin.
    const size_t warpsBefore = platform::headless::CursorWarps().size();
    // One frame after the click, not the two that ClickAt runs, so that the timing starts close to
    // the glide's first step.
    driver.Click(sx, sy);
    driver.RunFrames(1);
    ASSERT_EQ(Slots().state, CSaveSlots::STATE_CURSOR_GLIDE);
    const uint64_t start = driver.Now();
    for (int i = 0; i < 100 && Slots().state == CSaveSlots::STATE_CURSOR_GLIDE; ++i) driver.RunFrames(1);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_INPUT);
    EXPECT_GE(driver.Now() - start, 190u);
    EXPECT_LE(driver.Now() - start, 230u);
    const std::vector<platform::POINT> warps = platform::headless::CursorWarps();
    ASSERT_GT(warps.size(), warpsBefore + 5);
    EXPECT_EQ(warps.back().x, 547);
    EXPECT_EQ(warps.back().y, 523);
    // Every step lies on the curve target + sin(b + 90) x (start - target).
    for (size_t i = warpsBefore; i + 1 < warps.size(); ++i) {
        const double f = (warps[i].x - 547.0) / (sx - 547.0);
        EXPECT_GE(f, -0.01);
        EXPECT_LE(f, 1.01);
        EXPECT_NEAR(warps[i].y, 523 + f * (sy - 523), 1.5) << i;
    }
    // The click that opened the panel must not still count when the pointer comes to rest on the
    // yes button.
    EXPECT_EQ(g_mouse->left, 0);
}

TEST_F(SaveScreenTest, CtrlEndsTheGlideAtOnce)
{
    g_config.cursorAutoMove = 1;
    OpenFromGame();
    RunToInput();
    // Only two frames follow the click, far less than 200 ms, so the glide is still under way when
    // Ctrl goes down.
    ClickSlot(7);
    driver.HoldCtrl(true);
    driver.RunFrames(2);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_INPUT);
    // Ending early still puts the pointer on the target instead of leaving it halfway.
    EXPECT_EQ(platform::headless::CursorWarps().back().x, 547);
    driver.HoldCtrl(false);
}

// ---- leaving ----

struct LeaveCase {
    const char* name;
    bool fromGame;
    bool backButton;
    GameMode expected;
    int minMs;  // the glow and the fade take their time
};

class SaveLeaveTest : public SaveScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SaveLeaveTest, LeavesByTheOpenedFromGameFlag)
{
    OpenFromGame(MODE_MESSAGE);
    // Changed before the first frame runs. The return mode stays MODE_MESSAGE in the title cases
    // too, so reaching the title shows that the flag decides, not the mode.
    g_scenario->openedFromGame = GetParam().fromGame ? 1 : 0;
    RunToInput();
    const uint64_t start = driver.Now();
    if (GetParam().backButton) {
        ClickRect(Slots().backRect);
    } else {
        driver.RightClick(400, 300);
    }
    ASSERT_TRUE(driver.RunUntilMode(GetParam().expected, 400));
    EXPECT_GE(driver.Now() - start, static_cast<uint64_t>(GetParam().minMs));
    // The pictures are already gone when the mode changes, while the screen object goes one frame
    // later; hence the extra frame before the next check.
    EXPECT_EQ(cdib[CSaveSlots::PIC_WORK], nullptr);  // pictures 20 to 63 are freed
    driver.RunFrames(1);
    EXPECT_EQ(g_saveScreen, nullptr);
}

// The bounds sit 10 ms under the nominal times: about 500 for the fade alone, about 1000 for glow
// and fade together. A 0 sets no lower bound.
INSTANTIATE_TEST_SUITE_P(Ways, SaveLeaveTest,
                         ::testing::Values(LeaveCase{"right_click_story", true, false, MODE_MESSAGE, 490},
                                           LeaveCase{"right_click_title", false, false, MODE_TITLE, 0},
                                           LeaveCase{"back_story", true, true, MODE_MESSAGE, 990},
                                           LeaveCase{"back_title", false, true, MODE_TITLE, 990}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

TEST_F(SaveScreenTest, BackButtonGlows)
{
    OpenFromGame();
    RunToInput();
    ClickRect(Slots().backRect);
    ASSERT_EQ(Slots().state, CSaveSlots::STATE_BACK_GLOW);
    // Early enough to catch the glow while it is still running.
    driver.RunFor(30);
    // Lit under the glow in the first half.
    const uint32_t lit = Screen(720, 570);
    EXPECT_NE(lit, BASE);
    // The glow may only brighten the lit button, so its red must be at least the 0xE0 of BACK_LIT;
    // the bare base has 0x28 there.
    EXPECT_GE((lit >> 16) & 0xFF, (BACK_LIT >> 16) & 0xFF);
    // The glow has to hand over to the fade by itself; the frame limit keeps a stuck state from
    // hanging the test.
    for (int i = 0; i < 200 && Slots().state == CSaveSlots::STATE_BACK_GLOW; ++i) driver.RunFrames(1);
    EXPECT_EQ(Slots().state, CSaveSlots::STATE_FADE_OUT);
}

}  // namespace
