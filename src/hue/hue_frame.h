// The frame shared by the hue and perceptual colour families (HLS, HSV, LUV, Lab): the order of
// their argument checks, the units of their row steps, and the walk over the rows.
//
// What it offers:
//   Checks, in the subsystem's order (each usable inside ZYL_CHECKS, frame/checks.h):
//     HueChecks(src, dst, size)            pointers, then size: every pixel-order function;
//     HueChecks(srcSide, dstSide, size)    the same for sides that may be planar (every plane
//                                          pointer is tested with its array);
//     HueChecksWithSteps(srcSide, dstSide, size)
//                                          pointers, then steps below 1 (StatusStepError), then
//                                          size: the 8-bit BGR and HLS family;
//     HueChecksSizeFirst(srcSide, dstSide, size)
//                                          pointers, size, then steps: its AC4R member.
//   Sides of a call (each holds the first pixel or plane pointers and byte steps as ptrdiff_t):
//     PixelsByBytes(p, step)               pixel order, the byte step used as given;
//     PixelsByElements(p, step)            pixel order, the step shifted right arithmetically to
//                                          whole elements (-7 bytes of a 16-bit image: -4
//                                          elements), as the 16-bit and float families count;
//     PlanesOf<k>(planes, step)            k planes sharing one byte step;
//     PlanesOf<k>(planes, steps)           k planes, each with its own byte step (a StepArray).
//   Loops:
//     HueRowsLoop(row, srcSide, dstSide, size, extra...)
//                                          row(srcRow, dstRow, width, extra...) for y = 0, 1, ...,
//                                          top row first; a pixel side's row is a T*, a planar
//                                          side's a PlaneRows<T, k> (frame/image.h).
// Nothing here converts a value: the families' rules and row kernels do.
#ifndef ZYLCC_SRC_HUE_HUE_FRAME_H_
#define ZYLCC_SRC_HUE_HUE_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/checks.h"
#include "frame/image.h"
#include "frame/image_loop.h"
#include "zylcc/types.h"

namespace zyl {

namespace hue_frame {

// Byte address arithmetic in ptrdiff_t, so that large images and negative steps work.
template <typename T>
inline T* Advance(T* p, std::ptrdiff_t bytes) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + bytes);
}

}  // namespace hue_frame

// A pixel-order side: the first pixel and the distance in bytes between row starts.
template <typename T>
struct PixelSide {
  T* first;
  std::ptrdiff_t stepBytes;
  int stepArgument;  // the step as the caller passed it (for the step test)

  Status NotNullStatus() const { return NotNull(first); }
  Status StepStatus() const { return StepsPositive(stepArgument); }
  T* Row(int y) const {
    return hue_frame::Advance(first, static_cast<std::ptrdiff_t>(y) * stepBytes);
  }
};

// A planar side of kPlanes planes, each with its own byte step. `array` is the caller's plane
// array (tested for null before any plane is read).
template <typename T, int kPlanes>
struct PlaneSide {
  T* const* array;
  std::ptrdiff_t stepBytes[kPlanes];
  int stepArgument;  // the shared step as the caller passed it (for the step test)

  Status NotNullStatus() const {
    if (array == nullptr) return StatusNullPointerError;
    return PlanesNotNull(array, kPlanes);
  }
  Status StepStatus() const { return StepsPositive(stepArgument); }
  PlaneRows<T, kPlanes> Row(int y) const {
    PlaneRows<T, kPlanes> rows;
    for (int k = 0; k < kPlanes; ++k) {
      rows.plane[k] = hue_frame::Advance(array[k], static_cast<std::ptrdiff_t>(y) * stepBytes[k]);
    }
    return rows;
  }
};

template <typename T>
inline PixelSide<T> PixelsByBytes(T* p, int step) {
  return {p, static_cast<std::ptrdiff_t>(step), step};
}

template <typename T>
inline PixelSide<T> PixelsByElements(T* p, int step) {
  return {p, ElementStep<std::remove_const_t<T>>(step) * static_cast<std::ptrdiff_t>(sizeof(T)),
          step};
}

// Planes sharing one byte step. The plane pointers are read only by the checks and the loop.
template <int kPlanes, typename T>
inline PlaneSide<T, kPlanes> PlanesOf(T* const* planes, int step) {
  PlaneSide<T, kPlanes> side{planes, {}, step};
  for (int k = 0; k < kPlanes; ++k) side.stepBytes[k] = step;
  return side;
}

// Planes with a byte step each (the caller has tested `steps` for null).
template <int kPlanes, typename T>
inline PlaneSide<T, kPlanes> PlanesOf(T* const* planes, const int* steps) {
  PlaneSide<T, kPlanes> side{planes, {}, 1};
  for (int k = 0; k < kPlanes; ++k) side.stepBytes[k] = steps[k];
  return side;
}

// Pointers, then size: the order of every function of the subsystem.
template <typename S, typename D>
inline Status HueChecks(S* src, D* dst, ImageSize size) {
  if (const Status s = NotNull(src, dst); s != StatusOk) return s;
  return SizeAtLeast(size);
}
template <class SrcSide, class DstSide>
inline Status HueChecks(const SrcSide& src, const DstSide& dst, ImageSize size) {
  if (const Status s = src.NotNullStatus(); s != StatusOk) return s;
  if (const Status s = dst.NotNullStatus(); s != StatusOk) return s;
  return SizeAtLeast(size);
}

// Pointers, then steps below 1, then size: the 8-bit BGR and HLS family.
template <class SrcSide, class DstSide>
inline Status HueChecksWithSteps(const SrcSide& src, const DstSide& dst, ImageSize size) {
  if (const Status s = src.NotNullStatus(); s != StatusOk) return s;
  if (const Status s = dst.NotNullStatus(); s != StatusOk) return s;
  if (const Status s = src.StepStatus(); s != StatusOk) return s;
  if (const Status s = dst.StepStatus(); s != StatusOk) return s;
  return SizeAtLeast(size);
}

// Pointers, then size, then steps: the one member of that family that tests the size first.
template <class SrcSide, class DstSide>
inline Status HueChecksSizeFirst(const SrcSide& src, const DstSide& dst, ImageSize size) {
  if (const Status s = src.NotNullStatus(); s != StatusOk) return s;
  if (const Status s = dst.NotNullStatus(); s != StatusOk) return s;
  if (const Status s = SizeAtLeast(size); s != StatusOk) return s;
  if (const Status s = src.StepStatus(); s != StatusOk) return s;
  return dst.StepStatus();
}

// row(srcRow, dstRow, width, extra...) for every row, top row first.
template <class Row, class SrcSide, class DstSide, class... Extra>
inline void HueRowsLoop(Row row, const SrcSide& src, const DstSide& dst, ImageSize size,
                        Extra... extra) {
  for (int y = 0; y < size.height; ++y) {
    row(src.Row(y), dst.Row(y), static_cast<std::size_t>(size.width), extra...);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_HUE_FRAME_H_
