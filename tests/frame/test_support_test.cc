// The shared test support itself: every family test trusts it to place data where an export reads
// it, to notice a changed byte outside the region, and to visit every colour and every target, so
// a fault here would silently weaken all of them. Also: every built export belongs to a subsystem
// that has a test program, so that some program's guarded sweep covers it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/exhaustive.h"
#include "support/images.h"
#include "support/program.h"
#include "support/shapes.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

TEST(GuardedSweep, EveryBuiltExportIsInATestedSubsystem) {
  const std::vector<int>& tested = TestedSubsystems();
  for (const ExportShape& e : kExportShapes) {
    EXPECT_NE(std::find(tested.begin(), tested.end(), e.subsystem), tested.end())
        << e.name << " belongs to subsystem " << e.subsystem
        << ", which has no test program to sweep it";
  }
}

TEST(TestSupport, FloorDivisionAndSaturation) {
  struct Division {
    int64_t n, d, floor;
  };
  const Division divisions[] = {{7, 2, 3},           {-7, 2, -4},        {-8, 2, -4},
                                {0, 5, 0},           {-1, 65536, -1},    {65535, 65536, 0},
                                {-65536, 65536, -1}, {-65537, 65536, -2}};
  for (const Division& v : divisions) {
    EXPECT_EQ(FloorDiv(v.n, v.d), v.floor) << v.n << " / " << v.d;
  }
  EXPECT_EQ(Saturate<uint8_t>(-1), 0);
  EXPECT_EQ(Saturate<uint8_t>(17), 17);
  EXPECT_EQ(Saturate<uint8_t>(256), 255);
  EXPECT_EQ(Saturate<uint16_t>(-5), 0);
  EXPECT_EQ(Saturate<uint16_t>(70000), 65535);
  EXPECT_EQ(Saturate<int16_t>(40000), 32767);
  EXPECT_EQ(Saturate<int16_t>(-40000), -32768);
  EXPECT_EQ(Saturate<int32_t>(int64_t{1} << 40), INT32_MAX);
}

// Pack puts channel c of pixel (x, y) at the address the layout gives, independently computed here
// from the first pixel and the step; Unpack reads back the same values; the bytes outside the
// region rows keep their pattern.
template <typename T>
void ExpectPackedWhereTheLayoutSays(Shape shape, const Geometry& g) {
  const int width = 5, height = 3;
  const int channels = ChannelCount(shape);
  Pixels<T> in(width, height, channels);
  for (std::size_t i = 0; i < in.values.size(); ++i) in.values[i] = static_cast<T>(i * 3 + 1);
  Image image(shape, sizeof(T), width, height, g);
  image.Fill(5);
  image.Mark();
  Pack(in, image);
  EXPECT_TRUE(image.OutsideRowsUnchanged());
  EXPECT_EQ(image.step() < 0, g.bottomUp);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const uint8_t* at = IsPlanar(shape)
                                ? image.plane(c).First() +
                                      static_cast<std::ptrdiff_t>(y) * image.step(c) + x * sizeof(T)
                                : image.plane(0).First() +
                                      static_cast<std::ptrdiff_t>(y) * image.step() +
                                      (x * channels + c) * sizeof(T);
        EXPECT_EQ(std::memcmp(at, &in.At(x, y)[c], sizeof(T)), 0)
            << "pixel " << x << "," << y << " channel " << c;
      }
    }
  }
  EXPECT_TRUE(Unpack<T>(image) == in);
}

TEST(TestSupport, PackPlacesEachChannelWhereTheLayoutSays) {
  const Geometry geometries[] = {{0, 0, false, Flush::kEnd},
                                 {8, 0, false, Flush::kStart},
                                 {0, 8, true, Flush::kEnd},
                                 {16, 8, true, Flush::kStart}};
  for (const Shape shape :
       {Shape::C1, Shape::C2, Shape::C3, Shape::C4, Shape::AC4, Shape::P3, Shape::P4}) {
    for (const Geometry& g : geometries) {
      SCOPED_TRACE(std::string(ShapeName(shape)) + " " + Describe(g));
      ExpectPackedWhereTheLayoutSays<uint8_t>(shape, g);
      ExpectPackedWhereTheLayoutSays<uint16_t>(shape, g);
      ExpectPackedWhereTheLayoutSays<int16_t>(shape, g);
      ExpectPackedWhereTheLayoutSays<float>(shape, g);
      ExpectPackedWhereTheLayoutSays<double>(shape, g);
    }
  }
}

TEST(TestSupport, ChangesOutsideTheRowsAreSeen) {
  // Rows of 6 bytes after a lead of 3, with a gap of 4: any byte but the region's is watched.
  const Geometry g{4, 3, false, Flush::kEnd};
  for (const int offset : {-3, -1, 6, 9}) {  // lead, lead, gap, gap of row 0 (relative to pixel 0)
    Plane plane(6, 2, g);
    plane.Fill(1);
    plane.Mark();
    plane.First()[offset] ^= 1;
    EXPECT_FALSE(plane.OutsideRowsUnchanged()) << "offset " << offset;
    EXPECT_FALSE(plane.Unchanged());
  }
  Plane plane(6, 2, g);
  plane.Fill(1);
  plane.Mark();
  plane.Row(1)[0] ^= 1;
  plane.Row(1)[5] ^= 1;
  EXPECT_TRUE(plane.OutsideRowsUnchanged());
  EXPECT_FALSE(plane.Unchanged());
}

TEST(TestSupport, AlphaOfAPixelOrderImageIsWatched) {
  Image image(Shape::AC4, 1, 4, 2);
  image.Fill(3);
  image.Mark();
  image.plane(0).Row(1)[2 * 4 + 2] ^= 1;  // a colour byte
  EXPECT_TRUE(image.ChannelKept(3));
  image.plane(0).Row(1)[3 * 4 + 3] ^= 1;  // byte 3 of the last pixel
  EXPECT_FALSE(image.ChannelKept(3));
}

// The strips of a width that divides 2^24 hold each colour exactly once; other widths hold each
// at least once, pixel p having colour p mod 2^24.
TEST(TestSupportExhaustive, ColourStripsHoldEveryColour) {
  for (const int width : {4096, 15}) {
    SCOPED_TRACE("width " + std::to_string(width));
    std::vector<uint8_t> seen(kColourCount, 0);
    int64_t pixels = 0, rows = 0, misplaced = 0;
    ForEachColourStrip(width, [&](const ColourStrip& strip) {
      EXPECT_EQ(strip.firstRow, rows);
      EXPECT_LE(strip.rgb.PixelCount(), std::size_t{1} << 20);
      const uint8_t* p = strip.rgb.values.data();
      for (std::size_t k = 0; k < strip.rgb.PixelCount(); ++k, ++pixels, p += 3) {
        const int64_t colour = int64_t{p[0]} << 16 | p[1] << 8 | p[2];
        misplaced += colour != pixels % kColourCount;
        seen[colour] = 1;
      }
      rows += strip.rgb.height;
    });
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(rows, (kColourCount + width - 1) / width);
    EXPECT_EQ(pixels, rows * width);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kColourCount);
  }
}

TEST(TestSupport, ForEachTargetChoosesEachTarget) {
  std::vector<int64_t> visited;
  ForEachTarget([&](int64_t target) {
    visited.push_back(target);
#if !defined(HWY_COMPILE_ONLY_STATIC)
    EXPECT_EQ(hwy::SupportedTargets(), target);
#endif
  });
  EXPECT_EQ(visited, CompiledTargets());
}

}  // namespace
}  // namespace zyl::test
