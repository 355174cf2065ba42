// ClampTable8u: entry i is i clamped to 0..255, for i in -394..629. 8-bit kernels saturate a
// signed intermediate by reading the entry at that value (or at value + 128 for a chroma value
// centred on zero) through ClampTable8uOrigin, the pointer to entry 0.
#ifndef ZYLCC_SRC_FRAME_CLAMP_TABLE_H_
#define ZYLCC_SRC_FRAME_CLAMP_TABLE_H_

#include <array>
#include <cstdint>

namespace zyl {

inline constexpr int kClampTableFirst = -394;
inline constexpr int kClampTableLast = 629;
inline constexpr int kClampTableSize = kClampTableLast - kClampTableFirst + 1;  // 1024

extern const std::array<uint8_t, kClampTableSize> ClampTable8u;
extern const uint8_t* const ClampTable8uOrigin;

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_CLAMP_TABLE_H_
