// Edge-directed bilinear demosaicing: the interior row kernel (vector blocks of the row, then
// single pixels), the frame loop and the exports.
//
// The interior kernel widens the samples of each block (8-bit to 16-bit lanes, 16-bit to 32-bit
// lanes, so a sum of four never overflows), computes both site kinds for every lane and keeps
// each lane's own kind by a mask of the row's green columns. A block at column i reads columns
// i - 2 .. i + lanes + 1 of five rows, which the interior's two-pixel margin provides.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "demosaic/cfa_to_rgb.cc"
#include "demosaic/cfa_to_rgb.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Lane type of a sample type: wide enough for a sum of four samples.
template <typename T>
using CfaLane = std::conditional_t<sizeof(T) == 1, int16_t, int32_t>;

template <typename T>
HWY_INLINE void InteriorRows(const T* src, std::ptrdiff_t srcStep, int width, int height, T* dst,
                             std::ptrdiff_t dstStep, BayerGrid phase) {
  using L = CfaLane<T>;
  const hn::ScalableTag<L> dFull;
  for (int j = 0; j < height; ++j) {
    const T* s = src + j * srcStep;
    T* out = dst + j * dstStep;
    const BayerColour even = CellColour(phase, 0, j & 1), odd = CellColour(phase, 1, j & 1);
    const bool rowHasRed = even == BayerColour::kRed || odd == BayerColour::kRed;
    const int greenParity = even == BayerColour::kGreen ? 0 : 1;
    size_t i = 0;
    auto kernel = [&](auto d, size_t x) ZYL_KERNEL_INLINE {
      const hn::Rebind<T, decltype(d)> dT;
      const auto at = [&](int dx, int dy) {
        return hn::PromoteTo(d, hn::LoadU(dT, s + x + dx + dy * srcStep));
      };
      const auto mean2 = [&](auto a, auto b) {
        return hn::ShiftRight<1>(hn::Add(hn::Add(a, b), hn::Set(d, 1)));
      };
      const auto mean4 = [&](auto a, auto b, auto c, auto e) {
        return hn::ShiftRight<2>(hn::Add(hn::Add(hn::Add(a, b), hn::Add(c, e)), hn::Set(d, 2)));
      };
      const auto green =
          hn::Eq(hn::And(hn::Iota(d, 0), hn::Set(d, 1)), hn::Set(d, static_cast<L>(greenParity)));
      const auto own = at(0, 0);
      const auto l = at(-1, 0), r = at(1, 0), u = at(0, -1), dn = at(0, 1);
      const auto rowMean = mean2(l, r), columnMean = mean2(u, dn);
      const auto diagonal = mean4(at(-1, -1), at(1, -1), at(-1, 1), at(1, 1));
      const auto gH = hn::Abs(hn::Sub(at(-2, 0), at(2, 0)));
      const auto gV = hn::Abs(hn::Sub(at(0, -2), at(0, 2)));
      const auto directional = hn::IfThenElse(
          hn::Lt(gH, gV), rowMean, hn::IfThenElse(hn::Lt(gV, gH), columnMean, mean4(l, r, u, dn)));
      // Green lanes: own green, row and column means; red or blue lanes: own colour,
      // directional green, diagonal mean of the other colour.
      const auto rowColour = hn::IfThenElse(green, rowMean, own);
      const auto g = hn::IfThenElse(green, own, directional);
      const auto otherColour = hn::IfThenElse(green, columnMean, diagonal);
      const auto vr = hn::DemoteTo(dT, rowHasRed ? rowColour : otherColour);
      const auto vg = hn::DemoteTo(dT, g);
      const auto vb = hn::DemoteTo(dT, rowHasRed ? otherColour : rowColour);
      hn::StoreInterleaved3(vr, vg, vb, dT, out + 3 * x);
    };
    ForEachBlock<16 / sizeof(L)>(dFull, i, static_cast<size_t>(width), kernel);
    for (; i < static_cast<size_t>(width); ++i) {
      const BayerColour colour = (i & 1) ? odd : even;
      CfaInteriorPixel(s + i, srcStep, colour, rowHasRed, out + 3 * i);
    }
  }
}

void Interior8u(const uint8_t* src, std::ptrdiff_t srcStep, int width, int height, uint8_t* dst,
                std::ptrdiff_t dstStep, BayerGrid phase) {
  InteriorRows(src, srcStep, width, height, dst, dstStep, phase);
}
void Interior16u(const uint16_t* src, std::ptrdiff_t srcStep, int width, int height, uint16_t* dst,
                 std::ptrdiff_t dstStep, BayerGrid phase) {
  InteriorRows(src, srcStep, width, height, dst, dstStep, phase);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <algorithm>

#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/demosaic.h"

namespace zyl {

HWY_EXPORT(Interior8u);
HWY_EXPORT(Interior16u);

namespace {

// Writes the region pixels that lie in the two-pixel frame of the image, nothing else.
template <typename T>
void FramePixels(const T* src, std::ptrdiff_t srcStep, T* dst, std::ptrdiff_t dstStep,
                 ImageSize image, const BayerRegion& r, BayerGrid grid) {
  const int64_t W = image.width, H = image.height;
  const auto pixel = [&](int64_t X, int64_t Y) {
    CfaFramePixel(src, srcStep, W, H, grid, X, Y, dst + (Y - r.y) * dstStep + 3 * (X - r.x));
  };
  for (int64_t Y = r.y; Y < r.y + r.h; ++Y) {
    if (Y < 2 || Y > H - 3) {
      for (int64_t X = r.x; X < r.x + r.w; ++X) pixel(X, Y);
      continue;
    }
    for (int64_t X = r.x; X < std::min<int64_t>(r.x + r.w, 2); ++X) pixel(X, Y);
    for (int64_t X = std::max<int64_t>(r.x, std::max<int64_t>(W - 2, 2)); X < r.x + r.w; ++X) {
      pixel(X, Y);
    }
  }
}

template <typename T, typename Kernel>
Status CfaToRgb(Kernel kernel, const T* src, ImageRect srcRoi, ImageSize srcSize, int srcStep,
                T* dst, int dstStep, BayerGrid grid) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(srcSize, 2, 2),
             IsBayerGrid(grid) ? StatusOk : StatusBayerGridError);
  const BayerRegion r = TrimRegion(srcRoi, srcSize);
  if (r.Empty()) return StatusOk;
  // 16-bit images count their steps in elements: the byte steps halved, rounded down.
  const std::ptrdiff_t sStep = srcStep >> (sizeof(T) - 1), dStep = dstStep >> (sizeof(T) - 1);
  T* region = dst + r.dstRows * dStep + 3 * r.dstColumns;
  FramePixels(src, sStep, region, dStep, srcSize, r, grid);

  const int64_t x0 = std::max<int64_t>(r.x, 2),
                x1 = std::min<int64_t>(r.x + r.w - 1, srcSize.width - 3);
  const int64_t y0 = std::max<int64_t>(r.y, 2),
                y1 = std::min<int64_t>(r.y + r.h - 1, srcSize.height - 3);
  if (x1 >= x0 && y1 >= y0) {
    kernel(src + y0 * sStep + x0, sStep, static_cast<int>(x1 - x0 + 1),
           static_cast<int>(y1 - y0 + 1), region + (y0 - r.y) * dStep + 3 * (x0 - r.x), dStep,
           GridAt(grid, x0, y0));
  }
  return StatusOk;
}

}  // namespace

Status ZYL_CALL CFAToRGB_8u_C1C3R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                  int srcStep, uint8_t* dst, int dstStep, BayerGrid grid,
                                  int /*reserved*/) {
  return CfaToRgb(ZYL_DISPATCH(Interior8u), src, srcRoi, srcSize, srcStep, dst, dstStep, grid);
}
Status ZYL_CALL CFAToRGB_16u_C1C3R(const uint16_t* src, ImageRect srcRoi, ImageSize srcSize,
                                   int srcStep, uint16_t* dst, int dstStep, BayerGrid grid,
                                   int /*reserved*/) {
  return CfaToRgb(ZYL_DISPATCH(Interior16u), src, srcRoi, srcSize, srcStep, dst, dstStep, grid);
}

}  // namespace zyl
#endif  // HWY_ONCE
