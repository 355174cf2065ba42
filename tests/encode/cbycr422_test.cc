// BGR and RGB to CbYCr 4:2:2: every export against reference rows written from the fixed-point
// forms (the block form over the block region of each function's plan, the pair form after it,
// the last pixel of an odd row by its own form; the filtered forms with their carried quarter;
// the gamma form on transfer-table values), on random images of every width up to 70 and on
// every target; the colours the forms are known by, per stage; the order of checks. The guarded
// sweep runs these exports through their standard shapes (AC4 or C3 to C2).
//
// The reference rules below use explicit floor divisions on int64_t and a transfer table
// computed here from the curve; they share no code with the library.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

using Fn = Status(ZYL_CALL* )(const uint8_t*, int, uint8_t*, int, ImageSize);

enum class Kind { kHdtvAC4, kHdtvC3, kBt601AC4, kRgbFiltered, kRgbGamma };

struct Export {
  const char* name;
  Fn fn;
  Kind kind;
  int channels;
};

const std::vector<Export> kExports = {
    {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", zyliBGRToCbYCr422_709HDTV_8u_AC4C2R, Kind::kHdtvAC4, 4},
    {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", zyliBGRToCbYCr422_709HDTV_8u_C3C2R, Kind::kHdtvC3, 3},
    {"zyliBGRToCbYCr422_8u_AC4C2R", zyliBGRToCbYCr422_8u_AC4C2R, Kind::kBt601AC4, 4},
    {"zyliRGBToCbYCr422_8u_C3C2R", zyliRGBToCbYCr422_8u_C3C2R, Kind::kRgbFiltered, 3},
    {"zyliRGBToCbYCr422Gamma_8u_C3C2R", zyliRGBToCbYCr422Gamma_8u_C3C2R, Kind::kRgbGamma, 3},
};

int64_t Clamp1To254(int64_t v) { return v < 1 ? 1 : v > 254 ? 254 : v; }
int64_t T8(int64_t x, int64_t c) { return FloorDiv(x * c, 256); }
int64_t R8(int64_t x, int64_t c) { return FloorDiv(x * c + 128, 256); }
// fl(64·S·c / 65536)
int64_t H(int64_t s, int64_t c) { return FloorDiv(64 * s * c, 65536); }

struct Px {
  int64_t r, g, b;
};

// The forward 8-bit transfer table from the curve.
int GammaEntry(int i) {
  const double x = i / 255.0;
  const double c = x < 0.018 ? 4.5 * x : 1.099 * std::pow(x, 0.45) - 0.099;
  return static_cast<int>(std::nearbyint(static_cast<float>(255 * c)));
}

struct Q16Set {
  int64_t cR, cG, cB, kY, aR, aG, aB, bR, bG, bB;
  bool clamp;
};
constexpr Q16Set kHdtv{13959, 46858, 4719, 32768, -7668, -25821, 33489, 33489, -30409, -3080, true};
constexpr Q16Set kBt601{16843, 33030, 6423, 1081344, -9699, -19071, 28770, 28770, -24117, -4653, false};

int64_t Lim(const Q16Set& s, int64_t v) { return s.clamp ? Clamp1To254(v) : v; }
int64_t PY(const Q16Set& s, Px p) { return Lim(s, FloorDiv(s.cR * p.r + s.cG * p.g + s.cB * p.b + s.kY, 65536)); }

// The bytes of one row.
std::vector<uint8_t> ReferenceRow(Kind kind, const uint8_t* src, int channels, int w) {
  std::vector<Px> px(w);
  for (int x = 0; x < w; ++x) {
    const uint8_t* p = src + channels * x;
    if (kind == Kind::kRgbFiltered || kind == Kind::kRgbGamma) {
      px[x] = {p[0], p[1], p[2]};
      if (kind == Kind::kRgbGamma) px[x] = {GammaEntry(p[0]), GammaEntry(p[1]), GammaEntry(p[2])};
    } else {
      px[x] = {p[2], p[1], p[0]};
    }
  }
  std::vector<uint8_t> out(2 * w);
  const auto put = [&](int x, int64_t cb, int64_t y0, int64_t cr, int64_t y1) {
    out[2 * x] = static_cast<uint8_t>(cb);
    out[2 * x + 1] = static_cast<uint8_t>(y0);
    out[2 * x + 2] = static_cast<uint8_t>(cr);
    out[2 * x + 3] = static_cast<uint8_t>(y1);
  };
  const Q16Set& set = (kind == Kind::kHdtvAC4 || kind == Kind::kHdtvC3) ? kHdtv : kBt601;
  int x = 0;
  if (kind == Kind::kRgbFiltered) {
    // Form D over 16·floor(w/16) pixels plus a block of 8 when w AND 8, carrying the odd
    // pixel's terms; then form E with the quarter in Q16.
    const auto dcb = [](bool even, Px p) {
      return even ? R8(p.b, 7193) - R8(p.g, 4768) - R8(p.r, 2425) : R8(p.b, 3596) - R8(p.g, 2384) - R8(p.r, 1212);
    };
    const auto dcr = [](bool even, Px p) {
      return even ? R8(p.r, 7193) - R8(p.g, 6029) - R8(p.b, 1163) : R8(p.r, 3596) - R8(p.g, 3015) - R8(p.b, 582);
    };
    const int blockEnd = 16 * (w / 16) + (w & 8);
    int64_t carryCb = 0, carryCr = 0;
    for (; x < blockEnd; x += 2) {
      const Px a = px[x], b = px[x + 1];
      const auto y = [](Px p) { return FloorDiv(R8(p.r, 4211) + R8(p.g, 8258) + R8(p.b, 1606) + 1056, 64); };
      put(x, FloorDiv(carryCb + dcb(true, a) + dcb(false, b) + 16448, 128), y(a),
          FloorDiv(carryCr + dcr(true, a) + dcr(false, b) + 16448, 128), y(b));
      carryCb = dcb(false, b);
      carryCr = dcr(false, b);
    }
    int64_t qCb = blockEnd ? 512 * carryCb : 0, qCr = blockEnd ? 512 * carryCr : 0;
    const auto c = [](Px p) { return -9699 * p.r - 19071 * p.g + 28770 * p.b; };
    const auto e = [](Px p) { return 28770 * p.r - 24117 * p.g - 4653 * p.b; };
    for (; x + 2 <= w; x += 2) {
      const Px a = px[x], b = px[x + 1];
      put(x, FloorDiv(FloorDiv(c(a), 2) + qCb + FloorDiv(c(b), 4) + 8421376 - 1, 65536), PY(set, a),
          FloorDiv(FloorDiv(e(a), 2) + qCr + FloorDiv(e(b), 4) + 8421376 - 1, 65536), PY(set, b));
      qCb = FloorDiv(c(b), 4);
      qCr = FloorDiv(e(b), 4);
    }
  } else if (kind == Kind::kRgbGamma) {
    // Form G over every pair.
    int64_t leftCb = 0, leftCr = 0;
    for (; x + 2 <= w; x += 2) {
      const Px a = px[x], b = px[x + 1];
      const auto y = [](Px p) { return FloorDiv(8422 * p.r + 16515 * p.g + 3212 * p.b + 540672, 32768); };
      const int64_t sideCb = 3596 * b.b - 1213 * b.r - 2385 * b.g;
      const int64_t sideCr = 3596 * b.r - 3015 * b.g - 582 * b.b;
      put(x, FloorDiv(7193 * a.b - 2426 * a.r - 4769 * a.g + leftCb + sideCb + 4210687, 32768), y(a),
          FloorDiv(7193 * a.r - 6030 * a.g - 1164 * a.b + leftCr + sideCr + 4210687, 32768), y(b));
      leftCb = sideCb;
      leftCr = sideCr;
    }
  } else {
    const int blockEnd = kind == Kind::kHdtvC3 ? (w & ~31) + (w & 8) : (w & ~7);
    for (; x < blockEnd; x += 2) {
      const Px a = px[x], b = px[x + 1];
      const int64_t rs = a.r + b.r, gs = a.g + b.g, bs = a.b + b.b;
      if (kind == Kind::kBt601AC4) {
        const auto y = [](Px p) { return FloorDiv(T8(p.r, 8422) + T8(p.g, 16515) + T8(p.b, 3212) + 2112, 128); };
        put(x, FloorDiv(H(rs, -9699) + H(gs, -19071) + H(bs, 28770) + 16448, 128), y(a),
            FloorDiv(H(rs, 28770) + H(gs, -24117) + H(bs, -4653) + 16448, 128), y(b));
      } else {
        const auto y = [](Px p) {
          return Clamp1To254(FloorDiv(T8(p.r, 6980) + T8(p.g, 23429) + T8(p.b, 2359) + 64, 128));
        };
        const bool added = kind == Kind::kHdtvAC4;
        const int64_t cb = added ? H(rs, -3834) + H(gs, -12911) + H(bs, 16744)
                                 : H(bs, 16744) - H(rs, 3834) - H(gs, 12911);
        const int64_t cr = added ? H(rs, 16744) + H(gs, -15204) + H(bs, -1540)
                                 : H(rs, 16744) - H(gs, 15204) - H(bs, 1540);
        put(x, Clamp1To254(FloorDiv(cb + 8224, 64)), y(a), Clamp1To254(FloorDiv(cr + 8224, 64)), y(b));
      }
    }
    for (; x + 2 <= w; x += 2) {
      const Px a = px[x], b = px[x + 1];
      const int64_t rs = a.r + b.r, gs = a.g + b.g, bs = a.b + b.b;
      put(x, Lim(set, FloorDiv(set.aR * rs + set.aG * gs + set.aB * bs + 16842752, 131072)), PY(set, a),
          Lim(set, FloorDiv(set.bR * rs + set.bG * gs + set.bB * bs + 16842750, 131072)), PY(set, b));
    }
  }
  if (x < w) {
    const Px p = px[x];
    out[2 * x] = static_cast<uint8_t>(Lim(set, FloorDiv(set.aR * p.r + set.aG * p.g + set.aB * p.b + 8421376, 65536)));
    out[2 * x + 1] = static_cast<uint8_t>(PY(set, p));
  }
  return out;
}

// Runs e on a width x height image of pixel bytes from `fill` and returns its rows.
std::vector<std::vector<uint8_t>> Convert(const Export& e, int w, int h, const Geometry& g,
                                          const std::vector<uint8_t>& pixels, Status* status) {
  Image src({{e.channels * w, h}}, g), dst({{2 * w, h}}, g);
  src.Fill(3);
  dst.Fill(4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(src.plane(0).Row(y), pixels.data() + static_cast<size_t>(y) * e.channels * w, e.channels * w);
  }
  src.Mark();
  dst.Mark();
  *status = e.fn(src.First<const uint8_t>(), src.step(), dst.First<uint8_t>(), dst.step(), {w, h});
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < h; ++y) rows.emplace_back(dst.plane(0).Row(y), dst.plane(0).Row(y) + 2 * w);
  return rows;
}

TEST(CbYCr422, RandomImagesMatchTheForms) {
  std::mt19937 rng(422);
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (const int w : {96, 104, 120, 127, 1000}) widths.push_back(w);
  ForEachTarget([&](int64_t) {
    for (const Export& e : kExports) {
      for (const int w : widths) {
        const int h = 2;
        std::vector<uint8_t> pixels(static_cast<size_t>(e.channels) * w * h);
        for (auto& b : pixels) b = static_cast<uint8_t>(rng());
        Status s;
        const Geometry g{w % 3, w % 5, false, w % 2 ? Flush::kEnd : Flush::kStart};
        const auto rows = Convert(e, w, h, g, pixels, &s);
        ASSERT_EQ(s, StatusOk) << e.name;
        for (int y = 0; y < h; ++y) {
          ASSERT_EQ(rows[y], ReferenceRow(e.kind, pixels.data() + static_cast<size_t>(y) * e.channels * w, e.channels, w))
              << e.name << " width " << w << " row " << y;
        }
      }
    }
  });
}

// Colours by stage: a row of one colour, wide enough that the blocks and the pairs both convert
// some of it, checked at a block pair, at a pair-stage pair and at the odd last pixel.
TEST(CbYCr422, KnownColours) {
  struct Case {
    const char* exportName;
    uint8_t c0, c1, c2;  // source bytes of each pixel (B, G, R or R, G, B as the export reads)
    int cb, y, cr;       // every pair, both stages
  };
  const std::vector<Case> cases = {
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 255, 255, 255, 128, 254, 128},
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 0, 0, 0, 128, 1, 128},
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 255, 0, 0, 254, 18, -1},
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 0, 0, 255, -1, -1, 254},
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 0, 255, 255, 1, -1, -1},
      {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", 255, 255, 0, -1, -1, 1},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 255, 255, 255, 128, 254, 128},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 0, 0, 0, 128, 1, 128},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 255, 0, 0, 254, 18, -1},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 0, 0, 255, -1, -1, 254},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 0, 255, 255, 1, -1, -1},
      {"zyliBGRToCbYCr422_709HDTV_8u_C3C2R", 255, 255, 0, -1, -1, 1},
      {"zyliBGRToCbYCr422_8u_AC4C2R", 255, 255, 255, 128, 235, 128},
      {"zyliBGRToCbYCr422_8u_AC4C2R", 0, 0, 0, 128, 16, 128},
      {"zyliRGBToCbYCr422Gamma_8u_C3C2R", 0, 0, 0, 128, 16, 128},
  };
  for (const auto& c : cases) {
    const Export* e = nullptr;
    for (const auto& x : kExports) if (std::string(x.name) == c.exportName) e = &x;
    ASSERT_NE(e, nullptr);
    const int w = 43;  // blocks, then pairs, then the last pixel
    std::vector<uint8_t> pixels(e->channels * w, 0);
    for (int x = 0; x < w; ++x) {
      pixels[e->channels * x] = c.c0;
      pixels[e->channels * x + 1] = c.c1;
      pixels[e->channels * x + 2] = c.c2;
    }
    Status s;
    const auto rows = Convert(*e, w, 1, {}, pixels, &s);
    ASSERT_EQ(s, StatusOk);
    for (const int pair : {0, 3, 16, 20}) {
      SCOPED_TRACE(std::string(c.exportName) + " pair " + std::to_string(pair));
      if (c.cb >= 0) EXPECT_EQ(rows[0][4 * pair], c.cb);
      if (c.y >= 0) EXPECT_EQ(rows[0][4 * pair + 1], c.y);
      if (c.cr >= 0) EXPECT_EQ(rows[0][4 * pair + 2], c.cr);
      if (c.y >= 0) EXPECT_EQ(rows[0][4 * pair + 3], c.y);
    }
    if (c.y >= 0) EXPECT_EQ(rows[0][2 * w - 1], c.y) << c.exportName << " last pixel";
  }
}

// The filtered encoder on a row of red: the first pair has only 3/4 of the chroma weights.
TEST(CbYCr422, FilteredRedRow) {
  for (const int w : {2, 3, 8, 9, 16, 24, 26, 40, 41}) {
    std::vector<uint8_t> pixels(3 * w, 0);
    for (int x = 0; x < w; ++x) pixels[3 * x] = 255;
    Status s;
    const auto rows = Convert(kExports[3], w, 1, {}, pixels, &s);
    for (int k = 0; 2 * k + 1 < w; ++k) {
      EXPECT_EQ(rows[0][4 * k], k == 0 ? 100 : 90) << "width " << w << " pair " << k;
      EXPECT_EQ(rows[0][4 * k + 2], k == 0 ? 212 : 240) << "width " << w << " pair " << k;
    }
  }
}

// Width 1: Cb and Y of the only pixel; gamma maps 1 to 4 and 3 to 14 first.
TEST(CbYCr422, SinglePixelsAndTheGammaTable) {
  for (const Export& e : kExports) {
    std::vector<uint8_t> pixels(e.channels, 200);
    Status s;
    const auto rows = Convert(e, 1, 3, {}, std::vector<uint8_t>(3 * e.channels, 200), &s);
    EXPECT_EQ(s, StatusOk);
    EXPECT_EQ(rows[0], ReferenceRow(e.kind, pixels.data(), e.channels, 1)) << e.name;
  }
  EXPECT_EQ(GammaEntry(1), 4);
  EXPECT_EQ(GammaEntry(3), 14);
  // Source bytes 1 and 3 convert as table values 4 and 14 would through form G.
  const std::vector<uint8_t> pixels = {1, 3, 1, 3, 1, 3};
  Status s;
  const auto rows = Convert(kExports[4], 2, 1, {}, pixels, &s);
  const int64_t y0 = FloorDiv(8422 * 4 + 16515 * 14 + 3212 * 4 + 540672, 32768);
  EXPECT_EQ(rows[0][1], y0);
}

TEST(CbYCr422Checks, OrderOfChecks) {
  std::vector<const char*> names;
  for (const auto& e : kExports) names.push_back(e.name);
  ExpectChecks({
      {names, Change().NullSrc().Width(0), StatusNullPointerError},
      {names, Change().NullDst().Height(0), StatusNullPointerError},
      {names, Change().Width(0), StatusSizeError},
      {names, Change().Height(-1), StatusSizeError},
      // Steps are not tested; odd widths are no warning.
      {names, Change().Width(3), StatusOk},
      {names, Change().Width(1).SrcStep(0).DstStep(0), StatusOk},
  });
}

}  // namespace
}  // namespace zyl::test
