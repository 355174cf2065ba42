// The order of checks of the two-plane to planar 4:2:0 conversions that test the size against 1
// between the plane array and its planes: null sources and plane array, width or height below
// 1, null planes, then (the step array) the size below 2 x 2.
#ifndef ZYLCC_TESTS_LAYOUT_SIZE_FIRST_CHECKS_H_
#define ZYLCC_TESTS_LAYOUT_SIZE_FIRST_CHECKS_H_

#include "layout/chroma_harness.h"

namespace zyl::test {

inline void ExpectSizeBeforePlanesChecks(const LayoutFn& f) {
  SCOPED_TRACE(f.exportName);
  Image src(f.srcPlanes(8, 8)), dst(f.dstPlanes(8, 8));
  const auto check = [&](const Change& c, Status expected, int nullSteps = kNoNullSteps) {
    ExpectCheck(src, dst, [&](const CallArgs& a) { return f.call(a, nullSteps); }, c, expected,
                {8, 8});
  };
  constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;
  check(Change().NullSrc().Size(0, 0), kNull);
  check(Change().NullSrcPlane(1).Size(0, 0), kNull);
  check(Change().NullDst().Size(0, 0), kNull);
  for (int k = 0; k < 3; ++k) {
    check(Change().NullDstPlane(k).Width(0), kSize);
    check(Change().NullDstPlane(k).Height(0), kSize);
    check(Change().NullDstPlane(k).Width(1), kNull);
  }
  // A null step array is reported after the planes, before the size below 2.
  check(Change().Width(0), kSize, kNullDstSteps);
  check(Change().Width(1), kNull, kNullDstSteps);
  check(Change().Width(1), kSize);
  check(Change().Height(1), kSize);
  check(Change().Size(2, 2), f.status(2, 2));
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_LAYOUT_SIZE_FIRST_CHECKS_H_
