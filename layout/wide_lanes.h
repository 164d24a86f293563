#pragma once

// Whether the processor runs AVX, for the kernels that take eight floats or
// four doubles in one register where it does (built with GCC or Clang for
// x86 with SSE2; elsewhere never).
#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)
#define LAYOUT_WIDE_LANES 1
#define LAYOUT_AVX __attribute__((target("avx")))
inline bool wideLanesAvailable() { return __builtin_cpu_supports("avx"); }
#else
inline bool wideLanesAvailable() { return false; }
#endif
