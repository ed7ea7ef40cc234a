// The scene replay in the running game: the sixteen scenes with their locked
// and unlocked thumbnails, the hover highlights, starting a scene (its
// script loaded in replay mode from a clean story state), the scene's end
// and the exit dialog's first item bringing the list back with the title
// music, the fades that Ctrl and the skip-effects setting end, the music on
// entry and the four ways out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/ExitDialog.h"
#include "screens/SceneReplay.h"
#include "screens/TitleMenu.h"
#include "sound/Channels.h"
#include "tests/screens/support/GameFolder.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace {

using platform::RECT;

// The five colours differ from each other and from every thumbnail colour, so one pixel tells what
// was drawn there. The fade and flash checks also lean on single channels: the background has some
// green and blue that can fall or rise, while GLOW is blue alone.
constexpr uint32_t LIST_BG = 0x203040;
constexpr uint32_t FRAME = 0xE0E000;
constexpr uint32_t TAB_LIT = 0x00E0E0;
constexpr uint32_t MARK = 0xF08000;
constexpr uint32_t GLOW = 0x0000F0;

// The width is where the thumbnail frame ends in the sheet: it starts at column 330 and is 151
// wide, and 330 + 151 = 481. The height, 116, is the frame's own.
constexpr int SHEET_W = 481;
constexpr int SHEET_H = 116;

// Drops the top byte, so a comparison with the colours above does not depend on what the screen
// holds there.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
// Scene i's cell in the thumbnail sheet.
uint32_t ThumbColour(int i) { return 0x400000u | (i << 4) | 1; }

// A filled rectangle of the button sheet. w and h are sizes, not the right and bottom edges that
// RECT holds.
struct Cell {
    int x, y, w, h;
    uint32_t rgb;
};

// The exit dialog's first item and its Yes, in replay mode.
constexpr int LEAVE_X = 400;
constexpr int LEAVE_Y = 290;
constexpr int YES_X = 350;
constexpr int YES_Y = 350;

// Each test gets its own game folder and its own running game. The usual order is to set flags and
// story state, call Enter, then move and click through the helpers and read the list's fields or
// the screen's pixels. The helpers that read g_sceneReplay's rectangles need a list that exists,
// so they are of use between Enter and the frame that leaves it.
class SceneReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewGameFolder("vn-replay", {"patch1", "patch2", "bgm", "se"});
        // The virtual call reaches a derived fixture's override because SetUp runs on the finished
        // object; in the constructor it would not.
        if (WithPictures()) WritePictures();
        OggSpec tone;
        tone.frames = 4410;
        for (const char* se : {"sys_a002.ogg", "sys_g004.ogg", "sys_010.ogg"})
            WriteOggFile((dir / "se" / se).string(), tone);
        for (const char* bgm : {"bgm04.ogg", "bgm02.ogg"}) WriteOggFile((dir / "bgm" / bgm).string(), tone);
        // Each scene waits for a click, then ends.
        for (const char* script : g_replayScripts) WriteScript(script, "wait_click\nend\n");
        // The files are all in place before the game starts. If the start fails, gtest skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(driver.Start(dir.string()));
    }
    void TearDown() override
    {
        // The game is shut down before its folder is removed, so it is not running on files that
        // are vanishing.
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // A derived fixture returns false to run the list without picture files; the sounds and
    // scripts are written either way.
    virtual bool WithPictures() const { return true; }
    void WritePictures()
    {
        Write("scene_base.bmp", 800, 600, std::vector<uint32_t>(800 * 600, LIST_BG), 24);
        // The sixteen thumbnails sit in one picture of four columns by four rows.
        constexpr int SAM_W = 4 * CSceneReplay::THUMB_WIDTH;
        constexpr int SAM_H = 4 * CSceneReplay::THUMB_HEIGHT;
        std::vector<uint32_t> thumbs(SAM_W * SAM_H);
        // A pixel's cell is row * 4 + column, counted from 0. Row 2, column 1 gives cell 9, which
        // is scene 10, with the colour 0x400091.
        for (int y = 0; y < SAM_H; ++y)
            for (int x = 0; x < SAM_W; ++x)
                thumbs[y * SAM_W + x] =
                    ThumbColour((y / CSceneReplay::THUMB_HEIGHT) * 4 + x / CSceneReplay::THUMB_WIDTH);
        Write("sam_scene01.bmp", SAM_W, SAM_H, thumbs, 24);
        // The sheet: opaque cells on a clear ground; the thumbnail frame is
        // a border of three pixels with a clear inside.
        const Cell cells[] = {
            {0, 0, 129, 19, TAB_LIT}, {0, 38, 158, 19, TAB_LIT}, {0, 58, 78, 23, TAB_LIT},
            {78, 58, 78, 23, GLOW},   {162, 19, 162, 19, MARK},
        };
        // Zero is clear black with alpha 0. What the loops below paint gets alpha 0xFF; the rest
        // of the sheet must stay clear, or the frame would cover the thumbnail it surrounds.
        std::vector<uint32_t> sheet(SHEET_W * SHEET_H, 0);
        for (const Cell& c : cells)
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) sheet[y * SHEET_W + x] = 0xFF000000u | c.rgb;
        // The border leaves a clear inside of 145 by 110 pixels, the size of a scene's rectangle
        // (214 - 69 by 186 - 76). Drawn three pixels up and left of a scene, it covers the points
        // the hover test samples, two pixels outside the corners.
        for (int y = 0; y < 116; ++y)
            for (int x = 0; x < 151; ++x)
                if (x < 3 || y < 3 || x >= 148 || y >= 113) sheet[y * SHEET_W + 330 + x] = 0xFF000000u | FRAME;
        // This picture needs 32 bits to carry the alpha channel; the two opaque ones above do with
        // 24.
        Write("scene_p.bmp", SHEET_W, SHEET_H, sheet, 32);
    }
    // Takes one 32-bit value per pixel, row by row, so pixels must hold w * h of them whatever the
    // bit count of the file.
    void Write(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels, int bits)
    {
        BmpWriterOptions options;
        options.bitCount = bits;
        WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options);
    }
    void WriteScript(const std::string& name, const char* source)
    {
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        // The stream is a temporary, so the file is closed by the end of this statement and
        // complete before the game starts. Binary mode keeps the script's bytes from being changed
        // as line ends.
        std::ofstream((dir / "patch1" / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Tests number scenes from 1 as the list does, while the config counts from 0: scene 16 is
    // flag 15.
    static void Unlock(int scene, uint8_t value = 1) { g_config.SetSceneUnlock(scene - 1, value); }

    // Enters the list as the gallery's tab does, in replay mode, and runs
    // its fade-in.
    void Enter()
    {
        // Set by hand here, since these tests do not pass through the title;
        // FromTheTitlesExtraAndBack checks that the title sets it.
        g_scenario->replayMode = 1;
        g_app->mode = MODE_SCENE_REPLAY;
        ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    }
    // Looks before each frame, so a state already reached costs no frame, and looks once more
    // after the last. The null test is needed because the list does not exist until a frame has
    // built it, and it is gone once a scene starts.
    bool RunToState(uint8_t state, int maxFrames = 200)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (g_sceneReplay != nullptr && g_sceneReplay->state == state) return true;
            driver.RunFrames(1);
        }
        return g_sceneReplay != nullptr && g_sceneReplay->state == state;
    }
    // Stops as soon as the mode changes, which can be before the new screen's object is built.
    // Callers that read that object run a further frame or wait for its state.
    bool RunToMode(GameMode mode, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames && driver.Mode() != mode; ++i) driver.RunFrames(1);
        return driver.Mode() == mode;
    }
    // The middle of a rectangle, rounded down: scene 1 gives x = (69 + 214) / 2 = 141 and y = (76
    // + 186) / 2 = 131.
    static int Cx(const RECT& r) { return (r.left + r.right) / 2; }
    static int Cy(const RECT& r) { return (r.top + r.bottom) / 2; }
    // Returns a copy, so a caller can keep the rectangle after the list is gone.
    RECT Scene(int scene) const { return g_sceneReplay->sceneRects[scene - 1]; }
    // Tabs count from 1 because hoverTab uses 0 for no tab.
    RECT Tab(int tab) const { return g_sceneReplay->tabRects[tab - 1]; }
    void Hover(int x, int y)
    {
        // The frame after the move lets the list notice the mouse and redraw, so fields and pixels
        // can be checked at once.
        driver.MoveMouse(x, y);
        driver.RunFrames(1);
    }
    void ClickAt(int x, int y)
    {
        driver.Click(x, y);
        driver.RunFrames(1);
    }
    uint32_t ScreenAt(int x, int y) const { return Rgb(cdib[CDIB_SCREEN]->GetPixel(x, y)); }
    void Dump(const char* name) const
    {
        // Pictures are saved for viewing when this variable names a folder; a plain run writes
        // nothing.
        const char* out = std::getenv("VN_SCREEN_PNG_DIR");
        if (out == nullptr) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        // The pitch is in bytes and the writer takes pixels, hence the division by four for a
        // 32-bit picture.
        WritePng((std::filesystem::path(out) / name).string(), reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }
    // Which scenes are drawn (by their colours), numbered from 1.
    std::vector<int> ShownScenes() const
    {
        std::vector<int> shown;
        for (int scene = 1; scene <= CSceneReplay::SCENE_COUNT; ++scene) {
            const RECT r = Scene(scene);
            const uint32_t at = ScreenAt(Cx(r), Cy(r));
            if (at == ThumbColour(scene - 1)) {
                shown.push_back(scene);
            } else {
                // Anything but the scene's own thumbnail must be bare background. A neighbour's
                // thumbnail drawn here therefore fails the test instead of passing as a locked
                // scene.
                EXPECT_EQ(at, LIST_BG) << "scene " << scene;
            }
        }
        return shown;
    }
    // Clicks a scene and runs the fade to black into its script.
    void StartScene(int scene)
    {
        const RECT r = Scene(scene);
        ClickAt(Cx(r), Cy(r));
        // ClickAt has run one frame, which must have begun the fade. The list is deleted when the
        // script takes over, so its fields must be read before the next wait, not after it.
        ASSERT_EQ(g_sceneReplay->state, CSceneReplay::STATE_START_SCENE);
        ASSERT_TRUE(RunToMode(MODE_WAIT_CLICK));
    }

    std::filesystem::path dir;
    CGameDriver driver;
};

// ---- locked and unlocked scenes ----

struct UnlockCase {
    // Becomes part of the gtest test name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::pair<int, uint8_t>> flags;  // (scene, flag value)
    // In rising order, because ShownScenes collects from scene 1 upwards and the vectors are
    // compared element by element.
    std::vector<int> shown;
};
// Makes gtest name the case in its messages; the lambda at the instantiation does the same for the
// test name.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class SceneReplayUnlockTest : public SceneReplayTest, public ::testing::WithParamInterface<UnlockCase> {};

// Each unlocked scene shows its own thumbnail whatever its neighbours; a
// locked one shows the background and neither lights nor starts.
TEST_P(SceneReplayUnlockTest, ShowsTheUnlockedScenes)
{
    const UnlockCase& c = GetParam();
    for (const auto& [scene, value] : c.flags) Unlock(scene, value);
    Enter();
    EXPECT_EQ(ShownScenes(), c.shown);
    EXPECT_EQ(ScreenAt(210, 550), MARK);  // the list's own tab mark
    if (std::string(c.name) == "mixed") Dump("scene-replay.png");
    // Goes through the locked scenes, each of which must ignore both the pointer and a click.
    for (int scene = 1; scene <= CSceneReplay::SCENE_COUNT; ++scene) {
        if (std::find(c.shown.begin(), c.shown.end(), scene) != c.shown.end()) continue;
        const RECT r = Scene(scene);
        Hover(Cx(r), Cy(r));
        EXPECT_EQ(g_sceneReplay->hoverScene, 0) << "scene " << scene;
        // This point would lie on the thumbnail frame if the scene had lit.
        EXPECT_EQ(ScreenAt(r.left - 2, r.top - 2), LIST_BG) << "scene " << scene;
        ClickAt(Cx(r), Cy(r));
        // Two frames on top of ClickAt's one, so a start that came late would still be noticed.
        driver.RunFrames(2);
        ASSERT_EQ(g_sceneReplay->state, CSceneReplay::STATE_INPUT) << "scene " << scene;
        // Channel 0 carries the interface sounds; null means the click made none.
        EXPECT_EQ(g_se[0], nullptr) << "scene " << scene;
    }
    EXPECT_EQ(driver.Mode(), MODE_SCENE_REPLAY);
}

// The cases cover both ends of the grid and flags other than 1. The mixed case also writes an
// explicit 0 for scene 12, which must leave it locked.
INSTANTIATE_TEST_SUITE_P(
    Flags, SceneReplayUnlockTest,
    ::testing::Values(UnlockCase{"none", {}, {}},
                      UnlockCase{"first", {{1, 1}}, {1}},
                      UnlockCase{"last", {{16, 1}}, {16}},
                      UnlockCase{"any_non_zero_value", {{7, 2}, {8, 255}}, {7, 8}},
                      UnlockCase{"mixed", {{2, 1}, {5, 1}, {11, 1}, {12, 0}, {16, 1}}, {2, 5, 11, 16}},
                      UnlockCase{"all", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1},
                                         {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}},
                                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

// Columns are 173 pixels apart and rows 117, four scenes to a row. Scene 16 is column 3, row 3, so
// its left edge is 3 * 173 + 69 = 588 and its top 3 * 117 + 76 = 427.
TEST_F(SceneReplayTest, SceneRectanglesFollowTheGrid)
{
    Enter();
    EXPECT_EQ(Scene(1).left, 69);
    EXPECT_EQ(Scene(1).top, 76);
    EXPECT_EQ(Scene(1).right, 214);
    EXPECT_EQ(Scene(1).bottom, 186);
    EXPECT_EQ(Scene(16).left, 173 * 3 + 69);
    EXPECT_EQ(Scene(16).top, 117 * 3 + 76);
    EXPECT_EQ(Scene(16).right, 173 * 3 + 214);
    EXPECT_EQ(Scene(16).bottom, 117 * 3 + 186);
}

// ---- hover ----

TEST_F(SceneReplayTest, HoverFramesUnlockedScenesAndLightsTabs)
{
    Unlock(1);
    Unlock(2);
    Enter();
    const RECT s1 = Scene(1);
    const RECT s2 = Scene(2);
    Hover(Cx(s1), Cy(s1));
    EXPECT_EQ(g_sceneReplay->hoverScene, 1);
    EXPECT_EQ(ScreenAt(s1.left - 2, s1.top - 2), FRAME);
    EXPECT_EQ(ScreenAt(s1.right + 2, s1.bottom + 2), FRAME);
    EXPECT_EQ(ScreenAt(Cx(s1), Cy(s1)), ThumbColour(0));  // the frame's inside is clear
    Hover(Cx(s2), Cy(s2));
    EXPECT_EQ(g_sceneReplay->hoverScene, 2);
    // Moving on must wipe the old frame, which lies outside the thumbnail, and a little further
    // down the thumbnail itself must still be there.
    EXPECT_EQ(ScreenAt(s1.left - 2, s1.top - 2), LIST_BG);
    EXPECT_EQ(ScreenAt(s2.left - 2, s2.top - 2), FRAME);
    EXPECT_EQ(ScreenAt(Cx(s1), Cy(s1)), ThumbColour(0));
    // An empty spot above the grid, whose first row begins at y = 76.
    Hover(400, 20);
    EXPECT_EQ(g_sceneReplay->hoverScene, 0);
    EXPECT_EQ(ScreenAt(s2.left - 2, s2.top - 2), LIST_BG);
    EXPECT_EQ(ScreenAt(Cx(s2), Cy(s2)), ThumbColour(1));

    // The list's own tab keeps its mark and does not light; the others do.
    const RECT own = Tab(CSceneReplay::TAB_SCENE_REPLAY);
    Hover(Cx(own), Cy(own));
    EXPECT_EQ(g_sceneReplay->hoverTab, 0);
    EXPECT_EQ(ScreenAt(own.left + 1, own.top + 1), MARK);
    // These three tabs have no mark of their own, so they show the lit cell under the pointer and
    // plain background once it has gone.
    for (const uint8_t tab : {CSceneReplay::TAB_GALLERY, CSceneReplay::TAB_MUSIC_ROOM, CSceneReplay::TAB_BACK}) {
        const RECT r = Tab(tab);
        Hover(Cx(r), Cy(r));
        EXPECT_EQ(g_sceneReplay->hoverTab, tab);
        EXPECT_EQ(ScreenAt(r.left + 1, r.top + 1), TAB_LIT) << int(tab);
    }
    Hover(400, 20);
    for (const uint8_t tab : {CSceneReplay::TAB_GALLERY, CSceneReplay::TAB_MUSIC_ROOM, CSceneReplay::TAB_BACK}) {
        const RECT r = Tab(tab);
        EXPECT_EQ(ScreenAt(r.left + 1, r.top + 1), LIST_BG) << int(tab);
    }
    EXPECT_EQ(ScreenAt(own.left + 1, own.top + 1), MARK);
}

// ---- starting a scene ----

struct StartCase {
    const char* name;
    int scene;
    const char* script;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SceneReplayStartTest : public SceneReplayTest, public ::testing::WithParamInterface<StartCase> {};

// A chosen scene fades to black, the music stops, and its script runs in
// replay mode from a story state made ready for it; the variables and the
// back-log stay.
TEST_P(SceneReplayStartTest, StartsTheScenesScript)
{
    const StartCase& c = GetParam();
    Unlock(c.scene);
    // What a story may have left behind.
    std::strcpy(g_app->animImageNames[3], "anim.bmp");
    // Each field set here gets a value other than the one expected after Enter, so a field the
    // reset passed over would show.
    g_app->animEndAlpha[2] = 7;
    g_app->animSaved[1][4] = 9;
    g_scenario->windowType = WINDOW_VERTICAL;
    g_scenario->speakerName = CScenario::HeapCopy("Name", 4);
    g_scenario->nameLength = 4;
    g_scenario->textIndex = 3;
    g_scenario->lineCount = 2;
    g_scenario->textX = 100;
    g_scenario->autoMode = 1;
    g_scenario->skipMode = 1;
    g_scenario->textAtOnce = 1;
    g_scenario->hoverButton = 2;
    g_scenario->markState[1] = 1;
    g_scenario->motionActive[4] = 1;
    g_scenario->windowOverScene = 1;
    // This and the back-log count are the counterexamples: they must come through the reset
    // unchanged.
    g_scenario->vars[5] = 42;
    g_app->backlogCount = 3;
    // The story state is cleared on entering the list, before any scene is chosen, so the checks
    // come straight after this.
    Enter();
    EXPECT_EQ(g_app->animImageNames[3][0], 0);
    EXPECT_EQ(g_app->animEndAlpha[2], 0);
    EXPECT_EQ(g_app->animSaved[1][4], 0);
    EXPECT_EQ(g_scenario->windowType, WINDOW_BOTTOM);
    EXPECT_EQ(g_scenario->speakerName, nullptr);
    EXPECT_EQ(g_scenario->nameLength, 0);
    EXPECT_EQ(g_scenario->textIndex, 0);
    EXPECT_EQ(g_scenario->lineCount, 0);
    EXPECT_EQ(g_scenario->textX, 0);
    EXPECT_EQ(g_scenario->autoMode, 0);
    EXPECT_EQ(g_scenario->skipMode, 0);
    EXPECT_EQ(g_scenario->textAtOnce, 0);
    EXPECT_EQ(g_scenario->hoverButton, 0);
    EXPECT_EQ(g_scenario->markState[1], 0);
    EXPECT_EQ(g_scenario->motionActive[4], 0);
    EXPECT_EQ(g_scenario->windowOverScene, 0);
    EXPECT_EQ(g_scenario->vars[5], 42);
    EXPECT_EQ(g_app->backlogCount, 3);
    ASSERT_NE(g_bgm, nullptr);  // the title music started

    const RECT r = Scene(c.scene);
    ClickAt(Cx(r), Cy(r));
    EXPECT_EQ(g_sceneReplay->state, CSceneReplay::STATE_START_SCENE);
    // The chosen scene stays in hoverScene during the fade, and the start reads it from there when
    // the fade ends.
    EXPECT_EQ(g_sceneReplay->hoverScene, c.scene);
    EXPECT_NE(g_se[0], nullptr);  // the start sound
    // Copied now because the list is deleted when the script loads, and the time is still needed
    // after the loop.
    const uint32_t begin = g_sceneReplay->startTime;
    bool halfway = false;
    // The 2000 ms limit keeps a fade that never ends from hanging the test. The mode is asked
    // again after the frame, since that frame may have left the list and drawn something else.
    while (driver.Mode() == MODE_SCENE_REPLAY && platform::NowMs() - begin < 2000) {
        driver.RunFrames(1);
        if (driver.Mode() == MODE_SCENE_REPLAY && platform::NowMs() - begin > 200 &&
            platform::NowMs() - begin < 300) {
            // Part way to black.
            const uint32_t at = ScreenAt(10, 10);
            // The background's blue is 0x40. Between 200 and 300 ms of a half-second fade it must
            // be darker than that but not yet 0.
            EXPECT_LT(at & 0xFF, LIST_BG & 0xFF);
            EXPECT_GT(at & 0xFF, 0u);
            halfway = true;
        }
    }
    // Without this, a run in which no frame fell between 200 and 300 ms would pass with the
    // brightness unchecked.
    EXPECT_TRUE(halfway);
    EXPECT_GE(platform::NowMs() - begin, CSceneReplay::FADE_MS);
    EXPECT_LT(platform::NowMs() - begin, CSceneReplay::FADE_MS + 30);
    EXPECT_EQ(g_sceneReplay, nullptr);
    EXPECT_STREQ(g_app->scriptName, c.script);
    EXPECT_EQ(g_scenario->replayMode, 1);
    // The music is gone and its name forgotten too; the name is what the list looks at when
    // deciding whether the title music must be started.
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_EQ(g_scenario->currentBgm, nullptr);
    EXPECT_EQ(ScreenAt(10, 10), 0u);
    ASSERT_TRUE(RunToMode(MODE_WAIT_CLICK));  // the script's first instruction ran
}

// The script names are written out rather than taken from g_replayScripts, so a changed or shifted
// entry in that table fails here.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneReplayStartTest,
                         ::testing::Values(StartCase{"first", 1, "0100h.s"}, StartCase{"fifth", 5, "a0521h.s"},
                                           StartCase{"twelfth", 12, "d0211h.s"},
                                           StartCase{"last", 16, "d0510h.s"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// A start with no scene chosen (the fields are open to the program) loads
// nothing and builds the list again.
TEST_F(SceneReplayTest, StartWithoutASceneBuildsTheListAgain)
{
    Enter();
    // 0 means no scene, 17 is the first number past the last scene and 255 is the largest the byte
    // can hold.
    for (const uint8_t scene : {uint8_t{0}, uint8_t{17}, uint8_t{255}}) {
        g_sceneReplay->hoverScene = scene;
        // The fade is measured from startTime, so it has to begin now; an old value would end the
        // fade early.
        g_sceneReplay->startTime = platform::NowMs();
        g_sceneReplay->state = CSceneReplay::STATE_START_SCENE;
        // Runs just past the end of the fade, where the scene would be loaded. The mode must not
        // have changed, and a new list must then fade in.
        driver.RunFor(CSceneReplay::FADE_MS + 20);
        EXPECT_EQ(driver.Mode(), MODE_SCENE_REPLAY) << int(scene);
        ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT)) << int(scene);
    }
}

// ---- coming back ----

// The scene's end brings a new list, which fades in with the title music.
TEST_F(SceneReplayTest, SceneEndReturnsToTheList)
{
    Unlock(3);
    Enter();
    StartScene(3);
    driver.Click(400, 300);  // past the scene's wait
    ASSERT_TRUE(RunToMode(MODE_SCENE_REPLAY));
    // The mode can change before the list is built; this frame builds it and should catch it at
    // the start of its fade.
    driver.RunFrames(1);
    ASSERT_NE(g_sceneReplay, nullptr);
    EXPECT_EQ(g_sceneReplay->state, CSceneReplay::STATE_FADE_IN);
    EXPECT_EQ(g_scenario->replayMode, 1);
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
    EXPECT_STREQ(g_scenario->currentBgm, CSceneReplay::MUSIC_FILE);
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    EXPECT_EQ(ShownScenes(), std::vector<int>{3});
    // And the scene can be played again.
    StartScene(3);
    // Scene 3 is entry 2, as the table counts from 0.
    EXPECT_STREQ(g_app->scriptName, g_replayScripts[2]);
}

// Leaving a replayed scene by the exit dialog's first item also comes back.
TEST_F(SceneReplayTest, ExitDialogLeadsBackToTheList)
{
    Unlock(9);
    Enter();
    StartScene(9);
    g_app->returnMode = MODE_WAIT_CLICK;  // as the window's exit button opens it
    g_app->mode = MODE_EXIT_DIALOG;
    // RunToState watches the scene list, so the dialog's states are awaited with loops of their
    // own, also limited to 400 frames.
    for (int i = 0; i < 400 && !(g_exitDialog != nullptr && g_exitDialog->state == CExitDialog::STATE_MAIN_INPUT);
         ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_exitDialog, nullptr);
    // The pointer rests on the item for a frame before the click, so the dialog has seen it there.
    Hover(LEAVE_X, LEAVE_Y);
    ClickAt(LEAVE_X, LEAVE_Y);
    for (int i = 0;
         i < 400 && !(g_exitDialog != nullptr && g_exitDialog->state == CExitDialog::STATE_QUESTION_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_exitDialog, nullptr);
    Hover(YES_X, YES_Y);
    ClickAt(YES_X, YES_Y);
    ASSERT_TRUE(RunToMode(MODE_SCENE_REPLAY));
    EXPECT_EQ(g_scenario->replayMode, 1);
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    EXPECT_EQ(ShownScenes(), std::vector<int>{9});
    EXPECT_STREQ(g_scenario->currentBgm, CSceneReplay::MUSIC_FILE);
}

// The whole road: the title's Extra sets replay mode, the gallery's tab
// leads here, the scene runs and ends back here, and the title's reset
// clears replay mode again.
TEST_F(SceneReplayTest, FromTheTitlesExtraAndBack)
{
    // ExtrasUnlocked asks for one cleared route among the first eight; it is set before the title
    // is opened.
    g_config.SetRouteClear(0, 1);
    Unlock(10);
    g_app->mode = MODE_TITLE;
    for (int i = 0; i < 400 && !(g_titleMenu != nullptr && g_titleMenu->state == CTitleMenu::STATE_INPUT); ++i)
        driver.RunFrames(1);
    ASSERT_NE(g_titleMenu, nullptr);
    EXPECT_EQ(g_scenario->replayMode, 0);
    // Menu items count from 1, their rectangles from 0.
    const RECT extra = g_titleMenu->itemRects[CTitleMenu::ITEM_EXTRA - 1];
    Hover(Cx(extra), Cy(extra));
    ClickAt(Cx(extra), Cy(extra));
    ASSERT_TRUE(RunToMode(MODE_CG_GALLERY));
    EXPECT_EQ(g_scenario->replayMode, 1);
    driver.RunFrames(60);  // the gallery's fade-in
    // The tab's place is written out because g_sceneReplay, which holds the rectangles, does not
    // exist while the gallery is running. Its centre is (286, 554).
    const RECT tab = {205, 545, 367, 564};
    Hover(Cx(tab), Cy(tab));
    ClickAt(Cx(tab), Cy(tab));
    ASSERT_TRUE(RunToMode(MODE_SCENE_REPLAY));
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    EXPECT_EQ(ShownScenes(), std::vector<int>{10});
    StartScene(10);
    EXPECT_STREQ(g_app->scriptName, g_replayScripts[9]);
    EXPECT_EQ(g_scenario->replayMode, 1);
    driver.Click(400, 300);
    ASSERT_TRUE(RunToMode(MODE_SCENE_REPLAY));
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    driver.RightClick(400, 20);
    ASSERT_TRUE(RunToMode(MODE_TITLE));
    // Leaving the list does not clear replay mode; the title does so in its own frame, so the
    // value is read after one more.
    driver.RunFrames(1);  // the title's reset
    EXPECT_EQ(g_scenario->replayMode, 0);
}

// ---- fades ----

struct CutCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SceneReplayCutTest : public SceneReplayTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SceneReplayCutTest, FadesTakeHalfASecondUnlessCut)
{
    const CutCase& c = GetParam();
    // Either cause alone must end both the fade-in and the fade to black.
    const bool cut = c.ctrl || c.skipEffects;
    Unlock(4);
    // Held from before the list's first frame until the scene has started, so it covers both
    // fades.
    if (c.ctrl) driver.HoldCtrl(true);
    g_scenario->skipEffects = c.skipEffects;
    g_scenario->replayMode = 1;
    g_app->mode = MODE_SCENE_REPLAY;
    driver.RunFrames(1);
    ASSERT_NE(g_sceneReplay, nullptr);
    // Taken from the list itself, so the measurement starts where the fade does and not at the
    // change of mode.
    const uint32_t begin = g_sceneReplay->startTime;
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    const uint32_t fadeIn = platform::NowMs() - begin;
    if (cut) {
        EXPECT_LT(fadeIn, 20u);
    } else {
        EXPECT_GE(fadeIn, CSceneReplay::FADE_MS);
        EXPECT_LT(fadeIn, CSceneReplay::FADE_MS + 20);
    }
    const RECT r = Scene(4);
    ClickAt(Cx(r), Cy(r));
    // Read after ClickAt has already run a frame of the fade. The time left can therefore be
    // slightly less than FADE_MS, which is what the 10 ms allowance below is for.
    const uint32_t chosen = platform::NowMs();
    ASSERT_TRUE(RunToMode(MODE_WAIT_CLICK));
    if (cut)
        EXPECT_LT(platform::NowMs() - chosen, 20u);
    else
        EXPECT_GE(platform::NowMs() - chosen, CSceneReplay::FADE_MS - 10);
    driver.HoldCtrl(false);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SceneReplayCutTest,
                         ::testing::Values(CutCase{"none", false, false}, CutCase{"ctrl", true, false},
                                           CutCase{"skip_effects", false, true}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- music ----

TEST_F(SceneReplayTest, TitleMusicGoesOn)
{
    // Just the name is set, with no music object behind it. Had Enter started the music, g_bgm
    // would no longer be null. The capitals check that the name is matched without regard to case.
    g_scenario->currentBgm = CScenario::HeapCopy("BGM04.OGG", 9);
    Enter();
    EXPECT_STREQ(g_scenario->currentBgm, "BGM04.OGG");  // not started again
    EXPECT_EQ(g_bgm, nullptr);
}

// The current name is another piece's, so entering must replace the name and leave music playing.
TEST_F(SceneReplayTest, OtherMusicGivesWayToTheTitleMusic)
{
    g_scenario->currentBgm = CScenario::HeapCopy("bgm02.ogg", 9);
    Enter();
    EXPECT_STREQ(g_scenario->currentBgm, CSceneReplay::MUSIC_FILE);
    ASSERT_NE(g_bgm, nullptr);
    EXPECT_FALSE(g_bgm->IsBufferStopped());
}

// The name is recorded even though nothing plays, as PlayScreenMusic does for the other screens.
TEST_F(SceneReplayTest, MusicOffStillNamesTheTitleMusic)
{
    g_config.bgmOff = 1;
    Enter();
    EXPECT_EQ(g_bgm, nullptr);
    EXPECT_STREQ(g_scenario->currentBgm, CSceneReplay::MUSIC_FILE);
}

// ---- leaving ----

struct LeaveCase {
    const char* name;
    int tab;  // 0 for a right click
    GameMode next;
    // The least time the way out may take; the test allows 30 ms more.
    uint32_t takesMs;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class SceneReplayLeaveTest : public SceneReplayTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SceneReplayLeaveTest, LeavesByTabOrRightClick)
{
    const LeaveCase& c = GetParam();
    Unlock(1);
    Enter();
    const uint32_t begin = platform::NowMs();
    if (c.tab == 0) {
        driver.RightClick(400, 20);
    } else {
        driver.Click(Cx(Tab(c.tab)), Cy(Tab(c.tab)));
    }
    // The back tab leads through its flash (its look: ExtrasCommonTest).
    bool flashed = false;
    int frames = 0;
    for (; frames < 200 && driver.Mode() == MODE_SCENE_REPLAY; ++frames) {
        flashed = flashed || g_sceneReplay->state == CSceneReplay::STATE_BACK_FLASH;
        driver.RunFrames(1);
    }
    EXPECT_EQ(flashed, c.tab == CSceneReplay::TAB_BACK);
    ASSERT_EQ(driver.Mode(), c.next);
    EXPECT_GE(platform::NowMs() - begin, c.takesMs);
    EXPECT_LT(platform::NowMs() - begin, c.takesMs + 30);
    EXPECT_EQ(g_scenario->replayMode, 1);
    if (c.tab == 0) {
        // The right click's frame, then the frame that leaves: no fade.
        EXPECT_LE(frames, 2);
        EXPECT_EQ(g_se[0], nullptr);
    } else {
        EXPECT_NE(g_se[0], nullptr);
    }
    if (c.next == MODE_TITLE) {
        for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(cdib[slot], nullptr) << "slot " << slot;
    }
}

// Back is the one way with a time to wait, the length of its flash. The other three must leave
// within the 30 ms allowance.
INSTANTIATE_TEST_SUITE_P(
    Ways, SceneReplayLeaveTest,
    ::testing::Values(LeaveCase{"right_click", 0, MODE_TITLE, 0},
                      LeaveCase{"back", CSceneReplay::TAB_BACK, MODE_TITLE, CSceneReplay::BACK_FLASH_MS},
                      LeaveCase{"gallery", CSceneReplay::TAB_GALLERY, MODE_CG_GALLERY, 0},
                      LeaveCase{"music_room", CSceneReplay::TAB_MUSIC_ROOM, MODE_MUSIC_ROOM, 0}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// ---- without pictures ----

class SceneReplayBareTest : public SceneReplayTest {
protected:
    bool WithPictures() const override { return false; }
};

// Missing pictures leave empty ones; the list still works and starts a
// scene.
TEST_F(SceneReplayBareTest, WorksWithoutItsPictures)
{
    Unlock(6);
    Enter();
    const RECT r = Scene(6);
    Hover(Cx(r), Cy(r));
    // With no pictures to look at, this test reads fields instead of pixels: the rectangles must
    // work without the images.
    EXPECT_EQ(g_sceneReplay->hoverScene, 6);
    Hover(Cx(Tab(CSceneReplay::TAB_BACK)), Cy(Tab(CSceneReplay::TAB_BACK)));
    EXPECT_EQ(g_sceneReplay->hoverTab, CSceneReplay::TAB_BACK);
    StartScene(6);
    EXPECT_STREQ(g_app->scriptName, g_replayScripts[5]);
    driver.Click(400, 300);
    ASSERT_TRUE(RunToMode(MODE_SCENE_REPLAY));
    ASSERT_TRUE(RunToState(CSceneReplay::STATE_INPUT));
    // The list rebuilt after the scene must work too, so it is left by its Back tab.
    driver.Click(Cx(Tab(CSceneReplay::TAB_BACK)), Cy(Tab(CSceneReplay::TAB_BACK)));
    ASSERT_TRUE(RunToMode(MODE_TITLE));
}

}  // namespace
