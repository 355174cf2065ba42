// Four-tap vertical chroma up-sampling: 4:2:0 (two-plane YCbCr, planar YCbCr or planar YCrCb)
// to planar YCbCr 4:2:2. Luma is copied; each source chroma row goes to its even destination
// row; the odd rows are then interpolated from the even destination rows already written (the
// region is H = height & ~7 rows, so the first, the last two and the rows between are distinct).
//
// The interpolation runs on 16-bit lanes of the even- and the odd-numbered bytes in place:
// 9·(b + c) - a - d + 8 stays within -502 .. 4598, the arithmetic shift by 4 keeps the sign and
// the merge saturates to 0..255, as the scalar rule clamps.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "layout/fourtap.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "layout/fourtap.h"
#include "layout/layout_frame-inl.h"
#include "simd/blocks-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// out[x] = FourTap(a[x], b[x], c[x], d[x]), x < n.
void FourTapRow(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d,
                uint8_t* out, size_t n) {
  const size_t end = BlockEnd<16>(n);
  ForEachBlock<16>(end, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<int16_t, decltype(d8)> di;
    const auto low = hn::Set(di, 0x00FF), nine = hn::Set(di, 9), eight = hn::Set(di, 8);
    const auto va = hn::BitCast(di, hn::LoadU(d8, a + x));
    const auto vb = hn::BitCast(di, hn::LoadU(d8, b + x));
    const auto vc = hn::BitCast(di, hn::LoadU(d8, c + x));
    const auto vd = hn::BitCast(di, hn::LoadU(d8, d + x));
    const auto tap = [&](auto pa, auto pb, auto pc, auto pd) {
      return hn::ShiftRight<4>(
          hn::Add(hn::Sub(hn::Sub(hn::Mul(hn::Add(pb, pc), nine), pa), pd), eight));
    };
    // Bytes as unsigned values in 16-bit lanes: the low byte masked, the high byte shifted down
    // logically.
    const auto high = [&](auto v) {
      return hn::BitCast(di,
                         hn::ShiftRight<8>(hn::BitCast(hn::RebindToUnsigned<decltype(di)>(), v)));
    };
    const auto even = tap(hn::And(va, low), hn::And(vb, low), hn::And(vc, low), hn::And(vd, low));
    const auto odd = tap(high(va), high(vb), high(vc), high(vd));
    hn::StoreU(MergeEvenOddSaturated(d8, even, odd), d8, out + x);
  });
  for (size_t x = end; x < n; ++x) out[x] = FourTap(a[x], b[x], c[x], d[x]);
}

// The even chroma rows of the two-plane source: a row of Cb, Cr pairs split into two rows.
void SplitPairs(const uint8_t* p, uint8_t* cb, uint8_t* cr, size_t n) {
  ForEachPair(n, ChromaPairsIn{p}, ChromaPlanesOut{cb, cr});
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image.h"
#include "layout/luma_copy.h"
#include "simd/dispatch.h"
#include "zylcc/layout.h"

namespace zyl {

HWY_EXPORT(FourTapRow);
HWY_EXPORT(SplitPairs);

namespace {

// Width of at least 2 and height of at least 8.
constexpr Status FourTapSize(ImageSize size) { return SizeAtLeast(size, 2, 8); }

// The odd rows of one destination chroma plane of H rows and `n` samples, from its even rows.
void InterpolateOddRows(uint8_t* plane, int step, int height, size_t n) {
  const auto row = ZYL_DISPATCH(FourTapRow);
  const int rows = height / 2;
  const auto even = [&](int t) { return RowAt(plane, step, 2 * ClampedChromaRow(t, rows)); };
  for (int j = 0; j < rows; ++j) {
    row(even(j - 1), even(j), even(j + 1), even(j + 2), RowAt(plane, step, 2 * j + 1), n);
  }
}

// Planar source, Cb from `cb` and Cr from `cr`.
void Upsample4TapP3(const uint8_t* y, int yStep, const uint8_t* cb, int cbStep, const uint8_t* cr,
                    int crStep, uint8_t* const dst[3], const int dstStep[3], int width,
                    int height) {
  CopyRows_8u(y, yStep, dst[0], dstStep[0], width, height, 0);
  const size_t n = static_cast<size_t>(width / 2);
  for (int k = 0; k < height / 2; ++k) {
    CopyRow_8u(RowAt(cb, cbStep, k), RowAt(dst[1], dstStep[1], 2 * k), static_cast<int>(n), 0);
    CopyRow_8u(RowAt(cr, crStep, k), RowAt(dst[2], dstStep[2], 2 * k), static_cast<int>(n), 0);
  }
  for (int p = 1; p <= 2; ++p) InterpolateOddRows(dst[p], dstStep[p], height, n);
}

Status Upsample4TapPlanar(const uint8_t* const src[3], const int srcStep[3], uint8_t* const dst[3],
                          const int dstStep[3], ImageSize size, bool swapChroma) {
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),
             NotNull(srcStep, dstStep), FourTapSize(size));
  const int cb = swapChroma ? 2 : 1, cr = swapChroma ? 1 : 2;
  Upsample4TapP3(src[0], srcStep[0], src[cb], srcStep[cb], src[cr], srcStep[cr], dst, dstStep,
                 size.width & ~1, size.height & ~7);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL YCbCr420ToYCbCr422_Filter_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                   const uint8_t* srcCbCr, int srcCbCrStep,
                                                   uint8_t* const dst[3], const int dstStep[3],
                                                   ImageSize size) {
  ZYL_CHECKS(NotNull(dst), PlanesNotNull(dst, 3), NotNull(srcY, srcCbCr), NotNull(dstStep),
             FourTapSize(size));
  const int width = size.width & ~1, height = size.height & ~7;
  CopyRows_8u(srcY, srcYStep, dst[0], dstStep[0], width, height, 0);
  const size_t n = static_cast<size_t>(width / 2);
  const auto split = ZYL_DISPATCH(SplitPairs);
  for (int k = 0; k < height / 2; ++k) {
    split(RowAt(srcCbCr, srcCbCrStep, k), RowAt(dst[1], dstStep[1], 2 * k),
          RowAt(dst[2], dstStep[2], 2 * k), n);
  }
  for (int p = 1; p <= 2; ++p) InterpolateOddRows(dst[p], dstStep[p], height, n);
  return StatusOk;
}

Status ZYL_CALL YCbCr420ToYCbCr422_Filter_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                                 uint8_t* const dst[3], const int dstStep[3],
                                                 ImageSize size) {
  return Upsample4TapPlanar(src, srcStep, dst, dstStep, size, false);
}

Status ZYL_CALL YCrCb420ToYCbCr422_Filter_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                                 uint8_t* const dst[3], const int dstStep[3],
                                                 ImageSize size) {
  // Planes Y, Cr, Cb: Cb from plane 2, Cr from plane 1.
  return Upsample4TapPlanar(src, srcStep, dst, dstStep, size, true);
}

}  // namespace zyl
#endif  // HWY_ONCE
