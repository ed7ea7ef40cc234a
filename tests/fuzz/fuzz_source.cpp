// Fuzzes the script assembler over source text (what vnasm assembles) and
// the disassembler over instruction bytes.  The input is taken both ways:
//   - as source: assembled; when that succeeds, its disassembly must
//     assemble to the same bytes, and the script file form must be the
//     bytes inverted;
//   - as plain instruction bytes: their disassembly must assemble back to
//     exactly those bytes.
// A failed assembly must name the line it failed on.
//
// With VN_FUZZ_WRITE_SEEDS=DIR the target writes its seeds into DIR and
// ends (FuzzFolder.h); tests/fuzz/seeds/fuzz_source holds what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fixtures/ScriptAssembler.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

void Fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "fuzz_source: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void CheckSource(std::string_view source)
{
    const vnasm::AssembleResult result = vnasm::Assemble(source);
    if (!result.ok) {
        if (result.error.rfind("line ", 0) != 0) Fail("error without a line", result.error);
        return;
    }
    const std::vector<uint8_t> inverted = vnasm::Invert(result.bytes);
    if (inverted.size() != result.bytes.size()) Fail("inverted size", "");
    for (size_t i = 0; i < inverted.size(); ++i) {
        if (static_cast<uint8_t>(~inverted[i]) != result.bytes[i]) Fail("inversion", "");
    }
    const std::string again = vnasm::Disassemble(result.bytes);
    const vnasm::AssembleResult back = vnasm::Assemble(again);
    if (!back.ok || back.bytes != result.bytes) Fail("disassembly of assembled source differs", again);
}

void CheckBytes(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> plain(data, data + size);
    const std::string source = vnasm::Disassemble(plain);
    const vnasm::AssembleResult back = vnasm::Assemble(source);
    if (!back.ok) Fail(back.error.c_str(), source);
    if (back.bytes != plain) Fail("disassembly does not assemble back", source);
}

void WriteSeeds(const std::string& dir)
{
    const struct {
        const char* name;
        const char* text;
    } seeds[] = {
        {"story",
         "; a short story\n"
         "start:\n"
         "    bgm_play 1 \"bgm02.ogg\"\n"
         "    bg 1 \"bg01.bmp\"\n"
         "    transition 0 1200\n"
         "    set_block 1\n"
         "    text \"傍晚，风从山坡上吹下来。\"\n"
         "    set_var 5 -1\n"
         "    if_lt 5 0 @start\n"
         "    end\n"},
        {"raw", "loop: .bytes 01 ff 20\nbg 2 x\"41 42\"\nwait_click\nif_lt 1 0x7fffffff @loop\n"},
        {"escapes", "text \"a\\\"b\\\\c\"\nbg 1 \"\"\nend ; done\n"},
        {"bad", "bg 1 2\nnot_an_opcode\n"},
    };
    for (const auto& s : seeds) {
        const std::string path = dir + "/" + s.name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        std::fputs(s.text, f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    CheckSource(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckBytes(data, size);
    return 0;
}
