// A naive whole-image reference of AHD demosaicing, written from the rules: every intermediate
// value is a function of its absolute position on the mosaic reflected about its edges, so the
// reference computes them once over the image and a margin, then walks each band row with its
// own direction state. The region split is written out again from its rules.
#ifndef ZYLCC_TESTS_AHD_AHD_REFERENCE_H_
#define ZYLCC_TESTS_AHD_AHD_REFERENCE_H_

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "demosaic/bayer_reference.h"
#include "zylcc.h"

namespace zyl::test {

struct RefRect {
  long x, y, w, h;
};

// The rectangles converted for a region, each with the direction state starting afresh in each
// of its rows: the interior (if any) and the bands.
inline std::vector<RefRect> ReferenceAhdRectangles(ImageRect roi, long W, long H, int grid) {
  // Phase numbers: RGGB 0, GBRG 1, BGGR 2, GRBG 3.
  const int p0 = grid == 0 ? 2 : (grid == 1 ? 0 : (grid == 2 ? 1 : 3));
  const auto phaseAt = [&](long px, long py) { return p0 ^ (px % 2 ? 3 : 0) ^ (py % 2 ? 1 : 0); };
  const long x = std::max<long>(roi.x, 0), y = std::max<long>(roi.y, 0);
  const long w = std::min<long>(roi.width, W - x), h = std::min<long>(roi.height, H - y);
  if (w < 1 || h < 1) return {};
  long ix = std::max<long>(x, 5), iy = std::max<long>(y, 5);
  long iw = std::max<long>(std::min<long>(x + w, W - 5) - ix, 0);
  long ih = std::max<long>(std::min<long>(y + h, H - 5) - iy, 0);
  int p = phaseAt(ix, iy);
  if (p == 2 || p == 3) {
    ix += 1, iw -= 1, p ^= 3;
  }
  iw = iw >= 0 ? iw - iw % 2 : -((-iw + 1) / 2 * 2);
  if (p == 1) iy += 1, ih -= 1;
  ih = ih >= 0 ? ih - ih % 2 : -((-ih + 1) / 2 * 2);
  if (iw < 1 || ih < 1) return {{x, y, w, h}};
  std::vector<RefRect> out = {{ix, iy, iw, ih}};
  const RefRect bands[4] = {{x, y, w, iy - y},
                            {x, iy + ih, w, y + h - (iy + ih)},
                            {x, iy, ix - x, ih},
                            {ix + iw, iy, x + w - (ix + iw), ih}};
  for (const RefRect& b : bands) {
    if (b.w >= 1 && b.h >= 1) out.push_back(b);
  }
  return out;
}

// All values over columns and rows -3 .. W + 2 / H + 2 of the reflected mosaic of T.
template <typename T = uint8_t>
class AhdReference {
 public:
  AhdReference(const Mosaic<T>& m, int grid) : m_(m), grid_(grid) {
    const long W = m.W, H = m.H;
    for (int d = 0; d < 2; ++d) {
      green_[d].assign(Cells(), 0);
      red_[d].assign(Cells(), 0);
      blue_[d].assign(Cells(), 0);
    }
    hom_.assign(Cells(), 0);
    for (long r = -kM; r < H + kM; ++r) {
      for (long c = -kM; c < W + kM; ++c) {
        for (int d = 0; d < 2; ++d) green_[d][Idx(c, r)] = GreenOf(d, c, r);
      }
    }
    for (long r = -kM + 1; r < H + kM - 1; ++r) {
      for (long c = -kM + 1; c < W + kM - 1; ++c) {
        for (int d = 0; d < 2; ++d) Complete(d, c, r);
      }
    }
    for (long r = -kM + 2; r < H + kM - 2; ++r) {
      for (long c = -kM + 2; c < W + kM - 2; ++c) hom_[Idx(c, r)] = HomogeneityOf(c, r);
    }
  }

  // R, G, B of pixel (c, r) reconstructed as part of a rectangle starting at column x0.
  std::vector<int64_t> Pixel(long c, long r, long x0) const {
    long state = 1;
    int d = 0;
    for (long x = x0; x <= c; ++x) {
      long s = 0;
      for (long dy = -1; dy <= 1; ++dy) {
        for (long dx = -1; dx <= 1; ++dx) s += hom_[Idx(x + dx, r + dy)];
      }
      if (s != 0) state = s;
      d = state < 0 ? 1 : 0;
    }
    return {red_[d][Idx(c, r)], green_[d][Idx(c, r)], blue_[d][Idx(c, r)]};
  }

  int Green(int d, long c, long r) const { return green_[d][Idx(c, r)]; }
  int Hom(long c, long r) const { return hom_[Idx(c, r)]; }

 private:
  static constexpr long kM = 3;  // margin of the tables
  size_t Cells() const { return static_cast<size_t>((m_.W + 2 * kM) * (m_.H + 2 * kM)); }
  size_t Idx(long c, long r) const {
    return static_cast<size_t>((r + kM) * (m_.W + 2 * kM) + (c + kM));
  }
  static long Mirror(long i, long last) {
    long a = std::labs(i);
    if (a > 2 * last) a -= 2 * last;
    if (a > last) a = 2 * last - a;
    return a;
  }
  int S(long c, long r) const { return m_.Get(Mirror(c, m_.W - 1), Mirror(r, m_.H - 1)); }
  char Colour(long c, long r) const { return BayerColourAt(grid_, c & 1, r & 1); }

  int GreenOf(int d, long c, long r) const {
    if (Colour(c, r) == 'G') return S(c, r);
    const int a = d == 0 ? S(c - 1, r) : S(c, r - 1), b = d == 0 ? S(c + 1, r) : S(c, r + 1);
    const int c1 = d == 0 ? S(c - 2, r) : S(c, r - 2), c2 = d == 0 ? S(c + 2, r) : S(c, r + 2);
    const int t = ((a + b) >> 1) + ((2 * S(c, r) - c1 - c2) >> 2);
    return std::clamp(t, std::min(a, b), std::max(a, b));
  }

  void Complete(int d, long c, long r) {
    const auto D = [&](long cc, long rr) { return S(cc, rr) - green_[d][Idx(cc, rr)]; };
    const int maxValue = (1 << (8 * sizeof(T))) - 1;
    const auto sat = [&](int v) { return std::clamp(v, 0, maxValue); };
    const int g = green_[d][Idx(c, r)];
    const char own = Colour(c, r);
    int red, blue;
    if (own == 'R' || own == 'B') {
      const int other =
          sat(g + ((D(c - 1, r - 1) + D(c + 1, r - 1) + D(c - 1, r + 1) + D(c + 1, r + 1)) >> 2));
      red = own == 'R' ? S(c, r) : other;
      blue = own == 'B' ? S(c, r) : other;
    } else {
      const int rowMean = sat(g + ((D(c - 1, r) + D(c + 1, r)) >> 1));
      const int columnMean = sat(g + ((D(c, r - 1) + D(c, r + 1)) >> 1));
      const bool redRow = Colour(c + 1, r) == 'R';
      red = redRow ? rowMean : columnMean;
      blue = redRow ? columnMean : rowMean;
    }
    red_[d][Idx(c, r)] = red;
    blue_[d][Idx(c, r)] = blue;
  }

  struct Ycc {
    int64_t y, cb, cr;
  };
  Ycc Convert(int d, long c, long r) const {
    const int64_t R = red_[d][Idx(c, r)], G = green_[d][Idx(c, r)], B = blue_[d][Idx(c, r)];
    const auto shift = [](int64_t v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); };
    return {shift(66 * R + 129 * G + 25 * B + 128), shift(-38 * R - 74 * G + 112 * B + 128),
            shift(112 * R - 94 * G - 18 * B + 128)};
  }

  int HomogeneityOf(long c, long r) const {
    const long nc[4] = {c - 1, c + 1, c, c}, nr[4] = {r, r, r - 1, r + 1};
    int64_t dy[2][4], dc[2][4];
    for (int d = 0; d < 2; ++d) {
      const Ycc centre = Convert(d, c, r);
      for (int k = 0; k < 4; ++k) {
        const Ycc n = Convert(d, nc[k], nr[k]);
        dy[d][k] = n.y > centre.y ? n.y - centre.y : centre.y - n.y;
        dc[d][k] =
            (n.cb - centre.cb) * (n.cb - centre.cb) + (n.cr - centre.cr) * (n.cr - centre.cr);
      }
    }
    // Horizontal candidate: left/right neighbours; vertical candidate: up/down neighbours.
    const int64_t epsY = std::min(std::max(dy[0][0], dy[0][1]), std::max(dy[1][2], dy[1][3]));
    const int64_t epsC = std::min(std::max(dc[0][0], dc[0][1]), std::max(dc[1][2], dc[1][3]));
    int count[2] = {0, 0};
    for (int d = 0; d < 2; ++d) {
      for (int k = 0; k < 4; ++k) count[d] += dy[d][k] <= epsY && dc[d][k] <= epsC;
    }
    return count[0] - count[1];
  }

  const Mosaic<T>& m_;
  int grid_;
  std::vector<int> green_[2], red_[2], blue_[2], hom_;
};

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_AHD_AHD_REFERENCE_H_
