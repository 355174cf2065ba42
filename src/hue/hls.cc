// RGB and BGR to HLS and back: the vector forms of the rules of hue/hls.h on float lanes, the row
// kernels of every layout, and the exports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "hue/hls.cc"
#include "hue/hls.h"

// The per-target code below needs Highway's target loop first.
// clang-format off
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
// clang-format on
#include "frame/image.h"
#include "hue/hue_rows-inl.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using namespace hue_lanes;  // NOLINT(build/namespaces): the helpers of the hue rows

// The hue sector of each lane: the numerator and offset of the channel that holds MAX, tested R,
// then G, then B.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void HueSector(DF df, VF r, VF g, VF b, VF mx, VF& numerator, VF& offset) {
  const auto isRed = hn::Eq(mx, r);
  const auto isGreen = hn::AndNot(isRed, hn::Eq(mx, g));
  numerator =
      hn::IfThenElse(isRed, hn::Sub(g, b), hn::IfThenElse(isGreen, hn::Sub(b, r), hn::Sub(r, g)));
  offset = hn::IfThenElse(isRed, hn::Zero(df),
                          hn::IfThenElse(isGreen, hn::Set(df, 120.0f), hn::Set(df, 240.0f)));
}

// HlsForward on int32 lanes of codes. Gray lanes (delta 0) divide by their divisors plus 0.5 and
// are then forced to H = S = 0.
template <const HlsForwardForm& kForm, class DW, class VW = hn::Vec<DW>>
HWY_INLINE void HlsForwardLanes(DW dw, VW ri, VW gi, VW bi, VW& h, VW& l, VW& s) {
  const hn::Rebind<float, DW> df;
  using VF = hn::Vec<decltype(df)>;
  const VF r = hn::ConvertTo(df, ri), g = hn::ConvertTo(df, gi), b = hn::ConvertTo(df, bi);
  const VF mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
  const VF sum = hn::Add(mx, mn), delta = hn::Sub(mx, mn);
  const VF lf = hn::Mul(hn::Set(df, 0.5f), sum);
  const auto gray = hn::Eq(delta, hn::Zero(df));
  const VF half = hn::Set(df, 0.5f);
  VF divisor = hn::IfThenElse(hn::Le(lf, hn::Set(df, 0.5f * kForm.fullScale)), sum,
                              hn::Sub(hn::Set(df, 2.0f * kForm.fullScale), sum));
  divisor = hn::IfThenElse(gray, hn::Add(divisor, half), divisor);
  const VF safeDelta = hn::IfThenElse(gray, half, delta);
  const VF sf =
      hn::Mul(hn::Mul(delta, Reciprocal<kForm.refined>(df, divisor)), hn::Set(df, kForm.fullScale));
  VF numerator, offset;
  HueSector(df, r, g, b, mx, numerator, offset);
  const VF rd = Reciprocal<kForm.refined>(df, safeDelta);
  const VF sixty = hn::Set(df, 60.0f);
  VF hf = kForm.estimateFirst ? hn::Add(hn::Mul(hn::Mul(rd, sixty), numerator), offset)
                              : hn::Add(hn::Mul(hn::Mul(numerator, sixty), rd), offset);
  hf = hn::IfThenElse(hn::Lt(hf, hn::Zero(df)), hn::Add(hf, hn::Set(df, 360.0f)), hf);
  const auto grayInt = hn::RebindMask(dw, gray);
  l = ToInt<kForm.nearest>(df, lf);
  s = hn::IfThenZeroElse(grayInt, ToInt<kForm.nearest>(df, sf));
  h = hn::IfThenZeroElse(grayInt,
                         ToInt<kForm.nearest>(df, hn::Mul(hf, hn::Set(df, kForm.hueFactor))));
}

// The channel function of the inverse on lanes: ramp below 60, m2 below 180, the falling ramp
// below 240, m1 from there.
template <HlsInverseForm kForm, class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF ChannelLanes(DF df, VF m1, VF m2, VF d, VF x) {
  const VF c = hn::Set(df, hue::kOneOver60);
  const auto ramp = [&](VF a) ZYL_KERNEL_INLINE {
    if constexpr (kForm == HlsInverseForm::kGroup8u || kForm == HlsInverseForm::kGroup16) {
      return hn::Add(m1, hn::Mul(c, hn::Mul(a, d)));
    } else {
      return hn::Add(hn::Mul(hn::Mul(a, c), d), m1);
    }
  };
  const VF falling = ramp(hn::Sub(hn::Set(df, 240.0f), x));
  VF out = hn::IfThenElse(hn::Lt(x, hn::Set(df, 240.0f)), falling, m1);
  out = hn::IfThenElse(hn::Lt(x, hn::Set(df, 180.0f)), m2, out);
  return hn::IfThenElse(hn::Lt(x, hn::Set(df, 60.0f)), ramp(x), out);
}

// R, G, B channel values of lanes of hue angle h (degrees), l and s in 0..1.
template <HlsInverseForm kForm, class DF, class VF = hn::Vec<DF>>
HWY_INLINE void HlsInverseLanes(DF df, VF h, VF l, VF s, VF& r, VF& g, VF& b) {
  const VF ls = hn::Mul(l, s);
  const VF upper = kForm == HlsInverseForm::kGroup8u || kForm == HlsInverseForm::kGroup16
                       ? hn::Add(l, hn::Sub(s, ls))
                       : hn::Sub(hn::Add(l, s), ls);
  const VF m2 = hn::IfThenElse(hn::Le(l, hn::Set(df, 0.5f)), hn::Add(l, ls), upper);
  const VF m1 = hn::Sub(hn::Add(l, l), m2);
  const VF d = hn::Sub(m2, m1);
  const VF deg120 = hn::Set(df, 120.0f), deg360 = hn::Set(df, 360.0f);
  VF hr = hn::Add(h, deg120);
  hr = hn::IfThenElse(hn::Gt(hr, deg360), hn::Sub(hr, deg360), hr);
  VF hb = hn::Sub(h, deg120);
  hb = hn::IfThenElse(hn::Lt(hb, hn::Zero(df)), hn::Add(hb, deg360), hb);
  r = ChannelLanes<kForm>(df, m1, m2, d, hr);
  g = ChannelLanes<kForm>(df, m1, m2, d, h);
  b = ChannelLanes<kForm>(df, m1, m2, d, hb);
}

// Integer RGB (kBgr: BGR) to HLS: the vector groups by kGroup (saturated), the remainder by
// kRemainder (low bits stored).
template <typename T, class Plan, const HlsForwardForm& kGroup, const HlsForwardForm& kRemainder,
          bool kBgr = false>
struct HlsForwardRule : Plan {
  static constexpr bool kOffset16s = true;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW c0, VW c1, VW c2, VW& h, VW& l, VW& s) const {
    if constexpr (kBgr) {
      HlsForwardLanes<kGroup>(dw, c2, c1, c0, h, l, s);
    } else {
      HlsForwardLanes<kGroup>(dw, c0, c1, c2, h, l, s);
    }
  }
  static Triple<int32_t> Pixel(const HlsForwardForm& form, const T* in) {
    const int32_t a = in[0] + kCodeOffset<T>, b = in[1] + kCodeOffset<T>,
                  c = in[2] + kCodeOffset<T>;
    return kBgr ? HlsForward(form, c, b, a) : HlsForward(form, a, b, c);
  }
  void Block(const T* in, T* out) const { PutSaturated(Pixel(kGroup, in), out); }
  void Tail(const T* in, T* out) const { PutLowBits(Pixel(kRemainder, in), out); }
};

// Integer HLS to RGB (kBgr: BGR): the vector groups by kGroup, the remainder by kRemainder. The
// RGB remainders store the low bits, the BGR form saturates in both parts of the row (the values
// stay in range either way).
template <typename T, class Plan, HlsInverseForm kGroup, HlsInverseForm kRemainder,
          bool kBgr = false>
struct HlsInverseRule : Plan {
  static constexpr bool kOffset16s = true;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW hi, VW li, VW si, VW& c0, VW& c1, VW& c2) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    constexpr bool k8u = sizeof(T) == 1;
    const VF unit = hn::Set(df, k8u ? hue::kOneOver255 : hue::kOneOver65535);
    const VF h =
        hn::Mul(hn::ConvertTo(df, hi), hn::Set(df, k8u ? hue::kDegreesPer8u : hue::kDegreesPer16u));
    const VF l = hn::Mul(hn::ConvertTo(df, li), unit), s = hn::Mul(hn::ConvertTo(df, si), unit);
    VF r, g, b;
    HlsInverseLanes<kGroup>(df, h, l, s, r, g, b);
    const VF scale = hn::Set(df, k8u ? 255.0f : 65535.0f);
    constexpr bool kNearest = kGroup != HlsInverseForm::kBgr8u;
    r = hn::Mul(r, scale), g = hn::Mul(g, scale), b = hn::Mul(b, scale);
    c0 = ToInt<kNearest>(df, kBgr ? b : r);
    c1 = ToInt<kNearest>(df, g);
    c2 = ToInt<kNearest>(df, kBgr ? r : b);
    (void)dw;
  }
  static Triple<int32_t> Pixel(HlsInverseForm form, const T* in) {
    const Triple<int32_t> v =
        HlsInverse(form, in[0] + kCodeOffset<T>, in[1] + kCodeOffset<T>, in[2] + kCodeOffset<T>);
    return kBgr ? Triple<int32_t>{v.c2, v.c1, v.c0} : v;
  }
  void Block(const T* in, T* out) const { PutSaturated(Pixel(kGroup, in), out); }
  void Tail(const T* in, T* out) const {
    if constexpr (kRemainder == HlsInverseForm::kBgr8u) {
      PutSaturated(Pixel(kRemainder, in), out);
    } else {
      PutLowBits(Pixel(kRemainder, in), out);
    }
  }
};

// Float RGB to HLS: one rule for the whole row (true divisions, so the vector form is the
// per-pixel rule on several pixels at once).
struct HlsForwardFloatRule : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF r, VF g, VF b, VF& h, VF& l, VF& s) const {
    const VF mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
    const VF sum = hn::Add(mx, mn), delta = hn::Sub(mx, mn);
    l = hn::Mul(hn::Set(df, 0.5f), sum);
    const auto gray = hn::Le(delta, hn::Set(df, hue::kFloatEpsilon));
    const VF divisor =
        hn::IfThenElse(hn::Le(l, hn::Set(df, 0.5f)), sum, hn::Sub(hn::Set(df, 2.0f), sum));
    VF numerator, offset;
    HueSector(df, r, g, b, mx, numerator, offset);
    // Gray lanes divide by 1 and are then set to zero.
    const VF one = hn::Set(df, 1.0f);
    s = hn::IfThenZeroElse(gray, hn::Div(delta, hn::IfThenElse(gray, one, divisor)));
    VF hf = hn::Add(
        hn::Div(hn::Mul(numerator, hn::Set(df, 60.0f)), hn::IfThenElse(gray, one, delta)), offset);
    hf = hn::IfThenElse(hn::Lt(hf, hn::Zero(df)), hn::Add(hf, hn::Set(df, 360.0f)), hf);
    h = hn::IfThenZeroElse(gray, hn::Div(hf, hn::Set(df, 360.0f)));
  }
  void Block(const float* in, float* out) const {
    PutTriple(HlsForwardFloat(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// Float HLS to RGB: groups of 4 pixels by the group form (lanes with S = 0 take L), the remainder
// by the per-pixel form.
struct HlsInverseFloatRule : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF h, VF l, VF s, VF& r, VF& g, VF& b) const {
    HlsInverseLanes<HlsInverseForm::kRemainder16>(df, hn::Mul(h, hn::Set(df, 360.0f)), l, s, r, g,
                                                  b);
    const auto gray = hn::Eq(s, hn::Zero(df));
    r = hn::IfThenElse(gray, l, r);
    g = hn::IfThenElse(gray, l, g);
    b = hn::IfThenElse(gray, l, b);
  }
  void Block(const float* in, float* out) const {
    PutTriple(HlsInverseFloatGroup(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const {
    PutTriple(HlsInverseFloatRemainder(in[0], in[1], in[2]), out);
  }
};

using BgrToHlsRule = HlsForwardRule<uint8_t, BlocksOf4, kBgrHlsGroup, kBgrHlsRemainder, true>;
using HlsToBgrRule =
    HlsInverseRule<uint8_t, BlocksOf4, HlsInverseForm::kBgr8u, HlsInverseForm::kBgr8u, true>;
using RgbToHls8uRule = HlsForwardRule<uint8_t, BlocksOf8Or4, kRgbHls8uGroup, kRgbHls8uC3Remainder>;
using RgbToHls8uAC4Rule =
    HlsForwardRule<uint8_t, BlocksOf8Or4, kRgbHls8uGroup, kRgbHls8uAC4Remainder>;
using RgbToHls16uRule = HlsForwardRule<uint16_t, BlocksOf4, kRgbHls16Group, kRgbHls16Remainder>;
using RgbToHls16sRule = HlsForwardRule<int16_t, BlocksOf4, kRgbHls16Group, kRgbHls16Remainder>;
using HlsToRgb8uRule =
    HlsInverseRule<uint8_t, BlocksOf8, HlsInverseForm::kGroup8u, HlsInverseForm::kRemainder8u>;
using HlsToRgb16uRule =
    HlsInverseRule<uint16_t, BlocksOf4, HlsInverseForm::kGroup16, HlsInverseForm::kRemainder16>;
using HlsToRgb16sRule =
    HlsInverseRule<int16_t, BlocksOf4, HlsInverseForm::kGroup16, HlsInverseForm::kRemainder16>;

// Row kernels: Name(srcRow, dstRow, width), a side's row being a pointer (pixel order) or the
// rows of its planes.
#define ZYL_HUE_ROW(Name, Rule, kSrc, kDst, SrcRow, DstRow)  \
  void Name(SrcRow src, DstRow dst, std::size_t width) {     \
    LayoutRowInLanes32<kSrc, kDst>(Rule(), src, dst, width); \
  }

using Pixels8 = const uint8_t*;
using Planes3 = PlaneRows<const uint8_t, 3>;
using Planes4 = PlaneRows<const uint8_t, 4>;
using OutPlanes3 = PlaneRows<uint8_t, 3>;
using OutPlanes4 = PlaneRows<uint8_t, 4>;

ZYL_HUE_ROW(BgrToHlsAC4P4, BgrToHlsRule, 4, 4, Pixels8, OutPlanes4)
ZYL_HUE_ROW(BgrToHlsAC4, BgrToHlsRule, 4, 4, Pixels8, uint8_t*)
ZYL_HUE_ROW(BgrToHlsAP4C4, BgrToHlsRule, 4, 4, Planes4, uint8_t*)
ZYL_HUE_ROW(BgrToHlsAP4, BgrToHlsRule, 4, 4, Planes4, OutPlanes4)
ZYL_HUE_ROW(BgrToHlsC3P3, BgrToHlsRule, 3, 3, Pixels8, OutPlanes3)
ZYL_HUE_ROW(BgrToHlsP3C3, BgrToHlsRule, 3, 3, Planes3, uint8_t*)
ZYL_HUE_ROW(BgrToHlsP3, BgrToHlsRule, 3, 3, Planes3, OutPlanes3)
ZYL_HUE_ROW(HlsToBgrAC4P4, HlsToBgrRule, 4, 4, Pixels8, OutPlanes4)
ZYL_HUE_ROW(HlsToBgrAP4C4, HlsToBgrRule, 4, 4, Planes4, uint8_t*)
ZYL_HUE_ROW(HlsToBgrAP4, HlsToBgrRule, 4, 4, Planes4, OutPlanes4)
ZYL_HUE_ROW(HlsToBgrC3P3, HlsToBgrRule, 3, 3, Pixels8, OutPlanes3)
ZYL_HUE_ROW(HlsToBgrP3C3, HlsToBgrRule, 3, 3, Planes3, uint8_t*)
ZYL_HUE_ROW(HlsToBgrP3, HlsToBgrRule, 3, 3, Planes3, OutPlanes3)

ZYL_HUE_ROW(RgbToHls8uC3, RgbToHls8uRule, 3, 3, const uint8_t*, uint8_t*)
ZYL_HUE_ROW(RgbToHls8uAC4, RgbToHls8uAC4Rule, 4, 4, const uint8_t*, uint8_t*)
ZYL_HUE_ROW(RgbToHls16uC3, RgbToHls16uRule, 3, 3, const uint16_t*, uint16_t*)
ZYL_HUE_ROW(RgbToHls16uAC4, RgbToHls16uRule, 4, 4, const uint16_t*, uint16_t*)
ZYL_HUE_ROW(RgbToHls16sC3, RgbToHls16sRule, 3, 3, const int16_t*, int16_t*)
ZYL_HUE_ROW(RgbToHls16sAC4, RgbToHls16sRule, 4, 4, const int16_t*, int16_t*)
ZYL_HUE_ROW(RgbToHls32fC3, HlsForwardFloatRule, 3, 3, const float*, float*)
ZYL_HUE_ROW(RgbToHls32fAC4, HlsForwardFloatRule, 4, 4, const float*, float*)
ZYL_HUE_ROW(HlsToRgb8uC3, HlsToRgb8uRule, 3, 3, const uint8_t*, uint8_t*)
ZYL_HUE_ROW(HlsToRgb8uAC4, HlsToRgb8uRule, 4, 4, const uint8_t*, uint8_t*)
ZYL_HUE_ROW(HlsToRgb16uC3, HlsToRgb16uRule, 3, 3, const uint16_t*, uint16_t*)
ZYL_HUE_ROW(HlsToRgb16uAC4, HlsToRgb16uRule, 4, 4, const uint16_t*, uint16_t*)
ZYL_HUE_ROW(HlsToRgb16sC3, HlsToRgb16sRule, 3, 3, const int16_t*, int16_t*)
ZYL_HUE_ROW(HlsToRgb16sAC4, HlsToRgb16sRule, 4, 4, const int16_t*, int16_t*)
ZYL_HUE_ROW(HlsToRgb32fC3, HlsInverseFloatRule, 3, 3, const float*, float*)
ZYL_HUE_ROW(HlsToRgb32fAC4, HlsInverseFloatRule, 4, 4, const float*, float*)

#undef ZYL_HUE_ROW

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "hue/hue_export.h"
#include "hue/hue_frame.h"
#include "simd/dispatch.h"
#include "zylcc/hue.h"

namespace zyl {

// The 8-bit BGR and HLS family tests its steps (before the size; its AC4R member after it) and
// uses them as byte steps. Src and Dst give each side's form: Pixels (a pointer) or Planes<k>.
#define ZYL_HUE_SIDE_Pixels(p, step) PixelsByBytes(p, step)
#define ZYL_HUE_SIDE_Planes3(p, step) PlanesOf<3>(p, step)
#define ZYL_HUE_SIDE_Planes4(p, step) PlanesOf<4>(p, step)
#define ZYL_HUE_ARG_Pixels(T) T*
#define ZYL_HUE_ARG_Planes3(T) T* const*
#define ZYL_HUE_ARG_Planes4(T) T* const*

#define ZYL_BGR_HLS_EXPORT(Stem, Row, Src, Dst, Checks)                               \
  HWY_EXPORT(Row);                                                                    \
  Status ZYL_CALL Stem(ZYL_HUE_ARG_##Src(const uint8_t) src, int srcStep,             \
                       ZYL_HUE_ARG_##Dst(uint8_t) dst, int dstStep, ImageSize size) { \
    const auto in = ZYL_HUE_SIDE_##Src(src, srcStep);                                 \
    const auto out = ZYL_HUE_SIDE_##Dst(dst, dstStep);                                \
    ZYL_CHECKS(Checks(in, out, size));                                                \
    HueRowsLoop(ZYL_DISPATCH(Row), in, out, size);                                    \
    return StatusOk;                                                                  \
  }

ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_AC4P4R, BgrToHlsAC4P4, Pixels, Planes4, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_AC4R, BgrToHlsAC4, Pixels, Pixels, HueChecksSizeFirst)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_AP4C4R, BgrToHlsAP4C4, Planes4, Pixels, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_AP4R, BgrToHlsAP4, Planes4, Planes4, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_C3P3R, BgrToHlsC3P3, Pixels, Planes3, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_P3C3R, BgrToHlsP3C3, Planes3, Pixels, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(BGRToHLS_8u_P3R, BgrToHlsP3, Planes3, Planes3, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_AC4P4R, HlsToBgrAC4P4, Pixels, Planes4, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_AP4C4R, HlsToBgrAP4C4, Planes4, Pixels, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_AP4R, HlsToBgrAP4, Planes4, Planes4, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_C3P3R, HlsToBgrC3P3, Pixels, Planes3, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_P3C3R, HlsToBgrP3C3, Planes3, Pixels, HueChecksWithSteps)
ZYL_BGR_HLS_EXPORT(HLSToBGR_8u_P3R, HlsToBgrP3, Planes3, Planes3, HueChecksWithSteps)

#undef ZYL_BGR_HLS_EXPORT

// The RGB forms check pointers and size only; the 16-bit and float forms count steps in elements,
// the 8-bit forms in bytes.
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_8u_C3R, uint8_t, RgbToHls8uC3, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_8u_AC4R, uint8_t, RgbToHls8uAC4, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_16u_C3R, uint16_t, RgbToHls16uC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_16u_AC4R, uint16_t, RgbToHls16uAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_16s_C3R, int16_t, RgbToHls16sC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_16s_AC4R, int16_t, RgbToHls16sAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_32f_C3R, float, RgbToHls32fC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHLS_32f_AC4R, float, RgbToHls32fAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_8u_C3R, uint8_t, HlsToRgb8uC3, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_8u_AC4R, uint8_t, HlsToRgb8uAC4, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_16u_C3R, uint16_t, HlsToRgb16uC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_16u_AC4R, uint16_t, HlsToRgb16uAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_16s_C3R, int16_t, HlsToRgb16sC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_16s_AC4R, int16_t, HlsToRgb16sAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_32f_C3R, float, HlsToRgb32fC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HLSToRGB_32f_AC4R, float, HlsToRgb32fAC4, PixelsByElements)

}  // namespace zyl
#endif  // HWY_ONCE
