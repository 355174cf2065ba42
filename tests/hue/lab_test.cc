// RGB and BGR to CIE Lab and back, all eighteen functions: pixel-order float
// and 8-bit rows, the 8-bit/16-bit pair and the float and double planes against
// references written from the formulas, on rows of widths 1..70 and every
// compiled target; every 8-bit input; the documented values; argument checks
// (the planar entries' own order); the one-row case of the planar inverse; the
// guarded sweep of the planar entries.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hue/cie_reference.h"
#include "hue/cube_root.h"
#include "support/check_order.h"
#include "support/exhaustive.h"
#include "support/guarded_sweep.h"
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
using cie_ref::Dot;
using cie_ref::F3;

// ---------------------------------------------------------------------------------------------
// References

F3 FloatToLab(float r, float g, float b, bool clampToOne) {
  // X and Z are scaled by the reciprocals of the white point's 0.950456 and 1.0887539, so that
  // white comes out near 1 on all three axes. Y needs no factor because its white value is 1.
  float tx = Dot(cie_ref::kToXyz[0], r, g, b) * 1.0521265f;
  float ty = Dot(cie_ref::kToXyz[1], r, g, b);
  float tz = Dot(cie_ref::kToXyz[2], r, g, b) * 0.9184812f;
  // The limit is applied after the matrix, to X, Y and Z and not to R, G and B. Only the planar
  // float reference asks for it; the pixel-order references pass false and let values above 1
  // through. There is no lower limit here.
  if (clampToOne) {
    if (tx > 1) tx = 1;
    if (ty > 1) ty = 1;
    if (tz > 1) tz = 1;
  }
  // The last argument is the number of series terms. The float and 16-bit references use 8, the
  // 8-bit one uses 4, and the count must match the rule being tested because it changes the low
  // bits of the result.
  return cie_ref::LabOfNormalised(tx, ty, tz, 8);
}
F3 LabToFloat(float l, float a, float b) {
  // The three constants are the white point itself, undoing the scaling in FloatToLab.
  return cie_ref::XyzToRgb(cie_ref::LabToXyzScaled(l, a, b, 0.950456f, 1.0f, 1.0887539f));
}

template <bool kSwap>
void Float32ToLab(const float* p, float* out) {
  // With kSwap the pixel is stored B, G, R, so elements 0 and 2 trade places on reading. The L, a,
  // b output keeps its order.
  const F3 v = FloatToLab(kSwap ? p[2] : p[0], p[1], kSwap ? p[0] : p[2], false);
  out[0] = v.a, out[1] = v.b, out[2] = v.c;
}
template <bool kSwap>
void LabToFloat32(const float* p, float* out) {
  const F3 v = LabToFloat(p[0], p[1], p[2]);
  // In the inverse the swap is on the output side: blue goes to element 0 when kSwap is set.
  out[0] = kSwap ? v.c : v.a, out[1] = v.b, out[2] = kSwap ? v.a : v.c;
}

// 8-bit R, G, B codes to L, a, b (kTerms series terms).
F3 BytesToLab(float r, float g, float b, int terms) {
  // Each factor joins the white-point scale with the division by 255, so codes go into the matrix
  // unscaled: 0.0041259914 is about 1.0521265 / 255, and 0.003921569 is 1 / 255.
  return cie_ref::LabOfNormalised(Dot(cie_ref::kToXyz[0], r, g, b) * 0.0041259914f,
                                  Dot(cie_ref::kToXyz[1], r, g, b) * 0.003921569f,
                                  Dot(cie_ref::kToXyz[2], r, g, b) * 0.0036018905f, terms);
}
template <bool kSwap>
void Bytes8ToLab(const uint8_t* p, uint8_t* out) {
  const F3 v = BytesToLab(kSwap ? p[2] : p[0], p[1], kSwap ? p[0] : p[2], 4);
  // L from 0 to 100 is spread over 0 to 255 by the factor 2.55, and a and b are shifted by 128 so
  // that neutral colours sit at code 128. White has L = 100 and a = b = 0, giving 255, 128, 128.
  // Rounding comes before the clamp, and the clamp is what keeps the narrowing cast from wrapping.
  out[0] = static_cast<uint8_t>(Clamp(cie_ref::Nearest(v.a * 2.55f), 255));
  out[1] = static_cast<uint8_t>(Clamp(cie_ref::Nearest(v.b + 128.0f), 255));
  out[2] = static_cast<uint8_t>(Clamp(cie_ref::Nearest(v.c + 128.0f), 255));
}
void RgbCodes(const F3& xyz, int32_t c[3]) {
  // The XYZ values passed in must already be scaled to 255, since nothing here multiplies by it.
  // Saturated Lab codes can lie outside the RGB cube, so each channel is rounded and then limited
  // to 0..255.
  const F3 rgb = cie_ref::XyzToRgb(xyz);
  c[0] = Clamp(cie_ref::Nearest(rgb.a), 255);
  c[1] = Clamp(cie_ref::Nearest(rgb.b), 255);
  c[2] = Clamp(cie_ref::Nearest(rgb.c), 255);
}
template <bool kSwap>
void LabToBytes8(const uint8_t* p, uint8_t* out) {
  int32_t c[3];
  // This reverses the code scales of Bytes8ToLab: 0.39215687 is 100 / 255, and a and b lose their
  // offset of 128. The white point is multiplied by 255 (0.950456 * 255 is about 242.366), so the
  // result is directly in 8-bit units.
  RgbCodes(cie_ref::LabToXyzScaled(p[0] * 0.39215687f, p[1] - 128.0f, p[2] - 128.0f, 242.366f,
                                   255.0f, 277.632f),
           c);
  out[0] = static_cast<uint8_t>(kSwap ? c[2] : c[0]);
  out[1] = static_cast<uint8_t>(c[1]);
  out[2] = static_cast<uint8_t>(kSwap ? c[0] : c[2]);
}
// BGR bytes to 16-bit L, a, b.
void BgrToLab16(const uint8_t* p, uint16_t* out) {
  // Element 2 is red in BGR order, hence the reversed arguments.
  const F3 v = BytesToLab(p[2], p[1], p[0], 8);
  // L uses 65535 / 100 as its scale. The a and b codes are the 8-bit ones times 255 and not 257,
  // so neutral is (0 + 128) * 255 = 32640, and the clamp is needed for a or b above about 129.
  out[0] = static_cast<uint16_t>(Clamp(cie_ref::Nearest(v.a * 655.35f), 65535));
  out[1] = static_cast<uint16_t>(Clamp(cie_ref::Nearest((v.b + 128.0f) * 255.0f), 65535));
  out[2] = static_cast<uint16_t>(Clamp(cie_ref::Nearest((v.c + 128.0f) * 255.0f), 65535));
}
void Lab16ToBgr(const uint16_t* p, uint8_t* out) {
  int32_t c[3];
  // The factor 0.003921569 is 1 / 255, the reverse of the scale in BgrToLab16: code 32640 becomes
  // 128, and subtracting 128 gives a neutral 0. L is multiplied by 100 / 65535.
  RgbCodes(cie_ref::LabToXyzScaled(p[0] * 0.0015259022f, p[1] * 0.003921569f - 128.0f,
                                   p[2] * 0.003921569f - 128.0f, 242.366f, 255.0f, 277.632f),
           c);
  out[0] = static_cast<uint8_t>(c[2]), out[1] = static_cast<uint8_t>(c[1]),
  out[2] = static_cast<uint8_t>(c[0]);
}

// Double planes, the float32 constants widened.
double Row64(const float (&m)[3], double p, double q, double r) {
  // The products are added strictly from left to right, because another order can round
  // differently in the last bits. Widening the float coefficients keeps their float rounding
  // error, which is why white gives L near 100.0000003 and not exactly 100.
  double s = static_cast<double>(m[0]) * p;
  s = s + static_cast<double>(m[1]) * q;
  return s + static_cast<double>(m[2]) * r;
}
double F64(double t) {
  // The threshold is the float value widened, not the double literal 0.008856, and equality
  // belongs to the linear segment. Negative inputs take that segment too, so the cube root is
  // reached only with positive values. The constant 0.1379... is 16 / 116.
  const double thr = static_cast<double>(0.008856f);
  if (t <= thr) return static_cast<double>(7.787f) * t + 0.13793103448275862;
  return CubeRoot64f(t);
}
void DoubleToLab(const double* p, double* out) {
  const double tx = Row64(cie_ref::kToXyz[0], p[0], p[1], p[2]) * 1.0521265327391165;
  const double ty = Row64(cie_ref::kToXyz[1], p[0], p[1], p[2]);
  const double tz = Row64(cie_ref::kToXyz[2], p[0], p[1], p[2]) * 0.9184811767477967;
  const double fx = F64(tx), fy = F64(ty), fz = F64(tz);
  // L picks its own branch from ty with the same threshold as F64. Below it L is a plain multiple
  // of ty, so black gives exactly 0 without subtracting 16 from a rounded product.
  out[0] =
      ty <= static_cast<double>(0.008856f) ? static_cast<double>(903.3f) * ty : 116.0 * fy - 16.0;
  out[1] = (fx - fy) * 500.0;
  out[2] = (fy - fz) * 200.0;
}
void LabToDouble(const double* p, double* out) {
  // The constants are 1/116, 1/500 and 1/200 in decimal form. The inverse cubes every value and
  // has no linear segment, so L = 0 does not return to black: fy is 16/116, its cube is about
  // 0.0026241, and that is the gray level the documented-value tests expect.
  const double fy = (16.0 + p[0]) * 0.008620689655172414;
  const double fx = 0.002 * p[1] + fy, fz = fy - 0.005 * p[2];
  const double x = fx * fx * fx * 0.9504560232162476, y = fy * fy * fy,
               z = 1.0887539386749268 * (fz * fz * fz);
  for (int c = 0; c < 3; ++c) out[c] = Row64(cie_ref::kToRgb[c], x, y, z);
}

// ---------------------------------------------------------------------------------------------
// Pixel-order functions of one element type

const Fn<float> kFns32f[] = {
    {"RgbToLab32f", "zyliRGBToLab_32f_C3R", 4, Float32ToLab<false>, Float32ToLab<false>},
    {"BgrToLab32f", "zyliBGRToLab_32f_C3R", 4, Float32ToLab<true>, Float32ToLab<true>},
    {"LabToRgb32f", "zyliLabToRGB_32f_C3R", 4, LabToFloat32<false>, LabToFloat32<false>},
    {"LabToBgr32f", "zyliLabToBGR_32f_C3R", 4, LabToFloat32<true>, LabToFloat32<true>},
};
// The number is the group size in pixels, followed by the reference for grouped pixels and the one
// for the remainder. Both are the same function here, so a pixel's result must not depend on its
// position in the row.
const Fn<uint8_t> kFns8[] = {
    {"RgbToLab8u", "zyliRGBToLab_8u_C3R", 4, Bytes8ToLab<false>, Bytes8ToLab<false>},
    {"BgrToLab8u", "zyliBGRToLab_8u_C3R", 4, Bytes8ToLab<true>, Bytes8ToLab<true>},
    {"LabToRgb8u", "zyliLabToRGB_8u_C3R", 4, LabToBytes8<false>, LabToBytes8<false>},
    {"LabToBgr8u", "zyliLabToBGR_8u_C3R", 4, LabToBytes8<true>, LabToBytes8<true>},
};

// A linear congruential generator modulo 2^32 that relies on unsigned wraparound. The state is
// advanced through the reference, so the number and order of calls decide all later values.
uint32_t Next(uint32_t& s) { return s = s * 1664525u + 1013904223u; }
// Dropping the low 8 bits leaves a 24-bit integer, which a float holds exactly, so the result is
// in [0, 1) and can never round up to 1.
float Uniform(uint32_t& s) { return static_cast<float>(Next(s) >> 8) / 16777216.0f; }

// Forward: R, G, B in [0, 1] with black, white and values near the threshold;
// inverse: L in [0, 100], a and b in [-128, 128).
Pixels<float> FloatInput(bool forward, int width, int height, uint32_t seed) {
  Pixels<float> p(width, height, 3);
  uint32_t s = seed * 2654435761u + 7;
  for (std::size_t k = 0; k < p.PixelCount(); ++k) {
    float* v = p.Pixel(k);
    // The kind selects a special pixel; values without a case below keep their independent random
    // channels.
    const uint32_t kind = Next(s) % 8;
    if (forward) {
      for (int c = 0; c < 3; ++c) v[c] = Uniform(s);
      if (kind == 0) v[0] = v[1] = v[2] = 0.0f;
      if (kind == 1) v[0] = v[1] = v[2] = 1.0f;
      // Gray levels from 0 up to 0.02 fall on both sides of the threshold 0.008856: 0.005 uses the
      // linear segment and 0.015 the cube root.
      if (kind == 2) v[0] = v[1] = v[2] = Uniform(s) * 0.02f;
    } else {
      v[0] = kind == 0 ? 0.0f : Uniform(s) * 100.0f;
      // The largest Uniform value times 256 is still below 256, so a and b stay below 128.
      v[1] = Uniform(s) * 256.0f - 128.0f;
      v[2] = Uniform(s) * 256.0f - 128.0f;
    }
  }
  return p;
}
bool IsForward(const char* exportName) {
  // The search is for the direction and not just for Lab: zyliRGBToLab_32f_C3R contains "ToLab",
  // while zyliLabToRGB_32f_C3R contains only "LabTo".
  return std::string(exportName).find("ToLab") != std::string::npos;
}

class Lab : public PerTarget {};

TEST_P(Lab, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(Lab, RandomRows32f) {
  for (const Fn<float>& f : kFns32f) {
    for (int width = 1; width <= 70; ++width) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      // The seed changes with the width, so each width gets different pixels, yet a failing width
      // can be repeated exactly.
      const Pixels<float> in = FloatInput(IsForward(f.exportName), width, 3, 300 + width);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in));
    }
  }
}

TEST_P(Lab, RoundingModesAndFlushToZero) {
  ForEachFloatMode([] {
    for (const auto& f : kFns8) {
      // A width of 23 is five groups of 4 and three pixels over, so both the grouped and the
      // remainder code run in every mode. The reference is computed inside the callback as well.
      const Pixels<uint8_t> in = RandomInput<uint8_t>(23, 2, 5);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    for (const auto& f : kFns32f) {
      const Pixels<float> in = FloatInput(IsForward(f.exportName), 23, 2, 7);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// The 8-bit/16-bit pair: rows of widths 1..70 (the vectors hold 8, 16 or 32
// pixels).
TEST_P(Lab, RandomRows8u16u) {
  // Widths 32 to 63 leave every possible remainder after one vector of 32 pixels, and 64 to 70
  // need a second vector.
  for (int width = 1; width <= 70; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    const Pixels<uint8_t> bgr = RandomPixels<uint8_t>(width, 3, 3, 500 + width);
    const Pixels<uint16_t> lab =
        Convert<uint16_t>(BuiltExport("zyliBGRToLab_8u16u_C3R"), bgr, {6, 0, true, Flush::kEnd});
    EXPECT_TRUE(
        SamePixels(lab,
                   MapPixels<uint16_t>(
                       bgr, 3, [](int, int, const uint8_t* p, uint16_t* o) { BgrToLab16(p, o); }),
                   bgr));
    const Pixels<uint16_t> codes = RandomPixels<uint16_t>(width, 3, 3, 600 + width);
    const Pixels<uint8_t> back = Convert<uint8_t>(BuiltExport("zyliLabToBGR_16u8u_C3R"), codes,
                                                  {3, 0, false, Flush::kStart});
    EXPECT_TRUE(
        SamePixels(back,
                   MapPixels<uint8_t>(
                       codes, 3, [](int, int, const uint16_t* p, uint8_t* o) { Lab16ToBgr(p, o); }),
                   codes));
  }
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input.

class LabExhaustive : public PerExport {};
// Only the grouped pass is run, because each row of kFns8 has one reference for both positions.
TEST_P(LabExhaustive, EveryInput) { ExpectEveryInput(RowFor(kFns8, GetParam()), true); }
ZYL_INSTANTIATE_PER_ROW(LabExhaustive, kFns8);

TEST(LabPairExhaustive, EveryBgrColourTo16u) {
  // Only this direction can be enumerated: three 8-bit codes make 2^24 colours, whereas the three
  // 16-bit codes of the inverse would make 2^48. The inverse is covered by random rows instead.
  ExpectEveryColour(BuiltExport("zyliBGRToLab_8u16u_C3R"), 4096, [](const Pixels<uint8_t>& in) {
    return MapPixels<uint16_t>(in, 3,
                               [](int, int, const uint8_t* p, uint16_t* o) { BgrToLab16(p, o); });
  });
}

// ---------------------------------------------------------------------------------------------
// Documented values

template <typename TIn, typename TOut>
void ExpectPixel(const char* exportName, const TIn (&in)[3], const TOut (&want)[3]) {
  SCOPED_TRACE(exportName);
  // Five equal pixels fill one group of 4 and leave one over, so for functions that work in fours
  // the expected value is checked in both positions.
  Pixels<TIn> src(5, 1, 3);
  for (int x = 0; x < 5; ++x) std::copy(in, in + 3, src.At(x, 0));
  const Pixels<TOut> out = Convert<TOut>(BuiltExport(exportName), src);
  for (int x = 0; x < 5; ++x) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out.At(x, 0)[c], want[c]) << "x " << x << " c " << c;
  }
}

TEST_P(Lab, DocumentedValues) {
  ExpectPixel<uint8_t, uint8_t>("zyliRGBToLab_8u_C3R", {0, 0, 0}, {0, 128, 128});
  ExpectPixel<uint8_t, uint8_t>("zyliRGBToLab_8u_C3R", {255, 255, 255}, {255, 128, 128});
  // The expected codes can be read back through the scales of Bytes8ToLab: 136 / 2.55 is an L of
  // about 53.3, 208 - 128 is a = 80 and 195 - 128 is b = 67.
  ExpectPixel<uint8_t, uint8_t>("zyliRGBToLab_8u_C3R", {255, 0, 0}, {136, 208, 195});
  ExpectPixel<uint8_t, uint8_t>("zyliRGBToLab_8u_C3R", {0, 255, 0}, {224, 42, 211});
  // In BGR order this pixel is pure blue, not red.
  ExpectPixel<uint8_t, uint8_t>("zyliBGRToLab_8u_C3R", {255, 0, 0}, {82, 207, 20});
  ExpectPixel<uint8_t, uint16_t>("zyliBGRToLab_8u16u_C3R", {0, 0, 0}, {0, 32640, 32640});
  ExpectPixel<uint8_t, uint16_t>("zyliBGRToLab_8u16u_C3R", {255, 255, 255}, {65535, 32640, 32640});
  // Lab black becomes code 1 and not 0, since the inverse gives 0.0026241 * 255, about 0.67, which
  // rounds up.
  ExpectPixel<uint8_t, uint8_t>("zyliLabToRGB_8u_C3R", {0, 128, 128}, {1, 1, 1});
  ExpectPixel<uint8_t, uint8_t>("zyliLabToBGR_8u_C3R", {255, 128, 128}, {255, 255, 255});
  const float g = 0.0026241f;
  const Pixels<float> zero =
      Convert<float>(BuiltExport("zyliLabToRGB_32f_C3R"), Pixels<float>(5, 1, 3, 0.0f));
  // Pixel 4 is the one left over after a group of four.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(zero.At(4, 0)[c], g, 1e-6f);
  // A luminance at the threshold takes the linear segment.
  Pixels<float> gray(5, 1, 3);
  for (int x = 0; x < 5; ++x) std::fill(gray.At(x, 0), gray.At(x, 0) + 3, 0.008856f);
  const Pixels<float> lab = Convert<float>(BuiltExport("zyliRGBToLab_32f_C3R"), gray);
  // The coefficients of the Y row need not add up to exactly 1 in float, so y can land slightly to
  // either side of the threshold. It is computed here to choose the matching formula below; the
  // two nearly meet at this point, both giving L close to 8.
  const float y = Dot(cie_ref::kToXyz[1], 0.008856f, 0.008856f, 0.008856f);
  EXPECT_NEAR(lab.At(0, 0)[0], y > 0.008856f ? 116 * std::cbrt(y) - 16 : 903.3f * y, 1e-4);
  EXPECT_NEAR(lab.At(0, 0)[0], 7.99962f, 2e-3f);
}

// ---------------------------------------------------------------------------------------------
// Planes

template <typename T>
struct PlaneFn {
  const char* name;
  Status(ZYL_CALL* plain)(const T* const[3], const int[3], T* const[3], const int[3], ImageSize);
  // The tests hand this entry an ImageSize as well, so that type has to remain convertible to
  // ImageSizeL.
  Status(ZYL_CALL* large)(const T* const[3], const int[3], T* const[3], const int[3], ImageSizeL);
};
// These four objects must stay at namespace scope: SweepPlanes takes them as reference template
// arguments, which need static storage.
const PlaneFn<float> kForward32f{"RgbToLab32f", zyliRGBToLab_32f_P3R, zyliRGBToLab_32f_P3R_L};
const PlaneFn<float> kInverse32f{"LabToRgb32f", zyliLabToRGB_32f_P3R, zyliLabToRGB_32f_P3R_L};
const PlaneFn<double> kForward64f{"RgbToLab64f", zyliRGBToLab_64f_P3R, zyliRGBToLab_64f_P3R_L};
const PlaneFn<double> kInverse64f{"LabToRgb64f", zyliLabToRGB_64f_P3R, zyliLabToRGB_64f_P3R_L};

template <typename T>
Image PlanesImage(int width, int height, const Geometry& g) {
  // Image measures its rows in bytes, so the width is multiplied by the element size. All three
  // planes have the same shape.
  const int rowBytes = width * static_cast<int>(sizeof(T));
  return Image({{rowBytes, height}, {rowBytes, height}, {rowBytes, height}}, g, sizeof(T));
}
template <typename T>
void WritePlanes(Image& img, const Pixels<T>& p) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Row is offset in bytes, so x is scaled by sizeof(T), and channel c of the interleaved
        // pixel goes to plane c.
        std::memcpy(img.plane(c).Row(y) + x * sizeof(T), p.At(x, y) + c, sizeof(T));
      }
    }
  }
}
template <typename T>
Pixels<T> ReadPlanes(Image& img, int width, int height) {
  Pixels<T> p(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        std::memcpy(p.At(x, y) + c, img.plane(c).Row(y) + x * sizeof(T), sizeof(T));
      }
    }
  }
  return p;
}

// Runs one entry on guarded planes and returns the result planes (checking the
// source unchanged and nothing outside the rows written).
template <typename T>
Pixels<T> RunPlanes(const PlaneFn<T>& f, bool large, const Pixels<T>& in, const Geometry& g) {
  Image src = PlanesImage<T>(in.width, in.height, g), dst = PlanesImage<T>(in.width, in.height, g);
  src.Fill(3);
  dst.Fill(4);
  WritePlanes(src, in);
  // The marks come after the input is written, since the checks below compare against the marked
  // state. Marking earlier would make the test's own writes look like changes by the function.
  src.Mark();
  dst.Mark();
  const int srcSteps[3] = {src.step(0), src.step(1), src.step(2)};
  const int dstSteps[3] = {dst.step(0), dst.step(1), dst.step(2)};
  const ImageSize size{in.width, in.height};
  const Status s = large ? f.large(src.ConstPlanes<T>(), srcSteps, dst.Planes<T>(), dstSteps, size)
                         : f.plain(src.ConstPlanes<T>(), srcSteps, dst.Planes<T>(), dstSteps, size);
  // EXPECT is required here because ASSERT macros can only be used in functions returning void.
  // After a failure the destination is still read and returned.
  EXPECT_EQ(s, StatusOk);
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  return ReadPlanes<T>(dst, in.width, in.height);
}

template <typename T, typename Rule>
Pixels<T> Reference(const Pixels<T>& in, Rule rule) {
  return MapPixels<T>(in, 3, [rule](int, int, const T* p, T* o) { rule(p, o); });
}

void FloatPlanesForward(const float* p, float* o) {
  // Passing true limits X, Y and Z to 1, which is where the planar float forward differs from the
  // pixel-order one: an input of 2, 2, 2 gives L = 100 and a = b = 0.
  const F3 v = FloatToLab(p[0], p[1], p[2], true);
  o[0] = v.a, o[1] = v.b, o[2] = v.c;
}
void FloatPlanesInverse(const float* p, float* o) {
  const F3 v = LabToFloat(p[0], p[1], p[2]);
  o[0] = v.a, o[1] = v.b, o[2] = v.c;
}

Pixels<double> DoubleInput(bool forward, int width, int height, uint32_t seed) {
  const Pixels<float> f = FloatInput(forward, width, height, seed);
  Pixels<double> d(width, height, 3);
  uint32_t s = seed;
  for (std::size_t k = 0; k < f.values.size(); ++k) {
    // The added amount is below 2^24 * 1e-12, about 1.7e-5. It gives the values bits that a float
    // cannot hold, so a conversion that passed through float would show up.
    d.values[k] = static_cast<double>(f.values[k]) + (Next(s) >> 8) * 1e-12;
    // The double forward takes any finite value: some negative ones and some
    // above 1.
    if (forward && k % 5 == 0) d.values[k] *= -2.0;
    // The index counts channel values, not pixels, so channels of one pixel are changed
    // separately. When k is a multiple of 35 both factors apply: 0.3 becomes -3.
    if (forward && k % 7 == 0) d.values[k] *= 5.0;
  }
  return d;
}

TEST_P(Lab, PlanesRandomRows) {
  const Geometry g{8, 0, false, Flush::kEnd};
  for (int width = 1; width <= 40; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    for (bool large : {false, true}) {
      // Forward float input includes values above 1 (clamped after the matrix).
      Pixels<float> in = FloatInput(true, width, 3, 700 + width);
      // Every third width gets an out-of-range first pixel, which exercises the limit in
      // FloatPlanesForward.
      if (width % 3 == 0) in.At(0, 0)[0] = in.At(0, 0)[1] = in.At(0, 0)[2] = 2.0f;
      EXPECT_TRUE(
          SamePixels(RunPlanes(kForward32f, large, in, g), Reference(in, FloatPlanesForward), in));
      const Pixels<float> lab = FloatInput(false, width, 3, 800 + width);
      EXPECT_TRUE(SamePixels(RunPlanes(kInverse32f, large, lab, g),
                             Reference(lab, FloatPlanesInverse), lab));
      const Pixels<double> rgb64 = DoubleInput(true, width, 3, 900 + width);
      EXPECT_TRUE(SamePixels(RunPlanes(kForward64f, large, rgb64, g), Reference(rgb64, DoubleToLab),
                             rgb64));
      const Pixels<double> lab64 = DoubleInput(false, width, 3, 1000 + width);
      EXPECT_TRUE(SamePixels(RunPlanes(kInverse64f, large, lab64, g), Reference(lab64, LabToDouble),
                             lab64));
    }
  }
}

// Gap-free inverse images convert as one row; the pixels are the same as row by
// row.
TEST_P(Lab, PlanesOneRowCase) {
  // The first member is the gap after each row in bytes. With no gap, two rows of 3 pixels can be
  // taken as one row of 6, which moves the boundaries between groups; the gap of 8 prevents that.
  // Both must match the same reference.
  const Geometry tight{0, 0, false, Flush::kEnd}, gapped{8, 0, false, Flush::kEnd};
  const Pixels<double> lab64 = DoubleInput(false, 3, 2, 11);
  EXPECT_TRUE(
      SamePixels(RunPlanes(kInverse64f, false, lab64, tight), Reference(lab64, LabToDouble)));
  EXPECT_TRUE(
      SamePixels(RunPlanes(kInverse64f, true, lab64, gapped), Reference(lab64, LabToDouble)));
  const Pixels<float> lab = FloatInput(false, 13, 3, 12);
  EXPECT_TRUE(
      SamePixels(RunPlanes(kInverse32f, false, lab, tight), Reference(lab, FloatPlanesInverse)));
}

TEST_P(Lab, PlanesDocumentedValues) {
  const Geometry g{};
  const Pixels<float> two = RunPlanes(kForward32f, false, Pixels<float>(5, 1, 3, 2.0f), g);
  for (int x = 0; x < 5; ++x) {
    EXPECT_NEAR(two.At(x, 0)[0], 100.0f, 1e-4f);
    // Exact equality holds because the limit makes X, Y and Z all 1, so their cube roots are
    // identical and the differences vanish.
    EXPECT_EQ(two.At(x, 0)[1], 0.0f);
    EXPECT_EQ(two.At(x, 0)[2], 0.0f);
  }
  const Pixels<double> white = RunPlanes(kForward64f, true, Pixels<double>(3, 1, 3, 1.0), g);
  EXPECT_NEAR(white.At(2, 0)[0], 100.0000003, 1e-7);
  // The double path has no limit and works with widened float coefficients, so white is only
  // nearly neutral and needs a tolerance.
  EXPECT_NEAR(white.At(2, 0)[1], 0.0, 5e-6);
  EXPECT_NEAR(white.At(2, 0)[2], 0.0, 5e-6);
  const Pixels<double> black = RunPlanes(kForward64f, false, Pixels<double>(3, 1, 3, 0.0), g);
  // Black is exact: L is a multiple of zero, and fx, fy and fz are all the same constant, so a and
  // b cancel.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(black.At(1, 0)[c], 0.0);
  const Pixels<double> zero = RunPlanes(kInverse64f, false, Pixels<double>(3, 1, 3, 0.0), g);
  const Pixels<float> zerof = RunPlanes(kInverse32f, false, Pixels<float>(3, 1, 3, 0.0f), g);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(zero.At(0, 0)[c], 0.0026241, 1e-7);
    EXPECT_NEAR(zerof.At(0, 0)[c], 0.0026241f, 1e-6f);
  }
}

// The planar entries' order of checks; a failing call writes nothing.
template <typename T>
void ExpectPlanesChecks(const PlaneFn<T>& f) {
  SCOPED_TRACE(f.name);
  Image src = PlanesImage<T>(4, 2, {}), dst = PlanesImage<T>(4, 2, {});
  src.Fill(1);
  dst.Fill(2);
  dst.Mark();
  // One step array serves source and destination, as both images are built with the same shape and
  // geometry.
  const int steps[3] = {src.step(0), src.step(1), src.step(2)};
  const T* in[3] = {src.First<const T>(0), src.First<const T>(1), src.First<const T>(2)};
  T* out[3] = {dst.First<T>(0), dst.First<T>(1), dst.First<T>(2)};
  const ImageSize ok{4, 2}, bad{0, 2};
  for (bool large : {false, true}) {
    const auto call = [&](const T* const* s, const int* ss, T* const* d, const int* ds,
                          ImageSize z) {
      return large ? f.large(s, ss, d, ds, z) : f.plain(s, ss, d, ds, z);
    };
    // The null argument is paired with a bad size on purpose: getting the pointer error shows that
    // pointers are tested before the size.
    EXPECT_EQ(call(nullptr, steps, out, steps, bad), StatusNullPointerError);
    EXPECT_EQ(call(in, steps, nullptr, steps, bad), StatusNullPointerError);
    for (int k = 0; k < 3; ++k) {
      const T* in1[3] = {in[0], in[1], in[2]};
      T* out1[3] = {out[0], out[1], out[2]};
      // One plane at a time is null, so a check that looked only at the first plane would fail for
      // k = 1 or 2.
      in1[k] = nullptr;
      out1[k] = nullptr;
      EXPECT_EQ(call(in1, steps, out, steps, bad), StatusNullPointerError) << k;
      EXPECT_EQ(call(in, steps, out1, steps, bad), StatusNullPointerError) << k;
    }
    EXPECT_EQ(call(in, nullptr, out, steps, ok), StatusNullPointerError);
    EXPECT_EQ(call(in, steps, out, nullptr, bad), StatusNullPointerError);
    EXPECT_EQ(call(in, steps, out, steps, bad), StatusSizeError);
    EXPECT_EQ(call(in, steps, out, steps, {4, 0}), StatusSizeError);
    EXPECT_EQ(call(in, steps, out, steps, {INT_MIN, 2}), StatusSizeError);
  }
  // The plain entry tests its step arrays before it looks at a plane.
  const T* noPlanes[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(f.plain(noPlanes, nullptr, out, steps, bad), StatusNullPointerError);
  // The destination was marked once before the first call, so this covers every failing call
  // above, through both entries.
  EXPECT_TRUE(dst.Unchanged());
}

TEST(LabChecks, PlanesOrderOfChecks) {
  ExpectPlanesChecks(kForward32f);
  ExpectPlanesChecks(kInverse32f);
  ExpectPlanesChecks(kForward64f);
  ExpectPlanesChecks(kInverse64f);
}

TEST(LabChecks, OrderOfChecks) {
  // The mixed-type pair is listed by hand because an Fn row describes functions with a single
  // element type.
  std::vector<const char*> all = {"zyliBGRToLab_8u16u_C3R", "zyliLabToBGR_16u8u_C3R"};
  for (const auto& f : kFns8) all.push_back(f.exportName);
  for (const auto& f : kFns32f) all.push_back(f.exportName);
  ExpectChecks({
      {all, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {all, Change().NullDst().Size(4, -1), StatusNullPointerError},
      {all, Change().Size(0, 4), StatusSizeError},
      {all, Change().Size(4, INT_MIN), StatusSizeError},
  });
}

ZYL_INSTANTIATE_PER_TARGET(Lab);

// ---------------------------------------------------------------------------------------------
// Guarded sweep of the planar entries (planes with their own steps).

template <typename T, const PlaneFn<T>& kFn, bool kLarge>
void SweepPlanes(const SweepGeometry& g) {
  Image src = PlanesImage<T>(g.width, g.height, g.For(sizeof(T)));
  Image dst = PlanesImage<T>(g.width, g.height, g.For(sizeof(T)));
  // Sources and destinations are listed separately, three planes to an image, and the callback
  // returns the entry's status. kLarge is fixed at compile time, so each instantiation sweeps one
  // entry.
  ExpectSwept({&src}, {&dst}, g, [&] {
    const int srcSteps[3] = {src.step(0), src.step(1), src.step(2)};
    const int dstSteps[3] = {dst.step(0), dst.step(1), dst.step(2)};
    return kLarge ? kFn.large(src.ConstPlanes<T>(), srcSteps, dst.Planes<T>(), dstSteps, g.size())
                  : kFn.plain(src.ConstPlanes<T>(), srcSteps, dst.Planes<T>(), dstSteps, g.size());
  });
}

// The export name and the template arguments are given separately, so they must be kept in
// agreement by hand: an _L name goes with true, and a plain name with false.
ZYL_REGISTER_SWEEP(zyliRGBToLab_32f_P3R, SweepPlanes<float, kForward32f, false>);
ZYL_REGISTER_SWEEP(zyliRGBToLab_32f_P3R_L, SweepPlanes<float, kForward32f, true>);
ZYL_REGISTER_SWEEP(zyliLabToRGB_32f_P3R, SweepPlanes<float, kInverse32f, false>);
ZYL_REGISTER_SWEEP(zyliLabToRGB_32f_P3R_L, SweepPlanes<float, kInverse32f, true>);
ZYL_REGISTER_SWEEP(zyliRGBToLab_64f_P3R, SweepPlanes<double, kForward64f, false>);
ZYL_REGISTER_SWEEP(zyliRGBToLab_64f_P3R_L, SweepPlanes<double, kForward64f, true>);
ZYL_REGISTER_SWEEP(zyliLabToRGB_64f_P3R, SweepPlanes<double, kInverse64f, false>);
ZYL_REGISTER_SWEEP(zyliLabToRGB_64f_P3R_L, SweepPlanes<double, kInverse64f, true>);

}  // namespace
}  // namespace zyl::test
