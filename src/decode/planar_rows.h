// Row loops of the planar 4:2:2 and 4:1:1 decoders, whose three source planes have one row per
// image row and advance each by its own step (a step array, or the widths of planes packed row
// after row). Steps are ptrdiff_t so that the packed images' steps (3w for a pixel-order
// destination) cannot overflow; row addresses are formed in ptrdiff_t, negative steps walk up.
#ifndef ZYLCC_SRC_DECODE_PLANAR_ROWS_H_
#define ZYLCC_SRC_DECODE_PLANAR_ROWS_H_

#include <cstddef>
#include <cstdint>

namespace zyl {

// Three planes, each with its own step in bytes.
struct PlanarRows3 {
  const uint8_t* plane[3];
  std::ptrdiff_t step[3];

  const uint8_t* Row(int k, int r) const { return plane[k] + r * step[k]; }
};

inline PlanarRows3 PlanarRowsOf(const uint8_t* const* planes, const int* steps) {
  return {{planes[0], planes[1], planes[2]}, {steps[0], steps[1], steps[2]}};
}

// Planes packed row after row: luma rows of lumaStep bytes, chroma rows of chromaStep bytes.
inline PlanarRows3 PackedRowsOf(const uint8_t* const* planes, std::ptrdiff_t lumaStep,
                                std::ptrdiff_t chromaStep) {
  return {{planes[0], planes[1], planes[2]}, {lumaStep, chromaStep, chromaStep}};
}

// row(y, cb, cr, dstRow, width, extra...) for every row of a pixel-order destination.
template <class Row, class... Extra>
void PlanarRowsLoop(Row row, const PlanarRows3& src, uint8_t* dst, std::ptrdiff_t dstStep,
                    int height, std::size_t width, Extra... extra) {
  for (int r = 0; r < height; ++r) {
    row(src.Row(0, r), src.Row(1, r), src.Row(2, r), dst + r * dstStep, width, extra...);
  }
}

// row(y, cb, cr, dst0, dst1, dst2, width) for every row of a destination of three planes
// sharing one step.
template <class Row>
void PlanarRowsToPlanesLoop(Row row, const PlanarRows3& src, uint8_t* const* dst,
                            std::ptrdiff_t dstStep, int height, std::size_t width) {
  for (int r = 0; r < height; ++r) {
    row(src.Row(0, r), src.Row(1, r), src.Row(2, r), dst[0] + r * dstStep, dst[1] + r * dstStep,
        dst[2] + r * dstStep, width);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_DECODE_PLANAR_ROWS_H_
