// BT.709 gamma on 8-bit and 16-bit images by table lookup: every converted element is replaced
// by the entry of the transfer table (tone/transfer_table.h) that it indexes. 8-bit elements
// index 256 entries and 16-bit elements 65536, so every value has an entry and nothing clamps.
#ifndef ZYLCC_SRC_TONE_GAMMA_H_
#define ZYLCC_SRC_TONE_GAMMA_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/unaligned.h"
#include "tone/transfer_table.h"

namespace zyl {

// The table of one depth and direction.
template <typename T, bool kForward>
inline const T* GammaTable() {
  if constexpr (sizeof(T) == 1) {
    return kForward ? kTransferTableFwd8u : kTransferTableInv8u;
  } else {
    return kForward ? kTransferTableFwd16u : kTransferTableInv16u;
  }
}

// The rule: one element through its table.
template <typename T>
inline T GammaLookup(const T* table, T v) {
  return table[v];
}

// n consecutive elements, each read before the same position of dst is written (dst may be
// src). 16-bit rows may start at odd addresses (steps are byte distances of any value). Eight
// bytes are read at once (one little-endian word) and their looked-up elements written at once,
// which keeps the loads and stores off the lookups' critical path; the rest goes one by one.
template <typename T>
inline void GammaLookupRun(const T* table, const T* src, T* dst, std::size_t n) {
  constexpr std::size_t kPerWord = 8 / sizeof(T);
  constexpr int kBits = 8 * sizeof(T);
  constexpr uint64_t kMask = sizeof(T) == 1 ? 0xFF : 0xFFFF;
  std::size_t i = 0;
  for (; i + kPerWord <= n; i += kPerWord) {
    uint64_t in, out = 0;
    std::memcpy(&in, src + i, 8);
    for (std::size_t k = 0; k < kPerWord; ++k) {
      out |= static_cast<uint64_t>(GammaLookup(table, static_cast<T>((in >> (kBits * k)) & kMask)))
             << (kBits * k);
    }
    std::memcpy(dst + i, &out, 8);
  }
  for (; i < n; ++i) StoreElement(dst + i, GammaLookup(table, LoadElement(src + i)));
}

// Channels 0, 1 and 2 of n four-element pixels; channel 3 is neither read nor written.
template <typename T>
inline void GammaLookupAC4(const T* table, const T* src, T* dst, std::size_t n) {
  for (std::size_t x = 0; x < n; ++x) {
    for (std::size_t c = 0; c < 3; ++c) {
      StoreElement(dst + 4 * x + c, GammaLookup(table, LoadElement(src + 4 * x + c)));
    }
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_GAMMA_H_
