// The array power function: argument checks, exponent dispatch, the values and lane codes that
// the rules define bit for bit, accuracy against a long-double reference, the vector kernels
// against their scalar rules on every target, and the floating-point control protocol.
#include "vector/pow.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/targets.h"
#include "vector/float_control.h"
#include "vector/pow_lanes.h"
#include "vector/pow_rules.h"
#include "vector_test_util.h"

namespace zyl::test {
namespace {


// A power routine as (src, dst, len): a body with a fixed exponent, or a kernel.
struct Routine {
  std::string name;
  std::function<Status(const float*, float*, int32_t)> call;
};

Routine Body(const char* name, PowBody body, float e) {
  return {std::string(name) + "(e=" + Hex(Bits(e)) + ")",
          [body, e](const float* s, float* d, int32_t n) { return body(s, e, d, n); }};
}
Routine Kernel(const char* name, PowKernel kernel) { return {name, kernel}; }

std::vector<Routine> AllRoutines() {
  std::vector<Routine> r;
  const float exponents[] = {0.0f, -0.0f, 1.0f, 2.0f, 3.0f, 9.0f, -1.0f, -2.0f, -4.0f, 0.5f,
                             -0.5f, 1.5f, 0.45f, 2.2222223f, Float(0x3EAAAAAB), Float(0xBEAAAAAB),
                             Float(0x3F2AAAAB), -1.7f};
  for (const float e : exponents) {
    r.push_back(Body("PowConstant_32f", PowConstant_32f, e));
    r.push_back(Body("Accurate", PowConstantBodyAccurate_32f, e));
    r.push_back(Body("Fast", PowConstantBodyFast_32f, e));
  }
  const std::pair<const char*, PowKernel> kernels[] = {
      {"PowHalf_32f", PowHalf_32f},
      {"PowMinusHalf_32f", PowMinusHalf_32f},
      {"PowThreeHalves_32f", PowThreeHalves_32f},
      {"PowMinusOne_32f", PowMinusOne_32f},
      {"PowHalfAccurate_32f", PowHalfAccurate_32f},
      {"PowMinusHalfAccurate_32f", PowMinusHalfAccurate_32f},
      {"PowThreeHalvesAccurate_32f", PowThreeHalvesAccurate_32f},
      {"PowMinusOneAccurate_32f", PowMinusOneAccurate_32f},
      {"PowHalfFast_32f", PowHalfFast_32f},
      {"PowMinusHalfFast_32f", PowMinusHalfFast_32f},
      {"PowThreeHalvesFast_32f", PowThreeHalvesFast_32f},
      {"PowMinusOneFast_32f", PowMinusOneFast_32f},
      {"PowThirdFast_32f", PowThirdFast_32f},
      {"PowMinusThirdFast_32f", PowMinusThirdFast_32f},
      {"PowTwoThirdsFast_32f", PowTwoThirdsFast_32f}};
  for (const auto& k : kernels) r.push_back(Kernel(k.first, k.second));
  return r;
}

// Restores the usual control state after a test that changed it.
class ControlStateGuard {
 public:
  ControlStateGuard() : x87_(ReadX87ControlWord()), mxcsr_(ReadMxcsr()) {}
  ~ControlStateGuard() {
    WriteMxcsr(mxcsr_);
    WriteX87ControlWord(x87_);
  }

 private:
  uint16_t x87_;
  uint32_t mxcsr_;
};

// A mix of ordinary and exceptional elements.
std::vector<float> MixedInputs(size_t n, uint64_t seed) {
  Random random(seed);
  const uint32_t specials[] = {0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x00800000,
                               0x7F7FFFFF, 0x7F7FF001, 0x7F800000, 0xFF800000, 0x7FC00000,
                               0x7F800001, 0xBF800000, 0x3F800000, 0x3F7E0001, 0x3F81FFFF,
                               0x16000000, 0x69800001, 0x7E7FE801, 0x0D000000, 0xC0000000};
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t pick = random.Next() % 16;
    if (pick == 0) {
      v[i] = Float(specials[random.Next() % (sizeof specials / sizeof specials[0])]);
    } else if (pick == 1) {
      v[i] = -random.PositiveNormal(-30, 30);
    } else if (pick == 2) {
      v[i] = Float(random.Next());  // any pattern
    } else {
      v[i] = random.PositiveNormal(-40, 40);
    }
  }
  return v;
}

// ---- Argument checks --------------------------------------------------------------------------

TEST(VectorPowChecks, SizeFirstThenSourceThenDestinationAndNothingTouched) {
  ControlStateGuard guard;
  const float src[5] = {1, 2, 3, 4, 5};
  for (const Routine& r : AllRoutines()) {
    SCOPED_TRACE(r.name);
    float dst[5] = {7, 7, 7, 7, 7};
    // A control state that every routine would change: round toward zero.
    WriteMxcsr(0x7F80);
    EXPECT_EQ(r.call(nullptr, nullptr, 0), StatusSizeError);
    EXPECT_EQ(r.call(src, dst, -1), StatusSizeError);
    EXPECT_EQ(r.call(nullptr, dst, 5), StatusNullPointerError);
    EXPECT_EQ(r.call(src, nullptr, 5), StatusNullPointerError);
    EXPECT_EQ(ReadMxcsr(), 0x7F80u);
    WriteMxcsr(0x1F80);
    for (const float v : dst) EXPECT_EQ(v, 7.0f);
  }
}

// ---- Values and lane codes the rules fix ------------------------------------------------------

struct Case {
  const char* routine;  // "slot0", "accurate", "fast" or a kernel name
  uint32_t e;           // exponent bits (bodies only)
  uint32_t x;
  uint32_t expected;
  Status status;
};

Status RunCase(const Case& c, float x, float* y) {
  const std::string r = c.routine;
  const float e = Float(c.e);
  if (r == "slot0") return PowConstant_32f(&x, e, y, 1);
  if (r == "accurate") return PowConstantBodyAccurate_32f(&x, e, y, 1);
  if (r == "fast") return PowConstantBodyFast_32f(&x, e, y, 1);
  for (const Routine& k : AllRoutines()) {
    if (k.name == r) return k.call(&x, y, 1);
  }
  ADD_FAILURE() << "no routine " << r;
  return StatusOk;
}

constexpr uint32_t kE045 = 0x3EE66666, kE222 = 0x400E38E4;

const Case kCases[] = {
    // Exponent dispatch.
    {"slot0", 0x80000000, 0x7FC00000, 0x3F800000, 0},   // -0: 1 also for NaN
    {"slot0", 0x00000000, 0xFF800000, 0x3F800000, 0},   // +0: 1 also for -infinity
    {"slot0", 0x3F800000, 0x7F800001, 0x7F800001, 0},   // 1: the signalling NaN's bits
    {"slot0", 0x40400000, 0xC0000000, 0xC1000000, 0},   // 3: -2 -> -8
    {"slot0", 0x40000000, 0x60AD78EC, 0x7F800000, 0},   // 2: 1e20 -> +inf
    {"slot0", 0x41100000, 0x7FC00000, 0x7FC00000, 0},   // 9: NaN
    {"slot0", 0xBF800000, 0x80000000, 0xFF800000, 18},  // -1: -0 -> -inf
    {"slot0", 0xC0000000, 0x0DA24260, 0x7F800000, 18},  // -2: 1e-30 squares to 0
    {"slot0", 0xC0000000, 0x7149F2CA, 0x00000000, 0},   // -2: 1e30 squares to +inf
    // General path of slot 0.
    {"slot0", kE045, 0x40000000, 0x3FAEDA69, 0},
    {"slot0", kE045, 0x42C80000, 0x40FE2F5E, 0},
    {"slot0", kE045, 0x3F800000, 0x3F800000, 0},
    {"slot0", kE045, 0x3F000000, 0x3F3B672A, 0},
    {"slot0", kE222, 0x3E800000, 0x3D3C2042, 0},
    {"slot0", kE222, 0x40000000, 0x409550D3, 0},
    {"slot0", kE222, 0x3F800000, 0x3F800000, 0},
    {"slot0", 0x40200000, 0x40000000, 0x40B504F1, 0},  // 2.5
    {"slot0", 0x40200000, 0x42C80000, 0x47C35002, 0},
    {"slot0", 0x40200000, 0x3E800000, 0x3D000000, 0},
    {"slot0", kE045, 0x7F7FFFFF, 0x5C4202F2, 0},  // flagged: the double-precision lane
    {"slot0", kE045, 0xBF800000, 0xFFC00000, 19},
    {"slot0", kE045, 0x80000000, 0x00000000, 0},
    {"slot0", 0xBFD9999A, 0x00000000, 0x7F800000, 19},  // -1.7
    {"slot0", 0x7FC00000, 0x3F800000, 0x3F800000, 0},   // e NaN
    {"slot0", 0x7FC00000, 0x40000000, 0x7FC00000, 0},
    {"slot0", 0x7F800000, 0x3F000000, 0x00000000, 0},  // e +inf
    {"slot0", 0x7F800000, 0x40000000, 0x7F800000, 0},
    {"slot0", 0x7F800000, 0xBF800000, 0x3F800000, 0},
    {"slot0", 0xFF800000, 0x00000000, 0x7F800000, 19},  // e -inf
    {"slot0", 0x447A0000, 0x3F400000, 0x00000000, 0},   // 0.75^1000
    {"slot0", 0x43480000, 0xC0000000, 0x7F800000, 0},   // (-2)^200
    {"slot0", 0x40400001, 0xC0000000, 0xFFC00000, 19},  // (-2)^3.0000002
    // Kernels of slot 0.
    {"PowHalf_32f", 0, 0x80000000, 0x80000000, 0},
    {"PowHalf_32f", 0, 0xC0800000, 0xFFC00000, 19},
    {"PowHalf_32f", 0, 0x7F800000, 0x7F800000, 0},
    {"PowHalf_32f", 0, 0x7F800001, 0x7FC00001, 0},
    {"PowHalf_32f", 0, 0x7F7FF001, 0x5F7FF800, 0},
    {"PowHalf_32f", 0, 0x00000001, 0x1A3504F3, 0},
    {"PowMinusHalf_32f", 0, 0x00000000, 0x7F800000, 18},
    {"PowMinusHalf_32f", 0, 0x80000000, 0xFF800000, 18},
    {"PowMinusHalf_32f", 0, 0x7F800000, 0x00000000, 0},
    {"PowMinusHalf_32f", 0, 0xBF800000, 0xFFC00000, 19},
    {"PowMinusHalf_32f", 0, 0x00000001, 0x64B504F3, 0},
    {"PowThreeHalves_32f", 0, 0x80000000, 0x00000000, 0},
    {"PowThreeHalves_32f", 0, 0x6AA56FA6, 0x7F800000, 0},  // 1e26
    {"PowThreeHalves_32f", 0, 0x6A214517, 0x7F7FFFFE, 0},
    {"PowThreeHalves_32f", 0, 0x129E74D2, 0x00005827, 0},  // 1e-27
    {"PowThreeHalves_32f", 0, 0x7F800001, 0x7F800001, 0},
    {"PowThreeHalves_32f", 0, 0xC0000000, 0xFFC00000, 19},
    {"PowMinusOne_32f", 0, 0x00000000, 0x7F800000, 18},
    {"PowMinusOne_32f", 0, 0x80000000, 0xFF800000, 18},
    {"PowMinusOne_32f", 0, 0xFF800000, 0x80000000, 0},
    {"PowMinusOne_32f", 0, 0x00000001, 0x7F800000, 0},
    {"PowMinusOne_32f", 0, 0x7E7FE801, 0x00800C01, 0},
    // The accurate body.
    {"accurate", 0x40400000, 0x40400000, 0x41D80000, 0},  // 3^3 = 27
    {"accurate", 0x41200000, 0x40000000, 0x44800000, 0},  // 2^10 = 1024
    {"accurate", 0xC0000000, 0x40800000, 0x3D800000, 0},  // 4^-2 = 0.0625
    {"accurate", 0x40E9999A, 0x3F800000, 0x3F800000, 0},  // 1^7.3
    {"accurate", 0x40400000, 0xC0000000, 0xC1000000, 0},  // (-2)^3
    {"accurate", 0x42200000, 0x41200000, 0x7F800000, 0},  // 10^40
    {"accurate", 0xC0000000, 0x00000000, 0x7F800000, 19},
    {"accurate", 0xBF800000, 0x80000000, 0xFF800000, 18},
    {"accurate", 0xBF800000, 0x40400000, 0x3EAAAAAB, 0},
    {"PowMinusOneAccurate_32f", 0, 0x40400000, 0x3EAAAAAB, 0},
    {"PowMinusOneAccurate_32f", 0, 0x80000000, 0xFF800000, 18},
    {"PowMinusOneAccurate_32f", 0, 0x000AE398, 0x7F800000, 0},  // 1e-39
    {"PowMinusOneAccurate_32f", 0, 0x7FC00000, 0x7FC00000, 0},
    // The fast body.
    {"fast", 0x40E9999A, 0x3F800000, 0x3F800000, 0},  // 1^7.3
    {"fast", 0x40600000, 0x40000000, 0x4134FE06, 0},  // 2^3.5
    {"fast", 0xC0000000, 0x00000000, 0x7F800000, 18},
    {"fast", 0x3EAAAAAB, 0x41D80000, 0x40400076, 0},  // the cube-root kernel
    {"PowThirdFast_32f", 0, 0xC1000000, 0xC00000E0, 0},
    {"PowThirdFast_32f", 0, 0x3F800000, 0x3F8000E0, 0},
    {"PowThirdFast_32f", 0, 0x41D80000, 0x40400076, 0},
    {"PowThirdFast_32f", 0, 0x80000000, 0x80000000, 0},
    {"PowThirdFast_32f", 0, 0x7F800000, 0x7F800000, 0},
    {"PowMinusThirdFast_32f", 0, 0x41000000, 0x3EFFFC87, 0},
    {"PowMinusThirdFast_32f", 0, 0xC1000000, 0xBEFFFC87, 0},
    {"PowMinusThirdFast_32f", 0, 0x80000000, 0xFF800000, 18},
    {"PowMinusThirdFast_32f", 0, 0xFF800000, 0x80000000, 0},
    {"PowTwoThirdsFast_32f", 0, 0xC1000000, 0x408001B0, 0},
    {"PowTwoThirdsFast_32f", 0, 0x41000000, 0x408001B0, 0},
    {"PowTwoThirdsFast_32f", 0, 0x80000000, 0x00000000, 0},
    {"PowThreeHalvesFast_32f", 0, 0xC0800000, 0xFFC00000, 0},  // a NaN, no code
    {"PowThreeHalvesFast_32f", 0, 0x8DA24260, 0xFFC00000, 19},  // -1e-30: the lane
    {"PowMinusOneFast_32f", 0, 0x00000000, 0x7F800000, 18},
    {"PowMinusOneFast_32f", 0, 0x00000001, 0x7F800000, 0},
};

TEST(VectorPowValues, CasesTheRulesFix) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.routine) + " e=" + Hex(c.e) + " x=" + Hex(c.x));
    ForEachTarget([&](int64_t) {
      float y = 0;
      const Status s = RunCase(c, Float(c.x), &y);
      if ((c.expected & 0x7FFFFFFFu) > 0x7F800000u && c.expected != 0x7F800001u &&
          c.expected != 0x7FC00001u && c.expected != 0x7FC00000u) {
        EXPECT_TRUE(std::isnan(y)) << Hex(Bits(y));  // a NaN whose payload no rule fixes
      } else {
        EXPECT_EQ(Hex(Bits(y)), Hex(c.expected));
      }
      EXPECT_EQ(s, c.status);
    });
  }
}

// The bodies dispatch on the exact exponent pattern: a neighbour of a special exponent takes
// the general path.
TEST(VectorPowValues, DispatchIsByExactPattern) {
  const float x = 3.0f;
  float y;
  ASSERT_EQ(PowConstant_32f(&x, Float(0x40000001), &y, 1), StatusOk);  // 2.0000002
  EXPECT_NE(y, 9.0f);
  EXPECT_LE(UlpError(y, std::pow(3.0L, static_cast<long double>(Float(0x40000001)))), 4.0);
  const float x27 = 27.0f;
  ASSERT_EQ(PowConstantBodyFast_32f(&x27, Float(0x3EAAAAAC), &y, 1), StatusOk);
  float viaKernel;
  PowThirdFast_32f(&x27, &viaKernel, 1);
  EXPECT_NE(Bits(y), Bits(viaKernel));  // not the kernel's 0x40400076
  const float minusTwo = -2.0f;
  // Exponents -2..-4 and 3..9 are not products in the accurate body: a zero reports 19 there.
  const float zero = 0.0f;
  EXPECT_EQ(PowConstantBodyAccurate_32f(&zero, -2.0f, &y, 1), 19);
  EXPECT_EQ(PowConstant_32f(&zero, -2.0f, &y, 1), 18);
  EXPECT_EQ(PowConstantBodyAccurate_32f(&minusTwo, 3.0f, &y, 1), StatusOk);
  EXPECT_EQ(y, -8.0f);
}

// Integer exponents multiply left to right: x^5 = (((x x) x) x) x in binary32.
TEST(VectorPowValues, ProductsLeftToRight) {
  Random random(5);
  for (int n = 2; n <= 9; ++n) {
    for (int k = 0; k < 200; ++k) {
      const float x = random.Uniform(-3.0f, 3.0f);
      float p = x * x;
      for (int m = 2; m < n; ++m) p = p * x;
      float y;
      ASSERT_EQ(PowConstant_32f(&x, static_cast<float>(n), &y, 1), StatusOk);
      ASSERT_EQ(Bits(y), Bits(p)) << x << "^" << n;
    }
  }
}

// The status is the code of the last element, in index order, that had one.
TEST(VectorPowValues, StatusIsTheLastCode) {
  for (const size_t len : {2, 17, 40}) {
    std::vector<float> x(len, 2.0f), y(len);
    x[0] = -1.0f;
    x[len - 1] = 0.0f;
    EXPECT_EQ(PowMinusHalf_32f(x.data(), y.data(), static_cast<int32_t>(len)), 18);
    x[0] = 0.0f;
    x[len - 1] = -1.0f;
    EXPECT_EQ(PowMinusHalf_32f(x.data(), y.data(), static_cast<int32_t>(len)), 19);
  }
}

// ---- Vector kernels against their scalar rules ------------------------------------------------

struct Twin {
  std::string name;
  std::function<Status(const float*, float*, int32_t)> call;
  std::function<int32_t(float, float*)> element;  // the rule and lane routine on one element
};

template <class Rule>
std::function<int32_t(float, float*)> ElementOf(Rule rule, PowUnaryLane lane) {
  return [rule, lane](float x, float* y) { return PowElement(rule, lane, x, y); };
}

std::vector<Twin> Twins() {
  std::vector<Twin> t;
  for (const float e : {0.45f, 2.2222223f, -1.7f, 3.0000002f, 1000.0f, 7.25f, -0.3f}) {
    const PowExponent pe = SplitPowExponent(e);
    const auto lane = [e](const float* x, float* y) { return PowLaneSpecial(x, &e, y); };
    t.push_back({"general " + Hex(Bits(e)),
                 [e](const float* s, float* d, int32_t n) { return PowConstant_32f(s, e, d, n); },
                 [pe, lane](float x, float* y) {
                   return PowElement([&](float v) { return PowGeneralRule(v, pe); }, lane, x, y);
                 }});
    t.push_back({"accurate " + Hex(Bits(e)),
                 [e](const float* s, float* d, int32_t n) {
                   return PowConstantBodyAccurate_32f(s, e, d, n);
                 },
                 [e, lane](float x, float* y) {
                   return PowElement([&](float v) { return PowAccurateGeneralRule(v, e); }, lane,
                                     x, y);
                 }});
    t.push_back({"fast " + Hex(Bits(e)),
                 [e](const float* s, float* d, int32_t n) {
                   return PowConstantBodyFast_32f(s, e, d, n);
                 },
                 [e, lane](float x, float* y) {
                   return PowElement([&](float v) { return PowFastGeneralRule(v, e); }, lane, x,
                                     y);
                 }});
  }
  t.push_back({"PowHalf", PowHalf_32f, ElementOf(PowHalfRule, PowHalfLane)});
  t.push_back({"PowMinusHalf", PowMinusHalf_32f, ElementOf(PowMinusHalfRule, PowMinusHalfLane)});
  t.push_back({"PowThreeHalves", PowThreeHalves_32f,
               ElementOf(PowThreeHalvesRule, PowThreeHalvesLane)});
  t.push_back({"PowMinusOne", PowMinusOne_32f, ElementOf(PowMinusOneRule, PowMinusOneLane)});
  t.push_back({"PowHalfAccurate", PowHalfAccurate_32f,
               ElementOf(PowHalfAccurateRule, PowHalfLane)});
  t.push_back({"PowMinusHalfAccurate", PowMinusHalfAccurate_32f,
               ElementOf(PowMinusHalfAccurateRule, PowMinusHalfLane)});
  t.push_back({"PowThreeHalvesAccurate", PowThreeHalvesAccurate_32f,
               ElementOf(PowThreeHalvesAccurateRule, PowThreeHalvesLane)});
  t.push_back({"PowMinusOneAccurate", PowMinusOneAccurate_32f,
               ElementOf(PowMinusOneAccurateRule, PowMinusOneLane)});
  t.push_back({"PowHalfFast", PowHalfFast_32f, ElementOf(PowHalfFastRule, PowHalfLane)});
  t.push_back({"PowMinusHalfFast", PowMinusHalfFast_32f,
               ElementOf(PowMinusHalfFastRule, PowMinusHalfLane)});
  t.push_back({"PowThreeHalvesFast", PowThreeHalvesFast_32f,
               ElementOf(PowThreeHalvesFastRule, PowThreeHalvesLane)});
  t.push_back({"PowMinusOneFast", PowMinusOneFast_32f,
               ElementOf(PowMinusOneFastRule, PowMinusOneLane)});
  t.push_back({"PowThirdFast", PowThirdFast_32f, ElementOf(PowThirdFastRule, PowThirdLane)});
  t.push_back({"PowMinusThirdFast", PowMinusThirdFast_32f,
               ElementOf(PowMinusThirdFastRule, PowMinusThirdLane)});
  t.push_back({"PowTwoThirdsFast", PowTwoThirdsFast_32f,
               ElementOf(PowTwoThirdsFastRule, PowTwoThirdsLane)});
  return t;
}

class VectorPowTwins : public PerTarget {};

// Every length from 1 to 70, in place and into a guarded array: the same bits and status as the
// scalar rule element by element, and nothing read or written past the end.
TEST_P(VectorPowTwins, VectorKernelsGiveTheScalarRuleBits) {
  const std::vector<float> input = MixedInputs(70, 11);
  for (const Twin& twin : Twins()) {
    SCOPED_TRACE(twin.name);
    for (size_t len = 1; len <= input.size(); ++len) {
      std::vector<float> expected(len);
      Status expectedStatus = StatusOk;
      for (size_t i = 0; i < len; ++i) {
        const int32_t code = twin.element(input[i], &expected[i]);
        if (code != 0) expectedStatus = code;
      }
      GuardedFloats src(len), dst(len);
      src.Assign(input.data());
      ASSERT_EQ(twin.call(src.data(), dst.data(), static_cast<int32_t>(len)), expectedStatus)
          << "len " << len;
      for (size_t i = 0; i < len; ++i) {
        ASSERT_EQ(Hex(Bits(dst.data()[i])), Hex(Bits(expected[i])))
            << "len " << len << " element " << i << " x=" << Hex(Bits(input[i]));
      }
      ASSERT_EQ(twin.call(src.data(), src.data(), static_cast<int32_t>(len)), expectedStatus);
      for (size_t i = 0; i < len; ++i) ASSERT_EQ(Bits(src.data()[i]), Bits(expected[i]));
    }
  }
}
ZYL_INSTANTIATE_PER_TARGET(VectorPowTwins);

// Every mantissa step of 2^9 ulps across the exponents 2^-27 .. 2^24, so that each row of the
// logarithm's tables is reached many times: the general path's vector kernel gives the scalar
// rule's bits on every target (the mixed inputs above reach only some rows).
TEST(VectorPowTwinsExhaustive, EveryTableRowOnEveryTarget) {
  std::vector<float> input;
  for (uint32_t exponent = 100; exponent <= 150; ++exponent) {
    for (uint32_t mantissa = 0; mantissa < (1u << 23); mantissa += 1u << 9) {
      const uint32_t bits = (exponent << 23) | mantissa | (mantissa & 0x155u);
      float v;
      std::memcpy(&v, &bits, sizeof v);
      input.push_back(v);
    }
  }
  for (const float e : {0.45f, 2.2222223f, -1.7f}) {
    SCOPED_TRACE(e);
    const PowExponent pe = SplitPowExponent(e);
    std::vector<float> expected(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
      PowElement([&](float v) { return PowGeneralRule(v, pe); },
                 [e](const float* x, float* y) { return PowLaneSpecial(x, &e, y); }, input[i],
                 &expected[i]);
    }
    ForEachTarget([&](int64_t) {
      std::vector<float> got(input.size());
      PowConstant_32f(input.data(), e, got.data(), static_cast<int32_t>(input.size()));
      for (size_t i = 0; i < input.size(); ++i) {
        ASSERT_EQ(Bits(got[i]), Bits(expected[i])) << "x=" << Hex(Bits(input[i]));
      }
    });
  }
}

// ---- Accuracy ---------------------------------------------------------------------------------

#if LDBL_MANT_DIG >= 64 && !defined(_WIN32)
// Largest error in ulps of `routine` over `inputs`, against x^e in long double.
double MaxUlpError(const std::function<Status(const float*, float*, int32_t)>& routine,
                   const std::vector<float>& inputs, long double e) {
  std::vector<float> out(inputs.size());
  routine(inputs.data(), out.data(), static_cast<int32_t>(inputs.size()));
  double worst = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const long double exact = std::pow(static_cast<long double>(inputs[i]), e);
    if (std::fabs(exact) > FLT_MAX || std::fabs(exact) < FLT_MIN) continue;
    worst = std::max(worst, UlpError(out[i], exact));
  }
  return worst;
}

std::vector<float> PositiveInputs(size_t n, int minExp, int maxExp, uint64_t seed) {
  Random random(seed);
  std::vector<float> v(n);
  for (float& x : v) x = random.PositiveNormal(minExp, maxExp);
  return v;
}

// The general path of slot 0 stays within a few floats of the correctly rounded power: 4 for
// e = 0.45f, 5 for e = 2.2222223f, over the bases from 2^-60 to 2^20 (the gamma functions pass
// values up to 1); about half of its results are correctly rounded.
TEST(VectorPowAccuracy, GeneralPathWithinFewUlps) {
  const std::vector<float> x = PositiveInputs(200000, -60, 19, 1);
  for (const auto& [e, bound] : {std::pair{0.45f, 4}, {2.2222223f, 5}, {2.5f, 5}}) {
    SCOPED_TRACE(e);
    std::vector<float> y(x.size());
    PowConstant_32f(x.data(), e, y.data(), static_cast<int32_t>(x.size()));
    int64_t worst = 0;
    size_t exact = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const long double p = std::pow(static_cast<long double>(x[i]), static_cast<long double>(e));
      if (p > FLT_MAX || p < FLT_MIN) continue;
      const int64_t d = UlpDistance(y[i], static_cast<float>(p));
      worst = std::max(worst, d);
      exact += d == 0;
    }
    EXPECT_LE(worst, bound);
    EXPECT_GT(exact, x.size() / 3);
  }
}

// Each special-exponent kernel of slot 0 and of the accurate body, on positive normals. Those of
// slot 0 refine the deterministic estimates (relative error below 2^-12) by one step; their
// bounds are what that step leaves. The accurate kernels stay below one unit (1/x: correctly
// rounded).
TEST(VectorPowAccuracy, KernelsWithinTheirBounds) {
  const std::vector<float> x = PositiveInputs(200000, -80, 80, 2);
  EXPECT_LE(MaxUlpError(PowHalf_32f, x, 0.5L), 2.5);
  EXPECT_LE(MaxUlpError(PowMinusHalf_32f, x, -0.5L), 3.0);
  EXPECT_LE(MaxUlpError(PowThreeHalves_32f, x, 1.5L), 3.0);
  EXPECT_LE(MaxUlpError(PowMinusOne_32f, x, -1.0L), 1.5);
  EXPECT_LE(MaxUlpError(PowHalfAccurate_32f, x, 0.5L), 1.0);
  EXPECT_LE(MaxUlpError(PowMinusHalfAccurate_32f, x, -0.5L), 1.0);
  EXPECT_LE(MaxUlpError(PowThreeHalvesAccurate_32f, x, 1.5L), 1.0);
  EXPECT_LE(MaxUlpError(PowMinusOneAccurate_32f, x, -1.0L), 0.5);
}

// The accurate body's general path: below 0.7 ulp.
TEST(VectorPowAccuracy, AccurateBodyBelowSevenTenthsUlp) {
  const std::vector<float> x = PositiveInputs(100000, -20, 20, 3);
  for (const float e : {0.45f, 2.2222223f, 3.0f, -2.0f, 7.3f, -0.3f}) {
    SCOPED_TRACE(e);
    EXPECT_LE(MaxUlpError([e](const float* s, float* d,
                              int32_t n) { return PowConstantBodyAccurate_32f(s, e, d, n); },
                          x, e),
              0.7);
  }
}

// The fast body: relative errors of order 1e-4 (third powers 2.7e-5 to 5.3e-5).
TEST(VectorPowAccuracy, FastBodyRelativeError) {
  const auto relative = [](const std::function<Status(const float*, float*, int32_t)>& f,
                           const std::vector<float>& x, long double e) {
    std::vector<float> y(x.size());
    f(x.data(), y.data(), static_cast<int32_t>(x.size()));
    double worst = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const long double exact = std::pow(static_cast<long double>(x[i]), e);
      if (exact > FLT_MAX / 2 || exact < FLT_MIN * 2) continue;
      worst = std::max(worst, static_cast<double>(std::fabs((y[i] - exact) / exact)));
    }
    return worst;
  };
  const std::vector<float> x = PositiveInputs(100000, -30, 30, 4);
  const auto fast = [](float e) {
    return [e](const float* s, float* d, int32_t n) { return PowConstantBodyFast_32f(s, e, d, n); };
  };
  EXPECT_LE(relative(fast(0.45f), x, 0.45f), 1.6e-4);
  EXPECT_LE(relative(fast(2.2222223f), x, 2.2222223f), 1.6e-4);
  EXPECT_LE(relative(PowThirdFast_32f, x, 1.0L / 3), 2.7e-5);
  EXPECT_LE(relative(PowMinusThirdFast_32f, x, -1.0L / 3), 5.3e-5);
  EXPECT_LE(relative(PowTwoThirdsFast_32f, x, 2.0L / 3), 5.2e-5);
}

// The double-precision special lanes are correctly rounded (a rare double-rounding tie aside),
// for every sign, integer and non-integer exponents, results near the ends of the range.
TEST(VectorPowAccuracy, LaneSpecialCorrectlyRounded) {
  Random random(6);
  int mismatches = 0;
  for (int k = 0; k < 300000; ++k) {
    float x = random.PositiveNormal(-126, 127);
    if (k % 7 == 0) x = Float(random.Next() % 0x7FFFFF + 1);  // subnormal
    float e = random.Uniform(-40.0f, 40.0f);
    if (k % 5 == 0) e = std::nearbyint(e);
    if (k % 3 == 0 && std::nearbyint(e) == e) x = -x;
    float y;
    PowLaneSpecial(&x, &e, &y);
    const long double exact = std::pow(static_cast<long double>(x), static_cast<long double>(e));
    const float rounded = static_cast<float>(exact);
    if (Bits(y) != Bits(rounded)) {
      ++mismatches;
      EXPECT_LE(UlpDistance(y, rounded), 1) << x << "^" << e;
    }
  }
  EXPECT_LE(mismatches, 2);
}

// The lanes of the third powers and of x^1.5 on the subnormals, zeros and ranges they serve.
TEST(VectorPowAccuracy, PowerLanesWithinOneUlp) {
  Random random(8);
  for (int k = 0; k < 100000; ++k) {
    const float sub = Float(random.Next() % 0x7FFFFF + 1) * ((k & 1) ? -1.0f : 1.0f);
    const float any = random.PositiveNormal(-126, 127);
    float y;
    const long double s = sub;
    PowThirdLane(&sub, &y);
    EXPECT_LE(UlpError(y, std::cbrt(s)), 1.0) << sub;
    PowMinusThirdLane(&sub, &y);
    EXPECT_LE(UlpError(y, 1 / std::cbrt(s)), 0.5) << sub;
    PowTwoThirdsLane(&sub, &y);
    EXPECT_LE(UlpError(y, std::cbrt(s * s)), 1.0) << sub;
    PowThreeHalvesLane(&any, &y);
    const long double exact = std::pow(static_cast<long double>(any), 1.5L);
    if (exact < FLT_MAX) {
      EXPECT_LE(UlpError(y, exact), 1.0) << any;
    }
    PowHalfLane(&any, &y);
    EXPECT_EQ(Bits(y), Bits(static_cast<float>(std::sqrt(static_cast<long double>(any)))));
  }
}
#endif

// ---- The floating-point control protocol ------------------------------------------------------

// Inputs that raise every exception: invalid (negative bases), division by zero, overflow,
// underflow, denormal operands.
std::vector<float> RaisingInputs() {
  std::vector<float> v = MixedInputs(40, 21);
  v.push_back(Float(0x7F800001));  // a signalling NaN
  return v;
}

// Exceptions unmasked, rounding toward zero, flush-to-zero and denormals-are-zero: every routine
// masks, rounds to nearest and keeps subnormals during the call (the same results as under the
// default state, no trap) and gives the caller's registers back exactly.
TEST(VectorPowControl, CallersStateRestoredAndNotUsed) {
  ControlStateGuard guard;
  const std::vector<float> x = RaisingInputs();
  const int32_t n = static_cast<int32_t>(x.size());
  for (const Routine& r : AllRoutines()) {
    SCOPED_TRACE(r.name);
    std::vector<float> expected(x.size()), y(x.size());
    WriteMxcsr(0x1F80);
    const Status expectedStatus = r.call(x.data(), expected.data(), n);
    for (const uint32_t state : {0xFF40u, 0x7F00u | 0x21u, 0x9F80u | 0x01u}) {
      WriteMxcsr(state);
      WriteX87ControlWord(0x0372);  // invalid, zero-divide and overflow unmasked
      const Status s = r.call(x.data(), y.data(), n);
      const uint32_t after = ReadMxcsr();
      const uint16_t x87 = ReadX87ControlWord();
      WriteMxcsr(0x1F80);
      WriteX87ControlWord(0x037F);
      EXPECT_EQ(after, state);
      EXPECT_EQ(x87, 0x0372);
      EXPECT_EQ(s, expectedStatus);
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(Bits(y[i]), Bits(expected[i])) << i;
    }
  }
}

// A caller whose control field is already the wanted one keeps its register, less the
// invalid, denormal, divide-by-zero, overflow and underflow flags; the precision flag stays.
TEST(VectorPowControl, UnchangedRegisterLosesErrorFlagsOnly) {
  ControlStateGuard guard;
  const std::vector<float> x = RaisingInputs();
  const int32_t n = static_cast<int32_t>(x.size());
  std::vector<float> y(x.size());
  for (const Routine& r : AllRoutines()) {
    SCOPED_TRACE(r.name);
    WriteMxcsr(0x1F80 | 0x3F);
    r.call(x.data(), y.data(), n);
    EXPECT_EQ(ReadMxcsr(), 0x1F80u | 0x20u);
    WriteMxcsr(0x1F80 | 0x1F);
    r.call(x.data(), y.data(), n);
    EXPECT_EQ(ReadMxcsr() & 0x1Fu, 0u);
    EXPECT_EQ(ReadMxcsr() & 0xFFC0u, 0x1F80u);
  }
  WriteMxcsr(0x1F80);
}

// The protocol on its own: what it sets, and what it gives back.
TEST(VectorPowControl, EnterSetsOnlyWhatDiffers) {
  ControlStateGuard guard;
  PowFloatControl saved;
  WriteMxcsr(0x1F80 | 0x01);
  WriteX87ControlWord(0x037F);
  EnterPowFloatControl(&saved);
  EXPECT_FALSE(saved.mxcsrChanged);
  EXPECT_FALSE(saved.x87Changed);
  EXPECT_EQ(ReadMxcsr(), 0x1F81u);
  LeavePowFloatControl(saved);
  EXPECT_EQ(ReadMxcsr(), 0x1F80u);

  WriteMxcsr(0xE000 | 0x0F80 | 0x04);  // flush-to-zero, round toward zero, zero-divide unmasked
  WriteX87ControlWord(0x0F7B);
  EnterPowFloatControl(&saved);
  EXPECT_TRUE(saved.mxcsrChanged);
  EXPECT_TRUE(saved.x87Changed);
  EXPECT_EQ(ReadMxcsr(), 0x1F80u | 0x04u);  // the caller's flag stays during the call
  EXPECT_EQ(ReadX87ControlWord(), 0x0F7Fu);
  LeavePowFloatControl(saved);
  EXPECT_EQ(ReadMxcsr(), 0xEF84u);
  EXPECT_EQ(ReadX87ControlWord(), 0x0F7Bu);
}

}  // namespace
}  // namespace zyl::test
