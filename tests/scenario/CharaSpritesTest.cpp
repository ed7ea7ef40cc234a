// Character sprites: body placement at the edges, the sprite messages, the
// face instruction's position and face cell, the face cross-fade and the
// redraw of the visible bodies.
#include <cstring>

#include "scenario/CharaSprites.h"
#include "scenario/MessageCommands.h"
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;

// The colour has four different bytes, so a swapped channel shows up as well as a missing pixel.
constexpr uint32_t BODY = 0xFF20A040;  // opaque
constexpr uint32_t BACK = 0x00000000;

// What AlphaRect makes of one pixel over another.
uint32_t Over(uint32_t dst, uint32_t src)
{
    // Expected colours come from the same blending routine that the sprites are checked against,
    // so its rounding cannot make a test fail. Both planes are one pixel and belong to this
    // function.
    CDib* d = Plane(1, 1, dst);
    CDib* s = Plane(1, 1, src);
    CDib::AlphaRect(d, 0, 0, s, 0, 0, 1, 1);
    // The alpha byte is dropped because the tests compare colour only.
    const uint32_t v = d->GetPixel(0, 0) & 0xFFFFFF;
    delete d;
    delete s;
    return v;
}

class CharaSpritesTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // Each test on this fixture starts with a black composite, so a pixel that is no longer
        // BACK was drawn by the script under test. Tests that need the composite to be absent put
        // nullptr in its place later.
        Put(CDIB_COMPOSITE, Plane(W, H, BACK));
    }
    void WriteBody(const char* name, int w, int h, uint32_t colour = BODY)
    {
        // The picture goes into the chara folder under the bare name that the script passes to
        // chara_load. It is written with 32 bits so that the alpha in the colour is kept, and the
        // size_t cast makes the multiplication wide before it can overflow an int.
        WriteBmpPixels(std::string("chara/") + name, w, h, std::vector<uint32_t>(size_t(w) * h, colour), 32);
    }
    void TearDown() override
    {
        // The face ids are globals and outlive the fixture. FaceTableTest runs without this
        // fixture and expects slot 0 to name row 0 of the table, so an id left behind here would
        // change its result.
        for (uint16_t& id : g_charaFaceId) id = 0;
        StageFixture::TearDown();
    }
};

// One body width and centre, with the columns it must cover after clipping. The left edge is x -
// width / 2 in whole numbers: width 300 at 400 covers 250 to 549, and width 301 at 400 also starts
// at 250 but ends at 550.
struct EdgeCase {
    int width;
    int x;
    int firstCovered;  // -1: from the left edge
    int lastCovered;
};

class BodyPlacementTest : public CharaSpritesTest, public ::testing::WithParamInterface<EdgeCase> {};

// Checks the covered columns and rows by their last inside and first outside pixels, then what the
// instruction records in the application state. The arguments of chara_set are slot, face, centre
// x and top y.
TEST_P(BodyPlacementTest, BodyCentredOnItsX)
{
    const EdgeCase& c = GetParam();
    WriteBody("b.bmp", c.width, 40);
    StartSource("chara_load 3 \"b.bmp\"\nchara_set 3 2 " + std::to_string(c.x) + " 100\nend\n");
    // The first step loads the body and the second places and draws it.
    Step();
    Step();
    const uint32_t body = Over(BACK, BODY);
    const int first = c.firstCovered < 0 ? 0 : c.firstCovered;
    EXPECT_EQ(Px(CDIB_COMPOSITE, first, 120), body);
    // Row 139 is the last of the 40 rows that start at 100. Rows 99 and 140 are checked below as
    // the first ones outside.
    EXPECT_EQ(Px(CDIB_COMPOSITE, c.lastCovered, 139), body);
    // A body clipped at the right edge ends in column 799 and has no neighbour to look at. The
    // check on the left is left out for the same reason when the body is clipped there.
    if (c.lastCovered < W - 1) {
        EXPECT_EQ(Px(CDIB_COMPOSITE, c.lastCovered + 1, 120), BACK);
    }
    if (c.firstCovered > 0) {
        EXPECT_EQ(Px(CDIB_COMPOSITE, c.firstCovered - 1, 120), BACK);
    }
    EXPECT_EQ(Px(CDIB_COMPOSITE, first, 99), BACK);
    EXPECT_EQ(Px(CDIB_COMPOSITE, first, 140), BACK);
    EXPECT_EQ(g_app->charaX[3], c.x);
    EXPECT_EQ(g_app->charaVisible[3], 1);
    EXPECT_EQ(g_app->charaFace[3], 2);
    EXPECT_EQ(g_app->charaY[3], 100) << "the top is kept for a restored game";
    EXPECT_TRUE(Boxes().empty());
}

// The second case would start at 100 - 150 = -50 and is cut to column 0. The fourth would run from
// 600 to 899 and is cut to 799.
INSTANTIATE_TEST_SUITE_P(Edges, BodyPlacementTest,
                         ::testing::Values(EdgeCase{300, 400, 250, 549}, EdgeCase{300, 100, -1, 249},
                                           EdgeCase{301, 400, 250, 550}, EdgeCase{300, 750, 600, 799}));

TEST_F(CharaSpritesTest, SetWithoutBodySaysNotBase)
{
    StartSource("chara_set 4 1 400 0\nend\n");
    // This differs from the 400 in the script, so finding 9 afterwards shows that a refused
    // chara_set leaves the slot's record alone.
    g_app->charaX[4] = 9;
    Step();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not Base");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(g_app->charaX[4], 9);
    EXPECT_EQ(g_app->charaVisible[4], 0);
    // The message does not stop the story: the script mode goes on.
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

TEST_F(CharaSpritesTest, SetWithoutCompositeRecordsButDrawsNothing)
{
    WriteBody("b.bmp", 10, 10);
    StartSource("chara_load 0 \"b.bmp\"\nchara_set 0 5 123 0\nend\n");
    Step();
    // The composite is taken away only after the load, so the set has a body and fails at the
    // drawing alone. The position and visibility checked below show that the record is written
    // even when nothing can be drawn.
    Put(CDIB_COMPOSITE, nullptr);
    Step();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not cdib[1]");
    EXPECT_EQ(boxes[0].caption, "Error:SetScrCharSet");
    EXPECT_EQ(g_app->charaX[0], 123);
    EXPECT_EQ(g_app->charaVisible[0], 1);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], nullptr);
}

TEST_F(CharaSpritesTest, LoadAfterSetClearsPositionButNotVisibility)
{
    WriteBody("b.bmp", 10, 10);
    StartSource("chara_load 1 \"b.bmp\"\nchara_set 1 3 200 7\nchara_load 1 \"b.bmp\"\nend\n");
    // The second load clears x, y and face of the slot but leaves its visible flag at 1, and it
    // does not repaint the composite.
    RunScript(3);
    EXPECT_EQ(g_app->charaX[1], 0);
    EXPECT_EQ(g_app->charaY[1], 0);
    EXPECT_EQ(g_app->charaFace[1], 0);
    EXPECT_EQ(g_app->charaVisible[1], 1);
    EXPECT_STREQ(g_app->charaNames[1], "b.bmp");
    // The 10 x 10 body at centre 200 and top 7 covers columns 195 to 204 and rows 7 to 16, so this
    // point lies well inside it.
    EXPECT_EQ(Px(CDIB_COMPOSITE, 200, 12), Over(BACK, BODY)) << "the drawn sprite stays";
}

TEST_F(CharaSpritesTest, SlotsOutsideTheTableDoNothing)
{
    WriteBody("b.bmp", 10, 10);
    StartSource("chara_load 15 \"b.bmp\"\nchara_set 20 0 0 0\nchara_face 15 0 100\nchara_face 255 0 100\nend\n");
    RunScript(4);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_TRUE(Boxes().empty());
    // A refused slot must still be read over in full, or the next instruction would start in the
    // wrong place. The load takes 4 bytes and 6 for "b.bmp" with its closing zero, and the set and
    // the two faces take 8 each, 34 in all.
    EXPECT_EQ(Offset(), 4 + 6 + 8 + 8 + 8);
}

// Slot 2 is loaded but never placed. The chara_set for slot 5 fails for want of a body, yet its
// position is remembered, and chara_face then draws slot 2 there and makes it visible.
TEST_F(CharaSpritesTest, FaceTakesTheLastSetPositionOfAnySlot)
{
    WriteBody("b.bmp", 100, 100);
    StartSource("chara_load 2 \"b.bmp\"\nchara_set 5 0 600 40\nchara_face 2 4 100\nend\n");
    RunScript(3);
    EXPECT_EQ(g_app->mode, MODE_FACE_CROSSFADE);
    EXPECT_EQ(g_app->charaX[2], 600);
    EXPECT_EQ(g_app->charaY[2], 40);
    EXPECT_EQ(g_app->charaVisible[2], 1);
    EXPECT_EQ(g_app->charaFace[2], 4);
    EXPECT_EQ(g_scenario->slotIndex, 2);
    EXPECT_EQ(g_scenario->effectKind, 4);
    EXPECT_EQ(g_scenario->effectParam, 100);
    // The 100-pixel body centred on 600 starts at column 550, and its top row is 40.
    EXPECT_EQ(Px(CDIB_COMPOSITE, 550, 40), Over(BACK, BODY));
    EXPECT_EQ(Px(CDIB_COMPOSITE, 550, 39), BACK);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Not Base");  // slot 5 has no body
    EXPECT_EQ(boxes[1].text, "Not FaceFrame");
    EXPECT_EQ(boxes[1].caption, "Error:SetScrCharSet");
}

TEST_F(CharaSpritesTest, FaceWithoutBodySaysNotFrameAndStillFades)
{
    StartSource("chara_face 6 1 0\nend\n");
    Step();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not Frame");
    EXPECT_EQ(boxes[0].caption, "Error:SetScrCharSet");
    // A missing body is reported but does not cancel the instruction's change of mode, so the
    // script still waits for the fade. The slot itself stays invisible.
    EXPECT_EQ(g_app->mode, MODE_FACE_CROSSFADE);
    EXPECT_EQ(g_app->charaVisible[6], 0);
}

// Frame 7 of a 40 x 43 cell is the sheet's rectangle (80, 43, 40, 43),
// drawn at the body's corner plus (174, 146).
TEST_F(CharaSpritesTest, FaceCellOfTheFrame)
{
    // The body is opaque black and large enough to lie under the whole face cell, so any other
    // colour found there comes from the sheet.
    WriteBody("b.bmp", 400, 400, 0xFF000000);
    // The sheet holds five cells across and two down. Frame 7 is therefore column 7 % 5 = 2 and
    // row 7 / 5 = 1, which puts its corner at (80, 43).
    CDib* sheet = Plane(200, 86, 0);
    for (int y = 0; y < 86; ++y)
        for (int x = 0; x < 200; ++x) sheet->SetPixel(x, y, 0xFF000000u | Code(x, y));
    StartSource("chara_load 0 \"b.bmp\"\nchara_set 0 0 400 10\nchara_face 0 7 50\nend\n");
    RunScript(2);
    // The test's own sheet goes in once the load and the set have run, and whatever the slot held
    // is freed first. Only chara_face is left to use it.
    delete g_charaFace[0];
    g_charaFace[0] = sheet;
    Step();
    // The body's left edge is its centre less half its width, so the cell lands at (374, 156).
    const int left = 400 - 200 + 174, top = 10 + 146;
    EXPECT_EQ(Px(CDIB_COMPOSITE, left, top), Over(0, 0xFF000000u | Code(80, 43)));
    EXPECT_EQ(Px(CDIB_COMPOSITE, left + 39, top + 42), Over(0, 0xFF000000u | Code(119, 85)));
    // One column past the cell the black body shows again, so no part of the next frame is drawn.
    EXPECT_EQ(Px(CDIB_COMPOSITE, left + 40, top), Over(0, 0xFF000000u));
    EXPECT_TRUE(Boxes().empty());
}

TEST(FaceTableTest, KnownRowsAndTheInTextSource)
{
    EXPECT_EQ(g_faceRects[0].x, 174);
    EXPECT_EQ(g_faceRects[3].h, 43);
    EXPECT_EQ(g_faceRects[4].w, 28);
    EXPECT_EQ(g_faceRects[9].h, 58);
    EXPECT_EQ(g_faceRects[11].h, 56);
    // Rows near both ends of the table are sampled, so an inserted or lost row in between shifts
    // at least one of the checked values.
    EXPECT_EQ(g_faceRects[FACE_RECT_ROWS - 1].x, 335);
    EXPECT_EQ(g_faceRects[FACE_RECT_ROWS - 8].w, 173);
    ASSERT_NE(g_faceCellSource, nullptr);
    const FaceCellRect cell = g_faceCellSource(0);
    EXPECT_EQ(cell.x, 174);
    EXPECT_EQ(cell.y, 146);
    EXPECT_EQ(cell.w, 40);
    EXPECT_EQ(cell.h, 43);
    g_charaFaceId[1] = FACE_RECT_ROWS;  // outside the table: no cell
    EXPECT_EQ(g_faceCellSource(1).w, 0);
    // No fixture resets this global after a plain TEST, so it is put back by hand.
    g_charaFaceId[1] = 0;
    // A slot number outside the character table gives an empty cell too, just like a row number
    // outside the rectangle table.
    EXPECT_EQ(g_faceCellSource(99).w, 0);
}

// The window leaves at once, the screen fades from the scene to the
// composite, then both hold the new picture.
TEST_F(CharaSpritesTest, FaceCrossfadeRunsItsPhases)
{
    auto* window = Plane(758, 163, 0);
    delete g_windowImage;
    g_windowImage = window;
    Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
    // White is neither the old nor the new colour, so a pixel that is still white was not touched
    // by the fade.
    Put(CDIB_SCREEN, Plane(W, H, 0x00FFFFFF));
    g_scenario->windowDrawn = 1;
    Enter(MODE_FACE_CROSSFADE, 0, 100);
    // Frame moves the clock on after it has run the mode. This first frame therefore starts the
    // fade at level 0, and the next one sees 50 ms.
    Frame(50);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    EXPECT_EQ(Px(CDIB_SCREEN, 21, 437), NEW_COLOUR) << "the window's area comes from the snapshot";
    EXPECT_EQ(Px(CDIB_SCREEN, 21 + 757, 437 + 162), NEW_COLOUR);
    EXPECT_EQ(Px(CDIB_SCREEN, 10, 10), 0xFFFFFFu) << "a step at level 0 draws nothing";
    Frame(60);  // 50 ms: half way
    // Half of the 100 ms gives 255 * 50 / 100 = 127 in whole numbers.
    EXPECT_EQ(g_scenario->fadeLevel, 127);
    const uint32_t mid = Px(CDIB_SCREEN, 400, 300);
    EXPECT_NE(mid, OLD_COLOUR);
    EXPECT_NE(mid, NEW_COLOUR);
    Frame();  // 110 ms: finished, nothing drawn
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    // The frame that reaches level 255 only ends the fade, so the screen still shows the half-way
    // mixture. The frame after it copies the finished picture, and one more returns to the script.
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), mid);
    Frame();
    EXPECT_EQ(Px(CDIB_SCENE, 400, 300), NEW_COLOUR);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), NEW_COLOUR);
    EXPECT_EQ(g_app->mode, MODE_FACE_CROSSFADE);
    Frame();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->phase, 0);
}

// Whether two pixels differ by at most 1 in each channel: a cross-fade
// step between equal pixels may round one down.
bool Close(uint32_t a, uint32_t b)
{
    // The shifts 0, 8 and 16 visit the three colour channels and leave the top byte out. The
    // difference is taken in signed integers, so it can be compared on both sides of zero.
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// Right after a transition the composite is gone: the face goes onto a
// copy of the scene, and the screen fades from the scene to it, never
// through black.
TEST_F(CharaSpritesTest, FaceWithoutACompositeFadesFromTheScene)
{
    WriteBody("b.bmp", 100, 100);
    StartSource("chara_load 0 \"b.bmp\"\nchara_set 0 0 400 50\nchara_face 0 1 100\nend\n");
    RunScript(2);
    // The composite is removed between the set and the face, so the face instruction has to build
    // a new one from the scene.
    Put(CDIB_COMPOSITE, nullptr);
    Step();
    ASSERT_EQ(g_app->mode, MODE_FACE_CROSSFADE);
    Frame(50);
    Frame();  // half way
    EXPECT_TRUE(Close(Px(CDIB_SCREEN, 10, 10), OLD_COLOUR));
    EXPECT_NE(Px(CDIB_SCREEN, 400, 100), 0u);
    RunUntilScript();
    // The final picture is copied and not blended, so here the colour must match exactly, without
    // the tolerance used during the fade.
    EXPECT_EQ(Px(CDIB_SCREEN, 10, 10), OLD_COLOUR);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 100), Over(OLD_COLOUR, BODY));
    EXPECT_EQ(Px(CDIB_SCENE, 400, 100), Over(OLD_COLOUR, BODY));
}

// A cross-fade entered with no composite fades to the scene it shows.
TEST_F(CharaSpritesTest, CrossfadeWithoutACompositeKeepsTheScene)
{
    Put(CDIB_COMPOSITE, nullptr);
    Enter(MODE_FACE_CROSSFADE, 0, 100);
    Frame(50);
    Frame();
    EXPECT_TRUE(Close(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR));
    RunUntilScript();
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR);
    EXPECT_EQ(Px(CDIB_SCENE, 400, 300), OLD_COLOUR);
}

// One way to cut the fade short. The name becomes the suffix of the generated test.
struct QuickCase {
    const char* name;
    bool ctrl;
    bool skipEffects;
    int32_t duration;
};

class FaceCrossfadeQuickTest : public CharaSpritesTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(FaceCrossfadeQuickTest, EndsWithoutAStep)
{
    const QuickCase& c = GetParam();
    Put(CDIB_COMPOSITE, Plane(W, H, NEW_COLOUR));
    Ctrl(c.ctrl);
    g_scenario->skipEffects = c.skipEffects;
    Enter(MODE_FACE_CROSSFADE, 0, c.duration);
    // The first frame goes straight to level 255 without drawing. In the ctrl and skip cases the
    // duration is 1000 ms, so it cannot be elapsed time that ends the fade.
    Frame();
    EXPECT_EQ(g_scenario->fadeLevel, 255);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), OLD_COLOUR);
    // The two frames left are the one that copies the new picture and the one that returns to the
    // script.
    EXPECT_EQ(RunUntilScript(), 2);
    EXPECT_EQ(Px(CDIB_SCREEN, 400, 300), NEW_COLOUR);
}

INSTANTIATE_TEST_SUITE_P(Skips, FaceCrossfadeQuickTest,
                         ::testing::Values(QuickCase{"ctrl", true, false, 1000}, QuickCase{"skip", false, true, 1000},
                                           QuickCase{"zero", false, false, 0},
                                           QuickCase{"negative", false, false, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body comes back at the top it was placed at; a save made before the top
// was kept holds 0 and draws it at the top edge.
TEST_F(CharaSpritesTest, RedrawReloadsBodiesAndDrawsTheVisibleWhereTheyWerePlaced)
{
    WriteBody("a.bmp", 20, 20, 0xFFFF0000);
    WriteBody("b.bmp", 20, 20, 0xFF0000FF);
    WriteBody("c.bmp", 20, 20, 0xFF00FF00);
    // The saved name carries a folder, but the file was written straight into chara. The body is
    // found only if the folder part is dropped.
    std::strcpy(g_app->charaNames[0], "old\\a.bmp");
    g_app->charaX[0] = 100;
    g_app->charaY[0] = 200;
    g_app->charaVisible[0] = 1;
    // Slot 14 is the last of the table. Its body must be loaded even though it is invisible.
    std::strcpy(g_app->charaNames[14], "b.bmp");
    g_app->charaX[14] = 300;
    g_app->charaVisible[14] = 0;
    std::strcpy(g_app->charaNames[7], "c.bmp");
    g_app->charaX[7] = 500;
    g_app->charaVisible[7] = 1;
    CDib* dst = Plane(W, H, 0);
    EXPECT_TRUE(g_scenario->RedrawScrChars(dst));
    EXPECT_EQ(Px(dst, 90, 199), 0u);
    // A 20-pixel body centred on 100 starts at column 90, and with its top at 200 it ends at (109,
    // 219).
    EXPECT_EQ(Px(dst, 90, 200), Over(0, 0xFFFF0000));
    EXPECT_EQ(Px(dst, 109, 219), Over(0, 0xFFFF0000));
    EXPECT_EQ(Px(dst, 90, 220), 0u);
    EXPECT_EQ(Px(dst, 490, 0), Over(0, 0xFF00FF00)) << "a top of 0 draws as before";
    EXPECT_EQ(Px(dst, 490, 20), 0u);
    EXPECT_EQ(Px(dst, 300, 5), 0u) << "an invisible body is loaded but not drawn";
    ASSERT_NE(g_charaBody[14], nullptr);
    EXPECT_EQ(g_charaBody[14]->GetWidth(), 20);
    // A slot with an empty name gets no body and raises no message.
    EXPECT_EQ(g_charaBody[5], nullptr);
    EXPECT_TRUE(Boxes().empty());
    delete dst;
}

}  // namespace
