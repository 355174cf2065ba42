// YUV 4:2:2 back to RGB (analog YUV, luma without offset): pixel order Y0 U Y1 V to three-byte
// pixels, and planes Y, U, V (chroma rows of ceil(w/2) samples) to planes, three-byte pixels or
// four-byte pixels with a zero byte 3. The step-less exports take packed planes: an image of even
// width and at least 256 pixels is converted as one long row (no chroma pair straddles two rows),
// so the pixels at the end of inner rows take the block rule too.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "decode/yuv422_to_rgb.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/pixel_rules-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

namespace rules = ::zyl::decode;
using decode::PixelOrderRow;
using decode::Planar422Row;
using to_rgb::C3Out;
using to_rgb::C4Out;
using to_rgb::PlanesOut;

// Pixel order: blocks of 16, then pairs and the odd last pixel rounded; a one-pixel row takes the
// floored rule (its U serving as V).
void RowC2C3(const uint8_t* src, uint8_t* dst, size_t width) {
  PixelOrderRow<rules::kOrderYCbCr, 16, rules::kYuvHalvedQ12>(rules::kYuvQ16Rounded, src,
                                                              C3Out<false>{dst}, width);
}
void RowC2C3Single(const uint8_t* src, uint8_t* dst, size_t width) {
  PixelOrderRow<rules::kOrderYCbCr, 16, rules::kYuvHalvedQ12>(rules::kYuvQ16Floor, src,
                                                              C3Out<false>{dst}, width);
}

// Planes: blocks of 16 halves, pairs floored; the odd last pixel by 13-bit fractions (planes) or
// 16-bit ones (pixels).
void RowP3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* r, uint8_t* g, uint8_t* b,
           size_t width) {
  Planar422Row<16, rules::kYuvHalvedQ12, rules::kYuvQ16Floor, rules::kYuvQ13Floor, true>(
      y, u, v, PlanesOut{r, g, b}, width);
}
void RowP3C3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst, size_t width) {
  Planar422Row<16, rules::kYuvHalvedQ12, rules::kYuvQ16Floor, rules::kYuvQ16Floor, true>(
      y, u, v, C3Out<false>{dst}, width);
}
// Blocks of 4 sixteenths (rounded), then pairs and the odd last pixel floored; byte 3 is 0.
void RowP3AC4(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst, size_t width) {
  Planar422Row<4, rules::kYuvQ13Rounded, rules::kYuvQ16Floor, rules::kYuvQ16Floor, true>(
      y, u, v, C4Out<false>{dst, 0}, width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cstdint>

#include "decode/decoder_frame.h"
#include "decode/planar_rows.h"
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

HWY_EXPORT(RowC2C3);
HWY_EXPORT(RowC2C3Single);
HWY_EXPORT(RowP3);
HWY_EXPORT(RowP3C3);
HWY_EXPORT(RowP3AC4);

namespace {

// Packed images of even width and at least 256 pixels are one long row of N = w·h pixels (its
// chroma rows follow each other as one row of N/2 samples). The count is formed in 64 bits.
bool AsOneRow(ImageSize size) {
  return size.width % 2 == 0 &&
         static_cast<int64_t>(size.width) * static_cast<int64_t>(size.height) >= 256;
}

size_t PixelCount(ImageSize size) {
  return static_cast<size_t>(static_cast<int64_t>(size.width) * size.height);
}

// The rows of packed planes: luma rows of w bytes, chroma rows of ceil(w/2).
PlanarRows3 PackedRows422(const uint8_t* const* planes, ImageSize size) {
  return PackedRowsOf(planes, size.width, (static_cast<std::ptrdiff_t>(size.width) + 1) / 2);
}

}  // namespace

// src, dst, the size (pixel order); then src[0..2], dst[0..2] and the step array (planes).

Status ZYL_CALL YUV422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(size.width == 1 ? ZYL_DISPATCH(RowC2C3Single) : ZYL_DISPATCH(RowC2C3), src, srcStep,
                dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YUV422ToRGB_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                   uint8_t* const dst[3], int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             StepArrayNotNull(srcStep));
  PlanarRowsToPlanesLoop(ZYL_DISPATCH(RowP3), PlanarRowsOf(src, srcStep), dst, dstStep, size.height,
                         static_cast<size_t>(size.width));
  return StatusOk;
}

Status ZYL_CALL YUV422ToRGB_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  const auto row = ZYL_DISPATCH(RowP3);
  if (AsOneRow(size)) {
    row(src[0], src[1], src[2], dst[0], dst[1], dst[2], PixelCount(size));
  } else {
    PlanarRowsToPlanesLoop(row, PackedRows422(src, size), dst, size.width, size.height,
                           static_cast<size_t>(size.width));
  }
  return StatusOk;
}

Status ZYL_CALL YUV422ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                     uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  PlanarRowsLoop(ZYL_DISPATCH(RowP3C3), PlanarRowsOf(src, srcStep), dst, dstStep, size.height,
                 static_cast<size_t>(size.width));
  return StatusOk;
}

Status ZYL_CALL YUV422ToRGB_8u_P3C3(const uint8_t* const src[3], uint8_t* dst, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3));
  const auto row = ZYL_DISPATCH(RowP3C3);
  if (AsOneRow(size)) {
    row(src[0], src[1], src[2], dst, PixelCount(size));
  } else {
    PlanarRowsLoop(row, PackedRows422(src, size), dst, 3 * static_cast<std::ptrdiff_t>(size.width),
                   size.height, static_cast<size_t>(size.width));
  }
  return StatusOk;
}

Status ZYL_CALL YUV422ToRGB_8u_P3AC4R(const uint8_t* const src[3], const int srcStep[3],
                                      uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  PlanarRowsLoop(ZYL_DISPATCH(RowP3AC4), PlanarRowsOf(src, srcStep), dst, dstStep, size.height,
                 static_cast<size_t>(size.width));
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
