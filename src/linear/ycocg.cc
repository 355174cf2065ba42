// YCoCg forward (pixel order to planes Y, Co, Cg) and inverse (planes to pixel order), plain and
// reversible: the row kernels and the exports.
//
// One kernel shape serves every type pair: a vector of source elements is loaded (de-interleaved
// for pixel order), widened to the lanes the rule computes in (16-bit lanes for 8-bit samples and
// for the wrapping 16-bit forms, 32-bit lanes otherwise), and the results are narrowed to the
// destination type by that type's storage rule (saturation, or the low 16 bits). Vector blocks and
// the scalar remainder give the same values, so rows are split by what fits, whatever the
// alignment. Steps are byte offsets added unchanged: 16- and 32-bit rows may lie at odd
// addresses, so every load and store accepts any address.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each SIMD target being built, so the string has to
// name this very file. The kernels are therefore compiled once per target, each time in that
// target's own HWY_NAMESPACE, while the block under HWY_ONCE, with its tables and public
// functions, is compiled a single time.
#define HWY_TARGET_INCLUDE "linear/ycocg.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "frame/unaligned.h"
#include "linear/ycocg.h"
#include "simd/blocks-inl.h"
#include "simd/lanes32-inl.h"

// Kernels must stay between this macro and HWY_AFTER_NAMESPACE, which switch the target's
// instruction set on and off for the compiler. A vector function moved outside the pair may fail
// to compile or to inline.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Results in lanes of type L to elements of type T: the same width is kept as it is; narrower
// elements take the lane saturated (kTruncate false) or its low 16 bits (kTruncate true, 32-bit
// lanes to 16-bit elements).
template <bool kTruncate, class DT, class VL>
HWY_INLINE hn::Vec<DT> Narrow(DT dt, VL v) {
  using L = hn::TFromV<VL>;
  // No saturation happens at equal width: whatever a 16-bit lane holds after wrapping is stored as
  // it stands.
  if constexpr (sizeof(hn::TFromD<DT>) == sizeof(L)) {
    return hn::BitCast(dt, v);
  } else if constexpr (kTruncate) {
    // The shift pair sign-extends the low half of each 32-bit lane, so the value already fits
    // int16 and the saturation in DemoteTo cannot alter it. A lane of 40000 becomes -25536;
    // DemoteTo alone would give 32767.
    return hn::DemoteTo(dt, hn::ShiftRight<16>(hn::ShiftLeft<16>(v)));
  } else {
    // DemoteTo saturates to the range of the destination: for uint8_t a lane of -5 becomes 0 and
    // 300 becomes 255.
    return hn::DemoteTo(dt, v);
  }
}

// Lanes of type L holding Lanes(dl) elements of type T at p.
template <class DL, typename T>
HWY_INLINE hn::Vec<DL> LoadWidened(DL dl, const T* p) {
  // Rebind keeps the lane count and changes only the element type, so a widening load reads just
  // as many narrow elements as dl has lanes and nothing past them.
  const hn::Rebind<T, DL> dt;
  if constexpr (sizeof(T) == sizeof(hn::TFromD<DL>)) {
    return hn::BitCast(dl, hn::LoadU(dt, p));
  } else {
    // Promotion follows the signedness of T: a uint8_t plane value of 200 stays 200 in a signed
    // 16-bit lane.
    return hn::PromoteTo(dl, hn::LoadU(dt, p));
  }
}

// ---------------------------------------------------------------------------------------------
// Rules on signed lanes, each with its scalar definition.

struct Plain {
  // Every sum has to fit the lane before it is shifted. With 8-bit samples the largest is 255 +
  // 510 + 255 + 2 = 1022, which suits 16-bit lanes; 16-bit samples need 32-bit lanes.
  template <class D, class V>
  HWY_INLINE void operator()(D d, V r, V g, V b, V& y, V& co, V& cg) const {
    // Worked values: R = 10, G = 20, B = 31 give Y = 83 ≫ 2 = 20, Co = -20 ≫ 1 = -10 and Cg = 1 ≫
    // 2 = 0. The plain inverse then returns 10, 20, 30, so this pair of transforms can lose a unit
    // to rounding.
    const V two = hn::Set(d, 2), g2 = hn::Add(g, g), rb = hn::Add(r, b);
    y = hn::ShiftRight<2>(hn::Add(hn::Add(rb, g2), two));
    co = hn::ShiftRight<1>(hn::Add(hn::Sub(r, b), hn::Set(d, 1)));
    cg = hn::ShiftRight<2>(hn::Add(hn::Sub(g2, rb), two));
  }
};
// Vector blocks use the inherited operator and the remainder uses Scalar. The two must agree, or a
// pixel's result would depend on its position in the row.
struct PlainExact : Plain {
  static YCoCgValues Scalar(int32_t r, int32_t g, int32_t b) { return YCoCgPlain(r, g, b); }
};
// 32-bit lanes narrowed with saturation: Co and Cg of 32768 become 32767.
struct PlainSaturated : Plain {
  // With R = 32767 and B = -32768, Co is 65536 ≫ 1 = 32768. Here Saturate16 limits it; in the
  // vector blocks the same limit comes from DemoteTo inside Narrow.
  static YCoCgValues Scalar(int32_t r, int32_t g, int32_t b) { return YCoCgPlain16s(r, g, b); }
};
struct Offset8u : Plain {
  template <class D, class V>
  HWY_INLINE void operator()(D d, V r, V g, V b, V& y, V& co, V& cg) const {
    // The base rule writes signed Co and Cg into the output references, which are then shifted and
    // limited in place. Y needs no offset because it already lies in 0..255.
    Plain::operator()(d, r, g, b, y, co, cg);
    const V offset = hn::Set(d, 128), top = hn::Set(d, 255);
    // R = 255 with B = 0 gives Co = 128 and a sum of 256, cut to 255. No lower limit is needed,
    // since Co and Cg are at least -127 for 8-bit samples.
    co = hn::Min(hn::Add(co, offset), top);
    cg = hn::Min(hn::Add(cg, offset), top);
  }
  // The limit belongs inside the scalar rule because the remainder loop stores with a plain cast,
  // which would turn 256 into 0.
  static YCoCgValues Scalar(int32_t r, int32_t g, int32_t b) { return YCoCgOffset8u(r, g, b); }
};

// Each step uses the result of the one before, and the inverse undoes them in reverse order with
// the same shifted terms. That is why the rounding of the shifts cancels and no information is
// lost.
struct Lifting {
  template <class D, class V>
  HWY_INLINE void operator()(D /*d*/, V r, V g, V b, V& y, V& co, V& cg) const {
    // R = 10, G = 20, B = 31 give Co = -21, t = 31 - 11 = 20, Cg = 0 and Y = 20. InverseLifting
    // recovers t = 20, G = 20, B = 20 + 11 = 31 and R = 31 - 21 = 10.
    co = hn::Sub(r, b);
    const V t = hn::Add(b, hn::ShiftRight<1>(co));
    cg = hn::Sub(g, t);
    y = hn::Add(t, hn::ShiftRight<1>(cg));
  }
};
// In lanes wide enough for the exact values (8-bit samples in 16 bits, 16-bit in 32).
struct LiftingExact : Lifting {
  static YCoCgValues Scalar(int32_t r, int32_t g, int32_t b) { return YCoCgRev(r, g, b); }
};
// In 16-bit lanes on 16-bit samples: the wrapping form.
struct LiftingWrapped : Lifting {
  // Lane width changes the result here. For R = 32767 and B = -1, Co wraps to -32768, so t is -1 -
  // 16384 = -16385; in 32-bit lanes it would be 16383, which differs even in its low 16 bits.
  // Widening these lanes would change the stored planes.
  static YCoCgValues Scalar(int32_t r, int32_t g, int32_t b) { return YCoCgRev16(r, g, b); }
};

// Outputs come in B, G, R order, the reverse of the forward rules' R, G, B inputs, so arguments
// must not be copied across from a forward call.
struct InversePlain {
  template <class D, class V>
  HWY_INLINE void operator()(D /*d*/, V y, V co, V cg, V& b, V& g, V& r) const {
    // Additions and subtractions give the same low 16 bits in either lane width. Y = 32767 with Co
    // = 1 and Cg = 0 yields R = -32768 both in wrapping 16-bit lanes and in 32-bit lanes narrowed
    // to their low half.
    r = hn::Sub(hn::Add(y, co), cg);
    g = hn::Add(y, cg);
    b = hn::Sub(hn::Sub(y, co), cg);
  }
  static BgrValues Scalar(int32_t y, int32_t co, int32_t cg) {
    return InverseYCoCgPlain16(y, co, cg);
  }
};
// The shifts need the full plane value, so 32-bit planes are reduced only after the rule has run.
// Co = 65535 shifts to 32767, but cut to 16 bits first it would be -1 and shift to -1, giving
// another B.
struct InverseLifting {
  template <class D, class V>
  HWY_INLINE void operator()(D /*d*/, V y, V co, V cg, V& b, V& g, V& r) const {
    const V t = hn::Sub(y, hn::ShiftRight<1>(cg));
    g = hn::Add(cg, t);
    b = hn::Sub(t, hn::ShiftRight<1>(co));
    // R is built from the recovered B, so this step has to follow the one above.
    r = hn::Add(b, co);
  }
  static BgrValues Scalar(int32_t y, int32_t co, int32_t cg) {
    return InverseYCoCgRev16(y, co, cg);
  }
};
// 8-bit results: the 16-bit values limited to 0..255 (the vector narrowing saturates).
template <class Rule>
struct InverseTo8u : Rule {
  // Wrapping comes before limiting. Y = 32767 and Co = 1 wrap R to -32768, which is stored as 0
  // and not 255; the vector blocks do the same, as their 16-bit lanes have wrapped before Narrow
  // saturates.
  static BgrValues Scalar(int32_t y, int32_t co, int32_t cg) {
    return Clamp8(Rule::Scalar(y, co, cg));
  }
};
// The two offsets of 128 cancel in R, leave 128 to subtract in G and 256 to add in B. Stored
// values Y = 100, Co = 138, Cg = 128 give R = 110, G = 100, B = 90.
struct InverseOffset8u {
  template <class D, class V>
  HWY_INLINE void operator()(D d, V y, V co, V cg, V& b, V& g, V& r) const {
    r = hn::Sub(hn::Add(y, co), cg);
    g = hn::Sub(hn::Add(y, cg), hn::Set(d, 128));
    // From 8-bit planes the intermediate values stay within -510..511, so nothing wraps in 16-bit
    // lanes and the narrowing alone limits the result to 0..255.
    b = hn::Add(hn::Sub(hn::Sub(y, co), cg), hn::Set(d, 256));
  }
  static BgrValues Scalar(int32_t y, int32_t co, int32_t cg) {
    return InverseYCoCgOffset8u(y, co, cg);
  }
};

// ---------------------------------------------------------------------------------------------
// Row kernels.

// Pixel order (B, G, R, or R, G, B when kRgb) of S elements to planes of P elements, computed in
// signed lanes of type L.
template <int kChannels, bool kRgb, typename L, class Rule, typename S, typename P>
HWY_INLINE void ToPlanes(const S* src, P* y0, P* co0, P* cg0, size_t width) {
  const Rule rule;
  // Blocks and remainder share x: the scalar loop picks up at the first pixel the blocks have not
  // handled.
  size_t x = 0;
  // The tag is a generic parameter, so all other tags are derived from it and no vector length is
  // assumed. The kernel converts the Lanes(ds) pixels that start at pixel i.
  auto kernel = [&](auto ds, size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(ds)> c0, c1, c2;
    // Only three channels come back; the fourth element of a four-channel pixel is stepped over
    // and has no effect on the planes.
    LoadChannels3<kChannels>(ds, src + kChannels * i, c0, c1, c2);
    // Rule and store for one vector of lanes, with at counting pixels in the planes. It runs once
    // per block when lanes are as wide as samples and twice when they are wider.
    const auto part = [&](auto dl, auto r, auto g, auto b, size_t at) {
      hn::Vec<decltype(dl)> y, co, cg;
      rule(dl, r, g, b, y, co, cg);
      const hn::Rebind<P, decltype(dl)> dp;
      hn::StoreU(Narrow<false>(dp, y), dp, y0 + at);
      hn::StoreU(Narrow<false>(dp, co), dp, co0 + at);
      hn::StoreU(Narrow<false>(dp, cg), dp, cg0 + at);
    };
    // Green is the middle element in both orders, so only the outer two channels trade places.
    const auto& r = kRgb ? c0 : c2;
    const auto& b = kRgb ? c2 : c0;
    if constexpr (sizeof(L) == sizeof(S)) {
      const hn::Rebind<L, decltype(ds)> dl;
      part(dl, hn::BitCast(dl, r), hn::BitCast(dl, c1), hn::BitCast(dl, b), i);
    } else {
      // Widening doubles the lane size, so each half of the samples fills a whole vector of L.
      // With 16 byte samples, the lower half writes plane elements i to i + 7 and the upper half i
      // + 8 to i + 15.
      const hn::Half<decltype(ds)> dh;
      const hn::Rebind<L, decltype(dh)> dl;
      part(dl, hn::PromoteTo(dl, hn::LowerHalf(dh, r)), hn::PromoteTo(dl, hn::LowerHalf(dh, c1)),
           hn::PromoteTo(dl, hn::LowerHalf(dh, b)), i);
      part(dl, hn::PromoteTo(dl, hn::UpperHalf(dh, r)), hn::PromoteTo(dl, hn::UpperHalf(dh, c1)),
           hn::PromoteTo(dl, hn::UpperHalf(dh, b)), i + hn::Lanes(dh));
    }
  };
  ForEachBlock<16 / sizeof(S)>(hn::ScalableTag<S>(), x, width, kernel);
  for (; x < width; ++x) {
    const S* p = src + kChannels * x;
    const int32_t e0 = LoadElement(p), e1 = LoadElement(p + 1), e2 = LoadElement(p + 2);
    // Elements are passed in R, G, B order whatever the pixel order, matching the channel choice
    // in the vector kernel.
    const YCoCgValues v = kRgb ? Rule::Scalar(e0, e1, e2) : Rule::Scalar(e2, e1, e0);
    // These casts lose nothing, since each Scalar has already brought its values into the range of
    // P.
    StoreElement(y0 + x, static_cast<P>(v.y));
    StoreElement(co0 + x, static_cast<P>(v.co));
    StoreElement(cg0 + x, static_cast<P>(v.cg));
  }
}

// Planes of P elements to pixel order (B, G, R, or R, G, B when kRgb; alpha as element 3 when
// kChannels is 4) of D elements, computed in signed lanes of type L.
template <int kChannels, bool kRgb, typename L, bool kTruncate, class Rule, typename P, typename D>
HWY_INLINE void ToPixels(const P* y0, const P* co0, const P* cg0, D* dst, size_t width, D alpha) {
  const Rule rule;
  size_t x = 0;
  auto kernel = [&](auto dd, size_t i) ZYL_KERNEL_INLINE {
    // Outputs are generic references because they are full vectors of D in one branch below and
    // half vectors in the other.
    const auto part = [&](auto dl, size_t at, auto& o0, auto& o1, auto& o2) {
      hn::Vec<decltype(dl)> b, g, r;
      rule(dl, LoadWidened(dl, y0 + at), LoadWidened(dl, co0 + at), LoadWidened(dl, cg0 + at), b,
           g, r);
      const hn::Rebind<D, decltype(dl)> dn;
      // The channel order is settled here, so the interleaved stores below need not know about
      // kRgb.
      o0 = Narrow<kTruncate>(dn, kRgb ? r : b);
      o1 = Narrow<kTruncate>(dn, g);
      o2 = Narrow<kTruncate>(dn, kRgb ? b : r);
    };
    hn::Vec<decltype(dd)> o0, o1, o2;
    if constexpr (sizeof(L) == sizeof(D)) {
      const hn::Rebind<L, decltype(dd)> dl;
      part(dl, i, o0, o1, o2);
    } else {
      const hn::Half<decltype(dd)> dh;
      const hn::Rebind<L, decltype(dh)> dl;
      hn::Vec<decltype(dh)> l0, l1, l2, h0, h1, h2;
      part(dl, i, l0, l1, l2);
      part(dl, i + hn::Lanes(dh), h0, h1, h2);
      // Combine takes the upper half first. Swapping the two arguments would exchange the pixels
      // of the two half blocks.
      o0 = hn::Combine(dd, h0, l0);
      o1 = hn::Combine(dd, h1, l1);
      o2 = hn::Combine(dd, h2, l2);
    }
    if constexpr (kChannels == 3) {
      hn::StoreInterleaved3(o0, o1, o2, dd, dst + 3 * i);
    } else {
      hn::StoreInterleaved4(o0, o1, o2, hn::Set(dd, alpha), dd, dst + 4 * i);
    }
  };
  ForEachBlock<16 / sizeof(D)>(hn::ScalableTag<D>(), x, width, kernel);
  for (; x < width; ++x) {
    const BgrValues v = Rule::Scalar(LoadElement(y0 + x), LoadElement(co0 + x),
                                     LoadElement(cg0 + x));
    const D pixel[4] = {static_cast<D>(kRgb ? v.r : v.b), static_cast<D>(v.g),
                        static_cast<D>(kRgb ? v.b : v.r), alpha};
    // The array always has four entries, but just kChannels are written, so the placeholder alpha
    // of the three-channel kernels never reaches dst.
    for (int c = 0; c < kChannels; ++c) StoreElement(dst + kChannels * x + c, pixel[c]);
  }
}

// Forward kernels: <channels, RGB order, lane type, rule>.
#define ZYL_YCOCG_FORWARD(name, S, P, channels, rgb, L, Rule)                    \
  void name(const S* src, P* y, P* co, P* cg, size_t width) {                   \
    ToPlanes<channels, rgb, L, Rule>(src, y, co, cg, width);                     \
  }
// The lane type in these lists is part of the arithmetic. Plain kernels on 16-bit samples use
// 32-bit lanes even for 16-bit planes, because R + 2G + B would overflow before the shift; only
// the wrapping lifting form works in 16 bits on 16-bit samples.
ZYL_YCOCG_FORWARD(Bgr8uC3, uint8_t, int16_t, 3, false, int16_t, PlainExact)
ZYL_YCOCG_FORWARD(Bgr8uC4, uint8_t, int16_t, 4, false, int16_t, PlainExact)
ZYL_YCOCG_FORWARD(BgrRev8uC3, uint8_t, int16_t, 3, false, int16_t, LiftingExact)
ZYL_YCOCG_FORWARD(BgrRev8uC4, uint8_t, int16_t, 4, false, int16_t, LiftingExact)
ZYL_YCOCG_FORWARD(Rgb8uC3, uint8_t, uint8_t, 3, true, int16_t, Offset8u)
ZYL_YCOCG_FORWARD(Sbgr32C3, int16_t, int32_t, 3, false, int32_t, PlainExact)
ZYL_YCOCG_FORWARD(Sbgr32C4, int16_t, int32_t, 4, false, int32_t, PlainExact)
ZYL_YCOCG_FORWARD(Sbgr16C3, int16_t, int16_t, 3, false, int32_t, PlainSaturated)
ZYL_YCOCG_FORWARD(Sbgr16C4, int16_t, int16_t, 4, false, int32_t, PlainSaturated)
ZYL_YCOCG_FORWARD(SbgrRev32C3, int16_t, int32_t, 3, false, int32_t, LiftingExact)
ZYL_YCOCG_FORWARD(SbgrRev32C4, int16_t, int32_t, 4, false, int32_t, LiftingExact)
ZYL_YCOCG_FORWARD(SbgrRev16C3, int16_t, int16_t, 3, false, int16_t, LiftingWrapped)
ZYL_YCOCG_FORWARD(SbgrRev16C4, int16_t, int16_t, 4, false, int16_t, LiftingWrapped)
#undef ZYL_YCOCG_FORWARD

// Inverse kernels: <channels, RGB order, lane type, low 16 bits, rule>; the three-channel ones
// take no alpha.
#define ZYL_YCOCG_INVERSE3(name, P, D, rgb, L, truncate, Rule)                        \
  void name(const P* y, const P* co, const P* cg, D* dst, size_t width) {             \
    ToPixels<3, rgb, L, truncate, Rule>(y, co, cg, dst, width, D{0});                 \
  }
#define ZYL_YCOCG_INVERSE4(name, P, D, L, truncate, Rule)                             \
  void name(const P* y, const P* co, const P* cg, D* dst, size_t width, D alpha) {    \
    ToPixels<4, false, L, truncate, Rule>(y, co, cg, dst, width, alpha);              \
  }
ZYL_YCOCG_INVERSE3(ToBgr8uC3, int16_t, uint8_t, false, int16_t, false, InverseTo8u<InversePlain>)
ZYL_YCOCG_INVERSE4(ToBgr8uC4, int16_t, uint8_t, int16_t, false, InverseTo8u<InversePlain>)
ZYL_YCOCG_INVERSE3(ToBgrRev8uC3, int16_t, uint8_t, false, int16_t, false,
                   InverseTo8u<InverseLifting>)
ZYL_YCOCG_INVERSE4(ToBgrRev8uC4, int16_t, uint8_t, int16_t, false, InverseTo8u<InverseLifting>)
ZYL_YCOCG_INVERSE3(ToRgb8uC3, uint8_t, uint8_t, true, int16_t, false, InverseOffset8u)
ZYL_YCOCG_INVERSE3(ToSbgr16C3, int16_t, int16_t, false, int16_t, false, InversePlain)
ZYL_YCOCG_INVERSE4(ToSbgr16C4, int16_t, int16_t, int16_t, false, InversePlain)
ZYL_YCOCG_INVERSE3(ToSbgr32C3, int32_t, int16_t, false, int32_t, true, InversePlain)
ZYL_YCOCG_INVERSE4(ToSbgr32C4, int32_t, int16_t, int32_t, true, InversePlain)
ZYL_YCOCG_INVERSE3(ToSbgrRev16C3, int16_t, int16_t, false, int16_t, false, InverseLifting)
ZYL_YCOCG_INVERSE4(ToSbgrRev16C4, int16_t, int16_t, int16_t, false, InverseLifting)
ZYL_YCOCG_INVERSE3(ToSbgrRev32C3, int32_t, int16_t, false, int32_t, true, InverseLifting)
ZYL_YCOCG_INVERSE4(ToSbgrRev32C4, int32_t, int16_t, int32_t, true, InverseLifting)
#undef ZYL_YCOCG_INVERSE3
#undef ZYL_YCOCG_INVERSE4

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {

// Each table holds the kernel's address for every compiled target, and the functions below choose
// from it at run time. A new kernel needs its own entry here before it can be dispatched.
HWY_EXPORT(Bgr8uC3);
HWY_EXPORT(Bgr8uC4);
HWY_EXPORT(BgrRev8uC3);
HWY_EXPORT(BgrRev8uC4);
HWY_EXPORT(Rgb8uC3);
HWY_EXPORT(Sbgr32C3);
HWY_EXPORT(Sbgr32C4);
HWY_EXPORT(Sbgr16C3);
HWY_EXPORT(Sbgr16C4);
HWY_EXPORT(SbgrRev32C3);
HWY_EXPORT(SbgrRev32C4);
HWY_EXPORT(SbgrRev16C3);
HWY_EXPORT(SbgrRev16C4);
HWY_EXPORT(ToBgr8uC3);
HWY_EXPORT(ToBgr8uC4);
HWY_EXPORT(ToBgrRev8uC3);
HWY_EXPORT(ToBgrRev8uC4);
HWY_EXPORT(ToRgb8uC3);
HWY_EXPORT(ToSbgr16C3);
HWY_EXPORT(ToSbgr16C4);
HWY_EXPORT(ToSbgr32C3);
HWY_EXPORT(ToSbgr32C4);
HWY_EXPORT(ToSbgrRev16C3);
HWY_EXPORT(ToSbgrRev16C4);
HWY_EXPORT(ToSbgrRev32C3);
HWY_EXPORT(ToSbgrRev32C4);

namespace {

// Whether the region is empty (the functions without a size test then return StatusOk at once).
constexpr bool Empty(ImageSize size) { return size.width < 1 || size.height < 1; }

// Forward: src and dst, then each plane in dst, then (kSizeTest) the size.
template <bool kSizeTest, typename Row, typename S, typename P>
Status Forward(Row row, const S* src, int srcStep, P* const* dst, int dstStep, ImageSize size) {
  // With the size test on there is no early return for an empty region: the size goes to
  // SizeAtLeast after the pointer tests.
  if constexpr (kSizeTest) {
    ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), SizeAtLeast(size));
  } else {
    ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3));
    // Pointers are tested before emptiness. Stopping here also keeps a negative width from
    // becoming a huge count in the kernels' size_t parameter.
    if (Empty(size)) return StatusOk;
  }
  // One dstStep serves all three planes, so they must share the same row spacing.
  PixelToPlanesLoop<3>(row, src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// Inverse: src, each plane in src and dst, then (kSizeTest) the size.
template <bool kSizeTest, typename Row, typename P, typename D, typename... Alpha>
Status Inverse(Row row, const P* const* src, int srcStep, D* dst, int dstStep, ImageSize size,
               Alpha... alpha) {
  if constexpr (kSizeTest) {
    ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), SizeAtLeast(size));
  } else {
    ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3));
    if (Empty(size)) return StatusOk;
  }
  // The pack is empty for three-channel kernels and holds one value for four-channel ones,
  // matching the row signatures generated by the two inverse macros.
  PlanesToPixelsLoop(row, src, srcStep, dst, dstStep, size, alpha...);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL BGRToYCoCg_8u16s_C3P3R(const uint8_t* src, int srcStep, int16_t* const dst[3],
                                       int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Bgr8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL BGRToYCoCg_8u16s_C4P3R(const uint8_t* src, int srcStep, int16_t* const dst[3],
                                       int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Bgr8uC4), src, srcStep, dst, dstStep, size);
}
// Co and Cg span -255..255 here, one bit more than the samples, hence the 16-bit planes.
Status ZYL_CALL BGRToYCoCg_Rev_8u16s_C3P3R(const uint8_t* src, int srcStep,
                                           int16_t* const dst[3], int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(BgrRev8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL BGRToYCoCg_Rev_8u16s_C4P3R(const uint8_t* src, int srcStep,
                                           int16_t* const dst[3], int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(BgrRev8uC4), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL RGBToYCoCg_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                    int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Rgb8uC3), src, srcStep, dst, dstStep, size);
}
// A Co or Cg of 32768 is kept in these 32-bit planes, whereas the 16-bit variant stores 32767.
Status ZYL_CALL SBGRToYCoCg_16s32s_C3P3R(const int16_t* src, int srcStep, int32_t* const dst[3],
                                         int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Sbgr32C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL SBGRToYCoCg_16s32s_C4P3R(const int16_t* src, int srcStep, int32_t* const dst[3],
                                         int dstStep, ImageSize size) {
  // An empty region returns StatusOk here, while the three-channel counterpart submits its size to
  // the size test.
  return Forward<false>(ZYL_DISPATCH(Sbgr32C4), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL SBGRToYCoCg_16s_C3P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                      int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Sbgr16C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL SBGRToYCoCg_16s_C4P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                      int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(Sbgr16C4), src, srcStep, dst, dstStep, size);
}
// Co can reach ±65535 for 16-bit samples; the 32-bit planes hold it without wrapping.
Status ZYL_CALL SBGRToYCoCg_Rev_16s32s_C3P3R(const int16_t* src, int srcStep,
                                             int32_t* const dst[3], int dstStep, ImageSize size) {
  return Forward<true>(ZYL_DISPATCH(SbgrRev32C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL SBGRToYCoCg_Rev_16s32s_C4P3R(const int16_t* src, int srcStep,
                                             int32_t* const dst[3], int dstStep, ImageSize size) {
  return Forward<false>(ZYL_DISPATCH(SbgrRev32C4), src, srcStep, dst, dstStep, size);
}
// Planes may hold wrapped values, yet YCoCgToSBGR_Rev_16s restores the samples exactly, because it
// repeats the same shifts on the stored values and works modulo 65536.
Status ZYL_CALL SBGRToYCoCg_Rev_16s_C3P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                          int dstStep, ImageSize size) {
  return Forward<false>(ZYL_DISPATCH(SbgrRev16C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL SBGRToYCoCg_Rev_16s_C4P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                          int dstStep, ImageSize size) {
  return Forward<false>(ZYL_DISPATCH(SbgrRev16C4), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL YCoCgToBGR_16s8u_P3C3R(const int16_t* const src[3], int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToBgr8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToBGR_16s8u_P3C4R(const int16_t* const src[3], int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size, uint8_t alpha) {
  return Inverse<false>(ZYL_DISPATCH(ToBgr8uC4), src, srcStep, dst, dstStep, size, alpha);
}
// Planes written by the reversible 8-bit forward functions come back as the original samples,
// since their results already lie in 0..255 and the limit leaves them alone.
Status ZYL_CALL YCoCgToBGR_Rev_16s8u_P3C3R(const int16_t* const src[3], int srcStep,
                                           uint8_t* dst, int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToBgrRev8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToBGR_Rev_16s8u_P3C4R(const int16_t* const src[3], int srcStep,
                                           uint8_t* dst, int dstStep, ImageSize size,
                                           uint8_t alpha) {
  return Inverse<false>(ZYL_DISPATCH(ToBgrRev8uC4), src, srcStep, dst, dstStep, size, alpha);
}
// The round trip through 8-bit planes is not exact. Pure red (255, 0, 0) is stored as Y = 64, Co =
// 255 (limited from 256), Cg = 64, and returns as R = 255, G = 0, B = 1.
Status ZYL_CALL YCoCgToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                    int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToRgb8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToSBGR_16s_P3C3R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                      int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToSbgr16C3), src, srcStep, dst, dstStep, size);
}
// The size test is on for this four-channel form and off for the three-channel one above, so the
// two treat an empty region by different paths.
Status ZYL_CALL YCoCgToSBGR_16s_P3C4R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                      int dstStep, ImageSize size, int16_t alpha) {
  return Inverse<true>(ZYL_DISPATCH(ToSbgr16C4), src, srcStep, dst, dstStep, size, alpha);
}
// Results outside int16 keep their low 16 bits and are not saturated, unlike the 16-bit forward
// planes of the plain transform.
Status ZYL_CALL YCoCgToSBGR_32s16s_P3C3R(const int32_t* const src[3], int srcStep, int16_t* dst,
                                         int dstStep, ImageSize size) {
  return Inverse<true>(ZYL_DISPATCH(ToSbgr32C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToSBGR_32s16s_P3C4R(const int32_t* const src[3], int srcStep, int16_t* dst,
                                         int dstStep, ImageSize size, int16_t alpha) {
  return Inverse<true>(ZYL_DISPATCH(ToSbgr32C4), src, srcStep, dst, dstStep, size, alpha);
}
Status ZYL_CALL YCoCgToSBGR_Rev_16s_P3C3R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToSbgrRev16C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToSBGR_Rev_16s_P3C4R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size, int16_t alpha) {
  return Inverse<false>(ZYL_DISPATCH(ToSbgrRev16C4), src, srcStep, dst, dstStep, size, alpha);
}
// The 32-bit plane values are shifted at full width and only the final B, G and R are cut to 16
// bits, so planes from the 16s32s reversible forward functions restore the samples exactly.
Status ZYL_CALL YCoCgToSBGR_Rev_32s16s_P3C3R(const int32_t* const src[3], int srcStep,
                                             int16_t* dst, int dstStep, ImageSize size) {
  return Inverse<false>(ZYL_DISPATCH(ToSbgrRev32C3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL YCoCgToSBGR_Rev_32s16s_P3C4R(const int32_t* const src[3], int srcStep,
                                             int16_t* dst, int dstStep, ImageSize size,
                                             int16_t alpha) {
  return Inverse<false>(ZYL_DISPATCH(ToSbgrRev32C4), src, srcStep, dst, dstStep, size, alpha);
}

}  // namespace zyl
#endif  // HWY_ONCE
