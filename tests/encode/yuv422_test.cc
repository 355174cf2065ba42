// RGB to YUV 4:2:2: every export against reference rows written from the fixed-point forms (the
// kernel's vector form over blocks of 16, its pair form, its last-pixel form), with the aligned
// and the other kernel of the three-channel planar functions and the one-long-row path of the
// whole-image functions, on random images of every width up to 70, on every target; the colours
// the forms are known by; the order of checks; the guarded sweep.
//
// The reference rules use explicit floor divisions on int64_t; they share no code with the
// library.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// Converts random and hand-picked RGB pixels through each exported function and compares the
// output, integer for integer, with rows recomputed by ReferenceRow. RunCase is the centre: it
// builds the images, picks the Row form that the addresses, steps and size select, calls the
// library through Invoke, then compares row by row. Kind ties these together, since it decides
// plane layout, argument list and reference form. The exact form matters because the kernels round
// differently, so the same colour can differ by one between a block, a pair and a last pixel.
// Sweep reuses the plane layouts and Invoke for the registered sweeps.
enum class Kind { kC3C2, kC3P3, kC3P3Whole, kP3, kP3Whole };
struct Export {
  const char* name;
  Kind kind;
};
// The random-image test loops over this table. A new Kind also needs a case in Invoke, whose
// switch sends unlisted kinds to the planar whole-image function, and a choice of Row in RunCase.
const std::vector<Export> kExports = {{"zyliRGBToYUV422_8u_C3C2R", Kind::kC3C2},
                                      {"zyliRGBToYUV422_8u_C3P3R", Kind::kC3P3},
                                      {"zyliRGBToYUV422_8u_C3P3", Kind::kC3P3Whole},
                                      {"zyliRGBToYUV422_8u_P3R", Kind::kP3},
                                      {"zyliRGBToYUV422_8u_P3", Kind::kP3Whole}};

bool PlanarSrc(Kind k) { return k == Kind::kP3 || k == Kind::kP3Whole; }
// These functions take no steps, so their rows must be contiguous; RunCase and Sweep drop the row
// gaps for them.
bool Whole(Kind k) { return k == Kind::kC3P3Whole || k == Kind::kP3Whole; }

struct Px {
  int64_t r, g, b;
};
// One generator draw supplies all three channels from its low 24 bits, so each value lies in
// 0..255 and the draw sequence depends on the number of pixels.
Px RandomPx(std::mt19937& rng) {
  const uint32_t v = rng();
  return {v & 255, (v >> 8) & 255, (v >> 16) & 255};
}

int64_t Sat(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Rounds to nearest by adding half the divisor before the floor, with halves going up. R8(255,
// 4899) is (1249245 + 128) / 256, floored to 4880.
int64_t R8(int64_t x, int64_t c) { return FloorDiv(x * c + 128, 256); }
// The same rounding at 15 bits. The difference d may be negative, which is why a floor and not a
// truncating division is used.
int64_t R15(int64_t d, int64_t c) { return FloorDiv(d * c + 16384, 32768); }

// The kernels, by their forms.
enum class Row { kPixelOrder, kC3Aligned, kC3Other, kP3 };

// One row (or long row) of n pixels: Y[n], U and V [ceil(n/2)] (pixel order: bytes in y).
struct RowOut {
  // Held as int rather than bytes so that an out-of-range reference value shows up as a mismatch
  // instead of wrapping, and so that -1 can stand for a V that has no place in the output.
  std::vector<int> y, u, v;
};

// Walks the row in pairs, because each pair shares one U and one V, and chooses the formula by
// kernel and by whether the pair lies inside the blocks of 16. An odd final pixel has its own
// formula. An empty row gives empty vectors, which RunCase relies on when its second long-row call
// has no pixels.
RowOut ReferenceRow(Row kind, const std::vector<Px>& px) {
  const int n = static_cast<int>(px.size());
  RowOut o{std::vector<int>(n), std::vector<int>((n + 1) / 2), std::vector<int>((n + 1) / 2)};
  // Rounds n down to a multiple of 16. For n = 37 this is 32: pixels 0..31 use the block form,
  // pairs 32 and 34 the pair form, and pixel 36 the last-pixel form.
  const int blockEnd = n & ~15;
  int x = 0;
  for (; x + 2 <= n; x += 2) {
    const Px a = px[x], b = px[x + 1];
    const int64_t rs = a.r + b.r, bs = a.b + b.b;
    int64_t ya, yb, u, v;
    const bool block = x < blockEnd;
    // Form M keeps luma at twice its scale, so qa + qb halved is the sum of the two lumas and can
    // be subtracted directly from the sums bs and rs. Red and green share one floor while blue has
    // its own, and t is a bias added before halving. These separate floors must stay separate:
    // merging them changes results by one.
    const auto formM = [&](int64_t t) {
      const auto m = [t](Px p) { return FloorDiv(9798 * p.r + 19235 * p.g, 16384) + FloorDiv(3736 * p.b, 16384) + t; };
      const int64_t qa = m(a), qb = m(b), h = FloorDiv(qa + qb, 2);
      ya = Sat(FloorDiv(qa, 2));
      yb = Sat(FloorDiv(qb, 2));
      u = Sat(FloorDiv((bs - h) * 16121, 65536) + 128);
      v = Sat(FloorDiv((rs - h) * 28737, 65536) + 128);
    };
    // Form Q keeps the full 16-bit fraction until the end. kY and k set the rounding: 32768 rounds
    // to nearest, while kY = 0 truncates luma and k = 65535 rounds the colour difference up.
    const auto formQ = [&](int64_t kY, int64_t k) {
      // The weights add up to exactly 65536, so grey pixels give a colour difference of zero and
      // luma stays within 0..255 without clamping.
      const auto yq = [](Px p) { return 19595 * p.r + 38470 * p.g + 7471 * p.b; };
      const int64_t s = yq(a) + yq(b);
      ya = FloorDiv(yq(a) + kY, 65536);
      yb = FloorDiv(yq(b) + kY, 65536);
      // U needs no clamp because it stays within 16..239. A blue pair with k = 65535 gives a
      // difference of 452, then 452 * 32244 / 131072 = 111, so U is 239.
      u = FloorDiv(FloorDiv(65536 * bs - s + k, 65536) * 32244, 131072) + 128;
      // V does need the clamp: a pure red pair gives a difference of 358, then 156 + 128 = 284,
      // which saturates to 255.
      v = Sat(FloorDiv(FloorDiv(65536 * rs - s + k, 65536) * 57475, 131072) + 128);
    };
    if (kind == Row::kPixelOrder) {
      if (block) formM(1); else formQ(32768, 32768);
    } else if (kind == Row::kC3Aligned) {
      if (block) {
        // Luma at 64 times its scale, each channel rounded on its own. White gives 4880 + 9579 +
        // 1861 = 16320, which is 64 * 255, so Y is exactly 255 here where form M with t = 0 gives
        // 254.
        const auto q = [](Px p) { return R8(p.r, 4899) + R8(p.g, 9617) + R8(p.b, 1868); };
        const int64_t qa = q(a), qb = q(b);
        ya = Sat(FloorDiv(qa, 64));
        yb = Sat(FloorDiv(qb, 64));
        u = Sat(FloorDiv(R15(64 * bs - (qa + qb), 8061), 64) + 128);
        v = Sat(FloorDiv(R15(64 * rs - (qa + qb), 14369), 64) + 128);
      } else {
        formM(0);
      }
    } else if (kind == Row::kC3Other) {
      if (block) formM(0); else formQ(0, 65535);
    } else {
      if (block) {
        // Widens a byte to about four times its value: 255 becomes 65535 / 64 = 1023. The weights
        // below then yield twice the luma, so white gives 152 + 300 + 58 = 510 and Y = 255.
        const auto w = [](int64_t c) { return FloorDiv(257 * c, 64); };
        const auto q = [&](Px p) {
          return FloorDiv(9798 * w(p.r), 65536) + FloorDiv(19235 * w(p.g), 65536) + FloorDiv(3736 * w(p.b), 65536);
        };
        const int64_t qa = q(a), qb = q(b), qp = qa + qb;
        // Averages the two widened samples, leaving four times the mean channel value. The sum qp
        // has that same scale, so the two can be subtracted; the extra halving in U and V takes
        // the remaining factor out.
        const int64_t bp = FloorDiv(w(a.b) + w(b.b), 2), rp = FloorDiv(w(a.r) + w(b.r), 2);
        ya = Sat(FloorDiv(qa, 2));
        yb = Sat(FloorDiv(qb, 2));
        u = Sat(FloorDiv(FloorDiv((bp - qp) * 16121, 65536), 2) + 128);
        v = Sat(FloorDiv(FloorDiv((rp - qp) * 28737, 65536), 2) + 128);
      } else {
        formQ(0, 65535);
      }
    }
    o.y[x] = static_cast<int>(ya);
    o.y[x + 1] = static_cast<int>(yb);
    o.u[x / 2] = static_cast<int>(u);
    o.v[x / 2] = static_cast<int>(v);
  }
  if (x < n) {
    const Px p = px[x];
    if (kind == Row::kPixelOrder) {
      const int64_t yq = 19595 * p.r + 38470 * p.g + 7471 * p.b;
      o.y[x] = static_cast<int>(FloorDiv(yq + 32768, 65536));
      o.u[x / 2] = static_cast<int>(FloorDiv(FloorDiv(65536 * p.b - yq + 32768, 65536) * 32244, 65536) + 128);
      // An odd pixel-order row ends with Y and U, so there is no byte for this V. RunCase reads V
      // at odd x alone and therefore does not reach this entry.
      o.v[x / 2] = -1;
    } else {
      // These weights add up to 32769, one more than the divisor, so a single white pixel has a
      // difference of -255 / 32768. With no bias that floors to -1 and gives chroma 127; with
      // these positive biases it becomes 0 and gives 128.
      const int64_t ku = kind == Row::kP3 ? 0 : 16383, kv = kind == Row::kP3 ? 0 : 32767;
      const int64_t yq = 9798 * p.r + 19235 * p.g + 3736 * p.b;
      o.y[x] = static_cast<int>(FloorDiv(yq, 32768));
      o.u[x / 2] = static_cast<int>(FloorDiv(FloorDiv(32768 * p.b - yq + ku, 32768) * 16121, 32768) + 128);
      o.v[x / 2] = static_cast<int>(Sat(FloorDiv(FloorDiv(32768 * p.r - yq + kv, 32768) * 28737, 32768) + 128));
    }
  }
  return o;
}

bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }
// The first 64-byte boundary at or after p.
uint8_t* AlignedTo64(uint8_t* p) {
  // The outer mask turns a distance of 64 into 0 for a pointer that is already aligned. An address
  // 16 past a boundary moves by 48. The result can lie up to 63 bytes further on, so the buffer
  // needs that much slack.
  return p + ((64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63);
}

// Widths are in bytes: a packed source is one plane three times as wide as the image, a planar
// source is three planes of the image's width.
std::vector<PlaneSize> SrcPlanes(Kind k, int w, int h) {
  if (PlanarSrc(k)) return {{w, h}, {w, h}, {w, h}};
  return {{3 * w, h}};
}
// Pixel order stores two bytes per pixel. Planar chroma rounds up, so a width of 5 needs 3 bytes
// per chroma row.
std::vector<PlaneSize> DstPlanes(Kind k, int w, int h) {
  if (k == Kind::kC3C2) return {{2 * w, h}};
  return {{w, h}, {(w + 1) / 2, h}, {(w + 1) / 2, h}};
}

// Planar sources pass one step shared by all three planes, whereas each destination plane has its
// own.
Status Invoke(Kind kind, Image& src, Image& dst, ImageSize size) {
  if (kind == Kind::kC3C2) {
    return zyliRGBToYUV422_8u_C3C2R(src.First<const uint8_t>(), src.step(), dst.First<uint8_t>(), dst.step(), size);
  }
  const int steps[3] = {dst.step(0), dst.step(1), dst.step(2)};
  uint8_t* const* d = dst.Planes<uint8_t>();
  switch (kind) {
    case Kind::kC3P3: return zyliRGBToYUV422_8u_C3P3R(src.First<const uint8_t>(), src.step(), d, steps, size);
    case Kind::kC3P3Whole: return zyliRGBToYUV422_8u_C3P3(src.First<const uint8_t>(), d, size);
    case Kind::kP3: return zyliRGBToYUV422_8u_P3R(src.ConstPlanes<uint8_t>(), src.step(), d, steps, size);
    default: return zyliRGBToYUV422_8u_P3(src.ConstPlanes<uint8_t>(), d, size);
  }
}

// Images whose planes are one contiguous run each (the whole-image forms' layout), in the
// caller's buffers: the guarded planes have row gaps of 0, so plane k's rows follow each other.
void RunCase(Kind kind, int w, int h, const Geometry& g, std::mt19937& rng) {
  const Geometry geometry = Whole(kind) ? Geometry{0, 0, false, g.flush} : g;
  Image src(SrcPlanes(kind, w, h), geometry), dst(DstPlanes(kind, w, h), geometry);
  src.Fill(rng());
  dst.Fill(rng());
  std::vector<Px> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Px p = RandomPx(rng);
      px[static_cast<size_t>(y) * w + x] = p;
      if (PlanarSrc(kind)) {
        src.plane(0).Row(y)[x] = static_cast<uint8_t>(p.r);
        src.plane(1).Row(y)[x] = static_cast<uint8_t>(p.g);
        src.plane(2).Row(y)[x] = static_cast<uint8_t>(p.b);
      } else {
        uint8_t* q = src.plane(0).Row(y) + 3 * x;
        q[0] = static_cast<uint8_t>(p.r);
        q[1] = static_cast<uint8_t>(p.g);
        q[2] = static_cast<uint8_t>(p.b);
      }
    }
  }
  // Starts from the form each kind uses by default. The aligned kernel applies to three-channel
  // planar output alone, and then just when the source and all three destination planes have
  // addresses and steps that are multiples of 16; a single miss selects the other form.
  Row row = kind == Kind::kC3C2 ? Row::kPixelOrder : PlanarSrc(kind) ? Row::kP3 : Row::kC3Other;
  if (kind == Kind::kC3P3 || kind == Kind::kC3P3Whole) {
    bool aligned = Aligned16(src.First<uint8_t>()) && src.step() % 16 == 0;
    for (int k = 0; k < 3; ++k) aligned = aligned && Aligned16(dst.First<uint8_t>(k)) && dst.step(k) % 16 == 0;
    if (aligned) row = Row::kC3Aligned;
  }
  // Marked after the pixels are stored and before the call, so the later checks concern what the
  // conversion itself touched.
  src.Mark();
  dst.Mark();
  ASSERT_EQ(Invoke(kind, src, dst, {w, h}), StatusOk);
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  const int64_t n = static_cast<int64_t>(w) * h;
  std::vector<RowOut> want;
  // Row boundaries disappear on this path, so block positions count from the start of the image
  // and not from each row. An 18x16 image has 288 pixels, all in blocks, although each separate
  // row would end with a pair. The alignment choice made above does not apply here.
  if (Whole(kind) && w % 2 == 0 && n >= 256) {
    // One long row, in two calls of the other kernel: n AND NOT 7 pixels, then n AND 7.
    const Row longRow = PlanarSrc(kind) ? Row::kP3 : Row::kC3Other;
    // For 34x9, 306 pixels split into 304 and 2. The head is even, so no chroma pair straddles the
    // cut and the two chroma results can simply be joined.
    const size_t head = static_cast<size_t>(n & ~int64_t{7});
    RowOut a = ReferenceRow(longRow, std::vector<Px>(px.begin(), px.begin() + head));
    const RowOut b = ReferenceRow(longRow, std::vector<Px>(px.begin() + head, px.end()));
    a.y.insert(a.y.end(), b.y.begin(), b.y.end());
    a.u.insert(a.u.end(), b.u.begin(), b.u.end());
    a.v.insert(a.v.end(), b.v.begin(), b.v.end());
    // Cuts the long result back into image rows. An even width makes w / 2 chroma samples per row
    // exact, so no pair crosses from one row into the next.
    for (int y = 0; y < h; ++y) {
      RowOut r;
      r.y.assign(a.y.begin() + y * w, a.y.begin() + (y + 1) * w);
      r.u.assign(a.u.begin() + y * (w / 2), a.u.begin() + (y + 1) * (w / 2));
      r.v.assign(a.v.begin() + y * (w / 2), a.v.begin() + (y + 1) * (w / 2));
      want.push_back(r);
    }
  } else {
    for (int y = 0; y < h; ++y) {
      want.push_back(ReferenceRow(row, std::vector<Px>(px.begin() + static_cast<size_t>(y) * w,
                                                       px.begin() + static_cast<size_t>(y + 1) * w)));
    }
  }
  for (int y = 0; y < h; ++y) {
    const RowOut& r = want[y];
    std::vector<int> got, expect;
    if (kind == Kind::kC3C2) {
      for (int x = 0; x < w; ++x) {
        got.push_back(dst.plane(0).Row(y)[2 * x]);
        got.push_back(dst.plane(0).Row(y)[2 * x + 1]);
        expect.push_back(r.y[x]);
        // The second byte of each pixel alternates: U at even x, V at odd x.
        expect.push_back(x % 2 ? r.v[x / 2] : r.u[x / 2]);
      }
    } else {
      for (int x = 0; x < w; ++x) {
        got.push_back(dst.plane(0).Row(y)[x]);
        expect.push_back(r.y[x]);
      }
      for (int x = 0; x < (w + 1) / 2; ++x) {
        got.push_back(dst.plane(1).Row(y)[x]);
        got.push_back(dst.plane(2).Row(y)[x]);
        expect.push_back(r.u[x]);
        expect.push_back(r.v[x]);
      }
    }
    ASSERT_EQ(got, expect) << w << "x" << h << " row " << y
                           << (row == Row::kC3Aligned ? " aligned" : "");
  }
}

TEST(Yuv422, RandomImagesMatchTheForms) {
  // Declared outside the target loop, so successive targets see different pixels while a whole run
  // remains repeatable from the fixed seed.
  std::mt19937 rng(422);
  ForEachTarget([&](int64_t) {
    for (const Export& e : kExports) {
      SCOPED_TRACE(e.name);
      for (int w = 1; w <= 70; ++w) {
        RunCase(e.kind, w, 1 + w % 3, Geometry{w % 4, w % 3, false, w % 2 ? Flush::kEnd : Flush::kStart}, rng);
      }
      // The one-long-row path and its edge: 16x16 (256 pixels) takes it, 15x20 and 16x15 not;
      // widths whose rows end inside a block of 16.
      for (const ImageSize s : {ImageSize{16, 16}, ImageSize{15, 20}, ImageSize{16, 15}, ImageSize{18, 16},
                                ImageSize{18, 14}, ImageSize{34, 9}, ImageSize{1000, 3}}) {
        RunCase(e.kind, s.width, s.height, {}, rng);
      }
    }
  });
}

// The aligned kernel: source, planes and steps multiples of 16.
TEST(Yuv422, AlignedKernel) {
  std::mt19937 rng(16);
  // A width of 37 exercises two blocks, two pairs and a last pixel in one row.
  const int w = 37, h = 3;
  std::vector<uint8_t> storage(4096 + 64);
  uint8_t* mem = AlignedTo64(storage.data());
  uint8_t* src = mem;
  // Offsets that are multiples of 1024 keep the 64-byte alignment. The source uses three rows of
  // 128 bytes, and each plane's rows also fit well inside its 1024 bytes.
  uint8_t* planes[3] = {mem + 1024, mem + 2048, mem + 3072};
  const int steps[3] = {48, 32, 32};
  std::vector<Px> px(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      px[y * w + x] = RandomPx(rng);
      src[y * 128 + 3 * x] = static_cast<uint8_t>(px[y * w + x].r);
      src[y * 128 + 3 * x + 1] = static_cast<uint8_t>(px[y * w + x].g);
      src[y * 128 + 3 * x + 2] = static_cast<uint8_t>(px[y * w + x].b);
    }
  }
  ASSERT_EQ(zyliRGBToYUV422_8u_C3P3R(src, 128, planes, steps, {w, h}), StatusOk);
  for (int y = 0; y < h; ++y) {
    const RowOut r = ReferenceRow(Row::kC3Aligned, std::vector<Px>(px.begin() + y * w, px.begin() + (y + 1) * w));
    for (int x = 0; x < w; ++x) EXPECT_EQ(planes[0][y * 48 + x], r.y[x]) << x << "," << y;
    for (int x = 0; x < (w + 1) / 2; ++x) {
      EXPECT_EQ(planes[1][y * 32 + x], r.u[x]) << x << "," << y;
      EXPECT_EQ(planes[2][y * 32 + x], r.v[x]) << x << "," << y;
    }
  }
}

// Fixed numbers check the reference formulas as well as the library, so an error common to both
// would still show.
TEST(Yuv422, KnownColours) {
  // A pair through form Q with the planar constants (the pair stage of P3R), and a single white
  // pixel through each last-pixel form.
  struct Case {
    Px colour;
    int y, u, v;
  };
  for (const Case& c : std::vector<Case>{{{255, 255, 255}, 255, 128, 128}, {{255, 0, 0}, 76, 90, 255},
                                         {{0, 0, 255}, 29, 239, 102}, {{0, 255, 255}, 178, 165, 0}}) {
    const RowOut r = ReferenceRow(Row::kP3, {c.colour, c.colour});
    EXPECT_EQ(r.y[0], c.y);
    EXPECT_EQ(r.u[0], c.u);
    EXPECT_EQ(r.v[0], c.v);
    uint8_t pr[2] = {static_cast<uint8_t>(c.colour.r), static_cast<uint8_t>(c.colour.r)};
    uint8_t pg[2] = {static_cast<uint8_t>(c.colour.g), static_cast<uint8_t>(c.colour.g)};
    uint8_t pb[2] = {static_cast<uint8_t>(c.colour.b), static_cast<uint8_t>(c.colour.b)};
    const uint8_t* src[3] = {pr, pg, pb};
    uint8_t y[2], u[1], v[1];
    uint8_t* dst[3] = {y, u, v};
    const int steps[3] = {2, 1, 1};
    ASSERT_EQ(zyliRGBToYUV422_8u_P3R(src, 2, dst, steps, {2, 1}), StatusOk);
    EXPECT_EQ(y[0], c.y);
    EXPECT_EQ(u[0], c.u);
    EXPECT_EQ(v[0], c.v);
  }
  uint8_t white[48];
  std::memset(white, 255, sizeof white);
  {
    const uint8_t* src[3] = {white, white, white};
    uint8_t y, u, v;
    uint8_t* dst[3] = {&y, &u, &v};
    const int steps[3] = {1, 1, 1};
    ASSERT_EQ(zyliRGBToYUV422_8u_P3R(src, 1, dst, steps, {1, 1}), StatusOk);
    EXPECT_EQ(y, 255);
    EXPECT_EQ(u, 127);
    EXPECT_EQ(v, 127);
    ASSERT_EQ(zyliRGBToYUV422_8u_C3P3R(white, 3, dst, steps, {1, 1}), StatusOk);
    EXPECT_EQ(u, 128);
    EXPECT_EQ(v, 128);
  }
  // Black in the vector stage of the pixel-order function: U = V = 127; in its pair stage 128.
  uint8_t black[3 * 18] = {};
  // Eighteen pixels are one block plus one pair. The pair starts at byte 32, which puts its U at
  // 33 and its V at 35.
  uint8_t out[2 * 18];
  ASSERT_EQ(zyliRGBToYUV422_8u_C3C2R(black, sizeof black, out, sizeof out, {18, 1}), StatusOk);
  EXPECT_EQ(out[0], 0);
  // The bias of 1 in form M makes the black difference -1, and flooring -16121 / 65536 gives -1,
  // hence 127. Form Q has a difference of 0 there and gives 128.
  EXPECT_EQ(out[1], 127);
  EXPECT_EQ(out[3], 127);
  EXPECT_EQ(out[33], 128);
  EXPECT_EQ(out[35], 128);
  // Through form M with t = 0 white gives 254.
  uint8_t y16[16], u8[8], v8[8];
  uint8_t* dst[3] = {y16, u8, v8};
  const int steps[3] = {16, 8, 8};
  uint8_t white16[48];
  std::memset(white16, 255, sizeof white16);
  ASSERT_EQ(zyliRGBToYUV422_8u_C3P3R(white16 + 0, 48, dst, steps, {16, 1}), StatusOk);
  if ((reinterpret_cast<uintptr_t>(white16) & 15) != 0 || (reinterpret_cast<uintptr_t>(y16) & 15) != 0) {
    // White gives 451 from red and green and 58 from blue; half of 509 floors to 254.
    EXPECT_EQ(y16[0], 254);
  }
}

// Each call combines faults so that the returned status reveals which check comes first. For
// planar output, the source argument and the destination table are tested before the size, and the
// table's entries and the steps after it.
TEST(Yuv422Checks, OrderOfChecks) {
  uint8_t buf[64] = {};
  const uint8_t* planes[3] = {buf, buf, buf};
  const uint8_t* nullPlane[3] = {buf, nullptr, buf};
  uint8_t out[3][64];
  std::memset(out, 0x5A, sizeof out);
  uint8_t* dst[3] = {out[0], out[1], out[2]};
  uint8_t* nullDst[3] = {out[0], out[1], nullptr};
  const int steps[3] = {8, 4, 4};
  EXPECT_EQ(zyliRGBToYUV422_8u_C3C2R(nullptr, 3, out[0], 2, {0, 0}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3C2R(buf, 3, nullptr, 2, {0, 0}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3C2R(buf, 3, out[0], 2, {0, 1}), StatusSizeError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3R(nullptr, 3, dst, steps, {0, 0}), StatusNullPointerError);
  // The null plane entry and null steps are both present, yet the empty width is what gets
  // reported.
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3R(buf, 3, nullDst, nullptr, {0, 1}), StatusSizeError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3R(buf, 3, nullDst, nullptr, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3R(buf, 3, dst, nullptr, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3(buf, nullptr, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3(buf, nullDst, {1, 0}), StatusSizeError);
  EXPECT_EQ(zyliRGBToYUV422_8u_C3P3(buf, nullDst, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(nullptr, 1, dst, steps, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(nullPlane, 1, dst, steps, {0, 1}), StatusSizeError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(nullPlane, 1, dst, steps, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(planes, 1, nullDst, steps, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(planes, 1, dst, nullptr, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3(planes, nullptr, {1, 1}), StatusNullPointerError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3(nullPlane, dst, {1, -1}), StatusSizeError);
  EXPECT_EQ(zyliRGBToYUV422_8u_P3(nullPlane, dst, {1, 1}), StatusNullPointerError);
  // The fill pattern must survive all the rejected calls. This loop has to precede the successful
  // call below, which writes to the same buffers.
  for (const auto& row : out) {
    for (const uint8_t b : row) EXPECT_EQ(b, 0x5A);
  }
  // Steps are not tested and odd widths are no warning.
  EXPECT_EQ(zyliRGBToYUV422_8u_P3R(planes, 0, dst, steps, {3, 1}), StatusOk);
}

// Builds fresh images for one sweep geometry and hands ExpectSwept the conversion as a callable,
// with the source as input and the destination as output. Whole-image kinds keep the flush side
// but take no row gaps.
void Sweep(Kind kind, const SweepGeometry& g) {
  const Geometry geometry = Whole(kind) ? Geometry{0, 0, false, g.flush} : g.For(1);
  Image src(SrcPlanes(kind, g.width, g.height), geometry), dst(DstPlanes(kind, g.width, g.height), geometry);
  ExpectSwept({&src}, {&dst}, g, [&] { return Invoke(kind, src, dst, g.size()); });
}
ZYL_REGISTER_SWEEP(zyliRGBToYUV422_8u_C3P3R, [](const SweepGeometry& g) { Sweep(Kind::kC3P3, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV422_8u_C3P3, [](const SweepGeometry& g) { Sweep(Kind::kC3P3Whole, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV422_8u_P3R, [](const SweepGeometry& g) { Sweep(Kind::kP3, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV422_8u_P3, [](const SweepGeometry& g) { Sweep(Kind::kP3Whole, g); });

}  // namespace
}  // namespace zyl::test
