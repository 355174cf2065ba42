// Colour twist: a caller-supplied affine colour matrix applied to every pixel.
//
// With a 3x4 matrix t (row i gives output channel i: three weights, then an offset),
//   d_i = (t[i][3] + t[i][0]·s0) + (t[i][1]·s1 + t[i][2]·s2),
// every product and sum one float32 operation, the two parenthesised sums first. Float images
// store d_i as it is; 8-bit, 16-bit and 16s images apply the matrix to the integer channel values
// themselves, clamp d_i first against the upper bound, then the lower one (a NaN gives the upper
// bound), and convert to integer rounding to nearest, ties to even (the exports make sure the
// rounding mode is nearest for the call). The 4x4 form (four-channel float images) has no
// offsets: d_i = ((t[i][0]·s0 + t[i][1]·s1) + t[i][2]·s2) + t[i][3]·s3.
//
// Every call first copies the matrix into TwistColumns (row j: the weights of input channel j,
// row 3 the offsets), so a matrix lying in the destination is read only before any pixel is
// written. The scalar functions below are the definition; the vector kernels compute the same
// values.
#ifndef ZYLCC_SRC_LINEAR_COLOR_TWIST_H_
#define ZYLCC_SRC_LINEAR_COLOR_TWIST_H_

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/saturate.h"
#include "frame/unaligned.h"

namespace zyl {

// The working copy of a twist matrix, transposed: cols[j][i] = t[i][j].
struct TwistColumns {
  float cols[4][4];
};

// From a 3x4 matrix: lane 3 of each row zero.
inline TwistColumns TransposeTwist(const float (&t)[3][4]) {
  TwistColumns c{};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) c.cols[j][i] = t[i][j];
    c.cols[j][3] = 0.0f;
  }
  return c;
}

// From a 4x4 matrix: the plain transpose.
inline TwistColumns TransposeTwist4(const float (&t)[4][4]) {
  TwistColumns c{};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) c.cols[j][i] = t[i][j];
  }
  return c;
}

// Output channel i of the 3x4 twist.
inline float TwistChannel(const TwistColumns& c, int i, float s0, float s1, float s2) {
  return (c.cols[3][i] + c.cols[0][i] * s0) + (c.cols[1][i] * s1 + c.cols[2][i] * s2);
}

// Output channel i of the 4x4 twist.
inline float Twist4Channel(const TwistColumns& c, int i, float s0, float s1, float s2, float s3) {
  return ((c.cols[0][i] * s0 + c.cols[1][i] * s1) + c.cols[2][i] * s2) + c.cols[3][i] * s3;
}

// Clamp bounds of the integer element types.
template <typename T>
struct TwistBounds;
template <>
struct TwistBounds<uint8_t> {
  static constexpr float kUpper = 255.0f, kLower = 0.0f;
};
template <>
struct TwistBounds<uint16_t> {
  static constexpr float kUpper = 65535.0f, kLower = 0.0f;
};
template <>
struct TwistBounds<int16_t> {
  static constexpr float kUpper = 32767.0f, kLower = -32768.0f;
};

// d clamped (upper bound first; a NaN gives the upper bound) and converted in the current
// rounding mode.
template <typename T>
inline T TwistToInteger(float d) {
  const float upper = TwistBounds<T>::kUpper, lower = TwistBounds<T>::kLower;
  float v = d < upper ? d : upper;
  v = v > lower ? v : lower;
  return static_cast<T>(static_cast<int32_t>(std::nearbyint(v)));
}

// One pixel of any element type: reads the three channels, then writes the three outputs.
template <typename T>
inline Triple<T> TwistPixel(const TwistColumns& c, T s0, T s1, T s2) {
  const float f0 = static_cast<float>(s0), f1 = static_cast<float>(s1), f2 = static_cast<float>(s2);
  const float d0 = TwistChannel(c, 0, f0, f1, f2), d1 = TwistChannel(c, 1, f0, f1, f2),
              d2 = TwistChannel(c, 2, f0, f1, f2);
  if constexpr (sizeof(T) == 4) {
    return {d0, d1, d2};
  } else {
    return {TwistToInteger<T>(d0), TwistToInteger<T>(d1), TwistToInteger<T>(d2)};
  }
}

// One pixel of three elements at `in` to three at `out`: byte steps are added unchanged, so a
// pixel need not lie on its element alignment; it is read whole before it is written.
template <typename T>
inline void TwistPixelAt(const TwistColumns& c, const T* in, T* out) {
  T s[3];
  std::memcpy(s, in, sizeof(s));
  const Triple<T> v = TwistPixel(c, s[0], s[1], s[2]);
  const T d[3] = {v.c0, v.c1, v.c2};
  std::memcpy(out, d, sizeof(d));
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_COLOR_TWIST_H_
