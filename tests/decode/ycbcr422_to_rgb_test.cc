// The 4:2:2, 4:1:1 and YUV 4:2:0 decoders: every export against the model of
// tests/decode/decoder_model.h (its rules written from their formulas, its plan as a table row)
// on random rows of widths 1..70 and on every (Y, Cb, Cr) through its block and its tail rule,
// on every compiled vector target; the documented values as tables; geometry (gaps, offsets,
// bottom-up rows), the orders of checks, and guarded sweeps of the planar exports.
#include <cstdint>
#include <string>
#include <vector>

#include "decode/decoder_model.h"
#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/guarded_sweep.h"
#include "support/images.h"
#include "support/rows.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test::decoder {
namespace {

// ---------------------------------------------------------------------------------------------
// The exports

const uint8_t* S(const CallArgs& a) { return static_cast<const uint8_t*>(a.src[0]); }
uint8_t* D(const CallArgs& a) { return static_cast<uint8_t*>(a.dst[0]); }
const uint8_t* const* SP(const CallArgs& a) {
  return reinterpret_cast<const uint8_t* const*>(a.SrcPlanes());
}
uint8_t* const* DP(const CallArgs& a) { return reinterpret_cast<uint8_t* const*>(a.DstPlanes()); }
uint8_t Alpha(const CallArgs& a) { return static_cast<uint8_t>(a.alpha); }

#define ZYL_C2(fn) \
  [](const CallArgs& a) { return fn(S(a), a.srcStep[0], D(a), a.dstStep[0], a.size); }
#define ZYL_C2A(fn) \
  [](const CallArgs& a) { return fn(S(a), a.srcStep[0], D(a), a.dstStep[0], a.size, Alpha(a)); }
#define ZYL_C2P(fn) \
  [](const CallArgs& a) { return fn(S(a), a.srcStep[0], DP(a), a.dstStep[0], a.size); }
#define ZYL_P3(fn) \
  [](const CallArgs& a) { return fn(SP(a), a.srcStep.data(), D(a), a.dstStep[0], a.size); }
#define ZYL_P3A(fn)                                                           \
  [](const CallArgs& a) {                                                     \
    return fn(SP(a), a.srcStep.data(), D(a), a.dstStep[0], a.size, Alpha(a)); \
  }
#define ZYL_P3P(fn) \
  [](const CallArgs& a) { return fn(SP(a), a.srcStep.data(), DP(a), a.dstStep[0], a.size); }
#define ZYL_PACKED(fn) [](const CallArgs& a) { return fn(SP(a), D(a), a.size); }
#define ZYL_PACKEDP(fn) [](const CallArgs& a) { return fn(SP(a), DP(a), a.size); }

using S_ = Src;
using D_ = Dst;

const Decoder kDecoders[] = {
    // Pixel order YCbCr (Part: Y0 Cb Y1 Cr).
    {"YCbCrBgrC3", "zyliYCbCr422ToBGR_8u_C2C3R", S_::kYCbCrC2, D_::kBgr, 8, kBt601Q12Rounded,
     kBt601Q16RoundedLow, kBt601Q16RoundedLow, kNone, false, 2, 1,
     ZYL_C2(zyliYCbCr422ToBGR_8u_C2C3R)},
    {"YCbCrRgbC3", "zyliYCbCr422ToRGB_8u_C2C3R", S_::kYCbCrC2, D_::kRgb, 8, kBt601Q12Rounded,
     kBt601Q16RoundedLow, kBt601Q16RoundedLow, kNone, false, 1, 1,
     ZYL_C2(zyliYCbCr422ToRGB_8u_C2C3R)},
    {"YCbCrBgrC4", "zyliYCbCr422ToBGR_8u_C2C4R", S_::kYCbCrC2, D_::kBgra, 8, kBt601Q12Floor,
     kBt601Q16Biased, kBt601Q16Biased, kNone, false, 2, 1, ZYL_C2A(zyliYCbCr422ToBGR_8u_C2C4R)},
    {"YCbCrRgbC4", "zyliYCbCr422ToRGB_8u_C2C4R", S_::kYCbCrC2, D_::kRgba, 8, kBt601Q12RawOffset,
     kBt601Q16Rounded, kBt601Q16Rounded, kNone, false, 1, 1, ZYL_C2A(zyliYCbCr422ToRGB_8u_C2C4R)},
    {"YCbCrRgbP3", "zyliYCbCr422ToRGB_8u_C2P3R", S_::kYCbCrC2, D_::kPlanes, 4, kBt601Q13Floor,
     kBt601Q16Biased, kBt601Q16Biased, kNone, false, 1, 1, ZYL_C2P(zyliYCbCr422ToRGB_8u_C2P3R)},
    // Planar YCbCr: the odd last pixel is left.
    {"PlanarBgrC3", "zyliYCbCr422ToBGR_8u_P3C3R", S_::kPlanes422, D_::kBgr, 8, kBt601Q12Rounded,
     kBt601Q16Biased, kNone, kNone, false, 2, 1, ZYL_P3(zyliYCbCr422ToBGR_8u_P3C3R)},
    {"PlanarRgbC3", "zyliYCbCr422ToRGB_8u_P3C3R", S_::kPlanes422, D_::kRgb, 8, kBt601Q12Rounded,
     kBt601Q16Biased, kNone, kNone, false, 2, 1, ZYL_P3(zyliYCbCr422ToRGB_8u_P3C3R)},
    // Pixel order CbYCr.
    {"CbYCrBgrHdtvC3", "zyliCbYCr422ToBGR_709HDTV_8u_C2C3R", S_::kCbYCrC2, D_::kBgr, 8,
     kHdtv709Q13Rounded, kHdtv709Q16Rounded, kHdtv709Q16Rounded, kNone, false, 1, 1,
     ZYL_C2(zyliCbYCr422ToBGR_709HDTV_8u_C2C3R)},
    {"CbYCrBgrHdtvC4", "zyliCbYCr422ToBGR_709HDTV_8u_C2C4R", S_::kCbYCrC2, D_::kBgra, 8,
     kHdtv709Q13Rounded, kHdtv709Q16Rounded, kHdtv709Q16Rounded, kNone, false, 1, 1,
     ZYL_C2A(zyliCbYCr422ToBGR_709HDTV_8u_C2C4R)},
    {"CbYCrBgrC4", "zyliCbYCr422ToBGR_8u_C2C4R", S_::kCbYCrC2, D_::kBgra, 8, kBt601Q13Rounded,
     kBt601Q16RoundedLow, kBt601Q16RoundedLow, kNone, false, 1, 1,
     ZYL_C2A(zyliCbYCr422ToBGR_8u_C2C4R)},
    {"CbYCrRgbC3", "zyliCbYCr422ToRGB_8u_C2C3R", S_::kCbYCrC2, D_::kRgb, 8, kBt601Q12Rounded,
     kBt601Q16RoundedLow, kBt601Q16RoundedLow, kNone, false, 1, 1,
     ZYL_C2(zyliCbYCr422ToRGB_8u_C2C3R)},
    // Pixel order YCrCb.
    {"YCrCbBgrC3", "zyliYCrCb422ToBGR_8u_C2C3R", S_::kYCrCbC2, D_::kBgr, 8, kBt601Q12RawOffset,
     kBt601Q16Rounded, kBt601Q16Rounded, kNone, false, 1, 1, ZYL_C2(zyliYCrCb422ToBGR_8u_C2C3R)},
    {"YCrCbBgrC4", "zyliYCrCb422ToBGR_8u_C2C4R", S_::kYCrCbC2, D_::kBgra, 8, kBt601Q12RawOffset,
     kBt601Q16Rounded, kBt601Q16Rounded, kNone, false, 1, 1, ZYL_C2A(zyliYCrCb422ToBGR_8u_C2C4R)},
    {"YCrCbRgbC3", "zyliYCrCb422ToRGB_8u_C2C3R", S_::kYCrCbC2, D_::kRgb, 8, kBt601Q12RawOffset,
     kBt601Q16Rounded, kBt601Q16Rounded, kNone, false, 1, 1, ZYL_C2(zyliYCrCb422ToRGB_8u_C2C3R)},
    {"YCrCbRgbC4", "zyliYCrCb422ToRGB_8u_C2C4R", S_::kYCrCbC2, D_::kRgba, 8, kBt601Q12RawOffset,
     kBt601Q16Rounded, kBt601Q16Rounded, kNone, false, 1, 1, ZYL_C2A(zyliYCrCb422ToRGB_8u_C2C4R)},
    {"YCrCbRgbP3", "zyliYCrCb422ToRGB_8u_C2P3R", S_::kYCrCbC2, D_::kPlanes, 4, kBt601Q13Floor,
     kBt601Q16Biased, kBt601Q16Biased, kNone, false, 1, 1, ZYL_C2P(zyliYCrCb422ToRGB_8u_C2P3R)},
    // YUV 4:2:2.
    {"YuvC2C3", "zyliYUV422ToRGB_8u_C2C3R", S_::kYCbCrC2, D_::kRgb, 16, kYuvHalvedQ12,
     kYuvQ16Rounded, kYuvQ16Rounded, kYuvQ16Floor, false, 1, 1, ZYL_C2(zyliYUV422ToRGB_8u_C2C3R)},
    {"YuvP3", "zyliYUV422ToRGB_8u_P3R", S_::kPlanes422Ceil, D_::kPlanes, 16, kYuvHalvedQ12,
     kYuvQ16Floor, kYuvQ13Floor, kNone, false, 1, 1, ZYL_P3P(zyliYUV422ToRGB_8u_P3R)},
    {"YuvP3Packed", "zyliYUV422ToRGB_8u_P3", S_::kPlanes422Ceil, D_::kPlanes, 16, kYuvHalvedQ12,
     kYuvQ16Floor, kYuvQ13Floor, kNone, true, 1, 1, ZYL_PACKEDP(zyliYUV422ToRGB_8u_P3)},
    {"YuvP3C3", "zyliYUV422ToRGB_8u_P3C3R", S_::kPlanes422Ceil, D_::kRgb, 16, kYuvHalvedQ12,
     kYuvQ16Floor, kYuvQ16Floor, kNone, false, 1, 1, ZYL_P3(zyliYUV422ToRGB_8u_P3C3R)},
    {"YuvP3C3Packed", "zyliYUV422ToRGB_8u_P3C3", S_::kPlanes422Ceil, D_::kRgb, 16, kYuvHalvedQ12,
     kYuvQ16Floor, kYuvQ16Floor, kNone, true, 1, 1, ZYL_PACKED(zyliYUV422ToRGB_8u_P3C3)},
    {"YuvP3AC4", "zyliYUV422ToRGB_8u_P3AC4R", S_::kPlanes422Ceil, D_::kRgb0, 4, kYuvQ13Rounded,
     kYuvQ16Floor, kYuvQ16Floor, kNone, false, 1, 1, ZYL_P3(zyliYUV422ToRGB_8u_P3AC4R)},
    // YCbCr 4:1:1.
    {"Ycbcr411BgrC3", "zyliYCbCr411ToBGR_8u_P3C3R", S_::kPlanes411, D_::kBgr, 4, kBt601Q12Rounded,
     kBt601Q16Rounded411, kNone, kNone, false, 4, 1, ZYL_P3(zyliYCbCr411ToBGR_8u_P3C3R)},
    {"Ycbcr411BgrC4", "zyliYCbCr411ToBGR_8u_P3C4R", S_::kPlanes411, D_::kBgra, 4, kBt601Q12Rounded,
     kBt601Q16Rounded411, kNone, kNone, false, 4, 1, ZYL_P3A(zyliYCbCr411ToBGR_8u_P3C4R)},
    // YUV 4:2:0: the block region counts the pixels of the row pair's even part.
    {"Yuv420BgrC3", "zyliYUV420ToBGR_8u_P3C3R", S_::kPlanes420, D_::kBgr, 16, kYuvHalvedQ12High,
     kYuvHalvedQ12High, kNone, kNone, false, 2, 2, ZYL_P3(zyliYUV420ToBGR_8u_P3C3R)},
    {"Yuv420RgbC3", "zyliYUV420ToRGB_8u_P3C3R", S_::kPlanes420, D_::kRgb, 16, kYuvHalvedQ12,
     kYuvHalvedQ12, kNone, kNone, false, 1, 1, ZYL_P3(zyliYUV420ToRGB_8u_P3C3R)},
    {"Yuv420RgbC3Packed", "zyliYUV420ToRGB_8u_P3C3", S_::kPlanes420, D_::kRgb, 16, kYuvHalvedQ12,
     kYuvHalvedQ12, kNone, kNone, true, 1, 1, ZYL_PACKED(zyliYUV420ToRGB_8u_P3C3)},
    {"Yuv420RgbP3", "zyliYUV420ToRGB_8u_P3R", S_::kPlanes420, D_::kPlanes, 2, kYuvQ16Floor,
     kYuvQ16Floor, kNone, kNone, false, 1, 1, ZYL_P3P(zyliYUV420ToRGB_8u_P3R)},
    {"Yuv420RgbP3Packed", "zyliYUV420ToRGB_8u_P3", S_::kPlanes420, D_::kPlanes, 2, kYuvQ16Floor,
     kYuvQ16Floor, kNone, kNone, true, 1, 1, ZYL_PACKEDP(zyliYUV420ToRGB_8u_P3)},
    {"Yuv420RgbAC4", "zyliYUV420ToRGB_8u_P3AC4R", S_::kPlanes420, D_::kRgb0, 4, kYuvQ13Rounded,
     kYuvQ16Rounded, kNone, kNone, false, 1, 1, ZYL_P3(zyliYUV420ToRGB_8u_P3AC4R)},
};

const Decoder& Find(const char* exportName) { return RowFor(kDecoders, exportName); }

// ---------------------------------------------------------------------------------------------
// Every export against its model

class Decode422 : public PerTarget {};

// Widths 1..70 (below, at and past every block and vector width; odd widths), heights 1..3.
TEST_P(Decode422, RandomRowsFollowThePlan) {
  for (const Decoder& d : kDecoders) {
    for (int w = d.minWidth; w <= 70; ++w) {
      for (int h = d.minHeight; h <= 3; ++h) {
        ASSERT_TRUE(RunRandom(d, w, h, {}, 100 * w + h, 0x5A)) << d.name;
      }
    }
  }
}

// Gaps after rows, pointers off alignment, bottom-up rows, both page edges.
TEST_P(Decode422, AnyGeometry) {
  const Geometry geometries[] = {{5, 3, false, Flush::kEnd},
                                 {0, 1, true, Flush::kStart},
                                 {16, 0, true, Flush::kEnd},
                                 {3, 7, false, Flush::kStart}};
  for (const Decoder& d : kDecoders) {
    for (const Geometry& g : geometries) {
      for (int w : {d.minWidth, 17, 37, 64}) {
        ASSERT_TRUE(RunRandom(d, w, 5, g, 9 + w, 0xC3)) << d.name << " " << Describe(g);
      }
    }
  }
}

// Packed YUV 4:2:2 images of even width and 256 pixels or more are one long row.
TEST_P(Decode422, PackedYuvLongRow) {
  for (const char* name : {"zyliYUV422ToRGB_8u_P3", "zyliYUV422ToRGB_8u_P3C3"}) {
    const Decoder& d = Find(name);
    for (const ImageSize s : {ImageSize{20, 13}, ImageSize{20, 12}, ImageSize{21, 20},
                              ImageSize{2, 128}, ImageSize{6, 43}, ImageSize{1920, 3}}) {
      ASSERT_TRUE(RunRandom(d, s.width, s.height, {}, s.width * 7 + s.height)) << name;
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(Decode422);

// Every (Y, Cb, Cr) through the block rule (rows of 4096 pixels, all in blocks) and through the
// rules after the blocks (rows of 7 pixels; 4:2:0 row pairs of 14), on every target. The sources
// are built from units, a chroma sample with the pixels it serves: unit q gets chroma q >> 8 and
// its pixels luma q & 255 mixed with their position in the unit, so 2^24 units give every input
// at every position of a pair (and of a 2x2 block or 4:1:1 group). The units go in strips of
// 2^20; the model is compared with the first target, the other targets with the first one.
class Decode422Exhaustive : public PerExport {};

constexpr uint8_t kMix[4] = {0x00, 0x80, 0x40, 0xC0};

// Fills strip `strip` of the units of an image of w x h pixels.
void FillUnits(const Decoder& d, Image& src, int w, int h, uint32_t firstUnit) {
  const bool c2 = IsPixelOrder(d.src);
  const bool lumaOdd = d.src == Src::kCbYCrC2, cbFirst = d.src != Src::kYCrCbC2;
  const int chromaSamples = c2 ? 0 : src.plane(1).rowBytes();
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      int unit, pos, sample;
      if (d.src == Src::kPlanes420) {
        unit = (r / 2) * (w / 2) + x / 2, pos = x % 2 + 2 * (r % 2), sample = x / 2;
      } else if (d.src == Src::kPlanes411) {
        const int groups = w / 4, k = x / 4 < groups ? x / 4 : groups - 1;
        unit = r * groups + k, pos = (x - 4 * k) & 3, sample = k;
      } else {
        unit = r * ((w + 1) / 2) + x / 2, pos = x % 2, sample = x / 2;
      }
      const uint32_t q = (firstUnit + static_cast<uint32_t>(unit)) & 0xFFFFFF;
      const uint8_t y = static_cast<uint8_t>(q) ^ kMix[pos];
      const uint8_t cb = static_cast<uint8_t>(q >> 8), cr = static_cast<uint8_t>(q >> 16);
      if (c2) {
        uint8_t* row = src.plane(0).Row(r);
        row[2 * x + (lumaOdd ? 1 : 0)] = y;
        row[2 * x + (lumaOdd ? 0 : 1)] = ((x % 2 == 0) == cbFirst) ? cb : cr;
      } else {
        src.plane(0).Row(r)[x] = y;
        const int chromaRow = d.src == Src::kPlanes420 ? r / 2 : r;
        if (sample < chromaSamples && chromaRow < src.plane(1).height()) {
          src.plane(1).Row(chromaRow)[sample] = cb;
          src.plane(2).Row(chromaRow)[sample] = cr;
        }
      }
    }
  }
}

TEST_P(Decode422Exhaustive, EveryInput) {
  const Decoder& d = Find(GetParam());
  const bool is420 = d.src == Src::kPlanes420;
  for (const int w : {4096, is420 ? 14 : 7}) {
    const int unitsPerRow = is420 ? w / 2 : d.src == Src::kPlanes411 ? w / 4 : (w + 1) / 2;
    const int unitRows = (1 << 20) / unitsPerRow;
    const int h = is420 ? 2 * unitRows : unitRows;
    Call c = MakeCall(d, w, h, {});
    c.src->Fill(1);
    for (uint32_t first = 0; first < (1u << 24);
         first += static_cast<uint32_t>(unitRows * unitsPerRow)) {
      SCOPED_TRACE("width " + std::to_string(w) + " units from " + std::to_string(first));
      FillUnits(d, *c.src, w, h, first);
      std::vector<std::vector<uint8_t>> firstOut;
      ForEachTarget([&](int64_t) {
        c.dst->Fill(3);
        if (firstOut.empty()) {
          ASSERT_TRUE(CheckCall(d, c, 0));
          for (int k = 0; k < c.dst->PlaneCount(); ++k) {
            const Plane& p = c.dst->plane(k);
            for (int r = 0; r < h; ++r) firstOut.emplace_back(p.Row(r), p.Row(r) + p.rowBytes());
          }
          return;
        }
        ASSERT_EQ(d.call(c.args), is420 && (w & 1) ? StatusOddSizeWarning : StatusOk);
        size_t i = 0;
        for (int k = 0; k < c.dst->PlaneCount(); ++k) {
          const Plane& p = c.dst->plane(k);
          for (int r = 0; r < h; ++r, ++i) {
            ASSERT_EQ(0, std::memcmp(p.Row(r), firstOut[i].data(), p.rowBytes()))
                << "plane " << k << " row " << r;
          }
        }
      });
    }
  }
}

ZYL_INSTANTIATE_PER_ROW(Decode422Exhaustive, kDecoders);

// ---------------------------------------------------------------------------------------------
// Documented values

struct ValueCase {
  const char* exportName;
  int width;
  Rgb in;        // Y, Cb, Cr of every pixel
  int firstEnd;  // pixels before it give `first`, the others `rest` (R, G, B)
  Rgb first, rest;
  int channel = -1;  // the one channel (0 R, 1 G, 2 B) the value is given for; -1: all three
};

const ValueCase kValues[] = {
    // A 17-pixel row of (235, 128, 128).
    {"zyliYCbCr422ToRGB_8u_C2C4R", 17, {235, 128, 128}, 16, {254, 255, 254}, {255, 255, 255}},
    {"zyliYCbCr422ToBGR_8u_C2C4R", 17, {235, 128, 128}, 17, {254, 254, 254}, {}},
    {"zyliYCbCr422ToBGR_8u_C2C3R", 17, {235, 128, 128}, 17, {255, 255, 255}, {}},
    {"zyliYCbCr422ToRGB_8u_C2C3R", 17, {235, 128, 128}, 17, {255, 255, 255}, {}},
    // Planar: rows of 8 and of 6 such pixels.
    {"zyliYCbCr422ToRGB_8u_P3C3R", 8, {235, 128, 128}, 8, {255, 255, 255}, {}},
    {"zyliYCbCr422ToBGR_8u_P3C3R", 6, {235, 128, 128}, 6, {254, 254, 254}, {}},
    // CbYCr: 9-pixel rows.
    {"zyliCbYCr422ToBGR_709HDTV_8u_C2C3R", 9, {0, 0, 45}, 8, {0, 61, 0}, {0, 62, 0}},
    {"zyliCbYCr422ToBGR_8u_C2C4R", 9, {0, 0, 5}, 8, {0, 131, 0}, {0, 132, 0}, 1},
    {"zyliCbYCr422ToRGB_8u_C2C3R", 9, {0, 0, 10}, 8, {0, 128, 0}, {0, 127, 0}, 1},
    {"zyliCbYCr422ToBGR_709HDTV_8u_C2C4R", 9, {16, 128, 128}, 9, {16, 16, 16}, {}},
    {"zyliCbYCr422ToBGR_8u_C2C4R", 9, {16, 128, 128}, 9, {0, 0, 0}, {}},
    // YCrCb: 9-pixel rows of (235, 128, 128).
    {"zyliYCrCb422ToRGB_8u_C2C3R", 9, {235, 128, 128}, 8, {254, 255, 254}, {255, 255, 255}},
    {"zyliYCrCb422ToRGB_8u_C2P3R", 9, {235, 128, 128}, 9, {254, 254, 254}, {}},
    // YUV 4:2:2, width 17 of (0, 0, 15), and (0, 0, 0).
    {"zyliYUV422ToRGB_8u_C2C3R", 17, {0, 0, 15}, 16, {0, 115, 0}, {0, 116, 0}, 1},
    {"zyliYUV422ToRGB_8u_P3R", 17, {0, 0, 15}, 16, {0, 115, 0}, {0, 116, 0}, 1},
    {"zyliYUV422ToRGB_8u_P3C3R", 17, {0, 0, 15}, 16, {0, 115, 0}, {0, 116, 0}, 1},
    {"zyliYUV422ToRGB_8u_P3AC4R", 17, {0, 0, 15}, 17, {0, 116, 0}, {}, 1},
    {"zyliYUV422ToRGB_8u_C2C3R", 20, {0, 0, 0}, 16, {0, 124, 0}, {0, 125, 0}, 1},
    {"zyliYUV422ToRGB_8u_P3AC4R", 19, {0, 0, 0}, 16, {0, 125, 0}, {0, 124, 0}, 1},
    {"zyliYUV422ToRGB_8u_C2C3R", 1, {0, 0, 0}, 1, {0, 124, 0}, {}},
    // 4:1:1: rows of 5 and 7 pixels of (0, 0, 0).
    {"zyliYCbCr411ToBGR_8u_P3C3R", 5, {0, 0, 0}, 4, {0, 136, 0}, {0, 135, 0}, 1},
    {"zyliYCbCr411ToBGR_8u_P3C4R", 7, {0, 0, 0}, 7, {0, 136, 0}, {}, 1},
    // YUV 4:2:0.
    {"zyliYUV420ToRGB_8u_P3C3R", 4, {0, 0, 228}, 4, {113, 135, 0}, {}, 0},
    {"zyliYUV420ToRGB_8u_P3R", 4, {0, 0, 228}, 4, {113, 131, 0}, {}, 0},
    {"zyliYUV420ToBGR_8u_P3C3R", 4, {0, 0, 228}, 4, {114, 135, 0}, {}, 0},
    {"zyliYUV420ToRGB_8u_P3AC4R", 4, {0, 0, 228}, 4, {114, 131, 0}, {}, 0},
    {"zyliYUV420ToRGB_8u_P3C3R", 4, {0, 222, 128}, 4, {0, 0, 190}, {}, 2},
    {"zyliYUV420ToBGR_8u_P3C3R", 4, {0, 222, 128}, 4, {0, 0, 191}, {}, 2},
    {"zyliYUV420ToRGB_8u_P3AC4R", 6, {0, 0, 35}, 4, {0, 105, 0}, {0, 104, 0}, 1},
    {"zyliYUV420ToRGB_8u_P3AC4R", 8, {0, 0, 35}, 8, {0, 105, 0}, {}, 1},
    {"zyliYUV420ToRGB_8u_P3C3R", 6, {0, 0, 0}, 6, {0, 124, 0}, {}, 1},
    {"zyliYUV420ToRGB_8u_P3R", 6, {0, 0, 0}, 6, {0, 124, 0}, {}, 1},
    {"zyliYUV420ToRGB_8u_P3AC4R", 6, {0, 0, 0}, 6, {0, 125, 0}, {}, 1},
};

TEST(Decode422Values, DocumentedValues) {
  for (const ValueCase& v : kValues) {
    const Decoder& d = Find(v.exportName);
    SCOPED_TRACE(std::string(v.exportName) + " width " + std::to_string(v.width));
    std::vector<Rgb> out;
    ASSERT_TRUE(RunUniform(d, v.width, 2, v.in, &out));
    for (int x = 0; x < v.width; ++x) {
      const Rgb& want = x < v.firstEnd ? v.first : v.rest;
      if (v.channel < 0) {
        EXPECT_EQ(out[x], want) << "pixel " << x;
      } else {
        EXPECT_EQ(out[x][v.channel], want[v.channel]) << "pixel " << x << " channel " << v.channel;
      }
    }
  }
}

// The rule tables' own documented values, which also pin the model's constants.
TEST(Decode422Values, RuleEdgeValues) {
  struct Case {
    Rule rule;
    Rgb in, out;
  };
  const Case cases[] = {
      {kBt601Q12Rounded, {235, 128, 128}, {255, 255, 255}},
      {kBt601Q12Floor, {235, 128, 128}, {254, 254, 254}},
      {kBt601Q12RawOffset, {235, 128, 128}, {254, 255, 254}},
      {kBt601Q13Floor, {235, 128, 128}, {254, 254, 254}},
      {kBt601Q16Biased, {235, 128, 128}, {254, 254, 254}},
      {kBt601Q16Rounded411, {235, 128, 128}, {255, 255, 255}},
      {kBt601Q16RoundedLow, {0, 0, 0}, {0, 136, 0}},
      {kBt601Q13Rounded, {0, 0, 0}, {0, 136, 0}},
      {kBt601Q12Floor, {0, 0, 0}, {0, 135, 0}},
      {kBt601Q16Rounded411, {0, 0, 0}, {0, 135, 0}},
      {kBt601Q12RawOffset, {0, 0, 60}, {0, 86, 0}},
      {kBt601Q16Rounded, {0, 0, 60}, {0, 87, 0}},
      {kBt601Q12Rounded, {0, 9, 45}, {0, 96, 0}},
      {kBt601Q13Floor, {0, 9, 45}, {0, 95, 0}},
      {kBt601Q16Biased, {255, 255, 255}, {255, 125, 255}},
      {kHdtv709Q13Rounded, {100, 100, 200}, {211, 72, 49}},
      {kHdtv709Q16Rounded, {100, 100, 200}, {211, 72, 49}},
      {kYuvHalvedQ12, {0, 6, 30}, {0, 104, 0}},
      {kYuvQ13Floor, {0, 6, 30}, {0, 104, 0}},
      {kYuvQ16Floor, {0, 6, 30}, {0, 105, 0}},
      {kYuvHalvedQ12, {255, 255, 255}, {255, 130, 255}},
      {kYuvQ13Rounded, {255, 255, 255}, {255, 131, 255}},
      {kYuvQ16Rounded, {128, 128, 128}, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reference(c.rule, c.in[0], c.in[1], c.in[2]), c.out) << "rule " << c.rule;
  }
}

// Which bytes a short row reads: width 1 and 3 take their chroma as the Parts say.
TEST(Decode422Values, OddRowChroma) {
  // YCbCr width 3: pixel 2 uses Y = byte 4, Cb = byte 5, Cr = byte 3.
  const Decoder& d = Find("zyliYCbCr422ToRGB_8u_C2C3R");
  Call c = MakeCall(d, 3, 1, {});
  uint8_t* row = c.src->plane(0).Row(0);
  const uint8_t bytes[6] = {100, 90, 110, 200, 120, 40};
  std::memcpy(row, bytes, 6);
  ASSERT_TRUE(CheckCall(d, c));
  const uint8_t* out = c.dst->plane(0).Row(0) + 6;
  const Rgb want = Reference(kBt601Q16RoundedLow, 120, 40, 200);
  EXPECT_EQ((Rgb{out[0], out[1], out[2]}), want);
}

// Two C4 outputs with alpha 0 and 255 differ only in byte 3.
TEST(Decode422Values, AlphaOnlyInByteThree) {
  for (const Decoder& d : kDecoders) {
    if (d.dst != Dst::kBgra && d.dst != Dst::kRgba) continue;
    SCOPED_TRACE(d.name);
    for (const uint8_t alpha : {uint8_t{0}, uint8_t{255}, uint8_t{0x81}}) {
      EXPECT_TRUE(RunRandom(d, 23, 2, {}, 3, alpha));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Orders of checks

struct CheckRow {
  const char* exportName;
  Change change;
  Status expected;
};

TEST(Decode422Checks, OrderOfChecks) {
  std::vector<CheckRow> rows;
  for (const Decoder& d : kDecoders) {
    const bool planarSrc = !IsPixelOrder(d.src);
    const char* n = d.exportName;
    // A null source or destination before any size.
    rows.push_back({n, Change().NullSrc().Size(0, 0), StatusNullPointerError});
    rows.push_back({n, Change().NullDst().Size(0, 0), StatusNullPointerError});
    rows.push_back({n, Change().Width(d.minWidth - 1), StatusSizeError});
    rows.push_back({n, Change().Height(d.minHeight - 1), StatusSizeError});
    rows.push_back({n, Change().Width(-3), StatusSizeError});
    const bool planesFirst =
        d.src == Src::kPlanes422 || d.src == Src::kPlanes411;  // planes before the size
    if (planarSrc) {
      for (int k = 0; k < 3; ++k) {
        rows.push_back({n, Change().NullSrcPlane(k), StatusNullPointerError});
        rows.push_back({n, Change().NullSrcPlane(k).Width(0),
                        planesFirst ? StatusNullPointerError : StatusSizeError});
      }
    }
    if (d.dst == Dst::kPlanes) {
      for (int k = 0; k < 3; ++k) {
        rows.push_back({n, Change().NullDstPlane(k), StatusNullPointerError});
        rows.push_back({n, Change().NullDstPlane(k).Height(0), StatusSizeError});
      }
    }
  }
  // The planar 4:2:2 exports test src[0] before dst, src[1] and src[2] after it; all give the
  // same status, so the order shows only against the size, above.
  for (const CheckRow& r : rows) {
    SCOPED_TRACE(r.exportName);
    ExpectDecoderCheck(Find(r.exportName), r.change, r.expected);
  }
}

// A null step array is refused after the plane pointers (mended: the Parts read through it).
TEST(Decode422Checks, NullStepArray) {
  for (const Decoder& d : kDecoders) {
    if (IsPixelOrder(d.src) || d.packed) continue;
    SCOPED_TRACE(d.name);
    Call c = MakeCall(d, 8, 2, {});
    c.dst->Fill(1);
    c.dst->Mark();
    // Re-run the export with the step array pointer null through a copy of its arguments.
    const Status s = [&]() -> Status {
      const auto planes = reinterpret_cast<const uint8_t* const*>(c.args.src.data());
      uint8_t* dst = static_cast<uint8_t*>(c.args.dst[0]);
      uint8_t* const* dstPlanes = reinterpret_cast<uint8_t* const*>(c.args.dst.data());
      const ImageSize size = c.args.size;
      const std::string name = d.exportName;
      if (name == "zyliYCbCr422ToBGR_8u_P3C3R")
        return zyliYCbCr422ToBGR_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYCbCr422ToRGB_8u_P3C3R")
        return zyliYCbCr422ToRGB_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYUV422ToRGB_8u_P3R")
        return zyliYUV422ToRGB_8u_P3R(planes, nullptr, dstPlanes, c.args.dstStep[0], size);
      if (name == "zyliYUV422ToRGB_8u_P3C3R")
        return zyliYUV422ToRGB_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYUV422ToRGB_8u_P3AC4R")
        return zyliYUV422ToRGB_8u_P3AC4R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYCbCr411ToBGR_8u_P3C3R")
        return zyliYCbCr411ToBGR_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYCbCr411ToBGR_8u_P3C4R")
        return zyliYCbCr411ToBGR_8u_P3C4R(planes, nullptr, dst, c.args.dstStep[0], size, 1);
      if (name == "zyliYUV420ToBGR_8u_P3C3R")
        return zyliYUV420ToBGR_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYUV420ToRGB_8u_P3C3R")
        return zyliYUV420ToRGB_8u_P3C3R(planes, nullptr, dst, c.args.dstStep[0], size);
      if (name == "zyliYUV420ToRGB_8u_P3R")
        return zyliYUV420ToRGB_8u_P3R(planes, nullptr, dstPlanes, c.args.dstStep[0], size);
      if (name == "zyliYUV420ToRGB_8u_P3AC4R")
        return zyliYUV420ToRGB_8u_P3AC4R(planes, nullptr, dst, c.args.dstStep[0], size);
      ADD_FAILURE() << "no step-array call for " << name;
      return StatusOk;
    }();
    EXPECT_EQ(s, StatusNullPointerError);
    EXPECT_TRUE(c.dst->Unchanged());
  }
}

// ---------------------------------------------------------------------------------------------
// Gray from pixel-order 4:2:2: byte x of a destination row is the Y sample of pixel x (source
// byte 2x), for every width (blocks of 16, 8, 4, then single pixels) and row geometry.

class YCbCr422Gray : public PerTarget {};

TEST_P(YCbCr422Gray, EveryPixelIsItsLumaByte) {
  const ExportShape& e = BuiltExport("zyliYCbCr422ToGray_8u_C2C1R");
  const Geometry geometries[] = {{}, {3, 1, true, Flush::kStart}, {0, 5, false, Flush::kEnd}};
  for (int width = 1; width <= 70; ++width) {
    for (const Geometry& g : geometries) {
      const Pixels<uint8_t> in = RandomPixels<uint8_t>(width, 3, 2, 700 + width);
      const Pixels<uint8_t> out = Convert<uint8_t>(e, in, g);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(out.At(x, y)[0], in.At(x, y)[0]) << "width " << width << " x " << x;
        }
      }
    }
  }
}

ZYL_INSTANTIATE_PER_TARGET(YCbCr422Gray);

TEST(YCbCr422Gray, ChecksInOrder) {
  ExpectChecks({
      {{"zyliYCbCr422ToGray_8u_C2C1R"}, Change().NullSrc().Size(0, 0), StatusNullPointerError},
      {{"zyliYCbCr422ToGray_8u_C2C1R"}, Change().NullDst(), StatusNullPointerError},
      {{"zyliYCbCr422ToGray_8u_C2C1R"}, Change().Height(0), StatusSizeError},
      {{"zyliYCbCr422ToGray_8u_C2C1R"}, Change().Width(-1), StatusSizeError},
  });
}

// ---------------------------------------------------------------------------------------------
// Guarded sweeps of the exports with planar sources

void Sweep(const char* exportName, const SweepGeometry& g) {
  const Decoder& d = Find(exportName);
  Call c = MakeCall(d, g.width, g.height, g.For(1));
  c.args.size = g.size();
  ExpectSwept({c.src.get()}, {c.dst.get()}, g, [&] { return d.call(c.args); });
}

#define ZYL_DECODER_SWEEP(fn) ZYL_REGISTER_SWEEP(fn, [](const SweepGeometry& g) { Sweep(#fn, g); })

ZYL_DECODER_SWEEP(zyliYCbCr422ToBGR_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCbCr422ToRGB_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCbCr411ToBGR_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYCbCr411ToBGR_8u_P3C4R);
ZYL_DECODER_SWEEP(zyliYUV422ToRGB_8u_P3);
ZYL_DECODER_SWEEP(zyliYUV422ToRGB_8u_P3AC4R);
ZYL_DECODER_SWEEP(zyliYUV422ToRGB_8u_P3C3);
ZYL_DECODER_SWEEP(zyliYUV422ToRGB_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYUV422ToRGB_8u_P3R);
ZYL_DECODER_SWEEP(zyliYUV420ToBGR_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYUV420ToRGB_8u_P3);
ZYL_DECODER_SWEEP(zyliYUV420ToRGB_8u_P3AC4R);
ZYL_DECODER_SWEEP(zyliYUV420ToRGB_8u_P3C3);
ZYL_DECODER_SWEEP(zyliYUV420ToRGB_8u_P3C3R);
ZYL_DECODER_SWEEP(zyliYUV420ToRGB_8u_P3R);

}  // namespace
}  // namespace zyl::test::decoder
