// 12-bit packing and unpacking: the worked examples, Pack then Unpack exact for every 12-bit value
// at every position and width, Unpack then Pack giving the packed bytes back, rows that end on a
// protected page (each direction reads and writes exactly its row lengths), on every target;
// the order of checks; the guarded sweep.
//
// The reference packing is written here from the byte layout; it shares no code with the
// library.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

int PackedBytes(int w) { return 3 * (w / 2) + 2 * (w % 2); }

// The packed row of samples s, from the byte layout.
std::vector<uint8_t> ReferencePack(const std::vector<uint16_t>& s) {
  std::vector<uint8_t> out;
  const int w = static_cast<int>(s.size());
  for (int k = 0; 2 * k + 1 < w; ++k) {
    const unsigned a = s[2 * k] & 0xFFF, b = s[2 * k + 1] & 0xFFF;
    out.push_back(static_cast<uint8_t>(a >> 4));                      // a bits 11..4
    out.push_back(static_cast<uint8_t>(((a & 0xF) << 4) | (b >> 8)));  // a bits 3..0, b 11..8
    out.push_back(static_cast<uint8_t>(b & 0xFF));                     // b bits 7..0
  }
  if (w % 2) {
    const unsigned a = s[w - 1] & 0xFFF;
    out.push_back(static_cast<uint8_t>(a >> 4));
    out.push_back(static_cast<uint8_t>((a & 0xF) << 4));
  }
  return out;
}

// One-row images in guarded planes: the sample row (2·w bytes) and the packed row.
struct Rows {
  Image samples, packed;
  Rows(int w, int h, const Geometry& g)
      : samples({{2 * w, h}}, g, 2), packed({{PackedBytes(w), h}}, g) {}
};

std::vector<uint16_t> SampleRow(const Image& img, int y, int w) {
  std::vector<uint16_t> s(w);
  std::memcpy(s.data(), img.plane(0).Row(y), 2 * static_cast<std::size_t>(w));
  return s;
}
std::vector<uint8_t> PackedRow(const Image& img, int y, int w) {
  const uint8_t* p = img.plane(0).Row(y);
  return std::vector<uint8_t>(p, p + PackedBytes(w));
}

TEST(Pack12, WorkedExamples) {
  struct Case {
    std::vector<uint16_t> samples;
    std::vector<uint8_t> packed;
  };
  const std::vector<Case> cases = {
      {{0xABC, 0x123}, {0xAB, 0xC1, 0x23}},
      {{0x001, 0xFFF, 0x800}, {0x00, 0x1F, 0xFF, 0x80, 0x00}},
      {{0xFABC, 0xF123}, {0xAB, 0xC1, 0x23}},  // bits 12..15 are ignored
      {{0x7FFF}, {0xFF, 0xF0}},
  };
  for (const auto& c : cases) {
    const int w = static_cast<int>(c.samples.size());
    std::vector<uint8_t> out(c.packed.size());
    ASSERT_EQ(zyliPack_16u12u_C1R(c.samples.data(), 2 * w, out.data(), 8, {w, 1}), StatusOk);
    EXPECT_EQ(out, c.packed);
  }
  // Unpack ignores the low half-byte of an odd row's last byte.
  const uint8_t in[5] = {0x00, 0x1F, 0xFF, 0x80, 0x0F};
  uint16_t out[3] = {};
  ASSERT_EQ(zyliUnpack_12u16u_C1R(in, 5, out, 6, {3, 1}), StatusOk);
  EXPECT_EQ(std::vector<uint16_t>(out, out + 3), (std::vector<uint16_t>{0x001, 0xFFF, 0x800}));
}

// Pack against the reference, and Unpack of the result: every sample back with bits 12..15
// cleared; rows flush against protected pages, odd and even leads, every width up to 70 and a
// few long ones; every target.
TEST(Pack12, RoundTripAtEveryWidth) {
  std::mt19937 rng(12);
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (const int w : {255, 256, 4096, 4097}) widths.push_back(w);
  ForEachTarget([&](int64_t) {
    for (const int w : widths) {
      for (const Geometry& g : {Geometry{}, Geometry{3, 1, false, Flush::kStart}}) {
        SCOPED_TRACE("width " + std::to_string(w) + " " + Describe(g));
        const int h = 2;
        Rows rows(w, h, g);
        rows.samples.Fill(rng());
        // Long rows hold every 12-bit value once, each with random high bits.
        if (w >= 4096) {
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < 4096; ++x) {
              const uint16_t v = static_cast<uint16_t>((rng() & 0xF000) | ((x * 1999 + y) & 0xFFF));
              std::memcpy(rows.samples.plane(0).Row(y) + 2 * x, &v, 2);
            }
          }
        }
        rows.packed.Fill(rng());
        rows.samples.Mark();
        rows.packed.Mark();
        ASSERT_EQ(zyliPack_16u12u_C1R(rows.samples.First<const uint16_t>(), rows.samples.step(),
                                      rows.packed.First<uint8_t>(), rows.packed.step(), {w, h}),
                  StatusOk);
        EXPECT_TRUE(rows.samples.Unchanged());
        EXPECT_TRUE(rows.packed.OutsideRowsUnchanged());
        for (int y = 0; y < h; ++y) {
          ASSERT_EQ(PackedRow(rows.packed, y, w), ReferencePack(SampleRow(rows.samples, y, w)))
              << "row " << y;
        }
        Rows back(w, h, g);
        back.samples.Fill(rng());
        back.samples.Mark();
        ASSERT_EQ(zyliUnpack_12u16u_C1R(rows.packed.First<const uint8_t>(), rows.packed.step(),
                                        back.samples.First<uint16_t>(), back.samples.step(),
                                        {w, h}),
                  StatusOk);
        EXPECT_TRUE(back.samples.OutsideRowsUnchanged());
        for (int y = 0; y < h; ++y) {
          std::vector<uint16_t> want = SampleRow(rows.samples, y, w);
          for (auto& v : want) v &= 0xFFF;
          ASSERT_EQ(SampleRow(back.samples, y, w), want) << "row " << y;
        }
      }
    }
  });
}

// Unpack then Pack gives the packed bytes back, except the low half-byte of an odd row's last
// byte, which becomes 0.
TEST(Pack12, UnpackThenPackKeepsTheBytes) {
  std::mt19937 rng(21);
  ForEachTarget([&](int64_t) {
    for (int w = 1; w <= 40; ++w) {
      std::vector<uint8_t> packed(PackedBytes(w)), again(PackedBytes(w));
      for (auto& b : packed) b = static_cast<uint8_t>(rng());
      std::vector<uint16_t> samples(w);
      ASSERT_EQ(zyliUnpack_12u16u_C1R(packed.data(), PackedBytes(w), samples.data(), 2 * w, {w, 1}),
                StatusOk);
      for (const uint16_t s : samples) ASSERT_LE(s, 0xFFF);
      ASSERT_EQ(zyliPack_16u12u_C1R(samples.data(), 2 * w, again.data(), PackedBytes(w), {w, 1}),
                StatusOk);
      if (w % 2) packed.back() &= 0xF0;
      EXPECT_EQ(again, packed) << "width " << w;
    }
  });
}

TEST(Pack12Checks, OrderOfChecks) {
  struct Case {
    Change change;
    Status expected;
  };
  const std::vector<Case> cases = {
      {Change().NullSrc().Width(0), StatusNullPointerError},
      {Change().NullDst().Width(0), StatusNullPointerError},
      {Change().Width(0).SrcStep(-1), StatusSizeError},
      {Change().Height(0), StatusSizeError},
      {Change().SrcStep(0), StatusStepError},
      {Change().DstStep(-6), StatusStepError},
      {Change(), StatusOk},
  };
  for (const bool pack : {true, false}) {
    for (const auto& c : cases) {
      Rows rows(4, 2, {});
      Image& src = pack ? rows.samples : rows.packed;
      Image& dst = pack ? rows.packed : rows.samples;
      ExpectCheck(
          src, dst,
          [&](const CallArgs& a) {
            return pack ? zyliPack_16u12u_C1R(static_cast<const uint16_t*>(a.src[0]), a.srcStep[0],
                                              static_cast<uint8_t*>(a.dst[0]), a.dstStep[0], a.size)
                        : zyliUnpack_12u16u_C1R(static_cast<const uint8_t*>(a.src[0]),
                                                a.srcStep[0], static_cast<uint16_t*>(a.dst[0]),
                                                a.dstStep[0], a.size);
          },
          c.change, c.expected, {4, 2});
    }
  }
}

ZYL_REGISTER_SWEEP(zyliPack_16u12u_C1R, [](const SweepGeometry& g) {
  Image src({{2 * g.width, g.height}}, g.For(2), 2), dst({{PackedBytes(g.width), g.height}}, g.For(1));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return zyliPack_16u12u_C1R(src.First<const uint16_t>(), src.step(), dst.First<uint8_t>(),
                               dst.step(), g.size());
  });
});
ZYL_REGISTER_SWEEP(zyliUnpack_12u16u_C1R, [](const SweepGeometry& g) {
  Image src({{PackedBytes(g.width), g.height}}, g.For(1)), dst({{2 * g.width, g.height}}, g.For(2), 2);
  ExpectSwept({&src}, {&dst}, g, [&] {
    return zyliUnpack_12u16u_C1R(src.First<const uint8_t>(), src.step(), dst.First<uint16_t>(),
                                 dst.step(), g.size());
  });
});

}  // namespace
}  // namespace zyl::test
