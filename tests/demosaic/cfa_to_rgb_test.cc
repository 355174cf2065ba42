// Edge-directed bilinear demosaicing: the documented pixel values, every region against a
// reference written from the rules, on every target; check order, trimming, step units.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "demosaic/bayer_reference.h"
#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---- Reference ----------------------------------------------------------------------------

uint32_t Avg2(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }
uint32_t Avg4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a + b + c + d + 2) >> 2; }

// The R, G, B of mosaic pixel (X, Y).
template <typename T>
std::vector<uint32_t> ReferencePixel(const Mosaic<T>& m, int grid, long X, long Y) {
  const long W = m.W, H = m.H;
  const auto S = [&](long dx, long dy) -> uint32_t { return m.Get(X + dx, Y + dy); };
  const char own = BayerColourAt(grid, X, Y);
  uint32_t rgb[3] = {0, 0, 0};
  const auto slot = [](char c) { return c == 'R' ? 0 : (c == 'G' ? 1 : 2); };
  rgb[slot(own)] = S(0, 0);
  const bool interior = X >= 2 && X <= W - 3 && Y >= 2 && Y <= H - 3;
  if (interior) {
    if (own == 'G') {
      const char rowOther = BayerColourAt(grid, X + 1, Y);
      const char columnOther = rowOther == 'R' ? 'B' : 'R';
      rgb[slot(rowOther)] = Avg2(S(-1, 0), S(1, 0));
      rgb[slot(columnOther)] = Avg2(S(0, -1), S(0, 1));
    } else {
      const uint32_t dH = S(-2, 0) > S(2, 0) ? S(-2, 0) - S(2, 0) : S(2, 0) - S(-2, 0);
      const uint32_t dV = S(0, -2) > S(0, 2) ? S(0, -2) - S(0, 2) : S(0, 2) - S(0, -2);
      rgb[1] = dH < dV   ? Avg2(S(-1, 0), S(1, 0))
               : dV < dH ? Avg2(S(0, -1), S(0, 1))
                         : Avg4(S(-1, 0), S(1, 0), S(0, -1), S(0, 1));
      rgb[own == 'R' ? 2 : 0] = Avg4(S(-1, -1), S(1, -1), S(-1, 1), S(1, 1));
    }
  } else {
    // Plain bilinear over the neighbours inside the image.
    const auto inside = [&](long dx, long dy) {
      return X + dx >= 0 && X + dx < W && Y + dy >= 0 && Y + dy < H;
    };
    const auto meanOf = [&](std::vector<std::pair<long, long>> offsets) {
      std::vector<uint32_t> v;
      for (auto [dx, dy] : offsets) {
        if (inside(dx, dy)) v.push_back(S(dx, dy));
      }
      if (v.size() == 1) return v[0];
      if (v.size() == 2) return Avg2(v[0], v[1]);
      return Avg4(v[0], v[1], v[2], v[3]);
    };
    if (own == 'G') {
      const char rowOther = BayerColourAt(grid, X + 1, Y);
      const char columnOther = rowOther == 'R' ? 'B' : 'R';
      rgb[slot(rowOther)] = meanOf({{-1, 0}, {1, 0}});
      rgb[slot(columnOther)] = meanOf({{0, -1}, {0, 1}});
    } else {
      const std::pair<long, long> direct[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      int present = 0;
      for (auto [dx, dy] : direct) present += inside(dx, dy);
      if (present == 3) {
        // The neighbour opposite the missing one counts twice.
        uint32_t sum = 2;
        for (int k = 0; k < 4; ++k) {
          auto [dx, dy] = direct[k];
          if (!inside(dx, dy)) continue;
          const bool opposite = !inside(-dx, -dy);
          sum += (opposite ? 2 : 1) * S(dx, dy);
        }
        rgb[1] = sum >> 2;
      } else {
        rgb[1] = meanOf({{-1, 0}, {1, 0}, {0, -1}, {0, 1}});
      }
      rgb[own == 'R' ? 2 : 0] = meanOf({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
    }
  }
  return {rgb[0], rgb[1], rgb[2]};
}

// ---- Calls ----------------------------------------------------------------------------------

template <typename T>
Status Call(const T* src, ImageRect roi, ImageSize size, int srcStep, T* dst, int dstStep,
            int grid) {
  if constexpr (sizeof(T) == 1) {
    return zyliCFAToRGB_8u_C1C3R(src, roi, size, srcStep, dst, dstStep, grid, 0);
  } else {
    return zyliCFAToRGB_16u_C1C3R(src, roi, size, srcStep, dst, dstStep, grid, 0);
  }
}

// Runs a region of the mosaic into a guarded destination of the region's size and compares
// every pixel inside the image with the reference; pixels of the region outside the image, and
// every byte outside the region rows, must keep their bytes.
template <typename T>
void ExpectRegion(const Mosaic<T>& m, int grid, ImageRect roi, const Geometry& g = {}) {
  SCOPED_TRACE(::testing::Message()
               << "image " << m.W << "x" << m.H << " grid " << grid << " region " << roi.x << ","
               << roi.y << " " << roi.width << "x" << roi.height << " " << Describe(g));
  const int w = std::max(roi.width, 1), h = std::max(roi.height, 1);
  Plane dst(3 * w * static_cast<int>(sizeof(T)), h, g);
  dst.Fill(77);
  dst.Mark();
  ASSERT_EQ(Call<T>(m.Data(), roi, {m.W, m.H}, m.step, reinterpret_cast<T*>(dst.First()),
                    dst.step(), grid),
            StatusOk);
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  for (long j = 0; j < roi.height; ++j) {
    for (long i = 0; i < roi.width; ++i) {
      const long X = roi.x + i, Y = roi.y + j;
      const uint8_t* p = dst.Row(static_cast<int>(j)) + 3 * i * sizeof(T);
      T got[3];
      std::memcpy(got, p, sizeof got);
      if (X < 0 || Y < 0 || X >= m.W || Y >= m.H) {
        for (size_t b = 0; b < sizeof got; ++b) {
          ASSERT_EQ(p[b], dst.Marked(p + b))
              << "pixel outside the image written at " << X << "," << Y;
        }
        continue;
      }
      const std::vector<uint32_t> want = ReferencePixel(m, grid, X, Y);
      ASSERT_EQ(got[0], want[0]) << "R at " << X << "," << Y;
      ASSERT_EQ(got[1], want[1]) << "G at " << X << "," << Y;
      ASSERT_EQ(got[2], want[2]) << "B at " << X << "," << Y;
    }
  }
}

// ---- Documented values ----------------------------------------------------------------------

TEST(CfaToRgb, TwoByTwoImage) {
  Mosaic<uint8_t> m(2, 2);
  m.Set(0, 0, 100);
  m.Set(1, 0, 50);
  m.Set(0, 1, 61);
  m.Set(1, 1, 20);
  uint8_t dst[12];
  ASSERT_EQ(zyliCFAToRGB_8u_C1C3R(m.Data(), {0, 0, 2, 2}, {2, 2}, m.step, dst, 6, RGGB, 0),
            StatusOk);
  const uint8_t want[12] = {100, 56, 20, 100, 50, 20, 100, 61, 20, 100, 56, 20};
  EXPECT_EQ(0, std::memcmp(dst, want, sizeof want));
}

TEST(CfaToRgb, FrameRowOfSixByFour) {
  Mosaic<uint8_t> m(6, 4);
  for (int x = 0; x < 6; ++x) {
    m.Set(x, 0, static_cast<uint8_t>(10 * (x + 1)));
    m.Set(x, 1, static_cast<uint8_t>(10 * (x + 1) + 1));
    m.Set(x, 2, 0);
    m.Set(x, 3, 0);
  }
  std::vector<uint8_t> dst(6 * 3 * 4);
  ASSERT_EQ(zyliCFAToRGB_8u_C1C3R(m.Data(), {0, 0, 6, 4}, {6, 4}, m.step, dst.data(), 18, GRBG, 0),
            StatusOk);
  const uint8_t want[18] = {20, 10, 11, 20, 21, 21, 30, 30, 31, 40, 41, 41, 50, 50, 51, 60, 56, 51};
  EXPECT_EQ(0, std::memcmp(dst.data(), want, sizeof want));
}

// A blue site in the interior with a larger vertical than horizontal gradient of blue, then with
// both equal.
TEST(CfaToRgb, DirectionalGreenAndTie) {
  for (int tie = 0; tie < 2; ++tie) {
    Mosaic<uint8_t> m(5, 5);
    // BGGR: (2, 2) is a blue site; its blue neighbours two away at (0,2), (4,2), (2,0), (2,4).
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) m.Set(x, y, 0);
    }
    m.Set(2, 2, 7);
    m.Set(0, 2, 10);
    m.Set(4, 2, 30);
    m.Set(2, 0, tie ? 5 : 20);
    m.Set(2, 4, tie ? 25 : 20);
    m.Set(1, 2, 100);
    m.Set(3, 2, 103);
    m.Set(2, 1, 50);
    m.Set(2, 3, 53);
    m.Set(1, 1, 1);
    m.Set(3, 1, 2);
    m.Set(1, 3, 3);
    m.Set(3, 3, 5);
    uint8_t px[3];
    ASSERT_EQ(zyliCFAToRGB_8u_C1C3R(m.Data(), {2, 2, 1, 1}, {5, 5}, m.step, px, 3, BGGR, 0),
              StatusOk);
    EXPECT_EQ(px[0], 3);
    EXPECT_EQ(px[1], tie ? 77 : 52);
    EXPECT_EQ(px[2], 7);
  }
}

TEST(CfaToRgb, ConstantFullScaleMosaicsStayConstant) {
  Mosaic<uint8_t> m8(9, 7);
  Mosaic<uint16_t> m16(9, 7);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      m8.Set(x, y, 255);
      m16.Set(x, y, 65535);
    }
  }
  std::vector<uint8_t> d8(9 * 7 * 3);
  std::vector<uint16_t> d16(9 * 7 * 3);
  ASSERT_EQ(zyliCFAToRGB_8u_C1C3R(m8.Data(), {0, 0, 9, 7}, {9, 7}, m8.step, d8.data(), 27, GBRG, 0),
            StatusOk);
  ASSERT_EQ(
      zyliCFAToRGB_16u_C1C3R(m16.Data(), {0, 0, 9, 7}, {9, 7}, m16.step, d16.data(), 54, GRBG, 0),
      StatusOk);
  for (uint8_t v : d8) ASSERT_EQ(v, 255);
  for (uint16_t v : d16) ASSERT_EQ(v, 65535);
}

// 16-bit gradients compare as unsigned magnitudes: 40000 > 30000.
TEST(CfaToRgb, SixteenBitGradientsAboveSignedRange) {
  Mosaic<uint16_t> m(5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) m.Set(x, y, 1000);
  }
  // RGGB: (2, 2) is red; horizontal red difference 40000, vertical 30000.
  m.Set(0, 2, 40000);
  m.Set(4, 2, 0);
  m.Set(2, 0, 30000);
  m.Set(2, 4, 0);
  m.Set(1, 2, 10);
  m.Set(3, 2, 20);
  m.Set(2, 1, 300);
  m.Set(2, 3, 501);
  uint16_t px[3];
  ASSERT_EQ(zyliCFAToRGB_16u_C1C3R(m.Data(), {2, 2, 1, 1}, {5, 5}, m.step, px, 6, RGGB, 0),
            StatusOk);
  EXPECT_EQ(px[1], 401);  // the vertical mean of two
}

// ---- Every region against the reference -----------------------------------------------------

class CfaToRgbTargets : public PerTarget {};

template <typename T>
void RegionsOfSizes(const std::vector<std::pair<int, int>>& sizes) {
  uint32_t seed = 1;
  for (auto [W, H] : sizes) {
    Mosaic<T> m(W, H, 3 * static_cast<int>(sizeof(T)));
    if (seed % 2) {
      m.Randomize(seed);
    } else {
      m.Structured(seed);
    }
    ++seed;
    for (int grid = 0; grid < 4; ++grid) {
      ExpectRegion(m, grid, {0, 0, W, H});
      if (W > 4 && H > 4) {
        ExpectRegion(m, grid, {2, 2, W - 4, H - 4});  // the interior only
        ExpectRegion(m, grid, {1, 3, W - 1, H - 3});  // odd origin, phase shifted
        ExpectRegion(m, grid, {3, 1, W + 5, H + 2});  // past the right and bottom edges
      }
      ExpectRegion(m, grid, {W - 1, H - 1, 1, 1});
    }
  }
}

TEST_P(CfaToRgbTargets, EveryPixelFollowsTheRules8u) {
  // Interior widths around the vector blocks and their halves.
  std::vector<std::pair<int, int>> sizes = {{2, 2}, {3, 2}, {2, 3}, {3, 3},
                                            {4, 5}, {5, 5}, {6, 4}, {7, 9}};
  for (int iw : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 70}) sizes.push_back({iw + 4, 6});
  RegionsOfSizes<uint8_t>(sizes);
}

TEST_P(CfaToRgbTargets, EveryPixelFollowsTheRules16u) {
  std::vector<std::pair<int, int>> sizes = {{2, 2}, {3, 3}, {5, 5}, {6, 4}};
  for (int iw : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33}) sizes.push_back({iw + 4, 7});
  RegionsOfSizes<uint16_t>(sizes);
}

TEST_P(CfaToRgbTargets, BottomUpAndOffsetDestinations) {
  Mosaic<uint8_t> m(41, 9);
  m.Structured(5);
  ExpectRegion(m, GRBG, {0, 0, 41, 9}, Geometry{5, 3, true, Flush::kStart});
  Mosaic<uint16_t> m16(23, 8);
  m16.Randomize(6);
  ExpectRegion(m16, BGGR, {1, 0, 22, 8}, Geometry{4, 0, true, Flush::kEnd});
}

ZYL_INSTANTIATE_PER_TARGET(CfaToRgbTargets);

// A mosaic converted as several adjacent regions gives the pixels of one region.
TEST(CfaToRgb, AdjacentRegionsEqualOneRegion) {
  const int W = 37, H = 11;
  Mosaic<uint8_t> m(W, H);
  m.Structured(9);
  std::vector<uint8_t> whole(3 * W * H), pieces(3 * W * H, 0);
  ASSERT_EQ(
      zyliCFAToRGB_8u_C1C3R(m.Data(), {0, 0, W, H}, {W, H}, m.step, whole.data(), 3 * W, RGGB, 0),
      StatusOk);
  const int xs[] = {0, 3, 4, 17, 30, W}, ys[] = {0, 1, 5, 8, H};
  for (int a = 0; a + 1 < 6; ++a) {
    for (int b = 0; b + 1 < 5; ++b) {
      const ImageRect roi{xs[a], ys[b], xs[a + 1] - xs[a], ys[b + 1] - ys[b]};
      ASSERT_EQ(zyliCFAToRGB_8u_C1C3R(m.Data(), roi, {W, H}, m.step,
                                      pieces.data() + ys[b] * 3 * W + 3 * xs[a], 3 * W, RGGB, 0),
                StatusOk);
    }
  }
  EXPECT_EQ(whole, pieces);
}

// A negative origin is moved onto the image with the destination: the pixels left of and above
// the image are not written and the rest land where the untrimmed region puts them.
TEST(CfaToRgb, NegativeOriginIsTrimmed) {
  const int W = 12, H = 8;
  Mosaic<uint8_t> m(W, H);
  m.Randomize(3);
  ExpectRegion(m, GBRG, {-3, -2, 9, 6});
  ExpectRegion(m, GBRG, {-20, 1, 25, 3});
  ExpectRegion(m, GBRG, {-20, 1, 10, 3});  // wholly left of the image: nothing written
}

// 16-bit rows are addressed at the step rounded down to whole elements.
TEST(CfaToRgb, SixteenBitOddStepsRoundDown) {
  const int W = 9, H = 6;
  Mosaic<uint16_t> m(W, H);
  m.Randomize(4);
  std::vector<uint8_t> odd(static_cast<size_t>(m.step + 1) * H + 2);
  for (int y = 0; y < H; ++y)
    std::memcpy(odd.data() + y * m.step, m.bytes.data() + y * m.step, m.step);
  std::vector<uint16_t> a(3 * W * H), b(3 * W * H + 8);
  ASSERT_EQ(
      zyliCFAToRGB_16u_C1C3R(m.Data(), {0, 0, W, H}, {W, H}, m.step, a.data(), 6 * W, BGGR, 0),
      StatusOk);
  ASSERT_EQ(zyliCFAToRGB_16u_C1C3R(reinterpret_cast<const uint16_t*>(odd.data()), {0, 0, W, H},
                                   {W, H}, m.step + 1, b.data(), 6 * W + 1, BGGR, 0),
            StatusOk);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
}

// ---- Checks ----------------------------------------------------------------------------------

TEST(CfaToRgb, ChecksInOrderAndNothingWritten) {
  Mosaic<uint8_t> m(6, 6);
  std::vector<uint8_t> dst(3 * 36, 0xA5);
  const auto call = [&](const uint8_t* s, uint8_t* d, ImageRect roi, ImageSize size, int grid) {
    return zyliCFAToRGB_8u_C1C3R(s, roi, size, m.step, d, 18, grid, 0);
  };
  const ImageRect all{0, 0, 6, 6};
  struct Case {
    const char* what;
    bool nullSrc, nullDst;
    ImageRect roi;
    ImageSize size;
    int grid;
    Status want;
  } cases[] = {
      {"null source", true, false, all, {6, 6}, 0, StatusNullPointerError},
      {"null destination, bad grid", false, true, all, {6, 6}, 4, StatusNullPointerError},
      {"width 1, bad grid", false, false, all, {1, 6}, 4, StatusSizeError},
      {"height 1", false, false, all, {6, 1}, 0, StatusSizeError},
      {"grid 4", false, false, all, {6, 6}, 4, StatusBayerGridError},
      {"grid -1", false, false, all, {6, 6}, -1, StatusBayerGridError},
      {"empty region", false, false, {0, 0, 0, 6}, {6, 6}, 0, StatusOk},
      {"region at x = W", false, false, {6, 0, 3, 6}, {6, 6}, 0, StatusOk},
  };
  for (const Case& c : cases) {
    std::fill(dst.begin(), dst.end(), 0xA5);
    EXPECT_EQ(call(c.nullSrc ? nullptr : m.Data(), c.nullDst ? nullptr : dst.data(), c.roi, c.size,
                   c.grid),
              c.want)
        << c.what;
    for (uint8_t v : dst) ASSERT_EQ(v, 0xA5) << c.what;
  }
  uint16_t d16[3];
  EXPECT_EQ(zyliCFAToRGB_16u_C1C3R(nullptr, all, {6, 6}, 12, d16, 6, 0, 0), StatusNullPointerError);
  EXPECT_EQ(zyliCFAToRGB_16u_C1C3R(reinterpret_cast<const uint16_t*>(m.Data()), all, {6, 6}, 12,
                                   d16, 6, 7, 0),
            StatusBayerGridError);
}

// ---- Guarded sweep ---------------------------------------------------------------------------

// A mosaic one pixel larger on every side than the swept size, which is the region: it holds
// frame pixels (row and column 1, the last but one) and, from 3x3 up, interior pixels, and the
// mosaic around it is read.
template <typename T, auto kCall>
void SweepCfa(const SweepGeometry& g) {
  constexpr int E = sizeof(T);
  const int W = g.width + 2, H = g.height + 2;
  Image src({{W * E, H}}, g.For(E));
  Image dst({{3 * g.width * E, g.height}}, g.For(E));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return kCall(src.First<T>(), {1, 1, g.width, g.height}, {W, H}, src.step(), dst.First<T>(),
                 dst.step(), static_cast<BayerGrid>(g.seed % 4), 0);
  });
}
ZYL_REGISTER_SWEEP(zyliCFAToRGB_8u_C1C3R, SweepCfa<uint8_t, &zyliCFAToRGB_8u_C1C3R>);
ZYL_REGISTER_SWEEP(zyliCFAToRGB_16u_C1C3R, SweepCfa<uint16_t, &zyliCFAToRGB_16u_C1C3R>);

}  // namespace
}  // namespace zyl::test
