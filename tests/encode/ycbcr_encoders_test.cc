// RGB and BGR to YCbCr and YCrCb 4:2:2, 4:2:0 and 4:1:1: every export against reference rules
// written from the fixed-point forms (block forms in the block region of each function's plan,
// pair forms after it), on random images of many sizes and geometries and on every target; every
// colour through each export's block form; fixed colours per position; YCrCb twins against their
// YCbCr twins; checks and their order; the guarded sweep of the exports with subsampled planes.
//
// The reference rules below are written out with explicit floor divisions on int64_t; they share
// no code with the library.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/rows.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Reference rules. Luma of one pixel; chroma from the sums of the samples sharing it.

struct Ref {
  std::function<int64_t(int64_t, int64_t, int64_t)> y, cb, cr;
};

constexpr int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }
// (x·c + 128) >> 8: a rounded product in 256ths.
constexpr int64_t R8(int64_t x, int64_t c) { return FloorDiv(x * c + 128, 256); }
// floor(x·c / 256).
constexpr int64_t T8(int64_t x, int64_t c) { return FloorDiv(x * c, 256); }

// 4:2:2 block form (pair sums): q(S, c) = (S·c + 256) >> 9.
Ref Block422() {
  const auto q = [](int64_t s, int64_t c) { return FloorDiv(s * c + 256, 512); };
  return {[](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(R8(r, 4211) + R8(g, 8258) + R8(b, 1606) + 1056, 64);
          },
          [q](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(q(b, 7193) - q(g, 4768) - q(r, 2425) + 8224, 64);
          },
          [q](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(q(r, 7193) - q(g, 6029) - q(b, 1163) + 8224, 64);
          }};
}

// BT.601 luma, 16.5·65536 offset.
int64_t Luma601(int64_t r, int64_t g, int64_t b) {
  return FloorDiv(16843 * r + 33030 * g + 6423 * b + 1081344, 65536);
}

// 4:2:2 pair forms: chroma of pair sums, shift 17, offset k.
Ref Pair422(int64_t k) {
  return {Luma601,
          [k](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(-9699 * r - 19071 * g + 28770 * b + k, 131072);
          },
          [k](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(28770 * r - 24117 * g - 4653 * b + k, 131072);
          }};
}

// 4:2:0 rounding block form with luma offset k: q(S, c) = (S·c + 512) >> 10.
Ref Rounding420(int64_t k) {
  const auto q = [](int64_t s, int64_t c) { return FloorDiv(s * c + 512, 1024); };
  return {[k](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(R8(r, 4211) + R8(g, 8258) + R8(b, 1606) + k, 64);
          },
          [q](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(q(b, 7193) - q(r, 2425) - q(g, 4768) + 8194, 64);
          },
          [q](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(q(r, 7193) - q(b, 1163) - q(g, 6029) + 8194, 64);
          }};
}

// Truncating block form on 4-sample sums: u(S, c) = floor(S·c / 2048).
struct TruncSet {
  int64_t yR, yG, yB, pR, pG, qG, qB;
};
constexpr TruncSet kTrunc601{8422, 16515, 3212, 9699, 19071, 24117, 4653};
constexpr TruncSet kTrunc709{5997, 20120, 2032, 6619, 22151, 26149, 2621};

Ref Truncating(TruncSet s) {
  const auto u = [](int64_t v, int64_t c) { return FloorDiv(v * c, 2048); };
  return {[s](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(T8(r, s.yR) + T8(g, s.yG) + T8(b, s.yB) + 2112, 128);
          },
          [s, u](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(u(b, 28770) - u(r, s.pR) - u(g, s.pG) + 16400, 128);
          },
          [s, u](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(u(r, 28770) - u(g, s.qG) - u(b, s.qB) + 16400, 128);
          }};
}

// "709HDTV" block form, every byte limited to 1..254.
Ref HdtvBlock() {
  const auto u = [](int64_t v, int64_t c) { return FloorDiv(v * c, 2048); };
  return {[](int64_t r, int64_t g, int64_t b) {
            return Limit(FloorDiv(T8(r, 6980) + T8(g, 23429) + T8(b, 2359) + 64, 128), 1, 254);
          },
          [u](int64_t r, int64_t g, int64_t b) {
            return Limit(FloorDiv(u(b, 16744) - u(r, 3834) - u(g, 12911) + 8224, 64), 1, 254);
          },
          [u](int64_t r, int64_t g, int64_t b) {
            return Limit(FloorDiv(u(r, 16744) - u(g, 15204) - u(b, 1540) + 8224, 64), 1, 254);
          }};
}

// Q16 forms of 4-sample groups (2x2 blocks, 4:1:1 groups): shift 18, chroma offset 33587200.
struct Q16Set {
  int64_t cR, cG, cB, kY, aR, aG, aB, bR, bG, bB;
  bool limit;
};
constexpr Q16Set kQ601{16843, 33030, 6423, 1081344, -9699, -19071, 28770, 28770, -24117, -4653,
                       false};
constexpr Q16Set kQ709{11993, 40239, 4063, 1081344, -6619, -22151, 28770, 28770, -26149, -2621,
                       false};
constexpr Q16Set kQHdtv{13959, 46858, 4719, 32768, -7668, -25821, 33489, 33489, -30409, -3080,
                        true};

Ref Quad(Q16Set s) {
  const auto lim = [s](int64_t v) { return s.limit ? Limit(v, 1, 254) : v; };
  return {[s, lim](int64_t r, int64_t g, int64_t b) {
            return lim(FloorDiv(s.cR * r + s.cG * g + s.cB * b + s.kY, 65536));
          },
          [s, lim](int64_t r, int64_t g, int64_t b) {
            return lim(FloorDiv(s.aR * r + s.aG * g + s.aB * b + 33587200, 262144));
          },
          [s, lim](int64_t r, int64_t g, int64_t b) {
            return lim(FloorDiv(s.bR * r + s.bG * g + s.bB * b + 33587200, 262144));
          }};
}

// 4:1:1 three-channel blocks: rounded products, floor, then +16 and +128.
Ref Block411C3() {
  const auto r10 = [](int64_t s, int64_t c) { return FloorDiv(s * c + 512, 1024); };
  return {[](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(R8(r, 4211) + R8(g, 8258) + R8(b, 1606), 64) + 16;
          },
          [r10](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(r10(b, 7193) - r10(r, 2425) - r10(g, 4768), 64) + 128;
          },
          [r10](int64_t r, int64_t g, int64_t b) {
            return FloorDiv(r10(r, 7193) - r10(b, 1163) - r10(g, 6029), 64) + 128;
          }};
}

// ---------------------------------------------------------------------------------------------
// The exports

enum class Sampling { k422, k420, k411 };
enum class Src { kBgrC3, kBgrAC4, kRgbC3, kRgbC4, kRgbP3 };
enum class Dst { kC2CbCr, kC2CrCb, kP3, kP3CrCb, kP2 };
// Block plans: the block region of a row (or row pair) of width w.
enum class Plan { k16_8, k16_8_4, k8_4, k32_16 };

int BlockRegion(Plan p, int w) {
  switch (p) {
    case Plan::k16_8: return w / 16 * 16 + (w & 8);
    case Plan::k16_8_4: return w / 16 * 16 + (w & 8) + ((w & 7) >= 4 ? 4 : 0);
    case Plan::k8_4: return w / 16 * 16 + ((w & 7) >= 4 ? 4 : 0);
    case Plan::k32_16: return w / 32 * 32 + (w & 16);
  }
  return 0;
}

using PixelFn = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using PlanarSrcFn = Status(ZYL_CALL*)(const uint8_t* const*, int, uint8_t*, int, ImageSize);
using PlanarDstFn = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using TwoPlaneFn = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);

// The order of the checks.
enum class Checks {
  kPixel,           // src, dst; size
  kPlanarSrc,       // src, dst; size; source planes
  kPlanesFirst,     // src, dst, destination planes, step array; size
  kSizeFirst,       // src, dst; size; destination planes, step array
  kTwoPlane,        // src, dstY, dstCbCr; size
};

struct FnInfo {
  const char* name;
  const char* exportName;
  Sampling sampling;
  Src src;
  Dst dst;
  Plan plan;
  Ref block, pair;
  int minWidth, minHeight;
  Checks checks;
  PixelFn pixel = nullptr;
  PlanarSrcFn planarSrc = nullptr;
  PlanarDstFn planarDst = nullptr;
  TwoPlaneFn twoPlane = nullptr;
};

#define ZYL_FN(stem) #stem, "zyli" #stem

const FnInfo kFns[] = {
    // 4:2:2
    {ZYL_FN(BGRToYCbCr422_8u_AC4C2R), Sampling::k422, Src::kBgrAC4, Dst::kC2CbCr, Plan::k16_8,
     Block422(), Pair422(16793600), 2, 1, Checks::kPixel, zyliBGRToYCbCr422_8u_AC4C2R},
    {ZYL_FN(BGRToYCbCr422_8u_C3C2R), Sampling::k422, Src::kBgrC3, Dst::kC2CbCr, Plan::k16_8,
     Block422(), Pair422(16793600), 2, 1, Checks::kPixel, zyliBGRToYCbCr422_8u_C3C2R},
    {ZYL_FN(BGRToYCbCr422_8u_AC4P3R), Sampling::k422, Src::kBgrAC4, Dst::kP3, Plan::k16_8,
     Block422(), Pair422(16793600), 2, 1, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr422_8u_AC4P3R},
    {ZYL_FN(BGRToYCbCr422_8u_C3P3R), Sampling::k422, Src::kBgrC3, Dst::kP3, Plan::k16_8,
     Block422(), Pair422(16793600), 2, 1, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr422_8u_C3P3R},
    {ZYL_FN(RGBToYCbCr422_8u_C3P3R), Sampling::k422, Src::kRgbC3, Dst::kP3, Plan::k16_8,
     Block422(), Pair422(16793600), 2, 1, Checks::kPlanesFirst, nullptr, nullptr,
     zyliRGBToYCbCr422_8u_C3P3R},
    {ZYL_FN(RGBToYCbCr422_8u_C3C2R), Sampling::k422, Src::kRgbC3, Dst::kC2CbCr, Plan::k16_8,
     Block422(), Pair422(16842752), 1, 1, Checks::kPixel, zyliRGBToYCbCr422_8u_C3C2R},
    {ZYL_FN(RGBToYCbCr422_8u_P3C2R), Sampling::k422, Src::kRgbP3, Dst::kC2CbCr, Plan::k16_8,
     Block422(), Pair422(16842752), 1, 1, Checks::kPlanarSrc, nullptr,
     zyliRGBToYCbCr422_8u_P3C2R},
    {ZYL_FN(RGBToYCrCb422_8u_C3C2R), Sampling::k422, Src::kRgbC3, Dst::kC2CrCb, Plan::k16_8,
     Block422(), Pair422(16842752), 1, 1, Checks::kPixel, zyliRGBToYCrCb422_8u_C3C2R},
    {ZYL_FN(RGBToYCrCb422_8u_P3C2R), Sampling::k422, Src::kRgbP3, Dst::kC2CrCb, Plan::k16_8,
     Block422(), Pair422(16842752), 1, 1, Checks::kPlanarSrc, nullptr,
     zyliRGBToYCrCb422_8u_P3C2R},
    // 4:2:0 from BGR
    {ZYL_FN(BGRToYCbCr420_709CSC_8u_AC4P2R), Sampling::k420, Src::kBgrAC4, Dst::kP2, Plan::k16_8,
     Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliBGRToYCbCr420_709CSC_8u_AC4P2R},
    {ZYL_FN(BGRToYCbCr420_709CSC_8u_AC4P3R), Sampling::k420, Src::kBgrAC4, Dst::kP3, Plan::k8_4,
     Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr420_709CSC_8u_AC4P3R},
    {ZYL_FN(BGRToYCbCr420_709CSC_8u_C3P2R), Sampling::k420, Src::kBgrC3, Dst::kP2, Plan::k16_8,
     Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliBGRToYCbCr420_709CSC_8u_C3P2R},
    {ZYL_FN(BGRToYCbCr420_709CSC_8u_C3P3R), Sampling::k420, Src::kBgrC3, Dst::kP3, Plan::k8_4,
     Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr420_709CSC_8u_C3P3R},
    {ZYL_FN(BGRToYCbCr420_709HDTV_8u_AC4P3R), Sampling::k420, Src::kBgrAC4, Dst::kP3, Plan::k8_4,
     HdtvBlock(), Quad(kQHdtv), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr420_709HDTV_8u_AC4P3R},
    {ZYL_FN(BGRToYCbCr420_8u_AC4P2R), Sampling::k420, Src::kBgrAC4, Dst::kP2, Plan::k16_8,
     Rounding420(1026), Quad(kQ601), 1, 1, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliBGRToYCbCr420_8u_AC4P2R},
    {ZYL_FN(BGRToYCbCr420_8u_AC4P3R), Sampling::k420, Src::kBgrAC4, Dst::kP3, Plan::k16_8_4,
     Truncating(kTrunc601), Quad(kQ601), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr420_8u_AC4P3R},
    {ZYL_FN(BGRToYCbCr420_8u_C3P2R), Sampling::k420, Src::kBgrC3, Dst::kP2, Plan::k16_8,
     Rounding420(1026), Quad(kQ601), 1, 1, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliBGRToYCbCr420_8u_C3P2R},
    {ZYL_FN(BGRToYCbCr420_8u_C3P3R), Sampling::k420, Src::kBgrC3, Dst::kP3, Plan::k16_8,
     Rounding420(1056), Quad(kQ601), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr420_8u_C3P3R},
    {ZYL_FN(BGRToYCrCb420_709CSC_8u_AC4P3R), Sampling::k420, Src::kBgrAC4, Dst::kP3CrCb,
     Plan::k8_4, Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kPlanesFirst, nullptr,
     nullptr, zyliBGRToYCrCb420_709CSC_8u_AC4P3R},
    {ZYL_FN(BGRToYCrCb420_709CSC_8u_C3P3R), Sampling::k420, Src::kBgrC3, Dst::kP3CrCb,
     Plan::k8_4, Truncating(kTrunc709), Quad(kQ709), 2, 2, Checks::kPlanesFirst, nullptr,
     nullptr, zyliBGRToYCrCb420_709CSC_8u_C3P3R},
    {ZYL_FN(BGRToYCrCb420_8u_AC4P3R), Sampling::k420, Src::kBgrAC4, Dst::kP3CrCb, Plan::k16_8_4,
     Truncating(kTrunc601), Quad(kQ601), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCrCb420_8u_AC4P3R},
    {ZYL_FN(BGRToYCrCb420_8u_C3P3R), Sampling::k420, Src::kBgrC3, Dst::kP3CrCb, Plan::k16_8,
     Rounding420(1056), Quad(kQ601), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCrCb420_8u_C3P3R},
    // 4:2:0 from RGB
    {ZYL_FN(RGBToYCbCr420_8u_C3P2R), Sampling::k420, Src::kRgbC3, Dst::kP2, Plan::k16_8,
     Rounding420(1026), Quad(kQ601), 1, 1, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliRGBToYCbCr420_8u_C3P2R},
    {ZYL_FN(RGBToYCbCr420_8u_C3P3R), Sampling::k420, Src::kRgbC3, Dst::kP3, Plan::k16_8,
     Rounding420(1026), Quad(kQ601), 1, 1, Checks::kSizeFirst, nullptr, nullptr,
     zyliRGBToYCbCr420_8u_C3P3R},
    {ZYL_FN(RGBToYCbCr420_8u_C4P2R), Sampling::k420, Src::kRgbC4, Dst::kP2, Plan::k16_8,
     Rounding420(1026), Quad(kQ601), 1, 1, Checks::kTwoPlane, nullptr, nullptr, nullptr,
     zyliRGBToYCbCr420_8u_C4P2R},
    {ZYL_FN(RGBToYCrCb420_8u_AC4P3R), Sampling::k420, Src::kRgbC4, Dst::kP3CrCb, Plan::k16_8_4,
     Truncating(kTrunc601), Quad(kQ601), 2, 2, Checks::kPlanesFirst, nullptr, nullptr,
     zyliRGBToYCrCb420_8u_AC4P3R},
    // 4:1:1
    {ZYL_FN(BGRToYCbCr411_8u_AC4P3R), Sampling::k411, Src::kBgrAC4, Dst::kP3, Plan::k32_16,
     Truncating(kTrunc601), Quad(kQ601), 4, 1, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr411_8u_AC4P3R},
    {ZYL_FN(BGRToYCbCr411_8u_C3P3R), Sampling::k411, Src::kBgrC3, Dst::kP3, Plan::k32_16,
     Block411C3(), Quad(kQ601), 4, 1, Checks::kPlanesFirst, nullptr, nullptr,
     zyliBGRToYCbCr411_8u_C3P3R},
};

#undef ZYL_FN

const FnInfo& Info(const char* exportName) { return RowFor(kFns, exportName); }

// ---------------------------------------------------------------------------------------------
// Images of each layout

int SrcBytesPerPixel(Src s) {
  return s == Src::kBgrC3 || s == Src::kRgbC3 ? 3 : s == Src::kRgbP3 ? 1 : 4;
}

// Planes hold at least one byte and one row, so that empty chroma planes still get a buffer.
PlaneSize AtLeastOne(int rowBytes, int height) {
  return {std::max(rowBytes, 1), std::max(height, 1)};
}

std::vector<PlaneSize> SrcPlanes(const FnInfo& f, int w, int h) {
  if (f.src == Src::kRgbP3) return {AtLeastOne(w, h), AtLeastOne(w, h), AtLeastOne(w, h)};
  return {AtLeastOne(SrcBytesPerPixel(f.src) * w, h)};
}

std::vector<PlaneSize> DstPlanes(const FnInfo& f, int w, int h) {
  switch (f.dst) {
    case Dst::kC2CbCr:
    case Dst::kC2CrCb:
      return {AtLeastOne(2 * w, h)};
    case Dst::kP2:
      return {AtLeastOne(w, h), AtLeastOne(2 * (w / 2), h / 2)};
    case Dst::kP3:
    case Dst::kP3CrCb:
      break;
  }
  const int cw = f.sampling == Sampling::k411 ? w / 4 : w / 2;
  const int ch = f.sampling == Sampling::k420 ? h / 2 : h;
  return {AtLeastOne(w, h), AtLeastOne(cw, ch), AtLeastOne(cw, ch)};
}

// Writes R, G, B pixels into the source in its layout; AC4 byte 3 keeps its pattern.
void PackSource(const FnInfo& f, const Pixels<uint8_t>& rgb, Image& src) {
  const bool bgr = f.src == Src::kBgrC3 || f.src == Src::kBgrAC4;
  const int bpp = SrcBytesPerPixel(f.src);
  for (int y = 0; y < rgb.height; ++y) {
    for (int x = 0; x < rgb.width; ++x) {
      const uint8_t* p = rgb.At(x, y);
      if (f.src == Src::kRgbP3) {
        for (int c = 0; c < 3; ++c) src.plane(c).Row(y)[x] = p[c];
      } else {
        uint8_t* q = src.plane(0).Row(y) + bpp * x;
        q[0] = bgr ? p[2] : p[0];
        q[1] = p[1];
        q[2] = bgr ? p[0] : p[2];
      }
    }
  }
}

// Calls the export with the images' first pixels and steps (or the changed arguments of a check
// case). `nullStepArray` passes a null step array to the planar-destination forms.
Status Invoke(const FnInfo& f, const CallArgs& a, bool nullStepArray = false) {
  const auto s = [&a](int k) { return static_cast<const uint8_t*>(a.src[k]); };
  const auto d = [&a](int k) { return static_cast<uint8_t*>(a.dst[k]); };
  if (f.pixel != nullptr) return f.pixel(s(0), a.srcStep[0], d(0), a.dstStep[0], a.size);
  if (f.planarSrc != nullptr) {
    return f.planarSrc(reinterpret_cast<const uint8_t* const*>(a.SrcPlanes()), a.srcStep[0], d(0),
                       a.dstStep[0], a.size);
  }
  if (f.planarDst != nullptr) {
    return f.planarDst(s(0), a.srcStep[0], reinterpret_cast<uint8_t* const*>(a.DstPlanes()),
                       nullStepArray ? nullptr : a.dstStep.data(), a.size);
  }
  return f.twoPlane(s(0), a.srcStep[0], d(0), a.dstStep[0], d(1), a.dstStep[1], a.size);
}

CallArgs ArgsOf(Image& src, Image& dst, ImageSize size) {
  CallArgs a;
  for (int k = 0; k < src.PlaneCount(); ++k) {
    a.src[k] = src.plane(k).First();
    a.srcStep[k] = src.step(k);
  }
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    a.dst[k] = dst.plane(k).First();
    a.dstStep[k] = dst.step(k);
  }
  a.size = size;
  return a;
}

// The expected destination rows, byte for byte: the marked contents where nothing is written.
using PlaneRows = std::vector<std::vector<uint8_t>>;  // [plane][row · rowBytes + byte]

PlaneRows MarkedRows(const Image& dst) {
  PlaneRows rows(dst.PlaneCount());
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    const Plane& p = dst.plane(k);
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.rowBytes(); ++x) rows[k].push_back(p.Marked(p.Row(y) + x));
    }
  }
  return rows;
}

PlaneRows CurrentRows(const Image& dst) {
  PlaneRows rows(dst.PlaneCount());
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    const Plane& p = dst.plane(k);
    for (int y = 0; y < p.height(); ++y) rows[k].insert(rows[k].end(), p.Row(y), p.Row(y) + p.rowBytes());
  }
  return rows;
}

struct Sums {
  int64_t r = 0, g = 0, b = 0;
  void Add(const uint8_t* p) { r += p[0], g += p[1], b += p[2]; }
};

uint8_t Byte(int64_t v) { return Unsaturated<uint8_t>(v); }

// What the export writes for `rgb`, over the marked destination rows.
PlaneRows Expected(const FnInfo& f, const Pixels<uint8_t>& rgb, PlaneRows out,
                   const std::vector<PlaneSize>& planes) {
  const int w = rgb.width, h = rgb.height;
  const int blockEnd = BlockRegion(f.plan, w);
  const auto at = [&](int k, int y, int x) -> uint8_t& {
    return out[k][static_cast<std::size_t>(y) * planes[k].rowBytes + x];
  };
  const auto luma = [](const Ref& ref, const uint8_t* p) { return Byte(ref.y(p[0], p[1], p[2])); };
  // Planes 1 and 2 in the order of the name.
  const int cbPlane = f.dst == Dst::kP3CrCb ? 2 : 1, crPlane = f.dst == Dst::kP3CrCb ? 1 : 2;
  if (f.sampling == Sampling::k422) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x + 2 <= w; x += 2) {
        const Ref& ref = x < blockEnd ? f.block : f.pair;
        Sums s;
        s.Add(rgb.At(x, y));
        s.Add(rgb.At(x + 1, y));
        const uint8_t y0 = luma(ref, rgb.At(x, y)), y1 = luma(ref, rgb.At(x + 1, y));
        const uint8_t cb = Byte(ref.cb(s.r, s.g, s.b)), cr = Byte(ref.cr(s.r, s.g, s.b));
        if (f.dst == Dst::kP3) {
          at(0, y, x) = y0;
          at(0, y, x + 1) = y1;
          at(1, y, x / 2) = cb;
          at(2, y, x / 2) = cr;
        } else {
          const bool cbFirst = f.dst == Dst::kC2CbCr;
          at(0, y, 2 * x) = y0;
          at(0, y, 2 * x + 1) = cbFirst ? cb : cr;
          at(0, y, 2 * x + 2) = y1;
          at(0, y, 2 * x + 3) = cbFirst ? cr : cb;
        }
      }
      if (f.dst == Dst::kP3 && w % 2 == 1) at(0, y, w - 1) = luma(f.pair, rgb.At(w - 1, y));
    }
  } else if (f.sampling == Sampling::k420) {
    for (int i = 0; i < h / 2; ++i) {
      for (int x = 0; x + 2 <= w; x += 2) {
        const Ref& ref = x < blockEnd ? f.block : f.pair;
        Sums s;
        for (int r = 0; r < 2; ++r) {
          for (int c = 0; c < 2; ++c) {
            s.Add(rgb.At(x + c, 2 * i + r));
            at(0, 2 * i + r, x + c) = luma(ref, rgb.At(x + c, 2 * i + r));
          }
        }
        const uint8_t cb = Byte(ref.cb(s.r, s.g, s.b)), cr = Byte(ref.cr(s.r, s.g, s.b));
        if (f.dst == Dst::kP2) {
          at(1, i, x) = cb;
          at(1, i, x + 1) = cr;
        } else {
          at(cbPlane, i, x / 2) = cb;
          at(crPlane, i, x / 2) = cr;
        }
      }
    }
  } else {
    for (int y = 0; y < h; ++y) {
      int x = 0;
      for (; x + 4 <= w; x += 4) {
        const Ref& ref = x < blockEnd ? f.block : f.pair;
        Sums s;
        for (int c = 0; c < 4; ++c) {
          s.Add(rgb.At(x + c, y));
          at(0, y, x + c) = luma(ref, rgb.At(x + c, y));
        }
        at(1, y, x / 4) = Byte(ref.cb(s.r, s.g, s.b));
        at(2, y, x / 4) = Byte(ref.cr(s.r, s.g, s.b));
      }
      // The four-channel function writes the luma of the pixels after the last group.
      if (f.src == Src::kBgrAC4) {
        for (; x < w; ++x) at(0, y, x) = luma(f.pair, rgb.At(x, y));
      }
    }
  }
  return out;
}

Status ExpectedStatus(const FnInfo& f, int w, int h) {
  if (w < f.minWidth || h < f.minHeight) return StatusSizeError;
  if (f.sampling == Sampling::k420 && (w % 2 != 0 || h % 2 != 0)) return StatusOddSizeWarning;
  if (f.sampling == Sampling::k411 && w % 4 != 0) return StatusOddSizeWarning;
  return StatusOk;
}

// Runs the export on `rgb` in images laid out by `g` and checks the status, every byte of the
// destination rows, that nothing else changed and that the source is untouched.
void ExpectConverts(const FnInfo& f, const Pixels<uint8_t>& rgb, const Geometry& g = {},
                    uint32_t seed = 1) {
  const int w = rgb.width, h = rgb.height;
  Image src(SrcPlanes(f, w, h), g);
  const std::vector<PlaneSize> dstPlanes = DstPlanes(f, w, h);
  Image dst(dstPlanes, g);
  src.Fill(seed);
  dst.Fill(seed + 7);
  PackSource(f, rgb, src);
  src.Mark();
  dst.Mark();
  const Status status = Invoke(f, ArgsOf(src, dst, {w, h}));
  EXPECT_EQ(status, ExpectedStatus(f, w, h));
  EXPECT_TRUE(src.Unchanged());
  EXPECT_TRUE(dst.OutsideRowsUnchanged());
  const PlaneRows got = CurrentRows(dst);
  // A failing call writes nothing.
  const PlaneRows want = status < 0 ? MarkedRows(dst) : Expected(f, rgb, MarkedRows(dst), dstPlanes);
  for (int k = 0; k < dst.PlaneCount(); ++k) {
    const auto mismatch = std::mismatch(got[k].begin(), got[k].end(), want[k].begin());
    if (mismatch.first != got[k].end()) {
      const std::size_t at = mismatch.first - got[k].begin();
      const int rowBytes = dstPlanes[k].rowBytes;
      ADD_FAILURE() << f.name << " " << w << "x" << h << " plane " << k << " row " << at / rowBytes
                    << " byte " << at % rowBytes << ": got " << +*mismatch.first << " want "
                    << +*mismatch.second;
      return;
    }
  }
}

std::string Trace(const FnInfo& f, int w, int h) {
  return std::string(f.name) + " " + std::to_string(w) + "x" + std::to_string(h);
}

class YcbcrEncoders : public PerTarget {};

// ---------------------------------------------------------------------------------------------
// Random images: every width up to 40 (every finishing run of every plan), wider rows that reach
// the widest vectors, heights 1 to 4; block and pair forms differ on many of these pixels, so a
// misplaced split shows.

TEST_P(YcbcrEncoders, RandomImagesMatchTheForms) {
  std::vector<int> widths;
  for (int w = 1; w <= 40; ++w) widths.push_back(w);
  for (const int w : {47, 63, 64, 65, 100, 131, 260}) widths.push_back(w);
  for (const FnInfo& f : kFns) {
    for (const int w : widths) {
      for (int h = 1; h <= 4; ++h) {
        SCOPED_TRACE(Trace(f, w, h));
        ExpectConverts(f, RandomPixels<uint8_t>(w, h, 3, 31 * w + h));
        if (HasFailure()) return;
      }
    }
  }
}

TEST_P(YcbcrEncoders, NegativeStepsGapsAndOffsets) {
  const Geometry geometries[] = {
      {0, 0, true, Flush::kEnd},    // bottom-up, rows touching
      {9, 0, false, Flush::kEnd},   // gaps between rows
      {9, 0, true, Flush::kStart},  // bottom-up with gaps
      {5, 3, true, Flush::kEnd},    // bottom-up, rows off alignment
  };
  for (const FnInfo& f : kFns) {
    for (const Geometry& g : geometries) {
      SCOPED_TRACE(f.name + std::string(" ") + Describe(g));
      ExpectConverts(f, RandomPixels<uint8_t>(45, 5, 3, 99), g, 3);
      ExpectConverts(f, RandomPixels<uint8_t>(64, 4, 3, 98), g, 4);
    }
  }
}

TEST_P(YcbcrEncoders, FourthSourceByteHasNoEffect) {
  // ExpectConverts fills the source with a pattern from the seed before packing R, G, B: the
  // fourth bytes differ between seeds, and the expected bytes do not depend on them.
  for (const FnInfo& f : kFns) {
    if (f.src != Src::kBgrAC4 && f.src != Src::kRgbC4) continue;
    for (const uint32_t seed : {5u, 6u}) {
      SCOPED_TRACE(f.name);
      ExpectConverts(f, RandomPixels<uint8_t>(52, 4, 3, 7), {}, seed);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Every colour through the block form: a 4096-wide image (all block pixels under every plan)
// holds each colour once, in an order that gives every pair and 2x2 block unrelated neighbours;
// strips of 256 rows keep the memory small. One test per export.

class YcbcrEncodersExhaustive : public PerExport {};

TEST_P(YcbcrEncodersExhaustive, EveryColourInBlocks) {
  const FnInfo& f = Info(GetParam());
  constexpr int kWidth = 4096, kRows = 256;
  for (int first = 0; first < 4096; first += kRows) {
    Pixels<uint8_t> rgb(kWidth, kRows, 3);
    for (std::size_t p = 0; p < rgb.PixelCount(); ++p) {
      const uint32_t k =
          (static_cast<uint32_t>(first * kWidth + p) * 0x9E3779B1u + 12345u) & 0xFFFFFFu;
      uint8_t* q = rgb.Pixel(p);
      q[0] = static_cast<uint8_t>(k >> 16);
      q[1] = static_cast<uint8_t>(k >> 8);
      q[2] = static_cast<uint8_t>(k);
    }
    ForEachTarget([&](int64_t) {
      SCOPED_TRACE("strip from row " + std::to_string(first));
      ExpectConverts(f, rgb);
    });
    if (HasFailure()) return;
  }
}

ZYL_INSTANTIATE_PER_ROW(YcbcrEncodersExhaustive, kFns);

// ---------------------------------------------------------------------------------------------
// Fixed colours per position, from the definitions of the forms.

struct Span {
  int plane, first, count, value;  // bytes first .. first + count - 1 of every row written
};

struct EdgeCase {
  const char* fn;
  int width, height;
  uint8_t r, g, b;
  std::vector<Span> spans;
};

const EdgeCase kEdgeCases[] = {
    // 4:2:2. Green: Cb 54 by the block form and pair form 2, 53 by pair form 1.
    {"zyliBGRToYCbCr422_8u_C3C2R", 20, 2, 0, 255, 0,
     {{0, 0, 1, 145}, {0, 1, 1, 54}, {0, 3, 1, 34}, {0, 29, 1, 54}, {0, 33, 1, 53}, {0, 37, 1, 53},
      {0, 39, 1, 34}}},
    {"zyliRGBToYCbCr422_8u_C3C2R", 20, 2, 0, 255, 0, {{0, 29, 1, 54}, {0, 33, 1, 54}, {0, 37, 1, 54}}},
    {"zyliRGBToYCrCb422_8u_C3C2R", 20, 2, 0, 255, 0, {{0, 31, 1, 54}, {0, 39, 1, 54}, {0, 33, 1, 34}}},
    // (107, 0, 0): Y 44 in blocks, 43 in pairs.
    {"zyliBGRToYCbCr422_8u_AC4P3R", 18, 1, 107, 0, 0, {{0, 0, 16, 44}, {0, 16, 2, 43}}},
    {"zyliRGBToYCbCr422_8u_P3C2R", 18, 1, 107, 0, 0, {{0, 30, 1, 44}, {0, 32, 1, 43}, {0, 34, 1, 43}}},
    // Red last pixel of an odd planar row: Y 82.
    {"zyliRGBToYCbCr422_8u_C3P3R", 7, 2, 255, 0, 0, {{0, 0, 7, 82}, {1, 0, 3, 90}, {2, 0, 3, 240}}},
    // 4:2:0, pure red: K = 1026 gives Y 81 and Cr 239 in blocks.
    {"zyliBGRToYCbCr420_8u_AC4P2R", 20, 2, 255, 0, 0,
     {{0, 0, 16, 81}, {0, 16, 4, 82}, {1, 0, 1, 90}, {1, 1, 1, 239}, {1, 15, 1, 239},
      {1, 16, 1, 90}, {1, 17, 1, 240}, {1, 19, 1, 240}}},
    {"zyliBGRToYCbCr420_8u_C3P3R", 20, 2, 255, 0, 0,
     {{0, 0, 20, 82}, {1, 0, 10, 90}, {2, 0, 8, 239}, {2, 8, 2, 240}}},
    {"zyliRGBToYCbCr420_8u_C3P3R", 20, 2, 255, 0, 0,
     {{0, 0, 16, 81}, {0, 16, 4, 82}, {1, 0, 10, 90}, {2, 0, 8, 239}, {2, 8, 2, 240}}},
    {"zyliRGBToYCbCr420_8u_C4P2R", 20, 2, 255, 0, 0, {{0, 0, 16, 81}, {0, 16, 4, 82}}},
    {"zyliRGBToYCrCb420_8u_AC4P3R", 28, 2, 255, 0, 0, {{0, 0, 28, 82}, {1, 0, 14, 240}, {2, 0, 14, 90}}},
    {"zyliRGBToYCrCb420_8u_AC4P3R", 28, 2, 0, 255, 0, {{0, 0, 28, 145}, {1, 0, 14, 34}, {2, 0, 14, 53}}},
    {"zyliBGRToYCbCr420_709CSC_8u_C3P2R", 20, 2, 255, 0, 0, {{0, 0, 20, 63}, {1, 0, 1, 102}, {1, 1, 1, 240}}},
    // "709HDTV": green, yellow, cyan; every byte in 1..254.
    {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 28, 2, 0, 255, 0,
     {{0, 0, 28, 182}, {1, 0, 10, 28}, {2, 0, 10, 10}, {1, 10, 4, 27}, {2, 10, 4, 9}}},
    {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 28, 2, 255, 255, 0,
     {{0, 0, 28, 237}, {1, 0, 14, 1}, {2, 0, 14, 140}}},
    {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 28, 2, 0, 255, 255,
     {{0, 0, 28, 201}, {2, 0, 14, 1}, {1, 0, 10, 158}, {1, 10, 4, 157}}},
    {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 30, 4, 0, 0, 0, {{0, 0, 30, 1}, {1, 0, 15, 128}}},
    {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 30, 4, 255, 255, 255, {{0, 0, 30, 254}, {2, 0, 15, 128}}},
    // 4:1:1: white and black in blocks and groups.
    {"zyliBGRToYCbCr411_8u_AC4P3R", 52, 2, 255, 255, 255, {{0, 0, 52, 235}, {1, 0, 13, 128}, {2, 0, 13, 128}}},
    {"zyliBGRToYCbCr411_8u_C3P3R", 52, 2, 0, 0, 0, {{0, 0, 52, 16}, {1, 0, 13, 128}, {2, 0, 13, 128}}},
    // Saturated blue: Cb 240 by the four-channel block form and the groups, 239 by the
    // three-channel block form; red: Y 82 against 81.
    {"zyliBGRToYCbCr411_8u_AC4P3R", 20, 1, 0, 0, 255, {{1, 0, 5, 240}}},
    {"zyliBGRToYCbCr411_8u_C3P3R", 20, 1, 0, 0, 255, {{1, 0, 4, 239}, {1, 4, 1, 240}}},
    {"zyliBGRToYCbCr411_8u_C3P3R", 20, 1, 255, 0, 0, {{0, 0, 16, 81}, {0, 16, 4, 82}}},
};

TEST_P(YcbcrEncoders, EdgeColours) {
  for (const EdgeCase& c : kEdgeCases) {
    const FnInfo& f = Info(c.fn);
    SCOPED_TRACE(Trace(f, c.width, c.height) + " rgb " + std::to_string(c.r) + "," +
                 std::to_string(c.g) + "," + std::to_string(c.b));
    Pixels<uint8_t> rgb(c.width, c.height, 3);
    for (std::size_t p = 0; p < rgb.PixelCount(); ++p) {
      rgb.Pixel(p)[0] = c.r, rgb.Pixel(p)[1] = c.g, rgb.Pixel(p)[2] = c.b;
    }
    ExpectConverts(f, rgb);  // the whole output against the forms
    Image src(SrcPlanes(f, c.width, c.height)), dst(DstPlanes(f, c.width, c.height));
    src.Fill(1);
    dst.Fill(2);
    PackSource(f, rgb, src);
    Invoke(f, ArgsOf(src, dst, {c.width, c.height}));
    for (const Span& s : c.spans) {
      const Plane& p = dst.plane(s.plane);
      for (int y = 0; y < p.height(); ++y) {
        for (int k = 0; k < s.count; ++k) {
          EXPECT_EQ(+p.Row(y)[s.first + k], s.value)
              << "plane " << s.plane << " row " << y << " byte " << s.first + k;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// YCrCb twins: the YCbCr twin's bytes with the chroma planes (or bytes 1 and 3 of every four)
// exchanged.

// A twin pair reads the same picture, each in its own source layout (PackSource stores it as
// RGB or BGR): RGBToYCrCb420_8u_AC4P3R runs the RGB form of the BGR YCbCr kernel.
struct Twin {
  const char* crcb;
  const char* cbcr;
};

const Twin kTwins[] = {
    {"zyliBGRToYCrCb420_709CSC_8u_AC4P3R", "zyliBGRToYCbCr420_709CSC_8u_AC4P3R"},
    {"zyliBGRToYCrCb420_709CSC_8u_C3P3R", "zyliBGRToYCbCr420_709CSC_8u_C3P3R"},
    {"zyliBGRToYCrCb420_8u_AC4P3R", "zyliBGRToYCbCr420_8u_AC4P3R"},
    {"zyliBGRToYCrCb420_8u_C3P3R", "zyliBGRToYCbCr420_8u_C3P3R"},
    {"zyliRGBToYCrCb420_8u_AC4P3R", "zyliBGRToYCbCr420_8u_AC4P3R"},
    {"zyliRGBToYCrCb422_8u_C3C2R", "zyliRGBToYCbCr422_8u_C3C2R"},
    {"zyliRGBToYCrCb422_8u_P3C2R", "zyliRGBToYCbCr422_8u_P3C2R"},
};

PlaneRows RunOn(const FnInfo& f, const Pixels<uint8_t>& rgb, Status* status) {
  Image src(SrcPlanes(f, rgb.width, rgb.height)), dst(DstPlanes(f, rgb.width, rgb.height));
  src.Fill(11);
  dst.Fill(12);
  PackSource(f, rgb, src);
  *status = Invoke(f, ArgsOf(src, dst, {rgb.width, rgb.height}));
  return CurrentRows(dst);
}

TEST_P(YcbcrEncoders, YcrcbTwinsExchangeTheChroma) {
  for (const Twin& t : kTwins) {
    const FnInfo& crcb = Info(t.crcb);
    const FnInfo& cbcr = Info(t.cbcr);
    for (const int w : {2, 7, 12, 29, 31, 64, 77}) {
      for (const int h : {2, 3, 6}) {
        SCOPED_TRACE(Trace(crcb, w, h));
        const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(w, h, 3, w * 7 + h);
        Status s1, s2;
        PlaneRows a = RunOn(crcb, rgb, &s1);
        const PlaneRows b = RunOn(cbcr, rgb, &s2);
        EXPECT_EQ(s1, s2);
        if (crcb.dst == Dst::kP3CrCb) {
          std::swap(a[1], a[2]);
        } else {
          // Bytes 1 and 3 of every whole pair of each row (the last pixel of an odd row is not
          // written).
          for (int y = 0; y < h; ++y) {
            uint8_t* row = &a[0][static_cast<std::size_t>(y) * 2 * w];
            for (int k = 0; k + 2 <= w; k += 2) std::swap(row[2 * k + 1], row[2 * k + 3]);
          }
        }
        EXPECT_TRUE(a == b);
      }
    }
  }
}

// The RGB and BGR forms of one kernel give the same bytes for the same picture (and the BGR
// three-plane C3 form does not: its blocks use luma offset 1056 against 1026).
TEST_P(YcbcrEncoders, RgbAndBgrFormsOfOneKernelAgree) {
  const std::pair<const char*, const char*> kSame[] = {
      {"zyliRGBToYCbCr420_8u_C3P2R", "zyliBGRToYCbCr420_8u_C3P2R"},
      {"zyliRGBToYCbCr420_8u_C4P2R", "zyliBGRToYCbCr420_8u_AC4P2R"},
  };
  for (const auto& [rgbName, bgrName] : kSame) {
    for (const int w : {6, 20, 33, 64}) {
      SCOPED_TRACE(std::string(rgbName) + " width " + std::to_string(w));
      const Pixels<uint8_t> rgb = RandomPixels<uint8_t>(w, 4, 3, w);
      Status s1, s2;
      EXPECT_TRUE(RunOn(Info(rgbName), rgb, &s1) == RunOn(Info(bgrName), rgb, &s2));
      EXPECT_EQ(s1, s2);
    }
  }
  Pixels<uint8_t> red(20, 2, 3);
  for (std::size_t p = 0; p < red.PixelCount(); ++p) red.Pixel(p)[0] = 255;
  Status s1, s2;
  EXPECT_FALSE(RunOn(Info("zyliRGBToYCbCr420_8u_C3P3R"), red, &s1) ==
               RunOn(Info("zyliBGRToYCbCr420_8u_C3P3R"), red, &s2));
}

// ---------------------------------------------------------------------------------------------
// Checks and their order: a failing call writes nothing.

constexpr Status kNull = StatusNullPointerError, kSize = StatusSizeError;

void ExpectCheckOf(const FnInfo& f, const Change& change, Status expected, bool nullStepArray = false) {
  const int w = 8, h = 4;
  Image src(SrcPlanes(f, w, h)), dst(DstPlanes(f, w, h));
  SCOPED_TRACE(std::string(f.name) + (nullStepArray ? ", null step array" : ""));
  ExpectCheck(src, dst, [&](const CallArgs& a) { return Invoke(f, a, nullStepArray); }, change,
              expected, {w, h});
}

TEST(YcbcrEncoderChecks, OrderOfChecks) {
  for (const FnInfo& f : kFns) {
    // Null source or destination before the size.
    ExpectCheckOf(f, Change().NullSrc().Size(0, 0), kNull);
    ExpectCheckOf(f, Change().NullDst().Size(0, 0), kNull);
    switch (f.checks) {
      case Checks::kPixel:
        break;
      case Checks::kPlanarSrc:
        // The size before the source planes.
        for (int k = 0; k < 3; ++k) ExpectCheckOf(f, Change().NullSrcPlane(k).Width(0), kSize);
        ExpectCheckOf(f, Change().NullSrcPlane(2), kNull);
        break;
      case Checks::kPlanesFirst:
        for (int k = 0; k < 3; ++k) ExpectCheckOf(f, Change().NullDstPlane(k).Width(0), kNull);
        ExpectCheckOf(f, Change().Width(0), kNull, true);
        ExpectCheckOf(f, Change(), kNull, true);
        break;
      case Checks::kSizeFirst:
        for (int k = 0; k < 3; ++k) {
          ExpectCheckOf(f, Change().NullDstPlane(k).Width(0), kSize);
          ExpectCheckOf(f, Change().NullDstPlane(k), kNull);
        }
        ExpectCheckOf(f, Change().Width(0), kSize, true);
        ExpectCheckOf(f, Change(), kNull, true);
        break;
      case Checks::kTwoPlane:
        ExpectCheckOf(f, Change().NullDstPlane(1).Size(0, 0), kNull);
        break;
    }
    // Sizes below the minimum, width first.
    ExpectCheckOf(f, Change().Width(f.minWidth - 1), kSize);
    ExpectCheckOf(f, Change().Height(f.minHeight - 1), kSize);
    ExpectCheckOf(f, Change().Size(0, 4), kSize);
    ExpectCheckOf(f, Change().Size(4, 0), kSize);
    ExpectCheckOf(f, Change().Size(INT_MIN, 4), kSize);
    ExpectCheckOf(f, Change().Size(-1, -1), kSize);
    // The minimum size passes.
    ExpectCheckOf(f, Change().Size(f.minWidth, f.minHeight),
                  ExpectedStatus(f, f.minWidth, f.minHeight));
  }
}

ZYL_INSTANTIATE_PER_TARGET(YcbcrEncoders);

// ---------------------------------------------------------------------------------------------
// The guarded sweep of the exports with subsampled planes or step arrays.

void SweepExport(const char* exportName, const SweepGeometry& g) {
  const FnInfo& f = Info(exportName);
  Image src(SrcPlanes(f, g.width, g.height), g.For(1));
  Image dst(DstPlanes(f, g.width, g.height), g.For(1));
  ExpectSwept({&src}, {&dst}, g, [&] { return Invoke(f, ArgsOf(src, dst, g.size())); });
}

#define ZYL_ENCODER_SWEEP(fn) \
  ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { SweepExport(#fn, g); })

ZYL_ENCODER_SWEEP(zyliBGRToYCbCr411_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr411_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_709CSC_8u_AC4P2R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_709CSC_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_709CSC_8u_C3P2R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_709CSC_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_709HDTV_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_8u_AC4P2R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_8u_C3P2R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr420_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr422_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCbCr422_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCrCb420_709CSC_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCrCb420_709CSC_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCrCb420_8u_AC4P3R);
ZYL_ENCODER_SWEEP(zyliBGRToYCrCb420_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliRGBToYCbCr420_8u_C3P2R);
ZYL_ENCODER_SWEEP(zyliRGBToYCbCr420_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliRGBToYCbCr420_8u_C4P2R);
ZYL_ENCODER_SWEEP(zyliRGBToYCbCr422_8u_C3P3R);
ZYL_ENCODER_SWEEP(zyliRGBToYCrCb420_8u_AC4P3R);

}  // namespace
}  // namespace zyl::test
