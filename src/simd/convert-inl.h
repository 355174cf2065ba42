// Vector twins of frame/float_to_int.h: float lanes to int32 lanes as the
// processor's conversion instructions make them, NaN and out-of-range lanes
// giving INT32_MIN on every target (Highway's ConvertTo and NearestInt turn
// positive overflow into INT32_MAX instead).
//
// Included once per target (Highway's foreach_target re-inclusion), hence the
// toggle guard.
#if defined(ZYLCC_SRC_SIMD_CONVERT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_SIMD_CONVERT_INL_H_
#undef ZYLCC_SRC_SIMD_CONVERT_INL_H_
#else
#define ZYLCC_SRC_SIMD_CONVERT_INL_H_
#endif

#include <cstdint>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace detail {
// Lanes of v that convert without overflow: -2^31 <= v < 2^31 (false for NaN).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE auto FitsInt32(DF df, VF v) {
  return hn::And(hn::Ge(v, hn::Set(df, -2147483648.0f)), hn::Lt(v, hn::Set(df, 2147483648.0f)));
}
}  // namespace detail

// Each lane truncated toward zero.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE auto TruncToInt32(DF df, VF v) {
  const hn::RebindToSigned<DF> di;
  const auto fits = hn::RebindMask(di, detail::FitsInt32(df, v));
  return hn::IfThenElse(fits, hn::ConvertTo(di, v), hn::Set(di, INT32_MIN));
}

// Each lane rounded by the current rounding mode (a float of magnitude 2^23 or
// more is an integer already, so the range test on v itself decides).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE auto NearestToInt32(DF df, VF v) {
  const hn::RebindToSigned<DF> di;
  const auto fits = hn::RebindMask(di, detail::FitsInt32(df, v));
  return hn::IfThenElse(fits, hn::NearestInt(v), hn::Set(di, INT32_MIN));
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
