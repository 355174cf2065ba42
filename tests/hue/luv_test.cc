// RGB and BGR to CIE LUV and back, all twenty functions: each path (4-pixel
// groups and the rest of the row) against references written from the formulas,
// on rows of widths 1..70 and every compiled target; every 8-bit input in
// groups and in the remainder; the documented values; argument checks; rounding
// modes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "hue/cie_reference.h"
#include "support/check_order.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/pixels.h"
#include "support/rows.h"
#include "support/rule_rows.h"
#include "support/targets.h"
#include "zylcc.h"
#include "gtest/gtest.h"

namespace zyl::test {
namespace {

using cie_ref::Clamp;
using cie_ref::F3;
using cie_ref::LuvForwardPath;
using cie_ref::LuvInversePath;
using cie_ref::LuvTable;

// Equal to 128 - 1/512, which a float holds exactly. The 8-bit references and the three-channel
// float ones pass it; the float AC4 reference passes a plain 128 instead.
constexpr float kScale = 127.998046875f;

// ---------------------------------------------------------------------------------------------
// Forward references

template <bool kSwap, bool kGroup, bool kTimes128>
void FloatToLuv(const float* p, float* out) {
  // The swap happens on reading, so one template serves RGB and BGR sources while the output order
  // stays L, u, v.
  const float r = kSwap ? p[2] : p[0], b = kSwap ? p[0] : p[2];
  const F3 v =
      cie_ref::RgbToLuv(r, p[1], b, {LuvTable::k129, kTimes128 ? 128.0f : kScale, 8, kGroup});
  out[0] = v.a;
  out[1] = v.b;
  out[2] = v.c;
}

template <bool kSwap, bool kGroup>
void Bytes8ToLuv(const uint8_t* p, uint8_t* out) {
  const float k = 0.003921569f;
  const float r = (kSwap ? p[2] : p[0]) * k, g = p[1] * k, b = (kSwap ? p[0] : p[2]) * k;
  const F3 v = cie_ref::RgbToLuv(r, g, b, {LuvTable::k128, kScale, 4, kGroup});
  // Rounding comes before the clamp, and the clamp before the narrowing cast, so an out-of-range
  // code saturates at 255 instead of wrapping.
  out[0] = static_cast<uint8_t>(Clamp(cie_ref::Nearest(v.a * 2.55f), 255));
  // The codes spread u over -134..220 and v over -140..122. For black, u = v = 0 gives 134 *
  // 0.720339 = 96.5, stored as 97, and 140 * 0.97328246 = 136.26, stored as 136.
  out[1] = static_cast<uint8_t>(Clamp(cie_ref::Nearest((v.b + 134.0f) * 0.720339f), 255));
  out[2] = static_cast<uint8_t>(Clamp(cie_ref::Nearest((v.c + 140.0f) * 0.97328246f), 255));
}

constexpr cie_ref::Luv16Path kGroup16{false, false, true, true, true};
// Rule for the pixels after the groups in both three-channel forward exports and in the signed AC4
// one. White gets L code 65535 here.
constexpr cie_ref::Luv16Path kRounded16{true, true, true, true, false};
// Rule for the pixels after the groups in the unsigned AC4 forward export, where white gets L code
// 65534.
constexpr cie_ref::Luv16Path kTruncated16{false, false, false, false, false};

// kPath is a reference template parameter, so the path constants need static storage. Each
// instance is then a plain function with its path built in, which a table row can name directly.
template <typename T, const cie_ref::Luv16Path& kPath>
void Words16ToLuv(const T* p, T* out) {
  // Signed samples are unsigned codes shifted down by 32768: -32768 stands for code 0 and 32767
  // for 65535. The sum is done in int, so it can't overflow T.
  const int32_t off = std::is_signed_v<T> ? 32768 : 0;
  int32_t codes[3];
  cie_ref::RgbToLuv16(static_cast<float>(p[0] + off), static_cast<float>(p[1] + off),
                      static_cast<float>(p[2] + off), kPath, codes);
  // The shift back is also done in int before narrowing. Black's u code 24807 becomes 24807 -
  // 32768 = -7961 for int16_t.
  for (int c = 0; c < 3; ++c) out[c] = static_cast<T>(codes[c] - off);
}

// ---------------------------------------------------------------------------------------------
// Inverse references

constexpr LuvInversePath kFloatGroup{true, true, 0, 0, 0};
// The three pixel paths differ in their last three constants, in the number of digits too, so
// folding them into one would change the reference arithmetic.
constexpr LuvInversePath kFloatPixel{false, false, 1.1920929e-7f, 0.197839f, 0.468342f};
constexpr LuvInversePath k8Group{true, false, 0, 0, 0};
constexpr LuvInversePath k8Pixel{false, false, 0.0f, 0.19783941f, 0.4683422f};
constexpr LuvInversePath k16Group{true, true, 0, 0, 0};
constexpr LuvInversePath k16Pixel{false, false, 1.1920929e-5f, 0.19783941f, 0.4683422f};

// Both comparisons are false for a NaN, which therefore comes back unchanged.
float Unit(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

template <bool kSwap, bool kGroup>
void LuvToFloat(const float* p, float* out) {
  F3 rgb;
  if (kGroup) {
    // The inverse formula divides u and v by 13 L, so a zero L must be moved off zero first. L = 0
    // becomes 9e-5, and a value exactly at the threshold is raised too.
    const float l = p[0] <= 9e-5f ? p[0] + 9e-5f : p[0];
    rgb = cie_ref::XyzToRgb(cie_ref::LuvToXyz(l, p[1], p[2], 1.0f, kFloatGroup));
  } else if (p[0] < 9e-5f) {
    // Below the threshold u and v are ignored and the pixel is exact black. The test is strict: L
    // equal to 9e-5 is still converted here, while the group rule raises it.
    rgb = {0, 0, 0};
  } else {
    const F3 v = cie_ref::XyzToRgb(cie_ref::LuvToXyz(p[0], p[1], p[2], 1.0f, kFloatPixel));
    // Clamping belongs to the pixel rule. The group branch above leaves out-of-gamut results as
    // they are, so the same input can give a negative channel in a group and 0 after it.
    rgb = {Unit(v.a), Unit(v.b), Unit(v.c)};
  }
  out[0] = kSwap ? rgb.c : rgb.a;
  out[1] = rgb.b;
  out[2] = kSwap ? rgb.a : rgb.c;
}

// 8-bit groups: kRaiseCode (three channels) raises a zero L code and rounds;
// otherwise the scaled L is raised and the results truncated.
template <bool kSwap, bool kRaiseCode>
void LuvToBytesGroup(const uint8_t* p, uint8_t* out) {
  // With kRaiseCode, code 0 becomes 9e-5 before scaling, so L is about 3.5e-5. Without it, code 0
  // scales to 0 and the next line lifts it to 9e-5. Code 1 is already 0.392, so code 0 is the one
  // value either step changes.
  float l = (p[0] == 0 && kRaiseCode ? 9e-5f : static_cast<float>(p[0])) * 0.39215687f;
  if (!kRaiseCode && l <= 9e-5f) l = l + 9e-5f;
  // The neutral codes don't decode to exactly zero: 97 gives u = 0.659 and 136 gives v = -0.267. A
  // gray therefore comes back slightly tinted before rounding.
  const float u = p[1] * 1.3882353f + -134.0f, v = p[2] * 1.027451f + -140.0f;
  const F3 rgb = cie_ref::XyzToRgb(cie_ref::LuvToXyz(l, u, v, 255.0f, k8Group));
  const auto code = [](float c) {
    // Conversion to an integer comes before the clamp in both variants; they differ in rounding or
    // truncating, which can move a channel by one code.
    return static_cast<uint8_t>(Clamp(kRaiseCode ? cie_ref::Nearest(c) : cie_ref::Trunc(c), 255));
  };
  out[0] = code(kSwap ? rgb.c : rgb.a);
  out[1] = code(rgb.b);
  out[2] = code(kSwap ? rgb.a : rgb.c);
}

template <bool kSwap>
void LuvToBytesPixel(const uint8_t* p, uint8_t* out) {
  // Multiply, then divide, unlike the group rule's single multiplication by a rounded factor. The
  // two can differ in the last bits, so the expression must keep this shape.
  const float l = (100.0f * p[0]) / 255.0f;
  int32_t c[3] = {0, 0, 0};
  // Code 0 gives L = 0 and keeps the zeros in c; code 1 gives 0.392 and is converted. Black is
  // thus decided by the L code alone, whatever u and v hold.
  if (!(l < 9e-5f)) {
    const float u = (p[1] * 354.0f) / 255.0f - 134.0f, v = (p[2] * 262.0f) / 255.0f - 140.0f;
    cie_ref::PixelCodes(cie_ref::LuvToXyz(l, u, v, 255.0f, k8Pixel), 255, c);
  }
  out[0] = static_cast<uint8_t>(kSwap ? c[2] : c[0]);
  out[1] = static_cast<uint8_t>(c[1]);
  out[2] = static_cast<uint8_t>(kSwap ? c[0] : c[2]);
}

template <typename T, bool kGroup>
void LuvToWords(const T* p, T* out) {
  const int32_t off = std::is_signed_v<T> ? 32768 : 0;
  const int32_t lc = p[0] + off, uc = p[1] + off, vc = p[2] + off;
  int32_t c[3] = {0, 0, 0};
  if (kGroup) {
    // Code 0 is raised before scaling, leaving L near 1.4e-7 rather than 9e-5. Code 1 gives 0.0015
    // and needs no raise.
    const float l = (lc == 0 ? 9e-5f : static_cast<float>(lc)) * 0.0015259022f;
    // Black's codes decode to almost zero: 24807 gives u of about -0.0002 and 35019 gives v of
    // about 0.0012.
    const float u = uc * 0.0054016938f + -134.0f, v = vc * 0.0039978637f + -140.0f;
    const F3 rgb = cie_ref::XyzToRgb(cie_ref::LuvToXyz(l, u, v, 65535.0f, k16Group));
    // The 16-bit groups truncate for three-channel and AC4 exports alike, so there is no rounding
    // variant as in the 8-bit group reference.
    c[0] = Clamp(cie_ref::Trunc(rgb.a), 65535);
    c[1] = Clamp(cie_ref::Trunc(rgb.b), 65535);
    c[2] = Clamp(cie_ref::Trunc(rgb.c), 65535);
  } else {
    const float l = (100.0f * lc) / 65535.0f;
    if (!(l < 9e-5f)) {
      const float u = (uc * 354.0f) / 65535.0f - 134.0f, v = (vc * 262.0f) / 65535.0f - 140.0f;
      cie_ref::PixelCodes(cie_ref::LuvToXyz(l, u, v, 65535.0f, k16Pixel), 65535, c);
    }
  }
  // Black leaves c at zero, which is stored as -32768 in signed images.
  for (int k = 0; k < 3; ++k) out[k] = static_cast<T>(c[k] - off);
}

// ---------------------------------------------------------------------------------------------
// The twenty functions

const Fn<float> kFns32f[] = {
    {"RgbToLuv32fC3", "zyliRGBToLUV_32f_C3R", 4, FloatToLuv<false, true, false>,
     FloatToLuv<false, false, false>},
    {"BgrToLuv32fC3", "zyliBGRToLUV_32f_C3R", 4, FloatToLuv<true, true, false>,
     FloatToLuv<true, false, false>},
    {"RgbToLuv32fAC4", "zyliRGBToLUV_32f_AC4R", 4, FloatToLuv<false, true, true>,
     FloatToLuv<false, false, true>},
    {"LuvToRgb32fC3", "zyliLUVToRGB_32f_C3R", 4, LuvToFloat<false, true>, LuvToFloat<false, false>},
    {"LuvToBgr32fC3", "zyliLUVToBGR_32f_C3R", 4, LuvToFloat<true, true>, LuvToFloat<true, false>},
    {"LuvToRgb32fAC4", "zyliLUVToRGB_32f_AC4R", 0, LuvToFloat<false, false>,
     LuvToFloat<false, false>},
};
// The number in each row is the group length, followed by the group reference and the reference
// for the remaining pixels. A length of 0 means the whole row follows one rule, so both slots name
// the same function.
const Fn<uint8_t> kFns8[] = {
    {"RgbToLuv8uC3", "zyliRGBToLUV_8u_C3R", 4, Bytes8ToLuv<false, true>, Bytes8ToLuv<false, false>},
    {"BgrToLuv8uC3", "zyliBGRToLUV_8u_C3R", 4, Bytes8ToLuv<true, true>, Bytes8ToLuv<true, false>},
    {"RgbToLuv8uAC4", "zyliRGBToLUV_8u_AC4R", 0, Bytes8ToLuv<false, false>,
     Bytes8ToLuv<false, false>},
    {"LuvToRgb8uC3", "zyliLUVToRGB_8u_C3R", 4, LuvToBytesGroup<false, true>,
     LuvToBytesPixel<false>},
    {"LuvToBgr8uC3", "zyliLUVToBGR_8u_C3R", 4, LuvToBytesGroup<true, true>, LuvToBytesPixel<true>},
    {"LuvToRgb8uAC4", "zyliLUVToRGB_8u_AC4R", 4, LuvToBytesGroup<false, false>,
     LuvToBytesPixel<false>},
};
// The two forward exports share a group rule and differ after the groups: C3 uses kRounded16 and
// AC4 kTruncated16.
const Fn<uint16_t> kFns16u[] = {
    {"RgbToLuv16uC3", "zyliRGBToLUV_16u_C3R", 4, Words16ToLuv<uint16_t, kGroup16>,
     Words16ToLuv<uint16_t, kRounded16>},
    {"RgbToLuv16uAC4", "zyliRGBToLUV_16u_AC4R", 4, Words16ToLuv<uint16_t, kGroup16>,
     Words16ToLuv<uint16_t, kTruncated16>},
    {"LuvToRgb16uC3", "zyliLUVToRGB_16u_C3R", 4, LuvToWords<uint16_t, true>,
     LuvToWords<uint16_t, false>},
    {"LuvToRgb16uAC4", "zyliLUVToRGB_16u_AC4R", 4, LuvToWords<uint16_t, true>,
     LuvToWords<uint16_t, false>},
};
// Unlike the unsigned table, the forward C3 and AC4 rows both use kRounded16 after the groups.
const Fn<int16_t> kFns16s[] = {
    {"RgbToLuv16sC3", "zyliRGBToLUV_16s_C3R", 4, Words16ToLuv<int16_t, kGroup16>,
     Words16ToLuv<int16_t, kRounded16>},
    {"RgbToLuv16sAC4", "zyliRGBToLUV_16s_AC4R", 4, Words16ToLuv<int16_t, kGroup16>,
     Words16ToLuv<int16_t, kRounded16>},
    {"LuvToRgb16sC3", "zyliLUVToRGB_16s_C3R", 4, LuvToWords<int16_t, true>,
     LuvToWords<int16_t, false>},
    {"LuvToRgb16sAC4", "zyliLUVToRGB_16s_AC4R", 4, LuvToWords<int16_t, true>,
     LuvToWords<int16_t, false>},
};

// Float inputs inside the data model: R, G, B in [0, 1] (forward, with exact 0
// and 1 and values near the threshold), L in [0, 100] and u, v over their
// encoded ranges and beyond (inverse).
Pixels<float> FloatInput(bool forward, int width, int height, uint32_t seed) {
  Pixels<float> p(width, height, 3);
  // Multiplying the seed spreads neighbouring seeds apart, and adding 1 keeps seed 0 from starting
  // at state 0. Unsigned arithmetic wraps by definition.
  uint32_t s = seed * 2654435761u + 1;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1. Exact
    // ones have to be planted below.
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  for (std::size_t k = 0; k < p.PixelCount(); ++k) {
    float* v = p.Pixel(k);
    // Taken from the state before this pixel's draws. Kinds 0 to 2 replace values with edge cases
    // and the other five keep the random ones. Adding a draw to a branch changes all the pixels
    // after it.
    const uint32_t kind = (s >> 3) % 8;
    if (forward) {
      for (int c = 0; c < 3; ++c) v[c] = next();
      if (kind == 0) v[0] = v[1] = v[2] = 0.0f;
      if (kind == 1) v[0] = v[1] = v[2] = 1.0f;
      if (kind == 2) v[0] = v[1] = v[2] = next() * 0.02f;
    } else {
      v[0] = next() * 100.0f;
      v[1] = next() * 400.0f - 160.0f;
      v[2] = next() * 300.0f - 160.0f;
      if (kind == 0) v[0] = 0.0f;
      // L below 1e-4 falls on both sides of the 9e-5 threshold.
      if (kind == 1) v[0] = next() * 1e-4f;
      // L below 10 covers both sides of L = 8, where CIE lightness changes from the linear branch
      // to the cube.
      if (kind == 2) v[0] = next() * 10.0f;
    }
  }
  return p;
}

bool IsForward(const char* exportName) {
  // The search is case-sensitive and relies on the export's spelling: zyliRGBToLUV_8u_C3R matches,
  // zyliLUVToRGB_8u_C3R does not.
  return std::string(exportName).find("ToLUV") != std::string::npos;
}

class Luv : public PerTarget {};

TEST_P(Luv, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(Luv, RandomRows16u) { ExpectRandomRows(kFns16u); }
TEST_P(Luv, RandomRows16s) { ExpectRandomRows(kFns16s); }
TEST_P(Luv, RandomRows32f) {
  for (const Fn<float>& f : kFns32f) {
    // Widths 1 to 3 have no full group, and the later ones pair whole groups with every remainder
    // from 0 to 3. The width is part of the seed, so each one gets its own data.
    for (int width = 1; width <= 70; ++width) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      const Pixels<float> in = FloatInput(IsForward(f.exportName), width, 3, 100 + width);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in));
    }
  }
}

// Under every rounding mode, and with flush-to-zero, the exports follow the
// references computed under the same mode.
TEST_P(Luv, RoundingModesAndFlushToZero) {
  // The expected pixels are computed inside the callback so that they see the same mode as the
  // export; computing them once outside would compare different roundings. Width 23 is five groups
  // and three remaining pixels.
  ForEachFloatMode([] {
    for (const auto& f : kFns8) {
      const Pixels<uint8_t> in = RandomInput<uint8_t>(23, 2, 5);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns16u) {
      const Pixels<uint16_t> in = RandomInput<uint16_t>(23, 2, 6);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns32f) {
      const Pixels<float> in = FloatInput(IsForward(f.exportName), 23, 2, 7);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input, in groups (4096-pixel rows) and in the remainder (rows of
// 3 pixels).

class LuvExhaustive : public PerExport {};
TEST_P(LuvExhaustive, EveryInputInGroups) { ExpectEveryInput(RowFor(kFns8, GetParam()), true); }
TEST_P(LuvExhaustive, EveryInputInTheRemainder) {
  const Fn<uint8_t>& f = RowFor(kFns8, GetParam());
  // With one rule for the whole row, the group test has already covered all inputs against the
  // same reference.
  if (f.block == 0) GTEST_SKIP() << "one rule for the whole row";
  ExpectEveryInput(f, false);
}
ZYL_INSTANTIATE_PER_ROW(LuvExhaustive, kFns8);

// ---------------------------------------------------------------------------------------------
// Documented values: a row of 5 equal pixels, pixels 0-3 in a group, pixel 4 in
// the remainder.

template <typename T>
void ExpectRow5(const char* exportName, const T (&in)[3], const T (&group)[3], const T (&rest)[3]) {
  SCOPED_TRACE(exportName);
  Pixels<T> src(5, 1, 3);
  for (int x = 0; x < 5; ++x) std::copy(in, in + 3, src.At(x, 0));
  const Pixels<T> out = Convert<T>(BuiltExport(exportName), src);
  for (int x = 0; x < 5; ++x) {
    // Pixels 0 to 3 fill one group and pixel 4 is left over. For an export with group length 0 the
    // two expectations must be equal.
    const T* want = x < 4 ? group : rest;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out.At(x, 0)[c], want[c]) << "x " << x << " c " << c;
  }
}

TEST_P(Luv, DocumentedValues) {
  ExpectRow5<uint8_t>("zyliRGBToLUV_8u_C3R", {0, 0, 0}, {0, 97, 136}, {0, 97, 136});
  ExpectRow5<uint8_t>("zyliRGBToLUV_8u_C3R", {255, 255, 255}, {255, 97, 136}, {255, 97, 136});
  // Red has L = 53.24, u = 175.0 and v = 37.8, so the codes are 135.8, 222.6 and 173.0 before
  // rounding.
  ExpectRow5<uint8_t>("zyliRGBToLUV_8u_C3R", {255, 0, 0}, {136, 223, 173}, {136, 223, 173});
  ExpectRow5<uint8_t>("zyliRGBToLUV_8u_AC4R", {0, 255, 0}, {224, 37, 241}, {224, 37, 241});
  // In BGR order the leading 255 is blue, hence the low L code 82 and a v code near the bottom of
  // its range.
  ExpectRow5<uint8_t>("zyliBGRToLUV_8u_C3R", {255, 0, 0}, {82, 90, 9}, {82, 90, 9});
  // Black's v code is 140 * 65535 / 262 = 35018.7 and is stored as 35019 in both paths, so the
  // truncation seen below for white's L does not extend to v.
  ExpectRow5<uint16_t>("zyliRGBToLUV_16u_C3R", {0, 0, 0}, {0, 24807, 35019}, {0, 24807, 35019});
  ExpectRow5<int16_t>("zyliRGBToLUV_16s_AC4R", {-32768, -32768, -32768}, {-32768, -7961, 2251},
                      {-32768, -7961, 2251});
  // White: L truncates to 65534 in the groups, rounds to 65535 in the 3-channel
  // remainder.
  const Pixels<uint16_t> white16 =
      Convert<uint16_t>(BuiltExport("zyliRGBToLUV_16u_C3R"), Pixels<uint16_t>(5, 1, 3, 65535));
  EXPECT_EQ(white16.At(0, 0)[0], 65534);
  EXPECT_EQ(white16.At(4, 0)[0], 65535);
  const Pixels<uint16_t> white16ac4 =
      Convert<uint16_t>(BuiltExport("zyliRGBToLUV_16u_AC4R"), Pixels<uint16_t>(5, 1, 3, 65535));
  EXPECT_EQ(white16ac4.At(4, 0)[0], 65534);
  const Pixels<int16_t> white16s =
      Convert<int16_t>(BuiltExport("zyliRGBToLUV_16s_C3R"), Pixels<int16_t>(5, 1, 3, 32767));
  // The same codes as the unsigned case, shifted: 65534 - 32768 = 32766 and 65535 - 32768 = 32767.
  EXPECT_EQ(white16s.At(0, 0)[0], 32766);
  EXPECT_EQ(white16s.At(4, 0)[0], 32767);
  // Float black: (0, -0, -0) in both paths.
  const Pixels<float> black =
      Convert<float>(BuiltExport("zyliRGBToLUV_32f_C3R"), Pixels<float>(5, 1, 3, 0.0f));
  for (int x : {0, 4}) {
    // Negative zero compares equal to zero, so the sign bit has to be checked separately.
    EXPECT_TRUE(black.At(x, 0)[0] == 0.0f && !std::signbit(black.At(x, 0)[0]));
    EXPECT_TRUE(black.At(x, 0)[1] == 0.0f && std::signbit(black.At(x, 0)[1]));
    EXPECT_TRUE(black.At(x, 0)[2] == 0.0f && std::signbit(black.At(x, 0)[2]));
  }

  // Inverse: the encodings of black give black in both paths; white within one
  // code.
  ExpectRow5<uint8_t>("zyliLUVToRGB_8u_C3R", {0, 97, 136}, {0, 0, 0}, {0, 0, 0});
  ExpectRow5<uint8_t>("zyliLUVToRGB_8u_AC4R", {0, 97, 136}, {0, 0, 0}, {0, 0, 0});
  ExpectRow5<uint16_t>("zyliLUVToRGB_16u_C3R", {0, 24807, 35019}, {0, 0, 0}, {0, 0, 0});
  const Pixels<uint8_t> white = Convert<uint8_t>(BuiltExport("zyliLUVToRGB_8u_C3R"), [] {
    Pixels<uint8_t> p(5, 1, 3);
    for (int x = 0; x < 5; ++x) p.At(x, 0)[0] = 255, p.At(x, 0)[1] = 97, p.At(x, 0)[2] = 136;
    return p;
  }());
  for (int x = 0; x < 5; ++x) {
    // Codes 97 and 136 decode to u = 0.66 and v = -0.27, not to a perfect neutral, so a channel
    // may land one code short of 255.
    for (int c = 0; c < 3; ++c) EXPECT_GE(white.At(x, 0)[c], 254) << x << " " << c;
  }
  // A 16u L code of 0 with a u code far from black's: a few units in the groups, 0 after.
  const Pixels<uint16_t> dark = Convert<uint16_t>(BuiltExport("zyliLUVToRGB_16u_C3R"), [] {
    // Code 40000 decodes to u of about 82. Divided by the tiny raised L of the group rule, it
    // gives a chromaticity large enough to lift a channel off zero.
    Pixels<uint16_t> p(5, 1, 3);
    for (int x = 0; x < 5; ++x) p.At(x, 0)[0] = 0, p.At(x, 0)[1] = 40000, p.At(x, 0)[2] = 35019;
    return p;
  }());
  int groupMax = 0;
  for (int c = 0; c < 3; ++c) {
    // The largest channel is tested because the others may be clamped to 0; one nonzero channel is
    // enough to show the group rule at work.
    groupMax = std::max(groupMax, static_cast<int>(dark.At(0, 0)[c]));
    EXPECT_EQ(dark.At(4, 0)[c], 0) << c;
  }
  EXPECT_GT(groupMax, 0);
  EXPECT_LT(groupMax, 1000);
  // Float L = 0: 0 by the pixel rule, about 1e-7 (not clamped) in the groups.
  const Pixels<float> zero =
      Convert<float>(BuiltExport("zyliLUVToRGB_32f_C3R"), Pixels<float>(5, 1, 3, 0.0f));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(zero.At(4, 0)[c], 0.0f);
    EXPECT_NE(zero.At(0, 0)[c], 0.0f);
    // The group raises L to 9e-5, which is a luminance of roughly 1e-7. Results are not clamped,
    // so either sign is accepted.
    EXPECT_LT(std::fabs(zero.At(0, 0)[c]), 1e-6f);
  }
  // Out of gamut (50, 150, 0): G is negative in the groups, 0 by the pixel rule
  // and in AC4.
  Pixels<float> outOfGamut(5, 1, 3);
  for (int x = 0; x < 5; ++x) outOfGamut.At(x, 0)[0] = 50, outOfGamut.At(x, 0)[1] = 150;
  const Pixels<float> g3 = Convert<float>(BuiltExport("zyliLUVToRGB_32f_C3R"), outOfGamut);
  EXPECT_NEAR(g3.At(0, 0)[1], -0.0166f, 5e-4f);
  EXPECT_EQ(g3.At(4, 0)[1], 0.0f);
  const Pixels<float> g4 = Convert<float>(BuiltExport("zyliLUVToRGB_32f_AC4R"), outOfGamut);
  // The float AC4 inverse has no groups, so even pixel 0 follows the clamping pixel rule.
  EXPECT_EQ(g4.At(0, 0)[1], 0.0f);
}

// An 8-bit L code of 1 to 20 takes the linear branch in both paths, 21 the
// cube: on a gray (u, v at the white point) the results grow with the code
// without a jump at 21.
TEST_P(Luv, LightnessBranches8u) {
  // One L code per row, 0 to 29, with five pixels so that each code meets both paths. Code 20 is L
  // = 7.84 and code 21 is L = 8.24, either side of the branch at 8.
  Pixels<uint8_t> in(5, 30, 3);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 5; ++x)
      in.At(x, y)[0] = static_cast<uint8_t>(y), in.At(x, y)[1] = 97, in.At(x, y)[2] = 136;
  }
  const Fn<uint8_t>& f = RowFor(kFns8, "zyliLUVToRGB_8u_C3R");
  EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in));
}

// ---------------------------------------------------------------------------------------------
// Checks and row geometry

TEST(LuvChecks, OrderOfChecks) {
  // Names are collected from the four tables, so an export added to a table is checked here as
  // well.
  std::vector<const char*> all;
  for (const auto& f : kFns8) all.push_back(f.exportName);
  for (const auto& f : kFns16u) all.push_back(f.exportName);
  for (const auto& f : kFns16s) all.push_back(f.exportName);
  for (const auto& f : kFns32f) all.push_back(f.exportName);
  ExpectChecks(PointersThenSizeChecks(all));
}

TEST_P(Luv, RowGeometry) {
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd}, {8, 0, false, Flush::kStart}, {12, 4, true, Flush::kStart}};
  const Pixels<uint16_t> in16 = RandomInput<uint16_t>(29, 4, 8);
  for (const auto& f : kFns16u) {
    for (const Geometry& g : geometries) {
      // The expected pixels are computed without the geometry: steps and placement must not change
      // a result. Width 29 is seven groups and one remaining pixel.
      EXPECT_TRUE(SamePixels(Convert3(f, in16, g), Expected(f, in16), in16)) << f.name;
    }
  }
  for (const auto& f : kFns32f) {
    const Pixels<float> in = FloatInput(IsForward(f.exportName), 29, 4, 9);
    for (const Geometry& g : geometries) {
      EXPECT_TRUE(SamePixels(Convert3(f, in, g), Expected(f, in), in)) << f.name;
    }
  }
}

// Steps: float C3 rows are byte steps used as given (a 6-byte step puts rows at
// odd element addresses), the float AC4 inverse and 16-bit rows drop a step's
// remainder in whole elements.
TEST(LuvSteps, ByteAndElementSteps) {
  std::vector<uint8_t> src(64 * 4), dst(64 * 4, 0xAB);
  for (std::size_t k = 0; k < src.size(); ++k) src[k] = static_cast<uint8_t>(k * 37);
  std::vector<float> in(20, 0.25f), out(20, 0.0f);
  for (int k = 0; k < 20; ++k) in[k] = 0.02f * k;
  // Two rows of one pixel, 14 bytes apart: the second row starts 3.5 floats on.
  ASSERT_EQ(zyliRGBToLUV_32f_C3R(in.data(), 14, out.data(), 14, {1, 2}), StatusOk);
  float p[3], q[3];
  // The second row is not aligned for float, so its values are copied out as bytes instead of
  // being read through a float pointer.
  std::memcpy(p, reinterpret_cast<const uint8_t*>(in.data()) + 14, sizeof p);
  // A row of one pixel has no group, so the remainder reference applies.
  FloatToLuv<false, false, false>(p, q);
  EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(out.data()) + 14, q, sizeof q));
  // 16-bit: a step of 7 bytes moves 3 elements.
  std::vector<uint16_t> s16(12), d16(15, 5);
  for (int k = 0; k < 12; ++k) s16[k] = static_cast<uint16_t>(5000 * k + 77);
  // 7 / 2 = 3 whole elements a row, so row y starts at element 3 * y and four rows use exactly the
  // 12 source elements.
  ASSERT_EQ(zyliLUVToRGB_16u_C3R(s16.data(), 7, d16.data(), 7, {1, 4}), StatusOk);
  for (int y = 0; y < 4; ++y) {
    uint16_t want[3];
    LuvToWords<uint16_t, false>(&s16[3 * y], want);
    EXPECT_EQ(0, std::memcmp(&d16[3 * y], want, sizeof want)) << "row " << y;
  }
}

// Runs the Luv tests for each target. LuvChecks and LuvSteps are plain tests outside this
// instantiation.
ZYL_INSTANTIATE_PER_TARGET(Luv);

}  // namespace
}  // namespace zyl::test
