// 4-byte pixels written straight from channel results held in even/odd 16-bit lanes (lane k of
// the "even" vector is pixel 2k, of the "odd" vector pixel 2k + 1; see blocks-inl.h), without
// first merging each channel into a byte vector in pixel order.
//
// Merging a channel (two clamps per lane vector, a shift and an Or) and then interleaving four
// byte vectors costs more than packing each channel's two lane vectors with unsigned saturation
// inside every 128-bit block and interleaving the packed bytes block by block. Nothing crosses a
// 128-bit block: on 256-bit vectors each output block is written as its own 16 bytes, so the
// block-order fix-up of a full-width interleaved store is not needed.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_SIMD_EVEN_ODD_PIXELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_SIMD_EVEN_ODD_PIXELS_INL_H_
#undef ZYLCC_SRC_SIMD_EVEN_ODD_PIXELS_INL_H_
#else
#define ZYLCC_SRC_SIMD_EVEN_ODD_PIXELS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whether the helpers below take byte vectors of D8: one or two whole 128-bit blocks.
template <class D8>
constexpr bool EvenOddPixelsFit() {
  return hn::MaxLanes(D8()) == 16 || hn::MaxLanes(D8()) == 32;
}

// Signed 16-bit lanes a and b saturated to 0..255 and packed block by block: block j of the
// result holds the eight lanes of block j of a, then those of b. This is the per-block form of a
// two-vector DemoteTo (later Highway versions' ReorderDemote2To to bytes), which Highway 1.0.3
// lacks; its DemoteTo of one vector also puts the blocks in order, a cross-block permute.
template <class D8, class VI>
HWY_INLINE hn::Vec<D8> PackU8PerBlock(D8 /*d8*/, VI a, VI b) {
  static_assert(EvenOddPixelsFit<D8>(), "one or two 128-bit blocks");
  if constexpr (hn::MaxLanes(D8()) == 16) {
    return hn::Vec<D8>{_mm_packus_epi16(a.raw, b.raw)};
  } else {
#if HWY_TARGET <= HWY_AVX2
    return hn::Vec<D8>{_mm256_packus_epi16(a.raw, b.raw)};
#else
    static_assert(hn::MaxLanes(D8()) == 16, "256-bit vectors need AVX2");
    return hn::Zero(D8());
#endif
  }
}

// Lanes(d8) pixels of four bytes at p: bytes 0, 1, 2 are the channels c0, c1, c2 (each given
// as even and odd 16-bit lanes, signed, saturated to 0..255 here), byte 3 is `last`. Writes
// exactly the 4·Lanes(d8) bytes at p.
template <class D8, class VI>
HWY_INLINE void StoreEvenOdd4(D8 d8, VI c0Even, VI c0Odd, VI c1Even, VI c1Odd, VI c2Even,
                              VI c2Odd, uint8_t last, uint8_t* p) {
  const hn::Repartition<uint16_t, D8> d16;
  const hn::Repartition<uint32_t, D8> d32;
  // Per block: the channel's bytes of the block's 8 even pixels, then of its 8 odd pixels.
  const auto p0 = PackU8PerBlock(d8, c0Even, c0Odd);
  const auto p1 = PackU8PerBlock(d8, c1Even, c1Odd);
  const auto p2 = PackU8PerBlock(d8, c2Even, c2Odd);
  const auto p3 = hn::Set(d8, last);
  // Bytes 0-1 and 2-3 of the even pixels (lower halves) and of the odd ones (upper halves).
  const auto lowEven = hn::BitCast(d16, hn::InterleaveLower(d8, p0, p1));
  const auto lowOdd = hn::BitCast(d16, hn::InterleaveUpper(d8, p0, p1));
  const auto highEven = hn::BitCast(d16, hn::InterleaveLower(d8, p2, p3));
  const auto highOdd = hn::BitCast(d16, hn::InterleaveUpper(d8, p2, p3));
  // Whole pixels: even pixels of the block's pairs 0-3 and 4-7, odd pixels likewise; then
  // pixels 0-3, 4-7, 8-11 and 12-15 of each block.
  const auto lower = [](auto d, auto a, auto b) { return hn::InterleaveLower(d, a, b); };
  const auto upper = [](auto d, auto a, auto b) { return hn::InterleaveUpper(d, a, b); };
  const auto even03 = hn::BitCast(d32, lower(d16, lowEven, highEven));
  const auto even47 = hn::BitCast(d32, upper(d16, lowEven, highEven));
  const auto odd03 = hn::BitCast(d32, lower(d16, lowOdd, highOdd));
  const auto odd47 = hn::BitCast(d32, upper(d16, lowOdd, highOdd));
  const auto q0 = hn::BitCast(d8, lower(d32, even03, odd03));
  const auto q1 = hn::BitCast(d8, upper(d32, even03, odd03));
  const auto q2 = hn::BitCast(d8, lower(d32, even47, odd47));
  const auto q3 = hn::BitCast(d8, upper(d32, even47, odd47));
  if constexpr (hn::MaxLanes(D8()) == 16) {
    hn::StoreU(q0, d8, p);
    hn::StoreU(q1, d8, p + 16);
    hn::StoreU(q2, d8, p + 32);
    hn::StoreU(q3, d8, p + 48);
  } else {
    // Block 0 holds pixels 0-15, block 1 pixels 16-31: each block's 64 bytes are stored as
    // four 16-byte pieces.
    const hn::Half<D8> dh;
    hn::StoreU(hn::LowerHalf(dh, q0), dh, p);
    hn::StoreU(hn::LowerHalf(dh, q1), dh, p + 16);
    hn::StoreU(hn::LowerHalf(dh, q2), dh, p + 32);
    hn::StoreU(hn::LowerHalf(dh, q3), dh, p + 48);
    hn::StoreU(hn::UpperHalf(dh, q0), dh, p + 64);
    hn::StoreU(hn::UpperHalf(dh, q1), dh, p + 80);
    hn::StoreU(hn::UpperHalf(dh, q2), dh, p + 96);
    hn::StoreU(hn::UpperHalf(dh, q3), dh, p + 112);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
