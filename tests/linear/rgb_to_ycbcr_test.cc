// RGB to YCbCr (BT.601 studio range), the five layouts: the block rules over every colour, the
// exact rule in the finishing run, fixed colours per pixel position, checks and their order, and
// image geometry (alpha bytes, alignment, negative and gapped steps).
//
// The reference rules below are written out from the coefficient definitions with explicit floor
// divisions; they share no code with the library.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// Reference rules

// Vector results are packed to bytes with unsigned saturation.
constexpr uint8_t Byte(int64_t v) { return Saturate<uint8_t>(v); }

struct Ycc {
  uint8_t y, cb, cr;
  bool operator==(const Ycc& o) const { return y == o.y && cb == o.cb && cr == o.cr; }
  bool operator!=(const Ycc& o) const { return !(*this == o); }
};

enum class Rule { kExact, kPlanar, kInterleaved };

// Exact rule: 16-bit fractions, rounded.
constexpr Ycc ExactRef(int64_t r, int64_t g, int64_t b) {
  return {Byte(FloorDiv(16843 * r + 33030 * g + 6423 * b + 16 * 65536 + 32768, 65536)),
          Byte(128 + FloorDiv(-9699 * r - 19071 * g + 28770 * b + 32768, 65536)),
          Byte(128 + FloorDiv(28770 * r - 24117 * g - 4653 * b + 32768, 65536))};
}

// Planar block rule: luma from floor(x·c / 256) terms, chroma from floor(x·c / 512) terms.
constexpr int64_t H256(int64_t x, int64_t c) { return FloorDiv(x * c, 256); }
constexpr int64_t S512(int64_t x, int64_t c) { return FloorDiv(x * c, 512); }
constexpr Ycc PlanarRef(int64_t r, int64_t g, int64_t b) {
  return {Byte(FloorDiv(H256(r, 16843) + H256(g, 33030) + H256(b, 6423) + 128, 256) + 16),
          Byte(FloorDiv(S512(r, -9699) + S512(g, -19071) + S512(b, 28770) + 64, 128) + 128),
          Byte(FloorDiv(S512(r, 28770) + S512(g, -24117) + S512(b, -4653) + 64, 128) + 128)};
}

// Interleaved block rule: floor((x·c + 128) / 256) terms, 14-bit weights, offsets with rounding.
constexpr int64_t R256(int64_t x, int64_t c) { return FloorDiv(x * c + 128, 256); }
constexpr Ycc InterleavedRef(int64_t r, int64_t g, int64_t b) {
  return {Byte(FloorDiv(R256(r, 4211) + R256(g, 8258) + R256(b, 1606) + 16 * 64 + 32, 64)),
          Byte(FloorDiv(R256(b, 7193) - R256(g, 4768) - R256(r, 2425) + 128 * 64 + 2, 64)),
          Byte(FloorDiv(R256(r, 7193) - R256(g, 6029) - R256(b, 1163) + 128 * 64 + 2, 64))};
}

Ycc RefRule(Rule rule, const uint8_t* rgb) {
  switch (rule) {
    case Rule::kExact:
      return ExactRef(rgb[0], rgb[1], rgb[2]);
    case Rule::kPlanar:
      return PlanarRef(rgb[0], rgb[1], rgb[2]);
    case Rule::kInterleaved:
      return InterleavedRef(rgb[0], rgb[1], rgb[2]);
  }
  return {};
}

void Put(const Ycc& v, uint8_t* out) {
  out[0] = v.y;
  out[1] = v.cb;
  out[2] = v.cr;
}

// ---------------------------------------------------------------------------------------------
// The five functions

constexpr const char* kC3R = "zyliRGBToYCbCr_8u_C3R";
constexpr const char* kAC4R = "zyliRGBToYCbCr_8u_AC4R";
constexpr const char* kC3P3R = "zyliRGBToYCbCr_8u_C3P3R";
constexpr const char* kAC4P3R = "zyliRGBToYCbCr_8u_AC4P3R";
constexpr const char* kP3R = "zyliRGBToYCbCr_8u_P3R";

struct FnInfo {
  const char* name;
  const char* exportName;
  int block;  // pixels per vector block; 8 also covers the aligned 16-pixel planar path
  Rule blockRule;
};

const FnInfo kFns[] = {
    {"C3R", kC3R, 16, Rule::kInterleaved}, {"AC4R", kAC4R, 16, Rule::kInterleaved},
    {"C3P3R", kC3P3R, 8, Rule::kPlanar},   {"AC4P3R", kAC4P3R, 8, Rule::kPlanar},
    {"P3R", kP3R, 8, Rule::kPlanar},
};

const std::vector<const char*> kAllFns = {kC3R, kAC4R, kC3P3R, kAC4P3R, kP3R};

const FnInfo& Info(const char* exportName) { return RowFor(kFns, exportName); }

// Every pixel by one rule.
Pixels<uint8_t> ByRule(Rule rule, const Pixels<uint8_t>& rgb) {
  return MapPixels<uint8_t>(
      rgb, 3, [rule](int, int, const uint8_t* in, uint8_t* out) { Put(RefRule(rule, in), out); });
}

// Expected Y, Cb, Cr of an image of R, G, B pixels: block rule before the row's block end, exact
// rule after it.
Pixels<uint8_t> Expected(const FnInfo& f, const Pixels<uint8_t>& rgb) {
  const int blockEnd = rgb.width / f.block * f.block;
  return MapPixels<uint8_t>(rgb, 3, [&](int x, int, const uint8_t* in, uint8_t* out) {
    Put(RefRule(x < blockEnd ? f.blockRule : Rule::kExact, in), out);
  });
}

// The Y, Cb, Cr channels of the function run on guarded images laid out by `g`, source and
// destination filled with patterns from `seed` first (so AC4 alpha bytes are arbitrary). Convert
// checks the status, that no byte outside the destination rows changed, that the source is
// untouched, and that an AC4 destination kept its byte 3.
Pixels<uint8_t> ToYcbcr(const FnInfo& f, const Pixels<uint8_t>& rgb, const Geometry& g = {},
                        uint32_t seed = 1) {
  return ChannelRange(Convert<uint8_t>(BuiltExport(f.exportName), rgb, g, seed), 0, 3);
}

std::string Trace(const FnInfo& f, int width) {
  return std::string(f.name) + " width " + std::to_string(width);
}

class RgbToYcbcr : public PerTarget {};

// ---------------------------------------------------------------------------------------------
// Block rules over every colour: a 4096-pixel-wide image holds each of the 2^24 colours once in
// 4096 rows, and its width is a multiple of every block size, so every pixel is a block pixel.
// One test per function, so that test runners can spread them over their workers.

constexpr int kAllColoursWidth = 4096;

class RgbToYcbcrExhaustive : public PerExport {};

TEST_P(RgbToYcbcrExhaustive, EveryColour) {
  const FnInfo& f = Info(GetParam());
  ExpectEveryColour(BuiltExport(f.exportName), kAllColoursWidth,
                    [&f](const Pixels<uint8_t>& rgb) { return ByRule(f.blockRule, rgb); });
}

ZYL_INSTANTIATE_PER_ROW(RgbToYcbcrExhaustive, kFns);

// ---------------------------------------------------------------------------------------------
// The finishing run: widths below one block are all exact; wider rows are blocks up to the width
// rounded down to the block size, exact after it.

TEST_P(RgbToYcbcr, FinishingRunUsesTheExactRule) {
  for (const FnInfo& f : kFns) {
    // The data must tell the rules apart on both sides of the block end, or the test proves nothing
    // about the split.
    std::size_t blockDiffers = 0, tailDiffers = 0;
    for (int width = 1; width <= 40; ++width) {
      SCOPED_TRACE(Trace(f, width));
      const int height = 3;
      const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(width, height, 3, 1000 + width);
      EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb), Expected(f, rgb), rgb));
      const int blockEnd = width / f.block * f.block;
      for (std::size_t p = 0; p < rgb.PixelCount(); ++p) {
        const uint8_t* in = rgb.Pixel(p);
        const bool differs = RefRule(f.blockRule, in) != ExactRef(in[0], in[1], in[2]);
        if (differs) ++(static_cast<int>(p % width) < blockEnd ? blockDiffers : tailDiffers);
      }
    }
    EXPECT_GT(blockDiffers, 0u) << f.name;
    EXPECT_GT(tailDiffers, 0u) << f.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Fixed colours, byte for byte per pixel position.

struct Span {
  int count;  // consecutive pixels after the previous span
  Ycc value;
};

struct EdgeCase {
  const char* fn;
  int width;
  uint8_t r, g, b;
  std::vector<Span> spans;  // cover the whole row
};

constexpr Ycc kBlack{16, 128, 128}, kWhite{235, 128, 128};

const EdgeCase kEdgeCases[] = {
    // Black and white are the same under every rule, in every layout and position.
    {kC3R, 40, 0, 0, 0, {{40, kBlack}}},
    {kAC4R, 40, 0, 0, 0, {{40, kBlack}}},
    {kC3P3R, 40, 0, 0, 0, {{40, kBlack}}},
    {kAC4P3R, 40, 0, 0, 0, {{40, kBlack}}},
    {kP3R, 40, 0, 0, 0, {{40, kBlack}}},
    {kC3R, 37, 255, 255, 255, {{37, kWhite}}},
    {kAC4R, 37, 255, 255, 255, {{37, kWhite}}},
    {kC3P3R, 37, 255, 255, 255, {{37, kWhite}}},
    {kAC4P3R, 37, 255, 255, 255, {{37, kWhite}}},
    {kP3R, 37, 255, 255, 255, {{37, kWhite}}},
    // Red: Cr 239 inside 16-pixel blocks, 240 by the exact and the planar rule.
    {kC3R, 20, 255, 0, 0, {{16, {82, 90, 239}}, {4, {82, 90, 240}}}},
    {kAC4R, 20, 255, 0, 0, {{16, {82, 90, 239}}, {4, {82, 90, 240}}}},
    {kC3P3R, 20, 255, 0, 0, {{20, {82, 90, 240}}}},
    {kP3R, 20, 255, 0, 0, {{20, {82, 90, 240}}}},
    // Blue and green differ by one in chroma between the interleaved and the exact rule.
    {kC3R, 20, 0, 0, 255, {{16, {41, 239, 109}}, {4, {41, 240, 110}}}},
    {kAC4R, 18, 0, 0, 255, {{16, {41, 239, 109}}, {2, {41, 240, 110}}}},
    {kC3R, 33, 0, 255, 0, {{32, {145, 53, 34}}, {1, {145, 54, 34}}}},
    {kAC4R, 20, 0, 255, 0, {{16, {145, 53, 34}}, {4, {145, 54, 34}}}},
    // Gray 39: Y 49 inside 8-pixel planar blocks, 50 by the exact rule.
    {kC3P3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {kAC4P3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {kP3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {kP3R, 16, 39, 39, 39, {{16, {49, 128, 128}}}},
    // Rows narrower than one block take the exact rule throughout.
    {kC3R, 15, 255, 0, 0, {{15, {82, 90, 240}}}},
    {kAC4R, 15, 0, 255, 0, {{15, {145, 54, 34}}}},
    {kC3P3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
    {kAC4P3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
    {kP3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
};

TEST_P(RgbToYcbcr, EdgeColours) {
  for (const EdgeCase& c : kEdgeCases) {
    const FnInfo& f = Info(c.fn);
    SCOPED_TRACE(Trace(f, c.width) + " rgb " + std::to_string(c.r) + "," + std::to_string(c.g) +
                 "," + std::to_string(c.b));
    int covered = 0;
    for (const Span& span : c.spans) covered += span.count;
    ASSERT_EQ(covered, c.width) << "the spans must cover the row";
    const int height = 2;
    const uint8_t colour[3] = {c.r, c.g, c.b};
    Pixels<uint8_t> rgb(c.width, height, 3), want(c.width, height, 3);
    for (int y = 0; y < height; ++y) {
      int x = 0;
      for (const Span& span : c.spans) {
        for (int k = 0; k < span.count; ++k, ++x) {
          std::memcpy(rgb.At(x, y), colour, 3);
          Put(span.value, want.At(x, y));
        }
      }
    }
    EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb), want, rgb));
  }
}

// ---------------------------------------------------------------------------------------------
// Argument checks: pointers first (for the planar-source form: array pointers, size, planes), and a
// failing check writes nothing.

constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;

const std::vector<CheckCase> kCheckCases = {
    // A null source or destination is reported before a bad size.
    {{kC3R}, Change().NullSrc().Size(0, 0), kNull},
    {{kC3R}, Change().NullDst().Size(-1, 4), kNull},
    {{kAC4R}, Change().NullSrc().Size(0, 0), kNull},
    {{kAC4R}, Change().NullDst().Size(4, -1), kNull},
    {{kC3P3R}, Change().NullSrc().Size(0, 0), kNull},
    {{kAC4P3R}, Change().NullSrc().Size(0, 0), kNull},
    {{kP3R}, Change().NullSrc().Size(0, 0), kNull},
    // A null destination plane array.
    {{kC3P3R}, Change().NullDst().Size(4, 4), kNull},
    {{kAC4P3R}, Change().NullDst().Size(4, 4), kNull},
    {{kP3R}, Change().NullDst().Size(4, 4), kNull},
    {{kP3R}, Change().NullDst().Size(0, 4), kNull},
    // Pixel-order source to planes: every destination plane is tested before the size.
    {{kC3P3R}, Change().NullDstPlane(0).Size(0, 4), kNull},
    {{kC3P3R}, Change().NullDstPlane(1).Size(0, 4), kNull},
    {{kAC4P3R}, Change().NullDstPlane(2).Size(4, 0), kNull},
    // Planes to planes: the size is tested before the planes.
    {{kP3R}, Change().NullSrcPlane(0).Size(0, 4), kSize},
    {{kP3R}, Change().NullSrcPlane(1).Size(4, 0), kSize},
    {{kP3R}, Change().NullDstPlane(2).Size(-3, 4), kSize},
    {{kP3R}, Change().NullSrcPlane(1).Size(4, 4), kNull},
    // A null third plane: nothing is written, not even the first planes.
    {{kC3P3R}, Change().NullDstPlane(2).Size(4, 4), kNull},
    {{kAC4P3R}, Change().NullDstPlane(2).Size(4, 4), kNull},
    {{kP3R}, Change().NullDstPlane(2).Size(4, 4), kNull},
    {{kP3R}, Change().NullSrcPlane(2).Size(4, 4), kNull},
};

TEST(RgbToYcbcrChecks, OrderOfChecks) { ExpectChecks(kCheckCases); }

TEST(RgbToYcbcrChecks, SizeBelowOneIsRejected) {
  const ImageSize sizes[] = {{0, 4}, {-1, 4}, {4, 0}, {4, -1}, {0, 0}, {INT_MIN, 4}, {4, INT_MIN}};
  std::vector<CheckCase> table;
  for (const ImageSize s : sizes) table.push_back({kAllFns, Change().Size(s), kSize});
  ExpectChecks(table);
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_P(RgbToYcbcr, Ac4IgnoresSourceAlphaAndKeepsDestinationAlpha) {
  // Convert checks that destination byte 3 is kept; the seeds give different source and
  // destination alpha bytes, which must not change any output byte.
  for (const char* fn : {kAC4R, kAC4P3R}) {
    const FnInfo& f = Info(fn);
    for (const int width : {5, 16, 23, 64}) {
      SCOPED_TRACE(Trace(f, width));
      const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(width, 3, 3, 77 + width);
      const Pixels<uint8_t> a = ToYcbcr(f, rgb, {}, 1);
      const Pixels<uint8_t> b = ToYcbcr(f, rgb, {}, 2);
      EXPECT_TRUE(SamePixels(a, b));
      EXPECT_TRUE(SamePixels(a, Expected(f, rgb), rgb));
    }
  }
}

TEST_P(RgbToYcbcr, PlanesGiveTheSameBytesAlignedOrNot) {
  const FnInfo& f = Info(kP3R);
  const int width = 48, height = 6;
  const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(width, height, 3, 4242);
  // Page-aligned planes, step 64, width 48: every pointer, the step and the width are multiples of
  // 16.
  const Pixels<uint8_t> aligned = ToYcbcr(f, rgb, {16, 0, false, Flush::kStart});
  EXPECT_TRUE(SamePixels(aligned, Expected(f, rgb), rgb));
  // Planes 3 bytes off alignment (step still 64), and a step of 65.
  EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb, {13, 3, false, Flush::kStart}), aligned));
  EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb, {17, 0, false, Flush::kStart}), aligned));
  EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb, {0, 0, false, Flush::kEnd}), aligned));
  // A width of 40 (a multiple of 8, not of 16) over the same rows: the same bytes.
  const int narrow = 40;
  const Pixels<uint8_t> rgbNarrow = LeftColumns(rgb, narrow);
  EXPECT_TRUE(SamePixels(ToYcbcr(f, rgbNarrow, {24, 0, false, Flush::kStart}),
                         LeftColumns(aligned, narrow)));
}

TEST_P(RgbToYcbcr, NegativeStepsAndGapsBetweenRows) {
  // Convert checks that the gap bytes between rows stay as filled.
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd},    // bottom-up, rows touching
      {9, 0, false, Flush::kEnd},   // top-down with gaps
      {9, 0, true, Flush::kStart},  // bottom-up with gaps
      {5, 2, true, Flush::kEnd},    // bottom-up, gaps on both sides of each row
  };
  const int width = 37, height = 5;
  const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(width, height, 3, 99);
  for (const FnInfo& f : kFns) {
    const Pixels<uint8_t> want = Expected(f, rgb);
    for (const Geometry& g : geometries) {
      SCOPED_TRACE(std::string(f.name) + " " + Describe(g));
      EXPECT_TRUE(SamePixels(ToYcbcr(f, rgb, g), want, rgb));
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(RgbToYcbcr);

}  // namespace
}  // namespace zyl::test
