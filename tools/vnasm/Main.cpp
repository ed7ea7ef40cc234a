// vnasm: assembles scenario script source into a script file (every byte
// inverted, as the game reads it) and disassembles script files back into
// source.
//
//   vnasm [--plain] IN.txt OUT.s      assemble
//   vnasm -d [--plain] IN.s OUT.txt   disassemble
// --plain: the script bytes are not inverted (written or read as they run).
// "-" as a file name means standard input or output.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fixtures/ScriptAssembler.h"

namespace {

bool ReadAll(const std::string& name, std::string* out)
{
    if (name == "-") {
        out->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteAll(const std::string& name, const void* data, size_t size)
{
    if (name == "-") {
        std::cout.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int Usage()
{
    std::fprintf(stderr, "usage: vnasm [-d] [--plain] IN OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool disassemble = false;
    bool plain = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-d") == 0) {
            disassemble = true;
        } else if (std::strcmp(argv[i], "--plain") == 0) {
            plain = true;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2) return Usage();
    std::string input;
    if (!ReadAll(files[0], &input)) {
        std::fprintf(stderr, "vnasm: cannot read %s\n", files[0].c_str());
        return 1;
    }
    if (disassemble) {
        std::vector<uint8_t> bytes(input.begin(), input.end());
        if (!plain) bytes = vnasm::Invert(std::move(bytes));
        const std::string source = vnasm::Disassemble(bytes);
        return WriteAll(files[1], source.data(), source.size()) ? 0 : 1;
    }
    vnasm::AssembleResult result = vnasm::Assemble(input);
    if (!result.ok) {
        std::fprintf(stderr, "vnasm: %s: %s\n", files[0].c_str(), result.error.c_str());
        return 1;
    }
    if (!plain) result.bytes = vnasm::Invert(std::move(result.bytes));
    if (!WriteAll(files[1], result.bytes.data(), result.bytes.size())) {
        std::fprintf(stderr, "vnasm: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
