// The vector rows of bit-depth reduction: plain rounding and Bayer ordered dither.
//
// Both treat a row as one run of samples (channels x width; AC4 rows too, their alpha lanes
// restored from the destination before the store) in float lanes: whole vectors of the widest
// width that fits, then single samples by the scalar rule of tone/reduce_bits.h, which gives the
// same values. Ordered dither takes each sample's threshold from a small table of the samples of
// a run of pixels: without noise the thresholds repeat every four pixels and the table is built
// once per row; with noise it is rebuilt for every run from the noise tables.
//
// Plain rounding to bytes at 256 levels has shortcuts that give the same bytes when the caller's
// MXCSR rounds to nearest (the float sequence follows the rounding mode): 16-bit samples take an
// integer form in 16-bit lanes, bytes are copied, and float samples in [0, 1] skip the second
// multiply and truncation. Every other case runs the whole sequence.
#include <cstring>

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

// The float sequence on one vector of samples x (normalised), as int32 results in the
// destination's range (after the offset of int16 destinations).
struct QuantizeLanesParams {
  VF lf, inv, half, outScale;
  explicit QuantizeLanesParams(DF df, const QuantizeParams& c, float scale)
      : lf(hn::Set(df, c.lf)), inv(hn::Set(df, c.inv)), half(hn::Set(df, c.half)),
        outScale(hn::Set(df, scale)) {}
};

template <class P>
HWY_INLINE VI QuantizeLanes(DF df, VF x, const QuantizeLanesParams& c) {
  const VF r = hn::Mul(x, c.lf);
  VF q = hn::Mul(hn::Trunc(r), c.inv);
  q = hn::IfThenElse(hn::Gt(hn::Sub(x, q), c.half), hn::Add(c.inv, q), q);
  const VF p = hn::Mul(q, c.outScale);
  VF t = hn::Trunc(p);
  if constexpr (P::kFloatSource) {
    // Where r or p does not convert the rule's result is the minimum (see Converts); a negative
    // r or p gives it through the clamp at 0 as well, so only the positive side needs the test,
    // on the larger of the two (NaN in r makes p NaN, and the test false).
    t = hn::Min(hn::Max(t, hn::Zero(df)), c.outScale);
    t = hn::IfThenElseZero(hn::Lt(hn::Max(r, p), hn::Set(df, 2147483648.0f)), t);
  }
  return IntegralToInt32(df, t, P::k16sDest ? 32768 : 0);
}

// The normalised samples at p (float samples as they are).
template <class P>
HWY_INLINE VF LoadNormalised(DF df, const typename P::Src* p) {
  VF x = LoadDomain<P>(df, p);
  if constexpr (!P::kFloatSource) x = hn::Mul(x, hn::Set(df, P::k8uSource ? 0.003921569f : 1.5259022e-5f));
  return x;
}

// The samples of a row of plain rounding: channels x width (AC4 rows with their alpha lanes).
inline std::size_t RowSamples(const QuantizeRowArgs& a) {
  const std::size_t stride = a.layout == kLayoutC1 ? 1 : a.layout == kLayoutC3 ? 3 : 4;
  return stride * static_cast<std::size_t>(a.width);
}

// Plain rounding of the row's samples from `from` on by the whole sequence: vectors, then the
// tail by the scalar rule.
// What the plain-rounding rows of a type pair need of a row: the rule's constants (scalar and in
// lanes), the samples and the AC4 alpha lanes.
template <class P>
struct QuantizeRowSetup {
  QuantizeParams c;
  bool alpha;
  std::size_t n, lanes;
  decltype(AlphaLanes<P>()) keep;
  QuantizeLanesParams lanesParams;
  QuantizeRowSetup(DF df, const QuantizeRowArgs& a)
      : c(a.levelSteps), alpha(a.layout == kLayoutAC4), n(RowSamples(a)), lanes(hn::Lanes(df)),
        keep(AlphaLanes<P>()), lanesParams(df, c, P::kQuantizeScale) {}
};

template <class P>
void QuantizeRowFrom(const typename P::Src* src, typename P::Dst* dst, const QuantizeRowArgs& a,
                     std::size_t from) {
  const DF df;
  const QuantizeRowSetup<P> r(df, a);
  std::size_t i = from;
  for (; i + r.lanes <= r.n; i += r.lanes) {
    const VF x = LoadNormalised<P>(df, src + i);
    StoreResults<P>(QuantizeLanes<P>(df, x, r.lanesParams), dst + i, r.alpha, r.keep);
  }
  for (; i < r.n; ++i) {
    if (r.alpha && (i & 3) == 3) continue;
    StoreElement(dst + i, QuantizeSample<P>(LoadElement(src + i), r.c));
  }
}

template <class P>
void QuantizeRow(const typename P::Src* src, typename P::Dst* dst, const QuantizeRowArgs& a) {
  QuantizeRowFrom<P>(src, dst, a, 0);
}

// Plain rounding of float samples to bytes at 256 levels (L = D = 255), rounding to nearest. For
// x in [0, 1] the level k = trunc(x·255) lies in 0..255, and the scale by D after q = k·(1/255)
// or q = 1/255 + k·(1/255) truncates back to k or k + 1 for every k (the tests check all k), so
// the stored byte is k plus the step up: the second multiply and truncation are skipped. Four
// vectors at a time; where one of their samples lies outside [0, 1] (or is NaN), they take the
// whole sequence.
void QuantizeFloatToByteAt256Row(const float* src, uint8_t* dst, const QuantizeRowArgs& a) {
  using P = ReducePair<float, uint8_t>;
  const DF df;
  const hn::RebindToUnsigned<DF> du;
  const QuantizeRowSetup<P> r(df, a);
  const bool alpha = r.alpha;
  const std::size_t n = r.n, lanes = r.lanes;
  const auto keep = r.keep;
  const QuantizeLanesParams& lanesParams = r.lanesParams;
  const VF one = hn::Set(df, 1.0f);
  // 1.5 · 2^23 puts the byte k + step in the low byte of the sum's bits (IntegralToInt32).
  const VF magic = hn::Set(df, 12582912.0f);
  // Samples in [+0, 1] are the float bit patterns up to that of 1.0 read as unsigned integers.
  const auto unitBits = hn::Set(du, 0x3F800000u);
  // Four vectors' bytes in one vector; AC4 alpha every fourth byte (groups start at multiples
  // of 4).
  const hn::Repartition<uint16_t, decltype(du)> dw;
  const hn::Repartition<uint8_t, decltype(du)> dq;
  const auto keepQuad =
      hn::Eq(hn::And(hn::Iota(dq, 0), hn::Set(dq, uint8_t{3})), hn::Set(dq, uint8_t{3}));
  std::size_t i = 0;
  for (; i + 4 * lanes <= n; i += 4 * lanes) {
    VF x[4];
    for (int j = 0; j < 4; ++j) x[j] = hn::LoadU(df, src + i + j * lanes);
    const auto largest = hn::Max(hn::Max(hn::BitCast(du, x[0]), hn::BitCast(du, x[1])),
                                 hn::Max(hn::BitCast(du, x[2]), hn::BitCast(du, x[3])));
    if (hn::AllTrue(du, hn::Eq(hn::Min(largest, unitBits), largest))) {
      hn::Vec<decltype(du)> bits[4];
      for (int j = 0; j < 4; ++j) {
        VF k = hn::Trunc(hn::Mul(x[j], lanesParams.lf));
        const VF q = hn::Mul(k, lanesParams.inv);
        k = hn::IfThenElse(hn::Gt(hn::Sub(x[j], q), lanesParams.half), hn::Add(k, one), k);
        bits[j] = hn::BitCast(du, hn::Add(k, magic));
      }
      // The low bytes of the four vectors, in order, as one vector of bytes.
      const auto low01 = hn::ConcatEven(dw, hn::BitCast(dw, bits[1]), hn::BitCast(dw, bits[0]));
      const auto low23 = hn::ConcatEven(dw, hn::BitCast(dw, bits[3]), hn::BitCast(dw, bits[2]));
      auto bytes = hn::ConcatEven(dq, hn::BitCast(dq, low23), hn::BitCast(dq, low01));
      if (alpha) bytes = hn::IfThenElse(keepQuad, hn::LoadU(dq, dst + i), bytes);
      hn::StoreU(bytes, dq, dst + i);
    } else {
      for (int j = 0; j < 4; ++j) {
        StoreResults<P>(QuantizeLanes<P>(df, x[j], lanesParams), dst + i + j * lanes, alpha, keep);
      }
    }
  }
  QuantizeRowFrom<P>(src, dst, a, i);
}

// Plain rounding of bytes at 256 levels gives every byte back (the tests check all 256 in every
// rounding mode): a copy, AC4 alpha kept.
void QuantizeBytesAt256Row(const uint8_t* src, uint8_t* dst, const QuantizeRowArgs& a) {
  const hn::ScalableTag<uint8_t> db;
  const std::size_t n = RowSamples(a);
  if (a.layout != kLayoutAC4) {
    std::memmove(dst, src, n);
    return;
  }
  const std::size_t lanes = hn::Lanes(db);
  const auto keep = hn::Eq(hn::And(hn::Iota(db, 0), hn::Set(db, uint8_t{3})), hn::Set(db, uint8_t{3}));
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    hn::StoreU(hn::IfThenElse(keep, hn::LoadU(db, dst + i), hn::LoadU(db, src + i)), db, dst + i);
  }
  for (; i < n; ++i) {
    if ((i & 3) != 3) dst[i] = src[i];
  }
}

// Plain rounding of 16-bit samples to bytes at 256 levels, rounding to nearest: the integer form
// QuantizeWordToByteAt256 in 16-bit lanes, (s·255 + 32767) / 65535 = ((s·65281 >> 16) + 128) >> 8
// for every s (65281 = 65536 - 255; the sum stays below 2^16). The result is the sum's high byte,
// so two vectors of words give one vector of bytes by their odd bytes. The tail samples take the
// scalar form.
template <class P>
void QuantizeWordsToBytesRow(const typename P::Src* src, uint8_t* dst, const QuantizeRowArgs& a) {
  static_assert(P::kShiftToByte, "16-bit samples to bytes");
  const hn::ScalableTag<uint16_t> dw;
  const hn::Repartition<typename P::Src, decltype(dw)> ds;
  const hn::Repartition<uint8_t, decltype(dw)> db;
  const bool alpha = a.layout == kLayoutAC4;
  const std::size_t n = RowSamples(a);
  const std::size_t lanes = hn::Lanes(dw);
  // 16s samples offset by 32768: their sign bit flipped.
  const auto offset = hn::Set(dw, static_cast<uint16_t>(P::k16sSource ? 0x8000 : 0));
  const auto factor = hn::Set(dw, uint16_t{65281});
  const auto half = hn::Set(dw, uint16_t{128});
  const auto sums = [&](std::size_t at) {
    const auto words = hn::Xor(hn::BitCast(dw, hn::LoadU(ds, src + at)), offset);
    return hn::BitCast(db, hn::Add(hn::MulHigh(words, factor), half));
  };
  // AC4: every fourth byte from a vector start (a multiple of 4) is the destination's own.
  const auto keep = hn::Eq(hn::And(hn::Iota(db, 0), hn::Set(db, uint8_t{3})), hn::Set(db, uint8_t{3}));
  std::size_t i = 0;
  for (; i + 2 * lanes <= n; i += 2 * lanes) {
    auto out = hn::ConcatOdd(db, sums(i + lanes), sums(i));
    if (alpha) out = hn::IfThenElse(keep, hn::LoadU(db, dst + i), out);
    hn::StoreU(out, db, dst + i);
  }
  for (; i < n; ++i) {
    if (alpha && (i & 3) == 3) continue;
    dst[i] = QuantizeWordToByteAt256(static_cast<uint32_t>(P::Domain(src[i])));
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

void QuantizeWordsToBytesRow_16u8u(const uint16_t* src, uint8_t* dst, const QuantizeRowArgs& a) {
  QuantizeWordsToBytesRow<ReducePair<uint16_t, uint8_t>>(src, dst, a);
}
void QuantizeWordsToBytesRow_16s8u(const int16_t* src, uint8_t* dst, const QuantizeRowArgs& a) {
  QuantizeWordsToBytesRow<ReducePair<int16_t, uint8_t>>(src, dst, a);
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <type_traits>

#include "simd/dispatch.h"

namespace zyl {
namespace {

HWY_EXPORT(QuantizeWordsToBytesRow_16u8u);
HWY_EXPORT(QuantizeWordsToBytesRow_16s8u);
HWY_EXPORT(QuantizeFloatToByteAt256Row);
HWY_EXPORT(QuantizeBytesAt256Row);

// The integer shortcut of plain rounding for a type pair, level count and rounding mode, or null
// where the float rows run.
template <typename S, typename D>
QuantizeRowFn<S, D> QuantizeShortcut(int32_t levelSteps, bool nearest) {
  if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, uint16_t>) {
    if (nearest && levelSteps == 255) return ZYL_DISPATCH(QuantizeWordsToBytesRow_16u8u);
  } else if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, int16_t>) {
    if (nearest && levelSteps == 255) return ZYL_DISPATCH(QuantizeWordsToBytesRow_16s8u);
  } else if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, float>) {
    if (nearest && levelSteps == 255) return ZYL_DISPATCH(QuantizeFloatToByteAt256Row);
  } else if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, uint8_t>) {
    if (nearest && levelSteps == 255) return ZYL_DISPATCH(QuantizeBytesAt256Row);
  }
  (void)levelSteps;
  (void)nearest;
  return nullptr;
}

}  // namespace

#define ZYL_REDUCE_ROWS(types, S, D)                                        \
  HWY_EXPORT(QuantizeRow_##types);                                          \
  HWY_EXPORT(BayerRow_##types);                                             \
  HWY_EXPORT(BayerNoiseRow_##types);                                        \
  template <>                                                               \
  QuantizeRowFn<S, D> QuantizeRowKernel<S, D>(int32_t levelSteps, bool nearest) { \
    const QuantizeRowFn<S, D> shortcut = QuantizeShortcut<S, D>(levelSteps, nearest); \
    return shortcut != nullptr ? shortcut : ZYL_DISPATCH(QuantizeRow_##types); \
  }                                                                         \
  template <>                                                               \
  BayerRowFn<S, D> BayerRowKernel<S, D>(bool noise) {                       \
    return noise ? ZYL_DISPATCH(BayerNoiseRow_##types) : ZYL_DISPATCH(BayerRow_##types); \
  }
ZYL_FOR_EACH_REDUCE_PAIR(ZYL_REDUCE_ROWS)
#undef ZYL_REDUCE_ROWS

}  // namespace zyl
#endif  // HWY_ONCE
