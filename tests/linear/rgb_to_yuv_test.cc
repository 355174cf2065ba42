// RGB to analog YUV: every integer form against a reference written from its formula (all 2^24
// colours for the vector blocks and for the finishing runs), the row split between the two, the
// documented edge values, alpha handling, argument checks and negative steps, on every compiled
// vector target.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/rows.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference rules, from the formulas, with exact floor division on 64-bit values.

using Yuv = std::array<uint8_t, 3>;

// Y and U are bytes without saturation; V saturates.
uint8_t Byte(int64_t v) { return Unsaturated<uint8_t>(v); }
uint8_t Saturated(int64_t v) { return Saturate<uint8_t>(v); }

// Luma rounded, then rounded B - Y and R - Y.
Yuv RoundedDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t s = 19595 * r + 38470 * g + 7471 * b;
  const int64_t dB = FloorDiv(65536 * b - s + 32768, 65536);
  const int64_t dR = FloorDiv(65536 * r - s + 32768, 65536);
  return {Byte(FloorDiv(s + 32768, 65536)), Byte(128 + FloorDiv(32244 * dB, 65536)),
          Saturated(128 + FloorDiv(57475 * dR, 65536))};
}

// Luma truncated; the differences add 32767 instead of 32768.
Yuv TruncatedDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t s = 19595 * r + 38470 * g + 7471 * b;
  const int64_t dB = FloorDiv(65536 * b - s + 32767, 65536);
  const int64_t dR = FloorDiv(65536 * r - s + 32767, 65536);
  return {Byte(FloorDiv(s, 65536)), Byte(128 + FloorDiv(32244 * dB, 65536)),
          Saturated(128 + FloorDiv(57475 * dR, 65536))};
}

// U and V straight from R, G, B in 15-bit fraction; luma weights summing to 65535.
Yuv Direct(int64_t r, int64_t g, int64_t b) {
  return {Byte(FloorDiv(19595 * r + 38469 * g + 7471 * b, 65536)),
          Byte(128 + FloorDiv(-4816 * r - 9469 * g + 14286 * b, 32768)),
          Saturated(128 + FloorDiv(20152 * r - 16875 * g - 3276 * b, 32768))};
}

// Twice the luma, truncated per term, and doubled differences.
Yuv DoubledDifference(int64_t r, int64_t g, int64_t b) {
  const int64_t t =
      FloorDiv(r * 9798, 16384) + FloorDiv(g * 19235, 16384) + FloorDiv(b * 3736, 16384);
  return {Byte(FloorDiv(t + 1, 2)), Byte(128 + FloorDiv((2 * b - t - 1) * 16121, 65536)),
          Saturated(128 + FloorDiv((2 * r - t - 1) * 28737, 65536))};
}

// The direct weights on per-term floors: x·c / 256 for luma, x·c / 512 for chroma.
Yuv DirectBlock(int64_t r, int64_t g, int64_t b) {
  const auto h = [](int64_t x, int64_t c) { return FloorDiv(x * c, 256); };
  const auto s = [](int64_t x, int64_t c) { return FloorDiv(x * c, 512); };
  return {Byte(FloorDiv(h(r, 19595) + h(g, 38469) + h(b, 7471), 256)),
          Byte(128 + FloorDiv(s(r, -4816) + s(g, -9469) + s(b, 14286), 64)),
          Saturated(128 + FloorDiv(s(r, 20152) + s(g, -16875) + s(b, -3276), 64))};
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

// ---------------------------------------------------------------------------------------------
// The five exports, run on guarded images.

constexpr const char* kC3R = "zyliRGBToYUV_8u_C3R";
constexpr const char* kAC4R = "zyliRGBToYUV_8u_AC4R";
constexpr const char* kC3P3R = "zyliRGBToYUV_8u_C3P3R";
constexpr const char* kAC4P4R = "zyliRGBToYUV_8u_AC4P4R";
constexpr const char* kP3R = "zyliRGBToYUV_8u_P3R";

struct FormInfo {
  const char* name;
  const char* exportName;
  int block;  // pixels per vector block; 0: one rule for every pixel
  Rule blockRule, restRule;
};

const FormInfo kForms[] = {
    {"C3R", kC3R, 16, Rule::kDirectBlock, Rule::kTruncated},
    {"AC4R", kAC4R, 0, Rule::kRounded, Rule::kRounded},
    {"C3P3R", kC3P3R, 8, Rule::kDirectBlock, Rule::kTruncated},
    {"AC4P4R", kAC4P4R, 8, Rule::kDoubled, Rule::kRounded},
    {"P3R", kP3R, 16, Rule::kDirectBlock, Rule::kDirect},
};

const FormInfo& Info(const char* exportName) { return RowFor(kForms, exportName); }

Rule RuleAt(const FormInfo& f, int x, int width) {
  return f.block != 0 && x < width / f.block * f.block ? f.blockRule : f.restRule;
}

void Put(const Yuv& v, uint8_t* out) {
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2];
}

// Every pixel of an image of R, G, B (and alpha) pixels by the rule its position selects.
Pixels<uint8_t> Expected(const FormInfo& f, const Pixels<uint8_t>& in) {
  return MapPixels<uint8_t>(in, 3, [&](int x, int, const uint8_t* p, uint8_t* out) {
    Put(Reference(RuleAt(f, x, in.width), p[0], p[1], p[2]), out);
  });
}

// Every pixel by one rule.
Pixels<uint8_t> ByRule(Rule rule, const Pixels<uint8_t>& in) {
  return MapPixels<uint8_t>(in, 3, [rule](int, int, const uint8_t* p, uint8_t* out) {
    Put(Reference(rule, p[0], p[1], p[2]), out);
  });
}

// Every channel of the destination (AC4P4R: plane 3 as the fourth). Convert checks the status,
// the source untouched, the bytes outside the destination rows as filled, and AC4R's destination
// byte 3 kept.
Pixels<uint8_t> ToYuv(const FormInfo& f, const Pixels<uint8_t>& in, const Geometry& g = {}) {
  return Convert<uint8_t>(BuiltExport(f.exportName), in, g, 7);
}

class RgbToYuv : public PerTarget {};

// ---------------------------------------------------------------------------------------------
// Every colour, one test per form so that ctest spreads them over cores.

class RgbToYuvExhaustive : public PerExport {};

// A 4096-pixel-wide image holds every colour once and has no finishing run, so every pixel goes
// through the vector code (AC4R's 32-bit-lane kernel included).
TEST_P(RgbToYuvExhaustive, BlockRules) {
  const FormInfo& f = Info(GetParam());
  ExpectEveryColour(BuiltExport(f.exportName), 4096,
                    [&f](const Pixels<uint8_t>& rgb) { return ByRule(f.blockRule, rgb); });
}

// Rows narrower than one block are finished by the scalar rule only; every colour once.
TEST_P(RgbToYuvExhaustive, RestRules) {
  const FormInfo& f = Info(GetParam());
  const int width = f.block != 0 ? f.block - 1 : 3;
  ExpectEveryColour(BuiltExport(f.exportName), width,
                    [&f](const Pixels<uint8_t>& rgb) { return ByRule(f.restRule, rgb); });
}

ZYL_INSTANTIATE_PER_ROW(RgbToYuvExhaustive, kForms);

// Which pixels take the block rule depends on the width alone. The widths make the kernels step
// down through every vector size (64, 32, 16, 8 pixels) and leave finishing runs of all lengths.
TEST_P(RgbToYuv, RowSplitFollowsWidth) {
  const int widths[] = {1, 7, 8, 9, 15, 16, 17, 23, 40, 47, 63, 64, 65, 120, 127, 248, 255, 1000};
  uint32_t seed = 11;
  for (const FormInfo& f : kForms) {
    for (int width : widths) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      const int height = 3;
      const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, height, 4, seed += 4);
      EXPECT_TRUE(SamePixels(ToYuv(f, in), Expected(f, in), in));
    }
  }
}

// Rows addressed backwards from the last one, with gaps between rows that stay untouched (ToYuv
// checks them).
TEST_P(RgbToYuv, NegativeSteps) {
  const int width = 37, height = 5;
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, height, 4, 99);
  for (const FormInfo& f : kForms) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(SamePixels(ToYuv(f, in, Geometry{13, 0, true}), Expected(f, in), in));
  }
}

TEST_P(RgbToYuv, AlphaBytes) {
  const int width = 77, height = 3;  // blocks and a finishing run
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, height, 4, 5);
  // AC4R must leave destination byte 3 as it was: ToYuv checks it.
  const Pixels<uint8_t> keep = ToYuv(Info(kAC4R), in, Geometry{3});
  EXPECT_TRUE(SamePixels(keep, Expected(Info(kAC4R), in), in));
  const Pixels<uint8_t> copy = ToYuv(Info(kAC4P4R), in, Geometry{3});
  EXPECT_TRUE(SamePixels(ChannelRange(copy, 3, 1), ChannelRange(in, 3, 1)))
      << "AC4P4R plane 3 must be the source's byte 3";
}

// Uniform rows: the first `count` pixels get `first`, the rest `rest`.
struct EdgeCase {
  const char* form;
  std::array<uint8_t, 3> rgb;
  int width;
  int count;
  Yuv first, rest;
};

constexpr std::array<uint8_t, 3> kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0},
    kGreen{0, 255, 0}, kBlue{0, 0, 255};

const EdgeCase kEdgeCases[] = {
    // White: 255 128 128 by the difference rules, 254 128 128 direct, 254 127 127 in blocks.
    {kC3R, kWhite, 17, 16, {254, 127, 127}, {255, 128, 128}},
    {kP3R, kWhite, 17, 16, {254, 127, 127}, {254, 128, 128}},
    {kC3P3R, kWhite, 9, 8, {254, 127, 127}, {255, 128, 128}},
    {kAC4P4R, kWhite, 9, 8, {255, 128, 128}, {255, 128, 128}},
    {kAC4R, kWhite, 9, 9, {255, 128, 128}, {}},
    // Black: 0 128 128 except in AC4P4R blocks.
    {kAC4P4R, kBlack, 9, 8, {0, 127, 127}, {0, 128, 128}},
    {kC3R, kBlack, 17, 17, {0, 128, 128}, {}},
    {kC3P3R, kBlack, 9, 9, {0, 128, 128}, {}},
    {kP3R, kBlack, 17, 17, {0, 128, 128}, {}},
    {kAC4R, kBlack, 9, 9, {0, 128, 128}, {}},
    // Red: the same everywhere; V saturates from 284.
    {kC3R, kRed, 17, 17, {76, 90, 255}, {}},
    {kAC4R, kRed, 9, 9, {76, 90, 255}, {}},
    {kC3P3R, kRed, 9, 9, {76, 90, 255}, {}},
    {kAC4P4R, kRed, 9, 9, {76, 90, 255}, {}},
    {kP3R, kRed, 17, 17, {76, 90, 255}, {}},
    // Green: Y 150 under the rounded and doubled differences, 149 elsewhere; V saturates to 0.
    {kC3R, kGreen, 17, 17, {149, 54, 0}, {}},
    {kAC4R, kGreen, 9, 9, {150, 54, 0}, {}},
    {kC3P3R, kGreen, 9, 9, {149, 54, 0}, {}},
    {kAC4P4R, kGreen, 9, 9, {150, 54, 0}, {}},
    {kP3R, kGreen, 17, 17, {149, 54, 0}, {}},
    // Blue: U 239 except in AC4P4R blocks.
    {kAC4P4R, kBlue, 9, 8, {29, 238, 102}, {29, 239, 102}},
    {kC3R, kBlue, 17, 17, {29, 239, 102}, {}},
    {kAC4R, kBlue, 9, 9, {29, 239, 102}, {}},
    {kC3P3R, kBlue, 9, 9, {29, 239, 102}, {}},
    {kP3R, kBlue, 17, 17, {29, 239, 102}, {}},
    // Rows narrower than a block take the scalar rule throughout.
    {kC3R, kWhite, 15, 15, {255, 128, 128}, {}},
    {kP3R, kWhite, 15, 15, {254, 128, 128}, {}},
    {kC3P3R, kWhite, 7, 7, {255, 128, 128}, {}},
    {kAC4P4R, kBlack, 7, 7, {0, 128, 128}, {}},
};

TEST_P(RgbToYuv, EdgeCases) {
  for (const EdgeCase& e : kEdgeCases) {
    SCOPED_TRACE(std::string(Info(e.form).name) + " rgb " + std::to_string(e.rgb[0]) + " " +
                 std::to_string(e.rgb[1]) + " " + std::to_string(e.rgb[2]) + " width " +
                 std::to_string(e.width));
    Pixels<uint8_t> in(e.width, 1, 3), want(e.width, 1, 3);
    for (int x = 0; x < e.width; ++x) {
      Put(e.rgb, in.At(x, 0));
      Put(x < e.count ? e.first : e.rest, want.At(x, 0));
    }
    EXPECT_TRUE(SamePixels(ToYuv(Info(e.form), in), want, in));
  }
}

ZYL_INSTANTIATE_PER_TARGET(RgbToYuv);

// ---------------------------------------------------------------------------------------------
// Argument checks: status, order, and a destination left as it was.

const std::vector<const char*> kAllForms = {kC3R, kAC4R, kC3P3R, kAC4P4R, kP3R};
const std::vector<const char*> kPlanarDestinations = {kC3P3R, kAC4P4R, kP3R};

const std::vector<CheckCase> kCheckCases = {
    {kAllForms, Change().NullSrc(), StatusNullPointerError},
    {kAllForms, Change().NullDst(), StatusNullPointerError},
    // A null source before zero width; a null destination before negative height.
    {kAllForms, Change().NullSrc().Width(0), StatusNullPointerError},
    {kAllForms, Change().NullDst().Height(-1), StatusNullPointerError},
    {kAllForms, Change().Width(0), StatusSizeError},
    {kAllForms, Change().Width(-5), StatusSizeError},
    {kAllForms, Change().Height(0), StatusSizeError},
    {kAllForms, Change().Height(-1), StatusSizeError},
    // Zero width before a null destination plane; zero height before a null source plane.
    {kPlanarDestinations, Change().NullDstPlane(1).Width(0), StatusSizeError},
    {{kP3R}, Change().NullSrcPlane(0).Height(0), StatusSizeError},
    {kPlanarDestinations, Change().NullDstPlane(0), StatusNullPointerError},
    {kPlanarDestinations, Change().NullDstPlane(2), StatusNullPointerError},
    // The alpha plane.
    {{kAC4P4R}, Change().NullDstPlane(3), StatusNullPointerError},
    {{kP3R}, Change().NullSrcPlane(2), StatusNullPointerError},
    {kAllForms, Change(), StatusOk},
};

TEST(RgbToYuvChecks, StatusAndDestinationUntouched) { ExpectChecks(kCheckCases, {4, 2}); }

}  // namespace
}  // namespace zyl::test
