// Row kernels of the hue families over any mix of pixel-order and planar sides, for rules that
// compute in 32-bit lanes (simd/lanes32-inl.h: a rule object with a vector operator(), Block
// and Tail single-pixel forms, a BlockEnd plan and kOffset16s).
//
// A side's row is a T* (pixel order, kChannels elements a pixel) or a PlaneRows<T, k> (planes,
// frame/image.h). Channels 0..2 go through the rule. A fourth channel is carried as the layouts
// say: from a source with four channels into a destination with four when either side is planar
// (an alpha plane, or alpha bytes from or into one); between two four-channel pixel-order sides
// the destination keeps its element 3 and the source's is not used.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_HUE_HUE_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_HUE_HUE_ROWS_INL_H_
#undef ZYLCC_SRC_HUE_HUE_ROWS_INL_H_
#else
#define ZYLCC_SRC_HUE_HUE_ROWS_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/image.h"
#include "frame/saturate.h"
#include "hwy/highway.h"
#include "simd/blocks-inl.h"
#include "simd/lanes32-inl.h"
#include "vector/estimates-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {

namespace hue_rows {

template <class Row>
constexpr bool kPlanar = !std::is_pointer_v<Row>;

// Element c of pixel x of a row.
template <int kChannels, typename T>
HWY_INLINE T& At(T* row, std::size_t x, int c) {
  return row[kChannels * x + c];
}
template <int kChannels, typename T, int kPlanes>
HWY_INLINE T& At(const PlaneRows<T, kPlanes>& row, std::size_t x, int c) {
  return row.plane[c][x];
}

// Channels 0..2 (and 3 when kWithAlpha) of Lanes(dt) pixels from pixel x on.
template <int kChannels, bool kWithAlpha, class DT, class Row, class V = hn::Vec<DT>>
HWY_INLINE void Load(DT dt, const Row& row, std::size_t x, V& c0, V& c1, V& c2, V& a) {
  if constexpr (kPlanar<Row>) {
    c0 = hn::LoadU(dt, row.plane[0] + x);
    c1 = hn::LoadU(dt, row.plane[1] + x);
    c2 = hn::LoadU(dt, row.plane[2] + x);
    if constexpr (kWithAlpha) a = hn::LoadU(dt, row.plane[3] + x);
  } else if constexpr (kWithAlpha && sizeof(hn::TFromD<DT>) == 1) {
    LoadInterleaved4All(dt, row + 4 * x, c0, c1, c2, a);
  } else if constexpr (kWithAlpha) {
    hn::LoadInterleaved4(dt, row + 4 * x, c0, c1, c2, a);
  } else {
    LoadChannels3<kChannels>(dt, row + kChannels * x, c0, c1, c2);
  }
}

template <int kChannels, bool kWithAlpha, class DT, class Row, class V = hn::Vec<DT>>
HWY_INLINE void Store(DT dt, V c0, V c1, V c2, V a, const Row& row, std::size_t x) {
  if constexpr (kPlanar<Row>) {
    hn::StoreU(c0, dt, row.plane[0] + x);
    hn::StoreU(c1, dt, row.plane[1] + x);
    hn::StoreU(c2, dt, row.plane[2] + x);
    if constexpr (kWithAlpha) hn::StoreU(a, dt, row.plane[3] + x);
  } else if constexpr (kWithAlpha) {
    hn::StoreInterleaved4(c0, c1, c2, a, dt, row + 4 * x);
  } else {
    StoreChannels3<kChannels>(dt, c0, c1, c2, row + kChannels * x);
  }
}

}  // namespace hue_rows

// Lane and element helpers of the hue rules.
namespace hue_lanes {

// The reciprocal estimate, raw or refined by one Newton step: (r + r) - ((d·r)·r).
template <bool kRefined, class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF Reciprocal(DF df, VF d) {
  if constexpr (kRefined) {
    return RefinedReciprocalEstimate(df, d);
  } else {
    return ReciprocalEstimate(df, d);
  }
}

// Float lanes to int32, to nearest (the thread's rounding mode) or truncated.
template <bool kNearest, class DF, class VF = hn::Vec<DF>>
HWY_INLINE hn::Vec<hn::RebindToSigned<DF>> ToInt(DF /*df*/, VF v) {
  if constexpr (kNearest) {
    return hn::NearestInt(v);
  } else {
    return hn::ConvertTo(hn::RebindToSigned<DF>(), v);
  }
}

// Element type helpers: codes of 16s images are taken as s + 32768, and results narrowed back.
template <typename T>
constexpr int32_t kCodeOffset = std::is_same_v<T, int16_t> ? 32768 : 0;

template <typename T>
HWY_INLINE void PutSaturated(const Triple<int32_t>& v, T* out) {
  out[0] = SaturateTo<T>(v.c0 - kCodeOffset<T>);
  out[1] = SaturateTo<T>(v.c1 - kCodeOffset<T>);
  out[2] = SaturateTo<T>(v.c2 - kCodeOffset<T>);
}
template <typename T>
HWY_INLINE void PutLowBits(const Triple<int32_t>& v, T* out) {
  out[0] = LowBits<T>(v.c0 - kCodeOffset<T>);
  out[1] = LowBits<T>(v.c1 - kCodeOffset<T>);
  out[2] = LowBits<T>(v.c2 - kCodeOffset<T>);
}

}  // namespace hue_lanes

// One row: the pixels before Rule::BlockEnd<kSrcChannels>(width) by the rule's vector form (whole
// vectors, then rule.Block on single pixels), the rest by rule.Tail. kSrcChannels and
// kDstChannels count the elements (or planes) of each side, 3 or 4.
template <int kSrcChannels, int kDstChannels, class Rule, class SrcRow, class DstRow>
HWY_INLINE void LayoutRowInLanes32(const Rule& rule, SrcRow src, DstRow dst, std::size_t width) {
  using T =
      std::remove_const_t<std::remove_reference_t<decltype(hue_rows::At<kSrcChannels>(src, 0, 0))>>;
  constexpr bool kAlpha = kSrcChannels == 4 && kDstChannels == 4 &&
                          (hue_rows::kPlanar<SrcRow> || hue_rows::kPlanar<DstRow>);
  const std::size_t blockEnd = Rule::template BlockEnd<kSrcChannels>(width);
  std::size_t x = 0;
  auto kernel = [&](auto dt, std::size_t i) ZYL_KERNEL_INLINE {
    hn::Vec<decltype(dt)> c0, c1, c2, a, o0, o1, o2;
    hue_rows::Load<kSrcChannels, kAlpha>(dt, src, i, c0, c1, c2, a);
    ApplyInLanes32(rule, dt, c0, c1, c2, o0, o1, o2);
    hue_rows::Store<kDstChannels, kAlpha>(dt, o0, o1, o2, a, dst, i);
  };
  ForEachBlock<16 / sizeof(T)>(hn::ScalableTag<T>(), x, blockEnd, kernel);
  // Single pixels: the whole input pixel is read before anything is written.
  for (; x < width; ++x) {
    const T in[4] = {hue_rows::At<kSrcChannels>(src, x, 0), hue_rows::At<kSrcChannels>(src, x, 1),
                     hue_rows::At<kSrcChannels>(src, x, 2),
                     kAlpha ? hue_rows::At<kSrcChannels>(src, x, kSrcChannels - 1) : T{}};
    T out[3];
    if (x < blockEnd) {
      rule.Block(in, out);
    } else {
      rule.Tail(in, out);
    }
    for (int c = 0; c < 3; ++c) hue_rows::At<kDstChannels>(dst, x, c) = out[c];
    if constexpr (kAlpha) hue_rows::At<kDstChannels>(dst, x, 3) = in[3];
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
