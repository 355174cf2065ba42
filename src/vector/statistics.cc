// Statistics of float one-channel images. Each kernel keeps its accumulators as lanes in small
// arrays; the heads, rests and single elements of a row update those lanes one by one, and the
// blocks of a row run in 128-bit vectors on the same lanes (Highway's static target, the same on
// every machine: the lane assignment fixes the results, so wider vectors would not change them
// and are not needed for the data sizes here).
#include "vector/statistics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/checks.h"
#include "frame/image.h"
#include "hwy/highway.h"
#include "vector/extreme_rules.h"

namespace zyl {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D4 = hn::FixedTag<float, 4>;
using V4 = hn::Vec<D4>;
using D2 = hn::FixedTag<double, 2>;
using V2 = hn::Vec<D2>;

template <class Rule>
HWY_INLINE V4 UpdateLanes(V4 acc, V4 x) {
  if constexpr (std::is_same_v<Rule, MaxRule>) {
    return hn::IfThenElse(hn::Gt(acc, x), acc, x);
  } else {
    return hn::IfThenElse(hn::Lt(acc, x), acc, x);
  }
}

inline uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

inline float At(const float* p, size_t i) { return LoadElement(p, i); }

// ---- Minimum and maximum ----------------------------------------------------------------------

// The two four-lane accumulators of the one-channel extremes.
template <class Rule>
class C1Extreme {
 public:
  C1Extreme() {
    for (int k = 0; k < 4; ++k) a_[k] = b_[k] = Rule::kStart;
  }

  void Row(const float* p, int32_t width) {
    size_t n = static_cast<size_t>(width);
    const uintptr_t at = Address(p);
    if ((at & 3) == 0 && (at & 15) != 0) {
      const size_t h = 4 - (at & 15) / 4;
      if (n > h) {
        if (h >= 2) Partial(p, 2);
        if (h & 1) Partial(p + (h - 1), 1);
        p += h;
        n -= h;
      }
    }
    if (n >= 8) {
      const D4 d;
      V4 a = hn::LoadU(d, a_), b = hn::LoadU(d, b_);
      for (; n >= 8; n -= 8, p += 8) {
        a = UpdateLanes<Rule>(a, hn::LoadU(d, p));
        b = UpdateLanes<Rule>(b, hn::LoadU(d, p + 4));
      }
      hn::StoreU(a, d, a_);
      hn::StoreU(b, d, b_);
    }
    if (n >= 4) {
      Partial(p, 4);
      p += 4;
      n -= 4;
    }
    if (n >= 2) {
      Partial(p, 2);
      p += 2;
      n -= 2;
    }
    if (n == 1) Partial(p, 1);
  }

  // The lanes combined in pairs, the first-named value in the accumulator's place.
  float Result() const {
    float m[4];
    for (int j = 0; j < 4; ++j) m[j] = Rule::Update(a_[j], b_[j]);
    const float n0 = Rule::Update(m[0], m[2]);
    const float n1 = Rule::Update(m[1], m[3]);
    return Rule::Update(n1, n0);
  }

 private:
  // Elements 0..count-1 update A's first lanes; its other lanes see the start value.
  void Partial(const float* p, size_t count) { UpdateGroup<Rule>(a_, p, count); }

  float a_[4], b_[4];
};

template <class Rule>
float ImageExtreme(const float* src, int32_t srcStep, int32_t width, int32_t height) {
  C1Extreme<Rule> acc;
  for (int32_t y = 0; y < height; ++y) acc.Row(RowAt(src, srcStep, y), width);
  return acc.Result();
}

template <class Rule>
void ImageExtremeIndex(const float* src, int32_t srcStep, int32_t width, int32_t height,
                       float* pValue, int32_t* pX, int32_t* pY) {
  C1Extreme<Rule> acc;
  float best = Rule::kStart;
  float running = Rule::kStart;
  int32_t bestRow = 0;
  for (int32_t y = 0; y < height; ++y) {
    acc.Row(RowAt(src, srcStep, y), width);
    running = acc.Result();
    // The minimum moves on to a smaller value; the maximum unless the value is not greater
    // (so also for NaNs).
    const bool better = std::is_same_v<Rule, MinRule> ? running < best : !(running <= best);
    if (better) {
      best = running;
      bestRow = y;
    }
  }
  const float* row = RowAt(src, srcStep, bestRow);
  int32_t x = 0;
  while (x < width && !(At(row, x) == running)) ++x;
  *pValue = best;
  *pX = x;
  *pY = bestRow;
}

// ---- Sums -------------------------------------------------------------------------------------

// Rows of the accurate and fast regimes: the step in whole elements.
inline const float* WholeElementRow(const float* src, int32_t srcStep, int32_t y) {
  return RowAt(src, srcStep & ~3, y);
}

// Elements before the blocks: none on a row that starts on a 64-byte boundary, else as many as
// that start's offset within 64 bytes holds eight-byte pieces (which aligns nothing; the blocks
// then load unaligned).
inline size_t SumHead(const float* p, size_t n) {
  const uintptr_t offset = Address(p) & 63;
  if (offset == 0) return 0;
  const size_t h = offset / 8;
  return h < n ? h : n;
}

double NarrowSum(const float* src, int32_t srcStep, int32_t width, int32_t height) {
  double lanes[16] = {};
  double single = 0.0;
  for (int32_t y = 0; y < height; ++y) {
    const float* p = RowAt(src, srcStep, y);
    if (width == 16 && (Address(p) & 31) == 0) {
      for (int i = 0; i < 16; ++i) lanes[i] = lanes[i] + static_cast<double>(At(p, i));
    } else {
      for (int32_t i = 0; i < width; ++i) single = single + static_cast<double>(At(p, i));
    }
  }
  double pairs[4];
  for (int k = 0; k < 4; ++k) pairs[k] = (lanes[k] + lanes[4 + k]) + (lanes[8 + k] + lanes[12 + k]);
  return single + ((pairs[0] + pairs[2]) + (pairs[1] + pairs[3]));
}

// The walk of one row in the accurate and fast regimes: a head of single elements, blocks of 16,
// a group of 8 and then of 4, or (when fewer than 8 are left) a group of 4 on a row that starts on
// a 64-byte boundary only, then single elements. Lanes supplies the additions.
template <class Lanes>
void SumRow(Lanes& lanes, const float* p, size_t n) {
  const bool aligned = (Address(p) & 63) == 0;
  size_t e = 0;
  for (const size_t h = SumHead(p, n); e < h; ++e) lanes.Single(At(p, e));
  e = lanes.Blocks(p, e, n);
  const size_t r = n - e;
  if (r >= 8) {
    lanes.Group8(p + e);
    e += 8;
    if (r - 8 >= 4) {
      lanes.Group4(p + e);
      e += 4;
    }
  } else if (aligned && r >= 4) {
    lanes.Group4(p + e);
    e += 4;
  }
  for (; e < n; ++e) lanes.Single(At(p, e));
}

// kExactRows: rows at src + y·srcStep for any step, instead of the step's whole elements.
template <class Lanes, bool kExactRows = false>
double WideSum(const float* src, int32_t srcStep, int32_t width, int32_t height) {
  Lanes lanes;
  for (int32_t y = 0; y < height; ++y) {
    const float* row = kExactRows ? RowAt(src, srcStep, y) : WholeElementRow(src, srcStep, y);
    SumRow(lanes, row, static_cast<size_t>(width));
  }
  return lanes.Result();
}

// Accurate regime: four double lanes C; singles go to C[0].
struct AccurateLanes {
  double c[4] = {};
  void Single(float x) { c[0] = c[0] + static_cast<double>(x); }
  void Group8(const float* q) {
    for (int k = 0; k < 4; ++k) {
      c[k] = c[k] + (static_cast<double>(At(q, k)) + static_cast<double>(At(q, 4 + k)));
    }
  }
  void Group4(const float* q) {
    for (int k = 0; k < 4; ++k) c[k] = c[k] + static_cast<double>(At(q, k));
  }
  // C[k] = (C[k] + (x[k] + x[4 + k])) + (x[8 + k] + x[12 + k]) per block of 16.
  size_t Blocks(const float* p, size_t e, size_t n) {
    if (n - e < 16) return e;
    const D2 d2;
    const hn::FixedTag<float, 2> df2;
    const auto widen = [&](const float* q) HWY_ATTR { return hn::PromoteTo(d2, hn::LoadU(df2, q)); };
    V2 c01 = hn::LoadU(d2, c), c23 = hn::LoadU(d2, c + 2);
    for (; n - e >= 16; e += 16) {
      const float* q = p + e;
      c01 = hn::Add(hn::Add(c01, hn::Add(widen(q), widen(q + 4))),
                    hn::Add(widen(q + 8), widen(q + 12)));
      c23 = hn::Add(hn::Add(c23, hn::Add(widen(q + 2), widen(q + 6))),
                    hn::Add(widen(q + 10), widen(q + 14)));
    }
    hn::StoreU(c01, d2, c);
    hn::StoreU(c23, d2, c + 2);
    return e;
  }
  double Result() const { return (c[0] + c[2]) + (c[1] + c[3]); }
};

// Fast regime: eight float lanes A for blocks and groups of 8, four lanes S for groups of 4 and
// singles (to S[0]); widened to double at the end.
struct FastLanes {
  float a[8] = {};
  float s[4] = {};
  void Single(float x) { s[0] = s[0] + x; }
  void Group8(const float* q) {
    for (int k = 0; k < 8; ++k) a[k] = a[k] + At(q, k);
  }
  void Group4(const float* q) {
    for (int k = 0; k < 4; ++k) s[k] = s[k] + At(q, k);
  }
  // A[k] = A[k] + (x[k] + x[8 + k]) per block of 16.
  size_t Blocks(const float* p, size_t e, size_t n) {
    if (n - e < 16) return e;
    const D4 d;
    V4 a0 = hn::LoadU(d, a), a1 = hn::LoadU(d, a + 4);
    for (; n - e >= 16; e += 16) {
      const float* q = p + e;
      a0 = hn::Add(a0, hn::Add(hn::LoadU(d, q), hn::LoadU(d, q + 8)));
      a1 = hn::Add(a1, hn::Add(hn::LoadU(d, q + 4), hn::LoadU(d, q + 12)));
    }
    hn::StoreU(a0, d, a);
    hn::StoreU(a1, d, a + 4);
    return e;
  }
  double Result() const {
    float t[4];
    for (int k = 0; k < 4; ++k) t[k] = a[k] + (a[4 + k] + s[k]);
    return static_cast<double>((t[0] + t[2]) + (t[1] + t[3]));
  }
};

constexpr Status SizeAtLeastOne(int32_t n) { return n < 1 ? StatusSizeError : StatusOk; }

}  // namespace

void ImageMaxKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* pMax) {
  *pMax = ImageExtreme<MaxRule>(src, srcStep, width, height);
}

void ImageMinKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* pMin) {
  *pMin = ImageExtreme<MinRule>(src, srcStep, width, height);
}

void ImageMinIndexKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width,
                                 int32_t height, float* pValue, int32_t* pX, int32_t* pY) {
  ImageExtremeIndex<MinRule>(src, srcStep, width, height, pValue, pX, pY);
}

void ImageMaxIndexKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width,
                                 int32_t height, float* pValue, int32_t* pX, int32_t* pY) {
  ImageExtremeIndex<MaxRule>(src, srcStep, width, height, pValue, pX, pY);
}

void ImageSumKernel_32f_C1R(const float* src, int32_t srcStep, double* pSum, int32_t width,
                            int32_t height, int32_t hint) {
  if (width <= 16) {
    *pSum = NarrowSum(src, srcStep, width, height);
  } else if (hint == SumHintAccurate) {
    *pSum = WideSum<AccurateLanes>(src, srcStep, width, height);
  } else {
    *pSum = WideSum<FastLanes>(src, srcStep, width, height);
  }
}

void ImageSumExactRowsKernel_32f_C1R(const float* src, int32_t srcStep, double* pSum,
                                     int32_t width, int32_t height, int32_t hint) {
  if (width <= 16) {
    *pSum = NarrowSum(src, srcStep, width, height);
  } else if (hint == SumHintAccurate) {
    *pSum = WideSum<AccurateLanes, true>(src, srcStep, width, height);
  } else {
    *pSum = WideSum<FastLanes, true>(src, srcStep, width, height);
  }
}

Status ImageMax_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                        float* pMax) {
  ZYL_CHECKS(NotNull(src, pMax), SizeAtLeastOne(width), SizeAtLeastOne(height));
  ImageMaxKernel_32f_C1R(src, srcStep, width, height, pMax);
  return StatusOk;
}

Status ImageSum_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                        double* pSum, int32_t hint) {
  ZYL_CHECKS(NotNull(src, pSum), SizeAtLeastOne(width), SizeAtLeastOne(height));
  ImageSumKernel_32f_C1R(src, srcStep, pSum, width, height, hint);
  return StatusOk;
}

Status ImageMean_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                         double* pMean, int32_t hint) {
  ZYL_CHECKS(NotNull(pMean));
  double sum;
  ZYL_CHECKS(ImageSum_32f_C1R(src, srcStep, width, height, &sum, hint));
  // The element count in 64 bits: width x height overflows 32 bits for large regions.
  *pMean = sum / static_cast<double>(static_cast<int64_t>(width) * height);
  return StatusOk;
}

}  // namespace zyl
