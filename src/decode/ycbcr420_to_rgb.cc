// YCbCr and YCrCb 4:2:0 to BGR and RGB: one row-pair decoder for planar, two-plane and Cr-first
// sources and for 3- and 4-byte pixels, the filtered decoder, and the fifteen exports.
//
// A row pair is two luma rows that share one chroma row. The vector blocks work on Lanes(d8)
// pixels of each luma row at a time: the pixels are split in place into even and odd 16-bit
// lanes (simd/blocks-inl.h), so lane k of either half is a pixel of pair k, and the chroma terms
// of pair k are computed once, in lane k, for the four pixels of the pair. The pairs after the
// blocks go through the scalar rule one at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "decode/ycbcr420_to_rgb.cc"
#include "decode/ycbcr420_to_rgb.h"

#include <cstring>

#include "decode/decoder_frame.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/pixel_rules-inl.h"
#include "linear/to_rgb_forms-inl.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using to_rgb::C3Out;
using to_rgb::C4Out;

// The per-pair chroma sums of a rule, one pair per 16-bit lane.
template <class VI>
struct ChromaTerms {
  VI r, g, b;
};

// Chroma sums from 128·Cb and 128·Cr (raw) in signed 16-bit lanes.
template <const LaneRule420& F, class DI, class VI = hn::Vec<DI>>
HWY_INLINE ChromaTerms<VI> TermsOf(DI di, VI cb, VI cr) {
  if constexpr (!F.rawChroma) {
    const VI offset = hn::Set(di, int16_t{128 * 128});
    cb = hn::Sub(cb, offset);
    cr = hn::Sub(cr, offset);
  }
  const auto p = [di](VI x, int c) { return hn::MulHigh(x, hn::Set(di, static_cast<int16_t>(c))); };
  const auto plus = [di](VI x, int k) {
    return k == 0 ? x : hn::Add(x, hn::Set(di, static_cast<int16_t>(k)));
  };
  const VI green = hn::Add(p(cb, F.cGu), p(cr, F.cGv));
  return {plus(p(cr, F.cRv), F.addR),
          plus(F.greenSubtracts ? hn::Sub(hn::Zero(di), green) : green, F.addG),
          plus(p(cb, F.cBu), F.addB)};
}

// R, G, B before saturation of the pixels whose pre-shifted luma is in `y`.
template <const LaneRule420& F, class DI, class VI = hn::Vec<DI>>
HWY_INLINE void ApplyLuma(DI di, VI y, const ChromaTerms<VI>& t, VI& r, VI& g, VI& b) {
  if constexpr (F.lumaOffset != 0) {
    y = hn::Sub(y, hn::Set(di, static_cast<int16_t>(F.lumaOffset << F.lumaShift)));
  }
  if constexpr (F.lumaFactor != 0) y = hn::MulHigh(y, hn::Set(di, static_cast<int16_t>(F.lumaFactor)));
  r = hn::ShiftRight<F.shift>(hn::Add(y, t.r));
  g = hn::ShiftRight<F.shift>(hn::Add(y, t.g));
  b = hn::ShiftRight<F.shift>(hn::Add(y, t.b));
}

// One luma row's Lanes(d8) pixels, stored at x: the even ones take `even` chroma sums, the odd
// ones `odd`; the results are saturated to bytes.
template <const LaneRule420& F, class D8, class VI, class Out, class V8 = hn::Vec<D8>>
HWY_INLINE void RowPixels(D8 d8, V8 luma, const ChromaTerms<VI>& even, const ChromaTerms<VI>& odd,
                          const Out& out, size_t x) {
  const hn::Repartition<int16_t, D8> di;
  VI re, ge, be, ro, go, bo;
  ApplyLuma<F>(di, hn::BitCast(di, EvenBytesShifted<F.lumaShift>(d8, luma)), even, re, ge, be);
  ApplyLuma<F>(di, hn::BitCast(di, OddBytesShifted<F.lumaShift>(d8, luma)), odd, ro, go, bo);
  decode::StoreChannels(d8, out, x, re, ro, ge, go, be, bo);
}

// ---------------------------------------------------------------------------------------------
// Chroma sources. Load gives 128·Cb and 128·Cr of the Lanes(d8) / 2 pairs from `pair` on, in
// signed 16-bit lanes, reading exactly those pairs' bytes; At gives one pair's samples.

// Two chroma planes (Cb, Cr), one byte a pair each.
struct PlanarChroma {
  const uint8_t* cb;
  const uint8_t* cr;

  template <class D8, class DI = hn::Repartition<int16_t, D8>>
  HWY_INLINE void Load(D8 /*d8*/, size_t pair, hn::Vec<DI>& vcb, hn::Vec<DI>& vcr) const {
    const DI di;
    const hn::Rebind<uint16_t, DI> du;
    const hn::Rebind<uint8_t, DI> dh;
    vcb = hn::BitCast(di, hn::ShiftLeft<7>(hn::PromoteTo(du, hn::LoadU(dh, cb + pair))));
    vcr = hn::BitCast(di, hn::ShiftLeft<7>(hn::PromoteTo(du, hn::LoadU(dh, cr + pair))));
  }
  HWY_INLINE void At(size_t pair, int& vcb, int& vcr) const {
    vcb = cb[pair];
    vcr = cr[pair];
  }
};

// One plane of interleaved pairs: Cb, Cr or (kCrFirst) Cr, Cb.
template <bool kCrFirst>
struct PairsChroma {
  const uint8_t* p;

  template <class D8, class DI = hn::Repartition<int16_t, D8>>
  HWY_INLINE void Load(D8 d8, size_t pair, hn::Vec<DI>& vcb, hn::Vec<DI>& vcr) const {
    const DI di;
    const hn::Vec<D8> v = hn::LoadU(d8, p + 2 * pair);
    const auto first = hn::BitCast(di, EvenBytesShifted<7>(d8, v));
    const auto second = hn::BitCast(di, OddBytesShifted<7>(d8, v));
    vcb = kCrFirst ? second : first;
    vcr = kCrFirst ? first : second;
  }
  HWY_INLINE void At(size_t pair, int& vcb, int& vcr) const {
    vcb = p[2 * pair + (kCrFirst ? 1 : 0)];
    vcr = p[2 * pair + (kCrFirst ? 0 : 1)];
  }
};

// ---------------------------------------------------------------------------------------------
// Row pairs

// Pairs `from` to pairs - 1 of a row pair by a scalar form, one pair (four pixels) at a time.
template <class Form, class Chroma, class Out>
HWY_INLINE void FinishRowPair(const Form& f, const Chroma& chroma, const RowPair420& rows,
                              const Out& out0, const Out& out1, size_t from, size_t pairs) {
  for (size_t k = from; k < pairs; ++k) {
    int cb, cr;
    chroma.At(k, cb, cr);
    out0.Put(2 * k, Evaluate(f, rows.luma0[2 * k], cb, cr));
    out0.Put(2 * k + 1, Evaluate(f, rows.luma0[2 * k + 1], cb, cr));
    out1.Put(2 * k, Evaluate(f, rows.luma1[2 * k], cb, cr));
    out1.Put(2 * k + 1, Evaluate(f, rows.luma1[2 * k + 1], cb, cr));
  }
}

// Pairs 0 .. 4·floor(pairs/4) - 1 by the block rule (vectors of 8 or more pixels, widest
// first, so no vector reaches past the block region), the rest by the scalar form `tail`.
template <const LaneRule420& Block, class Tail, class Chroma, class Out>
HWY_INLINE void RowPair(const Tail& tail, const Chroma& chroma, const RowPair420& rows,
                        const Out& out0, const Out& out1, size_t pairs) {
  const size_t blockPairs = BlockEnd<4>(pairs);
  ForEachBlock<8>(2 * blockPairs, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<int16_t, decltype(d8)> di;
    hn::Vec<decltype(di)> cb, cr;
    chroma.Load(d8, x / 2, cb, cr);
    const auto terms = TermsOf<Block>(di, cb, cr);
    RowPixels<Block>(d8, hn::LoadU(d8, rows.luma0 + x), terms, terms, out0, x);
    RowPixels<Block>(d8, hn::LoadU(d8, rows.luma1 + x), terms, terms, out1, x);
  });
  FinishRowPair(tail, chroma, rows, out0, out1, blockPairs, pairs);
}

// The filtered decoder's pairs `from` to pairs - 1 (1 to 8 of them) by its 12-bit floor rule,
// computed in 32-bit lanes: the samples of each pixel (its luma, its own chroma or the mean with
// the next sample, the last pair's own chroma) are gathered into small stack rows, converted a
// whole vector at a time, and exactly the pairs' pixels are copied out.
HWY_INLINE void FilterFinishRowPair(const RowPair420& rows, const C4Out<true>& out0,
                                    const C4Out<true>& out1, size_t from, size_t pairs) {
  constexpr size_t kMax = 16;  // pixels of 8 pairs
  alignas(64) uint8_t luma[2][kMax] = {}, cbPx[kMax] = {}, crPx[kMax] = {};
  alignas(64) uint32_t pixels[2][kMax];
  const uint8_t* cb = rows.chroma0;
  const uint8_t* cr = rows.chroma1;
  const size_t n = pairs - from;
  for (size_t j = 0; j < n; ++j) {
    const size_t k = from + j;
    const size_t next = k + 1 < pairs ? k + 1 : k;  // the last pair keeps its own chroma
    cbPx[2 * j] = cb[k];
    crPx[2 * j] = cr[k];
    cbPx[2 * j + 1] = static_cast<uint8_t>(ChromaMeanUp(cb[k], cb[next]));
    crPx[2 * j + 1] = static_cast<uint8_t>(ChromaMeanUp(cr[k], cr[next]));
  }
  std::memcpy(luma[0], rows.luma0 + 2 * from, 2 * n);
  std::memcpy(luma[1], rows.luma1 + 2 * from, 2 * n);
  const hn::CappedTag<int32_t, kMax> d32;
  const hn::Rebind<uint8_t, decltype(d32)> d8;
  const hn::Repartition<uint32_t, decltype(d32)> du;
  using V32 = hn::Vec<decltype(d32)>;
  const auto widen = [&](const uint8_t* p) { return hn::PromoteTo(d32, hn::LoadU(d8, p)); };
  const auto alphaByte = hn::Set(du, static_cast<uint32_t>(out0.alpha) << 24);
  for (size_t x = 0; x < 2 * n; x += hn::Lanes(d32)) {
    const V32 vcb = widen(cbPx + x), vcr = widen(crPx + x);
    for (int row = 0; row < 2; ++row) {
      V32 r, g, b;
      to_rgb::Q16Lanes<kBt601Q12ScalarFloor>(d32, widen(luma[row] + x), vcb, vcr, r, g, b);
      // B, G, R, alpha from the low byte up.
      const auto bgr = hn::Or(hn::Or(hn::BitCast(du, to_rgb::SaturateToByte(b)),
                                     hn::ShiftLeft<8>(hn::BitCast(du, to_rgb::SaturateToByte(g)))),
                              hn::ShiftLeft<16>(hn::BitCast(du, to_rgb::SaturateToByte(r))));
      hn::Store(hn::Or(bgr, alphaByte), du, pixels[row] + x);
    }
  }
  std::memcpy(out0.p + 4 * 2 * from, pixels[0], 4 * 2 * n);
  std::memcpy(out1.p + 4 * 2 * from, pixels[1], 4 * 2 * n);
}

// The filtered decoder's row pair (chroma Cr[k], Cb[k] of the Cr-first planes in rows.chroma1
// and rows.chroma0): pixel 2k takes chroma k, pixel 2k + 1 the rounded-up mean of chroma k and
// k + 1, except in the last pair, whose second pixel takes chroma P - 1 again. Pairs
// 0 .. 8·floor((P - 1)/8) - 1 go in vector blocks of 8 or more pairs (each reading the one
// chroma sample after it, which the block region never reaches beyond P - 1), the others one at
// a time by the scalar rule.
HWY_INLINE void FilterRowPair(const RowPair420& rows, const C4Out<true>& out0,
                              const C4Out<true>& out1, size_t pairs) {
  if (pairs == 0) return;
  const uint8_t* cb = rows.chroma0;
  const uint8_t* cr = rows.chroma1;
  const size_t blockPairs = BlockEnd<8>(pairs - 1);
  ForEachBlock<16>(2 * blockPairs, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<int16_t, decltype(d8)> di;
    const hn::Rebind<uint16_t, decltype(di)> du;
    const hn::Rebind<uint8_t, decltype(di)> dh;
    const size_t k = x / 2;
    const auto own = [&](const uint8_t* c) { return hn::LoadU(dh, c + k); };
    const auto mean = [&](const uint8_t* c) {
      return hn::AverageRound(hn::LoadU(dh, c + k), hn::LoadU(dh, c + k + 1));
    };
    const auto lanes = [&](hn::Vec<decltype(dh)> c) {
      return hn::BitCast(di, hn::ShiftLeft<7>(hn::PromoteTo(du, c)));
    };
    const auto even = TermsOf<kLaneBt601FloorHigh>(di, lanes(own(cb)), lanes(own(cr)));
    const auto odd = TermsOf<kLaneBt601FloorHigh>(di, lanes(mean(cb)), lanes(mean(cr)));
    RowPixels<kLaneBt601FloorHigh>(d8, hn::LoadU(d8, rows.luma0 + x), even, odd, out0, x);
    RowPixels<kLaneBt601FloorHigh>(d8, hn::LoadU(d8, rows.luma1 + x), even, odd, out1, x);
  });
  FilterFinishRowPair(rows, out0, out1, blockPairs, pairs);
}

// ---------------------------------------------------------------------------------------------
// Row-pair kernels of the exports. Planar kernels take Cb in rows.chroma0 and Cr in
// rows.chroma1 (the YCrCb exports pass their planes exchanged); two-plane kernels take the pairs
// in rows.chroma0.

// BT.601 planes to 3-byte pixels: eighths in blocks of 4 pairs, 16-bit fractions after them.
void PlanesBgrC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  RowPair<kLaneYcbcr601Eighths>(kYcbcr601Q16Half, PlanarChroma{rows.chroma0, rows.chroma1}, rows,
                                C3Out<true>{d0}, C3Out<true>{d1}, pairs);
}
void PlanesRgbC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  RowPair<kLaneYcbcr601Eighths>(kYcbcr601Q16Half, PlanarChroma{rows.chroma0, rows.chroma1}, rows,
                                C3Out<false>{d0}, C3Out<false>{d1}, pairs);
}

// BT.601 planes to BGR with alpha: the raw-sample rule for every pixel.
void PlanesBgrC4Raw(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  RowPair<kLaneBt601Raw>(kBt601RawRounded, PlanarChroma{rows.chroma0, rows.chroma1}, rows,
                         C4Out<true>{d0, alpha}, C4Out<true>{d1, alpha}, pairs);
}

// BT.601 planes (Cr-first, exchanged by the export) to RGB with alpha: sixteenths with green
// subtracted in blocks of 4 pairs, 16-bit fractions after them.
void PlanesRgbC4Sixteenths(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs,
                           uint8_t alpha) {
  RowPair<kLaneYcbcr601Sixteenths>(kYcbcr601Q16Half, PlanarChroma{rows.chroma0, rows.chroma1},
                                   rows, C4Out<false>{d0, alpha}, C4Out<false>{d1, alpha}, pairs);
}

// 709CSC planes to BGR: sixteenths with green added in blocks of 4 pairs, 16-bit fractions after.
void PlanesBgr709CscC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  RowPair<kLaneCsc709GreenAdded>(kCsc709Q16Rounded, PlanarChroma{rows.chroma0, rows.chroma1},
                                 rows, C3Out<true>{d0}, C3Out<true>{d1}, pairs);
}

// 709HDTV planes to BGR with alpha: sixteenths with green subtracted in blocks of 4 pairs,
// 16-bit fractions after them.
void PlanesBgr709HdtvC4(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  RowPair<kLaneHdtv709Sub>(kHdtv709Q16Rounded, PlanarChroma{rows.chroma0, rows.chroma1}, rows,
                           C4Out<true>{d0, alpha}, C4Out<true>{d1, alpha}, pairs);
}

// The filtered decoder: Cr-first planes, exchanged by the export, to BGR with alpha.
void PlanesBgrC4Filter(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  FilterRowPair(rows, C4Out<true>{d0, alpha}, C4Out<true>{d1, alpha}, pairs);
}

// Two-plane sources: the raw-sample rules for every pixel, Cb-first (YCbCr) with the rounded
// constants, Cr-first (YCrCb) with the low ones.
template <bool kCrFirst, bool kBgr>
HWY_INLINE void TwoPlaneC3(const RowPair420& rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  constexpr const RawEighthsForm& f = kCrFirst ? kBt601RawRoundedLow : kBt601RawRounded;
  constexpr const LaneRule420& lane = kCrFirst ? kLaneBt601RawLow : kLaneBt601Raw;
  RowPair<lane>(f, PairsChroma<kCrFirst>{rows.chroma0}, rows, C3Out<kBgr>{d0}, C3Out<kBgr>{d1},
                pairs);
}
template <bool kCrFirst, bool kBgr>
HWY_INLINE void TwoPlaneC4(const RowPair420& rows, uint8_t* d0, uint8_t* d1, size_t pairs,
                           uint8_t alpha) {
  constexpr const RawEighthsForm& f = kCrFirst ? kBt601RawRoundedLow : kBt601RawRounded;
  constexpr const LaneRule420& lane = kCrFirst ? kLaneBt601RawLow : kLaneBt601Raw;
  RowPair<lane>(f, PairsChroma<kCrFirst>{rows.chroma0}, rows, C4Out<kBgr>{d0, alpha},
                C4Out<kBgr>{d1, alpha}, pairs);
}

void PairsCbCrBgrC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  TwoPlaneC3<false, true>(rows, d0, d1, pairs);
}
void PairsCbCrRgbC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  TwoPlaneC3<false, false>(rows, d0, d1, pairs);
}
void PairsCrCbBgrC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  TwoPlaneC3<true, true>(rows, d0, d1, pairs);
}
void PairsCrCbRgbC3(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs) {
  TwoPlaneC3<true, false>(rows, d0, d1, pairs);
}
void PairsCbCrBgrC4(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  TwoPlaneC4<false, true>(rows, d0, d1, pairs, alpha);
}
void PairsCbCrRgbC4(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  TwoPlaneC4<false, false>(rows, d0, d1, pairs, alpha);
}
void PairsCrCbBgrC4(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  TwoPlaneC4<true, true>(rows, d0, d1, pairs, alpha);
}
void PairsCrCbRgbC4(RowPair420 rows, uint8_t* d0, uint8_t* d1, size_t pairs, uint8_t alpha) {
  TwoPlaneC4<true, false>(rows, d0, d1, pairs, alpha);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

HWY_EXPORT(PlanesBgrC3);
HWY_EXPORT(PlanesRgbC3);
HWY_EXPORT(PlanesBgrC4Raw);
HWY_EXPORT(PlanesRgbC4Sixteenths);
HWY_EXPORT(PlanesBgr709CscC3);
HWY_EXPORT(PlanesBgr709HdtvC4);
HWY_EXPORT(PlanesBgrC4Filter);
HWY_EXPORT(PairsCbCrBgrC3);
HWY_EXPORT(PairsCbCrRgbC3);
HWY_EXPORT(PairsCrCbBgrC3);
HWY_EXPORT(PairsCrCbRgbC3);
HWY_EXPORT(PairsCbCrBgrC4);
HWY_EXPORT(PairsCbCrRgbC4);
HWY_EXPORT(PairsCrCbBgrC4);
HWY_EXPORT(PairsCrCbRgbC4);

namespace {

// Planar sources: the pointers, the size, the source planes, then the step array (a null one is
// refused before anything is read through it); then the row pairs.
template <class Kernel, class... Alpha>
Status DecodePlanar(Kernel kernel, ChromaOrder order, const uint8_t* const* src,
                    const int* srcStep, uint8_t* dst, int dstStep, ImageSize size,
                    Alpha... alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3),
             StepArrayNotNull(srcStep));
  RowPairsLoop(kernel, PlanarSource420(src, srcStep, order), dst, dstStep, Region420Of(size),
               alpha...);
  return Status420(size);
}

// Two-plane sources, after the export's checks.
template <class Kernel, class... Alpha>
Status DecodeTwoPlane(Kernel kernel, const uint8_t* srcY, int srcYStep, const uint8_t* pairs,
                      int pairsStep, uint8_t* dst, int dstStep, ImageSize size, Alpha... alpha) {
  RowPairsLoop(kernel, TwoPlaneSource420(srcY, srcYStep, pairs, pairsStep), dst, dstStep,
               Region420Of(size), alpha...);
  return Status420(size);
}

constexpr ChromaOrder kCbFirst = ChromaOrder::kAsStored;
// Y, Cr, Cb planes: the kernels get the chroma planes exchanged.
constexpr ChromaOrder kCrFirst = ChromaOrder::kExchanged;

}  // namespace

// ---- planar ----

Status ZYL_CALL YCbCr420ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size) {
  return DecodePlanar(ZYL_DISPATCH(PlanesBgrC3), kCbFirst, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL YCbCr420ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size) {
  return DecodePlanar(ZYL_DISPATCH(PlanesRgbC3), kCbFirst, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL YCbCr420ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size, uint8_t alpha) {
  return DecodePlanar(ZYL_DISPATCH(PlanesBgrC4Raw), kCbFirst, src, srcStep, dst, dstStep, size,
                      alpha);
}

Status ZYL_CALL YCbCr420ToBGR_709CSC_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* dst, int dstStep, ImageSize size) {
  return DecodePlanar(ZYL_DISPATCH(PlanesBgr709CscC3), kCbFirst, src, srcStep, dst, dstStep,
                      size);
}

Status ZYL_CALL YCbCr420ToBGR_709HDTV_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                               uint8_t* dst, int dstStep, ImageSize size,
                                               uint8_t alpha) {
  return DecodePlanar(ZYL_DISPATCH(PlanesBgr709HdtvC4), kCbFirst, src, srcStep, dst, dstStep,
                      size, alpha);
}

Status ZYL_CALL YCrCb420ToRGB_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* dst, int dstStep, ImageSize size, uint8_t alpha) {
  return DecodePlanar(ZYL_DISPATCH(PlanesRgbC4Sixteenths), kCrFirst, src, srcStep, dst, dstStep,
                      size, alpha);
}

Status ZYL_CALL YCrCb420ToBGR_Filter_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* dst, int dstStep, ImageSize size,
                                              uint8_t alpha) {
  return DecodePlanar(ZYL_DISPATCH(PlanesBgrC4Filter), kCrFirst, src, srcStep, dst, dstStep, size,
                      alpha);
}

// ---- two-plane: the pointers, then the size ----

Status ZYL_CALL YCbCr420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                       int srcCbCrStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCbCrBgrC3), srcY, srcYStep, srcCbCr, srcCbCrStep, dst,
                        dstStep, size);
}

Status ZYL_CALL YCbCr420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                       int srcCbCrStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCbCrRgbC3), srcY, srcYStep, srcCbCr, srcCbCrStep, dst,
                        dstStep, size);
}

Status ZYL_CALL YCbCr420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                       int srcCbCrStep, uint8_t* dst, int dstStep, ImageSize size,
                                       uint8_t alpha) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCbCrBgrC4), srcY, srcYStep, srcCbCr, srcCbCrStep, dst,
                        dstStep, size, alpha);
}

Status ZYL_CALL YCbCr420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                       int srcCbCrStep, uint8_t* dst, int dstStep, ImageSize size,
                                       uint8_t alpha) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCbCrRgbC4), srcY, srcYStep, srcCbCr, srcCbCrStep, dst,
                        dstStep, size, alpha);
}

Status ZYL_CALL YCrCb420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb,
                                       int srcCrCbStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCrCb, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCrCbBgrC3), srcY, srcYStep, srcCrCb, srcCrCbStep, dst,
                        dstStep, size);
}

Status ZYL_CALL YCrCb420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb,
                                       int srcCrCbStep, uint8_t* dst, int dstStep,
                                       ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCrCb, dst), SizeAtLeast(size));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCrCbRgbC3), srcY, srcYStep, srcCrCb, srcCrCbStep, dst,
                        dstStep, size);
}

// The two 4-byte YCrCb two-plane exports test the size before the pointers.
Status ZYL_CALL YCrCb420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb,
                                       int srcCrCbStep, uint8_t* dst, int dstStep, ImageSize size,
                                       uint8_t alpha) {
  ZYL_CHECKS(SizeAtLeast(size), NotNull(srcY, srcCrCb, dst));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCrCbBgrC4), srcY, srcYStep, srcCrCb, srcCrCbStep, dst,
                        dstStep, size, alpha);
}

Status ZYL_CALL YCrCb420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb,
                                       int srcCrCbStep, uint8_t* dst, int dstStep, ImageSize size,
                                       uint8_t alpha) {
  ZYL_CHECKS(SizeAtLeast(size), NotNull(srcY, srcCrCb, dst));
  return DecodeTwoPlane(ZYL_DISPATCH(PairsCrCbRgbC4), srcY, srcYStep, srcCrCb, srcCrCbStep, dst,
                        dstStep, size, alpha);
}

}  // namespace zyl
#endif  // HWY_ONCE
