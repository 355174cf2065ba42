// Per-target vector forms of linear/to_rgb_forms.h, and the row plan shared by the YCbCr and YUV
// to RGB families: the block region of a row by a vector form, the pixels after it one by one by
// a scalar form, with the sources and destinations of both families as small layout types.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_LINEAR_TO_RGB_FORMS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_LINEAR_TO_RGB_FORMS_INL_H_
#undef ZYLCC_SRC_LINEAR_TO_RGB_FORMS_INL_H_
#else
#define ZYLCC_SRC_LINEAR_TO_RGB_FORMS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"
#include "linear/to_rgb_forms.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace to_rgb {

// A high-half form on pre-shifted luma and chroma differences in signed 16-bit lanes; returns
// R, G, B before saturation. The rounding constant is added to the luma term once for the three
// sums (nothing saturates, so the order of the additions does not matter).
template <const HighHalfForm& F, class DI, class VI = hn::Vec<DI>>
HWY_INLINE void HighHalfLanes(DI di, VI y, VI u, VI v, VI& r, VI& g, VI& b) {
  const auto p = [di](VI x, int c) { return hn::MulHigh(x, hn::Set(di, static_cast<int16_t>(c))); };
  VI y1 = y;
  if constexpr (F.lumaFactor != 0) y1 = p(y, F.lumaFactor);
  if constexpr (F.rounding != 0) {
    y1 = hn::SaturatedAdd(y1, hn::Set(di, static_cast<int16_t>(F.rounding)));
  }
  r = hn::ShiftRight<F.shift>(hn::SaturatedAdd(y1, p(v, F.cRv)));
  if constexpr (F.greenSubtracts) {
    g = hn::ShiftRight<F.shift>(hn::SaturatedSub(hn::SaturatedSub(y1, p(u, F.cGu)), p(v, F.cGv)));
  } else {
    g = hn::ShiftRight<F.shift>(hn::SaturatedAdd(hn::SaturatedAdd(y1, p(u, F.cGu)), p(v, F.cGv)));
  }
  b = hn::ShiftRight<F.shift>(hn::SaturatedAdd(y1, p(u, F.cBu)));
}

// A high-half form on byte vectors of luma and the two chroma channels, run on the even- and on
// the odd-numbered pixels in 16-bit lanes in place; the results are saturated to bytes.
template <const HighHalfForm& F, class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void HighHalfBytes(D8 d8, V8 luma, V8 cb, V8 cr, V8& r, V8& g, V8& b) {
  const hn::Repartition<int16_t, D8> di;
  using VI = hn::Vec<decltype(di)>;
  const auto offset = [di](auto lanes) {
    VI y = hn::BitCast(di, lanes);
    if constexpr (F.lumaOffset != 0) {
      y = hn::Sub(y, hn::Set(di, static_cast<int16_t>(F.lumaOffset << F.lumaShift)));
    }
    return y;
  };
  const V8 bias = hn::Set(d8, 0x80);
  const V8 u8 = hn::Xor(cb, bias), v8 = hn::Xor(cr, bias);
  VI re, ge, be, ro, go, bo;
  HighHalfLanes<F>(di, offset(EvenBytesShifted<F.lumaShift>(d8, luma)),
                   EvenSignedBytesShifted<F.chromaShift>(d8, u8),
                   EvenSignedBytesShifted<F.chromaShift>(d8, v8), re, ge, be);
  HighHalfLanes<F>(di, offset(OddBytesShifted<F.lumaShift>(d8, luma)),
                   OddSignedBytesShifted<F.chromaShift>(d8, u8),
                   OddSignedBytesShifted<F.chromaShift>(d8, v8), ro, go, bo);
  r = MergeEvenOddSaturated(d8, re, ro);
  g = MergeEvenOddSaturated(d8, ge, go);
  b = MergeEvenOddSaturated(d8, be, bo);
}

// A Q16 form on luma and chroma values (0..255) in 32-bit lanes; returns R, G, B before
// saturation.
template <const Q16Form& F, class D32, class V32 = hn::Vec<D32>>
HWY_INLINE void Q16Lanes(D32 di, V32 luma, V32 cb, V32 cr, V32& r, V32& g, V32& b) {
  V32 y = luma;
  if constexpr (F.lumaOffset != 0) y = hn::Sub(y, hn::Set(di, F.lumaOffset));
  if constexpr (F.cY == 65536) {
    y = hn::ShiftLeft<16>(y);
  } else {
    y = hn::Mul(y, hn::Set(di, F.cY));
  }
  const V32 c128 = hn::Set(di, 128);
  const V32 u = hn::Sub(cb, c128), v = hn::Sub(cr, c128);
  const V32 yRB = hn::Add(y, hn::Set(di, F.roundRB));
  const V32 yG = F.roundG == F.roundRB ? yRB : hn::Add(y, hn::Set(di, F.roundG));
  r = hn::ShiftRight<16>(hn::Add(yRB, hn::Mul(v, hn::Set(di, F.cRv))));
  g = hn::ShiftRight<16>(
      hn::Add(hn::Add(yG, hn::Mul(u, hn::Set(di, F.cGu))), hn::Mul(v, hn::Set(di, F.cGv))));
  b = hn::ShiftRight<16>(hn::Add(yRB, hn::Mul(u, hn::Set(di, F.cBu))));
}

template <class V32>
HWY_INLINE V32 SaturateToByte(V32 v) {
  const hn::DFromV<V32> di;
  return hn::Min(hn::Max(v, hn::Zero(di)), hn::Set(di, 255));
}

// ---------------------------------------------------------------------------------------------
// Layouts. A source gives a block of Lanes(d8) pixels as byte vectors of luma and chroma and one
// pixel's three values; a destination stores a block's R, G, B byte vectors and one pixel.

// Three planes Y, Cb, Cr (or Y, U, V).
struct PlanesIn {
  const uint8_t* y;
  const uint8_t* cb;
  const uint8_t* cr;

  template <class D8, class V8 = hn::Vec<D8>>
  HWY_INLINE void Load(D8 d8, size_t x, V8& vy, V8& vcb, V8& vcr) const {
    vy = hn::LoadU(d8, y + x);
    vcb = hn::LoadU(d8, cb + x);
    vcr = hn::LoadU(d8, cr + x);
  }
  template <class Form>
  HWY_INLINE Rgb8 Scalar(const Form& f, size_t x) const {
    return Evaluate(f, y[x], cb[x], cr[x]);
  }
};

// Pixel order, three bytes a pixel; bytes 0, 1, 2 of four-byte pixels (AC4) when kChannels is 4.
template <int kChannels>
struct PixelsIn {
  const uint8_t* p;

  template <class D8, class V8 = hn::Vec<D8>>
  HWY_INLINE void Load(D8 d8, size_t x, V8& vy, V8& vcb, V8& vcr) const {
    if constexpr (kChannels == 3) {
      hn::LoadInterleaved3(d8, p + 3 * x, vy, vcb, vcr);
    } else {
      LoadInterleaved4First3(d8, p + 4 * x, vy, vcb, vcr);
    }
  }
  template <class Form>
  HWY_INLINE Rgb8 Scalar(const Form& f, size_t x) const {
    const uint8_t* q = p + kChannels * x;
    return Evaluate(f, q[0], q[1], q[2]);
  }
};

// Pixel order, three bytes a pixel, R, G, B or (kBgr) B, G, R.
template <bool kBgr>
struct C3Out {
  uint8_t* p;

  template <class D8, class V8 = hn::Vec<D8>>
  HWY_INLINE void Store(D8 d8, size_t x, V8 r, V8 g, V8 b) const {
    if constexpr (kBgr) {
      hn::StoreInterleaved3(b, g, r, d8, p + 3 * x);
    } else {
      hn::StoreInterleaved3(r, g, b, d8, p + 3 * x);
    }
  }
  HWY_INLINE void Put(size_t x, Rgb8 c) const {
    uint8_t* q = p + 3 * x;
    q[0] = kBgr ? c.b : c.r;
    q[1] = c.g;
    q[2] = kBgr ? c.r : c.b;
  }
};

// Pixel order, four bytes a pixel: R, G, B or (kBgr) B, G, R, and `alpha` in byte 3.
template <bool kBgr>
struct C4Out {
  uint8_t* p;
  uint8_t alpha;

  template <class D8, class V8 = hn::Vec<D8>>
  HWY_INLINE void Store(D8 d8, size_t x, V8 r, V8 g, V8 b) const {
    const V8 a = hn::Set(d8, alpha);
    if constexpr (kBgr) {
      hn::StoreInterleaved4(b, g, r, a, d8, p + 4 * x);
    } else {
      hn::StoreInterleaved4(r, g, b, a, d8, p + 4 * x);
    }
  }
  HWY_INLINE void Put(size_t x, Rgb8 c) const {
    uint8_t* q = p + 4 * x;
    q[0] = kBgr ? c.b : c.r;
    q[1] = c.g;
    q[2] = kBgr ? c.r : c.b;
    q[3] = alpha;
  }
};

// Three planes R, G, B.
struct PlanesOut {
  uint8_t* r;
  uint8_t* g;
  uint8_t* b;

  template <class D8, class V8 = hn::Vec<D8>>
  HWY_INLINE void Store(D8 d8, size_t x, V8 vr, V8 vg, V8 vb) const {
    hn::StoreU(vr, d8, r + x);
    hn::StoreU(vg, d8, g + x);
    hn::StoreU(vb, d8, b + x);
  }
  HWY_INLINE void Put(size_t x, Rgb8 c) const {
    r[x] = c.r;
    g[x] = c.g;
    b[x] = c.b;
  }
};

// ---------------------------------------------------------------------------------------------
// Rows

// Pixels `from` to width - 1 of a row by a scalar form, one at a time.
template <class Form, class In, class Out>
HWY_INLINE void FinishRow(const Form& f, const In& in, const Out& out, size_t from, size_t width) {
  for (size_t x = from; x < width; ++x) out.Put(x, in.Scalar(f, x));
}

// Blocks of kBlock pixels over the first width - width % kBlock pixels by the high-half form
// `Block` (widest vectors first, then halves, so a block region of 16 takes blocks of 16 and a
// block region of 8 one more block of 8), the rest by the scalar form `tail`.
template <size_t kBlock, const HighHalfForm& Block, class Tail, class In, class Out>
HWY_INLINE void HighHalfRow(const Tail& tail, const In& in, const Out& out, size_t width) {
  const size_t blockEnd = BlockEnd<kBlock>(width);
  ForEachBlock<kBlock>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> y, cb, cr, r, g, b;
    in.Load(d8, x, y, cb, cr);
    HighHalfBytes<Block>(d8, y, cb, cr, r, g, b);
    out.Store(d8, x, r, g, b);
  });
  FinishRow(tail, in, out, blockEnd, width);
}

// Every pixel of a four-byte pixel row by a Q16 form: four or more pixels at a time in 32-bit
// lanes, the last width % 4 one by one. Bytes 0, 1, 2 of each source pixel are read; bytes 0, 1,
// 2 of each destination pixel are written and its byte 3 is kept.
template <const Q16Form& F>
HWY_INLINE void Q16RowAC4(const uint8_t* src, uint8_t* dst, size_t width) {
  const size_t blockEnd = BlockEnd<4>(width);
  size_t x = 0;
  auto kernel = [&](auto d32, size_t at) ZYL_KERNEL_INLINE {
    using V32 = hn::Vec<decltype(d32)>;
    const hn::Repartition<uint8_t, decltype(d32)> d8;
    const V32 px = hn::BitCast(d32, hn::LoadU(d8, src + 4 * at));
    const V32 keep = hn::BitCast(d32, hn::LoadU(d8, dst + 4 * at));
    const V32 byteMask = hn::Set(d32, 0xFF);
    V32 r, g, b;
    Q16Lanes<F>(d32, hn::And(px, byteMask), hn::And(hn::ShiftRight<8>(px), byteMask),
                hn::And(hn::ShiftRight<16>(px), byteMask), r, g, b);
    const V32 rgb = hn::Or(hn::Or(SaturateToByte(r), hn::ShiftLeft<8>(SaturateToByte(g))),
                           hn::ShiftLeft<16>(SaturateToByte(b)));
    const V32 out = hn::Or(rgb, hn::And(keep, hn::Set(d32, ~0x00FFFFFF)));
    hn::StoreU(hn::BitCast(d8, out), d8, dst + 4 * at);
  };
  ForEachBlock<4>(hn::ScalableTag<int32_t>(), x, blockEnd, kernel);
  const PixelsIn<4> in{src};
  for (x = blockEnd; x < width; ++x) {
    const Rgb8 c = in.Scalar(F, x);
    uint8_t* q = dst + 4 * x;
    q[0] = c.r;
    q[1] = c.g;
    q[2] = c.b;
  }
}

// Every pixel of planes to planes by a Q16 form: four or more pixels at a time in 32-bit lanes
// (each byte widened to its own lane), the last width % 4 one by one.
template <const Q16Form& F>
HWY_INLINE void Q16RowP3(const PlanesIn& in, const PlanesOut& out, size_t width) {
  const size_t blockEnd = BlockEnd<4>(width);
  size_t x = 0;
  auto kernel = [&](auto d32, size_t at) ZYL_KERNEL_INLINE {
    using V32 = hn::Vec<decltype(d32)>;
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const auto load = [&](const uint8_t* p) { return hn::PromoteTo(d32, hn::LoadU(d8, p + at)); };
    V32 r, g, b;
    Q16Lanes<F>(d32, load(in.y), load(in.cb), load(in.cr), r, g, b);
    hn::StoreU(hn::DemoteTo(d8, r), d8, out.r + at);
    hn::StoreU(hn::DemoteTo(d8, g), d8, out.g + at);
    hn::StoreU(hn::DemoteTo(d8, b), d8, out.b + at);
  };
  ForEachBlock<4>(hn::ScalableTag<int32_t>(), x, blockEnd, kernel);
  FinishRow(F, in, out, blockEnd, width);
}

}  // namespace to_rgb
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
