// YCbCr and YCrCb 4:2:0 to BGR and RGB: every export against reference rules written from the
// fixed-point formulas (the block rule over each export's block pairs, the rule of the pairs
// after them, the filtered decoder's chroma means), on random images of many sizes and
// geometries on every target; every (Y, Cb, Cr) through the block and the single-pair code of
// each export; the fixed colours of each rule; checks and their order; the guarded sweep with
// source planes that hold only the bytes that are read.
//
// The reference rules below are written out with explicit floor divisions on int64_t; they share
// no code with the library.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/rows.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference rules: (Y, Cb, Cr) to saturated (R, G, B).

using Rgb = std::array<int, 3>;

// The two families differ in where they round. The eighths and sixteenths rules floor every
// product on its own through P and then add them, while the 16-bit and 12-bit fraction rules add
// exact products and floor once. The same sample can therefore land one level apart, which is how
// the tests tell a block pixel from a tail pixel.
enum class Rule {
  kQ12Rounded,     // eighths, offsets removed, rounded
  kQ16Rounded,     // 16-bit fractions, rounded
  kQ12Raw,         // eighths on raw samples
  kQ12RawLow,      // eighths on raw samples, the low constants
  kQ12FloorHigh,   // eighths, offsets removed, no rounding
  kQ13RoundedSub,  // sixteenths, green products subtracted
  kQ12ScalarFloor, // 12-bit fractions, no rounding
  kCscQ13,         // 709CSC sixteenths, green products of negative factors added
  kCscQ16,         // 709CSC 16-bit fractions
  kHdtvQ13Sub,     // 709HDTV sixteenths, green products subtracted
  kHdtvQ16,        // 709HDTV 16-bit fractions
};

// floor(d·c / 512): the high half of the signed product (128·d)·c.
constexpr int64_t P(int64_t d, int64_t c) { return FloorDiv(d * c, 512); }
// Floors toward minus infinity, as an arithmetic right shift does. Plain division would round
// negative sums toward zero: Shr(-1, 3) is -1, whereas -1 / 8 is 0.
constexpr int64_t Shr(int64_t v, int n) { return FloorDiv(v, int64_t{1} << n); }
// Clamps while the value is still 64 bits wide, so a large or negative sum cannot wrap on its way
// to int.
constexpr int Sat(int64_t v) { return static_cast<int>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Evaluates one pixel. Constants scaled by 4096 leave P with eighths, so those rules end in a
// shift by 3; constants scaled by 8192 leave sixteenths and end in a shift by 4. The grouping and
// sign of each P term are part of the rule, because every P floors separately and regrouping the
// terms can change the result by one.
Rgb Apply(Rule rule, int64_t Y, int64_t Cb, int64_t Cr) {
  const int64_t y = Y - 16, cb = Cb - 128, cr = Cr - 128;
  int64_t r = 0, g = 0, b = 0;
  switch (rule) {
    // The added 4 is half of an eighths unit. For sample (0, 0, 10), t is -150 and the chroma
    // products are -402 and -768, so green is (-150 + 1170 + 4) / 8 = 128.
    case Rule::kQ12Rounded: {
      const int64_t t = P(y, 4769);
      r = Shr(t + P(cr, 6537) + 4, 3);
      g = Shr(t - (P(cb, 1605) + P(cr, 3330)) + 4, 3);
      b = Shr(t + P(cb, 8263) + 4, 3);
      break;
    }
    // Nothing is floored before the final shift; 32768 is half of 65536. Sample (0, 0, 10) gives a
    // green sum of 8387702, just under 128 · 65536, so the result is 127 where kQ12Rounded gives
    // 128.
    case Rule::kQ16Rounded:
      r = Shr(76284 * y + 104595 * cr + 32768, 16);
      g = Shr(76284 * y - 25690 * cb - 53281 * cr + 32768, 16);
      b = Shr(76284 * y + 132186 * cb + 32768, 16);
      break;
    // The products use the samples as they are, so the subtracted constants carry both the offsets
    // and the rounding half. For red, 16 · 4769 / 512 + 128 · 6537 / 512 is about 1783, and taking
    // 4 off for rounding leaves 1779.
    case Rule::kQ12Raw: {
      const int64_t t = P(Y, 4769);
      r = Shr(t + P(Cr, 6537) - 1779, 3);
      g = Shr(t - (P(Cb, 1605) + P(Cr, 3330) - 1089), 3);
      b = Shr(t + P(Cb, 8263) - 2211, 3);
      break;
    }
    // Here green's constant is lower in relation to its products than in kQ12Raw. For (235, 128,
    // 128), t is 2188; green is (2188 - 401 - 832 + 1084) / 8, or 2039 / 8, which floors to 254,
    // while red and blue both reach 2043 / 8 = 255.
    case Rule::kQ12RawLow: {
      const int64_t t = P(Y, 4768);
      r = Shr(t + P(Cr, 6537) - 1779, 3);
      g = Shr(t - (P(Cb, 1606) + P(Cr, 3330) - 1084), 3);
      b = Shr(t + P(Cb, 8262) - 2210, 3);
      break;
    }
    // Has the products of kQ12Rounded without the added 4. White at Y 235 therefore stops at 254
    // instead of reaching 255.
    case Rule::kQ12FloorHigh: {
      const int64_t t = P(y, 4769);
      r = Shr(t + P(cr, 6537), 3);
      g = Shr(t - (P(cb, 1605) + P(cr, 3330)), 3);
      b = Shr(t + P(cb, 8263), 3);
      break;
    }
    // Each green product is floored first and then subtracted, which rounds its contribution up.
    // Compare kCscQ13, where the factors are negative and the contribution is rounded down.
    case Rule::kQ13RoundedSub: {
      const int64_t t = P(y, 9535);
      r = Shr(t + P(cr, 13074) + 8, 4);
      g = Shr(t - P(cr, 6660) - P(cb, 3211) + 8, 4);
      b = Shr(t + P(cb, 16523) + 8, 4);
      break;
    }
    // Uses the constants of kQ12FloorHigh but floors only the finished sum. The difference goes
    // both ways: (0, 0, 50) gives green 94 here and 95 there, while (0, 0, 240) gives red 160 here
    // and 159 there.
    case Rule::kQ12ScalarFloor:
      r = Shr(4769 * y + 6537 * cr, 12);
      g = Shr(4769 * y - 1605 * cb - 3330 * cr, 12);
      b = Shr(4769 * y + 8263 * cb, 12);
      break;
    case Rule::kCscQ13: {
      const int64_t t = P(y, 9535);
      r = Shr(t + P(cr, 14688) + 8, 4);
      // Adding P of a negative factor is not the same as subtracting P of the positive one. For
      // (0, 35, 0) the products floor to 316 and 1093, and (-298 + 316 + 1093 + 8) / 16 gives 69;
      // subtracting positive products would use 317 and 1094 and give 70.
      g = Shr(t + P(cb, -1745) + P(cr, -4375) + 8, 4);
      b = Shr(t + P(cb, 17326) + 8, 4);
      break;
    }
    case Rule::kCscQ16:
      r = Shr(76284 * y + 117506 * cr + 32768, 16);
      g = Shr(76284 * y - 13959 * cb - 34996 * cr + 32768, 16);
      b = Shr(76284 * y + 138609 * cb + 32768, 16);
      break;
    // Luma enters as 16 · Y with no offset removed and no gain, so a neutral sample keeps its
    // value: Y 16 stays 16 and Y 235 stays 235.
    case Rule::kHdtvQ13Sub:
      r = Shr(16 * Y + P(cr, 12616) + 8, 4);
      g = Shr(16 * Y - P(cr, 3760) - P(cb, 1499) + 8, 4);
      b = Shr(16 * Y + P(cb, 14877) + 8, 4);
      break;
    case Rule::kHdtvQ16:
      r = Shr(65536 * Y + 100925 * cr + 32768, 16);
      g = Shr(65536 * Y - 11993 * cb - 30081 * cr + 32768, 16);
      b = Shr(65536 * Y + 119013 * cb + 32768, 16);
      break;
  }
  return {Sat(r), Sat(g), Sat(b)};
}

// The values the rules give for fixed samples.
struct RuleCase {
  Rule rule;
  int y, cb, cr;
  Rgb rgb;  // -1: not stated
};

// Literal results that pin Apply down without going through any export. Many samples appear under
// several rules because they sit on a rounding boundary: (0, 0, 10) gives green 128 under three of
// the rules and 127 under four others, so a rule entered with the wrong constants or rounding
// shows up here first.
const RuleCase kRuleCases[] = {
    {Rule::kQ12Raw, 16, 128, 128, {0, 0, 0}},
    {Rule::kQ12RawLow, 16, 128, 128, {0, 0, 0}},
    {Rule::kQ12FloorHigh, 16, 128, 128, {0, 0, 0}},
    {Rule::kQ13RoundedSub, 16, 128, 128, {0, 0, 0}},
    {Rule::kQ12ScalarFloor, 16, 128, 128, {0, 0, 0}},
    {Rule::kCscQ13, 16, 128, 128, {0, 0, 0}},
    {Rule::kCscQ16, 16, 128, 128, {0, 0, 0}},
    {Rule::kHdtvQ13Sub, 16, 128, 128, {16, 16, 16}},
    {Rule::kQ12Raw, 235, 128, 128, {255, 255, 255}},
    {Rule::kQ13RoundedSub, 235, 128, 128, {255, 255, 255}},
    {Rule::kCscQ13, 235, 128, 128, {255, 255, 255}},
    {Rule::kCscQ16, 235, 128, 128, {255, 255, 255}},
    {Rule::kQ12RawLow, 235, 128, 128, {255, 254, 255}},
    {Rule::kQ12FloorHigh, 235, 128, 128, {254, 254, 254}},
    {Rule::kQ12ScalarFloor, 235, 128, 128, {254, 254, 254}},
    {Rule::kHdtvQ13Sub, 235, 128, 128, {235, 235, 235}},
    {Rule::kQ12Raw, 0, 0, 0, {0, 136, 0}},
    {Rule::kQ13RoundedSub, 0, 0, 0, {0, 136, 0}},
    {Rule::kQ12RawLow, 0, 0, 0, {0, 135, 0}},
    {Rule::kQ12FloorHigh, 0, 0, 0, {0, 135, 0}},
    {Rule::kQ12ScalarFloor, 0, 0, 0, {0, 135, 0}},
    {Rule::kCscQ13, 0, 0, 0, {0, 77, 0}},
    {Rule::kCscQ16, 0, 0, 0, {0, 77, 0}},
    {Rule::kHdtvQ13Sub, 0, 0, 0, {0, 82, 0}},
    {Rule::kQ12Raw, 128, 128, 128, {130, 131, 130}},
    {Rule::kQ12RawLow, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ12Rounded, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ16Rounded, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ12FloorHigh, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ13RoundedSub, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ12ScalarFloor, 128, 128, 128, {130, 130, 130}},
    {Rule::kQ12Rounded, 0, 0, 10, {-1, 128, -1}},
    {Rule::kQ12Raw, 0, 0, 10, {-1, 128, -1}},
    {Rule::kQ13RoundedSub, 0, 0, 10, {-1, 128, -1}},
    {Rule::kQ16Rounded, 0, 0, 10, {-1, 127, -1}},
    {Rule::kQ12RawLow, 0, 0, 10, {-1, 127, -1}},
    {Rule::kQ12FloorHigh, 0, 0, 10, {-1, 127, -1}},
    {Rule::kQ12ScalarFloor, 0, 0, 10, {-1, 127, -1}},
    {Rule::kQ12Raw, 0, 0, 15, {-1, 124, -1}},
    {Rule::kQ12Rounded, 0, 0, 15, {-1, 123, -1}},
    {Rule::kQ13RoundedSub, 0, 0, 5, {-1, 132, -1}},
    {Rule::kCscQ13, 0, 35, 0, {-1, 69, -1}},
    {Rule::kCscQ16, 0, 35, 0, {-1, 70, -1}},
    {Rule::kHdtvQ13Sub, 0, 0, 45, {-1, 62, -1}},
    {Rule::kHdtvQ16, 0, 0, 45, {0, 62, 0}},
    {Rule::kHdtvQ13Sub, 255, 255, 255, {255, 174, 255}},
    {Rule::kHdtvQ16, 255, 255, 255, {255, 173, 255}},
    {Rule::kHdtvQ16, 100, 100, 200, {211, 72, 49}},
    {Rule::kQ12FloorHigh, 0, 0, 50, {-1, 95, -1}},
    {Rule::kQ12ScalarFloor, 0, 0, 50, {-1, 94, -1}},
    {Rule::kQ12FloorHigh, 0, 0, 240, {159, -1, -1}},
    {Rule::kQ12ScalarFloor, 0, 0, 240, {160, -1, -1}},
    {Rule::kQ12Rounded, 255, 255, 255, {255, 125, 255}},
    {Rule::kQ16Rounded, 255, 255, 255, {255, 125, 255}},
};

// The references themselves give the values stated for the rules.
TEST(Ycbcr420Rules, ReferenceGivesTheStatedValues) {
  for (const RuleCase& c : kRuleCases) {
    const Rgb got = Apply(c.rule, c.y, c.cb, c.cr);
    for (int ch = 0; ch < 3; ++ch) {
      // Saturated results are 0 to 255, so -1 can never be mistaken for a real expectation.
      if (c.rgb[ch] >= 0) {
        EXPECT_EQ(got[ch], c.rgb[ch]) << "rule " << static_cast<int>(c.rule) << " sample (" << c.y
                                      << ", " << c.cb << ", " << c.cr << ") channel " << ch;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The exports

enum class Src { kPlanesCbCr, kPlanesCrCb, kPairsCbCr, kPairsCrCb };
// Pairs whose block rule applies: 4·floor(P/4) (blocks of 4 pairs, or one rule for all),
// 8·floor((P - 1)/8) (the filtered decoder, with chroma means).
enum class Plan { kBlocksOf4, kFilter };
// Groups the exports by which argument error wins when several are present. kPlanar exports look
// at the plane table and the destination, then the size, then the entries of the table;
// kPointersFirst puts all pointers before the size, and kSizeFirst the size before all pointers.
// OrderOfChecks branches on this value.
enum class Order { kPlanar, kPointersFirst, kSizeFirst };

using PlanarFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using PlanarAlphaFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int,
                                        ImageSize, uint8_t);
using TwoPlaneFn = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int,
                                     ImageSize);
using TwoPlaneAlphaFn = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int,
                                          ImageSize, uint8_t);

// One row describes an export completely: how its source is laid out, which rule each pair takes,
// and how to call it. Exactly one of the four function pointers is set, and Invoke depends on
// that. Exports with a single rule for the whole row carry it in both `block` and `tail`, which
// makes the block boundary irrelevant for them.
struct FnInfo {
  const char* name;
  const char* exportName;
  Src src;
  int channels;
  bool bgr;
  Rule block, tail;
  Plan plan;
  Order order;
  PlanarFn planar;
  PlanarAlphaFn planarAlpha;
  TwoPlaneFn twoPlane;
  TwoPlaneAlphaFn twoPlaneAlpha;
};

// Expands to two initialisers, the export's name as a string and its source layout, so they fill
// exportName and src in FnInfo's order.
#define ZYL_P3(fn) #fn, Src::kPlanesCbCr
#define ZYL_P3CR(fn) #fn, Src::kPlanesCrCb
// Fills `order` and the four function pointers in declaration order, leaving the unused ones null.
// The 3 or 4 is the channel count: the four-channel forms take an alpha argument and so have a
// different pointer type.
#define ZYL_PLANAR3(fn) Order::kPlanar, fn, nullptr, nullptr, nullptr
#define ZYL_PLANAR4(fn) Order::kPlanar, nullptr, fn, nullptr, nullptr
// Unlike the planar macros, these leave `order` to the row, because two-plane exports come with
// either check order.
#define ZYL_PAIRS3(fn) nullptr, nullptr, fn, nullptr
#define ZYL_PAIRS4(fn) nullptr, nullptr, nullptr, fn

// The tests below loop over this table or look rows up in it, so a new row joins the random,
// bottom-up, exhaustive, odd-size and check tests at once. The fixed colours and the guarded sweep
// are listed separately and need their own entries.
const FnInfo kFns[] = {
    {"Bgr709CscP3C3", ZYL_P3(zyliYCbCr420ToBGR_709CSC_8u_P3C3R), 3, true, Rule::kCscQ13,
     Rule::kCscQ16, Plan::kBlocksOf4, ZYL_PLANAR3(zyliYCbCr420ToBGR_709CSC_8u_P3C3R)},
    {"Bgr709HdtvP3C4", ZYL_P3(zyliYCbCr420ToBGR_709HDTV_8u_P3C4R), 4, true, Rule::kHdtvQ13Sub,
     Rule::kHdtvQ16, Plan::kBlocksOf4, ZYL_PLANAR4(zyliYCbCr420ToBGR_709HDTV_8u_P3C4R)},
    {"BgrP2C3", "zyliYCbCr420ToBGR_8u_P2C3R", Src::kPairsCbCr, 3, true, Rule::kQ12Raw,
     Rule::kQ12Raw, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS3(zyliYCbCr420ToBGR_8u_P2C3R)},
    {"BgrP2C4", "zyliYCbCr420ToBGR_8u_P2C4R", Src::kPairsCbCr, 4, true, Rule::kQ12Raw,
     Rule::kQ12Raw, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS4(zyliYCbCr420ToBGR_8u_P2C4R)},
    {"BgrP3C3", ZYL_P3(zyliYCbCr420ToBGR_8u_P3C3R), 3, true, Rule::kQ12Rounded, Rule::kQ16Rounded,
     Plan::kBlocksOf4, ZYL_PLANAR3(zyliYCbCr420ToBGR_8u_P3C3R)},
    {"BgrP3C4", ZYL_P3(zyliYCbCr420ToBGR_8u_P3C4R), 4, true, Rule::kQ12Raw, Rule::kQ12Raw,
     Plan::kBlocksOf4, ZYL_PLANAR4(zyliYCbCr420ToBGR_8u_P3C4R)},
    {"RgbP2C3", "zyliYCbCr420ToRGB_8u_P2C3R", Src::kPairsCbCr, 3, false, Rule::kQ12Raw,
     Rule::kQ12Raw, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS3(zyliYCbCr420ToRGB_8u_P2C3R)},
    {"RgbP2C4", "zyliYCbCr420ToRGB_8u_P2C4R", Src::kPairsCbCr, 4, false, Rule::kQ12Raw,
     Rule::kQ12Raw, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS4(zyliYCbCr420ToRGB_8u_P2C4R)},
    {"RgbP3C3", ZYL_P3(zyliYCbCr420ToRGB_8u_P3C3R), 3, false, Rule::kQ12Rounded,
     Rule::kQ16Rounded, Plan::kBlocksOf4, ZYL_PLANAR3(zyliYCbCr420ToRGB_8u_P3C3R)},
    {"CrCbBgrP2C3", "zyliYCrCb420ToBGR_8u_P2C3R", Src::kPairsCrCb, 3, true, Rule::kQ12RawLow,
     Rule::kQ12RawLow, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS3(zyliYCrCb420ToBGR_8u_P2C3R)},
    {"CrCbBgrP2C4", "zyliYCrCb420ToBGR_8u_P2C4R", Src::kPairsCrCb, 4, true, Rule::kQ12RawLow,
     Rule::kQ12RawLow, Plan::kBlocksOf4, Order::kSizeFirst,
     ZYL_PAIRS4(zyliYCrCb420ToBGR_8u_P2C4R)},
    {"CrCbBgrFilterP3C4", ZYL_P3CR(zyliYCrCb420ToBGR_Filter_8u_P3C4R), 4, true,
     Rule::kQ12FloorHigh, Rule::kQ12ScalarFloor, Plan::kFilter,
     ZYL_PLANAR4(zyliYCrCb420ToBGR_Filter_8u_P3C4R)},
    {"CrCbRgbP2C3", "zyliYCrCb420ToRGB_8u_P2C3R", Src::kPairsCrCb, 3, false, Rule::kQ12RawLow,
     Rule::kQ12RawLow, Plan::kBlocksOf4, Order::kPointersFirst,
     ZYL_PAIRS3(zyliYCrCb420ToRGB_8u_P2C3R)},
    {"CrCbRgbP2C4", "zyliYCrCb420ToRGB_8u_P2C4R", Src::kPairsCrCb, 4, false, Rule::kQ12RawLow,
     Rule::kQ12RawLow, Plan::kBlocksOf4, Order::kSizeFirst,
     ZYL_PAIRS4(zyliYCrCb420ToRGB_8u_P2C4R)},
    {"CrCbRgbP3C4", ZYL_P3CR(zyliYCrCb420ToRGB_8u_P3C4R), 4, false, Rule::kQ13RoundedSub,
     Rule::kQ16Rounded, Plan::kBlocksOf4, ZYL_PLANAR4(zyliYCrCb420ToRGB_8u_P3C4R)},
};

#undef ZYL_P3
#undef ZYL_P3CR
#undef ZYL_PLANAR3
#undef ZYL_PLANAR4
#undef ZYL_PAIRS3
#undef ZYL_PAIRS4

// Colour cases, exhaustive tests and sweeps know an export only by name; this gives them the row
// holding its rules and layout.
const FnInfo& Info(const char* exportName) { return RowFor(kFns, exportName); }

// Planar sources have three planes and are passed as a table of pointers; the others have a luma
// plane and one plane of interleaved chroma pairs.
bool Planar(const FnInfo& f) { return f.src == Src::kPlanesCbCr || f.src == Src::kPlanesCrCb; }

// Calls the export with the arguments of a call (or of a check case). `nullStepArray` passes a
// null step array to the planar forms.
Status Invoke(const FnInfo& f, const CallArgs& a, bool nullStepArray = false) {
  const auto s = [&a](int k) { return static_cast<const uint8_t*>(a.src[k]); };
  const auto planes = reinterpret_cast<const uint8_t* const*>(a.SrcPlanes());
  // Only the planar forms take the steps as an array, so a null array has no effect on a two-plane
  // export.
  const int* steps = nullStepArray ? nullptr : a.srcStep.data();
  uint8_t* dst = static_cast<uint8_t*>(a.dst[0]);
  const auto alpha = static_cast<uint8_t>(a.alpha);
  if (f.planar != nullptr) return f.planar(planes, steps, dst, a.dstStep[0], a.size);
  if (f.planarAlpha != nullptr) {
    return f.planarAlpha(planes, steps, dst, a.dstStep[0], a.size, alpha);
  }
  if (f.twoPlane != nullptr) {
    return f.twoPlane(s(0), a.srcStep[0], s(1), a.srcStep[1], dst, a.dstStep[0], a.size);
  }
  // Reached when the other three pointers are null, with no test of its own: a table row that sets
  // none of the four would call through null here.
  return f.twoPlaneAlpha(s(0), a.srcStep[0], s(1), a.srcStep[1], dst, a.dstStep[0], a.size,
                         alpha);
}

// The size is passed in rather than read from the images, because the source planes are cropped to
// the even part and the destination is measured in bytes. The result points into both images, so
// they must outlive the call.
CallArgs ArgsOf(Image& src, Image& dst, ImageSize size, int alpha) {
  CallArgs a;
  for (int k = 0; k < src.PlaneCount(); ++k) {
    a.src[k] = src.plane(k).First();
    a.srcStep[k] = src.step(k);
  }
  a.dst[0] = dst.plane(0).First();
  a.dstStep[0] = dst.step(0);
  a.size = size;
  a.alpha = alpha;
  return a;
}

// ---------------------------------------------------------------------------------------------
// Images: the source planes hold exactly the bytes that are read (2P luma bytes of 2Q
// rows, P chroma samples of Q rows), at least one byte and one row each.

PlaneSize AtLeastOne(int rowBytes, int height) {
  // A width or height of 1 yields no pairs and would give planes of zero bytes or rows. One spare
  // byte and row leave the call a plane to point at, so the odd-size status can be tested rather
  // than a pointer error.
  return {std::max(rowBytes, 1), std::max(height, 1)};
}

// Odd sizes drop the last column and row. For 5x3, p is 2 and q is 1, so luma is 4 bytes by 2 rows
// and chroma is either two planes of 2x1 or one of 4x1. An export that touched the fifth column or
// third row would be reading outside its plane.
std::vector<PlaneSize> SrcPlanes(const FnInfo& f, int w, int h) {
  const int p = w / 2, q = h / 2;
  if (Planar(f)) return {AtLeastOne(2 * p, 2 * q), AtLeastOne(p, q), AtLeastOne(p, q)};
  return {AtLeastOne(2 * p, 2 * q), AtLeastOne(2 * p, q)};
}

// Keeps the full width and height, odd column and row included, so the comparison also covers the
// pixels that must stay as they were.
std::vector<PlaneSize> DstPlanes(const FnInfo& f, int w, int h) {
  return {AtLeastOne(f.channels * w, h)};
}

struct Chroma {
  int cb, cr;
};

// Sample k of chroma row i, whatever the layout.
Chroma ChromaAt(const FnInfo& f, const Image& src, int k, int i) {
  // Together with SetChroma this is the only place that knows the layouts; everything else speaks
  // of pair k in chroma row i. In the CrCb layouts, planes 1 and 2, or the two bytes of a pair,
  // are exchanged.
  switch (f.src) {
    case Src::kPlanesCbCr:
      return {src.plane(1).Row(i)[k], src.plane(2).Row(i)[k]};
    case Src::kPlanesCrCb:
      return {src.plane(2).Row(i)[k], src.plane(1).Row(i)[k]};
    case Src::kPairsCbCr:
      return {src.plane(1).Row(i)[2 * k], src.plane(1).Row(i)[2 * k + 1]};
    case Src::kPairsCrCb:
      break;
  }
  return {src.plane(1).Row(i)[2 * k + 1], src.plane(1).Row(i)[2 * k]};
}

// Writes chroma sample k of row i.
void SetChroma(const FnInfo& f, Image& src, int k, int i, Chroma c) {
  // Must mirror ChromaAt case by case: Expected reads back through ChromaAt what the tests write
  // here, and a mismatch would exchange Cb and Cr between the sample meant and the sample
  // modelled.
  switch (f.src) {
    case Src::kPlanesCbCr:
      src.plane(1).Row(i)[k] = static_cast<uint8_t>(c.cb);
      src.plane(2).Row(i)[k] = static_cast<uint8_t>(c.cr);
      return;
    case Src::kPlanesCrCb:
      src.plane(2).Row(i)[k] = static_cast<uint8_t>(c.cb);
      src.plane(1).Row(i)[k] = static_cast<uint8_t>(c.cr);
      return;
    case Src::kPairsCbCr:
      src.plane(1).Row(i)[2 * k] = static_cast<uint8_t>(c.cb);
      src.plane(1).Row(i)[2 * k + 1] = static_cast<uint8_t>(c.cr);
      return;
    case Src::kPairsCrCb:
      src.plane(1).Row(i)[2 * k + 1] = static_cast<uint8_t>(c.cb);
      src.plane(1).Row(i)[2 * k] = static_cast<uint8_t>(c.cr);
      return;
  }
}

// Gives the number of leading pairs that take the block rule. With 13 pairs, blocks of 4 cover 12.
// The filtered decoder needs the chroma sample after a block for the mean of its last pair, so a
// block counts only if another pair follows: 8 pairs give 0, 9 and 10 give 8, and 17 give 16.
int BlockPairs(const FnInfo& f, int pairs) {
  if (f.plan == Plan::kBlocksOf4) return pairs / 4 * 4;
  return pairs == 0 ? 0 : (pairs - 1) / 8 * 8;
}

// The destination rows, byte for byte, as the export must leave them: the marked bytes where
// nothing is written.
std::vector<uint8_t> Expected(const FnInfo& f, const Image& src, const Image& dst, int w, int h,
                              int alpha) {
  // Starts from the destination's marked bytes and overwrites only converted pixels, so the odd
  // column and row are expected unchanged. The destination must have been marked first.
  const Plane& out = dst.plane(0);
  std::vector<uint8_t> rows;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.rowBytes(); ++x) rows.push_back(out.Marked(out.Row(y) + x));
  }
  const int pairs = w / 2, rowPairs = h / 2, blockPairs = BlockPairs(f, pairs);
  for (int i = 0; i < rowPairs; ++i) {
    for (int k = 0; k < pairs; ++k) {
      const Rule rule = k < blockPairs ? f.block : f.tail;
      const Chroma own = ChromaAt(f, src, k, i);
      // Without the filter, both pixels of a pair share its sample. With it, the second pixel
      // takes the mean with the next pair, halves rounded up: 100 and 200 give 301 / 2 = 150. The
      // last pair has no neighbour and keeps its own sample for both pixels.
      Chroma second = own;
      if (f.plan == Plan::kFilter && k + 1 < pairs) {
        const Chroma next = ChromaAt(f, src, k + 1, i);
        second = {(own.cb + next.cb + 1) / 2, (own.cr + next.cr + 1) / 2};
      }
      // One chroma row serves two luma rows, so each chroma choice is applied to both rows of the
      // 2x2 block; there is no vertical interpolation.
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = 2 * k + dx, y = 2 * i + dy;
          const Chroma c = dx == 0 ? own : second;
          const Rgb rgb = Apply(rule, src.plane(0).Row(y)[x], c.cb, c.cr);
          // The copied rows lie end to end without the image's gaps, so the stride here is
          // rowBytes and not the destination's step.
          uint8_t* px = &rows[static_cast<std::size_t>(y) * out.rowBytes() + f.channels * x];
          px[0] = static_cast<uint8_t>(f.bgr ? rgb[2] : rgb[0]);
          px[1] = static_cast<uint8_t>(rgb[1]);
          px[2] = static_cast<uint8_t>(f.bgr ? rgb[0] : rgb[2]);
          if (f.channels == 4) px[3] = static_cast<uint8_t>(alpha);
        }
      }
    }
  }
  return rows;
}

std::vector<uint8_t> CurrentRows(const Image& dst) {
  const Plane& p = dst.plane(0);
  std::vector<uint8_t> rows;
  for (int y = 0; y < p.height(); ++y) rows.insert(rows.end(), p.Row(y), p.Row(y) + p.rowBytes());
  return rows;
}

// Or-ing the two sizes leaves bit 0 set if either is odd. The warning is expected alongside a
// converted even part, not in place of it.
Status ExpectedStatus(int w, int h) { return (w | h) & 1 ? StatusOddSizeWarning : StatusOk; }

// Index and value of the first differing byte, for failure messages.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                            int rowBytes) {
  // Both buffers must have the same length, which holds because both are built from the rows of
  // one destination plane. Those rows are at least one byte long, so the divisions by rowBytes are
  // defined.
  for (std::size_t n = 0; n < want.size(); ++n) {
    if (got[n] != want[n]) {
      return "row " + std::to_string(n / rowBytes) + " byte " + std::to_string(n % rowBytes) +
             ": got " + std::to_string(got[n]) + ", want " + std::to_string(want[n]);
    }
  }
  return "";
}

// Runs the export on `src` (already filled) and checks the status, the source and every
// destination row byte.
void ExpectDecodes(const FnInfo& f, Image& src, Image& dst, int w, int h, int alpha) {
  // Order matters: marking records the bytes that must survive, Expected builds on those marks,
  // and only then does the export run. Computing the expectation first also keeps it independent
  // of anything the call does to either image.
  src.Mark();
  dst.Mark();
  const std::vector<uint8_t> want = Expected(f, src, dst, w, h, alpha);
  EXPECT_EQ(Invoke(f, ArgsOf(src, dst, {w, h}, alpha)), ExpectedStatus(w, h));
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  const std::vector<uint8_t> got = CurrentRows(dst);
  EXPECT_TRUE(got == want) << FirstDifference(got, want, dst.plane(0).rowBytes());
}

std::string Trace(const FnInfo& f, int w, int h, const Geometry& g) {
  return std::string(f.exportName) + " " + std::to_string(w) + "x" + std::to_string(h) + " " +
         Describe(g);
}

class Ycbcr420Decoders : public PerTarget {};

// Random samples, every width up to 70 and a few long rows, heights 1 to 5, with and without
// gaps, offsets and bottom-up rows.
TEST_P(Ycbcr420Decoders, RandomImagesMatchTheRules) {
  // The widths cluster around block edges. For the filtered decoder, 16 pixels are 8 pairs and no
  // block, while 18 pixels are 9 pairs and one block of 8 with a single pair after it.
  const int widths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16, 17, 18, 19,
                        20, 23, 24, 26, 30, 31, 32, 33, 34, 40, 47, 48, 62, 64, 66, 70, 129, 260};
  uint32_t seed = 1;
  for (const FnInfo& f : kFns) {
    for (const int w : widths) {
      for (const int h : {1, 2, 3, 4, 5}) {
        // Gap, offset, direction and flush all come from the running seed, and their combination
        // repeats every 60 images. Each export uses 175 seeds, so the same size meets a different
        // geometry in the next export.
        const Geometry g{static_cast<int>(seed % 5), static_cast<int>(seed % 3),
                         (seed & 1) != 0, (seed & 2) != 0 ? Flush::kStart : Flush::kEnd};
        SCOPED_TRACE(Trace(f, w, h, g));
        Image src(SrcPlanes(f, w, h), g);
        Image dst(DstPlanes(f, w, h), g);
        src.Fill(seed);
        dst.Fill(seed + 77);
        // As 37 is odd, consecutive seeds step through all 256 alpha values before repeating one.
        ExpectDecodes(f, src, dst, w, h, static_cast<int>(seed * 37 % 256));
        ++seed;
      }
    }
  }
}

// Negative steps on every plane, rows far apart.
TEST_P(Ycbcr420Decoders, BottomUpRowsWithGaps) {
  for (const FnInfo& f : kFns) {
    SCOPED_TRACE(f.exportName);
    // The 67x9 images below have 33 pairs, which both plans split into 32 block pairs and one tail
    // pair, plus an odd column and row that must stay untouched.
    const Geometry g{33, 5, true, Flush::kEnd};
    Image src(SrcPlanes(f, 67, 9), g);
    Image dst(DstPlanes(f, 67, 9), g);
    src.Fill(5);
    dst.Fill(6);
    ExpectDecodes(f, src, dst, 67, 9, 200);
  }
}

// The same image through two alpha values: only byte 3 of each pixel differs.
TEST_P(Ycbcr420Decoders, AlphaOnlyFillsByte3) {
  for (const FnInfo& f : kFns) {
    if (f.channels != 4) continue;
    SCOPED_TRACE(f.exportName);
    Image src(SrcPlanes(f, 38, 4));
    src.Fill(9);
    std::vector<uint8_t> rows[2];
    for (const int alpha : {0, 255}) {
      Image dst(DstPlanes(f, 38, 4));
      dst.Fill(10);
      EXPECT_EQ(Invoke(f, ArgsOf(src, dst, {38, 4}, alpha)), StatusOk);
      // The comparison indexes by bool: slot 0 holds the rows for alpha 0 and slot 1 those for
      // alpha 255.
      rows[alpha == 255] = CurrentRows(dst);
    }
    for (std::size_t n = 0; n < rows[0].size(); ++n) {
      EXPECT_EQ(rows[0][n], n % 4 == 3 ? 0 : rows[1][n]) << n;
      if (n % 4 == 3) {
        EXPECT_EQ(rows[1][n], 255) << n;
      }
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(Ycbcr420Decoders);

// ---------------------------------------------------------------------------------------------
// Every (Y, Cb, Cr) through the block code and through the single-pair code of each export:
// block b of the image (2x2 pixels, numbered row pair by row pair) has chroma pair b mod 65536
// and the luma values 4m .. 4m + 3 with m = (b / 65536) mod 64, so 2^22 blocks hold every triple.
// Rows of 1024 pairs are nearly all block pairs; rows of 3 pairs (6 pixels) are single pairs
// only (for the filtered decoder: two with chroma means and the last pair).

constexpr int64_t kBlocks = int64_t{1} << 22;

// Walks all 2^22 blocks in strips of about 2^18 to limit memory. With 1024 pairs per row there are
// 4096 row pairs in 16 strips of 256. With 3 pairs there are 1398102 row pairs in strips of 87381,
// the last strip holding only 6.
void ExpectEveryTriple(const FnInfo& f, int pairs) {
  const int64_t rowPairsTotal = (kBlocks + pairs - 1) / pairs;
  const int stripRowPairs = static_cast<int>(std::max<int64_t>(1, (int64_t{1} << 18) / pairs));
  for (int64_t first = 0; first < rowPairsTotal; first += stripRowPairs) {
    const int q = static_cast<int>(std::min<int64_t>(stripRowPairs, rowPairsTotal - first));
    const int w = 2 * pairs, h = 2 * q;
    SCOPED_TRACE(std::string(f.exportName) + " width " + std::to_string(w) + " strip from row pair " +
                 std::to_string(first));
    Image src(SrcPlanes(f, w, h));
    for (int i = 0; i < q; ++i) {
      for (int k = 0; k < pairs; ++k) {
        // The modulo refills the end of the last row with the first blocks when the pairs do not
        // divide 2^22; with 3 pairs, two wrap round. As an example, block 70000 has m = 1 and c =
        // 4464, so Cb is 17, Cr is 112 and the luma values are 4 to 7.
        const int64_t b = ((first + i) * pairs + k) % kBlocks;
        const int c = static_cast<int>(b & 0xFFFF), m = static_cast<int>(b >> 16);
        SetChroma(f, src, k, i, {c >> 8, c & 0xFF});
        for (int j = 0; j < 4; ++j) {
          src.plane(0).Row(2 * i + j / 2)[2 * k + j % 2] = static_cast<uint8_t>(4 * m + j);
        }
      }
    }
    Image dst(DstPlanes(f, w, h));
    dst.Fill(3);
    src.Mark();
    dst.Mark();
    // Computed once per strip and shared by all targets, since each must produce the same bytes.
    // The model is the slow part, and the source does not change between targets.
    const std::vector<uint8_t> want = Expected(f, src, dst, w, h, 99);
    // Once one target differs, the remaining targets and strips are skipped, so a broken rule
    // reports one mismatch instead of thousands.
    bool failed = false;
    ForEachTarget([&](int64_t) {
      if (failed) return;
      dst.Fill(3);  // every region byte is written: a target that writes nothing fails
      EXPECT_EQ(Invoke(f, ArgsOf(src, dst, {w, h}, 99)), StatusOk);
      const std::vector<uint8_t> got = CurrentRows(dst);
      EXPECT_TRUE(got == want) << FirstDifference(got, want, dst.plane(0).rowBytes());
      failed = got != want;
    });
    if (failed) return;
  }
}

class Ycbcr420DecodersExhaustive : public PerExport {};

// With 1024 pairs, exports with blocks of 4 have no tail at all, while the filtered decoder has
// 1016 block pairs and 8 tail pairs in each row.
TEST_P(Ycbcr420DecodersExhaustive, EveryTripleInBlocks) { ExpectEveryTriple(Info(GetParam()), 1024); }
TEST_P(Ycbcr420DecodersExhaustive, EveryTripleInSinglePairs) {
  // Three pairs are fewer than a block under either plan, so BlockPairs is 0 and every pixel takes
  // the tail rule.
  ExpectEveryTriple(Info(GetParam()), 3);
}

ZYL_INSTANTIATE_PER_ROW(Ycbcr420DecodersExhaustive, kFns);

// ---------------------------------------------------------------------------------------------
// Fixed colours at fixed positions.

struct Span {
  int from, to;  // pixels from .. to of both rows
  Rgb rgb;       // R, G, B; -1 where not stated
};

// A colour case feeds one constant sample and states the result for ranges of pixels, inclusive at
// both ends. Expected and Apply are not involved, so these cases would still catch an error made
// in both the model and its block plan.
struct ColourCase {
  const char* exportName;
  int y, cb, cr;
  int width;
  std::vector<Span> spans;
};

// Spans change where the rule does. Width 26 is 13 pairs: 12 block pairs cover pixels 0 to 23, and
// the last pair is pixels 24 and 25. For the filtered decoder, width 20 is 10 pairs, of which 8
// form the block, so the change comes at pixel 16. All widths are even, as the test requires
// StatusOk.
const std::vector<ColourCase> kColourCases = {
    {"zyliYCbCr420ToBGR_8u_P3C3R", 128, 128, 128, 20, {{0, 19, {130, 130, 130}}}},
    {"zyliYCbCr420ToRGB_8u_P3C3R", 128, 128, 128, 20, {{0, 19, {130, 130, 130}}}},
    {"zyliYCbCr420ToBGR_8u_P3C4R", 128, 128, 128, 20, {{0, 19, {130, 131, 130}}}},
    {"zyliYCbCr420ToBGR_8u_P2C3R", 128, 128, 128, 20, {{0, 19, {130, 131, 130}}}},
    {"zyliYCbCr420ToRGB_8u_P2C4R", 128, 128, 128, 20, {{0, 19, {130, 131, 130}}}},
    // Blocks of 8 and of 4 pairs, then the single pair by the 16-bit rule.
    {"zyliYCbCr420ToBGR_8u_P3C3R", 0, 0, 10, 26, {{0, 23, {-1, 128, -1}}, {24, 25, {-1, 127, -1}}}},
    {"zyliYCbCr420ToBGR_8u_P2C3R", 0, 0, 10, 26, {{0, 25, {-1, 128, -1}}}},
    {"zyliYCbCr420ToRGB_8u_P3C3R", 0, 0, 10, 2, {{0, 1, {-1, 127, -1}}}},
    {"zyliYCrCb420ToBGR_8u_P2C3R", 0, 0, 0, 18, {{0, 17, {0, 135, 0}}}},
    {"zyliYCrCb420ToRGB_8u_P2C4R", 235, 128, 128, 18, {{0, 17, {255, 254, 255}}}},
    // The first byte of each pair is Cr.
    {"zyliYCrCb420ToBGR_8u_P2C4R", 81, 90, 240, 18, {{0, 17, {254, -1, 0}}}},
    {"zyliYCrCb420ToRGB_8u_P3C4R", 0, 0, 0, 10, {{0, 9, {0, 136, 0}}}},
    {"zyliYCrCb420ToRGB_8u_P3C4R", 0, 0, 10, 10, {{0, 7, {-1, 128, -1}}, {8, 9, {-1, 127, -1}}}},
    {"zyliYCbCr420ToBGR_709HDTV_8u_P3C4R", 100, 128, 128, 14, {{0, 13, {100, 100, 100}}}},
    {"zyliYCbCr420ToBGR_709HDTV_8u_P3C4R", 16, 128, 128, 14, {{0, 13, {16, 16, 16}}}},
    {"zyliYCbCr420ToBGR_709CSC_8u_P3C3R", 0, 35, 0, 10, {{0, 7, {-1, 69, -1}}, {8, 9, {-1, 70, -1}}}},
    {"zyliYCbCr420ToBGR_709HDTV_8u_P3C4R", 255, 255, 255, 10,
     {{0, 7, {255, 174, 255}}, {8, 9, {255, 173, 255}}}},
    {"zyliYCbCr420ToBGR_709CSC_8u_P3C3R", 16, 128, 128, 12, {{0, 11, {0, 0, 0}}}},
    {"zyliYCbCr420ToBGR_709CSC_8u_P3C3R", 0, 0, 0, 12, {{0, 11, {0, 77, 0}}}},
    {"zyliYCbCr420ToBGR_709HDTV_8u_P3C4R", 0, 0, 0, 12, {{0, 11, {0, 82, 0}}}},
    // The filtered decoder: one vector block of 8 pairs, then single pairs.
    {"zyliYCrCb420ToBGR_Filter_8u_P3C4R", 0, 0, 50, 20, {{0, 15, {-1, 95, -1}}, {16, 19, {-1, 94, -1}}}},
    {"zyliYCrCb420ToBGR_Filter_8u_P3C4R", 235, 128, 128, 40, {{0, 39, {254, 254, 254}}}},
};

TEST(Ycbcr420DecoderColours, FixedColoursAtFixedPositions) {
  ForEachTarget([&](int64_t) {
    for (const ColourCase& c : kColourCases) {
      const FnInfo& f = Info(c.exportName);
      SCOPED_TRACE(std::string(c.exportName) + " sample (" + std::to_string(c.y) + ", " +
                   std::to_string(c.cb) + ", " + std::to_string(c.cr) + ") width " +
                   std::to_string(c.width));
      Image src(SrcPlanes(f, c.width, 2));
      for (int x = 0; x < c.width; ++x) {
        src.plane(0).Row(0)[x] = src.plane(0).Row(1)[x] = static_cast<uint8_t>(c.y);
      }
      // Every pair holds the same sample, so the filtered decoder's means equal it and its spans
      // depend on the rounding rule alone.
      for (int k = 0; k < c.width / 2; ++k) SetChroma(f, src, k, 0, {c.cb, c.cr});
      Image dst(DstPlanes(f, c.width, 2));
      dst.Fill(1);
      // ASSERT returns only from the lambda, so a wrong status ends the cases for this target but
      // does not by itself end the test function.
      ASSERT_EQ(Invoke(f, ArgsOf(src, dst, {c.width, 2}, 7)), StatusOk);
      for (const Span& s : c.spans) {
        for (int y = 0; y < 2; ++y) {
          for (int x = s.from; x <= s.to; ++x) {
            const uint8_t* px = dst.plane(0).Row(y) + f.channels * x;
            const Rgb got = {px[f.bgr ? 2 : 0], px[1], px[f.bgr ? 0 : 2]};
            for (int ch = 0; ch < 3; ++ch) {
              if (s.rgb[ch] >= 0) {
                EXPECT_EQ(got[ch], s.rgb[ch]) << "pixel " << x << " row " << y;
              }
            }
            if (f.channels == 4) {
              EXPECT_EQ(px[3], 7);
            }
          }
        }
      }
    }
  });
}

// The filtered decoder interpolates: Cr row (100, 200) with Y = Cb = 128 gives red 85, 165, 245,
// 245, green 153, 112, 71, 71 and blue 130 in both rows.
TEST(Ycbcr420DecoderColours, FilterTakesTheMeanForTheSecondPixel) {
  // Four pixels are two pairs, too few for a block, so the scalar rule applies. Pixel 0 uses Cr
  // 100, pixel 1 the mean 150, and pixels 2 and 3 use 200 because the last pair has no neighbour.
  // Red of pixel 1 is (4769 · 112 + 6537 · 22) / 4096, which floors to 165.
  const FnInfo& f = Info("zyliYCrCb420ToBGR_Filter_8u_P3C4R");
  ForEachTarget([&](int64_t) {
    Image src(SrcPlanes(f, 4, 2));
    for (int x = 0; x < 4; ++x) src.plane(0).Row(0)[x] = src.plane(0).Row(1)[x] = 128;
    SetChroma(f, src, 0, 0, {128, 100});
    SetChroma(f, src, 1, 0, {128, 200});
    Image dst(DstPlanes(f, 4, 2));
    ASSERT_EQ(Invoke(f, ArgsOf(src, dst, {4, 2}, 0)), StatusOk);
    const int red[] = {85, 165, 245, 245}, green[] = {153, 112, 71, 71};
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        const uint8_t* px = dst.plane(0).Row(y) + 4 * x;
        EXPECT_EQ(px[0], 130) << x;
        EXPECT_EQ(px[1], green[x]) << x;
        EXPECT_EQ(px[2], red[x]) << x;
      }
    }
  });
}

// Odd sizes convert the even part only; width or height 1 writes nothing.
TEST(Ycbcr420DecoderColours, OddSizesLeaveTheLastColumnAndRow) {
  for (const FnInfo& f : kFns) {
    SCOPED_TRACE(f.exportName);
    // 5x3 has both a converted part and leftovers, the three sizes with a 1 have no complete 2x2
    // block at all, and 4x2 is the even case that must return StatusOk.
    for (const ImageSize size : {ImageSize{5, 3}, ImageSize{1, 4}, ImageSize{6, 1},
                                 ImageSize{1, 1}, ImageSize{4, 2}}) {
      Image src(SrcPlanes(f, size.width, size.height));
      Image dst(DstPlanes(f, size.width, size.height));
      src.Fill(2);
      dst.Fill(4);
      ExpectDecodes(f, src, dst, size.width, size.height, 1);
      // With no block to convert, the whole destination must keep its bytes, even though the call
      // returns a warning and not an error.
      if (size.width == 1 || size.height == 1) {
        EXPECT_TRUE(dst.Unchanged());
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Checks and their order.

void ExpectCheckOf(const FnInfo& f, const Change& change, Status expected,
                   bool nullStepArray = false) {
  // Starts from a valid 8x4 call, so the status depends only on the change and on the null step
  // array, if asked for.
  Image src(SrcPlanes(f, 8, 4));
  Image dst(DstPlanes(f, 8, 4));
  ExpectCheck(src, dst, [&](const CallArgs& a) { return Invoke(f, a, nullStepArray); }, change,
              expected, {8, 4}, 3);
}

TEST(Ycbcr420DecoderChecks, OrderOfChecks) {
  constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;
  for (const FnInfo& f : kFns) {
    SCOPED_TRACE(f.exportName);
    switch (f.order) {
      case Order::kPlanar:
        // Most of these cases make two arguments wrong at once; the status returned shows which is
        // looked at first. Here the null table or destination wins over the size, while a null
        // entry inside the table, tested below, loses to it.
        ExpectCheckOf(f, Change().NullSrc().Size(0, 0), kNull);
        ExpectCheckOf(f, Change().NullDst().Size(0, 0), kNull);
        for (int k = 0; k < 3; ++k) {
          ExpectCheckOf(f, Change().NullSrcPlane(k).Width(0), kSize);
          ExpectCheckOf(f, Change().NullSrcPlane(k), kNull);
        }
        // A null step array is refused after the size and the planes.
        ExpectCheckOf(f, Change().Height(0), kSize, true);
        ExpectCheckOf(f, Change().NullSrcPlane(1), kNull, true);
        ExpectCheckOf(f, Change(), kNull, true);
        break;
      case Order::kPointersFirst:
        ExpectCheckOf(f, Change().NullSrc().Size(0, 0), kNull);
        ExpectCheckOf(f, Change().NullSrcPlane(1).Width(0), kNull);
        ExpectCheckOf(f, Change().NullDst().Height(0), kNull);
        break;
      case Order::kSizeFirst:
        // The same double errors as for the pointers-first exports now give the size error. The
        // three cases after them repeat each null pointer with a valid size, to show that it is
        // still refused.
        ExpectCheckOf(f, Change().NullSrc().Width(0), kSize);
        ExpectCheckOf(f, Change().NullSrcPlane(1).Height(0), kSize);
        ExpectCheckOf(f, Change().NullDst().Size(0, 0), kSize);
        ExpectCheckOf(f, Change().NullSrc(), kNull);
        ExpectCheckOf(f, Change().NullSrcPlane(1), kNull);
        ExpectCheckOf(f, Change().NullDst(), kNull);
        break;
    }
    ExpectCheckOf(f, Change().Width(0), kSize);
    ExpectCheckOf(f, Change().Height(0), kSize);
    // INT_MIN stands for the extreme negative width: a size check that negates or subtracts before
    // comparing could overflow on it.
    ExpectCheckOf(f, Change().Size(INT_MIN, 4), kSize);
    ExpectCheckOf(f, Change().Size(-1, -1), kSize);
    // The smallest positive size is not an error: it has nothing to convert and returns only the
    // odd-size warning.
    ExpectCheckOf(f, Change().Size(1, 1), StatusOddSizeWarning);
    ExpectCheckOf(f, Change(), StatusOk);
  }
}

// ---------------------------------------------------------------------------------------------
// The guarded sweep, on source planes that hold only what is read.

void SweepExport(const char* exportName, const SweepGeometry& g) {
  // The row supplies the plane sizes for each swept geometry. Source planes are again cropped to
  // the even part, so for an odd size the guarded bytes begin right where the last column would
  // be.
  const FnInfo& f = Info(exportName);
  Image src(SrcPlanes(f, g.width, g.height), g.For(1));
  Image dst(DstPlanes(f, g.width, g.height), g.For(1));
  ExpectSwept({&src}, {&dst}, g, [&] { return Invoke(f, ArgsOf(src, dst, g.size(), 5)); });
}

// The name is pasted in as a string literal, so the lambda needs no capture.
#define ZYL_DECODER_SWEEP(fn) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepExport(#fn, g); })

// One line for each row of kFns. These registrations are not generated from the table, so an
// export added there is swept only once it is also listed here.
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_709CSC_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_709HDTV_8u_P3C4R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_8u_P2C3R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_8u_P2C4R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToBGR_8u_P3C4R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToRGB_8u_P2C3R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToRGB_8u_P2C4R);
ZYL_DECODER_SWEEP(zyliYCbCr420ToRGB_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToBGR_8u_P2C3R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToBGR_8u_P2C4R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToBGR_Filter_8u_P3C4R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToRGB_8u_P2C3R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToRGB_8u_P2C4R);
ZYL_DECODER_SWEEP(zyliYCrCb420ToRGB_8u_P3C4R);

}  // namespace
}  // namespace zyl::test
