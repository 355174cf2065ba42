// How a row is split between vector blocks and the scalar finishing run: the block region is the
// width rounded down to a multiple of the family's block size; the block rule covers it, the
// finishing rule the rest.
#ifndef ZYLCC_SRC_SIMD_ROW_SPLIT_H_
#define ZYLCC_SRC_SIMD_ROW_SPLIT_H_

#include <cstddef>

namespace zyl {

// End of the block region of a row of `width` pixels with blocks of kBlock pixels.
template <std::size_t kBlock>
constexpr std::size_t BlockEnd(std::size_t width) {
  static_assert((kBlock & (kBlock - 1)) == 0, "block sizes are powers of two");
  return width & ~(kBlock - 1);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_SIMD_ROW_SPLIT_H_
