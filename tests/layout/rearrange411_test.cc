// 4:1:1 rearrangements: the lossless 4:2:0 <-> 4:1:1 moves, 4:1:1 to 4:2:2 by duplication and
// the 4:1:1 layouts, against references written from the sample correspondences on random
// images and every target; round trips; the chroma order of the YCrCb twins; untouched columns,
// rows and heights below 1; checks and their order; the guarded sweep.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "support/rows.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

// Chroma sample (row, column) of component c (0 Cb, 1 Cr) of a side, for the references.
// Planar sides hold component c in plane 1 + c (or 2 - c for YCrCb), two-plane sides at byte
// 2·column + c of plane 1.
struct Chroma {
  enum Kind { kPlanes, kSwappedPlanes, kPairs } kind;
  int Plane(int c) const { return kind == kSwappedPlanes ? 2 - c : kind == kPlanes ? 1 + c : 1; }
  int Byte(int c, int column) const { return kind == kPairs ? 2 * column + c : column; }
};

int SampleOf(const In& s, Chroma side, int c, int row, int column) {
  return s(side.Plane(c), row, side.Byte(c, column));
}
uint8_t& SampleOf(const Out& d, Chroma side, int c, int row, int column) {
  return d(side.Plane(c), row, side.Byte(c, column));
}

void CopyLuma(In s, Out d, int w, int h) {
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) d(0, r, x) = static_cast<uint8_t>(s(0, r, x));
  }
}

Status Size420And411(int w, int h) { return (w < 4 || h < 2) ? StatusSizeError : StatusOk; }
Status Size411(int w, int) { return w < 4 ? StatusSizeError : StatusOk; }

// 4:1:1 (upper row 2j, lower row 2j + 1, column m) to 4:2:0 (row j, columns 2m and 2m + 1).
Reference From411To420(Chroma from, Chroma to) {
  return [from, to](In s, Out d, int w, int h) {
    CopyLuma(s, d, w & ~3, h & ~1);
    for (int c = 0; c < 2; ++c) {
      for (int j = 0; j < h / 2; ++j) {
        for (int m = 0; m < w / 4; ++m) {
          SampleOf(d, to, c, j, 2 * m) = static_cast<uint8_t>(SampleOf(s, from, c, 2 * j, m));
          SampleOf(d, to, c, j, 2 * m + 1) =
              static_cast<uint8_t>(SampleOf(s, from, c, 2 * j + 1, m));
        }
      }
    }
  };
}

Reference From420To411(Chroma from, Chroma to) {
  return [from, to](In s, Out d, int w, int h) {
    CopyLuma(s, d, w & ~3, h & ~1);
    for (int c = 0; c < 2; ++c) {
      for (int j = 0; j < h / 2; ++j) {
        for (int m = 0; m < w / 4; ++m) {
          SampleOf(d, to, c, 2 * j, m) = static_cast<uint8_t>(SampleOf(s, from, c, j, 2 * m));
          SampleOf(d, to, c, 2 * j + 1, m) =
              static_cast<uint8_t>(SampleOf(s, from, c, j, 2 * m + 1));
        }
      }
    }
  };
}

// 4:1:1 to 4:2:2 planes or 4:1:1 to 4:1:1 (`times` positions per 4:1:1 sample), every row.
Reference Widen411(Chroma from, Chroma to, int times) {
  return [from, to, times](In s, Out d, int w, int h) {
    CopyLuma(s, d, w & ~3, h);
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < h; ++r) {
        for (int m = 0; m < w / 4; ++m) {
          for (int t = 0; t < times; ++t) {
            SampleOf(d, to, c, r, times * m + t) = static_cast<uint8_t>(SampleOf(s, from, c, r, m));
          }
        }
      }
    }
  };
}

// 4:1:1 to 4:2:2 pixel order: per 4-pixel group Y0 F Y1 S Y2 F Y3 S, F the component `first`.
Reference To422Pixels(Chroma from, int first) {
  return [from, first](In s, Out d, int w, int h) {
    for (int r = 0; r < h; ++r) {
      for (int m = 0; m < w / 4; ++m) {
        const int f = SampleOf(s, from, first, r, m), t = SampleOf(s, from, 1 - first, r, m);
        const int bytes[8] = {s(0, r, 4 * m),     f, s(0, r, 4 * m + 1), t,
                              s(0, r, 4 * m + 2), f, s(0, r, 4 * m + 3), t};
        for (int b = 0; b < 8; ++b) d(0, r, 8 * m + b) = static_cast<uint8_t>(bytes[b]);
      }
    }
  };
}

constexpr Chroma kPlanes{Chroma::kPlanes}, kSwapped{Chroma::kSwappedPlanes}, kPairs{Chroma::kPairs};

const LayoutFn kFns[] = {
    // Lossless 4:2:0 <-> 4:1:1.
    {"zyliYCbCr411ToYCbCr420_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of411,
     layouts::P3of420, Call(zyliYCbCr411ToYCbCr420_8u_P2P3R), Size420And411,
     From411To420(kPairs, kPlanes)},
    {"zyliYCbCr411ToYCrCb420_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of411,
     layouts::P3of420, Call(zyliYCbCr411ToYCrCb420_8u_P2P3R), Size420And411,
     From411To420(kPairs, kSwapped)},
    {"zyliYCbCr411ToYCbCr420_8u_P3P2R", Side::kPlanar, Side::kTwoPlane, layouts::P3of411,
     layouts::P2of420, Call(zyliYCbCr411ToYCbCr420_8u_P3P2R), Size420And411,
     From411To420(kPlanes, kPairs)},
    {"zyliYCbCr411ToYCbCr420_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of411,
     layouts::P3of420, Call(zyliYCbCr411ToYCbCr420_8u_P3R), Size420And411,
     From411To420(kPlanes, kPlanes)},
    {"zyliYCbCr420ToYCbCr411_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of420,
     layouts::P3of411, Call(zyliYCbCr420ToYCbCr411_8u_P2P3R), Size420And411,
     From420To411(kPairs, kPlanes)},
    {"zyliYCbCr420ToYCbCr411_8u_P3P2R", Side::kPlanar, Side::kTwoPlane, layouts::P3of420,
     layouts::P2of411, Call(zyliYCbCr420ToYCbCr411_8u_P3P2R), Size420And411,
     From420To411(kPlanes, kPairs)},
    {"zyliYCrCb420ToYCbCr411_8u_P3P2R", Side::kPlanar, Side::kTwoPlane, layouts::P3of420,
     layouts::P2of411, Call(zyliYCrCb420ToYCbCr411_8u_P3P2R), Size420And411,
     From420To411(kSwapped, kPairs)},
    // 4:1:1 to 4:2:2 and the 4:1:1 layouts.
    {"zyliYCbCr411ToYCbCr422_8u_P2C2R", Side::kTwoPlane, Side::kPixelOrder, layouts::P2of411,
     layouts::C2, Call(zyliYCbCr411ToYCbCr422_8u_P2C2R), Size411, To422Pixels(kPairs, 0)},
    {"zyliYCbCr411ToYCbCr422_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of411,
     layouts::P3of422, Call(zyliYCbCr411ToYCbCr422_8u_P2P3R), Size411,
     Widen411(kPairs, kPlanes, 2)},
    {"zyliYCbCr411ToYCbCr422_8u_P3C2R", Side::kPlanar, Side::kPixelOrder, layouts::P3of411,
     layouts::C2, Call(zyliYCbCr411ToYCbCr422_8u_P3C2R), Size411, To422Pixels(kPlanes, 0)},
    {"zyliYCbCr411ToYCrCb422_8u_P3C2R", Side::kPlanar, Side::kPixelOrder, layouts::P3of411,
     layouts::C2, Call(zyliYCbCr411ToYCrCb422_8u_P3C2R), Size411, To422Pixels(kPlanes, 1)},
    {"zyliYCbCr411ToYCbCr422_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of411,
     layouts::P3of422, Call(zyliYCbCr411ToYCbCr422_8u_P3R), Size411, Widen411(kPlanes, kPlanes, 2)},
    {"zyliYCbCr411ToYCrCb422_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of411,
     layouts::P3of422, Call(zyliYCbCr411ToYCrCb422_8u_P3R), Size411,
     Widen411(kPlanes, kSwapped, 2)},
    {"zyliYCbCr411_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of411, layouts::P3of411,
     Call(zyliYCbCr411_8u_P2P3R), Size411, Widen411(kPairs, kPlanes, 1)},
    {"zyliYCbCr411_8u_P3P2R", Side::kPlanar, Side::kTwoPlane, layouts::P3of411, layouts::P2of411,
     Call(zyliYCbCr411_8u_P3P2R), Size411, Widen411(kPlanes, kPairs, 1)},
};

const LayoutFn& Fn(const char* name) { return RowFor(kFns, name); }

class Rearrange411 : public PerTarget {};

TEST_P(Rearrange411, MatchTheCorrespondences) {
  const Geometry geometries[] = {
      {}, {7, 3, false, Flush::kStart}, {0, 0, true, Flush::kEnd}, {16, 1, true, Flush::kStart}};
  for (const LayoutFn& f : kFns) {
    uint32_t seed = 21;
    for (const int w : {4, 5, 7, 8, 60, 63, 64, 65, 67, 68, 127, 128, 131, 132, 255, 260, 517}) {
      for (const int h : {1, 2, 3, 4, 5, 9}) {
        ExpectConverts(f, w, h, geometries[seed % 4], seed);
        ++seed;
      }
    }
  }
}

// The exports that stream, on frames large enough for it (luma rows above 348602 bytes,
// pixel-order destinations whose steps times the height exceed 524288 bytes, page-aligned rows),
// give the same bytes.
TEST_P(Rearrange411, LargeFramesStreamTheSameBytes) {
  for (const char* name : {"zyliYCbCr411ToYCbCr420_8u_P3P2R", "zyliYCbCr411ToYCbCr422_8u_P2P3R",
                           "zyliYCbCr411_8u_P3P2R", "zyliYCbCr411ToYCbCr422_8u_P2C2R",
                           "zyliYCbCr411ToYCbCr422_8u_P3C2R", "zyliYCbCr411ToYCrCb422_8u_P3C2R"}) {
    ExpectConverts(Fn(name), 2048, 176, Geometry{}, 41);
  }
}

// 4:2:0 -> 4:1:1 -> 4:2:0 and 4:1:1 -> 4:2:0 -> 4:1:1 return every byte of the region; so do
// the 4:1:1 two-plane -> planes -> two-plane moves.
TEST_P(Rearrange411, RoundTripsAreExact) {
  struct Trip {
    const char* there;
    const char* back;
  };
  const Trip kTrips[] = {
      {"zyliYCbCr420ToYCbCr411_8u_P2P3R", "zyliYCbCr411ToYCbCr420_8u_P3P2R"},
      {"zyliYCbCr420ToYCbCr411_8u_P3P2R", "zyliYCbCr411ToYCbCr420_8u_P2P3R"},
      {"zyliYCbCr411ToYCbCr420_8u_P3P2R", "zyliYCbCr420ToYCbCr411_8u_P2P3R"},
      {"zyliYCbCr411ToYCbCr420_8u_P2P3R", "zyliYCbCr420ToYCbCr411_8u_P3P2R"},
      {"zyliYCbCr411_8u_P2P3R", "zyliYCbCr411_8u_P3P2R"},
      {"zyliYCbCr411_8u_P3P2R", "zyliYCbCr411_8u_P2P3R"},
  };
  for (const Trip& t : kTrips) {
    const LayoutFn &there = Fn(t.there), &back = Fn(t.back);
    for (const auto& [w, h] :
         {std::pair{4, 2}, std::pair{64, 6}, std::pair{132, 4}, std::pair{516, 10}}) {
      SCOPED_TRACE(std::string(t.there) + " then " + t.back + " " + std::to_string(w) + "x" +
                   std::to_string(h));
      Image a(there.srcPlanes(w, h)), b(there.dstPlanes(w, h)), c(back.dstPlanes(w, h));
      a.Fill(3);
      b.Fill(4);
      c.Fill(5);
      ASSERT_EQ(there.call(LayoutArgsOf(a, b, {w, h}), kNoNullSteps), StatusOk);
      ASSERT_EQ(back.call(LayoutArgsOf(b, c, {w, h}), kNoNullSteps), StatusOk);
      EXPECT_EQ(RowsOf(a), RowsOf(c));
    }
  }
}

// The Parts' fixed examples, bytes written out.
TEST_P(Rearrange411, FixedExamples) {
  // Width 4, height 2: the 4:2:0 row (left 10, right 20) of Cb and (30, 40) of Cr becomes the
  // upper 4:1:1 row (10, 30) and the lower row (20, 40).
  const auto pairs = RunLayout(Fn("zyliYCbCr420ToYCbCr411_8u_P3P2R"), 4, 2, [](Image& src) {
    FillPlane(src, 1, [](int, int x) { return 10 + 10 * x; });
    FillPlane(src, 2, [](int, int x) { return 30 + 10 * x; });
  });
  EXPECT_EQ(pairs[1], (std::vector<uint8_t>{10, 30, 20, 40}));
  // The YCrCb420 source has Cr in plane 1 and Cb in plane 2: the first byte of a pair is from
  // plane 2.
  const auto swapped = RunLayout(Fn("zyliYCrCb420ToYCbCr411_8u_P3P2R"), 4, 2, [](Image& src) {
    FillPlane(src, 1, [](int, int x) { return 10 + 10 * x; });
    FillPlane(src, 2, [](int, int x) { return 30 + 10 * x; });
  });
  EXPECT_EQ(swapped[1], (std::vector<uint8_t>{30, 10, 40, 20}));
  // The YCrCb420 destination receives Cr in plane 1 and Cb in plane 2.
  const auto crcb = RunLayout(Fn("zyliYCbCr411ToYCrCb420_8u_P2P3R"), 4, 2, [](Image& src) {
    FillPlane(src, 1, [](int r, int x) { return x == 0 ? 100 + r : 200 + r; });
  });
  EXPECT_EQ(crcb[1], (std::vector<uint8_t>{200, 201}));
  EXPECT_EQ(crcb[2], (std::vector<uint8_t>{100, 101}));
  // Width 4 duplication: the pixel-order row is Y0 Cb Y1 Cr Y2 Cb Y3 Cr, or Cr first for YCrCb422.
  const auto fill411 = [](Image& src) {
    FillPlane(src, 0, [](int, int x) { return x; });
    FillPlane(src, 1, [](int, int) { return 50; });
    FillPlane(src, 2, [](int, int) { return 60; });
  };
  EXPECT_EQ(RunLayout(Fn("zyliYCbCr411ToYCbCr422_8u_P3C2R"), 4, 1, fill411)[0],
            (std::vector<uint8_t>{0, 50, 1, 60, 2, 50, 3, 60}));
  EXPECT_EQ(RunLayout(Fn("zyliYCbCr411ToYCrCb422_8u_P3C2R"), 4, 1, fill411)[0],
            (std::vector<uint8_t>{0, 60, 1, 50, 2, 60, 3, 50}));
  const auto planes422 = RunLayout(Fn("zyliYCbCr411ToYCrCb422_8u_P3R"), 4, 1, fill411);
  EXPECT_EQ(planes422[1], (std::vector<uint8_t>{60, 60}));
  EXPECT_EQ(planes422[2], (std::vector<uint8_t>{50, 50}));
}

// The 4:1:1 to 4:2:2 family does not test the height: zero and negative heights write nothing
// and return StatusOk.
TEST_P(Rearrange411, HeightsBelowOneWriteNothing) {
  for (int k = 7; k < 15; ++k) {
    const LayoutFn& f = kFns[k];
    for (const int h : {0, -1, -7, INT_MIN}) {
      SCOPED_TRACE(std::string(f.exportName) + " height " + std::to_string(h));
      Image src(f.srcPlanes(8, 2)), dst(f.dstPlanes(8, 2));
      src.Fill(1);
      dst.Fill(2);
      src.Mark();
      dst.Mark();
      EXPECT_EQ(f.call(LayoutArgsOf(src, dst, {8, h}), kNoNullSteps), StatusOk);
      EXPECT_TRUE(src.Unchanged());
      EXPECT_TRUE(dst.Unchanged());
    }
  }
}

TEST(Rearrange411Checks, OrderOfChecks) {
  for (int k = 0; k < 7; ++k) ExpectLayoutChecks(kFns[k], 4, 2);
  for (int k = 7; k < 15; ++k) ExpectLayoutChecks(kFns[k], 4, 1, /*heightTested=*/false);
}

ZYL_INSTANTIATE_PER_TARGET(Rearrange411);

#define ZYL_REARRANGE_SWEEP(fn, minHeight) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepLayout(Fn(#fn), g, minHeight); })

ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr420_8u_P2P3R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCrCb420_8u_P2P3R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr420_8u_P3P2R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr420_8u_P3R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr420ToYCbCr411_8u_P2P3R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr420ToYCbCr411_8u_P3P2R, 2);
ZYL_REARRANGE_SWEEP(zyliYCrCb420ToYCbCr411_8u_P3P2R, 2);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr422_8u_P2C2R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr422_8u_P2P3R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr422_8u_P3C2R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCrCb422_8u_P3C2R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCbCr422_8u_P3R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411ToYCrCb422_8u_P3R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411_8u_P2P3R, 1);
ZYL_REARRANGE_SWEEP(zyliYCbCr411_8u_P3P2R, 1);

}  // namespace
}  // namespace zyl::test
