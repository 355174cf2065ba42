// Image loops: walk the rows of a region and hand each row's addresses to a row kernel.
#ifndef ZYLCC_SRC_FRAME_IMAGE_LOOP_H_
#define ZYLCC_SRC_FRAME_IMAGE_LOOP_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/image.h"
#include "zylcc/types.h"

namespace zyl {

// row(srcRow, dstRow, width, extra...) for every row of a pixel-order source and destination;
// `extra` (an alpha value, for instance) is passed on unchanged.
template <class Row, class S, class D, class... Extra>
void PixelRowsLoop(Row row, S* src, int srcStep, D* dst, int dstStep, ImageSize size,
                   Extra... extra) {
  for (int y = 0; y < size.height; ++y) {
    row(RowAt(src, srcStep, y), RowAt(dst, dstStep, y), static_cast<std::size_t>(size.width),
        extra...);
  }
}

// row(srcRow, plane0Row, ..., plane{kPlanes-1}Row, width) for a pixel-order source and a planar
// destination whose planes share one step.
template <int kPlanes, class Row, class S, class D>
void PixelToPlanesLoop(Row row, S* src, int srcStep, D* const* dst, int dstStep, ImageSize size) {
  for (int y = 0; y < size.height; ++y) {
    const auto out = PlaneRowsAt<kPlanes>(dst, dstStep, y);
    if constexpr (kPlanes == 3) {
      row(RowAt(src, srcStep, y), out.plane[0], out.plane[1], out.plane[2],
          static_cast<std::size_t>(size.width));
    } else {
      row(RowAt(src, srcStep, y), out.plane[0], out.plane[1], out.plane[2], out.plane[3],
          static_cast<std::size_t>(size.width));
    }
  }
}

// row(in0, in1, in2, out0, out1, out2, width) for three source and three destination planes.
template <class Row, class S, class D>
void PlanesToPlanesLoop(Row row, S* const* src, int srcStep, D* const* dst, int dstStep,
                        ImageSize size) {
  for (int y = 0; y < size.height; ++y) {
    const auto in = PlaneRowsAt<3>(src, srcStep, y);
    const auto out = PlaneRowsAt<3>(dst, dstStep, y);
    row(in.plane[0], in.plane[1], in.plane[2], out.plane[0], out.plane[1], out.plane[2],
        static_cast<std::size_t>(size.width));
  }
}

// Byte steps as whole elements of T: a step is shifted right arithmetically by log2(sizeof(T)),
// so an odd step of a 16-bit image loses its last byte and a negative step stays negative.
template <typename T>
constexpr std::ptrdiff_t ElementStep(int byteStep) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "8-, 16- or 32-bit elements");
  return static_cast<std::ptrdiff_t>(byteStep >> (sizeof(T) == 4 ? 2 : sizeof(T) == 2 ? 1 : 0));
}

// row(srcRow, dstRow, width) for every row of a pixel-order source and destination whose rows
// lie ElementStep(step) elements apart (the families that count steps in elements).
template <class Row, class S, class D>
void ElementRowsLoop(Row row, S* src, int srcStep, D* dst, int dstStep, ImageSize size) {
  const std::ptrdiff_t srcElements = ElementStep<std::remove_const_t<S>>(srcStep);
  const std::ptrdiff_t dstElements = ElementStep<std::remove_const_t<D>>(dstStep);
  for (int y = 0; y < size.height; ++y) {
    row(src + y * srcElements, dst + y * dstElements, static_cast<std::size_t>(size.width));
  }
}

// row(in0, in1, in2, dstRow, width, extra...) for three source planes sharing one step and a
// pixel-order destination; `extra` (an alpha value) is passed on unchanged.
template <class Row, class S, class D, class... Extra>
void PlanesToPixelsLoop(Row row, S* const* src, int srcStep, D* dst, int dstStep, ImageSize size,
                        Extra... extra) {
  for (int y = 0; y < size.height; ++y) {
    const auto in = PlaneRowsAt<3>(src, srcStep, y);
    row(in.plane[0], in.plane[1], in.plane[2], RowAt(dst, dstStep, y),
        static_cast<std::size_t>(size.width), extra...);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_IMAGE_LOOP_H_
