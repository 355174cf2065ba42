// RGB and BGR to YCbCr 4:2:2 and YCrCb 4:2:2 with BT.601 studio-range coefficients: pixel-order
// (Y0 Cb Y1 Cr, Y0 Cr Y1 Cb) and three-plane destinations, every row on its own.
//
// Rows take blocks of 8 or more pixels by the rounding block form over the first width AND NOT 7
// pixels and the remaining pairs by a pair form: form 1 (chroma offset 128.125) for the BGR
// functions and the RGB three-plane one, form 2 (128.5) for the other RGB ones. A planar
// destination also gets the Y of the last pixel of an odd row; a pixel-order one leaves that
// pixel out. The YCrCb twins run their YCbCr twin's kernel with the chroma bytes exchanged.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "encode/ycbcr422.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using encode::Layout422;
using encode::Row422;
using L = SourceLayout;

void RowBgrAC4C2(const EncodeRows& r, size_t w) {
  Row422<L::kBgrC4, Layout422::kYCbCrC2, kBlock422Bt601, kPair422Bt601Form1>(r, w);
}
void RowBgrC3C2(const EncodeRows& r, size_t w) {
  Row422<L::kBgrC3, Layout422::kYCbCrC2, kBlock422Bt601, kPair422Bt601Form1>(r, w);
}
void RowBgrAC4P3(const EncodeRows& r, size_t w) {
  Row422<L::kBgrC4, Layout422::kPlanar, kBlock422Bt601, kPair422Bt601Form1>(r, w);
}
void RowBgrC3P3(const EncodeRows& r, size_t w) {
  Row422<L::kBgrC3, Layout422::kPlanar, kBlock422Bt601, kPair422Bt601Form1>(r, w);
}
void RowRgbC3P3(const EncodeRows& r, size_t w) {
  Row422<L::kRgbC3, Layout422::kPlanar, kBlock422Bt601, kPair422Bt601Form1>(r, w);
}
void RowRgbC3C2(const EncodeRows& r, size_t w) {
  Row422<L::kRgbC3, Layout422::kYCbCrC2, kBlock422Bt601, kPair422Bt601Form2>(r, w);
}
void RowRgbP3C2(const EncodeRows& r, size_t w) {
  Row422<L::kRgbP3, Layout422::kYCbCrC2, kBlock422Bt601, kPair422Bt601Form2>(r, w);
}
void RowRgbC3CrCb(const EncodeRows& r, size_t w) {
  Row422<L::kRgbC3, Layout422::kYCrCbC2, kBlock422Bt601, kPair422Bt601Form2>(r, w);
}
void RowRgbP3CrCb(const EncodeRows& r, size_t w) {
  Row422<L::kRgbP3, Layout422::kYCrCbC2, kBlock422Bt601, kPair422Bt601Form2>(r, w);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/encode.h"

namespace zyl {

HWY_EXPORT(RowBgrAC4C2);
HWY_EXPORT(RowBgrC3C2);
HWY_EXPORT(RowBgrAC4P3);
HWY_EXPORT(RowBgrC3P3);
HWY_EXPORT(RowRgbC3P3);
HWY_EXPORT(RowRgbC3C2);
HWY_EXPORT(RowRgbP3C2);
HWY_EXPORT(RowRgbC3CrCb);
HWY_EXPORT(RowRgbP3CrCb);

namespace {

using RowKernel = void (*)(const EncodeRows&, size_t);

// Pixel order to pixel order: the pointers, then the size (width at least minWidth).
Status PixelToPixel(RowKernel kernel, int minWidth, const uint8_t* src, int srcStep, uint8_t* dst,
                    int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, minWidth, 1));
  EncodeLoop<1>(kernel, PixelSource(src, srcStep), PixelDest(dst, dstStep), size);
  return StatusOk;
}

// Planar destinations test every pointer, the step array included, before the size (width at
// least 2).
Status PixelToPlanes(RowKernel kernel, const uint8_t* src, int srcStep, uint8_t* const dst[3],
                     const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep), SizeAtLeast(size, 2, 1));
  EncodeLoop<1>(kernel, PixelSource(src, srcStep), PlanarDest(dst, dstStep), size);
  return StatusOk;
}

// Planar sources test the size before their planes.
Status PlanesToPixel(RowKernel kernel, const uint8_t* const src[3], int srcStep, uint8_t* dst,
                     int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3));
  EncodeLoop<1>(kernel, PlanarSource(src, srcStep), PixelDest(dst, dstStep), size);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL BGRToYCbCr422_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size) {
  return PixelToPixel(ZYL_DISPATCH(RowBgrAC4C2), 2, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PixelToPixel(ZYL_DISPATCH(RowBgrC3C2), 2, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr422_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        const int dstStep[3], ImageSize size) {
  return PixelToPlanes(ZYL_DISPATCH(RowBgrAC4P3), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  return PixelToPlanes(ZYL_DISPATCH(RowBgrC3P3), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCbCr422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  return PixelToPlanes(ZYL_DISPATCH(RowRgbC3P3), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PixelToPixel(ZYL_DISPATCH(RowRgbC3C2), 1, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCbCr422_8u_P3C2R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PlanesToPixel(ZYL_DISPATCH(RowRgbP3C2), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCrCb422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PixelToPixel(ZYL_DISPATCH(RowRgbC3CrCb), 1, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCrCb422_8u_P3C2R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PlanesToPixel(ZYL_DISPATCH(RowRgbP3CrCb), src, srcStep, dst, dstStep, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
