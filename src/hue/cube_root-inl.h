// Vector twins of the float cube root of hue/cube_root.h: the same table
// entries (one gather of c and one of r per lane) and the same series, lane by
// lane.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the
// toggle guard.
#if defined(ZYLCC_SRC_HUE_CUBE_ROOT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_HUE_CUBE_ROOT_INL_H_
#undef ZYLCC_SRC_HUE_CUBE_ROOT_INL_H_
#else
#define ZYLCC_SRC_HUE_CUBE_ROOT_INL_H_
#endif

#include "hue/cube_root.h"
#include "hwy/highway.h"
#include "simd/convert-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// CubeRootIndex: the product truncated and clamped to 0 .. last (NaN and
// negatives give 0).
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE auto CubeRootIndex(DF df, VF product, int last) {
  const hn::RebindToSigned<DF> di;
  const VF p = hn::IfThenElseZero(hn::Gt(product, hn::Zero(df)), product);
  return hn::Min(hn::ConvertTo(di, hn::Min(p, hn::Set(df, 256.0f))), hn::Set(di, last));
}

// CubeRootIndex16: (y16 converted to an integer) >> 9, clamped.
template <class DI, class VI = hn::Vec<DI>>
HWY_INLINE VI CubeRootIndex16(DI di, VI y16, int last) {
  return hn::Min(hn::ShiftRight<9>(hn::Max(y16, hn::Zero(di))), hn::Set(di, last));
}

// CubeRoot32f<kTerms> of every lane, from the entries `index` of `table`.
template <int kTerms, class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF CubeRoot32f(DF df, VF t, hn::Vec<hn::RebindToSigned<DF>> index,
                          const CubeRootEntry* table) {
  // Each entry is one 64-bit element (c in its low half): two 64-bit gathers of
  // half a vector's lanes each fetch both values, and the even and odd float
  // lanes separate c and r.
  const hn::RebindToSigned<DF> di;
  const hn::Half<decltype(di)> dh;
  const hn::Repartition<int64_t, DF> d64;
  const int64_t* entries = reinterpret_cast<const int64_t*>(table);
  const VF lo =
      hn::BitCast(df, hn::GatherIndex(d64, entries, hn::PromoteTo(d64, hn::LowerHalf(dh, index))));
  const VF hi =
      hn::BitCast(df, hn::GatherIndex(d64, entries, hn::PromoteTo(d64, hn::UpperHalf(dh, index))));
  const VF c = hn::ConcatEven(df, hi, lo);
  const VF r = hn::ConcatOdd(df, hi, lo);
  const VF x = hn::Mul(hn::Sub(t, hn::Mul(hn::Mul(c, c), c)), r);
  VF s = hn::Add(hn::Set(df, 1.0f), hn::Mul(x, hn::Set(df, kCubeRootSeries32f[0])));
  VF power = x;
  for (int k = 2; k <= kTerms; ++k) {
    power = hn::Mul(power, x);
    const VF term = hn::Mul(power, hn::Set(df, kCubeRootSeries32f[k - 1]));
    s = (k % 2 == 0) ? hn::Sub(s, term) : hn::Add(s, term);
  }
  return hn::Mul(c, s);
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
