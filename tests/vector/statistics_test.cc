// Image statistics: argument checks, and the maximum, minimum, sums and mean against references
// that follow the accumulation orders step by step, over widths, heights, row-start alignments,
// steps and hints.
#include "vector/statistics.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "vector_test_util.h"

namespace zyl::test {
namespace {

// An image of floats whose first row starts `offsetFloats` floats after a 64-byte boundary.
class Image {
 public:
  Image(int width, int height, int stepBytes, int offsetFloats, uint64_t seed, bool specials)
      : storage_(static_cast<size_t>(std::abs(stepBytes)) * height / 4 + width + 64) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(storage_.data());
    // Skips to the next 64-byte boundary, counted in floats, then adds the offset: storage 16
    // bytes past a boundary skips 48 bytes, or 12 floats. The skip and the largest offset used,
    // 15, fit in the 64 spare floats.
    base_ = storage_.data() + ((64 - at % 64) % 64) / 4 + offsetFloats;
    if (stepBytes < 0) base_ += static_cast<size_t>(-stepBytes) * (height - 1) / 4 + 1;
    Random random(seed);
    // The padding and the gaps between rows get values too, so an element read by mistake can show
    // in the result.
    for (float& v : storage_) {
      v = random.Uniform(-1000.0f, 1000.0f);
      if (specials) {
        const uint32_t pick = random.Next() % 29;
        if (pick == 0) v = NAN;
        if (pick == 1) v = -0.0f;
        if (pick == 2) v = 0.0f;
        if (pick == 3) v = INFINITY;
      }
    }
    step_ = stepBytes;
  }
  const float* data() const { return base_; }
  int step() const { return step_; }

 private:
  std::vector<float> storage_;
  // Points into storage_, so it holds only while that vector keeps its buffer.
  float* base_;
  int step_;
};

const float* RowOf(const float* src, int64_t stepBytes, int y) {
  // The step counts bytes and may leave a row at an address that is not a multiple of 4, hence the
  // byte arithmetic.
  return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) + stepBytes * y);
}
uint64_t Bits64(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}
// Element i of a row that may start at any byte.
float At(const float* p, int i) {
  float v;
  std::memcpy(&v, p + i, sizeof v);
  return v;
}
bool AlignedTo(const void* p, uintptr_t n) { return reinterpret_cast<uintptr_t>(p) % n == 0; }

// ---- Reference extremes -------------------------------------------------------------------------

// The lanes A[0..3] and B[0..3]; x replaces a lane unless the lane is greater (smaller).
struct RefLanes {
  bool max;
  float lane[8];
  explicit RefLanes(bool isMax) : max(isMax) {
    for (float& l : lane) l = isMax ? -FLT_MAX : FLT_MAX;
  }
  // An equal value or a NaN lets x in, so a NaN is dropped by the next comparison and the later of
  // two zeros stays; results depend on the order of the groups.
  float Keep(float acc, float x) const { return (max ? acc > x : acc < x) ? acc : x; }
  // A group of `count` elements into lanes first..first+3, the rest of the group's lanes seeing
  // the start value.
  void Group(int first, const float* p, int count) {
    // The start value is compared like any element: after a group of two, a NaN in lane first + 3
    // has become -FLT_MAX in a maximum.
    for (int k = 0; k < 4; ++k) lane[first + k] = Keep(lane[first + k], k < count ? At(p, k) : (max ? -FLT_MAX : FLT_MAX));
  }
  void Row(const float* p, int n) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    int i = 0;
    if (at % 4 == 0 && at % 16 != 0) {
      // Number of floats to the next 16-byte boundary: 4 bytes past gives 3, 12 bytes past gives
      // 1. With 3, two elements go to lanes 0 and 1 and the third to lane 0.
      const int h = 4 - static_cast<int>(at % 16) / 4;
      if (n > h) {
        if (h >= 2) Group(0, p, 2);
        if (h == 1 || h == 3) Group(0, p + h - 1, 1);
        i = h;
      }
    }
    while (n - i >= 8) {
      Group(0, p + i, 4);
      Group(4, p + i + 4, 4);
      i += 8;
    }
    // At most 7 elements remain, so each size is needed at most once: 7 splits into 4, 2 and 1,
    // each starting at lane 0 again.
    for (const int piece : {4, 2, 1}) {
      if (n - i >= piece) {
        Group(0, p + i, piece);
        i += piece;
      }
    }
  }
  float Combined() const {
    const float m0 = Keep(lane[0], lane[4]), m1 = Keep(lane[1], lane[5]);
    const float m2 = Keep(lane[2], lane[6]), m3 = Keep(lane[3], lane[7]);
    return Keep(Keep(m1, m3), Keep(m0, m2));
  }
};

float RefExtreme(bool max, const float* src, int step, int w, int h) {
  RefLanes lanes(max);
  for (int y = 0; y < h; ++y) lanes.Row(RowOf(src, step, y), w);
  return lanes.Combined();
}

// ---- Reference sums ---------------------------------------------------------------------------

double RefSum(const float* src, int step, int w, int h, int hint) {
  if (w <= 16) {
    double lanes[16] = {}, single = 0;
    for (int y = 0; y < h; ++y) {
      const float* p = RowOf(src, step, y);
      for (int i = 0; i < w; ++i) {
        // The choice is made for each row: at width 16 with step 68 from an aligned start, row 0
        // goes to the lanes and rows 1 and 2 to the running sum, as they start 4 and 8 bytes past
        // a 32-byte boundary.
        if (w == 16 && AlignedTo(p, 32)) {
          lanes[i] += At(p, i);
        } else {
          single += At(p, i);
        }
      }
    }
    double pk[4];
    for (int k = 0; k < 4; ++k) pk[k] = (lanes[k] + lanes[4 + k]) + (lanes[8 + k] + lanes[12 + k]);
    return single + ((pk[0] + pk[2]) + (pk[1] + pk[3]));
  }
  // Wide rows use the step rounded down to a multiple of 4, so step 69 moves by 68 bytes, while
  // the narrow branch above moves by exactly the step.
  const int64_t wholeStep = step & ~3;
  if (hint == 2) {
    double c[4] = {};
    for (int y = 0; y < h; ++y) {
      const float* p = RowOf(src, wholeStep, y);
      const bool aligned = AlignedTo(p, 64);
      // Elements taken singly at the row start: 12 bytes past a 64-byte boundary gives 12 / 8 = 1,
      // 60 bytes gives 7. Four bytes gives 0, yet the row still counts as not aligned in the tail.
      const int head = aligned ? 0 : std::min(static_cast<int>(reinterpret_cast<uintptr_t>(p) % 64 / 8), w);
      int e = 0;
      for (; e < head; ++e) c[0] += At(p, e);
      for (; w - e >= 16; e += 16) {
        for (int k = 0; k < 4; ++k) {
          c[k] = (c[k] + (double{At(p, e + k)} + double{At(p, e + 4 + k)})) +
                 (double{At(p, e + 8 + k)} + double{At(p, e + 12 + k)});
        }
      }
      const int r = w - e;
      if (r >= 8) {
        for (int k = 0; k < 4; ++k) c[k] += double{At(p, e + k)} + double{At(p, e + 4 + k)};
        e += 8;
      }
      // An unaligned row with 6 elements left adds them one by one to c[0]; an aligned one spreads
      // four over the lanes and adds two to c[0].
      if ((r >= 8 || aligned) && w - e >= 4) {
        for (int k = 0; k < 4; ++k) c[k] += At(p, e + k);
        e += 4;
      }
      for (; e < w; ++e) c[0] += At(p, e);
    }
    return (c[0] + c[2]) + (c[1] + c[3]);
  }
  // Every hint but 2 sums wide rows in single precision: eight lanes for the large groups, four
  // more for heads and tails, kept apart until the end because float addition rounds at each step.
  float a[8] = {}, s[4] = {};
  for (int y = 0; y < h; ++y) {
    const float* p = RowOf(src, wholeStep, y);
    const bool aligned = AlignedTo(p, 64);
    const int head = aligned ? 0 : std::min(static_cast<int>(reinterpret_cast<uintptr_t>(p) % 64 / 8), w);
    int e = 0;
    for (; e < head; ++e) s[0] += At(p, e);
    for (; w - e >= 16; e += 16) {
      for (int k = 0; k < 8; ++k) a[k] = a[k] + (At(p, e + k) + At(p, e + 8 + k));
    }
    const int r = w - e;
    if (r >= 8) {
      for (int k = 0; k < 8; ++k) a[k] += At(p, e + k);
      e += 8;
    }
    if ((r >= 8 || aligned) && w - e >= 4) {
      for (int k = 0; k < 4; ++k) s[k] += At(p, e + k);
      e += 4;
    }
    for (; e < w; ++e) s[0] += At(p, e);
  }
  float t[4];
  for (int k = 0; k < 4; ++k) t[k] = a[k] + (a[4 + k] + s[k]);
  return (t[0] + t[2]) + (t[1] + t[3]);
}

// ---- Tests ------------------------------------------------------------------------------------

TEST(VectorStatisticsChecks, OrderOfChecks) {
  const float x[4] = {1, 2, 3, 4};
  float m = 5;
  double d = 6;
  // Null pointers win over bad sizes: with both wrong, the null error is returned.
  EXPECT_EQ(ImageMax_32f_C1R(nullptr, 16, 0, 0, nullptr), StatusNullPointerError);
  EXPECT_EQ(ImageMax_32f_C1R(x, 16, 1, 1, nullptr), StatusNullPointerError);
  EXPECT_EQ(ImageMax_32f_C1R(x, 16, 0, 1, &m), StatusSizeError);
  EXPECT_EQ(ImageMax_32f_C1R(x, 16, 1, 0, &m), StatusSizeError);
  EXPECT_EQ(ImageSum_32f_C1R(nullptr, 16, 1, 1, &d, 1), StatusNullPointerError);
  EXPECT_EQ(ImageSum_32f_C1R(x, 16, 1, 1, nullptr, 1), StatusNullPointerError);
  EXPECT_EQ(ImageSum_32f_C1R(x, 16, -1, 1, &d, 1), StatusSizeError);
  EXPECT_EQ(ImageSum_32f_C1R(x, 16, 1, -1, &d, 1), StatusSizeError);
  EXPECT_EQ(ImageMean_32f_C1R(nullptr, 16, 0, 0, nullptr, 1), StatusNullPointerError);
  EXPECT_EQ(ImageMean_32f_C1R(x, 16, 0, 1, nullptr, 1), StatusNullPointerError);
  EXPECT_EQ(ImageMean_32f_C1R(nullptr, 16, 1, 1, &d, 1), StatusNullPointerError);
  EXPECT_EQ(ImageMean_32f_C1R(x, 16, 0, 1, &d, 1), StatusSizeError);
  EXPECT_EQ(m, 5.0f);
  EXPECT_EQ(d, 6.0);
}

TEST(VectorStatistics, ExtremesFollowTheLaneOrder) {
  for (int offset = 0; offset < 16; ++offset) {
    for (int w = 1; w <= 40; ++w) {
      for (const int h : {1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "w " << w << " h " << h << " offset " << offset);
        // The step moves the row start by w + 3 floats, so with width 2 a row begins 4 bytes
        // further past a 16-byte boundary than the one before, and one image mixes head lengths.
        const Image image(w, h, 4 * (w + 3), offset, static_cast<uint64_t>(w * 100 + offset), true);
        float mx, mn;
        ASSERT_EQ(ImageMax_32f_C1R(image.data(), image.step(), w, h, &mx), StatusOk);
        ImageMinKernel_32f_C1R(image.data(), image.step(), w, h, &mn);
        ASSERT_EQ(Hex(Bits(mx)), Hex(Bits(RefExtreme(true, image.data(), image.step(), w, h))));
        ASSERT_EQ(Hex(Bits(mn)), Hex(Bits(RefExtreme(false, image.data(), image.step(), w, h))));
      }
    }
  }
}

TEST(VectorStatistics, ExtremeEdgeCases) {
  const float one = 2.5f;
  float m;
  ASSERT_EQ(ImageMax_32f_C1R(&one, 4, 1, 1, &m), StatusOk);
  EXPECT_EQ(m, 2.5f);
  const std::vector<float> ninf(37, -INFINITY);
  // A zero step reads the same 37 floats three times. Negative infinity is below the start value
  // and cannot replace it, so the result is -FLT_MAX, which is not in the row.
  ASSERT_EQ(ImageMax_32f_C1R(ninf.data(), 0, 37, 3, &m), StatusOk);
  EXPECT_EQ(m, -FLT_MAX);
  const std::vector<float> pinf(37, INFINITY);
  ImageMinKernel_32f_C1R(pinf.data(), 0, 37, 3, &m);
  EXPECT_EQ(m, FLT_MAX);
}

TEST(VectorStatistics, SumsFollowTheirRegimes) {
  for (int offset = 0; offset < 16; offset += 3) {
    for (int w = 1; w <= 70; ++w) {
      for (const int h : {1, 3}) {
        for (const int extra : {0, 1, 4, 6}) {  // steps not a multiple of 4 included
          const int step = 4 * w + extra;
          // No special values here: one NaN or infinity would swamp the sum and hide the order of
          // the additions.
          const Image image(w, h, step, offset, static_cast<uint64_t>(w + 7 * offset + extra), false);
          for (const int hint : {-1, 0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "w " << w << " h " << h << " offset " << offset
                                            << " step " << step << " hint " << hint);
            double sum, mean;
            ASSERT_EQ(ImageSum_32f_C1R(image.data(), step, w, h, &sum, hint), StatusOk);
            const double expected = RefSum(image.data(), step, w, h, hint);
            ASSERT_EQ(Bits64(sum), Bits64(expected));
            ASSERT_EQ(ImageMean_32f_C1R(image.data(), step, w, h, &mean, hint), StatusOk);
            ASSERT_EQ(Bits64(mean), Bits64(expected / (static_cast<double>(w) * h)));
          }
        }
      }
    }
  }
}

// Width 16 sums in double whatever the hint; width 17 under SumHintFast in single precision.
TEST(VectorStatistics, NarrowAndWideRegimes) {
  std::vector<float> rows(17 * 64, 1.0f);
  for (int y = 0; y < 64; ++y) rows[17 * y] = 16777216.0f;  // 2^24: adding 1 is lost in float
  double s16a, s16b, s17;
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 17 * 4, 16, 64, &s16a, SumHintFast), StatusOk);
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 17 * 4, 16, 64, &s16b, SumHintAccurate), StatusOk);
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 17 * 4, 17, 64, &s17, SumHintFast), StatusOk);
  EXPECT_EQ(s16a, 64 * (16777216.0 + 15));
  EXPECT_EQ(s16a, s16b);
  // The exact total, 2^30 + 1024, is itself a float value, so the difference comes from ones lost
  // while adding and not from the total being out of reach.
  EXPECT_NE(s17, 64 * (16777216.0 + 16));
  double accurate;
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 17 * 4, 17, 64, &accurate, SumHintAccurate), StatusOk);
  EXPECT_EQ(accurate, 64 * (16777216.0 + 16));
  // A zero step sums the first row height times.
  double once, again;
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 0, 17, 1, &once, SumHintAccurate), StatusOk);
  ASSERT_EQ(ImageSum_32f_C1R(rows.data(), 0, 17, 5, &again, SumHintAccurate), StatusOk);
  EXPECT_EQ(again, 5 * once);
}

TEST(VectorStatistics, PositionOfTheExtreme) {
  const int w = 23, h = 7;
  std::vector<float> image(w * h);
  Random random(4);
  for (float& v : image) v = random.Uniform(-5.0f, 5.0f);
  // Three equal minima: the first in row order, x 9 in row 2, must win, not the later one in the
  // same row nor the smaller x in row 5.
  image[2 * w + 9] = -50.0f;
  image[2 * w + 17] = -50.0f;
  image[5 * w + 3] = -50.0f;
  image[4 * w + 11] = 70.0f;
  float value;
  int32_t x, y;
  ImageMinIndexKernel_32f_C1R(image.data(), 4 * w, w, h, &value, &x, &y);
  EXPECT_EQ(value, -50.0f);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 2);
  ImageMaxIndexKernel_32f_C1R(image.data(), 4 * w, w, h, &value, &x, &y);
  EXPECT_EQ(value, 70.0f);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 4);
  // Nothing is below the start value FLT_MAX, so no position is found: x is the width, 23, one
  // past the last column, and y is 0.
  const std::vector<float> pinf(w * h, INFINITY);
  ImageMinIndexKernel_32f_C1R(pinf.data(), 4 * w, w, h, &value, &x, &y);
  EXPECT_EQ(value, FLT_MAX);
  EXPECT_EQ(x, w);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace zyl::test
