// RGB and BGR to CIE LUV and back: float, 8-bit, 16-bit and 16s pixels, three
// channels or four (channel 3 of the destination kept). Rows run through
// simd/lanes32-inl.h: the groups of 4 pixels (width rounded down to a multiple
// of 4) take the group rule in whole vectors, the rest of the row the pixel
// rule (hue/luv.h defines both).
#undef HWY_TARGET_INCLUDE
// Names the path that foreach_target.h includes again for each further SIMD target, so it has to
// stay equal to this file's own path. Everything between HWY_BEFORE_NAMESPACE and
// HWY_AFTER_NAMESPACE is then compiled once per target, each copy in its own HWY_NAMESPACE.
#define HWY_TARGET_INCLUDE "hue/luv.cc"
#include "hue/luv.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "hue/cie_lanes-inl.h"
#include "hue/cube_root-inl.h"
#include "simd/convert-inl.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"
#include "vector/estimates-inl.h"

// Starts the region compiled with the current target's instruction set. Lane code has to stay
// between this and HWY_AFTER_NAMESPACE, otherwise its vector operations may not be inlined or may
// fail to compile.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Group rule, forward: u and v of L and X, Y, Z (a zero D replaced by 3).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void ChromaLanes(DF df, VF l, VF x, VF y, VF z, VF& u, VF& v) {
  // D = X + 15Y + 3Z, the common denominator of u' = 4X/D and v' = 9Y/D. Black has D = 0; any
  // non-zero substitute then gives u' = v' = 0, whereas the reciprocal of 0 times X = 0 could give
  // NaN.
  VF d = hn::Add(x, hn::Add(hn::Mul(hn::Set(df, 15.0f), y), hn::Mul(hn::Set(df, 3.0f), z)));
  d = hn::IfThenElse(hn::Eq(d, hn::Zero(df)), hn::Set(df, 3.0f), d);
  // One approximate reciprocal serves both quotients. A true division here could change the last
  // bits, and the lanes would then no longer follow the same group rule as Block.
  const VF r = RefinedReciprocalEstimate(df, d);
  const VF uPrime = hn::Mul(hn::Mul(hn::Set(df, 4.0f), x), r);
  const VF vPrime = hn::Mul(hn::Mul(hn::Set(df, 9.0f), y), r);
  // u and v both carry the factor 13L, so at L = 0 they come out as zero although u' - kUn and v'
  // - kVn are not zero for black.
  const VF l13 = hn::Mul(hn::Set(df, 13.0f), l);
  u = hn::Mul(l13, hn::Sub(uPrime, hn::Set(df, luv::kUn)));
  v = hn::Mul(l13, hn::Sub(vPrime, hn::Set(df, luv::kVn)));
}

// Group rule, forward, float and 8-bit forms: L, u, v of R, G, B in [0, 1].
template <class Form, class DF, class VF = hn::Vec<DF>>
HWY_INLINE void LuvLanes(DF df, VF r, VF g, VF b, VF& l, VF& u, VF& v) {
  const auto& m = RgbToXyzMatrix::kM;
  const VF x = CieMatrixRow(df, m[0], r, g, b), y = CieMatrixRow(df, m[1], r, g, b),
           z = CieMatrixRow(df, m[2], r, g, b);
  // Y is scaled to table steps by 128 or by 65535/512, about 127.998. For Y = 0.5 that is 64 or
  // 63.999, which can fall on different sides of an entry boundary, so the scale, kLast,
  // kSeriesTerms and Table() of a Form belong together.
  const VF scale = hn::Set(df, Form::kIndexTimes128 ? 128.0f : kCubeRootScale);
  const auto index = CubeRootIndex(df, hn::Mul(y, scale), Form::kLast);
  // The root is computed for every lane, including those at or below the threshold, because lanes
  // cannot branch one by one; the select below discards the values that are not wanted.
  const VF root = CubeRoot32f<Form::kSeriesTerms>(df, y, index, Form::Table());
  const VF cube = hn::Sub(hn::Mul(hn::Set(df, 116.0f), root), hn::Set(df, 16.0f));
  // The threshold itself belongs to the linear segment. The two pieces meet there: 903.3 ·
  // 0.008856 and 116 · cbrt(0.008856) - 16 are both about 7.9996, the same lightness at which the
  // inverse rules switch.
  l = hn::IfThenElse(hn::Le(y, hn::Set(df, cie::kThreshold)), hn::Mul(hn::Set(df, cie::kSlope), y),
                     cube);
  ChromaLanes(df, l, x, y, z, u, v);
}

// Group rule, forward, 16-bit form (R, G, B on the 0..65535 scale; truncated
// table index).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void Luv16Lanes(DF df, VF r, VF g, VF b, VF& l, VF& u, VF& v) {
  const auto& m = RgbToXyzMatrix::kM;
  // X, Y and Z stay on the 0..65535 scale. ChromaLanes can take them so because u' and v' are
  // ratios, in which a common factor cancels.
  const VF x = CieMatrixRow(df, m[0], r, g, b), y = CieMatrixRow(df, m[1], r, g, b),
           z = CieMatrixRow(df, m[2], r, g, b);
  const hn::RebindToSigned<DF> di;
  // Only the root and the linear segment use Y in 0..1. The table index and the threshold test
  // take the unscaled y, so t and y must not be exchanged below.
  const VF t = hn::Mul(y, hn::Set(df, luv::kInv65535));
  const auto index = CubeRootIndex16(di, TruncToInt32(df, y), kCubeRootLast129);
  const VF root = CubeRoot32f<6>(df, t, index, CubeRootTable129);
  const VF cube = hn::Sub(hn::Mul(hn::Set(df, 116.0f), root), hn::Set(df, 16.0f));
  // Compares the 0..65535 value with a limit on that same scale; cie::kThreshold would be wrong
  // here because it applies to Y in 0..1.
  l = hn::IfThenElse(hn::Le(y, hn::Set(df, luv::kThreshold16)),
                     hn::Mul(t, hn::Set(df, cie::kSlope)), cube);
  ChromaLanes(df, l, x, y, z, u, v);
}

// int32 codes clamped to 0..max before they are narrowed to elements.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE auto ClampCode(DF /*df*/, hn::Vec<hn::RebindToSigned<DF>> v, int32_t max) {
  const hn::RebindToSigned<DF> di;
  // The bounds are applied as signed int32, so -5 becomes 0 and 70000 becomes 65535 for max =
  // 65535. Narrowing first would lose the sign and the overflow that this test depends on.
  return hn::Min(hn::Max(v, hn::Zero(di)), hn::Set(di, max));
}

// ---------------------------------------------------------------------------------------------
// Forward rules

template <bool kSwap, class Form>
struct ForwardFloat : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF c0, VF c1, VF c2, VF& o0, VF& o1, VF& o2) const {
    // Only the source order depends on kSwap: for BGR, c2 is R and c0 is B. The results leave as
    // L, u, v in both cases.
    LuvLanes<Form>(df, kSwap ? c2 : c0, c1, kSwap ? c0 : c2, o0, o1, o2);
  }
  // kGroup chooses between the scalar forms of the group rule and the pixel rule, so one body
  // serves Block and Tail.
  template <bool kGroup>
  static void Pixel(const float* in, float* out) {
    const Triple<float> p = cie::LoadRgb<kSwap>(in);
    const Triple<float> luv = luv::FromRgb<Form, kGroup>(p.c0, p.c1, p.c2);
    cie::Store3(out, luv.c0, luv.c1, luv.c2);
  }
  // Handles one pixel by the rule that operator() applies to lanes, so a change to one needs the
  // same change in the other. In a row of 10 pixels, the first 8 follow the group rule and the
  // last 2 go by Tail.
  void Block(const float* in, float* out) const { Pixel<true>(in, out); }
  void Tail(const float* in, float* out) const { Pixel<false>(in, out); }
};

// 8-bit: codes times 1/255; L, u, v codes rounded to nearest. With
// NoFinishingRun, the pixel rule on the whole row (the vector form computes the
// group rule, which gives the same codes for every 8-bit input: only black has
// D = 0, and both rules give it u' = v' = 0).
template <bool kSwap, class Plan>
struct Forward8 : Plan {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW /*dw*/, VW c0, VW c1, VW c2, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    // Multiplies by 1/255 rather than dividing by 255, as Pixel does with the same constant; the
    // two can round differently, which could move a code that lies close to a rounding boundary.
    const auto k = hn::Set(df, luv::kInv255);
    hn::Vec<decltype(df)> l, u, v;
    LuvLanes<luv::Forward8>(df, hn::Mul(hn::ConvertTo(df, kSwap ? c2 : c0), k),
                            hn::Mul(hn::ConvertTo(df, c1), k),
                            hn::Mul(hn::ConvertTo(df, kSwap ? c0 : c2), k), l, u, v);
    o0 = NearestToInt32(df, hn::Mul(l, hn::Set(df, luv::kL8)));
    // Adding 134 to u, and 140 to v below, moves the negative part of their ranges up to codes
    // from 0. Inverse8 subtracts the same offsets after scaling back, so the two directions have
    // to change together.
    o1 = NearestToInt32(df, hn::Mul(hn::Add(u, hn::Set(df, 134.0f)), hn::Set(df, luv::kU8)));
    o2 = NearestToInt32(df, hn::Mul(hn::Add(v, hn::Set(df, 140.0f)), hn::Set(df, luv::kV8)));
  }
  template <bool kGroup>
  static void Pixel(const uint8_t* in, uint8_t* out) {
    const Triple<float> p = cie::LoadRgb<kSwap>(in);
    const Triple<int32_t> c = luv::Codes8(luv::FromRgb<luv::Forward8, kGroup>(
        p.c0 * luv::kInv255, p.c1 * luv::kInv255, p.c2 * luv::kInv255));
    PutTriple(c, out, Saturating<uint8_t>());
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    // The base class decides the rule: with BlocksOf4 the block pixels follow the group rule, with
    // NoFinishingRun they follow the pixel rule, as Tail does.
    Pixel<std::is_same_v<Plan, BlocksOf4>>(in, out);
  }
  void Tail(const uint8_t* in, uint8_t* out) const { Pixel<false>(in, out); }
};

// 16-bit (16s: s + 32768): groups truncate the index and L, round u and v; the
// remaining pixels follow TailForm.
template <typename T, class TailForm>
struct Forward16 : BlocksOf4 {
  // operator() adds no offset and clamps to 0..65535, so it needs its lanes on the unsigned scale
  // for int16_t too. Pixel reads elements directly and therefore adds and removes the 32768
  // itself.
  static constexpr bool kOffset16s = true;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW /*dw*/, VW c0, VW c1, VW c2, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    hn::Vec<decltype(df)> l, u, v;
    Luv16Lanes(df, hn::ConvertTo(df, c0), hn::ConvertTo(df, c1), hn::ConvertTo(df, c2), l, u, v);
    // L is truncated while u and v are rounded, so a scaled L of 99.8 gives code 99. The clamp
    // follows the conversion to int32.
    o0 = ClampCode(df, TruncToInt32(df, hn::Mul(l, hn::Set(df, luv::kL16))), 65535);
    o1 = ClampCode(
        df, NearestToInt32(df, hn::Mul(hn::Add(u, hn::Set(df, 134.0f)), hn::Set(df, luv::kU16))),
        65535);
    // v gets another 0.5 before the rounding to nearest, which u does not: a scaled value of 100.2
    // gives 101 here and would give 100 in the u channel.
    o2 = ClampCode(
        df,
        NearestToInt32(df, hn::Add(hn::Mul(hn::Add(v, hn::Set(df, 140.0f)), hn::Set(df, luv::kV16)),
                                   hn::Set(df, 0.5f))),
        65535);
  }
  template <class Form, bool kGroup>
  static void Pixel(const T* in, T* out) {
    // Maps int16_t -32768, 0 and 32767 to 0, 32768 and 65535. All of these are exact in float, so
    // the shift loses nothing.
    constexpr float kOffset = std::is_signed_v<T> ? 32768.0f : 0.0f;
    const Triple<float> p = cie::LoadRgb<false>(in);
    const Triple<int32_t> c = luv::Codes16<Form>(
        luv::FromRgb16<Form, kGroup>(p.c0 + kOffset, p.c1 + kOffset, p.c2 + kOffset));
    const int32_t off = static_cast<int32_t>(kOffset);
    // The offset is removed in int32 before the cast: code 65535 becomes 32767 and code 0 becomes
    // -32768, both of which fit int16_t.
    cie::Store3(out, static_cast<T>(c.c0 - off), static_cast<T>(c.c1 - off),
                static_cast<T>(c.c2 - off));
  }
  void Block(const T* in, T* out) const { Pixel<luv::Group16, true>(in, out); }
  // TailForm affects only these last pixels; groups use Group16 in every instantiation. The
  // unsigned four-channel rule passes Pixel16Truncated, the other three Pixel16Rounded.
  void Tail(const T* in, T* out) const { Pixel<TailForm, false>(in, out); }
};

// ---------------------------------------------------------------------------------------------
// Inverse rules

// The group rule on decoded lanes (L raised off zero already); Y times `scale`;
// estimates of 1/(13L) and 1/v' refined when kRefine.
template <bool kRefine, class DF, class VF = hn::Vec<DF>>
HWY_INLINE void GroupToRgbLanes(DF df, VF l, VF u, VF v, float scale, VF& r, VF& g, VF& b) {
  // Both reciprocals below go through this choice. Float and 16-bit callers ask for the refined
  // estimate and 8-bit callers for the raw one, so switching kRefine can alter result codes.
  const auto reciprocal = [df](VF d) ZYL_KERNEL_INLINE {
    if constexpr (kRefine) {
      return RefinedReciprocalEstimate(df, d);
    } else {
      return ReciprocalEstimate(df, d);
    }
  };
  const VF t = hn::Mul(hn::Add(l, hn::Set(df, 16.0f)), hn::Set(df, 0.00862069f));
  // Undoes both pieces of the lightness curve: L = 100 gives t = 1 and Y = 1, and L up to 7.9996
  // gives L/903.3. The limit itself takes the linear piece here, unlike in InverseFloatPixels.
  VF y = hn::IfThenElse(hn::Le(l, hn::Set(df, 7.9996247f)), hn::Mul(l, hn::Set(df, 0.001107052f)),
                        hn::Mul(hn::Mul(t, t), t));
  // Scaling Y alone is enough: X and Z are built from Y below and are proportional to it, so R, G
  // and B come out on the 0..scale range.
  if (scale != 1.0f) y = hn::Mul(y, hn::Set(df, scale));
  // Needs a non-zero L, which is why callers raise zero beforehand. At L = 9e-5 the divisor is
  // 0.00117 and its reciprocal about 855, large but finite.
  const VF r13 = reciprocal(hn::Mul(hn::Set(df, 13.0f), l));
  const VF uPrime = hn::Add(hn::Mul(u, r13), hn::Set(df, luv::kUn));
  VF vPrime = hn::Add(hn::Mul(v, r13), hn::Set(df, luv::kVn));
  // Keeps v' from being zero before it is inverted. Values within 1.19e-5 of zero move to about
  // 7.8e-5..1.02e-4, so a v' of 0 becomes 9e-5 and a small negative one turns positive.
  vPrime = hn::IfThenElse(hn::Le(hn::Abs(vPrime), hn::Set(df, 1.1920929e-5f)),
                          hn::Add(vPrime, hn::Set(df, 9e-5f)), vPrime);
  const VF q = hn::Mul(y, reciprocal(vPrime));
  const VF x = hn::Mul(hn::Mul(hn::Set(df, 2.25f), uPrime), q);
  // With q = Y/v', the denominator D is 9q and X = 9u'q/4. Solving D = X + 15Y + 3Z for Z gives 3q
  // - 5Y - X/3, so X has to be computed first.
  const VF z = hn::Sub(hn::Sub(hn::Mul(hn::Set(df, 3.0f), q), hn::Mul(hn::Set(df, 5.0f), y)),
                       hn::Mul(x, hn::Set(df, 0.33333334f)));
  CieXyzToRgb(df, x, y, z, r, g, b);
}

// Makes an L of zero usable as a divisor: 0 becomes 9e-5 and 5e-5 becomes 1.4e-4, while values
// above 9e-5 pass unchanged. For L of zero or more the result is above zero.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF RaisedOffZero(DF df, VF l) {
  const VF tiny = hn::Set(df, 9e-5f);
  return hn::IfThenElse(hn::Le(l, tiny), hn::Add(l, tiny), l);
}

// Groups and remaining pixels differ in more than rounding here: the lanes apply no clamp, so a
// colour outside the RGB cube can leave them below 0 or above 1.
template <bool kSwap>
struct InverseFloat : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF l, VF u, VF v, VF& o0, VF& o1, VF& o2) const {
    VF r, g, b;
    GroupToRgbLanes<true>(df, RaisedOffZero(df, l), u, v, 1.0f, r, g, b);
    // The input is L, u, v whatever kSwap is; only the destination order changes, here for lanes
    // and through StoreRgb for single pixels.
    o0 = kSwap ? b : r;
    o1 = g;
    o2 = kSwap ? r : b;
  }
  static void Put(const Triple<float>& rgb, float* out) {
    cie::StoreRgb<kSwap>(out, rgb.c0, rgb.c1, rgb.c2);
  }
  void Block(const float* in, float* out) const {
    const Triple<float> p = cie::LoadRgb<false>(in);
    Put(luv::GroupToRgbFloat(p.c0, p.c1, p.c2), out);
  }
  void Tail(const float* in, float* out) const {
    const Triple<float> p = cie::LoadRgb<false>(in);
    Put(luv::PixelToRgbFloat(p.c0, p.c1, p.c2), out);
  }
};

// The float four-channel kernel: the pixel rule (divisions, clamp to [0, 1]) on
// every pixel.
struct InverseFloatPixels : NoFinishingRun {
  // With true divisions in the lanes and PixelToRgbFloat in both Block and Tail, a pixel's rule
  // does not depend on its position in the row.
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF l, VF u, VF v, VF& o0, VF& o1, VF& o2) const {
    const VF t = hn::Div(hn::Add(l, hn::Set(df, 16.0f)), hn::Set(df, 116.0f));
    // Uses a strict comparison, so L equal to 7.9996247 takes the cube. The two pieces agree there
    // up to rounding.
    const VF y = hn::IfThenElse(hn::Lt(l, hn::Set(df, 7.9996247f)), hn::Div(l, hn::Set(df, 903.3f)),
                                hn::Mul(hn::Mul(t, t), t));
    const VF l13 = hn::Mul(hn::Set(df, 13.0f), l);
    // L is not raised off zero in this rule. At L = 0 the quotients become infinite or NaN and
    // spread into r, g and b, which is harmless only because the black mask below replaces those
    // lanes.
    const VF uPrime = hn::Add(hn::Div(u, l13), hn::Set(df, luv::kUn));
    VF vPrime = hn::Add(hn::Div(v, l13), hn::Set(df, luv::kVn));
    // The limit is 1.19e-7, a hundredth of the one in GroupToRgbLanes, so a v' of 1e-6 is kept
    // here and raised there.
    vPrime = hn::IfThenElse(hn::Lt(hn::Abs(vPrime), hn::Set(df, 1.1920929e-7f)),
                            hn::Add(vPrime, hn::Set(df, 9e-5f)), vPrime);
    const VF q = hn::Div(y, vPrime);
    const VF x = hn::Mul(hn::Mul(hn::Set(df, 2.25f), uPrime), q);
    const VF z = hn::Sub(hn::Sub(hn::Mul(hn::Set(df, 3.0f), q), hn::Mul(hn::Set(df, 5.0f), y)),
                         hn::Div(x, hn::Set(df, 3.0f)));
    VF r, g, b;
    CieXyzToRgb(df, x, y, z, r, g, b);
    // Every L below 9e-5, negative values included, gives exact zeros. The select comes after the
    // clamp, so whatever the clamp makes of NaN cannot reach the output of a black pixel.
    const auto black = hn::Lt(l, hn::Set(df, 9e-5f));
    o0 = hn::IfThenZeroElse(black, ClampToUnit(df, r));
    o1 = hn::IfThenZeroElse(black, ClampToUnit(df, g));
    o2 = hn::IfThenZeroElse(black, ClampToUnit(df, b));
  }
  void Block(const float* in, float* out) const {
    const Triple<float> p = cie::LoadRgb<false>(in);
    const Triple<float> rgb = luv::PixelToRgbFloat(p.c0, p.c1, p.c2);
    cie::Store3(out, rgb.c0, rgb.c1, rgb.c2);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// 8-bit: the three-channel groups raise a zero L code and round; the
// four-channel groups raise the scaled L and truncate; raw estimates in both.
template <bool kSwap, bool kFourChannels>
struct Inverse8 : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW lc, VW uc, VW vc, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    VF lf = hn::ConvertTo(df, lc);
    if constexpr (!kFourChannels) {
      // Replaces the code before scaling, so a zero code gives L = 9e-5 · kInvL8; the four-channel
      // form raises after scaling and gets 9e-5. The mask is made on integer lanes and has to be
      // rebound to select floats.
      lf = hn::IfThenElse(hn::RebindMask(df, hn::Eq(lc, hn::Zero(dw))), hn::Set(df, 9e-5f), lf);
    }
    VF l = hn::Mul(lf, hn::Set(df, luv::kInvL8));
    if constexpr (kFourChannels) l = RaisedOffZero(df, l);
    const VF u =
        hn::Add(hn::Mul(hn::ConvertTo(df, uc), hn::Set(df, luv::kInvU8)), hn::Set(df, -134.0f));
    const VF v =
        hn::Add(hn::Mul(hn::ConvertTo(df, vc), hn::Set(df, luv::kInvV8)), hn::Set(df, -140.0f));
    VF r, g, b;
    // The scale of 255 puts r, g and b directly on the code range, so only the conversion and the
    // clamp remain.
    GroupToRgbLanes<false>(df, l, u, v, 255.0f, r, g, b);
    // Clamped here: the int32 to byte narrowing of some targets wraps values of
    // 32768..65535.
    const auto code = [df](VF c) ZYL_KERNEL_INLINE {
      // A value of 127.6 becomes 128 in the three-channel form and 127 in the four-channel form.
      // GroupToRgb8C3 and GroupToRgb8AC4 are the scalar counterparts used by Block.
      return ClampCode(df, kFourChannels ? TruncToInt32(df, c) : NearestToInt32(df, c), 255);
    };
    o0 = code(kSwap ? b : r);
    o1 = code(g);
    o2 = code(kSwap ? r : b);
  }
  static void Put(const Triple<int32_t>& rgb, uint8_t* out) {
    // Plain casts do not saturate, so the triple has to be within 0..255 already.
    cie::StoreRgb<kSwap>(out, static_cast<uint8_t>(rgb.c0), static_cast<uint8_t>(rgb.c1),
                         static_cast<uint8_t>(rgb.c2));
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    Put(kFourChannels ? luv::GroupToRgb8AC4(in[0], in[1], in[2])
                      : luv::GroupToRgb8C3(in[0], in[1], in[2]),
        out);
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    // Remaining pixels use one rule for both channel counts; only the groups distinguish three
    // channels from four.
    Put(luv::PixelToRgb8(in[0], in[1], in[2]), out);
  }
};

template <typename T>
struct Inverse16 : BlocksOf4 {
  // The zero test on L and the decoding constants need codes on the 0..65535 scale, where an
  // int16_t source of -32768 counts as zero lightness.
  static constexpr bool kOffset16s = true;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW lc, VW uc, VW vc, VW& o0, VW& o1, VW& o2) const {
    const hn::Rebind<float, DW> df;
    using VF = hn::Vec<decltype(df)>;
    const VF lf = hn::IfThenElse(hn::RebindMask(df, hn::Eq(lc, hn::Zero(dw))), hn::Set(df, 9e-5f),
                                 hn::ConvertTo(df, lc));
    const VF l = hn::Mul(lf, hn::Set(df, luv::kInvL16));
    const VF u =
        hn::Add(hn::Mul(hn::ConvertTo(df, uc), hn::Set(df, luv::kInvU16)), hn::Set(df, -134.0f));
    const VF v =
        hn::Add(hn::Mul(hn::ConvertTo(df, vc), hn::Set(df, luv::kInvV16)), hn::Set(df, -140.0f));
    VF r, g, b;
    // Scaled to 65535 with refined estimates, and then truncated for three and four channels
    // alike, unlike the 8-bit form, where the channel count chooses the rounding.
    GroupToRgbLanes<true>(df, l, u, v, 65535.0f, r, g, b);
    o0 = ClampCode(df, TruncToInt32(df, r), 65535);
    o1 = ClampCode(df, TruncToInt32(df, g), 65535);
    o2 = ClampCode(df, TruncToInt32(df, b), 65535);
  }
  static constexpr int32_t kOffset = std::is_signed_v<T> ? 32768 : 0;
  static void Put(const Triple<int32_t>& rgb, T* out) {
    cie::Store3(out, static_cast<T>(rgb.c0 - kOffset), static_cast<T>(rgb.c1 - kOffset),
                static_cast<T>(rgb.c2 - kOffset));
  }
  void Block(const T* in, T* out) const {
    // The addition is done in int32, so int16_t 32767 becomes 65535 without wrapping; Put
    // subtracts the same kOffset before it narrows.
    Put(luv::GroupToRgb16(LoadElement(in) + kOffset, LoadElement(in + 1) + kOffset,
                          LoadElement(in + 2) + kOffset),
        out);
  }
  void Tail(const T* in, T* out) const {
    Put(luv::PixelToRgb16(LoadElement(in) + kOffset, LoadElement(in + 1) + kOffset,
                          LoadElement(in + 2) + kOffset),
        out);
  }
};

using BgrToLuv32fC3Rule = ForwardFloat<true, luv::ForwardFloatC3>;
using RgbToLuv32fC3Rule = ForwardFloat<false, luv::ForwardFloatC3>;
using RgbToLuv32fAC4Rule = ForwardFloat<false, luv::ForwardFloatAC4>;
using BgrToLuv8uC3Rule = Forward8<true, BlocksOf4>;
using RgbToLuv8uC3Rule = Forward8<false, BlocksOf4>;
using RgbToLuv8uAC4Rule = Forward8<false, NoFinishingRun>;
using RgbToLuv16uC3Rule = Forward16<uint16_t, luv::Pixel16Rounded>;
using RgbToLuv16uAC4Rule = Forward16<uint16_t, luv::Pixel16Truncated>;
using RgbToLuv16sC3Rule = Forward16<int16_t, luv::Pixel16Rounded>;
using RgbToLuv16sAC4Rule = Forward16<int16_t, luv::Pixel16Rounded>;
using LuvToBgr8uC3Rule = Inverse8<true, false>;
using LuvToRgb8uC3Rule = Inverse8<false, false>;
using LuvToRgb8uAC4Rule = Inverse8<false, true>;

// Gives each rule an ordinary function with its own name, which the export list at the end refers
// to. The rules hold no data, so a fresh Rule() per row costs nothing; T has to match the pointer
// type of its Block and Tail.
#define ZYL_LUV_ROW(Name, kChannels, Rule, T)          \
  void Name(const T* src, T* dst, std::size_t width) { \
    RowInLanes32<kChannels>(Rule(), src, dst, width);  \
  }

ZYL_LUV_ROW(BgrToLuvRow32fC3, 3, BgrToLuv32fC3Rule, float)
ZYL_LUV_ROW(RgbToLuvRow32fC3, 3, RgbToLuv32fC3Rule, float)
ZYL_LUV_ROW(RgbToLuvRow32fAC4, 4, RgbToLuv32fAC4Rule, float)
ZYL_LUV_ROW(BgrToLuvRow8uC3, 3, BgrToLuv8uC3Rule, uint8_t)
ZYL_LUV_ROW(RgbToLuvRow8uC3, 3, RgbToLuv8uC3Rule, uint8_t)
ZYL_LUV_ROW(RgbToLuvRow8uAC4, 4, RgbToLuv8uAC4Rule, uint8_t)
ZYL_LUV_ROW(RgbToLuvRow16uC3, 3, RgbToLuv16uC3Rule, uint16_t)
ZYL_LUV_ROW(RgbToLuvRow16uAC4, 4, RgbToLuv16uAC4Rule, uint16_t)
ZYL_LUV_ROW(RgbToLuvRow16sC3, 3, RgbToLuv16sC3Rule, int16_t)
ZYL_LUV_ROW(RgbToLuvRow16sAC4, 4, RgbToLuv16sAC4Rule, int16_t)
ZYL_LUV_ROW(LuvToBgrRow32fC3, 3, InverseFloat<true>, float)
ZYL_LUV_ROW(LuvToRgbRow32fC3, 3, InverseFloat<false>, float)
ZYL_LUV_ROW(LuvToRgbRow32fAC4, 4, InverseFloatPixels, float)
ZYL_LUV_ROW(LuvToBgrRow8uC3, 3, LuvToBgr8uC3Rule, uint8_t)
ZYL_LUV_ROW(LuvToRgbRow8uC3, 3, LuvToRgb8uC3Rule, uint8_t)
ZYL_LUV_ROW(LuvToRgbRow8uAC4, 4, LuvToRgb8uAC4Rule, uint8_t)
ZYL_LUV_ROW(LuvToRgbRow16uC3, 3, Inverse16<uint16_t>, uint16_t)
ZYL_LUV_ROW(LuvToRgbRow16uAC4, 4, Inverse16<uint16_t>, uint16_t)
ZYL_LUV_ROW(LuvToRgbRow16sC3, 3, Inverse16<int16_t>, int16_t)
ZYL_LUV_ROW(LuvToRgbRow16sAC4, 4, Inverse16<int16_t>, int16_t)

#undef ZYL_LUV_ROW

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
// Ends the per-target region. The exports below are outside it and under HWY_ONCE, so they are
// compiled a single time however many targets are built.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "hue/hue_export.h"
#include "zylcc/hue.h"

namespace zyl {

// Each line ties a public name to a row function, whose channel count and element type have to
// agree with it. The last argument does not follow from the type alone: 8-bit entries use
// PixelsByBytes and 16-bit ones PixelsByElements, while float entries use PixelsByBytes except
// LUVToRGB_32f_AC4R.
ZYL_HUE_EXPORT(BGRToLUV_32f_C3R, float, float, BgrToLuvRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLUV_32f_C3R, float, float, RgbToLuvRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLUV_32f_AC4R, float, float, RgbToLuvRow32fAC4, PixelsByBytes)
ZYL_HUE_EXPORT(BGRToLUV_8u_C3R, uint8_t, uint8_t, BgrToLuvRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLUV_8u_C3R, uint8_t, uint8_t, RgbToLuvRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLUV_8u_AC4R, uint8_t, uint8_t, RgbToLuvRow8uAC4, PixelsByBytes)
ZYL_HUE_EXPORT(RGBToLUV_16u_C3R, uint16_t, uint16_t, RgbToLuvRow16uC3, PixelsByElements)
ZYL_HUE_EXPORT(RGBToLUV_16u_AC4R, uint16_t, uint16_t, RgbToLuvRow16uAC4, PixelsByElements)
ZYL_HUE_EXPORT(RGBToLUV_16s_C3R, int16_t, int16_t, RgbToLuvRow16sC3, PixelsByElements)
ZYL_HUE_EXPORT(RGBToLUV_16s_AC4R, int16_t, int16_t, RgbToLuvRow16sAC4, PixelsByElements)
ZYL_HUE_EXPORT(LUVToBGR_32f_C3R, float, float, LuvToBgrRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(LUVToRGB_32f_C3R, float, float, LuvToRgbRow32fC3, PixelsByBytes)
ZYL_HUE_EXPORT(LUVToRGB_32f_AC4R, float, float, LuvToRgbRow32fAC4, PixelsByElements)
ZYL_HUE_EXPORT(LUVToBGR_8u_C3R, uint8_t, uint8_t, LuvToBgrRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(LUVToRGB_8u_C3R, uint8_t, uint8_t, LuvToRgbRow8uC3, PixelsByBytes)
ZYL_HUE_EXPORT(LUVToRGB_8u_AC4R, uint8_t, uint8_t, LuvToRgbRow8uAC4, PixelsByBytes)
ZYL_HUE_EXPORT(LUVToRGB_16u_C3R, uint16_t, uint16_t, LuvToRgbRow16uC3, PixelsByElements)
ZYL_HUE_EXPORT(LUVToRGB_16u_AC4R, uint16_t, uint16_t, LuvToRgbRow16uAC4, PixelsByElements)
ZYL_HUE_EXPORT(LUVToRGB_16s_C3R, int16_t, int16_t, LuvToRgbRow16sC3, PixelsByElements)
ZYL_HUE_EXPORT(LUVToRGB_16s_AC4R, int16_t, int16_t, LuvToRgbRow16sAC4, PixelsByElements)

}  // namespace zyl
#endif  // HWY_ONCE
