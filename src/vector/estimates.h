// Reciprocal and reciprocal-square-root estimates that every vector target and the scalar code
// compute alike: the correctly rounded binary32 value with its 11 lowest significand bits
// cleared. The processor's own estimate instructions differ between instruction sets (and
// between processors), which would make a kernel's last bits depend on the machine; these keep
// the estimates' accuracy (relative error below 2^-12, within the 1.5 * 2^-12 that the kernels
// are built for) and give the same bits everywhere.
//
// The reciprocal is one IEEE division. The reciprocal square root is 1/sqrt in double rounded
// once to binary32, which is the correctly rounded value for every binary32 input (the double
// result errs by about one double unit, and no binary32 input has its reciprocal square root
// that close to a binary32 rounding boundary; the tests check this for every significand).
#ifndef ZYLCC_SRC_VECTOR_ESTIMATES_H_
#define ZYLCC_SRC_VECTOR_ESTIMATES_H_

#include <cmath>
#include <cstdint>

#include "vector/float_bits.h"

namespace zyl {

// Clears the 11 lowest significand bits.
constexpr uint32_t kEstimateMask = 0xFFFFF800u;

inline float CorrectlyRoundedRsqrt(float x) {
  // NaNs and negatives are written out so that no libm error handling (errno) is reached; the
  // values are those the vector square root gives.
  if (IsNaN(x)) return QuietNaN(x);
  if (x < 0.0f) return DefaultNaN();
  return static_cast<float>(1.0 / std::sqrt(static_cast<double>(x)));
}

inline float ReciprocalEstimate(float x) { return FloatOf(BitsOf(1.0f / x) & kEstimateMask); }

// The reciprocal estimate of d refined by one Newton-Raphson step, r' = (r + r) - ((d r) r),
// each operation rounded to binary32.
inline float RefinedReciprocalEstimate(float d) {
  const float r = ReciprocalEstimate(d);
  return (r + r) - ((d * r) * r);
}

inline float RsqrtEstimate(float x) {
  return FloatOf(BitsOf(CorrectlyRoundedRsqrt(x)) & kEstimateMask);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_ESTIMATES_H_
