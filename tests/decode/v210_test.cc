// v210 to 5-6-5 BGR and RGB and to 16-bit gray: the word layout (every partial group, only the
// words it needs, on guarded rows), the float colour rule with its operation order and its
// rounding of halves to even under every rounding mode, the clamp of each 10-bit result before
// its top bits are kept, the checks, on every compiled vector target.
//
// The reference takes each sample from the layout table of the format and evaluates the colour
// equation in float step by step, rounding with nearbyint under round-to-nearest; it shares no
// code with the library.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

enum class Kind { kBgr, kRgb, kGray };

struct V210Fn {
  const char* name;
  Kind kind;
  Status(ZYL_CALL* call)(const uint32_t*, int, uint16_t*, int, ImageSize);
};

const V210Fn kFns[] = {
    {"zyliYUV422v210ToBGR_709HDTV_32u16u_C3", Kind::kBgr, zyliYUV422v210ToBGR_709HDTV_32u16u_C3},
    {"zyliYUV422v210ToRGB_709HDTV_32u16u_C3", Kind::kRgb, zyliYUV422v210ToRGB_709HDTV_32u16u_C3},
    {"zyliYUV422v210ToGray_709HDTV_32u16u_C3C1", Kind::kGray,
     zyliYUV422v210ToGray_709HDTV_32u16u_C3C1},
};

// Word and bit offset of Y0..Y5, Cb0..Cb2 and Cr0..Cr2 in a group of four words.
struct Field {
  int word, bit;
};
constexpr Field kY[6] = {{0, 10}, {1, 0}, {1, 20}, {2, 10}, {3, 0}, {3, 20}};
constexpr Field kCbField[3] = {{0, 0}, {1, 10}, {2, 20}};
constexpr Field kCrField[3] = {{0, 20}, {2, 0}, {3, 10}};

int Get(const uint32_t* group, Field f) {
  return static_cast<int>((group[f.word] >> f.bit) & 1023);
}

// Nearest integer, halves to even, whatever mode the caller runs in.
float NearestEven(float x) {
  MxcsrScope nearest(kRoundingFields[0]);
  return std::nearbyint(x);
}

int Top(float rounded, int bits) {
  const int v = static_cast<int>(rounded);
  return (v < 0 ? 0 : v > 1023 ? 1023 : v) >> (10 - bits);
}

uint16_t Expected(Kind kind, int y, int cb, int cr) {
  if (kind == Kind::kGray) return static_cast<uint16_t>(y);
  const float fy = static_cast<float>(y);
  const float fcb = static_cast<float>(cb) + -512.0f, fcr = static_cast<float>(cr) + -512.0f;
  const float r1 = 1.54f * fcr;
  const float r = fy + r1;
  const float g1 = -0.459f * fcr;
  const float g2 = fy + g1;
  const float g3 = -0.183f * fcb;
  const float g = g2 + g3;
  const float b1 = 1.816f * fcb;
  const float b = fy + b1;
  const int R = Top(NearestEven(r), 5), G = Top(NearestEven(g), 6), B = Top(NearestEven(b), 5);
  return static_cast<uint16_t>(kind == Kind::kBgr ? B | G << 5 | R << 11 : R | G << 5 | B << 11);
}

// Words of a row of w pixels that the export reads: whole groups, then those the first m pixels
// of the partial group need (gray: luma words only).
int WordsRead(Kind kind, int w) {
  const int m = w % 6;
  int last = 0;
  for (int n = 0; n < m; ++n) {
    last = std::max(last, kY[n].word + 1);
    if (kind != Kind::kGray) {
      last = std::max({last, kCbField[n / 2].word + 1, kCrField[n / 2].word + 1});
    }
  }
  return 4 * (w / 6) + last;
}

struct V210Images {
  Image src, dst;
  V210Images(Kind kind, int w, int h, const Geometry& g)
      : src({{4 * WordsRead(kind, w), h}}, g, 4), dst({{2 * w, h}}, g, 2) {}
};

// Calls the export on the images (filled by the caller) and checks every element and byte.
::testing::AssertionResult CheckRows(const V210Fn& f, V210Images& im, int w, int h) {
  im.src.Mark();
  im.dst.Mark();
  const Status s = f.call(im.src.First<uint32_t>(), im.src.step() / 4, im.dst.First<uint16_t>(),
                          im.dst.step() / 2, {w, h});
  if (s != StatusOk) return ::testing::AssertionFailure() << f.name << " status " << s;
  if (auto r = im.src.Unchanged(); !r) return r;
  if (auto r = im.dst.OutsideRowsUnchanged(); !r) return r;
  for (int r = 0; r < h; ++r) {
    const uint8_t* srcRow = im.src.plane(0).Row(r);
    const uint8_t* dstRow = im.dst.plane(0).Row(r);
    for (int x = 0; x < w; ++x) {
      uint32_t group[4] = {0, 0, 0, 0};
      const int words = std::min(4, WordsRead(f.kind, w) - 4 * (x / 6));
      std::memcpy(group, srcRow + 16 * (x / 6), 4 * words);
      const int n = x % 6;
      const uint16_t want = Expected(f.kind, Get(group, kY[n]), Get(group, kCbField[n / 2]),
                                     Get(group, kCrField[n / 2]));
      uint16_t got;
      std::memcpy(&got, dstRow + 2 * x, 2);
      if (got != want) {
        return ::testing::AssertionFailure()
               << f.name << " " << w << "x" << h << " row " << r << " pixel " << x << ": got "
               << got << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class V210 : public PerTarget {};

// Widths 1..70 (every partial group), heights 1..3, random words (bits 30-31 included), on rows
// that end at a protected page or start at one, with and without gaps (steps are 1 or more).
TEST_P(V210, RandomRows) {
  const Geometry geometries[] = {{}, {8, 0, false, Flush::kStart}, {4, 0, false, Flush::kEnd}};
  for (const V210Fn& f : kFns) {
    for (const Geometry& g : geometries) {
      for (int w = 1; w <= 70; ++w) {
        for (int h = 1; h <= 3; ++h) {
          V210Images im(f.kind, w, h, g);
          im.src.Fill(w * 5 + h);
          im.dst.Fill(w + 77);
          ASSERT_TRUE(CheckRows(f, im, w, h)) << Describe(g);
        }
      }
    }
  }
}

// Every rounding mode gives the same elements: the results are rounded halves to even by an
// explicit rounding. The products and sums follow the mode in force, as the reference's do.
TEST_P(V210, DirectedRoundingModes) {
  for (const uint32_t mode : kRoundingFields) {
    SCOPED_TRACE(RoundingName(mode));
    MxcsrScope scope(mode);
    for (const V210Fn& f : kFns) {
      for (const int w : {6, 13, 64}) {
        V210Images im(f.kind, w, 4, {});
        im.src.Fill(w + mode);
        im.dst.Fill(1);
        ASSERT_TRUE(CheckRows(f, im, w, 4));
      }
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(V210);

// A row of pixels that all hold (Y, Cb, Cr): element of pixel 0.. w-1 of row 0.
std::vector<uint16_t> Uniform(const V210Fn& f, int w, int y, int cb, int cr) {
  V210Images im(f.kind, w, 1, {});
  im.src.Fill(3);
  uint8_t* row = im.src.plane(0).Row(0);
  const int words = WordsRead(f.kind, w);
  for (int k = 0; k < words; ++k) {
    uint32_t word = 0xC0000000u;  // bits 30-31 set: they must not matter
    const int inGroup = k % 4;
    for (int n = 0; n < 6; ++n) {
      if (kY[n].word == inGroup) word |= static_cast<uint32_t>(y) << kY[n].bit;
    }
    for (int n = 0; n < 3; ++n) {
      if (kCbField[n].word == inGroup) word |= static_cast<uint32_t>(cb) << kCbField[n].bit;
      if (kCrField[n].word == inGroup) word |= static_cast<uint32_t>(cr) << kCrField[n].bit;
    }
    std::memcpy(row + 4 * k, &word, 4);
  }
  EXPECT_TRUE(CheckRows(f, im, w, 1));
  std::vector<uint16_t> out(w);
  std::memcpy(out.data(), im.dst.plane(0).Row(0), 2 * w);
  return out;
}

// The documented values, with each 10-bit result clamped to 0..1023 and reduced to its top 5 or
// 6 bits (the mended clamp): R, G, B component values and the two packings.
TEST(V210Values, ColourEdgeValues) {
  struct Case {
    int y, cb, cr;
    int r, g, b;  // the packed components
  };
  const Case cases[] = {
      {0, 512, 512, 0, 0, 0},
      {20, 512, 512, 20 >> 5, 20 >> 4, 20 >> 5},      // R = G = B = 20
      {64, 512, 512, 2, 4, 2},                        // 64
      {940, 512, 512, 940 >> 5, 940 >> 4, 940 >> 5},  // video white
      {1023, 512, 512, 31, 63, 31},                   // 0xFFFF
      {10, 512, 522, 25 >> 5, 5 >> 4, 10 >> 5},       // R 25, G 5, B 10
      {0, 600, 400, 0, 35 >> 4, 160 >> 5},            // R below 0 clamps to 0; B near 160
      {5, 520, 512, 5 >> 5, 4 >> 4, 20 >> 5},         // halves just above, rounded up
      {1000, 1023, 1023, 31, 672 >> 4, 31},           // R and B above 1023 clamp to 1023
      {1023, 0, 0, 235 >> 5, 63, 93 >> 5},            // G above 1023
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Y " + std::to_string(c.y) + " Cb " + std::to_string(c.cb) + " Cr " +
                 std::to_string(c.cr));
    const uint16_t bgr = static_cast<uint16_t>(c.b | c.g << 5 | c.r << 11);
    const uint16_t rgb = static_cast<uint16_t>(c.r | c.g << 5 | c.b << 11);
    for (uint16_t v : Uniform(kFns[0], 7, c.y, c.cb, c.cr)) EXPECT_EQ(v, bgr);
    for (uint16_t v : Uniform(kFns[1], 7, c.y, c.cb, c.cr)) EXPECT_EQ(v, rgb);
  }
  EXPECT_EQ(Uniform(kFns[0], 6, 1023, 512, 512)[0], 0xFFFF);
  EXPECT_EQ(Uniform(kFns[1], 6, 64, 512, 512)[0], 2 | 4 << 5 | 2 << 11);
}

TEST(V210Values, GrayIsTheLuma) {
  for (const int y : {0, 1, 512, 1023}) {
    for (uint16_t v : Uniform(kFns[2], 13, y, 77, 999)) EXPECT_EQ(v, y);
  }
}

// Width 3: pixels 0 and 1 take (Cb0, Cr0), pixel 2 takes Cb1 from word 1 and Cr1 from word 2.
TEST(V210Values, Width3ChromaPairs) {
  V210Images im(Kind::kRgb, 3, 1, {});
  im.src.Fill(1);
  const uint32_t words[3] = {512u | 300u << 10 | 512u << 20, 300u | 900u << 10 | 300u << 20,
                             100u | 300u << 10 | 512u << 20};
  std::memcpy(im.src.plane(0).Row(0), words, sizeof words);
  ASSERT_TRUE(CheckRows(kFns[1], im, 3, 1));
  uint16_t out[3];
  std::memcpy(out, im.dst.plane(0).Row(0), sizeof out);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[2], Expected(Kind::kRgb, 300, 900, 100));
  EXPECT_NE(out[2], out[0]);
}

TEST(V210Checks, OrderOfChecks) {
  V210Images im(Kind::kBgr, 12, 2, {});
  const uint32_t* src = im.src.First<uint32_t>();
  uint16_t* dst = im.dst.First<uint16_t>();
  const int ss = im.src.step() / 4, ds = im.dst.step() / 2;
  struct Case {
    const uint32_t* src;
    uint16_t* dst;
    int srcStep, dstStep;
    ImageSize size;
    Status want;
  };
  const Case cases[] = {
      {nullptr, dst, ss, ds, {12, 2}, StatusNullPointerError},
      {src, nullptr, ss, ds, {0, 2}, StatusNullPointerError},  // null dst even with width 0
      {src, dst, ss, ds, {0, 2}, StatusSizeError},
      {src, dst, ss, ds, {12, 0}, StatusSizeError},
      {src, dst, 0, ds, {12, 2}, StatusSizeError},
      {src, dst, ss, 0, {12, 2}, StatusSizeError},
      {src, dst, -ss, ds, {12, 2}, StatusSizeError},
      {src, dst, ss, ds, {12, 2}, StatusOk},
  };
  for (const V210Fn& f : kFns) {
    for (const Case& c : cases) {
      im.src.Fill(4);
      im.dst.Fill(5);
      im.src.Mark();
      im.dst.Mark();
      EXPECT_EQ(f.call(c.src, c.srcStep, c.dst, c.dstStep, c.size), c.want) << f.name;
      EXPECT_TRUE(im.src.Unchanged());
      if (c.want != StatusOk) {
        EXPECT_TRUE(im.dst.Unchanged()) << f.name;
      }
    }
  }
}

// The guarded sweep: rows that hold exactly the words read, steps in elements.
void Sweep(const V210Fn& f, const SweepGeometry& g) {
  V210Images im(f.kind, g.width, g.height, {4 * g.gap, 0, false, g.flush});
  ExpectSwept({&im.src}, {&im.dst}, g, [&] {
    return f.call(im.src.First<uint32_t>(), im.src.step() / 4, im.dst.First<uint16_t>(),
                  im.dst.step() / 2, g.size());
  });
}

ZYL_REGISTER_SWEEP(zyliYUV422v210ToBGR_709HDTV_32u16u_C3,
                   [](const SweepGeometry& g) { Sweep(kFns[0], g); });
ZYL_REGISTER_SWEEP(zyliYUV422v210ToRGB_709HDTV_32u16u_C3,
                   [](const SweepGeometry& g) { Sweep(kFns[1], g); });
ZYL_REGISTER_SWEEP(zyliYUV422v210ToGray_709HDTV_32u16u_C3C1,
                   [](const SweepGeometry& g) { Sweep(kFns[2], g); });

}  // namespace
}  // namespace zyl::test
