// YUV 4:2:0 back to RGB and BGR (analog YUV, luma without offset): planes Y, U, V, with steps or
// packed row after row, to three-byte pixels, four-byte pixels with a zero byte 3, and planes.
// Each chroma sample serves its 2x2 block unchanged; row pairs are converted one at a time
// (decode/decoder_frame.h), and an odd last column or row is left as it was.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "decode/yuv420_to_rgb.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/decoder_frame.h"
#include "decode/pixel_rules-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

namespace rules = ::zyl::decode;
using decode::RowPair420;
using to_rgb::C3Out;
using to_rgb::C4Out;
using to_rgb::PlanesOut;

// Three-byte pixels: blocks of 8 chroma pairs and single pairs by one rule.
void RowPairBgrC3(const zyl::RowPair420& rows, uint8_t* dst0, uint8_t* dst1, size_t pairs) {
  RowPair420<16, rules::kYuvHalvedQ12High>(rules::kYuvHalvedQ12High, rows.luma0, rows.luma1,
                                           rows.chroma0, rows.chroma1, C3Out<true>{dst0},
                                           C3Out<true>{dst1}, pairs);
}
void RowPairRgbC3(const zyl::RowPair420& rows, uint8_t* dst0, uint8_t* dst1, size_t pairs) {
  RowPair420<16, rules::kYuvHalvedQ12>(rules::kYuvHalvedQ12, rows.luma0, rows.luma1, rows.chroma0,
                                       rows.chroma1, C3Out<false>{dst0}, C3Out<false>{dst1}, pairs);
}
// Four-byte pixels: pairs in blocks of 2 and more by rounded sixteenths, an odd last pair by
// rounded 16-bit fractions; byte 3 is 0.
void RowPairRgbAC4(const zyl::RowPair420& rows, uint8_t* dst0, uint8_t* dst1, size_t pairs) {
  RowPair420<4, rules::kYuvQ13Rounded>(rules::kYuvQ16Rounded, rows.luma0, rows.luma1, rows.chroma0,
                                       rows.chroma1, C4Out<false>{dst0, 0}, C4Out<false>{dst1, 0},
                                       pairs);
}
// Planes: every pixel by floored 16-bit fractions.
void RowPairRgbP3(const zyl::RowPair420& rows, const PlaneRows<uint8_t, 3>& dst0,
                  const PlaneRows<uint8_t, 3>& dst1, size_t pairs) {
  decode::WideRowPair420<rules::kYuvQ16Floor>(
      rows.luma0, rows.luma1, rows.chroma0, rows.chroma1,
      PlanesOut{dst0.plane[0], dst0.plane[1], dst0.plane[2]},
      PlanesOut{dst1.plane[0], dst1.plane[1], dst1.plane[2]}, pairs);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

HWY_EXPORT(RowPairBgrC3);
HWY_EXPORT(RowPairRgbC3);
HWY_EXPORT(RowPairRgbAC4);
HWY_EXPORT(RowPairRgbP3);

// src, dst, the size (2x2 for BGR), src[0..2], dst[0..2], then the step array. An odd width or
// height is reported after the even part has been converted.

Status ZYL_CALL YUV420ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                     uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, 2, 2), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  RowPairsLoop(ZYL_DISPATCH(RowPairBgrC3), PlanarSource420(src, srcStep), dst, dstStep,
               Region420Of(size));
  return Status420(size);
}

Status ZYL_CALL YUV420ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                     uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  RowPairsLoop(ZYL_DISPATCH(RowPairRgbC3), PlanarSource420(src, srcStep), dst, dstStep,
               Region420Of(size));
  return Status420(size);
}

Status ZYL_CALL YUV420ToRGB_8u_P3C3(const uint8_t* const src[3], uint8_t* dst, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3));
  RowPairsLoop(ZYL_DISPATCH(RowPairRgbC3), PackedPlanarSource420(src, size), dst, 3 * size.width,
               Region420Of(size));
  return Status420(size);
}

Status ZYL_CALL YUV420ToRGB_8u_P3AC4R(const uint8_t* const src[3], const int srcStep[3],
                                      uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  RowPairsLoop(ZYL_DISPATCH(RowPairRgbAC4), PlanarSource420(src, srcStep), dst, dstStep,
               Region420Of(size));
  return Status420(size);
}

Status ZYL_CALL YUV420ToRGB_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                   uint8_t* const dst[3], int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             StepArrayNotNull(srcStep));
  RowPairsToPlanesLoop(ZYL_DISPATCH(RowPairRgbP3), PlanarSource420(src, srcStep), dst, dstStep,
                       Region420Of(size));
  return Status420(size);
}

Status ZYL_CALL YUV420ToRGB_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  RowPairsToPlanesLoop(ZYL_DISPATCH(RowPairRgbP3), PackedPlanarSource420(src, size), dst,
                       size.width, Region420Of(size));
  return Status420(size);
}

}  // namespace zyl
#endif  // HWY_ONCE
