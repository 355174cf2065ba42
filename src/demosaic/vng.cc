// VNG demosaicing: the row kernel (vector blocks, then single pixels), the frame replication and
// the exports.
//
// The vector blocks hold one pixel per 32-bit lane (8- and 16-bit mosaics alike, so one kernel
// serves both): the 25 window samples of the block's pixels are loaded once, both site kinds'
// diagonal gradients and estimates are formed for every lane and each lane keeps its own kind by
// the row's mask of green columns. A block at column i reads columns i - 2 .. i + lanes + 1 of
// five rows, which the interior's two-pixel margin provides; it replaces B, G, R of its pixels
// and writes the alpha sample back as it was read.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "demosaic/vng.cc"
#include "demosaic/vng.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

template <typename T>
HWY_INLINE void VngRows(const uint8_t* src, std::ptrdiff_t srcStep, int width, int height,
                        const VngScale& scale, uint8_t* dst, std::ptrdiff_t dstStep,
                        BayerGrid phase) {
  constexpr int32_t kMax = std::numeric_limits<T>::max();
  constexpr std::ptrdiff_t kE = sizeof(T);
  const hn::ScalableTag<int32_t> dFull;
  for (int j = 0; j < height; ++j) {
    const uint8_t* s = src + j * srcStep;
    uint8_t* out = dst + j * dstStep;
    const BayerColour even = CellColour(phase, 0, j & 1), odd = CellColour(phase, 1, j & 1);
    const bool rowHasRed = even == BayerColour::kRed || odd == BayerColour::kRed;
    const int greenParity = even == BayerColour::kGreen ? 0 : 1;

    size_t i = 0;
    auto kernel = [&](auto d, size_t x) ZYL_KERNEL_INLINE {
      using V = hn::Vec<decltype(d)>;
      const hn::Rebind<float, decltype(d)> df;
      V p[5][5];
#pragma GCC unroll 5
      for (int r = -2; r <= 2; ++r) {
#pragma GCC unroll 5
        for (int c = -2; c <= 2; ++c) {
          const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(x) + c;
          p[r + 2][c + 2] = LoadWidened<T>(d, s + r * srcStep + column * kE);
        }
      }
      const auto P = [&](VngTap t) { return p[t.r + 2][t.c + 2]; };
      const auto green = hn::Eq(hn::And(hn::Iota(d, 0), hn::Set(d, 1)), hn::Set(d, greenParity));
      const auto gradient = [&](const VngGradient& g) {
        V sum = hn::Zero(d);
#pragma GCC unroll 6
        for (const VngTerm& t : g.t) {
          if (t.weight == 0) continue;
          // |a - b| with its taps in one order, so that the differences which several
          // gradients share are formed once.
          const bool swap = t.a.r * 5 + t.a.c > t.b.r * 5 + t.b.c;
          const V diff = hn::Abs(hn::Sub(P(swap ? t.b : t.a), P(swap ? t.a : t.b)));
          sum = hn::Add(sum, t.weight == 2 ? hn::Add(diff, diff) : diff);
        }
        return sum;
      };
      V g[8];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) g[k] = gradient(kVngAxisGradients[k]);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        g[4 + k] = hn::IfThenElse(green, gradient(kVngDiagonalGradientsGreen[k]),
                                  gradient(kVngDiagonalGradientsColour[k]));
      }
      V gmin = g[0], gmax = g[0];
      for (int k = 1; k < 8; ++k) {
        gmin = hn::Min(gmin, g[k]);
        gmax = hn::Max(gmax, g[k]);
      }
      const V threshold = hn::Add(gmin, hn::Max(hn::ShiftRight<1>(gmax), hn::Set(d, 1)));

      const auto estimate = [&](const VngEstimate& e) {
        V v = P(e.tap[0]);
#pragma GCC unroll 4
        for (int m = 1; m < e.count; ++m) v = hn::Add(v, P(e.tap[m]));
        return e.halve ? hn::ShiftRight<1>(v) : v;
      };
      V sum[3] = {hn::Zero(d), hn::Zero(d), hn::Zero(d)};
      V n = hn::Zero(d);
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        const auto chosen = hn::Lt(g[k], threshold);
        n = hn::Add(n, hn::IfThenElseZero(chosen, hn::Set(d, 1)));
#pragma GCC unroll 3
        for (int role = 0; role < 3; ++role) {
          const V e = hn::IfThenElse(green, estimate(kVngEstimatesGreen[k][role]),
                                     estimate(kVngEstimatesColour[k][role]));
          sum[role] = hn::Add(sum[role], hn::IfThenElseZero(chosen, e));
        }
      }
      const V own = P({0, 0});
      const auto twoN = hn::ConvertTo(df, hn::Add(n, n));
      const auto interpolate = [&](V total) {
        const auto q = hn::NearestInt(hn::Div(hn::ConvertTo(df, hn::Sub(total, sum[0])), twoN));
        return hn::Min(hn::Max(hn::Add(own, q), hn::Zero(d)), hn::Set(d, kMax));
      };
      const V first = interpolate(sum[1]), second = interpolate(sum[2]);
      const V rowColour = hn::IfThenElse(green, first, own);
      V bgr[3] = {rowHasRed ? second : rowColour, hn::IfThenElse(green, own, first),
                  rowHasRed ? rowColour : second};
      if (scale.apply) {
        for (int c = 0; c < 3; ++c) {
          const auto product = hn::Mul(hn::ConvertTo(df, bgr[c]), hn::Set(df, scale.f[c]));
          V v = hn::Min(hn::Max(hn::NearestInt(product), hn::Zero(d)), hn::Set(d, kMax));
          v = hn::IfThenElse(hn::RebindMask(d, hn::Ge(product, hn::Set(df, 2147483648.0f))),
                             hn::Set(d, kMax), v);
          bgr[c] = hn::IfThenZeroElse(hn::RebindMask(d, hn::IsNaN(product)), v);
        }
      }
      uint8_t* o = out + 4 * kE * static_cast<std::ptrdiff_t>(x);
      if constexpr (sizeof(T) == 1) {
        // One 32-bit lane per pixel: B | G << 8 | R << 16, alpha kept from the destination.
        const hn::RebindToUnsigned<decltype(d)> du;
        const hn::Repartition<uint8_t, decltype(du)> dBytes;
        const auto old = hn::BitCast(du, hn::LoadU(dBytes, o));
        const auto packed =
            hn::Or(hn::BitCast(du, bgr[0]), hn::Or(hn::ShiftLeft<8>(hn::BitCast(du, bgr[1])),
                                                   hn::ShiftLeft<16>(hn::BitCast(du, bgr[2]))));
        const auto merged = hn::Or(hn::And(old, hn::Set(du, 0xFF000000u)), packed);
        hn::StoreU(hn::BitCast(dBytes, merged), dBytes, o);
      } else {
        const hn::Rebind<uint16_t, decltype(d)> d16;
        auto* o16 = reinterpret_cast<uint16_t*>(o);
        hn::Vec<decltype(d16)> b, gg, r, a;
        hn::LoadInterleaved4(d16, o16, b, gg, r, a);
        hn::StoreInterleaved4(hn::DemoteTo(d16, bgr[0]), hn::DemoteTo(d16, bgr[1]),
                              hn::DemoteTo(d16, bgr[2]), a, d16, o16);
      }
    };
    ForEachBlock<4>(dFull, i, static_cast<size_t>(width), kernel);
    for (; i < static_cast<size_t>(width); ++i) {
      const bool green = static_cast<int>(i & 1) == greenParity;
      int32_t bgr[3];
      VngPixel<T>(s + static_cast<std::ptrdiff_t>(i) * kE, srcStep, green, rowHasRed, scale, bgr);
      T* o = reinterpret_cast<T*>(out + 4 * kE * static_cast<std::ptrdiff_t>(i));
      for (int c = 0; c < 3; ++c) StoreElement(o + c, static_cast<T>(bgr[c]));
    }
  }
}

void Vng8u(const uint8_t* src, std::ptrdiff_t srcStep, int width, int height, const VngScale& scale,
           uint8_t* dst, std::ptrdiff_t dstStep, BayerGrid phase) {
  VngRows<uint8_t>(src, srcStep, width, height, scale, dst, dstStep, phase);
}
void Vng16u(const uint8_t* src, std::ptrdiff_t srcStep, int width, int height,
            const VngScale& scale, uint8_t* dst, std::ptrdiff_t dstStep, BayerGrid phase) {
  VngRows<uint16_t>(src, srcStep, width, height, scale, dst, dstStep, phase);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <algorithm>
#include <cstring>

#include "frame/checks.h"
#include "simd/dispatch.h"
#include "vector/fill_copy.h"
#include "zylcc/demosaic.h"

namespace zyl {

HWY_EXPORT(Vng8u);
HWY_EXPORT(Vng16u);

namespace {

// Copies `height` rows of `widthBytes` bytes. Rows whose source and destination bytes are
// disjoint go through the byte copy in pieces of at most 2^30 bytes; rows that overlap (steps
// that place two rows of the destination on the same bytes) are moved with memmove.
void CopyBlock(const uint8_t* src, std::ptrdiff_t srcStep, uint8_t* dst, std::ptrdiff_t dstStep,
               int64_t widthBytes, int64_t height) {
  if (widthBytes < 1 || height < 1) return;
  constexpr int64_t kPiece = int64_t{1} << 30;
  for (int64_t j = 0; j < height; ++j) {
    const uint8_t* from = src + j * srcStep;
    uint8_t* to = dst + j * dstStep;
    if (from < to + widthBytes && to < from + widthBytes) {
      std::memmove(to, from, static_cast<size_t>(widthBytes));
      continue;
    }
    for (int64_t done = 0; done < widthBytes; done += kPiece) {
      Copy_8u(from + done, to + done, static_cast<int32_t>(std::min(kPiece, widthBytes - done)));
    }
  }
}

using VngKernel = void (*)(const uint8_t*, std::ptrdiff_t, int, int, const VngScale&, uint8_t*,
                           std::ptrdiff_t, BayerGrid);

template <typename T>
Status VngImage(VngKernel kernel, const T* srcElements, ImageRect srcRoi, ImageSize srcSize,
                int srcStep, const float* scaleFactors, T* dstElements, int dstStep,
                BayerGrid grid) {
  ZYL_CHECKS(NotNull(srcElements, dstElements), SizeAtLeast(srcSize, 5, 5),
             IsBayerGrid(grid) ? StatusOk : StatusBayerGridError);
  const BayerRegion r = TrimRegionLeftTop(srcRoi);
  if (r.Empty()) return StatusOk;
  constexpr int64_t kE = sizeof(T), kP = 4 * sizeof(T);
  const auto* src = reinterpret_cast<const uint8_t*>(srcElements);
  const int64_t W = srcSize.width, H = srcSize.height;
  const std::ptrdiff_t sStep = srcStep, dStep = dstStep;
  uint8_t* region = reinterpret_cast<uint8_t*>(dstElements) + r.dstRows * dStep + r.dstColumns * kP;
  // The destination pixel of image position (c, y).
  const auto pixel = [&](int64_t c, int64_t y) {
    return region + (y - r.y) * dStep + (c - r.x) * kP;
  };
  const VngScale scale = MakeVngScale(scaleFactors);

  const int64_t x0 = std::max<int64_t>(r.x, 2), y0 = std::max<int64_t>(r.y, 2);
  const int64_t x1 = r.x + r.w < W - 2 ? r.x + r.w - 1 : W - 3;
  const int64_t y1 = r.y + r.h < H - 2 ? r.y + r.h - 1 : H - 3;
  if (x1 < x0 || y1 < y0) {
    // No interior pixel to replicate from: each region pixel inside the image takes B, G, R of
    // the pixel at its position clamped to the interior of the image, keeping its own alpha.
    for (int64_t y = r.y; y < std::min(r.y + r.h, H); ++y) {
      const int64_t yc = std::min(std::max<int64_t>(y, 2), H - 3);
      for (int64_t c = r.x; c < std::min(r.x + r.w, W); ++c) {
        const int64_t cc = std::min(std::max<int64_t>(c, 2), W - 3);
        int32_t bgr[3];
        VngPixel<T>(src + yc * sStep + cc * kE, sStep,
                    SampleColour(grid, cc, yc) == BayerColour::kGreen,
                    SampleColour(grid, 0, yc) == BayerColour::kRed ||
                        SampleColour(grid, 1, yc) == BayerColour::kRed,
                    scale, bgr);
        T* o = reinterpret_cast<T*>(pixel(c, y));
        for (int k = 0; k < 3; ++k) StoreElement(o + k, static_cast<T>(bgr[k]));
      }
    }
    return StatusOk;
  }

  kernel(src + y0 * sStep + x0 * kE, sStep, static_cast<int>(x1 - x0 + 1),
         static_cast<int>(y1 - y0 + 1), scale, pixel(x0, y0), dStep, GridAt(grid, x0, y0));

  // The frame: the two columns on each side from the nearest interior column (interior rows
  // only), then the two rows above and below from the nearest interior row, across the region.
  const int64_t rows = y1 - y0 + 1;
  const auto column = [&](int64_t from, int64_t to) {
    CopyBlock(pixel(from, y0), dStep, pixel(to, y0), dStep, kP, rows);
  };
  const auto row = [&](int64_t from, int64_t to) {
    CopyBlock(pixel(r.x, from), dStep, pixel(r.x, to), dStep, r.w * kP, 1);
  };
  if (r.x == 0) column(x0, 0);
  if (r.x == 0 || r.x == 1) column(x0, 1);
  if (r.x + r.w >= W - 1) column(x1, W - 2);
  if (r.x + r.w >= W) column(x1, W - 1);
  if (r.y == 0) row(y0, 0);
  if (r.y == 0 || r.y == 1) row(y0, 1);
  if (r.y + r.h >= H - 1) row(y1, H - 2);
  if (r.y + r.h >= H) row(y1, H - 1);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL CFAToBGRA_VNG_8u_C1C4R_L(const uint8_t* src, ImageRect srcRoi, ImageSizeL srcSize,
                                         int srcStep, const float* scale, uint8_t* dst, int dstStep,
                                         BayerGrid grid) {
  return VngImage(ZYL_DISPATCH(Vng8u), src, srcRoi, srcSize, srcStep, scale, dst, dstStep, grid);
}
Status ZYL_CALL CFAToBGRA_VNG_16u_C1C4R_L(const uint16_t* src, ImageRect srcRoi, ImageSizeL srcSize,
                                          int srcStep, const float* scale, uint16_t* dst,
                                          int dstStep, BayerGrid grid) {
  return VngImage(ZYL_DISPATCH(Vng16u), src, srcRoi, srcSize, srcStep, scale, dst, dstStep, grid);
}
Status ZYL_CALL CFAToBGRA_VNG_8u_C1C4R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                       int srcStep, const float* scale, uint8_t* dst, int dstStep,
                                       BayerGrid grid) {
  return CFAToBGRA_VNG_8u_C1C4R_L(src, srcRoi, srcSize, srcStep, scale, dst, dstStep, grid);
}
Status ZYL_CALL CFAToBGRA_VNG_16u_C1C4R(const uint16_t* src, ImageRect srcRoi, ImageSize srcSize,
                                        int srcStep, const float* scale, uint16_t* dst, int dstStep,
                                        BayerGrid grid) {
  return CFAToBGRA_VNG_16u_C1C4R_L(src, srcRoi, srcSize, srcStep, scale, dst, dstStep, grid);
}

}  // namespace zyl
#endif  // HWY_ONCE
