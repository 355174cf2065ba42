// RGB to HSV and back: the vector forms of the rules of hue/hsv.h on float lanes, the row kernels
// and the exports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "hue/hsv.cc"
#include "hue/hsv.h"

// The per-target code below needs Highway's target loop first.
// clang-format off
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
// clang-format on
#include "hue/hue_rows-inl.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using namespace hue_lanes;  // NOLINT(build/namespaces): the helpers of the hue rows

// V, delta = V - MIN, and the lanes with V = 0 or delta = 0 (no hue, no saturation) of three
// int32 lanes of codes.
template <class DW, class VW = hn::Vec<DW>>
HWY_INLINE hn::Mask<DW> ValueAndDelta(DW dw, VW r, VW g, VW b, VW& v, VW& delta) {
  v = hn::Max(hn::Max(r, g), b);
  delta = hn::Sub(v, hn::Min(hn::Min(r, g), b));
  return hn::Or(hn::Eq(v, hn::Zero(dw)), hn::Eq(delta, hn::Zero(dw)));
}

// 8-bit RGB to HSV, groups of 4 pixels: the group tie rule; lanes with V = 0 or delta = 0 divide
// by V + 255 and delta + 255 and are then forced to H = S = 0.
struct HsvForward8uRule : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW r, VW g, VW b, VW& h, VW& s, VW& v) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    VW delta;
    const auto zero = ValueAndDelta(dw, r, g, b, v, delta);
    const VW raise = hn::IfThenElseZero(zero, hn::Set(dw, 255));
    const VF fv = hn::ConvertTo(df, v), fd = hn::ConvertTo(df, delta);
    const VF sf = hn::Mul(hn::Mul(ReciprocalEstimate(df, hn::ConvertTo(df, hn::Add(v, raise))), fd),
                          hn::Set(df, 255.0f));
    const VF q = ReciprocalEstimate(df, hn::ConvertTo(df, hn::Add(delta, raise)));
    const VF kr = hn::Mul(q, hn::Sub(fv, hn::ConvertTo(df, r)));
    const VF kg = hn::Mul(q, hn::Sub(fv, hn::ConvertTo(df, g)));
    const VF kb = hn::Mul(q, hn::Sub(fv, hn::ConvertTo(df, b)));
    const auto red = hn::Eq(r, v);
    const auto green = hn::AndNot(red, hn::Eq(g, v));
    const auto blue = hn::AndNot(green, hn::Eq(b, v));
    VF hf = hn::Sub(kb, kg);
    hf = hn::IfThenElse(hn::RebindMask(df, green), hn::Add(hn::Sub(kr, kb), hn::Set(df, 2.0f)), hf);
    hf = hn::IfThenElse(hn::RebindMask(df, blue), hn::Add(hn::Sub(kg, kr), hn::Set(df, 4.0f)), hf);
    VF codes = hn::Mul(hf, hn::Set(df, hsv::kCodesPerSextant8u));
    codes = hn::IfThenElse(hn::Lt(codes, hn::Zero(df)), hn::Add(codes, hn::Set(df, 255.0f)), codes);
    h = hn::IfThenZeroElse(zero, hn::NearestInt(codes));
    s = hn::IfThenZeroElse(zero, hn::NearestInt(sf));
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    PutSaturated(HsvForward8uGroup(in[0], in[1], in[2]), out);
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    PutLowBits(HsvForward8uRemainder(in[0], in[1], in[2]), out);
  }
};

// 16-bit RGB to HSV: true divisions, so the vector form is the per-pixel rule on several pixels
// at once. Lanes with V = 0 or delta = 0 divide by 1 and are then forced to H = S = 0.
struct HsvForward16uRule : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW r, VW g, VW b, VW& h, VW& s, VW& v) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    VW delta;
    const auto zero = ValueAndDelta(dw, r, g, b, v, delta);
    const auto zeroF = hn::RebindMask(df, zero);
    const VF one = hn::Set(df, 1.0f), half = hn::Set(df, 0.5f);
    const VF fv = hn::ConvertTo(df, v), fd = hn::ConvertTo(df, delta);
    const VF ratio = hn::Div(fd, hn::IfThenElse(zeroF, one, fv));
    const VF sf = hn::Add(half, hn::Mul(hn::Set(df, 65535.0f), ratio));
    const VF rd = hn::Div(one, hn::IfThenElse(zeroF, one, fd));
    const VF cr = hn::Mul(hn::Sub(fv, hn::ConvertTo(df, r)), rd);
    const VF cg = hn::Mul(hn::Sub(fv, hn::ConvertTo(df, g)), rd);
    const VF cb = hn::Mul(hn::Sub(fv, hn::ConvertTo(df, b)), rd);
    const auto isBlue = hn::RebindMask(df, hn::Eq(b, v));
    const auto isGreen = hn::RebindMask(df, hn::Eq(g, v));
    VF hf = hn::Sub(cb, cg);
    hf = hn::IfThenElse(isGreen, hn::Sub(hn::Add(cr, hn::Set(df, 2.0f)), cb), hf);
    hf = hn::IfThenElse(isBlue, hn::Add(hn::Sub(hn::Set(df, 4.0f), cr), cg), hf);
    hf = hn::IfThenElse(hn::Lt(hn::Add(hf, hn::Set(df, hue::kFloatEpsilon)), hn::Zero(df)),
                        hn::Add(hf, hn::Set(df, 6.0f)), hf);
    const VF hc = hn::Add(half, hn::Div(hn::Mul(hn::Set(df, 65535.0f), hf), hn::Set(df, 6.0f)));
    h = hn::IfThenZeroElse(zero, hn::ConvertTo(dw, hc));
    s = hn::IfThenZeroElse(zero, hn::ConvertTo(dw, sf));
  }
  void Block(const uint16_t* in, uint16_t* out) const {
    PutLowBits(HsvForward16u(in[0], in[1], in[2]), out);
  }
  void Tail(const uint16_t* in, uint16_t* out) const { Block(in, out); }
};

// HSV to RGB, one rule for the whole row. Lanes with S = 0 need no test: VS and fVS are 0 there,
// so p, q and t are V.
template <int32_t kMaxCode>
struct HsvInverseRule : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW hi, VW si, VW v, VW& r, VW& g, VW& b) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    const VW hp = hn::IfThenZeroElse(hn::Eq(hi, hn::Set(dw, kMaxCode)), hi);
    const VF k = hn::Set(df, kMaxCode == 255 ? hue::kDegreesPer8u : hue::kDegreesPer16u);
    const VF u = hn::Set(df, kMaxCode == 255 ? hue::kOneOver255 : hue::kOneOver65535);
    const VF h = hn::Mul(hn::Mul(hn::ConvertTo(df, hp), hn::Set(df, hue::kOneOver60)), k);
    const VW i = hn::ConvertTo(dw, h);
    const VF f = hn::Sub(h, hn::ConvertTo(df, i));
    const VF fv = hn::ConvertTo(df, v);
    const VF vs = hn::Mul(fv, hn::Mul(hn::ConvertTo(df, si), u));
    const VF fvs = hn::Mul(f, vs);
    const VF low = hn::Sub(fv, vs);
    const VW p = hn::NearestInt(low), q = hn::NearestInt(hn::Sub(fv, fvs)),
             t = hn::NearestInt(hn::Add(low, fvs));
    // Sextant i: (R, G, B) = 0 (V, t, p), 1 (q, V, p), 2 (p, V, t), 3 (p, q, V), 4 (t, p, V),
    // 5 (V, p, q).
    const auto is = [&](int n) { return hn::Eq(i, hn::Set(dw, n)); };
    const auto s0 = is(0), s1 = is(1), s2 = is(2), s3 = is(3), s4 = is(4);
    r = hn::IfThenElse(s1, q, hn::IfThenElse(hn::Or(s2, s3), p, hn::IfThenElse(s4, t, v)));
    g = hn::IfThenElse(s0, t, hn::IfThenElse(hn::Or(s1, s2), v, hn::IfThenElse(s3, q, p)));
    b = hn::IfThenElse(hn::Or(s0, s1), p,
                       hn::IfThenElse(s2, t, hn::IfThenElse(hn::Or(s3, s4), v, q)));
  }
  template <typename T>
  void Block(const T* in, T* out) const {
    PutLowBits(HsvInverse<kMaxCode>(in[0], in[1], in[2]), out);
  }
  template <typename T>
  void Tail(const T* in, T* out) const {
    Block(in, out);
  }
};

#define ZYL_HSV_ROW(Name, Rule, kChannels, T)                          \
  void Name(const T* src, T* dst, std::size_t width) {                 \
    LayoutRowInLanes32<kChannels, kChannels>(Rule(), src, dst, width); \
  }

ZYL_HSV_ROW(RgbToHsv8uC3, HsvForward8uRule, 3, uint8_t)
ZYL_HSV_ROW(RgbToHsv8uAC4, HsvForward8uRule, 4, uint8_t)
ZYL_HSV_ROW(RgbToHsv16uC3, HsvForward16uRule, 3, uint16_t)
ZYL_HSV_ROW(RgbToHsv16uAC4, HsvForward16uRule, 4, uint16_t)
ZYL_HSV_ROW(HsvToRgb8uC3, HsvInverseRule<255>, 3, uint8_t)
ZYL_HSV_ROW(HsvToRgb8uAC4, HsvInverseRule<255>, 4, uint8_t)
ZYL_HSV_ROW(HsvToRgb16uC3, HsvInverseRule<65535>, 3, uint16_t)
ZYL_HSV_ROW(HsvToRgb16uAC4, HsvInverseRule<65535>, 4, uint16_t)

#undef ZYL_HSV_ROW

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "hue/hue_export.h"
#include "zylcc/hue.h"

namespace zyl {

// Pointers, then size; the 16-bit forms count steps in elements, the 8-bit forms in bytes.
ZYL_HUE_PIXELS_EXPORT(RGBToHSV_8u_C3R, uint8_t, RgbToHsv8uC3, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(RGBToHSV_8u_AC4R, uint8_t, RgbToHsv8uAC4, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(RGBToHSV_16u_C3R, uint16_t, RgbToHsv16uC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(RGBToHSV_16u_AC4R, uint16_t, RgbToHsv16uAC4, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HSVToRGB_8u_C3R, uint8_t, HsvToRgb8uC3, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(HSVToRGB_8u_AC4R, uint8_t, HsvToRgb8uAC4, PixelsByBytes)
ZYL_HUE_PIXELS_EXPORT(HSVToRGB_16u_C3R, uint16_t, HsvToRgb16uC3, PixelsByElements)
ZYL_HUE_PIXELS_EXPORT(HSVToRGB_16u_AC4R, uint16_t, HsvToRgb16uAC4, PixelsByElements)

}  // namespace zyl
#endif  // HWY_ONCE
