// The layout frame: the row copy and its streaming window, the plane copy with its merge, probe
// and streaming plan, the leaf-2 cache probe on described processors, and the region rounding.
#include "layout/layout_frame.h"

#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "support/images.h"

namespace zyl {
namespace {

// ---- CopyRow_8u ----

struct RowCase {
  int32_t len;
  int dstMinusSrc;  // dst = src + this, inside one buffer
  int32_t streaming;
  bool streams;
};

TEST(LayoutCopyRow, StreamingWindow) {
  alignas(64) static uint8_t buffer[4096];
  const RowCase cases[] = {
      {0, 1024, 1, false},   // nothing to copy
      {63, 1024, 1, false},  // pieces only
      {64, 100, 1, false},   // destination 100 bytes ahead: inside 16..320
      {64, 400, 1, true},    // 400 ahead: non-temporal
      {64, 400, 0, false},   // not asked
      {64, 16, 1, false},    // window edges, inclusive
      {64, 320, 1, false},  {64, 336, 1, true},
      {64, -64, 1, true},  // behind the source: (dst - src) mod 65536 is large
  };
  for (const RowCase& c : cases) {
    const uint8_t* src = buffer + 2048;
    EXPECT_EQ(CopyRowStreams(src, src + c.dstMinusSrc, c.len, c.streaming), c.streams)
        << "len " << c.len << " dst - src " << c.dstMinusSrc;
  }
  // A misaligned destination first loses up to 15 bytes to the aligning head: 70 bytes at an
  // address 1 past 16 leave 55, too few for a block.
  EXPECT_FALSE(CopyRowStreams(buffer, buffer + 1024 + 1, 70, 1));
  EXPECT_TRUE(CopyRowStreams(buffer, buffer + 1024 + 15, 70, 1));
}

TEST(LayoutCopyRow, CopiesExactlyTheBytes) {
  std::vector<uint8_t> src(1200), dst(1300), want(1300);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + 11);
  for (const int32_t streaming : {0, 1}) {
    for (int srcOffset = 0; srcOffset < 16; srcOffset += 3) {
      for (int dstOffset = 0; dstOffset < 16; ++dstOffset) {
        for (const int32_t len : {0, 1, 3, 7, 8, 15, 16, 63, 64, 65, 79, 127, 128, 1000}) {
          std::fill(dst.begin(), dst.end(), 0xEE);
          want = dst;
          std::memcpy(want.data() + 64 + dstOffset, src.data() + srcOffset, len);
          CopyRow_8u(src.data() + srcOffset, dst.data() + 64 + dstOffset, len, streaming);
          ASSERT_EQ(dst, want) << "len " << len << " offsets " << srcOffset << ", " << dstOffset;
        }
      }
    }
  }
}

// ---- CopyPlaneKernel_8u ----

int g_probeCalls = 0;
int64_t NoCache() {
  ++g_probeCalls;
  return 0;
}
int64_t Cache4MiB() {
  ++g_probeCalls;
  return int64_t{4} << 20;
}
int64_t TinyCache() {
  ++g_probeCalls;
  return 2;
}

TEST(LayoutCopyPlane, Plans) {
  struct Case {
    int srcStep, dstStep, width, height;
    CacheProbe probe;
    PlaneCopyPlan want;
  };
  const Case cases[] = {
      // Rows without gaps are one row; 1 MiB with a 4 MiB cache does not stream.
      {1024, 1024, 1024, 1024, Cache4MiB, {1024 * 1024, 1, true, true, false}},
      // 3 MiB exceeds half of 4 MiB.
      {2048, 2048, 2048, 1536, Cache4MiB, {2048 * 1536, 1, true, true, true}},
      // The same rows with gaps: row by row, the probe still runs on the total.
      {2100, 2048, 2048, 1536, Cache4MiB, {2048, 1536, false, true, true}},
      // Rows of 63 bytes never stream, whatever the height.
      {64, 64, 63, 1 << 20, TinyCache, {63, 1 << 20, false, false, false}},
      // A total of exactly 131072 bytes does not reach the probe.
      {4096, 4096, 4096, 32, TinyCache, {4096 * 32, 1, true, false, false}},
      {4096, 4096, 4096, 33, TinyCache, {4096 * 33, 1, true, true, true}},
      // No cache found: ordinary stores.
      {4096, 4096, 4096, 4096, NoCache, {4096 * 4096, 1, true, true, false}},
      // A product beyond 32 bits streams row by row without a probe.
      {65536, 65536, 65536, 65536, TinyCache, {65536, 65536, false, false, true}},
  };
  for (const Case& c : cases) {
    g_probeCalls = 0;
    const PlaneCopyPlan p = PlanPlaneCopy(c.srcStep, c.dstStep, c.width, c.height, c.probe);
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " steps " << c.srcStep << ", " << c.dstStep);
    EXPECT_EQ(p.rowLength, c.want.rowLength);
    EXPECT_EQ(p.rows, c.want.rows);
    EXPECT_EQ(p.merged, c.want.merged);
    EXPECT_EQ(p.probed, c.want.probed);
    EXPECT_EQ(p.streaming, c.want.streaming);
    EXPECT_EQ(g_probeCalls, c.want.probed ? 1 : 0);
  }
}

// Merged, row-by-row, streaming and ordinary copies give the same bytes and touch nothing
// outside the region rows.
TEST(LayoutCopyPlane, EveryPlanCopiesTheSameBytes) {
  for (const CacheProbe probe : {NoCache, TinyCache}) {
    // (width, height, gap, destination lead): rows without gaps merge; a lead moves the
    // destination off the 64-byte alignment that the streaming blocks start from.
    for (const auto& [w, h, gap, lead] :
         {std::tuple{300, 500, 0, 0}, std::tuple{300, 500, 7, 5}, std::tuple{63, 3000, 1, 0},
          std::tuple{1, 5, 0, 0}, std::tuple{129, 1100, 0, 0}, std::tuple{200, 700, 3, 1}}) {
      test::Image src({{w, h}}, {gap, 0}), dst({{w, h}}, {gap, lead});
      src.Fill(static_cast<uint32_t>(w));
      dst.Fill(static_cast<uint32_t>(h));
      dst.Mark();
      CopyPlaneKernelWith_8u(src.First<uint8_t>(), src.step(), dst.First<uint8_t>(), dst.step(), w,
                             h, probe);
      for (int r = 0; r < h; ++r) {
        ASSERT_EQ(std::memcmp(src.plane(0).Row(r), dst.plane(0).Row(r), w), 0) << "row " << r;
      }
      EXPECT_TRUE(dst.OutsideRowsUnchanged());
    }
  }
}

TEST(LayoutCopyPlane, Checks) {
  uint8_t a[16] = {}, b[16] = {};
  EXPECT_EQ(CopyPlane_8u(a, 4, nullptr, 4, {0, 1}), StatusNullPointerError);
  EXPECT_EQ(CopyPlane_8u(nullptr, 4, b, 4, {4, 0}), StatusNullPointerError);
  EXPECT_EQ(CopyPlane_8u(a, 4, b, 4, {4, 0}), StatusSizeError);
  EXPECT_EQ(CopyPlane_8u(a, 4, b, 4, {0, 4}), StatusSizeError);
  for (int i = 0; i < 16; ++i) a[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(CopyPlane_8u(a, 4, b, 4, {3, 4}), StatusOk);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], i % 4 == 3 ? 0 : i + 1) << i;
}

// ---- The leaf-2 cache probe ----

// A described processor: its vendor and leaf-2 registers.
struct Described {
  uint32_t ebx, edx, ecx;  // vendor string words of leaf 0
  CpuidResult leaf2;
};
Described g_cpu;
CpuidResult DescribedCpuid(uint32_t leaf, uint32_t) {
  if (leaf == 0) return {0x16, g_cpu.ebx, g_cpu.ecx, g_cpu.edx};
  if (leaf == 2) return g_cpu.leaf2;
  return {0, 0, 0, 0};
}
constexpr uint32_t kGenu = 0x756E6547, kIneI = 0x49656E69, kNtel = 0x6C65746E;

TEST(LayoutCacheProbe, DescribedProcessors) {
  struct Case {
    Described cpu;
    int64_t size;
  };
  const Case cases[] = {
      // 0x49 (4 MiB) and 0x2C (not listed).
      {{kGenu, kIneI, kNtel, {0x00004901, 0x2C, 0, 0}}, int64_t{4} << 20},
      // 0xEC (24 MiB) wins over 0x49 whatever their places.
      {{kGenu, kIneI, kNtel, {0x00490001, 0, 0xEC, 0}}, int64_t{24} << 20},
      {{kGenu, kIneI, kNtel, {0x00000001, 0, 0, 0x00FF0000}}, 0},  // only 0xFF
      // Another vendor.
      {{0x68747541, 0x69746E65, 0x444D4163, {0x00004901, 0, 0, 0}}, 0},
      // A leaf-2 count other than 1.
      {{kGenu, kIneI, kNtel, {0x00004902, 0, 0, 0}}, 0},
      // Words with bit 31 set hold no descriptors.
      {{kGenu, kIneI, kNtel, {0x80004901, 0x80000049, 0, 0x43}}, 512 << 10},
      // The count byte itself is not a descriptor: 0x01 alone is none.
      {{kGenu, kIneI, kNtel, {0x00000001, 0, 0, 0}}, 0},
      // 0x48, 3 MiB; 0xEB, 18 MiB; 0x43, 512 KiB in EBX byte 3.
      {{kGenu, kIneI, kNtel, {0x00480001, 0, 0, 0}}, int64_t{3} << 20},
      {{kGenu, kIneI, kNtel, {0x00000001, 0, 0xEB, 0}}, int64_t{18} << 20},
      {{kGenu, kIneI, kNtel, {0x00000001, 0x43000000, 0, 0}}, 512 << 10},
  };
  for (const Case& c : cases) {
    g_cpu = c.cpu;
    EXPECT_EQ(LargestCacheSizeWith(DescribedCpuid), c.size)
        << std::hex << c.cpu.leaf2.eax << " " << c.cpu.leaf2.ebx << " " << c.cpu.leaf2.ecx << " "
        << c.cpu.leaf2.edx;
  }
}

TEST(LayoutCacheProbe, TableLayout) {
  EXPECT_EQ(CacheDescriptorTable[0], 0xEC);
  EXPECT_EQ(CacheDescriptorTable[1], 0xC3);
  EXPECT_EQ(CacheDescriptorTable[2], 0xEB);
  EXPECT_EQ(CacheDescriptorTable[3], 0x93);
  EXPECT_EQ(CacheDescriptorTable[84], 0x43);
  EXPECT_EQ(CacheDescriptorTable[85], 0x11);
  EXPECT_EQ(CacheDescriptorTable[86], 0x00);
  // Sizes never grow along the table, and every descriptor is listed once.
  for (int e = 1; e < kCacheDescriptorCount; ++e) {
    EXPECT_LE(CacheSizeOfCode(CacheDescriptorTable[2 * e + 1]),
              CacheSizeOfCode(CacheDescriptorTable[2 * e - 1]));
    for (int f = 0; f < e; ++f) EXPECT_NE(CacheDescriptorTable[2 * e], CacheDescriptorTable[2 * f]);
  }
  EXPECT_EQ(CacheSizeOfCode(0xC3), int64_t{24} << 20);
  EXPECT_EQ(CacheSizeOfCode(0x93), int64_t{18} << 20);
  EXPECT_EQ(CacheSizeOfCode(0x11), 512 << 10);
}

// ---- Streaming thresholds and rounding ----

TEST(LayoutFrame, ThresholdsDoNotOverflow) {
  EXPECT_FALSE(StreamsByArea(590, 590, kLumaRowsStreamArea));     // 348100
  EXPECT_TRUE(StreamsByArea(591, 590, kLumaRowsStreamArea));      // 348690
  EXPECT_TRUE(StreamsByArea(65536, 65536, kLumaRowsStreamArea));  // 2^32: not 0
  alignas(16) static uint8_t row[32];
  EXPECT_FALSE(StreamsPixelOrder(1024, 512, row, 1024));  // exactly 0x80000
  EXPECT_TRUE(StreamsPixelOrder(1024, 513, row, 1024));
  EXPECT_FALSE(StreamsPixelOrder(1024, 513, row + 1, 1024));  // misaligned destination
  EXPECT_FALSE(StreamsPixelOrder(1024, 513, row, 1000));      // misaligned step
  EXPECT_TRUE(StreamsPixelOrder(int64_t{4} * 0x7FFFFFF0, 1 << 20, row, 16));  // no wrap
  EXPECT_FALSE(StreamsPixelOrder(-4096, 1000, row, -4096));                   // bottom-up rows
}

TEST(LayoutFrame, Rounding) {
  EXPECT_EQ(EvenDown(5), 4);
  EXPECT_EQ(Multiple4Down(7), 4);
  const ImageSize r = RoundedSize({7, 7}, 4, 2);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 6);
  EXPECT_EQ(WidthAtLeast({1, -5}, 2), StatusSizeError);
  EXPECT_EQ(WidthAtLeast({2, -5}, 2), StatusOk);
}

}  // namespace
}  // namespace zyl
