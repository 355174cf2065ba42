// Linear RGB and CIE 1976 L*u*v* (LUV), both directions, for float, 8-bit,
// 16-bit and 16s pixels.
//
// Forward: X, Y, Z by RgbToXyzMatrix; L = 903.3 Y up to Y = 0.008856, else 116
// Y^(1/3) - 16 with the table cube root (cube_root.h); u' = 4X/D, v' = 9Y/D
// with D = X + (15Y + 3Z) through the refined reciprocal estimate; u = 13L (u'
// - u'n), v = 13L (v' - v'n). Integer codes: 8-bit L·2.55, (u + 134)·255/354,
// (v + 140)·255/262; 16-bit the same scaled to 65535 (v code + 0.5). Inverse:
// the reverse, through XyzToRgbMatrix, with no cube root.
//
// Rows are converted in groups of 4 pixels (the group rule, run by the vector
// kernels) and then pixel by pixel (the pixel rule). The two differ, kernel by
// kernel, in how black is kept from dividing by zero, in reciprocals (estimates
// or divisions), in the guard of v', in rounding and in clamping; the functions
// below are the definition of each.
#ifndef ZYLCC_SRC_HUE_LUV_H_
#define ZYLCC_SRC_HUE_LUV_H_

#include <cmath>
#include <cstdint>

#include "hue/cie_common.h"
#include "hue/cube_root.h"
#include "vector/estimates.h"

namespace zyl {
namespace luv {

// White chromaticity u'n, v'n; the pixel rule of the integer inverse kernels
// writes them with more digits.
constexpr float kUn = 0.197839f, kVn = 0.468342f;
constexpr float kUnPixel = 0.19783941f, kVnPixel = 0.4683422f;

// Code scales of the forward encodings and of the inverse decodings.
constexpr float kL8 = 2.55f, kU8 = 0.720339f, kV8 = 0.97328246f;
constexpr float kL16 = 655.35f, kU16 = 185.12712f, kV16 = 250.13359f;
constexpr float kInvL8 = 0.39215687f, kInvU8 = 1.3882353f, kInvV8 = 1.027451f;
constexpr float kInvL16 = 0.0015259022f, kInvU16 = 0.0054016938f, kInvV16 = 0.0039978637f;
// 1/255 and 1/65535; the 16-bit luminance threshold 0.008856 · 65535.
constexpr float kInv255 = 0.003921569f, kInv65535 = 1.5259022e-5f;
constexpr float kThreshold16 = 580.378f;

// u and v from L and u', v'.
inline Triple<float> Chroma(float l, float uPrime, float vPrime) {
  const float l13 = 13.0f * l;
  return {l, l13 * (uPrime - kUn), l13 * (vPrime - kVn)};
}

// u', v' of X, Y, Z. The group rule takes D = 3 for D = 0 (black, whose X and Y
// are 0, so u' and v' are 0 as well); the pixel rule gives u' = v' = 0 for D =
// 0.
template <bool kGroup>
inline void Chromaticity(const Triple<float>& xyz, float& uPrime, float& vPrime) {
  float d = xyz.c0 + (15.0f * xyz.c1 + 3.0f * xyz.c2);
  if (!kGroup && d == 0.0f) {
    uPrime = vPrime = 0.0f;
    return;
  }
  if (kGroup && d == 0.0f) d = 3.0f;
  const float r = RefinedReciprocalEstimate(d);
  uPrime = (4.0f * xyz.c0) * r;
  vPrime = (9.0f * xyz.c1) * r;
}

// Forward form of the float and 8-bit kernels: table edition, index rule (t ·
// 128 or t · 65535/512) and series terms.
template <bool kTable129, bool kTimes128, int kTerms>
struct ForwardForm {
  static constexpr bool kTable129Edition = kTable129, kIndexTimes128 = kTimes128;
  static constexpr int kSeriesTerms = kTerms;
  static constexpr int kLast = kTable129 ? kCubeRootLast129 : kCubeRootLast128;
  static const CubeRootEntry* Table() { return kTable129 ? CubeRootTable129 : CubeRootTable128; }
  static float Lightness(float y) {
    if (y <= cie::kThreshold) return cie::kSlope * y;
    const int last = kTable129 ? kCubeRootLast129 : kCubeRootLast128;
    const int i = CubeRootIndex(y * (kTimes128 ? 128.0f : kCubeRootScale), last);
    const CubeRootEntry e = kTable129 ? CubeRootTable129[i] : CubeRootTable128[i];
    return 116.0f * CubeRoot32f<kTerms>(y, e) - 16.0f;
  }
};
using ForwardFloatC3 = ForwardForm<true, false, 8>;
using ForwardFloatAC4 = ForwardForm<true, true, 8>;
using Forward8 = ForwardForm<false, false, 4>;

// L, u, v of linear R, G, B in [0, 1].
template <class Form, bool kGroup>
inline Triple<float> FromRgb(float r, float g, float b) {
  const Triple<float> xyz = cie::RgbToXyz(r, g, b);
  float uPrime, vPrime;
  Chromaticity<kGroup>(xyz, uPrime, vPrime);
  return Chroma(Form::Lightness(xyz.c1), uPrime, vPrime);
}

// 8-bit codes of L, u, v, rounded to nearest (every 8-bit input lies inside
// 0..255).
inline Triple<int32_t> Codes8(const Triple<float>& luv) {
  return {NearestToInt32(luv.c0 * kL8), NearestToInt32((luv.c1 + 134.0f) * kU8),
          NearestToInt32((luv.c2 + 140.0f) * kV8)};
}

// 16-bit forms: whether the table index, the L code, the u code and the v code
// (after + 0.5) round to nearest (else truncate).
template <bool kIndexNearest, bool kLNearest, bool kUNearest, bool kVNearest>
struct Form16 {
  static constexpr bool kIndexN = kIndexNearest, kLN = kLNearest, kUN = kUNearest, kVN = kVNearest;
};
using Group16 = Form16<false, false, true, true>;             // every 16-bit group
using Pixel16Rounded = Form16<true, true, true, true>;        // 3-channel 16u and every 16s
using Pixel16Truncated = Form16<false, false, false, false>;  // 4-channel 16u

inline int32_t Convert(bool nearest, float v) {
  return nearest ? NearestToInt32(v) : TruncToInt32(v);
}

// L, u, v of R, G, B on the 0..65535 scale (16s: s + 32768).
template <class Form, bool kGroup>
inline Triple<float> FromRgb16(float r, float g, float b) {
  const Triple<float> xyz = cie::RgbToXyz(r, g, b);
  const float y16 = xyz.c1;
  float l;
  if (y16 <= kThreshold16) {
    l = (y16 * kInv65535) * cie::kSlope;
  } else {
    const int i = CubeRootIndex16(Convert(Form::kIndexN, y16), kCubeRootLast129);
    l = 116.0f * CubeRoot32f<6>(y16 * kInv65535, CubeRootTable129[i]) - 16.0f;
  }
  float uPrime, vPrime;
  Chromaticity<kGroup>(xyz, uPrime, vPrime);
  return Chroma(l, uPrime, vPrime);
}

// 16-bit codes (0..65535, before the 16s offset), clamped.
template <class Form>
inline Triple<int32_t> Codes16(const Triple<float>& luv) {
  return {cie::Clamp(Convert(Form::kLN, luv.c0 * kL16), 0, 65535),
          cie::Clamp(Convert(Form::kUN, (luv.c1 + 134.0f) * kU16), 0, 65535),
          cie::Clamp(Convert(Form::kVN, (luv.c2 + 140.0f) * kV16 + 0.5f), 0, 65535)};
}

// ---------------------------------------------------------------------------------------------
// Inverse

// X, Y, Z from L, u', v' and Y: q = Y/v', X = 2.25 u' q, Z = 3q - 5Y - X/3,
// with q and X/3 by division (pixel rule) or given reciprocals (group rule).
template <class Third>
inline Triple<float> XyzOfChromaticity(float y, float uPrime, float q, Third xThird) {
  const float x = (2.25f * uPrime) * q;
  return {x, y, ((3.0f * q) - (5.0f * y)) - xThird(x)};
}

// The group rule on decoded L, u, v whose L has been raised off zero: Y (times
// `scale`, 1 for float results), then the estimates of 1/(13L) and 1/v',
// refined once when kRefine, v' raised by 9e-5 when |v'| <= 1.1920929e-5; R, G,
// B unclamped.
template <bool kRefine>
inline Triple<float> GroupToRgb(float l, float u, float v, float scale) {
  const auto reciprocal = [](float d) {
    return kRefine ? RefinedReciprocalEstimate(d) : ReciprocalEstimate(d);
  };
  float y;
  if (l <= 7.9996247f) {
    y = l * 0.001107052f;
  } else {
    const float t = (l + 16.0f) * 0.00862069f;
    y = t * t * t;
  }
  y = y * scale;
  const float r13 = reciprocal(13.0f * l);
  const float uPrime = u * r13 + kUn;
  float vPrime = v * r13 + kVn;
  if (std::fabs(vPrime) <= 1.1920929e-5f) vPrime = vPrime + 9e-5f;
  const float q = y * reciprocal(vPrime);
  const Triple<float> xyz =
      XyzOfChromaticity(y, uPrime, q, [](float x) { return x * 0.33333334f; });
  return cie::XyzToRgb(xyz.c0, xyz.c1, xyz.c2);
}

// The pixel rule on decoded L, u, v with L at least 9e-5: divisions throughout;
// v' raised by 9e-5 when |v'| < guard (guard 0: no guard); Y times `scale`; R,
// G, B unclamped.
inline Triple<float> PixelToXyz(float l, float u, float v, float scale, float un, float vn,
                                float guard) {
  float y;
  if (l < 7.9996247f) {
    y = l / 903.3f;
  } else {
    const float t = (l + 16.0f) / 116.0f;
    y = t * t * t;
  }
  y = y * scale;
  const float l13 = 13.0f * l;
  const float uPrime = u / l13 + un;
  float vPrime = v / l13 + vn;
  if (std::fabs(vPrime) < guard) vPrime = vPrime + 9e-5f;
  return XyzOfChromaticity(y, uPrime, y / vPrime, [](float x) { return x / 3.0f; });
}

// Float results of the pixel rule, each clamped to [0, 1]; black (L < 9e-5)
// gives 0.
inline Triple<float> PixelToRgbFloat(float l, float u, float v) {
  if (l < 9e-5f) return {0.0f, 0.0f, 0.0f};
  const Triple<float> xyz = PixelToXyz(l, u, v, 1.0f, kUn, kVn, 1.1920929e-7f);
  const Triple<float> rgb = cie::XyzToRgb(xyz.c0, xyz.c1, xyz.c2);
  return {cie::ClampUnit(rgb.c0), cie::ClampUnit(rgb.c1), cie::ClampUnit(rgb.c2)};
}

// Float results of the group rule (no clamp): L at most 9e-5 is raised by 9e-5
// first.
inline Triple<float> GroupToRgbFloat(float l, float u, float v) {
  if (l <= 9e-5f) l = l + 9e-5f;
  return GroupToRgb<true>(l, u, v, 1.0f);
}

// Integer pixel rule: R and G are float sums plus 0.5, B is summed in double
// (the float value 0.055648 X - 0.204043 Y widened, plus 0.5, plus Z widened
// times 1.057311), each truncated and clamped to 0..max.
inline Triple<int32_t> PixelCodes(const Triple<float>& xyz, int32_t max) {
  const auto& m = XyzToRgbMatrix::kM;
  const float r = xyz::MatrixRow(m[0], xyz.c0, xyz.c1, xyz.c2) + 0.5f;
  const float g = xyz::MatrixRow(m[1], xyz.c0, xyz.c1, xyz.c2) + 0.5f;
  const double b = (static_cast<double>(m[2][0] * xyz.c0 + m[2][1] * xyz.c1) + 0.5) +
                   static_cast<double>(xyz.c2) * 1.057311;
  return {cie::Clamp(TruncToInt32(r), 0, max), cie::Clamp(TruncToInt32(g), 0, max),
          cie::Clamp(TruncToInt32(b), 0, max)};
}

// 8-bit codes: the pixel rule decodes with true divisions and has no guard of
// v'.
inline Triple<int32_t> PixelToRgb8(int32_t lc, int32_t uc, int32_t vc) {
  const float l = (100.0f * static_cast<float>(lc)) / 255.0f;
  if (l < 9e-5f) return {0, 0, 0};
  const float u = (static_cast<float>(uc) * 354.0f) / 255.0f - 134.0f;
  const float v = (static_cast<float>(vc) * 262.0f) / 255.0f - 140.0f;
  return PixelCodes(PixelToXyz(l, u, v, 255.0f, kUnPixel, kVnPixel, 0.0f), 255);
}

// 16-bit codes 0..65535 (16s: code + 32768) by the pixel rule,
// guard 1.1920929e-5.
inline Triple<int32_t> PixelToRgb16(int32_t lc, int32_t uc, int32_t vc) {
  const float l = (100.0f * static_cast<float>(lc)) / 65535.0f;
  if (l < 9e-5f) return {0, 0, 0};
  const float u = (static_cast<float>(uc) * 354.0f) / 65535.0f - 134.0f;
  const float v = (static_cast<float>(vc) * 262.0f) / 65535.0f - 140.0f;
  return PixelCodes(PixelToXyz(l, u, v, 65535.0f, kUnPixel, kVnPixel, 1.1920929e-5f), 65535);
}

// 8-bit group rules, raw estimates: the 3-channel kernel raises a zero L code
// by 9e-5 before scaling and rounds to nearest; the 4-channel kernel raises the
// scaled L when at most 9e-5 and truncates. Both saturate to 0..255.
inline Triple<float> GroupDecode8(float lc, float uc, float vc) {
  return {lc * kInvL8, uc * kInvU8 + -134.0f, vc * kInvV8 + -140.0f};
}
inline Triple<int32_t> GroupToRgb8C3(int32_t lc, int32_t uc, int32_t vc) {
  const float raised = lc == 0 ? 9e-5f : static_cast<float>(lc);
  const Triple<float> luv = GroupDecode8(raised, static_cast<float>(uc), static_cast<float>(vc));
  const Triple<float> rgb = GroupToRgb<false>(luv.c0, luv.c1, luv.c2, 255.0f);
  return {cie::Clamp(NearestToInt32(rgb.c0), 0, 255), cie::Clamp(NearestToInt32(rgb.c1), 0, 255),
          cie::Clamp(NearestToInt32(rgb.c2), 0, 255)};
}
inline Triple<int32_t> GroupToRgb8AC4(int32_t lc, int32_t uc, int32_t vc) {
  Triple<float> luv =
      GroupDecode8(static_cast<float>(lc), static_cast<float>(uc), static_cast<float>(vc));
  if (luv.c0 <= 9e-5f) luv.c0 = luv.c0 + 9e-5f;
  const Triple<float> rgb = GroupToRgb<false>(luv.c0, luv.c1, luv.c2, 255.0f);
  return {cie::Clamp(TruncToInt32(rgb.c0), 0, 255), cie::Clamp(TruncToInt32(rgb.c1), 0, 255),
          cie::Clamp(TruncToInt32(rgb.c2), 0, 255)};
}

// 16-bit group rule (codes 0..65535, 16s: code + 32768): a zero L code raised
// by 9e-5 before scaling, refined estimates, truncation, saturation to
// 0..65535.
inline Triple<int32_t> GroupToRgb16(int32_t lc, int32_t uc, int32_t vc) {
  const float raised = lc == 0 ? 9e-5f : static_cast<float>(lc);
  const float l = raised * kInvL16;
  const float u = static_cast<float>(uc) * kInvU16 + -134.0f;
  const float v = static_cast<float>(vc) * kInvV16 + -140.0f;
  const Triple<float> rgb = GroupToRgb<true>(l, u, v, 65535.0f);
  return {cie::Clamp(TruncToInt32(rgb.c0), 0, 65535), cie::Clamp(TruncToInt32(rgb.c1), 0, 65535),
          cie::Clamp(TruncToInt32(rgb.c2), 0, 65535)};
}

}  // namespace luv
}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_LUV_H_
