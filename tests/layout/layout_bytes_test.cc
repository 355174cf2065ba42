// The byte-moving layout conversions: 4:2:2 byte orders and planes, 4:2:2 to 4:2:0 and 4:1:1 by
// decimation, and the 4:2:0 layouts with row duplication to 4:2:2. Every export against a
// reference written from the byte tables of the layouts (which source byte lands where) on random
// images of many sizes, alignments and geometries and on every target; round trips; the checks
// and their order; the guarded sweep on buffers that hold only the rounded region.
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "layout/chroma_harness.h"
#include "layout/size_first_checks.h"
#include "support/targets.h"

namespace zyl::test {
namespace {

// The samples of one pixel pair: luma of pixels 2k and 2k + 1 and the chroma of the pair.
struct Pair {
  int y0, y1, cb, cr;
};
using Reader = std::function<Pair(const In& s, int r, int k)>;
using Writer = std::function<void(const Out& d, int r, int k, const Pair& p)>;

// Where each sample lies in a 4-byte group of pixel order: YCbCr422 is Y0 Cb Y1 Cr, YCrCb422
// Y0 Cr Y1 Cb, CbYCr422 Cb Y0 Cr Y1.
struct Group {
  int y0, cb, y1, cr;
};
constexpr Group kYCbCr{0, 1, 2, 3};
constexpr Group kYCrCb{0, 3, 2, 1};
constexpr Group kCbYCr{1, 0, 3, 2};

uint8_t B(int v) { return static_cast<uint8_t>(v); }

// ---- Sources: pair k of pixel row r ----
Reader FromGroups(Group g) {
  return [g](const In& s, int r, int k) {
    return Pair{s(0, r, 4 * k + g.y0), s(0, r, 4 * k + g.y1), s(0, r, 4 * k + g.cb),
                s(0, r, 4 * k + g.cr)};
  };
}
// Planes Y, Cb, Cr of 4:2:2 (kChromaRows 1) or of 4:2:0 (2; chroma row r / 2), with Cb in plane
// cbPlane and Cr in the other.
Reader FromPlanes(int chromaRows, int cbPlane) {
  return [=](const In& s, int r, int k) {
    return Pair{s(0, r, 2 * k), s(0, r, 2 * k + 1), s(cbPlane, r / chromaRows, k),
                s(3 - cbPlane, r / chromaRows, k)};
  };
}
// 4:2:0 two planes: chroma row r / 2, Cb at byte 2k, Cr at 2k + 1.
Reader FromTwoPlanes() {
  return [](const In& s, int r, int k) {
    return Pair{s(0, r, 2 * k), s(0, r, 2 * k + 1), s(1, r / 2, 2 * k), s(1, r / 2, 2 * k + 1)};
  };
}

// ---- Destinations ----
void Luma(const Out& d, int r, int k, const Pair& p) {
  d(0, r, 2 * k) = B(p.y0);
  d(0, r, 2 * k + 1) = B(p.y1);
}
Writer ToGroups(Group g) {
  return [g](const Out& d, int r, int k, const Pair& p) {
    d(0, r, 4 * k + g.y0) = B(p.y0);
    d(0, r, 4 * k + g.y1) = B(p.y1);
    d(0, r, 4 * k + g.cb) = B(p.cb);
    d(0, r, 4 * k + g.cr) = B(p.cr);
  };
}
// Planes of 4:2:2 (every row has chroma) or 4:2:0 (the chroma of even rows, to row r / 2), Cb to
// plane cbPlane.
Writer ToPlanes(int chromaRows, int cbPlane) {
  return [=](const Out& d, int r, int k, const Pair& p) {
    Luma(d, r, k, p);
    if (r % chromaRows != 0) return;
    d(cbPlane, r / chromaRows, k) = B(p.cb);
    d(3 - cbPlane, r / chromaRows, k) = B(p.cr);
  };
}
// 4:2:0 two planes, pairs Cb, Cr (Cr, Cb when crFirst), from the even rows.
Writer ToTwoPlanes(bool crFirst) {
  return [=](const Out& d, int r, int k, const Pair& p) {
    Luma(d, r, k, p);
    if (r % 2 != 0) return;
    d(1, r / 2, 2 * k) = B(crFirst ? p.cr : p.cb);
    d(1, r / 2, 2 * k + 1) = B(crFirst ? p.cb : p.cr);
  };
}
// 4:1:1: sample m of a row is the chroma of pair 2m (pixels 4m, 4m + 1).
Writer To411Planes() {
  return [](const Out& d, int r, int k, const Pair& p) {
    Luma(d, r, k, p);
    if (k % 2 != 0) return;
    d(1, r, k / 2) = B(p.cb);
    d(2, r, k / 2) = B(p.cr);
  };
}
Writer To411TwoPlanes() {
  return [](const Out& d, int r, int k, const Pair& p) {
    Luma(d, r, k, p);
    if (k % 2 != 0) return;
    d(1, r, k) = B(p.cb);
    d(1, r, k + 1) = B(p.cr);
  };
}

// How an export rounds and tests its size.
struct Sizes {
  int blockWidth, blockHeight;  // the region is rounded down to multiples of these
  int minWidth, minHeight;
  bool heightTested;
  bool oddWidthWarning;
};
constexpr Sizes k422{2, 1, 2, 1, true, false};
constexpr Sizes k422NoHeight{2, 1, 2, 1, false, false};
constexpr Sizes k422Warning{2, 1, 2, 1, true, true};
constexpr Sizes k420{2, 2, 2, 2, true, false};
constexpr Sizes k411{4, 1, 4, 1, true, false};
constexpr Sizes k411NoHeight{4, 1, 4, 1, false, false};

struct BytesFn {
  LayoutFn fn;
  Sizes sizes;
};

BytesFn Fn(const char* name, Side srcSide, PlaneSizes srcPlanes, Reader read, Side dstSide,
           PlaneSizes dstPlanes, Writer write, Caller call, Sizes z) {
  const auto status = [z](int w, int h) {
    if (w < z.minWidth || (z.heightTested && h < z.minHeight)) return StatusSizeError;
    return (z.oddWidthWarning && w % 2 != 0) ? StatusOddSizeWarning : StatusOk;
  };
  const auto reference = [z, read, write](In s, Out d, int w, int h) {
    const int rows = h & ~(z.blockHeight - 1), pairs = (w & ~(z.blockWidth - 1)) / 2;
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < pairs; ++k) write(d, r, k, read(s, r, k));
    }
  };
  return {{name, srcSide, dstSide, srcPlanes, dstPlanes, call, status, reference}, z};
}

constexpr Side kC2 = Side::kPixelOrder, kP3 = Side::kPlanar, kP2 = Side::kTwoPlane;
using namespace layouts;  // NOLINT: plane sizes of the layouts

const std::vector<BytesFn>& Fns() {
  static const std::vector<BytesFn> fns = {
      // 4:2:2 byte orders and planes.
      Fn("zyliYCbCr422ToCbYCr422_8u_C2R", kC2, C2, FromGroups(kYCbCr), kC2, C2, ToGroups(kCbYCr),
         Call(zyliYCbCr422ToCbYCr422_8u_C2R), k422),
      Fn("zyliCbYCr422ToYCbCr422_8u_C2R", kC2, C2, FromGroups(kCbYCr), kC2, C2, ToGroups(kYCbCr),
         Call(zyliCbYCr422ToYCbCr422_8u_C2R), k422),
      Fn("zyliYCbCr422ToYCrCb422_8u_C2R", kC2, C2, FromGroups(kYCbCr), kC2, C2, ToGroups(kYCrCb),
         Call(zyliYCbCr422ToYCrCb422_8u_C2R), k422NoHeight),
      Fn("zyliYCbCr422ToCbYCr422_8u_P3C2R", kP3, P3of422, FromPlanes(1, 1), kC2, C2,
         ToGroups(kCbYCr), Call(zyliYCbCr422ToCbYCr422_8u_P3C2R), k422Warning),
      Fn("zyliYCbCr422ToYCrCb422_8u_P3C2R", kP3, P3of422, FromPlanes(1, 1), kC2, C2,
         ToGroups(kYCrCb), Call(zyliYCbCr422ToYCrCb422_8u_P3C2R), k422NoHeight),
      Fn("zyliYCbCr422_8u_P3C2R", kP3, P3of422, FromPlanes(1, 1), kC2, C2, ToGroups(kYCbCr),
         Call(zyliYCbCr422_8u_P3C2R), k422),
      Fn("zyliYCbCr422_8u_C2P3R", kC2, C2, FromGroups(kYCbCr), kP3, P3of422, ToPlanes(1, 1),
         Call(zyliYCbCr422_8u_C2P3R), k422),
      Fn("zyliYCrCb422ToYCbCr422_8u_C2P3R", kC2, C2, FromGroups(kYCrCb), kP3, P3of422,
         ToPlanes(1, 1), Call(zyliYCrCb422ToYCbCr422_8u_C2P3R), k422),
      Fn("zyliCbYCr422ToYCbCr422_8u_C2P3R", kC2, C2, FromGroups(kCbYCr), kP3, P3of422,
         ToPlanes(1, 1), Call(zyliCbYCr422ToYCbCr422_8u_C2P3R), k422),
      // 4:2:2 to 4:2:0 by decimation.
      Fn("zyliYCbCr422ToYCbCr420_8u_C2P2R", kC2, C2, FromGroups(kYCbCr), kP2, P2of420,
         ToTwoPlanes(false), Call(zyliYCbCr422ToYCbCr420_8u_C2P2R), k420),
      Fn("zyliYCbCr422ToYCbCr420_8u_C2P3R", kC2, C2, FromGroups(kYCbCr), kP3, P3of420,
         ToPlanes(2, 1), Call(zyliYCbCr422ToYCbCr420_8u_C2P3R), k420),
      Fn("zyliYCrCb422ToYCbCr420_8u_C2P3R", kC2, C2, FromGroups(kYCrCb), kP3, P3of420,
         ToPlanes(2, 1), Call(zyliYCrCb422ToYCbCr420_8u_C2P3R), k420),
      Fn("zyliYCbCr422ToYCbCr420_8u_P3P2R", kP3, P3of422, FromPlanes(1, 1), kP2, P2of420,
         ToTwoPlanes(false), Call(zyliYCbCr422ToYCbCr420_8u_P3P2R), k420),
      Fn("zyliYCbCr422ToYCbCr420_8u_P3R", kP3, P3of422, FromPlanes(1, 1), kP3, P3of420,
         ToPlanes(2, 1), Call(zyliYCbCr422ToYCbCr420_8u_P3R), k420),
      Fn("zyliYCbCr422ToYCrCb420_8u_C2P2R", kC2, C2, FromGroups(kYCbCr), kP2, P2of420,
         ToTwoPlanes(true), Call(zyliYCbCr422ToYCrCb420_8u_C2P2R), k420),
      // YCrCb420 planes are Y, Cr, Cb.
      Fn("zyliYCbCr422ToYCrCb420_8u_C2P3R", kC2, C2, FromGroups(kYCbCr), kP3, P3of420,
         ToPlanes(2, 2), Call(zyliYCbCr422ToYCrCb420_8u_C2P3R), k420),
      Fn("zyliCbYCr422ToYCbCr420_8u_C2P2R", kC2, C2, FromGroups(kCbYCr), kP2, P2of420,
         ToTwoPlanes(false), Call(zyliCbYCr422ToYCbCr420_8u_C2P2R), k420),
      Fn("zyliCbYCr422ToYCbCr420_8u_C2P3R", kC2, C2, FromGroups(kCbYCr), kP3, P3of420,
         ToPlanes(2, 1), Call(zyliCbYCr422ToYCbCr420_8u_C2P3R), k420),
      Fn("zyliCbYCr422ToYCrCb420_8u_C2P3R", kC2, C2, FromGroups(kCbYCr), kP3, P3of420,
         ToPlanes(2, 2), Call(zyliCbYCr422ToYCrCb420_8u_C2P3R), k420),
      // 4:2:2 to 4:1:1 by decimation.
      Fn("zyliYCbCr422ToYCbCr411_8u_C2P2R", kC2, C2, FromGroups(kYCbCr), kP2, P2of411,
         To411TwoPlanes(), Call(zyliYCbCr422ToYCbCr411_8u_C2P2R), k411NoHeight),
      Fn("zyliYCbCr422ToYCbCr411_8u_C2P3R", kC2, C2, FromGroups(kYCbCr), kP3, P3of411,
         To411Planes(), Call(zyliYCbCr422ToYCbCr411_8u_C2P3R), k411),
      Fn("zyliYCrCb422ToYCbCr411_8u_C2P3R", kC2, C2, FromGroups(kYCrCb), kP3, P3of411,
         To411Planes(), Call(zyliYCrCb422ToYCbCr411_8u_C2P3R), k411NoHeight),
      Fn("zyliYCbCr422ToYCbCr411_8u_P3P2R", kP3, P3of422, FromPlanes(1, 1), kP2, P2of411,
         To411TwoPlanes(), Call(zyliYCbCr422ToYCbCr411_8u_P3P2R), k411NoHeight),
      Fn("zyliYCbCr422ToYCbCr411_8u_P3R", kP3, P3of422, FromPlanes(1, 1), kP3, P3of411,
         To411Planes(), Call(zyliYCbCr422ToYCbCr411_8u_P3R), k411NoHeight),
      Fn("zyliCbYCr422ToYCbCr411_8u_C2P3R", kC2, C2, FromGroups(kCbYCr), kP3, P3of411,
         To411Planes(), Call(zyliCbYCr422ToYCbCr411_8u_C2P3R), k411NoHeight),
      // 4:2:0 layouts.
      Fn("zyliYCbCr420_8u_P2P3R", kP2, P2of420, FromTwoPlanes(), kP3, P3of420, ToPlanes(2, 1),
         Call(zyliYCbCr420_8u_P2P3R), k420),
      // Writes Y, Cb, Cr like the previous one.
      Fn("zyliYCbCr420ToYCrCb420_8u_P2P3R", kP2, P2of420, FromTwoPlanes(), kP3, P3of420,
         ToPlanes(2, 1), Call(zyliYCbCr420ToYCrCb420_8u_P2P3R), k420),
      Fn("zyliYCbCr420_8u_P3P2R", kP3, P3of420, FromPlanes(2, 1), kP2, P2of420, ToTwoPlanes(false),
         Call(zyliYCbCr420_8u_P3P2R), k420),
      Fn("zyliYCrCb420ToYCbCr420_8u_P3P2R", kP3, P3of420, FromPlanes(2, 2), kP2, P2of420,
         ToTwoPlanes(false), Call(zyliYCrCb420ToYCbCr420_8u_P3P2R), k420),
      // 4:2:0 to 4:2:2: every destination row r from chroma row r / 2.
      Fn("zyliYCbCr420ToYCbCr422_8u_P2P3R", kP2, P2of420, FromTwoPlanes(), kP3, P3of422,
         ToPlanes(1, 1), Call(zyliYCbCr420ToYCbCr422_8u_P2P3R), k420),
      Fn("zyliYCbCr420ToYCbCr422_8u_P3R", kP3, P3of420, FromPlanes(2, 1), kP3, P3of422,
         ToPlanes(1, 1), Call(zyliYCbCr420ToYCbCr422_8u_P3R), k420),
      Fn("zyliYCrCb420ToYCbCr422_8u_P3R", kP3, P3of420, FromPlanes(2, 2), kP3, P3of422,
         ToPlanes(1, 1), Call(zyliYCrCb420ToYCbCr422_8u_P3R), k420),
      Fn("zyliYCbCr420ToYCbCr422_8u_P2C2R", kP2, P2of420, FromTwoPlanes(), kC2, C2,
         ToGroups(kYCbCr), Call(zyliYCbCr420ToYCbCr422_8u_P2C2R), k420),
      Fn("zyliYCrCb420ToYCbCr422_8u_P3C2R", kP3, P3of420, FromPlanes(2, 2), kC2, C2,
         ToGroups(kYCbCr), Call(zyliYCrCb420ToYCbCr422_8u_P3C2R), k420),
      Fn("zyliYCbCr420ToCbYCr422_8u_P2C2R", kP2, P2of420, FromTwoPlanes(), kC2, C2,
         ToGroups(kCbYCr), Call(zyliYCbCr420ToCbYCr422_8u_P2C2R), k420),
      Fn("zyliYCrCb420ToCbYCr422_8u_P3C2R", kP3, P3of420, FromPlanes(2, 2), kC2, C2,
         ToGroups(kCbYCr), Call(zyliYCrCb420ToCbYCr422_8u_P3C2R), k420),
  };
  return fns;
}

const BytesFn& FnNamed(const std::string& name) {
  for (const BytesFn& f : Fns()) {
    if (name == f.fn.exportName) return f;
  }
  ADD_FAILURE() << "no export " << name;
  return Fns()[0];
}

class LayoutBytes : public PerTarget {};

// Every export on random images: widths around every vector width and the pair tail, odd sizes
// (the leftover column and row keep their pattern), rows with gaps, pointers off alignment and
// bottom-up images. Aligned and unaligned calls must both give the reference bytes.
TEST_P(LayoutBytes, MatchTheByteTables) {
  const Geometry geometries[] = {{}, {5, 1, false, Flush::kEnd}, {16, 3, true, Flush::kStart}};
  for (const BytesFn& f : Fns()) {
    for (const int w : {2, 3, 4, 5, 7, 8, 15, 17, 30, 32, 33, 63, 64, 66, 79, 130, 258}) {
      if (w < f.sizes.minWidth) continue;
      for (const int h : {1, 2, 3, 4}) {
        if (h < f.sizes.minHeight) continue;
        for (const Geometry& g : geometries) ExpectConverts(f.fn, w, h, g, w * 31 + h);
      }
    }
  }
}

// Large aligned images: the kernels that stream (luma rows by area, pixel-order and two-plane
// destinations by their steps times the height) give the reference bytes; 1024 x 520 crosses
// every threshold.
TEST_P(LayoutBytes, LargeImagesThatStream) {
  for (const char* name :
       {"zyliYCbCr422ToCbYCr422_8u_C2R", "zyliYCbCr422ToYCrCb422_8u_C2R",
        "zyliYCbCr422ToYCrCb422_8u_P3C2R", "zyliYCbCr422ToYCbCr420_8u_P3R",
        "zyliYCbCr422ToYCbCr411_8u_P3R", "zyliYCbCr422ToYCbCr411_8u_C2P2R",
        "zyliYCrCb420ToCbYCr422_8u_P3C2R"}) {
    ExpectConverts(FnNamed(name).fn, 1024, 520, {}, 3);
  }
}

// A height that is not tested converts nothing when below 1.
TEST_P(LayoutBytes, UntestedHeightBelowOneWritesNothing) {
  for (const BytesFn& f : Fns()) {
    if (f.sizes.heightTested) continue;
    for (const int h : {0, -1}) ExpectConverts(f.fn, 8, h, {}, 9);
  }
}

// Round trips give back the source bytes.
TEST_P(LayoutBytes, RoundTripsAreExact) {
  const std::pair<const char*, const char*> trips[] = {
      {"zyliYCbCr422ToCbYCr422_8u_C2R", "zyliCbYCr422ToYCbCr422_8u_C2R"},
      {"zyliCbYCr422ToYCbCr422_8u_C2R", "zyliYCbCr422ToCbYCr422_8u_C2R"},
      {"zyliYCbCr422_8u_C2P3R", "zyliYCbCr422_8u_P3C2R"},
      {"zyliYCbCr422_8u_P3C2R", "zyliYCbCr422_8u_C2P3R"},
      {"zyliCbYCr422ToYCbCr422_8u_C2P3R", "zyliYCbCr422ToCbYCr422_8u_P3C2R"},
      {"zyliYCbCr420_8u_P2P3R", "zyliYCbCr420_8u_P3P2R"},
      {"zyliYCbCr420_8u_P3P2R", "zyliYCbCr420_8u_P2P3R"},
  };
  for (const auto& [forward, back] : trips) {
    SCOPED_TRACE(std::string(forward) + " then " + back);
    const LayoutFn& there = FnNamed(forward).fn;
    const LayoutFn& home = FnNamed(back).fn;
    for (const int w : {2, 16, 34, 100}) {
      const int h = 4;
      Image a(there.srcPlanes(w, h)), b(there.dstPlanes(w, h)), c(home.dstPlanes(w, h));
      a.Fill(w);
      b.Fill(w + 1);
      c.Fill(w + 2);
      ASSERT_EQ(there.call(LayoutArgsOf(a, b, {w, h}), kNoNullSteps), StatusOk);
      ASSERT_EQ(home.call(LayoutArgsOf(b, c, {w, h}), kNoNullSteps), StatusOk);
      EXPECT_EQ(RowsOf(a), RowsOf(c)) << "width " << w;
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(LayoutBytes);

// Edge cases of the byte tables with fixed values.
TEST(LayoutBytesCases, FixedValues) {
  // Cb = 10 and Cr = 200 everywhere: the two-plane to planar copy that names YCrCb still gives
  // Cb in plane 1; the YCrCb420 planes (Cr 200 in plane 1) merge to pairs (10, 200).
  const auto chroma = [](Image& src) {
    FillPlane(src, 1, [](int, int x) { return x % 2 == 0 ? 10 : 200; });
  };
  for (const char* name : {"zyliYCbCr420ToYCrCb420_8u_P2P3R", "zyliYCbCr420_8u_P2P3R"}) {
    const auto rows = RunLayout(FnNamed(name).fn, 8, 4, chroma);
    for (const uint8_t v : rows[1]) EXPECT_EQ(v, 10) << name;
    for (const uint8_t v : rows[2]) EXPECT_EQ(v, 200) << name;
  }
  const auto pairs = RunLayout(FnNamed("zyliYCrCb420ToYCbCr420_8u_P3P2R").fn, 8, 4, [](Image& src) {
    FillPlane(src, 1, [](int, int) { return 200; });
    FillPlane(src, 2, [](int, int) { return 10; });
  });
  for (std::size_t i = 0; i < pairs[1].size(); ++i) EXPECT_EQ(pairs[1][i], i % 2 == 0 ? 10 : 200);
  // 4:2:2 from 4:2:0: chroma rows 2j and 2j + 1 are equal.
  const auto planes = RunLayout(FnNamed("zyliYCbCr420ToYCbCr422_8u_P3R").fn, 8, 4, [](Image&) {});
  for (int p = 1; p <= 2; ++p) {
    for (int j = 0; j < 2; ++j) {
      EXPECT_TRUE(std::equal(planes[p].begin() + 8 * j, planes[p].begin() + 8 * j + 4,
                             planes[p].begin() + 8 * j + 4));
    }
  }
}

// 4:2:0 decimation reads the chroma of the upper row of a pair only: changing the lower row's
// chroma changes nothing.
TEST(LayoutBytesCases, LowerRowChromaIsDropped) {
  for (const char* name : {"zyliYCbCr422ToYCbCr420_8u_C2P3R", "zyliYCbCr422ToYCbCr420_8u_P3P2R"}) {
    const LayoutFn& f = FnNamed(name).fn;
    const auto base = RunLayout(f, 16, 4, [](Image&) {});
    const auto changed = RunLayout(f, 16, 4, [&](Image& src) {
      for (int r = 1; r < 4; r += 2) {
        if (f.srcSide == Side::kPixelOrder) {
          for (int k = 0; k < 8; ++k) src.plane(0).Row(r)[4 * k + 1] ^= 0x55;
        } else {
          for (int x = 0; x < 8; ++x) src.plane(1).Row(r)[x] ^= 0x55;
        }
      }
    });
    EXPECT_EQ(base, changed) << name;
  }
}

TEST(LayoutBytesChecks, OrderOfChecks) {
  for (const BytesFn& f : Fns()) {
    if (std::string(f.fn.exportName) == "zyliYCbCr420ToYCrCb420_8u_P2P3R") continue;
    ExpectLayoutChecks(f.fn, f.sizes.minWidth, f.sizes.minHeight, f.sizes.heightTested);
  }
}

// zyliYCbCr420ToYCrCb420_8u_P2P3R tests a size below 1 between the plane array and its planes,
// and its step array after them.
TEST(LayoutBytesChecks, TwoPlanesToYCrCbOrder) {
  ExpectSizeBeforePlanesChecks(FnNamed("zyliYCbCr420ToYCrCb420_8u_P2P3R").fn);
}

// The guarded sweep on buffers that hold only the rounded region: a read or write of a column
// or row that the conversion leaves alone is a crash.
void Sweep(const char* name, const SweepGeometry& g) {
  const BytesFn& f = FnNamed(name);
  LayoutFn rounded = f.fn;
  const Sizes z = f.sizes;
  const auto round = [z](const PlaneSizes& planes) -> PlaneSizes {
    return [z, planes](int w, int h) {
      return planes(std::max(w & ~(z.blockWidth - 1), 0), std::max(h & ~(z.blockHeight - 1), 0));
    };
  };
  rounded.srcPlanes = round(f.fn.srcPlanes);
  rounded.dstPlanes = round(f.fn.dstPlanes);
  SweepLayout(rounded, g, z.minHeight);
}

#define ZYL_BYTES_SWEEP(fn) ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { Sweep(#fn, g); })

ZYL_BYTES_SWEEP(zyliYCbCr422ToCbYCr422_8u_C2R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCbCr422_8u_C2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCrCb422_8u_C2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToCbYCr422_8u_P3C2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCrCb422_8u_P3C2R);
ZYL_BYTES_SWEEP(zyliYCbCr422_8u_P3C2R);
ZYL_BYTES_SWEEP(zyliYCbCr422_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCrCb422ToYCbCr422_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCbCr422_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr420_8u_C2P2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr420_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCrCb422ToYCbCr420_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr420_8u_P3P2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr420_8u_P3R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCrCb420_8u_C2P2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCrCb420_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCbCr420_8u_C2P2R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCbCr420_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCrCb420_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr411_8u_C2P2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr411_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCrCb422ToYCbCr411_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr411_8u_P3P2R);
ZYL_BYTES_SWEEP(zyliYCbCr422ToYCbCr411_8u_P3R);
ZYL_BYTES_SWEEP(zyliCbYCr422ToYCbCr411_8u_C2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr420_8u_P2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr420ToYCrCb420_8u_P2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr420_8u_P3P2R);
ZYL_BYTES_SWEEP(zyliYCrCb420ToYCbCr420_8u_P3P2R);
ZYL_BYTES_SWEEP(zyliYCbCr420ToYCbCr422_8u_P2P3R);
ZYL_BYTES_SWEEP(zyliYCbCr420ToYCbCr422_8u_P3R);
ZYL_BYTES_SWEEP(zyliYCrCb420ToYCbCr422_8u_P3R);
ZYL_BYTES_SWEEP(zyliYCbCr420ToYCbCr422_8u_P2C2R);
ZYL_BYTES_SWEEP(zyliYCrCb420ToYCbCr422_8u_P3C2R);
ZYL_BYTES_SWEEP(zyliYCbCr420ToCbYCr422_8u_P2C2R);
ZYL_BYTES_SWEEP(zyliYCrCb420ToCbYCr422_8u_P3C2R);

}  // namespace
}  // namespace zyl::test
