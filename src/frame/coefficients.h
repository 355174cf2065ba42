// Coefficient sets shared by the conversion families, in the fixed-point forms the kernels use.
// Each family picks the form its rule names; the real-valued sets are given for reference.
#ifndef ZYLCC_SRC_FRAME_COEFFICIENTS_H_
#define ZYLCC_SRC_FRAME_COEFFICIENTS_H_

#include <cstdint>

namespace zyl {

// Luma weights 0.299, 0.587, 0.114 of YUV, Photo YCC and gray.
struct Bt601LumaWeights {
  static constexpr double kR = 0.299, kG = 0.587, kB = 0.114;
  // 16-bit fraction, summing to 65536.
  static constexpr int32_t kR16 = 19595, kG16 = 38470, kB16 = 7471;
};

// BT.601 studio range: Y = 16 + 0.257R + 0.504G + 0.098B, Cb = 128 - 0.148R - 0.291G + 0.439B,
// Cr = 128 + 0.439R - 0.368G - 0.071B.
struct Bt601StudioCoefficients {
  // 16-bit fraction (the exact rule and the planar block rule).
  static constexpr int32_t kYR = 16843, kYG = 33030, kYB = 6423;
  static constexpr int32_t kCbR = -9699, kCbG = -19071, kCbB = 28770;
  static constexpr int32_t kCrR = 28770, kCrG = -24117, kCrB = -4653;
  // 14-bit fraction on values prescaled by 128 (the interleaved block rule's rounding
  // multiplies); chroma terms are subtracted, so their magnitudes are stored.
  static constexpr int16_t kYR14 = 4211, kYG14 = 8258, kYB14 = 1606;
  static constexpr int16_t kCbB14 = 7193, kCbG14 = 4768, kCbR14 = 2425;
  static constexpr int16_t kCrR14 = 7193, kCrG14 = 6029, kCrB14 = 1163;
};

// BT.709 studio range ("709CSC"), 16-bit fraction: the same offsets as BT.601 studio range.
struct Bt709StudioCoefficients {
  static constexpr int32_t kYR = 11993, kYG = 40239, kYB = 4063;
  static constexpr int32_t kCbR = -6619, kCbG = -22151, kCbB = 28770;
  static constexpr int32_t kCrR = 28770, kCrG = -26149, kCrB = -2621;
};

// "709HDTV", 16-bit fraction: BT.709 luma weights without the luma offset, 33489 on the dominant
// chroma term; encoders clamp every output byte to 1..254.
struct Bt709HdtvCoefficients {
  static constexpr int32_t kYR = 13959, kYG = 46858, kYB = 4719;
  static constexpr int32_t kCbR = -7668, kCbG = -25821, kCbB = 33489;
  static constexpr int32_t kCrR = 33489, kCrG = -30409, kCrB = -3080;
  static constexpr int kMinByte = 1, kMaxByte = 254;
};

// Analog YUV: luma by Bt601LumaWeights, U = 128 + 32244(B - Y)/65536,
// V = 128 + 57475(R - Y)/65536.
struct AnalogYuvCoefficients {
  static constexpr int32_t kYR = Bt601LumaWeights::kR16, kYG = Bt601LumaWeights::kG16,
                           kYB = Bt601LumaWeights::kB16;
  static constexpr int32_t kU16 = 32244, kV16 = 57475;
  // Weights folding in the luma, 15-bit fraction: U - 128 and V - 128 straight from R, G, B.
  static constexpr int16_t kUR15 = -4816, kUG15 = -9469, kUB15 = 14286;
  static constexpr int16_t kVR15 = 20152, kVG15 = -16875, kVB15 = -3276;
  // Luma weights summing to 65535, used where luma is truncated without rounding.
  static constexpr int32_t kYGTrunc = 38469;
  // Halved luma weights (14-bit fraction on values prescaled by 4) and halved U and V factors,
  // used on doubled differences.
  static constexpr int16_t kYR14 = 9798, kYG14 = 19235, kYB14 = 3736;
  static constexpr int16_t kU15 = 16121, kV15 = 28737;
};

// Linear RGB (BT.709 primaries, D65 white) to CIE XYZ and back; rows are outputs, columns the
// inputs in channel order; each entry is the float nearest to the decimal.
struct RgbToXyzMatrix {
  static constexpr float kM[3][3] = {{0.412453f, 0.35758f, 0.180423f},
                                     {0.212671f, 0.71516f, 0.072169f},
                                     {0.019334f, 0.119193f, 0.950227f}};
};
struct XyzToRgbMatrix {
  static constexpr float kM[3][3] = {{3.240479f, -1.53715f, -0.498535f},
                                     {-0.969256f, 1.875991f, 0.041556f},
                                     {0.055648f, -0.204043f, 1.057311f}};
};

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_COEFFICIENTS_H_
