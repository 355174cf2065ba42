// Every export runs on images placed flush against protected pages, for many small widths and
// heights: a read or write outside the region is a crash. Each source and destination image (or
// plane) gets its own guarded buffer, once with its last byte and once with its first byte next to
// the protected page, with tight steps and with steps that leave a gap between rows (gap bytes
// must stay as they were).
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// How an export sees its images: a pixel-order image of `channels` bytes a pixel, or `planes`
// one-byte planes sharing one step.
struct Side {
  int channels;  // bytes a pixel of a pixel-order image; 1 for planes
  int planes;    // 0 for pixel order
};

using Invoke = Status (*)(const uint8_t* const* src, int srcStep, uint8_t* const* dst, int dstStep,
                          ImageSize size);

struct Case {
  const char* name;
  Side src, dst;
  Invoke invoke;
};

constexpr Side kC3{3, 0}, kAC4{4, 0}, kP3{1, 3}, kP4{1, 4};

#define ZYL_PIXEL_TO_PIXEL(fn) \
  [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize z) { \
    return fn(s[0], ss, d[0], ds, z);                                            \
  }
#define ZYL_PIXEL_TO_PLANES(fn) \
  [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize z) { \
    return fn(s[0], ss, d, ds, z);                                               \
  }
#define ZYL_PLANES_TO_PLANES(fn) \
  [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize z) { \
    return fn(s, ss, d, ds, z);                                                  \
  }

const Case kCases[] = {
    {"RGBToYCbCr_8u_C3R", kC3, kC3, ZYL_PIXEL_TO_PIXEL(zyliRGBToYCbCr_8u_C3R)},
    {"RGBToYCbCr_8u_AC4R", kAC4, kAC4, ZYL_PIXEL_TO_PIXEL(zyliRGBToYCbCr_8u_AC4R)},
    {"RGBToYCbCr_8u_C3P3R", kC3, kP3, ZYL_PIXEL_TO_PLANES(zyliRGBToYCbCr_8u_C3P3R)},
    {"RGBToYCbCr_8u_AC4P3R", kAC4, kP3, ZYL_PIXEL_TO_PLANES(zyliRGBToYCbCr_8u_AC4P3R)},
    {"RGBToYCbCr_8u_P3R", kP3, kP3, ZYL_PLANES_TO_PLANES(zyliRGBToYCbCr_8u_P3R)},
    {"RGBToYUV_8u_C3R", kC3, kC3, ZYL_PIXEL_TO_PIXEL(zyliRGBToYUV_8u_C3R)},
    {"RGBToYUV_8u_AC4R", kAC4, kAC4, ZYL_PIXEL_TO_PIXEL(zyliRGBToYUV_8u_AC4R)},
    {"RGBToYUV_8u_C3P3R", kC3, kP3, ZYL_PIXEL_TO_PLANES(zyliRGBToYUV_8u_C3P3R)},
    {"RGBToYUV_8u_AC4P4R", kAC4, kP4, ZYL_PIXEL_TO_PLANES(zyliRGBToYUV_8u_AC4P4R)},
    {"RGBToYUV_8u_P3R", kP3, kP3, ZYL_PLANES_TO_PLANES(zyliRGBToYUV_8u_P3R)},
};

// The images of one side: one guarded image per plane (or one for pixel order).
struct SideImages {
  std::vector<std::unique_ptr<GuardedImage>> images;
  std::vector<uint8_t*> pointers;

  SideImages(Side side, int width, int height, int gap, Flush flush, uint32_t seed) {
    const int count = side.planes == 0 ? 1 : side.planes;
    const int rowBytes = width * side.channels;
    for (int k = 0; k < count; ++k) {
      images.push_back(std::make_unique<GuardedImage>(rowBytes, height, rowBytes + gap, flush));
      images.back()->FillPattern(seed + 7 * k);
      pointers.push_back(images.back()->data());
    }
  }
  int step() const { return images[0]->step(); }
};

class GuardedSweep : public PerTarget {};

TEST_P(GuardedSweep, NoAccessOutsideTheRegion) {
  for (const Case& c : kCases) {
    for (const Flush flush : {Flush::kEnd, Flush::kStart}) {
      for (const int gap : {0, 5}) {
        for (int height = 1; height <= 3; ++height) {
          for (int width = 1; width <= 70; ++width) {
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width) + " height " +
                         std::to_string(height) + " gap " + std::to_string(gap) +
                         (flush == Flush::kEnd ? " flush end" : " flush start"));
            SideImages src(c.src, width, height, gap, flush, 1000u + width);
            SideImages dst(c.dst, width, height, gap, flush, 2000u + width);
            std::vector<std::vector<uint8_t>> before;
            for (auto& image : dst.images) before.push_back(image->Snapshot());
            const Status status = c.invoke(src.pointers.data(), src.step(), dst.pointers.data(),
                                           dst.step(), ImageSize{width, height});
            ASSERT_EQ(status, StatusOk);
            for (size_t k = 0; k < dst.images.size(); ++k) {
              ASSERT_TRUE(dst.images[k]->GapsUnchanged(before[k])) << "plane " << k;
            }
          }
        }
      }
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(GuardedSweep);

}  // namespace
}  // namespace zyl::test
