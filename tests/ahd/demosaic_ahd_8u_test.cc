// AHD demosaicing of 8-bit mosaics: the region split, the documented values, every pixel of
// many regions against the naive reference, the work area's footprint, checks, quality.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ahd/ahd_calls.h"
#include "ahd/ahd_engine.h"
#include "ahd/ahd_reference.h"
#include "ahd/ahd_split.h"
#include "demosaic/bayer_reference.h"
#include "demosaic/natural_images.h"
#include "gtest/gtest.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---- Split -------------------------------------------------------------------------------------

struct SplitCase {
  ImageSize image;
  int grid;
  ImageRect roi;
  AhdRect interior;                                 // w = 0: none
  // The order is top, bottom, left, right, with empty bands left out. Top and bottom span the full
  // region width and left and right only the interior's rows, so no pixel belongs to two
  // rectangles. Without an interior, the whole region is the single band.
  std::vector<std::pair<AhdRect, AhdPhase>> bands;  // in order
};

TEST(AhdSplit, DocumentedRegions) {
  // An interior keeps 5 pixels from the image edges, starts on a red site and has even sides. For
  // the full 20x20 RGGB image the margins leave columns 5 to 14; (5, 5) is blue, so the start
  // moves to 6, and the 9 columns left round down to 8. Column 14 therefore falls to the right
  // band, which is 6 wide instead of 5.
  const std::vector<SplitCase> cases = {
      {{5, 5}, RGGB, {0, 0, 5, 5}, {5, 5, 0, 0}, {{{0, 0, 5, 5}, kPhaseRGGB}}},
      {{20, 20},
       RGGB,
       {0, 0, 20, 20},
       {6, 6, 8, 8},
       {{{0, 0, 20, 6}, kPhaseRGGB},
        {{0, 14, 20, 6}, kPhaseRGGB},
        {{0, 6, 6, 8}, kPhaseRGGB},
        {{14, 6, 6, 8}, kPhaseRGGB}}},
      {{20, 20},
       BGGR,
       {0, 0, 20, 20},
       {5, 5, 10, 10},
       {{{0, 0, 20, 5}, kPhaseBGGR},
        {{0, 15, 20, 5}, kPhaseGRBG},
        {{0, 5, 5, 10}, kPhaseGRBG},
        {{15, 5, 5, 10}, kPhaseRGGB}}},
      {{12, 12}, BGGR, {0, 0, 12, 12}, {5, 5, 2, 2}, {}},
      {{30, 25},
       GRBG,
       {3, 2, 20, 19},
       {5, 6, 18, 14},
       {{{3, 2, 20, 4}, kPhaseRGGB}, {{3, 20, 20, 1}, kPhaseRGGB}, {{3, 6, 2, 14}, kPhaseRGGB}}},
      {{30, 25},
       GBRG,
       {5, 5, 10, 8},
       {6, 5, 8, 8},
       {{{5, 5, 1, 8}, kPhaseGRBG}, {{14, 5, 1, 8}, kPhaseRGGB}}},
      // A negative origin moves to 0 with the width kept.
      {{20, 20}, RGGB, {-3, 0, 10, 3}, {5, 5, 0, 0}, {{{0, 0, 10, 3}, kPhaseRGGB}}},
      // Inside the margins, on a red site, even size: the interior alone.
      {{40, 40}, RGGB, {10, 12, 8, 6}, {10, 12, 8, 6}, {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.image.width << "x" << c.image.height << " grid "
                                      << c.grid << " roi " << c.roi.x << "," << c.roi.y);
    const AhdSplit s = SplitAhdRegion(c.roi, c.image, c.grid);
    // Only emptiness counts here: the 5, 5 origin written in the cases without an interior is
    // never compared.
    if (c.interior.w == 0) {
      EXPECT_TRUE(s.interior.Empty());
    } else {
      EXPECT_EQ(s.interior.x, c.interior.x);
      EXPECT_EQ(s.interior.y, c.interior.y);
      EXPECT_EQ(s.interior.w, c.interior.w);
      EXPECT_EQ(s.interior.h, c.interior.h);
    }
    // The 12x12 case: the bands are whatever surrounds the interior; check only the interior.
    if (c.bands.empty() && c.interior.w != 0 && c.image.width == 12) continue;
    // The 40x40 case lists no bands either, but it does reach this line, so it requires a band
    // count of exactly zero.
    ASSERT_EQ(s.bandCount, static_cast<int>(c.bands.size()));
    for (int k = 0; k < s.bandCount; ++k) {
      EXPECT_EQ(s.bands[k].rect.x, c.bands[k].first.x) << k;
      EXPECT_EQ(s.bands[k].rect.y, c.bands[k].first.y) << k;
      EXPECT_EQ(s.bands[k].rect.w, c.bands[k].first.w) << k;
      EXPECT_EQ(s.bands[k].rect.h, c.bands[k].first.h) << k;
      // A band's phase is the pattern seen from its own first pixel, not from the image origin. In
      // the GRBG case the region starts at (3, 2), an odd column of an even row and so a red site,
      // which makes the top band kPhaseRGGB.
      EXPECT_EQ(s.bands[k].phase, c.bands[k].second) << k;
    }
  }
  // Trimming can leave nothing in two ways: a width of 0 to begin with, or a start at column 20 of
  // a 20-wide image, one past its last column.
  EXPECT_TRUE(SplitAhdRegion({0, 0, 0, 5}, {20, 20}, RGGB).region.Empty());
  EXPECT_TRUE(SplitAhdRegion({20, 0, 3, 5}, {20, 20}, RGGB).region.Empty());
}

// The second argument is the last valid index, not the size, and the edge sample itself is not
// repeated: 11 with last index 10 gives 9. An index beyond twice the last one has to be folded
// twice, as 9 with last index 4 becomes 9 - 8 = 1. The 5-pixel image needs this, since the
// reference reads up to 5 positions outside it, from -5 to 9.
TEST(AhdSplit, MirrorIndex) {
  const struct {
    int64_t i, m, want;
  } cases[] = {{-1, 10, 1}, {-2, 10, 2}, {11, 10, 9}, {12, 10, 8}, {9, 4, 1},
               {-5, 4, 3},  {5, 4, 3},   {7, 4, 1},   {0, 4, 0},   {4, 4, 4}};
  for (const auto& c : cases) EXPECT_EQ(AhdMirrorIndex(c.i, c.m), c.want) << c.i << " " << c.m;
}

// ---- Documented values -------------------------------------------------------------------------

TEST(AhdRules, GreenEstimatesAndConversion) {
  // The arguments are the two green neighbours, the site's own sample and the two samples of its
  // colour two steps away. The estimate is the neighbours' mean plus a quarter of 2 * own minus
  // the far pair, here 60 + (240 - 240) / 4 = 60.
  EXPECT_EQ(AhdGreenEstimate(50, 70, 120, 100, 140), 60);
  // Both shifts round down: 103 >> 1 is 51 and -21 >> 2 is -6. The resulting 45 lies below both
  // neighbours, so it is clamped up to 50.
  EXPECT_EQ(AhdGreenEstimate(50, 53, 10, 20, 21), 50);
  // The larger neighbour comes first, so the clamp must sort its bounds: 105 + 127 = 232 is
  // limited to 200.
  EXPECT_EQ(AhdGreenEstimate(200, 10, 255, 0, 0), 200);
  EXPECT_EQ(AhdGreenEstimate(240, 240, 190, 126, 126), 240);
  // Each component is a weighted sum plus 128, shifted right by 8 with no offset added, so greys
  // have zero chroma. Negative sums round towards minus infinity: for (10, 20, 30) the cr sum is
  // -1172, which gives -5 where truncation would give -4. The rounding term shows in (0, 1, 0),
  // whose y is 257 >> 8 = 1, while (1, 0, 0) gives 194 >> 8 = 0.
  const struct {
    int r, g, b, y, cb, cr;
  } ycc[] = {{255, 0, 0, 66, -38, 112},  {0, 255, 0, 128, -74, -94}, {0, 0, 255, 25, 112, -18},
             {255, 255, 255, 219, 0, 0}, {1, 0, 0, 0, 0, 0},         {200, 100, 50, 107, -37, 47},
             {10, 20, 30, 16, 6, -5},    {0, 1, 0, 1, 0, 0},         {128, 128, 128, 110, 0, 0}};
  for (const auto& c : ycc) {
    const AhdYcc v = AhdConvert(c.r, c.g, c.b);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.cb, c.cb);
    EXPECT_EQ(v.cr, c.cr);
  }
}

// ---- Calls -------------------------------------------------------------------------------------

TEST(DemosaicAhd, UniformColourMosaic) {
  // With one value per site colour, the difference from green is constant for red and for blue, so
  // either direction must restore the three values exactly. Reflection about an edge pixel keeps
  // the parity of rows and columns, and with it the site colour, so this holds up to the borders
  // of an image with odd sides too.
  Mosaic<uint8_t> m(23, 17);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 23; ++x) {
      const char c = BayerColourAt(GBRG, x, y);
      m.Set(x, y, c == 'R' ? 200 : (c == 'G' ? 100 : 50));
    }
  }
  std::vector<uint8_t> dst(3 * 23 * 17);
  Work<uint8_t> work(29);
  ASSERT_EQ(Ahd(m, {0, 0, 23, 17}, dst.data(), 69, GBRG, work), StatusOk);
  for (size_t k = 0; k < dst.size(); k += 3) {
    ASSERT_EQ(dst[k], 200);
    ASSERT_EQ(dst[k + 1], 100);
    ASSERT_EQ(dst[k + 2], 50);
  }
}

class DemosaicAhdTargets : public PerTarget {};

// Widths from the 5x5 image (no interior) to interiors of several vector blocks with tails.
TEST_P(DemosaicAhdTargets, EveryPixelFollowsTheRules) {
  const std::vector<std::pair<int, int>> sizes = {{5, 5},   {6, 6},    {7, 5},   {12, 12},
                                                  {20, 20}, {30, 25},  {37, 23}, {16, 31},
                                                  {81, 19}, {112, 14}, {100, 12}};
  uint32_t seed = 60;
  for (auto [W, H] : sizes) {
    // Rows with and without a gap after them: a read past a row's ends lands in the gap, or
    // in the neighbouring row.
    Mosaic<uint8_t> m(W, H, seed % 2 ? 0 : 3);
    // The contents alternate along with the row gap: odd seeds give random samples in packed rows,
    // even seeds structured ones in rows with a gap.
    if (seed % 2) {
      m.Randomize(seed);
    } else {
      m.Structured(seed);
    }
    ++seed;
    for (int grid = 0; grid < 4; ++grid) {
      ExpectAhdRegion(m, grid, {0, 0, W, H});
      ExpectAhdRegion(m, grid, {1, 2, W - 1, H - 3});
      ExpectAhdRegion(m, grid, {3, 1, W, H});      // past the right and bottom edges
      ExpectAhdRegion(m, grid, {W - 1, 0, 1, 1});  // a corner pixel
      ExpectAhdRegion(m, grid, {0, H - 2, 2, 2});
      ExpectAhdRegion(m, grid, {-2, -3, W / 2 + 2, H / 2});  // negative origin, size kept
      // This region lies wholly inside the 5-pixel margins, so any bands come only from the move
      // to a red site and the rounding to even sides. Narrow images are skipped because W - 11
      // could drop below 1. For the 100x12 image the height is 0, and the check becomes that the
      // call succeeds and writes nothing.
      if (W >= 20) ExpectAhdRegion(m, grid, {5, 6, W - 11, H - 12});
    }
  }
}

TEST_P(DemosaicAhdTargets, BottomUpAndOffsetDestination) {
  Mosaic<uint8_t> m(73, 21);
  m.Structured(70);
  // The helper passes First() and step() to the call but reads the result back through Row(), so
  // the pixel comparison does not depend on how the destination is laid out.
  ExpectAhdRegion(m, RGGB, {0, 0, 73, 21}, Geometry{7, 1, true, Flush::kStart});
}

ZYL_INSTANTIATE_PER_TARGET(DemosaicAhdTargets);

// The result does not depend on the work area's contents or on its step beyond w + 6.
TEST(DemosaicAhd, WorkAreaContentsAndStepDoNotMatter) {
  Mosaic<uint8_t> m(41, 19);
  m.Randomize(71);
  std::vector<uint8_t> a(3 * 41 * 19), b(a.size());
  // Both have the required 41 + 6 elements per row, but the second has its rows 80 bytes apart.
  // The first starts zeroed and the second is filled with 0x5C, so a result that used an element
  // before it was written would be likely to differ between the runs.
  Work<uint8_t> tight(47), loose(47, 33);
  std::fill(loose.bytes.begin(), loose.bytes.end(), 0x5C);
  ASSERT_EQ(Ahd(m, {0, 0, 41, 19}, a.data(), 123, BGGR, tight), StatusOk);
  ASSERT_EQ(Ahd(m, {0, 0, 41, 19}, b.data(), 123, BGGR, loose), StatusOk);
  EXPECT_EQ(a, b);
}

TEST(DemosaicAhd, ChecksInOrder) {
  Mosaic<uint8_t> m(8, 8);
  std::vector<uint8_t> dst(3 * 64, 0xA1);
  Work<uint8_t> work(14);
  const auto call = [&](const uint8_t* s, uint8_t* d, ImageRect roi, ImageSize size, int grid,
                        uint8_t* wb, int ws) {
    return zyliDemosaicAHD_8u_C1C3R(s, roi, size, 8, d, 24, grid, wb, ws);
  };
  const ImageRect all{0, 0, 8, 8};
  uint8_t* wb = work.Data();
  // Cases with two faults fix which check comes first: source and destination pointers, image
  // size, grid, empty region, work pointer, work step. An empty region succeeds before the work
  // area is looked at, so it may come with a null one and a step of 0.
  struct Case {
    const char* what;
    bool nullSrc, nullDst;
    ImageRect roi;
    ImageSize size;
    int grid;
    bool nullWork;
    // The step needs the trimmed width + 6 bytes. The full image needs 8 + 6 = 14, so 13 fails,
    // while a region 9 wide at column 4 has only 4 columns left and passes with 10.
    int workStep;
    Status want;
  } cases[] = {
      {"null source, bad grid", true, false, all, {8, 8}, 4, false, 14, StatusNullPointerError},
      {"null destination", false, true, all, {4, 8}, 0, false, 14, StatusNullPointerError},
      {"width 4, bad grid", false, false, all, {4, 8}, 4, false, 14, StatusSizeError},
      {"height 4", false, false, all, {8, 4}, 0, false, 14, StatusSizeError},
      {"bad grid", false, false, all, {8, 8}, 4, false, 14, StatusBayerGridError},
      {"empty region, null work area", false, false, {0, 0, 0, 8}, {8, 8}, 0, true, 0, StatusOk},
      {"region at x = W", false, false, {8, 0, 2, 2}, {8, 8}, 0, true, 0, StatusOk},
      {"null work area, bad step", false, false, all, {8, 8}, 0, true, 1, StatusNullPointerError},
      {"step below w + 6", false, false, all, {8, 8}, 0, false, 13, StatusStepError},
      {"step for a trimmed width", false, false, {4, 0, 9, 8}, {8, 8}, 0, false, 10, StatusOk},
  };
  for (const Case& c : cases) {
    // Successful cases write pixels, so the fill is renewed to keep the check below independent of
    // the case before.
    std::fill(dst.begin(), dst.end(), 0xA1);
    const Status got = call(c.nullSrc ? nullptr : m.Data(), c.nullDst ? nullptr : dst.data(), c.roi,
                            c.size, c.grid, c.nullWork ? nullptr : wb, c.workStep);
    EXPECT_EQ(got, c.want) << c.what;
    // Success alone does not mean the destination was written: the two empty regions, of width 0
    // and at column 8, also return StatusOk and must leave it untouched.
    if (got != StatusOk || c.roi.width == 0 || c.roi.x == 8) {
      for (uint8_t v : dst) ASSERT_EQ(v, 0xA1) << c.what;
    }
  }
}

// Mean PSNR over the natural-image fixture mosaiced RGGB, the two-pixel frame left out as for
// the other demosaicing families.
TEST(DemosaicAhd, QualityOnNaturalImages) {
  const std::vector<NaturalImage> images = LoadNaturalImages();
  // Stopping here keeps an empty fixture from reaching the final division by the number of images.
  ASSERT_FALSE(images.empty());
  double sum = 0;
  for (const NaturalImage& img : images) {
    const int n = img.side;
    const Mosaic<uint8_t> m = img.Mosaiced(RGGB);
    std::vector<uint8_t> rgb(3 * n * n);
    Work<uint8_t> work(n + 6);
    ASSERT_EQ(Ahd(m, {0, 0, n, n}, rgb.data(), 3 * n, RGGB, work), StatusOk);
    double se = 0;
    long count = 0;
    for (int y = 2; y < n - 2; ++y) {
      for (int x = 2; x < n - 2; ++x) {
        for (int c = 0; c < 3; ++c) {
          const double d = static_cast<double>(rgb[3 * (y * n + x) + c]) - img.At(x, y, c);
          se += d * d;
          ++count;
        }
      }
    }
    // The decibel values are averaged, not the squared errors, so each image weighs the same
    // whatever its size. An image at the 38.8 limit has a mean squared error of about 8.6.
    sum += 10 * std::log10(255.0 * 255.0 / (se / count));
  }
  EXPECT_GE(sum / images.size(), 38.8);
}

// ---- Guarded sweep -----------------------------------------------------------------------------

// Source, destination and work area each flush against a protected page; the work area is
// 30 rows of exactly the trimmed width + 6 bytes (plus the sweep's gap, which must stay
// untouched).
void SweepAhd(const SweepGeometry& g) {
  // The 6 extra pixels keep both sides above the smallest accepted size of 5 and leave a 3-pixel
  // border around the inset region below.
  const int W = g.width + 6, H = g.height + 6;
  Image src({{W, H}}, g.For(1));
  for (int pad : {0, 3}) {
    // The whole image makes the filters reflect at its edges, while the inset region has real
    // neighbours around it. Both fit inside the image, so nothing is trimmed and roi.width + 6 is
    // exactly the work row needed.
    const ImageRect roi = pad ? ImageRect{pad, pad, g.width, g.height} : ImageRect{0, 0, W, H};
    Image dst({{3 * roi.width, roi.height}}, g.For(1));
    Image work({{roi.width + 6, 30}}, g.For(1));
    ExpectSwept({&src}, {&dst, &work}, g, [&] {
      return zyliDemosaicAHD_8u_C1C3R(
          src.First<uint8_t>(), roi, {W, H}, src.step(), dst.First<uint8_t>(), dst.step(),
          static_cast<BayerGrid>(g.seed % 4), work.First<uint8_t>(), work.step());
    });
  }
}
ZYL_REGISTER_SWEEP(zyliDemosaicAHD_8u_C1C3R, SweepAhd);

}  // namespace
}  // namespace zyl::test
