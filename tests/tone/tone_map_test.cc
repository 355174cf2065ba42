// Tone mapping of float images to bytes: the edge cases as a table (zeros, negative references,
// FLT_MIN, an infinite scale, the worked examples), random images against a reference written
// from the rules, steps that are not multiples of 4 (every pass reads row r at src + r·srcStep),
// in-place calls against separate buffers, every target, and the order of checks. The guarded
// sweep runs these exports through their standard shapes (C1 to C1).
//
// The references use samples whose sums are exact in float (multiples of 1/4 below 256), so the
// mean does not depend on the order of summation.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

using ToneMapFn = Status(ZYL_CALL* )(const float*, int, uint8_t*, int, ImageSize);

// Float to int32 by truncation, NaN and out-of-range values giving INT32_MIN.
int32_t Trunc(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}
uint8_t LinearByte(float s, float v) {
  const int32_t t = Trunc(s * v);
  return t < 0 ? 0 : static_cast<uint8_t>(t & 0xFF);
}
uint8_t MeanByte(float s, float v) {
  const int32_t t = Trunc(s * v);
  return static_cast<uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
}

// A float image with rows `step` bytes apart (any step of at least 4·width).
struct FloatImage {
  int width, height, step;
  std::vector<uint8_t> bytes;
  FloatImage(int w, int h, int s) : width(w), height(h), step(s), bytes(static_cast<size_t>(s) * h + 8) {}
  float* Row(int y) { return reinterpret_cast<float*>(bytes.data() + static_cast<size_t>(y) * step); }
  float Get(int x, int y) const {
    float v;
    std::memcpy(&v, bytes.data() + static_cast<size_t>(y) * step + 4 * x, 4);
    return v;
  }
  void Set(int x, int y, float v) { std::memcpy(bytes.data() + static_cast<size_t>(y) * step + 4 * x, &v, 4); }
};

// The expected bytes of a call (row-major, width x height), or the status when it is not Ok.
std::vector<uint8_t> Expected(bool mean, const FloatImage& img, Status* status) {
  float max = -std::numeric_limits<float>::infinity();
  double sum = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      max = std::max(max, img.Get(x, y));
      sum += img.Get(x, y);
    }
  }
  const double m = sum / (static_cast<double>(img.width) * img.height);
  const double reference = mean ? m + m : max;
  std::vector<uint8_t> out(static_cast<size_t>(img.width) * img.height, 0);
  *status = StatusOk;
  if (reference < 0) {
    *status = StatusNegativeReferenceWarning;
    return {};
  }
  if (!(reference > FLT_MIN)) return out;
  const float s = mean ? static_cast<float>(255.0 / reference) : 255.0f / max;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      out[static_cast<size_t>(y) * img.width + x] = mean ? MeanByte(s, img.Get(x, y)) : LinearByte(s, img.Get(x, y));
    }
  }
  return out;
}

// Runs fn on img into a destination of rows dstStep apart (filled with 0xA5 first) and returns
// the region bytes row-major.
std::vector<uint8_t> MapImage(ToneMapFn fn, FloatImage& img, int dstStep, Status* status,
                         std::vector<uint8_t>* whole = nullptr) {
  std::vector<uint8_t> dst(static_cast<size_t>(dstStep) * img.height, 0xA5);
  *status = fn(img.Row(0), img.step, dst.data(), dstStep, {img.width, img.height});
  std::vector<uint8_t> out;
  for (int y = 0; y < img.height; ++y) {
    out.insert(out.end(), dst.begin() + static_cast<size_t>(y) * dstStep,
               dst.begin() + static_cast<size_t>(y) * dstStep + img.width);
  }
  if (whole) *whole = dst;
  return out;
}

struct EdgeCase {
  const char* what;
  bool mean;
  std::vector<float> samples;  // one row
  Status status;
  std::vector<uint8_t> bytes;  // empty: the destination stays 0xA5
};

TEST(ToneMap, EdgeCases) {
  const float tiny = FLT_MIN;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<EdgeCase> cases = {
      {"linear, zeros", false, {0, 0, 0}, StatusOk, {0, 0, 0}},
      {"mean, zeros", true, {0, 0, 0}, StatusOk, {0, 0, 0}},
      {"linear, all negative", false, {-1, -2, -0.5f}, StatusNegativeReferenceWarning, {}},
      {"mean, negative mean", true, {3, -5, 1}, StatusNegativeReferenceWarning, {}},
      {"linear, 1 3 5", false, {1, 3, 5}, StatusOk, {51, 153, 255}},
      // A negative product is clamped to 0 (not wrapped to 255).
      {"linear, 1 2 -0.01", false, {1, 2, -0.01f}, StatusOk, {127, 255, 0}},
      {"linear, -1.3 after scaling", false, {1, -1.3f / 255}, StatusOk, {255, 0}},
      {"mean, 0 0 0 8", true, {0, 0, 0, 8}, StatusOk, {0, 0, 0, 255}},
      {"mean, above twice the mean saturates", true, {1, 1, 1, 1, 6}, StatusOk, {63, 63, 63, 63, 255}},
      {"linear, reference FLT_MIN clears", false, {tiny, 0, tiny}, StatusOk, {0, 0, 0}},
      {"linear, subnormal reference clears", false, {tiny / 4, 0}, StatusOk, {0, 0}},
      {"linear, reference 1e-37: infinite scale", false, {1e-37f, 0, 1e-38f}, StatusOk, {0, 0, 0}},
      {"mean, reference 1e-37: infinite scale", true, {1e-37f, 0}, StatusOk, {0, 0}},
      {"mean, NaN reference clears", true, {1, nan, 2}, StatusOk, {0, 0, 0}},
      {"linear, -0 reference clears", false, {-0.0f, -0.0f}, StatusOk, {0, 0}},
  };
  ForEachTarget([&](int64_t) {
    for (const auto& c : cases) {
      const int w = static_cast<int>(c.samples.size());
      FloatImage img(w, 1, 4 * w);
      for (int x = 0; x < w; ++x) img.Set(x, 0, c.samples[x]);
      Status s;
      const std::vector<uint8_t> out = MapImage(c.mean ? zyliToneMapMean_32f8u_C1R : zyliToneMapLinear_32f8u_C1R, img, w, &s);
      EXPECT_EQ(s, c.status) << c.what;
      EXPECT_EQ(out, c.bytes.empty() ? std::vector<uint8_t>(w, 0xA5) : c.bytes) << c.what;
    }
  });
}

// Random images (rows of many widths, through both walks of the scaling pass) against the
// reference, on every target; steps that are multiples of 4 and steps that are not.
TEST(ToneMap, RandomImagesMatchTheRules) {
  std::mt19937 rng(7);
  ForEachTarget([&](int64_t) {
    for (const bool mean : {false, true}) {
      const ToneMapFn fn = mean ? zyliToneMapMean_32f8u_C1R : zyliToneMapLinear_32f8u_C1R;
      for (const int w : {1, 2, 3, 4, 5, 15, 16, 17, 31, 33, 64, 100}) {
        for (const int extra : {0, 4, 1, 2, 3, 6}) {
          const int h = 3;
          FloatImage img(w, h, 4 * w + extra);
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) img.Set(x, y, static_cast<float>(rng() % 1024) / 4 - 16);
          }
          Status want, got;
          const std::vector<uint8_t> expected = Expected(mean, img, &want);
          const std::vector<uint8_t> out = MapImage(fn, img, w + 3, &got);
          SCOPED_TRACE(std::string(mean ? "mean" : "linear") + " width " + std::to_string(w) +
                       " step " + std::to_string(img.step));
          ASSERT_EQ(got, want);
          if (want == StatusOk) {
            EXPECT_EQ(out, expected);
          }
        }
      }
    }
  });
}

// The destination's gaps between rows are not written.
TEST(ToneMap, OnlyTheRegionIsWritten) {
  FloatImage img(20, 3, 96);
  for (int y = 0; y < 3; ++y) for (int x = 0; x < 20; ++x) img.Set(x, y, static_cast<float>(x + y));
  for (const ToneMapFn fn : {zyliToneMapLinear_32f8u_C1R, zyliToneMapMean_32f8u_C1R}) {
    Status s;
    std::vector<uint8_t> whole;
    MapImage(fn, img, 25, &s, &whole);
    ASSERT_EQ(s, StatusOk);
    for (int y = 0; y < 3; ++y) {
      for (int x = 20; x < 25; ++x) EXPECT_EQ(whole[y * 25 + x], 0xA5);
    }
  }
}

// In place (dst = src, dstStep <= srcStep: the element-by-element walk) gives the bytes of a
// call with separate buffers (the vector walk).
TEST(ToneMap, InPlaceMatchesSeparateBuffers) {
  std::mt19937 rng(3);
  ForEachTarget([&](int64_t) {
    for (const bool mean : {false, true}) {
      const ToneMapFn fn = mean ? zyliToneMapMean_32f8u_C1R : zyliToneMapLinear_32f8u_C1R;
      for (const int w : {1, 7, 16, 40}) {
        FloatImage img(w, 4, 4 * w);
        for (int y = 0; y < 4; ++y) for (int x = 0; x < w; ++x) img.Set(x, y, static_cast<float>(rng() % 512) / 4);
        Status s1, s2;
        const std::vector<uint8_t> separate = MapImage(fn, img, w, &s1);
        for (const int dstStep : {w, 4 * w}) {
          FloatImage copy = img;
          uint8_t* dst = copy.bytes.data();
          s2 = fn(copy.Row(0), copy.step, dst, dstStep, {w, 4});
          ASSERT_EQ(s2, s1);
          for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(std::vector<uint8_t>(dst + y * dstStep, dst + y * dstStep + w),
                      std::vector<uint8_t>(separate.begin() + y * w, separate.begin() + (y + 1) * w))
                << (mean ? "mean" : "linear") << " width " << w << " row " << y;
          }
        }
      }
    }
  });
}

TEST(ToneMapChecks, OrderOfChecks) {
  float src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const ToneMapFn fn : {zyliToneMapLinear_32f8u_C1R, zyliToneMapMean_32f8u_C1R}) {
    uint8_t dst[8];
    std::memset(dst, 0x5A, sizeof dst);
    EXPECT_EQ(fn(nullptr, 16, dst, 4, {0, 2}), StatusNullPointerError);
    EXPECT_EQ(fn(src, 16, nullptr, 4, {0, 2}), StatusNullPointerError);
    EXPECT_EQ(fn(src, 16, dst, 4, {0, 2}), StatusSizeError);
    EXPECT_EQ(fn(src, 16, dst, 4, {4, 0}), StatusSizeError);
    EXPECT_EQ(fn(src, 16, dst, 4, {4, -1}), StatusSizeError);
    for (const uint8_t b : dst) EXPECT_EQ(b, 0x5A);
    // Steps are not tested: a zero source step reads row 0 twice.
    EXPECT_EQ(fn(src, 0, dst, 4, {4, 2}), StatusOk);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), std::vector<uint8_t>(dst + 4, dst + 8));
  }
}

}  // namespace
}  // namespace zyl::test
