// Row addressing shared by every family: steps are signed byte distances, and row addresses are
// formed in ptrdiff_t so that large images and negative steps work.
#ifndef ZYLCC_SRC_FRAME_IMAGE_H_
#define ZYLCC_SRC_FRAME_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zyl {

// Start of row y of an image whose first row starts at `base` and whose rows are `step` bytes
// apart.
template <typename T>
inline T* RowAt(T* base, int step, int y) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) +
                              static_cast<std::ptrdiff_t>(y) * step);
}

// The rows y of a three- or four-plane image, each plane's row at its pointer plus y·step.
template <typename T, int kPlanes>
struct PlaneRows {
  T* plane[kPlanes];
};

template <int kPlanes, typename T>
inline PlaneRows<T, kPlanes> PlaneRowsAt(T* const* planes, int step, int y) {
  PlaneRows<T, kPlanes> rows;
  for (int k = 0; k < kPlanes; ++k) rows.plane[k] = RowAt(planes[k], step, y);
  return rows;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_IMAGE_H_
