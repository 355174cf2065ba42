// The two kinds of integer form by which YCbCr and YUV pixels return to RGB, as data: a family
// header names each of its forms as one constant of these types, and the scalar evaluators below
// are the definition of every form; the vector kernels (linear/to_rgb_forms-inl.h) compute the
// same values.
//
//   HighHalfForm  16-bit lanes: luma and chroma differences are pre-shifted so that each product
//                 with a constant is the high half of a signed 16-bit multiply, the terms are
//                 summed, a rounding constant (or none) is added, and the sum is shifted right;
//   Q16Form       32-bit integers: 16-bit fractions, a rounding constant per channel, shift by 16.
//
// All right shifts are arithmetic (floor). Results saturate to 0..255 through ClampTable8u (the
// vector kernels by packing, or by clamping 32-bit lanes).
#ifndef ZYLCC_SRC_LINEAR_TO_RGB_FORMS_H_
#define ZYLCC_SRC_LINEAR_TO_RGB_FORMS_H_

#include <cstdint>

#include "frame/clamp_table.h"

namespace zyl {

struct Rgb8 {
  uint8_t r, g, b;
};

// With y = (Y - lumaOffset)·2^lumaShift, u = (Cb - 128)·2^chromaShift, v likewise from Cr, and
// p(x, c) = floor(x·c / 65536) (the high half of the signed 16-bit product):
//   Y1 = p(y, lumaFactor), or y itself when lumaFactor is 0;
//   R = (Y1 + p(v, cRv) + rounding) >> shift;
//   G = (Y1 - p(u, cGu) - p(v, cGv) + rounding) >> shift when greenSubtracts (positive factors),
//       (Y1 + p(u, cGu) + p(v, cGv) + rounding) >> shift otherwise (negative factors);
//   B = (Y1 + p(u, cBu) + rounding) >> shift.
// Subtracting the product of a positive factor floors the other way from adding the product of
// the negated factor, so the two kinds of green differ by one in some values. Every pre-shifted
// value fits a signed 16-bit lane, and for 8-bit inputs no sum leaves that range.
struct HighHalfForm {
  int lumaOffset, lumaShift, lumaFactor;
  int chromaShift;
  int cRv, cGu, cGv, cBu;
  bool greenSubtracts;
  int rounding, shift;
};

// With y = Y - lumaOffset, u = Cb - 128, v = Cr - 128:
//   R = (cY·y + cRv·v + roundRB) >> 16, G = (cY·y + cGu·u + cGv·v + roundG) >> 16,
//   B = (cY·y + cBu·u + roundRB) >> 16.
struct Q16Form {
  int lumaOffset;
  int cY, cRv, cGu, cGv, cBu;
  int roundRB, roundG;
};

namespace to_rgb {

// floor(x·c / 65536) for the pre-shifted 16-bit lane value x.
constexpr int HighHalf(int x, int c) { return (x * c) >> 16; }

inline uint8_t Saturate(int v) { return ClampTable8uOrigin[v]; }

}  // namespace to_rgb

inline Rgb8 Evaluate(const HighHalfForm& f, int luma, int cb, int cr) {
  using to_rgb::HighHalf;
  const int y = (luma - f.lumaOffset) * (1 << f.lumaShift);
  const int u = (cb - 128) * (1 << f.chromaShift);
  const int v = (cr - 128) * (1 << f.chromaShift);
  const int y1 = (f.lumaFactor != 0 ? HighHalf(y, f.lumaFactor) : y) + f.rounding;
  const int g = f.greenSubtracts ? y1 - HighHalf(u, f.cGu) - HighHalf(v, f.cGv)
                                 : y1 + HighHalf(u, f.cGu) + HighHalf(v, f.cGv);
  return {to_rgb::Saturate((y1 + HighHalf(v, f.cRv)) >> f.shift), to_rgb::Saturate(g >> f.shift),
          to_rgb::Saturate((y1 + HighHalf(u, f.cBu)) >> f.shift)};
}

inline Rgb8 Evaluate(const Q16Form& f, int luma, int cb, int cr) {
  const int y = f.cY * (luma - f.lumaOffset);
  const int u = cb - 128, v = cr - 128;
  return {to_rgb::Saturate((y + f.cRv * v + f.roundRB) >> 16),
          to_rgb::Saturate((y + f.cGu * u + f.cGv * v + f.roundG) >> 16),
          to_rgb::Saturate((y + f.cBu * u + f.roundRB) >> 16)};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_TO_RGB_FORMS_H_
