// Every implementation that the entry table holds, by family.
#ifndef ZYLCC_SRC_FRAME_IMPLEMENTATIONS_H_
#define ZYLCC_SRC_FRAME_IMPLEMENTATIONS_H_

#include <cstddef>

#include "frame/version.h"
#include "linear/rgb_to_ycbcr.h"
#include "linear/rgb_to_yuv.h"


namespace zyl {

inline constexpr std::size_t kExportCount = 445;

}  // namespace zyl

#if defined(_WIN32)
#define ZYL_HIDDEN
#else
#define ZYL_HIDDEN __attribute__((visibility("hidden")))
#endif

#endif  // ZYLCC_SRC_FRAME_IMPLEMENTATIONS_H_
