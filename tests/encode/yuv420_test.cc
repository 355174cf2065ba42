// BGR and RGB to YUV 4:2:0: every export against reference planes written from the fixed-point
// forms (the vector form over the block region of each function's plan, the pair-stage form
// after it; the aligned and the other kernel of the RGB C3 functions, which differ in the pair
// stage's luma), on random images of every width up to 70 and heights 1..5, on every target; the
// colours the forms are known by; odd sizes; the order of checks; the guarded sweep.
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

// The two Whole kinds name the exports that take no step arguments, so RunCase and Sweep have to
// give them images without row gaps. The kind also selects the channel order, the block width and
// the arithmetic used by Reference.
enum class Kind { kBgrAC4, kRgbC3, kRgbC3Whole, kRgbP3, kRgbP3Whole };

struct Export {
  const char* name;
  Kind kind;
};
// The random, colour, odd-size and check-order tests all loop over this table. The sweep
// registrations at the end of the file are separate, so an added export needs an entry in both
// places.
const std::vector<Export> kExports = {{"zyliBGRToYUV420_8u_AC4P3R", Kind::kBgrAC4},
                                      {"zyliRGBToYUV420_8u_C3P3R", Kind::kRgbC3},
                                      {"zyliRGBToYUV420_8u_C3P3", Kind::kRgbC3Whole},
                                      {"zyliRGBToYUV420_8u_P3R", Kind::kRgbP3},
                                      {"zyliRGBToYUV420_8u_P3", Kind::kRgbP3Whole}};

bool Planar(Kind k) { return k == Kind::kRgbP3 || k == Kind::kRgbP3Whole; }
bool Whole(Kind k) { return k == Kind::kRgbC3Whole || k == Kind::kRgbP3Whole; }
int Channels(Kind k) { return k == Kind::kBgrAC4 ? 4 : 3; }

int64_t Sat(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Adding 128 before the division by 256 rounds to nearest, with halves going up. For example, x =
// 255 and c = 4899 give 1249373 / 256, which floors to 4880.
int64_t R8(int64_t x, int64_t c) { return FloorDiv(x * c + 128, 256); }
// Rounds d * c / 32768 to nearest. Since d is a colour difference it can be negative, and there
// floor division and the truncating C++ operator disagree.
int64_t R15(int64_t d, int64_t c) { return FloorDiv(d * c + 16384, 32768); }

struct Px {
  int64_t r, g, b;
};
// Uses one draw per pixel and ignores the top eight bits, so the generator advances by exactly one
// step for each pixel.
Px RandomPx(std::mt19937& rng) {
  const uint32_t v = rng();
  return {v & 255, (v >> 8) & 255, (v >> 16) & 255};
}

// Expected planes: Y (w x h), U and V (w/2 x h/2); -1 marks bytes the call must not write.
struct Planes {
  std::vector<int> y, u, v;
};

// Walks the image in 2x2 blocks and applies one of four integer forms, chosen by kind and by
// whether x lies before blockEnd. Each block yields four lumas and one U, V pair taken from the
// sums of its pixels. An odd last column or row is never visited and keeps its -1. The aligned
// flag matters only to form B.
Planes Reference(Kind kind, const std::vector<Px>& px, int w, int h, bool aligned) {
  Planes out{std::vector<int>(w * h, -1), std::vector<int>((w / 2) * (h / 2), -1),
             std::vector<int>((w / 2) * (h / 2), -1)};
  // Block width is 16 pixels for the four-channel kind and 8 for packed RGB, while planar kinds
  // have no block region. A width of 44 gives 40 for packed RGB and 32 for four channels; the
  // remaining columns go to form B or C.
  const int blockEnd = kind == Kind::kBgrAC4 ? (w & ~15) : Planar(kind) ? 0 : (w & ~7);
  for (int i = 0; i < h / 2; ++i) {
    for (int x = 0; x + 2 <= w; x += 2) {
      Px p[4];
      int idx[4];
      for (int k = 0; k < 4; ++k) {
        // k counts the block row by row: k / 2 is the row and k % 2 the column. With w = 10, i = 1
        // and x = 4, k = 3 gives 3 * 10 + 4 + 1 = 35.
        idx[k] = (2 * i + k / 2) * w + x + k % 2;
        p[k] = px[idx[k]];
      }
      // Green needs no sum of its own, because U comes from blue minus luma and V from red minus
      // luma.
      int64_t r4 = 0, b4 = 0;
      for (const Px& q : p) {
        r4 += q.r;
        b4 += q.b;
      }
      int64_t u, v;
      if (x < blockEnd && kind == Kind::kBgrAC4) {  // form D
        int64_t qs = 0;
        for (int k = 0; k < 4; ++k) {
          // Each product is floored on its own before the sum, at twice the luma scale. White
          // gives 152 + 299 + 58 = 509, hence a luma of 254; flooring the combined sum instead
          // would change the result.
          const int64_t q = FloorDiv(9798 * p[k].r, 16384) + FloorDiv(19235 * p[k].g, 16384) +
                            FloorDiv(3736 * p[k].b, 16384);
          out.y[idx[k]] = static_cast<int>(q / 2);
          qs += q;
        }
        // b4 / 2 and qs / 4 both stand at twice the block average. These inner divisions act on
        // values that are never negative, so plain division already floors; the scaled difference
        // can be negative and needs FloorDiv.
        u = Sat(FloorDiv((b4 / 2 - qs / 4) * 16121, 65536) + 128);
        v = Sat(FloorDiv((r4 / 2 - qs / 4) * 28737, 65536) + 128);
      } else if (x < blockEnd) {  // form A
        int64_t qs = 0;
        for (int k = 0; k < 4; ++k) {
          // The weights add up to 16384, so after the division by 256 the luma carries a factor of
          // 64. White gives 4880 + 9579 + 1861 = 16320, and 16320 / 64 = 255.
          const int64_t q = R8(p[k].r, 4899) + R8(p[k].g, 9617) + R8(p[k].b, 1868);
          out.y[idx[k]] = static_cast<int>(q / 64);
          qs += q;
        }
        // The difference is 128 times blue minus luma: 32 times a sum of four pixels, less half of
        // four lumas scaled by 64. It is rounded once in R15 and then floored by 64, and that
        // order affects the last bit.
        u = Sat(FloorDiv(R15(32 * b4 - qs / 2, 8061), 64) + 128);
        v = Sat(FloorDiv(R15(32 * r4 - qs / 2, 14369), 64) + 128);
      } else if (kind == Kind::kRgbC3 || kind == Kind::kRgbC3Whole) {  // form B
        int64_t s = 0;
        for (int k = 0; k < 4; ++k) {
          const int64_t q = 4899 * p[k].r + 9617 * p[k].g + 1868 * p[k].b;
          // The extra 2 raises the luma by one only when q modulo 16384 is 16382 or 16383. The sum
          // s takes q without it, so chroma is the same for both kernels.
          out.y[idx[k]] = static_cast<int>(FloorDiv(q + (aligned ? 0 : 2), 16384));
          s += q;
        }
        // U needs no clamp here: pure blue gives 903 * 8061 / 65536, floored to 111, hence 239,
        // and pure yellow gives -112, hence 16. V does need one, since pure red reaches 284 and
        // pure cyan -29.
        u = FloorDiv(FloorDiv(16384 * b4 - s, 16384) * 8061, 65536) + 128;
        v = Sat(FloorDiv(FloorDiv(16384 * r4 - s, 16384) * 14369, 65536) + 128);
      } else {  // form C
        int64_t s = 0;
        for (int k = 0; k < 4; ++k) {
          const int64_t q = 19595 * p[k].r + 38470 * p[k].g + 7471 * p[k].b;
          out.y[idx[k]] = static_cast<int>(FloorDiv(q, 65536));
          s += q;
        }
        // Adding 131071 before the floor division equals rounding up and then adding one. A grey
        // block therefore has a difference of 1 instead of 0, which the second division floors
        // away, leaving 128. U runs from 17 to 239 and needs no clamp; V can leave the byte range.
        u = FloorDiv(FloorDiv(65536 * b4 - s + 131071, 65536) * 32244, 262144) + 128;
        v = Sat(FloorDiv(FloorDiv(65536 * r4 - s + 131071, 65536) * 57475, 262144) + 128);
      }
      out.u[i * (w / 2) + x / 2] = static_cast<int>(u);
      out.v[i * (w / 2) + x / 2] = static_cast<int>(v);
    }
  }
  return out;
}

bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }
// The first 64-byte boundary at or after p.
uint8_t* AlignedTo64(uint8_t* p) {
  // The outer mask turns a distance of 64 into 0 for a pointer already on a boundary. An address
  // ending in 10 modulo 64 moves by 54; the largest move is 63 bytes, which callers must allow for
  // in the buffer.
  return p + ((64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63);
}

// Calls the export on src/dst images and returns its status.
Status Invoke(Kind kind, Image& src, Image& dst, ImageSize size) {
  const int steps[3] = {dst.step(0), dst.step(1), dst.step(2)};
  uint8_t* const* d = dst.Planes<uint8_t>();
  switch (kind) {
    case Kind::kBgrAC4: return zyliBGRToYUV420_8u_AC4P3R(src.First<const uint8_t>(), src.step(), d, steps, size);
    case Kind::kRgbC3: return zyliRGBToYUV420_8u_C3P3R(src.First<const uint8_t>(), src.step(), d, steps, size);
    case Kind::kRgbC3Whole: return zyliRGBToYUV420_8u_C3P3(src.First<const uint8_t>(), d, size);
    case Kind::kRgbP3: return zyliRGBToYUV420_8u_P3R(src.ConstPlanes<uint8_t>(), src.step(), d, steps, size);
    case Kind::kRgbP3Whole: return zyliRGBToYUV420_8u_P3(src.ConstPlanes<uint8_t>(), d, size);
  }
  return StatusOk;
}

// Plane widths are in bytes, so a packed image is a single plane of 3 * w or 4 * w, while a planar
// one has three planes of w.
std::vector<PlaneSize> SrcPlanes(Kind kind, int w, int h) {
  if (Planar(kind)) return {{w, h}, {w, h}, {w, h}};
  return {{Channels(kind) * w, h}};
}
std::vector<PlaneSize> DstPlanes(int w, int h) {
  // A width or height of 1 would make the chroma planes empty; the minimum of 1 keeps a real plane
  // behind each pointer passed to the export.
  const int cw = std::max(w / 2, 1), ch = std::max(h / 2, 1);
  return {{w, h}, {cw, ch}, {cw, ch}};
}

// Runs one case and compares every byte of the three planes (untouched bytes included).
void RunCase(Kind kind, int w, int h, const Geometry& g, std::mt19937& rng, const std::vector<Px>* fixed = nullptr) {
  // The whole-image forms need rows without gaps.
  const Geometry geometry = Whole(kind) ? Geometry{0, 0, false, g.flush} : g;
  Image src(SrcPlanes(kind, w, h), geometry), dst(DstPlanes(w, h), geometry);
  // The random fill comes before the pixels are written. In the four-channel layout it leaves the
  // fourth byte as filled, and Reference takes no account of that byte, so a result that depended
  // on it would show up as a mismatch.
  src.Fill(rng());
  dst.Fill(rng());
  std::vector<Px> px(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Px p = fixed ? (*fixed)[y * w + x] : RandomPx(rng);
      px[y * w + x] = p;
      if (Planar(kind)) {
        src.plane(0).Row(y)[x] = static_cast<uint8_t>(p.r);
        src.plane(1).Row(y)[x] = static_cast<uint8_t>(p.g);
        src.plane(2).Row(y)[x] = static_cast<uint8_t>(p.b);
      } else {
        uint8_t* q = src.plane(0).Row(y) + Channels(kind) * x;
        const bool bgr = kind == Kind::kBgrAC4;
        q[0] = static_cast<uint8_t>(bgr ? p.b : p.r);
        q[1] = static_cast<uint8_t>(p.g);
        q[2] = static_cast<uint8_t>(bgr ? p.r : p.b);
      }
    }
  }
  // Repeats the condition for the aligned kernel: source, all three planes and all four steps must
  // be multiples of 16. One that is not selects the other luma rule in the reference.
  const bool aligned = Aligned16(src.First<uint8_t>()) && src.step() % 16 == 0 &&
                       Aligned16(dst.First<uint8_t>(0)) && Aligned16(dst.First<uint8_t>(1)) &&
                       Aligned16(dst.First<uint8_t>(2)) && dst.step(0) % 16 == 0 &&
                       dst.step(1) % 16 == 0 && dst.step(2) % 16 == 0;
  // Marking has to follow the pixel writes and precede the call, because the marked bytes are the
  // baseline for the unchanged checks and for the positions where the reference holds -1.
  src.Mark();
  dst.Mark();
  const Status s = Invoke(kind, src, dst, {w, h});
  ASSERT_EQ(s, (w % 2 || h % 2) ? StatusOddSizeWarning : StatusOk);
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  const Planes want = Reference(kind, px, w, h, aligned);
  const std::vector<int>* planes[3] = {&want.y, &want.u, &want.v};
  const int widths[3] = {w, w / 2, w / 2}, heights[3] = {h, h / 2, h / 2};
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < heights[k]; ++y) {
      for (int x = 0; x < widths[k]; ++x) {
        const int expected = (*planes[k])[y * widths[k] + x];
        const uint8_t got = dst.plane(k).Row(y)[x];
        const int before = dst.plane(k).Marked(dst.plane(k).Row(y) + x);
        ASSERT_EQ(got, expected < 0 ? before : expected)
            << "plane " << k << " (" << x << ", " << y << ") of " << w << "x" << h
            << (aligned ? " aligned" : "");
      }
    }
  }
}

TEST(Yuv420, RandomImagesMatchTheForms) {
  // The generator lives outside the target loop, so each target and export continues the same
  // sequence and sees different images. Reordering the loops or the table changes the pixels of
  // later cases.
  std::mt19937 rng(420);
  ForEachTarget([&](int64_t) {
    for (const Export& e : kExports) {
      SCOPED_TRACE(e.name);
      for (int w = 1; w <= 70; ++w) {
        // Cycles through heights 1 to 5 as the width grows, so odd and even sizes mix; width 70,
        // for example, gets height 1.
        const int h = 1 + w % 5;
        RunCase(e.kind, w, h, Geometry{w % 4, w % 3, false, w % 2 ? Flush::kEnd : Flush::kStart}, rng);
      }
      // A long row: the four-channel kind has blocks up to column 992 and 8 pixels after them,
      // while packed RGB is covered by blocks completely.
      RunCase(e.kind, 1000, 2, {}, rng);
    }
  });
}

// The aligned kernel of the RGB C3 functions (source, planes and steps multiples of 16) and the
// other one: the same bytes except the luma of pair-stage pixels whose Q14 luma lies within 2 of
// the next multiple of 16384.
TEST(Yuv420, AlignedAndUnalignedKernels) {
  // A colour whose Q14 luma is 16382 or 16383 modulo 16384.
  Px near{0, 0, 0};
  // A red of 0 doubles as the mark for nothing found yet, so a match at r = 0 does not end the
  // outer loop, and the search goes on until a match has nonzero red.
  for (int r = 0; r < 256 && near.r == 0; ++r) {
    for (int g = 0; g < 256; ++g) {
      if ((4899 * r + 9617 * g) % 16384 >= 16382) {
        near = {r, g, 0};
        break;
      }
    }
  }
  ASSERT_NE(near.r, 0);
  std::mt19937 rng(16);
  const int w = 44, h = 4;  // blocks over 40 pixels, then two 2x2 blocks by the pair stage
  int lumaAt40[2] = {};
  for (const bool aligned : {true, false}) {
    // Only the steps differ between the two rounds, as the four pointers are 64-byte aligned in
    // both. 144, 48 and 32 are multiples of 16; 132, 44 and 22 are the exact row lengths and are
    // not. The largest plane takes 4 * 144 = 576 bytes, within its 1024-byte slot.
    const int srcStep = aligned ? 144 : 132, yStep = aligned ? 48 : 44, cStep = aligned ? 32 : 22;
    std::vector<uint8_t> storage(4096 + 64);
    uint8_t* mem = AlignedTo64(storage.data());
    uint8_t* src = mem;
    uint8_t* y = mem + 1024;
    uint8_t* u = mem + 2048;
    uint8_t* v = mem + 3072;
    std::vector<Px> px(w * h);
    for (int r = 0; r < h; ++r) {
      for (int x = 0; x < w; ++x) {
        // Column 40 is the first one after the blocks and has the same colour in both rounds,
        // which makes its luma comparable although the other pixels are drawn anew.
        const Px p = x == 40 ? near : RandomPx(rng);
        px[r * w + x] = p;
        src[r * srcStep + 3 * x] = static_cast<uint8_t>(p.r);
        src[r * srcStep + 3 * x + 1] = static_cast<uint8_t>(p.g);
        src[r * srcStep + 3 * x + 2] = static_cast<uint8_t>(p.b);
      }
    }
    uint8_t* const dst[3] = {y, u, v};
    const int steps[3] = {yStep, cStep, cStep};
    ASSERT_EQ(zyliRGBToYUV420_8u_C3P3R(src, srcStep, dst, steps, {w, h}), StatusOk);
    const Planes want = Reference(Kind::kRgbC3, px, w, h, aligned);
    for (int r = 0; r < h; ++r) {
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(y[r * yStep + x], want.y[r * w + x]) << aligned << " " << x << "," << r;
      }
    }
    for (int r = 0; r < h / 2; ++r) {
      for (int x = 0; x < w / 2; ++x) {
        EXPECT_EQ(u[r * cStep + x], want.u[r * (w / 2) + x]);
        EXPECT_EQ(v[r * cStep + x], want.v[r * (w / 2) + x]);
      }
    }
    lumaAt40[aligned] = y[40];
  }
  // Index 0 holds the round with unaligned steps, where the added 2 carries the near colour over
  // the next multiple of 16384, so its luma is one higher.
  EXPECT_EQ(lumaAt40[0], lumaAt40[1] + 1);
}

TEST(Yuv420, KnownColours) {
  struct Case {
    Px colour;
    int y, u, v;
  };
  // At 2x2 no kind reaches its block region, so forms B and C must agree on these values. Luma is
  // floored: cyan comes to about 178.8 and gives 178. Red and cyan also reach the two clamps of V.
  const std::vector<Case> cases = {{{255, 255, 255}, 255, 128, 128}, {{0, 0, 0}, 0, 128, 128},
                                   {{255, 0, 0}, 76, 90, 255},        {{0, 0, 255}, 29, 239, 102},
                                   {{0, 255, 255}, 178, 165, 0}};
  for (const Export& e : kExports) {
    for (const auto& c : cases) {
      Image src(SrcPlanes(e.kind, 2, 2)), dst(DstPlanes(2, 2));
      for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 2; ++x) {
          if (Planar(e.kind)) {
            src.plane(0).Row(r)[x] = static_cast<uint8_t>(c.colour.r);
            src.plane(1).Row(r)[x] = static_cast<uint8_t>(c.colour.g);
            src.plane(2).Row(r)[x] = static_cast<uint8_t>(c.colour.b);
          } else {
            uint8_t* q = src.plane(0).Row(r) + Channels(e.kind) * x;
            q[0] = static_cast<uint8_t>(e.kind == Kind::kBgrAC4 ? c.colour.b : c.colour.r);
            q[1] = static_cast<uint8_t>(c.colour.g);
            q[2] = static_cast<uint8_t>(e.kind == Kind::kBgrAC4 ? c.colour.r : c.colour.b);
          }
        }
      }
      ASSERT_EQ(Invoke(e.kind, src, dst, {2, 2}), StatusOk);
      for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.plane(0).Row(r)[x], c.y) << e.name;
      }
      EXPECT_EQ(dst.plane(1).Row(0)[0], c.u) << e.name;
      EXPECT_EQ(dst.plane(2).Row(0)[0], c.v) << e.name;
    }
  }
  // The four-channel function on white: the vector pixels get 254, the pair-stage ones 255.
  std::mt19937 rng(1);
  // 24 pixels make one 16-pixel block and 8 pixels after it, so columns 15 and 16 lie on either
  // side of the change from form D to form C.
  const int w = 24;
  std::vector<Px> white(w * 2, Px{255, 255, 255});
  RunCase(Kind::kBgrAC4, w, 2, {}, rng, &white);
  Image src({{4 * w, 2}}), dst(DstPlanes(w, 2));
  std::memset(src.plane(0).Row(0), 255, 4 * w);
  std::memset(src.plane(0).Row(1), 255, 4 * w);
  ASSERT_EQ(Invoke(Kind::kBgrAC4, src, dst, {w, 2}), StatusOk);
  EXPECT_EQ(dst.plane(0).Row(0)[15], 254);
  EXPECT_EQ(dst.plane(0).Row(0)[16], 255);
}

// Odd sizes: whole blocks only, StatusOddSizeWarning; a height or width of 1 writes nothing.
TEST(Yuv420, OddSizes) {
  std::mt19937 rng(3);
  for (const Export& e : kExports) {
    // 3x3 holds one whole block and 5x2 holds two, leaving column 4 untouched; the sizes with a 1
    // hold none, so every compared luma byte must keep its marked value.
    for (const ImageSize s : {ImageSize{3, 3}, ImageSize{1, 4}, ImageSize{4, 1}, ImageSize{1, 1}, ImageSize{5, 2}}) {
      RunCase(e.kind, s.width, s.height, {}, rng);
    }
  }
}

TEST(Yuv420Checks, OrderOfChecks) {
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.name);
    Image src(SrcPlanes(e.kind, 4, 2)), dst(DstPlanes(4, 2));
    src.Fill(1);
    dst.Fill(2);
    dst.Mark();
    const uint8_t* s = src.First<const uint8_t>();
    // A packed source has one plane, so planes 1 and 2 are requested only for planar kinds.
    const uint8_t* const sp[3] = {src.First<uint8_t>(0), Planar(e.kind) ? src.First<uint8_t>(1) : nullptr,
                                  Planar(e.kind) ? src.First<uint8_t>(2) : nullptr};
    uint8_t* d[3] = {dst.First<uint8_t>(0), dst.First<uint8_t>(1), dst.First<uint8_t>(2)};
    const int steps[3] = {dst.step(0), dst.step(1), dst.step(2)};
    // Makes one call with chosen arguments replaced by null; -1 for a plane index replaces none.
    // The pointer arrays are copied on each call so that a null entry does not carry over to the
    // next one. The Whole kinds ignore nullSteps.
    const auto call = [&](bool nullSrc, bool nullDst, int srcPlane, int dstPlane, bool nullSteps,
                          ImageSize size) -> Status {
      const uint8_t* sp2[3] = {sp[0], sp[1], sp[2]};
      uint8_t* d2[3] = {d[0], d[1], d[2]};
      if (srcPlane >= 0) sp2[srcPlane] = nullptr;
      if (dstPlane >= 0) d2[dstPlane] = nullptr;
      const int* st = nullSteps ? nullptr : steps;
      switch (e.kind) {
        case Kind::kBgrAC4: return zyliBGRToYUV420_8u_AC4P3R(nullSrc ? nullptr : s, src.step(), nullDst ? nullptr : d2, st, size);
        case Kind::kRgbC3: return zyliRGBToYUV420_8u_C3P3R(nullSrc ? nullptr : s, src.step(), nullDst ? nullptr : d2, st, size);
        case Kind::kRgbC3Whole: return zyliRGBToYUV420_8u_C3P3(nullSrc ? nullptr : s, nullDst ? nullptr : d2, size);
        case Kind::kRgbP3: return zyliRGBToYUV420_8u_P3R(nullSrc ? nullptr : sp2, src.step(), nullDst ? nullptr : d2, st, size);
        case Kind::kRgbP3Whole: return zyliRGBToYUV420_8u_P3(nullSrc ? nullptr : sp2, nullDst ? nullptr : d2, size);
      }
      return StatusOk;
    };
    const bool steps3 = !Whole(e.kind);
    // Each call combines two invalid arguments, and the status tells which check came first: a
    // null source or destination pointer outranks the zero size.
    EXPECT_EQ(call(true, false, -1, -1, false, {0, 0}), StatusNullPointerError);
    EXPECT_EQ(call(false, true, -1, -1, false, {0, 0}), StatusNullPointerError);
    // The size before the planes, the planes before the step array.
    EXPECT_EQ(call(false, false, -1, 1, true, {0, 2}), StatusSizeError);
    EXPECT_EQ(call(false, false, -1, 2, true, {4, 2}), StatusNullPointerError);
    if (Planar(e.kind)) {
      EXPECT_EQ(call(false, false, 0, -1, false, {4, -1}), StatusSizeError);
      EXPECT_EQ(call(false, false, 2, -1, false, {4, 2}), StatusNullPointerError);
    }
    if (steps3) EXPECT_EQ(call(false, false, -1, -1, true, {4, 2}), StatusNullPointerError);
    // All calls above must be rejected, so this single check at the end covers them together: none
    // may have written to a destination plane.
    EXPECT_TRUE(dst.Unchanged());
  }
}

// Uses the same gapless rule as RunCase for the Whole kinds. The callable captures the images by
// reference, so it may run only while this function is active. Results are not compared with
// Reference here; that is left to RunCase.
void Sweep(Kind kind, const SweepGeometry& g) {
  const Geometry geometry = Whole(kind) ? Geometry{0, 0, false, g.flush} : g.For(1);
  Image src(SrcPlanes(kind, g.width, g.height), geometry), dst(DstPlanes(g.width, g.height), geometry);
  ExpectSwept({&src}, {&dst}, g, [&] { return Invoke(kind, src, dst, g.size()); });
}

ZYL_REGISTER_SWEEP(zyliBGRToYUV420_8u_AC4P3R, [](const SweepGeometry& g) { Sweep(Kind::kBgrAC4, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV420_8u_C3P3R, [](const SweepGeometry& g) { Sweep(Kind::kRgbC3, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV420_8u_C3P3, [](const SweepGeometry& g) { Sweep(Kind::kRgbC3Whole, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV420_8u_P3R, [](const SweepGeometry& g) { Sweep(Kind::kRgbP3, g); });
ZYL_REGISTER_SWEEP(zyliRGBToYUV420_8u_P3, [](const SweepGeometry& g) { Sweep(Kind::kRgbP3Whole, g); });

}  // namespace
}  // namespace zyl::test
