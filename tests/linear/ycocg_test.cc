// YCoCg and YCoCg-R, forward and inverse: every export against a reference written from the
// formulas (every 8-bit colour for the 8-bit forms), the storage rules of each type pair
// (saturation, 16-bit wrapping, low 16 bits, offset chroma), exact reversible round trips for all
// 2^24 colours and for random and extreme 16-bit samples, alpha, the edge cases, rows at odd
// addresses against protected pages, and the argument checks, on every vector target.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <cstdint>
#include <string>
#include <type_traits>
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
// Reference rules on int64.

using Triple = std::array<int64_t, 3>;

// Reduces any value modulo 65536 to -32768..32767. C++ % keeps the sign of v, so 65536 is added to
// make the left operand positive before the second %. 32768 gives (32768 + 98304) % 65536 - 32768
// = -32768, and 70000 gives 4464.
int64_t Wrap16(int64_t v) { return ((v % 65536) + 65536 + 32768) % 65536 - 32768; }

// Returns Y, Co, Cg, each rounded once from the full sum. FloorDiv matters for negative sums: with
// r 255 and g = b = 0, Cg is floor(-253 / 4) = -64, where plain division would give -63. Y is
// floor(257 / 4) = 64 and Co is 256 / 2 = 128.
Triple Plain(int64_t r, int64_t g, int64_t b) {
  return {FloorDiv(r + 2 * g + b + 2, 4), FloorDiv(r - b + 1, 2), FloorDiv(2 * g - r - b + 2, 4)};
}
// Each step uses only results that the inverse can rebuild, so the halves lost to flooring are
// recovered exactly. For r 255, g = b = 0: co = 255, t = 0 + 127 = 127, cg = -127, Y = 127 - 64 =
// 63.
Triple Lifting(int64_t r, int64_t g, int64_t b) {
  const int64_t co = r - b, t = b + FloorDiv(co, 2), cg = g - t;
  return {t + FloorDiv(cg, 2), co, cg};
}
// Wrapping must happen at each step, because halving a wrapped difference is not the same as
// wrapping its half. For b -32768, g 0, r 32767: co = 65535 wraps to -1, t = -32769 wraps to
// 32767, cg = -32767, and Y = 32767 - 16384 = 16383.
Triple Lifting16(int64_t r, int64_t g, int64_t b) {
  const int64_t co = Wrap16(r - b), t = Wrap16(b + FloorDiv(co, 2)), cg = Wrap16(g - t);
  return {Wrap16(t + FloorDiv(cg, 2)), co, cg};
}
// B, G, R.
Triple InversePlain(int64_t y, int64_t co, int64_t cg) {
  // G needs only Y and Cg, while B and R share Y - Cg and differ by twice Co. The forward form has
  // rounded its planes, so this recovers the source only approximately.
  return {y - co - cg, y + cg, y + co - cg};
}
// Undoes Lifting in reverse order, subtracting the same floored halves that were added. Planes 63,
// 255, -127 give t = 63 + 64 = 127, g = 0, b = 127 - 127 = 0 and r = 255. The halves are taken
// from the input planes, not from intermediate sums, so wrapping only the final results to 16 bits
// equals wrapping every step.
Triple InverseLifting(int64_t y, int64_t co, int64_t cg) {
  const int64_t t = y - FloorDiv(cg, 2), g = cg + t, b = t - FloorDiv(co, 2);
  return {b, g, b + co};
}

// How a reference result becomes the stored type. The two 8-bit chroma-offset cases are handled by
// the callers, which apply the 128 offset before storing, so kOffset8u and kClamp8 both reduce to
// plain saturation in Stored.
enum class Store { kExact, kSaturate16, kOffset8u, kWrap, kWrapThenClamp8, kClamp8 };

template <typename T>
T Stored(int64_t v, Store s) {
  // The order in kWrapThenClamp8 is visible in results: a sum of 65534 first wraps to -2 and then
  // clamps to 0, whereas clamping alone would give 255.
  switch (s) {
    case Store::kExact:
      return Unsaturated<T>(v);
    case Store::kSaturate16:
      return Saturate<T>(v);
    case Store::kWrap:
      return static_cast<T>(Wrap16(v));
    case Store::kWrapThenClamp8:
      return Saturate<T>(Wrap16(v));
    case Store::kOffset8u:
    case Store::kClamp8:
      return Saturate<T>(v);
  }
  // Reached only for a value outside the enumerators, since every case above returns.
  return T{};
}

// ---------------------------------------------------------------------------------------------
// The exports.

enum class Rule { kPlain, kLifting, kLifting16, kOffset8u };

// One forward export with the reference rule and storage that predict its planes. The element
// types are not repeated here: the tests read them from the export's shape and choose template
// arguments from them.
struct Forward {
  const char* name;
  const char* exportName;
  Rule rule;
  Store store;
  // True when an empty region must give StatusSizeError, false when it must give StatusOk.
  bool sizeTest;
};

// Source pixels B, G, R (R, G, B for RGBToYCoCg_8u).
const Forward kForward[] = {
    {"Bgr8u16sC3", "zyliBGRToYCoCg_8u16s_C3P3R", Rule::kPlain, Store::kExact, true},
    {"Bgr8u16sC4", "zyliBGRToYCoCg_8u16s_C4P3R", Rule::kPlain, Store::kExact, true},
    {"BgrRev8u16sC3", "zyliBGRToYCoCg_Rev_8u16s_C3P3R", Rule::kLifting, Store::kExact, true},
    {"BgrRev8u16sC4", "zyliBGRToYCoCg_Rev_8u16s_C4P3R", Rule::kLifting, Store::kExact, true},
    {"Rgb8uC3", "zyliRGBToYCoCg_8u_C3P3R", Rule::kOffset8u, Store::kOffset8u, true},
    {"Sbgr16s32sC3", "zyliSBGRToYCoCg_16s32s_C3P3R", Rule::kPlain, Store::kExact, true},
    {"Sbgr16s32sC4", "zyliSBGRToYCoCg_16s32s_C4P3R", Rule::kPlain, Store::kExact, false},
    {"Sbgr16sC3", "zyliSBGRToYCoCg_16s_C3P3R", Rule::kPlain, Store::kSaturate16, true},
    {"Sbgr16sC4", "zyliSBGRToYCoCg_16s_C4P3R", Rule::kPlain, Store::kSaturate16, true},
    {"SbgrRev16s32sC3", "zyliSBGRToYCoCg_Rev_16s32s_C3P3R", Rule::kLifting, Store::kExact, true},
    {"SbgrRev16s32sC4", "zyliSBGRToYCoCg_Rev_16s32s_C4P3R", Rule::kLifting, Store::kExact, false},
    {"SbgrRev16sC3", "zyliSBGRToYCoCg_Rev_16s_C3P3R", Rule::kLifting16, Store::kExact, false},
    {"SbgrRev16sC4", "zyliSBGRToYCoCg_Rev_16s_C4P3R", Rule::kLifting16, Store::kExact, false},
};

// The inverse counterpart, with the same fields. Its rule is never kLifting16: kLifting with
// wrapping at the end already gives the 16-bit result.
struct Inverse {
  const char* name;
  const char* exportName;
  Rule rule;
  Store store;
  bool sizeTest;
};

// Every row except the 8-bit one first reduces its results to the low 16 bits, and the 16s8u rows
// then clamp to 0..255.
const Inverse kInverse[] = {
    {"ToBgr16s8uC3", "zyliYCoCgToBGR_16s8u_P3C3R", Rule::kPlain, Store::kWrapThenClamp8, false},
    {"ToBgr16s8uC4", "zyliYCoCgToBGR_16s8u_P3C4R", Rule::kPlain, Store::kWrapThenClamp8, false},
    {"ToBgrRev16s8uC3", "zyliYCoCgToBGR_Rev_16s8u_P3C3R", Rule::kLifting, Store::kWrapThenClamp8,
     false},
    {"ToBgrRev16s8uC4", "zyliYCoCgToBGR_Rev_16s8u_P3C4R", Rule::kLifting, Store::kWrapThenClamp8,
     false},
    {"ToRgb8uC3", "zyliYCoCgToRGB_8u_P3C3R", Rule::kOffset8u, Store::kClamp8, false},
    {"ToSbgr16sC3", "zyliYCoCgToSBGR_16s_P3C3R", Rule::kPlain, Store::kWrap, false},
    {"ToSbgr16sC4", "zyliYCoCgToSBGR_16s_P3C4R", Rule::kPlain, Store::kWrap, true},
    {"ToSbgr32s16sC3", "zyliYCoCgToSBGR_32s16s_P3C3R", Rule::kPlain, Store::kWrap, true},
    {"ToSbgr32s16sC4", "zyliYCoCgToSBGR_32s16s_P3C4R", Rule::kPlain, Store::kWrap, true},
    {"ToSbgrRev16sC3", "zyliYCoCgToSBGR_Rev_16s_P3C3R", Rule::kLifting, Store::kWrap, false},
    {"ToSbgrRev16sC4", "zyliYCoCgToSBGR_Rev_16s_P3C4R", Rule::kLifting, Store::kWrap, false},
    {"ToSbgrRev32s16sC3", "zyliYCoCgToSBGR_Rev_32s16s_P3C3R", Rule::kLifting, Store::kWrap,
     false},
    {"ToSbgrRev32s16sC4", "zyliYCoCgToSBGR_Rev_32s16s_P3C4R", Rule::kLifting, Store::kWrap,
     false},
};

// The match is case-sensitive and relies on the export names: neither "BGR" nor "SBGR" contains
// "RGB", so only the two RGB-ordered exports match.
bool IsRgbOrder(const char* exportName) { return std::string(exportName).find("RGB") != std::string::npos; }

// Y, Co, Cg planes expected from pixels (channels B, G, R, or R, G, B).
template <typename P, typename S>
Pixels<P> ExpectedPlanes(const Forward& f, const Pixels<S>& in) {
  // The channel order is settled before the formulas, which take r, g, b by name. A fourth source
  // channel is never read, so it cannot affect the expected planes.
  const bool rgb = IsRgbOrder(f.exportName);
  return MapPixels<P>(in, 3, [&](int, int, const S* p, P* out) {
    const int64_t r = rgb ? p[0] : p[2], g = p[1], b = rgb ? p[2] : p[0];
    Triple v = f.rule == Rule::kLifting     ? Lifting(r, g, b)
               : f.rule == Rule::kLifting16 ? Lifting16(r, g, b)
                                            : Plain(r, g, b);
    // Co and Cg run from -127 to 128 for 8-bit input, so the offset moves them to 1..256. Only the
    // top value needs the cap: r 255 with b 0 gives Co 128, which becomes 256 and is held at 255.
    // Y needs no offset.
    if (f.rule == Rule::kOffset8u) v = {v[0], std::min<int64_t>(v[1] + 128, 255),
                                        std::min<int64_t>(v[2] + 128, 255)};
    for (int c = 0; c < 3; ++c) out[c] = Stored<P>(v[c], f.store);
  });
}

// Pixels expected from planes; alpha as element 3 for four channels.
template <typename D, typename P>
Pixels<D> ExpectedPixels(const Inverse& f, const Pixels<P>& in, int channels, D alpha) {
  const bool rgb = IsRgbOrder(f.exportName);
  return MapPixels<D>(in, channels, [&](int, int, const P* p, D* out) {
    Triple bgr;
    if (f.rule == Rule::kOffset8u) {
      // InversePlain with 128 taken off both chroma planes: the offsets add up to +256 in B, leave
      // -128 in G and cancel in R. Planes 64, 255, 64 give B 1, G 0, R 255.
      bgr = {p[0] - p[1] - p[2] + 256, p[0] + p[2] - 128, p[0] + p[1] - p[2]};
    } else {
      // The planes widen to int64_t as arguments, so sums of extreme 32-bit samples do not
      // overflow before they are wrapped for storage.
      bgr = f.rule == Rule::kLifting ? InverseLifting(p[0], p[1], p[2])
                                     : InversePlain(p[0], p[1], p[2]);
    }
    // The triple is B, G, R whatever the export, so only the outer two channels swap for RGB
    // order.
    out[0] = Stored<D>(rgb ? bgr[2] : bgr[0], f.store);
    out[1] = Stored<D>(bgr[1], f.store);
    out[2] = Stored<D>(rgb ? bgr[0] : bgr[2], f.store);
    if (channels == 4) out[3] = alpha;
  });
}

// Planar shapes count as 3, like C3, because planes are held as three-channel pixels throughout
// these tests.
int Channels(const ExportShape& e, bool source) {
  const Shape s = source ? e.src : e.dst;
  return s == Shape::C4 ? 4 : 3;
}

// Random samples with extremes mixed in (about one in four is -32768, -32767, 32767 or 0).
template <typename T>
Pixels<T> SamplesWithExtremes(int width, int height, int channels, uint32_t seed) {
  Pixels<T> p = RandomPixels<T>(width, height, channels, seed);
  // 8-bit samples stay purely random. Wider types use their own limits, so 32-bit planes receive
  // the 32-bit minimum and maximum.
  if constexpr (sizeof(T) >= 2) {
    const T extremes[] = {std::numeric_limits<T>::min(), static_cast<T>(std::numeric_limits<T>::min() + 1),
                          std::numeric_limits<T>::max(), T{0}};
    uint32_t s = seed;
    for (T& v : p.values) {
      s = s * 1664525u + 1013904223u;
      // The top four bits decide whether to replace the sample (4 of 16 values, hence one in
      // four), and two separate bits choose which extreme. For s = 0x3A000000 the top bits are 3,
      // so it is replaced, and 0xA & 3 = 2 picks the maximum. The high bits are used because the
      // low bits of such a generator repeat after short periods.
      if ((s >> 28) < 4) v = extremes[(s >> 24) & 3];
    }
  }
  return p;
}

// Most widths sit on or beside powers of two, so that rows end exactly at a block, one pixel short
// of it or one past it. Widths below 8 also cover rows with little or no block work.
const int kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 40, 63, 64, 65, 100, 131};
const Geometry kGeometries[] = {Geometry{}, Geometry{3, 1, false, Flush::kEnd},
                                Geometry{5, 1, true, Flush::kStart}, Geometry{0, 8}};

// Runs 4 geometries by 19 widths, 76 images of three rows for each export. S and P must match the
// export's source and destination element sizes, and the seed moves on for each image so that no
// two share samples by design.
template <typename S, typename P>
void ExpectForward(const Forward& f) {
  const ExportShape& e = BuiltExport(f.exportName);
  uint32_t seed = 3;
  for (const Geometry& g : kGeometries) {
    for (const int width : kWidths) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width) + " " + Describe(g));
      const Pixels<S> in = SamplesWithExtremes<S>(width, 3, Channels(e, true), seed++);
      EXPECT_TRUE(SamePixels(Convert<P>(e, in, g, seed), ExpectedPlanes<P>(f, in), in));
    }
  }
}

// The reverse direction: the input is always three planes, and the channel count describes the
// destination pixels.
template <typename P, typename D>
void ExpectInverse(const Inverse& f) {
  const ExportShape& e = BuiltExport(f.exportName);
  uint32_t seed = 7;
  const int channels = Channels(e, false);
  for (const Geometry& g : kGeometries) {
    for (const int width : kWidths) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width) + " " + Describe(g));
      const Pixels<P> in = SamplesWithExtremes<P>(width, 3, 3, seed++);
      // Alpha changes with each image and is cut to D, so a constant written by mistake would not
      // pass. The first image has seed 8 here, giving 7816, or 136 as uint8_t. Passing it as a
      // double loses nothing for 8-bit or 16-bit values.
      const D alpha = static_cast<D>(seed * 977);
      EXPECT_TRUE(SamePixels(Convert<D>(e, in, g, seed, static_cast<double>(alpha)),
                             ExpectedPixels<D>(f, in, channels, alpha), in));
    }
  }
}

class YCoCg : public PerTarget {};

// Random and extreme samples in every width (vector blocks of every size and remainders), rows
// at odd addresses, bottom-up, and 16-byte aligned with a lead of 8.
TEST_P(YCoCg, ForwardFollowsTheFormulas) {
  for (const Forward& f : kForward) {
    // Element sizes select the template arguments, so a new row needs no change here unless it
    // brings a new pair of sizes.
    const ExportShape& e = BuiltExport(f.exportName);
    if (e.srcElementBytes == 1) {
      e.dstElementBytes == 1 ? ExpectForward<uint8_t, uint8_t>(f)
                             : ExpectForward<uint8_t, int16_t>(f);
    } else {
      e.dstElementBytes == 2 ? ExpectForward<int16_t, int16_t>(f)
                             : ExpectForward<int16_t, int32_t>(f);
    }
  }
}

TEST_P(YCoCg, InverseFollowsTheFormulas) {
  // The last branch takes 32-bit planes, whose destinations in the table are all 16-bit.
  for (const Inverse& f : kInverse) {
    const ExportShape& e = BuiltExport(f.exportName);
    if (e.srcElementBytes == 1) {
      ExpectInverse<uint8_t, uint8_t>(f);
    } else if (e.srcElementBytes == 2) {
      e.dstElementBytes == 1 ? ExpectInverse<int16_t, uint8_t>(f)
                             : ExpectInverse<int16_t, int16_t>(f);
    } else {
      ExpectInverse<int32_t, int16_t>(f);
    }
  }
}

// The reversible pairs undo each other exactly for random and extreme 16-bit samples (the C4
// forms: the fourth element comes back as alpha).
template <typename P>
void ExpectRoundTrip(const char* forward, const char* inverse) {
  SCOPED_TRACE(std::string(forward) + " then " + inverse);
  const ExportShape& fwd = BuiltExport(forward);
  const ExportShape& inv = BuiltExport(inverse);
  const int channels = Channels(fwd, true);
  for (const int width : {1, 7, 8, 33, 257}) {
    Pixels<int16_t> in = SamplesWithExtremes<int16_t>(width, 4, channels, width);
    if (channels == 4) {
      // The forward form drops the fourth element and the inverse writes the alpha it is given.
      // The source therefore holds the same -1234 that is passed below, or the comparison would
      // fail on that channel.
      for (std::size_t k = 0; k < in.PixelCount(); ++k) in.Pixel(k)[3] = -1234;
    }
    // With 16-bit planes, Co and Cg may already have wrapped. The round trip is still exact
    // because the inverse halves those same wrapped values and the final sums agree modulo 65536.
    // The two directions use different geometries.
    const Pixels<P> planes = Convert<P>(fwd, in, Geometry{2, 2});
    EXPECT_TRUE(SamePixels(Convert<int16_t>(inv, planes, Geometry{6, 1}, 1, -1234), in));
  }
}

TEST_P(YCoCg, ReversibleRoundTrips) {
  ExpectRoundTrip<int16_t>("zyliSBGRToYCoCg_Rev_16s_C3P3R", "zyliYCoCgToSBGR_Rev_16s_P3C3R");
  ExpectRoundTrip<int16_t>("zyliSBGRToYCoCg_Rev_16s_C4P3R", "zyliYCoCgToSBGR_Rev_16s_P3C4R");
  ExpectRoundTrip<int32_t>("zyliSBGRToYCoCg_Rev_16s32s_C3P3R", "zyliYCoCgToSBGR_Rev_32s16s_P3C3R");
  ExpectRoundTrip<int32_t>("zyliSBGRToYCoCg_Rev_16s32s_C4P3R", "zyliYCoCgToSBGR_Rev_32s16s_P3C4R");
}

// Uniform rows of one pixel: the planes (forward) or pixels (inverse) they give.
struct EdgeCase {
  // Values are held as int32_t because some, such as 70000 and 65535, fit neither 8-bit nor 16-bit
  // elements.
  const char* exportName;
  std::array<int32_t, 3> in;  // source pixel (B, G, R or R, G, B) or planes (Y, Co, Cg)
  std::array<int32_t, 3> out;
};

// The pixel B -32768, G 0, R 32767 separates the storage rules by its Co alone: plain gives 32768
// in 32 bits and 32767 when saturated to 16, while lifting gives 65535 in 32 bits and -1 when
// wrapped to 16.
const EdgeCase kEdgeCases[] = {
    {"zyliBGRToYCoCg_8u16s_C3P3R", {255, 255, 255}, {255, 0, 0}},
    {"zyliBGRToYCoCg_Rev_8u16s_C3P3R", {255, 255, 255}, {255, 0, 0}},
    {"zyliBGRToYCoCg_8u16s_C3P3R", {128, 128, 128}, {128, 0, 0}},
    {"zyliBGRToYCoCg_8u16s_C4P3R", {0, 0, 255}, {64, 128, -64}},
    {"zyliBGRToYCoCg_Rev_8u16s_C3P3R", {0, 0, 255}, {63, 255, -127}},
    {"zyliBGRToYCoCg_8u16s_C3P3R", {255, 0, 0}, {64, -127, -64}},
    {"zyliBGRToYCoCg_Rev_8u16s_C4P3R", {255, 0, 0}, {63, -255, -127}},
    {"zyliBGRToYCoCg_8u16s_C3P3R", {0, 255, 0}, {128, 0, 128}},
    {"zyliBGRToYCoCg_Rev_8u16s_C3P3R", {0, 255, 0}, {127, 0, 255}},
    {"zyliRGBToYCoCg_8u_C3P3R", {255, 0, 0}, {64, 255, 64}},
    {"zyliRGBToYCoCg_8u_C3P3R", {0, 255, 0}, {128, 128, 255}},
    {"zyliRGBToYCoCg_8u_C3P3R", {0, 0, 255}, {64, 1, 64}},
    {"zyliRGBToYCoCg_8u_C3P3R", {0, 0, 0}, {0, 128, 128}},
    {"zyliRGBToYCoCg_8u_C3P3R", {255, 255, 255}, {255, 128, 128}},
    {"zyliSBGRToYCoCg_16s32s_C3P3R", {-32768, 0, 32767}, {0, 32768, 0}},
    {"zyliSBGRToYCoCg_16s32s_C4P3R", {-32768, 0, 32767}, {0, 32768, 0}},
    // Co (and Cg) of 32768 saturate to 32767 in every pixel of the row.
    {"zyliSBGRToYCoCg_16s_C3P3R", {-32768, 0, 32767}, {0, 32767, 0}},
    {"zyliSBGRToYCoCg_16s_C4P3R", {-32768, 32767, -32768}, {0, 0, 32767}},
    {"zyliSBGRToYCoCg_Rev_16s32s_C3P3R", {-32768, 0, 32767}, {-1, 65535, 1}},
    {"zyliSBGRToYCoCg_Rev_16s_C3P3R", {-32768, 0, 32767}, {16383, -1, -32767}},
    {"zyliSBGRToYCoCg_Rev_16s_C4P3R", {-32768, 0, 32767}, {16383, -1, -32767}},
    {"zyliYCoCgToRGB_8u_P3C3R", {255, 128, 128}, {255, 255, 255}},
    {"zyliYCoCgToRGB_8u_P3C3R", {0, 128, 128}, {0, 0, 0}},
    {"zyliYCoCgToRGB_8u_P3C3R", {64, 255, 64}, {255, 0, 1}},
    {"zyliYCoCgToBGR_16s8u_P3C3R", {300, 0, 0}, {255, 255, 255}},
    {"zyliYCoCgToBGR_16s8u_P3C4R", {-5, 0, 0}, {0, 0, 0}},
    {"zyliYCoCgToBGR_16s8u_P3C3R", {32767, 32767, 0}, {0, 255, 0}},
    {"zyliYCoCgToSBGR_16s_P3C3R", {32767, 1, 0}, {32766, 32767, -32768}},
    {"zyliYCoCgToSBGR_32s16s_P3C3R", {70000, 0, 0}, {4464, 4464, 4464}},
    {"zyliYCoCgToSBGR_Rev_32s16s_P3C3R", {-1, 65535, 1}, {-32768, 0, 32767}},
    {"zyliYCoCgToSBGR_Rev_16s_P3C4R", {16383, -1, -32767}, {-32768, 0, 32767}},
};

template <typename TIn, typename TOut>
void ExpectEdge(const EdgeCase& c, const ExportShape& e) {
  // Every pixel in the row is the same, so the result must not depend on whether a block or the
  // remainder produced it.
  for (const int width : {3, 4, 5, 9, 40}) {
    Pixels<TIn> in(width, 1, Channels(e, true));
    Pixels<TOut> want(width, 1, 3);
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < 3; ++k) {
        // A case has three values, so element 3 of a four-channel source is not set here. The
        // forward formulas do not use it.
        in.At(x, 0)[k] = static_cast<TIn>(c.in[k]);
        want.At(x, 0)[k] = static_cast<TOut>(c.out[k]);
      }
    }
    EXPECT_TRUE(SamePixels(Convert<TOut>(e, in), want, in)) << "width " << width;
  }
}

TEST_P(YCoCg, EdgeCases) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(std::string(c.exportName) + " " + std::to_string(c.in[0]) + " " +
                 std::to_string(c.in[1]) + " " + std::to_string(c.in[2]));
    const ExportShape& e = BuiltExport(c.exportName);
    const int in = e.srcElementBytes, out = e.dstElementBytes;
    // Exactly one of these six lines applies to each case in the table. A case with another pair
    // of element sizes needs its own line.
    if (in == 1 && out == 1) ExpectEdge<uint8_t, uint8_t>(c, e);
    if (in == 1 && out == 2) ExpectEdge<uint8_t, int16_t>(c, e);
    if (in == 2 && out == 1) ExpectEdge<int16_t, uint8_t>(c, e);
    if (in == 2 && out == 2) ExpectEdge<int16_t, int16_t>(c, e);
    if (in == 2 && out == 4) ExpectEdge<int16_t, int32_t>(c, e);
    if (in == 4 && out == 2) ExpectEdge<int32_t, int16_t>(c, e);
  }
}

ZYL_INSTANTIATE_PER_TARGET(YCoCg);

// ---------------------------------------------------------------------------------------------
// Every 8-bit colour through the 8-bit forms (4096 wide: vectors only; 13 wide: the scalar
// remainder), and every colour round trip through the reversible pair.

class YCoCgExhaustive : public PerExport {};

TEST_P(YCoCgExhaustive, EveryColour) {
  // The parameter is an export name, and the lookup goes to the full table, whose first five rows
  // are the ones instantiated below.
  const Forward& f = RowFor(kForward, GetParam());
  const ExportShape& e = BuiltExport(f.exportName);
  for (const int width : {4096, 13}) {
    if (e.dstElementBytes == 1) {
      ExpectEveryColour(e, width, [&f](const Pixels<uint8_t>& c) {
        return ExpectedPlanes<uint8_t>(f, c);
      });
    } else {
      ExpectEveryColour(e, width, [&f](const Pixels<uint8_t>& c) {
        return ExpectedPlanes<int16_t>(f, c);
      });
    }
  }
}

// Taken by position, so the five exports with 8-bit sources must stay at the head of kForward: the
// exhaustive test feeds uint8_t pixels.
const Forward kEightBitForward[] = {kForward[0], kForward[1], kForward[2], kForward[3],
                                    kForward[4]};
ZYL_INSTANTIATE_PER_ROW(YCoCgExhaustive, kEightBitForward);

// Every plane triple of the 8-bit inverse.
TEST(YCoCgInverseExhaustive, EveryPlaneTriple) {
  // The colour generator serves as a plane generator here: the three bytes of each colour are read
  // as Y, Co, Cg. That includes triples that no forward conversion would produce, for which
  // clamping matters.
  const Inverse& f = RowFor(kInverse, "zyliYCoCgToRGB_8u_P3C3R");
  for (const int width : {4096, 13}) {
    ExpectEveryColour(BuiltExport(f.exportName), width, [&f](const Pixels<uint8_t>& c) {
      return ExpectedPixels<uint8_t>(f, c, 3, 0);
    });
  }
}

// Every colour through the reversible 8-bit pair comes back.
TEST(YCoCgRoundTripExhaustive, EveryColour) {
  // The width 4101 is odd, so blocks of any even size leave a remainder and one pass covers both
  // paths.
  ForEachColourStrip(4096 + 5, [](const ColourStrip& strip) {
    // A plain TEST has no parameter to select a vector target, so the loop over targets is made
    // here, inside the strip loop.
    ForEachTarget([&](int64_t) {
      // The strip's channels are taken as B, G, R. The naming does not matter, because every
      // colour occurs and the inverse returns the channels in the same order.
      const Pixels<int16_t> planes =
          Convert<int16_t>(BuiltExport("zyliBGRToYCoCg_Rev_8u16s_C3P3R"), strip.rgb);
      EXPECT_TRUE(SamePixels(
          Convert<uint8_t>(BuiltExport("zyliYCoCgToBGR_Rev_16s8u_P3C3R"), planes), strip.rgb));
      const Pixels<int16_t> planes4 =
          Convert<int16_t>(BuiltExport("zyliBGRToYCoCg_Rev_8u16s_C4P3R"), strip.rgb);
      EXPECT_TRUE(SamePixels(
          Convert<uint8_t>(BuiltExport("zyliYCoCgToBGR_Rev_16s8u_P3C4R"), planes4, {}, 1, 9),
          strip.rgb));
    });
  });
}

// The plain 8-bit pair: every channel within 1 of the source.
TEST(YCoCgRoundTrip, PlainEightBitWithinOne) {
  // The rounding of the planes is what costs the 1: B 255, G 0, R 0 gives planes 64, -127, -64,
  // which come back as B 255, G 0 and R = 64 - 127 + 64 = 1.
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(301, 7, 3, 77);
  const Pixels<int16_t> planes = Convert<int16_t>(BuiltExport("zyliBGRToYCoCg_8u16s_C3P3R"), in);
  const Pixels<uint8_t> back = Convert<uint8_t>(BuiltExport("zyliYCoCgToBGR_16s8u_P3C3R"), planes);
  for (std::size_t k = 0; k < in.values.size(); ++k) {
    ASSERT_LE(std::abs(int{in.values[k]} - int{back.values[k]}), 1) << "element " << k;
  }
}

// ---------------------------------------------------------------------------------------------
// Argument checks: pointers (the third plane included) before the size; the functions without a
// size test return StatusOk for an empty region and write nothing.

TEST(YCoCgChecks, StatusAndDestinationUntouched) {
  std::vector<CheckCase> table;
  // Adds nine cases for one export. planarDst says which side has planes, and so which side can
  // have a single plane set to null.
  const auto add = [&table](const char* name, bool sizeTest, bool planarDst) {
    const Status empty = sizeTest ? StatusSizeError : StatusOk;
    // Combining a null pointer with an empty size shows the order of the checks: if the size were
    // tested first, the status would be StatusSizeError or StatusOk instead.
    table.push_back({{name}, Change().NullSrc().Width(0), StatusNullPointerError});
    table.push_back({{name}, Change().NullDst().Height(-1), StatusNullPointerError});
    table.push_back({{name},
                     planarDst ? Change().NullDstPlane(2).Width(0) : Change().NullSrcPlane(2).Width(0),
                     StatusNullPointerError});
    // The size is valid here, so the null plane alone must cause the error.
    table.push_back({{name},
                     planarDst ? Change().NullDstPlane(0) : Change().NullSrcPlane(1),
                     StatusNullPointerError});
    // Zero and negative sizes are tried in each dimension separately, and all four must give the
    // same status.
    table.push_back({{name}, Change().Width(0), empty});
    table.push_back({{name}, Change().Width(-3), empty});
    table.push_back({{name}, Change().Height(0), empty});
    table.push_back({{name}, Change().Height(-1), empty});
    table.push_back({{name}, Change(), StatusOk});
  };
  for (const Forward& f : kForward) add(f.exportName, f.sizeTest, true);
  for (const Inverse& f : kInverse) add(f.exportName, f.sizeTest, false);
  ExpectChecks(table);
}

// An empty region of a function without a size test leaves the destination untouched.
TEST(YCoCgChecks, EmptyRegionWritesNothing) {
  for (const Inverse& f : kInverse) {
    // Exports with a size test return StatusSizeError for these regions, so the StatusOk expected
    // below does not apply to them.
    if (f.sizeTest) continue;
    const ExportShape& e = BuiltExport(f.exportName);
    // The images are real 8 by 2 buffers, so the pointers and steps are valid and only the size
    // passed to the call is empty.
    Image src(e.src, e.srcElementBytes, 8, 2), dst(e.dst, e.dstElementBytes, 8, 2);
    src.FillSource(1);
    dst.Fill(2);
    src.Mark();
    dst.Mark();
    // The last size has a product of 1, so it counts as empty only if the sign of a dimension is
    // tested and not just the area.
    for (const ImageSize size : {ImageSize{0, 2}, ImageSize{8, 0}, ImageSize{-1, -1}}) {
      EXPECT_EQ(e.call(src.ConstPointers(), src.step(), dst.Pointers(), dst.step(), size, 3),
                StatusOk);
    }
    // Checked once after all three calls, so a write by any of them shows up here.
    EXPECT_TRUE(dst.Unchanged()) << f.name;
  }
}

}  // namespace
}  // namespace zyl::test
