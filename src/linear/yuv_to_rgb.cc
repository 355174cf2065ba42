// Analog YUV to RGB: the five layouts, their row kernels and exports. Each row kernel names its
// block size, its block form and its finishing form; the plan of a row is shared with the YCbCr
// family (linear/to_rgb_forms-inl.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/yuv_to_rgb.cc"
#include "linear/yuv_to_rgb.h"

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

// Four-byte pixels, byte 3 kept: form V4 with kG = 0 for every pixel.
void RowAC4(const uint8_t* src, uint8_t* dst, size_t width) {
  to_rgb::Q16RowAC4<kYuvQ16GreenFloor>(src, dst, width);
}

// Three-byte pixels to four with alpha: form V1 in blocks of 8 (16 at a time where they fit:
// one block rule, so the 16-pixel blocks that aligned rows may take give the same bytes), form
// V4 with kG = 32768 for the last width % 8 pixels.
void RowC3C4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  HighHalfRow<8, kYuvEighths>(kYuvQ16GreenRounded, PixelsIn<3>{src}, C4Out<false>{dst, alpha},
                              width);
}

// Three-byte pixels: form V2 in blocks of 8, form V4 with kG = 0 for the last width % 8 pixels.
void RowC3(const uint8_t* src, uint8_t* dst, size_t width) {
  HighHalfRow<8, kYuvUnits>(kYuvQ16GreenFloor, PixelsIn<3>{src}, C3Out<false>{dst}, width);
}

// Planes to three-byte pixels: form V3 in blocks of 16, form V5 for the last width % 16 pixels.
void RowP3C3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst, size_t width) {
  HighHalfRow<16, kYuvHalves>(kYuvQ16Floor, PlanesIn{y, u, v}, C3Out<false>{dst}, width);
}

// Planes to planes: form V5 for every pixel.
void RowP3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* r, uint8_t* g, uint8_t* b,
           size_t width) {
  to_rgb::Q16RowP3<kYuvQ16Floor>(PlanesIn{y, u, v}, PlanesOut{r, g, b}, width);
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

HWY_EXPORT(RowAC4);
HWY_EXPORT(RowC3C4);
HWY_EXPORT(RowC3);
HWY_EXPORT(RowP3C3);
HWY_EXPORT(RowP3);

Status ZYL_CALL YUVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                 ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowAC4), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YUVToRGB_8u_C3C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                  ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowC3C4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YUVToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// The planar forms test their planes after the size.
Status ZYL_CALL YUVToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3));
  PlanesToPixelsLoop(ZYL_DISPATCH(RowP3C3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YUVToRGB_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), PlanesNotNull(src, 3));
  PlanesToPlanesLoop(ZYL_DISPATCH(RowP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
