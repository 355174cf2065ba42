// RGB to analog YUV: Y = 0.299R + 0.587G + 0.114B, U = 128 + 0.492(B - Y),
// V = 128 + 0.877(R - Y), V saturated to 0..255 (Y and U never leave it).
//
// Five integer forms of these coefficients exist; which one a pixel takes depends on the layout
// and on where the pixel falls in its row:
//   rounded difference    luma rounded, then rounded B - Y and R - Y: every pixel of AC4R, the
//                         finishing run of AC4P4R;
//   truncated difference  luma truncated, differences rounded down from .5: the finishing runs
//                         of C3R and C3P3R;
//   direct                U and V straight from R, G, B with weights that fold in the luma: the
//                         finishing run of P3R;
//   doubled difference    16-bit lanes holding twice the luma and twice B and R: the 8-pixel
//                         blocks of AC4P4R;
//   direct high half      the direct weights on 16-bit high-half products: the 16-pixel blocks of
//                         C3R and P3R, the 8-pixel blocks of C3P3R.
// The scalar functions below are the definition; the vector kernels compute the same values.
// All shifts are arithmetic (floor) shifts.
#ifndef ZYLCC_SRC_LINEAR_RGB_TO_YUV_H_
#define ZYLCC_SRC_LINEAR_RGB_TO_YUV_H_

#include <cstdint>

#include "frame/coefficients.h"

namespace zyl {

struct Yuv8 {
  uint8_t y, u, v;
};

namespace analog_yuv {

// V leaves 0..255 for saturated reds and greens; Y and U never do.
constexpr int SaturateByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

constexpr Yuv8 Bytes(int y, int u, int v) {
  return {static_cast<uint8_t>(y), static_cast<uint8_t>(u), static_cast<uint8_t>(SaturateByte(v))};
}

}  // namespace analog_yuv

// Rounded difference: s = 19595R + 38470G + 7471B (weights summing to 65536);
// Y = (s + 32768) >> 16, dB = (65536B - s + 32768) >> 16, dR likewise,
// U = 128 + ((32244·dB) >> 16), V = 128 + ((57475·dR) >> 16).
constexpr Yuv8 YuvRoundedDifference(int r, int g, int b) {
  using C = AnalogYuvCoefficients;
  const int s = C::kYR * r + C::kYG * g + C::kYB * b;
  const int dB = (65536 * b - s + 32768) >> 16;
  const int dR = (65536 * r - s + 32768) >> 16;
  return analog_yuv::Bytes((s + 32768) >> 16, 128 + ((C::kU16 * dB) >> 16),
                           128 + ((C::kV16 * dR) >> 16));
}

// Truncated difference: the same s; Y = s >> 16, dB = (65536B - s + 32767) >> 16, dR likewise;
// U and V as in the rounded difference.
constexpr Yuv8 YuvTruncatedDifference(int r, int g, int b) {
  using C = AnalogYuvCoefficients;
  const int s = C::kYR * r + C::kYG * g + C::kYB * b;
  const int dB = (65536 * b - s + 32767) >> 16;
  const int dR = (65536 * r - s + 32767) >> 16;
  return analog_yuv::Bytes(s >> 16, 128 + ((C::kU16 * dB) >> 16), 128 + ((C::kV16 * dR) >> 16));
}

// Direct: Y with luma weights summing to 65535, truncated; U - 128 and V - 128 in 15-bit
// fraction straight from R, G, B.
constexpr Yuv8 YuvDirect(int r, int g, int b) {
  using C = AnalogYuvCoefficients;
  return analog_yuv::Bytes((C::kYR * r + C::kYGTrunc * g + C::kYB * b) >> 16,
                           128 + ((C::kUR15 * r + C::kUG15 * g + C::kUB15 * b) >> 15),
                           128 + ((C::kVR15 * r + C::kVG15 * g + C::kVB15 * b) >> 15));
}

// Doubled difference, on 16-bit lanes holding x·4: each luma term is the high half of x·4 times
// a halved weight, floor(x·c / 16384), so t is twice the luma, truncated per term;
// Y = (t + 1) >> 1, U = 128 + floor((2B - t - 1)·16121 / 65536), V likewise from 2R with 28737.
constexpr Yuv8 YuvDoubledDifference(int r, int g, int b) {
  using C = AnalogYuvCoefficients;
  const int t = ((r * C::kYR14) >> 14) + ((g * C::kYG14) >> 14) + ((b * C::kYB14) >> 14);
  return analog_yuv::Bytes((t + 1) >> 1, 128 + (((2 * b - t - 1) * C::kU15) >> 16),
                           128 + (((2 * r - t - 1) * C::kV15) >> 16));
}

// Direct high half: luma terms floor(x·c / 256), the high half of the unsigned product of x·256
// and c, summed and shifted by 8 without rounding; chroma terms floor(x·c / 512), the high half
// of the signed product of x·128 and c, summed and shifted by 6.
constexpr Yuv8 YuvDirectHighHalf(int r, int g, int b) {
  using C = AnalogYuvCoefficients;
  const int y = (((r * C::kYR) >> 8) + ((g * C::kYGTrunc) >> 8) + ((b * C::kYB) >> 8)) >> 8;
  const int u = (((r * C::kUR15) >> 9) + ((g * C::kUG15) >> 9) + ((b * C::kUB15) >> 9)) >> 6;
  const int v = (((r * C::kVR15) >> 9) + ((g * C::kVG15) >> 9) + ((b * C::kVB15) >> 9)) >> 6;
  return analog_yuv::Bytes(y, 128 + u, 128 + v);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_RGB_TO_YUV_H_
