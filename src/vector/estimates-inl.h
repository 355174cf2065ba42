// Vector twins of vector/estimates.h: the same bits on every target.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_VECTOR_ESTIMATES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_VECTOR_ESTIMATES_INL_H_
#undef ZYLCC_SRC_VECTOR_ESTIMATES_INL_H_
#else
#define ZYLCC_SRC_VECTOR_ESTIMATES_INL_H_
#endif

#include "hwy/highway.h"
#include "vector/estimates.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class D>
HWY_INLINE hn::Vec<D> ClearEstimateBits(D d, hn::Vec<D> v) {
  const hn::RebindToUnsigned<D> du;
  return hn::BitCast(d, hn::And(hn::BitCast(du, v), hn::Set(du, kEstimateMask)));
}

template <class D>
HWY_INLINE hn::Vec<D> ReciprocalEstimate(D d, hn::Vec<D> x) {
  return ClearEstimateBits(d, hn::Div(hn::Set(d, 1.0f), x));
}

// ReciprocalEstimate refined by one Newton-Raphson step, r' = (r + r) - ((d r) r).
template <class D>
HWY_INLINE hn::Vec<D> RefinedReciprocalEstimate(D d, hn::Vec<D> x) {
  const auto r = ReciprocalEstimate(d, x);
  return hn::Sub(hn::Add(r, r), hn::Mul(hn::Mul(x, r), r));
}

// 1/sqrt in double on each half of the vector, rounded once to binary32.
template <class D>
HWY_INLINE hn::Vec<D> CorrectlyRoundedRsqrt(D d, hn::Vec<D> x) {
  const hn::Half<D> dh;
  const hn::Repartition<double, D> dd;
  const auto one = hn::Set(dd, 1.0);
  const auto lo = hn::Div(one, hn::Sqrt(hn::PromoteTo(dd, hn::LowerHalf(dh, x))));
  const auto hi = hn::Div(one, hn::Sqrt(hn::PromoteTo(dd, hn::UpperHalf(dh, x))));
  return hn::Combine(d, hn::DemoteTo(dh, hi), hn::DemoteTo(dh, lo));
}

template <class D>
HWY_INLINE hn::Vec<D> RsqrtEstimate(D d, hn::Vec<D> x) {
  return ClearEstimateBits(d, CorrectlyRoundedRsqrt(d, x));
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
