// The processor probes and the cache-size query.
#include <cstdint>

#include "gtest/gtest.h"
#include "vector/cache_size.h"
#include "vector/cpu_probes.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace zyl::test {
namespace {

TEST(VectorCpuProbes, AgreeWithTheCompilersFeatureTests) {
  EXPECT_EQ(CpuidAvailable(), 1);
  __builtin_cpu_init();
  EXPECT_EQ(CpuHasMmx(), __builtin_cpu_supports("mmx") ? 1 : 0);
  EXPECT_EQ(CpuHasSse(), __builtin_cpu_supports("sse") ? 1 : 0);
  EXPECT_EQ(CpuHasSse2(), __builtin_cpu_supports("sse2") ? 1 : 0);
  EXPECT_EQ(CpuHasSse3(), __builtin_cpu_supports("sse3") ? 1 : 0);
  EXPECT_EQ(CpuHasSsse3(), __builtin_cpu_supports("ssse3") ? 1 : 0);
  EXPECT_EQ(CpuHasSse41(), __builtin_cpu_supports("sse4.1") ? 1 : 0);
  EXPECT_EQ(CpuHasSse42(), __builtin_cpu_supports("sse4.2") ? 1 : 0);
  // The compiler's AVX test also asks the operating system for the register state.
  EXPECT_EQ(CpuAvxUsable(), __builtin_cpu_supports("avx") ? 1 : 0);
  if (__builtin_cpu_supports("avx512f")) {
    EXPECT_EQ(CpuAvx512StateEnabled(), 1);
  }
  EXPECT_EQ(CpuHasTimeStampCounter(), 1);
#if defined(__x86_64__)
  EXPECT_EQ(CpuLongMode(), 1);
#endif
  EXPECT_GE(CpuCoresPerPackage(), 1);
}

TEST(VectorCpuProbes, RecordMatchesTheProbes) {
  CpuFeatureRecord record;
  record.unused = 12345;
  const uint32_t leaf2 = ReadCpuFeatures(&record);
  EXPECT_EQ(leaf2, Cpuid(2, 0).eax);
  EXPECT_EQ(record.cacheDescriptors0, leaf2);
  EXPECT_EQ(record.unused, 12345);
  EXPECT_EQ(record.sse2, CpuHasSse2());
  EXPECT_EQ(record.sse42, CpuHasSse42());
  EXPECT_EQ(record.movbe, CpuHasMovbe());
  EXPECT_EQ(record.hyperThreading, CpuHasHyperThreading());
  EXPECT_EQ(record.coresPerPackage, CpuCoresPerPackage());
  EXPECT_EQ(record.longMode, CpuLongMode());
  EXPECT_EQ(record.featureWord, Cpuid(1, 0).edx);
}

// A processor of an old kind: highest basic leaf 2, no extended leaves, HTT set with one logical
// processor.
CpuidResult OldProcessor(uint32_t leaf, uint32_t /*subleaf*/) {
  switch (leaf) {
    case 0: return {2, 0, 0, 0};
    case 1: return {0x00000F29, 0x00010000, 0x00000001, 0x1FEBFBFF};
    case 2: return {0x665B5001, 0, 0, 0x007B7040};
    case 4: return {0xFC000121, 0, 0, 0};  // must not be read
    case 0x80000000u: return {0x80000000u, 0, 0, 0};
    default: return {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  }
}

TEST(VectorCpuProbes, RecordOfAnOldProcessor) {
  CpuFeatureRecord r;
  r.unused = -1;
  EXPECT_EQ(ReadCpuFeaturesWith(OldProcessor, &r), 0x665B5001u);
  EXPECT_EQ(r.family, 0xF);
  EXPECT_EQ(r.model, 2);
  EXPECT_EQ(r.stepping, 9);
  EXPECT_EQ(r.coresPerPackage, 1);
  EXPECT_EQ(r.longMode, 0);
  EXPECT_EQ(r.hyperThreading, 0);  // HTT set, but one logical processor per package
  EXPECT_EQ(r.sse3, 1);
  EXPECT_EQ(r.sse2, 1);
  EXPECT_EQ(r.avx, 0);
  EXPECT_EQ(r.cacheDescriptors1, 0x007B7040u);
  EXPECT_EQ(r.unused, -1);
}

TEST(VectorCacheSize, ReportsTheLargestCache) {
  int32_t size = 0;
  ASSERT_EQ(GetMaxCacheSizeB(&size), 0);
  EXPECT_GE(size, 32768);
  const int64_t fromCpu = MaxCacheSizeFromCpuid();
  EXPECT_EQ(size, fromCpu > 0 ? fromCpu : MaxCacheSizeFromSystem());
  EXPECT_NE(GetMaxCacheSizeB(nullptr), 0);
#if !defined(_WIN32) && defined(_SC_LEVEL2_CACHE_SIZE)
  // Whatever the source, no smaller than a level the operating system reports.
  if (fromCpu > 0) {
    EXPECT_GE(fromCpu, sysconf(_SC_LEVEL2_CACHE_SIZE));
  }
#endif
}

}  // namespace
}  // namespace zyl::test
