// Adaptive homogeneity-directed (AHD) demosaicing: the colour phases, the mirrored source index
// and the split of a call's region into an interior rectangle and up to four border bands.
#ifndef ZYLCC_SRC_AHD_AHD_SPLIT_H_
#define ZYLCC_SRC_AHD_AHD_SPLIT_H_

#include <cstdint>

#include "zylcc/types.h"

namespace zyl {

// The colour pattern of a 2x2 cell by its top-left pixel, numbered for the AHD kernels.
enum AhdPhase : int { kPhaseRGGB = 0, kPhaseGBRG = 1, kPhaseBGGR = 2, kPhaseGRBG = 3 };

// The phase of the cell at (0, 0) for a grid 0..3.
constexpr AhdPhase AhdPhaseOfGrid(BayerGrid grid) {
  constexpr AhdPhase kPhases[4] = {kPhaseBGGR, kPhaseRGGB, kPhaseGBRG, kPhaseGRBG};
  return kPhases[grid];
}

// The phase at (px, py), px, py >= 0: a column shift exchanges RGGB with GRBG and GBRG with
// BGGR, a row shift RGGB with GBRG and BGGR with GRBG.
constexpr AhdPhase AhdPhaseAt(AhdPhase p0, int64_t px, int64_t py) {
  int p = p0;
  if (px & 1) p ^= 3;
  if (py & 1) p ^= 1;
  return static_cast<AhdPhase>(p);
}

// The source index read for index i of a line whose last index is m (m >= 4, |i| <= m + 5):
// reflected about 0 and about m without repeating the edge sample, with period 2m beyond.
constexpr int64_t AhdMirrorIndex(int64_t i, int64_t m) {
  int64_t a = i < 0 ? -i : i;
  if (a > 2 * m) a -= 2 * m;
  if (a > m) a = 2 * m - a;
  return a;
}

struct AhdRect {
  int64_t x, y, w, h;
  bool Empty() const { return w < 1 || h < 1; }
};

// A border band: its rectangle and the phase of its first pixel.
struct AhdBand {
  AhdRect rect;
  AhdPhase phase;
};

// How a region is reconstructed: the trimmed region, the interior (empty: the whole region is
// one band) and the bands, in the order they are converted (top, bottom, left, right).
struct AhdSplit {
  AhdRect region;
  AhdRect interior;
  int bandCount;
  AhdBand bands[4];
};

// The region moved onto the image (a negative origin moves to 0, width and height kept) and cut
// at the right and bottom; the interior keeps five pixels of image on every side, starts on a
// red site of an RGGB cell and has even width and height. All in 64-bit.
inline AhdSplit SplitAhdRegion(ImageRect roi, ImageSize image, BayerGrid grid) {
  const int64_t W = image.width, H = image.height;
  const AhdPhase p0 = AhdPhaseOfGrid(grid);
  AhdSplit s{};
  const int64_t x = roi.x < 0 ? 0 : roi.x, y = roi.y < 0 ? 0 : roi.y;
  const int64_t w = roi.width < W - x ? roi.width : W - x;
  const int64_t h = roi.height < H - y ? roi.height : H - y;
  s.region = {x, y, w, h};
  if (s.region.Empty()) return s;

  int64_t ix = x > 5 ? x : 5, iy = y > 5 ? y : 5;
  int64_t iw = (x + w < W - 5 ? x + w : W - 5) - ix, ih = (y + h < H - 5 ? y + h : H - 5) - iy;
  iw = iw > 0 ? iw : 0;
  ih = ih > 0 ? ih : 0;
  int p = AhdPhaseAt(p0, ix, iy);
  if (p == kPhaseBGGR || p == kPhaseGRBG) {
    ++ix;
    --iw;
    p ^= 3;
  }
  iw &= ~int64_t{1};
  if (p == kPhaseGBRG) {
    ++iy;
    --ih;
  }
  ih &= ~int64_t{1};
  if (iw < 1 || ih < 1) {
    s.interior = {ix, iy, 0, 0};
    s.bandCount = 1;
    s.bands[0] = {s.region, AhdPhaseAt(p0, x, y)};
    return s;
  }
  s.interior = {ix, iy, iw, ih};
  const AhdRect candidates[4] = {
      {x, y, w, iy - y},
      {x, iy + ih, w, y + h - (iy + ih)},
      {x, iy, ix - x, ih},
      {ix + iw, iy, x + w - (ix + iw), ih},
  };
  for (const AhdRect& band : candidates) {
    if (band.Empty()) continue;
    s.bands[s.bandCount++] = {band, AhdPhaseAt(p0, band.x, band.y)};
  }
  return s;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_AHD_AHD_SPLIT_H_
