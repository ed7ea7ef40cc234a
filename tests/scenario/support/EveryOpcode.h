// Assembler source that holds every opcode once, with operand values that
// exercise each field's width and sign; jump targets point at a label.
#pragma once

#include <string>

#include "scenario/Opcodes.h"

// skipFlow leaves out the instructions that leave the script or change its
// course (end, next_script, set_mode and the jumps), for a source that is
// to run from top to bottom.
inline std::string EveryOpcodeSource(bool skipFlow, int seed = 1)
{
    std::string source = "top:\n";
    for (int op = 0; op < OPCODE_COUNT; ++op) {
        const OpcodeLayout& layout = OPCODE_LAYOUTS[op];
        if (!layout.name) continue;
        bool flow = op == OP_END || op == OP_NEXT_SCRIPT || op == OP_SET_MODE || op == OP_JUMP;
        for (int k = 0; k < layout.operandCount; ++k) flow = flow || layout.operands[k].type == OPERAND_TARGET;
        if (skipFlow && flow) continue;
        source += std::string("    ") + layout.name;
        for (int k = 0; k < layout.operandCount; ++k) {
            const int v = (op * 7 + k * 13 + seed) % 100;
            switch (layout.operands[k].type) {
            case OPERAND_U8: source += " " + std::to_string(skipFlow ? 0 : 200 + v % 56); break;
            case OPERAND_S8: source += " " + std::to_string(skipFlow ? 0 : -v); break;
            case OPERAND_U16: source += " " + std::to_string(skipFlow ? 0 : 60000 + v); break;
            case OPERAND_S16: source += " " + std::to_string(skipFlow ? 0 : -30000 - v); break;
            case OPERAND_I32: source += " " + std::to_string(skipFlow ? 0 : -2000000000 - v); break;
            case OPERAND_TARGET: source += " @top"; break;
            }
        }
        if (layout.stringLengthAt) source += skipFlow ? " \"none.bmp\"" : " \"名字 a\\\"b\\\\c\"";
        source += "\n";
    }
    return source;
}
