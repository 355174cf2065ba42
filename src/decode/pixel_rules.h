// The pixel rules of the 4:2:2, 4:1:1 and YUV 4:2:0 decoders, as data, with one scalar evaluator
// per kind of rule: the evaluators are the definition of every rule, and the vector kernels
// (decode/pixel_rules-inl.h) compute the same integers.
//
//   LaneRule  the 16-bit-lane forms of the vector blocks: luma and chroma are pre-shifted so that
//             each product with a constant is the high half of a signed 16-bit multiply, the
//             terms of a channel are summed with one constant (a rounding half, or the constant
//             that replaces the sample offsets of a rule on raw samples), and the sum is shifted
//             right;
//   WideRule  32-bit integer forms: fixed-point factors, one constant per channel, a shift.
//
// Right shifts are arithmetic (floor); results saturate to 0..255. The rules of one colour set
// differ from each other by one in the last place for many inputs, and every export names the
// rule of each of its pixels, so no two of them are merged.
#ifndef ZYLCC_SRC_DECODE_PIXEL_RULES_H_
#define ZYLCC_SRC_DECODE_PIXEL_RULES_H_

#include <cstdint>

#include "frame/clamp_table.h"
#include "linear/to_rgb_forms.h"

namespace zyl {
namespace decode {

// With y = (Y - lumaOffset)·2^lumaShift, u = (Cb - chromaOffset)·2^chromaShift, v likewise from
// Cr, and p(x, c) = floor(x·c / 65536):
//   T = p(y, lumaFactor), or y itself when lumaFactor is 0;
//   R = (T + p(v, cRv) + addR) >> shift;
//   G = (T - p(u, cGu) - p(v, cGv) + addG) >> shift when greenSubtracts (positive factors),
//       (T + p(u, cGu) + p(v, cGv) + addG) >> shift otherwise (negative factors);
//   B = (T + p(u, cBu) + addB) >> shift.
// A chroma shift of 7 makes p(u, c) = floor(d·c / 512) for the sample difference d, a shift of 4
// floor(d·c / 4096). Every pre-shifted value and every sum fits a signed 16-bit lane.
struct LaneRule {
  int lumaOffset, lumaShift, lumaFactor;
  int chromaOffset, chromaShift;
  int cRv, cGu, cGv, cBu;
  bool greenSubtracts;
  int addR, addG, addB;
  int shift;
};

// With y = Y - lumaOffset, u = Cb - chromaOffset, v = Cr - chromaOffset:
//   R = (cY·y + cRv·v + addR) >> shift, G = (cY·y + cGu·u + cGv·v + addG) >> shift,
//   B = (cY·y + cBu·u + addB) >> shift,
// in 32-bit integers (cGu and cGv carry their sign).
struct WideRule {
  int lumaOffset, chromaOffset;
  int cY, cRv, cGu, cGv, cBu;
  int addR, addG, addB;
  int shift;
};

// LaneRule fields: luma offset, shift, factor; chroma offset, shift; cRv, cGu, cGv, cBu; green
// subtracted; addR, addG, addB; shift. WideRule fields: luma offset, chroma offset; cY, cRv,
// cGu, cGv, cBu; addR, addG, addB; shift.

// BT.601 studio range, R = 1.164y + 1.596cr, G = 1.164y - 0.392cb - 0.813cr, B = 1.164y + 2.017cb.
// Eighths (Q12 coefficients on 128·d): rounded; floored (luma 4767, blue 8261); on raw samples,
// with 1783, -1085 and 2214 in place of the offsets (luma 4768, green 1606, blue 8262).
inline constexpr LaneRule kBt601Q12Rounded{16,   7,    4769, 128, 7, 6537, 1605,
                                           3330, 8263, true, 4,   4, 4,    3};
inline constexpr LaneRule kBt601Q12Floor{16,   7,    4767, 128, 7, 6537, 1605,
                                         3330, 8261, true, 0,   0, 0,    3};
inline constexpr LaneRule kBt601Q12RawOffset{0,    7,    4768, 0,     7,    6537,  1606,
                                             3330, 8262, true, -1783, 1085, -2214, 3};
// Sixteenths (Q13), green as products of negative factors added: floored (luma 9536, green
// 3203); rounded (luma 9535, green 3211).
inline constexpr LaneRule kBt601Q13Floor{16,    7,     9536,  128, 7, 13074, -3203,
                                         -6660, 16523, false, 0,   0, 0,     4};
inline constexpr LaneRule kBt601Q13Rounded{16,    7,     9535,  128, 7, 13074, -3211,
                                           -6660, 16523, false, 8,   8, 8,     4};

// 16-bit fractions: rounded; rounded with each factor one or two lower; on raw samples with the
// offsets folded into one constant per channel (57, 14 and 13 below the exact offset products,
// no rounding half); rounded with the 4:1:1 luma 76294 and green 25625.
inline constexpr WideRule kBt601Q16Rounded{16,     128,   76284, 104595, -25690, -53281,
                                           132186, 32768, 32768, 32768,  16};
inline constexpr WideRule kBt601Q16RoundedLow{16,     128,   76282, 104593, -25689, -53279,
                                              132184, 32768, 32768, 32768,  16};
inline constexpr WideRule kBt601Q16Biased{0,      0,         76284,   104595,    -25690, -53281,
                                          132186, -14608761, 8887730, -18140365, 16};
inline constexpr WideRule kBt601Q16Rounded411{16,     128,   76294, 104595, -25625, -53281,
                                              132186, 32768, 32768, 32768,  16};

// BT.709 "709HDTV", luma unscaled without offset: R = Y + 1.540cr, G = Y - 0.183cb - 0.459cr,
// B = Y + 1.816cb. Sixteenths (luma as 16Y) and 16-bit fractions, both rounded.
inline constexpr LaneRule kHdtv709Q13Rounded{0,     4,     0,     128, 7, 12616, -1499,
                                             -3760, 14877, false, 8,   8, 8,     4};
inline constexpr WideRule kHdtv709Q16Rounded{0,      128,   65536, 100925, -11993, -30081,
                                             119013, 32768, 32768, 32768,  16};

// Analog YUV, no luma offset: R = Y + 1.140v, G = Y - 0.394u - 0.581v, B = Y + 2.032u.
// Halves (luma 2Y, chroma terms floor(d·c / 4096)) with 9338, -3227, -4759, 16645, and the
// variant one larger in magnitude in every factor; sixteenths rounded with blue 16646.
inline constexpr LaneRule kYuvHalvedQ12{0,     1,     0,     128, 4, 9338, -3227,
                                        -4759, 16645, false, 0,   0, 0,    1};
inline constexpr LaneRule kYuvHalvedQ12High{0,     1,     0,     128, 4, 9339, -3228,
                                            -4760, 16646, false, 0,   0, 0,    1};
inline constexpr LaneRule kYuvQ13Rounded{0,    4,     0,    128, 7, 9338, 3227,
                                         4759, 16646, true, 8,   8, 8,    4};
// 16-bit fractions rounded and floored; 13-bit fractions floored.
inline constexpr WideRule kYuvQ16Rounded{0,      128,   65536, 74711, -25821, -38076,
                                         133169, 32768, 32768, 32768, 16};
inline constexpr WideRule kYuvQ16Floor{0, 128, 65536, 74711, -25821, -38076, 133169, 0, 0, 0, 16};
inline constexpr WideRule kYuvQ13Floor{0, 128, 8192, 9338, -3227, -4759, 16645, 0, 0, 0, 13};

// Byte positions of Y0, Cb, Y1 and Cr in a four-byte group of a pixel-order 4:2:2 row; group k
// serves pixels 2k and 2k + 1. An odd row ends with the first two bytes of a group.
struct Order422 {
  int y0, cb, y1, cr;
};
inline constexpr Order422 kOrderYCbCr{0, 1, 2, 3};  // Y0 Cb Y1 Cr, and YUV422 Y0 U Y1 V
inline constexpr Order422 kOrderCbYCr{1, 0, 3, 2};  // Cb Y0 Cr Y1
inline constexpr Order422 kOrderYCrCb{0, 3, 2, 1};  // Y0 Cr Y1 Cb

// floor(x·c / 65536) for the pre-shifted 16-bit lane value x.
constexpr int HighHalf(int x, int c) { return (x * c) >> 16; }

inline uint8_t Saturate(int v) { return ClampTable8uOrigin[v]; }

inline Rgb8 Evaluate(const LaneRule& f, int luma, int cb, int cr) {
  const int y = (luma - f.lumaOffset) * (1 << f.lumaShift);
  const int u = (cb - f.chromaOffset) * (1 << f.chromaShift);
  const int v = (cr - f.chromaOffset) * (1 << f.chromaShift);
  const int t = f.lumaFactor != 0 ? HighHalf(y, f.lumaFactor) : y;
  const int g = f.greenSubtracts ? t - HighHalf(u, f.cGu) - HighHalf(v, f.cGv)
                                 : t + HighHalf(u, f.cGu) + HighHalf(v, f.cGv);
  return {Saturate((t + HighHalf(v, f.cRv) + f.addR) >> f.shift), Saturate((g + f.addG) >> f.shift),
          Saturate((t + HighHalf(u, f.cBu) + f.addB) >> f.shift)};
}

inline Rgb8 Evaluate(const WideRule& f, int luma, int cb, int cr) {
  const int y = f.cY * (luma - f.lumaOffset);
  const int u = cb - f.chromaOffset, v = cr - f.chromaOffset;
  return {Saturate((y + f.cRv * v + f.addR) >> f.shift),
          Saturate((y + f.cGu * u + f.cGv * v + f.addG) >> f.shift),
          Saturate((y + f.cBu * u + f.addB) >> f.shift)};
}

}  // namespace decode
}  // namespace zyl

#endif  // ZYLCC_SRC_DECODE_PIXEL_RULES_H_
