// Tests of pixel-order conversions given as a block form and a finishing form per export: a
// table row names the export, its block size and the two reference forms (written by the test
// from the formulas), and the helpers below build the expected rows, run the export on guarded
// images, and compare.
#ifndef ZYLCC_TESTS_SUPPORT_RULE_ROWS_H_
#define ZYLCC_TESTS_SUPPORT_RULE_ROWS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "gtest/gtest.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/mxcsr.h"
#include "support/pixels.h"
#include "support/rows.h"

namespace zyl::test {

template <typename T>
struct Fn {
  const char* name;
  const char* exportName;
  int block;  // pixels per block; 0: one form for the whole row
  void (*blockRule)(const T*, T*);
  void (*tailRule)(const T*, T*);
};

template <typename T>
int BlockEndOf(const Fn<T>& f, int width) {
  return f.block == 0 ? width : width / f.block * f.block;
}

// Expected channels 0..2: the block form before the block end, the finishing form after it.
template <typename T>
Pixels<T> Expected(const Fn<T>& f, const Pixels<T>& in) {
  const int blockEnd = BlockEndOf(f, in.width);
  return CanonicalNaNs(MapPixels<T>(in, 3, [&](int x, int, const T* p, T* out) {
    (x < blockEnd ? f.blockRule : f.tailRule)(p, out);
  }));
}

// Channels 0..2 of the export's output on guarded images (Convert checks the rest: status,
// source unchanged, nothing outside the rows changed, channel 3 of AC4 kept), NaNs made one.
template <typename T>
Pixels<T> Convert3(const Fn<T>& f, const Pixels<T>& in, const Geometry& g = {}, uint32_t seed = 1) {
  return CanonicalNaNs(ChannelRange(Convert<T>(BuiltExport(f.exportName), in, g, seed), 0, 3));
}

template <typename T>
Pixels<T> RandomInput(int width, int height, uint32_t seed) {
  if constexpr (std::is_same_v<T, float>) {
    return RandomFloatPixels(width, height, 3, seed);
  } else {
    return RandomPixels<T>(width, height, 3, seed);
  }
}

// Random rows of widths 1..70 (below, at and past every block and vector width), three rows
// each, against the reference.
template <typename T, std::size_t kN>
void ExpectRandomRows(const Fn<T> (&fns)[kN]) {
  for (const Fn<T>& f : fns) {
    for (int width = 1; width <= 70; ++width) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      const Pixels<T> in = RandomInput<T>(width, 3, 7000 + width);
      EXPECT_TRUE(SamePixels(Convert3(f, in), Expected(f, in), in));
    }
  }
}

// Documented values: each case a row of `width` equal pixels; pixels before the block end must
// give `block`, the others `tail`.
template <typename T>
struct ValueCase {
  const char* exportName;
  int width;
  T in[3];
  T block[3];
  T tail[3];
};

template <typename T, std::size_t kFnCount, std::size_t kCaseCount>
void ExpectValues(const Fn<T> (&fns)[kFnCount], const ValueCase<T> (&cases)[kCaseCount]) {
  for (const ValueCase<T>& c : cases) {
    const Fn<T>& f = RowFor(fns, c.exportName);
    SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(c.width) + " input " +
                 std::to_string(+c.in[0]) + "," + std::to_string(+c.in[1]) + "," +
                 std::to_string(+c.in[2]));
    Pixels<T> in(c.width, 2, 3), want(c.width, 2, 3);
    const int blockEnd = BlockEndOf(f, c.width);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < c.width; ++x) {
        std::memcpy(in.At(x, y), c.in, sizeof(c.in));
        std::memcpy(want.At(x, y), x < blockEnd ? c.block : c.tail, sizeof(c.in));
      }
    }
    EXPECT_TRUE(SamePixels(Convert3(f, in), want, in));
  }
}

// Every 8-bit input through an 8-bit export: in 4096-pixel rows every pixel is a block pixel
// (inBlocks), in rows one pixel narrower than a block every pixel takes the finishing form.
inline void ExpectEveryInput(const Fn<uint8_t>& f, bool inBlocks) {
  const auto rule = inBlocks ? f.blockRule : f.tailRule;
  ExpectEveryColour(BuiltExport(f.exportName), inBlocks ? 4096 : f.block - 1,
                    [rule](const Pixels<uint8_t>& in) {
                      return MapPixels<uint8_t>(
                          in, 3, [rule](int, int, const uint8_t* p, uint8_t* o) { rule(p, o); });
                    });
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_RULE_ROWS_H_
