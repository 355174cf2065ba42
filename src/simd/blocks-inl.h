// Per-target helpers over Highway shared by the vector row kernels: running a kernel over a row's
// block region with the widest vectors that fit, and the 8-bit/16-bit lane conversions.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_SIMD_BLOCKS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_SIMD_BLOCKS_INL_H_
#undef ZYLCC_SRC_SIMD_BLOCKS_INL_H_
#else
#define ZYLCC_SRC_SIMD_BLOCKS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Byte-lane tag of at most kLanes lanes (a full vector where that is smaller).
template <std::size_t kLanes>
using ByteTag = hn::CappedTag<uint8_t, kLanes>;

// Runs kernel(d, x) for x = begin, begin + Lanes(d), ... over [begin, end), first with the
// widest byte vector, then with halves of it, down to kMinLanes lanes. end - begin must be a
// multiple of kMinLanes (the family's block size), so every pixel of the block region is covered
// and no vector reaches past `end`: a kernel that touches only the bytes of its own lanes never
// reads or writes outside the row.
template <std::size_t kMinLanes, class D, class Kernel>
HWY_INLINE void ForEachBlock(D d, std::size_t& x, std::size_t end, Kernel& kernel) {
  const std::size_t lanes = hn::Lanes(d);
  for (; x + lanes <= end; x += lanes) kernel(d, x);
  if constexpr (hn::MaxLanes(D()) > kMinLanes) {
    ForEachBlock<kMinLanes>(hn::Half<D>(), x, end, kernel);
  }
}

template <std::size_t kMinLanes, class Kernel>
HWY_INLINE void ForEachBlock(std::size_t end, Kernel&& kernel) {
  std::size_t x = 0;
  ForEachBlock<kMinLanes>(hn::ScalableTag<uint8_t>(), x, end, kernel);
}

// The low and high halves of a byte vector, widened to 16-bit lanes.
template <class D8>
HWY_INLINE auto WidenLower(D8 /*d8*/, hn::Vec<D8> v) {
  const hn::Half<D8> dh;
  return hn::PromoteTo(hn::Rebind<uint16_t, decltype(dh)>(), hn::LowerHalf(dh, v));
}
template <class D8>
HWY_INLINE auto WidenUpper(D8 /*d8*/, hn::Vec<D8> v) {
  const hn::Half<D8> dh;
  return hn::PromoteTo(hn::Rebind<uint16_t, decltype(dh)>(), hn::UpperHalf(dh, v));
}

// Packs two vectors of signed 16-bit lanes (low half first) to bytes with unsigned saturation.
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> PackU8(D8 d8, V16 lo, V16 hi) {
  const hn::Half<D8> dh;
  return hn::Combine(d8, hn::DemoteTo(dh, hi), hn::DemoteTo(dh, lo));
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
