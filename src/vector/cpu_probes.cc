// Processor probes: CPUID through the compiler's <cpuid.h>, the flags register and XGETBV through
// inline assembly.
#include "vector/cpu_probes.h"

#include <cpuid.h>

namespace zyl {
namespace {

inline int32_t Bit(uint32_t word, int bit) { return static_cast<int32_t>((word >> bit) & 1); }

// The HTT flag alone does not count: the logical processor count in EBX bits 16-23 must also
// exceed 1, so a set flag with a count of 1 gives 0.
int32_t HyperThreadingOf(const CpuidResult& leaf1) {
  return Bit(leaf1.edx, 28) != 0 && ((leaf1.ebx >> 16) & 0xFF) > 1 ? 1 : 0;
}

int32_t LongModeWith(CpuidFunction cpuid) {
  // The highest extended leaf is asked for first, because CPUID does not fault on a leaf it lacks
  // but returns unrelated data, whose bit 29 would mean nothing.
  if (cpuid(0x80000000u, 0).eax < 0x80000001u) return 0;
  return Bit(cpuid(0x80000001u, 0).edx, 29);
}

int32_t CoresPerPackageWith(CpuidFunction cpuid) {
  // The signed comparison also sends a highest leaf of 0x80000000 or more to the answer 1.
  if (static_cast<int32_t>(cpuid(0, 0).eax) < 4) return 1;
  // The field is stored minus one: EAX = 0x1C000000 shifts down to 7 and gives 8.
  return static_cast<int32_t>(cpuid(4, 0).eax >> 26) + 1;
}

CpuidResult Leaf1() { return Cpuid(1, 0); }

}  // namespace

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult r;
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

uint64_t ReadXcr0() {
  uint32_t lo, hi;
  // XGETBV raises an invalid-opcode fault unless the operating system has enabled XSAVE, so
  // callers test OSXSAVE first.
  __asm__ __volatile__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

int32_t CpuidAvailable() {
  uintptr_t before, after;
#if defined(__x86_64__)
  // Below the red zone, which the compiler may be using, before touching the stack.
  __asm__ __volatile__(
      "sub $128, %%rsp\n\t"
      "pushfq\n\tpop %0\n\tmov %0, %1\n\txor $0x200000, %0\n\tpush %0\n\tpopfq\n\t"
      "pushfq\n\tpop %0\n\tpush %1\n\tpopfq\n\t"
      "add $128, %%rsp"
      : "=&r"(after), "=&r"(before)
      :
      : "cc", "memory");
#else
  // The original flags stay in `before` and are pushed back last, so the flipped ID bit does not
  // outlive the probe.
  __asm__ __volatile__(
      "pushfl\n\tpop %0\n\tmov %0, %1\n\txor $0x200000, %0\n\tpush %0\n\tpopfl\n\t"
      "pushfl\n\tpop %0\n\tpush %1\n\tpopfl"
      : "=&r"(after), "=&r"(before)
      :
      : "cc", "memory");
#endif
  return ((after ^ before) & 0x200000) != 0 ? 1 : 0;
}

uint32_t ReadCpuFeaturesWith(CpuidFunction cpuid, CpuFeatureRecord* r) {
  const CpuidResult l1 = cpuid(1, 0);
  // Family and model stay raw, not merged with their extended fields: EAX = 0x000906EA gives
  // family 6, model 14, stepping 10 and extendedModel 9.
  r->family = static_cast<int32_t>((l1.eax >> 8) & 0xF);
  r->stepping = static_cast<int32_t>(l1.eax & 0xF);
  r->model = static_cast<int32_t>((l1.eax >> 4) & 0xF);
  r->processorType = static_cast<int32_t>((l1.eax >> 12) & 0x3);
  r->featureWord = l1.edx;
  r->mmx = Bit(l1.edx, 23);
  r->sse = Bit(l1.edx, 25);
  r->sse2 = Bit(l1.edx, 26);
  r->hyperThreading = HyperThreadingOf(l1);
  r->sse3 = Bit(l1.ecx, 0);
  r->ssse3 = Bit(l1.ecx, 9);
  r->sse41 = Bit(l1.ecx, 19);
  r->sse42 = Bit(l1.ecx, 20);
  r->extendedFamily = static_cast<int32_t>((l1.eax >> 20) & 0xFF);
  r->extendedModel = static_cast<int32_t>((l1.eax >> 16) & 0xF);
  r->movbe = Bit(l1.ecx, 22);
  r->avx = Bit(l1.ecx, 28);
  r->osxsave = Bit(l1.ecx, 27);
  r->longMode = LongModeWith(cpuid);
  r->coresPerPackage = CoresPerPackageWith(cpuid);
  const CpuidResult l2 = cpuid(2, 0);
  r->cacheDescriptors0 = l2.eax;
  r->cacheDescriptors1 = l2.edx;
  // The result is register data, not a status.
  return l2.eax;
}

uint32_t ReadCpuFeatures(CpuFeatureRecord* record) { return ReadCpuFeaturesWith(Cpuid, record); }

int32_t CpuHasTimeStampCounter() { return Bit(Leaf1().edx, 4); }
int32_t CpuHasMmx() { return Bit(Leaf1().edx, 23); }
int32_t CpuHasSse() { return Bit(Leaf1().edx, 25); }
int32_t CpuHasSse2() { return Bit(Leaf1().edx, 26); }
int32_t CpuHasHyperThreading() { return HyperThreadingOf(Leaf1()); }
int32_t CpuHasSse3() { return Bit(Leaf1().ecx, 0); }
int32_t CpuHasSsse3() { return Bit(Leaf1().ecx, 9); }
int32_t CpuHasSse41() { return Bit(Leaf1().ecx, 19); }
int32_t CpuHasSse42() { return Bit(Leaf1().ecx, 20); }
int32_t CpuHasMovbe() { return Bit(Leaf1().ecx, 22); }

int32_t CpuAvxUsable() {
  const CpuidResult l1 = Leaf1();
  // This test must come before ReadXcr0, which would fault without OSXSAVE.
  if (!Bit(l1.ecx, 27) || !Bit(l1.ecx, 28)) return 0;
  // Both state bits are needed: XCR0 = 0x3 (x87 and SSE) gives 0, 0x7 gives 1.
  return (ReadXcr0() & 0x6) == 0x6 ? 1 : 0;
}

int32_t CpuAvx512StateEnabled() {
  if (!Bit(Leaf1().ecx, 27)) return 0;
  // Bits 5-7 must all be set, so 0xE7 gives 1 and 0x7 gives 0; the SSE and AVX bits are not looked
  // at.
  return (ReadXcr0() & 0xE0) == 0xE0 ? 1 : 0;
}

int32_t CpuCoresPerPackage() { return CoresPerPackageWith(Cpuid); }
int32_t CpuLongMode() { return LongModeWith(Cpuid); }

}  // namespace zyl
