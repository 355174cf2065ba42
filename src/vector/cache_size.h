// The size of the largest processor cache, which decides when the large fills write with
// non-temporal stores. The query is the library's own small platform layer: the processor's
// deterministic cache-parameter leaves (CPUID leaf 4 on Intel, leaf 0x8000001D on AMD), with
// the operating system's cache sizes (sysconf) where the processor does not tell.
//
// The fills take the query as an argument of their inner form, so a test can hand them a query
// of its own (a cache of a chosen size, a failing query) and count the calls.
#ifndef ZYLCC_SRC_VECTOR_CACHE_SIZE_H_
#define ZYLCC_SRC_VECTOR_CACHE_SIZE_H_

#include <cstdint>

namespace zyl {

// Status 0 and *pSize = the largest cache's size in bytes on success; any other status is a
// failed query, and *pSize is then left as it was.
using CacheSizeQuery = int32_t (*)(int32_t* pSize);

// The query of this machine.
int32_t GetMaxCacheSizeB(int32_t* pSize);

// The parts of the query, for tests: the largest cache that the processor's leaves describe, and
// the largest that the operating system reports; 0 when the source tells nothing.
int64_t MaxCacheSizeFromCpuid();
int64_t MaxCacheSizeFromSystem();

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_CACHE_SIZE_H_
