// Cube roots of the forward CIE conversions (LUV and Lab).
//
// CubeRoot32f: a table of 128 intervals of [0, 1] (entry i, a pair (c, r) with
// c just above the cube root of the interval and r = 1/c^3) refined by the
// first kTerms terms of the binomial series of (1 + x)^(1/3), with x = (t -
// c^3) r. Two editions of the table exist: 128 entries (LUV from 8-bit pixels,
// Lab) and 129 (LUV from float and 16-bit pixels: entries 124..127 differ
// slightly and entry 128 is (1, 1)). Which index rule and how many terms each
// kernel uses is part of that kernel's behaviour; the index is always clamped
// to the table, so a value outside [0, 1] (or NaN) reads a valid entry and
// gives some finite or NaN result, never a stray read.
//
// CubeRoot64f: a full-range double cube root without division or branch: the
// exponent split into thirds, the mantissa's cube root from a 32-interval table
// (high and low parts) refined by an 8-term series.
#ifndef ZYLCC_SRC_HUE_CUBE_ROOT_H_
#define ZYLCC_SRC_HUE_CUBE_ROOT_H_

#include <cstdint>
#include <cstring>

#include "frame/float_to_int.h"

namespace zyl {

// Aligned as one 64-bit element, so that vector code fetches an entry with one
// 64-bit gather.
struct alignas(8) CubeRootEntry {
  float c, r;
};

// Entry i of CubeRootTable128 serves t in [512 i / 65535, 512 (i + 1) / 65535).
extern const CubeRootEntry CubeRootTable128[128];
extern const CubeRootEntry CubeRootTable129[129];
constexpr int kCubeRootLast128 = 127, kCubeRootLast129 = 128;

// CubeRoot64f's tables: -1/mid_m, and the high and low parts of the cube root
// of mid_m · 2^r at 32 r + m, for mid_m = 1 + m/32 + 1/64.
extern const double CubeRootReciprocalTable64f[32];
extern const double CubeRootHighTable64f[96];
extern const double CubeRootLowTable64f[96];

// Float32 binomial coefficients of (1 + x)^(1/3), magnitudes of the terms x^1
// .. x^8.
constexpr float kCubeRootSeries32f[8] = {0.33333334f,  0.11111111f,  0.061728396f, 0.041152265f,
                                         0.030178327f, 0.023472032f, 0.01900117f,  0.015834307f};
// The same coefficients in double, with their signs.
constexpr double kCubeRootSeries64f[8] = {
    0.3333333333333333,  -0.1111111111111111,   0.06172839506172839,  -0.0411522633744856,
    0.03017832647462277, -0.023472031702484377, 0.019001168521058782, -0.01583430710088232};

// 65535/512, exact in float32: t times this, truncated, is (65535 t truncated)
// >> 9.
constexpr float kCubeRootScale = 127.998046875f;

// A table index from a non-negative product (t · 127.998046875 or t · 128),
// truncated and clamped to 0 .. last; a NaN or negative product gives 0.
inline int CubeRootIndex(float product, int last) {
  const float p = product > 0.0f ? product : 0.0f;
  const int32_t i = TruncToInt32(p < 256.0f ? p : 256.0f);
  return i < last ? i : last;
}

// A table index from a 16-bit-scale luminance converted to an integer: y16 >>
// 9, clamped.
inline int CubeRootIndex16(int32_t y16, int last) {
  const int32_t i = (y16 > 0 ? y16 : 0) >> 9;
  return i < last ? i : last;
}

// The cube root of t from table entry e with kTerms (4, 6 or 8) series terms,
// in float32: x = (t - c·c·c)·r, s = 1 + x·(1/3) - x^2·(1/9) + ..., result c·s.
template <int kTerms>
inline float CubeRoot32f(float t, CubeRootEntry e) {
  static_assert(kTerms == 4 || kTerms == 6 || kTerms == 8, "4, 6 or 8 terms");
  const float x = (t - e.c * e.c * e.c) * e.r;
  float s = 1.0f + x * kCubeRootSeries32f[0];
  float power = x;
  for (int k = 2; k <= kTerms; ++k) {
    power = power * x;
    const float term = power * kCubeRootSeries32f[k - 1];
    s = (k % 2 == 0) ? s - term : s + term;
  }
  return e.c * s;
}

// The biased-exponent split of CubeRoot64f: q = floor(e/3) as (e · 5462) >> 14,
// exact for every e in 0..2047.
constexpr int64_t CubeRootExponentThird(int64_t e) { return (e * 5462) >> 14; }

// Cube root of v, for every normal double; zero and subnormals give 2^-341
// times the root of their mantissa bits read as 1.f, infinities and NaNs finite
// values (callers keep such arguments away or discard their results).
inline double CubeRoot64f(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int64_t e = static_cast<int64_t>((bits >> 52) & 0x7FF);
  const uint64_t sign = bits & 0x8000000000000000ull;
  const int64_t q = CubeRootExponentThird(e);
  const int64_t rem = e - 3 * q;
  const uint64_t scaleBits = sign | (static_cast<uint64_t>(682 + q) << 52);
  double scale;
  std::memcpy(&scale, &scaleBits, sizeof scale);
  const int m = static_cast<int>((bits >> 47) & 31);
  const uint64_t mantissaBits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
  double mantissa;
  std::memcpy(&mantissa, &mantissaBits, sizeof mantissa);
  const double mid = 1.0 + m / 32.0 + 1.0 / 64.0;  // exact
  const double tt = CubeRootReciprocalTable64f[m] * (mid - mantissa);
  double p = kCubeRootSeries64f[7];
  for (int k = 6; k >= 0; --k) p = kCubeRootSeries64f[k] + tt * p;
  const double high = scale * CubeRootHighTable64f[32 * rem + m];
  const double low = scale * CubeRootLowTable64f[32 * rem + m];
  return high + (low + (tt * high) * p);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_CUBE_ROOT_H_
