// Bit patterns of floats and doubles, for rules that test or assemble them.
#ifndef ZYLCC_SRC_VECTOR_FLOAT_BITS_H_
#define ZYLCC_SRC_VECTOR_FLOAT_BITS_H_

#include <cstdint>
#include <cstring>

namespace zyl {

inline uint32_t BitsOf(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline float FloatOf(uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}
inline uint64_t BitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline double DoubleOf(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// The quiet NaN that the processor's arithmetic makes of an operand NaN: the same sign and
// payload with the quiet bit set. Written out rather than left to an addition, whose operand
// order (and so which NaN wins) the compiler may change.
inline float QuietNaN(float nan) { return FloatOf(BitsOf(nan) | 0x00400000u); }
// The NaN an invalid operation yields (0/0, sqrt(-1), inf - inf): negative, no payload.
inline float DefaultNaN() { return FloatOf(0xFFC00000u); }

inline bool IsNaN(float x) { return (BitsOf(x) & 0x7FFFFFFFu) > 0x7F800000u; }

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_FLOAT_BITS_H_
