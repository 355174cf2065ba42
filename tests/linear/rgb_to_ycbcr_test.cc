// RGB to YCbCr (BT.601 studio range), the five layouts: the block rules over every colour, the
// exact rule in the finishing run, fixed colours per pixel position, checks and their order, and
// image geometry (alpha bytes, alignment, negative and gapped steps).
//
// The reference rules below are written out from the coefficient definitions with explicit floor
// divisions; they share no code with the library.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "support/targets.h"
#include "zylcc.h"

namespace {

using zyl::test::FillRandom;
using zyl::test::Flush;
using zyl::test::GuardedImage;

// ---------------------------------------------------------------------------------------------
// Reference rules

// floor(n / d) for d > 0 and any sign of n.
constexpr int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// Vector results are packed to bytes with unsigned saturation.
constexpr uint8_t Byte(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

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

// ---------------------------------------------------------------------------------------------
// The five functions

enum class Fn { kC3R, kAC4R, kC3P3R, kAC4P3R, kP3R };

struct FnInfo {
  Fn fn;
  const char* name;
  int srcChannels;  // bytes per source pixel; 0 for three planes
  int dstChannels;  // bytes per destination pixel; 0 for three planes
  int block;        // pixels per vector block; 8 also covers the aligned 16-pixel planar path
  Rule blockRule;
};

constexpr FnInfo kFns[] = {
    {Fn::kC3R, "C3R", 3, 3, 16, Rule::kInterleaved},
    {Fn::kAC4R, "AC4R", 4, 4, 16, Rule::kInterleaved},
    {Fn::kC3P3R, "C3P3R", 3, 0, 8, Rule::kPlanar},
    {Fn::kAC4P3R, "AC4P3R", 4, 0, 8, Rule::kPlanar},
    {Fn::kP3R, "P3R", 0, 0, 8, Rule::kPlanar},
};

const FnInfo& Info(Fn fn) { return kFns[static_cast<int>(fn)]; }

Status Call(Fn fn, const uint8_t* src, const uint8_t* const* srcPlanes, int srcStep, uint8_t* dst,
            uint8_t* const* dstPlanes, int dstStep, ImageSize size) {
  switch (fn) {
    case Fn::kC3R:
      return zyliRGBToYCbCr_8u_C3R(src, srcStep, dst, dstStep, size);
    case Fn::kAC4R:
      return zyliRGBToYCbCr_8u_AC4R(src, srcStep, dst, dstStep, size);
    case Fn::kC3P3R:
      return zyliRGBToYCbCr_8u_C3P3R(src, srcStep, dstPlanes, dstStep, size);
    case Fn::kAC4P3R:
      return zyliRGBToYCbCr_8u_AC4P3R(src, srcStep, dstPlanes, dstStep, size);
    case Fn::kP3R:
      return zyliRGBToYCbCr_8u_P3R(srcPlanes, srcStep, dstPlanes, dstStep, size);
  }
  return StatusOk;
}

// Expected Y, Cb, Cr triples of a width x height image of R, G, B triples: block rule before the
// row's block end, exact rule after it.
std::vector<uint8_t> Expected(const FnInfo& f, const std::vector<uint8_t>& rgb, int width,
                              int height) {
  std::vector<uint8_t> out(rgb.size());
  const int blockEnd = width / f.block * f.block;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
      const Ycc v = RefRule(x < blockEnd ? f.blockRule : Rule::kExact, &rgb[i]);
      out[i] = v.y;
      out[i + 1] = v.cb;
      out[i + 2] = v.cr;
    }
  }
  return out;
}

// Compares packed triples and reports the first differing pixel with its input colour.
::testing::AssertionResult SameTriples(const std::vector<uint8_t>& got,
                                       const std::vector<uint8_t>& want,
                                       const std::vector<uint8_t>& rgb, int width) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "size differs";
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t bad = 0, first = 0;
  for (std::size_t i = 0; i < got.size(); i += 3) {
    if (got[i] != want[i] || got[i + 1] != want[i + 1] || got[i + 2] != want[i + 2]) {
      if (bad++ == 0) first = i;
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  const std::size_t p = first / 3;
  char text[200];
  std::snprintf(text, sizeof text,
                "%zu pixels differ; first at x=%zu y=%zu rgb=(%d,%d,%d): got (%d,%d,%d) want "
                "(%d,%d,%d)",
                bad, p % width, p / width, rgb[first], rgb[first + 1], rgb[first + 2], got[first],
                got[first + 1], got[first + 2], want[first], want[first + 1], want[first + 2]);
  return ::testing::AssertionFailure() << text;
}

// ---------------------------------------------------------------------------------------------
// Guarded images in any geometry

struct Geometry {
  int gap = 0;            // bytes after each row's own bytes, up to the next row
  int lead = 0;           // bytes before each row's first pixel (moves pointers off alignment)
  bool bottomUp = false;  // first row at the highest address, negative step
  Flush flush = Flush::kEnd;
};

// One image (or plane) whose region rows are `rowBytes` long; the bytes around them inside the
// buffer (lead, gap) must stay as filled.
class Image {
 public:
  Image(int rowBytes, int height, const Geometry& g)
      : image_(g.lead + rowBytes, height, g.lead + rowBytes + g.gap, g.flush),
        rowBytes_(rowBytes),
        lead_(g.lead) {
    step_ = g.bottomUp ? -image_.step() : image_.step();
    first_ = image_.row(g.bottomUp ? height - 1 : 0) + lead_;
  }
  uint8_t* first() { return first_; }
  int step() const { return step_; }
  uint8_t* Row(int y) { return first_ + static_cast<std::ptrdiff_t>(y) * step_; }

  // Fills the whole buffer, gaps included, with a pattern from `seed`: pseudo-random bytes with a
  // period of 4099 (prime, so it does not line up with rows), cheap enough for 64 MiB images.
  void Fill(uint32_t seed) {
    const std::size_t size =
        static_cast<std::size_t>(image_.step()) * (image_.height() - 1) + image_.rowBytes();
    uint8_t* p = image_.data();
    const std::size_t period = std::min<std::size_t>(size, 4099);
    FillRandom(p, period, seed);
    for (std::size_t done = period; done < size;) {
      const std::size_t n = std::min(done, size - done);
      std::memcpy(p + done, p, n);
      done += n;
    }
  }
  // Remembers the current bytes as the state to compare against.
  void Mark() { before_ = image_.Snapshot(); }
  bool Unchanged() const { return image_.Snapshot() == before_; }
  // True if every byte of the buffer outside the region's rows is as filled.
  bool OutsideRowsUnchanged() const {
    const std::vector<uint8_t> now = image_.Snapshot();
    const std::size_t stride = static_cast<std::size_t>(image_.step());
    for (std::size_t rowStart = 0; rowStart < now.size(); rowStart += stride) {
      const std::size_t inRow = rowStart + lead_, afterRow = inRow + rowBytes_;
      const std::size_t next = std::min(rowStart + stride, now.size());
      if (!std::equal(&now[rowStart], &now[inRow], &before_[rowStart]) ||
          !std::equal(now.begin() + afterRow, now.begin() + next, before_.begin() + afterRow)) {
        return false;
      }
    }
    return true;
  }

 private:
  GuardedImage image_;
  int rowBytes_, lead_;
  int step_ = 0;
  uint8_t* first_ = nullptr;
  std::vector<uint8_t> before_;
};

// Runs a function on guarded images laid out by `g`, source and destination filled with patterns
// from `seed` first (so AC4 alpha bytes are arbitrary), and returns the Y, Cb, Cr triples. Checks
// the status, that no byte outside the destination rows changed, that the source is untouched, and
// that an AC4 destination kept its byte 3.
std::vector<uint8_t> Convert(const FnInfo& f, const std::vector<uint8_t>& rgb, int width,
                             int height, const Geometry& g = {}, uint32_t seed = 1) {
  const int srcPlanes = f.srcChannels == 0 ? 3 : 1;
  const int dstPlanes = f.dstChannels == 0 ? 3 : 1;
  const int srcBytes = f.srcChannels == 0 ? 1 : f.srcChannels;
  const int dstBytes = f.dstChannels == 0 ? 1 : f.dstChannels;
  std::vector<std::unique_ptr<Image>> src, dst;
  for (int k = 0; k < srcPlanes; ++k) {
    src.push_back(std::make_unique<Image>(width * srcBytes, height, g));
    src[k]->Fill(seed * 8 + k);
  }
  for (int k = 0; k < dstPlanes; ++k) {
    dst.push_back(std::make_unique<Image>(width * dstBytes, height, g));
    dst[k]->Fill(seed * 8 + 4 + k);
    dst[k]->Mark();
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = &rgb[static_cast<std::size_t>(y) * width * 3];
    if (srcPlanes == 3) {
      uint8_t* planes[3] = {src[0]->Row(y), src[1]->Row(y), src[2]->Row(y)};
      for (int x = 0; x < width; ++x, p += 3) {
        for (int c = 0; c < 3; ++c) planes[c][x] = p[c];
      }
    } else {
      uint8_t* row = src[0]->Row(y);
      for (int x = 0; x < width; ++x, p += 3, row += srcBytes) {
        for (int c = 0; c < 3; ++c) row[c] = p[c];
      }
    }
  }
  for (auto& s : src) s->Mark();
  std::vector<uint8_t> alphaBefore;
  if (f.dstChannels == 4) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) alphaBefore.push_back(dst[0]->Row(y)[4 * x + 3]);
    }
  }

  const uint8_t* srcArray[3] = {};
  uint8_t* dstArray[3] = {};
  for (int k = 0; k < srcPlanes; ++k) srcArray[k] = src[k]->first();
  for (int k = 0; k < dstPlanes; ++k) dstArray[k] = dst[k]->first();
  EXPECT_EQ(Call(f.fn, srcArray[0], srcArray, src[0]->step(), dstArray[0], dstArray, dst[0]->step(),
                 {width, height}),
            StatusOk);

  for (int k = 0; k < srcPlanes; ++k) EXPECT_TRUE(src[k]->Unchanged()) << "source plane " << k;
  for (int k = 0; k < dstPlanes; ++k) {
    EXPECT_TRUE(dst[k]->OutsideRowsUnchanged()) << "bytes outside destination rows, plane " << k;
  }
  std::vector<uint8_t> out(rgb.size());
  std::size_t alphaChanged = 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* o = &out[static_cast<std::size_t>(y) * width * 3];
    if (dstPlanes == 3) {
      const uint8_t* planes[3] = {dst[0]->Row(y), dst[1]->Row(y), dst[2]->Row(y)};
      for (int x = 0; x < width; ++x, o += 3) {
        for (int c = 0; c < 3; ++c) o[c] = planes[c][x];
      }
    } else {
      const uint8_t* row = dst[0]->Row(y);
      const uint8_t* alpha =
          f.dstChannels == 4 ? &alphaBefore[static_cast<std::size_t>(y) * width] : nullptr;
      for (int x = 0; x < width; ++x, o += 3, row += dstBytes) {
        for (int c = 0; c < 3; ++c) o[c] = row[c];
        if (alpha != nullptr && row[3] != alpha[x]) ++alphaChanged;
      }
    }
  }
  EXPECT_EQ(alphaChanged, 0u) << "destination byte 3 must be kept";
  return out;
}

std::vector<uint8_t> RandomRgb(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  FillRandom(rgb.data(), rgb.size(), seed);
  return rgb;
}

std::string Trace(const FnInfo& f, int width) {
  return std::string(f.name) + " width " + std::to_string(width);
}

class RgbToYcbcr : public zyl::test::PerTarget {};

// ---------------------------------------------------------------------------------------------
// Block rules over every colour: a 4096 x 4096 image holds each of the 2^24 colours once, and its
// width is a multiple of every block size, so every pixel is a block pixel.

constexpr int kAllColoursSide = 4096;

const std::vector<uint8_t>& AllColours() {
  static const std::vector<uint8_t> rgb = [] {
    std::vector<uint8_t> v((std::size_t{1} << 24) * 3);
    for (uint32_t i = 0; i < (1u << 24); ++i) {
      v[3 * i] = static_cast<uint8_t>(i >> 16);
      v[3 * i + 1] = static_cast<uint8_t>(i >> 8);
      v[3 * i + 2] = static_cast<uint8_t>(i);
    }
    return v;
  }();
  return rgb;
}

const std::vector<uint8_t>& AllColoursExpected(Rule rule) {
  static std::vector<uint8_t> planar, interleaved;
  std::vector<uint8_t>& table = rule == Rule::kPlanar ? planar : interleaved;
  if (table.empty()) {
    const std::vector<uint8_t>& rgb = AllColours();
    table.resize(rgb.size());
    const uint8_t* in = rgb.data();
    for (uint8_t *out = table.data(), *end = out + table.size(); out != end; out += 3, in += 3) {
      const Ycc v = RefRule(rule, in);
      out[0] = v.y;
      out[1] = v.cb;
      out[2] = v.cr;
    }
  }
  return table;
}

void ExpectBlockRuleForEveryColour(Fn fn) {
  const FnInfo& f = Info(fn);
  const std::vector<uint8_t> got = Convert(f, AllColours(), kAllColoursSide, kAllColoursSide);
  EXPECT_TRUE(SameTriples(got, AllColoursExpected(f.blockRule), AllColours(), kAllColoursSide));
}

// One test per function, so that test runners can spread the large images over their workers.
TEST_P(RgbToYcbcr, EveryColourC3R) { ExpectBlockRuleForEveryColour(Fn::kC3R); }
TEST_P(RgbToYcbcr, EveryColourAC4R) { ExpectBlockRuleForEveryColour(Fn::kAC4R); }
TEST_P(RgbToYcbcr, EveryColourC3P3R) { ExpectBlockRuleForEveryColour(Fn::kC3P3R); }
TEST_P(RgbToYcbcr, EveryColourAC4P3R) { ExpectBlockRuleForEveryColour(Fn::kAC4P3R); }
TEST_P(RgbToYcbcr, EveryColourP3R) { ExpectBlockRuleForEveryColour(Fn::kP3R); }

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
      const std::vector<uint8_t> rgb = RandomRgb(width, height, 1000 + width);
      EXPECT_TRUE(
          SameTriples(Convert(f, rgb, width, height), Expected(f, rgb, width, height), rgb, width));
      const int blockEnd = width / f.block * f.block;
      for (int p = 0; p < width * height; ++p) {
        const bool differs = RefRule(f.blockRule, &rgb[3 * p]) !=
                             ExactRef(rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2]);
        if (differs) ++(p % width < blockEnd ? blockDiffers : tailDiffers);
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
  Fn fn;
  int width;
  uint8_t r, g, b;
  std::vector<Span> spans;  // cover the whole row
};

constexpr Ycc kBlack{16, 128, 128}, kWhite{235, 128, 128};

const EdgeCase kEdgeCases[] = {
    // Black and white are the same under every rule, in every layout and position.
    {Fn::kC3R, 40, 0, 0, 0, {{40, kBlack}}},
    {Fn::kAC4R, 40, 0, 0, 0, {{40, kBlack}}},
    {Fn::kC3P3R, 40, 0, 0, 0, {{40, kBlack}}},
    {Fn::kAC4P3R, 40, 0, 0, 0, {{40, kBlack}}},
    {Fn::kP3R, 40, 0, 0, 0, {{40, kBlack}}},
    {Fn::kC3R, 37, 255, 255, 255, {{37, kWhite}}},
    {Fn::kAC4R, 37, 255, 255, 255, {{37, kWhite}}},
    {Fn::kC3P3R, 37, 255, 255, 255, {{37, kWhite}}},
    {Fn::kAC4P3R, 37, 255, 255, 255, {{37, kWhite}}},
    {Fn::kP3R, 37, 255, 255, 255, {{37, kWhite}}},
    // Red: Cr 239 inside 16-pixel blocks, 240 by the exact and the planar rule.
    {Fn::kC3R, 20, 255, 0, 0, {{16, {82, 90, 239}}, {4, {82, 90, 240}}}},
    {Fn::kAC4R, 20, 255, 0, 0, {{16, {82, 90, 239}}, {4, {82, 90, 240}}}},
    {Fn::kC3P3R, 20, 255, 0, 0, {{20, {82, 90, 240}}}},
    {Fn::kP3R, 20, 255, 0, 0, {{20, {82, 90, 240}}}},
    // Blue and green differ by one in chroma between the interleaved and the exact rule.
    {Fn::kC3R, 20, 0, 0, 255, {{16, {41, 239, 109}}, {4, {41, 240, 110}}}},
    {Fn::kAC4R, 18, 0, 0, 255, {{16, {41, 239, 109}}, {2, {41, 240, 110}}}},
    {Fn::kC3R, 33, 0, 255, 0, {{32, {145, 53, 34}}, {1, {145, 54, 34}}}},
    {Fn::kAC4R, 20, 0, 255, 0, {{16, {145, 53, 34}}, {4, {145, 54, 34}}}},
    // Gray 39: Y 49 inside 8-pixel planar blocks, 50 by the exact rule.
    {Fn::kC3P3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {Fn::kAC4P3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {Fn::kP3R, 9, 39, 39, 39, {{8, {49, 128, 128}}, {1, {50, 128, 128}}}},
    {Fn::kP3R, 16, 39, 39, 39, {{16, {49, 128, 128}}}},
    // Rows narrower than one block take the exact rule throughout.
    {Fn::kC3R, 15, 255, 0, 0, {{15, {82, 90, 240}}}},
    {Fn::kAC4R, 15, 0, 255, 0, {{15, {145, 54, 34}}}},
    {Fn::kC3P3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
    {Fn::kAC4P3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
    {Fn::kP3R, 7, 39, 39, 39, {{7, {50, 128, 128}}}},
};

TEST_P(RgbToYcbcr, EdgeColours) {
  for (const EdgeCase& c : kEdgeCases) {
    const FnInfo& f = Info(c.fn);
    SCOPED_TRACE(Trace(f, c.width) + " rgb " + std::to_string(c.r) + "," + std::to_string(c.g) +
                 "," + std::to_string(c.b));
    const int height = 2;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> want;
    for (int y = 0; y < height; ++y) {
      int covered = 0;
      for (const Span& span : c.spans) {
        for (int k = 0; k < span.count; ++k) {
          rgb.insert(rgb.end(), {c.r, c.g, c.b});
          want.insert(want.end(), {span.value.y, span.value.cb, span.value.cr});
        }
        covered += span.count;
      }
      ASSERT_EQ(covered, c.width) << "the spans must cover the row";
    }
    EXPECT_TRUE(SameTriples(Convert(f, rgb, c.width, height), want, rgb, c.width));
  }
}

// ---------------------------------------------------------------------------------------------
// Argument checks: pointers first (for the planar-source form: array pointers, size, planes), and a
// failing check writes nothing.

struct CheckCase {
  Fn fn;
  bool nullSrc, nullDst;  // the pointer or the plane array itself
  int nullSrcPlane;       // -1: none
  int nullDstPlane;       // -1: none
  ImageSize size;
  Status expected;
};

constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;

const CheckCase kCheckCases[] = {
    // A null source or destination is reported before a bad size.
    {Fn::kC3R, true, false, -1, -1, {0, 0}, kNull},
    {Fn::kC3R, false, true, -1, -1, {-1, 4}, kNull},
    {Fn::kAC4R, true, false, -1, -1, {0, 0}, kNull},
    {Fn::kAC4R, false, true, -1, -1, {4, -1}, kNull},
    {Fn::kC3P3R, true, false, -1, -1, {0, 0}, kNull},
    {Fn::kAC4P3R, true, false, -1, -1, {0, 0}, kNull},
    {Fn::kP3R, true, false, -1, -1, {0, 0}, kNull},
    // A null destination plane array.
    {Fn::kC3P3R, false, true, -1, -1, {4, 4}, kNull},
    {Fn::kAC4P3R, false, true, -1, -1, {4, 4}, kNull},
    {Fn::kP3R, false, true, -1, -1, {4, 4}, kNull},
    {Fn::kP3R, false, true, -1, -1, {0, 4}, kNull},
    // Pixel-order source to planes: every destination plane is tested before the size.
    {Fn::kC3P3R, false, false, -1, 0, {0, 4}, kNull},
    {Fn::kC3P3R, false, false, -1, 1, {0, 4}, kNull},
    {Fn::kAC4P3R, false, false, -1, 2, {4, 0}, kNull},
    // Planes to planes: the size is tested before the planes.
    {Fn::kP3R, false, false, 0, -1, {0, 4}, kSize},
    {Fn::kP3R, false, false, 1, -1, {4, 0}, kSize},
    {Fn::kP3R, false, false, -1, 2, {-3, 4}, kSize},
    {Fn::kP3R, false, false, 1, -1, {4, 4}, kNull},
    // A null third plane: nothing is written, not even the first planes.
    {Fn::kC3P3R, false, false, -1, 2, {4, 4}, kNull},
    {Fn::kAC4P3R, false, false, -1, 2, {4, 4}, kNull},
    {Fn::kP3R, false, false, -1, 2, {4, 4}, kNull},
    {Fn::kP3R, false, false, 2, -1, {4, 4}, kNull},
};

// Runs one failing call on small pattern-filled images and checks that nothing changed.
void ExpectRejected(Fn fn, bool nullSrc, bool nullDst, int nullSrcPlane, int nullDstPlane,
                    ImageSize size, Status expected) {
  const FnInfo& f = Info(fn);
  constexpr int kWidth = 16, kHeight = 4;
  const Geometry g{};
  const int srcPlanes = f.srcChannels == 0 ? 3 : 1;
  const int dstPlanes = f.dstChannels == 0 ? 3 : 1;
  std::vector<std::unique_ptr<Image>> src, dst;
  const uint8_t* srcArray[3] = {};
  uint8_t* dstArray[3] = {};
  for (int k = 0; k < srcPlanes; ++k) {
    src.push_back(std::make_unique<Image>(kWidth * 4, kHeight, g));
    src[k]->Fill(20 + k);
    src[k]->Mark();
    srcArray[k] = k == nullSrcPlane ? nullptr : src[k]->first();
  }
  for (int k = 0; k < dstPlanes; ++k) {
    dst.push_back(std::make_unique<Image>(kWidth * 4, kHeight, g));
    dst[k]->Fill(30 + k);
    dst[k]->Mark();
    dstArray[k] = k == nullDstPlane ? nullptr : dst[k]->first();
  }
  const uint8_t* srcPixels = nullSrc ? nullptr : srcArray[0];
  uint8_t* dstPixels = nullDst ? nullptr : dstArray[0];
  const Status got = Call(fn, srcPixels, nullSrc ? nullptr : srcArray, src[0]->step(), dstPixels,
                          nullDst ? nullptr : dstArray, dst[0]->step(), size);
  EXPECT_EQ(got, expected);
  for (int k = 0; k < dstPlanes; ++k) EXPECT_TRUE(dst[k]->Unchanged()) << "destination plane " << k;
  for (int k = 0; k < srcPlanes; ++k) EXPECT_TRUE(src[k]->Unchanged()) << "source plane " << k;
}

TEST(RgbToYcbcrChecks, OrderOfChecks) {
  for (const CheckCase& c : kCheckCases) {
    SCOPED_TRACE(std::string(Info(c.fn).name) + " nullSrc " + std::to_string(c.nullSrc) +
                 " nullDst " + std::to_string(c.nullDst) + " srcPlane " +
                 std::to_string(c.nullSrcPlane) + " dstPlane " + std::to_string(c.nullDstPlane) +
                 " size " + std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    ExpectRejected(c.fn, c.nullSrc, c.nullDst, c.nullSrcPlane, c.nullDstPlane, c.size, c.expected);
  }
}

TEST(RgbToYcbcrChecks, SizeBelowOneIsRejected) {
  const ImageSize sizes[] = {{0, 4}, {-1, 4}, {4, 0}, {4, -1}, {0, 0}, {INT_MIN, 4}, {4, INT_MIN}};
  for (const FnInfo& f : kFns) {
    for (const ImageSize s : sizes) {
      SCOPED_TRACE(std::string(f.name) + " size " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      ExpectRejected(f.fn, false, false, -1, -1, s, StatusSizeError);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_P(RgbToYcbcr, Ac4IgnoresSourceAlphaAndKeepsDestinationAlpha) {
  // Convert() checks that destination byte 3 is kept; the seeds give different source and
  // destination alpha bytes, which must not change any output byte.
  for (const Fn fn : {Fn::kAC4R, Fn::kAC4P3R}) {
    const FnInfo& f = Info(fn);
    for (const int width : {5, 16, 23, 64}) {
      SCOPED_TRACE(Trace(f, width));
      const std::vector<uint8_t> rgb = RandomRgb(width, 3, 77 + width);
      const std::vector<uint8_t> a = Convert(f, rgb, width, 3, {}, 1);
      const std::vector<uint8_t> b = Convert(f, rgb, width, 3, {}, 2);
      EXPECT_EQ(a, b);
      EXPECT_TRUE(SameTriples(a, Expected(f, rgb, width, 3), rgb, width));
    }
  }
}

TEST_P(RgbToYcbcr, PlanesGiveTheSameBytesAlignedOrNot) {
  const FnInfo& f = Info(Fn::kP3R);
  const int width = 48, height = 6;
  const std::vector<uint8_t> rgb = RandomRgb(width, height, 4242);
  // Page-aligned planes, step 64, width 48: every pointer, the step and the width are multiples of
  // 16.
  const std::vector<uint8_t> aligned =
      Convert(f, rgb, width, height, {16, 0, false, Flush::kStart});
  EXPECT_TRUE(SameTriples(aligned, Expected(f, rgb, width, height), rgb, width));
  // Planes 3 bytes off alignment (step still 64), and a step of 65.
  EXPECT_EQ(Convert(f, rgb, width, height, {13, 3, false, Flush::kStart}), aligned);
  EXPECT_EQ(Convert(f, rgb, width, height, {17, 0, false, Flush::kStart}), aligned);
  EXPECT_EQ(Convert(f, rgb, width, height, {0, 0, false, Flush::kEnd}), aligned);
  // A width of 40 (a multiple of 8, not of 16) over the same rows: the same bytes.
  const int narrow = 40;
  std::vector<uint8_t> rgbNarrow, wantNarrow;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width * 3;
    rgbNarrow.insert(rgbNarrow.end(), rgb.begin() + row, rgb.begin() + row + narrow * 3);
    wantNarrow.insert(wantNarrow.end(), aligned.begin() + row, aligned.begin() + row + narrow * 3);
  }
  EXPECT_EQ(Convert(f, rgbNarrow, narrow, height, {24, 0, false, Flush::kStart}), wantNarrow);
}

TEST_P(RgbToYcbcr, NegativeStepsAndGapsBetweenRows) {
  // Convert() checks that the gap bytes between rows stay as filled.
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd},    // bottom-up, rows touching
      {9, 0, false, Flush::kEnd},   // top-down with gaps
      {9, 0, true, Flush::kStart},  // bottom-up with gaps
      {5, 2, true, Flush::kEnd},    // bottom-up, gaps on both sides of each row
  };
  const int width = 37, height = 5;
  const std::vector<uint8_t> rgb = RandomRgb(width, height, 99);
  for (const FnInfo& f : kFns) {
    const std::vector<uint8_t> want = Expected(f, rgb, width, height);
    for (const Geometry& g : geometries) {
      SCOPED_TRACE(std::string(f.name) + " gap " + std::to_string(g.gap) + " lead " +
                   std::to_string(g.lead) + (g.bottomUp ? " bottom-up" : " top-down"));
      EXPECT_TRUE(SameTriples(Convert(f, rgb, width, height, g), want, rgb, width));
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(RgbToYcbcr);

}  // namespace
