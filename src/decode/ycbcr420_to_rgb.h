// YCbCr and YCrCb 4:2:0 back to BGR and RGB: the integer rules of the fifteen decoders, as scalar
// definitions. Each row pair is converted in vector blocks by one rule and the pairs after the
// blocks by another (often the same) rule:
//
//   rule                         form                           where
//   BT.601 eighths, rounded      kYcbcr601Eighths (linear)      blocks of the planar C3 exports
//   BT.601 sixteenths, green     kYcbcr601Sixteenths (linear)   blocks of YCrCb RGB P3C4R
//     subtracted
//   BT.601 16-bit, rounded       kYcbcr601Q16Half (linear)      the pairs after those blocks
//   709CSC sixteenths, green     kYcbcr709SixteenthsGreenAdded  blocks of BGR 709CSC P3C3R
//     added                        (linear)
//   709CSC 16-bit, rounded       kCsc709Q16Rounded              the pairs after them
//   709HDTV sixteenths, green    kHdtv709Q13RoundedSub          blocks of BGR 709HDTV P3C4R
//     subtracted
//   709HDTV 16-bit, rounded      kHdtv709Q16Rounded             the pairs after them
//   BT.601 raw eighths           kBt601RawRounded               every pixel of YCbCr BGR P3C4R
//                                                               and of the YCbCr two-plane ones
//   BT.601 raw eighths, low      kBt601RawRoundedLow            every pixel of the YCrCb
//                                                               two-plane exports
//   BT.601 eighths, floor        kBt601Q12FloorHigh             blocks of the filtered decoder
//   BT.601 12-bit, floor         kBt601Q12ScalarFloor           its single pairs and last pair
//
// The constants are exact: neighbouring rules differ by one in some results, and those
// differences are part of each export's output.
#ifndef ZYLCC_SRC_DECODE_YCBCR420_TO_RGB_H_
#define ZYLCC_SRC_DECODE_YCBCR420_TO_RGB_H_

#include "linear/to_rgb_forms.h"
#include "linear/ycbcr_to_rgb.h"

namespace zyl {

// Forms on raw samples (0..255) in eighths, with p(d, c) = floor(d·c / 512) (the high half of
// the signed 16-bit product (128·d)·c):
//   R = (p(Y, cY) + p(Cr, cRv) - kR) >> 3,
//   G = (p(Y, cY) - (p(Cb, cGu) + p(Cr, cGv) - kG)) >> 3,
//   B = (p(Y, cY) + p(Cb, cBu) - kB) >> 3.
// kR, kG and kB stand for the luma and chroma offsets and the rounding half together.
struct RawEighthsForm {
  int cY, cRv, cGu, cGv, cBu;
  int kR, kG, kB;
};

inline Rgb8 Evaluate(const RawEighthsForm& f, int luma, int cb, int cr) {
  const auto p = [](int d, int c) { return (d * 128 * c) >> 16; };
  const int t = p(luma, f.cY);
  return {to_rgb::Saturate((t + p(cr, f.cRv) - f.kR) >> 3),
          to_rgb::Saturate((t - (p(cb, f.cGu) + p(cr, f.cGv) - f.kG)) >> 3),
          to_rgb::Saturate((t + p(cb, f.cBu) - f.kB) >> 3)};
}

// Fields: cY, cRv, cGu, cGv, cBu; kR, kG, kB.
inline constexpr RawEighthsForm kBt601RawRounded{4769, 6537, 1605, 3330, 8263, 1779, 1089, 2211};
// 4768 on luma, 1606 and 8262 on the blue difference, and 1084 (not 1089) in green.
inline constexpr RawEighthsForm kBt601RawRoundedLow{4768, 6537, 1606, 3330, 8262,
                                                    1779, 1084, 2210};

// Offset-removed 16-bit-lane forms (fields as in linear/to_rgb_forms.h: luma offset, shift,
// factor; chroma shift; cRv, cGu, cGv, cBu; green subtracted; rounding, shift).
// BT.601 eighths without a rounding constant (rounds towards minus infinity).
inline constexpr HighHalfForm kBt601Q12FloorHigh{16, 7, 4769, 7, 6537, 1605, 3330, 8263,
                                                 true, 0, 3};
// 709HDTV: luma unscaled and without offset, as 16·Y; green subtracts positive products.
inline constexpr HighHalfForm kHdtv709Q13RoundedSub{0, 4, 0, 7, 12616, 1499, 3760, 14877,
                                                    true, 8, 4};

// 16-bit fraction forms (fields: luma offset; cY, cRv, cGu, cGv, cBu; rounding of red and blue,
// of green).
inline constexpr Q16Form kCsc709Q16Rounded{16, 76284, 117506, -13959, -34996, 138609,
                                           32768, 32768};
inline constexpr Q16Form kHdtv709Q16Rounded{0, 65536, 100925, -11993, -30081, 119013,
                                            32768, 32768};
// BT.601 in 12-bit fractions without rounding, (4769y + 6537cr) >> 12 and so on: written with
// the constants times 16, since (16·a) >> 16 is exactly a >> 12.
inline constexpr Q16Form kBt601Q12ScalarFloor{16, 4769 * 16, 6537 * 16, -1605 * 16, -3330 * 16,
                                              8263 * 16, 0, 0};

// The chroma of the second pixel of a pair in the filtered decoder: the mean of its own sample
// and the next one, halves rounded up.
constexpr int ChromaMeanUp(int a, int b) { return (a + b + 1) >> 1; }

// A 4:2:0 block rule as the vector code evaluates it: with the luma lanes
// y = (Y - lumaOffset)·2^lumaShift and the chroma lanes 128·C (raw) or 128·(C - 128),
//   T = p(y, lumaFactor), or y itself when lumaFactor is 0,
//   R = (T + p(cr, cRv) + addR) >> shift,
//   G = (T -/+ (p(cb, cGu) + p(cr, cGv)) + addG) >> shift   (minus when greenSubtracts),
//   B = (T + p(cb, cBu) + addB) >> shift,
// p being the high half of the signed 16-bit product. The chroma sums are formed once per pair.
struct LaneRule420 {
  int lumaOffset, lumaShift, lumaFactor;
  bool rawChroma;
  int cRv, cGu, cGv, cBu;
  bool greenSubtracts;
  int addR, addG, addB;
  int shift;
};

// The offset-removed forms need chroma shifted by 7 (p(d, c) = floor(d·c / 512)).
constexpr LaneRule420 LaneRuleOf(const HighHalfForm& f) {
  return {f.lumaOffset, f.lumaShift, f.lumaFactor, false,      f.cRv,      f.cGu, f.cGv,
          f.cBu,        f.greenSubtracts, f.rounding, f.rounding, f.rounding, f.shift};
}
// G = T - (p(Cb) + p(Cr) - kG) is T - p(Cb) - p(Cr) + kG.
constexpr LaneRule420 LaneRuleOf(const RawEighthsForm& f) {
  return {0, 7, f.cY, true, f.cRv, f.cGu, f.cGv, f.cBu, true, -f.kR, f.kG, -f.kB, 3};
}

inline constexpr LaneRule420 kLaneYcbcr601Eighths = LaneRuleOf(kYcbcr601Eighths);
inline constexpr LaneRule420 kLaneYcbcr601Sixteenths = LaneRuleOf(kYcbcr601Sixteenths);
inline constexpr LaneRule420 kLaneCsc709GreenAdded = LaneRuleOf(kYcbcr709SixteenthsGreenAdded);
inline constexpr LaneRule420 kLaneHdtv709Sub = LaneRuleOf(kHdtv709Q13RoundedSub);
inline constexpr LaneRule420 kLaneBt601Raw = LaneRuleOf(kBt601RawRounded);
inline constexpr LaneRule420 kLaneBt601RawLow = LaneRuleOf(kBt601RawRoundedLow);
inline constexpr LaneRule420 kLaneBt601FloorHigh = LaneRuleOf(kBt601Q12FloorHigh);

static_assert(kYcbcr601Eighths.chromaShift == 7 && kYcbcr601Sixteenths.chromaShift == 7 &&
                  kYcbcr709SixteenthsGreenAdded.chromaShift == 7 &&
                  kHdtv709Q13RoundedSub.chromaShift == 7 && kBt601Q12FloorHigh.chromaShift == 7,
              "the lane rules take chroma times 128");

}  // namespace zyl

#endif  // ZYLCC_SRC_DECODE_YCBCR420_TO_RGB_H_
