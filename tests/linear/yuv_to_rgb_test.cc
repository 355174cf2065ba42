// Analog YUV to RGB, the five layouts: every block form and every finishing form over all 2^24
// inputs, the row split between them, the documented edge values, alpha bytes, geometry and the
// orders of checks, on every compiled vector target.
//
// The reference forms below are written out from their formulas with explicit floor divisions;
// they share no code with the library.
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
// Reference forms. u = U - 128, v = V - 128, Y unchanged; q(x, c, d) = floor(x·c / d).

enum Form { kV1, kV2, kV3, kV4Floor, kV4Round, kV5 };

constexpr int64_t Q(int64_t x, int64_t c, int64_t d) { return FloorDiv(x * c, d); }
constexpr uint8_t Sat(int64_t v) { return Saturate<uint8_t>(v); }

Rgb Reference(int form, int luma, int cb, int cr) {
  const int64_t y = luma, u = cb - 128, v = cr - 128;
  switch (form) {
    case kV1:
      return {Sat(FloorDiv(8 * y + Q(v, 4669, 512) + 4, 8)),
              Sat(FloorDiv(8 * y - Q(v, 2380, 512) - Q(u, 1614, 512) + 4, 8)),
              Sat(FloorDiv(8 * y + Q(u, 8323, 512) + 4, 8))};
    case kV2:
      return {Sat(y + Q(v, 9339, 8192)), Sat(y + Q(u, -3228, 8192) + Q(v, -4760, 8192)),
              Sat(y + Q(u, 16646, 8192))};
    case kV3:
      return {Sat(FloorDiv(2 * y + Q(v, 9338, 4096), 2)),
              Sat(FloorDiv(2 * y + Q(u, -3227, 4096) + Q(v, -4759, 4096), 2)),
              Sat(FloorDiv(2 * y + Q(u, 16645, 4096), 2))};
    case kV4Floor:
    case kV4Round: {
      const int64_t kG = form == kV4Round ? 32768 : 0;
      return {Sat(FloorDiv(65536 * y + 74711 * v + 32768, 65536)),
              Sat(FloorDiv(65536 * y - 25821 * u - 38076 * v + kG, 65536)),
              Sat(FloorDiv(65536 * y + 133169 * u + 32768, 65536))};
    }
    case kV5:
      return {Sat(FloorDiv(65536 * y + 74710 * v, 65536)),
              Sat(FloorDiv(65536 * y - 25820 * u - 38075 * v, 65536)),
              Sat(FloorDiv(65536 * y + 133168 * u, 65536))};
  }
  ADD_FAILURE() << "no form " << form;
  return {};
}

// ---------------------------------------------------------------------------------------------
// The five functions

constexpr const char* kAC4R = "zyliYUVToRGB_8u_AC4R";
constexpr const char* kC3C4R = "zyliYUVToRGB_8u_C3C4R";
constexpr const char* kC3R = "zyliYUVToRGB_8u_C3R";
constexpr const char* kP3C3R = "zyliYUVToRGB_8u_P3C3R";
constexpr const char* kP3R = "zyliYUVToRGB_8u_P3R";

// AC4R and P3R have no vector form of their own: their 4-pixel groups compute the scalar form.
const ToRgbFn kFns[] = {
    {"AC4R", kAC4R, 4, kV4Floor, kV4Floor, false, false},
    {"C3C4R", kC3C4R, 8, kV1, kV4Round, false, true},
    {"C3R", kC3R, 8, kV2, kV4Floor, false, false},
    {"P3C3R", kP3C3R, 16, kV3, kV5, false, false},
    {"P3R", kP3R, 4, kV5, kV5, false, false},
};

const std::vector<const char*> kAllFns = ExportNamesOf(kFns);

const ToRgbFn& Info(const char* exportName) { return RowFor(kFns, exportName); }

// ---------------------------------------------------------------------------------------------
// Every input through the block form and through the finishing form.

class YuvToRgbExhaustive : public PerExport {};

TEST_P(YuvToRgbExhaustive, BlockForm) { ExpectEveryInput(Reference, Info(GetParam()), true); }

TEST_P(YuvToRgbExhaustive, FinishingForm) { ExpectEveryInput(Reference, Info(GetParam()), false); }

ZYL_INSTANTIATE_PER_ROW(YuvToRgbExhaustive, kFns);

// ---------------------------------------------------------------------------------------------

class YuvToRgb : public PerTarget {};

TEST_P(YuvToRgb, RowSplitFollowsWidth) { ExpectRowSplit(Reference, kFns); }

TEST_P(YuvToRgb, AlphaInByteThree) { ExpectAlphaBytes(Reference, kFns); }

TEST_P(YuvToRgb, NegativeStepsAndGaps) { ExpectAnyGeometry(Reference, kFns); }

TEST_P(YuvToRgb, C3C4GivesTheSameBytesAlignedOrNot) {
  ExpectAlignmentIrrelevant(Reference, Info(kC3C4R));
}

TEST_P(YuvToRgb, Ac4IgnoresSourceByteThree) {
  const ToRgbFn& f = Info(kAC4R);
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(23, 3, 3, 8);
  EXPECT_TRUE(
      SamePixels(ChannelRange(ToRgb(f, in, {}, 1), 0, 3), ChannelRange(ToRgb(f, in, {}, 2), 0, 3)));
}

// Neutral chroma gives gray: R = G = B = Y for every Y, in every form and position.
TEST_P(YuvToRgb, NeutralChromaIsGray) {
  const int width = 256 + 15;
  Pixels<uint8_t> in(width, 2, 3), want(width, 2, 3);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t luma = static_cast<uint8_t>((x + 101 * y) % 256);
      in.At(x, y)[0] = luma;
      in.At(x, y)[1] = in.At(x, y)[2] = 128;
      want.At(x, y)[0] = want.At(x, y)[1] = want.At(x, y)[2] = luma;
    }
  }
  for (const ToRgbFn& f : kFns) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(SamePixels(ToRgb(f, in), want, in));
  }
}

std::vector<UniformRow> EdgeRows() {
  constexpr Rgb kWhite131{255, 131, 255}, kWhite130{255, 130, 255};
  constexpr Rgb kGreen125{0, 125, 0}, kGreen124{0, 124, 0};
  return {
      // Y = U = V = 255: green 131 by V1, V4 and V5, 130 by V2 and V3.
      {kAC4R, 21, {255, 255, 255}, 21, kWhite131, {}},
      {kC3C4R, 21, {255, 255, 255}, 21, kWhite131, {}},
      {kC3R, 21, {255, 255, 255}, 16, kWhite130, kWhite131},
      {kP3C3R, 21, {255, 255, 255}, 16, kWhite130, kWhite131},
      {kP3R, 21, {255, 255, 255}, 21, kWhite131, {}},
      // Y = U = V = 0: green 125 by V1 and V4 with kG = 32768, 124 by V2, V3, V5 and V4 with
      // kG = 0.
      {kAC4R, 21, {0, 0, 0}, 21, kGreen124, {}},
      {kC3C4R, 21, {0, 0, 0}, 21, kGreen125, {}},
      {kC3R, 21, {0, 0, 0}, 21, kGreen124, {}},
      {kP3C3R, 21, {0, 0, 0}, 21, kGreen124, {}},
      {kP3R, 21, {0, 0, 0}, 21, kGreen124, {}},
      // Y 76, U 85, V 255: red and green one apart between the vector and the scalar forms.
      {kC3R, 19, {76, 85, 255}, 16, {220, 18, 0}, {221, 19, 0}},
      {kP3C3R, 19, {76, 85, 255}, 16, {220, 18, 0}, {220, 19, 0}},
      {kAC4R, 19, {76, 85, 255}, 19, {221, 19, 0}, {}},
      // Y 0, U 0, V 4: green 123 by V1, 122 by V4 with kG = 32768.
      {kC3C4R, 13, {0, 0, 4}, 8, {0, 123, 0}, {0, 122, 0}},
      // Rows narrower than one block: the scalar form throughout.
      {kC3R, 7, {76, 85, 255}, 0, {}, {221, 19, 0}},
      {kC3C4R, 7, {0, 0, 4}, 0, {}, {0, 122, 0}},
      {kP3C3R, 15, {76, 85, 255}, 0, {}, {220, 19, 0}},
  };
}

TEST_P(YuvToRgb, EdgeValues) { ExpectUniformRows(kFns, EdgeRows()); }

ZYL_INSTANTIATE_PER_TARGET(YuvToRgb);

// ---------------------------------------------------------------------------------------------
// Argument checks: the pointers, the size, then (planar functions) the destination planes and the
// source planes.

constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;
const std::vector<const char*> kPlanarSources = {kP3C3R, kP3R};

const std::vector<CheckCase> kCheckCases = {
    {kAllFns, Change().NullSrc(), kNull},
    {kAllFns, Change().NullDst(), kNull},
    {kAllFns, Change().NullSrc().Width(0), kNull},
    {kAllFns, Change().NullDst().Height(-1), kNull},
    {kAllFns, Change().Width(0), kSize},
    {kAllFns, Change().Width(-5), kSize},
    {kAllFns, Change().Height(0), kSize},
    {kAllFns, Change().Height(-1), kSize},
    // The planes are tested after the size.
    {kPlanarSources, Change().NullSrcPlane(0).Width(0), kSize},
    {kPlanarSources, Change().NullSrcPlane(2).Height(0), kSize},
    {{kP3R}, Change().NullDstPlane(1).Width(0), kSize},
    {kPlanarSources, Change().NullSrcPlane(0), kNull},
    {kPlanarSources, Change().NullSrcPlane(2), kNull},
    {{kP3R}, Change().NullDstPlane(0), kNull},
    {{kP3R}, Change().NullDstPlane(2), kNull},
    {kAllFns, Change(), StatusOk},
};

TEST(YuvToRgbChecks, StatusAndDestinationUntouched) { ExpectChecks(kCheckCases); }

}  // namespace
}  // namespace zyl::test
