// The animation-slot instructions: what each writes into the slot records
// and the mirror in CApp, the pictures and masks they load, the slots they
// clear, and instructions with slot operands outside 0 to 9, which change
// nothing.
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/effects/EffectMask.h"
#include "platform/Time.h"
#include "scenario/AnimSlots.h"
#include "tests/scenario/StageFixture.h"

namespace {

using namespace stagetest;
namespace hl = platform::headless;

// Not 0, so that a clock field written by an instruction can be told from one that still holds its
// cleared value.
constexpr uint32_t START_TIME = 4321;

// Base of every fixture in these tests. The script is started again by each Run, but slot records,
// pictures and the mask last for the whole test, so a test can call Run twice and look at the
// combined effect.
class AnimSlotTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // The tests compare clock fields with START_TIME exactly, so this has to follow the base
        // set-up and nothing may advance the clock while the instructions run.
        hl::AdvanceClock(START_TIME);
        // Each picture has a size of its own, so its width or height tells which file was loaded.
        // A mask picture is as wide as the number in its name, which the mask cases use.
        WriteBmp("bmp/pic.bmp", 6, 4, 0x112233);
        WriteBmp("bmp/sub/deep.bmp", 3, 5, 0x445566);
        WriteBmp("chara/body.bmp", 7, 2, 0x778899);
        WriteBmp("bmp/mask03.bmp", 3, 3, 0x030303);
        WriteBmp("bmp/mask30.bmp", 30, 3, 0x303030);
        WriteBmp("bmp/mask37.bmp", 37, 3, 0x373737);
    }
    void TearDown() override
    {
        // anim_set leaves its mask in the global g_effectMask. It is deleted here so that the next
        // test does not start with it.
        DeleteEffectMask();
        StageFixture::TearDown();
    }

    // Runs the instructions of `source` (one a line), then checks that the
    // last one handed back to the script mode at the address after it.
    void Run(const std::string& source)
    {
        // The added end gives the script a valid instruction after the last tested one. It is
        // never stepped, because the count below covers the lines of source alone: "anim_start
        // 1\nanim_start 2" gives 2 steps.
        StartSource(source + "\nend\n");
        int lines = 0;
        for (char c : source + "\n") lines += c == '\n';
        for (int i = 0; i < lines; ++i) Step();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
        // Assembling source without the added end gives the address just after the last
        // instruction. An instruction that turned its operands down but failed to read past them
        // would be caught here too.
        EXPECT_EQ(Offset(), static_cast<int64_t>(vnasm::Assemble(source).bytes.size()));
    }
};

// ---- each instruction's record changes ----

struct RecordCase {
    const char* name;
    const char* source;
    // Gets the scenario after the run. Checks of the mirror read g_app directly.
    std::function<void(const CScenario&)> check;
};

// Compares only as many channels as values has, and the row's own length is not known here, so the
// list must not be longer than the nine channels. Channels 0 to 7 are the geometry and 8 is the
// alpha.
void ExpectRow(const int16_t* row, std::vector<int> values)
{
    for (size_t ch = 0; ch < values.size(); ++ch) EXPECT_EQ(row[ch], values[ch]) << "channel " << ch;
}

const RecordCase RECORD_CASES[] = {
    {"anim_set", "anim_set 3 0 10 20 30 40 1 2 3 4 -5 45 700",
     [](const CScenario& s) {
         // After slot 3 and mask 0 come the eight geometry values, the fixed angle -5, the start
         // angle 45 and the gate time 700. The geometry goes to both the start and the current
         // row, and the final 0 is the alpha, which this instruction does not take.
         ExpectRow(s.animStart[3], {10, 20, 30, 40, 1, 2, 3, 4, 0});
         ExpectRow(s.animCurrent[3], {10, 20, 30, 40, 1, 2, 3, 4, 0});
         EXPECT_EQ(s.animFixedAngle[3], -5);
         EXPECT_EQ(s.animStartAngle[3], 45);
         EXPECT_EQ(s.animCurrentAngle[3], 45);
         EXPECT_EQ(s.animGateTime[3], 700);
         EXPECT_EQ(s.slotIndex, 3);
         EXPECT_EQ(s.maskId, 0);
         EXPECT_EQ(s.animMoveStart[3], 0u);  // nothing starts
     }},
    {"anim_set_keeps_alpha", "anim_params 2 0 99\nanim_set 2 0 1 1 1 1 1 1 1 1 0 0 0",
     [](const CScenario& s) {
         // anim_params puts 99 in the start row only, and anim_set then rewrites channels 0 to 7
         // of that row, so the 99 survives. Nothing has given the current row an alpha yet.
         EXPECT_EQ(s.animStart[2][8], 99);
         EXPECT_EQ(s.animCurrent[2][8], 0);
     }},
    {"anim_move", "anim_move 4 11 -1 -2 -3 -4 5 6 7 8 90 360 1500",
     [](const CScenario& s) {
         EXPECT_EQ(s.animMode[4], 11);
         ExpectRow(s.animEnd[4], {-1, -2, -3, -4, 5, 6, 7, 8, 0});
         EXPECT_EQ(s.animRange[4], 90);
         EXPECT_EQ(s.animEndAngle[4], 360);
         EXPECT_EQ(s.animMoveDuration[4], 1500);
         const int mirror[8] = {-1, -2, -3, -4, 5, 6, 7, 8};
         // The mirror is indexed by channel first and slot second, the reverse of the record rows.
         for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(g_app->animEndRect[ch][4], mirror[ch]);
         // The neighbouring slot must stay 0, which shows that the value went to slot 4 alone.
         EXPECT_EQ(g_app->animEndRect[0][3], 0);
         // A move sets only where the slot is going. Its starting geometry comes from anim_set,
         // which was not run here.
         ExpectRow(s.animStart[4], {0, 0, 0, 0, 0, 0, 0, 0, 0});
     }},
    {"anim_alpha", "anim_alpha 9 180 200 800",
     [](const CScenario& s) {
         EXPECT_EQ(s.animPhaseTo[9], 180);
         EXPECT_EQ(s.animEnd[9][8], 200);
         EXPECT_EQ(s.animAlphaPeriod[9], 800);
         EXPECT_EQ(g_app->animEndAlpha[9], 200);
         // Unlike a move, which waits for anim_start, the alpha run begins with its own
         // instruction: clock and active flag are set at once.
         EXPECT_EQ(s.animAlphaStart[9], START_TIME);
         EXPECT_EQ(s.animAlphaActive[9], 1);
         EXPECT_EQ(s.slotIndex, 9);
     }},
    {"anim_params", "anim_params 0 30 -7",
     [](const CScenario& s) {
         EXPECT_EQ(s.animPhaseFrom[0], 30);
         EXPECT_EQ(s.animStart[0][8], -7);
         // The start values alone do not set the alpha going; only anim_alpha raises the flag.
         EXPECT_EQ(s.animAlphaActive[0], 0);
     }},
    {"anim_start_without_gate", "anim_start 5",
     [](const CScenario& s) {
         // With a gate time of 0 there is nothing to wait for, so the move clock starts together
         // with the gate clock.
         EXPECT_EQ(s.animMoveStart[5], START_TIME);
         EXPECT_EQ(s.animGateStart[5], START_TIME);
         EXPECT_EQ(s.waitStart, START_TIME);
         EXPECT_EQ(s.slotIndex, 5);
     }},
    {"anim_start_with_gate", "anim_set 5 0 0 0 0 0 0 0 0 0 0 0 250\nanim_start 5",
     [](const CScenario& s) {
         // With a gate time of 250 only the gate clock and the wait start now. The move clock
         // stays at 0 until the per-frame update finds the delay over and opens the gate.
         EXPECT_EQ(s.animMoveStart[5], 0u);
         EXPECT_EQ(s.animGateStart[5], START_TIME);
         EXPECT_EQ(s.waitStart, START_TIME);
     }},
};

class AnimRecordTest : public AnimSlotTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AnimRecordTest, WritesItsFields)
{
    Run(GetParam().source);
    GetParam().check(*g_scenario);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, AnimRecordTest, ::testing::ValuesIn(RECORD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pictures ----

TEST_F(AnimSlotTest, ImageLoadsFromTheBmpFolderAndNamesItWithoutItsDirectory)
{
    Run("anim_image 7 \"sub\\\\deep.bmp\"");
    // ASSERT rather than EXPECT, since the next lines dereference the pointer and the test has to
    // stop if it is null.
    ASSERT_NE(g_animImages[7], nullptr);
    EXPECT_EQ(g_animImages[7]->GetWidth(), 3);
    EXPECT_EQ(g_animImages[7]->GetHeight(), 5);
    EXPECT_STREQ(g_app->animImageNames[7], "deep.bmp");
    // A second image replaces the picture and the name.
    Run("anim_image 7 \"pic.bmp\"");
    EXPECT_EQ(g_animImages[7]->GetWidth(), 6);
    EXPECT_STREQ(g_app->animImageNames[7], "pic.bmp");
}

// The mirror keeps at most 127 bytes of the name, terminated.
TEST_F(AnimSlotTest, LongNamesAreCutToTheirField)
{
    const std::string longName(200, 'n');
    Run("anim_image 0 \"" + longName + "\"");
    EXPECT_EQ(std::strlen(g_app->animImageNames[0]), size_t{APP_NAME_SIZE - 1});
    EXPECT_EQ(g_app->animImageNames[0][0], 'n');
    ASSERT_NE(g_animImages[0], nullptr);
    // No file has this name, so the slot holds a picture object without pixels. The cut applies to
    // the mirrored name and does not keep the load from being tried.
    EXPECT_EQ(g_animImages[0]->GetBits(), nullptr);
}

// A second start of an open slot does not reopen it: without a gate delay
// it restarts the move clock, with one only the gate clock.
TEST_F(AnimSlotTest, SecondStartOfAnOpenSlot)
{
    CScenario& s = *g_scenario;
    for (int slot : {1, 2}) {
        s.animGateOpen[slot] = 1;
        // 7 is neither 0 nor START_TIME, so a clock that was left alone can be told from one that
        // was cleared or restarted.
        s.animMoveStart[slot] = s.animAlphaStart[slot] = s.animGateStart[slot] = 7;
    }
    s.animGateTime[2] = 500;
    Run("anim_start 1\nanim_start 2");
    EXPECT_EQ(s.animGateOpen[1], 1);
    EXPECT_EQ(s.animMoveStart[1], START_TIME);
    EXPECT_EQ(s.animAlphaStart[1], 7u);
    EXPECT_EQ(s.animMoveStart[2], 7u);
    EXPECT_EQ(s.animGateStart[2], START_TIME);
    EXPECT_EQ(s.animAlphaStart[2], 7u);
}

TEST_F(AnimSlotTest, CharaImageLeavesTheEarlierName)
{
    // The first instruction sets both picture and name. The second swaps the picture, seen by the
    // width going from 6 to 7, but does not write the name.
    Run("anim_image 1 \"pic.bmp\"\nanim_image_chara 1 \"body.bmp\"");
    ASSERT_NE(g_animImages[1], nullptr);
    EXPECT_EQ(g_animImages[1]->GetWidth(), 7);
    EXPECT_EQ(g_animImages[1]->GetHeight(), 2);
    EXPECT_STREQ(g_app->animImageNames[1], "pic.bmp");
}

TEST_F(AnimSlotTest, MissingFileLeavesAPictureWithoutPixels)
{
    Run("anim_image 2 \"none.bmp\"");
    // A failed load is not the same as an empty slot: the pointer is set and only the pixels are
    // missing, whereas a cleared slot holds a null pointer.
    ASSERT_NE(g_animImages[2], nullptr);
    EXPECT_EQ(g_animImages[2]->GetBits(), nullptr);
    EXPECT_STREQ(g_app->animImageNames[2], "none.bmp");
}

TEST_F(AnimSlotTest, NewPictureReplacesASharedSlot)
{
    // The earlier picture differs in size and is not black, so neither its dimensions nor its
    // pixels can pass for those of the new one.
    Put(5, Plane(2, 2, 0x123456));
    Run("new_picture 5 10 20");
    ASSERT_NE(cdib[5], nullptr);
    EXPECT_EQ(cdib[5]->GetWidth(), 10);
    EXPECT_EQ(cdib[5]->GetHeight(), 20);
    EXPECT_TRUE(AllPixels(cdib[5], 0));  // starts black
}

// ---- masks ----

struct MaskCase {
    int id;
    int width;  // of the mask picture; 0 for one without pixels
};

class AnimMaskTest : public AnimSlotTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(AnimMaskTest, LoadsTheMaskOfItsIdAndANewCanvas)
{
    // A canvas of 20 by 20 is put in place first, so a size of 800 by 600 afterwards proves that
    // it was replaced and not just kept.
    Put(CDIB_COMPOSITE, Plane(20, 20, 0x999999));
    Run("anim_set 0 " + std::to_string(GetParam().id) + " 0 0 0 0 0 0 0 0 0 0 0");
    // The id is stored even when no picture belongs to it, as with 29 and 255.
    EXPECT_EQ(g_scenario->maskId, GetParam().id);
    ASSERT_NE(g_effectMask, nullptr);
    if (GetParam().width == 0) {
        EXPECT_EQ(g_effectMask->GetBits(), nullptr);
    } else {
        EXPECT_EQ(g_effectMask->GetWidth(), GetParam().width);
    }
    ASSERT_NE(cdib[CDIB_COMPOSITE], nullptr);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetWidth(), 800);
    EXPECT_EQ(cdib[CDIB_COMPOSITE]->GetHeight(), 600);
}

// Ids 3, 21 and 28 lead to mask03, mask30 and mask37, hence the widths 3, 30 and 37. Id 29 is the
// first one past the table and 255 a far one; both still leave a mask object, but without pixels.
INSTANTIATE_TEST_SUITE_P(Ids, AnimMaskTest,
                         ::testing::Values(MaskCase{3, 3}, MaskCase{21, 30}, MaskCase{28, 37}, MaskCase{29, 0},
                                           MaskCase{255, 0}),
                         [](const auto& info) { return "id" + std::to_string(info.param.id); });

// Needs no fixture, as the name follows from the id alone. Ids 1 to 20 use their own number in two
// digits, ids 21 to 28 use the id plus 9 (28 gives 37), and 0 and 29 on either side give an empty
// name.
TEST(AnimMaskFileName, ByIdTable)
{
    EXPECT_EQ(animslot::MaskFileName(0), "");
    EXPECT_EQ(animslot::MaskFileName(1), "bmp\\mask01.bmp");
    EXPECT_EQ(animslot::MaskFileName(20), "bmp\\mask20.bmp");
    EXPECT_EQ(animslot::MaskFileName(21), "bmp\\mask30.bmp");
    EXPECT_EQ(animslot::MaskFileName(22), "bmp\\mask31.bmp");
    EXPECT_EQ(animslot::MaskFileName(28), "bmp\\mask37.bmp");
    EXPECT_EQ(animslot::MaskFileName(29), "");
}

TEST_F(AnimSlotTest, MaskIdZeroSwitchesTheMaskOffAndKeepsTheCanvas)
{
    Run("anim_set 0 3 0 0 0 0 0 0 0 0 0 0 0");
    CDib* canvas = cdib[CDIB_COMPOSITE];
    CDib* mask = g_effectMask;
    // A different slot is used on purpose: the mask is shared by all slots, so slot 4 switches off
    // the one that slot 0 set. Only maskId changes, and the loaded mask and canvas remain the same
    // objects.
    Run("anim_set 4 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(g_scenario->maskId, 0);
    EXPECT_EQ(cdib[CDIB_COMPOSITE], canvas);
    EXPECT_EQ(g_effectMask, mask);
}

// ---- clearing ----

void FillSlot(CScenario& s, int slot)
{
    // Any value but 0 would do, as RecordIsClear looks for zeros. A field added to the slot record
    // has to be added to both functions, or the clearing tests will not notice it.
    for (int ch = 0; ch < 9; ++ch) s.animStart[slot][ch] = s.animCurrent[slot][ch] = s.animEnd[slot][ch] = 5;
    s.animFixedAngle[slot] = s.animStartAngle[slot] = s.animCurrentAngle[slot] = 5;
    s.animRange[slot] = s.animEndAngle[slot] = s.animAlphaPeriod[slot] = 5;
    s.animMoveDuration[slot] = s.animGateTime[slot] = 5;
    s.animGateStart[slot] = s.animMoveStart[slot] = s.animAlphaStart[slot] = 5;
    s.animGateOpen[slot] = s.animAlphaActive[slot] = s.animMode[slot] = 5;
    s.animPhaseFrom[slot] = s.animPhaseTo[slot] = 5;
    // The slot array holds raw owning pointers, so the old picture is freed before its place is
    // taken. On an empty slot this deletes null, which does nothing.
    delete g_animImages[slot];
    g_animImages[slot] = Plane(2, 2, 0);
    std::strcpy(g_app->animImageNames[slot], "kept.bmp");
    g_app->animEndRect[2][slot] = 5;
    g_app->animEndAlpha[slot] = 5;
}

// Whether every field of the slot's record is 0.
bool RecordIsClear(const CScenario& s, int slot)
{
    bool clear = true;
    for (int ch = 0; ch < 9; ++ch) clear &= !s.animStart[slot][ch] && !s.animCurrent[slot][ch] && !s.animEnd[slot][ch];
    clear &= !s.animFixedAngle[slot] && !s.animStartAngle[slot] && !s.animCurrentAngle[slot];
    clear &= !s.animRange[slot] && !s.animEndAngle[slot] && !s.animAlphaPeriod[slot];
    clear &= !s.animMoveDuration[slot] && !s.animGateTime[slot];
    clear &= !s.animGateStart[slot] && !s.animMoveStart[slot] && !s.animAlphaStart[slot];
    clear &= !s.animGateOpen[slot] && !s.animAlphaActive[slot] && !s.animMode[slot];
    clear &= !s.animPhaseFrom[slot] && !s.animPhaseTo[slot];
    return clear;
}

TEST_F(AnimSlotTest, ClearEmptiesOneSlotAndKeepsMaskAndMirror)
{
    // Filling all ten slots, not just slot 6, lets the checks on slot 5 show that the clearing
    // stops at its own slot.
    for (int slot = 0; slot < 10; ++slot) FillSlot(*g_scenario, slot);
    g_scenario->maskId = 4;
    Run("anim_clear 6");
    EXPECT_TRUE(RecordIsClear(*g_scenario, 6));
    EXPECT_EQ(g_animImages[6], nullptr);
    // False means that at least one field is still set, not that all of them are.
    EXPECT_FALSE(RecordIsClear(*g_scenario, 5));
    EXPECT_NE(g_animImages[5], nullptr);
    EXPECT_EQ(g_scenario->maskId, 4);
    EXPECT_STREQ(g_app->animImageNames[6], "kept.bmp");
    EXPECT_EQ(g_app->animEndRect[2][6], 5);
    EXPECT_EQ(g_app->animEndAlpha[6], 5);
}

TEST_F(AnimSlotTest, ResetEmptiesEverySlotAndRenewsThePageScene)
{
    for (int slot = 0; slot < 10; ++slot) FillSlot(*g_scenario, slot);
    g_scenario->maskId = 4;
    g_scenario->windowDrawn = 1;
    g_app->dirtyRect = {1, 1, 2, 2};
    Put(CDIB_SCENE, Coded(W, H));
    // Differs from the scene in size as well as content, so it can match the scene below only if
    // it was renewed.
    Put(CDIB_PAGE_SCENE, Plane(10, 10, 0xABCDEF));
    Run("anim_reset");
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_TRUE(RecordIsClear(*g_scenario, slot)) << slot;
        EXPECT_EQ(g_animImages[slot], nullptr) << slot;
        // The mirror in g_app outlives even a full reset; only the records and pictures are
        // emptied.
        EXPECT_STREQ(g_app->animImageNames[slot], "kept.bmp");
        EXPECT_EQ(g_app->animEndAlpha[slot], 5);
    }
    EXPECT_EQ(g_scenario->maskId, 0);
    EXPECT_EQ(g_scenario->windowDrawn, 0);
    EXPECT_EQ(g_app->dirtyRect.left, 0);
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    // The page scene has to be a copy. If both entries held the same picture, the pixel comparison
    // would pass without proving anything.
    ASSERT_NE(cdib[CDIB_PAGE_SCENE], cdib[CDIB_SCENE]);
    EXPECT_TRUE(SamePixels(cdib[CDIB_PAGE_SCENE], cdib[CDIB_SCENE]));
}

// ---- the settled drawing ----

// A slot whose alpha angles add up to 90 is drawn at its end alpha, one
// whose angles add up to 0 or 180 not at all; n names the last slot drawn.
TEST_F(AnimSlotTest, WaveDrawsSlotsZeroToNAtTheirSettledAlpha)
{
    Put(CDIB_SCENE, Plane(W, H, 0));
    Put(CDIB_SCREEN, Plane(W, H, 0));
    CScenario& s = *g_scenario;
    // Start and end angle of each slot, adding up to 90, 180, 0 and 90. Slot 3 would be visible
    // too, but lies past the last slot of the first wave.
    const int sums[4][2] = {{30, 60}, {0, 180}, {0, 0}, {45, 45}};
    for (int slot = 0; slot < 4; ++slot) {
        g_animImages[slot] = Plane(4, 4, 0xC8C8C8);
        // Destination x, y, width and height, then the same for the source. The slots stand 10
        // pixels apart and are 4 wide, so they never overlap and x = slot * 10 + 1 lies inside its
        // own slot.
        const int16_t geometry[8] = {static_cast<int16_t>(slot * 10), 0, 4, 4, 0, 0, 4, 4};
        // Copies eight values, channels 0 to 7, and leaves the current alpha alone. The wave takes
        // its opacity from the end alpha and the angles.
        std::memcpy(s.animCurrent[slot], geometry, sizeof geometry);
        s.animPhaseFrom[slot] = sums[slot][0];
        s.animPhaseTo[slot] = sums[slot][1];
        s.animEnd[slot][8] = 128;
    }
    Run("anim_wave 2");
    // ⌊200·128/256⌋ = 100 over black.
    for (int slot : {0, 1, 2, 3}) {
        const uint32_t expected = slot == 0 ? 0x646464 : 0;
        EXPECT_EQ(Px(CDIB_SCENE, slot * 10 + 1, 1), expected) << slot;
        EXPECT_EQ(Px(CDIB_SCREEN, slot * 10 + 1, 1), expected) << slot;
    }
    Run("anim_wave 3");
    // Slot 3 was not drawn by the first wave, so its pixel was still black and one blend again
    // gives 100, or 0x64.
    EXPECT_EQ(Px(CDIB_SCENE, 31, 1), 0x646464u);
    // A 32-bit picture is drawn by its own alpha scaled by the opacity.
    delete g_animImages[3];
    g_animImages[3] = Plane(4, 4, 0);
    g_animImages[3]->bitDepth = 32;
    g_animImages[3]->FillRect(0, 0, 2, 4, 0xFFC8C8C8);  // left half opaque, right half clear
    s.animEnd[3][8] = 255;
    // A grey ground instead of black, because the clear half of the picture has colour 0 and would
    // not show on black if it were drawn by mistake.
    Put(CDIB_SCENE, Plane(W, H, 0x101010));
    Run("anim_wave 3");
    // The picture starts at x = 30, so 30 falls in its opaque half and 33 in its clear half.
    EXPECT_EQ(Px(CDIB_SCENE, 30, 1), 0xC8C8C8u);
    EXPECT_EQ(Px(CDIB_SCENE, 33, 1), 0x101010u);
}

// ---- operands outside the slots ----

// The slot records, the mask and slot bytes, the wait's start, the
// mirror, the slot pictures and the shared pictures as they stand.
struct Snapshot {
    std::vector<uint8_t> record;
    std::vector<uint8_t> mirror;
    std::vector<CDib*> pictures;

    static Snapshot Take()
    {
        Snapshot shot;
        // Converted to ScenarioFields first, because the offsets below are counted from the start
        // of that base and not from the start of CScenario.
        const auto* base = reinterpret_cast<const uint8_t*>(static_cast<const ScenarioFields*>(g_scenario));
        const size_t from = offsetof(ScenarioFields, animStart);
        // The range ends just before phaseStart, so it depends on the order of declaration: a slot
        // field declared outside animStart to phaseStart would not be compared.
        const size_t to = offsetof(ScenarioFields, phaseStart);
        shot.record.assign(base + from, base + to);
        const auto* app = reinterpret_cast<const uint8_t*>(g_app->animImageNames);
        shot.mirror.assign(app, app + sizeof g_app->animImageNames);
        const auto* rect = reinterpret_cast<const uint8_t*>(g_app->animEndRect);
        // Reads animEndRect and animEndAlpha as one block, which requires that the second directly
        // follows the first in CApp.
        shot.mirror.insert(shot.mirror.end(), rect, rect + sizeof g_app->animEndRect + sizeof g_app->animEndAlpha);
        // Pictures are kept as pointers, without ownership. The comparison notices a replaced or
        // deleted picture but not one that was painted on.
        shot.pictures.assign(std::begin(g_animImages), std::end(g_animImages));
        shot.pictures.insert(shot.pictures.end(), std::begin(cdib), std::end(cdib));
        shot.pictures.push_back(g_effectMask);
        return shot;
    }
    bool operator==(const Snapshot&) const = default;
};

class AnimOutOfRangeTest : public AnimSlotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnimOutOfRangeTest, ChangesNothing)
{
    for (int slot = 0; slot < 10; ++slot) {
        FillSlot(*g_scenario, slot);
        // FillSlot leaves a start angle of 5, and 5 + 85 = 90, where the sine is 1 and the settled
        // alpha is the full end value of 200.
        g_scenario->animPhaseTo[slot] = 85;  // a settled opacity that draws
        g_scenario->animEnd[slot][8] = 200;
    }
    g_scenario->maskId = 2;
    Put(CDIB_SCENE, Plane(W, H, 0));
    const Snapshot before = Snapshot::Take();
    Run(GetParam());
    EXPECT_TRUE(Snapshot::Take() == before);
    // The snapshot holds only the scene's pointer, so its pixels are checked separately.
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], 0));
}

// The values sit just outside the range on both sides, 10 and -1, and far out, such as 255 and
// -128. The anim_set cases name mask 3 while maskId is 2, so a refused slot must not change the
// mask either. new_picture indexes the shared pictures and so has a different limit. Cases are
// named by index because the instruction texts contain spaces and quotes.
INSTANTIATE_TEST_SUITE_P(Operands, AnimOutOfRangeTest,
                         ::testing::Values("anim_image 10 \"pic.bmp\"", "anim_image -1 \"pic.bmp\"",
                                           "anim_image_chara 10 \"body.bmp\"", "anim_image_chara -128 \"body.bmp\"",
                                           "anim_set 10 3 1 1 1 1 1 1 1 1 1 1 1",
                                           "anim_set 255 3 1 1 1 1 1 1 1 1 1 1 1",
                                           "anim_move 10 1 1 1 1 1 1 1 1 1 1 1 1", "anim_alpha 10 90 255 100",
                                           "anim_params 200 90 255", "anim_start 10", "anim_clear 10",
                                           "anim_clear -1", "anim_wave 10", "anim_wave -1", "anim_wave -128",
                                           "new_picture 67 10 10", "new_picture 255 10 10"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
