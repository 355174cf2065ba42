// What the CIE LUV and Lab rules share: pixel access at any byte address (their
// float and 16-bit rows may start anywhere, steps being byte distances), the
// XYZ matrix rows and the float32 constants of the model.
#ifndef ZYLCC_SRC_HUE_CIE_COMMON_H_
#define ZYLCC_SRC_HUE_CIE_COMMON_H_

#include <cstdint>

#include "frame/coefficients.h"
#include "frame/float_to_int.h"
#include "frame/saturate.h"
#include "frame/unaligned.h"
#include "linear/xyz.h"

namespace zyl {
namespace cie {

// The CIE linear-segment threshold and slope, and 116 and 16 of the lightness.
constexpr float kThreshold = 0.008856f;
constexpr float kSlope = 903.3f;

// Channels 0..2 of a pixel, channels 0 and 2 exchanged when kSwap (BGR pixels).
template <bool kSwap, typename T>
inline Triple<float> LoadRgb(const T* p) {
  const float c0 = static_cast<float>(LoadElement(p)), c1 = static_cast<float>(LoadElement(p + 1)),
              c2 = static_cast<float>(LoadElement(p + 2));
  return kSwap ? Triple<float>{c2, c1, c0} : Triple<float>{c0, c1, c2};
}

template <bool kSwap, typename T>
inline void StoreRgb(T* p, T r, T g, T b) {
  StoreElement(p, kSwap ? b : r);
  StoreElement(p + 1, g);
  StoreElement(p + 2, kSwap ? r : b);
}

template <typename T>
inline void Store3(T* p, T c0, T c1, T c2) {
  StoreElement(p, c0);
  StoreElement(p + 1, c1);
  StoreElement(p + 2, c2);
}

// X, Y, Z of linear R, G, B (each row's three products added left to right).
inline Triple<float> RgbToXyz(float r, float g, float b) {
  const auto& m = RgbToXyzMatrix::kM;
  return {xyz::MatrixRow(m[0], r, g, b), xyz::MatrixRow(m[1], r, g, b),
          xyz::MatrixRow(m[2], r, g, b)};
}

// R, G, B of X, Y, Z, unclamped.
inline Triple<float> XyzToRgb(float x, float y, float z) {
  const auto& m = XyzToRgbMatrix::kM;
  return {xyz::MatrixRow(m[0], x, y, z), xyz::MatrixRow(m[1], x, y, z),
          xyz::MatrixRow(m[2], x, y, z)};
}

// v clamped to [0, 1]: below 0 gives 0, otherwise the smaller of 1 and v (NaN
// passes).
inline float ClampUnit(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }

// An int32 result clamped to lo..hi.
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace cie
}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_CIE_COMMON_H_
