// Colour twist: the 3x4 matrix on float, 8-bit, 16-bit and 16s images (three channels, four with
// alpha, three planes, each also in place) and the 4x4 matrix on four-channel float images. The
// rules compute in 32-bit lanes (simd/lanes32-inl.h); the integer exports run their rows with the
// rounding mode set to nearest (frame/fp_control.h). Steps are byte distances, added unchanged.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/color_twist.cc"
#include "linear/color_twist.h"

#include <cstdint>
#include <cstring>

#include "hwy/cache_control.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lanes32-inl.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Output channel i of the 3x4 twist on float lanes.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF TwistLanes(DF df, const TwistColumns& c, int i, VF s0, VF s1, VF s2) {
  return hn::Add(
      hn::Add(hn::Set(df, c.cols[3][i]), hn::Mul(hn::Set(df, c.cols[0][i]), s0)),
      hn::Add(hn::Mul(hn::Set(df, c.cols[1][i]), s1), hn::Mul(hn::Set(df, c.cols[2][i]), s2)));
}

template <typename T>
struct TwistRule : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  TwistColumns c;

  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW s0, VW s1, VW s2, VW& o0, VW& o1, VW& o2) const {
    if constexpr (sizeof(T) == 4) {
      o0 = TwistLanes(dw, c, 0, s0, s1, s2);
      o1 = TwistLanes(dw, c, 1, s0, s1, s2);
      o2 = TwistLanes(dw, c, 2, s0, s1, s2);
    } else {
      const hn::Rebind<float, DW> df;
      const auto f0 = hn::ConvertTo(df, s0), f1 = hn::ConvertTo(df, s1), f2 = hn::ConvertTo(df, s2);
      const auto upper = hn::Set(df, TwistBounds<T>::kUpper);
      const auto lower = hn::Set(df, TwistBounds<T>::kLower);
      // Min(d, upper) gives the bound for a NaN d, as the scalar rule does.
      const auto round = [&](auto d) ZYL_KERNEL_INLINE {
        return hn::NearestInt(hn::Max(hn::Min(d, upper), lower));
      };
      o0 = round(TwistLanes(df, c, 0, f0, f1, f2));
      o1 = round(TwistLanes(df, c, 1, f0, f1, f2));
      o2 = round(TwistLanes(df, c, 2, f0, f1, f2));
    }
  }
  void Block(const T* in, T* out) const { TwistPixelAt(c, in, out); }
  void Tail(const T* in, T* out) const { Block(in, out); }
};

template <int kChannels, typename T>
HWY_INLINE void TwistPixels(const T* src, T* dst, std::size_t width, const TwistColumns* c) {
  RowInLanes32<kChannels>(TwistRule<T>{{}, *c}, src, dst, width);
}

template <typename T>
HWY_INLINE void TwistPlanes(const T* s0, const T* s1, const T* s2, T* d0, T* d1, T* d2,
                            std::size_t width, const TwistColumns* c) {
  const TwistRule<T> rule{{}, *c};
  std::size_t x = 0;
  PlanesInLanes32(rule, s0, s1, s2, d0, d1, d2, x, width);
  // Plane elements may lie off their alignment (byte steps): copied, not dereferenced.
  for (; x < width; ++x) {
    const Triple<T> v =
        TwistPixel(*c, LoadElement(s0 + x), LoadElement(s1 + x), LoadElement(s2 + x));
    StoreElement(d0 + x, v.c0);
    StoreElement(d1 + x, v.c1);
    StoreElement(d2 + x, v.c2);
  }
}

// Large three-channel float runs, whose results would only evict the cache: whole vectors of
// pixels are written with non-temporal stores once the destination lies on a vector boundary
// (the pixels before it, and the last ones, by the single-pixel rule with ordinary stores), and
// the run ends with a store fence. The values are those of TwistPixels.
void TwistRunStreamC3_32f(const float* src, float* dst, std::size_t width, const TwistColumns* c) {
  const TwistRule<float> rule{{}, *c};
  const hn::ScalableTag<float> df;
  const std::size_t lanes = hn::Lanes(df);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(dst);
  std::size_t x = 0;
  if (address % sizeof(float) == 0) {
    // 12-byte pixels reach every 4-byte residue of a vector's size within `lanes` pixels.
    for (; x < width && (address + 12 * x) % (lanes * sizeof(float)) != 0; ++x) {
      rule.Block(src + 3 * x, dst + 3 * x);
    }
    alignas(64) float results[3 * hn::MaxLanes(df)];
    for (; x + lanes <= width; x += lanes) {
      hn::Vec<decltype(df)> c0, c1, c2, o0, o1, o2;
      hn::LoadInterleaved3(df, src + 3 * x, c0, c1, c2);
      rule(df, c0, c1, c2, o0, o1, o2);
      hn::StoreInterleaved3(o0, o1, o2, df, results);
      for (std::size_t k = 0; k < 3; ++k) {
        hn::Stream(hn::Load(df, results + k * lanes), df, dst + 3 * x + k * lanes);
      }
    }
    hwy::FlushStream();
  }
  for (; x < width; ++x) rule.Block(src + 3 * x, dst + 3 * x);
}

// The 4x4 twist on four-channel float pixels.
void Twist4RowC4_32f(const float* src, float* dst, std::size_t width, const TwistColumns* c) {
  const TwistColumns m = *c;
  auto kernel = [&](auto df, std::size_t i) ZYL_KERNEL_INLINE {
    using VF = hn::Vec<decltype(df)>;
    VF s0, s1, s2, s3;
    hn::LoadInterleaved4(df, src + 4 * i, s0, s1, s2, s3);
    const auto channel = [&](int k) ZYL_KERNEL_INLINE {
      return hn::Add(hn::Add(hn::Add(hn::Mul(hn::Set(df, m.cols[0][k]), s0),
                                     hn::Mul(hn::Set(df, m.cols[1][k]), s1)),
                             hn::Mul(hn::Set(df, m.cols[2][k]), s2)),
                     hn::Mul(hn::Set(df, m.cols[3][k]), s3));
    };
    hn::StoreInterleaved4(channel(0), channel(1), channel(2), channel(3), df, dst + 4 * i);
  };
  std::size_t x = 0;
  ForEachBlock<4>(hn::ScalableTag<float>(), x, width, kernel);
  for (; x < width; ++x) {
    float p[4];
    std::memcpy(p, src + 4 * x, sizeof(p));  // rows may lie off float alignment (byte steps)
    const float d[4] = {
        Twist4Channel(m, 0, p[0], p[1], p[2], p[3]), Twist4Channel(m, 1, p[0], p[1], p[2], p[3]),
        Twist4Channel(m, 2, p[0], p[1], p[2], p[3]), Twist4Channel(m, 3, p[0], p[1], p[2], p[3])};
    std::memcpy(dst + 4 * x, d, sizeof(d));
  }
}

#define ZYL_TWIST_ROWS(suffix, T)                                                             \
  void TwistRowC3_##suffix(const T* src, T* dst, std::size_t width, const TwistColumns* c) {  \
    TwistPixels<3>(src, dst, width, c);                                                       \
  }                                                                                           \
  void TwistRowAC4_##suffix(const T* src, T* dst, std::size_t width, const TwistColumns* c) { \
    TwistPixels<4>(src, dst, width, c);                                                       \
  }                                                                                           \
  void TwistRowP3_##suffix(const T* s0, const T* s1, const T* s2, T* d0, T* d1, T* d2,        \
                           std::size_t width, const TwistColumns* c) {                        \
    TwistPlanes(s0, s1, s2, d0, d1, d2, width, c);                                            \
  }

ZYL_TWIST_ROWS(8u, uint8_t)
ZYL_TWIST_ROWS(16u, uint16_t)
ZYL_TWIST_ROWS(16s, int16_t)
ZYL_TWIST_ROWS(32f, float)
#undef ZYL_TWIST_ROWS

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/fp_control.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {
namespace {

using Twist3 = const float (*)[4];

// Float images run their rows as they are; integer images with the rounding mode set to nearest
// for the call.
template <typename T, class Body>
void RunTwist(const Body& body) {
  if constexpr (sizeof(T) == 4) {
    body();
  } else {
    RunRoundingToNearest(body);
  }
}

// `resolve` gives the dispatched row kernel; it runs inside the rounding-mode wrapper, so the
// whole dispatch and row loop lie between saving and restoring MXCSR.
template <typename T, class Resolve>
Status TwistPixelRows(Resolve resolve, const T* src, int srcStep, T* dst, int dstStep,
                      ImageSize size, Twist3 twist) {
  const TwistColumns c = TransposeTwist(*reinterpret_cast<const float(*)[3][4]>(twist));
  RunTwist<T>([&] {
    const auto kernel = resolve();
    PixelRowsLoop([&](const T* s, T* d, std::size_t w) { kernel(s, d, w, &c); }, src, srcStep, dst,
                  dstStep, size);
  });
  return StatusOk;
}

template <typename T, class Resolve>
Status TwistPlaneRows(Resolve resolve, const T* const* src, int srcStep, T* const* dst, int dstStep,
                      ImageSize size, Twist3 twist) {
  const TwistColumns c = TransposeTwist(*reinterpret_cast<const float(*)[3][4]>(twist));
  RunTwist<T>([&] {
    const auto kernel = resolve();
    PlanesToPlanesLoop([&](const T* s0, const T* s1, const T* s2, T* d0, T* d1, T* d2,
                           std::size_t w) { kernel(s0, s1, s2, d0, d1, d2, w, &c); },
                       src, srcStep, dst, dstStep, size);
  });
  return StatusOk;
}

}  // namespace

HWY_EXPORT(Twist4RowC4_32f);
HWY_EXPORT(TwistRunStreamC3_32f);

// Three-channel float images of more than this many floats are written with non-temporal
// stores.
constexpr int64_t kStreamThresholdFloats = 34992;

#define ZYL_TWIST_EXPORTS(Prefix, suffix, T)                                                       \
  HWY_EXPORT(TwistRowC3_##suffix);                                                                 \
  HWY_EXPORT(TwistRowAC4_##suffix);                                                                \
  HWY_EXPORT(TwistRowP3_##suffix);                                                                 \
  Status ZYL_CALL Prefix##_##suffix##_C3IR(T* srcDst, int srcDstStep, ImageSize size,              \
                                           Twist3 twist) {                                         \
    ZYL_CHECKS(NotNull(srcDst, twist), SizeAtLeast(size), StepsPositive(srcDstStep));              \
    return TwistPixelRows<T>([] { return ZYL_DISPATCH(TwistRowC3_##suffix); }, srcDst, srcDstStep, \
                             srcDst, srcDstStep, size, twist);                                     \
  }                                                                                                \
  Status ZYL_CALL Prefix##_##suffix##_AC4R(const T* src, int srcStep, T* dst, int dstStep,         \
                                           ImageSize size, Twist3 twist) {                         \
    ZYL_CHECKS(NotNull(src, dst, twist), SizeAtLeast(size), StepsPositive(srcStep, dstStep));      \
    return TwistPixelRows<T>([] { return ZYL_DISPATCH(TwistRowAC4_##suffix); }, src, srcStep, dst, \
                             dstStep, size, twist);                                                \
  }                                                                                                \
  Status ZYL_CALL Prefix##_##suffix##_AC4IR(T* srcDst, int srcDstStep, ImageSize size,             \
                                            Twist3 twist) {                                        \
    ZYL_CHECKS(NotNull(srcDst, twist), SizeAtLeast(size), StepsPositive(srcDstStep));              \
    return TwistPixelRows<T>([] { return ZYL_DISPATCH(TwistRowAC4_##suffix); }, srcDst,            \
                             srcDstStep, srcDst, srcDstStep, size, twist);                         \
  }                                                                                                \
  Status ZYL_CALL Prefix##_##suffix##_P3R(const T* const src[3], int srcStep, T* const dst[3],     \
                                          int dstStep, ImageSize size, Twist3 twist) {             \
    ZYL_CHECKS(NotNull(src, dst, twist), PlanesNotNull(src, 3), PlanesNotNull(dst, 3),             \
               SizeAtLeast(size), StepsPositive(srcStep, dstStep));                                \
    return TwistPlaneRows<T>([] { return ZYL_DISPATCH(TwistRowP3_##suffix); }, src, srcStep, dst,  \
                             dstStep, size, twist);                                                \
  }                                                                                                \
  Status ZYL_CALL Prefix##_##suffix##_IP3R(T* const srcDst[3], int srcDstStep, ImageSize size,     \
                                           Twist3 twist) {                                         \
    ZYL_CHECKS(NotNull(srcDst, twist), PlanesNotNull(srcDst, 3), SizeAtLeast(size),                \
               StepsPositive(srcDstStep));                                                         \
    return TwistPlaneRows<T>([] { return ZYL_DISPATCH(TwistRowP3_##suffix); }, srcDst, srcDstStep, \
                             srcDst, srcDstStep, size, twist);                                     \
  }

ZYL_TWIST_EXPORTS(ColorTwist32f, 8u, uint8_t)
ZYL_TWIST_EXPORTS(ColorTwist32f, 16u, uint16_t)
ZYL_TWIST_EXPORTS(ColorTwist32f, 16s, int16_t)
ZYL_TWIST_EXPORTS(ColorTwist, 32f, float)
#undef ZYL_TWIST_EXPORTS

#define ZYL_TWIST_C3R(Prefix, suffix, T)                                                          \
  Status ZYL_CALL Prefix##_##suffix##_C3R(const T* src, int srcStep, T* dst, int dstStep,         \
                                          ImageSize size, Twist3 twist) {                         \
    ZYL_CHECKS(NotNull(src, dst, twist), SizeAtLeast(size), StepsPositive(srcStep, dstStep));     \
    return TwistPixelRows<T>([] { return ZYL_DISPATCH(TwistRowC3_##suffix); }, src, srcStep, dst, \
                             dstStep, size, twist);                                               \
  }
ZYL_TWIST_C3R(ColorTwist32f, 8u, uint8_t)
ZYL_TWIST_C3R(ColorTwist32f, 16u, uint16_t)
ZYL_TWIST_C3R(ColorTwist32f, 16s, int16_t)
#undef ZYL_TWIST_C3R

// Float three-channel images whose rows follow one another without gaps (both steps equal to the
// row length) are one run of width·height pixels.
Status ZYL_CALL ColorTwist_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                   ImageSize size, Twist3 twist) {
  ZYL_CHECKS(NotNull(src, dst, twist), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  // The threshold is tested on the whole image, contiguous or not (in 64-bit arithmetic, so
  // that huge images cannot wrap below it).
  const bool stream = int64_t{3} * size.width * size.height > kStreamThresholdFloats;
  const auto kernel = stream ? ZYL_DISPATCH(TwistRunStreamC3_32f) : ZYL_DISPATCH(TwistRowC3_32f);
  const int64_t rowBytes = int64_t{12} * size.width;
  if (srcStep == dstStep && srcStep == rowBytes) {
    const TwistColumns c = TransposeTwist(*reinterpret_cast<const float(*)[3][4]>(twist));
    kernel(src, dst, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
           &c);
    return StatusOk;
  }
  return TwistPixelRows<float>([kernel] { return kernel; }, src, srcStep, dst, dstStep, size,
                               twist);
}

// The 4x4 twist; rows without gaps are one run as well.
Status ZYL_CALL ColorTwist_32f_C4R(const float* src, int srcStep, float* dst, int dstStep,
                                   ImageSize size, const float (*twist)[4]) {
  ZYL_CHECKS(NotNull(src, dst, twist), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  const TwistColumns c = TransposeTwist4(*reinterpret_cast<const float(*)[4][4]>(twist));
  const auto kernel = ZYL_DISPATCH(Twist4RowC4_32f);
  const int64_t rowBytes = int64_t{16} * size.width;
  if (srcStep == dstStep && srcStep == rowBytes) {
    kernel(src, dst, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
           &c);
    return StatusOk;
  }
  PixelRowsLoop([&](const float* s, float* d, std::size_t w) { kernel(s, d, w, &c); }, src, srcStep,
                dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
