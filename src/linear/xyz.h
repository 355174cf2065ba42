// Linear RGB (BT.709 primaries, D65 white) to CIE XYZ and back, with the matrices
// RgbToXyzMatrix and XyzToRgbMatrix (frame/coefficients.h).
//
// Float, 16-bit and 16s images compute each output as (a·p0 + b·p1) + c·p2 in float32 for a
// matrix row (a, b, c), on every pixel alike; 16-bit results are truncated toward zero and
// saturated (16s works on s + 32768). Float forward clamps Z alone to 0..1; float inverse clamps
// R, G, B to 0..1. 8-bit images use integer forms that differ between the vector blocks of a row
// (8 pixels in three-channel rows, 4 in four-channel rows) and the rest of the row:
//   forward   blocks Q15 (entries times 32768, rounded), rest Q16 (times 65536, truncated);
//   inverse   blocks Q13 (a table of its own), rest Q16 (times 65536, truncated);
// all shifted arithmetically (floor) and saturated to 0..255.
// The scalar functions below are the definition; the vector kernels compute the same values.
#ifndef ZYLCC_SRC_LINEAR_XYZ_H_
#define ZYLCC_SRC_LINEAR_XYZ_H_

#include <cstdint>

#include "frame/coefficients.h"
#include "frame/saturate.h"

namespace zyl {

// Integer forms of the two matrices, rows as in the float matrices.
struct XyzFixedPoint {
  static constexpr int32_t kForwardQ15[3][3] = {
      {13515, 11717, 5912}, {6969, 23434, 2365}, {634, 3906, 31137}};
  static constexpr int32_t kForwardQ16[3][3] = {
      {27030, 23434, 11824}, {13937, 46868, 4729}, {1267, 7811, 62274}};
  static constexpr int32_t kInverseQ13[3][3] = {
      {26546, -12591, -4083}, {-7939, 15368, 340}, {456, -1671, 8661}};
  static constexpr int32_t kInverseQ16[3][3] = {
      {212368, -100738, -32671}, {-63521, 122944, 2723}, {3646, -13372, 69291}};
};

namespace xyz {

// (m[0]·p0 + m[1]·p1) + m[2]·p2 in float32.
inline float MatrixRow(const float (&m)[3], float p0, float p1, float p2) {
  return (m[0] * p0 + m[1] * p1) + m[2] * p2;
}

template <int kShift>
constexpr int32_t FixedRow(const int32_t (&m)[3], int32_t p0, int32_t p1, int32_t p2) {
  return (m[0] * p0 + m[1] * p1 + m[2] * p2) >> kShift;
}

}  // namespace xyz

// Float RGB to XYZ: Z = min(max(Z, 0), 1) (a NaN Z becomes 0); X and Y unclamped.
inline Triple<float> RgbToXyzFloat(float r, float g, float b) {
  const auto& m = RgbToXyzMatrix::kM;
  const float z = xyz::MatrixRow(m[2], r, g, b);
  const float zLow = z > 0.0f ? z : 0.0f;
  return {xyz::MatrixRow(m[0], r, g, b), xyz::MatrixRow(m[1], r, g, b), zLow < 1.0f ? zLow : 1.0f};
}

// Float XYZ to RGB: each result below 0 gives 0, otherwise the smaller of 1 and the value (a NaN
// passes through).
inline Triple<float> XyzToRgbFloat(float x, float y, float z) {
  const auto& m = XyzToRgbMatrix::kM;
  const auto clamp = [](float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); };
  return {clamp(xyz::MatrixRow(m[0], x, y, z)), clamp(xyz::MatrixRow(m[1], x, y, z)),
          clamp(xyz::MatrixRow(m[2], x, y, z))};
}

// 16-bit images, either direction, on channels 0..65535 (16s: s + 32768): the float matrix,
// truncated toward zero (to be saturated; 16s after taking 32768 off).
inline Triple<int32_t> XyzMatrix16(const float (&m)[3][3], int32_t p0, int32_t p1, int32_t p2) {
  const float f0 = static_cast<float>(p0), f1 = static_cast<float>(p1), f2 = static_cast<float>(p2);
  return {static_cast<int32_t>(xyz::MatrixRow(m[0], f0, f1, f2)),
          static_cast<int32_t>(xyz::MatrixRow(m[1], f0, f1, f2)),
          static_cast<int32_t>(xyz::MatrixRow(m[2], f0, f1, f2))};
}

// 8-bit forward blocks (Q15) and finishing run (Q16), to be saturated (only Z can pass 255).
constexpr Triple<int32_t> RgbToXyz8Block(int32_t r, int32_t g, int32_t b) {
  const auto& m = XyzFixedPoint::kForwardQ15;
  return {xyz::FixedRow<15>(m[0], r, g, b), xyz::FixedRow<15>(m[1], r, g, b),
          xyz::FixedRow<15>(m[2], r, g, b)};
}
constexpr Triple<int32_t> RgbToXyz8Tail(int32_t r, int32_t g, int32_t b) {
  const auto& m = XyzFixedPoint::kForwardQ16;
  return {xyz::FixedRow<16>(m[0], r, g, b), xyz::FixedRow<16>(m[1], r, g, b),
          xyz::FixedRow<16>(m[2], r, g, b)};
}

// 8-bit inverse blocks (Q13) and finishing run (Q16), to be clamped to 0..255.
constexpr Triple<int32_t> XyzToRgb8Block(int32_t x, int32_t y, int32_t z) {
  const auto& m = XyzFixedPoint::kInverseQ13;
  return {xyz::FixedRow<13>(m[0], x, y, z), xyz::FixedRow<13>(m[1], x, y, z),
          xyz::FixedRow<13>(m[2], x, y, z)};
}
constexpr Triple<int32_t> XyzToRgb8Tail(int32_t x, int32_t y, int32_t z) {
  const auto& m = XyzFixedPoint::kInverseQ16;
  return {xyz::FixedRow<16>(m[0], x, y, z), xyz::FixedRow<16>(m[1], x, y, z),
          xyz::FixedRow<16>(m[2], x, y, z)};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_XYZ_H_
