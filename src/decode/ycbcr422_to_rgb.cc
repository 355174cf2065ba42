// YCbCr 4:2:2 back to BGR, RGB and gray: the pixel-order byte orders Y0 Cb Y1 Cr, Cb Y0 Cr Y1 and
// Y0 Cr Y1 Cb to three- and four-channel pixels and to three planes, and planar Y, Cb, Cr to
// three-channel pixels. Every row is converted on its own: its whole blocks by the export's lane
// rule, the pixels after them by its scalar rule (decode/pixel_rules-inl.h).
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes the file named here again for each enabled instruction set,
// so the path must keep naming this very file. The part up to HWY_AFTER_NAMESPACE is compiled once
// per target and holds the row functions, which only choose a byte order, two or three arithmetic
// rules and an output writer for a shared row template. The part under HWY_ONCE is compiled a
// single time and holds the exports: they check the arguments, pick the row function for the
// running CPU and hand it to a loop over the rows.
#define HWY_TARGET_INCLUDE "decode/ycbcr422_to_rgb.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/pixel_rules-inl.h"

// Functions that use vector code must stand between this line and HWY_AFTER_NAMESPACE, which
// together switch the target's instruction set on and off for the compiler.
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

// ---- Y0 Cb Y1 Cr: blocks of 8 and more pixels, then groups and the odd last pixel.

void RowYCbCrBgrC3(const uint8_t* src, uint8_t* dst, size_t width) {
  // The template arguments give the byte order, the smallest block and the rule for whole blocks;
  // the first function argument is the rule for the pixels after them. A row of 10 pixels thus
  // takes kBt601Q12Rounded for pixels 0 to 7 and kBt601Q16RoundedLow for 8 and 9, so where a pixel
  // stands in its row decides its rule.
  PixelOrderRow<rules::kOrderYCbCr, 8, rules::kBt601Q12Rounded>(rules::kBt601Q16RoundedLow, src,
                                                                C3Out<true>{dst}, width);
}
void RowYCbCrRgbC3(const uint8_t* src, uint8_t* dst, size_t width) {
  // Both rules are those of RowYCbCrBgrC3. Only the C3Out flag differs, true for BGR and false for
  // RGB, so a change of rule here would make the two exports differ by more than channel order.
  PixelOrderRow<rules::kOrderYCbCr, 8, rules::kBt601Q12Rounded>(rules::kBt601Q16RoundedLow, src,
                                                                C3Out<false>{dst}, width);
}
void RowYCbCrBgrC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  // The writer carries alpha, so one value serves the whole row. The rules are not those of the
  // three-channel row, so the colour bytes of the two exports must not be assumed equal.
  PixelOrderRow<rules::kOrderYCbCr, 8, rules::kBt601Q12Floor>(rules::kBt601Q16Biased, src,
                                                              C4Out<true>{dst, alpha}, width);
}
void RowYCbCrRgbC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  // This pair of rules differs from the BGR four-channel row above and is the one the Y0 Cr Y1 Cb
  // pixel rows use.
  PixelOrderRow<rules::kOrderYCbCr, 8, rules::kBt601Q12RawOffset>(rules::kBt601Q16Rounded, src,
                                                                  C4Out<false>{dst, alpha}, width);
}
// Planes: blocks of 8 and 4 pixels, then one group and the odd last pixel.
void RowYCbCrRgbP3(const uint8_t* src, uint8_t* r, uint8_t* g, uint8_t* b, size_t width) {
  // The smallest block is 4 here, not 8, which moves the point where the second rule takes over:
  // 15 pixels split into 8, 4, one group of 2 and the odd last one, and only the final 3 take
  // kBt601Q16Biased.
  PixelOrderRow<rules::kOrderYCbCr, 4, rules::kBt601Q13Floor>(rules::kBt601Q16Biased, src,
                                                              PlanesOut{r, g, b}, width);
}

// The Y bytes of each pixel; no arithmetic.
void RowYCbCrGray(const uint8_t* src, uint8_t* dst, size_t width) {
  // The vector loop stops at end and the scalar loop starts there, so both must use the same value
  // for each pixel to be written once.
  const size_t end = BlockEnd<4>(width);
  // The lambda takes the vector tag as a parameter, so the same body serves blocks of different
  // sizes.
  ForEachBlock<4>(end, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> luma, chroma;
    // A pixel takes two bytes, hence 2 * x. Bytes 10 80 20 90 split into luma 10 20 and chroma 80
    // 90; the chroma is dropped.
    hn::LoadInterleaved2(d8, src + 2 * x, luma, chroma);
    hn::StoreU(luma, d8, dst + x);
  });
  // Pixel 5 reads src[10]. Luma is copied without removing an offset or stretching the range, so a
  // Y of 16 stays 16 in the gray image.
  for (size_t x = end; x < width; ++x) dst[x] = src[2 * x];
}

// ---- Cb Y0 Cr Y1: blocks of 8 and more pixels.

void RowCbYCrBgrHdtvC3(const uint8_t* src, uint8_t* dst, size_t width) {
  // Luma sits in the odd bytes in this order. This row and the four-channel one below share both
  // 709HDTV rules and differ in the writer alone.
  PixelOrderRow<rules::kOrderCbYCr, 8, rules::kHdtv709Q13Rounded>(rules::kHdtv709Q16Rounded, src,
                                                                  C3Out<true>{dst}, width);
}
void RowCbYCrBgrHdtvC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  PixelOrderRow<rules::kOrderCbYCr, 8, rules::kHdtv709Q13Rounded>(rules::kHdtv709Q16Rounded, src,
                                                                  C4Out<true>{dst, alpha}, width);
}
void RowCbYCrBgrC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  // Same byte order as the two rows above, but with BT.601 rules. The blocks use the Q13 rule
  // where RowCbYCrRgbC3 uses Q12, while the pixels after the blocks share one rule.
  PixelOrderRow<rules::kOrderCbYCr, 8, rules::kBt601Q13Rounded>(rules::kBt601Q16RoundedLow, src,
                                                                C4Out<true>{dst, alpha}, width);
}
void RowCbYCrRgbC3(const uint8_t* src, uint8_t* dst, size_t width) {
  // Apart from the byte order, the arguments are those of RowYCbCrRgbC3.
  PixelOrderRow<rules::kOrderCbYCr, 8, rules::kBt601Q12Rounded>(rules::kBt601Q16RoundedLow, src,
                                                                C3Out<false>{dst}, width);
}

// ---- Y0 Cr Y1 Cb: the pixel-order destinations share one plan.

void RowYCrCbBgrC3(const uint8_t* src, uint8_t* dst, size_t width) {
  // Compared with Y0 Cb Y1 Cr only the chroma bytes trade places: Cr is byte 1 of a group and Cb
  // byte 3. The rule pair here is repeated in the next three functions, and all four have to
  // change together to keep their colours alike.
  PixelOrderRow<rules::kOrderYCrCb, 8, rules::kBt601Q12RawOffset>(rules::kBt601Q16Rounded, src,
                                                                  C3Out<true>{dst}, width);
}
void RowYCrCbBgrC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  PixelOrderRow<rules::kOrderYCrCb, 8, rules::kBt601Q12RawOffset>(rules::kBt601Q16Rounded, src,
                                                                  C4Out<true>{dst, alpha}, width);
}
void RowYCrCbRgbC3(const uint8_t* src, uint8_t* dst, size_t width) {
  PixelOrderRow<rules::kOrderYCrCb, 8, rules::kBt601Q12RawOffset>(rules::kBt601Q16Rounded, src,
                                                                  C3Out<false>{dst}, width);
}
void RowYCrCbRgbC4(const uint8_t* src, uint8_t* dst, size_t width, uint8_t alpha) {
  PixelOrderRow<rules::kOrderYCrCb, 8, rules::kBt601Q12RawOffset>(rules::kBt601Q16Rounded, src,
                                                                  C4Out<false>{dst, alpha}, width);
}
void RowYCrCbRgbP3(const uint8_t* src, uint8_t* r, uint8_t* g, uint8_t* b, size_t width) {
  // The planes leave the shared plan: rules and block size are those of RowYCbCrRgbP3, so this
  // output can differ from the pixel-order exports for the same source.
  PixelOrderRow<rules::kOrderYCrCb, 4, rules::kBt601Q13Floor>(rules::kBt601Q16Biased, src,
                                                              PlanesOut{r, g, b}, width);
}

// ---- Planar Y, Cb, Cr: blocks of 8 and more pixels, then pairs; an odd last pixel is left.

void RowPlanarBgrC3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                    size_t width) {
  // The three rules serve the blocks, the pairs after them and an odd last pixel, and the final
  // false switches that last step off. With a width of 11, pixels 0 to 7 form a block, 8 and 9 a
  // pair, and pixel 10 keeps whatever dst held.
  Planar422Row<8, rules::kBt601Q12Rounded, rules::kBt601Q16Biased, rules::kBt601Q16Biased, false>(
      y, cb, cr, C3Out<true>{dst}, width);
}
void RowPlanarRgbC3(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                    size_t width) {
  Planar422Row<8, rules::kBt601Q12Rounded, rules::kBt601Q16Biased, rules::kBt601Q16Biased, false>(
      y, cb, cr, C3Out<false>{dst}, width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "decode/decoder_frame.h"
#include "decode/planar_rows.h"
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

// Each HWY_EXPORT builds the table of per-target versions that ZYL_DISPATCH later chooses from. A
// new row function needs its own line here, inside the namespace that encloses HWY_NAMESPACE.
HWY_EXPORT(RowYCbCrBgrC3);
HWY_EXPORT(RowYCbCrRgbC3);
HWY_EXPORT(RowYCbCrBgrC4);
HWY_EXPORT(RowYCbCrRgbC4);
HWY_EXPORT(RowYCbCrRgbP3);
HWY_EXPORT(RowYCbCrGray);
HWY_EXPORT(RowCbYCrBgrHdtvC3);
HWY_EXPORT(RowCbYCrBgrHdtvC4);
HWY_EXPORT(RowCbYCrBgrC4);
HWY_EXPORT(RowCbYCrRgbC3);
HWY_EXPORT(RowYCrCbBgrC3);
HWY_EXPORT(RowYCrCbBgrC4);
HWY_EXPORT(RowYCrCbRgbC3);
HWY_EXPORT(RowYCrCbRgbC4);
HWY_EXPORT(RowYCrCbRgbP3);
HWY_EXPORT(RowPlanarBgrC3);
HWY_EXPORT(RowPlanarRgbC3);

// ---- Pixel order to pixels and gray: src, dst, then the size (the BGR YCbCr exports need a
// width of 2).

Status ZYL_CALL YCbCr422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, 2));
  PixelRowsLoop(ZYL_DISPATCH(RowYCbCrBgrC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  // Width 1 passes here, unlike in the BGR export, so the row function must cope with a row that
  // is nothing but an odd last pixel.
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCbCrRgbC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, 2));
  // Arguments after size are passed on to every row call, which is how alpha reaches the writer.
  PixelRowsLoop(ZYL_DISPATCH(RowYCbCrBgrC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCbCrRgbC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToGray_8u_C2C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                        ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCbCrGray), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToBGR_709HDTV_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                               int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowCbYCrBgrHdtvC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToBGR_709HDTV_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                               int dstStep, ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowCbYCrBgrHdtvC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowCbYCrBgrC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowCbYCrRgbC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCrCbBgrC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCrCbBgrC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCrCbRgbC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size, uint8_t alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowYCrCbRgbC4), src, srcStep, dst, dstStep, size, alpha);
  return StatusOk;
}

// ---- Pixel order to planes: src, the dst array, the size, then the three planes.

Status ZYL_CALL YCbCr422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       int dstStep, ImageSize size) {
  // The array dst is tested ahead of its three entries, since reading them needs a valid array.
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3));
  // One dstStep serves all three planes, so they must share a row pitch.
  PixelToPlanesLoop<3>(ZYL_DISPATCH(RowYCbCrRgbP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3));
  PixelToPlanesLoop<3>(ZYL_DISPATCH(RowYCrCbRgbP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// ---- Planes to pixels: the src array, src[0], dst, src[1], src[2], then the step array, then
// a width of 2 or more.

Status ZYL_CALL YCbCr422ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size) {
  // With a width of 1 the row function would write nothing, as it converts only whole pairs.
  // Larger odd widths are accepted and still return StatusOk, with the last column untouched.
  ZYL_CHECKS(NotNull(src), NotNull(src[0]), NotNull(dst), NotNull(src[1], src[2]),
             StepArrayNotNull(srcStep), SizeAtLeast(size, 2));
  // Each source plane advances by its own step. The cast to size_t relies on the size check above,
  // because a negative width would turn into a huge count.
  PlanarRowsLoop(ZYL_DISPATCH(RowPlanarBgrC3), PlanarRowsOf(src, srcStep), dst, dstStep,
                 size.height, static_cast<size_t>(size.width));
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src), NotNull(src[0]), NotNull(dst), NotNull(src[1], src[2]),
             StepArrayNotNull(srcStep), SizeAtLeast(size, 2));
  PlanarRowsLoop(ZYL_DISPATCH(RowPlanarRgbC3), PlanarRowsOf(src, srcStep), dst, dstStep,
                 size.height, static_cast<size_t>(size.width));
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
