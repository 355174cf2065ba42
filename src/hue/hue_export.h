// The pixel-order exports of the hue families that check pointers and size only, one line each
// (after the row kernels have been compiled for every target):
//
//   ZYL_HUE_PIXELS_EXPORT(RGBToHSV_16u_C3R, uint16_t, RgbToHsv16uC3, PixelsByElements)
//
// Pointers, then size (the subsystem's order); then the rows, by byte steps used as given
// (PixelsByBytes) or shifted down to whole elements (PixelsByElements).
#ifndef ZYLCC_SRC_HUE_HUE_EXPORT_H_
#define ZYLCC_SRC_HUE_HUE_EXPORT_H_

#include "hue/hue_frame.h"
#include "simd/dispatch.h"

#define ZYL_HUE_PIXELS_EXPORT(Stem, T, Row, Side)                                        \
  HWY_EXPORT(Row);                                                                       \
  Status ZYL_CALL Stem(const T* src, int srcStep, T* dst, int dstStep, ImageSize size) { \
    ZYL_CHECKS(HueChecks(src, dst, size));                                               \
    HueRowsLoop(ZYL_DISPATCH(Row), Side(src, srcStep), Side(dst, dstStep), size);        \
    return StatusOk;                                                                     \
  }

#endif  // ZYLCC_SRC_HUE_HUE_EXPORT_H_
