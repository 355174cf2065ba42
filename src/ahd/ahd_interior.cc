// The AHD interior: the band engine's row pipeline with vector stages, for 8- and 16-bit
// samples. The interior keeps five pixels of image on every side, so its stages read the mosaic
// directly; each stage runs whole vectors over its positions and leaves the rest of the row to
// the engine's scalar stage, so the two give the same values.
//
// Lanes: the interpolations of 8-bit samples in 16-bit lanes (every intermediate lies within
// [-1020, 1020]), of 16-bit samples in 32-bit lanes. The homogeneity values of 8-bit candidates
// convert in 16-bit lanes (Y's sum reaches 56228, read back as unsigned; Cb's and Cr's stay
// within +-28688) and compare in 32-bit lanes (a squared colour distance reaches 2 x 224^2);
// 16-bit candidates convert in 32-bit lanes and compare their colour distances as unsigned
// 32-bit values (they exceed 2^31, never 2^32). All memory is reached through byte pointers, so
// rows at odd byte steps are read and written as given.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ahd/ahd_interior.cc"
#include "ahd/ahd_engine.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Lanes whose position (start + lane) has the parity `parity`.
template <class D>
HWY_INLINE hn::Mask<D> ParityLanes(D d, int64_t start, int parity) {
  return hn::Eq(hn::And(hn::Iota(d, static_cast<hn::TFromD<D>>(start & 1)), hn::Set(d, 1)),
                hn::Set(d, static_cast<hn::TFromD<D>>(parity)));
}

// Runs block(p) for p = begin, begin + lanes, ... while a block fits before `limit` (at most
// `end`); what is left of [begin, end) goes to one more block ending at `end` when that block
// starts at or after `begin` and fits before `limit` (the stages are idempotent: a position
// computed twice gets the same value), else to scalar(p, end).
template <class Block, class Scalar>
HWY_INLINE void RunBlocks(int64_t lanes, int64_t begin, int64_t end, int64_t limit,
                          const Block& block, const Scalar& scalar) {
  int64_t p = begin;
  for (; p + lanes <= limit; p += lanes) block(p);
  if (p >= end) return;
  if (end - lanes >= begin && end <= limit) {
    block(end - lanes);
  } else {
    scalar(p, end);
  }
}

template <typename T, class Access>
class Interior {
 public:
  using Engine = AhdBandEngine<T, Access>;
  using Map = typename Engine::Map;
  // Lanes of the interpolations.
  using L = std::conditional_t<sizeof(T) == 1, int16_t, int32_t>;
  static constexpr int64_t kE = sizeof(T);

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
    const hn::ScalableTag<L> d;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const int64_t end = c_.band.w + 6;
    const bool red = e_.RowIsRed(n);
    T* gh = e_.Green(false, n);
    T* gv = e_.Green(true, n);
    T* rawH = e_.Colour(red, false, n);
    T* rawV = e_.Colour(red, true, n);
    // The five source rows around row n (reflected at the top and bottom image edges), each
    // at the column of position 0.
    const int64_t x0 = c_.band.x - 3;
    const uint8_t* rows[5];
    for (int k = 0; k < 5; ++k) {
      rows[k] = c_.src + Access::Row(n + k - 2, c_.maxY) * c_.srcStep + x0 * kE;
    }
    const int parity = GreenParity(n);
    const auto estimate = [&](auto a, auto b, auto s, auto c1, auto c2) {
      const auto t = hn::Add(hn::ShiftRight<1>(hn::Add(a, b)),
                             hn::ShiftRight<2>(hn::Sub(hn::Sub(hn::Add(s, s), c1), c2)));
      return hn::Min(hn::Max(t, hn::Min(a, b)), hn::Max(a, b));
    };
    const auto at = [&](int k, int64_t p) { return LoadWidened<T>(d, rows[k] + p * kE); };
    const auto block = [&](int64_t p) {
      const auto s = at(2, p);
      const auto green = ParityLanes(d, p, parity);
      const auto h = estimate(at(2, p - 1), at(2, p + 1), s, at(2, p - 2), at(2, p + 2));
      const auto v = estimate(at(1, p), at(3, p), s, at(0, p), at(4, p));
      StoreNarrowed<T>(d, hn::IfThenElse(green, s, h), gh + p);
      StoreNarrowed<T>(d, hn::IfThenElse(green, s, v), gv + p);
      StoreNarrowed<T>(d, s, rawH + p);
      StoreNarrowed<T>(d, s, rawV + p);
    };
    // Vectors read columns two either side of their positions directly: only where those lie
    // inside the image (always, for the interior); the positions before and after go through
    // the reflected reads of the scalar stage.
    const int64_t first = x0 >= 2 ? 0 : std::min<int64_t>(2 - x0, end);
    const int64_t limit = std::min<int64_t>(end, c_.maxX - 1 - x0);
    e_.GreenStage(n, 0, first);
    RunBlocks(lanes, first, end, limit, block,
              [&](int64_t b, int64_t e) { e_.GreenStage(n, b, e); });
  }

  void Candidates(int64_t m) {
    const hn::ScalableTag<L> d;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const int64_t end = c_.band.w + 5;
    const bool red = e_.RowIsRed(m);
    const int parity = GreenParity(m);
    const auto zero = hn::Zero(d);
    const auto max = hn::Set(d, static_cast<L>(Engine::kMax));
    for (int dir = 0; dir < 2; ++dir) {
      const bool vertical = dir == 1;
      const T* g = e_.Green(vertical, m);
      const T* gUp = e_.Green(vertical, m - 1);
      const T* gDown = e_.Green(vertical, m + 1);
      T* own = e_.Colour(red, vertical, m);
      T* other = e_.Colour(!red, vertical, m);
      const T* up = e_.Colour(!red, vertical, m - 1);
      const T* down = e_.Colour(!red, vertical, m + 1);
      const auto block = [&](int64_t p) {
        const auto green = ParityLanes(d, p, parity);
        const auto gc = LoadWidened<T>(d, g + p);
        const auto diff = [&](const T* plane, const T* gr, int64_t at) {
          return hn::Sub(LoadWidened<T>(d, plane + at), LoadWidened<T>(d, gr + at));
        };
        // Own colour at green sites: the colour sites left and right (read before this block
        // stores; a block writes only green sites, so a neighbour block's reads are unchanged).
        const auto ownSum = hn::Add(diff(own, g, p - 1), diff(own, g, p + 1));
        const auto ownAt = hn::Min(hn::Max(hn::Add(gc, hn::ShiftRight<1>(ownSum)), zero), max);
        const auto ownNew = hn::IfThenElse(green, ownAt, LoadWidened<T>(d, own + p));
        // Other colour: above and below at green sites, the four diagonals at colour sites.
        const auto vSum = hn::Add(diff(up, gUp, p), diff(down, gDown, p));
        const auto dSum = hn::Add(hn::Add(diff(up, gUp, p - 1), diff(up, gUp, p + 1)),
                                  hn::Add(diff(down, gDown, p - 1), diff(down, gDown, p + 1)));
        const auto otherAt = hn::IfThenElse(green, hn::Add(gc, hn::ShiftRight<1>(vSum)),
                                            hn::Add(gc, hn::ShiftRight<2>(dSum)));
        StoreNarrowed<T>(d, ownNew, own + p);
        StoreNarrowed<T>(d, hn::Min(hn::Max(otherAt, zero), max), other + p);
      };
      RunBlocks(lanes, 1, end, end, block, [&](int64_t b, int64_t e) {
        if (dir == 1) e_.CandidateStage(m, b, e);  // both directions, once
      });
    }
  }

  // The counts of one vector of values from the luma distances (signed) and the colour
  // distances (signed for 8-bit candidates, unsigned for 16-bit ones) of both candidates.
  template <class DY, class DC>
  static hn::Vec<DY> Counts(DY dy, DC /*dc*/, const hn::Vec<DY> (&y)[2][4],
                            const hn::Vec<DC> (&c)[2][4]) {
    const auto epsY = hn::Min(hn::Max(y[0][0], y[0][1]), hn::Max(y[1][2], y[1][3]));
    const auto epsC = hn::Min(hn::Max(c[0][0], c[0][1]), hn::Max(c[1][2], c[1][3]));
    auto count = hn::Zero(dy);
    for (int k = 0; k < 4; ++k) {
      const auto alike = [&](int dir) {
        const auto cFar = hn::RebindMask(dy, hn::Gt(c[dir][k], epsC));
        return hn::Not(hn::Or(hn::Gt(y[dir][k], epsY), cFar));
      };
      count = hn::Add(count, hn::IfThenElseZero(alike(0), hn::Set(dy, 1)));
      count = hn::Sub(count, hn::IfThenElseZero(alike(1), hn::Set(dy, 1)));
    }
    return count;
  }

  void Homogeneity(int64_t m) {
    if constexpr (sizeof(T) == 1) {
      Homogeneity8(m);
    } else {
      Homogeneity16(m);
    }
  }

  // 8-bit candidates: conversions in 16-bit lanes, distances and counts in the 32-bit halves.
  void Homogeneity8(int64_t m) {
    const hn::ScalableTag<int16_t> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    const hn::Half<decltype(d)> dh;
    const hn::Rebind<int32_t, decltype(dh)> d32;
    const hn::Rebind<int8_t, decltype(d32)> d8;
    using V = hn::Vec<decltype(d)>;
    using V32 = hn::Vec<decltype(d32)>;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d)), half = lanes / 2;
    const int64_t end = c_.band.w + 2;
    Map* out = e_.Homogeneity(m);
    struct Ycc {
      V y, cb, cr;
    };
    const auto convert = [&](bool vertical, int64_t row, int64_t p) {
      const auto r = LoadWidened<T>(d, e_.Colour(true, vertical, row) + p);
      const auto g = LoadWidened<T>(d, e_.Green(vertical, row) + p);
      const auto b = LoadWidened<T>(d, e_.Colour(false, vertical, row) + p);
      const auto sum = [&](int16_t wr, int16_t wg, int16_t wb) {
        return hn::Add(hn::Add(hn::Mul(r, hn::Set(d, wr)), hn::Mul(g, hn::Set(d, wg))),
                       hn::Add(hn::Mul(b, hn::Set(d, wb)), hn::Set(d, 128)));
      };
      const V y = hn::BitCast(d, hn::ShiftRight<8>(hn::BitCast(du, sum(66, 129, 25))));
      return Ycc{y, hn::ShiftRight<8>(sum(-38, -74, 112)), hn::ShiftRight<8>(sum(112, -94, -18))};
    };
    const auto lower = [&](V v) { return hn::PromoteTo(d32, hn::LowerHalf(dh, v)); };
    const auto upper = [&](V v) { return hn::PromoteTo(d32, hn::UpperHalf(dh, v)); };
    const auto block = [&](int64_t q) {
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
        const V32 count = Counts(d32, d32, y32, c32);
        hn::StoreU(hn::DemoteTo(d8, count), d8, out + q + part * half);
      }
    };
    RunBlocks(lanes, 0, end, end, block,
              [&](int64_t b, int64_t e) { e_.HomogeneityStage(m, b, e); });
  }

  // 16-bit candidates: everything in 32-bit lanes, the colour distances unsigned.
  void Homogeneity16(int64_t m) {
    const hn::ScalableTag<int32_t> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    using V = hn::Vec<decltype(d)>;
    using VU = hn::Vec<decltype(du)>;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const int64_t end = c_.band.w + 2;
    Map* out = e_.Homogeneity(m);
    struct Ycc {
      V y, cb, cr;
    };
    const auto convert = [&](bool vertical, int64_t row, int64_t p) {
      const auto r = LoadWidened<T>(d, e_.Colour(true, vertical, row) + p);
      const auto g = LoadWidened<T>(d, e_.Green(vertical, row) + p);
      const auto b = LoadWidened<T>(d, e_.Colour(false, vertical, row) + p);
      const auto sum = [&](int32_t wr, int32_t wg, int32_t wb) {
        return hn::ShiftRight<8>(
            hn::Add(hn::Add(hn::Mul(r, hn::Set(d, wr)), hn::Mul(g, hn::Set(d, wg))),
                    hn::Add(hn::Mul(b, hn::Set(d, wb)), hn::Set(d, 128))));
      };
      return Ycc{sum(66, 129, 25), sum(-38, -74, 112), sum(112, -94, -18)};
    };
    const auto block = [&](int64_t q) {
      const int64_t p = q + 2;
      V dy[2][4];
      VU dc[2][4];
      for (int dir = 0; dir < 2; ++dir) {
        const bool vertical = dir == 1;
        const Ycc c = convert(vertical, m, p);
        const Ycc n[4] = {convert(vertical, m, p - 1), convert(vertical, m, p + 1),
                          convert(vertical, m - 1, p), convert(vertical, m + 1, p)};
        for (int k = 0; k < 4; ++k) {
          dy[dir][k] = hn::Abs(hn::Sub(n[k].y, c.y));
          // Each square is below 2^32 and so is their sum: exact in unsigned 32-bit lanes.
          const VU cb = hn::BitCast(du, hn::Sub(n[k].cb, c.cb));
          const VU cr = hn::BitCast(du, hn::Sub(n[k].cr, c.cr));
          dc[dir][k] = hn::Add(hn::Mul(cb, cb), hn::Mul(cr, cr));
        }
      }
      const V count = Counts(d, du, dy, dc);
      StoreNarrowed<int16_t>(d, count, out + q);
    };
    RunBlocks(lanes, 0, end, end, block,
              [&](int64_t b, int64_t e) { e_.HomogeneityStage(m, b, e); });
  }

  void Output(int64_t y) {
    const hn::ScalableTag<int16_t> d;
    const hn::Rebind<T, decltype(d)> dT;
    const hn::Rebind<Map, decltype(d)> dMap;
    const hn::Repartition<uint8_t, decltype(dT)> dBytes;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
    const Map* rows[3] = {e_.Homogeneity(y - 1), e_.Homogeneity(y), e_.Homogeneity(y + 1)};
    uint8_t* out = c_.dst + (y - c_.band.y) * c_.dstStep;
    const T* rh = e_.Colour(true, false, y) + 3;
    const T* gh = e_.Green(false, y) + 3;
    const T* bh = e_.Colour(false, false, y) + 3;
    const T* rv = e_.Colour(true, true, y) + 3;
    const T* gv = e_.Green(true, y) + 3;
    const T* bv = e_.Colour(false, true, y) + 3;
    HWY_ALIGN int16_t sums[hn::MaxLanes(d)];
    HWY_ALIGN T vertical[hn::MaxLanes(dT)];
    int32_t state = 1;
    int64_t i = 0;
    for (; i + lanes <= c_.band.w; i += lanes) {
      auto s = hn::Zero(d);
      for (const Map* h : rows) {
        for (int k = 0; k < 3; ++k) {
          if constexpr (sizeof(Map) == 1) {
            s = hn::Add(s, hn::PromoteTo(d, hn::LoadU(dMap, h + i + k)));
          } else {
            s = hn::Add(s, hn::LoadU(d, h + i + k));
          }
        }
      }
      hn::Store(s, d, sums);
      // The tie rule runs along the row: a zero sum keeps the direction to its left.
      for (int64_t k = 0; k < lanes; ++k) {
        if (sums[k] != 0) state = sums[k];
        vertical[k] = state < 0 ? static_cast<T>(~T{0}) : T{0};
      }
      const auto mask = hn::Ne(hn::Load(dT, vertical), hn::Zero(dT));
      const auto pick = [&](const T* hp, const T* vp) {
        return hn::IfThenElse(mask, hn::LoadU(dT, vp + i), hn::LoadU(dT, hp + i));
      };
      const auto r = pick(rh, rv), g = pick(gh, gv), b = pick(bh, bv);
      if constexpr (sizeof(T) == 1) {
        hn::StoreInterleaved3(r, g, b, dT, out + 3 * i);
      } else {
        // Destination rows may start at odd addresses: interleave into an aligned block, then
        // copy its bytes.
        HWY_ALIGN T block[3 * hn::MaxLanes(dT)];
        hn::StoreInterleaved3(r, g, b, dT, block);
        for (int64_t k = 0; k < 3; ++k) {
          hn::StoreU(hn::Load(dBytes, reinterpret_cast<const uint8_t*>(block) + k * 2 * lanes),
                     dBytes, out + 3 * i * kE + k * 2 * lanes);
        }
      }
    }
    for (; i < c_.band.w; ++i) {
      const bool v = e_.Vertical(y, i, state);
      T* pixel = reinterpret_cast<T*>(out + 3 * i * kE);
      StoreElement(pixel + 0, (v ? rv : rh)[i]);
      StoreElement(pixel + 1, (v ? gv : gh)[i]);
      StoreElement(pixel + 2, (v ? bv : bh)[i]);
    }
  }

  Engine e_;
  AhdBandCall c_;
};

void AhdInterior8u(const AhdBandCall& call) { Interior<uint8_t, AhdDirectAccess>(call).Run(); }
void AhdInterior16u(const AhdBandCall& call) { Interior<uint16_t, AhdDirectAccess>(call).Run(); }
void AhdBand8u(const AhdBandCall& call) { Interior<uint8_t, AhdMirroredAccess>(call).Run(); }
void AhdBand16u(const AhdBandCall& call) { Interior<uint16_t, AhdMirroredAccess>(call).Run(); }

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "ahd/ahd_interior.h"
#include "simd/dispatch.h"

namespace zyl {

HWY_EXPORT(AhdInterior8u);
HWY_EXPORT(AhdInterior16u);
HWY_EXPORT(AhdBand8u);
HWY_EXPORT(AhdBand16u);

void AhdInterior_8u(const AhdBandCall& call) { ZYL_DISPATCH(AhdInterior8u)(call); }
void AhdInterior_16u(const AhdBandCall& call) { ZYL_DISPATCH(AhdInterior16u)(call); }
void AhdBand_8u(const AhdBandCall& call) { ZYL_DISPATCH(AhdBand8u)(call); }
void AhdBand_16u(const AhdBandCall& call) { ZYL_DISPATCH(AhdBand16u)(call); }

}  // namespace zyl
#endif  // HWY_ONCE
