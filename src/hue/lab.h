// Linear RGB and CIE 1976 L*a*b* (Lab), both directions: float and 8-bit pixel
// order, 8-bit BGR to 16-bit Lab and back, and float and double planes.
//
// Forward: tx = X/Xn, ty = Y, tz = Z/Zn (RgbToXyzMatrix, white D65); f(t) =
// t^(1/3) above 0.008856 (the table cube root in float, CubeRoot64f in double),
// else 7.787 t + 16/116; L = 116 f(ty) - 16 above the threshold, else 903.3 ty;
// a = 500 (f(tx) - f(ty)), b = 200 (f(ty) - f(tz)). Inverse: pure cubes for
// every lightness, fy = (L + 16)/116, fx = fy + a/500, fz = fy - b/200, then
// XyzToRgbMatrix. Codes: 8-bit L·2.55, a + 128, b + 128; 16-bit L·655.35, (a +
// 128)·255, (b + 128)·255; rounded to nearest.
//
// The groups of a row and its remaining pixels compute the same formulas, so
// each kernel has one rule; the functions below are its definition.
#ifndef ZYLCC_SRC_HUE_LAB_H_
#define ZYLCC_SRC_HUE_LAB_H_

#include <cstdint>

#include "hue/cie_common.h"
#include "hue/cube_root.h"

namespace zyl {
namespace lab {

// 1/Xn and 1/Zn, and the same with 1/255 folded in for 8-bit sources.
constexpr float kInvXn = 1.0521265f, kInvZn = 0.9184812f;
constexpr float kInvXn8 = 0.0041259914f, kInvY8 = 0.003921569f, kInvZn8 = 0.0036018905f;
// Xn and Zn, and the same times 255 for 8-bit results.
constexpr float kXn = 0.950456f, kZn = 1.0887539f;
constexpr float kXn8 = 242.366f, kY8 = 255.0f, kZn8 = 277.632f;
constexpr float kSegmentSlope = 7.787f, kSegmentOffset = 0.13793103f;  // 16/116

// f(t) with the table cube root of kTerms terms (CubeRootTable128, index t ·
// 65535/512).
template <int kTerms>
inline float F(float t) {
  if (!(t > cie::kThreshold)) return kSegmentSlope * t + kSegmentOffset;
  const int i = CubeRootIndex(t * kCubeRootScale, kCubeRootLast128);
  return CubeRoot32f<kTerms>(t, CubeRootTable128[i]);
}

// L, a, b of white-normalised tx, ty, tz.
template <int kTerms>
inline Triple<float> FromNormalised(float tx, float ty, float tz) {
  const float fx = F<kTerms>(tx), fy = F<kTerms>(ty), fz = F<kTerms>(tz);
  const float l = ty > cie::kThreshold ? 116.0f * fy - 16.0f : cie::kSlope * ty;
  return {l, (fx - fy) * 500.0f, (fy - fz) * 200.0f};
}

// Float R, G, B: the matrix, then X and Z times 1/Xn and 1/Zn. kClamp (the
// planar kernel) first replaces each normalised value above 1 by 1.
template <bool kClamp = false>
inline Triple<float> FromRgb(float r, float g, float b) {
  const Triple<float> xyz = cie::RgbToXyz(r, g, b);
  float tx = xyz.c0 * kInvXn, ty = xyz.c1, tz = xyz.c2 * kInvZn;
  if (kClamp) {
    if (tx > 1.0f) tx = 1.0f;
    if (ty > 1.0f) ty = 1.0f;
    if (tz > 1.0f) tz = 1.0f;
  }
  return FromNormalised<8>(tx, ty, tz);
}

// 8-bit R, G, B: the matrix on the codes, times 1/(255 Xn), 1/255, 1/(255 Zn).
template <int kTerms>
inline Triple<float> FromRgb8(float r, float g, float b) {
  const Triple<float> xyz = cie::RgbToXyz(r, g, b);
  return FromNormalised<kTerms>(xyz.c0 * kInvXn8, xyz.c1 * kInvY8, xyz.c2 * kInvZn8);
}

inline Triple<int32_t> Codes8(const Triple<float>& lab) {
  return {cie::Clamp(NearestToInt32(lab.c0 * 2.55f), 0, 255),
          cie::Clamp(NearestToInt32(lab.c1 + 128.0f), 0, 255),
          cie::Clamp(NearestToInt32(lab.c2 + 128.0f), 0, 255)};
}
inline Triple<int32_t> Codes16(const Triple<float>& lab) {
  return {cie::Clamp(NearestToInt32(lab.c0 * 655.35f), 0, 65535),
          cie::Clamp(NearestToInt32((lab.c1 + 128.0f) * 255.0f), 0, 65535),
          cie::Clamp(NearestToInt32((lab.c2 + 128.0f) * 255.0f), 0, 65535)};
}

// Inverse from decoded L, a, b: cubes times the white (wx, wy, wz: Xn, 1, Zn
// for float results, 255 times them for 8-bit results), then the matrix,
// unclamped.
inline Triple<float> ToRgb(float l, float a, float b, float wx, float wy, float wz) {
  const float fy = (l + 16.0f) * 0.00862069f;
  const float fx = fy + a * 0.002f;
  const float fz = fy - b * 0.005f;
  const float x = fx * fx * fx * wx, y = fy * fy * fy * wy, z = fz * fz * fz * wz;
  return cie::XyzToRgb(x, y, z);
}
inline Triple<float> ToRgbFloat(float l, float a, float b) {
  return ToRgb(l, a, b, kXn, 1.0f, kZn);
}

inline Triple<int32_t> RgbCodes8(const Triple<float>& rgb) {
  return {cie::Clamp(NearestToInt32(rgb.c0), 0, 255), cie::Clamp(NearestToInt32(rgb.c1), 0, 255),
          cie::Clamp(NearestToInt32(rgb.c2), 0, 255)};
}
// 8-bit Lab codes to 8-bit R, G, B.
inline Triple<int32_t> ToRgb8(int32_t lc, int32_t ac, int32_t bc) {
  return RgbCodes8(ToRgb(static_cast<float>(lc) * 0.39215687f, static_cast<float>(ac) - 128.0f,
                         static_cast<float>(bc) - 128.0f, kXn8, kY8, kZn8));
}
// 16-bit Lab codes to 8-bit R, G, B.
inline Triple<int32_t> ToRgb16To8(int32_t lc, int32_t ac, int32_t bc) {
  return RgbCodes8(ToRgb(static_cast<float>(lc) * 0.0015259022f,
                         static_cast<float>(ac) * 0.003921569f - 128.0f,
                         static_cast<float>(bc) * 0.003921569f - 128.0f, kXn8, kY8, kZn8));
}

// ---------------------------------------------------------------------------------------------
// Double planes: the float32 constants widened exactly.

namespace wide {
constexpr double kThreshold = static_cast<double>(cie::kThreshold);
constexpr double kSlope = static_cast<double>(cie::kSlope);
constexpr double kSegmentSlope = static_cast<double>(lab::kSegmentSlope);
constexpr double kSegmentOffset = 0.13793103448275862;  // 16/116
constexpr double kInvXn = 1.0521265327391165, kInvZn = 0.9184811767477967;
constexpr double kXn = 0.9504560232162476, kZn = 1.0887539386749268;

inline double Row(const float (&m)[3], double p0, double p1, double p2) {
  return (static_cast<double>(m[0]) * p0 + static_cast<double>(m[1]) * p1) +
         static_cast<double>(m[2]) * p2;
}
}  // namespace wide

// f of a double t: the cube root is taken of max(t, 0.008856) and used only
// above it.
inline double F64(double t) {
  const double c = CubeRoot64f(t > wide::kThreshold ? t : wide::kThreshold);
  return t <= wide::kThreshold ? wide::kSegmentSlope * t + wide::kSegmentOffset : c;
}

inline Triple<double> FromRgb64(double r, double g, double b) {
  const auto& m = RgbToXyzMatrix::kM;
  const double tx = wide::Row(m[0], r, g, b) * wide::kInvXn;
  const double ty = wide::Row(m[1], r, g, b);
  const double tz = wide::Row(m[2], r, g, b) * wide::kInvZn;
  const double fx = F64(tx), fy = F64(ty), fz = F64(tz);
  const double l = ty <= wide::kThreshold ? wide::kSlope * ty : 116.0 * fy - 16.0;
  return {l, (fx - fy) * 500.0, (fy - fz) * 200.0};
}

inline Triple<double> ToRgb64(double l, double a, double b) {
  const double fy = (16.0 + l) * 0.008620689655172414;
  const double fx = 0.002 * a + fy;
  const double fz = fy - 0.005 * b;
  const double x = fx * fx * fx * wide::kXn, y = fy * fy * fy, z = wide::kZn * (fz * fz * fz);
  const auto& m = XyzToRgbMatrix::kM;
  return {wide::Row(m[0], x, y, z), wide::Row(m[1], x, y, z), wide::Row(m[2], x, y, z)};
}

}  // namespace lab
}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_LAB_H_
