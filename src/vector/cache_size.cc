// Cache size from the processor's cache leaves, or from the operating system.
#include "vector/cache_size.h"

#include <cpuid.h>

#include <algorithm>
#include <climits>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace zyl {
namespace {

// Walks a deterministic cache-parameter leaf (leaf 4 and leaf 0x8000001D share the layout):
// sub-leaf k describes one cache until its type field (EAX bits 0-4) is 0; its size is
// ways x partitions x line size x sets, each field stored minus one.
int64_t LargestCacheOfLeaf(unsigned leaf) {
  int64_t largest = 0;
  for (unsigned subleaf = 0; subleaf < 16; ++subleaf) {
    unsigned eax, ebx, ecx, edx;
    __cpuid_count(leaf, subleaf, eax, ebx, ecx, edx);
    if ((eax & 0x1F) == 0) break;
    const int64_t ways = ((ebx >> 22) & 0x3FF) + 1;
    const int64_t partitions = ((ebx >> 12) & 0x3FF) + 1;
    const int64_t lineSize = (ebx & 0xFFF) + 1;
    const int64_t sets = static_cast<int64_t>(ecx) + 1;
    largest = std::max(largest, ways * partitions * lineSize * sets);
  }
  return largest;
}

}  // namespace

int64_t MaxCacheSizeFromCpuid() {
  const unsigned maxBasic = __get_cpuid_max(0, nullptr);
  if (maxBasic == 0) return 0;
  unsigned eax, ebx, ecx, edx;
  __cpuid(0, eax, ebx, ecx, edx);
  // "GenuineIntel": leaf 4.
  if (ebx == 0x756E6547 && edx == 0x49656E69 && ecx == 0x6C65746E) {
    return maxBasic >= 4 ? LargestCacheOfLeaf(4) : 0;
  }
  // "AuthenticAMD" and "HygonGenuine": leaf 0x8000001D when the topology extensions exist
  // (leaf 0x80000001, ECX bit 22).
  const unsigned maxExtended = __get_cpuid_max(0x80000000, nullptr);
  if (maxExtended >= 0x8000001D) {
    __cpuid(0x80000001, eax, ebx, ecx, edx);
    if ((ecx >> 22) & 1) return LargestCacheOfLeaf(0x8000001D);
  }
  return 0;
}

int64_t MaxCacheSizeFromSystem() {
#if defined(_WIN32) || !defined(_SC_LEVEL1_DCACHE_SIZE)
  return 0;
#else
  int64_t largest = 0;
  for (const int name : {_SC_LEVEL1_DCACHE_SIZE, _SC_LEVEL2_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE,
                         _SC_LEVEL4_CACHE_SIZE}) {
    largest = std::max<int64_t>(largest, sysconf(name));
  }
  return largest;
#endif
}

int32_t GetMaxCacheSizeB(int32_t* pSize) {
  if (pSize == nullptr) return -1;
  int64_t size = MaxCacheSizeFromCpuid();
  if (size <= 0) size = MaxCacheSizeFromSystem();
  if (size <= 0) return -1;
  *pSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
  return 0;
}

}  // namespace zyl
