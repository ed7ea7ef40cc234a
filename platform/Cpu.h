// Processor identification: the CPUID instruction on x86.  Elsewhere the
// processor reports no CPUID and the engine takes its plain paths.
#pragma once

#include <cstdint>

namespace platform {

// True when the processor has the CPUID instruction (the ID bit of the
// flags register can be flipped).
bool HasCpuId();

// Runs CPUID with the given function; false (and zeros) without CPUID or
// when the function is above the highest one the processor knows.
bool CpuId(uint32_t function, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx);

// Feature bits of function 1, register EDX.
constexpr uint32_t CPUID_EDX_CMOV = 1u << 15;
constexpr uint32_t CPUID_EDX_MMX = 1u << 23;

}  // namespace platform
