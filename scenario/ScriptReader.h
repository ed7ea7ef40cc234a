// Reading the operands of one script instruction.  The interpreter checks
// an instruction against its layout (scenario/Opcodes.h) before a handler
// runs, so the handlers read any byte of the fixed part and the inline
// string without checks of their own.
#pragma once

#include <cstdint>
#include <cstring>

#include "scenario/Opcodes.h"

namespace script {

inline uint8_t U8(const uint8_t* ins, int at) { return ins[at]; }
inline int8_t S8(const uint8_t* ins, int at) { return static_cast<int8_t>(ins[at]); }
inline uint16_t U16(const uint8_t* ins, int at)
{
    return static_cast<uint16_t>(ins[at] | (ins[at + 1] << 8));
}
inline int16_t S16(const uint8_t* ins, int at) { return static_cast<int16_t>(U16(ins, at)); }
inline uint32_t U32(const uint8_t* ins, int at)
{
    return static_cast<uint32_t>(ins[at]) | (static_cast<uint32_t>(ins[at + 1]) << 8) |
           (static_cast<uint32_t>(ins[at + 2]) << 16) | (static_cast<uint32_t>(ins[at + 3]) << 24);
}
inline int32_t I32(const uint8_t* ins, int at) { return static_cast<int32_t>(U32(ins, at)); }

// The words w1, w2, w3 at bytes 4, 8 and 12.
inline int32_t W1(const uint8_t* ins) { return I32(ins, 4); }
inline int32_t W2(const uint8_t* ins) { return I32(ins, 8); }
inline int32_t W3(const uint8_t* ins) { return I32(ins, 12); }

// Length of the fixed part.
inline uint8_t FixedLength(const uint8_t* ins) { return ins[1]; }

// Length of the inline string (0 for opcodes without one).
inline uint8_t StringLength(const uint8_t* ins)
{
    const uint8_t at = OPCODE_LAYOUTS[ins[0] & 0x7F].stringLengthAt;
    return at ? ins[at] : 0;
}

// The inline string, right after the fixed part (not terminated).
inline const char* StringBytes(const uint8_t* ins) { return reinterpret_cast<const char*>(ins + ins[1]); }

// Copies the inline string into a fixed field of size bytes: at most
// size - 1 bytes, stopping at a zero byte, always terminated.
inline void CopyString(const uint8_t* ins, char* field, size_t size)
{
    if (size == 0) return;
    size_t n = StringLength(ins);
    const char* src = StringBytes(ins);
    const void* nul = std::memchr(src, 0, n);
    if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - src);
    if (n > size - 1) n = size - 1;
    std::memcpy(field, src, n);
    std::memset(field + n, 0, size - n);
}

// The instruction after this one: fixed part plus inline string.
inline uint8_t* Next(uint8_t* ins) { return ins + FixedLength(ins) + StringLength(ins); }

}  // namespace script
