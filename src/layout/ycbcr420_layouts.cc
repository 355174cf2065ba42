// 4:2:0 layout conversions: two planes and three planes into one another, and 4:2:0 to 4:2:2 by
// giving every chroma row to both luma rows of its pair (as planes or pixel order). Every
// destination byte is a copy of one source byte.
#undef HWY_TARGET_INCLUDE
// Copies 4:2:0 images between chroma held as pairs in one plane and chroma held in two planes, or
// widens them to 4:2:2 by reading one chroma row for two luma rows. Highway compiles the first
// half, the row kernels, once per CPU target; the part under HWY_ONCE is compiled once and holds
// the exported functions. An export checks its arguments, rounds the size to whole 2 x 2 blocks
// and calls a kernel through the dispatch table, or, for planes to 4:2:2 planes, a plain row copy
// loop. The kernels rely on that rounding, as they halve width and height without looking at a
// remainder. No state is kept between calls.
#define HWY_TARGET_INCLUDE "layout/ycbcr420_layouts.cc"
#include "frame/image.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/layout_frame-inl.h"
#include "layout/layout_frame.h"
#include "layout/luma_copy.h"

// Opens the region that Highway compiles with the attributes of the current target. Code up to
// HWY_AFTER_NAMESPACE exists once per target, so it must stay inside HWY_NAMESPACE or the copies
// would clash.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Two planes to three: luma rows copied, chroma pairs split into planes 1 (Cb) and 2 (Cr); with
// kTo422 each chroma row goes to both destination rows of its pair.
template <bool kTo422>
void SplitTwoPlanes(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                    uint8_t* const dst[3], const int dstStep[3], int width, int height) {
  CopyRows_8u(srcY, srcYStep, dst[0], dstStep[0], width, height, 0);
  // One Cb, Cr pair serves two luma columns: a width of 6 gives 3 pairs, which is 6 bytes of the
  // source chroma row and 3 bytes in both chroma planes.
  const std::size_t pairs = static_cast<std::size_t>(width) / 2;
  // Counts destination chroma rows, not source rows. For a height of 4, 4:2:2 output writes 4 rows
  // and 4:2:0 output writes 2; both read the same 2 source rows.
  const int rows = kTo422 ? height : height / 2;
  for (int r = 0; r < rows; ++r) {
    // With kTo422, destination rows 0, 1, 2, 3 read source rows 0, 0, 1, 1. The source row is read
    // again for the second copy, so the destination is never used as input.
    const int j = kTo422 ? r / 2 : r;
    ForEachPair(pairs, ChromaPairsIn{RowAt(srcC, srcCStep, j)},
                ChromaPlanesOut{RowAt(dst[1], dstStep[1], r), RowAt(dst[2], dstStep[2], r)});
  }
}

// Gives the template instance a plain name, which the HWY_EXPORT list below refers to. The same
// holds for the other thin wrappers in this namespace.
void TwoPlanesTo420Planes(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                          uint8_t* const dst[3], const int dstStep[3], int width, int height) {
  SplitTwoPlanes<false>(srcY, srcYStep, srcC, srcCStep, dst, dstStep, width, height);
}
// The destination chroma planes need `height` rows here, twice as many as for the 4:2:0 wrapper
// above.
void TwoPlanesTo422Planes(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                          uint8_t* const dst[3], const int dstStep[3], int width, int height) {
  SplitTwoPlanes<true>(srcY, srcYStep, srcC, srcCStep, dst, dstStep, width, height);
}

// Three planes to two: luma rows copied, then pairs (plane kCb, plane 3 - kCb).
template <int kCb>
void MergePlanes(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY, int dstYStep,
                 uint8_t* dstC, int dstCStep, int width, int height) {
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, width, height, 0);
  // The chroma planes are numbered 1 and 2, so 3 - kCb is the other one: kCb = 1 gives 2, kCb = 2
  // gives 1. Any other kCb would pick a wrong plane.
  constexpr int kCr = 3 - kCb;
  for (int j = 0; j < height / 2; ++j) {
    // The input names Cb first whatever the plane order of the source, so the pairs written below
    // come out as Cb, Cr in both instances.
    const ChromaPlanesIn in{RowAt(src[kCb], srcStep[kCb], j), RowAt(src[kCr], srcStep[kCr], j)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in, ChromaPairsOut{RowAt(dstC, dstCStep, j)});
  }
}

void YCbCrPlanesToTwoPlanes(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                            int dstYStep, uint8_t* dstC, int dstCStep, int width, int height) {
  MergePlanes<1>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width, height);
}
// Source planes are Y, Cr, Cb: Cb is read from plane 2 and Cr from plane 1, and the output pairs
// are still Cb, Cr.
void YCrCbPlanesToTwoPlanes(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                            int dstYStep, uint8_t* dstC, int dstCStep, int width, int height) {
  MergePlanes<2>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width, height);
}

// Two planes to pixel order: row r takes chroma row r >> 1.
template <Order422 kOrder>
void TwoPlanesToGroups(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                       uint8_t* dst, int dstStep, int width, int height) {
  // Runs over luma rows, since pixel order has a full row of groups per luma row. Rows 0 and 1
  // share chroma row 0, rows 2 and 3 share row 1.
  for (int r = 0; r < height; ++r) {
    const TwoPlaneIn in{RowAt(srcY, srcYStep, r), RowAt(srcC, srcCStep, r / 2)};
    // One step handles two pixels: two luma bytes and one chroma pair become a 4-byte group, so a
    // destination row takes 2 * width bytes.
    ForEachPair(static_cast<std::size_t>(width) / 2, in, GroupsOut<kOrder>{RowAt(dst, dstStep, r)});
  }
}

void TwoPlanesToYCbCr422(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                         uint8_t* dst, int dstStep, int width, int height) {
  TwoPlanesToGroups<Order422::kYCbCr>(srcY, srcYStep, srcC, srcCStep, dst, dstStep, width, height);
}
void TwoPlanesToCbYCr422(const uint8_t* srcY, int srcYStep, const uint8_t* srcC, int srcCStep,
                         uint8_t* dst, int dstStep, int width, int height) {
  TwoPlanesToGroups<Order422::kCbYCr>(srcY, srcYStep, srcC, srcCStep, dst, dstStep, width, height);
}

// YCrCb420 planes (Y, Cr, Cb) to pixel order: row r takes chroma row r >> 1, Cb from plane 2.
template <Order422 kOrder, bool kStream>
void YCrCbPlanesToGroups(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst,
                         int dstStep, int width, int height) {
  for (int r = 0; r < height; ++r) {
    // PlanesIn is filled in the order Y, Cb, Cr. Plane 2 therefore comes before plane 1, and
    // exchanging the two would swap the chroma of the output. The row steps are swapped along with
    // the planes, since the two may differ.
    const PlanesIn in{RowAt(src[0], srcStep[0], r), RowAt(src[2], srcStep[2], r / 2),
                      RowAt(src[1], srcStep[1], r / 2)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in,
                GroupsOut<kOrder, kStream>{RowAt(dst, dstStep, r)});
  }
  // Streaming stores are weakly ordered, so they are flushed once after the last row, before the
  // caller goes on to use the image. Ordinary stores don't need this.
  if (kStream) hwy::FlushStream();
}

void YCrCbPlanesToYCbCr422(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst,
                           int dstStep, int width, int height) {
  YCrCbPlanesToGroups<Order422::kYCbCr, false>(src, srcStep, dst, dstStep, width, height);
}
void YCrCbPlanesToCbYCr422(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst,
                           int dstStep, int width, int height, bool stream) {
  // Turns the run-time flag into a compile-time one: the lambda receives a value whose type
  // carries the flag, and decltype(s)::value selects the instance. The choice is made once per
  // image, not per row.
  WithStreaming(stream, [&](auto s) {
    YCrCbPlanesToGroups<Order422::kCbYCr, decltype(s)::value>(src, srcStep, dst, dstStep, width,
                                                              height);
  });
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
// Ends the per-target region. What follows is guarded by HWY_ONCE, since the exported functions
// may be defined only once.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/dispatch.h"

namespace zyl {
namespace {
// These lines build the tables of per-target function pointers. A kernel has to be listed here
// before an export can dispatch to it.
HWY_EXPORT(TwoPlanesTo420Planes);
HWY_EXPORT(TwoPlanesTo422Planes);
HWY_EXPORT(YCbCrPlanesToTwoPlanes);
HWY_EXPORT(YCrCbPlanesToTwoPlanes);
HWY_EXPORT(TwoPlanesToYCbCr422);
HWY_EXPORT(TwoPlanesToCbYCr422);
HWY_EXPORT(YCrCbPlanesToYCbCr422);
HWY_EXPORT(YCrCbPlanesToCbYCr422);

// 4:2:0 planes to 4:2:2 planes: luma rows copied, then each chroma row to both rows of its pair.
// swapChroma 0 takes Cb from source plane 1 and Cr from plane 2, any other value the other way
// round; the destination is Y, Cb, Cr.
void Duplicate420To422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                              uint8_t* const dst[3], const int dstStep[3], int width, int height,
                              int swapChroma) {
  // This function lies outside the per-target region and works only through the row copy helpers,
  // so the exports call it directly and not through a dispatch table.
  CopyRows_8u(src[0], srcStep[0], dst[0], dstStep[0], width, height, 0);
  for (int p = 1; p <= 2; ++p) {
    // With swapChroma set, p = 1 reads plane 2 and p = 2 reads plane 1. Step and plane are both
    // indexed by `from`, so they stay matched.
    const int from = swapChroma == 0 ? p : 3 - p;
    for (int r = 0; r < height; ++r) {
      // The chroma width is the same in 4:2:0 and 4:2:2, width / 2 bytes; only the number of rows
      // doubles, through r / 2.
      CopyRow_8u(RowAt(src[from], srcStep[from], r / 2), RowAt(dst[p], dstStep[p], r), width / 2,
                 0);
    }
  }
}

}  // namespace

// These macros expand to argument lists for ZYL_CHECKS and use the parameter names of the exports,
// so an export must keep those names to use them. A plane array is listed before the planes read
// through it. They are undefined at the end of the file.
#define ZYL_CHECK_P2P3 NotNull(srcY, srcCbCr, dst), PlanesNotNull(dst, 3), NotNull(dstStep)
#define ZYL_CHECK_P3P2 NotNull(src), PlanesNotNull(src, 3), NotNull(dstY, dstCbCr), NotNull(srcStep)
#define ZYL_CHECK_P3C2 NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep)

Status ZYL_CALL YCbCr420_8u_P2P3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                  int srcCbCrStep, uint8_t* const dst[3], const int dstStep[3],
                                  ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P2P3, SizeAtLeast(size, 2, 2));
  // The kernel's last two parameters, width and height, are not in this list: ConvertRounded
  // supplies them from the rounded size. The units 2, 2 match the 2 x 2 pixels that share a chroma
  // pair.
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(TwoPlanesTo420Planes), srcY, srcYStep, srcCbCr,
                        srcCbCrStep, dst, dstStep);
}

// Tests the size below 1 between the plane array and its planes; writes Y, Cb, Cr.
Status ZYL_CALL YCbCr420ToYCrCb420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  // The order decides which error is reported. A null plane with a size of 0 x 0 reports the size,
  // while a null plane with 1 x 1 reports the pointer, as the test against 2 comes last. The
  // kernel is the one used by YCbCr420_8u_P2P3R.
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size, 1, 1), PlanesNotNull(dst, 3),
             NotNull(dstStep), SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(TwoPlanesTo420Planes), srcY, srcYStep, srcCbCr,
                        srcCbCrStep, dst, dstStep);
}

Status ZYL_CALL YCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                                  int dstYStep, uint8_t* dstCbCr, int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P3P2, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCbCrPlanesToTwoPlanes), src, srcStep, dstY,
                        dstYStep, dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCrCb420ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P3P2, SizeAtLeast(size, 2, 2));
  // Differs from the export above only in the kernel, which takes Cb from source plane 2.
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCrCbPlanesToTwoPlanes), src, srcStep, dstY,
                        dstYStep, dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCbCr420ToYCbCr422_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P2P3, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(TwoPlanesTo422Planes), srcY, srcYStep, srcCbCr,
                        srcCbCrStep, dst, dstStep);
}

Status ZYL_CALL YCbCr420ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), SizeAtLeast(size, 2, 2));
  // Duplicate420To422_8u_P3R is not run through ConvertRounded, so the size is rounded here.
  // Passing the unrounded size would let an odd height reach one chroma row too far: height 5 has
  // r = 4 and reads chroma row 2.
  const ImageSize r = RoundedSize(size, 2, 2);
  Duplicate420To422_8u_P3R(src, srcStep, dst, dstStep, r.width, r.height, 0);
  return StatusOk;
}

Status ZYL_CALL YCrCb420ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), SizeAtLeast(size, 2, 2));
  const ImageSize r = RoundedSize(size, 2, 2);
  // The 1 selects the crossed planes: the source is Y, Cr, Cb, and the destination is Y, Cb, Cr.
  Duplicate420To422_8u_P3R(src, srcStep, dst, dstStep, r.width, r.height, 1);
  return StatusOk;
}

Status ZYL_CALL YCbCr420ToYCbCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                            int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(TwoPlanesToYCbCr422), srcY, srcYStep, srcCbCr,
                        srcCbCrStep, dst, dstStep);
}

Status ZYL_CALL YCbCr420ToCbYCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                            int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(TwoPlanesToCbYCr422), srcY, srcYStep, srcCbCr,
                        srcCbCrStep, dst, dstStep);
}

Status ZYL_CALL YCrCb420ToYCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P3C2, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCrCbPlanesToYCbCr422), src, srcStep, dst,
                        dstStep);
}

Status ZYL_CALL YCrCb420ToCbYCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_P3C2, SizeAtLeast(size, 2, 2));
  const ImageSize r = RoundedSize(size, 2, 2);
  // Adds up the bytes that one row advances in the four buffers. The first operand is widened so
  // that the whole sum is done in 64 bits; four int steps could overflow an int.
  const int64_t steps = int64_t{dstStep} + srcStep[0] + srcStep[1] + srcStep[2];
  const auto kernel = ZYL_DISPATCH(YCrCbPlanesToCbYCr422);
  // Called directly and not through ConvertRounded because this kernel takes a further argument
  // after the height, the choice of streaming stores.
  kernel(src, srcStep, dst, dstStep, r.width, r.height,
         StreamsPixelOrder(steps, r.height, dst, dstStep));
  return StatusOk;
}

#undef ZYL_CHECK_P2P3
#undef ZYL_CHECK_P3P2
#undef ZYL_CHECK_P3C2

}  // namespace zyl
#endif  // HWY_ONCE
