#pragma once

// Whether the processor runs AVX, for the kernels that take eight floats or
// four doubles in one register where it does, and AVX-512, for those that
// take sixteen floats or sixty-four bytes (built with GCC or Clang for x86
// with SSE2; elsewhere never). Their files are built without contracting a
// product and a sum into one instruction, which AVX-512 has: the lanes
// give the bits of the four-lane forms.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)
#define LAYOUT_WIDE_LANES 1
#define LAYOUT_AVX __attribute__((target("avx")))
#define LAYOUT_AVX512 __attribute__((target("avx512f")))
#define LAYOUT_AVX512BW __attribute__((target("avx512f,avx512bw")))
inline bool wideLanesAvailable() { return __builtin_cpu_supports("avx"); }
inline bool widestLanesAvailable() { return __builtin_cpu_supports("avx512f"); }
// AVX-512 with its byte and 16-bit lanes, for the hop counts' masked stores.
inline bool byteLanesAvailable()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
inline bool wideLanesAvailable() { return false; }
inline bool widestLanesAvailable() { return false; }
inline bool byteLanesAvailable() { return false; }
#endif
