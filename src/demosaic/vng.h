// Variable-number-of-gradients (VNG) demosaicing of 8- and 16-bit Bayer mosaics into BGRA: the
// tables of the 5x5 window and the per-pixel rule, shared by the scalar pixels and the vector
// blocks.
//
// For each pixel: eight directional gradients (sums of weighted absolute differences of samples
// of one colour), the threshold T = gmin + max(gmax >> 1, 1), the directions below T chosen;
// along each chosen direction three colour estimates, held at twice their value; each colour the
// pixel did not sample is its own sample plus the mean difference of the sums, divided in single
// precision and converted in the caller's rounding mode, clamped to the sample range; then the
// optional per-channel scale. Everything but the division and the scale is exact integer
// arithmetic, so only those two steps depend on the rounding mode (which is never changed).
#ifndef ZYLCC_SRC_DEMOSAIC_VNG_H_
#define ZYLCC_SRC_DEMOSAIC_VNG_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "demosaic/bayer.h"
#include "frame/unaligned.h"

namespace zyl {

// A window position: r rows and c columns from the centre, -2..2.
struct VngTap {
  int8_t r, c;
};

// |P(a) - P(b)| counted `weight` times (weight 0: an unused slot).
struct VngTerm {
  VngTap a, b;
  int8_t weight;
};

// A gradient: up to six terms.
struct VngGradient {
  VngTerm t[6];
};

// An estimate, twice a colour's value along a direction: the sum of `count` taps (a tap listed
// twice counts twice), halved (rounded down) when `halve` is set.
struct VngEstimate {
  int8_t count;
  VngTap tap[4];
  bool halve;
};

// Gradients of N, E, S, W (both site kinds), then of NE, SE, NW, SW at a red or blue site and at
// a green site.
inline constexpr VngGradient kVngAxisGradients[4] = {
    {{{{-1, 0}, {1, 0}, 2}, {{-2, 0}, {0, 0}, 2}, {{-1, -1}, {1, -1}, 1},
      {{-1, 1}, {1, 1}, 1}, {{-2, -1}, {0, -1}, 1}, {{-2, 1}, {0, 1}, 1}}},
    {{{{0, 1}, {0, -1}, 2}, {{0, 2}, {0, 0}, 2}, {{-1, 1}, {-1, -1}, 1},
      {{1, 1}, {1, -1}, 1}, {{-1, 2}, {-1, 0}, 1}, {{1, 2}, {1, 0}, 1}}},
    {{{{1, 0}, {-1, 0}, 2}, {{2, 0}, {0, 0}, 2}, {{1, 1}, {-1, 1}, 1},
      {{1, -1}, {-1, -1}, 1}, {{2, 1}, {0, 1}, 1}, {{2, -1}, {0, -1}, 1}}},
    {{{{0, -1}, {0, 1}, 2}, {{0, -2}, {0, 0}, 2}, {{1, -1}, {1, 1}, 1},
      {{-1, -1}, {-1, 1}, 1}, {{1, -2}, {1, 0}, 1}, {{-1, -2}, {-1, 0}, 1}}},
};
inline constexpr VngGradient kVngDiagonalGradientsColour[4] = {
    {{{{-1, 1}, {1, -1}, 2}, {{-2, 2}, {0, 0}, 2}, {{-1, 0}, {0, -1}, 1},
      {{0, 1}, {1, 0}, 1}, {{-2, 1}, {-1, 0}, 1}, {{-1, 2}, {0, 1}, 1}}},
    {{{{1, 1}, {-1, -1}, 2}, {{2, 2}, {0, 0}, 2}, {{0, 1}, {-1, 0}, 1},
      {{1, 0}, {0, -1}, 1}, {{1, 2}, {0, 1}, 1}, {{2, 1}, {1, 0}, 1}}},
    {{{{-1, -1}, {1, 1}, 2}, {{-2, -2}, {0, 0}, 2}, {{0, -1}, {1, 0}, 1},
      {{-1, 0}, {0, 1}, 1}, {{-1, -2}, {0, -1}, 1}, {{-2, -1}, {-1, 0}, 1}}},
    {{{{1, -1}, {-1, 1}, 2}, {{2, -2}, {0, 0}, 2}, {{1, 0}, {0, 1}, 1},
      {{0, -1}, {-1, 0}, 1}, {{2, -1}, {1, 0}, 1}, {{1, -2}, {0, -1}, 1}}},
};
inline constexpr VngGradient kVngDiagonalGradientsGreen[4] = {
    {{{{-1, 1}, {1, -1}, 2}, {{-2, 2}, {0, 0}, 2}, {{-2, 1}, {0, -1}, 2},
      {{-1, 2}, {1, 0}, 2}, {}, {}}},
    {{{{1, 1}, {-1, -1}, 2}, {{2, 2}, {0, 0}, 2}, {{2, 1}, {0, -1}, 2},
      {{1, 2}, {-1, 0}, 2}, {}, {}}},
    {{{{-1, -1}, {1, 1}, 2}, {{-2, -2}, {0, 0}, 2}, {{-2, -1}, {0, 1}, 2},
      {{-1, -2}, {1, 0}, 2}, {}, {}}},
    {{{{1, -1}, {-1, 1}, 2}, {{2, -2}, {0, 0}, 2}, {{2, -1}, {0, 1}, 2},
      {{1, -2}, {-1, 0}, 2}, {}, {}}},
};

// The three estimates of each direction N, E, S, W, NE, SE, NW, SW, in the roles own colour,
// first other colour, second other colour. At a red or blue site these are its own colour,
// green and the other of red and blue (on the diagonals); at a green site green, the colour of
// its row neighbours and the colour of its column neighbours.
inline constexpr VngEstimate kVngEstimatesColour[8][3] = {
    {{2, {{-2, 0}, {0, 0}}, false}, {2, {{-1, 0}, {-1, 0}}, false},
     {2, {{-1, -1}, {-1, 1}}, false}},
    {{2, {{0, 0}, {0, 2}}, false}, {2, {{0, 1}, {0, 1}}, false}, {2, {{-1, 1}, {1, 1}}, false}},
    {{2, {{0, 0}, {2, 0}}, false}, {2, {{1, 0}, {1, 0}}, false}, {2, {{1, -1}, {1, 1}}, false}},
    {{2, {{0, -2}, {0, 0}}, false}, {2, {{0, -1}, {0, -1}}, false},
     {2, {{-1, -1}, {1, -1}}, false}},
    {{2, {{-2, 2}, {0, 0}}, false}, {4, {{-2, 1}, {-1, 0}, {-1, 2}, {0, 1}}, true},
     {2, {{-1, 1}, {-1, 1}}, false}},
    {{2, {{0, 0}, {2, 2}}, false}, {4, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, true},
     {2, {{1, 1}, {1, 1}}, false}},
    {{2, {{-2, -2}, {0, 0}}, false}, {4, {{-2, -1}, {-1, -2}, {-1, 0}, {0, -1}}, true},
     {2, {{-1, -1}, {-1, -1}}, false}},
    {{2, {{2, -2}, {0, 0}}, false}, {4, {{0, -1}, {1, -2}, {1, 0}, {2, -1}}, true},
     {2, {{1, -1}, {1, -1}}, false}},
};
inline constexpr VngEstimate kVngEstimatesGreen[8][3] = {
    {{2, {{-2, 0}, {0, 0}}, false}, {2, {{-2, -1}, {-2, 1}}, false},
     {2, {{-1, 0}, {-1, 0}}, false}},
    {{2, {{0, 0}, {0, 2}}, false}, {2, {{0, 1}, {0, 1}}, false}, {2, {{-1, 2}, {1, 2}}, false}},
    {{2, {{0, 0}, {2, 0}}, false}, {2, {{2, -1}, {2, 1}}, false}, {2, {{1, 0}, {1, 0}}, false}},
    {{2, {{0, -2}, {0, 0}}, false}, {2, {{0, -1}, {0, -1}}, false},
     {2, {{-1, -2}, {1, -2}}, false}},
    {{2, {{-1, 1}, {-1, 1}}, false}, {2, {{-2, 1}, {0, 1}}, false},
     {2, {{-1, 0}, {-1, 2}}, false}},
    {{2, {{1, 1}, {1, 1}}, false}, {2, {{0, 1}, {2, 1}}, false}, {2, {{1, 0}, {1, 2}}, false}},
    {{2, {{-1, -1}, {-1, -1}}, false}, {2, {{-2, -1}, {0, -1}}, false},
     {2, {{-1, -2}, {-1, 0}}, false}},
    {{2, {{1, -1}, {1, -1}}, false}, {2, {{0, -1}, {2, -1}}, false},
     {2, {{1, -2}, {1, 0}}, false}},
};

// The factors applied to the output samples B, G, R.
struct VngScale {
  bool apply;  // false: no scale given, or all three exactly 1 (the values pass unchanged)
  float f[3];
};

inline VngScale MakeVngScale(const float* scale) {
  VngScale s{false, {1.0f, 1.0f, 1.0f}};
  if (scale != nullptr && !(scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 1.0f)) {
    s.apply = true;
    for (int k = 0; k < 3; ++k) s.f[k] = scale[k];
  }
  return s;
}

// A scaled sample: v·f in single precision, converted in the current rounding mode and clamped
// to 0..kMax. A product of 2^31 or more gives kMax, a NaN product 0.
template <int32_t kMax>
inline int32_t VngScaled(int32_t v, float f) {
  const float p = static_cast<float>(v) * f;
  if (std::isnan(p)) return 0;
  if (p >= 2147483648.0f) return kMax;
  if (p < -2147483648.0f) return 0;
  const float q = std::nearbyint(p);
  if (q <= 0.0f) return 0;
  return q >= static_cast<float>(kMax) ? kMax : static_cast<int32_t>(q);
}

// The pixel whose sample is at `centre` (rows `srcStep` bytes apart; samples of T at any byte
// address). `green` tells its site kind, `rowHasRed` whether red samples share its row. Writes
// B, G, R to out[0..2].
template <typename T>
inline void VngPixel(const uint8_t* centre, std::ptrdiff_t srcStep, bool green, bool rowHasRed,
                     const VngScale& scale, int32_t out[3]) {
  constexpr int32_t kMax = std::numeric_limits<T>::max();
  const auto P = [&](VngTap t) -> int32_t {
    return LoadElement(reinterpret_cast<const T*>(centre + t.r * srcStep +
                                                  t.c * static_cast<std::ptrdiff_t>(sizeof(T))));
  };
  const auto gradient = [&](const VngGradient& g) {
    int32_t sum = 0;
    for (const VngTerm& t : g.t) {
      const int32_t d = P(t.a) - P(t.b);
      sum += t.weight * (d < 0 ? -d : d);
    }
    return sum;
  };
  int32_t g[8];
  for (int k = 0; k < 4; ++k) g[k] = gradient(kVngAxisGradients[k]);
  for (int k = 0; k < 4; ++k) {
    g[4 + k] = gradient(green ? kVngDiagonalGradientsGreen[k] : kVngDiagonalGradientsColour[k]);
  }
  int32_t gmin = g[0], gmax = g[0];
  for (int k = 1; k < 8; ++k) {
    gmin = g[k] < gmin ? g[k] : gmin;
    gmax = g[k] > gmax ? g[k] : gmax;
  }
  const int32_t threshold = gmin + ((gmax >> 1) > 1 ? (gmax >> 1) : 1);

  int32_t sum[3] = {0, 0, 0}, n = 0;
  const auto& estimates = green ? kVngEstimatesGreen : kVngEstimatesColour;
  for (int k = 0; k < 8; ++k) {
    if (!(g[k] < threshold)) continue;
    ++n;
    for (int role = 0; role < 3; ++role) {
      const VngEstimate& e = estimates[k][role];
      int32_t v = 0;
      for (int m = 0; m < e.count; ++m) v += P(e.tap[m]);
      sum[role] += e.halve ? v >> 1 : v;
    }
  }
  const int32_t own = P({0, 0});
  const auto interpolate = [&](int32_t s) {
    const float q = std::nearbyint(static_cast<float>(s - sum[0]) / static_cast<float>(2 * n));
    const int32_t v = own + static_cast<int32_t>(q);
    return v < 0 ? 0 : (v > kMax ? kMax : v);
  };
  const int32_t first = interpolate(sum[1]), second = interpolate(sum[2]);
  // The colour of the row (red or blue) and green; the second other colour is the one of red
  // and blue that the row lacks.
  const int32_t rowColour = green ? first : own, gValue = green ? own : first;
  int32_t bgr[3];
  bgr[0] = rowHasRed ? second : rowColour;
  bgr[1] = gValue;
  bgr[2] = rowHasRed ? rowColour : second;
  for (int c = 0; c < 3; ++c) out[c] = scale.apply ? VngScaled<kMax>(bgr[c], scale.f[c]) : bgr[c];
}

}  // namespace zyl

#endif  // ZYLCC_SRC_DEMOSAIC_VNG_H_
