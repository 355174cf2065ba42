// BGR and RGB to CbYCr 4:2:2 (pixel order Cb Y0 Cr Y1, two bytes a pixel): the "709HDTV" BGR
// encoders (every byte 1..254), the BT.601 BGR encoder, and the two RGB encoders that filter
// chroma [1 2 1]/4 around each pair's even pixel, one of them on gamma-corrected values.
//
// Every row is converted on its own: blocks by the function's block form and plan, pairs by the
// pair form, and the last pixel of an odd row by its own form (Cb of that pixel alone, then its
// Y; no Cr). The BGR forms are data of encode_forms.h; the filtered forms are the rules of
// cbycr422.h. The filtered encoder carries the right pixel's chroma quarter from block to block
// and pair to pair; the gamma encoder passes each source byte through the forward 8-bit transfer
// table first and works in scalar code (a table lookup per byte). Odd widths are converted
// completely and return StatusOk.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "encode/cbycr422.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"
#include "encode/cbycr422.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using encode::LoadEvenOdd;
using encode::LumaLanes;
using encode::PairRules;
using encode::PixelAt;
using encode::Rgb;
using encode::RowCbYCr422;
using L = SourceLayout;

void RowBgrHdtvAC4(const EncodeRows& r, size_t w) {
  RowCbYCr422<L::kBgrC4, kBlockCbYCrHdtvAdd, kPairCbYCrHdtv, kLastCbYCrHdtv, BlockPlan::k16_8>(r, w);
}
void RowBgrHdtvC3(const EncodeRows& r, size_t w) {
  RowCbYCr422<L::kBgrC3, kBlockCbYCrHdtvSub, kPairCbYCrHdtv, kLastCbYCrHdtv, BlockPlan::k32_8>(r, w);
}
void RowBgrAC4(const EncodeRows& r, size_t w) {
  RowCbYCr422<L::kBgrC4, kBlockCbYCrBt601Add, kPairCbYCrBt601, kLastCbYCrBt601, BlockPlan::k16_8>(
      r, w);
}

// Form D on the 8 pairs of 16 pixels at x in 128-bit vectors: the even lanes' centre terms, the
// odd lanes' side terms, and the left side terms (the odd lanes moved up by one lane, the carry's
// last lane in lane 0). The carry becomes this block's odd terms.
using D8x16 = hn::Full128<uint8_t>;
using D16x8 = hn::Full128<uint16_t>;
using DI16x8 = hn::Full128<int16_t>;

HWY_INLINE void FilteredBlock16(const EncodeRows& rows, size_t x, hn::Vec<DI16x8>& carryCb,
                                hn::Vec<DI16x8>& carryCr) {
  const D8x16 d8;
  const D16x8 d16;
  const DI16x8 di;
  const auto c = LoadEvenOdd<L::kRgbC3>(d8, rows.src[0], x);
  const auto r8 = [di](hn::Vec<D16x8> v, int k) {
    return hn::MulFixedPoint15(hn::BitCast(di, hn::ShiftLeft<7>(v)),
                               hn::Set(di, static_cast<int16_t>(k)));
  };
  const auto cbEven = hn::Sub(hn::Sub(r8(c.be, 7193), r8(c.ge, 4768)), r8(c.re, 2425));
  const auto cbOdd = hn::Sub(hn::Sub(r8(c.bo, 3596), r8(c.go, 2384)), r8(c.ro, 1212));
  const auto crEven = hn::Sub(hn::Sub(r8(c.re, 7193), r8(c.ge, 6029)), r8(c.be, 1163));
  const auto crOdd = hn::Sub(hn::Sub(r8(c.ro, 3596), r8(c.go, 3015)), r8(c.bo, 582));
  const auto offset = hn::Set(di, 16448);
  const auto cb = hn::ShiftRight<7>(
      hn::Add(hn::Add(hn::CombineShiftRightBytes<14>(di, cbOdd, carryCb), cbEven),
              hn::Add(cbOdd, offset)));
  const auto cr = hn::ShiftRight<7>(
      hn::Add(hn::Add(hn::CombineShiftRightBytes<14>(di, crOdd, carryCr), crEven),
              hn::Add(crOdd, offset)));
  carryCb = cbOdd;
  carryCr = crOdd;
  const auto ye = LumaLanes<kBlock422Bt601>(d16, c.re, c.ge, c.be);
  const auto yo = LumaLanes<kBlock422Bt601>(d16, c.ro, c.go, c.bo);
  hn::StoreInterleaved2(hn::Or(hn::BitCast(d16, cb), hn::ShiftLeft<8>(ye)),
                        hn::Or(hn::BitCast(d16, cr), hn::ShiftLeft<8>(yo)), d16,
                        reinterpret_cast<uint16_t*>(rows.luma[0] + 2 * x));
}

void RowRgbFiltered(const EncodeRows& rows, size_t width) {
  const uint8_t* const* src = rows.src[0];
  uint8_t* out = rows.luma[0];
  const size_t blocks16 = width & ~size_t{15};
  const size_t blockEnd = BlockPlanEnd(BlockPlan::k16_8, width);
  const DI16x8 di;
  auto carryCb = hn::Zero(di), carryCr = hn::Zero(di);
  size_t x = 0;
  for (; x < blocks16; x += 16) FilteredBlock16(rows, x, carryCb, carryCr);
  int leftCb = blocks16 ? hn::ExtractLane(carryCb, 7) : 0;
  int leftCr = blocks16 ? hn::ExtractLane(carryCr, 7) : 0;
  // The block of 8 by the scalar form D.
  for (; x < blockEnd; x += 2) {
    const Rgb p0 = PixelAt<L::kRgbC3>(src, x), p1 = PixelAt<L::kRgbC3>(src, x + 1);
    const int cb1 = FilterBlockCb(false, p1.r, p1.g, p1.b);
    const int cr1 = FilterBlockCr(false, p1.r, p1.g, p1.b);
    out[2 * x] = static_cast<uint8_t>(
        FilterBlockChroma(leftCb, FilterBlockCb(true, p0.r, p0.g, p0.b), cb1));
    out[2 * x + 1] = static_cast<uint8_t>(BlockLuma(kBlock422Bt601, p0.r, p0.g, p0.b));
    out[2 * x + 2] = static_cast<uint8_t>(
        FilterBlockChroma(leftCr, FilterBlockCr(true, p0.r, p0.g, p0.b), cr1));
    out[2 * x + 3] = static_cast<uint8_t>(BlockLuma(kBlock422Bt601, p1.r, p1.g, p1.b));
    leftCb = cb1;
    leftCr = cr1;
  }
  // Pairs by form E, the carry turned into Q16.
  int quarterCb = blockEnd ? FilterBlockQuarter(leftCb) : 0;
  int quarterCr = blockEnd ? FilterBlockQuarter(leftCr) : 0;
  for (; x + 2 <= width; x += 2) {
    const Rgb p0 = PixelAt<L::kRgbC3>(src, x), p1 = PixelAt<L::kRgbC3>(src, x + 1);
    const int cbRight = FilterPairCbSum(p1.r, p1.g, p1.b);
    const int crRight = FilterPairCrSum(p1.r, p1.g, p1.b);
    out[2 * x] = static_cast<uint8_t>(
        FilterPairChroma(FilterPairCbSum(p0.r, p0.g, p0.b), quarterCb, cbRight));
    out[2 * x + 1] = static_cast<uint8_t>(PairLuma(kPairCbYCrBt601, p0.r, p0.g, p0.b));
    out[2 * x + 2] = static_cast<uint8_t>(
        FilterPairChroma(FilterPairCrSum(p0.r, p0.g, p0.b), quarterCr, crRight));
    out[2 * x + 3] = static_cast<uint8_t>(PairLuma(kPairCbYCrBt601, p1.r, p1.g, p1.b));
    quarterCb = FilterPairQuarter(cbRight);
    quarterCr = FilterPairQuarter(crRight);
  }
  if (x < width) {
    const Rgb p = PixelAt<L::kRgbC3>(src, x);
    out[2 * x] = static_cast<uint8_t>(PairRules<kLastCbYCrBt601>::Cb(p));
    out[2 * x + 1] = static_cast<uint8_t>(PairRules<kLastCbYCrBt601>::Y(p));
  }
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "tone/transfer_table.h"
#include "zylcc/encode.h"

namespace zyl {

HWY_EXPORT(RowBgrHdtvAC4);
HWY_EXPORT(RowBgrHdtvC3);
HWY_EXPORT(RowBgrAC4);
HWY_EXPORT(RowRgbFiltered);

namespace {

using RowKernel = void (*)(const EncodeRows&, size_t);

// A gamma-corrected row: form G over the pairs (the side terms of pixel 2k − 1 carried from
// the previous pair), the last pixel of an odd row by the BT.601 last-pixel form; every channel
// value is first replaced by its forward transfer-table entry.
void RowRgbGamma(const EncodeRows& rows, size_t width) {
  const uint8_t* src = rows.src[0][0];
  uint8_t* out = rows.luma[0];
  const uint8_t* t = kTransferTableFwd8u;
  int leftCb = 0, leftCr = 0;
  size_t x = 0;
  for (; x + 2 <= width; x += 2) {
    const uint8_t* p = src + 3 * x;
    const int r0 = t[p[0]], g0 = t[p[1]], b0 = t[p[2]];
    const int r1 = t[p[3]], g1 = t[p[4]], b1 = t[p[5]];
    const int cbRight = GammaCbSide(r1, g1, b1), crRight = GammaCrSide(r1, g1, b1);
    out[2 * x] = static_cast<uint8_t>(GammaChroma(leftCb, GammaCbCentre(r0, g0, b0), cbRight));
    out[2 * x + 1] = static_cast<uint8_t>(GammaLuma(r0, g0, b0));
    out[2 * x + 2] = static_cast<uint8_t>(GammaChroma(leftCr, GammaCrCentre(r0, g0, b0), crRight));
    out[2 * x + 3] = static_cast<uint8_t>(GammaLuma(r1, g1, b1));
    leftCb = cbRight;
    leftCr = crRight;
  }
  if (x < width) {
    const uint8_t* p = src + 3 * x;
    const int r = t[p[0]], g = t[p[1]], b = t[p[2]];
    out[2 * x] = static_cast<uint8_t>(PairCb(kLastCbYCrBt601, r, g, b));
    out[2 * x + 1] = static_cast<uint8_t>(PairLuma(kLastCbYCrBt601, r, g, b));
  }
}

// The checks of every CbYCr encoder: the pointers, then the size; steps are not tested.
Status PixelToCbYCr(RowKernel kernel, const uint8_t* src, int srcStep, uint8_t* dst,
                    int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  EncodeLoop<1>(kernel, PixelSource(src, srcStep), PixelDest(dst, dstStep), size);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL BGRToCbYCr422_709HDTV_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                int dstStep, ImageSize size) {
  return PixelToCbYCr(ZYL_DISPATCH(RowBgrHdtvAC4), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToCbYCr422_709HDTV_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                               int dstStep, ImageSize size) {
  return PixelToCbYCr(ZYL_DISPATCH(RowBgrHdtvC3), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToCbYCr422_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size) {
  return PixelToCbYCr(ZYL_DISPATCH(RowBgrAC4), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToCbYCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size) {
  return PixelToCbYCr(ZYL_DISPATCH(RowRgbFiltered), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                            int dstStep, ImageSize size) {
  return PixelToCbYCr(RowRgbGamma, src, srcStep, dst, dstStep, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
