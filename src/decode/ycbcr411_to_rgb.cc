// YCbCr 4:1:1 planar back to BGR, three and four channels: one chroma pair for four pixels of a
// row. The first 4·floor(w/4) pixels go in blocks by the rounded BT.601 eighths; the 1 to 3
// pixels after them take the chroma of the last whole group, three of them by the same rule and
// one or two by the rounded 16-bit rule with the 4:1:1 constants.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "decode/ycbcr411_to_rgb.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/pixel_rules-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

namespace rules = ::zyl::decode;
using to_rgb::C3Out;
using to_rgb::C4Out;

template <class Out>
HWY_INLINE void Row411(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const Out& out,
                       size_t width) {
  const size_t end = BlockEnd<4>(width);
  decode::LaneBlocks<4, rules::kBt601Q12Rounded>(decode::PlanesIn<4>{y, cb, cr}, out, end);
  const size_t k = end / 4 - 1;  // the width is 4 or more
  const bool three = width - end == 3;
  for (size_t x = end; x < width; ++x) {
    out.Put(x, three ? rules::Evaluate(rules::kBt601Q12Rounded, y[x], cb[k], cr[k])
                     : rules::Evaluate(rules::kBt601Q16Rounded411, y[x], cb[k], cr[k]));
  }
}

void RowBgrC3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst, size_t width) {
  Row411(y, cb, cr, C3Out<true>{dst}, width);
}
void RowBgrC4(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst, size_t width,
              uint8_t alpha) {
  Row411(y, cb, cr, C4Out<true>{dst, alpha}, width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "decode/decoder_frame.h"
#include "decode/planar_rows.h"
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

HWY_EXPORT(RowBgrC3);
HWY_EXPORT(RowBgrC4);

// The src array, dst, src[0], src[1], src[2], the step array, then a width of 4 or more.
Status ZYL_CALL YCbCr411ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), StepArrayNotNull(srcStep),
             SizeAtLeast(size, 4));
  PlanarRowsLoop(ZYL_DISPATCH(RowBgrC3), PlanarRowsOf(src, srcStep), dst, dstStep, size.height,
                 static_cast<size_t>(size.width));
  return StatusOk;
}

Status ZYL_CALL YCbCr411ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), StepArrayNotNull(srcStep),
             SizeAtLeast(size, 4));
  PlanarRowsLoop(ZYL_DISPATCH(RowBgrC4), PlanarRowsOf(src, srcStep), dst, dstStep, size.height,
                 static_cast<size_t>(size.width), alpha);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
