// Per-target row kernels of the 4:2:2, 4:1:1 and YUV 4:2:0 decoders: the lane rules of
// decode/pixel_rules.h on 16-bit lanes, the sources that give a block's luma and chroma, and the
// rows of each sampling (whole blocks by a lane rule, the pixels after them by a scalar rule as
// each export's plan says). Destinations are the layouts of linear/to_rgb_forms-inl.h.
//
// A block of L pixels is held in 16-bit lanes split in place: the even-numbered pixels in one
// vector, the odd-numbered ones in another, so lane k of both holds the two pixels of chroma pair
// k (4:2:2) and the chroma terms of a pair are computed once for both of its pixels.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_DECODE_PIXEL_RULES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_DECODE_PIXEL_RULES_INL_H_
#undef ZYLCC_SRC_DECODE_PIXEL_RULES_INL_H_
#else
#define ZYLCC_SRC_DECODE_PIXEL_RULES_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "decode/pixel_rules.h"
#include "hwy/highway.h"
#include "linear/to_rgb_forms-inl.h"
#include "simd/blocks-inl.h"
#include "simd/even_odd_pixels-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace decode {

using ::zyl::decode::Evaluate;
using ::zyl::decode::LaneRule;
using ::zyl::decode::Order422;
using ::zyl::decode::WideRule;

// ---------------------------------------------------------------------------------------------
// Lane rules. Inputs are samples 0..255 in signed 16-bit lanes.

// The chroma part of each channel's sum, with the channel's constant: red, green and blue.
template <const LaneRule& F, class VI>
HWY_INLINE void ChromaTerms(VI cb, VI cr, VI& tr, VI& tg, VI& tb) {
  const hn::DFromV<VI> di;
  const auto set = [di](int c) { return hn::Set(di, static_cast<int16_t>(c)); };
  const auto diff = [&](VI c) {
    if constexpr (F.chromaOffset != 0) c = hn::Sub(c, set(F.chromaOffset));
    return hn::ShiftLeft<F.chromaShift>(c);
  };
  const VI u = diff(cb), v = diff(cr);
  const auto p = [&](VI x, int c) { return hn::MulHigh(x, set(c)); };
  tr = hn::Add(p(v, F.cRv), set(F.addR));
  if constexpr (F.greenSubtracts) {
    tg = hn::Sub(hn::Sub(set(F.addG), p(u, F.cGu)), p(v, F.cGv));
  } else {
    tg = hn::Add(hn::Add(set(F.addG), p(u, F.cGu)), p(v, F.cGv));
  }
  tb = hn::Add(p(u, F.cBu), set(F.addB));
}

// The luma term.
template <const LaneRule& F, class VI>
HWY_INLINE VI LumaTerm(VI luma) {
  const hn::DFromV<VI> di;
  VI y = hn::ShiftLeft<F.lumaShift>(luma);
  if constexpr (F.lumaOffset != 0) {
    y = hn::Sub(y, hn::Set(di, static_cast<int16_t>(F.lumaOffset << F.lumaShift)));
  }
  if constexpr (F.lumaFactor != 0)
    y = hn::MulHigh(y, hn::Set(di, static_cast<int16_t>(F.lumaFactor)));
  return y;
}

// Writes the block's pixels at x from each channel's results (before saturation) in even and
// odd 16-bit lanes: saturated and merged into byte vectors for the destination's Store.
template <class D8, class VI, class Out>
HWY_INLINE void StoreChannels(D8 d8, const Out& out, size_t x, VI rEven, VI rOdd, VI gEven,
                              VI gOdd, VI bEven, VI bOdd) {
  out.Store(d8, x, MergeEvenOddSaturated(d8, rEven, rOdd), MergeEvenOddSaturated(d8, gEven, gOdd),
            MergeEvenOddSaturated(d8, bEven, bOdd));
}
// 4-byte pixels in vectors of one or two 128-bit blocks are built from the lanes directly, with
// the same saturation (simd/even_odd_pixels-inl.h).
template <class D8, class VI, bool kBgr>
HWY_INLINE void StoreChannels(D8 d8, const to_rgb::C4Out<kBgr>& out, size_t x, VI rEven, VI rOdd,
                              VI gEven, VI gOdd, VI bEven, VI bOdd) {
  if constexpr (EvenOddPixelsFit<D8>()) {
    uint8_t* p = out.p + 4 * x;
    if constexpr (kBgr) {
      StoreEvenOdd4(d8, bEven, bOdd, gEven, gOdd, rEven, rOdd, out.alpha, p);
    } else {
      StoreEvenOdd4(d8, rEven, rOdd, gEven, gOdd, bEven, bOdd, out.alpha, p);
    }
  } else {
    StoreChannels<D8, VI, to_rgb::C4Out<kBgr>>(d8, out, x, rEven, rOdd, gEven, gOdd, bEven, bOdd);
  }
}

// Stores L pixels at x from the luma terms of the even- and odd-numbered ones and the chroma
// terms that serve lane k of both.
template <int kShift, class D8, class VI, class Out>
HWY_INLINE void StoreRgb(D8 d8, const Out& out, size_t x, VI te, VI to, VI tr, VI tg, VI tb) {
  const auto sum = [](VI t, VI c) { return hn::ShiftRight<kShift>(hn::Add(t, c)); };
  StoreChannels(d8, out, x, sum(te, tr), sum(to, tr), sum(te, tg), sum(to, tg), sum(te, tb),
                sum(to, tb));
}

// ---------------------------------------------------------------------------------------------
// Sources of a block of Lanes(d8) pixels starting at pixel x: the luma of the even- and of the
// odd-numbered pixels and the chroma that serves each of their lanes, all as 16-bit lanes.

template <class D8>
using LanesOf = hn::Vec<hn::Repartition<int16_t, D8>>;

template <class D8>
HWY_INLINE void SplitEvenOdd(D8 d8, hn::Vec<D8> bytes, LanesOf<D8>& even, LanesOf<D8>& odd) {
  const hn::Repartition<int16_t, D8> di;
  const hn::Repartition<uint16_t, D8> du;
  even = hn::BitCast(di, hn::And(hn::BitCast(du, bytes), hn::Set(du, 0x00FF)));
  odd = hn::BitCast(di, hn::ShiftRight<8>(hn::BitCast(du, bytes)));
  (void)d8;
}

// Pixel order, two bytes a pixel, in the byte order O.
template <const Order422& O>
struct PixelOrderIn {
  const uint8_t* p;

  template <class D8>
  HWY_INLINE void Load(D8 d8, size_t x, LanesOf<D8>& ye, LanesOf<D8>& yo, LanesOf<D8>& cb,
                       LanesOf<D8>& cr) const {
    hn::Vec<D8> even, odd;  // bytes 0 and 2, and bytes 1 and 3, of each group
    hn::LoadInterleaved2(d8, p + 2 * x, even, odd);
    SplitEvenOdd(d8, (O.y0 & 1) ? odd : even, ye, yo);
    if constexpr (O.cb < O.cr) {
      SplitEvenOdd(d8, (O.cb & 1) ? odd : even, cb, cr);
    } else {
      SplitEvenOdd(d8, (O.cr & 1) ? odd : even, cr, cb);
    }
  }
};

// Planes Y, Cb, Cr with one chroma sample per `kSpan` pixels (2: 4:2:2, 4: 4:1:1).
template <size_t kSpan>
struct PlanesIn {
  const uint8_t* y;
  const uint8_t* cb;
  const uint8_t* cr;

  template <class D8>
  HWY_INLINE void Load(D8 d8, size_t x, LanesOf<D8>& ye, LanesOf<D8>& yo, LanesOf<D8>& vcb,
                       LanesOf<D8>& vcr) const {
    SplitEvenOdd(d8, hn::LoadU(d8, y + x), ye, yo);
    vcb = Chroma(d8, cb + x / kSpan);
    vcr = Chroma(d8, cr + x / kSpan);
  }

  // The chroma of each pixel pair of the block.
  template <class D8>
  static HWY_INLINE LanesOf<D8> Chroma(D8 /*d8*/, const uint8_t* c) {
    const hn::Repartition<int16_t, D8> di;
    if constexpr (kSpan == 2) {
      const hn::Rebind<uint8_t, decltype(di)> dc;
      return hn::PromoteTo(di, hn::LoadU(dc, c));
    } else {
      // One sample for two pairs: each sample widened to 32 bits and copied to both halves.
      const hn::Repartition<int32_t, D8> d32;
      const hn::Rebind<uint8_t, decltype(d32)> dc;
      const auto wide = hn::PromoteTo(d32, hn::LoadU(dc, c));
      return hn::BitCast(di, hn::Or(wide, hn::ShiftLeft<16>(wide)));
    }
  }
};

// Blocks of the region [0, end) (a multiple of kMin) by the lane rule F, widest vectors first.
template <size_t kMin, const LaneRule& F, class In, class Out>
HWY_INLINE void LaneBlocks(const In& in, const Out& out, size_t end) {
  ForEachBlock<kMin>(end, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    LanesOf<decltype(d8)> ye, yo, cb, cr, tr, tg, tb;
    in.Load(d8, x, ye, yo, cb, cr);
    ChromaTerms<F>(cb, cr, tr, tg, tb);
    StoreRgb<F.shift>(d8, out, x, LumaTerm<F>(ye), LumaTerm<F>(yo), tr, tg, tb);
  });
}

// ---------------------------------------------------------------------------------------------
// Rows

// A pixel-order 4:2:2 row: the first BlockEnd<kBlock>(width) pixels by the lane rule, the whole
// groups after them by the scalar rule `tail`, and the odd last pixel by `tail` from its own Y,
// the chroma byte of its incomplete group and the other chroma of the group before (its own
// chroma byte for both when the row has one pixel).
template <const Order422& O, size_t kBlock, const LaneRule& Block, class Tail, class Out>
HWY_INLINE void PixelOrderRow(const Tail& tail, const uint8_t* src, const Out& out, size_t width) {
  const size_t end = BlockEnd<kBlock>(width);
  LaneBlocks<kBlock, Block>(PixelOrderIn<O>{src}, out, end);
  const size_t pairsEnd = width & ~size_t{1};
  for (size_t x = end; x < pairsEnd; x += 2) {
    const uint8_t* q = src + 2 * x;
    out.Put(x, Evaluate(tail, q[O.y0], q[O.cb], q[O.cr]));
    out.Put(x + 1, Evaluate(tail, q[O.y1], q[O.cb], q[O.cr]));
  }
  if (width & 1) {
    const uint8_t* q = src + 2 * pairsEnd;
    int cb, cr;
    if constexpr (O.cb < 2) {
      cb = q[O.cb];
      cr = pairsEnd != 0 ? q[O.cr - 4] : cb;
    } else {
      cr = q[O.cr];
      cb = pairsEnd != 0 ? q[O.cb - 4] : cr;
    }
    out.Put(pairsEnd, Evaluate(tail, q[O.y0], cb, cr));
  }
}

// A planar 4:2:2 row: the first BlockEnd<kBlock>(width) pixels by the lane rule, the pairs after
// them by Pair (both pixels with chroma sample k), and the odd last pixel by Last with its own
// chroma sample, or not at all when kConvertLast is false.
template <size_t kBlock, const LaneRule& Block, const WideRule& Pair, const WideRule& Last,
          bool kConvertLast, class Out>
HWY_INLINE void Planar422Row(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const Out& out,
                             size_t width) {
  const size_t end = BlockEnd<kBlock>(width);
  LaneBlocks<kBlock, Block>(PlanesIn<2>{y, cb, cr}, out, end);
  const size_t pairsEnd = width & ~size_t{1};
  for (size_t x = end; x < pairsEnd; x += 2) {
    const size_t k = x / 2;
    out.Put(x, Evaluate(Pair, y[x], cb[k], cr[k]));
    out.Put(x + 1, Evaluate(Pair, y[x + 1], cb[k], cr[k]));
  }
  if constexpr (kConvertLast) {
    if (width & 1) {
      const size_t k = pairsEnd / 2;
      out.Put(pairsEnd, Evaluate(Last, y[pairsEnd], cb[k], cr[k]));
    }
  }
}

// A wide rule whose luma factor is 65536 and whose shift is 16, in 16-bit lanes, exactly: with
// each chroma factor split as c = 65536·q + r (r in -32768..32767), a channel is
// Y + q1·d1 + q2·d2 + floor((r1·d1 + r2·d2 + add) / 65536), and the floor is the sum of the high
// halves of the two products plus the carries out of the sum of their low halves and `add`.
// Returns the chroma part of each channel (everything but Y) for the sample differences u, v.
template <const WideRule& F, class VI>
HWY_INLINE void WideChromaTerms(VI cb, VI cr, VI& tr, VI& tg, VI& tb) {
  static_assert(F.cY == 65536 && F.shift == 16 && F.lumaOffset == 0, "luma enters as 65536·Y");
  const hn::DFromV<VI> di;
  const hn::RebindToUnsigned<decltype(di)> du;
  const VI u = hn::Sub(cb, hn::Set(di, static_cast<int16_t>(F.chromaOffset)));
  const VI v = hn::Sub(cr, hn::Set(di, static_cast<int16_t>(F.chromaOffset)));
  constexpr auto q = [](int c) { return (c + 32768) >> 16; };  // nearest multiple of 65536
  constexpr auto r = [](int c) { return c - 65536 * ((c + 32768) >> 16); };
  // floor((r1·x1 + r2·x2 + add) / 65536), add in 0..65535.
  const auto floorSum = [&](VI x1, int c1, VI x2, int c2, int add) {
    VI hi = hn::MulHigh(x1, hn::Set(di, static_cast<int16_t>(c1)));
    auto lo = hn::BitCast(du, hn::Mul(x1, hn::Set(di, static_cast<int16_t>(c1))));
    const auto carryInto = [&](decltype(lo) term) {
      const auto sum = hn::Add(lo, term);
      hi = hn::Sub(hi, hn::BitCast(di, hn::VecFromMask(du, hn::Lt(sum, lo))));  // + 1 on carry
      lo = sum;
    };
    if (c2 != 0) {
      hi = hn::Add(hi, hn::MulHigh(x2, hn::Set(di, static_cast<int16_t>(c2))));
      carryInto(hn::BitCast(du, hn::Mul(x2, hn::Set(di, static_cast<int16_t>(c2)))));
    }
    if (add != 0) carryInto(hn::Set(du, static_cast<uint16_t>(add)));
    return hi;
  };
  const auto times = [&](VI x, int k) {
    return k == 0 ? hn::Zero(di) : hn::Mul(x, hn::Set(di, static_cast<int16_t>(k)));
  };
  static_assert(F.addR >= 0 && F.addR < 65536 && F.addG >= 0 && F.addG < 65536 && F.addB >= 0 &&
                    F.addB < 65536,
                "channel constants below one unit");
  tr = hn::Add(times(v, q(F.cRv)), floorSum(v, r(F.cRv), v, 0, F.addR));
  tg = hn::Add(hn::Add(times(u, q(F.cGu)), times(v, q(F.cGv))),
               floorSum(u, r(F.cGu), v, r(F.cGv), F.addG));
  tb = hn::Add(times(u, q(F.cBu)), floorSum(u, r(F.cBu), u, 0, F.addB));
}

// A 4:2:0 row pair of `pairs` chroma samples: the first BlockEnd<kBlock>(2·pairs) pixels of both
// rows in vectors, with terms(cb, cr, tr, tg, tb) giving each pair's chroma terms (once for its
// four pixels), luma(y) each pixel's luma term and kShift the final shift; the pairs after them
// by the scalar rule `tail`.
template <size_t kBlock, int kShift, class Terms, class Luma, class Tail, class Out>
HWY_INLINE void RowPairOf(const Terms& terms, const Luma& luma, const Tail& tail, const uint8_t* y0,
                          const uint8_t* y1, const uint8_t* u, const uint8_t* v, const Out& out0,
                          const Out& out1, size_t pairs) {
  const size_t width = 2 * pairs;
  const size_t end = BlockEnd<kBlock>(width);
  ForEachBlock<kBlock>(end, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    using VI = LanesOf<decltype(d8)>;
    VI tr, tg, tb, ye, yo;
    terms(PlanesIn<2>::Chroma(d8, u + x / 2), PlanesIn<2>::Chroma(d8, v + x / 2), tr, tg, tb);
    SplitEvenOdd(d8, hn::LoadU(d8, y0 + x), ye, yo);
    StoreRgb<kShift>(d8, out0, x, luma(ye), luma(yo), tr, tg, tb);
    SplitEvenOdd(d8, hn::LoadU(d8, y1 + x), ye, yo);
    StoreRgb<kShift>(d8, out1, x, luma(ye), luma(yo), tr, tg, tb);
  });
  for (size_t x = end; x < width; x += 2) {
    const size_t k = x / 2;
    out0.Put(x, Evaluate(tail, y0[x], u[k], v[k]));
    out0.Put(x + 1, Evaluate(tail, y0[x + 1], u[k], v[k]));
    out1.Put(x, Evaluate(tail, y1[x], u[k], v[k]));
    out1.Put(x + 1, Evaluate(tail, y1[x + 1], u[k], v[k]));
  }
}

// Blocks by the lane rule Block, the pairs after them by `tail` (a lane or a wide rule).
template <size_t kBlock, const LaneRule& Block, class Tail, class Out>
HWY_INLINE void RowPair420(const Tail& tail, const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                           const uint8_t* v, const Out& out0, const Out& out1, size_t pairs) {
  RowPairOf<kBlock, Block.shift>([](auto cb, auto cr, auto& tr, auto& tg,
                                    auto& tb) { ChromaTerms<Block>(cb, cr, tr, tg, tb); },
                                 [](auto y) { return LumaTerm<Block>(y); }, tail, y0, y1, u, v,
                                 out0, out1, pairs);
}

// Every pixel by the wide rule F (luma factor 65536, shift 16), exactly in 16-bit lanes in
// blocks of 16 and more pixels.
template <const WideRule& F, class Out>
HWY_INLINE void WideRowPair420(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                               const uint8_t* v, const Out& out0, const Out& out1, size_t pairs) {
  RowPairOf<16, 0>([](auto cb, auto cr, auto& tr, auto& tg,
                      auto& tb) { WideChromaTerms<F>(cb, cr, tr, tg, tb); },
                   [](auto y) { return y; }, F, y0, y1, u, v, out0, out1, pairs);
}

}  // namespace decode
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
