/*
 * Builds the numbered colours strip by strip and hands each strip to the callback, so only one
 * strip is held here at a time.
 */
#include "support/exhaustive.h"

#include <algorithm>

namespace zyl::test {

void ForEachColourStrip(int width, const std::function<void(const ColourStrip&)>& body) {
  constexpr int64_t kStripPixels = int64_t{1} << 20;
  const int64_t rows = (kColourCount + width - 1) / width;
  // Width 4096 gives 4096 rows in 16 strips of 256; a width above 2^20 still gets one row.
  const int64_t stripRows = std::max<int64_t>(1, kStripPixels / width);
  for (int64_t first = 0; first < rows; first += stripRows) {
    const int height = static_cast<int>(std::min(stripRows, rows - first));
    ColourStrip strip{static_cast<int>(first), Pixels<uint8_t>(width, height, 3)};
    uint8_t* p = strip.rgb.values.data();
    for (int64_t k = first * width, end = k + int64_t{width} * height; k < end; ++k, p += 3) {
      // Wraps to colour 0 when the last row runs past 2^24.
      const int64_t colour = k % kColourCount;
      p[0] = ColourR(colour);
      p[1] = ColourG(colour);
      p[2] = ColourB(colour);
    }
    body(strip);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace zyl::test
