// What the YCbCr and the YUV to RGB tests share: a family's table of exports (block size, block
// form, finishing form, byte order, alpha), the expected image of an input by the form each pixel
// position selects, and the runs of an export on guarded images. The reference forms themselves
// are written in each family's test from the formulas.
#ifndef ZYLCC_TESTS_LINEAR_TO_RGB_CASES_H_
#define ZYLCC_TESTS_LINEAR_TO_RGB_CASES_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/rows.h"

namespace zyl::test {

// R, G, B of one pixel.
using Rgb = std::array<uint8_t, 3>;

// A family's reference: the R, G, B of one pixel by form number `form`.
using ReferenceForm = Rgb (*)(int form, int luma, int cb, int cr);

struct ToRgbFn {
  const char* name;
  const char* exportName;
  int block;  // pixels per vector block: the block form covers width - width % block pixels
  int blockForm, tailForm;
  bool bgr;    // destination bytes B, G, R
  bool alpha;  // a four-byte destination that takes the alpha argument in byte 3
};

// Pixel x of a row of `width` pixels takes the block form before the block end.
inline int FormAt(const ToRgbFn& f, int x, int width) {
  return x < width / f.block * f.block ? f.blockForm : f.tailForm;
}

// The destination's first three bytes (or planes) for one pixel.
inline void PutColour(const ToRgbFn& f, const Rgb& c, uint8_t* out) {
  out[0] = f.bgr ? c[2] : c[0];
  out[1] = c[1];
  out[2] = f.bgr ? c[0] : c[2];
}

// Every pixel by the form `position(x, width)` selects.
template <typename Position>
Pixels<uint8_t> MapForms(ReferenceForm ref, const ToRgbFn& f, const Pixels<uint8_t>& in,
                         Position&& position) {
  return MapPixels<uint8_t>(in, 3, [&](int x, int, const uint8_t* p, uint8_t* out) {
    PutColour(f, ref(position(x, in.width), p[0], p[1], p[2]), out);
  });
}

inline Pixels<uint8_t> ExpectedImage(ReferenceForm ref, const ToRgbFn& f,
                                     const Pixels<uint8_t>& in) {
  return MapForms(ref, f, in, [&f](int x, int width) { return FormAt(f, x, width); });
}

inline Pixels<uint8_t> ByForm(ReferenceForm ref, const ToRgbFn& f, int form,
                              const Pixels<uint8_t>& in) {
  return MapForms(ref, f, in, [form](int, int) { return form; });
}

// Every channel of the destination after a run on guarded images laid out by `g` (Convert checks
// the status, the source untouched, nothing outside the destination rows changed, and an AC4
// destination's byte 3 kept).
inline Pixels<uint8_t> ToRgb(const ToRgbFn& f, const Pixels<uint8_t>& in, const Geometry& g = {},
                             uint32_t seed = 1, uint8_t alpha = 0) {
  return Convert<uint8_t>(BuiltExport(f.exportName), in, g, seed, alpha);
}

// A row of one colour whose first `count` pixels give `first` and the rest `rest` (R, G, B).
struct UniformRow {
  const char* exportName;
  int width;
  std::array<uint8_t, 3> input;  // Y, Cb, Cr or Y, U, V
  int count;
  Rgb first, rest;
};

template <std::size_t kFns>
void ExpectUniformRows(const ToRgbFn (&fns)[kFns], const std::vector<UniformRow>& rows) {
  for (const UniformRow& row : rows) {
    const ToRgbFn& f = RowFor(fns, row.exportName);
    SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(row.width) + " input " +
                 std::to_string(row.input[0]) + "," + std::to_string(row.input[1]) + "," +
                 std::to_string(row.input[2]));
    const int height = 2;
    Pixels<uint8_t> in(row.width, height, 3), want(row.width, height, 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < row.width; ++x) {
        std::copy(row.input.begin(), row.input.end(), in.At(x, y));
        PutColour(f, x < row.count ? row.first : row.rest, want.At(x, y));
      }
    }
    EXPECT_TRUE(SamePixels(ToRgb(f, in), want, in));
  }
}

// Every one of the 2^24 inputs through one of an export's forms on every target: a
// 4096-pixel-wide image is all blocks (the block form), an image one pixel narrower than a block
// is all finishing run (the finishing form).
inline void ExpectEveryInput(ReferenceForm ref, const ToRgbFn& f, bool blockForm) {
  ExpectEveryColour(BuiltExport(f.exportName), blockForm ? 4096 : f.block - 1,
                    [&](const Pixels<uint8_t>& in) {
                      return ByForm(ref, f, blockForm ? f.blockForm : f.tailForm, in);
                    });
}

// Widths that leave finishing runs of every length after blocks of every vector size.
inline const std::vector<int>& SplitWidths() {
  static const std::vector<int> widths = [] {
    std::vector<int> w;
    for (int k = 1; k <= 40; ++k) w.push_back(k);
    for (int k : {47, 63, 64, 65, 71, 127, 128, 129, 255, 1000}) w.push_back(k);
    return w;
  }();
  return widths;
}

// Random rows of every split width by the form of each position, on the current target. The data
// must tell the block form and the finishing form apart on both sides of the block end (where
// the two differ), or the test proves nothing about the split.
template <std::size_t kFns>
void ExpectRowSplit(ReferenceForm ref, const ToRgbFn (&fns)[kFns]) {
  for (const ToRgbFn& f : fns) {
    std::size_t blockDiffers = 0, tailDiffers = 0;
    for (const int width : SplitWidths()) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width));
      const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, 3, 3, 500 + width);
      EXPECT_TRUE(SamePixels(ToRgb(f, in), ExpectedImage(ref, f, in), in));
      const int blockEnd = width / f.block * f.block;
      for (std::size_t p = 0; p < in.PixelCount(); ++p) {
        const uint8_t* q = in.Pixel(p);
        if (ref(f.blockForm, q[0], q[1], q[2]) != ref(f.tailForm, q[0], q[1], q[2])) {
          ++(static_cast<int>(p % width) < blockEnd ? blockDiffers : tailDiffers);
        }
      }
    }
    if (f.blockForm != f.tailForm) {
      EXPECT_GT(blockDiffers, 0u) << f.name;
      EXPECT_GT(tailDiffers, 0u) << f.name;
    }
  }
}

// Byte 3 of every pixel of a four-byte destination is the alpha argument, block and tail alike;
// other byte 3 values of an AC4 destination are kept (Convert checks them).
template <std::size_t kFns>
void ExpectAlphaBytes(ReferenceForm ref, const ToRgbFn (&fns)[kFns]) {
  for (const ToRgbFn& f : fns) {
    if (!f.alpha) continue;
    for (const int width : {1, 7, 8, 9, 16, 23, 40, 77}) {
      for (const uint8_t alpha : {uint8_t{0}, uint8_t{0xA5}, uint8_t{255}}) {
        SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(width) + " alpha " +
                     std::to_string(alpha));
        const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, 3, 3, 31 + width);
        const Pixels<uint8_t> out = ToRgb(f, in, {}, 3, alpha);
        EXPECT_TRUE(SamePixels(out, ExpectedImage(ref, f, in), in));
        EXPECT_TRUE(SamePixels(ChannelRange(out, 3, 1), Pixels<uint8_t>(width, 3, 1, alpha)));
      }
    }
  }
}

// Rows addressed backwards, with gaps between rows that must stay untouched, and pointers off
// alignment.
template <std::size_t kFns>
void ExpectAnyGeometry(ReferenceForm ref, const ToRgbFn (&fns)[kFns]) {
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd},    // bottom-up, rows touching
      {9, 0, false, Flush::kEnd},   // top-down with gaps
      {9, 0, true, Flush::kStart},  // bottom-up with gaps
      {5, 3, true, Flush::kEnd},    // bottom-up, gaps on both sides of each row
  };
  const int width = 37, height = 5;
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, height, 3, 99);
  for (const ToRgbFn& f : fns) {
    const Pixels<uint8_t> want = ExpectedImage(ref, f, in);
    for (const Geometry& g : geometries) {
      SCOPED_TRACE(std::string(f.name) + " " + Describe(g));
      EXPECT_TRUE(SamePixels(ToRgb(f, in, g), want, in));
    }
  }
}

// A function with an aligned fast path gives the same bytes on rows that take it (page-aligned
// planes, a step and a width that are multiples of 16) and on rows that do not.
inline void ExpectAlignmentIrrelevant(ReferenceForm ref, const ToRgbFn& f) {
  const int width = 48, height = 6;
  const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, height, 3, 4242);
  const Pixels<uint8_t> aligned = ToRgb(f, in, {16, 0, false, Flush::kStart});
  EXPECT_TRUE(SamePixels(aligned, ExpectedImage(ref, f, in), in));
  EXPECT_TRUE(SamePixels(ToRgb(f, in, {13, 3, false, Flush::kStart}), aligned));
  EXPECT_TRUE(SamePixels(ToRgb(f, in, {17, 0, false, Flush::kStart}), aligned));
  EXPECT_TRUE(SamePixels(ToRgb(f, in, {0, 1, false, Flush::kEnd}), aligned));
  // 40 pixels (a multiple of 8, not of 16) over the same rows.
  const Pixels<uint8_t> narrow = LeftColumns(in, 40);
  EXPECT_TRUE(
      SamePixels(ToRgb(f, narrow, {24, 0, false, Flush::kStart}), LeftColumns(aligned, 40)));
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_LINEAR_TO_RGB_CASES_H_
