// Reconstruction quality on natural images: centre crops of nine colour photographs (see
// fixtures/make_natural.py) mosaiced with each grid, reconstructed, and compared with the
// originals by the mean PSNR over images and grids, the two-pixel image frame left out (VNG
// replicates it). Bilinear interpolation lands about 35.4 dB on such images, VNG above 38.5.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demosaic/bayer_reference.h"
#include "demosaic/natural_images.h"
#include "gtest/gtest.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// PSNR of the reconstruction (pixel (x, y) channel c at got(x, y, c)) of an 8-bit image.
template <typename Get>
double Psnr(const NaturalImage& img, Get got) {
  double sum = 0;
  long count = 0;
  for (int y = 2; y < img.side - 2; ++y) {
    for (int x = 2; x < img.side - 2; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double d = static_cast<double>(got(x, y, c)) - img.At(x, y, c);
        sum += d * d;
        ++count;
      }
    }
  }
  return 10 * std::log10(255.0 * 255.0 / (sum / count));
}

TEST(DemosaicQuality, MeanPsnrOverNaturalImages) {
  const std::vector<NaturalImage> images = LoadNaturalImages();
  ASSERT_FALSE(images.empty());
  double bilinear = 0, vng = 0;
  int runs = 0;
  for (const NaturalImage& img : images) {
    const int n = img.side;
    for (int grid = 0; grid < 4; ++grid) {
      const Mosaic<uint8_t> m = img.Mosaiced(grid);
      std::vector<uint8_t> rgb(3 * n * n), bgra(4 * n * n);
      ASSERT_EQ(
          zyliCFAToRGB_8u_C1C3R(m.Data(), {0, 0, n, n}, {n, n}, m.step, rgb.data(), 3 * n, grid, 0),
          StatusOk);
      ASSERT_EQ(zyliCFAToBGRA_VNG_8u_C1C4R(m.Data(), {0, 0, n, n}, {n, n}, m.step, nullptr,
                                           bgra.data(), 4 * n, grid),
                StatusOk);
      bilinear += Psnr(img, [&](int x, int y, int c) { return rgb[3 * (y * n + x) + c]; });
      vng += Psnr(img, [&](int x, int y, int c) { return bgra[4 * (y * n + x) + 2 - c]; });
      ++runs;
    }
  }
  bilinear /= runs;
  vng /= runs;
  RecordProperty("bilinear_psnr", std::to_string(bilinear));
  RecordProperty("vng_psnr", std::to_string(vng));
  EXPECT_GT(bilinear, 35.0);
  EXPECT_LT(bilinear, 36.5);  // plain bilinear quality: far above it means the test lost its bite
  EXPECT_GE(vng, 38.5);
}

}  // namespace
}  // namespace zyl::test
