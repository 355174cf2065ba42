// YCbCr to RGB and BGR (BT.601 and 709CSC studio range): the nine layouts, their row kernels and
// exports. Each row kernel names its block size, its block form and its finishing form; the plan
// of a row is shared with the YUV family (linear/to_rgb_forms-inl.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/ycbcr_to_rgb.cc"
#include "linear/ycbcr_to_rgb.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "linear/to_rgb_forms-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using to_rgb::C3Out;
using to_rgb::C4Out;
using to_rgb::HighHalfRow;
using to_rgb::PixelsIn;
using to_rgb::PlanesIn;
using to_rgb::PlanesOut;

// BGR 709CSC from planes: form C in 16-pixel blocks and, one pixel at a time, after them.
void RowBgr709P3C3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                   size_t width) {
  HighHalfRow<16, kYcbcr709SixteenthsGreenAdded>(kYcbcr709SixteenthsGreenAdded, PlanesIn{y, cb, cr},
                                                 C3Out<true>{dst}, width);
}

// BGR 709CSC with alpha from planes: form B (709CSC) in blocks of 16 and one of 8, and after them.
void RowBgr709P3C4(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                   size_t width, uint8_t alpha) {
  HighHalfRow<8, kYcbcr709Sixteenths>(kYcbcr709Sixteenths, PlanesIn{y, cb, cr},
                                      C4Out<true>{dst, alpha}, width);
}

// BGR from planes: form A in blocks of 16 and one of 8, form E for the last width % 8 pixels.
void RowBgrP3C3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                size_t width) {
  HighHalfRow<8, kYcbcr601Eighths>(kYcbcr601Q16Rounded, PlanesIn{y, cb, cr}, C3Out<true>{dst},
                                   width);
}

// BGR with alpha from planes: form B (BT.601) in blocks of 16 and one of 8, and after them.
void RowBgrP3C4(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst, size_t width,
                uint8_t alpha) {
  HighHalfRow<8, kYcbcr601Sixteenths>(kYcbcr601Sixteenths, PlanesIn{y, cb, cr},
                                      C4Out<true>{dst, alpha}, width);
}

// RGB from four-byte pixels, byte 3 kept: form F with k = 0 for every pixel.
void RowRgbAC4(const uint8_t* src, uint8_t* dst, size_t width) {
  to_rgb::Q16RowAC4<kYcbcr601Q16Floor>(src, dst, width);
}

// RGB from three-byte pixels: form A in blocks of 16 and one of 8, form E for the last
// width % 8 pixels.
void RowRgbC3(const uint8_t* src, uint8_t* dst, size_t width) {
  HighHalfRow<8, kYcbcr601Eighths>(kYcbcr601Q16Rounded, PixelsIn<3>{src}, C3Out<false>{dst}, width);
}

// RGB from planes: form A in blocks of 16 and one of 8, form E for the last width % 8 pixels.
void RowRgbP3C3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                size_t width) {
  HighHalfRow<8, kYcbcr601Eighths>(kYcbcr601Q16Rounded, PlanesIn{y, cb, cr}, C3Out<false>{dst},
                                   width);
}

// RGB with alpha from planes: form B (BT.601) in blocks of 8, form E for the last width % 8.
void RowRgbP3C4(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst, size_t width,
                uint8_t alpha) {
  HighHalfRow<8, kYcbcr601Sixteenths>(kYcbcr601Q16Rounded, PlanesIn{y, cb, cr},
                                      C4Out<false>{dst, alpha}, width);
}

// RGB planes from planes: form D in blocks of 16 or 8 and then one of 4 (one block rule, so the
// 16-pixel blocks that aligned rows may take give the same bytes), form F with k = 32768 for the
// last width % 4 pixels.
void RowRgbP3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* r, uint8_t* g,
              uint8_t* b, size_t width) {
  HighHalfRow<4, kYcbcr601Truncated>(kYcbcr601Q16Half, PlanesIn{y, cb, cr}, PlanesOut{r, g, b},
                                     width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {

HWY_EXPORT(RowBgr709P3C3);
HWY_EXPORT(RowBgr709P3C4);
HWY_EXPORT(RowBgrP3C3);
HWY_EXPORT(RowBgrP3C4);
HWY_EXPORT(RowRgbAC4);
HWY_EXPORT(RowRgbC3);
HWY_EXPORT(RowRgbP3C3);
HWY_EXPORT(RowRgbP3C4);
HWY_EXPORT(RowRgbP3);

// Planes to pixels: the pointers and every source plane first, then the size (except RGB P3C4R,
// below).
Status ZYL_CALL YCbCrToBGR_709CSC_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowBgr709P3C3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCrToBGR_709CSC_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowBgr709P3C4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YCbCrToBGR_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                    int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowBgrP3C3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCrToBGR_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                    int dstStep, ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowBgrP3C4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YCbCrToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                   ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowRgbAC4), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCrToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowRgbC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCrToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                    int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowRgbP3C3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// RGB P3C4R tests the size before the source planes.
Status ZYL_CALL YCbCrToRGB_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                    int dstStep, ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowRgbP3C4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

// Planes to planes: the size, then the destination planes, then the source planes.
Status ZYL_CALL YCbCrToRGB_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), PlanesNotNull(src, 3));
  PlanesToPlanesLoop(ZYL_DISPATCH(RowRgbP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
