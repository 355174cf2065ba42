// Chroma resampling among 4:2:0, 4:1:1 and 1620 planes: 1620 and 4:1:1 to 4:2:0 (averaged
// neighbours), 4:2:0 to 1620 (samples dropped) and 4:2:0 to 4:1:1 (columns dropped, rows
// averaged). Sizes that are not whole chroma blocks are refused; the luma plane is copied.
//
// The row kernels take the end of their block region from the rules' header: vector blocks
// before it average with rounding up (the byte average), single samples after it truncate.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/chroma_resample.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/chroma_resample.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// One row widened across: d[2x] = s[x], d[2x + 1] = avg(s[x], s[x + 1]), and the last odd
// position a copy of s[cw - 1]. A block's last sample has its right-hand neighbour in the row.
void WidenRow(const uint8_t* s, uint8_t* d, size_t cw, size_t blockEnd) {
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const auto a = hn::LoadU(d8, s + x);
    hn::StoreInterleaved2(a, hn::AverageRound(a, hn::LoadU(d8, s + x + 1)), d8, d + 2 * x);
  });
  for (size_t x = blockEnd; x + 1 < cw; ++x) {
    d[2 * x] = s[x];
    d[2 * x + 1] = AverageDown(s[x], s[x + 1]);
  }
  d[2 * cw - 2] = d[2 * cw - 1] = s[cw - 1];
}

// The row between two widened rows s0 and s1: d[2x] = avg(s0[x], s1[x]), d[2x + 1] the average
// of both rows' horizontal averages, and the last odd position avg(s0[cw - 1], s1[cw - 1]).
void WidenBetweenRows(const uint8_t* s0, const uint8_t* s1, uint8_t* d, size_t cw,
                      size_t blockEnd) {
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const auto a = hn::LoadU(d8, s0 + x), b = hn::LoadU(d8, s1 + x);
    const auto ha = hn::AverageRound(a, hn::LoadU(d8, s0 + x + 1));
    const auto hb = hn::AverageRound(b, hn::LoadU(d8, s1 + x + 1));
    hn::StoreInterleaved2(hn::AverageRound(a, b), hn::AverageRound(ha, hb), d8, d + 2 * x);
  });
  for (size_t x = blockEnd; x + 1 < cw; ++x) {
    d[2 * x] = AverageDown(s0[x], s1[x]);
    d[2 * x + 1] = AverageDown(AverageDown(s0[x], s0[x + 1]), AverageDown(s1[x], s1[x + 1]));
  }
  d[2 * cw - 2] = d[2 * cw - 1] = AverageDown(s0[cw - 1], s1[cw - 1]);
}

// Every sample twice: d[2x] = d[2x + 1] = s[x].
void DoubleRow(const uint8_t* s, uint8_t* d, size_t cw) {
  const size_t blockEnd = cw & ~size_t{15};
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const auto a = hn::LoadU(d8, s + x);
    hn::StoreInterleaved2(a, a, d8, d + 2 * x);
  });
  for (size_t x = blockEnd; x < cw; ++x) d[2 * x] = d[2 * x + 1] = s[x];
}

// The even samples of a row: d[x] = s[2x], x < n (the odd samples are loaded with them, inside
// the row, and dropped).
void EvenSamples(const uint8_t* s, uint8_t* d, size_t n) {
  const size_t blockEnd = n & ~size_t{15};
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> even, odd;
    hn::LoadInterleaved2(d8, s + 2 * x, even, odd);
    hn::StoreU(even, d8, d + x);
  });
  for (size_t x = blockEnd; x < n; ++x) d[x] = s[2 * x];
}

// Averages of the even samples of two rows: d[x] = avg(s0[2x], s1[2x]), x < n.
void EvenSampleAverages(const uint8_t* s0, const uint8_t* s1, uint8_t* d, size_t n,
                        size_t blockEnd) {
  ForEachBlock<16>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d8)> a, b, odd;
    hn::LoadInterleaved2(d8, s0 + 2 * x, a, odd);
    hn::LoadInterleaved2(d8, s1 + 2 * x, b, odd);
    hn::StoreU(hn::AverageRound(a, b), d8, d + x);
  });
  for (size_t x = blockEnd; x < n; ++x) d[x] = AverageDown(s0[2 * x], s1[2 * x]);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image.h"
#include "layout/layout_frame.h"
#include "simd/dispatch.h"
#include "zylcc/layout.h"

namespace zyl {

HWY_EXPORT(WidenRow);
HWY_EXPORT(WidenBetweenRows);
HWY_EXPORT(DoubleRow);
HWY_EXPORT(EvenSamples);
HWY_EXPORT(EvenSampleAverages);

namespace {

// StatusSizeError unless width and height are at least the minimums and whole multiples of
// their blocks.
constexpr Status WholeBlocks(ImageSize size, int minHeight, int heightBlock) {
  return (size.width < 4 || size.height < minHeight || size.width % 4 != 0 ||
          size.height % heightBlock != 0)
             ? StatusSizeError
             : StatusOk;
}

// 1620 chroma (w/4 x h/4) to 4:2:0 chroma (w/2 x h/2).
void Chroma1620To420(const uint8_t* s, int sStep, uint8_t* d, int dStep, int height, int width) {
  const size_t cw = static_cast<size_t>(width / 4);
  const int ch = height / 4;
  const size_t blockEnd = WidenBlockEnd(cw);
  const auto widen = ZYL_DISPATCH(WidenRow);
  const auto between = ZYL_DISPATCH(WidenBetweenRows);
  for (int y = 0; y < ch; ++y) {
    const uint8_t* row = RowAt(s, sStep, y);
    widen(row, RowAt(d, dStep, 2 * y), cw, blockEnd);
    if (y + 1 < ch) {
      between(row, RowAt(s, sStep, y + 1), RowAt(d, dStep, 2 * y + 1), cw, blockEnd);
    } else {
      ZYL_DISPATCH(DoubleRow)(row, RowAt(d, dStep, 2 * y + 1), cw);
    }
  }
}

// 4:1:1 chroma (w/4 x h) to 4:2:0 chroma (w/2 x h/2): the even rows widened.
void Chroma411To420(const uint8_t* s, int sStep, uint8_t* d, int dStep, int height, int width) {
  const size_t cw = static_cast<size_t>(width / 4);
  const size_t blockEnd = WidenBlockEnd(cw);
  const auto widen = ZYL_DISPATCH(WidenRow);
  for (int j = 0; j < height / 2; ++j) {
    widen(RowAt(s, sStep, 2 * j), RowAt(d, dStep, j), cw, blockEnd);
  }
}

// 4:2:0 chroma (w/2 x h/2) to 1620 chroma (w/4 x h/4): even samples of the even rows.
void Chroma420To1620(const uint8_t* s, int sStep, uint8_t* d, int dStep, int height, int width) {
  const auto even = ZYL_DISPATCH(EvenSamples);
  for (int j = 0; j < height / 4; ++j) {
    even(RowAt(s, sStep, 2 * j), RowAt(d, dStep, j), static_cast<size_t>(width / 4));
  }
}

// 4:2:0 chroma (w/2 x h/2) to 4:1:1 chroma (w/4 x h): even samples, the rows between two source
// rows averaged, the last row repeated.
void Chroma420To411(const uint8_t* s, int sStep, uint8_t* d, int dStep, int height, int width) {
  const size_t cw = static_cast<size_t>(width / 4);
  const int ch = height / 2;
  const size_t blockEnd = NarrowBlockEnd(cw);
  const auto even = ZYL_DISPATCH(EvenSamples);
  const auto averages = ZYL_DISPATCH(EvenSampleAverages);
  for (int y = 0; y < ch; ++y) {
    const uint8_t* row = RowAt(s, sStep, y);
    even(row, RowAt(d, dStep, 2 * y), cw);
    if (y + 1 < ch) {
      averages(row, RowAt(s, sStep, y + 1), RowAt(d, dStep, 2 * y + 1), cw, blockEnd);
    } else {
      even(row, RowAt(d, dStep, 2 * y + 1), cw);
    }
  }
}

using ChromaKernel = void (*)(const uint8_t*, int, uint8_t*, int, int, int);

// The luma plane copied, then the Cb and the Cr plane resampled.
Status Resample(ChromaKernel chroma, const uint8_t* const src[3], const int srcStep[3],
                uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  CopyPlane_8u(src[0], srcStep[0], dst[0], dstStep[0], size);
  for (int p = 1; p <= 2; ++p) {
    chroma(src[p], srcStep[p], dst[p], dstStep[p], size.height, size.width);
  }
  return StatusOk;
}

}  // namespace

#define ZYL_RESAMPLE_EXPORT(Name, Kernel, minHeight, heightBlock)                                \
  Status ZYL_CALL Name(const uint8_t* const src[3], const int srcStep[3], uint8_t* const dst[3], \
                       const int dstStep[3], ImageSize size) {                                   \
    ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),                  \
               NotNull(srcStep, dstStep), WholeBlocks(size, minHeight, heightBlock));            \
    return Resample(Kernel, src, srcStep, dst, dstStep, size);                                   \
  }

ZYL_RESAMPLE_EXPORT(YCbCr1620To420_8u_P3R, Chroma1620To420, 4, 4)
ZYL_RESAMPLE_EXPORT(YCbCr411To420_8u_P3R, Chroma411To420, 4, 4)
ZYL_RESAMPLE_EXPORT(YCbCr420To1620_8u_P3R, Chroma420To1620, 4, 4)
ZYL_RESAMPLE_EXPORT(YCbCr420To411_8u_P3R, Chroma420To411, 2, 2)

#undef ZYL_RESAMPLE_EXPORT

}  // namespace zyl
#endif  // HWY_ONCE
