// 4:1:1 rearrangements: lossless 4:2:0 <-> 4:1:1 moves (two-plane and planar), 4:1:1 to 4:2:2
// by column duplication (planes and YCbCr422 / YCrCb422 pixel order), and the 4:1:1 two-plane
// <-> three-plane layouts.
//
// The row kernels move whole 16-byte vectors with Highway's interleaving loads and stores, widest
// vectors first, and finish each row with the scalar rows of the family header. A YCrCb twin
// calls its YCbCr twin's kernel with the two chroma planes (and their steps) exchanged.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/rearrange411.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/rearrange411.h"
#include "layout/layout_frame-inl.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Two chroma rows interleaved into a row of pairs, and a row of pairs split into two rows: the
// layout frame's chroma readers and writers.
void InterleaveRows(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n) {
  ForEachPair(n, ChromaPlanesIn{a, b}, ChromaPairsOut{d});
}
void SplitPairs(const uint8_t* p, uint8_t* a, uint8_t* b, size_t n) {
  ForEachPair(n, ChromaPairsIn{p}, ChromaPlanesOut{a, b});
}

void PairRows411To420(const uint8_t* upper, const uint8_t* lower, uint8_t* cb, uint8_t* cr,
                      size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> cbU, crU, cbL, crL;
    hn::LoadInterleaved2(d8, upper + 2 * m, cbU, crU);
    hn::LoadInterleaved2(d8, lower + 2 * m, cbL, crL);
    hn::StoreInterleaved2(cbU, cbL, d8, cb + 2 * m);
    hn::StoreInterleaved2(crU, crL, d8, cr + 2 * m);
  });
  PairRows411To420Scalar(upper + 2 * end, lower + 2 * end, cb + 2 * end, cr + 2 * end, n - end);
}

void PlaneRows411To420Pairs(const uint8_t* cbU, const uint8_t* crU, const uint8_t* cbL,
                            const uint8_t* crL, uint8_t* d, size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    hn::StoreInterleaved4(hn::LoadU(d8, cbU + m), hn::LoadU(d8, crU + m), hn::LoadU(d8, cbL + m),
                          hn::LoadU(d8, crL + m), d8, d + 4 * m);
  });
  PlaneRows411To420PairsScalar(cbU + end, crU + end, cbL + end, crL + end, d + 4 * end, n - end);
}

void PairRow420To411(const uint8_t* p, uint8_t* cbU, uint8_t* crU, uint8_t* cbL, uint8_t* crL,
                     size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> a, b, c, e;
    hn::LoadInterleaved4(d8, p + 4 * m, a, b, c, e);
    hn::StoreU(a, d8, cbU + m);
    hn::StoreU(b, d8, crU + m);
    hn::StoreU(c, d8, cbL + m);
    hn::StoreU(e, d8, crL + m);
  });
  PairRow420To411Scalar(p + 4 * end, cbU + end, crU + end, cbL + end, crL + end, n - end);
}

void PlaneRows420To411Pairs(const uint8_t* cb, const uint8_t* cr, uint8_t* upper, uint8_t* lower,
                            size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> cbE, cbO, crE, crO;
    hn::LoadInterleaved2(d8, cb + 2 * m, cbE, cbO);
    hn::LoadInterleaved2(d8, cr + 2 * m, crE, crO);
    hn::StoreInterleaved2(cbE, crE, d8, upper + 2 * m);
    hn::StoreInterleaved2(cbO, crO, d8, lower + 2 * m);
  });
  PlaneRows420To411PairsScalar(cb + 2 * end, cr + 2 * end, upper + 2 * end, lower + 2 * end,
                               n - end);
}

void DoubleSamples(const uint8_t* s, uint8_t* d, size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    const auto v = hn::LoadU(d8, s + m);
    hn::StoreInterleaved2(v, v, d8, d + 2 * m);
  });
  DoubleSamplesScalar(s + end, d + 2 * end, n - end);
}

void DoublePairs(const uint8_t* p, uint8_t* cb, uint8_t* cr, size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t m) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> b, r;
    hn::LoadInterleaved2(d8, p + 2 * m, b, r);
    hn::StoreInterleaved2(b, b, d8, cb + 2 * m);
    hn::StoreInterleaved2(r, r, d8, cr + 2 * m);
  });
  DoublePairsScalar(p + 2 * end, cb + 2 * end, cr + 2 * end, n - end);
}

// Each 16-bit lane of bytes (b0, b1) becomes (b0, b0), or (b1, b1): a chroma sample for both
// pixel pairs of its 4-pixel group, in lane order.
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> LowBytesTwice(D8 d8, V16 v) {
  const hn::DFromV<V16> d16;
  return hn::BitCast(d8, hn::Mul(hn::And(v, hn::Set(d16, 0x00FF)), hn::Set(d16, 0x0101)));
}
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> HighBytesTwice(D8 d8, V16 v) {
  const hn::DFromV<V16> d16;
  return hn::BitCast(d8, hn::Mul(hn::ShiftRight<8>(v), hn::Set(d16, 0x0101)));
}

// 4:2:2 pixel-order rows of n 4-pixel groups; the vectors cover 16·k pixel pairs, that is whole
// groups, and the groups after them are finished by the scalar row. kStream writes the vectors
// with non-temporal stores where they are aligned (the caller fences after its last row).
//   PairsToPixels: chroma from a row of 4:1:1 pairs (first byte 2m, second byte 2m + 1);
//   PlanesToPixels: chroma from two 4:1:1 rows (first[m], second[m]).
template <bool kStream>
void PairsToPixelsRow(const uint8_t* y, const uint8_t* pairs, uint8_t* d, size_t n) {
  const size_t end = BlockEnd<16>(2 * n);  // pixel pairs
  ForEachBlock<16>(end, [&](auto d8, size_t k) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    hn::Vec<decltype(d8)> y0, y1;
    hn::LoadInterleaved2(d8, y + 2 * k, y0, y1);
    const auto c = hn::BitCast(d16, hn::LoadU(d8, pairs + k));
    StoreMaybeStreaming<kStream>(d8, d + 4 * k, 4 * hn::Lanes(d8), [&](uint8_t* q) {
      hn::StoreInterleaved4(y0, LowBytesTwice(d8, c), y1, HighBytesTwice(d8, c), d8, q);
    });
  });
  const size_t g = end / 2;
  GroupsTo422PixelsScalar(y + 4 * g, pairs + 2 * g, pairs + 2 * g + 1, 2, d + 8 * g, n - g);
}

template <bool kStream>
void PlanesToPixelsRow(const uint8_t* y, const uint8_t* first, const uint8_t* second, uint8_t* d,
                       size_t n) {
  const size_t end = BlockEnd<16>(2 * n);  // pixel pairs
  ForEachBlock<16>(end, [&](auto d8, size_t k) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    const hn::Half<decltype(d8)> dh;
    hn::Vec<decltype(d8)> y0, y1;
    hn::LoadInterleaved2(d8, y + 2 * k, y0, y1);
    const auto f = hn::PromoteTo(d16, hn::LoadU(dh, first + k / 2));
    const auto s = hn::PromoteTo(d16, hn::LoadU(dh, second + k / 2));
    StoreMaybeStreaming<kStream>(d8, d + 4 * k, 4 * hn::Lanes(d8), [&](uint8_t* q) {
      hn::StoreInterleaved4(y0, LowBytesTwice(d8, f), y1, LowBytesTwice(d8, s), d8, q);
    });
  });
  const size_t g = end / 2;
  GroupsTo422PixelsScalar(y + 4 * g, first + g, second + g, 1, d + 8 * g, n - g);
}

void PairsToPixels(const uint8_t* y, const uint8_t* pairs, uint8_t* d, size_t n) {
  PairsToPixelsRow<false>(y, pairs, d, n);
}
void PairsToPixelsStreamed(const uint8_t* y, const uint8_t* pairs, uint8_t* d, size_t n) {
  PairsToPixelsRow<true>(y, pairs, d, n);
}
void PlanesToPixels(const uint8_t* y, const uint8_t* first, const uint8_t* second, uint8_t* d,
                    size_t n) {
  PlanesToPixelsRow<false>(y, first, second, d, n);
}
void PlanesToPixelsStreamed(const uint8_t* y, const uint8_t* first, const uint8_t* second,
                            uint8_t* d, size_t n) {
  PlanesToPixelsRow<true>(y, first, second, d, n);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image.h"
#include "hwy/cache_control.h"
#include "layout/layout_frame.h"
#include "layout/luma_copy.h"
#include "simd/dispatch.h"
#include "zylcc/layout.h"

namespace zyl {

HWY_EXPORT(InterleaveRows);
HWY_EXPORT(SplitPairs);
HWY_EXPORT(PairRows411To420);
HWY_EXPORT(PlaneRows411To420Pairs);
HWY_EXPORT(PairRow420To411);
HWY_EXPORT(PlaneRows420To411Pairs);
HWY_EXPORT(DoubleSamples);
HWY_EXPORT(DoublePairs);
HWY_EXPORT(PairsToPixels);
HWY_EXPORT(PairsToPixelsStreamed);
HWY_EXPORT(PlanesToPixels);
HWY_EXPORT(PlanesToPixelsStreamed);

namespace {

// Between 4:2:0 and 4:1:1: width at least 4, height at least 2.
constexpr Status Size420And411(ImageSize size) { return SizeAtLeast(size, 4, 2); }
// 4:1:1 and 4:2:2 on both sides: width at least 4; the height is not tested.
constexpr Status Size411(ImageSize size) { return WidthAtLeast(size, 4); }

// The two chroma planes of a planar source with their steps, in the order they are read
// (planes 2 and 1 when `swapChroma` is set).
struct ChromaPlanes {
  const uint8_t* first;
  int firstStep;
  const uint8_t* second;
  int secondStep;
};
inline ChromaPlanes SourceChroma(const uint8_t* const src[3], const int srcStep[3],
                                 bool swapChroma) {
  return swapChroma ? ChromaPlanes{src[2], srcStep[2], src[1], srcStep[1]}
                    : ChromaPlanes{src[1], srcStep[1], src[2], srcStep[2]};
}

// 4:1:1 two-plane to 4:2:0 planes; swapChroma writes Cb to plane 2 and Cr to plane 1.
Status Rearrange411To420P2P3(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                             int srcCbCrStep, uint8_t* const dst[3], const int dstStep[3],
                             ImageSize size, bool swapChroma) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), PlanesNotNull(dst, 3), NotNull(dstStep),
             Size420And411(size));
  const int w = size.width & ~3, h = size.height & ~1;
  CopyRows_8u(srcY, srcYStep, dst[0], dstStep[0], w, h, 0);
  const int cb = swapChroma ? 2 : 1, cr = swapChroma ? 1 : 2;
  const auto rows = ZYL_DISPATCH(PairRows411To420);
  for (int j = 0; j < h / 2; ++j) {
    rows(RowAt(srcCbCr, srcCbCrStep, 2 * j), RowAt(srcCbCr, srcCbCrStep, 2 * j + 1),
         RowAt(dst[cb], dstStep[cb], j), RowAt(dst[cr], dstStep[cr], j),
         static_cast<size_t>(w / 4));
  }
  return StatusOk;
}

// 4:2:0 planes to 4:1:1 two-plane: Cb from plane 1 and Cr from plane 2, or from plane 2 and
// plane 1 when swapChroma is set (a YCrCb420 source).
Status Rearrange420To411P3P2(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                             int dstYStep, uint8_t* dstCbCr, int dstCbCrStep, ImageSize size,
                             bool swapChroma) {
  ZYL_CHECKS(NotNull(src, dstY, dstCbCr), PlanesNotNull(src, 3), NotNull(srcStep),
             Size420And411(size));
  const int w = size.width & ~3, h = size.height & ~1;
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, w, h, 0);
  const ChromaPlanes c = SourceChroma(src, srcStep, swapChroma);
  const auto rows = ZYL_DISPATCH(PlaneRows420To411Pairs);
  for (int j = 0; j < h / 2; ++j) {
    rows(RowAt(c.first, c.firstStep, j), RowAt(c.second, c.secondStep, j),
         RowAt(dstCbCr, dstCbCrStep, 2 * j), RowAt(dstCbCr, dstCbCrStep, 2 * j + 1),
         static_cast<size_t>(w / 4));
  }
  return StatusOk;
}

// 4:1:1 planes to 4:2:2 pixel order: Y0 F Y1 S Y2 F Y3 S with F from plane 1 and S from plane 2,
// or exchanged.
Status Duplicate411To422P3C2(const uint8_t* const src[3], const int srcStep[3], uint8_t* dst,
                             int dstStep, ImageSize size, bool swapChroma) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), NotNull(srcStep), Size411(size));
  const int w = size.width & ~3;
  const ChromaPlanes c = SourceChroma(src, srcStep, swapChroma);
  // Large aligned destinations are streamed (the sum of all four steps times the height).
  const bool stream = StreamsPixelOrder(int64_t{dstStep} + srcStep[0] + srcStep[1] + srcStep[2],
                                        size.height, dst, dstStep);
  const auto row = stream ? ZYL_DISPATCH(PlanesToPixelsStreamed) : ZYL_DISPATCH(PlanesToPixels);
  for (int r = 0; r < size.height; ++r) {
    row(RowAt(src[0], srcStep[0], r), RowAt(c.first, c.firstStep, r),
        RowAt(c.second, c.secondStep, r), RowAt(dst, dstStep, r), static_cast<size_t>(w / 4));
  }
  if (stream) hwy::FlushStream();
  return StatusOk;
}

// 4:1:1 planes to 4:2:2 planes: plane 1 of the destination from plane 1 of the source and plane
// 2 from plane 2, or exchanged.
Status Duplicate411To422P3(const uint8_t* const src[3], const int srcStep[3], uint8_t* const dst[3],
                           const int dstStep[3], ImageSize size, bool swapChroma) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), Size411(size));
  const int w = size.width & ~3;
  CopyRows_8u(src[0], srcStep[0], dst[0], dstStep[0], w, size.height, 0);
  const ChromaPlanes c = SourceChroma(src, srcStep, swapChroma);
  const auto row = ZYL_DISPATCH(DoubleSamples);
  for (int r = 0; r < size.height; ++r) {
    row(RowAt(c.first, c.firstStep, r), RowAt(dst[1], dstStep[1], r), static_cast<size_t>(w / 4));
    row(RowAt(c.second, c.secondStep, r), RowAt(dst[2], dstStep[2], r), static_cast<size_t>(w / 4));
  }
  return StatusOk;
}

// 4:1:1 two-plane to planes, every row: the luma copied (streamed for large regions when
// `streamLuma`), then row(pairs, plane 1 row, plane 2 row, n) per row.
using PairRowKernel = void (*)(const uint8_t*, uint8_t*, uint8_t*, size_t);
Status PairRowsToPlanes(PairRowKernel row, bool streamLuma, const uint8_t* srcY, int srcYStep,
                        const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* const dst[3],
                        const int dstStep[3], ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), PlanesNotNull(dst, 3), NotNull(dstStep), Size411(size));
  const int w = size.width & ~3;
  CopyRows_8u(srcY, srcYStep, dst[0], dstStep[0], w, size.height,
              streamLuma ? LumaStreaming(w, size.height) : 0);
  for (int r = 0; r < size.height; ++r) {
    row(RowAt(srcCbCr, srcCbCrStep, r), RowAt(dst[1], dstStep[1], r), RowAt(dst[2], dstStep[2], r),
        static_cast<size_t>(w / 4));
  }
  return StatusOk;
}

}  // namespace

Status ZYL_CALL YCbCr411ToYCbCr420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  return Rearrange411To420P2P3(srcY, srcYStep, srcCbCr, srcCbCrStep, dst, dstStep, size, false);
}

Status ZYL_CALL YCbCr411ToYCrCb420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  return Rearrange411To420P2P3(srcY, srcYStep, srcCbCr, srcCbCrStep, dst, dstStep, size, true);
}

Status ZYL_CALL YCbCr411ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dstY, dstCbCr), PlanesNotNull(src, 3), NotNull(srcStep),
             Size420And411(size));
  const int w = size.width & ~3, h = size.height & ~1;
  const auto rows = ZYL_DISPATCH(PlaneRows411To420Pairs);
  for (int j = 0; j < h / 2; ++j) {
    rows(RowAt(src[1], srcStep[1], 2 * j), RowAt(src[2], srcStep[2], 2 * j),
         RowAt(src[1], srcStep[1], 2 * j + 1), RowAt(src[2], srcStep[2], 2 * j + 1),
         RowAt(dstCbCr, dstCbCrStep, j), static_cast<size_t>(w / 4));
  }
  // The luma after the chroma, streamed for large regions.
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, w, h, LumaStreaming(w, h));
  return StatusOk;
}

Status ZYL_CALL YCbCr411ToYCbCr420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), Size420And411(size));
  const int w = size.width & ~3, h = size.height & ~1;
  CopyRows_8u(src[0], srcStep[0], dst[0], dstStep[0], w, h, 0);
  const auto rows = ZYL_DISPATCH(InterleaveRows);
  for (int p = 1; p <= 2; ++p) {
    for (int j = 0; j < h / 2; ++j) {
      rows(RowAt(src[p], srcStep[p], 2 * j), RowAt(src[p], srcStep[p], 2 * j + 1),
           RowAt(dst[p], dstStep[p], j), static_cast<size_t>(w / 4));
    }
  }
  return StatusOk;
}

Status ZYL_CALL YCbCr420ToYCbCr411_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), PlanesNotNull(dst, 3), NotNull(dstStep),
             Size420And411(size));
  const int w = size.width & ~3, h = size.height & ~1;
  CopyRows_8u(srcY, srcYStep, dst[0], dstStep[0], w, h, 0);
  const auto rows = ZYL_DISPATCH(PairRow420To411);
  for (int j = 0; j < h / 2; ++j) {
    rows(RowAt(srcCbCr, srcCbCrStep, j), RowAt(dst[1], dstStep[1], 2 * j),
         RowAt(dst[2], dstStep[2], 2 * j), RowAt(dst[1], dstStep[1], 2 * j + 1),
         RowAt(dst[2], dstStep[2], 2 * j + 1), static_cast<size_t>(w / 4));
  }
  return StatusOk;
}

Status ZYL_CALL YCbCr420ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  return Rearrange420To411P3P2(src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, size, false);
}

Status ZYL_CALL YCrCb420ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                            int dstCbCrStep, ImageSize size) {
  // Planes Y, Cr, Cb: Cb is read from plane 2.
  return Rearrange420To411P3P2(src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, size, true);
}

Status ZYL_CALL YCbCr411ToYCbCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                            int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(srcY, srcCbCr, dst), Size411(size));
  const int w = size.width & ~3;
  const bool stream =
      StreamsPixelOrder(int64_t{srcYStep} + srcCbCrStep + dstStep, size.height, dst, dstStep);
  const auto row = stream ? ZYL_DISPATCH(PairsToPixelsStreamed) : ZYL_DISPATCH(PairsToPixels);
  for (int r = 0; r < size.height; ++r) {
    row(RowAt(srcY, srcYStep, r), RowAt(srcCbCr, srcCbCrStep, r), RowAt(dst, dstStep, r),
        static_cast<size_t>(w / 4));
  }
  if (stream) hwy::FlushStream();
  return StatusOk;
}

Status ZYL_CALL YCbCr411ToYCbCr422_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                            const uint8_t* srcCbCr, int srcCbCrStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size) {
  // Luma streamed for large regions; each pair duplicated into both 4:2:2 positions.
  return PairRowsToPlanes(ZYL_DISPATCH(DoublePairs), true, srcY, srcYStep, srcCbCr, srcCbCrStep,
                          dst, dstStep, size);
}

Status ZYL_CALL YCbCr411ToYCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  return Duplicate411To422P3C2(src, srcStep, dst, dstStep, size, false);
}

Status ZYL_CALL YCbCr411ToYCrCb422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                            uint8_t* dst, int dstStep, ImageSize size) {
  return Duplicate411To422P3C2(src, srcStep, dst, dstStep, size, true);
}

Status ZYL_CALL YCbCr411ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  return Duplicate411To422P3(src, srcStep, dst, dstStep, size, false);
}

Status ZYL_CALL YCbCr411ToYCrCb422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size) {
  return Duplicate411To422P3(src, srcStep, dst, dstStep, size, true);
}

Status ZYL_CALL YCbCr411_8u_P2P3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                  int srcCbCrStep, uint8_t* const dst[3], const int dstStep[3],
                                  ImageSize size) {
  return PairRowsToPlanes(ZYL_DISPATCH(SplitPairs), false, srcY, srcYStep, srcCbCr, srcCbCrStep,
                          dst, dstStep, size);
}

Status ZYL_CALL YCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3], uint8_t* dstY,
                                  int dstYStep, uint8_t* dstCbCr, int dstCbCrStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dstY, dstCbCr), PlanesNotNull(src, 3), NotNull(srcStep), Size411(size));
  const int w = size.width & ~3;
  const auto row = ZYL_DISPATCH(InterleaveRows);
  for (int r = 0; r < size.height; ++r) {
    row(RowAt(src[1], srcStep[1], r), RowAt(src[2], srcStep[2], r), RowAt(dstCbCr, dstCbCrStep, r),
        static_cast<size_t>(w / 4));
  }
  // The luma after the chroma, streamed for large regions.
  CopyRows_8u(src[0], srcStep[0], dstY, dstYStep, w, size.height, LumaStreaming(w, size.height));
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
