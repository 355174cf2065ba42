// Bit-depth reduction: the noise generator's sequence, the buffer-size query, the order of the
// argument checks, every dither type of every type pair and layout against a reference written
// from the formulas (with noise too), the documented edge values, the one-bit form, and the
// guarded sweep with work buffers sized exactly as the query reports, on every vector target.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/targets.h"
#include "tone/reduce_bits.h"
#include "tone/reduce_bits_rows.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference arithmetic, from the formulas.

// Truncation toward zero; NaN and values outside int32 give -2^31.
int32_t Trunc(float f) {
  // The test must come before the cast, since converting an out-of-range float is undefined in
  // C++. The bounds are uneven because -2^31 itself fits in int32 and 2^31 does not. INT32_MIN is
  // also what the x86 truncating conversions give for such input.
  if (std::isnan(f) || f >= 2147483648.0f || f < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

// The generator: subtract-with-borrow plus congruential words, mapped onto [lo, hi].
struct RefGenerator {
  // A signed 32-bit word times difference * 2^-32 lies in [-difference/2, difference/2), so adding
  // half the sum puts it in the wanted range. A sum and difference of 1024 give a mid of 512 and
  // values from 0 to 1024.
  double mid, scale;
  uint32_t x = 1131199209u, s0, s1, s2;
  // Held as 0 or -1 so that it can be added straight into the subtraction; the sequence starts
  // with a borrow pending.
  int32_t borrow = -1;
  RefGenerator(double sum, double difference, uint32_t seed)
      : mid(sum * 0.5), scale(difference * 0x1p-32), s0(seed) {
    // The seed fills s0, and the two other words follow from it by the same congruential step.
    // Seed 0 gives s1 = 1013904243 and s2 = 924302730, the start state the noise test expects.
    s1 = seed * 69069u + 1013904243u;
    s2 = s1 * 69069u + 1013904243u;
  }
  // Advances both generators by one and maps their sum. From seed 0 the first t is 1013904243 -
  // 924302730 - 1 = 89601512 and x becomes 2061989128; their sum read as signed is -2143376656,
  // and with a mid and range of 512 and 1024 the result is 0.98, which rounds to the first offset,
  // 1.
  double Next() {
    uint32_t t = s1 - s2 + static_cast<uint32_t>(borrow);
    // The borrow is read from the sign bit of t before the 18 is taken off; swapping these two
    // steps would change the sequence.
    borrow = static_cast<int32_t>(t) < 0 ? -1 : 0;
    if (borrow) t -= 18u;
    // The words shift from the oldest end, s2 first, so that no value is overwritten before it has
    // moved on.
    s2 = s1;
    s1 = s0;
    s0 = t;
    x = x * 69069u + 1013904243u;
    // The sum wraps modulo 2^32 and is then read as signed, which centres the result on mid.
    return mid + scale * static_cast<double>(static_cast<int32_t>(t + x));
  }
};

// The two tables of a noisy call, 1024 entries each: the thresholds themselves, and the offsets
// that scatter the reads of them in NoiseAt.
struct RefNoise {
  std::vector<float> thresholds;
  std::vector<uint16_t> offsets;
};

// Fills both tables from two separate generators that start at seed 0. The offsets therefore do
// not depend on lo and hi, while the thresholds are the same sequence stretched over a different
// range.
RefNoise MakeNoise(float lo, float hi) {
  RefNoise n;
  RefGenerator offsets(1024.0, 1024.0, 0);
  for (int i = 0; i < 1024; ++i) {
    n.offsets.push_back(static_cast<uint16_t>(static_cast<int32_t>(std::nearbyint(offsets.Next()))));
  }
  // The sum and difference are formed in float and only then widened; forming them in double could
  // change the last bit of a threshold, and the tests compare exactly.
  RefGenerator thresholds(static_cast<double>(lo + hi), static_cast<double>(hi - lo), 0);
  for (int i = 0; i < 1024; ++i) n.thresholds.push_back(static_cast<float>(thresholds.Next()));
  return n;
}

// The column picks an offset, and the offset plus the doubled row plus the column picks the
// threshold, both modulo 1024. In row 1, column 2, the offset is 217 and the threshold read is
// number 217 + 2 + 2 = 221.
float NoiseAt(const RefNoise& n, int32_t rowTwice, int32_t j) {
  return n.thresholds[(n.offsets[j & 1023] + rowTwice + j) & 1023];
}

// The type pairs, by their element types.
template <typename S, typename D>
struct Pair {
  using Src = S;
  using Dst = D;
  static constexpr bool kFloat = std::is_same_v<S, float>;
  static constexpr bool k8uSrc = std::is_same_v<S, uint8_t>;
  static constexpr bool k16sSrc = std::is_same_v<S, int16_t>;
  static constexpr bool k8uDst = std::is_same_v<D, uint8_t>;
  static constexpr bool k16sDst = std::is_same_v<D, int16_t>;
  // The largest level count the destination can tell apart. One level more must be refused, as the
  // check tests show with 257 and 65537.
  static constexpr int kMaxLevels = k8uDst ? 256 : 65536;
  static constexpr int64_t kDstLo = k16sDst ? -32768 : 0;
  static constexpr int64_t kDstHi = k16sDst ? 32767 : (k8uDst ? 255 : 65535);

  // Brings a sample into the range the arithmetic works in: signed words move up by 32768 so that
  // -32768 becomes 0, and floats stay as they are. The integers are all below 2^24, so their
  // conversion to float is exact.
  static float Work(S s) {
    if constexpr (kFloat) return s;
    if constexpr (k16sSrc) return static_cast<float>(static_cast<int>(s) + 32768);
    return static_cast<float>(s);
  }
  // The distance between two levels in working units, for lf = levels - 1. The byte form equals
  // 255 / lf, as 65280 * 0.00390625 is 255; with two levels the step is the full 255.
  static float Step(float lf) {
    if constexpr (kFloat) return 1.0f / lf;
    if constexpr (k8uSrc) return (65280.0f / lf) * 0.00390625f;
    return 65535.0f / lf;
  }
  // The inverse of Step: it turns a working value into a level number, whose fraction the callers
  // cut off with Trunc.
  static float Scale(float lf) {
    if constexpr (kFloat) return lf;
    if constexpr (k8uSrc) return lf / 255.0f;
    return lf / 65535.0f;
  }
  // Takes int64 so that the value can be compared with the bounds before it is narrowed to the
  // element type.
  static D Clamp(int64_t v) {
    return static_cast<D>(v < kDstLo ? kDstLo : v > kDstHi ? kDstHi : v);
  }
  // A level value q to the element: float sources scale by 255 or 65535; half added where the
  // kernel rounds; clamped to 0..65535 (0..255 for bytes); 16-bit to byte drops 8 bits; 16s
  // destinations subtract 32768.
  static D Store(float q, bool half) {
    float t = q;
    if constexpr (kFloat) t = q * (k8uDst ? 255.0f : 65535.0f);
    // The half decides what a middle level becomes. With three levels 32767.5 truncates to 32767,
    // which as a byte is 127; with the half added it is 32768, and the byte is 128.
    if (half) t = t + 0.5f;
    int64_t i = Trunc(t);
    // The limit belongs to the working range, not to the destination: words bound for bytes are
    // clamped to 65535 here and lose their low 8 bits only afterwards.
    const int64_t top = (k8uSrc || (kFloat && k8uDst)) ? 255 : 65535;
    // INT32_MIN from Trunc lands here as a negative number, so a huge or infinite value ends at
    // the bottom and not at the top.
    i = i < 0 ? 0 : (i > top ? top : i);
    if (!kFloat && !k8uSrc && k8uDst) i >>= 8;
    // The shift to signed comes last, after the clamp, so 0 and 65535 become exactly -32768 and
    // 32767.
    if (k16sDst) i -= 32768;
    return static_cast<D>(i);
  }
};

// Plain rounding of one sample.
template <class P>
typename P::Dst RefQuantize(typename P::Src s, int L) {
  const float lf = static_cast<float>(L);
  // Both are rounded once and then multiplied with. The tests compare exact results, so replacing
  // a product by a division could move a value across a level.
  const float inv = 1.0f / lf, half = 0.5f / lf;
  float x;
  if constexpr (P::kFloat) {
    x = s;
  } else if constexpr (P::k8uSrc) {
    x = static_cast<float>(s) * 0.003921569f;
  } else {
    x = P::Work(s) * 1.5259022e-5f;
  }
  // This is the level at or below x, brought back to the 0..1 scale. For byte 128 with two levels
  // x is about 0.502 and the level is 0.
  float q = static_cast<float>(Trunc(x * lf)) * inv;
  // A remainder of exactly half a step stays down. With two levels, byte 127 (0.498) stays at 0
  // and byte 128 (0.502) moves up to 1.
  if (x - q > half) q = inv + q;
  // The scaled level is truncated, not rounded, so a product just under the top loses one: with 42
  // levels, 41 * (1/41) falls slightly below 1 and 255 comes out as 254.
  int64_t t = Trunc(q * (P::k8uDst ? 255.0f : 65535.0f));
  if (P::k16sDst) t -= 32768;
  return P::Clamp(t);
}

// A whole reference reduction of an image given as rows of `stride` elements a pixel.
template <class P>
struct RefImage {
  using S = typename P::Src;
  using D = typename P::Dst;
  int width, height, layout;  // layout: 1 C1, 3 C3, 4 AC4, 5 C4
  // The stride counts the stored elements of a pixel and Channels the converted ones. They differ
  // for AC4, 4 against 3, and that is why its fourth element keeps what the destination held.
  int Stride() const { return layout == 1 ? 1 : layout == 3 ? 3 : 4; }
  int Channels() const { return layout == 1 ? 1 : layout == 5 ? 4 : 3; }
  std::size_t Index(int x, int y, int c) const {
    return (static_cast<std::size_t>(y) * width + x) * Stride() + c;
  }

  // Chooses by the dither code: 0 rounds plainly and ignores the noise, 4 compares with a Bayer
  // matrix, and 1 (Floyd-Steinberg), 2 (Jarvis-Judice-Ninke) and 3 (Stucki) diffuse errors.
  // Elements outside the converted channels stay as the caller prepared `dst`.
  void Reduce(const std::vector<S>& src, std::vector<D>& dst, int noise, int dither,
              int levels) const {
    // Two levels have one step between them, so the formulas work with the number of steps.
    const int L = levels - 1;
    const float lf = static_cast<float>(L);
    const float step = P::Step(lf), scale = P::Scale(lf);
    if (dither == 0) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          for (int c = 0; c < Channels(); ++c) dst[Index(x, y, c)] = RefQuantize<P>(src[Index(x, y, c)], L);
    } else if (dither == 4) {
      Bayer(src, dst, noise, step, scale);
    } else {
      Diffuse(src, dst, noise, dither, step, scale);
    }
  }

  void Bayer(const std::vector<S>& src, std::vector<D>& dst, int noise, float step,
             float scale) const {
    // The entries run from 0 to 15 and are divided by 15 below, so the thresholds span a whole
    // step with both ends included. Entry 0 lets the smallest remainder go up, while entry 15 asks
    // for more than a full step.
    static const int kM[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    RefNoise n;
    if (noise) {
      // Here noise is a percentage of one step in either direction, so 37 shifts a threshold by up
      // to 0.37 of a step. Diffuse builds its range differently, with the step already multiplied
      // in.
      n = MakeNoise(static_cast<float>(-noise) / 100.0f, static_cast<float>(noise) / 100.0f);
    }
    // The rounding half applies only to noisy calls on float sources or on signed words to bytes,
    // and not in the C4 layout. The pattern test meets this rule where the same sample gives 128
    // in three layouts and 127 in C4.
    const bool half = noise && layout != 5 && (P::kFloat || (P::k16sSrc && P::k8uDst));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const float f = static_cast<float>(kM[y & 3][x & 3]) / 15.0f;
        // The threshold is taken once per pixel, so all its channels share one matrix entry and
        // one noise value. The fourth row repeats the matrix, while the noise index moves by two
        // per row.
        const float thr = noise ? step * (f + NoiseAt(n, 2 * y, x)) : step * f;
        for (int c = 0; c < Channels(); ++c) {
          const float v = P::Work(src[Index(x, y, c)]);
          float q = step * static_cast<float>(Trunc(v * scale));
          // With two levels and a 16-bit sample of 32768, the level below is 0 and the remainder
          // 32768. Entry 7 gives a threshold of about 30583 and the pixel goes up; entry 8 gives
          // 34952 and it stays down.
          if (v - q > thr) q = q + step;
          dst[Index(x, y, c)] = P::Store(q, half);
        }
      }
    }
  }

  void Diffuse(const std::vector<S>& src, std::vector<D>& dst, int noise, int dither, float step,
               float scale) const {
    RefNoise n;
    if (noise) {
      // The thresholds are centred on half a step and spread by noise percent of it either way,
      // already in working units. Noise 37 gives 0.13 to 0.87 of a step; noise 100 gives -0.5 to
      // 1.5 steps, so a value may move up where its remainder is 0.
      n = MakeNoise((static_cast<float>(50 - noise) * step) / 100.0f,
                    (static_cast<float>(50 + noise) * step) / 100.0f);
    }
    const bool fs = dither == 1;
    // Float sources and signed words to bytes add the Floyd-Steinberg terms in one order, the
    // remaining pairs in another. The same flag limits the rounding half to those pairs.
    const bool orderA = P::kFloat || (P::k16sSrc && P::k8uDst);
    const bool half = fs && orderA;
    const float top = P::kFloat ? 1.0f : P::k8uSrc ? 255.0f : 65535.0f;
    // Only float Floyd-Steinberg has a bottom above 0, so tiny positive values count as the lowest
    // level there and pass no error on.
    const float bottom = (fs && P::kFloat) ? 1.1920929e-7f : 0.0f;
    // Error rows with two guard cells each side, indexed e[row][x + 2]; rotated by row index.
    const int rowsKept = fs ? 2 : 3;
    // The guard cells are never written and stay 0, so the reads at i - 2 and i + 2 need no edge
    // test and the outside of the image adds no error.
    std::vector<std::vector<float>> e(rowsKept, std::vector<float>(width + 4, 0.0f));
    int current = rowsKept - 1;  // the row being written
    // Returns the error row `back` rows above the one being written. The added multiple of
    // rowsKept keeps the left side of % from going negative: with three rows, current 0 and back
    // 2, it is (0 - 2 + 12) % 3 = 1.
    auto Row = [&](int back) -> std::vector<float>& {
      return e[(current - back + rowsKept * 4) % rowsKept];
    };
    // The errors are gathered by the receiving pixel, so the rows stand for two rows up, one row
    // up and the pixels to the left in the current row. The weights add up to 48 here and to 42 in
    // the table below.
    const float jw[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
    const float sw[3][5] = {{1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {4, 8, 0, 0, 0}};
    const auto& w = dither == 3 ? sw : jw;
    // The factors are 1/42 and 1/48 in float, matching the weight sums, so the neighbours' errors
    // are averaged and not amplified.
    const float k = dither == 3 ? 0.023809524f : 0.020833334f;
    // The channel loop is outside the row loop, and neither the error rows nor `current` is reset
    // between channels. The last rows of one channel therefore act as the rows above the next one,
    // which ErrorCarriesFromChannelToChannel relies on.
    for (int c = 0; c < Channels(); ++c) {
      for (int y = 0; y < height; ++y) {
        // This row still holds errors from an earlier turn of the ring. That does no harm, because
        // only cells to the left of x are read from it, and those have been rewritten already.
        std::vector<float>& cur = Row(0);
        const std::vector<float>& up = Row(1);
        for (int x = 0; x < width; ++x) {
          const int i = x + 2;
          float v;
          if (fs) {
            // Both forms use the weights 3, 5, 1 and 7 over 16 and differ only in the order of the
            // additions. Float addition is not associative, so the order has to match for the
            // results to be equal bit for bit.
            const float t = orderA ? ((3.0f * up[i + 1] + 5.0f * up[i]) + up[i - 1]) + 7.0f * cur[i - 1]
                                   : ((3.0f * up[i + 1] + up[i - 1]) + 5.0f * up[i]) + 7.0f * cur[i - 1];
            v = P::Work(src[Index(x, y, c)]) + 0.0625f * t;
          } else {
            const std::vector<float>& up2 = Row(2);
            float m[4];
            // The first four columns of the two rows above are summed separately and joined below
            // in a fixed order. Adding them from left to right would be the same in exact
            // arithmetic but not in float.
            for (int j = 0; j < 4; ++j) m[j] = w[0][j] * up2[i - 2 + j] + w[1][j] * up[i - 2 + j];
            const float n0 = m[0] + w[2][0] * cur[i - 2];
            const float n1 = m[1] + w[2][1] * cur[i - 1];
            // up2[i + 2] carries no weight in the code because the last weight of the first row is
            // 1 in both tables.
            const float s = (((n0 + m[2]) + (n1 + m[3])) + up2[i + 2]) + w[1][4] * up[i + 2];
            v = P::Work(src[Index(x, y, c)]) + s * k;
          }
          // In the two wide filters, pixels in whole groups of four all take the noise of their
          // group's first column, while the remainder of the row uses its own. For width 6,
          // columns 0 to 3 read column 0, and columns 4 and 5 read themselves.
          const int j = (!fs && x < (width & ~3)) ? (x & ~3) : x;
          const float thr = noise ? NoiseAt(n, 2 * y, j) : step * 0.5f;
          D out;
          float err = 0.0f;
          // A value at or above the top stores the maximum and passes no error, so an overshoot is
          // dropped and does not brighten the neighbours.
          if (v >= top) {
            out = static_cast<D>(P::kDstHi);
          } else if (v < bottom || std::isnan(v)) {
            out = static_cast<D>(P::kDstLo);
          } else {
            float q = static_cast<float>(Trunc(v * scale)) * step;
            if (v - q > thr) q = q + step;
            // The error is taken after the possible step up and before Store clamps or rounds, so
            // it is measured against the level and not against the stored element.
            err = v - q;
            out = P::Store(q, half);
          }
          dst[Index(x, y, c)] = out;
          // Written even when it is 0, since otherwise the value left from an earlier turn of the
          // ring would be spread again.
          cur[i] = err;
        }
        current = (current + 1) % rowsKept;
      }
    }
  }
};

// ---------------------------------------------------------------------------------------------
// The exports of a type pair, by layout.

template <typename S, typename D>
using ReduceFn = Status(ZYL_CALL*)(const S*, int, D*, int, ImageSize, int, int, int, uint8_t*);

// The four exports of one type pair together with the layout numbers the tests use for them: 1, 3,
// 4 for AC4 and 5 for C4. Any other number would fall through to c4.
template <typename S, typename D>
struct Family {
  const char* types;
  ReduceFn<S, D> c1, c3, ac4, c4;
  ReduceFn<S, D> ForLayout(int layout) const {
    return layout == 1 ? c1 : layout == 3 ? c3 : layout == 4 ? ac4 : c4;
  }
};

const Family<int16_t, uint8_t> k16s8u = {"16s8u", &zyliReduceBits_16s8u_C1R, &zyliReduceBits_16s8u_C3R,
                                         &zyliReduceBits_16s8u_AC4R, &zyliReduceBits_16s8u_C4R};
const Family<int16_t, int16_t> k16s = {"16s", &zyliReduceBits_16s_C1R, &zyliReduceBits_16s_C3R,
                                       &zyliReduceBits_16s_AC4R, &zyliReduceBits_16s_C4R};
const Family<uint16_t, uint8_t> k16u8u = {"16u8u", &zyliReduceBits_16u8u_C1R, &zyliReduceBits_16u8u_C3R,
                                          &zyliReduceBits_16u8u_AC4R, &zyliReduceBits_16u8u_C4R};
const Family<uint16_t, uint16_t> k16u = {"16u", &zyliReduceBits_16u_C1R, &zyliReduceBits_16u_C3R,
                                         &zyliReduceBits_16u_AC4R, &zyliReduceBits_16u_C4R};
const Family<float, int16_t> k32f16s = {"32f16s", &zyliReduceBits_32f16s_C1R, &zyliReduceBits_32f16s_C3R,
                                        &zyliReduceBits_32f16s_AC4R, &zyliReduceBits_32f16s_C4R};
const Family<float, uint16_t> k32f16u = {"32f16u", &zyliReduceBits_32f16u_C1R, &zyliReduceBits_32f16u_C3R,
                                         &zyliReduceBits_32f16u_AC4R, &zyliReduceBits_32f16u_C4R};
const Family<float, uint8_t> k32f8u = {"32f8u", &zyliReduceBits_32f8u_C1R, &zyliReduceBits_32f8u_C3R,
                                       &zyliReduceBits_32f8u_AC4R, &zyliReduceBits_32f8u_C4R};
const Family<uint8_t, uint8_t> k8u = {"8u", &zyliReduceBits_8u_C1R, &zyliReduceBits_8u_C3R,
                                      &zyliReduceBits_8u_AC4R, &zyliReduceBits_8u_C4R};

int StrideOf(int layout) { return layout == 1 ? 1 : layout == 3 ? 3 : 4; }

// Always asks with channel code 1, whatever layout the caller runs. The -1 remains when the query
// fails and stores nothing, and Run then passes no buffer.
int BufferSize(int width, int noise, int dither) {
  int size = -1;
  EXPECT_EQ(zyliReduceBitsGetBufferSize(1, {width, 1}, noise, dither, &size), StatusOk);
  return size;
}

// Runs an export on plain memory (rows packed, element steps), the work buffer sized by the
// query; returns the destination.
template <typename S, typename D>
std::vector<D> Run(ReduceFn<S, D> fn, const std::vector<S>& src, std::vector<D> dst, int width,
                   int height, int layout, int noise, int dither, int levels,
                   Status want = StatusOk) {
  const int stride = StrideOf(layout);
  // The extra byte makes a size of 0 recognisable: the vector then has one element and the call
  // gets a null pointer, so a kernel that needs no buffer is also shown to accept none.
  std::vector<uint8_t> buffer(static_cast<std::size_t>(BufferSize(width, noise, dither)) + 1);
  const Status s = fn(src.data(), static_cast<int>(width * stride * sizeof(S)), dst.data(),
                      static_cast<int>(width * stride * sizeof(D)), {width, height}, noise, dither,
                      levels, buffer.size() > 1 ? buffer.data() : nullptr);
  // The function returns a value, so the ASSERT macros cannot be used; a wrong status is recorded
  // and the destination is still returned for comparison.
  EXPECT_EQ(s, want);
  return dst;
}

// Samples across the whole range with the extremes; floats around 0..1 with specials.
template <typename S>
std::vector<S> Samples(std::size_t n, uint32_t seed) {
  // The sequence depends on the seed alone, so a failing combination can be repeated exactly.
  std::vector<S> v(n);
  uint32_t r = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; ++i) {
    r = r * 1664525u + 1013904223u;
    if constexpr (std::is_same_v<S, float>) {
      // The top four bits choose, so about one float in sixteen is special: beyond int32,
      // infinite, NaN, or next to a limit.
      const uint32_t pick = r >> 28;
      if (pick == 0) {
        const float special[] = {0.0f,  1.0f, 1e-8f, -0.25f, 1.5f,   0.5f,          0.99999994f,
                                 2.0f,  3e9f, -3e9f, 1e30f,  32767.0f, std::nanf(""),
                                 std::numeric_limits<float>::infinity()};
        v[i] = special[((r >> 8) & 0xFFFF) % 14];
      } else {
        // Ordinary floats run from -0.05 to about 1.04, so the values just outside both ends come
        // up often.
        v[i] = static_cast<float>((r >> 8) & 0xFFFF) / 60000.0f - 0.05f;
      }
    } else {
      const uint32_t pick = r >> 29;
      if (pick == 0) {
        // About one integer in eight is an extreme of its type, where clamping and the shift by
        // 32768 matter most.
        v[i] = (r & 0x100) ? std::numeric_limits<S>::max() : std::numeric_limits<S>::min();
      } else {
        v[i] = static_cast<S>(r >> 9);
      }
    }
  }
  return v;
}

// A known fill for destinations. The expected and the actual image start from the same pattern, so
// an alpha element that a kernel writes makes the whole comparison fail.
template <typename D>
std::vector<D> Pattern(std::size_t n) {
  std::vector<D> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<D>(0x5A + 37 * i);
  return v;
}

// Every layout, dither type, a few noise amounts and level counts against the reference.
template <typename S, typename D>
void ExpectFamilyMatchesReference(const Family<S, D>& f) {
  using P = Pair<S, D>;
  // The list goes from the fewest levels to the most the destination takes. 42 is the first count
  // at which plain rounding no longer brings the top byte to 255.
  const int levelCounts[] = {2, 3, 16, 42, 255, P::kMaxLevels};
  for (const int layout : {1, 3, 4, 5}) {
    // The sizes give a row shorter than a group of four, one with a group and a remainder, and one
    // long enough for several groups.
    for (const auto& size : {std::pair{1, 2}, std::pair{6, 3}, std::pair{37, 5}}) {
      const int width = size.first, height = size.second;  // plain names: lambdas capture them
      const std::size_t n = static_cast<std::size_t>(width) * height * StrideOf(layout);
      const std::vector<S> src = Samples<S>(n, width * 7 + layout);
      for (const int dither : {0, 1, 2, 3, 4}) {
        for (const int noise : {0, 1, 37, 100}) {
          for (const int levels : levelCounts) {
            RefImage<P> ref{width, height, layout};
            std::vector<D> want = Pattern<D>(n);
            // The expected image is computed once and then compared with the output of every
            // target.
            ref.Reduce(src, want, noise, dither, levels);
            ForEachTarget([&](int64_t) {
              const std::vector<D> got = Run(f.ForLayout(layout), src, Pattern<D>(n), width,
                                             height, layout, noise, dither, levels);
              ASSERT_EQ(got, want) << f.types << " layout " << layout << " " << width << "x"
                                   << height << " dither " << dither << " noise " << noise
                                   << " levels " << levels;
            });
            // The ASSERT in the lambda leaves only the lambda, so without this test the loops
            // would run on and report every further combination.
            if (::testing::Test::HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

TEST(ReduceBits, MatchesReference16s8u) { ExpectFamilyMatchesReference(k16s8u); }
TEST(ReduceBits, MatchesReference16s) { ExpectFamilyMatchesReference(k16s); }
TEST(ReduceBits, MatchesReference16u8u) { ExpectFamilyMatchesReference(k16u8u); }
TEST(ReduceBits, MatchesReference16u) { ExpectFamilyMatchesReference(k16u); }
TEST(ReduceBits, MatchesReference32f16s) { ExpectFamilyMatchesReference(k32f16s); }
TEST(ReduceBits, MatchesReference32f16u) { ExpectFamilyMatchesReference(k32f16u); }
TEST(ReduceBits, MatchesReference32f8u) { ExpectFamilyMatchesReference(k32f8u); }
TEST(ReduceBits, MatchesReference8u) { ExpectFamilyMatchesReference(k8u); }


// ---------------------------------------------------------------------------------------------
// The noise generator.

TEST(ReduceBitsNoise, OffsetSequenceFromSeedZero) {
  NoiseState state;
  ASSERT_EQ(NoiseInit_16s(&state, 0, 1024, 0), StatusOk);
  // These are the values RefGenerator starts from with seed 0. A wrong start state is reported
  // here and not just as a wrong sequence.
  EXPECT_EQ(state.x, 1131199209u);
  EXPECT_EQ(state.s0, 0u);
  EXPECT_EQ(state.s1, 1013904243u);
  EXPECT_EQ(state.s2, 924302730u);
  EXPECT_EQ(state.borrow, -1);
  int16_t values[16];
  ASSERT_EQ(NoiseFill_16s(values, 16, &state), StatusOk);
  // The offsets are whole numbers from the range 0 to 1024; the first one is 0.98 before rounding.
  const int16_t want[16] = {1, 133, 217, 413, 361, 759, 844, 242,
                            784, 551, 994, 554, 30, 63, 265, 983};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(values[i], want[i]) << i;

  // A fill continues the sequence: 3 then 5 values are the first eight.
  NoiseState split;
  // Filling in two parts shows that the state carries everything needed to go on, with nothing
  // kept back between calls.
  NoiseInit_16s(&split, 0, 1024, 0);
  int16_t parts[8];
  ASSERT_EQ(NoiseFill_16s(parts, 3, &split), StatusOk);
  ASSERT_EQ(NoiseFill_16s(parts + 3, 5, &split), StatusOk);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(parts[i], want[i]) << i;
}

TEST(ReduceBitsNoise, TablesOfACallAndFailures) {
  int32_t size = 0;
  EXPECT_EQ(NoiseStateSize(&size), StatusOk);
  EXPECT_EQ(size, 56);
  EXPECT_EQ(NoiseStateSize(nullptr), StatusNullPointerError);

  NoiseState state;
  NoiseInit_16s(&state, 0, 1024, 0);
  int16_t table[1024];
  ASSERT_EQ(NoiseFill_16s(table, 1024, &state), StatusOk);
  // The range given here affects only the thresholds; the offsets that are compared below do not
  // depend on it.
  const RefNoise ref = MakeNoise(-0.5f, 0.5f);
  for (int i = 0; i < 1024; ++i) {
    EXPECT_GE(table[i], 0);
    EXPECT_LE(table[i], 1023);
    EXPECT_EQ(static_cast<uint16_t>(table[i]), ref.offsets[i]) << i;
  }

  // Float thresholds from their own state, matching the reference generator.
  NoiseState floats;
  // A state of its own, again from seed 0, just as MakeNoise uses a second generator. Going on
  // with the offset state would give different thresholds.
  NoiseInit_32f(&floats, -0.5f, 0.5f, 0);
  float thresholds[1024];
  ASSERT_EQ(NoiseFill_32f(thresholds, 1024, &floats), StatusOk);
  for (int i = 0; i < 1024; ++i) {
    EXPECT_EQ(thresholds[i], ref.thresholds[i]) << i;
    EXPECT_GE(thresholds[i], -0.5f);
    EXPECT_LE(thresholds[i], 0.5f);
  }

  // A state of the other flavour: -13 and nothing written.
  float untouched[4] = {7, 7, 7, 7};
  NoiseInit_16s(&state, 0, 1024, 0);
  // A copy from right after the initialisation, so the refused fill must leave the generator's
  // position unchanged as well as the output.
  const NoiseState before = state;
  EXPECT_EQ(NoiseFill_32f(untouched, 4, &state), -13);
  for (const float f : untouched) EXPECT_EQ(f, 7.0f);
  EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0);
  EXPECT_EQ(NoiseFill_16s(table, 0, &state), StatusSizeError);
  EXPECT_EQ(NoiseFill_16s(nullptr, 4, &state), StatusNullPointerError);
  EXPECT_EQ(NoiseFill_16s(table, 4, nullptr), StatusNullPointerError);
  EXPECT_EQ(NoiseInit_32f(nullptr, 0, 1, 0), StatusNullPointerError);
}

// ---------------------------------------------------------------------------------------------
// The buffer-size query.

struct QueryCase {
  int channelCode, width, height, noise, dither;
  Status status;
  int size;  // stored on success; nothing is stored on failure
};

TEST(ReduceBitsQuery, SizesAndChecks) {
  // The sizes in the table follow simple sums. Floyd-Steinberg takes 8 * width + 80, which is 880
  // for 100, and the two wide filters take 12 * width + 112, which is 1312; noise adds 6272 to
  // either. Bayer takes 6336 with noise, whatever the width, and nothing without it. So 8 *
  // 268435445 + 80 = 2147483640 still fits in int32, and one pixel more does not.
  const QueryCase cases[] = {
      {1, 100, 1, 0, 0, StatusOk, 0},
      {1, 100, 1, 100, 0, StatusOk, 0},
      {1, 100, 1, 0, 4, StatusOk, 0},
      {1, 100, 1, 1, 4, StatusOk, 6336},
      {1, 7, 1, 100, 4, StatusOk, 6336},
      {1, 100, 1, 0, 1, StatusOk, 880},
      {1, 100, 1, 10, 1, StatusOk, 7152},
      {1, 100, 1, 0, 2, StatusOk, 1312},
      {3, 100, 1, 0, 3, StatusOk, 1312},
      {4, 100, 1, 1, 2, StatusOk, 7584},
      {9, 100, 1, 1, 3, StatusOk, 7584},
      {1, 100, 0, 0, 1, StatusOk, 880},   // the height is not read
      {1, 100, -5, 0, 1, StatusOk, 880},
      {2, 100, 1, 0, 1, StatusChannelLayoutError, 0},
      {5, 100, 1, 0, 1, StatusChannelLayoutError, 0},
      {2, 0, 1, 0, 1, StatusSizeError, 0},  // width before channel code
      {1, 100, 1, 101, 0, StatusNoiseError, 0},
      {1, 100, 1, -1, 1, StatusNoiseError, 0},
      {7, 100, 1, 150, 1, StatusChannelLayoutError, 0},  // channel code before noise
      {1, 100, 1, 0, 5, StatusDitherTypeError, 0},
      {1, 100, 1, 0, -1, StatusDitherTypeError, 0},
      {1, 100, 1, 200, 5, StatusNoiseError, 0},
      // The int32 boundary: computed in 64 bits, a size beyond int32 is a size error.
      {1, 268435445, 1, 0, 1, StatusOk, 2147483640},
      {1, 268435446, 1, 0, 1, StatusSizeError, 0},
      {1, 178956961, 1, 0, 3, StatusOk, 2147483644},
      {1, 178956962, 1, 0, 2, StatusSizeError, 0},
      {1, 178956438, 1, 5, 3, StatusOk, 2147483640},
      {1, 178956439, 1, 5, 3, StatusSizeError, 0},
      {1, 2147483647, 1, 100, 1, StatusSizeError, 0},
      {1, 2147483647, 1, 100, 4, StatusOk, 6336},
  };
  for (const QueryCase& c : cases) {
    // No case expects -7, so finding it afterwards proves that a failing query stored nothing.
    int size = -7;
    EXPECT_EQ(zyliReduceBitsGetBufferSize(c.channelCode, {c.width, c.height}, c.noise, c.dither,
                                          &size),
              c.status)
        << c.channelCode << " " << c.width << " " << c.noise << " " << c.dither;
    EXPECT_EQ(size, c.status == StatusOk ? c.size : -7)
        << c.channelCode << " " << c.width << " " << c.noise << " " << c.dither;
  }
  // The width is 0 as well, so the status also shows that the pointer is checked before the size.
  EXPECT_EQ(zyliReduceBitsGetBufferSize(1, {0, 1}, 0, 1, nullptr), StatusNullPointerError);
}

// ---------------------------------------------------------------------------------------------
// Argument checks: the first failing check decides, and nothing is written.

struct CheckCase {
  // One call with its defects. Several rows carry more than one, and their status tells which
  // check comes first.
  const char* what;
  bool nullSrc, nullDst;
  int width, height, noise, dither, levels;
  bool nullBuffer;
  Status status;
};

template <typename S, typename D>
void ExpectChecks(const Family<S, D>& f, std::initializer_list<CheckCase> cases) {
  for (const CheckCase& c : cases) {
    for (const int layout : {1, 3, 4, 5}) {
      // 4 * 8 * 3 elements hold three rows of eight pixels at the widest stride. All layouts use
      // the same step of 32 elements, so the narrower ones simply leave the end of each row
      // unused.
      const std::vector<S> src(4 * 8 * 3, S{});
      std::vector<D> dst = Pattern<D>(4 * 8 * 3);
      const std::vector<D> before = dst;
      // Larger than any size needed here: width 8 with a wide filter and noise takes 8 * 12 + 112
      // + 6272 = 6480 bytes.
      std::vector<uint8_t> buffer(20000);
      const Status s = f.ForLayout(layout)(c.nullSrc ? nullptr : src.data(), 32 * sizeof(S),
                                           c.nullDst ? nullptr : dst.data(), 32 * sizeof(D),
                                           {c.width, c.height}, c.noise, c.dither, c.levels,
                                           c.nullBuffer ? nullptr : buffer.data());
      EXPECT_EQ(s, c.status) << f.types << " layout " << layout << ": " << c.what;
      // Compared only on failure, as a successful call is meant to write.
      if (c.status != StatusOk) {
        EXPECT_EQ(dst, before) << f.types << " layout " << layout << ": " << c.what;
      }
    }
  }
}

TEST(ReduceBitsChecks, OrderOfChecks) {
  const Status ok = StatusOk;
  // The buffer rows go in pairs: a null buffer is accepted for plain rounding and for Bayer
  // without noise, and refused as soon as noise tables or error rows are needed. Plain rounding
  // accepts it even with noise 50, because it does not use the noise.
  const std::initializer_list<CheckCase> common = {
      {"null source before the size", true, false, 0, 3, 0, 1, 16, false, StatusNullPointerError},
      {"null destination", false, true, 8, 3, 0, 1, 16, false, StatusNullPointerError},
      {"width 0 before the noise", false, false, 0, 3, 150, 1, 16, false, StatusSizeError},
      {"height 0", false, false, 8, 0, 0, 1, 16, false, StatusSizeError},
      {"noise checked without dither", false, false, 8, 3, 150, 0, 16, false, StatusNoiseError},
      {"negative noise", false, false, 8, 3, -1, 4, 16, false, StatusNoiseError},
      {"levels before the dither type", false, false, 8, 3, 0, 9, 1, false,
       StatusLevelCountError},
      {"dither type 5", false, false, 8, 3, 0, 5, 16, false, StatusDitherTypeError},
      {"dither type -1 before the buffer", false, false, 8, 3, 0, -1, 16, true,
       StatusDitherTypeError},
      {"no buffer, no dither", false, false, 8, 3, 50, 0, 16, true, ok},
      {"no buffer, Bayer without noise", false, false, 8, 3, 0, 4, 16, true, ok},
      {"no buffer, Bayer with noise", false, false, 8, 3, 5, 4, 16, true, StatusNullPointerError},
      {"no buffer, Floyd-Steinberg", false, false, 8, 3, 0, 1, 16, true, StatusNullPointerError},
      {"no buffer, Jarvis-Judice-Ninke", false, false, 8, 3, 3, 2, 16, true,
       StatusNullPointerError},
      {"no buffer, Stucki", false, false, 8, 3, 0, 3, 16, true, StatusNullPointerError},
      {"noise 100", false, false, 8, 3, 100, 3, 16, false, ok},
  };
  ExpectChecks(k16u, common);
  ExpectChecks(k16u8u, common);
  ExpectChecks(k32f16s, common);
  ExpectChecks(k8u, common);
  // The level limit follows the destination, so it is tested apart from the common list: 257 is
  // refused for bytes and accepted for words.
  ExpectChecks(k16u8u, {{"257 levels for bytes", false, false, 8, 3, 0, 0, 257, false,
                         StatusLevelCountError},
                        {"256 levels for bytes", false, false, 8, 3, 0, 0, 256, false, ok}});
  ExpectChecks(k16u, {{"257 levels for 16 bits", false, false, 8, 3, 0, 0, 257, false, ok},
                      {"65536 levels", false, false, 8, 3, 0, 1, 65536, false, ok},
                      {"65537 levels", false, false, 8, 3, 0, 1, 65537, false,
                       StatusLevelCountError}});
}

// ---------------------------------------------------------------------------------------------
// Documented values.

// One row (or image) of C1 samples through an export, packed rows.
template <typename S, typename D>
std::vector<D> RunC1(const Family<S, D>& f, const std::vector<S>& src, int width, int height,
                     int noise, int dither, int levels, int layout = 1) {
  // The destination starts as zeros, so in AC4 results the alpha elements read 0.
  const std::size_t n = static_cast<std::size_t>(width) * height * StrideOf(layout);
  return Run(f.ForLayout(layout), src, std::vector<D>(n), width, height, layout, noise, dither,
             levels);
}

TEST(ReduceBitsValues, PlainRounding) {
  std::vector<uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  // Two levels: 0..127 to 0, 128..255 to 255.
  const std::vector<uint8_t> two = RunC1(k8u, bytes, 256, 1, 0, 0, 2);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(two[i], i < 128 ? 0 : 255) << i;
  // The top input reaches the top output for L = 1 to 40, but not for L = 41.
  for (int levels = 2; levels <= 41; ++levels) {
    // The loop ends at 41 levels, that is 40 steps. With 41 steps the level 41 * (1/41) comes out
    // just under 1 in float, which the two checks after the loop show as a top lowered by one.
    EXPECT_EQ(RunC1(k8u, {255}, 1, 1, 0, 0, levels)[0], 255) << levels;
  }
  EXPECT_EQ(RunC1(k8u, {255}, 1, 1, 0, 0, 42)[0], 254);
  EXPECT_EQ(RunC1(k16u, {65535}, 1, 1, 0, 0, 42)[0], 65534);
  // Saturation of float sources.
  for (const int levels : {2, 100, 65536}) {
    // 1.5 gives a level above 1 and is clamped to the top; -0.25 gives a level of 0 or less and
    // ends at the bottom.
    const std::vector<int16_t> s = RunC1(k32f16s, {1.5f, -0.25f}, 2, 1, 0, 0, levels);
    EXPECT_EQ(s[0], 32767);
    EXPECT_EQ(s[1], -32768);
  }
  // With 16 steps, 300 is itself a level, and 300 * 255 = 76500 is clamped to 255 without
  // wrapping.
  EXPECT_EQ(RunC1(k32f8u, {300.0f}, 1, 1, 0, 0, 17)[0], 255);
  // 16u to bytes with 256 levels is (s·255 + 32767) / 65535; 16u with 65536 levels keeps 65024
  // inputs and lowers the other 512 by one.
  std::vector<uint16_t> words(65536);
  for (int i = 0; i < 65536; ++i) words[i] = static_cast<uint16_t>(i);
  const std::vector<uint8_t> narrowed = RunC1(k16u8u, words, 256, 256, 0, 0, 256);
  const std::vector<uint16_t> same = RunC1(k16u, words, 256, 256, 0, 0, 65536);
  int kept = 0;
  for (int i = 0; i < 65536; ++i) {
    // For 32768 the formula gives (8355840 + 32767) / 65535 = 128, the nearest byte.
    ASSERT_EQ(narrowed[i], (static_cast<int64_t>(i) * 255 + 32767) / 65535) << i;
    kept += same[i] == i;
    // Truncating after the scaling can lose one but never gain one, so nothing else than i or i -
    // 1 is allowed.
    ASSERT_TRUE(same[i] == i || same[i] == i - 1) << i;
  }
  EXPECT_EQ(kept, 65024);
  EXPECT_EQ(same[257], 256);
  EXPECT_EQ(same[261], 260);
}

// Plain rounding to bytes at 256 levels of the samples `values` (laid out over one row), in every
// layout, on every target and in every rounding mode (the reference runs in the same mode): the
// rows take integer forms and skip steps of the float sequence when rounding to nearest, and must
// give the sequence's bytes in every mode. The rows are long enough for whole vectors and end in a
// tail; AC4 alpha bytes keep their pattern.
template <typename S>
void ExpectBytesAt256(const Family<S, uint8_t>& f, const std::vector<S>& values) {
  using P = Pair<S, uint8_t>;
  for (const int layout : {1, 3, 4, 5}) {
    const int stride = StrideOf(layout);
    // The seven extra pixels make the row longer than the list of values, so each value appears at
    // least once at every stride and the first ones repeat at the end.
    const int width = static_cast<int>(values.size()) / stride + 7;
    const std::size_t n = static_cast<std::size_t>(width) * stride;
    std::vector<S> src(n);
    for (std::size_t i = 0; i < n; ++i) src[i] = values[i % values.size()];
    for (const uint32_t mode : kRoundingFields) {
      SCOPED_TRACE(RoundingName(mode));
      // Holds the rounding mode until the end of this pass, so the expected image and every
      // target's output are computed under the same mode.
      MxcsrScope scope(mode);
      // Read at run time, so that the compiler does not fold 1/L and 0.5/L rounding to nearest.
      volatile int levelsAtRunTime = 256;
      const int levels = levelsAtRunTime;
      std::vector<uint8_t> want = Pattern<uint8_t>(n);
      // Runs inside the loop over modes and not before it, because 1/L, 0.5/L and the products may
      // differ in the last bit from one mode to the next.
      RefImage<P>{width, 1, layout}.Reduce(src, want, 0, 0, levels);
      ForEachTarget([&](int64_t) {
        const std::vector<uint8_t> got =
            Run(f.ForLayout(layout), src, Pattern<uint8_t>(n), width, 1, layout, 0, 0, levels);
        ASSERT_EQ(got, want) << f.types << " layout " << layout;
      });
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(ReduceBitsValues, BytesAt256EveryMode) {
  // 16-bit samples: the integer form itself is the float sequence's result for every sample,
  // rounding to nearest; then every sample through the rows (an odd factor visits all values).
  for (uint32_t s = 0; s < 65536; ++s) {
    using Words = Pair<uint16_t, uint8_t>;
    // The second argument is the number of steps, 255, and not the level count of 256 that the
    // name of the integer form refers to.
    ASSERT_EQ(QuantizeWordToByteAt256(s), RefQuantize<Words>(static_cast<uint16_t>(s), 255)) << s;
  }
  std::vector<uint16_t> words(65536);
  std::vector<int16_t> signedWords(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    // An odd factor maps 0..65535 onto itself modulo 65536, so every word occurs exactly once, but
    // neighbours in a vector lie far apart.
    words[i] = static_cast<uint16_t>(i * 40503u);
    // The same bit patterns read as signed also cover every value once.
    signedWords[i] = static_cast<int16_t>(words[i]);
  }
  ExpectBytesAt256(k16u8u, words);
  ExpectBytesAt256(k16s8u, signedWords);
  std::vector<uint8_t> bytes(256);
  // 167 is odd, so the 256 bytes are likewise a permutation of all byte values.
  for (uint32_t i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i * 167u);
  ExpectBytesAt256(k8u, bytes);
}

TEST(ReduceBitsValues, FloatsToBytesAt256EveryMode) {
  // Rounding to nearest, a level k/255 scaled back by 255 truncates to k, and 1/255 + k/255 to
  // k + 1, for every level: the float rows store k or k + 1 directly for samples in [0, 1].
  volatile float levelSteps = 255.0f;
  // Reading the volatile keeps the division at run time, so the level values come from the same
  // arithmetic as in the reference.
  const float lf = levelSteps, inv = 1.0f / lf;
  for (int k = 0; k <= 255; ++k) {
    const float q = static_cast<float>(k) * inv;
    EXPECT_EQ(Trunc(q * 255.0f), k) << k;
    // There is no level above 255, so the step up is checked only for k below it.
    if (k < 255) EXPECT_EQ(Trunc((inv + q) * 255.0f), k + 1) << k;
  }
  // Samples next to every level and every midpoint, then random ones in [0, 1]; the second half
  // repeats them with values outside [0, 1], NaN and infinities among them, so that vectors of
  // both kinds meet.
  std::vector<float> clean;
  for (int k = 0; k <= 255; ++k) {
    for (const float centre : {static_cast<float>(k) / 255.0f, (k + 0.5f) / 255.0f}) {
      float v = centre;
      // Goes three floats down from the centre; the loop below then visits seven neighbours, three
      // below, the centre and three above, which covers both sides of the point where the result
      // changes.
      for (int d = 0; d < 3; ++d) v = std::nextafter(v, -1.0f);
      for (int d = 0; d < 7; ++d, v = std::nextafter(v, 2.0f)) {
        // Drops the neighbours below 0 and those around the last midpoint, 255.5 / 255, which lies
        // above 1.
        if (v >= 0.0f && v <= 1.0f) clean.push_back(v);
      }
    }
  }
  uint32_t r = 99;
  for (int i = 0; i < 4000; ++i) {
    r = r * 1664525u + 1013904223u;
    // r >> 8 has 24 bits and a float holds 24 exactly, so this value lies in [0, 1) without any
    // rounding.
    clean.push_back(static_cast<float>(r >> 8) * 0x1p-24f);
  }
  const float specials[] = {-0.0f, -1e-30f, 1.0000001f, 1.5f, 300.0f, 3e9f, -3e9f,
                            std::nanf(""), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1e-40f};
  std::vector<float> values = clean;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    // One sample in 61 is replaced, so a vector with a special value also holds ordinary ones, and
    // the specials fall on changing positions within a vector.
    values.push_back(i % 61 == 0 ? specials[(i / 61) % 11] : clean[i]);
  }
  ExpectBytesAt256(k32f8u, values);
}

TEST(ReduceBitsValues, BayerPatterns) {
  ForEachTarget([](int64_t) {
    // Two levels on the middle value: the checkerboard of rows 0 and 2, then its inverse.
    const std::vector<uint16_t> mid16(4 * 4, 32768);
    const std::vector<uint16_t> p16 = RunC1(k16u, mid16, 4, 4, 0, 4, 2);
    // A signed 0 is 32768 in the working range, so it must give the same pattern as the unsigned
    // middle value.
    const std::vector<int16_t> p16s = RunC1(k16s, std::vector<int16_t>(16, 0), 4, 4, 0, 4, 2);
    const std::vector<uint8_t> p16u8u = RunC1(k16u8u, mid16, 4, 4, 0, 4, 2);
    const std::vector<uint8_t> p8u = RunC1(k8u, std::vector<uint8_t>(16, 128), 4, 4, 0, 4, 2);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // The even positions of the checkerboard hold the matrix entries 0 to 7 and the odd ones 8
        // to 15, and the middle value lies between 7/15 and 8/15 of the step.
        const bool up = ((x + y) & 1) == 0;
        EXPECT_EQ(p16[y * 4 + x], up ? 65535 : 0) << x << "," << y;
        EXPECT_EQ(p16s[y * 4 + x], up ? 32767 : -32768) << x << "," << y;
        EXPECT_EQ(p16u8u[y * 4 + x], up ? 255 : 0) << x << "," << y;
        EXPECT_EQ(p8u[y * 4 + x], up ? 255 : 0) << x << "," << y;
      }
    }
    // 65536 levels copy 16-bit samples.
    const std::vector<uint16_t> any = Samples<uint16_t>(40, 3);
    // With 65536 levels the step is 1, so an integer sample has no remainder, and even entry 0
    // does not move it up.
    EXPECT_EQ(RunC1(k16u, any, 10, 4, 0, 4, 65536), any);
    // 12 levels on the top value: the maximum only at matrix entry 0.
    const std::vector<uint16_t> top = RunC1(k16u, std::vector<uint16_t>(8 * 5, 65535), 8, 5, 0, 4, 12);
    const std::vector<int16_t> top16s =
        RunC1(k16s, std::vector<int16_t>(8 * 5, 32767), 8, 5, 0, 4, 12);
    const std::vector<uint8_t> top8 =
        RunC1(k16u8u, std::vector<uint16_t>(8 * 5, 65535), 8, 5, 0, 4, 12);
    const std::vector<uint8_t> top16s8 =
        RunC1(k16s8u, std::vector<int16_t>(8 * 5, 32767), 8, 5, 0, 4, 12);
    const std::vector<uint8_t> top8u = RunC1(k8u, std::vector<uint8_t>(8 * 5, 255), 8, 5, 0, 4, 8);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 8; ++x) {
        // With 11 steps the top level comes out at about 65534.996 and truncates to 65534. The
        // small remainder exceeds only the zero threshold of entry 0, where the value steps up and
        // is clamped to 65535. The byte results hide this, since 65534 and 65535 have the same
        // high byte.
        const bool zero = (x & 3) == 0 && (y & 3) == 0;
        EXPECT_EQ(top[y * 8 + x], zero ? 65535 : 65534) << x << "," << y;
        EXPECT_EQ(top16s[y * 8 + x], zero ? 32767 : 32766) << x << "," << y;
        EXPECT_EQ(top8[y * 8 + x], 255);
        EXPECT_EQ(top16s8[y * 8 + x], 255);
        EXPECT_EQ(top8u[y * 8 + x], zero ? 255 : 254) << x << "," << y;
      }
    }
    // 256 levels to bytes store the level index.
    for (const uint8_t b : RunC1(k16u8u, std::vector<uint16_t>(12, 32896), 12, 1, 0, 4, 256)) {
      // The step is 257 and 32896 is 128 * 257, so the value is a level itself; its high byte is
      // the level number.
      EXPECT_EQ(b, 128);
    }
    // 3 levels, 1 % noise, matrix entry 8 (pixel 1 of row 0): the remainder stays below.
    EXPECT_EQ(RunC1(k16u, {0, 40000}, 2, 1, 1, 4, 3)[1], 32767);
    // 40000 lies 7232.5 above the middle level, while the threshold is about 17476 give or take
    // 328, so the pixel stays at 32767.5. Truncated and shifted, that is 127.
    EXPECT_EQ(RunC1(k16u8u, {0, 40000}, 2, 1, 1, 4, 3)[1], 127);
    const std::vector<int16_t> at7232(8, 7232);
    // A signed 7232 is the same 40000 in the working range, but this pair adds the half before
    // truncating: 32768 >> 8 = 128.
    EXPECT_EQ(RunC1(k16s8u, at7232, 2, 1, 1, 4, 3, 1)[1], 128);
    EXPECT_EQ(RunC1(k16s8u, at7232, 2, 1, 1, 4, 3, 3)[3], 128);
    EXPECT_EQ(RunC1(k16s8u, at7232, 2, 1, 1, 4, 3, 4)[4], 128);
    // C4 is the layout without the rounding half, so the same sample gives 127. Index 4 is the
    // first channel of pixel 1 at a stride of 4.
    EXPECT_EQ(RunC1(k16s8u, at7232, 2, 1, 1, 4, 3, 5)[4], 127);
  });
}

TEST(ReduceBitsValues, BayerFloatSources) {
  ForEachTarget([](int64_t) {
    // 65536 levels, v = 273/65535: 272 where the entry is not 0, 273 where it is.
    const float v = 273.0f / 65535.0f;
    const std::vector<uint16_t> a = RunC1(k32f16u, std::vector<float>(8, v), 8, 1, 0, 4, 65536);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(a[x], (x & 3) == 0 ? 273 : 272) << x;
    // 1.0 with 42 levels: the floor kernels stay one below the maximum off entry 0; the
    // rounding noise kernels reach it everywhere; 256 levels reach it everywhere.
    const std::vector<float> ones(16, 1.0f);
    const std::vector<uint16_t> floor = RunC1(k32f16u, ones, 16, 1, 0, 4, 42);
    // Noise switches on the rounding half for float sources, which lifts 65534.996 over 65535 and
    // so hides the threshold's influence on this value.
    const std::vector<uint16_t> noisy = RunC1(k32f16u, ones, 16, 1, 20, 4, 42);
    const std::vector<uint8_t> full = RunC1(k32f8u, ones, 16, 1, 0, 4, 256);
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(floor[x], (x & 3) == 0 ? 65535 : 65534) << x;
      EXPECT_EQ(noisy[x], 65535) << x;
      EXPECT_EQ(full[x], 255) << x;
    }
    // Out-of-range, infinite and NaN samples.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> odd = {2.0f, 32767.0f, -0.5f, std::nanf(""), inf, -inf, 3e9f, 1e30f};
    const std::vector<int16_t> o = RunC1(k32f16s, odd, 8, 1, 0, 4, 1000);
    // 2.0 and 32767.0 still fit in int32 after the scaling and are clamped to the top. From 3e9 on
    // the conversion gives INT32_MIN, so very large and infinite samples end at the bottom,
    // together with NaN and the negative ones.
    const std::vector<int16_t> want = {32767, 32767, -32768, -32768, -32768, -32768, -32768, -32768};
    EXPECT_EQ(o, want);
  });
}

TEST(ReduceBitsValues, ErrorDiffusionMiddleLevel) {
  // Three levels: the middle level 32767.5 is stored as 128 by the rounding 16s-to-byte
  // Floyd-Steinberg kernels and as 127 by the truncating ones.
  EXPECT_EQ(RunC1(k16u8u, {32768}, 1, 1, 0, 1, 3)[0], 127);
  EXPECT_EQ(RunC1(k16u8u, {32768}, 1, 1, 0, 2, 3)[0], 127);
  // A signed 0 works as 32768, whose nearest level is 32767.5. Adding the half gives 32768 and the
  // byte 128, and Stucki below leaves the half out and gives 127.
  EXPECT_EQ(RunC1(k16s8u, {0}, 1, 1, 0, 1, 3)[0], 128);
  EXPECT_EQ(RunC1(k16s8u, {0}, 1, 1, 0, 3, 3)[0], 127);
}

TEST(ReduceBitsValues, ErrorCarriesFromChannelToChannel) {
  // A one-row C3 image: channel 0's errors reach channel 1's only row, so channel 1 differs
  // from the same samples reduced as a C1 image.
  const int width = 16;
  std::vector<uint16_t> c3(3 * width), c1(width);
  for (int x = 0; x < width; ++x) {
    c3[3 * x] = static_cast<uint16_t>(1000 + 997 * x);
    // Channel 1 and the C1 image get the same samples, so any difference can come only from errors
    // left by channel 0.
    c3[3 * x + 1] = c1[x] = static_cast<uint16_t>(30000 + 311 * x);
    c3[3 * x + 2] = 5;
  }
  // One row is enough to show it: channel 0's only row becomes the row above channel 1's.
  const std::vector<uint8_t> three = RunC1(k16u8u, c3, width, 1, 0, 1, 200, 3);
  const std::vector<uint8_t> one = RunC1(k16u8u, c1, width, 1, 0, 1, 200, 1);
  bool differs = false;
  for (int x = 0; x < width; ++x) differs |= three[3 * x + 1] != one[x];
  EXPECT_TRUE(differs);
}

// Mended: a NaN sample stores the bottom level and passes no error (as a sample below the
// bottom does), instead of spreading NaN over the rest of the image.
TEST(ReduceBitsValues, NaNSampleInErrorDiffusion) {
  for (const int dither : {1, 2, 3}) {
    for (const int noise : {0, 60}) {
      std::vector<float> withNaN = Samples<float>(9 * 4, 11);
      // Clears the NaN values that Samples may have put in, so that the one at index 10 is the
      // only difference between the two images.
      for (float& f : withNaN) f = std::isnan(f) ? 0.3f : f;
      std::vector<float> withNegative = withNaN;
      withNaN[10] = std::nanf("");
      withNegative[10] = -1.0f;
      // -1.0 is far enough below 0 that the neighbours' errors cannot lift it, so both images must
      // take the bottom branch at that pixel and agree everywhere else.
      EXPECT_EQ(RunC1(k32f8u, withNaN, 9, 4, noise, dither, 7),
                RunC1(k32f8u, withNegative, 9, 4, noise, dither, 7))
          << dither << " " << noise;
      const std::vector<uint16_t> out = RunC1(k32f16u, withNaN, 9, 4, noise, dither, 1000);
      EXPECT_EQ(out[10], 0);
    }
  }
}

// Mended: with noise above 50 a sample just below the top can move one level past it; the
// output saturates to the top instead of wrapping to a low value.
TEST(ReduceBitsValues, ErrorDiffusionSaturatesAboveTheTop) {
  const int width = 64, height = 4;
  std::vector<uint16_t> src(width * height);
  // The samples take the values 65535, 65534 and 65533, so some enter at the top and others just
  // below it, where a high threshold or a step too many can act.
  for (int i = 0; i < width * height; ++i) src[i] = static_cast<uint16_t>(65535 - (i % 3));
  for (int levels = 16; levels <= 2000; levels += 7) {
    const float step = 65535.0f / static_cast<float>(levels - 1);
    for (const int dither : {1, 2}) {
      const std::vector<uint16_t> out = RunC1(k16u, src, width, height, 100, dither, levels);
      // A wrapped result would be close to 0, so the bound can be loose: at 16 levels the step is
      // 4369 and anything from 52428 up passes.
      for (const uint16_t o : out) ASSERT_GE(o, 65535.0f - 3 * step) << levels << " " << dither;
      // Bytes accept at most 256 levels, so the larger counts are tested with words only.
      if (levels > 256) continue;
      const std::vector<uint8_t> bytes = RunC1(k16u8u, src, width, height, 100, dither, levels);
      // Three steps below the top at 16 levels is 52428, whose high byte is 204, so 200 allows for
      // the coarsest case.
      for (const uint8_t o : bytes) ASSERT_GE(o, 200) << levels << " " << dither;
    }
  }
}


// ---------------------------------------------------------------------------------------------
// One-bit output.

// Reference: pixel x of row y in bit 7 - ((o + x) mod 8) of byte (o + x) / 8; threshold or
// Stucki in fixed point (13 fraction bits in, 3 kept in the errors).
std::vector<uint8_t> RefOneBit(const std::vector<uint8_t>& src, int width, int height,
                               std::vector<uint8_t> dst, int rowBytes, int offset, int dither,
                               uint8_t threshold) {
  // Only the low three bits of the offset count, so 11 behaves like 3 and the output still starts
  // in the first byte of the row.
  const int o = offset & 7;
  std::vector<std::vector<int64_t>> e(3, std::vector<int64_t>(width + 4, 0));
  for (int y = 0; y < height; ++y) {
    // r0 is two rows up, r1 one row up and r2 the row being written. In row 0 they are e[0], e[1]
    // and e[2]; in row 1 r2 becomes e[0], and its old errors are overwritten from left to right
    // before they are read.
    std::vector<int64_t>& r0 = e[y % 3];
    std::vector<int64_t>& r1 = e[(y + 1) % 3];
    std::vector<int64_t>& r2 = e[(y + 2) % 3];
    for (int x = 0; x < width; ++x) {
      const int64_t s = src[static_cast<std::size_t>(y) * width + x];
      bool bit;
      if (dither == 0) {
        // The comparison is strict, so a sample equal to the threshold is black and a threshold of
        // 255 makes everything black.
        bit = s > threshold;
      } else {
        const int i = x + 2;
        const int64_t sum = 1 * (r0[i - 2] + r0[i + 2]) +
                            2 * (r0[i - 1] + r0[i + 1] + r1[i - 2] + r1[i + 2]) +
                            4 * (r0[i] + r1[i - 1] + r1[i + 1] + r2[i - 2]) +
                            8 * (r1[i] + r2[i - 1]);
        // Sample 128 with threshold 127 gives 1048576 against 1040384, so the first pixel is white
        // and leaves an error of 1024 - 2047 = -1023. The next has v = 1048576 + 23 * 8 * -1023 =
        // 860344, below the limit, so it is black with an error of 840. This is how the pattern
        // 0xAA begins.
        const int64_t v = s * 8192 + 23 * sum;
        // v can be negative after a run of white pixels, and C++ division would round it toward
        // zero; flooring keeps the rounding in one direction.
        int64_t err = FloorDiv(v, 1024);
        bit = v > int64_t{threshold} * 8192;
        if (bit) err -= 2047;
        r2[i] = err;
      }
      const int pos = o + x;
      uint8_t& byte = dst[static_cast<std::size_t>(y) * rowBytes + pos / 8];
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (pos % 8));
      // Changes one bit and leaves the rest of the byte, so the bits before the offset and after
      // the last pixel keep what the destination held.
      byte = bit ? (byte | mask) : (byte & ~mask);
    }
    // Row y + 1 sees this row as the row above: the indices above rotate with y.
  }
  return dst;
}


// Runs the one-bit export on packed rows of rowBytes destination bytes.
std::vector<uint8_t> RunOneBit(const std::vector<uint8_t>& src, int width, int height,
                               std::vector<uint8_t> dst, int rowBytes, int offset, int dither,
                               uint8_t threshold, Status want = StatusOk, int reserved = 0) {
  // 12 * width + 112 is the size the query gives for Stucki without noise. It is passed for the
  // threshold form too, which runs without one as well.
  std::vector<uint8_t> buffer(12 * width + 112);
  // The two reserved arguments get values of opposite sign, so one non-zero `reserved` tests both
  // slots at once.
  EXPECT_EQ(zyliReduceBits_8u1u_C1R(src.data(), width, dst.data(), rowBytes, offset,
                                    {width, height}, reserved, -reserved, dither, threshold,
                                    buffer.data()),
            want);
  return dst;
}

TEST(ReduceBitsOneBit, DocumentedValues) {
  using Bytes = std::vector<uint8_t>;
  // Only 129, 200 and 255 exceed 128. They are pixels 4, 5 and 6, counted from the high bit, which
  // makes 0x0E; the old 0x55 is fully replaced.
  EXPECT_EQ(RunOneBit({0, 10, 100, 128, 129, 200, 255, 127}, 8, 1, {0x55}, 1, 0, 0, 128),
            Bytes{0x0E});
  EXPECT_EQ(RunOneBit(Bytes(24, 128), 8, 3, Bytes(3), 1, 0, 3, 127), (Bytes{0xAA, 0x55, 0xAA}));
  EXPECT_EQ(RunOneBit(Bytes(16, 64), 8, 2, Bytes(2), 1, 0, 3, 127), (Bytes{0x00, 0x24}));
  // Offset 3 puts eight white pixels on bits 3 to 10, five in the first byte (0x1F) and three in
  // the second (0xE0).
  EXPECT_EQ(RunOneBit(Bytes(8, 200), 8, 1, {0x00, 0x00}, 2, 3, 0, 100), (Bytes{0x1F, 0xE0}));
  EXPECT_EQ(RunOneBit(Bytes(8, 200), 8, 1, {0xFF, 0xFF}, 2, 3, 0, 100), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(RunOneBit(Bytes(8, 200), 8, 1, {0x00, 0x00}, 2, 11, 0, 100), (Bytes{0x1F, 0xE0}));
  // Two black pixels at offset 3 clear the bits 0x10 and 0x08 of 0xFF and leave 0xE7, so black is
  // written and not merely skipped.
  EXPECT_EQ(RunOneBit({0, 0}, 2, 1, {0xFF}, 1, 3, 0, 100), Bytes{0xE7});
  // Threshold 0: every non-zero sample is white; 255: every bit black.
  EXPECT_EQ(RunOneBit({0, 1, 255, 0, 2, 0, 0, 9}, 8, 1, {0}, 1, 0, 0, 0), Bytes{0x69});
  // No byte is greater than 255, so even white samples clear their bits.
  EXPECT_EQ(RunOneBit(Bytes(8, 255), 8, 1, {0xFF}, 1, 0, 0, 255), Bytes{0x00});
  // The reserved slots have no effect.
  EXPECT_EQ(RunOneBit(Bytes(24, 128), 8, 3, Bytes(3), 1, 0, 3, 127, StatusOk, 12345),
            (Bytes{0xAA, 0x55, 0xAA}));
}

TEST(ReduceBitsOneBit, Checks) {
  const std::vector<uint8_t> src(16, 77);
  std::vector<uint8_t> dst(4, 0x3C);
  uint8_t buffer[12 * 8 + 112];
  struct Case {
    const char* what;
    bool nullSrc, nullDst;
    int width, height, offset, dither;
    bool nullBuffer;
    Status status;
  };
  // The rows pile up defects to show the order: pointers, then size and bit offset, then dither
  // type, then buffer. A null buffer matters only for Stucki, and the last row shows the threshold
  // form succeeding without one.
  const Case cases[] = {
      {"null source first", true, false, 0, 1, -1, 9, true, StatusNullPointerError},
      {"null destination", false, true, 8, 1, 0, 0, false, StatusNullPointerError},
      {"width 0", false, false, 0, 1, 0, 9, true, StatusSizeError},
      {"height 0", false, false, 8, 0, 0, 0, false, StatusSizeError},
      {"negative bit offset", false, false, 8, 1, -1, 9, false, StatusSizeError},
      {"Jarvis-Judice-Ninke", false, false, 8, 1, 0, 2, false, StatusDitherTypeError},
      {"Floyd-Steinberg", false, false, 8, 1, 0, 1, false, StatusDitherTypeError},
      {"Bayer", false, false, 8, 1, 0, 4, false, StatusDitherTypeError},
      {"dither type before the buffer", false, false, 8, 1, 0, 4, true, StatusDitherTypeError},
      {"Stucki without a buffer", false, false, 8, 1, 0, 3, true, StatusNullPointerError},
      {"threshold without a buffer", false, false, 8, 2, 0, 0, true, StatusOk},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh copy, so a byte written by one call cannot hide in the comparison of
    // the next.
    std::vector<uint8_t> out = dst;
    EXPECT_EQ(zyliReduceBits_8u1u_C1R(c.nullSrc ? nullptr : src.data(), 8,
                                      c.nullDst ? nullptr : out.data(), 2, c.offset,
                                      {c.width, c.height}, 0, 0, c.dither, 50,
                                      c.nullBuffer ? nullptr : buffer),
              c.status)
        << c.what;
    if (c.status != StatusOk) {
      EXPECT_EQ(out, dst) << c.what;
    }
  }
}

TEST(ReduceBitsOneBit, MatchesReference) {
  for (const int width : {1, 2, 7, 8, 9, 15, 16, 17, 33, 70}) {
    for (const int offset : {0, 1, 3, 7, 8, 13}) {
      for (const int dither : {0, 3}) {
        const int height = 4;
        // The pixels' bytes rounded up, plus one more byte, so a write past the end of a row falls
        // into data that is compared.
        const int rowBytes = ((offset & 7) + width + 7) / 8 + 1;
        std::vector<uint8_t> src(static_cast<std::size_t>(width) * height);
        FillRandom(src.data(), src.size(), width * 31 + offset);
        std::vector<uint8_t> dst(static_cast<std::size_t>(rowBytes) * height);
        // Random destination bytes make the bits around the pixels a mix of 0 and 1, so neither
        // clearing nor setting them goes unnoticed.
        FillRandom(dst.data(), dst.size(), 5 + width);
        // Ranges from 60 at offset 0 to 203 at offset 13 and thus stays within a byte.
        const uint8_t threshold = static_cast<uint8_t>(60 + 11 * offset);
        EXPECT_EQ(RunOneBit(src, width, height, dst, rowBytes, offset, dither, threshold),
                  RefOneBit(src, width, height, dst, rowBytes, offset, dither, threshold))
            << width << " " << offset << " " << dither;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The guarded sweep: images flush against protected pages, the work buffer exactly the size
// the query reports (and not passed where it is 0). The dither type and noise follow the width,
// so every image loop meets every row length class.

template <typename S, typename D, int kLayout>
void SweepReduce(ReduceFn<S, D> fn, const SweepGeometry& g) {
  const Shape shape = kLayout == 1   ? Shape::C1
                      : kLayout == 3 ? Shape::C3
                      : kLayout == 4 ? Shape::AC4
                                     : Shape::C4;
  // The remainder by 5 gives the dither type and the quotient switches the noise, so any ten
  // widths in a row meet each type with and without noise.
  const int dither = g.width % 5;
  const int noise = (g.width / 5) % 2 == 0 ? 0 : 40 + g.height;
  // The level count must stay within the 256 that byte destinations take: height 4 gives 207,
  // while height 5 would give 257 and the call would be refused.
  const int levels = 7 + 50 * g.height;
  Image src(shape, sizeof(S), g.width, g.height, g.For(sizeof(S)));
  Image dst(shape, sizeof(D), g.width, g.height, g.For(sizeof(D)));
  const int bytes = BufferSize(g.width, noise, dither);
  // A size of 0 means no buffer is needed, so the call passes null and the sweep proves that the
  // kernel does not touch one.
  if (bytes == 0) {
    ExpectSwept({&src}, {&dst}, g, [&] {
      return fn(src.First<S>(), src.step(), dst.First<D>(), dst.step(), g.size(), noise, dither,
                levels, nullptr);
    });
    return;
  }
  // The work buffer is an image of one row with exactly the reported number of bytes, so a kernel
  // that uses one byte more runs outside it. It is listed with the outputs because the kernel
  // writes to it.
  Image work({{bytes, 1}}, g.For(1));
  ExpectSwept({&src}, {&dst, &work}, g, [&] {
    return fn(src.First<S>(), src.step(), dst.First<D>(), dst.step(), g.size(), noise, dither,
              levels, work.First<uint8_t>());
  });
}

// Registers the four layouts of a type pair. The number after the types is the tests' own layout
// code, so C4 passes 5 and not 4.
#define ZYL_REDUCE_SWEEP(types, S, D)                                                     \
  ZYL_REGISTER_SWEEP(zyliReduceBits_##types##_C1R, [](const SweepGeometry& g) {           \
    SweepReduce<S, D, 1>(&zyliReduceBits_##types##_C1R, g);                               \
  });                                                                                     \
  ZYL_REGISTER_SWEEP(zyliReduceBits_##types##_C3R, [](const SweepGeometry& g) {           \
    SweepReduce<S, D, 3>(&zyliReduceBits_##types##_C3R, g);                               \
  });                                                                                     \
  ZYL_REGISTER_SWEEP(zyliReduceBits_##types##_AC4R, [](const SweepGeometry& g) {          \
    SweepReduce<S, D, 4>(&zyliReduceBits_##types##_AC4R, g);                              \
  });                                                                                     \
  ZYL_REGISTER_SWEEP(zyliReduceBits_##types##_C4R, [](const SweepGeometry& g) {           \
    SweepReduce<S, D, 5>(&zyliReduceBits_##types##_C4R, g);                               \
  });

// The list of pairs comes from a macro that applies ZYL_REDUCE_SWEEP to each, so the sweeps follow
// that list and are not written out here.
ZYL_FOR_EACH_REDUCE_PAIR(ZYL_REDUCE_SWEEP)
#undef ZYL_REDUCE_SWEEP

ZYL_REGISTER_SWEEP(zyliReduceBitsGetBufferSize, [](const SweepGeometry& g) {
  // The four bytes are the int the query stores, placed as a guarded image of its own so that a
  // wider write would be caught.
  Image out({{4, 1}}, g.For(1));
  ExpectSwept({}, {&out}, g, [&] {
    // The height doubles as the noise amount and the width chooses the dither type, so the query
    // is swept over its options without further loops.
    return zyliReduceBitsGetBufferSize(1, g.size(), g.height, g.width % 5,
                                       out.First<int>());
  });
});

ZYL_REGISTER_SWEEP(zyliReduceBits_8u1u_C1R, [](const SweepGeometry& g) {
  // Offsets go up to 10, so some lie beyond the first byte and have to be reduced to their low
  // three bits.
  const int offset = g.width % 11;
  const int dither = g.width % 2 == 0 ? 3 : 0;
  Image src(Shape::C1, 1, g.width, g.height, g.For(1));
  // The row has exactly the bytes its pixels touch: width 21 gives offset 10, which counts as 2,
  // and (2 + 21 + 7) / 8 = 3 bytes.
  Image dst({{((offset & 7) + g.width + 7) / 8, g.height}}, g.For(1));
  int bytes = 0;
  // Asks for Stucki's size at every width, even where the threshold form runs, so a buffer is
  // always at hand and the call has one shape.
  zyliReduceBitsGetBufferSize(1, g.size(), 0, 3, &bytes);
  Image work({{bytes, 1}}, g.For(1));
  ExpectSwept({&src}, {&dst, &work}, g, [&] {
    // The threshold is the low byte of the sweep's seed, so it varies with the geometry wherever
    // the seed does.
    return zyliReduceBits_8u1u_C1R(src.First<uint8_t>(), src.step(), dst.First<uint8_t>(),
                                   dst.step(), offset, g.size(), 0, 0, dither,
                                   static_cast<uint8_t>(g.seed), work.First<uint8_t>());
  });
});

}  // namespace
}  // namespace zyl::test
