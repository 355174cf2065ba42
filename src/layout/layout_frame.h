// The layout frame: what every chroma layout conversion of src/layout/ shares.
//
// It offers, as small general pieces:
//  - Region rounding to whole chroma blocks (EvenDown, Multiple4Down, RoundedSize) and the checks
//    the layout exports add to src/frame/checks.h (WidthAtLeast, SizeAtLeast with a height that
//    is not tested), to be written in each export's own order with ZYL_CHECKS.
//  - The streaming decisions as pure functions of the arguments, computed in 64 bits so that no
//    product overflows: StreamsByArea (luma rows by area), StreamsPixelOrder (a pixel-order
//    destination by its steps times the height, 16-byte aligned), CopyRowStreams (the row copy's
//    window test) and PlanPlaneCopy (the plane copy's merge, probe and streaming choice).
//  - The cache probe of the plane copy: CacheDescriptorTable and LargestCacheSizeWith (CPUID
//    leaves 0 and 2 through an injectable CPUID function; LargestCacheSize uses the processor's).
//  - The copies: CopyRow_8u (one row, non-temporal stores when asked and the window allows, a
//    store fence after them) and CopyPlane_8u / CopyPlaneKernel_8u (a region between two planes).
//  - The byte-order toolkit of the 4:2:2 layouts: Order422 names a pixel-order byte order and
//    GroupBytes gives where each sample of a pixel pair lies in its 4-byte group; PairSamples
//    with ReadGroup/WriteGroup/SwapChroma are the scalar rules (split, interleave, swap chroma).
//    The vector forms of the same (groups, luma pairs, chroma pairs, the pair-row driver and the
//    store that may stream) are in layout/layout_frame-inl.h, included per target.
// Nothing here keeps state; every function is reentrant.
#ifndef ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_H_
#define ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_H_

#include <climits>
#include <cstddef>
#include <cstdint>

#include "frame/checks.h"
#include "vector/cpu_probes.h"
#include "zylcc/types.h"

namespace zyl {

// ---- Region rounding -------------------------------------------------------------------------

// w & ~1 and w & ~3: the region rounded down to whole 2- and 4-pixel chroma blocks.
constexpr int EvenDown(int v) { return v & ~1; }
constexpr int Multiple4Down(int v) { return v & ~3; }

// The size rounded down to multiples of the block (block sides 1, 2, 4 or 8).
constexpr ImageSize RoundedSize(ImageSize s, int blockWidth, int blockHeight) {
  return {s.width & ~(blockWidth - 1), s.height & ~(blockHeight - 1)};
}

// Calls kernel(args..., w', h') with the region rounded down to whole blocks and returns
// StatusOk: the last step of the layout exports whose kernels end with the size.
template <class Kernel, class... Args>
inline Status ConvertRounded(ImageSize size, int blockWidth, int blockHeight, Kernel kernel,
                             Args... args) {
  const ImageSize r = RoundedSize(size, blockWidth, blockHeight);
  kernel(args..., r.width, r.height);
  return StatusOk;
}

// ---- Checks ------------------------------------------------------------------------------------

// StatusSizeError if the width is below its minimum; the height is not tested (a height below 1
// then converts nothing).
constexpr Status WidthAtLeast(ImageSize size, int minWidth) {
  return size.width < minWidth ? StatusSizeError : StatusOk;
}

// ---- Streaming decisions -----------------------------------------------------------------------

// Areas and step sums compared with the thresholds in 64 bits: a product that would overflow 32
// bits is large, not negative.
constexpr int64_t kLumaRowsStreamArea = 348602;     // 0x551BA bytes of luma
constexpr int64_t kPixelOrderStreamBytes = 524288;  // 0x80000 bytes of rows

// Luma rows are copied with streaming stores when w' x h' exceeds the threshold.
constexpr bool StreamsByArea(int width, int height, int64_t threshold) {
  return static_cast<int64_t>(width) * height > threshold;
}

// A pixel-order destination is written with streaming stores when the sum of the call's row steps
// times the height exceeds the threshold and both dst and dstStep are multiples of 16.
inline bool StreamsPixelOrder(int64_t stepSum, int height, const void* dst, int dstStep,
                              int64_t threshold = kPixelOrderStreamBytes) {
  return stepSum * height > threshold && (reinterpret_cast<uintptr_t>(dst) & 15) == 0 &&
         (dstStep & 15) == 0;
}

// Whether CopyRow_8u writes its 64-byte blocks with non-temporal stores: only rows that still
// hold a block after the destination has been brought to 16-byte alignment, only when asked,
// and not when the destination lies 16 to 320 bytes ahead of the source modulo 65536 (the
// stores would then overtake loads of the same lines).
inline bool CopyRowStreams(const uint8_t* src, const uint8_t* dst, int32_t len, int32_t streaming) {
  if (len < 64) return false;
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(dst) & 15;
  if (misalign != 0) len -= static_cast<int32_t>(16 - misalign);
  if (len < 64 || streaming == 0) return false;
  const uintptr_t ahead =
      (reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src)) & 0xFFFF;
  return !(ahead >= 16 && ahead <= 320);
}

// ---- Cache probe -------------------------------------------------------------------------------

// Pairs (leaf-2 descriptor byte, size code), largest cache first, then a 0 terminator; a size
// code c stands for (c >> 4) << ((c & 15) + 18) bytes.
constexpr int kCacheDescriptorCount = 43;
extern const uint8_t CacheDescriptorTable[2 * kCacheDescriptorCount + 1];

// The size in bytes of a descriptor table size code.
constexpr int64_t CacheSizeOfCode(uint8_t code) {
  return static_cast<int64_t>(code >> 4) << ((code & 15) + 18);
}

// The largest cache that the table recognises among the processor's leaf-2 descriptors, or 0
// (none) for another vendor, a leaf-2 count other than 1, no valid descriptor word, or no listed
// descriptor. Runs CPUID afresh on every call.
int64_t LargestCacheSizeWith(CpuidFunction cpuid);
int64_t LargestCacheSize();

// ---- Copies ------------------------------------------------------------------------------------

// Copies len >= 0 bytes between rows that do not overlap; streaming non-zero asks for
// non-temporal stores, which CopyRowStreams grants or refuses. A store fence follows the last
// non-temporal block.
void CopyRow_8u(const uint8_t* src, uint8_t* dst, int32_t len, int32_t streaming);

// How CopyPlaneKernel_8u copies a width x height region: rowLength bytes in each of `rows` rows
// (one row of width x height bytes when the rows follow one another without gaps), with
// streaming stores or not, and whether it ran the cache probe.
struct PlaneCopyPlan {
  int64_t rowLength;
  int rows;
  bool merged;
  bool probed;
  bool streaming;
};
using CacheProbe = int64_t (*)();
PlaneCopyPlan PlanPlaneCopy(int srcStep, int dstStep, int width, int height, CacheProbe probe);

// The copy itself (positive sizes, checked by the caller), with a probe of the caller's choice
// (tests), or the processor's.
void CopyPlaneKernelWith_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                            int height, CacheProbe probe);
void CopyPlaneKernel_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                        int height);

// StatusNullPointerError for a null src or dst, then StatusSizeError for a width or height
// below 1, else the copy and StatusOk.
Status CopyPlane_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize size);

// ---- Byte orders of 4:2:2 pixel order ----------------------------------------------------------

// YCbCr422: Y0 Cb Y1 Cr; YCrCb422: Y0 Cr Y1 Cb; CbYCr422: Cb Y0 Cr Y1.
enum class Order422 { kYCbCr, kYCrCb, kCbYCr };

// The byte of a 4-byte group that holds each sample of the pixel pair.
struct GroupBytes {
  int y0, cb, y1, cr;
};
constexpr GroupBytes BytesOf(Order422 o) {
  return o == Order422::kYCbCr   ? GroupBytes{0, 1, 2, 3}
         : o == Order422::kYCrCb ? GroupBytes{0, 3, 2, 1}
                                 : GroupBytes{1, 0, 3, 2};
}

// The four samples of one pixel pair.
struct PairSamples {
  uint8_t y0, y1, cb, cr;
};

template <Order422 kOrder>
inline PairSamples ReadGroup(const uint8_t* group) {
  constexpr GroupBytes b = BytesOf(kOrder);
  return {group[b.y0], group[b.y1], group[b.cb], group[b.cr]};
}

template <Order422 kOrder>
inline void WriteGroup(uint8_t* group, PairSamples s) {
  constexpr GroupBytes b = BytesOf(kOrder);
  group[b.y0] = s.y0;
  group[b.y1] = s.y1;
  group[b.cb] = s.cb;
  group[b.cr] = s.cr;
}

// The pair with its two chroma samples exchanged (the swapChroma of the shared kernels).
constexpr PairSamples SwapChroma(PairSamples s) { return {s.y0, s.y1, s.cr, s.cb}; }

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_H_
