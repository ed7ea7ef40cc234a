// The instruction set of the scenario scripts: opcode numbers and, per
// opcode, the layout of its fixed part.  One table serves the interpreter
// (which checks every instruction against its row before running it) and
// the script assembler and disassembler (which read and write instructions
// by it).
//
// An instruction is: opcode byte, length byte L of the fixed part (opcode
// and L included), operand bytes up to L, then an inline string for the
// opcodes that have one, whose length is one byte of the fixed part.  The
// next instruction follows the string.  Jump targets are byte offsets from
// the first byte of the script.  Multi-byte operands are little-endian.
#pragma once

#include <cstdint>
#include <string_view>

// Each value is both the byte stored in a script and the row index in OPCODE_LAYOUTS, so
// renumbering breaks existing scripts and the table alike. A new opcode needs its enumerator and
// its row at the same index. The gaps 31-32, 89-105, 108-109, 112-122 and 125 are filled there
// with empty rows.
enum Opcode : uint8_t {
    // The string length is at byte 3 and byte 2 holds no operand. With a fixed part of 4 and a
    // string of 5 bytes, the next instruction starts 9 bytes on.
    OP_TEXT = 0,
    // The shortest row together with the other operand-free ones: 2 bytes are read, but the
    // assembler writes 4.
    OP_END = 1,
    OP_NEXT_SCRIPT = 2,
    OP_SET_MODE = 3,
    // Operands 7 and 1 are stored as 04 08 07 00 01 00 00 00: opcode, length, the 16-bit value at
    // byte 2 and the 32-bit one at byte 4.
    OP_SET_VAR = 4,
    OP_ADD_VAR = 5,
    // The six comparisons from here to OP_IF_LE share one layout: two signed 32-bit values at
    // bytes 4 and 8 and the jump target at byte 12. Bytes 2 and 3 belong to no operand.
    OP_IF_EQ = 6,
    OP_IF_NE = 7,
    OP_IF_GT = 8,
    OP_IF_LT = 9,
    OP_IF_GE = 10,
    OP_IF_LE = 11,
    OP_SET_BLOCK = 12,
    // The target counts from the first byte of the script, not from this instruction, so inserting
    // bytes ahead of a target changes the value to be stored.
    OP_JUMP = 13,
    OP_WINDOW_FADE = 14,
    // The operand is signed, so a stored byte of 255 reads as -1.
    OP_BG = 15,
    OP_CG = 16,
    // The one operand sits at byte 6; bytes 2 to 5 are part of the fixed length but are not
    // described as operands.
    OP_RESTORE_SCENE = 17,
    OP_CHARA_LOAD = 18,
    OP_CHARA_SET = 19,
    OP_TRANSITION = 20,
    OP_SCREEN_EFFECT = 21,
    OP_FILL_LAYER = 22,
    OP_TINT = 23,
    // Bytes 5 to 7 are a gap between the three byte operands and the four 16-bit ones at 8 to 14;
    // the 32-bit operand at 16 ends exactly at the minimum length of 20.
    OP_MOVE_IMAGE = 24,
    // The byte operand at 8 is followed by a gap up to 12, so offsets have to be taken from the
    // row and not summed from operand sizes.
    OP_COPY_RECT = 25,
    OP_NEW_PICTURE = 26,
    OP_CHOICE = 27,
    OP_CHOICE_CLEAR = 28,
    // The string length is at byte 2 here, ahead of the target at byte 4. The string still follows
    // the whole fixed part: with a length of 8 and a string of 3 bytes the instruction takes 11.
    OP_CHOICE_ADD = 29,
    // The operand is at byte 3, not 2, as it also is for set_day, set_particle_level, eyecatch,
    // particles and nop_73.
    OP_UNLOCK_SCENE = 30,
    OP_SET_ROUTE_CLEAR = 33,
    OP_BGM_PLAY = 34,
    OP_BGM_STOP = 35,
    OP_BGM_FADE_OUT = 36,
    // The 32-bit operand fills bytes 4 to 7, which puts the string length at byte 8 and makes the
    // fixed part 9 bytes, against 8 for bgm_play with its length at byte 7.
    OP_BGM_FADE_IN = 37,
    OP_BGM_HALF_VOLUME = 38,
    OP_VOICE = 39,
    OP_SE_PLAY = 40,
    OP_SE_STOP = 41,
    OP_WAIT_VOICE = 42,
    OP_STOP_VOICE = 43,
    OP_SE_FADE_OUT = 44,
    OP_SE_LOOP = 45,
    // The load opcodes take their operand from byte 2, whereas OP_VOICE takes it from byte 3,
    // although both kinds have the string length at byte 7.
    OP_VOICE_LOAD = 46,
    OP_VOICE_LOAD_ALWAYS = 47,
    OP_SE_LOAD = 48,
    OP_VOICE_PLAY = 49,
    OP_SE_PLAY_LOADED = 50,
    OP_SET_DAY = 51,
    OP_SET_PARTICLE_LEVEL = 52,
    OP_EYECATCH = 53,
    OP_BACKUP_LAYER = 54,
    // The nop rows still describe operands, so these instructions keep their fixed length and
    // their values pass through the assembler and disassembler.
    OP_NOP_55 = 55,
    OP_NOP_56 = 56,
    OP_NOP_57 = 57,
    OP_SET_SAVE_BYTE = 58,
    // The signed operand is at byte 2 and the target at byte 4, so the instruction is half the
    // length of the comparisons above.
    OP_IF_ROUTE_CLEAR = 59,
    OP_ANIM_IMAGE = 60,
    // Thirteen operands in 32 bytes, the widest layout in the table; OP_ANIM_SET uses the same
    // one, so a change to either should be checked against the other.
    OP_ANIM_MOVE = 61,
    // The string length is at byte 8, after two 16-bit operands at 4 and 6, unlike OP_TEXT with
    // its length at byte 3.
    OP_SILENT_TEXT = 62,
    OP_PARTICLES = 63,
    OP_WINDOW_TYPE = 64,
    OP_PAGE_REDRAW = 65,
    OP_ANIM_SET = 66,
    OP_ANIM_ALPHA = 67,
    // The 32-bit operand at byte 4 comes before four single bytes at 8 to 11 in assembler order.
    OP_COLOR_FADE = 68,
    OP_WAIT = 69,
    OP_ANIM_RESET = 70,
    OP_ANIM_START = 71,
    OP_ANIM_WAVE = 72,
    OP_NOP_73 = 73,
    OP_CHARA_FACE = 74,
    OP_SLOT_ANIMATION = 75,
    OP_PAGE_CLEAR = 76,
    OP_PAGE_FADE = 77,
    OP_EYECATCH2 = 78,
    OP_WINDOW_HIDE = 79,
    OP_SHAKE = 80,
    OP_SHAKE_STOP = 81,
    OP_OVERLAY = 82,
    OP_OVERLAY_STOP = 83,
    OP_WAIT_CLICK = 84,
    OP_ANIM_PARAMS = 85,
    OP_ANIM_CLEAR = 86,
    OP_SET_SYSTEM_BYTE = 87,
    // Has the same layout as OP_ANIM_IMAGE: a signed byte at 2 and the string length at 3.
    OP_ANIM_IMAGE_CHARA = 88,
    OP_MARK_START = 106,
    OP_MARK_STOP = 107,
    OP_MOTION_START = 110,
    OP_MOTION_STOP = 111,
    OP_ZOOM_STILL = 123,
    // The first operand is at byte 3, and byte 2 is not described; eight 16-bit operands follow
    // from byte 4 and a 32-bit one at byte 20.
    OP_ZOOM = 124,
    OP_FLASH = 126,
    OP_WAIT_SE = 127,
};

// One more than the highest opcode, 127. It sizes the table and bounds its lookups, so both must
// grow together if a higher number is added.
constexpr int OPCODE_COUNT = 128;

// How an operand is stored in the fixed part.  OPERAND_TARGET is a 32-bit
// jump target (an offset from the script start).
enum OperandType : uint8_t {
    OPERAND_U8,
    OPERAND_S8,
    OPERAND_U16,
    OPERAND_S16,
    OPERAND_I32,
    // Takes four bytes like OPERAND_I32, but stays a separate type so that tools can tell a
    // position in the script from a plain number.
    OPERAND_TARGET,
};

struct OperandField {
    // Counted from the opcode byte at 0; since the length byte is at 1, the lowest valid offset is
    // 2.
    uint8_t offset;
    OperandType type;
};

// Set by anim_move and anim_set. A row with more initializers than this does not compile.
constexpr int OPCODE_MAX_OPERANDS = 13;

struct OpcodeLayout {
    const char* name;        // the assembler's mnemonic; null: unassigned opcode
    // A lower bound, not the length of a given instruction: the length byte in the script says
    // where the fixed part ends, and the string begins there.
    uint8_t minLength;       // bytes of the fixed part the opcode reads
    // Zero can stand for no string because byte 0 is the opcode. The length is a single byte, so a
    // string has at most 255 bytes.
    uint8_t stringLengthAt;  // byte of the fixed part holding the string length; 0: no string
    uint8_t operandCount;
    // Only the first operandCount entries count. The rest are zero-filled and would look like a
    // byte operand at offset 0, so loops must stop at the count.
    OperandField operands[OPCODE_MAX_OPERANDS];
};

constexpr int OperandSize(OperandType type)
{
    switch (type) {
    case OPERAND_U8:
    case OPERAND_S8: return 1;
    case OPERAND_U16:
    case OPERAND_S16: return 2;
    case OPERAND_I32:
    case OPERAND_TARGET: return 4;
    }
    // Reached only by a value outside the enumeration; the switch covers every declared type.
    return 0;
}

namespace opcode_layout_detail {

using enum OperandType;

// The null name is what marks the row as unassigned. Its zero lengths carry no meaning and should
// not be used before IsKnownOpcode has been asked.
constexpr OpcodeLayout None() { return {nullptr, 0, 0, 0, {}}; }

}  // namespace opcode_layout_detail

// Row per opcode.  Operand lists are in assembler order; a string, when the
// opcode has one, comes after them.
constexpr OpcodeLayout OPCODE_LAYOUTS[OPCODE_COUNT] = {
    /* 0 */ {"text", 4, 3, 0, {}},
    /* 1 */ {"end", 2, 0, 0, {}},
    /* 2 */ {"next_script", 4, 3, 0, {}},
    /* 3 */ {"set_mode", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 4 */ {"set_var", 8, 0, 2, {{2, OPERAND_U16}, {4, OPERAND_I32}}},
    /* 5 */ {"add_var", 8, 0, 2, {{2, OPERAND_U16}, {4, OPERAND_I32}}},
    /* 6 */ {"if_eq", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 7 */ {"if_ne", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 8 */ {"if_gt", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 9 */ {"if_lt", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 10 */ {"if_ge", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 11 */ {"if_le", 16, 0, 3, {{4, OPERAND_I32}, {8, OPERAND_I32}, {12, OPERAND_TARGET}}},
    /* 12 */ {"set_block", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 13 */ {"jump", 8, 0, 1, {{4, OPERAND_TARGET}}},
    /* 14 */ {"window_fade", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 15 */ {"bg", 4, 3, 1, {{2, OPERAND_S8}}},
    /* 16 */ {"cg", 4, 3, 1, {{2, OPERAND_S8}}},
    /* 17 */ {"restore_scene", 8, 0, 1, {{6, OPERAND_S16}}},
    /* 18 */ {"chara_load", 4, 3, 1, {{2, OPERAND_U8}}},
    /* 19 */ {"chara_set", 8, 0, 4, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}}},
    /* 20 */ {"transition", 8, 0, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 21 */ {"screen_effect", 8, 0, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 22 */ {"fill_layer", 8, 0, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 23 */ {"tint", 8, 0, 4, {{4, OPERAND_U8}, {5, OPERAND_U8}, {6, OPERAND_U8}, {7, OPERAND_U8}}},
    /* 24 */ {"move_image", 20, 0, 8,
              {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_U8}, {8, OPERAND_S16}, {10, OPERAND_S16},
               {12, OPERAND_S16}, {14, OPERAND_S16}, {16, OPERAND_I32}}},
    /* 25 */ {"copy_rect", 20, 0, 8,
              {{2, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_U8}, {12, OPERAND_S16},
               {14, OPERAND_S16}, {16, OPERAND_S16}, {18, OPERAND_S16}}},
    /* 26 */ {"new_picture", 8, 0, 3, {{2, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}}},
    /* 27 */ {"choice", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 28 */ {"choice_clear", 2, 0, 0, {}},
    /* 29 */ {"choice_add", 8, 2, 1, {{4, OPERAND_TARGET}}},
    /* 30 */ {"unlock_scene", 4, 0, 1, {{3, OPERAND_U8}}},
    /* 31 */ opcode_layout_detail::None(),
    /* 32 */ opcode_layout_detail::None(),
    /* 33 */ {"set_route_clear", 3, 0, 1, {{2, OPERAND_S8}}},
    /* 34 */ {"bgm_play", 8, 7, 1, {{3, OPERAND_U8}}},
    /* 35 */ {"bgm_stop", 2, 0, 0, {}},
    /* 36 */ {"bgm_fade_out", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 37 */ {"bgm_fade_in", 9, 8, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 38 */ {"bgm_half_volume", 2, 0, 0, {}},
    /* 39 */ {"voice", 8, 7, 1, {{3, OPERAND_U8}}},
    /* 40 */ {"se_play", 8, 7, 2, {{2, OPERAND_U8}, {3, OPERAND_U8}}},
    /* 41 */ {"se_stop", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 42 */ {"wait_voice", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 43 */ {"stop_voice", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 44 */ {"se_fade_out", 8, 0, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 45 */ {"se_loop", 9, 8, 3, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 46 */ {"voice_load", 8, 7, 1, {{2, OPERAND_U8}}},
    /* 47 */ {"voice_load_always", 8, 7, 1, {{2, OPERAND_U8}}},
    /* 48 */ {"se_load", 8, 7, 1, {{2, OPERAND_U8}}},
    /* 49 */ {"voice_play", 4, 0, 2, {{2, OPERAND_U8}, {3, OPERAND_U8}}},
    /* 50 */ {"se_play_loaded", 4, 0, 2, {{2, OPERAND_U8}, {3, OPERAND_U8}}},
    /* 51 */ {"set_day", 4, 0, 1, {{3, OPERAND_S8}}},
    /* 52 */ {"set_particle_level", 4, 0, 1, {{3, OPERAND_U8}}},
    /* 53 */ {"eyecatch", 4, 0, 1, {{3, OPERAND_U8}}},
    /* 54 */ {"backup_layer", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 55 */ {"nop_55", 12, 0, 2, {{4, OPERAND_I32}, {8, OPERAND_I32}}},
    /* 56 */ {"nop_56", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 57 */ {"nop_57", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 58 */ {"set_save_byte", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 59 */ {"if_route_clear", 8, 0, 2, {{2, OPERAND_S8}, {4, OPERAND_TARGET}}},
    /* 60 */ {"anim_image", 4, 3, 1, {{2, OPERAND_S8}}},
    /* 61 */ {"anim_move", 32, 0, 13,
              {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16},
               {10, OPERAND_S16}, {12, OPERAND_S16}, {14, OPERAND_S16}, {16, OPERAND_S16}, {18, OPERAND_S16},
               {20, OPERAND_I32}, {24, OPERAND_I32}, {28, OPERAND_I32}}},
    /* 62 */ {"silent_text", 9, 8, 2, {{4, OPERAND_S16}, {6, OPERAND_S16}}},
    /* 63 */ {"particles", 4, 0, 1, {{3, OPERAND_U8}}},
    /* 64 */ {"window_type", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 65 */ {"page_redraw", 2, 0, 0, {}},
    /* 66 */ {"anim_set", 32, 0, 13,
              {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16},
               {10, OPERAND_S16}, {12, OPERAND_S16}, {14, OPERAND_S16}, {16, OPERAND_S16}, {18, OPERAND_S16},
               {20, OPERAND_I32}, {24, OPERAND_I32}, {28, OPERAND_I32}}},
    /* 67 */ {"anim_alpha", 16, 0, 4, {{2, OPERAND_U8}, {4, OPERAND_I32}, {8, OPERAND_S16}, {12, OPERAND_I32}}},
    /* 68 */ {"color_fade", 12, 0, 6,
              {{2, OPERAND_U8}, {4, OPERAND_I32}, {8, OPERAND_U8}, {9, OPERAND_U8}, {10, OPERAND_U8},
               {11, OPERAND_U8}}},
    /* 69 */ {"wait", 8, 0, 2, {{2, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 70 */ {"anim_reset", 2, 0, 0, {}},
    /* 71 */ {"anim_start", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 72 */ {"anim_wave", 3, 0, 1, {{2, OPERAND_S8}}},
    /* 73 */ {"nop_73", 4, 0, 1, {{3, OPERAND_U8}}},
    /* 74 */ {"chara_face", 8, 0, 3, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 75 */ {"slot_animation", 8, 0, 3, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 76 */ {"page_clear", 2, 0, 0, {}},
    /* 77 */ {"page_fade", 8, 0, 1, {{4, OPERAND_I32}}},
    /* 78 */ {"eyecatch2", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 79 */ {"window_hide", 2, 0, 0, {}},
    /* 80 */ {"shake", 12, 0, 4, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {8, OPERAND_I32}}},
    /* 81 */ {"shake_stop", 2, 0, 0, {}},
    /* 82 */ {"overlay", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 83 */ {"overlay_stop", 2, 0, 0, {}},
    /* 84 */ {"wait_click", 2, 0, 0, {}},
    /* 85 */ {"anim_params", 10, 0, 3, {{2, OPERAND_U8}, {4, OPERAND_I32}, {8, OPERAND_S16}}},
    /* 86 */ {"anim_clear", 3, 0, 1, {{2, OPERAND_S8}}},
    /* 87 */ {"set_system_byte", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 88 */ {"anim_image_chara", 4, 3, 1, {{2, OPERAND_S8}}},
    /* 89 */ opcode_layout_detail::None(),
    /* 90 */ opcode_layout_detail::None(),
    /* 91 */ opcode_layout_detail::None(),
    /* 92 */ opcode_layout_detail::None(),
    /* 93 */ opcode_layout_detail::None(),
    /* 94 */ opcode_layout_detail::None(),
    /* 95 */ opcode_layout_detail::None(),
    /* 96 */ opcode_layout_detail::None(),
    /* 97 */ opcode_layout_detail::None(),
    /* 98 */ opcode_layout_detail::None(),
    /* 99 */ opcode_layout_detail::None(),
    /* 100 */ opcode_layout_detail::None(),
    /* 101 */ opcode_layout_detail::None(),
    /* 102 */ opcode_layout_detail::None(),
    /* 103 */ opcode_layout_detail::None(),
    /* 104 */ opcode_layout_detail::None(),
    /* 105 */ opcode_layout_detail::None(),
    /* 106 */ {"mark_start", 16, 0, 7,
               {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16},
                {10, OPERAND_S16}, {12, OPERAND_I32}}},
    /* 107 */ {"mark_stop", 3, 0, 1, {{2, OPERAND_U8}}},
    /* 108 */ opcode_layout_detail::None(),
    /* 109 */ opcode_layout_detail::None(),
    /* 110 */ {"motion_start", 20, 0, 9,
               {{2, OPERAND_S8}, {3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16},
                {10, OPERAND_S16}, {12, OPERAND_S16}, {14, OPERAND_S16}, {16, OPERAND_I32}}},
    /* 111 */ {"motion_stop", 3, 0, 1, {{2, OPERAND_S8}}},
    /* 112 */ opcode_layout_detail::None(),
    /* 113 */ opcode_layout_detail::None(),
    /* 114 */ opcode_layout_detail::None(),
    /* 115 */ opcode_layout_detail::None(),
    /* 116 */ opcode_layout_detail::None(),
    /* 117 */ opcode_layout_detail::None(),
    /* 118 */ opcode_layout_detail::None(),
    /* 119 */ opcode_layout_detail::None(),
    /* 120 */ opcode_layout_detail::None(),
    /* 121 */ opcode_layout_detail::None(),
    /* 122 */ opcode_layout_detail::None(),
    /* 123 */ {"zoom_still", 12, 0, 4, {{4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16}, {10, OPERAND_S16}}},
    /* 124 */ {"zoom", 24, 0, 10,
               {{3, OPERAND_U8}, {4, OPERAND_S16}, {6, OPERAND_S16}, {8, OPERAND_S16}, {10, OPERAND_S16},
                {12, OPERAND_S16}, {14, OPERAND_S16}, {16, OPERAND_S16}, {18, OPERAND_S16}, {20, OPERAND_I32}}},
    /* 125 */ opcode_layout_detail::None(),
    /* 126 */ {"flash", 8, 0, 3, {{2, OPERAND_U8}, {3, OPERAND_U8}, {4, OPERAND_I32}}},
    /* 127 */ {"wait_se", 3, 0, 1, {{2, OPERAND_U8}}},
};

// Whether the opcode byte names an instruction (values of 128 and more and
// the unassigned ones do not).
constexpr bool IsKnownOpcode(unsigned opcode)
{
    // The range test must come first, as it keeps the index inside the table. The parameter is
    // unsigned, so a negative number converts to a large one and is refused too.
    return opcode < OPCODE_COUNT && OPCODE_LAYOUTS[opcode].name != nullptr;
}

// The fixed length the assembler writes: what the opcode reads, and at
// least the opcode, length and two operand bytes.
constexpr uint8_t CanonicalLength(const OpcodeLayout& layout)
{
    // For example end goes from 2 to 4 and set_mode from 3 to 4, while bgm_fade_in stays at 9.
    // Rows of 4 or more are written unchanged, with no rounding up.
    return layout.minLength < 4 ? 4 : layout.minLength;
}

// The opcode of a mnemonic, or -1.
constexpr int FindOpcode(std::string_view name)
{
    for (int op = 0; op < OPCODE_COUNT; ++op) {
        // The null test guards the comparison, since building a string_view from a null pointer is
        // undefined. The match is exact and case-sensitive.
        if (OPCODE_LAYOUTS[op].name && name == OPCODE_LAYOUTS[op].name) return op;
    }
    // Opcode 0 is a real result, so callers must test for a negative value and not for zero.
    return -1;
}

// Every operand and the string length byte lie inside the minimum length.
constexpr bool LayoutsAreConsistent()
{
    // Checks bounds only: overlapping operands, a wrong operandCount or a duplicate name pass
    // unnoticed.
    for (const OpcodeLayout& layout : OPCODE_LAYOUTS) {
        if (!layout.name) continue;
        // Even an instruction without operands has its opcode and length bytes.
        if (layout.minLength < 2) return false;
        // The position is zero-based, so it must be strictly below the length: byte 8 in a 9-byte
        // part is the last one allowed.
        if (layout.stringLengthAt && layout.stringLengthAt >= layout.minLength) return false;
        for (int i = 0; i < layout.operandCount; ++i) {
            const OperandField& field = layout.operands[i];
            // The end of an operand may equal the length: in move_image 16 + 4 = 20 passes, while
            // the same operand at 17 would be refused.
            if (field.offset < 2 || field.offset + OperandSize(field.type) > layout.minLength) return false;
        }
    }
    return true;
}
// Evaluated at compile time, so a row that breaks these bounds stops the build.
static_assert(LayoutsAreConsistent());
// Two samples tie names to numbers. If a row is dropped, the later ones move up: wait_se would be
// found at 126 and no longer match 127. Two rows swapped elsewhere are not noticed.
static_assert(FindOpcode("wait_se") == OP_WAIT_SE && FindOpcode("anim_move") == OP_ANIM_MOVE);
