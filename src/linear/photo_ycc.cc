// RGB to Photo YCC and back: 8-bit, 16-bit unsigned and signed, float; three channels or four
// with alpha (channel 3 of the destination kept). The rules compute in 32-bit lanes
// (simd/lanes32-inl.h), except the 8-bit forward blocks, whose every value fits 16-bit lanes;
// each export checks its pointers and size, turns byte steps into element steps and loops the
// rows.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/photo_ycc.cc"
#include "linear/photo_ycc.h"

#include "frame/saturate.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lanes32-inl.h"
#include "simd/lanes32.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using C = PhotoYccCoefficients;

template <class D>
HWY_INLINE hn::Vec<D> K(D d, float c) {
  return hn::Set(d, c);
}

// Float luma (R·0.299 + G·0.587) + B·0.114 on float lanes.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF Luma(DF df, VF r, VF g, VF b) {
  return hn::Add(hn::Add(hn::Mul(r, K(df, C::kYR)), hn::Mul(g, K(df, C::kYG))),
                 hn::Mul(b, K(df, C::kYB)));
}

// ---- RGB to Photo YCC ---------------------------------------------------------------------------

struct ForwardFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF r, VF g, VF b, VF& y, VF& c1, VF& c2) const {
    const VF l = Luma(df, r, g, b);
    y = hn::Mul(l, K(df, C::kLuma));
    c1 = hn::Add(hn::Mul(hn::Sub(b, l), K(df, C::kC1)), K(df, C::kC1Offset));
    c2 = hn::Add(hn::Mul(hn::Sub(r, l), K(df, C::kC2Float)), K(df, C::kC2Offset));
  }
  void Block(const float* in, float* out) const {
    PutTriple(RgbToYccFloat(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// The 16-bit block rule on 0..65535 channels in int32 lanes.
struct Forward16Vector {
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW r, VW g, VW b, VW& y, VW& c1, VW& c2) const {
    const hn::Rebind<float, DW> df;
    const auto fr = hn::ConvertTo(df, r), fb = hn::ConvertTo(df, b);
    const auto l = Luma(df, fr, hn::ConvertTo(df, g), fb);
    (void)dw;
    y = hn::NearestInt(hn::Mul(l, K(df, C::kLuma)));
    c1 = hn::NearestInt(hn::Add(hn::Mul(hn::Sub(fb, l), K(df, C::kC1)), K(df, C::kC1Offset16)));
    c2 = hn::NearestInt(hn::Add(hn::Mul(hn::Sub(fr, l), K(df, C::kC2)), K(df, C::kC2Offset16)));
  }
};

struct Forward16u : Forward16Vector, BlocksOf4 {
  static constexpr bool kOffset16s = false;
  void Block(const uint16_t* in, uint16_t* out) const {
    PutTriple(RgbToYcc16Block(in[0], in[1], in[2]), out, Saturating<uint16_t>());
  }
  void Tail(const uint16_t* in, uint16_t* out) const {
    PutTriple(RgbToYcc16uTail(in[0], in[1], in[2]), out, Wrapping<uint16_t>());
  }
};

struct Forward16s : Forward16Vector, BlocksOf4 {
  static constexpr bool kOffset16s = true;
  void Block(const int16_t* in, int16_t* out) const {
    PutTriple(RgbToYcc16Block(in[0] + 32768, in[1] + 32768, in[2] + 32768), out,
              SaturatingOffset16s());
  }
  void Tail(const int16_t* in, int16_t* out) const {
    PutTriple(RgbToYcc16sTail(in[0] + 32768, in[1] + 32768, in[2] + 32768), out,
              WrappingOffset16s());
  }
};

// The 8-bit single-pixel forms; the vector blocks are Forward8Bytes below.
struct Forward8 : BlocksOf8Or4 {
  void Block(const uint8_t* in, uint8_t* out) const {
    PutTriple(RgbToYcc8Block(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    PutTriple(RgbToYcc8Tail(in[0], in[1], in[2]), out, Wrapping<uint8_t>());
  }
};

// The 8-bit block rule in 16-bit lanes, on the even- and the odd-numbered pixels in place. Every
// value of the rule fits 16 bits: a product w·x with x = 256·(channel) has floor(w·x / 65536) =
// floor(w·channel / 256), the unsigned high half; Yv stays below 16384, 64B - Yv and 64R - Yv
// lie within ±16384, so their products with 1789 and 2178 are signed high halves. Half as many
// lanes as the 32-bit form, and no widening to four parts.
template <class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void Forward8Bytes(D8 d8, V8 r, V8 g, V8 b, V8& y, V8& c1, V8& c2) {
  const hn::Repartition<uint16_t, D8> du;
  const hn::Repartition<int16_t, D8> di;
  using VU = hn::Vec<decltype(du)>;
  using VI = hn::Vec<decltype(di)>;
  const auto ku = [du](int32_t c) { return hn::Set(du, static_cast<uint16_t>(c)); };
  const auto ki = [di](int32_t c) { return hn::Set(di, static_cast<int16_t>(c)); };
  // r256, g256, b256: the channels times 256, one pixel per 16-bit lane.
  const auto half = [&](VU r256, VU g256, VU b256, VI& yo, VI& c1o, VI& c2o) ZYL_KERNEL_INLINE {
    const VU yv = hn::Add(hn::Add(hn::MulHigh(r256, ku(C::kYR14)), hn::MulHigh(g256, ku(C::kYG14))),
                          hn::MulHigh(b256, ku(C::kYB14)));
    yo = hn::BitCast(di, hn::ShiftRight<2>(hn::MulHigh(yv, ku(C::kLuma12))));
    const VI yi = hn::BitCast(di, yv);
    const VI b64 = hn::BitCast(di, hn::ShiftRight<2>(b256));
    const VI r64 = hn::BitCast(di, hn::ShiftRight<2>(r256));
    c1o = hn::ShiftRight<2>(
        hn::Add(hn::MulHigh(hn::Sub(b64, yi), ki(C::kC1_12)), ki(4 * C::kC1Offset8)));
    c2o = hn::ShiftRight<2>(
        hn::Add(hn::MulHigh(hn::Sub(r64, yi), ki(C::kC2_12)), ki(4 * C::kC2Offset8)));
  };
  VI ye, c1e, c2e, yo, c1o, c2o;
  half(EvenBytesTimes256(d8, r), EvenBytesTimes256(d8, g), EvenBytesTimes256(d8, b), ye, c1e, c2e);
  half(OddBytesTimes256(d8, r), OddBytesTimes256(d8, g), OddBytesTimes256(d8, b), yo, c1o, c2o);
  y = MergeEvenOddSaturated(d8, ye, yo);
  c1 = MergeEvenOddSaturated(d8, c1e, c1o);
  c2 = MergeEvenOddSaturated(d8, c2e, c2o);
}

// 8-bit pixel-order rows: the block region (Forward8's plan) in byte vectors of the 16-bit-lane
// form while at least 16 pixels remain in it, its last pixels by Forward8::Block, the rest of the
// row by Forward8::Tail.
template <int kChannels>
HWY_INLINE void RgbToYccRow8uBytes(const uint8_t* src, uint8_t* dst, std::size_t width) {
  const Forward8 rule;
  const std::size_t blockEnd = Forward8::BlockEnd<kChannels>(width);
  std::size_t x = 0;
  auto kernel = [&](auto d8, std::size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, y, c1, c2;
    LoadChannels3<kChannels>(d8, src + kChannels * i, r, g, b);
    Forward8Bytes(d8, r, g, b, y, c1, c2);
    StoreChannels3<kChannels>(d8, y, c1, c2, dst + kChannels * i);
  };
  ForEachBlock<16>(hn::ScalableTag<uint8_t>(), x, blockEnd, kernel);
  for (; x < blockEnd; ++x) rule.Block(src + kChannels * x, dst + kChannels * x);
  for (; x < width; ++x) rule.Tail(src + kChannels * x, dst + kChannels * x);
}

void RgbToYccRow8uC3(const uint8_t* src, uint8_t* dst, std::size_t width) {
  RgbToYccRow8uBytes<3>(src, dst, width);
}
void RgbToYccRow8uAC4(const uint8_t* src, uint8_t* dst, std::size_t width) {
  RgbToYccRow8uBytes<4>(src, dst, width);
}

// ---- Photo YCC to RGB ---------------------------------------------------------------------------

struct InverseFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF y, VF c1, VF c2, VF& r, VF& g, VF& b) const {
    const VF l = hn::Mul(K(df, C::kInvLuma), y);
    const VF d2 = hn::Mul(hn::Sub(c2, K(df, C::kC2Offset)), K(df, C::kInvC2));
    const VF d1 = hn::Mul(K(df, C::kInvC1), hn::Sub(c1, K(df, C::kC1Offset)));
    r = ClampToUnit(df, hn::Add(l, d2));
    g = ClampToUnit(df,
                    hn::Sub(hn::Sub(l, hn::Mul(d1, K(df, C::kGc1))), hn::Mul(d2, K(df, C::kGc2))));
    b = ClampToUnit(df, hn::Add(l, d1));
  }
  void Block(const float* in, float* out) const {
    PutTriple(YccToRgbFloat(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// The float model on offset chroma: round(L + c2), round((L - c1·0.194) - c2·0.509),
// round(L + c1), with `Round` the conversion to int32 (current mode, or truncation).
template <class DW, class VW, class Round>
HWY_INLINE void InverseModel(DW dw, VW y, VW c1, VW c2, VW& r, VW& g, VW& b, Round round) {
  const hn::Rebind<float, DW> df;
  const auto a = hn::ConvertTo(df, hn::Sub(c1, hn::Set(dw, 40092)));
  const auto d = hn::ConvertTo(df, hn::Sub(c2, hn::Set(dw, 35209)));
  const auto l = hn::Mul(hn::ConvertTo(df, y), K(df, C::kInvLuma));
  const auto d1 = hn::Mul(a, K(df, C::kInvC1));
  const auto d2 = hn::Mul(d, K(df, C::kInvC2));
  r = round(hn::Add(l, d2));
  g = round(hn::Sub(hn::Sub(l, hn::Mul(d1, K(df, C::kGc1))), hn::Mul(d2, K(df, C::kGc2))));
  b = round(hn::Add(l, d1));
}

struct Inverse16s : NoFinishingRun {
  static constexpr bool kOffset16s = true;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW y, VW c1, VW c2, VW& r, VW& g, VW& b) const {
    InverseModel(dw, y, c1, c2, r, g, b,
                 [dw](auto v) ZYL_KERNEL_INLINE { return hn::ConvertTo(dw, v); });
  }
  void Block(const int16_t* in, int16_t* out) const {
    PutTriple(YccToRgb16s(in[0] + 32768, in[1] + 32768, in[2] + 32768), out, SaturatingOffset16s());
  }
  void Tail(const int16_t* in, int16_t* out) const { Block(in, out); }
};

struct Inverse16u : BlocksOf4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW y, VW c1, VW c2, VW& r, VW& g, VW& b) const {
    InverseModel(dw, y, c1, c2, r, g, b,
                 [](auto v) ZYL_KERNEL_INLINE { return hn::NearestInt(v); });
  }
  void Block(const uint16_t* in, uint16_t* out) const {
    PutTriple(YccToRgb16uBlock(in[0], in[1], in[2]), out, Saturating<uint16_t>());
  }
  void Tail(const uint16_t* in, uint16_t* out) const {
    PutTriple(YccToRgb16uTail(in[0], in[1], in[2]), out, Wrapping<uint16_t>());
  }
};

struct Inverse8 : BlocksOf8Or4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW y, VW c1, VW c2, VW& r, VW& g, VW& b) const {
    const auto k = [dw](int32_t c) { return hn::Set(dw, c); };
    const VW l = hn::ShiftRight<8>(hn::Mul(y, k(5563)));
    const VW t1 = hn::ShiftRight<9>(hn::Mul(hn::Sub(c1, k(156)), k(18168)));
    const VW t2 = hn::ShiftRight<9>(hn::Mul(hn::Sub(c2, k(137)), k(14921)));
    r = hn::ShiftRight<4>(hn::Add(l, t2));
    b = hn::ShiftRight<4>(hn::Add(l, t1));
    g = hn::ShiftRight<3>(
        hn::Add(hn::Add(hn::ShiftRight<1>(l), hn::ShiftRight<16>(hn::Mul(t1, k(-6357)))),
                hn::ShiftRight<16>(hn::Mul(t2, k(-16679)))));
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    PutTriple(YccToRgb8Block(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    PutTriple(YccToRgb8Tail(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
};

// One row kernel per element type, rule and channel count.
ZYL_LANES32_ROWS(RgbToYccRow16u, Forward16u, uint16_t)
ZYL_LANES32_ROWS(RgbToYccRow16s, Forward16s, int16_t)
ZYL_LANES32_ROWS(RgbToYccRow32f, ForwardFloat, float)
ZYL_LANES32_ROWS(YccToRgbRow8u, Inverse8, uint8_t)
ZYL_LANES32_ROWS(YccToRgbRow16u, Inverse16u, uint16_t)
ZYL_LANES32_ROWS(YccToRgbRow16s, Inverse16s, int16_t)
ZYL_LANES32_ROWS(YccToRgbRow32f, InverseFloat, float)

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/lanes32.h"
#include "zylcc/linear.h"

namespace zyl {

ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_8u_C3R, uint8_t, RgbToYccRow8uC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_8u_AC4R, uint8_t, RgbToYccRow8uAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_16u_C3R, uint16_t, RgbToYccRow16uC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_16u_AC4R, uint16_t, RgbToYccRow16uAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_16s_C3R, int16_t, RgbToYccRow16sC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_16s_AC4R, int16_t, RgbToYccRow16sAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_32f_C3R, float, RgbToYccRow32fC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToYCC_32f_AC4R, float, RgbToYccRow32fAC4)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_8u_C3R, uint8_t, YccToRgbRow8uC3)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_8u_AC4R, uint8_t, YccToRgbRow8uAC4)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_16u_C3R, uint16_t, YccToRgbRow16uC3)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_16u_AC4R, uint16_t, YccToRgbRow16uAC4)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_16s_C3R, int16_t, YccToRgbRow16sC3)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_16s_AC4R, int16_t, YccToRgbRow16sAC4)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_32f_C3R, float, YccToRgbRow32fC3)
ZYL_ELEMENT_ROWS_EXPORT(YCCToRGB_32f_AC4R, float, YccToRgbRow32fAC4)

}  // namespace zyl
#endif  // HWY_ONCE
