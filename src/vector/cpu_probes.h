// Processor probes without callers in the library: whether CPUID exists, single feature flags,
// and a record of the identification and feature leaves. The record's builder takes the CPUID
// function as an argument, so that tests can describe a processor of their own.
#ifndef ZYLCC_SRC_VECTOR_CPU_PROBES_H_
#define ZYLCC_SRC_VECTOR_CPU_PROBES_H_

#include <cstdint>

namespace zyl {

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};
using CpuidFunction = CpuidResult (*)(uint32_t leaf, uint32_t subleaf);

// The processor's CPUID, and XGETBV with ECX = 0 (only where CPUID leaf 1 reports OSXSAVE).
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf);
uint64_t ReadXcr0();

// 1 when the ID flag (bit 21) of the flags register can be changed, i.e. CPUID exists.
int32_t CpuidAvailable();

// Fields in this order; a flag is 0 or 1.
struct CpuFeatureRecord {
  int32_t family;          // leaf 1 EAX bits 8-11
  int32_t stepping;        // leaf 1 EAX bits 0-3
  int32_t model;           // leaf 1 EAX bits 4-7
  int32_t processorType;   // leaf 1 EAX bits 12-13
  uint32_t featureWord;    // leaf 1 EDX
  uint32_t cacheDescriptors0;  // leaf 2 EAX
  uint32_t cacheDescriptors1;  // leaf 2 EDX
  int32_t mmx;
  int32_t unused;          // left as it was
  int32_t sse;
  int32_t sse2;
  int32_t hyperThreading;  // HTT and more than one logical processor per package
  int32_t sse3;
  int32_t longMode;        // leaf 0x80000001 EDX bit 29; 0 without that leaf
  int32_t ssse3;
  int32_t coresPerPackage;  // leaf 4 EAX bits 26-31 plus 1; 1 without leaf 4
  int32_t sse41;
  int32_t sse42;
  int32_t extendedFamily;  // leaf 1 EAX bits 20-27
  int32_t extendedModel;   // leaf 1 EAX bits 16-19
  int32_t movbe;
  int32_t avx;
  int32_t osxsave;
};

// Fills the record from leaves 1, 0x80000000 (and 0x80000001), 0 (and 4), 2; returns leaf 2 EAX.
uint32_t ReadCpuFeatures(CpuFeatureRecord* record);
uint32_t ReadCpuFeaturesWith(CpuidFunction cpuid, CpuFeatureRecord* record);

// Single probes, each running CPUID itself.
int32_t CpuHasTimeStampCounter();
int32_t CpuHasMmx();
int32_t CpuHasSse();
int32_t CpuHasSse2();
int32_t CpuHasHyperThreading();
int32_t CpuHasSse3();
int32_t CpuHasSsse3();
int32_t CpuHasSse41();
int32_t CpuHasSse42();
int32_t CpuHasMovbe();
// OSXSAVE and AVX set, and the operating system saves the SSE and AVX register state.
int32_t CpuAvxUsable();
// OSXSAVE set and the operating system saves the AVX-512 state (opmask, upper halves of
// ZMM0-15, ZMM16-31); no CPUID feature bit is tested.
int32_t CpuAvx512StateEnabled();
int32_t CpuCoresPerPackage();
int32_t CpuLongMode();

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_CPU_PROBES_H_
