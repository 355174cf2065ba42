// Edge-directed bilinear demosaicing of 8- and 16-bit Bayer mosaics into RGB: the pixel rules.
//
// Interior pixels (two rows and columns of mosaic on every side) keep their own sample and take
// each missing colour as a rounded mean of its nearest samples of that colour; green at a red or
// blue site follows the smaller of the horizontal and vertical differences of the site's own
// colour two pixels away (both equal: the mean of all four greens). Pixels of the two-pixel frame
// along the image edge use plain bilinear means over the neighbours that exist.
#ifndef ZYLCC_SRC_DEMOSAIC_CFA_TO_RGB_H_
#define ZYLCC_SRC_DEMOSAIC_CFA_TO_RGB_H_

#include <cstddef>
#include <cstdint>

#include "demosaic/bayer.h"

namespace zyl {

inline uint32_t Mean2(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }
inline uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return (a + b + c + d + 2) >> 2;
}

// One interior pixel. `s` points at its sample, `step` is in elements; `colour` is its filter
// colour and `rowHasRed` whether red samples share its row. Writes R, G, B to out.
template <typename T>
inline void CfaInteriorPixel(const T* s, std::ptrdiff_t step, BayerColour colour, bool rowHasRed,
                             T* out) {
  const auto at = [&](int dx, int dy) -> uint32_t { return s[dy * step + dx]; };
  uint32_t r, g, b;
  if (colour == BayerColour::kGreen) {
    const uint32_t rowMean = Mean2(at(-1, 0), at(1, 0));
    const uint32_t columnMean = Mean2(at(0, -1), at(0, 1));
    g = at(0, 0);
    r = rowHasRed ? rowMean : columnMean;
    b = rowHasRed ? columnMean : rowMean;
  } else {
    const uint32_t own = at(0, 0);
    const uint32_t diagonal = Mean4(at(-1, -1), at(1, -1), at(-1, 1), at(1, 1));
    const int32_t dH = static_cast<int32_t>(at(-2, 0)) - static_cast<int32_t>(at(2, 0));
    const int32_t dV = static_cast<int32_t>(at(0, -2)) - static_cast<int32_t>(at(0, 2));
    const uint32_t gH = dH < 0 ? -dH : dH, gV = dV < 0 ? -dV : dV;
    if (gH < gV) {
      g = Mean2(at(-1, 0), at(1, 0));
    } else if (gV < gH) {
      g = Mean2(at(0, -1), at(0, 1));
    } else {
      g = Mean4(at(-1, 0), at(1, 0), at(0, -1), at(0, 1));
    }
    r = colour == BayerColour::kRed ? own : diagonal;
    b = colour == BayerColour::kRed ? diagonal : own;
  }
  out[0] = static_cast<T>(r);
  out[1] = static_cast<T>(g);
  out[2] = static_cast<T>(b);
}

// One pixel of the frame (or any pixel: the rule needs only the neighbours that exist) of a
// W x H mosaic at (X, Y); `step` in elements. Each missing colour is the rounded mean of the
// neighbours of that colour inside the image; green at a red or blue site on an edge (three
// neighbours) counts the one opposite the missing neighbour twice.
template <typename T>
inline void CfaFramePixel(const T* src, std::ptrdiff_t step, int64_t W, int64_t H, BayerGrid grid,
                          int64_t X, int64_t Y, T* out) {
  const auto at = [&](int64_t x, int64_t y) -> uint32_t { return src[y * step + x]; };
  const bool hasL = X > 0, hasR = X + 1 < W, hasU = Y > 0, hasD = Y + 1 < H;
  // Mean of the existing ones of two opposite neighbours (one of them always exists).
  const auto pair = [&](bool has0, uint32_t v0, bool has1, uint32_t v1) {
    return has0 && has1 ? Mean2(v0, v1) : (has0 ? v0 : v1);
  };
  const BayerColour colour = SampleColour(grid, X, Y);
  uint32_t c[3];
  c[static_cast<int>(colour)] = at(X, Y);
  if (colour == BayerColour::kGreen) {
    // The other colour of this row lies left and right, that of this column above and below.
    const BayerColour rowColour = SampleColour(grid, X + (hasR ? 1 : -1), Y);
    const BayerColour columnColour =
        rowColour == BayerColour::kRed ? BayerColour::kBlue : BayerColour::kRed;
    c[static_cast<int>(rowColour)] =
        pair(hasL, hasL ? at(X - 1, Y) : 0, hasR, hasR ? at(X + 1, Y) : 0);
    c[static_cast<int>(columnColour)] =
        pair(hasU, hasU ? at(X, Y - 1) : 0, hasD, hasD ? at(X, Y + 1) : 0);
  } else {
    const uint32_t l = hasL ? at(X - 1, Y) : 0, r = hasR ? at(X + 1, Y) : 0;
    const uint32_t u = hasU ? at(X, Y - 1) : 0, d = hasD ? at(X, Y + 1) : 0;
    uint32_t g;
    if (hasL && hasR && hasU && hasD) {
      g = Mean4(l, r, u, d);
    } else if (hasL && hasR) {  // top or bottom edge: the vertical neighbour counts twice
      g = (l + r + 2 * (hasU ? u : d) + 2) >> 2;
    } else if (hasU && hasD) {  // left or right edge
      g = (u + d + 2 * (hasL ? l : r) + 2) >> 2;
    } else {  // a corner
      g = Mean2(hasL ? l : r, hasU ? u : d);
    }
    c[1] = g;
    const bool ul = hasL && hasU, ur = hasR && hasU, dl = hasL && hasD, dr = hasR && hasD;
    const int count = ul + ur + dl + dr;
    uint32_t sum = 0;
    if (ul) sum += at(X - 1, Y - 1);
    if (ur) sum += at(X + 1, Y - 1);
    if (dl) sum += at(X - 1, Y + 1);
    if (dr) sum += at(X + 1, Y + 1);
    const uint32_t other = count == 4 ? (sum + 2) >> 2 : (count == 2 ? (sum + 1) >> 1 : sum);
    c[colour == BayerColour::kRed ? 2 : 0] = other;
  }
  out[0] = static_cast<T>(c[0]);
  out[1] = static_cast<T>(c[1]);
  out[2] = static_cast<T>(c[2]);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_DEMOSAIC_CFA_TO_RGB_H_
