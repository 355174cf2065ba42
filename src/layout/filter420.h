// The vertical filter of the sliced 4:2:0 conversions: luma rows blended [1 2 1]/4 (edge rows
// 3:1 with their neighbour), chroma rows the mean of two adjacent chroma rows, in the rounding
// forms that the kernels use in their vector columns and in their scalar columns.
#ifndef ZYLCC_SRC_LAYOUT_FILTER420_H_
#define ZYLCC_SRC_LAYOUT_FILTER420_H_

#include <cstdint>

#include "frame/clamp_table.h"

namespace zyl {

// The slice positions: which part of a frame a call converts.
constexpr int32_t kSliceTop = 1;
constexpr int32_t kSliceMiddle = 4;
constexpr int32_t kSliceBottom = 16;
// Any value with bits 1, 4 and 16 all set converts the whole frame (21 is the named one).
constexpr bool IsWholeFrame(int32_t position) {
  return (position & 17) == 17 && (position & 4) != 0;
}

// The rounding-up mean of two bytes.
constexpr int Avg(int a, int b) { return (a + b + 1) >> 1; }

// How a luma value is rounded:
//  kAveraging   means of means, each rounded up: interior avg(avg(m, u), avg(m, d)), edge
//               avg(e, avg(e, n));
//  kOuterPair   interior avg(avg(u, d), m) (edge rows as kAveraging);
//  kTruncating  sums shifted without a rounding constant: (u + 2m + d) >> 2, (3e + n) >> 2;
//  kPlusFour    (u + 2m + d + 4) >> 2 and (3e + n + 4) >> 2, saturated to 255 through the clamp
//               table (a flat area of value v becomes v + 1).
enum class LumaForm { kAveraging, kOuterPair, kTruncating, kPlusFour };

// An interior luma row from the rows above (u), at (m) and below (d).
inline uint8_t InteriorLuma(LumaForm form, int u, int m, int d) {
  switch (form) {
    case LumaForm::kAveraging:
      return static_cast<uint8_t>(Avg(Avg(m, u), Avg(m, d)));
    case LumaForm::kOuterPair:
      return static_cast<uint8_t>(Avg(Avg(u, d), m));
    case LumaForm::kTruncating:
      return static_cast<uint8_t>((u + 2 * m + d) >> 2);
    case LumaForm::kPlusFour:
      break;
  }
  return ClampTable8uOrigin[(u + 2 * m + d + 4) >> 2];
}

// The first or last luma row of a frame from its own value (e) and its one neighbour (n).
inline uint8_t EdgeLuma(LumaForm form, int e, int n) {
  switch (form) {
    case LumaForm::kAveraging:
    case LumaForm::kOuterPair:
      return static_cast<uint8_t>(Avg(e, Avg(e, n)));
    case LumaForm::kTruncating:
      return static_cast<uint8_t>((3 * e + n) >> 2);
    case LumaForm::kPlusFour:
      break;
  }
  return ClampTable8uOrigin[(3 * e + n + 4) >> 2];
}

// A chroma byte from the same byte of two adjacent chroma rows: rounded up (vector columns) or
// truncated (scalar columns).
constexpr uint8_t ChromaMean(bool roundUp, int a, int b) {
  return static_cast<uint8_t>(roundUp ? Avg(a, b) : (a + b) >> 1);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_FILTER420_H_
