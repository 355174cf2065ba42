// The cube roots of the CIE conversions: the tables against their definition,
// the float root against the series written out, its error bounds over a dense
// scan of (0.008856, 1] for 4, 6 and 8 terms, the documented values, and index
// clamping outside [0, 1]; the double root's documented values and accuracy
// over the whole exponent range.
#include "hue/cube_root.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "hue/cie_reference.h"
#include "gtest/gtest.h"

namespace zyl::test {
namespace {

TEST(CubeRootTables, EntriesFollowTheirDefinition) {
  for (int i = 0; i < 128; ++i) {
    SCOPED_TRACE(i);
    // The root is taken 6.5/65535 above the top of interval i. For i = 127 that is 65542.5/65535 =
    // 1.000114, whose cube root is 1.000038.
    const double root = std::cbrt((512.0 * i + 518.5) / 65535.0);
    const CubeRootEntry e = CubeRootTable128[i];
    EXPECT_NEAR(e.c, root, 7.5e-6);
    const double c = e.c;
    // r belongs to the cube of the rounded c, not of the ideal root, because the series uses x =
    // (t - c³)r as t/c³ - 1. Dividing the tolerance by c³ makes it relative.
    EXPECT_NEAR(e.r, 1.0 / (c * c * c),
                6e-6 / (c * c * c));  // the fixed rows err most
    // c³ lies just above the top of the entry's interval.
    EXPECT_GT(c * c * c, 512.0 * (i + 1) / 65535.0 - 2e-5);
    if (i < 124) {
      EXPECT_EQ(CubeRootTable129[i].c, e.c);
      EXPECT_EQ(CubeRootTable129[i].r, e.r);
    }
  }
  const struct {
    int i;
    float c, r;
  } kTelling[] = {{0, 0.199269f, 126.3804f},    {1, 0.250533f, 63.592041f},
                  {2, 0.286586f, 42.484749f},   {64, 0.797869f, 1.9688129f},
                  {123, 0.989512f, 1.032136f},  {124, 0.992165f, 1.02388f},
                  {126, 0.997428f, 1.0077569f}, {127, 1.000038f, 0.99988502f}};
  for (const auto& t : kTelling) {
    EXPECT_EQ(CubeRootTable128[t.i].c, t.c) << t.i;
    EXPECT_EQ(CubeRootTable128[t.i].r, t.r) << t.i;
  }
  // Rows 124 to 127 differ slightly from the other table. Row 128 is exactly (1, 1), so t = 1
  // gives x = 0 and a root with no series error.
  const CubeRootEntry k129[] = {{0.99216f, 1.023895f},
                                {0.994798f, 1.01577f},
                                {0.997423f, 1.007772f},
                                {1.000033f, 0.9999f},
                                {1.0f, 1.0f}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(CubeRootTable129[124 + k].c, k129[k].c) << 124 + k;
    EXPECT_EQ(CubeRootTable129[124 + k].r, k129[k].r) << 124 + k;
  }
}

TEST(CubeRootTables, DoubleTablesFollowTheirDefinition) {
  EXPECT_EQ(CubeRootReciprocalTable64f[0], -0.9846153846153847);
  EXPECT_EQ(CubeRootHighTable64f[0], 1.0051814396472645);
  for (int r = 0; r < 3; ++r) {
    for (int m = 0; m < 32; ++m) {
      const double mid = 1.0 + m / 32.0 + 1.0 / 64.0;
      EXPECT_EQ(CubeRootReciprocalTable64f[m], -1.0 / mid);
      // The three blocks of 32 hold roots of the interval midpoint times 1, 2 and 4. As 2^(3q +
      // r)·m has the root 2^q·cbrt(2^r·m), these factors suffice for any exponent.
      const long double exact = std::cbrt(static_cast<long double>(mid) * (1 << r));
      const double high = CubeRootHighTable64f[32 * r + m], low = CubeRootLowTable64f[32 * r + m];
      EXPECT_LE(static_cast<long double>(high), exact) << r << " " << m;
      // Doubles near 1 are 2.2e-16 apart, so the sum is formed in long double; in double the low
      // part would be rounded away.
      EXPECT_NEAR(static_cast<double>((static_cast<long double>(high) + low - exact) / exact), 0.0,
                  1e-18)
          << r << " " << m;
    }
  }
}

template <int kTerms>
float Root128(float t) {
  return CubeRoot32f<kTerms>(t, CubeRootTable128[CubeRootIndex(t * kCubeRootScale, 127)]);
}

TEST(CubeRoot32f, MatchesTheSeriesAndItsErrorBounds) {
  double worst[3] = {0, 0, 0};
  // The low end is hardest: t = 0.008857 uses entry 1, where x is about -0.437. With x negative
  // all the series terms in x have the same sign, so the omitted ones add up, to nearly 9e-4
  // relative for 4 terms.
  const double bounds[3] = {9e-4, 1.2e-4, 2e-5};
  // Every 127th float of (0.008856, 1], by bit pattern (about 460 000 arguments), and 1.
  uint32_t first, last;
  const float lo = 0.008857f, hi = 1.0f;
  std::memcpy(&first, &lo, 4);
  std::memcpy(&last, &hi, 4);
  // Positive floats sort like their bit patterns. A step that would reach or pass the end lands on
  // it, so 1 is tested; the step taken from there ends the loop.
  for (uint32_t bits = first; bits <= last;
       bits = (bits == last || bits + 127 < last) ? bits + 127 : last) {
    float t;
    std::memcpy(&t, &bits, 4);
    const int i = cie_ref::Index(t, 127.998046875f, 127);
    const float got[3] = {Root128<4>(t), Root128<6>(t), Root128<8>(t)};
    const int terms[3] = {4, 6, 8};
    for (int k = 0; k < 3; ++k) {
      // Equality is exact, so both sides must round after the same operations in the same order;
      // fusing a multiply with an add could change the last bit.
      ASSERT_EQ(got[k], cie_ref::TableRoot(t, CubeRootTable128[i], terms[k])) << t;
      const double err = std::fabs(got[k] / std::cbrt(static_cast<double>(t)) - 1.0);
      if (err > worst[k]) worst[k] = err;
    }
  }
  for (int k = 0; k < 3; ++k) EXPECT_LT(worst[k], bounds[k]) << k;
}

TEST(CubeRoot32f, DocumentedValues) {
  EXPECT_EQ(Root128<4>(1.0f), 1.0f);
  EXPECT_EQ(Root128<6>(1.0f), 1.0f);
  EXPECT_EQ(Root128<8>(1.0f), 1.0f);
  EXPECT_EQ(CubeRoot32f<8>(1.0f, CubeRootTable129[CubeRootIndex(128.0f, 128)]), 1.0f);
  EXPECT_EQ(CubeRootIndex(128.0f, 128), 128);
  // With the reference's shift, 65535 >> 9 is 127, so this reaches 1 through row (1.000033,
  // 0.9999) and rounding, not through the exact last row.
  EXPECT_EQ(CubeRoot32f<6>(1.0f, CubeRootTable129[CubeRootIndex16(65535, 128)]), 1.0f);
  EXPECT_EQ(Root128<8>(0.5f), 0.7937005f);
  EXPECT_EQ(CubeRootIndex(0.008857f * kCubeRootScale, 127), 1);
  EXPECT_EQ(Root128<8>(0.008857f), 0.20690426f);
}

// Arguments outside [0, 1] select the first or the last entry, never one
// outside the table.
TEST(CubeRoot32f, IndexIsClampedToTheTable) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Casting NaN, infinity or 1e30 to int is undefined in C++, so a bare cast cannot supply these
  // indices. 127.9 gives 127 because the index truncates.
  const struct {
    float product;
    int last, want;
  } kCases[] = {{nan, 127, 0},      {-nan, 127, 0},    {-1.0f, 127, 0}, {-inf, 128, 0},
                {128.5f, 127, 127}, {1e30f, 128, 128}, {inf, 127, 127}, {127.9f, 127, 127}};
  for (const auto& c : kCases) EXPECT_EQ(CubeRootIndex(c.product, c.last), c.want) << c.product;
  EXPECT_EQ(CubeRootIndex16(-5, 128), 0);
  EXPECT_EQ(CubeRootIndex16(INT32_MIN, 128), 0);
  EXPECT_EQ(CubeRootIndex16(65536, 128), 128);
  EXPECT_EQ(CubeRootIndex16(INT32_MAX, 128), 128);
}

TEST(CubeRoot64f, DocumentedValues) {
  EXPECT_EQ(CubeRoot64f(8.0), 2.0);
  EXPECT_EQ(CubeRoot64f(-27.0), -3.0);
  EXPECT_EQ(CubeRoot64f(1.0), 1.0);
  EXPECT_EQ(CubeRoot64f(1e300), 1e100);
  // Zero does not give zero: the value is about 2^-341, the root of 2^-1023, which is how zero
  // reads if its empty exponent field still gets a leading 1.
  EXPECT_EQ(CubeRoot64f(0.0), 2.2323972485981933e-103);
  EXPECT_TRUE(std::isfinite(CubeRoot64f(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isfinite(CubeRoot64f(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CubeRoot64f, AccurateOverTheNormalRange) {
  double worst = 0;
  for (int k = 0; k <= 400000; ++k) {
    // Exponents run from -1020 to 1023, so each value is normal and finite, while the significand
    // cycles through 4096 steps. The product k * 2043 peaks at 817200000, which fits an int.
    const double v = std::ldexp(1.0 + (k % 4096) / 4096.0, -1020 + (k * 2043) / 400000);
    const double err = std::fabs(CubeRoot64f(v) / std::cbrt(v) - 1.0);
    if (err > worst) worst = err;
    ASSERT_EQ(CubeRoot64f(-v), -CubeRoot64f(v));
  }
  EXPECT_LT(worst, 7e-16);  // three units in the last place
  // Exact powers must come back without error on both sides of 1, for example 2^-60 to 2^-20.
  for (int k = -20; k <= 20; ++k)
    EXPECT_EQ(CubeRoot64f(std::ldexp(1.0, 3 * k)), std::ldexp(1.0, k));
}

}  // namespace
}  // namespace zyl::test
