// Rows whose rules compute in 32-bit lanes (int32 for integer images, float32 for float images):
// Lanes(dt) pixels of 8-, 16- or 32-bit elements are loaded as three channel vectors, widened to
// 32-bit lanes in one, two or four parts, converted part by part by a rule, narrowed back with
// saturation to the element range, and stored. The Photo YCC, XYZ and colour-twist families share
// this; their rules see only 32-bit lanes.
//
// A rule is an object with
//   static constexpr bool kOffset16s;   // 16s: the rule sees s + 32768 and returns t + 32768
//   template <class DW, class VW> void operator()(DW, VW in0, VW in1, VW in2,
//                                                 VW& out0, VW& out1, VW& out2) const;
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_SIMD_LANES32_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_SIMD_LANES32_INL_H_
#undef ZYLCC_SRC_SIMD_LANES32_INL_H_
#else
#define ZYLCC_SRC_SIMD_LANES32_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {

// The 32-bit lane type of an element type's rules.
template <typename T>
using Wide32 = std::conditional_t<std::is_same_v<T, float>, float, int32_t>;

namespace detail {

template <std::size_t... k, class F>
HWY_INLINE void ForPartsImpl(std::index_sequence<k...>, F&& f) {
  (f(std::integral_constant<std::size_t, k>()), ...);
}

// f(integral_constant<k>) for k = 0 .. kCount - 1.
template <std::size_t kCount, class F>
HWY_INLINE void ForParts(F&& f) {
  ForPartsImpl(std::make_index_sequence<kCount>(), f);
}

}  // namespace detail

// Part k of a vector of elements as 32-bit lanes: element lanes k·L .. k·L + L - 1, L being the
// 32-bit lane count of a vector of the same size. Unsigned elements are zero-extended, signed
// ones sign-extended.
template <std::size_t k, class DT>
HWY_INLINE auto WidenPart(DT /*dt*/, hn::Vec<DT> v) {
  using T = hn::TFromD<DT>;
  const hn::Repartition<Wide32<T>, DT> dw;
  if constexpr (sizeof(T) == 4) {
    static_assert(k == 0, "one part");
    return hn::BitCast(dw, v);
  } else if constexpr (sizeof(T) == 2) {
    const hn::Half<DT> dh;
    if constexpr (k == 0) {
      return hn::PromoteTo(dw, hn::LowerHalf(dh, v));
    } else {
      return hn::PromoteTo(dw, hn::UpperHalf(dh, v));
    }
  } else {
    const hn::Half<DT> dh;
    const hn::Half<decltype(dh)> dq;
    const auto half = k < 2 ? hn::LowerHalf(dh, v) : hn::UpperHalf(dh, v);
    if constexpr (k % 2 == 0) {
      return hn::PromoteTo(dw, hn::LowerHalf(dq, half));
    } else {
      return hn::PromoteTo(dw, hn::UpperHalf(dq, half));
    }
  }
}

// The element vector whose parts are `parts` (32-bit lanes), each saturated to the element range.
template <class DT, class VW, std::size_t kParts>
HWY_INLINE hn::Vec<DT> NarrowParts(DT dt, const VW (&parts)[kParts]) {
  using T = hn::TFromD<DT>;
  if constexpr (sizeof(T) == 4) {
    return hn::BitCast(dt, parts[0]);
  } else if constexpr (sizeof(T) == 2) {
    const hn::Rebind<T, hn::DFromV<VW>> dn;
    return hn::Combine(dt, hn::DemoteTo(dn, parts[1]), hn::DemoteTo(dn, parts[0]));
  } else {
    // Through signed 16-bit lanes: the direct 32-to-8-bit demotion of some targets saturates
    // wrongly for values 32768..65535, the two steps saturate correctly on every target.
    using DW = hn::DFromV<VW>;
    const hn::Rebind<int16_t, DW> dn16;
    const hn::Repartition<int16_t, DW> d16;
    const hn::Half<DT> dh;
    const auto pair = [&](const VW& lo, const VW& hi) {
      return hn::DemoteTo(dh, hn::Combine(d16, hn::DemoteTo(dn16, hi), hn::DemoteTo(dn16, lo)));
    };
    return hn::Combine(dt, pair(parts[2], parts[3]), pair(parts[0], parts[1]));
  }
}

// Channels 0, 1, 2 of Lanes(dt) pixels of kChannels (3 or 4) elements at p.
template <int kChannels, class DT>
HWY_INLINE void LoadChannels3(DT dt, const hn::TFromD<DT>* p, hn::Vec<DT>& c0, hn::Vec<DT>& c1,
                              hn::Vec<DT>& c2) {
  if constexpr (kChannels == 3) {
    hn::LoadInterleaved3(dt, p, c0, c1, c2);
  } else if constexpr (sizeof(hn::TFromD<DT>) == 1) {
    LoadInterleaved4First3(dt, p, c0, c1, c2);
  } else {
    hn::Vec<DT> unused;
    hn::LoadInterleaved4(dt, p, c0, c1, c2, unused);
  }
}

// Writes channels 0, 1, 2 of Lanes(dt) pixels of kChannels elements at p; element 3 of a 4-element
// pixel keeps its value (it is read and written back).
template <int kChannels, class DT>
HWY_INLINE void StoreChannels3(DT dt, hn::Vec<DT> c0, hn::Vec<DT> c1, hn::Vec<DT> c2,
                               hn::TFromD<DT>* p) {
  if constexpr (kChannels == 3) {
    hn::StoreInterleaved3(c0, c1, c2, dt, p);
  } else if constexpr (sizeof(hn::TFromD<DT>) == 1) {
    StoreInterleaved4KeepLast(c0, c1, c2, dt, p);
  } else {
    hn::Vec<DT> o0, o1, o2, keep;
    hn::LoadInterleaved4(dt, p, o0, o1, o2, keep);
    hn::StoreInterleaved4(c0, c1, c2, keep, dt, p);
  }
}

// The rule on three element vectors, part by part.
template <class Rule, class DT, class V = hn::Vec<DT>>
HWY_INLINE void ApplyInLanes32(const Rule& rule, DT dt, V c0, V c1, V c2, V& o0, V& o1, V& o2) {
  using T = hn::TFromD<DT>;
  constexpr std::size_t kParts = 4 / sizeof(T);
  const hn::Repartition<Wide32<T>, DT> dw;
  using VW = hn::Vec<decltype(dw)>;
  VW r0[kParts], r1[kParts], r2[kParts];
  detail::ForParts<kParts>([&](auto k) ZYL_KERNEL_INLINE {
    constexpr std::size_t kPart = decltype(k)::value;
    VW a = WidenPart<kPart>(dt, c0), b = WidenPart<kPart>(dt, c1), c = WidenPart<kPart>(dt, c2);
    if constexpr (Rule::kOffset16s && std::is_same_v<T, int16_t>) {
      const VW offset = hn::Set(dw, 32768);
      a = hn::Add(a, offset);
      b = hn::Add(b, offset);
      c = hn::Add(c, offset);
    }
    rule(dw, a, b, c, r0[kPart], r1[kPart], r2[kPart]);
    if constexpr (Rule::kOffset16s && std::is_same_v<T, int16_t>) {
      const VW offset = hn::Set(dw, 32768);
      r0[kPart] = hn::Sub(r0[kPart], offset);
      r1[kPart] = hn::Sub(r1[kPart], offset);
      r2[kPart] = hn::Sub(r2[kPart], offset);
    }
  });
  o0 = NarrowParts(dt, r0);
  o1 = NarrowParts(dt, r1);
  o2 = NarrowParts(dt, r2);
}

// Pixel-order rows: converts pixels x, x + 1, ... of kChannels elements in whole vectors (widest
// first, then halves down to 16 bytes) while they fit before `end`, and leaves x at the first
// pixel not converted (fewer than 16 bytes' worth of lanes before `end`).
template <int kChannels, class Rule, typename T>
HWY_INLINE void PixelsInLanes32(const Rule& rule, const T* src, T* dst, std::size_t& x,
                                std::size_t end) {
  auto kernel = [&](auto dt, std::size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(dt)> c0, c1, c2, o0, o1, o2;
    LoadChannels3<kChannels>(dt, src + kChannels * i, c0, c1, c2);
    ApplyInLanes32(rule, dt, c0, c1, c2, o0, o1, o2);
    StoreChannels3<kChannels>(dt, o0, o1, o2, dst + kChannels * i);
  };
  ForEachBlock<16 / sizeof(T)>(hn::ScalableTag<T>(), x, end, kernel);
}

// Three planes to three planes, as PixelsInLanes32.
template <class Rule, typename T>
HWY_INLINE void PlanesInLanes32(const Rule& rule, const T* s0, const T* s1, const T* s2, T* d0,
                                T* d1, T* d2, std::size_t& x, std::size_t end) {
  auto kernel = [&](auto dt, std::size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(dt)> o0, o1, o2;
    ApplyInLanes32(rule, dt, hn::LoadU(dt, s0 + i), hn::LoadU(dt, s1 + i), hn::LoadU(dt, s2 + i),
                   o0, o1, o2);
    hn::StoreU(o0, dt, d0 + i);
    hn::StoreU(o1, dt, d1 + i);
    hn::StoreU(o2, dt, d2 + i);
  };
  ForEachBlock<16 / sizeof(T)>(hn::ScalableTag<T>(), x, end, kernel);
}

// Float lanes clamped to 0..1 as the float images' inverse conversions do: below 0 gives 0,
// otherwise the smaller of 1 and the value (a NaN passes through, -0 stays -0).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF ClampToUnit(DF df, VF v) {
  return hn::IfThenZeroElse(hn::Lt(v, hn::Zero(df)), hn::Min(hn::Set(df, 1.0f), v));
}

// A pixel-order row whose rule has a block form and a finishing form: the pixels before
// Rule::BlockEnd<kChannels>(width) take the block form (whole vectors, then rule.Block on single
// pixels, which computes the same values), the rest rule.Tail. Both single-pixel forms read the
// whole input pixel before they write, so one buffer may be source and destination.
template <int kChannels, class Rule, typename T>
HWY_INLINE void RowInLanes32(const Rule& rule, const T* src, T* dst, std::size_t width) {
  const std::size_t blockEnd = Rule::template BlockEnd<kChannels>(width);
  std::size_t x = 0;
  PixelsInLanes32<kChannels>(rule, src, dst, x, blockEnd);
  for (; x < blockEnd; ++x) rule.Block(src + kChannels * x, dst + kChannels * x);
  for (; x < width; ++x) rule.Tail(src + kChannels * x, dst + kChannels * x);
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
