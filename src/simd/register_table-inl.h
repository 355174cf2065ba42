// Small constant tables held in vector registers: the lanes of a table of kRows 32-bit entries
// picked by an index vector through lane permutes instead of a gather (a gather costs several
// times a permute on most x86 cores).
//
// TwoTablesLookupLanes is the newer Highway operation of that name (missing from Highway 1.0.3):
// lane i of the result is lane idx[i] of the concatenation of a (lanes 0..N-1) and b (lanes
// N..2N-1), idx[i] in [0, 2N); higher index bits are ignored.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_SIMD_REGISTER_TABLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_SIMD_REGISTER_TABLE_INL_H_
#undef ZYLCC_SRC_SIMD_REGISTER_TABLE_INL_H_
#else
#define ZYLCC_SRC_SIMD_REGISTER_TABLE_INL_H_
#endif

#include <cstddef>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Lanes of a and b (one table of 2N entries) chosen by idx in [0, 2N).
template <class D>
HWY_INLINE hn::Vec<D> TwoTablesLookupLanes(D d, hn::Vec<D> a, hn::Vec<D> b,
                                           hn::Vec<hn::RebindToSigned<D>> idx) {
  static_assert(sizeof(hn::TFromD<D>) == 4, "32-bit lanes");
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
  if constexpr (hn::MaxLanes(D()) == 16) {
    // One two-source permute (vpermt2ps) takes the index's five low bits.
    const hn::RebindToFloat<D> df;
    return hn::BitCast(d, hn::Vec<decltype(df)>{_mm512_permutex2var_ps(
                              hn::BitCast(df, a).raw, idx.raw, hn::BitCast(df, b).raw)});
  }
#endif
  const hn::RebindToSigned<D> di;
  const size_t n = hn::Lanes(d);
  using TI = hn::TFromD<decltype(di)>;
  // Bits above log2(2N) are ignored, as the two-source permute does.
  const auto low = hn::And(idx, hn::Set(di, static_cast<TI>(n - 1)));
  const auto inB = hn::RebindMask(d, hn::TestBit(idx, hn::Set(di, static_cast<TI>(n))));
  return hn::IfThenElse(inB, hn::TableLookupLanes(b, hn::IndicesFromVec(d, low)),
                        hn::TableLookupLanes(a, hn::IndicesFromVec(d, low)));
}

// A table of kRows entries (a multiple of twice the lane count, a power of two) loaded once
// into kRows / N vectors; Lookup(idx) returns table[idx] lane by lane for idx in [0, kRows).
template <class D, size_t kRows>
class RegisterTable {
 public:
  static constexpr size_t kLanes = hn::MaxLanes(D());
  static constexpr size_t kParts = kRows / kLanes;
  static_assert(kParts >= 2 && (kParts & (kParts - 1)) == 0, "table size");

  RegisterTable(D d, const hn::TFromD<D>* table) {
    for (size_t k = 0; k < kParts; ++k) part_[k] = hn::LoadU(d, table + k * kLanes);
  }

  HWY_INLINE hn::Vec<D> Lookup(D d, hn::Vec<hn::RebindToSigned<D>> idx) const {
    // Pairs of parts by two-source permutes, then a blend per further index bit.
    hn::Vec<D> level[kParts / 2];
    for (size_t k = 0; k < kParts / 2; ++k) {
      level[k] = TwoTablesLookupLanes(d, part_[2 * k], part_[2 * k + 1], idx);
    }
    const hn::RebindToSigned<D> di;
    using TI = hn::TFromD<decltype(di)>;
    for (size_t count = kParts / 2, bit = 2 * kLanes; count > 1; count /= 2, bit *= 2) {
      const auto upper = hn::RebindMask(d, hn::TestBit(idx, hn::Set(di, static_cast<TI>(bit))));
      for (size_t k = 0; k < count / 2; ++k) {
        level[k] = hn::IfThenElse(upper, level[2 * k + 1], level[2 * k]);
      }
    }
    return level[0];
  }

 private:
  hn::Vec<D> part_[kParts];
};

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // toggle guard
