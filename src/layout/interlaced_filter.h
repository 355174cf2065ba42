// Interlaced (field-wise) chroma filters between 4:2:2 and 4:2:0. An interlaced 4:2:0 image keeps
// the chroma of its two fields apart: chroma row 2k stands for frame rows 4k and 4k + 2 (first
// field), chroma row 2k + 1 for frame rows 4k + 1 and 4k + 3 (second field). Each filtered
// sample is a weighted sum of two samples of one field, rounded to nearest with halves upward;
// the weights sum to 4 or 8, so no result leaves 0..255. Every path (vector blocks and single
// samples) computes exactly these sums.
#ifndef ZYLCC_SRC_LAYOUT_INTERLACED_FILTER_H_
#define ZYLCC_SRC_LAYOUT_INTERLACED_FILTER_H_

#include <cstdint>

namespace zyl {

// 4:2:2 to 4:2:0: (3·near + far + 2) >> 2. D[2k] = FieldDown(C[4k], C[4k + 2]) and
// D[2k + 1] = FieldDown(C[4k + 3], C[4k + 1]).
constexpr uint8_t FieldDown(int nearer, int farther) {
  return static_cast<uint8_t>((3 * nearer + farther + 2) >> 2);
}

// 4:2:0 to 4:2:2, one field's rows between two of its chroma rows: (5·near + 3·far + 4) >> 3
// and (7·near + far + 4) >> 3. For the group of destination rows 4k + 2 .. 4k + 5:
//   D[4k + 2] = FieldUp53(S[2k], S[2k + 2]),     D[4k + 3] = FieldUp71(S[2k + 1], S[2k + 3]),
//   D[4k + 4] = FieldUp71(S[2k + 2], S[2k]),     D[4k + 5] = FieldUp53(S[2k + 3], S[2k + 1]).
constexpr uint8_t FieldUp53(int nearer, int farther) {
  return static_cast<uint8_t>((5 * nearer + 3 * farther + 4) >> 3);
}
constexpr uint8_t FieldUp71(int nearer, int farther) {
  return static_cast<uint8_t>((7 * nearer + farther + 4) >> 3);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_INTERLACED_FILTER_H_
