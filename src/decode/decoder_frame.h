// The frame that every chroma-subsampling decoder shares (4:2:2, 4:2:0, 4:1:1 and v210 back to
// RGB, BGR and gray). It offers:
//
//   Checks (with ZYL_CHECKS of frame/checks.h, which states each export's order in one line):
//     the standard order is NotNull(src or srcY, srcCbCr, dst), SizeAtLeast(size, minW, minH),
//     PlanesNotNull(src, 3) and PlanesNotNull(dst, 3) for plane arrays, and then
//     StepArrayNotNull(srcStep): a null step array is refused after the plane pointers, before
//     anything is read through it;
//     ElementStepsAtLeast1(srcStep, dstStep): the v210 decoders' step test (StatusSizeError).
//   Status after the conversion:
//     Status420(size): StatusOddSizeWarning when the width or the height is odd (the converted
//     region is then smaller than the size), else StatusOk.
//   The 4:2:0 region: Region420Of(size) gives P = floor(w/2) pairs per row and Q = floor(h/2)
//     row pairs; the odd last column and row are neither read nor written.
//   4:2:0 sources: Source420 holds the luma plane and one or two chroma planes, each with its own
//     step: PlanarSource420 (a plane array with its step array, chroma planes in the order the
//     kernel wants them: Cr-first images pass kCrFirst), PackedPlanarSource420 (planes packed
//     row after row, steps w and floor(w/2)), TwoPlaneSource420 (luma plus one plane of
//     interleaved chroma pairs; chroma1 is null).
//   4:2:0 row-pair loops: RowPairsLoop hands kernel(rows, dst0, dst1, pairs, extra...) the rows
//     of each row pair i (luma rows 2i and 2i + 1, chroma rows i, destination rows 2i and
//     2i + 1) of a pixel-order destination; RowPairsToPlanesLoop does the same for a destination
//     of three planes sharing one step. Neither calls the kernel when Q is 0.
//
// Rows are addressed with RowAt (ptrdiff_t arithmetic): steps are signed and used unchanged, so
// negative steps walk upwards.
#ifndef ZYLCC_SRC_DECODE_DECODER_FRAME_H_
#define ZYLCC_SRC_DECODE_DECODER_FRAME_H_

#include <cstddef>
#include <cstdint>

#include "frame/checks.h"
#include "frame/image.h"
#include "zylcc/types.h"

namespace zyl {

// ---------------------------------------------------------------------------------------------
// Checks

// StatusNullPointerError for a null step array. Decoders test it after every plane pointer, so
// that the order of the documented checks is kept and nothing is read through a null array.
inline Status StepArrayNotNull(const int* steps) {
  return steps == nullptr ? StatusNullPointerError : StatusOk;
}

// StatusSizeError if a step counted in elements is below 1 (the v210 decoders).
template <typename... S>
constexpr Status ElementStepsAtLeast1(S... steps) {
  return ((steps < 1) || ...) ? StatusSizeError : StatusOk;
}

// ---------------------------------------------------------------------------------------------
// Status and region of the 4:2:0 decoders

// StatusOddSizeWarning when the width or the height is odd: the odd last column or row was not
// converted. Also returned when nothing was converted (a width or height of 1).
constexpr Status Status420(ImageSize size) {
  return ((size.width | size.height) & 1) != 0 ? StatusOddSizeWarning : StatusOk;
}

// The converted part of a 4:2:0 region: `pairs` chroma samples per row, `rowPairs` chroma rows.
struct Region420 {
  int pairs;     // P = floor(w / 2)
  int rowPairs;  // Q = floor(h / 2)
};

constexpr Region420 Region420Of(ImageSize size) { return {size.width / 2, size.height / 2}; }

// ---------------------------------------------------------------------------------------------
// 4:2:0 sources

// The rows that row pair i reads: luma rows 2i and 2i + 1 and chroma row i of each chroma plane
// (chroma1 is null for a two-plane source, whose chroma0 row holds the interleaved pairs).
struct RowPair420 {
  const uint8_t* luma0;
  const uint8_t* luma1;
  const uint8_t* chroma0;
  const uint8_t* chroma1;
};

// A 4:2:0 source: the luma plane and one or two chroma planes, each advancing by its own step.
struct Source420 {
  const uint8_t* luma;
  int lumaStep;
  const uint8_t* chroma0;
  int chroma0Step;
  const uint8_t* chroma1;  // null for a two-plane source
  int chroma1Step;

  RowPair420 RowPair(int i) const {
    return {RowAt(luma, lumaStep, 2 * i), RowAt(luma, lumaStep, 2 * i + 1),
            RowAt(chroma0, chroma0Step, i),
            chroma1 == nullptr ? nullptr : RowAt(chroma1, chroma1Step, i)};
  }
};

// Which chroma plane of a plane array the kernel gets first.
enum class ChromaOrder { kAsStored, kExchanged };

// A plane array with its step array. With kExchanged the kernel's chroma0 is plane 2 and its
// chroma1 plane 1 (a Y, Cr, Cb image read by a kernel that takes Cb first); every plane keeps its
// own step.
inline Source420 PlanarSource420(const uint8_t* const* planes, const int* steps,
                                 ChromaOrder order = ChromaOrder::kAsStored) {
  const int first = order == ChromaOrder::kAsStored ? 1 : 2;
  const int second = 3 - first;
  return {planes[0], steps[0], planes[first], steps[first], planes[second], steps[second]};
}

// Planes packed row after row: luma rows of w bytes, chroma rows of floor(w / 2) bytes.
inline Source420 PackedPlanarSource420(const uint8_t* const* planes, ImageSize size,
                                       ChromaOrder order = ChromaOrder::kAsStored) {
  const int steps[3] = {size.width, size.width / 2, size.width / 2};
  return PlanarSource420(planes, steps, order);
}

// A luma plane and one plane of interleaved chroma pairs.
inline Source420 TwoPlaneSource420(const uint8_t* luma, int lumaStep, const uint8_t* pairs,
                                   int pairsStep) {
  return {luma, lumaStep, pairs, pairsStep, nullptr, 0};
}

// ---------------------------------------------------------------------------------------------
// 4:2:0 row-pair loops

// kernel(rows, dstRow0, dstRow1, pairs, extra...) for each row pair of a pixel-order destination;
// `extra` (an alpha value, for instance) is passed on unchanged.
template <class Kernel, class... Extra>
void RowPairsLoop(Kernel kernel, const Source420& src, uint8_t* dst, int dstStep,
                  Region420 region, Extra... extra) {
  const std::size_t pairs = static_cast<std::size_t>(region.pairs);
  for (int i = 0; i < region.rowPairs; ++i) {
    kernel(src.RowPair(i), RowAt(dst, dstStep, 2 * i), RowAt(dst, dstStep, 2 * i + 1), pairs,
           extra...);
  }
}

// kernel(rows, dstRows0, dstRows1, pairs, extra...) for each row pair of a destination of three
// planes sharing one step; dstRows0 and dstRows1 are PlaneRows<uint8_t, 3> (frame/image.h).
template <class Kernel, class... Extra>
void RowPairsToPlanesLoop(Kernel kernel, const Source420& src, uint8_t* const* dst, int dstStep,
                          Region420 region, Extra... extra) {
  const std::size_t pairs = static_cast<std::size_t>(region.pairs);
  for (int i = 0; i < region.rowPairs; ++i) {
    kernel(src.RowPair(i), PlaneRowsAt<3>(dst, dstStep, 2 * i),
           PlaneRowsAt<3>(dst, dstStep, 2 * i + 1), pairs, extra...);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_DECODE_DECODER_FRAME_H_
