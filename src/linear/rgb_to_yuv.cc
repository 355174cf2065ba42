// RGB to analog YUV: the five layouts, their row kernels and exports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/rgb_to_yuv.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "linear/rgb_to_yuv.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using C = AnalogYuvCoefficients;

// The block rules run on the even- and on the odd-numbered pixels of a byte vector in 16-bit
// lanes in place; per-pixel work on both halves gives the same bytes as on the lower and upper
// halves, without shuffles across 128-bit blocks.

// Direct high-half luma on channels given times 256 in unsigned 16-bit lanes: unsigned high halves
// of x·256 times each weight and unsigned saturating sums (at most 65280, so they never saturate).
// Returns Y times 256 plus a fraction in the low byte.
template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE V16 DirectLumaTimes256(D16 d16, V16 r8, V16 g8, V16 b8) {
  const auto hi = [d16](V16 x8, int32_t c) {
    return hn::MulHigh(x8, hn::Set(d16, static_cast<uint16_t>(c)));
  };
  return hn::SaturatedAdd(hn::SaturatedAdd(hi(r8, C::kYR), hi(g8, C::kYGTrunc)), hi(b8, C::kYB));
}

// Direct high-half chroma on channels given times 256: signed high halves of x·128 times each
// 15-bit weight, signed saturating sums, arithmetic shift by 6. Returns U - 128 or V - 128.
template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE hn::Vec<hn::RebindToSigned<D16>> DirectChroma(D16 /*d16*/, V16 r8, V16 g8, V16 b8,
                                                         int16_t cR, int16_t cG, int16_t cB) {
  const hn::RebindToSigned<D16> di;
  const auto hi = [di](V16 x8, int16_t c) {
    return hn::MulHigh(hn::BitCast(di, hn::ShiftRight<1>(x8)), hn::Set(di, c));
  };
  return hn::ShiftRight<6>(
      hn::SaturatedAdd(hn::SaturatedAdd(hi(r8, cR), hi(g8, cG)), hi(b8, cB)));
}

// Limits signed 16-bit lanes holding a byte result minus 128 to -128..127: the byte saturation
// of V.
template <class VI>
HWY_INLINE VI SaturateAround128(VI v) {
  const hn::DFromV<VI> di;
  return hn::Min(hn::Max(v, hn::Set(di, -128)), hn::Set(di, 127));
}

// Direct high-half rule on byte vectors of R, G, B, one output each. Y lies in 0..254 and U in
// 16..239; V is saturated.
template <class D8, class V8 = hn::Vec<D8>>
HWY_INLINE V8 DirectYBytes(D8 d8, V8 r, V8 g, V8 b) {
  const hn::Repartition<uint16_t, D8> d16;
  return MergeEvenOddTimes256(
      d8,
      DirectLumaTimes256(d16, EvenBytesTimes256(d8, r), EvenBytesTimes256(d8, g),
                         EvenBytesTimes256(d8, b)),
      DirectLumaTimes256(d16, OddBytesTimes256(d8, r), OddBytesTimes256(d8, g),
                         OddBytesTimes256(d8, b)));
}
template <bool kSaturate, class D8, class V8 = hn::Vec<D8>>
HWY_INLINE V8 DirectChromaBytes(D8 d8, V8 r, V8 g, V8 b, int16_t cR, int16_t cG, int16_t cB) {
  const hn::Repartition<uint16_t, D8> d16;
  auto even = DirectChroma(d16, EvenBytesTimes256(d8, r), EvenBytesTimes256(d8, g),
                           EvenBytesTimes256(d8, b), cR, cG, cB);
  auto odd = DirectChroma(d16, OddBytesTimes256(d8, r), OddBytesTimes256(d8, g),
                          OddBytesTimes256(d8, b), cR, cG, cB);
  if constexpr (kSaturate) {
    even = SaturateAround128(even);
    odd = SaturateAround128(odd);
  }
  return MergeEvenOddPlus128(d8, even, odd);
}

struct DirectY {
  template <class D8, class V8>
  HWY_INLINE V8 operator()(D8 d8, V8 r, V8 g, V8 b) const {
    return DirectYBytes(d8, r, g, b);
  }
};
struct DirectU {
  template <class D8, class V8>
  HWY_INLINE V8 operator()(D8 d8, V8 r, V8 g, V8 b) const {
    return DirectChromaBytes<false>(d8, r, g, b, C::kUR15, C::kUG15, C::kUB15);
  }
};
struct DirectV {
  template <class D8, class V8>
  HWY_INLINE V8 operator()(D8 d8, V8 r, V8 g, V8 b) const {
    return DirectChromaBytes<true>(d8, r, g, b, C::kVR15, C::kVG15, C::kVB15);
  }
};

// Direct high-half rule, all three outputs (the widened channels are shared).
template <class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void DirectBytes(D8 d8, V8 r, V8 g, V8 b, V8& y, V8& u, V8& v) {
  y = DirectY()(d8, r, g, b);
  u = DirectU()(d8, r, g, b);
  v = DirectV()(d8, r, g, b);
}

// Doubled-difference rule on channels in signed 16-bit lanes, R and B given times 2, G times 4.
// Each luma term is the signed high half of x·4 times a halved weight, and t + 1 their sum plus
// one, so that Y = (t + 1) >> 1 and U, V are the high halves of (2x - t - 1) times the halved
// factors; 2x is (x·4 + 1) halved, which is the doubled channel itself. The R and B luma terms
// multiply 2x by twice the halved weight, the same product as x·4 by the halved weight. Y lies in
// 0..255 and U in 16..238; V is saturated. U and V are returned minus 128.
template <class DI, class VI = hn::Vec<DI>>
HWY_INLINE void DoubledDifference(DI di, VI r2, VI g4, VI b2, VI& y, VI& u, VI& v) {
  static_assert(2 * C::kYR14 <= 32767 && 2 * C::kYB14 <= 32767, "doubled weights fit 16 bits");
  const VI one = hn::Set(di, 1);
  const auto q = [di](VI x, int c) { return hn::MulHigh(x, hn::Set(di, static_cast<int16_t>(c))); };
  const VI t1 = hn::SaturatedAdd(
      hn::SaturatedAdd(hn::SaturatedAdd(q(r2, 2 * C::kYR14), q(g4, C::kYG14)),
                       q(b2, 2 * C::kYB14)),
      one);
  y = hn::ShiftRight<1>(t1);
  u = hn::MulHigh(hn::SaturatedSub(b2, t1), hn::Set(di, C::kU15));
  v = SaturateAround128(hn::MulHigh(hn::SaturatedSub(r2, t1), hn::Set(di, C::kV15)));
}

// Doubled-difference rule on byte vectors of R, G, B.
template <class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void DoubledDifferenceBytes(D8 d8, V8 r, V8 g, V8 b, V8& y, V8& u, V8& v) {
  const hn::Repartition<int16_t, D8> di;
  hn::Vec<decltype(di)> ye, ue, ve, yo, uo, vo;
  const auto s = [di](auto x) { return hn::BitCast(di, x); };
  DoubledDifference(di, s(EvenBytesShifted<1>(d8, r)), s(EvenBytesShifted<2>(d8, g)),
                    s(EvenBytesShifted<1>(d8, b)), ye, ue, ve);
  DoubledDifference(di, s(OddBytesShifted<1>(d8, r)), s(OddBytesShifted<2>(d8, g)),
                    s(OddBytesShifted<1>(d8, b)), yo, uo, vo);
  y = MergeEvenOdd(d8, ye, yo);
  u = MergeEvenOddPlus128(d8, ue, uo);
  v = MergeEvenOddPlus128(d8, ve, vo);
}

// Rounded-difference rule on whole RGBA pixels, one pixel per 32-bit lane; the sums need more
// than 16 bits, so the rule runs in 32-bit lanes exactly as written. `keep` is the destination
// pixel, whose byte 3 is kept.
template <class D32, class V32 = hn::Vec<D32>>
HWY_INLINE V32 RoundedDifferencePixels(D32 di, V32 px, V32 keep) {
  const V32 byteMask = hn::Set(di, 0xFF);
  const V32 r = hn::And(px, byteMask);
  const V32 g = hn::And(hn::ShiftRight<8>(px), byteMask);
  const V32 b = hn::And(hn::ShiftRight<16>(px), byteMask);
  const V32 s = hn::Add(hn::Add(hn::Mul(r, hn::Set(di, C::kYR)), hn::Mul(g, hn::Set(di, C::kYG))),
                        hn::Mul(b, hn::Set(di, C::kYB)));
  const V32 half = hn::Set(di, 32768);
  const V32 y = hn::ShiftRight<16>(hn::Add(s, half));
  const V32 dB = hn::ShiftRight<16>(hn::Add(hn::Sub(hn::ShiftLeft<16>(b), s), half));
  const V32 dR = hn::ShiftRight<16>(hn::Add(hn::Sub(hn::ShiftLeft<16>(r), s), half));
  const V32 c128 = hn::Set(di, 128);
  const V32 u = hn::Add(hn::ShiftRight<16>(hn::Mul(dB, hn::Set(di, C::kU16))), c128);
  const V32 v = hn::Min(
      hn::Max(hn::Add(hn::ShiftRight<16>(hn::Mul(dR, hn::Set(di, C::kV16))), c128), hn::Zero(di)),
      byteMask);
  const V32 alpha = hn::And(keep, hn::Set(di, ~0x00FFFFFF));
  return hn::Or(hn::Or(y, hn::ShiftLeft<8>(u)), hn::Or(hn::ShiftLeft<16>(v), alpha));
}

inline void StoreYuv(Yuv8 yuv, uint8_t* out) {
  out[0] = yuv.y;
  out[1] = yuv.u;
  out[2] = yuv.v;
}

// C3 row: 16-pixel blocks by the direct high-half rule, the rest by the truncated difference.
void RowC3(const uint8_t* src, uint8_t* dst, size_t width) {
  const size_t blockEnd = BlockEnd<16>(width);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, y, u, v;
    hn::LoadInterleaved3(d8, src + 3 * x, r, g, b);
    DirectBytes(d8, r, g, b, y, u, v);
    hn::StoreInterleaved3(y, u, v, d8, dst + 3 * x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + 3 * x;
    StoreYuv(YuvTruncatedDifference(p[0], p[1], p[2]), dst + 3 * x);
  }
}

// AC4 row: every pixel by the rounded difference, four or more pixels at a time in 32-bit lanes
// and the last width % 4 one by one; byte 3 of each destination pixel is kept.
void RowAC4(const uint8_t* src, uint8_t* dst, size_t width) {
  const size_t blockEnd = BlockEnd<4>(width);
  size_t x = 0;
  auto kernel = [&](auto d32, size_t at) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint8_t, decltype(d32)> d8;
    const auto px = hn::BitCast(d32, hn::LoadU(d8, src + 4 * at));
    const auto keep = hn::BitCast(d32, hn::LoadU(d8, dst + 4 * at));
    hn::StoreU(hn::BitCast(d8, RoundedDifferencePixels(d32, px, keep)), d8, dst + 4 * at);
  };
  ForEachBlock<4>(hn::ScalableTag<int32_t>(), x, blockEnd, kernel);
  for (x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + 4 * x;
    StoreYuv(YuvRoundedDifference(p[0], p[1], p[2]), dst + 4 * x);
  }
}

// C3 source to planes: 8-pixel blocks by the direct high-half rule, the rest by the truncated
// difference.
void RowC3P3(const uint8_t* src, uint8_t* y0, uint8_t* u0,
             uint8_t* v0, size_t width) {
  const size_t blockEnd = BlockEnd<8>(width);
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, y, u, v;
    hn::LoadInterleaved3(d8, src + 3 * x, r, g, b);
    DirectBytes(d8, r, g, b, y, u, v);
    hn::StoreU(y, d8, y0 + x);
    hn::StoreU(u, d8, u0 + x);
    hn::StoreU(v, d8, v0 + x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + 3 * x;
    const Yuv8 yuv = YuvTruncatedDifference(p[0], p[1], p[2]);
    y0[x] = yuv.y;
    u0[x] = yuv.u;
    v0[x] = yuv.v;
  }
}

// AC4 source to four planes: 8-pixel blocks by the doubled difference, the rest by the rounded
// difference; plane 3 receives the source's byte 3.
void RowAC4P4(const uint8_t* src, uint8_t* y0, uint8_t* u0,
              uint8_t* v0, uint8_t* a0, size_t width) {
  const size_t blockEnd = BlockEnd<8>(width);
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, a, y, u, v;
    LoadInterleaved4All(d8, src + 4 * x, r, g, b, a);
    hn::StoreU(a, d8, a0 + x);
    DoubledDifferenceBytes(d8, r, g, b, y, u, v);
    hn::StoreU(y, d8, y0 + x);
    hn::StoreU(u, d8, u0 + x);
    hn::StoreU(v, d8, v0 + x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + 4 * x;
    const Yuv8 yuv = YuvRoundedDifference(p[0], p[1], p[2]);
    y0[x] = yuv.y;
    u0[x] = yuv.u;
    v0[x] = yuv.v;
    a0[x] = p[3];
  }
}

// One pass of the planar row: one output plane, 16-pixel blocks by the direct high-half rule, the
// rest by the direct rule.
template <class Output, class Finish>
HWY_INLINE void PlanePass(const uint8_t* r0, const uint8_t* g0, const uint8_t* b0, uint8_t* out,
                          size_t width, Output output, Finish finish) {
  const size_t blockEnd = BlockEnd<16>(width);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::StoreU(output(d8, hn::LoadU(d8, r0 + x), hn::LoadU(d8, g0 + x), hn::LoadU(d8, b0 + x)), d8,
               out + x);
  });
  for (size_t x = blockEnd; x < width; ++x) out[x] = finish(YuvDirect(r0[x], g0[x], b0[x]));
}

// Planes to planes: three passes over the source row, Y, then U, then V. The pointers are not
// restrict: each pass reads the source as the previous passes left it.
void RowP3(const uint8_t* r0, const uint8_t* g0, const uint8_t* b0, uint8_t* y0, uint8_t* u0,
           uint8_t* v0, size_t width) {
  PlanePass(r0, g0, b0, y0, width, DirectY(), [](Yuv8 p) { return p.y; });
  PlanePass(r0, g0, b0, u0, width, DirectU(), [](Yuv8 p) { return p.u; });
  PlanePass(r0, g0, b0, v0, width, DirectV(), [](Yuv8 p) { return p.v; });
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {

HWY_EXPORT(RowC3);
HWY_EXPORT(RowAC4);
HWY_EXPORT(RowC3P3);
HWY_EXPORT(RowAC4P4);
HWY_EXPORT(RowP3);

Status ZYL_CALL RGBToYUV_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                 ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowAC4), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// The planar forms test their plane pointers after the size.
Status ZYL_CALL RGBToYUV_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3));
  PixelToPlanesLoop<3>(ZYL_DISPATCH(RowC3P3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV_8u_AC4P4R(const uint8_t* src, int srcStep, uint8_t* const dst[4],
                                   int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 4));
  PixelToPlanesLoop<4>(ZYL_DISPATCH(RowAC4P4), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  PlanesToPlanesLoop(ZYL_DISPATCH(RowP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
