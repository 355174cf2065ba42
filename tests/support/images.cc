/*
 * Lays image rows out in guarded buffers and detects stray writes by comparing against a snapshot.
 * Work passes from an image to its planes, which do the filling, marking and comparing on raw
 * bytes, and the per-plane answers are joined into one test result. The order matters: fill and
 * pack first, then mark, then call the export, then check, because the checks compare with the
 * bytes of the latest mark.
 */
#include "support/images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zyl::test {

std::string Describe(const Geometry& g) {
  return "gap " + std::to_string(g.gap) + " lead " + std::to_string(g.lead) +
         (g.bottomUp ? " bottom-up" : " top-down") +
         (g.flush == Flush::kEnd ? " flush end" : " flush start");
}

// ---------------------------------------------------------------------------------------------
// Plane

Plane::Plane(int rowBytes, int height, const Geometry& g)
    : image_(g.lead + rowBytes, height, g.lead + rowBytes + g.gap, g.flush),
      rowBytes_(rowBytes),
      height_(height),
      lead_(g.lead) {
  step_ = g.bottomUp ? -image_.step() : image_.step();
  // Bottom-up, row 0 is the last row in memory. With height 3, a stride of 20 and lead 5, first_
  // is 45 bytes into the buffer, and Row(2) steps back 40 to byte 5.
  first_ = image_.row(g.bottomUp ? height - 1 : 0) + lead_;
}

std::size_t Plane::BufferBytes() const {
  // The last row has no gap after it. Lead 4, 12 row bytes, gap 5 and height 3 give 2 * 21 + 16 =
  // 58 bytes.
  return static_cast<std::size_t>(image_.step()) * (image_.height() - 1) + image_.rowBytes();
}

void Plane::Fill(uint32_t seed) {
  const std::size_t size = BufferBytes();
  uint8_t* p = image_.data();
  const std::size_t period = std::min<std::size_t>(size, 4099);
  FillRandom(p, period, seed);
  // Each pass copies the filled front part, so the ranges never overlap and the period is kept.
  // For 10000 bytes, done goes 4099, 8198, 10000.
  for (std::size_t done = period; done < size;) {
    const std::size_t n = std::min(done, size - done);
    std::memcpy(p + done, p, n);
    done += n;
  }
}

// Needs elementBytes of at least 2, or the memset length below wraps around. Elements are counted
// from the buffer's start, so lead and gap must be multiples of the element size for region
// elements to come out small. Bytes 0x34 0xFF become 52 + 3 * 256 = 820.
void Plane::FillSmallValues(uint32_t seed, int elementBytes) {
  Fill(seed);
  uint8_t* p = image_.data();
  const std::size_t size = BufferBytes();
  for (std::size_t i = 0; i + elementBytes <= size; i += elementBytes) {
    // Little-endian value (p[i] | (p[i + 1] & 3) << 8): 0 to 1023, upper bytes zero.
    p[i + 1] &= 3;
    std::memset(p + i + 2, 0, elementBytes - 2);
  }
}

void Plane::Mark() {
  const uint8_t* p = image_.data();
  before_.assign(p, p + BufferBytes());
}

bool Plane::Unchanged() const {
  return before_.size() == BufferBytes() &&
         std::memcmp(image_.data(), before_.data(), before_.size()) == 0;
}

bool Plane::OutsideRowsUnchanged() const {
  const std::size_t size = BufferBytes();
  if (before_.size() != size) return false;
  const uint8_t* now = image_.data();
  const std::size_t stride = static_cast<std::size_t>(image_.step());
  // Goes in address order, so bottom-up planes need no special case. With stride 21, lead 4 and 12
  // row bytes, bytes 0 to 3 and 16 to 20 of each row are compared; the last row ends at its
  // region, so its second compare is skipped.
  for (std::size_t rowStart = 0; rowStart < size; rowStart += stride) {
    const std::size_t inRow = rowStart + lead_, afterRow = inRow + rowBytes_;
    const std::size_t next = std::min(rowStart + stride, size);
    if (std::memcmp(now + rowStart, &before_[rowStart], inRow - rowStart) != 0 ||
        (afterRow < next &&
         std::memcmp(now + afterRow, &before_[afterRow], next - afterRow) != 0)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Image

Image::Image(Shape shape, int elementBytes, int width, int height, const Geometry& g)
    : shape_(shape), width_(width), height_(height), elementBytes_(elementBytes) {
  if (!IsImage(shape) || elementBytes < 1) {
    std::fprintf(stderr, "Image: %s is not a standard shape\n", ShapeName(shape));
    std::abort();
  }
  // The qualified name is needed because the member PlaneCount() hides the free function here.
  const int planes = IsPlanar(shape) ? ::zyl::test::PlaneCount(shape) : 1;
  for (int k = 0; k < planes; ++k) {
    AddPlane(width * ElementsPerPixel(shape) * elementBytes, height, g);
  }
}

Image::Image(const std::vector<PlaneSize>& planes, const Geometry& g, int elementBytes)
    : shape_(Shape::Custom), elementBytes_(elementBytes) {
  for (const PlaneSize& p : planes) AddPlane(p.rowBytes, p.height, g);
}

void Image::AddPlane(int rowBytes, int height, const Geometry& g) {
  // Planes are held by pointer, so they stay in place when the vector grows.
  planes_.push_back(std::make_unique<Plane>(rowBytes, height, g));
  pointers_.push_back(planes_.back()->First());
  constPointers_.push_back(planes_.back()->First());
}

void Image::Fill(uint32_t seed) {
  // Seed 1 gives the planes seeds 8, 9, 10 and so on, and seed 2 starts at 16, so up to eight
  // planes never share a pattern with a neighbouring seed.
  for (int k = 0; k < PlaneCount(); ++k) planes_[k]->Fill(seed * 8 + k);
}

void Image::FillSource(uint32_t seed) {
  for (int k = 0; k < PlaneCount(); ++k) {
    if (elementBytes_ >= 4) {
      planes_[k]->FillSmallValues(seed * 8 + k, elementBytes_);
    } else {
      planes_[k]->Fill(seed * 8 + k);
    }
  }
}

void Image::Mark() {
  for (auto& p : planes_) p->Mark();
}

::testing::AssertionResult Image::EveryPlane(bool (Plane::*check)() const,
                                             const char* failure) const {
  for (int k = 0; k < PlaneCount(); ++k) {
    if (!(planes_[k].get()->*check)()) {
      return ::testing::AssertionFailure() << "plane " << k << " " << failure;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Image::Unchanged() const {
  return EveryPlane(&Plane::Unchanged, "changed");
}

::testing::AssertionResult Image::OutsideRowsUnchanged() const {
  return EveryPlane(&Plane::OutsideRowsUnchanged, "changed outside its rows");
}

::testing::AssertionResult Image::ChannelKept(int channel) const {
  if (IsPlanar(shape_) || !IsImage(shape_)) {
    return ::testing::AssertionFailure() << "not a pixel-order image";
  }
  const Plane& p = *planes_[0];
  const int pixelBytes = ElementsPerPixel(shape_) * elementBytes_;
  std::size_t changed = 0;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* e = p.Row(y) + channel * elementBytes_;
    for (int x = 0; x < width_; ++x, e += pixelBytes) {
      for (int b = 0; b < elementBytes_; ++b) {
        // Marked() does not check its index, so Mark() must have run. The break counts a pixel
        // once however many of its bytes differ.
        if (e[b] != p.Marked(e + b)) {
          ++changed;
          break;
        }
      }
    }
  }
  if (changed == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "element " << channel << " of " << changed << " pixels changed";
}

namespace detail {

// For 2-byte elements, channel 2 of a three-element pixel starts 4 bytes into the row with stride
// 6; in a planar image it starts plane 2's row with stride 2.
uint8_t* ChannelRow(Image& image, int c, int y, int* stride) {
  const int eb = image.elementBytes();
  if (IsPlanar(image.shape())) {
    *stride = eb;
    return image.plane(c).Row(y);
  }
  *stride = ElementsPerPixel(image.shape()) * eb;
  return image.plane(0).Row(y) + c * eb;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Standard-shape runs

const ExportShape& BuiltExport(const char* name) {
  const ExportShape* e = FindExportShape(name);
  if (e == nullptr) {
    std::fprintf(stderr, "%s is not a built export\n", name);
    std::abort();
  }
  return *e;
}

void RunMarked(const ExportShape& e, Image& src, Image& dst, double alpha, Status expected) {
  // A failed ASSERT returns from this function only; the caller carries on.
  ASSERT_NE(e.call, nullptr) << e.name << " has no standard shapes";
  src.Mark();
  dst.Mark();
  // One step serves all planes of a side, and the size comes from the source, so the destination
  // must have the same dimensions.
  EXPECT_EQ(e.call(src.ConstPointers(), src.step(), dst.Pointers(), dst.step(),
                   ImageSize{src.width(), src.height()}, alpha),
            expected)
      << e.name;
  EXPECT_TRUE(src.Unchanged()) << "source";
  EXPECT_TRUE(dst.OutsideRowsUnchanged()) << "bytes outside the destination rows";
  // Byte 3 lies inside the destination rows, where the check above does not look.
  if (e.dst == Shape::AC4) {
    EXPECT_TRUE(dst.ChannelKept(3)) << "destination byte 3 must be kept";
  }
}

}  // namespace zyl::test
