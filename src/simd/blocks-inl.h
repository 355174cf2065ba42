// Per-target helpers over Highway shared by the vector row kernels: running a kernel over a row's
// block region with the widest vectors that fit, and the 8-bit/16-bit lane conversions.
// No pointer here is restrict-qualified: in-place exports pass one buffer as source and
// destination.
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
#include "simd/targets.h"

// The kernels are written for vectors of at least 16 bytes (byte shuffles within 128-bit blocks,
// 16-pixel blocks); Highway's scalar target has one lane and is never compiled.
#if HWY_TARGET == HWY_SCALAR
#error "zylcc's vector kernels need 128-bit vectors or wider: the scalar target is not supported"
#endif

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

// Written after a kernel lambda's parameter list, `[&](auto d, size_t x) ZYL_KERNEL_INLINE {`,
// has the compiler inline the kernel into the loops above, so that its constants stay in
// registers instead of being set up again for every vector.
#ifndef ZYL_KERNEL_INLINE
#define ZYL_KERNEL_INLINE __attribute__((always_inline))
#endif

template <std::size_t kMinLanes, class Kernel>
HWY_INLINE void ForEachBlock(std::size_t end, Kernel&& kernel) {
  std::size_t x = 0;
  ForEachBlock<kMinLanes>(hn::ScalableTag<uint8_t>(), x, end, kernel);
}

// Even/odd widening: a byte vector read as 16-bit lanes, lane i holding byte 2i (low half) and
// byte 2i + 1 (high half). Splitting the bytes in place costs one operation per half and no
// shuffle, and MergeEvenOdd undoes it with two; WidenLower/WidenUpper and PackU8 move bytes
// across 128-bit blocks and back. Byte positions are kept, so per-pixel work on the even and the
// odd lanes gives the same bytes as on the lower and upper halves.

// The even-numbered bytes times 256 (each byte in the high half of its 16-bit lane).
template <class D8>
HWY_INLINE auto EvenBytesTimes256(D8 /*d8*/, hn::Vec<D8> v) {
  const hn::Repartition<uint16_t, D8> d16;
  return hn::ShiftLeft<8>(hn::BitCast(d16, v));
}
// The odd-numbered bytes times 256.
template <class D8>
HWY_INLINE auto OddBytesTimes256(D8 /*d8*/, hn::Vec<D8> v) {
  const hn::Repartition<uint16_t, D8> d16;
  return hn::And(hn::BitCast(d16, v), hn::Set(d16, 0xFF00));
}

// The even- or the odd-numbered bytes times 2^kShift (kShift at most 8), for rules that want
// their channels scaled: two operations each.
template <int kShift, class D8>
HWY_INLINE auto EvenBytesShifted(D8 d8, hn::Vec<D8> v) {
  static_assert(0 <= kShift && kShift <= 8, "a byte times at most 256 fits a 16-bit lane");
  const hn::Repartition<uint16_t, D8> d16;
  if constexpr (kShift == 8) {
    return EvenBytesTimes256(d8, v);
  } else {
    return hn::ShiftLeft<kShift>(hn::And(hn::BitCast(d16, v), hn::Set(d16, 0x00FF)));
  }
}
template <int kShift, class D8>
HWY_INLINE auto OddBytesShifted(D8 d8, hn::Vec<D8> v) {
  static_assert(0 <= kShift && kShift <= 8, "a byte times at most 256 fits a 16-bit lane");
  if constexpr (kShift == 8) {
    return OddBytesTimes256(d8, v);
  } else {
    return hn::ShiftRight<8 - kShift>(OddBytesTimes256(d8, v));
  }
}

// Bytes from 16-bit results for the even- and the odd-numbered bytes. Every lane must already lie
// in 0..255: there is no saturation (use PackU8 where a rule saturates).
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> MergeEvenOdd(D8 d8, V16 even, V16 odd) {
  return hn::BitCast(d8, hn::Or(even, hn::ShiftLeft<8>(odd)));
}

// Bytes from signed 16-bit results given minus 128 (every lane in -128..127), for the even- and
// the odd-numbered bytes: the low byte of each lane plus 128. A rule that adds 128 last leaves
// the addition to one operation on the merged bytes, and a lane's high byte is not looked at.
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> MergeEvenOddPlus128(D8 d8, V16 even, V16 odd) {
  const auto merged = hn::OddEven(hn::BitCast(d8, hn::ShiftLeft<8>(odd)), hn::BitCast(d8, even));
  return hn::Xor(merged, hn::Set(d8, 0x80));
}

// Bytes from 16-bit lanes that hold their results times 256 (in the high byte; the low byte is
// dropped), for the even- and the odd-numbered bytes. Saves the shift that brings odd results
// down only to move them up again.
template <class D8, class V16>
HWY_INLINE hn::Vec<D8> MergeEvenOddTimes256(D8 d8, V16 even, V16 odd) {
  const hn::Repartition<uint16_t, D8> d16;
  return hn::BitCast(d8, hn::Or(hn::ShiftRight<8>(hn::BitCast(d16, even)),
                                hn::And(hn::BitCast(d16, odd), hn::Set(d16, 0xFF00))));
}

// The even- or the odd-numbered bytes read as signed values (-128..127), times 2^kShift
// (kShift at most 8), in signed 16-bit lanes: two operations each. A byte vector of values
// centred on 128 becomes signed with one Xor of 0x80.
template <int kShift, class D8>
HWY_INLINE auto EvenSignedBytesShifted(D8 /*d8*/, hn::Vec<D8> v) {
  static_assert(0 <= kShift && kShift <= 8, "a byte times at most 256 fits a 16-bit lane");
  const hn::Repartition<int16_t, D8> di;
  return hn::ShiftRight<8 - kShift>(hn::ShiftLeft<8>(hn::BitCast(di, v)));
}
template <int kShift, class D8>
HWY_INLINE auto OddSignedBytesShifted(D8 /*d8*/, hn::Vec<D8> v) {
  static_assert(0 <= kShift && kShift <= 8, "a byte times at most 256 fits a 16-bit lane");
  const hn::Repartition<int16_t, D8> di;
  return hn::ShiftRight<8 - kShift>(hn::And(hn::BitCast(di, v), hn::Set(di, int16_t{-256})));
}

// Bytes from signed 16-bit results for the even- and the odd-numbered bytes, each saturated to
// 0..255 first (the unsigned saturation of a pack, with byte positions kept).
template <class D8, class VI>
HWY_INLINE hn::Vec<D8> MergeEvenOddSaturated(D8 d8, VI even, VI odd) {
  const hn::DFromV<VI> di;
  const auto lo = hn::Zero(di), hi = hn::Set(di, int16_t{255});
  return MergeEvenOdd(d8, hn::Min(hn::Max(even, lo), hi), hn::Min(hn::Max(odd, lo), hi));
}

// 4-byte pixels whose byte 3 is not converted (AC4). Highway's LoadInterleaved4 and
// StoreInterleaved4 also de-interleave and re-interleave byte 3 and fix the order of the 128-bit
// blocks with extra shuffles. The helpers below work on whole vectors of Lanes(d8) pixels in
// three steps, each its own inverse: inside every 16-byte block, gather channel c of the block's
// four pixels into bytes 4c..4c+3 (one byte shuffle); transpose these 4-byte groups across the
// four vectors (block by block); then put the groups of each channel vector in pixel order (one
// 32-bit lane permutation, none for 16-byte vectors). Vectors narrower than 16 bytes use
// Highway's functions. Both touch exactly the 4·Lanes(d8) bytes at p.
namespace detail {

// Byte k of a 16-byte block after the gather is byte kGather4[k] before it. Gathering the
// channels of four pixels is a 4x4 transpose of bytes, so the same table scatters them back.
alignas(16) constexpr uint8_t kGather4[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
// After the group transpose, group 4j + i of a vector of B blocks holds pixels 4B·i + 4j to
// 4B·i + 4j + 3 and belongs in group B·i + j. For two blocks kToPixelOrder2 moves the groups
// there and kFromPixelOrder2 back; for four blocks both moves are the 4x4 transpose.
alignas(32) constexpr int32_t kToPixelOrder2[8] = {0, 4, 1, 5, 2, 6, 3, 7};
alignas(32) constexpr int32_t kFromPixelOrder2[8] = {0, 2, 4, 6, 1, 3, 5, 7};
alignas(64) constexpr int32_t kTranspose4x4[16] = {0, 4, 8, 12, 1, 5, 9, 13,
                                                   2, 6, 10, 14, 3, 7, 11, 15};

// Lane permutation of 32-bit groups: into pixel order, or back out of it.
template <bool kIntoPixelOrder, class D32>
HWY_INLINE hn::Vec<D32> PermuteGroups(D32 d32, hn::Vec<D32> v) {
  constexpr std::size_t kBlocks = hn::MaxLanes(D32()) / 4;
  if constexpr (kBlocks == 2) {
    return hn::TableLookupLanes(
        v, hn::SetTableIndices(d32, kIntoPixelOrder ? kToPixelOrder2 : kFromPixelOrder2));
  } else if constexpr (kBlocks == 4) {
    return hn::TableLookupLanes(v, hn::SetTableIndices(d32, kTranspose4x4));
  } else {
    return v;
  }
}

// Whole 16-byte blocks, at most four of them.
template <class D8>
constexpr bool UsesGroupTranspose() {
  constexpr std::size_t kLanes = hn::MaxLanes(D8());
  return kLanes == 16 || kLanes == 32 || kLanes == 64;
}

}  // namespace detail

// All four bytes of each of Lanes(d8) 4-byte pixels at p, in pixel order (byte c of every pixel
// in vc).
template <class D8>
HWY_INLINE void LoadInterleaved4All(D8 d8, const uint8_t* p, hn::Vec<D8>& v0,
                                       hn::Vec<D8>& v1, hn::Vec<D8>& v2, hn::Vec<D8>& v3) {
  if constexpr (!detail::UsesGroupTranspose<D8>()) {
    hn::LoadInterleaved4(d8, p, v0, v1, v2, v3);
  } else {
    const std::size_t n = hn::Lanes(d8);
    const hn::Repartition<uint32_t, D8> d32;
    const hn::Repartition<uint64_t, D8> d64;
    const auto gather = hn::LoadDup128(d8, detail::kGather4);
    const auto t0 = hn::BitCast(d32, hn::TableLookupBytes(hn::LoadU(d8, p), gather));
    const auto t1 = hn::BitCast(d32, hn::TableLookupBytes(hn::LoadU(d8, p + n), gather));
    const auto t2 = hn::BitCast(d32, hn::TableLookupBytes(hn::LoadU(d8, p + 2 * n), gather));
    const auto t3 = hn::BitCast(d32, hn::TableLookupBytes(hn::LoadU(d8, p + 3 * n), gather));
    // Per block, Ci being the channel-C group of ti: rg01 = (R0 R1 G0 G1), rg23 = (R2 R3 G2 G3),
    // ba01 = (B0 B1 A0 A1), ba23 = (B2 B3 A2 A3).
    const auto rg01 = hn::BitCast(d64, hn::InterleaveLower(d32, t0, t1));
    const auto rg23 = hn::BitCast(d64, hn::InterleaveLower(d32, t2, t3));
    const auto ba01 = hn::BitCast(d64, hn::InterleaveUpper(d32, t0, t1));
    const auto ba23 = hn::BitCast(d64, hn::InterleaveUpper(d32, t2, t3));
    const auto inPixelOrder = [d8, d32](hn::Vec<decltype(d64)> groups) {
      return hn::BitCast(d8, detail::PermuteGroups<true>(d32, hn::BitCast(d32, groups)));
    };
    v0 = inPixelOrder(hn::InterleaveLower(d64, rg01, rg23));
    v1 = inPixelOrder(hn::InterleaveUpper(d64, rg01, rg23));
    v2 = inPixelOrder(hn::InterleaveLower(d64, ba01, ba23));
    v3 = inPixelOrder(hn::InterleaveUpper(d64, ba01, ba23));
  }
}

// Bytes 0, 1, 2 of each of Lanes(d8) 4-byte pixels at p, in pixel order (byte 3 is loaded with
// the rest but not put in order).
template <class D8>
HWY_INLINE void LoadInterleaved4First3(D8 d8, const uint8_t* p, hn::Vec<D8>& v0,
                                       hn::Vec<D8>& v1, hn::Vec<D8>& v2) {
  hn::Vec<D8> unused;
  LoadInterleaved4All(d8, p, v0, v1, v2, unused);
}

// Writes v0, v1, v2 as bytes 0, 1, 2 of Lanes(d8) 4-byte pixels at p; byte 3 of each pixel keeps
// its value (it is read and written back).
template <class D8>
HWY_INLINE void StoreInterleaved4KeepLast(hn::Vec<D8> v0, hn::Vec<D8> v1, hn::Vec<D8> v2, D8 d8,
                                          uint8_t* p) {
  if constexpr (!detail::UsesGroupTranspose<D8>()) {
    hn::Vec<D8> o0, o1, o2, keep;
    hn::LoadInterleaved4(d8, p, o0, o1, o2, keep);
    hn::StoreInterleaved4(v0, v1, v2, keep, d8, p);
  } else {
    const std::size_t n = hn::Lanes(d8);
    const hn::Repartition<uint32_t, D8> d32;
    const hn::Repartition<uint64_t, D8> d64;
    const auto c0 = detail::PermuteGroups<false>(d32, hn::BitCast(d32, v0));
    const auto c1 = detail::PermuteGroups<false>(d32, hn::BitCast(d32, v1));
    const auto c2 = detail::PermuteGroups<false>(d32, hn::BitCast(d32, v2));
    const auto zero = hn::Zero(d32);
    // Per block, Ci being the group of ci that goes to vector i: rg01 = (R0 G0 R1 G1),
    // b01 = (B0 0 B1 0), rg23 = (R2 G2 R3 G3), b23 = (B2 0 B3 0).
    const auto rg01 = hn::BitCast(d64, hn::InterleaveLower(d32, c0, c1));
    const auto b01 = hn::BitCast(d64, hn::InterleaveLower(d32, c2, zero));
    const auto rg23 = hn::BitCast(d64, hn::InterleaveUpper(d32, c0, c1));
    const auto b23 = hn::BitCast(d64, hn::InterleaveUpper(d32, c2, zero));
    const auto scatter = hn::LoadDup128(d8, detail::kGather4);
    const auto keep = hn::Set(d32, 0xFF000000u);
    const auto store = [&](std::size_t k, hn::Vec<decltype(d64)> groups) {
      uint8_t* out = p + k * n;
      const auto pixels = hn::BitCast(d32, hn::TableLookupBytes(hn::BitCast(d8, groups), scatter));
      hn::StoreU(hn::BitCast(d8, hn::OrAnd(pixels, hn::BitCast(d32, hn::LoadU(d8, out)), keep)),
                 d8, out);
    };
    store(0, hn::InterleaveLower(d64, rg01, b01));
    store(1, hn::InterleaveUpper(d64, rg01, b01));
    store(2, hn::InterleaveLower(d64, rg23, b23));
    store(3, hn::InterleaveUpper(d64, rg23, b23));
  }
}

// Lanes(d) elements of T at p, any byte address (rows at odd byte steps), widened to the lanes
// of d; reads exactly the elements' bytes.
template <typename T, class D>
HWY_INLINE hn::Vec<D> LoadWidened(D d, const void* p) {
  const hn::Rebind<T, D> dT;
  const hn::Repartition<uint8_t, decltype(dT)> dBytes;
  return hn::PromoteTo(d, hn::BitCast(dT, hn::LoadU(dBytes, static_cast<const uint8_t*>(p))));
}

// The lanes of d (within T's range) narrowed to T and stored at p, any byte address.
template <typename T, class D>
HWY_INLINE void StoreNarrowed(D /*d*/, hn::Vec<D> v, void* p) {
  const hn::Rebind<T, D> dT;
  const hn::Repartition<uint8_t, decltype(dT)> dBytes;
  hn::StoreU(hn::BitCast(dBytes, hn::DemoteTo(dT, v)), dBytes, static_cast<uint8_t*>(p));
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
