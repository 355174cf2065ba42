// Interlaced chroma filters (4:2:2 <-> interlaced 4:2:0): every export against references
// written from the field formulas on random images of many sizes and geometries and on every
// target, fixed values at the rounding points, field independence, checks and their order, and
// the guarded sweep.
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

// 4:2:2 chroma rows 4k .. 4k + 3 of one field pair to interlaced 4:2:0 rows 2k, 2k + 1.
int Down0(int c0, int c2) { return (3 * c0 + c2 + 2) / 4; }
int Down1(int c1, int c3) { return (c1 + 3 * c3 + 2) / 4; }

// 4:2:2 chroma sample (r, x) of plane p from interlaced 4:2:0 planes, h4 = h & ~3 rows.
int UpSample(const In& s, int p, int r, int x, int h4) {
  if (r < 2) return s(p, r, x);
  if (r >= h4 - 2) return s(p, h4 / 2 - 2 + (r - (h4 - 2)), x);
  const int k = (r - 2) / 4;
  const auto S = [&](int t) { return s(p, t, x); };
  switch ((r - 2) % 4) {
    case 0:
      return (5 * S(2 * k) + 3 * S(2 * k + 2) + 4) / 8;
    case 1:
      return (7 * S(2 * k + 1) + S(2 * k + 3) + 4) / 8;
    case 2:
      return (S(2 * k) + 7 * S(2 * k + 2) + 4) / 8;
    default:
      return (3 * S(2 * k + 1) + 5 * S(2 * k + 3) + 4) / 8;
  }
}

Status InterlaceStatus(int w, int h) {
  if (w < 2 || h < 4) return StatusSizeError;
  return (w % 2 != 0 || h % 4 != 0) ? StatusOddSizeWarning : StatusOk;
}

// Chroma source of the down filters: (plane, row, chroma column) -> sample.
void DownReference(const std::function<int(int p, int r, int x)>& c, Out d, int w, int h) {
  for (int k = 0; k < (h & ~3) / 4; ++k) {
    for (int x = 0; x < w / 2; ++x) {
      for (int p = 1; p <= 2; ++p) {
        d(p, 2 * k, x) = static_cast<uint8_t>(Down0(c(p, 4 * k, x), c(p, 4 * k + 2, x)));
        d(p, 2 * k + 1, x) = static_cast<uint8_t>(Down1(c(p, 4 * k + 1, x), c(p, 4 * k + 3, x)));
      }
    }
  }
}

const LayoutFn kFns[] = {
    {"zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R", Side::kPixelOrder, Side::kPlanar, layouts::C2,
     layouts::P3of420, Call(zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R), InterlaceStatus,
     [](In s, Out d, int w, int h) {
       for (int r = 0; r < (h & ~3); ++r) {
         for (int x = 0; x < w / 2; ++x) {
           d(0, r, 2 * x) = static_cast<uint8_t>(s(0, r, 4 * x + 1));
           d(0, r, 2 * x + 1) = static_cast<uint8_t>(s(0, r, 4 * x + 3));
         }
       }
       // Cb is byte 0 of a group, Cr byte 2.
       DownReference([&](int p, int r, int x) { return s(0, r, 4 * x + 2 * (p - 1)); }, d, w, h);
     }},
    {"zyliYCbCr422To420_Interlace_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of422,
     layouts::P3of420, Call(zyliYCbCr422To420_Interlace_8u_P3R), InterlaceStatus,
     [](In s, Out d, int w, int h) {
       for (int r = 0; r < (h & ~3); ++r) {
         for (int x = 0; x < (w & ~1); ++x) d(0, r, x) = static_cast<uint8_t>(s(0, r, x));
       }
       DownReference([&](int p, int r, int x) { return s(p, r, x); }, d, w, h);
     }},
    {"zyliYCbCr420To422_Interlace_8u_P3R", Side::kPlanar, Side::kPlanar, layouts::P3of420,
     layouts::P3of422, Call(zyliYCbCr420To422_Interlace_8u_P3R), InterlaceStatus,
     [](In s, Out d, int w, int h) {
       const int h4 = h & ~3;
       for (int r = 0; r < h4; ++r) {
         for (int x = 0; x < (w & ~1); ++x) d(0, r, x) = static_cast<uint8_t>(s(0, r, x));
         for (int x = 0; x < w / 2; ++x) {
           for (int p = 1; p <= 2; ++p) d(p, r, x) = static_cast<uint8_t>(UpSample(s, p, r, x, h4));
         }
       }
     }},
    {"zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R", Side::kPlanar, Side::kPixelOrder,
     layouts::P3of420, layouts::C2, Call(zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R),
     InterlaceStatus,
     [](In s, Out d, int w, int h) {
       const int h4 = h & ~3;
       for (int r = 0; r < h4; ++r) {
         for (int x = 0; x < w / 2; ++x) {
           d(0, r, 4 * x) = static_cast<uint8_t>(UpSample(s, 1, r, x, h4));
           d(0, r, 4 * x + 1) = static_cast<uint8_t>(s(0, r, 2 * x));
           d(0, r, 4 * x + 2) = static_cast<uint8_t>(UpSample(s, 2, r, x, h4));
           d(0, r, 4 * x + 3) = static_cast<uint8_t>(s(0, r, 2 * x + 1));
         }
       }
     }},
};

class InterlacedFilters : public PerTarget {};

TEST_P(InterlacedFilters, MatchTheFieldFormulas) {
  const Geometry geometries[] = {
      {}, {3, 1, false, Flush::kStart}, {0, 0, true, Flush::kEnd}, {16, 5, true, Flush::kStart}};
  for (const LayoutFn& f : kFns) {
    uint32_t seed = 1;
    for (const int w : {2, 3, 4, 5, 15, 16, 17, 31, 32, 33, 34, 35, 63, 64, 66, 130, 161}) {
      for (const int h : {4, 5, 7, 8, 11, 12, 16}) {
        ExpectConverts(f, w, h, geometries[seed % 4], seed);
        ++seed;
      }
    }
  }
}

// Rounding points and saturation-free extremes, with the values written out: chroma rows
// (4:2:2 rows 0..3 of one column, or 4:2:0 rows 0..3 for the up filter, height 8).
struct FieldCase {
  int rows[4];
  int want[8];  // destination chroma rows (2 for the down filter, 8 for the up filter)
};

TEST_P(InterlacedFilters, RoundingPoints) {
  const FieldCase kDown[] = {
      {{0, 0, 2, 0}, {1, 0}},  // (0 + 2 + 2) >> 2: the half rounds up
      {{1, 0, 0, 0}, {1, 0}},  // 3 + 2 = 5 -> 1
      {{0, 0, 1, 0}, {0, 0}},  // 1 + 2 = 3 -> 0
      {{0, 1, 0, 0}, {0, 0}},  // weight 1 on row 1
      {{0, 0, 0, 1}, {0, 1}},  // weight 3 on row 3
      {{255, 255, 255, 255}, {255, 255}},
      {{10, 20, 30, 40}, {15, 35}},  // (30 + 30 + 2) >> 2 = 15, (20 + 120 + 2) >> 2 = 35
  };
  const LayoutFn& planar = kFns[1];
  for (const FieldCase& c : kDown) {
    const auto rows = RunLayout(planar, 2, 4, [&](Image& src) {
      for (int p = 1; p <= 2; ++p) FillPlane(src, p, [&](int r, int) { return c.rows[r]; });
    });
    for (int p = 1; p <= 2; ++p) {
      EXPECT_EQ(rows[p][0], c.want[0]) << "plane " << p << " row 0";
      EXPECT_EQ(rows[p][1], c.want[1]) << "plane " << p << " row 1";
    }
  }
  const FieldCase kUp[] = {
      // S0 = 0, S2 = 4: 12 + 4 = 16 -> 2 (1.5 rounds up), 28 + 4 = 32 -> 4 (3.5 rounds up).
      {{0, 0, 4, 0}, {0, 0, 2, 0, 4, 0, 4, 0}},
      // Second field only: S1 = 8, S3 = 16: (56 + 16 + 4) >> 3 = 9, (24 + 80 + 4) >> 3 = 13.
      {{0, 8, 0, 16}, {0, 8, 0, 9, 0, 13, 0, 16}},
      {{200, 100, 40, 60}, {200, 100, 140, 95, 60, 75, 40, 60}},
  };
  for (const int which : {2, 3}) {
    const LayoutFn& f = kFns[which];
    for (const FieldCase& c : kUp) {
      const auto rows = RunLayout(f, 2, 8, [&](Image& src) {
        for (int p = 1; p <= 2; ++p) FillPlane(src, p, [&](int r, int) { return c.rows[r]; });
      });
      for (int r = 0; r < 8; ++r) {
        if (which == 2) {
          EXPECT_EQ(rows[1][r], c.want[r]) << f.exportName << " Cb row " << r;
          EXPECT_EQ(rows[2][r], c.want[r]) << f.exportName << " Cr row " << r;
        } else {
          EXPECT_EQ(rows[0][4 * r], c.want[r]) << f.exportName << " Cb row " << r;
          EXPECT_EQ(rows[0][4 * r + 2], c.want[r]) << f.exportName << " Cr row " << r;
        }
      }
    }
  }
}

// Height 4 copies the chroma rows S0, S1, S0, S1: there is no group to interpolate.
TEST_P(InterlacedFilters, HeightFourCopiesBothFields) {
  const auto rows = RunLayout(kFns[2], 2, 4, [](Image& src) {
    for (int p = 1; p <= 2; ++p) FillPlane(src, p, [](int r, int) { return 50 + r; });
  });
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ((std::vector<uint8_t>(rows[p].begin(), rows[p].end())),
              (std::vector<uint8_t>{50, 51, 50, 51}));
  }
}

// A change in the odd (second-field) source rows changes only odd destination chroma rows, and
// a change in the even rows only even ones.
TEST_P(InterlacedFilters, FieldsStayApart) {
  for (const LayoutFn& f : kFns) {
    SCOPED_TRACE(f.exportName);
    const int w = 40, h = 16;
    const bool c2Out = f.dstSide == Side::kPixelOrder;
    const auto chromaRow = [&](const std::vector<std::vector<uint8_t>>& rows, int r) {
      std::vector<uint8_t> out;
      if (c2Out) {
        for (int x = 0; x < w / 2; ++x) {
          out.push_back(rows[0][r * 2 * w + 4 * x]);
          out.push_back(rows[0][r * 2 * w + 4 * x + 2]);
        }
      } else {
        const int cw = w / 2;
        for (int p = 1; p <= 2; ++p) {
          out.insert(out.end(), rows[p].begin() + r * cw, rows[p].begin() + (r + 1) * cw);
        }
      }
      return out;
    };
    const int dstChromaRows = f.dstPlanes(w, h)[c2Out ? 0 : 1].height;
    for (const int changedParity : {0, 1}) {
      const auto base = RunLayout(f, w, h, [](Image&) {});
      const auto changed = RunLayout(f, w, h, [&](Image& src) {
        // Flip the chroma of every source row of the chosen parity.
        if (f.srcSide == Side::kPixelOrder) {
          Plane& p = src.plane(0);
          for (int r = changedParity; r < p.height(); r += 2) {
            for (int x = 0; x < w / 2; ++x) {
              p.Row(r)[4 * x] ^= 0x5A;
              p.Row(r)[4 * x + 2] ^= 0xA5;
            }
          }
        } else {
          for (int k = 1; k <= 2; ++k) {
            Plane& p = src.plane(k);
            for (int r = changedParity; r < p.height(); r += 2) {
              for (int x = 0; x < p.rowBytes(); ++x) p.Row(r)[x] ^= 0x5A;
            }
          }
        }
      });
      for (int r = 0; r < dstChromaRows; ++r) {
        if (r % 2 == changedParity) {
          EXPECT_NE(chromaRow(base, r), chromaRow(changed, r)) << "row " << r;
        } else {
          EXPECT_EQ(chromaRow(base, r), chromaRow(changed, r)) << "row " << r;
        }
      }
    }
  }
}

// A constant chroma plane stays constant; luma passes through for every value.
TEST_P(InterlacedFilters, ConstantChromaAndLumaPassThrough) {
  for (const LayoutFn& f : kFns) {
    for (const int c : {0, 1, 127, 254, 255}) {
      SCOPED_TRACE(std::string(f.exportName) + " chroma " + std::to_string(c));
      const int w = 256, h = 8;
      const auto rows = RunLayout(f, w, h, [&](Image& src) {
        if (f.srcSide == Side::kPixelOrder) {
          FillPlane(src, 0, [&](int r, int x) { return x % 2 == 1 ? (x / 2 + r) & 255 : c; });
        } else {
          FillPlane(src, 0, [](int r, int x) { return (x + r) & 255; });
          for (int p = 1; p <= 2; ++p) FillPlane(src, p, [&](int, int) { return c; });
        }
      });
      for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
          // Luma x of row r, the value x + r (pixel order: x / 2 + r for odd bytes of a source
          // of CbYCr groups, pixel x at byte 2x + 1).
          const int y =
              f.dstSide == Side::kPixelOrder ? rows[0][r * 2 * w + 2 * x + 1] : rows[0][r * w + x];
          ASSERT_EQ(y, (x + r) & 255) << "luma row " << r << " x " << x;
        }
      }
      if (f.dstSide == Side::kPixelOrder) {
        for (int i = 0; i < h * 2 * w; i += 2) ASSERT_EQ(rows[0][i], c) << "byte " << i;
      } else {
        for (int p = 1; p <= 2; ++p) {
          for (const uint8_t v : rows[p]) ASSERT_EQ(v, c) << "plane " << p;
        }
      }
    }
  }
}

TEST(InterlacedFilterChecks, OrderOfChecks) {
  for (const LayoutFn& f : kFns) ExpectLayoutChecks(f, 2, 4);
}

ZYL_INSTANTIATE_PER_TARGET(InterlacedFilters);

#define ZYL_INTERLACE_SWEEP(fn, row) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepLayout(kFns[row], g, 4); })

ZYL_INTERLACE_SWEEP(zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R, 0);
ZYL_INTERLACE_SWEEP(zyliYCbCr422To420_Interlace_8u_P3R, 1);
ZYL_INTERLACE_SWEEP(zyliYCbCr420To422_Interlace_8u_P3R, 2);
ZYL_INTERLACE_SWEEP(zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R, 3);

}  // namespace
}  // namespace zyl::test
