// 4:2:2 byte orders and planar re-arrangement: pixel order YCbCr422, YCrCb422 and CbYCr422 into
// one another and between pixel order and three planes. Every destination byte is a copy of one
// source byte (the rules are the group layouts of layout/layout_frame.h).
#undef HWY_TARGET_INCLUDE
// Rearranges 4:2:2 images, which have a chroma row for every luma row, among the packed byte
// orders and between packed and three-plane form. The first half holds kernels that Highway
// compiles per CPU target; the HWY_ONCE part holds the exports that check arguments, make the
// width even and dispatch to them. Packed to packed goes through a 4-byte permutation, the other
// directions through ForEachPair with an input and an output describing the layouts. The kernels
// assume an even width, as a group of 4 bytes covers two pixels.
#define HWY_TARGET_INCLUDE "layout/ycbcr422_orders.cc"
#include "frame/image.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/layout_frame-inl.h"
#include "layout/layout_frame.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Pixel order into pixel order: destination byte b of every group is source byte kFrom[b].
constexpr uint8_t kExchangePairs[4] = {1, 0, 3, 2};   // YCbCr422 <-> CbYCr422
// Exchanges bytes 1 and 3 and leaves the luma bytes in place: Y0 Cb Y1 Cr becomes Y0 Cr Y1 Cb.
// Applying it twice restores the input.
constexpr uint8_t kExchangeChroma[4] = {0, 3, 2, 1};  // YCbCr422 -> YCrCb422

// `from` is a reference to an array of exactly 4 entries, so a table of another length does not
// compile.
template <bool kStream>
void PermuteRows(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width, int height,
                 const uint8_t (&from)[4]) {
  for (int r = 0; r < height; ++r) {
    // The count is in bytes, two per pixel: an even width of 6 gives 12 bytes, or 3 whole groups.
    // An odd width would leave half a group.
    PermuteGroupsRow<kStream>(RowAt(src, srcStep, r), RowAt(dst, dstStep, r),
                              2 * static_cast<std::size_t>(width), from);
  }
  // Makes the weakly ordered streaming stores complete once, after the last row.
  if (kStream) hwy::FlushStream();
}

// Serves both directions between YCbCr422 and CbYCr422, because exchanging neighbouring bytes
// twice gives the first order back.
void ExchangePairs(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                   int height, bool stream) {
  // The flag becomes a template argument here, so the row loop has no run-time test for it.
  WithStreaming(stream, [&](auto s) {
    PermuteRows<decltype(s)::value>(src, srcStep, dst, dstStep, width, height, kExchangePairs);
  });
}

void ExchangeChroma(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                    int height, bool stream) {
  WithStreaming(stream, [&](auto s) {
    PermuteRows<decltype(s)::value>(src, srcStep, dst, dstStep, width, height, kExchangeChroma);
  });
}

// Three planes into pixel order of the given byte order.
template <Order422 kOrder, bool kStream>
void InterleaveRows(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst, int dstStep,
                    int width, int height) {
  for (int r = 0; r < height; ++r) {
    // All three planes use row r, as 4:2:2 chroma is halved only in width. A row takes width luma
    // bytes and width / 2 bytes from each chroma plane.
    const PlanesIn in{RowAt(src[0], srcStep[0], r), RowAt(src[1], srcStep[1], r),
                      RowAt(src[2], srcStep[2], r)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in,
                GroupsOut<kOrder, kStream>{RowAt(dst, dstStep, r)});
  }
  if (kStream) hwy::FlushStream();
}

void PlanesToCbYCr(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst, int dstStep,
                   int width, int height) {
  InterleaveRows<Order422::kCbYCr, false>(src, srcStep, dst, dstStep, width, height);
}
void PlanesToYCbCr(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst, int dstStep,
                   int width, int height) {
  InterleaveRows<Order422::kYCbCr, false>(src, srcStep, dst, dstStep, width, height);
}
// The only planar-to-packed kernel here with a run-time streaming choice; the two above always use
// ordinary stores.
void PlanesToYCrCb(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst, int dstStep,
                   int width, int height, bool stream) {
  WithStreaming(stream, [&](auto s) {
    InterleaveRows<Order422::kYCrCb, decltype(s)::value>(src, srcStep, dst, dstStep, width, height);
  });
}

// Pixel order of the given byte order into three planes Y, Cb, Cr.
template <class In>
void SplitRow(const In& in, uint8_t* const dst[3], const int dstStep[3], int r, int width) {
  const LumaOut<> luma{RowAt(dst[0], dstStep[0], r)};
  const ChromaPlanesOut chroma{RowAt(dst[1], dstStep[1], r), RowAt(dst[2], dstStep[2], r)};
  // Both joins the two outputs, so a single pass over the packed row fills the luma row and the
  // two chroma rows.
  ForEachPair(static_cast<std::size_t>(width) / 2, in, Both(luma, chroma));
}

// swapChroma 0: group byte 1 to plane 1 and byte 3 to plane 2 (YCbCr422); otherwise byte 3 to
// plane 1 and byte 1 to plane 2 (YCrCb422).
void Split422(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
              int width, int height, int swapChroma) {
  for (int r = 0; r < height; ++r) {
    // The input is read as YCbCr422 in either case. For YCrCb422 the wrapper below exchanges the
    // two chroma values, so luma is handled the same way.
    const GroupsIn<Order422::kYCbCr> in{RowAt(src, srcStep, r)};
    // Tested per row and not per pixel; the two branches are separate instances of SplitRow.
    if (swapChroma == 0) {
      SplitRow(in, dst, dstStep, r, width);
    } else {
      SplitRow(SwappedIn<decltype(in)>{in}, dst, dstStep, r, width);
    }
  }
}

void SplitCbYCr(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
                int width, int height) {
  for (int r = 0; r < height; ++r) {
    // Here chroma comes first in the group: Cb Y0 Cr Y1 gives Y0 Y1, Cb and Cr to planes 0, 1 and
    // 2.
    SplitRow(GroupsIn<Order422::kCbYCr>{RowAt(src, srcStep, r)}, dst, dstStep, r, width);
  }
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/dispatch.h"

namespace zyl {
namespace {
// Per-target function tables; the exports below can dispatch only to kernels listed here.
HWY_EXPORT(ExchangePairs);
HWY_EXPORT(ExchangeChroma);
HWY_EXPORT(PlanesToCbYCr);
HWY_EXPORT(PlanesToYCbCr);
HWY_EXPORT(PlanesToYCrCb);
HWY_EXPORT(Split422);
HWY_EXPORT(SplitCbYCr);
}  // namespace

Status ZYL_CALL YCbCr422ToCbYCr422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size) {
  // The smallest size is 2 x 1: one group needs two pixels, but rows are independent of one
  // another.
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, 2, 1));
  // An odd last column is dropped: width 5 converts 4 pixels, and the status is still StatusOk.
  const int w = EvenDown(size.width);
  const auto kernel = ZYL_DISPATCH(ExchangePairs);
  // The row steps are added in 64 bits to avoid int overflow; the sum, the height and the
  // destination decide on streaming.
  kernel(src, srcStep, dst, dstStep, w, size.height,
         StreamsPixelOrder(int64_t{srcStep} + dstStep, size.height, dst, dstStep));
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToYCbCr422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size, 2, 1));
  const auto kernel = ZYL_DISPATCH(ExchangePairs);
  // Same kernel as the opposite direction, but with streaming fixed to off.
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height, false);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToYCrCb422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), WidthAtLeast(size, 2));
  const auto kernel = ZYL_DISPATCH(ExchangeChroma);
  // For a height of zero the row loop in PermuteRows writes nothing.
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height,
         StreamsPixelOrder(int64_t{srcStep} + dstStep, size.height, dst, dstStep));
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToCbYCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep), SizeAtLeast(size, 2, 1));
  const auto kernel = ZYL_DISPATCH(PlanesToCbYCr);
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height);
  // The warning comes after the conversion: width 7 writes 6 pixels per row and then returns
  // StatusOddSizeWarning, so the output is valid for those 6.
  return (size.width & 1) != 0 ? StatusOddSizeWarning : StatusOk;
}

Status ZYL_CALL YCbCr422ToYCrCb422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep), WidthAtLeast(size, 2));
  // One row's advance over the destination and the three source planes, summed in 64 bits because
  // the first operand is widened.
  const int64_t steps = int64_t{dstStep} + srcStep[0] + srcStep[1] + srcStep[2];
  const auto kernel = ZYL_DISPATCH(PlanesToYCrCb);
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height,
         StreamsPixelOrder(steps, size.height, dst, dstStep));
  return StatusOk;
}

Status ZYL_CALL YCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst,
                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep), SizeAtLeast(size, 2, 1));
  // ConvertRounded passes the rounded width and height as the kernel's last arguments. The units
  // 2, 1 leave the height free to be odd.
  return ConvertRounded(size, 2, 1, ZYL_DISPATCH(PlanesToYCbCr), src, srcStep, dst, dstStep);
}

Status ZYL_CALL YCbCr422_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                  const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst, dstStep), PlanesNotNull(dst, 3), SizeAtLeast(size, 2, 1));
  const auto kernel = ZYL_DISPATCH(Split422);
  // The 0 sends group byte 1 to plane 1 and byte 3 to plane 2.
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height, 0);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToYCbCr422_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst, dstStep), PlanesNotNull(dst, 3), SizeAtLeast(size, 2, 1));
  const auto kernel = ZYL_DISPATCH(Split422);
  // The 1 crosses the chroma bytes, so a source in Cr, Cb order still gives planes Y, Cb, Cr.
  kernel(src, srcStep, dst, dstStep, EvenDown(size.width), size.height, 1);
  return StatusOk;
}

Status ZYL_CALL CbYCr422ToYCbCr422_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep), SizeAtLeast(size, 2, 1));
  // SplitCbYCr has no swap argument, so its parameters end in width and height as ConvertRounded
  // needs.
  return ConvertRounded(size, 2, 1, ZYL_DISPATCH(SplitCbYCr), src, srcStep, dst, dstStep);
}

}  // namespace zyl
#endif  // HWY_ONCE
