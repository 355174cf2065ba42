// Fills, copies and constant arithmetic over arrays and byte images: internal API of the library
// (tone mapping fills its destination, float gamma clears its work buffer and offsets rows by a
// constant, the VNG demosaicing copies its image border). No export.
//
// Every entry checks its arguments in the order listed and returns the first failure before it
// writes anything: pointers before sizes, src before dst. The kernels beneath them check
// nothing. Source and destination arrays are either the same (in place) or disjoint.
//
// Fills larger than the largest processor cache use non-temporal stores (each run of them ends
// with a store fence); the cache size comes from a CacheSizeQuery, which the inner forms
// (...WithCacheQuery) take as an argument so that tests can supply their own.
#ifndef ZYLCC_SRC_VECTOR_FILL_COPY_H_
#define ZYLCC_SRC_VECTOR_FILL_COPY_H_

#include <cstddef>
#include <cstdint>

#include "vector/cache_size.h"
#include "zylcc/types.h"

namespace zyl {

// Sets every byte of a width x height region (rows dstStep bytes apart, any sign) to value.
// Null dst, then width < 1, then height < 1 fail. A region whose width equals dstStep is one
// contiguous run of width x height bytes.
Status FillImage_8u_C1R(uint8_t value, uint8_t* dst, int32_t dstStep, int32_t width,
                        int32_t height);
Status FillImageWithCacheQuery(CacheSizeQuery query, uint8_t value, uint8_t* dst,
                               int32_t dstStep, int32_t width, int32_t height);

// Writes value into len 32-bit words. Null dst, then len < 1 fail.
Status Fill_32u(uint32_t value, uint32_t* dst, int32_t len);
Status Fill32uWithCacheQuery(CacheSizeQuery query, uint32_t value, uint32_t* dst, int32_t len);

// dst[i] = src[i] - c, and dst[i] = c + src[i]: one binary32 operation per element in the
// caller's floating-point environment; a constant that compares equal to zero copies the bits.
// Null src, null dst, then len < 1 fail.
Status SubConst_32f(const float* src, float c, float* dst, int32_t len);
Status AddConst_32f(const float* src, float c, float* dst, int32_t len);

// Copies len bytes, or len floats bit for bit. Null src, null dst, then len < 1 fail.
Status Copy_8u(const uint8_t* src, uint8_t* dst, int32_t len);
Status Copy_32f(const float* src, float* dst, int32_t len);

// ---- Kernels (no checks; len >= 1) -----------------------------------------------------------

// Sizes at which the large forms begin.
constexpr int64_t kFillImageQueryAbove = 0x80000;   // bytes: the cache query is made above
constexpr int64_t kFillWordsLargeAbove = 0x200000;  // bytes: the large word fill above
constexpr size_t kCopyStringFrom = 32768;           // bytes: string moves from here on

// Fills len bytes from a 16-byte fill vector: a misaligned head gets the whole vector, the
// 16-byte-aligned blocks of 64 bytes get it four times (non-temporally when streaming), the
// rest gets whole vectors and then byte 0 of it. A vector of 16 equal bytes gives a uniform fill.
void FillRowPattern_8u(const uint8_t fill[16], uint8_t* dst, size_t len, bool streaming);
// The large word fill: non-temporal stores when the array is larger than the largest cache and
// dst is 4-byte aligned, else FillKernel_32u. Returns dst.
uint32_t* FillLarge_32u(uint32_t value, uint32_t* dst, size_t len, CacheSizeQuery query);
// Ordinary stores only. Returns dst.
uint32_t* FillKernel_32u(uint32_t value, uint32_t* dst, size_t len);
uint16_t* FillKernel_16u(uint16_t value, uint16_t* dst, size_t len);
uint8_t* FillKernel_8u(uint8_t value, uint8_t* dst, size_t len);
uint8_t* ZeroKernel_8u(uint8_t* dst, size_t len);
// Zero bytes by the processor's byte string store.
void ZeroStringKernel_8u(uint8_t* dst, size_t len);
// Vector moves; each piece is read before it is written. Returns dst.
uint8_t* CopyVectorKernel_8u(const uint8_t* src, uint8_t* dst, size_t len);
// The processor's string moves, in units of 4, 2 or 1 bytes by the pointers' relative alignment.
void CopyStringKernel_8u(const uint8_t* src, uint8_t* dst, size_t len);

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_FILL_COPY_H_
