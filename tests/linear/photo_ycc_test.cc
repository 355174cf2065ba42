// RGB to Photo YCC and back, all sixteen functions: each element type's block and finishing
// forms against references written from their formulas (all 2^24 inputs for 8-bit, dense random
// rows with special values for 16-bit and float), the row split, the documented values, the
// current rounding mode in the 16-bit block forms, argument checks, alpha and odd steps, on
// every compiled vector target.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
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
// Reference rules, from the formulas. Float constants are the float32 values nearest to the
// decimals; every float operation is written in the order the forms state.

template <typename T>
void Put3(T* out, T a, T b, T c) {
  out[0] = a;
  out[1] = b;
  out[2] = c;
}

// nearbyint uses the current rounding mode, so this reference moves with the mode the test sets.
// In the default mode ties go to even: 16826.5 gives 16826.
int64_t Nearest(float v) { return static_cast<int64_t>(std::nearbyint(v)); }
// Drops the fraction toward zero in any rounding mode. Forms that must round to nearest therefore
// add about a half first, while the value is still positive.
int64_t Trunc(float v) { return static_cast<int64_t>(std::trunc(v)); }

// The grouping is part of the rule: red and green are added first, then blue. Float addition is
// not associative, so another order can change the last bit.
float LumaF(float r, float g, float b) { return (r * 0.299f + g * 0.587f) + b * 0.114f; }

// 8-bit forward.
void Fwd8Block(const uint8_t* p, uint8_t* out) {
  // Signed 64-bit values are needed because the colour differences go negative, and FloorDiv then
  // rounds down where plain division would round toward zero.
  const int64_t r = p[0], g = p[1], b = p[2];
  // Each product is floored on its own before the sum, leaving luma at about 64 times its 8-bit
  // size. Blue 74 alone gives 138158 / 256 = 539, then 2921 * 539 / 65536 = 24, and 24 / 4 = 6.
  const int64_t yv = FloorDiv(4898 * r, 256) + FloorDiv(9617 * g, 256) + FloorDiv(1867 * b, 256);
  // Results keep two fraction bits until the last division, so the offsets are added at four times
  // their size: 624 is 4 * 156 and 548 is 4 * 137.
  Put3(out, Saturate<uint8_t>(FloorDiv(FloorDiv(2921 * yv, 65536), 4)),
       Saturate<uint8_t>(FloorDiv(FloorDiv(1789 * (64 * b - yv), 65536) + 624, 4)),
       Saturate<uint8_t>(FloorDiv(FloorDiv(2178 * (64 * r - yv), 65536) + 548, 4)));
}
// Sums the full products before any division, so it can differ by one from the block form. Blue 74
// gives 138158 / 1024 = 134, then 134 * 2921 / 65536 = 5, where the block form gives 6. No clamp
// is needed: over all inputs the outputs stay within 0..181, 57..254 and 41..232.
void Fwd8Tail(const uint8_t* p, uint8_t* out) {
  const int64_t r = p[0], g = p[1], b = p[2];
  const int64_t y14 = 4898 * r + 9617 * g + 1867 * b;
  Put3(out, Unsaturated<uint8_t>(FloorDiv(FloorDiv(y14, 1024) * 2921, 65536)),
       Unsaturated<uint8_t>(156 + FloorDiv(FloorDiv(16384 * b - y14, 1024) * 1789, 65536)),
       Unsaturated<uint8_t>(137 + FloorDiv(FloorDiv(16384 * r - y14, 1024) * 2178, 65536)));
}

// 16-bit forward on u (0..65535); `off` is 0 for 16u and 32768 for 16s.
template <typename T>
void Fwd16Block(const T* p, T* out) {
  // Signed samples are shifted to 0..65535 so that both types share one formula. The sum is exact
  // in float, which holds every integer up to 2^24.
  const int64_t off = std::is_signed_v<T> ? 32768 : 0;
  const float r = static_cast<float>(p[0] + off), g = static_cast<float>(p[1] + off),
              b = static_cast<float>(p[2] + off);
  const float y = LumaF(r, g, b);
  // The shift is taken off after rounding and before saturation, so the clamp sees the final
  // scale. Signed (0, 0, 0) becomes 32768 in each channel, luma scales to 23372, and 23372 - 32768
  // gives -9396.
  Put3(out, Saturate<T>(Nearest(y * 0.7132668f) - off),
       Saturate<T>(Nearest((b - y) * 0.4368627f + 40092.0f) - off),
       Saturate<T>(Nearest((r - y) * 0.5319216f + 35209.0f) - off));
}
void Fwd16uTail(const uint16_t* p, uint16_t* out) {
  // The weights already include the output scale (0.299 * 0.7132668 is about 0.213267), and each
  // sum carries its rounding half. All three sums stay positive and below 65536, so truncation
  // rounds them to the nearest integer and the cast cannot overflow.
  const float r = p[0], g = p[1], b = p[2];
  Put3(out,
       static_cast<uint16_t>(Trunc(((r * 0.213267f + 0.49999f) + g * 0.418688f) + b * 0.0813124f)),
       static_cast<uint16_t>(Trunc(((40092.5f - r * 0.130621f) - g * 0.256437f) + b * 0.387058f)),
       static_cast<uint16_t>(Trunc(((r * 0.372876f + 35209.5f) - g * 0.312237f) - b * 0.0606389f)));
}
void Fwd16sTail(const int16_t* p, int16_t* out) {
  const float r = p[0] + 32768.0f, g = p[1] + 32768.0f, b = p[2] + 32768.0f;
  // Goes through the luma like the block form, unlike the unsigned finishing form with its
  // combined weights. The 32768 must come off after Trunc: truncating a negative number would
  // round it the other way.
  const float y = LumaF(r, g, b);
  Put3(out, static_cast<int16_t>(Trunc(y * 0.7132668f + 0.49999f) - 32768),
       static_cast<int16_t>(Trunc((b - y) * 0.4368627f + 40092.5f) - 32768),
       static_cast<int16_t>(Trunc((r - y) * 0.5319216f + 35209.5f) - 32768));
}
void Fwd32f(const float* p, float* out) {
  // No rounding and no clamp, so inputs above 1 give outputs above the usual range. The red
  // difference uses 0.53192f, which is a different float from the 0.5319216f of the 16-bit forms.
  const float y = LumaF(p[0], p[1], p[2]);
  Put3(out, y * 0.7132668f, (p[2] - y) * 0.4368627f + 0.6117647f,
       (p[0] - y) * 0.53192f + 0.5372549f);
}

// 8-bit inverse.
void Inv8Block(const uint8_t* p, uint8_t* out) {
  // All three terms are kept at 16 times the output size, each floored separately. For luma 181
  // the first is 5563 * 181 / 256 = 3933, and 3933 / 16 = 245 is the gray that comes out when both
  // chroma channels sit at their offsets.
  const int64_t l = FloorDiv(5563 * p[0], 256);
  const int64_t t1 = FloorDiv(18168 * (p[1] - 156), 512);
  const int64_t t2 = FloorDiv(14921 * (p[2] - 137), 512);
  // Green works at 8 times the output size, hence half of l and the final division by 8. The
  // factors 6357 / 65536 and 16679 / 65536 are likewise half of 0.194 and 0.509.
  Put3(out, Saturate<uint8_t>(FloorDiv(l + t2, 16)),
       Saturate<uint8_t>(FloorDiv(
           FloorDiv(l, 2) + FloorDiv(-6357 * t1, 65536) + FloorDiv(-16679 * t2, 65536), 8)),
       Saturate<uint8_t>(FloorDiv(l + t1, 16)));
}
void Inv8Tail(const uint8_t* p, uint8_t* out) {
  // The terms stay at 4096 times the output size with nothing dropped yet. For (1, 0, 139) red is
  // (5564 + 14920) / 4096 = 5, while the block form has (21 + 58) / 16 = 4.
  const int64_t l = 5564 * p[0], c1 = 9084 * (p[1] - 156), c2 = 7460 * (p[2] - 137);
  // In green, 16 * l and the two chroma products all reach a scale of 65536; dividing c1 and c2 by
  // 256 first is part of the rule and affects the result.
  Put3(out, Saturate<uint8_t>(FloorDiv(l + c2, 4096)),
       Saturate<uint8_t>(
           FloorDiv(16 * l - 794 * FloorDiv(c1, 256) - 2084 * FloorDiv(c2, 256), 65536)),
       Saturate<uint8_t>(FloorDiv(l + c1, 4096)));
}

// 16-bit inverse.
void Inv16uBlock(const uint16_t* p, uint16_t* out) {
  // The offsets come off in float without loss, as both operands are small integers. Chroma below
  // its offset turns negative, so sums can leave 0..65535 on either side and the saturation is
  // required.
  const float a = static_cast<float>(p[1]) - 40092.0f, b = static_cast<float>(p[2]) - 35209.0f;
  const float l = static_cast<float>(p[0]) * 1.3584f;
  const float c1 = 2.2179f * a, c2 = 1.8215f * b;
  Put3(out, Saturate<uint16_t>(Nearest(l + c2)),
       Saturate<uint16_t>(Nearest((l - c1 * 0.194f) - 0.509f * c2)),
       Saturate<uint16_t>(Nearest(l + c1)));
}
void Inv16uTail(const uint16_t* p, uint16_t* out) {
  // The rounding half is added to the luma once and so reaches all three outputs. With luma 12387
  // and neutral chroma the product is 16826.5 in float; adding 0.49999 reaches 16827, while the
  // block form rounds the tie to 16826.
  const float lh = 0.49999f + 1.3584f * static_cast<float>(p[0]);
  const float a = static_cast<float>(p[1] - 40092), b = static_cast<float>(p[2] - 35209);
  Put3(out, Saturate<uint16_t>(Trunc(lh + 1.8215f * b)),
       Saturate<uint16_t>(Trunc((lh - 0.4302726f * a) - b * 0.92714345f)),
       Saturate<uint16_t>(Trunc(lh + a * 2.2179f)));
}
void Inv16s(const int16_t* p, int16_t* out) {
  // The one rule for this direction, used for whole rows. It truncates with no half added, so
  // 49958.77 becomes 49958 and then 17190, where the unsigned forms give 49959.
  const float u = static_cast<float>(p[0] + 32768);
  const float a = static_cast<float>(p[1] + 32768 - 40092);
  const float b = static_cast<float>(p[2] + 32768 - 35209);
  const float l = u * 1.3584f, c1 = a * 2.2179f, c2 = b * 1.8215f;
  Put3(out, Saturate<int16_t>(Trunc(l + c2) - 32768),
       Saturate<int16_t>(Trunc((l - 0.194f * c1) - c2 * 0.509f) - 32768),
       Saturate<int16_t>(Trunc(l + c1) - 32768));
}
float ClampUnit(float v) {
  // Both comparisons are false for a NaN, which is why v itself is the fallback result. Negative
  // zero is not below 0 either and keeps its sign.
  if (v < 0) return 0.0f;
  return 1.0f < v ? 1.0f : v;  // NaN passes through
}
void Inv32f(const float* p, float* out) {
  // Channel 0 feeds all three outputs, channel 1 only green and blue, channel 2 only red and
  // green. A NaN in one channel therefore reaches just the outputs that use it.
  const float l = 1.3584f * p[0];
  const float c2 = (p[2] - 0.5372549f) * 1.8215f;
  const float c1 = 2.2179f * (p[1] - 0.6117647f);
  Put3(out, ClampUnit(l + c2), ClampUnit((l - c1 * 0.194f) - c2 * 0.509f), ClampUnit(l + c1));
}

// ---------------------------------------------------------------------------------------------
// The sixteen functions

const Fn<uint8_t> kFns8[] = {
    {"RgbToYcc8uC3", "zyliRGBToYCC_8u_C3R", 8, Fwd8Block, Fwd8Tail},
    {"RgbToYcc8uAC4", "zyliRGBToYCC_8u_AC4R", 4, Fwd8Block, Fwd8Tail},
    {"YccToRgb8uC3", "zyliYCCToRGB_8u_C3R", 8, Inv8Block, Inv8Tail},
    {"YccToRgb8uAC4", "zyliYCCToRGB_8u_AC4R", 4, Inv8Block, Inv8Tail},
};
// Rows split after groups of 4 in both layouts here, so five pixels are enough to reach both forms
// in the value cases below.
const Fn<uint16_t> kFns16u[] = {
    {"RgbToYcc16uC3", "zyliRGBToYCC_16u_C3R", 4, Fwd16Block<uint16_t>, Fwd16uTail},
    {"RgbToYcc16uAC4", "zyliRGBToYCC_16u_AC4R", 4, Fwd16Block<uint16_t>, Fwd16uTail},
    {"YccToRgb16uC3", "zyliYCCToRGB_16u_C3R", 4, Inv16uBlock, Inv16uTail},
    {"YccToRgb16uAC4", "zyliYCCToRGB_16u_AC4R", 4, Inv16uBlock, Inv16uTail},
};
// The inverse rows have no split: the block size is 0 and the same rule stands in both places.
const Fn<int16_t> kFns16s[] = {
    {"RgbToYcc16sC3", "zyliRGBToYCC_16s_C3R", 4, Fwd16Block<int16_t>, Fwd16sTail},
    {"RgbToYcc16sAC4", "zyliRGBToYCC_16s_AC4R", 4, Fwd16Block<int16_t>, Fwd16sTail},
    {"YccToRgb16sC3", "zyliYCCToRGB_16s_C3R", 0, Inv16s, Inv16s},
    {"YccToRgb16sAC4", "zyliYCCToRGB_16s_AC4R", 0, Inv16s, Inv16s},
};
// The order matters: DocumentedFloatValues picks the three-channel forward and inverse functions
// by index, 0 and 2.
const Fn<float> kFns32f[] = {
    {"RgbToYcc32fC3", "zyliRGBToYCC_32f_C3R", 0, Fwd32f, Fwd32f},
    {"RgbToYcc32fAC4", "zyliRGBToYCC_32f_AC4R", 0, Fwd32f, Fwd32f},
    {"YccToRgb32fC3", "zyliYCCToRGB_32f_C3R", 0, Inv32f, Inv32f},
    {"YccToRgb32fAC4", "zyliYCCToRGB_32f_AC4R", 0, Inv32f, Inv32f},
};

// Tests on this fixture run once per vector target, through the instantiation at the end of the
// file.
class PhotoYcc : public PerTarget {};

TEST_P(PhotoYcc, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(PhotoYcc, RandomRows16u) { ExpectRandomRows(kFns16u); }
TEST_P(PhotoYcc, RandomRows16s) { ExpectRandomRows(kFns16s); }
TEST_P(PhotoYcc, RandomRows32fWithSpecialValues) { ExpectRandomRows(kFns32f); }

// The 16-bit block forms convert in the caller's rounding mode; the finishing forms truncate.
// Under every mode (and with flush-to-zero and denormals-are-zero set) the outputs follow the
// reference computed under the same mode, and the functions leave MXCSR's control bits alone.
TEST_P(PhotoYcc, SixteenBitBlocksFollowTheRoundingMode) {
  // Expected has to be called inside the lambda. Nearest and the float arithmetic read the mode at
  // the time of the call, so a reference computed outside would belong to another mode.
  ForEachFloatMode([] {
    for (const auto& f : kFns16u) {
      // A width of 23 gives five blocks of 4 and three finishing pixels, so each row passes
      // through both forms.
      const Pixels<uint16_t> in = RandomInput<uint16_t>(23, 2, 31);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    // The signed inverse only truncates, yet it still depends on the mode, because its products
    // and sums are rounded before Trunc sees them.
    for (const auto& f : kFns16s) {
      const Pixels<int16_t> in = RandomInput<int16_t>(23, 2, 32);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
    // Nothing is converted to integers here; the mode acts through the rounding of each
    // multiplication and addition.
    for (const auto& f : kFns32f) {
      const Pixels<float> in = RandomInput<float>(23, 2, 33);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
    }
  });
}

// In-range inputs where the two 16-bit forms are known to differ must really reach both forms.
TEST_P(PhotoYcc, SixteenBitRowSplitIsSeen) {
  // Each row of 7 has four block pixels and three finishing ones. If the two rules agreed on all
  // the input, a row split in the wrong place would still pass, so the test first counts pixels
  // where they differ.
  for (const auto& f : kFns16u) {
    const Pixels<uint16_t> in = RandomInput<uint16_t>(7, 200, 5);
    std::size_t differ = 0;
    for (std::size_t p = 0; p < in.PixelCount(); ++p) {
      uint16_t a[3], b[3];
      f.blockRule(in.Pixel(p), a);
      f.tailRule(in.Pixel(p), b);
      // Both rules run on every pixel, wherever it lies in the row. The comparison adds 1 when any
      // of the three channels differs.
      differ += std::memcmp(a, b, sizeof(a)) != 0;
    }
    EXPECT_GT(differ, 0u) << f.name;
    EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in)) << f.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Every 8-bit input: in 4096-pixel rows every pixel is a block pixel; in rows of 7 (three
// channels) or 3 (four) every pixel takes the finishing form.

class PhotoYccExhaustive : public PerExport {};

TEST_P(PhotoYccExhaustive, EveryInputInBlocks) {
  ExpectEveryInput(RowFor(kFns8, GetParam()), true);
}
TEST_P(PhotoYccExhaustive, EveryInputInTheFinishingRun) {
  ExpectEveryInput(RowFor(kFns8, GetParam()), false);
}

// Only the 8-bit functions are run this way: three 8-bit channels make 2^24 inputs, three 16-bit
// ones would make 2^48.
ZYL_INSTANTIATE_PER_ROW(PhotoYccExhaustive, kFns8);

// ---------------------------------------------------------------------------------------------
// Documented values.

const char* const kF8C3 = "zyliRGBToYCC_8u_C3R";
const char* const kF8A = "zyliRGBToYCC_8u_AC4R";
const char* const kI8C3 = "zyliYCCToRGB_8u_C3R";
const char* const kI8A = "zyliYCCToRGB_8u_AC4R";

// Each case gives the function, the row width, the input pixel, then the block result and the
// finishing result. White maps to luma 181, which comes back as 245, so the two directions are not
// exact inverses.
const ValueCase<uint8_t> kValues8[] = {
    // Both forms.
    {kF8C3, 9, {0, 0, 0}, {0, 156, 137}, {0, 156, 137}},
    {kF8C3, 9, {255, 255, 255}, {181, 156, 137}, {181, 156, 137}},
    {kF8C3, 9, {255, 0, 0}, {54, 122, 232}, {54, 122, 232}},
    {kF8A, 5, {0, 255, 0}, {106, 90, 57}, {106, 90, 57}},
    {kF8C3, 9, {0, 0, 255}, {20, 254, 121}, {20, 254, 121}},
    {kF8A, 5, {128, 128, 128}, {91, 156, 137}, {91, 156, 137}},
    // Where the forms differ: nine pixels give eight block and one finishing pixel; width 1 is
    // all finishing run; five four-channel pixels give four block pixels and one finishing.
    {kF8C3, 9, {0, 0, 74}, {6, 184, 132}, {5, 184, 132}},
    {kF8C3, 1, {0, 0, 74}, {5, 184, 132}, {5, 184, 132}},
    {kF8A, 5, {0, 0, 74}, {6, 184, 132}, {5, 184, 132}},
    {kF8C3, 9, {0, 0, 168}, {13, 221, 126}, {13, 220, 126}},
    {kF8C3, 9, {0, 0, 33}, {2, 168, 135}, {2, 168, 134}},
    // Inverse, both forms.
    {kI8C3, 9, {0, 156, 137}, {0, 0, 0}, {0, 0, 0}},
    {kI8C3, 9, {181, 156, 137}, {245, 245, 245}, {245, 245, 245}},
    {kI8A, 5, {182, 156, 137}, {247, 247, 247}, {247, 247, 247}},
    {kI8C3, 9, {255, 156, 137}, {255, 255, 255}, {255, 255, 255}},
    {kI8C3, 9, {0, 0, 0}, {0, 194, 0}, {0, 194, 0}},
    {kI8A, 5, {255, 255, 255}, {255, 194, 255}, {255, 194, 255}},
    {kI8C3, 9, {0, 255, 255}, {214, 0, 219}, {214, 0, 219}},
    // Inverse, where the forms differ.
    {kI8C3, 9, {1, 0, 139}, {4, 66, 0}, {5, 66, 0}},
    {kI8C3, 9, {0, 0, 27}, {0, 168, 0}, {0, 169, 0}},
    {kI8A, 5, {1, 159, 0}, {0, 126, 7}, {0, 127, 8}},
};

// The last case separates the two inverse forms: luma 12387 gives exactly 16826.5 in float, which
// is 16826 to nearest even and 16827 with the half added.
const ValueCase<uint16_t> kValues16u[] = {
    {"zyliRGBToYCC_16u_C3R", 5, {0, 0, 0}, {0, 40092, 35209}, {0, 40092, 35209}},
    {"zyliRGBToYCC_16u_C3R",
     5,
     {65535, 65535, 65535},
     {46744, 40092, 35209},
     {46744, 40092, 35209}},
    {"zyliRGBToYCC_16u_AC4R", 5, {0, 0, 65535}, {5329, 65458, 31235}, {5329, 65458, 31235}},
    {"zyliRGBToYCC_16u_C3R", 5, {65535, 0, 0}, {13976, 31532, 59646}, {13976, 31532, 59645}},
    {"zyliYCCToRGB_16u_C3R", 5, {0, 40092, 35209}, {0, 0, 0}, {0, 0, 0}},
    {"zyliYCCToRGB_16u_C3R",
     5,
     {46744, 40092, 35209},
     {63497, 63497, 63497},
     {63497, 63497, 63497}},
    {"zyliYCCToRGB_16u_AC4R",
     5,
     {65535, 40092, 35209},
     {65535, 65535, 65535},
     {65535, 65535, 65535}},
    {"zyliYCCToRGB_16u_C3R", 5, {0, 0, 0}, {0, 49894, 0}, {0, 49894, 0}},
    {"zyliYCCToRGB_16u_C3R",
     5,
     {65535, 65535, 65535},
     {65535, 49959, 65535},
     {65535, 49959, 65535}},
    {"zyliYCCToRGB_16u_AC4R",
     5,
     {12387, 40092, 35209},
     {16826, 16826, 16826},
     {16827, 16827, 16827}},
};

// Mostly the 16u values less 32768, such as 46744 - 32768 = 13976. The all-maximum inverse is an
// exception: 17190 rather than 17191, because the signed form truncates.
const ValueCase<int16_t> kValues16s[] = {
    {"zyliRGBToYCC_16s_C3R",
     5,
     {-32768, -32768, -32768},
     {-32768, 7324, 2441},
     {-32768, 7324, 2441}},
    {"zyliRGBToYCC_16s_AC4R", 5, {32767, 32767, 32767}, {13976, 7324, 2441}, {13976, 7324, 2441}},
    {"zyliRGBToYCC_16s_C3R", 5, {0, 0, 0}, {-9396, 7324, 2441}, {-9396, 7324, 2441}},
    {"zyliYCCToRGB_16s_C3R",
     5,
     {-32768, 7324, 2441},
     {-32768, -32768, -32768},
     {-32768, -32768, -32768}},
    {"zyliYCCToRGB_16s_AC4R", 5, {13976, 7324, 2441}, {30729, 30729, 30729}, {30729, 30729, 30729}},
    {"zyliYCCToRGB_16s_C3R",
     5,
     {32767, 32767, 32767},
     {32767, 17190, 32767},
     {32767, 17190, 32767}},
    {"zyliYCCToRGB_16s_C3R",
     5,
     {-32768, -32768, -32768},
     {-32768, 17126, -32768},
     {-32768, 17126, -32768}},
};

TEST_P(PhotoYcc, DocumentedValues) {
  ExpectValues(kFns8, kValues8);
  ExpectValues(kFns16u, kValues16u);
  ExpectValues(kFns16s, kValues16s);
}

TEST_P(PhotoYcc, DocumentedFloatValues) {
  // These indexes rely on the order of rows in kFns32f.
  const Fn<float>& fwd = kFns32f[0];
  const Fn<float>& inv = kFns32f[2];
  // The three luma weights add up to exactly 1 in float, so white has zero colour differences and
  // its outputs equal the scale and the two offsets, allowing exact comparison.
  Pixels<float> white(5, 1, 3, 1.0f);
  const Pixels<float> ycc = Convert3(fwd, white);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(ycc.At(x, 0)[0], 0.7132668f);
    EXPECT_EQ(ycc.At(x, 0)[1], 0.6117647f);
    EXPECT_EQ(ycc.At(x, 0)[2], 0.5372549f);
  }
  Pixels<float> red(5, 1, 3, 0.0f);
  for (int x = 0; x < 5; ++x) red.At(x, 0)[0] = 1.0f;
  const Pixels<float> redYcc = Convert3(fwd, red);
  // Red alone gives luma 0.299, so the outputs are 0.299 * 0.7132668, -0.299 * 0.4368627 +
  // 0.6117647 and 0.701 * 0.53192 + 0.5372549. The tolerance covers float rounding against decimal
  // values.
  EXPECT_NEAR(redYcc.At(4, 0)[0], 0.2132668, 1e-6);
  EXPECT_NEAR(redYcc.At(4, 0)[1], 0.4811428, 1e-6);
  EXPECT_NEAR(redYcc.At(4, 0)[2], 0.9101309, 1e-6);
  // Out-of-range inputs are not clamped.
  Pixels<float> big(5, 1, 3, 2.0f);
  EXPECT_NEAR(Convert3(fwd, big).At(0, 0)[0], 2 * 0.7132668, 1e-6);

  const Pixels<float> back = Convert3(inv, ycc);
  // Chroma sits exactly at its offsets, so all three channels equal 0.7132668 * 1.3584, about
  // 0.9689.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.At(3, 0)[c], 0.9689016, 1e-6);
  const Pixels<float> ones = Convert3(inv, white);
  // Red and blue exceed 1 and are clamped, so they compare exactly. Green is 1.3584 - 0.1670 -
  // 0.4290 and stays in range.
  EXPECT_EQ(ones.At(0, 0)[0], 1.0f);
  EXPECT_NEAR(ones.At(0, 0)[1], 0.7623219, 1e-6);
  EXPECT_EQ(ones.At(0, 0)[2], 1.0f);
  const Pixels<float> zeros = Convert3(inv, Pixels<float>(5, 1, 3, 0.0f));
  // With zero input the chroma terms are negative: red and blue clamp to 0, while green subtracts
  // them and rises to 0.2632 + 0.4981.
  EXPECT_EQ(zeros.At(4, 0)[0], 0.0f);
  EXPECT_NEAR(zeros.At(4, 0)[1], 0.761338, 1e-6);
  EXPECT_EQ(zeros.At(4, 0)[2], 0.0f);
  // A NaN that reaches an output stays NaN; the others stay inside 0..1.
  Pixels<float> nan(5, 1, 3, 0.5f);
  // The NaN goes into channel 0 because that is the one channel used by all three outputs.
  nan.At(2, 0)[0] = std::nanf("");
  const Pixels<float> nanOut = Convert3(inv, nan);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::isnan(nanOut.At(2, 0)[c]));
}

// ---------------------------------------------------------------------------------------------
// Checks: pointers before the size; nothing is written when a check fails.

std::vector<const char*> AllExports() {
  // The names come from the tables, so a function added to a table is covered by the argument
  // checks too.
  std::vector<const char*> all;
  for (const auto& f : kFns8) all.push_back(f.exportName);
  for (const auto& f : kFns16u) all.push_back(f.exportName);
  for (const auto& f : kFns16s) all.push_back(f.exportName);
  for (const auto& f : kFns32f) all.push_back(f.exportName);
  return all;
}

TEST(PhotoYccChecks, OrderOfChecks) {
  const std::vector<const char*> all = AllExports();
  // The first two cases break a pointer and the size together; only such a pair shows which check
  // comes first. The later ones break one thing at a time.
  ExpectChecks({
      {all, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {all, Change().NullDst().Size(-1, 4), StatusNullPointerError},
      {all, Change().NullSrc(), StatusNullPointerError},
      {all, Change().NullDst(), StatusNullPointerError},
      {all, Change().Size(0, 4), StatusSizeError},
      {all, Change().Size(4, 0), StatusSizeError},
      {all, Change().Size(-1, 4), StatusSizeError},
      {all, Change().Size(4, INT_MIN), StatusSizeError},
  });
}

// ---------------------------------------------------------------------------------------------
// Geometry

// The four-channel source's channel 3 does not matter and the destination's is kept (Convert
// checks the latter); bottom-up rows and gaps give the same pixels.
TEST_P(PhotoYcc, AlphaAndRowGeometry) {
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd}, {8, 0, false, Flush::kStart}, {12, 4, true, Flush::kStart}};
  // A width of 37 leaves a finishing run with either block size: one pixel after blocks of 4, five
  // after blocks of 8.
  const Pixels<uint16_t> in = RandomInput<uint16_t>(37, 4, 3);
  for (const auto& f : kFns16u) {
    // One reference serves all the geometries, since row layout must not affect pixel values.
    const Pixels<uint16_t> want = Expected(f, in);
    EXPECT_TRUE(SamePixels(Convert3(f, in, {}, 1), Convert3(f, in, {}, 2))) << f.name;
    for (const Geometry& g : geometries) {
      EXPECT_TRUE(SamePixels(Convert3(f, in, g), want, in)) << f.name << " " << Describe(g);
    }
  }
  const Pixels<uint8_t> in8 = RandomInput<uint8_t>(37, 4, 4);
  for (const auto& f : kFns8) {
    for (const Geometry& g : geometries) {
      EXPECT_TRUE(SamePixels(Convert3(f, in8, g), Expected(f, in8), in8))
          << f.name << " " << Describe(g);
    }
  }
}

// Byte steps of 16-bit and float images are shifted down to whole elements: a step of 7 bytes
// moves a 16-bit image 3 elements, a step of 15 bytes a float image 3 elements.
TEST(PhotoYccSteps, OddByteStepsDropTheirLastBytes) {
  // Rows are one pixel of three elements, packed at 6 bytes. A step used as 7 raw bytes would put
  // the last row at bytes 21 to 26, running into the three spare elements of the destination.
  std::vector<uint16_t> src16(3 * 4, 0), dst16(3 * 4 + 3, 9);
  for (int k = 0; k < 12; ++k) src16[k] = static_cast<uint16_t>(1000 * k);
  ASSERT_EQ(zyliRGBToYCC_16u_C3R(src16.data(), 7, dst16.data(), 7, {1, 4}), StatusOk);
  for (int y = 0; y < 4; ++y) {
    uint16_t want[3];
    // One-pixel rows never fill a block, so the finishing rule is the right reference.
    Fwd16uTail(&src16[3 * y], want);
    EXPECT_EQ(0, std::memcmp(&dst16[3 * y], want, sizeof(want))) << "row " << y;
  }
  std::vector<float> src32(3 * 3, 0.25f), dst32(3 * 3, 7.0f);
  // Makes the middle row differ from its neighbours, so reading the wrong row there changes the
  // result.
  src32[3] = 1.0f;
  ASSERT_EQ(zyliYCCToRGB_32f_C3R(src32.data(), 15, dst32.data(), 15, {1, 3}), StatusOk);
  for (int y = 0; y < 3; ++y) {
    float want[3];
    Inv32f(&src32[3 * y], want);
    EXPECT_EQ(0, std::memcmp(&dst32[3 * y], want, sizeof(want))) << "row " << y;
  }
}

// Covers the PhotoYcc tests only; the check and step tests are plain tests and run once.
ZYL_INSTANTIATE_PER_TARGET(PhotoYcc);

}  // namespace
}  // namespace zyl::test
