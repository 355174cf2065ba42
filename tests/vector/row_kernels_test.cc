// The row kernels without callers: multi-channel minimum and maximum against a reference lane
// model, the value search, the period fills, masked fills and copies, four-channel copies,
// plane and channel copies and the streaming row copy, over lengths and alignments with the bytes
// around the row intact.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "vector/extremes.h"
#include "vector/row_copies.h"
#include "vector_test_util.h"

namespace zyl::test {
namespace {

// ---- Minimum and maximum ----------------------------------------------------------------------

// The reference: lanes as the Part lays them out, updated element by element in row order.
struct RefMulti {
  // Runs the row and image kernels over many lengths and alignments and compares their output with
  // values worked out here. For minimum and maximum, one RefMulti takes the rows of an image in
  // turn, keeps its lanes from row to row and folds them into channels once at the end, so the row
  // and result methods used must have the same channel count. Where a byte kernel goes through
  // CheckRegion, the write lambda runs twice on different buffers and must lay down by itself the
  // old bytes it relies on.
  bool max;
  int accumulators;
  float lanes[3][4];
  RefMulti(bool isMax, int count) : max(isMax), accumulators(count) {
    for (auto& a : lanes) {
      for (float& l : a) l = Start();
    }
  }
  float Start() const { return max ? -FLT_MAX : FLT_MAX; }
  // A tie or a NaN on either side fails the comparison, so x wins: the maximum of +0 then -0 is
  // -0, and a NaN in acc is dropped by the next value. The order of calls therefore shows in the
  // result bits.
  float Keep(float acc, float x) const { return (max ? acc > x : acc < x) ? acc : x; }
  void Touch(int j, const float* values, int count) {
    // Lanes past count are compared with the start value, which can change them: a NaN in lane 3
    // becomes -FLT_MAX when a maximum takes a group of two.
    for (int k = 0; k < 4; ++k) lanes[j][k] = Keep(lanes[j][k], k < count ? values[k] : Start());
  }
  void RowC3(const float* p, int pixels) {
    int x = 0;
    for (; pixels - x >= 4; x += 4) {
      for (int j = 0; j < 3; ++j) Touch(j, p + 3 * x + 4 * j, 4);
    }
    const int left = 3 * (pixels - x);
    // With 7 pixels the loop stops at x = 4 and left is 9, so floats 12 to 15, 16 to 19 and 20 go
    // to accumulators 0, 1 and 2.
    if (left == 9) {
      Touch(0, p + 3 * x, 4);
      Touch(1, p + 3 * x + 4, 4);
      Touch(2, p + 3 * x + 8, 1);
    } else if (left == 6) {
      Touch(0, p + 3 * x, 4);
      Touch(1, p + 3 * x + 4, 2);
    } else if (left == 3) {
      Touch(0, p + 3 * x, 3);
    }
  }
  void RowC4(const float* p, int pixels) {
    for (int x = 0; x < pixels; ++x) Touch(x % 2, p + 4 * x, 4);
  }
  // C3: channel c sits in lanes (j, k) with (4j + k) mod 3 = c; pairs as the Part lists them.
  void ResultC3(float* out) const {
    const auto r = [this](float a, float b) { return Keep(a, b); };
    const auto& v = lanes;
    // The nesting decides which zero or NaN survives. For an image of one pixel, a NaN in channel
    // 0 sits in v[0][0], the last operand, and comes out as NaN; one in channel 1 sits in v[0][1]
    // and gives way to a start value.
    out[0] = r(r(v[0][3], v[2][1]), r(v[1][2], v[0][0]));
    out[1] = r(r(v[1][3], v[0][1]), r(v[2][2], v[1][0]));
    out[2] = r(r(v[2][3], v[1][1]), r(v[0][2], v[2][0]));
  }
  void ResultC4(float* out, int channels) const {
    // On a tie the odd-pixel lane wins. With a single pixel that lane still holds the start value,
    // so a NaN comes out as -FLT_MAX for a maximum.
    for (int c = 0; c < channels; ++c) out[c] = Keep(lanes[0][c], lanes[1][c]);
  }
};

std::vector<float> Values(size_t n, uint64_t seed) {
  Random random(seed);
  std::vector<float> v(n);
  for (float& x : v) {
    x = random.Uniform(-100.0f, 100.0f);
    const uint32_t pick = random.Next() % 23;
    if (pick == 0) x = NAN;
    if (pick == 1) x = -0.0f;
    if (pick == 2) x = 0.0f;
  }
  return v;
}

TEST(VectorRowKernels, MultiChannelExtremes) {
  using Kernel = void (*)(const float*, int32_t, int32_t, int32_t, float*);
  using RowKernel = void (*)(const float*, int32_t, float*);
  struct Member {
    Kernel image;
    RowKernel row;
    bool max;
    int channels, reported;
  };
  const Member members[] = {
      {ImageMaxKernel_32f_C3R, RowMax_32f_C3, true, 3, 3},
      {ImageMinKernel_32f_C3R, RowMin_32f_C3, false, 3, 3},
      {ImageMaxKernel_32f_C4R, RowMax_32f_C4, true, 4, 4},
      {ImageMinKernel_32f_C4R, RowMin_32f_C4, false, 4, 4},
      {ImageMaxKernel_32f_AC4R, RowMax_32f_AC4, true, 4, 3},
      {ImageMinKernel_32f_AC4R, RowMin_32f_AC4, false, 4, 3}};
  for (const Member& m : members) {
    for (int w = 1; w <= 13; ++w) {
      for (const int h : {1, 2, 4}) {
        // The step is in bytes and leaves one spare float after the row: width 2 with three
        // channels gives 28. The spare float holds a value too, so taking it in could change the
        // result.
        const int step = 4 * (m.channels * w + 1);
        const std::vector<float> image = Values(static_cast<size_t>(step / 4) * h, w * 10 + h);
        RefMulti ref(m.max, m.channels == 3 ? 3 : 2);
        for (int y = 0; y < h; ++y) {
          const float* row = image.data() + y * step / 4;
          if (m.channels == 3) {
            ref.RowC3(row, w);
          } else {
            ref.RowC4(row, w);
          }
        }
        float expected[4] = {}, out[4] = {7, 7, 7, 7}, rowOut[4];
        if (m.channels == 3) {
          ref.ResultC3(expected);
        } else {
          ref.ResultC4(expected, m.reported);
        }
        m.image(image.data(), step, w, h, out);
        for (int c = 0; c < m.reported; ++c) {
          // Bit patterns are compared because NaN is unequal to itself and -0 equals +0 under ==.
          ASSERT_EQ(Hex(Bits(out[c])), Hex(Bits(expected[c]))) << w << "x" << h << " channel " << c;
        }
        if (m.reported == 3) {
          EXPECT_EQ(out[3], 7.0f);  // three results only
        }
        if (h == 1) {
          m.row(image.data(), w, rowOut);
          for (int c = 0; c < m.reported; ++c) ASSERT_EQ(Bits(rowOut[c]), Bits(out[c]));
        }
      }
    }
  }
}

TEST(VectorRowKernels, ExtremeEdgeCases) {
  // The fourth float lies right behind the three-channel pixel, so a result of 1000 would mean a
  // read beyond width 1.
  const float pixel[4] = {3, -1, 2, 1000};
  float out[4];
  ImageMaxKernel_32f_C3R(pixel, 12, 1, 1, out);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[2], 2);
  ImageMaxKernel_32f_AC4R(pixel, 16, 1, 1, out);  // channel 3 is the largest but not reported
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[2], 2);
}

TEST(VectorRowKernels, FindValue) {
  std::vector<float> row(4 * 9, 1.0f);
  row[4 * 6] = 0.0f;
  row[4 * 7] = 0.0f;
  int32_t index;
  RowFindValue_32f_C4(row.data(), 9, -0.0f, &index);
  EXPECT_EQ(index, 6);
  // NaN equals nothing, so the search runs out and gives the pixel count as index.
  RowFindValue_32f_C4(row.data(), 9, NAN, &index);
  EXPECT_EQ(index, 9);
  RowFindValue_32f_C3(row.data(), 12, 0.0f, &index);  // channel 0 of pixel 8 is row[24]
  EXPECT_EQ(index, 8);
  // The same answer as above now means not found: pixel 8 is outside a row of 8.
  RowFindValue_32f_C3(row.data(), 8, 0.0f, &index);
  EXPECT_EQ(index, 8);
}

// ---- Byte rows --------------------------------------------------------------------------------

TEST(VectorRowKernels, PeriodFills) {
  using Fill = void (*)(const uint8_t*, uint8_t*, size_t, bool);
  struct Member {
    Fill fill;
    size_t unit;
  };
  const Member members[] = {{FillRowPeriod48_8u, 3},      {FillRowPeriod48Unit6_8u, 6},
                            {FillRowPeriod48Unit12_8u, 12}, {FillRowPeriod16_8u, 4},
                            {FillRowPeriod16Unit2_8u, 2},   {FillRowPeriod16Unit8_8u, 8},
                            {FillRowPeriod16Unit16_8u, 16}};
  Random random(12);
  for (const Member& m : members) {
    uint8_t pattern[64];
    // The unit repeats through all 64 bytes, so a kernel that reads beyond the first unit still
    // sees the pattern in phase; with unit 3, byte 63 equals byte 0.
    for (size_t i = 0; i < 64; ++i) pattern[i] = i < m.unit ? static_cast<uint8_t>(random.Next()) : pattern[i - m.unit];
    for (size_t len = m.unit; len <= 300; len += m.unit) {
      for (size_t offset = 0; offset < 16; ++offset) {
        for (const bool streaming : {false, true}) {
          SCOPED_TRACE(testing::Message() << "unit " << m.unit << " len " << len << " offset " << offset);
          CheckRegion(len, offset, [&](uint8_t* d) { m.fill(pattern, d, len, streaming); },
                      [&](size_t i) { return pattern[i % m.unit]; });
        }
      }
    }
  }
}

TEST(VectorRowKernels, MaskedFillsAndCopies) {
  Random random(13);
  std::vector<uint8_t> mask(300), src(300);
  for (size_t i = 0; i < 300; ++i) {
    // Runs of all-clear, all-set and mixed 16-byte blocks.
    const size_t block = i / 16;
    // The mixed blocks use 1 rather than 0xFF, so a set mask byte is one that is not zero, not one
    // with its top bit set.
    mask[i] = block % 3 == 0 ? 0 : block % 3 == 1 ? 0xFF : static_cast<uint8_t>(random.Next() % 2);
    src[i] = static_cast<uint8_t>(random.Next());
  }
  alignas(16) uint8_t fill[16];
  std::memset(fill, 0x5A, 16);
  for (size_t len = 1; len <= 200; ++len) {
    for (size_t offset = 0; offset < 16; ++offset) {
      SCOPED_TRACE(testing::Message() << "len " << len << " offset " << offset);
      std::vector<uint8_t> before(len);
      // The row keeps its bytes where the mask is clear: start from a known pattern.
      for (size_t i = 0; i < len; ++i) before[i] = static_cast<uint8_t>(i * 7);
      CheckRegion(len, offset, [&](uint8_t* d) {
        // Both buffers of CheckRegion need this known content, or the bytes under a clear mask
        // would have nothing to be compared with.
        std::memcpy(d, before.data(), len);
        FillRowMasked_8u(fill, d, len, mask.data());
      }, [&](size_t i) { return mask[i] ? uint8_t{0x5A} : before[i]; });
      CheckRegion(len, offset, [&](uint8_t* d) {
        std::memcpy(d, before.data(), len);
        CopyRowMasked_8u(src.data(), d, len, mask.data());
      }, [&](size_t i) { return mask[i] ? src[i] : before[i]; });
    }
  }
  uint8_t row[40];
  std::memset(row, 1, 40);
  const std::vector<uint8_t> none(40, 0);
  FillRowMasked_8u(fill, row, 40, none.data());
  for (const uint8_t b : row) EXPECT_EQ(b, 1);
}

TEST(VectorRowKernels, ChannelCopies) {
  Random random(14);
  std::vector<uint8_t> src(400);
  for (uint8_t& b : src) b = static_cast<uint8_t>(random.Next());
  for (size_t len = 4; len <= 200; len += 4) {
    for (size_t offset = 0; offset < 16; ++offset) {
      std::vector<uint8_t> old(len);
      for (size_t i = 0; i < len; ++i) old[i] = static_cast<uint8_t>(255 - i);
      CheckRegion(len, offset, [&](uint8_t* d) {
        std::memcpy(d, old.data(), len);
        CopyRowAC4_8u(src.data(), d, len);
      }, [&](size_t i) { return i % 4 == 3 ? old[i] : src[i]; });
      CheckRegion(2 * len, offset, [&](uint8_t* d) {
        std::memcpy(d, old.data(), len);
        std::memcpy(d + len, old.data(), len);
        std::vector<uint16_t> s(len);
        std::memcpy(s.data(), src.data(), 2 * len);
        uint16_t* d16 = reinterpret_cast<uint16_t*>(d);
        CopyRowAC4_16u(s.data(), d16, len);
      }, [&](size_t i) {
        // Two bytes share an element, so bytes 6 and 7 of every 8 stay old. The old pattern was
        // laid down twice: with len 4, byte 6 must be old[2].
        const size_t element = i / 2;
        return element % 4 == 3 ? (i < len ? old[i] : old[i - len]) : src[i];
      });
    }
  }
  // Plane to channel and back leaves the plane and the other channels as they were.
  std::vector<uint8_t> pixels(4 * 33), plane(33), back(33);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
  // Plane values start at 200 and pixel values end at 131, so a byte from the wrong source cannot
  // match by chance.
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(200 + i);
  const std::vector<uint8_t> original = pixels;
  CopyPlaneToChannel_8u(plane.data(), pixels.data() + 2, 33);
  CopyChannelToPlane_8u(pixels.data() + 2, back.data(), 33);
  EXPECT_EQ(back, plane);
  for (size_t i = 0; i < pixels.size(); ++i) {
    EXPECT_EQ(pixels[i], i % 4 == 2 ? plane[i / 4] : original[i]);
  }
}

TEST(VectorRowKernels, StreamingRowCopy) {
  std::vector<uint8_t> src(400);
  FillRandom(src.data(), src.size(), 15);
  for (size_t len = 1; len <= 300; ++len) {
    for (size_t offset = 0; offset < 16; ++offset) {
      // Source shifts are combined with every destination offset, so the two alignments vary
      // independently. The largest shift plus the longest row, 308 bytes, stays within src.
      for (const size_t so : {0, 3, 8}) {
        for (const bool streaming : {false, true}) {
          CheckRegion(len, offset, [&](uint8_t* d) { CopyRowStreaming_8u(src.data() + so, d, len, streaming); },
                      [&](size_t i) { return src[so + i]; });
        }
      }
    }
  }
}

}  // namespace
}  // namespace zyl::test
