// Interlaced chroma filters: 4:2:2 (CbYCr422 pixel order or planes) to interlaced 4:2:0 planes,
// and interlaced 4:2:0 planes back to 4:2:2 (planes or CbYCr422 pixel order). The frame of the
// four exports is shared: null tests, a width of at least 2 and a height of at least 4, the
// region rounded down to whole 2 x 4 blocks, and StatusOddSizeWarning after a complete
// conversion of a region that did not fit them.
//
// Kernels work on whole 16-byte vectors (16 chroma samples, or 16 pixel pairs of a pixel-order
// row) with the widest vectors first; the samples after the last whole vector are done one at a
// time by the same rules. The weighted sums run in 16-bit lanes on the even- and the
// odd-numbered bytes in place.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/interlaced_filter.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/interlaced_filter.h"
#include "layout/layout_frame-inl.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// (kNear·near + kFar·far + 2^(kShift-1)) >> kShift per byte; the sums stay below 2^11.
template <int kNear, int kFar, int kShift, class D8>
HWY_INLINE hn::Vec<D8> Weighted(D8 d8, hn::Vec<D8> nearer, hn::Vec<D8> farther) {
  const hn::Repartition<uint16_t, D8> d16;
  const auto low = hn::Set(d16, 0x00FF);
  const auto wNear = hn::Set(d16, kNear), wFar = hn::Set(d16, kFar);
  const auto half = hn::Set(d16, 1 << (kShift - 1));
  const auto n16 = hn::BitCast(d16, nearer), f16 = hn::BitCast(d16, farther);
  const auto sum = [&](auto n, auto f) {
    return hn::ShiftRight<kShift>(hn::Add(hn::Add(hn::Mul(n, wNear), hn::Mul(f, wFar)), half));
  };
  const auto even = sum(hn::And(n16, low), hn::And(f16, low));
  const auto odd = sum(hn::ShiftRight<8>(n16), hn::ShiftRight<8>(f16));
  return MergeEvenOdd(d8, even, odd);
}

template <class D8>
HWY_INLINE hn::Vec<D8> Down(D8 d8, hn::Vec<D8> nearer, hn::Vec<D8> farther) {
  return Weighted<3, 1, 2>(d8, nearer, farther);
}
template <class D8>
HWY_INLINE hn::Vec<D8> Up53(D8 d8, hn::Vec<D8> nearer, hn::Vec<D8> farther) {
  return Weighted<5, 3, 3>(d8, nearer, farther);
}
template <class D8>
HWY_INLINE hn::Vec<D8> Up71(D8 d8, hn::Vec<D8> nearer, hn::Vec<D8> farther) {
  return Weighted<7, 1, 3>(d8, nearer, farther);
}

// One chroma plane's row pair of a group: out0 = FieldDown(c0, c2), out1 = FieldDown(c3, c1),
// `n` samples.
void DownRows(const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, const uint8_t* c3,
              uint8_t* out0, uint8_t* out1, size_t n) {
  const size_t blockEnd = BlockEnd<16>(n);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::StoreU(Down(d8, hn::LoadU(d8, c0 + x), hn::LoadU(d8, c2 + x)), d8, out0 + x);
    hn::StoreU(Down(d8, hn::LoadU(d8, c3 + x), hn::LoadU(d8, c1 + x)), d8, out1 + x);
  });
  for (size_t x = blockEnd; x < n; ++x) {
    out0[x] = FieldDown(c0[x], c2[x]);
    out1[x] = FieldDown(c3[x], c1[x]);
  }
}

// A group of four CbYCr422 rows `in[0..3]` of `pairs` pixel pairs: the four luma rows unchanged,
// and chroma rows 2k (from rows 0 and 2) and 2k + 1 (from rows 3 and 1) of both planes.
void DownRowsC2(const uint8_t* const in[4], uint8_t* const y[4], uint8_t* cb0, uint8_t* cb1,
                uint8_t* cr0, uint8_t* cr1, size_t pairs) {
  const size_t blockEnd = BlockEnd<16>(pairs);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> cb[4], cr[4], y0, y1;
    for (int r = 0; r < 4; ++r) {
      hn::LoadInterleaved4(d8, in[r] + 4 * x, cb[r], y0, cr[r], y1);
      hn::StoreInterleaved2(y0, y1, d8, y[r] + 2 * x);
    }
    hn::StoreU(Down(d8, cb[0], cb[2]), d8, cb0 + x);
    hn::StoreU(Down(d8, cb[3], cb[1]), d8, cb1 + x);
    hn::StoreU(Down(d8, cr[0], cr[2]), d8, cr0 + x);
    hn::StoreU(Down(d8, cr[3], cr[1]), d8, cr1 + x);
  });
  for (size_t x = blockEnd; x < pairs; ++x) {
    for (int r = 0; r < 4; ++r) {
      y[r][2 * x] = in[r][4 * x + 1];
      y[r][2 * x + 1] = in[r][4 * x + 3];
    }
    cb0[x] = FieldDown(in[0][4 * x], in[2][4 * x]);
    cb1[x] = FieldDown(in[3][4 * x], in[1][4 * x]);
    cr0[x] = FieldDown(in[0][4 * x + 2], in[2][4 * x + 2]);
    cr1[x] = FieldDown(in[3][4 * x + 2], in[1][4 * x + 2]);
  }
}

// One chroma plane's group of four destination rows out[0..3] (rows 4k + 2 .. 4k + 5) from
// source rows s[0..3] (rows 2k .. 2k + 3), `n` samples.
void UpRows(const uint8_t* const s[4], uint8_t* const out[4], size_t n) {
  const size_t blockEnd = BlockEnd<16>(n);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const auto s0 = hn::LoadU(d8, s[0] + x), s1 = hn::LoadU(d8, s[1] + x);
    const auto s2 = hn::LoadU(d8, s[2] + x), s3 = hn::LoadU(d8, s[3] + x);
    hn::StoreU(Up53(d8, s0, s2), d8, out[0] + x);
    hn::StoreU(Up71(d8, s1, s3), d8, out[1] + x);
    hn::StoreU(Up71(d8, s2, s0), d8, out[2] + x);
    hn::StoreU(Up53(d8, s3, s1), d8, out[3] + x);
  });
  for (size_t x = blockEnd; x < n; ++x) {
    out[0][x] = FieldUp53(s[0][x], s[2][x]);
    out[1][x] = FieldUp71(s[1][x], s[3][x]);
    out[2][x] = FieldUp71(s[2][x], s[0][x]);
    out[3][x] = FieldUp53(s[3][x], s[1][x]);
  }
}

// One CbYCr422 row of `pairs` pixel pairs from a luma row and one row of each chroma plane
// (the layout frame's planar reader and pixel-order writer).
void PackRowC2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, size_t pairs) {
  ForEachPair(pairs, PlanesIn{y, cb, cr}, GroupsOut<Order422::kCbYCr>{out});
}

// A group of four CbYCr422 rows out[0..3] (frame rows 4k + 2 .. 4k + 5) from their luma rows
// y[0..3] and chroma source rows cb[0..3], cr[0..3] (rows 2k .. 2k + 3).
void UpRowsC2(const uint8_t* const y[4], const uint8_t* const cb[4], const uint8_t* const cr[4],
              uint8_t* const out[4], size_t pairs) {
  const size_t blockEnd = BlockEnd<16>(pairs);
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    using V = hn::Vec<decltype(d8)>;
    V b[4], r[4];
    for (int k = 0; k < 4; ++k) {
      b[k] = hn::LoadU(d8, cb[k] + x);
      r[k] = hn::LoadU(d8, cr[k] + x);
    }
    const V ob[4] = {Up53(d8, b[0], b[2]), Up71(d8, b[1], b[3]), Up71(d8, b[2], b[0]),
                     Up53(d8, b[3], b[1])};
    const V orr[4] = {Up53(d8, r[0], r[2]), Up71(d8, r[1], r[3]), Up71(d8, r[2], r[0]),
                      Up53(d8, r[3], r[1])};
    for (int k = 0; k < 4; ++k) {
      V y0, y1;
      hn::LoadInterleaved2(d8, y[k] + 2 * x, y0, y1);
      hn::StoreInterleaved4(ob[k], y0, orr[k], y1, d8, out[k] + 4 * x);
    }
  });
  for (size_t x = blockEnd; x < pairs; ++x) {
    const uint8_t ob[4] = {FieldUp53(cb[0][x], cb[2][x]), FieldUp71(cb[1][x], cb[3][x]),
                           FieldUp71(cb[2][x], cb[0][x]), FieldUp53(cb[3][x], cb[1][x])};
    const uint8_t orr[4] = {FieldUp53(cr[0][x], cr[2][x]), FieldUp71(cr[1][x], cr[3][x]),
                            FieldUp71(cr[2][x], cr[0][x]), FieldUp53(cr[3][x], cr[1][x])};
    for (int k = 0; k < 4; ++k) {
      out[k][4 * x] = ob[k];
      out[k][4 * x + 1] = y[k][2 * x];
      out[k][4 * x + 2] = orr[k];
      out[k][4 * x + 3] = y[k][2 * x + 1];
    }
  }
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <type_traits>

#include "frame/checks.h"
#include "frame/image.h"
#include "layout/layout_frame.h"
#include "simd/dispatch.h"
#include "zylcc/layout.h"

namespace zyl {

HWY_EXPORT(DownRows);
HWY_EXPORT(DownRowsC2);
HWY_EXPORT(UpRows);
HWY_EXPORT(PackRowC2);
HWY_EXPORT(UpRowsC2);

namespace {

// Width of at least 2 and height of at least 4.
constexpr Status InterlaceSize(ImageSize size) { return SizeAtLeast(size, 2, 4); }

// StatusOddSizeWarning for a region that is not whole 2 x 4 blocks.
constexpr Status InterlaceStatus(ImageSize size) {
  return ((size.width & 1) != 0 || (size.height & 3) != 0) ? StatusOddSizeWarning : StatusOk;
}

// 4:2:2 chroma plane (h rows) to interlaced 4:2:0 chroma plane (h / 2 rows), h a multiple of 4.
template <class Kernel>
void FieldDownPlane(Kernel down, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                    int chromaWidth, int height) {
  for (int y = 0; y < height; y += 4) {
    down(RowAt(src, srcStep, y), RowAt(src, srcStep, y + 1), RowAt(src, srcStep, y + 2),
         RowAt(src, srcStep, y + 3), RowAt(dst, dstStep, y / 2), RowAt(dst, dstStep, y / 2 + 1),
         static_cast<size_t>(chromaWidth));
  }
}

// Interlaced 4:2:0 chroma plane (h / 2 rows) to 4:2:2 chroma plane (h rows): the two top and
// the two bottom rows copied, the groups between interpolated within their field.
template <class Kernel>
void FieldUpPlane(Kernel up, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                  int chromaWidth, int height) {
  CopyPlane_8u(src, srcStep, dst, dstStep, ImageSize{chromaWidth, 2});
  for (int k = 0; k + 1 < height / 4; ++k) {
    const uint8_t* const s[4] = {RowAt(src, srcStep, 2 * k), RowAt(src, srcStep, 2 * k + 1),
                                 RowAt(src, srcStep, 2 * k + 2), RowAt(src, srcStep, 2 * k + 3)};
    uint8_t* const out[4] = {RowAt(dst, dstStep, 4 * k + 2), RowAt(dst, dstStep, 4 * k + 3),
                             RowAt(dst, dstStep, 4 * k + 4), RowAt(dst, dstStep, 4 * k + 5)};
    up(s, out, static_cast<size_t>(chromaWidth));
  }
  CopyPlane_8u(RowAt(src, srcStep, height / 2 - 2), srcStep, RowAt(dst, dstStep, height - 2),
               dstStep, ImageSize{chromaWidth, 2});
}

// The planar frame of both directions: checks, the luma plane copied, then the Cb and the Cr
// plane filtered by `plane` with the row kernel `rows`.
template <class PlaneFilter, class Rows>
Status FieldPlanes(PlaneFilter plane, Rows rows, const uint8_t* const src[3], const int srcStep[3],
                   uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), InterlaceSize(size));
  const int width = size.width & ~1, height = size.height & ~3;
  CopyPlane_8u(src[0], srcStep[0], dst[0], dstStep[0], ImageSize{width, height});
  for (int p = 1; p <= 2; ++p) {
    plane(rows, src[p], srcStep[p], dst[p], dstStep[p], width / 2, height);
  }
  return InterlaceStatus(size);
}

}  // namespace

Status ZYL_CALL CbYCr422ToYCbCr420_Interlace_8u_C2P3R(const uint8_t* src, int srcStep,
                                                      uint8_t* const dst[3], const int dstStep[3],
                                                      ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep), InterlaceSize(size));
  const int width = size.width & ~1, height = size.height & ~3;
  const auto down = ZYL_DISPATCH(DownRowsC2);
  for (int y = 0; y < height; y += 4) {
    const uint8_t* const in[4] = {RowAt(src, srcStep, y), RowAt(src, srcStep, y + 1),
                                  RowAt(src, srcStep, y + 2), RowAt(src, srcStep, y + 3)};
    uint8_t* const luma[4] = {RowAt(dst[0], dstStep[0], y), RowAt(dst[0], dstStep[0], y + 1),
                              RowAt(dst[0], dstStep[0], y + 2), RowAt(dst[0], dstStep[0], y + 3)};
    down(in, luma, RowAt(dst[1], dstStep[1], y / 2), RowAt(dst[1], dstStep[1], y / 2 + 1),
         RowAt(dst[2], dstStep[2], y / 2), RowAt(dst[2], dstStep[2], y / 2 + 1),
         static_cast<size_t>(width / 2));
  }
  return InterlaceStatus(size);
}

Status ZYL_CALL YCbCr422To420_Interlace_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                               uint8_t* const dst[3], const int dstStep[3],
                                               ImageSize size) {
  return FieldPlanes(FieldDownPlane<std::decay_t<decltype(ZYL_DISPATCH(DownRows))>>,
                     ZYL_DISPATCH(DownRows), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL YCbCr420To422_Interlace_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                               uint8_t* const dst[3], const int dstStep[3],
                                               ImageSize size) {
  return FieldPlanes(FieldUpPlane<std::decay_t<decltype(ZYL_DISPATCH(UpRows))>>,
                     ZYL_DISPATCH(UpRows), src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL YCbCr420ToCbYCr422_Interlace_8u_P3C2R(const uint8_t* const src[3],
                                                      const int srcStep[3], uint8_t* dst,
                                                      int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep), InterlaceSize(size));
  const int width = size.width & ~1, height = size.height & ~3;
  const size_t pairs = static_cast<size_t>(width / 2);
  const auto pack = ZYL_DISPATCH(PackRowC2);
  const auto up = ZYL_DISPATCH(UpRowsC2);
  const auto luma = [&](int y) { return RowAt(src[0], srcStep[0], y); };
  const auto chroma = [&](int p, int j) { return RowAt(src[p], srcStep[p], j); };
  // Rows 0 and 1 carry chroma rows 0 and 1, rows h - 2 and h - 1 the last two chroma rows.
  for (int r = 0; r < 2; ++r) {
    pack(luma(r), chroma(1, r), chroma(2, r), RowAt(dst, dstStep, r), pairs);
  }
  for (int k = 0; k + 1 < height / 4; ++k) {
    const uint8_t* const y[4] = {luma(4 * k + 2), luma(4 * k + 3), luma(4 * k + 4),
                                 luma(4 * k + 5)};
    const uint8_t* const cb[4] = {chroma(1, 2 * k), chroma(1, 2 * k + 1), chroma(1, 2 * k + 2),
                                  chroma(1, 2 * k + 3)};
    const uint8_t* const cr[4] = {chroma(2, 2 * k), chroma(2, 2 * k + 1), chroma(2, 2 * k + 2),
                                  chroma(2, 2 * k + 3)};
    uint8_t* const out[4] = {RowAt(dst, dstStep, 4 * k + 2), RowAt(dst, dstStep, 4 * k + 3),
                             RowAt(dst, dstStep, 4 * k + 4), RowAt(dst, dstStep, 4 * k + 5)};
    up(y, cb, cr, out, pairs);
  }
  for (int r = 0; r < 2; ++r) {
    const int j = height / 2 - 2 + r;
    pack(luma(height - 2 + r), chroma(1, j), chroma(2, j), RowAt(dst, dstStep, height - 2 + r),
         pairs);
  }
  return InterlaceStatus(size);
}

}  // namespace zyl
#endif  // HWY_ONCE
