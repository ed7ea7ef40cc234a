// A pixel as eight hexadecimal digits, for the messages of failed
// comparisons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string Hex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}
