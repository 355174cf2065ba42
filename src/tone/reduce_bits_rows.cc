// The vector rows of bit-depth reduction: plain rounding and Bayer ordered dither.
//
// Both treat a row as one run of samples (channels x width; AC4 rows too, their alpha lanes
// restored from the destination before the store) in float lanes: whole vectors of the widest
// width that fits, then single samples by the scalar rule of tone/reduce_bits.h, which gives the
// same values. Ordered dither takes each sample's threshold from a small table of the samples of
// a run of pixels: without noise the thresholds repeat every four pixels and the table is built
// once per row; with noise it is rebuilt for every run from the noise tables.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tone/reduce_bits_rows.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "frame/unaligned.h"
#include "tone/reduce_bits.h"
#include "tone/reduce_bits_rows.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;

// Lanes(DF) samples at p in the working domain (16s offset by 32768).
template <class P>
HWY_INLINE VF LoadDomain(DF df, const typename P::Src* p) {
  using S = typename P::Src;
  if constexpr (P::kFloatSource) {
    return hn::LoadU(df, p);
  } else {
    const DI di;
    const hn::Rebind<S, DF> ds;
    VI wide = hn::PromoteTo(di, hn::LoadU(ds, p));
    if constexpr (P::k16sSource) wide = hn::Add(wide, hn::Set(di, 32768));
    return hn::ConvertTo(df, wide);
  }
}

// Stores int32 results that lie in the destination's range (after the offset) as elements; the
// lanes where keep is set take the destination's own elements (the alpha of AC4 rows).
template <class P, class MD>
HWY_INLINE void StoreResults(VI t, typename P::Dst* p, bool alpha, MD keep) {
  using D = typename P::Dst;
  const hn::Rebind<D, DF> dd;
  auto out = hn::DemoteTo(dd, t);
  if (alpha) out = hn::IfThenElse(keep, hn::LoadU(dd, p), out);
  hn::StoreU(out, dd, p);
}

// The lanes of AC4 alpha (every fourth sample from a vector start at a multiple of 4).
template <class P>
HWY_INLINE auto AlphaLanes() {
  using D = typename P::Dst;
  const hn::Rebind<D, DF> dd;
  using TU = hwy::MakeUnsigned<D>;
  const hn::Rebind<TU, DF> du;
  const auto lane = hn::And(hn::Iota(du, 0), hn::Set(du, TU{3}));
  return hn::RebindMask(dd, hn::Eq(lane, hn::Set(du, TU{3})));
}

// Float lanes holding integers of magnitude below 2^22 as int32: adding 1.5 · 2^23 puts the
// integer in the low mantissa bits (exactly, in any rounding mode), which the subtraction of the
// constant's bits then reads out. Cheaper than a truncating conversion with its overflow repair.
// `minus` is subtracted on the way (the offset of int16 destinations).
HWY_INLINE VI IntegralToInt32(DF df, VF v, int32_t minus = 0) {
  const DI di;
  return hn::Sub(hn::BitCast(di, hn::Add(v, hn::Set(df, 12582912.0f))),
                 hn::Set(di, 0x4B400000 + minus));
}

// The saturating narrowing to the destination (StoreResults) limits integer sources' results,
// which are never negative, so their kernels skip the float clamps.

// Whether a float converts to int32 by truncation without the out-of-range result: |v| < 2^31
// (false for NaN). Where the rule's conversion yields -2^31 the stored result is the
// destination's minimum (a level of -2^31 steps stays negative after a step up and after the
// scale D, which is at least the number of level steps), so the kernels compute with the
// truncated float and put the minimum wherever a conversion would be out of range.
HWY_INLINE hn::Mask<DF> Converts(DF df, VF v) {
  return hn::Lt(hn::Abs(v), hn::Set(df, 2147483648.0f));
}

// The level q (working domain) as stored elements, P::Output on float lanes: truncated (after
// the scale D for float sources and 0.5 where the kernel rounds half up), limited to
// 0..kResultMax, shifted to a byte for 16-bit sources, offset for int16 destinations. `ok` is
// false where an earlier conversion of the rule was out of range.
template <class P>
HWY_INLINE VI OutputLanes(DF df, VF q, bool roundHalfUp, hn::Mask<DF> ok) {
  VF scaled = q;
  if constexpr (P::kFloatSource) scaled = hn::Mul(q, hn::Set(df, P::k8uDest ? 255.0f : 65535.0f));
  if (roundHalfUp) scaled = hn::Add(scaled, hn::Set(df, 0.5f));
  VF t = hn::Min(hn::Trunc(scaled), hn::Set(df, static_cast<float>(P::kResultMax)));
  if constexpr (P::kFloatSource) {
    t = hn::IfThenElseZero(hn::And(ok, Converts(df, scaled)), hn::Max(t, hn::Zero(df)));
  }
  if constexpr (P::kShiftToByte) t = hn::Trunc(hn::Mul(t, hn::Set(df, 0.00390625f)));
  return IntegralToInt32(df, t, P::k16sDest ? 32768 : 0);
}

// ---------------------------------------------------------------------------------------------
// Plain rounding: x normalised, k = trunc(x·L), q = k/L (one level up when the rest exceeds
// half a level), t = trunc(q·D) saturated.

template <class P>
void QuantizeRow(const typename P::Src* src, typename P::Dst* dst, const QuantizeRowArgs& a) {
  const DF df;
  const QuantizeParams c(a.levelSteps);
  const bool alpha = a.layout == kLayoutAC4;
  const std::size_t stride = a.layout == kLayoutC1 ? 1 : a.layout == kLayoutC3 ? 3 : 4;
  const std::size_t n = stride * static_cast<std::size_t>(a.width);
  const std::size_t lanes = hn::Lanes(df);
  const auto keep = AlphaLanes<P>();
  const VF lf = hn::Set(df, c.lf), inv = hn::Set(df, c.inv), half = hn::Set(df, c.half);
  const VF scale = hn::Set(df, P::k8uSource ? 0.003921569f : 1.5259022e-5f);
  const VF outScale = hn::Set(df, P::kQuantizeScale);
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    VF x = LoadDomain<P>(df, src + i);
    if constexpr (!P::kFloatSource) x = hn::Mul(x, scale);
    const VF r = hn::Mul(x, lf);
    VF q = hn::Mul(hn::Trunc(r), inv);
    q = hn::IfThenElse(hn::Gt(hn::Sub(x, q), half), hn::Add(inv, q), q);
    const VF p = hn::Mul(q, outScale);
    VF t = hn::Trunc(p);
    if constexpr (P::kFloatSource) {
      t = hn::Min(hn::Max(t, hn::Zero(df)), outScale);
      t = hn::IfThenElseZero(hn::And(Converts(df, r), Converts(df, p)), t);
    }
    StoreResults<P>(IntegralToInt32(df, t, P::k16sDest ? 32768 : 0), dst + i, alpha, keep);
  }
  for (; i < n; ++i) {
    if (alpha && (i & 3) == 3) continue;
    StoreElement(dst + i, QuantizeSample<P>(LoadElement(src + i), c));
  }
}

// ---------------------------------------------------------------------------------------------
// Ordered dither.

// Pixels per run of the threshold table: a multiple of 4 (the matrix period) and of the float
// lanes, so every vector of a run starts on a sample index that is a multiple of its lane count.
constexpr int kRunPixels = 64;

template <class P, bool kNoise>
void BayerRow(const typename P::Src* src, typename P::Dst* dst, const BayerRowArgs& a) {
  const DF df;
  const bool alpha = a.layout == kLayoutAC4;
  const int stride = a.layout == kLayoutC1 ? 1 : a.layout == kLayoutC3 ? 3 : 4;
  const std::size_t lanes = hn::Lanes(df);
  const auto keep = AlphaLanes<P>();
  const VF step = hn::Set(df, a.levelStep), scale = hn::Set(df, a.levelScale);
  HWY_ALIGN float thr[kRunPixels * 4];
  float fractions[4];
  for (int j = 0; j < 4; ++j) fractions[j] = BayerFraction(a.row, j);
  // The row's fractions repeated over a vector (a run's vectors start at multiples of 4 pixels),
  // and the noise rows' thresholds per pixel before they are spread over the channels.
  HWY_ALIGN float fractionLanes[hn::MaxLanes(DF())];
  for (std::size_t j = 0; j < hn::MaxLanes(df); ++j) fractionLanes[j] = fractions[j & 3];
  HWY_ALIGN float thrPixels[kRunPixels];
  if constexpr (!kNoise) {
    for (int x = 0; x < kRunPixels; ++x) {
      const float t = a.levelStep * fractions[x & 3];  // BayerThreshold
      for (int ch = 0; ch < stride; ++ch) thr[x * stride + ch] = t;
    }
  }
  for (int x0 = 0; x0 < a.width; x0 += kRunPixels) {
    const int pixels = a.width - x0 < kRunPixels ? a.width - x0 : kRunPixels;
    if constexpr (kNoise) {
      // BayerNoiseThreshold of each pixel, whole vectors of pixels at a time: the offsets of a
      // run lie together in their table (a run never wraps it: 1024 is a multiple of the run),
      // the thresholds are gathered. Then spread over the channels.
      float* pixelThr = stride == 1 ? thr : thrPixels;
      int x = 0;
      const DI di;
      const hn::Rebind<int16_t, DF> d16;
      const VI rowBase = hn::Set(di, 2 * a.row + x0);
      for (; x + static_cast<int>(lanes) <= pixels; x += static_cast<int>(lanes)) {
        const VI offsets = hn::PromoteTo(di, hn::LoadU(d16, a.noiseOffsets + ((x0 + x) & 1023)));
        const VI index = hn::And(hn::Add(hn::Add(offsets, rowBase), hn::Iota(di, x)),
                                 hn::Set(di, 1023));
        const VF sum = hn::Add(hn::Load(df, fractionLanes), hn::GatherIndex(df, a.noiseThresholds,
                                                                            index));
        hn::Store(hn::Mul(step, sum), df, pixelThr + x);
      }
      for (; x < pixels; ++x) {
        pixelThr[x] = a.levelStep * (fractions[x & 3] + NoiseThreshold(a.noiseThresholds,
                                                                       a.noiseOffsets, 2 * a.row,
                                                                       x0 + x));
      }
      if (stride != 1) {
        for (int p = 0; p < pixels; ++p) {
          for (int ch = 0; ch < stride; ++ch) thr[p * stride + ch] = pixelThr[p];
        }
      }
    }
    const typename P::Src* s = src + static_cast<std::ptrdiff_t>(x0) * stride;
    typename P::Dst* d = dst + static_cast<std::ptrdiff_t>(x0) * stride;
    const std::size_t n = static_cast<std::size_t>(pixels) * stride;
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
      const VF v = LoadDomain<P>(df, s + i);
      const VF r = hn::Mul(v, scale);
      VF q = hn::Mul(step, hn::Trunc(r));
      q = hn::IfThenElse(hn::Gt(hn::Sub(v, q), hn::Load(df, thr + i)), hn::Add(q, step), q);
      StoreResults<P>(OutputLanes<P>(df, q, a.roundHalfUp, Converts(df, r)), d + i, alpha, keep);
    }
    for (; i < n; ++i) {
      if (alpha && (i & 3) == 3) continue;
      StoreElement(d + i, BayerSample<P>(P::Domain(LoadElement(s + i)), thr[i], a.levelStep,
                                         a.levelScale, a.roundHalfUp));
    }
  }
}

}  // namespace

// Named entry points per type pair for the dispatch tables.
#define ZYL_REDUCE_ROWS(types, S, D)                                                     \
  void QuantizeRow_##types(const S* src, D* dst, const QuantizeRowArgs& a) {            \
    QuantizeRow<ReducePair<S, D>>(src, dst, a);                                          \
  }                                                                                      \
  void BayerRow_##types(const S* src, D* dst, const BayerRowArgs& a) {                  \
    BayerRow<ReducePair<S, D>, false>(src, dst, a);                                      \
  }                                                                                      \
  void BayerNoiseRow_##types(const S* src, D* dst, const BayerRowArgs& a) {             \
    BayerRow<ReducePair<S, D>, true>(src, dst, a);                                       \
  }
ZYL_FOR_EACH_REDUCE_PAIR(ZYL_REDUCE_ROWS)
#undef ZYL_REDUCE_ROWS

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/dispatch.h"

namespace zyl {

#define ZYL_REDUCE_ROWS(types, S, D)                                        \
  HWY_EXPORT(QuantizeRow_##types);                                          \
  HWY_EXPORT(BayerRow_##types);                                             \
  HWY_EXPORT(BayerNoiseRow_##types);                                        \
  template <>                                                               \
  QuantizeRowFn<S, D> QuantizeRowKernel<S, D>() {                           \
    return ZYL_DISPATCH(QuantizeRow_##types);                               \
  }                                                                         \
  template <>                                                               \
  BayerRowFn<S, D> BayerRowKernel<S, D>(bool noise) {                       \
    return noise ? ZYL_DISPATCH(BayerNoiseRow_##types) : ZYL_DISPATCH(BayerRow_##types); \
  }
ZYL_FOR_EACH_REDUCE_PAIR(ZYL_REDUCE_ROWS)
#undef ZYL_REDUCE_ROWS

}  // namespace zyl
#endif  // HWY_ONCE
