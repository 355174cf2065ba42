// Four-tap vertical chroma up-sampling (4:2:0 to 4:2:2 planes): every export against a reference
// written from the -1, 9, 9, -1 formula with clamped row indices, on random images and every
// target; the Part's fixed examples; the chroma order of the YCrCb source; checks and their
// order; the guarded sweep.
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "support/arith.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

Status FourTapStatus(int w, int h) { return (w < 2 || h < 8) ? StatusSizeError : StatusOk; }

// The source chroma sample (row k, column x) of component c (0 Cb, 1 Cr).
using ChromaAt = std::function<int(const In&, int c, int k, int x)>;

Reference FourTapReference(ChromaAt chroma) {
  return [chroma](In s, Out d, int w, int h) {
    const int W = w & ~1, H = h & ~7, rows = H / 2;
    for (int r = 0; r < H; ++r) {
      for (int x = 0; x < W; ++x) d(0, r, x) = static_cast<uint8_t>(s(0, r, x));
    }
    for (int c = 0; c < 2; ++c) {
      const auto C = [&](int t, int x) {
        return chroma(s, c, t < 0 ? 0 : t >= rows ? rows - 1 : t, x);
      };
      for (int j = 0; j < rows; ++j) {
        for (int x = 0; x < W / 2; ++x) {
          d(1 + c, 2 * j, x) = static_cast<uint8_t>(C(j, x));
          const int64_t v =
              FloorDiv(9 * (C(j, x) + C(j + 1, x)) - C(j - 1, x) - C(j + 2, x) + 8, 16);
          d(1 + c, 2 * j + 1, x) = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
  };
}

const LayoutFn kFns[] = {
    {"zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R", Side::kTwoPlane, Side::kPlanar, layouts::P2of420,
     layouts::P3of422, Call(zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R), FourTapStatus,
     FourTapReference([](const In& s, int c, int k, int x) { return s(1, k, 2 * x + c); })},
    {"zyliYCbCr420ToYCbCr422_Filter_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of420,
     layouts::P3of422, Call(zyliYCbCr420ToYCbCr422_Filter_8u_P3R), FourTapStatus,
     FourTapReference([](const In& s, int c, int k, int x) { return s(1 + c, k, x); })},
    {"zyliYCrCb420ToYCbCr422_Filter_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of420,
     layouts::P3of422, Call(zyliYCrCb420ToYCbCr422_Filter_8u_P3R), FourTapStatus,
     FourTapReference([](const In& s, int c, int k, int x) { return s(2 - c, k, x); })},
};

class FourTap : public PerTarget {};

TEST_P(FourTap, MatchesTheFormula) {
  const Geometry geometries[] = {
      {}, {3, 1, false, Flush::kStart}, {0, 0, true, Flush::kEnd}, {16, 7, true, Flush::kStart}};
  for (const LayoutFn& f : kFns) {
    uint32_t seed = 31;
    for (const int w : {2, 3, 5, 16, 31, 32, 33, 34, 63, 64, 65, 66, 67, 96, 130, 200}) {
      for (const int h : {8, 9, 15, 16, 17, 24}) {
        ExpectConverts(f, w, h, geometries[seed % 4], seed);
        ++seed;
      }
    }
  }
}

// The Part's examples (H = 8, one chroma column per row): source chroma rows, and the odd
// destination rows 1, 3, 5, 7, values written out.
TEST_P(FourTap, FixedExamples) {
  struct Case {
    int rows[4];
    int odd[4];
  };
  const Case kCases[] = {
      {{0, 0, 255, 255}, {0, 128, 255, 255}},  // -247 clamps to 0, 271 to 255
      {{0, 0, 255, 0}, {0, 143, 143, 0}},      // row 7: (-255 + 8) >> 4 = -16 -> 0
      {{77, 77, 77, 77}, {77, 77, 77, 77}},    // (16c + 8) >> 4 = c
      {{16, 0, 0, 0}, {8, 0, 0, 0}},           // (9·16 - 16 - 0 + 8) >> 4 = 8
  };
  for (const LayoutFn& f : kFns) {
    for (const Case& c : kCases) {
      const auto rows = RunLayout(f, 2, 8, [&](Image& src) {
        if (f.srcSide == Side::kTwoPlane) {
          FillPlane(src, 1, [&](int r, int) { return c.rows[r]; });
        } else {
          for (int p = 1; p <= 2; ++p) FillPlane(src, p, [&](int r, int) { return c.rows[r]; });
        }
      });
      for (int p = 1; p <= 2; ++p) {
        for (int j = 0; j < 4; ++j) {
          EXPECT_EQ(rows[p][2 * j], c.rows[j])
              << f.exportName << " plane " << p << " row " << 2 * j;
          EXPECT_EQ(rows[p][2 * j + 1], c.odd[j])
              << f.exportName << " plane " << p << " row " << 2 * j + 1;
        }
      }
    }
  }
}

// YCrCb420 planes (Y, Cr, Cb): Cr 200 in plane 1 and Cb 10 in plane 2 give Cb 10 and Cr 200.
TEST_P(FourTap, YcrcbSourceTakesCbFromPlaneTwo) {
  const auto rows = RunLayout(kFns[2], 6, 8, [](Image& src) {
    FillPlane(src, 1, [](int, int) { return 200; });
    FillPlane(src, 2, [](int, int) { return 10; });
  });
  EXPECT_EQ(rows[1], std::vector<uint8_t>(3 * 8, 10));
  EXPECT_EQ(rows[2], std::vector<uint8_t>(3 * 8, 200));
}

TEST(FourTapChecks, OrderOfChecks) {
  for (const LayoutFn& f : kFns) ExpectLayoutChecks(f, 2, 8);
}

ZYL_INSTANTIATE_PER_TARGET(FourTap);

// Heights 8 .. 10 (the sweep's 1 .. 3 shifted to the minimum).
#define ZYL_FOURTAP_SWEEP(fn, row) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepLayout(kFns[row], g, 8); })

ZYL_FOURTAP_SWEEP(zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R, 0);
ZYL_FOURTAP_SWEEP(zyliYCbCr420ToYCbCr422_Filter_8u_P3R, 1);
ZYL_FOURTAP_SWEEP(zyliYCrCb420ToYCbCr422_Filter_8u_P3R, 2);

}  // namespace
}  // namespace zyl::test
