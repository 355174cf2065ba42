// Guarded images in any geometry, as the exports see them, and the common run of a standard-shape
// export on them.
//
// A Plane is one run of rows (a pixel-order image or one plane) in its own guarded buffer: a lead
// before each row's first pixel (to move pointers off alignment), a gap after each row, rows
// top-down or bottom-up (negative step), the buffer flush against a protected page at its end or
// at its start. An Image is the planes of one side of a call: one Plane for pixel order, K for a
// planar image, or any list of plane sizes for other arrangements (subsampled planes, pairs of
// planes).
//
// Tests fill every byte with a pattern, Mark() it, call, and then check that nothing outside the
// region rows changed (and that a source did not change at all). Pack() and Unpack() move
// canonical pixels (support/pixels.h) into and out of a standard-shape image:
//
//   const ExportShape& e = BuiltExport("zyliRGBToYCbCr_8u_C3R");
//   const Pixels<uint8_t> out = Convert<uint8_t>(e, in, Geometry{5, 3, true, Flush::kStart});
//   EXPECT_TRUE(SamePixels(out, want, in));
#ifndef ZYLCC_TESTS_SUPPORT_IMAGES_H_
#define ZYLCC_TESTS_SUPPORT_IMAGES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "support/pixels.h"
#include "support/shapes.h"
#include "zylcc.h"

namespace zyl::test {

// Where the rows of an image lie in their buffer. Lead and gap count bytes: for elements wider
// than a byte, give multiples of the element size unless the test is about misaligned elements.
struct Geometry {
  int gap = 0;            // bytes after each row's region bytes, up to the next row
  int lead = 0;           // bytes before each row's first pixel (moves pointers off alignment)
  bool bottomUp = false;  // first row at the highest address, negative step
  Flush flush = Flush::kEnd;
};

std::string Describe(const Geometry& g);

// One run of `height` region rows of `rowBytes` bytes in a guarded buffer laid out by a Geometry.
class Plane {
 public:
  Plane(int rowBytes, int height, const Geometry& g);

  uint8_t* First() { return first_; }
  const uint8_t* First() const { return first_; }
  int step() const { return step_; }
  int rowBytes() const { return rowBytes_; }
  int height() const { return height_; }
  uint8_t* Row(int y) { return first_ + static_cast<std::ptrdiff_t>(y) * step_; }
  const uint8_t* Row(int y) const { return first_ + static_cast<std::ptrdiff_t>(y) * step_; }

  // Fills the whole buffer, lead and gaps included, with pseudo-random bytes from `seed` (with a
  // period of 4099, prime so that it does not line up with rows; cheap for large images).
  void Fill(uint32_t seed);
  // Fills every `elementBytes`-byte element of the buffer with a small value (0 to 1023): an
  // in-range integer for any integer element type, a finite (subnormal) float or double.
  void FillSmallValues(uint32_t seed, int elementBytes);
  // Remembers the current bytes as the state to compare against.
  void Mark();
  // Every byte of the buffer as marked.
  bool Unchanged() const;
  // Every byte outside the region rows (lead, gap, and past the last row) as marked.
  bool OutsideRowsUnchanged() const;
  // The marked value of the byte at `p` (a byte of this plane's buffer).
  uint8_t Marked(const uint8_t* p) const { return before_[p - image_.data()]; }

 private:
  std::size_t BufferBytes() const;

  GuardedImage image_;
  int rowBytes_, height_, lead_;
  int step_ = 0;
  uint8_t* first_ = nullptr;
  std::vector<uint8_t> before_;
};

// The size of one plane of an image in any arrangement.
struct PlaneSize {
  int rowBytes;
  int height;
};

// The planes of one side of a call.
class Image {
 public:
  // A standard shape (C1 ... AC4: one plane; P3, P4: that many planes sharing one step) of
  // `elementBytes`-byte elements.
  Image(Shape shape, int elementBytes, int width, int height, const Geometry& g = {});
  // Any arrangement: one plane of each size, all in the same geometry (each with its own step).
  explicit Image(const std::vector<PlaneSize>& planes, const Geometry& g = {},
                 int elementBytes = 1);

  Shape shape() const { return shape_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int elementBytes() const { return elementBytes_; }
  int PlaneCount() const { return static_cast<int>(planes_.size()); }
  Plane& plane(int k) { return *planes_[k]; }
  const Plane& plane(int k) const { return *planes_[k]; }
  int step(int k = 0) const { return planes_[k]->step(); }

  // The first pixel of each plane, as a plane array (or, for one plane, its pointer at [0]).
  void* const* Pointers() { return pointers_.data(); }
  const void* const* ConstPointers() const { return constPointers_.data(); }
  template <typename T>
  T* First(int k = 0) {
    return reinterpret_cast<T*>(planes_[k]->First());
  }
  template <typename T>
  T* const* Planes() {
    return reinterpret_cast<T* const*>(pointers_.data());
  }
  template <typename T>
  const T* const* ConstPlanes() const {
    return reinterpret_cast<const T* const*>(constPointers_.data());
  }

  // Plane k filled from seed · 8 + k.
  void Fill(uint32_t seed);
  // Plane k filled with small element values (see Plane::FillSmallValues) when the elements are
  // four or more bytes wide, else as Fill.
  void FillSource(uint32_t seed);
  void Mark();
  ::testing::AssertionResult Unchanged() const;
  ::testing::AssertionResult OutsideRowsUnchanged() const;
  // For a pixel-order image: element `channel` of every region pixel as marked (the byte 3 that
  // an AC4 destination keeps).
  ::testing::AssertionResult ChannelKept(int channel) const;

 private:
  void AddPlane(int rowBytes, int height, const Geometry& g);
  // Success if `check` holds for every plane, else `failure` for the first plane it fails for.
  ::testing::AssertionResult EveryPlane(bool (Plane::*check)() const, const char* failure) const;

  Shape shape_;
  int width_ = 0, height_ = 0, elementBytes_ = 1;
  std::vector<std::unique_ptr<Plane>> planes_;
  std::vector<void*> pointers_;
  std::vector<const void*> constPointers_;
};

// Channels of an image of a standard shape: elements a pixel, or planes.
constexpr int ChannelCount(Shape s) {
  return IsPlanar(s) ? ::zyl::test::PlaneCount(s) : ElementsPerPixel(s);
}

namespace detail {
// Channel c of the first pixel of row y of a standard-shape image; *stride receives the bytes from
// one pixel's element to the next one's.
uint8_t* ChannelRow(Image& image, int c, int y, int* stride);
}  // namespace detail

// Writes the pixels into the image's region: channel c to element c of each pixel (pixel order) or
// to plane c. Channels beyond the image's are ignored; image channels beyond the data's (an AC4
// source's byte 3 for three-channel data) keep their bytes.
template <typename T>
void Pack(const Pixels<T>& in, Image& image) {
  ASSERT_EQ(static_cast<int>(sizeof(T)), image.elementBytes());
  ASSERT_EQ(in.width, image.width());
  ASSERT_EQ(in.height, image.height());
  const int channels = std::min(in.channels, ChannelCount(image.shape()));
  for (int y = 0; y < in.height; ++y) {
    for (int c = 0; c < channels; ++c) {
      int stride = 0;
      uint8_t* to = detail::ChannelRow(image, c, y, &stride);
      const T* from = in.At(0, y) + c;
      for (int x = 0; x < in.width; ++x, to += stride, from += in.channels) {
        std::memcpy(to, from, sizeof(T));
      }
    }
  }
}

// Every channel of the image's region pixels.
template <typename T>
Pixels<T> Unpack(Image& image) {
  Pixels<T> out(image.width(), image.height(), ChannelCount(image.shape()));
  EXPECT_EQ(static_cast<int>(sizeof(T)), image.elementBytes());
  if (static_cast<int>(sizeof(T)) != image.elementBytes()) return out;
  for (int y = 0; y < out.height; ++y) {
    for (int c = 0; c < out.channels; ++c) {
      int stride = 0;
      const uint8_t* from = detail::ChannelRow(image, c, y, &stride);
      T* to = out.At(0, y) + c;
      for (int x = 0; x < out.width; ++x, from += stride, to += out.channels) {
        std::memcpy(to, from, sizeof(T));
      }
    }
  }
  return out;
}

// The entry of a built export; aborts the test program for a name that is not one.
const ExportShape& BuiltExport(const char* name);

// Calls a standard-shape export on marked images and checks what every successful call must
// leave: the expected status, the source unchanged, no byte outside the destination rows
// changed, and an AC4 destination's byte 3 kept.
void RunMarked(const ExportShape& e, Image& src, Image& dst, double alpha = 0,
               Status expected = StatusOk);

// Runs a standard-shape export on guarded images laid out by `g`, source and destination filled
// from `seed` first (so that bytes the data does not set, such as AC4 byte 3, are arbitrary), with
// `in` packed into the source, checks the call as RunMarked does, and returns every channel of the
// destination.
template <typename TOut, typename TIn>
Pixels<TOut> Convert(const ExportShape& e, const Pixels<TIn>& in, const Geometry& g = {},
                     uint32_t seed = 1, double alpha = 0) {
  Image src(e.src, e.srcElementBytes, in.width, in.height, g);
  Image dst(e.dst, e.dstElementBytes, in.width, in.height, g);
  src.FillSource(seed);
  dst.Fill(seed + 1000003u);
  Pack(in, src);
  RunMarked(e, src, dst, alpha);
  return Unpack<TOut>(dst);
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_IMAGES_H_
