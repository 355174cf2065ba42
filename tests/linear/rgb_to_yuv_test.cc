// RGB to analog YUV: every integer form against a reference written from its formula (all 2^24
// colours for the vector blocks and for the finishing runs), the row split between the two, the
// documented edge values, alpha handling, argument checks and negative steps, on every compiled
// vector target.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "support/targets.h"
#include "zylcc.h"

namespace {

using zyl::test::Flush;
using zyl::test::GuardedImage;

// ---------------------------------------------------------------------------------------------
// Reference rules, from the formulas, with exact floor division on 64-bit values.

using Yuv = std::array<uint8_t, 3>;

// floor(a / kD) for kD > 0 (C++ division truncates towards zero).
template <int64_t kD>
int64_t FloorDiv(int64_t a) {
  const int64_t m = ((a % kD) + kD) % kD;
  return (a - m) / kD;
}
// Y and U are bytes without saturation.
uint8_t Byte(int64_t v) {
  if (v < 0 || v > 255) ADD_FAILURE() << "unsaturated result " << v << " outside 0..255";
  return static_cast<uint8_t>(v);
}
uint8_t Saturated(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// Luma rounded, then rounded B - Y and R - Y.
Yuv RoundedDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t s = 19595 * r + 38470 * g + 7471 * b;
  const int64_t dB = FloorDiv<65536>(65536 * b - s + 32768);
  const int64_t dR = FloorDiv<65536>(65536 * r - s + 32768);
  return {Byte(FloorDiv<65536>(s + 32768)), Byte(128 + FloorDiv<65536>(32244 * dB)),
          Saturated(128 + FloorDiv<65536>(57475 * dR))};
}

// Luma truncated; the differences add 32767 instead of 32768.
Yuv TruncatedDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t s = 19595 * r + 38470 * g + 7471 * b;
  const int64_t dB = FloorDiv<65536>(65536 * b - s + 32767);
  const int64_t dR = FloorDiv<65536>(65536 * r - s + 32767);
  return {Byte(FloorDiv<65536>(s)), Byte(128 + FloorDiv<65536>(32244 * dB)),
          Saturated(128 + FloorDiv<65536>(57475 * dR))};
}

// U and V straight from R, G, B in 15-bit fraction; luma weights summing to 65535.
Yuv Direct(int64_t r, int64_t g, int64_t b) {
  return {Byte(FloorDiv<65536>(19595 * r + 38469 * g + 7471 * b)),
          Byte(128 + FloorDiv<32768>(-4816 * r - 9469 * g + 14286 * b)),
          Saturated(128 + FloorDiv<32768>(20152 * r - 16875 * g - 3276 * b))};
}

// Twice the luma, truncated per term, and doubled differences.
Yuv DoubledDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t t =
      FloorDiv<16384>(r * 9798) + FloorDiv<16384>(g * 19235) + FloorDiv<16384>(b * 3736);
  return {Byte(FloorDiv<2>(t + 1)), Byte(128 + FloorDiv<65536>((2 * b - t - 1) * 16121)),
          Saturated(128 + FloorDiv<65536>((2 * r - t - 1) * 28737))};
}

// The direct weights on per-term floors: x·c / 256 for luma, x·c / 512 for chroma.
Yuv DirectBlock(int64_t r, int64_t g, int64_t b) {
  const auto h = [](int64_t x, int64_t c) { return FloorDiv<256>(x * c); };
  const auto s = [](int64_t x, int64_t c) { return FloorDiv<512>(x * c); };
  return {Byte(FloorDiv<256>(h(r, 19595) + h(g, 38469) + h(b, 7471))),
          Byte(128 + FloorDiv<64>(s(r, -4816) + s(g, -9469) + s(b, 14286))),
          Saturated(128 + FloorDiv<64>(s(r, 20152) + s(g, -16875) + s(b, -3276)))};
}

enum class Rule { kRounded, kTruncated, kDirect, kDoubled, kDirectBlock };

Yuv Reference(Rule rule, int r, int g, int b) {
  switch (rule) {
    case Rule::kRounded:
      return RoundedDifference(r, g, b);
    case Rule::kTruncated:
      return TruncatedDifference(r, g, b);
    case Rule::kDirect:
      return Direct(r, g, b);
    case Rule::kDoubled:
      return DoubledDifference(r, g, b);
    case Rule::kDirectBlock:
      return DirectBlock(r, g, b);
  }
  return {};
}

constexpr int64_t kAllColours = int64_t{1} << 24;

// Colour number k (k < 2^24): R in the low byte, B in the high byte.
int ColourR(int64_t k) { return static_cast<int>(k & 255); }
int ColourG(int64_t k) { return static_cast<int>((k >> 8) & 255); }
int ColourB(int64_t k) { return static_cast<int>((k >> 16) & 255); }

// The reference for every colour number, computed once per rule and process.
const std::vector<Yuv>& AllColoursBy(Rule rule) {
  static std::unique_ptr<std::vector<Yuv>> tables[5];
  auto& table = tables[static_cast<int>(rule)];
  if (!table) {
    table = std::make_unique<std::vector<Yuv>>(kAllColours);
    Yuv* entry = table->data();
    for (int64_t k = 0; k < kAllColours; ++k) {
      entry[k] = Reference(rule, ColourR(k), ColourG(k), ColourB(k));
    }
  }
  return *table;
}

// ---------------------------------------------------------------------------------------------
// The five exports, run on guarded images.

enum class Form { kC3R, kAC4R, kC3P3R, kAC4P4R, kP3R };

struct FormInfo {
  Form form;
  const char* name;
  int block;  // pixels per vector block; 0: one rule for every pixel
  Rule blockRule, restRule;
};

constexpr FormInfo kForms[] = {
    {Form::kC3R, "C3R", 16, Rule::kDirectBlock, Rule::kTruncated},
    {Form::kAC4R, "AC4R", 0, Rule::kRounded, Rule::kRounded},
    {Form::kC3P3R, "C3P3R", 8, Rule::kDirectBlock, Rule::kTruncated},
    {Form::kAC4P4R, "AC4P4R", 8, Rule::kDoubled, Rule::kRounded},
    {Form::kP3R, "P3R", 16, Rule::kDirectBlock, Rule::kDirect},
};

const FormInfo& Info(Form form) { return kForms[static_cast<int>(form)]; }

Rule RuleAt(const FormInfo& f, int x, int width) {
  return f.block != 0 && x < width / f.block * f.block ? f.blockRule : f.restRule;
}

// Source pixels, one entry per pixel in row-major order.
struct Pixels {
  std::vector<uint8_t> r, g, b, a;
  explicit Pixels(int64_t n) : r(n), g(n), b(n), a(n) {}
};

Pixels RandomPixels(int64_t n, uint32_t seed) {
  Pixels p(n);
  zyl::test::FillRandom(p.r.data(), n, seed);
  zyl::test::FillRandom(p.g.data(), n, seed + 1);
  zyl::test::FillRandom(p.b.data(), n, seed + 2);
  zyl::test::FillRandom(p.a.data(), n, seed + 3);
  return p;
}

// Pixel k has colour number k mod 2^24; alpha is a pattern.
Pixels AllColourPixels(int64_t n) {
  Pixels p(n);
  uint8_t *r = p.r.data(), *g = p.g.data(), *b = p.b.data(), *a = p.a.data();
  for (int64_t k = 0; k < n; ++k) {
    const int64_t c = k % kAllColours;
    r[k] = static_cast<uint8_t>(ColourR(c));
    g[k] = static_cast<uint8_t>(ColourG(c));
    b[k] = static_cast<uint8_t>(ColourB(c));
    a[k] = static_cast<uint8_t>(k * 7 + 3);
  }
  return p;
}

struct Geometry {
  int pad = 0;        // bytes between rows
  bool flip = false;  // pass the last row and a negative step
};

// One plane or interleaved image in a guarded buffer, addressed as the call sees it.
class Image {
 public:
  Image(int rowBytes, int height, Geometry g)
      : mem_(rowBytes, height, rowBytes + g.pad, Flush::kEnd), flip_(g.flip), pad_(g.pad) {}
  uint8_t* base() { return flip_ ? mem_.row(mem_.height() - 1) : mem_.data(); }
  int step() const { return flip_ ? -mem_.step() : mem_.step(); }
  uint8_t* row(int y) { return base() + static_cast<std::ptrdiff_t>(y) * step(); }
  GuardedImage& mem() { return mem_; }
  bool hasGaps() const { return pad_ > 0; }

 private:
  GuardedImage mem_;
  bool flip_;
  int pad_;
};

struct Output {
  Status status = StatusOk;
  std::vector<uint8_t> y, u, v;
  std::vector<uint8_t> a;        // AC4P4R: plane 3; AC4R: destination byte 3 after the call
  std::vector<uint8_t> aBefore;  // AC4R: destination byte 3 before the call
  bool gapsUnchanged = true;
};

Output Convert(Form form, int width, int height, const Pixels& in, Geometry g, uint32_t seed = 7) {
  const int64_t n = int64_t{width} * height;
  const int srcChannels = form == Form::kAC4R || form == Form::kAC4P4R ? 4 : 3;
  const bool srcPlanar = form == Form::kP3R;
  const bool dstInterleaved = form == Form::kC3R || form == Form::kAC4R;
  const int dstChannels = form == Form::kAC4R ? 4 : 3;
  const int dstPlanes = form == Form::kAC4P4R ? 4 : 3;

  std::vector<std::unique_ptr<Image>> src, dst;
  if (srcPlanar) {
    for (int k = 0; k < 3; ++k) src.push_back(std::make_unique<Image>(width, height, g));
  } else {
    src.push_back(std::make_unique<Image>(width * srcChannels, height, g));
  }
  if (dstInterleaved) {
    dst.push_back(std::make_unique<Image>(width * dstChannels, height, g));
  } else {
    for (int k = 0; k < dstPlanes; ++k) dst.push_back(std::make_unique<Image>(width, height, g));
  }

  const std::vector<uint8_t>* channels[4] = {&in.r, &in.g, &in.b, &in.a};
  for (int y = 0; y < height; ++y) {
    const int64_t row = int64_t{y} * width;
    for (int c = 0; c < srcChannels; ++c) {
      const uint8_t* from = channels[c]->data() + row;
      if (srcPlanar) {
        std::copy(from, from + width, src[c]->row(y));
      } else {
        uint8_t* to = src[0]->row(y) + c;
        for (int x = 0; x < width; ++x) to[srcChannels * x] = from[x];
      }
    }
  }
  // The destination starts as a pattern; its bytes outside the region must keep it.
  std::vector<std::vector<uint8_t>> before(dst.size());
  for (size_t k = 0; k < dst.size(); ++k) {
    dst[k]->mem().FillPattern(seed + static_cast<uint32_t>(k));
    if (form == Form::kAC4R || dst[k]->hasGaps()) before[k] = dst[k]->mem().Snapshot();
  }

  const uint8_t* srcPlanes[3] = {};
  uint8_t* dstPlaneRows[4] = {};
  for (size_t k = 0; src.size() == 3 && k < 3; ++k) srcPlanes[k] = src[k]->base();
  for (size_t k = 0; !dstInterleaved && k < dst.size(); ++k) dstPlaneRows[k] = dst[k]->base();
  const ImageSize size{width, height};
  const int sStep = src[0]->step(), dStep = dst[0]->step();

  Output out;
  switch (form) {
    case Form::kC3R:
      out.status = zyliRGBToYUV_8u_C3R(src[0]->base(), sStep, dst[0]->base(), dStep, size);
      break;
    case Form::kAC4R:
      out.status = zyliRGBToYUV_8u_AC4R(src[0]->base(), sStep, dst[0]->base(), dStep, size);
      break;
    case Form::kC3P3R:
      out.status = zyliRGBToYUV_8u_C3P3R(src[0]->base(), sStep, dstPlaneRows, dStep, size);
      break;
    case Form::kAC4P4R:
      out.status = zyliRGBToYUV_8u_AC4P4R(src[0]->base(), sStep, dstPlaneRows, dStep, size);
      break;
    case Form::kP3R:
      out.status = zyliRGBToYUV_8u_P3R(srcPlanes, sStep, dstPlaneRows, dStep, size);
      break;
  }

  out.y.resize(n);
  out.u.resize(n);
  out.v.resize(n);
  if (form == Form::kAC4R || form == Form::kAC4P4R) out.a.resize(n);
  if (form == Form::kAC4R) out.aBefore.resize(n);
  std::vector<uint8_t>* planes[4] = {&out.y, &out.u, &out.v, &out.a};
  for (int y = 0; y < height; ++y) {
    const int64_t row = int64_t{y} * width;
    if (dstInterleaved) {
      const uint8_t* from = dst[0]->row(y);
      for (int c = 0; c < dstChannels; ++c) {
        uint8_t* to = planes[c]->data() + row;
        for (int x = 0; x < width; ++x) to[x] = from[dstChannels * x + c];
      }
      if (form == Form::kAC4R) {
        const uint8_t* old = before[0].data() + (from - dst[0]->mem().data());
        for (int x = 0; x < width; ++x) out.aBefore[row + x] = old[4 * x + 3];
      }
    } else {
      for (int c = 0; c < dstPlanes; ++c) {
        std::copy(dst[c]->row(y), dst[c]->row(y) + width, planes[c]->data() + row);
      }
    }
  }
  for (size_t k = 0; k < dst.size(); ++k) {
    if (dst[k]->hasGaps() && !dst[k]->mem().GapsUnchanged(before[k])) out.gapsUnchanged = false;
  }
  return out;
}

// Every pixel of `out` equals the rule that its position selects.
::testing::AssertionResult MatchesRowSplit(const FormInfo& f, int width, int height,
                                           const Pixels& in, const Output& out) {
  if (out.status != StatusOk) return ::testing::AssertionFailure() << "status " << out.status;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int64_t k = int64_t{y} * width + x;
      const Yuv want = Reference(RuleAt(f, x, width), in.r[k], in.g[k], in.b[k]);
      const Yuv got = {out.y[k], out.u[k], out.v[k]};
      if (got != want) {
        return ::testing::AssertionFailure()
               << f.name << " width " << width << " pixel (" << x << ", " << y << ") rgb "
               << +in.r[k] << " " << +in.g[k] << " " << +in.b[k] << ": got " << +got[0] << " "
               << +got[1] << " " << +got[2] << ", want " << +want[0] << " " << +want[1] << " "
               << +want[2];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel k of `out` equals `rule` for colour number k mod 2^24.
::testing::AssertionResult MatchesAllColours(const FormInfo& f, Rule rule, const Output& out) {
  if (out.status != StatusOk) return ::testing::AssertionFailure() << "status " << out.status;
  const Yuv* want = AllColoursBy(rule).data();
  const uint8_t *y = out.y.data(), *u = out.u.data(), *v = out.v.data();
  const int64_t n = static_cast<int64_t>(out.y.size());
  for (int64_t k = 0; k < n; ++k) {
    const Yuv& w = want[k % kAllColours];
    if (y[k] != w[0] || u[k] != w[1] || v[k] != w[2]) {
      const int64_t c = k % kAllColours;
      return ::testing::AssertionFailure()
             << f.name << " pixel " << k << " rgb " << ColourR(c) << " " << ColourG(c) << " "
             << ColourB(c) << ": got " << +y[k] << " " << +u[k] << " " << +v[k] << ", want "
             << +w[0] << " " << +w[1] << " " << +w[2];
    }
  }
  return ::testing::AssertionSuccess();
}

class RgbToYuv : public zyl::test::PerTarget {};

// A 4096-pixel-wide image holds every colour once and has no finishing run, so every pixel goes
// through the vector code (AC4R's 32-bit-lane kernel included).
TEST_P(RgbToYuv, BlockRulesOnAllColours) {
  constexpr int kSide = 4096;
  const Pixels in = AllColourPixels(kAllColours);
  for (const FormInfo& f : kForms) {
    const Output out = Convert(f.form, kSide, kSide, in, Geometry{});
    EXPECT_TRUE(MatchesAllColours(f, f.blockRule, out));
  }
}

// Rows narrower than one block are finished by the scalar rule only; every colour once.
TEST(RgbToYuvRest, RestRulesOnAllColours) {
  for (const FormInfo& f : kForms) {
    const int width = f.block != 0 ? f.block - 1 : 3;
    const int height = static_cast<int>((kAllColours + width - 1) / width);
    const Output out =
        Convert(f.form, width, height, AllColourPixels(int64_t{width} * height), Geometry{});
    EXPECT_TRUE(MatchesAllColours(f, f.restRule, out));
  }
}

// Which pixels take the block rule depends on the width alone. The widths make the kernels step
// down through every vector size (64, 32, 16, 8 pixels) and leave finishing runs of all lengths.
TEST_P(RgbToYuv, RowSplitFollowsWidth) {
  const int widths[] = {1, 7, 8, 9, 15, 16, 17, 23, 40, 47, 63, 64, 65, 120, 127, 248, 255, 1000};
  uint32_t seed = 11;
  for (const FormInfo& f : kForms) {
    for (int width : widths) {
      const int height = 3;
      const Pixels in = RandomPixels(int64_t{width} * height, seed += 4);
      const Output out = Convert(f.form, width, height, in, Geometry{});
      EXPECT_TRUE(MatchesRowSplit(f, width, height, in, out));
    }
  }
}

// Rows addressed backwards from the last one, with gaps between rows that stay untouched.
TEST_P(RgbToYuv, NegativeSteps) {
  const int width = 37, height = 5;
  const Pixels in = RandomPixels(int64_t{width} * height, 99);
  for (const FormInfo& f : kForms) {
    const Output out = Convert(f.form, width, height, in, Geometry{13, true});
    EXPECT_TRUE(MatchesRowSplit(f, width, height, in, out));
    EXPECT_TRUE(out.gapsUnchanged) << f.name;
  }
}

TEST_P(RgbToYuv, AlphaBytes) {
  const int width = 77, height = 3;  // blocks and a finishing run
  const Pixels in = RandomPixels(int64_t{width} * height, 5);
  const Output keep = Convert(Form::kAC4R, width, height, in, Geometry{3, false});
  ASSERT_EQ(keep.status, StatusOk);
  EXPECT_EQ(keep.a, keep.aBefore) << "AC4R must leave destination byte 3 as it was";
  const Output copy = Convert(Form::kAC4P4R, width, height, in, Geometry{3, false});
  ASSERT_EQ(copy.status, StatusOk);
  EXPECT_EQ(copy.a, in.a) << "AC4P4R plane 3 must be the source's byte 3";
}

// Uniform rows: the first `count` pixels get `first`, the rest `rest`.
struct EdgeCase {
  Form form;
  std::array<uint8_t, 3> rgb;
  int width;
  int count;
  Yuv first, rest;
};

constexpr std::array<uint8_t, 3> kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0},
    kGreen{0, 255, 0}, kBlue{0, 0, 255};

const EdgeCase kEdgeCases[] = {
    // White: 255 128 128 by the difference rules, 254 128 128 direct, 254 127 127 in blocks.
    {Form::kC3R, kWhite, 17, 16, {254, 127, 127}, {255, 128, 128}},
    {Form::kP3R, kWhite, 17, 16, {254, 127, 127}, {254, 128, 128}},
    {Form::kC3P3R, kWhite, 9, 8, {254, 127, 127}, {255, 128, 128}},
    {Form::kAC4P4R, kWhite, 9, 8, {255, 128, 128}, {255, 128, 128}},
    {Form::kAC4R, kWhite, 9, 9, {255, 128, 128}, {}},
    // Black: 0 128 128 except in AC4P4R blocks.
    {Form::kAC4P4R, kBlack, 9, 8, {0, 127, 127}, {0, 128, 128}},
    {Form::kC3R, kBlack, 17, 17, {0, 128, 128}, {}},
    {Form::kC3P3R, kBlack, 9, 9, {0, 128, 128}, {}},
    {Form::kP3R, kBlack, 17, 17, {0, 128, 128}, {}},
    {Form::kAC4R, kBlack, 9, 9, {0, 128, 128}, {}},
    // Red: the same everywhere; V saturates from 284.
    {Form::kC3R, kRed, 17, 17, {76, 90, 255}, {}},
    {Form::kAC4R, kRed, 9, 9, {76, 90, 255}, {}},
    {Form::kC3P3R, kRed, 9, 9, {76, 90, 255}, {}},
    {Form::kAC4P4R, kRed, 9, 9, {76, 90, 255}, {}},
    {Form::kP3R, kRed, 17, 17, {76, 90, 255}, {}},
    // Green: Y 150 under the rounded and doubled differences, 149 elsewhere; V saturates to 0.
    {Form::kC3R, kGreen, 17, 17, {149, 54, 0}, {}},
    {Form::kAC4R, kGreen, 9, 9, {150, 54, 0}, {}},
    {Form::kC3P3R, kGreen, 9, 9, {149, 54, 0}, {}},
    {Form::kAC4P4R, kGreen, 9, 9, {150, 54, 0}, {}},
    {Form::kP3R, kGreen, 17, 17, {149, 54, 0}, {}},
    // Blue: U 239 except in AC4P4R blocks.
    {Form::kAC4P4R, kBlue, 9, 8, {29, 238, 102}, {29, 239, 102}},
    {Form::kC3R, kBlue, 17, 17, {29, 239, 102}, {}},
    {Form::kAC4R, kBlue, 9, 9, {29, 239, 102}, {}},
    {Form::kC3P3R, kBlue, 9, 9, {29, 239, 102}, {}},
    {Form::kP3R, kBlue, 17, 17, {29, 239, 102}, {}},
    // Rows narrower than a block take the scalar rule throughout.
    {Form::kC3R, kWhite, 15, 15, {255, 128, 128}, {}},
    {Form::kP3R, kWhite, 15, 15, {254, 128, 128}, {}},
    {Form::kC3P3R, kWhite, 7, 7, {255, 128, 128}, {}},
    {Form::kAC4P4R, kBlack, 7, 7, {0, 128, 128}, {}},
};

TEST_P(RgbToYuv, EdgeCases) {
  for (const EdgeCase& e : kEdgeCases) {
    Pixels in(e.width);
    std::fill(in.r.begin(), in.r.end(), e.rgb[0]);
    std::fill(in.g.begin(), in.g.end(), e.rgb[1]);
    std::fill(in.b.begin(), in.b.end(), e.rgb[2]);
    const Output out = Convert(e.form, e.width, 1, in, Geometry{});
    ASSERT_EQ(out.status, StatusOk);
    for (int x = 0; x < e.width; ++x) {
      const Yuv want = x < e.count ? e.first : e.rest;
      EXPECT_EQ((Yuv{out.y[x], out.u[x], out.v[x]}), want)
          << Info(e.form).name << " rgb " << +e.rgb[0] << " " << +e.rgb[1] << " " << +e.rgb[2]
          << " width " << e.width << " pixel " << x;
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(RgbToYuv);

// ---------------------------------------------------------------------------------------------
// Argument checks: status, order, and a destination left as it was.

struct Args {
  const uint8_t* src;
  const uint8_t* srcPlanes[3];
  const uint8_t* const* srcArray;
  uint8_t* dst;
  uint8_t* dstPlanes[4];
  uint8_t* const* dstArray;
  ImageSize size;
};

Status Call(Form form, const Args& a, int srcStep, int dstStep) {
  switch (form) {
    case Form::kC3R:
      return zyliRGBToYUV_8u_C3R(a.src, srcStep, a.dst, dstStep, a.size);
    case Form::kAC4R:
      return zyliRGBToYUV_8u_AC4R(a.src, srcStep, a.dst, dstStep, a.size);
    case Form::kC3P3R:
      return zyliRGBToYUV_8u_C3P3R(a.src, srcStep, a.dstArray, dstStep, a.size);
    case Form::kAC4P4R:
      return zyliRGBToYUV_8u_AC4P4R(a.src, srcStep, a.dstArray, dstStep, a.size);
    case Form::kP3R:
      return zyliRGBToYUV_8u_P3R(a.srcArray, srcStep, a.dstArray, dstStep, a.size);
  }
  return StatusOk;
}

struct CheckCase {
  const char* what;
  std::vector<Form> forms;
  std::function<void(Args&)> change;
  Status expected;
};

const std::vector<Form> kAllForms = {Form::kC3R, Form::kAC4R, Form::kC3P3R, Form::kAC4P4R,
                                     Form::kP3R};

const CheckCase kCheckCases[] = {
    {"null source", kAllForms,
     [](Args& a) {
       a.src = nullptr;
       a.srcArray = nullptr;
     },
     StatusNullPointerError},
    {"null destination", kAllForms,
     [](Args& a) {
       a.dst = nullptr;
       a.dstArray = nullptr;
     },
     StatusNullPointerError},
    {"null source before zero width", kAllForms,
     [](Args& a) {
       a.src = nullptr;
       a.srcArray = nullptr;
       a.size.width = 0;
     },
     StatusNullPointerError},
    {"null destination before negative height", kAllForms,
     [](Args& a) {
       a.dst = nullptr;
       a.dstArray = nullptr;
       a.size.height = -1;
     },
     StatusNullPointerError},
    {"zero width", kAllForms, [](Args& a) { a.size.width = 0; }, StatusSizeError},
    {"negative width", kAllForms, [](Args& a) { a.size.width = -5; }, StatusSizeError},
    {"zero height", kAllForms, [](Args& a) { a.size.height = 0; }, StatusSizeError},
    {"negative height", kAllForms, [](Args& a) { a.size.height = -1; }, StatusSizeError},
    {"zero width before a null destination plane",
     {Form::kC3P3R, Form::kAC4P4R, Form::kP3R},
     [](Args& a) {
       a.dstPlanes[1] = nullptr;
       a.size.width = 0;
     },
     StatusSizeError},
    {"zero height before a null source plane",
     {Form::kP3R},
     [](Args& a) {
       a.srcPlanes[0] = nullptr;
       a.size.height = 0;
     },
     StatusSizeError},
    {"null destination plane 0",
     {Form::kC3P3R, Form::kAC4P4R, Form::kP3R},
     [](Args& a) { a.dstPlanes[0] = nullptr; },
     StatusNullPointerError},
    {"null destination plane 2",
     {Form::kC3P3R, Form::kAC4P4R, Form::kP3R},
     [](Args& a) { a.dstPlanes[2] = nullptr; },
     StatusNullPointerError},
    {"null alpha plane",
     {Form::kAC4P4R},
     [](Args& a) { a.dstPlanes[3] = nullptr; },
     StatusNullPointerError},
    {"null source plane 2",
     {Form::kP3R},
     [](Args& a) { a.srcPlanes[2] = nullptr; },
     StatusNullPointerError},
    {"valid call", kAllForms, [](Args&) {}, StatusOk},
};

TEST(RgbToYuvChecks, StatusAndDestinationUntouched) {
  constexpr int kWidth = 4, kHeight = 2, kStep = 16;  // room for 4 four-byte pixels a row
  std::vector<uint8_t> src(kStep * kHeight);
  zyl::test::FillRandom(src.data(), src.size(), 1);
  for (const CheckCase& c : kCheckCases) {
    for (Form form : c.forms) {
      std::vector<uint8_t> dst(kStep * kHeight), dstPlane[4];
      zyl::test::FillRandom(dst.data(), dst.size(), 2);
      for (int k = 0; k < 4; ++k) {
        dstPlane[k].resize(kStep * kHeight);
        zyl::test::FillRandom(dstPlane[k].data(), dstPlane[k].size(), 3 + k);
      }
      const std::vector<uint8_t> dstBefore = dst;
      const std::vector<uint8_t> planesBefore[4] = {dstPlane[0], dstPlane[1], dstPlane[2],
                                                    dstPlane[3]};
      Args a{};
      a.src = src.data();
      for (int k = 0; k < 3; ++k) a.srcPlanes[k] = src.data() + k * 4;
      a.srcArray = a.srcPlanes;
      a.dst = dst.data();
      for (int k = 0; k < 4; ++k) a.dstPlanes[k] = dstPlane[k].data();
      a.dstArray = a.dstPlanes;
      a.size = {kWidth, kHeight};
      c.change(a);
      EXPECT_EQ(Call(form, a, kStep, kStep), c.expected) << c.what << ", " << Info(form).name;
      if (c.expected == StatusOk) continue;
      EXPECT_EQ(dst, dstBefore) << c.what << ", " << Info(form).name;
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(dstPlane[k], planesBefore[k]) << c.what << ", " << Info(form).name;
      }
    }
  }
}

}  // namespace
