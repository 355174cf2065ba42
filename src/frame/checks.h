// Argument checks shared by every export. A family states its order of checks in one line:
//
//   ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), SizeAtLeast(size));
//
// Each check returns StatusOk or the Status to report; ZYL_CHECKS evaluates them left to right
// and returns the first failure, so a later check never runs (nor dereferences a plane array)
// once an earlier one has failed.
#ifndef ZYLCC_SRC_FRAME_CHECKS_H_
#define ZYLCC_SRC_FRAME_CHECKS_H_

#include <cstddef>

#include "zylcc/types.h"

namespace zyl {

// StatusNullPointerError if any of the pointers is null.
template <typename... P>
constexpr Status NotNull(const P*... pointers) {
  return ((pointers == nullptr) || ...) ? StatusNullPointerError : StatusOk;
}

// StatusNullPointerError if any of the first `count` planes of a (non-null) plane array is null.
template <typename P>
inline Status PlanesNotNull(const P* const* planes, int count) {
  for (int k = 0; k < count; ++k) {
    if (planes[k] == nullptr) return StatusNullPointerError;
  }
  return StatusOk;
}

// StatusSizeError if the width, then the height, is below its minimum.
constexpr Status SizeAtLeast(ImageSize size, int minWidth = 1, int minHeight = 1) {
  return (size.width < minWidth || size.height < minHeight) ? StatusSizeError : StatusOk;
}

// StatusStepError if any row step is below 1.
template <typename... S>
constexpr Status StepsPositive(S... steps) {
  return ((steps < 1) || ...) ? StatusStepError : StatusOk;
}

}  // namespace zyl

// Evaluates up to eight checks in order and returns the first one that is not StatusOk.
#define ZYL_CHECK_ONE_(check)                            \
  if (const Status zylStatus_ = (check); zylStatus_ != StatusOk) return zylStatus_;
#define ZYL_CHECKS_1_(a) ZYL_CHECK_ONE_(a)
#define ZYL_CHECKS_2_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_1_(__VA_ARGS__)
#define ZYL_CHECKS_3_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_2_(__VA_ARGS__)
#define ZYL_CHECKS_4_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_3_(__VA_ARGS__)
#define ZYL_CHECKS_5_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_4_(__VA_ARGS__)
#define ZYL_CHECKS_6_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_5_(__VA_ARGS__)
#define ZYL_CHECKS_7_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_6_(__VA_ARGS__)
#define ZYL_CHECKS_8_(a, ...) ZYL_CHECK_ONE_(a) ZYL_CHECKS_7_(__VA_ARGS__)
#define ZYL_CHECKS_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, name, ...) name
#define ZYL_CHECKS(...)                                                                        \
  do {                                                                                         \
    ZYL_CHECKS_PICK_(__VA_ARGS__, ZYL_CHECKS_8_, ZYL_CHECKS_7_, ZYL_CHECKS_6_, ZYL_CHECKS_5_, \
                     ZYL_CHECKS_4_, ZYL_CHECKS_3_, ZYL_CHECKS_2_, ZYL_CHECKS_1_)              \
    (__VA_ARGS__)                                                                              \
  } while (0)

#endif  // ZYLCC_SRC_FRAME_CHECKS_H_
