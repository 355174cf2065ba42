// BGR and RGB to YUV 4:2:0 (analog YUV set): a Y plane and U, V planes subsampled by two in both
// directions, from BGR AC4, RGB C3 or RGB P3 sources, with a StepArray or as a whole image laid
// out without gaps (source rows 3·width or width bytes apart, Y rows width, U and V rows
// floor(width/2)).
//
// Each pair of rows is converted on its own. BGR AC4: blocks of 8 over width AND NOT 15 by form
// D, the remaining 2x2 blocks by form C. RGB C3: blocks over width AND NOT 7 by form A, the
// remaining ones by form B, whose luma adds 0 when the source, the three planes and the four
// steps are all multiples of 16 (the aligned kernel) and 2 otherwise. RGB P3: form C for every
// block. An odd last row or column is neither read nor written and the call then returns
// StatusOddSizeWarning. The forms are the rules of yuv_forms.h.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "encode/yuv420.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"
#include "encode/yuv_forms.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using encode::LoadEvenOdd;
using encode::PixelAt;
using encode::Rgb;
using encode::StoreLaneBytes;
using L = SourceLayout;

// The pair-stage forms of one 2x2 block.
struct FormC {
  static int Product(Rgb p) { return Yuv420CProduct(p.r, p.g, p.b); }
  static int Y(int product) { return Yuv420CY(product); }
  static YuvBytes Chroma(int productSum, int r4, int b4) {
    return Yuv420CChroma(productSum, r4, b4);
  }
};
template <int kY>
struct FormB {
  static int Product(Rgb p) { return Yuv420BProduct(p.r, p.g, p.b); }
  static int Y(int product) { return Yuv420BY(product, kY); }
  static YuvBytes Chroma(int productSum, int r4, int b4) {
    return Yuv420BChroma(productSum, r4, b4);
  }
};

// The 2x2 blocks from pixel x to the even width by a pair-stage form.
template <SourceLayout S, class Form>
HWY_INLINE void Blocks(const EncodeRows& rows, size_t x, size_t width) {
  for (; x + 2 <= width; x += 2) {
    int productSum = 0, r4 = 0, b4 = 0;
    for (int r = 0; r < 2; ++r) {
      for (size_t k = 0; k < 2; ++k) {
        const Rgb p = PixelAt<S>(rows.src[r], x + k);
        const int product = Form::Product(p);
        rows.luma[r][x + k] = static_cast<uint8_t>(Form::Y(product));
        productSum += product;
        r4 += p.r;
        b4 += p.b;
      }
    }
    const YuvBytes c = Form::Chroma(productSum, r4, b4);
    rows.chroma[0][x / 2] = static_cast<uint8_t>(c.u);
    rows.chroma[1][x / 2] = static_cast<uint8_t>(c.v);
  }
}

template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE V16 Sum4(V16 a, V16 b, V16 c, V16 d) {
  return hn::Add(hn::Add(a, b), hn::Add(c, d));
}

// Form D on the pixels at x of both rows.
template <SourceLayout S, class D8>
HWY_INLINE void BlockFormD(D8 d8, const EncodeRows& rows, size_t x) {
  const hn::Repartition<uint16_t, D8> d16;
  const hn::RebindToSigned<decltype(d16)> di;
  const auto c0 = LoadEvenOdd<S>(d8, rows.src[0], x);
  const auto c1 = LoadEvenOdd<S>(d8, rows.src[1], x);
  const auto q = [d16](auto r, auto g, auto b) {
    const auto mul = [d16](auto v, int k) {
      return hn::MulHigh(hn::ShiftLeft<2>(v), hn::Set(d16, static_cast<uint16_t>(k)));
    };
    return hn::Add(hn::Add(mul(r, 9798), mul(g, 19235)), mul(b, 3736));
  };
  const auto q0e = q(c0.re, c0.ge, c0.be), q0o = q(c0.ro, c0.go, c0.bo);
  const auto q1e = q(c1.re, c1.ge, c1.be), q1o = q(c1.ro, c1.go, c1.bo);
  hn::StoreU(MergeEvenOdd(d8, hn::ShiftRight<1>(q0e), hn::ShiftRight<1>(q0o)), d8, rows.luma[0] + x);
  hn::StoreU(MergeEvenOdd(d8, hn::ShiftRight<1>(q1e), hn::ShiftRight<1>(q1o)), d8, rows.luma[1] + x);
  const auto luma = hn::BitCast(di, hn::ShiftRight<2>(Sum4<decltype(d16)>(q0e, q0o, q1e, q1o)));
  const auto b4 = Sum4<decltype(d16)>(c0.be, c0.bo, c1.be, c1.bo);
  const auto r4 = Sum4<decltype(d16)>(c0.re, c0.ro, c1.re, c1.ro);
  const auto offset = hn::Set(di, 128);
  const auto u = hn::Add(hn::MulHigh(hn::Sub(hn::BitCast(di, hn::ShiftRight<1>(b4)), luma),
                                     hn::Set(di, 16121)),
                         offset);
  const auto v = hn::Add(hn::MulHigh(hn::Sub(hn::BitCast(di, hn::ShiftRight<1>(r4)), luma),
                                     hn::Set(di, 28737)),
                         offset);
  StoreLaneBytes(d16, hn::BitCast(d16, u), rows.chroma[0] + x / 2);
  StoreLaneBytes(d16, hn::BitCast(d16, v), rows.chroma[1] + x / 2);
}

// Form A on the pixels at x of both rows.
template <SourceLayout S, class D8>
HWY_INLINE void BlockFormA(D8 d8, const EncodeRows& rows, size_t x) {
  const hn::Repartition<uint16_t, D8> d16;
  const hn::RebindToSigned<decltype(d16)> di;
  const auto c0 = LoadEvenOdd<S>(d8, rows.src[0], x);
  const auto c1 = LoadEvenOdd<S>(d8, rows.src[1], x);
  const auto q = [di, d16](auto r, auto g, auto b) {
    const auto mul = [di](auto v, int k) {
      return hn::MulFixedPoint15(hn::BitCast(di, hn::ShiftLeft<7>(v)),
                                 hn::Set(di, static_cast<int16_t>(k)));
    };
    return hn::BitCast(d16, hn::Add(hn::Add(mul(r, 4899), mul(g, 9617)), mul(b, 1868)));
  };
  const auto q0e = q(c0.re, c0.ge, c0.be), q0o = q(c0.ro, c0.go, c0.bo);
  const auto q1e = q(c1.re, c1.ge, c1.be), q1o = q(c1.ro, c1.go, c1.bo);
  hn::StoreU(MergeEvenOdd(d8, hn::ShiftRight<6>(q0e), hn::ShiftRight<6>(q0o)), d8, rows.luma[0] + x);
  hn::StoreU(MergeEvenOdd(d8, hn::ShiftRight<6>(q1e), hn::ShiftRight<6>(q1o)), d8, rows.luma[1] + x);
  // The four q summed in unsigned lanes (at most 65280), halved.
  const auto h = hn::BitCast(di, hn::ShiftRight<1>(Sum4<decltype(d16)>(q0e, q0o, q1e, q1o)));
  const auto b4 = hn::BitCast(di, hn::ShiftLeft<5>(Sum4<decltype(d16)>(c0.be, c0.bo, c1.be, c1.bo)));
  const auto r4 = hn::BitCast(di, hn::ShiftLeft<5>(Sum4<decltype(d16)>(c0.re, c0.ro, c1.re, c1.ro)));
  const auto offset = hn::Set(di, 128);
  const auto u = hn::Add(
      hn::ShiftRight<6>(hn::MulFixedPoint15(hn::Sub(b4, h), hn::Set(di, 8061))), offset);
  const auto v = hn::Add(
      hn::ShiftRight<6>(hn::MulFixedPoint15(hn::Sub(r4, h), hn::Set(di, 14369))), offset);
  StoreLaneBytes(d16, hn::BitCast(d16, u), rows.chroma[0] + x / 2);
  StoreLaneBytes(d16, hn::BitCast(d16, v), rows.chroma[1] + x / 2);
}

// Form C on the pixels at x of both rows, in 32-bit lanes (its products do not fit 16 bits):
// each half of the even/odd 16-bit lanes widened, the Q16 sums formed exactly, the results
// narrowed back in order.
template <SourceLayout S, class D8>
HWY_INLINE void BlockFormC(D8 d8, const EncodeRows& rows, size_t x) {
  const hn::Repartition<uint16_t, D8> d16;
  const hn::Half<decltype(d16)> h16;
  const hn::Rebind<int32_t, decltype(h16)> d32;
  const hn::Rebind<int16_t, decltype(h16)> hi16;
  using V32 = hn::Vec<decltype(d32)>;
  const auto c0 = LoadEvenOdd<S>(d8, rows.src[0], x), c1 = LoadEvenOdd<S>(d8, rows.src[1], x);
  const decltype(c0)* c[2] = {&c0, &c1};
  const auto widen = [&](hn::Vec<decltype(d16)> v, int half) -> V32 {
    return half ? hn::PromoteTo(d32, hn::UpperHalf(h16, v))
                : hn::PromoteTo(d32, hn::LowerHalf(h16, v));
  };
  const auto product = [&](V32 r, V32 g, V32 b) {
    return hn::Add(hn::Add(hn::Mul(r, hn::Set(d32, 19595)), hn::Mul(g, hn::Set(d32, 38470))),
                   hn::Mul(b, hn::Set(d32, 7471)));
  };
  hn::Vec<decltype(hi16)> y[2][2][2], u[2], v[2];  // [row][even/odd][half]
  for (int half = 0; half < 2; ++half) {
    V32 sum = hn::Zero(d32), r4 = hn::Zero(d32), b4 = hn::Zero(d32);
    for (int r = 0; r < 2; ++r) {
      const V32 re = widen(c[r]->re, half), ge = widen(c[r]->ge, half), be = widen(c[r]->be, half);
      const V32 ro = widen(c[r]->ro, half), go = widen(c[r]->go, half), bo = widen(c[r]->bo, half);
      const V32 pe = product(re, ge, be), po = product(ro, go, bo);
      y[r][0][half] = hn::DemoteTo(hi16, hn::ShiftRight<16>(pe));
      y[r][1][half] = hn::DemoteTo(hi16, hn::ShiftRight<16>(po));
      sum = hn::Add(sum, hn::Add(pe, po));
      r4 = hn::Add(r4, hn::Add(re, ro));
      b4 = hn::Add(b4, hn::Add(be, bo));
    }
    const V32 round = hn::Set(d32, 131071);
    const V32 d = hn::ShiftRight<16>(hn::Add(hn::Sub(hn::ShiftLeft<16>(b4), sum), round));
    const V32 e = hn::ShiftRight<16>(hn::Add(hn::Sub(hn::ShiftLeft<16>(r4), sum), round));
    const V32 offset = hn::Set(d32, 128);
    u[half] = hn::DemoteTo(
        hi16, hn::Add(hn::ShiftRight<18>(hn::Mul(d, hn::Set(d32, 32244))), offset));
    v[half] = hn::DemoteTo(
        hi16, hn::Add(hn::ShiftRight<18>(hn::Mul(e, hn::Set(d32, 57475))), offset));
  }
  const hn::RebindToSigned<decltype(d16)> di;
  const auto whole = [&](const hn::Vec<decltype(hi16)> (&halves)[2]) {
    return hn::BitCast(d16, hn::Combine(di, halves[1], halves[0]));
  };
  for (int r = 0; r < 2; ++r) {
    hn::StoreU(MergeEvenOdd(d8, whole(y[r][0]), whole(y[r][1])), d8, rows.luma[r] + x);
  }
  StoreLaneBytes(d16, whole(u), rows.chroma[0] + x / 2);
  StoreLaneBytes(d16, whole(v), rows.chroma[1] + x / 2);
}

void RowPairBgrAC4(const EncodeRows& rows, size_t width) {
  const size_t blockEnd = width & ~size_t{15};
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    BlockFormD<L::kBgrC4>(d8, rows, x);
  });
  Blocks<L::kBgrC4, FormC>(rows, blockEnd, width);
}

template <int kY>
HWY_INLINE void RowPairRgbC3(const EncodeRows& rows, size_t width) {
  const size_t blockEnd = BlockPlanEnd(BlockPlan::k16_8, width);
  ForEachBlock<8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    BlockFormA<L::kRgbC3>(d8, rows, x);
  });
  Blocks<L::kRgbC3, FormB<kY>>(rows, blockEnd, width);
}
void RowPairRgbC3Aligned(const EncodeRows& rows, size_t width) { RowPairRgbC3<0>(rows, width); }
void RowPairRgbC3Unaligned(const EncodeRows& rows, size_t width) { RowPairRgbC3<2>(rows, width); }

// Form C for every block: whole vectors of at least 16 pixels by BlockFormC, the rest (which
// computes the same values) by the scalar rule.
void RowPairRgbP3(const EncodeRows& rows, size_t width) {
  const size_t vectorEnd = width & ~size_t{15};
  ForEachBlock<16>(vectorEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    BlockFormC<L::kRgbP3>(d8, rows, x);
  });
  Blocks<L::kRgbP3, FormC>(rows, vectorEnd, width);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/encode.h"

namespace zyl {

HWY_EXPORT(RowPairBgrAC4);
HWY_EXPORT(RowPairRgbC3Aligned);
HWY_EXPORT(RowPairRgbC3Unaligned);
HWY_EXPORT(RowPairRgbP3);

namespace {

// The steps of a whole image without gaps.
struct WholeSteps {
  int dst[3];
};
WholeSteps WholeImageSteps(ImageSize size) { return {{size.width, size.width / 2, size.width / 2}}; }

Status RgbC3(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3],
             ImageSize size) {
  const auto row = AllAligned16(src, srcStep, dst, dstStep) ? ZYL_DISPATCH(RowPairRgbC3Aligned)
                                                            : ZYL_DISPATCH(RowPairRgbC3Unaligned);
  EncodeLoop<2>(row, PixelSource(src, srcStep), PlanarDest(dst, dstStep), size);
  return OddSizeStatus(size, 2, 2);
}

Status RgbP3(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
             const int dstStep[3], ImageSize size) {
  EncodeLoop<2>(ZYL_DISPATCH(RowPairRgbP3), PlanarSource(src, srcStep), PlanarDest(dst, dstStep),
                size);
  return OddSizeStatus(size, 2, 2);
}

}  // namespace

Status ZYL_CALL BGRToYUV420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                      const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), NotNull(dstStep));
  EncodeLoop<2>(ZYL_DISPATCH(RowPairBgrAC4), PixelSource(src, srcStep), PlanarDest(dst, dstStep),
                size);
  return OddSizeStatus(size, 2, 2);
}

Status ZYL_CALL RGBToYUV420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                     const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), NotNull(dstStep));
  return RgbC3(src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYUV420_8u_C3P3(const uint8_t* src, uint8_t* const dst[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3));
  const WholeSteps steps = WholeImageSteps(size);
  return RgbC3(src, 3 * size.width, dst, steps.dst, size);
}

Status ZYL_CALL RGBToYUV420_8u_P3R(const uint8_t* const src[3], int srcStep,
                                   uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(dstStep));
  return RgbP3(src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYUV420_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  const WholeSteps steps = WholeImageSteps(size);
  return RgbP3(src, size.width, dst, steps.dst, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
