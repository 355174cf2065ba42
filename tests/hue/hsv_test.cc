// RGB to HSV and back, all eight functions: each rule against a reference written from the
// model's formulas (every 8-bit input, in groups and in the per-pixel remainder; random rows and
// every hue code for 16-bit), the documented values, argument checks, steps, in-place use and
// rounding modes, on every compiled vector target; the 8-bit and 16-bit results against the
// textbook model in double.
#include <algorithm>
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

// The reciprocal estimate: 1/d correctly rounded with its 11 lowest significand bits cleared.
float RecipEstimate(float d) {
  float q = 1.0f / d;
  uint32_t b;
  std::memcpy(&b, &q, sizeof b);
  b &= ~uint32_t{0x7FF};
  std::memcpy(&q, &b, sizeof q);
  return q;
}

int Near(float v) { return static_cast<int>(std::nearbyint(v)); }

// 8-bit forward. kGroupTies: the vector groups' masks (red if R = V; green if G = V and not red;
// blue if B = V and not green; blue before green before red); else the remainder's sequence of
// tests in which each later match replaces the earlier.
template <bool kGroupTies>
void ToHsv8(const uint8_t* in, uint8_t* out) {
  const int r = in[0], g = in[1], b = in[2];
  const int v = std::max({r, g, b}), delta = v - std::min({r, g, b});
  out[2] = static_cast<uint8_t>(v);
  if (v == 0 || delta == 0) {
    out[0] = out[1] = 0;
    return;
  }
  out[1] = static_cast<uint8_t>(Near((RecipEstimate(float(v)) * float(delta)) * 255.0f));
  const float q = RecipEstimate(float(delta));
  const float kR = q * float(v - r), kG = q * float(v - g), kB = q * float(v - b);
  const float red = kB - kG, green = (kR - kB) + 2, blue = (kG - kR) + 4;
  float h;
  if (kGroupTies) {
    const bool isRed = r == v, isGreen = g == v && !isRed, isBlue = b == v && !isGreen;
    h = isBlue ? blue : isGreen ? green : red;
  } else {
    h = red;
    if (g == v) h = green;
    if (b == v) h = blue;
  }
  float codes = h * 42.5f;
  if (codes < 0) codes += 255;
  out[0] = static_cast<uint8_t>(Near(codes));
}

// 16-bit forward: true divisions, rounding by +0.5 and truncation.
void ToHsv16(const uint16_t* in, uint16_t* out) {
  const int r = in[0], g = in[1], b = in[2];
  const int v = std::max({r, g, b}), delta = v - std::min({r, g, b});
  out[2] = static_cast<uint16_t>(v);
  if (v == 0 || delta == 0) {
    out[0] = out[1] = 0;
    return;
  }
  out[1] = static_cast<uint16_t>(std::trunc(0.5f + 65535.0f * (float(delta) / float(v))));
  const float rd = 1.0f / float(delta);
  const float cr = float(v - r) * rd, cg = float(v - g) * rd, cb = float(v - b) * rd;
  float h = b == v ? (4 - cr) + cg : g == v ? (cr + 2) - cb : cb - cg;
  if (h + 1.1920929e-7f < 0) h += 6;
  out[0] = static_cast<uint16_t>(std::trunc(0.5f + (65535.0f * h) / 6));
}

// Inverse, both types.
template <typename T>
void ToRgb(const T* in, T* out) {
  constexpr int kTop = sizeof(T) == 1 ? 255 : 65535;
  const int hc = in[0], sc = in[1], vc = in[2];
  if (sc == 0) {
    out[0] = out[1] = out[2] = static_cast<T>(vc);
    return;
  }
  const float k = sizeof(T) == 1 ? 1.4117647f : 0.005493248f;
  const float u = sizeof(T) == 1 ? 0.003921569f : 1.5259022e-5f;
  const float h = (float(hc == kTop ? 0 : hc) * 0.016666668f) * k;
  const int i = static_cast<int>(h);
  const float f = h - float(i), v = float(vc);
  const float vs = v * (float(sc) * u), fvs = f * vs;
  const int p = Near(v - vs), q = Near(v - fvs), t = Near((v - vs) + fvs);
  const int table[6][3] = {{vc, t, p}, {q, vc, p}, {p, vc, t}, {p, q, vc}, {t, p, vc}, {vc, p, q}};
  for (int c = 0; c < 3; ++c) out[c] = static_cast<T>(table[i][c]);
}

const Fn<uint8_t> kFns8[] = {
    {"RgbToHsv8uC3", "zyliRGBToHSV_8u_C3R", 4, ToHsv8<true>, ToHsv8<false>},
    {"RgbToHsv8uAC4", "zyliRGBToHSV_8u_AC4R", 4, ToHsv8<true>, ToHsv8<false>},
    {"HsvToRgb8uC3", "zyliHSVToRGB_8u_C3R", 0, ToRgb<uint8_t>, ToRgb<uint8_t>},
    {"HsvToRgb8uAC4", "zyliHSVToRGB_8u_AC4R", 0, ToRgb<uint8_t>, ToRgb<uint8_t>},
};
const Fn<uint16_t> kFns16[] = {
    {"RgbToHsv16uC3", "zyliRGBToHSV_16u_C3R", 0, ToHsv16, ToHsv16},
    {"RgbToHsv16uAC4", "zyliRGBToHSV_16u_AC4R", 0, ToHsv16, ToHsv16},
    {"HsvToRgb16uC3", "zyliHSVToRGB_16u_C3R", 0, ToRgb<uint16_t>, ToRgb<uint16_t>},
    {"HsvToRgb16uAC4", "zyliHSVToRGB_16u_AC4R", 0, ToRgb<uint16_t>, ToRgb<uint16_t>},
};

class Hsv : public PerTarget {};

TEST_P(Hsv, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(Hsv, RandomRows16u) { ExpectRandomRows(kFns16); }

// Rows with many ties between the largest channels and with gray and black pixels.
TEST_P(Hsv, TiesGrayAndBlack16u) {
  for (const auto& f : kFns16) {
    Pixels<uint16_t> in = RandomInput<uint16_t>(37, 3, 31);
    for (std::size_t k = 0; k < in.PixelCount(); ++k) {
      uint16_t* p = in.Pixel(k);
      switch (k % 5) {
        case 0:
          p[1] = p[0];
          break;
        case 1:
          p[2] = p[0];
          break;
        case 2:
          p[2] = p[1];
          break;
        case 3:
          p[0] = p[1] = p[2];
          break;
        default:
          p[0] = p[1] = p[2] = 0;
          break;
      }
    }
    EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
  }
}

// Every H code with a few S and V codes, for the 16-bit inverse (the sextant index stays below 6).
TEST_P(Hsv, EveryHueCode16u) {
  Pixels<uint16_t> in(65536, 3, 3);
  const uint16_t sv[3][2] = {{65535, 65535}, {1, 40000}, {32768, 777}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 65536; ++x) {
      const uint16_t p[3] = {static_cast<uint16_t>(x), sv[y][0], sv[y][1]};
      std::memcpy(in.At(x, y), p, sizeof p);
    }
  }
  for (const auto& f : {kFns16[2], kFns16[3]}) {
    EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
  }
}

TEST_P(Hsv, RoundingModesAndFlushToZero) {
  ForEachFloatMode([] {
    for (const auto& f : kFns8) {
      const Pixels<uint8_t> in = RandomInput<uint8_t>(21, 2, 71);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns16) {
      const Pixels<uint16_t> in = RandomInput<uint16_t>(21, 2, 72);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// Converting in place (one buffer, equal steps) gives the image a separate buffer gets.
TEST_P(Hsv, InPlace) {
  for (const int width : {3, 4, 9, 33}) {
    std::vector<uint8_t> img(width * 3 * 2), copy;
    for (std::size_t k = 0; k < img.size(); ++k) img[k] = static_cast<uint8_t>(k * 37 + 11);
    std::vector<uint8_t> separate(img.size());
    ASSERT_EQ(zyliHSVToRGB_8u_C3R(img.data(), width * 3, separate.data(), width * 3, {width, 2}),
              StatusOk);
    ASSERT_EQ(zyliHSVToRGB_8u_C3R(img.data(), width * 3, img.data(), width * 3, {width, 2}),
              StatusOk);
    EXPECT_EQ(img, separate) << "width " << width;
    std::vector<uint16_t> img16(width * 4 * 2);
    for (std::size_t k = 0; k < img16.size(); ++k) img16[k] = static_cast<uint16_t>(k * 4099 + 5);
    std::vector<uint16_t> separate16(img16);
    ASSERT_EQ(
        zyliRGBToHSV_16u_AC4R(img16.data(), width * 8, separate16.data(), width * 8, {width, 2}),
        StatusOk);
    ASSERT_EQ(zyliRGBToHSV_16u_AC4R(img16.data(), width * 8, img16.data(), width * 8, {width, 2}),
              StatusOk);
    EXPECT_EQ(img16, separate16) << "width " << width;
  }
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input

class HsvExhaustive : public PerExport {};

TEST_P(HsvExhaustive, EveryInputInGroups) { ExpectEveryInput(RowFor(kFns8, GetParam()), true); }
TEST_P(HsvExhaustive, EveryInputInTheRemainder) {
  const Fn<uint8_t>& f = RowFor(kFns8, GetParam());
  if (f.block == 0) GTEST_SKIP() << "one rule for the whole row";
  ExpectEveryInput(f, false);
}

ZYL_INSTANTIATE_PER_ROW(HsvExhaustive, kFns8);

// ---------------------------------------------------------------------------------------------
// Documented values

const ValueCase<uint8_t> kValues8[] = {
    {"zyliRGBToHSV_8u_C3R", 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"zyliRGBToHSV_8u_AC4R", 5, {99, 99, 99}, {0, 0, 99}, {0, 0, 99}},
    // Yellow-like R = G > B: the red formula in groups, the green formula in the remainder.
    {"zyliRGBToHSV_8u_C3R", 5, {200, 200, 10}, {42, 242, 200}, {43, 242, 200}},
    {"zyliHSVToRGB_8u_C3R", 5, {123, 0, 77}, {77, 77, 77}, {77, 77, 77}},
    // H = 255 converts like H = 0; H = 254 is sextant 5.
    {"zyliHSVToRGB_8u_C3R", 5, {255, 200, 180}, {180, 39, 39}, {180, 39, 39}},
    {"zyliHSVToRGB_8u_AC4R", 5, {0, 200, 180}, {180, 39, 39}, {180, 39, 39}},
    {"zyliHSVToRGB_8u_C3R", 5, {254, 255, 255}, {255, 0, 6}, {255, 0, 6}},
};
const ValueCase<uint16_t> kValues16[] = {
    {"zyliRGBToHSV_16u_C3R", 3, {65535, 0, 0}, {0, 65535, 65535}, {0, 65535, 65535}},
    // Pure blue: 4 sextants, truncate(0.5 + 4·65535/6).
    {"zyliRGBToHSV_16u_C3R", 3, {0, 0, 65535}, {43690, 65535, 65535}, {43690, 65535, 65535}},
    // R = B = V > G takes the blue formula: 4 + cg = 5 sextants.
    {"zyliRGBToHSV_16u_AC4R", 3, {60000, 0, 60000}, {54613, 65535, 60000}, {54613, 65535, 60000}},
    {"zyliRGBToHSV_16u_C3R", 3, {4321, 4321, 4321}, {0, 0, 4321}, {0, 0, 4321}},
    {"zyliHSVToRGB_16u_C3R", 3, {9999, 0, 31234}, {31234, 31234, 31234}, {31234, 31234, 31234}},
    {"zyliHSVToRGB_16u_AC4R", 3, {65535, 65535, 65535}, {65535, 0, 0}, {65535, 0, 0}},
    {"zyliHSVToRGB_16u_AC4R", 3, {0, 65535, 65535}, {65535, 0, 0}, {65535, 0, 0}},
};

TEST_P(Hsv, DocumentedValues) {
  ExpectValues(kFns8, kValues8);
  ExpectValues(kFns16, kValues16);
}

ZYL_INSTANTIATE_PER_TARGET(Hsv);

// ---------------------------------------------------------------------------------------------
// Against the textbook model in double: S and H within one code (H on the circle) for 8-bit over a
// dense grid; H and S within one code for 16-bit, and the 16-bit round trip within a few codes.

void TextbookHsv(double r, double g, double b, double top, double out[3]) {
  const double v = std::max({r, g, b}), d = v - std::min({r, g, b});
  out[2] = v;
  if (v == 0 || d == 0) {
    out[0] = out[1] = 0;
    return;
  }
  out[1] = d / v * top;
  double h = r == v ? (g - b) / d : g == v ? 2 + (b - r) / d : 4 + (r - g) / d;
  if (h < 0) h += 6;
  out[0] = h / 6 * top;
}

TEST(HsvModel, EightBitNearTheTextbookFormulas) {
  constexpr int kSteps = 52;  // codes 0, 5, ..., 255 in each channel
  Pixels<uint8_t> rgb(kSteps * kSteps, kSteps, 3);
  for (int y = 0; y < kSteps; ++y) {
    for (int x = 0; x < kSteps * kSteps; ++x) {
      uint8_t* p = rgb.At(x, y);
      p[0] = static_cast<uint8_t>(5 * (x / kSteps));
      p[1] = static_cast<uint8_t>(5 * (x % kSteps));
      p[2] = static_cast<uint8_t>(5 * y);
    }
  }
  for (const auto& f : {kFns8[0], kFns8[1]}) {
    const Pixels<uint8_t> hsv = Convert3(f, rgb);
    double worst[3] = {0, 0, 0};
    for (std::size_t k = 0; k < rgb.PixelCount(); ++k) {
      const uint8_t* p = rgb.Pixel(k);
      double want[3];
      TextbookHsv(p[0], p[1], p[2], 255, want);
      for (int c = 0; c < 3; ++c) {
        double e = std::fabs(hsv.Pixel(k)[c] - want[c]);
        if (c == 0) e = std::min(e, 255 - e);  // codes 0 and 255 are the same hue
        worst[c] = std::max(worst[c], e);
      }
    }
    EXPECT_LE(worst[0], 1.0) << f.name;
    EXPECT_LE(worst[1], 1.0) << f.name;
    EXPECT_EQ(worst[2], 0.0) << f.name;
  }
}

// The round trip of 16-bit colours comes back within a few codes.
TEST(HsvModel, SixteenBitRoundTrip) {
  const Pixels<uint16_t> rgb = RandomInput<uint16_t>(64, 8, 5);
  const Pixels<uint16_t> hsv = Convert3(kFns16[0], rgb);
  const Pixels<uint16_t> back = Convert3(kFns16[2], hsv);
  for (std::size_t k = 0; k < rgb.PixelCount(); ++k) {
    double want[3];
    TextbookHsv(rgb.Pixel(k)[0], rgb.Pixel(k)[1], rgb.Pixel(k)[2], 65535, want);
    double e = std::fabs(hsv.Pixel(k)[0] - want[0]);
    EXPECT_LE(std::min(e, 65536 - e), 1.0) << k;
    EXPECT_LE(std::fabs(hsv.Pixel(k)[1] - want[1]), 1.0) << k;
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(back.Pixel(k)[c] - rgb.Pixel(k)[c]), 3) << k << " channel " << c;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Checks and steps

TEST(HsvChecks, PointersThenSizeAndNoStep) {
  std::vector<const char*> all = ExportNamesOf(kFns8);
  for (const auto& f : kFns16) all.push_back(f.exportName);
  ExpectChecks({
      {all, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {all, Change().NullDst().Size(4, -1), StatusNullPointerError},
      {all, Change().Size(0, 4), StatusSizeError},
      {all, Change().Size(4, 0), StatusSizeError},
      {all, Change().Size(INT_MIN, INT_MIN), StatusSizeError},
      {all, Change().SrcStep(0).DstStep(-5), StatusOk},
  });
}

// A step of 9 bytes moves a 16-bit image 4 elements.
TEST(HsvSteps, OddByteStepsDropTheirLastByte) {
  std::vector<uint16_t> src(4 * 4), dst(4 * 4 + 3, 5);
  for (int k = 0; k < 16; ++k) src[k] = static_cast<uint16_t>(4000 * k + 9);
  ASSERT_EQ(zyliRGBToHSV_16u_C3R(src.data(), 9, dst.data(), 9, {1, 4}), StatusOk);
  for (int y = 0; y < 4; ++y) {
    uint16_t want[3];
    ToHsv16(&src[4 * y], want);
    EXPECT_EQ(0, std::memcmp(&dst[4 * y], want, sizeof want)) << "row " << y;
  }
}

}  // namespace
}  // namespace zyl::test
