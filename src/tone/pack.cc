// 12-bit packing and unpacking of one-channel images (zyliPack_16u12u_C1R,
// zyliUnpack_12u16u_C1R).
//
// Rows convert 8 samples at a time (16 unpacked bytes, 12 packed bytes) by byte shuffles in
// 128-bit vectors, then pair by pair, then the odd last sample, by the rules of pack.h. Every
// load and store covers exactly its group's bytes: the packed side is read and written as 8 + 4
// bytes, so no access reaches past the row lengths (2·width unpacked, PackedRowBytes(width)
// packed). Steps are byte distances; rows need no alignment.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tone/pack.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"
#include "tone/pack.h"

#include <cstring>

#include "frame/unaligned.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using D8 = hn::Full128<uint8_t>;
using D16 = hn::Full128<uint16_t>;
using D32 = hn::Full128<uint32_t>;

// Four pairs: the 24-bit group of a pair is (a << 12) | b in its 32-bit lane, whose three low
// bytes are then written most significant first.
void PackRow(const uint16_t* src, uint8_t* dst, size_t width) {
  const D8 d8;
  const D16 d16;
  const D32 d32;
  const hn::Half<D8> d8Half;
  const hn::Half<hn::Half<D8>> d8Quarter;
  alignas(16) static constexpr uint8_t kOrder[16] = {2,    1,    0,    6,    5,    4,
                                                     10,   9,    8,    14,   13,   12,
                                                     0x80, 0x80, 0x80, 0x80};
  const auto order = hn::Load(d8, kOrder);
  const auto mask12 = hn::Set(d32, 0xFFF);
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const auto lanes = hn::BitCast(d32, hn::LoadU(d16, src + x));
    const auto group = hn::Or(hn::ShiftLeft<12>(hn::And(lanes, mask12)),
                              hn::And(hn::ShiftRight<16>(lanes), mask12));
    const auto bytes = hn::TableLookupBytesOr0(hn::BitCast(d8, group), order);
    uint8_t* out = dst + 3 * (x / 2);
    hn::StoreU(hn::LowerHalf(d8Half, bytes), d8Half, out);
    hn::StoreU(hn::LowerHalf(d8Quarter, hn::UpperHalf(d8Half, bytes)), d8Quarter, out + 8);
  }
  for (; x + 2 <= width; x += 2) {
    PackPair(LoadElement(src + x), LoadElement(src + x + 1), dst + 3 * (x / 2));
  }
  if (x < width) PackLast(LoadElement(src + x), dst + 3 * (x / 2));
}

// Four pairs: bytes c0 c1 c2 of a pair become the 16-bit lanes c0·256 + c1 (a, shifted right by
// 4) and c1·256 + c2 (b, its low 12 bits).
void UnpackRow(const uint8_t* src, uint16_t* dst, size_t width) {
  const D8 d8;
  const D16 d16;
  const hn::Half<D8> d8Half;
  const hn::Half<hn::Half<D8>> d8Quarter;
  alignas(16) static constexpr uint8_t kOrder[16] = {1, 0, 2,  1,  4,  3,  5,  4,
                                                     7, 6, 8,  7,  10, 9,  11, 10};
  const auto order = hn::Load(d8, kOrder);
  const auto mask12 = hn::Set(d16, 0xFFF);
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const uint8_t* in = src + 3 * (x / 2);
    const auto low = hn::LoadU(d8Half, in);
    const auto high = hn::Combine(d8Half, hn::Zero(d8Quarter), hn::LoadU(d8Quarter, in + 8));
    const auto packed = hn::Combine(d8, high, low);
    const auto words = hn::BitCast(d16, hn::TableLookupBytes(packed, order));
    hn::StoreU(hn::OddEven(hn::And(words, mask12), hn::ShiftRight<4>(words)), d16, dst + x);
  }
  for (; x + 2 <= width; x += 2) {
    uint16_t a, b;
    UnpackPair(src + 3 * (x / 2), a, b);
    StoreElement(dst + x, a);
    StoreElement(dst + x + 1, b);
  }
  if (x < width) StoreElement(dst + x, UnpackLast(src + 3 * (x / 2)));
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/tone.h"

namespace zyl {

HWY_EXPORT(PackRow);
HWY_EXPORT(UnpackRow);

Status ZYL_CALL Pack_16u12u_C1R(const uint16_t* src, int srcStep, uint8_t* dst, int dstStep,
                                ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  PixelRowsLoop(ZYL_DISPATCH(PackRow), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL Unpack_12u16u_C1R(const uint8_t* src, int srcStep, uint16_t* dst, int dstStep,
                                  ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  PixelRowsLoop(ZYL_DISPATCH(UnpackRow), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
