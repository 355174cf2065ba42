// Bayer mosaics shared by the demosaicing families: the colour of a sample from the grid and its
// position, the grid seen from another pixel, and the region of a call after trimming.
#ifndef ZYLCC_SRC_DEMOSAIC_BAYER_H_
#define ZYLCC_SRC_DEMOSAIC_BAYER_H_

#include <cstddef>
#include <cstdint>

#include "zylcc/types.h"

namespace zyl {

// The three colours of a mosaic, in the order of an RGB pixel.
enum class BayerColour : int { kRed = 0, kGreen = 1, kBlue = 2 };

inline constexpr bool IsBayerGrid(BayerGrid grid) { return grid >= 0 && grid <= 3; }

// The colour of the cell entry (cx, cy), cx and cy 0 or 1, of the 2x2 cell named by `grid`.
constexpr BayerColour CellColour(BayerGrid grid, int cx, int cy) {
  // Each grid as its four colours: upper row left, right, lower row left, right.
  constexpr BayerColour R = BayerColour::kRed, G = BayerColour::kGreen, B = BayerColour::kBlue;
  constexpr BayerColour kCells[4][4] = {
      {B, G, G, R},  // BGGR
      {R, G, G, B},  // RGGB
      {G, B, R, G},  // GBRG
      {G, R, B, G},  // GRBG
  };
  return kCells[grid][cy * 2 + cx];
}

// The colour of sample (x, y) of a mosaic whose cell at (0, 0) is `grid` (x, y >= 0).
constexpr BayerColour SampleColour(BayerGrid grid, int64_t x, int64_t y) {
  return CellColour(grid, static_cast<int>(x & 1), static_cast<int>(y & 1));
}

// The grid of the 2x2 cell whose top-left pixel is (x, y) (x, y >= 0): a one-column shift swaps
// BGGR with GBRG and RGGB with GRBG, a one-row shift BGGR with GRBG and RGGB with GBRG.
constexpr BayerGrid GridAt(BayerGrid grid, int64_t x, int64_t y) {
  constexpr BayerGrid kShifted[4][4] = {
      // x even y even, x odd y even, x even y odd, x odd y odd
      {BGGR, GBRG, GRBG, RGGB},
      {RGGB, GRBG, GBRG, BGGR},
      {GBRG, BGGR, RGGB, GRBG},
      {GRBG, RGGB, BGGR, GBRG},
  };
  return kShifted[grid][(y & 1) * 2 + (x & 1)];
}

// A region of a call in 64-bit pixel coordinates of the whole mosaic, with the offset of its
// first pixel from the caller's destination pointer.
struct BayerRegion {
  int64_t x, y, w, h;
  int64_t dstColumns;  // destination pixels to skip in a row (the columns trimmed at the left)
  int64_t dstRows;     // destination rows to skip (the rows trimmed at the top)
  bool Empty() const { return w < 1 || h < 1; }
};

// The region after moving a negative origin onto the image, the destination moving with it:
// the pixels left of or above the image are not converted, and the rest keep their places in
// the destination. Computed in 64-bit so that no sum of the caller's values wraps.
inline BayerRegion TrimRegionLeftTop(ImageRect roi) {
  BayerRegion r{roi.x, roi.y, roi.width, roi.height, 0, 0};
  if (r.x < 0) {
    r.dstColumns = -r.x;
    r.w += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.dstRows = -r.y;
    r.h += r.y;
    r.y = 0;
  }
  return r;
}

// The same, also cut at the right and bottom image edges.
inline BayerRegion TrimRegion(ImageRect roi, ImageSize image) {
  BayerRegion r = TrimRegionLeftTop(roi);
  if (r.x + r.w > image.width) r.w = image.width - r.x;
  if (r.y + r.h > image.height) r.h = image.height - r.y;
  return r;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_DEMOSAIC_BAYER_H_
