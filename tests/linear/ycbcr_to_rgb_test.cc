// YCbCr to RGB and BGR (BT.601 and 709CSC studio range), the nine layouts: every block form and
// every finishing form over all 2^24 inputs, the row split between them, the documented edge
// values, alpha bytes, geometry, and the three orders of checks, on every compiled vector target.
//
// The reference forms below are written out from their formulas with explicit floor divisions;
// they share no code with the library.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "linear/to_rgb_cases.h"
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
// Reference forms. y = Y - 16, u = Cb - 128, v = Cr - 128; p(x, c) = floor(x·c / 512).

enum Form { kA, kB601, kB709, kC, kD, kE, kF0, kFHalf };

constexpr int64_t P(int64_t x, int64_t c) { return FloorDiv(x * c, 512); }
constexpr uint8_t Sat(int64_t v) { return Saturate<uint8_t>(v); }

Rgb Sixteenths(int64_t y1, int64_t pR, int64_t green, int64_t pB, int64_t round) {
  return {Sat(FloorDiv(y1 + pR + round, 16)), Sat(FloorDiv(y1 + green + round, 16)),
          Sat(FloorDiv(y1 + pB + round, 16))};
}

Rgb Q16(int64_t y, int64_t u, int64_t v, int64_t cY, int64_t cR, int64_t cGu, int64_t cGv,
        int64_t cB, int64_t k) {
  return {Sat(FloorDiv(cY * y + cR * v + k, 65536)),
          Sat(FloorDiv(cY * y - cGu * u - cGv * v + k, 65536)),
          Sat(FloorDiv(cY * y + cB * u + k, 65536))};
}

Rgb Reference(int form, int luma, int cb, int cr) {
  const int64_t y = luma - 16, u = cb - 128, v = cr - 128;
  switch (form) {
    case kA: {
      const int64_t y1 = P(y, 4769);
      return {Sat(FloorDiv(y1 + P(v, 6537) + 4, 8)),
              Sat(FloorDiv(y1 - (P(u, 1605) + P(v, 3330)) + 4, 8)),
              Sat(FloorDiv(y1 + P(u, 8263) + 4, 8))};
    }
    case kB601:
      return Sixteenths(P(y, 9535), P(v, 13074), -P(u, 3211) - P(v, 6660), P(u, 16523), 8);
    case kB709:
      return Sixteenths(P(y, 9535), P(v, 14688), -P(u, 1745) - P(v, 4375), P(u, 17326), 8);
    case kC:
      return Sixteenths(P(y, 9535), P(v, 14688), P(v, -4375) + P(u, -1745), P(u, 17326), 8);
    case kD:
      return Sixteenths(P(y, 9536), P(v, 13074), P(v, -6660) + P(u, -3203), P(u, 16523), 0);
    case kE:
      return Q16(y, u, v, 76282, 104593, 25689, 53279, 132184, 32768);
    case kF0:
      return Q16(y, u, v, 76284, 104595, 25690, 53281, 132186, 0);
    case kFHalf:
      return Q16(y, u, v, 76284, 104595, 25690, 53281, 132186, 32768);
  }
  ADD_FAILURE() << "no form " << form;
  return {};
}

// ---------------------------------------------------------------------------------------------
// The nine functions

constexpr const char* kBgr709C3 = "zyliYCbCrToBGR_709CSC_8u_P3C3R";
constexpr const char* kBgr709C4 = "zyliYCbCrToBGR_709CSC_8u_P3C4R";
constexpr const char* kBgrC3 = "zyliYCbCrToBGR_8u_P3C3R";
constexpr const char* kBgrC4 = "zyliYCbCrToBGR_8u_P3C4R";
constexpr const char* kAC4R = "zyliYCbCrToRGB_8u_AC4R";
constexpr const char* kC3R = "zyliYCbCrToRGB_8u_C3R";
constexpr const char* kP3C3R = "zyliYCbCrToRGB_8u_P3C3R";
constexpr const char* kP3C4R = "zyliYCbCrToRGB_8u_P3C4R";
constexpr const char* kP3R = "zyliYCbCrToRGB_8u_P3R";

// AC4R has no vector form of its own: its 4-pixel groups compute form F like its tail.
const ToRgbFn kFns[] = {
    {"BGR709_P3C3R", kBgr709C3, 16, kC, kC, true, false},
    {"BGR709_P3C4R", kBgr709C4, 8, kB709, kB709, true, true},
    {"BGR_P3C3R", kBgrC3, 8, kA, kE, true, false},
    {"BGR_P3C4R", kBgrC4, 8, kB601, kB601, true, true},
    {"RGB_AC4R", kAC4R, 4, kF0, kF0, false, false},
    {"RGB_C3R", kC3R, 8, kA, kE, false, false},
    {"RGB_P3C3R", kP3C3R, 8, kA, kE, false, false},
    {"RGB_P3C4R", kP3C4R, 8, kB601, kE, false, true},
    {"RGB_P3R", kP3R, 4, kD, kFHalf, false, false},
};

const std::vector<const char*> kAllFns = ExportNamesOf(kFns);

const ToRgbFn& Info(const char* exportName) { return RowFor(kFns, exportName); }

// ---------------------------------------------------------------------------------------------
// Every input through the block form and through the finishing form.

class YcbcrToRgbExhaustive : public PerExport {};

TEST_P(YcbcrToRgbExhaustive, BlockForm) { ExpectEveryInput(Reference, Info(GetParam()), true); }

TEST_P(YcbcrToRgbExhaustive, FinishingForm) {
  ExpectEveryInput(Reference, Info(GetParam()), false);
}

ZYL_INSTANTIATE_PER_ROW(YcbcrToRgbExhaustive, kFns);

// ---------------------------------------------------------------------------------------------

class YcbcrToRgb : public PerTarget {};

TEST_P(YcbcrToRgb, RowSplitFollowsWidth) { ExpectRowSplit(Reference, kFns); }

TEST_P(YcbcrToRgb, AlphaInByteThree) { ExpectAlphaBytes(Reference, kFns); }

TEST_P(YcbcrToRgb, NegativeStepsAndGaps) { ExpectAnyGeometry(Reference, kFns); }

TEST_P(YcbcrToRgb, PlanesGiveTheSameBytesAlignedOrNot) {
  ExpectAlignmentIrrelevant(Reference, Info(kP3R));
}

TEST_P(YcbcrToRgb, Ac4IgnoresSourceByteThree) {
  // The seeds fill the source's byte 3 (and the destination's, which Convert checks is kept)
  // differently.
  const ToRgbFn& f = Info(kAC4R);
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(23, 3, 3, 8);
  EXPECT_TRUE(
      SamePixels(ChannelRange(ToRgb(f, in, {}, 1), 0, 3), ChannelRange(ToRgb(f, in, {}, 2), 0, 3)));
}

// Uniform rows: the first `count` pixels give `first`, the rest `rest` (R, G, B).
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr Rgb k254{254, 254, 254};
constexpr Rgb kMagenta601{255, 125, 255}, kMagenta709{255, 183, 255};
constexpr Rgb kGreen136{0, 136, 0}, kGreen135{0, 135, 0}, kGreen77{0, 77, 0};

std::vector<UniformRow> EdgeRows() {
  std::vector<UniformRow> rows;
  for (const char* fn : kAllFns) {
    // Black (Y 16 or 0, neutral chroma) in every form and position.
    rows.push_back({fn, 40, {16, 128, 128}, 40, kBlack, kBlack});
    rows.push_back({fn, 29, {0, 128, 128}, 29, kBlack, kBlack});
  }
  for (const char* fn : {kBgr709C3, kBgr709C4, kBgrC3, kBgrC4, kC3R, kP3C3R, kP3C4R}) {
    rows.push_back({fn, 37, {235, 128, 128}, 37, kWhite, kWhite});
  }
  // White is 254 by form F with k = 0 and by form D; the P3R tail (form F, k = 32768) gives 255.
  rows.push_back({kAC4R, 37, {235, 128, 128}, 37, k254, k254});
  rows.push_back({kP3R, 39, {235, 128, 128}, 36, k254, kWhite});
  rows.push_back({kP3R, 3, {235, 128, 128}, 0, {}, kWhite});
  // Y 0, Cb 0, Cr 42: green 102 by form A, 101 by form E.
  rows.push_back({kBgrC3, 8, {0, 0, 42}, 8, {0, 102, 0}, {}});
  rows.push_back({kBgrC3, 7, {0, 0, 42}, 0, {}, {0, 101, 0}});
  rows.push_back({kBgrC3, 15, {0, 0, 42}, 8, {0, 102, 0}, {0, 101, 0}});
  rows.push_back({kBgrC3, 24, {0, 0, 42}, 24, {0, 102, 0}, {}});
  rows.push_back({kC3R, 15, {0, 0, 42}, 8, {0, 102, 0}, {0, 101, 0}});
  rows.push_back({kP3C3R, 15, {0, 0, 42}, 8, {0, 102, 0}, {0, 101, 0}});
  // Y 0, Cb 0, Cr 3: green 75 by form C, 76 by form B with the 709CSC set.
  rows.push_back({kBgr709C3, 21, {0, 0, 3}, 21, {0, 75, 0}, {}});
  rows.push_back({kBgr709C4, 21, {0, 0, 3}, 21, {0, 76, 0}, {}});
  // Saturation: Y = Cb = Cr = 255 and Y = Cb = Cr = 0.
  for (const char* fn : {kBgrC3, kBgrC4, kAC4R, kC3R, kP3C3R, kP3C4R, kP3R}) {
    rows.push_back({fn, 27, {255, 255, 255}, 27, kMagenta601, {}});
  }
  for (const char* fn : {kBgr709C3, kBgr709C4}) {
    rows.push_back({fn, 27, {255, 255, 255}, 27, kMagenta709, {}});
    rows.push_back({fn, 27, {0, 0, 0}, 27, kGreen77, {}});
  }
  for (const char* fn : {kBgrC3, kBgrC4, kC3R, kP3C3R, kP3C4R}) {
    rows.push_back({fn, 27, {0, 0, 0}, 27, kGreen136, {}});
  }
  rows.push_back({kAC4R, 27, {0, 0, 0}, 27, kGreen135, {}});
  rows.push_back({kP3R, 27, {0, 0, 0}, 24, kGreen135, kGreen136});
  return rows;
}

TEST_P(YcbcrToRgb, EdgeValues) { ExpectUniformRows(kFns, EdgeRows()); }

ZYL_INSTANTIATE_PER_TARGET(YcbcrToRgb);

// ---------------------------------------------------------------------------------------------
// Argument checks: three orders. Planes to pixels (but RGB P3C4R): pointers and source planes,
// then the size. RGB P3C4R: pointers, size, source planes. P3R: pointers, size, destination
// planes, source planes. Pixel order: pointers, size.

constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;
const std::vector<const char*> kPlanesFirst = {kBgr709C3, kBgr709C4, kBgrC3, kBgrC4, kP3C3R};
const std::vector<const char*> kSizeFirst = {kP3C4R, kP3R};

const std::vector<CheckCase> kCheckCases = {
    {kAllFns, Change().NullSrc(), kNull},
    {kAllFns, Change().NullDst(), kNull},
    {kAllFns, Change().NullSrc().Size(0, 0), kNull},
    {kAllFns, Change().NullDst().Width(-1), kNull},
    {kAllFns, Change().Width(0), kSize},
    {kAllFns, Change().Height(0), kSize},
    // A null source plane before a bad size, or after it.
    {kPlanesFirst, Change().NullSrcPlane(0).Width(0), kNull},
    {kPlanesFirst, Change().NullSrcPlane(1).Height(-2), kNull},
    {kPlanesFirst, Change().NullSrcPlane(2).Size(0, 0), kNull},
    {kSizeFirst, Change().NullSrcPlane(0).Width(0), kSize},
    {kSizeFirst, Change().NullSrcPlane(2).Height(-2), kSize},
    {{kP3R}, Change().NullDstPlane(1).Width(0), kSize},
    // Every plane, with a valid size: nothing is written, not even the first planes.
    {kPlanesFirst, Change().NullSrcPlane(0), kNull},
    {kPlanesFirst, Change().NullSrcPlane(2), kNull},
    {kSizeFirst, Change().NullSrcPlane(1), kNull},
    {kSizeFirst, Change().NullSrcPlane(2), kNull},
    {{kP3R}, Change().NullDstPlane(0), kNull},
    {{kP3R}, Change().NullDstPlane(2), kNull},
    {kAllFns, Change(), StatusOk},
};

TEST(YcbcrToRgbChecks, OrderOfChecks) { ExpectChecks(kCheckCases); }

TEST(YcbcrToRgbChecks, SizeBelowOneIsRejected) {
  const ImageSize sizes[] = {{0, 4}, {-1, 4}, {4, 0}, {4, -1}, {INT_MIN, 4}, {4, INT_MIN}};
  std::vector<CheckCase> table;
  for (const ImageSize s : sizes) table.push_back({kAllFns, Change().Size(s), kSize});
  ExpectChecks(table);
}

}  // namespace
}  // namespace zyl::test
