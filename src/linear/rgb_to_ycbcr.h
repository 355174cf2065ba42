// RGB to YCbCr with BT.601 studio-range coefficients. Three integer forms of the same
// coefficients exist, and a row uses one or two of them depending on where a pixel falls:
//   exact        16-bit fraction, rounded: every pixel outside a vector block;
//   planar       high-half products of the channel in the high byte: blocks of the planar-output
//                forms (8 pixels);
//   interleaved  rounding 16-bit multiplies on channels prescaled by 128: blocks of the
//                pixel-order-output forms (16 pixels).
// The scalar functions below are the definition; the vector kernels compute the same values.
#ifndef ZYLCC_SRC_LINEAR_RGB_TO_YCBCR_H_
#define ZYLCC_SRC_LINEAR_RGB_TO_YCBCR_H_

#include <cstdint>

#include "frame/coefficients.h"

namespace zyl {

struct Ycc8 {
  uint8_t y, cb, cr;
};

// Exact rule: Y = (16843R + 33030G + 6423B + 16·65536 + 32768) >> 16, chroma
// 128 + ((sum + 32768) >> 16); the results always lie in 16..240.
constexpr Ycc8 Ycbcr601Exact(int r, int g, int b) {
  using C = Bt601StudioCoefficients;
  const int y = (C::kYR * r + C::kYG * g + C::kYB * b + 1081344) >> 16;
  const int cb = 128 + ((C::kCbR * r + C::kCbG * g + C::kCbB * b + 32768) >> 16);
  const int cr = 128 + ((C::kCrR * r + C::kCrG * g + C::kCrB * b + 32768) >> 16);
  return {static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)};
}

// floor(x·c / 256): the high half of the unsigned 16-bit product of x·256 and c.
constexpr int HighOfX256(int x, int c) { return (x * c) >> 8; }
// floor(x·c / 512): the high half of the signed 16-bit product of x·128 and c.
constexpr int HighOfX128(int x, int c) { return (x * c) >> 9; }
// floor((x·c + 128) / 256): the rounding multiply (x·128·c + 16384) >> 15 of 16-bit lanes.
constexpr int RoundOfX128(int x, int c) { return (x * c + 128) >> 8; }

// Planar block rule.
constexpr Ycc8 Ycbcr601Planar(int r, int g, int b) {
  using C = Bt601StudioCoefficients;
  const int y = ((HighOfX256(r, C::kYR) + HighOfX256(g, C::kYG) + HighOfX256(b, C::kYB) + 128) >> 8) + 16;
  const int cb =
      ((HighOfX128(r, C::kCbR) + HighOfX128(g, C::kCbG) + HighOfX128(b, C::kCbB) + 64) >> 7) + 128;
  const int cr =
      ((HighOfX128(r, C::kCrR) + HighOfX128(g, C::kCrG) + HighOfX128(b, C::kCrB) + 64) >> 7) + 128;
  return {static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)};
}

// Interleaved block rule; 1056 = 16·64 + 32 (luma offset and rounding), 8194 = 128·64 + 2.
constexpr Ycc8 Ycbcr601Interleaved(int r, int g, int b) {
  using C = Bt601StudioCoefficients;
  const int y = (RoundOfX128(r, C::kYR14) + RoundOfX128(g, C::kYG14) + RoundOfX128(b, C::kYB14) +
                 1056) >> 6;
  const int cb = (RoundOfX128(b, C::kCbB14) - RoundOfX128(g, C::kCbG14) -
                  RoundOfX128(r, C::kCbR14) + 8194) >> 6;
  const int cr = (RoundOfX128(r, C::kCrR14) - RoundOfX128(g, C::kCrG14) -
                  RoundOfX128(b, C::kCrB14) + 8194) >> 6;
  return {static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_RGB_TO_YCBCR_H_
