// The script assembler and disassembler: layouts, labels, strings, errors
// and the round trip (assembling a disassembly gives the same bytes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Text.h"
#include "scenario/Opcodes.h"
#include "tests/scenario/support/EveryOpcode.h"
#include "tools/fixtures/ScriptAssembler.h"

namespace {

// Checks the vnasm assembler and disassembler against each other and against bytes written out by
// hand. The fixed cases pin down the layout, label, string and file forms; the round-trip cases
// then need no expected text, because they disassemble plain bytes, assemble the result and demand
// the same bytes back. AsmOk and ExpectRoundTrip carry most of this, on plain bytes rather than
// the inverted form that script files have. The last test repeats the trip through the
// command-line tool and compares its file with what the library gives.
std::vector<uint8_t> AsmOk(std::string_view source)
{
    vnasm::AssembleResult r = vnasm::Assemble(source);
    EXPECT_TRUE(r.ok) << r.error;
    return r.bytes;
}

// Compares bytes, not text, so a disassembly may use named instructions or raw lines as long as it
// assembles to the same input. The ASSERT leaves only this helper; a caller's loop goes on to its
// next case.
void ExpectRoundTrip(const std::vector<uint8_t>& plain)
{
    const std::string text = vnasm::Disassemble(plain);
    vnasm::AssembleResult again = vnasm::Assemble(text);
    ASSERT_TRUE(again.ok) << again.error << "\n" << text;
    EXPECT_EQ(again.bytes, plain) << text;
}

TEST(VnasmTest, WritesFixedPartsByTheLayoutTable)
{
    struct Case {
        const char* source;
        std::vector<uint8_t> bytes;
    };
    // The second byte is the length of the fixed part and leaves the string out: bg 1 "a" has 4
    // there, though six bytes are written. The byte before a string is its length, closing zero
    // included, so "a" gives 2. An x"..." string gets no zero added: x"41 42" also gives 2.
    // Numbers are little-endian: 300 becomes 0x2C, 1.
    const Case cases[] = {
        {"end", {OP_END, 4, 0, 0}},
        {"set_var 5 -2", {OP_SET_VAR, 8, 5, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"set_mode 42", {OP_SET_MODE, 4, 42, 0}},
        {"unlock_scene 3", {OP_UNLOCK_SCENE, 4, 0, 3}},
        {"set_route_clear -1", {OP_SET_ROUTE_CLEAR, 4, 0xFF, 0}},
        {"if_lt 5 0 16", {OP_IF_LT, 16, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}},
        {"bg 1 \"a\"", {OP_BG, 4, 1, 2, 'a', 0}},
        {"choice_add 0x10 \"b\"", {OP_CHOICE_ADD, 8, 2, 0, 0x10, 0, 0, 0, 'b', 0}},
        {"bgm_play 1 \"m\"", {OP_BGM_PLAY, 8, 0, 1, 0, 0, 0, 2, 'm', 0}},
        {"se_loop 2 1 300 x\"41 42\"", {OP_SE_LOOP, 9, 2, 1, 0x2C, 1, 0, 0, 2, 'A', 'B'}},
        {"copy_rect 1 -1 2 3 4 5 6 7",
         {OP_COPY_RECT, 20, 1, 0, 0xFF, 0xFF, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 7, 0}},
        {"color_fade 2 100 0x80 1 2 3", {OP_COLOR_FADE, 12, 2, 0, 100, 0, 0, 0, 0x80, 1, 2, 3}},
        {".bytes 01 ff 7f", {0x01, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(AsmOk(c.source), c.bytes);
    }
}

TEST(VnasmTest, LabelsAreOffsetsFromTheScriptStart)
{
    const std::vector<uint8_t> bytes = AsmOk(R"(
        ; a comment
        jump @later        ; 0
    back: end              ; 8
    later:
        if_eq 0 0 @back    ; 12
    )");
    // The jump takes 8 bytes, end 4 and if_eq 16, so back is at 8, later at 12 and the whole is 28
    // bytes. The jump keeps its target at offset 4, if_eq at offset 12 of its own start, hence 12
    // + 12.
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes[4], 12);
    EXPECT_EQ(bytes[12 + 12], 8);
}

TEST(VnasmTest, TextIsGbkWithAClosingZero)
{
    const std::vector<uint8_t> bytes = AsmOk("text \"你好\"");
    const std::string gbk = platform::Utf8ToGbk("你好");
    ASSERT_EQ(gbk.size(), 4u);
    ASSERT_EQ(bytes.size(), 4u + 5u);
    EXPECT_EQ(bytes[3], 5);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), gbk);
    EXPECT_EQ(bytes[8], 0);
    // The script source reads "q\"\\", which is three characters once unescaped: q, a quote and a
    // backslash. With the closing zero that makes 4 bytes after the 4 fixed ones.
    EXPECT_EQ(AsmOk("text \"q\\\"\\\\\"").size(), 4u + 4u);
}

TEST(VnasmTest, ScriptFileFormIsInverted)
{
    const std::vector<uint8_t> file = vnasm::AssembleScriptFile("end");
    // Every bit is flipped: the plain 4 becomes 0xFB and each 0 becomes 0xFF. Flipping twice
    // restores the byte, so the same Invert also reads a file back.
    EXPECT_EQ(file, (std::vector<uint8_t>{0xFE, 0xFB, 0xFF, 0xFF}));
    EXPECT_EQ(vnasm::Invert(file), AsmOk("end"));
}

TEST(VnasmTest, ErrorsNameTheLine)
{
    const std::string bad[] = {
        "frobnicate 1",           // unknown mnemonic
        "set_var 1",              // too few operands
        "set_var 1 2 3",          // too many
        "set_mode 256",           // does not fit a byte
        "set_route_clear -129",   // does not fit a signed byte
        "set_var 65536 0",        // does not fit 16 bits
        "jump @nowhere",          // undefined label
        "bg 1 2",                 // a string expected
        "text \"open",            // unterminated
        ".bytes 0g",              // not hex
        "a: end\na: end",         // label twice
        "bg 1 x\"" + std::string(600, '4') + "\"",  // string over 255 bytes
    };
    for (const std::string& source : bad) {
        vnasm::AssembleResult r = vnasm::Assemble(source);
        EXPECT_FALSE(r.ok) << source;
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
    }
}

TEST(VnasmTest, EveryOpcodeRoundTrips)
{
    for (int seed = 0; seed < 3; ++seed) {
        const std::vector<uint8_t> plain = AsmOk(EveryOpcodeSource(false, seed));
        size_t opcodes = 0;
        // Table entries without a name are unassigned opcodes and have no line in the disassembly
        // to count.
        for (const OpcodeLayout& layout : OPCODE_LAYOUTS) opcodes += layout.name != nullptr;
        const std::string text = vnasm::Disassemble(plain);
        EXPECT_EQ(text.find(".bytes"), std::string::npos) << text;  // every instruction in its own form
        size_t lines = 0;
        for (char c : text) lines += c == '\n';
        EXPECT_EQ(lines, opcodes + 1);  // and one label
        ExpectRoundTrip(plain);
    }
}

TEST(VnasmTest, IrregularBytesRoundTripAsRawLines)
{
    // ExpectRoundTrip would pass whichever form is chosen; what these cases guard is that nothing
    // is normalised away, such as an odd length, a stray operand or a missing closing zero. The
    // last one puts two stray bytes between valid instructions.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {0x1F},                                  // unassigned opcode
        {OP_SET_VAR, 8, 1, 0},                   // cut short
        {OP_END, 6, 0, 0, 0, 0},                 // unusual length
        {OP_END, 4, 1, 0},                       // stray operand byte
        {OP_TEXT, 4, 0, 9, 'a'},                 // string past the end
        {OP_TEXT, 4, 0, 2, 'a', 'b'},            // string without its zero
        {OP_TEXT, 4, 0, 3, 0x01, 'b', 0},        // control byte
        {OP_JUMP, 8, 0, 0, 0x40, 0, 0, 0},       // target outside
        {OP_JUMP, 8, 0, 0, 2, 0, 0, 0},          // target inside an instruction
        {OP_END, 4, 0, 0, 0x80, 0xFF, OP_END, 4, 0, 0},
    };
    for (const auto& plain : cases) ExpectRoundTrip(plain);
}

TEST(VnasmTest, RandomBytesRoundTrip)
{
    // The fixed seed gives the same 300 inputs on each run, so a failure can be repeated. Lengths
    // run from 0 to 199.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> plain(random() % 200);
        for (uint8_t& b : plain) {
            // Mostly plausible instruction starts, so that both forms occur.
            const uint32_t r = random();
            // One byte in five is below 128, about a quarter are zero, as padding and high bytes
            // often are, and the rest take any value.
            b = static_cast<uint8_t>(r % 5 == 0 ? (r >> 8) % 128 : (r % 3 == 0 ? 0 : (r >> 8)));
        }
        ExpectRoundTrip(plain);
    }
}

// The command-line tool: assemble to the file form, disassemble back.
TEST(VnasmTest, ToolRoundTripsFiles)
{
    const std::filesystem::path tool = std::filesystem::path(VN_BINARY_DIR) / "bin" / "vnasm";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "vnasm is not built";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vn-vnasm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the source is fully on disk before the tool opens
        // it.
        std::ofstream src(dir / "in.txt");
        src << EveryOpcodeSource(false);
    }
    const std::string base = tool.string() + " ";
    ASSERT_EQ(std::system((base + (dir / "in.txt").string() + " " + (dir / "a.s").string()).c_str()), 0);
    ASSERT_EQ(std::system((base + "-d " + (dir / "a.s").string() + " " + (dir / "a.txt").string()).c_str()), 0);
    ASSERT_EQ(std::system((base + (dir / "a.txt").string() + " " + (dir / "b.s").string()).c_str()), 0);
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<uint8_t> a = read(dir / "a.s");
    // The tool must write the inverted file form, byte for byte what the library call returns for
    // the same source.
    EXPECT_EQ(a, vnasm::AssembleScriptFile(EveryOpcodeSource(false)));
    EXPECT_EQ(read(dir / "b.s"), a);
    // A missing input must give a non-zero exit status; the redirect keeps the expected complaint
    // out of the test output.
    EXPECT_NE(std::system((base + (dir / "missing.txt").string() + " " + (dir / "c.s").string() + " 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
