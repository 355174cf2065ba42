// Colour to gray: every data type's rule against a reference written from its formula (all 2^24
// colours for the 8-bit block and finishing rules), the 8-bit row split, saturation of results
// beyond the type, the current rounding mode of the 16-bit conversions, the two float64 summation
// orders, argument checks and the guarded sweep of the weighted exports, on every vector target.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/exhaustive.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/pixels.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference rules.

const float kDefault[3] = {0.299f, 0.587f, 0.114f};

// 8-bit weight: low 16 bits of trunc(32768·w + 0.5) in float64.
int64_t Weight8u(float w) { return static_cast<int64_t>(std::trunc(32768.0 * w + 0.5)) & 0xFFFF; }

uint8_t Block8u(const uint8_t* c, const float* w) {
  int64_t s = 0;
  for (int k = 0; k < 3; ++k) s += FloorDiv(c[k] * 256 * Weight8u(w[k]), 65536);
  s = std::min<int64_t>(s, 65535);
  return Saturate<uint8_t>(std::min<int64_t>(s + 64, 65535) / 128);
}

uint8_t Tail8u(const uint8_t* c, const float* w) {
  int64_t s = 16384;
  for (int k = 0; k < 3; ++k) s += Weight8u(w[k]) * c[k];
  return Saturate<uint8_t>(s >> 15);
}

// (w0·c0 + w1·c1) + w2·c2 in float32.
float Sum32(const float* c, const float* w) {
  volatile float p0 = w[0] * c[0], p1 = w[1] * c[1], p2 = w[2] * c[2];
  volatile float s = p0 + p1;
  return s + p2;
}

// A float32 value rounded by the current mode, then saturated to lo..hi.
template <typename T>
T RoundSaturated(float v, int64_t offset) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (std::isnan(r)) return static_cast<T>(-offset);
  const double limited = std::min(std::max(r, 0.0), 65535.0);
  return static_cast<T>(static_cast<int64_t>(limited) - offset);
}

template <typename T>
T Gray16(const T* c, const float* w) {
  constexpr int64_t offset = std::is_signed_v<T> ? 32768 : 0;
  const float f[3] = {static_cast<float>(c[0] + offset), static_cast<float>(c[1] + offset),
                      static_cast<float>(c[2] + offset)};
  return RoundSaturated<T>(Sum32(f, w), offset);
}

double Sum64(const double* c, const double* w, bool secondOrder) {
  volatile double p0 = w[0] * c[0], p1 = w[1] * c[1], p2 = w[2] * c[2];
  if (secondOrder) {
    volatile double s = p1 + p2;
    return p0 + s;
  }
  volatile double s = p0 + p1;
  return s + p2;
}

// ---------------------------------------------------------------------------------------------
// Calls on guarded images.

template <typename T, typename W>
using GrayFn = Status(ZYL_CALL*)(const T*, int, T*, int, ImageSize, const W*);

// The gray plane of `in` (channels 0..2 used; a fourth channel of AC4 data filled in).
template <typename T, typename W>
Pixels<T> RunGray(GrayFn<T, W> fn, int channels, const Pixels<T>& in, const W* weights,
                  const Geometry& g = {}, std::vector<uintptr_t>* dstRows = nullptr) {
  Image src(channels == 3 ? Shape::C3 : Shape::AC4, sizeof(T), in.width, in.height, g);
  Image dst(Shape::C1, sizeof(T), in.width, in.height, g);
  src.FillSource(3);
  dst.Fill(4);
  Pack(in, src);
  src.Mark();
  dst.Mark();
  EXPECT_EQ(fn(src.First<const T>(), src.step(), dst.First<T>(), dst.step(),
               ImageSize{in.width, in.height}, weights),
            StatusOk);
  for (int y = 0; dstRows != nullptr && y < in.height; ++y) {
    dstRows->push_back(reinterpret_cast<uintptr_t>(dst.plane(0).Row(y)));
  }
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  return Unpack<T>(dst);
}

template <typename T>
Pixels<T> RandomValues(int width, int height, int channels, uint32_t seed) {
  if constexpr (std::is_integral_v<T>) {
    return RandomPixels<T>(width, height, channels, seed);
  } else {
    Pixels<T> p(width, height, channels);
    uint32_t s = seed * 2654435761u + 1;
    for (T& v : p.values) {
      s = s * 1664525u + 1013904223u;
      v = static_cast<T>(static_cast<double>(s) * 0x1p-32 * 4 - 1);
    }
    return p;
  }
}

const float kWeightSets[][3] = {
    {0.299f, 0.587f, 0.114f}, {1, 1, 1},    {0.5f, 0.25f, 0.25f},   {-0.1f, 0.6f, 0.5f},
    {2.5f, 0.1f, 1.9f},       {0, 0, 0},    {0.333f, 0.333f, 0.334f}, {7, -3, 100},
};

const int kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 63, 64, 67, 100, 129};

class ColorToGray : public PerTarget {};

// 8-bit: the block rule over 4·floor(w/4) (C3) or 8·floor(w/8) (AC4) pixels, the rest the
// finishing rule, for any weights; RGBToGray equals ColorToGray with null weights.
TEST_P(ColorToGray, EightBitRowSplit) {
  uint32_t seed = 1;
  for (const int channels : {3, 4}) {
    const auto fn = channels == 3 ? zyliColorToGray_8u_C3C1R : zyliColorToGray_8u_AC4C1R;
    const int block = channels == 3 ? 4 : 8;
    for (const auto& w : kWeightSets) {
      for (const int width : kWidths) {
        SCOPED_TRACE("channels " + std::to_string(channels) + " width " + std::to_string(width) +
                     " weights " + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " +
                     std::to_string(w[2]));
        const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, 2, channels, seed++);
        const Pixels<uint8_t> want = MapPixels<uint8_t>(
            in, 1, [&](int x, int, const uint8_t* p, uint8_t* out) {
              *out = x < width / block * block ? Block8u(p, w) : Tail8u(p, w);
            });
        EXPECT_TRUE(SamePixels(RunGray<uint8_t, float>(fn, channels, in, w), want, in));
      }
    }
  }
}

// 16-bit: one rule for every pixel, saturating results beyond the type.
template <typename T>
void ExpectSixteenBit(GrayFn<T, float> fn, int channels) {
  uint32_t seed = 50;
  for (const auto& w : kWeightSets) {
    for (const int width : kWidths) {
      SCOPED_TRACE("width " + std::to_string(width) + " weights " + std::to_string(w[0]));
      const Pixels<T> in = RandomPixels<T>(width, 2, channels, seed++);
      const Pixels<T> want = MapPixels<T>(in, 1, [&](int, int, const T* p, T* out) {
        *out = Gray16(p, w);
      });
      EXPECT_TRUE(SamePixels(RunGray<T, float>(fn, channels, in, w), want, in));
    }
  }
}

TEST_P(ColorToGray, SixteenBit) {
  ExpectSixteenBit<uint16_t>(zyliColorToGray_16u_C3C1R, 3);
  ExpectSixteenBit<uint16_t>(zyliColorToGray_16u_AC4C1R, 4);
  ExpectSixteenBit<int16_t>(zyliColorToGray_16s_C3C1R, 3);
  ExpectSixteenBit<int16_t>(zyliColorToGray_16s_AC4C1R, 4);
}

// 16u under each rounding mode (and with flush-to-zero): the results follow the caller's mode,
// which the call leaves as it was.
TEST_P(ColorToGray, SixteenBitFollowsTheRoundingMode) {
  const float w[3] = {0.3f, 0.3f, 0.4f};
  const Pixels<uint16_t> in = RandomPixels<uint16_t>(37, 2, 3, 8);
  for (const uint32_t mode : kRoundingFields) {
    SCOPED_TRACE(RoundingName(mode));
    MxcsrScope scope(mode, kMxcsrFlushToZero);
    const uint32_t before = ReadMxcsr() & ~kMxcsrFlags;
    const Pixels<uint16_t> want = MapPixels<uint16_t>(
        in, 1, [&](int, int, const uint16_t* p, uint16_t* out) { *out = Gray16(p, w); });
    EXPECT_TRUE(SamePixels(RunGray<uint16_t, float>(zyliColorToGray_16u_C3C1R, 3, in, w), want, in));
    EXPECT_EQ(ReadMxcsr() & ~kMxcsrFlags, before);
  }
}

TEST_P(ColorToGray, Float32) {
  for (const int channels : {3, 4}) {
    const auto fn = channels == 3 ? zyliColorToGray_32f_C3C1R : zyliColorToGray_32f_AC4C1R;
    for (const int width : kWidths) {
      const Pixels<float> in = RandomValues<float>(width, 2, channels, width);
      const Pixels<float> want = MapPixels<float>(
          in, 1, [&](int, int, const float* p, float* out) { *out = Sum32(p, kWeightSets[6]); });
      EXPECT_TRUE(SamePixels(RunGray<float, float>(fn, channels, in, kWeightSets[6]), want));
    }
  }
}

// float64: AC4 rows in the first order; C3 rows in the second order on the second pixel of each
// pair, the pairs starting at pixel 1 when the destination row's address modulo 16 is 8 or more.
TEST_P(ColorToGray, Float64Orders) {
  const double w[3] = {0.1, 0.7, 0.3};
  int starts[2] = {0, 0};  // C3 rows whose pairs start at pixel 0, at pixel 1
  for (const int channels : {3, 4}) {
    const auto fn = channels == 3 ? zyliColorToGray_64f_C3C1R : zyliColorToGray_64f_AC4C1R;
    for (const int lead : {0, 8, 3}) {
      for (const int width : kWidths) {
        SCOPED_TRACE("channels " + std::to_string(channels) + " lead " + std::to_string(lead) +
                     " width " + std::to_string(width));
        const Pixels<double> in = RandomValues<double>(width, 3, channels, width + lead);
        std::vector<uintptr_t> rows;
        const Pixels<double> out = RunGray<double, double>(fn, channels, in, w, {0, lead}, &rows);
        for (int y = 0; y < 3; ++y) {
          const int begin = channels == 3 && rows[y] % 16 >= 8 ? 1 : 0;
          ++starts[begin];
          const int n = width - begin > 0 ? width - begin : 0;
          for (int x = 0; x < width; ++x) {
            const bool second =
                channels == 3 && x >= begin && x < begin + n - n % 4 && (x - begin) % 2 == 1;
            const double want = Sum64(in.At(x, y), w, second);
            EXPECT_EQ(std::memcmp(&want, out.At(x, y), 8), 0) << "x " << x << " y " << y;
          }
        }
      }
    }
  }
  EXPECT_GT(starts[0], 0);
  EXPECT_GT(starts[1], 0);
}

ZYL_INSTANTIATE_PER_TARGET(ColorToGray);

// ---------------------------------------------------------------------------------------------
// Every colour through the 8-bit rules, once per export across targets.

Pixels<uint8_t> ByRule(const Pixels<uint8_t>& rgb, bool block) {
  return MapPixels<uint8_t>(rgb, 1, [block](int, int, const uint8_t* p, uint8_t* out) {
    *out = block ? Block8u(p, kDefault) : Tail8u(p, kDefault);
  });
}

// A 4096-wide image is block pixels only; width 3 (C3) or 7 (AC4) finishing pixels only.
TEST(ColorToGrayExhaustive, EveryColourC3) {
  const ExportShape& e = BuiltExport("zyliRGBToGray_8u_C3C1R");
  ExpectEveryColour(e, 4096, [](const Pixels<uint8_t>& rgb) { return ByRule(rgb, true); });
  ExpectEveryColour(e, 3, [](const Pixels<uint8_t>& rgb) { return ByRule(rgb, false); });
}
TEST(ColorToGrayExhaustive, EveryColourAC4) {
  const ExportShape& e = BuiltExport("zyliRGBToGray_8u_AC4C1R");
  ExpectEveryColour(e, 4096, [](const Pixels<uint8_t>& rgb) { return ByRule(rgb, true); });
  ExpectEveryColour(e, 7, [](const Pixels<uint8_t>& rgb) { return ByRule(rgb, false); });
}

// ---------------------------------------------------------------------------------------------
// Edge cases: uniform rows, the first `count` pixels `first`, the rest `rest`.

struct EdgeCase8u {
  GrayFn<uint8_t, float> fn;
  int channels;
  uint8_t c[3];
  const float* weights;
  int width, count;
  uint8_t first, rest;
};

const float kOnes[3] = {1, 1, 1};

const EdgeCase8u kEdge8u[] = {
    // White gives 255 in blocks and finishing run; weights 1, 1, 1 saturate (the finishing run
    // too).
    {zyliColorToGray_8u_C3C1R, 3, {255, 255, 255}, nullptr, 9, 8, 255, 255},
    {zyliColorToGray_8u_C3C1R, 3, {255, 255, 255}, kOnes, 9, 8, 255, 255},
    {zyliColorToGray_8u_AC4C1R, 4, {255, 255, 255}, kOnes, 11, 8, 255, 255},
    // 0, 3, 217: 26 in a block, 27 in the finishing run.
    {zyliColorToGray_8u_C3C1R, 3, {0, 3, 217}, nullptr, 5, 4, 26, 27},
    {zyliColorToGray_8u_AC4C1R, 4, {0, 3, 217}, nullptr, 12, 8, 26, 27},
    // Width 3 is finishing run only, width 4 one 4-pixel block.
    {zyliColorToGray_8u_C3C1R, 3, {0, 3, 217}, nullptr, 3, 0, 0, 27},
    {zyliColorToGray_8u_C3C1R, 3, {0, 3, 217}, nullptr, 4, 4, 26, 0},
};

TEST(ColorToGrayEdges, EightBit) {
  ForEachTarget([](int64_t) {
    for (const EdgeCase8u& e : kEdge8u) {
      SCOPED_TRACE("width " + std::to_string(e.width) + " c " + std::to_string(e.c[1]));
      Pixels<uint8_t> in(e.width, 1, e.channels), want(e.width, 1, 1);
      for (int x = 0; x < e.width; ++x) {
        for (int k = 0; k < 3; ++k) in.At(x, 0)[k] = e.c[k];
        if (e.channels == 4) in.At(x, 0)[3] = static_cast<uint8_t>(x * 37);
        want.At(x, 0)[0] = x < e.count ? e.first : e.rest;
      }
      EXPECT_TRUE(SamePixels(RunGray<uint8_t, float>(e.fn, e.channels, in, e.weights), want, in));
    }
  });
}

// Gray pixels give their value back with the default weights; 16s weights 1, 1, 1 on 32767
// saturate to 32767 everywhere; the fourth channel never matters.
TEST(ColorToGrayEdges, GrayValuesAndSaturation) {
  ForEachTarget([](int64_t) {
    Pixels<uint8_t> g8(256, 1, 4);
    Pixels<uint16_t> g16(256, 1, 4), want16(256, 1, 1);
    Pixels<uint8_t> want8(256, 1, 1);
    for (int v = 0; v < 256; ++v) {
      for (int k = 0; k < 4; ++k) g8.At(v, 0)[k] = static_cast<uint8_t>(k == 3 ? 255 - v : v);
      for (int k = 0; k < 4; ++k) g16.At(v, 0)[k] = static_cast<uint16_t>(k == 3 ? v : v * 257);
      want8.At(v, 0)[0] = static_cast<uint8_t>(v);
      want16.At(v, 0)[0] = static_cast<uint16_t>(v * 257);
    }
    for (const int w : {256, 255, 3}) {  // blocks and finishing runs
      const Pixels<uint8_t> in8 = LeftColumns(g8, w);
      EXPECT_TRUE(SamePixels(RunGray<uint8_t, float>(zyliColorToGray_8u_AC4C1R, 4, in8, nullptr),
                             LeftColumns(want8, w)));
      EXPECT_TRUE(SamePixels(
          RunGray<uint8_t, float>(zyliColorToGray_8u_C3C1R, 3, ChannelRange(in8, 0, 3), nullptr),
          LeftColumns(want8, w)));
    }
    EXPECT_TRUE(SamePixels(RunGray<uint16_t, float>(zyliColorToGray_16u_AC4C1R, 4, g16, nullptr),
                           want16));
    Pixels<int16_t> max(5, 1, 3, 32767), want(5, 1, 1, 32767);
    EXPECT_TRUE(SamePixels(RunGray<int16_t, float>(zyliColorToGray_16s_C3C1R, 3, max, kOnes), want));
  });
}

// A null `weights` gives exactly the RGBToGray results; the 64f functions widen the float32
// defaults.
TEST(ColorToGrayEdges, NullWeightsAreTheDefaults) {
  const Pixels<uint16_t> in16 = RandomPixels<uint16_t>(21, 2, 4, 3);
  const Pixels<uint8_t> in8 = RandomPixels<uint8_t>(21, 2, 4, 3);
  EXPECT_TRUE(SamePixels(RunGray<uint8_t, float>(zyliColorToGray_8u_AC4C1R, 4, in8, nullptr),
                         Convert<uint8_t>(BuiltExport("zyliRGBToGray_8u_AC4C1R"), in8)));
  EXPECT_TRUE(SamePixels(RunGray<uint16_t, float>(zyliColorToGray_16u_AC4C1R, 4, in16, nullptr),
                         Convert<uint16_t>(BuiltExport("zyliRGBToGray_16u_AC4C1R"), in16)));
  const double widened[3] = {0.29899999499320984, 0.5870000123977661, 0.11400000005960464};
  const Pixels<double> in = RandomValues<double>(9, 2, 3, 4);
  EXPECT_TRUE(SamePixels(RunGray<double, double>(zyliColorToGray_64f_C3C1R, 3, in, nullptr),
                         RunGray<double, double>(zyliColorToGray_64f_C3C1R, 3, in, widened)));
}

// 16-bit and float steps count whole elements (an odd step loses its last byte).
TEST(ColorToGrayEdges, ElementSteps) {
  const Pixels<uint16_t> in = RandomPixels<uint16_t>(6, 3, 3, 9);
  Image src(Shape::C3, 2, 6, 3, Geometry{2});
  Image dst(Shape::C1, 2, 6, 3, Geometry{2});
  Pack(in, src);
  ASSERT_EQ(src.step() % 2, 0);
  ASSERT_EQ(zyliColorToGray_16u_C3C1R(src.First<const uint16_t>(), src.step() + 1,
                                      dst.First<uint16_t>(), dst.step() + 1, {6, 3}, nullptr),
            StatusOk);
  EXPECT_TRUE(SamePixels(Unpack<uint16_t>(dst),
                         MapPixels<uint16_t>(in, 1, [](int, int, const uint16_t* p, uint16_t* o) {
                           *o = Gray16(p, kDefault);
                         })));
}

// ---------------------------------------------------------------------------------------------
// Argument checks (null weights are no error) and the guarded sweep of the weighted exports.

const std::vector<const char*> kStandard = {
    "zyliRGBToGray_8u_C3C1R",  "zyliRGBToGray_8u_AC4C1R",  "zyliRGBToGray_16u_C3C1R",
    "zyliRGBToGray_16u_AC4C1R", "zyliRGBToGray_16s_C3C1R", "zyliRGBToGray_16s_AC4C1R",
    "zyliRGBToGray_32f_C3C1R", "zyliRGBToGray_32f_AC4C1R"};

const std::vector<CheckCase> kChecks = {
    {kStandard, Change().NullSrc().Width(0), StatusNullPointerError},
    {kStandard, Change().NullDst().Height(-1), StatusNullPointerError},
    {kStandard, Change().Width(0), StatusSizeError},
    {kStandard, Change().Height(-3), StatusSizeError},
    {kStandard, Change(), StatusOk},
};

TEST(ColorToGrayChecks, RgbToGray) { ExpectChecks(kChecks); }

template <typename T, typename W>
void ExpectWeightedChecks(GrayFn<T, W> fn, int channels) {
  const W w[3] = {W(0.2), W(0.3), W(0.5)};
  for (const W* weights : {static_cast<const W*>(nullptr), static_cast<const W*>(w)}) {
    for (const CheckCase& c : kChecks) {
      Image src(channels == 3 ? Shape::C3 : Shape::AC4, sizeof(T), 16, 4);
      Image dst(Shape::C1, sizeof(T), 16, 4);
      ExpectCheck(
          src, dst,
          [fn, weights](const CallArgs& a) {
            return fn(static_cast<const T*>(a.src[0]), a.srcStep[0], static_cast<T*>(a.dst[0]),
                      a.dstStep[0], a.size, weights);
          },
          c.change, c.expected, {4, 2});
    }
  }
}

TEST(ColorToGrayChecks, ColorToGray) {
  ExpectWeightedChecks<uint8_t, float>(zyliColorToGray_8u_C3C1R, 3);
  ExpectWeightedChecks<uint8_t, float>(zyliColorToGray_8u_AC4C1R, 4);
  ExpectWeightedChecks<uint16_t, float>(zyliColorToGray_16u_C3C1R, 3);
  ExpectWeightedChecks<uint16_t, float>(zyliColorToGray_16u_AC4C1R, 4);
  ExpectWeightedChecks<int16_t, float>(zyliColorToGray_16s_C3C1R, 3);
  ExpectWeightedChecks<int16_t, float>(zyliColorToGray_16s_AC4C1R, 4);
  ExpectWeightedChecks<float, float>(zyliColorToGray_32f_C3C1R, 3);
  ExpectWeightedChecks<float, float>(zyliColorToGray_32f_AC4C1R, 4);
  ExpectWeightedChecks<double, double>(zyliColorToGray_64f_C3C1R, 3);
  ExpectWeightedChecks<double, double>(zyliColorToGray_64f_AC4C1R, 4);
}

template <auto kFn, typename T, typename W, int kChannels>
void SweepGray(const SweepGeometry& g) {
  Image src(kChannels == 3 ? Shape::C3 : Shape::AC4, sizeof(T), g.width, g.height,
            g.For(sizeof(T)));
  Image dst(Shape::C1, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  const W w[3] = {W(0.25), W(0.5), W(0.25)};
  ExpectSwept({&src}, {&dst}, g, [&] {
    return kFn(src.First<const T>(), src.step(), dst.First<T>(), dst.step(), g.size(), w);
  });
}

#define ZYL_GRAY_SWEEP(T, W, name, channels) \
  ZYL_REGISTER_SWEEP(name, SweepGray<&::name, T, W, channels>)
ZYL_GRAY_SWEEP(uint8_t, float, zyliColorToGray_8u_C3C1R, 3);
ZYL_GRAY_SWEEP(uint8_t, float, zyliColorToGray_8u_AC4C1R, 4);
ZYL_GRAY_SWEEP(uint16_t, float, zyliColorToGray_16u_C3C1R, 3);
ZYL_GRAY_SWEEP(uint16_t, float, zyliColorToGray_16u_AC4C1R, 4);
ZYL_GRAY_SWEEP(int16_t, float, zyliColorToGray_16s_C3C1R, 3);
ZYL_GRAY_SWEEP(int16_t, float, zyliColorToGray_16s_AC4C1R, 4);
ZYL_GRAY_SWEEP(float, float, zyliColorToGray_32f_C3C1R, 3);
ZYL_GRAY_SWEEP(float, float, zyliColorToGray_32f_AC4C1R, 4);
ZYL_GRAY_SWEEP(double, double, zyliColorToGray_64f_C3C1R, 3);
ZYL_GRAY_SWEEP(double, double, zyliColorToGray_64f_AC4C1R, 4);
#undef ZYL_GRAY_SWEEP

}  // namespace
}  // namespace zyl::test
