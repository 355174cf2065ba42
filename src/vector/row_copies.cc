// Byte-row kernels without callers, in 16-byte vectors of Highway's static target (the one
// vector width their layouts are written for).
#include "vector/row_copies.h"

#include <cstring>

#include "hwy/cache_control.h"
#include "hwy/highway.h"

namespace zyl {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D16 = hn::FixedTag<uint8_t, 16>;

inline bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// The tail rule of a period fill: how the last 0..15 bytes of a row get whole units.
enum class Tail { kUnitsBackward, kUnit12, kUnit8Pair, kUnit16 };

// The length must be a multiple of kUnit: the tail is counted back from the row end and relies on
// a unit boundary there. The middle of the row comes from the vectors in v, the tail straight from
// the start of pattern, whatever the alignment of dst.
template <size_t kPeriod, size_t kUnit, Tail kTail>
void FillRowPeriod(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming) {
  static_assert(kPeriod == 48 || kPeriod == 16, "48- or 16-byte periods");
  constexpr size_t kVectors = kPeriod / 16;
  // A block is a whole number of periods (one of 48 bytes, or four of 16), so the same vectors
  // serve every step without reloading.
  constexpr size_t kBlock = kPeriod == 48 ? 48 : 64;  // bytes per step of the aligned part
  const D16 d;
  uint8_t* const end = dst + len;
  const uint8_t* phase = pattern;
  hn::Vec<D16> v[kVectors];
  const auto load = [&] {
    for (size_t k = 0; k < kVectors; ++k) v[k] = hn::LoadU(d, phase + 16 * k);
  };
  load();
  if (len >= kBlock) {
    if (!Aligned16(dst)) {
      // Sixteen bytes are stored but dst moves on only to the boundary. With dst 5 past one, k is
      // 11: the next store rewrites the last 5 bytes with equal values, since the vectors are
      // reloaded from pattern + 11.
      hn::StoreU(v[0], d, dst);
      const size_t k = 16 - (reinterpret_cast<uintptr_t>(dst) & 15);
      dst += k;
      phase += k;
      len -= k;
      load();
    }
    // The head may have taken len below a block (50 - 11 = 39); then nothing is streamed and no
    // fence is needed.
    if (len >= kBlock) {
      for (; len >= kBlock; len -= kBlock, dst += kBlock) {
        for (size_t k = 0; k < kBlock / 16; ++k) {
          if (streaming) {
            hn::Stream(v[k % kVectors], d, dst + 16 * k);
          } else {
            hn::Store(v[k % kVectors], d, dst + 16 * k);
          }
        }
      }
      if (streaming) hwy::FlushStream();
    }
  }
  // These stores are unaligned because a row shorter than a block arrives here without the head
  // step. v[0] is again the right start, as only whole periods were written since the last load.
  for (size_t k = 0; k < (kPeriod == 48 ? 2 : 3) && len >= 16; ++k, len -= 16, dst += 16) {
    hn::StoreU(v[k % kVectors], d, dst);
  }
  // Empty rows end here too; the fixed-size tails below would write in front of them.
  if (len == 0) return;
  if constexpr (kTail == Tail::kUnitsBackward) {
    // The last unit may reach back over bytes already filled: 10 bytes left with 3-byte units take
    // four units, 12 bytes, and the 2 extra get the values they had.
    for (size_t written = 0; written < len; written += kUnit) {
      std::memcpy(end - written - kUnit, pattern, kUnit);
    }
  } else if constexpr (kTail == Tail::kUnit12) {
    std::memcpy(end - 12, pattern, 12);
    // The 1 to 3 bytes still open belong to the end of the preceding unit, hence bytes 8..11 of
    // the pattern.
    if (len > 12) std::memcpy(end - 16, pattern + 8, 4);
  } else if constexpr (kTail == Tail::kUnit8Pair) {
    std::memcpy(end - 8, pattern, 8);
    if (len > 8) std::memcpy(end - 16, pattern, 8);
  } else {
    hn::StoreU(hn::LoadU(d, pattern), d, end - 16);
  }
}

// dst[i] = source byte where mask[i] != 0: single bytes to a 16-byte boundary, 16-byte steps
// that skip, store or blend by the mask, single bytes at the end.
template <class Byte, class Block>
void MaskedRow(uint8_t* dst, size_t len, const uint8_t* mask, Byte byteAt, Block blockAt) {
  const D16 d;
  size_t i = 0;
  // Only dst is brought to a boundary, for the aligned Load and Store below; mask and source stay
  // unaligned.
  for (; i < len && !Aligned16(dst + i); ++i) {
    if (mask[i] != 0) dst[i] = byteAt(i);
  }
  for (; i + 16 <= len; i += 16) {
    const auto set = hn::Ne(hn::LoadU(d, mask + i), hn::Zero(d));
    // A block with an all-zero mask touches neither the source nor dst.
    if (hn::AllFalse(d, set)) continue;
    const auto source = blockAt(i);
    // dst is read only for a mixed mask, and then its kept bytes are written back unchanged.
    hn::Store(hn::AllTrue(d, set) ? source : hn::IfThenElse(set, source, hn::Load(d, dst + i)), d,
              dst + i);
  }
  for (; i < len; ++i) {
    if (mask[i] != 0) dst[i] = byteAt(i);
  }
}

// Elements 0..2 of each four-element pixel from src, element 3 from dst: whole 16-byte vectors
// merged under a mask, the rest element by element.
template <typename T>
void CopyRowAC4(const T* src, T* dst, size_t len) {
  const hn::FixedTag<T, 16 / sizeof(T)> d;
  const size_t n = hn::Lanes(d);
  // Lane k is kept from dst when k mod 4 == 3.
  const auto keep = hn::Eq(hn::And(hn::Iota(d, 0), hn::Set(d, 3)), hn::Set(d, 3));
  size_t i = 0;
  // n is 8 or 16, a multiple of 4, so i stays on a pixel start and one keep mask fits every
  // vector.
  for (; i + n <= len; i += n) {
    hn::StoreU(hn::IfThenElse(keep, hn::LoadU(d, dst + i), hn::LoadU(d, src + i)), d, dst + i);
  }
  // Element by element; the rows may start at any byte, so through memcpy.
  for (; i < len; ++i) {
    if (i % 4 != 3) std::memcpy(dst + i, src + i, sizeof(T));
  }
}

}  // namespace

void FillRowPeriod48_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<48, 3, Tail::kUnitsBackward>(p, dst, len, streaming);
}
void FillRowPeriod48Unit6_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<48, 6, Tail::kUnitsBackward>(p, dst, len, streaming);
}
void FillRowPeriod48Unit12_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<48, 12, Tail::kUnit12>(p, dst, len, streaming);
}
void FillRowPeriod16_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<16, 4, Tail::kUnitsBackward>(p, dst, len, streaming);
}
void FillRowPeriod16Unit2_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<16, 2, Tail::kUnitsBackward>(p, dst, len, streaming);
}
void FillRowPeriod16Unit8_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<16, 8, Tail::kUnit8Pair>(p, dst, len, streaming);
}
void FillRowPeriod16Unit16_8u(const uint8_t* p, uint8_t* dst, size_t len, bool streaming) {
  FillRowPeriod<16, 16, Tail::kUnit16>(p, dst, len, streaming);
}

void FillRowMasked_8u(const uint8_t fill[16], uint8_t* dst, size_t len, const uint8_t* mask) {
  const D16 d;
  const auto vector = hn::LoadU(d, fill);
  // Blocks start at aligned addresses, not at multiples of 16 in i, so the result is independent
  // of the alignment of dst only if all 16 fill bytes are equal.
  MaskedRow(dst, len, mask, [&](size_t) { return fill[0]; }, [&](size_t) { return vector; });
}

void CopyRowMasked_8u(const uint8_t* src, uint8_t* dst, size_t len, const uint8_t* mask) {
  const D16 d;
  MaskedRow(dst, len, mask, [&](size_t i) { return src[i]; },
            [&](size_t i) { return hn::LoadU(d, src + i); });
}

void CopyRowAC4_16u(const uint16_t* src, uint16_t* dst, size_t len) { CopyRowAC4(src, dst, len); }
void CopyRowAC4_8u(const uint8_t* src, uint8_t* dst, size_t len) { CopyRowAC4(src, dst, len); }

// len counts pixels, and the last byte written is dst[4 * (len - 1)]; the three bytes between two
// written ones are untouched.
void CopyPlaneToChannel_8u(const uint8_t* src, uint8_t* dst, size_t len) {
  for (size_t i = 0; i < len; ++i) dst[4 * i] = src[i];
}
void CopyChannelToPlane_8u(const uint8_t* src, uint8_t* dst, size_t len) {
  for (size_t i = 0; i < len; ++i) dst[i] = src[4 * i];
}

void CopyRowStreaming_8u(const uint8_t* src, uint8_t* dst, size_t len, bool streaming) {
  const D16 d;
  if (len >= 64) {
    if (!Aligned16(dst)) {
      // As in the fills, a full vector is stored and the pointers advance by 1..15 bytes, so the
      // next store repeats some bytes from the same source positions.
      hn::StoreU(hn::LoadU(d, src), d, dst);
      const size_t k = 16 - (reinterpret_cast<uintptr_t>(dst) & 15);
      src += k;
      dst += k;
      len -= k;
    }
    for (; len >= 64; len -= 64, src += 64, dst += 64) {
      for (size_t k = 0; k < 64; k += 16) {
        const auto v = hn::LoadU(d, src + k);
        if (streaming) {
          hn::Stream(v, d, dst + k);
        } else {
          hn::Store(v, d, dst + k);
        }
      }
    }
    if (streaming) hwy::FlushStream();
  }
  // At most 63 bytes remain, for example 63 = 7 * 8 + 4 + 2 + 1; rows under 64 bytes are copied
  // here entirely.
  for (const size_t piece : {8, 4, 2, 1}) {
    for (; len >= piece; len -= piece, src += piece, dst += piece) std::memcpy(dst, src, piece);
  }
}

}  // namespace zyl
