// Chroma resampling among 4:2:0, 4:1:1 and 1620 (one chroma sample per 4 x 4 pixels). Along a
// direction in which the destination is finer, source sample i lands on position 2i and the odd
// positions are averages of their two neighbours (the last one, which has no right-hand
// neighbour, repeats its sample); along a coarser direction position i takes source position 2i.
//
// Two averages occur, chosen by where a sample falls in its row: the vector blocks at the start
// of a row round up, the samples after them truncate. An average of averages uses one rule at
// both levels.
#ifndef ZYLCC_SRC_LAYOUT_CHROMA_RESAMPLE_H_
#define ZYLCC_SRC_LAYOUT_CHROMA_RESAMPLE_H_

#include <cstddef>
#include <cstdint>

namespace zyl {

// (a + b + 1) >> 1: the unsigned byte average of the vector blocks.
constexpr uint8_t AverageUp(int a, int b) { return static_cast<uint8_t>((a + b + 1) >> 1); }
// (a + b) >> 1: the average of the samples after the blocks.
constexpr uint8_t AverageDown(int a, int b) { return static_cast<uint8_t>((a + b) >> 1); }

// Up-sampling across (1620 and 4:1:1 to 4:2:0): the first 16·floor((cw - 1) / 16) of the cw
// source columns of a row are blocks; the last column always follows them.
constexpr std::size_t WidenBlockEnd(std::size_t sourceColumns) {
  return 16 * ((sourceColumns - 1) / 16);
}
// 4:2:0 to 4:1:1: the first 32·floor(cw / 32) of the cw destination columns are blocks.
constexpr std::size_t NarrowBlockEnd(std::size_t destinationColumns) {
  return 32 * (destinationColumns / 32);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_CHROMA_RESAMPLE_H_
