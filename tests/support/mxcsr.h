// The SSE control and status register (MXCSR) for tests of rounding-mode behaviour: a scope that
// sets the rounding field (and flush-to-zero, denormals-are-zero) and gives the caller's value
// back at its end, and random float pixels with the special values float rules must carry.
#ifndef ZYLCC_TESTS_SUPPORT_MXCSR_H_
#define ZYLCC_TESTS_SUPPORT_MXCSR_H_

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "gtest/gtest.h"
#include "support/pixels.h"

namespace zyl::test {

inline constexpr uint32_t kMxcsrRoundingMask = 0x6000;
inline constexpr uint32_t kMxcsrFlushToZero = 0x8000;
inline constexpr uint32_t kMxcsrDenormalsAreZero = 0x0040;
inline constexpr uint32_t kMxcsrFlags = 0x003F;

// The four rounding fields: nearest, down, up, toward zero.
inline constexpr uint32_t kRoundingFields[4] = {0x0000, 0x2000, 0x4000, 0x6000};

inline std::string RoundingName(uint32_t field) {
  switch (field & kMxcsrRoundingMask) {
    case 0x0000:
      return "nearest";
    case 0x2000:
      return "down";
    case 0x4000:
      return "up";
    default:
      return "toward zero";
  }
}

inline uint32_t ReadMxcsr() { return _mm_getcsr(); }
inline void WriteMxcsr(uint32_t v) { _mm_setcsr(v); }

// Sets MXCSR to the default control value with the given rounding field and extra bits (FTZ,
// DAZ) for the life of the scope, and restores the caller's value afterwards.
class MxcsrScope {
 public:
  explicit MxcsrScope(uint32_t rounding, uint32_t extra = 0) : saved_(ReadMxcsr()) {
    WriteMxcsr(0x1F80u | (rounding & kMxcsrRoundingMask) | extra);
  }
  ~MxcsrScope() { WriteMxcsr(saved_); }
  MxcsrScope(const MxcsrScope&) = delete;
  MxcsrScope& operator=(const MxcsrScope&) = delete;

 private:
  uint32_t saved_;
};

// body() under each rounding mode, with and without flush-to-zero and denormals-are-zero, then
// a check that MXCSR's control bits are as the scope set them (for functions that must not
// change them).
template <typename Body>
void ForEachFloatMode(Body&& body) {
  for (const uint32_t mode : kRoundingFields) {
    for (const uint32_t extra : {0u, kMxcsrFlushToZero | kMxcsrDenormalsAreZero}) {
      SCOPED_TRACE(RoundingName(mode) + (extra != 0 ? " FTZ DAZ" : ""));
      MxcsrScope scope(mode, extra);
      const uint32_t control = ReadMxcsr() & ~kMxcsrFlags;
      body();
      EXPECT_EQ(ReadMxcsr() & ~kMxcsrFlags, control) << "control bits changed";
    }
  }
}

// Random float pixels: mostly values in [lo, hi), with about one value in 16 special: NaN, ±inf,
// ±0, a subnormal, the largest float, or a value far outside [lo, hi).
inline Pixels<float> RandomFloatPixels(int width, int height, int channels, uint32_t seed,
                                       float lo = -0.25f, float hi = 1.25f) {
  Pixels<float> p(width, height, channels);
  uint32_t s = seed * 2654435761u + 12345u;
  const auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min() * 3,
                            std::numeric_limits<float>::max(),
                            -1000.5f};
  for (float& v : p.values) {
    const uint32_t r = next();
    if ((r & 15) == 0) {
      v = specials[(r >> 4) % 8];
    } else {
      v = lo + (hi - lo) * static_cast<float>(r >> 8) / 16777216.0f;
    }
  }
  return p;
}

// Every NaN replaced by one quiet NaN. The sign and payload of a NaN that an operation produces
// or passes on depend on the order of its operands, which the compiler may swap in commutative
// operations (scalar or vector); results are compared byte for byte otherwise.
template <typename T>
Pixels<T> CanonicalNaNs(Pixels<T> p) {
  if constexpr (std::is_floating_point_v<T>) {
    for (T& v : p.values) {
      if (std::isnan(v)) v = std::numeric_limits<T>::quiet_NaN();
    }
  }
  return p;
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_MXCSR_H_
