// Float to int32 conversions as the processor's conversion instructions make
// them: a value that is NaN or outside the int32 range gives INT32_MIN (the
// "integer indefinite" value). Rules that convert values which may be NaN,
// infinite or huge use these instead of a C++ cast (undefined behaviour there);
// simd/convert-inl.h has the vector twins, which give the same integers.
#ifndef ZYLCC_SRC_FRAME_FLOAT_TO_INT_H_
#define ZYLCC_SRC_FRAME_FLOAT_TO_INT_H_

#include <cmath>
#include <cstdint>

namespace zyl {

// True when v converts to an int32 without overflow (false for NaN): -2^31 <= v
// < 2^31.
template <typename F>
constexpr bool FitsInt32(F v) {
  return v >= F(-2147483648.0) && v < F(2147483648.0);
}

// v truncated toward zero.
inline int32_t TruncToInt32(float v) { return FitsInt32(v) ? static_cast<int32_t>(v) : INT32_MIN; }
inline int32_t TruncToInt32(double v) { return FitsInt32(v) ? static_cast<int32_t>(v) : INT32_MIN; }

// v rounded by the current rounding mode (to nearest, ties to even, by
// default). A float of magnitude 2^23 or more is an integer already, so the
// range test on v itself decides.
inline int32_t NearestToInt32(float v) {
  return FitsInt32(v) ? static_cast<int32_t>(std::nearbyint(v)) : INT32_MIN;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_FLOAT_TO_INT_H_
