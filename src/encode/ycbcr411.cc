// BGR to YCbCr 4:1:1 with BT.601 studio-range coefficients: full-resolution Y and one Cb and one
// Cr for each horizontal group of four pixels on every row, as three planes.
//
// Rows take blocks over the first width AND NOT 15 pixels -- floored products for four-channel
// pixels, rounded products with the offsets added after the shift for three-channel ones -- and
// the remaining whole groups by the Q16 form. The width mod 4 pixels after the last group get no
// chroma; the four-channel function writes their Y by the Q16 form, the three-channel one leaves
// them. A width that is not a multiple of 4 returns StatusOddSizeWarning.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "encode/ycbcr411.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

void RowBgrAC4(const EncodeRows& r, size_t w) {
  encode::Row411<SourceLayout::kBgrC4, kBlockBt601Floor, kQuadBt601, true>(r, w);
}
void RowBgrC3(const EncodeRows& r, size_t w) {
  encode::Row411<SourceLayout::kBgrC3, kBlock411Bt601Round, kQuadBt601, false>(r, w);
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

HWY_EXPORT(RowBgrAC4);
HWY_EXPORT(RowBgrC3);

namespace {

Status ToPlanes(void (*kernel)(const EncodeRows&, size_t), const uint8_t* src, int srcStep,
                uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep), SizeAtLeast(size, 4, 1));
  EncodeLoop<1>(kernel, PixelSource(src, srcStep), PlanarDest(dst, dstStep), size);
  return OddSizeStatus(size, 4, 1);
}

}  // namespace

Status ZYL_CALL BGRToYCbCr411_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        const int dstStep[3], ImageSize size) {
  return ToPlanes(ZYL_DISPATCH(RowBgrAC4), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr411_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  return ToPlanes(ZYL_DISPATCH(RowBgrC3), src, srcStep, dst, dstStep, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
