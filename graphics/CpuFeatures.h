// What the processor offers beyond the x86-64 baseline, decided once, and
// the brackets around code compiled for AVX2 or AVX-512.  Code between
// VN_BEGIN_AVX2 and VN_END_AVX2 may run only where CpuHasAvx2() is true,
// code between VN_BEGIN_AVX512 and VN_END_AVX512 only where CpuHasAvx512()
// is, and neither calls anything from the standard library (whose
// functions must not be compiled for a wider instruction set than the rest
// of the program).
#pragma once

bool CpuHasAvx2();
// The foundation, byte and word, and doubleword and quadword AVX-512
// instructions, with the system saving the registers they use.
bool CpuHasAvx512();

#if defined(__clang__)
#define VN_BEGIN_AVX2 _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define VN_END_AVX2 _Pragma("clang attribute pop")
#else
#define VN_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define VN_END_AVX2 _Pragma("GCC pop_options")
#endif

// GCC's AVX-512 intrinsics start some results from deliberately undefined
// registers, which its flow analysis reports as maybe uninitialized once
// they are inlined: that warning is off inside the bracket.
#if defined(__clang__)
#define VN_BEGIN_AVX512 \
    _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx512bw,avx512dq,avx2\"))), apply_to = function)")
#define VN_END_AVX512 _Pragma("clang attribute pop")
#else
#define VN_BEGIN_AVX512                                                                                   \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512dq,avx2\")")                \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define VN_END_AVX512 _Pragma("GCC diagnostic pop") _Pragma("GCC pop_options")
#endif
