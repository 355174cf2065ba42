// Filtered 4:2:0 conversions in slices: two-plane YCbCr420 to YCbCr422 pixel order and to three
// 4:2:0 planes, luma blended [1 2 1]/4 and chroma rows averaged in pairs, for a whole frame or
// for one band of it (top, middle, bottom) at a time.
//
// A call writes rows relative to its own pointers: a middle or bottom band first finishes the two
// luma rows (one chroma row of the planar form) above its pointers that the band before could not,
// and leaves its own last two rows to the next band. Each row is written by one row kernel: the
// first pixels (a multiple of the kernel's vector block, or none) in a vector rounding form, the
// rest in a scalar form; which form and how many pixels is the row's plan below.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/filter420.cc"
#include "layout/filter420.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Filtered luma of Lanes(d) pixels in a vector form (kAveraging or kOuterPair). An edge row
// passes its neighbour as `u` and no `d`.
template <class D>
HWY_INLINE hn::Vec<D> LumaVector(D d, LumaForm form, const uint8_t* u, const uint8_t* m,
                                 const uint8_t* dn, std::size_t x) {
  const auto vu = hn::LoadU(d, u + x), vm = hn::LoadU(d, m + x);
  if (dn == nullptr) return hn::AverageRound(vm, hn::AverageRound(vm, vu));
  const auto vd = hn::LoadU(d, dn + x);
  if (form == LumaForm::kOuterPair) return hn::AverageRound(hn::AverageRound(vu, vd), vm);
  return hn::AverageRound(hn::AverageRound(vm, vu), hn::AverageRound(vm, vd));
}

HWY_INLINE uint8_t LumaScalar(LumaForm form, const uint8_t* u, const uint8_t* m, const uint8_t* dn,
                              std::size_t x) {
  return dn == nullptr ? EdgeLuma(form, m[x], u[x]) : InteriorLuma(form, u[x], m[x], dn[x]);
}

// One YCbCr422 row of `width` pixels from luma rows u, m, dn (dn null: an edge row with
// neighbour u) and the chroma pair rows c0, c1: pixels below vectorEnd in vectorForm with
// rounded-up chroma means, the rest in tailForm with truncated chroma means.
void FilterRowC2(const uint8_t* u, const uint8_t* m, const uint8_t* dn, const uint8_t* c0,
                 const uint8_t* c1, uint8_t* dst, std::size_t width, std::size_t vectorEnd,
                 LumaForm vectorForm, LumaForm tailForm) {
  std::size_t x = 0;
  const auto block = [&](auto d, std::size_t at) ZYL_KERNEL_INLINE {
    const auto chroma = hn::AverageRound(hn::LoadU(d, c0 + at), hn::LoadU(d, c1 + at));
    hn::StoreInterleaved2(LumaVector(d, vectorForm, u, m, dn, at), chroma, d, dst + 2 * at);
  };
  ForEachBlock<8>(hn::ScalableTag<uint8_t>(), x, vectorEnd, block);
  for (; x < width; ++x) {
    dst[2 * x] = LumaScalar(tailForm, u, m, dn, x);
    dst[2 * x + 1] = ChromaMean(false, c0[x], c1[x]);
  }
}

// One luma plane row, as FilterRowC2 without chroma.
void FilterLumaRow(const uint8_t* u, const uint8_t* m, const uint8_t* dn, uint8_t* dst,
                   std::size_t width, std::size_t vectorEnd, LumaForm vectorForm,
                   LumaForm tailForm) {
  std::size_t x = 0;
  const auto block = [&](auto d, std::size_t at) ZYL_KERNEL_INLINE {
    hn::StoreU(LumaVector(d, vectorForm, u, m, dn, at), d, dst + at);
  };
  ForEachBlock<8>(hn::ScalableTag<uint8_t>(), x, vectorEnd, block);
  for (; x < width; ++x) dst[x] = LumaScalar(tailForm, u, m, dn, x);
}

// One row of each chroma plane from two rows of pairs: samples below vectorEnd rounded up, the
// rest truncated. Cb (even bytes) to cb, Cr (odd bytes) to cr.
void FilterChromaRow(const uint8_t* c0, const uint8_t* c1, uint8_t* cb, uint8_t* cr,
                     std::size_t samples, std::size_t vectorEnd) {
  std::size_t x = 0;
  const auto block = [&](auto d, std::size_t at) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d)> b0, r0, b1, r1;
    hn::LoadInterleaved2(d, c0 + 2 * at, b0, r0);
    hn::LoadInterleaved2(d, c1 + 2 * at, b1, r1);
    hn::StoreU(hn::AverageRound(b0, b1), d, cb + at);
    hn::StoreU(hn::AverageRound(r0, r1), d, cr + at);
  };
  ForEachBlock<8>(hn::ScalableTag<uint8_t>(), x, vectorEnd, block);
  for (; x < samples; ++x) {
    cb[x] = ChromaMean(false, c0[2 * x], c1[2 * x]);
    cr[x] = ChromaMean(false, c0[2 * x + 1], c1[2 * x + 1]);
  }
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image.h"
#include "simd/dispatch.h"

namespace zyl {
namespace {
HWY_EXPORT(FilterRowC2);
HWY_EXPORT(FilterLumaRow);
HWY_EXPORT(FilterChromaRow);

using RowC2Fn = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                         const uint8_t*, uint8_t*, std::size_t, std::size_t, LumaForm, LumaForm);
using LumaRowFn = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, std::size_t,
                           std::size_t, LumaForm, LumaForm);
using ChromaRowFn = void (*)(const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, std::size_t,
                             std::size_t);

// The row index of chroma row t / 2 rounded down (t may be -1 or -2 above a band).
constexpr int HalfDown(int t) { return t >= 0 ? t / 2 : -((1 - t) / 2); }

// Which neighbours a luma row blends: the rows above and below, or only the one below (first
// row of a frame) or above (last row).
enum class LumaRows { kInterior, kFirst, kLast };

// The source and destination of one call, addressed by rows relative to its pointers.
struct Source {
  const uint8_t* y;
  int yStep;
  const uint8_t* c;
  int cStep;

  const uint8_t* Luma(int t) const { return RowAt(y, yStep, t); }
  const uint8_t* Chroma(int k) const { return RowAt(c, cStep, k); }
  // The three luma rows of row t: (above or neighbour, at, below or null).
  void Neighbours(int t, LumaRows rows, const uint8_t** u, const uint8_t** m,
                  const uint8_t** d) const {
    *m = Luma(t);
    *u = Luma(rows == LumaRows::kFirst ? t + 1 : t - 1);
    *d = rows == LumaRows::kInterior ? Luma(t + 1) : nullptr;
  }
};

// ---- YCbCr420 two planes to YCbCr422 pixel order ----

struct PixelOrderCall {
  Source src;
  uint8_t* dst;
  int dstStep;
  std::size_t width;
  RowC2Fn row;

  // Destination row t with chroma rows k0, k1, vector pixels below vectorEnd.
  void Row(int t, LumaRows rows, int k0, int k1, std::size_t vectorEnd, LumaForm tail) const {
    const uint8_t *u, *m, *d;
    src.Neighbours(t, rows, &u, &m, &d);
    row(u, m, d, src.Chroma(k0), src.Chroma(k1), RowAt(dst, dstStep, t), width, vectorEnd,
        LumaForm::kAveraging, tail);
  }
  // Interior rows first .. last of a band, chroma rows t / 2 and t / 2 + 1, 32-pixel blocks.
  void MiddleRows(int first, int last, LumaForm tail) const {
    for (int t = first; t <= last; ++t) {
      Row(t, LumaRows::kInterior, HalfDown(t), HalfDown(t) + 1, width & ~std::size_t{31}, tail);
    }
  }
};

// ---- YCbCr420 two planes to three 4:2:0 planes ----

struct PlanarCall {
  Source src;
  uint8_t* const* dst;
  const int* dstStep;
  std::size_t width;
  LumaRowFn luma;
  ChromaRowFn chroma;

  void Luma(int t, LumaRows rows, std::size_t vectorEnd, LumaForm vectorForm, LumaForm tail) const {
    const uint8_t *u, *m, *d;
    src.Neighbours(t, rows, &u, &m, &d);
    luma(u, m, d, RowAt(dst[0], dstStep[0], t), width, vectorEnd, vectorForm, tail);
  }
  // Destination chroma row k from source chroma rows k0, k1.
  void Chroma(int k, int k0, int k1, std::size_t vectorEnd) const {
    chroma(src.Chroma(k0), src.Chroma(k1), RowAt(dst[1], dstStep[1], k),
           RowAt(dst[2], dstStep[2], k), width / 2, vectorEnd);
  }
};

bool Aligned(const void* p, int bytes) {
  return (reinterpret_cast<uintptr_t>(p) & static_cast<uintptr_t>(bytes - 1)) == 0;
}

}  // namespace

Status ZYL_CALL YCbCr420ToYCbCr422_Filter_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                                   const uint8_t* srcCbCr, int srcCbCrStep,
                                                   uint8_t* dst, int dstStep, ImageSize size,
                                                   int32_t slicePosition) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size), SizeAtLeast(size, 2, 2));
  const std::size_t w = static_cast<std::size_t>(size.width & ~1);
  const int h = size.height & ~1;
  const PixelOrderCall c{
      {srcY, srcYStep, srcCbCr, srcCbCrStep}, dst, dstStep, w, ZYL_DISPATCH(FilterRowC2)};
  const std::size_t edgeBlocks = w & ~std::size_t{7};
  constexpr LumaForm kTrunc = LumaForm::kTruncating, kPlus4 = LumaForm::kPlusFour;
  if (slicePosition == kSliceTop) {
    // Frame rows 0 and 1 in 8-pixel blocks, then the band's interior rows.
    c.Row(0, LumaRows::kFirst, 0, 1, edgeBlocks, kTrunc);
    c.Row(1, LumaRows::kInterior, 0, 1, edgeBlocks, kTrunc);
    c.MiddleRows(2, h - 3, kTrunc);
  } else if (slicePosition == kSliceMiddle) {
    c.MiddleRows(-2, h - 3, kTrunc);
  } else if (slicePosition == kSliceBottom) {
    // The frame's last two rows share the chroma of the last two chroma rows.
    c.MiddleRows(-2, h - 3, kTrunc);
    c.Row(h - 2, LumaRows::kInterior, h / 2 - 2, h / 2 - 1, edgeBlocks, kTrunc);
    c.Row(h - 1, LumaRows::kLast, h / 2 - 2, h / 2 - 1, edgeBlocks, kTrunc);
  } else if (IsWholeFrame(slicePosition)) {
    if (h == 2) {
      // Two rows: each blended with the other, the chroma pair row unchanged.
      c.Row(0, LumaRows::kFirst, 0, 0, 0, kPlus4);
      c.Row(1, LumaRows::kLast, 0, 0, 0, kPlus4);
    } else {
      c.Row(0, LumaRows::kFirst, 0, 1, 0, kPlus4);
      c.Row(1, LumaRows::kInterior, 0, 1, 0, kPlus4);
      c.MiddleRows(2, h - 3, kPlus4);
      c.Row(h - 2, LumaRows::kInterior, h / 2 - 2, h / 2 - 1, 0, kPlus4);
      c.Row(h - 1, LumaRows::kLast, h / 2 - 2, h / 2 - 1, 0, kPlus4);
    }
  }
  return StatusOk;
}

Status ZYL_CALL YCbCr420ToYCrCb420_Filter_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                   const uint8_t* srcCbCr, int srcCbCrStep,
                                                   uint8_t* const dst[3], const int dstStep[3],
                                                   ImageSize size, int32_t slicePosition) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), SizeAtLeast(size), PlanesNotNull(dst, 3),
             NotNull(dstStep), SizeAtLeast(size, 2, 2));
  const int width = size.width & ~1;
  const int h = size.height & ~1;
  const std::size_t w = static_cast<std::size_t>(width);
  const PlanarCall c{
      {srcY, srcYStep, srcCbCr, srcCbCrStep}, dst, dstStep, w, ZYL_DISPATCH(FilterLumaRow),
      ZYL_DISPATCH(FilterChromaRow)};
  // The aligned kernels: whole 64-pixel rows of 16-row bands, every pointer and step aligned.
  // They round every value up; the general ones finish rows in truncating scalar code.
  const bool aligned = width % 64 == 0 && h % 16 == 0 && srcYStep % 16 == 0 &&
                       srcCbCrStep % 32 == 0 && dstStep[0] % 32 == 0 && dstStep[1] % 32 == 0 &&
                       dstStep[2] % 32 == 0 && Aligned(dst[0], 16) && Aligned(dst[1], 16) &&
                       Aligned(dst[2], 16) && Aligned(srcY, 16) && Aligned(srcCbCr, 16);
  const std::size_t lumaBlocks = aligned ? w : w & ~std::size_t{15};
  const std::size_t chromaBlocks = aligned ? w / 2 : (w / 2) & ~std::size_t{15};
  constexpr LumaForm kAvg = LumaForm::kAveraging, kTrunc = LumaForm::kTruncating;
  if (slicePosition == kSliceTop) {
    c.Luma(0, LumaRows::kFirst, lumaBlocks, kAvg, kTrunc);
    const LumaForm interior = aligned ? kAvg : LumaForm::kOuterPair;
    for (int t = 1; t <= h - 3; ++t) c.Luma(t, LumaRows::kInterior, lumaBlocks, interior, kTrunc);
    for (int k = 0; k <= h / 2 - 2; ++k) c.Chroma(k, k, k + 1, chromaBlocks);
  } else if (slicePosition == kSliceMiddle) {
    for (int t = -2; t <= h - 3; ++t) c.Luma(t, LumaRows::kInterior, lumaBlocks, kAvg, kTrunc);
    for (int k = -1; k <= h / 2 - 2; ++k) c.Chroma(k, k, k + 1, chromaBlocks);
  } else if (slicePosition == kSliceBottom) {
    // The general bottom kernel is scalar throughout.
    const std::size_t lumaVec = aligned ? w : 0, chromaVec = aligned ? w / 2 : 0;
    for (int t = -2; t <= h - 2; ++t) c.Luma(t, LumaRows::kInterior, lumaVec, kAvg, kTrunc);
    c.Luma(h - 1, LumaRows::kLast, lumaVec, kAvg, kTrunc);
    for (int k = -1; k <= h / 2 - 2; ++k) c.Chroma(k, k, k + 1, chromaVec);
    c.Chroma(h / 2 - 1, h / 2 - 2, h / 2 - 1, chromaVec);
  } else if (IsWholeFrame(slicePosition)) {
    if (h == 2) {
      c.Luma(0, LumaRows::kFirst, 0, kAvg, LumaForm::kPlusFour);
      c.Luma(1, LumaRows::kLast, 0, kAvg, LumaForm::kPlusFour);
      c.Chroma(0, 0, 0, 0);  // the chroma row unchanged
    } else {
      const std::size_t lumaVec = w & ~std::size_t{15}, chromaVec = (w / 2) & ~std::size_t{15};
      c.Luma(0, LumaRows::kFirst, 0, kAvg, kTrunc);
      for (int t = 1; t <= h - 2; ++t) c.Luma(t, LumaRows::kInterior, lumaVec, kAvg, kTrunc);
      c.Luma(h - 1, LumaRows::kLast, 0, kAvg, kTrunc);
      for (int k = 0; k <= h / 2 - 2; ++k) c.Chroma(k, k, k + 1, chromaVec);
      c.Chroma(h / 2 - 1, h / 2 - 2, h / 2 - 1, 0);
    }
  }
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
