// RGB and BGR to CIE Lab and back: float and 8-bit pixel order, 8-bit BGR to
// 16-bit Lab and back, float and double planes (each plane with its own step).
// Every kernel has one rule for the groups and the rest of a row (hue/lab.h);
// the vector forms compute it on whole vectors.
#undef HWY_TARGET_INCLUDE
// Converts rows of pixels between RGB or BGR and CIE Lab in several element types, choosing the
// instruction set at run time. Highway's foreach_target includes the file again under this name
// for each target, so the code as far as HWY_AFTER_NAMESPACE is compiled once per target and the
// HWY_ONCE part a single time. Small rule structs hold the arithmetic twice, for vectors and for
// one pixel, and the row functions run the vector form first and finish with the other. The
// entries at the end check their arguments, pick the row function for the running CPU and walk the
// rows. The two forms of a rule have to stay in step, or a pixel's value would depend on its
// column.
#define HWY_TARGET_INCLUDE "hue/lab.cc"
#include "hue/lab.h"

#include "frame/image.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "hue/cie_lanes-inl.h"
#include "hue/cube_root-inl.h"
#include "simd/convert-inl.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"

// Code from here to HWY_AFTER_NAMESPACE is compiled with the current target's instruction set
// enabled, so includes belong above this line.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// f(t) on lanes: the table root where t > 0.008856, else 7.787 t + 16/116.
template <int kTerms, class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF FLanes(DF df, VF t) {
  // The root is computed for every lane, including those at or below the threshold, whose root the
  // final select drops.
  const auto index = CubeRootIndex(df, hn::Mul(t, hn::Set(df, kCubeRootScale)), kCubeRootLast128);
  const VF root = CubeRoot32f<kTerms>(df, t, index, CubeRootTable128);
  // The two pieces meet at the threshold: 7.787 * 0.008856 + 16/116 is about 0.2069, which is also
  // the cube root of 0.008856.
  const VF segment =
      hn::Add(hn::Mul(hn::Set(df, lab::kSegmentSlope), t), hn::Set(df, lab::kSegmentOffset));
  // The comparison is strict, so a lane equal to the threshold takes the line. A NaN compares
  // false, takes the line too and stays NaN.
  return hn::IfThenElse(hn::Gt(t, hn::Set(df, cie::kThreshold)), root, segment);
}

// L, a, b of white-normalised lanes.
template <int kTerms, class DF, class VF = hn::Vec<DF>>
HWY_INLINE void LabLanes(DF df, VF tx, VF ty, VF tz, VF& l, VF& a, VF& b) {
  const VF fx = FLanes<kTerms>(df, tx), fy = FLanes<kTerms>(df, ty), fz = FLanes<kTerms>(df, tz);
  // L selects on ty itself, not on fy, with the same strict test as FLanes. White has ty = 1, so
  // fy = 1 and L = 116 - 16 = 100; black has ty = 0 and takes the linear branch, which gives
  // exactly 0.
  l = hn::IfThenElse(hn::Gt(ty, hn::Set(df, cie::kThreshold)),
                     hn::Sub(hn::Mul(hn::Set(df, 116.0f), fy), hn::Set(df, 16.0f)),
                     hn::Mul(hn::Set(df, cie::kSlope), ty));
  // Only differences of f enter a and b, so equal tx, ty and tz (a neutral grey) give a = b = 0 at
  // any lightness. With fx = 1 and fy = 0.5, a is 250.
  a = hn::Mul(hn::Sub(fx, fy), hn::Set(df, 500.0f));
  b = hn::Mul(hn::Sub(fy, fz), hn::Set(df, 200.0f));
}

// White-normalised lanes of R, G, B, each multiplied by its factor after the
// matrix.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void NormalisedLanes(DF df, VF r, VF g, VF b, float kx, float ky, float kz, VF& tx,
                                VF& ty, VF& tz) {
  const auto& m = RgbToXyzMatrix::kM;
  // The factor is applied to the finished matrix sum. Folding it into the coefficients would save
  // a multiplication but round differently in the last bits.
  tx = hn::Mul(CieMatrixRow(df, m[0], r, g, b), hn::Set(df, kx));
  ty = CieMatrixRow(df, m[1], r, g, b);
  // The float rules pass ky = 1 and skip this step. The 8-bit rules pass raw codes 0..255, so
  // their Y needs a factor as well.
  if (ky != 1.0f) ty = hn::Mul(ty, hn::Set(df, ky));
  tz = hn::Mul(CieMatrixRow(df, m[2], r, g, b), hn::Set(df, kz));
}

// Inverse on lanes: cubes times the white, then the matrix.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void RgbLanes(DF df, VF l, VF a, VF b, float wx, float wy, float wz, VF& r, VF& g,
                         VF& bl) {
  // The constants are 1/116, 1/500 and 1/200, which undo the scales of LabLanes. L = 100 gives fy
  // = 116/116 = 1, and a = b = 0 then makes fx and fz equal to fy.
  const VF fy = hn::Mul(hn::Add(l, hn::Set(df, 16.0f)), hn::Set(df, 0.00862069f));
  const VF fx = hn::Add(fy, hn::Mul(a, hn::Set(df, 0.002f)));
  const VF fz = hn::Sub(fy, hn::Mul(b, hn::Set(df, 0.005f)));
  // Cubing undoes the root, and wx, wy and wz restore the white point. They also set the output
  // scale: the 8-bit rules pass their own whites, so that the matrix yields values on the code
  // scale directly.
  const VF x = hn::Mul(hn::Mul(hn::Mul(fx, fx), fx), hn::Set(df, wx));
  const VF y = hn::Mul(hn::Mul(hn::Mul(fy, fy), fy), hn::Set(df, wy));
  const VF z = hn::Mul(hn::Mul(hn::Mul(fz, fz), fz), hn::Set(df, wz));
  CieXyzToRgb(df, x, y, z, r, g, bl);
}

// kSwap exchanges channels 0 and 2 for BGR input. kClamp caps the normalised values at 1; the
// planar row uses it and the pixel-order rows don't, so the two layouts can differ for bright
// input.
template <bool kSwap, bool kClamp>
struct ForwardFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF c0, VF c1, VF c2, VF& o0, VF& o1, VF& o2) const {
    VF tx, ty, tz;
    // Channels are put in R, G, B order here, because the matrix rows expect it; nothing after
    // this line depends on kSwap.
    NormalisedLanes(df, kSwap ? c2 : c0, c1, kSwap ? c0 : c2, lab::kInvXn, 1.0f, lab::kInvZn, tx,
                    ty, tz);
    if constexpr (kClamp) {
      // Above 1 gives 1 (a NaN stays NaN).
      const VF one = hn::Set(df, 1.0f);
      // Only the upper end is limited, before the root is taken: ty = 1.2 becomes 1 and L stops at
      // 100. Negative values pass and take the linear segment in FLanes. The compare is false for
      // NaN, so the select keeps it.
      tx = hn::IfThenElse(hn::Gt(tx, one), one, tx);
      ty = hn::IfThenElse(hn::Gt(ty, one), one, ty);
      tz = hn::IfThenElse(hn::Gt(tz, one), one, tz);
    }
    LabLanes<8>(df, tx, ty, tz, o0, o1, o2);
  }
  void Block(const float* in, float* out) const {
    // The whole pixel is copied into p before Store3 writes, so out may be the same address as in.
    const Triple<float> p = cie::LoadRgb<kSwap>(in);
    const Triple<float> v = lab::FromRgb<kClamp>(p.c0, p.c1, p.c2);
    cie::Store3(out, v.c0, v.c1, v.c2);
  }
  // Forwarding to Block makes a pixel's result independent of which side of Rule::BlockEnd it
  // falls on.
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// Works on byte codes already widened to int32 lanes and returns int32 codes; the narrowing back
// to bytes is left to the row driver.
template <bool kSwap>
struct Forward8 : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW /*dw*/, VW c0, VW c1, VW c2, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    VF tx, ty, tz, l, a, b;
    NormalisedLanes(df, hn::ConvertTo(df, kSwap ? c2 : c0), hn::ConvertTo(df, c1),
                    hn::ConvertTo(df, kSwap ? c0 : c2), lab::kInvXn8, lab::kInvY8, lab::kInvZn8, tx,
                    ty, tz);
    // Four root terms, as in lab::FromRgb8<4> of Block. Change both together, or the vector part
    // and the row's last pixels will disagree.
    LabLanes<4>(df, tx, ty, tz, l, a, b);
    // L in 0..100 is stretched to 0..255, and a and b are shifted by 128 so that negative values
    // fit a byte: L = 40 gives 102, a = -20 gives 108.
    o0 = NearestToInt32(df, hn::Mul(l, hn::Set(df, 2.55f)));
    o1 = NearestToInt32(df, hn::Add(a, hn::Set(df, 128.0f)));
    o2 = NearestToInt32(df, hn::Add(b, hn::Set(df, 128.0f)));
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    const Triple<float> p = cie::LoadRgb<kSwap>(in);
    PutTriple(lab::Codes8(lab::FromRgb8<4>(p.c0, p.c1, p.c2)), out, Saturating<uint8_t>());
  }
  void Tail(const uint8_t* in, uint8_t* out) const { Block(in, out); }
};

// Input is in L, a, b order for either value of kSwap; the swap concerns the output only. The
// vector form adds no clamp after the matrix, so colours outside the RGB range can come out below
// 0 or above 1.
template <bool kSwap>
struct InverseFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF l, VF a, VF b, VF& o0, VF& o1, VF& o2) const {
    VF r, g, bl;
    RgbLanes(df, l, a, b, lab::kXn, 1.0f, lab::kZn, r, g, bl);
    o0 = kSwap ? bl : r;
    o1 = g;
    o2 = kSwap ? r : bl;
  }
  void Block(const float* in, float* out) const {
    // The swap is off for this load because the input is Lab; StoreRgb below applies it to the
    // result.
    const Triple<float> p = cie::LoadRgb<false>(in);
    const Triple<float> rgb = lab::ToRgbFloat(p.c0, p.c1, p.c2);
    cie::StoreRgb<kSwap>(out, rgb.c0, rgb.c1, rgb.c2);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

template <bool kSwap>
struct Inverse8 : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW lc, VW ac, VW bc, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    const VF k128 = hn::Set(df, 128.0f);
    VF r, g, b;
    // Undoes the byte coding of Forward8: 0.39215687 is 100/255, so an L code of 255 gives 100,
    // and a code of 128 gives a or b = 0.
    RgbLanes(df, hn::Mul(hn::ConvertTo(df, lc), hn::Set(df, 0.39215687f)),
             hn::Sub(hn::ConvertTo(df, ac), k128), hn::Sub(hn::ConvertTo(df, bc), k128), lab::kXn8,
             lab::kY8, lab::kZn8, r, g, b);
    // Clamped here: the int32 to byte narrowing of some targets wraps values of
    // 32768..65535.
    const hn::Vec<DW> lo = hn::Zero(dw), hi = hn::Set(dw, 255);
    // Rounding comes before the clamp, in 32-bit lanes where out-of-range results still have their
    // true value: 300 becomes 255 and -12 becomes 0.
    o0 = hn::Min(hn::Max(NearestToInt32(df, kSwap ? b : r), lo), hi);
    o1 = hn::Min(hn::Max(NearestToInt32(df, g), lo), hi);
    o2 = hn::Min(hn::Max(NearestToInt32(df, kSwap ? r : b), lo), hi);
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    const Triple<int32_t> rgb = lab::ToRgb8(in[0], in[1], in[2]);
    // These casts keep the low eight bits and don't saturate, so they rely on lab::ToRgb8
    // returning values within 0..255.
    cie::StoreRgb<kSwap>(out, static_cast<uint8_t>(rgb.c0), static_cast<uint8_t>(rgb.c1),
                         static_cast<uint8_t>(rgb.c2));
  }
  void Tail(const uint8_t* in, uint8_t* out) const { Block(in, out); }
};

// The rules have no state, so a fresh Rule() per row costs nothing.
template <int kChannels, class Rule, typename T>
HWY_INLINE void PixelRow(const T* src, T* dst, std::size_t width) {
  RowInLanes32<kChannels>(Rule(), src, dst, width);
}

// The row functions are ordinary functions, not templates, so that the export macros at the end
// can refer to them by a plain name.
void RgbToLabRow32fC3(const float* src, float* dst, std::size_t width) {
  PixelRow<3, ForwardFloat<false, false>>(src, dst, width);
}
void BgrToLabRow32fC3(const float* src, float* dst, std::size_t width) {
  PixelRow<3, ForwardFloat<true, false>>(src, dst, width);
}
void RgbToLabRow8uC3(const uint8_t* src, uint8_t* dst, std::size_t width) {
  PixelRow<3, Forward8<false>>(src, dst, width);
}
void BgrToLabRow8uC3(const uint8_t* src, uint8_t* dst, std::size_t width) {
  PixelRow<3, Forward8<true>>(src, dst, width);
}
void LabToRgbRow32fC3(const float* src, float* dst, std::size_t width) {
  PixelRow<3, InverseFloat<false>>(src, dst, width);
}
void LabToBgrRow32fC3(const float* src, float* dst, std::size_t width) {
  PixelRow<3, InverseFloat<true>>(src, dst, width);
}
void LabToRgbRow8uC3(const uint8_t* src, uint8_t* dst, std::size_t width) {
  PixelRow<3, Inverse8<false>>(src, dst, width);
}
void LabToBgrRow8uC3(const uint8_t* src, uint8_t* dst, std::size_t width) {
  PixelRow<3, Inverse8<true>>(src, dst, width);
}

// 8-bit BGR to 16-bit Lab and back: 8-bit lanes on one side, 16-bit on the
// other, converted in vectors of Lanes(d16) pixels (the 8-bit side loaded and
// stored through half-width vectors).
void BgrToLabRow8u16uC3(const uint8_t* src, uint16_t* dst, std::size_t width) {
  std::size_t x = 0;
  auto kernel = [&](auto d16, std::size_t i) ZYL_KERNEL_INLINE {
    // d8 has as many lanes as d16, and dw and df half as many. With 128-bit vectors that is 8
    // pixels a step: 8 bytes per channel, widened to 8 uint16 and processed as two groups of 4
    // floats.
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const hn::Rebind<int32_t, hn::Half<decltype(d16)>> dw;
    const hn::Rebind<float, decltype(dw)> df;
    using VF = hn::Vec<decltype(df)>;
    hn::Vec<decltype(d8)> b8, g8, r8;
    hn::LoadInterleaved3(d8, src + 3 * i, b8, g8, r8);
    const auto b16 = hn::PromoteTo(d16, b8), g16 = hn::PromoteTo(d16, g8),
               r16 = hn::PromoteTo(d16, r8);
    // Indexed by output channel, then by half of the vector.
    hn::Vec<decltype(dw)> parts[3][2];
    // ForParts passes the part number as a type, since WidenPart needs it as a template argument.
    detail::ForParts<2>([&](auto k) ZYL_KERNEL_INLINE {
      constexpr std::size_t kPart = decltype(k)::value;
      const VF r = hn::ConvertTo(df, WidenPart<kPart>(d16, r16));
      const VF g = hn::ConvertTo(df, WidenPart<kPart>(d16, g16));
      const VF b = hn::ConvertTo(df, WidenPart<kPart>(d16, b16));
      VF tx, ty, tz, l, a, bb;
      NormalisedLanes(df, r, g, b, lab::kInvXn8, lab::kInvY8, lab::kInvZn8, tx, ty, tz);
      // Eight root terms against four in Forward8, as the 16-bit output shows finer differences.
      // The single-pixel loop below uses FromRgb8<8> to match.
      LabLanes<8>(df, tx, ty, tz, l, a, bb);
      const VF k128 = hn::Set(df, 128.0f), k255 = hn::Set(df, 255.0f);
      // L = 100 maps to 65535.
      parts[0][kPart] = NearestToInt32(df, hn::Mul(l, hn::Set(df, 655.35f)));
      // The byte code a + 128 is scaled by 255, not 257: a = 0 gives 128 * 255 = 32640, and 65535
      // corresponds to a = 129. LabToBgrRow16u8uC3 has to use the same scale.
      parts[1][kPart] = NearestToInt32(df, hn::Mul(hn::Add(a, k128), k255));
      parts[2][kPart] = NearestToInt32(df, hn::Mul(hn::Add(bb, k128), k255));
    });
    hn::StoreInterleaved3(NarrowParts(d16, parts[0]), NarrowParts(d16, parts[1]),
                          NarrowParts(d16, parts[2]), d16, dst + 3 * i);
  };
  // 8 is the number of 16-bit elements in 16 bytes. The loop below goes on from the x that the
  // block loop leaves.
  ForEachBlock<8>(hn::ScalableTag<uint16_t>(), x, width, kernel);
  for (; x < width; ++x) {
    const Triple<float> p = cie::LoadRgb<true>(src + 3 * x);
    const Triple<int32_t> c = lab::Codes16(lab::FromRgb8<8>(p.c0, p.c1, p.c2));
    // The casts wrap instead of saturating, so they depend on Codes16 delivering values that fit
    // in 16 bits.
    cie::Store3(dst + 3 * x, static_cast<uint16_t>(c.c0), static_cast<uint16_t>(c.c1),
                static_cast<uint16_t>(c.c2));
  }
}

void LabToBgrRow16u8uC3(const uint16_t* src, uint8_t* dst, std::size_t width) {
  std::size_t x = 0;
  auto kernel = [&](auto d16, std::size_t i) ZYL_KERNEL_INLINE {
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const hn::Rebind<int32_t, hn::Half<decltype(d16)>> dw;
    const hn::Rebind<float, decltype(dw)> df;
    using VF = hn::Vec<decltype(df)>;
    hn::Vec<decltype(d16)> l16, a16, b16;
    hn::LoadInterleaved3(d16, src + 3 * i, l16, a16, b16);
    hn::Vec<decltype(dw)> parts[3][2];
    detail::ForParts<2>([&](auto k) ZYL_KERNEL_INLINE {
      constexpr std::size_t kPart = decltype(k)::value;
      // Despite its name, k255 holds the reciprocal 1/255. A code of 32640 becomes 128 and then 0
      // after the subtraction; 65535 becomes 257 - 128 = 129.
      const VF k255 = hn::Set(df, 0.003921569f), k128 = hn::Set(df, 128.0f);
      const VF l =
          hn::Mul(hn::ConvertTo(df, WidenPart<kPart>(d16, l16)), hn::Set(df, 0.0015259022f));
      // a and b share one coding, while L above uses 100/65535, so its code 65535 gives 100.
      const VF a = hn::Sub(hn::Mul(hn::ConvertTo(df, WidenPart<kPart>(d16, a16)), k255), k128);
      const VF b = hn::Sub(hn::Mul(hn::ConvertTo(df, WidenPart<kPart>(d16, b16)), k255), k128);
      VF r, g, bl;
      RgbLanes(df, l, a, b, lab::kXn8, lab::kY8, lab::kZn8, r, g, bl);
      // Saturated to 0..255 before the narrowing to bytes.
      const hn::Vec<decltype(dw)> lo = hn::Zero(dw), hi = hn::Set(dw, 255);
      // Part 0 is blue and part 2 red, the order in which the interleaved store writes them.
      parts[0][kPart] = hn::Min(hn::Max(NearestToInt32(df, bl), lo), hi);
      parts[1][kPart] = hn::Min(hn::Max(NearestToInt32(df, g), lo), hi);
      parts[2][kPart] = hn::Min(hn::Max(NearestToInt32(df, r), lo), hi);
    });
    const auto narrow = [&](const hn::Vec<decltype(dw)>(&p)[2]) ZYL_KERNEL_INLINE {
      // Narrows in two steps, int32 to int16 and int16 to uint8. The signed middle type is wide
      // enough because the values were clamped to 0..255 above.
      return hn::DemoteTo(d8, NarrowParts(hn::RebindToSigned<decltype(d16)>(), p));
    };
    hn::StoreInterleaved3(narrow(parts[0]), narrow(parts[1]), narrow(parts[2]), d8, dst + 3 * i);
  };
  ForEachBlock<8>(hn::ScalableTag<uint16_t>(), x, width, kernel);
  for (; x < width; ++x) {
    const Triple<int32_t> rgb = lab::ToRgb16To8(
        LoadElement(src + 3 * x), LoadElement(src + 3 * x + 1), LoadElement(src + 3 * x + 2));
    cie::StoreRgb<true>(dst + 3 * x, static_cast<uint8_t>(rgb.c0), static_cast<uint8_t>(rgb.c1),
                        static_cast<uint8_t>(rgb.c2));
  }
}

// Float planes: whole vectors, then single pixels, one rule.
template <class Rule>
HWY_INLINE void PlaneRow(const float* s0, const float* s1, const float* s2, float* d0, float* d1,
                         float* d2, std::size_t width) {
  const Rule rule;
  std::size_t x = 0;
  // x is passed on to the vector loop and then tells the single-pixel loop where to start.
  PlanesInLanes32(rule, s0, s1, s2, d0, d1, d2, x, width);
  for (; x < width; ++x) {
    // All three planes are read before any is written, so in this loop an output plane may be one
    // of the input planes.
    const float in[3] = {LoadElement(s0 + x), LoadElement(s1 + x), LoadElement(s2 + x)};
    float out[3];
    rule.Block(in, out);
    StoreElement(d0 + x, out[0]);
    StoreElement(d1 + x, out[1]);
    StoreElement(d2 + x, out[2]);
  }
}

void RgbToLabRow32fP3(const PlaneRows<const float, 3>& in, const PlaneRows<float, 3>& out,
                      std::size_t width) {
  // The second argument turns on the clamp at 1, which the pixel-order float rows leave off.
  PlaneRow<ForwardFloat<false, true>>(in.plane[0], in.plane[1], in.plane[2], out.plane[0],
                                      out.plane[1], out.plane[2], width);
}
void LabToRgbRow32fP3(const PlaneRows<const float, 3>& in, const PlaneRows<float, 3>& out,
                      std::size_t width) {
  PlaneRow<InverseFloat<false>>(in.plane[0], in.plane[1], in.plane[2], out.plane[0],
                                out.plane[1], out.plane[2], width);
}

// ---------------------------------------------------------------------------------------------
// Double planes: the rules of hue/lab.h on double lanes, the cube root without
// branch or division, all lanes at once.

// CubeRoot64f on lanes.
template <class DD, class VD = hn::Vec<DD>>
HWY_INLINE VD CubeRoot64fLanes(DD dd, VD v) {
  // Splits v into sign, exponent and mantissa and treats it as a normal number: zero and
  // subnormals have no case of their own. Forward64 meets this by never passing a value below its
  // threshold.
  const hn::RebindToUnsigned<DD> du;
  const hn::RebindToSigned<DD> di;
  const auto bits = hn::BitCast(du, v);
  const auto e = hn::And(hn::ShiftRight<52>(bits), hn::Set(du, 0x7FF));
  const auto sign = hn::And(bits, hn::Set(du, 0x8000000000000000ull));
  // q = (e * 5462) >> 14, with 5462 = 2^12 + 2^10 + 2^8 + 2^6 + 2^4 + 2^2 +
  // 2^1.
  const auto e5462 =
      hn::Add(hn::Add(hn::Add(hn::ShiftLeft<12>(e), hn::ShiftLeft<10>(e)),
                      hn::Add(hn::ShiftLeft<8>(e), hn::ShiftLeft<6>(e))),
              hn::Add(hn::Add(hn::ShiftLeft<4>(e), hn::ShiftLeft<2>(e)), hn::ShiftLeft<1>(e)));
  // This equals e / 3 rounded down for every 11-bit e: 5462/16384 exceeds 1/3 so slightly that the
  // excess at e = 2047 is about 0.08, less than the 1/3 needed to reach the next integer.
  const auto q = hn::ShiftRight<14>(e5462);
  // The remainder is 0, 1 or 2 and selects the table group for the part of the exponent that three
  // doesn't divide.
  const auto rem = hn::Sub(e, hn::Add(hn::Add(q, q), q));
  // The bias 1023 is 3 * 341, so the root's biased exponent is q - 341 + 1023 = q + 682. For v =
  // 8, e is 1026, q is 342 and the field becomes 1024, a scale of 2. The sign is put back here, so
  // a negative v gives a negative root.
  const VD scale = hn::BitCast(dd, hn::Or(sign, hn::ShiftLeft<52>(hn::Add(q, hn::Set(du, 682)))));
  // The top five mantissa bits pick one of 32 equal intervals of [1, 2).
  const auto m = hn::And(hn::ShiftRight<47>(bits), hn::Set(du, 31));
  const VD mantissa = hn::BitCast(dd, hn::Or(hn::And(bits, hn::Set(du, 0x000FFFFFFFFFFFFFull)),
                                             hn::Set(du, 0x3FF0000000000000ull)));
  const auto mi = hn::BitCast(di, m);
  // The centre of that interval, 1 + m/32 + 1/64, so mid - mantissa never exceeds 1/64 in size.
  // That keeps tt small enough for a short series. A mantissa of 1.0 has m = 0 and mid = 1.015625.
  const VD mid =
      hn::Add(hn::Add(hn::Set(dd, 1.0), hn::Mul(hn::ConvertTo(dd, mi), hn::Set(dd, 1.0 / 32.0))),
              hn::Set(dd, 1.0 / 64.0));
  const VD tt =
      hn::Mul(hn::GatherIndex(dd, CubeRootReciprocalTable64f, mi), hn::Sub(mid, mantissa));
  VD p = hn::Set(dd, kCubeRootSeries64f[7]);
  // Horner evaluation from the highest coefficient down, the same number of steps for all lanes.
  for (int k = 6; k >= 0; --k) p = hn::Add(hn::Set(dd, kCubeRootSeries64f[k]), hn::Mul(tt, p));
  // Three groups of 32 entries, one per remainder, so the index runs from 0 to 2 * 32 + 31 = 95.
  const auto at = hn::Add(hn::ShiftLeft<5>(hn::BitCast(di, rem)), mi);
  const VD high = hn::Mul(scale, hn::GatherIndex(dd, CubeRootHighTable64f, at));
  const VD low = hn::Mul(scale, hn::GatherIndex(dd, CubeRootLowTable64f, at));
  // The table root is split into a high and a low part. The low part and the series correction are
  // added first and the large term last, which preserves digits that high alone can't hold.
  return hn::Add(high, hn::Add(low, hn::Mul(hn::Mul(tt, high), p)));
}

template <class DD, class VD = hn::Vec<DD>>
HWY_INLINE VD Row64Lanes(DD dd, const float (&m)[3], VD p0, VD p1, VD p2) {
  // The float coefficients are widened to double, not replaced by more exact ones. The order of
  // the additions affects the last bits of the result.
  return hn::Add(hn::Add(hn::Mul(hn::Set(dd, static_cast<double>(m[0])), p0),
                         hn::Mul(hn::Set(dd, static_cast<double>(m[1])), p1)),
                 hn::Mul(hn::Set(dd, static_cast<double>(m[2])), p2));
}

// DoubleRow calls the first overload on whole vectors and the second on leftover pixels, so both
// must follow the same rule. Unlike the float planar rule, the vector form doesn't cap the
// normalised values at 1.
struct Forward64 {
  template <class DD, class VD = hn::Vec<DD>>
  HWY_INLINE void operator()(DD dd, VD r, VD g, VD b, VD& l, VD& a, VD& bb) const {
    const auto& m = RgbToXyzMatrix::kM;
    const VD thr = hn::Set(dd, lab::wide::kThreshold);
    const VD tx = hn::Mul(Row64Lanes(dd, m[0], r, g, b), hn::Set(dd, lab::wide::kInvXn));
    const VD ty = Row64Lanes(dd, m[1], r, g, b);
    const VD tz = hn::Mul(Row64Lanes(dd, m[2], r, g, b), hn::Set(dd, lab::wide::kInvZn));
    const auto f = [&](VD t) ZYL_KERNEL_INLINE {
      const VD c = CubeRoot64fLanes(dd, hn::IfThenElse(hn::Gt(t, thr), t, thr));
      const VD segment = hn::Add(hn::Mul(hn::Set(dd, lab::wide::kSegmentSlope), t),
                                 hn::Set(dd, lab::wide::kSegmentOffset));
      return hn::IfThenElse(hn::Le(t, thr), segment, c);
    };
    const VD fx = f(tx), fy = f(ty), fz = f(tz);
    // Same choice as in f, made on ty: at or below the threshold L is linear, and ty = 1 gives 116
    // - 16 = 100.
    l = hn::IfThenElse(hn::Le(ty, thr), hn::Mul(hn::Set(dd, lab::wide::kSlope), ty),
                       hn::Sub(hn::Mul(hn::Set(dd, 116.0), fy), hn::Set(dd, 16.0)));
    a = hn::Mul(hn::Sub(fx, fy), hn::Set(dd, 500.0));
    bb = hn::Mul(hn::Sub(fy, fz), hn::Set(dd, 200.0));
  }
  Triple<double> operator()(double r, double g, double b) const { return lab::FromRgb64(r, g, b); }
};

struct Inverse64 {
  template <class DD, class VD = hn::Vec<DD>>
  HWY_INLINE void operator()(DD dd, VD l, VD a, VD b, VD& r, VD& g, VD& bl) const {
    // The long constant is 1/116 to double precision. With L = 100 and a = b = 0, all three f
    // values are 1 up to rounding and x, y, z become the white point.
    const VD fy = hn::Mul(hn::Add(hn::Set(dd, 16.0), l), hn::Set(dd, 0.008620689655172414));
    const VD fx = hn::Add(hn::Mul(hn::Set(dd, 0.002), a), fy);
    const VD fz = hn::Sub(fy, hn::Mul(hn::Set(dd, 0.005), b));
    const VD x = hn::Mul(hn::Mul(hn::Mul(fx, fx), fx), hn::Set(dd, lab::wide::kXn));
    // Y of the white is 1 here, so y takes no factor, just as ty takes none in Forward64.
    const VD y = hn::Mul(hn::Mul(fy, fy), fy);
    const VD z = hn::Mul(hn::Set(dd, lab::wide::kZn), hn::Mul(hn::Mul(fz, fz), fz));
    const auto& m = XyzToRgbMatrix::kM;
    r = Row64Lanes(dd, m[0], x, y, z);
    g = Row64Lanes(dd, m[1], x, y, z);
    bl = Row64Lanes(dd, m[2], x, y, z);
  }
  Triple<double> operator()(double l, double a, double b) const { return lab::ToRgb64(l, a, b); }
};

// Double planes: whole vectors of doubles, then single pixels by the scalar
// rule.
template <class Rule>
HWY_INLINE void DoubleRow(const PlaneRows<const double, 3>& in, const PlaneRows<double, 3>& out,
                          std::size_t width) {
  const Rule rule;
  std::size_t x = 0;
  const hn::ScalableTag<double> dd;
  const std::size_t n = hn::Lanes(dd);
  // Written as x + n <= width because width - n would wrap round for a row shorter than one
  // vector. With n = 4 and width = 10, vectors start at 0 and 4, and pixels 8 and 9 go to the loop
  // below.
  for (; x + n <= width; x += n) {
    hn::Vec<decltype(dd)> o0, o1, o2;
    // The three loads finish before the first store, so a conversion in place, plane onto the same
    // plane, reads only unconverted values.
    rule(dd, hn::LoadU(dd, in.plane[0] + x), hn::LoadU(dd, in.plane[1] + x),
         hn::LoadU(dd, in.plane[2] + x), o0, o1, o2);
    hn::StoreU(o0, dd, out.plane[0] + x);
    hn::StoreU(o1, dd, out.plane[1] + x);
    hn::StoreU(o2, dd, out.plane[2] + x);
  }
  for (; x < width; ++x) {
    const Triple<double> v = rule(LoadElement(in.plane[0] + x), LoadElement(in.plane[1] + x),
                                  LoadElement(in.plane[2] + x));
    StoreElement(out.plane[0] + x, v.c0);
    StoreElement(out.plane[1] + x, v.c1);
    StoreElement(out.plane[2] + x, v.c2);
  }
}

void RgbToLabRow64fP3(const PlaneRows<const double, 3>& in, const PlaneRows<double, 3>& out,
                      std::size_t width) {
  DoubleRow<Forward64>(in, out, width);
}
void LabToRgbRow64fP3(const PlaneRows<const double, 3>& in, const PlaneRows<double, 3>& out,
                      std::size_t width) {
  DoubleRow<Inverse64>(in, out, width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
// Ends the per-target section; what follows under HWY_ONCE is ordinary code that exists once in
// the library.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cstddef>

#include "hue/hue_export.h"
#include "zylcc/hue.h"

namespace zyl {

// PixelsByBytes takes the row step as a plain byte count for all of these entries, including the
// float and 16-bit ones, where other families round it to whole elements.
ZYL_HUE_EXPORT(RGBToLab_32f_C3R, float, float, RgbToLabRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(BGRToLab_32f_C3R, float, float, BgrToLabRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLab_8u_C3R, uint8_t, uint8_t, RgbToLabRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(BGRToLab_8u_C3R, uint8_t, uint8_t, BgrToLabRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(BGRToLab_8u16u_C3R, uint8_t, uint16_t, BgrToLabRow8u16uC3, PixelsByBytes)
ZYL_HUE_EXPORT(LabToRGB_32f_C3R, float, float, LabToRgbRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(LabToBGR_32f_C3R, float, float, LabToBgrRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(LabToRGB_8u_C3R, uint8_t, uint8_t, LabToRgbRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(LabToBGR_8u_C3R, uint8_t, uint8_t, LabToBgrRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(LabToBGR_16u8u_C3R, uint16_t, uint8_t, LabToBgrRow16u8uC3, PixelsByBytes)

namespace {

// The checks of a large-size entry: the source (array and planes) and srcStep,
// the destination array and planes, then dstStep, then the size.
template <typename T>
Status PlanesChecks(const T* const src[3], const int* srcStep, T* const dst[3], const int* dstStep,
                    ImageSizeL size) {
  // The arrays are tested before PlanesNotNull reads their elements. Size comes last, so a null
  // pointer is reported even when the size is bad as well. Step values aren't tested at all: zero
  // and negative steps go through.
  if (src == nullptr || dst == nullptr) return StatusNullPointerError;
  if (const Status s = PlanesNotNull(src, 3); s != StatusOk) return s;
  if (srcStep == nullptr) return StatusNullPointerError;
  if (const Status s = PlanesNotNull(dst, 3); s != StatusOk) return s;
  if (dstStep == nullptr) return StatusNullPointerError;
  return SizeAtLeast(size);
}

// Converts a gap-free image (all six steps one row of elements) as one long row
// when kOneRow.
template <bool kOneRow, typename T, class Row>
Status PlanesLoop(Row row, const T* const src[3], const int* srcStep, T* const dst[3],
                  const int* dstStep, ImageSizeL size) {
  // The checks must come first, since the code below reads both step arrays and all six plane
  // pointers.
  ZYL_CHECKS(PlanesChecks(src, srcStep, dst, dstStep, size));
  if (kOneRow) {
    // Computed in 64 bits because width times element size can exceed an int: 600,000,000 doubles
    // take 4.8 billion bytes. Such a row can't equal an int step and falls through to the row
    // loop.
    const int64_t rowBytes = static_cast<int64_t>(size.width) * static_cast<int64_t>(sizeof(T));
    bool gapFree = true;
    for (int k = 0; k < 3; ++k)
      gapFree = gapFree && srcStep[k] == rowBytes && dstStep[k] == rowBytes;
    // All six steps must match. For doubles 100 wide each step has to be 800; one plane with 808
    // sends the whole image to the row loop.
    if (gapFree) {
      const PlaneRows<const T, 3> in{{src[0], src[1], src[2]}};
      const PlaneRows<T, 3> out{{dst[0], dst[1], dst[2]}};
      // The product is formed in size_t, since width times height can overflow int. As one row,
      // 1000 x 1000 pixels leave a single remainder for the single-pixel form instead of one per
      // line.
      row(in, out, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
      return StatusOk;
    }
  }
  // PlanesOf reads the step arrays straight away, which the null tests in PlanesChecks allow.
  HueRowsLoop(row, PlanesOf<3>(src, srcStep), PlanesOf<3>(dst, dstStep), size);
  return StatusOk;
}

// A plain entry: null step arrays first, then its large-size twin with copies
// of the steps.
template <class Large, typename T>
Status PlainEntry(Large large, const T* const src[3], const int* srcStep, T* const dst[3],
                  const int* dstStep, ImageSize size) {
  // This test has to precede the copies below, which read the arrays. As a result, null steps are
  // found before null planes here, while the large-size twin looks at the source array and planes
  // first.
  if (srcStep == nullptr || dstStep == nullptr) return StatusNullPointerError;
  const int srcSteps[3] = {srcStep[0], srcStep[1], srcStep[2]};
  const int dstSteps[3] = {dstStep[0], dstStep[1], dstStep[2]};
  return large(src, srcSteps, dst, dstSteps, size);
}

}  // namespace

// A plain entry and its large-size twin; kOneRow: gap-free images convert as one row.
#define ZYL_LAB_PLANES_EXPORTS(Stem, T, Row, kOneRow)                                         \
  HWY_EXPORT(Row);                                                                            \
  Status ZYL_CALL Stem##_L(const T* const src[3], const int srcStep[3], T* const dst[3],      \
                           const int dstStep[3], ImageSizeL size) {                           \
    return PlanesLoop<kOneRow>(ZYL_DISPATCH(Row), src, srcStep, dst, dstStep, size);          \
  }                                                                                           \
  Status ZYL_CALL Stem(const T* const src[3], const int srcStep[3], T* const dst[3],          \
                       const int dstStep[3], ImageSize size) {                                \
    return PlainEntry(Stem##_L, src, srcStep, dst, dstStep, size);                            \
  }

// The last argument is kOneRow: the two directions to Lab always go line by line, and the two back
// to RGB join gap-free images into one row.
ZYL_LAB_PLANES_EXPORTS(RGBToLab_32f_P3R, float, RgbToLabRow32fP3, false)
ZYL_LAB_PLANES_EXPORTS(LabToRGB_32f_P3R, float, LabToRgbRow32fP3, true)
ZYL_LAB_PLANES_EXPORTS(RGBToLab_64f_P3R, double, RgbToLabRow64fP3, false)
ZYL_LAB_PLANES_EXPORTS(LabToRGB_64f_P3R, double, LabToRgbRow64fP3, true)

#undef ZYL_LAB_PLANES_EXPORTS

}  // namespace zyl
#endif  // HWY_ONCE
