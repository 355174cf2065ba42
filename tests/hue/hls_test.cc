// BGR and RGB to HLS and back, all twenty-nine functions: each part of a row (vector groups and
// per-pixel remainder) against a reference written from the model's formulas (every 8-bit input;
// random rows for 16-bit and float), the documented values, layouts and alpha, argument checks
// and their order, steps and rounding modes, on every compiled vector target; float results
// against the textbook model in double over a dense grid.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/pixels.h"
#include "support/rows.h"
#include "support/rule_rows.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference rules

// The reciprocal estimate: 1/d correctly rounded, its 11 lowest significand bits cleared.
float Estimate(float d) {
  const float q = 1.0f / d;
  uint32_t b;
  std::memcpy(&b, &q, 4);
  b &= 0xFFFFF800u;
  float r;
  std::memcpy(&r, &b, 4);
  return r;
}
// One Newton-Raphson step on the estimate.
float Newton(float d) {
  const float r = Estimate(d);
  return (r + r) - ((d * r) * r);
}

int ToNearest(float v) { return static_cast<int>(std::nearbyint(v)); }
int ToZero(float v) { return static_cast<int>(std::trunc(v)); }

// One path of the forward model on integer codes.
struct Forward {
  float full;       // 255 or 65535
  bool refined;     // reciprocals refined by one Newton step
  bool recipFirst;  // hue (r·60)·numerator + offset, else (numerator·60)·r + offset
  bool roundsNear;  // L, S, H to nearest, else truncated
};
const Forward kBgrGroup{255, false, false, false}, kBgrRest{255, true, false, false};
const Forward kRgb8Group{255, false, true, true}, kRgb8C3Rest{255, true, false, false},
    kRgb8AC4Rest{255, true, false, true};
const Forward kRgb16Group{65535, true, true, true}, kRgb16Rest{65535, true, false, false};

// H, L, S of codes r, g, b.
void HlsOf(const Forward& p, int r, int g, int b, int out[3]) {
  const float R = r, G = g, B = b;
  float mx = R, mn = R;
  if (G > mx) mx = G;
  if (B > mx) mx = B;
  if (G < mn) mn = G;
  if (B < mn) mn = B;
  const float sum = mx + mn, delta = mx - mn, lf = 0.5f * sum;
  const auto conv = [&p](float v) { return p.roundsNear ? ToNearest(v) : ToZero(v); };
  const auto recip = [&p](float d) { return p.refined ? Newton(d) : Estimate(d); };
  out[1] = conv(lf);
  if (delta == 0) {
    out[0] = out[2] = 0;
    return;
  }
  const float divisor = lf <= p.full / 2 ? sum : 2 * p.full - sum;
  out[2] = conv((delta * recip(divisor)) * p.full);
  float num = R - G, off = 240;
  if (mx == R) {
    num = G - B, off = 0;
  } else if (mx == G) {
    num = B - R, off = 120;
  }
  const float rd = recip(delta);
  float h = p.recipFirst ? (rd * 60.0f) * num + off : (num * 60.0f) * rd + off;
  if (h < 0) h += 360.0f;
  out[0] = conv(h * (p.full == 255 ? 0.7083333f : 182.04167f));
}

// One path of the inverse model.
enum class Inverse { kBgr, kGroup8, kRest8, kGroup16, kRest16 };

// R, G, B of codes H, L, S. `computesGray`: no shortcut for S = 0 (the vector groups compute
// the L code through the model).
void RgbOf(Inverse p, bool computesGray, int hc, int lc, int sc, int out[3]) {
  const bool b8 = p == Inverse::kBgr || p == Inverse::kGroup8 || p == Inverse::kRest8;
  const bool vector = p == Inverse::kGroup8 || p == Inverse::kGroup16;
  float h, l, s;
  if (p == Inverse::kRest8) {
    s = sc / 255.0f, l = lc / 255.0f, h = (360.0f * hc) / 255.0f;
  } else if (b8) {
    s = sc * 0.003921569f, l = lc * 0.003921569f, h = hc * 1.4117647f;
  } else {
    s = sc * 1.5259022e-5f, l = lc * 1.5259022e-5f, h = hc * 0.005493248f;
  }
  if (!computesGray && sc == 0) {
    out[0] = out[1] = out[2] = lc;
    return;
  }
  float m2;
  if (l <= 0.5f) {
    m2 = p == Inverse::kRest8 ? l * (s + 1) : l + l * s;
  } else {
    m2 = vector ? l + (s - l * s) : (l + s) - l * s;
  }
  const float m1 = (p == Inverse::kBgr || p == Inverse::kRest16) ? l * 2 - m2 : (l + l) - m2;
  const float d = m2 - m1, c = 0.016666668f;
  const auto ramp = [&](float a) {
    if (vector) return m1 + c * (a * d);
    if (p == Inverse::kRest8) return m1 + (d * a) / 60;
    return ((a * c) * d) + m1;
  };
  const auto f = [&](float x) {
    return x < 60 ? ramp(x) : x < 180 ? m2 : x < 240 ? ramp(240 - x) : m1;
  };
  float hr = h + 120, hb = h - 120;
  if (hr > 360) hr -= 360;
  if (hb < 0) hb += 360;
  const float full = b8 ? 255.0f : 65535.0f;
  const bool truncates = p == Inverse::kBgr || p == Inverse::kRest8;
  const float v[3] = {f(hr), f(h), f(hb)};
  for (int k = 0; k < 3; ++k) out[k] = truncates ? ToZero(v[k] * full) : ToNearest(v[k] * full);
}

// Narrowing of the two parts of a row: groups saturate, the remainder stores the low bits.
template <typename T>
T Saturated(int v) {
  constexpr int lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}
template <typename T>
T LowBits(int v) {
  return static_cast<T>(static_cast<uint32_t>(v));
}
constexpr int OffsetOf(bool is16s) { return is16s ? 32768 : 0; }

// Rules in the form of the test tables: channel orders, 16s offsets, narrowing.
template <typename T, const Forward& kP, bool kBgr, bool kGroup>
void ForwardRule(const T* in, T* out) {
  const int o = OffsetOf(std::is_same_v<T, int16_t>);
  int hls[3];
  if (kBgr) {
    HlsOf(kP, in[2] + o, in[1] + o, in[0] + o, hls);
  } else {
    HlsOf(kP, in[0] + o, in[1] + o, in[2] + o, hls);
  }
  for (int k = 0; k < 3; ++k) out[k] = kGroup ? Saturated<T>(hls[k] - o) : LowBits<T>(hls[k] - o);
}
template <typename T, Inverse kP, bool kBgr, bool kGroup>
void InverseRule(const T* in, T* out) {
  const int o = OffsetOf(std::is_same_v<T, int16_t>);
  int rgb[3];
  RgbOf(kP, kGroup, in[0] + o, in[1] + o, in[2] + o, rgb);
  for (int k = 0; k < 3; ++k) {
    const int v = rgb[kBgr ? 2 - k : k] - o;
    // The BGR form saturates in both parts of a row, the RGB remainders store the low bits.
    out[k] = kGroup || kP == Inverse::kBgr ? Saturated<T>(v) : LowBits<T>(v);
  }
}

// Float forward: true divisions, gray when delta is at most the float epsilon. MAX and MIN keep
// the earlier operand only when it compares greater (less).
void HlsOf32f(const float* in, float* out) {
  const float r = in[0], g = in[1], b = in[2];
  const auto mx2 = [](float x, float y) { return x > y ? x : y; };
  const auto mn2 = [](float x, float y) { return x < y ? x : y; };
  const float mx = mx2(mx2(r, g), b), mn = mn2(mn2(r, g), b);
  const float sum = mx + mn, delta = mx - mn;
  out[1] = 0.5f * sum;
  if (delta <= 1.1920929e-7f) {
    out[0] = out[2] = 0;
    return;
  }
  out[2] = delta / (out[1] <= 0.5f ? sum : 2.0f - sum);
  float h = mx == r   ? ((g - b) * 60) / delta + 0
            : mx == g ? ((b - r) * 60) / delta + 120
                      : ((r - g) * 60) / delta + 240;
  if (h < 0) h += 360;
  out[0] = h / 360;
}

// Float inverse: the group and the per-pixel forms.
template <bool kGroup>
void RgbOf32f(const float* in, float* out) {
  const float h = in[0] * 360, l = in[1], s = in[2];
  if (s == 0) {
    out[0] = out[1] = out[2] = l;
    return;
  }
  const float m2 = l <= 0.5f ? (kGroup ? l + l * s : l * (s + 1)) : (l + s) - l * s;
  const float m1 = kGroup ? l * 2 - m2 : (l + l) - m2, d = m2 - m1;
  const auto ramp = [&](float a) {
    return kGroup ? ((a * 0.016666668f) * d) + m1 : m1 + (d * a) / 60;
  };
  const auto f = [&](float x) {
    return x < 60 ? ramp(x) : x < 180 ? m2 : x < 240 ? ramp(240 - x) : m1;
  };
  float hr = h + 120, hb = h - 120;
  if (hr > 360) hr -= 360;
  if (hb < 0) hb += 360;
  out[0] = f(hr), out[1] = f(h), out[2] = f(hb);
}

// ---------------------------------------------------------------------------------------------
// The functions

template <Inverse kP, bool kGroup>
void HlsToBgrRule(const uint8_t* in, uint8_t* out) {
  InverseRule<uint8_t, kP, true, kGroup>(in, out);
}

const Fn<uint8_t> kFns8[] = {
    {"BgrToHlsAC4P4", "zyliBGRToHLS_8u_AC4P4R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsAC4", "zyliBGRToHLS_8u_AC4R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsAP4C4", "zyliBGRToHLS_8u_AP4C4R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsAP4", "zyliBGRToHLS_8u_AP4R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsC3P3", "zyliBGRToHLS_8u_C3P3R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsP3C3", "zyliBGRToHLS_8u_P3C3R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"BgrToHlsP3", "zyliBGRToHLS_8u_P3R", 4, ForwardRule<uint8_t, kBgrGroup, true, true>,
     ForwardRule<uint8_t, kBgrRest, true, false>},
    {"HlsToBgrAC4P4", "zyliHLSToBGR_8u_AC4P4R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"HlsToBgrAP4C4", "zyliHLSToBGR_8u_AP4C4R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"HlsToBgrAP4", "zyliHLSToBGR_8u_AP4R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"HlsToBgrC3P3", "zyliHLSToBGR_8u_C3P3R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"HlsToBgrP3C3", "zyliHLSToBGR_8u_P3C3R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"HlsToBgrP3", "zyliHLSToBGR_8u_P3R", 4, HlsToBgrRule<Inverse::kBgr, true>,
     HlsToBgrRule<Inverse::kBgr, false>},
    {"RgbToHls8uC3", "zyliRGBToHLS_8u_C3R", 8, ForwardRule<uint8_t, kRgb8Group, false, true>,
     ForwardRule<uint8_t, kRgb8C3Rest, false, false>},
    {"RgbToHls8uAC4", "zyliRGBToHLS_8u_AC4R", 4, ForwardRule<uint8_t, kRgb8Group, false, true>,
     ForwardRule<uint8_t, kRgb8AC4Rest, false, false>},
    {"HlsToRgb8uC3", "zyliHLSToRGB_8u_C3R", 8, InverseRule<uint8_t, Inverse::kGroup8, false, true>,
     InverseRule<uint8_t, Inverse::kRest8, false, false>},
    {"HlsToRgb8uAC4", "zyliHLSToRGB_8u_AC4R", 8,
     InverseRule<uint8_t, Inverse::kGroup8, false, true>,
     InverseRule<uint8_t, Inverse::kRest8, false, false>},
};
const Fn<uint16_t> kFns16u[] = {
    {"RgbToHls16uC3", "zyliRGBToHLS_16u_C3R", 4, ForwardRule<uint16_t, kRgb16Group, false, true>,
     ForwardRule<uint16_t, kRgb16Rest, false, false>},
    {"RgbToHls16uAC4", "zyliRGBToHLS_16u_AC4R", 4, ForwardRule<uint16_t, kRgb16Group, false, true>,
     ForwardRule<uint16_t, kRgb16Rest, false, false>},
    {"HlsToRgb16uC3", "zyliHLSToRGB_16u_C3R", 4,
     InverseRule<uint16_t, Inverse::kGroup16, false, true>,
     InverseRule<uint16_t, Inverse::kRest16, false, false>},
    {"HlsToRgb16uAC4", "zyliHLSToRGB_16u_AC4R", 4,
     InverseRule<uint16_t, Inverse::kGroup16, false, true>,
     InverseRule<uint16_t, Inverse::kRest16, false, false>},
};
const Fn<int16_t> kFns16s[] = {
    {"RgbToHls16sC3", "zyliRGBToHLS_16s_C3R", 4, ForwardRule<int16_t, kRgb16Group, false, true>,
     ForwardRule<int16_t, kRgb16Rest, false, false>},
    {"RgbToHls16sAC4", "zyliRGBToHLS_16s_AC4R", 4, ForwardRule<int16_t, kRgb16Group, false, true>,
     ForwardRule<int16_t, kRgb16Rest, false, false>},
    {"HlsToRgb16sC3", "zyliHLSToRGB_16s_C3R", 4,
     InverseRule<int16_t, Inverse::kGroup16, false, true>,
     InverseRule<int16_t, Inverse::kRest16, false, false>},
    {"HlsToRgb16sAC4", "zyliHLSToRGB_16s_AC4R", 4,
     InverseRule<int16_t, Inverse::kGroup16, false, true>,
     InverseRule<int16_t, Inverse::kRest16, false, false>},
};
const Fn<float> kFns32f[] = {
    {"RgbToHls32fC3", "zyliRGBToHLS_32f_C3R", 0, HlsOf32f, HlsOf32f},
    {"RgbToHls32fAC4", "zyliRGBToHLS_32f_AC4R", 0, HlsOf32f, HlsOf32f},
    {"HlsToRgb32fC3", "zyliHLSToRGB_32f_C3R", 4, RgbOf32f<true>, RgbOf32f<false>},
    {"HlsToRgb32fAC4", "zyliHLSToRGB_32f_AC4R", 4, RgbOf32f<true>, RgbOf32f<false>},
};

class Hls : public PerTarget {};

TEST_P(Hls, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(Hls, RandomRows16u) { ExpectRandomRows(kFns16u); }
TEST_P(Hls, RandomRows16s) { ExpectRandomRows(kFns16s); }

// Float rows of values in and around 0..1 with infinities, zeros, subnormals and huge values
// (NaN inputs are left out: which operand a maximum passes on is not part of the model).
TEST_P(Hls, RandomRows32f) {
  for (const auto& f : kFns32f) {
    for (int width = 1; width <= 70; ++width) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      Pixels<float> in = RandomInput<float>(width, 3, 9000 + width);
      for (float& v : in.values) {
        if (std::isnan(v)) v = 0.5f;
      }
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in));
    }
  }
}

// The nearest conversions follow the thread's rounding mode, the truncating ones do not depend
// on it; the float arithmetic follows the mode everywhere. MXCSR is left as it was.
TEST_P(Hls, RoundingModesAndFlushToZero) {
  ForEachFloatMode([] {
    for (const auto& f : kFns8) {
      const Pixels<uint8_t> in = RandomInput<uint8_t>(21, 2, 51);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns16u) {
      const Pixels<uint16_t> in = RandomInput<uint16_t>(21, 2, 52);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns32f) {
      Pixels<float> in = RandomFloatPixels(21, 2, 3, 53, 0.0f, 1.0f);
      for (float& v : in.values) {
        if (std::isnan(v)) v = 0.25f;
      }
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input, in groups (4096-pixel rows) and in the per-pixel remainder (rows one pixel
// narrower than a group).

class HlsExhaustive : public PerExport {};

TEST_P(HlsExhaustive, EveryInputInGroups) { ExpectEveryInput(RowFor(kFns8, GetParam()), true); }
TEST_P(HlsExhaustive, EveryInputInTheRemainder) {
  ExpectEveryInput(RowFor(kFns8, GetParam()), false);
}

ZYL_INSTANTIATE_PER_ROW(HlsExhaustive, kFns8);

// ---------------------------------------------------------------------------------------------
// Documented values (the saturation of fully saturated colours and the rounded L of an odd sum
// follow the estimate: 255·r(255) is just below 1)

const ValueCase<uint8_t> kValues8[] = {
    // BGR pixels: gray, black, white.
    {"zyliBGRToHLS_8u_C3P3R", 5, {77, 77, 77}, {0, 77, 0}, {0, 77, 0}},
    {"zyliBGRToHLS_8u_C3P3R", 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"zyliBGRToHLS_8u_P3R", 5, {255, 255, 255}, {0, 255, 0}, {0, 255, 0}},
    // Pure red, green, blue: H 0, 85, 170 and L 127 in both parts.
    {"zyliBGRToHLS_8u_C3P3R", 5, {0, 0, 255}, {0, 127, 254}, {0, 127, 254}},
    {"zyliBGRToHLS_8u_P3C3R", 5, {0, 255, 0}, {85, 127, 254}, {85, 127, 254}},
    {"zyliBGRToHLS_8u_AC4R", 5, {255, 0, 0}, {170, 127, 254}, {170, 127, 254}},
    // R = G > B takes the red sector: about 60 degrees.
    {"zyliBGRToHLS_8u_AP4R", 5, {0, 255, 255}, {42, 127, 254}, {42, 127, 254}},
    // R 255, G 0, B 1: a negative hue wraps to just below 360 degrees.
    {"zyliBGRToHLS_8u_AC4P4R", 5, {1, 0, 255}, {254, 127, 254}, {254, 127, 254}},
    // HLS with S = 0 gives B = G = R = L for every H; H = 255 converts like H = 0.
    {"zyliHLSToBGR_8u_C3P3R", 5, {200, 91, 0}, {91, 91, 91}, {91, 91, 91}},
    {"zyliHLSToBGR_8u_P3R", 5, {0, 64, 255}, {0, 0, 128}, {0, 0, 128}},
    {"zyliHLSToBGR_8u_P3C3R", 5, {255, 64, 255}, {0, 0, 128}, {0, 0, 128}},
    // RGB 8-bit: groups round (L 127.5 to 128, S and the wrapped hue to 255), the C3 remainder
    // truncates, the AC4 remainder rounds.
    {"zyliRGBToHLS_8u_C3R", 9, {255, 0, 1}, {255, 128, 255}, {254, 127, 254}},
    {"zyliRGBToHLS_8u_C3R", 7, {255, 0, 1}, {255, 128, 255}, {254, 127, 254}},
    {"zyliRGBToHLS_8u_AC4R", 5, {255, 0, 1}, {255, 128, 255}, {255, 128, 255}},
    {"zyliRGBToHLS_8u_C3R", 9, {30, 20, 13}, {17, 22, 101}, {17, 21, 100}},
    {"zyliRGBToHLS_8u_AC4R", 6, {30, 20, 13}, {17, 22, 101}, {18, 22, 101}},
    {"zyliRGBToHLS_8u_C3R", 9, {90, 90, 90}, {0, 90, 0}, {0, 90, 0}},
    // H 0, L 128, S 255: R 255 in a group, 254 in the remainder (m2 just below 1 there).
    {"zyliHLSToRGB_8u_C3R", 8, {0, 128, 255}, {255, 1, 1}, {254, 1, 1}},
    {"zyliHLSToRGB_8u_C3R", 7, {0, 128, 255}, {255, 1, 1}, {254, 1, 1}},
    {"zyliHLSToRGB_8u_AC4R", 9, {255, 128, 255}, {255, 1, 1}, {254, 1, 1}},
    {"zyliHLSToRGB_8u_C3R", 9, {37, 200, 0}, {200, 200, 200}, {200, 200, 200}},
};

TEST_P(Hls, DocumentedValues8u) { ExpectValues(kFns8, kValues8); }

const ValueCase<uint16_t> kValues16u[] = {
    {"zyliRGBToHLS_16u_C3R", 5, {1000, 1000, 1000}, {0, 1000, 0}, {0, 1000, 0}},
    {"zyliRGBToHLS_16u_C3R", 5, {65535, 65535, 65535}, {0, 65535, 0}, {0, 65535, 0}},
    {"zyliRGBToHLS_16u_AC4R", 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"zyliHLSToRGB_16u_C3R", 5, {12345, 40000, 0}, {40000, 40000, 40000}, {40000, 40000, 40000}},
    {"zyliHLSToRGB_16u_AC4R", 5, {0, 9000, 0}, {9000, 9000, 9000}, {9000, 9000, 9000}},
};
const ValueCase<int16_t> kValues16s[] = {
    {"zyliRGBToHLS_16s_C3R", 5, {-5, -5, -5}, {-32768, -5, -32768}, {-32768, -5, -32768}},
    {"zyliRGBToHLS_16s_AC4R",
     5,
     {-32768, -32768, -32768},
     {-32768, -32768, -32768},
     {-32768, -32768, -32768}},
    {"zyliHLSToRGB_16s_C3R", 5, {77, 1234, -32768}, {1234, 1234, 1234}, {1234, 1234, 1234}},
};

TEST_P(Hls, DocumentedValues16) {
  ExpectValues(kFns16u, kValues16u);
  ExpectValues(kFns16s, kValues16s);
  // The largest H code (65535; 32767 for 16s) converts like H = 0, in both parts of a row.
  for (const auto& f : kFns16u) {
    if (std::strncmp(f.exportName, "zyliHLS", 7) != 0) continue;
    Pixels<uint16_t> top(6, 2, 3), zero(6, 2, 3);
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 2; ++y) {
        const uint16_t l = static_cast<uint16_t>(5000 + 9000 * x),
                       s = static_cast<uint16_t>(60000 - 7000 * y);
        const uint16_t a[3] = {65535, l, s}, b[3] = {0, l, s};
        std::memcpy(top.At(x, y), a, sizeof a);
        std::memcpy(zero.At(x, y), b, sizeof b);
      }
    }
    EXPECT_TRUE(SamePixels(Convert3(f, top), Convert3(f, zero))) << f.name;
  }
  Pixels<int16_t> top16s(6, 1, 3, 1000), zero16s(6, 1, 3, 1000);
  for (int x = 0; x < 6; ++x) top16s.At(x, 0)[0] = 32767, zero16s.At(x, 0)[0] = -32768;
  EXPECT_TRUE(SamePixels(Convert3(kFns16s[2], top16s), Convert3(kFns16s[2], zero16s)));
}

// Hue angles of exactly 60, 180 and 240 degrees take the later branch.
TEST_P(Hls, FloatBranchesAndGrayThreshold) {
  const float l = 0.25f, s = 0.5f;  // m2 = 0.375, m1 = 0.125
  Pixels<float> in(4, 1, 3);
  const float hues[4] = {60.0f / 360, 180.0f / 360, 240.0f / 360, 0.0f};
  for (int x = 0; x < 4; ++x) {
    const float p[3] = {hues[x], l, s};
    std::memcpy(in.At(x, 0), p, sizeof p);
  }
  const Pixels<float> out = Convert3(kFns32f[2], in);
  // G = f(h): 60 gives m2, 180 gives the falling ramp at 60 (m2), 240 gives m1.
  EXPECT_FLOAT_EQ(out.At(0, 0)[1], 0.375f);
  EXPECT_FLOAT_EQ(out.At(1, 0)[1], 0.375f);
  EXPECT_FLOAT_EQ(out.At(2, 0)[1], 0.125f);

  // A delta of 1e-7 counts as gray, 2e-7 does not.
  Pixels<float> near(2, 1, 3, 0.5f);
  near.At(0, 0)[0] = 0.5f + 1e-7f;
  near.At(1, 0)[0] = 0.5f + 2e-7f;
  const Pixels<float> hls = Convert3(kFns32f[0], near);
  EXPECT_EQ(hls.At(0, 0)[2], 0.0f);
  EXPECT_GT(hls.At(1, 0)[2], 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Float results against the textbook model in double, over a dense grid of colours in 0..1.

void TextbookHls(double r, double g, double b, double out[3]) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), l = (mx + mn) / 2;
  out[1] = l;
  if (mx - mn <= 1.1920929e-7) {
    out[0] = out[2] = 0;
    return;
  }
  const double d = mx - mn;
  out[2] = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  double h = mx == r ? (g - b) / d : mx == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h *= 60;
  if (h < 0) h += 360;
  out[0] = h / 360;
}

TEST(HlsFloatModel, ForwardAndInverseAgreeWithTheTextbookFormulas) {
  constexpr int kSteps = 33;  // 0, 1/32, ..., 1 in each channel
  Pixels<float> rgb(kSteps * kSteps, kSteps, 3);
  for (int y = 0; y < kSteps; ++y) {
    for (int x = 0; x < kSteps * kSteps; ++x) {
      float* p = rgb.At(x, y);
      p[0] = (x / kSteps) / 32.0f, p[1] = (x % kSteps) / 32.0f, p[2] = y / 32.0f;
    }
  }
  const Pixels<float> hls = Convert3(kFns32f[0], rgb);
  const Pixels<float> back = Convert3(kFns32f[2], hls);
  double worstForward = 0, worstBack = 0;
  for (std::size_t k = 0; k < rgb.PixelCount(); ++k) {
    const float* p = rgb.Pixel(k);
    double want[3];
    TextbookHls(p[0], p[1], p[2], want);
    const float* got = hls.Pixel(k);
    double dh = std::fabs(got[0] - want[0]);
    dh = std::min(dh, 1 - dh);  // hues 0 and 1 are the same angle
    worstForward =
        std::max({worstForward, dh, std::fabs(got[1] - want[1]), std::fabs(got[2] - want[2])});
    for (int c = 0; c < 3; ++c) {
      worstBack = std::max(worstBack, std::fabs(double{back.Pixel(k)[c]} - p[c]));
    }
  }
  // A few units in the last place of values up to 1.
  EXPECT_LT(worstForward, 1e-6);
  EXPECT_LT(worstBack, 2e-6);
}

// ---------------------------------------------------------------------------------------------
// Layouts with alpha: a fourth source channel moves to the fourth destination channel where a
// side is planar; AC4R keeps the destination's (RunMarked checks that).

TEST_P(Hls, AlphaMovesByteForByte) {
  const char* carried[] = {"zyliBGRToHLS_8u_AC4P4R", "zyliBGRToHLS_8u_AP4C4R",
                           "zyliBGRToHLS_8u_AP4R",   "zyliHLSToBGR_8u_AC4P4R",
                           "zyliHLSToBGR_8u_AP4C4R", "zyliHLSToBGR_8u_AP4R"};
  for (const char* name : carried) {
    for (const int width : {1, 3, 4, 7, 19, 64}) {
      Pixels<uint8_t> in = RandomPixels<uint8_t>(width, 3, 4, 60 + width);
      in.At(0, 0)[3] = 0;
      in.At(width - 1, 2)[3] = 255;
      const Pixels<uint8_t> out = Convert<uint8_t>(BuiltExport(name), in);
      const Fn<uint8_t>& f = RowFor(kFns8, name);
      const Pixels<uint8_t> colour = ChannelRange(in, 0, 3);
      EXPECT_TRUE(SamePixels(ChannelRange(out, 0, 3), Expected(f, colour), colour))
          << name << " width " << width;
      EXPECT_TRUE(SamePixels(ChannelRange(out, 3, 1), ChannelRange(in, 3, 1)))
          << name << " width " << width;
    }
  }
}

// Planar sides on both page edges, bottom-up rows, gaps and misaligned rows.
TEST_P(Hls, RowGeometry) {
  const Geometry geometries[] = {{0, 0, true, Flush::kEnd},
                                 {8, 0, false, Flush::kStart},
                                 {12, 3, true, Flush::kStart},
                                 {5, 3, false, Flush::kEnd}};
  const Pixels<uint8_t> in8 = RandomInput<uint8_t>(29, 4, 9);
  for (const auto& f : kFns8) {
    // The BGR family refuses negative steps.
    const bool upwardRefused = std::strstr(f.exportName, "BGR") != nullptr;
    for (const Geometry& g : geometries) {
      if (g.bottomUp && upwardRefused) continue;
      EXPECT_TRUE(SamePixels(Convert3(f, in8, g), Expected(f, in8), in8)) << f.name;
    }
  }
  const Pixels<int16_t> in16 = RandomInput<int16_t>(29, 4, 10);
  for (const auto& f : kFns16s) {
    for (const Geometry& g : {geometries[0], geometries[1]}) {
      EXPECT_TRUE(SamePixels(Convert3(f, in16, g), Expected(f, in16), in16)) << f.name;
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(Hls);

// ---------------------------------------------------------------------------------------------
// Checks and steps

std::vector<const char*> Names(std::initializer_list<const char*> prefixes) {
  std::vector<const char*> out;
  const auto add = [&](const auto& table) {
    for (const auto& f : table) {
      for (const char* p : prefixes) {
        if (std::strncmp(f.exportName, p, std::strlen(p)) == 0) out.push_back(f.exportName);
      }
    }
  };
  add(kFns8);
  add(kFns16u);
  add(kFns16s);
  add(kFns32f);
  return out;
}

TEST(HlsChecks, BgrFamilyTestsPointersThenStepsThenSize) {
  std::vector<const char*> family = Names({"zyliBGRToHLS", "zyliHLSToBGR"});
  std::vector<const char*> stepFirst;
  for (const char* n : family) {
    if (std::strcmp(n, "zyliBGRToHLS_8u_AC4R") != 0) stepFirst.push_back(n);
  }
  const std::vector<const char*> planarSrc = {"zyliBGRToHLS_8u_AP4C4R", "zyliBGRToHLS_8u_AP4R",
                                              "zyliBGRToHLS_8u_P3C3R",  "zyliBGRToHLS_8u_P3R",
                                              "zyliHLSToBGR_8u_AP4C4R", "zyliHLSToBGR_8u_AP4R",
                                              "zyliHLSToBGR_8u_P3C3R",  "zyliHLSToBGR_8u_P3R"};
  const std::vector<const char*> planarDst = {"zyliBGRToHLS_8u_AC4P4R", "zyliBGRToHLS_8u_AP4R",
                                              "zyliBGRToHLS_8u_C3P3R",  "zyliBGRToHLS_8u_P3R",
                                              "zyliHLSToBGR_8u_AC4P4R", "zyliHLSToBGR_8u_AP4R",
                                              "zyliHLSToBGR_8u_C3P3R",  "zyliHLSToBGR_8u_P3R"};
  ExpectChecks({
      {family, Change().NullSrc().SrcStep(0).Size(0, 0), StatusNullPointerError},
      {family, Change().NullDst().DstStep(-1).Size(0, 0), StatusNullPointerError},
      {planarSrc, Change().NullSrcPlane(2).SrcStep(0), StatusNullPointerError},
      {planarDst, Change().NullDstPlane(0).Size(0, 0), StatusNullPointerError},
      {family, Change().SrcStep(0), StatusStepError},
      {family, Change().DstStep(-16), StatusStepError},
      {family, Change().SrcStep(INT_MIN), StatusStepError},
      {stepFirst, Change().SrcStep(0).Size(0, 0), StatusStepError},
      {stepFirst, Change().DstStep(0).Size(4, -1), StatusStepError},
      {{"zyliBGRToHLS_8u_AC4R"}, Change().SrcStep(0).Size(0, 0), StatusSizeError},
      {{"zyliBGRToHLS_8u_AC4R"}, Change().DstStep(0).Size(4, 0), StatusSizeError},
      {{"zyliBGRToHLS_8u_AC4R"}, Change().DstStep(0), StatusStepError},
      {family, Change().Size(0, 4), StatusSizeError},
      {family, Change().Size(4, INT_MIN), StatusSizeError},
      // A step smaller than a row is accepted (rows overlap).
      {family, Change().SrcStep(1).DstStep(1), StatusOk},
  });
}

TEST(HlsChecks, RgbFormsTestPointersThenSizeAndNoStep) {
  const std::vector<const char*> rgb = Names({"zyliRGBToHLS", "zyliHLSToRGB"});
  ExpectChecks({
      {rgb, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {rgb, Change().NullDst().Size(-3, 4), StatusNullPointerError},
      {rgb, Change().Size(0, 4), StatusSizeError},
      {rgb, Change().Size(4, 0), StatusSizeError},
      {rgb, Change().Size(INT_MIN, 4), StatusSizeError},
      {rgb, Change().SrcStep(0).DstStep(0), StatusOk},
  });
}

// A step of 7 bytes moves a 16-bit image 3 elements; a step of -11 bytes moves a float image -3
// elements (rounded toward minus infinity), upward.
TEST(HlsSteps, ElementStepsDropTheirRemainder) {
  std::vector<uint16_t> src(3 * 4), dst(3 * 4 + 3, 5);
  for (int k = 0; k < 12; ++k) src[k] = static_cast<uint16_t>(5000 * k + 77);
  ASSERT_EQ(zyliRGBToHLS_16u_C3R(src.data(), 7, dst.data(), 7, {1, 4}), StatusOk);
  for (int y = 0; y < 4; ++y) {
    uint16_t want[3];
    ForwardRule<uint16_t, kRgb16Rest, false, false>(&src[3 * y], want);
    EXPECT_EQ(0, std::memcmp(&dst[3 * y], want, sizeof want)) << "row " << y;
  }
  std::vector<float> fsrc(3 * 3), fdst(3 * 3, 9);
  for (int k = 0; k < 9; ++k) fsrc[k] = 0.1f * k;
  ASSERT_EQ(zyliHLSToRGB_32f_C3R(fsrc.data() + 6, -11, fdst.data() + 6, -11, {1, 3}), StatusOk);
  for (int y = 0; y < 3; ++y) {
    float want[3];
    RgbOf32f<false>(&fsrc[6 - 3 * y], want);
    EXPECT_EQ(0, std::memcmp(&fdst[6 - 3 * y], want, sizeof want)) << "row " << y;
  }
}

}  // namespace
}  // namespace zyl::test
