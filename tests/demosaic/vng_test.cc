// VNG demosaicing: the documented windows, every interior pixel against a reference written
// from the rules on every target, the frame replication, the region without interior, rounding
// modes, scale factors, checks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "demosaic/bayer_reference.h"
#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---- Reference ------------------------------------------------------------------------------

// B, G, R of the VNG pixel at (X, Y) (2 <= X <= W - 3, 2 <= Y <= H - 3), with the scale
// factors f (null: none), in the current rounding mode.
template <typename T>
std::vector<int64_t> ReferenceVng(const Mosaic<T>& m, int grid, long X, long Y, const float* f) {
  const int64_t kMax = std::numeric_limits<T>::max();
  // P(r, c): r rows, c columns from the centre.
  const auto P = [&](int r, int c) -> int64_t { return m.Get(X + c, Y + r); };
  const auto D = [&](int r1, int c1, int r2, int c2) { return std::llabs(P(r1, c1) - P(r2, c2)); };
  const char own = BayerColourAt(grid, X, Y);
  const bool green = own == 'G';
  int64_t g[8];
  g[0] = 2 * D(-1, 0, 1, 0) + 2 * D(-2, 0, 0, 0) + D(-1, -1, 1, -1) + D(-1, 1, 1, 1) +
         D(-2, -1, 0, -1) + D(-2, 1, 0, 1);
  g[1] = 2 * D(0, 1, 0, -1) + 2 * D(0, 2, 0, 0) + D(-1, 1, -1, -1) + D(1, 1, 1, -1) +
         D(-1, 2, -1, 0) + D(1, 2, 1, 0);
  g[2] = 2 * D(1, 0, -1, 0) + 2 * D(2, 0, 0, 0) + D(1, 1, -1, 1) + D(1, -1, -1, -1) +
         D(2, 1, 0, 1) + D(2, -1, 0, -1);
  g[3] = 2 * D(0, -1, 0, 1) + 2 * D(0, -2, 0, 0) + D(1, -1, 1, 1) + D(-1, -1, -1, 1) +
         D(1, -2, 1, 0) + D(-1, -2, -1, 0);
  if (!green) {
    g[4] = 2 * D(-1, 1, 1, -1) + 2 * D(-2, 2, 0, 0) + D(-1, 0, 0, -1) + D(0, 1, 1, 0) +
           D(-2, 1, -1, 0) + D(-1, 2, 0, 1);
    g[5] = 2 * D(1, 1, -1, -1) + 2 * D(2, 2, 0, 0) + D(0, 1, -1, 0) + D(1, 0, 0, -1) +
           D(1, 2, 0, 1) + D(2, 1, 1, 0);
    g[6] = 2 * D(-1, -1, 1, 1) + 2 * D(-2, -2, 0, 0) + D(0, -1, 1, 0) + D(-1, 0, 0, 1) +
           D(-1, -2, 0, -1) + D(-2, -1, -1, 0);
    g[7] = 2 * D(1, -1, -1, 1) + 2 * D(2, -2, 0, 0) + D(1, 0, 0, 1) + D(0, -1, -1, 0) +
           D(2, -1, 1, 0) + D(1, -2, 0, -1);
  } else {
    g[4] = 2 * (D(-1, 1, 1, -1) + D(-2, 2, 0, 0) + D(-2, 1, 0, -1) + D(-1, 2, 1, 0));
    g[5] = 2 * (D(1, 1, -1, -1) + D(2, 2, 0, 0) + D(2, 1, 0, -1) + D(1, 2, -1, 0));
    g[6] = 2 * (D(-1, -1, 1, 1) + D(-2, -2, 0, 0) + D(-2, -1, 0, 1) + D(-1, -2, 1, 0));
    g[7] = 2 * (D(1, -1, -1, 1) + D(2, -2, 0, 0) + D(2, -1, 0, 1) + D(1, -2, -1, 0));
  }
  int64_t gmin = g[0], gmax = g[0];
  for (int64_t v : g) {
    gmin = std::min(gmin, v);
    gmax = std::max(gmax, v);
  }
  const int64_t T_ = gmin + std::max<int64_t>(gmax / 2, 1);
  // Estimates, twice the value: [direction][own, first other, second other].
  int64_t e[8][3];
  if (!green) {
    const int64_t c = P(0, 0);
    int64_t est[8][3] = {
        {P(-2, 0) + c, 2 * P(-1, 0), P(-1, -1) + P(-1, 1)},
        {c + P(0, 2), 2 * P(0, 1), P(-1, 1) + P(1, 1)},
        {c + P(2, 0), 2 * P(1, 0), P(1, -1) + P(1, 1)},
        {P(0, -2) + c, 2 * P(0, -1), P(-1, -1) + P(1, -1)},
        {P(-2, 2) + c, (P(-2, 1) + P(-1, 0) + P(-1, 2) + P(0, 1)) / 2, 2 * P(-1, 1)},
        {c + P(2, 2), (P(0, 1) + P(1, 0) + P(1, 2) + P(2, 1)) / 2, 2 * P(1, 1)},
        {P(-2, -2) + c, (P(-2, -1) + P(-1, -2) + P(-1, 0) + P(0, -1)) / 2, 2 * P(-1, -1)},
        {P(2, -2) + c, (P(0, -1) + P(1, -2) + P(1, 0) + P(2, -1)) / 2, 2 * P(1, -1)},
    };
    std::memcpy(e, est, sizeof e);
  } else {
    const int64_t c = P(0, 0);
    int64_t est[8][3] = {
        {P(-2, 0) + c, P(-2, -1) + P(-2, 1), 2 * P(-1, 0)},
        {c + P(0, 2), 2 * P(0, 1), P(-1, 2) + P(1, 2)},
        {c + P(2, 0), P(2, -1) + P(2, 1), 2 * P(1, 0)},
        {P(0, -2) + c, 2 * P(0, -1), P(-1, -2) + P(1, -2)},
        {2 * P(-1, 1), P(-2, 1) + P(0, 1), P(-1, 0) + P(-1, 2)},
        {2 * P(1, 1), P(0, 1) + P(2, 1), P(1, 0) + P(1, 2)},
        {2 * P(-1, -1), P(-2, -1) + P(0, -1), P(-1, -2) + P(-1, 0)},
        {2 * P(1, -1), P(0, -1) + P(2, -1), P(1, -2) + P(1, 0)},
    };
    std::memcpy(e, est, sizeof e);
  }
  int64_t S[3] = {0, 0, 0}, n = 0;
  for (int k = 0; k < 8; ++k) {
    if (g[k] >= T_) continue;
    ++n;
    for (int r = 0; r < 3; ++r) S[r] += e[k][r];
  }
  const auto interpolated = [&](int64_t s) {
    const volatile float num = static_cast<float>(s - S[0]), den = static_cast<float>(2 * n);
    const int64_t v = P(0, 0) + static_cast<int64_t>(std::nearbyint(num / den));
    return std::clamp<int64_t>(v, 0, kMax);
  };
  const int64_t first = interpolated(S[1]), second = interpolated(S[2]);
  // Colours: at a red or blue site own, green, the other; at a green site green, the colour of
  // the row neighbours, the colour of the column neighbours.
  int64_t r = 0, gg = 0, b = 0;
  const char rowOther = BayerColourAt(grid, X + 1, Y);
  if (own == 'R') {
    r = P(0, 0), gg = first, b = second;
  } else if (own == 'B') {
    b = P(0, 0), gg = first, r = second;
  } else if (rowOther == 'R') {
    gg = P(0, 0), r = first, b = second;
  } else {
    gg = P(0, 0), b = first, r = second;
  }
  std::vector<int64_t> bgr = {b, gg, r};
  if (f != nullptr) {
    for (int c = 0; c < 3; ++c) {
      const volatile float p = static_cast<float>(bgr[c]) * f[c];
      if (std::isnan(p)) {
        bgr[c] = 0;
      } else if (p >= 2147483648.0f) {
        bgr[c] = kMax;  // an overflowing product saturates
      } else {
        bgr[c] = std::clamp<int64_t>(static_cast<int64_t>(std::nearbyint(p)), 0, kMax);
      }
    }
  }
  return bgr;
}

// ---- Calls ----------------------------------------------------------------------------------

template <typename T>
Status Vng(const T* src, ImageRect roi, ImageSize size, int srcStep, const float* scale, T* dst,
           int dstStep, int grid, bool large = false) {
  if constexpr (sizeof(T) == 1) {
    return large ? zyliCFAToBGRA_VNG_8u_C1C4R_L(src, roi, size, srcStep, scale, dst, dstStep, grid)
                 : zyliCFAToBGRA_VNG_8u_C1C4R(src, roi, size, srcStep, scale, dst, dstStep, grid);
  } else {
    return large ? zyliCFAToBGRA_VNG_16u_C1C4R_L(src, roi, size, srcStep, scale, dst, dstStep, grid)
                 : zyliCFAToBGRA_VNG_16u_C1C4R(src, roi, size, srcStep, scale, dst, dstStep, grid);
  }
}

// The four samples of destination pixel (i, j) of a plane.
template <typename T>
std::vector<int64_t> DstPixel(const Plane& p, long i, long j) {
  T v[4];
  std::memcpy(v, p.Row(static_cast<int>(j)) + 4 * i * sizeof(T), sizeof v);
  return {v[0], v[1], v[2], v[3]};
}
template <typename T>
std::vector<int64_t> MarkedPixel(const Plane& p, long i, long j) {
  const uint8_t* at = p.Row(static_cast<int>(j)) + 4 * i * sizeof(T);
  uint8_t bytes[4 * sizeof(T)];
  for (size_t k = 0; k < sizeof bytes; ++k) bytes[k] = p.Marked(at + k);
  T v[4];
  std::memcpy(v, bytes, sizeof v);
  return {v[0], v[1], v[2], v[3]};
}

// A region of a mosaic with a non-empty interior inside the image: interior pixels follow the
// reference with their alpha kept, frame pixels of the region equal the interior pixel at their
// clamped position (all four samples), nothing else changes.
template <typename T>
void ExpectVngRegion(const Mosaic<T>& m, int grid, ImageRect roi, const float* scale = nullptr,
                     const Geometry& g = {}, bool large = false) {
  SCOPED_TRACE(::testing::Message()
               << "image " << m.W << "x" << m.H << " grid " << grid << " region " << roi.x << ","
               << roi.y << " " << roi.width << "x" << roi.height << " " << Describe(g));
  Plane dst(4 * roi.width * static_cast<int>(sizeof(T)), roi.height, g);
  dst.Fill(91);
  dst.Mark();
  ASSERT_EQ(Vng<T>(m.Data(), roi, {m.W, m.H}, m.step, scale, reinterpret_cast<T*>(dst.First()),
                   dst.step(), grid, large),
            StatusOk);
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  for (long j = 0; j < roi.height; ++j) {
    for (long i = 0; i < roi.width; ++i) {
      const long X = roi.x + i, Y = roi.y + j;
      const long Xc = std::clamp<long>(X, 2, m.W - 3), Yc = std::clamp<long>(Y, 2, m.H - 3);
      const std::vector<int64_t> got = DstPixel<T>(dst, i, j);
      const std::vector<int64_t> want = ReferenceVng(m, grid, Xc, Yc, scale);
      const std::vector<int64_t> alpha = MarkedPixel<T>(dst, Xc - roi.x, Yc - roi.y);
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(got[c], want[c]) << "sample " << c << " at " << X << "," << Y;
      }
      ASSERT_EQ(got[3], alpha[3]) << "alpha at " << X << "," << Y;
    }
  }
}

// A window of 5x5 samples (rows top to bottom) centred at (2, 2) of a 5x5 mosaic.
template <typename T>
Mosaic<T> Window(const int (&rows)[5][5], int factor = 1) {
  Mosaic<T> m(5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) m.Set(x, y, static_cast<T>(rows[y][x] * factor));
  }
  return m;
}

// The centre pixel of a 5x5 window under `grid` chosen so that the centre has the wanted kind.
template <typename T>
std::vector<int64_t> Centre(const Mosaic<T>& m, int grid, const float* scale = nullptr) {
  T dst[4] = {1, 2, 3, 4};
  EXPECT_EQ(Vng<T>(m.Data(), {2, 2, 1, 1}, {5, 5}, m.step, scale, dst, 4 * sizeof(T), grid),
            StatusOk);
  EXPECT_EQ(dst[3], 4);  // alpha kept
  return {dst[0], dst[1], dst[2]};
}

// ---- Documented windows -----------------------------------------------------------------------

// An R site at a horizontal edge (the centre at (2, 2) is red under RGGB), and a G site at a
// vertical edge between two red sites (GRBG puts green between reds at (2, 2)).
const int kRSite[5][5] = {{10, 20, 10, 20, 10},
                          {20, 30, 20, 30, 20},
                          {100, 120, 100, 120, 100},
                          {120, 130, 120, 130, 120},
                          {100, 120, 100, 120, 100}};
const int kGSite[5][5] = {{30, 20, 150, 140, 150},
                          {25, 30, 160, 150, 160},
                          {30, 20, 150, 140, 150},
                          {25, 30, 160, 150, 160},
                          {30, 20, 150, 140, 150}};

TEST(Vng, DocumentedWindows) {
  using V = std::vector<int64_t>;
  // The centre (2, 2) has the colour of the cell's (0, 0) entry.
  EXPECT_EQ(Centre(Window<uint8_t>(kRSite), RGGB), (V{105, 120, 100}));
  EXPECT_EQ(Centre(Window<uint8_t>(kRSite), BGGR), (V{100, 120, 105}));
  EXPECT_EQ(Centre(Window<uint8_t>(kGSite), GRBG), (V{160, 150, 116}));
  EXPECT_EQ(Centre(Window<uint8_t>(kGSite), GBRG), (V{116, 150, 160}));
  // 16-bit: every sample times 257.
  EXPECT_EQ(Centre(Window<uint16_t>(kRSite, 257), RGGB), (V{105 * 257, 120 * 257, 100 * 257}));
  EXPECT_EQ(Centre(Window<uint16_t>(kGSite, 257), GRBG), (V{160 * 257, 150 * 257, 116 * 257}));
}

// Ties to even and clamping: centre 5, other reds 20, greens 0, blues 40.
template <typename T>
Mosaic<T> TieWindow(int centre, int reds, int greens, int blues) {
  Mosaic<T> m(5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const char c = BayerColourAt(RGGB, x, y);
      m.Set(x, y, static_cast<T>(c == 'R' ? reds : (c == 'G' ? greens : blues)));
    }
  }
  m.Set(2, 2, static_cast<T>(centre));
  return m;
}

TEST(Vng, TiesClampsAndScale) {
  using V = std::vector<int64_t>;
  EXPECT_EQ(Centre(TieWindow<uint8_t>(5, 20, 0, 40), RGGB), (V{33, 0, 5}));
  EXPECT_EQ(Centre(TieWindow<uint16_t>(5, 20, 0, 40), RGGB), (V{33, 0, 5}));
  EXPECT_EQ(Centre(TieWindow<uint8_t>(250, 240, 255, 255), RGGB), (V{255, 255, 250}));
  EXPECT_EQ(Centre(TieWindow<uint16_t>(65530, 65520, 65535, 65535), RGGB),
            (V{65535, 65535, 65530}));

  struct {
    float f[3];
    V want;
  } scales[] = {
      {{0.5f, 1.0f, 2.0f}, {52, 120, 200}},
      {{1.5f, 1.5f, 1.5f}, {158, 180, 150}},
      {{-1.0f, 0.0f, 1.0f}, {0, 0, 100}},
      {{2.5f, 2.2f, 3.0f}, {255, 255, 255}},
      {{std::nanf(""), 1.0f, 1.0f}, {0, 120, 100}},
      // Products of 2^31 and more saturate.
      {{1e10f, 1.0f, -1e10f}, {255, 120, 0}},
  };
  for (const auto& s : scales) {
    EXPECT_EQ(Centre(Window<uint8_t>(kRSite), RGGB, s.f), s.want) << s.f[0] << " " << s.f[1];
  }
  EXPECT_EQ(Centre(Window<uint16_t>(kRSite), RGGB, scales[0].f), scales[0].want);
  const float big[3] = {1e10f, 1e10f, 1e10f};
  EXPECT_EQ(Centre(Window<uint16_t>(kRSite, 257), RGGB, big), (V{65535, 65535, 65535}));

  Mosaic<uint16_t> flat(5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) flat.Set(x, y, 65535);
  }
  const float half[3] = {0.5f, 1.0f, 2.0f};
  EXPECT_EQ(Centre(flat, BGGR, half), (V{32768, 65535, 65535}));
}

// The division and the scale convert in the caller's rounding mode.
TEST(Vng, FollowsTheCallersRoundingMode) {
  Mosaic<uint8_t> m(23, 9);
  m.Structured(12);
  Mosaic<uint16_t> m16(19, 8);
  m16.Randomize(13);
  const float scale[3] = {0.7f, 1.3f, 0.55f};
  for (uint32_t field : kRoundingFields) {
    SCOPED_TRACE(RoundingName(field));
    MxcsrScope mode(field);
    ExpectVngRegion(m, GBRG, {0, 0, 23, 9});
    ExpectVngRegion(m, RGGB, {0, 0, 23, 9}, scale);
    ExpectVngRegion(m16, GRBG, {1, 1, 17, 6}, scale);
    EXPECT_EQ(ReadMxcsr() & kMxcsrRoundingMask, field);
  }
  // The documented tie rounds down with rounding toward minus infinity: -12.5 gives -13.
  MxcsrScope down(kRoundingFields[1]);
  EXPECT_EQ(Centre(TieWindow<uint8_t>(5, 20, 0, 40), RGGB), (std::vector<int64_t>{32, 0, 5}));
}

// ---- Every pixel against the reference ------------------------------------------------------

class VngTargets : public PerTarget {};

template <typename T>
void VngRegionsOfSizes(const std::vector<std::pair<int, int>>& sizes) {
  uint32_t seed = 21;
  const float scale[3] = {1.25f, 0.5f, 0.999f};
  for (auto [W, H] : sizes) {
    Mosaic<T> m(W, H, 2 * static_cast<int>(sizeof(T)));
    if (seed % 2) {
      m.Randomize(seed);
    } else {
      m.Structured(seed);
    }
    ++seed;
    for (int grid = 0; grid < 4; ++grid) {
      ExpectVngRegion(m, grid, {0, 0, W, H});
      ExpectVngRegion(m, grid, {2, 2, W - 4, H - 4}, scale);
      ExpectVngRegion(m, grid, {1, 1, W - 2, H - 1}, nullptr, {}, true);
      if (W > 5 && H > 5) {
        ExpectVngRegion(m, grid, {3, 2, W - 5, H - 5});  // ends at column W - 3: no right frame
      }
      ExpectVngRegion(m, grid, {2, 0, W - 3, 3});  // ends at column W - 2
    }
  }
}

TEST_P(VngTargets, EveryPixelFollowsTheRules8u) {
  std::vector<std::pair<int, int>> sizes = {{5, 5}, {6, 7}, {7, 6}};
  for (int iw : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) sizes.push_back({iw + 4, 7});
  VngRegionsOfSizes<uint8_t>(sizes);
}

TEST_P(VngTargets, EveryPixelFollowsTheRules16u) {
  std::vector<std::pair<int, int>> sizes = {{5, 5}, {6, 6}};
  for (int iw : {1, 3, 4, 5, 8, 9, 16, 17, 21}) sizes.push_back({iw + 4, 6});
  VngRegionsOfSizes<uint16_t>(sizes);
}

TEST_P(VngTargets, BottomUpOffsetAndOddSteps) {
  Mosaic<uint8_t> m(29, 9, 3);
  m.Structured(31);
  ExpectVngRegion(m, BGGR, {0, 0, 29, 9}, nullptr, Geometry{3, 1, true, Flush::kStart});
  // 16-bit rows at odd byte distances are used as given: pixels at odd addresses.
  Mosaic<uint16_t> m16(17, 8, 1);
  m16.Randomize(32);
  ExpectVngRegion(m16, RGGB, {0, 0, 17, 8}, nullptr, Geometry{3, 1, false, Flush::kEnd});
}

ZYL_INSTANTIATE_PER_TARGET(VngTargets);

// ---- Frame replication ----------------------------------------------------------------------

TEST(Vng, FiveByFiveImageRepeatsItsOnlyInteriorPixel) {
  Mosaic<uint8_t> m(5, 5);
  m.Randomize(40);
  std::vector<uint8_t> dst(4 * 25);
  for (int k = 0; k < 25; ++k) dst[4 * k + 3] = static_cast<uint8_t>(k);
  ASSERT_EQ(Vng<uint8_t>(m.Data(), {0, 0, 5, 5}, {5, 5}, m.step, nullptr, dst.data(), 20, GRBG),
            StatusOk);
  const std::vector<int64_t> centre = ReferenceVng(m, GRBG, 2, 2, nullptr);
  for (int k = 0; k < 25; ++k) {
    EXPECT_EQ(dst[4 * k + 0], centre[0]);
    EXPECT_EQ(dst[4 * k + 1], centre[1]);
    EXPECT_EQ(dst[4 * k + 2], centre[2]);
    EXPECT_EQ(dst[4 * k + 3], 12);  // the alpha of (2, 2)
  }
}

// A region past the right edge: the replicated rows carry, in their columns at or beyond W,
// what the destination held in the nearest interior row; other pixels beyond W stay untouched.
TEST(Vng, RegionPastTheRightEdge) {
  const int W = 9, H = 8, w = 12, h = 8;
  Mosaic<uint8_t> m(W, H);
  m.Randomize(41);
  std::vector<uint8_t> dst(4 * w * h), before;
  for (size_t k = 0; k < dst.size(); ++k) dst[k] = static_cast<uint8_t>(k * 7 + 3);
  before = dst;
  ASSERT_EQ(Vng<uint8_t>(m.Data(), {0, 0, w, h}, {W, H}, m.step, nullptr, dst.data(), 4 * w, RGGB),
            StatusOk);
  for (int y = 0; y < h; ++y) {
    const int from = y < 2 ? 2 : (y > H - 3 ? H - 3 : y);
    for (int x = W; x < w; ++x) {
      for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(dst[4 * (y * w + x) + b], before[4 * (from * w + x) + b]) << x << "," << y;
      }
    }
  }
}

// A region with no interior pixel (the mended case): pixels inside the image take B, G, R of the
// VNG pixel at their clamped position and keep their alpha; pixels outside stay untouched.
TEST(Vng, RegionWithoutInterior) {
  const int W = 11, H = 9;
  Mosaic<uint8_t> m(W, H);
  m.Structured(42);
  Mosaic<uint16_t> m16(W, H);
  m16.Randomize(43);
  const ImageRect regions[] = {{0, 0, 2, 9}, {0, 0, 11, 2}, {9, 3, 5, 4},
                               {4, 8, 3, 3}, {0, 7, 2, 4},  {12, 0, 3, 3}};
  for (const ImageRect& roi : regions) {
    SCOPED_TRACE(::testing::Message()
                 << roi.x << "," << roi.y << " " << roi.width << "x" << roi.height);
    Plane dst(4 * roi.width, roi.height, Geometry{});
    Plane dst16(8 * roi.width, roi.height, Geometry{});
    dst.Fill(5);
    dst.Mark();
    dst16.Fill(6);
    dst16.Mark();
    ASSERT_EQ(Vng<uint8_t>(m.Data(), roi, {W, H}, m.step, nullptr, dst.First(), dst.step(), BGGR),
              StatusOk);
    ASSERT_EQ(Vng<uint16_t>(m16.Data(), roi, {W, H}, m16.step, nullptr,
                            reinterpret_cast<uint16_t*>(dst16.First()), dst16.step(), GBRG),
              StatusOk);
    for (long j = 0; j < roi.height; ++j) {
      for (long i = 0; i < roi.width; ++i) {
        const long X = roi.x + i, Y = roi.y + j;
        const std::vector<int64_t> got = DstPixel<uint8_t>(dst, i, j);
        const std::vector<int64_t> kept = MarkedPixel<uint8_t>(dst, i, j);
        const std::vector<int64_t> got16 = DstPixel<uint16_t>(dst16, i, j);
        const std::vector<int64_t> kept16 = MarkedPixel<uint16_t>(dst16, i, j);
        if (X >= W || Y >= H) {
          EXPECT_EQ(got, kept);
          EXPECT_EQ(got16, kept16);
          continue;
        }
        const long Xc = std::clamp<long>(X, 2, W - 3), Yc = std::clamp<long>(Y, 2, H - 3);
        const std::vector<int64_t> want = ReferenceVng(m, BGGR, Xc, Yc, nullptr);
        const std::vector<int64_t> want16 = ReferenceVng(m16, GBRG, Xc, Yc, nullptr);
        for (int c = 0; c < 3; ++c) {
          EXPECT_EQ(got[c], want[c]);
          EXPECT_EQ(got16[c], want16[c]);
        }
        EXPECT_EQ(got[3], kept[3]);
        EXPECT_EQ(got16[3], kept16[3]);
      }
    }
  }
}

// A negative origin is moved onto the image with the destination (the mended case).
TEST(Vng, NegativeOriginIsTrimmed) {
  const int W = 14, H = 10;
  Mosaic<uint8_t> m(W, H);
  m.Randomize(44);
  const ImageRect roi{-3, -2, 10, 8};
  Plane dst(4 * roi.width, roi.height, Geometry{});
  dst.Fill(9);
  dst.Mark();
  ASSERT_EQ(Vng<uint8_t>(m.Data(), roi, {W, H}, m.step, nullptr, dst.First(), dst.step(), RGGB),
            StatusOk);
  Plane trimmed(4 * 7, 6, Geometry{});
  trimmed.Fill(9);
  ASSERT_EQ(Vng<uint8_t>(m.Data(), {0, 0, 7, 6}, {W, H}, m.step, nullptr, trimmed.First(),
                         trimmed.step(), RGGB),
            StatusOk);
  for (long j = 0; j < roi.height; ++j) {
    for (long i = 0; i < roi.width; ++i) {
      const long X = roi.x + i, Y = roi.y + j;
      const std::vector<int64_t> got = DstPixel<uint8_t>(dst, i, j);
      if (X < 0 || Y < 0) {
        EXPECT_EQ(got, MarkedPixel<uint8_t>(dst, i, j));
      } else {
        const std::vector<int64_t> want = DstPixel<uint8_t>(trimmed, X, Y);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], want[c]) << X << "," << Y;
      }
    }
  }
}

// Several adjacent regions give the pixels of one region.
TEST(Vng, AdjacentRegionsEqualOneRegion) {
  const int W = 30, H = 12;
  Mosaic<uint16_t> m(W, H);
  m.Structured(45);
  std::vector<uint16_t> whole(4 * W * H, 0), pieces(4 * W * H, 0);
  ASSERT_EQ(
      Vng<uint16_t>(m.Data(), {0, 0, W, H}, {W, H}, m.step, nullptr, whole.data(), 8 * W, GRBG),
      StatusOk);
  const int xs[] = {0, 3, 11, 12, W}, ys[] = {0, 4, 7, H};
  for (int a = 0; a + 1 < 5; ++a) {
    for (int b = 0; b + 1 < 4; ++b) {
      const ImageRect roi{xs[a], ys[b], xs[a + 1] - xs[a], ys[b + 1] - ys[b]};
      ASSERT_EQ(Vng<uint16_t>(m.Data(), roi, {W, H}, m.step, nullptr,
                              pieces.data() + 4 * (ys[b] * W + xs[a]), 8 * W, GRBG),
                StatusOk);
    }
  }
  EXPECT_EQ(whole, pieces);
}

// ---- Checks ----------------------------------------------------------------------------------

TEST(Vng, ChecksInOrderAndNothingWritten) {
  Mosaic<uint8_t> m(6, 6);
  std::vector<uint8_t> dst(4 * 36, 0x5A);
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
      {"null destination, width 4", false, true, all, {4, 6}, 0, StatusNullPointerError},
      {"width 4, bad grid", false, false, all, {4, 6}, 4, StatusSizeError},
      {"height 4", false, false, all, {6, 4}, 0, StatusSizeError},
      {"grid 4, empty region", false, false, {0, 0, 0, 6}, {6, 6}, 4, StatusBayerGridError},
      {"empty region", false, false, {0, 0, 6, 0}, {6, 6}, 0, StatusOk},
  };
  for (const Case& c : cases) {
    for (int large = 0; large < 2; ++large) {
      std::fill(dst.begin(), dst.end(), 0x5A);
      EXPECT_EQ(Vng<uint8_t>(c.nullSrc ? nullptr : m.Data(), c.roi, c.size, m.step, nullptr,
                             c.nullDst ? nullptr : dst.data(), 24, c.grid, large != 0),
                c.want)
          << c.what;
      for (uint8_t v : dst) ASSERT_EQ(v, 0x5A) << c.what;
    }
  }
  uint16_t d16[4];
  EXPECT_EQ(zyliCFAToBGRA_VNG_16u_C1C4R(nullptr, all, {6, 6}, 12, nullptr, d16, 8, 0),
            StatusNullPointerError);
  EXPECT_EQ(zyliCFAToBGRA_VNG_16u_C1C4R_L(reinterpret_cast<const uint16_t*>(m.Data()), all, {6, 6},
                                          12, nullptr, d16, 8, 5),
            StatusBayerGridError);
}

// ---- Guarded sweep ---------------------------------------------------------------------------

// A mosaic two pixels larger on every side than the swept size; the region reaches one pixel
// into the frame on every side (the interior plus replicated columns and rows), with and
// without scale factors.
template <typename T, auto kCall>
void SweepVng(const SweepGeometry& g) {
  constexpr int E = sizeof(T);
  const int W = g.width + 4, H = g.height + 4;
  const float scale[3] = {0.9f, 1.1f, 1.0f};
  Image src({{W * E, H}}, g.For(E));
  Image dst({{4 * (g.width + 2) * E, g.height + 2}}, g.For(E));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return kCall(src.First<T>(), {1, 1, g.width + 2, g.height + 2}, {W, H}, src.step(),
                 g.seed % 2 ? scale : nullptr, dst.First<T>(), dst.step(),
                 static_cast<BayerGrid>(g.seed % 4));
  });
}
ZYL_REGISTER_SWEEP(zyliCFAToBGRA_VNG_8u_C1C4R, SweepVng<uint8_t, &zyliCFAToBGRA_VNG_8u_C1C4R>);
ZYL_REGISTER_SWEEP(zyliCFAToBGRA_VNG_8u_C1C4R_L, SweepVng<uint8_t, &zyliCFAToBGRA_VNG_8u_C1C4R_L>);
ZYL_REGISTER_SWEEP(zyliCFAToBGRA_VNG_16u_C1C4R, SweepVng<uint16_t, &zyliCFAToBGRA_VNG_16u_C1C4R>);
ZYL_REGISTER_SWEEP(zyliCFAToBGRA_VNG_16u_C1C4R_L,
                   SweepVng<uint16_t, &zyliCFAToBGRA_VNG_16u_C1C4R_L>);

}  // namespace
}  // namespace zyl::test
