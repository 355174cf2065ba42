/*
 * Computes the byte saturation table and a pointer into it that accepts negative indices.
 */
#include "frame/clamp_table.h"

namespace zyl {
namespace {

constexpr std::array<uint8_t, kClampTableSize> MakeClampTable() {
  std::array<uint8_t, kClampTableSize> table{};
  for (int k = 0; k < kClampTableSize; ++k) {
    // Slot 0 stands for -394, slot 1023 for 629.
    const int i = k + kClampTableFirst;
    table[k] = static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
  }
  return table;
}

}  // namespace

// Built at compile time; nothing writes it.
alignas(64) extern const std::array<uint8_t, kClampTableSize> ClampTable8u = MakeClampTable();

// Subtracting the negative first value lands 394 entries in, on the slot for 0.
const uint8_t* const ClampTable8uOrigin = ClampTable8u.data() - kClampTableFirst;

}  // namespace zyl
