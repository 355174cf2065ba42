// 4:2:2 to 4:2:0 and 4:1:1 by decimation: luma is copied, and the chroma of the upper row of
// every row pair (4:2:0) or of the left pixel pair of every four pixels (4:1:1) is kept; the
// other chroma samples are dropped, nothing is averaged.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/decimate422.cc"
#include "frame/image.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/layout_frame-inl.h"
#include "layout/layout_frame.h"
#include "layout/luma_copy.h"

// Highway applies the current target's compiler attributes from here to HWY_AFTER_NAMESPACE, so
// code that uses vector operations has to stay between the two.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Row r of a pixel-order source, its chroma exchanged when kSwap (a YCrCb422 source read as
// YCbCr422, or a YCrCb destination written as YCbCr).
template <Order422 kOrder, bool kSwap, class Out>
HWY_INLINE void FromGroups(const uint8_t* src, int srcStep, int r, std::size_t pairs,
                           const Out& out) {
  // The byte order of the groups is part of the reader's type, so it costs no test inside the row
  // loop.
  const GroupsIn<kOrder> in{RowAt(src, srcStep, r)};
  // The exchange happens on the reading side. The writers therefore need no swapped variants:
  // whatever arrives as the first chroma sample goes to plane 1, or to the first byte of a chroma
  // pair.
  if constexpr (kSwap) {
    ForEachPair(pairs, SwappedIn<GroupsIn<kOrder>>{in}, out);
  } else {
    ForEachPair(pairs, in, out);
  }
}

// ---- To 4:2:0 ----------------------------------------------------------------------------------

// Pixel order to three planes Y, then plane 1 and plane 2 (Cb, Cr; Cr, Cb when kSwap).
template <Order422 kOrder, bool kSwap>
void To420Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
                 int width, int height) {
  // A pair is two pixels sharing one Cb and one Cr, so a width of 6 gives 3 pairs. An odd last
  // pixel would be left out by the division.
  const std::size_t pairs = static_cast<std::size_t>(width) / 2;
  // Each turn consumes two source rows and fills two luma rows and one chroma row. With height 4,
  // j = 1 reads rows 2 and 3, writes luma rows 2 and 3 and chroma row 1.
  for (int j = 0; j < height / 2; ++j) {
    const ChromaPlanesOut chroma{RowAt(dst[1], dstStep[1], j), RowAt(dst[2], dstStep[2], j)};
    // Both hands every pair of the upper row to the luma and the chroma writer, so the packed row
    // is traversed once.
    FromGroups<kOrder, kSwap>(src, srcStep, 2 * j, pairs,
                              Both(LumaOut<>{RowAt(dst[0], dstStep[0], 2 * j)}, chroma));
    // The lower row has a luma writer alone, which is how its chroma is dropped. The swap has no
    // effect on luma, so kSwap is fixed to false here.
    FromGroups<kOrder, false>(src, srcStep, 2 * j + 1, pairs,
                              LumaOut<>{RowAt(dst[0], dstStep[0], 2 * j + 1)});
  }
}

// Pixel order to a luma plane and a plane of chroma pairs (Cb first; Cr first when kSwap).
template <Order422 kOrder, bool kSwap>
void To420TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstC,
                    int dstCStep, int width, int height) {
  const std::size_t pairs = static_cast<std::size_t>(width) / 2;
  // Same row pairing as To420Planes, but the kept chroma goes to a single plane, where a row takes
  // 2 bytes per pair: width 8 gives 4 pairs and 8 chroma bytes.
  for (int j = 0; j < height / 2; ++j) {
    FromGroups<kOrder, kSwap>(
        src, srcStep, 2 * j, pairs,
        Both(LumaOut<>{RowAt(dstY, dstYStep, 2 * j)}, ChromaPairsOut{RowAt(dstC, dstCStep, j)}));
    FromGroups<kOrder, false>(src, srcStep, 2 * j + 1, pairs,
                              LumaOut<>{RowAt(dstY, dstYStep, 2 * j + 1)});
  }
}

// swapChroma 0 takes Cb from group byte 1 and Cr from byte 3 (YCbCr422), any other value the
// other way round (YCrCb422); planes Y, Cb, Cr either way.
void Decimate422To420_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                            const int dstStep[3], int width, int height, int swapChroma) {
  // The run-time flag is resolved once per image into a template argument. The group order remains
  // kYCbCr in both branches because the luma bytes sit in the same places; the chroma bytes alone
  // trade roles.
  if (swapChroma == 0) {
    To420Planes<Order422::kYCbCr, false>(src, srcStep, dst, dstStep, width, height);
  } else {
    To420Planes<Order422::kYCbCr, true>(src, srcStep, dst, dstStep, width, height);
  }
}

// Uses the same instance as Decimate422To420_C2P3R with a nonzero swapChroma. Here the source is
// in Cb, Cr order and it is the destination that changes: dst[1] receives Cr and dst[2] receives
// Cb.
void YCbCrToYCrCb420Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                           const int dstStep[3], int width, int height) {
  To420Planes<Order422::kYCbCr, true>(src, srcStep, dst, dstStep, width, height);
}
void CbYCrTo420Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
                      int width, int height) {
  To420Planes<Order422::kCbYCr, false>(src, srcStep, dst, dstStep, width, height);
}
// The swap is relative to the source's own group order, so combining kCbYCr with kSwap again puts
// Cr in dst[1] and Cb in dst[2].
void CbYCrToYCrCb420Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                           const int dstStep[3], int width, int height) {
  To420Planes<Order422::kCbYCr, true>(src, srcStep, dst, dstStep, width, height);
}
void YCbCrTo420TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep,
                         uint8_t* dstC, int dstCStep, int width, int height) {
  To420TwoPlanes<Order422::kYCbCr, false>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width,
                                          height);
}
// With the swap, each chroma pair is stored with Cr in its first byte and Cb in its second.
void YCbCrToYCrCb420TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep,
                              uint8_t* dstC, int dstCStep, int width, int height) {
  To420TwoPlanes<Order422::kYCbCr, true>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width,
                                         height);
}
void CbYCrTo420TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep,
                         uint8_t* dstC, int dstCStep, int width, int height) {
  To420TwoPlanes<Order422::kCbYCr, false>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width,
                                          height);
}

// Planes to two planes: luma rows copied, then the upper chroma rows of the pairs interleaved.
void Planes422To420TwoPlanes(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                             int dstYStep, uint8_t* dstC, int dstCStep, int width, int height) {
  // Luma needs no regrouping when the source is planar, so it is copied for the full height in one
  // call. The last argument is the streaming flag, off here.
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, width, height, 0);
  for (int j = 0; j < height / 2; ++j) {
    // Source chroma planes have a row for every luma row, hence the 2 * j: with height 4, chroma
    // rows 0 and 2 become destination rows 0 and 1.
    const ChromaPlanesIn in{RowAt(src[1], srcStep[1], 2 * j), RowAt(src[2], srcStep[2], 2 * j)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in, ChromaPairsOut{RowAt(dstC, dstCStep, j)});
  }
}

// ---- To 4:1:1 ----------------------------------------------------------------------------------

template <Order422 kOrder, bool kSwap>
void To411Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
                 int width, int height) {
  // 4:1:1 keeps the full vertical chroma resolution, so rows are handled one at a time and chroma
  // row r always comes from source row r.
  for (int r = 0; r < height; ++r) {
    // The even writers keep pairs 0, 2, 4 and so on. For width 8 there are 4 pairs, of which 0 and
    // 2 are kept, giving 2 samples per chroma plane. The width should be a multiple of 4, so that
    // every kept pair has its dropped partner; the public functions round it beforehand.
    const EvenChromaPlanesOut chroma{RowAt(dst[1], dstStep[1], r), RowAt(dst[2], dstStep[2], r)};
    FromGroups<kOrder, kSwap>(src, srcStep, r, static_cast<std::size_t>(width) / 2,
                              Both(LumaOut<>{RowAt(dst[0], dstStep[0], r)}, chroma));
  }
}

void Decimate422To411_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                            const int dstStep[3], int width, int height, int swapChroma) {
  // As in the 4:2:0 version, a nonzero flag exchanges the chroma bytes on reading, so a Cr-first
  // source still yields planes in the order Y, Cb, Cr.
  if (swapChroma == 0) {
    To411Planes<Order422::kYCbCr, false>(src, srcStep, dst, dstStep, width, height);
  } else {
    To411Planes<Order422::kYCbCr, true>(src, srcStep, dst, dstStep, width, height);
  }
}

void CbYCrTo411Planes(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
                      int width, int height) {
  To411Planes<Order422::kCbYCr, false>(src, srcStep, dst, dstStep, width, height);
}

// kStream selects streaming stores for the luma and the chroma writer together, so the caller must
// have established the alignment of both planes and both steps before asking for it.
template <bool kStream>
void To411TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstC,
                    int dstCStep, int width, int height) {
  for (int r = 0; r < height; ++r) {
    FromGroups<Order422::kYCbCr, false>(
        src, srcStep, r, static_cast<std::size_t>(width) / 2,
        Both(LumaOut<kStream>{RowAt(dstY, dstYStep, r)},
             EvenChromaPairsOut<kStream>{RowAt(dstC, dstCStep, r)}));
  }
  // Streaming stores are weakly ordered, so they are flushed once after the last row, before the
  // kernel returns and other code relies on the finished image.
  if (kStream) hwy::FlushStream();
}

void YCbCrTo411TwoPlanes(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep,
                         uint8_t* dstC, int dstCStep, int width, int height, bool stream) {
  // WithStreaming passes the lambda an object whose type carries the flag as a constant. That
  // turns the run-time bool into the template argument, and the choice is made outside the row
  // loop.
  WithStreaming(stream, [&](auto s) {
    To411TwoPlanes<decltype(s)::value>(src, srcStep, dstY, dstYStep, dstC, dstCStep, width, height);
  });
}

// Planes to two planes: the chroma pairs first, then the luma rows.
void Planes422To411TwoPlanes(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                             int dstYStep, uint8_t* dstC, int dstCStep, int width, int height) {
  // The pairs of both chroma planes are read at full width, and the even writer drops every second
  // one: for width 8, 4 samples per source plane become 2 interleaved pairs, or 4 bytes.
  for (int r = 0; r < height; ++r) {
    const ChromaPlanesIn in{RowAt(src[1], srcStep[1], r), RowAt(src[2], srcStep[2], r)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in,
                EvenChromaPairsOut<>{RowAt(dstC, dstCStep, r)});
  }
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, width, height, 0);
}

// Planes to planes: luma rows first, then the chroma of the even pairs of every row.
void Planes422To411Planes(const uint8_t* const src[3], const int srcStep[3], uint8_t* const dst[3],
                          const int dstStep[3], int width, int height) {
  // The limit 0x80000 is 524288, the area of a 1024 x 512 image. The result governs the luma copy
  // alone; the chroma writers below take no streaming flag.
  const int32_t stream = StreamsByArea(width, height, 0x80000) ? 1 : 0;
  CopyRows_8u(src[0], srcStep[0], dst[0], dstStep[0], width, height, stream);
  for (int r = 0; r < height; ++r) {
    const ChromaPlanesIn in{RowAt(src[1], srcStep[1], r), RowAt(src[2], srcStep[2], r)};
    ForEachPair(static_cast<std::size_t>(width) / 2, in,
                EvenChromaPlanesOut{RowAt(dst[1], dstStep[1], r), RowAt(dst[2], dstStep[2], r)});
  }
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
// Ends the region compiled once per target. What follows under HWY_ONCE is compiled a single time,
// so the public functions are defined once.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/dispatch.h"

namespace zyl {
namespace {
// Each HWY_EXPORT builds the table of per-target versions from which dispatch picks one for the
// running CPU. A kernel must be listed here under its own name before ZYL_DISPATCH can use it. The
// entries are plain functions, which is the use of the thin wrappers around the To420 and To411
// templates.
HWY_EXPORT(Decimate422To420_C2P3R);
HWY_EXPORT(YCbCrToYCrCb420Planes);
HWY_EXPORT(CbYCrTo420Planes);
HWY_EXPORT(CbYCrToYCrCb420Planes);
HWY_EXPORT(YCbCrTo420TwoPlanes);
HWY_EXPORT(YCbCrToYCrCb420TwoPlanes);
HWY_EXPORT(CbYCrTo420TwoPlanes);
HWY_EXPORT(Planes422To420TwoPlanes);
HWY_EXPORT(Decimate422To411_C2P3R);
HWY_EXPORT(CbYCrTo411Planes);
HWY_EXPORT(YCbCrTo411TwoPlanes);
HWY_EXPORT(Planes422To411TwoPlanes);
HWY_EXPORT(Planes422To411Planes);

// The 4:2:0 planes-to-planes copy: luma rows (streamed above 0x551BA bytes), then the upper chroma
// row of every pair of each chroma plane.
void Planes422To420Planes(const uint8_t* const src[3], const int srcStep[3], uint8_t* const dst[3],
                          const int dstStep[3], int width, int height) {
  // This function lies outside the per-target namespace and is called without dispatch, since it
  // does nothing but call the row copy helpers. Streaming is decided for luma; the chroma rows
  // below pass 0.
  const int32_t stream = StreamsByArea(width, height, kLumaRowsStreamArea) ? 1 : 0;
  CopyRows_8u(src[0], srcStep[0], dst[0], dstStep[0], width, height, stream);
  for (int p = 1; p <= 2; ++p) {
    for (int j = 0; j < height / 2; ++j) {
      // A chroma row holds width / 2 one-byte samples. For an 8 x 4 image, 4 bytes are copied from
      // source rows 0 and 2 to rows 0 and 1 of each chroma plane.
      CopyRow_8u(RowAt(src[p], srcStep[p], 2 * j), RowAt(dst[p], dstStep[p], j), width / 2, 0);
    }
  }
}

}  // namespace

// Expands to a list of arguments for ZYL_CHECKS and depends on the parameter names src, dst and
// dstStep. The array pointer dst is listed ahead of PlanesNotNull, which deals with the entries of
// that array.
#define ZYL_CHECK_C2P3 NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep)
// The two-plane form receives its planes as separate pointers and its steps by value, so three
// pointers are all there is to test.
#define ZYL_CHECK_C2P2 NotNull(src, dstY, dstCbCr)

Status ZYL_CALL YCbCr422ToYCbCr420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                            int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                            ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P2, SizeAtLeast(size, 2, 2));
  // ConvertRounded takes the block size (2 x 2 here) and the kernel, followed by the kernel's
  // leading arguments. The width and height come last in the parameter lists of the kernels used
  // this way.
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCbCrTo420TwoPlanes), src, srcStep, dstY, dstYStep,
                        dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCbCr422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 2, 2));
  // The kernel has a swapChroma parameter after the height, so the size is rounded here and the
  // kernel called directly instead of through ConvertRounded. The final 0 reads Cb from byte 1.
  const ImageSize r = RoundedSize(size, 2, 2);
  const auto kernel = ZYL_DISPATCH(Decimate422To420_C2P3R);
  kernel(src, srcStep, dst, dstStep, r.width, r.height, 0);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 2, 2));
  const ImageSize r = RoundedSize(size, 2, 2);
  const auto kernel = ZYL_DISPATCH(Decimate422To420_C2P3R);
  // The final 1 reads Cr from byte 1 and Cb from byte 3; the output planes keep the order Y, Cb,
  // Cr.
  kernel(src, srcStep, dst, dstStep, r.width, r.height, 1);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src), PlanesNotNull(src, 3), NotNull(dstY, dstCbCr), NotNull(srcStep),
             SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(Planes422To420TwoPlanes), src, srcStep, dstY,
                        dstYStep, dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCbCr422ToYCbCr420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), SizeAtLeast(size, 2, 2));
  // Planes422To420Planes is passed as an ordinary function, not through ZYL_DISPATCH, because it
  // has no per-target versions.
  return ConvertRounded(size, 2, 2, Planes422To420Planes, src, srcStep, dst, dstStep);
}

Status ZYL_CALL YCbCr422ToYCrCb420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                            int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                            ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P2, SizeAtLeast(size, 2, 2));
  // Despite its parameter name, dstCbCr is filled with Cr first in each pair, as the kernel runs
  // with the chroma exchanged.
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCbCrToYCrCb420TwoPlanes), src, srcStep, dstY,
                        dstYStep, dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCbCr422ToYCrCb420_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(YCbCrToYCrCb420Planes), src, srcStep, dst,
                        dstStep);
}

Status ZYL_CALL CbYCr422ToYCbCr420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                            int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                            ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P2, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(CbYCrTo420TwoPlanes), src, srcStep, dstY, dstYStep,
                        dstCbCr, dstCbCrStep);
}

Status ZYL_CALL CbYCr422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 2, 2));
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(CbYCrTo420Planes), src, srcStep, dst, dstStep);
}

Status ZYL_CALL CbYCr422ToYCrCb420_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 2, 2));
  // Callers get Cr in dst[1] and Cb in dst[2], so dstStep[1] belongs to the Cr plane.
  return ConvertRounded(size, 2, 2, ZYL_DISPATCH(CbYCrToYCrCb420Planes), src, srcStep, dst,
                        dstStep);
}

Status ZYL_CALL YCbCr422ToYCbCr411_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                            int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                            ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P2, WidthAtLeast(size, 4));
  // Pixels beyond the last multiple of 4 are left out: width 10 is processed as 8. The byte
  // estimate below adds 2w read, w of luma and w/2 of chroma per row. For 1920 x 1080 that is 6720
  // * 1080 = 7257600, above the limit of 1572864; for 640 x 480 it is 2240 * 480 = 1075200, below
  // it. The int64_t operand keeps the product from overflowing int.
  const int w = Multiple4Down(size.width);
  // Bytes read and written (3·w' + w'/2 a row) above 1.5 MiB, every plane 16-byte aligned.
  const bool stream = (3 * int64_t{w} + w / 2) * size.height > 0x180000 &&
                      ((reinterpret_cast<uintptr_t>(dstY) | reinterpret_cast<uintptr_t>(dstCbCr) |
                        static_cast<uintptr_t>(dstYStep) | static_cast<uintptr_t>(dstCbCrStep)) &
                       15) == 0;
  // OR-ing the pointers and steps leaves a low bit set if one of them is not a multiple of 16. The
  // steps count as well as the pointers, because row r starts at pointer + r * step and has to be
  // aligned for every r. One misaligned value means ordinary stores, with the same pixels as
  // result.
  const auto kernel = ZYL_DISPATCH(YCbCrTo411TwoPlanes);
  kernel(src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, w, size.height, stream);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, SizeAtLeast(size, 4, 1));
  const auto kernel = ZYL_DISPATCH(Decimate422To411_C2P3R);
  // The height is passed unrounded, because 4:1:1 does not subsample vertically. The trailing 0
  // selects the Cb-first reading of the source.
  kernel(src, srcStep, dst, dstStep, Multiple4Down(size.width), size.height, 0);
  return StatusOk;
}

Status ZYL_CALL YCrCb422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, WidthAtLeast(size, 4));
  const auto kernel = ZYL_DISPATCH(Decimate422To411_C2P3R);
  // Differs from the Cb-first function in the trailing 1, which exchanges the chroma on reading so
  // that dst[1] still receives Cb.
  kernel(src, srcStep, dst, dstStep, Multiple4Down(size.width), size.height, 1);
  return StatusOk;
}

Status ZYL_CALL YCbCr422ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src), PlanesNotNull(src, 3), NotNull(dstY, dstCbCr), NotNull(srcStep),
             WidthAtLeast(size, 4));
  // The block is 4 x 1: the width is rounded to whole groups of four pixels, while any number of
  // rows, odd ones included, is acceptable.
  return ConvertRounded(size, 4, 1, ZYL_DISPATCH(Planes422To411TwoPlanes), src, srcStep, dstY,
                        dstYStep, dstCbCr, dstCbCrStep);
}

Status ZYL_CALL YCbCr422ToYCbCr411_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), WidthAtLeast(size, 4));
  // The kernel makes its own streaming decision from the rounded size, so unlike the C2P2 function
  // nothing about streaming is worked out here.
  return ConvertRounded(size, 4, 1, ZYL_DISPATCH(Planes422To411Planes), src, srcStep, dst, dstStep);
}

Status ZYL_CALL CbYCr422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                            const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(ZYL_CHECK_C2P3, WidthAtLeast(size, 4));
  // The source order is fixed in the wrapper's template arguments, so there is no swap flag to
  // pass and ConvertRounded can make the call.
  return ConvertRounded(size, 4, 1, ZYL_DISPATCH(CbYCrTo411Planes), src, srcStep, dst, dstStep);
}

#undef ZYL_CHECK_C2P3
#undef ZYL_CHECK_C2P2

}  // namespace zyl
#endif  // HWY_ONCE
