/*
 * Wraps the CPUID instruction so that callers need no checks of their own: CpuId asks HasCpuId
 * first, and every failure ends in zeroed outputs, where a feature test finds no bit set.
 */
#include "platform/Cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {

bool HasCpuId()
{
#if defined(__x86_64__)
    return true;  // every 64-bit x86 processor has it
#elif defined(__i386__)
    // Try to flip the ID bit (bit 21) of EFLAGS.
    uint32_t before = 0;
    uint32_t after = 0;
    // The first pop leaves the original flags in before, and the last push and pop put them back.
    // A bit that refuses to flip reads the same both times, so the XOR below gives 0.
    __asm__ volatile(
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %1\n\t"
        "pushl %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %1\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
    return ((before ^ after) & 0x200000u) != 0;
#else
    return false;
#endif
}

bool CpuId(uint32_t function, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    bool ok = false;
#if defined(__i386__) || defined(__x86_64__)
    if (HasCpuId()) {
        ok = __get_cpuid(function, &a, &b, &c, &d) != 0;
    }
#else
    (void)function;
#endif
    if (!ok) {
        a = b = c = d = 0;
    }
    *eax = a;
    *ebx = b;
    *ecx = c;
    *edx = d;
    return ok;
}

}  // namespace platform
