// The array power function: the three bodies, their kernels and the vector rows beneath them.
//
// The entries check their arguments, enter the floating-point control protocol, resolve the
// vector row once with ZYL_DISPATCH and run it over the whole array.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each SIMD target being compiled, so the
// path must stay that of this source file. The rows up to HWY_AFTER_NAMESPACE are built once per
// target, the part under HWY_ONCE a single time.
#define HWY_TARGET_INCLUDE "vector/pow.cc"
#include <type_traits>

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/register_table-inl.h"
#include "vector/pow_kernels-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// ---- The general path of slot 0 ---------------------------------------------------------------

// Rows j = 0..64 of the logarithm tables. With 8 or more lanes rows 0..63 sit in registers and
// are picked by permutes (row 64 by a blend), which is several times cheaper than three gathers;
// with 4 lanes the tables are gathered.
struct LogRowsGathered {
  // The unused tag gives both row classes the same constructor, so that PowGeneralRow can build
  // either one.
  explicit LogRowsGathered(FloatTag) {}
  HWY_INLINE void Get(FloatTag d, IntVec j, FloatVec& c, FloatVec& t0, FloatVec& t1) const {
    c = hn::GatherIndex(d, kPowLogC, j);
    t0 = hn::GatherIndex(d, kPowLogT0, j);
    t1 = hn::GatherIndex(d, kPowLogT1, j);
  }
};

struct LogRowsInRegisters {
  explicit LogRowsInRegisters(FloatTag d)
      : c_(d, kPowLogC), t0_(d, kPowLogT0), t1_(d, kPowLogT1),
        c64_(hn::Set(d, kPowLogC[64])), t064_(hn::Set(d, kPowLogT0[64])),
        t164_(hn::Set(d, kPowLogT1[64])) {}
  HWY_INLINE void Get(FloatTag d, IntVec j, FloatVec& c, FloatVec& t0, FloatVec& t1) const {
    // The register tables hold rows 0..63, so for j = 64 the blend overrides whatever Lookup
    // returns.
    const FloatMask last = hn::RebindMask(d, hn::Eq(j, I(64)));
    c = hn::IfThenElse(last, c64_, c_.Lookup(d, j));
    t0 = hn::IfThenElse(last, t064_, t0_.Lookup(d, j));
    t1 = hn::IfThenElse(last, t164_, t1_.Lookup(d, j));
  }

 private:
  RegisterTable<FloatTag, 64> c_, t0_, t1_;
  FloatVec c64_, t064_, t164_;
};

using LogRows =
    std::conditional_t<(hn::MaxLanes(FloatTag()) >= 8), LogRowsInRegisters, LogRowsGathered>;

// Computes x^e as exp(e * ln x) in floats. The logarithm and the exponent are each carried as a
// high and a low part, because an error in their product becomes a relative error of the result.
struct GeneralRule {
  PowExponent pe;
  LogRows rows;

  HWY_INLINE FloatVec operator()(FloatTag d, FloatVec x, FloatMask& flagged) const {
    using K = PowGeneralConstants;
    const IntTag di;
    const UintVec q = Bits(x);
    // True for x strictly between 0.9921875 (0x3F7E0000) and 1.015625 (0x3F820000): from
    // 0x3F820000 on, the sum wraps to a negative number and fails the signed comparison.
    const FloatMask nearOne = SignedGreater(hn::Add(q, U(0x407E0000u)), 0x7FFC0000);
    const FloatVec exponent =
        hn::ConvertTo(d, hn::Sub(hn::BitCast(di, hn::ShiftRight<23>(q)), I(127)));
    // With the exponent above, x = m * 2^exponent and m lies in [1, 2): x = 6 gives exponent 2 and
    // m = 1.5.
    const FloatVec m = FromBits(hn::Or(hn::And(q, U(0x007FFFFFu)), U(0x3F800000u)));
    // The row is the top seven fraction bits rounded to the nearest 1/64. For m = 1.5 they are
    // 0x400000; adding 0x10000 and shifting gives j = 32. The largest field, 0x7F0000, rounds up
    // to 64, which is why the tables need 65 rows.
    const IntVec j = hn::BitCast(
        di, hn::ShiftRight<17>(hn::Add(hn::And(q, U(0x007F0000u)), U(0x00010000u))));
    // mh drops the low 14 bits of m and ml holds exactly those, so that rh + rl stands for c * m -
    // 1 with less rounding than one product would have.
    const FloatVec mh = FromBits(hn::And(Bits(m), U(0x7FFFC000u)));
    const FloatVec ml = hn::Sub(m, mh);
    FloatVec c, t0, t1;
    rows.Get(d, j, c, t0, t1);
    const FloatVec rh = hn::Sub(hn::Mul(c, mh), F(1.0f));
    const FloatVec rl = hn::Mul(c, ml);
    const FloatVec r = hn::Add(rh, rl);
    const FloatVec u = hn::Mul(F(-0.25f), r);
    const FloatVec v = hn::Add(F(K::kThird), u);
    const FloatVec w = hn::Mul(r, v);
    const FloatVec z = hn::Add(F(-0.5f), w);
    // The part of ln(1 + r) beyond r itself: r^2 * (-1/2 + r * (1/3 - r/4)). The linear term
    // enters below through rh and rl, without the rounding of r.
    const FloatVec p = hn::Mul(z, hn::Mul(r, r));
    const FloatVec a = hn::Add(hn::Add(rh, t0), hn::Mul(F(K::kLn2Hi), exponent));
    const FloatVec b = hn::Add(hn::Mul(F(K::kLn2Lo), exponent), t1);
    const FloatVec cc = hn::Add(p, b);
    // Near 1 the logarithm is close to zero, so rl can matter to its leading digits and joins the
    // high sum; elsewhere it belongs with the small terms. An x of 0.999 has exponent -1 and j =
    // 64, so large terms cancel there.
    const FloatVec hi = hn::IfThenElse(nearOne, hn::Add(rl, a), a);
    const FloatVec lo = hn::IfThenElse(nearOne, cc, hn::Add(rl, cc));
    const FloatVec l = hn::Add(hi, lo);
    const FloatVec s = hn::Mul(F(K::kSplit), l);
    // Algebraically this is l again; the rounding of l + s is what cuts l down to its leading
    // bits. Reassociating it would undo the split. ll then collects what lh left out.
    const FloatVec lh = hn::Sub(hn::Add(l, s), s);
    const FloatVec ll = hn::Add(hn::Sub(hi, lh), lo);
    const FloatVec eh = F(pe.high), el = F(pe.low);
    // The product (lh + ll) * (eh + el): yh is the leading term and yl the sum of the other three.
    const FloatVec yh = hn::Mul(lh, eh);
    const FloatVec yl =
        hn::Add(hn::Add(hn::Mul(ll, el), hn::Mul(lh, el)), hn::Mul(ll, eh));
    // With the sign bit cleared, float patterns order like integers, so this compares |yh| with
    // the limit without a float comparison that a NaN would fail.
    const FloatMask resultOutOfRange =
        SignedGreater(hn::And(Bits(yh), U(0x7FFFFFFFu)), static_cast<int32_t>(K::kResultLimit));
    // Adding the shifter rounds to an integer and leaves that integer in the low bits of the sum.
    // This relies on round-to-nearest, which PowFloatScope has set by the time a row runs.
    const FloatVec shifted = hn::Add(F(K::kShifter), hn::Mul(F(K::kLog2E), yh));
    const FloatVec kf = hn::Sub(shifted, F(K::kShifter));
    // The multiple of ln 2 is taken off in two pieces to keep the bits that one subtraction would
    // lose. yl comes last, when the remainder is small enough for it to count.
    const FloatVec t = hn::Add(
        hn::Sub(hn::Sub(yh, hn::Mul(F(K::kReduceHi), kf)), hn::Mul(F(K::kReduceLo), kf)), yl);
    FloatVec poly = hn::Add(hn::Mul(t, F(K::kC5)), F(K::kC4));
    poly = hn::Add(hn::Mul(t, poly), F(K::kC3));
    poly = hn::Add(hn::Mul(t, poly), F(K::kC2));
    poly = hn::Add(hn::Mul(t, poly), F(K::kC1));
    poly = hn::Add(hn::Mul(t, poly), F(1.0f));
    flagged = GeneralPathFlags(q, pe.notFinite, resultOutOfRange);
    // Adding the integer to the exponent field multiplies by a power of two; the shift pushes the
    // shifter's upper bits out. For poly = 1.25 (0x3FA00000) and the integer 3 the sum is
    // 0x41200000, which is 10.
    return FromBits(hn::Add(Bits(poly), hn::ShiftLeft<23>(Bits(shifted))));
  }
  int32_t Lane(const float* x, float* y) const { return PowLaneSpecial(x, &pe.e, y); }
};

Status PowGeneralRow(const float* src, float e, float* dst, size_t len) {
  // The exponent is split and the table rows are set up once per call, outside the element loop.
  return PowRows(src, dst, len, GeneralRule{SplitPowExponent(e), LogRows(FloatTag())});
}

// n must be positive: SharedBranch passes the magnitude, 2..9, and takes the reciprocal in a
// separate pass.
void PowProductRow(const float* src, float* dst, size_t len, int n) {
  PowProductRows(src, dst, len, n);
}

// ---- Kernels of slot 0 ------------------------------------------------------------------------

Status PowHalfRow(const float* src, float* dst, size_t len) {
  // One Newton step on a = x * r, where r estimates 1/sqrt(x): a + r/2 * (x - a^2). For x = 4 and
  // r = 0.4995, a = 1.998, the residual is 0.007996 and the result about 1.999997.
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec r = RsqrtEstimate(d, x);
    const FloatVec a = hn::Mul(x, r);
    const FloatVec h = hn::Mul(r, F(0.5f));
    const FloatVec dd = hn::Sub(x, hn::Mul(a, a));
    flagged = OutsideSqrtRange(Bits(x));
    return hn::Add(a, hn::Mul(h, dd));
  }, PowHalfLane);
}

Status PowMinusHalfRow(const float* src, float* dst, size_t len) {
  // The Newton step r * (3 - x * r^2) / 2 with both signs turned. For x = 4 and r = 0.4995, b =
  // 0.998001 and the result is about 0.4999993.
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec r = RsqrtEstimate(d, x);
    const FloatVec a = hn::Mul(x, r);
    const FloatVec b = hn::Mul(r, a);
    const FloatVec h = hn::Mul(r, F(-0.5f));
    flagged = OutsidePositiveNormals(Bits(x));
    return hn::Mul(hn::Sub(b, F(3.0f)), h);
  }, PowMinusHalfLane);
}

Status PowThreeHalvesRow(const float* src, float* dst, size_t len) {
  // c is half of 1 - x * r^2, the relative error of the root to first order, so s is the corrected
  // root and x * s the power. x = 4 with r = 0.4995 gives s of about 1.999997 and a result near
  // 7.99999.
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec r = RsqrtEstimate(d, x);
    const FloatVec a = hn::Mul(x, r);
    const FloatVec h = hn::Mul(r, F(0.5f));
    const FloatVec c = hn::Sub(F(0.5f), hn::Mul(a, h));
    const FloatVec s = hn::Add(a, hn::Mul(a, c));
    flagged = OutsideThreeHalvesRange(Bits(x));
    return hn::Mul(x, s);
  }, PowThreeHalvesLane);
}

Status PowMinusOneRow(const float* src, float* dst, size_t len) {
  // The Newton step 2r - x * r^2, which needs no division: x = 4 with r = 0.26 gives 0.52 - 0.2704
  // = 0.2496.
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec r = ReciprocalEstimate(d, x);
    const FloatVec t = hn::Mul(x, r);
    const FloatVec u = hn::Mul(r, t);
    flagged = OutsideReciprocalRange(Bits(x));
    return hn::Sub(hn::Add(r, r), u);
  }, PowMinusOneLane);
}

// ---- The accurate body ------------------------------------------------------------------------

struct AccurateGeneralRule {
  float e;

  HWY_INLINE FloatVec operator()(FloatTag d, FloatVec x, FloatMask& flagged) const {
    using K = PowAccurateConstants;
    const IntTag di;
    const hn::Half<FloatTag> dh;
    const hn::Repartition<double, FloatTag> dd;
    const hn::RebindToSigned<decltype(dd)> di64;
    const hn::RebindToUnsigned<decltype(dd)> du64;
    const UintVec q = Bits(x);
    // The significand moved to [2^-10, 2^-9) and its reciprocal row c in 512..1024.
    const FloatVec md = FromBits(hn::Or(hn::And(q, U(0x007FFFFFu)), U(0x3A800000u)));
    // Rounding to a whole number makes c a short factor: a 24-bit significand times it is exact in
    // a double. For a significand of 1.5 the reciprocal is about 682.7, so c = 683 and the table
    // row is 171.
    const FloatVec c = hn::Round(ReciprocalEstimate(d, md));
    const IntVec field = hn::Add(hn::BitCast(di, hn::And(hn::ShiftRight<23>(q), U(0xFF))),
                                 I(1023 - 127));
    // 724 is about 1024 / sqrt(2), so significands above sqrt(2) count as halved with the exponent
    // raised by one. x = 1.5 gives exponent 1, that is ln 2 + ln 0.75, and x = 0.999 gives
    // exponent 0, which avoids cancellation near 1. The rows of kAccurateLog must follow the same
    // split.
    const IntVec bias = hn::IfThenElse(hn::RebindMask(di, hn::Gt(c, F(724.0f))), I(1023), I(1022));
    const FloatVec exponent = hn::ConvertTo(d, hn::Sub(field, bias));
    const IntVec row = hn::Sub(hn::ConvertTo(di, c), I(512));
    // Handles one half of the lanes, since a vector holds half as many doubles as floats. Its
    // range flags come back through flagH.
    const auto half = [&](auto mdh, auto ch, auto exph, auto rowh, auto& flagH) HWY_ATTR {
      const auto mdd = hn::PromoteTo(dd, mdh);
      const auto cd = hn::PromoteTo(dd, ch);
      const auto r = hn::Sub(hn::Mul(mdd, cd), hn::Set(dd, 1.0));
      const auto a = hn::Add(hn::Mul(r, hn::Set(dd, K::kC3)), hn::Set(dd, K::kC2));
      // ln(1 + r) as r + r^2 * (C2 + C3 * r); r is tiny because c is nearly the reciprocal of md.
      const auto l = hn::Add(r, hn::Mul(a, hn::Mul(r, r)));
      const auto t0 = hn::GatherIndex(dd, kAccurateLog, hn::PromoteTo(di64, rowh));
      const auto ln = hn::Add(hn::Mul(hn::PromoteTo(dd, exph), hn::Set(dd, K::kLn2)), hn::Add(t0, l));
      const auto z = hn::Mul(ln, hn::Set(dd, static_cast<double>(e)));
      // Flag lanes as all-ones doubles, narrowed to all-ones floats below.
      flagH = hn::IfThenElseZero(
          hn::Not(hn::Le(hn::Abs(z), hn::BitCast(dd, hn::Set(du64, K::kLimitBits)))),
          hn::BitCast(dd, hn::Set(du64, ~0ull)));
      const auto t = hn::Mul(z, hn::Set(dd, K::k2048OverLn2));
      // Taking 0.5 off before rounding to nearest makes n roughly the floor of t, so the remainder
      // t - n runs from 0 to 1. Both t = 5.3 and t = 5.7 give n = 5.
      const auto v = hn::Add(hn::Sub(t, hn::Set(dd, 0.5)), hn::Set(dd, K::kShifter));
      const auto n = hn::Sub(v, hn::Set(dd, K::kShifter));
      const auto vb = hn::BitCast(du64, v);
      // The low 11 bits of n choose the row and the bits above them the power of two: n = 6149 is
      // 3 * 2048 + 5, so row 5 and an exponent raised by 3. Two's complement makes this hold for
      // negative n as well.
      const auto xj =
          hn::GatherIndex(dd, kAccurateExp2, hn::BitCast(di64, hn::And(vb, hn::Set(du64, 0x7FF))));
      const auto g = hn::Mul(hn::Sub(t, n), hn::Set(dd, K::kExp2Step));
      // One linear step from the table value covers the remaining 1/2048 of an octave.
      const auto rr = hn::Add(xj, hn::Mul(xj, g));
      const auto scaled =
          hn::BitCast(dd, hn::Add(hn::BitCast(du64, rr), hn::ShiftLeft<52>(hn::ShiftRight<11>(vb))));
      return hn::DemoteTo(dh, scaled);
    };
    const hn::Half<IntTag> dih;
    hn::Vec<decltype(dd)> flagLo, flagHi;
    const auto lo = half(hn::LowerHalf(dh, md), hn::LowerHalf(dh, c), hn::LowerHalf(dh, exponent),
                         hn::LowerHalf(dih, row), flagLo);
    const auto hi = half(hn::UpperHalf(dh, md), hn::UpperHalf(dh, c), hn::UpperHalf(dh, exponent),
                         hn::UpperHalf(dih, row), flagHi);
    // An all-ones double narrows to the all-ones float (a NaN keeps its sign and top payload).
    const FloatVec rangeFlags = hn::Combine(d, hn::DemoteTo(dh, flagHi), hn::DemoteTo(dh, flagLo));
    const FloatMask resultOutOfRange = hn::RebindMask(d, hn::Ne(Bits(rangeFlags), U(0)));
    flagged = GeneralPathFlags(q, NotFinite(e), resultOutOfRange);
    // Combine takes the upper half first, here and for the flags; swapping the arguments would put
    // results in the wrong lanes.
    return hn::Combine(d, hi, lo);
  }
  int32_t Lane(const float* x, float* y) const { return PowLaneSpecial(x, &e, y); }
};

Status PowAccurateGeneralRow(const float* src, float e, float* dst, size_t len) {
  return PowRows(src, dst, len, AccurateGeneralRule{e});
}

Status PowHalfAccurateRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    // The flags come first because FlaggedAllOnes needs them on the next line, before the
    // refinement.
    flagged = OutsideSqrtRange(Bits(x));
    const SqrtPairVec p = RefineSqrt(x, FlaggedAllOnes(RsqrtEstimate(d, x), flagged));
    // A last correction of the refined root s1 by its residual x - s1^2, weighted with h1.
    return hn::Add(p.s1, hn::Mul(p.h1, hn::Sub(x, hn::Mul(p.s1, p.s1))));
  }, PowHalfLane);
}

Status PowMinusHalfAccurateRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    // With 15 low bits cleared y0 keeps 9 significant bits, so y0 * y0 is exact and t = x * y0^2 -
    // 1 loses little. The result is y0 * (1 - t/2 + 3/8 t^2 - 5/16 t^3), the series of y0 / sqrt(1
    // + t).
    const FloatVec y0 = ClearLowBits(RsqrtEstimate(d, x), 15);
    const FloatVec t = hn::Sub(hn::Mul(x, hn::Mul(y0, y0)), F(1.0f));
    const FloatVec inner = hn::Add(F(0.375f), hn::Mul(t, F(-0.3125f)));
    const FloatVec mid = hn::Add(F(-0.5f), hn::Mul(t, inner));
    flagged = OutsidePositiveNormals(Bits(x));
    return hn::Add(y0, hn::Mul(y0, hn::Mul(t, mid)));
  }, PowMinusHalfLane);
}

Status PowThreeHalvesAccurateRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const SqrtPairVec p = RefineSqrt(x, RsqrtEstimate(d, x));
    const FloatVec sh = ClearLowBits(p.s1, 12);
    const FloatVec sl = hn::Sub(p.s1, sh);
    // This is x - s1^2 without squaring s1 in one rounded product: s1^2 - sh^2 equals sl * (sh +
    // s1), which is taken off in two parts.
    const FloatVec res =
        hn::Sub(hn::Sub(hn::Sub(x, hn::Mul(sh, sh)), hn::Mul(sh, sl)), hn::Mul(p.s1, sl));
    const FloatVec g = hn::Mul(res, hn::Mul(x, p.h1));
    const FloatVec xh = ClearLowBits(x, 12);
    const FloatVec xl = hn::Sub(x, xh);
    flagged = OutsideThreeHalvesRange(Bits(x));
    // The four terms are x * s1 in pieces plus the correction g. The largest, sh * xh, has two
    // 12-bit factors, so it is exact, and it is added last to keep the small ones.
    return hn::Add(hn::Add(hn::Add(g, hn::Mul(p.s1, xl)), hn::Mul(xh, sl)), hn::Mul(sh, xh));
  }, PowThreeHalvesLane);
}

Status PowMinusOneAccurateRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    // The division is already correctly rounded, so zero is the one input flagged here.
    flagged = hn::Eq(x, hn::Zero(d));
    return hn::Div(F(1.0f), x);
  }, PowMinusOneLane);
}

// ---- The fast body ----------------------------------------------------------------------------

struct FastGeneralRule {
  float e;

  HWY_INLINE FloatVec operator()(FloatTag d, FloatVec x, FloatMask& flagged) const {
    using K = PowFastConstants;
    const UintVec q = Bits(x);
    // Subtracting the pivot before splitting gives x = m * 2^k with m from the pivot up to twice
    // it. The shift must be a signed one, so that an x below the pivot gets a negative k.
    const UintVec dq = hn::Sub(q, U(K::kPivot));
    const FloatVec k = hn::ConvertTo(d, hn::ShiftRight<23>(hn::BitCast(IntTag(), dq)));
    const FloatVec m = FromBits(hn::Add(hn::And(dq, U(0x007FFFFFu)), U(K::kPivot)));
    const FloatVec r = hn::Sub(m, F(1.0f));
    FloatVec p = hn::Add(hn::Mul(F(K::kC7), r), F(K::kC6));
    p = hn::Add(hn::Mul(p, r), F(K::kC5));
    p = hn::Add(hn::Mul(p, r), F(K::kC4));
    p = hn::Add(hn::Mul(p, r), F(K::kC3));
    p = hn::Add(hn::Mul(p, r), F(K::kC2));
    const FloatVec l = hn::Add(r, hn::Mul(r, hn::Mul(r, p)));
    // The small terms are summed first and the high part of k * ln 2 is added last.
    const FloatVec ln =
        hn::Add(hn::Mul(k, F(K::kLn2Hi)), hn::Add(l, hn::Mul(k, F(K::kLn2Lo))));
    const FloatVec z = hn::Mul(F(e), ln);
    const FloatMask resultOutOfRange =
        SignedGreater(hn::And(Bits(z), U(0x7FFFFFFFu)), static_cast<int32_t>(K::kLimit));
    // The integer n again ends up in the low bits of v, from where the return line moves it into
    // the exponent field.
    const FloatVec v = hn::Add(hn::Mul(z, F(K::kLog2E)), F(K::kShifter));
    const FloatVec n = hn::Sub(v, F(K::kShifter));
    const FloatVec s = hn::Sub(z, hn::Mul(n, F(K::kLn2)));
    FloatVec qq = hn::Add(hn::Mul(F(K::kQ3), s), F(K::kQ2));
    qq = hn::Add(hn::Mul(qq, s), F(K::kQ1));
    qq = hn::Add(hn::Mul(qq, s), F(1.0f));
    flagged = GeneralPathFlags(q, NotFinite(e), resultOutOfRange);
    return FromBits(hn::Add(Bits(qq), hn::ShiftLeft<23>(Bits(v))));
  }
  int32_t Lane(const float* x, float* y) const { return PowLaneSpecial(x, &e, y); }
};

Status PowFastGeneralRow(const float* src, float e, float* dst, size_t len) {
  return PowRows(src, dst, len, FastGeneralRule{e});
}

Status PowHalfFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    flagged = OutsideSqrtRange(Bits(x));
    // The raw estimate times x, without a Newton step; that is what separates this row from
    // PowHalfRow.
    return hn::Mul(x, FlaggedAllOnes(RsqrtEstimate(d, x), flagged));
  }, PowHalfLane);
}

Status PowMinusHalfFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec y = RsqrtEstimate(d, x);
    flagged = OutsidePositiveNormals(Bits(x));
    // Performs the same operations as PowMinusHalfRow, apart from the order of factors.
    return hn::Mul(hn::Sub(hn::Mul(y, hn::Mul(x, y)), F(3.0f)), hn::Mul(y, F(-0.5f)));
  }, PowMinusHalfLane);
}

Status PowThreeHalvesFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const FloatVec a = hn::Abs(x);
    // The bounds are 2^-83 and 2^84, whose powers 2^-124.5 and 2^126 are still normal floats. The
    // negated comparison flags a NaN as well. The test is on the magnitude, so a negative x inside
    // the bounds is not flagged here.
    flagged = hn::Or(hn::Lt(a, FromBits(U(0x16000000u))), hn::Not(hn::Lt(a, FromBits(U(0x69800000u)))));
    return hn::Mul(x, hn::Mul(x, RsqrtEstimate(d, x)));
  }, PowThreeHalvesLane);
}

Status PowMinusOneFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    flagged = OutsideReciprocalRange(Bits(x));
    return ReciprocalEstimate(d, x);
  }, PowMinusOneLane);
}

// Splits x into sign, exponent and significand, looks up the root for the exponent's remainder mod
// 3 and the top five fraction bits, and corrects it linearly. The sign is carried into the result,
// so negative x has a negative root.
template <bool kInverse>
HWY_INLINE FloatVec CubeRootFast(FloatTag d, FloatVec x, FloatMask& flagged) {
  const IntTag di;
  const UintVec q = Bits(x);
  flagged = NotNormal(q);
  // Flagged lanes get index 0, because the gathers run for them too: an exponent field of 0 would
  // give residue -1 and a row before the table.
  const auto keep = hn::RebindMask(UintTag(), hn::Not(flagged));
  const UintVec k = hn::IfThenElseZero(keep, hn::And(hn::ShiftRight<18>(q), U(31)));
  const UintVec biased = hn::And(hn::ShiftRight<23>(q), U(0xFF));
  // 1365/4096 is just under 1/3, so this yields (biased - 1) / 3 rounded down for fields 1..254.
  // For x = 8 the field is 130, third is 43 and the residue 0.
  const UintVec third = hn::ShiftRight<12>(hn::Mul(biased, U(1365)));
  const UintVec residue =
      hn::IfThenElseZero(keep, hn::Sub(hn::Sub(biased, U(1)), hn::Mul(third, U(3))));
  const FloatVec m = FromBits(hn::Or(hn::And(q, U(0x007FFFFFu)), U(0xBF800000u)));
  // c is the midpoint of the 1/32 interval that holds m, with the same negative sign: a
  // significand of 1.5 has k = 16, c = -1.515625 and m - c = 0.015625.
  const FloatVec c = FromBits(hn::Or(hn::And(q, U(0x007E0000u)), U(0xBF820000u)));
  const FloatVec u = hn::Mul(hn::Sub(m, c), hn::GatherIndex(d, kThreeHalvesRecip, hn::BitCast(di, k)));
  const UintVec sign = hn::ShiftLeft<8>(hn::ShiftRight<31>(q));
  // The offsets make x = 1, with third = 42, give the exponent field 127 both ways: 42 + 85 and
  // 169 - 42. x = 8 gives 128, a scale of 2. The sign sits at bit 8, which the shift moves to bit
  // 31.
  const UintVec scaleBits = kInverse ? hn::ShiftLeft<23>(hn::Sub(hn::Or(U(169), sign), third))
                                     : hn::ShiftLeft<23>(hn::Or(hn::Add(third, U(85)), sign));
  // Three blocks of 32 rows, one block per residue, so the index runs 0..95.
  const IntVec row = hn::BitCast(di, hn::Add(hn::Mul(residue, U(32)), k));
  const FloatVec w = hn::Mul(FromBits(scaleBits),
                             hn::GatherIndex(d, kInverse ? kInvCubeRootFast : kCubeRootFast, row));
  // First-order correction: a relative change u of the significand changes the root by a third of
  // it.
  return kInverse ? hn::Add(hn::Mul(F(-0.333333343f), hn::Mul(w, u)), w)
                  : hn::Add(hn::Mul(F(0.333333343f), hn::Mul(u, w)), w);
}

Status PowThirdFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    return CubeRootFast<false>(d, x, flagged);
  }, PowThirdLane);
}

Status PowMinusThirdFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    return CubeRootFast<true>(d, x, flagged);
  }, PowMinusThirdLane);
}

Status PowTwoThirdsFastRow(const float* src, float* dst, size_t len) {
  return PowUnaryRows(src, dst, len, [](FloatTag d, FloatVec x, FloatMask& flagged) HWY_ATTR {
    const UintVec q = Bits(x);
    // The mask turns the field 0 into 255 instead of a huge number. With that, the residue is 0..2
    // for every input and the gather needs no masking, unlike in CubeRootFast.
    const UintVec e1 = hn::And(hn::Sub(hn::And(hn::ShiftRight<23>(q), U(0xFF)), U(1)), U(0xFF));
    const UintVec third = hn::ShiftRight<14>(hn::Mul(e1, U(5462)));
    const UintVec residue = hn::Sub(e1, hn::Mul(third, U(3)));
    const FloatVec m = FromBits(hn::Or(hn::And(q, U(0x007FFFFFu)), U(0x3F800000u)));
    const FloatVec p = hn::Add(
        F(0.216383755f),
        hn::Mul(m, hn::Add(F(0.923727274f),
                           hn::Mul(m, hn::Add(F(-0.161029071f), hn::Mul(m, F(0.0209695809f)))))));
    // One step of third adds 2 to the exponent field, a factor of 4: x = 8 has third = 43 and a
    // scale of 4. The sign of x is not used, as the power 2/3 of a negative number is positive.
    const FloatVec scale = FromBits(hn::Add(hn::ShiftLeft<24>(third), U(0x15800000u)));
    const FloatVec w = hn::GatherIndex(d, kTwoThirdsScale, hn::BitCast(IntTag(), residue));
    flagged = NotNormal(q);
    return hn::Mul(hn::Mul(scale, w), p);
  }, PowTwoThirdsLane);
}

}  // namespace
// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "vector/fill_copy.h"
#include "vector/float_control.h"
#include "vector/pow.h"

namespace zyl {

// Each exported row gets a table of its per-target versions, from which ZYL_DISPATCH picks; a new
// row needs its line here.
HWY_EXPORT(PowGeneralRow);
HWY_EXPORT(PowProductRow);
HWY_EXPORT(PowHalfRow);
HWY_EXPORT(PowMinusHalfRow);
HWY_EXPORT(PowThreeHalvesRow);
HWY_EXPORT(PowMinusOneRow);
HWY_EXPORT(PowAccurateGeneralRow);
HWY_EXPORT(PowHalfAccurateRow);
HWY_EXPORT(PowMinusHalfAccurateRow);
HWY_EXPORT(PowThreeHalvesAccurateRow);
HWY_EXPORT(PowMinusOneAccurateRow);
HWY_EXPORT(PowFastGeneralRow);
HWY_EXPORT(PowHalfFastRow);
HWY_EXPORT(PowMinusHalfFastRow);
HWY_EXPORT(PowThreeHalvesFastRow);
HWY_EXPORT(PowMinusOneFastRow);
HWY_EXPORT(PowThirdFastRow);
HWY_EXPORT(PowMinusThirdFastRow);
HWY_EXPORT(PowTwoThirdsFastRow);

namespace {

using UnaryRow = Status (*)(const float* src, float* dst, size_t len);
using GeneralRow = Status (*)(const float* src, float e, float* dst, size_t len);

// The checks of every power routine, in order.
Status CheckPowArguments(const float* src, const float* dst, int32_t len) {
  // The length is tested before the pointers, so a null src with len = 0 reports StatusSizeError.
  // The fill and copy entries test in the other order.
  ZYL_CHECKS(len < 1 ? StatusSizeError : StatusOk, NotNull(src), NotNull(dst));
  return StatusOk;
}

Status RunUnary(UnaryRow row, const float* src, float* dst, int32_t len) {
  ZYL_CHECKS(CheckPowArguments(src, dst, len));
  // Opened after the checks, so a failing call leaves the floating-point registers alone; the
  // destructor restores them once the row has returned.
  PowFloatScope scope;
  return row(src, dst, static_cast<size_t>(len));
}

// The exponent n of the products path (2..9, or -2..-4 for the reciprocals of products), 0 for
// any other pattern.
int IntegerExponent(uint32_t bits, bool withReciprocals) {
  for (int n = 2; n <= 9; ++n) {
    if (bits == BitsOf(static_cast<float>(n))) return n;
    if (withReciprocals && n <= 4 && bits == BitsOf(static_cast<float>(-n))) return -n;
  }
  return 0;
}

constexpr uint32_t kPlusZero = 0x00000000u, kMinusZero = 0x80000000u, kOne = 0x3F800000u;

// The branches that the three bodies share: +-0 (fill with 1.0f), 1 (copy), and, when
// `productsUpTo` allows, the products 2..productsUpTo and, with `reciprocal`, -2..-4 as
// products followed by that reciprocal kernel. Returns true when it handled the exponent.
bool SharedBranch(const float* src, uint32_t bits, float* dst, int32_t len, int productsUpTo,
                  PowKernel reciprocal, Status* status) {
  const int n = IntegerExponent(bits, reciprocal != nullptr);
  // A negative n passes the limit test, as it occurs only when a reciprocal kernel is set. With
  // productsUpTo = 2, an exponent of 3 is refused here and goes to the general path.
  if (bits != kPlusZero && bits != kMinusZero && bits != kOne && (n == 0 || n > productsUpTo)) {
    return false;
  }
  const size_t count = static_cast<size_t>(len);
  {
    PowFloatScope scope;
    if (bits == kPlusZero || bits == kMinusZero) {
      // src is not read, so a NaN element also gives 1.
      FillKernel_32u(BitsOf(1.0f), reinterpret_cast<uint32_t*>(dst), count);
    } else if (bits == kOne) {
      // A byte copy keeps NaN patterns unchanged, which arithmetic might not.
      CopyVectorKernel_8u(reinterpret_cast<const uint8_t*>(src), reinterpret_cast<uint8_t*>(dst),
                          count * sizeof(float));
    } else {
      // For e = -3 this writes x^3 to dst, and the reciprocal kernel below then works in place on
      // dst.
      ZYL_DISPATCH(PowProductRow)(src, dst, count, n < 0 ? -n : n);
    }
  }
  // The reciprocal kernel runs its own protocol, after this one has left.
  *status = n < 0 ? reciprocal(dst, dst, len) : StatusOk;
  return true;
}

// What a body does with each exponent: the patterns it hands to kernels unchanged (they make the
// checks themselves), its products, and its general path.
struct KernelForExponent {
  uint32_t bits;
  PowKernel kernel;
};
// kernelCount must equal the length of the kernels table, since RunBody walks it by that count.
struct BodyPlan {
  const KernelForExponent* kernels;
  size_t kernelCount;
  int productsUpTo;      // 2..productsUpTo are products
  PowKernel reciprocal;  // -2..-4 are products and then this kernel, when set
};

Status RunBody(const BodyPlan& plan, GeneralRow general, const float* src, float e, float* dst,
               int32_t len) {
  const uint32_t bits = BitsOf(e);
  // Kernels are tried before the checks here, because RunUnary makes the same ones. The match is
  // by pattern, so an exponent near 0.5 but not equal to it falls through.
  for (size_t k = 0; k < plan.kernelCount; ++k) {
    if (plan.kernels[k].bits == bits) return plan.kernels[k].kernel(src, dst, len);
  }
  ZYL_CHECKS(CheckPowArguments(src, dst, len));
  Status status;
  if (SharedBranch(src, bits, dst, len, plan.productsUpTo, plan.reciprocal, &status)) {
    return status;
  }
  // Opened only now, as the kernels and SharedBranch hold scopes of their own and the protocols
  // should not nest.
  PowFloatScope scope;
  return general(src, e, dst, static_cast<size_t>(len));
}

// The patterns are -1, 0.5, -0.5 and 1.5, which the accurate table repeats with its own kernels.
constexpr KernelForExponent kSlot0Kernels[] = {{0xBF800000u, PowMinusOne_32f},
                                               {0x3F000000u, PowHalf_32f},
                                               {0xBF000000u, PowMinusHalf_32f},
                                               {0x3FC00000u, PowThreeHalves_32f}};
constexpr KernelForExponent kAccurateKernels[] = {{0xBF800000u, PowMinusOneAccurate_32f},
                                                  {0x3F000000u, PowHalfAccurate_32f},
                                                  {0xBF000000u, PowMinusHalfAccurate_32f},
                                                  {0x3FC00000u, PowThreeHalvesAccurate_32f}};
// Beyond the four shared exponents, the fast body has kernels for the floats nearest to 1/3, -1/3
// and 2/3.
constexpr KernelForExponent kFastKernels[] = {
    {0xBF800000u, PowMinusOneFast_32f},    {0x3F000000u, PowHalfFast_32f},
    {0xBF000000u, PowMinusHalfFast_32f},   {0x3FC00000u, PowThreeHalvesFast_32f},
    {0x3EAAAAABu, PowThirdFast_32f},       {0xBEAAAAABu, PowMinusThirdFast_32f},
    {0x3F2AAAABu, PowTwoThirdsFast_32f}};

constexpr BodyPlan kSlot0Plan = {kSlot0Kernels, 4, 9, PowMinusOne_32f};
// Of the integer exponents only 2 is a product in the accurate body; 3..9 and -2..-4 take its
// general path.
constexpr BodyPlan kAccuratePlan = {kAccurateKernels, 4, 2, nullptr};
constexpr BodyPlan kFastPlan = {kFastKernels, 7, 9, PowMinusOneFast_32f};

}  // namespace

// The position selects the body: 0 general, 1 accurate, 2 fast. PowConstant_32f uses entry 0, so
// reordering would change its results.
const PowBody kPowConstantDispatch[3] = {PowConstantBody_32f, PowConstantBodyAccurate_32f,
                                         PowConstantBodyFast_32f};

Status PowConstant_32f(const float* src, float e, float* dst, int32_t len) {
  return kPowConstantDispatch[0](src, e, dst, len);
}

Status PowConstantBody_32f(const float* src, float e, float* dst, int32_t len) {
  return RunBody(kSlot0Plan, ZYL_DISPATCH(PowGeneralRow), src, e, dst, len);
}
Status PowConstantBodyAccurate_32f(const float* src, float e, float* dst, int32_t len) {
  return RunBody(kAccuratePlan, ZYL_DISPATCH(PowAccurateGeneralRow), src, e, dst, len);
}
Status PowConstantBodyFast_32f(const float* src, float e, float* dst, int32_t len) {
  return RunBody(kFastPlan, ZYL_DISPATCH(PowFastGeneralRow), src, e, dst, len);
}

// A macro rather than a function, because ZYL_DISPATCH needs the name of the row itself. The
// public name and its row must be paired by hand in the list below.
#define ZYL_POW_KERNEL(Name, Row)                                \
  Status Name(const float* src, float* dst, int32_t len) {      \
    return RunUnary(ZYL_DISPATCH(Row), src, dst, len);           \
  }
ZYL_POW_KERNEL(PowHalf_32f, PowHalfRow)
ZYL_POW_KERNEL(PowMinusHalf_32f, PowMinusHalfRow)
ZYL_POW_KERNEL(PowThreeHalves_32f, PowThreeHalvesRow)
ZYL_POW_KERNEL(PowMinusOne_32f, PowMinusOneRow)
ZYL_POW_KERNEL(PowHalfAccurate_32f, PowHalfAccurateRow)
ZYL_POW_KERNEL(PowMinusHalfAccurate_32f, PowMinusHalfAccurateRow)
ZYL_POW_KERNEL(PowThreeHalvesAccurate_32f, PowThreeHalvesAccurateRow)
ZYL_POW_KERNEL(PowMinusOneAccurate_32f, PowMinusOneAccurateRow)
ZYL_POW_KERNEL(PowHalfFast_32f, PowHalfFastRow)
ZYL_POW_KERNEL(PowMinusHalfFast_32f, PowMinusHalfFastRow)
ZYL_POW_KERNEL(PowThreeHalvesFast_32f, PowThreeHalvesFastRow)
ZYL_POW_KERNEL(PowMinusOneFast_32f, PowMinusOneFastRow)
ZYL_POW_KERNEL(PowThirdFast_32f, PowThirdFastRow)
ZYL_POW_KERNEL(PowMinusThirdFast_32f, PowMinusThirdFastRow)
ZYL_POW_KERNEL(PowTwoThirdsFast_32f, PowTwoThirdsFastRow)
#undef ZYL_POW_KERNEL

}  // namespace zyl
#endif  // HWY_ONCE
