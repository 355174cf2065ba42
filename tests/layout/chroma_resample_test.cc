// Chroma resampling among 4:2:0, 4:1:1 and 1620: every export against references written from
// the averaging rules (rounding-up averages in the leading vector blocks of a row, truncating
// ones after them) on random images and every target, the Parts' fixed examples, the rows and
// columns that are never read, checks and their order, and the guarded sweep.
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

int Up(int a, int b) { return (a + b + 1) / 2; }
int Down(int a, int b) { return (a + b) / 2; }

Status WholeBlocksStatus(int w, int h, int minH, int hBlock) {
  return (w < 4 || h < minH || w % 4 != 0 || h % hBlock != 0) ? StatusSizeError : StatusOk;
}

void CopyLuma(In s, Out d, int w, int h) {
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) d(0, r, x) = static_cast<uint8_t>(s(0, r, x));
  }
}

// Vector blocks across a widened row: the first 16·floor((cw - 1) / 16) source columns.
int WidenBlocks(int cw) { return 16 * ((cw - 1) / 16); }

// The widened samples of source row y of plane p: even positions the samples, odd positions the
// average with the right-hand neighbour (the last one a copy).
int Widened(const In& s, int p, int y, int col, int cw) {
  const int x = col / 2;
  if (col % 2 == 0) return s(p, y, x);
  if (x == cw - 1) return s(p, y, x);
  return x < WidenBlocks(cw) ? Up(s(p, y, x), s(p, y, x + 1)) : Down(s(p, y, x), s(p, y, x + 1));
}

const LayoutFn kFns[] = {
    {"zyliYCbCr1620To420_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of1620, layouts::P3of420,
     Call(zyliYCbCr1620To420_8u_P3R), [](int w, int h) { return WholeBlocksStatus(w, h, 4, 4); },
     [](In s, Out d, int w, int h) {
       CopyLuma(s, d, w, h);
       const int cw = w / 4, ch = h / 4;
       for (int p = 1; p <= 2; ++p) {
         for (int y = 0; y < ch; ++y) {
           for (int col = 0; col < 2 * cw; ++col) {
             const int x = col / 2;
             d(p, 2 * y, col) = static_cast<uint8_t>(Widened(s, p, y, col, cw));
             int below;
             if (y == ch - 1) {
               below = s(p, y, x);
             } else if (x < WidenBlocks(cw)) {
               below = col % 2 == 0 ? Up(s(p, y, x), s(p, y + 1, x))
                                    : Up(Up(s(p, y, x), s(p, y, x + 1)),
                                         Up(s(p, y + 1, x), s(p, y + 1, x + 1)));
             } else if (col % 2 == 0 || x == cw - 1) {
               below = Down(s(p, y, x), s(p, y + 1, x));
             } else {
               below =
                   Down(Down(s(p, y, x), s(p, y, x + 1)), Down(s(p, y + 1, x), s(p, y + 1, x + 1)));
             }
             d(p, 2 * y + 1, col) = static_cast<uint8_t>(below);
           }
         }
       }
     }},
    {"zyliYCbCr411To420_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of411, layouts::P3of420,
     Call(zyliYCbCr411To420_8u_P3R), [](int w, int h) { return WholeBlocksStatus(w, h, 4, 4); },
     [](In s, Out d, int w, int h) {
       CopyLuma(s, d, w, h);
       for (int p = 1; p <= 2; ++p) {
         for (int j = 0; j < h / 2; ++j) {
           for (int col = 0; col < w / 2; ++col) {
             d(p, j, col) = static_cast<uint8_t>(Widened(s, p, 2 * j, col, w / 4));
           }
         }
       }
     }},
    {"zyliYCbCr420To1620_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of420, layouts::P3of1620,
     Call(zyliYCbCr420To1620_8u_P3R), [](int w, int h) { return WholeBlocksStatus(w, h, 4, 4); },
     [](In s, Out d, int w, int h) {
       CopyLuma(s, d, w, h);
       for (int p = 1; p <= 2; ++p) {
         for (int j = 0; j < h / 4; ++j) {
           for (int x = 0; x < w / 4; ++x) d(p, j, x) = static_cast<uint8_t>(s(p, 2 * j, 2 * x));
         }
       }
     }},
    {"zyliYCbCr420To411_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of420, layouts::P3of411,
     Call(zyliYCbCr420To411_8u_P3R), [](int w, int h) { return WholeBlocksStatus(w, h, 2, 2); },
     [](In s, Out d, int w, int h) {
       CopyLuma(s, d, w, h);
       const int cw = w / 4, ch = h / 2, blocks = 32 * (cw / 32);
       for (int p = 1; p <= 2; ++p) {
         for (int y = 0; y < ch; ++y) {
           for (int x = 0; x < cw; ++x) {
             const int a = s(p, y, 2 * x);
             d(p, 2 * y, x) = static_cast<uint8_t>(a);
             int below = a;
             if (y + 1 < ch) {
               const int b = s(p, y + 1, 2 * x);
               below = x < blocks ? Up(a, b) : Down(a, b);
             }
             d(p, 2 * y + 1, x) = static_cast<uint8_t>(below);
           }
         }
       }
     }},
};

class ChromaResampling : public PerTarget {};

TEST_P(ChromaResampling, MatchTheAveragingRules) {
  const Geometry geometries[] = {
      {}, {5, 3, false, Flush::kStart}, {0, 0, true, Flush::kEnd}, {16, 1, true, Flush::kStart}};
  for (const LayoutFn& f : kFns) {
    uint32_t seed = 11;
    // Source chroma widths around the block ends (cw = w / 4: 1, 2, 15..18, 31..34, 47..49, 64,
    // 65, 97).
    for (const int w : {4, 8, 60, 64, 68, 72, 124, 128, 132, 136, 188, 192, 196, 256, 260, 388}) {
      for (const int h : {2, 4, 6, 8, 12, 16, 20}) {
        ExpectConverts(f, w, h, geometries[seed % 4], seed);
        ++seed;
      }
    }
  }
}

// The Parts' examples, values written out.
TEST_P(ChromaResampling, FixedExamples) {
  // 1620 to 4:2:0, w = h = 4: every sample of the 2 x 2 chroma planes is the source sample.
  {
    const auto rows = RunLayout(kFns[0], 4, 4, [](Image& src) {
      FillPlane(src, 1, [](int, int) { return 77; });
      FillPlane(src, 2, [](int, int) { return 9; });
    });
    EXPECT_EQ(rows[1], (std::vector<uint8_t>{77, 77, 77, 77}));
    EXPECT_EQ(rows[2], (std::vector<uint8_t>{9, 9, 9, 9}));
  }
  // 1620 to 4:2:0, w = h = 8, source [[a, b], [c, d]] = [[10, 21], [40, 51]], all truncating.
  {
    const int v[2][2] = {{10, 21}, {40, 51}};
    const auto rows = RunLayout(kFns[0], 8, 8, [&](Image& src) {
      for (int p = 1; p <= 2; ++p) FillPlane(src, p, [&](int r, int x) { return v[r][x]; });
    });
    // [a, (a+b)>>1, b, b], [(a+c)>>1, (((a+b)>>1) + ((c+d)>>1))>>1, (b+d)>>1, (b+d)>>1],
    // [c, (c+d)>>1, d, d], [c, c, d, d].
    const std::vector<uint8_t> want = {10, 15, 21, 21, 25, 30, 36, 36,
                                       40, 45, 51, 51, 40, 40, 51, 51};
    EXPECT_EQ(rows[1], want);
    EXPECT_EQ(rows[2], want);
  }
  // Neighbours 0 and 1 in source columns 0 and 1: with cw = 16 every column is a single sample
  // (truncating: 0), with cw = 17 columns 0..15 are a vector block (rounding up: 1).
  for (const auto& [w, want] : {std::pair{64, 0}, std::pair{68, 1}}) {
    const auto rows = RunLayout(kFns[0], w, 4, [](Image& src) {
      for (int p = 1; p <= 2; ++p) FillPlane(src, p, [](int, int x) { return x == 1 ? 1 : 0; });
    });
    EXPECT_EQ(rows[1][1], want) << "w " << w;
    EXPECT_EQ(rows[2][1], want) << "w " << w;
  }
  // 4:2:0 to 4:1:1 with h = 4, s[0][0] = 0, s[1][0] = 1: d[1][0] = 1 for w = 128 (one 32-column
  // block rounding up) and 0 for w = 124.
  for (const auto& [w, want] : {std::pair{128, 1}, std::pair{124, 0}}) {
    const auto rows = RunLayout(kFns[3], w, 4, [](Image& src) {
      for (int p = 1; p <= 2; ++p) FillPlane(src, p, [](int r, int) { return r; });
    });
    const int cw = w / 4;
    for (int p = 1; p <= 2; ++p) {
      EXPECT_EQ(rows[p][0], 0);
      EXPECT_EQ(rows[p][cw], want) << "w " << w;
      EXPECT_EQ(rows[p][2 * cw], 1);
      EXPECT_EQ(rows[p][3 * cw], 1);
    }
  }
  // 4:2:0 to 4:1:1 with h = 2: both rows are the even samples of the single source row.
  {
    const auto rows = RunLayout(kFns[3], 8, 2, [](Image& src) {
      for (int p = 1; p <= 2; ++p) FillPlane(src, p, [](int, int x) { return 10 * x + 1; });
    });
    EXPECT_EQ(rows[1], (std::vector<uint8_t>{1, 21, 1, 21}));
  }
}

// Rows and columns the rules never read: changing them changes nothing.
TEST_P(ChromaResampling, UnreadSamples) {
  struct Case {
    int fn;
    bool oddRows, oddColumns;
  };
  for (const Case c :
       {Case{1, true, false}, Case{2, true, false}, Case{2, false, true}, Case{3, false, true}}) {
    const LayoutFn& f = kFns[c.fn];
    SCOPED_TRACE(f.exportName);
    const int w = 136, h = 12;
    const auto base = RunLayout(f, w, h, [](Image&) {});
    const auto changed = RunLayout(f, w, h, [&](Image& src) {
      for (int p = 1; p <= 2; ++p) {
        Plane& plane = src.plane(p);
        for (int r = 0; r < plane.height(); ++r) {
          for (int x = 0; x < plane.rowBytes(); ++x) {
            if ((c.oddRows && r % 2 == 1) || (c.oddColumns && x % 2 == 1)) plane.Row(r)[x] ^= 0x77;
          }
        }
      }
    });
    EXPECT_EQ(base, changed);
  }
}

TEST(ChromaResamplingChecks, OrderOfChecks) {
  for (int k = 0; k < 3; ++k) ExpectLayoutChecks(kFns[k], 4, 4);
  ExpectLayoutChecks(kFns[3], 4, 2);
  // Sizes that are not whole blocks are refused, not rounded.
  for (const LayoutFn& f : kFns) {
    for (const auto& [w, h] :
         {std::pair{6, 8}, std::pair{4, 6}, std::pair{5, 4}, std::pair{4, 3}, std::pair{8, 7}}) {
      SCOPED_TRACE(std::string(f.exportName) + " " + std::to_string(w) + "x" + std::to_string(h));
      Image src(f.srcPlanes(w, h)), dst(f.dstPlanes(w, h));
      ExpectCheck(src, dst, [&](const CallArgs& a) { return f.call(a, kNoNullSteps); }, Change(),
                  f.status(w, h), {w, h});
    }
  }
  // The Part's size examples.
  EXPECT_EQ(kFns[0].status(4, 6), StatusSizeError);
  EXPECT_EQ(kFns[3].status(4, 2), StatusOk);
  EXPECT_EQ(kFns[3].status(6, 2), StatusSizeError);
  EXPECT_EQ(kFns[3].status(4, 3), StatusSizeError);
}

ZYL_INSTANTIATE_PER_TARGET(ChromaResampling);

// The sweep's widths give whole-block sizes only for multiples of 4; heights 4 .. 6.
#define ZYL_RESAMPLE_SWEEP(fn, row) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepLayout(kFns[row], g, 4); })

ZYL_RESAMPLE_SWEEP(zyliYCbCr1620To420_8u_P3R, 0);
ZYL_RESAMPLE_SWEEP(zyliYCbCr411To420_8u_P3R, 1);
ZYL_RESAMPLE_SWEEP(zyliYCbCr420To1620_8u_P3R, 2);
ZYL_RESAMPLE_SWEEP(zyliYCbCr420To411_8u_P3R, 3);

}  // namespace
}  // namespace zyl::test
