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
      // Min(d, upper) gives the bound for a NaN d, as the scalar rule does. The lower bound needs
      // no clamp of its own: it is an integer, so a value below it rounds to an integer at most
      // the bound (or, beyond the int32 range, to INT32_MIN), and the saturating narrowing to T
      // gives the bound.
      const auto round = [&](auto d) ZYL_KERNEL_INLINE {
        return hn::NearestInt(hn::Min(d, upper));
      };
      o0 = round(TwistLanes(df, c, 0, f0, f1, f2));
      o1 = round(TwistLanes(df, c, 1, f0, f1, f2));
      o2 = round(TwistLanes(df, c, 2, f0, f1, f2));
    }
  }
  void Block(const T* in, T* out) const { TwistPixelAt(c, in, out); }
  void Tail(const T* in, T* out) const { Block(in, out); }
};

// The 3x4 twist on byte vectors of the three channels, in float lanes. Byte 4m + k of each
// vector goes to lane m of part k, by shifts and masks that move nothing across 128-bit blocks:
// even and odd bytes into 16-bit lanes, then the lower and upper halves of their 32-bit lanes.
// The results come back the same way. Each result, clamped to 0..255 (the upper bound first, so
// a NaN gives 255), is rounded by adding 1.5·2^23: the sum is the float 1.5·2^23 + n, n being
// the value rounded in the current rounding mode as a conversion would round it, and the low
// byte of its bits is n. Each pixel's lanes hold the same values as in TwistRule<uint8_t>, so
// the bytes are those of the rule.
template <class D8, class V8 = hn::Vec<D8>>
HWY_INLINE void TwistBytes(D8 d8, const TwistColumns& c, V8 s0, V8 s1, V8 s2, V8& o0, V8& o1,
                           V8& o2) {
  const hn::Repartition<uint16_t, D8> d16;
  const hn::Repartition<uint32_t, D8> d32;
  const hn::Repartition<int32_t, D8> di32;
  const hn::Repartition<float, D8> df;
  using VF = hn::Vec<decltype(df)>;
  using V32 = hn::Vec<decltype(d32)>;
  const V32 low16 = hn::Set(d32, 0xFFFFu);
  const auto widen = [&](V8 v, VF (&f)[4]) ZYL_KERNEL_INLINE {
    const auto w = hn::BitCast(d16, v);
    const V32 even = hn::BitCast(d32, hn::And(w, hn::Set(d16, uint16_t{0xFF})));
    const V32 odd = hn::BitCast(d32, hn::ShiftRight<8>(w));
    const auto toFloat = [&](V32 u) ZYL_KERNEL_INLINE {
      return hn::ConvertTo(df, hn::BitCast(di32, u));
    };
    f[0] = toFloat(hn::And(even, low16));
    f[1] = toFloat(hn::And(odd, low16));
    f[2] = toFloat(hn::ShiftRight<16>(even));
    f[3] = toFloat(hn::ShiftRight<16>(odd));
  };
  VF f0[4], f1[4], f2[4];
  widen(s0, f0);
  widen(s1, f1);
  widen(s2, f2);
  const VF upper = hn::Set(df, TwistBounds<uint8_t>::kUpper), zero = hn::Zero(df);
  const VF roundingBias = hn::Set(df, 12582912.0f);  // 1.5·2^23
  const auto channel = [&](int i) ZYL_KERNEL_INLINE {
    V32 n[4];
    for (int k = 0; k < 4; ++k) {
      const VF d = hn::Max(hn::Min(TwistLanes(df, c, i, f0[k], f1[k], f2[k]), upper), zero);
      n[k] = hn::BitCast(d32, hn::Add(d, roundingBias));
    }
    // Bytes 0, 1 from parts 0, 1 (the bits above them dropped), bytes 2, 3 from parts 2, 3 (the
    // shifts leave only their low bytes).
    const V32 low = hn::And(hn::Or(n[0], hn::ShiftLeft<8>(n[1])), low16);
    return hn::BitCast(d8, hn::Or(hn::Or(low, hn::ShiftLeft<16>(n[2])), hn::ShiftLeft<24>(n[3])));
  };
  o0 = channel(0);
  o1 = channel(1);
  o2 = channel(2);
}

template <int kChannels, typename T>
HWY_INLINE void TwistPixels(const T* src, T* dst, std::size_t width, const TwistColumns* c) {
  if constexpr (sizeof(T) == 1) {
    const TwistColumns m = *c;
    std::size_t x = 0;
    auto kernel = [&](auto d8, std::size_t i) ZYL_KERNEL_INLINE {
      hn::Vec<decltype(d8)> s0, s1, s2, o0, o1, o2;
      LoadChannels3<kChannels>(d8, src + kChannels * i, s0, s1, s2);
      TwistBytes(d8, m, s0, s1, s2, o0, o1, o2);
      StoreChannels3<kChannels>(d8, o0, o1, o2, dst + kChannels * i);
    };
    ForEachBlock<16>(hn::ScalableTag<uint8_t>(), x, width, kernel);
    for (; x < width; ++x) TwistPixelAt(m, src + kChannels * x, dst + kChannels * x);
  } else {
    RowInLanes32<kChannels>(TwistRule<T>{{}, *c}, src, dst, width);
  }
}

template <typename T>
HWY_INLINE void TwistPlanes(const T* s0, const T* s1, const T* s2, T* d0, T* d1, T* d2,
                            std::size_t width, const TwistColumns* c) {
  const TwistRule<T> rule{{}, *c};
  std::size_t x = 0;
  if constexpr (sizeof(T) == 1) {
    auto kernel = [&](auto d8, std::size_t i) ZYL_KERNEL_INLINE {
      hn::Vec<decltype(d8)> o0, o1, o2;
      TwistBytes(d8, rule.c, hn::LoadU(d8, s0 + i), hn::LoadU(d8, s1 + i), hn::LoadU(d8, s2 + i),
                 o0, o1, o2);
      hn::StoreU(o0, d8, d0 + i);
      hn::StoreU(o1, d8, d1 + i);
      hn::StoreU(o2, d8, d2 + i);
    };
    ForEachBlock<16>(hn::ScalableTag<uint8_t>(), x, width, kernel);
  } else {
    PlanesInLanes32(rule, s0, s1, s2, d0, d1, d2, x, width);
  }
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
