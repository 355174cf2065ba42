// Colour twist, all twenty-five functions: every layout and element type against a reference
// written from the formula (random matrices and rows, special float values), in-place equal to
// out-of-place, the float image's contiguous and row-wise runs, the documented values, the
// rounding mode of the integer forms under every caller mode (with MXCSR given back), argument
// checks in order, and the guarded sweep of each export.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/pixels.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

using Matrix = float[3][4];

// ---------------------------------------------------------------------------------------------
// Reference: d_i = (t[i][3] + t[i][0]·s0) + (t[i][1]·s1 + t[i][2]·s2) in float32; integer
// images clamp (upper bound first, NaN to the upper bound) and round to nearest, ties to even.

float TwistRef(const Matrix& t, int i, float s0, float s1, float s2) {
  // The grouping is part of the rule: float32 addition is not associative, so the offset joins
  // channel 0's product first, the products of channels 1 and 2 form a second sum, and only then
  // do the halves meet. Each operation rounds in the current MXCSR mode, so callers choose the
  // mode before calling.
  return (t[i][3] + t[i][0] * s0) + (t[i][1] * s1 + t[i][2] * s2);
}

// Ties to even without the rounding mode: floor, then the half decides.
int64_t NearestEven(double v) {
  // Floor plus a remainder in [0, 1) gives the same answer in every rounding mode. For 2.5 the
  // floor is 2, the remainder 0.5 and 2 is even, so 2 stays; 3.5 has floor 3, which is odd, so it
  // becomes 4. For -0.5 the floor is -1, odd in two's complement as well, so the result is 0.
  const double f = std::floor(v);
  const double frac = v - f;
  int64_t n = static_cast<int64_t>(f);
  if (frac > 0.5 || (frac == 0.5 && (n & 1) != 0)) ++n;
  return n;
}

// Turns one float32 result into an element: floats pass through untouched, integers are clamped
// first and rounded afterwards. Clamping first keeps the value within the element's range, so
// neither the cast in NearestEven nor the final cast can overflow.
template <typename T>
T ToElement(float d) {
  if constexpr (std::is_same_v<T, float>) {
    return d;
  } else {
    // The bounds of the 8-bit and 16-bit types have at most 16 significant bits, so they are exact
    // in float32 and the comparisons below are exact too.
    const float upper = static_cast<float>(std::numeric_limits<T>::max());
    const float lower = static_cast<float>(std::numeric_limits<T>::min());
    // NaN needs its own test because both comparisons are false for it; without the test it would
    // reach the integer cast in NearestEven, where the conversion is undefined.
    if (std::isnan(d) || d > upper) return std::numeric_limits<T>::max();
    if (d < lower) return std::numeric_limits<T>::min();
    return static_cast<T>(NearestEven(d));
  }
}

// Expected channels 0..2 of every pixel.
template <typename T>
Pixels<T> Reference(const Matrix& t, const Pixels<T>& in) {
  // RunTwist passes its result through CanonicalNaNs as well, so both sides of a comparison have
  // had the same NaN treatment. Dropping it on one side would leave the comparison depending on
  // which NaN each computation produced.
  return CanonicalNaNs(MapPixels<T>(in, 3, [&](int, int, const T* p, T* out) {
    // Widening is exact for the 8-bit and 16-bit types, since float32 holds 24 significant bits.
    // Only channels 0 to 2 are read, so an AC4 input's fourth channel has no influence on the
    // expected pixels.
    const float s0 = static_cast<float>(p[0]), s1 = static_cast<float>(p[1]),
                s2 = static_cast<float>(p[2]);
    for (int i = 0; i < 3; ++i) out[i] = ToElement<T>(TwistRef(t, i, s0, s1, s2));
  }));
}

// ---------------------------------------------------------------------------------------------
// The functions

template <typename T>
using PixelFn = Status(ZYL_CALL*)(const T*, int, T*, int, ImageSize, const float[3][4]);
// The float[3][4] parameter is adjusted to a pointer to rows of four floats. That is why
// TwistFn::Call can take `const float (*t)[4]` and why the argument checks can pass a null matrix.
template <typename T>
using PixelInPlaceFn = Status(ZYL_CALL*)(T*, int, ImageSize, const float[3][4]);
// The planar forms take an array of plane pointers but a single step for each side, so all three
// planes of a side must share one row distance.
template <typename T>
using PlaneFn = Status(ZYL_CALL*)(const T* const*, int, T* const*, int, ImageSize,
                                  const float[3][4]);
template <typename T>
using PlaneInPlaceFn = Status(ZYL_CALL*)(T* const*, int, ImageSize, const float[3][4]);

// One export together with its pixel layout. Exactly one of the four pointers is set, as MakeFns
// does, and which one it is decides both the signature used and whether the call works in place.
// The tests loop over these entries rather than over the exports themselves.
template <typename T>
struct TwistFn {
  const char* name;
  Shape shape;  // C3, AC4 or P3
  PixelFn<T> pixel = nullptr;
  PixelInPlaceFn<T> pixelInPlace = nullptr;
  PlaneFn<T> planes = nullptr;
  PlaneInPlaceFn<T> planesInPlace = nullptr;

  // Tells callers where the input has to go: an in-place export reads its pixels from the
  // destination image, so RunTwist and ExpectFloatState pack the input there.
  bool InPlace() const { return pixelInPlace != nullptr || planesInPlace != nullptr; }
  // The call on `src` and `dst` (in place: on `dst` alone) with the given steps.
  Status Call(Image& src, Image& dst, int srcStep, int dstStep, ImageSize size,
              const float (*t)[4]) const {
    // The first pointer that is set wins. The in-place branches ignore `src` and `srcStep`, and
    // the last return assumes planesInPlace is set because the other three were null.
    if (pixel) return pixel(src.First<const T>(), srcStep, dst.First<T>(), dstStep, size, t);
    if (pixelInPlace) return pixelInPlace(dst.First<T>(), dstStep, size, t);
    if (planes) {
      return planes(src.Planes<const T>(), srcStep, dst.Planes<T>(), dstStep, size, t);
    }
    return planesInPlace(dst.Planes<T>(), dstStep, size, t);
  }
};

// The order of the six entries is relied on elsewhere: each even index is an out-of-place form and
// the next odd index is the in-place form of the same layout. ExpectInPlaceEqualsOutOfPlace walks
// these pairs, and other tests pick entries 0 (C3R) and 3 (AC4IR) by number.
template <typename T>
std::vector<TwistFn<T>> MakeFns(PixelFn<T> c3, PixelInPlaceFn<T> c3i, PixelFn<T> ac4,
                                PixelInPlaceFn<T> ac4i, PlaneFn<T> p3, PlaneInPlaceFn<T> ip3) {
  std::vector<TwistFn<T>> f(6);
  // Aggregate initialisation leaves the pointers not listed at their nullptr defaults, so the
  // position of the function in the braces selects its signature. The explicit nullptrs before it
  // only skip earlier members.
  f[0] = {"C3R", Shape::C3, c3};
  f[1] = {"C3IR", Shape::C3, nullptr, c3i};
  f[2] = {"AC4R", Shape::AC4, ac4};
  f[3] = {"AC4IR", Shape::AC4, nullptr, ac4i};
  f[4] = {"P3R", Shape::P3, nullptr, nullptr, p3};
  f[5] = {"IP3R", Shape::P3, nullptr, nullptr, nullptr, ip3};
  return f;
}

const std::vector<TwistFn<uint8_t>> kFns8 = MakeFns<uint8_t>(
    zyliColorTwist32f_8u_C3R, zyliColorTwist32f_8u_C3IR, zyliColorTwist32f_8u_AC4R,
    zyliColorTwist32f_8u_AC4IR, zyliColorTwist32f_8u_P3R, zyliColorTwist32f_8u_IP3R);
const std::vector<TwistFn<uint16_t>> kFns16u = MakeFns<uint16_t>(
    zyliColorTwist32f_16u_C3R, zyliColorTwist32f_16u_C3IR, zyliColorTwist32f_16u_AC4R,
    zyliColorTwist32f_16u_AC4IR, zyliColorTwist32f_16u_P3R, zyliColorTwist32f_16u_IP3R);
const std::vector<TwistFn<int16_t>> kFns16s = MakeFns<int16_t>(
    zyliColorTwist32f_16s_C3R, zyliColorTwist32f_16s_C3IR, zyliColorTwist32f_16s_AC4R,
    zyliColorTwist32f_16s_AC4IR, zyliColorTwist32f_16s_P3R, zyliColorTwist32f_16s_IP3R);
const std::vector<TwistFn<float>> kFns32f =
    MakeFns<float>(zyliColorTwist_32f_C3R, zyliColorTwist_32f_C3IR, zyliColorTwist_32f_AC4R,
                   zyliColorTwist_32f_AC4IR, zyliColorTwist_32f_P3R, zyliColorTwist_32f_IP3R);

// Runs a function on guarded images laid out by `g` with `in` (3 channels, or 4 for AC4 whose
// channel 3 then is the destination's before the call) and returns every channel of the result.
// Checks the status, that the source is unchanged, that nothing outside the destination rows
// changed, and that an AC4 destination kept channel 3.
template <typename T>
Pixels<T> RunTwist(const TwistFn<T>& f, const Pixels<T>& in, const float (*t)[4],
                   const Geometry& g = {}, uint32_t seed = 1) {
  Image src(f.shape, sizeof(T), in.width, in.height, g);
  Image dst(f.shape, sizeof(T), in.width, in.height, g);
  // Both images are filled before Pack writes the input over one of them. The two seeds differ, so
  // source and destination start from different fillings and a destination left unwritten is
  // unlikely to pass for a result.
  src.FillSource(seed);
  dst.FillSource(seed + 17);
  Pack(in, f.InPlace() ? dst : src);
  // Mark comes after all filling and packing, because the checks after the call compare against
  // the state recorded here. Marking earlier would make the test's own writes look like changes
  // made by the function.
  src.Mark();
  dst.Mark();
  EXPECT_EQ(f.Call(src, dst, src.step(), dst.step(), {in.width, in.height}, t), StatusOk) << f.name;
  EXPECT_TRUE(src.Unchanged()) << f.name;
  EXPECT_TRUE(dst.OutsideRowsUnchanged()) << f.name;
  // The twist computes three channels only, so the fourth channel of an AC4 destination must still
  // hold what it held before the call. Out of place that is the destination's filling, in place it
  // is channel 3 of `in`.
  if (f.shape == Shape::AC4) {
    EXPECT_TRUE(dst.ChannelKept(3)) << f.name;
  }
  return CanonicalNaNs(Unpack<T>(dst));
}

// Random matrices: weights in [-2, 2), offsets in [-range/4, range/2).
void RandomMatrix(Matrix& t, uint32_t seed, float range) {
  // A linear congruential generator in unsigned arithmetic, where wrapping modulo 2^32 is well
  // defined. The same seed gives the same matrix, so a failing case can be repeated from the seed
  // alone.
  uint32_t s = seed * 747796405u + 2891336453u;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves a 24-bit integer, which float32 holds exactly, and dividing
    // by 2^24 is exact too. The result therefore lies in [0, 1) and can never round up to 1.
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  for (auto& row : t) {
    for (int j = 0; j < 3; ++j) row[j] = -2.0f + 4.0f * next();
    // The offset scales with the element's range so that it matters next to the products. For
    // 8-bit data, with range 255, it runs from -63.75 to just under 127.5.
    row[3] = range * (-0.25f + 0.75f * next());
  }
}

template <typename T>
Pixels<T> RandomTwistInput(int width, int height, int channels, uint32_t seed) {
  if constexpr (std::is_same_v<T, float>) {
    return RandomFloatPixels(width, height, channels, seed, -10.0f, 10.0f);
  } else {
    return RandomPixels<T>(width, height, channels, seed);
  }
}

template <typename T>
float RangeOf() {
  // For 8-bit data, three weights near 2 on channels of 255 approach 1530, and weights of -2 reach
  // -1530, so random matrices can push results past both clamps as well as inside the range.
  return std::is_same_v<T, float> ? 4.0f : static_cast<float>(std::numeric_limits<T>::max());
}

template <typename T>
void ExpectRandomRows(const std::vector<TwistFn<T>>& fns) {
  for (const TwistFn<T>& f : fns) {
    // Every width from 1 to 20 is tried, then 27, 34 and so on up to 69. The small steps cover
    // each short row length; the step of 7 keeps changing the remainder left after whole vectors.
    for (int width = 1; width <= 70; width += (width < 20 ? 1 : 7)) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      Matrix t;
      // The width also seeds the matrix and the pixels, so the width in the trace message is
      // enough to reproduce a failing case.
      RandomMatrix(t, width, RangeOf<T>());
      const Pixels<T> in = RandomTwistInput<T>(width, 2, f.shape == Shape::AC4 ? 4 : 3, width);
      EXPECT_TRUE(SamePixels(RunTwist(f, in, t), Reference(t, in), in));
    }
  }
}

class ColorTwist : public PerTarget {};

TEST_P(ColorTwist, RandomRows8u) { ExpectRandomRows(kFns8); }
TEST_P(ColorTwist, RandomRows16u) { ExpectRandomRows(kFns16u); }
TEST_P(ColorTwist, RandomRows16s) { ExpectRandomRows(kFns16s); }
TEST_P(ColorTwist, RandomRows32fWithSpecialValues) { ExpectRandomRows(kFns32f); }

// In place gives the same pixels as out of place.
template <typename T>
void ExpectInPlaceEqualsOutOfPlace(const std::vector<TwistFn<T>>& fns) {
  Matrix t;
  RandomMatrix(t, 99, RangeOf<T>());
  // Steps through the pairs laid down by MakeFns: `k` is the out-of-place form and `k + 1` its
  // in-place counterpart. Both receive the same `in` and matrix, so any difference comes from the
  // function having overwritten its own input.
  for (std::size_t k = 0; k + 1 < fns.size(); k += 2) {
    const Pixels<T> in = RandomTwistInput<T>(45, 3, fns[k].shape == Shape::AC4 ? 4 : 3, 5);
    // Channel 3 of an AC4 destination is the destination's own: compare channels 0..2.
    EXPECT_TRUE(SamePixels(ChannelRange(RunTwist(fns[k + 1], in, t), 0, 3),
                           ChannelRange(RunTwist(fns[k], in, t), 0, 3), in))
        << fns[k + 1].name;
  }
}

TEST_P(ColorTwist, InPlaceEqualsOutOfPlace) {
  ExpectInPlaceEqualsOutOfPlace(kFns8);
  ExpectInPlaceEqualsOutOfPlace(kFns16u);
  ExpectInPlaceEqualsOutOfPlace(kFns16s);
  ExpectInPlaceEqualsOutOfPlace(kFns32f);
}

// The float three-channel twist: one contiguous run or rows with gaps, below and above 34992
// floats, odd steps: the same bytes.
TEST_P(ColorTwist, FloatRunsAndRowsGiveTheSameBytes) {
  Matrix t;
  RandomMatrix(t, 3, 4.0f);
  // With three channels and 70 rows, width 37 gives 7770 floats and width 200 gives 42000, one on
  // each side of 34992. Changing the height or the widths can move both cases to the same side.
  for (const int width : {37, 200}) {
    const Pixels<float> in = RandomTwistInput<float>(width, 70, 3, width);
    const Pixels<float> want = Reference(t, in);
    // Rows touching (one run), with gaps, and with an odd step that leaves every other row off
    // float alignment.
    for (const Geometry& g :
         {Geometry{0, 0, false, Flush::kEnd}, Geometry{4, 0, false, Flush::kStart},
          Geometry{3, 1, false, Flush::kEnd}}) {
      // The expected image is computed once per width, without regard to layout, so agreeing with
      // it under each geometry also shows that the geometries agree with one another.
      EXPECT_TRUE(SamePixels(RunTwist(kFns32f[0], in, t, g), want, in))
          << width << " " << Describe(g);
    }
  }
}

// Planes anywhere, even in one buffer in any order, with one step for all planes of a side.
TEST_P(ColorTwist, PlanesInOneBuffer) {
  // A row of all three planes takes 3 * 19 = 57 floats and the step is 236 bytes, or 59 floats,
  // leaving a gap of two. The step must stay a multiple of 4 because the test turns it into a
  // float index.
  const int width = 19, height = 3, step = 3 * width * 4 + 8;
  std::vector<float> buffer(static_cast<std::size_t>(step) * height / 4 + 8, 5.0f);
  float* base = buffer.data();
  // Row y of plane k at base + y·step bytes + an offset: planes in the order 2, 0, 1.
  float* planes[3] = {base + width, base + 2 * width, base};
  const Pixels<float> in = RandomTwistInput<float>(width, height, 3, 8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // `y * step / 4` multiplies first, giving 59 floats per row. Row 1 of plane 2 thus starts at
      // float 59 of the buffer and row 1 of plane 0 at float 78.
      for (int k = 0; k < 3; ++k) planes[k][y * step / 4 + x] = in.At(x, y)[k];
    }
  }
  Matrix t;
  RandomMatrix(t, 4, 4.0f);
  // The rows of the planes follow each other directly, so writing past the 19 floats of plane 2's
  // row would land in plane 0's row, and from there in plane 1's.
  ASSERT_EQ(zyliColorTwist_32f_IP3R(planes, step, {width, height}, t), StatusOk);
  const Pixels<float> want = Reference(t, in);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < 3; ++k) {
        // Comparing bytes rather than values also tells -0 from +0, which `==` would treat as
        // equal.
        EXPECT_EQ(0, std::memcmp(&planes[k][y * step / 4 + x], &want.At(x, y)[k], 4));
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Documented values

TEST_P(ColorTwist, FloatIdentityAndOffsets) {
  const float inf = std::numeric_limits<float>::infinity();
  // Even with an identity matrix the zero terms take part. For a channel 0 of -0, the offset 0
  // plus -0 is +0, so the sign is lost; an infinite channel 0 gives 0 * inf = NaN in outputs 1 and
  // 2, while output 0 stays infinite.
  const Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  Pixels<float> in(6, 1, 3);
  const float values[6][3] = {{0.5f, -2, 3e10f}, {-0.0f, 1, 2}, {inf, 1, 2},
                              {1, 2, 3},         {4, 5, 6},     {7, 8, 9}};
  for (int x = 0; x < 6; ++x) std::memcpy(in.At(x, 0), values[x], sizeof(values[x]));
  for (const auto& f : kFns32f) {
    const Pixels<float> out = RunTwist(f, in, identity);
    EXPECT_EQ(std::memcmp(out.At(0, 0), values[0], 12), 0) << f.name;
    EXPECT_FALSE(std::signbit(out.At(1, 0)[0])) << f.name << ": -0 becomes +0";
    EXPECT_EQ(out.At(2, 0)[0], inf) << f.name;
    EXPECT_TRUE(std::isnan(out.At(2, 0)[1]) && std::isnan(out.At(2, 0)[2])) << f.name;
  }
  const Matrix shift = {{0, 0, 0, 0.5f}, {1, 0, 0, 0}, {0, 0, 0, -1}};
  const Pixels<float> out = RunTwist(kFns32f[0], in, shift);
  // Pixel 3 holds 1, 2, 3. Rows 0 and 2 of `shift` have only an offset, so they give 0.5 and -1
  // whatever the pixel, and row 1 copies channel 0, giving 1.
  EXPECT_EQ(out.At(3, 0)[0], 0.5f);
  EXPECT_EQ(out.At(3, 0)[1], 1.0f);
  EXPECT_EQ(out.At(3, 0)[2], -1.0f);
  // Channel 3 holding 7 stays 7 (in place; RunTwist checks every AC4 destination's channel 3).
  const Pixels<float> alpha = RunTwist(kFns32f[3], Pixels<float>(9, 2, 4, 7.0f), shift);
  for (std::size_t p = 0; p < alpha.PixelCount(); ++p) EXPECT_EQ(alpha.Pixel(p)[3], 7.0f);
}

TEST_P(ColorTwist, FourByFourTransformsAlphaToo) {
  // Unlike the 3x4 forms there is no constant offset: the fourth column multiplies the fourth
  // channel, and the fourth row writes it. A pixel 1, 2, 3, 4 becomes 1, 1, 7, 8.
  const float m[4][4] = {{1, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 2}};
  for (const int width : {1, 4, 5, 37}) {
    // One run (rows touching), 16-byte-aligned rows with gaps, rows off 16-byte alignment.
    for (const Geometry& g : {Geometry{}, Geometry{16, 0, false, Flush::kStart}, Geometry{4, 4}}) {
      Image src(Shape::C4, 4, width, 3, g), dst(Shape::C4, 4, width, 3, g);
      const Pixels<float> in = RandomFloatPixels(width, 3, 4, width);
      src.FillSource(1);
      dst.Fill(2);
      Pack(in, src);
      src.Mark();
      dst.Mark();
      ASSERT_EQ(zyliColorTwist_32f_C4R(src.First<float>(), src.step(), dst.First<float>(),
                                       dst.step(), {width, 3}, m),
                StatusOk);
      EXPECT_TRUE(src.Unchanged());
      EXPECT_TRUE(dst.OutsideRowsUnchanged());
      const Pixels<float> out = Unpack<float>(dst);
      const Pixels<float> want = MapPixels<float>(in, 4, [&](int, int, const float* p, float* o) {
        for (int i = 0; i < 4; ++i) {
          // The terms are added strictly from left to right, which differs from the paired sums in
          // TwistRef. Using one grouping for the other could change the last bit of a result.
          o[i] = ((m[i][0] * p[0] + m[i][1] * p[1]) + m[i][2] * p[2]) + m[i][3] * p[3];
        }
      });
      EXPECT_TRUE(SamePixels(CanonicalNaNs(out), CanonicalNaNs(want), in))
          << width << " " << Describe(g);
    }
  }
}

// Integer images: clamping before the conversion, NaN and infinities, ties to even, signed
// channels.
TEST_P(ColorTwist, IntegerClampingAndRounding) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Pixels<uint8_t> in8(5, 1, 3, 7);
  Pixels<uint8_t> ties(2, 1, 3, 0);
  ties.At(0, 0)[0] = 5;
  ties.At(1, 0)[0] = 7;
  // Row 0 halves channel 0, so 5 and 7 become the ties 2.5 and 3.5. The other rows are constants
  // beyond the two bounds: 300 clamps to 255 and -3 to 0.
  const Matrix half = {{0.5f, 0, 0, 0}, {0, 0, 0, 300}, {0, 0, 0, -3}};
  for (const uint32_t mode : kRoundingFields) {
    SCOPED_TRACE(RoundingName(mode));
    // The caller's mode is set around the calls to show that it has no effect. Rounding up would
    // turn 2.5 into 3, and rounding down would turn 3.5 into 3, so the expected pair 2 and 4 fits
    // nearest-even alone.
    MxcsrScope scope(mode);
    for (const auto& f : kFns8) {
      const Pixels<uint8_t> out = RunTwist(f, ties, half);
      EXPECT_EQ(out.At(0, 0)[0], 2) << f.name << ": 2.5 gives 2";
      EXPECT_EQ(out.At(1, 0)[0], 4) << f.name << ": 3.5 gives 4";
      EXPECT_EQ(out.At(0, 0)[1], 255) << f.name;
      EXPECT_EQ(out.At(0, 0)[2], 0) << f.name;
    }
  }
  // All channels of `in8` are 7, so infinity times 7 stays infinite and clamps to 255, negative
  // infinity clamps to 0, and NaN follows the upper-bound rule.
  const Matrix nanInf = {{nan, 0, 0, 0}, {inf, 0, 0, 0}, {0, 0, 0, -inf}};
  for (const auto& f : kFns8) {
    const Pixels<uint8_t> out = RunTwist(f, in8, nanInf);
    EXPECT_EQ(out.At(0, 0)[0], 255) << f.name;
    EXPECT_EQ(out.At(0, 0)[1], 255) << f.name;
    EXPECT_EQ(out.At(0, 0)[2], 0) << f.name;
  }
  const Pixels<uint16_t> zero16(5, 1, 3, 0);
  // These values show why the clamp precedes the rounding: 65535.6 would round to 65536 and -0.6
  // to -1, neither of which fits 16 unsigned bits. Clamped first, they give 65535 and 0.
  const Matrix near16 = {{0, 0, 0, 65535.6f}, {0, 0, 0, -0.6f}, {0, 0, 0, nan}};
  for (const auto& f : kFns16u) {
    const Pixels<uint16_t> out = RunTwist(f, zero16, near16);
    EXPECT_EQ(out.At(4, 0)[0], 65535) << f.name;
    EXPECT_EQ(out.At(4, 0)[1], 0) << f.name;
    EXPECT_EQ(out.At(4, 0)[2], 65535) << f.name;
  }
  Pixels<int16_t> signedIn(5, 1, 3);
  for (int x = 0; x < 5; ++x) {
    signedIn.At(x, 0)[0] = -5;
    signedIn.At(x, 0)[1] = -6;
    signedIn.At(x, 0)[2] = -7;
  }
  // The negative inputs must be widened as signed values: -5 + 10 is 5, while -6 and -7 pass
  // through unchanged. Read as unsigned, -5 would be 65531 and clamp to 32767.
  const Matrix offset = {{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const Matrix extremes = {{0, 0, 0, -40000}, {0, 0, 0, 40000}, {0, 0, 0, nan}};
  for (const auto& f : kFns16s) {
    const Pixels<int16_t> out = RunTwist(f, signedIn, offset);
    EXPECT_EQ(out.At(3, 0)[0], 5) << f.name;
    EXPECT_EQ(out.At(3, 0)[1], -6) << f.name;
    EXPECT_EQ(out.At(3, 0)[2], -7) << f.name;
    const Pixels<int16_t> ext = RunTwist(f, signedIn, extremes);
    EXPECT_EQ(ext.At(0, 0)[0], -32768) << f.name;
    EXPECT_EQ(ext.At(0, 0)[1], 32767) << f.name;
    EXPECT_EQ(ext.At(0, 0)[2], 32767) << f.name;
  }
}

// ---------------------------------------------------------------------------------------------
// The floating-point state: integer forms round to nearest under every caller mode and give the
// caller's whole MXCSR back when they changed it (flags raised during the call gone); in nearest
// mode they do not write it (control bits as they were). Float forms compute in the caller's
// mode and leave MXCSR's control bits alone. Flush-to-zero and denormals-are-zero stay set.

template <typename T>
void ExpectFloatState(const std::vector<TwistFn<T>>& fns) {
  Matrix t;
  RandomMatrix(t, 12, RangeOf<T>());
  for (const TwistFn<T>& f : fns) {
    const Pixels<T> in = RandomTwistInput<T>(29, 2, f.shape == Shape::AC4 ? 4 : 3, 21);
    // The reference does float arithmetic in the current mode, so the expected integer pixels have
    // to be computed here, before MxcsrScope changes it.
    const Pixels<T> nearest = Reference(t, in);  // computed in the default mode
    for (const uint32_t mode : kRoundingFields) {
      for (const uint32_t extra : {0u, kMxcsrFlushToZero | kMxcsrDenormalsAreZero}) {
        SCOPED_TRACE(std::string(f.name) + " " + RoundingName(mode) +
                     (extra != 0 ? " FTZ DAZ" : ""));
        MxcsrScope scope(mode, extra);
        Pixels<T> out;
        uint32_t before = 0, after = 0;
        Image src(f.shape, sizeof(T), in.width, in.height),
            dst(f.shape, sizeof(T), in.width, in.height);
        src.FillSource(3);
        dst.FillSource(4);
        Pack(in, f.InPlace() ? dst : src);
        // Float exports follow the caller's mode, so their reference is recomputed inside the
        // scope, with the same rounding and the same treatment of denormals as the call. Integer
        // exports must match the image computed in nearest mode.
        const Pixels<T> want = std::is_same_v<T, float> ? Reference(t, in) : nearest;
        // Building the images and the reference may have raised exception flags. They are cleared
        // just before the call, so that flags found afterwards come from the call itself.
        WriteMxcsr(ReadMxcsr() & ~kMxcsrFlags);  // no flags raised yet
        before = ReadMxcsr();
        const Status s = f.Call(src, dst, src.step(), dst.step(), {in.width, in.height}, t);
        // Read straight after the call, before unpacking or comparing can raise flags of their
        // own.
        after = ReadMxcsr();
        EXPECT_EQ(s, StatusOk);
        out = CanonicalNaNs(Unpack<T>(dst));
        EXPECT_TRUE(SamePixels(ChannelRange(out, 0, 3), want, in));
        // A rounding field of 0 means nearest. In the other modes `before` has no flags set, so
        // full equality also proves that flags raised inside an integer call were discarded. In
        // nearest mode, and for floats, raised flags may remain and are masked out.
        if (!std::is_same_v<T, float> && mode != 0) {
          EXPECT_EQ(after, before) << "the whole register restored";
        } else {
          EXPECT_EQ(after & ~kMxcsrFlags, before & ~kMxcsrFlags) << "control bits unchanged";
        }
      }
    }
  }
}

// Results that are NaN, infinite or far outside the element and int32 ranges, on rows wide enough
// for whole vectors of every target (and a tail): clamped as the rule says, NaN to the upper bound.
template <typename T>
void ExpectOutOfRangeRows(const std::vector<TwistFn<T>>& fns) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In the third case, row 2 computes 3e9 - 3e9 * s1: 3e9 when s1 is 0, 0 when it is 1 and about
  // -3e9 when it is 2. On x86 a float beyond int32 converts to the smallest int32, so a large
  // positive value not clamped beforehand would end at the lower bound.
  const Matrix cases[] = {
      {{nan, 0, 0, 0}, {0, 0, 0, inf}, {0, 0, 0, -inf}},
      {{0, 0, 0, nan}, {0, 0, 0, -nan}, {inf, 0, 0, 0}},          // NaN of either sign; inf·0
      {{1e30f, 0, 0, 0}, {-1e30f, 0, 0, 0}, {0, -3e9f, 0, 3e9f}},  // beyond int32
      {{0, 0, 0, -0.5f}, {0, 0, 0, -1.5f}, {-1, 1, 0, -0.49f}},    // just below the lower bound
  };
  for (const TwistFn<T>& f : fns) {
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      SCOPED_TRACE(std::string(f.name) + " case " + std::to_string(k));
      // The width of 83 is odd, so whole vectors holding an even number of pixels cannot cover the
      // row and a remainder is left for the tail.
      const Pixels<T> in = RandomTwistInput<T>(83, 2, f.shape == Shape::AC4 ? 4 : 3, 11 + k);
      EXPECT_TRUE(SamePixels(RunTwist(f, in, cases[k]), Reference(cases[k], in), in));
    }
  }
}

TEST_P(ColorTwist, OutOfRangeResultsInVectorBlocks) {
  ExpectOutOfRangeRows(kFns8);
  ExpectOutOfRangeRows(kFns16u);
  ExpectOutOfRangeRows(kFns16s);
}

TEST_P(ColorTwist, FloatingPointState) {
  ExpectFloatState(kFns8);
  ExpectFloatState(kFns16u);
  ExpectFloatState(kFns16s);
  ExpectFloatState(kFns32f);
}

// ---------------------------------------------------------------------------------------------
// Checks: pointers (arrays, matrix, then planes), size, steps; a failing call writes nothing and
// leaves MXCSR exactly as it was.

constexpr int kOwn = INT_MAX;  // the image's own step

// One call with chosen faults. A plane index of -1 means that no plane is null, and `expected` has
// no default, so each row of the table spells out all its values.
struct CheckCase {
  bool nullSrc = false, nullDst = false, nullTwist = false;
  int nullSrcPlane = -1, nullDstPlane = -1;
  ImageSize size = {4, 2};
  int srcStep = kOwn, dstStep = kOwn;
  Status expected;
};

// Several rows combine two errors, and the status tells which one is checked first. A null plane
// with width 0 reports the pointer, so planes come before the size; height -1 with steps of -5
// reports the size, so the size comes before the steps.
const CheckCase kChecks[] = {
    {true, false, false, -1, -1, {0, 0}, kOwn, kOwn, StatusNullPointerError},
    {false, true, false, -1, -1, {-1, 2}, kOwn, kOwn, StatusNullPointerError},
    {false, false, true, -1, -1, {0, 2}, kOwn, kOwn, StatusNullPointerError},
    {false, false, true, -1, -1, {4, 2}, -1, -1, StatusNullPointerError},
    {false, false, false, 0, -1, {0, 2}, kOwn, kOwn, StatusNullPointerError},
    {false, false, false, 2, -1, {4, 2}, kOwn, kOwn, StatusNullPointerError},
    {false, false, false, -1, 1, {4, 0}, kOwn, kOwn, StatusNullPointerError},
    {false, false, false, -1, -1, {0, 2}, kOwn, kOwn, StatusSizeError},
    {false, false, false, -1, -1, {4, -1}, -5, -5, StatusSizeError},
    {false, false, false, -1, -1, {INT_MIN, 2}, kOwn, kOwn, StatusSizeError},
    {false, false, false, -1, -1, {4, 2}, -64, -64, StatusStepError},
    {false, false, false, -1, -1, {4, 2}, kOwn, 0, StatusStepError},
    {false, false, false, -1, -1, {4, 2}, 0, kOwn, StatusStepError},
};

template <typename T>
void ExpectChecksOf(const TwistFn<T>& f) {
  const bool planar = f.shape == Shape::P3;
  const Matrix t = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (const CheckCase& c : kChecks) {
    // Cases that an export cannot express are skipped: pixel layouts have no plane array to put a
    // null in, and in-place forms have no source. The matching destination cases still run for
    // them.
    if (!planar && (c.nullSrcPlane >= 0 || c.nullDstPlane >= 0)) continue;
    if (f.InPlace() && (c.nullSrc || c.nullSrcPlane >= 0)) continue;
    Image src(f.shape, sizeof(T), 4, 2), dst(f.shape, sizeof(T), 4, 2);
    src.Fill(1);
    dst.Fill(2);
    src.Mark();
    dst.Mark();
    const int srcStep = c.srcStep == kOwn ? src.step() : c.srcStep;
    int dstStep = c.dstStep == kOwn ? dst.step() : c.dstStep;
    // An in-place export has one step, so a bad source step stands in for it. Without this, the
    // case with source step 0 would pass a valid step and the call would succeed instead of
    // returning the step error.
    if (f.InPlace() && c.srcStep != kOwn && c.dstStep == kOwn) dstStep = c.srcStep;  // one step
    const int planes = src.PlaneCount();
    // The pointer arrays are copied so that one entry can be nulled without disturbing the image,
    // which still needs its own pointers for the checks after the call.
    std::vector<const void*> srcPlanes(src.ConstPointers(), src.ConstPointers() + planes);
    std::vector<void*> dstPlanes(dst.Pointers(), dst.Pointers() + planes);
    if (c.nullSrcPlane >= 0) srcPlanes[c.nullSrcPlane] = nullptr;
    if (c.nullDstPlane >= 0) dstPlanes[c.nullDstPlane] = nullptr;
    const float(*twist)[4] = c.nullTwist ? nullptr : t;
    // The OR only adds bits, so it yields round down provided the register was in nearest mode;
    // the reset to 0x1F80 further on keeps that true for the next case. The two raised flags
    // reveal a failing call that clears or restores too much.
    const uint32_t mxcsr = (ReadMxcsr() & ~kMxcsrFlags) | 0x2000 | 0x21;  // round down, 2 flags
    WriteMxcsr(mxcsr);
    Status s;
    const auto* sp = reinterpret_cast<const T* const*>(srcPlanes.data());
    auto* dp = reinterpret_cast<T* const*>(dstPlanes.data());
    if (f.pixel) {
      s = f.pixel(c.nullSrc ? nullptr : src.First<const T>(), srcStep,
                  c.nullDst ? nullptr : dst.First<T>(), dstStep, c.size, twist);
    } else if (f.pixelInPlace) {
      s = f.pixelInPlace(c.nullDst ? nullptr : dst.First<T>(), dstStep, c.size, twist);
    } else if (f.planes) {
      s = f.planes(c.nullSrc ? nullptr : sp, srcStep, c.nullDst ? nullptr : dp, dstStep, c.size,
                   twist);
    } else {
      s = f.planesInPlace(c.nullDst ? nullptr : dp, dstStep, c.size, twist);
    }
    const uint32_t after = ReadMxcsr();
    // Back to the power-on default of nearest rounding, masked exceptions and no flags, before the
    // expectations run. Otherwise the assertions, the following cases and later tests would
    // inherit round down.
    WriteMxcsr(0x1F80);
    EXPECT_EQ(s, c.expected) << f.name << " size " << c.size.width << "x" << c.size.height
                             << " steps " << srcStep << "," << dstStep;
    EXPECT_EQ(after, mxcsr) << f.name;
    EXPECT_TRUE(src.Unchanged()) << f.name;
    // Each row of the table expects an error, so even the destination has to be untouched, inside
    // its rows as well as around them.
    EXPECT_TRUE(dst.Unchanged()) << f.name;
  }
}

TEST(ColorTwistChecks, OrderOfChecks) {
  for (const auto& f : kFns8) ExpectChecksOf(f);
  for (const auto& f : kFns16u) ExpectChecksOf(f);
  for (const auto& f : kFns16s) ExpectChecksOf(f);
  for (const auto& f : kFns32f) ExpectChecksOf(f);
  // The 4x4 form.
  const float m[4][4] = {};
  // One array serves as source and destination, since each of these calls has to fail before
  // touching pixels. Its 32 floats make two rows of 64 bytes, more than the single row requested.
  float img[32] = {};
  // The width of 0 is a second error here and in the next call, showing that the matrix and image
  // pointers are checked before the size.
  EXPECT_EQ(zyliColorTwist_32f_C4R(img, 64, img, 64, {0, 1}, nullptr), StatusNullPointerError);
  EXPECT_EQ(zyliColorTwist_32f_C4R(nullptr, 64, img, 64, {0, 1}, m), StatusNullPointerError);
  EXPECT_EQ(zyliColorTwist_32f_C4R(img, 64, img, 64, {0, 1}, m), StatusSizeError);
  EXPECT_EQ(zyliColorTwist_32f_C4R(img, 0, img, 64, {1, 1}, m), StatusStepError);
  EXPECT_EQ(zyliColorTwist_32f_C4R(img, 64, img, -1, {1, 1}, m), StatusStepError);
}

ZYL_INSTANTIATE_PER_TARGET(ColorTwist);

// ---------------------------------------------------------------------------------------------
// Guarded sweep of every export.

const Matrix kSweepTwist = {{0.5f, 0.25f, 0.125f, 3}, {-1, 2, 0.5f, 0}, {1, 1, 1, -2}};

// C3 and AC4 exports share one signature, so the shape is passed in; it must agree with the
// export, because it decides how many channels the guarded images have per pixel. ExpectSwept
// receives the call as a lambda, along with the images it may read and write.
template <typename T>
void SweepPixels(const SweepGeometry& g, Shape shape, PixelFn<T> fn) {
  Image src(shape, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  Image dst(shape, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return fn(src.First<const T>(), src.step(), dst.First<T>(), dst.step(), g.size(), kSweepTwist);
  });
}
template <typename T>
void SweepPixelsInPlace(const SweepGeometry& g, Shape shape, PixelInPlaceFn<T> fn) {
  Image img(shape, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  // The only image is listed as a destination and the source list is empty, because the function
  // is expected to overwrite its input.
  ExpectSwept({}, {&img}, g, [&] { return fn(img.First<T>(), img.step(), g.size(), kSweepTwist); });
}
template <typename T>
void SweepPlanes(const SweepGeometry& g, PlaneFn<T> fn) {
  Image src(Shape::P3, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  Image dst(Shape::P3, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return fn(src.ConstPlanes<T>(), src.step(), dst.Planes<T>(), dst.step(), g.size(), kSweepTwist);
  });
}
template <typename T>
void SweepPlanesInPlace(const SweepGeometry& g, PlaneInPlaceFn<T> fn) {
  Image img(Shape::P3, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  ExpectSwept({}, {&img}, g,
              [&] { return fn(img.Planes<T>(), img.step(), g.size(), kSweepTwist); });
}

// Registers the six layouts of one element type by pasting each suffix onto the prefix, so `T`
// must be the element type of that prefix's exports. The last registration has no semicolon; the
// line using the macro supplies it.
#define ZYL_TWIST_SWEEPS(Prefix, T)                                                               \
  ZYL_REGISTER_SWEEP(Prefix##_C3R,                                                                \
                     [](const SweepGeometry& g) { SweepPixels<T>(g, Shape::C3, Prefix##_C3R); }); \
  ZYL_REGISTER_SWEEP(Prefix##_C3IR, [](const SweepGeometry& g) {                                  \
    SweepPixelsInPlace<T>(g, Shape::C3, Prefix##_C3IR);                                           \
  });                                                                                             \
  ZYL_REGISTER_SWEEP(Prefix##_AC4R, [](const SweepGeometry& g) {                                  \
    SweepPixels<T>(g, Shape::AC4, Prefix##_AC4R);                                                 \
  });                                                                                             \
  ZYL_REGISTER_SWEEP(Prefix##_AC4IR, [](const SweepGeometry& g) {                                 \
    SweepPixelsInPlace<T>(g, Shape::AC4, Prefix##_AC4IR);                                         \
  });                                                                                             \
  ZYL_REGISTER_SWEEP(Prefix##_P3R,                                                                \
                     [](const SweepGeometry& g) { SweepPlanes<T>(g, Prefix##_P3R); });            \
  ZYL_REGISTER_SWEEP(Prefix##_IP3R,                                                               \
                     [](const SweepGeometry& g) { SweepPlanesInPlace<T>(g, Prefix##_IP3R); })

ZYL_TWIST_SWEEPS(zyliColorTwist32f_8u, uint8_t);
ZYL_TWIST_SWEEPS(zyliColorTwist32f_16u, uint16_t);
ZYL_TWIST_SWEEPS(zyliColorTwist32f_16s, int16_t);
ZYL_TWIST_SWEEPS(zyliColorTwist_32f, float);

// Registered by hand because its 4x4 matrix does not fit PixelFn. The commas in the matrix
// initialiser are not inside parentheses, so this form depends on ZYL_REGISTER_SWEEP accepting a
// variable number of arguments.
ZYL_REGISTER_SWEEP(zyliColorTwist_32f_C4R, [](const SweepGeometry& g) {
  const float m[4][4] = {{1, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 2}};
  Image src(Shape::C4, 4, g.width, g.height, g.For(4));
  Image dst(Shape::C4, 4, g.width, g.height, g.For(4));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return zyliColorTwist_32f_C4R(src.First<const float>(), src.step(), dst.First<float>(),
                                  dst.step(), g.size(), m);
  });
});

}  // namespace
}  // namespace zyl::test
