// RGB to Photo YCC and back. On normalised data Y = 0.299R + 0.587G + 0.114B, Y' = 0.7132668Y,
// C1 = 0.4368627(B - Y) + 156/255, C2 = 0.5319216(R - Y) + 137/255; the inverse scales luma by
// 1.3584 (not the reciprocal: white comes back as about 0.969).
//
// Each element type has its own forms, and the integer types round differently in the vector
// blocks of a row (the first width rounded down to 8 pixels for 8-bit three-channel rows, to 4
// otherwise) and in the rest of the row:
//   8u      blocks: luma in 6 fraction bits; rest: luma in 14 fraction bits (both floor shifts);
//   16u     blocks: float, rounded in the current rounding mode; rest: float plus one half,
//           truncated (forward: with a premultiplied matrix);
//   16s     forward as 16u on s + 32768 (the rest in the factored form); inverse one rule;
//   32f     one rule, no clamping forward, results clamped to 0..1 inverse.
// The scalar functions below are the definition; the vector kernels compute the same values.
// Every float operation is one float32 operation in the order written (no contraction).
#ifndef ZYLCC_SRC_LINEAR_PHOTO_YCC_H_
#define ZYLCC_SRC_LINEAR_PHOTO_YCC_H_

#include <cmath>
#include <cstdint>

#include "frame/saturate.h"

namespace zyl {

// Float constants of the Photo YCC forms.
struct PhotoYccCoefficients {
  // Luma weights, luma scale, chroma scales and offsets on 0..1 data.
  static constexpr float kYR = 0.299f, kYG = 0.587f, kYB = 0.114f;
  static constexpr float kLuma = 0.7132668f, kC1 = 0.4368627f, kC2 = 0.5319216f;
  static constexpr float kC2Float = 0.53192f;  // the float kernel's shorter C2 scale
  static constexpr float kC1Offset = 0.6117647f, kC2Offset = 0.5372549f;
  // Chroma offsets of 16-bit data (156·257, 137·257), plus one half for the truncating forms.
  static constexpr float kC1Offset16 = 40092.0f, kC2Offset16 = 35209.0f;
  static constexpr float kC1Offset16Half = 40092.5f, kC2Offset16Half = 35209.5f;
  static constexpr float kHalfBelow = 0.49999f;  // rounding term of luma in the truncating forms
  // The premultiplied matrix of the 16u finishing run, R, G, B terms per row (magnitudes; the
  // signs are in the rule).
  static constexpr float kPY[3] = {0.213267f, 0.418688f, 0.0813124f};
  static constexpr float kPC1[3] = {0.130621f, 0.256437f, 0.387058f};
  static constexpr float kPC2[3] = {0.372876f, 0.312237f, 0.0606389f};

  // Inverse: luma and chroma scales, the weights of c1 and c2 in G.
  static constexpr float kInvLuma = 1.3584f, kInvC1 = 2.2179f, kInvC2 = 1.8215f;
  static constexpr float kGc1 = 0.194f, kGc2 = 0.509f;
  // The products kInvC1·kGc1 and kInvC2·kGc2 in float32, used by the 16u finishing run.
  static constexpr float kGc1Pre = 0.4302726f, kGc2Pre = 0.92714345f;

  // 8-bit integer forms.
  static constexpr int32_t kYR14 = 4898, kYG14 = 9617, kYB14 = 1867;  // luma, 14-bit fraction
  static constexpr int32_t kLuma12 = 2921, kC1_12 = 1789, kC2_12 = 2178;
  static constexpr int32_t kC1Offset8 = 156, kC2Offset8 = 137;
};

namespace photo_ycc {

using C = PhotoYccCoefficients;

// The float luma (R·0.299 + G·0.587) + B·0.114.
inline float Luma(float r, float g, float b) { return (r * C::kYR + g * C::kYG) + b * C::kYB; }

// Float to int32 in the current rounding mode, for values well inside the int32 range.
inline int32_t Nearest(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The float image clamp to 0..1: below 0 gives 0, otherwise the smaller of 1 and the value (a NaN
// passes through, -0 stays -0).
inline float ClampUnit(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }

}  // namespace photo_ycc

// ---- RGB to Photo YCC -------------------------------------------------------------------------

// Float images: Y' = Y·0.7132668, C1 = (B - Y)·0.4368627 + 0.6117647,
// C2 = (R - Y)·0.53192 + 0.5372549, nothing clamped.
inline Triple<float> RgbToYccFloat(float r, float g, float b) {
  using C = PhotoYccCoefficients;
  const float y = photo_ycc::Luma(r, g, b);
  return {y * C::kLuma, (b - y) * C::kC1 + C::kC1Offset, (r - y) * C::kC2Float + C::kC2Offset};
}

// 16-bit blocks, on 0..65535 channels (16s: s + 32768): Y' = nearest(Y·0.7132668),
// C1 = nearest((B - Y)·0.4368627 + 40092), C2 = nearest((R - Y)·0.5319216 + 35209), to be
// saturated to the element range.
inline Triple<int32_t> RgbToYcc16Block(int32_t r, int32_t g, int32_t b) {
  using C = PhotoYccCoefficients;
  using photo_ycc::Nearest;
  const float fr = static_cast<float>(r), fb = static_cast<float>(b);
  const float y = photo_ycc::Luma(fr, static_cast<float>(g), fb);
  return {Nearest(y * C::kLuma), Nearest((fb - y) * C::kC1 + C::kC1Offset16),
          Nearest((fr - y) * C::kC2 + C::kC2Offset16)};
}

// 16u finishing run, premultiplied matrix plus one half, truncated; the results lie in 0..65535.
inline Triple<int32_t> RgbToYcc16uTail(int32_t r, int32_t g, int32_t b) {
  using C = PhotoYccCoefficients;
  const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
  const float y = ((fr * C::kPY[0] + C::kHalfBelow) + fg * C::kPY[1]) + fb * C::kPY[2];
  const float c1 = ((C::kC1Offset16Half - fr * C::kPC1[0]) - fg * C::kPC1[1]) + fb * C::kPC1[2];
  const float c2 = ((fr * C::kPC2[0] + C::kC2Offset16Half) - fg * C::kPC2[1]) - fb * C::kPC2[2];
  return {static_cast<int32_t>(y), static_cast<int32_t>(c1), static_cast<int32_t>(c2)};
}

// 16s finishing run on u = s + 32768, in the factored form plus one half, truncated.
inline Triple<int32_t> RgbToYcc16sTail(int32_t r, int32_t g, int32_t b) {
  using C = PhotoYccCoefficients;
  const float fr = static_cast<float>(r), fb = static_cast<float>(b);
  const float y = photo_ycc::Luma(fr, static_cast<float>(g), fb);
  return {static_cast<int32_t>(y * C::kLuma + C::kHalfBelow),
          static_cast<int32_t>((fb - y) * C::kC1 + C::kC1Offset16Half),
          static_cast<int32_t>((fr - y) * C::kC2 + C::kC2Offset16Half)};
}

// 8-bit blocks, luma in 6 fraction bits (each term floored): Yv = Σ floor(w·x / 256),
// Y' = floor(floor(2921·Yv / 65536) / 4), C1 = floor((floor(1789(64B - Yv) / 65536) + 624) / 4),
// C2 = floor((floor(2178(64R - Yv) / 65536) + 548) / 4); 624 = 4·156, 548 = 4·137. The results
// lie in 0..255.
constexpr Triple<int32_t> RgbToYcc8Block(int32_t r, int32_t g, int32_t b) {
  using C = PhotoYccCoefficients;
  const int32_t yv = ((C::kYR14 * r) >> 8) + ((C::kYG14 * g) >> 8) + ((C::kYB14 * b) >> 8);
  return {((C::kLuma12 * yv) >> 16) >> 2,
          (((C::kC1_12 * (64 * b - yv)) >> 16) + 4 * C::kC1Offset8) >> 2,
          (((C::kC2_12 * (64 * r - yv)) >> 16) + 4 * C::kC2Offset8) >> 2};
}

// 8-bit finishing run, luma in 14 fraction bits: Y14 = Σ w·x, Y' = floor(floor(Y14 / 1024)·2921 /
// 65536), C1 = 156 + floor(floor((16384B - Y14) / 1024)·1789 / 65536), C2 likewise from R.
constexpr Triple<int32_t> RgbToYcc8Tail(int32_t r, int32_t g, int32_t b) {
  using C = PhotoYccCoefficients;
  const int32_t y14 = C::kYR14 * r + C::kYG14 * g + C::kYB14 * b;
  return {((y14 >> 10) * C::kLuma12) >> 16,
          C::kC1Offset8 + ((((16384 * b - y14) >> 10) * C::kC1_12) >> 16),
          C::kC2Offset8 + ((((16384 * r - y14) >> 10) * C::kC2_12) >> 16)};
}

// ---- Photo YCC to RGB -------------------------------------------------------------------------

// Float images: L = 1.3584·Y', c1 = 2.2179(C1 - 0.6117647), c2 = (C2 - 0.5372549)·1.8215,
// R = L + c2, G = (L - c1·0.194) - c2·0.509, B = L + c1, each clamped to 0..1.
inline Triple<float> YccToRgbFloat(float y, float c1, float c2) {
  using C = PhotoYccCoefficients;
  using photo_ycc::ClampUnit;
  const float l = C::kInvLuma * y;
  const float d2 = (c2 - C::kC2Offset) * C::kInvC2;
  const float d1 = C::kInvC1 * (c1 - C::kC1Offset);
  return {ClampUnit(l + d2), ClampUnit((l - d1 * C::kGc1) - d2 * C::kGc2), ClampUnit(l + d1)};
}

// 16s, every pixel, on u = s + 32768: a = C1u - 40092, b = C2u - 35209 exactly in float, the
// float model, truncated toward zero (to be offset back and saturated).
inline Triple<int32_t> YccToRgb16s(int32_t y, int32_t c1, int32_t c2) {
  using C = PhotoYccCoefficients;
  const float l = static_cast<float>(y) * C::kInvLuma;
  const float d1 = static_cast<float>(c1 - 40092) * C::kInvC1;
  const float d2 = static_cast<float>(c2 - 35209) * C::kInvC2;
  return {static_cast<int32_t>(l + d2), static_cast<int32_t>((l - C::kGc1 * d1) - d2 * C::kGc2),
          static_cast<int32_t>(l + d1)};
}

// 16u blocks: the float model on C1 - 40092, C2 - 35209, rounded in the current rounding mode
// (to be saturated).
inline Triple<int32_t> YccToRgb16uBlock(int32_t y, int32_t c1, int32_t c2) {
  using C = PhotoYccCoefficients;
  using photo_ycc::Nearest;
  const float a = static_cast<float>(c1) - C::kC1Offset16;
  const float b = static_cast<float>(c2) - C::kC2Offset16;
  const float l = static_cast<float>(y) * C::kInvLuma;
  const float d1 = C::kInvC1 * a;
  const float d2 = C::kInvC2 * b;
  return {Nearest(l + d2), Nearest((l - d1 * C::kGc1) - C::kGc2 * d2), Nearest(l + d1)};
}

// 16u finishing run: luma plus 0.49999, premultiplied G weights, truncated; then limited to
// 0..65535.
inline Triple<int32_t> YccToRgb16uTail(int32_t y, int32_t c1, int32_t c2) {
  using C = PhotoYccCoefficients;
  const float lh = C::kHalfBelow + C::kInvLuma * static_cast<float>(y);
  const float a = static_cast<float>(c1 - 40092), b = static_cast<float>(c2 - 35209);
  const auto limit = [](int32_t v) { return v >= 65535 ? 65535 : (v <= 0 ? 0 : v); };
  return {limit(static_cast<int32_t>(lh + C::kInvC2 * b)),
          limit(static_cast<int32_t>((lh - C::kGc1Pre * a) - b * C::kGc2Pre)),
          limit(static_cast<int32_t>(lh + a * C::kInvC1))};
}

// 8-bit blocks, 4 fraction bits: L = floor(5563Y' / 256), t1 = floor(18168(C1 - 156) / 512),
// t2 = floor(14921(C2 - 137) / 512), R = floor((L + t2) / 16), B = floor((L + t1) / 16),
// G = floor((floor(L / 2) + floor(-6357t1 / 65536) + floor(-16679t2 / 65536)) / 8); to be
// saturated to 0..255.
constexpr Triple<int32_t> YccToRgb8Block(int32_t y, int32_t c1, int32_t c2) {
  const int32_t l = (5563 * y) >> 8;
  const int32_t t1 = (18168 * (c1 - 156)) >> 9;
  const int32_t t2 = (14921 * (c2 - 137)) >> 9;
  return {(l + t2) >> 4, ((l >> 1) + ((-6357 * t1) >> 16) + ((-16679 * t2) >> 16)) >> 3,
          (l + t1) >> 4};
}

// 8-bit finishing run, 12 fraction bits: L = 5564Y', c1 = 9084(C1 - 156), c2 = 7460(C2 - 137),
// R = floor((L + c2) / 4096), B = floor((L + c1) / 4096),
// G = floor((16L - 794·floor(c1 / 256) - 2084·floor(c2 / 256)) / 65536); to be clamped to 0..255.
constexpr Triple<int32_t> YccToRgb8Tail(int32_t y, int32_t c1, int32_t c2) {
  const int32_t l = 5564 * y;
  const int32_t d1 = 9084 * (c1 - 156);
  const int32_t d2 = 7460 * (c2 - 137);
  return {(l + d2) >> 12, (16 * l - 794 * (d1 >> 8) - 2084 * (d2 >> 8)) >> 16, (l + d1) >> 12};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_PHOTO_YCC_H_
