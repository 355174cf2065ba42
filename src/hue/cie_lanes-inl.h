// Vector helpers of the CIE LUV and Lab kernels: the XYZ matrix rows on float
// lanes, each row's three products added left to right as the scalar rules do
// (hue/cie_common.h).
//
// Included once per target (Highway's foreach_target re-inclusion), hence the
// toggle guard.
#if defined(ZYLCC_SRC_HUE_CIE_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_HUE_CIE_LANES_INL_H_
#undef ZYLCC_SRC_HUE_CIE_LANES_INL_H_
#else
#define ZYLCC_SRC_HUE_CIE_LANES_INL_H_
#endif

#include "frame/coefficients.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// (m[0]·p0 + m[1]·p1) + m[2]·p2 on float lanes.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE VF CieMatrixRow(DF df, const float (&m)[3], VF p0, VF p1, VF p2) {
  return hn::Add(hn::Add(hn::Mul(hn::Set(df, m[0]), p0), hn::Mul(hn::Set(df, m[1]), p1)),
                 hn::Mul(hn::Set(df, m[2]), p2));
}

// R, G, B of X, Y, Z by XyzToRgbMatrix, unclamped.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void CieXyzToRgb(DF df, VF x, VF y, VF z, VF& r, VF& g, VF& b) {
  const auto& m = XyzToRgbMatrix::kM;
  r = CieMatrixRow(df, m[0], x, y, z);
  g = CieMatrixRow(df, m[1], x, y, z);
  b = CieMatrixRow(df, m[2], x, y, z);
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
