// Row-by-row plane moves of the chroma filter and rearrangement families, on the layout frame's
// row copy (layout/layout_frame.h).
#ifndef ZYLCC_SRC_LAYOUT_LUMA_COPY_H_
#define ZYLCC_SRC_LAYOUT_LUMA_COPY_H_

#include <cstdint>

#include "frame/image.h"
#include "layout/layout_frame.h"

namespace zyl {

// Copies `width` bytes of each of `height` rows with CopyRow_8u and its streaming flag (nothing
// for a height below 1).
inline void CopyRows_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                        int height, int32_t streaming) {
  for (int y = 0; y < height; ++y) {
    CopyRow_8u(RowAt(src, srcStep, y), RowAt(dst, dstStep, y), width, streaming);
  }
}

// The streaming flag of luma rows copied by area (w' x h' above 0x551BA bytes).
constexpr int32_t LumaStreaming(int width, int height) {
  return StreamsByArea(width, height, kLumaRowsStreamArea) ? 1 : 0;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_LUMA_COPY_H_
