// Fills, copies and constant arithmetic: the entries and their vector kernels.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "vector/fill_copy.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/cache_control.h"
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Stores v at p, p + Lanes(d), ... over `bytes` bytes (a multiple of the vector size, at most
// one 64-byte block or a whole array), with ordinary unaligned stores.
template <class D>
HWY_INLINE void StoreRun(D d, hn::Vec<D> v, uint8_t* p, size_t bytes) {
  const size_t step = hn::Lanes(d) * sizeof(hn::TFromD<D>);
  for (size_t k = 0; k + step <= bytes; k += step) {
    hn::StoreU(v, d, reinterpret_cast<hn::TFromD<D>*>(p + k));
  }
}

// Fills len lanes of T with value by ordinary stores: four widest vectors per step, then the
// widest vectors and their halves down to one lane, so that nothing past dst + len is written.
template <typename T>
void FillLanes(T value, T* dst, size_t len) {
  const hn::ScalableTag<T> d;
  const size_t n = hn::Lanes(d);
  const auto v = hn::Set(d, value);
  size_t x = 0;
  for (; x + 4 * n <= len; x += 4 * n) {
    hn::StoreU(v, d, dst + x);
    hn::StoreU(v, d, dst + x + n);
    hn::StoreU(v, d, dst + x + 2 * n);
    hn::StoreU(v, d, dst + x + 3 * n);
  }
  const auto store = [&](auto dv, size_t i) HWY_ATTR { hn::StoreU(hn::Set(dv, value), dv, dst + i); };
  ForEachBlock<1>(d, x, len, store);
}

void FillWords(uint32_t value, uint32_t* dst, size_t len) { FillLanes(value, dst, len); }
void FillHalfWords(uint16_t value, uint16_t* dst, size_t len) { FillLanes(value, dst, len); }
void FillBytes(uint8_t value, uint8_t* dst, size_t len) { FillLanes(value, dst, len); }

// The byte fill from a 16-byte fill vector.
void FillPatternRow(const uint8_t* fill, uint8_t* dst, size_t len, bool streaming) {
  const hn::FixedTag<uint8_t, 16> d16;
  const auto v16 = hn::LoadU(d16, fill);
  if (len >= 64) {
    const size_t misalignment = reinterpret_cast<uintptr_t>(dst) & 15;
    if (misalignment != 0) {
      hn::StoreU(v16, d16, dst);
      dst += 16 - misalignment;
      len -= 16 - misalignment;
    }
    if (len >= 64) {
      const size_t blocks = len & ~size_t{63};
      if (streaming) {
        for (size_t k = 0; k < blocks; k += 16) hn::Stream(v16, d16, dst + k);
        hwy::FlushStream();
      } else {
        // The 16 bytes repeated across the widest vector: every 16-byte boundary restarts them.
        const hn::ScalableTag<uint8_t> d;
        StoreRun(d, hn::LoadDup128(d, fill), dst, blocks);
      }
      dst += blocks;
      len -= blocks;
    }
  }
  for (; len >= 16; len -= 16, dst += 16) hn::StoreU(v16, d16, dst);
  for (size_t k = 0; k < len; ++k) dst[k] = fill[0];
}

// Non-temporal word fill of a 4-byte-aligned array: an ordinary head up to the next 64-byte
// boundary, 64-byte blocks, then 8, 4 (non-temporal), 2 and 1 words (ordinary), and a fence.
void StreamWords(uint32_t value, uint32_t* dst, size_t len) {
  const size_t misalignment = reinterpret_cast<uintptr_t>(dst) & 63;
  if (misalignment != 0) {
    const hn::CappedTag<uint32_t, 16> d;
    StoreRun(d, hn::Set(d, value), reinterpret_cast<uint8_t*>(dst), 64);
    const size_t head = (64 - misalignment) / 4;
    dst += head;
    len -= head;
  }
  const size_t blocks = len & ~size_t{15};
  {
    const hn::CappedTag<uint32_t, 16> d;
    const auto v = hn::Set(d, value);
    for (size_t k = 0; k < blocks; k += hn::Lanes(d)) hn::Stream(v, d, dst + k);
  }
  dst += blocks;
  len -= blocks;
  const auto streamRun = [&](auto d, size_t words) HWY_ATTR {
    for (size_t k = 0; k < words; k += hn::Lanes(d)) hn::Stream(hn::Set(d, value), d, dst + k);
    dst += words;
  };
  if (len & 8) streamRun(hn::CappedTag<uint32_t, 8>(), 8);
  if (len & 4) streamRun(hn::CappedTag<uint32_t, 4>(), 4);
  if (len & 2) {
    dst[0] = value;
    dst[1] = value;
    dst += 2;
  }
  if (len & 1) dst[0] = value;
  hwy::FlushStream();
}

// Byte copy with the widest vectors (four per step), then halves of them down to one byte. Each
// vector is loaded before it is stored, so a copy onto itself leaves the bytes as they were.
void CopyBytes(const uint8_t* src, uint8_t* dst, size_t len) {
  const hn::ScalableTag<uint8_t> d;
  const size_t n = hn::Lanes(d);
  size_t x = 0;
  for (; x + 4 * n <= len; x += 4 * n) {
    const auto v0 = hn::LoadU(d, src + x);
    const auto v1 = hn::LoadU(d, src + x + n);
    const auto v2 = hn::LoadU(d, src + x + 2 * n);
    const auto v3 = hn::LoadU(d, src + x + 3 * n);
    hn::StoreU(v0, d, dst + x);
    hn::StoreU(v1, d, dst + x + n);
    hn::StoreU(v2, d, dst + x + 2 * n);
    hn::StoreU(v3, d, dst + x + 3 * n);
  }
  const auto copy = [&](auto dv, size_t i) HWY_ATTR { hn::StoreU(hn::LoadU(dv, src + i), dv, dst + i); };
  ForEachBlock<1>(d, x, len, copy);
}

// dst[i] = src[i] - c (kAdd false) or c + src[i] (kAdd true).
template <bool kAdd>
void ConstRow(const float* src, float c, float* dst, size_t len) {
  const hn::ScalableTag<float> d;
  size_t x = 0;
  const auto op = [&](auto dv, size_t i) HWY_ATTR {
    const auto v = hn::LoadU(dv, src + i);
    const auto k = hn::Set(dv, c);
    hn::StoreU(kAdd ? hn::Add(k, v) : hn::Sub(v, k), dv, dst + i);
  };
  ForEachBlock<1>(d, x, len, op);
}
void AddConstRow(const float* src, float c, float* dst, size_t len) {
  ConstRow<true>(src, c, dst, len);
}
void SubConstRow(const float* src, float c, float* dst, size_t len) {
  ConstRow<false>(src, c, dst, len);
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "frame/image.h"
#include "simd/dispatch.h"
#include "vector/fill_copy.h"

namespace zyl {

HWY_EXPORT(FillWords);
HWY_EXPORT(FillHalfWords);
HWY_EXPORT(FillBytes);
HWY_EXPORT(FillPatternRow);
HWY_EXPORT(StreamWords);
HWY_EXPORT(CopyBytes);
HWY_EXPORT(AddConstRow);
HWY_EXPORT(SubConstRow);

namespace {

constexpr Status SizeAtLeastOne(int64_t n) { return n < 1 ? StatusSizeError : StatusOk; }

// Calls to the processor's string instructions. The direction flag is clear at every call and
// return (both x86 ABIs guarantee it), so the moves run forward and nothing needs restoring.
template <int kUnit>
void StringMove(const uint8_t*& src, uint8_t*& dst, size_t count) {
  if (count == 0) return;
  if constexpr (kUnit == 4) {
    __asm__ __volatile__("rep movsl" : "+S"(src), "+D"(dst), "+c"(count) : : "memory");
  } else if constexpr (kUnit == 2) {
    __asm__ __volatile__("rep movsw" : "+S"(src), "+D"(dst), "+c"(count) : : "memory");
  } else {
    __asm__ __volatile__("rep movsb" : "+S"(src), "+D"(dst), "+c"(count) : : "memory");
  }
}

}  // namespace

void FillRowPattern_8u(const uint8_t fill[16], uint8_t* dst, size_t len, bool streaming) {
  ZYL_DISPATCH(FillPatternRow)(fill, dst, len, streaming);
}

uint32_t* FillKernel_32u(uint32_t value, uint32_t* dst, size_t len) {
  ZYL_DISPATCH(FillWords)(value, dst, len);
  return dst;
}
uint16_t* FillKernel_16u(uint16_t value, uint16_t* dst, size_t len) {
  ZYL_DISPATCH(FillHalfWords)(value, dst, len);
  return dst;
}
uint8_t* FillKernel_8u(uint8_t value, uint8_t* dst, size_t len) {
  ZYL_DISPATCH(FillBytes)(value, dst, len);
  return dst;
}
uint8_t* ZeroKernel_8u(uint8_t* dst, size_t len) { return FillKernel_8u(0, dst, len); }

void ZeroStringKernel_8u(uint8_t* dst, size_t len) {
  __asm__ __volatile__("rep stosb" : "+D"(dst), "+c"(len) : "a"(0) : "memory");
}

uint32_t* FillLarge_32u(uint32_t value, uint32_t* dst, size_t len, CacheSizeQuery query) {
  const uint64_t bytes = static_cast<uint64_t>(len) * 4;
  if (bytes <= static_cast<uint64_t>(kFillWordsLargeAbove) ||
      (reinterpret_cast<uintptr_t>(dst) & 3) != 0) {
    return FillKernel_32u(value, dst, len);
  }
  int32_t cacheSize = 0;
  if (query(&cacheSize) != 0 || cacheSize <= 0 || static_cast<uint64_t>(cacheSize) >= bytes) {
    return FillKernel_32u(value, dst, len);
  }
  ZYL_DISPATCH(StreamWords)(value, dst, len);
  return dst;
}

uint8_t* CopyVectorKernel_8u(const uint8_t* src, uint8_t* dst, size_t len) {
  ZYL_DISPATCH(CopyBytes)(src, dst, len);
  return dst;
}

void CopyStringKernel_8u(const uint8_t* src, uint8_t* dst, size_t len) {
  const uintptr_t relative = reinterpret_cast<uintptr_t>(src) ^ reinterpret_cast<uintptr_t>(dst);
  if ((relative & 3) == 0) {
    // Up to three leading bytes bring dst to a 4-byte boundary, then 4-byte units.
    const size_t head = (4 - (reinterpret_cast<uintptr_t>(dst) & 3)) & 3;
    const size_t first = head < len ? head : len;
    StringMove<1>(src, dst, first & 1);
    StringMove<2>(src, dst, first >> 1);
    len -= first;
    StringMove<4>(src, dst, len >> 2);
    StringMove<2>(src, dst, (len >> 1) & 1);
    StringMove<1>(src, dst, len & 1);
  } else if ((relative & 1) == 0) {
    const size_t head = (reinterpret_cast<uintptr_t>(dst) & 1) != 0 ? 1 : 0;
    StringMove<1>(src, dst, head);
    len -= head;
    StringMove<2>(src, dst, len >> 1);
    StringMove<1>(src, dst, len & 1);
  } else {
    StringMove<1>(src, dst, len);
  }
}

Status FillImageWithCacheQuery(CacheSizeQuery query, uint8_t value, uint8_t* dst,
                               int32_t dstStep, int32_t width, int32_t height) {
  ZYL_CHECKS(NotNull(dst), SizeAtLeastOne(width), SizeAtLeastOne(height));
  // The byte count in 64 bits: width x height overflows 32 bits for large regions.
  const int64_t n = static_cast<int64_t>(width) * height;
  bool streaming = false;
  if (n > kFillImageQueryAbove) {
    int32_t cacheSize = 0;
    streaming = query(&cacheSize) == 0 && n >= cacheSize;
  }
  alignas(16) uint8_t fill[16];
  for (uint8_t& b : fill) b = value;
  const auto row = ZYL_DISPATCH(FillPatternRow);
  if (width == dstStep) {
    row(fill, dst, static_cast<size_t>(n), streaming);
  } else {
    for (int32_t y = 0; y < height; ++y) row(fill, RowAt(dst, dstStep, y), width, streaming);
  }
  return StatusOk;
}

Status FillImage_8u_C1R(uint8_t value, uint8_t* dst, int32_t dstStep, int32_t width,
                        int32_t height) {
  return FillImageWithCacheQuery(GetMaxCacheSizeB, value, dst, dstStep, width, height);
}

Status Fill32uWithCacheQuery(CacheSizeQuery query, uint32_t value, uint32_t* dst, int32_t len) {
  ZYL_CHECKS(NotNull(dst), SizeAtLeastOne(len));
  const size_t count = static_cast<size_t>(len);
  // 4 len in 64 bits: it overflows 32 bits from len = 2^29 on.
  if (static_cast<int64_t>(len) * 4 > kFillWordsLargeAbove) {
    FillLarge_32u(value, dst, count, query);
  } else {
    FillKernel_32u(value, dst, count);
  }
  return StatusOk;
}

Status Fill_32u(uint32_t value, uint32_t* dst, int32_t len) {
  return Fill32uWithCacheQuery(GetMaxCacheSizeB, value, dst, len);
}

Status Copy_8u(const uint8_t* src, uint8_t* dst, int32_t len) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeastOne(len));
  const size_t count = static_cast<size_t>(len);
  if (count < kCopyStringFrom) {
    CopyVectorKernel_8u(src, dst, count);
  } else {
    CopyStringKernel_8u(src, dst, count);
  }
  return StatusOk;
}

Status Copy_32f(const float* src, float* dst, int32_t len) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeastOne(len));
  // Copy_8u counts bytes in an int32: arrays of 2^29 floats or more go in pieces of 0x7FFFFFE0
  // bytes.
  constexpr int32_t kPieceFloats = 0x1FFFFFF8;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  uint8_t* d = reinterpret_cast<uint8_t*>(dst);
  while (len > 0x1FFFFFFF) {
    Copy_8u(s, d, kPieceFloats * 4);
    s += static_cast<size_t>(kPieceFloats) * 4;
    d += static_cast<size_t>(kPieceFloats) * 4;
    len -= kPieceFloats;
  }
  Copy_8u(s, d, len * 4);
  return StatusOk;
}

static Status ConstArithmetic(bool add, const float* src, float c, float* dst, int32_t len) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeastOne(len));
  if (c == 0.0f) return Copy_32f(src, dst, len);  // +0 and -0; a NaN constant is not zero
  const auto row = add ? ZYL_DISPATCH(AddConstRow) : ZYL_DISPATCH(SubConstRow);
  row(src, c, dst, static_cast<size_t>(len));
  return StatusOk;
}

Status SubConst_32f(const float* src, float c, float* dst, int32_t len) {
  return ConstArithmetic(false, src, c, dst, len);
}
Status AddConst_32f(const float* src, float c, float* dst, int32_t len) {
  return ConstArithmetic(true, src, c, dst, len);
}

}  // namespace zyl
#endif  // HWY_ONCE
