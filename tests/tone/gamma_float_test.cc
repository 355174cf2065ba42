// BT.709 gamma of float images over a value range: every export against a reference written from
// the rules (the normalisation in float or in double as each function does it, the knee tests,
// the segment formulas, rangeMin added back), on random values across and beyond the range, on
// widths around the 384-value and 128-pixel blocks and on guarded images of several geometries;
// the edge cases as a table; the untouched alpha channel; not-in-place calls on one buffer
// against the in-place forms; the order of checks; the guarded sweep.
//
// The power of the reference is the library's array power function on one value at a time (the
// gamma functions rely on it value by value); everything else is computed here.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "vector/pow.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// Passes one value as an array of length 1, so each expected power comes from the same routine
// whatever block the export had the value in. Reference uses it for both curved segments.
float Pow(float base, float e) {
  float out;
  zyl::PowConstant_32f(&base, e, &out, 1);
  return out;
}

enum class Layout { kC3, kAC4, kP3 };

// One row per export. Exactly one of the four function pointers is set, and Call takes the first
// one that is not null, so a row with none would end in a call through null. The flags must agree
// with the pointer: inPlace with the two forms that have no source, kP3 with the two plane forms.
struct Fn {
  const char* name;
  bool forward;
  bool inDouble;  // the normalisation in double
  Layout layout;
  bool inPlace;
  Status(ZYL_CALL* pixels)(const float*, int, float*, int, ImageSize, float, float);
  Status(ZYL_CALL* pixelsInPlace)(float*, int, ImageSize, float, float);
  Status(ZYL_CALL* planes)(const float* const*, int, float* const*, int, ImageSize, float, float);
  Status(ZYL_CALL* planesInPlace)(float* const*, int, ImageSize, float, float);
};

// Pointers left off the end of a row are null by aggregate initialisation, so the position of the
// function in its row decides its prototype. The third field has no pattern to derive it from:
// forward only the in-place four-channel form works in double, inverse every form but the two C3
// ones.
const std::vector<Fn> kFns = {
    {"zyliGammaFwd_32f_C3R", true, false, Layout::kC3, false, zyliGammaFwd_32f_C3R},
    {"zyliGammaFwd_32f_C3IR", true, false, Layout::kC3, true, nullptr, zyliGammaFwd_32f_C3IR},
    {"zyliGammaFwd_32f_AC4R", true, false, Layout::kAC4, false, zyliGammaFwd_32f_AC4R},
    {"zyliGammaFwd_32f_AC4IR", true, true, Layout::kAC4, true, nullptr, zyliGammaFwd_32f_AC4IR},
    {"zyliGammaFwd_32f_P3R", true, false, Layout::kP3, false, nullptr, nullptr, zyliGammaFwd_32f_P3R},
    {"zyliGammaFwd_32f_IP3R", true, false, Layout::kP3, true, nullptr, nullptr, nullptr,
     zyliGammaFwd_32f_IP3R},
    {"zyliGammaInv_32f_C3R", false, false, Layout::kC3, false, zyliGammaInv_32f_C3R},
    {"zyliGammaInv_32f_C3IR", false, false, Layout::kC3, true, nullptr, zyliGammaInv_32f_C3IR},
    {"zyliGammaInv_32f_AC4R", false, true, Layout::kAC4, false, zyliGammaInv_32f_AC4R},
    {"zyliGammaInv_32f_AC4IR", false, true, Layout::kAC4, true, nullptr, zyliGammaInv_32f_AC4IR},
    {"zyliGammaInv_32f_P3R", false, true, Layout::kP3, false, nullptr, nullptr, zyliGammaInv_32f_P3R},
    {"zyliGammaInv_32f_IP3R", false, true, Layout::kP3, true, nullptr, nullptr, nullptr,
     zyliGammaInv_32f_IP3R},
};

// The result for one value v.
float Reference(const Fn& f, float v, float lo, float hi) {
  // The subtractions are in float for both precisions; inDouble changes only what follows. The
  // reciprocal is taken first and then multiplied, because x / range can differ from x * (1 /
  // range) in the last bit and results are compared by bits.
  const float range = hi - lo;
  const float x = v - lo;
  const float rf = 1.0f / range;
  const double rd = 1.0 / static_cast<double>(range);
  float segment;
  if (f.forward) {
    bool linear;
    float xn;
    if (f.inDouble) {
      // The knee is tested on d before it is rounded to float, and against the float constant
      // widened to double. Testing xn instead could put a value right at the knee on the other
      // segment.
      const double d = rd * static_cast<double>(x);
      xn = static_cast<float>(d);
      linear = d < static_cast<double>(0.018f);
    } else {
      xn = x * rf;
      linear = xn < 0.018f;
    }
    // The linear segment needs no normalising, since the range would cancel out: for 0..255 and v
    // = 4, xn is about 0.0157, below the knee, and 4.5 * 4 = 18. Values below rangeMin are
    // negative here and so are linear too, which keeps negative bases away from Pow. A NaN fails
    // the comparison and goes through Pow.
    segment = linear ? 4.5f * x : range * (1.099f * Pow(xn, 0.45f) - 0.099f);
  } else {
    bool linear;
    float t;
    if (f.inDouble) {
      const double d = rd * static_cast<double>(x);
      // The whole sum and product stay in double and are rounded once, at the end. The float
      // branch rounds after each step, so the two can differ in the last bit.
      t = static_cast<float>(static_cast<double>(0.9099181f) * (static_cast<double>(0.099f) + d));
      linear = d < static_cast<double>(0.0812f);
    } else {
      t = 0.9099181f * (0.099f + rf * x);
      // The knee applies to the normalised value, not to t, which has already been shifted and
      // scaled for the power.
      linear = rf * x < 0.0812f;
    }
    // The constants invert the forward ones: 0.22222222 is 1 / 4.5 and 2.2222223 is 1 / 0.45. For
    // 0..255 and v = 18 the normalised value is about 0.0706, below 0.0812, so the result is 18 /
    // 4.5 = 4.
    segment = linear ? x * 0.22222222f : range * Pow(t, 2.2222223f);
  }
  // The three-channel and planar forms add rangeMin by the constant addition, which copies the
  // bits for a constant equal to zero; the four-channel forms add it themselves.
  if (f.layout != Layout::kAC4 && lo == 0.0f) return segment;
  // With rangeMin 0 this addition still matters for the four-channel forms: it turns a segment of
  // -0 into +0, which SameBits tells apart.
  return lo + segment;
}

Shape ShapeOf(Layout l) { return l == Layout::kC3 ? Shape::C3 : l == Layout::kAC4 ? Shape::AC4 : Shape::P3; }

// The in-place forms receive only dst, so for them the caller must have put the input values
// there; src is then ignored.
Status Call(const Fn& f, Image& src, Image& dst, ImageSize size, float lo, float hi) {
  if (f.pixels) return f.pixels(src.First<const float>(), src.step(), dst.First<float>(), dst.step(), size, lo, hi);
  if (f.pixelsInPlace) return f.pixelsInPlace(dst.First<float>(), dst.step(), size, lo, hi);
  if (f.planes) return f.planes(src.ConstPlanes<float>(), src.step(), dst.Planes<float>(), dst.step(), size, lo, hi);
  return f.planesInPlace(dst.Planes<float>(), dst.step(), size, lo, hi);
}

// e counts floats from the start of the row, not pixels, so channel c of pixel x in a C3 row is e
// = 3 * x + c. Copying the bytes puts no alignment demand on the row's address.
float Get(const Plane& p, int y, int e) {
  float v;
  std::memcpy(&v, p.Row(y) + 4 * e, 4);
  return v;
}
void Put(Plane& p, int y, int e, float v) { std::memcpy(p.Row(y) + 4 * e, &v, 4); }

// Stricter than ==, as +0 and -0 differ, and looser for NaNs, where any two match whatever their
// payload.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, 4) == 0 || (std::isnan(a) && std::isnan(b)); }

// Runs f on an image of the given values (generator gen(plane, y, e)) and checks every element.
template <class Gen>
void RunAndCheck(const Fn& f, int width, int height, const Geometry& g, float lo, float hi, Gen gen) {
  SCOPED_TRACE(std::string(f.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
               " range " + std::to_string(lo) + ".." + std::to_string(hi) + " " + Describe(g));
  const Shape shape = ShapeOf(f.layout);
  Image src(shape, 4, width, height, g), dst(shape, 4, width, height, g);
  src.Fill(1);
  dst.Fill(2);
  // The image that holds the input: for in-place forms the destination is also the source.
  Image& in = f.inPlace ? dst : src;
  // Floats per row of one plane: a width of 5 gives 15 for C3, 20 for AC4 and 5 for each plane of
  // P3.
  const int perRow = width * (f.layout == Layout::kC3 ? 3 : f.layout == Layout::kAC4 ? 4 : 1);
  std::vector<float> before, alpha;
  for (int k = 0; k < in.PlaneCount(); ++k) {
    for (int y = 0; y < height; ++y) {
      for (int e = 0; e < perRow; ++e) {
        if (f.layout == Layout::kAC4 && e % 4 == 3) {
          // The expected alpha is what the destination held before the call, even for forms with a
          // separate source. The source's alpha keeps its own fill, so an export that copied alpha
          // across would be caught wherever the two fills differ.
          alpha.push_back(Get(dst.plane(k), y, e));
          continue;
        }
        const float v = gen(k, y, e);
        Put(in.plane(k), y, e, v);
        // The inputs are kept apart because an in-place call overwrites them. They are stored in
        // plane, row, element order without alpha, and the checking loop below must walk in the
        // same order.
        before.push_back(v);
      }
    }
  }
  // Marking comes after the inputs are written and before the call, so that the checks below
  // concern only what the export changed.
  src.Mark();
  dst.Mark();
  ASSERT_EQ(Call(f, src, dst, {width, height}, lo, hi), StatusOk);
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  if (!f.inPlace) EXPECT_TRUE(src.Unchanged());
  // Separate positions in before and alpha; each element advances just one of them.
  size_t i = 0, a = 0;
  int bad = 0;
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    for (int y = 0; y < height; ++y) {
      for (int e = 0; e < perRow; ++e) {
        const float got = Get(dst.plane(k), y, e);
        const bool isAlpha = f.layout == Layout::kAC4 && e % 4 == 3;
        const float v = isAlpha ? 0 : before[i++];
        const float want = isAlpha ? alpha[a++] : Reference(f, v, lo, hi);
        // bad is raised only on a mismatch, and at most five are reported per image, so one broken
        // export does not flood the log.
        if (!SameBits(got, want) && ++bad <= 5) {
          ADD_FAILURE() << "plane " << k << " row " << y << " element " << e << ": " << v
                        << " gives " << got << ", want " << want;
        }
      }
    }
  }
}

// The generator lives outside ForEachTarget and is not reseeded, so each target continues the
// sequence and is tested on other values than the one before.
TEST(GammaFloat, RandomValuesMatchTheRules) {
  std::mt19937 rng(5);
  // Zero rangeMin takes the path without an addition, the others the path with one. In 100..100.5
  // the subtraction leaves few significant bits, which makes differences in rounding order easier
  // to see.
  const struct {
    float lo, hi;
  } ranges[] = {{0, 1}, {0, 255}, {-3.5f, 12}, {100, 100.5f}};
  const Geometry geometries[] = {{}, {12, 4, false, Flush::kStart}, {1, 3, false, Flush::kEnd}};
  ForEachTarget([&](int64_t) {
    for (const Fn& f : kFns) {
      for (const auto& r : ranges) {
        // A tenth of the range is added on both sides: 0..255 draws from -25.5 to 280.5.
        std::uniform_real_distribution<float> values(r.lo - (r.hi - r.lo) * 0.1f, r.hi + (r.hi - r.lo) * 0.1f);
        for (const int w : {1, 5, 127, 128, 129, 300}) {
          // The remainder of the width picks the geometry: 129 and 300 use the default one, 1 and
          // 127 the second, 5 and 128 the third.
          RunAndCheck(f, w, 2, geometries[w % 3], r.lo, r.hi, [&](int, int, int) {
            // Mostly spread values, some near the knees.
            const unsigned pick = rng() % 8;
            if (pick == 0) return r.lo + (r.hi - r.lo) * (0.018f + (rng() % 64 - 32) * 1e-6f);
            if (pick == 1) return r.lo + (r.hi - r.lo) * (0.0812f + (rng() % 64 - 32) * 1e-6f);
            return values(rng);
          });
        }
      }
    }
  });
}

TEST(GammaFloat, EdgeValues) {
  struct Case {
    const char* what;
    float lo, hi, v;
    bool forwardOnly, inverseOnly;
    float want;
  };
  // The expected values are worked by hand and do not use Reference. At rangeMin the offset is 0,
  // the linear segment gives 0, and adding rangeMin restores it. Full scale forward is 1.099 * 1 -
  // 0.099 = 1.
  const std::vector<Case> cases = {
      {"rangeMin stays rangeMin", -2, 5, -2, false, false, -2},
      {"rangeMin 0 stays 0", 0, 1, 0, false, false, 0},
      {"forward 4 of 255 is 18", 0, 255, 4, true, false, 18},
      {"inverse 18 of 255 is 4", 0, 255, 18, false, true, 4},
      {"full scale", 0, 1, 1, false, false, 1},
  };
  for (const Fn& f : kFns) {
    for (const auto& c : cases) {
      if ((c.forwardOnly && !f.forward) || (c.inverseOnly && f.forward)) continue;
      const Shape shape = ShapeOf(f.layout);
      Image src(shape, 4, 1, 1), dst(shape, 4, 1, 1);
      for (int k = 0; k < src.PlaneCount(); ++k) {
        for (int e = 0; e < (f.layout == Layout::kP3 ? 1 : 3); ++e) {
          Put(src.plane(k), 0, e, c.v);
          // Both images get the value, so the input is in place whichever of them Call reads. The
          // loop stops before alpha.
          Put(dst.plane(k), 0, e, c.v);
        }
      }
      ASSERT_EQ(Call(f, src, dst, {1, 1}, c.lo, c.hi), StatusOk) << f.name;
      for (int k = 0; k < dst.PlaneCount(); ++k) {
        for (int e = 0; e < (f.layout == Layout::kP3 ? 1 : 3); ++e) {
          // The tolerance is relative, so an expected 0 allows no deviation at all.
          EXPECT_NEAR(Get(dst.plane(k), 0, e), c.want, std::fabs(c.want) * 1e-6f) << f.name << ": " << c.what;
        }
      }
      // These cases stay on the linear segment and must be exact. Full scale goes through the
      // power and is held only to the tolerance above.
      if (c.want == 18 || c.want == 4 || c.v == c.lo) {
        EXPECT_EQ(Get(dst.plane(0), 0, 0), c.want) << f.name << ": " << c.what << " exactly";
      }
    }
  }
  // A NaN value gives NaN.
  float v[3] = {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.25f};
  ASSERT_EQ(zyliGammaFwd_32f_C3IR(v, 12, {1, 1}, 0, 1), StatusOk);
  EXPECT_TRUE(std::isnan(v[0]));
}

// Not-in-place on one buffer equals the in-place form wherever both normalise with the same
// precision (every pair but the forward four-channel one).
TEST(GammaFloat, DestinationEqualToSourceConvertsInPlace) {
  std::mt19937 rng(9);
  // For the pair with same false only the two status values are checked, because float and double
  // normalisation may give different bits.
  const struct {
    Status(ZYL_CALL* outOfPlace)(const float*, int, float*, int, ImageSize, float, float);
    Status(ZYL_CALL* inPlace)(float*, int, ImageSize, float, float);
    int channels;
    bool same;
  } pairs[] = {{zyliGammaFwd_32f_C3R, zyliGammaFwd_32f_C3IR, 3, true},
               {zyliGammaInv_32f_C3R, zyliGammaInv_32f_C3IR, 3, true},
               {zyliGammaInv_32f_AC4R, zyliGammaInv_32f_AC4IR, 4, true},
               {zyliGammaFwd_32f_AC4R, zyliGammaFwd_32f_AC4IR, 4, false}};
  for (const auto& p : pairs) {
    const int w = 200, h = 2, n = p.channels * w * h;
    std::vector<float> a(n);
    for (auto& v : a) v = static_cast<float>(rng() % 100000) / 100000.0f * 3.0f;
    // The copy must be taken before the first call, which overwrites a. It includes the fourth
    // channel, so the comparison covers alpha as well.
    std::vector<float> b = a;
    ASSERT_EQ(p.outOfPlace(a.data(), 4 * p.channels * w, a.data(), 4 * p.channels * w, {w, h}, 0, 3), StatusOk);
    ASSERT_EQ(p.inPlace(b.data(), 4 * p.channels * w, {w, h}, 0, 3), StatusOk);
    if (p.same) {
      EXPECT_EQ(0, std::memcmp(a.data(), b.data(), 4 * a.size()));
    }
  }
  std::vector<float> planes[3];
  for (auto& pl : planes) {
    // 300 floats are three rows of 100 with no padding, hence the step of 400 bytes below.
    pl.resize(300);
    for (auto& v : pl) v = static_cast<float>(rng() % 1000) / 999.0f;
  }
  for (const bool forward : {true, false}) {
    std::vector<float> a[3] = {planes[0], planes[1], planes[2]}, b[3] = {planes[0], planes[1], planes[2]};
    float* pa[3] = {a[0].data(), a[1].data(), a[2].data()};
    float* pb[3] = {b[0].data(), b[1].data(), b[2].data()};
    // ca and pa hold the same addresses, which makes each source plane its own destination.
    const float* ca[3] = {pa[0], pa[1], pa[2]};
    ASSERT_EQ((forward ? zyliGammaFwd_32f_P3R : zyliGammaInv_32f_P3R)(ca, 400, pa, 400, {100, 3}, 0, 1), StatusOk);
    ASSERT_EQ((forward ? zyliGammaFwd_32f_IP3R : zyliGammaInv_32f_IP3R)(pb, 400, {100, 3}, 0, 1), StatusOk);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]);
  }
}

TEST(GammaFloatChecks, OrderOfChecks) {
  struct Case {
    Change change;
    float lo, hi;
    Status expected;
  };
  // A NaN bound is expected to pass the range check, so that check must reject on a comparison
  // that is false for NaN, such as hi <= lo.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Rows with two faults show which check wins: the range before null pointers, null pointers
  // before the size, and the size before the steps. 0 and -0 compare equal, so that range counts
  // as empty.
  const std::vector<Case> cases = {
      // The range comes before every pointer and size test.
      {Change().NullSrc().NullDst().Width(0), 1, 1, StatusValueRangeError},
      {Change().NullDst(), 2, 1, StatusValueRangeError},
      {Change().NullDstPlane(0).Height(0), 0, -0.0f, StatusValueRangeError},
      {Change(), nan, 1, StatusOk},
      {Change().NullSrc().Width(0), 0, 1, StatusNullPointerError},
      {Change().NullDst().Width(0), 0, 1, StatusNullPointerError},
      {Change().NullSrcPlane(2).Width(0), 0, 1, StatusNullPointerError},
      {Change().NullDstPlane(1).Width(0), 0, 1, StatusNullPointerError},
      {Change().Width(0).DstStep(-4), 0, 1, StatusSizeError},
      {Change().Height(-1), 0, 1, StatusSizeError},
      {Change().SrcStep(0), 0, 1, StatusStepError},
      {Change().DstStep(-48), 0, 1, StatusStepError},
      {Change(), 0, 1, StatusOk},
  };
  for (const Fn& f : kFns) {
    SCOPED_TRACE(f.name);
    for (const auto& c : cases) {
      const std::string what = c.change.Describe();
      // Cases are filtered by the words in their description: in-place forms have no source to
      // break, and pixel-order forms no plane array. Rewording Describe would change which cases
      // run.
      if (f.inPlace && what.find("source") != std::string::npos) continue;
      if (f.layout != Layout::kP3 && what.find("plane") != std::string::npos) continue;
      Image src(ShapeOf(f.layout), 4, 4, 2), dst(ShapeOf(f.layout), 4, 4, 2);
      ExpectCheck(
          src, dst,
          [&](const CallArgs& a) -> Status {
            // The arguments come from CallArgs and not through Call, since they carry the change
            // under test. One step serves all planes.
            const auto* s = static_cast<const float*>(a.src[0]);
            auto* d = static_cast<float*>(a.dst[0]);
            if (f.pixels) return f.pixels(s, a.srcStep[0], d, a.dstStep[0], a.size, c.lo, c.hi);
            if (f.pixelsInPlace) return f.pixelsInPlace(d, a.dstStep[0], a.size, c.lo, c.hi);
            const auto* sp = reinterpret_cast<const float* const*>(a.SrcPlanes());
            auto* dp = reinterpret_cast<float* const*>(a.DstPlanes());
            if (f.planes) return f.planes(sp, a.srcStep[0], dp, a.dstStep[0], a.size, c.lo, c.hi);
            return f.planesInPlace(dp, a.dstStep[0], a.size, c.lo, c.hi);
          },
          c.change, c.expected, {4, 2});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Guarded sweep.

void SweepFn(const char* name, const SweepGeometry& g) {
  // The name must equal a row's name exactly; with no match the loop ends without running
  // anything.
  for (const Fn& f : kFns) {
    if (std::string(f.name) != name) continue;
    const Shape shape = ShapeOf(f.layout);
    Image src(shape, 4, g.width, g.height, g.For(4)), dst(shape, 4, g.width, g.height, g.For(4));
    if (f.inPlace) {
      // With no separate source, the destination is the only image handed over to be guarded.
      ExpectSwept({}, {&dst}, g, [&] { return Call(f, src, dst, g.size(), -1, 2); });
    } else {
      ExpectSwept({&src}, {&dst}, g, [&] { return Call(f, src, dst, g.size(), -1, 2); });
    }
  }
}

// The function's own name is turned into the string that SweepFn looks up, so the registration and
// the table row cannot drift apart unnoticed by spelling one of them differently here.
#define ZYL_GAMMA_FLOAT_SWEEP(fn) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepFn(#fn, g); })
// Each row of kFns has its line here; a new row needs one too, as the table itself registers
// nothing.
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_C3R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_C3IR);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_AC4R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_AC4IR);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_P3R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaFwd_32f_IP3R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_C3R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_C3IR);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_AC4R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_AC4IR);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_P3R);
ZYL_GAMMA_FLOAT_SWEEP(zyliGammaInv_32f_IP3R);

}  // namespace
}  // namespace zyl::test
