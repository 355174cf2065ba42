// Narrowing of 32-bit intermediate results to an element type, with saturation or by keeping the
// low bits, as each rule says.
#ifndef ZYLCC_SRC_FRAME_SATURATE_H_
#define ZYLCC_SRC_FRAME_SATURATE_H_

#include <cstdint>
#include <limits>
#include <type_traits>

namespace zyl {

// v clamped to the range of the integer element type T.
template <typename T>
constexpr T SaturateTo(int32_t v) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 2, "an 8- or 16-bit element type");
  constexpr int32_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(v < lo ? lo : (v > hi ? hi : v));
}

// The low bits of v (two's complement wrap-around).
template <typename T>
constexpr T LowBits(int32_t v) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 2, "an 8- or 16-bit element type");
  return static_cast<T>(static_cast<uint32_t>(v));
}

// Three results of a rule (a pixel's three output channels), before they are narrowed to the
// element type.
template <typename T>
struct Triple {
  T c0, c1, c2;
};

// Stores a pixel's three results, each narrowed by `narrow`.
template <typename T, typename V, class Narrow>
inline void PutTriple(const Triple<V>& v, T* out, Narrow narrow) {
  out[0] = narrow(v.c0);
  out[1] = narrow(v.c1);
  out[2] = narrow(v.c2);
}
template <typename T>
inline void PutTriple(const Triple<T>& v, T* out) {
  out[0] = v.c0;
  out[1] = v.c1;
  out[2] = v.c2;
}

// Narrowings for PutTriple: saturation to T, or, for the 16s rules that work on s + 32768,
// saturation (or the low bits) after the offset is taken off again.
template <typename T>
struct Saturating {
  constexpr T operator()(int32_t v) const { return SaturateTo<T>(v); }
};
struct SaturatingOffset16s {
  constexpr int16_t operator()(int32_t v) const { return SaturateTo<int16_t>(v - 32768); }
};
template <typename T>
struct Wrapping {
  constexpr T operator()(int32_t v) const { return LowBits<T>(v); }
};
struct WrappingOffset16s {
  constexpr int16_t operator()(int32_t v) const { return LowBits<int16_t>(v - 32768); }
};

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_SATURATE_H_
