// RGB to YCbCr (BT.601 studio range): the five layouts, their row kernels and exports.
//
// The shape of every family: per-target row kernels (no restrict-qualified pointers, since
// in-place exports of other families pass one buffer as source and destination), exported to
// the dispatcher with HWY_EXPORT, and thin exports that check their arguments in order, resolve
// the kernel once with ZYL_DISPATCH and loop the rows. The exports need no header prototype:
// the entry table declares zyl::Name from the public prototype of zyliName.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/rgb_to_ycbcr.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "linear/rgb_to_ycbcr.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using C = Bt601StudioCoefficients;

// Interleaved rule on channels in 16-bit lanes, given times 256: prescale by 128, rounding
// multiplies, offsets with rounding, arithmetic shift by 6. Returns signed 16-bit Y, Cb, Cr.
template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE void InterleavedRule(D16 /*d16*/, V16 r8, V16 g8, V16 b8,
                                hn::Vec<hn::RebindToSigned<D16>>& y,
                                hn::Vec<hn::RebindToSigned<D16>>& cb,
                                hn::Vec<hn::RebindToSigned<D16>>& cr) {
  const hn::RebindToSigned<D16> di;
  const auto r7 = hn::BitCast(di, hn::ShiftRight<1>(r8));
  const auto g7 = hn::BitCast(di, hn::ShiftRight<1>(g8));
  const auto b7 = hn::BitCast(di, hn::ShiftRight<1>(b8));
  const auto mul = [di](auto v, int16_t c) { return hn::MulFixedPoint15(v, hn::Set(di, c)); };
  y = hn::ShiftRight<6>(hn::SaturatedAdd(
      hn::SaturatedAdd(hn::SaturatedAdd(mul(r7, C::kYR14), mul(g7, C::kYG14)), mul(b7, C::kYB14)),
      hn::Set(di, 1056)));
  cb = hn::ShiftRight<6>(hn::SaturatedAdd(
      hn::SaturatedSub(hn::SaturatedSub(mul(b7, C::kCbB14), mul(g7, C::kCbG14)),
                       mul(r7, C::kCbR14)),
      hn::Set(di, 8194)));
  cr = hn::ShiftRight<6>(hn::SaturatedAdd(
      hn::SaturatedSub(hn::SaturatedSub(mul(r7, C::kCrR14), mul(g7, C::kCrG14)),
                       mul(b7, C::kCrB14)),
      hn::Set(di, 8194)));
}

// Planar rule on channels in 16-bit lanes, given times 256: luma from unsigned high halves of
// x·256 times the weight, chroma from signed high halves of x·128 times the weight.
template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE void PlanarRule(D16 d16, V16 r8, V16 g8, V16 b8, hn::Vec<hn::RebindToSigned<D16>>& y,
                           hn::Vec<hn::RebindToSigned<D16>>& cb,
                           hn::Vec<hn::RebindToSigned<D16>>& cr) {
  const hn::RebindToSigned<D16> di;
  const auto hi = [d16](auto v, int32_t c) {
    return hn::MulHigh(v, hn::Set(d16, static_cast<uint16_t>(c)));
  };
  // 4224 = 16·256 + 128: luma offset and rounding (the sum stays at most 60298).
  const auto luma = hn::ShiftRight<8>(hn::SaturatedAdd(
      hn::SaturatedAdd(hn::SaturatedAdd(hi(r8, C::kYR), hi(g8, C::kYG)), hi(b8, C::kYB)),
      hn::Set(d16, 4224)));
  y = hn::BitCast(di, luma);

  const auto r7 = hn::BitCast(di, hn::ShiftRight<1>(r8));
  const auto g7 = hn::BitCast(di, hn::ShiftRight<1>(g8));
  const auto b7 = hn::BitCast(di, hn::ShiftRight<1>(b8));
  const auto his = [di](auto v, int32_t c) {
    return hn::MulHigh(v, hn::Set(di, static_cast<int16_t>(c)));
  };
  // 16448 = 128·128 + 64: chroma offset and rounding (the sum stays within 2118..30777).
  const auto chroma = [&](int32_t cR, int32_t cG, int32_t cB) {
    return hn::ShiftRight<7>(hn::SaturatedAdd(
        hn::SaturatedAdd(hn::SaturatedAdd(his(r7, cR), his(g7, cG)), his(b7, cB)),
        hn::Set(di, 16448)));
  };
  cb = chroma(C::kCbR, C::kCbG, C::kCbB);
  cr = chroma(C::kCrR, C::kCrG, C::kCrB);
}

// Applies a rule to byte vectors of R, G, B and returns byte vectors of Y, Cb, Cr. The rule runs
// on the even- and on the odd-numbered pixels in 16-bit lanes in place; both rules give values
// in 16..240, so the halves merge back into bytes without saturation.
template <class Rule, class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void ConvertBytes(Rule rule, D8 d8, V8 r, V8 g, V8 b, V8& y, V8& cb, V8& cr) {
  const hn::Repartition<uint16_t, D8> d16;
  hn::Vec<hn::RebindToSigned<decltype(d16)>> ye, cbe, cre, yo, cbo, cro;
  rule(d16, EvenBytesTimes256(d8, r), EvenBytesTimes256(d8, g), EvenBytesTimes256(d8, b), ye, cbe,
       cre);
  rule(d16, OddBytesTimes256(d8, r), OddBytesTimes256(d8, g), OddBytesTimes256(d8, b), yo, cbo,
       cro);
  y = MergeEvenOdd(d8, ye, yo);
  cb = MergeEvenOdd(d8, cbe, cbo);
  cr = MergeEvenOdd(d8, cre, cro);
}

struct Interleaved {
  template <class... A>
  HWY_INLINE void operator()(A&&... a) const { InterleavedRule(a...); }
};
struct Planar {
  template <class... A>
  HWY_INLINE void operator()(A&&... a) const { PlanarRule(a...); }
};

inline void StoreExact(const uint8_t* rgb, uint8_t* ycc) {
  const Ycc8 v = Ycbcr601Exact(rgb[0], rgb[1], rgb[2]);
  ycc[0] = v.y;
  ycc[1] = v.cb;
  ycc[2] = v.cr;
}

// Pixel-order rows (3 or 4 bytes a pixel): 16-pixel blocks by the interleaved rule, the rest by
// the exact rule. A 4-byte destination keeps its byte 3.
template <int kChannels>
void RowPixelOrder(const uint8_t* src, uint8_t* dst, size_t width) {
  const size_t blockEnd = BlockEnd<16>(width);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, y, cb, cr;
    if constexpr (kChannels == 3) {
      hn::LoadInterleaved3(d8, src + 3 * x, r, g, b);
    } else {
      LoadInterleaved4First3(d8, src + 4 * x, r, g, b);
    }
    ConvertBytes(Interleaved(), d8, r, g, b, y, cb, cr);
    if constexpr (kChannels == 3) {
      hn::StoreInterleaved3(y, cb, cr, d8, dst + 3 * x);
    } else {
      StoreInterleaved4KeepLast(y, cb, cr, d8, dst + 4 * x);
    }
  });
  for (size_t x = blockEnd; x < width; ++x) StoreExact(src + kChannels * x, dst + kChannels * x);
}

void RowC3(const uint8_t* src, uint8_t* dst, size_t width) { RowPixelOrder<3>(src, dst, width); }
void RowAC4(const uint8_t* src, uint8_t* dst, size_t width) { RowPixelOrder<4>(src, dst, width); }

// Pixel-order source to planes: 8-pixel blocks by the planar rule, the rest by the exact rule.
template <int kChannels>
void RowToPlanes(const uint8_t* src, uint8_t* y0,
                 uint8_t* cb0, uint8_t* cr0, size_t width) {
  const size_t blockEnd = BlockEnd<8>(width);
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> r, g, b, y, cb, cr;
    if constexpr (kChannels == 3) {
      hn::LoadInterleaved3(d8, src + 3 * x, r, g, b);
    } else {
      LoadInterleaved4First3(d8, src + 4 * x, r, g, b);
    }
    ConvertBytes(Planar(), d8, r, g, b, y, cb, cr);
    hn::StoreU(y, d8, y0 + x);
    hn::StoreU(cb, d8, cb0 + x);
    hn::StoreU(cr, d8, cr0 + x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + kChannels * x;
    const Ycc8 v = Ycbcr601Exact(p[0], p[1], p[2]);
    y0[x] = v.y;
    cb0[x] = v.cb;
    cr0[x] = v.cr;
  }
}

void RowC3P3(const uint8_t* src, uint8_t* y, uint8_t* cb, uint8_t* cr, size_t width) {
  RowToPlanes<3>(src, y, cb, cr, width);
}
void RowAC4P3(const uint8_t* src, uint8_t* y, uint8_t* cb, uint8_t* cr, size_t width) {
  RowToPlanes<4>(src, y, cb, cr, width);
}

// Planes to planes: 8-pixel blocks by the planar rule, the rest by the exact rule. (An aligned
// 16-pixel path would give the same bytes: the rule inside blocks is the same.)
void RowP3(const uint8_t* r0, const uint8_t* g0,
           const uint8_t* b0, uint8_t* y0, uint8_t* cb0,
           uint8_t* cr0, size_t width) {
  const size_t blockEnd = BlockEnd<8>(width);
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> y, cb, cr;
    ConvertBytes(Planar(), d8, hn::LoadU(d8, r0 + x), hn::LoadU(d8, g0 + x),
                 hn::LoadU(d8, b0 + x), y, cb, cr);
    hn::StoreU(y, d8, y0 + x);
    hn::StoreU(cb, d8, cb0 + x);
    hn::StoreU(cr, d8, cr0 + x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const Ycc8 v = Ycbcr601Exact(r0[x], g0[x], b0[x]);
    y0[x] = v.y;
    cb0[x] = v.cb;
    cr0[x] = v.cr;
  }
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
HWY_EXPORT(RowAC4P3);
HWY_EXPORT(RowP3);

Status ZYL_CALL RGBToYCbCr_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowC3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYCbCr_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                   ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(ZYL_DISPATCH(RowAC4), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYCbCr_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                    int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), SizeAtLeast(size));
  PixelToPlanesLoop<3>(ZYL_DISPATCH(RowC3P3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL RGBToYCbCr_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                     int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), SizeAtLeast(size));
  PixelToPlanesLoop<3>(ZYL_DISPATCH(RowAC4P3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// The planar-source form tests the size before the plane pointers.
Status ZYL_CALL RGBToYCbCr_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  PlanesToPlanesLoop(ZYL_DISPATCH(RowP3), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
