// Broken scripts: every structural fault is reported once with the
// engine's error box and the story goes back to the title; nothing is read
// outside the script.
#include <cctype>
#include <cstdio>

#include "tests/scenario/support/ScenarioFixture.h"

namespace {

// Runs broken byte sequences through the script engine, one table row at a time, and checks the
// error box, the mode and the script position left behind. Cases() builds most rows from a valid
// first instruction followed by raw or assembled bytes. The parameterized test writes a row to a
// file, starts it and steps until the mode changes. The last two tests start a file that does not
// exist, and one then loads a good script in the same session.
struct FaultCase {
    const char* name;
    std::vector<uint8_t> plain;  // instruction bytes as they run
    int faultOffset;             // where the faulty instruction starts
    unsigned opcode;             // the opcode the box names
};

std::vector<uint8_t> Asm(std::string_view source)
{
    // Nonfatal on purpose of the return type: ASSERT_TRUE needs a void function.
    vnasm::AssembleResult r = vnasm::Assemble(source);
    EXPECT_TRUE(r.ok) << r.error;
    return r.bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<FaultCase> Cases()
{
    const std::vector<uint8_t> lead = Asm("set_var 0 1");  // 8 bytes of a good start
    // The 8-byte lead makes the expected offset 8 rather than 0, so a box naming the script start
    // would fail. Byte 1 of an instruction is its fixed length: the truncated row promises 8 bytes
    // and has 5. For bad targets the offset is that of the jump, not of its destination.
    return {
        {"empty script", {}, 0, 0},
        {"runs off the end", lead, 8, 0},
        {"truncated fixed part", Concat(lead, {OP_SET_VAR, 8, 1, 0, 5}), 8, OP_SET_VAR},
        {"only the opcode byte", Concat(lead, {OP_END}), 8, OP_END},
        {"fixed length 0", Concat(lead, {OP_SET_VAR, 0, 0, 0, 0, 0, 0, 0, 1, 4, 0, 0}), 8, OP_SET_VAR},
        {"fixed length shorter than read", Concat(lead, {OP_IF_EQ, 8, 0, 0, 0, 0, 0, 0, 1, 4, 0, 0}), 8, OP_IF_EQ},
        {"string past the end", Concat(lead, {OP_TEXT, 4, 0, 50, 'a', 'b', 0}), 8, OP_TEXT},
        {"name past the end", Concat(lead, {OP_BGM_PLAY, 8, 0, 0, 0, 0, 0, 200}), 8, OP_BGM_PLAY},
        {"unassigned opcode 31", Concat(lead, {31, 4, 0, 0, 1, 4, 0, 0}), 8, 31},
        {"unassigned opcode 125", Concat(lead, {125, 4, 0, 0}), 8, 125},
        {"opcode of 128 and more", Concat(lead, {0xC8, 4, 0, 0}), 8, 0xC8},
        {"jump outside", Concat(lead, Asm("jump 1000\nend")), 8, OP_JUMP},
        {"jump before the start", Concat(lead, Asm("jump -1\nend")), 8, OP_JUMP},
        {"jump to the end", Concat(lead, Asm("jump 24\nend")), 8, OP_JUMP},
        {"condition target outside", Concat(lead, Asm("if_eq 0 1 99999\nend")), 8, OP_IF_EQ},
        {"route test target outside", Concat(lead, Asm("if_route_clear 0 -8\nend")), 8, OP_IF_ROUTE_CLEAR},
        {"choice target outside", Concat(lead, Asm("choice_add 4096 \"a\"\nend")), 8, OP_CHOICE_ADD},
    };
}

class ScriptFaultTest : public ScenarioFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ScriptFaultTest, ReportedOnceThenBackToTheTitle)
{
    const FaultCase& c = GetParam();
    WritePlain("bad.s", c.plain);
    Start("bad.s");
    for (int frame = 0; frame < 20; ++frame) {
        if (g_app->mode == MODE_SCRIPT) Step();
    }
    // A screen that starts the script mode again without loading a script
    // does not bring the box back.
    g_app->mode = MODE_SCRIPT;
    for (int frame = 0; frame < 5; ++frame) Step();

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Erorr");
    char text[64];
    // Opcode 200 at offset 8 gives "[     200][0x000008]"; this also catches 0xC8 being shown as a
    // negative number. For offset 0, printf leaves out the 0x, giving "[00000000]".
    std::snprintf(text, sizeof text, "Not Found ScrNo\n[%8d][%#08x]", static_cast<int>(c.opcode),
                  static_cast<unsigned>(c.faultOffset));
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].type, platform::MB_OK);
    EXPECT_EQ(g_app->mode, MODE_TITLE);
    EXPECT_EQ(Offset(), c.faultOffset);  // the pointer stays at the fault
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFaultTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // Test names take only letters, digits and underscores. The cast keeps negative char
        // values out of isalnum.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

using MissingScriptTest = ScenarioFixture;

TEST_F(MissingScriptTest, IsReportedLikeAnEmptyOne)
{
    Start("nothere.s");
    EXPECT_EQ(g_scenario->scriptSize, 0);
    // A failed load still leaves a readable buffer holding a zero byte.
    ASSERT_NE(g_scenario->scriptBuffer, nullptr);
    EXPECT_EQ(g_scenario->scriptBuffer[0], 0);
    RunScript(10);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(g_app->mode, MODE_TITLE);
}

TEST_F(MissingScriptTest, LoadingAGoodScriptAfterAFaultRunsIt)
{
    Start("nothere.s");
    RunScript(10);
    // Loading must clear the fault state, or the new script would not run.
    StartSource("set_var 0 3\nend\n");
    RunScript(10);
    EXPECT_EQ(g_scenario->vars[0], 3);
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
