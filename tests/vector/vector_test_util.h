// Helpers of the vector-primitive tests: float bit patterns, distances in units in the last
// place, deterministic random values, and a guarded float array.
#ifndef ZYLCC_TESTS_VECTOR_VECTOR_TEST_UTIL_H_
#define ZYLCC_TESTS_VECTOR_VECTOR_TEST_UTIL_H_

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"

namespace zyl::test {

inline uint32_t Bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}
inline float Float(uint32_t b) {
  float x;
  std::memcpy(&x, &b, 4);
  return x;
}

inline std::string Hex(uint32_t b) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", b);
  return text;
}

// Position of a float on the line of all floats (-0 and +0 adjacent), for ulp distances.
inline int64_t Ordinal(float x) {
  const uint32_t b = Bits(x);
  return (b & 0x80000000u) ? -static_cast<int64_t>(b & 0x7FFFFFFFu) : static_cast<int64_t>(b);
}
inline int64_t UlpDistance(float a, float b) {
  const int64_t d = Ordinal(a) - Ordinal(b);
  return d < 0 ? -d : d;
}

// |approx - exact| in units of the float spacing at exact (the exact value in long double).
inline double UlpError(float approx, long double exact) {
  int e;
  std::frexp(static_cast<double>(exact), &e);
  const long double ulp = std::ldexp(1.0L, (e - 24) < -149 ? -149 : e - 24);
  return static_cast<double>(std::fabs(static_cast<long double>(approx) - exact) / ulp);
}

// Deterministic pseudo-random numbers (xorshift).
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 16);
  }
  // Uniform in [lo, hi).
  float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() >> 8) * (1.0f / 16777216); }
  // A positive normal float with a uniformly random exponent in [minExp, maxExp].
  float PositiveNormal(int minExp, int maxExp) {
    const uint32_t e = static_cast<uint32_t>(minExp + 127 + Next() % (maxExp - minExp + 1));
    return Float((e << 23) | (Next() & 0x7FFFFF));
  }

 private:
  uint64_t state_;
};

// `count` floats ending flush against a protected page, so a read or write past the last one
// is a crash.
class GuardedFloats {
 public:
  explicit GuardedFloats(size_t count)
      : buffer_(count * sizeof(float), Flush::kEnd), count_(count) {}
  float* data() { return reinterpret_cast<float*>(buffer_.data()); }
  size_t size() const { return count_; }
  void Assign(const float* v) { std::memcpy(data(), v, count_ * sizeof(float)); }

 private:
  GuardedBuffer buffer_;
  size_t count_;
};

// Runs write(dst) on a region of `bytes` bytes (a) ending flush against a protected page and (b)
// starting at `offset` from a 64-byte boundary with 64 pattern bytes on each side, and checks
// the region against expected(i) and the pattern bytes.
inline void CheckRegion(size_t bytes, size_t offset, const std::function<void(uint8_t*)>& write,
                 const std::function<uint8_t(size_t)>& expected) {
  {
    GuardedBuffer flush(bytes, Flush::kEnd);
    write(flush.data());
    for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(flush.data()[i], expected(i)) << i;
  }
  GuardedBuffer padded(128 + 64 + bytes, Flush::kStart);  // page aligned
  FillRandom(padded.data(), padded.size(), static_cast<uint32_t>(bytes * 131 + offset));
  const std::vector<uint8_t> before(padded.data(), padded.data() + padded.size());
  uint8_t* dst = padded.data() + 64 + offset;
  write(dst);
  for (size_t i = 0; i < padded.size(); ++i) {
    const uint8_t* p = padded.data() + i;
    if (p >= dst && p < dst + bytes) {
      ASSERT_EQ(*p, expected(p - dst)) << "byte " << (p - dst);
    } else {
      ASSERT_EQ(*p, before[i]) << "outside the region at " << static_cast<long>(p - dst);
    }
  }
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_VECTOR_VECTOR_TEST_UTIL_H_
