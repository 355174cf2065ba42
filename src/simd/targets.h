// The vector targets the library is compiled for. One CMake interface target (zylcc_simd)
// gives the library, the tests and the benchmarks the same Highway configuration, so a test can
// only ask for a target the library has; this header stops the build if that set ever changes
// (a new compiler flag, another Highway version), because the tests' per-target runs and the
// benchmarks' target names are written for it.
#ifndef ZYLCC_SRC_SIMD_TARGETS_H_
#define ZYLCC_SRC_SIMD_TARGETS_H_

#include "hwy/highway.h"

#if defined(HWY_COMPILE_ONLY_STATIC)
// The Windows DLL: one static target for the AVX level, called directly.
#if HWY_STATIC_TARGET != HWY_SSE4
#error "the Windows build expects Highway's SSE4 target as its one static target"
#endif
#else
// x86-64-v2 baseline without AES and carry-less multiply (HWY_DISABLE_PCLMUL_AES): SSE4 is the
// baseline target, AVX2 and AVX-512 are chosen at run time.
#if HWY_TARGETS != (HWY_SSE4 | HWY_AVX2 | HWY_AVX3)
#error "Highway's compiled target set changed: expected exactly SSE4, AVX2 and AVX3"
#endif
#endif

#endif  // ZYLCC_SRC_SIMD_TARGETS_H_
