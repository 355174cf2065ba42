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

// Block plans of the rules computed in 32-bit lanes (simd/lanes32-inl.h), as
// Plan::BlockEnd<kChannels>(width): 8-bit rules with blocks of 8 pixels in three-channel rows and
// of 4 in four-channel rows; blocks of 8 in every row; blocks of 4 in every row; one form for the
// whole row.
struct BlocksOf8Or4 {
  template <int kChannels>
  static constexpr std::size_t BlockEnd(std::size_t width) {
    return kChannels == 3 ? ::zyl::BlockEnd<8>(width) : ::zyl::BlockEnd<4>(width);
  }
};
struct BlocksOf8 {
  template <int kChannels>
  static constexpr std::size_t BlockEnd(std::size_t width) {
    return ::zyl::BlockEnd<8>(width);
  }
};
struct BlocksOf4 {
  template <int kChannels>
  static constexpr std::size_t BlockEnd(std::size_t width) {
    return ::zyl::BlockEnd<4>(width);
  }
};
struct NoFinishingRun {
  template <int kChannels>
  static constexpr std::size_t BlockEnd(std::size_t width) {
    return width;
  }
};

}  // namespace zyl

#endif  // ZYLCC_SRC_SIMD_ROW_SPLIT_H_
