// v210 to 16-bit 5-6-5 BGR and RGB and to 16-bit gray. Whole groups of six pixels go through
// vectors in which each lane picks its pixel's word and shifts its field down: four groups at a
// time in 8-lane vectors where the target has them, single groups in 4-lane vectors (pixels
// 0..3, then 4 and 5). The partial group at the end of a row is decoded pixel by pixel from the
// words it needs (decode/v210.h), with the same rule.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "decode/v210.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "decode/v210.h"
#include "frame/unaligned.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

enum Kind { kBgr, kRgb, kGray };

// A period of whole groups decoded by a few vectors of N 32-bit lanes: each vector loads N words
// of the period from its base word and picks, lane by lane, the word and the field of its
// pixel's Y, Cb and Cr. Four lanes decode one group as pixels 0..3 and pixels 4, 5 (its lanes 2
// and 3 repeat pixel 5 and are not stored); eight lanes decode four groups as three vectors of
// eight pixels, each within a window of two groups (8 words).
template <size_t N>
struct Pattern {
  static constexpr int kVectors = N == 8 ? 3 : 2;
  static constexpr int kGroups = N == 8 ? 4 : 1;
  int base[kVectors];   // first word of each vector's window
  int first[kVectors];  // first pixel of each vector
  int count[kVectors];  // pixels stored
  alignas(32) int32_t lumaWord[kVectors][N], cbWord[kVectors][N], crWord[kVectors][N];
  alignas(32) uint32_t lumaShift[kVectors][N], cbShift[kVectors][N], crShift[kVectors][N];
};

template <size_t N>
constexpr Pattern<N> MakePattern() {
  Pattern<N> t{};
  for (int j = 0; j < Pattern<N>::kVectors; ++j) {
    t.first[j] = N == 8 ? 8 * j : 4 * j;
    t.count[j] = N == 8 ? 8 : j == 0 ? 4 : 2;
    t.base[j] = 4 * (t.first[j] / 6);
    for (size_t i = 0; i < N; ++i) {
      const int lane = static_cast<int>(i) < t.count[j] ? static_cast<int>(i) : t.count[j] - 1;
      const int p = t.first[j] + lane, g = p / 6, n = p % 6;
      const auto set = [&](v210::Place place, int32_t& word, uint32_t& shift) {
        word = 4 * g + place.word - t.base[j];
        shift = static_cast<uint32_t>(10 * place.field);
      };
      set(v210::kLuma[n], t.lumaWord[j][i], t.lumaShift[j][i]);
      set(v210::kCb[n / 2], t.cbWord[j][i], t.cbShift[j][i]);
      set(v210::kCr[n / 2], t.crWord[j][i], t.crShift[j][i]);
    }
  }
  return t;
}

template <size_t N>
constexpr Pattern<N> kPattern = MakePattern<N>();

// The field of each lane's pixel from a window of words.
template <class D32>
HWY_INLINE hn::Vec<D32> Fields(D32 d, hn::Vec<D32> words, const int32_t* word,
                               const uint32_t* shift) {
  const auto picked = hn::TableLookupLanes(words, hn::SetTableIndices(d, word));
  return hn::And(hn::operator>>(picked, hn::Load(d, shift)), hn::Set(d, 0x3FF));
}

// Rounded (halves to even, an explicit rounding that ignores the mode), clamped to 0..1023 and
// reduced to the top `kBits` bits.
template <int kBits, class VF>
HWY_INLINE auto TopBits(VF x) {
  const hn::RebindToSigned<hn::DFromV<VF>> di;
  const auto n = hn::ConvertTo(di, hn::Round(x));
  return hn::ShiftRight<10 - kBits>(hn::Min(hn::Max(n, hn::Zero(di)), hn::Set(di, 1023)));
}

// The 5-6-5 elements of the lanes' pixels (kGray: their luma).
template <int kKind, class D32>
HWY_INLINE auto Elements(D32 d, hn::Vec<D32> luma, hn::Vec<D32> cb, hn::Vec<D32> cr) {
  const hn::Rebind<float, D32> df;
  const hn::Rebind<int32_t, D32> di;
  const hn::Rebind<uint16_t, D32> d16;
  if constexpr (kKind == kGray) {
    (void)cb, (void)cr, (void)d;
    return hn::DemoteTo(d16, hn::BitCast(di, luma));
  } else {
    const auto f = [&](hn::Vec<D32> v) { return hn::ConvertTo(df, hn::BitCast(di, v)); };
    const auto y = f(luma);
    const auto offset = hn::Set(df, v210::kChromaOffset);
    const auto cbs = hn::Add(f(cb), offset), crs = hn::Add(f(cr), offset);
    const auto mul = [&](float c, decltype(y) v) { return hn::Mul(hn::Set(df, c), v); };
    const auto r = TopBits<5>(hn::Add(y, mul(v210::kCrToR, crs)));
    const auto g = TopBits<6>(hn::Add(hn::Add(y, mul(v210::kCrToG, crs)), mul(v210::kCbToG, cbs)));
    const auto b = TopBits<5>(hn::Add(y, mul(v210::kCbToB, cbs)));
    const auto low = kKind == kBgr ? b : r, high = kKind == kBgr ? r : b;
    return hn::DemoteTo(d16, hn::Or(hn::Or(low, hn::ShiftLeft<5>(g)), hn::ShiftLeft<11>(high)));
  }
}

// Whole groups from `group` on, in periods of the N-lane pattern; returns the first group left.
template <int kKind, size_t N>
HWY_INLINE size_t Periods(const uint32_t* src, uint16_t* dst, size_t group, size_t groups) {
  const hn::CappedTag<uint32_t, N> d;
  const hn::Rebind<uint16_t, decltype(d)> d16;
  const Pattern<N>& t = kPattern<N>;
  for (; group + Pattern<N>::kGroups <= groups; group += Pattern<N>::kGroups) {
    for (int j = 0; j < Pattern<N>::kVectors; ++j) {
      const auto words = hn::LoadU(d, src + 4 * group + t.base[j]);
      const auto out = Elements<kKind>(d, Fields(d, words, t.lumaWord[j], t.lumaShift[j]),
                                       Fields(d, words, t.cbWord[j], t.cbShift[j]),
                                       Fields(d, words, t.crWord[j], t.crShift[j]));
      uint16_t* at = dst + 6 * group + t.first[j];
      if (static_cast<size_t>(t.count[j]) == N) {
        hn::StoreU(out, d16, at);
      } else {
        const hn::Half<decltype(d16)> dh;
        hn::StoreU(hn::LowerHalf(dh, out), dh, at);
      }
    }
  }
  return group;
}

template <int kKind>
HWY_INLINE void Row(const uint32_t* src, uint16_t* dst, size_t width) {
  const size_t groups = width / 6;
  size_t group = 0;
  if constexpr (hn::MaxLanes(hn::ScalableTag<uint32_t>()) >= 8) {
    group = Periods<kKind, 8>(src, dst, group, groups);
  }
  Periods<kKind, 4>(src, dst, group, groups);
  // The partial group: the first m pixels, from the words they need.
  const uint32_t* last = src + 4 * groups;
  for (size_t n = 0; n < width - 6 * groups; ++n) {
    const auto field = [last](v210::Place p) {
      return v210::Field(LoadElement(last + p.word), p.field);
    };
    uint16_t element;
    if constexpr (kKind == kGray) {
      element = static_cast<uint16_t>(field(v210::kLuma[n]));
    } else {
      element = v210::Pack565<kKind == kBgr>(
          v210::Colour(field(v210::kLuma[n]), field(v210::kCb[n / 2]), field(v210::kCr[n / 2])));
    }
    StoreElement(dst + 6 * groups + n, element);
  }
}

void RowBgr(const uint32_t* src, uint16_t* dst, size_t width) { Row<kBgr>(src, dst, width); }
void RowRgb(const uint32_t* src, uint16_t* dst, size_t width) { Row<kRgb>(src, dst, width); }
void RowGray(const uint32_t* src, uint16_t* dst, size_t width) { Row<kGray>(src, dst, width); }

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "decode/decoder_frame.h"
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/decode.h"

namespace zyl {

HWY_EXPORT(RowBgr);
HWY_EXPORT(RowRgb);
HWY_EXPORT(RowGray);

namespace {

// Rows r at src + r·srcStep words and dst + r·dstStep elements.
template <class Row>
void V210RowsLoop(Row row, const uint32_t* src, int srcStep, uint16_t* dst, int dstStep,
                  ImageSize size) {
  for (int r = 0; r < size.height; ++r) {
    row(src + static_cast<std::ptrdiff_t>(r) * srcStep,
        dst + static_cast<std::ptrdiff_t>(r) * dstStep, static_cast<size_t>(size.width));
  }
}

}  // namespace

// src, dst, then the size and the two element steps (StatusSizeError).
Status ZYL_CALL YUV422v210ToBGR_709HDTV_32u16u_C3(const uint32_t* src, int srcStep, uint16_t* dst,
                                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), ElementStepsAtLeast1(srcStep, dstStep));
  V210RowsLoop(ZYL_DISPATCH(RowBgr), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YUV422v210ToRGB_709HDTV_32u16u_C3(const uint32_t* src, int srcStep, uint16_t* dst,
                                                  int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), ElementStepsAtLeast1(srcStep, dstStep));
  V210RowsLoop(ZYL_DISPATCH(RowRgb), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

Status ZYL_CALL YUV422v210ToGray_709HDTV_32u16u_C3C1(const uint32_t* src, int srcStep,
                                                     uint16_t* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), ElementStepsAtLeast1(srcStep, dstStep));
  V210RowsLoop(ZYL_DISPATCH(RowGray), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
