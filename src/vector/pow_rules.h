// The rules of the power kernels on one element, in plain scalar code: the fast formula that a
// vector kernel computes on every lane, and the test that flags the lanes whose value must come
// from the kernel's lane routine instead (vector/pow_lanes.h). They are the definition; the
// vector kernels compute the same bits, lane by lane.
//
// Every product, sum and difference is one binary32 (or, where written, binary64) operation
// rounded to nearest, in the order written. Signed tests read a bit pattern as a two's-complement
// int32.
#ifndef ZYLCC_SRC_VECTOR_POW_RULES_H_
#define ZYLCC_SRC_VECTOR_POW_RULES_H_

#include <cmath>
#include <cstdint>

#include "vector/estimates.h"
#include "vector/float_bits.h"
#include "vector/pow_lanes.h"
#include "vector/pow_tables.h"

namespace zyl {

// The fast value of an element and whether its lane is flagged.
struct PowFast {
  float value;
  bool flagged;
};

// One element by a rule and its lane routine: the value a kernel stores, and the lane code.
template <class Rule, class Lane>
inline int32_t PowElement(const Rule& rule, const Lane& lane, float x, float* y) {
  const PowFast fast = rule(x);
  *y = fast.value;
  return fast.flagged ? lane(&x, y) : kLaneOk;
}

inline int32_t AsSigned(uint32_t bits) { return static_cast<int32_t>(bits); }

// ---- Flag tests -------------------------------------------------------------------------------

// Every x except the positive normals below the largest float (zeros, subnormals, negatives,
// infinities, NaNs and 0x7F7FFFFF itself): the general paths.
inline bool OutsideGeneralRange(uint32_t q) { return AsSigned(q - 0x80800000u) > -16777218; }
// Every x except the positive normals, the largest float included: the -0.5 kernels.
inline bool OutsidePositiveNormals(uint32_t q) { return AsSigned(q - 0x80800000u) > -16777217; }
// The same set and x above 0x7F7FF000: the square-root kernels.
inline bool OutsideSqrtRange(uint32_t q) { return AsSigned(q - 0x80800000u) > -16781312; }
// x outside [2^-83, 2^84] (negatives, zeros, infinities, NaNs included): the 1.5 kernels.
inline bool OutsideThreeHalvesRange(uint32_t q) {
  return AsSigned(q) < 0x16000000 || AsSigned(q) > 0x69800000;
}
// |x| below 2^-126 or above 0x7E7FE800, infinities, NaNs: the reciprocal kernels.
inline bool OutsideReciprocalRange(uint32_t q) {
  return ((q - 0x00800000u) & 0x7FFFFFFFu) > 0x7DFFE800u;
}
// x zero, subnormal, infinite or NaN, either sign: the third-power kernels.
inline bool NotNormal(uint32_t q) { return AsSigned((q & 0x7FFFFFFFu) - 0x80800000u) > -16777217; }

inline bool NotFinite(float e) { return (BitsOf(e) & 0x7FFFFFFFu) >= 0x7F800000u; }

// ---- Integer exponents ------------------------------------------------------------------------

// x^n for n = 2..9: n - 1 products, strictly left to right.
inline float PowProducts(float x, int n) {
  float p = x * x;
  for (int k = 2; k < n; ++k) p = p * x;
  return p;
}

// ---- The general single-precision path --------------------------------------------------------

// The exponent split into a high part of 12 significant bits and the rest.
struct PowExponent {
  float e, high, low;
  bool notFinite;
};

inline PowExponent SplitPowExponent(float e) {
  const float t = 4097.0f * e;
  const float high = t - (t - e);
  return {e, high, e - high, NotFinite(e)};
}

// Constants of the general path.
struct PowGeneralConstants {
  static constexpr float kLn2Hi = 0.693115234f;           // 0x3F317000
  static constexpr float kLn2Lo = 3.19461833e-05f;        // 0x3805FDF4
  static constexpr float kThird = 0.333333343f;           // 0x3EAAAAAB
  static constexpr float kSplit = 4097.0f;                // 2^12 + 1
  static constexpr float kLog2E = 1.44269502f;            // 0x3FB8AA3B
  static constexpr float kShifter = 12582912.0f;          // 1.5 * 2^23
  static constexpr float kReduceHi = 0.693145752f;        // 0x3F317200
  static constexpr float kReduceLo = 1.42860677e-06f;     // 0x35BFBE8E
  static constexpr float kC1 = 0.999999881f;              // 0x3F7FFFFE
  static constexpr float kC2 = 0.49999392f;               // 0x3EFFFF34
  static constexpr float kC3 = 0.166674316f;              // 0x3E2AACAC
  static constexpr float kC4 = 0.0418735221f;             // 0x3D2B8392
  static constexpr float kC5 = 0.00829171948f;            // 0x3C07D9FE
  static constexpr uint32_t kResultLimit = 0x42819F00u;   // 64.8105469
};

// x^e = exp(e ln x): ln x from a 65-row table and a short polynomial as a sum of two floats, the
// product with e keeping its low bits, and exp from a power-of-two split and a degree-5
// polynomial. Trusted for positive normal x with a moderate result.
inline PowFast PowGeneralRule(float x, const PowExponent& pe) {
  using K = PowGeneralConstants;
  const uint32_t q = BitsOf(x);
  const bool nearOne = AsSigned(q + 0x407E0000u) > 0x7FFC0000;  // 0.9921875 < x < 1.015625
  const float exponent = static_cast<float>(AsSigned(q >> 23) - 127);
  const float m = FloatOf((q & 0x007FFFFFu) | 0x3F800000u);
  const uint32_t j = ((q & 0x007F0000u) + 0x00010000u) >> 17;
  const float mh = FloatOf(BitsOf(m) & 0x7FFFC000u);
  const float ml = m - mh;
  const float c = kPowLogC[j];
  const float rh = c * mh - 1.0f;
  const float rl = c * ml;
  const float r = rh + rl;
  const float u = -0.25f * r;
  const float v = K::kThird + u;
  const float w = r * v;
  const float z = -0.5f + w;
  const float p = z * (r * r);
  const float a = (rh + kPowLogT0[j]) + K::kLn2Hi * exponent;
  const float b = K::kLn2Lo * exponent + kPowLogT1[j];
  const float cc = p + b;
  // Near one, rl joins the high sum; elsewhere the low one.
  const float hi = nearOne ? rl + a : a;
  const float lo = nearOne ? cc : rl + cc;
  const float l = hi + lo;
  const float s = K::kSplit * l;
  const float lh = (l + s) - s;
  const float ll = (hi - lh) + lo;
  const float yh = lh * pe.high;
  const float yl = ((ll * pe.low) + (lh * pe.low)) + (ll * pe.high);
  const bool resultOutOfRange = (BitsOf(yh) & 0x7FFFFFFFu) > K::kResultLimit;
  const float shifted = K::kShifter + K::kLog2E * yh;
  const float kf = shifted - K::kShifter;
  const float t = ((yh - K::kReduceHi * kf) - K::kReduceLo * kf) + yl;
  float poly = t * K::kC5 + K::kC4;
  poly = t * poly + K::kC3;
  poly = t * poly + K::kC2;
  poly = t * poly + K::kC1;
  poly = t * poly + 1.0f;
  const float value = FloatOf(BitsOf(poly) + (BitsOf(shifted) << 23));
  return {value, OutsideGeneralRange(q) || pe.notFinite || resultOutOfRange};
}

// ---- Special-exponent kernels -----------------------------------------------------------------

// x^0.5: one Newton step on a = x r, r the reciprocal-square-root estimate.
inline PowFast PowHalfRule(float x) {
  const float r = RsqrtEstimate(x);
  const float a = x * r;
  const float h = r * 0.5f;
  const float d = x - a * a;
  return {a + h * d, OutsideSqrtRange(BitsOf(x))};
}

// x^-0.5: one Newton step on the estimate.
inline PowFast PowMinusHalfRule(float x) {
  const float r = RsqrtEstimate(x);
  const float a = x * r;
  const float b = r * a;
  const float h = r * -0.5f;
  return {(b - 3.0f) * h, OutsidePositiveNormals(BitsOf(x))};
}

// x^1.5 = x sqrt(x), the square root refined once.
inline PowFast PowThreeHalvesRule(float x) {
  const float r = RsqrtEstimate(x);
  const float a = x * r;
  const float h = r * 0.5f;
  const float c = 0.5f - a * h;
  const float s = a + a * c;
  return {x * s, OutsideThreeHalvesRange(BitsOf(x))};
}

// 1/x: one Newton step on the reciprocal estimate.
inline PowFast PowMinusOneRule(float x) {
  const float r = ReciprocalEstimate(x);
  const float t = x * r;
  const float u = r * t;
  return {(r + r) - u, OutsideReciprocalRange(BitsOf(x))};
}

// ---- Kernels of the accurate body -------------------------------------------------------------

// The square-root estimate with every flagged lane's pattern set to all ones.
inline float FlaggedAllOnes(float r, bool flagged) { return flagged ? FloatOf(0xFFFFFFFFu) : r; }
inline float ClearLowBits(float v, int bits) { return FloatOf(BitsOf(v) & (~0u << bits)); }

// Coupled refinement of s ~ sqrt(x) and h ~ 1/(2 sqrt(x)) from the estimate y.
struct SqrtPair {
  float s1, h1;
};
inline SqrtPair RefineSqrt(float x, float y) {
  const float s = x * y;
  const float h = 0.5f * y;
  const float d = 0.5f - s * h;
  return {s + s * d, h + h * d};
}

inline PowFast PowHalfAccurateRule(float x) {
  const bool flagged = OutsideSqrtRange(BitsOf(x));
  const SqrtPair p = RefineSqrt(x, FlaggedAllOnes(RsqrtEstimate(x), flagged));
  return {p.s1 + p.h1 * (x - p.s1 * p.s1), flagged};
}

inline PowFast PowMinusHalfAccurateRule(float x) {
  const float y0 = ClearLowBits(RsqrtEstimate(x), 15);
  const float t = x * (y0 * y0) - 1.0f;
  const float inner = 0.375f + t * -0.3125f;
  const float mid = -0.5f + t * inner;
  return {y0 + y0 * (t * mid), OutsidePositiveNormals(BitsOf(x))};
}

inline PowFast PowThreeHalvesAccurateRule(float x) {
  const SqrtPair p = RefineSqrt(x, RsqrtEstimate(x));
  const float sh = ClearLowBits(p.s1, 12);
  const float sl = p.s1 - sh;
  const float res = ((x - sh * sh) - sh * sl) - p.s1 * sl;
  const float g = res * (x * p.h1);
  const float xh = ClearLowBits(x, 12);
  const float xl = x - xh;
  return {((g + p.s1 * xl) + xh * sl) + sh * xh, OutsideThreeHalvesRange(BitsOf(x))};
}

inline PowFast PowMinusOneAccurateRule(float x) { return {1.0f / x, x == 0.0f}; }

// ---- Kernels of the fast body -----------------------------------------------------------------

inline PowFast PowHalfFastRule(float x) {
  const bool flagged = OutsideSqrtRange(BitsOf(x));
  return {x * FlaggedAllOnes(RsqrtEstimate(x), flagged), flagged};
}

inline PowFast PowMinusHalfFastRule(float x) {
  const float y = RsqrtEstimate(x);
  return {((y * (x * y)) - 3.0f) * (y * -0.5f), OutsidePositiveNormals(BitsOf(x))};
}

inline PowFast PowThreeHalvesFastRule(float x) {
  const float a = std::fabs(x);
  const bool flagged = a < FloatOf(0x16000000u) || !(a < FloatOf(0x69800000u));  // 2^-83, 2^84
  return {x * (x * RsqrtEstimate(x)), flagged};
}

inline PowFast PowMinusOneFastRule(float x) {
  return {ReciprocalEstimate(x), OutsideReciprocalRange(BitsOf(x))};
}

// Cube root and inverse cube root: a first-order correction u/3 of a table value at the centre
// of the significand's interval, scaled by the exponent's third (sign kept).
template <bool kInverse>
inline PowFast CubeRootFastRule(float x) {
  const uint32_t q = BitsOf(x);
  const bool flagged = NotNormal(q);
  const uint32_t k = flagged ? 0 : (q >> 18) & 31;
  const uint32_t biased = (q >> 23) & 0xFF;
  const uint32_t third = (biased * 1365) >> 12;  // floor((E - 1) / 3) for E = 1..254
  const uint32_t residue = flagged ? 0 : (biased - 1) - 3 * third;
  const float m = FloatOf((q & 0x007FFFFFu) | 0xBF800000u);  // minus the significand
  const float c = FloatOf((q & 0x007E0000u) | 0xBF820000u);  // minus the interval centre
  const float u = (m - c) * kThreeHalvesRecip[k];
  const uint32_t sign = (q >> 31) << 8;
  const uint32_t scaleBits = kInverse ? ((169u | sign) - third) << 23 : ((third + 85) | sign) << 23;
  const uint32_t row = 32 * residue + k;
  const float w = FloatOf(scaleBits) * (kInverse ? kInvCubeRootFast[row] : kCubeRootFast[row]);
  const float value = kInverse ? -0.333333343f * (w * u) + w : 0.333333343f * (u * w) + w;
  return {value, flagged};
}

inline PowFast PowThirdFastRule(float x) { return CubeRootFastRule<false>(x); }
inline PowFast PowMinusThirdFastRule(float x) { return CubeRootFastRule<true>(x); }

// 2^(2r/3), r = 0..2 (a fourth entry pads the gathers).
alignas(16) constexpr float kTwoThirdsScale[4] = {1.0f, 1.58740103f, 2.51984215f, 1.0f};

// |x|^(2/3): a cubic in the significand, scaled by the exponent's two thirds.
inline PowFast PowTwoThirdsFastRule(float x) {
  const uint32_t q = BitsOf(x);
  const uint32_t e1 = (((q >> 23) & 0xFF) - 1) & 0xFF;
  const uint32_t third = (e1 * 5462) >> 14;  // floor(E1 / 3) for E1 = 0..255
  const uint32_t residue = e1 - 3 * third;
  const float m = FloatOf((q & 0x007FFFFFu) | 0x3F800000u);
  const float p = 0.216383755f + m * (0.923727274f + m * (-0.161029071f + m * 0.0209695809f));
  const float scale = FloatOf((third << 24) + 0x15800000u);  // 2^(2 third - 84)
  return {(scale * kTwoThirdsScale[residue]) * p, NotNormal(q)};
}

// ---- General path of the accurate body (binary64) ----------------------------------------------

struct PowAccurateConstants {
  static constexpr double kLn2 = 0.6931471805599453;
  static constexpr double kC2 = -0.49999999999988803;
  static constexpr double kC3 = 0.33333333333308374;
  static constexpr double k2048OverLn2 = 2954.639443740597;
  static constexpr double kShifter = 6755399441055744.0;  // 1.5 * 2^52
  static constexpr double kExp2Step = 0.00033850805268231294;  // 2^(1/2048) - 1
  // Flag limit: |z| at or above 103.97210693359375 (upper word above 0x4059FE36).
  static constexpr uint64_t kLimitBits = 0x4059FE36FFFFFFFFull;
};

// The table row of the accurate logarithm: c, a reciprocal of the significand moved to
// [2^-10, 2^-9), rounded to an integer in 512..1024.
inline float AccurateReciprocalRow(uint32_t q) {
  const float md = FloatOf((q & 0x007FFFFFu) | 0x3A800000u);  // 2^-10 * significand
  return std::nearbyint(ReciprocalEstimate(md));
}

inline PowFast PowAccurateGeneralRule(float x, float e) {
  using K = PowAccurateConstants;
  const uint32_t q = BitsOf(x);
  const float c = AccurateReciprocalRow(q);
  const double md = static_cast<double>(FloatOf((q & 0x007FFFFFu) | 0x3A800000u));
  const int32_t field = AsSigned((q >> 23) & 0xFF) + (1023 - 127);
  const double exponent = static_cast<double>(field - (c > 724.0f ? 1023 : 1022));
  const double r = md * static_cast<double>(c) - 1.0;
  const double a = r * K::kC3 + K::kC2;
  const double l = r + a * (r * r);
  const double ln = exponent * K::kLn2 + (kAccurateLog[static_cast<int32_t>(c) - 512] + l);
  const double z = ln * static_cast<double>(e);
  const bool resultOutOfRange = !(std::fabs(z) <= DoubleOf(K::kLimitBits));
  const double t = z * K::k2048OverLn2;
  const double v = (t - 0.5) + K::kShifter;
  const double n = v - K::kShifter;
  const uint64_t vb = BitsOf(v);
  const double xj = kAccurateExp2[vb & 0x7FF];
  const double g = (t - n) * K::kExp2Step;
  const double rr = xj + xj * g;
  const double scaled = DoubleOf(BitsOf(rr) + ((vb >> 11) << 52));
  return {static_cast<float>(scaled),
          OutsideGeneralRange(q) || NotFinite(e) || resultOutOfRange};
}

// ---- General path of the fast body (binary32, no tables) --------------------------------------

struct PowFastConstants {
  static constexpr uint32_t kPivot = 0x3F2AAAABu;  // 2/3
  static constexpr float kC7 = 0.167194545f, kC6 = -0.18974027f, kC5 = 0.198618889f,
                         kC4 = -0.249080881f, kC3 = 0.333351225f, kC2 = -0.5f;
  static constexpr float kLn2Hi = 0.693145752f, kLn2Lo = 1.42860677e-06f;
  static constexpr uint32_t kLimit = 0x42AE9A00u;  // 87.30078125
  static constexpr float kLog2E = 1.44269502f, kShifter = 12582912.0f, kLn2 = 0.693147182f;
  static constexpr float kQ3 = 0.165419281f, kQ2 = 0.503705382f, kQ1 = 1.00011802f;
};

inline PowFast PowFastGeneralRule(float x, float e) {
  using K = PowFastConstants;
  const uint32_t q = BitsOf(x);
  const uint32_t d = q - K::kPivot;
  const float k = static_cast<float>(AsSigned(d) >> 23);
  const float m = FloatOf((d & 0x007FFFFFu) + K::kPivot);  // in [2/3, 4/3)
  const float r = m - 1.0f;
  const float p = ((((K::kC7 * r + K::kC6) * r + K::kC5) * r + K::kC4) * r + K::kC3) * r + K::kC2;
  const float l = r + r * (r * p);
  const float ln = k * K::kLn2Hi + (l + k * K::kLn2Lo);
  const float z = e * ln;
  const bool resultOutOfRange = (BitsOf(z) & 0x7FFFFFFFu) > K::kLimit;
  const float v = z * K::kLog2E + K::kShifter;
  const float n = v - K::kShifter;
  const float s = z - n * K::kLn2;
  const float qq = ((K::kQ3 * s + K::kQ2) * s + K::kQ1) * s + 1.0f;
  const float value = FloatOf(BitsOf(qq) + (BitsOf(v) << 23));
  return {value,
          OutsideGeneralRange(q) || NotFinite(e) || resultOutOfRange};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_POW_RULES_H_
