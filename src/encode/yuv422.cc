// RGB to YUV 4:2:2 (analog YUV set): one U and V per horizontal pair of pixels, as one
// pixel-order image (Y0 U Y1 V) or three planes (U and V ceil(width/2) wide, the last pixel of
// an odd row having a U and V of its own), from RGB C3 or RGB P3 sources, with a StepArray or as
// a whole image laid out without gaps.
//
// A row takes blocks of 16 pixels over width AND NOT 15 by its kernel's vector form, then pairs
// by its pair form, then the last pixel of an odd row by its last-pixel form (yuv_forms.h):
//   pixel order        M (luma rounded) / Q (rounded constants) / L16 (Y and U)
//   C3 to planes       aligned kernel A / M (luma truncated) / L15; other kernel M / Q / L15
//                      (aligned: the source, the three planes and the four steps multiples of 16)
//   P3 to planes       X / Q / L15 without rounding terms
// The whole-image forms convert an image of even width and at least 256 pixels as one long row
// (blocks of 16 over the first n AND NOT 15 of its n pixels, then pairs, in two calls of the row
// kernel over n AND NOT 7 and n AND 7 pixels; C3 always with the other kernel), which moves where
// the blocks end and so some bytes. n is counted in 64 bits, so every image converts completely.
// Odd widths are converted completely and return StatusOk.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "encode/yuv422.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"
#include "encode/yuv_forms.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using encode::EvenOdd;
using encode::LoadEvenOdd;
using encode::PairedProductsShifted;
using encode::PixelAt;
using encode::Rgb;
using encode::StoreLaneBytes;
using L = SourceLayout;

enum class Vector422 { kM0, kM1, kA, kX };  // vector form (M with t = 0 or 1)
enum class Pairs422 { kQRounded, kQPlanar, kM0 };
enum class Last422 { kL16, kL15, kL15NoRounding };

// Y (bytes 0..255 in 16-bit lanes) of even and odd pixels and U, V (signed, unsaturated) of the
// pairs, by a vector form.
template <Vector422 F, class D16>
struct Lanes422 {
  hn::Vec<D16> ye, yo;
  hn::Vec<hn::RebindToSigned<D16>> u, v;
};

template <Vector422 F, class D16>
HWY_INLINE Lanes422<F, D16> VectorForm(D16 d16, const EvenOdd<D16>& c) {
  const hn::RebindToSigned<D16> di;
  const auto offset = hn::Set(di, 128);
  Lanes422<F, D16> out;
  if constexpr (F == Vector422::kA) {
    const auto q = [di, d16](auto r, auto g, auto b) {
      const auto mul = [di](auto v, int k) {
        return hn::MulFixedPoint15(hn::BitCast(di, hn::ShiftLeft<7>(v)),
                                   hn::Set(di, static_cast<int16_t>(k)));
      };
      return hn::Add(hn::Add(mul(r, 4899), mul(g, 9617)), mul(b, 1868));
    };
    const auto qe = q(c.re, c.ge, c.be), qo = q(c.ro, c.go, c.bo);
    out.ye = hn::BitCast(d16, hn::ShiftRight<6>(qe));
    out.yo = hn::BitCast(d16, hn::ShiftRight<6>(qo));
    const auto qs = hn::Add(qe, qo);
    const auto bs = hn::BitCast(di, hn::ShiftLeft<6>(hn::Add(c.be, c.bo)));
    const auto rs = hn::BitCast(di, hn::ShiftLeft<6>(hn::Add(c.re, c.ro)));
    out.u = hn::Add(hn::ShiftRight<6>(hn::MulFixedPoint15(hn::Sub(bs, qs), hn::Set(di, 8061))),
                    offset);
    out.v = hn::Add(hn::ShiftRight<6>(hn::MulFixedPoint15(hn::Sub(rs, qs), hn::Set(di, 14369))),
                    offset);
  } else if constexpr (F == Vector422::kX) {
    const auto widen = [](auto x) { return hn::ShiftRight<6>(hn::Add(hn::ShiftLeft<8>(x), x)); };
    const auto re = widen(c.re), ge = widen(c.ge), be = widen(c.be);
    const auto ro = widen(c.ro), go = widen(c.go), bo = widen(c.bo);
    const auto q = [d16](auto r, auto g, auto b) {
      const auto mul = [d16](auto v, int k) {
        return hn::MulHigh(v, hn::Set(d16, static_cast<uint16_t>(k)));
      };
      return hn::Add(hn::Add(mul(r, 9798), mul(g, 19235)), mul(b, 3736));
    };
    const auto qe = q(re, ge, be), qo = q(ro, go, bo);
    out.ye = hn::ShiftRight<1>(qe);
    out.yo = hn::ShiftRight<1>(qo);
    const auto qp = hn::BitCast(di, hn::Add(qe, qo));
    const auto bp = hn::BitCast(di, hn::ShiftRight<1>(hn::Add(be, bo)));
    const auto rp = hn::BitCast(di, hn::ShiftRight<1>(hn::Add(re, ro)));
    out.u = hn::Add(hn::ShiftRight<1>(hn::MulHigh(hn::Sub(bp, qp), hn::Set(di, 16121))), offset);
    out.v = hn::Add(hn::ShiftRight<1>(hn::MulHigh(hn::Sub(rp, qp), hn::Set(di, 28737))), offset);
  } else {
    // Form M: the red-green and the blue partial sums shifted separately.
    constexpr int t = F == Vector422::kM1 ? 1 : 0;
    const auto q = [d16](auto r, auto g, auto b) {
      const auto rg = PairedProductsShifted<14>(d16, r, g, 9798, 19235);
      const auto blue = hn::MulHigh(hn::ShiftLeft<2>(b), hn::Set(d16, 3736));
      return hn::Add(hn::Add(rg, blue), hn::Set(d16, t));
    };
    const auto qe = q(c.re, c.ge, c.be), qo = q(c.ro, c.go, c.bo);
    out.ye = hn::ShiftRight<1>(qe);
    out.yo = hn::ShiftRight<1>(qo);
    const auto h = hn::BitCast(di, hn::ShiftRight<1>(hn::Add(qe, qo)));
    const auto bs = hn::BitCast(di, hn::Add(c.be, c.bo));
    const auto rs = hn::BitCast(di, hn::Add(c.re, c.ro));
    out.u = hn::Add(hn::MulHigh(hn::Sub(bs, h), hn::Set(di, 16121)), offset);
    out.v = hn::Add(hn::MulHigh(hn::Sub(rs, h), hn::Set(di, 28737)), offset);
  }
  return out;
}

// The pair at x by a pair form; Y, U, V.
template <Pairs422 P>
HWY_INLINE void PairForm(Rgb a, Rgb b, int& ya, int& yb, YuvBytes& c) {
  const int rs = a.r + b.r, bs = a.b + b.b;
  if constexpr (P == Pairs422::kM0) {
    const int qa = Yuv422MQ(a.r, a.g, a.b, 0), qb = Yuv422MQ(b.r, b.g, b.b, 0);
    ya = Yuv422MY(qa);
    yb = Yuv422MY(qb);
    c = Yuv422MChroma(qa, qb, rs, bs);
  } else {
    constexpr bool kRounded = P == Pairs422::kQRounded;
    const int pa = Yuv422QProduct(a.r, a.g, a.b), pb = Yuv422QProduct(b.r, b.g, b.b);
    ya = Yuv422QY(pa, kRounded ? 32768 : 0);
    yb = Yuv422QY(pb, kRounded ? 32768 : 0);
    c = Yuv422QChroma(pa + pb, rs, bs, kRounded ? 32768 : 65535);
  }
}

template <SourceLayout S, bool kPixelOrder, Vector422 V, Pairs422 P, Last422 Z>
void Row422Yuv(const EncodeRows& rows, size_t width) {
  const size_t blockEnd = width & ~size_t{15};
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const auto f = VectorForm<V>(d16, LoadEvenOdd<S>(d8, rows.src[0], x));
    if constexpr (kPixelOrder) {
      const hn::RebindToSigned<decltype(d16)> di;
      const auto byte = [&](auto v) {
        return hn::BitCast(d16, hn::Min(hn::Max(v, hn::Zero(di)), hn::Set(di, 255)));
      };
      hn::StoreInterleaved2(hn::Or(f.ye, hn::ShiftLeft<8>(byte(f.u))),
                            hn::Or(f.yo, hn::ShiftLeft<8>(byte(f.v))), d16,
                            reinterpret_cast<uint16_t*>(rows.luma[0] + 2 * x));
    } else {
      hn::StoreU(MergeEvenOdd(d8, f.ye, f.yo), d8, rows.luma[0] + x);
      StoreLaneBytes(d16, hn::BitCast(d16, f.u), rows.chroma[0] + x / 2);
      StoreLaneBytes(d16, hn::BitCast(d16, f.v), rows.chroma[1] + x / 2);
    }
  });
  size_t x = blockEnd;
  for (; x + 2 <= width; x += 2) {
    int ya, yb;
    YuvBytes c;
    PairForm<P>(PixelAt<S>(rows.src[0], x), PixelAt<S>(rows.src[0], x + 1), ya, yb, c);
    if constexpr (kPixelOrder) {
      uint8_t* out = rows.luma[0] + 2 * x;
      out[0] = static_cast<uint8_t>(ya);
      out[1] = static_cast<uint8_t>(c.u);
      out[2] = static_cast<uint8_t>(yb);
      out[3] = static_cast<uint8_t>(c.v);
    } else {
      rows.luma[0][x] = static_cast<uint8_t>(ya);
      rows.luma[0][x + 1] = static_cast<uint8_t>(yb);
      rows.chroma[0][x / 2] = static_cast<uint8_t>(c.u);
      rows.chroma[1][x / 2] = static_cast<uint8_t>(c.v);
    }
  }
  if (x < width) {
    const Rgb p = PixelAt<S>(rows.src[0], x);
    if constexpr (Z == Last422::kL16) {
      const Yuv422Last l = Yuv422L16(p.r, p.g, p.b);
      rows.luma[0][2 * x] = static_cast<uint8_t>(l.y);
      rows.luma[0][2 * x + 1] = static_cast<uint8_t>(l.u);
    } else {
      const bool rounding = Z == Last422::kL15;
      const Yuv422Last l = Yuv422L15(p.r, p.g, p.b, rounding ? 16383 : 0, rounding ? 32767 : 0);
      rows.luma[0][x] = static_cast<uint8_t>(l.y);
      rows.chroma[0][x / 2] = static_cast<uint8_t>(l.u);
      rows.chroma[1][x / 2] = static_cast<uint8_t>(l.v);
    }
  }
}

void RowC3C2(const EncodeRows& r, size_t w) {
  Row422Yuv<L::kRgbC3, true, Vector422::kM1, Pairs422::kQRounded, Last422::kL16>(r, w);
}
void RowC3P3Aligned(const EncodeRows& r, size_t w) {
  Row422Yuv<L::kRgbC3, false, Vector422::kA, Pairs422::kM0, Last422::kL15>(r, w);
}
void RowC3P3(const EncodeRows& r, size_t w) {
  Row422Yuv<L::kRgbC3, false, Vector422::kM0, Pairs422::kQPlanar, Last422::kL15>(r, w);
}
void RowP3P3(const EncodeRows& r, size_t w) {
  Row422Yuv<L::kRgbP3, false, Vector422::kX, Pairs422::kQPlanar, Last422::kL15NoRounding>(r, w);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cstdint>

#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/encode.h"

namespace zyl {

HWY_EXPORT(RowC3C2);
HWY_EXPORT(RowC3P3Aligned);
HWY_EXPORT(RowC3P3);
HWY_EXPORT(RowP3P3);

namespace {

using RowKernel = void (*)(const EncodeRows&, size_t);

// The kernel of the three-channel planar functions: the aligned one when the source, the planes
// and the steps are all multiples of 16.
RowKernel ChooseC3P3(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstStep[3]) {
  return AllAligned16(src, srcStep, dst, dstStep) ? ZYL_DISPATCH(RowC3P3Aligned)
                                                  : ZYL_DISPATCH(RowC3P3);
}

// The whole-image forms: the image as one long row of n pixels when the width is even and n is
// at least 256, else row by row with the steps of an image without gaps. sourceBytes is 3 for
// pixel order, 1 for planes.
Status WholeImage(RowKernel longRow, RowKernel rowByRow, const EncodeSource& src, int sourceBytes,
                  uint8_t* const dst[3], ImageSize size) {
  const int64_t n = static_cast<int64_t>(size.width) * size.height;
  if (size.width % 2 == 0 && n >= 256) {
    const auto run = [&](int64_t first, int64_t count) {
      EncodeRows rows{};
      for (int k = 0; k < 3; ++k) {
        if (src.plane[k] != nullptr) rows.src[0][k] = src.plane[k] + sourceBytes * first;
      }
      rows.luma[0] = dst[0] + first;
      rows.chroma[0] = dst[1] + first / 2;
      rows.chroma[1] = dst[2] + first / 2;
      longRow(rows, static_cast<size_t>(count));
    };
    const int64_t head = n & ~int64_t{7};
    run(0, head);
    if (n & 7) run(head, n & 7);
    return StatusOk;
  }
  const int chromaWidth = size.width / 2 + size.width % 2;
  const int steps[3] = {size.width, chromaWidth, chromaWidth};
  EncodeLoop<1>(rowByRow, src, PlanarDest(dst, steps), size);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL RGBToYUV422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  EncodeLoop<1>(ZYL_DISPATCH(RowC3C2), PixelSource(src, srcStep), PixelDest(dst, dstStep), size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                     const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), NotNull(dstStep));
  EncodeLoop<1>(ChooseC3P3(src, srcStep, dst, dstStep), PixelSource(src, srcStep),
                PlanarDest(dst, dstStep), size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV422_8u_C3P3(const uint8_t* src, uint8_t* const dst[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3));
  const int chromaWidth = size.width / 2 + size.width % 2;
  const int steps[3] = {size.width, chromaWidth, chromaWidth};
  return WholeImage(ZYL_DISPATCH(RowC3P3), ChooseC3P3(src, 3 * size.width, dst, steps),
                    PixelSource(src, 3 * size.width), 3, dst, size);
}

Status ZYL_CALL RGBToYUV422_8u_P3R(const uint8_t* const src[3], int srcStep,
                                   uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(dstStep));
  EncodeLoop<1>(ZYL_DISPATCH(RowP3P3), PlanarSource(src, srcStep), PlanarDest(dst, dstStep), size);
  return StatusOk;
}

Status ZYL_CALL RGBToYUV422_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(src, 3), PlanesNotNull(dst, 3));
  const auto row = ZYL_DISPATCH(RowP3P3);
  return WholeImage(row, row, PlanarSource(src, size.width), 1, dst, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
