// The natural-image fixture of the demosaicing quality tests: nine 96x96 colour crops (see
// fixtures/make_natural.py), and their Bayer mosaics.
#ifndef ZYLCC_TESTS_DEMOSAIC_NATURAL_IMAGES_H_
#define ZYLCC_TESTS_DEMOSAIC_NATURAL_IMAGES_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demosaic/bayer_reference.h"

namespace zyl::test {

struct NaturalImage {
  int side = 96;
  std::vector<uint8_t> rgb;  // side x side pixels, R, G, B

  int At(int x, int y, int c) const { return rgb[3 * (y * side + x) + c]; }
  // The image sampled through the colour filter of `grid`, scaled to the mosaic's element type
  // (16-bit: times 257).
  template <typename T = uint8_t>
  Mosaic<T> Mosaiced(int grid) const {
    Mosaic<T> m(side, side);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const char c = BayerColourAt(grid, x, y);
        const int v = At(x, y, c == 'R' ? 0 : (c == 'G' ? 1 : 2));
        m.Set(x, y, static_cast<T>(sizeof(T) == 1 ? v : v * 257));
      }
    }
    return m;
  }
};

inline std::vector<NaturalImage> LoadNaturalImages() {
  std::vector<NaturalImage> images;
  const std::string path = std::string(ZYLCC_TEST_SOURCE_DIR) + "/demosaic/fixtures/natural_96.rgb";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return images;
  for (;;) {
    NaturalImage img;
    img.rgb.resize(3 * img.side * img.side);
    if (std::fread(img.rgb.data(), 1, img.rgb.size(), f) != img.rgb.size()) break;
    images.push_back(std::move(img));
  }
  std::fclose(f);
  return images;
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_DEMOSAIC_NATURAL_IMAGES_H_
