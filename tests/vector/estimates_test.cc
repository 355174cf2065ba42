// The reciprocal and reciprocal-square-root estimates: correctly rounded values with their 11
// lowest significand bits cleared, so within 2^-12 of the exact value and the same on every
// target.
#include "vector/estimates.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "gtest/gtest.h"
#include "vector_test_util.h"

namespace zyl::test {
namespace {

TEST(VectorEstimates, LowBitsClearAndWithinTheBound) {
  Random random(3);
  for (int k = 0; k < 1000000; ++k) {
    const float x = random.PositiveNormal(-126, 126);
    const float r = ReciprocalEstimate(x), s = RsqrtEstimate(x);
    ASSERT_EQ(Bits(r) & 0x7FFu, 0u);
    ASSERT_EQ(Bits(s) & 0x7FFu, 0u);
    const long double rx = 1.0L / x, sx = 1.0L / std::sqrt(static_cast<long double>(x));
    if (std::fabs(rx) >= FLT_MIN) {
      ASSERT_LT(std::fabs((r - rx) / rx), 0x1p-12L) << x;
    }
    ASSERT_LT(std::fabs((s - sx) / sx), 0x1p-12L) << x;
  }
}

TEST(VectorEstimates, SpecialValues) {
  EXPECT_EQ(Bits(RsqrtEstimate(-0.0f)), 0xFF800000u);
  EXPECT_EQ(Bits(RsqrtEstimate(0.0f)), 0x7F800000u);
  EXPECT_EQ(Bits(RsqrtEstimate(-1.0f)), 0xFFC00000u);
  EXPECT_EQ(Bits(RsqrtEstimate(INFINITY)), 0u);
  EXPECT_EQ(Bits(RsqrtEstimate(Float(0x7F800001))), 0x7FC00000u);  // quieted, low bits cleared
  EXPECT_EQ(Bits(ReciprocalEstimate(-0.0f)), 0xFF800000u);
  EXPECT_EQ(Bits(ReciprocalEstimate(4.0f)), 0x3E800000u);
  EXPECT_EQ(Bits(RsqrtEstimate(4.0f)), 0x3F000000u);
}

#if defined(__SIZEOF_INT128__)
// Sign of m^2 x - 1 for a positive m with at most 26 significant bits and a positive float x,
// exactly.
int CompareSquareTimes(double m, float x) {
  int em, ex;
  const uint64_t mi = static_cast<uint64_t>(std::ldexp(std::frexp(m, &em), 26));
  const uint64_t xi = static_cast<uint64_t>(std::ldexp(std::frexp(static_cast<double>(x), &ex), 24));
  const unsigned __int128 product = static_cast<unsigned __int128>(mi) * mi * xi;  // < 2^76
  const int shift = 2 * (em - 26) + (ex - 24);  // m^2 x = product * 2^shift
  if (shift >= 0) return 1;
  if (-shift >= 127) return -1;
  const unsigned __int128 one = static_cast<unsigned __int128>(1) << -shift;
  return product < one ? -1 : product > one ? 1 : 0;
}

// 1/sqrt in double rounded once is the correctly rounded binary32 value, for every significand
// and both exponent parities (scaling x by 4 scales every step exactly, so [1, 4) covers every
// input): the exact value lies between the midpoints around the result.
TEST(VectorEstimatesExhaustive, RsqrtIsCorrectlyRounded) {
  for (uint32_t b = 0x3F800000; b < 0x40800000; ++b) {
    const float x = Float(b);
    const float y = CorrectlyRoundedRsqrt(x);
    const double up = (static_cast<double>(y) + Float(Bits(y) + 1)) / 2;
    const double down = (static_cast<double>(y) + Float(Bits(y) - 1)) / 2;
    ASSERT_GE(CompareSquareTimes(up, x), 0) << Hex(b);
    ASSERT_LE(CompareSquareTimes(down, x), 0) << Hex(b);
  }
}
#endif

}  // namespace
}  // namespace zyl::test
