// Calls of the AHD exports on test mosaics: the caller's work area, and a region checked pixel by
// pixel against the naive reference.
#ifndef ZYLCC_TESTS_AHD_AHD_CALLS_H_
#define ZYLCC_TESTS_AHD_AHD_CALLS_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ahd/ahd_reference.h"
#include "demosaic/bayer_reference.h"
#include "gtest/gtest.h"
#include "support/images.h"
#include "zylcc.h"

namespace zyl::test {

// 30 work rows of `rowElements` elements of T plus `extraBytes`, `step` bytes apart.
template <typename T>
struct Work {
  explicit Work(int rowElements, int extraBytes = 0)
      : step(rowElements * static_cast<int>(sizeof(T)) + extraBytes),
        bytes(static_cast<size_t>(30 * step) + sizeof(T), 0) {}
  T* Data() { return reinterpret_cast<T*>(bytes.data()); }
  int step;
  std::vector<uint8_t> bytes;
};

template <typename T>
Status Ahd(const Mosaic<T>& m, ImageRect roi, T* dst, int dstStep, int grid, Work<T>& work,
           int workStep = -1) {
  const int ws = workStep < 0 ? work.step : workStep;
  if constexpr (sizeof(T) == 1) {
    return zyliDemosaicAHD_8u_C1C3R(m.Data(), roi, {m.W, m.H}, m.step, dst, dstStep, grid,
                                    work.Data(), ws);
  } else {
    return zyliDemosaicAHD_16u_C1C3R(m.Data(), roi, {m.W, m.H}, m.step, dst, dstStep, grid,
                                     work.Data(), ws);
  }
}

// Every pixel of the trimmed region against the reference; nothing else of the destination,
// and nothing of the work area past the first w + 6 elements of each row, written.
template <typename T>
void ExpectAhdRegion(const Mosaic<T>& m, int grid, ImageRect roi, const Geometry& g = {}) {
  SCOPED_TRACE(::testing::Message()
               << "image " << m.W << "x" << m.H << " grid " << grid << " region " << roi.x << ","
               << roi.y << " " << roi.width << "x" << roi.height);
  constexpr int E = sizeof(T);
  const std::vector<RefRect> rects = ReferenceAhdRectangles(roi, m.W, m.H, grid);
  const long x = std::max(roi.x, 0), y = std::max(roi.y, 0);
  const long w = std::min<long>(roi.width, m.W - x), h = std::min<long>(roi.height, m.H - y);
  const int dw = std::max(roi.width, 1), dh = std::max(roi.height, 1);
  Plane dst(3 * dw * E, dh, g);
  dst.Fill(3);
  dst.Mark();
  Work<T> work(static_cast<int>(std::max<long>(w, 0)) + 6, 5);
  std::fill(work.bytes.begin(), work.bytes.end(), 0xEE);
  ASSERT_EQ(Ahd(m, roi, reinterpret_cast<T*>(dst.First()), dst.step(), grid, work), StatusOk);
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  const int used = (static_cast<int>(std::max<long>(w, 0)) + 6) * E;
  const int rowStart = work.step & ~(E - 1);
  for (int k = 0; k < 30; ++k) {
    for (int b = used; b < rowStart; ++b) {
      ASSERT_EQ(work.bytes[k * rowStart + b], 0xEE) << "work row " << k << " byte " << b;
    }
  }
  const AhdReference<T> ref(m, grid);
  for (long j = 0; j < dh; ++j) {
    for (long i = 0; i < dw; ++i) {
      const long c = x + i, r = y + j;
      const uint8_t* p = dst.Row(static_cast<int>(j)) + 3 * i * E;
      const RefRect* in = nullptr;
      for (const RefRect& rr : rects) {
        if (c >= rr.x && c < rr.x + rr.w && r >= rr.y && r < rr.y + rr.h) in = &rr;
      }
      if (in == nullptr || i >= w || j >= h) {
        for (int b = 0; b < 3 * E; ++b) {
          ASSERT_EQ(p[b], dst.Marked(p + b)) << "written at " << c << "," << r;
        }
        continue;
      }
      const std::vector<int64_t> want = ref.Pixel(c, r, in->x);
      T got[3];
      std::memcpy(got, p, sizeof got);
      for (int b = 0; b < 3; ++b)
        ASSERT_EQ(got[b], want[b]) << "channel " << b << " at " << c << "," << r;
    }
  }
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_AHD_AHD_CALLS_H_
