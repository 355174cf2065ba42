// Lane routines of the power function.
#include "vector/pow_lanes.h"

#include <cmath>
#include <cstdint>

#include "vector/estimates.h"
#include "vector/float_bits.h"
#include "vector/pow_tables.h"

namespace zyl {
namespace {

// ---- Double-double arithmetic for the regular power -------------------------------------------

struct DoubleDouble {
  double hi, lo;
};

// a + b exactly as hi + lo (Knuth).
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly as hi + lo (Dekker), splitting each factor with 2^27 + 1.
inline DoubleDouble TwoProduct(double a, double b) {
  const auto split = [](double v, double& h, double& l) {
    const double t = 134217729.0 * v;
    h = t - (t - v);
    l = v - h;
  };
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// ln 2 as hi + lo, hi with 42 significant bits so that E * hi is exact for any exponent E.
constexpr double kLn2Hi = 0x1.62e42fefa38p-1;
constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
// 128/ln 2, and ln 2/128 as hi + lo (hi with 37 significant bits: n * hi is exact for the
// |n| < 2^16 that occur).
constexpr double kInvLn2Over128 = 0x1.71547652b82fep+7;
constexpr double kLn2Over128Hi = 0x1.62e42fefap-8;
constexpr double kLn2Over128Lo = 0x1.cf79abc9e3b3ap-47;
// 1.5 * 2^52: adding and subtracting it rounds a double of magnitude below 2^51 to an integer.
constexpr double kRoundShifter = 6755399441055744.0;

// ln v for a positive normal double v whose significand has at most 24 significant bits (a
// binary32 value widened), as hi + lo with an error near 2^-100 relative.
DoubleDouble LogOfWidenedFloat(double v) {
  const uint64_t b = BitsOf(v);
  const int exponent = static_cast<int>(b >> 52) - 1023;
  const uint64_t fraction = b & 0x000FFFFFFFFFFFFFull;
  const double m = DoubleOf(fraction | 0x3FF0000000000000ull);
  // i: the significand's eight leading fraction bits rounded, 0..256. m * c_i is exact (24 + 21
  // significant bits) and lies within 2^-9 of 1, so r is exact too.
  const unsigned i = static_cast<unsigned>(((fraction >> 43) + 1) >> 1);
  const double r = m * kPowLaneRecip[i] - 1.0;
  // log1p(r) - r to the r^7 term: the remaining terms are below 2^-75.
  const double rr = r * r;
  const double tail =
      rr * (-0.5 + r * (1.0 / 3 + r * (-0.25 + r * (0.2 + r * (-1.0 / 6 + r * (1.0 / 7))))));
  const double e = exponent;
  const DoubleDouble a = TwoSum(e * kLn2Hi, kPowLaneLogHi[i]);
  const DoubleDouble s = TwoSum(a.hi, r);
  const double low = (a.lo + s.lo) + ((e * kLn2Lo + kPowLaneLogLo[i]) + tail);
  return TwoSum(s.hi, low);
}

// e^(zh + zl) for |zh| <= 200, rounded once to double (about one double unit of error).
double ExpOfDoubleDouble(double zh, double zl) {
  const double t = zh * kInvLn2Over128;
  const double shifted = t + kRoundShifter;
  const double n = shifted - kRoundShifter;
  const int32_t ni = static_cast<int32_t>(BitsOf(shifted) - BitsOf(kRoundShifter));
  // zh - n * hi is exact (Sterbenz: both lie within a factor of two of each other, or n = 0).
  const double f = ((zh - n * kLn2Over128Hi) - n * kLn2Over128Lo) + zl;
  const int j = ni & 127;
  const int k = ni >> 7;  // floor(ni / 128)
  // e^f - 1 for |f| <= ln2/256 + tiny, to the f^6 term (the rest is below 2^-72).
  const double p =
      f + (f * f) * (0.5 + f * (1.0 / 6 + f * (1.0 / 24 + f * (1.0 / 120 + f * (1.0 / 720)))));
  const double t2 = kPowLaneExp2Hi[j];
  const double r = t2 + (t2 * p + kPowLaneExp2Lo[j]);
  // 2^k for |k| <= 289 is a normal double: the scaling is exact.
  return r * DoubleOf(static_cast<uint64_t>(k + 1023) << 52);
}

// ---- Integer tests of an exponent -------------------------------------------------------------

// e finite and an integer (every binary32 of magnitude 2^23 or more is one).
inline bool IsInteger(float e) {
  const float a = std::fabs(e);
  if (!(a < 8388608.0f)) return a != INFINITY;  // also false for a NaN
  return e == static_cast<float>(static_cast<int32_t>(e));
}
// e finite and an odd integer (every binary32 of magnitude 2^24 or more is even).
inline bool IsOddInteger(float e) {
  return IsInteger(e) && std::fabs(e) < 16777216.0f && (static_cast<int32_t>(e) & 1) != 0;
}

}  // namespace

float PowRegular(float x, float e, bool negate) {
  const DoubleDouble ln = LogOfWidenedFloat(std::fabs(static_cast<double>(x)));
  // z = e * ln |x| as hi + lo.
  DoubleDouble z = TwoProduct(static_cast<double>(e), ln.hi);
  z = TwoSum(z.hi, z.lo + static_cast<double>(e) * ln.lo);
  double magnitude;
  if (z.hi > 200.0) {
    magnitude = INFINITY;  // far above the binary32 range
  } else if (z.hi < -200.0) {
    magnitude = 0.0;  // far below half the smallest subnormal
  } else {
    magnitude = ExpOfDoubleDouble(z.hi, z.lo);
  }
  return static_cast<float>(negate ? -magnitude : magnitude);
}

int32_t PowLaneSpecial(const float* px, const float* pe, float* result) {
  const float x = *px, e = *pe;
  if (e == 0.0f || BitsOf(x) == 0x3F800000u) {
    *result = 1.0f;
    return kLaneOk;
  }
  if (IsNaN(x) || IsNaN(e)) {
    *result = QuietNaN(IsNaN(x) ? x : e);
    return kLaneOk;
  }
  const bool eOdd = IsOddInteger(e);
  const bool xNegative = (BitsOf(x) >> 31) != 0;
  if (x == 0.0f) {
    const bool keepSign = xNegative && eOdd;
    if (e > 0.0f) {
      *result = keepSign ? -0.0f : 0.0f;
      return kLaneOk;
    }
    *result = keepSign ? -INFINITY : INFINITY;
    return kLaneNoRealResult;
  }
  const bool eFinite = std::fabs(e) != INFINITY;
  if (x == -1.0f && (!eFinite || IsInteger(e))) {
    *result = eOdd ? -1.0f : 1.0f;
    return kLaneOk;
  }
  const float ax = std::fabs(x);
  if (ax != INFINITY && eFinite) {
    if (xNegative && !IsInteger(e)) {
      *result = DefaultNaN();
      return kLaneNoRealResult;
    }
    *result = PowRegular(x, e, xNegative && eOdd);
    return kLaneOk;
  }
  // x infinite, or e infinite with |x| != 1.
  if (ax > 1.0f) {
    const bool negate = x == -INFINITY && eOdd;
    *result = e > 0.0f ? (negate ? -INFINITY : INFINITY) : (negate ? -0.0f : 0.0f);
  } else {
    *result = e > 0.0f ? 0.0f : INFINITY;
  }
  return kLaneOk;
}

int32_t PowHalfLane(const float* px, float* result) {
  const float x = *px;
  if (x == -INFINITY) {
    *result = DefaultNaN();
    return kLaneNoRealResult;
  }
  if (IsNaN(x)) {
    *result = QuietNaN(x);
    return kLaneOk;
  }
  if (x == 0.0f || x == INFINITY) {
    *result = x;  // -0 stays -0
    return kLaneOk;
  }
  if (x < 0.0f) {
    *result = DefaultNaN();
    return kLaneNoRealResult;
  }
  // The square root of the widened value rounded to binary32 is the correctly rounded binary32
  // square root (53 >= 2 * 24 + 2 bits: the double rounding is harmless).
  *result = static_cast<float>(std::sqrt(static_cast<double>(x)));
  return kLaneOk;
}

int32_t PowMinusHalfLane(const float* px, float* result) {
  const float x = *px;
  if (IsNaN(x)) {
    *result = QuietNaN(x);
    return kLaneOk;
  }
  if (x == INFINITY) {
    *result = 0.0f;
    return kLaneOk;
  }
  if (x == 0.0f) {
    *result = (BitsOf(x) >> 31) != 0 ? -INFINITY : INFINITY;
    return kLanePole;
  }
  if (x < 0.0f) {  // -infinity included
    *result = DefaultNaN();
    return kLaneNoRealResult;
  }
  *result = CorrectlyRoundedRsqrt(x);
  return kLaneOk;
}

int32_t PowThreeHalvesLane(const float* px, float* result) {
  float x = *px;
  if (IsNaN(x)) {
    *result = x;  // unchanged, a signalling NaN included
    return kLaneOk;
  }
  if (x == INFINITY || x == 0.0f) {
    *result = x == 0.0f ? 0.0f : x;
    return kLaneOk;
  }
  if (x < 0.0f) {
    *result = DefaultNaN();
    return kLaneNoRealResult;
  }
  if (x > FloatOf(0x6A214517u) || x < FloatOf(0x0D000000u)) {
    *result = x * x;  // +infinity, or +0
    return kLaneOk;
  }
  const bool scaled = x < FloatOf(0x16000000u);  // below 2^-83
  if (scaled) x = x * FloatOf(0x5D800000u);      // 2^60
  const uint32_t q = BitsOf(x);
  const uint32_t e1 = (q >> 23) - 1;
  const uint32_t k = (q >> 18) & 31;
  // d = mid_k - m exactly, from the negated significand and the negated interval centre.
  const float d = FloatOf((q & 0x007FFFFFu) | 0xBF800000u) - FloatOf((q & 0x007C0000u) | 0xBF820000u);
  const float u = d * kThreeHalvesRecip[k];  // (m - mid_k) / mid_k
  float p = u * -1.50013411f;
  p = 0.0234391205f + p;
  p = u * p;
  p = -0.0625f + p;
  p = u * p;
  p = 0.375f + p;
  p = u * p;
  p = 1.5f + p;
  p = u * p;
  const uint32_t row = 32 * (e1 & 1) + k;
  const float h = kThreeHalvesHi[row];
  const float r = h + (h * p + kThreeHalvesLo[row]);
  // 2^(3 * ((E - 1) >> 1) - 189) for the biased exponent E.
  float y = r * FloatOf((e1 >> 1) * 0x01800000u - 0x1F000000u);
  if (scaled) y = y * FloatOf(0x12800000u);  // 2^-90
  *result = y;
  return kLaneOk;
}

int32_t PowMinusOneLane(const float* px, float* result) {
  const float x = *px;
  *result = 1.0f / x;
  return x == 0.0f ? kLanePole : kLaneOk;
}

int32_t PowThirdLane(const float* px, float* result) {
  float x = *px;
  uint32_t q = BitsOf(x);
  if (((q >> 23) & 0xFF) == 0xFF) {
    *result = IsNaN(x) ? QuietNaN(x) : x;  // x + x
    return kLaneOk;
  }
  if ((q & 0x7FFFFFFFu) == 0) {
    *result = x;
    return kLaneOk;
  }
  const bool scaled = ((q >> 23) & 0xFF) == 0;
  if (scaled) {
    x = x * FloatOf(0x7E800000u);  // 2^126
    q = BitsOf(x);
  }
  const uint32_t k = (q >> 18) & 31;
  const uint32_t biased = (q >> 23) & 0xFF;
  const uint32_t third = (biased * 1365) >> 12;  // floor((E - 1) / 3)
  const uint32_t residue = (biased - 1) - 3 * third;
  const float u = (FloatOf((q & 0x007FFFFFu) | 0xBF800000u) - FloatOf((q & 0x007E0000u) | 0xBF820000u)) *
                  kThreeHalvesRecip[k];
  const float scale = FloatOf(((third + 85) | ((q >> 31) << 8)) << 23);
  const uint32_t row = 32 * residue + k;
  const float w = scale * kCubeRootLaneHi[row];
  const float wl = scale * kCubeRootLaneLo[row];
  const float p = ((-0.0411522649f * u + 0.0617283955f) * u - 0.111111112f) * u + 0.333333343f;
  float y = w + (p * (w * u) + wl);
  if (scaled) y = y * FloatOf(0x2A800000u);  // 2^-42
  *result = y;
  return kLaneOk;
}

int32_t PowTwoThirdsLane(const float* px, float* result) {
  const float x = *px;
  float ax = std::fabs(x);
  uint32_t q = BitsOf(ax);
  if (q == 0 || (q >> 23) == 0xFF) {
    *result = x * x;
    return kLaneOk;
  }
  int32_t thirdAdjust = 0;
  if ((q >> 23) == 0) {
    ax = ax * FloatOf(0x71000000u);  // 2^99
    q = BitsOf(ax);
    thirdAdjust = -33;
  }
  const uint32_t k = (q >> 18) & 31;
  const int32_t e1 = static_cast<int32_t>(q >> 23) - 1;
  const int32_t residue = e1 % 3;
  const int32_t third = e1 / 3 + thirdAdjust;
  const float d = (FloatOf((q & 0x007FFFFFu) | 0x3F800000u) - FloatOf((q & 0x007C0000u) | 0x3F820000u)) *
                  kTwoThirdsLaneRecip[k];
  const float scale = FloatOf((static_cast<uint32_t>(third) << 24) + 0x15800000u);
  const uint32_t row = 32 * residue + k;
  const float w = scale * kTwoThirdsLaneHi[row];
  const float p = ((-0.028806584f * d + 0.0493827164f) * d - 0.111111112f) * d + 0.666666687f;
  *result = w + (scale * kTwoThirdsLaneLo[row] + w * (d * p));
  return kLaneOk;
}

int32_t PowMinusThirdLane(const float* px, float* result) {
  const float x = *px;
  if (IsNaN(x)) {
    *result = QuietNaN(x);
    return kLaneOk;
  }
  const bool negative = (BitsOf(x) >> 31) != 0;
  if (std::fabs(x) == INFINITY) {
    *result = negative ? -0.0f : 0.0f;
    return kLaneOk;
  }
  if (x == 0.0f) {
    *result = negative ? -INFINITY : INFINITY;
    return kLanePole;
  }
  // |x| = m 2^(3q + residue), m in [1, 2); subnormal binary32 values are normal doubles.
  const uint64_t b = BitsOf(std::fabs(static_cast<double>(x)));
  const int32_t exponent = static_cast<int32_t>(b >> 52) - 1023;
  const int32_t third = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
  const int32_t residue = exponent - 3 * third;
  const uint64_t fraction = b & 0x000FFFFFFFFFFFFFull;
  const unsigned j = static_cast<unsigned>(((fraction >> 46) + 1) >> 1);  // round(32 (m - 1))
  const double c = kInvCubeRootLane[32 * residue + j];
  const double c3 = c * c * c;  // exact: c has at most 9 significant bits
  // v = 2^residue m, split into 16 significant bits and the rest, so that both products with c^3
  // are exact and t = 1 - v c^3 is formed with one rounding.
  const double v = DoubleOf(fraction | (static_cast<uint64_t>(1023 + residue) << 52));
  const double vh = DoubleOf((BitsOf(v) + 0x0000001000000000ull) & ~0x0000001FFFFFFFFFull);
  const double vl = v - vh;
  const double t = (1.0 - vh * c3) - vl * c3;
  // (1 - t)^(-1/3) = 1 + t/3 + t^2 S(t); t/3 from a short third and its correction.
  const double s =
      0.22222222222222693 +
      t * (0.17283950617560911 +
           t * (0.14403292171950535 +
                t * (0.1248285050618767 +
                     t * (0.11095911313417617 + t * (0.10047703844314275 + t * 0.09152383574483905)))));
  const double small = t * -2.5431315104610494e-06 + (t * t) * s;
  const double y = c + c * (t * 0.33333587646484375 + small);
  const double scaledY = y * DoubleOf(static_cast<uint64_t>(1023 - third) << 52);
  *result = static_cast<float>(negative ? -scaledY : scaledY);
  return kLaneOk;
}

}  // namespace zyl
