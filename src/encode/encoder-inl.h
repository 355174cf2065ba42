// Per-target kernels of the chroma-subsampling encoders: source adapters, the block forms on
// 16-bit lanes, and the row kernels of each sampling (4:2:2 rows, 4:2:0 row pairs, 4:1:1 rows)
// with their scalar stages. A family's source instantiates a row kernel per export with its
// layouts, forms and block plan; the vector code covers the block region of the plan, the
// scalar forms of encode_forms.h the rest.
//
// Pixels are split in place into their even- and odd-numbered ones (16-bit lanes, lane k holding
// pixels 2k and 2k + 1), so a lane's even and odd values are a horizontal pair: their sum is the
// pair sum of 4:2:2, plus the other row's the 2x2 sum of 4:2:0, and two neighbouring lanes' sums
// the group sum of 4:1:1 -- no shuffle across 128-bit blocks.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_ENCODE_ENCODER_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_ENCODE_ENCODER_INL_H_
#undef ZYLCC_SRC_ENCODE_ENCODER_INL_H_
#else
#define ZYLCC_SRC_ENCODE_ENCODER_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "encode/encode_forms.h"
#include "encode/encode_loop.h"
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace encode {

// ---- Sources ----

struct Rgb {
  int r, g, b;
};

// Pixel x of a source row (planes of the row in row[0..2]).
template <SourceLayout S>
HWY_INLINE Rgb PixelAt(const uint8_t* const* row, std::size_t x) {
  if constexpr (S == SourceLayout::kRgbP3) {
    return {row[0][x], row[1][x], row[2][x]};
  } else {
    constexpr std::size_t kBytes =
        (S == SourceLayout::kBgrC3 || S == SourceLayout::kRgbC3) ? 3 : 4;
    const uint8_t* p = row[0] + kBytes * x;
    if constexpr (S == SourceLayout::kBgrC3 || S == SourceLayout::kBgrC4) {
      return {p[2], p[1], p[0]};
    } else {
      return {p[0], p[1], p[2]};
    }
  }
}

// Lanes(d8) pixels from pixel x of a source row, as byte vectors of R, G and B. Reads exactly
// the bytes of those pixels.
template <SourceLayout S, class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void LoadRgb(D8 d8, const uint8_t* const* row, std::size_t x, V8& r, V8& g, V8& b) {
  if constexpr (S == SourceLayout::kBgrC3) {
    hn::LoadInterleaved3(d8, row[0] + 3 * x, b, g, r);
  } else if constexpr (S == SourceLayout::kRgbC3) {
    hn::LoadInterleaved3(d8, row[0] + 3 * x, r, g, b);
  } else if constexpr (S == SourceLayout::kBgrC4) {
    LoadInterleaved4First3(d8, row[0] + 4 * x, b, g, r);
  } else if constexpr (S == SourceLayout::kRgbC4) {
    LoadInterleaved4First3(d8, row[0] + 4 * x, r, g, b);
  } else {
    r = hn::LoadU(d8, row[0] + x);
    g = hn::LoadU(d8, row[1] + x);
    b = hn::LoadU(d8, row[2] + x);
  }
}

// The channels of a block's even- and odd-numbered pixels in 16-bit lanes (values 0..255).
template <class D16>
struct EvenOdd {
  hn::Vec<D16> re, ge, be, ro, go, bo;
};

template <SourceLayout S, class D8>
HWY_INLINE EvenOdd<hn::Repartition<uint16_t, D8>> LoadEvenOdd(D8 d8, const uint8_t* const* row,
                                                             std::size_t x) {
  const hn::Repartition<uint16_t, D8> d16;
  hn::Vec<D8> r, g, b;
  LoadRgb<S>(d8, row, x, r, g, b);
  const auto low = hn::Set(d16, 0x00FF);
  const auto even = [&](hn::Vec<D8> v) { return hn::And(hn::BitCast(d16, v), low); };
  const auto odd = [&](hn::Vec<D8> v) { return hn::ShiftRight<8>(hn::BitCast(d16, v)); };
  return {even(r), even(g), even(b), odd(r), odd(g), odd(b)};
}

// ---- Block forms on 16-bit lanes ----

template <const BlockForm& F, class V>
HWY_INLINE V Limited(V v) {
  if constexpr (F.lo > 0 || F.hi < 255) {
    const hn::DFromV<V> d;
    return hn::Min(hn::Max(v, hn::Set(d, F.lo)), hn::Set(d, F.hi));
  } else {
    return v;
  }
}

// Y of pixels whose R, G, B (0..255) are in 16-bit lanes, before the form's limits (every form
// gives 0..255 here).
template <const BlockForm& F, class D16, class V16 = hn::Vec<D16>>
HWY_INLINE V16 UnlimitedLumaLanes(D16 d16, V16 r, V16 g, V16 b) {
  if constexpr (F.rounding) {
    // Rounding multiplies of x·128: (x·c + 128) >> 8.
    const hn::RebindToSigned<D16> di;
    const auto mul = [di](V16 x, int c) {
      return hn::MulFixedPoint15(hn::BitCast(di, hn::ShiftLeft<7>(x)),
                                 hn::Set(di, static_cast<int16_t>(c)));
    };
    const auto sum = hn::Add(hn::Add(hn::Add(mul(r, F.yR), mul(g, F.yG)), mul(b, F.yB)),
                             hn::Set(di, static_cast<int16_t>(F.yOffset)));
    return hn::BitCast(d16, hn::ShiftRight<6>(sum));
  } else {
    // Unsigned high halves of x·256: floor(x·c / 256). The sum stays below 32768.
    const auto mul = [d16](V16 x, int c) {
      return hn::MulHigh(hn::ShiftLeft<8>(x), hn::Set(d16, static_cast<uint16_t>(c)));
    };
    const auto sum = hn::Add(hn::Add(hn::Add(mul(r, F.yR), mul(g, F.yG)), mul(b, F.yB)),
                             hn::Set(d16, static_cast<uint16_t>(F.yOffset)));
    return hn::ShiftRight<7>(sum);
  }
}

// Y of pixels in 16-bit lanes, limited.
template <const BlockForm& F, class D16, class V16 = hn::Vec<D16>>
HWY_INLINE V16 LumaLanes(D16 d16, V16 r, V16 g, V16 b) {
  return Limited<F>(UnlimitedLumaLanes<F>(d16, r, g, b));
}

// Y of a block's even- and odd-numbered pixels as bytes in pixel order: the limits are applied
// once to the merged bytes rather than to each half.
template <const BlockForm& F, class D8, class C>
HWY_INLINE hn::Vec<D8> LumaBytes(D8 d8, const C& c) {
  const hn::Repartition<uint16_t, D8> d16;
  return Limited<F>(MergeEvenOdd(d8, UnlimitedLumaLanes<F>(d16, c.re, c.ge, c.be),
                                 UnlimitedLumaLanes<F>(d16, c.ro, c.go, c.bo)));
}

// Cb and Cr (0..255 in 16-bit lanes) from the sums of the samples sharing them. The sums,
// prescaled, stay below 32768; the partial sums may leave the signed range, but the lanes wrap
// and the final value lies in it, so the wrapped arithmetic is exact.
template <const BlockForm& F, class D16, class V16 = hn::Vec<D16>>
HWY_INLINE void ChromaLanes(D16 d16, V16 rs, V16 gs, V16 bs, V16& cb, V16& cr) {
  const hn::RebindToSigned<D16> di;
  using VI = hn::Vec<decltype(di)>;
  const VI r = hn::BitCast(di, hn::ShiftLeft<F.sumShift>(rs));
  const VI g = hn::BitCast(di, hn::ShiftLeft<F.sumShift>(gs));
  const VI b = hn::BitCast(di, hn::ShiftLeft<F.sumShift>(bs));
  const auto mul = [di](VI s, int c) {
    if constexpr (F.rounding) {
      return hn::MulFixedPoint15(s, hn::Set(di, static_cast<int16_t>(c)));
    } else {
      return hn::MulHigh(s, hn::Set(di, static_cast<int16_t>(c)));
    }
  };
  const VI offset = hn::Set(di, static_cast<int16_t>(F.cOffset));
  // p(x, cx) − p(y, cy) − p(z, cz), or with the negated constants added (BlockForm::addNegated).
  const auto combine = [&](VI x, int cx, VI y, int cy, VI z, int cz) {
    if constexpr (F.addNegated) {
      return hn::Add(hn::Add(mul(x, cx), mul(y, -cy)), mul(z, -cz));
    } else {
      return hn::Sub(hn::Sub(mul(x, cx), mul(y, cy)), mul(z, cz));
    }
  };
  const VI vb = hn::Add(combine(b, F.cbB, r, F.cbR, g, F.cbG), offset);
  const VI vr = hn::Add(combine(r, F.crR, g, F.crG, b, F.crB), offset);
  cb = hn::BitCast(d16, Limited<F>(hn::ShiftRight<F.cShift>(vb)));
  cr = hn::BitCast(d16, Limited<F>(hn::ShiftRight<F.cShift>(vr)));
}

// (ca·a + cb·b) >> kShift for 16-bit lanes a, b of 0..32767 and constants below 32768, the sum
// exact in 32 bits (multiply-add of lane pairs, then a signed pack back to 16-bit lanes): for
// luma weights whose products do not fit 16 bits.
template <int kShift, class D16, class V16 = hn::Vec<D16>>
HWY_INLINE V16 PairedProductsShifted(D16 d16, V16 a, V16 b, int ca, int cb) {
  const hn::RebindToSigned<D16> di;
  const hn::Repartition<int32_t, D16> d32;
  const auto weights = hn::InterleaveLower(di, hn::Set(di, static_cast<int16_t>(ca)),
                                           hn::Set(di, static_cast<int16_t>(cb)));
  hn::Vec<decltype(d32)> unused;
  const auto lower = hn::ReorderWidenMulAccumulate(
      d32, hn::BitCast(di, hn::InterleaveLower(d16, a, b)), weights, hn::Zero(d32), unused);
  const auto upper = hn::ReorderWidenMulAccumulate(
      d32, hn::BitCast(di, hn::InterleaveUpper(d16, a, b)), weights, hn::Zero(d32), unused);
  // Interleaving and the pack both work within 128-bit blocks, so the lanes come back in order.
  return hn::BitCast(d16, hn::ReorderDemote2To(di, hn::ShiftRight<kShift>(lower),
                                               hn::ShiftRight<kShift>(upper)));
}

// Chroma lanes (0..255) as bytes at p: Lanes(d16) bytes.
template <class D16, class V16 = hn::Vec<D16>>
HWY_INLINE void StoreLaneBytes(D16 /*d16*/, V16 v, uint8_t* p) {
  const hn::RebindToSigned<D16> di;
  const hn::Rebind<uint8_t, D16> d8;
  hn::StoreU(hn::DemoteTo(d8, hn::BitCast(di, v)), d8, p);
}

// ---- Scalar stages ----

// The scalar rules of a form, so that one scalar stage serves both kinds of form.
template <const BlockForm& F>
struct BlockRules {
  static int Y(Rgb p) { return BlockLuma(F, p.r, p.g, p.b); }
  static int Cb(Rgb s) { return BlockCb(F, s.r, s.g, s.b); }
  static int Cr(Rgb s) { return BlockCr(F, s.r, s.g, s.b); }
};
template <const PairForm& F>
struct PairRules {
  static int Y(Rgb p) { return PairLuma(F, p.r, p.g, p.b); }
  static int Cb(Rgb s) { return PairCb(F, s.r, s.g, s.b); }
  static int Cr(Rgb s) { return PairCr(F, s.r, s.g, s.b); }
};

inline Rgb Sum(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// 4:2:2 destinations.
enum class Layout422 {
  kYCbCrC2,  // Y0 Cb Y1 Cr
  kYCrCbC2,  // Y0 Cr Y1 Cb
  kPlanar,   // Y, Cb, Cr planes; chroma planes half as wide
  kCbYCrC2,  // Cb Y0 Cr Y1
};

// The pair at pixel x of a 4:2:2 row.
template <SourceLayout S, Layout422 O, class Rules>
HWY_INLINE void Pair422(const EncodeRows& rows, std::size_t x) {
  const Rgb p0 = PixelAt<S>(rows.src[0], x), p1 = PixelAt<S>(rows.src[0], x + 1);
  const Rgb s = Sum(p0, p1);
  const auto y0 = static_cast<uint8_t>(Rules::Y(p0)), y1 = static_cast<uint8_t>(Rules::Y(p1));
  const auto cb = static_cast<uint8_t>(Rules::Cb(s)), cr = static_cast<uint8_t>(Rules::Cr(s));
  if constexpr (O == Layout422::kPlanar) {
    rows.luma[0][x] = y0;
    rows.luma[0][x + 1] = y1;
    rows.chroma[0][x / 2] = cb;
    rows.chroma[1][x / 2] = cr;
  } else if constexpr (O == Layout422::kCbYCrC2) {
    uint8_t* out = rows.luma[0] + 2 * x;
    out[0] = cb;
    out[1] = y0;
    out[2] = cr;
    out[3] = y1;
  } else {
    uint8_t* out = rows.luma[0] + 2 * x;
    out[0] = y0;
    out[1] = O == Layout422::kYCbCrC2 ? cb : cr;
    out[2] = y1;
    out[3] = O == Layout422::kYCbCrC2 ? cr : cb;
  }
}

// 4:2:0 destinations.
enum class Layout420 {
  kPlanar,    // Y plane, two chroma planes (in the order the loop passes them)
  kTwoPlane,  // Y plane, one plane of Cb, Cr pairs
};

// The 2x2 block at column x of a 4:2:0 row pair.
template <SourceLayout S, Layout420 O, class Rules>
HWY_INLINE void Block420(const EncodeRows& rows, std::size_t x) {
  Rgb s{0, 0, 0};
  for (int r = 0; r < 2; ++r) {
    const Rgb p0 = PixelAt<S>(rows.src[r], x), p1 = PixelAt<S>(rows.src[r], x + 1);
    rows.luma[r][x] = static_cast<uint8_t>(Rules::Y(p0));
    rows.luma[r][x + 1] = static_cast<uint8_t>(Rules::Y(p1));
    s = Sum(s, Sum(p0, p1));
  }
  const auto cb = static_cast<uint8_t>(Rules::Cb(s)), cr = static_cast<uint8_t>(Rules::Cr(s));
  if constexpr (O == Layout420::kTwoPlane) {
    rows.chroma[0][x] = cb;
    rows.chroma[0][x + 1] = cr;
  } else {
    rows.chroma[0][x / 2] = cb;
    rows.chroma[1][x / 2] = cr;
  }
}

// The group of four pixels at x of a 4:1:1 row.
template <SourceLayout S, class Rules>
HWY_INLINE void Group411(const EncodeRows& rows, std::size_t x) {
  Rgb s{0, 0, 0};
  for (std::size_t k = 0; k < 4; ++k) {
    const Rgb p = PixelAt<S>(rows.src[0], x + k);
    rows.luma[0][x + k] = static_cast<uint8_t>(Rules::Y(p));
    s = Sum(s, p);
  }
  rows.chroma[0][x / 4] = static_cast<uint8_t>(Rules::Cb(s));
  rows.chroma[1][x / 4] = static_cast<uint8_t>(Rules::Cr(s));
}

// ---- Row kernels ----

// A 4:2:2 row: blocks over the first width AND NOT 7 pixels (the block form), then the pairs
// (the pair form); for an odd width a planar destination then receives the last pixel's Y by
// the pair form, a pixel-order one nothing.
template <SourceLayout S, Layout422 O, const BlockForm& B, const PairForm& P>
void Row422(const EncodeRows& rows, std::size_t width) {
  const std::size_t blockEnd = BlockPlanEnd(BlockPlan::k16_8, width);
  ForEachBlock<8>(blockEnd, [&](auto d8, std::size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const auto c = LoadEvenOdd<S>(d8, rows.src[0], x);
    hn::Vec<decltype(d16)> cb, cr;
    ChromaLanes<B>(d16, hn::Add(c.re, c.ro), hn::Add(c.ge, c.go), hn::Add(c.be, c.bo), cb, cr);
    if constexpr (O == Layout422::kPlanar) {
      hn::StoreU(LumaBytes<B>(d8, c), d8, rows.luma[0] + x);
      StoreLaneBytes(d16, cb, rows.chroma[0] + x / 2);
      StoreLaneBytes(d16, cr, rows.chroma[1] + x / 2);
    } else {
      const auto ye = LumaLanes<B>(d16, c.re, c.ge, c.be);
      const auto yo = LumaLanes<B>(d16, c.ro, c.go, c.bo);
      const auto first = O == Layout422::kYCbCrC2 ? cb : cr;
      const auto second = O == Layout422::kYCbCrC2 ? cr : cb;
      hn::StoreInterleaved2(hn::Or(ye, hn::ShiftLeft<8>(first)),
                            hn::Or(yo, hn::ShiftLeft<8>(second)), d16,
                            reinterpret_cast<uint16_t*>(rows.luma[0] + 2 * x));
    }
  });
  std::size_t x = blockEnd;
  for (; x + 2 <= width; x += 2) Pair422<S, O, PairRules<P>>(rows, x);
  if constexpr (O == Layout422::kPlanar) {
    if (x < width) rows.luma[0][x] = static_cast<uint8_t>(PairRules<P>::Y(PixelAt<S>(rows.src[0], x)));
  }
}

// A CbYCr 4:2:2 row (Cb Y0 Cr Y1): the block region of the plan by the block form, the pairs
// by the pair form, and the last pixel of an odd row by the last-pixel form L: Cb of that pixel
// alone, then its Y (no Cr).
template <SourceLayout S, const BlockForm& B, const PairForm& P, const PairForm& L,
          BlockPlan kPlan>
void RowCbYCr422(const EncodeRows& rows, std::size_t width) {
  const std::size_t blockEnd = BlockPlanEnd(kPlan, width);
  ForEachBlock<8>(blockEnd, [&](auto d8, std::size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const auto c = LoadEvenOdd<S>(d8, rows.src[0], x);
    hn::Vec<decltype(d16)> cb, cr;
    ChromaLanes<B>(d16, hn::Add(c.re, c.ro), hn::Add(c.ge, c.go), hn::Add(c.be, c.bo), cb, cr);
    const auto ye = LumaLanes<B>(d16, c.re, c.ge, c.be);
    const auto yo = LumaLanes<B>(d16, c.ro, c.go, c.bo);
    hn::StoreInterleaved2(hn::Or(cb, hn::ShiftLeft<8>(ye)), hn::Or(cr, hn::ShiftLeft<8>(yo)), d16,
                          reinterpret_cast<uint16_t*>(rows.luma[0] + 2 * x));
  });
  std::size_t x = blockEnd;
  for (; x + 2 <= width; x += 2) Pair422<S, Layout422::kCbYCrC2, PairRules<P>>(rows, x);
  if (x < width) {
    const Rgb p = PixelAt<S>(rows.src[0], x);
    rows.luma[0][2 * x] = static_cast<uint8_t>(PairRules<L>::Cb(p));
    rows.luma[0][2 * x + 1] = static_cast<uint8_t>(PairRules<L>::Y(p));
  }
}

// A 4:2:0 row pair: the block region of the plan by the block form (vectors of 8 pixels or
// more, a last block of 4 by the scalar block rule), then the 2x2 blocks up to the even width
// by the pair form.
template <SourceLayout S, Layout420 O, const BlockForm& B, const PairForm& P, BlockPlan kPlan>
void RowPair420(const EncodeRows& rows, std::size_t width) {
  const std::size_t blockEnd = BlockPlanEnd(kPlan, width);
  const std::size_t vectorEnd = blockEnd & ~std::size_t{7};
  ForEachBlock<8>(vectorEnd, [&](auto d8, std::size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const auto c0 = LoadEvenOdd<S>(d8, rows.src[0], x);
    const auto c1 = LoadEvenOdd<S>(d8, rows.src[1], x);
    hn::StoreU(LumaBytes<B>(d8, c0), d8, rows.luma[0] + x);
    hn::StoreU(LumaBytes<B>(d8, c1), d8, rows.luma[1] + x);
    const auto sum4 = [](auto a, auto b, auto c, auto d) { return hn::Add(hn::Add(a, b), hn::Add(c, d)); };
    hn::Vec<decltype(d16)> cb, cr;
    ChromaLanes<B>(d16, sum4(c0.re, c0.ro, c1.re, c1.ro), sum4(c0.ge, c0.go, c1.ge, c1.go),
                   sum4(c0.be, c0.bo, c1.be, c1.bo), cb, cr);
    if constexpr (O == Layout420::kTwoPlane) {
      hn::StoreU(hn::BitCast(d8, hn::Or(cb, hn::ShiftLeft<8>(cr))), d8, rows.chroma[0] + x);
    } else {
      StoreLaneBytes(d16, cb, rows.chroma[0] + x / 2);
      StoreLaneBytes(d16, cr, rows.chroma[1] + x / 2);
    }
  });
  for (std::size_t x = vectorEnd; x < blockEnd; x += 2) Block420<S, O, BlockRules<B>>(rows, x);
  for (std::size_t x = blockEnd; x + 2 <= width; x += 2) Block420<S, O, PairRules<P>>(rows, x);
}

// A 4:1:1 row: blocks over the first width AND NOT 15 pixels by the block form, then the whole
// groups of four by the pair form; with kTailLuma the width mod 4 pixels after the last group
// receive their Y by the pair form (they have no chroma), otherwise they are left as they are.
template <SourceLayout S, const BlockForm& B, const PairForm& P, bool kTailLuma>
void Row411(const EncodeRows& rows, std::size_t width) {
  const std::size_t blockEnd = BlockPlanEnd(BlockPlan::k32_16, width);
  ForEachBlock<16>(blockEnd, [&](auto d8, std::size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const hn::Repartition<uint32_t, decltype(d8)> d32;
    const auto c = LoadEvenOdd<S>(d8, rows.src[0], x);
    hn::StoreU(LumaBytes<B>(d8, c), d8, rows.luma[0] + x);
    // Group sums in the even 16-bit lanes (the odd ones 0): the two pair sums of each 32-bit
    // lane added.
    const auto groupSum = [&](auto even, auto odd) {
      const auto pairs = hn::BitCast(d32, hn::Add(even, odd));
      return hn::BitCast(d16, hn::Add(hn::And(pairs, hn::Set(d32, 0xFFFF)),
                                      hn::ShiftRight<16>(pairs)));
    };
    hn::Vec<decltype(d16)> cb, cr;
    ChromaLanes<B>(d16, groupSum(c.re, c.ro), groupSum(c.ge, c.go), groupSum(c.be, c.bo), cb,
                   cr);
    const hn::RebindToSigned<decltype(d32)> di32;
    const hn::Rebind<uint8_t, decltype(d32)> dq;
    const auto evenLanes = [&](auto v) {
      return hn::DemoteTo(dq, hn::BitCast(di32, hn::And(hn::BitCast(d32, v), hn::Set(d32, 0xFFFF))));
    };
    hn::StoreU(evenLanes(cb), dq, rows.chroma[0] + x / 4);
    hn::StoreU(evenLanes(cr), dq, rows.chroma[1] + x / 4);
  });
  std::size_t x = blockEnd;
  for (; x + 4 <= width; x += 4) Group411<S, PairRules<P>>(rows, x);
  if constexpr (kTailLuma) {
    for (; x < width; ++x) rows.luma[0][x] = static_cast<uint8_t>(PairRules<P>::Y(PixelAt<S>(rows.src[0], x)));
  }
}

}  // namespace encode
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
