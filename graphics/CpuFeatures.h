// What the processor offers beyond the x86-64 baseline, decided once, and
// the brackets around code compiled for AVX2.  Code between VN_BEGIN_AVX2
// and VN_END_AVX2 may run only where CpuHasAvx2() is true, and calls
// nothing from the standard library (whose functions must not be compiled
// for a wider instruction set than the rest of the program).
#pragma once

bool CpuHasAvx2();

#if defined(__clang__)
#define VN_BEGIN_AVX2 _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define VN_END_AVX2 _Pragma("clang attribute pop")
#else
#define VN_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define VN_END_AVX2 _Pragma("GCC pop_options")
#endif
