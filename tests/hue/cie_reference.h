// Reference rules of the CIE LUV and Lab conversions for the tests, written
// from the formulas of the conversions (each float operation in the stated
// order, in float32), independently of the library's rule functions. Only the
// cube-root tables are the library's data: the cube-root test checks them
// against their definition.
#ifndef ZYLCC_TESTS_HUE_CIE_REFERENCE_H_
#define ZYLCC_TESTS_HUE_CIE_REFERENCE_H_

#include <cmath>
#include <cstdint>
#include <cstring>

#include "hue/cube_root.h"

namespace zyl::test::cie_ref {

struct F3 {
  float a, b, c;
};

inline const float kToXyz[3][3] = {{0.412453f, 0.35758f, 0.180423f},
                                   {0.212671f, 0.71516f, 0.072169f},
                                   {0.019334f, 0.119193f, 0.950227f}};
inline const float kToRgb[3][3] = {{3.240479f, -1.53715f, -0.498535f},
                                   {-0.969256f, 1.875991f, 0.041556f},
                                   {0.055648f, -0.204043f, 1.057311f}};

inline float Dot(const float (&m)[3], float p, float q, float r) {
  float s = m[0] * p;
  s = s + m[1] * q;
  return s + m[2] * r;
}

// The processor's conversion: NaN and out-of-range values give INT32_MIN.
inline int32_t Trunc(double v) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(v));
}
inline int32_t Nearest(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(v));
}
inline int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// The deterministic reciprocal estimate: 1/d with the 11 low significand bits
// cleared.
inline float Estimate(float d) {
  const float q = 1.0f / d;
  uint32_t bits;
  std::memcpy(&bits, &q, 4);
  bits &= ~uint32_t{0x7FF};
  float r;
  std::memcpy(&r, &bits, 4);
  return r;
}
inline float Refined(float d) {
  const float r = Estimate(d);
  return (r + r) - ((d * r) * r);
}

// The table cube root: entry (c, r), x = (t - c³) r, 1 + x/3 - x²/9 + ... to
// `terms` terms.
inline float TableRoot(float t, const CubeRootEntry& e, int terms) {
  static const float kCoef[8] = {0.33333334f,  0.11111111f,  0.061728396f, 0.041152265f,
                                 0.030178327f, 0.023472032f, 0.01900117f,  0.015834307f};
  const float cube = (e.c * e.c) * e.c;
  const float x = (t - cube) * e.r;
  float s = 1.0f + x * kCoef[0];
  float xk = x;
  for (int k = 2; k <= terms; ++k) {
    xk = xk * x;
    if (k % 2 == 0) {
      s = s - xk * kCoef[k - 1];
    } else {
      s = s + xk * kCoef[k - 1];
    }
  }
  return e.c * s;
}
// Index trunc(t·scale) for in-range t (the tests keep t within the tables).
inline int Index(float t, float scale, int last) {
  const float p = t * scale;
  int i = p > 0 ? static_cast<int>(p) : 0;
  return i > last ? last : i;
}

// ---------------------------------------------------------------------------------------------
// RGB to LUV

enum class LuvTable { k128, k129 };

struct LuvForwardPath {
  LuvTable table;
  float indexScale;  // 65535/512 or 128
  int terms;
  bool group;  // groups: D = 0 replaced by 3; pixels: u' = v' = 0
};

// L, u, v of R, G, B in [0, 1] (or 16-bit scale with `y16`, index from a
// converted Y16).
inline F3 LuvChroma(float l, float x, float y, float z, bool group) {
  float d = x + (15.0f * y + 3.0f * z);
  float up = 0.0f, vp = 0.0f;
  if (d == 0.0f && group) d = 3.0f;
  if (d != 0.0f) {
    const float r = Refined(d);
    up = (4.0f * x) * r;
    vp = (9.0f * y) * r;
  }
  return {l, (13.0f * l) * (up - 0.197839f), (13.0f * l) * (vp - 0.468342f)};
}

inline F3 RgbToLuv(float r, float g, float b, const LuvForwardPath& p) {
  const float x = Dot(kToXyz[0], r, g, b), y = Dot(kToXyz[1], r, g, b), z = Dot(kToXyz[2], r, g, b);
  float l;
  if (y <= 0.008856f) {
    l = 903.3f * y;
  } else {
    const bool t129 = p.table == LuvTable::k129;
    const int i = Index(y, p.indexScale, t129 ? 128 : 127);
    l = 116.0f * TableRoot(y, t129 ? CubeRootTable129[i] : CubeRootTable128[i], p.terms) - 16.0f;
  }
  return LuvChroma(l, x, y, z, p.group);
}

// 16-bit: R, G, B on 0..65535; index from Y16 truncated or rounded; codes per
// channel.
struct Luv16Path {
  bool indexNearest, lNearest, uNearest, vNearest;
  bool group;
};
inline void RgbToLuv16(float r, float g, float b, const Luv16Path& p, int32_t out[3]) {
  const float x = Dot(kToXyz[0], r, g, b), y = Dot(kToXyz[1], r, g, b), z = Dot(kToXyz[2], r, g, b);
  float l;
  if (y <= 580.378f) {
    l = (y * 1.5259022e-5f) * 903.3f;
  } else {
    const int32_t yi = p.indexNearest ? Nearest(y) : Trunc(y);
    int i = yi >> 9;
    if (i > 128) i = 128;
    l = 116.0f * TableRoot(y * 1.5259022e-5f, CubeRootTable129[i], 6) - 16.0f;
  }
  const F3 luv = LuvChroma(l, x, y, z, p.group);
  const auto conv = [](bool n, float v) { return n ? Nearest(v) : Trunc(v); };
  out[0] = Clamp(conv(p.lNearest, luv.a * 655.35f), 65535);
  out[1] = Clamp(conv(p.uNearest, (luv.b + 134.0f) * 185.12712f), 65535);
  out[2] = Clamp(conv(p.vNearest, (luv.c + 140.0f) * 250.13359f + 0.5f), 65535);
}

// ---------------------------------------------------------------------------------------------
// LUV to RGB

struct LuvInversePath {
  bool group;
  bool refine;   // groups: estimates refined once
  float guard;   // pixels: v' raised when |v'| < guard (0: none)
  float un, vn;  // pixels: white chromaticity as written by the kernel
};

// X, Y, Z (Y already times `scale`) of decoded L, u, v (groups: L raised off
// zero already).
inline F3 LuvToXyz(float l, float u, float v, float scale, const LuvInversePath& p) {
  float y;
  if (p.group) {
    if (l <= 7.9996247f) {
      y = l * 0.001107052f;
    } else {
      const float t = (l + 16.0f) * 0.00862069f;
      y = (t * t) * t;
    }
  } else {
    if (l < 7.9996247f) {
      y = l / 903.3f;
    } else {
      const float t = (l + 16.0f) / 116.0f;
      y = (t * t) * t;
    }
  }
  y = y * scale;
  float up, vp;
  if (p.group) {
    const float rl = p.refine ? Refined(13.0f * l) : Estimate(13.0f * l);
    up = u * rl + 0.197839f;
    vp = v * rl + 0.468342f;
    if (std::fabs(vp) <= 1.1920929e-5f) vp = vp + 9e-5f;
  } else {
    up = u / (13.0f * l) + p.un;
    vp = v / (13.0f * l) + p.vn;
    if (std::fabs(vp) < p.guard) vp = vp + 9e-5f;
  }
  const float q = p.group ? y * (p.refine ? Refined(vp) : Estimate(vp)) : y / vp;
  const float x = (2.25f * up) * q;
  const float z = ((3.0f * q) - (5.0f * y)) - (p.group ? x * 0.33333334f : x / 3.0f);
  return {x, y, z};
}

inline F3 XyzToRgb(const F3& xyz) {
  return {Dot(kToRgb[0], xyz.a, xyz.b, xyz.c), Dot(kToRgb[1], xyz.a, xyz.b, xyz.c),
          Dot(kToRgb[2], xyz.a, xyz.b, xyz.c)};
}

// Integer pixel rule: R, G float + 0.5 truncated; B in double; clamped.
inline void PixelCodes(const F3& xyz, int32_t hi, int32_t out[3]) {
  const F3 rgb = XyzToRgb(xyz);
  out[0] = Clamp(Trunc(rgb.a + 0.5f), hi);
  out[1] = Clamp(Trunc(rgb.b + 0.5f), hi);
  const float bxy = 0.055648f * xyz.a + -0.204043f * xyz.b;
  out[2] =
      Clamp(Trunc((static_cast<double>(bxy) + 0.5) + static_cast<double>(xyz.c) * 1.057311), hi);
}

// ---------------------------------------------------------------------------------------------
// Lab

inline float LabF(float t, int terms) {
  if (t > 0.008856f) return TableRoot(t, CubeRootTable128[Index(t, 127.998046875f, 127)], terms);
  return 7.787f * t + 0.13793103f;
}
inline F3 LabOfNormalised(float tx, float ty, float tz, int terms) {
  const float fx = LabF(tx, terms), fy = LabF(ty, terms), fz = LabF(tz, terms);
  const float l = ty > 0.008856f ? 116.0f * fy - 16.0f : 903.3f * ty;
  return {l, (fx - fy) * 500.0f, (fy - fz) * 200.0f};
}
inline F3 LabToXyzScaled(float l, float a, float b, float wx, float wy, float wz) {
  const float fy = (l + 16.0f) * 0.00862069f;
  const float fx = fy + a * 0.002f;
  const float fz = fy - b * 0.005f;
  return {((fx * fx) * fx) * wx, ((fy * fy) * fy) * wy, ((fz * fz) * fz) * wz};
}

}  // namespace zyl::test::cie_ref

#endif  // ZYLCC_TESTS_HUE_CIE_REFERENCE_H_
