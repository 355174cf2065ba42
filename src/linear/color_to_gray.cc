// Colour to gray (ColorToGray with the caller's weights, RGBToGray with the default ones): the
// row kernels of each data type and the exports.
//
// The 8-bit kernels keep the whole sum in 16-bit lanes (even- and odd-numbered pixels in place,
// no shuffles); the 16-bit kernels widen to 32-bit lanes and compute in float32; the float kernels
// compute in their own lanes. Only the 8-bit rows have a finishing run with a rule of its own;
// every other row gives the same values whatever the split, the scalar code finishing what the
// vectors leave.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/color_to_gray.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "frame/unaligned.h"
#include "linear/color_to_gray.h"
#include "simd/blocks-inl.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// 8-bit rows. C3: the block rule over the first 4·floor(w / 4) pixels (8-pixel blocks and one of
// 4); AC4: over the first 8·floor(w / 8). The finishing rule takes the rest.
template <int kChannels>
void Row8u(const uint8_t* src, uint8_t* dst, size_t width, const GrayWeights8u* weights) {
  const GrayWeights8u w = *weights;
  const size_t blockEnd = kChannels == 3 ? BlockEnd<4>(width) : BlockEnd<8>(width);
  ForEachBlock<kChannels == 3 ? 4 : 8>(blockEnd, [&](auto d8, size_t x) ZYL_KERNEL_INLINE {
    const hn::Repartition<uint16_t, decltype(d8)> d16;
    hn::Vec<decltype(d8)> c0, c1, c2;
    LoadChannels3<kChannels>(d8, src + kChannels * x, c0, c1, c2);
    const auto w0 = hn::Set(d16, w.w[0]), w1 = hn::Set(d16, w.w[1]), w2 = hn::Set(d16, w.w[2]);
    // Channels times 256 in; gray (at most 255) out.
    const auto gray = [&](auto a, auto b, auto c) {
      const auto s = hn::SaturatedAdd(hn::SaturatedAdd(hn::MulHigh(a, w0), hn::MulHigh(b, w1)),
                                      hn::MulHigh(c, w2));
      return hn::Min(hn::ShiftRight<7>(hn::SaturatedAdd(s, hn::Set(d16, 64))),
                     hn::Set(d16, 255));
    };
    const auto even = gray(EvenBytesTimes256(d8, c0), EvenBytesTimes256(d8, c1),
                           EvenBytesTimes256(d8, c2));
    const auto odd =
        gray(OddBytesTimes256(d8, c0), OddBytesTimes256(d8, c1), OddBytesTimes256(d8, c2));
    hn::StoreU(MergeEvenOdd(d8, even, odd), d8, dst + x);
  });
  for (size_t x = blockEnd; x < width; ++x) {
    const uint8_t* p = src + kChannels * x;
    dst[x] = Gray8uTail(p[0], p[1], p[2], w);
  }
}

// 16-bit rows: Lanes(d) pixels a vector, each half widened to 32-bit lanes and converted in
// float32; the offset of signed channels (+32768) is taken off again after rounding.
template <int kChannels, typename T>
void Row16(const T* src, T* dst, size_t width, const GrayWeights32f* weights) {
  const GrayWeights32f w = *weights;
  size_t x = 0;
  auto kernel = [&](auto d, size_t i) ZYL_KERNEL_INLINE {
    const hn::Half<decltype(d)> dh;
    const hn::Rebind<int32_t, decltype(dh)> di;
    const hn::Rebind<float, decltype(dh)> df;
    const hn::Rebind<T, decltype(dh)> dn;
    hn::Vec<decltype(d)> c0, c1, c2;
    LoadChannels3<kChannels>(d, src + kChannels * i, c0, c1, c2);
    const auto w0 = hn::Set(df, w.w[0]), w1 = hn::Set(df, w.w[1]), w2 = hn::Set(df, w.w[2]);
    const auto half = [&](auto v0, auto v1, auto v2) {
      const auto f = [&](auto v) {
        auto wide = hn::PromoteTo(di, v);
        if constexpr (std::is_signed_v<T>) wide = hn::Add(wide, hn::Set(di, 32768));
        return hn::ConvertTo(df, wide);
      };
      const auto sum = hn::Add(hn::Add(hn::Mul(w0, f(v0)), hn::Mul(w1, f(v1))), hn::Mul(w2, f(v2)));
      // Limited to 0..65535 (NaN to 0), then rounded by the current mode.
      const auto limited =
          hn::IfThenElseZero(hn::Gt(sum, hn::Zero(df)), hn::Min(sum, hn::Set(df, 65535.0f)));
      auto g = hn::NearestInt(limited);
      if constexpr (std::is_signed_v<T>) g = hn::Sub(g, hn::Set(di, 32768));
      return hn::DemoteTo(dn, g);
    };
    const auto lo = half(hn::LowerHalf(dh, c0), hn::LowerHalf(dh, c1), hn::LowerHalf(dh, c2));
    const auto hi = half(hn::UpperHalf(dh, c0), hn::UpperHalf(dh, c1), hn::UpperHalf(dh, c2));
    hn::StoreU(hn::Combine(d, hi, lo), d, dst + i);
  };
  ForEachBlock<4>(hn::ScalableTag<T>(), x, width, kernel);
  for (; x < width; ++x) {
    const T* p = src + kChannels * x;
    const T c0 = LoadElement(p), c1 = LoadElement(p + 1), c2 = LoadElement(p + 2);
    if constexpr (std::is_signed_v<T>) {
      StoreElement(dst + x, Gray16s(c0, c1, c2, w));
    } else {
      StoreElement(dst + x, Gray16u(c0, c1, c2, w));
    }
  }
}

// float32 rows: one rule for every pixel.
template <int kChannels>
void Row32f(const float* src, float* dst, size_t width, const GrayWeights32f* weights) {
  const GrayWeights32f w = *weights;
  size_t x = 0;
  auto kernel = [&](auto d, size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(d)> c0, c1, c2;
    LoadChannels3<kChannels>(d, src + kChannels * i, c0, c1, c2);
    const auto sum = hn::Add(hn::Add(hn::Mul(hn::Set(d, w.w[0]), c0), hn::Mul(hn::Set(d, w.w[1]), c1)),
                             hn::Mul(hn::Set(d, w.w[2]), c2));
    hn::StoreU(sum, d, dst + i);
  };
  ForEachBlock<4>(hn::ScalableTag<float>(), x, width, kernel);
  for (; x < width; ++x) {
    const float* p = src + kChannels * x;
    StoreElement(dst + x, GraySum32f(LoadElement(p), LoadElement(p + 1), LoadElement(p + 2), w));
  }
}

// float64 rows. AC4: GraySum64f for every pixel. C3: the pairs of Gray64fPairsOf take the second
// order on their second pixel (the odd lanes of vectors that start at the first pair).
template <int kChannels>
void Row64f(const double* src, double* dst, size_t width, const GrayWeights64f* weights) {
  const GrayWeights64f w = *weights;
  const Gray64fPairs pairs =
      kChannels == 3 ? Gray64fPairsOf(dst, width) : Gray64fPairs{0, 0};
  const auto scalar = [&](size_t x) {
    const double* p = src + kChannels * x;
    const double c0 = LoadElement(p), c1 = LoadElement(p + 1), c2 = LoadElement(p + 2);
    const bool second = x >= pairs.begin && x < pairs.end && (x - pairs.begin) % 2 == 1;
    StoreElement(dst + x,
                 second ? GraySum64fSecondOfPair(c0, c1, c2, w) : GraySum64f(c0, c1, c2, w));
  };
  const auto vectors = [&](size_t begin, size_t end) {
    size_t x = begin;
    auto kernel = [&](auto d, size_t i) ZYL_KERNEL_INLINE {
      hn::Vec<decltype(d)> c0, c1, c2;
      LoadChannels3<kChannels>(d, src + kChannels * i, c0, c1, c2);
      const auto p0 = hn::Mul(hn::Set(d, w.w[0]), c0), p1 = hn::Mul(hn::Set(d, w.w[1]), c1),
                 p2 = hn::Mul(hn::Set(d, w.w[2]), c2);
      auto sum = hn::Add(hn::Add(p0, p1), p2);
      if constexpr (kChannels == 3) sum = hn::OddEven(hn::Add(p0, hn::Add(p1, p2)), sum);
      hn::StoreU(sum, d, dst + i);
    };
    ForEachBlock<2>(hn::ScalableTag<double>(), x, end, kernel);
    return x;
  };
  size_t x = 0;
  if constexpr (kChannels == 3) {
    for (; x < pairs.begin && x < width; ++x) scalar(x);
    // The pair region has an even length, so the vectors cover it whole.
    x = vectors(pairs.begin, pairs.end);
  }
  // After the pairs (or in AC4 rows) one order only: vectors go on as far as they fit (a C3
  // vector there would give its odd lanes the second order, so C3 finishes in scalar code).
  if constexpr (kChannels == 4) x = vectors(0, width);
  for (; x < width; ++x) scalar(x);
}

void Row8uC3(const uint8_t* s, uint8_t* d, size_t n, const GrayWeights8u* w) { Row8u<3>(s, d, n, w); }
void Row8uAC4(const uint8_t* s, uint8_t* d, size_t n, const GrayWeights8u* w) { Row8u<4>(s, d, n, w); }
void Row16uC3(const uint16_t* s, uint16_t* d, size_t n, const GrayWeights32f* w) {
  Row16<3>(s, d, n, w);
}
void Row16uAC4(const uint16_t* s, uint16_t* d, size_t n, const GrayWeights32f* w) {
  Row16<4>(s, d, n, w);
}
void Row16sC3(const int16_t* s, int16_t* d, size_t n, const GrayWeights32f* w) {
  Row16<3>(s, d, n, w);
}
void Row16sAC4(const int16_t* s, int16_t* d, size_t n, const GrayWeights32f* w) {
  Row16<4>(s, d, n, w);
}
void Row32fC3(const float* s, float* d, size_t n, const GrayWeights32f* w) { Row32f<3>(s, d, n, w); }
void Row32fAC4(const float* s, float* d, size_t n, const GrayWeights32f* w) { Row32f<4>(s, d, n, w); }
void Row64fC3(const double* s, double* d, size_t n, const GrayWeights64f* w) { Row64f<3>(s, d, n, w); }
void Row64fAC4(const double* s, double* d, size_t n, const GrayWeights64f* w) {
  Row64f<4>(s, d, n, w);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {

HWY_EXPORT(Row8uC3);
HWY_EXPORT(Row8uAC4);
HWY_EXPORT(Row16uC3);
HWY_EXPORT(Row16uAC4);
HWY_EXPORT(Row16sC3);
HWY_EXPORT(Row16sAC4);
HWY_EXPORT(Row32fC3);
HWY_EXPORT(Row32fAC4);
HWY_EXPORT(Row64fC3);
HWY_EXPORT(Row64fAC4);

namespace {

// Every export: src and dst null, then the size; a null `weights` selects the default weights.
// The 8u and 64f rows lie `step` bytes apart, the 16-bit and 32f rows step >> 1 or step >> 2
// elements apart.
template <typename Row, typename T>
Status Gray8u(Row row, const T* src, int srcStep, T* dst, int dstStep, ImageSize size,
              const float* weights) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  const GrayWeights8u w = GrayWeights8uFrom(weights != nullptr ? weights : kGrayDefaultWeights);
  PixelRowsLoop(row, src, srcStep, dst, dstStep, size, &w);
  return StatusOk;
}

template <typename Row, typename T>
Status GrayElementSteps(Row row, const T* src, int srcStep, T* dst, int dstStep, ImageSize size,
                        const float* weights) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  const float* from = weights != nullptr ? weights : kGrayDefaultWeights;
  const GrayWeights32f w = {{from[0], from[1], from[2]}};
  ElementRowsLoop([row, &w](const T* s, T* d, std::size_t n) { row(s, d, n, &w); }, src, srcStep,
                  dst, dstStep, size);
  return StatusOk;
}

template <typename Row>
Status Gray64f(Row row, const double* src, int srcStep, double* dst, int dstStep, ImageSize size,
               const double* weights) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  const double* from = weights != nullptr ? weights : kGrayDefaultWeights64f;
  const GrayWeights64f w = {{from[0], from[1], from[2]}};
  PixelRowsLoop(row, src, srcStep, dst, dstStep, size, &w);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL ColorToGray_8u_C3C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size, const float weights[3]) {
  return Gray8u(ZYL_DISPATCH(Row8uC3), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_8u_AC4C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size, const float weights[3]) {
  return Gray8u(ZYL_DISPATCH(Row8uAC4), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_16u_C3C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                      int dstStep, ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row16uC3), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_16u_AC4C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                       int dstStep, ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row16uAC4), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_16s_C3C1R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                      ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row16sC3), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_16s_AC4C1R(const int16_t* src, int srcStep, int16_t* dst,
                                       int dstStep, ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row16sAC4), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_32f_C3C1R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row32fC3), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_32f_AC4C1R(const float* src, int srcStep, float* dst, int dstStep,
                                       ImageSize size, const float weights[3]) {
  return GrayElementSteps(ZYL_DISPATCH(Row32fAC4), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_64f_C3C1R(const double* src, int srcStep, double* dst, int dstStep,
                                      ImageSize size, const double weights[3]) {
  return Gray64f(ZYL_DISPATCH(Row64fC3), src, srcStep, dst, dstStep, size, weights);
}
Status ZYL_CALL ColorToGray_64f_AC4C1R(const double* src, int srcStep, double* dst, int dstStep,
                                       ImageSize size, const double weights[3]) {
  return Gray64f(ZYL_DISPATCH(Row64fAC4), src, srcStep, dst, dstStep, size, weights);
}

Status ZYL_CALL RGBToGray_8u_C3C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                   ImageSize size) {
  return Gray8u(ZYL_DISPATCH(Row8uC3), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_8u_AC4C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size) {
  return Gray8u(ZYL_DISPATCH(Row8uAC4), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_16u_C3C1R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                    ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row16uC3), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_16u_AC4C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                     int dstStep, ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row16uAC4), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_16s_C3C1R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                    ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row16sC3), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_16s_AC4C1R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                     ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row16sAC4), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_32f_C3C1R(const float* src, int srcStep, float* dst, int dstStep,
                                    ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row32fC3), src, srcStep, dst, dstStep, size, nullptr);
}
Status ZYL_CALL RGBToGray_32f_AC4C1R(const float* src, int srcStep, float* dst, int dstStep,
                                     ImageSize size) {
  return GrayElementSteps(ZYL_DISPATCH(Row32fAC4), src, srcStep, dst, dstStep, size, nullptr);
}

}  // namespace zyl
#endif  // HWY_ONCE
