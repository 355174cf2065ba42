// RGB to CIE XYZ and back, all sixteen functions: each form against a reference written from the
// matrices (all 2^24 inputs for 8-bit, block and finishing forms; dense random rows with special
// values for 16-bit and float), the documented values, argument checks, alpha and steps, on every
// compiled vector target.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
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

const float kToXyz[3][3] = {{0.412453f, 0.35758f, 0.180423f},
                            {0.212671f, 0.71516f, 0.072169f},
                            {0.019334f, 0.119193f, 0.950227f}};
// The rows sum to about 1.2048, 0.9483 and 0.9089, so an input of three ones gives an R that must
// be clamped while G and B stay below 1. On the byte scale the same sums give 307, 241 and 231,
// hence the 255, 241, 231 in kValues8.
const float kToRgb[3][3] = {{3.240479f, -1.53715f, -0.498535f},
                            {-0.969256f, 1.875991f, 0.041556f},
                            {0.055648f, -0.204043f, 1.057311f}};

// (a·p0 + b·p1) + c·p2, each operation in float32.
float Row(const float (&m)[3], float p0, float p1, float p2) {
  // The grouping is part of the reference. Float addition is not associative, so adding the third
  // product earlier can change the last bit, and the truncation in Matrix16 can turn that into a
  // whole integer step.
  return (m[0] * p0 + m[1] * p1) + m[2] * p2;
}

// Only Z is limited to 0..1; X and Y pass through, negative values included. A NaN in any channel
// therefore gives NaN in X and Y but 0 in Z. For inputs in 0..1 only Z can clearly pass 1, as its
// weights sum to 1.088754.
void ToXyz32f(const float* p, float* out) {
  out[0] = Row(kToXyz[0], p[0], p[1], p[2]);
  out[1] = Row(kToXyz[1], p[0], p[1], p[2]);
  float z = Row(kToXyz[2], p[0], p[1], p[2]);
  if (!(z > 0.0f)) z = 0.0f;  // the maximum with 0 first: NaN and -0 give +0
  if (z > 1.0f) z = 1.0f;
  out[2] = z;
}
// The NaN rule is the opposite of the one for Z in ToXyz32f: both comparisons are false for NaN,
// so v itself is returned. Negative zero also fails v < 0 and keeps its sign.
float ClampUnit(float v) {
  if (v < 0) return 0.0f;
  return 1.0f < v ? 1.0f : v;  // NaN passes through
}
// Each output reads all three inputs, so one NaN channel makes the whole pixel NaN. For the same
// reason out must not overlap p.
void ToRgb32f(const float* p, float* out) {
  for (int c = 0; c < 3; ++c) out[c] = ClampUnit(Row(kToRgb[c], p[0], p[1], p[2]));
}

// 16-bit: channels as u (16s: s + 32768), truncated, offset back, saturated.
template <typename T, const float (&kM)[3][3]>
void Matrix16(const T* p, T* out) {
  // The offset maps -32768..32767 onto 0..65535, so signed and unsigned images share one matrix
  // rule.
  const int64_t off = std::is_signed_v<T> ? 32768 : 0;
  // Values up to 65535 fit float32's 24-bit significand, so these conversions are exact and
  // rounding happens only inside Row.
  const float u0 = static_cast<float>(p[0] + off), u1 = static_cast<float>(p[1] + off),
              u2 = static_cast<float>(p[2] + off);
  for (int c = 0; c < 3; ++c) {
    // Truncation has to come before the offset is removed: 100.7 gives 100 - 32768 = -32668,
    // whereas truncating -32667.3 would give -32667. Saturation comes last because the matrices
    // can leave the range: signed white has Z 71351 - 32768 = 38583, stored as 32767.
    out[c] = Saturate<T>(static_cast<int64_t>(std::trunc(Row(kM[c], u0, u1, u2))) - off);
  }
}

// No rounding term is added before the division, so a sum just short of a whole value drops to the
// one below.
template <int kShift, const int64_t (&kM)[3][3]>
void Fixed8(const uint8_t* p, uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    out[c] = Saturate<uint8_t>(
        FloorDiv(kM[c][0] * p[0] + kM[c][1] * p[1] + kM[c][2] * p[2], int64_t{1} << kShift));
  }
}

// The Y row sums to exactly 32768, so a grey input keeps its value as Y: 255 stays 255 and 128
// stays 128.
const int64_t kForwardQ15[3][3] = {{13515, 11717, 5912}, {6969, 23434, 2365}, {634, 3906, 31137}};
// These weights are kToXyz times 65536, truncated. The Y row sums to 65534, so white gives 255 *
// 65534 / 65536 = 254.99, stored as 254, and grey 128 gives 127.
const int64_t kForwardQ16[3][3] = {
    {27030, 23434, 11824}, {13937, 46868, 4729}, {1267, 7811, 62274}};
// Not simply the 16-bit weights divided by 8 and rounded: -100738 / 8 is -12592.25, but the entry
// here is -12591. Do not regenerate one table from the other.
const int64_t kInverseQ13[3][3] = {{26546, -12591, -4083}, {-7939, 15368, 340}, {456, -1671, 8661}};
// White gives 255, 241, 231 with either inverse table, so it cannot tell the two forms apart.
const int64_t kInverseQ16[3][3] = {
    {212368, -100738, -32671}, {-63521, 122944, 2723}, {3646, -13372, 69291}};

// ---------------------------------------------------------------------------------------------
// The sixteen functions

const Fn<uint8_t> kFns8[] = {
    {"RgbToXyz8uC3", "zyliRGBToXYZ_8u_C3R", 8, Fixed8<15, kForwardQ15>, Fixed8<16, kForwardQ16>},
    {"RgbToXyz8uAC4", "zyliRGBToXYZ_8u_AC4R", 4, Fixed8<15, kForwardQ15>, Fixed8<16, kForwardQ16>},
    {"XyzToRgb8uC3", "zyliXYZToRGB_8u_C3R", 8, Fixed8<13, kInverseQ13>, Fixed8<16, kInverseQ16>},
    {"XyzToRgb8uAC4", "zyliXYZToRGB_8u_AC4R", 4, Fixed8<13, kInverseQ13>, Fixed8<16, kInverseQ16>},
};
// Both rule slots hold the same function, so the expected value does not depend on a pixel's
// position. DocumentedValues picks rows of this table and the next two by index, so keep their
// order.
const Fn<uint16_t> kFns16u[] = {
    {"RgbToXyz16uC3", "zyliRGBToXYZ_16u_C3R", 0, Matrix16<uint16_t, kToXyz>,
     Matrix16<uint16_t, kToXyz>},
    {"RgbToXyz16uAC4", "zyliRGBToXYZ_16u_AC4R", 0, Matrix16<uint16_t, kToXyz>,
     Matrix16<uint16_t, kToXyz>},
    {"XyzToRgb16uC3", "zyliXYZToRGB_16u_C3R", 0, Matrix16<uint16_t, kToRgb>,
     Matrix16<uint16_t, kToRgb>},
    {"XyzToRgb16uAC4", "zyliXYZToRGB_16u_AC4R", 0, Matrix16<uint16_t, kToRgb>,
     Matrix16<uint16_t, kToRgb>},
};
const Fn<int16_t> kFns16s[] = {
    {"RgbToXyz16sC3", "zyliRGBToXYZ_16s_C3R", 0, Matrix16<int16_t, kToXyz>,
     Matrix16<int16_t, kToXyz>},
    {"RgbToXyz16sAC4", "zyliRGBToXYZ_16s_AC4R", 0, Matrix16<int16_t, kToXyz>,
     Matrix16<int16_t, kToXyz>},
    {"XyzToRgb16sC3", "zyliXYZToRGB_16s_C3R", 0, Matrix16<int16_t, kToRgb>,
     Matrix16<int16_t, kToRgb>},
    {"XyzToRgb16sAC4", "zyliXYZToRGB_16s_AC4R", 0, Matrix16<int16_t, kToRgb>,
     Matrix16<int16_t, kToRgb>},
};
const Fn<float> kFns32f[] = {
    {"RgbToXyz32fC3", "zyliRGBToXYZ_32f_C3R", 0, ToXyz32f, ToXyz32f},
    {"RgbToXyz32fAC4", "zyliRGBToXYZ_32f_AC4R", 0, ToXyz32f, ToXyz32f},
    {"XyzToRgb32fC3", "zyliXYZToRGB_32f_C3R", 0, ToRgb32f, ToRgb32f},
    {"XyzToRgb32fAC4", "zyliXYZToRGB_32f_AC4R", 0, ToRgb32f, ToRgb32f},
};

class Xyz : public PerTarget {};

TEST_P(Xyz, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(Xyz, RandomRows16u) { ExpectRandomRows(kFns16u); }
TEST_P(Xyz, RandomRows16s) { ExpectRandomRows(kFns16s); }
TEST_P(Xyz, RandomRows32fWithSpecialValues) { ExpectRandomRows(kFns32f); }

// Truncation does not depend on the rounding mode, but the float products and sums do; the
// outputs follow the reference under every mode and with flush-to-zero and denormals-are-zero.
TEST_P(Xyz, RoundingModesAndFlushToZero) {
  // The reference is computed inside the callback too, so that its float operations run under the
  // same mode as the function under test.
  ForEachFloatMode([] {
    for (const auto& f : kFns16u) {
      const Pixels<uint16_t> in = RandomInput<uint16_t>(21, 2, 41);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns32f) {
      const Pixels<float> in = RandomInput<float>(21, 2, 42);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input, in blocks (4096-pixel rows) and in the finishing run (rows narrower than a
// block).

class XyzExhaustive : public PerExport {};

// Blocks and finishing runs use different weights, so each needs its own pass over all colours.
TEST_P(XyzExhaustive, EveryInputInBlocks) { ExpectEveryInput(RowFor(kFns8, GetParam()), true); }
TEST_P(XyzExhaustive, EveryInputInTheFinishingRun) {
  ExpectEveryInput(RowFor(kFns8, GetParam()), false);
}

// Only the 8-bit table is run this way: three 16-bit channels would already mean 2^48 inputs.
ZYL_INSTANTIATE_PER_ROW(XyzExhaustive, kFns8);

// ---------------------------------------------------------------------------------------------
// Documented values

const ValueCase<uint8_t> kValues8[] = {
    // White: Y 255 in blocks, 254 in the finishing run; nine pixels are eight block pixels and
    // one finishing pixel, a single pixel is all finishing run.
    {"zyliRGBToXYZ_8u_C3R", 9, {255, 255, 255}, {242, 255, 255}, {242, 254, 255}},
    {"zyliRGBToXYZ_8u_C3R", 1, {255, 255, 255}, {242, 254, 255}, {242, 254, 255}},
    {"zyliRGBToXYZ_8u_AC4R", 5, {255, 255, 255}, {242, 255, 255}, {242, 254, 255}},
    {"zyliRGBToXYZ_8u_C3R", 9, {128, 128, 128}, {121, 128, 139}, {121, 127, 139}},
    {"zyliXYZToRGB_8u_C3R", 9, {255, 255, 255}, {255, 241, 231}, {255, 241, 231}},
    {"zyliXYZToRGB_8u_AC4R", 5, {255, 255, 255}, {255, 241, 231}, {255, 241, 231}},
};

TEST_P(Xyz, DocumentedValues) {
  ExpectValues(kFns8, kValues8);

  // The Y weights sum to 1, which leaves no slack: a float result slightly under 65535 would
  // truncate to 65534. Z reaches 71351 and must saturate.
  Pixels<uint16_t> white16(5, 1, 3, 65535);
  const Pixels<uint16_t> xyz16 = Convert3(kFns16u[0], white16);
  EXPECT_EQ(xyz16.At(4, 0)[1], 65535);
  EXPECT_EQ(xyz16.At(4, 0)[2], 65535);
  const Pixels<int16_t> black16s = Convert3(kFns16s[0], Pixels<int16_t>(5, 1, 3, -32768));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(black16s.At(0, 0)[c], -32768);
  const Pixels<int16_t> white16s = Convert3(kFns16s[1], Pixels<int16_t>(5, 1, 3, 32767));
  EXPECT_EQ(white16s.At(4, 0)[1], 32767);
  EXPECT_EQ(white16s.At(4, 0)[2], 32767);

  const Pixels<float> white = Convert3(kFns32f[0], Pixels<float>(5, 1, 3, 1.0f));
  // X is compared with a tolerance because its decimal value has no exact float form; Y and Z must
  // be exactly 1.
  EXPECT_NEAR(white.At(4, 0)[0], 0.950456, 1e-6);
  EXPECT_EQ(white.At(4, 0)[1], 1.0f);
  EXPECT_EQ(white.At(4, 0)[2], 1.0f);  // clamped from 1.088754
  const Pixels<float> negative = Convert3(kFns32f[0], Pixels<float>(5, 1, 3, -0.5f));
  EXPECT_LT(negative.At(0, 0)[0], 0.0f);
  EXPECT_LT(negative.At(0, 0)[1], 0.0f);
  EXPECT_EQ(negative.At(0, 0)[2], 0.0f);
  // Only the middle channel of pixel 3 is NaN, yet all its outputs must be. Pixel 0 of the same
  // row shows that the NaN does not spread to a neighbour.
  Pixels<float> nan(5, 1, 3, 0.5f);
  nan.At(3, 0)[1] = std::nanf("");
  const Pixels<float> rgb = Convert3(kFns32f[2], nan);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::isnan(rgb.At(3, 0)[c])) << c;
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(rgb.At(0, 0)[c], 0.0f);
    EXPECT_LE(rgb.At(0, 0)[c], 1.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// Checks, alpha, steps

TEST(XyzChecks, OrderOfChecks) {
  // Names are gathered from the tables, so a function added to one of them gets the argument
  // checks as well.
  std::vector<const char*> all;
  for (const auto& f : kFns8) all.push_back(f.exportName);
  for (const auto& f : kFns16u) all.push_back(f.exportName);
  for (const auto& f : kFns16s) all.push_back(f.exportName);
  for (const auto& f : kFns32f) all.push_back(f.exportName);
  ExpectChecks(PointersThenSizeChecks(all));
}

TEST_P(Xyz, AlphaAndRowGeometry) {
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd}, {8, 0, false, Flush::kStart}, {12, 4, true, Flush::kStart}};
  const Pixels<int16_t> in = RandomInput<int16_t>(29, 4, 8);
  for (const auto& f : kFns16s) {
    // The two calls differ only in their last argument, which must not show in the result.
    EXPECT_TRUE(SamePixels(Convert3(f, in, {}, 1), Convert3(f, in, {}, 2))) << f.name;
    for (const Geometry& g : geometries) {
      EXPECT_TRUE(SamePixels(Convert3(f, in, g), Expected(f, in), in)) << f.name;
    }
  }
  // 29 pixels are three blocks of 8 and five left over, or seven blocks of 4 and one left over, so
  // both 8-bit rules run in every geometry.
  const Pixels<uint8_t> in8 = RandomInput<uint8_t>(29, 4, 9);
  for (const auto& f : kFns8) {
    for (const Geometry& g : geometries) {
      EXPECT_TRUE(SamePixels(Convert3(f, in8, g), Expected(f, in8), in8)) << f.name;
    }
  }
}

// A step of 7 bytes moves a 16-bit image 3 elements.
TEST(XyzSteps, OddByteStepsDropTheirLastByte) {
  // Rows are expected at elements 0, 3, 6 and 9. The three extra elements make dst 30 bytes long,
  // enough even for rows spaced a full 7 bytes apart, which would end at byte 27.
  std::vector<int16_t> src(3 * 4), dst(3 * 4 + 3, 5);
  for (int k = 0; k < 12; ++k) src[k] = static_cast<int16_t>(5000 * k - 30000);
  ASSERT_EQ(zyliXYZToRGB_16s_C3R(src.data(), 7, dst.data(), 7, {1, 4}), StatusOk);
  for (int y = 0; y < 4; ++y) {
    int16_t want[3];
    Matrix16<int16_t, kToRgb>(&src[3 * y], want);
    EXPECT_EQ(0, std::memcmp(&dst[3 * y], want, sizeof(want))) << "row " << y;
  }
}

// XyzChecks and XyzSteps are plain tests outside this instantiation, so they do not repeat per
// target through it.
ZYL_INSTANTIATE_PER_TARGET(Xyz);

}  // namespace
}  // namespace zyl::test
