// Argument checks and their order: a table of calls, each a valid call with some arguments
// changed (a null source or destination, a null plane, a bad size or step), and the status it
// must return. The runner fills the images with a pattern first; a call that fails must leave
// every destination byte, and the source, as they were.
//
//   const std::vector<CheckCase> kChecks = {
//       // A null source is reported before a bad size.
//       {{"zyliFoo_8u_C3R"}, Change().NullSrc().Size(0, 0), StatusNullPointerError},
//       {{"zyliFoo_8u_P3R"}, Change().NullDstPlane(2), StatusNullPointerError},
//   };
//   TEST(FooChecks, OrderOfChecks) { ExpectChecks(kChecks); }
//
// Exports of other shapes call ExpectCheck with their own images and a function that maps the
// CallArgs onto their prototype.
#ifndef ZYLCC_TESTS_SUPPORT_CHECK_ORDER_H_
#define ZYLCC_TESTS_SUPPORT_CHECK_ORDER_H_

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "support/images.h"
#include "support/shapes.h"
#include "zylcc.h"

namespace zyl::test {

// The arguments of one call: the first pixel of each plane of either side (a pixel-order side's
// pointer at [0]), whether the plane array itself is passed as null, a step for each plane, the
// size and an alpha value.
struct CallArgs {
  std::array<const void*, 4> src{};
  std::array<void*, 4> dst{};
  bool srcArrayNull = false, dstArrayNull = false;
  std::array<int, 4> srcStep{}, dstStep{};
  ImageSize size{};
  double alpha = 0;

  // The plane arrays as a planar export receives them.
  const void* const* SrcPlanes() const { return srcArrayNull ? nullptr : src.data(); }
  void* const* DstPlanes() const { return dstArrayNull ? nullptr : dst.data(); }
};

// The changes a check case makes to a valid call, written as a chain:
// Change().NullDst().Width(0).
class Change {
 public:
  // The source pointer, or a planar source's plane array.
  constexpr Change NullSrc() const { return With(&Change::nullSrc_, true); }
  constexpr Change NullDst() const { return With(&Change::nullDst_, true); }
  // Plane k of a planar side.
  constexpr Change NullSrcPlane(int k) const { return With(&Change::nullSrcPlane_, k); }
  constexpr Change NullDstPlane(int k) const { return With(&Change::nullDstPlane_, k); }
  constexpr Change Size(ImageSize s) const { return Width(s.width).Height(s.height); }
  constexpr Change Size(int width, int height) const { return Width(width).Height(height); }
  constexpr Change Width(int w) const {
    return With(&Change::width_, w).With(&Change::setWidth_, true);
  }
  constexpr Change Height(int h) const {
    return With(&Change::height_, h).With(&Change::setHeight_, true);
  }
  // The step of every plane of the side.
  constexpr Change SrcStep(int s) const {
    return With(&Change::srcStep_, s).With(&Change::setSrcStep_, true);
  }
  constexpr Change DstStep(int s) const {
    return With(&Change::dstStep_, s).With(&Change::setDstStep_, true);
  }
  constexpr Change Alpha(double a) const {
    return With(&Change::alpha_, a).With(&Change::setAlpha_, true);
  }

  void Apply(CallArgs& a) const;
  // "null source, width 0", or "valid call".
  std::string Describe() const;

 private:
  template <typename T>
  constexpr Change With(T Change::*field, T value) const {
    Change c = *this;
    c.*field = value;
    return c;
  }

  bool nullSrc_ = false, nullDst_ = false;
  int nullSrcPlane_ = -1, nullDstPlane_ = -1;
  bool setWidth_ = false, setHeight_ = false, setSrcStep_ = false, setDstStep_ = false;
  bool setAlpha_ = false;
  int width_ = 0, height_ = 0, srcStep_ = 0, dstStep_ = 0;
  double alpha_ = 0;
};

// Calls `call` once with the arguments of a valid call on `src` and `dst` (their first pixels and
// steps, `size`, `alpha`) changed by `change`, and expects `expected`. The images are filled with
// a pattern first; the source must be unchanged after any call, and after a failing one (status
// below 0) so must every destination byte.
using Invoke = std::function<Status(const CallArgs&)>;
void ExpectCheck(Image& src, Image& dst, const Invoke& call, const Change& change, Status expected,
                 ImageSize size, double alpha = 0);

// The same for a standard-shape export, on images of its shapes 16 pixels wide and 4 rows high.
void ExpectCheck(const ExportShape& e, const Change& change, Status expected,
                 ImageSize size = {4, 2});

// One row of a table: the change applied to a valid call of each export in the list.
struct CheckCase {
  std::vector<const char*> exports;
  Change change;
  Status expected;
};

// Every row of the table on each of its exports (standard shapes), valid size `size`.
void ExpectChecks(const std::vector<CheckCase>& table, ImageSize size = {4, 2});

// The table of exports that check their pointers and then the size (each dimension below 1):
// a null pointer is reported before any size, and either dimension alone fails.
inline std::vector<CheckCase> PointersThenSizeChecks(const std::vector<const char*>& exports) {
  return {
      {exports, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {exports, Change().NullDst().Size(4, -1), StatusNullPointerError},
      {exports, Change().NullDst(), StatusNullPointerError},
      {exports, Change().Size(0, 4), StatusSizeError},
      {exports, Change().Size(4, 0), StatusSizeError},
      {exports, Change().Size(-2147483647 - 1, 4), StatusSizeError},
  };
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_CHECK_ORDER_H_
