// The AHD interior: the band engine's row pipeline with vector stages. The interior keeps five
// pixels of image on every side, so its stages read the mosaic directly; each stage runs whole
// vectors over its positions and leaves the rest of the row to the engine's scalar stage, so the
// two give the same bytes. Samples are widened to 16-bit lanes for the interpolations (every
// intermediate lies within [-1020, 1020]) and to 32-bit lanes for the homogeneity values (a
// squared colour distance reaches 2 x 224 x 224).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ahd/ahd_interior.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "ahd/ahd_engine.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using Engine = AhdBandEngine<AhdDirectAccess>;

// Bytes at p widened to the lanes of d.
template <class D>
HWY_INLINE hn::Vec<D> Widen(D d, const uint8_t* p) {
  return hn::PromoteTo(d, hn::LoadU(hn::Rebind<uint8_t, D>(), p));
}
template <class D>
HWY_INLINE void Narrow(D /*d*/, hn::Vec<D> v, uint8_t* p) {
  hn::StoreU(hn::DemoteTo(hn::Rebind<uint8_t, D>(), v), hn::Rebind<uint8_t, D>(), p);
}
// Lanes whose position (start + lane) has the parity `parity`.
template <class D>
HWY_INLINE hn::Mask<D> ParityLanes(D d, int64_t start, int parity) {
  return hn::Eq(hn::And(hn::Iota(d, static_cast<hn::TFromD<D>>(start & 1)), hn::Set(d, 1)),
                hn::Set(d, static_cast<hn::TFromD<D>>(parity)));
}

class Interior {
 public:
  explicit Interior(const AhdBandCall& call) : e_(call), c_(call) {}

  void Run() {
    const int64_t by = c_.band.y, bh = c_.band.h;
    for (int64_t n = by - 3; n <= by + bh + 2; ++n) {
      Green(n);
      if (n - 1 >= by - 2) Candidates(n - 1);
      if (n - 2 >= by - 1) Homogeneity(n - 2);
      if (n - 3 >= by) Output(n - 3);
    }
  }

 private:
  // Parity of the positions that hold green samples in row r.
  int GreenParity(int64_t r) const {
    return e_.ColourAt(c_.band.x - 3, r) == BayerColour::kGreen ? 0 : 1;
  }

  void Green(int64_t n) {
    const hn::ScalableTag<int16_t> d;
    const size_t lanes = hn::Lanes(d);
    const int64_t end = c_.band.w + 6;
    const bool red = e_.RowIsRed(n);
    uint8_t* gh = e_.Green(false, n);
    uint8_t* gv = e_.Green(true, n);
    uint8_t* rawH = e_.Colour(red, false, n);
    uint8_t* rawV = e_.Colour(red, true, n);
    const uint8_t* row = c_.src + n * c_.srcStep + (c_.band.x - 3);
    const std::ptrdiff_t step = c_.srcStep;
    const int parity = GreenParity(n);
    const auto estimate = [&](auto a, auto b, auto s, auto c1, auto c2) {
      const auto t = hn::Add(hn::ShiftRight<1>(hn::Add(a, b)),
                             hn::ShiftRight<2>(hn::Sub(hn::Sub(hn::Add(s, s), c1), c2)));
      return hn::Min(hn::Max(t, hn::Min(a, b)), hn::Max(a, b));
    };
    int64_t p = 0;
    for (; p + static_cast<int64_t>(lanes) <= end; p += lanes) {
      const uint8_t* q = row + p;
      const auto s = Widen(d, q);
      const auto green = ParityLanes(d, p, parity);
      const auto h = estimate(Widen(d, q - 1), Widen(d, q + 1), s, Widen(d, q - 2), Widen(d, q + 2));
      const auto v = estimate(Widen(d, q - step), Widen(d, q + step), s, Widen(d, q - 2 * step),
                              Widen(d, q + 2 * step));
      Narrow(d, hn::IfThenElse(green, s, h), gh + p);
      Narrow(d, hn::IfThenElse(green, s, v), gv + p);
      Narrow(d, s, rawH + p);
      Narrow(d, s, rawV + p);
    }
    e_.GreenStage(n, p, end);
  }

  void Candidates(int64_t m) {
    const hn::ScalableTag<int16_t> d;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const int64_t end = c_.band.w + 5;
    const bool red = e_.RowIsRed(m);
    const int parity = GreenParity(m);
    const auto zero = hn::Zero(d);
    const auto max = hn::Set(d, 255);
    int64_t stop = 1;
    for (int dir = 0; dir < 2; ++dir) {
      const bool vertical = dir == 1;
      const uint8_t* g = e_.Green(vertical, m);
      const uint8_t* gUp = e_.Green(vertical, m - 1);
      const uint8_t* gDown = e_.Green(vertical, m + 1);
      uint8_t* own = e_.Colour(red, vertical, m);
      uint8_t* other = e_.Colour(!red, vertical, m);
      const uint8_t* up = e_.Colour(!red, vertical, m - 1);
      const uint8_t* down = e_.Colour(!red, vertical, m + 1);
      int64_t p = 1;
      for (; p + lanes <= end; p += lanes) {
        const auto green = ParityLanes(d, p, parity);
        const auto gc = Widen(d, g + p);
        const auto diff = [&](const uint8_t* plane, const uint8_t* gr, int64_t at) {
          return hn::Sub(Widen(d, plane + at), Widen(d, gr + at));
        };
        // Own colour at green sites: the colour sites left and right (read before this block
        // stores; a block writes only green sites, so a neighbour block's reads are unchanged).
        const auto ownSum = hn::Add(diff(own, g, p - 1), diff(own, g, p + 1));
        const auto ownAt = hn::Min(hn::Max(hn::Add(gc, hn::ShiftRight<1>(ownSum)), zero), max);
        const auto ownNew = hn::IfThenElse(green, ownAt, Widen(d, own + p));
        // Other colour: above and below at green sites, the four diagonals at colour sites.
        const auto vSum = hn::Add(diff(up, gUp, p), diff(down, gDown, p));
        const auto dSum = hn::Add(hn::Add(diff(up, gUp, p - 1), diff(up, gUp, p + 1)),
                                  hn::Add(diff(down, gDown, p - 1), diff(down, gDown, p + 1)));
        const auto otherAt = hn::IfThenElse(green, hn::Add(gc, hn::ShiftRight<1>(vSum)),
                                            hn::Add(gc, hn::ShiftRight<2>(dSum)));
        Narrow(d, ownNew, own + p);
        Narrow(d, hn::Min(hn::Max(otherAt, zero), max), other + p);
      }
      stop = p;
    }
    e_.CandidateStage(m, stop, end);
  }

  // Homogeneity values of row m: the conversions in 16-bit lanes (Y's sum reaches 56228, read
  // back as unsigned; Cb's and Cr's sums stay within +-28688), the distances and counts in the
  // two 32-bit halves.
  void Homogeneity(int64_t m) {
    const hn::ScalableTag<int16_t> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    const hn::Half<decltype(d)> dh;
    const hn::Rebind<int32_t, decltype(dh)> d32;
    const hn::Rebind<int8_t, decltype(d32)> d8;
    using V = hn::Vec<decltype(d)>;
    using V32 = hn::Vec<decltype(d32)>;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d)), half = lanes / 2;
    const int64_t end = c_.band.w + 2;
    int8_t* out = e_.Homogeneity(m);
    struct Ycc {
      V y, cb, cr;
    };
    const auto convert = [&](bool vertical, int64_t row, int64_t p) {
      const auto r = Widen(d, e_.Colour(true, vertical, row) + p);
      const auto g = Widen(d, e_.Green(vertical, row) + p);
      const auto b = Widen(d, e_.Colour(false, vertical, row) + p);
      const auto sum = [&](int16_t wr, int16_t wg, int16_t wb) {
        return hn::Add(hn::Add(hn::Mul(r, hn::Set(d, wr)), hn::Mul(g, hn::Set(d, wg))),
                       hn::Add(hn::Mul(b, hn::Set(d, wb)), hn::Set(d, 128)));
      };
      const V y = hn::BitCast(d, hn::ShiftRight<8>(hn::BitCast(du, sum(66, 129, 25))));
      return Ycc{y, hn::ShiftRight<8>(sum(-38, -74, 112)), hn::ShiftRight<8>(sum(112, -94, -18))};
    };
    const auto lower = [&](V v) { return hn::PromoteTo(d32, hn::LowerHalf(dh, v)); };
    const auto upper = [&](V v) { return hn::PromoteTo(d32, hn::UpperHalf(dh, v)); };
    int64_t q = 0;
    for (; q + lanes <= end; q += lanes) {
      const int64_t p = q + 2;
      V dy[2][4], dcb[2][4], dcr[2][4];
      for (int dir = 0; dir < 2; ++dir) {
        const bool vertical = dir == 1;
        const Ycc c = convert(vertical, m, p);
        const Ycc n[4] = {convert(vertical, m, p - 1), convert(vertical, m, p + 1),
                          convert(vertical, m - 1, p), convert(vertical, m + 1, p)};
        for (int k = 0; k < 4; ++k) {
          dy[dir][k] = hn::Abs(hn::Sub(n[k].y, c.y));
          dcb[dir][k] = hn::Sub(n[k].cb, c.cb);
          dcr[dir][k] = hn::Sub(n[k].cr, c.cr);
        }
      }
      for (int part = 0; part < 2; ++part) {
        const auto take = [&](V v) { return part == 0 ? lower(v) : upper(v); };
        V32 y32[2][4], c32[2][4];
        for (int dir = 0; dir < 2; ++dir) {
          for (int k = 0; k < 4; ++k) {
            y32[dir][k] = take(dy[dir][k]);
            const V32 cb = take(dcb[dir][k]), cr = take(dcr[dir][k]);
            c32[dir][k] = hn::Add(hn::Mul(cb, cb), hn::Mul(cr, cr));
          }
        }
        const V32 epsY = hn::Min(hn::Max(y32[0][0], y32[0][1]), hn::Max(y32[1][2], y32[1][3]));
        const V32 epsC = hn::Min(hn::Max(c32[0][0], c32[0][1]), hn::Max(c32[1][2], c32[1][3]));
        V32 count = hn::Zero(d32);
        for (int k = 0; k < 4; ++k) {
          const auto alike = [&](int dir) {
            return hn::And(hn::Not(hn::Gt(y32[dir][k], epsY)), hn::Not(hn::Gt(c32[dir][k], epsC)));
          };
          count = hn::Add(count, hn::IfThenElseZero(alike(0), hn::Set(d32, 1)));
          count = hn::Sub(count, hn::IfThenElseZero(alike(1), hn::Set(d32, 1)));
        }
        hn::StoreU(hn::DemoteTo(d8, count), d8, out + q + part * half);
      }
    }
    e_.HomogeneityStage(m, q, end);
  }

  void Output(int64_t y) {
    const hn::ScalableTag<int16_t> d;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const hn::Rebind<int8_t, decltype(d)> di8;
    const int8_t* rows[3] = {e_.Homogeneity(y - 1), e_.Homogeneity(y), e_.Homogeneity(y + 1)};
    uint8_t* out = c_.dst + (y - c_.band.y) * c_.dstStep;
    const uint8_t* rh = e_.Colour(true, false, y) + 3;
    const uint8_t* gh = e_.Green(false, y) + 3;
    const uint8_t* bh = e_.Colour(false, false, y) + 3;
    const uint8_t* rv = e_.Colour(true, true, y) + 3;
    const uint8_t* gv = e_.Green(true, y) + 3;
    const uint8_t* bv = e_.Colour(false, true, y) + 3;
    HWY_ALIGN int16_t sums[hn::MaxLanes(d)];
    HWY_ALIGN uint8_t vertical[hn::MaxLanes(d8)];
    int32_t state = 1;
    int64_t i = 0;
    for (; i + lanes <= c_.band.w; i += lanes) {
      auto s = hn::Zero(d);
      for (const int8_t* h : rows) {
        for (int k = 0; k < 3; ++k) s = hn::Add(s, hn::PromoteTo(d, hn::LoadU(di8, h + i + k)));
      }
      hn::Store(s, d, sums);
      // The tie rule runs along the row: a zero sum keeps the direction to its left.
      for (int64_t k = 0; k < lanes; ++k) {
        if (sums[k] != 0) state = sums[k];
        vertical[k] = state < 0 ? 0xFF : 0;
      }
      const auto mask = hn::Ne(hn::Load(d8, vertical), hn::Zero(d8));
      const auto pick = [&](const uint8_t* hp, const uint8_t* vp) {
        return hn::IfThenElse(mask, hn::LoadU(d8, vp + i), hn::LoadU(d8, hp + i));
      };
      hn::StoreInterleaved3(pick(rh, rv), pick(gh, gv), pick(bh, bv), d8, out + 3 * i);
    }
    for (; i < c_.band.w; ++i) {
      const bool v = e_.Vertical(y, i, state);
      out[3 * i + 0] = (v ? rv : rh)[i];
      out[3 * i + 1] = (v ? gv : gh)[i];
      out[3 * i + 2] = (v ? bv : bh)[i];
    }
  }

  Engine e_;
  AhdBandCall c_;
};

void AhdInterior8u(const AhdBandCall& call) { Interior(call).Run(); }

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "ahd/ahd_interior.h"
#include "simd/dispatch.h"

namespace zyl {

HWY_EXPORT(AhdInterior8u);

void AhdInterior_8u(const AhdBandCall& call) { ZYL_DISPATCH(AhdInterior8u)(call); }

}  // namespace zyl
#endif  // HWY_ONCE
