// Fills, copies and constant arithmetic: argument checks, every length and alignment with the
// bytes around the region intact (and the region flush against a protected page), the store
// kinds chosen by size and cache size, and the arithmetic's values.
#include "vector/fill_copy.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "support/targets.h"
#include "vector/float_control.h"
#include "vector_test_util.h"

namespace zyl::test {
namespace {

// A cache-size query that reports a chosen result and counts its calls.
struct FakeCache {
  static inline int32_t status = 0;
  static inline int32_t size = 0;
  static inline int calls = 0;
  static int32_t Query(int32_t* pSize) {
    ++calls;
    if (status == 0) *pSize = size;
    return status;
  }
  static void Set(int32_t s, int32_t bytes) {
    status = s;
    size = bytes;
    calls = 0;
  }
};

// ---- Argument checks --------------------------------------------------------------------------

TEST(VectorFillCopyChecks, PointersThenSizesAndNothingWritten) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint32_t words[2] = {9, 9};
  float floats[2] = {3, 3};
  const auto untouched = [&] {
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(words[0], 9u);
    EXPECT_EQ(floats[0], 3.0f);
  };
  EXPECT_EQ(FillImage_8u_C1R(0, nullptr, 4, 0, 0), StatusNullPointerError);
  EXPECT_EQ(FillImage_8u_C1R(0, bytes, 4, 0, 1), StatusSizeError);
  EXPECT_EQ(FillImage_8u_C1R(0, bytes, 4, 1, 0), StatusSizeError);
  EXPECT_EQ(Fill_32u(0, nullptr, 0), StatusNullPointerError);
  EXPECT_EQ(Fill_32u(0, words, 0), StatusSizeError);
  for (const auto op : {SubConst_32f, AddConst_32f}) {
    EXPECT_EQ(op(nullptr, 1.0f, nullptr, 0), StatusNullPointerError);
    EXPECT_EQ(op(floats, 1.0f, nullptr, 0), StatusNullPointerError);
    EXPECT_EQ(op(floats, 1.0f, floats, 0), StatusSizeError);
  }
  EXPECT_EQ(Copy_8u(nullptr, nullptr, 0), StatusNullPointerError);
  EXPECT_EQ(Copy_8u(bytes, nullptr, 0), StatusNullPointerError);
  EXPECT_EQ(Copy_8u(bytes, bytes + 4, 0), StatusSizeError);
  EXPECT_EQ(Copy_32f(nullptr, floats, 1), StatusNullPointerError);
  EXPECT_EQ(Copy_32f(floats, nullptr, 1), StatusNullPointerError);
  EXPECT_EQ(Copy_32f(floats, floats + 1, -1), StatusSizeError);
  untouched();
}

// ---- Every length and alignment ---------------------------------------------------------------

class VectorFillCopyTargets : public PerTarget {};

TEST_P(VectorFillCopyTargets, FillsAtEveryLengthAndAlignment) {
  for (size_t len = 1; len <= 200; ++len) {
    for (size_t offset = 0; offset < 64; ++offset) {
      SCOPED_TRACE(testing::Message() << "len " << len << " offset " << offset);
      const auto byte = [](uint8_t v) { return [v](size_t) { return v; }; };
      CheckRegion(len, offset, [&](uint8_t* d) {
        ASSERT_EQ(FillImage_8u_C1R(0xA5, d, static_cast<int32_t>(len), static_cast<int32_t>(len), 1), StatusOk);
      }, byte(0xA5));
      for (const bool streaming : {false, true}) {
        alignas(16) uint8_t fill[16];
        std::memset(fill, 0x3C, 16);
        CheckRegion(len, offset, [&](uint8_t* d) { FillRowPattern_8u(fill, d, len, streaming); },
                    byte(0x3C));
      }
      CheckRegion(len, offset, [&](uint8_t* d) { FillKernel_8u(0x81, d, len); }, byte(0x81));
      CheckRegion(len, offset, [&](uint8_t* d) { ZeroKernel_8u(d, len); }, byte(0));
      CheckRegion(len, offset, [&](uint8_t* d) { ZeroStringKernel_8u(d, len); }, byte(0));
      // Word fills: len words from any byte offset (unaligned ones included).
      if (len <= 64) {
        const auto word = [](size_t i) { return static_cast<uint8_t>(0x04030201u >> (8 * (i % 4))); };
        CheckRegion(4 * len, offset, [&](uint8_t* d) {
          ASSERT_EQ(Fill_32u(0x04030201u, reinterpret_cast<uint32_t*>(d), static_cast<int32_t>(len)), StatusOk);
        }, word);
        const auto half = [](size_t i) { return static_cast<uint8_t>(i % 2 ? 0xBE : 0xEF); };
        CheckRegion(2 * len, offset, [&](uint8_t* d) {
          FillKernel_16u(0xBEEF, reinterpret_cast<uint16_t*>(d), len);
        }, half);
      }
    }
  }
}

TEST_P(VectorFillCopyTargets, CopiesAtEveryLengthAndAlignment) {
  std::vector<uint8_t> source(256 + 64);
  FillRandom(source.data(), source.size(), 77);
  for (size_t len = 1; len <= 200; ++len) {
    for (size_t srcOffset = 0; srcOffset < 32; ++srcOffset) {
      for (size_t offset = 0; offset < 64; offset += 7) {
        SCOPED_TRACE(testing::Message() << "len " << len << " src " << srcOffset << " dst " << offset);
        // The source ends flush against a protected page too.
        GuardedBuffer src(srcOffset + len, Flush::kEnd);
        std::memcpy(src.data() + srcOffset, source.data(), len);
        const uint8_t* s = src.data() + srcOffset;
        const auto expected = [&](size_t i) { return source[i]; };
        CheckRegion(len, offset, [&](uint8_t* d) {
          ASSERT_EQ(Copy_8u(s, d, static_cast<int32_t>(len)), StatusOk);
        }, expected);
        CheckRegion(len, offset, [&](uint8_t* d) { CopyVectorKernel_8u(s, d, len); }, expected);
        CheckRegion(len, offset, [&](uint8_t* d) { CopyStringKernel_8u(s, d, len); }, expected);
        if (len % 4 == 0) {
          CheckRegion(len, offset, [&](uint8_t* d) {
            ASSERT_EQ(Copy_32f(reinterpret_cast<const float*>(s), reinterpret_cast<float*>(d),
                               static_cast<int32_t>(len / 4)), StatusOk);
          }, expected);
        }
      }
    }
  }
}

// Around the switch from vector moves to string moves, for every relative alignment; and onto
// itself.
TEST_P(VectorFillCopyTargets, CopyKernelsAgreeAtTheStringThreshold) {
  std::vector<uint8_t> source(32768 + 64), a(32768 + 64), b(32768 + 64);
  FillRandom(source.data(), source.size(), 5);
  for (size_t so = 0; so < 4; ++so) {
    for (size_t dso = 0; dso < 4; ++dso) {
      for (const size_t len : {size_t{32767}, size_t{32768}, size_t{32771}}) {
        std::fill(a.begin(), a.end(), 0);
        std::fill(b.begin(), b.end(), 0);
        ASSERT_EQ(Copy_8u(source.data() + so, a.data() + dso, static_cast<int32_t>(len)), StatusOk);
        CopyVectorKernel_8u(source.data() + so, b.data() + dso, len);
        ASSERT_EQ(a, b);
        ASSERT_EQ(std::memcmp(a.data() + dso, source.data() + so, len), 0);
      }
    }
  }
  std::vector<uint8_t> copy = source;
  ASSERT_EQ(Copy_8u(copy.data(), copy.data(), 32768), StatusOk);
  ASSERT_EQ(Copy_8u(copy.data(), copy.data(), 1000), StatusOk);
  EXPECT_EQ(copy, source);
}
ZYL_INSTANTIATE_PER_TARGET(VectorFillCopyTargets);

// ---- Image fills ------------------------------------------------------------------------------

TEST(VectorFillImage, RowsStepsAndGaps) {
  // Step greater than the width: the gaps keep their bytes; a negative step runs upward.
  for (const int step : {13, -13}) {
    std::vector<uint8_t> image(13 * 5, 0x11);
    uint8_t* first = step > 0 ? image.data() : image.data() + 13 * 4;
    ASSERT_EQ(FillImage_8u_C1R(0x7E, first, step, 9, 5), StatusOk);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 13; ++x) EXPECT_EQ(image[13 * y + x], x < 9 ? 0x7E : 0x11) << x << "," << y;
    }
  }
  // Width equal to the step: one run (also with a zero step... which is never equal to a width).
  std::vector<uint8_t> run(40 * 7, 0);
  ASSERT_EQ(FillImage_8u_C1R(3, run.data(), 40, 40, 7), StatusOk);
  for (const uint8_t v : run) EXPECT_EQ(v, 3);
  // A zero step fills the first row again and again.
  std::vector<uint8_t> once(20, 0);
  ASSERT_EQ(FillImage_8u_C1R(9, once.data(), 0, 10, 4), StatusOk);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(once[x], x < 10 ? 9 : 0);
}

// The cache is asked only above 0x80000 bytes; streaming once the image is at least the size it
// reports (and for a reported size of 0); the bytes are the same either way.
TEST(VectorFillImage, StreamingDecision) {
  std::vector<uint8_t> image(600000 + 64);
  const auto fill = [&](int32_t width, int32_t height, int32_t step) {
    std::fill(image.begin(), image.end(), 0x55);
    ASSERT_EQ(FillImageWithCacheQuery(FakeCache::Query, 0xC3, image.data() + 1, step, width, height),
              StatusOk);
    for (size_t i = 0; i < image.size(); ++i) {
      const bool inside = i >= 1 && i < 1 + static_cast<size_t>(width) * height;
      ASSERT_EQ(image[i], inside ? 0xC3 : 0x55) << i;
    }
  };
  FakeCache::Set(0, 1);
  fill(0x80000, 1, 0x80000);
  EXPECT_EQ(FakeCache::calls, 0);
  fill(0x80001, 1, 0x80001);
  EXPECT_EQ(FakeCache::calls, 1);
  fill(0x80000 / 8, 8, 0x80000 / 8);  // 0x80000 bytes in rows: no query
  EXPECT_EQ(FakeCache::calls, 1);
  FakeCache::Set(0, 0);
  fill(1000, 600, 1000);  // 600000 bytes, a reported size of 0: streaming
  EXPECT_EQ(FakeCache::calls, 1);
  FakeCache::Set(-1, 0);
  fill(1000, 600, 1000);  // a failed query: ordinary stores
  EXPECT_EQ(FakeCache::calls, 1);
}

// ---- Word fills -------------------------------------------------------------------------------

// 2 MiB go to the ordinary kernel without a query; one word more asks the cache; the streaming
// path (a small reported cache) writes the same words at every head alignment and tail length.
TEST(VectorFill32u, LargeFillsAndStreaming) {
  std::vector<uint32_t> words(0x80000 + 64);
  FakeCache::Set(0, 4096);
  ASSERT_EQ(Fill32uWithCacheQuery(FakeCache::Query, 7, words.data(), 0x80000), StatusOk);
  EXPECT_EQ(FakeCache::calls, 0);
  for (size_t head = 0; head < 16; ++head) {
    for (const size_t tail : {0, 1, 2, 3, 5, 8, 12, 15}) {
      const size_t len = 0x80001 + tail;
      std::vector<uint32_t> big(len + 40, 0xDEAD);
      FakeCache::Set(0, 4096);
      ASSERT_EQ(Fill32uWithCacheQuery(FakeCache::Query, 0x12345678, big.data() + head,
                                      static_cast<int32_t>(len)), StatusOk);
      EXPECT_EQ(FakeCache::calls, 1);
      for (size_t i = 0; i < big.size(); ++i) {
        const bool inside = i >= head && i < head + len;
        ASSERT_EQ(big[i], inside ? 0x12345678u : 0xDEADu) << head << " " << tail << " " << i;
      }
    }
  }
  // Not 4-byte aligned: never streams, never asks.
  std::vector<uint8_t> raw(4 * 0x80002);
  FakeCache::Set(0, 4096);
  uint32_t* odd = reinterpret_cast<uint32_t*>(raw.data() + 1);
  ASSERT_EQ(Fill32uWithCacheQuery(FakeCache::Query, 0x01020304, odd, 0x80001), StatusOk);
  EXPECT_EQ(FakeCache::calls, 0);
  for (size_t i = 0; i < 4 * 0x80001; ++i) ASSERT_EQ(raw[1 + i], 4 - i % 4) << i;
}

// ---- Constant arithmetic ----------------------------------------------------------------------

TEST(VectorConstArithmetic, ValuesInTheCallersEnvironment) {
  Random random(9);
  std::vector<float> x(203);
  for (float& v : x) v = Float(random.Next());
  x[0] = -0.0f;
  x[1] = Float(0x7F800001);
  const float c = 1.375f;
  for (const uint32_t mxcsr : {0x1F80u, 0x7F80u, 0x9FC0u}) {  // nearest; toward zero; FTZ+DAZ
    SCOPED_TRACE(Hex(mxcsr));
    for (size_t len = 1; len <= x.size(); len += 13) {
      std::vector<float> add(len), sub(len), inPlace(x.begin(), x.begin() + len);
      WriteMxcsr(mxcsr);
      ASSERT_EQ(AddConst_32f(x.data(), c, add.data(), static_cast<int32_t>(len)), StatusOk);
      ASSERT_EQ(SubConst_32f(inPlace.data(), c, inPlace.data(), static_cast<int32_t>(len)), StatusOk);
      std::vector<float> expectAdd(len), expectSub(len);
      for (size_t i = 0; i < len; ++i) {
        volatile float xi = x[i];
        expectAdd[i] = c + xi;
        expectSub[i] = xi - c;
      }
      WriteMxcsr(0x1F80);
      for (size_t i = 0; i < len; ++i) {
        if (std::isnan(expectAdd[i])) {
          ASSERT_TRUE(std::isnan(add[i]) && std::isnan(inPlace[i])) << i;
        } else {
          ASSERT_EQ(Bits(add[i]), Bits(expectAdd[i])) << i;
          ASSERT_EQ(Bits(inPlace[i]), Bits(expectSub[i])) << i;
        }
      }
    }
  }
  WriteMxcsr(0x1F80);
}

// A constant equal to zero copies the bits (-0 and signalling NaNs included); a NaN constant is
// not zero.
TEST(VectorConstArithmetic, ZeroCopiesNaNPropagates) {
  const float x[5] = {-0.0f, Float(0x7F800001), 1.0f, -INFINITY, Float(0xFFC12345)};
  for (const float c : {0.0f, -0.0f}) {
    float a[5], s[5];
    ASSERT_EQ(AddConst_32f(x, c, a, 5), StatusOk);
    ASSERT_EQ(SubConst_32f(x, c, s, 5), StatusOk);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Bits(a[i]), Bits(x[i]));
      EXPECT_EQ(Bits(s[i]), Bits(x[i]));
    }
  }
  float y[5];
  ASSERT_EQ(AddConst_32f(x, NAN, y, 5), StatusOk);
  for (const float v : y) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
}  // namespace zyl::test
