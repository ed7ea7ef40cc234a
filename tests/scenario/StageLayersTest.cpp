// Stage layers and the scene backup: what each picture instruction clears,
// the backup and page-scene rules of layer 1, the tint's arithmetic, the
// event-picture unlock, the restore in both forms and the still zoom.
#include <cstring>

#include "scenario/EventCgNames.h"
#include "scenario/StageLayers.h"
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

// 9 differs from the 0 and 1 that the rows expect, so a field the instruction leaves alone can't
// be mistaken for one it sets.
constexpr int KEEP = 9;  // the value every field starts with

// One row is one script instruction with the state expected after it. A true flag means "reset to
// empty or 0"; KEEP in a number column means the instruction must not write that field.
struct ClearCase {
    const char* name;
    const char* source;
    int charaSlots;  // slots 0 .. n-1 cleared
    // These flags count just for slots below charaSlots; a slot at or above it must keep its
    // preset whatever the flags say.
    bool name_, x, y, face, visible;
    // Records and pictures are separate: a fill zeroes the animation records and names but leaves
    // the picture objects, while a restore frees the pictures and leaves the records.
    bool animRecords, animPictures;
    int colorFilter, eventCgShown, windowOverScene, backupOverlayOn;
    // Wide enough to hold KEEP as well as a colour with its top bit set. The script field is
    // signed, so 0x80FF0000 is written as the negative int32_t of the same bits.
    int64_t tintColor;
    bool particleArea;
};

// The rows differ in small ways that are easy to level out by mistake: bg alone resets y, cg keeps
// the character names, and restore_scene stops at slot 10 where the other clearing rows go to 15.
const ClearCase CLEAR_CASES[] = {
    {"bg", "bg 1 \"a.bmp\"", 15, true, true, true, true, true, true, false, 0, 0, KEEP, 0, 0, false},
    {"cg", "cg 1 \"a.bmp\"", 15, false, true, false, true, true, true, true, 0, 1, 0, 0, 0, false},
    {"fill", "fill_layer 1 0xFF000000", 15, true, true, false, true, true, true, false, 0, KEEP, 0, 0, 0, true},
    {"restore", "restore_scene 0", 10, true, true, false, true, true, false, true, 0, KEEP, 1, 0, 0, true},
    {"backup", "backup_layer 3", 0, false, false, false, false, false, false, false, KEEP, KEEP, 0, 1, 0, false},
    {"tint", "tint 0x80 0xFF 0 0", 0, false, false, false, false, false, false, false, KEEP, KEEP, KEEP, 0,
     static_cast<int32_t>(0x80FF0000u), false},
    {"zoom", "zoom_still 0 0 800 600", 0, false, false, false, false, false, false, false, KEEP, KEEP, KEEP, KEEP,
     KEEP, false},
};

class StageClearTest : public StageFixture, public ::testing::WithParamInterface<ClearCase> {
protected:
    // Fills whatever a row may clear with non-zero values, so both a missing clear and an unwanted
    // one show up. It needs the script loaded first, because loading resets the particle area.
    void Preset()
    {
        for (int slot = 0; slot < APP_CHARA_SLOTS; ++slot) {
            std::strcpy(g_app->charaNames[slot], "body.bmp");
            g_app->charaX[slot] = 5;
            g_app->charaY[slot] = 6;
            g_app->charaFace[slot] = 7;
            g_app->charaVisible[slot] = 1;
        }
        for (int i = 0; i < APP_ANIM_SLOTS; ++i) {
            g_app->animEndAlpha[i] = 3;
            g_app->animSaved[1][i] = 3;
            g_app->animEndAlphaValue[i] = 3;
            g_app->animEndRect[7][i] = 3;
            std::strcpy(g_app->animImageNames[i], "anim.bmp");
            // The array owns its pictures, so one left in the slot is freed before it is replaced.
            delete g_animImages[i];
            g_animImages[i] = Plane(4, 4, 1);
        }
        CScenario& s = *g_scenario;
        s.colorFilter = s.eventCgShown = s.windowOverScene = KEEP;
        s.tintColor = s.backupOverlayOn = KEEP;
        s.particleArea = {1, 2, 3, 4};
        // tint returns early when layer 1 is empty, and its row would then find backupOverlayOn
        // still at KEEP instead of 0.
        Put(CDIB_COMPOSITE, Plane(W, H, OLD_COLOUR));
    }
};

TEST_P(StageClearTest, ClearsWhatItsRowSays)
{
    const ClearCase& c = GetParam();
    StartSource(std::string(c.source) + "\nend\n");
    Preset();
    Step();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    for (int slot = 0; slot < APP_CHARA_SLOTS; ++slot) {
        // With charaSlots 10 (restore_scene), slot 9 must read x = 0 and slot 10 must still read
        // 5.
        const bool cleared = slot < c.charaSlots;
        SCOPED_TRACE(slot);
        // Comparing two truth values checks both directions: the name is empty exactly when the
        // row says so.
        EXPECT_EQ(g_app->charaNames[slot][0] == 0, cleared && c.name_);
        EXPECT_EQ(g_app->charaX[slot], cleared && c.x ? 0 : 5);
        EXPECT_EQ(g_app->charaY[slot], cleared && c.y ? 0 : 6);
        EXPECT_EQ(g_app->charaFace[slot], cleared && c.face ? 0 : 7);
        EXPECT_EQ(g_app->charaVisible[slot], cleared && c.visible ? 0 : 1);
    }
    for (int i = 0; i < APP_ANIM_SLOTS; ++i) {
        EXPECT_EQ(g_app->animEndAlpha[i], c.animRecords ? 0 : 3);
        EXPECT_EQ(g_app->animSaved[1][i], c.animRecords ? 0 : 3);
        EXPECT_EQ(g_app->animEndAlphaValue[i], c.animRecords ? 0 : 3);
        EXPECT_EQ(g_app->animEndRect[7][i], c.animRecords ? 0 : 3);
        EXPECT_EQ(g_app->animImageNames[i][0] == 0, c.animRecords);
        EXPECT_EQ(g_animImages[i] == nullptr, c.animPictures);
    }
    const CScenario& s = *g_scenario;
    EXPECT_EQ(s.colorFilter, c.colorFilter);
    EXPECT_EQ(s.eventCgShown, c.eventCgShown);
    EXPECT_EQ(s.windowOverScene, c.windowOverScene);
    EXPECT_EQ(s.backupOverlayOn, c.backupOverlayOn);
    EXPECT_EQ(s.tintColor, c.tintColor);
    if (c.particleArea) {
        EXPECT_EQ(s.particleArea.right, 800);
        EXPECT_EQ(s.particleArea.bottom, 600);
        EXPECT_EQ(s.particleArea.left, 0);
    } else {
        // 3 is the preset right edge, so finding it here shows the area was left as it was.
        EXPECT_EQ(s.particleArea.right, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StageClearTest, ::testing::ValuesIn(CLEAR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using StageLayersTest = StageFixture;

// The picture is larger than the 800 x 600 stage and coded by position. Pixel (799, 599) of the
// page scene must hold Code(799, 599), which shows a cut from the top left corner; a picture
// shrunk to fit would hold the code of a point nearer (1023, 699).
TEST_F(StageLayersTest, BackgroundOnLayerOneMakesBackupAndPageScene)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1024; ++x) pixels.push_back(Code(x, y));
    WriteBmpPixels("bmp/wide.bmp", 1024, 700, pixels);
    StartSource("bg 1 \"wide.bmp\"\nend\n");
    Step();
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 1024);
    ASSERT_NE(cdib[CDIB_BACKUP], nullptr);
    EXPECT_TRUE(SamePixels(cdib[CDIB_BACKUP], cdib[CDIB_COMPOSITE]));
    ASSERT_NE(cdib[CDIB_PAGE_SCENE], nullptr);
    EXPECT_EQ(cdib[CDIB_PAGE_SCENE]->GetWidth(), 800);
    EXPECT_EQ(cdib[CDIB_PAGE_SCENE]->GetHeight(), 600);
    EXPECT_EQ(Px(CDIB_PAGE_SCENE, 799, 599), Code(799, 599));
    EXPECT_STREQ(g_app->layerNames[1], "wide.bmp");
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR) << "nothing reaches the screen";
}

TEST_F(StageLayersTest, BackgroundOnOtherLayersLeavesBackupAndPageScene)
{
    WriteBmp("bmp/sub/pic.bmp", 64, 32, 0x123456);
    CDib* backup = Plane(8, 8, 1);
    CDib* page = Plane(8, 8, 2);
    Put(CDIB_BACKUP, backup);
    Put(CDIB_PAGE_SCENE, page);
    StartSource("bg 3 \"sub\\\\pic.bmp\"\nend\n");
    Step();
    // Comparing pointers, not pixels, shows that the picture objects themselves were left in
    // place.
    EXPECT_EQ(cdib[CDIB_BACKUP], backup);
    EXPECT_EQ(cdib[CDIB_PAGE_SCENE], page);
    ASSERT_NE(cdib[3], nullptr);
    EXPECT_EQ(Px(3, 10, 10), 0x123456u);
    // The recorded layer name drops the directory, although the picture was loaded from a
    // subfolder.
    EXPECT_STREQ(g_app->layerNames[3], "pic.bmp");
}

TEST_F(StageLayersTest, MissingPictureLeavesALayerWithoutPixels)
{
    StartSource("bg 1 \"none.bmp\"\nend\n");
    Step();
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    // The layer object exists even though the load failed, so code that reads a layer has to check
    // its bits as well as its pointer.
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetBits(), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StageLayersTest, BackgroundRecordsEventPictureUnlocks)
{
    // The four cases are a name in capitals, the last name of a row, an event picture shown
    // through cg, and a name with a directory in front. The first two unlock.
    StartSource("bg 4 \"E001A.BMP\"\nbg 2 \"e016dk1.bmp\"\ncg 1 \"e003a.bmp\"\nbg 2 \"bmp\\\\e002a.bmp\"\nend\n");
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(g_config.cgUnlock[0], 1);
    // The flag index is row x 10 + column: e016dk1.bmp stands in row 15, column 7, which gives
    // 157.
    EXPECT_EQ(g_config.cgUnlock[15 * 10 + 7], 1);
    EXPECT_EQ(g_config.cgUnlock[2 * 10 + 0], 0) << "event pictures unlock nothing";
    EXPECT_EQ(g_config.cgUnlock[1 * 10 + 0], 0) << "the name is compared as written, directory included";
    int set = 0;
    for (uint8_t flag : g_config.cgUnlock) set += flag;
    // A total of 2 rules out a stray flag anywhere else in the array.
    EXPECT_EQ(set, 2);
}

TEST(EventCgNamesTest, TableRowsAndLookup)
{
    EXPECT_STREQ(g_eventCgNames[0][5], "e001s1.bmp");
    EXPECT_EQ(g_eventCgNames[0][6], nullptr);
    EXPECT_STREQ(g_eventCgNames[15][7], "e016dk1.bmp");
    EXPECT_STREQ(g_eventCgNames[23][2], "e024ak2.bmp");
    int names = 0;
    for (const auto& row : g_eventCgNames)
        for (const char* name : row) names += name != nullptr;
    // One term for each of the 24 rows, 94 names in total. Adding a name to the table means
    // raising the term of its row.
    EXPECT_EQ(names, 6 + 5 + 1 + 4 + 4 + 5 + 5 + 3 + 3 + 4 + 3 + 2 + 7 + 7 + 3 + 8 + 3 + 3 + 3 + 4 + 4 + 3 + 1 + 3);
    // Row 5, column 1 gives 51. Letter case is ignored, but the extension has to be there, as the
    // next lookup shows.
    EXPECT_EQ(FindEventCgFlag("e006AK1.bmp"), 51);
    EXPECT_EQ(FindEventCgFlag("e006ak1"), -1);
    EXPECT_EQ(FindEventCgFlag(""), -1);
    EXPECT_EQ(FindEventCgFlag(nullptr), -1);
}

TEST_F(StageLayersTest, EventPictureOnLayerOneRenewsPageSceneOnly)
{
    WriteBmp("bmp/ev.bmp", 800, 600, 0x00AA00);
    CDib* backup = Plane(W, H, 0x000011);
    Put(CDIB_BACKUP, backup);
    std::strcpy(g_app->charaNames[4], "body.bmp");
    StartSource("cg 1 \"ev.bmp\"\nend\n");
    Step();
    // Because cg keeps the old backup, a later restore_scene 0 can bring back the background that
    // was there before the event picture.
    EXPECT_EQ(cdib[CDIB_BACKUP], backup);
    EXPECT_EQ(Px(CDIB_PAGE_SCENE, 5, 5), 0x00AA00u);
    EXPECT_STREQ(g_app->charaNames[4], "body.bmp");
    EXPECT_EQ(g_scenario->eventCgShown, 1);
}

TEST_F(StageLayersTest, EventPictureWithParticlesResetsTheirArea)
{
    WriteBmp("bmp/ev.bmp", 800, 600, 0x102030);
    // With particles off, the cg row of the table leaves the area alone; this flag is what makes
    // the difference.
    g_scenario->particlesOn = 1;
    StartSource("cg 2 \"ev.bmp\"\nend\n");
    // Set after StartSource, since loading the script resets the area and would hide the effect of
    // cg.
    g_scenario->particleArea = {5, 5, 6, 6};
    Step();
    EXPECT_EQ(g_scenario->particleArea.left, 0);
    EXPECT_EQ(g_scenario->particleArea.right, 800);
    EXPECT_EQ(g_scenario->particleArea.bottom, 600);
    ASSERT_NE(cdib[2], nullptr);
    EXPECT_EQ(cdib[2]->GetWidth(), 800);
}

TEST_F(StageLayersTest, FillOnLayerOneMakesAnIdenticalBackup)
{
    StartSource("fill_layer 1 0xFF000000\nfill_layer 5 0x80112233\nend\n");
    Step();
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetPixel(799, 599), 0xFF000000u);
    EXPECT_EQ(cdib[CDIB_BACKUP]->GetPixel(0, 0), 0xFF000000u);
    EXPECT_TRUE(SamePixels(cdib[CDIB_BACKUP], cdib[CDIB_COMPOSITE]));
    // A filled layer has no file name; the single character 0x01 stands in its place and lets a
    // later reload tell it from a loaded picture.
    EXPECT_EQ(g_app->layerNames[1][0], 0x01);
    EXPECT_EQ(g_app->layerNames[1][1], 0);
    CDib* backup = cdib[CDIB_BACKUP];
    Step();
    EXPECT_EQ(cdib[5]->GetPixel(3, 3), 0x80112233u);
    EXPECT_EQ(g_scenario->fillColor, static_cast<int32_t>(0x80112233u));
    EXPECT_EQ(cdib[CDIB_BACKUP], backup) << "only layer 1 makes the backup";
}

// Red at level 128 over (R 0, G 50, B 100): each channel is
// S x 128 / 256 + D x 127 / 256.
TEST_F(StageLayersTest, TintBlendsItsColourAtItsOpacity)
{
    Put(CDIB_COMPOSITE, Plane(W, H, 0x00003264));
    StartSource("tint 0x80 0xFF 0 0\ntint 0 0 0xFF 0\nend\n");
    Step();
    // Red is 255 x 128 / 256 = 127 (0x7F), green 50 x 127 / 256 = 24 (0x18) and blue 100 x 127 /
    // 256 = 49 (0x31), with fractions dropped.
    EXPECT_EQ(Px(CDIB_COMPOSITE, 0, 0), 0x7F1831u);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 799, 599), 0x7F1831u);
    EXPECT_EQ(g_scenario->tintColor, static_cast<int32_t>(0x80FF0000u));
    Step();
    EXPECT_EQ(Px(CDIB_COMPOSITE, 400, 300), 0x7F1831u) << "opacity 0 changes no pixel";
    // The colour is stored even when its opacity is 0 and nothing is drawn.
    EXPECT_EQ(g_scenario->tintColor, 0x0000FF00);
}

TEST_F(StageLayersTest, TintWithoutLayerOneChangesNothing)
{
    g_scenario->tintColor = 77;
    g_scenario->backupOverlayOn = 1;
    StartSource("tint 0x80 0xFF 0 0\nend\n");
    Step();
    EXPECT_EQ(g_scenario->tintColor, 77);
    // The check for layer 1 comes before any field is written, so the overlay flag survives too.
    EXPECT_EQ(g_scenario->backupOverlayOn, 1);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

TEST_F(StageLayersTest, BackupLayerCopiesTheBackupAndItsOverlay)
{
    Put(CDIB_BACKUP, Plane(W, H, 0x445566));
    StartSource("backup_layer 4\nbackup_layer 1\nend\n");
    Step();
    EXPECT_TRUE(AllPixels(cdib[4], 0x445566));
    CDib* overlay = Plane(10, 10, 0xFF00FF00);
    g_backupOverlay = overlay;
    Step();
    // The test owns the overlay, so the global is emptied before the picture is freed; otherwise
    // it would point at freed memory.
    g_backupOverlay = nullptr;
    delete overlay;
    // The overlay is 10 x 10 at the top left: (5, 5) lies inside it, (50, 5) outside, where the
    // backup shows.
    EXPECT_EQ(Px(CDIB_COMPOSITE, 5, 5), 0x00FF00u);
    EXPECT_EQ(Px(CDIB_COMPOSITE, 50, 5), 0x445566u);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
}

TEST_F(StageLayersTest, BackupLayerWithoutBackupIsBlack)
{
    StartSource("backup_layer 2\nend\n");
    Step();
    EXPECT_TRUE(AllPixels(cdib[2], 0));
    // The overlay flag is set even when there was no backup to copy.
    EXPECT_EQ(g_scenario->backupOverlayOn, 1);
}

TEST_F(StageLayersTest, RestoreRebuildsLayerOneFromTheBackup)
{
    Put(CDIB_BACKUP, Plane(1200, 600, 0x0A0B0C));
    Put(CDIB_COMPOSITE, Plane(W, H, 0xFFFFFF));
    StartSource("restore_scene 0\nend\n");
    Step();
    // Layer 1 takes the size of the backup: it is made anew, not drawn into the 800 x 600 picture
    // that was there.
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 1200);
    EXPECT_TRUE(AllPixels(cdib[CDIB_COMPOSITE], 0x0A0B0C));
    // Form 0 changes the layer and leaves the screen for a later transition; form 1 draws to the
    // screen at once.
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
}

TEST_F(StageLayersTest, RestoreReloadShowsTheBackgroundAtOnce)
{
    WriteBmp("bmp/room.bmp", 900, 650, 0x224466);
    StartSource("bg 1 \"room.bmp\"\nfill_layer 2 0\nrestore_scene 1\nend\n");
    Step();
    // Both pictures are spoiled after bg has run, so the expected colour can come from nowhere but
    // the file. The 4 x 4 backup must grow back to the file's width of 900.
    Put(CDIB_COMPOSITE, Plane(W, H, 0x999999));
    Put(CDIB_BACKUP, Plane(4, 4, 0));
    Step();
    Step();
    EXPECT_EQ(cdib[CDIB_BACKUP]->GetWidth(), 900);
    EXPECT_EQ(Px(CDIB_SCENE, 799, 599), 0x224466u);
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), 0x224466u);
    EXPECT_TRUE(AllPixels(cdib[CDIB_COMPOSITE], 0x999999)) << "the composite keeps its content";
    EXPECT_EQ(g_scenario->windowOverScene, 1);
}

// A layer 1 made by a colour fill has no file to reload: the backup becomes
// a plane of the fill colour.
TEST_F(StageLayersTest, RestoreReloadOfAColourPlane)
{
    // A green file bearing the marker as its name is a trap: if the reload took the marker for a
    // file name, the planes would turn green instead of 0x336699.
    WriteBmp("bmp/\x01", 800, 600, 0x00FF00);
    StartSource("fill_layer 1 0x00336699\nrestore_scene 1\nend\n");
    Step();
    // Blackened so that the colour found below must have been put there by the restore.
    Put(CDIB_BACKUP, Plane(W, H, 0));
    Step();
    EXPECT_TRUE(AllPixels(cdib[CDIB_BACKUP], 0x336699));
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], 0x336699));
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], 0x336699));
}

TEST_F(StageLayersTest, RestoreWithoutBackupOnlyClears)
{
    std::strcpy(g_app->charaNames[3], "a.bmp");
    StartSource("restore_scene 1\nrestore_scene 0\nend\n");
    Step();
    Step();
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    // The characters are cleared although there is nothing to restore.
    EXPECT_EQ(g_app->charaNames[3][0], 0);
}

TEST_F(StageLayersTest, ZoomStillWholeSceneOnlySmooths)
{
    Put(CDIB_COMPOSITE, Plane(W, H, 0x00804020));
    Put(2, Plane(W, H, 0x111111));
    StartSource("zoom_still 0 0 800 600\nend\n");
    Step();
    // A zoom that draws uses up layer 2, so a script can't rely on its content afterwards.
    EXPECT_EQ(cdib[2], nullptr);
    // Level 255 of the smoothed blend: V x 255 / 256 per channel.
    EXPECT_TRUE(AllPixels(cdib[CDIB_COMPOSITE], 0x7F3F1F));
}

// Left half red, right half blue: the right half enlarged is all blue.
TEST_F(StageLayersTest, ZoomStillEnlargesItsRectangle)
{
    CDib* layer = Plane(W, H, 0x0000FF);
    layer->FillRect(0, 0, 400, 600, 0xFF0000);
    Put(CDIB_COMPOSITE, layer);
    // The first rectangle starts at x = 420, 20 pixels right of the colour seam at 400, so
    // smoothing can't pull red in at its edge. The second runs to (1100, 900) and is cut to the
    // 100 x 100 pixels that lie inside the picture.
    StartSource("zoom_still 420 100 300 200\nzoom_still 700 500 400 400\nend\n");
    Step();
    EXPECT_EQ(Px(CDIB_COMPOSITE, 0, 0) & 0xFF0000, 0u);
    EXPECT_GT(Px(CDIB_COMPOSITE, 400, 300) & 0xFF, 0xF0u);
    EXPECT_GT(Px(CDIB_COMPOSITE, 799, 599) & 0xFF, 0xF0u);
    // A rectangle reaching past the picture is cut to it.
    Step();
    // The bound is lower than before because the layer has now been through two blends, and each
    // takes a little off the blue.
    EXPECT_GT(Px(CDIB_COMPOSITE, 799, 599) & 0xFF, 0xE0u);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
}

TEST_F(StageLayersTest, EmptyZoomRectangleDrawsNothing)
{
    Put(CDIB_COMPOSITE, Plane(W, H, 0x123456));
    CDib* layer2 = Plane(W, H, 0x111111);
    Put(2, layer2);
    CDib* layer = cdib[CDIB_COMPOSITE];
    // Three ways to be empty: a start at x = 900 beyond the width of 800, a negative width, and a
    // rectangle from -200 to -100 that ends left of the picture.
    StartSource("zoom_still 900 0 100 100\nzoom_still 0 0 -5 100\nzoom_still -200 0 100 600\nend\n");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(cdib[CDIB_COMPOSITE], layer);
    // An exact match also shows that the smoothing blend did not run, as it would have darkened
    // the colour slightly.
    EXPECT_TRUE(AllPixels(layer, 0x123456));
    EXPECT_EQ(cdib[2], layer2);
}

TEST_F(StageLayersTest, LayersOutsideZeroToNineDoNothing)
{
    std::strcpy(g_app->charaNames[0], "a.bmp");
    StartSource("bg 10 \"a.bmp\"\nbg -1 \"a.bmp\"\ncg 12 \"a.bmp\"\nfill_layer 10 5\nfill_layer 255 5\n"
                "backup_layer 10\nbackup_layer 64\nend\n");
    // One step for each of the seven instructions before end.
    RunScript(7);
    // The layer number is checked before the clearing starts, so a rejected bg or cg leaves the
    // characters alone.
    EXPECT_STREQ(g_app->charaNames[0], "a.bmp");
    // SetUp has already filled the scene and screen slots, so the loop starts at 1 and passes over
    // the screen.
    for (int slot = 1; slot < CDIB_COUNT; ++slot) {
        if (slot != CDIB_SCREEN) {
            EXPECT_EQ(cdib[slot], nullptr) << slot;
        }
    }
    EXPECT_EQ(Px(CDIB_SCREEN, 0, 0), OLD_COLOUR);
    // A rejected fill doesn't record its colour either; 5 here would mean that it was stored
    // before the check.
    EXPECT_EQ(g_scenario->fillColor, 0);
}

}  // namespace
