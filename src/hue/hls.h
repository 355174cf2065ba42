// RGB and BGR to HLS and back, for 8-bit, 16-bit (unsigned and signed) and float pixels.
//
// The model: MAX and MIN of the three channels, L = (MAX + MIN)/2, S = delta over the saturation
// divisor (MAX + MIN while L is at most half scale, else twice the full scale less MAX + MIN),
// and the hue from the channel that holds MAX (tested R, then G, then B, so that a tie goes to
// the first), wrapped into 0..360 degrees; the inverse rebuilds the channels from m1 and m2 with
// a piecewise-linear function of the hue. Everything is single-precision on values converted
// exactly from the integer codes.
//
// The integer rules multiply by reciprocal estimates instead of dividing. The estimate is
// ReciprocalEstimate (vector/estimates.h): the correctly rounded 1/d with its 11 lowest
// significand bits cleared, the same bits on every processor and vector target, so every result
// below is the same on every machine. Some paths use it raw, some refined by one Newton step,
// r' = (r + r) - ((d·r)·r). A row of an integer image is split into vector groups (8 or 4
// pixels) and a per-pixel remainder, and the two parts compute with different reciprocals,
// operation orders and conversions to integer; each form below is named after the part of the
// row that takes it. The scalar functions are the definition; the vector kernels compute the
// same values.
#ifndef ZYLCC_SRC_HUE_HLS_H_
#define ZYLCC_SRC_HUE_HLS_H_

#include <cmath>
#include <cstdint>

#include "frame/saturate.h"
#include "vector/estimates.h"

namespace zyl {

namespace hue {

// Conversions of in-range, finite floats to integer.
inline int32_t Truncate(float v) { return static_cast<int32_t>(v); }
inline int32_t Nearest(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Maximum and minimum as the vector instructions give them (the second operand when the
// comparison fails), so that scalar and vector float rules agree for every input.
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Min(float a, float b) { return a < b ? a : b; }

// Single-precision constants of the model.
constexpr float kOneOver255 = 0.003921569f;       // nearest 1/255
constexpr float kOneOver65535 = 1.5259022e-5f;    // nearest 1/65535
constexpr float kDegreesPer8u = 1.4117647f;       // nearest 360/255 (255 gives exactly 360)
constexpr float kDegreesPer16u = 0.005493248f;    // nearest 360/65535
constexpr float kOneOver60 = 0.016666668f;        // nearest 1/60
constexpr float kCodesPerDegree8u = 0.7083333f;   // nearest 255/360
constexpr float kCodesPerDegree16u = 182.04167f;  // nearest 65535/360
constexpr float kFloatEpsilon = 1.1920929e-7f;

}  // namespace hue

// ---------------------------------------------------------------------------------------------
// Forward, integer images

// How one part of a row evaluates the forward model on integer codes.
struct HlsForwardForm {
  float fullScale;     // 255 or 65535
  float hueFactor;     // codes per degree
  bool refined;        // the reciprocals refined by one Newton step
  bool estimateFirst;  // hue as (r(delta)·60)·numerator + offset, else (numerator·60)·r(delta)
  bool nearest;        // L, S and H to nearest (the thread's rounding mode), else truncated
};

// 8-bit BGR to HLS: groups of 4 pixels and the per-pixel remainder.
constexpr HlsForwardForm kBgrHlsGroup = {255.0f, hue::kCodesPerDegree8u, false, false, false};
constexpr HlsForwardForm kBgrHlsRemainder = {255.0f, hue::kCodesPerDegree8u, true, false, false};
// 8-bit RGB to HLS: C3 groups of 8 and AC4 groups of 4; the C3 and the AC4 remainders.
constexpr HlsForwardForm kRgbHls8uGroup = {255.0f, hue::kCodesPerDegree8u, false, true, true};
constexpr HlsForwardForm kRgbHls8uC3Remainder = {255.0f, hue::kCodesPerDegree8u, true, false,
                                                 false};
constexpr HlsForwardForm kRgbHls8uAC4Remainder = {255.0f, hue::kCodesPerDegree8u, true, false,
                                                  true};
// 16-bit RGB to HLS (16s on s + 32768): groups of 4 and the per-pixel remainder.
constexpr HlsForwardForm kRgbHls16Group = {65535.0f, hue::kCodesPerDegree16u, true, true, true};
constexpr HlsForwardForm kRgbHls16Remainder = {65535.0f, hue::kCodesPerDegree16u, true, false,
                                               false};

// H, L, S of one pixel of codes 0..fullScale, as int32 (within 0..fullScale).
inline Triple<int32_t> HlsForward(const HlsForwardForm& f, int32_t r, int32_t g, int32_t b) {
  const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
  const float mx = hue::Max(hue::Max(fr, fg), fb), mn = hue::Min(hue::Min(fr, fg), fb);
  const float sum = mx + mn, delta = mx - mn, lf = 0.5f * sum;
  const auto convert = [&f](float v) { return f.nearest ? hue::Nearest(v) : hue::Truncate(v); };
  const int32_t l = convert(lf);
  if (delta == 0.0f) return {0, l, 0};
  const float divisor = lf <= 0.5f * f.fullScale ? sum : 2.0f * f.fullScale - sum;
  const auto reciprocal = [&f](float d) {
    return f.refined ? RefinedReciprocalEstimate(d) : ReciprocalEstimate(d);
  };
  const float s = (delta * reciprocal(divisor)) * f.fullScale;
  float numerator, offset;
  if (mx == fr) {
    numerator = fg - fb, offset = 0.0f;
  } else if (mx == fg) {
    numerator = fb - fr, offset = 120.0f;
  } else {
    numerator = fr - fg, offset = 240.0f;
  }
  const float rd = reciprocal(delta);
  float h = f.estimateFirst ? (rd * 60.0f) * numerator + offset : (numerator * 60.0f) * rd + offset;
  if (h < 0.0f) h = h + 360.0f;
  return {convert(h * f.hueFactor), l, convert(s)};
}

// ---------------------------------------------------------------------------------------------
// Inverse, integer images

// How one part of a row evaluates the inverse model.
enum class HlsInverseForm {
  kGroup8u,      // codes times 1/255 and 360/255; m2 = l + (s - l·s) above half;
                 // ramp m1 + c·(a·d); to nearest
  kRemainder8u,  // codes divided by 255, hue (360·H)/255; m2 = l·(s + 1) up to half;
                 // ramp m1 + (d·a)/60; truncated
  kGroup16,      // as kGroup8u with the 16-bit scales
  kRemainder16,  // 16-bit scales; m2 = (l + s) - l·s above half, m1 = l·2 - m2;
                 // ramp ((a·c)·d) + m1; to nearest
  kBgr8u,        // the 8-bit BGR form, groups and remainder alike: codes times 1/255 and
                 // 360/255; ramp ((a·c)·d) + m1; truncated
};

namespace hls_inverse {

// m1, m2 and the channel function of the inverse for the form, on l and s in 0..1.
struct Model {
  float m1, m2, d;
  HlsInverseForm form;

  float Ramp(float a) const {
    switch (form) {
      case HlsInverseForm::kGroup8u:
      case HlsInverseForm::kGroup16:
        return m1 + hue::kOneOver60 * (a * d);
      case HlsInverseForm::kRemainder8u:
        return m1 + (d * a) / 60.0f;
      default:
        return ((a * hue::kOneOver60) * d) + m1;
    }
  }
  // The channel function of an angle x in degrees (strict comparisons).
  float Channel(float x) const {
    if (x < 60.0f) return Ramp(x);
    if (x < 180.0f) return m2;
    if (x < 240.0f) return Ramp(240.0f - x);
    return m1;
  }
};

inline Model MakeModel(HlsInverseForm form, float l, float s) {
  float m2;
  switch (form) {
    case HlsInverseForm::kGroup8u:
    case HlsInverseForm::kGroup16:
      m2 = l <= 0.5f ? l + l * s : l + (s - l * s);
      break;
    case HlsInverseForm::kRemainder8u:
      m2 = l <= 0.5f ? l * (s + 1.0f) : (l + s) - l * s;
      break;
    default:
      m2 = l <= 0.5f ? l + l * s : (l + s) - l * s;
      break;
  }
  const float m1 = (l + l) - m2;  // l·2 and l + l are the same value
  return {m1, m2, m2 - m1, form};
}

// The channel values for red, green and blue of a hue angle h in degrees.
inline Triple<float> Channels(const Model& m, float h) {
  float hr = h + 120.0f;
  if (hr > 360.0f) hr = hr - 360.0f;
  float hb = h - 120.0f;
  if (hb < 0.0f) hb = hb + 360.0f;
  return {m.Channel(hr), m.Channel(h), m.Channel(hb)};
}

}  // namespace hls_inverse

// R, G, B of one pixel of codes H, L, S in 0..65535 (8-bit forms 0..255), as int32 before the
// narrowing of the part (groups saturate, the remainder keeps the low bits; both stay in range).
inline Triple<int32_t> HlsInverse(HlsInverseForm form, int32_t hc, int32_t lc, int32_t sc) {
  const bool is8u = form == HlsInverseForm::kGroup8u || form == HlsInverseForm::kRemainder8u ||
                    form == HlsInverseForm::kBgr8u;
  const float fh = static_cast<float>(hc), fl = static_cast<float>(lc), fs = static_cast<float>(sc);
  // S = 0 gives the L code itself (the vector groups compute it, which gives the same code).
  if (sc == 0) return {lc, lc, lc};
  float l, s, h;
  if (form == HlsInverseForm::kRemainder8u) {
    l = fl / 255.0f, s = fs / 255.0f, h = (360.0f * fh) / 255.0f;
  } else if (is8u) {
    l = fl * hue::kOneOver255, s = fs * hue::kOneOver255, h = fh * hue::kDegreesPer8u;
  } else {
    l = fl * hue::kOneOver65535, s = fs * hue::kOneOver65535, h = fh * hue::kDegreesPer16u;
  }
  const float scale = is8u ? 255.0f : 65535.0f;
  const Triple<float> c = hls_inverse::Channels(hls_inverse::MakeModel(form, l, s), h);
  const bool truncated = form == HlsInverseForm::kRemainder8u || form == HlsInverseForm::kBgr8u;
  const auto convert = [truncated](float v) {
    return truncated ? hue::Truncate(v) : hue::Nearest(v);
  };
  return {convert(c.c0 * scale), convert(c.c1 * scale), convert(c.c2 * scale)};
}

// ---------------------------------------------------------------------------------------------
// Float images (H in [0, 1) for 0..360 degrees, L and S in 0..1; nothing clamped)

// RGB to HLS: true divisions; a pixel whose delta is at most the float epsilon is gray.
inline Triple<float> HlsForwardFloat(float r, float g, float b) {
  const float mx = hue::Max(hue::Max(r, g), b), mn = hue::Min(hue::Min(r, g), b);
  const float sum = mx + mn, delta = mx - mn, lf = 0.5f * sum;
  if (delta <= hue::kFloatEpsilon) return {0.0f, lf, 0.0f};
  const float s = delta / (lf <= 0.5f ? sum : 2.0f - sum);
  float numerator, offset;
  if (mx == r) {
    numerator = g - b, offset = 0.0f;
  } else if (mx == g) {
    numerator = b - r, offset = 120.0f;
  } else {
    numerator = r - g, offset = 240.0f;
  }
  float h = ((numerator * 60.0f) / delta) + offset;
  if (h < 0.0f) h = h + 360.0f;
  return {h / 360.0f, lf, s};
}

// HLS to RGB, groups of 4 pixels: m2 = (l + s) - l·s above half, ramp ((a·c)·d) + m1.
inline Triple<float> HlsInverseFloatGroup(float h, float l, float s) {
  if (s == 0.0f) return {l, l, l};
  return hls_inverse::Channels(hls_inverse::MakeModel(HlsInverseForm::kRemainder16, l, s),
                               h * 360.0f);
}

// HLS to RGB, per-pixel remainder: m2 = l·(s + 1) up to half, ramp m1 + (d·a)/60.
inline Triple<float> HlsInverseFloatRemainder(float h, float l, float s) {
  if (s == 0.0f) return {l, l, l};
  return hls_inverse::Channels(hls_inverse::MakeModel(HlsInverseForm::kRemainder8u, l, s),
                               h * 360.0f);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_HLS_H_
