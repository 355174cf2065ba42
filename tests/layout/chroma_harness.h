// Shared test harness of the chroma filter and rearrangement families (interlaced filters,
// resampling, 4:1:1 rearrangements, four-tap up-sampling): each export is a row of a table with
// its plane sizes, its call from CallArgs and a reference written from the formulas into a copy
// of the destination. The runners check statuses, the bytes of every destination row (so columns
// and rows outside the converted region must keep their pattern), the source and everything
// outside the destination rows, on guarded images and every target.
#ifndef ZYLCC_TESTS_LAYOUT_CHROMA_HARNESS_H_
#define ZYLCC_TESTS_LAYOUT_CHROMA_HARNESS_H_

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "zylcc.h"

namespace zyl::test {

// Plane sizes of the layouts, for a luma region of w x h (every plane at least 1 x 1).
namespace layouts {
inline int AtLeast1(int v) { return std::max(v, 1); }
// Pixel-order 4:2:2 (2 bytes a pixel).
inline std::vector<PlaneSize> C2(int w, int h) { return {{AtLeast1(2 * w), AtLeast1(h)}}; }
// Y, then two chroma planes of cw x ch.
inline std::vector<PlaneSize> P3(int w, int h, int cw, int ch) {
  return {{AtLeast1(w), AtLeast1(h)}, {AtLeast1(cw), AtLeast1(ch)}, {AtLeast1(cw), AtLeast1(ch)}};
}
// Y, then one plane of cw pairs x ch.
inline std::vector<PlaneSize> P2(int w, int h, int cw, int ch) {
  return {{AtLeast1(w), AtLeast1(h)}, {AtLeast1(2 * cw), AtLeast1(ch)}};
}
inline std::vector<PlaneSize> P3of422(int w, int h) { return P3(w, h, w / 2, h); }
inline std::vector<PlaneSize> P3of420(int w, int h) { return P3(w, h, w / 2, h / 2); }
inline std::vector<PlaneSize> P3of411(int w, int h) { return P3(w, h, w / 4, h); }
inline std::vector<PlaneSize> P3of1620(int w, int h) { return P3(w, h, w / 4, h / 4); }
inline std::vector<PlaneSize> P2of420(int w, int h) { return P2(w, h, w / 2, h / 2); }
inline std::vector<PlaneSize> P2of411(int w, int h) { return P2(w, h, w / 4, h); }
}  // namespace layouts

// Which step arrays a call passes as null (bit 0: the source's, bit 1: the destination's).
enum NullSteps { kNoNullSteps = 0, kNullSrcSteps = 1, kNullDstSteps = 2 };

// The calls of the prototypes from CallArgs: P3 sides are plane and step arrays, P2 sides
// (plane 0 luma, plane 1 pairs) and C2 sides pointers with int steps.
using Caller = std::function<Status(const CallArgs&, int nullSteps)>;

inline const uint8_t* const* SrcPlanesOf(const CallArgs& a) {
  return reinterpret_cast<const uint8_t* const*>(a.SrcPlanes());
}
inline uint8_t* const* DstPlanesOf(const CallArgs& a) {
  return reinterpret_cast<uint8_t* const*>(a.DstPlanes());
}
inline const int* SrcStepsOf(const CallArgs& a, int n) {
  return (n & kNullSrcSteps) ? nullptr : a.srcStep.data();
}
inline const int* DstStepsOf(const CallArgs& a, int n) {
  return (n & kNullDstSteps) ? nullptr : a.dstStep.data();
}
inline const uint8_t* Src(const CallArgs& a, int k) {
  return static_cast<const uint8_t*>(a.src[k]);
}
inline uint8_t* Dst(const CallArgs& a, int k) { return static_cast<uint8_t*>(a.dst[k]); }

using P3P3Fn = Status ZYL_CALL(const uint8_t* const*, const int*, uint8_t* const*, const int*,
                               ImageSize);
using C2P3Fn = Status ZYL_CALL(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using P3C2Fn = Status ZYL_CALL(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using P2P3Fn = Status ZYL_CALL(const uint8_t*, int, const uint8_t*, int, uint8_t* const*,
                               const int*, ImageSize);
using P3P2Fn = Status ZYL_CALL(const uint8_t* const*, const int*, uint8_t*, int, uint8_t*, int,
                               ImageSize);
using P2C2Fn = Status ZYL_CALL(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize);
using C2C2Fn = Status ZYL_CALL(const uint8_t*, int, uint8_t*, int, ImageSize);
using C2P2Fn = Status ZYL_CALL(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);

inline Caller Call(P3P3Fn* f) {
  return [f](const CallArgs& a, int n) {
    return f(SrcPlanesOf(a), SrcStepsOf(a, n), DstPlanesOf(a), DstStepsOf(a, n), a.size);
  };
}
inline Caller Call(C2P3Fn* f) {
  return [f](const CallArgs& a, int n) {
    return f(Src(a, 0), a.srcStep[0], DstPlanesOf(a), DstStepsOf(a, n), a.size);
  };
}
inline Caller Call(P3C2Fn* f) {
  return [f](const CallArgs& a, int n) {
    return f(SrcPlanesOf(a), SrcStepsOf(a, n), Dst(a, 0), a.dstStep[0], a.size);
  };
}
inline Caller Call(P2P3Fn* f) {
  return [f](const CallArgs& a, int n) {
    return f(Src(a, 0), a.srcStep[0], Src(a, 1), a.srcStep[1], DstPlanesOf(a), DstStepsOf(a, n),
             a.size);
  };
}
inline Caller Call(P3P2Fn* f) {
  return [f](const CallArgs& a, int n) {
    return f(SrcPlanesOf(a), SrcStepsOf(a, n), Dst(a, 0), a.dstStep[0], Dst(a, 1), a.dstStep[1],
             a.size);
  };
}
inline Caller Call(P2C2Fn* f) {
  return [f](const CallArgs& a, int) {
    return f(Src(a, 0), a.srcStep[0], Src(a, 1), a.srcStep[1], Dst(a, 0), a.dstStep[0], a.size);
  };
}

inline Caller Call(C2C2Fn* f) {
  return [f](const CallArgs& a, int) {
    return f(Src(a, 0), a.srcStep[0], Dst(a, 0), a.dstStep[0], a.size);
  };
}
inline Caller Call(C2P2Fn* f) {
  return [f](const CallArgs& a, int) {
    return f(Src(a, 0), a.srcStep[0], Dst(a, 0), a.dstStep[0], Dst(a, 1), a.dstStep[1], a.size);
  };
}

// Sample access for references: plane p, row r, byte x.
struct In {
  const Image& image;
  int operator()(int p, int r, int x) const { return image.plane(p).Row(r)[x]; }
};
struct Out {
  Image& image;
  uint8_t& operator()(int p, int r, int x) const { return image.plane(p).Row(r)[x]; }
};

using PlaneSizes = std::function<std::vector<PlaneSize>(int w, int h)>;
using Reference = std::function<void(In s, Out d, int w, int h)>;

// Kinds of side, for the check tables.
enum class Side { kPlanar, kTwoPlane, kPixelOrder };

// One export of a family.
struct LayoutFn {
  const char* exportName;
  Side srcSide, dstSide;
  PlaneSizes srcPlanes, dstPlanes;
  Caller call;
  // The status of a call with valid pointers and this size.
  std::function<Status(int w, int h)> status;
  // Writes the expected destination bytes of a successful call.
  Reference reference;
};

// The valid call's arguments on two images.
inline CallArgs LayoutArgsOf(Image& src, Image& dst, ImageSize size) {
  CallArgs a;
  for (int k = 0; k < src.PlaneCount(); ++k) {
    a.src[k] = src.plane(k).First();
    a.srcStep[k] = src.step(k);
  }
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    a.dst[k] = dst.plane(k).First();
    a.dstStep[k] = dst.step(k);
  }
  a.size = size;
  return a;
}

// Fills plane p of an image's rows with value(r, x).
inline void FillPlane(Image& image, int p, const std::function<int(int r, int x)>& value) {
  Plane& plane = image.plane(p);
  for (int r = 0; r < plane.height(); ++r) {
    for (int x = 0; x < plane.rowBytes(); ++x) plane.Row(r)[x] = static_cast<uint8_t>(value(r, x));
  }
}

// The region rows of every plane.
inline std::vector<std::vector<uint8_t>> RowsOf(const Image& image) {
  std::vector<std::vector<uint8_t>> rows;
  for (int k = 0; k < image.PlaneCount(); ++k) {
    const Plane& p = image.plane(k);
    std::vector<uint8_t> bytes;
    for (int r = 0; r < p.height(); ++r)
      bytes.insert(bytes.end(), p.Row(r), p.Row(r) + p.rowBytes());
    rows.push_back(std::move(bytes));
  }
  return rows;
}

// Runs f on a w x h region of guarded images laid out by g (source and destination filled from
// `seed`, then `input` applied to the source when given) and checks the status, the source,
// every destination row against the reference and the bytes outside the rows.
inline void ExpectConverts(const LayoutFn& f, int w, int h, const Geometry& g = {},
                           uint32_t seed = 1, const std::function<void(Image&)>& input = nullptr) {
  SCOPED_TRACE(std::string(f.exportName) + " " + std::to_string(w) + "x" + std::to_string(h) + " " +
               Describe(g));
  Image src(f.srcPlanes(w, h), g), dst(f.dstPlanes(w, h), g), want(f.dstPlanes(w, h), g);
  src.Fill(seed);
  if (input) input(src);
  dst.Fill(seed + 7777);
  want.Fill(seed + 7777);
  src.Mark();
  dst.Mark();
  const Status expected = f.status(w, h);
  ASSERT_EQ(f.call(LayoutArgsOf(src, dst, {w, h}), kNoNullSteps), expected);
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  if (expected >= 0) f.reference(In{src}, Out{want}, w, h);
  const auto got = RowsOf(dst), wanted = RowsOf(want);
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    const auto bad = std::mismatch(got[k].begin(), got[k].end(), wanted[k].begin());
    if (bad.first != got[k].end()) {
      const std::size_t at = bad.first - got[k].begin();
      const int rowBytes = dst.plane(k).rowBytes();
      ADD_FAILURE() << "plane " << k << " row " << at / rowBytes << " byte " << at % rowBytes
                    << ": " << +*bad.first << ", want " << +*bad.second;
    }
  }
}

// The destination rows of f for a source that `input` fills (the destination starts as a
// pattern).
inline std::vector<std::vector<uint8_t>> RunLayout(const LayoutFn& f, int w, int h,
                                                   const std::function<void(Image&)>& input) {
  Image src(f.srcPlanes(w, h)), dst(f.dstPlanes(w, h));
  src.Fill(5);
  input(src);
  dst.Fill(6);
  EXPECT_EQ(f.call(LayoutArgsOf(src, dst, {w, h}), kNoNullSteps), f.status(w, h));
  return RowsOf(dst);
}

// The guarded sweep of f: the sweep's widths, gaps and flushes, with heights minHeight ..
// minHeight + 2 (the sweep's heights 1 to 3 shifted, so that the conversion runs).
inline void SweepLayout(const LayoutFn& f, const SweepGeometry& g, int minHeight) {
  const int h = g.height - 1 + minHeight;
  Image src(f.srcPlanes(g.width, h), g.For(1)), dst(f.dstPlanes(g.width, h), g.For(1));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return f.call(LayoutArgsOf(src, dst, {g.width, h}), kNoNullSteps);
  });
}

// The checks of f and their order: every null pointer, plane and step array is reported before
// the size (also with a bad size), then the width and the height minimums; a failing call writes
// nothing.
inline void ExpectLayoutChecks(const LayoutFn& f, int minWidth, int minHeight,
                               bool heightTested = true) {
  constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;
  const int w = std::max(minWidth, 8), h = std::max(minHeight, 8);
  Image src(f.srcPlanes(w, h)), dst(f.dstPlanes(w, h));
  SCOPED_TRACE(f.exportName);
  const auto check = [&](const Change& c, Status expected, int nullSteps = kNoNullSteps) {
    SCOPED_TRACE("null step arrays " + std::to_string(nullSteps));
    ExpectCheck(src, dst, [&](const CallArgs& a) { return f.call(a, nullSteps); }, c, expected,
                {w, h});
  };
  const Change bad = Change().Size(0, 0);
  check(bad.NullSrc(), kNull);
  check(bad.NullDst(), kNull);
  for (int k = 0; k < src.PlaneCount() && f.srcSide != Side::kPixelOrder; ++k) {
    check(bad.NullSrcPlane(k), kNull);
  }
  for (int k = 0; k < dst.PlaneCount() && f.dstSide != Side::kPixelOrder; ++k) {
    check(bad.NullDstPlane(k), kNull);
  }
  if (f.srcSide == Side::kPlanar) check(bad, kNull, kNullSrcSteps);
  if (f.dstSide == Side::kPlanar) check(bad, kNull, kNullDstSteps);
  check(Change().Width(minWidth - 1), kSize);
  check(Change().Width(-1), kSize);
  check(Change().Width(INT_MIN), kSize);
  check(Change().Height(minHeight - 1), heightTested ? kSize : f.status(w, minHeight - 1));
  check(Change().Height(INT_MIN), heightTested ? kSize : StatusOk);
  check(Change().Size(minWidth, minHeight), f.status(minWidth, minHeight));
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_LAYOUT_CHROMA_HARNESS_H_
