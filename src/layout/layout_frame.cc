// The row and plane copies of the layout conversions and the cache probe that decides when a
// plane copy streams. The copies run in 16-byte vectors of Highway's static target: they are
// bound by memory, and one width keeps the alignment rules of their stores simple.
#include "layout/layout_frame.h"

#include <cstring>

#include "frame/image.h"
#include "hwy/cache_control.h"
#include "hwy/highway.h"
#include "vector/row_copies.h"

namespace zyl {

const uint8_t CacheDescriptorTable[2 * kCacheDescriptorCount + 1] = {
    0xEC, 0xC3,                                                              // 24 MiB
    0xEB, 0x93,                                                              // 18 MiB
    0x4D, 0x16,                                                              // 16 MiB
    0xEA, 0x34, 0x4C, 0x34,                                                  // 12 MiB
    0xE4, 0x15, 0xDE, 0x15, 0x4B, 0x15, 0x47, 0x15,                          // 8 MiB
    0x4E, 0x33, 0x4A, 0x33,                                                  // 6 MiB
    0xE3, 0x14, 0xDD, 0x14, 0xD8, 0x14, 0x49, 0x14, 0x29, 0x14, 0x46, 0x14,  // 4 MiB
    0x48, 0x32,                                                              // 3 MiB
    0xE2, 0x13, 0xDC, 0x13, 0xD7, 0x13, 0xD2, 0x13, 0x25, 0x13, 0x7D, 0x13,
    0x85, 0x13, 0x45, 0x13,  // 2 MiB
    0xD6, 0x12, 0xD1, 0x12, 0x23, 0x12, 0x87, 0x12, 0x7C, 0x12, 0x78, 0x12,
    0x84, 0x12, 0x44, 0x12,  // 1 MiB
    0xD0, 0x11, 0x22, 0x11, 0x7B, 0x11, 0x80, 0x11, 0x86, 0x11, 0x3E, 0x11,
    0x7F, 0x11, 0x83, 0x11, 0x43, 0x11,  // 512 KiB
    0x00};

int64_t LargestCacheSizeWith(CpuidFunction cpuid) {
  // The table lists the descriptors of one maker: "GenuineIntel" in EBX, EDX, ECX.
  const CpuidResult vendor = cpuid(0, 0);
  if (vendor.ebx != 0x756E6547 || vendor.edx != 0x49656E69 || vendor.ecx != 0x6C65746E) return 0;
  const CpuidResult leaf2 = cpuid(2, 0);
  if ((leaf2.eax & 0xFF) != 1) return 0;
  // Bytes 1..3 of EAX and 0..3 of EBX, ECX, EDX; a word with bit 31 set holds no descriptors.
  uint8_t descriptors[15];
  int count = 0;
  const uint32_t words[4] = {leaf2.eax, leaf2.ebx, leaf2.ecx, leaf2.edx};
  for (int w = 0; w < 4; ++w) {
    if ((words[w] >> 31) != 0) continue;
    for (int b = (w == 0 ? 1 : 0); b < 4; ++b) {
      descriptors[count++] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
  }
  if (count == 0) return 0;
  for (int e = 0; CacheDescriptorTable[2 * e] != 0; ++e) {
    for (int k = 0; k < count; ++k) {
      if (descriptors[k] == CacheDescriptorTable[2 * e]) {
        return CacheSizeOfCode(CacheDescriptorTable[2 * e + 1]);
      }
    }
  }
  return 0;
}

int64_t LargestCacheSize() { return LargestCacheSizeWith(Cpuid); }

// Ordinary copies go through the C library's memcpy, the fastest copy of cached bytes on each
// platform; non-temporal blocks through the streaming row copy, which fences after them.
void CopyRow_8u(const uint8_t* src, uint8_t* dst, int32_t len, int32_t streaming) {
  if (CopyRowStreams(src, dst, len, streaming)) {
    CopyRowStreaming_8u(src, dst, static_cast<size_t>(len), true);
  } else if (len > 0) {
    std::memcpy(dst, src, static_cast<size_t>(len));
  }
}

PlaneCopyPlan PlanPlaneCopy(int srcStep, int dstStep, int width, int height, CacheProbe probe) {
  const int64_t total = static_cast<int64_t>(width) * height;
  // A region of more than 2^31 bytes exceeds any cache: streamed row by row, without a probe.
  if (total > INT32_MAX) return {width, height, false, false, true};
  PlaneCopyPlan plan{width, height, false, false, false};
  if (width == srcStep && width == dstStep) plan = {total, 1, true, false, false};
  if (plan.rowLength >= 64 && total > 0x20000) {
    plan.probed = true;
    const int64_t cache = probe();
    // The cache size is halved as an unsigned 32-bit value.
    if (cache > 0 && total > static_cast<int64_t>(static_cast<uint32_t>(cache) >> 1)) {
      plan.streaming = true;
    }
  }
  return plan;
}

namespace {

namespace hn = hwy::HWY_NAMESPACE;

// One row with non-temporal stores: single bytes up to a 64-byte aligned destination, 64-byte
// blocks, then the last bytes one at a time. The caller fences after its last row.
void StreamRow(const uint8_t* src, uint8_t* dst, int64_t len) {
  const hn::FixedTag<uint8_t, 16> d;
  while (len > 0 && (reinterpret_cast<uintptr_t>(dst) & 63) != 0) {
    *dst++ = *src++;
    --len;
  }
  for (; len >= 64; len -= 64, src += 64, dst += 64) {
    for (int k = 0; k < 64; k += 16) hn::Stream(hn::LoadU(d, src + k), d, dst + k);
  }
  for (; len > 0; --len) *dst++ = *src++;
}

}  // namespace

void CopyPlaneKernelWith_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                            int height, CacheProbe probe) {
  const PlaneCopyPlan plan = PlanPlaneCopy(srcStep, dstStep, width, height, probe);
  for (int y = 0; y < plan.rows; ++y) {
    const uint8_t* from = RowAt(src, srcStep, y);
    uint8_t* to = RowAt(dst, dstStep, y);
    if (plan.streaming) {
      StreamRow(from, to, plan.rowLength);
    } else {
      std::memcpy(to, from, static_cast<size_t>(plan.rowLength));
    }
  }
  if (plan.streaming) hwy::FlushStream();
}

void CopyPlaneKernel_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                        int height) {
  CopyPlaneKernelWith_8u(src, srcStep, dst, dstStep, width, height, LargestCacheSize);
}

Status CopyPlane_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  CopyPlaneKernel_8u(src, srcStep, dst, dstStep, size.width, size.height);
  return StatusOk;
}

}  // namespace zyl
