/*
 * Reports whether the processor can run AVX2 or AVX-512 code; on targets other than x86 both
 * answers are false.
 */
#include "graphics/CpuFeatures.h"

bool CpuHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
#else
    return false;
#endif
}

bool CpuHasAvx512()
{
#if defined(__x86_64__) || defined(__i386__)
    // All three subsets must be present; the static keeps the first call's answer.
    static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512dq");
    return supported;
#else
    return false;
#endif
}
