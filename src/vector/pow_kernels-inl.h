// Vector twins of the power rules of vector/pow_rules.h, and the loop that runs a rule over an
// array: whole vectors from index 0, then one pass over the last elements in a vector whose other
// lanes hold 0.75f (a value no rule flags), read from and written to a stack copy so that nothing
// beyond the array is touched. A vector with flagged lanes has them recomputed by the rule's lane
// routine, in ascending order, before it is stored (PatchLanes); the status is the code of the
// last lane, in index order, whose routine reported one.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_VECTOR_POW_KERNELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_VECTOR_POW_KERNELS_INL_H_
#undef ZYLCC_SRC_VECTOR_POW_KERNELS_INL_H_
#else
#define ZYLCC_SRC_VECTOR_POW_KERNELS_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hwy/highway.h"
#include "vector/estimates-inl.h"
#include "vector/pow_lanes.h"
#include "vector/pow_rules.h"
#include "zylcc/types.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using FloatTag = hn::ScalableTag<float>;
using FloatVec = hn::Vec<FloatTag>;
using FloatMask = hn::Mask<FloatTag>;

// ---- The array loop ---------------------------------------------------------------------------

// Recomputes the flagged lanes of y (inputs at x, `lanes` of them valid) with rule.Lane.
template <class Rule>
HWY_NOINLINE FloatVec PatchLanes(FloatTag d, const float* x, FloatVec y, FloatMask flagged,
                                 size_t lanes, const Rule& rule, Status& status) {
  constexpr size_t kMax = hn::MaxLanes(FloatTag());
  HWY_ALIGN float out[kMax];
  hn::Store(y, d, out);
  uint8_t bits[(kMax + 7) / 8] = {};
  hn::StoreMaskBits(d, flagged, bits);
  for (size_t k = 0; k < lanes; ++k) {
    if ((bits[k / 8] >> (k % 8)) & 1) {
      const int32_t code = rule.Lane(x + k, out + k);
      if (code != kLaneOk) status = code;
    }
  }
  return hn::Load(d, out);
}

// A rule: `FloatVec operator()(FloatTag, FloatVec x, FloatMask& flagged) const` and
// `int32_t Lane(const float* x, float* y) const`.
template <class Rule>
HWY_INLINE Status PowRows(const float* src, float* dst, size_t len, const Rule& rule) {
  const FloatTag d;
  const size_t n = hn::Lanes(d);
  Status status = StatusOk;
  size_t i = 0;
  // The inner loops hold no call, so the compiler keeps the rule's constants and tables in
  // registers across them; they run two vectors per step while they can (two independent chains
  // for the core to overlap), then one. A vector with flagged lanes leaves them (a pair is
  // retaken vector by vector, so the flagged one is found in index order), is patched and
  // stored, and the loops resume after it.
  while (i + n <= len) {
    FloatVec y;
    FloatMask flagged;
    for (; i + 2 * n <= len; i += 2 * n) {
      FloatMask flagged1;
      y = rule(d, hn::LoadU(d, src + i), flagged);
      const FloatVec y1 = rule(d, hn::LoadU(d, src + i + n), flagged1);
      if (HWY_UNLIKELY(!hn::AllFalse(d, hn::Or(flagged, flagged1)))) break;
      hn::StoreU(y, d, dst + i);
      hn::StoreU(y1, d, dst + i + n);
    }
    for (; i + n <= len; i += n) {
      y = rule(d, hn::LoadU(d, src + i), flagged);
      if (HWY_UNLIKELY(!hn::AllFalse(d, flagged))) break;
      hn::StoreU(y, d, dst + i);
    }
    if (i + n > len) break;
    hn::StoreU(PatchLanes(d, src + i, y, flagged, n, rule, status), d, dst + i);
    i += n;
  }
  if (i < len) {
    constexpr size_t kMax = hn::MaxLanes(FloatTag());
    const size_t rest = len - i;
    HWY_ALIGN float in[kMax];
    HWY_ALIGN float out[kMax];
    for (size_t k = 0; k < kMax; ++k) in[k] = 0.75f;
    std::memcpy(in, src + i, rest * sizeof(float));
    const FloatVec x = hn::Load(d, in);
    FloatMask flagged;
    FloatVec y = rule(d, x, flagged);
    if (!hn::AllFalse(d, flagged)) y = PatchLanes(d, in, y, flagged, rest, rule, status);
    hn::Store(y, d, out);
    std::memcpy(dst + i, out, rest * sizeof(float));
  }
  return status;
}

// ---- Bit patterns and flags -------------------------------------------------------------------

using IntTag = hn::RebindToSigned<FloatTag>;
using UintTag = hn::RebindToUnsigned<FloatTag>;
using IntVec = hn::Vec<IntTag>;
using UintVec = hn::Vec<UintTag>;

HWY_INLINE UintVec Bits(FloatVec x) { return hn::BitCast(UintTag(), x); }
HWY_INLINE FloatVec FromBits(UintVec b) { return hn::BitCast(FloatTag(), b); }
HWY_INLINE FloatVec FromBits(IntVec b) { return hn::BitCast(FloatTag(), b); }
HWY_INLINE UintVec U(uint32_t v) { return hn::Set(UintTag(), v); }
HWY_INLINE IntVec I(int32_t v) { return hn::Set(IntTag(), v); }
HWY_INLINE FloatVec F(float v) { return hn::Set(FloatTag(), v); }

// Signed comparison of a pattern (or pattern difference) with a bound, as a float mask.
HWY_INLINE FloatMask SignedGreater(UintVec v, int32_t bound) {
  return hn::RebindMask(FloatTag(), hn::Gt(hn::BitCast(IntTag(), v), I(bound)));
}
HWY_INLINE FloatMask SignedLess(UintVec v, int32_t bound) {
  return hn::RebindMask(FloatTag(), hn::Lt(hn::BitCast(IntTag(), v), I(bound)));
}

HWY_INLINE FloatMask OutsideGeneralRange(UintVec q) {
  return SignedGreater(hn::Sub(q, U(0x80800000u)), -16777218);
}
HWY_INLINE FloatMask OutsidePositiveNormals(UintVec q) {
  return SignedGreater(hn::Sub(q, U(0x80800000u)), -16777217);
}
HWY_INLINE FloatMask OutsideSqrtRange(UintVec q) {
  return SignedGreater(hn::Sub(q, U(0x80800000u)), -16781312);
}
HWY_INLINE FloatMask OutsideThreeHalvesRange(UintVec q) {
  return hn::Or(SignedLess(q, 0x16000000), SignedGreater(q, 0x69800000));
}
HWY_INLINE FloatMask OutsideReciprocalRange(UintVec q) {
  return SignedGreater(hn::And(hn::Sub(q, U(0x00800000u)), U(0x7FFFFFFFu)), 0x7DFFE800);
}
HWY_INLINE FloatMask NotNormal(UintVec q) {
  return SignedGreater(hn::Sub(hn::And(q, U(0x7FFFFFFFu)), U(0x80800000u)), -16777217);
}
HWY_INLINE FloatMask AllLanesIf(bool flag) {
  const FloatTag d;
  return hn::FirstN(d, flag ? hn::Lanes(d) : 0);
}
// The flags of the general paths: a base outside the positive normals below the largest float,
// an exponent that is not finite (every lane), or a result outside the path's range.
HWY_INLINE FloatMask GeneralPathFlags(UintVec q, bool eNotFinite, FloatMask resultOutOfRange) {
  return hn::Or(hn::Or(OutsideGeneralRange(q), AllLanesIf(eNotFinite)), resultOutOfRange);
}
HWY_INLINE FloatVec ClearLowBits(FloatVec v, uint32_t bits) {
  return FromBits(hn::And(Bits(v), U(~0u << bits)));
}

// ---- Integer exponents ------------------------------------------------------------------------

// x^n for n = 2..9, the products left to right; the last elements by the scalar rule.
HWY_INLINE void PowProductRows(const float* src, float* dst, size_t len, int n) {
  const FloatTag d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + lanes <= len; i += lanes) {
    const FloatVec x = hn::LoadU(d, src + i);
    FloatVec p = hn::Mul(x, x);
    for (int k = 2; k < n; ++k) p = hn::Mul(p, x);
    hn::StoreU(p, d, dst + i);
  }
  for (; i < len; ++i) dst[i] = PowProducts(src[i], n);
}

// ---- Unary kernels ----------------------------------------------------------------------------

// A kernel rule built from a vector formula and a lane routine.
template <class Formula>
struct UnaryRule {
  Formula formula;
  PowUnaryLane lane;
  HWY_INLINE FloatVec operator()(FloatTag d, FloatVec x, FloatMask& flagged) const {
    return formula(d, x, flagged);
  }
  int32_t Lane(const float* x, float* y) const { return lane(x, y); }
};
template <class Formula>
HWY_INLINE Status PowUnaryRows(const float* src, float* dst, size_t len, Formula formula,
                               PowUnaryLane lane) {
  return PowRows(src, dst, len, UnaryRule<Formula>{formula, lane});
}

struct SqrtPairVec {
  FloatVec s1, h1;
};
HWY_INLINE SqrtPairVec RefineSqrt(FloatVec x, FloatVec y) {
  const FloatVec s = hn::Mul(x, y);
  const FloatVec h = hn::Mul(F(0.5f), y);
  const FloatVec d = hn::Sub(F(0.5f), hn::Mul(s, h));
  return {hn::Add(s, hn::Mul(s, d)), hn::Add(h, hn::Mul(h, d))};
}

// The estimate with the patterns of flagged lanes set to all ones.
HWY_INLINE FloatVec FlaggedAllOnes(FloatVec r, FloatMask flagged) {
  return hn::IfThenElse(flagged, FromBits(U(0xFFFFFFFFu)), r);
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
