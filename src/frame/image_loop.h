// Image loops: walk the rows of a region and hand each row's addresses to a row kernel.
#ifndef ZYLCC_SRC_FRAME_IMAGE_LOOP_H_
#define ZYLCC_SRC_FRAME_IMAGE_LOOP_H_

#include <cstddef>
#include <cstdint>

#include "frame/image.h"
#include "zylcc/types.h"

namespace zyl {

// row(srcRow, dstRow, width) for every row of a pixel-order source and destination.
template <class Row, class S, class D>
void PixelRowsLoop(Row row, S* src, int srcStep, D* dst, int dstStep, ImageSize size) {
  for (int y = 0; y < size.height; ++y) {
    row(RowAt(src, srcStep, y), RowAt(dst, dstStep, y), static_cast<std::size_t>(size.width));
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

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_IMAGE_LOOP_H_
