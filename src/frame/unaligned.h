// Element access at any byte address. Families whose steps are byte offsets added unchanged may
// place 16-, 32- and 64-bit rows at odd addresses; scalar code reads and writes such elements
// through these (a plain typed access there would be undefined behaviour).
#ifndef ZYLCC_SRC_FRAME_UNALIGNED_H_
#define ZYLCC_SRC_FRAME_UNALIGNED_H_

#include <cstring>

namespace zyl {

// The element at p, wherever p points.
template <typename T>
inline T LoadElement(const T* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Writes v to the element at p, wherever p points.
template <typename T>
inline void StoreElement(T* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_UNALIGNED_H_
