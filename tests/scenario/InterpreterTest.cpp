// The script interpreter: one instruction per frame, variables and the
// signed conditions, flags, flow, modes, the picture copy and the
// instructions that only start a mode.
#include <climits>
#include <cstring>

#include "app/ModeTable.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

using InterpreterTest = ScenarioFixture;

// Three steps show that a single step never runs ahead. The offsets give the instruction lengths:
// set_var takes 8 bytes, so the first step ends at 8, and two of them plus the 4-byte end make 20.
TEST_F(InterpreterTest, OneInstructionPerFrame)
{
    StartSource(R"(
        set_var 0 1
        set_var 1 2
        end
    )");
    Step();
    EXPECT_EQ(g_scenario->vars[0], 1);
    EXPECT_EQ(g_scenario->vars[1], 0);
    EXPECT_EQ(Offset(), 8);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    Step();
    EXPECT_EQ(g_scenario->vars[1], 2);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    // Emptied just before the last step, so that the 800 x 600 rectangle found afterwards can only
    // come from the end instruction.
    g_app->dirtyRect = {0, 0, 0, 0};
    Step();
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_EQ(Offset(), 20);  // the pointer still moves past OP_END
    EXPECT_EQ(g_app->dirtyRect.right, 800);
    EXPECT_EQ(g_app->dirtyRect.bottom, 600);
    EXPECT_TRUE(Boxes().empty());
}

// g_lastInstruction is indexed by opcode and receives the raw bytes of the instruction that ran,
// operands included.
TEST_F(InterpreterTest, LastInstructionCopyPerOpcode)
{
    StartSource("set_var 3 0x11223344\nend\n");
    Step();
    // The layout is opcode, length in bytes, 16-bit index, then the 32-bit value, both low byte
    // first. Index 3 therefore gives 3, 0 and 0x11223344 gives 44 33 22 11.
    const uint8_t expected[8] = {OP_SET_VAR, 8, 3, 0, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(g_lastInstruction[OP_SET_VAR], expected, 8), 0);
}

// One row of the condition table: the variable is set to value, compared by op with operand, and
// jumps tells whether the branch must be taken.
struct ConditionCase {
    const char* op;
    int32_t value;
    int32_t operand;
    bool jumps;
};

class ConditionTest : public ScenarioFixture, public ::testing::WithParamInterface<ConditionCase> {};

// The variable is set through the 16-bit index at byte 2, tested through
// the 32-bit index in w1.
TEST_P(ConditionTest, ComparesSigned32BitValues)
{
    const ConditionCase& c = GetParam();
    // Both outcomes write variable 6, 2 behind the label and 1 on the fall-through path. A script
    // that never got as far as the comparison would leave neither value and fail too.
    StartSource("set_var 5 " + std::to_string(c.value) + "\n" + c.op + " 5 " + std::to_string(c.operand) +
                " @yes\nset_var 6 1\nend\nyes: set_var 6 2\nend\n");
    RunScript(10);
    EXPECT_EQ(g_scenario->vars[6], c.jumps ? 2 : 1);
}

// The rows are chosen so that a wrong comparison gives a different answer. Compared as unsigned,
// -1 would be greater than 0. For INT_MIN against INT_MAX, testing the sign of a 32-bit difference
// would also fail, as it wraps round to 1. Operators occur more than once, so the row index in the
// test name keeps the names unique.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionTest,
    ::testing::Values(ConditionCase{"if_gt", -1, 0, false}, ConditionCase{"if_lt", -1, 0, true},
                      ConditionCase{"if_eq", -7, -7, true}, ConditionCase{"if_eq", 7, -7, false},
                      ConditionCase{"if_ne", 7, -7, true}, ConditionCase{"if_ne", 0, 0, false},
                      ConditionCase{"if_ge", 3, 3, true}, ConditionCase{"if_ge", INT_MIN, INT_MAX, false},
                      ConditionCase{"if_le", INT_MIN, -1, true}, ConditionCase{"if_le", 0, -1, false},
                      ConditionCase{"if_gt", INT_MAX, INT_MIN, true}, ConditionCase{"if_lt", 0, INT_MIN, false}),
    [](const auto& info) { return std::string(info.param.op) + "_" + std::to_string(info.index); });

// Addition works modulo 2^32: 0x7fffffff + 1 becomes INT_MIN, and adding -2147483648 twice to 0
// comes back to 0. The script is run in portions so that each result is checked right after the
// instructions that made it.
TEST_F(InterpreterTest, AddWrapsAroundWithoutOverflow)
{
    StartSource(R"(
        set_var 0 0x7fffffff
        add_var 0 1
        add_var 1 -2147483648
        add_var 1 -2147483648
        add_var 2 -1
        end
    )");
    RunScript(2);
    EXPECT_EQ(g_scenario->vars[0], INT_MIN);
    RunScript(2);
    EXPECT_EQ(g_scenario->vars[1], 0);
    Step();
    EXPECT_EQ(g_scenario->vars[2], -1);
}

// Index 128 is the first one past the table. The three conditions would all be true if a bad index
// simply read as 0 (0 == 0, 0 != 1), so reaching the end without variable 1 being set shows that
// such a condition does not jump at all, whatever it compares.
TEST_F(InterpreterTest, VariableIndexesOutsideTheTableAreIgnored)
{
    StartSource(R"(
        set_var 128 5
        set_var 65535 5
        add_var 128 5
        set_var 0 9
        if_eq 200 0 @bad
        if_eq -1 0 @bad
        if_ne 128 1 @bad
        end
    bad:
        set_var 1 1
        end
    )");
    // Kept to notice a write through a bad index that lands in another field of the scenario
    // instead of in the table.
    const int32_t sizeBefore = g_scenario->scriptSize;
    RunScript(20);
    EXPECT_EQ(g_scenario->vars[0], 9);
    EXPECT_EQ(g_scenario->vars[1], 0);
    for (int i = 2; i < SCRIPT_VAR_COUNT; ++i) EXPECT_EQ(g_scenario->vars[i], 0);
    EXPECT_EQ(g_scenario->scriptSize, sizeBefore);
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_TRUE(Boxes().empty());
}

// The label assembles to 24, and the pointer must stand at exactly 24 after the jump. Counted from
// the jump itself, which lies at 8, the same operand would lead to 32 and skip the assignment to
// variable 2.
TEST_F(InterpreterTest, JumpTargetsCountFromTheScriptStart)
{
    StartSource(R"(
        set_var 0 1      ; 0
        jump @there      ; 8
        set_var 1 1      ; 16
    there:
        set_var 2 1      ; 24
        end
    )");
    RunScript(2);
    EXPECT_EQ(Offset(), 24);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[1], 0);
    EXPECT_EQ(g_scenario->vars[2], 1);
}

// Both sides of each limit are used: scenes 19 and 20, routes 9 and 10, and -1 for the routes.
// Values outside must neither set a flag nor count as cleared when they are tested.
TEST_F(InterpreterTest, SceneRouteAndBlockFlags)
{
    StartSource(R"(
        unlock_scene 3
        unlock_scene 19
        unlock_scene 20
        unlock_scene 255
        set_route_clear 9
        set_route_clear -1
        set_route_clear 10
        if_route_clear 9 @cleared
        end
    cleared:
        if_route_clear -1 @bad
        if_route_clear 10 @bad
        set_block 70000
        set_block 59999
        set_var 0 1
        end
    bad:
        set_var 1 1
        end
    )");
    // The whole settings block is copied before the script runs, and only the three permitted
    // bytes are changed in the copy. Comparing all the bytes later also catches a flag written
    // outside its own array.
    std::vector<uint8_t> expected(g_config.Bytes(), g_config.Bytes() + sizeof g_config);
    expected[offsetof(ConfigData, sceneUnlock) + 3] = 1;
    expected[offsetof(ConfigData, sceneUnlock) + 19] = 1;
    expected[offsetof(ConfigData, routeClear) + 9] = 1;
    // The 14 counts the exact path: seven flag instructions, the jump that is taken, two that are
    // not, two set_block, set_var and end. The 40 is only an upper limit.
    EXPECT_EQ(RunScript(40), 14);
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_EQ(g_scenario->vars[0], 1);
    EXPECT_EQ(g_scenario->vars[1], 0);
    EXPECT_EQ(g_scenario->blockId, 59999);
    EXPECT_EQ(std::vector<uint8_t>(g_config.Bytes(), g_config.Bytes() + sizeof g_config), expected);
    // None of these writes the settings file.
    EXPECT_FALSE(platform::FileExists("sav2\\Config.dat"));
}

// 59999 is the last block that has a read flag. set_block still stores 60000 unchanged; it is
// ReadFlag that has to cope with the number and answer 0.
TEST_F(InterpreterTest, BlockIdOutsideTheReadFlagsReadsAsUnread)
{
    StartSource("set_block 60000\nend\n");
    Step();
    EXPECT_EQ(g_scenario->blockId, 60000);
    EXPECT_EQ(g_config.ReadFlag(g_scenario->blockId), 0);
}

TEST_F(InterpreterTest, SystemByteWritesTheSettingsFileAtOnce)
{
    StartSource("set_system_byte 7\nend\n");
    // Changed in memory only, before the step. Finding 33 in the file shows that the instruction
    // saves the settings as a whole and not just its own byte at 0x1A.
    g_config.textSpeed = 33;
    Step();
    std::vector<uint8_t> file;
    ASSERT_TRUE(platform::ReadWholeFile("sav2\\Config.dat", &file));
    ASSERT_EQ(file.size(), CONFIG_DATA_SIZE);
    EXPECT_EQ(file[0x1A], 7);
    EXPECT_EQ(file[0x01], 33);
}

// A day of -1 is stored as 6, while 0 stays 0. The other operands are stored as they are.
TEST_F(InterpreterTest, EngineBytes)
{
    StartSource(R"(
        set_day -1
        set_day 0
        set_save_byte 9
        set_particle_level 2
        particles 1
        end
    )");
    Step();
    EXPECT_EQ(g_scenario->day, 6);
    Step();
    EXPECT_EQ(g_scenario->day, 0);
    RunScript(3);
    EXPECT_EQ(g_scenario->saveByte, 9);
    EXPECT_EQ(g_scenario->particleLevel, 2);
    EXPECT_EQ(g_scenario->particlesOn, 1);
}

TEST_F(InterpreterTest, EndGoesToTheTitleOrInReplayModeToTheSceneReplay)
{
    StartSource("end\n");
    g_scenario->replayMode = 1;
    Step();
    EXPECT_EQ(g_app->mode, MODE_SCENE_REPLAY);
    EXPECT_EQ(g_scenario->replayMode, 1);
    // Loads the same script again from its beginning, since the first run has already moved past
    // its only instruction. The replay flag survives the end instruction and has to be cleared by
    // hand for the second half.
    Start("test.s");
    g_scenario->replayMode = 0;
    Step();
    EXPECT_EQ(g_app->mode, MODE_TITLE);
}

// Of the four values only 42 has a handler. The others are still consumed, so four instructions of
// 4 bytes leave the offset at 16.
TEST_F(InterpreterTest, SetModeEntersHandledModesOnly)
{
    StartSource(R"(
        set_mode 42
        set_mode 7
        set_mode 200
        set_mode 60
        end
    )");
    Step();
    EXPECT_EQ(g_app->mode, MODE_CALENDAR);
    // Put back by hand, because the calendar's own frame code, which would leave that mode, does
    // not run here.
    g_app->mode = MODE_SCRIPT;
    // Values without a handler would leave the story standing: passed over.
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    }
    EXPECT_EQ(Offset(), 16);
    EXPECT_EQ(g_app->returnMode, MODE_OPENING);  // no return mode stored
}

// set_mode is obeyed for every value the mode registry gives a handler and
// passed over for every other one.
TEST_F(InterpreterTest, SetModeIsObeyedExactlyWhereTheRegistryHasAHandler)
{
    for (int mode = 0; mode <= 255; ++mode) {
        StartSource("set_mode " + std::to_string(mode) + "\nend\n");
        Step();
        // The expectation comes from the registry itself, so a mode that gains or loses its
        // handler needs no change here. The offset is 4 in either case: a refused set_mode must
        // not be executed again in the next frame.
        const int expected = ModeHasHandler(mode) ? mode : MODE_SCRIPT;
        EXPECT_EQ(g_app->mode, expected) << "set_mode " << mode;
        EXPECT_EQ(Offset(), 4) << "set_mode " << mode;
    }
}

// Passed over means that the pointer still advances: the second step already runs the set_var
// behind it.
TEST_F(InterpreterTest, SetModeInReplayModeIsPassedOver)
{
    StartSource("set_mode 54\nset_var 0 1\nend\n");
    g_scenario->replayMode = 1;
    Step();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    Step();
    EXPECT_EQ(g_scenario->vars[0], 1);
}

// Fills the stage with pictures, names, character state, a variable and a backlog line before
// next_script runs, so that each test can tell what the change of script clears and what it keeps.
class NextScriptTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        WriteScript("second.s", "set_var 1 22\nend\n");
        StartSource("next_script \"second.s\"\nset_var 0 11\nend\n");
        g_scenario->vars[7] = 70;
        // One slot more on either side than next_script clears: 2 to 9 must go, while 1 and 10
        // must stay.
        for (int slot = 1; slot <= 10; ++slot) cdib[slot] = new CDib();
        std::strcpy(g_app->layerNames[4], "bg04.bmp");
        std::strcpy(g_app->charaNames[14], "ch.bmp");
        g_app->charaX[3] = 100;
        g_app->charaVisible[3] = 1;
        g_app->charaFace[3] = 2;
        std::strcpy(g_app->backlogText[0], "kept");
    }
    // Shared by both tests below, because the stage is cleared in replay mode too, even though the
    // script does not change there. The variables and the backlog belong to the running story and
    // outlive the clearing.
    void ExpectStageCleared()
    {
        for (int slot = 2; slot <= 9; ++slot) EXPECT_EQ(cdib[slot], nullptr) << slot;
        EXPECT_NE(cdib[1], nullptr);
        EXPECT_NE(cdib[10], nullptr);
        EXPECT_EQ(g_app->layerNames[4][0], 0);
        EXPECT_EQ(g_app->charaNames[14][0], 0);
        EXPECT_EQ(g_app->charaX[3], 0);
        EXPECT_EQ(g_app->charaVisible[3], 0);
        EXPECT_EQ(g_app->charaFace[3], 0);
        EXPECT_STREQ(g_app->backlogText[0], "kept");
        EXPECT_EQ(g_scenario->vars[7], 70);
    }
};

// After the step the pointer is at 0 of the new script, with none of it executed yet. Variable 0
// staying 0 shows that the rest of the first script is abandoned.
TEST_F(NextScriptTest, ContinuesAtTheStartOfTheOtherScript)
{
    Step();
    ExpectStageCleared();
    EXPECT_STREQ(g_app->scriptName, "second.s");
    EXPECT_EQ(Offset(), 0);
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[1], 22);
    EXPECT_EQ(g_scenario->vars[0], 0);
}

// Here next_script does its clearing and then falls through to the following instruction, so
// variable 0 becomes 11 and the second script's variable 1 is never touched.
TEST_F(NextScriptTest, InReplayModeStaysInTheCurrentScript)
{
    g_scenario->replayMode = 1;
    Step();
    ExpectStageCleared();
    EXPECT_STREQ(g_app->scriptName, "test.s");
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[0], 11);
    EXPECT_EQ(g_scenario->vars[1], 0);
    EXPECT_EQ(g_app->mode, MODE_SCENE_REPLAY);
}

TEST_F(InterpreterTest, CopyRectCopiesPixelsBetweenPictures)
{
    cdib[3] = new CDib();
    cdib[3]->Create(nullptr, 8, 8, 32);
    cdib[3]->FillRect(0, 0, 8, 8, 0x00000000);
    cdib[4] = new CDib();
    cdib[4]->Create(nullptr, 8, 8, 32);
    for (int y = 0; y < 8; ++y) {
        // Each pixel carries its own position, y * 16 + x, beneath a top byte of 7, so a shifted
        // copy and a lost top byte both show. Pixel (1, 2) is 0x07000021.
        for (int x = 0; x < 8; ++x) cdib[4]->SetPixel(x, y, 0x01000000u * 7 + static_cast<uint32_t>(y * 16 + x));
    }
    // Source (1, 2) size 3 x 2 of picture 4 to (5, 6) of picture 3.
    StartSource("copy_rect 3 5 6 4 1 2 3 2\ncopy_rect 3 0 0 67 0 0 8 8\ncopy_rect 255 0 0 4 0 0 8 8\n"
                "copy_rect 3 0 0 9 0 0 8 8\nend\n");
    // Only the first instruction may change anything. The other three name slot 67, slot 255 and
    // slot 9, which this test leaves without a picture, and they must pass without a message box.
    RunScript(4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 5 && x < 8 && y >= 6 && y < 8;
            // The copy moves (1, 2) to (5, 6), so the source of a target pixel lies 4 to the left
            // and 4 above. Target (7, 7) must hold source (3, 3), which is 0x07000033.
            const uint32_t expected = inside ? 0x07000000u + static_cast<uint32_t>((y - 4) * 16 + (x - 4)) : 0u;
            EXPECT_EQ(cdib[3]->GetPixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

// Every field gets a nonzero value first, so a zero afterwards is the work of the stop
// instruction. overlay_stop must also leave the image pointer null.
TEST_F(InterpreterTest, ShakeAndOverlayStop)
{
    StartSource("shake_stop\noverlay_stop\nend\n");
    g_scenario->shakeActive = 1;
    g_scenario->shakeType = 6;
    g_scenario->overlayKind = 2;
    g_scenario->overlayScroll = 40;
    g_scenario->overlayStart = 1000;
    g_overlayImage = new CDib();
    RunScript(2);
    EXPECT_EQ(g_scenario->shakeActive, 0);
    EXPECT_EQ(g_scenario->shakeType, 0);
    EXPECT_EQ(g_scenario->overlayKind, 0);
    EXPECT_EQ(g_scenario->overlayScroll, 0);
    EXPECT_EQ(g_scenario->overlayStart, 0);
    EXPECT_EQ(g_overlayImage, nullptr);
    EXPECT_EQ(g_scenario->GetShakeOffset(0), 0);
}

// The instructions that start a presentation store their operands and set
// the mode; each case runs alone.
TEST_F(InterpreterTest, ModeSettingInstructions)
{
    // One source line, the mode it must start and a check of the stored operands. check is a plain
    // function pointer, so the lambdas cannot capture anything and see only the scenario passed to
    // them.
    struct Case {
        const char* source;
        GameMode mode;
        void (*check)(const CScenario&);
    };
    const Case cases[] = {
        {"window_fade 250", MODE_WINDOW_FADE, [](const CScenario& s) { EXPECT_EQ(s.effectParam, 250); }},
        {"transition 7 300", MODE_TRANSITION,
         [](const CScenario& s) {
             EXPECT_EQ(s.effectKind, 7);
             EXPECT_EQ(s.effectParam, 300);
         }},
        {"screen_effect 79 -5", MODE_SCREEN_EFFECT,
         [](const CScenario& s) {
             EXPECT_EQ(s.effectKind, 79);
             EXPECT_EQ(s.effectParam, -5);
         }},
        {"move_image 12 3 2 -10 20 30 -40 1500", MODE_MOVE_IMAGE,
         [](const CScenario& s) {
             EXPECT_EQ(s.slotIndex, 12);
             EXPECT_EQ(s.effectKind, 3);
             EXPECT_EQ(s.moveDrawMode, 2);
             EXPECT_EQ(s.moveFromX, -10);
             EXPECT_EQ(s.moveFromY, 20);
             EXPECT_EQ(s.moveToX, 30);
             EXPECT_EQ(s.moveToY, -40);
             EXPECT_EQ(s.effectParam2, 1500);
         }},
        {"choice 84", MODE_CHOICE, [](const CScenario& s) { EXPECT_EQ(s.choiceSet, 84); }},
        {"wait_voice 4", MODE_WAIT_VOICE, [](const CScenario& s) { EXPECT_EQ(s.voiceChannel, 4); }},
        {"stop_voice 19", MODE_STOP_VOICE, [](const CScenario& s) { EXPECT_EQ(s.voiceChannel, 19); }},
        {"eyecatch 2", MODE_EYECATCH, [](const CScenario& s) { EXPECT_EQ(s.effectKind, 2); }},
        {"color_fade 5 400 0x80 0x10 0x20 0x30", MODE_COLOR_FADE,
         [](const CScenario& s) {
             EXPECT_EQ(s.slotIndex, 5);
             EXPECT_EQ(s.effectParam, 400);
             // The four operands are packed into one number with the first in the top byte: 0x80,
             // 0x10, 0x20, 0x30 become 0x80102030.
             EXPECT_EQ(static_cast<uint32_t>(s.fadeColor), 0x80102030u);
         }},
        {"wait 1 900", MODE_TIMED_WAIT, [](const CScenario& s) { EXPECT_EQ(s.waitDuration, 900); }},
        {"slot_animation 2 3 600", MODE_SLOT_ANIMATION,
         [](const CScenario& s) {
             EXPECT_EQ(s.slotIndex, 2);
             EXPECT_EQ(s.effectKind, 3);
             EXPECT_EQ(s.effectParam, 600);
         }},
        {"page_fade 700", MODE_PAGE_FADE,
         [](const CScenario& s) {
             EXPECT_EQ(s.effectParam, 700);
             EXPECT_EQ(s.textX, 712);
             EXPECT_EQ(s.phase, 0);
         }},
        {"eyecatch2 17", MODE_EYECATCH2,
         [](const CScenario& s) {
             EXPECT_EQ(s.eyeCatchNumber, 17);
             EXPECT_EQ(s.phase, 0);
         }},
        {"wait_click", MODE_WAIT_CLICK, [](const CScenario&) {}},
        {"wait_se 2", MODE_WAIT_SE,
         [](const CScenario& s) {
             // The channel is stored one higher than the script gives it: 2 becomes 3.
             EXPECT_EQ(s.waitSeChannel, 3);
             EXPECT_EQ(s.phase, 0);
         }},
        {"flash 1 2 120", MODE_FLASH,
         [](const CScenario& s) {
             EXPECT_EQ(s.effectKind, 1);
             EXPECT_EQ(s.effectParam, 2);
             // The third operand of flash goes into overlayStart, a field that overlay_stop also
             // resets.
             EXPECT_EQ(s.overlayStart, 120);
             EXPECT_EQ(s.phase, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        StartSource(std::string(c.source) + "\nend\n");
        // A leftover phase from an earlier presentation. The cases that check for phase 0 would
        // pass by accident without it.
        g_scenario->phase = 9;
        Step();
        EXPECT_EQ(g_app->mode, c.mode);
        c.check(*g_scenario);
        // The second byte of an instruction is its length, so this says that the pointer stands
        // directly behind the first instruction, whatever its size.
        EXPECT_EQ(Offset(), g_scenario->scriptBase[1]);
    }
}

// Slot 67 is refused just like 255: no mode starts and slotIndex keeps its 0. Both instructions
// are still consumed, 20 bytes each.
TEST_F(InterpreterTest, PictureSlotOutsideTheTableStartsNoMode)
{
    StartSource("move_image 67 0 0 0 0 0 0 100\nmove_image 255 0 0 0 0 0 0 100\nend\n");
    Step();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    Step();
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(g_scenario->slotIndex, 0);
    EXPECT_EQ(Offset(), 40);
}

// The frame function is called directly, one call for each frame, to follow the phases: 1 while
// waiting, 2 once the click is taken, then back to 0 together with the return to the script.
TEST_F(InterpreterTest, WaitClickConsumesOneClick)
{
    StartSource("wait_click\nset_var 0 1\nend\n");
    Step();
    ASSERT_EQ(g_app->mode, MODE_WAIT_CLICK);
    g_scenario->FrameWaitClick();
    EXPECT_EQ(g_scenario->phase, 1);
    g_scenario->FrameWaitClick();
    EXPECT_EQ(g_scenario->phase, 1);  // no click yet
    g_mouse->left = 1;
    g_scenario->FrameWaitClick();
    // The click is cleared as it is used, so the same press cannot also advance whatever comes
    // next.
    EXPECT_EQ(g_mouse->left, 0);
    EXPECT_EQ(g_scenario->phase, 2);
    EXPECT_EQ(g_app->mode, MODE_WAIT_CLICK);
    // Leaving takes a call of its own after the click. Only this one resets the phase, so that the
    // next presentation does not begin in the middle.
    g_scenario->FrameWaitClick();
    EXPECT_EQ(g_scenario->phase, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    Step();
    EXPECT_EQ(g_scenario->vars[0], 1);
}

}  // namespace
