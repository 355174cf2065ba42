// Integer arithmetic for reference rules: floor division and the narrowing of a result to an
// element type, with saturation or with a check that it needs none. Reference rules are written
// on int64_t so that no intermediate product overflows.
#ifndef ZYLCC_TESTS_SUPPORT_ARITH_H_
#define ZYLCC_TESTS_SUPPORT_ARITH_H_

#include <cstdint>
#include <limits>
#include <type_traits>

#include "gtest/gtest.h"

namespace zyl::test {

// floor(n / d) for d > 0 and any sign of n (C++ division truncates towards zero).
constexpr int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// v clamped to the range of the integer type T (uint8_t, uint16_t, int16_t, int32_t, ...).
template <typename T>
constexpr T Saturate(int64_t v) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a narrow integer element type");
  constexpr int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}

// v as a T for a rule whose result always fits: a value outside T's range is a failure of the
// reference itself (its formula or its constants), reported at the call.
template <typename T>
T Unsaturated(int64_t v) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a narrow integer element type");
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
    ADD_FAILURE() << "unsaturated result " << v << " outside the element range";
  }
  return static_cast<T>(v);
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_ARITH_H_
