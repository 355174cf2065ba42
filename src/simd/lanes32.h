// The exports of the pixel-order families whose rows run through simd/lanes32-inl.h (Photo YCC,
// XYZ): one line each, after the row kernels have been compiled for every target.
//
//   ZYL_LANES32_ROWS(RgbToXyzRow8u, Forward8, uint8_t)           // per target: ...C3, ...AC4
//   ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_8u_C3R, uint8_t, RgbToXyzRow8uC3)   // once
//
// The export checks its two pointers, then the size, resolves the kernel once and loops the rows
// with steps shifted down to whole elements.
#ifndef ZYLCC_SRC_SIMD_LANES32_H_
#define ZYLCC_SRC_SIMD_LANES32_H_

#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"

// Row kernels Name##C3 and Name##AC4 of a rule (inside the per-target namespace).
#define ZYL_LANES32_ROWS(Name, Rule, T)                     \
  void Name##C3(const T* src, T* dst, std::size_t width) {  \
    RowInLanes32<3>(Rule(), src, dst, width);               \
  }                                                         \
  void Name##AC4(const T* src, T* dst, std::size_t width) { \
    RowInLanes32<4>(Rule(), src, dst, width);               \
  }

// zyl::Stem for the public prototype Status(const T*, int, T*, int, ImageSize).
#define ZYL_ELEMENT_ROWS_EXPORT(Stem, T, Row)                                            \
  HWY_EXPORT(Row);                                                                       \
  Status ZYL_CALL Stem(const T* src, int srcStep, T* dst, int dstStep, ImageSize size) { \
    ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));                                    \
    ElementRowsLoop(ZYL_DISPATCH(Row), src, srcStep, dst, dstStep, size);                \
    return StatusOk;                                                                     \
  }

#endif  // ZYLCC_SRC_SIMD_LANES32_H_
