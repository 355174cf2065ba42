// Test references for the Bayer families: mosaics, the colour of a sample, and guarded
// destinations of a region.
#ifndef ZYLCC_TESTS_DEMOSAIC_BAYER_REFERENCE_H_
#define ZYLCC_TESTS_DEMOSAIC_BAYER_REFERENCE_H_

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "zylcc.h"

namespace zyl::test {

// 'R', 'G' or 'B' for sample (x, y) of a mosaic whose cell at (0, 0) is `grid`.
inline char BayerColourAt(int grid, long x, long y) {
  static const char* const kCells[4] = {"BGGR", "RGGB", "GBRG", "GRBG"};
  return kCells[grid][(y & 1) * 2 + (x & 1)];
}

// A whole W x H mosaic of T, rows `step` bytes apart (step >= W * sizeof(T)), in a plain buffer.
template <typename T>
struct Mosaic {
  int W, H, step;
  std::vector<uint8_t> bytes;

  Mosaic(int w, int h, int extraBytes = 0)
      : W(w),
        H(h),
        step(w * static_cast<int>(sizeof(T)) + extraBytes),
        bytes(static_cast<size_t>(step) * h + sizeof(T)) {}
  T Get(long x, long y) const {
    T v;
    std::memcpy(&v, bytes.data() + y * step + x * sizeof(T), sizeof v);
    return v;
  }
  void Set(long x, long y, T v) {
    std::memcpy(bytes.data() + y * step + x * sizeof(T), &v, sizeof v);
  }
  const T* Data() const { return reinterpret_cast<const T*>(bytes.data()); }
  // Random samples; with `bits` < the type's width only values below 2^bits.
  void Randomize(uint32_t seed, int bits = 8 * sizeof(T)) {
    std::mt19937 rng(seed);
    for (long y = 0; y < H; ++y) {
      for (long x = 0; x < W; ++x) Set(x, y, static_cast<T>(rng() >> (32 - bits)));
    }
  }
  // Smooth content with edges (gradients, a bright disc, stripes), so that the directional
  // choices and ties all occur.
  void Structured(uint32_t seed) {
    std::mt19937 rng(seed);
    const int maxV = (1 << (8 * sizeof(T))) - 1;
    for (long y = 0; y < H; ++y) {
      for (long x = 0; x < W; ++x) {
        long v = (x * 7 + y * 3) % 256;
        if ((x - W / 2) * (x - W / 2) + (y - H / 2) * (y - H / 2) < W * H / 8) v = 230;
        if ((x / 5) % 3 == 0) v = v / 4;
        v += static_cast<long>(rng() % 5);
        v = v * maxV / 260;
        Set(x, y, static_cast<T>(v));
      }
    }
  }
};

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_DEMOSAIC_BAYER_REFERENCE_H_
