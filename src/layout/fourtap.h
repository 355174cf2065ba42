// Four-tap vertical chroma up-sampling from 4:2:0 to 4:2:2: every source chroma row becomes the
// even destination row it stands for, and every odd row is interpolated from the four nearest
// chroma rows with the weights -1, 9, 9, -1 (sum 16), rounded to nearest (halves upward) and
// clamped to 0..255.
#ifndef ZYLCC_SRC_LAYOUT_FOURTAP_H_
#define ZYLCC_SRC_LAYOUT_FOURTAP_H_

#include <cstdint>

namespace zyl {

// clamp((9·(b + c) - a - d + 8) >> 4, 0, 255) for chroma rows a, b, c, d = C[j - 1], C[j],
// C[j + 1], C[j + 2]; the shift is arithmetic (the sum can be negative). The sum lies within
// -502 .. 4598.
constexpr uint8_t FourTap(int a, int b, int c, int d) {
  const int v = (9 * (b + c) - a - d + 8) >> 4;
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The chroma row that row index t stands for, clamped to the rows 0 .. rows - 1 (the first and
// the last row repeat outwards).
constexpr int ClampedChromaRow(int t, int rows) { return t < 0 ? 0 : t >= rows ? rows - 1 : t; }

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_FOURTAP_H_
