// AHD demosaicing of 16-bit mosaics: every pixel of many regions against the naive reference,
// full-range and saturated mosaics, the documented conversion and homogeneity values, the work
// area's step rule, odd steps, checks, quality.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ahd/ahd_calls.h"
#include "ahd/ahd_engine.h"
#include "ahd/ahd_reference.h"
#include "demosaic/bayer_reference.h"
#include "demosaic/natural_images.h"
#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

TEST(Ahd16uRules, ConversionAndHomogeneity) {
  const AhdYcc red = AhdConvert(800, 0, 0);
  EXPECT_EQ(red.y, 206);
  EXPECT_EQ(red.cb, -119);
  EXPECT_EQ(red.cr, 350);
  const AhdYcc white = AhdConvert(65535, 65535, 65535);
  EXPECT_EQ(white.y, (220 * 65535 + 128) >> 8);
  EXPECT_EQ(white.cb, 0);
  EXPECT_EQ(white.cr, 0);
  // Centre, left, right, up, down of each candidate: countH 3, countV 1.
  const AhdYcc h[5] = {{100, 0, 0}, {104, 1, 1}, {97, 0, 2}, {120, 3, 0}, {101, 1, 0}};
  const AhdYcc v[5] = {{100, 0, 0}, {110, 0, 0}, {100, 3, 3}, {102, 2, 0}, {95, 1, 2}};
  EXPECT_EQ(AhdHomogeneity(h, v), 2);
  // A chroma distance beyond the int32 range (saturated blue beside saturated yellow) is far.
  const AhdYcc blue = AhdConvert(0, 0, 65535), yellow = AhdConvert(65535, 65535, 0);
  const AhdYcc far[5] = {blue, yellow, blue, blue, blue};
  const AhdYcc same[5] = {blue, blue, blue, blue, blue};
  // Horizontal: the left neighbour differs hugely, so epsC is the vertical candidate's 0 and
  // the left neighbour fails: countH 3; vertical: all four alike.
  EXPECT_EQ(AhdHomogeneity(far, same), -1);
  // Both thresholds of that size: a distance equal to a threshold beyond 2^31 still passes.
  const AhdYcc farUpDown[5] = {blue, blue, blue, yellow, yellow};
  EXPECT_EQ(AhdHomogeneity(far, farUpDown), 0);
  EXPECT_EQ(AhdGreenEstimate(10, 20, 5, 6, 5), 14);
  EXPECT_EQ(AhdGreenEstimate(100, 200, 65535, 0, 0), 200);
  EXPECT_EQ(AhdGreenEstimate(100, 200, 0, 65535, 65535), 100);
}

class Ahd16uTargets : public PerTarget {};

TEST_P(Ahd16uTargets, EveryPixelFollowsTheRules) {
  const std::vector<std::pair<int, int>> sizes = {{5, 5},   {6, 7},   {12, 12},
                                                  {21, 21}, {30, 25}, {47, 18}};
  uint32_t seed = 80;
  for (auto [W, H] : sizes) {
    Mosaic<uint16_t> m(W, H, seed % 3 == 0 ? 0 : 4);
    if (seed % 3 == 0) {
      m.Randomize(seed);
    } else if (seed % 3 == 1) {
      m.Structured(seed);
    } else {
      // Full-range extremes: the unsigned chroma distances and the 65535 clamp matter.
      std::mt19937 rng(seed);
      for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) m.Set(x, y, (rng() & 1) ? 65535 : 0);
      }
    }
    ++seed;
    for (int grid = 0; grid < 4; ++grid) {
      ExpectAhdRegion(m, grid, {0, 0, W, H});
      ExpectAhdRegion(m, grid, {2, 1, W - 3, H - 1});
      ExpectAhdRegion(m, grid, {-3, -2, 10, 10});
      ExpectAhdRegion(m, grid, {W - 2, H - 3, 5, 5});
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(Ahd16uTargets);

// Saturated patterns: stripes and checkers of 0 and 65535, whose colour differences push every
// red and blue candidate past both ends of the range.
TEST(Ahd16u, SaturatedPatterns) {
  const int W = 24, H = 20;
  for (int pattern = 0; pattern < 3; ++pattern) {
    Mosaic<uint16_t> m(W, H);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const bool on =
            pattern == 0 ? (x / 2) % 2 : (pattern == 1 ? (x + y) % 3 == 0 : (y / 3) % 2);
        m.Set(x, y, on ? 65535 : 0);
      }
    }
    for (int grid = 0; grid < 4; ++grid) ExpectAhdRegion(m, grid, {0, 0, W, H});
  }
}

// Blocks of saturated blue beside saturated yellow: colour distances beyond 2^31 between
// neighbouring candidates, inside the interior and in the bands.
TEST(Ahd16u, BlueBesideYellow) {
  const int W = 64, H = 40;
  for (int grid = 0; grid < 4; ++grid) {
    Mosaic<uint16_t> m(W, H);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const bool blue = ((x / 7) + (y / 5)) % 2 == 0;
        const char c = BayerColourAt(grid, x, y);
        const bool on = blue ? c == 'B' : c != 'B';
        m.Set(x, y, on ? 65535 : 0);
      }
    }
    ForEachTarget([&](int64_t) { ExpectAhdRegion(m, grid, {0, 0, W, H}); });
  }
}

TEST(Ahd16u, UniformColourAndOddSteps) {
  const int W = 19, H = 13;
  // One value per site colour gives it back everywhere, odd steps included.
  Mosaic<uint16_t> m(W, H, 1);  // rows at an odd number of bytes
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const char c = BayerColourAt(BGGR, x, y);
      m.Set(x, y, c == 'R' ? 60000 : (c == 'G' ? 30000 : 5));
    }
  }
  const int dstStep = 6 * W + 3;  // odd: every row exactly this many bytes on
  std::vector<uint8_t> dst(static_cast<size_t>(dstStep) * H, 0x77);
  Work<uint16_t> work(W + 6, 1);  // odd step: rows at the lower even step
  ASSERT_EQ(Ahd(m, {0, 0, W, H}, reinterpret_cast<uint16_t*>(dst.data()), dstStep, BGGR, work),
            StatusOk);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      uint16_t px[3];
      std::memcpy(px, dst.data() + y * dstStep + 6 * x, 6);
      ASSERT_EQ(px[0], 60000) << x << "," << y;
      ASSERT_EQ(px[1], 30000);
      ASSERT_EQ(px[2], 5);
    }
    for (int b = 6 * W; b < dstStep; ++b) ASSERT_EQ(dst[y * dstStep + b], 0x77);
  }
}

// An odd destination step addresses every row at exactly that step (the same bytes as an even
// step for every even step): compare with an even-step run row by row.
TEST(Ahd16u, OddDestinationStepKeepsRowsApart) {
  const int W = 40, H = 30;
  Mosaic<uint16_t> m(W, H);
  m.Structured(91);
  std::vector<uint16_t> even(3 * W * H);
  std::vector<uint8_t> odd(static_cast<size_t>(6 * W + 1) * H);
  Work<uint16_t> work(W + 6);
  ASSERT_EQ(Ahd(m, {0, 0, W, H}, even.data(), 6 * W, RGGB, work), StatusOk);
  ASSERT_EQ(Ahd(m, {0, 0, W, H}, reinterpret_cast<uint16_t*>(odd.data()), 6 * W + 1, RGGB, work),
            StatusOk);
  for (int y = 0; y < H; ++y) {
    ASSERT_EQ(0, std::memcmp(odd.data() + y * (6 * W + 1), even.data() + y * 3 * W, 6 * W)) << y;
  }
}

TEST(Ahd16u, ChecksInOrder) {
  Mosaic<uint16_t> m(8, 8);
  std::vector<uint16_t> dst(3 * 64, 0xA1A1);
  Work<uint16_t> work(14);
  const ImageRect all{0, 0, 8, 8};
  const auto call = [&](ImageRect roi, ImageSize size, int grid, uint16_t* wb, int ws) {
    return zyliDemosaicAHD_16u_C1C3R(m.Data(), roi, size, 16, dst.data(), 48, grid, wb, ws);
  };
  EXPECT_EQ(zyliDemosaicAHD_16u_C1C3R(nullptr, all, {4, 4}, 16, dst.data(), 48, 0, work.Data(), 28),
            StatusNullPointerError);
  EXPECT_EQ(zyliDemosaicAHD_16u_C1C3R(m.Data(), all, {8, 8}, 16, nullptr, 48, 0, work.Data(), 28),
            StatusNullPointerError);
  EXPECT_EQ(call(all, {4, 100}, 0, work.Data(), 28), StatusSizeError);
  EXPECT_EQ(call(all, {8, 8}, -1, work.Data(), 28), StatusBayerGridError);
  EXPECT_EQ(call({0, 0, 0, 8}, {8, 8}, 0, nullptr, 0), StatusOk);
  EXPECT_EQ(call({0, 0, INT32_MIN, 8}, {8, 8}, 0, nullptr, 0), StatusOk);
  EXPECT_EQ(call(all, {8, 8}, 0, nullptr, 28), StatusNullPointerError);
  EXPECT_EQ(call(all, {8, 8}, 0, work.Data(), 27), StatusStepError);  // 2 x (8 + 6) = 28
  for (uint16_t v : dst) ASSERT_EQ(v, 0xA1A1);
  EXPECT_EQ(call(all, {8, 8}, 0, work.Data(), 29), StatusOk);  // rows at 28 bytes
}

TEST(Ahd16u, QualityOnNaturalImages) {
  const std::vector<NaturalImage> images = LoadNaturalImages();
  ASSERT_FALSE(images.empty());
  double sum = 0;
  for (const NaturalImage& img : images) {
    const int n = img.side;
    const Mosaic<uint16_t> m = img.Mosaiced<uint16_t>(RGGB);
    std::vector<uint16_t> rgb(3 * n * n);
    Work<uint16_t> work(n + 6);
    ASSERT_EQ(Ahd(m, {0, 0, n, n}, rgb.data(), 6 * n, RGGB, work), StatusOk);
    double se = 0;
    long count = 0;
    for (int y = 2; y < n - 2; ++y) {
      for (int x = 2; x < n - 2; ++x) {
        for (int c = 0; c < 3; ++c) {
          const double d = rgb[3 * (y * n + x) + c] / 257.0 - img.At(x, y, c);
          se += d * d;
          ++count;
        }
      }
    }
    sum += 10 * std::log10(255.0 * 255.0 / (se / count));
  }
  EXPECT_GE(sum / images.size(), 38.8);
}

// Source, destination and work area each flush against a protected page.
void SweepAhd16(const SweepGeometry& g) {
  const int W = g.width + 6, H = g.height + 6;
  Image src({{2 * W, H}}, g.For(2));
  const ImageRect roi{g.seed % 2 ? 3 : 0, g.seed % 2 ? 3 : 0, g.seed % 2 ? g.width : W,
                      g.seed % 2 ? g.height : H};
  Image dst({{6 * roi.width, roi.height}}, g.For(2));
  Image work({{2 * (roi.width + 6), 30}}, g.For(2));
  ExpectSwept({&src}, {&dst, &work}, g, [&] {
    return zyliDemosaicAHD_16u_C1C3R(
        src.First<uint16_t>(), roi, {W, H}, src.step(), dst.First<uint16_t>(), dst.step(),
        static_cast<BayerGrid>(g.seed % 4), work.First<uint16_t>(), work.step());
  });
}
ZYL_REGISTER_SWEEP(zyliDemosaicAHD_16u_C1C3R, SweepAhd16);

}  // namespace
}  // namespace zyl::test
