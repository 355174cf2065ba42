// The pixel-order exports of the hue families that check pointers and size only, one line each
// (after the row kernels have been compiled for every target):
//
//   ZYL_HUE_PIXELS_EXPORT(RGBToHSV_16u_C3R, uint16_t, RgbToHsv16uC3, PixelsByElements)
//   ZYL_HUE_EXPORT(RGBToLab_8u16u_C3R, uint8_t, uint16_t, RgbToLab8u16uRow, PixelsByBytes)
//
// Pointers, then size (the subsystem's order); then the rows, by byte steps used as given
// (PixelsByBytes) or shifted down to whole elements (PixelsByElements). ZYL_HUE_EXPORT takes
// source and destination element types of their own.
#ifndef ZYLCC_SRC_HUE_HUE_EXPORT_H_
#define ZYLCC_SRC_HUE_HUE_EXPORT_H_

#include "hue/hue_frame.h"
#include "simd/dispatch.h"

#define ZYL_HUE_EXPORT(Stem, S, D, Row, Side)                                            \
  HWY_EXPORT(Row);                                                                       \
  Status ZYL_CALL Stem(const S* src, int srcStep, D* dst, int dstStep, ImageSize size) { \
    ZYL_CHECKS(HueChecks(src, dst, size));                                               \
    HueRowsLoop(ZYL_DISPATCH(Row), Side(src, srcStep), Side(dst, dstStep), size);        \
    return StatusOk;                                                                     \
  }
#define ZYL_HUE_PIXELS_EXPORT(Stem, T, Row, Side) ZYL_HUE_EXPORT(Stem, T, T, Row, Side)

#endif  // ZYLCC_SRC_HUE_HUE_EXPORT_H_
