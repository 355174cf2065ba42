// A model of the 4:2:2, 4:1:1 and YUV 4:2:0 decoders for their tests: the pixel rules written
// out from their formulas with explicit floor divisions (no code shared with the library), each
// export's plan as data (its source layout, destination, block region, and the rule of block
// pixels, of the pairs after them and of an odd last pixel), and a runner that calls an export on
// guarded images and compares every destination byte with the model: converted pixels with their
// rule's bytes, everything else (the leftovers of odd sizes, the rows' gaps) as it was.
#ifndef ZYLCC_TESTS_DECODE_DECODER_MODEL_H_
#define ZYLCC_TESTS_DECODE_DECODER_MODEL_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/arith.h"
#include "support/check_order.h"
#include "support/images.h"
#include "zylcc.h"

namespace zyl::test::decoder {

using Rgb = std::array<uint8_t, 3>;

// ---------------------------------------------------------------------------------------------
// Pixel rules. P(d, c) = floor(d·c / 512), H(d, c) = floor(d·c / 4096), sat clamps to 0..255.

enum Rule {
  kNone,  // not converted
  kBt601Q12Rounded,
  kBt601Q12Floor,
  kBt601Q12RawOffset,
  kBt601Q13Floor,
  kBt601Q13Rounded,
  kBt601Q16Rounded,
  kBt601Q16RoundedLow,
  kBt601Q16Biased,
  kBt601Q16Rounded411,
  kHdtv709Q13Rounded,
  kHdtv709Q16Rounded,
  kYuvHalvedQ12,
  kYuvHalvedQ12High,
  kYuvQ13Rounded,
  kYuvQ16Rounded,
  kYuvQ16Floor,
  kYuvQ13Floor,
};

inline int64_t P(int64_t d, int64_t c) { return FloorDiv(d * c, 512); }
inline int64_t H(int64_t d, int64_t c) { return FloorDiv(d * c, 4096); }
inline int64_t Sh(int64_t v, int n) { return FloorDiv(v, int64_t{1} << n); }
inline uint8_t Sat(int64_t v) { return Saturate<uint8_t>(v); }
inline Rgb Make(int64_t r, int64_t g, int64_t b) { return {Sat(r), Sat(g), Sat(b)}; }

inline Rgb Reference(Rule rule, int64_t Y, int64_t Cb, int64_t Cr) {
  const int64_t y = Y - 16, cb = Cb - 128, cr = Cr - 128;
  switch (rule) {
    case kBt601Q12Rounded: {
      const int64_t t = P(y, 4769);
      return Make(Sh(t + P(cr, 6537) + 4, 3), Sh(t - (P(cb, 1605) + P(cr, 3330)) + 4, 3),
                  Sh(t + P(cb, 8263) + 4, 3));
    }
    case kBt601Q12Floor: {
      const int64_t t = P(y, 4767);
      return Make(Sh(t + P(cr, 6537), 3), Sh(t - P(cb, 1605) - P(cr, 3330), 3),
                  Sh(t + P(cb, 8261), 3));
    }
    case kBt601Q12RawOffset: {
      const int64_t t = P(Y, 4768);
      return Make(Sh(t + P(Cr, 6537) - 1783, 3), Sh(t - (P(Cb, 1606) + P(Cr, 3330) - 1085), 3),
                  Sh(t + P(Cb, 8262) - 2214, 3));
    }
    case kBt601Q13Floor: {
      const int64_t t = P(y, 9536);
      return Make(Sh(t + P(cr, 13074), 4), Sh(t + P(cr, -6660) + P(cb, -3203), 4),
                  Sh(t + P(cb, 16523), 4));
    }
    case kBt601Q13Rounded: {
      const int64_t t = P(y, 9535);
      return Make(Sh(t + P(cr, 13074) + 8, 4), Sh(t + P(cr, -6660) + P(cb, -3211) + 8, 4),
                  Sh(t + P(cb, 16523) + 8, 4));
    }
    case kBt601Q16Rounded:
      return Make(Sh(76284 * y + 104595 * cr + 32768, 16),
                  Sh(76284 * y - 25690 * cb - 53281 * cr + 32768, 16),
                  Sh(76284 * y + 132186 * cb + 32768, 16));
    case kBt601Q16RoundedLow:
      return Make(Sh(76282 * y + 104593 * cr + 32768, 16),
                  Sh(76282 * y - 25689 * cb - 53279 * cr + 32768, 16),
                  Sh(76282 * y + 132184 * cb + 32768, 16));
    case kBt601Q16Biased:
      return Make(Sh(76284 * Y + 104595 * Cr - 14608761, 16),
                  Sh(76284 * Y - 25690 * Cb - 53281 * Cr + 8887730, 16),
                  Sh(76284 * Y + 132186 * Cb - 18140365, 16));
    case kBt601Q16Rounded411:
      return Make(Sh(76294 * y + 104595 * cr + 32768, 16),
                  Sh(76294 * y - 25625 * cb - 53281 * cr + 32768, 16),
                  Sh(76294 * y + 132186 * cb + 32768, 16));
    case kHdtv709Q13Rounded:
      return Make(Sh(16 * Y + P(cr, 12616) + 8, 4), Sh(16 * Y + P(cr, -3760) + P(cb, -1499) + 8, 4),
                  Sh(16 * Y + P(cb, 14877) + 8, 4));
    case kHdtv709Q16Rounded:
      return Make(Sh(65536 * Y + 100925 * cr + 32768, 16),
                  Sh(65536 * Y - 11993 * cb - 30081 * cr + 32768, 16),
                  Sh(65536 * Y + 119013 * cb + 32768, 16));
    case kYuvHalvedQ12:  // u = Cb - 128 (U), v = Cr - 128 (V)
      return Make(Sh(2 * Y + H(cr, 9338), 1), Sh(2 * Y + H(cb, -3227) + H(cr, -4759), 1),
                  Sh(2 * Y + H(cb, 16645), 1));
    case kYuvHalvedQ12High:
      return Make(Sh(2 * Y + H(cr, 9339), 1), Sh(2 * Y + H(cb, -3228) + H(cr, -4760), 1),
                  Sh(2 * Y + H(cb, 16646), 1));
    case kYuvQ13Rounded:
      return Make(Sh(16 * Y + P(cr, 9338) + 8, 4), Sh(16 * Y - (P(cb, 3227) + P(cr, 4759)) + 8, 4),
                  Sh(16 * Y + P(cb, 16646) + 8, 4));
    case kYuvQ16Rounded:
      return Make(Sh(65536 * Y + 74711 * cr + 32768, 16),
                  Sh(65536 * Y - 25821 * cb - 38076 * cr + 32768, 16),
                  Sh(65536 * Y + 133169 * cb + 32768, 16));
    case kYuvQ16Floor:
      return Make(Sh(65536 * Y + 74711 * cr, 16), Sh(65536 * Y - 25821 * cb - 38076 * cr, 16),
                  Sh(65536 * Y + 133169 * cb, 16));
    case kYuvQ13Floor:
      return Make(Sh(8192 * Y + 9338 * cr, 13), Sh(8192 * Y - 3227 * cb - 4759 * cr, 13),
                  Sh(8192 * Y + 16645 * cb, 13));
    case kNone:
      break;
  }
  ADD_FAILURE() << "no rule " << rule;
  return {};
}

// ---------------------------------------------------------------------------------------------
// Plans

enum class Src {
  kYCbCrC2,        // Y0 Cb Y1 Cr (also YUV422: Y0 U Y1 V)
  kCbYCrC2,        // Cb Y0 Cr Y1
  kYCrCbC2,        // Y0 Cr Y1 Cb
  kPlanes422,      // Y, Cb, Cr; chroma rows of floor(w/2) samples
  kPlanes422Ceil,  // Y, U, V; chroma rows of ceil(w/2) samples
  kPlanes411,      // chroma rows of floor(w/4) samples
  kPlanes420,      // chroma planes floor(w/2) x floor(h/2)
};
enum class Dst { kBgr, kRgb, kBgra, kRgba, kRgb0, kPlanes };

struct Decoder {
  const char* name;
  const char* exportName;
  Src src;
  Dst dst;
  int block;        // the block region of a row of n pixels is floor(n / block)·block
  Rule blockRule;   // its pixels
  Rule tailRule;    // the whole pairs after it (4:1:1: the one or two pixels after the groups)
  Rule lastRule;    // the odd last pixel of a row (kNone: left untouched)
  Rule singleRule;  // a row of one pixel (C2 sources), when it differs from lastRule
  bool packed;      // planes packed row after row (no steps)
  int minWidth, minHeight;
  Status (*call)(const CallArgs&);
};

inline bool IsPixelOrder(Src s) {
  return s == Src::kYCbCrC2 || s == Src::kCbYCrC2 || s == Src::kYCrCbC2;
}
inline int DstChannels(Dst d) {
  return d == Dst::kBgr || d == Dst::kRgb ? 3 : d == Dst::kPlanes ? 1 : 4;
}

// Bytes and rows of each source plane.
inline std::vector<PlaneSize> SourcePlanes(const Decoder& d, int w, int h) {
  const auto atLeast1 = [](int v) { return v < 1 ? 1 : v; };
  switch (d.src) {
    case Src::kYCbCrC2:
    case Src::kCbYCrC2:
    case Src::kYCrCbC2:
      return {{2 * w, h}};
    case Src::kPlanes422:
      return {{w, h}, {atLeast1(w / 2), h}, {atLeast1(w / 2), h}};
    case Src::kPlanes422Ceil:
      return {{w, h}, {(w + 1) / 2, h}, {(w + 1) / 2, h}};
    case Src::kPlanes411:
      return {{w, h}, {atLeast1(w / 4), h}, {atLeast1(w / 4), h}};
    case Src::kPlanes420:
      return {{w, h}, {atLeast1(w / 2), atLeast1(h / 2)}, {atLeast1(w / 2), atLeast1(h / 2)}};
  }
  return {};
}

inline std::vector<PlaneSize> DestinationPlanes(const Decoder& d, int w, int h) {
  if (d.dst == Dst::kPlanes) return {{w, h}, {w, h}, {w, h}};
  return {{DstChannels(d.dst) * w, h}};
}

// The images of one call, and its arguments.
struct Call {
  std::unique_ptr<Image> src, dst;
  CallArgs args;
};

inline Call MakeCall(const Decoder& d, int w, int h, const Geometry& g, uint8_t alpha = 0) {
  const Geometry use = d.packed ? Geometry{0, 0, false, g.flush} : g;
  Call c;
  c.src = std::make_unique<Image>(SourcePlanes(d, w, h), use);
  c.dst = std::make_unique<Image>(DestinationPlanes(d, w, h), use);
  for (int k = 0; k < c.src->PlaneCount(); ++k) {
    c.args.src[k] = c.src->plane(k).First();
    c.args.srcStep[k] = c.src->step(k);
  }
  for (int k = 0; k < c.dst->PlaneCount(); ++k) {
    c.args.dst[k] = c.dst->plane(k).First();
    c.args.dstStep[k] = c.dst->step(k);
  }
  c.args.size = {w, h};
  c.args.alpha = alpha;
  return c;
}

// The samples of pixel (x, r) and the rule it takes; kNone for a pixel that is not converted.
struct Sample {
  int y, cb, cr;
  Rule rule;
};

inline Sample ModelPixel(const Decoder& d, const Image& src, int w, int h, int x, int r) {
  const auto blockEnd = [&](int n) { return n / d.block * d.block; };
  if (IsPixelOrder(d.src)) {
    int y0 = 0, cb = 1, y1 = 2, cr = 3;
    if (d.src == Src::kCbYCrC2) y0 = 1, cb = 0, y1 = 3, cr = 2;
    if (d.src == Src::kYCrCbC2) cb = 3, cr = 1;
    const uint8_t* row = src.plane(0).Row(r);
    const uint8_t* q = row + 4 * (x / 2);
    if (x < (w & ~1)) {
      return {q[x % 2 ? y1 : y0], q[cb], q[cr], x < blockEnd(w) ? d.blockRule : d.tailRule};
    }
    // The odd last pixel: its chroma byte and the other one from the group before.
    int vcb, vcr;
    if (cb < 2) {
      vcb = q[cb];
      vcr = w > 1 ? q[cr - 4] : vcb;
    } else {
      vcr = q[cr];
      vcb = w > 1 ? q[cb - 4] : vcr;
    }
    return {q[y0], vcb, vcr, w == 1 && d.singleRule != kNone ? d.singleRule : d.lastRule};
  }
  const uint8_t* luma = src.plane(0).Row(r);
  if (d.src == Src::kPlanes420) {
    if (x >= (w & ~1) || r >= (h & ~1)) return {0, 0, 0, kNone};
    const int k = x / 2;
    return {luma[x], src.plane(1).Row(r / 2)[k], src.plane(2).Row(r / 2)[k],
            x < blockEnd(w & ~1) ? d.blockRule : d.tailRule};
  }
  const uint8_t* cbRow = src.plane(1).Row(r);
  const uint8_t* crRow = src.plane(2).Row(r);
  if (d.src == Src::kPlanes411) {
    const int groups = w / 4;
    const int k = x / 4 < groups ? x / 4 : groups - 1;
    const Rule rule = x < 4 * groups || w % 4 == 3 ? d.blockRule : d.tailRule;
    return {luma[x], cbRow[k], crRow[k], rule};
  }
  const int k = x / 2;
  Rule rule;
  if (d.packed && w % 2 == 0 && int64_t{w} * h >= 256) {
    // One long row of w·h pixels.
    const int64_t p = int64_t{r} * w + x, n = int64_t{w} * h;
    rule = p < n / d.block * d.block ? d.blockRule : d.tailRule;
  } else {
    rule = x < blockEnd(w) ? d.blockRule : x < (w & ~1) ? d.tailRule : d.lastRule;
  }
  if (rule == kNone) return {0, 0, 0, kNone};  // an odd last pixel without a chroma sample
  return {luma[x], cbRow[k], crRow[k], rule};
}

// Writes pixel x's bytes into the expected destination rows (`rows[k]` for plane k).
inline void PutExpected(const Decoder& d, const Rgb& c, uint8_t alpha, int x,
                        std::vector<uint8_t*>& rows) {
  switch (d.dst) {
    case Dst::kPlanes:
      rows[0][x] = c[0], rows[1][x] = c[1], rows[2][x] = c[2];
      return;
    default: {
      const int n = DstChannels(d.dst);
      uint8_t* q = rows[0] + n * x;
      const bool bgr = d.dst == Dst::kBgr || d.dst == Dst::kBgra;
      q[0] = bgr ? c[2] : c[0];
      q[1] = c[1];
      q[2] = bgr ? c[0] : c[2];
      if (n == 4) q[3] = d.dst == Dst::kRgb0 ? 0 : alpha;
    }
  }
}

// Calls the export on images already filled and marked, and compares every region byte of the
// destination with the model (bytes of pixels not converted: as marked), the source and the
// bytes outside the destination rows unchanged, and the status.
inline ::testing::AssertionResult CheckCall(const Decoder& d, Call& c, uint8_t alpha = 0) {
  const int w = c.args.size.width, h = c.args.size.height;
  c.src->Mark();
  c.dst->Mark();
  const Status status = d.call(c.args);
  const bool odd420 = d.src == Src::kPlanes420 && ((w | h) & 1);
  const Status wantStatus = odd420 ? StatusOddSizeWarning : StatusOk;
  if (status != wantStatus) {
    return ::testing::AssertionFailure() << d.exportName << " " << w << "x" << h << ": status "
                                         << status << ", expected " << wantStatus;
  }
  if (auto r = c.src->Unchanged(); !r) return r << " (source)";
  if (auto r = c.dst->OutsideRowsUnchanged(); !r) return r << " (destination)";
  const int planes = c.dst->PlaneCount();
  std::vector<std::vector<uint8_t>> want(planes);
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t*> rows(planes);
    for (int k = 0; k < planes; ++k) {
      const Plane& p = c.dst->plane(k);
      want[k].resize(p.rowBytes());
      for (int i = 0; i < p.rowBytes(); ++i) want[k][i] = p.Marked(p.Row(y) + i);
      rows[k] = want[k].data();
    }
    for (int x = 0; x < w; ++x) {
      const Sample s = ModelPixel(d, *c.src, w, h, x, y);
      if (s.rule != kNone) PutExpected(d, Reference(s.rule, s.y, s.cb, s.cr), alpha, x, rows);
    }
    for (int k = 0; k < planes; ++k) {
      const uint8_t* got = c.dst->plane(k).Row(y);
      for (int i = 0; i < c.dst->plane(k).rowBytes(); ++i) {
        if (got[i] != want[k][i]) {
          const int perPixel = planes == 1 ? DstChannels(d.dst) : 1;
          const Sample s = ModelPixel(d, *c.src, w, h, i / perPixel, y);
          return ::testing::AssertionFailure()
                 << d.exportName << " " << w << "x" << h << " plane " << k << " row " << y
                 << " byte " << i << " (pixel " << i / perPixel << ", Y " << s.y << " Cb " << s.cb
                 << " Cr " << s.cr << ", rule " << s.rule << "): got " << int(got[i])
                 << ", expected " << int(want[k][i]);
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// One call on random sources in geometry g.
inline ::testing::AssertionResult RunRandom(const Decoder& d, int w, int h, const Geometry& g,
                                            uint32_t seed, uint8_t alpha = 0) {
  Call c = MakeCall(d, w, h, g, alpha);
  c.src->Fill(seed);
  c.dst->Fill(seed + 7777);
  return CheckCall(d, c, alpha);
}

// One call on a source whose every pixel holds (Y, Cb, Cr); returns pixel x of row 0 as R, G, B
// (the destination's channel order undone) through `out`.
inline ::testing::AssertionResult RunUniform(const Decoder& d, int w, int h, Rgb in,
                                             std::vector<Rgb>* out) {
  Call c = MakeCall(d, w, h, {});
  c.dst->Fill(5);
  if (IsPixelOrder(d.src)) {
    const bool lumaOdd = d.src == Src::kCbYCrC2, cbFirst = d.src != Src::kYCrCbC2;
    for (int r = 0; r < h; ++r) {
      uint8_t* row = c.src->plane(0).Row(r);
      for (int x = 0; x < w; ++x) {
        // The luma byte, then the pixel's chroma byte: the first of its group's pair for an even
        // pixel, the second for an odd one.
        row[2 * x + (lumaOdd ? 1 : 0)] = in[0];
        row[2 * x + (lumaOdd ? 0 : 1)] = ((x % 2 == 0) == cbFirst) ? in[1] : in[2];
      }
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      Plane& p = c.src->plane(k);
      for (int r = 0; r < p.height(); ++r) std::memset(p.Row(r), in[k], p.rowBytes());
    }
  }
  auto result = CheckCall(d, c);
  if (out != nullptr) {
    out->clear();
    for (int x = 0; x < w; ++x) {
      Rgb v{};
      if (d.dst == Dst::kPlanes) {
        for (int k = 0; k < 3; ++k) v[k] = c.dst->plane(k).Row(0)[x];
      } else {
        const uint8_t* q = c.dst->plane(0).Row(0) + DstChannels(d.dst) * x;
        const bool bgr = d.dst == Dst::kBgr || d.dst == Dst::kBgra;
        v = {bgr ? q[2] : q[0], q[1], bgr ? q[0] : q[2]};
      }
      out->push_back(v);
    }
  }
  return result;
}

// A checks case: the change, the status it must give.
inline void ExpectDecoderCheck(const Decoder& d, const Change& change, Status expected,
                               ImageSize size = {8, 4}) {
  Call c = MakeCall(d, size.width, size.height, {});
  ExpectCheck(*c.src, *c.dst, d.call, change, expected, size, 77);
}

}  // namespace zyl::test::decoder

#endif  // ZYLCC_TESTS_DECODE_DECODER_MODEL_H_
