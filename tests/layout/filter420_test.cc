// The filtered 4:2:0 conversions in slices (to YCbCr422 pixel order and to three planes): whole
// frames and sliced frames against references written from the filter and its rounding forms,
// the rows each slice position writes and reads (guarded buffers that hold exactly those rows),
// the positions that convert nothing, the alignment-dependent variant of the planar form, the
// fixed examples, the checks and the guarded sweep.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "layout/size_first_checks.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

constexpr int kTop = 1, kMiddle = 4, kBottom = 16, kWhole = 21;

// ---- The filter and its rounding forms ----

enum class Form { kAveraging, kOuterPair, kTruncating, kPlusFour };

int Up(int a, int b) { return (a + b + 1) >> 1; }

// Interior luma from the rows above, at and below; edge luma from the row and its neighbour.
int Interior(Form f, int u, int m, int d) {
  switch (f) {
    case Form::kAveraging:
      return Up(Up(m, u), Up(m, d));
    case Form::kOuterPair:
      return Up(Up(u, d), m);
    case Form::kTruncating:
      return (u + 2 * m + d) >> 2;
    case Form::kPlusFour:
      return std::min((u + 2 * m + d + 4) >> 2, 255);
  }
  return -1;
}
int Edge(Form f, int e, int n) {
  switch (f) {
    case Form::kAveraging:
    case Form::kOuterPair:
      return Up(e, Up(e, n));
    case Form::kTruncating:
      return (3 * e + n) >> 2;
    case Form::kPlusFour:
      return std::min((3 * e + n + 4) >> 2, 255);
  }
  return -1;
}

// A frame: R luma rows and R / 2 rows of chroma pairs, W bytes each.
struct Frame {
  int w, rows;
  std::vector<uint8_t> y, c;
  int Y(int r, int x) const { return y[static_cast<std::size_t>(r) * w + x]; }
  int C(int k, int i) const { return c[static_cast<std::size_t>(k) * w + i]; }
};

Frame RandomFrame(int w, int rows, uint32_t seed) {
  Frame f{w, rows, std::vector<uint8_t>(static_cast<std::size_t>(w) * rows),
          std::vector<uint8_t>(static_cast<std::size_t>(w) * (rows / 2))};
  uint32_t s = seed * 2654435761u + 1;
  for (auto* v : {&f.y, &f.c}) {
    for (uint8_t& b : *v) {
      s = s * 1103515245u + 12345u;
      b = static_cast<uint8_t>(s >> 23);
    }
  }
  return f;
}

// Luma of frame row r (R rows) in form f.
int Luma(const Frame& F, int R, int r, int x, Form f) {
  if (r == 0) return Edge(f, F.Y(0, x), F.Y(1, x));
  if (r == R - 1) return Edge(f, F.Y(R - 1, x), F.Y(R - 2, x));
  return Interior(f, F.Y(r - 1, x), F.Y(r, x), F.Y(r + 1, x));
}
// The chroma rows a luma row r (pixel order) or a chroma row k (planes) is the mean of.
int ChromaMean(const Frame& F, int k0, int k1, int i, bool roundUp) {
  return roundUp ? Up(F.C(k0, i), F.C(k1, i)) : (F.C(k0, i) + F.C(k1, i)) >> 1;
}

// Pixel order: luma and chroma byte of pixel x of frame row r; `whole` for the whole-frame call.
std::pair<int, int> PixelOrderPixel(const Frame& F, int R, int W, int r, int x, bool whole) {
  if (whole && R == 2) return {Luma(F, R, r, x, Form::kPlusFour), F.C(0, x)};
  const bool edgeRow = r < 2 || r >= R - 2;
  const int k = std::min(r / 2, R / 2 - 2);
  bool vector;
  Form tail;
  if (whole) {
    vector = !edgeRow && x < (W & ~31);
    tail = Form::kPlusFour;
  } else {
    vector = x < (edgeRow ? W & ~7 : W & ~31);
    tail = Form::kTruncating;
  }
  return {Luma(F, R, r, x, vector ? Form::kAveraging : tail), ChromaMean(F, k, k + 1, x, vector)};
}

// Planar: which call writes a row decides its forms.
enum class Writer { kWhole, kTop, kMiddle, kBottom };

int PlanarLuma(const Frame& F, int R, int W, int r, int x, Writer by, bool aligned) {
  if (by == Writer::kWhole) {
    if (R == 2) return Luma(F, R, r, x, Form::kPlusFour);
    const bool vector = r > 0 && r < R - 1 && x < (W & ~15);
    return Luma(F, R, r, x, vector ? Form::kAveraging : Form::kTruncating);
  }
  if (aligned) return Luma(F, R, r, x, Form::kAveraging);
  if (by == Writer::kBottom || x >= (W & ~15)) return Luma(F, R, r, x, Form::kTruncating);
  if (by == Writer::kTop && r > 0) return Luma(F, R, r, x, Form::kOuterPair);
  return Luma(F, R, r, x, Form::kAveraging);
}
// Sample x of chroma row k of plane p (1: Cb, the even bytes; 2: Cr, the odd bytes).
int PlanarChroma(const Frame& F, int R, int W, int k, int x, int p, Writer by, bool aligned) {
  const int i = 2 * x + (p - 1);
  if (by == Writer::kWhole && R == 2) return F.C(0, i);
  const int k0 = std::min(k, R / 2 - 2);
  const bool last = k == R / 2 - 1;
  bool vector;
  if (by == Writer::kWhole) {
    vector = !last && x < ((W / 2) & ~15);
  } else if (aligned) {
    vector = true;
  } else {
    vector = by != Writer::kBottom && x < ((W / 2) & ~15);
  }
  return ChromaMean(F, k0, k0 + 1, i, vector);
}

// ---- Calls on images that hold a frame ----

// Source planes: luma (W x R), pairs (W x R / 2); destinations: pixel order (2W x R) or planes
// (W x R, W/2 x R/2 twice), plus `extra` columns that no call may touch.
Image SourceOf(const Frame& F, const Geometry& g, int extra = 0) {
  Image src({{F.w + extra, F.rows}, {F.w + extra, F.rows / 2}}, g);
  src.Fill(99);
  for (int r = 0; r < F.rows; ++r) std::copy_n(&F.y[r * F.w], F.w, src.plane(0).Row(r));
  for (int k = 0; k < F.rows / 2; ++k) std::copy_n(&F.c[k * F.w], F.w, src.plane(1).Row(k));
  return src;
}

Status CallPixelOrder(Image& src, Image& dst, int S, int width, int height, int32_t position) {
  return zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R(
      src.plane(0).Row(S), src.step(0), src.plane(1).Row(S / 2), src.step(1), dst.plane(0).Row(S),
      dst.step(0), {width, height}, position);
}
Status CallPlanar(Image& src, Image& dst, int S, int width, int height, int32_t position) {
  uint8_t* const planes[3] = {dst.plane(0).Row(S), dst.plane(1).Row(S / 2),
                              dst.plane(2).Row(S / 2)};
  const int steps[3] = {dst.step(0), dst.step(1), dst.step(2)};
  return zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R(src.plane(0).Row(S), src.step(0),
                                                src.plane(1).Row(S / 2), src.step(1), planes, steps,
                                                {width, height}, position);
}

// Expects frame rows [first, last] of a pixel-order destination to hold the reference.
// (An odd frame width converts the even part.)
void ExpectPixelOrderRows(const Frame& F, Image& dst, int first, int last, bool whole) {
  const int W = F.w & ~1;
  for (int r = first; r <= last; ++r) {
    for (int x = 0; x < W; ++x) {
      const auto [y, c] = PixelOrderPixel(F, F.rows, W, r, x, whole);
      ASSERT_EQ(dst.plane(0).Row(r)[2 * x], y) << "row " << r << " pixel " << x;
      ASSERT_EQ(dst.plane(0).Row(r)[2 * x + 1], c) << "row " << r << " chroma byte " << x;
    }
  }
}
void ExpectPlanarRows(const Frame& F, Image& dst, int first, int last, int firstChroma,
                      int lastChroma, Writer by, bool aligned) {
  const int W = F.w & ~1;
  for (int r = first; r <= last; ++r) {
    for (int x = 0; x < W; ++x) {
      ASSERT_EQ(dst.plane(0).Row(r)[x], PlanarLuma(F, F.rows, W, r, x, by, aligned))
          << "luma row " << r << " pixel " << x;
    }
  }
  for (int k = firstChroma; k <= lastChroma; ++k) {
    for (int x = 0; x < W / 2; ++x) {
      for (int p = 1; p <= 2; ++p) {
        ASSERT_EQ(dst.plane(p).Row(k)[x], PlanarChroma(F, F.rows, W, k, x, p, by, aligned))
            << "plane " << p << " row " << k << " sample " << x;
      }
    }
  }
}

// ---- Whole frames through the shared layout runner ----

Status FilterStatus(int w, int h) { return (w < 2 || h < 2) ? StatusSizeError : StatusOk; }

Frame FrameOf(const In& s, int w, int h) {
  Frame F{w & ~1, h & ~1, {}, {}};
  for (int r = 0; r < F.rows; ++r) {
    for (int x = 0; x < F.w; ++x) F.y.push_back(static_cast<uint8_t>(s(0, r, x)));
  }
  for (int k = 0; k < F.rows / 2; ++k) {
    for (int x = 0; x < F.w; ++x) F.c.push_back(static_cast<uint8_t>(s(1, k, x)));
  }
  return F;
}

LayoutFn PixelOrderFn(int32_t position) {
  return {"zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R",
          Side::kTwoPlane,
          Side::kPixelOrder,
          layouts::P2of420,
          layouts::C2,
          [position](const CallArgs& a, int) {
            return zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R(Src(a, 0), a.srcStep[0], Src(a, 1),
                                                          a.srcStep[1], Dst(a, 0), a.dstStep[0],
                                                          a.size, position);
          },
          FilterStatus,
          [position](In s, Out d, int w, int h) {
            if ((position & 21) != 21) return;
            const Frame F = FrameOf(s, w, h);
            for (int r = 0; r < F.rows; ++r) {
              for (int x = 0; x < F.w; ++x) {
                const auto [y, c] = PixelOrderPixel(F, F.rows, F.w, r, x, true);
                d(0, r, 2 * x) = static_cast<uint8_t>(y);
                d(0, r, 2 * x + 1) = static_cast<uint8_t>(c);
              }
            }
          }};
}

LayoutFn PlanarFn(int32_t position) {
  return {"zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R",
          Side::kTwoPlane,
          Side::kPlanar,
          layouts::P2of420,
          layouts::P3of420,
          [position](const CallArgs& a, int n) {
            return zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R(Src(a, 0), a.srcStep[0], Src(a, 1),
                                                          a.srcStep[1], DstPlanesOf(a),
                                                          DstStepsOf(a, n), a.size, position);
          },
          FilterStatus,
          [position](In s, Out d, int w, int h) {
            if ((position & 21) != 21) return;
            const Frame F = FrameOf(s, w, h);
            for (int r = 0; r < F.rows; ++r) {
              for (int x = 0; x < F.w; ++x) {
                d(0, r, x) =
                    static_cast<uint8_t>(PlanarLuma(F, F.rows, F.w, r, x, Writer::kWhole, false));
              }
            }
            for (int k = 0; k < F.rows / 2; ++k) {
              for (int x = 0; x < F.w / 2; ++x) {
                for (int p = 1; p <= 2; ++p) {
                  d(p, k, x) = static_cast<uint8_t>(
                      PlanarChroma(F, F.rows, F.w, k, x, p, Writer::kWhole, false));
                }
              }
            }
          }};
}

class Filter420 : public PerTarget {};

// Whole frames of many sizes (odd widths and heights leave their last column and row alone),
// geometries and alignments.
TEST_P(Filter420, WholeFrames) {
  const Geometry geometries[] = {{}, {3, 1, false, Flush::kStart}, {0, 5, true, Flush::kEnd}};
  for (const LayoutFn& f : {PixelOrderFn(kWhole), PixelOrderFn(23), PlanarFn(kWhole)}) {
    for (const int w : {2, 3, 7, 8, 9, 16, 31, 32, 33, 47, 64, 65, 70, 100, 130}) {
      for (const int h : {2, 3, 4, 5, 6, 7, 11}) {
        for (const Geometry& g : geometries) ExpectConverts(f, w, h, g, w * 7 + h);
      }
    }
  }
}

// Positions without a meaning convert nothing and succeed.
TEST_P(Filter420, PositionsThatConvertNothing) {
  for (const int32_t position : {0, 2, 5, 17, 20, -1, 64}) {
    SCOPED_TRACE(position);
    ExpectConverts(PixelOrderFn(position), 40, 8);
    ExpectConverts(PlanarFn(position), 40, 8);
  }
}

// A frame converted band by band: each call writes exactly the rows of its position (every other
// byte keeps its value), every frame row is written, and the bytes follow the forms of the
// positions' kernels.
struct BandCase {
  int width;
  std::vector<int> bands;  // heights, top band first
  Geometry geometry;
};

std::vector<BandCase> BandCases() {
  return {{40, {8, 8, 8}, {}},     {70, {4, 2, 6, 4}, {2, 1, false, Flush::kEnd}},
          {64, {16, 16, 16}, {}},  {64, {16, 16}, {0, 1, false, Flush::kStart}},
          {33, {6, 10}, {}},       {128, {4, 4, 4, 4}, {}},
          {1920, {16, 16, 16}, {}}};
}

// Rows that a call at frame row S with height H writes, as [first, last] luma (pixel order) and
// chroma rows (planar), for position p of a frame of R rows.
struct Rows {
  int first, last, firstChroma, lastChroma;
};
Rows WrittenRows(int p, int S, int H, bool planar) {
  if (p == kTop) {
    if (planar) return {0, H == 2 ? 0 : H - 3, 0, H / 2 - 2};
    return {0, H == 2 ? 1 : H - 3, 0, -1};
  }
  if (p == kMiddle) return {S - 2, S + H - 3, S / 2 - 1, S / 2 + H / 2 - 2};
  return {S - 2, S + H - 1, S / 2 - 1, S / 2 + H / 2 - 1};
}

TEST_P(Filter420, SlicesWriteEachRowOnce) {
  for (const bool planar : {false, true}) {
    for (const BandCase& bc : BandCases()) {
      int R = 0;
      for (const int b : bc.bands) R += b;
      SCOPED_TRACE(std::string(planar ? "planar " : "pixel order ") + std::to_string(bc.width) +
                   "x" + std::to_string(R) + " " + Describe(bc.geometry));
      const Frame F = RandomFrame(bc.width, R, static_cast<uint32_t>(R + bc.width));
      Image src = SourceOf(F, bc.geometry);
      Image dst = planar ? Image({{F.w, R}, {F.w / 2, R / 2}, {F.w / 2, R / 2}}, bc.geometry)
                         : Image({{2 * F.w, R}}, bc.geometry);
      dst.Fill(5);
      // The planar kernels round every value up when the frame fits their aligned blocks.
      const auto aligned16 = [](const void* p) {
        return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
      };
      bool aligned = planar && F.w % 64 == 0 && src.step(0) % 16 == 0 && src.step(1) % 32 == 0;
      for (int k = 0; k < 3 && aligned; ++k) aligned = dst.step(k) % 32 == 0;
      std::vector<bool> written(R, false);
      int S = 0;
      for (std::size_t b = 0; b < bc.bands.size(); ++b) {
        const int H = bc.bands[b];
        const int p = b == 0 ? kTop : b + 1 == bc.bands.size() ? kBottom : kMiddle;
        bool callAligned = aligned && H % 16 == 0 && aligned16(src.plane(0).Row(S)) &&
                           aligned16(src.plane(1).Row(S / 2));
        for (int k = 0; k < 3 && planar; ++k) {
          callAligned = callAligned && aligned16(dst.plane(k).Row(k == 0 ? S : S / 2));
        }
        SCOPED_TRACE("band at " + std::to_string(S) + " height " + std::to_string(H) +
                     (callAligned ? " aligned" : ""));
        dst.Mark();
        const auto before = RowsOf(dst);
        ASSERT_EQ(
            planar ? CallPlanar(src, dst, S, F.w, H, p) : CallPixelOrder(src, dst, S, F.w, H, p),
            StatusOk);
        EXPECT_TRUE(dst.OutsideRowsUnchanged());
        const Rows rows = WrittenRows(p, S, H, planar);
        const Writer by = p == kTop      ? Writer::kTop
                          : p == kMiddle ? Writer::kMiddle
                                         : Writer::kBottom;
        if (planar) {
          ExpectPlanarRows(F, dst, rows.first, rows.last, rows.firstChroma, rows.lastChroma, by,
                           callAligned);
        } else {
          ExpectPixelOrderRows(F, dst, rows.first, rows.last, false);
        }
        // Nothing else changed.
        const auto after = RowsOf(dst);
        for (int k = 0; k < dst.PlaneCount(); ++k) {
          const int rowBytes = dst.plane(k).rowBytes();
          const int lo = k == 0 ? rows.first : rows.firstChroma;
          const int hi = k == 0 ? rows.last : rows.lastChroma;
          for (int r = 0; r < dst.plane(k).height(); ++r) {
            if (r >= lo && r <= hi) continue;
            EXPECT_TRUE(std::equal(after[k].begin() + r * rowBytes,
                                   after[k].begin() + (r + 1) * rowBytes,
                                   before[k].begin() + r * rowBytes))
                << "plane " << k << " row " << r << " written by the band at " << S;
          }
        }
        for (int r = rows.first; r <= rows.last; ++r) {
          EXPECT_FALSE(written[r]) << "row " << r << " written twice";
          written[r] = true;
        }
        S += H;
      }
      for (int r = 0; r < R; ++r) EXPECT_TRUE(written[r]) << "row " << r << " never written";
    }
  }
}

// The slices give the whole-frame bytes wherever both use the same rounding form: the rows
// away from the frame's edges in their 32-pixel vector blocks.
TEST_P(Filter420, SlicesMatchTheWholeFrameInSharedColumns) {
  const Frame F = RandomFrame(100, 24, 11);
  Image src = SourceOf(F, {});
  Image sliced({{2 * F.w, F.rows}}), whole({{2 * F.w, F.rows}});
  ASSERT_EQ(CallPixelOrder(src, whole, 0, F.w, F.rows, kWhole), StatusOk);
  ASSERT_EQ(CallPixelOrder(src, sliced, 0, F.w, 8, kTop), StatusOk);
  ASSERT_EQ(CallPixelOrder(src, sliced, 8, F.w, 8, kMiddle), StatusOk);
  ASSERT_EQ(CallPixelOrder(src, sliced, 16, F.w, 8, kBottom), StatusOk);
  for (int r = 2; r < F.rows - 2; ++r) {
    EXPECT_TRUE(std::equal(sliced.plane(0).Row(r), sliced.plane(0).Row(r) + 2 * (F.w & ~31),
                           whole.plane(0).Row(r)))
        << "row " << r;
  }
  // Rows 22 and 23 carry the chroma of rows 20 and 21.
  for (int x = 0; x < F.w; ++x) {
    EXPECT_EQ(sliced.plane(0).Row(22)[2 * x + 1], sliced.plane(0).Row(20)[2 * x + 1]);
    EXPECT_EQ(sliced.plane(0).Row(23)[2 * x + 1], sliced.plane(0).Row(21)[2 * x + 1]);
  }
}

// Each position on guarded buffers that hold exactly the rows its table lists (read and
// written), flush against either page edge: any other row touched is a crash.
TEST_P(Filter420, ReadsAndWritesOnlyTheListedRows) {
  struct Listed {
    int position, S, H;
    bool planar;
    Rows read, written;  // luma rows first..last, chroma rows firstChroma..lastChroma
  };
  const int S = 8;
  const Listed cases[] = {
      {kTop, 0, 8, false, {0, 6, 0, 3}, {0, 5, 0, -1}},
      {kTop, 0, 2, false, {0, 2, 0, 1}, {0, 1, 0, -1}},
      {kMiddle, S, 6, false, {S - 3, S + 4, S / 2 - 1, S / 2 + 2}, {S - 2, S + 3, 0, -1}},
      {kBottom, S, 6, false, {S - 3, S + 5, S / 2 - 1, S / 2 + 2}, {S - 2, S + 5, 0, -1}},
      {kBottom, S, 2, false, {S - 3, S + 1, S / 2 - 1, S / 2}, {S - 2, S + 1, 0, -1}},
      {kTop, 0, 8, true, {0, 6, 0, 3}, {0, 5, 0, 2}},
      {kTop, 0, 2, true, {0, 1, 0, -1}, {0, 0, 0, -1}},
      {kMiddle,
       S,
       6,
       true,
       {S - 3, S + 4, S / 2 - 1, S / 2 + 2},
       {S - 2, S + 3, S / 2 - 1, S / 2 + 1}},
      {kBottom,
       S,
       6,
       true,
       {S - 3, S + 5, S / 2 - 1, S / 2 + 2},
       {S - 2, S + 5, S / 2 - 1, S / 2 + 2}},
  };
  for (const Listed& c : cases) {
    for (const Flush flush : {Flush::kEnd, Flush::kStart}) {
      for (const int w : {10, 64}) {
        SCOPED_TRACE(testing::Message() << (c.planar ? "planar" : "pixel order") << " position "
                                        << c.position << " H " << c.H << " width " << w);
        const int R = c.S + c.H;
        const Frame F = RandomFrame(w, std::max(R, 4), static_cast<uint32_t>(c.H + w));
        const Geometry g{0, 0, false, flush};
        const auto rowsOf = [](int first, int last) { return std::max(last - first + 1, 1); };
        Image y({{w, rowsOf(c.read.first, c.read.last)}}, g);
        Image pairs({{w, rowsOf(c.read.firstChroma, c.read.lastChroma)}}, g);
        y.Fill(1);
        pairs.Fill(2);
        for (int r = c.read.first; r <= c.read.last; ++r) {
          std::copy_n(&F.y[r * w], w, y.plane(0).Row(r - c.read.first));
        }
        for (int k = c.read.firstChroma; k <= c.read.lastChroma; ++k) {
          std::copy_n(&F.c[k * w], w, pairs.plane(0).Row(k - c.read.firstChroma));
        }
        const uint8_t* srcY = y.plane(0).Row(c.S - c.read.first);
        const uint8_t* srcC = pairs.plane(0).Row(c.S / 2 - c.read.firstChroma);
        Frame frame = F;
        frame.rows = R;  // the frame ends with the bottom band
        if (c.planar) {
          Image luma({{w, rowsOf(c.written.first, c.written.last)}}, g);
          const int chromaRows = rowsOf(c.written.firstChroma, c.written.lastChroma);
          Image cb({{w / 2, chromaRows}}, g), cr({{w / 2, chromaRows}}, g);
          uint8_t* const planes[3] = {luma.plane(0).Row(c.S - c.written.first),
                                      cb.plane(0).Row(c.S / 2 - c.written.firstChroma),
                                      cr.plane(0).Row(c.S / 2 - c.written.firstChroma)};
          const int steps[3] = {luma.step(), cb.step(), cr.step()};
          ASSERT_EQ(zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R(srcY, y.step(), srcC, pairs.step(),
                                                           planes, steps, {w, c.H}, c.position),
                    StatusOk);
          const Writer by = c.position == kTop      ? Writer::kTop
                            : c.position == kMiddle ? Writer::kMiddle
                                                    : Writer::kBottom;
          for (int r = c.written.first; r <= c.written.last; ++r) {
            for (int x = 0; x < w; ++x) {
              ASSERT_EQ(luma.plane(0).Row(r - c.written.first)[x],
                        PlanarLuma(frame, R, w, r, x, by, false))
                  << "luma row " << r << " pixel " << x;
            }
          }
          for (int k = c.written.firstChroma; k <= c.written.lastChroma; ++k) {
            for (int x = 0; x < w / 2; ++x) {
              ASSERT_EQ(cb.plane(0).Row(k - c.written.firstChroma)[x],
                        PlanarChroma(frame, R, w, k, x, 1, by, false));
              ASSERT_EQ(cr.plane(0).Row(k - c.written.firstChroma)[x],
                        PlanarChroma(frame, R, w, k, x, 2, by, false));
            }
          }
        } else {
          Image out({{2 * w, rowsOf(c.written.first, c.written.last)}}, g);
          ASSERT_EQ(zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R(srcY, y.step(), srcC, pairs.step(),
                                                           out.plane(0).Row(c.S - c.written.first),
                                                           out.step(), {w, c.H}, c.position),
                    StatusOk);
          for (int r = c.written.first; r <= c.written.last; ++r) {
            for (int x = 0; x < w; ++x) {
              // A top band of height 2 is a frame of more rows: its rows are not the last ones.
              const int rows = c.position == kTop ? std::max(R, 4) + 4 : R;
              const auto [ly, lc] = PixelOrderPixel(frame, rows, w, r, x, false);
              ASSERT_EQ(out.plane(0).Row(r - c.written.first)[2 * x], ly) << r << " " << x;
              ASSERT_EQ(out.plane(0).Row(r - c.written.first)[2 * x + 1], lc) << r << " " << x;
            }
          }
        }
      }
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(Filter420);

// ---- Fixed examples ----

TEST(Filter420Cases, ConstantImages) {
  for (const int v : {0, 77, 254, 255}) {
    SCOPED_TRACE(v);
    Frame F = RandomFrame(40, 8, 1);
    std::fill(F.y.begin(), F.y.end(), static_cast<uint8_t>(v));
    std::fill(F.c.begin(), F.c.end(), static_cast<uint8_t>(200));
    Image src = SourceOf(F, {});
    Image whole({{80, 8}});
    ASSERT_EQ(CallPixelOrder(src, whole, 0, 40, 8, kWhole), StatusOk);
    const int up = std::min(v + 1, 255);
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 40; ++x) {
        const bool plusFour = r < 2 || r >= 6 || x >= 32;
        EXPECT_EQ(whole.plane(0).Row(r)[2 * x], plusFour ? up : v) << r << " " << x;
        EXPECT_EQ(whole.plane(0).Row(r)[2 * x + 1], 200);
      }
    }
    // Slices and the planar forms keep v.
    Image sliced({{80, 8}});
    ASSERT_EQ(CallPixelOrder(src, sliced, 0, 40, 4, kTop), StatusOk);
    ASSERT_EQ(CallPixelOrder(src, sliced, 4, 40, 4, kBottom), StatusOk);
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 40; ++x) EXPECT_EQ(sliced.plane(0).Row(r)[2 * x], v);
    }
    Image planes({{40, 8}, {20, 4}, {20, 4}});
    ASSERT_EQ(CallPlanar(src, planes, 0, 40, 8, kWhole), StatusOk);
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 40; ++x) EXPECT_EQ(planes.plane(0).Row(r)[x], v);
    }
  }
}

// The rounding forms at the Part's sample points, through the exports: (0, 0, 1) in an interior
// row is 1 in a vector column (averaging), 0 in a slice's scalar column (truncating) and 1 in a
// whole frame's scalar column (plus four).
TEST(Filter420Cases, RoundingForms) {
  Frame F = RandomFrame(40, 8, 2);
  std::fill(F.y.begin(), F.y.end(), 0);
  std::fill(F.c.begin(), F.c.end(), 0);
  for (const int x : {3, 35}) F.y[4 * 40 + x] = 1;  // row 4 is 1 below row 3
  for (const int i : {3, 35}) F.c[2 * 40 + i] = 1;  // chroma row 2: means of 0 and 1
  Image src = SourceOf(F, {});
  Image whole({{80, 8}}), sliced({{80, 8}});
  ASSERT_EQ(CallPixelOrder(src, whole, 0, 40, 8, kWhole), StatusOk);
  ASSERT_EQ(CallPixelOrder(src, sliced, 0, 40, 4, kTop), StatusOk);
  ASSERT_EQ(CallPixelOrder(src, sliced, 4, 40, 4, kBottom), StatusOk);
  EXPECT_EQ(whole.plane(0).Row(3)[2 * 3], 1);
  EXPECT_EQ(whole.plane(0).Row(3)[2 * 35], 1);
  EXPECT_EQ(sliced.plane(0).Row(3)[2 * 3], 1);
  EXPECT_EQ(sliced.plane(0).Row(3)[2 * 35], 0);
  // Rows 2 and 3 average chroma rows 1 and 2.
  EXPECT_EQ(sliced.plane(0).Row(2)[2 * 3 + 1], 1);
  EXPECT_EQ(sliced.plane(0).Row(2)[2 * 35 + 1], 0);
  EXPECT_EQ(whole.plane(0).Row(2)[2 * 35 + 1], 0);
}

// Height 2 whole frames: luma (3a + b + 4) >> 2 each way, chroma unchanged.
TEST(Filter420Cases, WholeFrameOfTwoRows) {
  Frame F = RandomFrame(20, 2, 3);
  std::fill(F.y.begin(), F.y.begin() + 20, 0);
  std::fill(F.y.begin() + 20, F.y.end(), 1);
  Image src = SourceOf(F, {});
  Image pixels({{40, 2}}), planes({{20, 2}, {10, 1}, {10, 1}});
  ASSERT_EQ(CallPixelOrder(src, pixels, 0, 20, 2, kWhole), StatusOk);
  ASSERT_EQ(CallPlanar(src, planes, 0, 20, 2, kWhole), StatusOk);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(pixels.plane(0).Row(0)[2 * x], 1);  // (0 + 1 + 4) >> 2
    EXPECT_EQ(pixels.plane(0).Row(1)[2 * x], 1);  // (3 + 0 + 4) >> 2
    EXPECT_EQ(pixels.plane(0).Row(0)[2 * x + 1], F.C(0, x));
    EXPECT_EQ(pixels.plane(0).Row(1)[2 * x + 1], F.C(0, x));
    EXPECT_EQ(planes.plane(0).Row(0)[x], 1);
  }
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(planes.plane(1).Row(0)[x], F.C(0, 2 * x));
    EXPECT_EQ(planes.plane(2).Row(0)[x], F.C(0, 2 * x + 1));
  }
}

// The planar form rounds differently on aligned buffers: luma (0, 1, 2) in an interior row of a
// top slice gives 2 with the aligned kernel and 1 (outer pair) one byte further.
TEST(Filter420Cases, AlignmentChoosesTheRounding) {
  Frame F = RandomFrame(64, 16, 4);
  for (int x = 0; x < 64; ++x) {
    F.y[2 * 64 + x] = 0;
    F.y[3 * 64 + x] = 1;
    F.y[4 * 64 + x] = 2;
  }
  for (const int lead : {0, 1}) {
    SCOPED_TRACE(lead);
    // Width 65 still rounds to 64 and selects the aligned kernels.
    Image src = SourceOf(F, {0, lead, false, Flush::kEnd});
    Image planes({{64, 16}, {32, 8}, {32, 8}}, {0, lead, false, Flush::kEnd});
    ASSERT_EQ(CallPlanar(src, planes, 0, 65, 16, kTop), StatusOk);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(planes.plane(0).Row(3)[x], lead == 0 ? 2 : 1) << x;
  }
}

// Cb goes to plane 1, each chroma plane with its own step.
TEST(Filter420Cases, CbInPlaneOneWithItsOwnStep) {
  const int w = 16, h = 8;
  std::vector<uint8_t> y(w * h, 50), pairs(w * h / 2);
  for (int i = 0; i < w * h / 2; ++i) pairs[i] = i % 2 == 0 ? 10 : 200;
  std::vector<uint8_t> luma(w * h), cb(24 * 4, 7), cr(40 * 4, 7);
  uint8_t* const planes[3] = {luma.data(), cb.data(), cr.data()};
  const int steps[3] = {w, 24, 40};
  for (const int32_t position : {kWhole, kTop}) {
    std::fill(cb.begin(), cb.end(), 7);
    std::fill(cr.begin(), cr.end(), 7);
    ASSERT_EQ(zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R(y.data(), w, pairs.data(), w, planes, steps,
                                                     {w, h}, position),
              StatusOk);
    const int rows = position == kWhole ? 4 : 3;
    for (int k = 0; k < 4; ++k) {
      for (int x = 0; x < 24; ++x) {
        EXPECT_EQ(cb[k * 24 + x], k < rows && x < 8 ? 10 : 7) << k << " " << x;
      }
      for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(cr[k * 40 + x], k < rows && x < 8 ? 200 : 7) << k << " " << x;
      }
    }
  }
}

TEST(Filter420Checks, OrderOfChecks) {
  // The pixel-order form: null pointers before the size, also with a position that converts
  // nothing.
  for (const int32_t position : {kWhole, 0}) {
    ExpectLayoutChecks(PixelOrderFn(position), 2, 2);
    ExpectSizeBeforePlanesChecks(PlanarFn(position));
  }
}

// The sweep: whole frames on buffers that hold exactly the rounded region.
void Sweep(const LayoutFn& f, const SweepGeometry& g) {
  LayoutFn rounded = f;
  rounded.srcPlanes = [f](int w, int h) { return f.srcPlanes(w & ~1, h & ~1); };
  rounded.dstPlanes = [f](int w, int h) { return f.dstPlanes(w & ~1, h & ~1); };
  SweepLayout(rounded, g, 2);
}

ZYL_REGISTER_SWEEP(zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R,
                   [](const SweepGeometry& g) { Sweep(PixelOrderFn(kWhole), g); });
ZYL_REGISTER_SWEEP(zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R,
                   [](const SweepGeometry& g) { Sweep(PlanarFn(kWhole), g); });

}  // namespace
}  // namespace zyl::test
