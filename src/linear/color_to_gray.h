// Colour to gray: a weighted sum of channels 0, 1, 2 of each pixel. Each data type has its own
// arithmetic, and the 8-bit rows have two forms (vector blocks and the scalar finishing run):
//   8u    weights in 15-bit fraction (32768 = 1.0); blocks take high halves of 16-bit products
//         and saturating 16-bit sums, the finishing run one 32-bit sum;
//   16u   float32 products and sums in a fixed order, to integer by the current rounding mode;
//   16s   the 16u rule on the channels offset by 32768;
//   32f   the float32 sum, 64f the float64 sum (in one of two orders, see below).
// Integer results that leave the destination range saturate in every path.
// The scalar functions below are the definition; the vector kernels compute the same values.
#ifndef ZYLCC_SRC_LINEAR_COLOR_TO_GRAY_H_
#define ZYLCC_SRC_LINEAR_COLOR_TO_GRAY_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zyl {

// The default weights: the float32 values nearest to 0.299, 0.587, 0.114 (the 64f functions
// widen these same values, 0.29899999499320984, 0.5870000123977661, 0.11400000005960464).
inline constexpr float kGrayDefaultWeights[3] = {0.299f, 0.587f, 0.114f};
inline constexpr double kGrayDefaultWeights64f[3] = {0.299f, 0.587f, 0.114f};

struct GrayWeights8u {
  uint16_t w[3];
};
struct GrayWeights32f {
  float w[3];
};
struct GrayWeights64f {
  double w[3];
};

// One 8-bit weight: the low 16 bits of trunc(32768·w + 0.5) computed in float64, so weights of 2
// or more and negative weights wrap (-0.1 becomes 62260). A value outside the 32-bit range (or
// NaN) converts to the 32-bit "indefinite" integer 0x80000000, whose low 16 bits are 0.
inline uint16_t GrayWeight8u(float w) {
  const double scaled = 32768.0 * static_cast<double>(w) + 0.5;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0;
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)));
}

inline GrayWeights8u GrayWeights8uFrom(const float* w) {
  return {{GrayWeight8u(w[0]), GrayWeight8u(w[1]), GrayWeight8u(w[2])}};
}

// 8-bit block rule: Pk = floor(ck·Wk / 256) (the high half of the 16-bit product of ck·256 and
// Wk), a saturating 16-bit sum, (S + 64, saturating) >> 7, saturated to 255.
constexpr uint8_t Gray8uBlock(uint32_t c0, uint32_t c1, uint32_t c2, const GrayWeights8u& w) {
  const uint32_t s = std::min<uint32_t>(
      ((c0 * w.w[0]) >> 8) + ((c1 * w.w[1]) >> 8) + ((c2 * w.w[2]) >> 8), 65535);
  return static_cast<uint8_t>(std::min<uint32_t>(std::min<uint32_t>(s + 64, 65535) >> 7, 255));
}

// 8-bit finishing rule: (W0·c0 + W1·c1 + W2·c2 + 16384) >> 15 in 32-bit unsigned arithmetic
// (at most 50 150 079), saturated to 255.
constexpr uint8_t Gray8uTail(uint32_t c0, uint32_t c1, uint32_t c2, const GrayWeights8u& w) {
  return static_cast<uint8_t>(
      std::min<uint32_t>((w.w[0] * c0 + w.w[1] * c1 + w.w[2] * c2 + 16384) >> 15, 255));
}

// (w0·c0 + w1·c1) + w2·c2, every product and sum rounded to float32 in that order.
inline float GraySum32f(float c0, float c1, float c2, const GrayWeights32f& w) {
  const float p0 = w.w[0] * c0, p1 = w.w[1] * c1, p2 = w.w[2] * c2;
  const float s01 = p0 + p1;
  return s01 + p2;
}

// A float32 sum to 0..65535: the value limited to that range (NaN gives 0), then rounded to an
// integer by the current rounding mode. Limiting first gives the saturated rounded value.
inline int32_t GrayRound16(float v) {
  const float limited = v > 0.0f ? std::min(v, 65535.0f) : 0.0f;
  return static_cast<int32_t>(std::nearbyint(limited));
}

inline uint16_t Gray16u(uint16_t c0, uint16_t c1, uint16_t c2, const GrayWeights32f& w) {
  return static_cast<uint16_t>(
      GrayRound16(GraySum32f(static_cast<float>(c0), static_cast<float>(c1),
                             static_cast<float>(c2), w)));
}

// The 16u rule on c + 32768, minus 32768.
inline int16_t Gray16s(int16_t c0, int16_t c1, int16_t c2, const GrayWeights32f& w) {
  const auto offset = [](int16_t c) { return static_cast<float>(int32_t{c} + 32768); };
  return static_cast<int16_t>(GrayRound16(GraySum32f(offset(c0), offset(c1), offset(c2), w)) -
                              32768);
}

// float64 sums: (w0·c0 + w1·c1) + w2·c2, and the order w0·c0 + (w1·c1 + w2·c2) that the C3
// rows use for the second pixel of each pair.
inline double GraySum64f(double c0, double c1, double c2, const GrayWeights64f& w) {
  const double p0 = w.w[0] * c0, p1 = w.w[1] * c1, p2 = w.w[2] * c2;
  const double s01 = p0 + p1;
  return s01 + p2;
}
inline double GraySum64fSecondOfPair(double c0, double c1, double c2, const GrayWeights64f& w) {
  const double p0 = w.w[0] * c0, p1 = w.w[1] * c1, p2 = w.w[2] * c2;
  const double s12 = p1 + p2;
  return p0 + s12;
}

// The pixels of a 64f C3 row that go two at a time: when the row's destination address modulo 16
// is 8 or more, pixel 0 goes alone first; of the n pixels after it, the first n - (n mod 4) go in
// pairs, the second pixel of each pair summed by GraySum64fSecondOfPair. Every other pixel is
// summed by GraySum64f.
struct Gray64fPairs {
  std::size_t begin, end;
};
inline Gray64fPairs Gray64fPairsOf(const void* dstRow, std::size_t width) {
  const std::size_t begin = reinterpret_cast<std::uintptr_t>(dstRow) % 16 >= 8 ? 1 : 0;
  const std::size_t n = width > begin ? width - begin : 0;
  return {begin, begin + (n - n % 4)};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_COLOR_TO_GRAY_H_
