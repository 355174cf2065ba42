// Gray to RGB: every output pixel is the gray element three times, and for four-channel outputs
// the caller's alpha as element 3. Elements are copied as bit patterns (float NaN payloads and -0
// arrive unchanged), at any byte address: the rows lie byte steps apart for every element type.
#ifndef ZYLCC_SRC_LINEAR_GRAY_TO_RGB_H_
#define ZYLCC_SRC_LINEAR_GRAY_TO_RGB_H_

#include <cstring>

namespace zyl {

// One pixel: kChannels (3 or 4) elements of T at `out` from the gray element at `in`.
template <int kChannels, typename T>
inline void GrayToRgbPixel(const T* in, T* out, T alpha) {
  T g;
  std::memcpy(&g, in, sizeof g);
  const T pixel[4] = {g, g, g, alpha};
  std::memcpy(out, pixel, kChannels * sizeof(T));
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_GRAY_TO_RGB_H_
