// BT.709 gamma of float images over a value range [rangeMin, rangeMax]: each value is normalised
// to the range, passed through the curve and scaled back, rangeMin mapping to rangeMin and full
// scale to rangeMax. The rules of one value, split as the functions compute them: the power
// input (formed for every value; the power result is used only on the power segment) and the
// segment value without rangeMin.
//
//   forward: xn = x·r with x = v − rangeMin, r = 1/range; p = xn^0.45;
//            4.5·x for xn < 0.018, else range·(1.099·p − 0.099)
//   inverse: t = 0.9099181·(0.099 + r·x); p = t^(1/0.45);
//            x·0.22222222 for r·x < 0.0812, else range·p
//
// kDouble forms r = 1.0/range and the normalisation (and, inverse, the whole power input) in
// double from the float constants widened, with the knee test on the unrounded double product;
// the others compute everything in float. Every other step is one float operation, in the order
// written.
#ifndef ZYLCC_SRC_TONE_GAMMA_FLOAT_H_
#define ZYLCC_SRC_TONE_GAMMA_FLOAT_H_

namespace zyl {

// The constants of the curve in float (their bit patterns in the comments).
struct GammaFloatConstants {
  static constexpr float kForwardExponent = 0.45f;      // 0x3EE66666
  static constexpr float kInverseExponent = 2.2222223f;  // 0x400E38E4, 1/0.45 in float
  static constexpr float kForwardKnee = 0.018f;          // 0x3C9374BC
  static constexpr float kInverseKnee = 0.0812f;         // 0x3DA64C30
  static constexpr float kSlope = 4.5f;                  // 0x40900000
  static constexpr float kInverseSlope = 0.22222222f;    // 0x3E638E39, 1/4.5
  static constexpr float kGain = 1.099f;                 // 0x3F8CAC08
  static constexpr float kOffset = 0.099f;               // 0x3DCAC083
  static constexpr float kInverseGain = 0.9099181f;      // 0x3F68F065, 1/1.099
};

template <bool kForward, bool kDouble>
struct GammaFloatRule {
  using K = GammaFloatConstants;
  float rangeMin, range;
  float rf;   // 1.0f / range
  double rd;  // 1.0 / range

  GammaFloatRule(float minimum, float maximum)
      : rangeMin(minimum),
        range(maximum - minimum),
        rf(1.0f / range),
        rd(1.0 / static_cast<double>(range)) {}

  static constexpr float Exponent() { return kForward ? K::kForwardExponent : K::kInverseExponent; }

  // Whether x = v − rangeMin takes the linear segment.
  bool Linear(float x) const {
    if constexpr (kDouble) {
      return rd * static_cast<double>(x) <
             static_cast<double>(kForward ? K::kForwardKnee : K::kInverseKnee);
    } else {
      return rf * x < (kForward ? K::kForwardKnee : K::kInverseKnee);
    }
  }

  // The value raised to the exponent.
  float PowerInput(float x) const {
    if constexpr (kForward) {
      if constexpr (kDouble) {
        return static_cast<float>(rd * static_cast<double>(x));
      } else {
        return x * rf;
      }
    } else {
      if constexpr (kDouble) {
        return static_cast<float>(
            static_cast<double>(K::kInverseGain) *
            (static_cast<double>(K::kOffset) + rd * static_cast<double>(x)));
      } else {
        return K::kInverseGain * (K::kOffset + rf * x);
      }
    }
  }

  // The segment value without rangeMin, p being PowerInput(x) raised to the exponent.
  float Segment(float x, float p, bool linear) const {
    if constexpr (kForward) {
      return linear ? K::kSlope * x : range * (K::kGain * p - K::kOffset);
    } else {
      return linear ? x * K::kInverseSlope : range * p;
    }
  }
};

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_GAMMA_FLOAT_H_
