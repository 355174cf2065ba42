// BT.709 gamma on 8-bit and 16-bit images: the four transfer tables against the curve for every
// entry, the entries the tables are known by, every export on images of many geometries against a
// reference table computed here from the curve, the untouched alpha channel, in-place forms, the
// order of checks, and the guarded sweep of the in-place forms.
//
// The reference tables are computed from the curve's formula in double (std::pow), scaled,
// rounded to float and then to the nearest integer with ties to even; they share no code with
// the library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// The power branch starts above 0.018, so on the 8-bit scale (0.018 * 255 = 4.59) entry 4 is still
// linear, 4 * 4.5 = 18, and entry 5 is the first from the power, 22.5 and a little more, stored as
// 23.
double CurveForward(double x) { return x < 0.018 ? 4.5 * x : 1.099 * std::pow(x, 0.45) - 0.099; }
// The two branches do not meet exactly at 0.0812, which shows only on the fine scale: 5321 of
// 65535 takes the line and gives 1182, while 5322 takes the power and gives 1179. On the 8-bit
// scale the switch falls between 20 and 21 and rounding hides the gap.
double CurveInverse(double y) {
  return y < 0.0812 ? y / 4.5 : std::pow((y + 0.099) / 1.099, 1.0 / 0.45);
}

// Entry i of the table with m + 1 entries.
int TableEntry(bool forward, int m, int i) {
  // Dividing by m, not by m + 1, puts the last entry exactly on 1.0, so both ends of the table map
  // to themselves.
  const double x = static_cast<double>(i) / m;
  const double c = forward ? CurveForward(x) : CurveInverse(x);
  // Narrowing to float comes before the integer rounding because it pulls products that double
  // leaves a hair off a half back onto the tie. Wide entry 1 is then exactly 4.5 and gives 4,
  // entry 3 is 13.5 and gives 14, and entry 5 is 22.5 and gives 22.
  const auto s = static_cast<float>(m * c);  // round to nearest, ties to even
  // nearbyint follows the current rounding mode, so the table is right only when it is built in
  // the default mode, nearest with ties to even.
  return static_cast<int>(std::nearbyint(s));
}

// Each of the four tables is built on its first request and kept; an empty vector marks one not
// built yet. The returned reference stays valid between calls because the static array never moves
// its vectors.
const std::vector<int>& ReferenceTable(bool forward, bool wide) {
  static std::vector<int> tables[2][2];
  std::vector<int>& t = tables[forward][wide];
  if (t.empty()) {
    const int m = wide ? 65535 : 255;
    // The bound is inclusive: m is the largest sample value, so the table gets 256 or 65536
    // entries and any sample can index it.
    for (int i = 0; i <= m; ++i) t.push_back(TableEntry(forward, m, i));
  }
  return t;
}

// ---------------------------------------------------------------------------------------------
// The exports, by depth, direction and layout.

enum class Layout { kC3, kAC4, kP3 };

// One export and how to test it. Exactly one of the four function pointers is set, and Call picks
// the export by finding it; `inPlace` must agree with that choice, since it decides which image
// counts as the source.
template <typename T>
struct GammaFns {
  const char* name;
  // Selects the reference table that ExpectConverted looks samples up in.
  bool forward;
  Layout layout;
  bool inPlace;
  // The four signatures differ in whether they take a pixel pointer or an array of plane pointers,
  // and in whether there is a separate source. Each has a single step per side, shared by all
  // planes.
  Status(ZYL_CALL* pixels)(const T*, int, T*, int, ImageSize);
  Status(ZYL_CALL* pixelsInPlace)(T*, int, ImageSize);
  Status(ZYL_CALL* planes)(const T* const*, int, T* const*, int, ImageSize);
  Status(ZYL_CALL* planesInPlace)(T* const*, int, ImageSize);
};

// Expands to six table rows, one per layout and form. The position of the function among the three
// nullptr values is what tells Call its signature, so the order here must follow the fields of
// GammaFns. Depth carries its type suffix (8u, 16u) because it is pasted into the export name.
#define ZYL_GAMMA_FNS(Dir, fwd, Depth)                                                         \
  {"zyliGamma" #Dir "_" #Depth "_C3R", fwd, Layout::kC3, false, zyliGamma##Dir##_##Depth##_C3R, \
   nullptr, nullptr, nullptr},                                                                 \
  {"zyliGamma" #Dir "_" #Depth "_C3IR", fwd, Layout::kC3, true, nullptr,                       \
   zyliGamma##Dir##_##Depth##_C3IR, nullptr, nullptr},                                         \
  {"zyliGamma" #Dir "_" #Depth "_AC4R", fwd, Layout::kAC4, false,                              \
   zyliGamma##Dir##_##Depth##_AC4R, nullptr, nullptr, nullptr},                                \
  {"zyliGamma" #Dir "_" #Depth "_AC4IR", fwd, Layout::kAC4, true, nullptr,                     \
   zyliGamma##Dir##_##Depth##_AC4IR, nullptr, nullptr},                                        \
  {"zyliGamma" #Dir "_" #Depth "_P3R", fwd, Layout::kP3, false, nullptr, nullptr,              \
   zyliGamma##Dir##_##Depth##_P3R, nullptr},                                                   \
  {"zyliGamma" #Dir "_" #Depth "_IP3R", fwd, Layout::kP3, true, nullptr, nullptr, nullptr,     \
   zyliGamma##Dir##_##Depth##_IP3R}

// Two expansions of six rows give twelve exports per depth; HoldEveryExport compares the names of
// both lists with a written-out list of 24.
const std::vector<GammaFns<uint8_t>> kFns8 = {ZYL_GAMMA_FNS(Fwd, true, 8u),
                                              ZYL_GAMMA_FNS(Inv, false, 8u)};
const std::vector<GammaFns<uint16_t>> kFns16 = {ZYL_GAMMA_FNS(Fwd, true, 16u),
                                                ZYL_GAMMA_FNS(Inv, false, 16u)};

constexpr Shape ShapeOf(Layout l) {
  return l == Layout::kC3 ? Shape::C3 : l == Layout::kAC4 ? Shape::AC4 : Shape::P3;
}

// One call of f; `src` is not used by the in-place forms (they convert `dst`).
template <typename T>
Status Call(const GammaFns<T>& f, Image& src, Image& dst, ImageSize size) {
  // The pointers are tried in turn and the last one is called without a test, so a row with no
  // function set must not occur.
  if (f.pixels) return f.pixels(src.First<const T>(), src.step(), dst.First<T>(), dst.step(), size);
  if (f.pixelsInPlace) return f.pixelsInPlace(dst.First<T>(), dst.step(), size);
  if (f.planes) return f.planes(src.ConstPlanes<T>(), src.step(), dst.Planes<T>(), dst.step(), size);
  return f.planesInPlace(dst.Planes<T>(), dst.step(), size);
}

// Reads through memcpy because the bytes come from a byte buffer at an arbitrary offset, where a
// direct uint16_t access could be misaligned and would break the aliasing rules.
template <typename T>
T ElementAt(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Every element of the region through the reference table (channel 3 of AC4 left as it was);
// `in` holds the source bytes as they were before the call.
template <typename T>
void ExpectConverted(const GammaFns<T>& f, const Image& in, const Image& out, int width,
                     int height, const std::vector<std::vector<uint8_t>>& before) {
  const std::vector<int>& table = ReferenceTable(f.forward, sizeof(T) == 2);
  // Planar images have three planes of one element per pixel; the others have one plane of three
  // or four. The plane count is also the distance between the source and destination halves of
  // `before`.
  const int planes = f.layout == Layout::kP3 ? 3 : 1;
  const int perPixel = f.layout == Layout::kC3 ? 3 : f.layout == Layout::kAC4 ? 4 : 1;
  int bad = 0;
  for (int k = 0; k < planes; ++k) {
    for (int y = 0; y < height; ++y) {
      for (int e = 0; e < width * perPixel; ++e) {
        // The snapshots hold region rows back to back without step padding, so the offset is built
        // from rowBytes. It serves source and destination alike, since both have the same shape
        // and size.
        const std::size_t offset = (static_cast<std::size_t>(y) * in.plane(k).rowBytes()) +
                                   e * sizeof(T);
        const T source = ElementAt<T>(&before[k][offset]);
        const T got = ElementAt<T>(out.plane(k).Row(y) + e * sizeof(T));
        const bool alpha = f.layout == Layout::kAC4 && e % 4 == 3;
        // The first `planes` entries of `before` are the source planes and the next ones the
        // destination planes. An alpha element must keep the destination's earlier value, not
        // receive the source's.
        const T previous = ElementAt<T>(&before[planes + k][offset]);
        const T want = alpha ? previous : static_cast<T>(table[source]);
        // The short circuit counts mismatches only, and the limit keeps a wholly wrong image from
        // printing more than five messages.
        if (got != want && ++bad <= 5) {
          // The unary plus promotes uint8_t to int, so samples print as numbers and not as
          // characters.
          ADD_FAILURE() << f.name << " plane " << k << " row " << y << " element " << e
                        << ": source " << +source << " gives " << +got << ", want " << +want;
        }
      }
    }
  }
}

// The region rows of every plane of an image, concatenated per plane.
std::vector<uint8_t> RegionBytes(const Plane& p) {
  std::vector<uint8_t> bytes;
  // Only the rowBytes of each row are copied; whatever lies between rows is judged separately by
  // OutsideRowsUnchanged.
  for (int y = 0; y < p.height(); ++y) bytes.insert(bytes.end(), p.Row(y), p.Row(y) + p.rowBytes());
  return bytes;
}

// Runs one export on one size and geometry. The order matters: fill both images, copy their
// contents, mark them, call, then compare with the copies, because an in-place call destroys the
// only source.
template <typename T>
void RunOnGeometry(const GammaFns<T>& f, int width, int height, const Geometry& g, uint32_t seed) {
  SCOPED_TRACE(std::string(f.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
               " " + Describe(g));
  const Shape shape = ShapeOf(f.layout);
  Image src(shape, sizeof(T), width, height, g), dst(shape, sizeof(T), width, height, g);
  src.Fill(seed);
  // A different seed makes the destination differ from the source, so an element left unwritten or
  // an alpha copied across shows up.
  dst.Fill(seed + 1);
  // For an in-place form the destination is also the input, and both halves of `before` then hold
  // the same bytes.
  Image& in = f.inPlace ? dst : src;
  std::vector<std::vector<uint8_t>> before;
  for (int k = 0; k < in.PlaneCount(); ++k) before.push_back(RegionBytes(in.plane(k)));
  for (int k = 0; k < dst.PlaneCount(); ++k) before.push_back(RegionBytes(dst.plane(k)));
  // Marking comes after the fills and right before the call, so that the later checks concern only
  // what the export wrote.
  src.Mark();
  dst.Mark();
  ASSERT_EQ(Call(f, src, dst, {width, height}), StatusOk);
  ExpectConverted(f, in, dst, width, height, before);
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  if (!f.inPlace) EXPECT_TRUE(src.Unchanged());
}

template <typename T>
void RunEveryExport(const std::vector<GammaFns<T>>& fns) {
  const Geometry geometries[] = {{}, {5 * static_cast<int>(sizeof(T)), 1, false, Flush::kStart},
                                 {3, 3, false, Flush::kEnd}};
  // The seed moves on with every run, so no two of the 12 * 3 * 6 = 216 runs at a depth are filled
  // from the same source seed.
  uint32_t seed = 1;
  for (const auto& f : fns) {
    for (const auto& g : geometries) {
      for (const int width : {1, 2, 7, 16, 33, 130}) RunOnGeometry(f, width, 3, g, seed++);
    }
  }
}

TEST(Gamma8u, EveryExportConvertsThroughTheTable) { RunEveryExport(kFns8); }
TEST(Gamma16u, EveryExportConvertsThroughTheTable) { RunEveryExport(kFns16); }

// ---------------------------------------------------------------------------------------------
// The tables, entry by entry, through the three-plane forms (one plane row holds every value).

template <typename T>
std::vector<int> TableThroughExport(Status(ZYL_CALL* fn)(const T* const*, int, T* const*, int, ImageSize)) {
  // One pixel for each possible sample value, so a single row reads the whole table out of the
  // library.
  const int n = sizeof(T) == 1 ? 256 : 65536;
  std::vector<T> in(n), out0(n), out1(n), out2(n);
  for (int i = 0; i < n; ++i) in[i] = static_cast<T>(i);
  // The three source planes share one buffer while the destinations are separate, so each output
  // plane must be a full copy of the table; comparing them catches a plane that is skipped or
  // converted differently.
  const T* src[3] = {in.data(), in.data(), in.data()};
  T* dst[3] = {out0.data(), out1.data(), out2.data()};
  const int step = n * static_cast<int>(sizeof(T));
  // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
  // function that returns one.
  EXPECT_EQ(fn(src, step, dst, step, {n, 1}), StatusOk);
  EXPECT_EQ(out0, out1);
  EXPECT_EQ(out0, out2);
  return std::vector<int>(out0.begin(), out0.end());
}

TEST(GammaTables, EveryEntryIsTheCurve) {
  EXPECT_EQ(TableThroughExport(zyliGammaFwd_8u_P3R), ReferenceTable(true, false));
  EXPECT_EQ(TableThroughExport(zyliGammaInv_8u_P3R), ReferenceTable(false, false));
  EXPECT_EQ(TableThroughExport(zyliGammaFwd_16u_P3R), ReferenceTable(true, true));
  EXPECT_EQ(TableThroughExport(zyliGammaInv_16u_P3R), ReferenceTable(false, true));
}

// The entries the tables are known by: ties to even after the float rounding, the knees, the
// middle and the ends.
TEST(GammaTables, TellingEntries) {
  struct Entry {
    int index, value;
  };
  struct Case {
    const char* table;
    // A plain function pointer is enough since the lambdas capture nothing; each table is read
    // only when its case runs.
    std::vector<int> (*read)();
    std::vector<Entry> entries;
  };
  // The values can be followed by hand. Fwd8u entry 1 is 4.5 and goes to the even 4, entry 3 is
  // 13.5 and goes to 14. Inv8u entry 2 is 2 / 4.5 = 0.44 and gives 0, entry 3 is 0.67 and gives 1.
  // Fwd16u entry 1179 is the last linear one, 5305.5, and rounds to 5306.
  const std::vector<Case> cases = {
      {"Fwd8u", [] { return TableThroughExport(zyliGammaFwd_8u_P3R); },
       {{0, 0}, {1, 4}, {2, 9}, {3, 14}, {4, 18}, {5, 23}, {11, 43}, {16, 55}, {64, 125},
        {128, 180}, {192, 221}, {250, 253}, {252, 254}, {254, 255}, {255, 255}}},
      {"Inv8u", [] { return TableThroughExport(zyliGammaInv_8u_P3R); },
       {{0, 0}, {2, 0}, {3, 1}, {7, 2}, {20, 4}, {21, 5}, {128, 67}, {250, 245}, {255, 255}}},
      {"Fwd16u", [] { return TableThroughExport(zyliGammaFwd_16u_P3R); },
       {{0, 0}, {1, 4}, {3, 14}, {5, 22}, {9, 40}, {11, 50}, {1179, 5306}, {1180, 5326},
        {32768, 46236}, {65530, 65533}, {65535, 65535}}},
      {"Inv16u", [] { return TableThroughExport(zyliGammaInv_16u_P3R); },
       {{0, 0}, {3, 1}, {5321, 1182}, {5322, 1179}, {32768, 17013}, {65530, 65525},
        {65535, 65535}}},
  };
  for (const auto& c : cases) {
    const std::vector<int> t = c.read();
    for (const auto& e : c.entries) EXPECT_EQ(t[e.index], e.value) << c.table << " entry " << e.index;
  }
}

// The three tables that never fall, and the one fall of the 16-bit inverse table at its knee.
TEST(GammaTables, OnlyTheWideInverseTableFallsOnce) {
  const std::vector<int> tables[] = {TableThroughExport(zyliGammaFwd_8u_P3R),
                                     TableThroughExport(zyliGammaInv_8u_P3R),
                                     TableThroughExport(zyliGammaFwd_16u_P3R),
                                     TableThroughExport(zyliGammaInv_16u_P3R)};
  for (int k = 0; k < 4; ++k) {
    std::vector<int> falls;
    for (std::size_t i = 1; i < tables[k].size(); ++i) {
      // Equal neighbours are allowed, as the 8-bit inverse table starts with several zeros; only a
      // strict drop counts.
      if (tables[k][i] < tables[k][i - 1]) falls.push_back(static_cast<int>(i));
    }
    // Index 3 is the 16-bit inverse table, whose entry 5322 (1179) lies below entry 5321 (1182)
    // where the curve changes branch.
    EXPECT_EQ(falls, k == 3 ? std::vector<int>{5322} : std::vector<int>{}) << "table " << k;
  }
}

// A not-in-place call whose destination is its source gives the in-place result.
TEST(Gamma8u, DestinationEqualToSourceConvertsInPlace) {
  std::vector<uint8_t> a(4 * 9 * 2), b;
  // Since 37 is odd, the 72 bytes are all different, so a value taken from a wrong position would
  // be noticed.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 37 + 11);
  b = a;
  ASSERT_EQ(zyliGammaFwd_8u_AC4R(a.data(), 36, a.data(), 36, {9, 2}), StatusOk);
  ASSERT_EQ(zyliGammaFwd_8u_AC4IR(b.data(), 36, {9, 2}), StatusOk);
  EXPECT_EQ(a, b);
}

// ---------------------------------------------------------------------------------------------
// Checks: pointers, then the size, then the steps; nothing is written on a failure.

template <typename T>
void ExpectChecksOf(const GammaFns<T>& f) {
  struct Case {
    Change change;
    Status expected;
  };
  // Most failing rows carry two defects, and the expected status tells which check comes first: a
  // null pointer with width 0 must report the pointer, and width 0 with a bad step must report the
  // size. The last row has no defect and must succeed.
  const std::vector<Case> cases = {
      {Change().NullSrc().Width(0), StatusNullPointerError},
      {Change().NullDst().Width(0), StatusNullPointerError},
      {Change().NullSrcPlane(1).Height(0), StatusNullPointerError},
      {Change().NullDstPlane(2).Width(0), StatusNullPointerError},
      {Change().Width(0).SrcStep(-1), StatusSizeError},
      {Change().Height(0).DstStep(0), StatusSizeError},
      {Change().Width(-3), StatusSizeError},
      {Change().SrcStep(0), StatusStepError},
      {Change().DstStep(-64), StatusStepError},
      {Change(), StatusOk},
  };
  const Shape shape = ShapeOf(f.layout);
  for (const auto& c : cases) {
    const bool planar = f.layout == Layout::kP3;
    // Changes that do not apply to this form (a source of an in-place form, planes of pixel
    // order) are skipped.
    const std::string what = c.change.Describe();
    // The filters match words in the text of Describe, so a change of its wording would alter
    // which cases run. A match drops the whole case, including any second defect in it.
    if (f.inPlace && what.find("source") != std::string::npos && what.find("null") != std::string::npos) continue;
    if (f.inPlace && what.find("source step") != std::string::npos) continue;
    if (!planar && what.find("plane") != std::string::npos) continue;
    Image src(shape, sizeof(T), 4, 2), dst(shape, sizeof(T), 4, 2);
    ExpectCheck(
        src, dst,
        [&](const CallArgs& a) -> Status {
          // The pointers are taken from the arguments that ExpectCheck hands over and not from the
          // images, because those carry the change under test. The branch order is the same as in
          // Call.
          const auto* s = static_cast<const T*>(a.src[0]);
          auto* d = static_cast<T*>(a.dst[0]);
          if (f.pixels) return f.pixels(s, a.srcStep[0], d, a.dstStep[0], a.size);
          if (f.pixelsInPlace) return f.pixelsInPlace(d, a.dstStep[0], a.size);
          const auto* sp = reinterpret_cast<const T* const*>(a.SrcPlanes());
          auto* dp = reinterpret_cast<T* const*>(a.DstPlanes());
          if (f.planes) return f.planes(sp, a.srcStep[0], dp, a.dstStep[0], a.size);
          return f.planesInPlace(dp, a.dstStep[0], a.size);
        },
        c.change, c.expected, {4, 2});
  }
}

// The tables above hold every gamma export (the tests below run them all).
TEST(GammaTables, HoldEveryExport) {
  std::vector<std::string> names;
  for (const auto& f : kFns8) names.push_back(f.name);
  for (const auto& f : kFns16) names.push_back(f.name);
  // Written out by hand, so an export dropped from the macro or misspelt there is noticed.
  const char* const every[] = {
      "zyliGammaFwd_8u_C3R",    "zyliGammaFwd_8u_C3IR",  "zyliGammaFwd_8u_AC4R",
      "zyliGammaFwd_8u_AC4IR",  "zyliGammaFwd_8u_P3R",   "zyliGammaFwd_8u_IP3R",
      "zyliGammaInv_8u_C3R",    "zyliGammaInv_8u_C3IR",  "zyliGammaInv_8u_AC4R",
      "zyliGammaInv_8u_AC4IR",  "zyliGammaInv_8u_P3R",   "zyliGammaInv_8u_IP3R",
      "zyliGammaFwd_16u_C3R",   "zyliGammaFwd_16u_C3IR", "zyliGammaFwd_16u_AC4R",
      "zyliGammaFwd_16u_AC4IR", "zyliGammaFwd_16u_P3R",  "zyliGammaFwd_16u_IP3R",
      "zyliGammaInv_16u_C3R",   "zyliGammaInv_16u_C3IR", "zyliGammaInv_16u_AC4R",
      "zyliGammaInv_16u_AC4IR", "zyliGammaInv_16u_P3R",  "zyliGammaInv_16u_IP3R"};
  for (const char* name : every) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  // All 24 names were found above and differ from each other, so an equal count also rules out
  // extra rows and duplicates.
  EXPECT_EQ(names.size(), std::size(every));
}

TEST(GammaChecks, OrderOfChecks) {
  for (const auto& f : kFns8) {
    SCOPED_TRACE(f.name);
    ExpectChecksOf(f);
  }
  for (const auto& f : kFns16) {
    SCOPED_TRACE(f.name);
    ExpectChecksOf(f);
  }
}

// ---------------------------------------------------------------------------------------------
// Guarded sweep of the in-place forms (the others have standard shapes).

template <typename T>
void SweepInPlace(const SweepGeometry& g, Shape shape, Status(ZYL_CALL* fn)(T*, int, ImageSize)) {
  Image img(shape, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  // The source list is empty because the image is both read and written; it is passed once, as an
  // output.
  ExpectSwept({}, {&img}, g, [&] { return fn(img.First<T>(), img.step(), g.size()); });
}
template <typename T>
void SweepPlanesInPlace(const SweepGeometry& g, Status(ZYL_CALL* fn)(T* const*, int, ImageSize)) {
  Image img(Shape::P3, sizeof(T), g.width, g.height, g.For(sizeof(T)));
  ExpectSwept({}, {&img}, g, [&] { return fn(img.Planes<T>(), img.step(), g.size()); });
}

// Registers three sweeps per prefix. The lambdas capture nothing, as the export name is pasted
// into their bodies, and the planar form needs its own helper because it takes an array of plane
// pointers.
#define ZYL_GAMMA_SWEEPS(Prefix)                                                         \
  ZYL_REGISTER_SWEEP(Prefix##_C3IR,                                                      \
                     [](const SweepGeometry& g) { SweepInPlace(g, Shape::C3, Prefix##_C3IR); }); \
  ZYL_REGISTER_SWEEP(Prefix##_AC4IR, [](const SweepGeometry& g) {                        \
    SweepInPlace(g, Shape::AC4, Prefix##_AC4IR);                                         \
  });                                                                                    \
  ZYL_REGISTER_SWEEP(Prefix##_IP3R,                                                      \
                     [](const SweepGeometry& g) { SweepPlanesInPlace(g, Prefix##_IP3R); })

ZYL_GAMMA_SWEEPS(zyliGammaFwd_8u);
ZYL_GAMMA_SWEEPS(zyliGammaInv_8u);
ZYL_GAMMA_SWEEPS(zyliGammaFwd_16u);
ZYL_GAMMA_SWEEPS(zyliGammaInv_16u);

}  // namespace
}  // namespace zyl::test
